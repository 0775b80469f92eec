// mailrelay: sends the message that a job file describes through the SMTP client, always over TLS
// and with authentication, and leaves "...-ok.dat" beside the job file only when the server
// accepted the message.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "helpers/helperframe.h"
#include "platform/mail/mailjob.h"
#include "platform/process/helperprotocol.h"
#include "platform/settings/szovegkever.h"

namespace mailrelay {

class TForm1 : public helpers::HelperFrame {
 public:
  using HelperFrame::HelperFrame;

 protected:
  int FormCreate() override {
    if (!hasArguments()) return noArguments();
    QString path = argument("/F").trimmed();
    if (path.size() >= 2 && path.startsWith('"') && path.endsWith('"')) path = path.mid(1, path.size() - 2);
    if (path.isEmpty()) return badParameters();
    const QString answer = platform::helperAnswerPath(path, QStringLiteral(".dat"), QStringLiteral("-ok.dat"));
    if (answer.isEmpty()) return badParameters();
    if (!removeStale(answer)) return cannotCreate(answer);
    QFile in(path);
    if (!QFileInfo(path).isFile() || !in.open(QIODevice::ReadOnly)) return cannotOpen(path);
    const QByteArray data = in.readAll();
    in.close();
    platform::mail::Job job;
    QString error;
    if (!platform::mail::readJob(data, &job, &error)) return message(error);
    const platform::mail::Result r = platform::mail::send(
        platform::mail::accountOf(job, platform::szovegVisszaallit(job.scrambledPassword)),
        platform::mail::messageOf(job));
    if (!r.ok) return message(QStringLiteral("Az üzenet elküldése nem sikerült: ") + r.error);
    if (!writeWholeFile(answer, QByteArray("OK\r\n"))) return cannotCreate(answer);
    return Done;
  }
};

}  // namespace mailrelay

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  mailrelay::TForm1 form(QStringLiteral("mailrelay"), helpers::argumentList(argc, argv));
  return form.run();
}
