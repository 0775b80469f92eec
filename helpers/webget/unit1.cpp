// webget: downloads one URL into a file. The caller judges success by the file alone, so the
// file appears only when the whole body of a successful answer has arrived.
#include <QFileInfo>
#include <QSaveFile>
#include <memory>

#include "helpers/helperframe.h"
#include "helpers/httptransfer.h"
#include "platform/process/helperprotocol.h"

namespace webget {

class TForm1 : public helpers::HelperFrame {
 public:
  using HelperFrame::HelperFrame;

 protected:
  int FormCreate() override {
    if (!hasArguments()) return noArguments();
    const QString url = argument("URL").trimmed();
    const QString file = argument("FILE").trimmed();
    const QString auth = argument("AUTH");
    // TLS names a version for old servers; the program never goes below TLS 1.2, so the value
    // is read and has no effect.
    if (url.isEmpty() || file.isEmpty() || !headerSafe(auth)) return badParameters();

    // An earlier file at the target would pass for this run's download.
    if (!removeStale(file)) return cannotCreate(file);

    using namespace platform::helperlimits;
    helpers::HttpTransfer http(url, kWebgetReadMs, 0);
    http.setLowSpeedLimit(kWebgetLowSpeedBytes, kWebgetLowSpeedMs);
    if (!auth.isEmpty()) http.setHeader("Authorization", "Basic " + auth.toUtf8());
    http.enableCookies();

    std::unique_ptr<QSaveFile> out;
    bool createFailed = false;
    http.setBodySink([&](long status, const char* data, size_t size) {
      if (status < 200 || status >= 300) return true;  // an error page is not the file
      if (!out) {
        out = std::make_unique<QSaveFile>(file);
        if (!out->open(QIODevice::WriteOnly)) {
          createFailed = true;
          return false;
        }
      }
      return out->write(data, qint64(size)) == qint64(size);
    });
    const helpers::HttpResponse r = http.perform();
    if (createFailed) return cannotCreate(file);
    if (!r.answered) {
      if (out) out->cancelWriting();
      return failure(r.error);
    }
    if (r.status < 200 || r.status >= 300)
      return failure(QStringLiteral("A kiszolgáló hibát jelzett: %1 %2").arg(r.status).arg(QString::fromLatin1(r.statusText)));
    if (!out) return failure(QStringLiteral("A kiszolgáló üres választ adott."));
    if (!out->commit()) return cannotCreate(file);
    return Done;
  }
};

}  // namespace webget

int main(int argc, char** argv) {
  webget::TForm1 form(QStringLiteral("webget"), helpers::argumentList(argc, argv));
  return form.run();
}
