/*
 * Runs SQL on one Qt database connection and leaves what differs between databases to an Engine. A
 * statement passes the isOpen and usable checks, is translated by the engine and executed; its
 * error goes through statementError into lastError_. Nested transactions share one real
 * transaction, counted in depth_, and an inner rollback dooms the whole through rollbackOnly_.
 * Errors are also tested for a lost connection, which schedules one handler shared by all
 * connections and sets a flag that stays until lossRecovered. Transaction ties a begin to a scope.
 */
#include "platform/db/connection.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlError>
#include <QThread>
#include <QTimer>

namespace db {
namespace {
// Qt's connection names are shared by the whole process, so the number keeps two connections with
// the same objectName apart.
QAtomicInt counter;

// The engine's error text; a text longer than its column allows is reported alike on both
// engines (SQLite: the length check of the column, PostgreSQL: the length domain).
QString errorText(const QSqlError& e) {
  const QString t = e.text();
  // The limit is in group 2 here but in group 1 of the PostgreSQL pattern: both length("nev") <=
  // 50 and hu_varchar_50 report 50.
  static const QRegularExpression sqlite(QStringLiteral("CHECK constraint failed: length\\(\"?([^)\"]*)\"?\\) <= (\\d+)"));
  static const QRegularExpression pg(QStringLiteral("domain hu_varchar_(\\d+) violates check constraint"));
  const auto s = sqlite.match(t);
  const auto p = pg.match(t);
  if (s.hasMatch() || p.hasMatch())
    return QStringLiteral("A megadott szöveg túl hosszú: legfeljebb %1 karakter lehet.").arg(s.hasMatch() ? s.captured(2) : p.captured(1));
  return t;
}

// Only CREATE or ALTER at the start, after optional blanks, counts; a DROP takes the ordinary path
// through translateStatement.
bool isDdl(const QString& sql) {
  static const QRegularExpression re(QStringLiteral("^\\s*(CREATE|ALTER)\\s"), QRegularExpression::CaseInsensitiveOption);
  return re.match(sql).hasMatch();
}
}  // namespace

// Without an engine the current one is taken at construction. Only its address is kept, so the
// engine must outlive the connection.
Connection::Connection(const QString& objectName, const Engine* engine)
    : objectName_(objectName),
      qtName_(QStringLiteral("brenvik-%1-%2").arg(objectName).arg(counter.fetchAndAddRelaxed(1))),
      engine_(engine ? engine : &currentEngine()) {}

Connection::~Connection() {
  close();
  // Qt wants no QSqlDatabase copy left when a connection is removed, so the member is emptied
  // first; open() does the same.
  db_ = QSqlDatabase();
  if (QSqlDatabase::contains(qtName_)) QSqlDatabase::removeDatabase(qtName_);
}

void Connection::setEngine(const Engine& engine) {
  // Closing comes first, while the old engine still matches db_. The new engine's driver is loaded
  // at the next open().
  close();
  engine_ = &engine;
}

bool Connection::open(const ConnectParams& p, QString* error) {
  close();
  if (QSqlDatabase::contains(qtName_)) {
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(qtName_);
  }
  db_ = QSqlDatabase::addDatabase(engine_->driverName(), qtName_);
  // Stored before the attempt, so that reopen() has the parameters even when this open fails.
  params_ = p;
  QString err;
  if (!engine_->open(db_, p, &err)) {
    lastError_ = err;
    if (error) *error = err;
    // The engine can fail after the driver has connected, so a half-prepared connection is closed
    // here.
    if (db_.isOpen()) db_.close();
    return false;
  }
  lastError_.clear();
  return true;
}

void Connection::close() {
  if (db_.isValid() && db_.isOpen()) {
    // Work not yet committed is undone. With depth_ back at 0, a Transaction still in scope finds
    // nothing to commit and gets false.
    if (depth_ > 0) db_.rollback();
    db_.close();
  }
  depth_ = 0;
  rollbackOnly_ = false;
}

bool Connection::isOpen() const { return db_.isValid() && db_.isOpen(); }

bool Connection::exec(const QString& sql, QString* error) {
  if (!isOpen()) {
    lastError_ = QStringLiteral("A kapcsolat nincs megnyitva.");
    if (error) *error = lastError_;
    return false;
  }
  if (!usable(error)) return false;
  QSqlQuery q(db_);
  const bool ddl = isDdl(sql);
  const QString text = ddl ? engine_->translateDdl(sql) : engine_->translateStatement(sql);
  QString prepError;
  // DDL takes three steps: prepareDdl sees the translated text, the statement runs, then finishDdl
  // gets the original SQL. If finishDdl fails, the statement has already run, and exec opens no
  // transaction of its own to undo it.
  if (ddl && !engine_->prepareDdl(db_, text, &prepError)) {
    lastError_ = prepError;
    if (error) *error = lastError_;
    return false;
  }
  if (!q.exec(text)) {
    lastError_ = statementError(q.lastError());
    if (error) *error = lastError_;
    return false;
  }
  if (ddl && !engine_->finishDdl(db_, sql, &prepError)) {
    lastError_ = prepError;
    if (error) *error = lastError_;
    return false;
  }
  return true;
}

int Connection::execCount(const QString& sql, QString* error) {
  if (!isOpen()) {
    lastError_ = QStringLiteral("A kapcsolat nincs megnyitva.");
    if (error) *error = lastError_;
    return -1;
  }
  if (!usable(error)) return -1;
  QSqlQuery q(db_);
  if (!q.exec(engine_->translateStatement(sql))) {
    lastError_ = statementError(q.lastError());
    if (error) *error = lastError_;
    return -1;
  }
  return q.numRowsAffected();
}

std::optional<QSqlQuery> Connection::select(const QString& sql, QString* error) {
  if (!isOpen()) {
    lastError_ = QStringLiteral("A kapcsolat nincs megnyitva.");
    if (error) *error = lastError_;
    return std::nullopt;
  }
  if (!usable(error)) return std::nullopt;
  QSqlQuery q(db_);
  // Must be set before the query runs; it lets callers move backwards in the result as well.
  q.setForwardOnly(false);
  if (!q.exec(engine_->translateStatement(sql))) {
    lastError_ = statementError(q.lastError());
    if (error) *error = lastError_;
    return std::nullopt;
  }
  return q;
}

QVariant Connection::scalar(const QString& sql, bool* ok) {
  auto q = select(sql);
  // ok tells a failed query from one without rows; the invalid QVariant returned is the same for
  // both.
  if (ok) *ok = q.has_value();
  if (!q || !q->next()) return QVariant();
  return q->value(0);
}

bool Connection::execBatch(const QStringList& statements, QString* error) {
  if (!begin()) {
    if (error) *error = lastError_;
    return false;
  }
  for (const QString& s : statements) {
    if (!exec(s, error)) {
      // Inside an outer transaction this undoes nothing at once, but it makes the outer commit
      // fail, so the batch still cannot be kept in part.
      rollback();
      return false;
    }
  }
  return commit();
}

namespace {
// A static inside a function is built on first use, so setting the handler does not depend on the
// order in which global objects are initialised.
std::function<void(Connection&)>& lossHandler() {
  static std::function<void(Connection&)> h;
  return h;
}
bool gLossUnresolved = false;
}  // namespace

bool Connection::lossUnresolved() { return gLossUnresolved; }
void Connection::lossRecovered() { gLossUnresolved = false; }

// Tries at least once and repeats only while the engine says the server is not ready yet. If
// waitForServerMs is 1000 and attempts fail at once, they come at about 0, 250, 500, 750 and 1000
// ms. The calling thread is blocked meanwhile.
bool Connection::reopen(QString* error) {
  const ConnectParams p = params_;
  QElapsedTimer eltelt;
  eltelt.start();
  QString err;
  for (;;) {
    if (open(p, &err)) return true;
    if (!engine_->serverNotReady(err) || eltelt.elapsed() >= engine_->waitForServerMs()) break;
    QThread::msleep(250);
  }
  if (error) *error = err;
  return false;
}

void Connection::setLossHandler(std::function<void(Connection&)> handler) { lossHandler() = std::move(handler); }

void Connection::lossCheck(const QSqlError& e) {
  // While a handler call is pending, further errors add no second one. Without a handler the loss
  // is not recorded at all.
  if (lossPending_ || !lossHandler() || !engine_->connectionLost(db_, e)) return;
  lossPending_ = true;
  gLossUnresolved = true;
  // The zero timer delays the handler until control is back in the event loop, so it does not act
  // on the connection in the middle of the failing call. lossPending_ is cleared first, so that a
  // new loss during the handler can be scheduled again.
  QTimer::singleShot(0, [this] {
    lossPending_ = false;
    if (lossHandler()) lossHandler()(*this);
  });
}

bool Connection::usable(QString* error) {
  QString e;
  if (engine_->statementsPossible(db_, &e)) return true;
  lastError_ = e;
  if (error) *error = e;
  // No statement has run yet, so an empty error is passed and the engine has to judge by db_
  // alone.
  lossCheck(QSqlError());
  return false;
}

QString Connection::statementError(const QSqlError& e) {
  lossCheck(e);
  return errorText(e);
}

bool Connection::fail(const QString& message, QString* error) {
  lastError_ = message;
  if (error) *error = lastError_;
  return false;
}

// Common path of the overloads that take values. They bind to the placeholders by position, from
// 0, after storageValue. DDL gets no prepareDdl or finishDdl here, so it belongs in the exec
// without values.
std::optional<QSqlQuery> Connection::run(const QString& sql, const QVariantList& values, QString* error) {
  if (!isOpen()) {
    fail(QStringLiteral("A kapcsolat nincs megnyitva."), error);
    return std::nullopt;
  }
  if (!usable(error)) return std::nullopt;
  QSqlQuery q(db_);
  q.setForwardOnly(false);
  if (!q.prepare(engine_->translateStatement(sql))) {
    fail(statementError(q.lastError()), error);
    return std::nullopt;
  }
  for (int i = 0; i < values.size(); ++i) q.bindValue(i, storageValue(values[i]));
  if (!q.exec()) {
    fail(statementError(q.lastError()), error);
    return std::nullopt;
  }
  return q;
}

bool Connection::exec(const QString& sql, const QVariantList& values, QString* error) {
  return run(sql, values, error).has_value();
}

int Connection::execCount(const QString& sql, const QVariantList& values, QString* error) {
  auto q = run(sql, values, error);
  return q ? q->numRowsAffected() : -1;
}

std::optional<QSqlQuery> Connection::select(const QString& sql, const QVariantList& values, QString* error) {
  return run(sql, values, error);
}

QVariant Connection::scalar(const QString& sql, const QVariantList& values, bool* ok) {
  auto q = run(sql, values, nullptr);
  if (ok) *ok = q.has_value();
  if (!q || !q->next()) return QVariant();
  return q->value(0);
}

bool Connection::insertRows(const QString& table, const QStringList& columns,
                            const std::function<bool(QVariantList& row)>& next, QString* error) {
  // Names cannot be bound as values and go straight into the SQL text, so each one is checked
  // before anything starts.
  if (!isSafeIdentifier(table)) return fail(QStringLiteral("Érvénytelen táblanév: ") + table, error);
  for (const QString& c : columns)
    if (!isSafeIdentifier(c)) return fail(QStringLiteral("Érvénytelen mezőnév: ") + c, error);
  // Every early return below leaves the scope without a commit, and the destructor then rolls back
  // the rows inserted so far.
  Transaction t(*this);
  if (!t) return fail(lastError_, error);
  QSqlQuery q(db_);
  QStringList marks;
  for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
  if (!q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(','), marks.join(','))))
    return fail(statementError(q.lastError()), error);
  QVariantList row;
  for (;;) {
    row.clear();
    if (!next(row)) break;
    // Bound values stay in the query between rows, so a shorter row would otherwise take over the
    // end of the previous one.
    if (row.size() != columns.size()) return fail(QStringLiteral("A sor mezőinek száma nem megfelelő."), error);
    for (int i = 0; i < row.size(); ++i) q.bindValue(i, storageValue(row[i]));
    if (!q.exec()) return fail(statementError(q.lastError()), error);
  }
  if (!t.commit()) return fail(lastError_.isEmpty() ? QStringLiteral("A tranzakció lezárása nem sikerült.") : lastError_, error);
  return true;
}

