// The customer's split address of a working document: checks, completions and write-back.
#include <optional>

#include "invoicing/cimmodositascommon.h"
#include "tests/invoicing/szamla_fixture.h"
#include "tests/support/scripteddialogs.h"

namespace {

// Drives the dialog that edits the customer's address of a working document, and compares the row
// before and after. SetUp fills a temporary copy of CIMBONTAS with one row; Futtat queues the
// steps to do on the dialog, then calls BizonylatCimModositas, which shows it and reports whether
// the address was accepted. Mezo reads single columns back afterwards. A test that expects a
// message creates its own guard first, and Futtat then works on that same script.
class CimModositas : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    // The condition "1=0" matches no row, so the copy has the columns of CIMBONTAS but no data.
    // The row inserted next is therefore the single one, and Mezo needs no where clause.
    ASSERT_TRUE(mc().createWorkingCopy("tempszamlacimbontas", "CIMBONTAS", "1=0"));
    ASSERT_TRUE(mc().exec("insert into tempszamlacimbontas (FEJID,FEJTIPUS,VEVOADATOK,VEVO_ORSZAG,VEVO_IRSZ,VEVO_VAROS,"
                          "VEVO_UTCA,VEVO_ADOSZAM,VEVO_EUADOSZAM,VEVO_EGYEBLENT) values (0,'S','T','','4024','Debrecen',"
                          "'Piac u. 1.','12345676-2-09','HU12345676','')"));
  }
  // Runs the routine with `lepesek` done on the dialog once it is shown.
  bool Futtat(int partner, const std::function<void(TCimModositasCommonForm&)>& lepesek, const QString& szoveg = "x") {
    // The dialog is driven through the test's dialog service (one of its own when none is set).
    auto* s = dynamic_cast<testsupport::ScriptedDialogs*>(&platform::DialogService::instance());
    // Declared outside the if so that the guard lives until the routine has returned; in a
    // narrower scope the dialog would open after its script was gone.
    std::optional<testsupport::DialogGuard> sajat;
    if (!s) s = &*sajat.emplace();
    s->window([&](QDialog& d) {
      auto* f = dynamic_cast<TCimModositasCommonForm*>(&d);
      ASSERT_NE(f, nullptr);
      lepesek(*f);
      // Steps that leave the dialog open would otherwise keep the modal call from returning. The
      // rejection also makes the routine return false, which the refusal tests rely on.
      if (f->isVisible()) f->reject();
    });
    return BizonylatCimModositas("#tempszamlacimbontas", partner, szoveg);
  }
  QString Mezo(const char* nev) { return Szoveg(mc(), QString("select %1 from tempszamlacimbontas").arg(nev)); }
};

TEST_F(CimModositas, OlderDocumentsWithoutSplitDataAreRefused) {
  // SetUp stores 'T' in VEVOADATOK; NULL stands for a document without split address data, which
  // is refused before the dialog opens.
  ASSERT_TRUE(mc().exec("update tempszamlacimbontas set VEVOADATOK=NULL"));
  testsupport::DialogGuard d;
  d->expectMessage("Figyelmeztetés", "A címszerkesztés nem elérhető, mert ezt a címzést a program egy olyan korábbi");
  EXPECT_FALSE(BizonylatCimModositas("#tempszamlacimbontas", 0, "Régi Vevő\r\nCím"));
}

