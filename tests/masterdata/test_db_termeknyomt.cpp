// The product list printout: both layouts, the count and filter lines, the code column by the
// company's setting with the name taking its place.
#include <QApplication>

#include "core/mainform_state.h"
#include "core/registry.h"
#include "invoicing/preview.h"
#include "masterdata/termeknyomt.h"
#include "tests/invoicing/szamla_fixture.h"
#include "tests/support/scripteddialogs.h"

namespace {

// Prints the product list from a small fixed table and checks the document that reaches the
// preview. Forras builds the input, Nyomtat drives the print window and copies what the tests need
// from the preview, and the test compares texts and orientation. The user ID and the price
// decimals come from the global session, so they are set before a window is made.
class TermekNyomt : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    Munkamenet().FelhasznaloID = 1;
    Munkamenet().EgysegarTizedes = 2;
  }
  void TearDown() override {
    Munkamenet() = TMainFormState{};
    SzamlaTest::TearDown();
  }
  // Values in a row follow the order of the field names above them. Tea has no group, and the
  // filter description is filled in only for a filtered list.
  static ListaNyomtatasForras Forras(bool szurt) {
    ListaNyomtatasForras f;
    auto d = std::make_shared<report::TableData>(
        QStringList{"ID", "MEGNEVEZES", "TERMEKKOD", "VTSZ", "NETTOAR", "BRUTTOAR", "AFAKULCS", "MEE", "TCSOP1"});
    d->addRow({1, "Kávé", "K1", "0901", 1000.5, 1270.64, "27%", "db", "Italok"});
    d->addRow({2, "Tea", "T1", "0902", 50.0, 63.5, "27%", "doboz", QVariant()});
    f.adatok = d;
    f.sorokSzama = 2;
    f.szurt = szurt;
    if (szurt) f.szuroLeiras = {"a megnevezés kezdődik: K,"};
    return f;
  }
  struct Eredmeny {
    QStringList szovegek;
    bool fekvo = false;
  };
  Eredmeny Nyomtat(TTermeknyomtForm& w, bool reszletes) {
    Eredmeny e;
    testsupport::DialogGuard d;
    // The texts are copied inside the handler because the document belongs to the preview, which
    // is closed at its end. Only the first page is read, and wrapped lines are joined by a space.
    d->window([&](QDialog& p) {
      const report::Document& doc = dynamic_cast<TPreviewForm&>(p).Dokumentum();
      for (const report::DrawItem& it : doc.pages[0].items) e.szovegek << it.lines.join(' ');
      e.fekvo = doc.setup.orientation == report::Orientation::Landscape;
      p.reject();
    });
    w.show();
    (reszletes ? w.RB2 : w.RB1)->setChecked(true);
    w.Rendben();
    EXPECT_TRUE(w.isVisible());  // a cancelled preview leaves the window open
    w.reject();
    return e;
  }
};

TEST_F(TermekNyomt, SimpleAndDetailedLayouts) {
  {
    TTermeknyomtForm w(Forras(false));
    const Eredmeny e = Nyomtat(w, false);
    EXPECT_FALSE(e.fekvo);
    EXPECT_TRUE(e.szovegek.contains("( 2 tétel )"));
    EXPECT_FALSE(e.szovegek.contains("Szűrőfeltételek:"));
    EXPECT_FALSE(e.szovegek.contains("Termékkód"));
    EXPECT_FALSE(e.szovegek.contains("Csoport besorolás"));
    EXPECT_FALSE(e.szovegek.contains("Összesen:"));
    EXPECT_TRUE(e.szovegek.contains(QString::fromUtf8("1 270,64"))) << e.szovegek.join('|').toStdString();
  }
  // The chosen layout is remembered for user 1: 1 after the simple print, 2 after the detailed
  // one.
  EXPECT_EQ(RegistryOlvas(1, "Nyomtatás", "Terméknyilvántartás_lista", ""), "1");
  // Switched on before the second window is made; the first print ran without these settings and
  // had no code column.
  ASSERT_TRUE(BeallitasIr("Termékkód rögzítése", "1"));
  ASSERT_TRUE(BeallitasIr("VTSZ rögzítése", "1"));
  TTermeknyomtForm w(Forras(true));
  const Eredmeny e = Nyomtat(w, true);
  EXPECT_TRUE(e.fekvo);
  for (const char* s : {"Szűrőfeltételek:", "a megnevezés kezdődik: K,", "Termékkód", "Vtsz/Szj/Teszor", "Csoport besorolás",
                        "Italok", "T1"})
    EXPECT_TRUE(e.szovegek.contains(QString::fromUtf8(s))) << s;
  EXPECT_EQ(RegistryOlvas(1, "Nyomtatás", "Terméknyilvántartás_lista", ""), "2");
}

}  // namespace
