// The chart statistics against a small table of invoices: every axis with its filled points,
// earlier years and a leap year, the three measures, parked drafts left out, a cancelled
// invoice netting out with its cancelling one, and line conditions switching to line amounts.
#include <gtest/gtest.h>

#include "core/common.h"
#include "reports/grafikonstat.h"
#include "tests/reports/szamla_fixture.h"

namespace {

class GrafikonStat : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    // 2024 is a leap year: 29 February is a Thursday.
    const int a = szamla("A2024/00001", QDate(2024, 2, 29));
    tetel(a, "Csavar", "27%", 1000.4, 27, {{"MENNYISEG", 4.0}});
    tetel(a, "Anya", "27%", 500, 27, {{"MENNYISEG", 2.0}});
    osszesit(a);
    const int b = szamla("A2024/00002", QDate(2024, 3, 3), {{"TELJESITES", QDate(2024, 4, 2)}});  // a Sunday
    tetel(b, "Csavar", "27%", 200, 27, {{"MENNYISEG", 1.0}});
    osszesit(b);
    // A cancelled invoice and its cancelling one net out in the amounts, but count twice.
    const int c1 = szamla("A2024/00003", QDate(2024, 11, 4));
    tetel(c1, "Anya", "27%", 300, 27);
    osszesit(c1);
    const int c2 = szamla("A2024/00004", QDate(2024, 11, 5), {{"HIVATKOZASJELZO", "S"}});
    tetel(c2, "Anya", "27%", -300, 27, {{"MENNYISEG", -1.0}});
    osszesit(c2);
    const int p = szamla("A2024/00005", QDate(2024, 3, 4), {{"TIPUSINFO", "F"}});  // parked draft
    tetel(p, "Csavar", "27%", 9999, 27);
    osszesit(p);
    const int r = szamla("A2021/00001", QDate(2021, 7, 1));
    tetel(r, "Csavar", "27%", 700, 27);
    osszesit(r);
  }
  TGrafikonStatEredmeny stat(int mertek, GrafikonBontas b, int ev = 2024, const TGrafikonSzuresAdatok& sz = {}, int elsoEv = 0) {
    TGrafikonStatEredmeny e;
    QString hiba;
    EXPECT_TRUE(GrafikonSzamlaStat(c(), GrafikonMertekSzovegek().at(mertek), mertek, b, ev, elsoEv, sz, 2, e, &hiba))
        << hiba.toStdString();
    return e;
  }
  static QMap<int, double> ertekek(const TGrafikonStatEredmeny& e) {
    QMap<int, double> m;
    for (const auto& p : e.pontok) m[p.x] = p.ertek;
    return m;
  }
};

