/*
 * Implements the PostgreSQL engine: opening connections, rewriting neutral DDL, working tables,
 * catalogue queries, server-level commands and backup sets. Methods given a QSqlDatabase work on
 * the caller's connection, while server-level commands open a short-lived ServerSession on the
 * maintenance database, and backups run pg_dump or pg_restore as a child process. Names are
 * lower-cased before they are quoted or looked up, matching how PostgreSQL stores unquoted ones.
 * DDL has a fixed order: translateDdl() first, then prepareDdl(), which creates the length domains
 * that the translated text names.
 */
#include "platform/db/pgengine.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUuid>

#include "platform/db/sqliteengine.h"
#include "platform/settings/privatefiles.h"

namespace db {
namespace {

void setError(QString* error, const QString& text) {
  if (error) *error = text;
}

// Runs the text as it stands, without bound values, so names and literals must already be quoted
// by whoever builds it.
bool run(QSqlDatabase& db, const QString& sql, QString* error) {
  QSqlQuery q(db);
  if (!q.exec(sql)) {
    setError(error, q.lastError().text());
    return false;
  }
  return true;
}

// Quoting keeps the case as written, so a name must be lower-cased first to find a table that was
// created without quotes.
QString quoteIdent(const QString& name) { return '"' + QString(name).replace('"', QStringLiteral("\"\"")) + '"'; }

QString hostOf(const QString& server) {
  const QString s = server.trimmed();
  if (s.isEmpty() || s == QLatin1String(".") || s.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("localhost");
  return s;
}

int portOf(const QString& instance) {
  bool ok = false;
  const int port = instance.toInt(&ok);
  // An instance that is no port number falls back to the standard port: "5433" gives 5433, while
  // "PROD", "0", "70000" and an empty instance give 5432.
  return ok && port > 0 && port < 65536 ? port : 5432;
}

QString dbNameOf(const QString& database) {
  // An empty name and "master" both lead to the maintenance database, so shared code can name the
  // server's own database without knowing PostgreSQL's word for it.
  if (database.isEmpty() || database.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("postgres");
  return database.toLower();
}

// "brenvik-" + this computer's name: the other sessions of a database are told apart by it,
// so that a user can be told on which computer somebody is still working in a company.
QString applicationName() {
  QString host;
  // The filter matters because the result goes into the connect options, where a semicolon or a
  // space would end the value: "PC 07;A" becomes "PC07A".
  for (QChar c : QSysInfo::machineHostName())
    if (c.isLetterOrNumber() && c.unicode() < 128) host += c;
    else if (c == '-' || c == '.' || c == '_') host += c;
  return (QStringLiteral("brenvik-") + host).left(63);
}

// One line for a session of pg_stat_activity.
QString sessionText(const QString& app, const QString& user, const QString& addr) {
  // The prefix is 8 characters, so "brenvik-PC07" with user "app" reads "PC07 számítógép
  // (adatbázis-felhasználó: app)". A bare prefix, left when the computer name had no usable
  // character, is shown like a foreign program instead.
  if (app.startsWith(QLatin1String("brenvik-")) && app.size() > 8)
    return app.mid(8) + QStringLiteral(" számítógép (adatbázis-felhasználó: ") + user + ')';
  return (app.isEmpty() ? QStringLiteral("ismeretlen program") : app) + QStringLiteral(" (adatbázis-felhasználó: ") + user +
         (addr.isEmpty() ? QString() : QStringLiteral(", cím: ") + addr) + ')';
}

// A short-lived connection to the server's maintenance database.
class ServerSession {
 public:
  // The name gets a fresh UUID, so several sessions can exist at once, as when replaceDatabase()
  // calls endConnections() while its own is open.
  ServerSession(const ConnectParams& p, QString* error)
      : name_(QStringLiteral("brenvik-pgserver-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    ConnectParams sp = p;
    sp.database = QStringLiteral("postgres");
    ok_ = PgEngine().open(db_, sp, error);
  }
  ~ServerSession() {
    if (db_.isOpen()) db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
  }
  bool ok() const { return ok_; }
  QSqlDatabase& db() { return db_; }

 private:
  QString name_;
  QSqlDatabase db_;
  bool ok_ = false;
};

}  // namespace

// Decides in three steps: SQLSTATE, message text, then the base class's check. An ordinary error,
// such as a broken constraint on an open connection, has to come out as false, or it would be
// treated as a loss.
bool PgEngine::connectionLost(QSqlDatabase& db, const QSqlError& error) const {
  // SQLSTATE class 08 (connection exception) and the server's own shutdowns; libpq's texts for a
  // connection that broke without a state.
  const QString kod = error.nativeErrorCode();
  if (kod.startsWith(QLatin1String("08")) || kod == QLatin1String("57P01") || kod == QLatin1String("57P02") ||
      kod == QLatin1String("57P03"))
    return true;
  const QString t = error.databaseText() + ' ' + error.driverText();
  for (const char* jel : {"server closed the connection", "no connection to the server", "terminating connection",
                          "could not receive data from server", "could not send data to server", "connection to server"})
    if (t.contains(QLatin1String(jel), Qt::CaseInsensitive)) return true;
  return Engine::connectionLost(db, error);
}

// Takes the text of a failed open(): a match means that waiting may help, whereas a wrong password
// or a missing database matches nothing here.
bool PgEngine::serverNotReady(const QString& openError) const {
  // libpq's texts of a server that is restarting: nobody listens yet, or it refuses sessions
  // while it starts, recovers or shuts down.
  for (const char* jel : {"Connection refused", "the database system is starting up", "the database system is shutting down",
                          "the database system is in recovery mode", "server closed the connection unexpectedly",
                          "No such file or directory", "timeout expired"})
    if (openError.contains(QLatin1String(jel), Qt::CaseInsensitive)) return true;
  return false;
}

// The connection's own time-out (connect_timeout below).
int PgEngine::waitForServerMs() const { return 10000; }

bool PgEngine::open(QSqlDatabase& db, const ConnectParams& p, QString* error) const {
  const DataSource ds = DataSource::parse(p.dataSource);
  const QString database = dbNameOf(p.database);
  if (database != QLatin1String("postgres") && !isSafeIdentifier(database)) {
    setError(error, QStringLiteral("Érvénytelen adatbázisnév: %1").arg(p.database));
    return false;
  }
  db.setHostName(hostOf(ds.server));
  db.setPort(portOf(ds.instance));
  db.setDatabaseName(database);
  db.setUserName(p.login);
  db.setPassword(p.password);
  // The time-out is in seconds and agrees with waitForServerMs(). The application name is what
  // otherSessions() later reads back from pg_stat_activity.
  db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=") + applicationName());
  if (!db.open()) {
    setError(error, db.lastError().text());
    return false;
  }
  // SET lasts for the session only, so these settings are repeated at every open. Their results
  // are not checked: the open still succeeds if one is refused.
  run(db, QStringLiteral("SET datestyle TO ISO, YMD"), nullptr);
  // The quoting of texts relies on it: with it off a backslash could end a literal.
  run(db, QStringLiteral("SET standard_conforming_strings TO on"), nullptr);
  run(db, QStringLiteral("SET client_min_messages TO warning"), nullptr);
  // A statement waits for another session's lock as long as SQLite's busy time-out, then fails
  // (a save is then tried again), instead of waiting without limit.
  run(db, QStringLiteral("SET lock_timeout TO '10s'"), nullptr);
  // The maintenance database gets no objects of the program. A failure is dropped here;
  // createDatabase() and prepareDdl() call the same method again where its error counts.
  if (database != QLatin1String("postgres")) ensureDatabaseObjects(db, nullptr);
  return true;
}

// Creates the citext extension and the date functions. The marker function brenvik_objects_v2
// comes last, so finding it shows that the statements before it succeeded, and later opens cost
// one query. A changed list needs a new marker name in both places, or databases that already have
// the marker would skip it.
bool PgEngine::ensureDatabaseObjects(QSqlDatabase& db, QString* error) {
  {
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT 1 FROM pg_proc WHERE proname='brenvik_objects_v2'")) && q.next()) return true;
  }
  // Written to be repeatable, so a run that stopped half-way can start again from the top.
  // weekday() adds 1 to PostgreSQL's DOW, which counts from Sunday = 0: Sunday gives 1, Saturday
  // 7. getdate() and getutcdate() return the time the transaction began, not the moment of the
  // call.
  static const QStringList statements = {
      QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"),
      QStringLiteral("CREATE OR REPLACE FUNCTION year(timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS "
                     "'SELECT CAST(EXTRACT(YEAR FROM $1) AS integer)'"),
      QStringLiteral("CREATE OR REPLACE FUNCTION month(timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS "
                     "'SELECT CAST(EXTRACT(MONTH FROM $1) AS integer)'"),
      QStringLiteral("CREATE OR REPLACE FUNCTION day(timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS "
                     "'SELECT CAST(EXTRACT(DAY FROM $1) AS integer)'"),
      QStringLiteral("CREATE OR REPLACE FUNCTION weekday(timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS "
                     "'SELECT CAST(EXTRACT(DOW FROM $1) AS integer) + 1'"),
      QStringLiteral("CREATE OR REPLACE FUNCTION getdate() RETURNS timestamp LANGUAGE sql STABLE AS "
                     "'SELECT CAST(LOCALTIMESTAMP(0) AS timestamp)'"),
      QStringLiteral("CREATE OR REPLACE FUNCTION today() RETURNS date LANGUAGE sql STABLE AS 'SELECT CURRENT_DATE'"),
      // The server's UTC time to the second, whatever its time zone: the same instant as getdate().
      QStringLiteral("CREATE OR REPLACE FUNCTION getutcdate() RETURNS timestamp LANGUAGE sql STABLE AS "
                     "'SELECT CAST(CURRENT_TIMESTAMP(0) AT TIME ZONE ''UTC'' AS timestamp)'"),
      QStringLiteral("CREATE OR REPLACE FUNCTION brenvik_objects_v2() RETURNS integer LANGUAGE sql IMMUTABLE AS 'SELECT 1'"),
  };
  for (const QString& s : statements)
    if (!run(db, s, error)) return false;
  return true;
}

QString PgEngine::translateDdl(const QString& sql) const {
  QString s = sql;
  // "int IDENTITY(1,1) NOT NULL PRIMARY KEY" is matched as one piece; seed and step are not
  // carried over, so numbering starts at 1 in steps of 1. BY DEFAULT lets rows be inserted with
  // explicit ids, which createWorkingCopy() relies on.
  static const QRegularExpression identity(
      QStringLiteral("\\bint(eger)?\\s+IDENTITY\\s*(\\(\\s*\\d+\\s*,\\s*\\d+\\s*\\))?\\s*(NOT\\s+NULL\\s*)?PRIMARY\\s+KEY"),
      QRegularExpression::CaseInsensitiveOption);
  s.replace(identity, QStringLiteral("integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
  // char(1) becomes hu_varchar_1, and both varchar(50) and nvarchar(50) become hu_varchar_50: one
  // domain per length, with the length in its name. prepareDdl() creates the domain and
  // columnLength() reads the number back.
  static const QRegularExpression sized(QStringLiteral("\\bn?(var)?char\\s*\\(\\s*(\\d+)\\s*\\)"),
                                        QRegularExpression::CaseInsensitiveOption);
  s.replace(sized, QStringLiteral("hu_varchar_\\2"));
  static const QRegularExpression unsized(QStringLiteral("\\bn?varchar\\s*\\(\\s*max\\s*\\)|\\bn?text\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
  s.replace(unsized, QStringLiteral("citext"));
  static const QRegularExpression money(QStringLiteral("\\bmoney\\b"), QRegularExpression::CaseInsensitiveOption);
  s.replace(money, QStringLiteral("numeric(19,4)"));
  static const QRegularExpression flt(QStringLiteral("\\bfloat\\b"), QRegularExpression::CaseInsensitiveOption);
  s.replace(flt, QStringLiteral("double precision"));
  static const QRegularExpression dt(QStringLiteral("\\bdatetime\\b"), QRegularExpression::CaseInsensitiveOption);
  s.replace(dt, QStringLiteral("timestamp(3)"));
  static const QRegularExpression blob(QStringLiteral("\\b(image|varbinary\\s*\\(\\s*max\\s*\\)|blob)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
  s.replace(blob, QStringLiteral("bytea"));
  return s;
}

// Expects the output of translateDdl(); text without a hu_varchar_ name needs nothing and returns
// true.
bool PgEngine::prepareDdl(QSqlDatabase& db, const QString& sql, QString* error) const {
  static const QRegularExpression dom(QStringLiteral("\\bhu_varchar_(\\d+)\\b"));
  auto it = dom.globalMatch(sql);
  QStringList done;
  while (it.hasNext()) {
    const QString n = it.next().captured(1);
    if (done.contains(n)) continue;
    done << n;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM pg_type WHERE typname=?"));
    q.addBindValue(QStringLiteral("hu_varchar_") + n);
    if (q.exec() && q.next()) continue;
    // The domain is built on citext, so the extension has to be there first.
    if (!ensureDatabaseObjects(db, error)) return false;
    // For 50 the check is length(VALUE) <= 50: a text of 51 characters is refused, not cut, while
    // NULL passes.
    if (!run(db, QStringLiteral("CREATE DOMAIN hu_varchar_%1 AS citext CHECK (length(VALUE) <= %1)").arg(n), error))
      return false;
  }
  return true;
}

// The table argument is not used: lastval() gives the number most recently drawn from a sequence
// in this session, so it must be asked before another insert draws one. Returns 0 when there is
// none.
qint64 PgEngine::lastInsertId(QSqlDatabase& db, const QString&, bool inTransaction) const {
  // lastval() fails before the session's first insert; inside a transaction a savepoint keeps the
  // transaction usable after that failure. Outside one a failed statement harms nothing, and a
  // savepoint there would only fill the server's log with errors.
  const bool inTx = inTransaction && run(db, QStringLiteral("SAVEPOINT brenvik_lastval"), nullptr);
  QSqlQuery q(db);
  qint64 id = 0;
  if (q.exec(QStringLiteral("SELECT lastval()")) && q.next()) {
    id = q.value(0).toLongLong();
    if (inTx) run(db, QStringLiteral("RELEASE SAVEPOINT brenvik_lastval"), nullptr);
  } else if (inTx) {
    // ROLLBACK TO clears the error state but leaves the savepoint standing, so it is released as
    // well.
    run(db, QStringLiteral("ROLLBACK TO SAVEPOINT brenvik_lastval"), nullptr);
    run(db, QStringLiteral("RELEASE SAVEPOINT brenvik_lastval"), nullptr);
  }
  return id;
}

// The select text goes in as it stands. CREATE TABLE AS takes over column names and types but no
// defaults, identity or constraints.
bool PgEngine::createTempFromSelect(QSqlDatabase& db, const QString& name, const QString& select, QString* error) const {
  return run(db, QStringLiteral("CREATE TEMP TABLE %1 AS %2").arg(quoteIdent(name.toLower()), select), error);
}

// Makes a temporary table with the stored one's structure, fills it, then moves its identity on.
// Indexes are not among what LIKE copies here, so the copy has no primary key.
bool PgEngine::createWorkingCopy(QSqlDatabase& db, const QString& name, const QString& table, const QString& where,
                                 QString* error) const {
  const QString t = quoteIdent(name.toLower());
  if (!run(db,
           QStringLiteral("CREATE TEMP TABLE %1 (LIKE %2 INCLUDING DEFAULTS INCLUDING IDENTITY INCLUDING CONSTRAINTS)")
               .arg(t, quoteIdent(table.toLower())),
           error))
    return false;
  // The condition comes without the word WHERE; blank means the whole table.
  const QString filter = where.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + where;
  // SELECT * fits because LIKE kept the column order. The ids arrive as explicit values and do not
  // advance the identity, hence resetIdentity() straight after.
  if (!run(db, QStringLiteral("INSERT INTO %1 SELECT * FROM %2%3").arg(t, quoteIdent(table.toLower()), filter), error) ||
      !resetIdentity(db, name, error)) {
    dropTemp(db, name);
    return false;
  }
  return true;
}

bool PgEngine::dropTemp(QSqlDatabase& db, const QString& name) const {
  // Only a table of this session's temporary schema is dropped, never a stored one.
  QSqlQuery q(db);
  q.prepare(QStringLiteral("SELECT 1 FROM pg_class c WHERE c.relname=? AND c.relpersistence='t' AND pg_table_is_visible(c.oid)"));
  q.addBindValue(name.toLower());
  if (!q.exec() || !q.next()) return true;
  // The pg_temp prefix pins the drop to the session's temporary schema, even if a stored table has
  // the same name.
  return run(db, QStringLiteral("DROP TABLE IF EXISTS pg_temp.%1").arg(quoteIdent(name.toLower())), nullptr);
}

// Sets the sequence behind each identity column to the largest id plus one. A table without such a
// column is left as it is and counts as success.
bool PgEngine::resetIdentity(QSqlDatabase& db, const QString& table, QString* error) const {
  const QString t = table.toLower();
  QSqlQuery q(db);
  q.prepare(QStringLiteral("SELECT a.attname FROM pg_attribute a JOIN pg_class c ON c.oid=a.attrelid "
                           "WHERE c.relname=? AND pg_table_is_visible(c.oid) AND a.attidentity<>'' AND NOT a.attisdropped"));
  q.addBindValue(t);
  if (!q.exec()) {
    setError(error, q.lastError().text());
    return false;
  }
  while (q.next()) {
    const QString col = q.value(0).toString();
    // With false as third argument the next number drawn is the value itself: a largest id of 41
    // sets 42 and the next row gets 42; an empty table sets 1. The table is a quoted identifier
    // inside a string literal, because pg_get_serial_sequence() parses its first argument as a
    // name.
    const QString sql =
        QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), COALESCE((SELECT MAX(%3) FROM %4), 0) + 1, false)")
            .arg(quoteIdent(t).replace('\'', QStringLiteral("''")), col, quoteIdent(col), quoteIdent(t));
    if (!run(db, sql, error)) return false;
  }
  return true;
}

// Counts ordinary and partitioned tables, not views; the session's temporary tables are visible
// here too.
bool PgEngine::tableExists(QSqlDatabase& db, const QString& table) const {
  QSqlQuery q(db);
  q.prepare(QStringLiteral("SELECT 1 FROM pg_class c WHERE c.relname=? AND c.relkind IN ('r','p') AND pg_table_is_visible(c.oid)"));
  q.addBindValue(table.toLower());
  return q.exec() && q.next();
}

QStringList PgEngine::columns(QSqlDatabase& db, const QString& table) const {
  QStringList out;
  QSqlQuery q(db);
  // attnum > 0 leaves out system columns; attisdropped marks deleted ones, which stay in the
  // catalogue. The order is that of definition.
  q.prepare(QStringLiteral("SELECT a.attname FROM pg_attribute a JOIN pg_class c ON c.oid=a.attrelid "
                           "WHERE c.relname=? AND pg_table_is_visible(c.oid) AND a.attnum>0 AND NOT a.attisdropped ORDER BY a.attnum"));
  q.addBindValue(table.toLower());
  if (q.exec())
    while (q.next()) out << q.value(0).toString().toUpper();
  return out;
}

bool PgEngine::columnExists(QSqlDatabase& db, const QString& table, const QString& column) const {
  return columns(db, table).contains(column, Qt::CaseInsensitive);
}

// CREATE INDEX without quotes folds names, so IX_Partner_Nev is stored, and sought here, as
// ix_partner_nev.
bool PgEngine::indexExists(QSqlDatabase& db, const QString& table, const QString& index) const {
  QSqlQuery q(db);
  q.prepare(QStringLiteral("SELECT 1 FROM pg_indexes WHERE tablename=? AND indexname=?"));
  q.addBindValue(table.toLower());
  q.addBindValue(index.toLower());
  return q.exec() && q.next();
}

int PgEngine::columnLength(QSqlDatabase& db, const QString& table, const QString& column) const {
  QSqlQuery q(db);
  q.prepare(QStringLiteral("SELECT t.typname, a.atttypmod FROM pg_attribute a JOIN pg_class c ON c.oid=a.attrelid "
                           "JOIN pg_type t ON t.oid=a.atttypid WHERE c.relname=? AND pg_table_is_visible(c.oid) "
                           "AND a.attname=? AND NOT a.attisdropped"));
  q.addBindValue(table.toLower());
  q.addBindValue(column.toLower());
  if (!q.exec() || !q.next()) return -1;
  const QString type = q.value(0).toString();
  // The prefix has 11 characters: hu_varchar_50 gives 50.
  if (type.startsWith(QLatin1String("hu_varchar_"))) return type.mid(11).toInt();
  // For a plain varchar(50) the catalogue holds 54, the length plus 4; citext carries no length
  // and gives -1.
  const int mod = q.value(1).toInt();
  return mod > 4 ? mod - 4 : -1;
}

bool PgEngine::databaseExists(const ConnectParams& p, const QString& database, QString* error) const {
  ServerSession s(p, error);
  if (!s.ok()) return false;
  QSqlQuery q(s.db());
  q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname=?"));
  q.addBindValue(dbNameOf(database));
  return q.exec() && q.next();
}

// Works in two stages: the maintenance session creates the database, then a connection to the new
// one adds the extension and functions. A failure in the second stage drops the database again.
bool PgEngine::createDatabase(const ConnectParams& p, const QString& database, QString* error) const {
  if (!isSafeIdentifier(database)) {
    setError(error, QStringLiteral("Érvénytelen adatbázisnév: %1").arg(database));
    return false;
  }
  const QString name = dbNameOf(database);
  {
    ServerSession s(p, error);
    if (!s.ok()) return false;
    // template0 is needed to choose an encoding and locale other than the template's. ICU hu-HU
    // gives Hungarian sorting.
    if (!run(s.db(),
             QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LOCALE 'C.UTF-8' "
                            "LOCALE_PROVIDER icu ICU_LOCALE 'hu-HU'")
                 .arg(quoteIdent(name)),
             error))
      return false;
  }
  // The after-creation settings: the case-insensitive text type and the shared functions.
  const QString cname = QStringLiteral("brenvik-pgsetup-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  bool ok = false;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), cname);
    ConnectParams dp = p;
    dp.database = name;
    if (open(db, dp, error)) {
      // open() has already tried this but discards the result; asking again tells whether the
      // objects are there.
      ok = ensureDatabaseObjects(db, error);
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(cname);
  // By now CREATE DATABASE has succeeded, so the database dropped is the one made here.
  if (!ok) dropDatabase(p, name, nullptr);
  return ok;
}

bool PgEngine::dropDatabase(const ConnectParams& p, const QString& database, QString* error) const {
  if (!isSafeIdentifier(database)) {
    setError(error, QStringLiteral("Érvénytelen adatbázisnév: %1").arg(database));
    return false;
  }
  ServerSession s(p, error);
  if (!s.ok()) return false;
  // Without FORCE: a database somebody works in is refused, never taken from under them.
  return run(s.db(), QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quoteIdent(dbNameOf(database))), error);
}

std::optional<QStringList> PgEngine::otherSessions(const ConnectParams& p, const QString& database, QString* error) const {
  if (!isSafeIdentifier(database)) {
    setError(error, QStringLiteral("Érvénytelen adatbázisnév: %1").arg(database));
    return std::nullopt;
  }
  ServerSession s(p, error);
  if (!s.ok()) return std::nullopt;
  QSqlQuery q(s.db());
  // Leaves out this session itself and the server's background processes, such as autovacuum,
  // which are no users.
  q.prepare(QStringLiteral("SELECT COALESCE(application_name,''), COALESCE(usename,''), COALESCE(host(client_addr),'') "
                           "FROM pg_stat_activity WHERE datname=? AND pid<>pg_backend_pid() AND backend_type='client backend' "
                           "ORDER BY backend_start"));
  q.addBindValue(dbNameOf(database));
  if (!q.exec()) {
    setError(error, q.lastError().text());
    return std::nullopt;
  }
  QStringList out;
  while (q.next()) {
    const QString t = sessionText(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    // Several connections from one computer with the same user collapse into one line, so the
    // list's size is not the number of sessions.
    if (!out.contains(t)) out << t;
  }
  return out;
}

QStringList PgEngine::listDatabases(const ConnectParams& p, QString* error) const {
  QStringList out;
  ServerSession s(p, error);
  if (!s.ok()) return out;
  QSqlQuery q(s.db());
  if (q.exec(QStringLiteral("SELECT datname FROM pg_database WHERE NOT datistemplate ORDER BY datname")))
    while (q.next()) out << q.value(0).toString();
  return out;
}

// True means that the query ran, not that the sessions are gone: pg_terminate_backend() signals a
// process, which then ends by itself.
bool PgEngine::endConnections(const ConnectParams& p, const QString& database, QString* error) const {
  ServerSession s(p, error);
  if (!s.ok()) return false;
  QSqlQuery q(s.db());
  q.prepare(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname=? AND pid<>pg_backend_pid()"));
  q.addBindValue(dbNameOf(database));
  if (!q.exec()) {
    setError(error, q.lastError().text());
    return false;
  }
  return true;
}

QString PgEngine::serverVersion(const ConnectParams& p, QString* error) const {
  ServerSession s(p, error);
  if (!s.ok()) return QString();
  QSqlQuery q(s.db());
  if (q.exec(QStringLiteral("SHOW server_version")) && q.next()) return QStringLiteral("PostgreSQL ") + q.value(0).toString();
  return QString();
}

// Works from the parameters alone: "SRV\5433" reads "PostgreSQL, kiszolgáló: SRV, port: 5433".
QString PgEngine::sourceDescription(const ConnectParams& p) const {
  const DataSource ds = DataSource::parse(p.dataSource);
  return QStringLiteral("PostgreSQL, kiszolgáló: %1, port: %2").arg(hostOf(ds.server)).arg(portOf(ds.instance));
}

QString PgEngine::dataFolder(const ConnectParams& p) const {
  ServerSession s(p, nullptr);
  if (!s.ok()) return QString();
  QSqlQuery q(s.db());
  // PostgreSQL shows this setting to privileged roles only, so an ordinary login gets an empty
  // text.
  if (q.exec(QStringLiteral("SHOW data_directory")) && q.next()) return q.value(0).toString();
  return QString();
}

// Starts nothing: the answer is whether a session with these parameters opens, so a refused login
// also gives false.
bool PgEngine::startLocalServer(const ConnectParams& p, QString* error) const {
  ServerSession s(p, error);
  return s.ok();
}

}  // namespace db

namespace db {

QString PgEngine::databaseVersion(const ConnectParams& p, const QString& database, QString* error) const {
  // Every database of a cluster has the server's version.
  ServerSession s(p, error);
  if (!s.ok()) return QString();
  if (dbNameOf(database) != QLatin1String("postgres")) {
    QSqlQuery q(s.db());
    q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname=?"));
    q.addBindValue(dbNameOf(database));
    if (!q.exec() || !q.next()) {
      setError(error, QStringLiteral("Az adatbázis nem létezik: %1").arg(database));
      return QString();
    }
  }
  // server_version_num is one integer such as 160004, so versions compare as numbers; tool()
  // divides it by 10000 for the major version.
  QSqlQuery q(s.db());
  if (q.exec(QStringLiteral("SHOW server_version_num")) && q.next()) return q.value(0).toString();
  setError(error, q.lastError().text());
  return QString();
}

QStringList PgEngine::databaseFiles(const ConnectParams&, const QString&) const {
  return {};  // the server keeps its files itself
}

bool PgEngine::fileInUse(const ConnectParams&, const QString&) const {
  return true;  // the server's files are never touched from here
}

// Splits the definition at its first keyword: "int NOT NULL DEFAULT 0" gives type "int" and rest
// "NOT NULL DEFAULT 0", and so SET NOT NULL and SET DEFAULT 0. What the definition leaves out is
// removed: "int" alone drops both. A constraint name is not carried over.
bool PgEngine::alterColumn(QSqlDatabase& db, const QString& table, const QString& column, const QString& definition,
                           QString* error) const {
  // "type [NOT NULL|NULL] [CONSTRAINT name] [DEFAULT value]" in any order after the type.
  static const QRegularExpression keyword(QStringLiteral("\\s(NOT\\s+NULL|NULL|CONSTRAINT|DEFAULT)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
  // The added leading space lets the pattern, which wants white space before a keyword, match one
  // at the very start too; the type is then empty and refused below.
  const QString def = ' ' + definition.trimmed() + ' ';
  const auto k = keyword.match(def);
  const QString rawType = (k.hasMatch() ? def.left(k.capturedStart()) : def).trimmed();
  const QString rest = k.hasMatch() ? def.mid(k.capturedStart()) : QString();
  static const QRegularExpression notNull(QStringLiteral("\\bNOT\\s+NULL\\b"), QRegularExpression::CaseInsensitiveOption);
  // The value runs up to the next keyword or the end, so "DEFAULT 0 NOT NULL" yields 0.
  static const QRegularExpression dflt(
      QStringLiteral("\\bDEFAULT\\s+(.+?)\\s*(?=\\bNOT\\s+NULL\\b|\\bNULL\\b|\\bCONSTRAINT\\b|$)"),
      QRegularExpression::CaseInsensitiveOption);
  const auto d = dflt.match(rest.trimmed());
  if (rawType.isEmpty()) {
    setError(error, QStringLiteral("Hiányzó mezőtípus: %1").arg(definition));
    return false;
  }
  const QString type = translateDdl(rawType);
  if (!prepareDdl(db, type, error)) return false;
  const QString c = quoteIdent(column.toLower());
  // One statement, so type, nullability and default change together or not at all. USING casts the
  // stored values; one that does not fit the new length makes the whole change fail.
  const QString sql = QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 USING %2::%3, ALTER COLUMN %2 %4, ALTER COLUMN %2 %5")
                          .arg(quoteIdent(table.toLower()), c, type,
                               rest.contains(notNull) ? QStringLiteral("SET NOT NULL") : QStringLiteral("DROP NOT NULL"),
                               d.hasMatch() ? QStringLiteral("SET DEFAULT ") + d.captured(1) : QStringLiteral("DROP DEFAULT"));
  return run(db, sql, error);
}

// Needs a running transaction, as PostgreSQL refuses LOCK TABLE outside one. The wait for another
// holder ends at the 10-second lock_timeout set in open().
bool PgEngine::lockTable(QSqlDatabase& db, const QString& table, QString* error) const {
  // Conflicts with itself and with every write, not with reads.
  return run(db, QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(quoteIdent(table.toLower())), error);
}

// Has to come before the transaction's first query, or the server refuses the change. The state
// seen is that of this first query, not of BEGIN.
bool PgEngine::snapshotReads(QSqlDatabase& db, QString* error) const {
  return run(db, QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"), error);
}

}  // namespace db

// Backup sets: pg_dump's custom format, read back with pg_restore. The programs are taken from
// the folder of the server's own major version, so that a dump is never written by an older
// pg_dump than the server.
namespace db {
namespace {

// pg_dump / pg_restore of the server's major version, else the first on the PATH.
QString tool(const ConnectParams& p, const QString& name) {
  const QString num = PgEngine().databaseVersion(p, QStringLiteral("master"), nullptr);
  if (!num.isEmpty()) {
    const QString path = QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(num.toInt() / 10000).arg(name);
    if (QFileInfo(path).isExecutable()) return path;
  }
  return QStandardPaths::findExecutable(name);
}

QStringList connectionArgs(const ConnectParams& p) {
  const DataSource ds = DataSource::parse(p.dataSource);
  QString host = ds.server.trimmed();
  if (host.isEmpty() || host == QLatin1String(".") || host.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0)
    host = QStringLiteral("localhost");
  bool ok = false;
  const int port = ds.instance.toInt(&ok);
  QStringList a = {QStringLiteral("--host=") + host, QStringLiteral("--port=") + QString::number(ok && port > 0 ? port : 5432),
                   QStringLiteral("--no-password")};
  if (!p.login.isEmpty()) a << QStringLiteral("--username=") + p.login;
  return a;
}

// Runs a tool with the password in its environment (never on the command line); false with
// the tool's own error text.
bool runTool(const ConnectParams& p, const QString& name, const QStringList& args, QString* error) {
  const QString program = tool(p, name);
  if (program.isEmpty()) {
    setError(error, QStringLiteral("A(z) %1 program nem található.").arg(name));
    return false;
  }
  QProcess proc;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (!p.password.isEmpty()) env.insert(QStringLiteral("PGPASSWORD"), p.password);
  env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
  env.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("C"));
  proc.setProcessEnvironment(env);
  // Only the error stream is read back, so standard output is thrown away and does not pile up in
  // memory.
  proc.setStandardOutputFile(QProcess::nullDevice());
  proc.start(program, args);
  if (!proc.waitForStarted()) {
    setError(error, QStringLiteral("A(z) %1 program nem indítható.").arg(program));
    return false;
  }
  proc.waitForFinished(-1);
  if (proc.exitStatus() == QProcess::NormalExit && proc.exitCode() == 0) return true;
  QString text = QString::fromLocal8Bit(proc.readAllStandardError()).trimmed();
  // A tool that ends without a word is still reported, by its exit code.
  if (text.isEmpty()) text = QStringLiteral("%1: kilépési kód %2").arg(name).arg(proc.exitCode());
  setError(error, text);
  return false;
}

}  // namespace

bool PgEngine::backupDatabase(const ConnectParams& p, const QString& database, const QString& file,
                              QString* error) const {
  if (!isSafeIdentifier(database)) {
    setError(error, QStringLiteral("Érvénytelen adatbázisnév: %1").arg(database));
    return false;
  }
  // pg_dump truncates the file and keeps its mode: the set is the owner's alone.
  if (!platform::createPrivateFile(file)) {
    setError(error, QStringLiteral("A mentésállomány nem hozható létre: %1").arg(file));
    return false;
  }
  QStringList args = connectionArgs(p);
  // pg_restore does not read plain script dumps, so the custom format ties this method to
  // verifyBackup() and restoreToNewDatabase().
  args << QStringLiteral("--format=custom") << QStringLiteral("--file=") + file << database.toLower();
  if (runTool(p, QStringLiteral("pg_dump"), args, error)) return true;
  QFile::remove(file);
  return false;
}

// The unnamed last parameter is the thorough flag: the check is the same full read either way.
bool PgEngine::verifyBackup(const ConnectParams& p, const QString& file, QString* error, bool) const {
  if (!QFileInfo(file).isFile()) {
    setError(error, QStringLiteral("A mentésállomány nem található: %1").arg(file));
    return false;
  }
  // Reading the whole set as a script reads every data block, so a truncated set fails here
  // (its table of contents alone would still list).
  return runTool(p, QStringLiteral("pg_restore"), {QStringLiteral("--file=") + QProcess::nullDevice(), file}, error);
}

// Returns before the clean-up when CREATE DATABASE fails, so a database already bearing the
// staging name is not dropped.
bool PgEngine::restoreToNewDatabase(const ConnectParams& p, const QString& file, const QString& staging,
                                    QString* error) const {
  if (!isSafeIdentifier(staging)) {
    setError(error, QStringLiteral("Érvénytelen adatbázisnév: %1").arg(staging));
    return false;
  }
  {
    ServerSession s(p, error);
    if (!s.ok()) return false;
    // Bare: the set brings the extension and the functions itself.
    if (!run(s.db(), QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LOCALE 'C.UTF-8' "
                              "LOCALE_PROVIDER icu ICU_LOCALE 'hu-HU'")
                   .arg(quoteIdent(staging.toLower())),
             error))
      return false;
  }
  QStringList args = connectionArgs(p);
  // Owners and grants in the set are skipped, so the objects belong to the restoring login and
  // roles missing on this server do not matter. One transaction plus exit-on-error restores the
  // whole set or nothing.
  args << QStringLiteral("--dbname=") + staging.toLower() << QStringLiteral("--no-owner") << QStringLiteral("--no-privileges")
       << QStringLiteral("--exit-on-error") << QStringLiteral("--single-transaction") << file;
  if (runTool(p, QStringLiteral("pg_restore"), args, error)) return true;
  dropDatabase(p, staging, nullptr);
  return false;
}

// Renames the target aside, renames staging into its place, then drops the old one. The renames
// are separate statements: between them the target name does not exist, and a failed second one is
// answered by renaming back.
bool PgEngine::replaceDatabase(const ConnectParams& p, const QString& staging, const QString& target, bool endSessions,
                               QString* error) const {
  if (!isSafeIdentifier(staging) || !isSafeIdentifier(target)) {
    setError(error, QStringLiteral("Érvénytelen adatbázisnév: %1").arg(isSafeIdentifier(staging) ? target : staging));
    return false;
  }
  ServerSession s(p, error);
  if (!s.ok()) return false;
  const QString t = target.toLower();
  const QString old = (t.left(40) + QStringLiteral("_regi_") + QUuid::createUuid().toString(QUuid::Id128).left(8)).toLower();
  bool had = false;
  {
    QSqlQuery q(s.db());
    q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname=?"));
    q.addBindValue(t);
    had = q.exec() && q.next();
  }
  if (had) {
    if (endSessions) endConnections(p, t, nullptr);
    // Renaming fails while anybody else is connected: then nothing has changed.
    QString e;
    if (!run(s.db(), QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quoteIdent(t), quoteIdent(old)), &e)) {
      setError(error, QStringLiteral("Az adatbázist (%1) más felhasználó is használja: %2").arg(t, e));
      return false;
    }
  }
  if (!run(s.db(), QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quoteIdent(staging.toLower()), quoteIdent(t)), error)) {
    if (had) run(s.db(), QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quoteIdent(old), quoteIdent(t)), nullptr);
    return false;
  }
  // FORCE ends sessions still on the old database. The swap is done by now, so a failure is not
  // reported and merely leaves the renamed database behind.
  if (had) run(s.db(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoteIdent(old)), nullptr);
  return true;
}

}  // namespace db
