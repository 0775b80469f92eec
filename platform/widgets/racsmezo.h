#pragma once
// The fields of a grid's dataset, as column layouts and the sort menu see them.
#include <QList>
#include <QString>

struct RacsMezo {
  QString nev;        // field name
  QString felirat;    // display label
  bool lathato = true;
  bool szamitott = false;
  int szelesseg = 10;  // display width in characters
};

// A grid whose columns can be reordered and sized (the register grid implements it).
class RacsMezoLista {
 public:
  virtual ~RacsMezoLista() = default;
  virtual QList<RacsMezo> mezok() const = 0;  // in the current order
  virtual void mezoIndex(const QString& nev, int index) = 0;
  virtual void mezoSzelesseg(const QString& nev, int szelesseg) = 0;
};
