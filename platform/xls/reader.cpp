/*
 * Reads a legacy workbook by two routes that meet in cell(). open() takes the Workbook or Book
 * stream out of the container, checks its record chain, and hands FreeXL a temporary copy wrapping
 * just that stream. scanFormats() then walks the globals of the same stream for formats, styles
 * and sheet offsets, and selectSheet() has scanSheet() walk one sheet's records for styles,
 * Booleans and formula results. cell() joins FreeXL's value with those maps under the key row << 8
 * | column, so the maps must belong to the sheet selected in FreeXL.
 */
#include "platform/xls/reader.h"

#include <freexl.h>

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>
#include <QtEndian>

#include "platform/xls/compoundfile.h"
#include "platform/xls/workbook.h"

namespace xls {

namespace {

// Little-endian reads that give 0 when the field would run past the end. The record walks below
// lean on this, so a record shorter than expected yields zeros instead of a read beyond the
// buffer.
quint16 u16(const QByteArray& b, qsizetype p) { return p + 2 <= b.size() ? qFromLittleEndian<quint16>(b.constData() + p) : 0; }
quint32 u32(const QByteArray& b, qsizetype p) { return p + 4 <= b.size() ? qFromLittleEndian<quint32>(b.constData() + p) : 0; }

QString builtinFormat(int i) {
  static const QHash<int, QString> f{
      {0, QStringLiteral("General")},   {1, QStringLiteral("0")},          {2, QStringLiteral("0.00")},
      {3, QStringLiteral("#,##0")},     {4, QStringLiteral("#,##0.00")},   {9, QStringLiteral("0%")},
      {10, QStringLiteral("0.00%")},    {11, QStringLiteral("0.00E+00")},  {12, QStringLiteral("# ?/?")},
      {13, QStringLiteral("# ?\?/?\?")}, {14, QStringLiteral("m/d/yy")},    {15, QStringLiteral("d-mmm-yy")},
      {16, QStringLiteral("d-mmm")},    {17, QStringLiteral("mmm-yy")},    {18, QStringLiteral("h:mm AM/PM")},
      {19, QStringLiteral("h:mm:ss AM/PM")}, {20, QStringLiteral("h:mm")}, {21, QStringLiteral("h:mm:ss")},
      {22, QStringLiteral("m/d/yy h:mm")}, {37, QStringLiteral("#,##0 ;(#,##0)")},
      {38, QStringLiteral("#,##0 ;[Red](#,##0)")}, {39, QStringLiteral("#,##0.00;(#,##0.00)")},
      {40, QStringLiteral("#,##0.00;[Red](#,##0.00)")}, {45, QStringLiteral("mm:ss")},
      {46, QStringLiteral("[h]:mm:ss")}, {47, QStringLiteral("mm:ss.0")}, {48, QStringLiteral("##0.0E+0")},
      {49, QStringLiteral("@")}};
  return f.value(i);
}

QString openError(int rc) {
  switch (rc) {
    case FREEXL_FILE_NOT_FOUND: return QStringLiteral("A fájl nem található vagy nem olvasható.");
    case FREEXL_INSUFFICIENT_MEMORY: return QStringLiteral("Nincs elég memória a fájl beolvasásához.");
    default: return QStringLiteral("A fájl nem olvasható XLS (Excel 5.0 - 2003) munkafüzet.");
  }
}

// FreeXL trusts a file's structure, and a damaged container or record chain can make it read
// out of bounds. So the workbook stream is taken out with our own parser, its record chain is
// checked (every record inside the stream, a BOF first, every sheet offset on a BOF), and FreeXL
// reads a fresh container holding only that stream. False for a file that fails the checks.
// The shared string table of BIFF8 with its CONTINUE records: every string's header, characters
// (a continued run starts with its own width flag) and formatting runs must lie inside the data.
bool sharedStringsSound(const QList<QByteArray>& parts) {
  // The table opens with two 32-bit counts, so the strings start at byte 8; the second count, of
  // distinct strings, drives the loop below. part and pos form one cursor across all the records.
  if (parts.isEmpty() || parts.first().size() < 8) return false;
  int part = 0;
  qsizetype pos = 8;
  // Reads one byte, moving to the next record when the current one is used up and passing over
  // empty ones. A string's header may therefore straddle two records.
  const auto byte = [&](quint8& out) {
    while (part < parts.size() && pos >= parts.at(part).size()) ++part, pos = 0;
    if (part >= parts.size()) return false;
    out = quint8(parts.at(part).at(pos++));
    return true;
  };
  // Moves over n bytes across as many records as needed. Unlike the character loop, it expects no
  // width flag at the start of a continuation.
  const auto skip = [&](qint64 n) {
    while (n > 0) {
      while (part < parts.size() && pos >= parts.at(part).size()) ++part, pos = 0;
      if (part >= parts.size()) return false;
      const qint64 k = std::min<qint64>(n, parts.at(part).size() - pos);
      pos += k;
      n -= k;
    }
    return true;
  };
  const quint32 unique = u32(parts.first(), 4);
  for (quint32 i = 0; i < unique; ++i) {
    quint8 b0, b1, flags;
    // Bits 0, 2 and 3 are the wide, extension and formatting-run flags; a header with any other
    // bit set is refused.
    if (!byte(b0) || !byte(b1) || !byte(flags) || (flags & ~0x0D)) return false;
    qint64 chars = b0 | (b1 << 8), extra = 0;
    if (flags & 0x08) {
      quint8 r0, r1;
      if (!byte(r0) || !byte(r1)) return false;
      // Each formatting run takes 4 bytes after the characters, so 3 runs add 12. The 64-bit sum
      // leaves room for the 32-bit extension size added below.
      extra += 4 * qint64(r0 | (r1 << 8));
    }
    if (flags & 0x04) {
      quint8 e[4];
      for (quint8& x : e)
        if (!byte(x)) return false;
      extra += qint64(e[0]) | qint64(e[1]) << 8 | qint64(e[2]) << 16 | qint64(e[3]) << 24;
    }
    bool wide = flags & 1;
    while (chars > 0) {
      if (part >= parts.size()) return false;
      if (pos >= parts.at(part).size()) {
        // The characters go on in the next record, which starts with their width.
        if (++part >= parts.size()) return false;
        pos = 0;
        quint8 f;
        if (!byte(f) || (f & ~0x0D)) return false;
        wide = f & 1;
      }
      // Whole characters that fit in this record. With 10 wide characters to go and 12 bytes left,
      // fit is 6 and the other 4 are looked for in the next record.
      const qint64 fit = std::min<qint64>(chars, (parts.at(part).size() - pos) / (wide ? 2 : 1));
      if (fit == 0) return false;  // half a wide character at the end of a record
      pos += fit * (wide ? 2 : 1);
      chars -= fit;
    }
    if (!skip(extra)) return false;
  }
  return true;
}

// A FILEPASS record in the workbook globals (before the first sheet's BOF): the records after it
// are encrypted, so their contents cannot be checked, nor read.
bool encrypted(const QByteArray& s) {
  // Each step moves at least the 4 header bytes, so the walk ends even on zero-length records, and
  // a length pointing past the end just stops it.
  for (qsizetype p = 0; p + 4 <= s.size();) {
    const int type = u16(s, p), len = u16(s, p + 2);
    if (type == 0x002F) return true;
    if (type == 0x000A) return false;  // EOF of the globals
    p += 4 + len;
  }
  return false;
}

bool recordChainSound(const QByteArray& s) {
  // The low byte 0x09 marks a BOF record in every BIFF generation; the high byte varies with the
  // version.
  if (s.size() < 4 || (u16(s, 0) & 0x00FF) != 0x09) return false;
  QList<quint32> sheets;
  QSet<quint32> bofs;
  QList<QByteArray> sst;  // the table and its continuations
  bool inSst = false;
  for (qsizetype p = 0; p + 4 <= s.size();) {
    const int type = u16(s, p), len = u16(s, p + 2);
    // 8224 bytes is the largest data part of a BIFF8 record. The second test keeps every later
    // read of this record inside the stream.
    if (len > 8224 || p + 4 + len > s.size()) return false;
    // A second string table is refused. Continuation records count as part of the table only while
    // they follow it directly; any other record type ends the run.
    if (type == 0x00FC) {
      if (!sst.isEmpty()) return false;
      sst << s.mid(p + 4, len);
      inSst = true;
    } else if (type == 0x003C && inSst) {
      sst << s.mid(p + 4, len);
    } else {
      inSst = false;
    }
    if ((type & 0x00FF) == 0x09 && (type >> 8) <= 8) bofs.insert(quint32(p));
    if (type == 0x0085) {
      if (len < 6) return false;
      sheets << u32(s, p + 4);
    }
    p += 4 + len;
  }
  // Compared after the walk because the sheet list in the globals comes before the sheets it
  // points to. An offset into the middle of a record is refused as well, since bofs holds
  // positions reached record by record.
  for (quint32 o : sheets)
    if (!bofs.contains(o)) return false;
  return sst.isEmpty() || sharedStringsSound(sst);
}

}  // namespace

WorkbookReader::~WorkbookReader() { close(); }

// Returns the reader to its unopened state and may be called repeatedly. open() starts with it, so
// a failed open does not leave the previous workbook's data behind.
void WorkbookReader::close() {
  if (handle_) freexl_close(handle_);
  handle_ = nullptr;
  sheetNames_.clear();
  rows_ = columns_ = 0;
  stream_.clear();
  formats_.clear();
  xfFormats_.clear();
  sheetOffsets_.clear();
  cellXf_.clear();
  booleans_.clear();
  formulaNumbers_.clear();
}

bool WorkbookReader::open(const QString& path, QString* error) {
  close();
  QByteArray tiszta;
  {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
      if (error) *error = openError(FREEXL_FILE_NOT_FOUND);
      return false;
    }
    const QByteArray file = f.readAll();
    QString nev = QStringLiteral("Workbook");
    // nev keeps the name that matched, because the rebuilt container has to carry the stream under
    // the same name. BIFF5 files use "Book", BIFF8 files "Workbook".
    auto s = compoundStream(file, nev);
    if (!s) s = compoundStream(file, nev = QStringLiteral("Book"));
    // Tested before the chain check: an encrypted string table would fail there and the user would
    // be told the file is unreadable instead of password protected.
    if (s && s->size() >= 4 && (u16(*s, 0) & 0x00FF) == 0x09 && encrypted(*s)) {
      if (error) *error = QStringLiteral("A munkafüzet jelszóval védett.");
      return false;
    }
    if (!s || !recordChainSound(*s)) {
      if (error) *error = openError(FREEXL_INVALID_CFBF_HEADER);
      return false;
    }
    tiszta = compoundFile(nev, *s);
  }
  // FreeXL opens by path, so the rebuilt container goes to a temporary file, removed when this
  // object goes out of scope. The flush is needed because FreeXL reads the file through its own
  // handle.
  QTemporaryFile masolat;
  if (!masolat.open() || masolat.write(tiszta) != tiszta.size() || !masolat.flush()) {
    if (error) *error = openError(FREEXL_FILE_NOT_FOUND);
    return false;
  }
  const void* h = nullptr;
  const int rc = freexl_open(QFile::encodeName(masolat.fileName()).constData(), &h);
  if (rc != FREEXL_OK) {
    if (h) freexl_close(h);
    if (error) *error = openError(rc);
    return false;
  }
  unsigned int password = 0;
  // FreeXL's own view of protection. handle_ is not set yet, so h has to be closed here by hand.
  if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED) {
    freexl_close(h);
    if (error) *error = QStringLiteral("A munkafüzet jelszóval védett.");
    return false;
  }
  // From here the reader owns the handle and close() releases it.
  handle_ = h;
  // Stays 0 if the query fails, which ends in the "no worksheet" error below.
  unsigned int count = 0;
  freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count);
  for (unsigned short i = 0; i < count; ++i) {
    const char* name = nullptr;
    freexl_get_worksheet_name(h, i, &name);
    // A missing name is stored as an empty one, so positions in sheetNames_ still match FreeXL's
    // sheet indexes.
    sheetNames_ << QString::fromUtf8(name ? name : "");
  }
  if (sheetNames_.isEmpty()) {
    close();
    if (error) *error = QStringLiteral("A munkafüzetben nincs munkalap.");
    return false;
  }
  // Must come before selectSheet(), whose scanSheet() needs stream_ and sheetOffsets_.
  scanFormats(path);
  return selectSheet(0);
}

