/*
 * Turns the settings of a filter dialog into two parallel lists: SQL condition lines and a
 * Hungarian text that tells the user what was filtered. Each fragment builder appends to both
 * lists or to neither and returns whether it did, and the two invoice functions run the builders
 * over one filter record. Their conditions use the aliases sz, u, szt and t, which the caller's
 * query has to define. The check-list groups are arrays matched to list widgets by position, so
 * array and widget must be filled together. Two conditions read temporary tables that have to be
 * created before the finished query runs.
 */
#include "invoicing/szurescommon.h"

#include <QListWidget>
#include <QRegularExpression>
#include <QStringDecoder>

#include "core/common.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "core/rtfszoveg.h"
#include "core/sqlhelpers.h"
#include "core/common_kerekites.h"

namespace {

QString Idezve(const QString& s) { return QStringLiteral("\"") + s + '"'; }

// A bound reads as a number: digits with at most one decimal separator (the user's or a
// point) and an optional leading minus sign.
bool SzamKorlat(const QString& s) {
  // The pattern is static so that it is compiled once. "12", "12," and "-,5" pass; an empty text,
  // "1 000" and "1.000,5" do not, and the caller then treats them as no bound.
  static const QRegularExpression minta(QStringLiteral("^-?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
  return minta.match(s).hasMatch();
}

// A typed point is first changed to the separator from TizedesJel, so where that is a comma "1.5"
// reaches SQLSzam as "1,5".
QString SzamSQL(const QString& s) {
  QString t = s;
  t.replace('.', TizedesJel());
  return SQLSzam(t);
}

}  // namespace

// ---- fragment builders ------------------------------------------------------------------

bool SzuresSzamTartomany(QStringList& sql, QStringList& leiras, const QString& alsoHatar, const QString& felsoHatar,
                         const QString& mezo, const QString& felirat) {
  const QString also = alsoHatar.trimmed();
  const QString felso = felsoHatar.trimmed();
  // The bounds are judged one by one, so "10" with an unreadable upper bound still filters from 10
  // upwards. The text is trimmed first because the pattern allows no blanks.
  const bool vanAlso = SzamKorlat(also);
  const bool vanFelso = SzamKorlat(felso);
  if (!vanAlso && !vanFelso) return false;
  QString resz;
  if (vanAlso) {
    resz = QStringLiteral("nagyobb egyenlő, mint ") + also;
    sql << QStringLiteral(" AND ") + mezo + QStringLiteral(">=") + SzamSQL(also);
  }
  if (vanFelso) {
    // With both bounds this replaces the wording set above: 10 and 20 give two SQL lines, ">=" and
    // "<=", but the single description "10 - 20".
    resz = vanAlso ? also + QStringLiteral(" - ") + felso : QStringLiteral("kisebb egyenlő, mint ") + felso;
    sql << QStringLiteral(" AND ") + mezo + QStringLiteral("<=") + SzamSQL(felso);
  }
  leiras << felirat + ' ' + resz + ',';
  return true;
}

bool SzuresDatumTartomany(QStringList& sql, QStringList& leiras, const QString& mezo, const QDate& tol, const QDate& ig,
                          const QString& felirat) {
  const bool vanTol = tol.isValid();
  const bool vanIg = ig.isValid();
  if (!vanTol && !vanIg) return false;
  const QString f = RovidDatumFormatum();
  QString resz;
  if (vanTol) {
    resz = tol.toString(f) + QStringLiteral(" dátumtól");
    sql << QStringLiteral(" AND ") + mezo + QStringLiteral(">=") + SQLDatum(tol);
  }
  // The condition is exclusive on the following day while the text names the day chosen. An end
  // date of 2024-05-31 asks for values below 2024-06-01, so an entry of 18:30 on 31 May is
  // included.
  if (vanIg) {
    resz = vanTol ? tol.toString(f) + QStringLiteral(" - ") + ig.toString(f) : ig.toString(f) + QStringLiteral(" dátumig");
    // A stored moment later on the last day still belongs to it.
    sql << QStringLiteral(" AND ") + mezo + QStringLiteral("<") + SQLDatum(ig.addDays(1));
  }
  leiras << felirat + ' ' + resz + ',';
  return true;
}

bool SzuresSzoveg(QStringList& sql, QStringList& leiras, const QString& ertek, int mod, const QString& mezo,
                  const QString& felirat) {
  // The value is not trimmed here, so only a truly empty text counts as no condition.
  if (ertek.isEmpty()) return false;
  // For the value AB, mode 0 gives like 'AB%', mode 2 gives like '%AB%', and every other mode, 1
  // and 3 included, gives = 'AB'. SQLSzoveg gets its extra argument only for the two like
  // patterns.
  if (mod == 0) {
    sql << QStringLiteral(" AND ") + mezo + QStringLiteral(" like '") + SQLSzoveg(ertek, true) + QStringLiteral("%'");
    leiras << felirat + ' ' + Idezve(ertek) + QStringLiteral(" részlettel kezdődik,");
  } else if (mod == 2) {
    sql << QStringLiteral(" AND ") + mezo + QStringLiteral(" like '%") + SQLSzoveg(ertek, true) + QStringLiteral("%'");
    leiras << felirat + ' ' + Idezve(ertek) + QStringLiteral(" részletet tartalmazza,");
  } else {
    sql << QStringLiteral(" AND ") + mezo + QStringLiteral(" = '") + SQLSzoveg(ertek) + '\'';
    leiras << felirat + QStringLiteral(": ") + Idezve(ertek) + QStringLiteral(" ,");
  }
  return true;
}

bool SzuresSzovegResz(QStringList& sql, QStringList& leiras, const QString& ertek, int mod, const QString& mezo,
                      const QString& felirat) {
  // Remark fields use 1 for "contains", which SzuresSzoveg would read as an exact match, so
  // everything but 0 is mapped to 2.
  return SzuresSzoveg(sql, leiras, ertek, mod == 0 ? 0 : 2, mezo, felirat);
}

bool SzuresRTFSzoveg(QStringList& sql, QStringList& leiras, const QString& ertek, int mod, const QString& tabla,
                     const QString& minositettMezo, const QString& felirat) {
  if (ertek.isEmpty()) return false;
  // The name is split because the two statements need different forms: the query below reads the
  // table without an alias, whereas the finished condition needs the alias of the caller's query.
  // "sz.felsomegjegyzes" gives "sz" and "felsomegjegyzes".
  const QString alias = KarakterElott(minositettMezo, '.');
  const QString mezo = KarakterUtan(minositettMezo, '.');
  // The stored text contains formatting codes, so a like condition could miss a phrase or hit a
  // code. Every filled row is therefore fetched and converted here, and the cost grows with the
  // table.
  auto q = DataModule1().MainConnection.select(QStringLiteral("select ID,") + mezo + QStringLiteral(" from ") + tabla +
                                               QStringLiteral(" where ") + mezo +
                                               QStringLiteral(" is not null order by ID"));
  if (!q) return false;
  const QString keresett = ertek.toUpper();
  // The leading 0 keeps the list valid when nothing matches, since "in ()" is not valid SQL.
  // Matches in rows 5 and 9 give "in (0,5,9)"; no match gives "in (0)", which finds no row as long
  // as ids start above zero.
  QString azonositok = QStringLiteral("0");
  while (q->next()) {
    const QString szoveg = RtfSimaSzoveg(q->value(1).toString()).trimmed().toUpper();
    const int pos = szoveg.indexOf(keresett);
    // Position 0 means the text begins with the phrase; in the other modes any position found will
    // do.
    if (mod == 0 ? pos == 0 : pos >= 0) azonositok += ',' + QString::number(q->value(0).toLongLong());
  }
  sql << QStringLiteral(" AND ") + alias + QStringLiteral(".id in (") + azonositok + ')';
  leiras << felirat + ' ' + Idezve(ertek) +
                (mod == 0 ? QStringLiteral(" részlettel kezdődik,") : QStringLiteral(" részletet tartalmazza,"));
  return true;
}

void ZarojelLezaras(QStringList& sql) {
  // Removes the "OR" left at the end of the last condition before closing the bracket. At least
  // one condition line has to stand after the opening bracket, otherwise the bracket itself would
  // be cut.
  if (!sql.isEmpty()) sql.last().chop(2);
  sql << QStringLiteral(")");
}

// Writes one "field = 'value' OR" line for each ticked entry. Values A and B give " AND (", "f =
// 'A' OR", "f = 'B' ", ")". Without zarojel the last "OR" stays, and the caller has to close the
// group, for instance with ZarojelLezaras after more lines.
void SzuresCsopSQL(const TSzuresCsopArray& tomb, QStringList& sql, const QString& mezo, bool zarojel) {
  if (zarojel) sql << QStringLiteral(" AND (");
  for (const TSzuresCsopRecord& r : tomb) {
    if (!r.Bejelolt) continue;
    // The text NULL marks a missing value. It needs "is NULL", because "=" is not true for a null
    // column in SQL.
    if (r.Ertek == QLatin1String("NULL"))
      sql << mezo + QStringLiteral(" is NULL OR");
    else
      sql << mezo + QStringLiteral(" = '") + SQLSzoveg(r.Ertek) + QStringLiteral("' OR");
  }
  if (zarojel) ZarojelLezaras(sql);
}

void SzuresCsopLeiras(const TSzuresCsopArray& tomb, QStringList& leiras, const QString& felirat) {
  QStringList reszek;
  for (const TSzuresCsopRecord& r : tomb)
    if (r.Bejelolt) reszek << Idezve(r.Felirat) + ',';
  QString osszes = reszek.join(' ');
  // Each part brings its own comma; the last is cut here and put back below as the closing comma
  // of the whole line.
  osszes.chop(1);
  leiras << felirat + ' ' + osszes + ',';
}

bool SzuresCsopFeltetel(QStringList& sql, QStringList& leiras, const TSzuresCsopArray& tomb, const QString& mezo,
                        const QString& felirat) {
  // This check has to come first, because SzuresCsopSQL can only close a bracket that holds a
  // condition.
  if (SzuresCsopUres(tomb)) return false;
  SzuresCsopSQL(tomb, sql, mezo, true);
  SzuresCsopLeiras(tomb, leiras, felirat);
  return true;
}

// ---- check-list groups ------------------------------------------------------------------

void SzuresCsopSQLbol(const QString& tabla, const QString& feltetel, const QString& rendezes, const QString& ertekMezo,
                      const QString& feliratMezo, TSzuresCsopArray& tomb, QListWidget* lista, bool uresSor) {
  // Both are emptied before the query, so a failure cannot leave entries of an earlier load
  // behind.
  if (lista) lista->clear();
  tomb.clear();
  // When value and label are the same column it is selected once, and both fields of the record
  // are read from column 0.
  const bool egyMezo = ertekMezo.compare(feliratMezo, Qt::CaseInsensitive) == 0;
  QString sql = QStringLiteral("select ") + ertekMezo + (egyMezo ? QString() : ',' + feliratMezo) + QStringLiteral(" from ") +
                tabla + ' ';
  if (!feltetel.trimmed().isEmpty()) sql += QStringLiteral("where ") + feltetel + ' ';
  // Without a given order the entries are sorted by their label.
  sql += QStringLiteral("order by ") + (rendezes.trimmed().isEmpty() ? feliratMezo : rendezes);
  auto q = DataModule1().MainConnection.select(sql);
  if (!q) {
    if (lista) lista->clear();
    return;
  }
  while (q->next()) {
    TSzuresCsopRecord r;
    r.Ertek = q->value(0).toString();
    r.Felirat = q->value(egyMezo ? 0 : 1).toString();
    tomb << r;
  }
  if (uresSor) tomb << TSzuresCsopRecord{QStringLiteral("0"), QStringLiteral("(Üres)"), false};
  SzuresCsopListaba(tomb, lista);
}

void SzuresCsopFelhasznalok(TSzuresCsopArray& tomb, QListWidget* lista) {
  if (lista) lista->clear();
  tomb.clear();
  // Users come from the system connection, unlike the other groups, which are read from the
  // company connection. Logins marked as deleted are left out.
  auto q = DataModule1().RendszerConnection.select(QStringLiteral(
      "select loginname,fullname from felhasznalok where LOGINNAME not like '%-DELETED-%' order by loginname "));
  if (!q) return;
  // The administrator sees "login (full name)" for the other users; anyone else sees the full name
  // alone.
  const bool adminNez = Munkamenet().FelhasznaloTeljesNev.toUpper() == QLatin1String("RENDSZERGAZDA");
  while (q->next()) {
    const QString login = q->value(0).toString();
    const QString teljes = q->value(1).toString();
    TSzuresCsopRecord r;
    if (login.toUpper() == QLatin1String("RENDSZERGAZDA")) {
      // With this value SzuresCsopSQL writes "is NULL", so ticking the administrator finds the
      // rows that have no user name stored.
      r.Ertek = QStringLiteral("NULL");
      r.Felirat = login;
    } else {
      r.Ertek = login;
      r.Felirat = adminNez ? login + QStringLiteral(" (") + teljes + ')' : teljes;
    }
    tomb << r;
  }
  SzuresCsopListaba(tomb, lista);
}

// Adds one item per record in array order; the read and write routines below rely on that shared
// index. The items start unticked whatever the records say, so SzuresCsopAllapotIr has to follow
// when saved ticks should appear.
void SzuresCsopListaba(const TSzuresCsopArray& tomb, QListWidget* lista) {
  if (!lista) return;
  lista->clear();
  for (const TSzuresCsopRecord& r : tomb) {
    // Passing the list to the constructor appends the item and makes the list its owner, so
    // nothing is deleted here.
    auto* elem = new QListWidgetItem(r.Felirat, lista);
    elem->setFlags(elem->flags() | Qt::ItemIsUserCheckable);
    // Qt draws a check box only once a check state has been set, so this is needed even for
    // unticked items.
    elem->setCheckState(Qt::Unchecked);
  }
}

void SzuresCsopAllapotOlvas(TSzuresCsopArray& tomb, const QListWidget* lista) {
  if (!lista) return;
  // A record without an item at its position becomes unticked, which also keeps the index within
  // the list.
  for (int i = 0; i < tomb.size(); ++i) tomb[i].Bejelolt = i < lista->count() && lista->item(i)->checkState() == Qt::Checked;
}

void SzuresCsopAllapotIr(const TSzuresCsopArray& tomb, QListWidget* lista) {
  if (!lista) return;
  // Stops at the shorter of the two, so a list and an array of different length do no harm.
  for (int i = 0; i < tomb.size() && i < lista->count(); ++i)
    lista->item(i)->setCheckState(tomb[i].Bejelolt ? Qt::Checked : Qt::Unchecked);
}

// Carries ticks over by value instead of position, which still works when the target was loaded
// with other entries or in another order. Ticks already set in the target stay, and a value it
// does not contain is dropped.
void SzuresCsopAtvesz(const TSzuresCsopArray& forras, TSzuresCsopArray& cel) {
  for (const TSzuresCsopRecord& f : forras) {
    if (!f.Bejelolt) continue;
    for (TSzuresCsopRecord& c : cel)
      if (c.Ertek == f.Ertek) c.Bejelolt = true;
  }
}

// An array without entries counts as empty too, so a group that failed to load adds no condition.
bool SzuresCsopUres(const TSzuresCsopArray& tomb) {
  for (const TSzuresCsopRecord& r : tomb)
    if (r.Bejelolt) return false;
  return true;
}

// Changes the widget only; the array follows when SzuresCsopAllapotOlvas is called. The same holds
// for ListaInvertal.
void ListaMindBejelol(QListWidget* lista) {
  if (!lista) return;
  for (int i = 0; i < lista->count(); ++i) lista->item(i)->setCheckState(Qt::Checked);
}

void ListaInvertal(QListWidget* lista) {
  if (!lista) return;
  for (int i = 0; i < lista->count(); ++i) {
    QListWidgetItem* e = lista->item(i);
    e->setCheckState(e->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  }
}

// ---- invoice filter -------------------------------------------------------------------------

namespace {
// Only issued invoices refer: a parked draft of a storno or a correction changes nothing yet.
bool HivatkozottSzamlakTemp(const QString& nev, const QString& jelzo) {
  db::Connection& k = DataModule1().MainConnection;
  // The table may still exist from an earlier search on this connection, so it is removed before
  // being created again with current data.
  TempTablaTorles(k, nev);
  // Nulls have to be left out: the numbers are used with "not in", and one null in the set would
  // keep that condition from being true for any invoice, leaving the list empty.
  return k.createTempFromSelect(nev, QStringLiteral("select hivatkozasiszam from szamla where hivatkozasjelzo='") + jelzo +
                                         QStringLiteral("' and tipusinfo<>'F' and hivatkozasiszam is not null"));
}
}  // namespace

// Has to run before a query built with Ervenytelenitett off, which reads this table;
// HelyesbitettSzamlakTemp does the same for Modositott.
bool StornozottSzamlakTemp() { return HivatkozottSzamlakTemp(QStringLiteral("tempstornozottszamlak"), QStringLiteral("S")); }

bool HelyesbitettSzamlakTemp() {
  return HivatkozottSzamlakTemp(QStringLiteral("temphelyesbitettszamlak"), QStringLiteral("H"));
}

// With a freshly reset record and no ticked groups only the first line is added and the result is
// false. The order of the blocks sets the order of the description; the conditions are joined by
// AND, so it does not change which invoices match.
bool SzamlaSzuresFeltetelek(QStringList& sql, QStringList& leiras, TSzamlaSzuroAdatok a, const TSzuresCsopArray& fizmodok,
                            const TSzuresCsopArray& navAllapotok, const TSzuresCsopArray& partnerCsoportok,
                            const TSzuresCsopArray& felhasznalok) {
  sql << QStringLiteral("AND (sz.tipusinfo<>'F') ");
  bool van = false;
  // The results are gathered with "|=" because it evaluates its right side every time; a
  // short-circuit "||" would skip the remaining builders after the first hit.
  van |= SzuresSzamTartomany(sql, leiras, a.SorszamTol, a.SorszamIg, "sz.szamlasorszam", "a számla sorszáma");
  van |= SzuresSzoveg(sql, leiras, a.Szamlaszam, a.SzamlaszamMod, "sz.szamlaszam", "a számlaszám");
  // A partner picked from the register (mode 3, id 42) is matched by id alone, and id 0 leaves
  // just the name. UgyfelIDesNev asks for both, so id and name must agree.
  if (a.UgyfelIDesNev || (a.UgyfelnevMod == 3 && a.UgyfelID != 0)) {
    sql << QStringLiteral("AND (sz.ugyfelid=") + QString::number(a.UgyfelID) + QStringLiteral(") ");
    leiras << QStringLiteral("partner kódja: ") + QString::number(a.UgyfelID) + ',';
    van = true;
  }
  if (a.UgyfelIDesNev || a.UgyfelID == 0)
    van |= SzuresSzoveg(sql, leiras, a.Ugyfelnev, a.UgyfelnevMod, "sz.ugyfelnev", "a partner neve");
  van |= SzuresDatumTartomany(sql, leiras, "sz.kelt", a.KeltTol, a.KeltIg, "a számla kelte");
  van |= SzuresDatumTartomany(sql, leiras, "sz.teljesites", a.TeljesitesTol, a.TeljesitesIg, "a teljesítés dátuma");
  van |= SzuresDatumTartomany(sql, leiras, "sz.esedekesseg", a.EsedekessegTol, a.EsedekessegIg, "a fizetési határidő");
  van |= SzuresDatumTartomany(sql, leiras, "sz.kiegyenlites", a.KiegyenlitesTol, a.KiegyenlitesIg,
                              "a kiegyenlítés dátuma");
  van |= SzuresSzamTartomany(sql, leiras, a.NettoTol, a.NettoIg, "sz.netto", "a számla nettó végösszeg");
  van |= SzuresSzamTartomany(sql, leiras, a.AfaTol, a.AfaIg, "sz.afa", "a számla ÁFA értéke");
  van |= SzuresSzamTartomany(sql, leiras, a.BruttoTol, a.BruttoIg, "sz.brutto", "a számla bruttó végösszeg");
  van |= SzuresSzamTartomany(sql, leiras, a.KintlevosegTol, a.KintlevosegIg, "(sz.fizetendo-sz.kiegyenlitve)",
                             "a számla kintlévősége");
  van |= SzuresRTFSzoveg(sql, leiras, a.FelsoMegjegyzes, a.FelsoMegjegyzesMod, "szamla", "sz.felsomegjegyzes",
                         "a számla felső megjegyzése");
  van |= SzuresRTFSzoveg(sql, leiras, a.AlsoMegjegyzes, a.AlsoMegjegyzesMod, "szamla", "sz.alsomegjegyzes",
                         "a számla alsó megjegyzése");
  van |= SzuresCsopFeltetel(sql, leiras, fizmodok, "sz.fizmodkod", "a fizetési mód");
  van |= SzuresCsopFeltetel(sql, leiras, navAllapotok, "sz.navstatus", "a NAV állapot");
  // This is the one condition here on alias u, so the partner table has to be joined when a
  // partner group is ticked.
  van |= SzuresCsopFeltetel(sql, leiras, partnerCsoportok, "u.csoport1", "a partnercsoport");
  van |= SzuresCsopFeltetel(sql, leiras, felhasznalok, "sz.felhasznalonev", "a felhasználó neve");

  // 0 keeps paper invoices and 1 electronic ones, told apart by a blank or filled eszamlafile;
  // other values add nothing. The paper branch tests for null separately, because the length of a
  // null is null and not 0.
  if (a.SzamlaTipus == 0) {
    sql << QStringLiteral(
        " AND (sz.tipusinfo='G') and ((sz.eszamlafile is null) or (length(rtrim(sz.eszamlafile))=0)) ");
    leiras << QStringLiteral("csak papír alapú számlák,");
    van = true;
  } else if (a.SzamlaTipus == 1) {
    sql << QStringLiteral(" AND (sz.tipusinfo='G') and (length(rtrim(sz.eszamlafile))>0) ");
    leiras << QStringLiteral("csak elektronikus számlák,");
    van = true;
  }

  // The kinds work by exclusion: each flag that is off adds a condition of its own, and all of
  // them must hold. With all five on the block is skipped.
  if (!(a.Normal && a.Ervenytelenito && a.Ervenytelenitett && a.Modosito && a.Modositott)) {
    // Normal invoices neither refer to another invoice nor are referred to by one. With them off,
    // an invoice has to carry a reference mark or have its number named by an issued invoice.
    if (!a.Normal)
      sql << QStringLiteral(" AND ((sz.hivatkozasjelzo is not null) or (sz.szamlaszam in (select xsz1.hivatkozasiszam "
                            "from szamla xsz1 where xsz1.tipusinfo<>'F'))) ");
    // An ordinary invoice has no reference mark, and "<>'S'" is not true for a null, so the null
    // test is what keeps such invoices in the list.
    if (!a.Ervenytelenito) sql << QStringLiteral(" AND (sz.hivatkozasjelzo<>'S' or sz.hivatkozasjelzo is null)  ");
    if (!a.Ervenytelenitett)
      sql << QStringLiteral(" AND (sz.szamlaszam not in (select hivatkozasiszam from tempstornozottszamlak)) ");
    if (!a.Modosito) sql << QStringLiteral(" AND (sz.hivatkozasjelzo<>'H' or sz.hivatkozasjelzo is null) ");
    if (!a.Modositott)
      sql << QStringLiteral(" AND (sz.szamlaszam not in (select hivatkozasiszam from temphelyesbitettszamlak)) ");
    // The text names the kinds that are kept, while the SQL above removes those that are not.
    QString l = QStringLiteral("számla jellege szerint:");
    if (a.Normal) l += QStringLiteral(" normál,");
    if (a.Ervenytelenito) l += QStringLiteral(" érvénytelenítő,");
    if (a.Ervenytelenitett) l += QStringLiteral(" érvénytelenített,");
    if (a.Modosito) l += QStringLiteral(" módosító,");
    if (a.Modositott) l += QStringLiteral(" módosított,");
    leiras << l;
    van = true;
  }

  // Settlement works the other way round from the kinds: each flag that is on adds one
  // alternative, joined by OR.
  if (!(a.HataridobenKiegyenlitett && a.KesedelmesenKiegyenlitett && a.Kintlevoseg && a.LejartKintlevoseg &&
        a.Tulfizetes)) {
    // Open and overpaid compare with the amount payable, which the open amount is counted from.
    const QString ma = SQLDatum(QDate::currentDate());
    QString r;
    if (a.HataridobenKiegyenlitett)
      r += QStringLiteral(" (sz.kiegyenlites is not null and sz.kiegyenlites<=sz.esedekesseg) OR");
    if (a.KesedelmesenKiegyenlitett)
      r += QStringLiteral(" (sz.kiegyenlites is not null and sz.kiegyenlites>sz.esedekesseg) OR");
    // The three unsettled states all require an empty settlement date. With 1000 payable and 400
    // paid, an invoice due today is still open, since the bound is ">=", and one due yesterday is
    // overdue. With 1200 paid it counts as overpaid whatever the due date.
    if (a.Kintlevoseg)
      r += QStringLiteral(" (sz.kiegyenlites is null and sz.kiegyenlitve<=sz.fizetendo and sz.esedekesseg>=") + ma +
           QStringLiteral(") OR");
    if (a.LejartKintlevoseg)
      r += QStringLiteral(" (sz.kiegyenlites is null and sz.kiegyenlitve<=sz.fizetendo and sz.esedekesseg<") + ma +
           QStringLiteral(") OR");
    if (a.Tulfizetes) r += QStringLiteral(" (sz.kiegyenlites is null and sz.kiegyenlitve>sz.fizetendo) OR");
    // With every flag off the dialog refuses; an empty choice here shows nothing rather than all.
    if (r.isEmpty()) r = QStringLiteral(" 1=0 OR");
    // Every alternative ends in " OR", three characters, so the last one is cut before the
    // brackets are added.
    r.chop(3);
    sql << QStringLiteral(" AND (") + r + QStringLiteral(") ");
    QString l = QStringLiteral("kiegyenlítés szerint:");
    // Two flags that together cover a whole group are described by one word instead of two.
    if (a.HataridobenKiegyenlitett && a.KesedelmesenKiegyenlitett) {
      l += QStringLiteral(" kiegyenlített,");
    } else {
      if (a.HataridobenKiegyenlitett) l += QStringLiteral(" határidőn belül kiegyenlített,");
      if (a.KesedelmesenKiegyenlitett) l += QStringLiteral(" késedelmesen kiegyenlített,");
    }
    if (a.Kintlevoseg && a.LejartKintlevoseg) {
      l += QStringLiteral(" kintlévőség,");
    } else {
      if (a.Kintlevoseg) l += QStringLiteral(" határidőn belüli kintlévőség,");
      if (a.LejartKintlevoseg) l += QStringLiteral(" lejárt kintlévőség,");
    }
    if (a.Tulfizetes) l += QStringLiteral(" túlfizetés,");
    leiras << l;
    van = true;
  }

  // 0 asks for invoices with at least one printed copy and 1 for those with none; the default 2
  // adds no condition.
  if (a.Nyomtatott == 0) {
    sql << QStringLiteral(" AND (sz.peldanyszam>0) ");
    leiras << QStringLiteral("csak a már nyomtatott számlák,");
    van = true;
  } else if (a.Nyomtatott == 1) {
    sql << QStringLiteral(" AND (sz.peldanyszam=0) ");
    leiras << QStringLiteral("csak a még nem nyomtatott számlák,");
    van = true;
  }
  if (a.Kikuldve == 0) {
    sql << QStringLiteral(" AND (sz.kikuldve='T') ");
    leiras << QStringLiteral("e-mailben kiküldve,");
    van = true;
  } else if (a.Kikuldve == 1) {
    // A null counts as not sent, and it has to be named because "<>'T'" alone would lose those
    // rows.
    sql << QStringLiteral(" AND ( (sz.kikuldve<>'T') or (sz.kikuldve is NULL) ) ");
    leiras << QStringLiteral("még nincs e-mailben kiküldve,");
    van = true;
  }
  return van;
}

bool SzamlatetelSzuresFeltetelek(QStringList& sql, QStringList& leiras, TSzamlaSzuroAdatok a,
                                 const TSzuresCsopArray& afakulcsok, const TSzuresCsopArray& termekCsoportok) {
  bool van = false;
  // Follows the partner rule of the header conditions: mode 3 with an id matches the product by
  // id, and TermekIDesNev asks for id and name together.
  if (a.TermekIDesNev || (a.TermeknevMod == 3 && a.TermekID != 0)) {
    sql << QStringLiteral("AND (szt.termekid=") + QString::number(a.TermekID) + QStringLiteral(") ");
    leiras << QStringLiteral("a szolgáltatás/cikk belső sorszáma: ") + QString::number(a.TermekID) + ',';
    van = true;
  }
  if (a.TermekIDesNev || a.TermekID == 0)
    van |= SzuresSzoveg(sql, leiras, a.Termeknev, a.TermeknevMod, "szt.termeknev", "a számlatétel neve");
  van |= SzuresSzoveg(sql, leiras, a.Termekkod, a.TermekkodMod, "szt.termekkod", "a számlatétel termékkódja");
  van |= SzuresSzoveg(sql, leiras, a.Vtsz, a.VtszMod, "szt.vtsz", "a Vtsz/Szj/Teszor");
  van |= SzuresSzoveg(sql, leiras, a.Mee, a.MeeMod, "szt.mee", "a számlatétel mennyiségi egysége");
  van |= SzuresSzamTartomany(sql, leiras, a.MennyisegTol, a.MennyisegIg, "szt.mennyiseg",
                             "a számlatételnél megadott mennyiség");
  // The label text itself decides between the net and the gross column. It has to equal the
  // default in TSzamlaSzuroAdatok to the letter; any other text filters the gross price.
  if (a.EgysegarFelirat == QStringLiteral("Nettó egységár:"))
    van |= SzuresSzamTartomany(sql, leiras, a.EgysegarTol, a.EgysegarIg, "szt.egysegarnetto",
                               "a számlatétel nettó eladási egységára");
  else
    van |= SzuresSzamTartomany(sql, leiras, a.EgysegarTol, a.EgysegarIg, "szt.egysegarbrutto",
                               "a számlatétel bruttó eladási egységára");
  van |= SzuresSzamTartomany(sql, leiras, a.TetelNettoTol, a.TetelNettoIg, "szt.netto", "a számlatétel nettó összege");
  van |= SzuresSzamTartomany(sql, leiras, a.TetelAfaTol, a.TetelAfaIg, "szt.afa", "a számlatétel ÁFA értéke");
  van |= SzuresSzamTartomany(sql, leiras, a.TetelBruttoTol, a.TetelBruttoIg, "szt.brutto", "a számlatétel bruttó összege");
  van |= SzuresSzamTartomany(sql, leiras, a.KedvezmenyTol, a.KedvezmenyIg, "szt.kedvezmeny",
                             "a számlatételre adott kedvezmény %-ban");
  // Goes through the remark variant because 1 means "contains" in this field, while it means an
  // exact match in the fields above.
  van |= SzuresSzovegResz(sql, leiras, a.TetelMegjegyzes, a.TetelMegjegyzesMod, "szt.megjegyzes",
                          "a számlatétel megjegyzése");
  van |= SzuresCsopFeltetel(sql, leiras, afakulcsok, "szt.afakod", "a számlatétel ÁFA kulcsa");
  van |= SzuresCsopFeltetel(sql, leiras, termekCsoportok, "t.csoport1", "a szolgáltatás/cikk csoportja");
  return van;
}

// Resets a filter without reloading it: the group arrays keep their entries and lose only their
// ticks, so the lists already shown still match them by position.
void SzamlaSzuroAdatokAlaphelyzet(TSzamlaSzuroAdatok& adatok, TSzuresCsopArray& fizmodok, TSzuresCsopArray& navAllapotok,
                                  TSzuresCsopArray& partnerCsoportok, TSzuresCsopArray& afakulcsok,
                                  TSzuresCsopArray& termekCsoportok, TSzuresCsopArray& felhasznalok) {
  // Assigning a new record brings back the defaults, the net price label among them, so it has to
  // come before the setting below can replace that label.
  adatok = TSzamlaSzuroAdatok{};
  // A missing setting reads as "0" and keeps net prices; any other value switches the unit price
  // filter to gross.
  if (BeallitasOlvas(QStringLiteral("Bruttóár használat"), QStringLiteral("0")) != QLatin1String("0"))
    adatok.EgysegarFelirat = QStringLiteral("Bruttó egységár:");
  for (TSzuresCsopArray* t : {&fizmodok, &navAllapotok, &partnerCsoportok, &afakulcsok, &termekCsoportok, &felhasznalok})
    for (TSzuresCsopRecord& r : *t) r.Bejelolt = false;
}
