/*
 * Starts the script, waits for its first output line and keeps the port numbers read from it;
 * stop() ends the process and leaves running() false, so that start() can be used again.
 */
#include "tests/support/serverprocess.h"

#include <QFileInfo>
#include <QJsonDocument>

namespace testsupport {

QString ServerProcess::start(const QString& script, const QString& dir) {
  process_ = std::make_unique<QProcess>();
  process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // The Debian packages the servers use (aiosmtpd) belong to the system's interpreter.
  const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                               : QStringLiteral("python3");
  const QString name = QFileInfo(script).fileName();
  process_->start(python, {script, QStringLiteral("--dir"), dir});
  if (!process_->waitForStarted(10000)) return name + " did not start: " + process_->errorString();
  // Output may arrive in pieces, so this waits until a whole line is there; the 10 s limit applies
  // to each wait, not to the total.
  while (!process_->canReadLine() && process_->waitForReadyRead(10000)) {
  }
  ports_ = QJsonDocument::fromJson(process_->readLine()).object();
  if (ports_.isEmpty()) return name + " gave no ports";
  return QString();
}

void ServerProcess::stop() {
  if (!process_) return;
  // Closing its input asks the server to end; it is killed only if it is still there after 3 s.
  process_->closeWriteChannel();
  if (!process_->waitForFinished(3000)) {
    process_->kill();
    process_->waitForFinished(3000);
  }
  process_.reset();
}

}  // namespace testsupport
