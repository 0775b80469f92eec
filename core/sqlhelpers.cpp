/*
 * Builds and runs the small SQL statements that windows share, from existence tests and counts to
 * serial numbers, code-table ids and the delete-or-hide of a row. Values are bound, turned into
 * numbers or passed through SQLSzoveg before they reach a statement. SorokTartasa underlies the
 * reference checks: its update holds rows, so what follows in the same transaction works on rows
 * that stay put. Many functions report failure apart from "nothing found", by -1, Hiba or a
 * cleared *ok, while several plain look-ups give one fallback for both. Some use the caller's
 * connection, others those of DataModule1().
 */
#include "core/sqlhelpers.h"

#include <QFile>
#include <QSqlQuery>
#include <QtNumeric>

#include "core/common.h"
#include "core/dmunit.h"
#include "platform/db/connection.h"

namespace {

// Table and column names are the program's own; one that does not look like a name is refused
// rather than pasted into SQL.
bool Nev(const QString& s) { return db::isSafeIdentifier(s); }

// The outcome flag is optional, so a null pointer is absorbed here and the functions below can
// report without testing it.
void Jelez(bool* ok, bool ertek) {
  if (ok) *ok = ertek;
}

// A whole text read as an integer ("12", " 7 "); false for anything else.
bool EgeszSzam(const QString& szoveg, qint64& ertek) {
  bool ok = false;
  // The conversion takes the whole text or nothing: "12a", "1.5", an empty text or a number beyond
  // 64 bits leave ok false and ertek 0.
  ertek = szoveg.trimmed().toLongLong(&ok);
  return ok;
}

}  // namespace

bool TablaLetezik(db::Connection& kapcsolat, const QString& tabla) {
  if (tabla.trimmed().isEmpty()) return false;
  return kapcsolat.tableExists(tabla.trimmed());
}

bool MezoLetezik(db::Connection& kapcsolat, const QString& tabla, const QString& mezo) {
  // False covers a refused table name as well as a missing column.
  if (!Nev(tabla) || mezo.trimmed().isEmpty()) return false;
  return kapcsolat.columnExists(tabla, mezo.trimmed());
}

int MezoHossz(db::Connection& kapcsolat, const QString& tabla, const QString& mezo) {
  if (!Nev(tabla) || !Nev(mezo)) return -1;
  return kapcsolat.columnLength(tabla, mezo);
}

bool RekordLetezik(db::Connection& kapcsolat, int azonosito, const QString& tabla, const QString& mezo, bool* ok) {
  Jelez(ok, true);
  // Id 0 means no row. It is answered without a query and as a certain no, so *ok stays true.
  if (azonosito == 0) return false;
  if (!Nev(tabla) || !Nev(mezo)) {
    Jelez(ok, false);
    return false;
  }
  // The first arg call fills %1 and %2 together, the second puts the number in %3: ID, TERMEK and
  // 7 give "select ID from TERMEK where ID=7 LIMIT 1".
  auto q = kapcsolat.select(QStringLiteral("select %1 from %2 where %1=%3 LIMIT 1").arg(mezo, tabla).arg(azonosito));
  Jelez(ok, q.has_value());
  return q && q->next();
}

bool RekordLetezikTablakban(db::Connection& kapcsolat, const QString& tablak, const QString& mezo, const QString& ertek,
                            bool szoveges, bool* ok) {
  // Starts as failed, so that the early returns for a refused name or an empty list count as
  // errors and not as "not found".
  Jelez(ok, false);
  if (!Nev(mezo)) return false;
  QString e;
  if (szoveges) {
    e = '\'' + SQLSzoveg(ertek) + '\'';
  } else {
    // An id taken from text reaches SQL only as a number; anything else is found nowhere.
    qint64 n = 0;
    if (!EgeszSzam(ertek, n)) {
      // Text that is no number cannot equal an id, which is a certain answer and no error.
      Jelez(ok, true);
      return false;
    }
    // Written back from the parsed number, so " 7 " reaches the statement as 7.
    e = QString::number(n);
  }
  QStringList reszek;
  for (const QString& t : tablak.split(',', Qt::SkipEmptyParts)) {
    // One refused name fails the whole list; skipping it would answer "not found" without having
    // looked in that table.
    if (!Nev(t.trimmed())) return false;
    reszek << QStringLiteral("select 1 from %1 where %2=%3").arg(t.trimmed(), mezo, e);
  }
  if (reszek.isEmpty()) return false;
  // The single LIMIT 1 applies to the whole union, so one matching row in one of the tables
  // settles the question in one query.
  auto q = kapcsolat.select(reszek.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" LIMIT 1"));
  Jelez(ok, q.has_value());
  return q && q->next();
}

