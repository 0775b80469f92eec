// The send driver against the local tax authority: normal rounds, lost answers, failures,
// refusals, annulments, changes waiting for their base invoice and two workstations at once.
#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include "core/mainform_state.h"
#include "tests/support/testenv.h"
#include "tests/taxreport/navfake.h"
#include "tests/taxreport/navszamla_fixture.h"

namespace {

using navteszt::NavFakeTest;

// Lets a test see both ends of a report: Navstatus and Naplo show what the program stored,
// Tranzakciok and Keresek what reached the local service. The tests compare the two, because after
// a lost answer they differ.
class NavFeladas : public NavFakeTest {
 protected:
  void SetUp() override {
    NavFakeTest::SetUp();
    if (IsSkipped()) return;
    // SzamlaBeszuras finds the VAT key and the payment method by name, and the defaults of
    // TetelAdat and SzamlaAdat use these two.
    ASSERT_TRUE(c().exec("INSERT INTO AFAKULCS (ROVIDNEV, HOSSZUNEV, KULCS) VALUES ('27%', '27%-os ÁFA', 27)"));
    ASSERT_TRUE(c().exec("INSERT INTO FIZMOD (MEGNEVEZES) VALUES ('átutalás')"));
  }
  // sorok = 0 gives an invoice without lines. The mark "S" turns the quantity of each line to -1,
  // so a line comes to -100, -27 and -127.
  int Szla(const QString& szam, std::optional<int> navstatus, const QString& jelzo = {}, const QString& hiv = {},
           int sorok = 1) {
    SzamlaAdat s;
    s.szam = szam;
    s.navstatus = navstatus;
    s.jelzo = jelzo;
    s.hivatkozas = hiv;
    s.tetelek.assign(sorok, TetelAdat{.mennyiseg = jelzo == "S" ? -1.0 : 1.0});
    return SzamlaBeszuras(c(), s);
  }
  // Each pair is an operation and what the service does with it, numbered from 1 in list order. A
  // step is used up by one call, so four lost token exchanges need four entries. The control data
  // is replaced as a whole, so steps of an earlier call do not carry over.
  void Forgatokonyvek(const QList<QPair<QString, QString>>& lepesek, QJsonObject v = {}) {
    if (v.isEmpty()) v = Alap();
    QJsonArray a;
    int id = 0;
    for (const auto& [muvelet, valasz] : lepesek) a << QJsonObject{{"id", ++id}, {"op", muvelet}, {"action", valasz}};
    v["scripts"] = a;
    Vezerles(v);
  }
  // The authority's transactions of an invoice number (annulments included).
  QStringList Tranzakciok(const QString& szam) {
    QStringList ids;
    const QJsonObject t = Allapot();
    for (auto it = t.begin(); it != t.end(); ++it)
      if (it.value().toObject().value("invoice_number").toString() == szam) {
        ids << it.key();
        // Looking up the transactions also checks that the service found no problem in the
        // document, so a test that counts them gets this check too.
        EXPECT_TRUE(it.value().toObject().value("problem").isNull())
            << szam.toStdString() << ": " << it.value().toObject().value("problem").toString().toStdString();
      }
    return ids;
  }
  // A log entry reads STATUS|transaction id|message, and just the part before the first bar is
  // kept.
  QStringList Statuszok(int id) {
    QStringList s;
    for (const QString& sor : Naplo(id)) s << sor.section('|', 0, 0);
    return s;
  }
  // As if every send attempt had been made the given minutes ago.
  void KiserletekOregitese(int perc = 11) {
    // This touches the TRYSEND rows of every invoice, counted back from the server's time. At the
    // default 11 minutes an attempt no longer blocks the next one, while an attempt five minutes
    // old still does.
    ASSERT_TRUE(c().exec("UPDATE NAVLOG SET LOGDATUM = ? WHERE STATUS = 'TRYSEND'",
                         {TNavUnit::SzerverIdo(c()).addSecs(-60 * perc)}));
  }
  // Has to be called before the round, once for each operation that is going to fail.
  void HibaUzenet(const QString& muvelet) {
    d().expectMessage("Figyelmeztetés", QStringLiteral("NAV ONLINE SZÁMLA KAPCSOLAT HIBA (%1):").arg(muvelet));
  }
};

TEST_F(NavFeladas, RoundReportsEveryWaitingInvoiceAndMarksDocumentsThatCannotBeBuilt) {
  // A round picks up the states 1, 40 and 60. It leaves 200 and NULL alone, which the empty logs
  // of kesz and kivul show.
  const int a = Szla("A2024/00001", 1);
  const int b = Szla("A2024/00002", 40);
  const int ures = Szla("A2024/00003", 60, {}, {}, 0);
  const int kesz = Szla("A2024/00004", 200);
  const int kivul = Szla("A2024/00005", std::nullopt);
  // Stopped beforehand, so an active timer afterwards can come only from the round itself.
  nav_->NavStatusTimer->stop();
  // Id 0 stands for all waiting invoices; any other id sends just that invoice.
  nav_->SzamlaFeladas(0, false);
  EXPECT_TRUE(nav_->NavStatusTimer->isActive());
  for (const auto& [id, szam] : {std::pair{a, "A2024/00001"}, std::pair{b, "A2024/00002"}}) {
    EXPECT_EQ(Navstatus(id), 200);
    const QStringList t = Tranzakciok(szam);
    ASSERT_EQ(t.size(), 1);
    // Index 1 is the entry after TRYSEND. With a shorter log value() returns an empty string, so
    // the comparison fails without reading past the end.
    EXPECT_EQ(Naplo(id).value(1), "SENT|" + t[0] + "|Tranzakció azonosító: " + t[0]);
    EXPECT_EQ(Statuszok(id), (QStringList{"TRYSEND", "SENT"}));
  }
  // No document could be built, so the invoice goes to 40, a state that later rounds try again, as
  // they did with b.
  EXPECT_EQ(Navstatus(ures), 40);
  EXPECT_EQ(Naplo(ures).value(1), "XMLGENERROR||A számla tételei nem találhatók: A2024/00003");
  EXPECT_TRUE(Tranzakciok("A2024/00003").isEmpty());
  EXPECT_TRUE(Naplo(kesz).isEmpty());
  EXPECT_TRUE(Naplo(kivul).isEmpty());
  EXPECT_EQ(Navstatus(kivul), std::nullopt);
}

TEST_F(NavFeladas, LostAnswerIsFoundAtTheAuthorityInsteadOfBeingReportedTwice) {
  Szla("A2024/00001", 1000);  // the base of the changes, processed
  struct Eset {
    const char* szam;
    const char* jelzo;
  } esetek[] = {{"A2024/00002", ""}, {"A2024/00003", "H"}, {"A2024/00004", "S"}};
  for (const Eset& e : esetek) {
    SCOPED_TRACE(e.szam);
    // The marked invoices name a base in state 1000. One still at 200 would make them wait instead
    // of being sent.
    const int id = Szla(e.szam, 1, e.jelzo, QString(e.jelzo).isEmpty() ? QString() : "A2024/00001");
    // With "drop" the service keeps the report but its answer is lost. The program ends at 80,
    // outcome unknown, while a transaction already exists.
    Forgatokonyvek({{"manageInvoice", "drop"}});
    HibaUzenet("manageInvoice");
    // Forced rounds: three failed reports in a row make the outage guess hold back the others.
    nav_->SzamlaFeladas(id, true);
    EXPECT_EQ(Navstatus(id), 80);
    const QStringList elso = Tranzakciok(e.szam);
    ASSERT_EQ(elso.size(), 1);  // the authority holds it, the program does not know

    // Without ageing, the attempt just made would still count as running and the second round
    // would leave the invoice alone.
    KiserletekOregitese();
    nav_->SzamlaFeladas(id, true);
    EXPECT_EQ(Navstatus(id), 200);
    EXPECT_EQ(Tranzakciok(e.szam), elso);
    EXPECT_EQ(Naplo(id).last(), "SENT|" + elso[0] + "|Tranzakció azonosító: " + elso[0]);
    int jelentesek = 0;
    // The request list starts anew with each Forgatokonyvek call, so every pass counts its own
    // reports: two rounds, but one manageInvoice.
    for (const QJsonObject& k : Keresek()) jelentesek += k["op"].toString() == "manageInvoice";
    EXPECT_EQ(jelentesek, 1);
  }
}

TEST_F(NavFeladas, FailedTokenAndRefusedReportLeaveTheirStatesAndTheRoundEndsAfterFourMissingAnswers) {
  const int a = Szla("A2024/00001", 1);
  const int b = Szla("A2024/00002", 1);
  // Invoice a gets no token, so nothing was reported and it goes to 60. Invoice b gets a token but
  // its report ends in HTTP 500, which leaves open whether it was taken, hence 80.
  Forgatokonyvek({{"tokenExchange", "error:INVALID_SECURITY_USER"}, {"manageInvoice", "http500"}});
  HibaUzenet("tokenExchange");
  HibaUzenet("manageInvoice");
  nav_->SzamlaFeladas(0, true);
  EXPECT_EQ(Navstatus(a), 60);
  EXPECT_EQ(Statuszok(a), (QStringList{"TRYSEND", "ERROR"}));
  EXPECT_EQ(Navstatus(b), 80);
  EXPECT_EQ(Statuszok(b), (QStringList{"TRYSEND", "ERROR"}));

  // Four token exchanges without an answer: the fifth invoice waits for the next round.
  ASSERT_TRUE(c().exec("UPDATE SZAMLA SET NAVSTATUS = 1000"));
  QList<int> ids;
  for (int i = 3; i <= 7; ++i) ids << Szla(QString("A2024/%1").arg(i, 5, 10, QChar('0')), 1);
  Forgatokonyvek({{"tokenExchange", "drop"}, {"tokenExchange", "drop"}, {"tokenExchange", "drop"},
                  {"tokenExchange", "drop"}});
  for (int i = 0; i < 4; ++i) HibaUzenet("tokenExchange");
  KiserletekOregitese();
  nav_->SzamlaFeladas(0, true);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Navstatus(ids[i]), 60);
  // The fifth invoice keeps its state and has no TRYSEND entry, so the round ended before touching
  // it. An entry here would also hold it back in the next round.
  EXPECT_EQ(Navstatus(ids[4]), 1);
  EXPECT_TRUE(Naplo(ids[4]).isEmpty());
}