TEST_F(CimModositas, EditedAddressIsWrittenBackAndCancelChangesNothing) {
  // The steps change the street but do not confirm, so Futtat cancels the dialog and the row must
  // keep "Piac u. 1.".
  EXPECT_FALSE(Futtat(0, [](TCimModositasCommonForm& f) { f.EditSZLACIM->setText("Más u. 2."); }));
  EXPECT_EQ(Mezo("VEVO_UTCA"), "Piac u. 1.");
  EXPECT_TRUE(Futtat(0, [](TCimModositasCommonForm& f) {
    EXPECT_EQ(f.EditSZLAORSZAG->text(), "Magyarország");  // an empty country takes the company's default
    EXPECT_FALSE(f.CBPartnerupdate->isVisible());         // no partner record
    EXPECT_EQ(f.focusWidget(), f.MemoLent);
    // Outer blanks are cut and the line break inside becomes one space, so "Fő tér 3." is stored.
    f.EditSZLACIM->setText("  Fő\r\ntér 3.  ");
    f.MemoLent->setPlainText("Osztály: beszerzés\nMásodik sor");
    // Ticking the private person box replaces the tax number with "-", empties the EU number and
    // locks the tax number field.
    f.CBMaganszemely->click();
    EXPECT_EQ(f.EditADOSZAM->text(), "-");
    EXPECT_TRUE(f.EditEUAdoszam->text().isEmpty());
    EXPECT_FALSE(f.EditADOSZAM->isEnabled());
    f.RendbenActExecute();
  }));
  EXPECT_EQ(Mezo("VEVO_UTCA"), "Fő tér 3.");
  EXPECT_EQ(Mezo("VEVO_ADOSZAM"), "-");
  EXPECT_EQ(Mezo("VEVO_EUADOSZAM"), "");
  EXPECT_EQ(Mezo("VEVO_ORSZAG"), "Magyarország");
  EXPECT_EQ(Mezo("VEVO_EGYEBLENT"), "Osztály: beszerzés\nMásodik sor");
}

TEST_F(CimModositas, ChecksKeepTheDialogOpen) {
  struct Eset {
    std::function<void(TCimModositasCommonForm&)> beallit;
    const char* uzenet;
  };
  // Nine lines are one more than the 8 allowed while the row from SetUp supplies both tax numbers.
  // With those cleared the limit is 10, so two further lines, 11 in total, are needed to break it.
  const QString kilenc = "1\n2\n3\n4\n5\n6\n7\n8\n9";
  for (const Eset& e : {
           // A postcode of blanks and line breaks counts as empty.
           Eset{[](TCimModositasCommonForm& f) { f.EditSZLAIRSZ->setText(" \r\n"); }, "Kérem, adja meg az irányítószámot!"},
           Eset{[](TCimModositasCommonForm& f) { f.EditSZLAVAROS->clear(); }, "Kérem, adja meg a várost!"},
           Eset{[](TCimModositasCommonForm& f) { f.EditSZLACIM->clear(); }, "Kérem, adja meg a címet!"},
           // Both tax numbers given: 8 lines at most.
           Eset{[kilenc](TCimModositasCommonForm& f) { f.MemoLent->setPlainText(kilenc); }, "maximum 8 sorból állhatnak!"},
           Eset{[kilenc](TCimModositasCommonForm& f) {
                  f.EditADOSZAM->clear();
                  f.EditEUAdoszam->clear();
                  f.MemoLent->setPlainText(kilenc + "\n10\n11");
                },
                "maximum 10 sorból állhatnak!"},
           Eset{[](TCimModositasCommonForm& f) { f.EditADOSZAM->setText("-"); }, "Cég esetén adja meg az adószámot"},
       }) {
    testsupport::DialogGuard d;
    d->expectMessage("Figyelmeztetés", QString::fromUtf8(e.uzenet));
    EXPECT_FALSE(Futtat(0, [&](TCimModositasCommonForm& f) {
      e.beallit(f);
      f.RendbenActExecute();
      EXPECT_TRUE(f.isVisible());
    }));
  }
  // Ten lines pass when both tax numbers are empty.
  EXPECT_TRUE(Futtat(0, [kilenc](TCimModositasCommonForm& f) {
    f.EditADOSZAM->clear();
    f.EditEUAdoszam->clear();
    // The closing line break does not count as an eleventh line.
    f.MemoLent->setPlainText(kilenc + "\n10\n");
    f.RendbenActExecute();
  }));
}

