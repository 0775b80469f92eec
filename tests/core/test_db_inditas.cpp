// The whole start-up of the program on the test engine: first run, second run, login window,
// denied companies, and a company created by copying another.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QLocale>
#include <QTest>
#include <QTimer>

#include "core/adatbazis.h"
#include "core/adatforrasbeall.h"
#include "core/bejelentkezes.h"
#include "core/cegekmod.h"
#include "core/common.h"
#include "core/dmunit.h"
#include "core/jelszo.h"
#include "core/mainform.h"
#include "core/splash.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testenv.h"

namespace {

// Runs `action` on the next modal dialog (of type T) as soon as it is shown.
template <typename T>
void amikorMegjelenik(const std::function<void(T&)>& action) {
  auto* dialogs = dynamic_cast<testsupport::ScriptedDialogs*>(&platform::DialogService::instance());
  // A scripted dialog service is in place only while a DialogGuard lives, so create the guard
  // before calling this. The failed assertion returns from this helper only, not from the calling
  // test.
  ASSERT_NE(dialogs, nullptr);
  // This only queues the action. It is captured by value because it runs later, when the program
  // opens the dialog and this function has long returned.
  dialogs->window([action](QDialog& d) {
    auto* t = dynamic_cast<T*>(&d);
    if (!t) {
      ADD_FAILURE() << "unexpected window " << d.objectName().toStdString();
      // A modal dialog blocks its caller, so an unexpected one is rejected at once; left open, it
      // would hang the test.
      d.reject();
      return;
    }
    action(*t);
  });
}

// Gives every test a machine on which the program has not run yet: a system database name of its
// own, connection data in the registry and a cleared session. The tests then call FormCreate(),
// which connects, asks for a first company where there is none, signs the user in and opens the
// company. Windows and messages that appear on the way must be queued beforehand, in the order in
// which they will come up. A second start is imitated by closing the connections and resetting
// Munkamenet().
class StartUp : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    systemDb_ = testsupport::uniqueDbName("rendszer");
    // Directs the program to this test's own system database, so that runs do not share accounts
    // and companies.
    qputenv("BRENVIK_RENDSZER_ADATBAZIS", systemDb_.toUtf8());
    adopt(systemDb_);
    const auto p = testsupport::serverParams();
    RegistryIr(0, "", "Adatforrás", p.dataSource);
    RegistryIr(0, "", "Program útvonala", qEnvironmentVariable("BRENVIK_PROGRAM_DIR"));
    RegistryIr(0, "", "SQLUSER", p.login);
    RegistryIr(0, "", "SQLPASS", p.password);
    // The search for updates and the remote messages are switched off, so that an ordinary start
    // does not bring up their dialogs.
    RegistryIr(1, "Beállítások", "Frissítések keresése", "0");
    RegistryIr(1, "Rendszeruzenet", "Rendszeruzenetek engedelyezese", "0");
    // The session object is shared by the whole process, so the user and the company of an earlier
    // test would otherwise carry over.
    Munkamenet() = TMainFormState();
  }
  void TearDown() override {
    DataModule1().MainConnection.close();
    DataModule1().RendszerConnection.close();
    DataModule1().SzerverConnection.close();
    // The variable belongs to the process and would still point later tests at this database.
    qunsetenv("BRENVIK_RENDSZER_ADATBAZIS");
    DbTest::TearDown();
  }
  // A first company is created through the company dialog.
  void firstCompany(const QString& name) {
    // Only queues the answer, so call it after the guard exists and before FormCreate().
    amikorMegjelenik<TCegekModForm>([name](TCegekModForm& f) {
      f.DBCegekCegnev->setText(name);
      f.MentesBtn->click();
    });
  }
  // Uses the program's own naming function, so a test can know a company's database name before
  // entering the company.
  QString companyDb(const QString& name) { return UjAdatbazisNev(name); }
  QString systemDb_;
};

