// The technical-user settings window: field checks, the connection test against the fake
// authority, and what is stored.
#include <QApplication>
#include <QTest>

#include "core/common.h"
#include "core/dmunit.h"
#include "taxreport/ui/navonlineszamlabeall.h"
#include "tests/taxreport/navfake.h"
#include "core/dmunit.h"

namespace navteszt {
namespace {

// The window is opened on empty settings and driven as a user would: fields filled through Kitolt,
// then the OK action or a key. The outcome is read from the expected messages, the focus, the
// requests at the fake and the stored settings.
class NavBeallAblak : public NavFakeTest {
 protected:
  void SetUp() override {
    NavFakeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Nothing stored yet: reporting is switched on by this window.
    for (const char* k : {"NAVONLINE-USER", "NAVONLINE-PASSWORD", "NAVONLINE-XMLALAIRO", "NAVONLINE-XMLCSERE"})
      ASSERT_TRUE(BeallitasIr(k, ""));
    ASSERT_TRUE(BeallitasIr("CEG_ADOSZAM", ""));
    // The blanks around the tax number are deliberate: the window has to trim them, as the storing
    // test checks through TaroltAdoszam.
    ablak_ = std::make_unique<TNAVOnlineszamlaBeallForm>(*nav_, " " + kAdoszam + "-2-41 ");
    ablak_->show();
    // Lets the show events run, so that the window is up and focus can be checked.
    QApplication::processEvents();
  }
  void TearDown() override {
    // The window was built on *nav_, so it goes before the base teardown.
    ablak_.reset();
    NavFakeTest::TearDown();
  }
  void Kitolt(const QString& login, const QString& jelszo, const QString& alairo, const QString& csere) {
    ablak_->EditTechUser->setText(login);
    ablak_->EditTechPass->setText(jelszo);
    ablak_->EditXMLAlairokulcs->setText(alairo);
    ablak_->EditXMLCserekulcs->setText(csere);
  }
  // Counts every request the fake recorded, whatever its operation, so zero means that no
  // connection was made at all.
  int Tokenkeresek() { return int(Keresek().size()); }
  std::unique_ptr<TNAVOnlineszamlaBeallForm> ablak_;
};

TEST_F(NavBeallAblak, FieldsAreCheckedBeforeAnyConnection) {
  // Each row spoils one field and keeps the others good. "rovid" has 5 characters against the
  // minimum of 6, a password of blanks counts as empty, and the keys are one short of 32 and 16.
  struct Eset {
    QString login, jelszo, alairo, csere;
    const char* uzenet;
    const char* fokusz;
  } esetek[] = {
      {"", kJelszo, kAlairoKulcs, kCsereKulcs, "A technikai felhasználó neve nem lehet üres!", "EditTechUser"},
      {"rovid", kJelszo, kAlairoKulcs, kCsereKulcs,
       "A technikai felhasználó neve hossza nem megfelelő (min. 6, max. 15 karakter hosszú lehet)!", "EditTechUser"},
      {kLogin, "  ", kAlairoKulcs, kCsereKulcs, "A technikai felhasználó jelszava nem lehet üres!", "EditTechPass"},
      {kLogin, kJelszo, kAlairoKulcs.left(31), kCsereKulcs,
       "Az XML aláírókulcs hossza nem megfelelő, pontosan 32 karaktert adjon meg!", "EditXMLAlairokulcs"},
      {kLogin, kJelszo, kAlairoKulcs, kCsereKulcs.left(15),
       "Az XML cserekulcs hossza nem megfelelő, pontosan 16 karaktert adjon meg!", "EditXMLCserekulcs"},
  };
  for (const Eset& e : esetek) {
    SCOPED_TRACE(e.uzenet);
    Kitolt(e.login, e.jelszo, e.alairo, e.csere);
    d().expectMessage("Figyelmeztetés", e.uzenet);
    ablak_->RendbenActExecute();
    // The focus must land on the field at fault. With no focused widget the name is empty, which
    // matches no row and fails plainly instead of crashing.
    EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), e.fokusz);
    EXPECT_TRUE(ablak_->isVisible());
  }
  // The edits take no more than the limits; 16 characters of a login are cut to 15.
  ablak_->EditTechUser->clear();
  QTest::keyClicks(ablak_->EditTechUser, "abcdefghijklmnop");
  EXPECT_EQ(ablak_->EditTechUser->text().size(), 15);
  EXPECT_EQ(Tokenkeresek(), 0);
  EXPECT_EQ(BeallitasOlvas("NAVONLINE-USER", ""), "");
}

