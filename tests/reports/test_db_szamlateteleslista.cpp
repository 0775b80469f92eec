// The invoice item list over a small company: one row per line (the cancelling invoice's lines
// with their sign, parked drafts left out), rounding, totals and the common unit, the sort with
// its tie-breaks, the columns that follow the company's settings, the workbook's total row, the
// row actions and the printout's rows.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/common_kerekites.h"
#include "core/dmunit.h"
#include "core/mainform.h"
#include "core/mainform_state.h"
#include "core/registry.h"
#include "core/ui/ablaknyitok.h"
#include "invoicing/preview.h"
#include "platform/xls/reader.h"
#include "reports/szamlateteleslista.h"
#include "reports/szamlateteleslistanyomt.h"
#include "tests/reports/szamla_fixture.h"

namespace {

class SzamlaTetelek : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    Munkamenet().ReszosszegTizedes = 0;
    Munkamenet().MennyisegTizedes = 2;
    Munkamenet().FelhasznaloID = 1;  // the administrator: every right
    const int a = szamla("A2024/00001", QDate(2024, 3, 1), {{"UGYFELID", 1}, {"UGYFELNEV", "Alfa Kft."}});
    tetel(a, "Csavar", "27%", 100.4, 27, {{"MENNYISEG", 2.0}, {"KEDVEZMENY", 50.0}});
    tetel(a, "Anya", "27%", 50, 27);
    const int b = szamla("A2024/00002", QDate(2024, 3, 2), {{"UGYFELID", 0}, {"UGYFELNEV", "Eseti vevő"}});
    tetel(b, "Alátét", "27%", 10, 27, {{"MENNYISEG", 3.0}});
    // The cancelling invoice of the first: its lines negated.
    const int s = szamla("A2024/00003", QDate(2024, 3, 5), {{"UGYFELID", 1}, {"UGYFELNEV", "Alfa Kft."}, {"HIVATKOZASJELZO", "S"}});
    tetel(s, "Csavar", "27%", -100.4, 27, {{"MENNYISEG", -2.0}});
    const int f = szamla("A2024/00004", QDate(2024, 3, 6), {{"TIPUSINFO", "F"}});
    tetel(f, "Félretett", "27%", 999, 27);
  }
  static void idoszak(TSzamlateteleslistaForm& w) {
    w.SzuroAdatok.KeltTol = QDate(2024, 1, 1);
    w.SzuroAdatok.KeltIg = QDate(2024, 12, 31);
  }
  static QStringList oszlop(TSzamlateteleslistaForm& w, const char* mezo) {
    QStringList l;
    for (int r = 0; r < w.SorokSzama(); ++r) l << w.wwDBGrid1->Ertek(r, mezo).toString();
    return l;
  }
  static QStringList lathatok(TSzamlateteleslistaForm& w) {
    QStringList l;
    for (const RacsMezo& m : w.wwDBGrid1->mezok())
      if (m.lathato) l << m.nev.toUpper();
    return l;
  }
  testsupport::DialogGuard dialogs_;
};

