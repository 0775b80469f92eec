/*
 * Runs the SQL the program writes against a real database and checks that it means the same there
 * as the program expects: Hungarian text order, LIKE escapes, money rounding, identity columns and
 * temporary tables. The fixture creates a database, connects to it and builds the table NEVEK; the
 * tests then write through c_ and read back through column() or a scalar query. Where a test needs
 * a second session, it connects to the same name_. Creating, listing and dropping databases goes
 * through the engine object with server parameters instead of an open connection.
 */
#include <gtest/gtest.h>

#include <QCollator>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>

#include "tests/support/testenv.h"

namespace {

class DbEngine : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    name_ = createDatabase();
    c_ = connect(name_);
    // IDs start at 1 and go up by 1 in each new database, which is why tests can name them
    // outright.
    ASSERT_TRUE(c_->exec("CREATE TABLE NEVEK (ID int IDENTITY(1,1) PRIMARY KEY, NEV varchar(30) NULL, "
                         "OSSZEG money NULL, KELT datetime NULL)"));
  }
  void TearDown() override {
    c_.reset();
    DbTest::TearDown();
  }
  // Gives the first column of every row as text. A select that fails is reported and yields an
  // empty list; EXPECT is used because gtest's ASSERT macros return without a value and so cannot
  // stand in a function that returns one.
  QStringList column(const QString& sql) {
    QStringList out;
    auto q = c_->select(sql);
    EXPECT_TRUE(q.has_value()) << c_->lastError().toStdString();
    if (q)
      while (q->next()) out << q->value(0).toString();
    return out;
  }
  QString name_;
  std::unique_ptr<db::Connection> c_;
};

TEST_F(DbEngine, HungarianCaseInsensitiveComparisonAndOrder) {
  for (const char* n : {"dal", "csak", "cukor", "ÁRVÍZTŰRŐ", "ábra", "alma", "arc", "Ágy"})
    ASSERT_TRUE(c_->exec(QStringLiteral("INSERT INTO NEVEK (NEV) VALUES ('%1')").arg(QString::fromUtf8(n))));
  // The comparison ignores case for accented letters as well, and the answer is the stored
  // spelling.
  EXPECT_EQ(column("SELECT NEV FROM NEVEK WHERE NEV = 'árvíztűrő'"), QStringList{"ÁRVÍZTŰRŐ"});
  EXPECT_EQ(column("SELECT NEV FROM NEVEK WHERE NEV LIKE 'árvíz%'"), QStringList{"ÁRVÍZTŰRŐ"});
  // Accents still count: "arc" is not "árc".
  EXPECT_TRUE(column("SELECT NEV FROM NEVEK WHERE NEV = 'árc'").isEmpty());
  const QStringList sorted = column("SELECT NEV FROM NEVEK WHERE NEV IN ('dal','csak','cukor') ORDER BY NEV");
  // In Hungarian "cs" is a letter of its own after "c", so "cukor" comes before "csak". Comparing
  // character by character would turn them round.
  EXPECT_EQ(sorted, (QStringList{"cukor", "csak", "dal"}));
  // a and á share a place in the alphabet; the accent decides only between otherwise equal words.
  const QStringList a = column("SELECT NEV FROM NEVEK WHERE NEV IN ('ábra','alma','arc','Ágy') ORDER BY NEV");
  // With a and á alike, the second letters decide: b, g, l, r.
  EXPECT_EQ(a, (QStringList{"ábra", "Ágy", "alma", "arc"}));
  for (const char* n : {"kár", "kar", "karc"})
    ASSERT_TRUE(c_->exec(QStringLiteral("INSERT INTO NEVEK (NEV) VALUES ('%1')").arg(QString::fromUtf8(n))));
  // "kar" and "kár" differ by the accent alone, so the plain one comes first. "karc" follows both,
  // as its extra letter counts before any accent.
  EXPECT_EQ(column("SELECT NEV FROM NEVEK WHERE NEV LIKE 'k%' ORDER BY NEV"), (QStringList{"kar", "kár", "karc"}));
}

