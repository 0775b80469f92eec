// The company register: deletion, backups by hand and restores, with their checks.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTest>

#include "core/cegek.h"
#include "core/mainform.h"
#include "platform/backup/infofajl.h"
#include "platform/backup/mentesfajlok.h"
#include "platform/widgets/registergrid.h"
#include "tests/core/cegek_fixture.h"

namespace {

using platform::Answer;

// Opens the register on a chosen company and records what it asks of the program: a shutdown is
// counted in leallitas_ and a menu's name is kept in menu_, so neither really happens. The session
// works in beta_, which makes alfa_ the company not in use. The tests compare checksums taken
// before and after each operation.
class Cegek : public CegekTest {
 protected:
  void SetUp() override {
    CegekTest::SetUp();
    ketCeg();
    Munkamenet().AktualisCegID = beta_;
  }
  // An open register on the company's row.
  std::unique_ptr<TCegekForm> form(int id) {
    auto f = std::make_unique<TCegekForm>();
    // Both callbacks capture the fixture, so a form must not outlive the test that opened it.
    f->ProgramLeallitas = [this] { ++leallitas_; };
    f->MenuMegnyitas = [this](QMenu* m) { menu_ = m->objectName(); };
    f->show();
    // A non-fatal check, because ASSERT_TRUE returns without a value and can't be used in a
    // function that returns one.
    EXPECT_TRUE(f->wwDBGrid1->Pozicional("ID", id));
    return f;
  }
  QString cegnev(int id) { return rc().scalar(QString("select CEGNEV from CEGEK where ID=%1").arg(id)).toString(); }
  // Reads through a connection of its own, held only for the call. One that stayed open would
  // count as another user and make a deletion refuse, as a later test shows.
  QString kov(int id) {
    auto c = open(id);
    return c->scalar("select ertek from beallitasok where cim='NAVONLINE-KOVSORSZAMCHECK'").toString();
  }
  void setKov(int id, const QString& v) {
    auto c = open(id);
    // Deleting first leaves exactly one row, whether or not the setting existed before.
    ASSERT_TRUE(c->execBatch({"delete from beallitasok where cim='NAVONLINE-KOVSORSZAMCHECK'",
                              "insert into beallitasok (cim,ertek) values ('NAVONLINE-KOVSORSZAMCHECK','" + v + "')"}));
  }
  // Makes one update, one delete and one insert, each in a different table, so a restore has to
  // undo all three kinds of change to bring the checksum back.
  void change(int id) {
    auto c = open(id);
    ASSERT_TRUE(c->execBatch({"update beallitasok set ertek='megváltozott'", "delete from fizmod",
                              "insert into ugyfel (szlanev) values ('Új partner')"}));
  }
  // A company backup by hand into the folder; returns its path.
  QString backup(int id) {
    const QString path = mappa_ + "/" + mentes::KeziCegMentesNev(cegnev(id), adatbazis(id));
    testsupport::DialogGuard d;
    // The script follows the order in which the dialogs appear: the question, the file name, the
    // result. It must be complete before the click, which runs through all of them.
    d->answer(Answer::Yes, "adatainak elmentésére készül").fileName(path).expectMessage("Információ", "A mentés sikeresen befejeződött!");
    auto f = form(id);
    f->Kivlasztottcgmentse1Click();
    return path;
  }
  // Writes an information file from (section, key, value) triples, so a test can leave out or
  // falsify single entries.
  void writeInfo(const QString& path, const QList<std::tuple<QString, QString, QString>>& kulcsok) {
    mentes::InfoFajl f;
    for (const auto& [sz, k, v] : kulcsok) f.beallit(sz, k, v);
    ASSERT_TRUE(f.kiir(path));
  }
  int leallitas_ = 0;
  QString menu_;
};

TEST_F(Cegek, CompanyBackupAndRestoreGiveBackEveryTableAndForceTheNumberCheckInTheCopy) {
  setKov(beta_, "0");
  const int build = rc().scalar(QString("select BUILDNO from CEGEK where ID=%1").arg(beta_)).toInt();
  // Taken while the number check is "0". The restored copy comes back with "1", so the test sets
  // "0" again before comparing with this value.
  const QByteArray before = checksum(beta_);
  const QString path = backup(beta_);
  EXPECT_EQ(kov(beta_), "0");  // the live database gets its value back
  // Each backup raises the company's build number by one and fills in the time of the last backup.
  EXPECT_EQ(rc().scalar(QString("select BUILDNO from CEGEK where ID=%1").arg(beta_)).toInt(), build + 1);
  EXPECT_FALSE(rc().scalar(QString("select UTOLSOMENTES from CEGEK where ID=%1").arg(beta_)).isNull());
  const auto info = mentes::InfoFajl::beolvas(mentes::InfoFajlIrasra(path));
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->ertek(mentes::kSzakaszInfo, "Mentett cég neve"), cegnev(beta_));
  EXPECT_EQ(info->ertek(mentes::kSzakaszInfo, "Adatbázis eredeti neve"), adatbazis(beta_));
  // The two files are the backup set and its information file.
  EXPECT_EQ(QDir(mappa_).entryList(QDir::Files).size(), 2) << "no temporary file is left";

