#pragma once
// The database engines behind the program: SQLite (embedded, the default) and PostgreSQL
// (the multi-user server). Code above this folder writes SQL in the subset both share and
// never asks which engine it runs on: every difference is a method of the engine.
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace db {

// What a connection is opened from: the same values the program keeps for its logins.
struct ConnectParams {
  QString login;
  QString password;
  QString database;
  QString dataSource;  // server + "\" + instance
};

// Server and instance of a data source ("SERVER\INSTANCE"; a trailing "\\" means the default instance).
struct DataSource {
  QString server;
  QString instance;
  static DataSource parse(const QString& dataSource);
};

class Engine {
 public:
  virtual ~Engine() = default;
  virtual QString name() const = 0;  // "SQLite" / "PostgreSQL", for messages and the design note

  // Opens db (already added with this engine's driver) on the given values.
  virtual bool open(QSqlDatabase& db, const ConnectParams& p, QString* error) const = 0;
  virtual QString driverName() const = 0;
  // Rewrites the neutral column types of CREATE/ALTER TABLE text into this engine's form.
  virtual QString translateDdl(const QString& sql) const = 0;
  // A statement may need engine-side preparation (ALTER on SQLite, ...). Default: as it is.
  virtual QString translateStatement(const QString& sql) const { return sql; }
  // Runs what translated DDL needs beforehand (PostgreSQL: the length domains of text columns).
  virtual bool prepareDdl(QSqlDatabase&, const QString&, QString*) const { return true; }
  // Runs what a table needs after CREATE/ALTER (SQLite: the rounding of its money columns).
  virtual bool finishDdl(QSqlDatabase&, const QString&, QString*) const { return true; }

  // Whether a failed statement's error means the connection itself is lost (the server went
  // away, the database file is gone or unreadable), as opposed to an error of the statement.
  virtual bool connectionLost(QSqlDatabase& db, const QSqlError& error) const;
  // After a failed open: true when the server is only not there yet (restarting, still starting
  // up), so that trying again within waitForServerMs() may succeed.
  virtual bool serverNotReady(const QString&) const { return false; }
  virtual int waitForServerMs() const { return 0; }
  // Checked before each statement: false when the engine knows that none can work (SQLite:
  // the database file was removed under the open connection).
  virtual bool statementsPossible(QSqlDatabase&, QString*) const { return true; }

  // Begins a transaction that will write (SQLite takes the write lock at once, waiting for the
  // busy time-out, so that a later write of the same transaction cannot fail on a lock).
  virtual bool beginTransaction(QSqlDatabase& db, QString* error) const;
  // Begins a transaction that only reads (a snapshot read): it must not hold other writers up.
  virtual bool beginReadTransaction(QSqlDatabase& db, QString* error) const { return beginTransaction(db, error); }

  // id of this connection's last insert (never another session's).
  virtual qint64 lastInsertId(QSqlDatabase& db, const QString& table, bool inTransaction) const = 0;

  // Working tables (TEMP tables of the connection).
  virtual bool createTempFromSelect(QSqlDatabase& db, const QString& name, const QString& select, QString* error) const = 0;
  virtual bool createWorkingCopy(QSqlDatabase& db, const QString& name, const QString& table, const QString& where,
                                 QString* error) const = 0;
  virtual bool dropTemp(QSqlDatabase& db, const QString& name) const = 0;
  // After rows were inserted with explicit ids, moves the table's identity past the largest id.
  virtual bool resetIdentity(QSqlDatabase& db, const QString& table, QString* error) const = 0;

  // Catalogue.
  virtual bool tableExists(QSqlDatabase& db, const QString& table) const = 0;
  virtual bool columnExists(QSqlDatabase& db, const QString& table, const QString& column) const = 0;
  virtual bool indexExists(QSqlDatabase& db, const QString& table, const QString& index) const = 0;
  virtual int columnLength(QSqlDatabase& db, const QString& table, const QString& column) const = 0;  // -1 unknown
  virtual QStringList columns(QSqlDatabase& db, const QString& table) const = 0;

  // The decimal separator the engine reads in SQL text.
  virtual QString decimalSeparator() const { return QStringLiteral("."); }
  // Where an ascending ORDER BY puts NULLs (SQLite: first, PostgreSQL: last; descending the other end).
  virtual bool nullsSortFirst() const = 0;
  // A text expression in a form that compares and sorts as the text column itself does and that
  // an index made by createSortIndex serves (PostgreSQL: lower-cased text, cheaper to compare
  // than citext; SQLite: the expression itself).
  virtual QString textSortKey(const QString& expression) const { return expression; }
  // The index (or indexes) that serve a register's order on a text column and its row counts.
  virtual QStringList sortIndexStatements(const QString& table, const QString& column, const QString& key) const;

  // Server-level calls. p.database is ignored; p's login and data source reach the server.
  virtual bool databaseExists(const ConnectParams& p, const QString& database, QString* error) const = 0;
  virtual bool createDatabase(const ConnectParams& p, const QString& database, QString* error) const = 0;
  // Refused while another session uses the database: nobody's work is ended by it.
  virtual bool dropDatabase(const ConnectParams& p, const QString& database, QString* error) const = 0;
  virtual QStringList listDatabases(const ConnectParams& p, QString* error) const = 0;
  virtual bool endConnections(const ConnectParams& p, const QString& database, QString* error) const = 0;
  virtual QString serverVersion(const ConnectParams& p, QString* error) const = 0;
  // Where the server keeps its files (SQLite: the folder of the database files).
  virtual QString dataFolder(const ConnectParams& p) const = 0;
  // What the data source means, for the user (Hungarian): the engine and where the databases are
  // (SQLite: the data folder; PostgreSQL: the host and port). Asks nothing of the server.
  virtual QString sourceDescription(const ConnectParams& p) const = 0;
  // The engine's "start the local server": true when the server answers.
  virtual bool startLocalServer(const ConnectParams& p, QString* error) const = 0;
  // The version number of a database as the engine records it; for "master" the engine's own.
  // Empty when unknown. Numbers of one engine compare as integers.
  virtual QString databaseVersion(const ConnectParams& p, const QString& database, QString* error) const = 0;
  // The files of a database on this computer, the data file first and its log second; empty
  // when the server keeps its files itself.
  virtual QStringList databaseFiles(const ConnectParams& p, const QString& database) const = 0;
  // True when a database of the server uses the file, and whenever that cannot be told.
  virtual bool fileInUse(const ConnectParams& p, const QString& path) const = 0;
  // Who else is using a database, one description each (PostgreSQL: the other sessions on it,
  // by computer; SQLite: the processes holding its file, found by trying an exclusive lock).
  // Empty when nobody is; nullopt when it could not be told, which is never a "nobody".
  virtual std::optional<QStringList> otherSessions(const ConnectParams& p, const QString& database, QString* error) const = 0;

  // Statements one engine cannot express in the shared subset.
  // Gives an existing column a new definition in the neutral dialect ("varchar(255) NULL",
  // "char(1) NOT NULL"): type, nullability and default become exactly these; rows keep their values.
  virtual bool alterColumn(QSqlDatabase& db, const QString& table, const QString& column, const QString& definition,
                           QString* error) const = 0;
  // Inside a transaction: keeps other writers of the table waiting until the transaction ends,
  // so that a value read now (the highest serial) stays valid for this transaction's write.
  virtual bool lockTable(QSqlDatabase& db, const QString& table, QString* error) const = 0;
  // Right after the outermost BEGIN: every read of the transaction sees one state of the
  // database, whatever other sessions commit meanwhile. SQLite's deferred transaction already
  // keeps the snapshot of its first read.
  virtual bool snapshotReads(QSqlDatabase&, QString*) const { return true; }

  // Backup sets. A set is written into the file given (callers pass a temporary name and
  // rename it once verified). A restore never touches the target until the set has been
  // restored whole into a staging database; then one step puts it in the target's place.
  virtual bool backupDatabase(const ConnectParams& p, const QString& database, const QString& file,
                              QString* error) const = 0;
  // True when the file is a whole backup set of this engine (every part of it readable).
  // Without `thorough` (a set this program has just written) the engine may skip checks that
  // only a damaged source could fail (SQLite: the index contents).
  virtual bool verifyBackup(const ConnectParams& p, const QString& file, QString* error, bool thorough = true) const = 0;
  // Restores a set into the new database `staging`, which must not exist yet.
  virtual bool restoreToNewDatabase(const ConnectParams& p, const QString& file, const QString& staging,
                                    QString* error) const = 0;
  // Puts `staging` in the place of `target` (which may be missing); `staging` is gone afterwards.
  // A target that others use is refused. With endSessions PostgreSQL ends the target's other
  // sessions first; SQLite cannot end another process's use of a file and refuses all the same.
  virtual bool replaceDatabase(const ConnectParams& p, const QString& staging, const QString& target, bool endSessions,
                               QString* error) const = 0;
  // Free bytes where the engine writes backup sets and restored databases; -1 when unknown.
  virtual qint64 freeSpace(const ConnectParams& p, const QString& folder) const;
};

// Machine setting "Adatbázis motor" (no section): "SQLite" (default) or "PostgreSQL".
const Engine& currentEngine();
// For tests and tools that pick an engine explicitly.
const Engine& engineByName(const QString& name);

// Names taken from input or files must match this before they reach SQL text.
bool isSafeIdentifier(const QString& name);

}  // namespace db
