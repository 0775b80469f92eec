#pragma once
// What the export selections share: date-range conditions with bound values, working tables
// filled by one bound SELECT, records read into memory and date columns read whatever form the
// engine hands them over in.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

namespace db {
class Connection;
}

// " AND column >= ? AND column < ?" (the day after `ig`: whole days), each bound only when its
// date is set; the dates are appended to `ertekek`.
QString DatumTartomanyFeltetel(const QString& mezo, const QDate& tol, const QDate& ig, QVariantList& ertekek);
// The working table `nev` made from "select WHERE feltetel" with bound values: its columns come
// from the select (made empty first), then one INSERT ... SELECT fills it.
bool TempTablaKotottSelectbol(db::Connection& c, const QString& nev, const QString& select, const QString& feltetel,
                              const QVariantList& ertekek);
// Every row of a bound select; *ok false on a database error.
QList<QSqlRecord> Rekordok(db::Connection& c, const QString& sql, const QVariantList& ertekek, bool* ok);
// A date column's value: invalid for NULL and for day 0 (30 December 1899), the empty date.
QDateTime DatumIdoErtek(const QVariant& v);
