// The window base class and the registry of window openers.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLocale>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include "core/alkalmazas.h"
#include "core/common.h"
#include "core/mainform.h"
#include "core/mainform_state.h"
#include "core/ui/ablaknyitok.h"
#include "tests/core/probaablak/probaablak.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testenv.h"

namespace {

// Runs with Enter navigation on and no remembered positions. Both live in session state that
// outlasts a test, so SetUp clears what earlier windows left and TearDown switches the navigation
// off again.
class Ablak : public ::testing::Test {
 protected:
  void SetUp() override {
    Munkamenet().EnterNavigacio = true;
    Munkamenet().AblakPoziciok.clear();
  }
  void TearDown() override { Munkamenet().EnterNavigacio = false; }
  testsupport::TempEnv env_;
};

void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }

TEST_F(Ablak, LifecycleRunsInOrderAndAgainForANewOpening) {
  TProbaForm f;
  f.show();
  // Hiding does not end an opening: the next show() adds only a second Activate. Close and Destroy
  // come with reject() or accept(), after which show() starts over at Create.
  f.hide();
  f.show();
  f.reject();
  EXPECT_EQ(f.Naplo, (QStringList{"Create", "Show", "Activate", "Activate", "Close", "Destroy"}));
  f.Naplo.clear();
  f.show();
  f.accept();
  EXPECT_EQ(f.Naplo, (QStringList{"Create", "Show", "Activate", "Close", "Destroy"}));
}

// Number edits of a window read and write decimal commas on a C or English desktop as well.
TEST_F(Ablak, NumberEditsAreHungarianWhateverTheLocale) {
  // The default locale belongs to the whole process, so it is kept here and put back at the end.
  const QLocale regi;
  for (const QLocale& l : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates)}) {
    // Set before the window is built, so an edit that followed the desktop would show 2.50 below.
    QLocale::setDefault(l);
    TProbaForm f;
    auto* e = new QDoubleSpinBox(f.Tartalom());
    e->setDecimals(2);
    e->setMaximum(100000);
    e->setValue(2.5);
    EXPECT_EQ(e->text(), "2,50") << l.name().toStdString();
    EXPECT_DOUBLE_EQ(e->valueFromText("12,75"), 12.75) << l.name().toStdString();
  }
  QLocale::setDefault(regi);
}

// Qt's own dialogs and buttons speak Hungarian as the program does.
TEST(QtForditas, QtsOwnTextsAreHungarian) {
  // Stops here when the file is missing, as the comparisons below could then only fail without
  // telling why.
  ASSERT_TRUE(QtMagyarForditasBetoltese()) << "qtbase_hu.qm is missing: install qt6-translations-l10n";
  EXPECT_TRUE(QtMagyarForditasBetoltese()) << "a second call keeps the one translation";
  EXPECT_EQ(QFileDialog::tr("Open"), QString::fromUtf8("Megnyitás"));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("Mégse"));
}

// At the screen's small default size the accent of a capital (the delete question's "TÖRLÉSÉVEL")
// is drawn as dark as the letter's strokes, not as a faint pixel row that reads as "TORLESEVEL".
TEST(KepernyoBetu, TheAccentsOfCapitalsAreDrawnDark) {
  KepernyoBetukeszlet();
  QFont f = QApplication::font();
  f.setPointSize(9);
  if (!QFontInfo(f).family().startsWith(QStringLiteral("DejaVu"))) GTEST_SKIP() << "measured on DejaVu Sans";
  QImage kep(40, 30, QImage::Format_RGB32);
  kep.fill(Qt::white);
  {
    QPainter p(&kep);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(5, 22, QStringLiteral("É"));
  }
  // The rows above the plain letter's top hold only the accent.
  const int teteje = 22 - QFontMetrics(f).capHeight();
  // Starts from white and keeps the darkest grey found. The scan ends a row early so that the soft
  // upper edge of the letter itself does not count: with a capital height of 9 the letter's top is
  // row 13 and rows 0 to 11 are read.
  int legsotetebb = 255;
  for (int y = 0; y < teteje - 1; ++y)
    for (int x = 0; x < kep.width(); ++x) legsotetebb = qMin(legsotetebb, qGray(kep.pixel(x, y)));
  EXPECT_LT(legsotetebb, 100) << "the accent's darkest pixel";
}

TEST_F(Ablak, EnterMovesOnPressesButtonsAndConfirmsOnTheLastField) {
  TProbaForm f;
  auto* oldalso = new QPushButton(QStringLiteral("Oldalsó"), &f);  // a button beside a field
  f.show();
  // The focus is reported for the active window, so the focus checks below need this one to be
  // active.
  QApplication::setActiveWindow(&f);
  // No button is the default one under Enter navigation, not even one the dialog would pick.
  EXPECT_FALSE(oldalso->isDefault());
  EXPECT_FALSE(f.RendbenBtn->isDefault());
  f.Elso->setFocus();
  enter(f.Elso);
  EXPECT_EQ(QApplication::focusWidget(), f.Jelolo);
  enter(f.Jelolo);  // a check box is a field: Enter moves on, it does not tick it
  EXPECT_FALSE(f.Jelolo->isChecked());
  EXPECT_EQ(QApplication::focusWidget(), f.Utolso);
  EXPECT_EQ(f.Rendben, 0);
  // The constructor gave Utolso to EnterMegerosit, so Enter here presses the confirming button
  // instead of moving on to the next widget.
  enter(f.Utolso);
  EXPECT_EQ(f.Rendben, 1);
  f.MasikBtn->setFocus();
  // Enter on a focused button presses that button, not the confirming one: Masik becomes 1 and
  // Rendben stays at 1.
  enter(f.MasikBtn);
  EXPECT_EQ(f.Masik, 1);
  EXPECT_EQ(f.Rendben, 1);
  // The key goes to the window while MasikBtn still has the focus, so the shortcut does not depend
  // on where the user stands.
  QTest::keyClick(&f, Qt::Key_F10);
  EXPECT_EQ(f.Rendben, 2);
}

