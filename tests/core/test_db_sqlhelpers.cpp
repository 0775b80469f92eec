// The small SQL helpers on a company database made by the company check.
#include <QFile>
#include <QSqlError>

#include "core/cegesadatbazis.h"
#include "core/scriptunit.h"
#include "core/sqlhelpers.h"
#include "tests/core/adatbazis_fixture.h"
#include "core/dmunit.h"

namespace {

// Every test gets a new company database, open on mc() and filled by the company check. The
// helpers called without a connection act on that same database. Masik() opens a second connection
// to it by the name kept in nev_, so a test can play another user.
class Segedek : public AdatbazisTest {
 protected:
  void SetUp() override {
    AdatbazisTest::SetUp();
    nev_ = UjCegesAdatbazis();
    // The assertion is fatal, so GoogleTest skips the test body when the tables could not be made.
    ASSERT_TRUE(CegesAdatbazisEllenorzes(mc(), nullptr, true));
  }
  std::unique_ptr<db::Connection> Masik() { return connect(nev_, "Masik"); }
  QString nev_;
};

// Both connections draw IDs from one sequence: mc() gets 1, the other connection 2 and 3, then
// mc() gets 4. A helper that read the highest ID in the table would answer 3 where 1 is expected.
TEST_F(Segedek, LastIdentityIsThisConnectionsOwn) {
  auto masik = Masik();
  // Before this connection has inserted anything the answer is 0.
  EXPECT_EQ(UtolsoIdentity(""), 0);
  ASSERT_TRUE(mc().exec("insert into CSOPORTOK (MEGNEVEZES,TIPUS) values ('Első','P')"));
  ASSERT_TRUE(masik->exec("insert into CSOPORTOK (MEGNEVEZES,TIPUS) values ('Második','P')"));
  ASSERT_TRUE(masik->exec("insert into CSOPORTOK (MEGNEVEZES,TIPUS) values ('Harmadik','P')"));
  EXPECT_EQ(UtolsoIdentity("ID"), 1);
  EXPECT_EQ(masik->lastInsertId(), 3);
  ASSERT_TRUE(mc().exec("insert into CSOPORTOK (MEGNEVEZES,TIPUS) values ('Negyedik','T')"));
  EXPECT_EQ(UtolsoIdentity("ID"), 4);
}

TEST_F(Segedek, VatRateByTextAndById) {
  struct Eset {
    const char* szoveg;
    // Chooses how szoveg is read. As an ID, "5" is the row TAM; as text, 5 % would be the row with
    // ID 3.
    bool azonosito;
    int id;
  };
  // Seed: 1 27% (default), 2 18%, 3 5%, 4 EUA, 5 TAM, 6 AAM, 7 ÁKK, 8 FAD; the zero rates share 0 %.
  for (const Eset& e : {Eset{"0,27", false, 1}, Eset{"27", false, 1}, Eset{"0.18", false, 2}, Eset{"27%", false, 1},
                        Eset{"Alanyi adómentes", false, 6}, Eset{"ákk", false, 7}, Eset{"0", false, 0},
                        Eset{"x' or '1'='1", false, 0}, Eset{"", false, 0}, Eset{"5", true, 5}, Eset{"0", true, 1},
                        Eset{"5 or 1=1", true, 0}, Eset{"99", true, 0}}) {
    TAfakulcs r;
    // A value no case expects: a lookup that finds nothing has to write 0 itself, not leave the
    // record as it was.
    r.ID = -1;
    AfakulcsKeres(QString::fromUtf8(e.szoveg), e.azonosito, r);
    EXPECT_EQ(r.ID, e.id) << e.szoveg << (e.azonosito ? " (id)" : "");
  }
  TAfakulcs r;
  AfakulcsKeres("0,27", false, r);
  EXPECT_EQ(r.RovidNev, "27%");
  EXPECT_EQ(r.HosszuNev, "27%-os ÁFA");
  EXPECT_TRUE(r.Alapertelmezett);
  // Kulcs holds the percentage, 27, although the lookup was made with the fraction 0,27.
  EXPECT_DOUBLE_EQ(r.Kulcs, 27);
  // A zero rate named "0" is found by its name; without a default rate "0" by id is the first.
  ASSERT_TRUE(mc().exec("update AFAKULCS set HOSSZUNEV='0', ALAPERTELMEZETT=NULL where ID=8"));
  AfakulcsKeres("0", false, r);
  EXPECT_EQ(r.ID, 8);
  ASSERT_TRUE(mc().exec("update AFAKULCS set ALAPERTELMEZETT=NULL"));
  // ID 1 is also the answer while it is the default rate, so the flag checked below is what shows
  // that the fallback was taken.
  AfakulcsKeres("0", true, r);
  EXPECT_EQ(r.ID, 1);
  EXPECT_FALSE(r.Alapertelmezett);
}

TEST_F(Segedek, NextSerialAndItsStartingSetting) {
  EXPECT_EQ(KovetkezoSorszam("TELJIGAZOLAS", "ID"), 1);
  // The starting number counts only while the table is empty. Once rows exist the highest ID
  // decides, even if it is below the setting: with 100 still set, the rows 3, 57 and 12 give 58.
  ASSERT_TRUE(BeallitasIr("Kezdő sorszám (TELJIGAZOLAS)", "100"));
  EXPECT_EQ(KovetkezoSorszam("TELJIGAZOLAS", "ID"), 100);
  const QString tig = "insert into TELJIGAZOLAS (ID,KIALLITONEV,KIALLITOADATOK,UGYFELNEV,UGYFELADATOK,KELT,TIZEDESBEALLITASOK) "
                      "values (%1,'K','K','V','V','2024-01-02','2200')";
  // The highest number is not inserted last, so taking the latest row instead of the maximum would
  // give 13.
  for (int id : {3, 57, 12}) ASSERT_TRUE(mc().exec(tig.arg(id)));
  EXPECT_EQ(KovetkezoSorszam("TELJIGAZOLAS", "ID"), 58);
  // Set to true first, so that the false expected below must come from the failed query on a table
  // that does not exist.
  bool ok = true;
  KovetkezoSorszam("NINCSILYEN", "ID", &ok);
  EXPECT_FALSE(ok);
}

TEST_F(Segedek, NumberTakenInsideTheSavingTransactionKeepsOtherWritersWaiting) {
  const QString tig = "insert into TELJIGAZOLAS (ID,KIALLITONEV,KIALLITOADATOK,UGYFELNEV,UGYFELADATOK,KELT,TIZEDESBEALLITASOK) "
                      "values (%1,'K','K','V','V','2024-01-02','2200')";
  // A second workstation that gives up after a short wait.
  const db::ConnectParams p = testsupport::serverParams();
  QString masikHiba;
  // Tries to insert a row with this ID as another workstation would, on a connection of its own.
  // Returns whether the insert succeeded and leaves the database's error text in masikHiba.
  auto masikIr = [&](int id) {
    if (testsupport::usingPostgres()) {
      auto c = Masik();
      // PostgreSQL waits for a lock without limit by default. The transaction holding it belongs
      // to this same thread, so without a timeout the test would hang.
      c->exec("SET lock_timeout = '300ms'");
      return c->exec(tig.arg(id), &masikHiba);
    }
    bool ok = false;
    {
      // The inner block destroys the QSqlDatabase and QSqlQuery objects before removeDatabase,
      // since Qt requires that nothing uses a connection being removed. Removing it lets the
      // second call register the same name again.
      QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "masik-gep");
      d.setDatabaseName(testsupport::testEngine().databaseFiles(p, nev_).first());
      d.setConnectOptions("QSQLITE_BUSY_TIMEOUT=300");
      ok = d.open();
      QSqlQuery q(d);
      ok = ok && q.exec(tig.arg(id));
      // Read before the close, while the query still holds the error of its own statement.
      masikHiba = q.lastError().text();
      d.close();
    }
    QSqlDatabase::removeDatabase("masik-gep");
    return ok;
  };
  // The number has to be read inside the transaction that stores it. The lock then lasts from the
  // reading to the commit, and no other writer can store the same number in between.
  ASSERT_TRUE(mc().begin());
  const int szam = KovetkezoSorszam("TELJIGAZOLAS", "ID");
  EXPECT_EQ(szam, 1);
  // Nothing has been inserted yet, so it is KovetkezoSorszam itself that must have taken the lock.
  EXPECT_FALSE(masikIr(szam)) << "the other workstation cannot take it meanwhile";
  // The refusal must come from the lock; a duplicate key would also make the insert fail, but for
  // another reason.
  EXPECT_TRUE(masikHiba.contains("lock")) << masikHiba.toStdString();
  ASSERT_TRUE(mc().exec(tig.arg(szam)));
  ASSERT_TRUE(mc().commit());
  // Here the number is read outside a transaction, so the call may leave no lock behind or this
  // insert would time out too.
  EXPECT_TRUE(masikIr(KovetkezoSorszam("TELJIGAZOLAS", "ID"))) << masikHiba.toStdString();
  EXPECT_EQ(Oszlop(mc(), "select ID from TELJIGAZOLAS order by ID"), (QStringList{"1", "2"}));
}

