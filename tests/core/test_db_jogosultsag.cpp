// Rights checks and the rights editor on a system database of the test engine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "core/common.h"
#include "core/dmunit.h"
#include "core/jogosultsag.h"
#include "core/cegekmod.h"
#include "core/felhasznalok.h"
#include "core/jogosultsagok.h"
#include "core/mainform_state.h"
#include "tests/support/scripteddialogs.h"
#include "tests/core/rendszer_fixture.h"

namespace {

// Runs the rights functions and the rights editor against a real system database in which a right
// exists unless a row forbids it. deny() plants such rows by company, user and key, and denied()
// reads them back, so the tests compare what a call or a save did with what the table holds. The
// session user decides who acts, while the form's own FelhasznaloID decides whose rights are
// edited. Expected dialogs are scripted before the call that raises them, because they are
// answered inside that call.
class Rights : public RendszerTest {
 protected:
  // The administrator opens the rights editor on Kata (user 2).
  static void openForKata(TJogosultsagokForm& f) {
    Munkamenet().FelhasznaloID = 1;
    f.FelhasznaloID = 2;
    f.FelhasznaloNev = "Kiss Kata";
    f.show();
  }
};

TEST_F(Rights, ADenyRowDeniesExactlyItsFunction) {
  deny(1, 2, "PARTNER_TOROL");
  deny(1, 1, "PARTNER_TOROL");  // the administrator is never denied
  testsupport::DialogGuard dialogs;
  EXPECT_TRUE(Jogosultsag("PARTNER_UJ"));
  // Scripted only now, so the permitted PARTNER_UJ check above has to pass without a message.
  dialogs->expectMessage("Figyelmeztetés", "Nincs jogosultsága ehhez a funkcióhoz!");
  EXPECT_FALSE(Jogosultsag("PARTNER_TOROL"));
  EXPECT_TRUE(JogosultsagFelhasznalora("PARTNER_TOROL", 2, 2, true));  // another company
  EXPECT_TRUE(JogosultsagFelhasznalora("PARTNER_TOROL", 1, 3, true));  // another user
  EXPECT_TRUE(JogosultsagFelhasznalora("PARTNER_TOROL", 1, 1, false));
  // The key has to be compared as plain text. Spliced raw into a condition, its or '1'='1 part
  // would match the row of company 1 and user 2 and turn the answer into a denial.
  EXPECT_TRUE(JogosultsagFelhasznalora("x' or '1'='1", 1, 2, true));
}

TEST_F(Rights, OwnDocumentsAndNewInvoices) {
  deny(1, 2, "USER_OWNEDIT");
  testsupport::DialogGuard dialogs;
  // The right is denied, yet the document passes because the name is the user's own once spaces
  // and letter case are ignored.
  EXPECT_TRUE(SajatBizonylatJogosultsag("USER_OWNEDIT", "  KATA ", false));
  dialogs->expectMessage("Figyelmeztetés", "más felhasználó bizonylatának szerkesztéséhez!");
  EXPECT_FALSE(SajatBizonylatJogosultsag("USER_OWNEDIT", "bela", false));
  EXPECT_TRUE(SajatBizonylatJogosultsag("USER_OWNVIEW", "bela", false));

  deny(1, 2, "SZAMLA_UJ");
  // One of the two rights is enough: with SZAMLA_UJ denied the call still succeeds, and it fails
  // only after SZAMLA_FELRETESZ is denied too. The argument true gives the refusal without a
  // message, false with one.
  EXPECT_TRUE(SzamlaRogzitesJogosultsag(false));
  deny(1, 2, "SZAMLA_FELRETESZ");
  EXPECT_FALSE(SzamlaRogzitesJogosultsag(true));
  dialogs->expectMessage("Figyelmeztetés", "Nincs jogosultsága ehhez a funkcióhoz!");
  EXPECT_FALSE(SzamlaRogzitesJogosultsag(false));
}

TEST_F(Rights, EditorLoadsSavesAndCopies) {
  deny(1, 2, "TIG_UJ");
  deny(2, 3, "PARTNER_UJ");
  deny(2, 3, "CEG_BELEPES");
  TJogosultsagokForm f;
  openForKata(f);
  EXPECT_EQ(f.windowTitle(), "Jogosultságok (Kiss Kata)");
  EXPECT_EQ(TJogosultsagokForm::Kulcsok().size(), 72);
  EXPECT_EQ(f.CegCombo->currentText(), "Alfa Kft.");
  // Each check box has its right's key as object name, and checked means allowed, so the TIG_UJ
  // row shows as an unchecked box.
  auto* tig = f.findChild<QCheckBox*>("TIG_UJ");
  ASSERT_NE(tig, nullptr);
  EXPECT_FALSE(tig->isChecked());
  EXPECT_TRUE(f.findChild<QCheckBox*>("SZAMLA_UJ")->isChecked());
  EXPECT_EQ(f.PageControl1->tabText(0), "Főbb funkciók [ Alt+F ]");
  EXPECT_TRUE(f.AtvetelGroup->isVisibleTo(&f));

  // Copy from Béla in Béta, then save: Kata's rows in Alfa are replaced by those.
  f.ForrasFelhasznaloCombo->setCurrentIndex(f.ForrasFelhasznaloCombo->findText("Nagy Béla"));
  f.ForrasCegCombo->setCurrentIndex(f.ForrasCegCombo->findText("Béta Bt."));
  f.AtvetelBtn->click();
  // Béla has no TIG_UJ row in Béta, so the copy ticks the box again: it replaces Kata's settings
  // and does not merge the two sets.
  EXPECT_TRUE(tig->isChecked());
  EXPECT_TRUE(f.Valtozott);
  // Qt matches window shortcuts in the active window only, so the form is activated before F10 is
  // sent.
  QApplication::setActiveWindow(&f);
  QTest::keyClick(&f, Qt::Key_F10);
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(denied(1, 2), (QStringList{"CEG_BELEPES", "PARTNER_UJ"}));
  EXPECT_EQ(denied(2, 3), (QStringList{"CEG_BELEPES", "PARTNER_UJ"}));
}

TEST_F(Rights, EditorCompanySwitchAsksAndFullRightsClearsTheRows) {
  deny(1, 2, "TIG_UJ");
  testsupport::DialogGuard dialogs;
  TJogosultsagokForm f;
  openForKata(f);
  f.findChild<QCheckBox*>("PARTNER_UJ")->click();
  EXPECT_TRUE(f.Valtozott);
  dialogs->answer(platform::Answer::No, "Szeretné elmenteni");
  f.CegCombo->setCurrentIndex(1);
  // Setting the index from code does not emit the combo's activated() signal, so the handler is
  // called directly.
  f.CegComboChange();
  // The No answer drops the pending change: Béta shows its own state, without denials, and Alfa's
  // stored row is untouched.
  EXPECT_TRUE(f.findChild<QCheckBox*>("PARTNER_UJ")->isChecked());
  EXPECT_EQ(denied(1, 2), QStringList{"TIG_UJ"});
  f.CegCombo->setCurrentIndex(0);
  f.CegComboChange();
  f.TeljesJogBtn->click();
  EXPECT_TRUE(f.Valtozott);
  f.MentesBtn->click();
  EXPECT_TRUE(denied(1, 2).isEmpty());
}

TEST_F(Rights, FailedSaveKeepsTheOldRows) {
  deny(1, 2, "TIG_UJ");
  TJogosultsagokForm f;
  openForKata(f);
  f.findChild<QCheckBox*>("PARTNER_UJ")->click();
  // A key too long for its column on the server; on SQLite a trigger plays the failing insert.
  ASSERT_TRUE(rc().exec("CREATE TABLE NAPLO (X int NULL)"));
  ASSERT_TRUE(rc().exec("DROP TABLE JOGOSULTSAGOK"));
  ASSERT_TRUE(rc().exec("CREATE TABLE JOGOSULTSAGOK (ID int IDENTITY(1,1) PRIMARY KEY, CEGID int NOT NULL, "
                        "FELHASZNALOID int NOT NULL, LETILTOTTFUNKCIO varchar(50) NOT NULL CHECK (LETILTOTTFUNKCIO <> 'PARTNER_UJ'))"));
  // Dropping the table lost the first row, so it is planted again. The CHECK accepts TIG_UJ and
  // refuses PARTNER_UJ, which makes only the newly added denial fail.
  deny(1, 2, "TIG_UJ");
  testsupport::DialogGuard dialogs;
  dialogs->expectMessage("Figyelmeztetés", "Hiba történt a jogosultságok elmentése közben!");
  f.MentesBtn->click();
  EXPECT_NE(f.result(), QDialog::Accepted);
  // The old row must survive alone: whatever the save deleted or inserted before the failing
  // insert has to be undone with it.
  EXPECT_EQ(denied(1, 2), QStringList{"TIG_UJ"});
}

TEST_F(Rights, OnlyTheAdministratorSavesRightsUsersAndCompanies) {
  // Kata is logged in: the windows refuse the actions themselves, whoever opened them.
  testsupport::DialogGuard dialogs;
  // openForKata() is not used here, since it would make the administrator the session user.
  TJogosultsagokForm f;
  f.FelhasznaloID = 3;
  f.FelhasznaloNev = "Nagy Béla";
  f.show();
  f.findChild<QCheckBox*>("PARTNER_UJ")->click();
  dialogs->expectMessage("Figyelmeztetés", "Nincs jogosultsága ehhez a funkcióhoz!");
  f.MentesBtn->click();
  EXPECT_TRUE(denied(1, 3).isEmpty());
  TFelhasznalokModForm other;
  other.FelhasznaloID = 3;
  other.show();
  other.Jelszo1->setText("x");
  other.Jelszo2->setText("x");
  dialogs->expectMessage("Figyelmeztetés", "Nincs jogosultsága ehhez a funkcióhoz!");
  other.MentesActExecute();
  EXPECT_NE(other.result(), QDialog::Accepted);
  // His own password he may change, unless the password right is denied.
  TFelhasznalokModForm own;
  own.FelhasznaloID = 2;
  own.show();
  own.Jelszo1->setText("új");
  own.Jelszo2->setText("új");
  own.MentesActExecute();
  EXPECT_EQ(own.result(), QDialog::Accepted);
  // This row is stored under company 0, unlike the company-bound rows of the other tests.
  deny(0, 2, "JELSZO_MODOSITAS");
  TFelhasznalokModForm again;
  again.FelhasznaloID = 2;
  again.show();
  dialogs->expectMessage("Figyelmeztetés", "Nincs jogosultsága ehhez a funkcióhoz!");
  again.MentesActExecute();
  TFelhasznalokForm list;
  list.show();
  dialogs->expectMessage("Figyelmeztetés", "Nincs jogosultsága ehhez a funkcióhoz!");
  list.TorlesActExecute();
  TCegekModForm ceg;
  ceg.CegID = 1;
  ceg.show();
  ceg.DBCegekCegnev->setText("Más név");
  dialogs->expectMessage("Figyelmeztetés", "Nincs jogosultsága ehhez a funkcióhoz!");
  ceg.MentesActExecute();
  // The name is looked up again by ID, which shows that the edit did not get past the form.
  EXPECT_EQ(CegnevAzonositobol(1), "Alfa Kft.");
}

}  // namespace
