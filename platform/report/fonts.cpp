#include "platform/report/fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QMutex>

namespace report {

const QList<FontSubstitute>& fontSubstitutes() {
  // Liberation: metric-compatible with Arial, Arial Narrow and Times New Roman; Carlito with
  // Calibri; URW's P052 is the Palatino design (Book Antiqua is drawn to the same measures),
  // Nimbus Sans Narrow is Helvetica Narrow; EB Garamond is a Garamond; PT Sans is a humanist
  // sans of Trebuchet's width, the nearest free family.
  static const QList<FontSubstitute> t = {
      {"Arial", "Liberation Sans"},
      {"Arial Narrow", "Liberation Sans Narrow"},
      {"Book Antiqua", "P052"},
      {"Calibri", "Carlito"},
      {"Cambria", "Caladea"},
      {"Garamond", "EB Garamond"},
      {"Helvetica", "Nimbus Sans"},
      {"Helvetica Narrow", "Nimbus Sans Narrow"},
      {"Palatino Linotype", "P052"},
      {"Palatino", "P052"},
      {"Tahoma", "DejaVu Sans"},
      {"Times New Roman", "Liberation Serif"},
      {"Trebuchet MS", "PT Sans"},
      {"Verdana", "DejaVu Sans"},
  };
  return t;
}

namespace {
bool hasFamily(const QString& f) {
  // Asking the font database is slow; the answer does not change while the program runs.
  static QMutex m;
  static QHash<QString, bool> cache;
  QMutexLocker l(&m);
  auto it = cache.constFind(f);
  if (it != cache.constEnd()) return *it;
  const bool b = QFontDatabase::hasFamily(f);
  cache.insert(f, b);
  return b;
}

const char* substituteOf(const QString& family) {
  for (const FontSubstitute& s : fontSubstitutes())
    if (family.compare(QLatin1String(s.family), Qt::CaseInsensitive) == 0) return s.substitute;
  return nullptr;
}

bool serifFamily(const QString& f) {
  static const QStringList serif = {"Times New Roman", "Book Antiqua", "Palatino Linotype", "Palatino",
                                    "Garamond", "Cambria"};
  return serif.contains(f, Qt::CaseInsensitive) || f.contains(QLatin1String("Serif"), Qt::CaseInsensitive);
}
}  // namespace

bool fontAvailable(const QString& family) {
  if (hasFamily(family)) return true;
  const char* s = substituteOf(family);
  return s && hasFamily(QString::fromLatin1(s));
}

QString fallbackFamily(bool serif) {
  static const char* const serifs[] = {"Liberation Serif", "DejaVu Serif"};
  static const char* const sans[] = {"Liberation Sans", "DejaVu Sans"};
  for (const char* f : serif ? serifs : sans)
    if (hasFamily(QString::fromLatin1(f))) return QString::fromLatin1(f);
  return QStringLiteral("DejaVu Sans");
}

QString installedFamily(const QString& family) {
  if (!family.isEmpty() && hasFamily(family)) return family;
  if (const char* s = substituteOf(family); s && hasFamily(QString::fromLatin1(s))) return QString::fromLatin1(s);
  return fallbackFamily(serifFamily(family));
}

}  // namespace report
