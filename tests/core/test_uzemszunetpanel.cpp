// The main window's outage panel: shown and hidden from outside, blinking while it shows, its
// link and its close picture.
#include <gtest/gtest.h>

#include <QApplication>

#include "core/common.h"
#include "core/frissites.h"
#include "core/mainform.h"
#include "core/uzemszunetpanel.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testenv.h"

namespace {

TEST(OutagePanel, ShownBlinksAndHides) {
  testsupport::TempEnv env;
  testsupport::DialogGuard dialogs;
  TMainForm ablak;  // not shown: its showing runs the start-up checks
  TUzemszunetPanel* p = ablak.UzemszunetPanel;
  EXPECT_TRUE(p->isHidden());
  ablak.UzemszunetMutat(true);
  EXPECT_FALSE(p->isHidden());
  EXPECT_TRUE(p->BlinkTimer->isActive());
  const QColor elotte = p->UzemszunetCimLabel->palette().color(QPalette::WindowText);
  p->BlinkTimerTimer();
  EXPECT_NE(p->UzemszunetCimLabel->palette().color(QPalette::WindowText), elotte);
  ablak.UzemszunetMutat(false);
  EXPECT_TRUE(p->isHidden());
  EXPECT_FALSE(p->BlinkTimer->isActive());
  // The close picture hides it too.
  ablak.UzemszunetMutat(true);
  p->Image2->click();
  EXPECT_TRUE(p->isHidden());
  EXPECT_FALSE(p->BlinkTimer->isActive());
}

TEST(OutagePanel, LinkOpensTheMakersPage) {
  testsupport::TempEnv env;
  testsupport::DialogGuard dialogs;
  TUzemszunetPanel p;
  QList<QUrl> megnyitott;
  p.Megnyito = [&](const QUrl& u) {
    megnyitott << u;
    return true;
  };
  dialogs->expectMessage("Figyelmeztetés", "látogasson el a " + GyartoHonlap() + " oldalra!");
  p.UzemszunetLinkClick();
  EXPECT_EQ(megnyitott, QList<QUrl>{QUrl(GyartoHonlap() + "/gyik.php?valaszid=115")});
  p.Megnyito = [](const QUrl&) { return false; };
  dialogs->expectMessage("Figyelmeztetés", "");
  dialogs->expectMessage("Figyelmeztetés", "Az internet böngésző alkalmazás automatikus megnyitása nem sikerült!");
  p.UzemszunetLinkClick();
}

}  // namespace
