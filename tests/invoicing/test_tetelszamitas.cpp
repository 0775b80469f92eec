// The arithmetic of a document line in net and gross pricing.
#include <gtest/gtest.h>

#include "invoicing/tetelszamitas.h"

namespace {

// One priced line: the first two rows of fields are the input, the last row is the expected
// result. The input flag brutto selects gross pricing, while brutto_ is the expected gross amount,
// with the underscore because the plain name is taken.
struct Eset {
  const char* nev;
  bool brutto;
  int u, s;
  double kulcs, orig, kedvezmeny, mennyiseg;
  double egysegar, netto, afa, brutto_;
};

// The first row runs 1000 less 10 % = 900, times 3 = 2700, 27 % of that = 729, sum 3429. In the
// second, 10 / 1.05 = 9.52 rounds to net 10, its VAT of 0.5 rounds up to 1, and so the gross ends
// at 11 instead of the typed 10.
TEST(TetelSzamitas, FromTheUndiscountedUnitPrice) {
  for (const Eset& e : {
           Eset{"10 % off 1000, 3 pieces, 27 %", false, 0, 0, 27, 1000, 10, 3, 900, 2700, 729, 3429},
           Eset{"gross 10 at 5 %, whole numbers: gross re-derived from net", true, 0, 0, 5, 10, 0, 1, 10, 10, 1, 11},
           Eset{"gross 100.00 at 27 %, two decimals", true, 2, 2, 27, 100, 0, 1, 100, 78.74, 21.26, 100},
           Eset{"20 % surcharge", false, 0, 0, 27, 1000, -20, 1, 1200, 1200, 324, 1524},
           Eset{"100 % discount", false, 0, 0, 27, 1000, 100, 2, 0, 0, 0, 0},
           Eset{"negative quantity (credit line)", false, 0, 0, 27, 1000, 0, -2, 1000, -2000, -540, -2540},
           Eset{"foreign currency, two decimals", false, 2, 2, 27, 12.35, 0, 3, 12.35, 37.05, 10.0, 47.05},
       }) {
    SCOPED_TRACE(e.nev);
    TetelArak t;
    t.origEgysegar = e.orig;
    t.kedvezmeny = e.kedvezmeny;
    t.mennyiseg = e.mennyiseg;
    ASSERT_TRUE(TetelSzamitasOrigbol(t, e.brutto, e.u, e.s, e.kulcs));
    EXPECT_DOUBLE_EQ(t.egysegar, e.egysegar);
    // The amounts get a small tolerance because sums of decimals such as 78.74 + 21.26 need not be
    // exact in binary.
    EXPECT_NEAR(t.netto, e.netto, 1e-9);
    EXPECT_NEAR(t.afa, e.afa, 1e-9);
    EXPECT_NEAR(t.brutto, e.brutto_, 1e-9);
  }
}

TEST(TetelSzamitas, FromATypedAmount) {
  // Net 1000 for 3 pieces at whole unit prices: 333 a piece, so the net becomes 999.
  TetelArak t;
  t.mennyiseg = 3;
  ASSERT_TRUE(TetelSzamitasOsszegbol(t, false, 0, 0, 27, 1000));
  EXPECT_DOUBLE_EQ(t.origEgysegar, 333);
  EXPECT_DOUBLE_EQ(t.netto, 999);
  // With a 100 % discount or no quantity the typed amount cannot be split: it becomes 0.
  for (double mennyiseg : {1.0, 0.0}) {
    TetelArak z;
    // The two rounds are quantity 1 with a 100 % discount and quantity 0 without discount, so in
    // both the divisor would be zero. The call still returns true: this is a valid line, unlike
    // the overflow below.
    z.mennyiseg = mennyiseg;
    z.kedvezmeny = mennyiseg == 0 ? 0 : 100;
    z.origEgysegar = 50;
    ASSERT_TRUE(TetelSzamitasOsszegbol(z, false, 0, 0, 27, 1000));
    EXPECT_DOUBLE_EQ(z.netto, 0);
  }
  // Gross mode keeps the typed gross where the unit price allows it.
  TetelArak b;
  b.mennyiseg = 2;
  // 254 over 2 pieces is 127 each, and 254 / 1.27 gives the net 200.
  ASSERT_TRUE(TetelSzamitasOsszegbol(b, true, 2, 2, 27, 254));
  EXPECT_DOUBLE_EQ(b.origEgysegar, 127);
  EXPECT_DOUBLE_EQ(b.brutto, 254);
  EXPECT_DOUBLE_EQ(b.netto, 200);
}

TEST(TetelSzamitas, OverflowResetsTheLine) {
  TetelArak t;
  t.origEgysegar = 1e300;
  // 1e300 * 1e300 is beyond the range of a double. The reset line gets quantity 1, not 0.
  t.mennyiseg = 1e300;
  t.kedvezmeny = 5;
  EXPECT_FALSE(TetelSzamitasOrigbol(t, false, 2, 2, 27));
  EXPECT_EQ(t.mennyiseg, 1);
  EXPECT_EQ(t.origEgysegar, 0);
  EXPECT_EQ(t.netto, 0);
  EXPECT_EQ(t.brutto, 0);
}

TEST(TetelSzamitas, VatTolerance) {
  struct T {
    double kulcs, netto, afa;
    bool jo;
  };
  // 27 % of 100 is 27, so a difference of 0.50 passes and 0.70 fails. Zero VAT on a net of 99 is
  // accepted, although 27 % would be 26.73. At a 0 % key even 0.01 is too much, and on a negative
  // net the VAT must be negative too.
  for (const T& t : {T{27, 99, 0, true}, T{27, 100, 26.30, false}, T{27, 100, 26.50, true}, T{27, 100, 27.50, true},
                     T{27, 100, 27.70, false}, T{0, 1000, 0.01, false}, T{0, 1000, 0.004, true},
                     T{27, -1000, -270, true}, T{27, -1000, 270, false}}) {
    EXPECT_EQ(AfaTuresRendben(t.kulcs, t.netto, t.afa), t.jo) << t.kulcs << " " << t.netto << " " << t.afa;
  }
}

TEST(TetelSzamitas, StoredUnitPricesOfBothModes) {
  TetelArak t;
  t.origEgysegar = 1000;
  t.kedvezmeny = 10;
  t.mennyiseg = 3;
  ASSERT_TRUE(TetelSzamitasOrigbol(t, false, 0, 0, 27));
  // The original prices leave the discount out: 1000 * 1.27 = 1270.
  TetelTaroltArak a = TetelTaroltEgysegarak(t, false, 0, 27);
  EXPECT_DOUBLE_EQ(a.origNetto, 1000);
  EXPECT_DOUBLE_EQ(a.netto, 900);
  EXPECT_DOUBLE_EQ(a.origBrutto, 1270);
  EXPECT_DOUBLE_EQ(a.brutto, 1143);  // 3429 / 3, not rounded
  TetelArak b;
  b.origEgysegar = 1270;
  b.mennyiseg = 1;
  ASSERT_TRUE(TetelSzamitasOrigbol(b, true, 0, 0, 27));
  a = TetelTaroltEgysegarak(b, true, 0, 27);
  EXPECT_DOUBLE_EQ(a.origBrutto, 1270);
  EXPECT_DOUBLE_EQ(a.origNetto, 1000);
}

TEST(TetelSzamitas, SameDiscountOnAStoredLine) {
  AtarazottTetel a = TetelAtarazas(1000, 1270, 3, 10, false, 0, 0, 27);
  EXPECT_DOUBLE_EQ(a.egysegarNetto, 900);
  EXPECT_DOUBLE_EQ(a.netto, 2700);
  EXPECT_DOUBLE_EQ(a.afa, 729);
  EXPECT_DOUBLE_EQ(a.brutto, 3429);
  EXPECT_DOUBLE_EQ(a.egysegarBrutto, 1143);
  // -50: a 50 % surcharge; gross mode at whole numbers re-derives the gross from the net.
  a = TetelAtarazas(1000, 10, 1, -50, true, 0, 0, 5);
  // 10 plus 50 % is 15; 15 / 1.05 = 14.29 rounds to net 14, whose VAT of 0.7 rounds to 1. The net
  // price of 1000 passed in leaves no trace in gross mode.
  EXPECT_DOUBLE_EQ(a.egysegarBrutto, 15);
  EXPECT_DOUBLE_EQ(a.netto, 14);
  EXPECT_DOUBLE_EQ(a.brutto, 15);
  EXPECT_DOUBLE_EQ(a.afa, 1);
}

}  // namespace
