#pragma once
// Printouts name the office font families of their design ("Trebuchet MS", "Arial Narrow", ...).
// This table says which installed family prints each of them: the family itself when it is
// installed, else a free family made to its measures (or, where none exists, a close one).
// The installed-font check, the report engine and the font lists of the settings all use it.
#include <QString>
#include <QStringList>

namespace report {

struct FontSubstitute {
  const char* family;      // the name a printout or a setting uses
  const char* substitute;  // the free family that stands in for it
};

// The table itself, for documentation and tests.
const QList<FontSubstitute>& fontSubstitutes();
// True when the family or its substitute is installed.
bool fontAvailable(const QString& family);
// The family that draws `family`: itself, its substitute, or the bundled fall-back family
// (never a family without letters).
QString installedFamily(const QString& family);
// The family used when neither a family nor its substitute is installed.
QString fallbackFamily(bool serif);

}  // namespace report
