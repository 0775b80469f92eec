// The dbvault program run as a scheduler runs it, on databases made by the main program's code;
// the main program then restores what dbvault wrote.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <sys/stat.h>

#include "brenvik_version.h"
#include "core/cegek.h"
#include "platform/backup/infofajl.h"
#include "platform/backup/mentesfajlok.h"
#include "platform/settings/settingsstore.h"
#include "platform/widgets/registergrid.h"
#include "tests/core/cegek_fixture.h"

namespace {

// Permission bits only, or -1 when the file cannot be examined, so that a missing file matches no
// expected mode.
int mod(const QString& f) {
  struct stat st {};
  return ::stat(QFile::encodeName(f).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// dbvault writes its error log beside the user's settings.
QString naploMappa() { return QFileInfo(platform::SettingsStore::filePath(platform::Store::User)).absolutePath(); }

// Fixture for running dbvault as a separate process. It shares no memory with the test, so
// everything it needs, from the login to the backup folder, is passed through the stored settings.
// The results are then read back from the folder, the databases and the log.
class DbVaultRun : public CegekTest {
 protected:
  void SetUp() override {
    CegekTest::SetUp();
    ketCeg();
    const auto p = testsupport::serverParams();
    // Scope 0 is the machine's store and scope 1 the user's; dbvault finds the server through the
    // first and the backup rules through the second.
    RegistryIr(0, "", "SQLUSER", p.login);
    RegistryIr(0, "", "SQLPASS", p.password);
    RegistryIr(0, "", "Adatforrás", p.dataSource);
    RegistryIr(1, "Beállítások", "Automatamentés útvonal", mappa_);
    // The pruning test counts on this number: of five backups of a company, two must go.
    RegistryIr(1, "Beállítások", "Automatamentés max fájlok", "3");
  }
  // Gives -1 when the program crashes, so a crash cannot be taken for an ordinary exit code.
  int run(const QStringList& args) {
    QProcess p;
    p.start(qEnvironmentVariable("BRENVIK_PROGRAM_DIR") + "/dbvault", args);
    EXPECT_TRUE(p.waitForFinished(120000));
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  }
  // Uses the main program's own naming function, so the test expects exactly the names that
  // program would look for.
  QString nev(int id, const QDate& d) {
    return mentes::AutomataCegMentesNev(rc().scalar(QString("select CEGNEV from CEGEK where ID=%1").arg(id)).toString(), adatbazis(id), d);
  }
  // Read from the database on each call, because the other process changes it.
  int buildno(int id) { return rc().scalar(QString("select BUILDNO from CEGEK where ID=%1").arg(id)).toInt(); }
  // A backup counts as present only together with its info file.
  bool van(const QString& f) { return QFile::exists(mappa_ + "/" + f) && QFile::exists(mappa_ + "/" + mentes::InfoFajlIrasra(f)); }
};

TEST_F(DbVaultRun, BacksUpEveryDatabasePrunesAndTheMainProgramRestoresItsFiles) {
  const QDate ma = QDate::currentDate();
  // Older automatic backups of Alfa, the main program's or an earlier run's.
  for (int d = 1; d <= 4; ++d)
    for (const QString& f : {nev(alfa_, ma.addDays(-d)), mentes::InfoFajlIrasra(nev(alfa_, ma.addDays(-d)))}) {
      // Empty files are enough here, since only their presence or absence is checked later.
      QFile x(mappa_ + "/" + f);
      ASSERT_TRUE(x.open(QIODevice::WriteOnly));
    }
  const int ba = buildno(alfa_), bb = buildno(beta_);
  // Taken before the run, to compare with the company's data after the restore at the end.
  const QByteArray a = checksum(alfa_);
  ASSERT_EQ(run({"-START", "-ERRORLOG"}), 0);
  const QString grs = mentes::AutomataRendszerMentesNev(ma);
  EXPECT_TRUE(van(grs));
  EXPECT_TRUE(van(nev(alfa_, ma)));
  EXPECT_TRUE(van(nev(beta_, ma)));
  // Each backup raises the company's number by one, which also lets the second run below prove
  // that it made none.
  EXPECT_EQ(buildno(alfa_), ba + 1);
  EXPECT_EQ(buildno(beta_), bb + 1);
  // Three kept: today's and the two days before it.
  EXPECT_TRUE(van(nev(alfa_, ma.addDays(-2))));
  // A backup and its info file must go together, so one of each is checked among the pruned days.
  EXPECT_FALSE(QFile::exists(mappa_ + "/" + nev(alfa_, ma.addDays(-3))));
  EXPECT_FALSE(QFile::exists(mappa_ + "/" + mentes::InfoFajlIrasra(nev(alfa_, ma.addDays(-4)))));
  const auto info = mentes::InfoFajl::beolvas(mappa_ + "/" + mentes::InfoFajlIrasra(grs));
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->ertek(mentes::kSzakaszInfo, "Program verzió"), BRENVIK_VERSION);
  EXPECT_EQ(info->ertek(mentes::kSzakaszInfo, "Adatbázis eredeti neve"), sys_);
  ASSERT_EQ(info->szakasz(mentes::kSzakaszCegek).size(), 2);
  EXPECT_TRUE(QDir(naploMappa()).entryList({"dbvault_errorlog_*"}).isEmpty()) << "nothing failed, no log";

  // A second run on the same day backs up nothing.
  ASSERT_EQ(run({"-start"}), 0);
  // The option is accepted in lower case too. An unchanged number shows that today's backup was
  // found and not made again.
  EXPECT_EQ(buildno(alfa_), ba + 1);

  // The main program restores the company from dbvault's file.
  {
    // The table is emptied after the backup, so its rows can only come back from the file. The
    // inner block lets go of the connection before the restore begins.
    auto c = open(alfa_);
    ASSERT_TRUE(c->exec("delete from fizmod"));
  }
  testsupport::DialogGuard d;
  // The answers are set up before the click, in the order they are needed: the confirmation, the
  // file to restore and the closing message.
  d->answer(platform::Answer::Yes, "visszatöltésére készül")
      .fileName(mappa_ + "/" + nev(alfa_, ma))
      .expectMessage("Információ", "A visszatöltés sikeresen befejeződött!");
  TCegekForm f;
  f.show();
  ASSERT_TRUE(f.wwDBGrid1->Pozicional("ID", alfa_));
  f.Kivlasztottcgvisszatltse1Click();
  EXPECT_EQ(checksum(alfa_), a);
}

TEST_F(DbVaultRun, OnADefaultInstallItBacksUpIntoTheUsersDataFolderWithOwnerOnlyFiles) {
  // Nothing written by an installer: no program folder, no backup folder, mode or count; only
  // the server it reaches. The data folder's default backup folder does not exist yet.
  for (const char* n : {"Program útvonala"}) ASSERT_TRUE(platform::SettingsStore::remove(platform::Store::Machine, mentes::kBeallitasKulcs, n));
  // SetUp wrote these two, so they have to be removed for the defaults to apply.
  for (const char* n : {"Automatamentés útvonal", "Automatamentés max fájlok"})
    ASSERT_TRUE(platform::SettingsStore::remove(platform::Store::User, mentes::kBeallitasKulcs + "\\Beállítások", n));
  const QString mappa = mentes::AlapAutomataMentesMappa();
  // Checked before the run, so that nothing is written outside the test's own data folder.
  ASSERT_TRUE(mappa.startsWith(env_->dataDir())) << mappa.toStdString();
  // With this mask, files would ordinarily come out as 0644 and folders as 0755, so the owner-only
  // modes below must be set by dbvault itself. The child process inherits the mask, and it is put
  // back straight after the run.
  const mode_t regi = ::umask(022);
  const int rc = run({"-START", "-ERRORLOG"});
  ::umask(regi);
  ASSERT_EQ(rc, 0);
  const QDate ma = QDate::currentDate();
  QStringList vart{mentes::AutomataRendszerMentesNev(ma), nev(alfa_, ma), nev(beta_, ma)};
  // Loops over a copy, because appending to the list being walked would invalidate the loop. Three
  // backups become six names.
  for (const QString& f : QStringList(vart)) vart << mentes::InfoFajlIrasra(f);
  vart.sort();
  // The whole listing is compared, so a leftover temporary file would fail the test as well.
  EXPECT_EQ(QDir(mappa).entryList(QDir::Files, QDir::Name), vart);
  EXPECT_EQ(mod(mappa), 0700);
  for (const QString& f : vart) EXPECT_EQ(mod(mappa + "/" + f), 0600) << f.toStdString();
}

TEST_F(DbVaultRun, ARunThatBacksUpNothingFailsWithALogLineWithoutThePassword) {
  struct Eset {
    const char* mi;
    const char* beallitas;
    QString ertek;
    const char* naplo;
  };
  // A plain file where a folder is needed: "fajl/mentes" cannot be created beneath it.
  QFile akadaly(mappa_ + "/fajl");
  ASSERT_TRUE(akadaly.open(QIODevice::WriteOnly));
  akadaly.close();
  // The expected log texts are raw bytes, with accented letters as single bytes: the log is not
  // UTF-8.
  const QList<Eset> esetek = {
      {"another computer's data source", "Adatforrás", "MASIKGEP\\OSKAVEL", "(MASIKGEP) nem ez a sz\xe1m\xedt\xf3g\xe9p"},
      {"automatic backups off", "Automatamentés programból", "0", "ki van kapcsolva"},
      {"a folder that cannot be made", "Automatamentés útvonal", mappa_ + "/fajl/mentes", ") nem l\xe9tezik!\r\n"},
  };
  for (const Eset& e : esetek) {
    SCOPED_TRACE(e.mi);
    // The data source is a machine setting and the other two belong to the user, so saving,
    // changing and restoring must all use the same scope.
    const bool gep = std::string(e.beallitas) == "Adatforrás";
    const QString regi = RegistryOlvas(gep ? 0 : 1, gep ? "" : "Beállítások", e.beallitas, QString());
    RegistryIr(gep ? 0 : 1, gep ? "" : "Beállítások", e.beallitas, e.ertek);
    // The password is given on the command line so that the log has something to leak; it is
    // looked for below.
    EXPECT_EQ(run({"-START", "-ERRORLOG", "-SQLPASS:titok123"}), 1);
    // An empty old value means that nothing was stored, so the entry is removed and not written
    // back empty.
    if (regi.isEmpty())
      platform::SettingsStore::remove(gep ? platform::Store::Machine : platform::Store::User,
                                      mentes::kBeallitasKulcs + (gep ? QString() : QStringLiteral("\\Beállítások")), e.beallitas);
    else
      RegistryIr(gep ? 0 : 1, gep ? "" : "Beállítások", e.beallitas, regi);
    EXPECT_EQ(QDir(mappa_).entryList(QDir::Files), QStringList{"fajl"}) << "nothing written";
    const QStringList naplo = QDir(naploMappa()).entryList({"dbvault_errorlog_*.txt"});
    // Exactly one log per round holds only because each round deletes its own at the end.
    ASSERT_EQ(naplo.size(), 1);
    QFile f(naploMappa() + "/" + naplo[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(mod(f.fileName()), 0600);
    const QByteArray b = f.readAll();
    EXPECT_TRUE(b.contains(e.naplo)) << b.toStdString();
    EXPECT_FALSE(b.contains("titok123"));
    ASSERT_TRUE(f.remove());
  }
  // Without -ERRORLOG no file is written, and the exit code still tells.
  RegistryIr(1, "Beállítások", "Automatamentés útvonal", mappa_ + "/fajl/mentes");
  EXPECT_EQ(run({"-START"}), 1);
  EXPECT_TRUE(QDir(naploMappa()).entryList({"dbvault_errorlog_*"}).isEmpty());
}

}  // namespace
