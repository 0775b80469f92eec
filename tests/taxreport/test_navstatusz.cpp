// The status timer of the online-reporting module and its flag.
#include <gtest/gtest.h>

#include <QMap>
#include <QTest>

#include "core/mainform_state.h"
#include "taxreport/navonlineszamla.h"

namespace {

TEST(NavStatusTimer, FlagFollowsTheCompanyAndTheTimerRaisesIt) {
  QMap<QString, QString> settings;
  TNavUnit nav([&](const QString& k, const QString& d) { return settings.value(k, d); });
  EXPECT_EQ(nav.NavStatusTimer->interval(), 180000);
  EXPECT_EQ(nav.NavStatusTimer->Tag, 0);  // no technical user
  settings["NAVONLINE-USER"] = "dGVjaG5pa2Fp";
  nav.NavStatusTimer->start();
  // Entering a company stops the running timer and sets the flag at once, without waiting for a
  // tick.
  nav.Cegbelepeskor(false, false);
  EXPECT_FALSE(nav.NavStatusTimer->isActive());
  EXPECT_EQ(nav.NavStatusTimer->Tag, 1);
  nav.Cegbelepeskor(true, false);  // support computer
  EXPECT_EQ(nav.NavStatusTimer->Tag, 0);
  nav.Cegbelepeskor(false, true);  // training company
  EXPECT_EQ(nav.NavStatusTimer->Tag, 0);
  nav.NavStatusTimer->setInterval(5);
  nav.NavStatusTimer->start();
  // The flag was 0 after the last call, so only a tick can have set it to 1. qWaitFor keeps the
  // event loop running, which the timer needs; the interval was cut to 5 ms to avoid the
  // three-minute wait.
  EXPECT_TRUE(QTest::qWaitFor([&] { return nav.NavStatusTimer->Tag == 1; }, 5000));
}

}  // namespace
