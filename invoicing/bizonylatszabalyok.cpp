/*
 * Decides what an invoice window may do next and supplies the numbers and ids it starts from.
 * HivatkozasEllenorzes shows the reason when a rule refuses, whereas KeszpenzLimitEllenorzes only
 * returns its verdict and leaves the message to the caller. Two functions rewrite stored rows,
 * TetelSorrendMozgatas and EgysegarakUjraszamitasa, each in a transaction of its own. The serial
 * number is instead looked up on the connection it is handed, so that it can belong to the
 * caller's saving transaction.
 */
#include "invoicing/bizonylatszabalyok.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QMenu>

#include "core/common.h"
#include "core/dmunit.h"
#include "core/splash.h"
#include "core/sqlhelpers.h"
#include "invoicing/bizonylatkeresok.h"
#include "core/common_kerekites.h"
#include "core/mainform_state.h"

namespace {
db::Connection& K() { return DataModule1().MainConnection; }
}  // namespace

// Outside a transaction no lock is taken, so the result is then only a forecast that another
// workstation may use up first. A return of 0 with ok false means that the lock or the query
// failed, and no invoice may be numbered from it.
int KovetkezoSzamlaSorszamKapcsolaton(db::Connection& k, int ev, const QString& elotag, int nyitoSorszam, bool* ok) {
  if (ok) *ok = false;
  // The lock must come before the select: two transactions that both read first would see the same
  // highest serial.
  if (k.inTransaction() && !k.lockTable(QStringLiteral("SZAMLA"))) return 0;
  // The prefix is a LIKE pattern's literal part: its "%", "_" and backslash are escaped.
  QString elotagMinta = elotag;
  // The backslash is replaced first, otherwise the ones added for "%" and "_" would be doubled.
  // Prefix "A_" with year 2024 gives the pattern "A\_2024/%".
  elotagMinta.replace('\\', QStringLiteral("\\\\")).replace('%', QStringLiteral("\\%")).replace('_', QStringLiteral("\\_"));
  const QString minta = elotagMinta + QString::number(ev) + QStringLiteral("/%");
  // The pattern is anchored at the start, so an empty prefix finds "2024/5" but not "A2024/5", and
  // each prefix and year counts on its own. A highest serial of 41 gives 42.
  auto q = k.select(QStringLiteral("select SZAMLASORSZAM from SZAMLA where TIPUSINFO='G' and SZAMLASZAM like ? "
                                   "order by SZAMLASORSZAM desc LIMIT 1"),
                    {minta});
  if (!q) return 0;
  if (ok) *ok = true;
  return q->next() ? q->value(0).toInt() + 1 : nyitoSorszam;
}

int KovetkezoSzamlaSorszam(int ev, const QString& elotag, int nyitoSorszam) {
  return KovetkezoSzamlaSorszamKapcsolaton(K(), ev, elotag, nyitoSorszam);
}

// Checks in three steps: the invoice's own mark, the invoices that refer to it, and whether each
// correction among those has been cancelled. An unknown number or a failed query gives false
// without a message.
bool HivatkozasEllenorzes(const QString& szamlaszam, const QString& tipus) {
  const bool storno = tipus == QLatin1String("S");
  auto q = K().select(QStringLiteral("select HIVATKOZASJELZO from SZAMLA where TIPUSINFO<>'F' and SZAMLASZAM=?"),
                      {szamlaszam});
  if (!q || !q->next()) return false;
  const QString jelzo = q->value(0).toString().trimmed();
  if (jelzo == QLatin1String("S")) {
    Figyelmeztetes(storno ? QStringLiteral("Érvénytelenítő számlát nem lehet érvényteleníteni!")
                          : QStringLiteral("Érvénytelenítő számlát nem lehet módosítani (helyesbíteni)!"));
    return false;
  }
  // A correction may be cancelled but not corrected again, so this test is skipped for a storno.
  if (!storno && jelzo == QLatin1String("H")) {
    Figyelmeztetes(QStringLiteral("Módosító (helyesbítő) számlát nem lehet módosítani (helyesbíteni)!"));
    return false;
  }
  // Corrections are only collected in this loop and examined after it, so a storno anywhere in the
  // list decides before the message about an open correction can appear.
  auto h = K().select(QStringLiteral("select SZAMLASZAM, HIVATKOZASJELZO from SZAMLA where TIPUSINFO<>'F' and "
                                     "HIVATKOZASISZAM=? order by ID"),
                      {szamlaszam});
  if (!h) return false;
  QStringList helyesbitok;
  while (h->next()) {
    const QString j = h->value(1).toString().trimmed();
    if (j == QLatin1String("S")) {
      Figyelmeztetes(storno ? QStringLiteral("Már érvénytelenített számlát nem lehet ismét érvényteleníteni!")
                            : QStringLiteral("Már érvénytelenített számlát nem lehet módosítani (helyesbíteni)!"));
      return false;
    }
    if (j == QLatin1String("H")) helyesbitok << h->value(0).toString();
  }
  for (const QString& hsz : helyesbitok) {
    // Corrections have to be undone first: if invoice 2 corrects invoice 1, then invoice 1 stays
    // refused until a storno refers to invoice 2.
    const QVariant db = K().scalar(QStringLiteral("select count(*) from SZAMLA where TIPUSINFO<>'F' and "
                                                  "HIVATKOZASJELZO='S' and HIVATKOZASISZAM=?"),
                                   {hsz});
    if (db.toInt() == 0) {
      Figyelmeztetes(QStringLiteral("Ezt a számlát nem lehet ") +
                     (storno ? QStringLiteral("érvényteleníteni") : QStringLiteral("módosítani (helyesbíteni)")) +
                     QStringLiteral(", ameddig a számlát érintő helyesbítő számlát (") + hsz +
                     QStringLiteral(") nem érvényteleníti!"));
      return false;
    }
  }
  return true;
}