// A write succeeds only if the row still has the version the caller loaded, and each successful
// write raises the version by one. Here the row is loaded at 0 and saved twice elsewhere, so it
// stands at 2: writing with 0 is refused, writing with 2 succeeds and makes it 3.
TEST_F(Segedek, RowVersionGuardsTheWrite) {
  ASSERT_TRUE(mc().exec("insert into UGYFEL (SZLANEV) values ('Partner')"));
  const int id = UtolsoIdentity("ID");
  const int betoltott = SorVerzio(mc(), id, "UGYFEL");
  EXPECT_EQ(betoltott, 0);
  // Another user saves twice meanwhile.
  auto masik = Masik();
  for (int i = 0; i < 2; ++i)
    ASSERT_EQ(SorVerzioIras(*masik, "UGYFEL", id, SorVerzio(*masik, id, "UGYFEL"), "TELEFON='1'"), SorIrasEredmeny::Sikeres);
  EXPECT_EQ(SorVerzio(mc(), id, "UGYFEL"), betoltott + 2);
  EXPECT_EQ(SorVerzioIras(mc(), "UGYFEL", id, betoltott, "SZLANEV='Régi adat'"), SorIrasEredmeny::Modositott);
  EXPECT_EQ(Szoveg(mc(), "select SZLANEV from UGYFEL"), "Partner");
  EXPECT_EQ(SorVerzioIras(mc(), "UGYFEL", id, betoltott + 2, "SZLANEV='Új adat'"), SorIrasEredmeny::Sikeres);
  EXPECT_EQ(SorVerzio(mc(), id, "UGYFEL"), 3);
  ASSERT_TRUE(masik->exec("delete from UGYFEL"));
  EXPECT_EQ(SorVerzio(mc(), id, "UGYFEL"), -1);
  // A deleted row has version -1 and is reported as Torolt, apart from Modositott, so a caller can
  // tell the two conflicts apart.
  EXPECT_EQ(SorVerzioIras(mc(), "UGYFEL", id, 3, "SZLANEV='x'"), SorIrasEredmeny::Torolt);
  EXPECT_EQ(SorVerzio(mc(), 0, "beallitasok"), 1000);
}

