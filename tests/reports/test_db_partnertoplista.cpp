// Partner turnover over a small company: rows per stored partner id and name, a cancelled
// invoice netting out with its cancelling one, parked drafts left out, footer totals, the line
// shape under a product condition without the outstanding column, and the printout's rows.
#include <gtest/gtest.h>

#include "core/common_kerekites.h"
#include "core/mainform_state.h"
#include "invoicing/preview.h"
#include "invoicing/szamlanyilv.h"
#include "reports/partnertoplista.h"
#include "reports/partnertoplistanyomt.h"
#include "reports/termektoplista.h"
#include "tests/reports/szamla_fixture.h"

namespace {

// Checks the partner and product turnover lists against seven invoices with known sums. SetUp()
// stores them, a test sets the date range in SzuroAdatok and shows the window, which fills a
// temporary table, and the rows are then read from that table and compared with the footer totals.
// Later steps change a condition or the data and call Frissites(), print the list, or open the
// invoices behind a row. Modal windows are handled by callbacks registered on dialogs_ beforehand.
class PartnerForgalom : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    Munkamenet().VegosszegTizedes = 0;
    Munkamenet().FelhasznaloID = 1;  // the administrator: every right
    // Stores an invoice with one line. The line must exist before osszesit() adds up the header,
    // and KIEGYENLITVE is then set to 0 so that the whole gross amount is outstanding.
    auto szla = [this](const char* szam, int ugyfel, const char* nev, double netto, const char* termek, QMap<QString, QVariant> m = {}) {
      m.insert("UGYFELID", ugyfel);
      m.insert("UGYFELNEV", QString::fromUtf8(nev));
      const int id = szamla(szam, QDate(2024, 3, 1), m);
      tetel(id, QString::fromUtf8(termek), "27%", netto, 27, {{"MENNYISEG", netto < 0 ? -1.0 : 1.0}});  // a cancelling line is negated
      osszesit(id);
      c().exec("UPDATE SZAMLA SET KIEGYENLITVE = 0 WHERE ID = ?", {id});
      return id;
    };
    szla("A2024/00001", 1, "Alfa Kft.", 1000, "Csavar");
    szla("A2024/00002", 1, "Alfa Kft.", 500, "Anya");
    szla("A2024/00003", 1, "Alfa Zrt.", 200, "Csavar");  // renamed: its own row
    szla("A2024/00004", 2, "Béta Bt.", 300, "Anya");
    szla("A2024/00005", 2, "Béta Bt.", -300, "Anya", {{"HIVATKOZASJELZO", "S"}});
    szla("A2024/00006", 0, "Eseti vevő", 100, "Csavar");
    szla("A2024/00007", 1, "Alfa Kft.", 9000, "Csavar", {{"TIPUSINFO", "F"}});
  }
  // Reads through the window's own connection, where the temporary table was filled. The key joins
  // id and name, so one id with two names gives two entries; rows with an equal key would merge
  // here, which is why SorokSzama() is checked as well.
  static QMap<QString, QList<double>> sorok(TPartnertoplistaForm& w) {
    QMap<QString, QList<double>> m;
    auto q = w.Kapcsolat().select("select UGYFELID, UGYFELNEV, NETTO, BRUTTO, KINTLEVOSEG from temppartnertoplista");
    while (q && q->next())
      m[q->value(0).toString() + ' ' + q->value(1).toString()] = {q->value(2).toDouble(), q->value(3).toDouble(), q->value(4).toDouble()};
    return m;
  }
  testsupport::DialogGuard dialogs_;
};

TEST_F(PartnerForgalom, RowsTotalsAndTheLineShape) {
  TPartnertoplistaForm w;
  // The range is set before show(), because showing the window already runs the query.
  w.SzuroAdatok.KeltTol = QDate(2024, 1, 1);
  w.SzuroAdatok.KeltIg = QDate(2024, 12, 31);
  w.show();
  EXPECT_EQ(w.SorokSzama(), 4);
  EXPECT_EQ(sorok(w), (QMap<QString, QList<double>>{{"1 Alfa Kft.", {1500, 1905, 1905}},
                                                     {"1 Alfa Zrt.", {200, 254, 254}},
                                                     {QString::fromUtf8("2 Béta Bt."), {0, 0, 0}},
                                                     {QString::fromUtf8("0 Eseti vevő"), {100, 127, 127}}}));
  EXPECT_EQ(w.Osszeg("NETTO"), 1800);
  // 1905 + 254 + 0 + 127 = 2286, the same as the gross total, since nothing has been paid.
  EXPECT_EQ(w.Osszeg("KINTLEVOSEG"), 2286);
  EXPECT_EQ(w.wwDBGrid1->Modell()->data(w.wwDBGrid1->Modell()->index(0, 2)).toString(), "Alfa Kft.");  // largest first
  EXPECT_FALSE(w.TetelesForma);

  // A product condition sums the matching lines and drops the outstanding column.
  w.SzuroAdatok.Termeknev = "Anya";
  w.SzuroAdatok.TermeknevMod = 1;
  w.Frissites();
  EXPECT_TRUE(w.TetelesForma);
  // "Anya" was sold on three invoices: 500 to Alfa Kft., and 300 and -300 to Béta Bt., whose row
  // stays with zeros. The table still has a KINTLEVOSEG value; the column is missing from the
  // printout.
  EXPECT_EQ(sorok(w), (QMap<QString, QList<double>>{{"1 Alfa Kft.", {500, 635, 635}}, {QString::fromUtf8("2 Béta Bt."), {0, 0, 0}}}));
  EXPECT_FALSE(w.szurtlistajelzo->isHidden());

  report::Document doc;
  // The print window opens the preview from inside its own action, so the callback for the preview
  // is registered within the callback for the print window. Both must be in place before
  // NyomtatasActExecute() blocks.
  dialogs_->window([&](QDialog& ny) {
    dialogs_->window([&](QDialog& p) {
      // The document is copied out before the preview is closed. A window of another type would
      // make the cast throw.
      doc = dynamic_cast<TPreviewForm&>(p).Dokumentum();
      p.reject();
    });
    dynamic_cast<TPartnertoplistanyomtForm&>(ny).RendbenActExecute();
    // A print window left open would keep NyomtatasActExecute() from returning.
    if (ny.isVisible()) ny.reject();
  });
  w.NyomtatasActExecute();
  ASSERT_GE(doc.pageCount(), 1);
  QStringList szoveg;
  for (const auto& it : doc.pages[0].items) szoveg << it.lines.join(' ');
  // This needs an item that is exactly the name, while the next check searches the joined text for
  // the heading anywhere.
  EXPECT_TRUE(szoveg.contains("Alfa Kft."));
  EXPECT_FALSE(szoveg.join('|').contains(QString::fromUtf8("Kintlévőség")));
  w.reject();
}

}  // namespace

