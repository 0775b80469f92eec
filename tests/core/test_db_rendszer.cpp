// The system database: opened or created on RendszerConnection, its tables checked.
#include "core/jelszo.h"
#include "core/rendszeradatbazis.h"
#include "core/sqlhelpers.h"
#include "tests/core/adatbazis_fixture.h"

namespace {

// Each test has a system database of its own (the shared PostgreSQL server runs them at once).
class Rendszer : public AdatbazisTest {
 protected:
  void SetUp() override {
    AdatbazisTest::SetUp();
    EXPECT_EQ(RendszerAdatbazisNev(), "ok_brenvik_rendszer");
    const QString nev = testsupport::uniqueDbName("rendszer");
    qputenv("BRENVIK_RENDSZER_ADATBAZIS", nev.toUtf8());
    adopt(nev);
  }
  void TearDown() override {
    qunsetenv("BRENVIK_RENDSZER_ADATBAZIS");
    AdatbazisTest::TearDown();
  }
  bool Megnyitas() { return AdatbazisMegnyitasVagyLetrehozas(rc(), RendszerAdatbazisNev(), nullptr); }
};

TEST_F(Rendszer, NewSystemDatabaseGetsItsTablesAndTheAdministratorOnce) {
  ASSERT_TRUE(Megnyitas());
  EXPECT_EQ(RegistryOlvas(0, QString(), "OLDSQLPASS", "x"), "0");  // the first connection worked at once
  ASSERT_TRUE(RendszerTablakEllenorzese(nullptr));
  for (const char* t : {"CEGEK", "JOGOSULTSAGOK", "FELHASZNALOK"}) EXPECT_TRUE(TablaLetezik(rc(), t)) << t;
  EXPECT_TRUE(MezoLetezik(rc(), "CEGEK", "UTOLSOMENTES"));
  EXPECT_EQ(Oszlop(rc(), "select ID || '|' || LOGINNAME || '|' || FULLNAME || '|' || PASSWORD from FELHASZNALOK"),
            QStringList{"1|Rendszergazda|Rendszergazda|"});

  // A second start finds everything in place and changes nothing.
  rc().close();
  ASSERT_TRUE(Megnyitas());
  ASSERT_TRUE(RendszerTablakEllenorzese(nullptr));
  EXPECT_EQ(Szam(rc(), "select count(*) from FELHASZNALOK"), 1);

  // A hashed password fits its column; names stay unique without regard to case.
  ASSERT_TRUE(rc().exec("update FELHASZNALOK set PASSWORD='" + JelszoHash("titkos jelszó") + "' where ID=1"));
  EXPECT_TRUE(JelszoEgyezik(Szoveg(rc(), "select PASSWORD from FELHASZNALOK where ID=1"), "titkos jelszó"));
  EXPECT_FALSE(rc().exec("insert into FELHASZNALOK (LOGINNAME,PASSWORD,FULLNAME) values ('RENDSZERGAZDA','','x')"));
  ASSERT_TRUE(rc().exec("insert into CEGEK (CEGNEV,ADATBAZIS) values ('Első Kft.','ok_brenvik_ElsKft')"));
  EXPECT_FALSE(rc().exec("insert into CEGEK (CEGNEV,ADATBAZIS) values ('ELSŐ KFT.','ok_brenvik_masik')"));
  EXPECT_FALSE(rc().exec("insert into CEGEK (CEGNEV,ADATBAZIS) values ('Másik Kft.','OK_BRENVIK_ELSKFT')"));
  EXPECT_EQ(Szam(rc(), "select BUILDNO from CEGEK"), 0);
}

TEST_F(Rendszer, OlderSystemTablesAreBroughtUpToDate) {
  ASSERT_TRUE(Megnyitas());
  // An earlier installation: no UTOLSOMENTES, passwords in clear in a 30-character column, and
  // every account removed by hand.
  ASSERT_TRUE(rc().execBatch({
      "CREATE TABLE CEGEK (ID int IDENTITY(1,1) PRIMARY KEY, CEGNEV varchar(100) NOT NULL, ADATBAZIS varchar(50) NOT NULL, "
      "BUILDNO int NOT NULL DEFAULT 0)",
      "INSERT INTO CEGEK (CEGNEV, ADATBAZIS) VALUES ('Régi Kft.', 'ok_brenvik_RgiKft')",
      "CREATE TABLE FELHASZNALOK (ID int IDENTITY(1,1) PRIMARY KEY, LOGINNAME varchar(30) NOT NULL, "
      "PASSWORD varchar(30) NOT NULL, FULLNAME varchar(50) NOT NULL, BUILDNO int NOT NULL DEFAULT 0)",
      "CREATE UNIQUE INDEX IX_FELHASZNALOK_LOGINNAME ON FELHASZNALOK (LOGINNAME)",
      "INSERT INTO FELHASZNALOK (LOGINNAME, PASSWORD, FULLNAME) VALUES ('Rendszergazda', 'régi', 'Rendszergazda')",
      "INSERT INTO FELHASZNALOK (LOGINNAME, PASSWORD, FULLNAME) VALUES ('kata', 'jelszo', 'Kiss Kata')",
      "DELETE FROM FELHASZNALOK",
  }));
  ASSERT_TRUE(RendszerTablakEllenorzese(nullptr));
  EXPECT_TRUE(MezoLetezik(rc(), "CEGEK", "UTOLSOMENTES"));
  EXPECT_EQ(Szam(rc(), "select count(*) from CEGEK where UTOLSOMENTES is null"), 1);
  EXPECT_TRUE(TablaLetezik(rc(), "JOGOSULTSAGOK"));
  // The administrator is back, as user 1, and a password hash now fits.
  EXPECT_EQ(Oszlop(rc(), "select ID || LOGINNAME from FELHASZNALOK"), QStringList{"1Rendszergazda"});
  ASSERT_TRUE(rc().exec("update FELHASZNALOK set PASSWORD='" + JelszoHash("új") + "' where ID=1"));
  EXPECT_TRUE(JelszoEgyezik(Szoveg(rc(), "select PASSWORD from FELHASZNALOK"), "új"));
  EXPECT_TRUE(rc().exec("insert into FELHASZNALOK (LOGINNAME,PASSWORD,FULLNAME) values ('kata','','Kiss Kata')"));
  EXPECT_GT(Szam(rc(), "select ID from FELHASZNALOK where LOGINNAME='kata'"), 2);
}

TEST_F(Rendszer, ResetNeverOffersToDropTheSystemDatabase) {
  Munkamenet().ResetKapcsolo = true;
  testsupport::DialogGuard dialogs;  // a question would be unexpected
  ASSERT_TRUE(Megnyitas());
  EXPECT_TRUE(dialogs->questions().isEmpty());
}

TEST_F(Rendszer, FailedCreationOfATableStopsTheCheck) {
  ASSERT_TRUE(Megnyitas());
  // A view named like the table: the table is missing, and creating it fails.
  ASSERT_TRUE(rc().exec("CREATE VIEW JOGOSULTSAGOK AS SELECT 1 AS X"));
  testsupport::DialogGuard dialogs;
  dialogs->expectMessage("Figyelmeztetés", "Nem sikerült a JOGOSULTSAGOK tábla létrehozása!");
  EXPECT_FALSE(RendszerTablakEllenorzese(nullptr));
  EXPECT_TRUE(TablaLetezik(rc(), "CEGEK"));  // what was created before the failure stays
  EXPECT_FALSE(TablaLetezik(rc(), "FELHASZNALOK"));
}

}  // namespace
