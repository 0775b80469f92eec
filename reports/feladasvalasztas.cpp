/*
 * Builds bound selections and reads their results; values are appended in the order of the
 * question marks, so the list can go straight to the query.
 */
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
    // The exclusive bound keeps rows with a time on the last day: for 31 March it is 1 April, and
    // 31 March 15:20 matches.
    ertekek << ig.addDays(1);
  }
  return s;
}

bool TempTablaKotottSelectbol(db::Connection& c, const QString& nev, const QString& select, const QString& feltetel,
                              const QVariantList& ertekek) {
  TempTablaTorles(c, nev);
  // The select must not end in its own WHERE, since one is appended here and below.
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
  QDateTime dt;
  if (v.metaType().id() == QMetaType::QDateTime) {
    dt = v.toDateTime();
  } else if (v.metaType().id() == QMetaType::QDate) {
    dt = QDateTime(v.toDate(), QTime(0, 0));
  } else {
    const QString s = v.toString();
    // Cutting to 19 characters drops fractions of a second; a bare date fails both timed forms and
    // gets midnight from the third.
    dt = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) dt = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (!dt.isValid()) dt = QDateTime(QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
  }
  // Day 0 (30 December 1899) is how older data stored "no date".
  return dt.isValid() && dt.date() > QDate(1899, 12, 30) ? dt : QDateTime();
}
