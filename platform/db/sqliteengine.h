#pragma once
#include "platform/db/engine.h"

namespace db {

// The embedded engine: one file per database in the data folder named by the instance.
class SqliteEngine : public Engine {
 public:
  QString name() const override { return QStringLiteral("SQLite"); }
  bool nullsSortFirst() const override { return true; }
  QString driverName() const override { return QStringLiteral("QSQLITE"); }
  bool open(QSqlDatabase& db, const ConnectParams& p, QString* error) const override;
  QString translateDdl(const QString& sql) const override;
  bool finishDdl(QSqlDatabase& db, const QString& sql, QString* error) const override;
  bool beginTransaction(QSqlDatabase& db, QString* error) const override;
  bool beginReadTransaction(QSqlDatabase& db, QString* error) const override;
  bool connectionLost(QSqlDatabase& db, const QSqlError& error) const override;
  bool statementsPossible(QSqlDatabase& db, QString* error) const override;
  // Money columns keep 4 decimals as on the server: triggers round what is written into them.
  static bool penzOszlopKerekites(QSqlDatabase& db, const QString& table, QString* error);
  qint64 lastInsertId(QSqlDatabase& db, const QString& table, bool inTransaction) const override;
  bool createTempFromSelect(QSqlDatabase& db, const QString& name, const QString& select, QString* error) const override;
  bool createWorkingCopy(QSqlDatabase& db, const QString& name, const QString& table, const QString& where,
                         QString* error) const override;
  bool dropTemp(QSqlDatabase& db, const QString& name) const override;
  bool resetIdentity(QSqlDatabase& db, const QString& table, QString* error) const override;
  bool tableExists(QSqlDatabase& db, const QString& table) const override;
  bool columnExists(QSqlDatabase& db, const QString& table, const QString& column) const override;
  bool indexExists(QSqlDatabase& db, const QString& table, const QString& index) const override;
  int columnLength(QSqlDatabase& db, const QString& table, const QString& column) const override;
  QStringList columns(QSqlDatabase& db, const QString& table) const override;
  bool databaseExists(const ConnectParams& p, const QString& database, QString* error) const override;
  bool createDatabase(const ConnectParams& p, const QString& database, QString* error) const override;
  bool dropDatabase(const ConnectParams& p, const QString& database, QString* error) const override;
  QStringList listDatabases(const ConnectParams& p, QString* error) const override;
  bool endConnections(const ConnectParams& p, const QString& database, QString* error) const override;
  QString serverVersion(const ConnectParams& p, QString* error) const override;
  QString dataFolder(const ConnectParams& p) const override;
  QString sourceDescription(const ConnectParams& p) const override;
  bool startLocalServer(const ConnectParams& p, QString* error) const override;
  QString databaseVersion(const ConnectParams& p, const QString& database, QString* error) const override;
  QStringList databaseFiles(const ConnectParams& p, const QString& database) const override;
  bool fileInUse(const ConnectParams& p, const QString& path) const override;
  std::optional<QStringList> otherSessions(const ConnectParams& p, const QString& database, QString* error) const override;
  bool alterColumn(QSqlDatabase& db, const QString& table, const QString& column, const QString& definition,
                   QString* error) const override;
  bool lockTable(QSqlDatabase& db, const QString& table, QString* error) const override;
  bool backupDatabase(const ConnectParams& p, const QString& database, const QString& file,
                      QString* error) const override;
  bool verifyBackup(const ConnectParams& p, const QString& file, QString* error, bool thorough = true) const override;
  bool restoreToNewDatabase(const ConnectParams& p, const QString& file, const QString& staging,
                            QString* error) const override;
  bool replaceDatabase(const ConnectParams& p, const QString& staging, const QString& target, bool endSessions,
                       QString* error) const override;

  // Environment variable and machine setting that move the folder of the database files.
  static constexpr const char* kDataDirEnv = "BRENVIK_DATA_DIR";
  QString databaseFile(const ConnectParams& p, const QString& database) const;
  // The user's data folder: machine setting "SQLite adatmappa", else BRENVIK_DATA_DIR, else
  // ~/.local/share/Oskavel/Brenvik. The SQLite databases lie in a sub-folder per instance, and
  // the backups and exports go here by default, whatever the engine.
  static QString userDataFolder();
  // Registers the Hungarian collation, like(), upper(), lower() and the date functions.
  static bool registerFunctions(QSqlDatabase& db, QString* error);
};

// True when the server part of a data source names this computer (exact, without case).
bool isThisComputer(const QString& server);

}  // namespace db