TEST_F(NavFeladas, DataTheAuthorityRefusesEndsAborted) {
  QJsonObject v = Alap();
  // This error belongs to the processing of the invoice, not to its receipt: the report itself is
  // accepted and the invoice first reaches 200.
  v["messages"] = QJsonObject{{"A2024/00001", QJsonArray{QJsonObject{
                                                  {"result", "ERROR"}, {"code", "INVALID_VAT_DATA"}, {"message", "Rossz ÁFA"}}}}};
  Vezerles(v);
  const int id = Szla("A2024/00001", 1);
  nav_->SzamlaFeladas(id, false);
  ASSERT_EQ(Navstatus(id), 200);
  // Sending does not bring the result of the processing. This query fetches it, moves the invoice
  // from 200 to 500 and puts the service's message into the log.
  nav_->NAVSTATUSLekerdezesFrissites(id, false, true);
  EXPECT_EQ(Navstatus(id), 500);
  EXPECT_TRUE(Naplo(id).last().startsWith("ABORTED||")) << Naplo(id).last().toStdString();
  EXPECT_TRUE(Naplo(id).last().contains("Rossz ÁFA"));
}

TEST_F(NavFeladas, AnnulmentIsSentOnceAndARefusedOneIsNotResent) {
  const int id = Szla("A2024/00001", 90);
  // State 90 is not enough for an annulment: its document is built from this log entry, which
  // holds the chosen code and the reason. The last case of the test leaves the entry out.
  Naplosor(id, "ANNULSELECTED", "DATA", 60, "Hibás adattartalom");
  nav_->SzamlaFeladas(id, true);
  EXPECT_EQ(Navstatus(id), 210);
  EXPECT_TRUE(Naplo(id).last().startsWith("ANNULSENT|"));
  EXPECT_EQ(Tranzakciok("A2024/00001").size(), 1);

  const int elutasitott = Szla("A2024/00002", 90);
  Naplosor(elutasitott, "ANNULSELECTED", "DATA", 60, "Hibás adattartalom");
  Forgatokonyvek({{"manageAnnulment", "error:INVALID_ANNULMENT"}});
  HibaUzenet("manageAnnulment");
  nav_->SzamlaFeladas(elutasitott, true);
  EXPECT_EQ(Navstatus(elutasitott), 510);
  EXPECT_TRUE(Naplo(elutasitott).last().startsWith("ANNULABORTED||A technikai érvénytelenítést a NAV elutasította: "));
  // Ageing the attempts and dropping the script take away other reasons for silence. The empty
  // request list then shows that the states 210 and 510 themselves keep the invoices out of a
  // round.
  KiserletekOregitese();
  Vezerles(Alap());
  nav_->SzamlaFeladas(0, true);
  EXPECT_TRUE(Keresek().isEmpty());

  // Without the chosen annulment the document cannot be built; the mark stays.
  const int naploNelkul = Szla("A2024/00003", 90);
  nav_->SzamlaFeladas(naploNelkul, true);
  EXPECT_EQ(Navstatus(naploNelkul), 90);
  EXPECT_EQ(Naplo(naploNelkul).last(), "XMLGENERROR||Technikai érvénytelenítés XML összeállítás, hiányzó LOG bejegyzés!");
}