  change(beta_);
  // Without a visible difference here, the equality at the end would prove nothing about the
  // restore.
  ASSERT_NE(checksum(beta_), before);
  // Restoring the company one works in ends the program.
  openMain(beta_);
  {
    testsupport::DialogGuard d;
    d->answer(Answer::Yes, "visszatöltésére készül")
        .fileName(path)
        .expectMessage("Információ", "A visszatöltés sikeresen befejeződött!")
        .expectMessage("Információ", "azonnali újraindítása szükséges");
    auto f = form(beta_);
    f->Kivlasztottcgvisszatltse1Click();
  }
  // The shutdown callback ran once and the main connection is closed, because the database it used
  // was replaced.
  EXPECT_EQ(leallitas_, 1);
  EXPECT_FALSE(DataModule1().MainConnection.isOpen());
  // The live value was "0" at the time of the backup, so the "1" comes from the copy.
  EXPECT_EQ(kov(beta_), "1");
  setKov(beta_, "0");
  EXPECT_EQ(checksum(beta_), before);
}

TEST_F(Cegek, AnotherCompanysBackupAsksFirstAndADamagedSetChangesNothing) {
  const QString path = backup(alfa_);
  change(beta_);
  const QByteArray changed = checksum(beta_);
  {
    testsupport::DialogGuard d;
    // Three dialogs: the user agrees to restore, picks alfa_'s file for beta_, then answers No
    // when told that it holds another company's data.
    d->answer(Answer::Yes, "visszatöltésére készül").fileName(path).answer(Answer::No, "adatait tartalmazza");
    form(beta_)->Kivlasztottcgvisszatltse1Click();
  }
  EXPECT_EQ(checksum(beta_), changed);
  // A truncated set with a whole information file.
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  // Only the set is halved. Its information file still passes the checks, so the failure comes
  // during the restore itself and not before it.
  ASSERT_TRUE(f.resize(f.size() / 2));
  f.close();
  // Opened so that the check below can show that a failed restore leaves the current company's
  // connection open.
  openMain(beta_);
  {
    testsupport::DialogGuard d;
    d->answer(Answer::Yes, "visszatöltésére készül")
        .fileName(path)
        .answer(Answer::Yes, "adatait tartalmazza")
        .expectMessage("Figyelmeztetés", "visszatöltése során hiba lépett fel!");
    form(beta_)->Kivlasztottcgvisszatltse1Click();
  }
  // The checksum is that of the changed data: the failed restore neither emptied the database nor
  // loaded half of the set.
  EXPECT_EQ(checksum(beta_), changed);
  EXPECT_TRUE(DataModule1().MainConnection.isOpen()) << "the company one works in stays open";
  EXPECT_EQ(leallitas_, 0);
}

