// The transaction guard and bound statements of a connection.
#include <gtest/gtest.h>

#include <QDate>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "tests/support/testenv.h"

namespace {

// Each test starts from a database of its own with an empty table T, and c_ is the session its
// statements run on.
class Statements : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    name_ = createDatabase();
    c_ = connect(name_);
    // A fatal failure in SetUp() makes gtest leave out the test body, so the tests can count on T
    // being there.
    ASSERT_TRUE(c_->exec("CREATE TABLE T (ID int IDENTITY(1,1) PRIMARY KEY, NEV varchar(40) NULL, KEP image NULL, "
                         "KELT datetime NULL)"));
  }
  void TearDown() override {
    // The connection has to go before the base class tears down. As a member it would otherwise
    // live until the fixture is destroyed, which is after TearDown().
    c_.reset();
    DbTest::TearDown();
  }
  // Counts over c_ itself, so inside an open transaction it sees what that transaction sees. The
  // snapshot test relies on this.
  int rows() { return c_->scalar("SELECT COUNT(*) FROM T").toInt(); }
  std::unique_ptr<db::Connection> c_;
  QString name_;
};

TEST_F(Statements, GuardRollsBackWhenTheScopeIsLeftWithoutCommit) {
  // The guard t is local to the lambda, so its destructor runs on every return. Only the path
  // through commit() may leave a row behind.
  auto earlyReturn = [this](bool fail) {
    db::Transaction t(*c_);
    if (!t || !c_->exec("INSERT INTO T (NEV) VALUES ('a')")) return false;
    if (fail) return false;  // left without commit
    return t.commit();
  };
  EXPECT_FALSE(earlyReturn(true));
  EXPECT_EQ(rows(), 0);
  EXPECT_FALSE(c_->inTransaction());
  EXPECT_TRUE(earlyReturn(false));
  EXPECT_EQ(rows(), 1);

  // Unwinding destroys t before EXPECT_THROW catches the exception, so the row 'b' is already
  // undone when the rows are counted. The 1 is the row committed above.
  EXPECT_THROW(
      {
        db::Transaction t(*c_);
        c_->exec("INSERT INTO T (NEV) VALUES ('b')");
        throw std::runtime_error("stop");
      },
      std::runtime_error);
  EXPECT_EQ(rows(), 1);
  EXPECT_FALSE(c_->inTransaction());
}

TEST_F(Statements, InnerGuardLeftWithoutCommitUndoesTheOuterToo) {
  db::Transaction outer(*c_);
  ASSERT_TRUE(outer);
  ASSERT_TRUE(c_->exec("INSERT INTO T (NEV) VALUES ('outer')"));
  {
    // The inner guard ends without commit(), which dooms the whole transaction: commit() of the
    // outer one then returns false and the row 'outer' is gone too, giving 0 rows.
    db::Transaction inner(*c_);
    ASSERT_TRUE(c_->exec("INSERT INTO T (NEV) VALUES ('inner')"));
  }
  EXPECT_FALSE(outer.commit());
  EXPECT_EQ(rows(), 0);
  // A committed inner scope leaves the outcome to the outer one.
  {
    db::Transaction o(*c_);
    {
      db::Transaction i(*c_);
      ASSERT_TRUE(c_->exec("INSERT INTO T (NEV) VALUES ('x')"));
      ASSERT_TRUE(i.commit());
    }
    EXPECT_TRUE(c_->inTransaction());
    ASSERT_TRUE(o.commit());
  }
  EXPECT_EQ(rows(), 1);
}

