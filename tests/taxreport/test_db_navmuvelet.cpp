// The API calls through taxlink against the fake authority: requests that validate, answers
// read, and what a failed call leaves behind (state, log row, message).
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <sys/stat.h>

#include "core/common.h"
#include "platform/settings/settingsstore.h"
#include "tests/taxreport/navfake.h"
#include "core/dmunit.h"

namespace navteszt {
namespace {

// The tests script the fake, make one FuncTAXLINK call or a chain of them, then compare the
// returned text with the requests the fake recorded, the NAVLOG rows and the invoice state.
class NavMuvelet : public NavFakeTest {
 protected:
  void SetUp() override {
    NavFakeTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it has to be
    // asked for here; otherwise nav_ would be used after an unfinished setup.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(nav_->FuncTAXLINKInit(true));
  }
  // Scripts one answer of the fake for the operation.
  void Forgatokonyv(const QString& muvelet, const QString& valasz) {
    // The script is laid over the base control values from Alap(). An empty answer is still sent
    // as a script with an empty action; the failure table uses that for rows whose error comes
    // from the request itself.
    QJsonObject v = Alap();
    v["scripts"] = QJsonArray{QJsonObject{{"id", 1}, {"op", muvelet}, {"action", valasz}}};
    Vezerles(v);
  }
  // isNull() is false for a key missing from a const QJsonObject, so a recorded request without a
  // "schema_error" entry fails here just like one with an error text.
  void MindenKeresErvenyes() {
    for (const QJsonObject& k : Keresek())
      EXPECT_TRUE(k["schema_error"].isNull()) << k["op"].toString().toStdString() << ": "
                                              << k["schema_error"].toString().toStdString();
  }
};

TEST_F(NavMuvelet, ReportFollowedAndQueriedThroughEveryOperation) {
  const int id = Szamla("A2024/00001", 1);
  const QString tid = Bekuldes("A2024/00001", id);
  EXPECT_TRUE(QRegularExpression("^[A-Z0-9]{16}$").match(tid).hasMatch()) << tid.toStdString();
  // Bekuldes leaves the decoded exchange token in nav_->CsereToken. Its shape, 48 hex digits and
  // dashes, is what the tests use to tell a good decoding from a bad one.
  EXPECT_TRUE(QRegularExpression("^[0-9a-f-]{48}$").match(nav_->CsereToken).hasMatch()) << nav_->CsereToken.toStdString();
  EXPECT_EQ(Allapot()[tid].toObject()["invoice_number"].toString(), "A2024/00001");

  EXPECT_EQ(nav_->FuncTAXLINK("queryTransactionStatus", tid, "A2024/00001", id, true, true), "DONE|");
  // With no FeladasiKorSzamla set, GETTRANSID only tells whether the authority holds the number:
  // "1" for the reported invoice, "0" for one not yet reported. Once it is set below, the same
  // query returns the transaction id.
  EXPECT_EQ(nav_->FuncTAXLINK("queryInvoiceData", "A2024/00001", "GETTRANSID", id, true, false), "1");
  EXPECT_EQ(nav_->FuncTAXLINK("queryInvoiceData", "A2024/00002", "GETTRANSID", id, true, false), "0");
  // Within a send round the duplicate search compares what the authority holds with the invoice.
  nav_->FeladasiKorSzamla = BekuldottSzamla{"A2024/00001", QDate(2024, 3, 5), QDate(2024, 3, 5), 12700, ""};
  // The operation is passed in capitals on purpose: the path check further down expects the name
  // to reach the URL unchanged.
  EXPECT_EQ(nav_->FuncTAXLINK("QUERYINVOICEDATA", "A2024/00001", "GETTRANSID", id, true, false), tid);
  // Each id in the list is closed by a semicolon, so even a single hit ends with one.
  EXPECT_EQ(nav_->FuncTAXLINK("queryTransactionList", "A2024/00001", "", id, true, false), tid + ";");
  // The prefix turns the status query into a comparison of the originally reported data with
  // FeladasiKorSzamla; "1" means that they agree.
  EXPECT_EQ(nav_->FuncTAXLINK("queryTransactionStatus", "RETURNORIGINALREQUEST:" + tid, "A2024/00001", id, true, false), "1");
  // Only the gross amount changes, from 12700 to 12800, and that is enough for the same query to
  // return an empty text instead of "1".
  nav_->FeladasiKorSzamla->BRUTTO = 12800;
  EXPECT_EQ(nav_->FuncTAXLINK("queryTransactionStatus", "RETURNORIGINALREQUEST:" + tid, "A2024/00001", id, true, false), "");

  // An electronic invoice carries the hash of its PDF.
  nav_->MegjelenesiForma = "E";
  nav_->EszamlaHash = QString(64, 'A');
  const int eszamla = Szamla("A2024/00002", 1);
  EXPECT_FALSE(Bekuldes("A2024/00002", eszamla).isEmpty());
  EXPECT_TRUE(Keresek().last()["schema_error"].isNull());

  const QStringList utak = [] {
    QStringList u;
    for (const QJsonObject& k : Keresek()) u << k["path"].toString();
    return u;
  }();
  // Reporting needs an exchange token first, so the token request precedes everything else.
  EXPECT_EQ(utak.at(0), "/invoiceService/v3/tokenExchange");
  EXPECT_TRUE(utak.contains("/invoiceService/v3/QUERYINVOICEDATA"));  // the name as passed
  MindenKeresErvenyes();
  // Successful calls write no log row and leave the state at 1, although the status query above
  // was allowed to set it. Moving the invoice forward is left to the callers.
  EXPECT_TRUE(Naplo(id).isEmpty());
  EXPECT_EQ(Navstatus(id), 1);
  // "XML delete" is on: nothing is left in the XML folder.
  EXPECT_TRUE(QDir(XmlMappa()).entryList(QDir::Files).isEmpty());
}

TEST_F(NavMuvelet, FailedCallsLeaveStateLogRowAndMessage) {
  const QString kapcsolat = "Fájl megnyitása nem sikerült: ";
  // Each row is one failing call on an invoice of its own. With statusz true a failed token
  // request moves state 1 to 60 and a failed report moves it to 80, but 80 stays 80 when only the
  // token fails, and a failed status query keeps 200. With statusz false the state stays while the
  // log row is still written. Taxpayer and original-request queries touch neither.
  struct Eset {
    const char* nev;
    const char* muvelet;
    const char* adat;
    const char* forgatokonyv;  // script of the fake ("" none)
    int elotte;
    bool statusz;
    // COMMUNICATION_ERROR stands for an answer that did not arrive whole (dropped, truncated). A
    // refusal, an HTTP 500 or an unreadable document gives an empty text, so callers can tell the
    // two apart.
    const char* eredmeny;
    int utana;
    const char* naplo;  // "" no row
    QString hibaResz;
    // Set for the row whose own request breaks the schema; the final check that all requests
    // validate would fail on it by design.
    bool semaHiba = false;  // the request itself is one the schema refuses
  } esetek[] = {
      {"error answer", "tokenExchange", "", "error:INVALID_SECURITY_USER", 1, true, "", 60, "ERROR|TOKENEXCHANGE",
       "technikai felhasználó neve és/vagy jelszava nem egyezik"},
      {"token after a failed report", "tokenExchange", "", "error:MAINTANCE_MODE", 80, true, "", 80,
       "ERROR|TOKENEXCHANGE", "jelenleg nem elérhető, próbálja később"},
      {"answer dropped after the request was stored", "tokenExchange", "", "drop", 1, true, "COMMUNICATION_ERROR", 60,
       "ERROR|TOKENEXCHANGE", kapcsolat},
      {"without set status", "tokenExchange", "", "http500", 1, false, "", 1, "ERROR|TOKENEXCHANGE",
       "Általános kommunikációs hiba"},
      {"not XML", "tokenExchange", "", "notxml", 1, true, "", 60, "ERROR|TOKENEXCHANGE", "nem teljes XML dokumentum"},
      {"another namespace", "tokenExchange", "", "othernamespace", 1, true, "", 60, "ERROR|TOKENEXCHANGE",
       "Általános kommunikációs hiba"},
      {"malformed", "tokenExchange", "", "malformed", 1, true, "", 60, "ERROR|TOKENEXCHANGE",
       "nem teljes XML dokumentum (Unexpected '<'"},
      {"truncated", "tokenExchange", "", "truncated", 1, true, "COMMUNICATION_ERROR", 60, "ERROR|TOKENEXCHANGE", kapcsolat},
      {"report without a valid token", "manageInvoice", "CREATE", "", 1, true, "", 80, "ERROR|MANAGEINVOICE",
       "adatszolgáltatási token érvénytelen vagy lejárt"},
      {"unknown transaction", "queryTransactionStatus", "NINCSILYEN000001", "", 200, true, "", 200,
       "ERROR|QUERYTRANSACTIONSTATUS", "Hiányzó invoiceStatus bejegyzés!"},
      {"taxpayer query", "queryTaxpayer", "12345676", "http500", 1, true, "", 1, "", "Általános kommunikációs hiba"},
      {"original request", "queryTransactionStatus", "RETURNORIGINALREQUEST:X1", "http500", 1, false, "", 1, "",
       "Általános kommunikációs hiba"},
      {"request the schema refuses", "queryTaxpayer", "1234", "", 1, true, "", 1, "", "Hibakód: SCHEMA_VIOLATION", true},
  };
  int n = 0;
  for (const Eset& e : esetek) {
    SCOPED_TRACE(e.nev);
    if (QString(e.hibaResz).contains("SCHEMA_VIOLATION") && semaMappa().isEmpty()) continue;  // the fake checks nothing
    Forgatokonyv(e.muvelet, e.forgatokonyv);
    // A new invoice for each row, "A2024/00001" for the first, so that Navstatus and Naplo show
    // the effect of this call alone. The log and state follow the id, not the number passed to
    // FuncTAXLINK, which is the same in all rows.
    const int id = Szamla(QStringLiteral("A2024/%1").arg(++n, 5, 10, QChar('0')), e.elotte);
    // This token is what makes the manageInvoice row fail: the invoice data set next are well
    // formed, so the refusal can only concern the token.
    nav_->CsereToken = "nem-ervenyes-token";
    nav_->SzamlaXML = SzamlaAdatXML("A2024/00001", QDate(2024, 3, 5), 12700);
    // The expectation has to be registered before the call, because the message appears inside it.
    // Its heading names the operation as passed.
    d().expectMessage("Figyelmeztetés", QStringLiteral("NAV ONLINE SZÁMLA KAPCSOLAT HIBA (%1):\r").arg(e.muvelet));
    // The fifth argument is false so that the failure is also shown as a message; the quiet calls
    // elsewhere in this file pass true.
    EXPECT_EQ(nav_->FuncTAXLINK(e.muvelet, e.adat, "A2024/00001", id, false, e.statusz), e.eredmeny);
    EXPECT_TRUE(nav_->UtolsoHiba.contains(e.hibaResz)) << nav_->UtolsoHiba.toStdString();
    EXPECT_TRUE(d().messages().last().text.contains(e.hibaResz));
    EXPECT_EQ(Navstatus(id), e.utana);
    const QStringList naplo = Naplo(id);
    if (QString(e.naplo).isEmpty()) {
      EXPECT_TRUE(naplo.isEmpty()) << naplo.join("; ").toStdString();
    } else {
      ASSERT_EQ(naplo.size(), 1);
      // The added bar closes the second field, so the operation name must match in full and not
      // just as a prefix.
      EXPECT_TRUE(naplo[0].startsWith(QString(e.naplo) + "|")) << naplo[0].toStdString();
      EXPECT_TRUE(naplo[0].contains(e.hibaResz)) << naplo[0].toStdString();
    }
    if (!e.semaHiba) MindenKeresErvenyes();
  }
}

TEST_F(NavMuvelet, WrongCredentialsAreTheAuthoritysRefusals) {
  // Each row spoils one setting and leaves the others good, so the refusal can be tied to it. The
  // values are given in the form the settings store keeps: the password through
  // JelszoTaroltFormaja, the signing key through BeallitasKodolas, the tax number as plain text.
  struct Eset {
    const char* kulcs;
    QString ertek;
    const char* szoveg;
  } esetek[] = {
      {"NAVONLINE-PASSWORD", TNavUnit::JelszoTaroltFormaja("rossz jelszo"), "jelszava nem egyezik"},
      {"NAVONLINE-XMLALAIRO", TNavUnit::BeallitasKodolas("ab-cdef01-2345-6789-abcdef0123ac"),
       "A beállításoknál megadott XML aláírókulcs érvénytelen!"},
      {"CEG_ADOSZAM", "11111111-2-41", "technikai felhasználó neve és/vagy jelszava"},
  };
  for (const Eset& e : esetek) {
    SCOPED_TRACE(e.kulcs);
    // The old value goes back at the end of the round; without that the next row would run with
    // two wrong settings and could meet the wrong refusal.
    const QString regi = BeallitasOlvas(e.kulcs, "");
    ASSERT_TRUE(BeallitasIr(e.kulcs, e.ertek));
    // The stored settings take effect through the init, so it has to follow each change.
    ASSERT_TRUE(nav_->FuncTAXLINKInit(true));
    d().expectMessage("Figyelmeztetés", e.szoveg);
    EXPECT_EQ(nav_->FuncTAXLINK("tokenExchange", "", "A1", 0, false, true), "");
    ASSERT_TRUE(BeallitasIr(e.kulcs, regi));
  }
  // A wrong exchange key: the authority answers, the token decodes to rubbish.
  nav_->FuncTAXLINKInit(true);
  // Set on the object after the init, which has just brought back the restored settings. Nothing
  // in the request depends on this key, so the authority accepts the call and only the decoding of
  // the token goes wrong.
  nav_->CsereKulcs = "0000000000000000";
  const QString token = nav_->FuncTAXLINK("tokenExchange", "", "A1", 0, true, true);
  // FuncTAXLINK reports no communication error here, so a caller that wants to notice a wrong
  // exchange key has to look at the shape of the token.
  EXPECT_FALSE(QRegularExpression("^[0-9a-f-]{48}$").match(token).hasMatch());
}

TEST_F(NavMuvelet, TransactionListWaitsFiveMinutesAndFollowsEveryPage) {
  const int id = Szamla("A2024/00001", 80);
  // A failed report 60 seconds ago is inside the 300 second wait: the call returns TOOSOON, sends
  // no request and adds no log row of its own.
  Naplosor(id, "ERROR", "MANAGEINVOICE", 60, "első");
  EXPECT_EQ(nav_->FuncTAXLINK("queryTransactionList", "A2024/00001", "", id, true, false), "TOOSOON");
  EXPECT_TRUE(Keresek().isEmpty());
  EXPECT_EQ(Naplo(id).size(), 1);

  QJsonObject v = Alap();
  // One transaction per page, so the three reports below spread over three pages and the query has
  // to be repeated for each.
  v["page_size"] = 1;
  Vezerles(v);
  // The 60 second old row must go, or it would still hold the query back beside the new one, which
  // at 310 seconds is just past the wait.
  c().exec("DELETE FROM NAVLOG");
  Naplosor(id, "ERROR", "MANAGEINVOICE", 310, "régi");
  QStringList idk;
  idk << Bekuldes("A2024/00001", id);
  for (const char* szam : {"A2024/00002", "A2024/00003"}) idk << Bekuldes(szam, Szamla(szam, 1));
  nav_->FeladasiKorSzamla = BekuldottSzamla{"A2024/00001", QDate(2024, 3, 5), QDate(2024, 3, 5), 12700, ""};
  // The list holds the ids of all three reports in the order they were made, including those of
  // the other two invoice numbers; it is not narrowed to the number asked for.
  EXPECT_EQ(nav_->FuncTAXLINK("queryTransactionList", "A2024/00001", "", id, true, false), idk.join(";") + ";");
  int oldalak = 0;
  // Only the list queries are counted, since the reports above left token and report requests in
  // the same record.
  for (const QJsonObject& k : Keresek()) oldalak += k["op"].toString() == "queryTransactionList";
  EXPECT_EQ(oldalak, 3);
  MindenKeresErvenyes();
}

TEST_F(NavMuvelet, LargeAndSilentAnswers) {
  // Under the limit: a 50 MB answer is read (and quickly).
  Forgatokonyv("tokenExchange", "big:50");
  QElapsedTimer ido;
  ido.start();
  EXPECT_TRUE(QRegularExpression("^[0-9a-f-]{48}$").match(nav_->FuncTAXLINK("tokenExchange", "", "A1", 0, true, true)).hasMatch());
  EXPECT_LT(ido.elapsed(), 20000);
  // Over the limit: no answer file, the helper's reason in the error text.
  ASSERT_TRUE(platform::SettingsStore::write(platform::Store::User, "Software\\TAXLINK\\", "Max valasz MB", "2"));
  Forgatokonyv("tokenExchange", "big:3");
  EXPECT_EQ(nav_->FuncTAXLINK("tokenExchange", "", "A1", 0, true, true), "COMMUNICATION_ERROR");
  EXPECT_TRUE(nav_->UtolsoHiba.contains("nagyobb a megengedett 2 MB")) << nav_->UtolsoHiba.toStdString();
  // A helper that never answers is ended by the caller's limit; the user interface goes on.
  Forgatokonyv("tokenExchange", "hang");
  // The helper is given 1.5 seconds; the 10 second bound below leaves room for starting and ending
  // it but fails if the wait runs without a limit.
  nav_->HelperVarakozasMs = 1500;
  ido.restart();
  EXPECT_EQ(nav_->FuncTAXLINK("tokenExchange", "", "A1", 0, true, true), "COMMUNICATION_ERROR");
  EXPECT_LT(ido.elapsed(), 10000);
  EXPECT_EQ(Naplo(0).size(), 2);
  // With "XML delete" off both files stay; the request, which holds the login and the password
  // hash, is the owner's alone whatever the umask.
  Vezerles(Alap());
  // The switch is read by the init, hence the repeated FuncTAXLINKInit before the next call.
  ASSERT_TRUE(RegistryIr(1, "NAVONLINESZAMLA", "XML delete", "0"));
  ASSERT_TRUE(nav_->FuncTAXLINKInit(true));
  // Under umask 022 a file created with default rights would become 0644, so 0600 below proves
  // that the mode is set explicitly. The umask belongs to the whole process and is put back right
  // after the call.
  const mode_t umaszk = ::umask(022);
  nav_->FuncTAXLINK("tokenExchange", "", "A1", 0, true, true);
  ::umask(umaszk);
  const QStringList fajlok = QDir(XmlMappa()).entryList(QDir::Files);
  // Exactly two files also shows that the earlier calls, failed ones included, left nothing behind
  // while deletion was on. QDir sorts by name, which puts the answer ending in "-ok.xml" first and
  // the request second.
  ASSERT_EQ(fajlok.size(), 2);
  EXPECT_TRUE(fajlok[0].startsWith("TOK") && fajlok[0].endsWith("A1-ok.xml"));
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(QDir(XmlMappa()).filePath(fajlok[1])).constData(), &st), 0);
  // The mask drops the file type bits that st_mode carries beside the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0600u) << fajlok[1].toStdString();
}

}  // namespace
}  // namespace navteszt
