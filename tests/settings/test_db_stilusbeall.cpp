// The document style dialog: stored values, the emphasis rule and the font fallback.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>

#include "core/common_megjelenes.h"
#include "settings/stilusbeall.h"
#include "tests/core/ceges_fixture.h"
#include "tests/support/ablakmeret.h"
#include "tests/support/scripteddialogs.h"

namespace {

// Runs the document style dialog over a settings table that starts empty, so the first values
// shown are the dialog's own. The tests then compare what the dialog saved, or which font it
// chose, with the stored settings.
class Style : public CegesKapcsolatTest {
 protected:
  void SetUp() override {
    CegesKapcsolatTest::SetUp();
    ASSERT_TRUE(c().exec("create table BEALLITASOK (CIM varchar(100) primary key, ERTEK text)"));
  }
};

TEST_F(Style, PlainNamesNeedItalicRemarks) {
  testsupport::DialogGuard dialogs;
  TStilusBeallForm f;
  f.show();
  EXPECT_TRUE(testsupport::ElferAKepernyon(f));
  EXPECT_TRUE(testsupport::SzovegekElfernek(f));
  EXPECT_TRUE(f.CBNevVastag->isChecked());
  EXPECT_FALSE(f.CBMennySum->isChecked());
  f.CBNevVastag->setChecked(false);
  f.CBMegjegyDolt->setChecked(false);
  dialogs->expectMessage("Figyelmeztetés", "dőlt betűs megjegyzést");
  f.RendbenActExecute();
  EXPECT_TRUE(f.isVisible());
  // The fallback text comes back when the setting does not exist, which proves that the refused
  // save wrote nothing.
  EXPECT_EQ(BeallitasOlvas("Tételnév vastag kiemelés", "<nincs>"), "<nincs>");
  f.CBMegjegyDolt->setChecked(true);
  f.CBkeret->setChecked(true);
  // The chosen colour travels as a dynamic property of the widget; the unsigned 255 is stored as
  // the text "255".
  f.CO_fizetvepecset->setProperty("szin", 255u);
  f.RendbenActExecute();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(BeallitasOlvas("Tételnév vastag kiemelés", ""), "0");
  EXPECT_EQ(BeallitasOlvas("Tétel megjegyzés italic", ""), "1");
  EXPECT_EQ(BeallitasOlvas("Keret megjelenitese", ""), "1");
  EXPECT_EQ(BeallitasOlvas("Fizetve pecsét color", ""), "255");
  // The test never touched this colour: saving writes untouched settings too.
  EXPECT_EQ(BeallitasOlvas("Bizonylat nyomtatás brush", ""), "16309203");
  EXPECT_FALSE(BeallitasOlvas("Bizonylat font name", "").isEmpty());
  EXPECT_EQ(BeallitasOlvas("Bizonylat font name", ""), f.BetutipusBiz->currentText());
}

TEST_F(Style, AnUnknownFontFallsBackToAnInstalledOne) {
  testsupport::DialogGuard dialogs;
  // Written before the dialog is built, so that it opens on a font outside its list.
  ASSERT_TRUE(BeallitasIr("Bizonylat font name", "Comic Sans"));
  TStilusBeallForm f;
  f.show();
  // The installed fonts differ by machine, so the expected one is worked out here: Palatino
  // Linotype if present, else the first installed font in list order.
  QStringList fontok;
  for (const QString& b : NyomtatasiBetutipusok())
    if (BetutipusTelepitve(b)) fontok << b;
  if (fontok.isEmpty()) GTEST_SKIP() << "none of the document fonts is installed";
  const QString vart = fontok.contains("Palatino Linotype") ? "Palatino Linotype" : fontok.first();
  EXPECT_EQ(f.BetutipusBiz->currentText(), vart);
}

}  // namespace
