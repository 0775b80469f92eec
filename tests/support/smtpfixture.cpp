/*
 * Runs one mail test server for a whole test suite and reads back what it logged. SetUpTestSuite
 * makes the certificates, starts the server on the same temporary folder and publishes the CA
 * file's path in the environment; SetUp then gives each test a new work folder and empty logs. The
 * log readers parse one JSON object per line from the server's folder, which is held in a static
 * shared by all suites of the process.
 */
#include "tests/support/smtpfixture.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include "platform/process/helperprotocol.h"
#include "tests/support/serverprocess.h"
#include "tests/support/testcerts.h"

namespace testsupport {
namespace {

struct Suite {
  std::unique_ptr<QTemporaryDir> dir;
  ServerProcess server;
};
Suite& suite() {
  static Suite s;
  return s;
}

QList<QJsonObject> jsonLines(const QString& name) {
  QList<QJsonObject> list;
  QFile log(suite().dir->path() + "/" + name);
  // A log that cannot be opened counts as having no entries.
  if (!log.open(QIODevice::ReadOnly)) return list;
  for (const QByteArray& line : log.readAll().split('\n'))
    if (!line.trimmed().isEmpty()) list << QJsonDocument::fromJson(line).object();
  return list;
}

}  // namespace

QString SmtpFixture::setupError_;

void SmtpFixture::SetUpTestSuite() {
  Suite& s = suite();
  if (s.server.running()) return;
  s.dir = std::make_unique<QTemporaryDir>();
  setupError_ = makeTestCertificates(s.dir->path());
  // A failure is kept in setupError_ and ends the setup here; SetUp() then fails each test with
  // it.
  if (!setupError_.isEmpty()) return;
  setupError_ = s.server.start(qEnvironmentVariable("BRENVIK_SOURCE_DIR") + "/tests/support/smtpserver.py", s.dir->path());
  if (!setupError_.isEmpty()) return;
  qputenv(platform::kHelperTestCaFileEnv, (s.dir->path() + "/ca.pem").toUtf8());
}

void SmtpFixture::TearDownTestSuite() {
  Suite& s = suite();
  // The server has to end first, as it was started on the folder deleted next.
  s.server.stop();
  s.dir.reset();
}

void SmtpFixture::SetUp() {
  ASSERT_TRUE(setupError_.isEmpty()) << setupError_.toStdString();
  env_ = std::make_unique<TempEnv>();
  work_ = std::make_unique<QTemporaryDir>();
  clearMessages();
}

void SmtpFixture::clearMessages() {
  for (const char* name : {"messages.jsonl", "auth.jsonl"}) {
    QFile f(suite().dir->path() + "/" + name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) ADD_FAILURE() << "cannot clear " << name;
  }
}

void SmtpFixture::TearDown() {
  work_.reset();
  env_.reset();
}

int SmtpFixture::port(const QString& listener) { return suite().server.port(listener); }

QList<QJsonObject> SmtpFixture::messages() { return jsonLines(QStringLiteral("messages.jsonl")); }
QList<QJsonObject> SmtpFixture::authAttempts() { return jsonLines(QStringLiteral("auth.jsonl")); }

QString SmtpFixture::partText(const QJsonObject& message, const QString& type) {
  // Parts with a file name are passed over, so a text/plain attachment is not taken for the
  // text/plain body. The first match wins.
  for (const QJsonValue& p : message.value("parts").toArray())
    if (p.toObject().value("type").toString() == type && p.toObject().value("filename").toString().isEmpty())
      return p.toObject().value("text").toString();
  return QString();
}

QList<QJsonObject> SmtpFixture::attachmentsOf(const QJsonObject& message) {
  QList<QJsonObject> list;
  for (const QJsonValue& p : message.value("parts").toArray())
    if (!p.toObject().value("filename").toString().isEmpty()) list << p.toObject();
  return list;
}

}  // namespace testsupport
