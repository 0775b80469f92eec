/*
 * Brings the system database up to the form the program expects, in one pass over an open
 * connection. Each table is looked up first: a missing one is created from its script, while CEGEK
 * and FELHASZNALOK, when already there, are checked for a later change instead. The users are
 * counted last, because that needs the FELHASZNALOK table to exist. The steps test the current
 * state before acting, so a run stopped by a failure can be repeated.
 */
#include "core/rendszeradatbazis.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include "core/adatbazis.h"
#include "core/common.h"
#include "core/dmunit.h"
#include "core/scriptunit.h"
#include "core/sqlhelpers.h"
#include "platform/db/connection.h"

bool RendszerTablakEllenorzese(Folyamatjelzo* cimke) {
  db::Connection& r = DataModule1().RendszerConnection;
  Folyamatszoveg(cimke, QStringLiteral("Rendszeradatbázis tábláinak ellenőrzése"));
  // The override cursor belongs to QGuiApplication, so a run under a plain QCoreApplication must
  // leave it alone.
  const bool kurzor = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  if (kurzor) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // The returns below go through here: override cursors stack, and one exit without the restore
  // would leave the wait cursor on.
  const auto vege = [kurzor](bool eredmeny) {
    if (kurzor) QGuiApplication::restoreOverrideCursor();
    return eredmeny;
  };
  const TScriptForm& sf = ScriptForm();

  // Only a table that was already there is tested for the later column. It is added as NULL, so
  // existing rows need no value.
  if (!TablaLetezik(r, QStringLiteral("CEGEK"))) {
    if (!TablaLetrehozas(r, QStringLiteral("CEGEK"), sf.Szkript(QStringLiteral("CreateTableRendszerCegek")))) return vege(false);
  } else if (!MezoLetezik(r, QStringLiteral("CEGEK"), QStringLiteral("UTOLSOMENTES"))) {
    Folyamatszoveg(cimke, QStringLiteral("CEGEK tábla frissítése"));
    if (!r.exec(QStringLiteral("ALTER TABLE CEGEK ADD UTOLSOMENTES datetime NULL"))) {
      Figyelmeztetes(QStringLiteral("A CEGEK tábla frissítése (UTOLSOMENTES mező hozzáadása) nem sikerült!"));
      return vege(false);
    }
  }
  if (!TablaLetezik(r, QStringLiteral("JOGOSULTSAGOK")) &&
      !TablaLetrehozas(r, QStringLiteral("JOGOSULTSAGOK"), sf.Szkript(QStringLiteral("CreateTableRendszerJogosultsagok"))))
    return vege(false);
  if (!TablaLetezik(r, QStringLiteral("FELHASZNALOK"))) {
    if (!TablaLetrehozas(r, QStringLiteral("FELHASZNALOK"), sf.Szkript(QStringLiteral("CreateTableRendszerFelhasznalok"))))
      return vege(false);
  } else {
    // An earlier installation kept passwords in clear in a varchar(30) column; the login
    // replaces them by hashes, which need a wider column.
    const int hossz = MezoHossz(r, QStringLiteral("FELHASZNALOK"), QStringLiteral("PASSWORD"));
    // A length of 30 is widened; 0 or less, or 200 and above, leaves the column alone.
    if (hossz > 0 && hossz < 200) {
      Folyamatszoveg(cimke, QStringLiteral("FELHASZNALOK tábla frissítése"));
      if (!r.alterColumn(QStringLiteral("FELHASZNALOK"), QStringLiteral("PASSWORD"), QStringLiteral("text NOT NULL"))) {
        Figyelmeztetes(QStringLiteral("A FELHASZNALOK tábla frissítése (PASSWORD mező bővítése) nem sikerült!"));
        return vege(false);
      }
    }
  }
  bool ok = false;
  // The flag ok tells a failed count from an empty table; the administrator is added only when the
  // count succeeded and is 0.
  const int felhasznalok = RekordokSzama(r, QStringLiteral("ID"), QStringLiteral("FELHASZNALOK"), QString(), &ok);
  if (ok && felhasznalok == 0) {
    Folyamatszoveg(cimke, QStringLiteral("Rendszergazda felhasználó rögzítése"));
    if (!SQLSzkriptFuttatas(r, sf.Szkript(QStringLiteral("FeltoltesFelhasznalok")), true)) {
      Figyelmeztetes(QStringLiteral("A Rendszergazda felhasználó rögzítése nem sikerült!"));
      return vege(false);
    }
  } else if (!ok) {
    Figyelmeztetes(QStringLiteral("A Rendszergazda felhasználó rögzítése nem sikerült!"));
    return vege(false);
  }
  return vege(true);
}
