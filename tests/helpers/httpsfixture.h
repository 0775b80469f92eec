#pragma once
// Fixture of the helper program tests: a test CA made with openssl, HTTPS servers on loopback
// (fakeserver.py) that record every request, the helpers' settings in a TempEnv, a work folder,
// and a way to run a helper program and see what it left.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "tests/support/testenv.h"

namespace helpertest {

// The bodies that fakeserver.py answers with.
inline QByteArray okBody() {
  static constexpr char bytes[] = "<?xml version=\"1.0\"?>\r\n<valasz>\xc3\xa1rv\xc3\xadzt\xc5\xb1r\xc5\x91\n\xff\x00</valasz>";
  return QByteArray(bytes, sizeof bytes - 1);
}
inline QByteArray errorBody() { return QByteArray("<hiba>rossz k\xc3\xa9r\xc3\xa9s</hiba>"); }

struct ProgramRun {
  int exitCode = -1;
  QString stdErr;
  bool finished = false;
};

class HttpsFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // "https://127.0.0.1:<port>" + path on one of the listeners ("good", "selfsigned", "wronghost").
  static QString url(const QString& path, const QString& listener = QStringLiteral("good"));
  static int port(const QString& listener);
  // build/bin, the program folder with the helpers in its SSL sub-folder.
  static QString programDir();

  // Runs build/bin/SSL/<program> with the arguments and waits for it (at most 30 s).
  ProgramRun run(const QString& program, const QStringList& args,
                 const QProcessEnvironment& extra = QProcessEnvironment());
  // The requests the servers got since the test began.
  static QList<QJsonObject> requests();
  static void clearRequests();
  // Puts a file where the servers answer it at "/files/<name>"; an empty name list removes them all.
  static void serveFile(const QString& name, const QByteArray& content);
  static void removeServedFiles();
  static QByteArray header(const QJsonObject& request, const QString& name);
  static QByteArray body(const QJsonObject& request);

  QString workPath(const QString& name) const { return work_->path() + "/" + name; }
  static QByteArray readFile(const QString& path);
  static void writeFile(const QString& path, const QByteArray& data);
  // Names of the files in a folder (to see that no temporary file was left behind).
  static QStringList filesIn(const QString& dir);

  std::unique_ptr<testsupport::TempEnv> env_;
  std::unique_ptr<QTemporaryDir> work_;

 private:
  static QString setupError_;
};

}  // namespace helpertest
