// Reports and annulments against an authority that misbehaves as the real one can: each reaches
// it exactly once and ends in its true state, also when an answer is lost, a search for an
// earlier report fails, a final status is cut, or the database server keeps another time zone.
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include "core/cegesadatbazis.h"
#include "core/dmunit.h"
#include "tests/support/testenv.h"
#include "tests/taxreport/navfake.h"
#include "tests/taxreport/navszamla_fixture.h"

namespace {

using navteszt::NavFakeTest;

class NavVegallapot : public NavFakeTest {
 protected:
  void SetUp() override {
    NavFakeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(c().exec("INSERT INTO AFAKULCS (ROVIDNEV, HOSSZUNEV, KULCS) VALUES ('27%', '27%-os ÁFA', 27)"));
    ASSERT_TRUE(c().exec("INSERT INTO FIZMOD (MEGNEVEZES) VALUES ('átutalás')"));
  }

  int Szla(const QString& szam, std::optional<int> navstatus, const QString& jelzo = {}, const QString& hiv = {}) {
    SzamlaAdat s;
    s.szam = szam;
    s.navstatus = navstatus;
    s.jelzo = jelzo;
    s.hivatkozas = hiv;
    s.tetelek.assign(1, TetelAdat{.mennyiseg = jelzo == "S" ? -1.0 : 1.0});
    return SzamlaBeszuras(c(), s);
  }

  // As if the round had run long ago: its attempts older than any that may still run, its
  // failed calls older than the five minutes the transaction list waits for.
  void KorOregitese() {
    const QDateTime most = TNavUnit::SzerverIdo(c());
    ASSERT_TRUE(c().exec("UPDATE NAVLOG SET LOGDATUM = ? WHERE STATUS = 'TRYSEND'", {most.addSecs(-11 * 60)}));
    ASSERT_TRUE(c().exec("UPDATE NAVLOG SET LOGDATUM = ? WHERE STATUS = 'ERROR'", {most.addSecs(-6 * 60)}));
  }

  // Send rounds until the invoice leaves the waiting states, then status queries until it is
  // final (each a while after the one before).
  void VegigKovetes(int id) {
    for (int kor = 0; kor < 4 && Navstatus(id).value_or(0) < 200; ++kor) {
      if (kor > 0) KorOregitese();
      nav_->SzamlaFeladas(id, true);
    }
    for (int i = 0; i < 6; ++i) {
      const int a = Navstatus(id).value_or(0);
      if (a >= 1000 || a == 500 || a == 510) break;
      StatuszLekerdezesekOregitese();
      nav_->NAVSTATUSLekerdezesFrissites(id, false, true);
    }
  }