TEST_F(Segedek, GuardedWritesAndSettingsStoreValuesAsTheyAre) {
  ASSERT_TRUE(mc().exec("insert into UGYFEL (SZLANEV) values ('Partner')"));
  const int id = UtolsoIdentity("ID");
  int verzio = 0;
  // The samples hold QString::arg placeholders, a quote, a comment mark and backslashes. Pasting
  // values into the statement text would change them or break the statement.
  for (const QString ertek : {"A%3", "A%1 %2", "O'Brien \\' --", "C:\\adat\\%4"}) {
    SCOPED_TRACE(ertek.toStdString());
    // The new row starts at version 0 and each write adds one, so the four rounds pass 0, 1, 2 and
    // 3.
    ASSERT_EQ(SorVerzioIras(mc(), "UGYFEL", id, verzio++, "SZLANEV=?, TELEFON=?", {ertek, ertek}), SorIrasEredmeny::Sikeres);
    EXPECT_EQ(Szoveg(mc(), "select SZLANEV from UGYFEL"), ertek);
    EXPECT_EQ(Szoveg(mc(), "select TELEFON from UGYFEL"), ertek);
    ASSERT_TRUE(BeallitasIrKapcsolaton(mc(), "Próba " + ertek, ertek));
    EXPECT_EQ(BeallitasOlvasKapcsolaton(mc(), "Próba " + ertek, "nincs"), ertek);
  }
  // A second write of a setting updates its one row.
  ASSERT_TRUE(BeallitasIrKapcsolaton(mc(), "Próba A%3", "új"));
  EXPECT_EQ(BeallitasOlvasKapcsolaton(mc(), "próba a%3", "nincs"), "új");
  // Four samples gave four titles. A fifth row would mean that the second write had inserted
  // instead of updating.
  EXPECT_EQ(RekordokSzama(mc(), "CIM", "BEALLITASOK", "CIM like ?", {"Próba %"}), 4);
}