TEST_F(Statements, BoundValuesRoundTripUnchanged) {
  // The texts hold what breaks statements built by pasting: an apostrophe, backslashes, the %1
  // markers of QString::arg and a question mark that looks like a placeholder.
  const QStringList texts = {"O'Brien és \"társa\"", "C:\\adat\\új", "A%1 %2 %3 %4", "?", "\\'; DROP TABLE T; --", ""};
  QByteArray binary;
  // Byte values 1 to 255, one of each, so a conversion through some text encoding would show up as
  // a difference.
  for (int i = 1; i < 256; ++i) binary.append(char(i));
  for (const QString& t : texts)
    ASSERT_TRUE(c_->exec("INSERT INTO T (NEV, KEP, KELT) VALUES (?, ?, ?)", {t, binary, QDate(2024, 3, 5)}))
        << c_->lastError().toStdString();
  // ID counts up in the order of insertion, so ordering by it lets the loop below pair each row
  // with its text.
  auto q = c_->select("SELECT NEV, KEP, KELT FROM T ORDER BY ID");
  ASSERT_TRUE(q);
  for (const QString& t : texts) {
    ASSERT_TRUE(q->next());
    EXPECT_EQ(q->value(0).toString(), t);
    EXPECT_EQ(q->value(1).toByteArray(), binary);
    // Only the day is compared, because a datetime column may give back a time after it.
    EXPECT_TRUE(q->value(2).toString().startsWith("2024-03-05"));
  }
  // The value is compared, never pasted: the row with the quote is found by it.
  EXPECT_EQ(c_->scalar("SELECT COUNT(*) FROM T WHERE NEV = ?", {texts[0]}).toInt(), 1);
  // execCount() gives the number of rows touched. Just the row holding "A%1 %2 %3 %4" matches; it
  // becomes "új", which the next select has to find.
  EXPECT_EQ(c_->execCount("UPDATE T SET NEV = ? WHERE NEV = ?", {"új", texts[2]}), 1);
  EXPECT_EQ(c_->select("SELECT ID FROM T WHERE NEV = ?", {"új"})->next(), true);
  EXPECT_EQ(rows(), int(texts.size()));
}