// SQLite's text comparison: every pair of a few hundred texts made of Hungarian letters (double
// letters, accents, decomposed ö, ű and é, capitals), digits and punctuation compares as the
// Hungarian collator orders them; text columns, their indexes and the grids' counts rely on it
// being one order. (PostgreSQL's citext compares the lower-cased texts in its own collation.)
TEST_F(DbEngine, EveryPairComparesInTheHungarianOrder) {
  if (testsupport::usingPostgres()) GTEST_SKIP() << "SQLite's own collation";
  const QStringList darabok = {"a", "á", "b", "c", "cs", "ccs", "d", "dz", "dzs", "ddzs", "e", "é", "g", "gy", "ggy", "h",
                               "i", "í", "l", "ly", "n", "ny", "o", "ó", "ö", "ő", "s", "sz", "ssz", "t", "ty", "u",
                               "ú", "ü", "ű", "v", "w", "x", "y", "z", "zs", "k", "A", "Á", "CS", "Cs", "SZ", "Zs", "Ö",
                               "Ő", "É", "Ú", "Ü", "Ű", "0", "1", "9", " ", "-", ".", QStringLiteral("o\u0308"),
                               QStringLiteral("u\u030B"), QStringLiteral("e\u0301")};
  // A fixed seed gives the same texts in every run, so a failing pair can be looked at again.
  QRandomGenerator r(32);
  QStringList szovegek;
  while (szovegek.size() < 360) {
    QString s;
    // One to five pieces. The longest piece has 4 characters, so a text has at most 20 and fits
    // varchar(30).
    for (int n = 1 + r.bounded(5); n > 0; --n) s += darabok[r.bounded(darabok.size())];
    szovegek << s;
    // The capital copy may bring the list to 361 texts, so later steps use szovegek.size() and not
    // 360.
    if (r.bounded(6) == 0) szovegek << s.toUpper();  // equal but for the case
  }
  ASSERT_TRUE(c_->exec("CREATE TABLE SZOVEGEK (ID int NOT NULL, NEV varchar(30) NULL)"));
  // The ID is the index in szovegek, which leads from a result row back to the two texts.
  for (int i = 0; i < szovegek.size(); ++i)
    ASSERT_TRUE(c_->exec("INSERT INTO SZOVEGEK (ID, NEV) VALUES (?, ?)", {i, szovegek[i]}));
  QCollator hu(QLocale(QLocale::Hungarian, QLocale::Hungary));
  hu.setCaseSensitivity(Qt::CaseInsensitive);
  // The join pairs each text with every one, itself included, and in both directions: 360 texts
  // give 129600 rows. The CASE turns the engine's answer into -1, 0 or 1.
  auto q = c_->select("SELECT a.ID, b.ID, CASE WHEN a.NEV < b.NEV THEN -1 WHEN a.NEV = b.NEV THEN 0 ELSE 1 END "
                      "FROM SZOVEGEK a, SZOVEGEK b");
  ASSERT_TRUE(q.has_value()) << c_->lastError().toStdString();
  int parok = 0, hibak = 0;
  while (q->next()) {
    const QString& a = szovegek[q->value(0).toInt()];
    const QString& b = szovegek[q->value(1).toInt()];
    // Only the sign of compare() means anything, so it is brought into the range of the CASE
    // before the two are compared.
    const int vart = qBound(-1, hu.compare(a, b), 1);
    ++parok;
    // Each mismatch is counted but only the first ten are printed, to keep a broken collation from
    // flooding the output.
    if (q->value(2).toInt() != vart && ++hibak <= 10)
      ADD_FAILURE() << a.toStdString() << " / " << b.toStdString() << ": " << q->value(2).toInt() << " instead of " << vart;
  }
  EXPECT_EQ(parok, szovegek.size() * szovegek.size());
  EXPECT_EQ(hibak, 0);
}