TEST_F(Cegek, AnUnwritableOrFullFolderLeavesTheEarlierBackupAsItWas) {
  {
    // A plain file named like a folder: nothing can be created under it, whatever rights the test
    // runs with.
    QFile akadaly(mappa_ + "/fajl");
    ASSERT_TRUE(akadaly.open(QIODevice::WriteOnly));
  }
  {
    testsupport::DialogGuard d;
    d->answer(Answer::Yes, "adatainak elmentésére készül")
        .fileName(mappa_ + "/fajl/a.grm")
        .expectMessage("Figyelmeztetés", "információs fájl (" + mappa_ + "/fajl/a.gri) létrehozása közben!");
    form(alfa_)->Kivlasztottcgmentse1Click();
  }
  // Nothing has backed up alfa_ in this test, so a value here would mean that the failed attempt
  // was recorded as a backup.
  EXPECT_TRUE(rc().scalar(QString("select UTOLSOMENTES from CEGEK where ID=%1").arg(alfa_)).isNull());
  // A folder too small for the set: a 16 kB file system of its own, where one can be mounted.
  const QString kicsi = mappa_ + "/kicsi";
  QDir().mkpath(kicsi);
  // Mounting needs rights that the test may not have. The skip leaves the test here, after the
  // unwritable folder has already been checked.
  if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=16k", "tmpfs", kicsi}) != 0) GTEST_SKIP() << "no tmpfs mount here";
  // Unmounts on every way out, a failed ASSERT included. The file opened for reading further down
  // is declared later, so it is destroyed, and closed, before this runs.
  struct Leszerel {
    QString m;
    ~Leszerel() { QProcess::execute("umount", {m}); }
  } leszerel{kicsi};
  const QString cel = kicsi + "/a.grm";
  for (const QString& f : {cel, kicsi + "/a.gri"}) {
    QFile x(f);
    ASSERT_TRUE(x.open(QIODevice::WriteOnly));
    // A known content in both files, to tell the earlier backup from anything the failed one
    // writes.
    x.write("korábbi");
  }
  {
    testsupport::DialogGuard d;
    d->answer(Answer::Yes, "adatainak elmentésére készül").fileName(cel).expectMessage("Figyelmeztetés", "a mentés nem sikerült!");
    form(alfa_)->Kivlasztottcgmentse1Click();
  }
  // Exactly the two earlier names: the failed backup left no partial or temporary file beside
  // them.
  EXPECT_EQ(QDir(kicsi).entryList(QDir::Files, QDir::Name), (QStringList{"a.gri", "a.grm"}));
  QFile x(cel);
  ASSERT_TRUE(x.open(QIODevice::ReadOnly));
  EXPECT_EQ(x.readAll(), QByteArray("korábbi"));
}