int BizonylattombMenu(QMenu* menu, const QString& tipus, const std::function<void(QAction*)>& kezelo) {
  menu->clear();
  QAction* fej = menu->addAction(tipus == QLatin1String("S") ? QStringLiteral("Választható számlatömbök:")
                                                             : QStringLiteral("Választható bizonylattömbök:"));
  // The heading carries 0, the same value that stands for "no pad" in the return value, and it
  // gets no handler.
  fej->setData(0);
  QFont f = fej->font();
  f.setBold(true);
  fej->setFont(f);
  menu->setDefaultAction(fej);
  auto q = K().select(QStringLiteral("select ID, ELOTAG, MEGJEGYZES, ALAPERTELMEZETT from BIZONYLATTOMB where TIPUS=? "
                                     "order by coalesce(ELOTAG,'')"),
                      {tipus});
  int elso = 0, alap = 0;
  while (q && q->next()) {
    const int id = q->value(0).toInt();
    const QString elotag = q->value(1).toString();
    const QString megj = q->value(2).toString();
    QString felirat = elotag.isEmpty() ? QStringLiteral("Előtag nélkül") : elotag + QStringLiteral(" előtag");
    if (!megj.isEmpty()) felirat += QStringLiteral(" (") + megj + ')';
    QAction* a = menu->addAction(felirat);
    a->setData(id);
    // The handler is copied into the lambda because the caller's function object may be gone by
    // the time the item is clicked.
    if (kezelo) QObject::connect(a, &QAction::triggered, menu, [kezelo, a] { kezelo(a); });
    if (!elso) elso = id;
    // The first pad marked "T" wins if several are marked. Ids 3, 5 and 8 in prefix order, with 5
    // and 8 marked, give 5; with none marked they give 3.
    if (!alap && q->value(3).toString() == QLatin1String("T")) alap = id;
  }
  return alap ? alap : elso;
}

int BizonylattombFelajanlas(const QString& tipus, const QString& felajanlasTipus, int azonosito) {
  QString sql = QStringLiteral("select ID from BIZONYLATTOMB where FELAJANLASTIPUS=? and FELAJANLASIDK like ?");
  // The ids are matched with a comma on both sides, so 2 is found in ",2,7," but not in ",12,".
  // The stored list therefore needs its leading and trailing comma.
  QVariantList ertekek{felajanlasTipus, QStringLiteral("%,") + QString::number(azonosito) + QStringLiteral(",%")};
  if (!tipus.isEmpty()) {
    sql += QStringLiteral(" and TIPUS=?");
    ertekek << tipus;
  }
  const QVariant v = K().scalar(sql + QStringLiteral(" order by coalesce(ELOTAG,'') LIMIT 1"), ertekek);
  return v.isValid() ? v.toInt() : 0;
}

int EUAfakulcsAzonosito() {
  auto q = K().select(QStringLiteral("select ID from AFAKULCS where ROVIDNEV='EUA' and KULCS=0"));
  if (!q || !q->next()) return 0;
  const int id = q->value(0).toInt();
  // The key must be unique: a second matching row gives 0, as if none existed, so that no
  // arbitrary one is chosen.
  return q->next() ? 0 : id;
}