TEST_F(DbEngine, LikeHonoursBackslashEscapes) {
  for (const char* n : {"50%_a\\b", "50%xa\\b", "500_a\\b", "50%_ab"})
    ASSERT_TRUE(c_->exec(QStringLiteral("INSERT INTO NEVEK (NEV) VALUES ('%1')").arg(QString::fromLatin1(n))));
  // Behind the C++ escaping the pattern is 50\%\_a\\b, in which every special character is
  // literal, so only 50%_a\b matches.
  EXPECT_EQ(column("SELECT NEV FROM NEVEK WHERE NEV LIKE '50\\%\\_a\\\\b'"), QStringList{"50%_a\\b"});
  // The first underscore is a wildcard and the second a literal: % or 0 may stand in its place,
  // while "50%xa\b" fails at the x. That leaves three of the four.
  EXPECT_EQ(column("SELECT NEV FROM NEVEK WHERE NEV LIKE '50_\\_a%' ORDER BY NEV").size(), 3);
}

TEST_F(DbEngine, WorkingCopyKeepsCountingAfterCopiedIds) {
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(c_->exec(QStringLiteral("INSERT INTO NEVEK (NEV) VALUES ('n%1')").arg(i)));
  ASSERT_TRUE(c_->exec("DELETE FROM NEVEK WHERE ID = 5"));
  // The copy holds the IDs 2, 3 and 4. Its next ID follows the highest one copied, so the new row
  // gets 5, although NEVEK has already used that number.
  ASSERT_TRUE(c_->createWorkingCopy("tempnevek", "NEVEK", "ID > 1"));
  ASSERT_TRUE(c_->exec("INSERT INTO tempnevek (NEV) VALUES ('uj')"));
  EXPECT_EQ(c_->lastInsertId("tempnevek"), 5);
  EXPECT_EQ(column("SELECT ID FROM tempnevek ORDER BY ID"), (QStringList{"2", "3", "4", "5"}));
  // The copied column has to keep its case-insensitive comparison too, so 'UJ' finds "uj".
  EXPECT_EQ(column("SELECT NEV FROM tempnevek WHERE NEV = 'UJ'"), QStringList{"uj"});
  EXPECT_TRUE(c_->dropTemp("tempnevek"));
  EXPECT_FALSE(c_->tableExists("tempnevek"));
  EXPECT_TRUE(c_->tableExists("NEVEK"));
}

TEST_F(DbEngine, TempFromSelectKeepsHungarianComparison) {
  ASSERT_TRUE(c_->exec("INSERT INTO NEVEK (NEV) VALUES ('Őz')"));
  // The column types of this table come from a select and not from a CREATE, so the comparison has
  // to be carried over with them.
  ASSERT_TRUE(c_->createTempFromSelect("tempx", "SELECT ID, NEV FROM NEVEK"));
  EXPECT_EQ(column("SELECT NEV FROM tempx WHERE NEV = 'őZ'"), QStringList{"Őz"});
}

TEST_F(DbEngine, LastInsertIdIsThisConnections) {
  auto other = connect(name_, "Masik");
  ASSERT_TRUE(c_->exec("INSERT INTO NEVEK (NEV) VALUES ('a')"));
  ASSERT_TRUE(other->exec("INSERT INTO NEVEK (NEV) VALUES ('b')"));
  // The other session inserted in between, so taking the highest ID of the table would give 2
  // here.
  EXPECT_EQ(c_->lastInsertId("NEVEK"), 1);
  EXPECT_EQ(other->lastInsertId("NEVEK"), 2);
}

TEST_F(DbEngine, BatchRollsBackCompletely) {
  // The first statement is good and the second names a table that does not exist; the count of 0
  // shows that the first was undone.
  EXPECT_FALSE(c_->execBatch({"INSERT INTO NEVEK (NEV) VALUES ('a')", "INSERT INTO NINCS (X) VALUES (1)"}));
  EXPECT_EQ(c_->scalar("SELECT COUNT(*) FROM NEVEK").toInt(), 0);
  // A text longer than its column is refused on the server; SQLite stores it (no length check).
  ASSERT_TRUE(c_->exec("INSERT INTO NEVEK (NEV, OSSZEG, KELT) VALUES ('x', 1.2345, '2024-02-29 10:11:12')"));
  // year(), month() and day() have to work on either engine: 2024 * 10000 + 2 * 100 + 29 =
  // 20240229.
  EXPECT_EQ(c_->scalar("SELECT year(KELT) * 10000 + month(KELT) * 100 + day(KELT) FROM NEVEK").toInt(), 20240229);
  EXPECT_DOUBLE_EQ(c_->scalar("SELECT OSSZEG FROM NEVEK").toDouble(), 1.2345);
}