TEST_F(NavBeallAblak, WrongValuesAreToldApartAndNothingIsStored) {
  struct Eset {
    const char* nev;
    QString jelszo, alairo, csere;
    // A wrong password or signing key gives two messages, the authority's refusal and then the
    // window's own. A wrong exchange key gives only one, because the authority accepts the request
    // and just the decoded token is bad; for the same reason it leaves no log row, hence the two
    // rows counted below for three failures.
    QStringList uzenetek;
  } esetek[] = {
      {"password", "rossz", kAlairoKulcs, kCsereKulcs,
       {"jelszava nem egyezik", "A tesztkapcsolat nem sikerült! Az adatok begépelésénél ügyeljen"}},
      {"signing key", kJelszo, QString(kAlairoKulcs).replace(0, 1, "X"), kCsereKulcs,
       {"A beállításoknál megadott XML aláírókulcs érvénytelen!", "A tesztkapcsolat nem sikerült!"}},
      {"exchange key", kJelszo, kAlairoKulcs, "0000000000000000",
       {"A megadott XML cserekulcs nem megfelelő! Az adatok begépelésénél ügyeljen"}},
  };
  for (const Eset& e : esetek) {
    SCOPED_TRACE(e.nev);
    Kitolt(kLogin, e.jelszo, e.alairo, e.csere);
    for (const QString& u : e.uzenetek) d().expectMessage("Figyelmeztetés", u);
    ablak_->RendbenActExecute();
    EXPECT_TRUE(ablak_->isVisible());
    EXPECT_TRUE(ablak_->isEnabled());
    // A busy cursor left behind after a failed test would show up here as a non-null pointer.
    EXPECT_FALSE(QApplication::overrideCursor());
  }
  EXPECT_EQ(BeallitasOlvas("NAVONLINE-USER", ""), "");
  EXPECT_EQ(BeallitasOlvas("CEG_ADOSZAM", ""), "");
  // The failed tests are logged as invoice 0 and do not make an outage.
  EXPECT_EQ(Naplo(0).size(), 2);
  EXPECT_FALSE(nav_->NavlogSzerintUzemszunet("MANAGEINVOICE"));
  // Cancel after a successful test stores nothing either.
  Kitolt(kLogin, kJelszo, kAlairoKulcs, kCsereKulcs);
  // EllenorzesOK only runs the checks and the connection test; storing and closing belong to the
  // OK action, so Escape can still drop everything.
  EXPECT_TRUE(ablak_->EllenorzesOK());
  QTest::keyClick(ablak_.get(), Qt::Key_Escape);
  EXPECT_FALSE(ablak_->isVisible());
  EXPECT_EQ(ablak_->result(), QDialog::Rejected);
  EXPECT_EQ(BeallitasOlvas("NAVONLINE-USER", ""), "");
}

TEST_F(NavBeallAblak, WorkingSettingsAreStoredWithF10) {
  // The login is typed with blanks around it and must be stored trimmed.
  Kitolt(" " + kLogin + " ", kJelszo, kAlairoKulcs, kCsereKulcs);
  ablak_->CBVevoTaxOnline->setChecked(false);
  d().expectMessage("Információ", "A NAV bekötés sikeresen befejeződött!");
  QTest::keyClick(ablak_.get(), Qt::Key_F10);
  EXPECT_FALSE(ablak_->isVisible());
  EXPECT_EQ(ablak_->result(), QDialog::Accepted);
  EXPECT_EQ(ablak_->TaroltAdoszam(), kAdoszam + "-2-41");
  // The login and the two keys are stored through BeallitasKodolas, which the window can turn back
  // for display. The password has its own form, so it is compared with JelszoTaroltFormaja.
  EXPECT_EQ(BeallitasOlvas("NAVONLINE-USER", ""), TNavUnit::BeallitasKodolas(kLogin));
  EXPECT_EQ(BeallitasOlvas("NAVONLINE-PASSWORD", ""), TNavUnit::JelszoTaroltFormaja(kJelszo));
  EXPECT_EQ(BeallitasOlvas("NAVONLINE-XMLALAIRO", ""), TNavUnit::BeallitasKodolas(kAlairoKulcs));
  EXPECT_EQ(BeallitasOlvas("NAVONLINE-XMLCSERE", ""), TNavUnit::BeallitasKodolas(kCsereKulcs));
  // The cleared check box has to be written as "0"; left unwritten, the setting would read back as
  // the empty default.
  EXPECT_EQ(BeallitasOlvas("NAVONLINE-VEVOTAXCHECKINV", ""), "0");
  EXPECT_EQ(BeallitasOlvas("CEG_ADOSZAM", ""), kAdoszam + "-2-41");
  // Opened again: the stored values are shown, the password only as stored; an empty password
  // edit keeps it through the next test.
  TNAVOnlineszamlaBeallForm ujra(*nav_, kAdoszam);
  ujra.show();
  QApplication::processEvents();
  EXPECT_EQ(ujra.EditTechUser->text(), kLogin);
  EXPECT_EQ(ujra.EditTechPass->text(), "");
  // The placeholder tells the user that a password is already stored although the edit is empty.
  EXPECT_FALSE(ujra.EditTechPass->placeholderText().isEmpty());
  EXPECT_EQ(ujra.EditXMLCserekulcs->text(), kCsereKulcs);
  EXPECT_FALSE(ujra.CBVevoTaxOnline->isChecked());
  EXPECT_EQ(QApplication::focusWidget(), ujra.EditTechUser);
  // An empty password passes here, while the first test saw a blank one refused: the difference is
  // the stored password, which the connection test then uses.
  EXPECT_TRUE(ujra.EllenorzesOK());
}

}  // namespace
}  // namespace navteszt