int SorokTartasa(db::Connection& kapcsolat, const QString& tabla, const QString& feltetel, const QVariantList& ertekek) {
  // A blank condition would leave a bare "where". Callers must keep -1 (nothing was run, or it
  // failed) apart from 0 (it ran and no row matched).
  if (!Nev(tabla) || feltetel.trimmed().isEmpty()) return -1;
  // A write that changes nothing: it takes the rows' write lock until the transaction ends.
  return kapcsolat.execCount(QStringLiteral("update ") + tabla + QStringLiteral(" set ID=ID where ") + feltetel, ertekek);
}

BizonylatHivatkozas BizonylatHivatkozasokTartasa(db::Connection& kapcsolat, int ugyfelId, int fizmodKod, const QString& tetelTabla) {
  if (!Nev(tetelTabla)) return BizonylatHivatkozas::Hiba;
  if (ugyfelId > 0) {
    const int n = SorokTartasa(kapcsolat, QStringLiteral("UGYFEL"), QStringLiteral("ID=?"), {ugyfelId});
    if (n < 0) return BizonylatHivatkozas::Hiba;
    if (n == 0) return BizonylatHivatkozas::VevoNincs;
  }
  if (fizmodKod > 0) {
    const int n = SorokTartasa(kapcsolat, QStringLiteral("FIZMOD"), QStringLiteral("ID=?"), {fizmodKod});
    if (n < 0) return BizonylatHivatkozas::Hiba;
    if (n == 0) return BizonylatHivatkozas::AdatNincs;
  }
  // Every distinct product and VAT key of the lines must be held; fewer held means one is gone.
  for (const auto& [tabla, mezo] : {std::pair{QStringLiteral("TERMEK"), QStringLiteral("TERMEKID")},
                                    std::pair{QStringLiteral("AFAKULCS"), QStringLiteral("AFAKOD")}}) {
    // This list and the count below use the same "greater than 0" filter, so lines without a key
    // are left out of both and the two numbers can be compared.
    const QString lista = QStringLiteral("select %1 from %2 where %1>0").arg(mezo, tetelTabla);
    bool ok = false;
    const QVariant kell = kapcsolat.scalar(QStringLiteral("select count(distinct %1) from %2 where %1>0").arg(mezo, tetelTabla), {}, &ok);
    if (!ok || !kell.isValid()) return BizonylatHivatkozas::Hiba;
    // No line refers to this table, so there is nothing to hold.
    if (kell.toInt() == 0) continue;
    const int n = SorokTartasa(kapcsolat, tabla, QStringLiteral("ID in (") + lista + ')');
    if (n < 0) return BizonylatHivatkozas::Hiba;
    // Lines with TERMEKID 5, 5, 8 and 0 give kell = 2. If product 8 has been deleted, the update
    // touches one row, and 1 < 2 reports AdatNincs.
    if (n < kell.toInt()) return BizonylatHivatkozas::AdatNincs;
  }
  return BizonylatHivatkozas::Rendben;
}

QString HivatkozasFeltetel(const QStringList& hivatkozok, int azonosito, const QString& egyeb) {
  QStringList reszek;
  for (const QString& h : hivatkozok) {
    const QString tabla = h.section('.', 0, 0).trimmed(), mezo = h.section('.', 1).trimmed();
    // One refused name voids the whole condition, because leaving its test out would make a row in
    // use look free. TorlesVagyRejtes treats the empty text as an error.
    if (!Nev(tabla) || !Nev(mezo)) return QString();
    // "SZAMLA.UGYFELID" with id 12 becomes "exists (select 1 from SZAMLA where UGYFELID=12)".
    reszek << QStringLiteral("exists (select 1 from %1 where %2=%3)").arg(tabla, mezo).arg(azonosito);
  }
  if (!egyeb.trimmed().isEmpty()) reszek << '(' + egyeb + ')';
  return reszek.join(QStringLiteral(" or "));
}

