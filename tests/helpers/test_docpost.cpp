// docpost against HTTPS servers on loopback.
#include <QFile>
#include <QRegularExpression>

#include "tests/helpers/httpsfixture.h"

namespace helpertest {
namespace {

// Fields hold empty bytes where the part's head has no such entry, so an empty fileName marks a
// plain form field.
struct FormPart {
  QByteArray name, fileName, contentType, data;
};

// The parts of a multipart/form-data body, in the order sent.
QList<FormPart> formParts(const QByteArray& contentType, const QByteArray& body) {
  QList<FormPart> parts;
  const qsizetype b = contentType.indexOf("boundary=");
  if (b < 0) return parts;
  // 9 is the length of "boundary=". All text after it is taken, so the boundary has to be the last
  // parameter of the header; quotes around it are dropped.
  const QByteArray boundary = "--" + contentType.mid(b + 9).replace("\"", "");
  qsizetype at = body.indexOf(boundary);
  while (at >= 0) {
    const qsizetype start = at + boundary.size();
    // The boundary followed by "--" closes the body.
    if (body.mid(start, 2) == "--") break;
    // The CR LF before a boundary belongs to the boundary and not to the data, so it is part of
    // the search. For "--B\r\nH\r\n\r\nX\r\n--B--", start is 3 and next is 11; the part is the 6
    // bytes from 5, "H\r\n\r\nX", which splits into head "H" and data "X". The search then resumes
    // at 13.
    const qsizetype next = body.indexOf("\r\n" + boundary, start);
    if (next < 0) break;
    const QByteArray part = body.mid(start + 2, next - start - 2);  // after the CR LF of the boundary line
    const qsizetype split = part.indexOf("\r\n\r\n");
    const QByteArray head = part.left(split);
    FormPart p;
    p.data = part.mid(split + 4);
    // The leading blank keeps this pattern from matching inside filename="...".
    const auto name = QRegularExpression(" name=\"([^\"]*)\"").match(QString::fromUtf8(head));
    const auto file = QRegularExpression("filename=\"([^\"]*)\"").match(QString::fromUtf8(head));
    const auto type = QRegularExpression("Content-Type: (\\S+)").match(QString::fromUtf8(head));
    p.name = name.captured(1).toUtf8();
    p.fileName = file.captured(1).toUtf8();
    p.contentType = type.captured(1).toUtf8();
    parts << p;
    at = next + 2;
  }
  return parts;
}

class Docpost : public HttpsFixture {
 protected:
  void SetUp() override {
    // The base must run first: it makes the work folder that workPath reads.
    HttpsFixture::SetUp();
    pdf_ = workPath("A2025_00001.pdf");
    writeFile(pdf_, kPdf);
  }
  // A complete set that docpost accepts, so a test that changes one argument knows what caused the
  // refusal. The path selects the server's answer.
  QStringList validArgs(const QString& path = "/upload") const {
    return {"file:" + pdf_,        "url:" + url(path),   "adoszam:12345678", "bizonylatszam:A2025_00001",
            "hash:" + QString(64, 'A'), "ev:2020",       "ho:12",            "fileformat:1",
            "checksum:-123456"};
  }
  static constexpr char kPdfBytes[] = "%PDF-1.4\r\n\x00\xff\xfe binary\n%%EOF";
  // The length is given because the content holds a zero byte, where a plain C string would end.
  // With the bytes ff and fe, which are not valid UTF-8, it also shows up any handling as text.
  const QByteArray kPdf = QByteArray(kPdfBytes, sizeof kPdfBytes - 1);
  QString pdf_;
};

TEST_F(Docpost, FormFieldsInOrderAndAnswerBesideThePdf) {
  for (const bool withDir : {false, true}) {
    SCOPED_TRACE(withDir ? "DIR given" : "no DIR");
    QStringList args = validArgs();
    if (withDir) args << "dir:archiv";
    const ProgramRun r = run("docpost", args);
    EXPECT_EQ(r.exitCode, 0) << r.stdErr.toStdString();
    const auto reqs = requests();
    // ASSERT, because reqs[0] is read below; the same holds for the parts, eight fields and then
    // the file.
    ASSERT_EQ(reqs.size(), 1);
    EXPECT_EQ(reqs[0]["method"].toString(), "POST");
    EXPECT_EQ(header(reqs[0], "User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
    const QList<FormPart> parts = formParts(header(reqs[0], "Content-Type"), body(reqs[0]));
    ASSERT_EQ(parts.size(), 9);
    // Without a dir argument the form still carries the field, with the value "pdf".
    const QList<std::pair<QByteArray, QByteArray>> expected = {
        {"fileformat", "1"},  {"adoszam", "12345678"}, {"dir", withDir ? "archiv" : "pdf"},
        {"bizonylatszam", "A2025_00001"}, {"hash", QByteArray(64, 'A')}, {"ev", "2020"},
        {"ho", "12"},         {"checksum", "-123456"}};
    for (int i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(parts[i].name, expected[i].first);
      EXPECT_EQ(parts[i].data, expected[i].second) << parts[i].name.constData();
      EXPECT_TRUE(parts[i].fileName.isEmpty());
    }
    EXPECT_EQ(parts[8].name, "fileToUpload");
    EXPECT_EQ(parts[8].fileName, "A2025_00001.pdf");
    EXPECT_EQ(parts[8].contentType, "application/pdf");
    EXPECT_EQ(parts[8].data, kPdf);
    EXPECT_EQ(readFile(workPath("A2025_00001-ok.dat")),
              "Response Code: 200\r\nResponse Text: OK\r\n<<<<<<<<<<RESPONSE BODY>>>>>>>>>>\r\n"
              "UPLOADRESULTCODE 300\r\n<targetfile>HASHABC.pdf</targetfile>\r\n");
    EXPECT_EQ(filesIn(work_->path()), QStringList({"A2025_00001-ok.dat", "A2025_00001.pdf"}));
    // The next pass expects exactly one request again.
    clearRequests();
  }
}

TEST_F(Docpost, RefusedArgumentsSendNothing) {
  // The file exists, so its refusal comes from the upper-case extension and not from a failed
  // open.
  writeFile(workPath("szamla.PDF"), kPdf);
  const QString bad = QStringLiteral("Hibás paraméterezés!");
  struct Case {
    QString arg;  // replaces or adds one argument of a valid run
    QString message;
  } cases[] = {
      {"ev:2019", bad},
      {"ev:2100", bad},
      {"ho:0", bad},
      {"ho:13", bad},
      {"adoszam:12345678-1-42", bad},
      {"adoszam:1234567", bad},
      {"checksum:abc", bad},  // not a number counts as 0
      {"checksum:0", bad},
      {"fileformat:x", bad},
      {"hash:  ", bad},
      {"bizonylatszam:", bad},
      {"url: ", bad},
      {"file:" + workPath("szamla.PDF"), bad},  // the answer would overwrite the PDF
      {"file:" + workPath("nincs.pdf"), "Fájl megnyitása nem sikerült: " + workPath("nincs.pdf")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg.toStdString());
    QStringList args = validArgs();
    const QString name = c.arg.section(':', 0, 0);
    // The colon is part of the comparison: a case for "file" must not replace "fileformat:1" as
    // well. For "ev:2019" the name is "ev", and only "ev:2020" is exchanged.
    for (QString& a : args)
      if (a.startsWith(name + ":")) a = c.arg;
    const ProgramRun r = run("docpost", args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.stdErr.trimmed(), "Figyelem: " + c.message);
  }
  EXPECT_EQ(run("docpost", {}).stdErr.trimmed(), "Figyelem: Ez az alkalmazás önállóan nem futtatható!");
  EXPECT_TRUE(requests().isEmpty());
  // One check after all runs: no case left an answer file or a temporary file behind.
  EXPECT_EQ(filesIn(work_->path()), QStringList({"A2025_00001.pdf", "szamla.PDF"}));
}

TEST_F(Docpost, ErrorStatusAnswerAndNoAnswerWhenUntrusted) {
  const ProgramRun r = run("docpost", validArgs("/error"));
  // An HTTP error is still an answer: it is written to the answer file and the exit code stays 0.
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(readFile(workPath("A2025_00001-ok.dat")).startsWith("Errorcode: 400\r\nMessage: Bad Request\r\n"));

  QStringList args = validArgs();
  // The second url argument overrides the one from validArgs. This run has to come after the one
  // above, whose answer file is the stale one that must vanish.
  args << "url:" + url("/upload", "selfsigned");
  EXPECT_EQ(run("docpost", args).exitCode, 1);
  // The earlier answer is gone: it must not pass for this run's.
  EXPECT_EQ(filesIn(work_->path()), QStringList({"A2025_00001.pdf"}));
}

}  // namespace
}  // namespace helpertest