TEST_F(StartUp, FreshInstallationReachesTheMainWindowAndASecondStartGoesStraightThere) {
  // The database name is derived from the company name, so the process id keeps parallel runs on
  // one server apart.
  const QString ceg = QStringLiteral("Első Próba %1 Kft.").arg(QCoreApplication::applicationPid());
  {
    testsupport::DialogGuard dialogs;
    TMainForm w;
    firstCompany(ceg);
    TSplashForm splash;
    ASSERT_TRUE(w.FormCreate(&splash, {}));
    // The program picks this name itself, so it can be handed to the fixture only after the start
    // has succeeded.
    adopt(DataModule1().MainConnection.databaseName());
    EXPECT_EQ(w.windowTitle(), "Oskavel Brenvik");
    EXPECT_EQ(w.AblakFejFelirat->text(), "Oskavel Brenvik");
    EXPECT_FALSE(w.LabelVerzio->text().isEmpty());
    EXPECT_EQ(Munkamenet().FelhasznaloID, 1);
    EXPECT_EQ(Munkamenet().AktualisCegID, 1);
    EXPECT_EQ(w.FeliratCegnev->toolTip(), ceg);
    EXPECT_TRUE(DataModule1().MainConnection.isOpen());
    EXPECT_TRUE(w.LabelCegKarb->isVisibleTo(&w));
    EXPECT_TRUE(w.FigyelemShape->isVisibleTo(&w));  // the company address is not set yet
    EXPECT_EQ(Munkamenet().MennyisegTizedes, 2);
    // The only account is the administrator's, which is why the start got this far without a login
    // window.
    EXPECT_EQ(DataModule1().RendszerConnection.scalar("select count(*) from FELHASZNALOK").toInt(), 1);
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));  // no date-format question
    // On the tests' screen of 1024x600, the smallest the program takes, no warning about it; on
    // a smaller one (the run of this test on the platform's own 800-pixel screen) the warning.
    const QSize kepernyo = QGuiApplication::primaryScreen()->size();
    if (kepernyo.width() < 1024 || kepernyo.height() < 600)
      dialogs->expectMessage("Figyelmeztetés", "alacsony képernyőfelbontást használ");
    // Checks of the screen and the date format run on the first display, so the locale and any
    // expected warning are set up before this line.
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "Oskavel Brenvik");
    // Leaving without the exit question, the automatic backup and the backup reminder.
    RegistryIr(1, "Beállítások", "Program kilépéskor üzenet", "0");
    RegistryIr(1, "Beállítások", "Automatamentés programból", "0");
    RegistryIr(1, "Beállítások", "Mentés figyelmeztetés nap", "0");
    w.close();
    // The default locale applies to the whole process, so it is put back for the tests that
    // follow.
    QLocale::setDefault(QLocale::system());
  }
  // From here the state of a newly started process is imitated: connections closed and session
  // cleared, while the registry and the databases stay.
  DataModule1().MainConnection.close();
  DataModule1().RendszerConnection.close();
  Munkamenet() = TMainFormState();
  testsupport::DialogGuard dialogs;  // no window and no message the second time
  TMainForm w;
  ASSERT_TRUE(w.FormCreate(nullptr, {}));
  EXPECT_EQ(Munkamenet().AktualisCegID, 1);
  // The second start found the existing company and did not add another one.
  EXPECT_EQ(DataModule1().RendszerConnection.scalar("select count(*) from CEGEK").toInt(), 1);
}

TEST_F(StartUp, CancelledFirstCompanyEndsTheStartUpAndLeavesNoCompany) {
  testsupport::DialogGuard dialogs;
  TMainForm w;
  amikorMegjelenik<TCegekModForm>([](TCegekModForm& f) { f.MegseBtn->click(); });
  EXPECT_FALSE(w.FormCreate(nullptr, {}));
  // The system database was already set up when the dialog was cancelled, so CEGEK exists but has
  // no rows.
  EXPECT_EQ(DataModule1().RendszerConnection.scalar("select count(*) from CEGEK").toInt(), 0);
}

