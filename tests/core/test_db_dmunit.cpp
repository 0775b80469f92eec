// Connections, the script runner and the company settings table on the test engine.
#include <gtest/gtest.h>

#include "core/common.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "tests/support/scripteddialogs.h"
#include "tests/core/ceges_fixture.h"
#include "tests/support/testenv.h"

namespace {

// Runs the database helpers against a live test database: connecting, running scripts split at GO
// lines, reading and writing company settings, and escaping text for SQL. The fixture adds only a
// row counter, and each test creates the tables it needs through c(). BeallitasIr and
// BeallitasOlvas take no connection, yet they must find the table made through c(), so both have
// to reach the same database. Dialog texts are queued on a DialogGuard before the call that raises
// them.
class DataModule : public CegesKapcsolatTest {
 protected:
  // The table name is joined into the SQL unescaped, so pass only plain literals.
  int count(const QString& table) { return c().scalar("SELECT COUNT(*) FROM " + table).toInt(); }
};

QStringList lines(const char* text) { return QString::fromUtf8(text).split('\n'); }

TEST_F(DataModule, ScriptBatchesEndAtGoLines) {
  // "GO" with blanks around it separates; "go" in lower case is part of the batch and fails it.
  EXPECT_TRUE(SQLSzkriptFuttatas(c(), lines("CREATE TABLE A (X int NULL)\n  GO  \nINSERT INTO A VALUES (1)\nGO\n"
                                            "INSERT INTO A VALUES (2)"),
                                 true));
  EXPECT_EQ(count("A"), 1);  // the text after the last GO is never run
  // Run without a transaction, so the unchanged count below comes from the batch failing as a
  // whole and not from a rollback.
  EXPECT_FALSE(SQLSzkriptFuttatas(c(), lines("INSERT INTO A VALUES (3)\ngo\nGO"), false));
  EXPECT_EQ(count("A"), 1);
  // An empty script has nothing to run and counts as success.
  EXPECT_TRUE(SQLSzkriptFuttatas(c(), QStringList(), true));
}

TEST_F(DataModule, FailingThirdBatchUndoesTheFirstTwoOnlyInATransaction) {
  ASSERT_TRUE(c().exec("CREATE TABLE B (X int NULL)"));
  // Three batches, of which only the last is wrong: no table NINCS exists, so the error comes
  // after two inserts have already run.
  const QStringList script = lines("INSERT INTO B VALUES (1)\nGO\nINSERT INTO B VALUES (2)\nGO\nINSERT INTO NINCS VALUES (3)\nGO");
  EXPECT_FALSE(SQLSzkriptFuttatas(c(), script, true));
  EXPECT_EQ(count("B"), 0);
  EXPECT_FALSE(SQLSzkriptFuttatas(c(), script, false));
  // Without a transaction the two good batches stay. The transactional run before left 0 rows, so
  // the count is exactly 2.
  EXPECT_EQ(count("B"), 2);
  testsupport::DialogGuard dialogs;
  dialogs->expectMessage("Figyelmeztetés", "Nem sikerült a NINCS tábla létrehozása!");
  // B already exists, so the CREATE fails. The message names the table passed as an argument,
  // NINCS, not the one in the script.
  EXPECT_FALSE(TablaLetrehozas(c(), "NINCS", lines("CREATE TABLE B (X int NULL)\nGO")));
}

TEST_F(DataModule, FailedConnectionsSayWhichOneFailed) {
  const auto p = testsupport::serverParams();
  testsupport::DialogGuard dialogs;
  // A marker value: a successful server connection replaces it with ".", so finding "?" later
  // proves that the failed attempts left it alone.
  Munkamenet().SQLTizedesJel = "?";
  db::Connection ceg("CegLetrehozConnection");
  dialogs->expectMessage("Figyelmeztetés", "Nem sikerült a kapcsolódás az adatbázishoz (ok_brenvik_nincs)!");
  EXPECT_FALSE(AdatbazisKapcsolodas(ceg, p.password, p.login, "ok_brenvik_nincs", p.dataSource, false));
  EXPECT_FALSE(ceg.isOpen());
  // Same missing database as before, but the wording now speaks of the system database: the text
  // depends on which connection object is passed in.
  dialogs->expectMessage("Figyelmeztetés", "Nem sikerült a kapcsolódás a rendszeradatbázishoz (ok_brenvik_nincs)!");
  EXPECT_FALSE(AdatbazisKapcsolodas(DataModule1().RendszerConnection, p.password, p.login, "ok_brenvik_nincs",
                                    p.dataSource, false));
  // A silent failure of the server connection shows nothing and keeps the separator.
  EXPECT_FALSE(AdatbazisKapcsolodas(DataModule1().SzerverConnection, p.password, p.login, "master",
                                    "NINCSILYENGEP\\X", true));
  EXPECT_EQ(Munkamenet().SQLTizedesJel, "?");
  EXPECT_TRUE(AdatbazisKapcsolodas(DataModule1().SzerverConnection, p.password, p.login, "master", p.dataSource, true));
  EXPECT_EQ(Munkamenet().SQLTizedesJel, ".");
}

TEST_F(DataModule, ServerMessageNamesTheRemoteCauses) {
  testsupport::DialogGuard dialogs;
  dialogs->expectMessage("Figyelmeztetés", "- a kiszolgáló gép nincs bekapcsolva");
  KiszolgaloHibaUzenet("MASIKGEP\\OSKAVEL");
  // The local message depends on whether a connection has ever succeeded here.
  dialogs->expectMessage("Figyelmeztetés", "tűzfala blokkolja a program indítását");
  KiszolgaloHibaUzenet(".\\OSKAVEL");
  // Only the start and the end of the local message are compared, because the list of causes
  // between them varies.
  const QString text = dialogs->messages().last().text;
  EXPECT_TRUE(text.startsWith("Nem sikerült a kapcsolódás a kiszolgálóhoz (.\\OSKAVEL)!\r\n\r\nLehetséges okok:\r\n"));
  EXPECT_TRUE(text.endsWith(" oldalon olvashatók!"));
}

TEST_F(DataModule, CompanySettingsInsertThenUpdateOneRow) {
  ASSERT_TRUE(c().exec("CREATE TABLE BEALLITASOK (CIM varchar(50) NOT NULL PRIMARY KEY, ERTEK varchar(255) NULL)"));
  // The apostrophe and the accented letters make both the write and the read depend on correct
  // escaping of the key.
  const QString key = "Kezdő sorszám (O'Neil)";
  EXPECT_EQ(BeallitasOlvas(key, "1"), "1");
  EXPECT_TRUE(BeallitasIr(key, "5"));
  EXPECT_TRUE(BeallitasIr(key, "it's 6"));
  EXPECT_EQ(BeallitasOlvas(key, "1"), "it's 6");
  // CIM is the primary key, so a second insert would have been refused; one row shows that the
  // second write was an update.
  EXPECT_EQ(count("BEALLITASOK"), 1);
  ASSERT_TRUE(c().exec("INSERT INTO BEALLITASOK (CIM, ERTEK) VALUES ('Ures', NULL)"));
  // A stored NULL reads as empty text. The default is used only when the row is missing, as in the
  // first read of this test.
  EXPECT_EQ(BeallitasOlvas("Ures", "x"), "");
  // Keys compare like every text: without regard to case.
  EXPECT_EQ(BeallitasOlvas("kezdő sorszám (o'neil)", "1"), "it's 6");
}

TEST_F(DataModule, FailedSettingWriteWarnsAndKeepsTheOldValue) {
  // The CHECK makes the server refuse one particular value, so the write fails although the table
  // and the row are both there.
  ASSERT_TRUE(c().exec("CREATE TABLE BEALLITASOK (CIM varchar(50) NOT NULL PRIMARY KEY, ERTEK varchar(255) NULL, "
                       "CHECK (ERTEK <> 'tilos'))"));
  ASSERT_TRUE(BeallitasIr("Build", "10"));
  testsupport::DialogGuard dialogs;
  dialogs->expectMessage("Figyelmeztetés", "A beállítást (Build) nem sikerült elmenteni!");
  EXPECT_FALSE(BeallitasIr("Build", "tilos"));
  EXPECT_EQ(BeallitasOlvas("Build", ""), "10");
}

TEST_F(DataModule, LikePatternOfSQLSzovegMatchesOnlyThatText) {
  ASSERT_TRUE(c().exec("CREATE TABLE T (NEV varchar(40) NULL)"));
  // Near misses for the pattern below: the second value would match if % stayed a wildcard, the
  // third if _ did, and the fourth has two backslashes where the first has one.
  for (const QString& v : {QString("50%_a\\b"), QString("50x_a\\b"), QString("50%Xa\\b"), QString("50%_a\\\\b"),
                           QString("O'Brien árvíztűrő")})
    ASSERT_TRUE(c().exec("INSERT INTO T VALUES ('" + SQLSzoveg(v) + "')"));
  // The second argument asks for LIKE escaping on top of the quoting used in the inserts above.
  auto q = c().select("SELECT NEV FROM T WHERE NEV LIKE '" + SQLSzoveg("50%_a\\b", true) + "'");
  ASSERT_TRUE(q.has_value());
  QStringList found;
  while (q->next()) found << q->value(0).toString();
  EXPECT_EQ(found, QStringList{"50%_a\\b"});
  // Apostrophes and accents come back unchanged; the user's * wildcard still works.
  EXPECT_EQ(c().scalar("SELECT NEV FROM T WHERE NEV LIKE '" + SQLSzoveg("o'brien*", true) + "'").toString(),
            "O'Brien árvíztűrő");
}

TEST_F(DataModule, CompanyNameById) {
  const auto p = testsupport::serverParams();
  // The system connection is pointed at this test's own database, so that CEGEK can be created
  // there.
  ASSERT_TRUE(AdatbazisKapcsolodas(DataModule1().RendszerConnection, p.password, p.login, name_, p.dataSource, true));
  ASSERT_TRUE(DataModule1().RendszerConnection.exec(
      "CREATE TABLE CEGEK (ID int IDENTITY(1,1) PRIMARY KEY, CEGNEV varchar(100) NULL)"));
  ASSERT_TRUE(DataModule1().RendszerConnection.exec("INSERT INTO CEGEK (CEGNEV) VALUES ('Első Kft.')"));
  EXPECT_EQ(CegnevAzonositobol(1), "Első Kft.");
  // An unknown id gives empty text and no message.
  EXPECT_EQ(CegnevAzonositobol(99), "");
  // The connection belongs to DataModule1() and not to this test, so it is closed here and not
  // left open on the test's database.
  DataModule1().RendszerConnection.close();
}

}  // namespace