// An attempt of another workstation that may still be running keeps the invoice from being
// sent again; one older than any attempt can take does not.
TEST_F(NavFeladas, AnAttemptThatMayStillRunIsNotRepeated) {
  const int id = Szla("A2024/00001", 1);
  // Five minutes is within the time an attempt may take, so even a forced round makes no request.
  // Moved to 11 minutes, the same entry no longer blocks.
  Naplosor(id, "TRYSEND", "", 5 * 60);
  nav_->SzamlaFeladas(id, true);
  EXPECT_EQ(Navstatus(id), 1);
  EXPECT_TRUE(Keresek().isEmpty());
  KiserletekOregitese(11);
  nav_->SzamlaFeladas(id, true);
  EXPECT_EQ(Navstatus(id), 200);
}

TEST_F(NavFeladas, ChangeWaitsForItsBaseInvoiceOnce) {
  // At 200 the base is sent but not yet processed, which is what makes the change wait.
  Szla("A2024/00001", 200);
  const int s = Szla("A2024/00002", 1, "S", "A2024/00001");
  nav_->SzamlaFeladas(0, false);
  EXPECT_EQ(Navstatus(s), 1);
  ASSERT_EQ(Naplo(s).size(), 1);
  EXPECT_EQ(Naplo(s)[0], "TRYSEND||Várakozik, mert az érvénytelenítés/helyesbítés alapbizonylatának (A2024/00001) NAV "
                         "adatszolgáltatása még nincs feldolgozva!");
  // The second round meets the same obstacle and adds no entry, so repeated rounds do not fill the
  // log while the change waits.
  nav_->SzamlaFeladas(0, false);
  EXPECT_EQ(Naplo(s).size(), 1);
  EXPECT_TRUE(Keresek().isEmpty());

  // A base invoice that was never reported does not hold the change back.
  Szla("A2024/00003", std::nullopt);
  const int m = Szla("A2024/00004", 1, "H", "A2024/00003");
  nav_->SzamlaFeladas(m, false);
  EXPECT_EQ(Navstatus(m), 200);
}

