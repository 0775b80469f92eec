/*
 * Carries out a bulk delete or a bulk reactivation on the rows that a list window currently shows.
 * Both functions follow the same path: refuse an empty list or an ordinary user, ask for
 * confirmation, run SQL built from the table names in TomegesMuveletTabla, and report the outcome.
 * The rows are picked through the list's working table, so whatever filter produced that table
 * also limits the change.
 */
#include "masterdata/tomegesmuvelet.h"

#include <QApplication>
#include <QPushButton>

#include "core/common.h"
#include "core/mainform_state.h"
#include "core/sqlhelpers.h"
#include "core/ui/listaablak.h"
#include "platform/db/connection.h"

namespace {
// Tells the user why the operation is refused, so callers can return without a message of their
// own.
bool Rendszergazda() {
  if (Munkamenet().FelhasznaloID == 1) return true;
  Figyelmeztetes(QStringLiteral("Ez a művelet csak Rendszergazda jogosultsággal érhető el!\r\n"
                                "A funkció eléréséhez jelentkezzen be a programba Rendszergazda fiókkal!"));
  return false;
}
}  // namespace

// Needs a yes to all three questions; the first no ends it before anything is touched. The names
// in t go into the SQL as they are, so they must come from program code.
bool TomegesTorles(TListaAblak& ablak, const TomegesMuveletTabla& t) {
  // The empty list is tested first, so in that case no warning about rights appears.
  if (ablak.SorokSzama() == 0 || !Rendszergazda()) return false;
  const QString fejlec = QStringLiteral("Tömeges törlés");
  if (!Kerdes(QStringLiteral("Biztos benne, hogy véglegesen törölni szeretné a táblázatban látható %1 %2?")
                  .arg(QString::number(ablak.SorokSzama()), t.egyes),
              fejlec, false) ||
      !Kerdes(QStringLiteral("FONTOS! Ezt a műveletet akkor javasolt elvégezni, ha senki más nincs belépve a programba!\r\n"
                             "Biztos benne, hogy jelenleg csak és kizárólag Ön használja a rendszert?"),
              fejlec, false) ||
      !Kerdes(QStringLiteral("Azok a %1, amelyekre nem történt hivatkozás véglegesen törlésre kerülnek! A hivatkozással "
                             "rendelkező %1 státuszai rejtettre lesznek állítva és nem törlődnek a rendszerből!\r\n"
                             "Biztos benne, hogy elindítja a tömeges törlés folyamatot?")
                  .arg(t.tobbes),
              fejlec, false))
    return false;
  db::Connection& k = ablak.Kapcsolat();
  const QString listan = QStringLiteral("id in (select id from ") + t.lista + ')';
  ablak.setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Delete and hide together, so that a failure leaves every row as it was.
  bool ok = false;
  {
    // The steps build on each other. Of 10 listed rows with 3 referenced, the delete removes 7,
    // and the update then finds just the 3 that remain and hides them. A row whose reference
    // condition yields null is not deleted either. Rows already hidden are skipped, so their
    // buildno does not rise. The block ends the transaction before any message box waits for the
    // user.
    db::Transaction tr(k);
    // The listed rows are held first, so that the reference test below sees every document
    // saved against them: one being saved meanwhile is committed before, or waits.
    ok = tr && SorokTartasa(k, t.tabla, listan) >= 0 && k.exec(QStringLiteral("delete from ") + t.tabla + QStringLiteral(" where ") + listan + QStringLiteral(" and not (") +
                      t.hivatkozott + ')') &&
         k.exec(QStringLiteral("update ") + t.tabla + QStringLiteral(" set torolt='T', buildno=buildno+1 where ") + listan +
                QStringLiteral(" and torolt is null")) &&
         tr.commit();
  }
  // The cursor and the window are restored on success and failure alike, before the message
  // appears.
  QApplication::restoreOverrideCursor();
  ablak.setEnabled(true);
  if (!ok) {
    Figyelmeztetes(QStringLiteral("A tömeges törlés művelet nem sikerült!\r\nPróbálja meg ismét a folyamatot, illetve a Szűrés "
                                  "funkció használatával szükség esetén több lépcsőben végezze el a tömeges törlést!"));
    return false;
  }
  Informacio(QStringLiteral("A tömeges törlés művelet sikeresen befejeződött!"));
  return true;
}

// One statement does the work, so no explicit transaction is opened. Only hidden rows are touched,
// which leaves the buildno of active ones unchanged.
bool TomegesVisszaaktivalas(TListaAblak& ablak, const TomegesMuveletTabla& t) {
  if (ablak.SorokSzama() == 0 || !Rendszergazda()) return false;
  if (!Kerdes(QStringLiteral("Biztos benne, hogy a táblázatban látható összes rejtett %1 állapotát aktívra állítja?").arg(t.egyesAktiv),
              QStringLiteral("Tömeges visszaaktíválás"), false))
    return false;
  if (!ablak.Kapcsolat().exec(QStringLiteral("update ") + t.tabla +
                              QStringLiteral(" set torolt=null, buildno=buildno+1 where torolt is not null and id in "
                                             "(select id from ") +
                              t.lista + ')')) {
    Figyelmeztetes(QStringLiteral("A tömeges visszaállítás művelet nem sikerült!"));
    return false;
  }
  Informacio(QStringLiteral("A tömeges visszaállítás művelet sikeresen befejeződött!"));
  return true;
}