// Switches FreeXL's active sheet, takes its size and rebuilds the per-cell maps. A closed reader
// or an index out of range is refused before anything changes.
bool WorkbookReader::selectSheet(int i) {
  if (!handle_ || i < 0 || i >= sheetCount()) return false;
  if (freexl_select_active_worksheet(handle_, static_cast<unsigned short>(i)) != FREEXL_OK) return false;
  unsigned int rows = 0;
  unsigned short cols = 0;
  if (freexl_worksheet_dimensions(handle_, &rows, &cols) != FREEXL_OK) return false;
  rows_ = int(rows);
  columns_ = cols;
  scanSheet(i);
  return true;
}

// Formats, cell styles and sheet positions of the workbook globals. A file we cannot walk only
// loses its format texts: values still come from FreeXL.
void WorkbookReader::scanFormats(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return;
  const QByteArray file = f.readAll();
  auto s = compoundStream(file, QStringLiteral("Workbook"));
  if (!s) s = compoundStream(file, QStringLiteral("Book"));
  if (!s) return;
  // Kept after this pass because scanSheet() walks it again on every sheet change.
  stream_ = *s;
  for (qsizetype p = 0; p + 4 <= stream_.size();) {
    const int type = u16(stream_, p), len = u16(stream_, p + 2);
    const QByteArray d = stream_.mid(p + 4, len);
    p += 4 + len;
    if (type == 0x0809 || type == 0x0009 || type == 0x0209 || type == 0x0409) {
      // The version decides how the FORMAT records that follow are laid out, so it has to be known
      // before the first of them.
      biff8_ = u16(d, 0) == 0x0600;
    } else if (type == 0x041E || type == 0x001E) {
      const int index = u16(d, 0);
      QString text;
      // BIFF8 stores a 16-bit length at byte 2, a width flag at byte 4 and characters from byte 5,
      // so wide character 3 sits at byte 11. Older files have an 8-bit length at byte 2 and
      // single-byte text from byte 3.
      if (biff8_) {
        const int cch = u16(d, 2);
        const bool wide = d.size() > 4 && (quint8(d.at(4)) & 1);
        for (int i = 0; i < cch; ++i)
          text.append(wide ? QChar(u16(d, 5 + 2 * i)) : QChar(uchar(5 + i < d.size() ? d.at(5 + i) : 0)));
      } else {
        const int cch = d.size() > 2 ? quint8(d.at(2)) : 0;
        text = QString::fromLatin1(d.mid(3, cch));
      }
      formats_.insert(index, text);
    } else if (type == 0x00E0 || type == 0x0243) {
      // Cells refer to a style by its position among these records, so each one is appended, even
      // if it repeats an earlier one.
      xfFormats_ << u16(d, 2);
    } else if (type == 0x0085) {
      sheetOffsets_ << u32(d, 0);
    } else if (type == 0x000A) {
      break;
    }
  }
}

