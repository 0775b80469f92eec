// The tax-audit window: its checks, the stored path, the prefix choice and the messages.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/mainform_state.h"
#include "reports/feladasmezok.h"
#include "reports/navellenorzes.h"
#include "tests/reports/szamla_fixture.h"

namespace {

using platform::Answer;
using testsupport::DialogGuard;

// Drives the export window as a user would, over two invoices of the same day with the prefixes A
// and AB. The tests fill the fields, start the export by key or by its action, and compare the
// messages, the focus, the file and the stored path. Replies to dialogs are registered on a
// DialogGuard before the step that opens them. One test skips the window and exports a single
// invoice through NavEllenorzesSzamlaXML().
class NavEllenorzesAblak : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    // The output path is stored per company, so a company has to be current before the window
    // reads or saves it.
    Munkamenet().AktualisCegID = 7;
    const QDate d(2024, 5, 10);
    tetel(szamla("A2024/00001", d), QStringLiteral("Tétel"), "27%", 100, 27);
    tetel(szamla("AB2024/00002", d), QStringLiteral("Tétel"), "27%", 100, 27);
  }
  QTemporaryDir dir_;
};

}  // namespace

TEST_F(NavEllenorzesAblak, ChecksTheInputInOrder) {
  DialogGuard g;
  TNavEllenorzesForm f;
  f.show();
  QApplication::setActiveWindow(&f);
  EXPECT_EQ(f.ComboElotag->count(), 3);  // minden, A, AB: every number has a prefix
  EXPECT_EQ(f.EditUtvonal->text(), AdatMappa() + "/szamlak.xml");  // the user's data folder, not the program's
  // In each row the fields checked earlier are valid, so the message shows which check comes next.
  // An empty QDate leaves the date field blank. The fourth row also shows that a period of one day
  // passes the date checks.
  struct Lepes {
    QDate tol, ig;
    QString ut;
    const char* uzenet;
    QWidget* fokusz;
  } lepesek[] = {
      {{}, {}, "x.xml", "Kérem, adja meg az adatszolgáltatás intervallumának kezdő dátumát!", f.kelttol},
      {QDate(2024, 5, 1), {}, "x.xml", "Kérem, adja meg az adatszolgáltatás intervallumának záró dátumát!", f.keltig},
      {QDate(2024, 5, 2), QDate(2024, 5, 1), "x.xml", "záró dátuma nem lehett korábbi", f.keltig},
      {QDate(2024, 5, 1), QDate(2024, 5, 1), "  ", "Kérem, adja meg a feladás fájl helyét", f.EditUtvonal},
      {QDate(2024, 5, 1), QDate(2024, 5, 1), "/tmp/x.txt", "A megadott fájl csak XML kiterjesztésű lehet!", f.EditUtvonal},
  };
  for (const Lepes& l : lepesek) {
    DatumMezoBeallit(f.kelttol, l.tol);
    DatumMezoBeallit(f.keltig, l.ig);
    f.EditUtvonal->setText(l.ut);
    g->expectMessage(QStringLiteral("Figyelmeztetés"), QString::fromUtf8(l.uzenet));
    EXPECT_FALSE(f.EllenorzesOk()) << l.uzenet;
    // The window's own focus child is compared: after a refusal the cursor must stand in the field
    // at fault.
    EXPECT_EQ(f.focusWidget(), l.fokusz) << l.uzenet;
  }
  // The dates of the last row are still in place, so this tests the extension alone; its case does
  // not matter.
  f.EditUtvonal->setText(QStringLiteral("/tmp/x.XmL"));
  EXPECT_TRUE(f.EllenorzesOk());
}

TEST_F(NavEllenorzesAblak, ExportsOnePadAndOffersTheNext) {
  DialogGuard g;
  TNavEllenorzesForm f;
  f.show();
  QApplication::setActiveWindow(&f);
  DatumMezoBeallit(f.kelttol, QDate(2024, 5, 1));
  DatumMezoBeallit(f.keltig, QDate(2024, 5, 31));
  const QString ut = dir_.filePath(QStringLiteral("a.xml"));
  f.EditUtvonal->setText(ut);
  f.ComboElotag->setCurrentText(QStringLiteral("A"));
  // Yes to another pad keeps the window open after the export, so the same form can run a second
  // time below.
  g->answer(Answer::Yes, QStringLiteral("Kívánja más számlatömbre"));
  QTest::keyClick(&f, Qt::Key_F10);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.SzamlakSzama(), 1);
  EXPECT_TRUE(QFile::exists(ut));
  EXPECT_EQ(TNavEllenorzesForm::TaroltUtvonal(), ut);  // stored per company

  // The first entry is "minden", so both invoices are exported. No pad is left to offer, and the
  // window closes with a message giving the count.
  f.ComboElotag->setCurrentIndex(0);
  g->expectMessage(QStringLiteral("Információ"), QStringLiteral("A számlák száma: 2 db"));
  f.RendbenActExecute();
  EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST_F(NavEllenorzesAblak, OneInvoiceWithoutAWindow) {
  DialogGuard g;
  const QString ut = dir_.filePath(QStringLiteral("egy.xml"));
  EXPECT_TRUE(NavEllenorzesSzamlaXML(QStringLiteral("AB2024/00002"), ut));
  EXPECT_TRUE(QFile::exists(ut));
  // An unknown number gives false and leaves no file behind.
  EXPECT_FALSE(NavEllenorzesSzamlaXML(QStringLiteral("X2024/00009"), dir_.filePath(QStringLiteral("nincs.xml"))));
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("nincs.xml"))));
}

// From the keyboard: the issue date is typed as written and Tab goes on to the next field;
// Esc on the filled window asks before it throws the input away, on an untouched one it does not.
TEST_F(NavEllenorzesAblak, DatesTypedAndTabbedOutOfAndEscAsksOnAFilledForm) {
  DialogGuard g;
  {
    // The untouched window has its own block, so it is gone before the second one needs the focus.
    TNavEllenorzesForm f;
    f.show();
    f.activateWindow();
    // The keyboard focus is only reliable once the window is active, and the key events below go
    // to the focused widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
  }
  TNavEllenorzesForm f;
  f.show();
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  ASSERT_EQ(QApplication::focusWidget(), f.kelttol);
  QTest::keyClicks(f.kelttol, QStringLiteral("2024.05.01"));
  QTest::keyClick(f.kelttol, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), f.keltig);
  // This date is typed without separators, the first one with dots; both must be understood.
  QTest::keyClicks(f.keltig, QStringLiteral("20240531"));
  QTest::keyClick(f.keltig, Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), f.keltig);
  EXPECT_EQ(DatumMezoErtek(f.kelttol), QDate(2024, 5, 1));
  EXPECT_EQ(DatumMezoErtek(f.keltig), QDate(2024, 5, 31));
  g->answer(Answer::No, "Biztos benne, hogy bezárja az ablakot?");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_TRUE(f.isVisible());
  // The default button of the question is No, so a hasty Enter does not lose the input.
  EXPECT_FALSE(g->questionDefaultsYes().last());
  g->answer(Answer::Yes, "Biztos benne, hogy bezárja az ablakot?");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(f.isVisible());
}
