// Rounding, VAT arithmetic, number texts and the decimal settings of documents.
#include <gtest/gtest.h>

#include <QLocale>

#include "core/common.h"
#include "core/common_kerekites.h"
#include "core/mainform_state.h"
#include "tests/support/scripteddialogs.h"

// Checks the number helpers of the program: rounding, VAT, cash amounts, formatted texts, SQL
// numbers and the decimal settings stored with a document. Most tests walk a table of inputs and
// expected values and compare doubles exactly. The default locale and the session state from
// Munkamenet() are shared by the whole process, so the tests that change them run in fixtures that
// put them back. PrintTo stands outside the unnamed namespace because GoogleTest looks it up in
// the namespace of QString, and it makes failed comparisons readable.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct Eset {
  int n;
  double ertek;
  double vart;
};

// Halves go away from zero, judged on the scaled double. 2.675 * 100 comes out as exactly 267.5,
// which gives 2.68, while 1.005 * 100 stays just below 100.5, which gives 1.00. A decimal-minded
// change that "corrects" 1.005 to 1.01 fails here.
TEST(Kerekites, HalfAwayFromZeroOnTheBinaryValue) {
  const Eset esetek[] = {
      {0, 2.5, 3},
      {0, -2.5, -3},
      {0, 0.4999, 0},
      {0, 0.5, 1},
      {0, -0.5, -1},
      {0, 1231.49, 1231},
      {2, 2.675, 2.68},
      {2, 1.005, 1.00},
      {2, -1.005, -1.00},
      {2, -2.675, -2.68},
      {2, 0.125, 0.13},
      {4, 1.23456, 1.2346},
      {1, 99999999999.95, 100000000000.0},
      {2, 1e11, 1e11},
  };
  // The comparison has no tolerance: the result must be the same double as the written literal, so
  // an error in the last bit already fails.
  for (const Eset& e : esetek) EXPECT_EQ(Kerekites(e.n, e.ertek), e.vart) << e.n << " " << e.ertek;
  EXPECT_EQ(KerekitesEgeszre(2.5), 3);
  // Minus zero equals zero in this comparison, so the sign of a zero result is not checked here;
  // the text tests check that no minus is shown.
  EXPECT_EQ(KerekitesEgeszre(-0.4999), 0);
  // Beyond the whole-number range of a double there is nothing to round, and no overflow.
  EXPECT_EQ(KerekitesEgeszre(1e300), 1e300);
}

// The VAT is rounded to n decimals with the same half rule: 50 at 27% is 13.5 and becomes 14, 15
// gives 4.05 and becomes 4, and 333.33 at 5% is 16.6665 and becomes 16.67. Negative amounts mirror
// the positive ones.
TEST(Kerekites, VatOfANetAmount) {
  const struct {
    int n;
    double netto, kulcs, vart;
  } esetek[] = {
      {0, 1000, 27, 270}, {0, 15, 27, 4},    {0, 50, 27, 14}, {2, 15.55, 27, 4.20},
      {0, -15, 27, -4},   {0, -50, 27, -14}, {0, 1000, 0, 0}, {2, 333.33, 5, 16.67},
  };
  for (const auto& e : esetek) EXPECT_EQ(AfaOsszegNettobol(e.n, e.netto, e.kulcs), e.vart) << e.netto;
}

// What is rounded is the VAT inside the gross, and the net is the rest. 10.4 at 5% holds about
// 0.495 of VAT, which rounds to 0 at no decimals, so the net stays 10.4 and is not rounded to 10.
// This way net and VAT add up to the gross again.
TEST(Kerekites, NetInsideAGrossAmount) {
  const struct {
    int n;
    double brutto, kulcs, vart;
  } esetek[] = {
      {0, 127, 27, 100},  {2, 100, 27, 78.74}, {0, 10, 5, 10},
      {0, 10.4, 5, 10.4}, {0, -127, 27, -100}, {2, -100, 27, -78.74},
  };
  for (const auto& e : esetek) EXPECT_EQ(NettoBruttobol(e.n, e.brutto, e.kulcs), e.vart) << e.brutto;
}

// The limit lies at 2.5 within each step of five: 1232 falls to 1230, 1232.5 and 1233 rise to
// 1235, and 7.5 rises to 10. Negative sums mirror this, and the last row needs a result beyond the
// 32-bit integer range.
TEST(Kerekites, CashRoundingToZeroOrFive) {
  const struct {
    double osszeg, vart;
  } esetek[] = {
      {1230, 1230},   {1235, 1235},   {1231, 1230},   {1232, 1230}, {1233, 1235},
      {1234, 1235},   {1236, 1235},   {1237, 1235},   {1238, 1240}, {1239, 1240},
      {-1232, -1230}, {-1238, -1240}, {1232.5, 1235}, {2, 0},       {3, 5},
      {-3, -5},       {7.5, 10},      {0, 0},         {0.4, 0},     {99999999999, 100000000000},
  };
  for (const auto& e : esetek) EXPECT_EQ(KerekitesOtre(e.osszeg), e.vart) << e.osszeg;
}

