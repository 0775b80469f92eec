// The invoice data document of stored invoices: every kind validates against the authority's
// schema and carries the values the reporting rules fix.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include "tests/taxreport/navszamla_fixture.h"

namespace {

// Builds the reporting document of invoices stored in the test database and reads it back by
// element path. A test describes an invoice with SzamlaAdat and its TetelAdat lines, stores it
// with Szamla and calls General, which returns the operation (CREATE, MODIFY, STORNO or ANNUL) or
// a text beginning with "HIBA|". Sema, Ertek, Ertekek and Db then look at the document made last,
// so the checks of one invoice must come before the next General call. The later tests store
// chains of changes, annulment choices and malformed data the same way.
class NavSzamlaXml : public NavSzamlaTest {};

// ---- kinds of invoices ------------------------------------------------------------------------------

struct Fajta {
  const char* nev;
  // Changes a default invoice before it is stored, so a case lists just what sets it apart from
  // the plain domestic one.
  std::function<void(SzamlaAdat&)> beallit;
  QMap<QString, QString> ertekek;  // path -> expected text of its first element ("" = absent)
};

// Much of the document is derived from free text: customer status, country and tax numbers come
// from the lines of the address block. "Adószám: -" makes the customer a private person, whose
// name and address are then left out, while a block with no tax number line gives OTHER and keeps
// the name.
TEST_F(NavSzamlaXml, EveryKindOfInvoiceValidatesAndCarriesItsValues) {
  const std::vector<Fajta> fajtak{
      {"domestic",
       [](SzamlaAdat&) {},
       {{"customerVatStatus", "DOMESTIC"},
        {"customerTaxNumber/taxpayerId", "10773381"},
        {"customerTaxNumber/vatCode", "2"},
        {"customerTaxNumber/countyCode", "06"},
        {"supplierTaxNumber/taxpayerId", "12345676"},
        {"supplierAddress/simpleAddress/postalCode", "1051"},
        {"supplierAddress/simpleAddress/city", "Budapest"},
        {"supplierAddress/simpleAddress/additionalAddressDetail", "Fő utca 1."},
        {"customerAddress/simpleAddress/countryCode", "HU"},
        {"invoiceCategory", "NORMAL"},
        {"paymentMethod", "TRANSFER"},
        {"invoiceAppearance", "PAPER"},
        {"currencyCode", "HUF"},
        {"exchangeRate", "1"},
        {"smallBusinessIndicator", "false"},
        {"cashAccountingIndicator", ""},
        {"invoiceReference/originalInvoiceNumber", ""}}},
      {"EU customer",
       [](SzamlaAdat& s) {
         // The country name after the city becomes the code AT, and the label "EU adószám" sends
         // the number to communityVatNumber. The VAT short name EUA alone selects the exemption
         // KBAET.
         s.ugyfelAdatok = "1010 Wien, Ausztria\r\nRingstraße 3.\r\nEU adószám: ATU12345678";
         s.tetelek[0].afakulcs = "EUA";
       },
       {{"customerVatStatus", "OTHER"},
        {"customerVatData/communityVatNumber", "ATU12345678"},
        {"customerAddress/simpleAddress/countryCode", "AT"},
        {"customerAddress/simpleAddress/city", "Wien"},
        {"lineVatRate/vatExemption/case", "KBAET"}}},
      {"third-country customer",
       [](SzamlaAdat& s) { s.ugyfelAdatok = "10001 New York, Amerikai Egyesült Államok\r\n5th Avenue 1.\r\nTax number: 123-45-6789"; },
       {{"customerVatStatus", "OTHER"}, {"customerVatData/thirdStateTaxId", "123456789"}, {"customerName", "Vevő Bt."}}},
      {"private person",
       [](SzamlaAdat& s) { s.ugyfelAdatok = "6720 Szeged\r\nKárász utca 5.\r\nAdószám: -"; },
       {{"customerVatStatus", "PRIVATE_PERSON"}, {"customerVatData/customerTaxNumber/taxpayerId", ""}, {"customerName", ""},
        {"customerAddress/simpleAddress/city", ""}}},
      {"customer without tax number",
       [](SzamlaAdat& s) { s.ugyfelAdatok = "6720 Szeged\r\nKárász utca 5."; },
       {{"customerVatStatus", "OTHER"}, {"customerVatData/thirdStateTaxId", ""}, {"customerName", "Vevő Bt."}}},
      {"reverse charge",
       [](SzamlaAdat& s) { s.tetelek[0].afakulcs = "FAD"; },
       {{"lineVatRate/vatDomesticReverseCharge", "true"}, {"summaryByVatRate/vatRate/vatDomesticReverseCharge", "true"},
        {"lineVatAmount", "0.00"}}},
      {"cash accounting, small business, cash",
       [](SzamlaAdat& s) {
         // Both indicators are read from the issuer's printed texts: small business from the
         // bracketed word in the name, cash accounting from an extra line of the address block.
         s.kiallitoNev = "Minta Kft. (Kisadózó)";
         s.kiallitoAdatok += "\r\nPénzforgalmi elszámolás";
         s.fizmod = "készpénz";
       },
       {{"cashAccountingIndicator", "true"}, {"smallBusinessIndicator", "true"}, {"paymentMethod", "CASH"}}},
      {"self-billing in the remark, card",
       [](SzamlaAdat& s) {
         // The remark is RTF with its accented letters written as escapes, so the self-billing
         // marker can be recognised only after the markup has been turned into plain text.
         s.felso = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 \\b \\'d6nsz\\'e1ml\\'e1z\\'e1s\\b0\\par}";
         s.fizmod = "bankkártya";
       },
       {{"selfBillingIndicator", "true"}, {"paymentMethod", "CARD"}, {"additionalInvoiceData/dataValue", "1051 Budapest Fő utca 1. Adószám: 12345676-2-41"}}},
      {"advance and its offset",
       [](SzamlaAdat& s) {
         s.fizmod = "postai utánvét";
         // An advance, a sale that mentions the advance and the negative offset line. Ertek looks
         // at the first match, so the indicator is checked on the first line that carries one.
         s.tetelek = {TetelAdat{.nev = "Előleg befizetés", .egysegar = 1000},
                      TetelAdat{.nev = "Termék az előleg elszámolásával", .egysegar = 3000},
                      TetelAdat{.nev = "Fizetett előleg", .mennyiseg = -1, .egysegar = 1000}};
       },
       {{"paymentMethod", "OTHER"}, {"line/advanceData/advanceIndicator", "true"}}},
      {"electronic invoice already uploaded",
       [](SzamlaAdat& s) { s.eszamla = "A2024_00001_HASH" + QString(64, 'A') + ".pdf"; },
       {{"invoiceAppearance", "ELECTRONIC"}}},
      {"EDI invoice",
       [](SzamlaAdat& s) { s.eszamla = "EDI-INVOICE"; },
       {{"invoiceAppearance", "ELECTRONIC"}}},
      {"simplified invoice",
       [](SzamlaAdat& s) {
         s.tipus = "E";
         // Simplified invoices work with gross amounts: 100 at 27% is reported as 127.0000, and
         // the VAT content is 27/127 = 0.2126. The exempt line adds 50, which gives the total of
         // 177.00.
         s.tetelek = {TetelAdat{.egysegar = 100}, TetelAdat{.egysegar = 50, .afakulcs = "AAM"}};
       },
       {{"invoiceCategory", "SIMPLIFIED"},
        {"line/unitPrice", "127.0000"},
        {"lineAmountsSimplified/lineVatRate/vatContent", "0.2126"},
        {"lineAmountsSimplified/lineGrossAmountSimplified", "127.00"},
        {"summarySimplified/vatRate/vatContent", "0.2126"},
        {"summarySimplified/vatContentGrossAmount", "127.00"},
        {"summaryNormal/invoiceNetAmount", ""},
        {"summaryGrossData/invoiceGrossAmount", "177.00"}}},
      {"split addresses",
       [](SzamlaAdat& s) { s.ugyfelAdatok = "nem ezt olvassa"; },
       {{"customerAddress/simpleAddress/city", "Győr"},
        {"customerAddress/simpleAddress/postalCode", "9021"},
        {"customerAddress/simpleAddress/additionalAddressDetail", "Baross út 2."},
        {"customerTaxNumber/taxpayerId", "10773381"}}},
  };
  int sorszam = 0;
  for (const Fajta& f : fajtak) {
    SCOPED_TRACE(f.nev);
    SzamlaAdat s;
    s.szam = QString("A2024/%1").arg(++sorszam, 5, 10, QChar('0'));
    f.beallit(s);
    const int id = Szamla(s);
    // The split address refers to the invoice by id, which exists only after Szamla, so beallit
    // cannot add it. Its fields win over the address text, which is nonsense in this case.
    if (QString(f.nev) == "split addresses") {
      ASSERT_TRUE(c().exec(QString("INSERT INTO CIMBONTAS (FEJID, FEJTIPUS, VEVOADATOK, VEVO_ORSZAG, VEVO_IRSZ, VEVO_VAROS, "
                                   "VEVO_UTCA, VEVO_ADOSZAM) VALUES (%1, 'S', 'T', 'Magyarország', '9021', 'Győr', "
                                   "'Baross út 2.', '10773381-2-06')")
                               .arg(id)));
    }
    ASSERT_EQ(General(id, s.szam), "CREATE");
    EXPECT_EQ(Sema(), "");
    // An expected empty text means that the element is absent, since Ertek gives an empty text
    // when the path has no match.
    for (auto it = f.ertekek.begin(); it != f.ertekek.end(); ++it) EXPECT_EQ(Ertek(it.key()), it.value()) << it.key().toStdString();
  }
}

