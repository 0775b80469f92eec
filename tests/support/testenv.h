#pragma once
// Test support: every test gets its own settings stores and data folder, the engine chosen by
// BRENVIK_TEST_ENGINE (sqlite, the default, or postgresql), unique database names and cleanup
// that runs even when the test fails.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "platform/db/connection.h"
#include "platform/db/engine.h"

namespace testsupport {

// Redirects both settings stores and the data folder into a fresh temporary folder.
class TempEnv {
 public:
  TempEnv();
  ~TempEnv();
  QString path() const { return dir_.path(); }
  QString machineDir() const;
  QString userDir() const;
  QString dataDir() const;

 private:
  QTemporaryDir dir_;
  QByteArray oldMachine_, oldUser_, oldData_;
};

bool usingPostgres();
// The engine the tests run on; also written into the test's machine settings.
const db::Engine& testEngine();
// Login and data source of the test server (PostgreSQL from BRENVIK_PG_HOST/PORT/USER/PASSWORD;
// SQLite: this computer with the data folder of the TempEnv).
db::ConnectParams serverParams();
// "t_<test name>_<pid>_<n>": unique per test and run.
QString uniqueDbName(const QString& stem = QString());

// A TempEnv with the engine selected and databases that are dropped at the end of the test.
class DbTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Creates an empty database and returns its name; dropped in TearDown.
  QString createDatabase(const QString& stem = QString());
  // Remembers a database made by the code under test so that it is dropped too.
  void adopt(const QString& database) { databases_ << database; }
  // Opens a connection of the given component name on the database.
  std::unique_ptr<db::Connection> connect(const QString& database, const QString& objectName = QStringLiteral("TestConnection"));

  std::unique_ptr<TempEnv> env_;
  QStringList databases_;
};

}  // namespace testsupport