// Saves and restores the two process-wide values these tests change; a leftover locale or
// separator would alter the texts of tests that run later.
class SzamSzoveg : public ::testing::Test {
 protected:
  void SetUp() override {
    // A default-constructed QLocale is a copy of the current default, which need not be the
    // system's locale.
    regiLocale_ = QLocale();
    regiJel_ = Munkamenet().SQLTizedesJel;
  }
  void TearDown() override {
    QLocale::setDefault(regiLocale_);
    Munkamenet().SQLTizedesJel = regiJel_;
  }
  // Groups of thousands are parted by a no-break space.
  static QString hu(const char* s) { return QString::fromUtf8(s).replace(' ', QChar(0x00A0)); }
  QLocale regiLocale_;
  QString regiJel_;
};

// A Hungarian invoice must not read 2,500 as two and a half on an English or C desktop: every
// locale gives the same Hungarian texts.
TEST_F(SzamSzoveg, MasksAndFormatsAreHungarianWhateverTheLocale) {
  EXPECT_EQ(SzamMaszk(2), "#,###0.00");
  EXPECT_EQ(SzamMaszk(0), "#,###0");
  EXPECT_EQ(SzamMaszkEgyszeru(2), "0.00");
  EXPECT_EQ(MennyisegMaszk(2), ",0.00");
  EXPECT_EQ(OsszegMaszk(0), ",0 Ft");
  for (const QLocale& l : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                           QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Hungarian, QLocale::Hungary)}) {
    // Any helper that formatted through the default locale would give a different text in at least
    // one round of this loop.
    QLocale::setDefault(l);
    SCOPED_TRACE(l.name().toStdString());
    EXPECT_EQ(SzamFormaz(2, 1234567.891), hu("1 234 567,89"));
    EXPECT_EQ(SzamFormaz(0, 999), "999");
    EXPECT_EQ(SzamFormaz(0, 2500), hu("2 500"));
    // Rounding comes before the grouping and follows the same rule as Kerekites: -1234.5 becomes
    // -1235.
    EXPECT_EQ(SzamFormaz(0, -1234.5), hu("-1 235"));
    EXPECT_EQ(SzamFormaz(2, 3), "3,00");
    EXPECT_EQ(SzamFormaz(2, 2.675), "2,68");
    EXPECT_EQ(SzamFormaz(2, 1.005), "1,00");
    // A negative value that rounds to nothing must lose its minus sign too.
    EXPECT_EQ(SzamFormaz(2, -0.004), "0,00");
    EXPECT_EQ(SzamFormazEgyszeru(2, 1234567.891), "1234567,89");
    EXPECT_EQ(SzamFormazEgyszeru(0, -7.5), "-8");
    EXPECT_EQ(MaszkosFormazas(OsszegMaszk(2), 1234.5), hu("1 234,50") + " Ft");
    EXPECT_EQ(MaszkosFormazas(MennyisegMaszk(3), 0.0005), "0,001");
    // The percent sign is plain text at the end of the mask; the value is not multiplied by 100.
    EXPECT_EQ(MaszkosFormazas("#,###0.00%", 10), "10,00%");
    // Number edits of the windows read and write the same way.
    EXPECT_EQ(SzamLocale().toString(2.5, 'f', 2), "2,50");
    EXPECT_EQ(SzamLocale().toString(1234567.0, 'f', 0), SzamFormaz(0, 1234567));
  }
}

TEST_F(SzamSzoveg, SqlNumbersUseTheServersSeparator) {
  for (const QLocale& l : {QLocale::c(), QLocale(QLocale::Hungarian, QLocale::Hungary)}) {
    QLocale::setDefault(l);
    SCOPED_TRACE(l.name().toStdString());
    Munkamenet().SQLTizedesJel = ".";
    EXPECT_EQ(SQLSzam("12,5"), "12.5");
    // The simple format has no group separators, so only the decimal comma has to be exchanged; a
    // no-break space inside the digits would break the SQL statement.
    EXPECT_EQ(SQLSzam(SzamFormazEgyszeru(4, -1234.5678)), "-1234.5678");
    // Before the first connection the separator is not known: the point of both engines.
    Munkamenet().SQLTizedesJel.clear();
    EXPECT_EQ(SQLSzam("12,5"), "12.5");
    Munkamenet().SQLTizedesJel = ",";
    EXPECT_EQ(SQLSzam("12,5"), "12,5");
  }
}

