// The windows of the start-up and the administration fit the smallest supported screen and are
// sized to what they show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "core/bejelentkezes.h"
#include "core/cegek.h"
#include "core/cegekmod.h"
#include "core/felhasznalok.h"
#include "core/jogosultsagok.h"
#include "tests/core/rendszer_fixture.h"
#include "tests/support/ablakmeret.h"
#include "tests/support/scripteddialogs.h"

namespace {

using WindowSizes = RendszerTest;

TEST_F(WindowSizes, AdministrationWindowsFitTheSmallestScreen) {
  testsupport::DialogGuard dialogs;
  // The fixture signs in kata; the administration windows are opened as user 1 instead.
  Munkamenet().FelhasznaloID = 1;
  {
    TJogosultsagokForm f;
    // The user whose rights are shown is set before show(), as the window is measured with its
    // content.
    f.FelhasznaloID = 2;
    f.FelhasznaloNev = "Kiss Kata";
    f.show();
    EXPECT_TRUE(testsupport::ElferAKepernyon(f));
  }
  {
    TFelhasznalokForm f;
    f.show();
    EXPECT_TRUE(testsupport::ElferAKepernyon(f));
  }
  {
    TCegekForm f;
    f.show();
    EXPECT_TRUE(testsupport::ElferAKepernyon(f));
    EXPECT_TRUE(testsupport::SzovegekElfernek(f));
  }
  for (const char* mod : {"FELHASZNALOK", "CEGEK"}) {
    TBejelentkezesForm f;
    f.Mod = mod;
    f.show();
    EXPECT_TRUE(testsupport::ElferAKepernyon(f)) << mod;
    // The size hint is the height that the content asks for, so anything above it would be empty
    // space.
    EXPECT_LE(f.height(), f.sizeHint().height()) << mod << ": no blank band under the fields";
  }
}

TEST_F(WindowSizes, TheCompanyDialogShrinksWithoutTheCopyGroup) {
  testsupport::DialogGuard dialogs;
  TCegekModForm uj;
  uj.show();
  ASSERT_TRUE(uj.GBAdatatvet->isVisible());
  EXPECT_TRUE(testsupport::ElferAKepernyon(uj));
  TCegekModForm modositas;
  // An existing company's ID turns the dialog into a modification, which has no data to copy from
  // another company; the dialog above, left without an ID, shows that group.
  modositas.CegID = 1;
  modositas.show();
  ASSERT_FALSE(modositas.GBAdatatvet->isVisible());
  // The window has to give up nearly the whole height of the hidden group; 10 pixels are allowed
  // for the spacing around it.
  EXPECT_LE(modositas.height(), uj.height() - uj.GBAdatatvet->height() + 10);
}

// On a display the list takes the focus and makes its first row current without selecting it:
// that row is no choice.
TEST_F(WindowSizes, CompanyChoiceNeedsASelectedRow) {
  testsupport::DialogGuard dialogs;
  TBejelentkezesForm f;
  f.Mod = "CEGEK";
  f.show();
  QApplication::setActiveWindow(&f);
  f.CegekLista->setFocus();
  f.CegekLista->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  ASSERT_NE(f.CegekLista->currentItem(), nullptr);
  dialogs->expectMessage("Figyelmeztetés", "Kérem, válasszon ki egy céget!");
  // With a current but unselected row, F10 only warns: the window stays open and the session keeps
  // company 1 from the fixture.
  QTest::keyClick(&f, Qt::Key_F10);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(Munkamenet().AktualisCegID, 1);
  // Down moves from the first row to the second and selects it, so F10 now accepts and the session
  // changes to company 2.
  QTest::keyClick(f.CegekLista, Qt::Key_Down);
  QTest::keyClick(&f, Qt::Key_F10);
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(Munkamenet().AktualisCegID, 2);
}

}  // namespace
