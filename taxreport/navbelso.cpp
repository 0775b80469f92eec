#include "taxreport/navbelso.h"

#include <QStringList>

namespace navbelso {

QString Nagybetus(const QString& szoveg) {
  QString s = szoveg;
  for (QChar& c : s) c = c.toUpper();
  return s;
}

bool MagyarorszagE(const QString& orszag) {
  static const QStringList nevek{
      QStringLiteral("MAGYARORSZÁG"), QStringLiteral("MAGYARORSZAG"), QStringLiteral("MAGYAR"),
      QStringLiteral("HUNGARY"),      QStringLiteral("HU"),           QStringLiteral("HUN"),
      QStringLiteral("UNGARN"),       QStringLiteral("HONGRIE"),      QStringLiteral("UNGHERIA"),
      QStringLiteral("HUNGRÍA"),      QStringLiteral("MAĐARSKA"),     QStringLiteral("UNGARIA"),
      QStringLiteral("MAĎARSKO")};
  const QString o = Nagybetus(orszag.trimmed());
  return o.isEmpty() || nevek.contains(o);
}

QString ElsoCsere(const QString& szoveg, const QString& mit, const QString& mire, Qt::CaseSensitivity kis) {
  const qsizetype i = szoveg.indexOf(mit, 0, kis);
  if (mit.isEmpty() || i < 0) return szoveg;
  QString s = szoveg;
  s.replace(i, mit.size(), mire);
  return s;
}

}  // namespace navbelso