// Calls AdatbazisVisszatoltes() directly with prepared information files. No minta.grm is ever
// written, so a true result rests on the information file alone. The third argument is true for
// the system part of a whole restore, the fourth for a company part, and both are false for a
// single company.
TEST_F(Cegek, InformationFileChecksRefuseInTheirOrder) {
  const QString path = mappa_ + "/minta.grm";
  const QString gri = mappa_ + "/minta.gri";
  const QString motor = testsupport::testEngine().name();
  // Whichever engine the tests run on, this is the name of the other one.
  const QString masik = motor == "SQLite" ? "PostgreSQL" : "SQLite";
  const QString info = mentes::kSzakaszInfo;
  struct Eset {
    const char* mi;
    QList<std::tuple<QString, QString, QString>> kulcsok;
    const char* uzenet;  // "" = passes
  };
  // Has to equal alfa_'s name, since a backup of another company brings up a question that the
  // passing cases don't script.
  const QString nev = uniq("Alfa ");
  // Each case passes the checks before the one it fails. The blank in " S1" is not trimmed away.
  // Build 1001 is refused and 999 accepted, so these two values must be kept on either side of the
  // program's own build when that changes.
  const QList<Eset> esetek = {
      {"missing", {}, "GRI kiterjesztésű információs fájl hiányzik vagy érvénytelen!\r(" },
      {"blank before S1", {{info, "Program típus", " S1"}}, "nem kompatilibis ezzel a programmal!"},
      {"newer build", {{info, "Program típus", "S1"}, {info, "Program verzió", "3.0.0.1001"}, {info, "Adatbázis motor", motor}},
       "egy frissebb verziójával készült!"},
      {"other engine", {{info, "Program típus", "S1"}, {info, "Adatbázis motor", masik}}, "adatbázis-motorral"},
      {"older build, same company",
       {{info, "Program típus", "S1"}, {info, "Program verzió", "3.0.0.999"}, {info, "Mentett cég neve", nev}, {info, "Adatbázis motor", motor}},
       ""},
      {"no version, same company", {{info, "Program típus", "S1"}, {info, "Mentett cég neve", nev}, {info, "Adatbázis motor", motor}}, ""},
  };
  for (const Eset& e : esetek) {
    SCOPED_TRACE(e.mi);
    // Removes the previous case's file, because a case without keys writes none and would
    // otherwise read the old one.
    QFile::remove(gri);
    if (!e.kulcsok.isEmpty()) writeInfo(gri, e.kulcsok);
    testsupport::DialogGuard d;
    if (*e.uzenet) d->expectMessage("Figyelmeztetés", QString::fromUtf8(e.uzenet));
    auto f = form(alfa_);
    // An empty message stands for a pass: no dialog is scripted and the result must be true. With
    // a message, the result must be false.
    EXPECT_EQ(f->AdatbazisVisszatoltes(rc(), path, false, false, true), !*e.uzenet);
    if (std::string(e.mi) == "missing") {
      EXPECT_TRUE(d->messages().value(0).text.contains(gri));
    }
  }
  // "._grm" reads "._gri"; ".GRM" the plain ".gri".
  writeInfo(mappa_ + "/masik._gri", {{info, "Program típus", "S1"}, {info, "Mentett cég neve", nev}, {info, "Adatbázis motor", motor}});
  {
    testsupport::DialogGuard d;
    EXPECT_TRUE(form(alfa_)->AdatbazisVisszatoltes(rc(), mappa_ + "/masik._GRM", false, false, true));
    // Relies on minta.gri as the last case of the loop left it, which is one that passes.
    EXPECT_TRUE(form(alfa_)->AdatbazisVisszatoltes(rc(), mappa_ + "/minta.GRM", false, false, true));
  }
  // A whole restore needs the original name (one of ours) and a list of company files.
  writeInfo(gri, {{info, "Program típus", "S1"}, {info, "Adatbázis motor", motor}, {info, "Adatbázis eredeti neve", "postgres"}});
  {
    testsupport::DialogGuard d;
    // The entry is there, but "postgres" is not a database name of this program, so it is refused
    // with the same message as a missing one.
    d->expectMessage("Figyelmeztetés", "az adatbázis eredeti nevét tároló bejegyzés hiányos!");
    EXPECT_FALSE(form(alfa_)->AdatbazisVisszatoltes(rc(), path, false, true, true));
  }
  // A company of a whole restore never goes into the system database, nor the system into a company.
  {
    testsupport::DialogGuard d;
    // The two refusals are mirror images: the system's name in a company part, then a company's
    // name in the system part.
    d->expectMessage("Figyelmeztetés", "hiányos!").expectMessage("Figyelmeztetés", "hiányos!");
    writeInfo(gri, {{info, "Program típus", "S1"}, {info, "Adatbázis motor", motor}, {info, "Adatbázis eredeti neve", sys_}});
    EXPECT_FALSE(form(alfa_)->AdatbazisVisszatoltes(rc(), path, false, true, true));
    writeInfo(gri, {{info, "Program típus", "S1"}, {info, "Adatbázis motor", motor}, {info, "Adatbázis eredeti neve", adatbazis(alfa_)}});
    EXPECT_FALSE(form(alfa_)->AdatbazisVisszatoltes(rc(), path, true, false, true));
  }
  writeInfo(gri, {{info, "Program típus", "S1"}, {info, "Adatbázis motor", motor}, {info, "Adatbázis eredeti neve", sys_}});
  {
    testsupport::DialogGuard d;
    // With the system's own name the previous check passes, so the next one is reached: the file
    // has no list of companies.
    d->expectMessage("Figyelmeztetés", "a cégmentés fájlneveinek felsorolására vonatkozó bejegyzés hiányos!");
    EXPECT_FALSE(form(alfa_)->AdatbazisVisszatoltes(rc(), path, true, false, true));
  }
}

