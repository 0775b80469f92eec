/*
 * Decides whether a user may run a function by counting the rows that deny it; no row means
 * allowed. Where a second condition can still grant the right, the count is asked silently and the
 * warning comes only after both conditions have failed. Apart from the basic check, which gets
 * company and user from its caller, the ids come from the session.
 */
#include "core/jogosultsag.h"

#include "core/common.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "core/sqlhelpers.h"

bool JogosultsagFelhasznalora(const QString& kulcs, int cegId, int felhasznaloId, bool csendes) {
  // Answered before the database is asked, so rows stored for user 1 have no effect.
  if (felhasznaloId == 1) return true;
  bool ok = false;
  const int db = RekordokSzama(DataModule1().RendszerConnection, QStringLiteral("ID"), QStringLiteral("JOGOSULTSAGOK"),
                               QStringLiteral("letiltottfunkcio=? and cegid=? and felhasznaloid=?"),
                               {kulcs, cegId, felhasznaloId}, &ok);
  // A check that cannot read the table denies: an error never opens a function.
  if (ok && db == 0) return true;
  if (!csendes) Figyelmeztetes(QStringLiteral("Nincs jogosultsága ehhez a funkcióhoz!"));
  return false;
}

bool Jogosultsag(const QString& kulcs) {
  return JogosultsagFelhasznalora(kulcs, Munkamenet().AktualisCegID, Munkamenet().FelhasznaloID, false);
}

bool SajatBizonylatJogosultsag(const QString& kulcs, const QString& tulajdonos, bool csendes) {
  const TMainFormState& m = Munkamenet();
  if (JogosultsagFelhasznalora(kulcs, m.AktualisCegID, m.FelhasznaloID, true)) return true;
  // The owner is known by login name, without regard to case or outer spaces: " kiss" and "KISS"
  // are the same user.
  if (tulajdonos.trimmed().toUpper() == m.FelhasznaloLoginNev.trimmed().toUpper()) return true;
  if (!csendes) {
    const QString k = kulcs.toUpper();
    if (k == QLatin1String("USER_OWNVIEW"))
      Figyelmeztetes(QStringLiteral("Nincs jogosultsága más felhasználó bizonylatának megtekintéséhez!"));
    else if (k == QLatin1String("USER_OWNEDIT"))
      Figyelmeztetes(QStringLiteral("Nincs jogosultsága más felhasználó bizonylatának szerkesztéséhez!"));
    else if (k == QLatin1String("USER_OWNDELETE"))
      Figyelmeztetes(QStringLiteral("Nincs jogosultsága más felhasználó bizonylatának törléséhez!"));
    else
      Figyelmeztetes(QStringLiteral("Nincs jogosultsága ehhez a funkcióhoz!"));
  }
  return false;
}

bool SzamlaRogzitesJogosultsag(bool csendes) {
  const TMainFormState& m = Munkamenet();
  // One of the two rights is enough; the second is looked up only when the first is denied.
  if (JogosultsagFelhasznalora(QStringLiteral("SZAMLA_UJ"), m.AktualisCegID, m.FelhasznaloID, true) ||
      JogosultsagFelhasznalora(QStringLiteral("SZAMLA_FELRETESZ"), m.AktualisCegID, m.FelhasznaloID, true))
    return true;
  if (!csendes) Figyelmeztetes(QStringLiteral("Nincs jogosultsága ehhez a funkcióhoz!"));
  return false;
}