int TetelSorrendMozgatas(int tetelId, const QString& irany, const QString& tetelTabla) {
  db::Connection& k = K();
  const QString t = MunkaTablaNev(tetelTabla);
  auto q = k.select(QStringLiteral("select ID from ") + t + QStringLiteral(" order by ID"));
  if (!q) return 0;
  QList<qint64> ids;
  while (q->next()) ids << q->value(0).toLongLong();
  const int i = ids.indexOf(tetelId);
  if (ids.size() < 2 || i < 0) return 0;
  const bool fel = irany == QLatin1String("FEL");
  // This is the upper line of the pair to be swapped: the neighbour above when moving up, the line
  // itself when moving down. A text other than "FEL" moves down. The first line cannot go up nor
  // the last one down; both give 0.
  const int elsoIdx = fel ? i - 1 : i;
  if (elsoIdx < 0 || elsoIdx + 1 >= ids.size()) return 0;
  const qint64 elso = ids[elsoIdx], masodik = ids[elsoIdx + 1];
  QStringList oszlopok = k.columns(t);
  // ID is left out of the copied columns, otherwise the old ids would be inserted again and the
  // order would not change.
  oszlopok.removeIf([](const QString& o) { return o.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0; });
  if (oszlopok.isEmpty()) return 0;
  const QString lista = oszlopok.join(',');
  const QString ment = QStringLiteral("tempbizonylatsorrend");
  auto beszur = [&](const QString& felt) {
    return k.exec(QStringLiteral("insert into %1 (%2) select %2 from %3 where %4 order by ID").arg(t, lista, ment, felt));
  };
  int ujId = 0;
  db::Transaction tr(k);
  bool ok = bool(tr);
  if (ok) {
    // A table of this name left on the connection would get in the way of creating the copy, so it
    // is removed before and after the work.
    TempTablaTorles(k, ment);
    ok = k.createTempFromSelect(ment, QStringLiteral("select * from ") + t + QStringLiteral(" where ID>=") +
                                          QString::number(elso)) &&
         k.exec(QStringLiteral("delete from ") + t + QStringLiteral(" where ID>=") + QString::number(elso)) &&
         beszur(QStringLiteral("ID=") + QString::number(masodik));
    // The id has to be read right after the moved line's own insert, before a later insert
    // replaces it. Moving up, that is the first insert (masodik); moving down, the second (elso).
    if (ok && fel) ujId = int(k.lastInsertId(t));
    ok = ok && beszur(QStringLiteral("ID=") + QString::number(elso));
    if (ok && !fel) ujId = int(k.lastInsertId(t));
    ok = ok && beszur(QStringLiteral("ID>") + QString::number(masodik)) && tr.commit();
  }
  TempTablaTorles(k, ment);
  return ok ? ujId : 0;
}

bool KeszpenzLimitEllenorzes(const QString& cimbontasTabla, int ugyfelId, int vegosszegTizedes, const QDate& kelt,
                             double netto, double afa) {
  if (kelt < QDate(2013, 1, 1)) return true;
  if (RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Készpénzfizetés limit figyelése"),
                    QStringLiteral("1")) != QLatin1String("1"))
    return true;
  // A customer whose address row has the private person's "-" or any EU tax number is not subject
  // to the limit. Without a table or a row in it the check goes on.
  if (!cimbontasTabla.isEmpty()) {
    auto q = K().select(QStringLiteral("select VEVO_ADOSZAM, VEVO_EUADOSZAM from ") + MunkaTablaNev(cimbontasTabla));
    if (q && q->next()) {
      if (MaganszemelyAdoszam(q->value(0).toString())) return true;
      if (!q->value(1).toString().trimmed().isEmpty()) return true;
    }
  }
  // The invoice's own amount is added to the month's stored sum, so the check belongs before
  // saving; a stored invoice would count twice. Without a partner id only this amount is judged.
  double osszeg = KerekitesOtre(Kerekites(vegosszegTizedes, afa) + Kerekites(vegosszegTizedes, netto));
  if (ugyfelId > 0) {
    // A date of 15 March gives the range from 1 March up to, but not including, 1 April.
    const QDate tol(kelt.year(), kelt.month(), 1);
    // The whole last day belongs to the month, whatever time of day a stored date carries.
    const QVariant v = K().scalar(QStringLiteral("select coalesce(sum(sz.FIZETENDO),0) from SZAMLA sz join FIZMOD f on "
                                                 "f.ID=sz.FIZMODKOD where sz.TIPUSINFO<>'F' and f.KP='T' and sz.UGYFELID=") +
                                  QString::number(ugyfelId) + QStringLiteral(" and sz.KELT>=") + SQLDatum(tol) +
                                  QStringLiteral(" and sz.KELT<") + SQLDatum(tol.addMonths(1)));
    osszeg += v.toDouble();
  }
  // The limit itself is still allowed: 1 400 000 stored plus 100 000 passes, and 100 005 does not.
  return osszeg <= 1500000;
}