TEST_F(Cegek, WholeSystemBackupAndRestoreGiveBackTheSystemAndEveryCompany) {
  const QString grs = mappa_ + "/" + mentes::kKeziRendszerMentesNev;
  {
    testsupport::DialogGuard d;
    d->answer(Answer::Yes, "teljes rendszer elmentésére").fileName(grs).expectMessage("Információ", "A mentés sikeresen befejeződött!");
    form(alfa_)->Teljesrendszersszescgmentse1Click();
  }
  const auto info = mentes::InfoFajl::beolvas(mentes::InfoFajlIrasra(grs));
  ASSERT_TRUE(info.has_value());
  const auto cegek = info->szakasz(mentes::kSzakaszCegek);
  ASSERT_EQ(cegek.size(), 2);
  // The section holds file names without a folder, so they are looked up beside the system backup.
  for (const auto& [k, v] : cegek) EXPECT_TRUE(QFileInfo::exists(mappa_ + "/" + v)) << v.toStdString();
  EXPECT_EQ(info->ertek(mentes::kSzakaszInfo, "Cégek száma"), "2");
  // The state to return to, taken after the backup and before the changes. Companies, users and
  // rights are compared by checksum, the renamed company by its name.
  const QByteArray a = checksum(alfa_), b = checksum(beta_);
  const QByteArray s = testsupport::tablaChecksum(rc(), {"FELHASZNALOK", "JOGOSULTSAGOK"});
  const QString alfaNev = cegnev(alfa_);

  change(alfa_);
  change(beta_);
  ASSERT_TRUE(rc().exec(QString("update CEGEK set CEGNEV='Átnevezett' where ID=%1").arg(alfa_)));
  ASSERT_TRUE(rc().exec("insert into FELHASZNALOK (LOGINNAME, PASSWORD, FULLNAME) values ('uj', '', 'Új')"));
  {
    // A missing company file is refused before anything changes.
    const QString elso = mappa_ + "/" + cegek[0].second;
    ASSERT_TRUE(QFile::rename(elso, elso + ".felre"));
    testsupport::DialogGuard d;
    d->answer(Answer::Yes, "korábbi rendszerállapot").fileName(grs).expectMessage("Figyelmeztetés", "GRI kiterjesztésű");
    // Both the set and its information file are moved away before the click. The refusal names the
    // information file, as that is checked first.
    ASSERT_TRUE(QFile::rename(mentes::InfoFajlIrasra(elso), mentes::InfoFajlIrasra(elso) + ".felre"));
    form(alfa_)->Teljesrendszervisszatltse1Click();
    // Both files go back to their names, since the next block restores from the same backup.
    ASSERT_TRUE(QFile::rename(elso + ".felre", elso));
    ASSERT_TRUE(QFile::rename(mentes::InfoFajlIrasra(elso) + ".felre", mentes::InfoFajlIrasra(elso)));
    // The new name is still there, so the system database was not replaced before the company
    // files were checked.
    EXPECT_EQ(cegnev(alfa_), "Átnevezett");
    EXPECT_EQ(leallitas_, 0);
  }
  {
    testsupport::DialogGuard d;
    d->answer(Answer::Yes, "korábbi rendszerállapot")
        .fileName(grs)
        .expectMessage("Információ", "A visszatöltés sikeresen befejeződött!")
        .expectMessage("Információ", "azonnali újraindítása szükséges");
    form(alfa_)->Teljesrendszervisszatltse1Click();
  }
  EXPECT_EQ(leallitas_, 1);
  EXPECT_FALSE(rc().isOpen());
  // The restore closed the system connection, so it has to be opened again before anything is read
  // through rc().
  reconnectSystem();
  EXPECT_EQ(cegnev(alfa_), alfaNev);
  EXPECT_EQ(testsupport::tablaChecksum(rc(), {"FELHASZNALOK", "JOGOSULTSAGOK"}), s);
  EXPECT_EQ(checksum(alfa_), a);
  EXPECT_EQ(checksum(beta_), b);
}

TEST_F(Cegek, DeletionRefusesTheCurrentCompanyAndRemovesRowsAndDatabase) {
  {
    testsupport::DialogGuard d;
    // beta_ is the current company, so it is refused at once, without the question about deleting.
    d->expectMessage("Figyelmeztetés", "jelenleg is használatban van!");
    form(beta_)->TorlesActExecute();
  }
  const QString db = adatbazis(alfa_);
  // Gives alfa_ a row of rights, so that the zero count after the deletion means something.
  ASSERT_TRUE(rc().exec(QString("insert into JOGOSULTSAGOK (CEGID,FELHASZNALOID,LETILTOTTFUNKCIO) values (%1,2,'X')").arg(alfa_)));
  {
    testsupport::DialogGuard d;
    d->answer(Answer::No, "véglegesen törölni");
    form(alfa_)->TorlesActExecute();
  }
  // Answering No keeps the database. The same check turns false after the Yes below.
  EXPECT_TRUE(testsupport::testEngine().databaseExists(testsupport::serverParams(), db, nullptr));
  {
    testsupport::DialogGuard d;
    d->answer(Answer::Yes, "véglegesen törölni");
    form(alfa_)->TorlesActExecute();
  }
  EXPECT_FALSE(testsupport::testEngine().databaseExists(testsupport::serverParams(), db, nullptr));
  EXPECT_EQ(rc().scalar(QString("select count(*) from CEGEK where ID=%1").arg(alfa_)).toInt(), 0);
  EXPECT_EQ(rc().scalar(QString("select count(*) from JOGOSULTSAGOK where CEGID=%1").arg(alfa_)).toInt(), 0);
  // A company whose database is already gone still deletes.
  const int gamma = create(uniq("Gamma "));
  // Drops the database behind the program's back. The deletion must then still remove the
  // company's row, or it could never be cleared from the register.
  ASSERT_TRUE(testsupport::testEngine().dropDatabase(testsupport::serverParams(), adatbazis(gamma), nullptr));
  {
    testsupport::DialogGuard d;
    d->answer(Answer::Yes, "véglegesen törölni");
    form(gamma)->TorlesActExecute();
  }
  EXPECT_EQ(rc().scalar(QString("select count(*) from CEGEK where ID=%1").arg(gamma)).toInt(), 0);
}

