// Backup sets of the server engine: pg_dump's custom format, read back with pg_restore. The
// programs are taken from the folder of the server's own major version, so that a dump is never
// written by an older pg_dump than the server.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>

#include "platform/db/pgengine.h"

namespace db {
namespace {

void setError(QString* error, const QString& text) {
  if (error) *error = text;
}

// Doubles inner quotes, so a"b becomes "a""b". Quoting also stops PostgreSQL from folding the
// case, so the callers here pass names already lower-cased.
QString quoteIdent(const QString& name) { return '"' + QString(name).replace('"', QStringLiteral("\"\"")) + '"'; }

// Holds one connection to the maintenance database "postgres" for the length of its scope.
// PostgreSQL refuses to rename or drop the database a session is connected to, so such commands
// need a session elsewhere. Check ok() before using run() or exists().
class Session {
 public:
  // The UUID keeps connection names apart: addDatabase() with a name already in use would replace
  // that connection.
  Session(const ConnectParams& p, QString* error) : name_(QStringLiteral("brenvik-pgbackup-") + QUuid::createUuid().toString()) {
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    ConnectParams sp = p;
    sp.database = QStringLiteral("postgres");
    ok_ = PgEngine().open(db_, sp, error);
  }
  ~Session() {
    if (db_.isOpen()) db_.close();
    // The member must let go of the connection before removeDatabase(), or Qt warns that it is
    // still in use.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
  }
  bool ok() const { return ok_; }
  bool run(const QString& sql, QString* error) {
    QSqlQuery q(db_);
    if (q.exec(sql)) return true;
    setError(error, q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText());
    return false;
  }
  // A query that fails answers false, just as a missing database does.
  bool exists(const QString& database) {
    QSqlQuery q(db_);
    q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname=?"));
    q.addBindValue(database.toLower());
    return q.exec() && q.next();
  }
  QSqlDatabase& db() { return db_; }

 private:
  QString name_;
  QSqlDatabase db_;
  bool ok_ = false;
};

// pg_dump / pg_restore of the server's major version, else the first on the PATH.
QString tool(const ConnectParams& p, const QString& name) {
  // "master" asks for the server's own number: 160004 / 10000 gives 16, hence
  // /usr/lib/postgresql/16/bin. An empty answer, as from an unreachable server, leads straight to
  // the PATH.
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
  // "SRV\5433" yields port 5433; a named or empty instance does not convert and yields 5432.
  const int port = ds.instance.toInt(&ok);
  QStringList a = {QStringLiteral("--host=") + host, QStringLiteral("--port=") + QString::number(ok && port > 0 ? port : 5432),
                   QStringLiteral("--no-password")};
  // Without a user name libpq picks its own default.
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
  proc.setStandardOutputFile(QProcess::nullDevice());
  proc.start(program, args);
  if (!proc.waitForStarted()) {
    setError(error, QStringLiteral("A(z) %1 program nem indítható.").arg(program));
    return false;
  }
  // No time limit: a large set may take longer than the default 30 seconds. The calling thread is
  // blocked meanwhile.
  proc.waitForFinished(-1);
  // The exit code means something only after a normal exit, so a crashed tool is caught by its
  // status.
  if (proc.exitStatus() == QProcess::NormalExit && proc.exitCode() == 0) return true;
  QString text = QString::fromLocal8Bit(proc.readAllStandardError()).trimmed();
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
  QStringList args = connectionArgs(p);
  args << QStringLiteral("--format=custom") << QStringLiteral("--file=") + file << database.toLower();
  if (runTool(p, QStringLiteral("pg_dump"), args, error)) return true;
  // A failed dump may leave part of a set behind.
  QFile::remove(file);
  return false;
}

bool PgEngine::verifyBackup(const ConnectParams& p, const QString& file, QString* error, bool) const {
  if (!QFileInfo(file).isFile()) {
    setError(error, QStringLiteral("A mentésállomány nem található: %1").arg(file));
    return false;
  }
  // Reading the whole set as a script reads every data block, so a truncated set fails here
  // (its table of contents alone would still list).
  return runTool(p, QStringLiteral("pg_restore"), {QStringLiteral("--file=") + QProcess::nullDevice(), file}, error);
}

// Creates an empty database, then lets pg_restore fill it in one transaction. A staging name
// already taken makes CREATE DATABASE fail and returns before the clean-up below, so an existing
// database is not dropped.
bool PgEngine::restoreToNewDatabase(const ConnectParams& p, const QString& file, const QString& staging,
                                    QString* error) const {
  if (!isSafeIdentifier(staging)) {
    setError(error, QStringLiteral("Érvénytelen adatbázisnév: %1").arg(staging));
    return false;
  }
  {
    // The session is closed at the end of this block, before pg_restore opens its own connection.
    Session s(p, error);
    if (!s.ok()) return false;
    // Bare: the set brings the extension and the functions itself.
    if (!s.run(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LOCALE 'C.UTF-8' "
                              "LOCALE_PROVIDER icu ICU_LOCALE 'hu-HU'")
                   .arg(quoteIdent(staging.toLower())),
               error))
      return false;
  }
  QStringList args = connectionArgs(p);
  args << QStringLiteral("--dbname=") + staging.toLower() << QStringLiteral("--no-owner") << QStringLiteral("--no-privileges")
       << QStringLiteral("--exit-on-error") << QStringLiteral("--single-transaction") << file;
  if (runTool(p, QStringLiteral("pg_restore"), args, error)) return true;
  // Passing null instead of error keeps the text pg_restore gave.
  dropDatabase(p, staging, nullptr);
  return false;
}

// Swaps by two renames: target to a spare name, then staging to target. If the second fails, the
// first is undone; the old database is dropped only once the new one carries the name.
bool PgEngine::replaceDatabase(const ConnectParams& p, const QString& staging, const QString& target, bool endSessions,
                               QString* error) const {
  if (!isSafeIdentifier(staging) || !isSafeIdentifier(target)) {
    setError(error, QStringLiteral("Érvénytelen adatbázisnév: %1").arg(isSafeIdentifier(staging) ? target : staging));
    return false;
  }
  Session s(p, error);
  if (!s.ok()) return false;
  const QString t = target.toLower();
  // 40 + 6 + 8 gives at most 54 characters, within PostgreSQL's 63, and the UUID digits keep
  // leftovers from colliding.
  const QString old = (t.left(40) + QStringLiteral("_regi_") + QUuid::createUuid().toString(QUuid::Id128).left(8)).toLower();
  const bool had = s.exists(t);
  if (had) {
    // The result is not looked at: the rename below shows whether somebody is still connected.
    if (endSessions) endConnections(p, t, nullptr);
    // Renaming fails while anybody else is connected: then nothing has changed.
    QString e;
    if (!s.run(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quoteIdent(t), quoteIdent(old)), &e)) {
      setError(error, QStringLiteral("Az adatbázist (%1) más felhasználó is használja: %2").arg(t, e));
      return false;
    }
  }
  if (!s.run(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quoteIdent(staging.toLower()), quoteIdent(t)), error)) {
    if (had) s.run(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quoteIdent(old), quoteIdent(t)), nullptr);
    return false;
  }
  // Its failure is not reported, since the target is already replaced.
  if (had) s.run(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(quoteIdent(old)), nullptr);
  return true;
}

}  // namespace db