TorlesEredmeny TorlesVagyRejtes(db::Connection& kapcsolat, const QString& tabla, int azonosito, const QStringList& hivatkozok,
                                const QString& egyebHivatkozas, const QString& rejtes, const QString& torlesFeltetel,
                                QString* hiba) {
  // Serves the failed database steps: it hands over the connection's error text if the caller
  // asked for it, and leaving without a commit lets the transaction roll back.
  const auto hibaval = [&] {
    if (hiba) *hiba = kapcsolat.lastError();
    return TorlesEredmeny::Hiba;
  };
  const QString hivatkozott = HivatkozasFeltetel(hivatkozok, azonosito, egyebHivatkozas);
  // Checked before the transaction opens. A call with neither references nor an extra condition is
  // refused too, since nothing would then tell whether the row is in use.
  if (!Nev(tabla) || hivatkozott.isEmpty()) {
    if (hiba) *hiba = QStringLiteral("Érvénytelen tábla- vagy mezőnév.");
    return TorlesEredmeny::Hiba;
  }
  db::Transaction t(kapcsolat);
  if (!t) return hibaval();
  // The row is held first: a document being saved against it is either committed before this
  // looks for references, or waits and then finds the row gone (or hidden).
  const int tartott = SorokTartasa(kapcsolat, tabla, QStringLiteral("ID=?"), {azonosito});
  if (tartott < 0) return hibaval();
  if (tartott == 0) return t.commit() ? TorlesEredmeny::Nincs : hibaval();
  bool ok = false;
  // The case expression turns the condition into 1 or 0. A condition that comes out as null counts
  // as 0 here, but the delete's "not (...)" is then null too, so the row stays and the result is
  // Megmaradt.
  const QVariant v =
      kapcsolat.scalar(QStringLiteral("select case when ") + hivatkozott + QStringLiteral(" then 1 else 0 end"), {}, &ok);
  if (!ok || !v.isValid()) return hibaval();
  TorlesEredmeny e;
  if (v.toInt() == 1) {
    // Only the id is bound; rejtes goes in as SQL text, so it must carry its values itself.
    if (kapcsolat.execCount(QStringLiteral("update ") + tabla + QStringLiteral(" set ") + rejtes + QStringLiteral(" where ID=?"),
                            {azonosito}) < 0)
      return hibaval();
    e = TorlesEredmeny::Rejtve;
  } else {
    // The delete repeats the reference test itself: it can never remove a row in use.
    const int n = kapcsolat.execCount(QStringLiteral("delete from ") + tabla + QStringLiteral(" where ID=? and not (") +
                                          hivatkozott + ')' +
                                          (torlesFeltetel.isEmpty() ? QString() : QStringLiteral(" and ") + torlesFeltetel),
                                      {azonosito});
    // Zero rows is no error: the reference test or torlesFeltetel kept the row, and the
    // transaction still commits.
    if (n < 0) return hibaval();
    e = n > 0 ? TorlesEredmeny::Torolve : TorlesEredmeny::Megmaradt;
  }
  // The outcome counts only once the commit has succeeded; otherwise nothing was deleted or
  // hidden.
  return t.commit() ? e : hibaval();
}

int RekordokSzama(db::Connection& kapcsolat, const QString& mezo, const QString& tabla, const QString& feltetel,
                  bool* ok) {
  // Passing an empty value list explicitly selects the overload with bound values; without it this
  // function would call itself.
  return RekordokSzama(kapcsolat, mezo, tabla, feltetel, QVariantList(), ok);
}

int RekordokSzama(db::Connection& kapcsolat, const QString& mezo, const QString& tabla, const QString& feltetel,
                  const QVariantList& ertekek, bool* ok) {
  // The column and table are inserted as SQL text, not checked as names. count(column) skips
  // nulls, so a nullable column can give less than the number of rows.
  QString sql = QStringLiteral("select count(") + mezo + QStringLiteral(") as temprecordszam from ") + tabla + ' ';
  if (!feltetel.trimmed().isEmpty()) sql += QStringLiteral("\r\nwhere ") + feltetel;
  bool sikeres = false;
  const QVariant v = kapcsolat.scalar(sql, ertekek, &sikeres);
  Jelez(ok, sikeres && v.isValid());
  return sikeres && v.isValid() ? v.toInt() : -1;
}