bool Connection::begin() {
  if (!isOpen()) return false;
  // Only the outermost begin reaches the engine; inner ones just raise depth_.
  if (depth_ == 0) {
    if (!engine_->beginTransaction(db_, &lastError_)) {
      lossCheck(QSqlError());
      return false;
    }
    rollbackOnly_ = false;
  }
  ++depth_;
  return true;
}

bool Connection::beginSnapshot() {
  // Inside a running transaction no snapshot is requested; the call simply joins the outer level.
  if (depth_ > 0) return begin();
  if (!isOpen()) return false;
  if (!engine_->beginReadTransaction(db_, &lastError_)) {
    lossCheck(QSqlError());
    return false;
  }
  rollbackOnly_ = false;
  // Raised before snapshotReads, so that rollback() below finds a level to end if the snapshot is
  // refused.
  ++depth_;
  QString err;
  if (engine_->snapshotReads(db_, &err)) return true;
  lastError_ = err;
  rollback();
  return false;
}

// After begin, begin, rollback, commit, depth_ goes 1, 2, 1, 0. The rollback sets rollbackOnly_,
// so the last commit rolls everything back and returns false.
bool Connection::commit() {
  if (depth_ == 0) return false;
  if (--depth_ > 0) return !rollbackOnly_;
  if (rollbackOnly_) {
    db_.rollback();
    rollbackOnly_ = false;
    return false;
  }
  if (!db_.commit()) {
    lastError_ = db_.lastError().text();
    // A failed commit can leave the transaction open in the driver. depth_ is already 0, so the
    // next begin() must find it ended.
    db_.rollback();
    return false;
  }
  return true;
}

