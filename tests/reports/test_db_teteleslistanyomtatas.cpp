// The item-list printouts: product code and VTSZ columns by the company's settings with the
// product name filling the gap, the unit price as the list shows it, the remark and partner
// lines, and the certificate member's total captions.
#include <gtest/gtest.h>

#include "core/common.h"
#include "core/mainform_state.h"
#include "invoicing/preview.h"
#include "reports/szamlateteleslistanyomt.h"
#include "reports/tigteteleslistanyomt.h"
#include "tests/core/ceges_fixture.h"
#include "tests/support/scripteddialogs.h"

namespace {

// Checks the two item-list print dialogs without opening a list window. forras builds a two-row
// source in memory, nyomtat presses the button and takes the document from the preview, and the
// tests look at the printed texts or at the elements of the report's bands. Company settings are
// written before the form is constructed, and print options are ticked before nyomtat runs.
class TetelesLista : public CegesKapcsolatTest {
 protected:
  void SetUp() override {
    CegesKapcsolatTest::SetUp();
    // CIM is unique, so a setting title can have one row only. If the statement fails, the
    // assertion ends SetUp and gtest skips the test body.
    ASSERT_TRUE(c().exec("CREATE TABLE beallitasok (ID int IDENTITY(1,1) PRIMARY KEY, CIM varchar(100) NOT NULL UNIQUE, ERTEK text)"));
  }
  // The first row has a discount and a real remark, the second has neither: its remark is three
  // blanks. An empty mee stands for a list without a common unit, and nettoLathato = false hides
  // the net unit price, so the printout has to show the gross one.
  static ListaNyomtatasForras forras(const QString& mee, bool nettoLathato = true) {
    ListaNyomtatasForras f;
    auto d = std::make_shared<report::TableData>(QStringList{"SZAMLASZAM", "FEJID", "TERMEKNEV", "MENNYISEG", "MEE", "KEDVEZMENY",
                                                             "EGYSEGARNETTO", "EGYSEGARBRUTTO", "MEGJEGYZES", "UGYFELNEV"});
    d->addRow({"2024/00001", 1, QString::fromUtf8("Csavar"), 2.0, "db", 12.5, 100.0, 127.0, QString::fromUtf8("Sürgős szállítás"), "Kovács Kft."});
    d->addRow({"2024/00002", 2, QString::fromUtf8("Anya"), 3.0, "db", 0.0, 200.0, 254.0, "   ", "Szabó Bt."});
    f.adatok = d;
    f.sorokSzama = 2;
    f.kozosMee = mee;
    // The quantity total is given by hand and has to match the rows: 2 + 3.
    f.mennyiseg = 5;
    // nettoLathato is captured by value because the function outlives this call.
    f.oszlopLathato = [nettoLathato](const QString& m) { return m != "EGYSEGARNETTO" || nettoLathato; };
    return f;
  }
  // Presses Rendben and returns the laid-out pages.
  report::Document nyomtat(TListaNyomtatasForm& w) {
    report::Document d;
    // The handler is registered before the button is pressed because the preview opens inside
    // RendbenActExecute; d is filled by the time that call returns.
    dialogs_->window([&](QDialog& p) {
      d = dynamic_cast<TPreviewForm&>(p).Dokumentum();
      p.reject();
    });
    w.show();
    w.RendbenActExecute();
    return d;
  }
  // Gives one string for each drawn item of the first page, so contains() in the tests compares
  // whole items, not parts of them. The document must have at least one page.
  static QStringList szovegek(const report::Document& d) {
    QStringList l;
    for (const report::DrawItem& it : d.pages[0].items) l << it.lines.join(' ');
    return l;
  }
  // Relies on the naming rule that a column's caption is called after its field plus "Felirat".
  // The element belongs to w's report and is valid only while w lives.
  static report::Element* felirat(TListaNyomtatasForm& w, const QString& nev) {
    return w.ppReport2.band(report::BandKind::PageHeader)->find(nev + "Felirat");
  }
  testsupport::DialogGuard dialogs_;
};

TEST_F(TetelesLista, ProductNameFillsTheGapLeftByTheCodeColumns) {
  struct Eset {
    const char *kod, *vtsz;
    const char* vegeElott;  // the caption the name ends 1 mm before
  } esetek[] = {{"0", "0", "MENNYISEG"}, {"1", "0", "TERMEKKOD"}, {"0", "1", "VTSZ"}, {"1", "1", "TERMEKKOD"}};
  for (const Eset& e : esetek) {
    SCOPED_TRACE(std::string(e.kod) + e.vtsz);
    ASSERT_TRUE(BeallitasIr(QString::fromUtf8("Termékkód rögzítése"), e.kod));
    ASSERT_TRUE(BeallitasIr(QString::fromUtf8("VTSZ rögzítése"), e.vtsz));
    TSzamlateteleslistanyomtForm w(forras("db"));
    nyomtat(w);
    report::Element* nev = felirat(w, "TERMEKNEV");
    // With "1","0" the name ends 1 mm before the code caption, and the code 1 mm before MENNYISEG;
    // with "0","0" the name itself runs up to MENNYISEG.
    EXPECT_NEAR(nev->rect.right(), felirat(w, e.vegeElott)->rect.left() - 1, 0.01);
    // The field in the rows has to be stretched together with its caption, or names would be cut
    // at a different width than the header shows.
    EXPECT_EQ(w.ppReport2.band(report::BandKind::Detail)->find("TERMEKNEV")->rect.width(), nev->rect.width());
    EXPECT_EQ(felirat(w, "TERMEKKOD")->visible, QString(e.kod) == "1");
    EXPECT_EQ(felirat(w, "VTSZ")->visible, QString(e.vtsz) == "1");
    if (QString(e.kod) == "1") {
      EXPECT_NEAR(felirat(w, "TERMEKKOD")->rect.right(), felirat(w, QString(e.vtsz) == "1" ? "VTSZ" : "MENNYISEG")->rect.left() - 1, 0.01);
    }
  }
}

TEST_F(TetelesLista, UnitPriceRemarkAndPartnerLines) {
  Munkamenet().EgysegarTizedes = 2;
  TSzamlateteleslistanyomtForm w(forras("db", false));
  w.show();
  w.Opcio("_megjegyzés")->setChecked(true);
  QStringList t = szovegek(nyomtat(w));
  EXPECT_TRUE(t.contains(QString::fromUtf8("Br. egységár")));
  // Both decimal signs are accepted, so the check does not depend on the number format in use.
  EXPECT_TRUE(t.contains("127.00") || t.contains("127,00"));
  EXPECT_FALSE(t.contains("100.00") || t.contains("100,00"));
  EXPECT_TRUE(t.contains("12.50%") || t.contains("12,50%"));
  EXPECT_TRUE(t.contains(QString::fromUtf8("Sürgős szállítás")));
  EXPECT_EQ(t.count("   "), 0) << "a remark of blanks is not printed";
  EXPECT_FALSE(t.contains("Kovács Kft.")) << "partner lines are off";
  EXPECT_TRUE(t.contains(QString::fromUtf8("Összesen:")));

  // The source has no common unit and leaves the net price visible, so the plain unit price
  // caption is expected. The remark option is not ticked here, hence no remark below.
  TTigteteleslistanyomtForm tig(forras(""));
  tig.show();
  tig.Opcio("_partner")->setChecked(true);
  t = szovegek(nyomtat(tig));
  EXPECT_TRUE(t.contains(QString::fromUtf8("Egységár")));
  EXPECT_TRUE(t.contains("Kovács Kft."));
  EXPECT_TRUE(t.contains("Szabó Bt."));
  EXPECT_FALSE(t.contains(QString::fromUtf8("Sürgős szállítás")));
  EXPECT_FALSE(t.contains(QString::fromUtf8("Összesen:"))) << "no common unit, no quantity total and no caption";
  EXPECT_TRUE(t.contains(QString::fromUtf8("Végösszesen:")));
}

}  // namespace
