// The accounting export window: formats, checks, stored settings and the files it leaves.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/common.h"
#include "core/mainform_state.h"
#include "core/ui/ablaknyitok.h"
#include "reports/ablakok.h"
#include "reports/feladaskonyvelesnek.h"
#include "reports/feladasmezok.h"
#include "tests/reports/szamla_fixture.h"

namespace {

using testsupport::DialogGuard;

// Drives the accounting export window against a small database holding one invoice with a single
// line, and one customer. Each test shows the form, makes it the active window, sets its fields
// and queues the expected message on the dialog guard before the call that raises it. Results are
// then read from two places: the files left in a temporary directory and the stored settings,
// whose keys end in the company's id.
class FeladasAblak : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    // Set before a form exists, because the settings are looked up under this id: company 3 gives
    // keys ending in "CÉGID3".
    Munkamenet().AktualisCegID = 3;
    const int a = szamla("2024/00001", QDate(2024, 3, 15));
    tetel(a, QStringLiteral("Tétel"), "27%", 100, 27);
    beszur("UGYFEL", {{"SZLANEV", QStringLiteral("Ügyfél")}});
  }
  // Sorted by name, so a test can compare the whole list and also catch an unexpected extra file.
  QStringList fajlok() const { return QDir(dir_.path()).entryList(QDir::Files, QDir::Name); }
  QTemporaryDir dir_;
};

}  // namespace

TEST_F(FeladasAblak, OnlineFormatWritesNothingAndIsRemembered) {
  DialogGuard g;
  {
    // The inner block destroys this form before the second one is built, so the format seen there
    // can only come from the stored settings.
    TFeladasKonyvelesnekForm f;
    f.show();
    QApplication::setActiveWindow(&f);
    EXPECT_EQ(f.FormatumCombo->currentIndex(), 1);  // XLS by default
    EXPECT_TRUE(f.CBPartnerek->isVisibleTo(&f));
    f.FormatumCombo->setCurrentIndex(0);
    EXPECT_TRUE(f.EditUtvonal->text().isEmpty());
    EXPECT_FALSE(f.TallozBtn->isEnabled());
    g->expectMessage(QStringLiteral("Információ"), QStringLiteral("automatikusan feladásra kerültek"));
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(f.result(), QDialog::Accepted);
  }
  // The format is stored by its name, not by its index in the combo.
  EXPECT_EQ(RegistryOlvas(1, QStringLiteral("Feladás"), QStringLiteral("Formatum CÉGID3"), QString()), QStringLiteral("NAV"));
  TFeladasKonyvelesnekForm f;
  f.show();
  EXPECT_EQ(f.FormatumCombo->currentIndex(), 0);
  EXPECT_TRUE(fajlok().isEmpty());
}

TEST_F(FeladasAblak, ChecksPathAndBoxes) {
  DialogGuard g;
  TFeladasKonyvelesnekForm f;
  f.show();
  QApplication::setActiveWindow(&f);
  f.FormatumCombo->setCurrentIndex(4);
  EXPECT_FALSE(f.CBSzamlaTetelek->isVisibleTo(&f));
  EXPECT_FALSE(f.CBPartnerek->isVisibleTo(&f));
  // The extension must suit the chosen format: .txt is refused for format 4, and the focus goes to
  // the path field.
  f.EditUtvonal->setText(dir_.filePath(QStringLiteral("rlb.txt")));
  g->expectMessage(QStringLiteral("Figyelmeztetés"), QStringLiteral("A megadott fájl csak CSV kiterjesztésű lehet!"));
  EXPECT_FALSE(f.EllenorzesOk());
  EXPECT_EQ(f.focusWidget(), f.EditUtvonal);
  // A path of blanks counts as missing and gets its own message, not the one about the extension.
  f.EditUtvonal->setText(QStringLiteral("  "));
  g->expectMessage(QStringLiteral("Figyelmeztetés"), QStringLiteral("Kérem, adja meg a feladás fájl helyét és a fájlnevét!"));
  EXPECT_FALSE(f.EllenorzesOk());

  f.FormatumCombo->setCurrentIndex(1);
  f.EditUtvonal->setText(dir_.filePath(QStringLiteral("marcius.xls")));
  for (QCheckBox* cb : {f.CBSzamlak, f.CBSzamlaTetelek, f.CBPartnerek}) cb->setChecked(false);
  g->expectMessage(QStringLiteral("Figyelmeztetés"), QStringLiteral("legalább egy adatot"));
  EXPECT_FALSE(f.EllenorzesOk());
  EXPECT_EQ(f.focusWidget(), f.CBSzamlak);
  // The invoices box is still unticked here, so the lines alone are refused.
  f.CBSzamlaTetelek->setChecked(true);
  g->expectMessage(QStringLiteral("Figyelmeztetés"), QStringLiteral("A számlák tételei csak a számlákkal együtt adhatók fel!"));
  EXPECT_FALSE(f.EllenorzesOk());
  EXPECT_TRUE(fajlok().isEmpty());
}

