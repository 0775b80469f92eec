/*
 * Writes and reads compound files, in which a stream is a chain of sectors linked through an
 * allocation table (FAT). The writer computes the whole layout first, then fills a zeroed buffer
 * in the order header, data, directory, FAT and the sectors listing further FAT sectors (DIFAT).
 * The reader goes the other way: header, FAT, directory, then the chain of the wanted stream, from
 * regular or mini sectors depending on its size.
 */
#include "platform/xls/compoundfile.h"

#include <QList>
#include <QtEndian>

namespace xls {

namespace {

constexpr quint32 kFree = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
// Values from here up are markers, not sector numbers; the reader's chain loops stop at them.
constexpr quint32 kDifatSector = 0xFFFFFFFC;
constexpr int kSector = 512;
constexpr quint32 kMiniCutoff = 4096;
constexpr int kHeaderDifat = 109;
const QByteArray kSignature = QByteArray::fromHex("D0CF11E0A1B11AE1");

void put16(QByteArray& b, qsizetype pos, quint16 v) { qToLittleEndian(v, b.data() + pos); }
void put32(QByteArray& b, qsizetype pos, quint32 v) { qToLittleEndian(v, b.data() + pos); }
quint16 get16(const QByteArray& b, qsizetype pos) { return qFromLittleEndian<quint16>(b.constData() + pos); }
quint32 get32(const QByteArray& b, qsizetype pos) { return qFromLittleEndian<quint32>(b.constData() + pos); }

// Fills one 128-byte directory entry and relies on the buffer being zeroed, since the name's
// terminator and the unused fields are not written. Names are cut to 31 characters so that the
// terminator fits into 64 bytes; the stored length is in bytes and counts it, so "Book" gives 10.
void dirEntry(QByteArray& b, qsizetype pos, const QString& name, quint8 type, quint32 child, quint32 start,
              quint32 size) {
  for (int i = 0; i < name.size() && i < 31; ++i) put16(b, pos + 2 * i, name.at(i).unicode());
  put16(b, pos + 64, name.isEmpty() ? 0 : quint16((qMin<int>(name.size(), 31) + 1) * 2));
  b[pos + 66] = char(type);
  b[pos + 67] = char(type == 0 ? 0 : 1);  // black node
  put32(b, pos + 68, kFree);
  put32(b, pos + 72, kFree);
  put32(b, pos + 76, child);
  put32(b, pos + 116, start);
  put32(b, pos + 120, size);
}

}  // namespace

QByteArray compoundFile(const QString& name, QByteArray data) {
  // The directory records the padded size, so a 100-byte stream reads back as 4096 bytes with
  // zeros at its end.
  if (quint32(data.size()) < kMiniCutoff) data.append(QByteArray(kMiniCutoff - data.size(), '\0'));
  const quint32 dataSectors = quint32((data.size() + kSector - 1) / kSector);
  quint32 fat = 1, difat = 0;
  // The FAT must also map its own sectors and the DIFAT, so its size is found by trying. One FAT
  // sector maps 128 sectors: 127 data sectors, the directory and one FAT sector make 129, so a
  // second is needed.
  for (;;) {
    difat = fat > kHeaderDifat ? (fat - kHeaderDifat + 126) / 127 : 0;
    if (dataSectors + 1 + fat + difat <= fat * (kSector / 4)) break;
    ++fat;
  }
  const quint32 dirStart = dataSectors, fatStart = dirStart + 1, difatStart = fatStart + fat;
  const quint32 sectors = difatStart + difat;
  QByteArray out(kSector + qsizetype(sectors) * kSector, '\0');

  out.replace(0, 8, kSignature);
  put16(out, 24, 0x003E);
  put16(out, 26, 0x0003);
  put16(out, 28, 0xFFFE);
  put16(out, 30, 9);
  put16(out, 32, 6);
  put32(out, 44, fat);
  put32(out, 48, dirStart);
  put32(out, 56, kMiniCutoff);
  put32(out, 60, kEndOfChain);
  put32(out, 68, difat ? difatStart : kEndOfChain);
  put32(out, 72, difat);
  for (int i = 0; i < kHeaderDifat; ++i) put32(out, 76 + 4 * i, quint32(i) < fat ? fatStart + i : kFree);

  // The replaced range is as long as the data, so the buffer keeps its size and the rest of the
  // last sector stays zero.
  out.replace(kSector, data.size(), data);

  const qsizetype dir = kSector + qsizetype(dirStart) * kSector;
  // Child 1 is the index of the stream's entry below. The root has no mini stream, hence the
  // end-of-chain start.
  dirEntry(out, dir, QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
  dirEntry(out, dir + 128, name, 2, kFree, 0, quint32(data.size()));
  dirEntry(out, dir + 256, QString(), 0, kFree, 0, 0);
  dirEntry(out, dir + 384, QString(), 0, kFree, 0, 0);

  QList<quint32> table(qsizetype(fat) * (kSector / 4), kFree);
  // Eight data sectors give 0 to 1, 1 to 2 and so on, with 7 marked as the end.
  for (quint32 i = 0; i < dataSectors; ++i) table[i] = i + 1 < dataSectors ? i + 1 : kEndOfChain;
  table[dirStart] = kEndOfChain;
  for (quint32 i = 0; i < fat; ++i) table[fatStart + i] = kFatSector;
  for (quint32 i = 0; i < difat; ++i) table[difatStart + i] = kDifatSector;
  for (qsizetype i = 0; i < table.size(); ++i) put32(out, kSector + qsizetype(fatStart) * kSector + 4 * i, table[i]);

  for (quint32 d = 0; d < difat; ++d) {
    const qsizetype pos = kSector + qsizetype(difatStart + d) * kSector;
    for (quint32 i = 0; i < 127; ++i) {
      // The header lists FAT sectors 0 to 108, so the first DIFAT sector starts at 109; its last
      // four bytes link to the next one.
      const quint32 f = kHeaderDifat + d * 127 + i;
      put32(out, pos + 4 * i, f < fat ? fatStart + f : kFree);
    }
    put32(out, pos + 508, d + 1 < difat ? difatStart + d + 1 : kEndOfChain);
  }
  return out;
}

namespace {

// init() must succeed before stream() is called, as it loads the sector size, FAT and directory
// used there.
class Reader {
 public:
  explicit Reader(const QByteArray& f) : f_(f) {}

  bool init() {
    if (f_.size() < 512 || f_.left(8) != kSignature) return false;
    const int shift = get16(f_, 30);
    if (shift != 9 && shift != 12) return false;
    sector_ = 1 << shift;
    miniShift_ = get16(f_, 32);
    if (miniShift_ > 12) return false;
    cutoff_ = get32(f_, 56);
    QList<quint32> fatSectors;
    const quint32 fatCount = get32(f_, 44);
    for (int i = 0; i < kHeaderDifat && quint32(fatSectors.size()) < fatCount; ++i) fatSectors << get32(f_, 76 + 4 * i);
    quint32 d = get32(f_, 68);
    // The guard ends a DIFAT chain that runs in a circle.
    for (int guard = 0; d < kDifatSector && quint32(fatSectors.size()) < fatCount && guard < 100000; ++guard) {
      const QByteArray s = sectorBytes(d);
      if (s.isEmpty()) return false;
      const int per = sector_ / 4 - 1;
      for (int i = 0; i < per && quint32(fatSectors.size()) < fatCount; ++i) fatSectors << get32(s, 4 * i);
      d = get32(s, sector_ - 4);
    }
    for (quint32 s : fatSectors) {
      const QByteArray b = sectorBytes(s);
      if (b.isEmpty()) return false;
      for (int i = 0; i < sector_ / 4; ++i) fat_ << get32(b, 4 * i);
    }
    dir_ = chain(get32(f_, 48), fat_, -1);
    return !dir_.isEmpty();
  }

  std::optional<QByteArray> stream(const QString& name) {
    for (qsizetype e = 0; e + 128 <= dir_.size(); e += 128) {
      const int type = quint8(dir_.at(e + 66));
      if (type != 2) continue;
      // The stored length is in bytes with the terminator: 18 gives 9 units, of which 8 are read.
      // The cap of 32 keeps the loop inside the name field.
      const int len = qMin<int>(get16(dir_, e + 64) / 2, 32);
      QString n;
      for (int i = 0; i + 1 < len; ++i) n.append(QChar(get16(dir_, e + 2 * i)));
      if (n.compare(name, Qt::CaseInsensitive) != 0) continue;
      const quint32 start = get32(dir_, e + 116);
      const qint64 size = get32(dir_, e + 120);
      if (quint64(size) >= cutoff_) {
        QByteArray s = chain(start, fat_, size);
        // A chain that breaks off early yields nothing rather than a shortened stream.
        if (s.size() < size) return std::nullopt;
        return s;
      }
      return mini(start, size);
    }
    return std::nullopt;
  }

 private:
  QByteArray sectorBytes(quint32 s) const {
    // The header takes the place of one sector, hence s + 1. For 0xFFFFFFFF that sum wraps to 0,
    // the header itself, which the marker check below rejects.
    const qint64 pos = qint64(s + 1) * sector_;
    if (s >= kDifatSector || pos + sector_ > f_.size()) return {};
    return f_.mid(pos, sector_);
  }

  // Joins the sectors from s on; a negative size takes the whole chain. A broken chain returns
  // what was gathered, so callers check the length. The guard, tied to the table's size, stops
  // circular chains.
  QByteArray chain(quint32 s, const QList<quint32>& table, qint64 size) const {
    QByteArray out;
    for (qsizetype guard = 0; s < kDifatSector && guard <= table.size(); ++guard) {
      const QByteArray b = sectorBytes(s);
      if (b.isEmpty() || s >= quint32(table.size())) break;
      out += b;
      if (size >= 0 && out.size() >= size) break;
      s = table.at(s);
    }
    if (size >= 0) out.truncate(size);
    return out;
  }

  std::optional<QByteArray> mini(quint32 start, qint64 size) const {
    const QByteArray miniFatBytes = chain(get32(f_, 60), fat_, -1);
    QList<quint32> miniFat;
    for (qsizetype i = 0; i + 4 <= miniFatBytes.size(); i += 4) miniFat << get32(miniFatBytes, i);
    // The mini stream is itself a regular chain, starting where the root entry at offset 0 says.
    const QByteArray ministream = chain(get32(dir_, 116), fat_, -1);
    const int m = 1 << miniShift_;
    QByteArray out;
    quint32 s = start;
    // With 64-byte mini sectors, a 100-byte stream gathers 128 bytes and is then truncated. Size 0
    // skips the loop and gives an empty stream, not a failure.
    for (qsizetype guard = 0; s < kDifatSector && out.size() < size && guard <= miniFat.size(); ++guard) {
      if (qint64(s + 1) * m > ministream.size() || s >= quint32(miniFat.size())) return std::nullopt;
      out += ministream.mid(qint64(s) * m, m);
      s = miniFat.at(s);
    }
    if (out.size() < size) return std::nullopt;
    out.truncate(size);
    return out;
  }

  // Held by reference, so the file's bytes must outlive the reader.
  const QByteArray& f_;
  int sector_ = 512;
  int miniShift_ = 6;
  quint32 cutoff_ = kMiniCutoff;
  QList<quint32> fat_;
  QByteArray dir_;
};

}  // namespace

std::optional<QByteArray> compoundStream(const QByteArray& file, const QString& name) {
  Reader r(file);
  if (!r.init()) return std::nullopt;
  return r.stream(name);
}

}  // namespace xls
