/*
 * Adapts the Engine interface to PostgreSQL through Qt's SQL classes. The class declares no data
 * members and its overrides are const, so what a call needs arrives in its arguments. Work on
 * tables, columns and rows takes a QSqlDatabase handle, while work on whole databases, backups and
 * the server takes ConnectParams instead. Where a method has an error pointer, that is its channel
 * for message text, separate from the returned value.
 */
#pragma once
#include "platform/db/engine.h"

namespace db {

// The multi-user engine: the data source's server is the host, a numeric instance the port.
class PgEngine : public Engine {
 public:
  QString name() const override { return QStringLiteral("PostgreSQL"); }
  // PostgreSQL treats null as larger than any value, so an ascending sort puts nulls last unless
  // the query says NULLS FIRST.
  bool nullsSortFirst() const override { return false; }
  // The inner parentheses matter because :: binds tighter than other operators: a || b becomes
  // lower((a || b)::text), whereas without them only b would be cast. The cast lets lower() accept
  // non-text columns too, but numbers then compare as text, so 10 sorts before 9. A null stays
  // null.
  QString textSortKey(const QString& expression) const override { return QStringLiteral("lower((%1)::text)").arg(expression); }
  // Qt looks its driver plugin up by this exact key.
  QString driverName() const override { return QStringLiteral("QPSQL"); }
  bool connectionLost(QSqlDatabase& db, const QSqlError& error) const override;
  bool serverNotReady(const QString& openError) const override;
  int waitForServerMs() const override;
  bool open(QSqlDatabase& db, const ConnectParams& p, QString* error) const override;
  QString translateDdl(const QString& sql) const override;
  bool prepareDdl(QSqlDatabase& db, const QString& sql, QString* error) const override;
  // Functions and extension every database of ours has (created with the database, checked on open).
  static bool ensureDatabaseObjects(QSqlDatabase& db, QString* error);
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
  // PostgreSQL refuses CREATE DATABASE and DROP DATABASE inside a transaction block, and a session
  // cannot drop the database it is connected to.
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
  // The optional keeps "no list" distinct from an empty list, so test it before reading the
  // contents.
  std::optional<QStringList> otherSessions(const ConnectParams& p, const QString& database, QString* error) const override;
  bool alterColumn(QSqlDatabase& db, const QString& table, const QString& column, const QString& definition,
                   QString* error) const override;
  // A PostgreSQL table lock lasts until the transaction ends; there is no unlock statement.
  bool lockTable(QSqlDatabase& db, const QString& table, QString* error) const override;
  bool snapshotReads(QSqlDatabase& db, QString* error) const override;
  bool backupDatabase(const ConnectParams& p, const QString& database, const QString& file,
                      QString* error) const override;
  // Default arguments follow the static type, so a call through an Engine pointer uses the default
  // declared in Engine, not this one. Keep the two equal.
  bool verifyBackup(const ConnectParams& p, const QString& file, QString* error, bool thorough = true) const override;
  bool restoreToNewDatabase(const ConnectParams& p, const QString& file, const QString& staging,
                            QString* error) const override;
  // PostgreSQL cannot rename or drop a database while other sessions are connected to it.
  bool replaceDatabase(const ConnectParams& p, const QString& staging, const QString& target, bool endSessions,
                       QString* error) const override;
};

}  // namespace db
