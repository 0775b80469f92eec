#pragma once
// A checksum of whole tables, to compare a database before a backup and after its restore.
#include <QByteArray>
#include <QStringList>

namespace db {
class Connection;
}

namespace testsupport {

// SHA-256 over every row (ordered by the first column) of every listed table, with the values
// in their text form; empty when a table cannot be read.
QByteArray tablaChecksum(db::Connection& c, const QStringList& tablak);

}  // namespace testsupport
