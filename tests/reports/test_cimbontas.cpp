// The address splitter on real-looking Hungarian and foreign addresses.
#include <gtest/gtest.h>

#include "reports/cimbontas.h"

namespace {

// Runs the address splitter over a table of postcode, town and street lines and compares the eight
// parts it returns with those listed in each row. The parts are compared by position, so the
// strings in a row and the array the loop fills from the result must keep the same order. A second
// test drives the helpers for trimming and keyword search directly.
struct Eset {
  const char* irsz;
  const char* varos;
  const char* utca;
  // district, name, type, house number, building, staircase, floor, door
  const char* reszek[8];
};

// The district comes from the two middle digits of the postcode, and only when the town is a
// spelling of Budapest: 1052 gives 5 and 1239 gives 23, but 1013 in Szentendre and 1000 in
// Budapest give none. The "/B" of "5/B" stays with the house number unless "ép." follows, which
// makes it the building. A blank street line comes back as the name "-".
const Eset kEsetek[] = {
    {"1052", "Budapest", "Fő utca 12. B épület 2. lépcsőház 3. emelet 4. ajtó", {"5", "Fő", "utca", "12", "B", "2", "3", "4"}},
    {"7621", "Pécs", "Kossuth Lajos sgt. 12/A 3/5", {"", "Kossuth Lajos", "sgt.", "12/A", "", "", "3", "5"}},
    {"7621", "Pécs", "Kossuth Lajos 12", {"", "Kossuth Lajos", "", "12", "", "", "", ""}},
    {"1111", "BP", "Bartók Béla út 5. fszt. 2.", {"11", "Bartók Béla", "út", "5", "", "", "földszint", "2"}},
    {"2000", "Szentendre", "hrsz. 1234/5", {"", "hrsz. 1234/5", "HRSZ.", "", "", "", "", ""}},
    {"2000", "Szentendre", "hrsz 123/4", {"", "hrsz 123/4", "HRSZ", "", "", "", "", ""}},
    {"6720", "Szeged", "Piac utca", {"", "Piac", "utca", "", "", "", "", ""}},
    {"9021", "Győr", "Baross Gábor u. 5/B", {"", "Baross Gábor", "u.", "5/B", "", "", "", ""}},
    {"4025", "Debrecen", "Árpád út 20. 1. em. 3.", {"", "Árpád", "út", "20", "", "", "1", "3"}},
    {"4025", "Debrecen", "-", {"", "-", "", "", "", "", "", ""}},
    {"4025", "Debrecen", "    ", {"", "-", "", "", "", "", "", ""}},
    {"1013", "Szentendre", "Fő u. 12.", {"", "Fő", "u.", "12", "", "", "", ""}},
    {"1000", "Budapest", "Fő u. 12.", {"", "Fő", "u.", "12", "", "", "", ""}},
    {"1239", "bp.", "Fő u. 12. b", {"23", "Fő", "u.", "12", "", "", "", "B"}},
    {"3300", "Eger", "Kossuth Lajos utca 5/B. 2. em. 4.", {"", "Kossuth Lajos", "utca", "5/B", "", "", "2", "4"}},
    {"3300", "Eger", "Kossuth Lajos utca 5/B. ép. 1. lph. fszt. 1/a ajtó",
     {"", "Kossuth Lajos", "utca", "5", "B", "1", "földszint", "1/A"}},
    {"8200", "Veszprém", "Pf. 12", {"", "Pf.", "", "12", "", "", "", ""}},
    {"8200", "Veszprém", "Petőfi\u00a0tér\u00a03.", {"", "Petőfi", "tér", "3", "", "", "", ""}},
    {"80331", "München", "Marienplatz strasse 8", {"", "Marienplatz", "strasse", "8", "", "", "", ""}},
    {"SW1A 1AA", "London", "10 Downing Street", {"", "10 Downing", "street", "", "", "", "", ""}},
    {"5600", "Békéscsaba", "Andrássy út", {"", "Andrássy", "út", "", "", "", "", ""}},
};

}  // namespace

TEST(CimBontas, SplitsAddressesIntoTheirParts) {
  for (const Eset& e : kEsetek) {
    const CimReszek r = CimSzetBontasa(QString::fromUtf8(e.irsz), QString::fromUtf8(e.varos), QString::fromUtf8(e.utca));
    const QString kapott[8] = {r.kerulet, r.kozteruletNeve, r.kozteruletJellege, r.hazszam,
                               r.epulet,  r.lepcsohaz,      r.szint,             r.ajto};
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(kapott[i].toStdString(), std::string(e.reszek[i])) << e.utca << " part " << i;
  }
}

TEST(CimBontas, CleaningAndKeywordSearch) {
  struct {
    const char* be;
    const char* ki;
  } tisztit[] = {{" 12. ", "12"}, {",,.5/", "5"}, {";x;", "x"}, {"//3", "3"}, {"", ""}, {".,", ""}};
  for (const auto& t : tisztit) {
    QString s = QString::fromUtf8(t.be);
    CimReszTisztitas(s);
    EXPECT_EQ(s, QString::fromUtf8(t.ki)) << t.be;
  }
  QString resz = QStringLiteral("marad");
  // Both numbers start at a value that neither search yields, so a search that leaves them
  // untouched is noticed.
  int hossz = 7, poz = 7;
  // Upper-case accented letters match the lower-case keyword. With no fixed text given, the part
  // before the hit is taken: the keyword with its leading blank starts at index 3 and is 10
  // characters long, which leaves "2.".
  CimKulcsszoKereses(QStringLiteral(" 2. LÉPCSŐHÁZ"), QStringLiteral(" lépcsőház"), QString(), resz, hossz, poz);
  EXPECT_EQ(resz, QStringLiteral("2."));
  EXPECT_EQ(poz, 3);
  EXPECT_EQ(hossz, 10);
  // A miss keeps the earlier text even though a fixed replacement is given, and reports position
  // -1 with length 0.
  CimKulcsszoKereses(QStringLiteral("nincs"), QStringLiteral("fszt"), QStringLiteral("földszint"), resz, hossz, poz);
  EXPECT_EQ(resz, QStringLiteral("2."));
  EXPECT_EQ(poz, -1);
  EXPECT_EQ(hossz, 0);
}
