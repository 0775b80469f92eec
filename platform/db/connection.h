#pragma once
// One named database connection of the program (MainConnection, RendszerConnection,
// SzerverConnection, ...), opened on the engine that the machine setting chooses.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <optional>

#include "platform/db/engine.h"

namespace db {

class Connection {
 public:
  // objectName is the component name the program gives the connection ("MainConnection").
  explicit Connection(const QString& objectName, const Engine* engine = nullptr);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  const QString& objectName() const { return objectName_; }
  const Engine& engine() const { return *engine_; }
  // Chooses the engine again (after the machine setting changed); closes the connection.
  void setEngine(const Engine& engine);

  bool open(const ConnectParams& p, QString* error = nullptr);
  void close();
  bool isOpen() const;
  const ConnectParams& params() const { return params_; }
  QString databaseName() const { return params_.database; }
  QSqlDatabase& db() { return db_; }
  QString lastError() const { return lastError_; }

  // A statement without a result set. DDL is turned into the engine's own form.
  bool exec(const QString& sql, QString* error = nullptr);
  // A data-changing statement; the number of rows it changed, -1 on error.
  int execCount(const QString& sql, QString* error = nullptr);
  // A statement with a result set, positioned before the first row; nullopt on error.
  std::optional<QSqlQuery> select(const QString& sql, QString* error = nullptr);
  // First column of the first row; an invalid QVariant when there is no row or on error.
  QVariant scalar(const QString& sql, bool* ok = nullptr);
  // Statements run in one transaction; the first failure rolls them all back.
  bool execBatch(const QStringList& statements, QString* error = nullptr);

  // Transactions nest: only the outermost commit writes; any rollback undoes the whole.
  bool begin();
  bool commit();
  bool rollback();
  bool inTransaction() const { return depth_ > 0; }
  // begin() whose reads see one state of the database (see Engine::snapshotReads); nested in a
  // running transaction it is a plain begin().
  bool beginSnapshot();

  qint64 lastInsertId(const QString& table = QString());

  bool createTempFromSelect(const QString& name, const QString& select, QString* error = nullptr);
  bool createWorkingCopy(const QString& name, const QString& table, const QString& where = QString(),
                         QString* error = nullptr);
  bool dropTemp(const QString& name);
  bool resetIdentity(const QString& table, QString* error = nullptr);

  bool tableExists(const QString& table);
  bool columnExists(const QString& table, const QString& column);
  bool indexExists(const QString& table, const QString& index);
  int columnLength(const QString& table, const QString& column);
  QStringList columns(const QString& table);
  // See Engine::alterColumn and Engine::lockTable.
  bool alterColumn(const QString& table, const QString& column, const QString& definition, QString* error = nullptr);
  bool lockTable(const QString& table, QString* error = nullptr);

 private:
  QString objectName_;
  QString qtName_;
  const Engine* engine_;
  QSqlDatabase db_;
  ConnectParams params_;
  QString lastError_;
  int depth_ = 0;
  bool rollbackOnly_ = false;
};

// Values bound to queries in the one form both engines store (dates as ISO text on SQLite).
QVariant storageValue(const QVariant& v);

}  // namespace db
