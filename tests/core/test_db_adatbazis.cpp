// Opening and creating databases, the names of new company databases, the server's files and
// versions, and the postcode file.
#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QFile>
#include <QStringEncoder>

#include "core/scriptunit.h"
#include "core/sqlhelpers.h"
#include "tests/core/adatbazis_fixture.h"

namespace {

using testsupport::DialogGuard;

class Adatbazis : public AdatbazisTest {
 protected:
  bool Letezik(const QString& nev) {
    return testsupport::testEngine().databaseExists(testsupport::serverParams(), nev, nullptr);
  }
  // A data source whose server refuses at once: a port nobody listens on, or (SQLite) another computer.
  static QString ElerhetetlenAdatforras() {
    return testsupport::usingPostgres() ? QStringLiteral("127.0.0.1\\1") : QStringLiteral("MASIKGEP\\OSKAVEL");
  }
};

TEST_F(Adatbazis, CompanyDatabaseIsCreatedOnceAndOpenedAfterwards) {
  const QString nev = UjCegesAdatbazis();
  EXPECT_TRUE(mc().isOpen());
  EXPECT_TRUE(Letezik(nev));
  EXPECT_FALSE(DataModule1().SzerverConnection.isOpen());  // open only while a database is opened
  ASSERT_TRUE(mc().exec("CREATE TABLE JEL (X int NULL)"));
  mc().close();
  // The second time the existing database is opened, with what it holds.
  ASSERT_TRUE(AdatbazisMegnyitasVagyLetrehozas(mc(), nev, nullptr));
  EXPECT_TRUE(TablaLetezik(mc(), "JEL"));
  // Text survives the round trip, so the accent check asks nothing.
  EXPECT_TRUE(EkezetVizsgalat(mc()));
}

TEST_F(Adatbazis, UnreachableServerIsExplainedOnceAndCreatesNothing) {
  Munkamenet().SQLAdatforras = ElerhetetlenAdatforras();
  RegistryIr(0, QString(), "Régi alapértelmezett SQL jelszó", "regi-jelszo");
  const QString nev = testsupport::uniqueDbName("nincs");
  adopt(nev);
  DialogGuard dialogs;
  // Attempts 1 and 2 are silent; the last one, with the empty password, explains the failure.
  dialogs->expectMessage("Figyelmeztetés", "Nem sikerült a kapcsolódás a kiszolgálóhoz (" + ElerhetetlenAdatforras() + ")!");
  EXPECT_FALSE(AdatbazisMegnyitasVagyLetrehozas(mc(), nev, nullptr));
  EXPECT_EQ(dialogs->messages().size(), 1);
  EXPECT_FALSE(mc().isOpen());
  EXPECT_FALSE(DataModule1().SzerverConnection.isOpen());
  EXPECT_EQ(RegistryOlvas(0, QString(), "OLDSQLPASS", "nincs"), "nincs");
  Munkamenet().SQLAdatforras = testsupport::serverParams().dataSource;
  EXPECT_FALSE(Letezik(nev));
  // Once this computer has connected, one attempt is made and it speaks up itself.
  RegistryIr(0, QString(), "OLDSQLPASS", "0");
  Munkamenet().SQLAdatforras = ElerhetetlenAdatforras();
  dialogs->expectMessage("Figyelmeztetés", "Lehetséges okok:");
  EXPECT_FALSE(AdatbazisMegnyitasVagyLetrehozas(mc(), nev, nullptr));
}

TEST_F(Adatbazis, WrongLoginIsRefusedByTheServer) {
  if (!testsupport::usingPostgres()) GTEST_SKIP() << "SQLite has no logins";
  Munkamenet().SQLFelhasznalo = "nincsilyenszerepkor";
  const QString nev = testsupport::uniqueDbName("login");
  adopt(nev);
  DialogGuard dialogs;
  dialogs->expectMessage("Figyelmeztetés", "Nem sikerült a kapcsolódás a kiszolgálóhoz");
  EXPECT_FALSE(AdatbazisMegnyitasVagyLetrehozas(mc(), nev, nullptr));
  EXPECT_FALSE(Letezik(nev));
}

TEST_F(Adatbazis, UnwritableSqliteDataFolderIsExplained) {
  if (testsupport::usingPostgres()) GTEST_SKIP() << "the data folder is the server's";
  // A folder that cannot be made: its parent is a plain file (refused even to root).
  QFile fajl(env_->path() + "/fajl");
  ASSERT_TRUE(fajl.open(QIODevice::WriteOnly));
  fajl.close();
  RegistryIr(0, QString(), "SQLite adatmappa", fajl.fileName() + "/adatok");
  DialogGuard dialogs;
  dialogs->expectMessage("Figyelmeztetés", "az SQLite adatmappa nem érhető el");
  EXPECT_FALSE(AdatbazisMegnyitasVagyLetrehozas(mc(), "ok_brenvik_teszt", nullptr));
  EXPECT_FALSE(QFileInfo::exists(fajl.fileName() + "/adatok"));
}

TEST_F(Adatbazis, NamesThatAreNoPlainNamesNeverReachTheServer) {
  DialogGuard dialogs;
  dialogs->expectMessage("Figyelmeztetés", "Nem sikerült a kapcsolódás az adatbázishoz (ok_brenvik_x; DROP DATABASE y)!");
  EXPECT_FALSE(AdatbazisMegnyitasVagyLetrehozas(mc(), "ok_brenvik_x; DROP DATABASE y", nullptr));
  dialogs->expectMessage("Figyelmeztetés", "(../../etc/ok_brenvik)");
  EXPECT_FALSE(AdatbazisMegnyitasVagyLetrehozas(mc(), "../../etc/ok_brenvik", nullptr));
  EXPECT_TRUE(AdatbazisVerzio(mc(), "x' or '1'='1").isEmpty());
  EXPECT_FALSE(AdatbazisKapcsolatokBontasa(mc(), "x; KILL 1"));
}

TEST_F(Adatbazis, ResetOffersToDropACompanyDatabaseThatDoesNotOpen) {
  Munkamenet().ResetKapcsolo = true;
  const QString nev = testsupport::uniqueDbName("reset");
  adopt(nev);
  DialogGuard dialogs;
  dialogs->answer(platform::Answer::No, "Biztos benne, hogy törölni kívánja ezt az adatbázist: " + nev);
  ASSERT_TRUE(AdatbazisMegnyitasVagyLetrehozas(mc(), nev, nullptr));
  EXPECT_TRUE(Letezik(nev));
}

TEST_F(Adatbazis, LeftoverFilesOfAnEarlierInstallationAreOfferedForDeletion) {
  const QString nev = testsupport::uniqueDbName("maradek");
  adopt(nev);
  const QStringList fajlok = testsupport::testEngine().databaseFiles(testsupport::serverParams(), nev);
  DialogGuard dialogs;
  if (!fajlok.isEmpty()) {
    // A log file without its database: a new database must not pick it up.
    QDir().mkpath(QFileInfo(fajlok[1]).path());
    QFile wal(fajlok[1]);
    ASSERT_TRUE(wal.open(QIODevice::WriteOnly));
    wal.write("a log of a database that is gone");
    wal.close();
    dialogs->answer(platform::Answer::Yes, "Kívánja törölni ezeket a fájlokat?");
  }
  ASSERT_TRUE(AdatbazisMegnyitasVagyLetrehozas(mc(), nev, nullptr));
  if (!fajlok.isEmpty()) {
    EXPECT_TRUE(dialogs->questions().last().contains(fajlok[0] + "\r" + fajlok[1]));
    EXPECT_FALSE(QFileInfo::exists(fajlok[1]) && QFileInfo(fajlok[1]).size() == 32);
  }
  EXPECT_TRUE(mc().exec("CREATE TABLE X (A int NULL)"));
  // The files of an existing database are in use; files elsewhere are never offered.
  if (!fajlok.isEmpty()) {
    EXPECT_TRUE(AdatbazisFajlHasznalatban(mc(), fajlok[0]));
    EXPECT_TRUE(AdatbazisFajlHasznalatban(mc(), "/tmp/" + nev + ".sqlite"));
  }
}

TEST_F(Adatbazis, VersionsAndTheServerLevelCalls) {
  const QString nev = UjCegesAdatbazis();
  bool ok = false;
  EXPECT_GT(AdatbazisVerzio(mc(), "master").toLongLong(&ok), 0);
  EXPECT_TRUE(ok);
  EXPECT_GT(AdatbazisVerzio(mc(), nev).toLongLong(&ok), 0);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(AdatbazisVerzio(mc(), "ok_brenvik_nincsilyen").isEmpty());
  EXPECT_FALSE(SQLAdatUtvonal(mc()).isEmpty());
  EXPECT_TRUE(AdatbazisKapcsolatokBontasa(mc(), "ok_brenvik_nincsilyen"));
  EXPECT_EQ(SQLSzolgaltatasInditas(Adatforras(), nullptr), 1);
  if (testsupport::usingPostgres()) {  // SQLite has nothing to start but its own folder
    Munkamenet().SQLAdatforras = ElerhetetlenAdatforras();
    EXPECT_EQ(SQLSzolgaltatasInditas(Adatforras(), nullptr), -1);
  }
}

TEST_F(Adatbazis, TheServerIsThisComputerOnlyWhenItsNameMatchesExactly) {
  Munkamenet().Szamitogepnev = "PC1";
  EXPECT_TRUE(SzerverEzASzamitogep("PC1\\OSKAVEL"));
  EXPECT_TRUE(SzerverEzASzamitogep("pc1\\OSKAVEL"));
  EXPECT_TRUE(SzerverEzASzamitogep(".\\OSKAVEL"));
  EXPECT_FALSE(SzerverEzASzamitogep("PC10\\OSKAVEL"));
  EXPECT_FALSE(SzerverEzASzamitogep("SRV\\PC1"));
}

class UjNev : public AdatbazisTest {
 protected:
  void SetUp() override {
    AdatbazisTest::SetUp();
    const QString nev = createDatabase("cegek");
    ASSERT_TRUE(AdatbazisKapcsolodas(rc(), Munkamenet().SQLJelszo, Munkamenet().SQLFelhasznalo, nev,
                                     Munkamenet().SQLAdatforras, true));
    ASSERT_TRUE(SQLSzkriptFuttatas(rc(), ScriptForm().Szkript("CreateTableRendszerCegek"), true));
  }
  void Ceg(const QString& cegnev, const QString& adatbazis) {
    ASSERT_TRUE(rc().exec("insert into CEGEK (CEGNEV,ADATBAZIS) values ('" + SQLSzoveg(cegnev) + "','" + adatbazis + "')"));
  }
};

TEST_F(UjNev, KeepsLettersAndDigitsOfTheCompanyName) {
  EXPECT_EQ(UjAdatbazisNev("Kovács és Társa Kft."), "ok_brenvik_KovcssTrsaKft");
  EXPECT_EQ(UjAdatbazisNev("Abcdefghij 12345 Zyx Kft."), "ok_brenvik_Abcdefghij12345");
  EXPECT_EQ(UjAdatbazisNev("O'Brien & Fiai"), "ok_brenvik_OBrienFiai");
  const QString ekezetes = UjAdatbazisNev("Őű É-Ó & Á!");
  EXPECT_TRUE(QRegularExpression("^ok_brenvik_DB\\d{1,5}$").match(ekezetes).hasMatch()) << ekezetes.toStdString();
}

TEST_F(UjNev, NamesAlreadyTakenGetANumber) {
  Ceg("Kovács és Társa Kft.", "ok_brenvik_KovcssTrsaKft");
  EXPECT_EQ(UjAdatbazisNev("Kovács és Társa Kft"), "ok_brenvik_KovcssTrsaKft2");
  Ceg("Kovács és Társa Kft", "ok_brenvik_kovcsstrsakft2");  // compared without regard to case
  EXPECT_EQ(UjAdatbazisNev("KOVÁCS ÉS TÁRSA KFT."), "ok_brenvik_KOVCSSTRSAKFT3");
  // A database left on the server without a company is not handed to a new company.
  const QString nev = QStringLiteral("Arva%1x%2").arg(QCoreApplication::applicationPid() % 100000).arg(QRandomGenerator::global()->bounded(1000));
  ASSERT_TRUE(testsupport::testEngine().createDatabase(testsupport::serverParams(), "ok_brenvik_" + nev, nullptr));
  adopt("ok_brenvik_" + nev);
  EXPECT_EQ(UjAdatbazisNev(nev), "ok_brenvik_" + nev + "2");
}

class Iranyitoszamok : public AdatbazisTest {
 protected:
  void SetUp() override {
    AdatbazisTest::SetUp();
    UjCegesAdatbazis();
    ASSERT_TRUE(SQLSzkriptFuttatas(mc(), ScriptForm().Szkript("CreateTableIrsz"), true));
  }
  // A postcode file in code page 1250 in a program folder of the test's own.
  void Fajl(const QString& tartalom) {
    const QString mappa = env_->path() + "/program";
    QDir().mkpath(mappa);
    Munkamenet().ProgramUtvonal = mappa;
    QFile f(mappa + "/irsz.dat");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QStringEncoder cp1250("windows-1250");
    f.write(cp1250(tartalom));
  }
};

TEST_F(Iranyitoszamok, LinesOfTheFileBecomeRows) {
  Fajl("1011|Budapest\r\n2098|Pilisszentkereszt\r\n9999|Kis'Ő'falva\r\nPusztaszer\r\n8000|Székesfehérvár|x\r\n");
  ASSERT_TRUE(IranyitoszamokBetoltese(mc(), "irsz.dat"));
  EXPECT_EQ(Oszlop(mc(), "select IRSZ || '=' || VAROS from IRSZ order by ID"),
            (QStringList{"1011=Budapest", "2098=Pilisszentkereszt", "9999=Kis'Ő'falva", "=Pusztaszer",
                         "8000=Székesfehérvár|x"}));
  EXPECT_EQ(IranyitoszamVarosbol("kis'ő'falva"), "9999");
  EXPECT_EQ(VarosIranyitoszambol("9999"), "Kis'Ő'falva");
}

TEST_F(Iranyitoszamok, AFailingLineLoadsNothing) {
  // One refused row undoes the whole load; a missing file is named in the warning.
  ASSERT_TRUE(mc().exec("CREATE UNIQUE INDEX IX_PROBA ON IRSZ (IRSZ)"));
  Fajl("1011|Budapest\r\n1011|Budapest\r\n");
  EXPECT_FALSE(IranyitoszamokBetoltese(mc(), "irsz.dat"));
  EXPECT_EQ(Szam(mc(), "select count(*) from IRSZ"), 0);
  DialogGuard dialogs;
  dialogs->expectMessage("Figyelmeztetés", "Az irányítószámokat tartalmazó fájl (nincs.dat) megnyitása nem sikerült!");
  EXPECT_FALSE(IranyitoszamokBetoltese(mc(), "nincs.dat"));
}

TEST_F(Iranyitoszamok, TheInstalledFileHasTheCountySeatsAndBudapest) {
  ASSERT_TRUE(IranyitoszamokBetoltese(mc(), "irsz.dat"));  // data/irsz.dat of the installation
  for (const char* varos : {"Pécs", "Kecskemét", "Békéscsaba", "Miskolc", "Szeged", "Székesfehérvár", "Győr", "Debrecen",
                            "Eger", "Szolnok", "Tatabánya", "Salgótarján", "Kaposvár", "Nyíregyháza", "Szekszárd",
                            "Szombathely", "Veszprém", "Zalaegerszeg"})
    EXPECT_FALSE(IranyitoszamVarosbol(QString::fromUtf8(varos)).isEmpty()) << varos;
  // One postcode of every Budapest district (the second and third digits name it).
  const QStringList bp = Oszlop(mc(), "select distinct substr(IRSZ, 2, 2) from IRSZ where VAROS='Budapest' order by 1");
  QStringList kerulet;
  for (int k = 1; k <= 23; ++k) kerulet << QString::number(k).rightJustified(2, '0');
  EXPECT_EQ(bp, kerulet);
  EXPECT_EQ(Szam(mc(), "select count(*) from IRSZ where VAROS='' or IRSZ=''"), 0);
}

}  // namespace
