// Amounts in words, countries, invoice status texts and colours, currencies, random codes,
// file-opening errors and the scramble shared with the e-mail helper.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "core/common_szovegek.h"
#include "core/mainform_state.h"

// Lets a failed comparison print the text itself. It stands outside the unnamed namespace because
// QString is a global type, and the test library finds this overload by looking in the argument's
// own namespace.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// One group of at most three digits. Leading zeros are passed over ("007" is "hét"), a lone "0" is
// spoken, but "00" and "000" give nothing. Four digits, a letter or an empty text give an empty
// result.
TEST(SzamokBetuvel, NumbersBelowAThousand) {
  const struct {
    const char* szamjegyek;
    const char* vart;
  } esetek[] = {
      {"5", "öt"},
      {"11", "tizenegy"},
      {"25", "huszonöt"},
      {"40", "negyven"},
      {"100", "egyszáz"},
      {"110", "egyszáztíz"},
      {"202", "kettőszázkettő"},
      {"0", "nulla"},
      {"00", ""},
      {"007", "hét"},
      {"10", "tíz"},
      {"20", "húsz"},
      {"90", "kilencven"},
      {"000", ""},
      {"999", "kilencszázkilencvenkilenc"},
      {"300", "háromszáz"},
      {"", ""},
      {"1234", ""},
      {"1a", ""},
  };
  for (const auto& e : esetek) EXPECT_EQ(SzamBetuvel(e.szamjegyek), u(e.vart)) << e.szamjegyek;
}

// The sign is dropped and the amount is rounded to two decimals: 12.5 is read in tenths, 12.05 and
// 12.25 in hundredths. Millions, thousands and the rest are joined by hyphens, while the word for
// a thousand million stands between spaces. That space stays even when nothing follows, so the
// trailing blank in "egy milliárd " is part of the expected text.
TEST(SzamokBetuvel, AmountsWithGroupWordsAndFractions) {
  const struct {
    double osszeg;
    const char* vart;
  } esetek[] = {
      {1234567, "egymillió-kettőszázharmincnégyezer-ötszázhatvanhét"},
      {2001, "kettőezer-egy"},
      {1000000000, "egy milliárd "},
      {12.5, "tizenkettő egész öt tized"},
      {12.05, "tizenkettő egész öt század"},
      {12.25, "tizenkettő egész huszonöt század"},
      {-1500, "egyezer-ötszáz"},
      {1000, "egyezer"},
      {20, "húsz"},
      {0, "nulla"},
      {999, "kilencszázkilencvenkilenc"},
      {1001, "egyezer-egy"},
      {1000000, "egymillió"},
      {1000001, "egymillió-egy"},
      {1001000, "egymillió-egyezer"},
      {2000000001, "kettő milliárd egy"},
      {1000005000, "egy milliárd ötezer"},
      {3002000000, "három milliárd kettőmillió"},
      {999999999999,
       "kilencszázkilencvenkilenc milliárd kilencszázkilencvenkilencmillió-kilencszázkilencvenkilencezer-"
       "kilencszázkilencvenkilenc"},
      // Below one the whole part is still said, and a fraction that rounds up carries.
      {0.5, "nulla egész öt tized"},
      {0.07, "nulla egész hét század"},
      {12.996, "tizenhárom"},
      {0.999, "egy"},
      {0.004, "nulla"},
      {-0.5, "nulla egész öt tized"},
  };
  for (const auto& e : esetek) EXPECT_EQ(OsszegBetuvel(e.osszeg), u(e.vart)) << e.osszeg;
  // The largest amount read is 999999999999, four groups of three digits; one more gives an empty
  // text.
  EXPECT_EQ(OsszegBetuvel(1e12), "");
}