TEST_F(StartUp, AnUnreachableServerOffersTheConnectionSettingsAndStartsWithTheCorrectedOnes) {
  const auto p = testsupport::serverParams();
  // Wrong on either engine, and refused at once: another computer for SQLite, a closed port.
  const QString rossz = testsupport::usingPostgres() ? QStringLiteral("127.0.0.1\\1") : QStringLiteral("MASIKGEP\\OSKAVEL");
  // Overwrites the working address from SetUp, so the first connection attempt has to fail.
  RegistryIr(0, "", "Adatforrás", rossz);
  const QString ceg = QStringLiteral("Kapcsolat %1 Kft.").arg(QCoreApplication::applicationPid());
  testsupport::DialogGuard dialogs;
  dialogs->expectMessage("Figyelmeztetés", "Nem sikerült a kapcsolódás a kiszolgálóhoz")
      .answer(platform::Answer::Yes, "Szeretné most megadni a csatlakozási adatokat");
  // Capturing by reference is sound only because the window opens inside FormCreate() below, while
  // p and rossz still exist.
  amikorMegjelenik<TAdatforrasBeallForm>([&](TAdatforrasBeallForm& f) {
    EXPECT_EQ(f.EditAdatforras->text(), rossz);
    // A test with the wrong data says why; the window stays.
    f.TesztBtn->click();
    f.EditAdatforras->setText(p.dataSource);
    f.EditFelhasznalo->setText(p.login);
    f.EditJelszo->setText(p.password);
    f.TesztBtn->click();
    f.MentesBtn->click();
  });
  // These two come from the TesztBtn clicks inside the window, first with the wrong and then with
  // the corrected address. They are therefore queued after the window and before the company
  // dialog.
  dialogs->expectMessage("Figyelmeztetés", "Nem sikerült a kapcsolódás a kiszolgálóhoz (")
      .expectMessage("Információ", "A kapcsolódás sikerült");
  firstCompany(ceg);
  TMainForm w;
  ASSERT_TRUE(w.FormCreate(nullptr, {}));
  adopt(DataModule1().MainConnection.databaseName());
  // The corrected address must also reach the registry, or the next start would fail in the same
  // way.
  EXPECT_EQ(RegistryOlvas(0, "", "Adatforrás", ""), p.dataSource);
  EXPECT_TRUE(DataModule1().MainConnection.isOpen());
}

TEST_F(StartUp, AServerGivenOnTheCommandLineIsNotOfferedForChange) {
  testsupport::DialogGuard dialogs;
  // Only the error is queued. An offer to change the settings would come as an unexpected dialog,
  // because a server from the command line is not to be replaced by a stored one.
  dialogs->expectMessage("Figyelmeztetés", "Nem sikerült a kapcsolódás a kiszolgálóhoz");
  TMainForm w;
  EXPECT_FALSE(w.FormCreate(nullptr, {testsupport::usingPostgres() ? "-S127.0.0.1\\1" : "-SMASIKGEP\\OSKAVEL"}));
}

TEST_F(StartUp, TwoUsersOpenTheLoginWindowAndDeniedCompaniesStopTheStart) {
  const QString ceg = QStringLiteral("Második Próba %1").arg(QCoreApplication::applicationPid());
  {
    testsupport::DialogGuard dialogs;
    TMainForm w;
    firstCompany(ceg);
    ASSERT_TRUE(w.FormCreate(nullptr, {}));
    adopt(DataModule1().MainConnection.databaseName());
  }
  db::Connection& rc = DataModule1().RendszerConnection;
  // A second account is what makes the program ask who is signing in. The password is stored as
  // JelszoHash gives it, escaped for the SQL text.
  ASSERT_TRUE(rc.exec("INSERT INTO FELHASZNALOK (LOGINNAME, PASSWORD, FULLNAME) VALUES ('kata', '" +
                      SQLSzoveg(JelszoHash("titok")) + "', 'Kiss Kata')"));
  // kata is the second account, so her id is 2. Company 1 is the only one, and denying entry to it
  // leaves her nowhere to go.
  ASSERT_TRUE(rc.exec("INSERT INTO JOGOSULTSAGOK (CEGID, FELHASZNALOID, LETILTOTTFUNKCIO) VALUES (1, 2, 'CEG_BELEPES')"));
  DataModule1().MainConnection.close();
  rc.close();
  Munkamenet() = TMainFormState();
  testsupport::DialogGuard dialogs;
  dialogs->expectMessage("Figyelmeztetés", "A felhasználónév és jelszó páros nem megfelelő!");
  dialogs->expectMessage("Figyelmeztetés", "Nincs jogosultsága belépni a programba!");
  amikorMegjelenik<TBejelentkezesForm>([](TBejelentkezesForm& f) {
    EXPECT_EQ(f.windowTitle(), "Bejelentkezés");
    f.EditLogin->setText("kata");
    f.EditPassword->setText("rossz");
    // The wrong password leaves the window open, so the same form can be filled in again; the
    // second click closes it.
    f.OKBtn->click();
    f.EditPassword->setText("titok");
    f.OKBtn->click();
  });
  TMainForm w;
  EXPECT_FALSE(w.FormCreate(nullptr, {}));
  // The sign-in itself succeeded. The start was stopped afterwards, by the missing right to the
  // company.
  EXPECT_EQ(Munkamenet().FelhasznaloID, 2);
}

