/*
 * Gives four window names an opener function, so a caller needs only the name and a parent. Each
 * opener builds its form on the stack and runs it with exec, and the form is destroyed when the
 * opener returns.
 */
#include "core/ablakregisztracio.h"

#include "core/cegek.h"
#include "core/felhasznalok.h"
#include "core/nevjegy.h"
#include "core/mainform_state.h"
#include "core/ui/ablaknyitok.h"

void CoreAblakokRegisztralasa() {
  AblakNyitoRegisztral(QStringLiteral("CegekForm"), [](QWidget* parent) {
    TCegekForm f(parent);
    f.exec();
  });
  AblakNyitoRegisztral(QStringLiteral("NevjegyForm"), [](QWidget* parent) {
    TNevjegyForm f(parent);
    f.exec();
  });
  AblakNyitoRegisztral(QStringLiteral("FelhasznalokForm"), [](QWidget* parent) {
    TFelhasznalokForm f(parent);
    f.exec();
  });
  // The user's own account: the editor checks that he may change his password.
  AblakNyitoRegisztral(QStringLiteral("JelszoModositas"), [](QWidget* parent) {
    TFelhasznalokModForm f(parent);
    // The account must be set before exec, since the form runs entirely inside that call.
    f.FelhasznaloID = Munkamenet().FelhasznaloID;
    f.exec();
  });
}
