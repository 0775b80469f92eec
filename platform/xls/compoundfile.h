#pragma once
// The compound file container of legacy Office documents (version 3, 512-byte sectors), as far
// as workbooks need it: one stream, written; the named streams of a file, read.
#include <QByteArray>
#include <QString>
#include <optional>

namespace xls {

// A compound file holding the single stream `name` with `data`. Streams shorter than the mini
// stream limit are padded to it, so that every stream lives in regular sectors.
QByteArray compoundFile(const QString& name, QByteArray data);

// The stream called `name` (compared without regard to case) of a compound file, or nothing
// when the bytes are no compound file or hold no such stream.
std::optional<QByteArray> compoundStream(const QByteArray& file, const QString& name);

}  // namespace xls