TEST_F(DbEngine, MoneyColumnsKeepFourDecimals) {
  ASSERT_TRUE(c_->exec("INSERT INTO NEVEK (NEV, OSSZEG) VALUES ('a', 1.23456)"));
  ASSERT_TRUE(c_->exec("INSERT INTO NEVEK (NEV, OSSZEG) VALUES ('b', -1.23456)"));
  ASSERT_TRUE(c_->exec("UPDATE NEVEK SET OSSZEG = 3.14159 WHERE NEV = 'a'"));
  EXPECT_DOUBLE_EQ(c_->scalar("SELECT OSSZEG FROM NEVEK WHERE NEV = 'a'").toDouble(), 3.1416);
  // Rounded to the nearest and not cut off, which would give -1.2345.
  EXPECT_DOUBLE_EQ(c_->scalar("SELECT OSSZEG FROM NEVEK WHERE NEV = 'b'").toDouble(), -1.2346);
  // A column added later rounds too.
  ASSERT_TRUE(c_->exec("ALTER TABLE NEVEK ADD AFA money NULL"));
  // 0.00004 is less than half of the fourth decimal, so it becomes 0.
  ASSERT_TRUE(c_->exec("UPDATE NEVEK SET AFA = 0.00004"));
  EXPECT_DOUBLE_EQ(c_->scalar("SELECT AFA FROM NEVEK WHERE NEV = 'a'").toDouble(), 0.0);
}

TEST_F(DbEngine, Catalogue) {
  // Table and column names are found whatever their case.
  EXPECT_TRUE(c_->tableExists("nevek"));
  EXPECT_TRUE(c_->columnExists("NEVEK", "nev"));
  EXPECT_FALSE(c_->columnExists("NEVEK", "NINCS"));
  EXPECT_EQ(c_->columnLength("NEVEK", "NEV"), 30);
  ASSERT_TRUE(c_->exec("CREATE UNIQUE INDEX IX_NEVEK_NEV ON NEVEK (NEV)"));
  EXPECT_TRUE(c_->indexExists("NEVEK", "IX_NEVEK_NEV"));
  ASSERT_TRUE(c_->exec("ALTER TABLE NEVEK ADD MEGJ varchar(12) NULL"));
  // The declared length is known for a column added later as well.
  EXPECT_EQ(c_->columnLength("NEVEK", "MEGJ"), 12);
}

TEST_F(DbEngine, ServerLevelCalls) {
  const auto p = testsupport::serverParams();
  const auto& e = testsupport::testEngine();
  EXPECT_TRUE(e.databaseExists(p, name_, nullptr));
  EXPECT_TRUE(e.listDatabases(p, nullptr).contains(name_));
  EXPECT_FALSE(e.serverVersion(p, nullptr).isEmpty());
  // A name that is more than an identifier is refused.
  EXPECT_FALSE(e.createDatabase(p, "x; DROP TABLE y", nullptr));
  const QString other = testsupport::uniqueDbName("masik");
  ASSERT_TRUE(e.createDatabase(p, other, nullptr));
  adopt(other);
  EXPECT_TRUE(e.dropDatabase(p, other, nullptr));
  EXPECT_FALSE(e.databaseExists(p, other, nullptr));
}

TEST_F(DbEngine, MissingDatabaseDoesNotOpen) {
  // Built by hand and not with the fixture's connect(), because here open() is expected to fail
  // and its message is wanted.
  db::Connection c("MainConnection", &testsupport::testEngine());
  auto p = testsupport::serverParams();
  p.database = "ok_brenvik_nincsilyen";
  QString error;
  EXPECT_FALSE(c.open(p, &error));
  // A failed open() leaves the connection closed and puts the reason into error.
  EXPECT_FALSE(c.isOpen());
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
