// Backup sets of the embedded engine: a backup set is itself a SQLite database file, written
// with the library's online backup (readers and writers of the source go on meanwhile) and
// checked with the library's integrity check.
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

#include "platform/db/sqliteengine.h"
#include "platform/settings/privatefiles.h"

namespace db {
namespace {

constexpr quint32 kApplicationId = 1112690259;  // set on every database of ours when created

void setError(QString* error, const QString& text) {
  if (error) *error = text;
}

// A connection of its own for one step, removed from Qt's registry afterwards.
class FileSession {
 public:
  FileSession(const QString& file, bool readOnly) : name_(QStringLiteral("brenvik-sqlitebackup-") + QUuid::createUuid().toString()) {
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db_.setDatabaseName(file);
    db_.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000")
                                   : QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    ok_ = db_.open() && SqliteEngine::registerFunctions(db_, &error_);
    if (!db_.isOpen()) error_ = db_.lastError().text();
  }
  ~FileSession() {
    if (db_.isOpen()) db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
  }
  bool ok() const { return ok_; }
  const QString& error() const { return error_; }
  QSqlDatabase& db() { return db_; }
  sqlite3* handle() {
    const QVariant v = db_.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.data());
  }
  bool run(const QString& sql, QString* error) {
    QSqlQuery q(db_);
    if (q.exec(sql)) return true;
    setError(error, q.lastError().text());
    return false;
  }

 private:
  QString name_;
  QSqlDatabase db_;
  bool ok_ = false;
  QString error_;
};

// Copies every page of `from` into `to` in one step of the online backup. The destination
// changes in one write transaction: it is either the whole source afterwards or unchanged.
bool copyPages(FileSession& from, FileSession& to, QString* error) {
  sqlite3* src = from.handle();
  sqlite3* dst = to.handle();
  if (!src || !dst) {
    setError(error, QStringLiteral("Az SQLite kapcsolat nem érhető el."));
    return false;
  }
  sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
  if (!b) {
    setError(error, QString::fromUtf8(sqlite3_errmsg(dst)));
    return false;
  }
  int rc = SQLITE_OK;
  for (int tries = 0; tries < 2; ++tries) {
    rc = sqlite3_backup_step(b, -1);
    if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
    QThread::msleep(100);
  }
  sqlite3_backup_finish(b);
  if (rc == SQLITE_DONE) return true;
  if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
    setError(error, QStringLiteral("Az adatbázist egy másik folyamat használja."));
  else
    setError(error, QString::fromUtf8(sqlite3_errstr(rc)));
  return false;
}

quint32 be32(const QByteArray& h, int at) {
  const auto* b = reinterpret_cast<const uchar*>(h.constData()) + at;
  return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

// The header of a set: a SQLite file of ours whose length holds every page the header counts.
bool headerWhole(const QString& file, QString* error) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) {
    setError(error, QStringLiteral("A mentésállomány nem olvasható: %1").arg(file));
    return false;
  }
  const QByteArray h = f.read(100);
  if (h.size() < 100 || !h.startsWith(QByteArray("SQLite format 3\0", 16))) {
    setError(error, QStringLiteral("A fájl nem SQLite mentésállomány: %1").arg(file));
    return false;
  }
  if (be32(h, 68) != kApplicationId) {
    setError(error, QStringLiteral("A fájl nem a program adatbázisának mentése: %1").arg(file));
    return false;
  }
  quint32 pageSize = (quint32(uchar(h[16])) << 8) | quint32(uchar(h[17]));
  if (pageSize == 1) pageSize = 65536;
  const quint32 pages = be32(h, 28);
  if (pageSize < 512 || pages == 0 || quint64(f.size()) < quint64(pageSize) * pages) {
    setError(error, QStringLiteral("A mentésállomány csonka vagy sérült: %1").arg(file));
    return false;
  }
  return true;
}

