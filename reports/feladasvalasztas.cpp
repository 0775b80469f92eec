#include "reports/feladasvalasztas.h"

#include <QSqlQuery>

#include "core/sqlhelpers.h"
#include "platform/db/connection.h"

QString DatumTartomanyFeltetel(const QString& mezo, const QDate& tol, const QDate& ig, QVariantList& ertekek) {
  QString s;
  if (tol.isValid()) {
    s += QStringLiteral(" AND ") + mezo + QStringLiteral(" >= ?");
    ertekek << tol;
  }
  if (ig.isValid()) {
    s += QStringLiteral(" AND ") + mezo + QStringLiteral(" < ?");
    ertekek << ig.addDays(1);
  }
  return s;
}

bool TempTablaKotottSelectbol(db::Connection& c, const QString& nev, const QString& select, const QString& feltetel,
                              const QVariantList& ertekek) {
  TempTablaTorles(c, nev);
  if (!c.createTempFromSelect(nev, select + QStringLiteral(" WHERE 1 = 0"))) return false;
  return c.exec(QStringLiteral("INSERT INTO ") + nev + ' ' + select + QStringLiteral(" WHERE ") + feltetel, ertekek);
}

QList<QSqlRecord> Rekordok(db::Connection& c, const QString& sql, const QVariantList& ertekek, bool* ok) {
  QList<QSqlRecord> out;
  auto q = c.select(sql, ertekek);
  *ok = q.has_value();
  while (q && q->next()) out << q->record();
  return out;
}

QDateTime DatumIdoErtek(const QVariant& v) {
  if (v.isNull()) return {};
  if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
  if (v.metaType().id() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
  const QString s = v.toString();
  QDateTime dt = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (!dt.isValid()) dt = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
  if (!dt.isValid()) dt = QDateTime(QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
  return dt;
}