namespace {

TEST_F(PartnerForgalom, ProductRowsAndTheCommonUnit) {
  TTermektoplistaForm w;
  w.SzuroAdatok.KeltTol = QDate(2024, 1, 1);
  w.SzuroAdatok.KeltIg = QDate(2024, 12, 31);
  w.show();
  QMap<QString, QList<double>> m;
  auto q = w.Kapcsolat().select("select TERMEKNEV, MENNYISEG, NETTO, BRUTTO from temptermektoplista");
  while (q && q->next()) m[q->value(0).toString()] = {q->value(1).toDouble(), q->value(2).toDouble(), q->value(3).toDouble()};
  // The cancelling invoice's negated line nets out Béta's; the parked draft is left out.
  EXPECT_EQ(m, (QMap<QString, QList<double>>{{"Csavar", {3, 1300, 1651}}, {"Anya", {1, 500, 635}}}));
  EXPECT_EQ(w.KozosMee, "db");
  // 3 + 1 = 4 can be added up because both products are counted in "db".
  EXPECT_EQ(w.MennyisegOsszeg, 4);
  EXPECT_EQ(w.Osszeg("BRUTTO"), 2286);
  EXPECT_EQ(w.LablecSzoveg("MENNYISEG"), SzamFormaz(Munkamenet().MennyisegTizedes, 4));
  EXPECT_EQ(w.LablecSzoveg("MEE"), "db");
  EXPECT_EQ(w.LablecSzoveg("BRUTTO"), SzamFormaz(Munkamenet().VegosszegTizedes, 2286) + " Ft");
  // With two units in the list a total quantity has no meaning, so the sum becomes 0 and the
  // footer cells stay blank.
  c().exec("UPDATE SZAMLATETEL SET MEE = 'kg' WHERE TERMEKNEV = 'Anya'");
  w.Frissites();
  EXPECT_EQ(w.KozosMee, "");
  EXPECT_EQ(w.MennyisegOsszeg, 0);
  EXPECT_EQ(w.LablecSzoveg("MENNYISEG"), "");
  EXPECT_EQ(w.LablecSzoveg("MEE"), "");
  w.reject();
}

}  // namespace

namespace {

// "Számlák áttekintése" shows exactly the invoices summed in the row, under the list's filter.
TEST_F(PartnerForgalom, InvoicesBehindARowAreTheSummedOnes) {
  QStringList latott;
  // Notes the invoice numbers in the list that opens and closes it again. They are sorted, so the
  // order of the grid does not matter, and cleared first, because the callback is used twice.
  auto register_ = [&](QDialog& d) {
    auto& r = dynamic_cast<TSzamlanyilvForm&>(d);
    latott.clear();
    for (int i = 0; i < r.SorokSzama(); ++i) latott << r.wwDBGrid1->Ertek(i, "SZAMLASZAM").toString();
    latott.sort();
    r.reject();
  };
  TPartnertoplistaForm p;
  p.SzuroAdatok.KeltTol = QDate(2024, 1, 1);
  p.SzuroAdatok.KeltIg = QDate(2024, 12, 31);
  p.show();
  // The action works on the current row, so the test must stop if the row is not found.
  ASSERT_TRUE(p.wwDBGrid1->Pozicional("UGYFELNEV", "Alfa Kft."));
  dialogs_->window(register_);
  p.AlapMuvelet();
  dialogs_->verifyDone();
  EXPECT_EQ(latott, (QStringList{"A2024/00001", "A2024/00002"}));  // not the renamed partner's
  p.reject();

  TTermektoplistaForm t;
  t.SzuroAdatok.KeltTol = QDate(2024, 1, 1);
  t.SzuroAdatok.KeltIg = QDate(2024, 12, 31);
  t.show();
  ASSERT_TRUE(t.wwDBGrid1->Pozicional("TERMEKNEV", "Anya"));
  dialogs_->window(register_);
  t.SzamlakAttekinteseActExecute();
  dialogs_->verifyDone();
  // Both the cancelled invoice and its cancelling one are listed, although their amounts add up to
  // zero.
  EXPECT_EQ(latott, (QStringList{"A2024/00002", "A2024/00004", "A2024/00005"}));
  // A free-text product has no data sheet.
  dialogs_->expectMessage(QString::fromUtf8("Figyelmeztetés"), QString::fromUtf8("Ennek a tételnek nincs adatlapja!"));
  t.TermekAdatlapAct->trigger();
  dialogs_->verifyDone();
  t.reject();
}

}  // namespace