TEST_F(CimModositas, PostcodeTownAndTaxNumberCompletions) {
  // The call hands back the lookup that was set before, and the end of the test puts it back. The
  // replacement fills the address and returns "1" if street, town and postcode are all empty, and
  // otherwise returns "0" and changes nothing.
  const auto regi = AdoszambolCimkitoltesCsere([](QString& adoszam, QString& utca, QString& varos, QString& irsz,
                                                  QString& orszag, const QString& nev) {
    EXPECT_EQ(nev, "-");
    if (!utca.isEmpty() || !varos.isEmpty() || !irsz.isEmpty()) return QString("0");
    adoszam = adoszam + "-2-41";
    utca = "Adózó u. 5.";
    varos = "Budapest";
    irsz = "1011";
    orszag = "Magyarország";
    return QString("1");
  });
  EXPECT_TRUE(Futtat(0, [](TCimModositasCommonForm& f) {
    f.EditSZLAIRSZ->setText("6720");
    // The exit handler is called directly because the focus does not move in this test. The
    // postcode is cleared before the opposite direction is tried, so that the town has an empty
    // field to complete.
    f.EditSZLAIRSZExit();
    EXPECT_EQ(f.EditSZLAVAROS->text(), "Szeged");
    f.EditSZLAIRSZ->clear();
    f.EditSZLAVAROS->setText("Debrecen");
    f.EditSZLAVAROSExit();
    EXPECT_EQ(f.EditSZLAIRSZ->text(), "4024");
    // With the address empty, an 8-digit tax number fills it from the taxpayer data.
    f.EditSZLAIRSZ->clear();
    f.EditSZLAVAROS->clear();
    f.EditSZLACIM->clear();
    f.EditADOSZAM->setText("12345676");
    f.EditADOSZAMExit();
    EXPECT_EQ(f.EditADOSZAM->text(), "12345676-2-41");
    EXPECT_EQ(f.EditSZLACIM->text(), "Adózó u. 5.");
    EXPECT_EQ(f.EditSZLAIRSZ->text(), "1011");
    // Typing "-" has the same effect as the box: leaving the field ticks the private person.
    f.EditADOSZAM->setText("-");
    f.EditADOSZAMExit();
    EXPECT_TRUE(f.CBMaganszemely->isChecked());
    f.RendbenActExecute();
  }));
  EXPECT_EQ(Mezo("VEVO_VAROS"), "Budapest");
  AdoszambolCimkitoltesCsere(regi);
}

TEST_F(CimModositas, PartnerRecordUpdatedWithItsRowVersion) {
  const int u = Ugyfel("Vevő", "11111111-1-11", "");
  EXPECT_TRUE(Futtat(u, [](TCimModositasCommonForm& f) {
    EXPECT_TRUE(f.CBPartnerupdate->isVisible());
    EXPECT_FALSE(f.CBPartnerupdate->isChecked());
    f.CBPartnerupdate->setChecked(true);
    f.EditSZLACIM->setText("Új u. 9.");
    f.RendbenActExecute();
  }));
  EXPECT_EQ(Szoveg(mc(), "select SZLACIM from UGYFEL where ID=" + QString::number(u)), "Új u. 9.");
  // The partner was created with 11111111-1-11, so this shows that the update carries the
  // document's tax number over too, not just the edited street.
  EXPECT_EQ(Szoveg(mc(), "select ADOSZAM from UGYFEL where ID=" + QString::number(u)), "12345676-2-09");
  EXPECT_EQ(Szam(mc(), "select BUILDNO from UGYFEL where ID=" + QString::number(u)), 1);
  // Deleted meanwhile: the dialog stays open and the document row keeps its values.
  ASSERT_TRUE(mc().exec("delete from UGYFEL where ID=" + QString::number(u)));
  testsupport::DialogGuard d;
  d->expectMessage("Figyelmeztetés", "mert az ügyfelet egy másik felhasználó törölte a rendszerből!");
  EXPECT_FALSE(Futtat(u, [](TCimModositasCommonForm& f) {
    f.CBPartnerupdate->setChecked(true);
    f.EditSZLACIM->setText("Harmadik u. 1.");
    f.RendbenActExecute();
    EXPECT_TRUE(f.isVisible());
  }));
  // The street is still the one from the first run: a refused partner update must not leave the
  // document changed on its own.
  EXPECT_EQ(Mezo("VEVO_UTCA"), "Új u. 9.");
}

}  // namespace
