// The status follow-up of reported invoices against the fake authority, and the outage guess.
#include "core/common.h"
#include "tests/taxreport/navfake.h"

namespace navteszt {
namespace {

class NavKovetes : public NavFakeTest {
 protected:
  void SetUp() override {
    NavFakeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(nav_->FuncTAXLINKInit(true));
  }
  // An invoice reported to the fake `masodperc` seconds ago, at the state the report gives it.
  int Bekuldott(const QString& szam, int masodperc = 240, bool ervenytelenites = false) {
    const int id = Szamla(szam, ervenytelenites ? 210 : 200);
    const QString tid = Bekuldes(szam, id, ervenytelenites);
    EXPECT_FALSE(tid.isEmpty());
    Naplosor(id, ervenytelenites ? "ANNULSENT" : "SENT", tid, masodperc, "Tranzakció azonosító: " + tid);
    return id;
  }
  int StatuszKeresek() {
    int n = 0;
    for (const QJsonObject& k : Keresek()) n += k["op"].toString() == "queryTransactionStatus";
    return n;
  }
  QStringList Allapotok(int id) {
    QStringList s;
    for (const QString& sor : Naplo(id))
      if (!sor.startsWith("QSTATUSBEGIN") && !sor.startsWith("SENT") && !sor.startsWith("ANNULSENT"))
        s << sor.section('|', 0, 0);
    return s;
  }
};

TEST_F(NavKovetes, ReportIsFollowedToItsFinalState) {
  QJsonObject v = Alap();
  v["status_path"] = QJsonArray{"RECEIVED", "PROCESSING"};
  Vezerles(v);
  const int id = Bekuldott("A2024/00001");
  struct Lepes {
    int allapot;
    bool ujraindul;
  } lepesek[] = {{300, true}, {350, true}, {1000, false}};
  for (const Lepes& l : lepesek) {
    SCOPED_TRACE(l.allapot);
    nav_->NavStatusTimer->stop();
    nav_->NAVSTATUSLekerdezesFrissites(0, false, false);
    EXPECT_EQ(Navstatus(id), l.allapot);
    EXPECT_EQ(nav_->NavStatusTimer->isActive(), l.ujraindul);
    // A second run within the minute leaves the invoice alone.
    nav_->NAVSTATUSLekerdezesFrissites(id, false, true);
    StatuszLekerdezesekOregitese();
  }
  EXPECT_EQ(StatuszKeresek(), 3);
  EXPECT_EQ(Allapotok(id), QStringList({"RECEIVED", "PROCESSING", "DONE"}));
  const QStringList naplo = Naplo(id);
  EXPECT_TRUE(naplo[1].startsWith("QSTATUSBEGIN||Tranzakció azonosító: ")) << naplo[1].toStdString();
}

TEST_F(NavKovetes, MessagesDecideBetweenDoneWithWarningAndRefused) {
  QJsonObject v = Alap();
  v["messages"] = QJsonObject{
      {"A2024/00001", QJsonArray{QJsonObject{{"result", "WARN"}, {"code", "INVALID_VAT_DATA"}, {"message", "áfa"}}}},
      {"A2024/00002", QJsonArray{QJsonObject{{"result", "ERROR"}, {"code", "INVOICE_NUMBER_NOT_UNIQUE"}, {"message", "m"}}}}};
  Vezerles(v);
  const int figyelmeztetes = Bekuldott("A2024/00001");
  const int hibas = Bekuldott("A2024/00002");
  const int tiszta = Bekuldott("A2024/00003");
  // Invoice data that fail the data schema are refused with the technical messages.
  const int rossz = Szamla("A2024/00004", 200);
  nav_->CsereToken = nav_->FuncTAXLINK("tokenExchange", "", "A2024/00004", rossz, false, true);
  nav_->SzamlaXML = QStringList{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                                "<InvoiceData xmlns=\"http://schemas.nav.gov.hu/OSA/3.0/data\"/>"};
  const QString tid = nav_->FuncTAXLINK("manageInvoice", "CREATE", "A2024/00004", rossz, false, true);
  Naplosor(rossz, "SENT", tid, 240);
  nav_->NAVSTATUSLekerdezesFrissites(0, true, false);
  if (!semaMappa().isEmpty()) {  // without the schemas the fake checks nothing
    EXPECT_EQ(Navstatus(rossz), 500);
    EXPECT_TRUE(Naplo(rossz).last().startsWith("ABORTED||XML hiba: \r\n")) << Naplo(rossz).last().toStdString();
    EXPECT_TRUE(Naplo(rossz).last().contains("Hibakód: SCHEMA_VIOLATION"));
  }
  EXPECT_EQ(Navstatus(figyelmeztetes), 1005);
  EXPECT_EQ(Navstatus(hibas), 500);
  EXPECT_EQ(Navstatus(tiszta), 1000);
  EXPECT_TRUE(Naplo(figyelmeztetes).last().startsWith("DONE||Üzenet: \r\nNem megfelelő ÁFA kulccsal"));
  EXPECT_TRUE(Naplo(hibas).last().startsWith("ABORTED||Hiba: \r\nEzen a bizonylatszámon már szerepel"));
  EXPECT_EQ(Naplo(tiszta).last(), "DONE||");
  EXPECT_FALSE(nav_->NavStatusTimer->isActive());
}

TEST_F(NavKovetes, AnnulmentWaitsForApprovalThenAnnuls) {
  QJsonObject v = Alap();
  v["annulment_path"] = QJsonArray{"RECEIVED", "VERIFICATION_PENDING"};
  Vezerles(v);
  const int id = Bekuldott("A2024/00001", 240, true);
  // RECEIVED is logged, the annulment keeps its state.
  for (int allapot : {210, 360, 1020}) {
    SCOPED_TRACE(allapot);
    nav_->NAVSTATUSLekerdezesFrissites(id, false, true);
    EXPECT_EQ(Navstatus(id), allapot);
    StatuszLekerdezesekOregitese();
  }
  EXPECT_EQ(Allapotok(id), QStringList({"RECEIVED", "ANNULWAITING", "ANNULDONE"}));
  EXPECT_TRUE(Naplo(id).last().endsWith("|A technikai érvénytelenítés elfogadásra került!"));
}

TEST_F(NavKovetes, PeriodicRunsLeaveFreshReportsAndRecentQueriesAlone) {
  const int friss = Bekuldott("A2024/00001", 120);
  const int naplotlan = Szamla("A2024/00002", 200);
  nav_->NAVSTATUSLekerdezesFrissites(0, true, false);
  EXPECT_EQ(StatuszKeresek(), 0);
  EXPECT_EQ(Navstatus(friss), 200);
  EXPECT_TRUE(nav_->NavStatusTimer->isActive());  // something is still to be asked
  // A forced run asks for the fresh report; an invoice without a "SENT" row is passed over.
  nav_->NAVSTATUSLekerdezesFrissites(0, false, true);
  EXPECT_EQ(StatuszKeresek(), 1);
  EXPECT_EQ(Navstatus(friss), 1000);
  EXPECT_TRUE(Naplo(naplotlan).isEmpty());
  // A periodic run within a minute of any status query does nothing at all.
  const int masik = Bekuldott("A2024/00003");
  nav_->NAVSTATUSLekerdezesFrissites(0, true, false);
  EXPECT_EQ(Navstatus(masik), 200);
  // Unknown transactions are failed queries, logged for the outage guess.
  StatuszLekerdezesekOregitese();
  Vezerles(Alap());
  nav_->NAVSTATUSLekerdezesFrissites(masik, true, false);
  EXPECT_EQ(Navstatus(masik), 200);
  EXPECT_TRUE(Naplo(masik).last().startsWith("ERROR|QUERYTRANSACTIONSTATUS|Hiányzó invoiceStatus bejegyzés!"));
}

TEST_F(NavKovetes, OutageGuessCountsRecentFailuresOfTheService) {
  QList<bool> panel;
  nav_->UzemszunetPanel = [&](bool lathato) { panel << lathato; };
  struct Eset {
    const char* nev;
    QList<std::pair<const char*, int>> hibak;  // operation, seconds ago (invoice 7)
    int tesztHibak;                             // rows of the connection test (invoice 0)
    bool ures, manage, status;
  } esetek[] = {
      {"three token failures", {{"TOKENEXCHANGE", 60}, {"TOKENEXCHANGE", 600}, {"TOKENEXCHANGE", 2400}}, 0, true, true, true},
      {"two are not enough", {{"TOKENEXCHANGE", 60}, {"TOKENEXCHANGE", 600}}, 0, false, false, false},
      {"older than 0.03 day", {{"TOKENEXCHANGE", 60}, {"TOKENEXCHANGE", 600}, {"TOKENEXCHANGE", 2650}}, 0, false, false, false},
      {"reports and status queries apart",
       {{"MANAGEINVOICE", 60}, {"MANAGEINVOICE", 70}, {"QUERYTRANSACTIONSTATUS", 80}},
       0, true, false, false},
      {"connection tests do not count", {{"TOKENEXCHANGE", 60}, {"TOKENEXCHANGE", 600}}, 3, false, false, false},
  };
  for (const Eset& e : esetek) {
    SCOPED_TRACE(e.nev);
    ASSERT_TRUE(c().exec("DELETE FROM NAVLOG"));
    for (const auto& [muvelet, mp] : e.hibak) Naplosor(7, "ERROR", muvelet, mp, "hiba");
    for (int i = 0; i < e.tesztHibak; ++i) Naplosor(0, "ERROR", "TOKENEXCHANGE", 30, "teszt");
    panel.clear();
    EXPECT_EQ(nav_->NavlogSzerintUzemszunet(""), e.ures);
    EXPECT_EQ(panel, QList<bool>{e.ures});  // shown or hidden
    panel.clear();
    EXPECT_EQ(nav_->NavlogSzerintUzemszunet("MANAGEINVOICE"), e.manage);
    EXPECT_EQ(nav_->NavlogSzerintUzemszunet("QUERYTRANSACTIONSTATUS"), e.status);
    EXPECT_EQ(panel.size(), int(e.manage) + int(e.status));  // only ever shown
  }
  // During a suspected outage the automatic follow-up asks nothing; a forced one does.
  ASSERT_TRUE(c().exec("DELETE FROM NAVLOG"));
  const int id = Bekuldott("A2024/00001");
  for (int i = 0; i < 3; ++i) Naplosor(7, "ERROR", "TOKENEXCHANGE", 60, "hiba");
  nav_->NAVSTATUSLekerdezesFrissites(0, true, false);
  EXPECT_EQ(StatuszKeresek(), 0);
  nav_->NAVSTATUSLekerdezesFrissites(0, false, true);
  EXPECT_EQ(Navstatus(id), 1000);
}

}  // namespace
}  // namespace navteszt