// Spaces around the name are ignored and an empty country counts as Hungary. Foreign names are
// accepted only in their listed forms: "Hungría" passes and "HUNGARIA" does not.
TEST(Orszagok, HungaryByItsNames) {
  EXPECT_TRUE(MagyarorszagE("  hu "));
  EXPECT_TRUE(MagyarorszagE(u("Magyarország")));
  EXPECT_TRUE(MagyarorszagE(""));
  EXPECT_TRUE(MagyarorszagE(u("maďarsko")));
  EXPECT_TRUE(MagyarorszagE(u("Hungría")));
  EXPECT_FALSE(MagyarorszagE("Ausztria"));
  EXPECT_FALSE(MagyarorszagE("HUNGARIA"));
  EXPECT_EQ(KisadozoFelirat(true), u(" (Kisadózó)"));
  EXPECT_EQ(KisadozoFelirat(false), "");
  // Only letters directly before the year count as a prefix; "FELRE-ABC1234" begins with letters
  // too, yet gives none.
  EXPECT_EQ(SzamlaszamElotag("AB2024/00015"), "AB");
  EXPECT_EQ(SzamlaszamElotag("2024/00015"), "");
  EXPECT_EQ(SzamlaszamElotag("FELRE-ABC1234"), "");
}

// Fixture for the tests that change the session state: it gives each status colour its own number
// and puts the whole state back afterwards.
class SzamlaAllapot : public ::testing::Test {
 protected:
  void SetUp() override {
    regi_ = Munkamenet();
    // Distinct colours, so that every rule can be told apart.
    TMainFormState& m = Munkamenet();
    m.SzinStatuszSikertelen = 1;
    m.SzinNincsNyomtatva = 2;
    m.SzinStorno = 3;
    m.SzinHelyesbito = 4;
    m.SzinLejartKintlevoseg = 5;
    m.SzinKintlevoseg = 6;
    m.SzinNormal = 7;
    m.SzinKesedelmes = 8;
  }
  void TearDown() override { Munkamenet() = regi_; }
  // A printed paper invoice due in `hatra` days, not settled.
  static SzamlaAllapotAdatok nyitott(int hatra) {
    // A negative `hatra` puts the due date in the past: -3 makes the invoice three days overdue.
    SzamlaAllapotAdatok a;
    a.peldanyszam = 1;
    a.hatarido = QDate::currentDate().addDays(hatra);
    a.nyitottOsszeg = 1000;
    return a;
  }
  static QColor hatter(const SzamlaAllapotAdatok& a) {
    QColor b, h;
    // The first colour filled in is the text's and the second the background's. The text colour is
    // checked here, so each row of the table proves it black as well.
    SzamlaAllapotSzin(b, h, a);
    EXPECT_EQ(b, QColor(Qt::black));
    return h;
  }
  TMainFormState regi_;
};

// Each row checks text and colour separately, because a failed report changes only the colour. The
// rows build on one record that is changed step by step, so moving a line changes the cases after
// it.
TEST_F(SzamlaAllapot, TextsAndColoursByTheFirstRuleThatApplies) {
  const QDate ma = QDate::currentDate();
  struct Eset {
    const char* nev;
    SzamlaAllapotAdatok a;
    const char* szoveg;
    TColor szin;
  };
  QList<Eset> esetek;
  // The record is taken by value, so later changes to `a` do not reach rows already added.
  auto eset = [&](const char* nev, SzamlaAllapotAdatok a, const char* szoveg, TColor szin) {
    esetek.append({nev, a, szoveg, szin});
  };
  SzamlaAllapotAdatok a = nyitott(5);
  a.peldanyszam = 0;
  eset("not printed", a, "Még nincs kinyomtatva!", 2);
  a.hivatkozasJelzo = "S";
  eset("not printed beats cancelled", a, "Még nincs kinyomtatva!", 2);
  a = nyitott(5);
  a.eszamla = true;
  a.peldanyszam = 0;
  eset("e-invoice not sent", a, "E-számla még nincs kiküldve!", 2);
  // The print count is still 0 here: for an e-invoice the sending counts, not the printing.
  a.kikuldve = true;
  eset("e-invoice sent but never printed", a, "Kintlévőség (határidő még 5 nap)", 6);
  a = nyitott(5);
  a.hivatkozasJelzo = "S";
  a.hivatkozasiSzam = "A2024/00007";
  eset("cancelled", a, "Érvénytelenített számla: A2024/00007", 3);
  a.hivatkozasJelzo = "H";
  eset("modified", a, "Módosított számla: A2024/00007", 4);
  // The due date has passed as well, so this row shows that the negative open amount decides the
  // text, while the colour is the overdue one.
  a = nyitott(-3);
  a.nyitottOsszeg = -10;
  eset("overpaid", a, "Túlfizetés", 5);
  a = nyitott(-3);
  eset("overdue", a, "Lejárt kintlévőség (3 nap)", 5);
  a = nyitott(0);
  eset("due today", a, "Kintlévőség (ma határidős)", 6);
  a = nyitott(4);
  eset("open", a, "Kintlévőség (határidő még 4 nap)", 6);
  a = nyitott(-10);
  // The open amount is still 1000, so it is the settlement date that makes the invoice count as
  // paid.
  a.kiegyenlitve = a.hatarido;
  eset("settled on the due date", a, "", 7);
  // Lateness runs from the due date to the settlement: 3 days, although the due date was 10 days
  // ago.
  a.kiegyenlitve = a.hatarido.addDays(3);
  eset("settled late", a, "Késedelmesen kiegyenlített (3 nap)", 8);
  a = nyitott(5);
  a.peldanyszam = 0;
  a.navStatusz = 500;
  eset("failed report beats everything in colour", a, "Még nincs kinyomtatva!", 1);
  // The record stays unprinted, so without the failed report its colour would be 2, as the row for
  // state 100 shows.
  for (int st : {40, 60, 80, 510}) {
    a.navStatusz = st;
    eset("failed report", a, "Még nincs kinyomtatva!", 1);
  }
  a.navStatusz = 100;
  eset("other report state", a, "Még nincs kinyomtatva!", 2);
  Q_UNUSED(ma);

  for (const Eset& e : esetek) {
    EXPECT_EQ(SzamlaAllapotSzoveg(e.a), u(e.szoveg)) << e.nev;
    EXPECT_EQ(hatter(e.a), WindowsSzin(e.szin)) << e.nev;
  }
}

