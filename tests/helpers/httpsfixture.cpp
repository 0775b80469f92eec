/*
 * Runs helper programs as child processes against a local HTTPS server and reads back what that
 * server logged. The server, its certificates and its folder are made once and shared through
 * suite(), while SetUp gives each test its own settings environment, work folder and emptied
 * request log. Certificates come before the server start, and the CA variable is set before any
 * helper runs, because run() copies this process's environment into the child.
 */
#include "tests/helpers/httpsfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include "platform/process/helperprotocol.h"
#include "tests/support/serverprocess.h"
#include "tests/support/testcerts.h"

namespace helpertest {
namespace {

// Members are destroyed in reverse order, so the server object goes before the folder it was
// started in.
struct Suite {
  std::unique_ptr<QTemporaryDir> dir;
  testsupport::ServerProcess server;
};
Suite& suite() {
  static Suite s;
  return s;
}

QString sourceDir() { return qEnvironmentVariable("BRENVIK_SOURCE_DIR", QStringLiteral(BRENVIK_BUILD_SOURCE_DIR)); }

}  // namespace

// Empty means ready. SetUpTestSuite only stores the error here; SetUp turns it into a failure of
// each test.
QString HttpsFixture::setupError_;

void HttpsFixture::SetUpTestSuite() {
  Suite& s = suite();
  if (s.server.running()) return;
  s.dir = std::make_unique<QTemporaryDir>();
  setupError_ = testsupport::makeTestCertificates(s.dir->path());
  if (!setupError_.isEmpty()) return;
  setupError_ = s.server.start(sourceDir() + "/tests/helpers/fakeserver.py", s.dir->path());
  if (!setupError_.isEmpty()) return;
  qputenv(platform::kHelperTestCaFileEnv, (s.dir->path() + "/ca.pem").toUtf8());
  // Proxies of the environment must never be used: point them at a port where nothing listens.
  for (const char* name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "ALL_PROXY", "all_proxy"})
    qputenv(name, "http://127.0.0.1:9");
}

void HttpsFixture::TearDownTestSuite() {
  Suite& s = suite();
  s.server.stop();
  s.dir.reset();
}

void HttpsFixture::SetUp() {
  ASSERT_TRUE(setupError_.isEmpty()) << setupError_.toStdString();
  env_ = std::make_unique<testsupport::TempEnv>();
  work_ = std::make_unique<QTemporaryDir>();
  clearRequests();
}

void HttpsFixture::clearRequests() {
  QFile log(suite().dir->path() + "/requests.jsonl");
  ASSERT_TRUE(log.open(QIODevice::WriteOnly | QIODevice::Truncate));
}

void HttpsFixture::TearDown() {
  qunsetenv(platform::kHelperTestTimeDivisorEnv);
  work_.reset();
  env_.reset();
}

void HttpsFixture::serveFile(const QString& name, const QByteArray& content) {
  writeFile(suite().dir->path() + "/files/" + name, content);
}

void HttpsFixture::removeServedFiles() {
  QDir files(suite().dir->path() + "/files");
  // Only files directly in the folder go, sub-folders stay. A folder that does not exist lists
  // nothing, so this may run before any serveFile.
  for (const QString& f : files.entryList(QDir::Files | QDir::Hidden)) files.remove(f);
}

int HttpsFixture::port(const QString& listener) { return suite().server.port(listener); }

QString HttpsFixture::url(const QString& path, const QString& listener) {
  // The path is filled in last, so percent escapes in it, such as %20, are not taken for place
  // markers.
  return QStringLiteral("https://127.0.0.1:%1%2").arg(port(listener)).arg(path);
}

QString HttpsFixture::programDir() {
  return qEnvironmentVariable("BRENVIK_PROGRAM_DIR", QStringLiteral(BRENVIK_BUILD_PROGRAM_DIR));
}

ProgramRun HttpsFixture::run(const QString& program, const QStringList& args, const QProcessEnvironment& extra) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Values in extra replace inherited ones of the same name.
  env.insert(extra);
  p.setProcessEnvironment(env);
  p.start(platform::helperProgramPath(programDir(), program), args);
  ProgramRun r;
  // False also when the program could not start. After a kill, the second wait below lets the
  // process end before its output is read; exitCode means something only if finished is true.
  r.finished = p.waitForFinished(30000);
  if (!r.finished) p.kill();
  p.waitForFinished(3000);
  r.exitCode = p.exitCode();
  r.stdErr = QString::fromUtf8(p.readAllStandardError());
  return r;
}

QList<QJsonObject> HttpsFixture::requests() {
  QList<QJsonObject> list;
  QFile log(suite().dir->path() + "/requests.jsonl");
  if (!log.open(QIODevice::ReadOnly)) return list;
  // The log holds one JSON object per line, and its last line break leaves an empty piece, which
  // is skipped. A line that does not parse still counts, as an empty object.
  for (const QByteArray& line : log.readAll().split('\n'))
    if (!line.trimmed().isEmpty()) list << QJsonDocument::fromJson(line).object();
  return list;
}

QByteArray HttpsFixture::header(const QJsonObject& request, const QString& name) {
  // Headers are logged as [name, value] pairs; the first match wins, and an absent header looks
  // the same as an empty one.
  for (const QJsonValue& h : request.value("headers").toArray()) {
    const QJsonArray pair = h.toArray();
    if (pair.at(0).toString().compare(name, Qt::CaseInsensitive) == 0) return pair.at(1).toString().toUtf8();
  }
  return QByteArray();
}

QByteArray HttpsFixture::body(const QJsonObject& request) {
  return QByteArray::fromBase64(request.value("body").toString().toLatin1());
}

QByteArray HttpsFixture::readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void HttpsFixture::writeFile(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  // A failed ASSERT leaves only this function; the calling test goes on.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(data);
}

QStringList HttpsFixture::filesIn(const QString& dir) {
  return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace helpertest
