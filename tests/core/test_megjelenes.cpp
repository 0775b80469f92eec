// Shape-button colours, grid fonts and the printout font list on real widgets.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCursor>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "core/common_megjelenes.h"

namespace {

// A shape button as the widget layer will offer it, recording what it was told.
class TesztGomb : public QWidget, public AlakGomb {
 public:
  // The size is fixed because the style is chosen by it; a layout or a default size hint must not
  // change it before GombSzinek looks.
  TesztGomb(QWidget* szulo, int w, int h) : QWidget(szulo) { setFixedSize(w, h); }
  QWidget* gombWidget() override { return this; }
  void szinBeallit(TColor c) override { szin = c; }
  void arnyekSzinBeallit(TColor c) override { arnyek = c; }
  void nagyGombStilus() override { nagy = true; }
  void szovegEltolas(int x, int y) override {
    dx = x;
    dy = y;
  }
  // The starting values differ from what the test expects to be set, so a setter that was not
  // called shows up.
  TColor szin = 0, arnyek = 0;
  bool nagy = false;
  int dx = 0, dy = 0;
};

// Four buttons cover the cases. The 75x70 one on an inner panel takes the bar colour 222 with 111
// as its shadow and moves its text down by 2. Those directly on the window take 111; the 178x70
// one moves its text right by 5, the 100x70 one stays centred, and the 25-pixel-high one does not
// get the big style.
TEST(Megjelenes, ShapeButtonsTakeThePaletteAndTheBigOnesTheirStyle) {
  const TMainFormState regi = Munkamenet();
  Munkamenet().SzinGomb = 111;
  Munkamenet().SzinGombsav = 222;
  QWidget ablak;
  QWidget* panel = new QWidget(&ablak);
  auto* sav = new TesztGomb(panel, 75, 70);
  auto* szeles = new TesztGomb(&ablak, 178, 70);
  auto* nagy = new TesztGomb(&ablak, 100, 70);
  auto* kicsi = new TesztGomb(&ablak, 75, 25);
  GombSzinek(&ablak);

  EXPECT_EQ(sav->szin, 222u);
  EXPECT_EQ(sav->arnyek, 111u);
  EXPECT_TRUE(sav->nagy);
  EXPECT_EQ(sav->dx, 0);
  EXPECT_EQ(sav->dy, 2);

  EXPECT_EQ(szeles->szin, 111u);
  EXPECT_TRUE(szeles->nagy);
  EXPECT_EQ(szeles->dx, 5);
  EXPECT_EQ(szeles->dy, 0);

  EXPECT_EQ(nagy->szin, 111u);
  EXPECT_TRUE(nagy->nagy);
  EXPECT_EQ(nagy->dx + nagy->dy, 0);

  EXPECT_EQ(kicsi->szin, 111u);
  EXPECT_EQ(kicsi->arnyek, 111u);
  EXPECT_FALSE(kicsi->nagy);
  EXPECT_EQ(kicsi->dy, 0);
  // Restored by hand, as this test has no fixture. The EXPECT checks do not leave the function
  // when they fail, so this line is still reached.
  Munkamenet() = regi;
}

// The grid font depends on the size: at 8 points the cells use Tahoma and the header Arial 9, at
// 12 points both use Arial 12. The row height has to follow, or the larger letters would be cut.
TEST(Megjelenes, GridFontsAndRowHeightFollowTheGridFontSize) {
  const TMainFormState regi = Munkamenet();
  QTableView racs;
  Munkamenet().TablazatBetumeret = 8;
  RacsBetuk(&racs);
  // QFont::family() gives the family that was asked for, so this holds even where another font is
  // substituted on screen.
  EXPECT_EQ(racs.font().family(), "Tahoma");
  EXPECT_EQ(racs.font().pointSize(), 8);
  EXPECT_EQ(racs.horizontalHeader()->font().family(), "Arial");
  EXPECT_EQ(racs.horizontalHeader()->font().pointSize(), 9);
  EXPECT_FALSE(racs.horizontalHeader()->font().bold());
  // Kept from the small font so that the second round can prove that RacsBetuk raises the height
  // again on a grid it has already set up.
  const int kicsiSor = racs.verticalHeader()->defaultSectionSize();
  EXPECT_GT(kicsiSor, QFontMetrics(racs.font()).height());

  Munkamenet().TablazatBetumeret = 12;
  RacsBetuk(&racs);
  EXPECT_EQ(racs.font().family(), "Arial");
  EXPECT_EQ(racs.font().pointSize(), 12);
  EXPECT_EQ(racs.horizontalHeader()->font().pointSize(), 12);
  EXPECT_GE(racs.verticalHeader()->defaultSectionSize(), QFontMetrics(racs.font()).height());
  EXPECT_GT(racs.verticalHeader()->defaultSectionSize(), kicsiSor);
  Munkamenet() = regi;
}

TEST(Megjelenes, FontListHoldsTheInstalledPrintoutFontsInOrder) {
  QComboBox lista;
  // An entry from before: it must be gone afterwards, which shows that filling replaces the list
  // and does not append to it.
  lista.addItem("régi");
  BetutipusListaToltes(&lista);
  QStringList elemek;
  for (int i = 0; i < lista.count(); ++i) elemek << lista.itemText(i);
  QStringList vart;
  // The expected list keeps the order of NyomtatasiBetutipusok() and leaves out what is not
  // installed.
  for (const QString& f : NyomtatasiBetutipusok())
    if (BetutipusTelepitve(f)) vart << f;
  EXPECT_EQ(elemek, vart);
  // With the installation's font packages every one of the nine is offered (its stand-in prints it).
  EXPECT_EQ(elemek, NyomtatasiBetutipusok());
  EXPECT_FALSE(BetutipusTelepitve("Nincs Ilyen Betűtípus"));
}

}  // namespace

