#pragma once
// A Python test server of the repository, started as `<script> --dir <folder>` with the system's
// interpreter: it prints its ports as one JSON line and ends when its standard input closes.
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <memory>

namespace testsupport {

class ServerProcess {
 public:
  // Empty when the server runs and gave its ports, else what failed.
  QString start(const QString& script, const QString& dir);
  void stop();
  bool running() const { return process_ != nullptr; }
  int port(const QString& name) const { return ports_.value(name).toInt(); }

 private:
  std::unique_ptr<QProcess> process_;
  QJsonObject ports_;
};

}  // namespace testsupport