TEST_F(Cegek, ACompanySomebodyElseWorksInIsNeitherDeletedNorRestoredAndLosesNothing) {
  const QString path = backup(alfa_);
  change(alfa_);
  const QByteArray changed = checksum(alfa_);
  const QString db = adatbazis(alfa_);
  {
    // Another connection, in this program or another: the deletion is refused before anything goes.
    auto masik = open(alfa_);
    // The query makes sure that the second connection is really in use. It is closed at the end of
    // this block, so the later steps meet only the other program.
    ASSERT_TRUE(masik->scalar("select count(*) from beallitasok").isValid());
    testsupport::DialogGuard d;
    d->answer(Answer::Yes, "véglegesen törölni")
        .expectMessage("Figyelmeztetés", "A cég adatbázisának eltávolítása a kiszolgálóról nem sikerült!");
    form(alfa_)->TorlesActExecute();
    EXPECT_TRUE(d->messages().value(0).text.contains("Az adatbázist jelenleg használja:"));
  }
  // The database, the row and the data are all checked, because a deletion that removed the row
  // first would leave a database that no company points to.
  EXPECT_TRUE(testsupport::testEngine().databaseExists(testsupport::serverParams(), db, nullptr));
  EXPECT_EQ(rc().scalar(QString("select count(*) from CEGEK where ID=%1").arg(alfa_)).toInt(), 1);
  EXPECT_EQ(checksum(alfa_), changed);
  // Another program holds it: the restore is refused and names the program.
  auto program = masikProgram(alfa_);
  {
    testsupport::DialogGuard d;
    d->answer(Answer::Yes, "visszatöltésére készül")
        .fileName(path)
        .expectMessage("Figyelmeztetés", "más felhasználó is használja a felülírni kívánt adatbázist");
    form(alfa_)->Kivlasztottcgvisszatltse1Click();
    const QString uzenet = d->messages().value(0).text;
    // What identifies the holder depends on the engine: the machine's name with PostgreSQL,
    // otherwise the name of the other program.
    EXPECT_TRUE(uzenet.contains(testsupport::usingPostgres() ? QSysInfo::machineHostName() : QString("brenvik_cegtart")))
        << uzenet.toStdString();
    EXPECT_TRUE(uzenet.contains("lépjenek ki ebből a cégből"));
  }
  EXPECT_EQ(checksum(alfa_), changed);
  // Its own work goes on in the database it had.
  leallit(*program);
  EXPECT_EQ(program->exitCode(), 0);
  // Once it has left, both work.
  {
    testsupport::DialogGuard d;
    d->answer(Answer::Yes, "visszatöltésére készül").fileName(path).expectMessage("Információ", "A visszatöltés sikeresen befejeződött!");
    form(alfa_)->Kivlasztottcgvisszatltse1Click();
  }
  // The backup was made before change(), so a successful restore must give a different checksum
  // from the changed data.
  EXPECT_NE(checksum(alfa_), changed);
  {
    testsupport::DialogGuard d;
    d->answer(Answer::Yes, "véglegesen törölni");
    form(alfa_)->TorlesActExecute();
  }
  EXPECT_FALSE(testsupport::testEngine().databaseExists(testsupport::serverParams(), db, nullptr));
}

