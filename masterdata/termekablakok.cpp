#include "masterdata/termekablakok.h"

#include "invoicing/szamlakiallittetel.h"
#include "core/mainform.h"
#include "core/ui/ablaknyitok.h"
#include "masterdata/partnerimport.h"
#include "masterdata/termekimport.h"
#include "masterdata/termeknyilv.h"
#include "masterdata/termekszerk.h"

void TermekAblakokRegisztralasa() {
  // The import wizards: one argument, "U" (new rows) or "M" (update); true when rows were imported.
  ParameteresAblakNyitoRegisztral(QStringLiteral("PartnerImportForm"), [](QWidget* szulo, const QVariantList& p) {
    return QVariant(PartnerImportMegnyitas(szulo, p.value(0).toString()));
  });
  ParameteresAblakNyitoRegisztral(QStringLiteral("TermekImportForm"), [](QWidget* szulo, const QVariantList& p) {
    return QVariant(TermekImportMegnyitas(szulo, p.value(0).toString()));
  });
  ParameteresAblakNyitoRegisztral(QString::fromLatin1(foablak::kTermeknyilv), [](QWidget* szulo, const QVariantList& p) {
    TermeknyilvantartasNyitas(szulo, p.value(0).toString(), p.value(1).toString());
    return QVariant(true);
  });
  // The line editor's product search opens the register as a picker with its kept filter.
  TermekValasztoCsere([](QWidget* szulo, const TermekValasztas& v) {
    TTermekSzuresForm szuro(szulo);
    szuro.SzuresTorlese();
    szuro.StatuszCombo->setCurrentIndex(0);
    if (v.Szuro && v.Csoportok && v.Afakulcsok) szuro.TermekSzuroAdatokBetoltese(*v.Szuro, *v.Csoportok, *v.Afakulcsok);
    TTermeknyilvForm f(&szuro, szulo);
    f.ValasztottID = v.ValasztottID;
    f.KezdoKeresoszoveg = v.KezdoKeresoszoveg;
    f.KeresettNev = v.ValasztottID == 0 ? v.KeresettNev : QString();
    f.KezdoOszlop = v.KezdoOszlop;
    const int id = f.exec() == QDialog::Accepted ? f.TermekQID : 0;
    if (v.Szuro && v.Csoportok && v.Afakulcsok) szuro.TermekSzuroAdatokElmentese(*v.Szuro, *v.Csoportok, *v.Afakulcsok);
    return id;
  });
  // The line editor's "new product" and "product data sheet" open the product editor.
  TermekSzerkesztoCsere([](QWidget* szulo, int termekId) {
    TTermekszerkForm f(szulo);
    f.HivoAblak = QStringLiteral("SzamlaKiallitTetelForm");
    f.TermekID = termekId;
    return f.exec() == QDialog::Accepted ? f.MentettID : 0;
  });
}