TEST_F(GrafikonStat, EveryAxisFillsItsPointsAndSumsRoundedAmounts) {
  const auto havi = stat(0, GrafikonBontas::Havi);
  ASSERT_EQ(havi.pontok.size(), 12);
  EXPECT_EQ(havi.pontok.at(1).cimke, "febr.");
  // 1000.4 + 500 on the header is 1500.4, rounded per invoice to 1500.
  EXPECT_EQ(ertekek(havi), (QMap<int, double>{{1, 0}, {2, 1500}, {3, 200}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0},
                                               {10, 0}, {11, 0}, {12, 0}}));
  EXPECT_EQ(havi.cim, "Havi nettó árbevétel (2024)");
  EXPECT_EQ(havi.balTengely, "Árbevétel (Ft)");
  EXPECT_EQ(havi.alsoTengely, "Számla kelte szerint");

  const auto het = stat(0, GrafikonBontas::HetNapjai);
  ASSERT_EQ(het.pontok.size(), 7);
  EXPECT_EQ(het.pontok.first().cimke, QString::fromUtf8("hétfő"));
  EXPECT_EQ(het.pontok.last().cimke, QString::fromUtf8("vasárnap"));
  EXPECT_EQ(ertekek(het)[5], 1500);  // Thursday
  EXPECT_EQ(ertekek(het)[8], 200);   // Sunday, behind Saturday

  const auto nap = stat(0, GrafikonBontas::HonapNapjai);
  ASSERT_EQ(nap.pontok.size(), 31);
  EXPECT_EQ(ertekek(nap)[29], 1500);
  EXPECT_EQ(ertekek(nap)[3], 200);

  const auto negyed = stat(2, GrafikonBontas::Negyedeves);
  ASSERT_EQ(negyed.pontok.size(), 4);
  EXPECT_EQ(negyed.pontok.at(3).cimke, QString::fromUtf8("4. negyedév"));
  EXPECT_EQ(ertekek(negyed), (QMap<int, double>{{1, 2}, {2, 0}, {3, 0}, {4, 2}}));
  EXPECT_EQ(negyed.cim, QString::fromUtf8("Negyedéves bizonylat darabszámok (2024)"));

  // The yearly axis covers every year and carries no year in its title (1905.508 rounds to 1906).
  const auto eves = stat(1, GrafikonBontas::Eves, 2024);
  EXPECT_EQ(ertekek(eves), (QMap<int, double>{{2021, 889}, {2024, 2160}}));
  EXPECT_EQ(eves.cim, QString::fromUtf8("Éves bruttó árbevétel"));
}

TEST_F(GrafikonStat, EarlierYearsEmptyYearsAndQuantities) {
  const auto ures = stat(0, GrafikonBontas::Havi, 2022, {}, 2021);
  EXPECT_EQ(ures.pontok.size(), 12);
  for (const auto& p : ures.pontok) EXPECT_EQ(p.ertek, 0);
  EXPECT_EQ(ures.cim, QString::fromUtf8("Havi nettó árbevétel (2021-2022)"));
  EXPECT_EQ(stat(0, GrafikonBontas::HetNapjai, 2022).pontok.size(), 7);

  const auto menny = stat(3, GrafikonBontas::Havi);
  EXPECT_EQ(ertekek(menny)[2], 6);
  EXPECT_EQ(ertekek(menny)[11], 0);  // 1 and -1 net out
  EXPECT_EQ(menny.tizedes, 2);
  EXPECT_EQ(menny.cim, QString::fromUtf8("Havi eladott mennyiségek (2024)"));
}

TEST_F(GrafikonStat, FilterConditionsAndLineAmounts) {
  TGrafikonSzuresAdatok sz;
  sz.Termeknev = "Csavar";
  sz.TermeknevMod = 1;
  const auto csavar = stat(0, GrafikonBontas::Havi, 2024, sz);
  EXPECT_TRUE(csavar.szurt);
  EXPECT_EQ(ertekek(csavar)[2], 1000);  // the matching line, rounded
  EXPECT_EQ(ertekek(csavar)[3], 200);
  EXPECT_EQ(ertekek(stat(2, GrafikonBontas::Havi, 2024, sz))[2], 1);  // distinct invoices with a matching line
  EXPECT_FALSE(csavar.leiras.isEmpty());

  // A value holding the letters of a table alias is only a value.
  TGrafikonSzuresAdatok betuk;
  betuk.Partnernev = "te.ug.szt.";
  betuk.PartnernevMod = 2;
  EXPECT_EQ(ertekek(stat(0, GrafikonBontas::Havi, 2024, betuk))[2], 0);

  // The performance date drives the axis and the range.
  TGrafikonSzuresAdatok telj;
  telj.DatumMezo = 1;
  telj.Tol = QDate(2024, 4, 1);
  const auto t = stat(0, GrafikonBontas::Havi, 2024, telj);
  EXPECT_EQ(ertekek(t)[4], 200);
  EXPECT_EQ(ertekek(t)[2], 0);
  EXPECT_EQ(t.alsoTengely, QString::fromUtf8("Teljesítés dátuma szerint"));
}

}  // namespace