TEST_F(Segedek, RowsTablesAndWorkingTables) {
  EXPECT_FALSE(TablaLetezik(mc(), ""));
  EXPECT_TRUE(TablaLetezik(mc(), "szamla"));
  EXPECT_FALSE(MezoLetezik(mc(), "SZAMLA", "NINCS"));
  EXPECT_FALSE(MezoLetezik(mc(), "NINCS", "ID"));
  EXPECT_FALSE(RekordLetezik(mc(), 0, "FIZMOD", "ID"));
  EXPECT_TRUE(RekordLetezik(mc(), 2, "FIZMOD", "ID"));
  EXPECT_FALSE(RekordLetezik(mc(), 99, "FIZMOD", "ID"));
  // One table of the list is enough: SZAMLA is empty, but FIZMOD has a row 3.
  EXPECT_TRUE(RekordLetezikTablakban(mc(), "SZAMLA,FIZMOD", "ID", "3", false));
  EXPECT_FALSE(RekordLetezikTablakban(mc(), "SZAMLA, UGYFEL", "ID", "3", false));
  // The last argument says whether the value is text. Without it the value must be a number, so
  // this one matches nothing although it begins with a valid ID.
  EXPECT_FALSE(RekordLetezikTablakban(mc(), "FIZMOD", "ID", "3 or 1=1", false));
  EXPECT_TRUE(RekordLetezikTablakban(mc(), "TERMEK,FIZMOD", "MEGNEVEZES", "BANKKÁRTYA", true));
  EXPECT_FALSE(RekordLetezikTablakban(mc(), "FIZMOD", "MEGNEVEZES", "x' or 'a'='a", true));
  EXPECT_EQ(RekordokSzama(mc(), "ID", "AFAKULCS", "KULCS=0"), 5);
  // A blank condition counts the whole table.
  EXPECT_EQ(RekordokSzama(mc(), "ID", "AFAKULCS", "  "), 8);
  bool ok = true;
  // A failed query gives -1 and clears ok, so it cannot be mistaken for a count of zero.
  EXPECT_EQ(RekordokSzama(mc(), "ID", "NINCS", "", &ok), -1);
  EXPECT_FALSE(ok);
  // Dropping a working table that does not exist must pass quietly.
  TempTablaTorles(mc(), "#tempnincs");
  ASSERT_TRUE(mc().createTempFromSelect("tempfizmodok", "select ID, MEGNEVEZES from FIZMOD"));
  // The leading # marks a working table; the table was created under the same name without it.
  TempTablaTorles(mc(), "#tempfizmodok");
  EXPECT_FALSE(TablaLetezik(mc(), "tempfizmodok"));
  TempTablaTorles(mc(), "FIZMOD");  // a stored table is never dropped as a working table
  EXPECT_TRUE(TablaLetezik(mc(), "FIZMOD"));
}

