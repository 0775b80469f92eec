#include "masterdata/termekablakok.h"

#include "invoicing/szamlakiallittetel.h"
#include "masterdata/termekszerk.h"

void TermekAblakokRegisztralasa() {
  // The line editor's "new product" and "product data sheet" open the product editor.
  TermekSzerkesztoCsere([](QWidget* szulo, int termekId) {
    TTermekszerkForm f(szulo);
    f.HivoAblak = QStringLiteral("SzamlaKiallitTetelForm");
    f.TermekID = termekId;
    return f.exec() == QDialog::Accepted ? f.MentettID : 0;
  });
}
