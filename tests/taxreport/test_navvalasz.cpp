// Reading the tax authority's answers: elements with and without namespace prefixes, error
// codes, processing states with their messages, taxpayer data, the duplicate search.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "taxreport/navonlineszamla.h"
#include "tests/support/xmlsema.h"

namespace {

// The encodedExchangeToken texts in the samples below belong to this key. If either is changed
// alone, the expected token no longer comes out.
const QString kCsereKulcs = QStringLiteral("FA8D0C6B4E2A9F31");

// An answer of the authority with its elements either in the default namespace or behind
// prefixes (ns2 for the common, ns3 for the base schema, as the authority writes them).
QString valasz(const QString& gyoker, const QString& tartalom, bool elotag) {
  // The prefixes are added to a copy, so one test can build both forms of an answer from the same
  // content and expect the same reading.
  QString t = tartalom;
  if (elotag) {
    static const QStringList kozos{"header", "requestId", "timestamp", "requestVersion", "headerVersion", "result",
                                   "funcCode", "errorCode", "notifications"};
    static const QStringList alap{"taxpayerId", "vatCode", "countyCode", "countryCode", "postalCode", "city",
                                  "streetName", "publicPlaceCategory", "number", "building", "staircase", "floor",
                                  "door", "lotNumber"};
    // The angle brackets are part of the searched text, so whole element names are matched:
    // "number" in the base list does not touch an element whose name merely ends in it. Elements
    // in neither list, such as transactionId, stay in the default namespace.
    for (const QString& e : kozos) t.replace("<" + e + ">", "<ns2:" + e + ">").replace("</" + e + ">", "</ns2:" + e + ">");
    // The result's message is a common element, the validation messages' are not.
    t.replace("<message>szöveg</message>", "<ns2:message>szöveg</ns2:message>");
    for (const QString& e : alap) t.replace("<" + e + ">", "<ns3:" + e + ">").replace("</" + e + ">", "</ns3:" + e + ">");
  }
  // The answer looks as the module receives it: the HTTP status lines, the separator, then the
  // XML. Both prefixes are declared in either form, because an undeclared prefix would make the
  // document malformed and the prefixed form would fail for the wrong reason.
  return "Response Code: 200\r\nResponse Text: OK\r\n<<<<<<<<<<RESPONSE BODY>>>>>>>>>>\r\n"
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><" +
         gyoker +
         " xmlns=\"http://schemas.nav.gov.hu/OSA/3.0/api\" xmlns:ns2=\"http://schemas.nav.gov.hu/NTCA/1.0/common\" "
         "xmlns:ns3=\"http://schemas.nav.gov.hu/OSA/3.0/base\">" +
         t + "</" + gyoker + ">";
}

QString fejEsEredmeny(const QString& funcCode, const QString& errorCode = QString()) {
  // An error code that is a null string leaves its element out, which is how the tests get an
  // ERROR answer without a code. The message text "szöveg" is also a marker: valasz() looks for
  // exactly this text to put the prefix on it, and the taxpayer test replaces it with another
  // message.
  return "<header><requestId>QIS1</requestId><timestamp>2024-03-05T09:07:03.042Z</timestamp>"
         "<requestVersion>3.0</requestVersion><headerVersion>1.0</headerVersion></header><result><funcCode>" +
         funcCode + "</funcCode>" + (errorCode.isNull() ? QString() : "<errorCode>" + errorCode + "</errorCode>") +
         "<message>szöveg</message></result><software><softwareId>HU12345676S1001000</softwareId><softwareName>"
         "Oskavel Brenvik</softwareName><softwareOperation>LOCAL_SOFTWARE</softwareOperation><softwareMainVersion>"
         "3.0.0.1000</softwareMainVersion><softwareDevName>Oskavel Kft.</softwareDevName><softwareDevContact>"
         "nav@oskavel.hu</softwareDevContact></software>";
}

// ---- element readers ----------------------------------------------------------------------------

TEST(NavOlvaso, ElementsWithAndWithoutPrefixes) {
  // The caller gives the opening tag without a prefix, and the reader finds the element with or
  // without one. Case is ignored in the opening and in the closing tag, even when the two differ.
  EXPECT_EQ(TNavUnit::ReadTagFromStr("<ns2:invoiceStatus>DONE</ns2:invoiceStatus>", "<invoiceStatus>"), "DONE");
  EXPECT_EQ(TNavUnit::ReadTagFromStr("<a><invoiceStatus>RECEIVED</invoiceStatus></a>", "<invoiceStatus>"), "RECEIVED");
  EXPECT_EQ(TNavUnit::ReadTagFromStr("<INVOICESTATUS>x</invoicestatus>", "<invoiceStatus>"), "x");
  // The return value is the opening tag as it really stands in the text, prefix included, or empty
  // when the element is not there. A tag that is passed with a prefix already comes back as given,
  // without being looked up.
  EXPECT_EQ(TNavUnit::NameSpaceDetektalas("<ns2:funcCode>OK</ns2:funcCode>", "<funcCode>"), "<ns2:funcCode>");
  EXPECT_EQ(TNavUnit::NameSpaceDetektalas("<x>OK</x>", "<funcCode>"), "");
  EXPECT_EQ(TNavUnit::NameSpaceDetektalas("<x>OK</x>", "<a:funcCode>"), "<a:funcCode>");
  // Missing, unclosed, closed before opened, with attributes: nothing.
  EXPECT_EQ(TNavUnit::ReadTagFromStr("<a>1</a>", "<b>"), "");
  EXPECT_EQ(TNavUnit::ReadTagFromStr("<b>1", "<b>"), "");
  EXPECT_EQ(TNavUnit::ReadTagFromStr("</b>x<b>1", "<b>"), "");
  EXPECT_EQ(TNavUnit::ReadTagFromStr("<b x=\"1\">1</b>", "<b>"), "");
  EXPECT_EQ(TNavUnit::ReadTagFromStr("<b> 1 &amp; </b>", "<b>"), " 1 &amp; ");  // neither trimmed nor unescaped
}

TEST(NavOlvaso, ConsumingReadWalksRepeatedElements) {
  for (const QString& p : {QString(), QString("ns2:")}) {
    // With true the reader removes what it has read from t, so the same call moves on to the next
    // element and an empty result means that none is left. With false the text stays whole, which
    // the comparison of u below checks.
    QString t = "<" + p + "m>egy</" + p + "m><" + p + "m>ketto</" + p + "m>";
    EXPECT_EQ(TNavUnit::ReadTagFromStrExtended(t, "<m>", true), "egy");
    EXPECT_EQ(TNavUnit::ReadTagFromStrExtended(t, "<m>", true), "ketto");
    EXPECT_EQ(TNavUnit::ReadTagFromStrExtended(t, "<m>", true), "");
    QString u = "<m>egy</m>";
    EXPECT_EQ(TNavUnit::ReadTagFromStrExtended(u, "<m>", false), "egy");
    EXPECT_EQ(u, "<m>egy</m>");
  }
}

// ---- error answers ------------------------------------------------------------------------------

TEST(NavHiba, EveryErrorCodeHasItsText) {
  // Each row holds only a telling part of the long message, so the rest of the wording can change
  // without touching the test. The lower-case row shows that the code is matched in either case,
  // and the last row that an unknown code is passed on as "Hibakód: " and the code itself.
  const QList<QPair<QString, QString>> esetek{
      {"INVALID_TIMESTAMP", "rendszerideje el van állítva"},
      {"INVALID_REQUEST", "vírusírtó tűzfala blokkolja"},
      {"INVALID_SECURITY_USER", "(https://onlineszamla.nav.gov.hu) regisztrált-e"},
      {"INVALID_CUSTOMER", "felfüggesztett adószám"},
      {"INVALID_USER_RELATION", "nem tartozik a megadott login névvel"},
      {"FORBIDDEN", "nem jogosult erre a műveletre!\r\nLépje be"},
      {"REQUEST_ID_NOT_UNIQUE", "requestId-t már felhasználták"},
      {"INVALID_EXCHANGE_TOKEN", "A kérésben szereplő adatszolgáltatási token érvénytelen vagy lejárt!"},
      {"INVALID_REQUEST_SIGNATURE", "A beállításoknál megadott XML aláírókulcs érvénytelen!"},
      {"REQUEST_VERSION_NOT_ALLOWED", "Régi - már nem támogatott - programverzióval"},
      {"STATUS_QUERY_NOT_ALLOWED", "Régi - már nem támogatott - programverzióval"},
      {"MAINTANCE_MODE", "jelenleg nem elérhető, próbálja később!"},
      {"OPERATION_FAILED", "jelenleg nem elérhető, próbálja később!"},
      {"invalid_timestamp", "rendszerideje el van állítva"},
      {"SOMETHING_NEW", "Hibakód: SOMETHING_NEW"},
  };
  for (bool elotag : {false, true}) {
    for (const auto& [kod, szoveg] : esetek) {
      const QString h = TNavUnit::HibaSzoveg(valasz("GeneralErrorResponse", fejEsEredmeny("ERROR", kod), elotag));
      EXPECT_TRUE(h.contains(szoveg)) << kod.toStdString() << ": " << h.toStdString();
    }
    // The table already checks the live address for this code; the same message must name the test
    // system too, since a user registered in one does not exist in the other.
    EXPECT_TRUE(TNavUnit::HibaSzoveg(valasz("GeneralErrorResponse", fejEsEredmeny("ERROR", "INVALID_SECURITY_USER"), elotag))
                    .contains("TESZT rendszerben (https://onlineszamla-test.nav.gov.hu) létrehozott"));
    // The function code decides first. ERROR without an error code still gives the "Hibakód: "
    // form with nothing behind it, whereas OK with an error code is treated as a general
    // communication error and the code is ignored.
    EXPECT_EQ(TNavUnit::HibaSzoveg(valasz("GeneralErrorResponse", fejEsEredmeny("ERROR"), elotag)), "Hibakód: ");
    EXPECT_EQ(TNavUnit::HibaSzoveg(valasz("GeneralErrorResponse", fejEsEredmeny("OK", "X"), elotag)),
              "Általános kommunikációs hiba");
  }
  // A page from a gateway or an empty answer has no element to read and still has to give the user
  // a message.
  EXPECT_EQ(TNavUnit::HibaSzoveg("Response Code: 502\r\n<html>Bad gateway</html>"), "Általános kommunikációs hiba");
  EXPECT_EQ(TNavUnit::HibaSzoveg(""), "Általános kommunikációs hiba");
}

// ---- processing state ---------------------------------------------------------------------------

QString allapotValasz(const QString& allapot, const QString& uzenetek, bool elotag = false) {
  // uzenetek is inserted as raw XML right after the invoice status, so the tests pass validation
  // messages as well as the annulment status through it.
  return valasz("QueryTransactionStatusResponse",
                fejEsEredmeny("OK") + "<processingResults><processingResult><index>1</index><invoiceStatus>" + allapot +
                    "</invoiceStatus>" + uzenetek +
                    "<compressedContentIndicator>false</compressedContentIndicator></processingResult>"
                    "<originalRequestVersion>3.0</originalRequestVersion></processingResults>",
                elotag);
}

TEST(NavAllapotValasz, StatusWordsAndMessages) {
  // The result is the state in upper case, a bar, then the messages. The bar is there even when
  // both parts are empty, so a caller can split the result at the first one.
  EXPECT_EQ(TNavUnit::FeldolgozasiAllapot(allapotValasz("received", "")), "RECEIVED|");
  EXPECT_EQ(TNavUnit::FeldolgozasiAllapot(allapotValasz("DONE", "")), "DONE|");
  EXPECT_EQ(TNavUnit::FeldolgozasiAllapot(valasz("QueryTransactionStatusResponse", fejEsEredmeny("OK"), false)), "|");

  // The message holds escaped angle brackets on purpose. ReadTagFromStr returns text as it stands,
  // so the expected "<ÁFA>" shows that the state reader undoes the escaping itself.
  const QString uzlet =
      "<businessValidationMessages><validationResultCode>WARN</validationResultCode>"
      "<validationErrorCode>INVALID_VAT_DATA</validationErrorCode><message>Az &lt;ÁFA&gt; kulcs</message>"
      "<pointer><tag>vatPercentage</tag><value>0.27</value><line>2</line></pointer></businessValidationMessages>";
  // The error code picks the Hungarian explanation that opens the block. After it come the
  // authority's own message, the pointer with its tag, value and line, and last the code. The
  // caption follows the result code: WARN gives "Üzenet", ERROR gives "Hiba".
  const QString vart = "DONE|Üzenet: \r\nNem megfelelő ÁFA kulccsal állította ki a számlát!\r\n\r\nEredeti NAV üzenet: "
                       "Az <ÁFA> kulcs\r\n\r\nHivatkozás: vatPercentage, érték: 0.27, sor: 2\r\n\r\nÜzenetkód:\r\n"
                       "INVALID_VAT_DATA\r\n";
  EXPECT_EQ(TNavUnit::FeldolgozasiAllapot(allapotValasz("DONE", uzlet)), vart);
  EXPECT_EQ(TNavUnit::FeldolgozasiAllapot(allapotValasz("DONE", uzlet, true)), vart);
  // Messages only for ABORTED and DONE.
  EXPECT_EQ(TNavUnit::FeldolgozasiAllapot(allapotValasz("PROCESSING", uzlet)), "PROCESSING|");

  // A missing bank account reported as INFO is left out altogether.
  EXPECT_EQ(TNavUnit::FeldolgozasiAllapot(allapotValasz(
                "DONE",
                "<businessValidationMessages><validationResultCode>INFO</validationResultCode><validationErrorCode>"
                "INCORRECT_HEAD_DATA_SUPPLIER_BANKACCOUNT_MISSING</validationErrorCode><message>x</message>"
                "</businessValidationMessages>")),
            "DONE|");
  // Another INFO: its code and the message, then the code block.
  EXPECT_EQ(TNavUnit::FeldolgozasiAllapot(allapotValasz(
                "DONE",
                "<businessValidationMessages><validationResultCode>INFO</validationResultCode><validationErrorCode>"
                "SOME_INFO</validationErrorCode><message>tájékoztatás</message></businessValidationMessages>")),
            "DONE|SOME_INFO: \r\ntájékoztatás\r\n\r\nÜzenetkód:\r\nSOME_INFO\r\n");
}

TEST(NavAllapotValasz, TechnicalAndSeveralBusinessMessagesInOrder) {
  const QString uzenetek =
      "<technicalValidationMessages><validationResultCode>ERROR</validationResultCode><validationErrorCode>"
      "SCHEMA_VIOLATION</validationErrorCode><message>Hiba a 3. sorban</message></technicalValidationMessages>"
      "<technicalValidationMessages><validationResultCode>CRITICAL</validationResultCode></technicalValidationMessages>"
      "<businessValidationMessages><validationResultCode>ERROR</validationResultCode><validationErrorCode>"
      "INVOICE_NUMBER_NOT_UNIQUE</validationErrorCode></businessValidationMessages>"
      "<businessValidationMessages><validationResultCode>WARN</validationResultCode><validationErrorCode>"
      "UNKNOWN_CODE</validationErrorCode><message>m</message></businessValidationMessages>";
  // Technical messages come first, then the business ones, each group in its own order. A
  // technical message with an unlisted result code shows that code as its caption, here CRITICAL
  // with nothing behind it. INVOICE_NUMBER_NOT_UNIQUE has no message, so its "Eredeti NAV üzenet"
  // part is left out. UNKNOWN_CODE has no explanation, which leaves an empty line before the
  // original message.
  const QString vart =
      "ABORTED|XML hiba: \r\nHiba a 3. sorban\r\nHibakód: SCHEMA_VIOLATION\r\nCRITICAL: \r\n"
      "Hiba: \r\nEzen a bizonylatszámon már szerepel feladott számla a NAV nyilvántartásban!\r\n\r\nÜzenetkód:\r\n"
      "INVOICE_NUMBER_NOT_UNIQUE\r\n"
      "Üzenet: \r\n\r\n\r\nEredeti NAV üzenet: m\r\n\r\nÜzenetkód:\r\nUNKNOWN_CODE\r\n";
  EXPECT_EQ(TNavUnit::FeldolgozasiAllapot(allapotValasz("ABORTED", uzenetek)), vart);
  EXPECT_EQ(TNavUnit::FeldolgozasiAllapot(allapotValasz("ABORTED", uzenetek, true)), vart);
}

TEST(NavAllapotValasz, EveryMessageIsReadInOnePass) {
  // An empty first message does not end the walk.
  const QString ures = "<technicalValidationMessages></technicalValidationMessages><technicalValidationMessages>"
                       "<validationResultCode>WARN</validationResultCode><message>m2</message></technicalValidationMessages>";
  // The empty message still leaves its bare ": " line and the second one follows. A loop that
  // stopped at the first empty content would lose the warning m2.
  EXPECT_EQ(TNavUnit::FeldolgozasiAllapot(allapotValasz("DONE", ures)), "DONE|: \r\nÜzenet: \r\nm2\r\n");
  // Thousands of messages take a moment, not seconds.
  QString sok;
  // Each message carries its index as text, so the last one can be recognised: the result must end
  // with 7999, which proves both the order and that the walk got to the end.
  for (int i = 0; i < 8000; ++i)
    sok += "<businessValidationMessages><validationResultCode>WARN</validationResultCode><validationErrorCode>"
           "INVALID_VAT_DATA</validationErrorCode><message>" + QString::number(i) + "</message></businessValidationMessages>";
  QElapsedTimer ido;
  ido.start();
  const QString m = TNavUnit::FeldolgozasiAllapot(allapotValasz("DONE", sok, true));
  // One pass takes milliseconds; a reading that starts over for each message takes minutes. The
  // bound is loose so that a loaded machine or a sanitizer build does not fail it.
  EXPECT_LT(ido.elapsed(), 10000);
  // Counting the explanation shows that no message was skipped or read twice, which the time limit
  // alone would not reveal.
  EXPECT_EQ(m.count("Nem megfelelő ÁFA kulccsal"), 8000);
  EXPECT_TRUE(m.endsWith("Eredeti NAV üzenet: 7999\r\n\r\nÜzenetkód:\r\nINVALID_VAT_DATA\r\n"));
}

TEST(NavAllapotValasz, AnnulmentVerification) {
  // When an annulment status is present it takes the place of the invoice status: the sample says
  // DONE, but the result begins with the verification state. Each state has one fixed sentence,
  // and the lower-case row comes back in upper case.
  const QList<QPair<QString, QString>> esetek{
      {"VERIFICATION_PENDING", "VERIFICATION_PENDING|A technikai érvénytelenítés elfogadásra vár!"},
      {"VERIFICATION_REJECTED", "VERIFICATION_REJECTED|A technikai érvénytelenítést a felhasználó elutasította!"},
      {"verification_done", "VERIFICATION_DONE|A technikai érvénytelenítés elfogadásra került!"},
      {"NOT_VERIFIABLE", "NOT_VERIFIABLE|A technikai érvénytelenítés nem ellenőrizhető!"},
  };
  for (const auto& [allapot, vart] : esetek)
    EXPECT_EQ(TNavUnit::FeldolgozasiAllapot(allapotValasz(
                  "DONE", "<annulmentVerificationStatus>" + allapot + "</annulmentVerificationStatus>")),
              vart);
}

// ---- operations ---------------------------------------------------------------------------------

TEST(NavMuveletek, TokenAndTransactionIds) {
  TNavUnit nav{BeallitasOlvaso()};
  // The key is set on the object directly. The token arrives encrypted, and the expected plain
  // token comes out only with the key that belongs to the sample.
  nav.CsereKulcs = kCsereKulcs;
  for (bool elotag : {false, true}) {
    const QString token = valasz("TokenExchangeResponse",
                                 fejEsEredmeny("OK") +
                                     "<encodedExchangeToken>jjdZ8Aaf4s+KEX8HvPA3ek85AlQJ32HS1AlKt5Il6HhMPpGi2nR1"
                                     "KT4RydrEGrih</encodedExchangeToken><tokenValidityFrom>x</tokenValidityFrom>",
                                 elotag);
    EXPECT_EQ(nav.ValaszErtelmezes("tokenExchange", "", "A1", token), "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0ABCD");
    // An operation name the module does not know still yields the token, so the encoded token is
    // recognised by its element in the answer and not by the name of the call.
    EXPECT_EQ(nav.ValaszErtelmezes("valami", "", "A1", token), "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0ABCD");
    const QString tr = valasz("ManageInvoiceResponse", fejEsEredmeny("OK") + "<transactionId>4Z6FJK</transactionId>", elotag);
    // The operation name is matched in either case, and an annulment gives its transaction id in
    // the same way as an invoice.
    EXPECT_EQ(nav.ValaszErtelmezes("MANAGEINVOICE", "CREATE", "A1", tr), "4Z6FJK");
    EXPECT_EQ(nav.ValaszErtelmezes("manageAnnulment", "ANNUL", "A1", tr), "4Z6FJK");
    const QString ures = valasz("ManageInvoiceResponse", fejEsEredmeny("OK"), elotag);
    // At this level a missing id or token is only an empty result. Turning it into an error
    // message is the work of ValaszFeldolgozas, which is tested next.
    EXPECT_EQ(nav.ValaszErtelmezes("manageInvoice", "CREATE", "A1", ures), "");
    EXPECT_EQ(nav.ValaszErtelmezes("tokenExchange", "", "A1", ures), "");
  }
}

// An answer is believed only whole: cut anywhere, it is a failed call with a message, never a
// result; a whole one in another namespace or without its root is no answer either.
TEST(NavMuveletek, OnlyAWholeAnswerIsBelieved) {
  TNavUnit nav{BeallitasOlvaso()};
  nav.CsereKulcs = kCsereKulcs;
  BekuldottSzamla kor;
  kor.SZAMLASZAM = "A2024/00012";
  // The transaction list gives its ids only while an invoice is being sent. Without this line the
  // last row would give an empty text for the whole answer too.
  nav.FeladasiKorSzamla = kor;
  const QString uzenet =
      "<businessValidationMessages><validationResultCode>WARN</validationResultCode><validationErrorCode>"
      "INVALID_VAT_DATA</validationErrorCode><message>figyelem</message></businessValidationMessages>";
  const struct {
    const char* muvelet;
    const char* adat;
    QString valasz;
    // Left empty for the status query, whose result is long; that row is checked below by the
    // start of the text instead.
    QString eredmeny;
  } esetek[] = {
      {"tokenExchange", "",
       valasz("TokenExchangeResponse",
              fejEsEredmeny("OK") + "<encodedExchangeToken>jjdZ8Aaf4s+KEX8HvPA3ek85AlQJ32HS1AlKt5Il6HhMPpGi2nR1KT4RydrEGrih"
                                    "</encodedExchangeToken>",
              true),
       "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0ABCD"},
      {"manageInvoice", "CREATE",
       valasz("ManageInvoiceResponse", fejEsEredmeny("OK") + "<transactionId>4Z6FJK</transactionId>", false), "4Z6FJK"},
      {"queryTransactionStatus", "4Z6FJK",
       valasz("QueryTransactionStatusResponse",
              fejEsEredmeny("OK") + "<processingResults><processingResult><index>1</index><invoiceStatus>DONE"
                                    "</invoiceStatus>" + uzenet + "</processingResult></processingResults>",
              true),
       {}},
      {"queryTransactionList", "",
       valasz("QueryTransactionListResponse",
              fejEsEredmeny("OK") + "<transactionListResult><currentPage>1</currentPage><availablePage>1</availablePage>"
                                    "<transaction><transactionId>T1</transactionId></transaction><transaction>"
                                    "<transactionId>T2</transactionId></transaction></transactionListResult>",
              false),
       "T1;T2;"},
  };
  for (const auto& e : esetek) {
    SCOPED_TRACE(e.muvelet);
    QString hiba;
    const QString egesz = nav.ValaszFeldolgozas(e.muvelet, e.adat, "A2024/00012", e.valasz, hiba);
    // The whole answer has to work first, because a sample that fails even when complete would
    // pass each of the cuts without proving anything. For that reason this is an ASSERT, which
    // ends the test.
    ASSERT_TRUE(hiba.isEmpty()) << hiba.toStdString();
    if (!e.eredmeny.isEmpty()) {
      EXPECT_EQ(egesz, e.eredmeny);
    }
    // The final state keeps its warning, which only the whole answer holds.
    if (QString(e.muvelet) == "queryTransactionStatus") {
      EXPECT_TRUE(egesz.startsWith("DONE|Üzenet: ")) << egesz.toStdString();
    }
    // The cut runs through each length from 0 to one character short of the whole, so it also
    // falls inside the status lines, in the middle of tags and just before the final bracket.
    for (qsizetype hossz = 0; hossz < e.valasz.size(); ++hossz) {
      const QString r = nav.ValaszFeldolgozas(e.muvelet, e.adat, "A2024/00012", e.valasz.left(hossz), hiba);
      // Both conditions have to hold for a cut answer: a message is given and the result is empty.
      // A message next to a usable id would still let a caller go on with it.
      if (hiba.isEmpty() || !r.isEmpty()) {
        ADD_FAILURE() << "cut after " << hossz << " characters gave \"" << r.toStdString() << "\"";
        // One bad length is enough to fail the row; going on could print a failure for thousands
        // of neighbouring lengths.
        break;
      }
    }
  }

  const QString fej = "Response Code: 200\r\nResponse Text: OK\r\n<<<<<<<<<<RESPONSE BODY>>>>>>>>>>\r\n";
  const QString tr = valasz("ManageInvoiceResponse", fejEsEredmeny("OK") + "<transactionId>4Z6FJK</transactionId>", false);
  QString hiba;
  // The message tells three kinds of bad answer apart. A body that is not well-formed XML is "nem
  // teljes XML dokumentum", well-formed XML with a foreign root or namespace is the general
  // communication error, and a proper answer without its id names the missing element. An id of
  // blanks counts as missing. The padded row adds 300000 comments of 17 characters, about five
  // million in all, where the closing tag should be.
  const struct {
    const char* nev;
    QString valasz;
    const char* hibaResz;
  } rosszak[] = {
      {"empty body", fej, "nem teljes XML dokumentum"},
      {"several megabytes without the closing tag",
       tr.chopped(QStringLiteral("</ManageInvoiceResponse>").size()) + QString("<!-- kitöltés -->").repeated(300000),
       "nem teljes XML dokumentum"},
      {"another namespace", QString(tr).replace("http://schemas.nav.gov.hu/OSA/3.0/api", "http://example.invalid/api"),
       "Általános kommunikációs hiba"},
      {"an undeclared prefix", QString(tr).replace("<transactionId>4Z6FJK</transactionId>", "<x:transactionId>4Z6FJK</x:transactionId>"),
       "nem teljes XML dokumentum"},
      {"a page instead of the answer", fej + "<html><body>Karbantartás</body></html>", "Általános kommunikációs hiba"},
      {"whole, without its transaction id", valasz("ManageInvoiceResponse", fejEsEredmeny("OK"), false),
       "Hiányzó transactionId bejegyzés!"},
      {"whole, with a transaction id of blanks",
       valasz("ManageInvoiceResponse", fejEsEredmeny("OK") + "<transactionId>  </transactionId>", false),
       "Hiányzó transactionId bejegyzés!"},
  };
  for (const auto& e : rosszak) {
    SCOPED_TRACE(e.nev);
    EXPECT_EQ(nav.ValaszFeldolgozas("manageInvoice", "CREATE", "A2024/00012", e.valasz, hiba), "");
    EXPECT_TRUE(hiba.contains(QString::fromUtf8(e.hibaResz))) << hiba.toStdString();
  }

  // An error status: the authority's code counts only from a whole answer.
  const QString hibaValasz = "Errorcode: 400\r\nMessage: Bad Request\r\nErrorMessage: " +
                             valasz("GeneralErrorResponse", fejEsEredmeny("ERROR", "ANNULMENT_IN_PROGRESS"), true)
                                 .section("<<<<<<<<<<RESPONSE BODY>>>>>>>>>>\r\n", 1) +
                             "\r\nResponse Code: 400\r\nResponse Text: Bad Request\r\n<<<<<<<<<<RESPONSE BODY>>>>>>>>>>\r\n\r\n";
  QString kod;
  // With an error status the XML stands in the ErrorMessage line and the body after the separator
  // is empty, so the code has to be found there. The last argument is optional and receives the
  // bare code beside the readable message.
  EXPECT_EQ(nav.ValaszFeldolgozas("manageAnnulment", "ANNUL", "A1", hibaValasz, hiba, &kod), "");
  EXPECT_EQ(hiba, "Hibakód: ANNULMENT_IN_PROGRESS");
  EXPECT_EQ(kod, "ANNULMENT_IN_PROGRESS");
  // Only the closing root tag is taken out; the error code itself is still in the text and must
  // not be used.
  const QString csonka = QString(hibaValasz).replace("</GeneralErrorResponse>", "");
  nav.ValaszFeldolgozas("manageAnnulment", "ANNUL", "A1", csonka, hiba, &kod);
  EXPECT_FALSE(hiba.isEmpty());
  // kod still held the code of the previous call, so this also checks that the call clears it.
  EXPECT_EQ(kod, "");
}

QString szamlaXml(const QString& szam, const QString& kelt, const QString& telj, const QString& brutto,
                  const QString& hash = QString()) {
  // The amounts and dates are passed as text, so a test can choose the exact spelling, such as
  // 12700.004. An empty hash leaves its element out.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<InvoiceData><invoiceNumber>" + szam +
         "</invoiceNumber><invoiceIssueDate>" + kelt + "</invoiceIssueDate>" +
         (hash.isEmpty() ? QString() : "<electronicInvoiceHash>" + hash + "</electronicInvoiceHash>") +
         "<invoiceMain><invoice><invoiceHead><invoiceDetail><invoiceDeliveryDate>" + telj +
         "</invoiceDeliveryDate></invoiceDetail></invoiceHead><invoiceSummary><summaryGrossData><invoiceGrossAmount>" +
         brutto + "</invoiceGrossAmount></summaryGrossData></invoiceSummary></invoice></invoiceMain></InvoiceData>\r\n";
}

// The counterpart of szamlaXml("A2024/00012", "2024-03-05", "2024-03-04", "12700"); the checks
// below change one value at a time against it.
BekuldottSzamla szamla() {
  BekuldottSzamla r;
  r.SZAMLASZAM = "A2024/00012";
  r.KELT = QDate(2024, 3, 5);
  r.TELJESITES = QDate(2024, 3, 4);
  r.BRUTTO = 12700;
  return r;
}

// The invoice is encoded from its UTF-8 bytes, which is what its XML declaration names as the
// encoding.
QString b64(const QString& s) { return QString::fromLatin1(s.toUtf8().toBase64()); }

TEST(NavMuveletek, SentInvoiceMustBeTheOneBeingSent) {
  const BekuldottSzamla r = szamla();
  // The invoice number is compared without regard to case and the gross amount with a small
  // tolerance: 12700.004 is accepted as 12700 while 12700.01 is not. In the failing calls below
  // just one of number, issue date, delivery date and amount differs, so each comparison is tested
  // alone.
  EXPECT_TRUE(TNavUnit::BekuldottSzamlaEllenorzesOk(szamlaXml("a2024/00012", "2024-03-05", "2024-03-04", "12700.00"), r));
  EXPECT_TRUE(TNavUnit::BekuldottSzamlaEllenorzesOk(szamlaXml("A2024/00012", "2024-03-05", "2024-03-04", "12700.004"), r));
  EXPECT_FALSE(TNavUnit::BekuldottSzamlaEllenorzesOk("", r));
  EXPECT_FALSE(TNavUnit::BekuldottSzamlaEllenorzesOk(szamlaXml("A2024/00013", "2024-03-05", "2024-03-04", "12700"), r));
  EXPECT_FALSE(TNavUnit::BekuldottSzamlaEllenorzesOk(szamlaXml("A2024/00012", "2024-03-06", "2024-03-04", "12700"), r));
  EXPECT_FALSE(TNavUnit::BekuldottSzamlaEllenorzesOk(szamlaXml("A2024/00012", "2024-03-05", "2024-03-05", "12700"), r));
  EXPECT_FALSE(TNavUnit::BekuldottSzamlaEllenorzesOk(szamlaXml("A2024/00012", "2024-03-05", "2024-03-04", "12700.01"), r));

  BekuldottSzamla e = r;
  // The expected hash is read from the stored file name, here ab12cd, and compared with the one in
  // the XML in either case. The name ELECTRONIC further down holds no hash, so there is nothing to
  // compare and FFFF is accepted.
  e.ESZAMLAFILE = "12345676_HASHab12cd.pdf";
  EXPECT_TRUE(TNavUnit::BekuldottSzamlaEllenorzesOk(szamlaXml("A2024/00012", "2024-03-05", "2024-03-04", "12700", "AB12CD"), e));
  EXPECT_FALSE(TNavUnit::BekuldottSzamlaEllenorzesOk(szamlaXml("A2024/00012", "2024-03-05", "2024-03-04", "12700", "FFFF"), e));
  e.ESZAMLAFILE = "ELECTRONIC";
  EXPECT_TRUE(TNavUnit::BekuldottSzamlaEllenorzesOk(szamlaXml("A2024/00012", "2024-03-05", "2024-03-04", "12700", "FFFF"), e));
}

TEST(NavMuveletek, DuplicateSearchAnswers) {
  TNavUnit nav{BeallitasOlvaso()};
  const QString jo = szamlaXml("A2024/00012", "2024-03-05", "2024-03-04", "12700.00");
  const QString rossz = szamlaXml("A2024/00012", "2024-03-05", "2024-03-04", "99.00");
  // Wraps an invoice as the authority returns it: base64 inside invoiceData, with the transaction
  // id TR1 beside it in the audit data.
  auto adat = [](const QString& xml) {
    return valasz("QueryInvoiceDataResponse",
                  fejEsEredmeny("OK") + "<invoiceDataResult><auditData><transactionId>TR1</transactionId></auditData>"
                                        "<invoiceData>" + b64(xml) + "</invoiceData></invoiceDataResult>",
                  true);
  };
  const QString nincs = valasz("QueryInvoiceDataResponse", fejEsEredmeny("OK"), true);

  // Outside a send round (the next-number check): "1" or "0".
  EXPECT_EQ(nav.ValaszErtelmezes("queryInvoiceData", "A2024/00012", "GETTRANSID", adat(jo)), "1");
  EXPECT_EQ(nav.ValaszErtelmezes("queryInvoiceData", "A2024/00012", "GETTRANSID", nincs), "0");
  EXPECT_EQ(nav.ValaszErtelmezes("queryInvoiceData", "A2024/00012", "A2024/00012", adat(jo)), "");
  const QString lista = valasz("QueryTransactionListResponse",
                               fejEsEredmeny("OK") + "<transactionListResult><currentPage>1</currentPage><transaction>"
                                                     "<transactionId>T1</transactionId></transaction><transaction>"
                                                     "<transactionId>T2</transactionId></transaction></transactionListResult>",
                               false);
  // Without an invoice being sent there is nothing to compare a transaction with, so the list and
  // the original request both give an empty result.
  EXPECT_EQ(nav.ValaszErtelmezes("queryTransactionList", "", "", lista), "");
  const QString eredeti = valasz("QueryTransactionStatusResponse",
                                 fejEsEredmeny("OK") + "<processingResults><processingResult><originalRequest>" + b64(jo) +
                                     "</originalRequest></processingResult></processingResults>",
                                 false);
  EXPECT_EQ(nav.ValaszErtelmezes("queryTransactionStatus", "RETURNORIGINALREQUEST:TR1", "A1", eredeti), "");

  // Inside a send round: checked against the invoice being sent.
  nav.FeladasiKorSzamla = szamla();
  EXPECT_EQ(nav.ValaszErtelmezes("queryInvoiceData", "A2024/00012", "gettransid", adat(jo)), "TR1");
  // The number and dates agree but the gross amount is 99 instead of 12700, so this is somebody
  // else's record for the purpose of sending and its transaction id must not be taken over.
  EXPECT_EQ(nav.ValaszErtelmezes("queryInvoiceData", "A2024/00012", "GETTRANSID", adat(rossz)), "");
  EXPECT_EQ(nav.ValaszErtelmezes("queryInvoiceData", "A2024/00012", "GETTRANSID", nincs), "");
  // Each id is followed by a semicolon, the last one too, so splitting the text leaves an empty
  // piece at the end.
  EXPECT_EQ(nav.ValaszErtelmezes("queryTransactionList", "", "", lista), "T1;T2;");
  QString elotagos = lista;
  // The searched text begins after the bracket or slash, so one replacement prefixes the opening
  // and the closing tags alike. The ASSERT below makes sure that the sample really changed, since
  // otherwise the next check would only repeat the earlier one.
  elotagos.replace("transactionId>", "ns2:transactionId>").replace("<ns2:", "<ns2:").replace("</ns2:", "</ns2:");
  ASSERT_TRUE(elotagos.contains("<ns2:transactionId>T1</ns2:transactionId>"));
  EXPECT_EQ(nav.ValaszErtelmezes("queryTransactionList", "", "", elotagos), "T1;T2;");
  EXPECT_EQ(nav.ValaszErtelmezes("queryTransactionList", "", "",
                                 valasz("QueryTransactionListResponse", fejEsEredmeny("OK"), false)),
            "");
  // The prefix before the colon is matched in either case. The original request is decoded and
  // compared with the invoice being sent, and "1" means that transaction TR1 carried this very
  // invoice.
  EXPECT_EQ(nav.ValaszErtelmezes("queryTransactionStatus", "returnOriginalRequest:TR1", "A1", eredeti), "1");
  QString masik = eredeti;
  // Only the encoded invoice is exchanged, for the one with the wrong amount; the answer around it
  // stays the same, so the empty result comes from the comparison.
  masik.replace(b64(jo), b64(rossz));
  EXPECT_EQ(nav.ValaszErtelmezes("queryTransactionStatus", "RETURNORIGINALREQUEST:TR1", "A1", masik), "");
  EXPECT_EQ(nav.ValaszErtelmezes("queryTransactionStatus", "RETURNORIGINALREQUEST:TR1", "A1",
                                 allapotValasz("DONE", "")),
            "");
  // A plain transaction id asks for the processing state.
  EXPECT_EQ(nav.ValaszErtelmezes("queryTransactionStatus", "TR1", "A1", allapotValasz("DONE", "")), "DONE|");
}

// ---- taxpayer -----------------------------------------------------------------------------------

struct Cim {
  // The fields of the second line start as null strings, and cimTetel leaves a null field out of
  // the XML. A test thus names only the parts it is about and gets a plain Budapest seat for the
  // rest.
  QString tipus = "HQ", orszag = "HU", irsz = "1134", varos = "BUDAPEST XIII. KERÜLET", utca = "Fő", kategoria = "utca",
          hazszam, epulet, lepcsohaz, emelet, ajto, hrsz;
};

QString cimTetel(const Cim& c) {
  // Null and empty differ here: a null value gives no element at all, an empty but non-null one
  // gives an element with no content.
  auto e = [](const QString& nev, const QString& v) { return v.isNull() ? QString() : "<" + nev + ">" + v + "</" + nev + ">"; };
  return "<taxpayerAddressItem><taxpayerAddressType>" + c.tipus + "</taxpayerAddressType><taxpayerAddress>" +
         e("countryCode", c.orszag) + e("postalCode", c.irsz) + e("city", c.varos) + e("streetName", c.utca) +
         e("publicPlaceCategory", c.kategoria) + e("number", c.hazszam) + e("building", c.epulet) +
         e("staircase", c.lepcsohaz) + e("floor", c.emelet) + e("door", c.ajto) + e("lotNumber", c.hrsz) +
         "</taxpayerAddress></taxpayerAddressItem>";
}

// A null short name and an empty form leave their elements out. Validity, tax number, VAT code and
// county code are fixed, so the tests vary only the names, the form and the addresses.
QString adozo(const QString& nev, const QString& rovid, const QString& forma, const QList<Cim>& cimek, bool elotag = true) {
  QString tetelek;
  for (const Cim& c : cimek) tetelek += cimTetel(c);
  return valasz("QueryTaxpayerResponse",
                fejEsEredmeny("OK") + "<infoDate>2024-03-05T09:07:03.042Z</infoDate><taxpayerValidity>true"
                                      "</taxpayerValidity><taxpayerData><taxpayerName>" + nev + "</taxpayerName>" +
                    (rovid.isNull() ? QString() : "<taxpayerShortName>" + rovid + "</taxpayerShortName>") +
                    "<taxNumberDetail><taxpayerId>12345676</taxpayerId><vatCode>2</vatCode><countyCode>41</countyCode>"
                    "</taxNumberDetail>" +
                    (forma.isEmpty() ? QString() : "<incorporation>" + forma + "</incorporation>") +
                    "<taxpayerAddressList>" + tetelek + "</taxpayerAddressList></taxpayerData>",
                elotag);
}

// AdozoAdatok returns its fields as small tags after the bar, so the module's own element reader
// can pick one out. A field that is missing and one that is empty both read as an empty text.
QString mezo(const QString& eredmeny, const QString& nev) {
  return TNavUnit::ReadTagFromStr(eredmeny, "<" + nev + ">");
}

TEST(NavAdozo, ValidityAndTheWholeRecord) {
  Cim c;
  c.hazszam = "12";
  c.emelet = "3";
  c.ajto = "5";
  for (bool elotag : {false, true}) {
    const QString r = TNavUnit::AdozoAdatok(adozo("MINTA KORLÁTOLT FELELŐSSÉGŰ TÁRSASÁG", QString(), "ORGANIZATION", {c}, elotag));
    // The whole record in one piece. The long company form becomes "Kft.", the district is cut
    // from "BUDAPEST XIII. KERÜLET", "utca" is written "U.", and number 12, floor 3 and door 5
    // become "12. 3. em. 5.".
    EXPECT_EQ(r, "1|<vatcode>2</vatcode><countycode>41</countycode><nev>MINTA Kft.</nev><orszag>Magyarország</orszag>"
                 "<irsz>1134</irsz><varos>BUDAPEST</varos><cim>Fő U. 12. 3. em. 5.</cim>");
  }
  const QString fej = fejEsEredmeny("OK");
  // The part before the bar is the validity: 1 for valid, 0 for invalid and -1 when the element is
  // missing. A value that is neither true nor false gives a wholly empty result, without the bar.
  EXPECT_EQ(TNavUnit::AdozoAdatok(valasz("QueryTaxpayerResponse", fej + "<taxpayerValidity>FALSE</taxpayerValidity>", true)), "0|");
  EXPECT_EQ(TNavUnit::AdozoAdatok(valasz("QueryTaxpayerResponse", fej, true)), "-1|");
  EXPECT_EQ(TNavUnit::AdozoAdatok(valasz("QueryTaxpayerResponse", fej + "<taxpayerValidity>maybe</taxpayerValidity>", true)), "");
  // "the endpoint is currently down" with a message: the service is not available.
  QString le = valasz("QueryTaxpayerResponse", fej, true);
  // The same answer with its usual message gives "-1|" above. This message alone turns it into an
  // empty result, so that an outage is not taken for an unknown taxpayer.
  le.replace("szöveg", "The endpoint is currently down");
  EXPECT_EQ(TNavUnit::AdozoAdatok(le), "");
}

TEST(NavAdozo, NamesAndCompanyForms) {
  // The second name in a row is the short one and is preferred when given: "MINTA  KFT" wins over
  // the longer name and loses its double blank. Full, shortened and abbreviated forms end in one
  // spelling. Group wording is removed, leaving "CSOPORT". A lower-case "kft" is not taken for the
  // form and stays as it is.
  const QList<QPair<QStringList, QString>> esetek{
      {{"MINTA KORLÁTOLT FELELŐSSÉGŰ TÁRSASÁG"}, "MINTA Kft."},
      {{"Hosszú Név Kft", "MINTA  KFT"}, "MINTA Kft."},
      {{"", "   "}, ""},
      {{"PÉLDA KORL.FEL.TÁRS."}, "PÉLDA Kft."},
      {{"ALMA BT"}, "ALMA Bt."},
      {{"ALMA BETÉTI TÁRSASÁG"}, "ALMA Bt."},
      {{"KÖRTE NYILVÁNOSAN MŰKÖDŐ RÉSZVÉNYTÁRSASÁG"}, "KÖRTE Nyrt."},
      {{"SZILVA ZRT."}, "SZILVA Zrt."},
      {{"SZILVA ZÁRTKÖRŰEN MŰKÖDŐ RÉSZVÉNYTÁRSASÁG"}, "SZILVA Zrt."},
      {{"BARACK KÖZKERESETI TÁRSASÁG"}, "BARACK KKt."},
      {{"KOVÁCS JÁNOS EGYÉNI CÉG"}, "KOVÁCS JÁNOS e.c."},
      {{"CSOPORT ÁLTAL KÉPVISELT CSOPORTOS ÁFA"}, "CSOPORT"},
      {{"MINTA kft"}, "MINTA kft"},
  };
  for (const auto& [nevek, vart] : esetek) {
    // For a row with one name the default is a null string, so the answer has no short-name
    // element at all, unlike the row that has one made of blanks.
    const QString r = TNavUnit::AdozoAdatok(adozo(nevek[0], nevek.value(1, QString()), "", {Cim()}));
    EXPECT_EQ(mezo(r, "nev"), vart) << nevek.join(" / ").toStdString();
  }
  EXPECT_EQ(mezo(TNavUnit::AdozoAdatok(adozo("KISS PÉTER", QString(), "self_employed", {Cim()})), "nev"), "KISS PÉTER e.v.");
  // The form is replaced only as a separate word at the end, which leaves MINTAKFT alone. A form
  // that is already spelled "Kft" is not touched and does not get a point either.
  EXPECT_EQ(TNavUnit::CegformaReplace("MINTA KFT", "Kft"), "MINTA Kft.");
  EXPECT_EQ(TNavUnit::CegformaReplace("MINTAKFT", "Kft"), "MINTAKFT");
  EXPECT_EQ(TNavUnit::CegformaReplace("MINTA Kft", "Kft"), "MINTA Kft");
}

TEST(NavAdozo, Addresses) {
  // The address is tested through a whole answer and not through a helper of its own, so reading
  // the elements and putting the line together are covered at once.
  auto cim = [](const Cim& c) { return TNavUnit::AdozoAdatok(adozo("X", QString(), "", {c})); };
  struct Eset {
    Cim c;
    QString vart;
  };
  QList<Eset> esetek;
  // Takes a default address, lets the given function change a few parts and stores it with the
  // expected line, which keeps a case to what makes it special.
  auto add = [&](std::function<void(Cim&)> f, const QString& vart) {
    Cim c;
    f(c);
    esetek.append({c, vart});
  };
  add([](Cim& c) { c.hazszam = "12"; }, "Fő U. 12.");
  // A building joins the house number with a slash, giving "12/B."; in the next case there is no
  // number and it stands alone as "C. ép.", without a second point.
  add([](Cim& c) { c.kategoria = "tér"; c.hazszam = "12"; c.epulet = "B"; }, "Fő tér 12/B.");
  add([](Cim& c) { c.kategoria = "tér"; c.epulet = "C."; }, "Fő tér C. ép.");
  // "fsz" is not numbered as a floor: it is joined to the door, giving "fsz/2.". The bare
  // staircase "II" gets the ending "lh.".
  add([](Cim& c) { c.kategoria = "köz"; c.hazszam = "1."; c.lepcsohaz = "II"; c.emelet = "fsz"; c.ajto = "2"; },
      "Fő köz 1. II lh. fsz/2.");
  // Parts that bring their own ending are not given another one: "A LPH" stays as it is and "4."
  // does not get a second point.
  add([](Cim& c) { c.kategoria = "köz"; c.hazszam = "1"; c.lepcsohaz = "A LPH"; c.emelet = "4."; c.ajto = "12."; },
      "Fő köz 1. A LPH 4. em. 12.");
  // A point in place of the street category counts as no category and is left out, as is N/A in
  // either case in the next two.
  add([](Cim& c) { c.kategoria = "."; c.hazszam = "7"; }, "Fő 7.");
  // The lot number is trimmed and closed with "HRSZ.". Since the street text ends in a digit, it
  // gets a point, which keeps the two numbers apart.
  add([](Cim& c) { c.utca = "Külterület 12"; c.kategoria = "N/A"; c.hrsz = " 0123/4 "; }, "Külterület 12. 0123/4 HRSZ.");
  // With no house number the door is not written; in the next case number 3 is there and door 1
  // follows it.
  add([](Cim& c) { c.utca = "Fő u"; c.kategoria = "n/a"; c.ajto = "9"; }, "Fő u");
  add([](Cim& c) { c.kategoria = "út"; c.hazszam = "3"; c.ajto = "1"; }, "Fő út 3. 1.");
  for (const Eset& e : esetek) EXPECT_EQ(mezo(cim(e.c), "cim"), e.vart) << e.vart.toStdString();

  // Only the first address item counts, and only as the seat (HQ).
  Cim telephely;
  telephely.tipus = "SITE";
  Cim szekhely;
  szekhely.varos = "Győr";
  // The seat is the second item here and must not be picked up in place of the site, so all four
  // address fields stay empty.
  const QString r = TNavUnit::AdozoAdatok(adozo("X", QString(), "", {telephely, szekhely}));
  EXPECT_EQ(mezo(r, "orszag"), "");
  EXPECT_EQ(mezo(r, "irsz"), "");
  EXPECT_EQ(mezo(r, "varos"), "");
  EXPECT_EQ(mezo(r, "cim"), "");
  Cim kulfold;
  kulfold.orszag = "at";
  kulfold.varos = "Wien";
  // The country name comes from the code, which may be in lower case, and the foreign city is kept
  // as written. The Hungarian seat behind it has no effect.
  const QString k = TNavUnit::AdozoAdatok(adozo("X", QString(), "", {kulfold, szekhely}));
  EXPECT_EQ(mezo(k, "orszag"), "Ausztria");
  EXPECT_EQ(mezo(k, "varos"), "Wien");
}

// The sample answers are answers the authority's schemas accept.
TEST(NavAdozo, SampleAnswersMatchTheSchemas) {
  const QString xsd = testsupport::navSema("validate-api.xsd");
  // The schemas are not part of the test data, so a machine without them skips this test instead
  // of failing it.
  if (xsd.isEmpty()) GTEST_SKIP() << "the tax authority's schemas are not there (BRENVIK_NAV_SCHEMA_DIR)";
  Cim c;
  c.hazszam = "12";
  c.emelet = "3";
  c.ajto = "5";
  // In the schema the incorporation follows the tax number detail; the short name comes after the name.
  QStringList minta{adozo("MINTA KFT", "MINTA", "ORGANIZATION", {c}), allapotValasz("DONE",
                                  "<businessValidationMessages><validationResultCode>WARN</validationResultCode>"
                                  "<validationErrorCode>INVALID_VAT_DATA</validationErrorCode><message>m</message>"
                                  "<pointer><tag>vatPercentage</tag><value>0.27</value><line>2</line></pointer>"
                                  "</businessValidationMessages>",
                                  true),
                    valasz("GeneralErrorResponse", fejEsEredmeny("ERROR", "INVALID_EXCHANGE_TOKEN"), true)};
  // The HTTP status lines in front are cut off, since the validator needs a document that begins
  // with the XML declaration. An empty text means that it reported no error.
  for (const QString& v : minta) EXPECT_EQ(testsupport::xmllintHiba(v.mid(v.indexOf("<?xml")).toUtf8(), xsd), "");
}

}  // namespace
