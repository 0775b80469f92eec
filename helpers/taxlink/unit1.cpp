// taxlink: posts one request file to one URL of the tax authority's online invoice API and
// leaves the answer beside the request ("...-ok.xml"). The main program builds the request and
// reads the answer; this program knows nothing of the API.
#include <QFile>
#include <QSaveFile>

#include "helpers/helperframe.h"
#include "helpers/httptransfer.h"
#include "platform/process/helperprotocol.h"

namespace taxlink {

class TForm1 : public helpers::HelperFrame {
 public:
  using HelperFrame::HelperFrame;

  // The request body: the file's lines, each followed by CR LF, their bytes unchanged.
  static QByteArray requestBody(const QByteArray& content) {
    QByteArray body;
    body.reserve(content.size() + 64);
    qsizetype start = 0;
    const qsizetype n = content.size();
    while (start < n) {
      qsizetype end = start;
      while (end < n && content[end] != '\r' && content[end] != '\n') ++end;
      body += content.mid(start, end - start) + "\r\n";
      if (end < n && content[end] == '\r' && end + 1 < n && content[end + 1] == '\n') ++end;
      start = end + 1;
    }
    return body;
  }

 protected:
  // The largest answer taken, from the user's "Software\TAXLINK\" setting "Max valasz MB"
  // (whole megabytes, default 64).
  static qint64 answerLimitBytes() {
    bool ok = false;
    const qint64 mb = GetRegFuggo(true, QString(), QStringLiteral("64"), QStringLiteral("Max valasz MB")).trimmed().toLongLong(&ok);
    return (ok && mb > 0 ? mb : 64) * 1024 * 1024;
  }

  int FormCreate() override {
    if (!hasArguments()) return noArguments();
    const QString url = argument("URL").trimmed();
    const QString file = argument("FILE").trimmed();
    const QString charset = argument("CHARSET").trimmed();
    if (url.isEmpty() || file.isEmpty() || !headerSafe(charset)) return badParameters();
    const QString answer = platform::helperAnswerPath(file, QStringLiteral(".xml"), QStringLiteral("-ok.xml"));
    if (answer.isEmpty()) return badParameters();  // the answer would overwrite the request

    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return cannotOpen(file);
    const helpers::ProxyParams proxy = ProxySettings();
    const QByteArray content = in.readAll();
    if (in.error() != QFileDevice::NoError) return cannotOpen(file);
    in.close();
    const QByteArray body = requestBody(content);

    const QByteArray lower = body.toLower();
    const bool longQuery =
        lower.contains("</queryinvoicedatarequest>") || lower.contains("</queryinvoicedigestrequest>");
    using namespace platform::helperlimits;
    helpers::HttpTransfer http(url, longQuery ? kTaxlinkQueryReadMs : kTaxlinkReadMs, kTaxlinkTotalMs);
    QByteArray contentType = "application/xml";
    if (!charset.isEmpty()) contentType += "; charset=" + charset.toUtf8();
    http.setHeader("Content-Type", contentType);
    http.setHeader("Accept", "application/xml");
    http.setProxy(proxy);
    http.setPostBody(body);

    // A stale answer must not outlive this run, and nothing is sent that could not be answered.
    if (!removeStale(answer)) return cannotCreate(answer);
    // The answer goes to its file as it arrives, under a temporary name until it is whole; one
    // larger than the limit is refused and leaves no file.
    const qint64 limit = answerLimitBytes();
    QSaveFile out(answer);
    if (!out.open(QIODevice::WriteOnly)) return cannotCreate(answer);
    qint64 received = 0;
    bool headWritten = false, tooLarge = false, writeFailed = false;
    long headStatus = 0;
    const auto writeHead = [&](long status) {
      headWritten = true;
      headStatus = status;
      const QByteArray head = answerBeforeBody(status, http.statusText());
      if (out.write(head) != head.size()) writeFailed = true;
    };
    http.setBodySink([&](long status, const char* data, size_t size) {
      received += qint64(size);
      if (received > limit) {
        tooLarge = true;
        return false;
      }
      if (!headWritten) writeHead(status);
      if (out.write(data, qint64(size)) != qint64(size)) writeFailed = true;
      return !writeFailed;
    });
    const helpers::HttpResponse r = http.perform();
    if (tooLarge) {
      out.cancelWriting();
      return failure(QStringLiteral("A válasz nagyobb a megengedett %1 MB-nál, ezért nem került mentésre.")
                         .arg(limit / (1024 * 1024)));
    }
    if (!r.answered || writeFailed) {
      out.cancelWriting();
      return writeFailed ? cannotCreate(answer) : failure(r.error);
    }
    if (!headWritten) writeHead(r.status);
    const QByteArray tail = answerAfterBody(headStatus, http.statusText());
    if (writeFailed || out.write(tail) != tail.size() || !out.commit()) return cannotCreate(answer);
    return Done;
  }
};

}  // namespace taxlink

int main(int argc, char** argv) {
  taxlink::TForm1 form(QStringLiteral("taxlink"), helpers::argumentList(argc, argv));
  return form.run();
}
