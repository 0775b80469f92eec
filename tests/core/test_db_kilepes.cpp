// Leaving the program: the online-reporting check, the exit question, the automatic backup
// with its pruning, and the backup reminder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <stdexcept>

#include "core/mainform.h"
#include "core/splash.h"
#include "core/ui/ablaknyitok.h"
#include "platform/backup/mentesfajlok.h"
#include "tests/core/cegek_fixture.h"

namespace {

using platform::Answer;

// Drives the main window's two ways out, closing the program and leaving the company, on a freshly
// created company with its own backup folder. Registry settings choose which steps are active:
// SetUp turns the exit question and the reminder off, and each test turns on what it examines. The
// window takes its date from ma_, so a test moves to another day by changing that field. Results
// are read from the return value of the exit check, the files in the folder and the company's
// BUILDNO.
class Kilepes : public CegekTest {
 protected:
  void SetUp() override {
    CegekTest::SetUp();
    ceg_ = create(uniq("Kilep "));
    // A failed assertion here skips the test body, but TearDown still runs; w_ is then null, which
    // reset() accepts.
    ASSERT_GT(ceg_, 0);
    Munkamenet().AktualisCegID = ceg_;
    openMain(ceg_);
    auto_ = mappa_ + "/auto";
    beallit("Automatamentés útvonal", auto_);
    beallit("Program kilépéskor üzenet", "0");
    beallit("Mentés figyelmeztetés nap", "0");
    beallit("Automatamentés max fájlok", "3");
    w_ = std::make_unique<TMainForm>();
    // The lambda reads ma_ at every call, so later changes to the field reach the window without
    // setting the hook again.
    w_->Ma = [this] { return ma_; };
  }
  void TearDown() override {
    // The window goes first, before the base class takes down the environment it was built on.
    w_.reset();
    CegekTest::TearDown();
  }
  void beallit(const QString& nev, const QString& ertek) { RegistryIr(1, "Beállítások", nev, ertek); }
  // Sorted by name, so it can be compared with a sorted list; a folder that does not exist yet
  // gives an empty list.
  QStringList mentesek() { return QDir(auto_).entryList(QDir::Files, QDir::Name); }
  // Grows by one with each backup, which reveals a backup that overwrote a file of the same name
  // and left the folder listing unchanged.
  int buildno() { return rc().scalar(QString("select BUILDNO from CEGEK where ID=%1").arg(ceg_)).toInt(); }
  int ceg_ = 0;
  QString auto_;
  QDate ma_{2024, 6, 10};
  std::unique_ptr<TMainForm> w_;
};

TEST_F(Kilepes, AutomaticBackupOncePerDayOrEveryTimeAndKeptToTheNewest) {
  beallit("Automatamentés programból", "1");
  const int b0 = buildno();
  {
    testsupport::DialogGuard d;  // nothing asked or shown
    EXPECT_TRUE(w_->FormCloseQuery());
    EXPECT_TRUE(w_->FormCloseQuery());
  }
  const QString nev = mentes::AutomataCegMentesNev(uniq("Kilep "), adatbazis(ceg_), ma_);
  EXPECT_EQ(mentesek(), (QStringList{mentes::InfoFajlIrasra(nev), nev}));
  EXPECT_EQ(buildno(), b0 + 1);  // the second exit of the day made none
  // Value 1 allows one backup a day, 2 makes one at every exit. The file name is built from the
  // date, so the second backup of 10 June replaces the first and the folder stays at two files.
  beallit("Automatamentés programból", "2");
  EXPECT_TRUE(w_->CegkilepesEllenorzes());  // leaving the company backs it up too
  EXPECT_EQ(buildno(), b0 + 2);             // overwritten
  EXPECT_EQ(mentesek().size(), 2);
  // Daily backups with three kept: the oldest go with their information files.
  for (int d = 1; d <= 3; ++d) {
    // The days become 11, 12 and 13 June. With 10 June that makes four backups against a limit of
    // three, so the one of 10 June goes and six files remain: three backups and their information
    // files.
    ma_ = ma_.addDays(1);
    w_->AutomataMentes(ceg_);
  }
  QStringList marad;
  for (int d = 0; d < 3; ++d) {
    const QString n = mentes::AutomataCegMentesNev(uniq("Kilep "), adatbazis(ceg_), ma_.addDays(-d));
    marad << mentes::InfoFajlIrasra(n) << n;
  }
  marad.sort();
  EXPECT_EQ(mentesek(), marad);
  // Not on a workstation, and not when switched off.
  ma_ = ma_.addDays(1);
  Munkamenet().SQLAdatforras = "MASIKGEP\\OSKAVEL";
  w_->AutomataMentes(ceg_);
  // The data source is put back so that the switch alone can prevent the next backup. A backup
  // made on 14 June would show up as a new name and push out 11 June.
  Munkamenet().SQLAdatforras = testsupport::serverParams().dataSource;
  beallit("Automatamentés programból", "0");
  w_->AutomataMentes(ceg_);
  EXPECT_EQ(mentesek(), marad);
}

TEST_F(Kilepes, AnErrorOfTheReportingRefreshGivesTheWindowBackAndStopsTheExit) {
  ASSERT_TRUE(DataModule1().MainConnection.exec("insert into beallitasok (cim,ertek) values ('NAVONLINE-USER','tech')"));
  const QStringList elotte = mentesek();
  struct Eset {
    const char* mi;
    bool uzemszunet;
  };
  // The first round fails in the status refresh. In the second the refresh returns, the outage
  // question is answered with Yes, and the resend throws instead.
  for (const Eset e : {Eset{"refresh", false}, Eset{"outage question, then the resend", true}}) {
    SCOPED_TRACE(e.mi);
    // The hooks are set again in each round because they capture that round's e by reference.
    w_->NavKilepes.NavlogSzerintUzemszunet = [&] { return e.uzemszunet; };
    w_->NavKilepes.NAVSTATUSLekerdezesFrissites = [&](bool) {
      EXPECT_FALSE(w_->isEnabled());
      if (!e.uzemszunet) throw std::runtime_error("a kapcsolat megszakadt");
    };
    w_->NavKilepes.SzamlaFeladas = [] { throw std::runtime_error("a kapcsolat megszakadt"); };
    testsupport::DialogGuard d;
    // Two answers, because the question comes up once for FormCloseQuery and once for
    // CegkilepesEllenorzes.
    if (e.uzemszunet) d->answer(Answer::Yes, "NAV kapcsolat helyreállítását").answer(Answer::Yes, "NAV kapcsolat helyreállítását");
    EXPECT_THROW(w_->FormCloseQuery(), std::runtime_error);
    EXPECT_THROW(w_->CegkilepesEllenorzes(), std::runtime_error);
    // The exception reaches the caller, but the window must be enabled again, the wait cursor gone
    // and the progress window hidden, or the user could not go on working.
    EXPECT_TRUE(w_->isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(Folyamatban().isVisible());
  }
  EXPECT_EQ(mentesek(), elotte) << "no backup: the exit did not happen";
}

TEST_F(Kilepes, ExitQuestionAndBackupReminder) {
  beallit("Automatamentés programból", "0");
  beallit("Program kilépéskor üzenet", "1");
  {
    testsupport::DialogGuard d;
    d->answer(Answer::No, "Biztos benne, hogy ki szeretne lépni a programból?");
    EXPECT_FALSE(w_->FormCloseQuery());
  }
  beallit("Program kilépéskor üzenet", "0");
  beallit("Mentés figyelmeztetés nap", "7");
  ma_ = QDate::currentDate();
  {
    // Never backed up: the reminder, without a last-backup line, to a user who is no administrator.
    testsupport::DialogGuard d;
    d->expectMessage("Figyelmeztetés", "Értesítse a Rendszergazdát");
    EXPECT_TRUE(w_->FormCloseQuery());
    EXPECT_FALSE(d->messages().value(0).text.contains("Az utolsó mentés dátuma"));
  }
  // The limit is seven days: a backup six days old stays silent, and one exactly seven days old
  // brings the reminder.
  ASSERT_TRUE(rc().exec(QString("update CEGEK set UTOLSOMENTES=%1 where ID=%2")
                            .arg(SQLDatumIdo(QDateTime(ma_.addDays(-6), QTime(9, 0))))
                            .arg(ceg_)));
  {
    testsupport::DialogGuard d;  // six days: no reminder yet
    EXPECT_TRUE(w_->FormCloseQuery());
  }
  ASSERT_TRUE(rc().exec(QString("update CEGEK set UTOLSOMENTES=%1 where ID=%2")
                            .arg(SQLDatumIdo(QDateTime(ma_.addDays(-7), QTime(9, 0))))
                            .arg(ceg_)));
  // The visibility of this label is what tells the window to ask the administrator instead of
  // showing the notice for other users.
  w_->LabelCegKarb->show();  // the administrator on the server is asked
  {
    testsupport::DialogGuard d;
    d->answer(Answer::No, "Az utolsó mentés dátuma: ");
    // Answering No declines the backup, not the exit.
    EXPECT_TRUE(w_->FormCloseQuery());
  }
  // Zero switches the reminder off even though the last backup is still seven days old.
  beallit("Mentés figyelmeztetés nap", "0");
  {
    testsupport::DialogGuard d;
    EXPECT_TRUE(w_->FormCloseQuery());
  }
}

TEST_F(Kilepes, PendingReportsAskBeforeLeaving) {
  int megnyitva = 0;
  ParameteresAblakNyitoRegisztral(foablak::kSzamlanyilv, [&](QWidget*, const QVariantList& p) {
    // Adds up the first parameter instead of counting calls, so the 1 expected below also proves
    // that the opener received 1.
    megnyitva += p.value(0).toInt();
    return QVariant();
  });
  // Apart from their numbers the two invoices differ only in navstatus, and the question has to
  // count just one of them as pending.
  ASSERT_TRUE(DataModule1().MainConnection.execBatch(
      {"insert into beallitasok (cim,ertek) values ('NAVONLINE-USER','tech')",
       "insert into szamla (szamlaszam,szamlaev,szamlasorszam,kiallitonev,kiallitoadatok,ugyfelnev,ugyfeladatok,fizmodkod,kelt,"
       "teljesites,esedekesseg,tizedesbeallitasok,navstatus) values ('A-1',2024,1,'K','K','U','U',1,'2024-06-10','2024-06-10',"
       "'2024-06-10','2222',200)",
       "insert into szamla (szamlaszam,szamlaev,szamlasorszam,kiallitonev,kiallitoadatok,ugyfelnev,ugyfeladatok,fizmodkod,kelt,"
       "teljesites,esedekesseg,tizedesbeallitasok,navstatus) values ('A-2',2024,2,'K','K','U','U',1,'2024-06-10','2024-06-10',"
       "'2024-06-10','2222',1000)"}));
  {
    testsupport::DialogGuard d;
    d->answer(Answer::Yes, "1 db NAV bekötést érintő számla adatszolgáltatása még nem teljesült!");
    // Yes means looking at the invoice, so the list is opened and the exit is called off; No
    // further down lets the program close.
    EXPECT_FALSE(w_->FormCloseQuery());
    EXPECT_TRUE(d->questions().value(0).endsWith("Szeretné megtekinteni a folyamatban lévő számlát?"));
  }
  EXPECT_EQ(megnyitva, 1);
  {
    // The same check stops a company switch.
    testsupport::DialogGuard d;
    d->answer(Answer::Yes, "adatszolgáltatása még nem teljesült!");
    EXPECT_FALSE(w_->CegkilepesEllenorzes());
  }
  {
    testsupport::DialogGuard d;
    d->answer(Answer::No, "500 ezer forint bírsággal");
    EXPECT_TRUE(w_->FormCloseQuery());
  }
  // The registered opener refers to the local megnyitva, so it is replaced with an empty one
  // before the test returns.
  ParameteresAblakNyitoRegisztral(foablak::kSzamlanyilv, {});
  // A training company is not checked.
  Munkamenet().OktatasiVerzio = true;
  testsupport::DialogGuard d;
  EXPECT_TRUE(w_->FormCloseQuery());
}

}  // namespace