TEST_F(NavSzamlaXml, SupplierBlockWithASecondNameLineGroupMembersAndACopyInTheXmlFolder) {
  // The address block starts with the second line of the company name, which must be skipped or it
  // would be taken for part of the address. The line says "Második név Kft.", so it is recognised
  // without being equal to the setting.
  beallitasok_["CEGNEV_MASODIK_SOR"] = "Második név";
  // The block has no postal code of its own, so it comes from this setting, with the surrounding
  // spaces trimmed off.
  beallitasok_["CEG_IRSZ"] = " 1051 ";
  SzamlaAdat s;
  s.kiallitoAdatok = "Második név Kft.\r\nBudapest\r\nFő utca 1.\r\nAdószám: 12345676-5-41\r\nCsoporttag: 10773381-4-06\r\n"
                     "EU adószám: HU12345676";
  s.ugyfelAdatok = "6720 Szeged\r\nKárász utca 5.\r\nAdószám: 17781208-5-06\r\nCsoportazonosító: 17781208-4-06";
  // With XMLTorles off the generated document stays in the XML folder, where the end of the test
  // compares it byte by byte with the one in memory.
  nav_->XMLTorles = false;
  const int id = Szamla(s);
  ASSERT_EQ(General(id, s.szam), "CREATE");
  EXPECT_EQ(Sema(), "");
  EXPECT_EQ(Ertek("supplierAddress/simpleAddress/postalCode"), "1051");  // from the setting
  EXPECT_EQ(Ertek("supplierAddress/simpleAddress/city"), "Budapest");
  EXPECT_EQ(Ertek("supplierAddress/simpleAddress/additionalAddressDetail"), "Fő utca 1.");
  EXPECT_EQ(Ertek("supplierInfo/groupMemberTaxNumber/taxpayerId"), "10773381");
  EXPECT_EQ(Ertek("supplierInfo/communityVatNumber"), "HU12345676");
  // A customer group number beginning with 177 is no group member's.
  EXPECT_EQ(Ertek("customerTaxNumber/vatCode"), "5");
  EXPECT_EQ(Ertek("customerTaxNumber/groupMemberTaxNumber/taxpayerId"), "");
  // The invoice number contains a slash, which cannot stand in a file name, so the name is built
  // from the cleaned number.
  QFile masolat(QDir(env_->path()).filePath("SZLA-" + FajlnevTisztitas(s.szam) + ".xml"));
  ASSERT_TRUE(masolat.open(QIODevice::ReadOnly));
  EXPECT_EQ(masolat.readAll(), Xml());
}