TEST_F(Cegek, AWholeRestoreKeepsTheCompanyAnotherProgramHoldsAndRestoresTheOthers) {
  const QString grs = mappa_ + "/" + mentes::kKeziRendszerMentesNev;
  {
    testsupport::DialogGuard d;
    d->answer(Answer::Yes, "teljes rendszer elmentésére").fileName(grs).expectMessage("Információ", "A mentés sikeresen befejeződött!");
    form(alfa_)->Teljesrendszersszescgmentse1Click();
  }
  // beta_ is measured before the changes and alfa_ after them, because beta_ has to return to the
  // backup while alfa_, held by the other program, has to keep its current data.
  const QByteArray b = checksum(beta_);
  const QString alfaNev = cegnev(alfa_), betaNev = cegnev(beta_);
  change(alfa_);
  change(beta_);
  const QByteArray alfaMost = checksum(alfa_);
  // A company made after the backup: the restored system does not list it, its data stay.
  const int gamma = create(uniq("Gamma "));
  // Kept now, because the restored register has no row for this company from which the name could
  // be read.
  const QString gammaDb = adatbazis(gamma);
  auto program = masikProgram(alfa_);
  openMain(beta_);
  {
    testsupport::DialogGuard d;
    d->answer(Answer::Yes, "korábbi rendszerállapot")
        .fileName(grs)
        .expectMessage("Figyelmeztetés", "A visszatöltés nem sikerült minden cégnél!")
        .expectMessage("Információ", "azonnali újraindítása szükséges");
    form(alfa_)->Teljesrendszervisszatltse1Click();
    const QString uzenet = d->messages().value(0).text;
    // Cuts out the part about the companies that were kept. The list of those not in the backup
    // follows it, so the search for beta_'s name stops at "nem szereplő".
    const QString megtartott = uzenet.mid(uzenet.indexOf("megtartották"));
    EXPECT_TRUE(megtartott.contains(alfaNev)) << uzenet.toStdString();
    EXPECT_FALSE(megtartott.left(megtartott.indexOf("nem szereplő")).contains(betaNev)) << uzenet.toStdString();
    EXPECT_TRUE(uzenet.contains(uniq("Gamma "))) << uzenet.toStdString();
  }
  // One company was left out, but the system database was replaced, so the program still has to
  // restart.
  EXPECT_EQ(leallitas_, 1);
  leallit(*program);
  reconnectSystem();
  EXPECT_EQ(checksum(alfa_), alfaMost) << "the company in use keeps its current data";
  EXPECT_EQ(checksum(beta_), b);
  EXPECT_EQ(rc().scalar(QString("select count(*) from CEGEK where ID=%1").arg(gamma)).toInt(), 0);
  // The row went with the old register, yet the database stays: a restore doesn't drop data that
  // the backup knows nothing of.
  EXPECT_TRUE(testsupport::testEngine().databaseExists(testsupport::serverParams(), gammaDb, nullptr));
}

TEST_F(Cegek, AWholeRestoreWhileSomebodyIsInTheProgramChangesNothing) {
  const QString grs = mappa_ + "/" + mentes::kKeziRendszerMentesNev;
  {
    testsupport::DialogGuard d;
    d->answer(Answer::Yes, "teljes rendszer elmentésére").fileName(grs).expectMessage("Információ", "A mentés sikeresen befejeződött!");
    form(alfa_)->Teljesrendszersszescgmentse1Click();
  }
  change(alfa_);
  const QByteArray a = checksum(alfa_);
  // Another workstation's program holds the system database.
  auto masik = connect(sys_, "MasikMunkaallomas");
  // A held company is only left out of a whole restore, but a held system database stops it
  // entirely, before any company is touched.
  ASSERT_TRUE(masik->scalar("select count(*) from cegek").isValid());
  {
    testsupport::DialogGuard d;
    d->answer(Answer::Yes, "korábbi rendszerállapot")
        .fileName(grs)
        .expectMessage("Figyelmeztetés", "A rendszeradatbázis eltávolítása a kiszolgálóról nem sikerült!");
    form(alfa_)->Teljesrendszervisszatltse1Click();
    EXPECT_TRUE(d->messages().value(0).text.contains("lépjenek ki a programból"));
  }
  EXPECT_EQ(leallitas_, 0) << "nothing changed: the program goes on";
  EXPECT_TRUE(rc().isOpen());
  EXPECT_EQ(checksum(alfa_), a);
}

