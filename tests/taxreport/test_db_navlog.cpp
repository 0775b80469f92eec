// The NAVLOG rows of the reporting events, written inside the caller's transaction.
#include <gtest/gtest.h>

#include <QTimeZone>

#include "platform/db/connection.h"
#include "taxreport/navonlineszamla.h"
#include "tests/support/testenv.h"

namespace {

// Each test gets a new database with only a NAVLOG table and hands its own connection to the
// static TNavUnit::NAVLOGBejegyzes, so no TNavUnit object or reporting setup takes part. The rows
// are read back over the same connection.
class NavLog : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    c_ = connect(createDatabase());
    ASSERT_TRUE(c_);
    ASSERT_TRUE(c_->exec(
        "CREATE TABLE NAVLOG (ID int IDENTITY(1,1) PRIMARY KEY, TRINDEX int NULL, TRANSACTIONID varchar(30) NULL, "
        "SZAMLAID int NOT NULL, LOGDATUM datetime NOT NULL, LOGDATUMUTC datetime NOT NULL, STATUS varchar(20) NULL, "
        "MEGJEGYZES text NULL)"));
  }
  void TearDown() override {
    c_.reset();
    DbTest::TearDown();
  }
  // A datetime column may arrive as a QDateTime or as text. Text is cut to 19 characters, so
  // "2024-03-05 10:20:30.123" loses its fraction before parsing; unreadable text gives an invalid
  // QDateTime, which the caller has to check.
  static QDateTime ido(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    return QDateTime::fromString(v.toString().left(19), "yyyy-MM-dd HH:mm:ss");
  }
  std::unique_ptr<db::Connection> c_;
};

TEST_F(NavLog, EmptyTextsAreNullButAnEmptyStatusIsNot) {
  ASSERT_TRUE(TNavUnit::NAVLOGBejegyzes(*c_, 0, "", 17, "", ""));
  auto q = c_->select("SELECT TRINDEX, TRANSACTIONID, SZAMLAID, STATUS, MEGJEGYZES FROM NAVLOG");
  ASSERT_TRUE(q && q->next());
  EXPECT_TRUE(q->value(0).isNull());
  EXPECT_TRUE(q->value(1).isNull());
  EXPECT_EQ(q->value(2).toInt(), 17);
  EXPECT_FALSE(q->value(3).isNull());
  EXPECT_EQ(q->value(3).toString(), "");
  EXPECT_TRUE(q->value(4).isNull());
}

TEST_F(NavLog, ValuesAreStoredAsGivenWithLocalAndUtcTime) {
  const QString megjegyzes = "Tranzakció azonosító: 'O''Neil' -- ; DROP TABLE NAVLOG";
  // Two seconds of slack, because ido may drop the fraction: a row written at 10:00:00.900 can
  // read as 10:00:00 and would otherwise seem older than the call.
  const QDateTime elotte = QDateTime::currentDateTimeUtc().addSecs(-2);
  ASSERT_TRUE(TNavUnit::NAVLOGBejegyzes(*c_, 1, "4Z6FJKB3LP8RZ7EO", 5, "SENT", megjegyzes));
  ASSERT_TRUE(TNavUnit::NAVLOGBejegyzes(*c_, 0, "MANAGEINVOICE", 5, "ERROR", "árvíztűrő tükörfúrógép"));
  auto q = c_->select("SELECT TRINDEX, TRANSACTIONID, STATUS, MEGJEGYZES, LOGDATUM, LOGDATUMUTC FROM NAVLOG ORDER BY ID");
  ASSERT_TRUE(q && q->next());
  EXPECT_EQ(q->value(0).toInt(), 1);
  EXPECT_EQ(q->value(1).toString(), "4Z6FJKB3LP8RZ7EO");
  EXPECT_EQ(q->value(2).toString(), "SENT");
  EXPECT_EQ(q->value(3).toString(), megjegyzes);
  const QDateTime helyi = ido(q->value(4));
  const QDateTime utc = ido(q->value(5));
  ASSERT_TRUE(helyi.isValid() && utc.isValid());
  // The server's local time, and the true UTC of that moment, whatever zones the server and
  // this process keep.
  EXPECT_LE(qAbs(helyi.secsTo(TNavUnit::SzerverIdo(*c_))), 3);
  // The value read back carries no zone, so the same date and time are relabelled as UTC. Taken as
  // local time in a UTC+1 process, 10:00 would mean 09:00 UTC and miss the window.
  const QDateTime utcIdo(utc.date(), utc.time(), QTimeZone::utc());
  EXPECT_GE(utcIdo, elotte);
  EXPECT_LE(utcIdo, QDateTime::currentDateTimeUtc().addSecs(2));
  ASSERT_TRUE(q->next());
  EXPECT_EQ(q->value(3).toString(), "árvíztűrő tükörfúrógép");
}

TEST_F(NavLog, BelongsToTheCallersTransaction) {
  ASSERT_TRUE(c_->begin());
  ASSERT_TRUE(TNavUnit::NAVLOGBejegyzes(*c_, 0, "", 3, "TRYSEND", ""));
  // The row must vanish with the rollback, which fails if the function commits or writes over
  // another connection.
  ASSERT_TRUE(c_->rollback());
  EXPECT_EQ(c_->scalar("SELECT COUNT(*) FROM NAVLOG").toInt(), 0);

  // Without its table the insert must fail: the result is false and the reason arrives through the
  // optional last argument.
  ASSERT_TRUE(c_->exec("DROP TABLE NAVLOG"));
  QString hiba;
  EXPECT_FALSE(TNavUnit::NAVLOGBejegyzes(*c_, 0, "", 3, "TRYSEND", "", &hiba));
  EXPECT_FALSE(hiba.isEmpty());
}

}  // namespace