TEST_F(NavFeladas, NothingIsSentForATrainingCompany) {
  const int id = Szla("A2024/00001", 1);
  Munkamenet().OktatasiVerzio = true;
  // The true passed here forces the round, and the training flag still wins: no state change, no
  // log entry, no request.
  nav_->SzamlaFeladas(0, true);
  EXPECT_EQ(Navstatus(id), 1);
  EXPECT_TRUE(Naplo(id).isEmpty());
  EXPECT_TRUE(Keresek().isEmpty());
}

TEST_F(NavFeladas, TwoWorkstationsSendingAtOnceReportEachInvoiceOnce) {
  const int a = Szla("A2024/00001", 1);
  const int b = Szla("A2024/00002", 1);
  // A connection of its own to the same database plays the second machine. It is declared before
  // masik, so it is destroyed after it and the plain pointer in masik stays valid.
  auto masikKapcsolat = connect(adatbazis_, "OtherWorkstation");
  TNavUnit masik;
  masik.Kapcsolat = masikKapcsolat.get();
  // The other workstation runs its whole round after this one has read the first invoice.
  bool egyszer = false;
  nav_->FeladasElott = [&](int) {
    // The hook can run again for the second invoice; the flag lets the other workstation do its
    // round just once.
    if (egyszer) return;
    egyszer = true;
    masik.SzamlaFeladas(0, false);
  };
  nav_->SzamlaFeladas(0, false);
  // The inner round has sent both invoices by the time the outer one goes on. The outer one must
  // notice this before it logs an attempt, or a second TRYSEND would stand in the log.
  for (const auto& [id, szam] : {std::pair{a, "A2024/00001"}, std::pair{b, "A2024/00002"}}) {
    EXPECT_EQ(Navstatus(id), 200);
    EXPECT_EQ(Tranzakciok(szam).size(), 1);
    EXPECT_EQ(Statuszok(id), (QStringList{"TRYSEND", "SENT"}));
  }
}