TEST(Kerekites, SpreadsheetAlignmentAndDocumentNumbers) {
  EXPECT_EQ(ExcelIgazitas(0), -4131);
  EXPECT_EQ(ExcelIgazitas(1), -4152);
  EXPECT_EQ(ExcelIgazitas(2), -4108);
  // An index outside 0 to 2 falls back to the value of index 0.
  EXPECT_EQ(ExcelIgazitas(7), -4131);
  EXPECT_EQ(BizonylatszamOsszeallit(2024, 17, "A"), "A2024/00017");
  EXPECT_EQ(BizonylatszamOsszeallit(2024, 17, ""), "2024/00017");
  // The serial number is padded with zeros to five digits but not cut: 17 becomes 00017, and
  // 123456 keeps its six digits.
  EXPECT_EQ(BizonylatszamOsszeallit(2024, 123456, "AB"), "AB2024/123456");
  EXPECT_EQ(BizonylatszamOsszeallit(2025, 99999, "Z"), "Z2025/99999");
}

// Keeps a copy of the whole session state, because each test overwrites all four decimal settings.
class TizedesBeallitasokTeszt : public ::testing::Test {
 protected:
  void SetUp() override { regi_ = Munkamenet(); }
  void TearDown() override { Munkamenet() = regi_; }
  // The parameters stand in the order of the digits in the settings text: quantity, unit price,
  // line amount, total.
  void jelenlegi(int m, int e, int r, int v) {
    Munkamenet().MennyisegTizedes = quint8(m);
    Munkamenet().EgysegarTizedes = quint8(e);
    Munkamenet().ReszosszegTizedes = quint8(r);
    Munkamenet().VegosszegTizedes = quint8(v);
  }
  TMainFormState regi_;
};

TEST_F(TizedesBeallitasokTeszt, StringAndSplit) {
  jelenlegi(2, 0, 0, 0);
  EXPECT_EQ(TizedesBeallitasokSzoveg(), "2000");
  jelenlegi(6, 4, 2, 1);
  EXPECT_EQ(TizedesBeallitasokSzoveg(), "6421");
  const auto b = TizedesBeallitasokBont("2022");
  // The result has to be checked before it is dereferenced, since the split gives nothing for a
  // text it cannot read: a wrong length, a character that is no digit, or a null string, as the
  // last three lines of the test show.
  ASSERT_TRUE(b);
  EXPECT_EQ(b->mennyiseg, 2);
  EXPECT_EQ(b->egysegar, 0);
  EXPECT_EQ(b->reszosszeg, 2);
  EXPECT_EQ(b->vegosszeg, 2);
  EXPECT_FALSE(TizedesBeallitasokBont("202"));
  EXPECT_FALSE(TizedesBeallitasokBont("2x22"));
  EXPECT_FALSE(TizedesBeallitasokBont(QString()));
}

TEST_F(TizedesBeallitasokTeszt, LoweredSettingsStopAnOperationOnAnOlderDocument) {
  testsupport::DialogGuard d;
  jelenlegi(2, 0, 0, 0);
  // The expected message is scripted before the call, because the check shows its dialog while it
  // runs.
  d->expectMessage("Figyelmeztetés");
  // The digits are compared place by place: 2,0,0,0 now against 2,0,2,2 on the document. Only the
  // third and fourth are lower, so the message names just those two.
  EXPECT_FALSE(TizedesBeallitasokEllenoriz("2022"));
  ASSERT_EQ(d->messages().size(), 1);
  EXPECT_EQ(d->messages()[0].text,
            QString::fromUtf8("Ez a funkció ennél a bizonylatnál jelenleg nem indítható, mert a tizedesbeállítások a "
                              "bizonylat létrehozása óta meg lettek változtatva!\r"
                              "A számlatételek tizedes száma jelenleg: 0, a bizonylaton: 2.\r"
                              "A végösszeg tizedes száma jelenleg: 0, a bizonylaton: 2.\r"));

  // Higher settings than the document's do not stop the operation: 4,2,2,2 covers 2,0,2,2.
  jelenlegi(4, 2, 2, 2);
  EXPECT_TRUE(TizedesBeallitasokEllenoriz("2022"));
  // Only the quantity is lower here (1 against 2); the unit price of 3 against 2 must not appear
  // in the message.
  jelenlegi(1, 3, 2, 2);
  d->expectMessage("Figyelmeztetés", "A mennyiség tizedes száma jelenleg: 1, a bizonylaton: 2.\r");
  EXPECT_FALSE(TizedesBeallitasokEllenoriz("2222"));
  // A document whose settings cannot be read is not continued either.
  d->expectMessage("Figyelmeztetés", "tizedesbeállításai (20) nem olvashatók!");
  EXPECT_FALSE(TizedesBeallitasokEllenoriz("20"));
  // One message for each refusal; the accepted check in between showed none.
  EXPECT_EQ(d->messages().size(), 3);
}

}  // namespace
