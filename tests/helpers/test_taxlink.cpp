// taxlink against HTTPS servers on loopback.
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "platform/process/helperprotocol.h"
#include "platform/settings/settingsstore.h"
#include "tests/helpers/httpsfixture.h"

namespace helpertest {
namespace {

const QByteArray kOkBody = okBody();
const QByteArray kErrorBody = errorBody();
// It ends with its own CR LF, so the body starts on the next line of the answer file.
const QByteArray kMarker = "<<<<<<<<<<RESPONSE BODY>>>>>>>>>>\r\n";

class Taxlink : public HttpsFixture {
 protected:
  // Passes the request file and the address as name:value arguments; the path is resolved on the
  // fixture's default listener. With charset false that argument is left out altogether.
  ProgramRun post(const QString& request, const QString& path, bool charset = true,
                  const QProcessEnvironment& env = QProcessEnvironment()) {
    QStringList args;
    if (charset) args << "charset:UTF-8";
    args << "file:" + request << "url:" + url(path);
    return run("taxlink", args, env);
  }
};

TEST_F(Taxlink, AnswerFileHoldsStatusAndBodyExactly) {
  // An HTTP error or a redirect is still an answer, so these cases exit with 0 too. For the error
  // the server's body moves to the ErrorMessage line and nothing but a line end follows the
  // marker.
  struct Case {
    const char* path;
    QByteArray answer;
  } cases[] = {
      {"/ok", "Response Code: 200\r\nResponse Text: OK\r\n" + kMarker + kOkBody + "\r\n"},
      {"/error", "Errorcode: 400\r\nMessage: Bad Request\r\nErrorMessage: " + kErrorBody +
                     "\r\nResponse Code: 400\r\nResponse Text: Bad Request\r\n" + kMarker + "\r\n"},
      // Redirects are not followed: the redirect itself is the answer.
      {"/redirect", "Response Code: 302\r\nResponse Text: Found\r\n" + kMarker + "moved\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const QString request = workPath("REQ1.xml");
    const QString answer = workPath("REQ1-ok.xml");
    // The cases share their file names, so the previous answer is removed here and the recorded
    // requests are cleared at the end of the round. Without that a case could pass on the result
    // of the one before.
    QFile::remove(answer);
    // The request mixes a bare LF with CR LF, has an empty line and ends without a line break, to
    // cover each way a line can end. C3 A9 is é in UTF-8 and must not be converted.
    writeFile(request, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\xc3\xa9</a>\r\n\r\n<b/>");
    const ProgramRun r = post(request, c.path);
    EXPECT_EQ(r.exitCode, 0) << r.stdErr.toStdString();
    EXPECT_EQ(readFile(answer), c.answer);
    EXPECT_EQ(filesIn(work_->path()), QStringList({"REQ1-ok.xml", "REQ1.xml"}));  // no temporary file left
    const auto reqs = requests();
    ASSERT_EQ(reqs.size(), 1);
    EXPECT_EQ(reqs[0]["method"].toString(), "POST");
    // The request's lines are sent joined with CR LF, the last one too, bytes unchanged.
    EXPECT_EQ(body(reqs[0]), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>\xc3\xa9</a>\r\n\r\n<b/>\r\n"));
    EXPECT_EQ(header(reqs[0], "Content-Type"), "application/xml; charset=UTF-8");
    EXPECT_EQ(header(reqs[0], "Accept"), "application/xml");
    EXPECT_EQ(header(reqs[0], "User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_TRUE(reqs[0]["tls"].toString() == "TLSv1.2" || reqs[0]["tls"].toString() == "TLSv1.3");
    clearRequests();
  }
}

TEST_F(Taxlink, ContentTypeWithoutCharsetHasNoParameter) {
  const QString request = workPath("REQ2.xml");
  writeFile(request, "<a/>");
  EXPECT_EQ(post(request, "/ok", false).exitCode, 0);
  const auto reqs = requests();
  ASSERT_EQ(reqs.size(), 1);
  EXPECT_EQ(header(reqs[0], "Content-Type"), "application/xml");
}

// The server answers after 1.5 s; with the limits divided by 20 an invoice data or digest query
// waits 3 s for it, every other request 0.75 s.
TEST_F(Taxlink, LongReadTimeOutOnlyForInvoiceDataQueries) {
  // The second body has a closing tag in lower case that does not match its opening tag. It still
  // gets the long limit, so the closing tag is enough and its case does not matter.
  struct Case {
    const char* body;
    bool answered;
  } cases[] = {
      {"<QueryInvoiceDataRequest>\n</QueryInvoiceDataRequest>", true},
      {"<x>\n</queryinvoicedigestrequest>", true},
      {"<ManageInvoiceRequest>\n</ManageInvoiceRequest>", false},
  };
  QProcessEnvironment env;
  // Undivided, the two limits are 60 s and 15 s; divided by 20 they are 3 s and 0.75 s, with the
  // server's 1.5 s between them.
  env.insert(platform::kHelperTestTimeDivisorEnv, "20");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const QString request = workPath("REQ3.xml");
    const QString answer = workPath("REQ3-ok.xml");
    QFile::remove(answer);
    writeFile(request, c.body);
    const ProgramRun r = post(request, "/ok?delay=1500", true, env);
    EXPECT_EQ(QFile::exists(answer), c.answered);
    EXPECT_EQ(r.exitCode, c.answered ? 0 : 1);
    if (!c.answered) {
      EXPECT_TRUE(r.stdErr.contains("Időtúllépés")) << r.stdErr.toStdString();
    }
  }
}

// The answer is written as it arrives; one above the setting (whole MB) leaves no file at all.
TEST_F(Taxlink, AnswerAboveTheLimitIsRefused) {
  // The helper is a separate process and takes the limit from the stored settings. The test stops
  // if the write fails, since the sizes below mean nothing without it.
  ASSERT_TRUE(platform::SettingsStore::write(platform::Store::User, "Software\\TAXLINK\\", "Max valasz MB", "2"));
  const QString request = workPath("REQ4.xml");
  const QString answer = workPath("REQ4-ok.xml");
  writeFile(request, "<a/>");
  ProgramRun r = post(request, "/big?mb=2");
  EXPECT_EQ(r.exitCode, 0) << r.stdErr.toStdString();
  // A body of exactly 2 MB, 2097152 bytes, is accepted. The lines written around it make the file
  // larger but do not count towards the limit.
  EXPECT_EQ(QFileInfo(answer).size(), 2 * 1024 * 1024 + ("Response Code: 200\r\nResponse Text: OK\r\n" + kMarker + "\r\n").size());
  r = post(request, "/big?mb=3");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.stdErr.contains("A válasz nagyobb a megengedett 2 MB-nál")) << r.stdErr.toStdString();
  // The accepted run above left an answer under this name; the refused run must remove that one as
  // well as its own partial data.
  EXPECT_FALSE(QFile::exists(answer));
  EXPECT_EQ(filesIn(work_->path()), QStringList({"REQ4.xml"}));
}

// The request files exist so that a refusal comes from the arguments and not from a missing file.
// van.xml and van.XML are two files here, which needs a file system that tells upper and lower
// case apart.
TEST_F(Taxlink, RefusedArgumentsSendNothing) {
  writeFile(workPath("van.xml"), "<a/>");
  writeFile(workPath("van.XML"), "<a/>");
  writeFile(workPath("van.txt"), "<a/>");
  const QString good = url("/ok");
  // No arguments at all, wrong arguments and a file that cannot be opened have different messages.
  // A value of blanks counts as missing.
  struct Case {
    QStringList args;
    QString message;
  } cases[] = {
      {{}, "Ez az alkalmazás önállóan nem futtatható!"},
      {{"url:" + good}, "Hibás paraméterezés!"},
      {{"url:   ", "file:" + workPath("van.xml")}, "Hibás paraméterezés!"},
      {{"url:" + good, "file:  "}, "Hibás paraméterezés!"},
      // A value that would add a header of its own.
      {{"url:" + good, "file:" + workPath("van.xml"), "charset:UTF-8\r\nX-Masik: 1"}, "Hibás paraméterezés!"},
      // The answer would overwrite the request.
      {{"url:" + good, "file:" + workPath("van.XML")}, "Hibás paraméterezés!"},
      {{"url:" + good, "file:" + workPath("van.txt")}, "Hibás paraméterezés!"},
      {{"url:" + good, "file:" + workPath("nincs.xml")}, "Fájl megnyitása nem sikerült: " + workPath("nincs.xml")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const ProgramRun r = run("taxlink", c.args);
    EXPECT_EQ(r.exitCode, 1);
    // The whole error text is compared, so nothing else may be written beside the one message.
    EXPECT_EQ(r.stdErr.trimmed(), "Figyelem: " + c.message);
  }
  EXPECT_TRUE(requests().isEmpty());
  EXPECT_EQ(filesIn(work_->path()), QStringList({"van.XML", "van.txt", "van.xml"}));
  // For this name the answer would have gone into the request file itself, so its content is
  // checked too.
  EXPECT_EQ(readFile(workPath("van.txt")), "<a/>");
}

TEST_F(Taxlink, UntrustedOrBrokenAnswerLeavesNoAnswerFile) {
  for (const char* listener : {"selfsigned", "wronghost", "good"}) {
    SCOPED_TRACE(listener);
    // Two listeners fail on their certificate before any request is sent. The good one is trusted
    // but answers with a body that breaks off.
    const bool broken = QByteArray(listener) == "good";  // an answer that breaks off is no answer
    const QString request = workPath("REQ4.xml");
    const QString answer = workPath("REQ4-ok.xml");
    writeFile(request, "<a/>");
    // If this file survived a failed run, the caller would take the old answer for the new one.
    writeFile(answer, "Response Code: 200\r\nregi valasz");  // left from an earlier run
    const ProgramRun r =
        run("taxlink", {"charset:UTF-8", "file:" + request, "url:" + url(broken ? "/truncated" : "/ok", listener)});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.stdErr.contains("Sikertelen HTTPS kapcsolat")) << r.stdErr.toStdString();
    EXPECT_EQ(filesIn(work_->path()), QStringList({"REQ4.xml"}));
  }
  EXPECT_EQ(requests().size(), 1);  // only the one that broke off reached a server
}

// The main program's argument text, read by the ordinary rule: a quoted path with blanks is one
// argument without its quotes; a repeated name keeps its last value; unknown names are ignored.
TEST_F(Taxlink, QuotedPathWithBlanksAndRepeatedName) {
  const QString request = workPath("mappa szóközzel/REQ 5.xml");
  writeFile(request, "<a/>");
  // The first address uses the name in capitals and points to a port other than the fixture's; the
  // run succeeds only if the later url in small letters replaces it, so the case of names does not
  // matter. Both paths are filled in by one arg call, so a percent sign in the first is not taken
  // for a placeholder.
  const QString text = QStringLiteral("charset:UTF-8 file:\"%1\" URL:\"https://127.0.0.1:9/nem\" valami egyeb:1 url:\"%2\"")
                           .arg(request, url("/ok"));
  QProcess p;
  // splitCommand cuts the text at blanks outside quotes and drops the quotes, so the path with
  // blanks arrives as one argument.
  p.start(platform::helperProgramPath(programDir(), "taxlink"), QProcess::splitCommand(text));
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  EXPECT_TRUE(readFile(workPath("mappa szóközzel/REQ 5-ok.xml")).startsWith("Response Code: 200\r\n"));
}

TEST_F(Taxlink, ProxyFromSettingsOnlyAndItsPasswordStaysSecret) {
  const QString key = QStringLiteral("Software\\TAXLINK\\Proxy");
  using platform::SettingsStore;
  using platform::Store;
  SettingsStore::write(Store::User, key, "Proxy Server", "127.0.0.1");
  SettingsStore::write(Store::User, key, "Proxy Port", QString::number(port("proxy")));
  SettingsStore::write(Store::User, key, "Proxy Username", "proxyfelh");
  SettingsStore::write(Store::User, key, "Proxy Password", "Pr0xyTitok");
  SettingsStore::write(Store::User, key, "Basic Auth", "1");
  const QString request = workPath("REQ6.xml");
  writeFile(request, "<a/>");
  const ProgramRun r = post(request, "/ok");
  EXPECT_EQ(r.exitCode, 0) << r.stdErr.toStdString();
  const auto reqs = requests();
  // One run makes two entries: the CONNECT that opens the tunnel at the proxy, then the POST that
  // reaches the real server through it.
  ASSERT_EQ(reqs.size(), 2);
  EXPECT_EQ(reqs[0]["listener"].toString(), "proxy");
  EXPECT_EQ(reqs[0]["method"].toString(), "CONNECT");
  // The proxy is told only the host and port of the target; the path /ok travels inside the
  // tunnel.
  EXPECT_EQ(reqs[0]["path"].toString(), QString("127.0.0.1:%1").arg(port("good")));
  // Basic authentication is the Base64 form of name, colon and password.
  EXPECT_EQ(header(reqs[0], "Proxy-Authorization"), "Basic " + QByteArray("proxyfelh:Pr0xyTitok").toBase64());
  EXPECT_EQ(reqs[1]["listener"].toString(), "good");
  EXPECT_FALSE(readFile(workPath("REQ6-ok.xml")).contains("Pr0xyTitok"));

  // A proxy that cannot be reached: the run fails without naming the password.
  SettingsStore::write(Store::User, key, "Proxy Port", "9");
  // The answer of the successful run is still in place when this one starts, so the last check
  // also shows that a failure removes it.
  const ProgramRun failed = post(request, "/ok");
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_FALSE(failed.stdErr.isEmpty());
  EXPECT_FALSE(failed.stdErr.contains("Pr0xyTitok"));
  EXPECT_FALSE(QFile::exists(workPath("REQ6-ok.xml")));
}

}  // namespace
}  // namespace helpertest