int SorVerzio(db::Connection& kapcsolat, int azonosito, const QString& tabla, bool* ok) {
  // The settings table keeps its version in a named row, so azonosito plays no part for it.
  const bool beallitasok = tabla.toUpper() == QLatin1String("BEALLITASOK");
  if (!Nev(tabla)) {
    Jelez(ok, false);
    return -1;
  }
  const QString sql = beallitasok ? QStringLiteral("select ertek as buildno from ") + tabla + QStringLiteral(" where cim='Build'")
                                  : QStringLiteral("select buildno from ") + tabla + QStringLiteral(" where id=") +
                                        QString::number(azonosito);
  QString hiba;
  auto q = kapcsolat.select(sql, &hiba);
  if (!q) {
    Jelez(ok, false);
    return -1;
  }
  if (!q->next()) {
    // The query ran and found no row: -1 with *ok still true, which SorVerzioIras reads as a
    // deleted row.
    Jelez(ok, true);
    return -1;
  }
  bool szam = false;
  // Read through text, so that a version stored as " 12 " still gives 12. A null becomes an empty
  // text, which is no number and clears *ok.
  const int v = q->value(0).toString().trimmed().toInt(&szam);
  Jelez(ok, szam);
  return szam ? v : -1;
}

int UtolsoIdentity(const QString& mezoNev) {
  if (mezoNev.trimmed().isEmpty()) return 0;
  // The name is only tested for being blank and does not select a table, so the call must come
  // before another insert on MainConnection.
  return int(DataModule1().MainConnection.lastInsertId());
}

int KovetkezoSorszam(const QString& tabla, const QString& mezo, bool* ok) {
  db::Connection& k = DataModule1().MainConnection;
  // The lock is taken only inside a transaction; outside one the number is just a snapshot. If the
  // lock fails, 0 is returned with *ok cleared and no number is handed out.
  if (!Nev(tabla) || !Nev(mezo) || (k.inTransaction() && !k.lockTable(tabla))) {
    Jelez(ok, false);
    return 0;
  }
  auto q = k.select(QStringLiteral("Select %1 from %2 order by %1 DESC LIMIT 1").arg(mezo, tabla));
  if (!q) {
    Jelez(ok, false);
    return 0;
  }
  Jelez(ok, true);
  // A highest value of 41 gives 42. The starting number in the settings matters only while the
  // table is empty.
  if (q->next()) return q->value(0).toInt() + 1;
  bool szam = false;
  const int kezdo = BeallitasOlvas(QStringLiteral("Kezdő sorszám (") + tabla + ')', QStringLiteral("1")).trimmed().toInt(&szam);
  // A setting that is not a whole number falls back to 1.
  return szam ? kezdo : 1;
}

int LogoAzonosito() {
  // The setting must be exactly "1"; otherwise the logo table is not queried. The row with the
  // highest id is the one used.
  if (BeallitasOlvas(QStringLiteral("LOGO megadva"), QStringLiteral("0")) != QLatin1String("1")) return 0;
  const QVariant v = DataModule1().MainConnection.scalar(QStringLiteral("select id from logo order by id desc LIMIT 1"));
  return v.isValid() ? v.toInt() : 0;
}

void TempTablaTorles(db::Connection& kapcsolat, const QString& tabla) {
  QString nev = tabla.trimmed();
  if (nev.isEmpty()) return;
  // Working tables keep the names of the original design ("#tempszamla"); the "#" is dropped.
  while (nev.startsWith('#')) nev.remove(0, 1);
  // A name that Nev refuses is passed over silently, as there is no result to report it in.
  if (Nev(nev)) kapcsolat.dropTemp(nev);
}

QString VarosIranyitoszambol(const QString& iranyitoszam) {
  // Four-character codes starting with 1, such as 1052, are answered without a query.
  if (iranyitoszam.size() == 4 && iranyitoszam.startsWith('1')) return QStringLiteral("Budapest");
  // Several towns can share a postcode; the first in the database's sort order is taken.
  auto q = DataModule1().MainConnection.select(QStringLiteral("select varos from irsz where irsz='") +
                                               SQLSzoveg(iranyitoszam) + QStringLiteral("' order by varos"));
  return q && q->next() ? q->value(0).toString() : QString();
}

