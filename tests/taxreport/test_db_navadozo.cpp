// The online tax-number check, the partner address filled from the taxpayer data, and the VAT
// rates an invoice may be reported with.
#include "core/common.h"
#include "tests/taxreport/navfake.h"
#include "core/dmunit.h"

namespace navteszt {
namespace {

// The eight-digit base number without VAT and county code. Its last digit matters to the offline
// check: 23456788 below differs just there and is refused.
const QString kPartner = QStringLiteral("23456787");

// The local service knows two taxpayers here: kPartner with full data and 11111111, which is
// present but not valid. Other numbers, such as 12345676, do not exist for it.
class NavAdozoOnline : public NavFakeTest {
 protected:
  void SetUp() override {
    NavFakeTest::SetUp();
    // A skip or a failed ASSERT leaves just the base SetUp, so this one has to stop by itself.
    if (IsSkipped() || HasFatalFailure()) return;
    QJsonObject v = Alap();
    v["taxpayers"] = QJsonObject{
        {kPartner, QJsonObject{{"name", "MINTA KERESKEDELMI KORLÁTOLT FELELŐSSÉGŰ TÁRSASÁG"},
                               {"short_name", "MINTA KFT"},
                               {"vat_code", "2"},
                               {"county_code", "41"},
                               {"addresses", QJsonArray{QJsonObject{{"type", "HQ"}, {"postal_code", "1134"},
                                                                    {"city", "BUDAPEST XIII. KERÜLET"}, {"street", "Fő"},
                                                                    {"category", "utca"}, {"number", "12"},
                                                                    {"floor", "3"}, {"door", "5"}}}}}},
        {"11111111", QJsonObject{{"valid", false}}}};
    Vezerles(v);
  }
};

TEST_F(NavAdozoOnline, TaxNumbersAreCheckedOfflineThenOnline) {
  // The first four rows stay offline, so their outcome rests on the number and on hu alone: the HU
  // prefix passes with hu set and is refused without it. The last two pass the offline check and
  // are turned down by the service, one as not valid and one as not existing, each with its own
  // message.
  struct Eset {
    QString szam;
    bool online, hu;
    bool elfogadva;
    QString uzenet;  // "" none
  } esetek[] = {
      {"HU" + kPartner, false, true, true, ""},
      {"HU" + kPartner, false, false, false, "formátuma alapján nem magyar adóalanyhoz tartozik!"},
      {"2345678", false, false, false, "formátuma alapján nem magyar"},
      {"23456788", false, false, false, "(23456788) nem valódi!"},
      {"11111111-2-41", true, false, false, "NAV online ellenőrzés alapján a megadott adószám (11111111-2-41) nem érvényes!"},
      {"12345676", true, false, false, "NAV online ellenőrzés alapján a megadott adószám (12345676) nem létezik!"},
  };
  for (const Eset& e : esetek) {
    SCOPED_TRACE(e.szam.toStdString());
    // The dialog comes up inside the call, so the expectation has to be registered first.
    if (!e.uzenet.isEmpty()) d().expectMessage("Figyelmeztetés", e.uzenet);
    TNavUnit::TNAVAdoszambolCim cim;
    nav_->ValosAdoszamEllenorzes(e.szam, e.online, cim, e.hu, false);
    EXPECT_EQ(cim.Elfogadva, e.elfogadva);
  }
  TNavUnit::TNAVAdoszambolCim cim;
  nav_->ValosAdoszamEllenorzes(kPartner + "-2-41", true, cim, false, false);
  EXPECT_TRUE(cim.Elfogadva);
  // The short name is used, with its company form rewritten: MINTA KFT becomes MINTA Kft. The city
  // loses its district, and the street parts are joined into one line with the floor marked "em.".
  EXPECT_EQ(cim.Nev, "MINTA Kft.");
  EXPECT_EQ(cim.VatCode + "-" + cim.CountyCode, "2-41");
  EXPECT_EQ(cim.Irsz + " " + cim.Varos, "1134 BUDAPEST");
  EXPECT_EQ(cim.Cim, "Fő U. 12. 3. em. 5.");
  // Without a technical user, or silently, nothing is asked or shown.
  nav_->ValosAdoszamEllenorzes("12345676", true, cim, false, true);
  // cim still said accepted from the call before, so this also shows that a silent refusal
  // overwrites the flag.
  EXPECT_FALSE(cim.Elfogadva);
  // An unreachable service accepts the number.
  QJsonObject v = Alap();
  v["scripts"] = QJsonArray{QJsonObject{{"id", 1}, {"op", "queryTaxpayer"}, {"action", "http500"}}};
  Vezerles(v);
  d().expectMessage("Figyelmeztetés", "NAV ONLINE SZÁMLA KAPCSOLAT HIBA (queryTaxpayer)");
  d().expectMessage("Figyelmeztetés", "A NAV online adószám ellenőrző szolgáltatás jelenleg nem elérhető!");
  nav_->ValosAdoszamEllenorzes(kPartner, true, cim, false, false);
  // Acceptance without an answer brings no taxpayer data, so a caller cannot take Elfogadva as a
  // sign that the name was filled.
  EXPECT_TRUE(cim.Elfogadva);
  EXPECT_TRUE(cim.Nev.isEmpty());
  EXPECT_TRUE(Naplo(0).isEmpty());  // taxpayer queries are not logged
}

TEST_F(NavAdozoOnline, PartnerAddressIsFilledWhereItIsEmpty) {
  // These are passed as both input and output. What already has text, such as nev, is kept, empty
  // fields are filled, and the bare number is completed with its codes to 23456787-2-41.
  QString eredmeny, adoszam = kPartner, nev = "Saját név", orszag, irsz, varos, cim;
  nav_->AdoszambolCimkitoltes(eredmeny, adoszam, nev, orszag, irsz, varos, cim, false);
  EXPECT_EQ(eredmeny, "1");
  EXPECT_EQ(nev, "Saját név");
  EXPECT_EQ(adoszam, kPartner + "-2-41");
  EXPECT_EQ(irsz + "|" + varos + "|" + cim, "1134|BUDAPEST|Fő U. 12. 3. em. 5.");
  EXPECT_EQ(orszag, TNavUnit::GetCountryFromISO("HU"));
  // A complete partner, a foreign one, or the switch off: nothing is asked.
  QString teljesNev = "X", teljesCim = "Y";
  // The first call has already filled orszag, irsz and varos, so with a name and an address given
  // nothing is left to fill.
  nav_->AdoszambolCimkitoltes(eredmeny, adoszam, teljesNev, orszag, irsz, varos, teljesCim, false);
  EXPECT_EQ(eredmeny, "");
  QString kulfold = "Ausztria", uresNev;
  // uresNev is empty from here on, so there is something to fill, and an empty result must come
  // from the country or, further down, from the setting.
  nav_->AdoszambolCimkitoltes(eredmeny, adoszam, uresNev, kulfold, irsz, varos, cim, false);
  EXPECT_EQ(eredmeny, "");
  ASSERT_TRUE(BeallitasIr("NAVONLINE-VEVOTAXCHECKINV", "0"));
  nav_->AdoszambolCimkitoltes(eredmeny, adoszam, uresNev, orszag, irsz, varos, cim, false);
  EXPECT_EQ(eredmeny, "");
  // With true as the last argument the query runs although the setting is still 0, and the empty
  // name gets filled.
  nav_->AdoszambolCimkitoltes(eredmeny, adoszam, uresNev, orszag, irsz, varos, cim, true);
  EXPECT_EQ(eredmeny, "1");
  EXPECT_EQ(uresNev, "MINTA Kft.");
}

TEST_F(NavAdozoOnline, ReportableVatRates) {
  // The table is emptied so that the ids 1 to 4 and their rates are known, and AFAKOD can be set
  // to plain numbers.
  ASSERT_TRUE(c().exec("DELETE FROM AFAKULCS"));
  ASSERT_TRUE(c().exec("INSERT INTO AFAKULCS (ID, ROVIDNEV, HOSSZUNEV, KULCS, NAVCASEID) VALUES "
                       "(1, '27', '27 %', 27, NULL), (2, '20', '20 %', 20, NULL), (3, 'AAM', '0 % AAM', 0, 19), "
                       "(4, '13', '13 %', 13, NULL)"));
  // The checked method gets its lines from a table passed by name. One row is enough, as the kulcs
  // lambda rewrites its AFAKOD for each case.
  ASSERT_TRUE(c().createTempFromSelect("tempszamlatetel", "SELECT 1 AS AFAKOD"));
  auto kulcs = [&](int id) { ASSERT_TRUE(c().exec(QStringLiteral("UPDATE tempszamlatetel SET AFAKOD=%1").arg(id))); };
  // How the rows differ: the 20% key is refused on a plain 2024 invoice, but passes on a storno
  // and on a gross invoice with alapBekuldve set. The key with case 19 is refused for 2023-12-31
  // and passes one day later. The 13% key with an Austrian customer leads to a question.
  struct Eset {
    int afa;
    bool brutto, alapBekuldve, sztorno;
    QDate teljesites;
    QString vevoOrszag;
    const char* eredmeny;
    QString uzenet;
  } esetek[] = {
      {1, false, false, false, QDate(2024, 5, 1), "", "1", ""},
      {1, true, false, false, QDate(2024, 5, 1), "", "1", ""},
      {2, false, false, false, QDate(2024, 5, 1), "", "0", "00%-os ÁFA kulcs NAV bekötést érintő számlánál nem megengedett!"},
      {2, false, false, true, QDate(2024, 5, 1), "", "1", ""},
      {2, true, true, false, QDate(2024, 5, 1), "", "1", ""},
      {3, false, false, false, QDate(2023, 12, 31), "", "0", "A megadott 0%-os ÁFA kulcs csak 2024-től alkalmazható!"},
      {3, false, false, false, QDate(2024, 1, 1), "", "1", ""},
      {4, false, false, false, QDate(2024, 5, 1), "Ausztria", "N", ""},
  };
  for (const Eset& e : esetek) {
    SCOPED_TRACE(e.afa);
    kulcs(e.afa);
    if (!e.uzenet.isEmpty()) d().expectMessage("Figyelmeztetés", e.uzenet);
    // Just the foreign-customer row raises a question, and the scripted Yes turns the rate into
    // "N", not reported.
    if (QString(e.eredmeny) == "N") d().answer(platform::Answer::Yes, "nem NAV bekötés érintett");
    EXPECT_EQ(nav_->NavOnlineSzamlaErvenyesAfakulcsok("tempszamlatetel", e.brutto, "ATU12345678", "", e.vevoOrszag,
                                                      e.alapBekuldve, false, e.sztorno, e.teljesites),
              e.eredmeny);
  }
  // Silently a foreign customer's rate means "not reported"; a No keeps the refusal.
  EXPECT_EQ(nav_->NavOnlineSzamlaErvenyesAfakulcsok("tempszamlatetel", false, "ATU12345678", "", "Ausztria", false, true,
                                                    false, QDate(2024, 5, 1)),
            "N");
  // The arguments match the silent call above except for the silent flag, so the question is asked
  // and its answer decides between "N" and "0".
  d().answer(platform::Answer::No);
  EXPECT_EQ(nav_->NavOnlineSzamlaErvenyesAfakulcsok("tempszamlatetel", false, "ATU12345678", "", "Ausztria", false, false,
                                                    false, QDate(2024, 5, 1)),
            "0");
  // The argument has to be a bare table name. With further text after it the result is "0", the
  // same value as for a refused rate.
  EXPECT_EQ(nav_->NavOnlineSzamlaErvenyesAfakulcsok("tempszamlatetel; DROP TABLE AFAKULCS", false, "", "", "", false, true,
                                                    false, QDate(2024, 5, 1)),
            "0");
}

}  // namespace
}  // namespace navteszt