  // The company database's sessions keep a time zone hours away from this process's own.
  void MasikIdozona() {
    const int sajat = QDateTime::currentDateTime().offsetFromUtc();
    const QString zona = sajat == 14 * 3600 ? "Etc/GMT+12" : "Pacific/Kiritimati";
    const QString nev = c().scalar("SELECT current_database()").toString();
    ASSERT_FALSE(nev.isEmpty());
    ASSERT_TRUE(c().exec("ALTER DATABASE \"" + nev + "\" SET timezone TO '" + zona + "'")) << c().lastError().toStdString();
    DataModule1().MainConnection.close();
    const auto p = testsupport::serverParams();
    ASSERT_TRUE(AdatbazisKapcsolodas(DataModule1().MainConnection, p.password, p.login, adatbazis_, p.dataSource, true));
    ASSERT_EQ(c().scalar("SHOW timezone").toString(), zona);
    // The log's UTC column is the true UTC, not the server's local time taken for the workstation's.
    ASSERT_TRUE(TNavUnit::NAVLOGBejegyzes(c(), 0, {}, 0, "OTHER", {}));
    const QDateTime utc = TNavUnit::NaploIdo(c().scalar("SELECT LOGDATUMUTC FROM NAVLOG ORDER BY ID DESC LIMIT 1"));
    const QDateTime most = QDateTime::currentDateTimeUtc();
    EXPECT_LT(qAbs(QDateTime(utc.date(), utc.time(), Qt::UTC).secsTo(most)), 120);
    ASSERT_TRUE(c().exec("DELETE FROM NAVLOG"));
  }
};

TEST_F(NavVegallapot, EachReportAndAnnulmentReachesTheAuthorityOnceAndEndsInItsTrueState) {
  struct Eset {
    const char* nev;
    bool ervenytelenites;  // a technical annulment of a report the authority holds
    QList<QPair<QString, QString>> forgatokonyv;  // the fake's misbehaviour, each used once in order
    QStringList uzenetek;                         // operations whose failure the user is shown
    int vegallapot;
    QString naploResz = {};  // a note the log must hold
    bool masikIdozona = false;
    bool figyelmeztetes = false;  // the final status carries a warning
  };
  const Eset esetek[] = {
      {"lost answer to an annulment", true, {{"manageAnnulment", "drop"}}, {"manageAnnulment"}, 1020},
      {"annulment refused for a while", true, {{"manageAnnulment", "error:OPERATION_FAILED"}}, {"manageAnnulment"}, 1020,
       "ERROR|MANAGEANNULMENT|A NAV Online számla rendszer jelenleg nem elérhető"},
      {"lost report, its search answered with an error",
       false,
       {{"manageInvoice", "drop"}, {"queryInvoiceData", "http500"}, {"queryTransactionList", "http500"}},
       {"manageInvoice"},
       1000,
       "TRYSEND||Várakozik, mert nem sikerült megállapítani"},
      {"lost report, its search answered with half an answer",
       false,
       {{"manageInvoice", "drop"}, {"queryInvoiceData", "malformed"}, {"queryTransactionList", "malformed"}},
       {"manageInvoice"},
       1000,
       "nem teljes XML dokumentum"},
      {"lost report, the invoice not yet queryable and its transaction list failing",
       false,
       {{"manageInvoice", "drop"}, {"queryInvoiceData", "notfound"}, {"queryTransactionList", "error:OPERATION_FAILED"}},
       {"manageInvoice"},
       1000},
      {"lost report found in the transaction list of a server in another time zone",
       false,
       {{"manageInvoice", "drop"}, {"queryInvoiceData", "notfound"}},
       {"manageInvoice"},
       1000,
       {},
       true},
      {"final status cut after its word",
       false,
       {{"queryTransactionStatus", "cutafter:<invoiceStatus>DONE"}},
       {},
       1005,
       "ERROR|QUERYTRANSACTIONSTATUS|A NAV válasza hibás vagy csonka",
       false,
       true},
  };
  int n = 0;
  for (const Eset& e : esetek) {
    SCOPED_TRACE(e.nev);
    const QString szam = QStringLiteral("A2024/%1").arg(++n, 5, 10, QChar('0'));
    if (e.masikIdozona && testsupport::usingPostgres()) {
      MasikIdozona();
      if (HasFatalFailure()) return;
    }
    QJsonObject v = Alap();
    QJsonArray a;
    int sorszam = 0;
    for (const auto& [muvelet, valasz] : e.forgatokonyv)
      a << QJsonObject{{"id", ++sorszam}, {"op", muvelet}, {"action", valasz}};
    v["scripts"] = a;
    if (e.figyelmeztetes)
      v["messages"] = QJsonObject{
          {szam, QJsonArray{QJsonObject{{"result", "WARN"}, {"code", "INVALID_VAT_DATA"}, {"message", "Figyelem"}}}}};
    if (e.ervenytelenites)
      v["known"] = QJsonArray{QJsonObject{
          {"invoice_number", szam},
          {"invoice_data", QString::fromLatin1(SzamlaAdatXML(szam, QDate(2024, 3, 5), 127).join("\r\n").toUtf8().toBase64())},
          {"transaction_id", "ELOZO" + QString::number(n)}}};
    Vezerles(v);
    for (const QString& m : e.uzenetek)
      d().expectMessage("Figyelmeztetés", QStringLiteral("NAV ONLINE SZÁMLA KAPCSOLAT HIBA (%1):").arg(m));
    const int id = Szla(szam, e.ervenytelenites ? 90 : 1);
    if (e.ervenytelenites) Naplosor(id, "ANNULSELECTED", "DATA", 60, "Hibás adattartalom");

    VegigKovetes(id);
    EXPECT_EQ(Navstatus(id), e.vegallapot);
    EXPECT_EQ(Jelentesek(szam), 1);
    EXPECT_EQ(Ervenytelenitesek(szam), e.ervenytelenites ? 1 : 0);
    if (!e.naploResz.isEmpty()) {
      const QStringList naplo = Naplo(id);
      EXPECT_TRUE(std::any_of(naplo.begin(), naplo.end(), [&](const QString& s) { return s.contains(e.naploResz); }))
          << naplo.join("\n").toStdString();
    }
  }
}

// The authority refused the base's report or it was annulled: a change would point at a report
// it does not hold, so it waits until the base is accepted. An annulment that did not go through
// leaves the base's report valid.
TEST_F(NavVegallapot, AChangeWaitsWhileTheAuthorityHoldsNoReportOfItsBase) {
  const struct {
    int alap;
    bool var;
  } esetek[] = {{500, true}, {1020, true}, {510, false}};
  int n = 0;
  for (const auto& e : esetek) {
    SCOPED_TRACE(e.alap);
    Vezerles(Alap());
    const QString alap = QStringLiteral("A2024/%1").arg(++n, 5, 10, QChar('0'));
    const QString szam = QStringLiteral("A2024/%1").arg(++n, 5, 10, QChar('0'));
    const int alapId = Szla(alap, e.alap);
    const int id = Szla(szam, 1, "H", alap);
    nav_->SzamlaFeladas(id, false);
    if (e.var) {
      EXPECT_EQ(Navstatus(id), 1);
      EXPECT_TRUE(Naplo(id).last().startsWith("TRYSEND||Várakozik, mert az érvénytelenítés/helyesbítés alapbizonylatának (" +
                                              alap + ") NAV adatszolgáltatását a NAV nem fogadta el vagy érvénytelenítették"))
          << Naplo(id).last().toStdString();
      EXPECT_EQ(Jelentesek(szam), 0);
      // Once the base is reported again and accepted, the change follows it.
      ASSERT_TRUE(c().exec("UPDATE SZAMLA SET NAVSTATUS = 1000 WHERE ID = ?", {alapId}));
      KorOregitese();
      nav_->SzamlaFeladas(id, false);
    }
    EXPECT_EQ(Navstatus(id), 200);
    EXPECT_EQ(Jelentesek(szam), 1);
    EXPECT_TRUE(nav_->SzamlaXML.join("").contains("<modifyWithoutMaster>false</modifyWithoutMaster>"));
  }
}

}  // namespace
