/*
 * Gives a test a private environment and disposable databases. TempEnv points the settings and
 * data folder variables into a temporary folder and puts the old values back at its end. DbTest
 * holds one TempEnv per test, creates databases on the chosen engine under unique names and drops
 * them in TearDown while that environment still stands.
 */
#include "tests/support/testenv.h"

#include <QCoreApplication>
#include <QDir>

#include "platform/db/sqliteengine.h"
#include "platform/settings/settingsstore.h"

namespace testsupport {
namespace {
// A null value means that the variable was not set before and removes it; an empty but non-null
// value is set as it is.
void setEnv(const char* name, const QByteArray& value) {
  if (value.isNull())
    qunsetenv(name);
  else
    qputenv(name, value);
}
}  // namespace

TempEnv::TempEnv()
    : oldMachine_(qgetenv(platform::SettingsStore::kMachineDirEnv)),
      oldUser_(qgetenv(platform::SettingsStore::kUserDirEnv)),
      oldData_(qgetenv(db::SqliteEngine::kDataDirEnv)) {
  // An unset variable is recorded as null, which setEnv tells apart from one that was set to an
  // empty text.
  if (!qEnvironmentVariableIsSet(platform::SettingsStore::kMachineDirEnv)) oldMachine_ = QByteArray();
  if (!qEnvironmentVariableIsSet(platform::SettingsStore::kUserDirEnv)) oldUser_ = QByteArray();
  if (!qEnvironmentVariableIsSet(db::SqliteEngine::kDataDirEnv)) oldData_ = QByteArray();
  QDir().mkpath(machineDir());
  QDir().mkpath(userDir());
  QDir().mkpath(dataDir());
  // The variables must point into the temporary folder before the writes below, or these would go
  // to the settings store that was in force before.
  qputenv(platform::SettingsStore::kMachineDirEnv, machineDir().toUtf8());
  qputenv(platform::SettingsStore::kUserDirEnv, userDir().toUtf8());
  qputenv(db::SqliteEngine::kDataDirEnv, dataDir().toUtf8());
  platform::SettingsStore::write(platform::Store::Machine, QStringLiteral("Software\\Oskavel\\Brenvik"),
                                 QStringLiteral("Adatbázis motor"), testEngine().name());
  // Tests never reach the maker's update site: a closed port on loopback stands in for it.
  platform::SettingsStore::write(platform::Store::Machine, QStringLiteral("Software\\Oskavel\\Brenvik\\Frissítés"),
                                 QStringLiteral("Webhely"), QStringLiteral("https://127.0.0.1:9"));
}

// The folder itself goes after this body, when dir_ is destroyed, so the variables no longer name
// it by then.
TempEnv::~TempEnv() {
  setEnv(platform::SettingsStore::kMachineDirEnv, oldMachine_);
  setEnv(platform::SettingsStore::kUserDirEnv, oldUser_);
  setEnv(db::SqliteEngine::kDataDirEnv, oldData_);
}

QString TempEnv::machineDir() const { return dir_.path() + "/machine"; }
QString TempEnv::userDir() const { return dir_.path() + "/user"; }
QString TempEnv::dataDir() const { return dir_.path() + "/data"; }

// Upper and lower case are alike; an unset or unknown value means SQLite.
bool usingPostgres() {
  const QString e = qEnvironmentVariable("BRENVIK_TEST_ENGINE").toLower();
  return e == QLatin1String("postgresql") || e == QLatin1String("postgres") || e == QLatin1String("pg");
}

const db::Engine& testEngine() { return db::engineByName(usingPostgres() ? "PostgreSQL" : "SQLite"); }

db::ConnectParams serverParams() {
  db::ConnectParams p;
  if (usingPostgres()) {
    p.login = qEnvironmentVariable("BRENVIK_PG_USER", "postgres");
    p.password = qEnvironmentVariable("BRENVIK_PG_PASSWORD");
    p.dataSource = qEnvironmentVariable("BRENVIK_PG_HOST", "127.0.0.1") + "\\" + qEnvironmentVariable("BRENVIK_PG_PORT", "5432");
  } else {
    p.login = QStringLiteral("sa");
    p.dataSource = QStringLiteral(".\\TESZT");
  }
  p.database = QStringLiteral("master");
  return p;
}

// Without a stem the running test's name is used, or "db" outside a test. For a test Save_Row2 in
// process 4711 the first name is t_saverow2_4711_1. The counter keeps names apart even where the
// cut to 30 characters makes them alike.
QString uniqueDbName(const QString& stem) {
  static int n = 0;
  QString base = stem;
  if (base.isEmpty()) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    base = info ? QString::fromLatin1(info->name()) : QStringLiteral("db");
  }
  QString clean;
  for (QChar c : base.toLower())
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) clean += c;
  return QStringLiteral("t_%1_%2_%3").arg(clean.left(30)).arg(QCoreApplication::applicationPid()).arg(++n);
}

void DbTest::SetUp() { env_ = std::make_unique<TempEnv>(); }

// Connections are ended before each drop, and the environment goes last because the SQLite data
// folder lies in it.
void DbTest::TearDown() {
  const db::ConnectParams p = serverParams();
  for (const QString& d : databases_) {
    testEngine().endConnections(p, d, nullptr);
    testEngine().dropDatabase(p, d, nullptr);
  }
  databases_.clear();
  env_.reset();
}

QString DbTest::createDatabase(const QString& stem) {
  const QString name = uniqueDbName(stem);
  QString error;
  const bool ok = testEngine().createDatabase(serverParams(), name, &error);
  EXPECT_TRUE(ok) << error.toStdString();
  // Only a database that was really created is listed for dropping; the name is returned either
  // way.
  if (ok) databases_ << name;
  return name;
}

// A failed open marks the test as failed but does not stop it, and the caller still gets the
// connection object.
std::unique_ptr<db::Connection> DbTest::connect(const QString& database, const QString& objectName) {
  auto c = std::make_unique<db::Connection>(objectName, &testEngine());
  db::ConnectParams p = serverParams();
  p.database = database;
  QString error;
  EXPECT_TRUE(c->open(p, &error)) << error.toStdString();
  return c;
}

}  // namespace testsupport