TEST_F(NavFeladas, ElectronicInvoiceIsUploadedBeforeItsReport) {
  QByteArray tartalom = "%PDF-1.4\n" + QByteArray(5000, 'x');
  QString pdf;
  // The user's own PDF settings; the upload's copy is drawn with its own, and they come back.
  report::PdfOptions& beallitas = Munkamenet().ExtraOptions1;
  beallitas.imageDpi = 300;
  beallitas.embedFonts = true;
  beallitas.richTextAsImage = false;
  // tartalom and pdf are captured by reference: changing tartalom later decides the next PDF, and
  // pdf shows whether the callback ran at all.
  nav_->SzamlaPDFKeszites = [&](int) {
    EXPECT_EQ(beallitas.imageDpi, 108);
    EXPECT_FALSE(beallitas.embedFonts);
    EXPECT_FALSE(beallitas.richTextAsImage);
    pdf = XmlMappa() + "/szamla.pdf";
    QFile f(pdf);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tartalom);
    return pdf;
  };
  const auto elektronikus = [&](const QString& szam) {
    SzamlaAdat s;
    s.szam = szam;
    // A mark, not a file name. It is replaced by the real name after a successful upload and stays
    // when the PDF or the upload fails, so the next round starts over.
    s.eszamla = "ELECTRONIC";
    return SzamlaBeszuras(c(), s);
  };
  const auto eszamlaFajl = [&](int id) {
    return c().scalar("SELECT ESZAMLAFILE FROM SZAMLA WHERE ID = ?", {id}).toString();
  };
  const int id = elektronikus("A2024/00001");
  nav_->SzamlaFeladas(id, false);
  EXPECT_EQ(Navstatus(id), 200);
  const QString hash = QString::fromLatin1(QCryptographicHash::hash(tartalom, QCryptographicHash::Sha256).toHex().toUpper());
  // The name consists of the seller's eight-digit tax number, the invoice number with its slash
  // turned into an underscore, and the upper-case SHA-256 of the PDF's bytes.
  EXPECT_EQ(eszamlaFajl(id), "12345676_A2024_00001_HASH" + hash + ".pdf");
  EXPECT_EQ(beallitas.imageDpi, 300);
  EXPECT_TRUE(beallitas.embedFonts);
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_EQ(Tranzakciok("A2024/00001").size(), 1);

  // A PDF of 4096 bytes or less, and an upload the service refuses: nothing is reported and
  // the next round renders and uploads again.
  tartalom = QByteArray(4096, 'x');
  const int kicsi = elektronikus("A2024/00002");
  nav_->SzamlaFeladas(kicsi, false);
  EXPECT_EQ(Navstatus(kicsi), 40);
  EXPECT_EQ(Naplo(kicsi).last(), "XMLGENERROR||Az elektronikus számla PDF létrehozása nem sikerült!");
  EXPECT_EQ(eszamlaFajl(kicsi), "ELECTRONIC");
  tartalom = QByteArray(5000, 'y');
  Forgatokonyvek({{"upload", "refuse"}});
  const int elutasitott = elektronikus("A2024/00003");
  nav_->SzamlaFeladas(elutasitott, false);
  EXPECT_EQ(Navstatus(elutasitott), 40);
  EXPECT_TRUE(Naplo(elutasitott).last().startsWith("XMLGENERROR||Az elektronikus számla PDF ("));
  EXPECT_EQ(eszamlaFajl(elutasitott), "ELECTRONIC");
  EXPECT_FALSE(QFile::exists(pdf));
  for (const QJsonObject& k : Keresek()) EXPECT_NE(k["op"].toString(), "manageInvoice");

  // A document that could not be built is known before the PDF is rendered or uploaded.
  Vezerles(Alap());
  // Only the rendering callback sets pdf, so if it is still empty after the round, nothing was
  // drawn.
  pdf.clear();
  SzamlaAdat regi;
  regi.szam = "A2024/00004";
  // This issue date is what stops the document from being built; the log entry names
  // invoiceIssueDate.
  regi.kelt = "2009-12-31";
  regi.eszamla = "ELECTRONIC";
  const int hibas = SzamlaBeszuras(c(), regi);
  nav_->SzamlaFeladas(hibas, false);
  EXPECT_EQ(Navstatus(hibas), 40);
  EXPECT_TRUE(Naplo(hibas).last().contains("(invoiceIssueDate)"));
  EXPECT_TRUE(pdf.isEmpty());
  EXPECT_TRUE(Keresek().isEmpty());
  // The settings live in Munkamenet() and not in the fixture, so the defaults are put back here.
  beallitas = report::PdfOptions();
}

