// The login dialog in both modes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "core/bejelentkezes.h"
#include "core/common.h"
#include "core/jelszo.h"
#include "tests/core/rendszer_fixture.h"
#include "tests/support/scripteddialogs.h"

namespace {

using Login = RendszerTest;

// JelszoEgyezik takes the stored value first and the typed one second. A stored hash matches only
// the exact spelling, while a stored clear text matches whatever the case. Two hashes of the same
// password differ, so a login can't compare hashes for equality.
TEST_F(Login, PasswordForms) {
  const QString h = JelszoHash("titok & <más>");
  EXPECT_TRUE(JelszoHashForma(h));
  EXPECT_NE(h, JelszoHash("titok & <más>"));  // salted
  EXPECT_TRUE(JelszoEgyezik(h, "titok & <más>"));
  EXPECT_FALSE(JelszoEgyezik(h, "TITOK & <más>"));
  EXPECT_TRUE(JelszoEgyezik("", ""));
  EXPECT_FALSE(JelszoEgyezik("", "x"));
  // Starts false, so the true seen below can only come from the call, which reports here that the
  // stored value was clear text.
  bool regi = false;
  EXPECT_TRUE(JelszoEgyezik("Alma", "alma", &regi));
  EXPECT_TRUE(regi);
  EXPECT_FALSE(JelszoEgyezik("Alma", "", &regi));
  EXPECT_FALSE(JelszoEgyezik("pbkdf2-sha256$x$y", "x"));
}

TEST_F(Login, LogsInCaseInsensitivelyAndUpgradesAClearTextPassword) {
  setPassword(2, "Régi'jelszó");
  // Cleared so that the 2 expected at the end must have been set by this login.
  Munkamenet().FelhasznaloID = 0;
  testsupport::DialogGuard dialogs;
  TBejelentkezesForm f;
  f.Mod = "FELHASZNALOK";
  f.show();
  EXPECT_EQ(f.windowTitle(), "Bejelentkezés");
  EXPECT_EQ(f.EditLogin->text(), "Rendszergazda");
  EXPECT_TRUE(f.JelszoPanel->isVisibleTo(&f));
  EXPECT_FALSE(f.CegvalPanel->isVisibleTo(&f));
  f.EditLogin->setText("KATA");
  f.EditPassword->setText("rossz");
  // The message is scripted before the call because the dialog comes up inside
  // RendbenActExecute().
  dialogs->expectMessage("Figyelmeztetés", "A felhasználónév és jelszó páros nem megfelelő!");
  f.RendbenActExecute();
  EXPECT_TRUE(f.isVisible());
  f.EditPassword->setText("régi'JELSZÓ");
  // Qt fires shortcuts only in the active window, so the form is activated before F10 is sent to
  // it.
  QApplication::setActiveWindow(&f);
  QTest::keyClick(&f, Qt::Key_F10);
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(Munkamenet().FelhasznaloID, 2);
  EXPECT_EQ(Munkamenet().FelhasznaloLoginNev, "kata");
  EXPECT_EQ(Munkamenet().FelhasznaloTeljesNev, "Kiss Kata");
  // The registry keeps the name as typed, "KATA", while the session takes "kata" from the row.
  EXPECT_EQ(RegistryOlvas(1, "Beállítások", "Legutolsó felhasználó", ""), "KATA");
  const QString stored = rc().scalar("select PASSWORD from FELHASZNALOK where ID=2").toString();
  EXPECT_TRUE(JelszoHashForma(stored));
  // Hashes compare case-sensitively, so this match shows that the typed spelling was hashed, not
  // the old "Régi'jelszó".
  EXPECT_TRUE(JelszoEgyezik(stored, "régi'JELSZÓ"));
}

TEST_F(Login, DeletedAndQuotedNamesNeverLogIn) {
  ASSERT_TRUE(rc().exec("update FELHASZNALOK set LOGINNAME='bela-DELETED-1' where ID=3"));
  ASSERT_TRUE(rc().exec("INSERT INTO FELHASZNALOK (LOGINNAME, PASSWORD, FULLNAME) VALUES ('o''neil', '', 'O''Neil')"));
  testsupport::DialogGuard dialogs;
  TBejelentkezesForm f;
  f.Mod = "FELHASZNALOK";
  f.show();
  // Exactly the stored name, so the refusal isn't caused by a mistyped one.
  f.EditLogin->setText("bela-DELETED-1");
  dialogs->expectMessage("Figyelmeztetés", "nem megfelelő");
  f.RendbenActExecute();
  // Pasted into the SQL text, this quote would end the literal and the condition would hold for
  // every row.
  f.EditLogin->setText("x' or '1'='1");
  dialogs->expectMessage("Figyelmeztetés", "nem megfelelő");
  f.RendbenActExecute();
  f.EditLogin->setText("O'Neil");
  f.RendbenActExecute();
  // No password was typed: the empty stored one matches the empty field, and "O'Neil" finds
  // "o'neil".
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(Munkamenet().FelhasznaloTeljesNev, "O'Neil");
}

TEST_F(Login, CompanyModeListsOnlyEnterableCompanies) {
  deny(1, 2, "CEG_BELEPES");
  ASSERT_TRUE(rc().exec("INSERT INTO CEGEK (CEGNEV, ADATBAZIS) VALUES ('Aranyhal Zrt.', 'ok_brenvik_aranyhal')"));
  RegistryIr(1, "Beállítások", "Legutolsó cég", "1");  // now denied: no selection
  testsupport::DialogGuard dialogs;
  TBejelentkezesForm f;
  f.Mod = "CEGEK";
  f.show();
  EXPECT_EQ(f.windowTitle(), "Cég kiválasztása");
  ASSERT_EQ(f.CegekLista->count(), 2);
  // Inserted last but listed first: the list goes by name, not by ID.
  EXPECT_EQ(f.CegekLista->item(0)->text(), "Aranyhal Zrt.");
  EXPECT_EQ(f.CegekLista->item(1)->text(), "Béta Bt.");
  EXPECT_EQ(f.CegekLista->currentItem(), nullptr);
  dialogs->expectMessage("Figyelmeztetés", "Kérem, válasszon ki egy céget!");
  f.RendbenActExecute();
  f.CegekLista->setCurrentRow(1);
  f.CegekListaDblClick();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(Munkamenet().AktualisCegID, 2);
  EXPECT_EQ(RegistryOlvas(1, "Beállítások", "Legutolsó cég", ""), "2");
  TBejelentkezesForm g;
  g.Mod = "CEGEK";
  // The second form reads the "2" that the first one stored, so Béta Bt. is selected without a
  // click.
  g.show();
  ASSERT_NE(g.CegekLista->currentItem(), nullptr);
  EXPECT_EQ(g.CegekLista->currentItem()->text(), "Béta Bt.");
}

TEST_F(Login, EnterMovesOnWhenEnterNavigationIsOn) {
  Munkamenet().EnterNavigacio = true;
  TBejelentkezesForm f;
  f.Mod = "FELHASZNALOK";
  f.show();
  QApplication::setActiveWindow(&f);
  f.EditLogin->setFocus();
  QTest::keyClick(f.EditLogin, Qt::Key_Return);
  EXPECT_TRUE(f.isVisible());
  // Return presses a dialog's default button, so OKBtn must not be one while Enter is meant to
  // move on.
  EXPECT_FALSE(f.OKBtn->isDefault());
  // The session object outlives the test, so the setting is put back for those that follow.
  Munkamenet().EnterNavigacio = false;
}

}  // namespace