bool Connection::rollback() {
  if (depth_ == 0) return false;
  // There are no savepoints: an inner rollback cannot undo just its own part, so it marks the
  // whole transaction and returns true.
  if (--depth_ > 0) {
    rollbackOnly_ = true;
    return true;
  }
  rollbackOnly_ = false;
  return db_.rollback();
}

qint64 Connection::lastInsertId(const QString& table) { return isOpen() ? engine_->lastInsertId(db_, table, inTransaction()) : 0; }

bool Connection::createTempFromSelect(const QString& name, const QString& select, QString* error) {
  return isOpen() && engine_->createTempFromSelect(db_, name, select, error);
}
bool Connection::createWorkingCopy(const QString& name, const QString& table, const QString& where, QString* error) {
  return isOpen() && engine_->createWorkingCopy(db_, name, table, where, error);
}
bool Connection::dropTemp(const QString& name) { return isOpen() && engine_->dropTemp(db_, name); }
bool Connection::resetIdentity(const QString& table, QString* error) {
  return isOpen() && engine_->resetIdentity(db_, table, error);
}
bool Connection::createSortIndex(const QString& table, const QString& column, QString* error, const QString& key) {
  if (!isSafeIdentifier(table) || !isSafeIdentifier(column) || !isSafeIdentifier(key))
    return fail(QStringLiteral("Érvénytelen tábla- vagy mezőnév: %1.%2").arg(table, column), error);
  // The statements run one by one without a transaction of their own; the first failure stops the
  // rest and leaves the earlier ones in place.
  for (const QString& s : engine_->sortIndexStatements(table, column, key))
    if (!exec(s, error)) return false;
  return true;
}