// Uses the same fixture because it changes the decimals in the session state, which TearDown puts
// back.
TEST_F(SzamlaAllapot, AmountsWithTheirCurrency) {
  const QLocale regi;
  QLocale::setDefault(QLocale::c());  // Hungarian texts all the same
  // Thousands are grouped with a no-break space; an ordinary space would not compare equal.
  const QString sp = QString(QChar(0x00A0));
  Munkamenet().HUFTizedes = 0;
  // The fallback for the row with empty settings: with one decimal, 2.25 is shown as 2,3, the half
  // rounded up.
  Munkamenet().VegosszegTizedes = 1;
  // Forint amounts show no decimals, as HUFTizedes is 0, although the settings text holds only
  // twos.
  EXPECT_EQ(OsszegPenznemmel("HUF", "2222", 1234.56), "1" + sp + "235 HUF");
  EXPECT_EQ(OsszegPenznemmel("ft", "2222", 1234.5), "1" + sp + "235 ft");
  EXPECT_EQ(OsszegPenznemmel("EUR", "2022", 1234.5), "1" + sp + "234,50 EUR");
  // Without a currency the amount stands alone, with no space left at its end.
  EXPECT_EQ(OsszegPenznemmel("", "2001", 12.345), "12,3");
  EXPECT_EQ(OsszegPenznemmel("  ", "2001", 12.345), "12,3");
  // A document whose settings cannot be read is shown with the current total decimals.
  EXPECT_EQ(OsszegPenznemmel("EUR", "", 2.25), "2,3 EUR");
  // Case is ignored but spaces are not trimmed, unlike in the country check.
  EXPECT_TRUE(HUFPenznemE("Huf"));
  EXPECT_FALSE(HUFPenznemE("HUF "));
  // Reached even after a failed check because EXPECT does not return; an ASSERT above would leave
  // the changed locale to later tests.
  QLocale::setDefault(regi);
}

// Seven places of 36 characters give about 78 billion codes, so a repeat among 500 would point to
// the generator and not to chance.
TEST(VeletlenKodok, DigitsAndCapitalsAndNoTwoAlikeInTheSameMoment) {
  QSet<QString> kodok;
  const QRegularExpression minta("^[0-9A-Z]{7}$");
  for (int i = 0; i < 500; ++i) {
    const QString k = VeletlenKod(7);
    EXPECT_TRUE(minta.match(k).hasMatch()) << k.toStdString();
    kodok.insert(k);
  }
  EXPECT_EQ(kodok.size(), 500);
  // The length is capped at 255.
  EXPECT_EQ(VeletlenKod(300).size(), 255);
  EXPECT_EQ(VeletlenKod(0), "");
}