TEST(Megjelenes, MenuTitleIsBoldAndTheKeysPassIt) {
  QMenu menu;
  QAction* cim = MenuCim(&menu, "Egyéb funkciók:");
  QAction* elso = menu.addAction("Első");
  menu.addAction("Második");
  EXPECT_EQ(cim->text(), "Egyéb funkciók:");
  // The title is a widget action holding a label. The cast gives null for another kind of widget,
  // and the assertion then stops the test before the pointer is used.
  auto* felirat = qobject_cast<QLabel*>(static_cast<QWidgetAction*>(cim)->defaultWidget());
  ASSERT_TRUE(felirat);
  EXPECT_TRUE(felirat->font().bold());
  // The disabled colour equals the active one, so the title does not look greyed when it is
  // disabled.
  EXPECT_EQ(felirat->palette().color(QPalette::Disabled, QPalette::WindowText),
            felirat->palette().color(QPalette::Active, QPalette::WindowText));
  // popup() returns at once, unlike exec(), so the key press can be sent while the menu is open.
  menu.popup(QPoint(0, 0));
  // The first Down key must land on the first real entry and not on the title above it.
  QTest::keyClick(&menu, Qt::Key_Down);
  EXPECT_EQ(menu.activeAction(), elso);
  menu.hide();
}

// A button's menu opened from the keyboard stands at the button, not where the mouse pointer
// was left: under it, or above it at the screen's bottom; a click opens it at the pointer.
TEST(Megjelenes, AButtonsMenuOpensAtTheButtonFromTheKeyboard) {
  QWidget ablak;
  ablak.setGeometry(0, 0, 1024, 600);
  auto* fent = new QPushButton(QStringLiteral("Fent"), &ablak);
  fent->setGeometry(300, 100, 100, 25);
  auto* lent = new QPushButton(QStringLiteral("Lent"), &ablak);
  // This button ends at 595 of the window's 600 pixels, which leaves no room for five entries
  // below it.
  lent->setGeometry(600, 570, 100, 25);
  ablak.show();
  QMenu menu;
  for (int i = 0; i < 5; ++i) menu.addAction(QStringLiteral("Tétel %1").arg(i));
  // The pointer is parked away from both buttons, which is how an opening from the keyboard is
  // told from a click.
  QCursor::setPos(900, 20);
  if (QCursor::pos() != QPoint(900, 20)) GTEST_SKIP() << "the platform does not move the pointer";

  GombMenu(&menu, fent);
  EXPECT_EQ(menu.pos(), fent->mapToGlobal(QPoint(0, fent->height())));
  menu.hide();
  GombMenu(&menu, lent);
  // QRect::bottom() is the last row inside the rectangle, so one more pixel gives the edge that
  // must touch the button's top.
  EXPECT_EQ(menu.geometry().bottom() + 1, lent->mapToGlobal(QPoint(0, 0)).y()) << "above the button";
  EXPECT_EQ(menu.x(), lent->mapToGlobal(QPoint(0, 0)).x());
  menu.hide();
  // With the pointer inside the button the same call counts as a click.
  QCursor::setPos(fent->mapToGlobal(QPoint(10, 10)));
  GombMenu(&menu, fent);
  EXPECT_EQ(menu.pos(), fent->mapToGlobal(QPoint(10, 10))) << "clicked: at the pointer";
  menu.hide();
}
