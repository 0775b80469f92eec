// The user list and the account editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "core/felhasznalok.h"
#include "core/jelszo.h"
#include "platform/widgets/registergrid.h"
#include "tests/core/rendszer_fixture.h"
#include "tests/support/scripteddialogs.h"

namespace {

// Drives the account editor and the account list as an administrator would, then checks the
// outcome in the system database. The edit() helper opens a fresh editor for each save, so a
// second edit of the same account has to load what the first one stored. Id 0 means a new account.
// Rights are kept as denials: an unticked box becomes a row in JOGOSULTSAGOK, which deny() writes
// and denied() reads back. The list tests call the action handlers directly and queue the expected
// dialogs beforehand.
class Users : public RendszerTest {
 protected:
  void SetUp() override {
    RendszerTest::SetUp();
    Munkamenet().FelhasznaloID = 1;  // the administrator keeps the accounts
  }
  // Opens the editor on an account, fills it and saves; returns the saved id (-1 when refused).
  int edit(int id, const std::function<void(TFelhasznalokModForm&)>& fill) {
    TFelhasznalokModForm f;
    f.FelhasznaloID = id;
    f.show();
    fill(f);
    // The handler runs synchronously, so the result can be read straight after it. A refused save
    // leaves the form without Accepted, which becomes -1.
    f.MentesActExecute();
    return f.result() == QDialog::Accepted ? f.FelhasznaloID : -1;
  }
  // Returns the PASSWORD column as stored. Pass it to JelszoEgyezik together with the plain text;
  // do not compare the two as strings.
  QString stored(int id) { return rc().scalar(QString("select PASSWORD from felhasznalok where id=%1").arg(id)).toString(); }
};

TEST_F(Users, NewAccountWithPasswordAndPasswordRight) {
  const int id = edit(0, [](TFelhasznalokModForm& f) {
    EXPECT_EQ(f.windowTitle(), "Új felhasználói fiók rögzítése");
    EXPECT_TRUE(f.JelszoModositasCheck->isChecked());
    f.DBLoginname->setText("zoli");
    f.DBFullname->setText("Tóth Zoltán");
    f.Jelszo1->setText("a&b'c");
    f.Jelszo2->setText("a&b'c");
    f.JelszoModositasCheck->setChecked(false);
  });
  // The fixture starts with three accounts, so the first new one gets id 4.
  ASSERT_EQ(id, 4);
  EXPECT_TRUE(JelszoEgyezik(stored(4), "a&b'c"));
  // The box unticked above is stored as a denial under company 0, not under a particular company.
  EXPECT_EQ(denied(0, 4), QStringList{"JELSZO_MODOSITAS"});
  // Saving again with empty password fields keeps the password.
  EXPECT_EQ(edit(4, [](TFelhasznalokModForm& f) { f.DBFullname->setText("Tóth Zoltán Péter"); }), 4);
  EXPECT_TRUE(JelszoEgyezik(stored(4), "a&b'c"));
  EXPECT_EQ(rc().scalar("select BUILDNO from felhasznalok where id=4").toInt(), 1);
  // The second edit never touched the check box, so the form must have loaded the denial;
  // otherwise saving would have lifted it.
  EXPECT_EQ(denied(0, 4), QStringList{"JELSZO_MODOSITAS"});
}

TEST_F(Users, ChecksRefuseWithTheirMessages) {
  struct Case {
    const char* login;
    const char* full;
    const char* p1;
    const char* p2;
    const char* message;
  };
  // Each row breaks one rule. A single blank counts as an empty full name, "rendszergazda " is
  // caught despite its case and trailing blank, and KATA clashes with the existing kata.
  const Case cases[] = {
      {"", "X", "", "", "Kérem, adja meg a felhasználó bejelentkezési nevét!"},
      {"a-DELETED-b", "X", "", "", "A megadott felhasználónév nem megengedett!"},
      {"uj", " ", "", "", "Kérem, adja meg a felhasználó teljes nevét"},
      {"uj", "rendszergazda ", "", "", "A teljes névhez nem adhatja meg a Rendszergazda szót!"},
      {"uj", "Új Ember", "a", "b", "A két jelszó mező tartalma nem egyezik!"},
      {"KATA", "Más Kata", "", "", "Ilyen felhasználónév már szerepel a nyilvántartásban!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    testsupport::DialogGuard dialogs;
    dialogs->expectMessage("Figyelmeztetés", QString::fromUtf8(c.message));
    EXPECT_EQ(edit(0,
                   [&](TFelhasznalokModForm& f) {
                     f.DBLoginname->setText(QString::fromUtf8(c.login));
                     f.DBFullname->setText(QString::fromUtf8(c.full));
                     f.Jelszo1->setText(c.p1);
                     f.Jelszo2->setText(c.p2);
                   }),
              -1);
  }
  // Still the three accounts of the fixture: none of the refused saves left a row behind.
  EXPECT_EQ(rc().scalar("select count(*) from felhasznalok").toInt(), 3);
}

TEST_F(Users, AdministratorChangesOnlyHisPassword) {
  TFelhasznalokModForm f;
  f.FelhasznaloID = 1;
  f.show();
  EXPECT_TRUE(f.DBLoginname->isReadOnly());
  // isVisibleTo asks whether the box would show together with its form, so the answer does not
  // depend on the form being on screen.
  EXPECT_FALSE(f.JelszoModositasCheck->isVisibleTo(&f));
  f.Jelszo1->setText("uj");
  f.Jelszo2->setText("uj");
  f.MentesActExecute();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_TRUE(JelszoEgyezik(stored(1), "uj"));
  EXPECT_EQ(rc().scalar("select LOGINNAME from felhasznalok where id=1").toString(), "Rendszergazda");
}

TEST_F(Users, ConcurrentChangeAndDeletedAccount) {
  testsupport::DialogGuard dialogs;
  {
    TFelhasznalokModForm f;
    f.FelhasznaloID = 2;
    f.show();
    // The form has already loaded the account. Raising BUILDNO behind its back makes the number it
    // holds out of date, which is how the save notices the other user's change.
    ASSERT_TRUE(rc().exec("update felhasznalok set BUILDNO=BUILDNO+1 where id=2"));
    f.DBFullname->setText("Kiss Katalin");
    dialogs->expectMessage("Figyelmeztetés", "egy másik felhasználó módosította");
    f.MentesActExecute();
    EXPECT_NE(f.result(), QDialog::Accepted);
  }
  // Queued before show(), because the missing account is reported while the form is opening and
  // not on saving.
  dialogs->expectMessage("Figyelmeztetés", "Ezt a felhasználói fiókot egy másik felhasználó törölte a rendszerből!");
  TFelhasznalokModForm g;
  g.FelhasznaloID = 99;
  g.show();
  // The form closes itself once events are processed, so the test keeps the event loop running for
  // up to 5 seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !g.isVisible(); }, 5000));
  EXPECT_EQ(g.result(), QDialog::Rejected);
}

TEST_F(Users, ListDeletesWithRightsAndProtectsTheAdministrator) {
  // One denial under company 1 and one under company 0: deleting the account has to remove both,
  // which the count of 0 further down confirms.
  deny(1, 3, "PARTNER_UJ");
  deny(0, 3, "JELSZO_MODOSITAS");
  ASSERT_TRUE(rc().exec("INSERT INTO FELHASZNALOK (LOGINNAME, PASSWORD, FULLNAME) VALUES ('x-DELETED-', '', 'Régi')"));
  testsupport::DialogGuard dialogs;
  TFelhasznalokForm f;
  f.show();
  RegisterGrid* g = f.wwDBGrid1;
  // Four rows are in the table, but the login containing -DELETED- is left out of the list.
  ASSERT_EQ(g->SorokSzama(), 3);
  EXPECT_EQ(g->Ertek(0, "FULLNAME").toString(), "Kiss Kata");  // sorted by full name
  EXPECT_EQ(g->Ertek(2, "FULLNAME").toString(), "Rendszergazda");
  g->Pozicional("ID", 1);
  dialogs->expectMessage("Figyelmeztetés", "A Rendszergazda felhasználói fiók nem törölhető!");
  f.TorlesActExecute();
  dialogs->expectMessage("Figyelmeztetés", "A Rendszergazda jogosultságai nem korlátozhatóak!");
  f.JogokActExecute();
  g->Pozicional("ID", 3);
  dialogs->answer(platform::Answer::Yes, "Biztos benne");
  f.TorlesActExecute();
  EXPECT_EQ(g->SorokSzama(), 2);
  EXPECT_EQ(rc().scalar("select count(*) from jogosultsagok where felhasznaloid=3").toInt(), 0);
  // A title click sorts, a second click on the same title turns the order round.
  f.wwDBGrid1TitleButtonClick("LOGINNAME");
  // Only kata and Rendszergazda are left. Sorting by character code would put the capital R first,
  // so this order shows that case is ignored.
  EXPECT_EQ(g->Ertek(0, "LOGINNAME").toString(), "kata");
  f.wwDBGrid1TitleButtonClick("LOGINNAME");
  EXPECT_EQ(g->Ertek(0, "LOGINNAME").toString(), "Rendszergazda");
  // New account through the list: it is refreshed onto the saved one.
  f.SzerkesztoMegnyitas = [this](int) {
    // Stands in for the editor window: it inserts a row and returns its id, which the list uses to
    // find the row again.
    rc().exec("INSERT INTO FELHASZNALOK (LOGINNAME, PASSWORD, FULLNAME) VALUES ('aba', '', 'Aba Anna')");
    return int(rc().lastInsertId("FELHASZNALOK"));
  };
  f.UjActExecute();
  EXPECT_EQ(g->AktualisErtek("LOGINNAME").toString(), "aba");
}

TEST_F(Users, TypingInTheGridSearches) {
  TFelhasznalokForm f;
  f.show();
  QApplication::setActiveWindow(&f);
  f.wwDBGrid1->setFocus();
  // The column of the current cell decides what is searched, so it is set to FULLNAME before
  // typing.
  f.wwDBGrid1->setCurrentIndex(f.wwDBGrid1->Modell()->index(0, f.wwDBGrid1->MezoOszlop("FULLNAME")));
  // The key is sent to the grid, yet the letter must arrive in the search field and move the grid
  // to the first match.
  QTest::keyClicks(f.wwDBGrid1, "N");
  EXPECT_EQ(f.KeresoMezo->text(), "N");
  EXPECT_EQ(f.KeresesLabel->text(), "(Keresés Teljes név szerint.)");
  EXPECT_EQ(f.wwDBGrid1->AktualisErtek("FULLNAME").toString(), "Nagy Béla");
  // The first Escape only ends the search; the window has to stay open.
  QTest::keyClick(f.KeresoMezo, Qt::Key_Escape);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.KeresesLabel->text(), "(A kereséshez kezdjen el gépelni a táblázat kívánt oszlopában!)");
  // Tab leaves the grid and keeps its row (the next Enter or Ctrl+Del acts on it); the arrows move in it.
  f.wwDBGrid1->setFocus();
  QTest::keyClick(f.wwDBGrid1, Qt::Key_Down);
  const QString sor = f.wwDBGrid1->AktualisErtek("FULLNAME").toString();
  // Makes sure that Down really moved the row, since otherwise the check after Tab would prove
  // little.
  EXPECT_NE(sor, "Nagy Béla");
  QTest::keyClick(f.wwDBGrid1, Qt::Key_Tab);
  EXPECT_FALSE(f.wwDBGrid1->hasFocus());
  EXPECT_EQ(f.wwDBGrid1->AktualisErtek("FULLNAME").toString(), sor);
}

}  // namespace
