/*
 * Backs up, damages, restores and replaces a small database on the test engine, and judges the
 * result by a checksum of the table or by the bytes and permissions of the files. A restore goes
 * in three stages: the backup is verified, restored into a new staging database, and only then put
 * in the place of the target, so a failure before the last stage leaves the target alone. The
 * later tests drive the complete backup job, which writes a set and an info file, and make it fail
 * at chosen steps.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

#include "platform/backup/adatbazismentes.h"
#include "platform/backup/mentesfajlok.h"

#include "platform/settings/privatefiles.h"
#include "tests/support/tablachecksum.h"
#include "tests/support/testenv.h"

namespace {

class BackupSet : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    name_ = createDatabase();
    auto c = connect(name_);
    ASSERT_TRUE(c->exec("CREATE TABLE NEVEK (ID int IDENTITY(1,1) PRIMARY KEY, NEV varchar(30) NULL, "
                        "OSSZEG money NULL, KELT datetime NULL)"));
    ASSERT_TRUE(c->exec("CREATE INDEX IX_NEV ON NEVEK (NEV)"));
    // The names bring accents, mixed case and an apostrophe, which is doubled because the value
    // goes into a quoted SQL literal. The four rows take the ids 1 to 4.
    for (const char* n : {"árvíztűrő", "Csiga", "O'Brien", "cukor"})
      ASSERT_TRUE(c->exec(QStringLiteral("INSERT INTO NEVEK (NEV, OSSZEG, KELT) VALUES ('%1', 12.34567, '2024-03-05 10:11:12')")
                              .arg(QString::fromUtf8(n).replace('\'', QStringLiteral("''")))));
    file_ = env_->path() + "/set.grm";
  }
  // Opens a connection of its own and closes it on return, so it reads committed data and leaves
  // no session in the way of a later replace.
  QByteArray checksum() {
    auto c = connect(name_);
    return testsupport::tablaChecksum(*c, {"NEVEK"});
  }
  // Stops at the first stage that fails, with the reason left in error; name_ is not touched until
  // the staging copy is complete.
  bool restore(const QString& file, QString* error) {
    const QString staging = testsupport::uniqueDbName("stage");
    adopt(staging);
    const db::Engine& e = testsupport::testEngine();
    return e.verifyBackup(testsupport::serverParams(), file, error) &&
           e.restoreToNewDatabase(testsupport::serverParams(), file, staging, error) &&
           e.replaceDatabase(testsupport::serverParams(), staging, name_, true, error);
  }
  QString name_, file_;
};

TEST_F(BackupSet, RestoreGivesBackTheDataExactlyAndKeepsHungarianComparison) {
  const db::Engine& e = testsupport::testEngine();
  QString error;
  ASSERT_TRUE(e.backupDatabase(testsupport::serverParams(), name_, file_, &error)) << error.toStdString();
  const QByteArray before = checksum();
  {
    auto c = connect(name_);
    ASSERT_TRUE(c->exec("UPDATE NEVEK SET OSSZEG = 1"));
    ASSERT_TRUE(c->exec("INSERT INTO NEVEK (NEV) VALUES ('új')"));
  }
  // Proves that the edits changed the checksum, so that equality after the restore means
  // something.
  ASSERT_NE(checksum(), before);
  ASSERT_TRUE(restore(file_, &error)) << error.toStdString();
  EXPECT_EQ(checksum(), before);
  auto c = connect(name_);
  // The stored name is in lower case, so a match needs case folding of accented letters in the
  // restored database too.
  EXPECT_EQ(c->scalar("SELECT count(*) FROM NEVEK WHERE NEV = 'ÁRVÍZTŰRŐ'").toInt(), 1);
  // The identity goes on after the restored rows.
  ASSERT_TRUE(c->exec("INSERT INTO NEVEK (NEV) VALUES ('x')"));
  // The row added after the backup had taken id 5; with it gone, the four restored rows make 5 the
  // next id again, not 6.
  EXPECT_EQ(c->lastInsertId("NEVEK"), 5);
}

TEST_F(BackupSet, RestoreIntoAMissingDatabaseCreatesIt) {
  const db::Engine& e = testsupport::testEngine();
  QString error;
  ASSERT_TRUE(e.backupDatabase(testsupport::serverParams(), name_, file_, &error)) << error.toStdString();
  const QByteArray before = checksum();
  ASSERT_TRUE(e.dropDatabase(testsupport::serverParams(), name_, &error));
  ASSERT_TRUE(restore(file_, &error)) << error.toStdString();
  EXPECT_EQ(checksum(), before);
}

TEST_F(BackupSet, DamagedSetsAreRefusedAndTheDatabaseStaysAsItWas) {
  const db::Engine& e = testsupport::testEngine();
  QString error;
  ASSERT_TRUE(e.backupDatabase(testsupport::serverParams(), name_, file_, &error)) << error.toStdString();
  {
    auto c = connect(name_);
    ASSERT_TRUE(c->exec("UPDATE NEVEK SET OSSZEG = 1"));
  }
  // Differs from the checksum at backup time, so a target that got the backup's rows would show up
  // just as a damaged one would.
  const QByteArray changed = checksum();
  QFile f(file_);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray whole = f.readAll();
  f.close();
  struct Case {
    const char* what;
    QByteArray content;
  };
  const Case cases[] = {
      {"truncated", whole.left(whole.size() * 2 / 3)},
      {"not a backup", QByteArray("Ez egy szöveges fájl, nem mentés.\n").repeated(100)},
      {"empty", QByteArray()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString bad = env_->path() + "/bad.grm";
    QFile b(bad);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly | QIODevice::Truncate));
    b.write(c.content);
    b.close();
    error.clear();
    EXPECT_FALSE(e.verifyBackup(testsupport::serverParams(), bad, &error));
    EXPECT_FALSE(error.isEmpty());
    // Even past a skipped verification the staging restore fails and the target is untouched.
    const QString staging = testsupport::uniqueDbName("stage");
    adopt(staging);
    EXPECT_FALSE(e.restoreToNewDatabase(testsupport::serverParams(), bad, staging, &error));
    EXPECT_FALSE(e.databaseExists(testsupport::serverParams(), staging, nullptr));
    EXPECT_EQ(checksum(), changed);
  }
}

TEST_F(BackupSet, ReplacingADatabaseInUseByAnotherSessionIsRefusedUnlessEnded) {
  const db::Engine& e = testsupport::testEngine();
  QString error;
  ASSERT_TRUE(e.backupDatabase(testsupport::serverParams(), name_, file_, &error)) << error.toStdString();
  auto other = connect(name_, "OtherUser");
  ASSERT_TRUE(other->exec("UPDATE NEVEK SET OSSZEG = 2"));
  // Taken between the committed 2 and the open transaction that writes 3. Once that is rolled
  // back, finding this checksum again rules out both the 3 and the amounts from the backup.
  const QByteArray changed = checksum();
  // The other session is in the middle of a write.
  ASSERT_TRUE(other->begin());
  ASSERT_TRUE(other->exec("UPDATE NEVEK SET OSSZEG = 3"));
  const QString staging = testsupport::uniqueDbName("stage");
  adopt(staging);
  ASSERT_TRUE(e.restoreToNewDatabase(testsupport::serverParams(), file_, staging, &error)) << error.toStdString();
  EXPECT_FALSE(e.replaceDatabase(testsupport::serverParams(), staging, name_, false, &error));
  EXPECT_FALSE(error.isEmpty());
  other->rollback();
  other.reset();
  EXPECT_EQ(checksum(), changed);
}

// A file that can't be opened gives a marker text, so a missing file isn't mistaken for an empty
// one.
QByteArray tartalom(const QString& f) {
  QFile x(f);
  return x.open(QIODevice::ReadOnly) ? x.readAll() : QByteArray("(hiányzik)");
}

TEST_F(BackupSet, AFailureAtAnyStepLeavesTheEarlierBackupAsItWas) {
  auto c = connect(name_);
  const QString mappa = env_->path() + "/mentesek";
  ASSERT_TRUE(QDir().mkpath(mappa));
  mentes::MentesFeladat f;
  f.szerver = testsupport::serverParams();
  f.cel = mappa + "/a.grs";
  f.rendszer = true;  // no company row to update
  f.adatbazis = name_;
  f.programVerzio = "3.0.0.1000";
  ASSERT_TRUE(mentes::AdatbazisMentese(f, *c).ok());
  const QString info = mentes::InfoFajlIrasra(f.cel);
  const QByteArray set = tartalom(f.cel), gri = tartalom(info);
  // The extra row makes a new backup differ from the old one, so equal bytes below mean that the
  // earlier files were kept.
  ASSERT_TRUE(c->exec("INSERT INTO NEVEK (NEV) VALUES ('később')"));
  using L = mentes::MentesLepes;
  for (const L hibas : {L::InfoIras, L::Mentes, L::Ellenorzes, L::Megorzes, L::SetCsere, L::InfoCsere}) {
    SCOPED_TRACE(int(hibas));
    // Returning false for a step makes the job fail there. The lambda refers to the loop's own
    // hibas, so lepesProba must be set anew before the job runs again after that round.
    f.lepesProba = [&](L l) { return l != hibas; };
    EXPECT_FALSE(mentes::AdatbazisMentese(f, *c).ok());
    EXPECT_EQ(tartalom(f.cel), set);
    EXPECT_EQ(tartalom(info), gri);
    EXPECT_EQ(QDir(mappa).entryList(QDir::Files, QDir::Name), (QStringList{"a.gri", "a.grs"})) << "nothing left behind";
  }
  // Without an earlier backup a failed last step leaves nothing.
  f.cel = mappa + "/b.grs";
  // Here there is no old set to put back, so the new one has to be removed when the info file's
  // turn fails.
  f.lepesProba = [](L l) { return l != L::InfoCsere; };
  EXPECT_FALSE(mentes::AdatbazisMentese(f, *c).ok());
  EXPECT_FALSE(QFileInfo::exists(f.cel));
  EXPECT_FALSE(QFileInfo::exists(mentes::InfoFajlIrasra(f.cel)));
  // And the backup that succeeds replaces both.
  f.cel = mappa + "/a.grs";
  f.lepesProba = {};
  ASSERT_TRUE(mentes::AdatbazisMentese(f, *c).ok());
  EXPECT_NE(tartalom(f.cel), set);
  EXPECT_EQ(QDir(mappa).entryList(QDir::Files, QDir::Name), (QStringList{"a.gri", "a.grs"}));
}

TEST_F(BackupSet, DatabasesAndBackupsAreTheOwnersAloneWhateverTheUmask) {
  // With 022 a plainly created file would get 0644 and a directory 0755, so the 0600 and 0700
  // expected below can't come from the umask. The mask belongs to the whole process, and the
  // destructor of vissza puts it back even when an ASSERT leaves the test early.
  const mode_t regi = ::umask(022);
  struct Vissza {
    mode_t m;
    ~Vissza() { ::umask(m); }
  } vissza{regi};
  const db::Engine& e = testsupport::testEngine();
  auto mod = [](const QString& f) {
    struct stat st {};
    return ::stat(QFile::encodeName(f).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
  };
  const QString uj = createDatabase("uj");
  for (const QString& f : e.databaseFiles(testsupport::serverParams(), uj))
    if (QFileInfo::exists(f)) {
      EXPECT_EQ(mod(f), 0600) << f.toStdString();
    }
  {
    auto c = connect(uj);  // the files of an open database in WAL mode
    ASSERT_TRUE(c->exec("CREATE TABLE T (ID int IDENTITY(1,1) PRIMARY KEY)"));
    // Looks in the directory itself, so that files beside the database are checked even if
    // databaseFiles does not name them.
    const QDir d(QFileInfo(e.databaseFiles(testsupport::serverParams(), uj).value(0)).absolutePath());
    for (const QString& f : d.entryList({uj + ".sqlite*"}, QDir::Files)) EXPECT_EQ(mod(d.filePath(f)), 0600) << f.toStdString();
  }
  auto c = connect(name_);
  mentes::MentesFeladat f;
  f.szerver = testsupport::serverParams();
  f.cel = env_->path() + "/uj/mappa/a.grs";
  f.rendszer = true;
  f.adatbazis = name_;
  ASSERT_TRUE(platform::makePrivateDirs(QFileInfo(f.cel).absolutePath()));
  EXPECT_EQ(mod(env_->path() + "/uj"), 0700);
  EXPECT_EQ(mod(env_->path() + "/uj/mappa"), 0700);
  ASSERT_TRUE(mentes::AdatbazisMentese(f, *c).ok());
  EXPECT_EQ(mod(f.cel), 0600);
  EXPECT_EQ(mod(mentes::InfoFajlIrasra(f.cel)), 0600);
  // A restored database is the owner's too.
  const QString staging = testsupport::uniqueDbName("stage");
  adopt(staging);
  ASSERT_TRUE(e.restoreToNewDatabase(testsupport::serverParams(), f.cel, staging, nullptr));
  for (const QString& x : e.databaseFiles(testsupport::serverParams(), staging))
    if (QFileInfo::exists(x)) {
      EXPECT_EQ(mod(x), 0600) << x.toStdString();
    }
}

}  // namespace