void WorkbookReader::scanSheet(int i) {
  cellXf_.clear();
  booleans_.clear();
  formulaNumbers_.clear();
  // Without a known offset the maps stay empty: values still come from FreeXL, but without format
  // texts.
  if (i >= sheetOffsets_.size()) return;
  for (qsizetype p = sheetOffsets_.at(i); p + 4 <= stream_.size();) {
    const int type = u16(stream_, p), len = u16(stream_, p + 2);
    const QByteArray d = stream_.mid(p + 4, len);
    p += 4 + len;
    if (type == 0x000A) break;
    const quint32 row = u16(d, 0);
    switch (type) {
      case 0x00BD:    // several numbers
      case 0x00BE: {  // several blanks
        const int step = type == 0x00BD ? 6 : 2;
        int col = u16(d, 2);
        // Entries start at byte 4, and the record ends with a 2-byte last column that the "+ 2"
        // keeps out. Three blanks make 12 bytes: q takes 4, 6 and 8, and stops at 10.
        for (qsizetype q = 4; q + step + 2 <= d.size(); q += step) cellXf_.insert(row << 8 | quint32(col++ & 0xFF), u16(d, q));
        break;
      }
      case 0x0205:  // Boolean or error
        // Byte 7 tells an error code from a Boolean. For an error just the style is recorded.
        if (d.size() >= 8 && d.at(7) == 0) booleans_.insert(row << 8 | (u16(d, 2) & 0xFF), d.at(6) != 0);
        cellXf_.insert(row << 8 | (u16(d, 2) & 0xFF), u16(d, 4));
        break;
      case 0x0006: {  // formula: FreeXL skips these, so their stored results are taken here
        const quint32 k = row << 8 | (u16(d, 2) & 0xFF);
        // The 8-byte result at offset 6 is a double unless its last two bytes are 0xFFFF. Then
        // byte 6 gives the kind, and 1 means a Boolean held in byte 8; for other kinds just the
        // style is kept.
        if (d.size() >= 14 && u16(d, 12) != 0xFFFF) formulaNumbers_.insert(k, qFromLittleEndian<double>(d.constData() + 6));
        else if (d.size() >= 14 && d.at(6) == 1) booleans_.insert(k, d.at(8) != 0);
        cellXf_.insert(k, u16(d, 4));
        break;
      }
      case 0x0201: case 0x0203: case 0x0204: case 0x027E: case 0x00FD: case 0x00D6:
        cellXf_.insert(row << 8 | (u16(d, 2) & 0xFF), u16(d, 4));
        break;
      default: break;
    }
  }
}

