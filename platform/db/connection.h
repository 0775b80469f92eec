#pragma once
// One named database connection of the program (MainConnection, RendszerConnection,
// SzerverConnection, ...), opened on the engine that the machine setting chooses.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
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
  QString lastError() const { return lastError_; }

  // What the program does when a statement finds its connection lost (the server went away,
  // the database file is gone): called once per loss from the event loop, after the failing
  // statement has returned its error to its caller.
  static void setLossHandler(std::function<void(Connection&)> handler);
  // From the moment a lost connection is noticed until the program has recovered it, what the
  // program reads from the database is not to be believed (a failed read looks like an empty
  // setting): messages built on it are held back while this is true. The loss handler calls
  // lossRecovered() when the connections work again.
  static bool lossUnresolved();
  static void lossRecovered();
  // Opens the connection again with the parameters it was last opened with. A server that is
  // only restarting is waited for, up to the engine's connection time-out.
  bool reopen(QString* error = nullptr);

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

  // The same with bound values: "?" in the text stands for the values in order. Values never
  // become SQL text, so quotes, backslashes and "%1" in them are stored as they are. Dates and
  // moments are bound in the form both engines store (storageValue).
  bool exec(const QString& sql, const QVariantList& values, QString* error = nullptr);
  int execCount(const QString& sql, const QVariantList& values, QString* error = nullptr);
  std::optional<QSqlQuery> select(const QString& sql, const QVariantList& values, QString* error = nullptr);
  QVariant scalar(const QString& sql, const QVariantList& values, bool* ok = nullptr);

  // Inserts rows into a table: `next` fills the values of one row (in the order of `columns`)
  // and returns false when there are no more. One prepared statement, inside one transaction
  // (nested in the caller's when there is one): the first failure rolls the whole back.
  bool insertRows(const QString& table, const QStringList& columns, const std::function<bool(QVariantList& row)>& next,
                  QString* error = nullptr);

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
  // The index a register over the table needs for its order on a text column (see RegisterGrid).
  bool createSortIndex(const QString& table, const QString& column, QString* error = nullptr,
                       const QString& key = QStringLiteral("ID"));

  bool tableExists(const QString& table);
  bool columnExists(const QString& table, const QString& column);
  bool indexExists(const QString& table, const QString& index);
  int columnLength(const QString& table, const QString& column);
  QStringList columns(const QString& table);
  // See Engine::alterColumn and Engine::lockTable.
  bool alterColumn(const QString& table, const QString& column, const QString& definition, QString* error = nullptr);
  bool lockTable(const QString& table, QString* error = nullptr);

 private:
  // The error text of a failed statement; a lost connection is reported to the loss handler.
  QString statementError(const QSqlError& e);
  void lossCheck(const QSqlError& e);
  // False (with the reason) when the engine knows at once that no statement can work.
  bool usable(QString* error);
  bool lossPending_ = false;
  std::optional<QSqlQuery> run(const QString& sql, const QVariantList& values, QString* error);
  bool fail(const QString& message, QString* error);
  QString objectName_;
  QString qtName_;
  const Engine* engine_;
  QSqlDatabase db_;
  ConnectParams params_;
  QString lastError_;
  int depth_ = 0;
  bool rollbackOnly_ = false;
};

// A transaction of a connection as a scope guard: begins in the constructor, rolls back when
// the scope is left (early return, exception) unless commit() was called. Nests as the
// connection's begin/commit/rollback do.
//   db::Transaction t(kapcsolat);
//   if (!t || !kapcsolat.exec(...)) return false;
//   return t.commit();
class Transaction {
 public:
  explicit Transaction(Connection& connection);
  // A transaction whose reads all see one state of the database (Connection::beginSnapshot).
  enum Pillanatkep { Snapshot };
  Transaction(Connection& connection, Pillanatkep);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // False when the transaction could not be begun.
  explicit operator bool() const { return active_; }
  // Commits (the outermost writes); false when it failed or an inner scope rolled back.
  bool commit();
  // Rolls back now instead of at the end of the scope.
  void rollback();

 private:
  Connection& connection_;
  bool active_;
};

// Values bound to queries in the one form both engines store (dates as ISO text on SQLite).
QVariant storageValue(const QVariant& v);

}  // namespace db