TEST_F(Segedek, PostcodesGroupsAndPaymentMethods) {
  ASSERT_TRUE(mc().exec("delete from IRSZ"));
  EXPECT_EQ(VarosIranyitoszambol("1011"), "Budapest");  // no query needed
  ASSERT_TRUE(mc().execBatch({"insert into IRSZ (IRSZ,VAROS) values ('101','Hárombetűs')",
                              "insert into IRSZ (IRSZ,VAROS) values ('2345','Zebra')",
                              "insert into IRSZ (IRSZ,VAROS) values ('2345','Alsó')"}));
  // A leading 1 does not make a code Budapest: this one has three digits and is looked up in the
  // table.
  EXPECT_EQ(VarosIranyitoszambol("101"), "Hárombetűs");
  // Two towns share the code. The first by name is returned, not the one inserted first.
  EXPECT_EQ(VarosIranyitoszambol("2345"), "Alsó");
  EXPECT_EQ(VarosIranyitoszambol("2345' or '1'='1"), "");
  EXPECT_EQ(IranyitoszamVarosbol("ZEBRA"), "2345");
  EXPECT_EQ(IranyitoszamVarosbol("Nincs"), "");

  ASSERT_TRUE(mc().exec("insert into CSOPORTOK (MEGNEVEZES,TIPUS,TOROLT) values ('Rejtett','P','T')"));
  const int rejtett = UtolsoIdentity("ID");
  // A group marked TOROLT is still found, so asking to create it does not add a second one.
  EXPECT_EQ(CsoportAzonosito("rejtett", "P", true), rejtett);
  // The type is part of the match: the same name under another type is a different group, and
  // false forbids creating it.
  EXPECT_EQ(CsoportAzonosito("Rejtett", "T", false), 0);
  const int uj = CsoportAzonosito("O'Brien termékei", "T", true);
  EXPECT_GT(uj, rejtett);
  EXPECT_EQ(CsoportAzonosito("O'Brien termékei", "T", true), uj);
  EXPECT_EQ(CsoportAzonosito("  ", "T", true), 0);
  // The hidden group and the one created above; the blank name and the repeated calls added
  // nothing.
  EXPECT_EQ(Szam(mc(), "select count(*) from CSOPORTOK"), 2);
  EXPECT_EQ(FizmodAzonosito("ÁTUTALÁS", false), 2);
  const int fm = FizmodAzonosito("Csekk", true);
  EXPECT_EQ(fm, 5);
  EXPECT_EQ(Szam(mc(), "select ESEDEKESSEG from FIZMOD where ID=5"), 0);
  EXPECT_EQ(FizmodAzonosito("nincs ilyen", false), 0);
  // A name longer than its column is refused on PostgreSQL; SQLite stores it. Neither leaves a
  // transaction open.
  FizmodAzonosito(QString(40, 'x'), true);
  EXPECT_FALSE(mc().inTransaction());
}

TEST_F(Segedek, LogoUserNameAndFileSize) {
  EXPECT_EQ(LogoAzonosito(), 0);
  ASSERT_TRUE(mc().exec("insert into LOGO (LOGOKEP) values ('kep1')"));
  ASSERT_TRUE(mc().exec("insert into LOGO (LOGOKEP) values ('kep2')"));
  // Stored pictures alone are not enough; the setting must also be present, and then the latest
  // logo is used.
  EXPECT_EQ(LogoAzonosito(), 0);
  ASSERT_TRUE(BeallitasIr("LOGO megadva", "1"));
  EXPECT_EQ(LogoAzonosito(), 2);

  const QString rendszer = createDatabase("rendszer");
  ASSERT_TRUE(AdatbazisKapcsolodas(rc(), Munkamenet().SQLJelszo, Munkamenet().SQLFelhasznalo, rendszer,
                                   Munkamenet().SQLAdatforras, true));
  ASSERT_TRUE(SQLSzkriptFuttatas(rc(), ScriptForm().Szkript("CreateTableRendszerFelhasznalok"), true));
  ASSERT_TRUE(rc().exec("insert into FELHASZNALOK (LOGINNAME,PASSWORD,FULLNAME) values ('O''Neil','','Neil Ottó')"));
  EXPECT_EQ(FelhasznaloTeljesNeve("o'neil"), "Neil Ottó");
  // An unknown login name is returned unchanged in place of the full name.
  EXPECT_EQ(FelhasznaloTeljesNeve("senki' or '1'='1"), "senki' or '1'='1");

  EXPECT_EQ(FajlMeret(""), 0);
  EXPECT_EQ(FajlMeret(env_->path() + "/nincs.dat"), 0);
  QFile f(env_->path() + "/meret.dat");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(1234, 'x'));
  // QFile buffers its writes, so the file has its full size on disk only after the close.
  f.close();
  EXPECT_EQ(FajlMeret(f.fileName()), 1234);
}

}  // namespace
