// The company database check: a new database, a current one, a newer one and older builds.
#include "core/cegesadatbazis.h"
#include "core/rendszeradatbazis.h"
#include "core/scriptunit.h"
#include "core/sqlhelpers.h"
#include "tests/core/adatbazis_fixture.h"

namespace {

using testsupport::DialogGuard;

// The tables a complete company database must have. The new database test requires each of them
// and Allapot() walks the same list, so a table added here is covered by both.
const QStringList kTablak{"BEALLITASOK", "AFAKULCS",  "CSOPORTOK", "FIZMOD",        "IRSZ",         "LOGO",
                          "MEGJEGYSABLON", "EMAILSABLON", "BIZONYLATTOMB", "UGYFEL", "TERMEK",  "SZAMLA",
                          "SZAMLATETEL",   "CIMBONTAS",   "TELJIGAZOLAS",  "TELJIGAZOLASTETEL", "NAVLOG"};

// Starts every test with a newly created company database on mc() and leaves it to the test to
// build the tables, either with CegesAdatbazisEllenorzes() or by hand in an older form. The
// helpers read the database back as numbers and text, so that a state can be compared in one
// expectation.
class Ceges : public AdatbazisTest {
 protected:
  void SetUp() override {
    AdatbazisTest::SetUp();
    nev_ = UjCegesAdatbazis();
  }
  int Sorok(const QString& t) { return Szam(mc(), "select count(*) from " + t); }
  // Every table's row count and the sum of its row versions: what a no-op check must keep.
  QStringList Allapot() {
    QStringList out;
    for (const QString& t : kTablak) {
      // A table without a BUILDNO column gets an empty last part, because summing a missing column
      // would make the query fail. COALESCE covers empty tables, where sum() gives NULL.
      const bool buildno = MezoLetezik(mc(), t, "BUILDNO");
      out << t + ":" + QString::number(Sorok(t)) + ":" +
                 (buildno ? QString::number(Szam(mc(), "select COALESCE(sum(BUILDNO),0) from " + t)) : QString());
    }
    // The settings are listed with their values too, so that a changed value shows up even though
    // the number of rows stays the same.
    out << Oszlop(mc(), "select CIM || '=' || COALESCE(ERTEK,'') from BEALLITASOK order by CIM");
    return out;
  }
  QString Build() { return Szoveg(mc(), "select ERTEK from BEALLITASOK where CIM='Build'"); }
  QString nev_;
};

TEST_F(Ceges, NewDatabaseGetsEveryTableSeedRowIndexAndItsBuild) {
  // The third argument asks for the default rows; the next test passes false and gets almost none
  // of them.
  ASSERT_TRUE(CegesAdatbazisEllenorzes(mc(), nullptr, true));
  for (const QString& t : kTablak) EXPECT_TRUE(TablaLetezik(mc(), t)) << t.toStdString();
  EXPECT_EQ(Build(), "1000");
  // Each text joins the id, short name, rate, default flag and exemption case. "127%/27/T0" is id
  // 1, '27%', rate 27, default, no case; "4EUA/0/-3" is id 4, 'EUA', rate 0, not default, case 3.
  // The COALESCE calls are needed because joining a NULL with || makes the whole text NULL.
  EXPECT_EQ(Oszlop(mc(), "select ID || ROVIDNEV || '/' || CAST(KULCS AS int) || '/' || COALESCE(ALAPERTELMEZETT,'-') || "
                         "COALESCE(NAVCASEID,0) from AFAKULCS order by ID"),
            (QStringList{"127%/27/T0", "218%/18/-0", "35%/5/-0", "4EUA/0/-3", "5TAM/0/-2", "6AAM/0/-1", "7ÁKK/0/-7",
                         "8FAD/0/-13"}));
  // The name and the due days run together: the default method is 'átutalás' with 8 days.
  EXPECT_EQ(Oszlop(mc(), "select MEGNEVEZES || ESEDEKESSEG from FIZMOD where ALAPERTELMEZETT='T'"), QStringList{"átutalás8"});
  EXPECT_EQ(Sorok("FIZMOD"), 4);
  // Reads as type S, no prefix, first number 1, the remark 'alap számlatömb' and the default flag
  // T. The comparison also proves that there is exactly one pad.
  EXPECT_EQ(Oszlop(mc(), "select TIPUS || COALESCE(ELOTAG,'-') || NYITOSORSZAM || MEGJEGYZES || ALAPERTELMEZETT from BIZONYLATTOMB"),
            QStringList{"S-1alap számlatömbT"});
  // The settings store the id of an e-mail template as text, hence the cast in the join. Three
  // names come back only if each setting points to an existing template; the order is that of the
  // settings, not of the templates.
  EXPECT_EQ(Oszlop(mc(), "select e.MEGNEVEZES from BEALLITASOK b, EMAILSABLON e where b.CIM like 'Emailsablon %' "
                         "and b.ERTEK = CAST(e.ID AS varchar(10)) order by b.CIM"),
            (QStringList{"Elektronikus számla", "Számla", "Teljesítési igazolás"}));
  EXPECT_TRUE(Szoveg(mc(), "select SZOVEG from EMAILSABLON where ID=1")
                  .startsWith("Tisztelt Partnerünk!\r\n\r\nMellékelten küldjük a számlát"));
  EXPECT_EQ(Oszlop(mc(), "select TIPUS || MEGNEVEZES from MEGJEGYSABLON order by TIPUS"),
            (QStringList{"IAlap sablon", "SÜres sablon"}));
  EXPECT_EQ(Szoveg(mc(), "select ALSOSABLON from MEGJEGYSABLON where TIPUS='S'"), "\r\r\r\r");
  EXPECT_TRUE(Szoveg(mc(), "select FELSOSABLON from MEGJEGYSABLON where TIPUS='I'").contains("Elv\\'e9gzett feladatok"));
  EXPECT_GT(Sorok("IRSZ"), 200);
  EXPECT_EQ(VarosIranyitoszambol("8000"), "Székesfehérvár");
  for (const auto& [t, ix] : {std::pair{"IRSZ", "IX_IRSZ_IRSZ"}, {"NAVLOG", "IX_NAVLOG_TRANSACTIONID"},
                              {"SZAMLATETEL", "IX_SZAMLATETEL_SZAMLAFEJID"}, {"SZAMLATETEL", "IX_SZAMLATETEL_TERMEKID"},
                              {"SZAMLA", "IX_SZAMLA_UGYFELID"}, {"SZAMLA", "IX_SZAMLA_KELT_TIPUSINFO"},
                              {"SZAMLA", "IX_SZAMLA_SZAMLASZAM"}, {"BIZONYLATTOMB", "IX_BIZONYLATTOMB_TIPUS_ELOTAG"}})
    EXPECT_TRUE(mc().indexExists(t, ix)) << ix;
  // Types: money keeps four decimals, texts are limited and compared without regard to case.
  EXPECT_EQ(MezoHossz(mc(), "UGYFEL", "EMAIL"), 255);
  EXPECT_EQ(MezoHossz(mc(), "CIMBONTAS", "VEVO_IRSZ"), 50);
  // A column that does not exist gives -1, which no real length can be.
  EXPECT_EQ(MezoHossz(mc(), "UGYFEL", "NINCS"), -1);
  ASSERT_TRUE(mc().exec("insert into TERMEK (MEGNEVEZES,MEE,NETTOAR,BRUTTOAR) values ('Csavar','db',1.2345,1.5678)"));
  EXPECT_DOUBLE_EQ(mc().scalar("select NETTOAR from TERMEK where MEGNEVEZES='CSAVAR'").toDouble(), 1.2345);
  // The insert above named none of these three columns, so this reads their defaults.
  EXPECT_EQ(Szam(mc(), "select AFAKOD + CSOPORT1 + BUILDNO from TERMEK"), 0);

  // The second check finds a current database: nothing changes and nothing is said.
  const QStringList elotte = Allapot();
  // No message is scripted, since a check of a current database has nothing to tell the user.
  DialogGuard dialogs;
  ASSERT_TRUE(CegesAdatbazisEllenorzes(mc(), nullptr, true));
  EXPECT_EQ(Allapot(), elotte);
}

TEST_F(Ceges, WithoutSeedOnlyTheRemarkTemplatesAndTheBuildAreWritten) {
  ASSERT_TRUE(CegesAdatbazisEllenorzes(mc(), nullptr, false));
  // These tables are created but stay empty, unlike in the test above, where the same call with
  // true filled them.
  for (const char* t : {"AFAKULCS", "FIZMOD", "BIZONYLATTOMB", "EMAILSABLON", "IRSZ", "CSOPORTOK"}) EXPECT_EQ(Sorok(t), 0) << t;
  // The two remark templates are written even without the default rows, and so is the 'Build' row,
  // from which the next check learns how old the database is.
  EXPECT_EQ(Sorok("MEGJEGYSABLON"), 2);
  EXPECT_EQ(Oszlop(mc(), "select CIM from BEALLITASOK"), QStringList{"Build"});
}

TEST_F(Ceges, NewerDatabaseIsRefusedAndLeftAlone) {
  ASSERT_TRUE(CegesAdatbazisEllenorzes(mc(), nullptr, true));
  // One above the program's own build of 1000, the smallest difference that makes the database
  // newer.
  ASSERT_TRUE(mc().exec("update BEALLITASOK set ERTEK='1001' where CIM='Build'"));
  // Makes an unwanted write visible. If the check filled in default rows before refusing, the
  // FIZMOD count in Allapot() would no longer be 0.
  ASSERT_TRUE(mc().exec("delete from FIZMOD"));
  const QStringList elotte = Allapot();
  DialogGuard dialogs;
  dialogs->expectMessage("Figyelmeztetés",
                         "Az adatbázis verziója frissebb, mint a program verziója, ezért a belépés nem lehetséges!\r"
                         "Ezt az üzenetet azért kapja, mert a hálózatos változat egyik felhasználója frissítette a programot, "
                         "Ön viszont még egy régebbi verzióval (3.0.0.1000) próbál belépni!\rFrissítse a programot az új "
                         "verzióra ezen a gépen!");
  EXPECT_FALSE(CegesAdatbazisEllenorzes(mc(), nullptr, true));
  EXPECT_EQ(Allapot(), elotte);
}

TEST_F(Ceges, PadsAllowOneWithoutPrefixPerTypeAndPrefixesIgnoreCase) {
  ASSERT_TRUE(CegesAdatbazisEllenorzes(mc(), nullptr, true));  // the default pad has no prefix
  // The default pad already holds type S with a NULL prefix. The refusal shows that NULL counts as
  // a value in this unique key, while type X below may have a pad without prefix of its own.
  EXPECT_FALSE(mc().exec("insert into BIZONYLATTOMB (TIPUS,ELOTAG) values ('S',NULL)"));
  EXPECT_TRUE(mc().exec("insert into BIZONYLATTOMB (TIPUS,ELOTAG) values ('X',NULL)"));
  EXPECT_TRUE(mc().exec("insert into BIZONYLATTOMB (TIPUS,ELOTAG) values ('S','A')"));
  EXPECT_FALSE(mc().exec("insert into BIZONYLATTOMB (TIPUS,ELOTAG) values ('S','a')"));
  EXPECT_TRUE(mc().exec("insert into BIZONYLATTOMB (TIPUS,ELOTAG) values ('S','B1')"));
  // The default pad plus the three accepted inserts: X without prefix, S with 'A' and S with 'B1'.
  // The two refused ones left nothing behind.
  EXPECT_EQ(Sorok("BIZONYLATTOMB"), 4);
  // Other unique keys of the code tables and documents.
  EXPECT_FALSE(mc().exec("insert into AFAKULCS (ROVIDNEV,HOSSZUNEV,KULCS) values ('aam','Más név',0)"));
  EXPECT_TRUE(mc().exec("insert into CSOPORTOK (MEGNEVEZES,TIPUS) values ('Ugyanaz','P')"));
  EXPECT_TRUE(mc().exec("insert into CSOPORTOK (MEGNEVEZES,TIPUS) values ('Ugyanaz','P')"));
  const QString szamla = "insert into SZAMLA (SZAMLASZAM,SZAMLAEV,SZAMLASORSZAM,KIALLITONEV,KIALLITOADATOK,UGYFELNEV,UGYFELADATOK,"
                         "FIZMODKOD,KELT,TELJESITES,ESEDEKESSEG,TIZEDESBEALLITASOK) values ('%1',2024,1,'K','K','V','V',1,"
                         "'2024-01-02','2024-01-02','2024-01-10','2200')";
  EXPECT_TRUE(mc().exec(szamla.arg("A2024/00001")));
  EXPECT_FALSE(mc().exec(szamla.arg("a2024/00001")));
  // The insert gave no TIPUSINFO, PELDANYSZAM or LOGOID, so "G00" shows their defaults G, 0 and 0.
  // A single entry also confirms that the second invoice was not stored.
  EXPECT_EQ(Oszlop(mc(), "select TIPUSINFO || PELDANYSZAM || LOGOID from SZAMLA"), QStringList{"G00"});
  // The id is given by the insert and not by the server, so entering the same certificate twice
  // must fail on the key.
  const QString tig = "insert into TELJIGAZOLAS (ID,KIALLITONEV,KIALLITOADATOK,UGYFELNEV,UGYFELADATOK,KELT,TIZEDESBEALLITASOK) "
                      "values (7,'K','K','V','V','2024-01-02','2200')";
  EXPECT_TRUE(mc().exec(tig));
  EXPECT_FALSE(mc().exec(tig));  // a certificate number is taken once
}

// A database of an old build: columns that later builds added are missing, some data is in the
// old form, and the stored build is 30.
class RegiCeges : public Ceges {
 protected:
  void SetUp() override {
    Ceges::SetUp();
    // The system database with the users whose ids old invoices kept.
    const QString rendszer = createDatabase("rendszer");
    ASSERT_TRUE(AdatbazisKapcsolodas(rc(), Munkamenet().SQLJelszo, Munkamenet().SQLFelhasznalo, rendszer,
                                     Munkamenet().SQLAdatforras, true));
    ASSERT_TRUE(SQLSzkriptFuttatas(rc(), ScriptForm().Szkript("CreateTableRendszerFelhasznalok"), true));
    // The ids follow the order of the inserts: Rendszergazda is 1, kata 2 and O'Neil 3. The old
    // invoices below refer to them by these numbers. The apostrophe in the last name checks that
    // the conversion to login names copes with quotes in the data.
    ASSERT_TRUE(rc().execBatch({"insert into FELHASZNALOK (LOGINNAME,PASSWORD,FULLNAME) values ('Rendszergazda','','R')",
                                "insert into FELHASZNALOK (LOGINNAME,PASSWORD,FULLNAME) values ('kata','','Kiss Kata')",
                                "insert into FELHASZNALOK (LOGINNAME,PASSWORD,FULLNAME) values ('O''Neil','','Neil')"}));
    // Builds the old structure by hand, without LOGO, BIZONYLATTOMB, CIMBONTAS, TELJIGAZOLAS,
    // TELJIGAZOLASTETEL and NAVLOG, which the check has to create. The rows are chosen for the
    // conversions: partner 2 is deleted but invoice 2 still refers to it, the second invoice item
    // names product 9, which does not exist, and the product's only remark sits in MEGJEGYZES. The
    // later tests compare exact ids and versions, so changing the order or number of these inserts
    // changes what they expect.
    ASSERT_TRUE(mc().execBatch({
        "CREATE TABLE BEALLITASOK (CIM varchar(50) NOT NULL PRIMARY KEY, ERTEK varchar(255) NULL)",
        "INSERT INTO BEALLITASOK (CIM,ERTEK) VALUES ('Build','30')",
        "INSERT INTO BEALLITASOK (CIM,ERTEK) VALUES ('Számla előtag','A')",
        "INSERT INTO BEALLITASOK (CIM,ERTEK) VALUES ('Számla kezdő sorszám','17')",
        "INSERT INTO BEALLITASOK (CIM,ERTEK) VALUES ('Egységár tizedes','6')",
        "INSERT INTO BEALLITASOK (CIM,ERTEK) VALUES ('Termék megjegyzés felajánlása','1')",
        "INSERT INTO BEALLITASOK (CIM,ERTEK) VALUES ('Készpénzes számlák automata kiegyenlítése','1')",
        "CREATE TABLE SZAMLA (ID int IDENTITY(1,1) PRIMARY KEY, SZAMLASZAM varchar(13) NOT NULL, SZAMLAEV int NOT NULL, "
        "SZAMLASORSZAM int NOT NULL, KIALLITONEV varchar(100) NOT NULL, KIALLITOADATOK text NOT NULL, "
        "UGYFELID int NOT NULL DEFAULT 0, UGYFELNEV varchar(100) NOT NULL, UGYFELADATOK text NOT NULL, "
        "FIZMODKOD int NOT NULL, KELT datetime NOT NULL, TELJESITES datetime NOT NULL, ESEDEKESSEG datetime NOT NULL, "
        "KIEGYENLITES datetime NULL, NETTO money NOT NULL DEFAULT 0, AFA money NOT NULL DEFAULT 0, "
        "BRUTTO money NOT NULL DEFAULT 0, FIZETENDO money NOT NULL DEFAULT 0, KIEGYENLITVE money NOT NULL DEFAULT 0, "
        "FELSOMEGJEGYZES text NULL, ALSOMEGJEGYZES text NULL, PELDANYSZAM smallint NOT NULL DEFAULT 0, "
        "HIVATKOZASISZAM varchar(13) NULL, HIVATKOZASJELZO char(1) NULL, BUILDNO int NOT NULL DEFAULT 0, "
        "TIZEDESBEALLITASOK varchar(5) NOT NULL, LOGOID int NOT NULL DEFAULT 0, "
        "FELHASZNALOID int NOT NULL CONSTRAINT DF_SZAMLA_FELHASZNALOID DEFAULT 0, FORDITOTTAFAS char(1) NULL)",
        "CREATE TABLE SZAMLATETEL (ID int IDENTITY(1,1) PRIMARY KEY, SZAMLAFEJID int NOT NULL, TERMEKID int NOT NULL DEFAULT 0, "
        "TERMEKNEV varchar(100) NOT NULL, MEE varchar(5) NOT NULL, MENNYISEG float NOT NULL, AFAKOD int NOT NULL)",
        "CREATE TABLE UGYFEL (ID int IDENTITY(1,1) PRIMARY KEY, SZLANEV varchar(100) NOT NULL, "
        "EMAIL varchar(100) NULL, BUILDNO int NOT NULL DEFAULT 0)",
        "CREATE INDEX IX_UGYFEL_SZLANEV ON UGYFEL (SZLANEV)",
        "CREATE TABLE TERMEK (ID int IDENTITY(1,1) PRIMARY KEY, MEGNEVEZES varchar(100) NOT NULL, MEGJEGYZES text NULL, "
        "BUILDNO int NOT NULL DEFAULT 0)",
        "CREATE TABLE AFAKULCS (ID int IDENTITY(1,1) PRIMARY KEY, ROVIDNEV varchar(3) NOT NULL, HOSSZUNEV varchar(20) NOT NULL, "
        "ALAPERTELMEZETT char(1) NULL, KULCS float NOT NULL, BUILDNO int NOT NULL DEFAULT 0)",
        "CREATE TABLE FIZMOD (ID int IDENTITY(1,1) PRIMARY KEY, MEGNEVEZES varchar(20) NOT NULL, ALAPERTELMEZETT char(1) NULL, "
        "ESEDEKESSEG smallint NOT NULL DEFAULT 0, KP char(1) NULL, BUILDNO int NOT NULL DEFAULT 0)",
        "CREATE TABLE CSOPORTOK (ID int IDENTITY(1,1) PRIMARY KEY, MEGNEVEZES varchar(30) NOT NULL, "
        "ALAPERTELMEZETT char(1) NULL, TIPUS char(1) NOT NULL, BUILDNO int NOT NULL DEFAULT 0)",
        "CREATE TABLE MEGJEGYSABLON (ID int IDENTITY(1,1) PRIMARY KEY, MEGNEVEZES varchar(50) NOT NULL, FELSOSABLON text NULL, "
        "ALSOSABLON text NULL, ALAPERTELMEZETT char(1) NULL, BUILDNO int NOT NULL DEFAULT 0)",
        "CREATE UNIQUE INDEX IX_MEGJEGYSABLON_MEGNEVEZES ON MEGJEGYSABLON (MEGNEVEZES)",
        "CREATE TABLE EMAILSABLON (ID int IDENTITY(1,1) PRIMARY KEY, MEGNEVEZES varchar(50) NOT NULL, TARGY varchar(255) NULL, "
        "SZOVEG text NOT NULL, BUILDNO int NOT NULL DEFAULT 0)",
        "CREATE TABLE IRSZ (ID int IDENTITY(1,1) PRIMARY KEY, IRSZ varchar(4) NOT NULL, VAROS varchar(50) NOT NULL, "
        "ALAPERTELMEZETT char(1) NULL, BUILDNO int NOT NULL DEFAULT 0)",
        // Rows in the old form.
        "INSERT INTO IRSZ (IRSZ,VAROS) VALUES ('0000','Régi lista')",
        "INSERT INTO UGYFEL (SZLANEV,EMAIL) VALUES ('Első Kft.','iroda@elso.hu')",
        "INSERT INTO UGYFEL (SZLANEV,EMAIL) VALUES ('Második Bt.',NULL)",
        "DELETE FROM UGYFEL WHERE ID=2",
        "INSERT INTO TERMEK (MEGNEVEZES,MEGJEGYZES) VALUES ('Szerviz','Számlán is')",
        "INSERT INTO AFAKULCS (ROVIDNEV,HOSSZUNEV,ALAPERTELMEZETT,KULCS) VALUES ('25%','25%-os ÁFA','T',25)",
        "INSERT INTO AFAKULCS (ROVIDNEV,HOSSZUNEV,KULCS) VALUES ('AAM','Alanyi adómentes',0)",
        "INSERT INTO AFAKULCS (ROVIDNEV,HOSSZUNEV,KULCS) VALUES ('MAA','Mentes',0)",
        "INSERT INTO AFAKULCS (ROVIDNEV,HOSSZUNEV,KULCS) VALUES ('ÁKK','Áfakörön kívül',0)",
        "INSERT INTO AFAKULCS (ROVIDNEV,HOSSZUNEV,KULCS) VALUES ('THK','Területen kívül',0)",
        "INSERT INTO FIZMOD (MEGNEVEZES,ALAPERTELMEZETT,KP) VALUES ('Készpénz','T','T')",
        "INSERT INTO FIZMOD (MEGNEVEZES,KP) VALUES ('Bankkártya',NULL)",
        "INSERT INTO FIZMOD (MEGNEVEZES,KP) VALUES ('Átutalás',NULL)",
        "INSERT INTO MEGJEGYSABLON (MEGNEVEZES,FELSOSABLON) VALUES ('Saját','fent')",
        "INSERT INTO EMAILSABLON (MEGNEVEZES,TARGY,SZOVEG) VALUES ('Számla','Számla','Tisztelt Partnerünk!')",
        "INSERT INTO SZAMLA (SZAMLASZAM,SZAMLAEV,SZAMLASORSZAM,KIALLITONEV,KIALLITOADATOK,UGYFELID,UGYFELNEV,UGYFELADATOK,"
        "FIZMODKOD,KELT,TELJESITES,ESEDEKESSEG,TIZEDESBEALLITASOK,FELHASZNALOID) VALUES ('2022/00001',2022,1,'K','K',1,'V','V',"
        "1,'2022-03-01','2022-03-01','2022-03-09','2200',2)",
        "INSERT INTO SZAMLA (SZAMLASZAM,SZAMLAEV,SZAMLASORSZAM,KIALLITONEV,KIALLITOADATOK,UGYFELID,UGYFELNEV,UGYFELADATOK,"
        "FIZMODKOD,KELT,TELJESITES,ESEDEKESSEG,TIZEDESBEALLITASOK,FELHASZNALOID) VALUES ('2022/00002',2022,2,'K','K',2,'V','V',"
        "1,'2022-03-02','2022-03-02','2022-03-10','2200',3)",
        "INSERT INTO SZAMLA (SZAMLASZAM,SZAMLAEV,SZAMLASORSZAM,KIALLITONEV,KIALLITOADATOK,UGYFELID,UGYFELNEV,UGYFELADATOK,"
        "FIZMODKOD,KELT,TELJESITES,ESEDEKESSEG,TIZEDESBEALLITASOK,FELHASZNALOID) VALUES ('2022/00003',2022,3,'K','K',0,'V','V',"
        "1,'2022-03-03','2022-03-03','2022-03-11','2200',1)",
        "INSERT INTO SZAMLATETEL (SZAMLAFEJID,TERMEKID,TERMEKNEV,MEE,MENNYISEG,AFAKOD) VALUES (1,1,'Szerviz','db',1,1)",
        "INSERT INTO SZAMLATETEL (SZAMLAFEJID,TERMEKID,TERMEKNEV,MEE,MENNYISEG,AFAKOD) VALUES (1,9,'Törölt termék','db',1,1)",
    }));
  }
};

TEST_F(RegiCeges, OldBuildGainsItsColumnsAndConvertsItsData) {
  ASSERT_TRUE(CegesAdatbazisEllenorzes(mc(), nullptr, true));
  EXPECT_EQ(Build(), "1000");
  // None of these columns is in the old structure created by SetUp(), so finding them proves that
  // the check added them.
  for (const auto& [t, m] : {std::pair{"SZAMLA", "TIPUSINFO"}, {"SZAMLA", "FIZETVEPECSET"}, {"SZAMLA", "NAVSTATUS"},
                             {"SZAMLA", "ESZAMLAFILE"}, {"SZAMLA", "KIKULDVE"}, {"SZAMLATETEL", "NAVCASEID"},
                             {"TERMEK", "MEGJEGYZESSZLA"}, {"TERMEK", "NINCSKEDVEZMENY"}, {"UGYFEL", "MEGJEGYZESSZLA"},
                             {"UGYFEL", "SZAMLAZASIMOD"}, {"AFAKULCS", "NAVCASEID"}, {"AFAKULCS", "TOROLT"},
                             {"FIZMOD", "AUTOKIEGY"}, {"FIZMOD", "FIZETVEPECSET"}, {"FIZMOD", "SZLAPELDANY"},
                             {"FIZMOD", "TOROLT"}, {"CSOPORTOK", "TOROLT"}, {"MEGJEGYSABLON", "TIPUS"}})
    EXPECT_TRUE(MezoLetezik(mc(), t, m)) << t << "." << m;
  EXPECT_FALSE(MezoLetezik(mc(), "SZAMLA", "FORDITOTTAFAS"));
  // The user id may be dropped only after the login names have been taken over from it. The old
  // table gives this column a named default constraint, so the drop has to deal with that too.
  EXPECT_FALSE(MezoLetezik(mc(), "SZAMLA", "FELHASZNALOID"));
  // Invoices: issued ones, owners by login name (the administrator's stay empty), the
  // reference to a deleted partner and product becomes 0.
  EXPECT_EQ(Oszlop(mc(), "select TIPUSINFO || COALESCE(FELHASZNALONEV,'-') || UGYFELID || BUILDNO from SZAMLA order by ID"),
            (QStringList{"Gkata10", "GO'Neil01", "G-00"}));
  // Product 1 exists and is kept; product 9 does not, so that item now has 0.
  EXPECT_EQ(Oszlop(mc(), "select TERMEKID from SZAMLATETEL order by ID"), (QStringList{"1", "0"}));
  // The partner's e-mail is widened and keeps its value, its index and its numbering.
  EXPECT_EQ(MezoHossz(mc(), "UGYFEL", "EMAIL"), 255);
  EXPECT_EQ(Szoveg(mc(), "select EMAIL from UGYFEL where ID=1"), "iroda@elso.hu");
  EXPECT_TRUE(mc().indexExists("UGYFEL", "IX_UGYFEL_SZLANEV"));
  ASSERT_TRUE(mc().exec("insert into UGYFEL (SZLANEV) values ('Harmadik')"));
  // Ids 1 and 2 were given out before partner 2 was deleted, so the next one must be 3. A table
  // rebuilt from its single remaining row, with the counter set after the highest id, would give
  // 2.
  EXPECT_EQ(UtolsoIdentity("ID"), 3);
  // Products: the remark moved to the invoice remark.
  EXPECT_EQ(Oszlop(mc(), "select COALESCE(MEGJEGYZES,'-') || '/' || MEGJEGYZESSZLA || BUILDNO from TERMEK"),
            QStringList{"-/Számlán is2"});
  // VAT rates: exemption cases of the zero rates; THK had none in this build.
  EXPECT_EQ(Oszlop(mc(), "select ROVIDNEV || '=' || COALESCE(NAVCASEID,-1) from AFAKULCS order by ID"),
            (QStringList{"25%=-1", "AAM=1", "MAA=2", "ÁKK=7", "THK=-1"}));
  // Payment methods: the cash flag became "settled when issued", the setting is gone.
  EXPECT_EQ(Oszlop(mc(), "select MEGNEVEZES || COALESCE(AUTOKIEGY,'-') from FIZMOD order by ID"),
            (QStringList{"KészpénzT", "BankkártyaT", "Átutalás-"}));
  // The default pad from the old settings; parked drafts would have got its stem.
  EXPECT_EQ(Oszlop(mc(), "select COALESCE(ELOTAG,'-') || NYITOSORSZAM || MEGJEGYZES from BIZONYLATTOMB"),
            QStringList{"A17alap számlatömb"});
  // The unit price decimals go from 6 down to 4, the number of decimals that the money columns
  // keep. The values 2 and 3 are the ids of the e-mail templates added by the check. There is no
  // such row for 'Számla', whose template was already there.
  EXPECT_EQ(Oszlop(mc(), "select CIM || '=' || ERTEK from BEALLITASOK order by CIM"),
            (QStringList{"Build=1000", "Egységár tizedes=4", "Emailsablon Elektronikus számla küldése=2",
                         "Emailsablon Teljesítési igazolás küldése=3", "Termék megjegyzés felajánlása=1"}));
  // Templates: the missing e-mail templates were added, the remark templates got their type
  // (names are no longer unique) and the certificate template.
  EXPECT_EQ(Oszlop(mc(), "select ID || MEGNEVEZES || '|' from EMAILSABLON order by ID"),
            (QStringList{"1Számla|", "2Elektronikus számla|", "3Teljesítési igazolás |"}));
  EXPECT_EQ(Oszlop(mc(), "select TIPUS || MEGNEVEZES from MEGJEGYSABLON order by ID"), (QStringList{"SSaját", "IAlap sablon"}));
  // The old structure had a unique index on MEGNEVEZES alone, which would refuse this row.
  EXPECT_TRUE(mc().exec("insert into MEGJEGYSABLON (MEGNEVEZES,TIPUS) values ('Saját','I')"));
  // TIPUS has no default, so an insert that does not name it fails.
  EXPECT_FALSE(mc().exec("insert into MEGJEGYSABLON (MEGNEVEZES) values ('Típus nélkül')"));
  // The postcode list was replaced by the installation's.
  EXPECT_EQ(Szam(mc(), "select count(*) from IRSZ where IRSZ='0000'"), 0);
  EXPECT_GT(Sorok("IRSZ"), 200);
  // This index includes TIPUSINFO, a column the old SZAMLA table did not have, so the column must
  // be added before the index is created.
  EXPECT_TRUE(mc().indexExists("SZAMLA", "IX_SZAMLA_KELT_TIPUSINFO"));

  // Afterwards it is a current database.
  const QStringList elotte = Allapot();
  DialogGuard dialogs;
  ASSERT_TRUE(CegesAdatbazisEllenorzes(mc(), nullptr, true));
  // Converting a second time would show here, for example as a product version above 2 or as more
  // settings rows.
  EXPECT_EQ(Allapot(), elotte);
}

TEST_F(RegiCeges, ParkedDraftsGetTheStemOfTheDefaultPad) {
  // The column is added by hand although the stored build is still 30, because a draft, type F,
  // cannot be entered without it. The check must therefore accept a column that is already there.
  // The default G fills the three invoices from SetUp().
  ASSERT_TRUE(mc().execBatch({
      "ALTER TABLE SZAMLA ADD TIPUSINFO char(1) NOT NULL DEFAULT 'G'",
      "INSERT INTO SZAMLA (SZAMLASZAM,SZAMLAEV,SZAMLASORSZAM,KIALLITONEV,KIALLITOADATOK,UGYFELNEV,UGYFELADATOK,FIZMODKOD,KELT,"
      "TELJESITES,ESEDEKESSEG,TIZEDESBEALLITASOK,TIPUSINFO) VALUES ('FELRE-X1',2023,0,'K','K','V','V',1,'2023-05-01',"
      "'2023-05-01','2023-05-09','2200','F')",
  }));
  ASSERT_TRUE(CegesAdatbazisEllenorzes(mc(), nullptr, true));
  // "A2023/1" is not a number ending in 1: the stem is 'A2023/', made of the pad's prefix A and
  // the draft's year, and the 1 after it is the row version. The issued invoices get no stem and
  // show '-' followed by their version.
  EXPECT_EQ(Oszlop(mc(), "select COALESCE(HIVATKOZASISZAM,'-') || BUILDNO from SZAMLA order by ID"),
            (QStringList{"-0", "-1", "-0", "A2023/1"}));
}

TEST_F(Ceges, Build90TurnsCase8IntoNoneAndAddsOnlyMissingTemplates) {
  ASSERT_TRUE(CegesAdatbazisEllenorzes(mc(), nullptr, true));
  // Takes a complete database back to build 90 by changing only the data, so that just the steps
  // after that build run. One template and its setting are removed, while the other two remain and
  // must not be added again.
  ASSERT_TRUE(mc().execBatch({"update BEALLITASOK set ERTEK='90' where CIM='Build'",
                              "update AFAKULCS set NAVCASEID=8 where ROVIDNEV='AAM'",
                              "delete from BEALLITASOK where CIM='Emailsablon Teljesítési igazolás küldése'",
                              "delete from EMAILSABLON where MEGNEVEZES='Teljesítési igazolás'"}));
  ASSERT_TRUE(CegesAdatbazisEllenorzes(mc(), nullptr, true));
  EXPECT_EQ(Build(), "1000");
  // Case 8 became 0, and the row version rose once, from 0 to 1.
  EXPECT_EQ(Szoveg(mc(), "select NAVCASEID || '/' || BUILDNO from AFAKULCS where ROVIDNEV='AAM'"), "0/1");
  EXPECT_EQ(Sorok("MEGJEGYSABLON"), 2);
  EXPECT_EQ(Oszlop(mc(), "select MEGNEVEZES from EMAILSABLON order by ID"),
            (QStringList{"Számla", "Elektronikus számla", "Teljesítési igazolás "}));
  // The deleted template had id 3. Ids are not given out twice, so the new template has 4, and the
  // setting must hold this new id.
  EXPECT_EQ(Szoveg(mc(), "select ERTEK from BEALLITASOK where CIM='Emailsablon Teljesítési igazolás küldése'"), "4");
}

TEST_F(Ceges, FailedStepKeepsTheOldBuildAndTheNextCheckGoesOn) {
  // Only the settings table exists, with build 500. The view takes the name NAVLOG, so creating
  // the table of that name must fail partway through the check.
  ASSERT_TRUE(mc().execBatch({"CREATE TABLE BEALLITASOK (CIM varchar(50) NOT NULL PRIMARY KEY, ERTEK varchar(255) NULL)",
                              "INSERT INTO BEALLITASOK (CIM,ERTEK) VALUES ('Build','500')",
                              "CREATE VIEW NAVLOG AS SELECT 1 AS ID"}));
  {
    DialogGuard dialogs;
    dialogs->expectMessage("Figyelmeztetés", "Nem sikerült a NAVLOG tábla létrehozása!");
    EXPECT_FALSE(CegesAdatbazisEllenorzes(mc(), nullptr, true));
  }
  // The stored build is raised only after all steps have succeeded. Writing it earlier would make
  // the next check take a half-finished database for a current one.
  EXPECT_EQ(Build(), "500");
  // LOGO is created before NAVLOG and is kept after the failure, while SZAMLA comes later and was
  // not reached. The steps are not undone, so each of them must be able to run again on a database
  // where it has already been done.
  EXPECT_TRUE(TablaLetezik(mc(), "LOGO"));
  EXPECT_FALSE(TablaLetezik(mc(), "SZAMLA"));
  ASSERT_TRUE(mc().exec("DROP VIEW NAVLOG"));
  // With the name free again, the same call passes over what already exists, creates the rest and
  // only then stores build 1000.
  ASSERT_TRUE(CegesAdatbazisEllenorzes(mc(), nullptr, true));
  EXPECT_EQ(Build(), "1000");
  EXPECT_TRUE(TablaLetezik(mc(), "SZAMLA"));
}

}  // namespace