bool Connection::tableExists(const QString& table) { return isOpen() && engine_->tableExists(db_, table); }
bool Connection::columnExists(const QString& table, const QString& column) {
  return isOpen() && engine_->columnExists(db_, table, column);
}
bool Connection::indexExists(const QString& table, const QString& index) {
  return isOpen() && engine_->indexExists(db_, table, index);
}
int Connection::columnLength(const QString& table, const QString& column) {
  return isOpen() ? engine_->columnLength(db_, table, column) : -1;
}
QStringList Connection::columns(const QString& table) { return isOpen() ? engine_->columns(db_, table) : QStringList(); }

bool Connection::alterColumn(const QString& table, const QString& column, const QString& definition, QString* error) {
  // Preset for the closed case, where the && skips the engine and nothing else would fill the
  // message; lockTable works the same way.
  QString err = QStringLiteral("A kapcsolat nincs megnyitva.");
  const bool ok = isOpen() && engine_->alterColumn(db_, table, column, definition, &err);
  if (!ok) {
    lastError_ = err;
    if (error) *error = err;
  }
  return ok;
}

bool Connection::lockTable(const QString& table, QString* error) {
  QString err = QStringLiteral("A kapcsolat nincs megnyitva.");
  const bool ok = isOpen() && engine_->lockTable(db_, table, &err);
  if (!ok) {
    lastError_ = err;
    if (error) *error = err;
  }
  return ok;
}

// If begin fails, active_ stays false and the destructor does nothing, so callers test the object
// before working.
Transaction::Transaction(Connection& connection) : connection_(connection), active_(connection.begin()) {}

Transaction::Transaction(Connection& connection, Pillanatkep)
    : connection_(connection), active_(connection.beginSnapshot()) {}

Transaction::~Transaction() {
  if (active_) connection_.rollback();
}

bool Transaction::commit() {
  if (!active_) return false;
  // Cleared before the commit because Connection::commit gives up this level even when it fails; a
  // second rollback from the destructor would end the level of an outer transaction.
  active_ = false;
  return connection_.commit();
}

void Transaction::rollback() {
  if (!active_) return;
  active_ = false;
  connection_.rollback();
}

QVariant storageValue(const QVariant& v) {
  // No engine keeps a NUL in a text (PostgreSQL refuses it, SQLite cuts the text at it).
  if (v.metaType().id() == QMetaType::QString && v.toString().contains(QChar(0))) return v.toString().remove(QChar(0));
  // Fractions of a second are dropped. Year-first text with padded fields sorts in the order of
  // time.
  if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (v.metaType().id() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
  return v;
}

}  // namespace db