// Tries to take the file for this connection alone: the locking mode keeps an exclusive lock
// from the first access until the connection closes. Every connection to a file in WAL mode,
// in any process, holds a shared lock on it while open, idle or not, so this fails exactly
// while somebody else has the file open. False with inUse set when it is in use; false with
// inUse unset when it could not be tried.
bool lockExclusively(FileSession& s, bool* inUse, QString* error) {
  *inUse = false;
  sqlite3* h = s.handle();
  if (!h) {
    setError(error, QStringLiteral("Az SQLite kapcsolat nem érhető el."));
    return false;
  }
  sqlite3_busy_timeout(h, 0);
  const int rc = sqlite3_exec(h, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
    *inUse = true;
    setError(error, QStringLiteral("Az adatbázist egy másik folyamat használja."));
  } else {
    setError(error, QString::fromUtf8(sqlite3_errmsg(h)));
  }
  sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

// The other processes that hold locks on the file or its shared-memory file, from the
// kernel's list of locks (no descriptor of the file is opened here: closing one would drop
// the locks this process's own connections hold on it).
QStringList lockHolders(const QString& file) {
  QSet<QString> keys;
  for (const QString& f : {file, file + QStringLiteral("-shm")}) {
    struct stat st {};
    if (::stat(QFile::encodeName(f).constData(), &st) != 0) continue;
    keys.insert(QStringLiteral("%1:%2:%3")
                    .arg(major(st.st_dev), 2, 16, QLatin1Char('0'))
                    .arg(minor(st.st_dev), 2, 16, QLatin1Char('0'))
                    .arg(quint64(st.st_ino)));
  }
  QStringList out;
  QFile locks(QStringLiteral("/proc/locks"));
  if (keys.isEmpty() || !locks.open(QIODevice::ReadOnly)) return out;
  QList<qint64> pids;
  for (const QByteArray& line : locks.readAll().split('\n')) {
    const QList<QByteArray> f = line.simplified().split(' ');
    for (int i = 1; i < f.size(); ++i) {
      if (!keys.contains(QString::fromLatin1(f[i]))) continue;
      const qint64 pid = f[i - 1].toLongLong();
      if (pid > 0 && pid != qint64(::getpid()) && !pids.contains(pid)) pids << pid;
    }
  }
  for (qint64 pid : pids) {
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    QFile comm(proc + QStringLiteral("/comm"));
    QString name = comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
    if (name.isEmpty()) name = QStringLiteral("ismeretlen");
    out << name + QStringLiteral(" program ezen a számítógépen (folyamat: ") + QString::number(pid) +
               QStringLiteral(", felhasználó: ") + QFileInfo(proc).owner() + ')';
  }
  return out;
}

}  // namespace

std::optional<QStringList> SqliteEngine::otherSessions(const ConnectParams& p, const QString& database, QString* error) const {
  if (!isSafeIdentifier(database)) {
    setError(error, QStringLiteral("Érvénytelen adatbázisnév: %1").arg(database));
    return std::nullopt;
  }
  const QString file = databaseFile(p, database);
  if (!QFileInfo::exists(file)) return QStringList();
  bool inUse = false;
  {
    FileSession s(file, false);
    if (!s.ok()) {
      setError(error, s.error());
      return std::nullopt;
    }
    if (lockExclusively(s, &inUse, error)) return QStringList();
  }
  if (!inUse) return std::nullopt;
  QStringList who = lockHolders(file);
  // Only connections of this process: a window or routine of the program itself.
  if (who.isEmpty()) who << QStringLiteral("a program egy másik kapcsolata ezen a számítógépen");
  return who;
}

bool SqliteEngine::backupDatabase(const ConnectParams& p, const QString& database, const QString& file,
                                  QString* error) const {
  if (!isSafeIdentifier(database)) {
    setError(error, QStringLiteral("Érvénytelen adatbázisnév: %1").arg(database));
    return false;
  }
  const QString source = databaseFile(p, database);
  if (!QFileInfo::exists(source)) {
    setError(error, QStringLiteral("Az adatbázis nem létezik: %1").arg(database));
    return false;
  }
  QFile::remove(file);
  if (!platform::createPrivateFile(file)) {
    setError(error, QStringLiteral("A mentésállomány nem hozható létre: %1").arg(file));
    return false;
  }
  bool ok = false;
  {
    FileSession from(source, false);
    FileSession to(file, false);
    if (!from.ok() || !to.ok()) {
      setError(error, from.ok() ? to.error() : from.error());
    } else {
      // The set is a new file under a temporary name: it needs no journal while it is written,
      // and is flushed to disk once, when whole. A set is a single file: the copy leaves
      // write-ahead logging for the plain journal.
      // The source's pages are read through a memory map: the copy then costs about what
      // copying the file does.
      from.run(QStringLiteral("PRAGMA mmap_size=1073741824"), nullptr);
      ok = to.run(QStringLiteral("PRAGMA journal_mode=OFF"), error) && to.run(QStringLiteral("PRAGMA synchronous=OFF"), error) &&
           copyPages(from, to, error) && to.run(QStringLiteral("PRAGMA journal_mode=DELETE"), error);
    }
  }
  if (ok) {
    QFile f(file);
    ok = f.open(QIODevice::ReadWrite) && ::fsync(f.handle()) == 0;
    if (!ok) setError(error, QStringLiteral("A mentésállomány nem írható ki a lemezre: %1").arg(file));
  }
  if (!ok) {
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-journal"));
  }
  return ok;
}

