// Backup of a company database of 100,000 invoices with 5 lines each, against a plain copy of
// the database file (SQLite) or pg_dump alone (PostgreSQL). The engine is SQLite unless
// BRENVIK_BENCH_ENGINE=postgresql (with BRENVIK_PG_HOST, _PORT, _USER, _PASSWORD).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "platform/backup/adatbazismentes.h"
#include "platform/db/connection.h"
#include "platform/db/engine.h"

namespace {

// Returns the shortest of n timed runs in milliseconds, or -1 as soon as one run reports failure,
// so callers must test the sign before using the figure. The fastest run is taken because it is
// the least disturbed by other load.
double best(int n, const std::function<bool()>& f) {
  double b = 1e18;
  for (int i = 0; i < n; ++i) {
    QElapsedTimer t;
    t.start();
    if (!f()) return -1;
    b = std::min(b, t.nsecsElapsed() / 1e6);
  }
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // The switch counts only as the first argument; in any other place the full 100,000 invoices are
  // built.
  const bool small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
  const int szamlak = small ? 2000 : 100000;
  QTemporaryDir dir;
  qputenv("BRENVIK_MACHINE_SETTINGS_DIR", dir.filePath("machine").toUtf8());
  qputenv("BRENVIK_USER_SETTINGS_DIR", dir.filePath("user").toUtf8());
  qputenv("BRENVIK_DATA_DIR", dir.filePath("data").toUtf8());
  // A prefix test on the lower-cased value: "postgresql" and "Postgres" both choose PostgreSQL,
  // while an unset or different value leaves SQLite.
  const bool pg = qEnvironmentVariable("BRENVIK_BENCH_ENGINE").toLower().startsWith("postgres");
  const db::Engine& e = db::engineByName(pg ? "PostgreSQL" : "SQLite");
  db::ConnectParams p;
  if (pg) {
    p.login = qEnvironmentVariable("BRENVIK_PG_USER", "postgres");
    p.password = qEnvironmentVariable("BRENVIK_PG_PASSWORD");
    p.dataSource = qEnvironmentVariable("BRENVIK_PG_HOST", "127.0.0.1") + "\\" + qEnvironmentVariable("BRENVIK_PG_PORT", "5432");
  } else {
    p.login = "sa";
    p.dataSource = ".\\BENCH";
  }
  // The process id keeps runs at the same time on one server from sharing a database.
  const QString name = QStringLiteral("bench_mentes_%1").arg(QCoreApplication::applicationPid());
  QString error;
  if (!e.createDatabase(p, name, &error)) {
    std::fprintf(stderr, "database: %s\n", qPrintable(error));
    return 1;
  }
  int rc = 0;
  {
    // The connection has its own block, so it is gone before the database is dropped below.
    db::Connection c("BenchConnection", &e);
    db::ConnectParams cp = p;
    // The database name goes into a copy; p stays as the server-level parameters used for
    // creating, dumping and dropping.
    cp.database = name;
    const QString n = QString::number(szamlak);
    // The chain stops at the first failing step. The item rows count i from 0 and compute their
    // invoice as i / 5 + 1, so 0 to 4 belong to invoice 1 and, in the small run, 9999 to invoice
    // 2000. This relies on the identity of the new SZAMLA table starting at 1.
    const bool ok =
        c.open(cp, &error) &&
        c.exec("CREATE TABLE CEGEK (ID int IDENTITY(1,1) PRIMARY KEY, CEGNEV varchar(100) NULL, BUILDNO int NULL, UTOLSOMENTES datetime NULL)") &&
        c.exec("INSERT INTO CEGEK (CEGNEV, BUILDNO) VALUES ('Mérés Kft.', 0)") &&
        c.exec("CREATE TABLE SZAMLA (ID int IDENTITY(1,1) PRIMARY KEY, SZAMLASZAM varchar(13) NULL, UGYFELNEV varchar(100) NULL, "
               "KELT datetime NULL, NETTO money NULL, BRUTTO money NULL, MEGJEGYZES text NULL)") &&
        c.exec("CREATE TABLE SZAMLATETEL (ID int IDENTITY(1,1) PRIMARY KEY, SZAMLAID int NULL, TERMEKNEV varchar(100) NULL, "
               "MENNYISEG float NULL, EGYSEGAR money NULL, NETTO money NULL, AFA money NULL)") &&
        c.exec("INSERT INTO SZAMLA (SZAMLASZAM, UGYFELNEV, KELT, NETTO, BRUTTO, MEGJEGYZES) "
               "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM s WHERE i<" + n + ") "
               "SELECT 'SZ-' || i, 'Ügyfél ' || (i % 997), '2024-03-05 10:00:00', i * 10.5, i * 13.335, "
               "'Megjegyzés a(z) ' || i || '. számlához' FROM s") &&
        c.exec("INSERT INTO SZAMLATETEL (SZAMLAID, TERMEKNEV, MENNYISEG, EGYSEGAR, NETTO, AFA) "
               "WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM s WHERE i<" + QString::number(szamlak * 5 - 1) + ") "
               "SELECT i / 5 + 1, 'Termék ' || (i % 1234), 1 + i % 7, 100.25 + i % 50, (1 + i % 7) * (100.25 + i % 50), "
               "(1 + i % 7) * (100.25 + i % 50) * 0.27 FROM s") &&
        c.exec("CREATE INDEX IX_SZAMLATETEL_SZAMLAID ON SZAMLATETEL (SZAMLAID)");
    if (!ok) {
      // A failed open may report through the error string instead, so that is printed when the
      // connection has no message.
      std::fprintf(stderr, "fill: %s\n", qPrintable(c.lastError().isEmpty() ? error : c.lastError()));
      rc = 1;
    } else {
      mentes::MentesFeladat f;
      f.szerver = p;
      f.cel = dir.filePath("mentes.grm");
      f.adatbazis = name;
      // The id of the one CEGEK row inserted above, the first value of its identity column.
      f.cegId = 1;
      f.cegNev = "Mérés Kft.";
      f.programVerzio = "3.0.0.1000";
      const double mentes = best(3, [&] { return mentes::AdatbazisMentese(f, c).ok(); });
      // A negative alapSync means not measured, which is how it stays on PostgreSQL.
      double alap, alapSync = -1;
      const char* mi;
      if (pg) {
        mi = "pg_dump";
        alap = best(3, [&] { return e.backupDatabase(p, name, dir.filePath("dump.tmp"), nullptr); });
      } else {
        mi = "file copy";
        // In WAL mode committed pages may still be in the separate log file. The checkpoint moves
        // them into the main file, the one file copied here.
        c.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        const QString src = e.databaseFiles(p, name).value(0);
        alap = best(3, [&] {
          // QFile::copy refuses to overwrite, so without the removal the second of the three runs
          // would fail.
          QFile::remove(dir.filePath("copy.tmp"));
          return QFile::copy(src, dir.filePath("copy.tmp"));
        });
        // The backup puts its set on the disk before it replaces the earlier one; a copy that
        // does the same is flushed too.
        alapSync = best(3, [&] {
          QFile::remove(dir.filePath("copy.tmp"));
          QFile f(dir.filePath("copy.tmp"));
          // The copy is reopened just to get a handle for fsync; ReadWrite does not truncate it. A
          // failure in any of the three steps makes best return -1.
          return QFile::copy(src, f.fileName()) && f.open(QIODevice::ReadWrite) && ::fsync(f.handle()) == 0;
        });
      }
      // The baseline must be above zero because it is the divisor of the ratio.
      if (mentes < 0 || alap <= 0) {
        std::fprintf(stderr, "backup failed\n");
        rc = 1;
      } else {
        std::printf("backup of %d invoices x 5 lines (%s): %.2fx (%.0f ms against %s %.0f ms)\n", szamlak, qPrintable(e.name()),
                    mentes / alap, mentes, mi, alap);
        if (alapSync > 0)
          std::printf("backup of %d invoices x 5 lines (%s), against a flushed copy: %.2fx (%.0f ms against %s and fsync %.0f ms)\n",
                      szamlak, qPrintable(e.name()), mentes / alapSync, mentes, mi, alapSync);
      }
    }
    c.close();
  }
  // Reached after a failed fill or backup too, since those set rc instead of returning. The
  // connection has to be closed by now, as PostgreSQL does not drop a database that still has
  // sessions.
  e.dropDatabase(p, name, nullptr);
  return rc;
}
