/*
 * Supplies what the engines share: default bodies for methods of Engine, the parser of data source
 * texts, the identifier check and the choice of the engine itself. currentEngine() reads the
 * machine setting and passes it to engineByName(), which returns a reference to one of two objects
 * that live until the program ends. The PostgreSQL engine overrides connectionLost() and falls
 * back on the version here.
 */
#include "platform/db/engine.h"

#include <QRegularExpression>
#include <QSqlError>

#include "platform/db/pgengine.h"
#include "platform/db/sqliteengine.h"
#include "platform/settings/settingsstore.h"

namespace db {

DataSource DataSource::parse(const QString& dataSource) {
  DataSource d;
  // The character sought is one backslash: "SRV\5433" gives server "SRV" and instance "5433";
  // without one the whole text is the server.
  const int slash = dataSource.indexOf('\\');
  if (slash < 0) {
    d.server = dataSource.trimmed();
    return d;
  }
  d.server = dataSource.left(slash).trimmed();
  d.instance = dataSource.mid(slash + 1).trimmed();
  if (d.instance == QLatin1String("\\")) d.instance.clear();  // "SERVER\\": the default instance
  while (d.instance.startsWith('\\')) d.instance.remove(0, 1);
  return d;
}

bool Engine::connectionLost(QSqlDatabase& db, const QSqlError& error) const {
  return error.type() == QSqlError::ConnectionError || !db.isOpen();
}

bool Engine::beginTransaction(QSqlDatabase& db, QString* error) const {
  if (db.transaction()) return true;
  if (error) *error = db.lastError().text();
  return false;
}

QStringList Engine::sortIndexStatements(const QString& table, const QString& column, const QString& key) const {
  // The key follows the sort column, so that the grid's order (column, key) is one index and
  // a row's position is one range of it.
  QStringList s{QStringLiteral("CREATE INDEX IF NOT EXISTS IX_%1_%2 ON %1 (%2, %3)").arg(table, column, key)};
  // Where the sort key is the column itself, a second index would only duplicate the first.
  if (textSortKey(column) != column)
    s << QStringLiteral("CREATE INDEX IF NOT EXISTS IX_%1_%2_K ON %1 (%3, %4)").arg(table, column, textSortKey(column), key);
  return s;
}

// The name is trimmed and lower-cased, so "PG" finds PostgreSQL; an unknown or empty name means
// SQLite.
const Engine& engineByName(const QString& name) {
  static const SqliteEngine sqlite;
  static const PgEngine pg;
  const QString n = name.trimmed().toLower();
  if (n == QLatin1String("postgresql") || n == QLatin1String("postgres") || n == QLatin1String("pg")) return pg;
  return sqlite;
}

const Engine& currentEngine() {
  return engineByName(platform::SettingsStore::read(platform::Store::Machine, QStringLiteral("Software\\Oskavel\\Brenvik"),
                                                    QStringLiteral("Adatbázis motor"), QStringLiteral("SQLite")));
}

bool isSafeIdentifier(const QString& name) {
  // One leading character plus up to 62 more makes 63, PostgreSQL's limit for a name.
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
  return re.match(name).hasMatch();
}

}  // namespace db

#include <QStorageInfo>

namespace db {

qint64 Engine::freeSpace(const ConnectParams&, const QString& folder) const {
  const QStorageInfo s(folder);
  return s.isValid() && s.isReady() ? s.bytesAvailable() : -1;
}

}  // namespace db
