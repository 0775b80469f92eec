// The envelope: the addressee from the partner's postal address, the sender choices and the
// addressee's place on the chosen size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

#include "core/registry.h"
#include "invoicing/boritek.h"
#include "invoicing/preview.h"
#include "tests/reports/szamla_fixture.h"

namespace {

// Checks how an envelope gets its addressee and its sender. One test passes stored partners and
// typed values to PartnerPostaiCim and compares the text left in a memo. The other stores the
// sender choice and the size before the form is built, confirms the form and reads the finished
// page out of the preview dialog. Expected messages and dialog handlers are queued on dialogs_
// before the call that raises them.
class Boritek : public SzamlaTest {
 protected:
  testsupport::DialogGuard dialogs_;
};

TEST_F(Boritek, AddresseeLinesFollowTheCountry) {
  const int de = beszur("UGYFEL", {{"SZLANEV", "Muster GmbH"},
                                   {"POSNEV", "Muster GmbH"},
                                   {"POSVAROS", QString::fromUtf8("München")},
                                   {"POSCIM", "Hauptstr. 1"},
                                   {"POSIRSZ", "80331"},
                                   {"POSORSZAG", "Németország"}});
  const int hu = beszur("UGYFEL", {{"SZLANEV", "Kis Bt."},
                                   {"POSNEV", "Kis Bt."},
                                   {"POSVAROS", QString::fromUtf8("Győr")},
                                   {"POSCIM", QString::fromUtf8("Fő tér 2.")},
                                   {"POSIRSZ", "9021"}});
  // With a stored partner's id the "x" arguments must not show up, so the row wins over them; id 0
  // takes the arguments instead. A domestic address goes town, street, postcode, while a foreign
  // one puts the street before "80331 MÜNCHEN" and ends with the country.
  struct Eset {
    int id;
    QString nev, varos, cim, irsz, orszag, vart;
  } esetek[] = {
      {hu, "x", "x", "x", "x", "x", QString::fromUtf8("KIS BT.\nGYŐR\nFŐ TÉR 2.\n9021")},
      {de, "", "", "", "", "", QString::fromUtf8("MUSTER GMBH\nHAUPTSTR. 1\n80331 MÜNCHEN\nNÉMETORSZÁG")},
      {0, QString::fromUtf8("Név"), "Pécs", QString::fromUtf8("Utca 1."), "7621", "",
       QString::fromUtf8("NÉV\nPÉCS\nUTCA 1.\n7621")},
  };
  // One memo serves the three cases, so each call has to replace the text of the one before.
  QPlainTextEdit memo;
  for (const Eset& e : esetek) {
    PartnerPostaiCim(&memo, e.nev, e.varos, e.cim, e.irsz, e.orszag, e.id);
    EXPECT_EQ(memo.toPlainText(), e.vart);
  }
}

TEST_F(Boritek, LogoWithoutAStoredLogoPrintsTextAndTheAddresseeSitsInTheLowerRight) {
  RegistryIr(1, QString::fromUtf8("Beállítások"), QString::fromUtf8("Boríték feladó címzés"), "logo");
  RegistryIr(1, QString::fromUtf8("Beállítások"), QString::fromUtf8("Boríték méret"), "LC6");
  BeallitasIr("CEG_POSNEV", QString::fromUtf8("Feladó Kft."));
  TBoritekForm f;
  PartnerPostaiCim(f.Memo1, QString::fromUtf8("Címzett"), "Pécs", "Utca 1.", "7621", "", 0);
  f.show();
  EXPECT_TRUE(f.RBFeladoLogo->isChecked());
  EXPECT_TRUE(f.RBLC6->isChecked());
  EXPECT_FALSE(f.CBFeladoOrszagKell->isEnabled());
  dialogs_->expectMessage(QString::fromUtf8("Figyelmeztetés"), QString::fromUtf8("csak szövegként"));
  report::Document doc;
  // Queued before the confirmation because the preview opens inside that call. The document is
  // copied out here, while the preview form still exists.
  dialogs_->window([&](QDialog& d) {
    auto* p = dynamic_cast<TPreviewForm*>(&d);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ElonezetTipus, 3);
    doc = p->Dokumentum();
    d.reject();
  });
  f.RendbenActExecute();
  EXPECT_TRUE(f.RBFeladoSzoveg->isChecked());
  EXPECT_EQ(RegistryOlvas(1, QString::fromUtf8("Beállítások"), QString::fromUtf8("Boríték feladó címzés"), ""),
            QString::fromUtf8("szöveg"));
  ASSERT_EQ(doc.pageCount(), 1);
  EXPECT_DOUBLE_EQ(doc.setup.paperWidth, 162);
  EXPECT_DOUBLE_EQ(doc.setup.paperHeight, 114);
  // The flags prove that both texts were found; without them a missing addressee would skip the
  // position checks unnoticed.
  bool cimzett = false, felado = false;
  for (const report::DrawItem& i : doc.pages[0].items) {
    if (i.lines.value(0) == QString::fromUtf8("CÍMZETT")) {
      cimzett = true;
      EXPECT_NEAR(i.rect.top(), 57, 0.01);   // from the sheet's top: 42 + 15
      EXPECT_NEAR(i.rect.left(), 76, 0.01);  // 66 + 10
    }
    if (i.lines.value(0) == QString::fromUtf8("Feladó Kft.")) felado = true;
  }
  EXPECT_TRUE(cimzett);
  EXPECT_TRUE(felado);
}

}  // namespace