TEST_F(StartUp, CompanySwitchEntersTheChosenCompanyAndTheSameOneAgainChangesNothing) {
  const QString elso = QStringLiteral("Első Váltás %1").arg(QCoreApplication::applicationPid());
  const QString masodik = QStringLiteral("Második Váltás %1").arg(QCoreApplication::applicationPid());
  testsupport::DialogGuard dialogs;
  TMainForm w;
  firstCompany(elso);
  ASSERT_TRUE(w.FormCreate(nullptr, {}));
  adopt(DataModule1().MainConnection.databaseName());
  const QString masodikDb = companyDb(masodik);
  adopt(masodikDb);
  // The row is written directly, not through the company dialog, so the database name has to be
  // supplied here.
  ASSERT_TRUE(DataModule1().RendszerConnection.exec("INSERT INTO CEGEK (CEGNEV, ADATBAZIS) VALUES (?, ?)", {masodik, masodikDb}));
  // Queues one choice in the company window; call it again before each click on the link, since
  // every opening uses one up.
  auto valaszt = [](const QString& nev) {
    amikorMegjelenik<TBejelentkezesForm>([nev](TBejelentkezesForm& f) {
      EXPECT_EQ(f.windowTitle(), "Cég kiválasztása");
      const auto talalat = f.CegekLista->findItems(nev, Qt::MatchExactly);
      ASSERT_EQ(talalat.size(), 1);
      f.CegekLista->setCurrentItem(talalat.first());
      f.OKBtn->click();
    });
  };
  valaszt(masodik);
  w.LabelCegValasztasClick();
  EXPECT_EQ(w.FeliratCegnev->toolTip(), masodik);
  EXPECT_EQ(DataModule1().MainConnection.databaseName(), masodikDb);
  EXPECT_EQ(Munkamenet().AktualisCegID, 2);
  EXPECT_TRUE(w.isEnabled());
  // The same company again: no second entry.
  ASSERT_TRUE(DataModule1().MainConnection.exec("update BEALLITASOK set ERTEK='jelzo' where CIM='Build'"));
  valaszt(masodik);
  w.LabelCegValasztasClick();
  // Entering a company would replace the marker in Build with a version number, so finding it
  // untouched shows that the company was not entered again.
  EXPECT_EQ(DataModule1().MainConnection.scalar("select ERTEK from BEALLITASOK where CIM='Build'").toString(), "jelzo");
  // Puts the running program's build number back, because Build is compared as a version and must
  // not stay a word.
  ASSERT_TRUE(DataModule1().MainConnection.exec("update BEALLITASOK set ERTEK=? where CIM='Build'",
                                                 {QString::number(BuildSzam(Munkamenet().ProgramVerzio))}));
}

TEST_F(StartUp, ANewerCompanyDatabaseIsRefused) {
  const QString ceg = QStringLiteral("Harmadik Próba %1").arg(QCoreApplication::applicationPid());
  {
    testsupport::DialogGuard dialogs;
    TMainForm w;
    firstCompany(ceg);
    ASSERT_TRUE(w.FormCreate(nullptr, {}));
    adopt(DataModule1().MainConnection.databaseName());
    // Makes the company database look newer than the program: Build holds the version that last
    // worked on it, and 999999 is above the program's own.
    ASSERT_TRUE(DataModule1().MainConnection.exec("update BEALLITASOK set ERTEK='999999' where CIM='Build'"));
  }
  // The first start left its connections and session in place, so they are cleared to make the
  // next FormCreate() read Build afresh.
  DataModule1().MainConnection.close();
  DataModule1().RendszerConnection.close();
  Munkamenet() = TMainFormState();
  testsupport::DialogGuard dialogs;
  dialogs->expectMessage("Figyelmeztetés", "Az adatbázis verziója frissebb, mint a program verziója");
  // The update check that follows finds no update site.
  dialogs->answer(platform::Answer::No, "Nem sikerült az Interneten keresztül történő kapcsolódás!");
  TMainForm w;
  EXPECT_FALSE(w.FormCreate(nullptr, {}));
}

}  // namespace