TEST_F(Ablak, WithoutEnterNavigationEnterConfirms) {
  Munkamenet().EnterNavigacio = false;
  TProbaForm f;
  f.show();
  QApplication::setActiveWindow(&f);
  f.Elso->setFocus();
  // Elso is not the last field, yet Enter confirms from it and leaves the focus where it was.
  enter(f.Elso);
  EXPECT_EQ(f.Rendben, 1);
  EXPECT_EQ(QApplication::focusWidget(), f.Elso);
  // The confirming button of this window only counts and does not close it, so it is still open
  // for Escape to reject.
  QTest::keyClick(f.Elso, Qt::Key_Escape);
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.result(), QDialog::Rejected);
}

TEST_F(Ablak, ModalWindowsOpenOnlyWhenTheTestDrivesThem) {
  // With no guard to drive it, exec() reports the window as a failure and returns Rejected,
  // instead of waiting for input that nobody will give.
  EXPECT_NONFATAL_FAILURE(
      {
        TProbaForm f;
        EXPECT_EQ(f.exec(), QDialog::Rejected);
        EXPECT_FALSE(f.isVisible());
      },
      "Unexpected modal window ProbaForm");
  testsupport::DialogGuard dialogs;
  // The callback runs inside exec() while the window is up and has to close it; its accept() is
  // what exec() returns below. Another kind of window would make the reference cast throw.
  dialogs->window([](QDialog& d) {
    auto& f = dynamic_cast<TProbaForm&>(d);
    EXPECT_TRUE(f.isVisible());
    f.accept();
  });
  TProbaForm f;
  EXPECT_EQ(f.exec(), QDialog::Accepted);
  EXPECT_EQ(f.Naplo, (QStringList{"Create", "Show", "Activate", "Close", "Destroy"}));
}

TEST_F(Ablak, RemembersPositionForTheRunAndSizeInTheSettings) {
  {
    TProbaForm f;
    f.show();
    f.move(40, 50);
    f.reject();
  }
  // A new object of the same name: the position comes from the session state, not from the first
  // window.
  TProbaForm g;
  g.show();
  EXPECT_EQ(g.pos(), QPoint(40, 50));
  g.reject();

  // Asks for its size to be kept as well. The size goes to the registry store, so it is read back
  // there as text before a second window takes it over.
  class Meretes : public TProbaForm {
   public:
    Meretes() { AblakElrendezes(Elrendezes::Meret); }
  };
  {
    Meretes m;
    m.show();
    m.resize(510, 430);
    m.reject();
  }
  // The key is the window's object name in capitals; Meretes keeps the name ProbaForm that its
  // base class sets.
  EXPECT_EQ(RegistryOlvas(1, "AblakMeret", "PROBAFORM", ""), "510x430");
  Meretes m;
  m.show();
  EXPECT_EQ(m.size(), QSize(510, 430));
}

TEST_F(Ablak, RegistryOpensAWindowOfAnotherLibraryAndEntriesFollowIt) {
  QLabel bejegyzes("Próba");
  QPushButton gomb("Próba");
  // Both entries are tied to the name before an opener exists, so the later registration has to
  // reach widgets that are already there.
  AblakBejegyzes(&bejegyzes, "ProbaForm");
  AblakBejegyzes(&gomb, "ProbaForm");
  EXPECT_FALSE(AblakNyitoVan("ProbaForm"));
  EXPECT_FALSE(bejegyzes.isEnabled());
  EXPECT_FALSE(gomb.isEnabled());
  EXPECT_FALSE(AblakMegnyitas("ProbaForm"));

  ProbaAblakokRegisztralasa();
  EXPECT_TRUE(bejegyzes.isEnabled());
  EXPECT_TRUE(gomb.isEnabled());
  QTest::mouseClick(&bejegyzes, Qt::LeftButton);
  ASSERT_NE(UtolsoProbaAblak(), nullptr);
  EXPECT_TRUE(UtolsoProbaAblak()->isVisible());
  EXPECT_EQ(UtolsoProbaAblak()->Naplo.first(), "Create");
  UtolsoProbaAblak()->close();
  // close() only schedules the deletion of such a window. Delivering the deferred deletes now
  // destroys it, which turns the pointer behind UtolsoProbaAblak null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(UtolsoProbaAblak(), nullptr);
  gomb.click();
  ASSERT_NE(UtolsoProbaAblak(), nullptr);
  UtolsoProbaAblak()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // An empty function counts as no opener: the entries are disabled again, and the registry, which
  // outlives the test, is left without this name.
  AblakNyitoRegisztral("ProbaForm", {});
  EXPECT_FALSE(gomb.isEnabled());
}

TEST_F(Ablak, MainWindowEntriesWithoutOpenerAreDisabled) {
  // An opener that does nothing is enough, because only its presence decides whether the label is
  // enabled.
  AblakNyitoRegisztral("FelhasznalokForm", [](QWidget*) {});
  TMainForm w;
  EXPECT_TRUE(w.LabelUserKarb->isEnabled());
  EXPECT_FALSE(w.LabelCegKarb->isEnabled());  // the companies' list has no opener yet
  AblakNyitoRegisztral("FelhasznalokForm", {});
}

}  // namespace
