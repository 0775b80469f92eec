#pragma once
// What the long database routines (opening, creating and checking databases) report their
// steps to: the splash window and the progress window implement it; nullptr shows nothing.
#include <QString>

class Folyamatjelzo {
 public:
  virtual ~Folyamatjelzo() = default;
  // Shows the step's text at once (the window repaints before the step runs).
  virtual void FolyamatLepes(const QString& szoveg) = 0;
};
