#include "taxreport/navbelso.h"

#include <QStringList>

namespace navbelso {

QString Nagybetus(const QString& szoveg) {
  QString s = szoveg;
  for (QChar& c : s) c = c.toUpper();
  return s;
}

QString ElsoCsere(const QString& szoveg, const QString& mit, const QString& mire, Qt::CaseSensitivity kis) {
  const qsizetype i = szoveg.indexOf(mit, 0, kis);
  if (mit.isEmpty() || i < 0) return szoveg;
  QString s = szoveg;
  s.replace(i, mit.size(), mire);
  return s;
}

}  // namespace navbelso
