/*
 * Feeds the rows of the listed tables, in list order, into one running SHA-256 and returns it as
 * hex.
 */
#include "tests/support/tablachecksum.h"

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include "platform/db/connection.h"

namespace testsupport {

QByteArray tablaChecksum(db::Connection& c, const QStringList& tablak) {
  QCryptographicHash h(QCryptographicHash::Sha256);
  for (const QString& t : tablak) {
    auto q = c.select(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(t));
    if (!q) return {};
    h.addData(t.toUtf8());
    while (q->next()) {
      const QSqlRecord r = q->record();
      for (int i = 0; i < r.count(); ++i) {
        const QVariant v = q->value(i);
        // The marker keeps NULL apart from an empty string, and the zero byte after each value
        // keeps "ab","c" apart from "a","bc".
        h.addData(v.isNull() ? QByteArray("\x01NULL") : v.toString().toUtf8());
        h.addData(QByteArray("\x00", 1));
      }
      h.addData(QByteArray("\n"));
    }
  }
  return h.result().toHex();
}

}  // namespace testsupport
