#include "taxreport/navbelso.h"

#include <QStringList>

#include "taxreport/navonlineszamla.h"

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

namespace navbelso {

ElemBejaro::ElemBejaro(const QString& szoveg, const QString& tag) : szoveg_(szoveg) {
  nyito_ = TNavUnit::NameSpaceDetektalas(szoveg, tag);
  if (!nyito_.isEmpty()) zaro_ = ElsoCsere(nyito_, QStringLiteral("<"), QStringLiteral("</"));
}

bool ElemBejaro::Kovetkezo(QString& tartalom) {
  tartalom.clear();
  if (nyito_.isEmpty()) return false;
  const qsizetype i = szoveg_.indexOf(nyito_, nyitoPoz_, Qt::CaseInsensitive);
  if (i < 0) return false;
  nyitoPoz_ = i + nyito_.size();
  const qsizetype k = zaroPoz_ < 0 ? -1 : szoveg_.indexOf(zaro_, zaroPoz_, Qt::CaseInsensitive);
  zaroPoz_ = k < 0 ? -1 : k + zaro_.size();
  if (k >= nyitoPoz_) tartalom = szoveg_.mid(nyitoPoz_, k - nyitoPoz_);
  return true;
}

}  // namespace navbelso
