// docpost: uploads the PDF of one electronic invoice with its identifying data to the e-invoice
// service as multipart form data and leaves the answer beside the PDF ("...-ok.dat").
#include <QFile>
#include <QFileInfo>

#include "helpers/helperframe.h"
#include "helpers/httptransfer.h"
#include "platform/process/helperprotocol.h"

namespace docpost {

// Handles one upload per run. FormCreate goes through fixed stages: arguments, PDF, old answer,
// request, new answer. The first stage that fails decides the returned result.
class TForm1 : public helpers::HelperFrame {
 public:
  using HelperFrame::HelperFrame;

 protected:
  // A number argument: a decimal integer, 0 when it is not one.
  int number(const QString& name) const {
    bool ok = false;
    const int v = argument(name).trimmed().toInt(&ok, 10);
    // The 0 doubles as the mark of a bad number: the check in FormCreate refuses 0 for all four
    // number arguments, so "EV=abc" is rejected just like a missing year.
    return ok ? v : 0;
  }

  int FormCreate() override {
    if (!hasArguments()) return noArguments();
    const QString url = argument("URL").trimmed();
    const QString file = argument("FILE").trimmed();
    const QString adoszam = argument("ADOSZAM");
    const QString bizonylatszam = argument("BIZONYLATSZAM");
    const QString hash = argument("HASH");
    const int ev = number("EV");
    const int ho = number("HO");
    const int checksum = number("CHECKSUM");
    const int fileformat = number("FILEFORMAT");
    QString dir = argument("DIR");
    if (dir.trimmed().isEmpty()) dir = QStringLiteral("pdf");

    // The tax number must have exactly 8 characters, counting any spaces, because it is not
    // trimmed. The document number and hash are trimmed only for this test and are sent as given.
    const bool valid = !url.isEmpty() && !file.isEmpty() && adoszam.size() == 8 && !bizonylatszam.trimmed().isEmpty() &&
                       !hash.trimmed().isEmpty() && ev >= 2020 && ev < 2100 && ho >= 1 && ho <= 12 && checksum != 0 &&
                       fileformat != 0;
    if (!valid) return badParameters();
    const QString answer = platform::helperAnswerPath(file, QStringLiteral(".pdf"), QStringLiteral("-ok.dat"));
    if (answer.isEmpty()) return badParameters();  // the answer would overwrite the PDF

    QFile in(file);
    if (!QFileInfo(file).isFile() || !in.open(QIODevice::ReadOnly)) return cannotOpen(file);
    const QByteArray pdf = in.readAll();
    // readAll() cannot report an error itself, so this check keeps a partly read PDF from being
    // uploaded.
    if (in.error() != QFileDevice::NoError) return cannotOpen(file);
    in.close();
    const helpers::ProxyParams proxy = ProxySettings();

    using namespace platform::helperlimits;
    helpers::HttpTransfer http(url, kDocpostReadMs, kDocpostTotalMs);
    http.setProxy(proxy);
    http.setForm({{"fileformat", QByteArray::number(fileformat)},
                  {"adoszam", adoszam.toUtf8()},
                  {"dir", dir.toUtf8()},
                  {"bizonylatszam", bizonylatszam.toUtf8()},
                  {"hash", hash.toUtf8()},
                  {"ev", QByteArray::number(ev)},
                  {"ho", QByteArray::number(ho)},
                  {"checksum", QByteArray::number(checksum)}},
                 "fileToUpload", QFileInfo(file).fileName().toUtf8(), "application/pdf", pdf);

    // Done before sending, so that after a failed upload an earlier answer cannot be taken for
    // this one's. Rejected arguments or an unreadable PDF return earlier and leave the old answer
    // in place.
    if (!removeStale(answer)) return cannotCreate(answer);
    const helpers::HttpResponse r = http.perform();
    if (!r.answered) return failure(r.error);
    // The HTTP status is stored with the body, so Done means that an answer arrived and was saved,
    // not that the service accepted the invoice.
    if (!writeWholeFile(answer, answerText(r.status, r.statusText, r.body))) return cannotCreate(answer);
    return Done;
  }
};

}  // namespace docpost

int main(int argc, char** argv) {
  docpost::TForm1 form(QStringLiteral("docpost"), helpers::argumentList(argc, argv));
  return form.run();
}