TEST_F(Cegek, BackupAndRestoreOnlyOnTheServerAndOneCompanyBacksUpTheWholeSystem) {
  {
    testsupport::DialogGuard d;
    form(alfa_)->MentActExecute();
    // The menu offers a choice between one company and the whole system, which makes sense only
    // while there are several companies.
    EXPECT_EQ(menu_, "MentMenu");  // two companies: the menu
    form(alfa_)->VisszatoltesActExecute();
    EXPECT_EQ(menu_, "ToltMenu");
  }
  // Makes the server another machine than this one, so both functions refuse and name it in the
  // message.
  Munkamenet().SQLAdatforras = "MASIKGEP\\OSKAVEL";
  Munkamenet().SzerverNev = "MASIKGEP";
  {
    testsupport::DialogGuard d;
    d->expectMessage("Figyelmeztetés", "A Mentés funkció csak a kiszolgáló gépről (MASIKGEP) indítható!")
        .expectMessage("Figyelmeztetés", "A Visszatöltés funkció csak a kiszolgáló gépről (MASIKGEP) indítható!");
    form(alfa_)->MentActExecute();
    form(alfa_)->VisszatoltesActExecute();
  }
  const auto p = testsupport::serverParams();
  Munkamenet().SQLAdatforras = p.dataSource;
  // Leaves beta_ as the only company. The form must open on beta_ from here on, since alfa_ has no
  // row to stand on.
  ASSERT_TRUE(rc().exec(QString("delete from CEGEK where ID=%1").arg(alfa_)));
  {
    testsupport::DialogGuard d;
    d->answer(Answer::No, "teljes rendszer elmentésére");
    // Still holds "ToltMenu" from the first block. Emptied, it shows that a single company goes
    // straight to the question about the whole system.
    menu_.clear();
    form(beta_)->MentActExecute();
    EXPECT_TRUE(menu_.isEmpty());
  }
}

TEST_F(Cegek, RenamingTheCurrentCompanyChangesTheMainWindowsCaption) {
  TMainForm w;
  // The tooltip starts with the old name, so the new one can only come from the rename.
  w.FeliratCegnev->setToolTip(cegnev(beta_));
  testsupport::DialogGuard d;
  auto f = form(beta_);
  // Takes the editor's place: it renames the row in the database and returns its ID. The register
  // must then refresh both its own grid and the main window.
  f->SzerkesztoMegnyitas = [&](int id) {
    EXPECT_TRUE(rc().exec("update CEGEK set CEGNEV='Átnevezett Kft.' where ID=?", {id}));
    return id;
  };
  f->ModositActExecute();
  EXPECT_EQ(w.FeliratCegnev->toolTip(), "Átnevezett Kft.");
  EXPECT_EQ(f->wwDBGrid1->AktualisErtek("CEGNEV").toString(), "Átnevezett Kft.");
}

TEST_F(Cegek, KeysReachTheActions) {
  testsupport::DialogGuard d;
  auto f = form(alfa_);
  // Neither 0 nor a company's ID, so each key has to set it: Insert opens the editor with 0 for a
  // new company, Return with the ID of the current row.
  int megnyitott = -1;
  f->SzerkesztoMegnyitas = [&](int id) {
    megnyitott = id;
    return -1;
  };
  f->activateWindow();
  // Key shortcuts work only in the active window, and activation may arrive late, so the test
  // waits for it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
  QTest::keyClick(f.get(), Qt::Key_M, Qt::AltModifier);
  EXPECT_EQ(menu_, "MentMenu");
  QTest::keyClick(f.get(), Qt::Key_V, Qt::AltModifier);
  EXPECT_EQ(menu_, "ToltMenu");
  QTest::keyClick(f.get(), Qt::Key_Insert);
  EXPECT_EQ(megnyitott, 0);
  QTest::keyClick(f->wwDBGrid1, Qt::Key_Return);
  EXPECT_EQ(megnyitott, alfa_);
  // Typing in the grid searches; Esc leaves the search box without closing the window.
  QTest::keyClick(f->wwDBGrid1, Qt::Key_B);
  EXPECT_TRUE(f->KeresoMezo->hasFocus());
  // The grid stood on alfa_, so one typed letter both moved the focus to the search box and found
  // beta_.
  EXPECT_EQ(f->wwDBGrid1->AktualisErtek("ID").toInt(), beta_);
  QTest::keyClick(f->KeresoMezo, Qt::Key_Escape);
  EXPECT_TRUE(f->isVisible());
  // The first Esc went to the search box and only left it. This one goes to the form and closes
  // it.
  QTest::keyClick(f.get(), Qt::Key_Escape);
  EXPECT_FALSE(f->isVisible());
}

}  // namespace