CellValue WorkbookReader::cell(const QString& ref) const {
  const auto r = parseRef(ref);
  return r ? cell(r->row, r->col) : CellValue{};
}

// The format text is looked up first, so it is also returned for cells that turn out empty.
CellValue WorkbookReader::cell(int row, int col) const {
  CellValue out;
  if (!handle_ || row < 0 || col < 0 || row >= rows_ || col >= columns_) return out;
  const quint32 k = quint32(row) << 8 | quint32(col & 0xFF);
  const auto xf = cellXf_.constFind(k);
  if (xf != cellXf_.cend() && *xf < xfFormats_.size()) {
    const int fmt = xfFormats_.at(*xf);
    // A format defined in the file wins over the built-in text of the same number.
    out.numberFormat = formats_.contains(fmt) ? formats_.value(fmt) : builtinFormat(fmt);
  }
  FreeXL_CellValue v;
  if (freexl_get_cell_value(handle_, unsigned(row), static_cast<unsigned short>(col), &v) != FREEXL_OK) return out;
  const auto b = booleans_.constFind(k);
  // Booleans found in the records take precedence over whatever FreeXL reports for the cell.
  if (b != booleans_.cend()) {
    out.type = CellValue::Type::Boolean;
    out.value = *b;
    return out;
  }
  const auto n = formulaNumbers_.constFind(k);
  // The stored result fills in where FreeXL has nothing. It comes back as a Number even under a
  // date format; numberFormat then tells the caller how it is meant to be shown.
  if (v.type == FREEXL_CELL_NULL && n != formulaNumbers_.cend()) {
    out.type = CellValue::Type::Number;
    out.value = *n;
    return out;
  }
  switch (v.type) {
    case FREEXL_CELL_INT:
      out.type = CellValue::Type::Number;
      out.value = double(v.value.int_value);
      break;
    case FREEXL_CELL_DOUBLE:
      out.type = CellValue::Type::Number;
      out.value = v.value.double_value;
      break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
      out.type = CellValue::Type::Text;
      out.value = QString::fromUtf8(v.value.text_value);
      break;
    case FREEXL_CELL_DATE:
      out.type = CellValue::Type::Date;
      // FreeXL delivers dates and times as text. One that does not parse keeps its type but holds
      // an invalid QDate, QDateTime or QTime.
      out.value = QDate::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("yyyy-MM-dd"));
      break;
    case FREEXL_CELL_DATETIME:
      out.type = CellValue::Type::DateTime;
      out.value = QDateTime::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
      break;
    case FREEXL_CELL_TIME:
      out.type = CellValue::Type::Time;
      out.value = QTime::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("HH:mm:ss"));
      break;
    default:
      break;
  }
  return out;
}

}  // namespace xls