TEST_F(SzamlaTetelek, RowsTotalsSortAndTieBreaks) {
  TSzamlateteleslistaForm w;
  idoszak(w);
  w.show();
  // Issue date ascending; the draft's line is left out, the cancelling line keeps its sign.
  EXPECT_EQ(oszlop(w, "TERMEKNEV"), (QStringList{"Csavar", "Anya", QString::fromUtf8("Alátét"), "Csavar"}));
  EXPECT_EQ(oszlop(w, "NETTO"), (QStringList{"100", "50", "10", "-100"}));  // rounded per line
  EXPECT_EQ(w.Osszeg("NETTO"), 60);
  EXPECT_EQ(w.KozosMee, "db");
  EXPECT_DOUBLE_EQ(w.MennyisegOsszeg, 4);
  EXPECT_EQ(w.LablecSzoveg("MENNYISEG"), SzamFormaz(2, 4));
  EXPECT_EQ(w.LablecSzoveg("MEE"), "db");
  EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Számlatételek listája (4 tétel)"));

  // Partner name descending: one partner's lines follow descending invoice numbers, then line ids.
  w.Rendezes("UGYFELNEV", "DESC");
  w.Frissites();
  EXPECT_EQ(oszlop(w, "SZAMLASZAM"), (QStringList{"A2024/00002", "A2024/00003", "A2024/00001", "A2024/00001"}));
  EXPECT_EQ(oszlop(w, "TERMEKNEV")[2], "Anya");

  // A partner-group filter joins the partner table; the discount sort stays the line's.
  const int csop = beszur("CSOPORTOK", {{"MEGNEVEZES", "Kiemelt"}, {"TIPUS", "P"}});
  const int alfa = beszur("UGYFEL", {{"SZLANEV", "Alfa Kft."}, {"CSOPORT1", csop}});
  c().exec("UPDATE SZAMLA SET UGYFELID = ? WHERE UGYFELNEV = 'Alfa Kft.'", {alfa});
  w.PartnerCsoportok = {{QString::number(csop), "Kiemelt", true}};
  w.Rendezes("KEDVEZMENY", "DESC");
  w.Frissites();
  EXPECT_EQ(oszlop(w, "KEDVEZMENY"), (QStringList{"50", "0", "0"}));
  EXPECT_EQ(w.KozosMee, "db");
  c().exec("UPDATE SZAMLATETEL SET MEE = 'kg' WHERE TERMEKNEV = 'Anya'");
  w.Frissites();
  EXPECT_EQ(w.KozosMee, "");
  EXPECT_EQ(w.LablecSzoveg("MENNYISEG"), "");
  EXPECT_EQ(w.LablecSzoveg("MEE"), "");
  w.reject();
}

TEST_F(SzamlaTetelek, ColumnsFollowTheSettingsAndTheStoredLayout) {
  BeallitasIr("Termékkód rögzítése", "1");
  BeallitasIr("VTSZ rögzítése", "1");
  BeallitasIr("Bruttóár használat", "1");
  {
    TSzamlateteleslistaForm w;
    idoszak(w);
    w.show();
    const QStringList l = lathatok(w);
    EXPECT_EQ(l.mid(l.indexOf("TERMEKNEV"), 3), (QStringList{"TERMEKNEV", "TERMEKKOD", "VTSZ"}));
    EXPECT_FALSE(l.contains("EGYSEGARNETTO"));
    EXPECT_EQ(l.value(l.indexOf("KEDVEZMENY") + 1), "EGYSEGARBRUTTO");
    w.reject();
  }
  // A layout stored without the net unit price: switching the setting back puts it after the discount.
  BeallitasIr("Bruttóár használat", "0");
  RegistryIr(1, "GridParameter", QString::fromUtf8("Számlatételek listája"),
             "SZAMLASZAM&13|KELT&11|EGYSEGARBRUTTO&12|UGYFELNEV&24|TERMEKNEV&24|MENNYISEG&9|MEE&5|KEDVEZMENY&7|AFAKULCS&5|NETTO&13");
  TSzamlateteleslistaForm w;
  idoszak(w);
  w.show();
  const QStringList l = lathatok(w);
  EXPECT_EQ(l.value(l.indexOf("KEDVEZMENY") + 1), "EGYSEGARNETTO");
  EXPECT_FALSE(l.contains("EGYSEGARBRUTTO"));
  w.reject();
}

