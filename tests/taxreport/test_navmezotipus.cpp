// XML field types, the country table and the tax-number tests.
#include <gtest/gtest.h>

#include <QMap>

#include "taxreport/navonlineszamla.h"

namespace {

using Normalizalo = QString (*)(const QString&);

// The five flags are, in order: upper-case the result, keep letters, keep digits, keep blanks,
// keep hyphens. With none of them set nothing is left. Hungarian accented letters become their
// plain letter (ő gives o), while ß and ä are dropped without a substitute, so "Fußball äß" gives
// FUBALL. A kept blank or hyphen survives only inside the text, so "-12-3-" gives "12-3".
TEST(NavMezo, CharacterFilter) {
  EXPECT_EQ(TNavUnit::PatternSzamEsVagyBetu("árvíz-Tűrő 12/ő", true, true, true, false, false), "ARVIZTURO12O");
  EXPECT_EQ(TNavUnit::PatternSzamEsVagyBetu("árvíz-Tűrő 12", false, true, false, false, false), "arvizTuro");
  EXPECT_EQ(TNavUnit::PatternSzamEsVagyBetu(" a  b ", false, true, false, true, false), "a  b");
  EXPECT_EQ(TNavUnit::PatternSzamEsVagyBetu("-12-3-", false, false, true, false, true), "12-3");
  EXPECT_EQ(TNavUnit::PatternSzamEsVagyBetu("Fußball äß", true, true, false, false, false), "FUBALL");
  EXPECT_EQ(TNavUnit::PatternSzamEsVagyBetu("abc", false, false, false, false, false), "");
}

TEST(NavMezo, Normalisers) {
  struct Eset {
    Normalizalo f;
    // The function's name is carried as text because a function pointer would print only as an
    // address in the failure message.
    const char* nev;
    QString be, ki;
  };
  // A value that does not fit its field type is replaced, not cut, and the substitute depends on
  // the type: "0000", "00000000", "XXX", "Ismeretlen" or an empty text. "1234567-8" loses its
  // hyphen and has the eight digits, but "12345678-2-41" has eleven and becomes zeros. Only the
  // plain text types shorten: 49 letters plus " b" are 51 characters, the cut at 50 leaves a blank
  // at the end, and trimming that gives 49.
  const QList<Eset> esetek{
      {TNavUnit::PostalCodeType, "PostalCodeType", "h-1051", "H-1051"},
      {TNavUnit::PostalCodeType, "PostalCodeType", "12", "0000"},
      {TNavUnit::PostalCodeType, "PostalCodeType", " 1051 ", "1051"},
      {TNavUnit::PostalCodeType, "PostalCodeType", "x  1051", "X  1051"},
      {TNavUnit::PostalCodeType, "PostalCodeType", "  1051", "1051"},
      {TNavUnit::PostalCodeType, "PostalCodeType", "SW1A 1AA-XYZ", "0000"},
      {TNavUnit::TaxpayerIdType, "TaxpayerIdType", "1234567-8", "12345678"},
      {TNavUnit::TaxpayerIdType, "TaxpayerIdType", "1234567", "00000000"},
      {TNavUnit::TaxpayerIdType, "TaxpayerIdType", "12345678-2-41", "00000000"},
      {TNavUnit::VatCodeType, "VatCodeType", "6", ""},
      {TNavUnit::VatCodeType, "VatCodeType", "0", ""},
      {TNavUnit::VatCodeType, "VatCodeType", " 5-", "5"},
      {TNavUnit::VatCodeType, "VatCodeType", "22", ""},
      {TNavUnit::CountyCodeType, "CountyCodeType", "4", ""},
      {TNavUnit::CountyCodeType, "CountyCodeType", "-41", "41"},
      {TNavUnit::CommunityVatNumberType, "CommunityVatNumberType", "at u12345678", "ATU12345678"},
      {TNavUnit::CommunityVatNumberType, "CommunityVatNumberType", "12345678", ""},
      {TNavUnit::CommunityVatNumberType, "CommunityVatNumberType", "ATU", ""},
      {TNavUnit::CommunityVatNumberType, "CommunityVatNumberType", "HU1234567890123", "HU1234567890123"},
      {TNavUnit::CommunityVatNumberType, "CommunityVatNumberType", "HU12345678901234", ""},
      {TNavUnit::CurrencyType, "CurrencyType", "huf", "HUF"},
      {TNavUnit::CurrencyType, "CurrencyType", "Ft", "XXX"},
      {TNavUnit::CurrencyType, "CurrencyType", "€UR0", "XXX"},
      {TNavUnit::SimpleText255NotBlankType, "SimpleText255NotBlankType", " \r\n \n\r ", "Ismeretlen"},
      {TNavUnit::SimpleText512NotBlankType, "SimpleText512NotBlankType", " \r\n \n\r ", ""},
      {TNavUnit::SimpleText50NotBlankType, "SimpleText50NotBlankType", " első\r\nmásodik\rharmadik ", "első második harmadik"},
      {TNavUnit::SimpleText50NotBlankType, "SimpleText50NotBlankType", QString(49, 'a') + " b", QString(49, 'a')},
      {TNavUnit::SimpleText255NotBlankType, "SimpleText255NotBlankType", QString(300, u'ő'), QString(255, u'ő')},
  };
  for (const Eset& e : esetek) EXPECT_EQ(e.f(e.be), e.ki) << e.nev << "(" << e.be.toStdString() << ")";
}

// ---- countries ------------------------------------------------------------------------------------

class NavOrszag : public ::testing::Test {
 protected:
  // Has to stay declared before nav, whose settings reader looks into this map: members are built
  // in this order and destroyed in reverse, so the map outlives its reader.
  QMap<QString, QString> beallitasok;
  // A key missing from the map yields the default that the module itself passes in, so an
  // untouched map tests the built-in defaults.
  TNavUnit nav{[this](const QString& k, const QString& alap) { return beallitasok.value(k, alap); }};
};

// An entry is "name|code", with inner double blanks kept as they are. The code US has to give the
// long Hungarian name although the table ends with "USA|US", so the short entry must not win the
// lookup by code. An unknown or empty code gives an empty name.
TEST_F(NavOrszag, TableAndIsoLookup) {
  const QStringList& t = TNavUnit::OrszagKodokMemo();
  EXPECT_EQ(t.size(), 252);
  EXPECT_EQ(t.first(), "Magyarország|HU");
  EXPECT_EQ(t.last(), "USA|US");
  EXPECT_TRUE(t.contains("Karibi Hollandia ( Bonaire,  Saba,  Sint Eustatius)|BQ"));
  EXPECT_EQ(TNavUnit::GetCountryFromISO(" hu "), "Magyarország");
  EXPECT_EQ(TNavUnit::GetCountryFromISO("us"), "Amerikai Egyesült Államok");
  EXPECT_EQ(TNavUnit::GetCountryFromISO("QQ"), "");
  EXPECT_EQ(TNavUnit::GetCountryFromISO(""), "");
  // The code is taken from the brackets after the name, in either case. Three letters in the
  // brackets or no brackets at all give nothing, even though the name itself is in the table.
  EXPECT_EQ(TNavUnit::OrszagISODetekt(" Ausztria (at) "), "AT");
  EXPECT_EQ(TNavUnit::OrszagISODetekt("Ausztria (ATX)"), "");
  EXPECT_EQ(TNavUnit::OrszagISODetekt("Ausztria"), "");
}

// The sources are tried in a fixed order: the country name, then the code given as second
// argument, then the company's own country from the settings, and last HU. A known name therefore
// beats a different code: "ausztria" with "DE" is AT.
TEST_F(NavOrszag, CountryCodeFallsBackToTheCompanysCountry) {
  EXPECT_EQ(nav.CountryCodeType("Ausztria", ""), "AT");
  EXPECT_EQ(nav.CountryCodeType("ausztria", "DE"), "AT");
  EXPECT_EQ(nav.CountryCodeType("", "at"), "AT");
  EXPECT_EQ(nav.CountryCodeType("USA", ""), "US");
  EXPECT_EQ(nav.CountryCodeType("Nincsország", ""), "HU");  // default company country: Magyarország
  // The map is changed after nav was built, so this also holds the module to reading the setting
  // at the time of the call. The blanks around the name must not spoil the lookup, and the unknown
  // code QQ must not get through.
  beallitasok["CEG_ORSZAG"] = " Németország ";
  EXPECT_EQ(nav.CountryCodeType("Nincsország", "QQ"), "DE");
  beallitasok["CEG_ORSZAG"] = "Atlantisz";
  EXPECT_EQ(nav.CountryCodeType("Nincsország", ""), "HU");
}

// ---- tax numbers ----------------------------------------------------------------------------------

TEST(NavAdoszam, CheckDigitAndHungarianForm) {
  EXPECT_TRUE(TNavUnit::AdoszamCDVEllenorzes("12345676"));  // weighted sum 144, check digit 6
  EXPECT_FALSE(TNavUnit::AdoszamCDVEllenorzes("12345678"));
  EXPECT_TRUE(TNavUnit::AdoszamCDVEllenorzes("12345676-2-41"));
  EXPECT_FALSE(TNavUnit::AdoszamCDVEllenorzes("1234567"));
  EXPECT_FALSE(TNavUnit::AdoszamCDVEllenorzes("123456761"));
  // The first seven digits are weighted 9, 7, 3, 1, 9, 7, 3 and the last digit fills the sum up to
  // a multiple of ten. Here the sum is 9, so the check digit has to be 1.
  EXPECT_TRUE(TNavUnit::AdoszamCDVEllenorzes("10000001"));
  EXPECT_FALSE(TNavUnit::AdoszamCDVEllenorzes("10000000"));
  // A sum of 0 asks for check digit 0, so the eight zeros that TaxpayerIdType gives for a bad
  // number pass this check.
  EXPECT_TRUE(TNavUnit::AdoszamCDVEllenorzes("00000000"));

  struct Eset {
    QString szam, orszag;
    bool magyar;
  };
  // With no country or with Hungary, eight digits are enough and the check digit is not looked at:
  // 12345678 is accepted. With another country the number counts as Hungarian only if its check
  // digit fits, which separates 12345676 from 12345678 for Ausztria. Blanks and hyphens may divide
  // the digits; a letter, a slash or a backslash makes the number fail.
  const QList<Eset> esetek{
      {"12345676-2-41", "", true},       {"12345678", "", true},         {"12345678", " Magyarország ", true},
      {"12345678", "hungary", true},     {"12345678", "Ausztria", false}, {"12345676", "Ausztria", true},
      {"12A45678", "", false},           {"1234/5678", "", false},       {"12345678\\", "", false},
      {"123456789", "", false},          {"1234567", "", false},         {"12 345 676 2 41", "", true},
  };
  for (const Eset& e : esetek)
    EXPECT_EQ(TNavUnit::IsMagyarAdoszam(e.szam, e.orszag), e.magyar) << e.szam.toStdString() << " / " << e.orszag.toStdString();

  // The result is the digit between the two hyphens when it is 4 or 5, otherwise 0. The hyphens
  // are required: "123456764 41" holds the same digits and still gives 0.
  EXPECT_EQ(TNavUnit::CsoportosAdoszam("12345676-4-41"), 4);
  EXPECT_EQ(TNavUnit::CsoportosAdoszam(" 12345676-5-41 "), 5);
  EXPECT_EQ(TNavUnit::CsoportosAdoszam("12345676-2-41"), 0);
  EXPECT_EQ(TNavUnit::CsoportosAdoszam("12345676"), 0);
  EXPECT_EQ(TNavUnit::CsoportosAdoszam("123456764 41"), 0);
}

// A single hyphen as tax number marks a private person, whereas an empty one gives OTHER. A
// foreign EU number outweighs a tax number that would pass as Hungarian: 12345676 has a correct
// check digit, yet with ATU12345678 and Ausztria the customer is OTHER.
TEST(NavAdoszam, CustomerVatStatus) {
  EXPECT_EQ(TNavUnit::GetCustomerVatStatus("-", "", ""), "PRIVATE_PERSON");
  EXPECT_EQ(TNavUnit::GetCustomerVatStatus("12345676-2-41", "", ""), "DOMESTIC");
  EXPECT_EQ(TNavUnit::GetCustomerVatStatus("12345676-2-41", "hu12345676", ""), "DOMESTIC");
  EXPECT_EQ(TNavUnit::GetCustomerVatStatus("12345676", "ATU12345678", "Ausztria"), "OTHER");
  EXPECT_EQ(TNavUnit::GetCustomerVatStatus("12345678", "", "Ausztria"), "OTHER");
  EXPECT_EQ(TNavUnit::GetCustomerVatStatus("ATU12345678", "", "Ausztria"), "OTHER");
  EXPECT_EQ(TNavUnit::GetCustomerVatStatus("", "", ""), "OTHER");
}

// The label is found in either case and must be followed by a colon; without the colon, or with an
// empty label, nothing is read. The last argument decides whether the separators are removed. A
// tail that does not complete the long form is dropped, so "12345678-123" leaves the first eight
// digits.
TEST(NavAdoszam, NumberAfterALabel) {
  EXPECT_EQ(TNavUnit::GetAdoszamFromString("Adószám: 12345678-2-41", "Adószám", true), "12345678241");
  EXPECT_EQ(TNavUnit::GetAdoszamFromString("Adószám: 12345678-2-41", "Adószám", false), "12345678-2-41");
  EXPECT_EQ(TNavUnit::GetAdoszamFromString("ADÓSZÁM:hu 12345678 (EU)", "adószám", true), "HU12345678");
  EXPECT_EQ(TNavUnit::GetAdoszamFromString("Adószám: HU-12345678", "Adószám", true), "HU12345678");
  EXPECT_EQ(TNavUnit::GetAdoszamFromString("Adószám: 12345678-123 Bp.", "Adószám", true), "12345678");
  EXPECT_EQ(TNavUnit::GetAdoszamFromString("Adószám: 12345678,Bp", "Adószám", true), "12345678");
  EXPECT_EQ(TNavUnit::GetAdoszamFromString("Adószám: -", "Adószám", true), "-");
  EXPECT_EQ(TNavUnit::GetAdoszamFromString("Adószám 12345678", "Adószám", true), "");
  EXPECT_EQ(TNavUnit::GetAdoszamFromString("Adószám: 12345678", "", true), "");
}

class NavAdoszamDoboz : public ::testing::Test {
 protected:
  struct Eredmeny {
    QString adoszam, eu;
  };
  Eredmeny detekt(const QString& oldal, const QString& memo, const QString& orszag = QString()) {
    // Both outputs start with a leftover text, so a row that expects an empty result also proves
    // that the call overwrites what was there.
    Eredmeny e{"régi", "régi"};
    nav.AdoszamDetektFromBox(oldal, memo, e.adoszam, e.eu, false, orszag);
    return e;
  }
  // The issuer's own number. It is the answer for side "K" when the address block names none, and
  // it comes back without hyphens.
  QMap<QString, QString> beallitasok{{"CEG_ADOSZAM", "12345676-2-41"}};
  TNavUnit nav{[this](const QString& k, const QString& alap) { return beallitasok.value(k, alap); }};
};

TEST_F(NavAdoszamDoboz, LabelsInTheAddressBlock) {
  struct Eset {
    QString oldal, memo, orszag, adoszam, eu;
  };
  // An EU number alone also supplies the tax number, without its HU prefix, and a HU number behind
  // the plain label fills both fields. Without a country 1234567 is too short. For Ausztria
  // "ATU1234" is kept as a foreign number but "AT123" is not. The address lines may be divided by
  // \r\n, \n or a lone \r.
  const QList<Eset> esetek{
      // The tax label inside the EU label does not capture the EU number.
      {"V", "Minta Kft.\r\nEu adószám: HU 12345678, Adószám: 12345678-2-41", "", "12345678241", "HU12345678"},
      {"V", "Adószám: 12345678-2-41\nEU tax number: HU12345678", "", "12345678241", "HU12345678"},
      {"V", "EU tax number: HU12345678", "", "12345678", "HU12345678"},
      {"V", "Eu adószám: 12345678", "", "12345678", "12345678"},
      {"V", "Adószám: HU12345678", "", "12345678", "HU12345678"},
      {"V", "Tax number: 1234567", "", "", ""},
      {"V", "Steuernummer: ATU1234", "Ausztria", "ATU1234", ""},
      {"V", "Steuernummer: AT123", "Ausztria", "", ""},
      {"V", "Adószám: -", "", "-", ""},
      {"V", "Minta Kft.\n1051 Budapest", "", "", ""},
      {"K", "Oskavel Kft.\n1051 Budapest", "", "12345676241", ""},
      {"K", "Adószám: 87654321-2-42", "", "87654321242", ""},
      {"V", "Číslo IČ DPH pre EU: SK1234567890\rDaňové ID: 1234567890", "Szlovákia", "1234567890", "SK1234567890"},
  };
  for (const Eset& e : esetek) {
    const Eredmeny r = detekt(e.oldal, e.memo, e.orszag);
    EXPECT_EQ(r.adoszam, e.adoszam) << e.memo.toStdString();
    EXPECT_EQ(r.eu, e.eu) << e.memo.toStdString();
  }
}

// With the fifth argument true the values passed in are the input and are cleaned in place. A
// hyphen that marks a private person stays on side "V" even though the address block has a number;
// on side "K" it is replaced by the company's own number.
TEST_F(NavAdoszamDoboz, GivenValuesAreCleaned) {
  QString a = " 12345678-2-41 ", eu = "HU 1234-5678";
  nav.AdoszamDetektFromBox("V", "", a, eu, true, "");
  EXPECT_EQ(a, "12345678241");
  EXPECT_EQ(eu, "HU12345678");
  a = "12345678-123";
  eu.clear();
  nav.AdoszamDetektFromBox("V", "", a, eu, true, "");
  EXPECT_EQ(a, "12345678");
  a = "-";
  nav.AdoszamDetektFromBox("V", "Adószám: 11111111", a, eu, true, "");
  EXPECT_EQ(a, "-");
  EXPECT_EQ(TNavUnit::GetCustomerVatStatus(a, eu, ""), "PRIVATE_PERSON");
  a = "-";
  nav.AdoszamDetektFromBox("K", "", a, eu, true, "");
  EXPECT_EQ(a, "12345676241");  // the issuer's own tax number
}

// The search goes by "-4-": exactly eight digits must stand before it and two after it. A letter
// touching either end, seven digits in front or a single digit behind spoils the match.
TEST(NavAdoszam, GroupMemberNumberInTheAddressBlock) {
  EXPECT_EQ(TNavUnit::CsopAdoszamDetektFromBox("Minta Zrt.\r\nCsoporttag adószáma: 12345678-4-41"), "12345678441");
  EXPECT_EQ(TNavUnit::CsopAdoszamDetektFromBox("Tagadószám:12345678-4-41 (tag)"), "12345678441");
  EXPECT_EQ(TNavUnit::CsopAdoszamDetektFromBox("12345678-4-41"), "12345678441");
  EXPECT_EQ(TNavUnit::CsopAdoszamDetektFromBox("Tagadószám:A12345678-4-41"), "");
  EXPECT_EQ(TNavUnit::CsopAdoszamDetektFromBox("Tag: 1234567-4-41"), "");
  EXPECT_EQ(TNavUnit::CsopAdoszamDetektFromBox("Tag: 12345678-4-41x"), "");
  EXPECT_EQ(TNavUnit::CsopAdoszamDetektFromBox("Tag: 12345678-4-4"), "");
  EXPECT_EQ(TNavUnit::CsopAdoszamDetektFromBox("Tag: A1234567-4-41 és 87654321-4-42"), "");  // only the first "-4-"
  // The short candidate on the first line does not end the search, unlike the spoiled one above,
  // which shares its line with a good number.
  EXPECT_EQ(TNavUnit::CsopAdoszamDetektFromBox("1-4-41\nTag: 87654321-4-42"), "87654321442");
  EXPECT_EQ(TNavUnit::CsopAdoszamDetektFromBox(""), "");
}

TEST(NavMezo, TownsAndStoredFileNames) {
  // Hyphen, brackets, comma and slash each turn into one blank and runs of blanks are not joined,
  // so "), " leaves three in a row. Only the ends are trimmed.
  EXPECT_EQ(TNavUnit::CorrectVarosresz(" Budapest-XIII.(Angyalföld), Pest/megye "), "Budapest XIII. Angyalföld   Pest megye");
  EXPECT_EQ(TNavUnit::GetHashFromEszamlafilename("12345676_hashAB12.pdf"), "AB12");
  // The hash runs from the word "hash", in either case, to the next point, not to the last one:
  // "ab.cd.pdf" gives "ab". Without a point nothing is returned. The hash keeps its own case.
  EXPECT_EQ(TNavUnit::GetHashFromEszamlafilename("x_HASHab.cd.pdf"), "ab");
  EXPECT_EQ(TNavUnit::GetHashFromEszamlafilename("x_HASHabc"), "");
  EXPECT_EQ(TNavUnit::GetHashFromEszamlafilename("szamla.pdf"), "");
  EXPECT_EQ(TNavUnit::GetHashFromEszamlafilename("   "), "");
}

}  // namespace