// Codes without a text, such as 42 and -1, give an empty string, which callers can tell apart from
// an error.
TEST(FajlMegnyitasHibak, TextsAndTheCodesOfFailedStarts) {
  EXPECT_EQ(ShellExecuteHiba(2), u("A megadott fájl nem található!"));
  EXPECT_EQ(ShellExecuteHiba(8), u("Az operációs rendszer szabad memóriája elfogyott!"));
  EXPECT_EQ(ShellExecuteHiba(31), u("Ehhez a fájlhoz nincs alkalmazás társítva az operációs rendszerben!"));
  EXPECT_EQ(ShellExecuteHiba(29), "The DDE transaction failed.");
  EXPECT_EQ(ShellExecuteHiba(42), "");
  EXPECT_EQ(ShellExecuteHiba(-1), "");

  QTemporaryDir dir;
  const QString hianyzo = dir.filePath("nincs");
  QProcess p;
  p.start(hianyzo, {});
  EXPECT_FALSE(p.waitForStarted(5000));
  // QProcess reports the same FailedToStart for different causes, so the path decides the code: 2
  // for a missing file, 3 for a missing folder, 5 for a file that is there but cannot be run.
  EXPECT_EQ(ShellExecuteHibakod(p.error(), hianyzo), 2);
  EXPECT_EQ(ShellExecuteHibakod(QProcess::FailedToStart, dir.filePath("nincs/program")), 3);
  QFile f(dir.filePath("adat.txt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
  f.close();
  p.start(f.fileName(), {});
  EXPECT_FALSE(p.waitForStarted(5000));
  EXPECT_EQ(ShellExecuteHibakod(p.error(), f.fileName()), 5);
  // With other process errors the existing file plays no part: a timeout has its own code and a
  // crash has no text.
  EXPECT_EQ(ShellExecuteHibakod(QProcess::Timedout, f.fileName()), 28);
  EXPECT_EQ(ShellExecuteHiba(ShellExecuteHibakod(QProcess::Crashed, f.fileName())), "");
  // For opening a document, not starting a program: the same existing file that gave 5 above gives
  // 31 here, no associated application.
  EXPECT_EQ(MegnyitasHibakod(hianyzo), 2);
  EXPECT_EQ(MegnyitasHibakod(f.fileName()), 31);
}

TEST(Keveres, RestoresWhatItScrambled) {
  for (const QString& s : {u("titok"), u("Árvíztűrő tükörfúrógép 123!"), u(""), u("a"), u("ab")}) {
    const QString k = SzovegKever(s);
    EXPECT_EQ(SzovegVisszaallit(k), s);
    // Fillers go before each character, four and three by turns. "abcde" therefore becomes 5 + 4*3
    // + 3*2 = 23 characters. The samples include empty, odd and even lengths, where the two halves
    // of the formula differ.
    EXPECT_EQ(k.size(), s.size() + 4 * ((s.size() + 1) / 2) + 3 * (s.size() / 2));
    // Every character but the kept ones is a filler from 65 to 127.
    QSet<qsizetype> helyek;
    // Zero-based places of the kept characters: 4, 8, 13, 17, 22. The steps are 4 and 5 by turns,
    // one more than the fillers between.
    for (qsizetype p = 4, i = 0; p < k.size(); p += (i++ % 2 == 0) ? 4 : 5) helyek.insert(p);
    for (qsizetype i = 0; i < k.size(); ++i) {
      // Kept characters are exempt, since a space or an accented letter may lie outside the filler
      // range.
      if (!helyek.contains(i)) {
        EXPECT_TRUE(k[i].unicode() >= 65 && k[i].unicode() <= 127) << i;
      }
    }
  }
  // The form the e-mail helper reads: characters at 5, 9, 14, 18, 23, ...
  EXPECT_EQ(SzovegVisszaallit("AAAAaBBBbCCCCcDDDdEEEEe"), "abcde");
  // The fillers are random, so scrambled texts must be compared after restoring them, never
  // directly.
  EXPECT_NE(SzovegKever("jelszo"), SzovegKever("jelszo"));
}

}  // namespace