TEST_F(SzamlaTetelek, WorkbookDiscountAndTotalRow) {
  // Unit prices with two decimals, line amounts with one, totals with none: a stored 99.5 is
  // "99,50 Ft", not the "100 Ft" of the total decimals.
  Munkamenet().EgysegarTizedes = 2;
  Munkamenet().ReszosszegTizedes = 1;
  Munkamenet().VegosszegTizedes = 0;
  ASSERT_TRUE(c().exec("UPDATE SZAMLATETEL SET EGYSEGARNETTO = 99.5 WHERE TERMEKNEV = 'Anya'"));
  TSzamlateteleslistaForm w;
  idoszak(w);
  w.show();
  const auto cella = [&](int sor, const char* mezo) {
    return w.CellaSzoveg(w.wwDBGrid1->Modell()->index(sor, w.wwDBGrid1->MezoOszlop(mezo)).data(), mezo);
  };
  EXPECT_EQ(cella(1, "EGYSEGARNETTO"), SzamFormaz(2, 99.5) + " Ft");
  EXPECT_EQ(cella(0, "NETTO"), SzamFormaz(1, 100.4) + " Ft");
  const QString path = QDir(QDir::tempPath()).filePath("szamlatetelek_proba.xls");
  QFile::remove(path);
  dialogs_->fileName(path).answer(platform::Answer::No, "megnyitni");
  w.ExcelActExecute();
  dialogs_->verifyDone();
  xls::WorkbookReader r;
  ASSERT_TRUE(r.open(path));
  QHash<QString, int> o;
  for (int c = 0; c < r.columnCount(); ++c) o.insert(r.cell(0, c).value.toString(), c);
  const int kedv = o.value("Kedv."), ar = o.value(QString::fromUtf8("Egységár")), netto = o.value(QString::fromUtf8("Nettó"));
  EXPECT_DOUBLE_EQ(r.cell(1, kedv).value.toDouble(), 0.5);  // a 50 % discount
  EXPECT_TRUE(r.cell(1, kedv).numberFormat.contains('%'));
  EXPECT_DOUBLE_EQ(r.cell(2, ar).value.toDouble(), 99.5);
  EXPECT_EQ(r.cell(2, ar).numberFormat, SzamMaszk(2) + " [$Ft]");
  EXPECT_EQ(r.cell(1, netto).numberFormat, SzamMaszk(1) + " [$Ft]");
  EXPECT_TRUE(r.cell(5, ar).isEmpty());  // no total under the unit price
  EXPECT_DOUBLE_EQ(r.cell(5, netto).value.toDouble(), 60);
  EXPECT_DOUBLE_EQ(r.cell(5, o.value(QString::fromUtf8("Mennyiség"))).value.toDouble(), 4);
  EXPECT_EQ(r.cell(5, o.value("Mee.")).value.toString(), "db");
  r.close();
  QFile::remove(path);
  w.reject();
}

TEST_F(SzamlaTetelek, RowActionsAndThePrintout) {
  TSzamlateteleslistaForm w;
  idoszak(w);
  w.show();
  QVariantList kapott;
  ParameteresAblakNyitoRegisztral(foablak::kSzamlanyilv, [&](QWidget*, const QVariantList& p) {
    kapott = p;
    return QVariant(true);
  });
  w.AlapMuvelet();
  EXPECT_EQ(kapott, (QVariantList{2, "A2024/00001", QString()}));  // one invoice, by its number
  ParameteresAblakNyitoRegisztral(foablak::kSzamlanyilv, {});

  // The walk-in customer's line has no partner data sheet; a free-text line no product sheet.
  w.wwDBGrid1->Pozicional("TERMEKNEV", QString::fromUtf8("Alátét"));
  dialogs_->expectMessage(QString::fromUtf8("Figyelmeztetés"), "Ennek a partnernek nincs adatlapja!");
  w.PartnerAdatlapActExecute();
  dialogs_->expectMessage(QString::fromUtf8("Figyelmeztetés"), QString::fromUtf8("Ennek a tételnek nincs adatlapja!"));
  w.TermekAdatlapActExecute();
  dialogs_->verifyDone();

  report::Document doc;
  dialogs_->window([&](QDialog& ny) {
    dialogs_->window([&](QDialog& p) {
      doc = dynamic_cast<TPreviewForm&>(p).Dokumentum();
      p.reject();
    });
    dynamic_cast<TSzamlateteleslistanyomtForm&>(ny).RendbenActExecute();
    if (ny.isVisible()) ny.reject();
  });
  w.NyomtatasActExecute();
  ASSERT_GE(doc.pageCount(), 1);
  QStringList szoveg;
  for (const auto& it : doc.pages[0].items) szoveg << it.lines.join(' ');
  EXPECT_TRUE(szoveg.contains("A2024/00003"));
  EXPECT_LT(szoveg.indexOf("A2024/00001"), szoveg.indexOf("A2024/00003"));
  w.reject();
}

}  // namespace