// ---- lines and groups ----------------------------------------------------------------------------------

TEST_F(NavSzamlaXml, LinesFormTheirVatGroupsInTheOrderOfTheirFirstLine) {
  SzamlaAdat s;
  // The third and fifth lines join the 27% group opened by the first, so the groups come out as
  // 27%, 5% and AAM although the lines are mixed.
  s.tetelek = {TetelAdat{.egysegar = 10}, TetelAdat{.egysegar = 20, .afakulcs = "5%"}, TetelAdat{.egysegar = 30},
               TetelAdat{.egysegar = 40, .afakulcs = "AAM"}, TetelAdat{.egysegar = 50.005}};
  const int id = Szamla(s);
  ASSERT_EQ(General(id, s.szam), "CREATE");
  EXPECT_EQ(Sema(), "");
  EXPECT_EQ(Ertekek("summaryByVatRate/vatRate/vatPercentage"), (QStringList{"0.2700", "0.0500"}));
  EXPECT_EQ(Ertekek("summaryByVatRate/vatRate/vatExemption/case"), QStringList{"AAM"});
  // Lines are rounded before they are added: 50.005 becomes 50.01, and 10 + 30 + 50.01 = 90.01.
  // With 20.00 and 40.00 this gives the invoice net of 150.01.
  EXPECT_EQ(Ertekek("vatRateNetAmount"), (QStringList{"90.01", "20.00", "40.00"}));
  EXPECT_EQ(Ertekek("vatRateVatAmount"), (QStringList{"24.30", "1.00", "0.00"}));
  EXPECT_EQ(Ertekek("vatRateGrossAmountHUF"), (QStringList{"114.31", "21.00", "40.00"}));
  EXPECT_EQ(Ertekek("lineNumber"), (QStringList{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(Ertek("invoiceNetAmount"), "150.01");
  // The key is the rate in hundredths of a percent, an underscore and the code of the zero-rate
  // case, if any. Lines with equal keys share one summary.
  EXPECT_EQ(TNavUnit::AfaCsoportKulcs(0, "27%", 27), "2700_");
  // The numeric rate decides, not the short name: "5%" with 5.5 gives 550.
  EXPECT_EQ(TNavUnit::AfaCsoportKulcs(0, "5%", 5.5), "550_");
  EXPECT_EQ(TNavUnit::AfaCsoportKulcs(1, "NUL", 0), "0_AAM");
  EXPECT_EQ(TNavUnit::AfaCsoportKulcs(0, "NUL", 0), "0_");
  // Cases 8 and 12 are reported with the same code, so they must have the same key; otherwise the
  // summary would hold that code twice.
  EXPECT_EQ(TNavUnit::AfaCsoportKulcs(8, "", 0), TNavUnit::AfaCsoportKulcs(12, "", 0));
}

// Amounts are rounded half away from zero from their four stored decimals; the gross of a line
// is its rounded net plus its rounded VAT, whatever the stored gross says.
TEST_F(NavSzamlaXml, AmountsAreRoundedHalfAwayFromZero) {
  SzamlaAdat s;
  // Net 10.125 becomes 10.13 and VAT 2.375 becomes 2.38, so the line's gross is 12.51 and not the
  // stored 12.5. These fractions are exact in binary, so they are true halves and show the
  // rounding direction reliably.
  s.tetelek = {TetelAdat{.mennyiseg = 2.5, .netto = 10.125, .afa = 2.375, .brutto = 12.5},
               TetelAdat{.mennyiseg = -2.5, .netto = -10.125, .afa = -2.375, .brutto = -12.5}};
  const int id = Szamla(s);
  ASSERT_EQ(General(id, s.szam), "CREATE");
  EXPECT_EQ(Sema(), "");
  EXPECT_EQ(Ertekek("line/quantity"), (QStringList{"2.500000", "-2.500000"}));
  EXPECT_EQ(Ertekek("lineNetAmount"), (QStringList{"10.13", "-10.13"}));
  EXPECT_EQ(Ertekek("lineVatAmountHUF"), (QStringList{"2.38", "-2.38"}));
  EXPECT_EQ(Ertekek("lineGrossAmountNormal"), (QStringList{"12.51", "-12.51"}));
  // Both lines belong to one VAT group, and since their rounding is symmetric they cancel to
  // exactly 0.00.
  EXPECT_EQ(Ertekek("vatRateNetAmount"), QStringList{"0.00"});
  EXPECT_EQ(Ertek("invoiceGrossAmount"), "0.00");
}

TEST_F(NavSzamlaXml, EveryZeroRateCaseHasItsElement) {
  SzamlaAdat s;
  s.tetelek.clear();
  // One line for every case number in rising order, so the lists expected below follow the
  // numbering as well.
  for (int eset = 1; eset <= 19; ++eset) s.tetelek.push_back(TetelAdat{.afakulcs = "NUL", .eset = eset});
  s.tetelek.push_back(TetelAdat{.afakulcs = "NUL"});  // no case at all
  s.tetelek.push_back(TetelAdat{.afakulcs = "0%"});   // case 19 from the short name
  s.tetelek.push_back(TetelAdat{.afakulcs = "ÁKK"});  // case 7 from the short name
  const int id = Szamla(s);
  ASSERT_EQ(General(id, s.szam), "CREATE");
  EXPECT_EQ(Sema(), "");
  EXPECT_EQ(Ertekek("lineVatRate/vatExemption/case"), (QStringList{"AAM", "TAM", "KBAET", "KBAUK", "EAM", "NAM"}));
  // HO appears twice, for cases 8 and 12, and the closing ATK belongs to the line with the short
  // name ÁKK, which stands last.
  EXPECT_EQ(Ertekek("lineVatRate/vatOutOfScope/case"), (QStringList{"ATK", "HO", "EUFAD37", "EUFADE", "EUE", "HO", "ATK"}));
  EXPECT_EQ(Ertekek("lineVatRate/vatOutOfScope/reason").value(0), "ÁFA tárgyi hatályán kívül (ATK)");
  EXPECT_EQ(Ertekek("lineVatRate/vatDomesticReverseCharge"), QStringList{"true"});
  EXPECT_EQ(Ertekek("lineVatRate/marginSchemeIndicator"), (QStringList{"TRAVEL_AGENCY", "SECOND_HAND", "ARTWORK", "ANTIQUES"}));
  EXPECT_EQ(Ertekek("lineVatRate/noVatCharge"), (QStringList{"true", "true"}));  // case 18 and none
  // One zero comes from case 19 and the other from the line named "0%", which has no case number
  // of its own.
  EXPECT_EQ(Ertekek("lineVatRate/vatPercentage"), (QStringList{"0.0000", "0.0000"}));
  // 19 cases and none, but 8 and 12 share one group, and the short names fall into groups of their case.
  EXPECT_EQ(Db("summaryByVatRate"), 19);
}

TEST_F(NavSzamlaXml, LineFieldsUnitsAndIndicators) {
  SzamlaAdat s;
  // A remark on the whole invoice, not on a line, yet it sets the declaration on every line of the
  // document.
  s.felso = "A népegészségügyi termékadó kötelezettség az eladót terheli";
  s.tetelek = {
      TetelAdat{.nev = "Csavar\r\nM6", .mennyiseg = 2, .mee = "db.", .egysegar = 12.5, .termekkod = "CS-6", .vtsz = "7318"},
      TetelAdat{.nev = "Betétdíj", .mee = "kg", .vtsz = "62.01.11"},
      TetelAdat{.nev = "Szállítás", .mee = "óra", .megjegyzes = "Közvetített szolgáltatás", .vtsz = "8471 30 00"},
      TetelAdat{.nev = "Javítás", .mee = "hó", .megjegyzes = "Közvetített szolgáltatást nem tartalmaz"},
      TetelAdat{.nev = "Víz", .mee = "m3"},
      TetelAdat{.nev = "Doboz", .mee = "csom"},
      TetelAdat{.nev = "Egyéb", .mee = "xyz"},
      TetelAdat{.nev = "Semmi", .mee = "  "},
      TetelAdat{.nev = "Törölt adat", .mennyiseg = 2,
                .megjegyzes = "Törlőkódok: 1234-5678-9ABC-DEF0\r\nABCD-EFGH-IJKL-MNOP, rossz, 0000-1111-2222-3333"},
  };
  const int id = Szamla(s);
  ASSERT_EQ(General(id, s.szam), "CREATE");
  EXPECT_EQ(Sema(), "");
  // Units are matched leniently: "db." with its dot still counts as PIECE. Unknown and blank units
  // both become OWN.
  EXPECT_EQ(Ertekek("line/unitOfMeasure"),
            (QStringList{"PIECE", "KILOGRAM", "HOUR", "MONTH", "CUBIC_METER", "PACK", "OWN", "OWN", "PIECE"}));
  // The user's own spelling is sent beside the recognised unit. A blank one is replaced by "-",
  // and the last line shows the default unit "db".
  EXPECT_EQ(Ertekek("line/unitOfMeasureOwn"), (QStringList{"db.", "kg", "óra", "hó", "m3", "csom", "xyz", "-", "db"}));
  EXPECT_EQ(Ertek("line/quantity"), "2.000000");
  EXPECT_EQ(Ertek("line/unitPrice"), "12.5000");
  EXPECT_EQ(Ertek("line/lineAmountsNormal/lineNetAmountData/lineNetAmount"), "25.00");
  // A line break inside the name is turned into a single space.
  EXPECT_EQ(Ertek("line/lineDescription"), "Csavar M6");
  // A tariff number goes out as one; a number with dots or a text in the same field stays an own code.
  EXPECT_EQ(Ertekek("productCodeCategory"), (QStringList{"OWN", "VTSZ", "OWN", "VTSZ"}));
  // The spaces inside "8471 30 00" are dropped, while "62.01.11" with its dots is absent here and
  // stands among the own codes.
  EXPECT_EQ(Ertekek("productCodeValue"), (QStringList{"7318", "84713000"}));
  EXPECT_EQ(Ertekek("productCodeOwnValue"), (QStringList{"CS-6", "62.01.11"}));
  EXPECT_EQ(Ertekek("depositIndicator"), QStringList{"true"});
  // Two lines mention intermediated services, but the second one says that it contains none, so a
  // plain search for the word would wrongly give two.
  EXPECT_EQ(Ertekek("intermediatedService"), QStringList{"true"});
  EXPECT_EQ(Db("netaDeclaration"), 9);  // the remark of the invoice holds the declaration
  const QStringList nevek = Ertekek("additionalLineData/dataName");
  // The remark lists three well-formed codes and one bad entry. The line's quantity is 2, so the
  // first two codes are sent and the third is left out.
  EXPECT_EQ(nevek.count("A10000_VEGLEGES_ADATTORLO_KOD"), 2);  // at most the quantity
  // mid(2) skips the remarks of the two service lines before it. What remains is the remark of the
  // last line, followed by its two codes.
  EXPECT_EQ(Ertekek("additionalLineData/dataValue").mid(2),
            (QStringList{"Törlőkódok: 1234-5678-9ABC-DEF0 ABCD-EFGH-IJKL-MNOP, rossz, 0000-1111-2222-3333",
                         "1234-5678-9ABC-DEF0", "ABCD-EFGH-IJKL-MNOP"}));
}

// ---- changes of invoices ---------------------------------------------------------------------------------

class NavSzamlaValtozas : public NavSzamlaTest {
 protected:
  // An invoice of n lines issued on the day; a change when jelzo is "S" or "H".
  int Szla(const QString& szam, int sorok, const QString& kelt, const QString& jelzo = {}, const QString& hiv = {},
           std::optional<int> navstatus = 1) {
    SzamlaAdat s;
    s.szam = szam;
    s.kelt = kelt;
    s.jelzo = jelzo;
    s.hivatkozas = hiv;
    // An empty navstatus stands for an invoice that was never reported, which matters when a
    // change refers to it.
    s.navstatus = navstatus;
    s.tetelek.assign(sorok, TetelAdat{});
    if (jelzo == "S")
      for (TetelAdat& t : s.tetelek) t.mennyiseg = -1;
    return Szamla(s);
  }
  struct Eredmeny {
    QString r, eredeti, mesterNelkul, index;
    QStringList hivatkozasok;
  };
  // Generates and validates the document of one invoice and copies its reference data, because the
  // next General call replaces the document. Values read directly with Ertek or Ertekek after this
  // call belong to the same invoice.
  Eredmeny Jelentes(int id, const QString& szam) {
    Eredmeny e;
    e.r = General(id, szam);
    EXPECT_EQ(Sema(), "") << szam.toStdString();
    e.eredeti = Ertek("invoiceReference/originalInvoiceNumber");
    e.mesterNelkul = Ertek("invoiceReference/modifyWithoutMaster");
    e.index = Ertek("invoiceReference/modificationIndex");
    e.hivatkozasok = Ertekek("lineModificationReference/lineNumberReference");
    return e;
  }
};

TEST_F(NavSzamlaValtozas, ChangesCountThroughTheChainOfTheirBaseInvoice) {
  Szla("A1", 3, "2024-03-01");
  const int m1 = Szla("M1", 2, "2024-03-02", "H", "A1");
  const int s1 = Szla("S1", 1, "2024-03-03", "S", "A1");
  Eredmeny e = Jelentes(m1, "M1");
  EXPECT_EQ(e.r, "MODIFY");
  EXPECT_EQ(e.eredeti, "A1");
  EXPECT_EQ(e.mesterNelkul, "false");
  EXPECT_EQ(e.index, "1");
  EXPECT_EQ(e.hivatkozasok, (QStringList{"4", "5"}));
  EXPECT_EQ(Ertekek("lineModificationReference/lineOperation"), (QStringList{"CREATE", "CREATE"}));
  e = Jelentes(s1, "S1");
  EXPECT_EQ(e.r, "STORNO");
  EXPECT_EQ(e.index, "2");
  EXPECT_EQ(e.hivatkozasok, QStringList{"6"});
  // A storno line keeps its negative quantity: -1 at the default price of 100 gives a net of
  // -100.00.
  EXPECT_EQ(Ertek("line/quantity"), "-1.000000");
  EXPECT_EQ(Ertek("lineNetAmount"), "-100.00");
}

TEST_F(NavSzamlaValtozas, StornoOfAModificationIsAModificationOfTheBaseInvoice) {
  Szla("A1", 3, "2024-03-01");
  Szla("M1", 2, "2024-03-02", "H", "A1");
  // S2 refers to M1 and not to A1, yet it has to take its place in the chain of A1 between M1 and
  // M2.
  const int s2 = Szla("S2", 2, "2024-03-03", "S", "M1");
  const int m2 = Szla("M2", 1, "2024-03-04", "H", "A1");
  // A storno of a modification is led back to the base invoice, whereas a modification keeps the
  // number it refers to, even if that is itself a change.
  EXPECT_EQ(TNavUnit::GetOrigBizonylatHivszam(c(), "M1", "S"), "A1");
  EXPECT_EQ(TNavUnit::GetOrigBizonylatHivszam(c(), "M1", "H"), "M1");
  EXPECT_EQ(TNavUnit::GetOrigBizonylatHivszam(c(), "A1", "S"), "A1");
  Eredmeny e = Jelentes(s2, "S2");
  // Cancelling M1 does not cancel A1, so S2 goes out as a MODIFY of A1.
  EXPECT_EQ(e.r, "MODIFY");
  EXPECT_EQ(e.eredeti, "A1");
  EXPECT_EQ(e.index, "2");
  EXPECT_EQ(e.hivatkozasok, (QStringList{"6", "7"}));
  e = Jelentes(m2, "M2");
  EXPECT_EQ(e.index, "3");
  EXPECT_EQ(e.hivatkozasok, QStringList{"8"});
}

TEST_F(NavSzamlaValtozas, SameDayChangesAreOrderedByIdAndUnreportedBasesAreWithoutMaster) {
  // The base invoice has no reporting state, so the authority has never received it and its
  // changes must be marked modifyWithoutMaster.
  Szla("A1", 1, "2024-03-01", {}, {}, std::nullopt);
  const int m1 = Szla("M1", 1, "2024-03-02", "H", "A1");
  const int m2 = Szla("M2", 1, "2024-03-02", "H", "A1");
  EXPECT_EQ(Jelentes(m1, "M1").index, "1");
  const Eredmeny e = Jelentes(m2, "M2");
  EXPECT_EQ(e.index, "2");
  EXPECT_EQ(e.mesterNelkul, "true");
  EXPECT_EQ(e.hivatkozasok, QStringList{"3"});
  // A base invoice that is not in the database, and a change of a change: still documents.
  const int x = Szla("X1", 1, "2024-03-05", "H", "NINCS");
  EXPECT_EQ(Jelentes(x, "X1").index, "1");
  EXPECT_EQ(Jelentes(x, "X1").mesterNelkul, "true");
  const int mm = Szla("MM", 1, "2024-03-06", "H", "M1");
  // A modification of a modification names M1 as its original, in line with what
  // GetOrigBizonylatHivszam returns for "H".
  EXPECT_EQ(Jelentes(mm, "MM").eredeti, "M1");
}

// ---- technical annulment ---------------------------------------------------------------------------------

TEST_F(NavSzamlaXml, AnnulmentUsesTheNewestChosenAnnulment) {
  SzamlaAdat s;
  // State 90 makes General build an annulment instead of an invoice, even though the row is also
  // marked as a storno.
  s.navstatus = 90;
  s.eszamla = "ELECTRONIC";  // no upload for an annulment
  s.jelzo = "S";
  s.hivatkozas = "A0";
  const int id = Szamla(s);
  EXPECT_EQ(General(id, s.szam), "HIBA|Technikai érvénytelenítés XML összeállítás, hiányzó LOG bejegyzés!");
  // Writes the log row that the annulment is built from: the code of the reason stands in
  // TRANSACTIONID, its text in MEGJEGYZES and the time in LOGDATUMUTC.
  auto valasztas = [&](const QString& kod, const QString& ok, const QString& ido) {
    ASSERT_TRUE(c().exec(QString("INSERT INTO NAVLOG (SZAMLAID, LOGDATUM, LOGDATUMUTC, STATUS, TRANSACTIONID, MEGJEGYZES) "
                                 "VALUES (%1, '%2', '%2', 'ANNULSELECTED', '%3', %4)")
                             .arg(QString::number(id), ido, kod, q(ok))));
  };
  valasztas("DATA", "Hibás adattartalom", "2024-03-05 10:00:00");
  // The later of the two choices must win. Its text contains markup characters, which have to come
  // back unchanged from the document.
  valasztas("INVOICE_NUMBER", "Hibás számlaszám <&>", "2024-03-06 11:22:33");
  ASSERT_EQ(General(id, s.szam), "ANNUL");
  EXPECT_EQ(Sema("validate-annulment.xsd"), "");
  EXPECT_EQ(Ertek("annulmentReference"), "A2024/00001");
  // The time is the UTC time of the chosen log row and not the time of generating, extended with
  // milliseconds and the Z suffix.
  EXPECT_EQ(Ertek("annulmentTimestamp"), "2024-03-06T11:22:33.000Z");
  // The document's code is the logged one with ERRATIC_ in front of it, so INVOICE_NUMBER becomes
  // ERRATIC_INVOICE_NUMBER.
  EXPECT_EQ(Ertek("annulmentCode"), "ERRATIC_INVOICE_NUMBER");
  EXPECT_EQ(Ertek("annulmentReason"), "Hibás számlaszám <&>");
  EXPECT_EQ(nav_->MegjelenesiForma, "E");
  // A code the schema does not know is refused by name.
  valasztas("VALAMI", "Ok", "2024-03-07 08:00:00");
  EXPECT_TRUE(General(id, s.szam).contains("annulmentCode"));
  // A failed build leaves no document behind, so the valid annulment made just before cannot be
  // sent by mistake.
  EXPECT_TRUE(nav_->SzamlaXML.isEmpty());
}

// ---- bad input -----------------------------------------------------------------------------------------

TEST_F(NavSzamlaXml, BadInputGivesAValidDocumentOrAMessageNamingTheField) {
  struct Eset {
    const char* nev;
    std::function<void(SzamlaAdat&)> beallit;
    QString hiba;  // empty: a valid document
  };
  const std::vector<Eset> esetek{
      {"no line", [](SzamlaAdat& s) { s.tetelek.clear(); }, "HIBA|A számla tételei nem találhatók: "},
      {"zero and negative amounts",
       [](SzamlaAdat& s) {
         // Covers a zero quantity as well as prices that vanish when rounded to two decimals:
         // -0.004 becomes zero and must still give a valid amount.
         s.tetelek = {TetelAdat{.mennyiseg = 0, .egysegar = 0}, TetelAdat{.mennyiseg = -3, .egysegar = 0.004},
                      TetelAdat{.egysegar = -0.004}};
       },
       {}},
      {"markup, control characters and characters outside the character set",
       [](SzamlaAdat& s) {
         // The name mixes markup, quotes, a tab and the control character 1. XML 1.0 forbids that
         // last one even in escaped form, so escaping alone would not give a valid document.
         s.kiallitoNev = "A <b>&amp;</b> \"B\" 'C'\t\x01";
         // fromUtf16 is used so that the text can hold a surrogate pair and a control character
         // side by side.
         s.ugyfelNev = QString::fromUtf16(u"Vevő 😀 中文 \x0b");
         s.ugyfelAdatok = QString::fromUtf16(u"6720 Szeged\r\n\x07\r\nAdószám: 10773381-2-06");
         s.tetelek = {TetelAdat{.nev = QString::fromUtf16(u"<tétel> & \x1f 😀"), .mee = "<&>", .megjegyzes = "\r\n \x02"}};
         s.also = "   ";
       },
       {}},
      {"blank names and addresses",
       [](SzamlaAdat& s) {
         s.ugyfelNev = "  ";
         s.ugyfelAdatok = "";
         s.kiallitoAdatok = "";
         // The schema wants content in these elements, so blank names and units need a substitute,
         // unlike the supplier's name, where a blank is refused.
         s.tetelek = {TetelAdat{.nev = " ", .mee = ""}};
       },
       {}},
      {"blank supplier name", [](SzamlaAdat& s) { s.kiallitoNev = " \r\n"; }, "supplierName"},
      {"issue date before the system", [](SzamlaAdat& s) { s.kelt = "2009-12-31"; }, "invoiceIssueDate"},
      {"storno without its reference", [](SzamlaAdat& s) { s.jelzo = "S"; }, "originalInvoiceNumber"},
      {"quantity beyond the schema's digits", [](SzamlaAdat& s) { s.tetelek = {TetelAdat{.mennyiseg = 1e16, .egysegar = 0}}; }, "1. tétel mennyisége vagy összege"},
      {"foreign address with odd postal code",
       [](SzamlaAdat& s) { s.ugyfelAdatok = "X, Ausztria\r\n\r\nEU adószám: AT"; },
       {}},
  };
  int sorszam = 0;
  for (const Eset& e : esetek) {
    SCOPED_TRACE(e.nev);
    SzamlaAdat s;
    s.szam = QString("B2024/%1").arg(++sorszam, 5, 10, QChar('0'));
    e.beallit(s);
    const int id = Szamla(s);
    const QString r = General(id, s.szam);
    if (e.hiba.isEmpty()) {
      EXPECT_FALSE(r.startsWith("HIBA")) << r.toStdString();
      EXPECT_EQ(Sema(), "");
    } else {
      // The message has to name the element or the line at fault, so that the user can find the
      // wrong field; the case gives the part that must appear.
      EXPECT_TRUE(r.startsWith("HIBA|") && r.contains(e.hiba)) << r.toStdString();
    }
  }
  // A parked draft is no invoice to report.
  SzamlaAdat piszkozat;
  piszkozat.szam = "P1";
  // A row of type "F" is turned away with a bare "HIBA|" and no explanation, which tells it apart
  // from an invoice that has an error.
  piszkozat.tipus = "F";
  EXPECT_EQ(General(Szamla(piszkozat), "P1"), "HIBA|");
}

}  // namespace