TEST_F(Statements, InsertRowsIsAllOrNothing) {
  int n = 0;
  // The callback appends one value for each named column and returns true, or returns false when
  // there are no more rows. Here it yields the IDs 10, 20 and 30.
  ASSERT_TRUE(c_->insertRows("T", {"ID", "NEV"}, [&](QVariantList& row) {
    if (n == 3) return false;
    ++n;
    row << n * 10 << QString("sor %1").arg(n);
    return true;
  }));
  EXPECT_EQ(rows(), 3);
  EXPECT_EQ(c_->scalar("SELECT NEV FROM T WHERE ID = 30").toString(), "sor 3");
  // A duplicate key half-way leaves nothing of the second batch.
  n = 0;
  QString error;
  // This batch offers the IDs 101, 10 and 103. The second clashes with a row of the first batch,
  // so 101 has to disappear again and the count stays 3.
  EXPECT_FALSE(c_->insertRows("T", {"ID", "NEV"}, [&](QVariantList& row) {
    if (n == 3) return false;
    ++n;
    row << (n == 2 ? 10 : 100 + n) << "x";
    return true;
  }, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(rows(), 3);
  EXPECT_FALSE(c_->inTransaction());
  EXPECT_FALSE(c_->insertRows("T; DROP TABLE T", {"NEV"}, [](QVariantList&) { return false; }));
}

TEST_F(Statements, DeclaredLengthsAreEnforcedAlikeOnBothEngines) {
  ASSERT_TRUE(c_->exec("CREATE TABLE H (ID int IDENTITY(1,1) PRIMARY KEY, IRSZ varchar(4) NULL, JEL char(1) NULL, "
                       "HOSSZU text NULL)"));
  ASSERT_TRUE(c_->exec("ALTER TABLE H ADD VAROS varchar(5) NULL"));
  // Lengths count characters, not bytes: "Ózdőr" is 5 characters but 7 bytes in UTF-8, and must
  // fit varchar(5). The text column takes 5000 characters, having no declared length.
  EXPECT_TRUE(c_->exec("INSERT INTO H (IRSZ, JEL, VAROS, HOSSZU) VALUES (?, ?, ?, ?)", {"1234", "I", "Ózdőr", QString(5000, 'x')}));
  struct Case {
    const char* column;
    QString value;
    int limit;
  };
  // Each value is one character longer than its column allows. VAROS came by ALTER TABLE and is
  // held to its length like the columns of the CREATE.
  for (const Case& k : {Case{"IRSZ", "12345", 4}, Case{"JEL", "IN", 1}, Case{"VAROS", "Ózdőrs", 5}}) {
    SCOPED_TRACE(k.column);
    QString error;
    EXPECT_FALSE(c_->exec(QString("INSERT INTO H (%1) VALUES (?)").arg(k.column), {k.value}, &error));
    EXPECT_EQ(error, QString("A megadott szöveg túl hosszú: legfeljebb %1 karakter lehet.").arg(k.limit));
    // -1 stands for a failed statement, which keeps it apart from 0, a statement that touched no
    // row.
    EXPECT_EQ(c_->execCount(QString("UPDATE H SET %1 = ?").arg(k.column), {k.value}), -1);
  }
  // A changed column keeps its new length.
  ASSERT_TRUE(c_->alterColumn("H", "IRSZ", "varchar(6) NULL"));
  EXPECT_TRUE(c_->exec("UPDATE H SET IRSZ = ?", {"123456"}));
  EXPECT_FALSE(c_->exec("UPDATE H SET IRSZ = ?", {"1234567"}));
  // Still the one row of the first insert: none of the refused inserts left anything.
  EXPECT_EQ(c_->scalar("SELECT COUNT(*) FROM H").toInt(), 1);
}

TEST_F(Statements, ASecondWriterWaitsForTheFirstInsteadOfFailing) {
  // Tells the main thread that the other session has its write open. It is atomic because one
  // thread sets it while the other polls it.
  std::atomic<bool> holding{false};
  QString otherError;
  std::thread other([&] {
    db::Connection o("OtherWorkstation", &testsupport::testEngine());
    db::ConnectParams p = testsupport::serverParams();
    p.database = name_;
    if (!o.open(p, &otherError)) {
      // Set on failure too, or the main thread would wait in its polling loop for ever.
      holding = true;
      return;
    }
    db::Transaction t(o);
    o.exec("INSERT INTO T (NEV) VALUES ('other')", &otherError);
    holding = true;
    // The transaction stays open for 300 ms after the signal, so the insert of the main thread
    // meets a write that is not yet committed.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    t.commit();
  });
  while (!holding) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  {
    // Reads first, then writes: the read must not keep the write from waiting its turn.
    db::Transaction t(*c_);
    ASSERT_TRUE(t) << c_->lastError().toStdString();
    c_->scalar("SELECT COUNT(*) FROM T");
    EXPECT_TRUE(c_->exec("INSERT INTO T (NEV) VALUES ('this')")) << c_->lastError().toStdString();
    EXPECT_TRUE(t.commit()) << c_->lastError().toStdString();
  }
  // otherError is written by the thread without a lock, so it may be read only after the join.
  other.join();
  EXPECT_TRUE(otherError.isEmpty()) << otherError.toStdString();
  EXPECT_EQ(rows(), 2);
}

TEST_F(Statements, BackslashesInLiteralsStayTextOnEveryConnection) {
  if (testsupport::usingPostgres()) {
    // A database altered to the old escaping does not change how this program's texts read.
    ASSERT_TRUE(c_->exec(QString("ALTER DATABASE %1 SET standard_conforming_strings = off").arg(name_)));
    // PostgreSQL applies a setting of the database to new sessions only, hence the new connection.
    // It must read "on" although the database says off.
    c_ = connect(name_);
    EXPECT_EQ(c_->scalar("SHOW standard_conforming_strings").toString(), "on");
  }
  // In SQL this is 'C:\adat\' followed by || 'x'. If a backslash escaped the apostrophe after it,
  // the literal would not end there and the statement would mean something else.
  EXPECT_EQ(c_->scalar("SELECT 'C:\\adat\\' || 'x'").toString(), "C:\\adat\\x");
  // Quoted by doubling the apostrophe only, as the program's quoting does.
  EXPECT_EQ(c_->scalar("SELECT 'a\\'' OR 1=1 --'").toString(), "a\\' OR 1=1 --");
}

// A snapshot read sees neither the rows nor the changes another session commits meanwhile.
TEST_F(Statements, SnapshotReadsSeeOneStateOfTheDatabase) {
  ASSERT_TRUE(c_->exec("INSERT INTO T (NEV) VALUES ('a')"));
  auto masik = connect(c_->databaseName(), "OtherWorkstation");
  {
    db::Transaction olvasas(*c_, db::Transaction::Snapshot);
    ASSERT_TRUE(olvasas);
    // This read comes before the other session writes. The reads after those writes have to repeat
    // its answer: one row, still 'a'.
    EXPECT_EQ(rows(), 1);
    ASSERT_TRUE(masik->exec("INSERT INTO T (NEV) VALUES ('b')"));
    ASSERT_TRUE(masik->exec("UPDATE T SET NEV = 'c' WHERE NEV = 'a'"));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(c_->scalar("SELECT NEV FROM T").toString(), "a");
  }
  // With the snapshot closed the same query sees both rows.
  EXPECT_EQ(rows(), 2);
}

}  // namespace
