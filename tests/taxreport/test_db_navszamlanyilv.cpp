// The invoice register's follow-up of the reporting states against the fake authority: a slow
// answer comes after the list is shown, and the list then shows the new state.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QThread>

#include "invoicing/szamlanyilv.h"
#include "tests/taxreport/navfake.h"

namespace {

class NavSzamlanyilv : public navteszt::NavFakeTest {
 protected:
  void SetUp() override {
    NavFakeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(nav_->FuncTAXLINKInit(true));
  }
};

TEST_F(NavSzamlanyilv, SlowAnswerArrivesAfterTheListIsShownAndUpdatesIt) {
  QJsonObject v = Alap();
  v["scripts"] = QJsonArray{QJsonObject{{"id", 1}, {"op", "queryTransactionStatus"}, {"action", "slow:1500"}}};
  Vezerles(v);
  const int id = Szamla("A2024/00001", 200);
  const QString tid = Bekuldes("A2024/00001", id);
  ASSERT_FALSE(tid.isEmpty());
  Naplosor(id, "SENT", tid, 240, "Tranzakció azonosító: " + tid);
  nav_->NavStatusTimer->Tag = 1;
  TSzamlanyilvForm f(nav_.get());
  QElapsedTimer ora;
  ora.start();
  f.show();
  // The list is there at once, still in the sent state.
  EXPECT_LT(ora.elapsed(), 1500);
  ASSERT_EQ(f.SorokSzama(), 1);
  EXPECT_EQ(f.wwDBGrid1->AktualisErtek("NAVSTATUS").toInt(), 200);
  while (ora.elapsed() < 30000 && f.wwDBGrid1->AktualisErtek("NAVSTATUS").toInt() == 200) {
    QCoreApplication::processEvents();
    QThread::msleep(20);
  }
  EXPECT_GE(ora.elapsed(), 1500);
  EXPECT_EQ(Navstatus(id), 1000);
  EXPECT_EQ(f.wwDBGrid1->AktualisErtek("NAVSTATUS").toInt(), 1000);
  EXPECT_EQ(f.AktualisKulcs(), id);
  f.close();
}

}  // namespace
