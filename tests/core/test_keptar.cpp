/*
 * Draws every picture the store lists and checks that something is visible, then tries the
 * progress window and the splash window. KepNevek supplies the names, Kep the pixmaps, and
 * hasVisiblePixels looks inside them. Folyamatban() returns the same window at each call, so the
 * steps of its test build on each other and it is closed at the end.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

#include "core/keptar.h"
#include "core/splash.h"

namespace {

// A pixmap can be valid yet fully transparent, which isNull does not notice; one pixel with some
// opacity is enough.
bool hasVisiblePixels(const QPixmap& pm) {
  const QImage img = pm.toImage();
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qAlpha(img.pixel(x, y)) > 0) return true;
  return false;
}

TEST(KepTar, EveryPictureNameHasAPicture) {
  const QStringList& names = TKepTarForm::KepNevek();
  ASSERT_EQ(names.size(), 116);
  EXPECT_EQ(names.first(), "Elozo");
  EXPECT_EQ(names.last(), "BigIgazolas");
  // A set drops duplicates, so an equal size means that no name is listed twice.
  EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 116);
  for (const QString& n : names) {
    const QPixmap pm = KepTar().Kep(n);
    EXPECT_FALSE(pm.isNull()) << n.toStdString();
    EXPECT_TRUE(hasVisiblePixels(pm)) << n.toStdString();
  }
  EXPECT_EQ(KepTar().Kep("BigCegek").width(), 48);
  EXPECT_EQ(KepTar().Kep("SMlock").width(), 16);
  EXPECT_TRUE(KepTar().Ikon("Nincs ilyen").isNull());
  // The program's icon is its own drawing: the orange frame around a light invoice sheet.
  const QImage ikon = KepTar().Ikon("Ikon").pixmap(64, 64).toImage();
  ASSERT_EQ(ikon.width(), 64);
  EXPECT_EQ(QColor(ikon.pixel(5, 32)).name(), "#ff8000");
  EXPECT_GT(qGray(ikon.pixel(30, 50)), 200);
  // The theme icons are really there (not a glyph for everything).
  EXPECT_TRUE(QIcon::hasThemeIcon(TKepTarForm::TemaIkon("Nyomtatas")));
}

TEST(Folyamatban, ShowingTwiceKeepsOneWindowAndClosingHidesTheBar) {
  TFolyamatbanForm& f = Folyamatban();
  f.Mutat();
  f.Uzenet("Mentés...");
  f.ProgressBar1->setRange(0, 10);
  f.ProgressBar1->setVisible(true);
  // Showing it again restores the default text over "Mentés...".
  f.Mutat();
  EXPECT_EQ(f.UzenetLabel->text(), "Kis türelmét kérem...");
  EXPECT_EQ(&f, &Folyamatban());
  f.Bezar();
  // isVisible would be false anyway inside a closed window; isVisibleTo tells whether the bar
  // itself was hidden.
  EXPECT_FALSE(f.ProgressBar1->isVisibleTo(&f));
  f.Mutat();
  EXPECT_FALSE(f.ProgressBar1->isVisibleTo(&f));
  EXPECT_FALSE(f.Image1->pixmap().isNull());
  f.Bezar();
}

TEST(Splash, StartsWithItsFirstStepText) {
  TSplashForm s;
  EXPECT_EQ(s.UzenetLabel->text(), "Program indítása folyamatban");
  EXPECT_NE(s.findChild<QLabel*>("Label3"), nullptr);
}

}  // namespace