TEST_F(FeladasAblak, XlsWithOnlyPartnersWritesOneWorkbook) {
  DialogGuard g;
  TFeladasKonyvelesnekForm f;
  f.show();
  QApplication::setActiveWindow(&f);
  f.EditUtvonal->setText(dir_.filePath(QStringLiteral("marcius.xls")));
  f.CBSzamlak->setChecked(false);
  f.CBSzamlaTetelek->setChecked(false);
  f.CBPartnerek->setChecked(true);
  // Rewrites the box captions from the path: marcius.xls gives marcius_partnerek.xls for the
  // ticked box, while an unticked one names no file.
  f.FajlnevekKiirasa();
  EXPECT_EQ(f.CBPartnerek->text(), QStringLiteral("Partnernyilvántartás feladása (fájl neve: marcius_partnerek.xls)"));
  EXPECT_EQ(f.CBSzamlak->text(), QStringLiteral("Számlák feladása"));
  DatumMezoBeallit(f.kelttol, QDate(2020, 1, 1));  // the period does not matter for partners
  g->expectMessage(QStringLiteral("Információ"), QStringLiteral("A feladás sikeresen befejeződött!"));
  f.RendbenActExecute();
  EXPECT_EQ(fajlok(), QStringList{QStringLiteral("marcius_partnerek.xls")});
  // The date is stored as a day count from 30 December 1899, which makes 1 January 2020 day 43831.
  EXPECT_EQ(RegistryOlvas(1, QStringLiteral("Feladás"), QStringLiteral("kelttol CÉGID3"), QString()), QStringLiteral("43831"));
  EXPECT_EQ(RegistryOlvas(1, QStringLiteral("Feladás"), QStringLiteral("CBSzamlak CÉGID3"), QString()), QStringLiteral("0"));
}

TEST_F(FeladasAblak, XmlAndCsvFormatsWriteTheirFiles) {
  DialogGuard g;
  for (int i : {2, 3, 4}) {
    TFeladasKonyvelesnekForm f;
    f.show();
    QApplication::setActiveWindow(&f);
    f.FormatumCombo->setCurrentIndex(i);
    // The format is chosen first because the extension comes from it; formats 3 and 4 both give
    // csv, so the index keeps their file names apart.
    f.EditUtvonal->setText(dir_.filePath(QStringLiteral("feladas%1.").arg(i) + f.FeladFormatumFromCombo().toLower()));
    g->expectMessage(QStringLiteral("Információ"), QStringLiteral("A feladás sikeresen befejeződött!"));
    f.RendbenActExecute();
    EXPECT_EQ(f.result(), QDialog::Accepted) << i;
  }
  EXPECT_EQ(fajlok(), (QStringList{"feladas2.xml", "feladas3.csv", "feladas4.csv"}));
  // The key contains the format's name as well as the company.
  EXPECT_EQ(RegistryOlvas(1, QStringLiteral("Feladás"), QStringLiteral("MainFile CSV-RLB CÉGID3"), QString()),
            dir_.filePath(QStringLiteral("feladas4.csv")));
}

TEST(ReportsAblakok, BothExportWindowsHaveOpeners) {
  ReportsAblakokRegisztralasa();
  EXPECT_TRUE(AblakNyitoVan(QStringLiteral("NavEllenorzesForm")));
  EXPECT_TRUE(AblakNyitoVan(QStringLiteral("FeladasKonyvelesnekForm")));
}