bool SqliteEngine::verifyBackup(const ConnectParams&, const QString& file, QString* error, bool thorough) const {
  if (!headerWhole(file, error)) return false;
  FileSession s(file, true);
  if (!s.ok()) {
    setError(error, s.error());
    return false;
  }
  QSqlQuery q(s.db());
  if (!thorough) {
    // A set this program has just written from a consistent snapshot: that it is whole (every
    // page the header counts is in the file) and that it opens and its schema reads is proof
    // enough; a set read from elsewhere gets the whole integrity check.
    if (q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && q.next()) return true;
    setError(error, QStringLiteral("A mentésállomány nem nyitható meg: %1").arg(q.lastError().text()));
    return false;
  }
  if (!q.exec(QStringLiteral("PRAGMA integrity_check(1)")) || !q.next()) {
    setError(error, q.lastError().text());
    return false;
  }
  const QString result = q.value(0).toString();
  if (result != QLatin1String("ok")) {
    setError(error, QStringLiteral("A mentésállomány sérült: %1").arg(result));
    return false;
  }
  return true;
}

bool SqliteEngine::restoreToNewDatabase(const ConnectParams& p, const QString& file, const QString& staging,
                                        QString* error) const {
  if (!isSafeIdentifier(staging)) {
    setError(error, QStringLiteral("Érvénytelen adatbázisnév: %1").arg(staging));
    return false;
  }
  if (!headerWhole(file, error)) return false;
  const QString target = databaseFile(p, staging);
  if (QFileInfo::exists(target)) {
    setError(error, QStringLiteral("Az adatbázis már létezik: %1").arg(staging));
    return false;
  }
  if (!platform::makePrivateDirs(dataFolder(p))) {
    setError(error, QStringLiteral("Az adatmappa nem hozható létre: %1").arg(dataFolder(p)));
    return false;
  }
  if (!platform::createPrivateFile(target)) {
    setError(error, QStringLiteral("Az adatbázis fájlja nem hozható létre: %1").arg(target));
    return false;
  }
  bool ok = false;
  {
    FileSession from(file, true);
    FileSession to(target, false);
    if (!from.ok() || !to.ok())
      setError(error, from.ok() ? to.error() : from.error());
    else
      ok = copyPages(from, to, error) && to.run(QStringLiteral("PRAGMA journal_mode=WAL"), error);
  }
  if (!ok) dropDatabase(p, staging, nullptr);
  return ok;
}

bool SqliteEngine::replaceDatabase(const ConnectParams& p, const QString& staging, const QString& target, bool,
                                   QString* error) const {
  if (!isSafeIdentifier(staging) || !isSafeIdentifier(target)) {
    setError(error, QStringLiteral("Érvénytelen adatbázisnév: %1").arg(isSafeIdentifier(staging) ? target : staging));
    return false;
  }
  const QString from = databaseFile(p, staging);
  const QString to = databaseFile(p, target);
  if (!QFileInfo::exists(to)) {
    if (!QFile::rename(from, to)) {
      setError(error, QStringLiteral("Az adatbázis fájlja nem nevezhető át: %1").arg(to));
      return false;
    }
    QFile::rename(from + QStringLiteral("-wal"), to + QStringLiteral("-wal"));
    QFile::remove(from + QStringLiteral("-shm"));
    return true;
  }
  // The file is never swapped or overwritten under another process: the target is taken for
  // this connection alone first (refused while anybody else has it open), then the pages are
  // copied into it in one write transaction, and newcomers wait until that is done.
  bool ok = false;
  {
    FileSession a(from, true);
    FileSession b(to, false);
    bool inUse = false;
    if (!a.ok() || !b.ok())
      setError(error, a.ok() ? b.error() : a.error());
    else if (!lockExclusively(b, &inUse, error)) {
      if (inUse) {
        const QStringList who = lockHolders(to);
        if (!who.isEmpty()) setError(error, QStringLiteral("Az adatbázist egy másik folyamat használja: ") + who.join(QStringLiteral("; ")));
      }
    } else
      ok = copyPages(a, b, error);
  }
  if (ok) dropDatabase(p, staging, nullptr);
  return ok;
}

}  // namespace db