QString IranyitoszamVarosbol(const QString& varos) {
  // A town with several postcodes gives the one in the row with the lowest id.
  auto q = DataModule1().MainConnection.select(QStringLiteral("select irsz from irsz where varos='") + SQLSzoveg(varos) +
                                               QStringLiteral("' order by id"));
  return q && q->next() ? q->value(0).toString() : QString();
}

namespace {

// Finds the row of a code table by its name; when none and `letrehoz`, appends it. The look-up
// and the insert share one transaction that holds the table, so two workstations asking for
// the same new name at once get one row.
int KodtablaAzonosito(const QString& tabla, const QString& feltetel, const QString& beszuras, bool letrehoz) {
  db::Connection& k = DataModule1().MainConnection;
  const QString kereses = QStringLiteral("select id from ") + tabla + QStringLiteral(" where ") + feltetel + QStringLiteral(" order by id");
  // A plain look-up changes nothing and needs no lock. Its 0 stands for both a missing name and a
  // failed query.
  if (!letrehoz) {
    const QVariant v = k.scalar(kereses);
    return v.isValid() ? v.toInt() : 0;
  }
  db::Transaction t(k);
  // The lock must precede the search: the other way round, two workstations could both find
  // nothing and both insert.
  if (!t || !k.lockTable(tabla)) return 0;
  bool ok = false;
  const QVariant v = k.scalar(kereses, &ok);
  // Without this test a failed search would pass for a missing name and add a second row.
  if (!ok) return 0;
  int id = 0;
  if (v.isValid()) {
    id = v.toInt();
  } else {
    if (!k.exec(beszuras)) return 0;
    id = int(k.lastInsertId(tabla));
  }
  // The id is given out only after the commit, since a rolled-back insert would leave it pointing
  // at no row.
  return t.commit() ? id : 0;
}

}  // namespace

int CsoportAzonosito(const QString& nev, const QString& tipus, bool letrehoz) {
  if (nev.trimmed().isEmpty()) return 0;
  // The same name may exist under different types, so both take part in the search. The
  // two-argument arg fills both places in one pass, so a "%2" inside a name stays as typed.
  return KodtablaAzonosito(QStringLiteral("csoportok"),
                           QStringLiteral("megnevezes='%1' and tipus='%2'").arg(SQLSzoveg(nev), SQLSzoveg(tipus)),
                           QStringLiteral("insert into csoportok (tipus, megnevezes) values ('%1', '%2')")
                               .arg(SQLSzoveg(tipus), SQLSzoveg(nev)),
                           letrehoz);
}

int FizmodAzonosito(const QString& nev, bool letrehoz) {
  if (nev.trimmed().isEmpty()) return 0;
  // A payment method created here starts with an esedekesseg of 0.
  return KodtablaAzonosito(QStringLiteral("fizmod"), QStringLiteral("megnevezes='%1'").arg(SQLSzoveg(nev)),
                           QStringLiteral("insert into fizmod (megnevezes, esedekesseg) values ('%1', 0)").arg(SQLSzoveg(nev)),
                           letrehoz);
}

namespace {

// The text read as a decimal number; when reading stops at a comma, the comma is taken as the
// decimal point and the text is read again. True when the whole text is a number.
bool TizedesSzam(const QString& szoveg, double& ertek) {
  auto olvas = [&ertek](const QString& s) {
    bool ok = false;
    ertek = s.toDouble(&ok);
    return ok && qIsFinite(ertek);
  };
  if (olvas(szoveg)) return true;
  const int vesszo = int(szoveg.indexOf(','));
  if (vesszo < 0) return false;
  // Reading stops at the comma only when everything before it was a number ("0,27", ",5").
  const QString eleje = szoveg.left(vesszo);
  bool ok = eleje.trimmed().isEmpty();
  if (!ok) eleje.toDouble(&ok);
  // Only the first comma is replaced: "0,27" becomes 0.27, but "1,234,5" becomes "1.234,5" and is
  // refused.
  return ok && olvas(QString(szoveg).replace(vesszo, 1, '.'));
}

// The positions follow the column list in AfakulcsKeres, so the two must change together.
void RekordKitoltes(QSqlQuery& q, TAfakulcs& r) {
  r.ID = q.value(0).toInt();
  r.RovidNev = q.value(1).toString();
  r.HosszuNev = q.value(2).toString();
  r.Alapertelmezett = q.value(3).toString() == QLatin1String("T");
  r.Kulcs = q.value(4).toDouble();
}

}  // namespace