// A report the authority accepted whose transaction id cannot be stored is never lost
// silently: the user is asked to retry, then shown the id and the invoice number.
TEST_F(NavFeladas, AcceptedReportWhoseIdCannotBeStoredIsShownToTheUser) {
  const int id = Szla("A2024/00001", 1);
  // The trigger refuses just the rows with status SENT, so the TRYSEND entry still goes in and the
  // report is made. PostgreSQL needs a separate function for this, while SQLite takes the body in
  // the trigger itself.
  const QStringList tilt =
      testsupport::usingPostgres()
          ? QStringList{"CREATE FUNCTION navlog_tilt() RETURNS trigger AS $$ BEGIN IF NEW.STATUS = 'SENT' THEN "
                        "RAISE EXCEPTION 'tiltva'; END IF; RETURN NEW; END; $$ LANGUAGE plpgsql",
                        "CREATE TRIGGER navlog_tilt BEFORE INSERT ON NAVLOG FOR EACH ROW EXECUTE FUNCTION navlog_tilt()"}
          : QStringList{"CREATE TRIGGER navlog_tilt BEFORE INSERT ON NAVLOG WHEN NEW.STATUS = 'SENT' "
                        "BEGIN SELECT RAISE(ABORT, 'tiltva'); END"};
  for (const QString& sql : tilt) ASSERT_TRUE(c().exec(sql)) << c().lastError().toStdString();
  // Yes repeats the storing, which fails again, and No ends the asking. That makes two questions,
  // and then the message with the id.
  d().answer(platform::Answer::Yes, "Kívánja újra megismételni az azonosító letárolását?")
      .answer(platform::Answer::No, "Kívánja újra megismételni az azonosító letárolását?")
      .expectMessage("Figyelmeztetés", "Számla bizonylatszáma: A2024/00001");
  nav_->SzamlaFeladas(id, false);
  const QStringList t = Tranzakciok("A2024/00001");
  ASSERT_EQ(t.size(), 1);
  EXPECT_EQ(d().questions().size(), 2);
  EXPECT_TRUE(d().messages().last().text.contains("\r\rAzonosító: " + t[0] + "\r"));
  EXPECT_EQ(Navstatus(id), 1);  // nothing half-stored
  EXPECT_EQ(Statuszok(id), QStringList{"TRYSEND"});

  // The attempt ended without a recorded outcome: the next round finds the report instead of
  // sending it again.
  ASSERT_TRUE(c().exec("DROP TRIGGER navlog_tilt" + QString(testsupport::usingPostgres() ? " ON NAVLOG" : "")));
  KiserletekOregitese();
  nav_->SzamlaFeladas(id, false);
  EXPECT_EQ(Navstatus(id), 200);
  // The same list as before the retry: the stored id is that of the first report, and no second
  // one was made.
  EXPECT_EQ(Tranzakciok("A2024/00001"), t);
  EXPECT_EQ(Naplo(id).last(), "SENT|" + t[0] + "|Tranzakció azonosító: " + t[0]);
}

}  // namespace