void KintlevosegFigyelmeztetes(int ugyfelId) {
  if (ugyfelId <= 0) return;
  // This check is off unless the setting is "1", whereas the cash limit check is on by default.
  if (RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Vevo kintlevoseg ellenorzese"), QStringLiteral("0")) !=
      QLatin1String("1"))
    return;
  // The open amount is what remains after part payments: 50 000 payable with 20 000 settled counts
  // as 30 000. Invoices with a payable amount of zero or less are left out, so credits do not
  // reduce the sum.
  auto q = K().select(QStringLiteral("select SZAMLASZAM, FIZETENDO-KIEGYENLITVE, ESEDEKESSEG from SZAMLA where "
                                     "TIPUSINFO<>'F' and FIZETENDO>0 and KIEGYENLITES is null and UGYFELID=") +
                      QString::number(ugyfelId) + QStringLiteral(" order by SZAMLASZAM"));
  if (!q) return;
  const int t = Munkamenet().VegosszegTizedes;
  QString lista = QStringLiteral("\r\nSzámlák kintlévősége:");
  double osszes = 0;
  int db = 0;
  while (q->next()) {
    const double nyitott = q->value(1).toDouble();
    osszes += nyitott;
    ++db;
    lista += QStringLiteral("\r\n") + q->value(0).toString() + QStringLiteral(": ") + SzamFormaz(t, nyitott) +
             QStringLiteral(" Ft\t(fizetési határidő: ") + q->value(2).toDate().toString(RovidDatumFormatum()) + ')';
  }
  if (db == 0) return;
  Figyelmeztetes(QStringLiteral("Figyelem! Az ügyfélnek ") + SzamFormaz(t, osszes) +
                 QStringLiteral(" Ft kintlévősége van!\r\n") + lista);
}

// Rounds the price that leads in the chosen mode and derives the other one from the rounded value,
// so the pair stays consistent. In net mode with 0 decimals, 1000.4 becomes 1000 and the gross
// price is built from that 1000. One failed update leaves the whole price list unchanged.
bool EgysegarakUjraszamitasa(bool bruttoMod, int tizedes) {
  Folyamatban().Mutat();
  Folyamatban().Uzenet(QStringLiteral("Egységárak újraszámítása..."));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  db::Connection& k = K();
  db::Transaction tr(k);
  bool ok = bool(tr);
  if (ok) {
    struct Ar {
      QString id;
      double netto, brutto, kulcs;
    };
    QList<Ar> arak;
    // The inner join leaves products without an existing VAT key out, so they keep their prices
    // and do not stop the run.
    auto q = k.select(QStringLiteral("select t.ID, t.NETTOAR, t.BRUTTOAR, a.KULCS from TERMEK t join AFAKULCS a on "
                                     "a.ID=t.AFAKOD order by t.ID"));
    ok = q.has_value();
    while (ok && q->next())
      arak << Ar{q->value(0).toString(), q->value(1).toDouble(), q->value(2).toDouble(), q->value(3).toDouble()};
    for (int i = 0; ok && i < arak.size(); ++i) {
      Ar a = arak[i];
      if (bruttoMod) {
        a.brutto = Kerekites(tizedes, a.brutto);
        a.netto = NettoBruttobol(tizedes, a.brutto, a.kulcs);
      } else {
        a.netto = Kerekites(tizedes, a.netto);
        a.brutto = Kerekites(tizedes, a.netto + AfaOsszegNettobol(tizedes, a.netto, a.kulcs));
      }
      // BUILDNO rises for each product written, even when the rounding changed nothing.
      ok = k.exec(QStringLiteral("update TERMEK set NETTOAR=?, BRUTTOAR=?, BUILDNO=BUILDNO+1 where ID=?"),
                  {a.netto, a.brutto, a.id});
    }
    ok = ok && tr.commit();
  }
  // The cursor and the progress window are put back on success and failure alike, and before the
  // message, which waits for the user.
  QApplication::restoreOverrideCursor();
  Folyamatban().Bezar();
  if (!ok) Figyelmeztetes(QStringLiteral("Az egységárak újraszámítása nem sikerült!"));
  return ok;
}