void AfakulcsKeres(const QString& szoveg, bool azonositoAlapjan, TAfakulcs& rekord) {
  // Cleared first, so an ID of 0 afterwards tells the caller that nothing was found.
  rekord = TAfakulcs();
  if (szoveg.trimmed().isEmpty()) return;
  db::Connection& k = DataModule1().MainConnection;
  const QString oszlopok = QStringLiteral("select id, rovidnev, hosszunev, alapertelmezett, kulcs from afakulcs ");
  if (azonositoAlapjan) {
    qint64 id = 0;
    if (!EgeszSzam(szoveg, id)) return;  // an id is a number or nothing
    if (id == 0) {
      // "0" asks for the default rate: the first row marked default, else the first row.
      auto q = k.select(oszlopok + QStringLiteral("order by id "));
      if (!q || !q->first()) return;
      do {
        if (q->value(3).toString() == QLatin1String("T")) return RekordKitoltes(*q, rekord);
      } while (q->next());
      // No row was marked as default, so the query steps back to its first row, the one with the
      // lowest id.
      q->first();
      return RekordKitoltes(*q, rekord);
    }
    auto q = k.select(oszlopok + QStringLiteral("where id=") + QString::number(id) + ' ');
    if (q && q->next()) RekordKitoltes(*q, rekord);
    return;
  }
  double kulcs = 0;
  if (TizedesSzam(szoveg, kulcs)) {
    if (kulcs < 1) kulcs *= 100;  // 0.27 means 27 %
    // Fifteen digits round away the noise of the multiplication: 0.07 * 100 may give
    // 7.000000000000001 but is written as 7.
    auto q = k.select(oszlopok + QStringLiteral("where kulcs=") + QString::number(kulcs, 'g', 15));
    if (q && q->next()) {
      TAfakulcs elso;
      RekordKitoltes(*q, elso);
      // A rate is accepted only when exactly one row has it. If two rows have a kulcs of 0, the
      // text "0" does not decide between them and goes on to the search by name.
      if (!q->next()) {
        rekord = elso;
        return;
      }
    }
  }
  // Also reached by numbers without a single match, since a name may itself be a number. Of
  // several matches the lowest id wins.
  auto q = k.select(oszlopok + QStringLiteral("where rovidnev='") + SQLSzoveg(szoveg) + QStringLiteral("' or hosszunev='") +
                    SQLSzoveg(szoveg) + QStringLiteral("' order by id"));
  if (q && q->next()) RekordKitoltes(*q, rekord);
}

QString FelhasznaloTeljesNeve(const QString& loginNev) {
  auto q = DataModule1().RendszerConnection.select(QStringLiteral("select fullname from felhasznalok where loginname='") +
                                                   SQLSzoveg(loginNev) + '\'');
  // An unknown user or a failed query gives back the login name, so the caller still has something
  // to show.
  return q && q->next() ? q->value(0).toString() : loginNev;
}

qint64 FajlMeret(const QString& utvonal) {
  if (utvonal.trimmed().isEmpty()) return 0;
  QFile f(utvonal);
  // A file that cannot be opened gives 0, the same as an empty one.
  if (!f.open(QIODevice::ReadOnly)) return 0;
  return f.size();
}

SorIrasEredmeny SorVerzioIras(db::Connection& kapcsolat, const QString& tabla, int azonosito, int betoltottVerzio,
                              const QString& beallitas, const QVariantList& ertekek) {
  if (!Nev(tabla)) return SorIrasEredmeny::Hiba;
  // Values are bound, never pasted: a "%1" or a quote in them is written as it is.
  const int db = kapcsolat.execCount(QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + beallitas +
                                         QStringLiteral(", BUILDNO=BUILDNO+1 WHERE ID=? AND BUILDNO<=?"),
                                     QVariantList(ertekek) << azonosito << betoltottVerzio);
  if (db < 0) return SorIrasEredmeny::Hiba;
  if (db > 0) return SorIrasEredmeny::Sikeres;
  bool ok = false;
  // No row was written, so the version is read again to learn whether the row is gone or merely
  // newer.
  const int most = SorVerzio(kapcsolat, azonosito, tabla, &ok);
  if (!ok) return SorIrasEredmeny::Hiba;
  return most < 0 ? SorIrasEredmeny::Torolt : SorIrasEredmeny::Modositott;
}
