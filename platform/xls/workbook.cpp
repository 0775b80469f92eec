/*
 * Builds a BIFF8 workbook in memory and writes it as an .xls file. A Worksheet holds a sorted map
 * of cells keyed by row << 8 | column, a list of shared cell styles and separate column settings.
 * Formulas are kept as text and parsed into a Node tree when needed: compile() turns the tree into
 * file tokens and evaluate() computes the stored result. Workbook::toBytes() depends on order: it
 * numbers the strings, writes the sheets, which fill the shared Tables, then writes the globals
 * from those Tables and patches in the sheet offsets.
 */
#include "platform/xls/workbook.h"

#include <QRegularExpression>
#include <QSaveFile>
#include <QtEndian>
#include <cmath>
#include <memory>

#include "platform/xls/compoundfile.h"

namespace xls {

namespace {

// The sheet limits of the format. They also let a row fit 16 bits and a column 8 bits, which the
// cell key and the cell records rely on.
constexpr int kMaxRows = 65536;
constexpr int kMaxCols = 256;
constexpr int kMaxText = 32767;
// Largest data part of one record, without its 4-byte header.
constexpr int kMaxRecord = 8224;
// Day 0 of the serial numbers, chosen so that 1 March 1900 is day 61; dateSerial() corrects the
// days before it.
const QDate kEpoch(1899, 12, 30);

}  // namespace

// ---- references ----

QString columnLetters(int col) {
  // Letters count from 1 and have no zero digit, hence the "c - 1" in both places. Column 27 gives
  // c = 28: first 'B', then c = 1 gives 'A', so "AB". A negative column gives an empty string.
  QString s;
  for (int c = col + 1; c > 0; c = (c - 1) / 26) s.prepend(QChar('A' + (c - 1) % 26));
  return s;
}

// The inverse of columnLetters(), in either letter case. "IV" gives 9 * 26 + 22 - 1 = 255, the
// last column; "IW" and beyond give -1, as do empty or non-letter inputs.
int columnIndex(const QString& letters) {
  if (letters.isEmpty() || letters.size() > 3) return -1;
  int c = 0;
  for (QChar ch : letters) {
    const QChar u = ch.toUpper();
    if (u < QChar('A') || u > QChar('Z')) return -1;
    c = c * 26 + (u.unicode() - 'A' + 1);
  }
  return c - 1 < kMaxCols ? c - 1 : -1;
}

// Dollar signs are accepted and dropped, so "$B$5" and "b5" name the same cell. "A0" and "A65537"
// are refused, and the limit of five digits keeps toInt() from overflowing.
std::optional<CellRef> parseRef(const QString& a1) {
  static const QRegularExpression re(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([0-9]{1,5})$"));
  const auto m = re.match(a1.trimmed());
  if (!m.hasMatch()) return std::nullopt;
  const int col = columnIndex(m.captured(1));
  const int row = m.captured(2).toInt() - 1;
  if (col < 0 || row < 0 || row >= kMaxRows) return std::nullopt;
  return CellRef{row, col};
}

QString refText(int row, int col) { return columnLetters(col) + QString::number(row + 1); }

// The spreadsheet calendar has a 29 February 1900 that did not exist, as serial 60. Dates before 1
// March 1900 therefore move down by one: 28 February is 60 days after kEpoch and becomes 59, while
// 1 March stays 61.
double dateSerial(const QDate& d) {
  const qint64 n = kEpoch.daysTo(d);
  return double(n < 61 ? n - 1 : n);
}

// The time is the fraction of a day, 86400000 being its milliseconds; noon adds 0.5.
double dateTimeSerial(const QDateTime& dt) {
  return dateSerial(dt.date()) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

// Undoes dateSerial(), including its shift below 61. The fraction is rounded to whole milliseconds
// to absorb floating-point error, and a fraction that rounds up to a full day carries into the
// next date. 61.5 gives noon on 1 March 1900.
QDateTime fromSerial(double serial) {
  double days = std::floor(serial);
  const qint64 ms = qRound64((serial - days) * 86400000.0);
  if (days < 61) days += 1;
  return QDateTime(kEpoch.addDays(qint64(days)), QTime(0, 0)).addMSecs(ms);
}

// ---- formulas ----

namespace {

// One formula element; type decides which fields count. Num uses num, Ref uses a, and Area uses a
// and b as top-left and bottom-right corners. Neg and Paren have one kid, the four operators two,
// Sum 1 to 30. Keep Add, Sub, Mul and Div in this order: compile() derives their token from it.
struct Node {
  enum Type { Num, Ref, Area, Neg, Add, Sub, Mul, Div, Sum, Paren } type = Num;
  double num = 0;
  CellRef a, b;
  std::vector<std::unique_ptr<Node>> kids;
};
using NodeP = std::unique_ptr<Node>;

// A recursive-descent parser: expr() handles + and -, term() handles * and /, factor() the rest. A
// null node means failure and passes up through every level. Position, depth and error are not
// reset, so each object serves for one parse.
class Parser {
 public:
  explicit Parser(const QString& s) : s_(s) {}

  NodeP parse(QString* error) {
    NodeP n = expr();
    skip();
    // The whole text must be used up: "A1 B2" parses A1 and then fails on the rest. A specific
    // message from factor() takes precedence over the general one.
    if (!n || p_ != s_.size()) {
      if (error) *error = err_.isEmpty() ? QStringLiteral("Nem értelmezhető képlet: ") + s_ : err_;
      return nullptr;
    }
    return n;
  }

 private:
  void skip() {
    while (p_ < s_.size() && s_.at(p_).isSpace()) ++p_;
  }
  // Skips leading blanks, but consumes a character only if it is the wanted one, so callers can
  // try alternatives in turn.
  bool eat(QChar c) {
    skip();
    if (p_ < s_.size() && s_.at(p_) == c) {
      ++p_;
      return true;
    }
    return false;
  }
  // A missing operand makes the whole result null. The loops in expr() and term() may read on
  // after that, but the result stays null.
  NodeP binary(NodeP l, Node::Type t, NodeP r) {
    if (!l || !r) return nullptr;
    auto n = std::make_unique<Node>();
    n->type = t;
    n->kids.push_back(std::move(l));
    n->kids.push_back(std::move(r));
    return n;
  }
  // Builds the tree to the left as it reads, so 10-4-3 means (10-4)-3 = 3.
  NodeP expr() {
    NodeP l = term();
    for (;;) {
      if (eat('+')) l = binary(std::move(l), Node::Add, term());
      else if (eat('-')) l = binary(std::move(l), Node::Sub, term());
      else return l;
    }
  }
  NodeP term() {
    NodeP l = factor();
    for (;;) {
      if (eat('*')) l = binary(std::move(l), Node::Mul, factor());
      else if (eat('/')) l = binary(std::move(l), Node::Div, factor());
      else return l;
    }
  }
  NodeP factor() {
    // Every nested parenthesis, minus sign and SUM argument passes through here, so this limit
    // keeps deeply nested input from exhausting the stack.
    if (++depth_ > 100) return nullptr;
    skip();
    NodeP r;
    if (eat('-')) {
      // The minus takes just the next factor, so it binds tighter than * and /: -2*3 is (-2)*3.
      NodeP k = factor();
      if (k) {
        r = std::make_unique<Node>();
        r->type = Node::Neg;
        r->kids.push_back(std::move(k));
      }
    } else if (eat('(')) {
      NodeP k = expr();
      if (k && eat(')')) {
        r = std::make_unique<Node>();
        r->type = Node::Paren;
        r->kids.push_back(std::move(k));
      }
    } else if (p_ < s_.size() && (s_.at(p_).isDigit() || s_.at(p_) == '.')) {
      const qsizetype start = p_;
      while (p_ < s_.size() && (s_.at(p_).isDigit() || s_.at(p_) == '.')) ++p_;
      bool ok = false;
      const double v = s_.mid(start, p_ - start).toDouble(&ok);
      if (ok) {
        r = std::make_unique<Node>();
        r->num = v;
      }
    } else {
      const qsizetype start = p_;
      while (p_ < s_.size() && (s_.at(p_).isLetterOrNumber() || s_.at(p_) == '$')) ++p_;
      const QString word = s_.mid(start, p_ - start);
      // SUM is the one function supported. Without an opening parenthesis the word falls through
      // and is reported as unsupported.
      if (word.compare(QStringLiteral("SUM"), Qt::CaseInsensitive) == 0 && eat('(')) {
        r = std::make_unique<Node>();
        r->type = Node::Sum;
        do {
          NodeP arg = sumArg();
          if (!arg) return nullptr;
          r->kids.push_back(std::move(arg));
        } while (eat(',') || eat(';'));
        // More than 30 arguments are refused, the limit for a function in this file format.
        if (!eat(')') || r->kids.size() > 30) r.reset();
      } else if (auto ref = parseRef(word)) {
        r = std::make_unique<Node>();
        r->type = Node::Ref;
        r->a = *ref;
      } else if (!word.isEmpty()) {
        // Reached by other function names and malformed references. An empty word, as in "*3",
        // sets no message and gets the general one from parse().
        err_ = QStringLiteral("Nem támogatott képletelem: ") + word;
      }
    }
    --depth_;
    return r;
  }
  // A range is accepted only here, as a whole SUM argument. With "A1:B2+1" the "+1" is left over
  // and the closing parenthesis is not found, so the formula fails.
  NodeP sumArg() {
    skip();
    const qsizetype save = p_;
    static const QRegularExpression area(QStringLiteral("^\\s*(\\$?[A-Za-z]{1,3}\\$?[0-9]{1,5})\\s*:\\s*(\\$?[A-Za-z]{1,3}\\$?[0-9]{1,5})"));
    const auto m = area.match(QStringView(s_).mid(p_));
    if (m.hasMatch()) {
      const auto a = parseRef(m.captured(1)), b = parseRef(m.captured(2));
      if (a && b) {
        p_ += m.capturedLength(0);
        auto n = std::make_unique<Node>();
        n->type = Node::Area;
        // The corners are sorted, so "B5:A1" becomes A1:B5. The loops in evaluate() count upward
        // and would add nothing for an unsorted range.
        n->a = CellRef{qMin(a->row, b->row), qMin(a->col, b->col)};
        n->b = CellRef{qMax(a->row, b->row), qMax(a->col, b->col)};
        return n;
      }
    }
    p_ = save;
    return expr();
  }

  QString s_;
  qsizetype p_ = 0;
  int depth_ = 0;
  QString err_;
};

// Removes one leading equals sign, so "=A1" and "A1" are stored alike; value() and formula() put
// it back.
QString formulaBody(const QString& f) {
  QString s = f.trimmed();
  if (s.startsWith('=')) s.remove(0, 1);
  return s;
}

// These helpers append in the little-endian order of the format: put16 of 0x0809 writes 09, then
// 08. Higher bits are cut off without notice, so callers must pass values that fit.
void put8(QByteArray& b, int v) { b.append(char(v & 0xFF)); }
void put16(QByteArray& b, int v) {
  put8(b, v);
  put8(b, v >> 8);
}
void put32(QByteArray& b, quint32 v) {
  put16(b, int(v & 0xFFFF));
  put16(b, int(v >> 16));
}
void putDouble(QByteArray& b, double d) {
  char raw[8];
  qToLittleEndian(d, raw);
  b.append(raw, 8);
}

// Writes operands before their operator: A1+2*3 becomes A1, 2, 3, multiply, add. asReference is
// set for the direct arguments of SUM, where a cell is passed as a reference; inside an expression
// the recursive calls fall back to value class.
void compile(const Node& n, QByteArray& out, bool asReference = false) {
  switch (n.type) {
    case Node::Num:
      // Whole numbers from 0 to 65535 have a short 3-byte token. 70000, 2.5 and the like take the
      // 9-byte form with a double.
      if (n.num >= 0 && n.num <= 65535 && n.num == std::floor(n.num)) {
        put8(out, 0x1E);
        put16(out, int(n.num));
      } else {
        put8(out, 0x1F);
        putDouble(out, n.num);
      }
      break;
    case Node::Ref:
      put8(out, asReference ? 0x24 : 0x44);
      put16(out, n.a.row);
      // The two top bits mark row and column as relative. parseRef() drops dollar signs, so every
      // reference is written this way.
      put16(out, n.a.col | 0xC000);
      break;
    case Node::Area:
      put8(out, 0x25);
      put16(out, n.a.row);
      put16(out, n.b.row);
      put16(out, n.a.col | 0xC000);
      put16(out, n.b.col | 0xC000);
      break;
    case Node::Neg:
      compile(*n.kids[0], out);
      put8(out, 0x13);
      break;
    case Node::Paren:
      compile(*n.kids[0], out);
      // Has no effect on the result, but keeps the user's parentheses when the formula is
      // displayed.
      put8(out, 0x15);
      break;
    case Node::Add:
    case Node::Sub:
    case Node::Mul:
    case Node::Div:
      compile(*n.kids[0], out);
      compile(*n.kids[1], out);
      // Add, Sub, Mul and Div become tokens 3, 4, 5 and 6 by their order in Node::Type.
      put8(out, 0x03 + (n.type - Node::Add));
      break;
    case Node::Sum:
      for (const auto& k : n.kids) compile(*k, out, true);
      put8(out, 0x42);  // variable-argument function, value class
      put8(out, int(n.kids.size()));
      put16(out, 0x0004);  // SUM
      break;
  }
}

}  // namespace

// ---- worksheet ----

Worksheet::Cell* Worksheet::cellAt(const QString& ref) {
  const auto r = parseRef(ref);
  if (!r) return nullptr;
  return &cells_[key(r->row, r->col)];
}

Worksheet::Cell* Worksheet::cellAt(int row, int col) {
  if (row < 0 || row >= kMaxRows || col < 0 || col >= kMaxCols) return nullptr;
  return &cells_[key(row, col)];
}

namespace {

// An empty text is stored as a blank cell (with its style): readers refuse an empty string in
// the string table, and a spreadsheet program keeps no empty strings either.
bool putText(Worksheet::Cell* c, const QString& text) {
  if (!c) return false;
  c->kind = text.isEmpty() ? Worksheet::Kind::Blank : Worksheet::Kind::Text;
  // Longer texts are cut at the format's 32767 characters. The style is left alone here and in
  // putNumber(), so values and formatting can be set in either order.
  c->text = text.left(kMaxText);
  return true;
}

bool putNumber(Worksheet::Cell* c, Worksheet::Kind kind, double value) {
  if (!c) return false;
  c->kind = kind;
  // The format has no number for infinity or NaN, so both are stored as 0.
  c->number = std::isfinite(value) ? value : 0.0;
  c->text.clear();
  return true;
}

}  // namespace

bool Worksheet::setText(const QString& ref, const QString& text) { return putText(cellAt(ref), text); }
bool Worksheet::setText(int row, int col, const QString& text) { return putText(cellAt(row, col), text); }
bool Worksheet::setNumber(const QString& ref, double value) { return putNumber(cellAt(ref), Kind::Number, value); }
bool Worksheet::setNumber(int row, int col, double value) { return putNumber(cellAt(row, col), Kind::Number, value); }

// An invalid date empties the cell instead of storing a meaningless serial.
bool Worksheet::setDate(const QString& ref, const QDate& date) {
  if (!date.isValid()) return clear(ref);
  return putNumber(cellAt(ref), Kind::Date, dateSerial(date));
}

bool Worksheet::setDate(int row, int col, const QDate& date) {
  // Goes through the A1 form to reach the clearing branch. A position outside the sheet becomes a
  // reference such as "A0" that parseRef() refuses, so the result is still false.
  if (!date.isValid()) return setDate(refText(row, col), date);
  return putNumber(cellAt(row, col), Kind::Date, dateSerial(date));
}

bool Worksheet::setDateTime(const QString& ref, const QDateTime& dateTime) {
  if (!dateTime.isValid()) return clear(ref);
  return putNumber(cellAt(ref), Kind::DateTime, dateTimeSerial(dateTime));
}

bool Worksheet::setDateTime(int row, int col, const QDateTime& dateTime) {
  if (!dateTime.isValid()) return setDateTime(refText(row, col), dateTime);
  return putNumber(cellAt(row, col), Kind::DateTime, dateTimeSerial(dateTime));
}

// Parses here just to validate; the text is stored and parsed again when the file is written. Both
// checks come before cellAt(), so a refused formula neither changes nor creates a cell.
bool Worksheet::setFormula(const QString& ref, const QString& formula, QString* error) {
  if (!parseRef(ref)) {
    if (error) *error = QStringLiteral("Hibás cellahivatkozás: ") + ref;
    return false;
  }
  const QString body = formulaBody(formula);
  if (!Parser(body).parse(error)) return false;
  Cell* c = cellAt(ref);
  c->kind = Kind::Formula;
  c->text = body;
  return true;
}

// Picks the setter by the type held in the variant; null and invalid values clear the cell, and
// types not listed are stored as their text.
bool Worksheet::setValue(const QString& ref, const QVariant& v) {
  if (v.isNull() || !v.isValid()) return clear(ref);
  switch (v.metaType().id()) {
    case QMetaType::QDate:
      return setDate(ref, v.toDate());
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      // A time of exactly midnight is taken as a plain date, so the cell gets the date format
      // without hours.
      return dt.time() == QTime(0, 0) ? setDate(ref, dt.date()) : setDateTime(ref, dt);
    }
    case QMetaType::Bool:
      return setNumber(ref, v.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
      return setNumber(ref, v.toDouble());
    default:
      return setText(ref, v.toString());
  }
}

// Empties the value but keeps the entry and its style.
bool Worksheet::clear(const QString& ref) {
  Cell* c = cellAt(ref);
  if (!c) return false;
  c->kind = Kind::Blank;
  c->text.clear();
  c->number = 0;
  return true;
}

// Runs f on a copy of each cell's style and then finds or adds the result in styles_. Changing the
// shared entry in place would restyle every other cell using it. A single reference works as a
// range of one, and corners may come in any order. Every cell in the range is created if missing,
// so styling A1:A100 makes lastRow() 99.
template <typename F>
bool Worksheet::forRange(const QString& range, F f) {
  const QStringList parts = range.split(':');
  if (parts.size() > 2) return false;
  const auto a = parseRef(parts.first());
  const auto b = parseRef(parts.last());
  if (!a || !b) return false;
  for (int r = qMin(a->row, b->row); r <= qMax(a->row, b->row); ++r)
    for (int c = qMin(a->col, b->col); c <= qMax(a->col, b->col); ++c) {
      Cell& cell = cells_[key(r, c)];
      Style st = styleOf(cell);
      f(st);
      qsizetype i = styles_.indexOf(st);
      if (i < 0) {
        styles_ << st;
        i = styles_.size() - 1;
      }
      cell.style = qint16(i);
    }
  return true;
}

// Changes column settings without creating cells. "C" alone is a range of one, and "E:C" works
// like "C:E".
template <typename F>
bool Worksheet::forColumns(const QString& columns, F f) {
  const QStringList parts = columns.split(':');
  if (parts.size() > 2) return false;
  const int a = columnIndex(parts.first().trimmed()), b = columnIndex(parts.last().trimmed());
  if (a < 0 || b < 0) return false;
  for (int c = qMin(a, b); c <= qMax(a, b); ++c) f(columns_[c]);
  return true;
}

bool Worksheet::setBold(const QString& range, bool bold) {
  return forRange(range, [bold](Style& s) { s.bold = bold; });
}
bool Worksheet::setNumberFormat(const QString& range, const QString& format) {
  return forRange(range, [&format](Style& s) { s.numberFormat = format; });
}
bool Worksheet::setAlignment(const QString& range, Igazitas alignment) {
  return forRange(range, [alignment](Style& s) { s.alignment = alignment; });
}
bool Worksheet::setFill(const QString& range, quint32 rgb) {
  // Keeps the 24 colour bits, so a value carrying an alpha byte matches the same colour without
  // one.
  return forRange(range, [rgb](Style& s) { s.fill = rgb & 0xFFFFFF; });
}
bool Worksheet::setColumnNumberFormat(const QString& columns, const QString& format) {
  return forColumns(columns, [&format](Column& c) { c.style.numberFormat = format; });
}
bool Worksheet::setColumnAlignment(const QString& columns, Igazitas alignment) {
  return forColumns(columns, [alignment](Column& c) { c.style.alignment = alignment; });
}
bool Worksheet::setColumnWidth(const QString& columns, double characters) {
  // Widths are counted in characters, and 255 is the most the format allows.
  const double w = qBound(0.0, characters, 255.0);
  return forColumns(columns, [w](Column& c) { c.width = w; });
}

// Keys sort by row first, so the last key holds the last row. An empty sheet gives -1, and blank
// cells count.
int Worksheet::lastRow() const { return cells_.isEmpty() ? -1 : int(cells_.lastKey() >> 8); }

// The key order says nothing about the largest column, so all cells are looked at.
int Worksheet::lastColumn() const {
  int m = -1;
  for (auto it = cells_.cbegin(); it != cells_.cend(); ++it) m = qMax(m, int(it.key() & 0xFF));
  return m;
}

// Reads back what the setters stored, without inserting a cell. Dates are rebuilt from their
// serials, and a formula comes back as its text with "=", not as a result.
QVariant Worksheet::value(const QString& ref) const {
  const auto r = parseRef(ref);
  if (!r) return {};
  const auto it = cells_.constFind(key(r->row, r->col));
  if (it == cells_.cend()) return {};
  switch (it->kind) {
    case Kind::Text: return it->text;
    case Kind::Number: return it->number;
    case Kind::Date: return fromSerial(it->number).date();
    case Kind::DateTime: return fromSerial(it->number);
    case Kind::Formula: return QStringLiteral("=") + it->text;
    case Kind::Blank: return {};
  }
  return {};
}

QString Worksheet::formula(const QString& ref) const {
  const auto r = parseRef(ref);
  if (!r) return {};
  const auto it = cells_.constFind(key(r->row, r->col));
  return it != cells_.cend() && it->kind == Kind::Formula ? QStringLiteral("=") + it->text : QString();
}

namespace {

// Lays a cell's settings over its column's. The tests ask whether a field was set, not for its
// value, so an explicit bold = false on a cell overrides a bold column.
Worksheet::Style merged(const Worksheet::Style& column, const Worksheet::Style& cell) {
  Worksheet::Style s = column;
  if (cell.bold) s.bold = cell.bold;
  if (cell.numberFormat) s.numberFormat = cell.numberFormat;
  if (cell.alignment) s.alignment = cell.alignment;
  if (cell.fill) s.fill = cell.fill;
  return s;
}

// Used where no format was chosen, so that dates do not appear as bare serial numbers.
QString defaultFormat(Worksheet::Kind kind) {
  if (kind == Worksheet::Kind::Date) return QStringLiteral("yyyy.mm.dd.");
  if (kind == Worksheet::Kind::DateTime) return QStringLiteral("yyyy.mm.dd. hh:mm");
  return {};
}

// The number of characters a value takes when shown with `format`.
int shownLength(double v, const QString& format) {
  if (format.isEmpty() || format.compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0)
    return int(QString::number(v, 'g', 10).size());
  // Just the first section, the one for positive numbers, is measured. For date formats the
  // pattern itself serves as the estimate: "yyyy.mm.dd." gives 11.
  QString f = format.section(';', 0, 0);
  if (f.contains(QRegularExpression(QStringLiteral("[yYdDhH]"))) || f.contains(QStringLiteral("mm")))
    return int(f.remove('"').remove('\\').size());
  const int dot = int(f.indexOf('.'));
  int decimals = 0;
  if (dot >= 0)
    for (qsizetype i = dot + 1; i < f.size() && (f.at(i) == '0' || f.at(i) == '#'); ++i) ++decimals;
  const double shown = f.contains('%') ? v * 100 : v;
  // 1234567.5 under "#,##0.00" becomes "1234567.50", 10 characters, plus (7 - 1) / 3 = 2
  // separators, so 12. A percent format measures the value times 100 plus the sign, and the first
  // quoted literal adds its own length.
  QString t = QString::number(shown, 'f', decimals);
  int len = int(t.size());
  if (f.contains(',')) len += int(qMax<qsizetype>(0, (t.section('.', 0, 0).remove('-').size() - 1) / 3));
  if (f.contains('%')) ++len;
  return len + int(f.count('"') ? f.section('"', 1, 1).size() : 0);
}

}  // namespace

// Sets the width of every column that has a cell, replacing any earlier width; columns without
// cells keep theirs. Call it after the content and formats are in place, since it measures what is
// there.
void Worksheet::autoFitColumns() {
  QHash<int, double> widest;
  for (auto it = cells_.cbegin(); it != cells_.cend(); ++it) {
    const int col = int(it.key() & 0xFF);
    const Style s = merged(columns_.value(col).style, styleOf(*it));
    double len = 0;
    switch (it->kind) {
      case Kind::Text: {
        // With line breaks, the longest line decides.
        for (const QString& line : it->text.split('\n')) len = qMax(len, double(line.size()));
        break;
      }
      case Kind::Blank: break;
      // Results are not computed here, so formulas count as a fixed 10 characters.
      case Kind::Formula: len = 10; break;
      default: {
        const QString f = s.numberFormat.value_or(QString());
        len = shownLength(it->number, f.isEmpty() ? defaultFormat(it->kind) : f);
      }
    }
    if (s.bold.value_or(false)) len *= 1.1;
    widest[col] = qMax(widest.value(col), len);
  }
  // Adds a margin and keeps the width between 4 and 255. Ten bold characters count as 11 and give
  // 12.5; a column of blanks gets 4.
  for (auto it = widest.cbegin(); it != widest.cend(); ++it)
    columns_[it.key()].width = qBound(4.0, it.value() + 1.5, 255.0);
}

// ---- file ----

namespace {

// Writes type, length and data. The data must already fit one record; sst() is the function here
// that splits longer content.
void record(QByteArray& out, int type, const QByteArray& data) {
  put16(out, type);
  put16(out, int(data.size()));
  out += data;
}

// 0x0600 declares BIFF8, which the readers check before decoding strings. type is 0x0005 for the
// globals and 0x0010 for a worksheet.
QByteArray bof(int type) {
  QByteArray b;
  put16(b, 0x0600);
  put16(b, type);
  put16(b, 0x0DBB);
  put16(b, 0x07CC);
  put32(b, 0);
  put32(b, 0x06);
  return b;
}

// True if each character fits one byte; BIFF8 then stores the string at half the size, with width
// flag 0.
bool latin1(const QString& s) {
  for (QChar c : s)
    if (c.unicode() > 0xFF) return false;
  return true;
}

void putChars(QByteArray& b, QStringView s, bool wide) {
  for (QChar c : s) {
    if (wide) put16(b, c.unicode());
    else put8(b, c.unicode());
  }
}

// A string with an 8-bit length, so anything beyond 255 characters is cut. longString() differs in
// its 16-bit length.
QByteArray shortString(const QString& s) {
  QByteArray b;
  const QString t = s.left(255);
  const bool wide = !latin1(t);
  put8(b, int(t.size()));
  put8(b, wide ? 1 : 0);
  putChars(b, t, wide);
  return b;
}

QByteArray longString(const QString& s) {
  QByteArray b;
  const bool wide = !latin1(s);
  put16(b, int(s.size()));
  put8(b, wide ? 1 : 0);
  putChars(b, s, wide);
  return b;
}

QByteArray font(bool bold) {
  QByteArray b;
  // Heights are in twentieths of a point, and weights are 400 for normal and 700 for bold.
  put16(b, 200);  // 10 points
  put16(b, bold ? 1 : 0);
  put16(b, 0x7FFF);
  put16(b, bold ? 700 : 400);
  put16(b, 0);
  put8(b, 0);
  put8(b, 0);
  put8(b, 0xEE);  // central European character set
  put8(b, 0);
  return b + shortString(QStringLiteral("Arial"));
}

// `colour`: a palette index (8..63) of a solid fill, 0 for none.
QByteArray xf(int fontIndex, int formatIndex, Igazitas align, bool style, int colour = 0) {
  QByteArray b;
  put16(b, fontIndex);
  put16(b, formatIndex);
  put16(b, style ? 0xFFF5 : 0x0001);  // locked; style records have no parent
  int alc = 0;
  switch (align) {
    case Igazitas::Altalanos: alc = 0; break;
    case Igazitas::Balra: alc = 1; break;
    case Igazitas::Kozepre: alc = 2; break;
    case Igazitas::Jobbra: alc = 3; break;
  }
  put8(b, alc | 0x20);  // bottom aligned
  put8(b, 0);
  put16(b, style ? 0 : 0xFC00);  // a cell record sets every attribute group itself
  put32(b, 0);
  put32(b, colour ? 1u << 26 : 0);  // solid pattern
  // The low 7 bits hold the pattern colour and the next 7 the background. 0x40 and 0x41 are the
  // system colours, used where no fill is set.
  put16(b, (colour ? colour : 0x40) | (0x41 << 7));
  return b;
}

// Gives the fixed number of a common format, ignoring case, or -1. Anything not listed is written
// as a custom format.
int builtinFormat(const QString& f) {
  static const QHash<QString, int> builtins{{QStringLiteral("general"), 0}, {QStringLiteral("0"), 1},
                                           {QStringLiteral("0.00"), 2},     {QStringLiteral("#,##0"), 3},
                                           {QStringLiteral("#,##0.00"), 4}, {QStringLiteral("0%"), 9},
                                           {QStringLiteral("0.00%"), 10},   {QStringLiteral("@"), 49}};
  return builtins.value(f.toLower(), -1);
}

// The shared tables of the workbook: formats, cell styles, strings.
struct Tables {
  QList<QString> formats;  // custom, numbered from 164
  QList<QString> strings;
  QHash<QString, int> stringIndex;
  QList<std::tuple<bool, int, Igazitas, int>> xfs;  // cell styles after the 15 style records
  QList<quint32> colours;                           // fills, palette entries from index 8
  // Uses of strings by cells, counted in stringAt(), as opposed to the number of distinct strings.
  int total = 0;

  // Gives the file number of a format, adding unknown ones on first use: the second custom format
  // gets 165. An empty text means General, number 0.
  int formatIndex(const QString& f) {
    if (f.isEmpty()) return 0;
    const int b = builtinFormat(f);
    if (b >= 0) return b;
    qsizetype i = formats.indexOf(f);
    if (i < 0) {
      formats << f;
      i = formats.size() - 1;
    }
    return 164 + int(i);
  }
  // Returns the style record number for a cell, reusing an equal combination if there is one.
  // Under General, a date kind still gets its date format.
  int xfIndex(const Worksheet::Style& s, Worksheet::Kind kind) {
    QString f = s.numberFormat.value_or(QString());
    if (f.isEmpty() || f.compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0) f = defaultFormat(kind);
    int colour = 0;
    if (s.fill) {
      qsizetype c = colours.indexOf(*s.fill);
      // The palette has 56 replaceable entries, numbered 8 to 63. Once they are used up, further
      // new colours share the last one, 63; 0 stands for no fill.
      if (c < 0 && colours.size() < 56) {
        colours << *s.fill;
        c = colours.size() - 1;
      }
      colour = 8 + int(c < 0 ? colours.size() - 1 : c);
    }
    const auto t = std::make_tuple(s.bold.value_or(false), formatIndex(f), s.alignment.value_or(Igazitas::Altalanos), colour);
    qsizetype i = xfs.indexOf(t);
    if (i < 0) {
      xfs << t;
      i = xfs.size() - 1;
    }
    // toBytes() writes 15 style records first, so cell styles count from 15. The two places must
    // agree.
    return 15 + int(i);
  }
  // Numbers the texts of every sheet; texts longer than one record go to the end of the table,
  // so that FreeXL, which may lose its way in a text split more than once, reads the rest.
  void collectStrings(const QList<Worksheet>& sheets) {
    QList<QString> longOnes;
    for (const Worksheet& ws : sheets) {
      for (const Worksheet::Cell& c : ws.cells()) {
        if (c.kind != Worksheet::Kind::Text || stringIndex.contains(c.text)) continue;
        // 8 bytes go to the table's two counts. 4200 wide characters need 8400 bytes and go to the
        // end; the same number of Latin-1 characters fits.
        if (c.text.size() * (latin1(c.text) ? 1 : 2) > kMaxRecord - 8) {
          if (!longOnes.contains(c.text)) longOnes << c.text;
          continue;
        }
        strings << c.text;
        stringIndex.insert(c.text, int(strings.size() - 1));
      }
    }
    for (const QString& s : longOnes) {
      strings << s;
      stringIndex.insert(s, int(strings.size() - 1));
    }
  }
  // Counts each use and returns the string's number. collectStrings() must have run before,
  // because an unknown text would get 0, the number of the first string.
  int stringAt(const QString& s) {
    ++total;
    return stringIndex.value(s);
  }
};

// The string table, split into continuation records where it outgrows one record; a string
// that runs over repeats its width flag at the start of the continuation.
void sst(QByteArray& out, const Tables& t) {
  QByteArray cur;
  // Both counts have to be final by now, which is why the sheets are written before the table.
  put32(cur, quint32(t.total));
  put32(cur, quint32(t.strings.size()));
  int type = 0x00FC;
  // Writes what has gathered so far. The first record is the table itself, and those after it are
  // continuations.
  auto flush = [&]() {
    record(out, type, cur);
    cur.clear();
    type = 0x003C;
  };
  for (const QString& s : t.strings) {
    const bool wide = !latin1(s);
    const int cw = wide ? 2 : 1;
    // A string that does not fit starts a record of its own, so that texts up to two records
    // long are split once: FreeXL reads those, but not always one running over several.
    const qsizetype bytes = 3 + s.size() * cw;
    // A 300-character Latin-1 text needs 303 bytes; with 224 left it starts a new record. No width
    // flag is added then, since the record opens with a string header and not in mid-text.
    if (kMaxRecord - cur.size() < 3 + cw || bytes > kMaxRecord - cur.size()) flush();
    put16(cur, int(s.size()));
    put8(cur, wide ? 1 : 0);
    qsizetype done = 0;
    while (done < s.size()) {
      // Whole characters only, so a wide one is not split. A continuation holds 8224 - 1 bytes
      // after its flag, room for 4111 wide characters.
      qsizetype fit = (kMaxRecord - cur.size()) / cw;
      if (fit <= 0) {
        flush();
        put8(cur, wide ? 1 : 0);
        fit = (kMaxRecord - cur.size()) / cw;
      }
      const qsizetype n = qMin(fit, s.size() - done);
      putChars(cur, QStringView(s).mid(done, n), wide);
      done += n;
    }
  }
  flush();
}

// Declared ahead because cellNumber() and evaluate() call each other through formula cells.
double evaluate(const Worksheet& ws, const Node& n, int depth);

// The numeric value of a cell for a formula: missing, blank and text cells count as 0. A formula
// cell is parsed and evaluated on each visit.
double cellNumber(const Worksheet& ws, int row, int col, int depth) {
  const auto it = ws.cells().constFind(Worksheet::key(row, col));
  if (it == ws.cells().cend()) return 0;
  switch (it->kind) {
    case Worksheet::Kind::Number:
    case Worksheet::Kind::Date:
    case Worksheet::Kind::DateTime: return it->number;
    case Worksheet::Kind::Formula: {
      // depth counts steps from formula to formula, so a cell referring to itself ends with 0
      // after 65 steps. A longer chain without a loop is cut off the same way.
      if (depth > 64) return 0;  // a circular reference
      const NodeP f = Parser(it->text).parse(nullptr);
      return f ? evaluate(ws, *f, depth + 1) : 0;
    }
    default: return 0;
  }
}

// Computes the result stored beside the formula, for readers that do not calculate themselves. The
// token list from compile() is what a spreadsheet program recalculates.
double evaluate(const Worksheet& ws, const Node& n, int depth) {
  switch (n.type) {
    case Node::Num: return n.num;
    case Node::Ref: return cellNumber(ws, n.a.row, n.a.col, depth);
    case Node::Area: {
      double s = 0;
      for (int r = n.a.row; r <= n.b.row; ++r)
        for (int c = n.a.col; c <= n.b.col; ++c) s += cellNumber(ws, r, c, depth);
      return s;
    }
    case Node::Neg: return -evaluate(ws, *n.kids[0], depth);
    case Node::Paren: return evaluate(ws, *n.kids[0], depth);
    case Node::Add: return evaluate(ws, *n.kids[0], depth) + evaluate(ws, *n.kids[1], depth);
    case Node::Sub: return evaluate(ws, *n.kids[0], depth) - evaluate(ws, *n.kids[1], depth);
    case Node::Mul: return evaluate(ws, *n.kids[0], depth) * evaluate(ws, *n.kids[1], depth);
    case Node::Div: {
      const double d = evaluate(ws, *n.kids[1], depth);
      // Division by zero stores 0 instead of an infinity.
      return d == 0 ? 0 : evaluate(ws, *n.kids[0], depth) / d;
    }
    case Node::Sum: {
      double s = 0;
      for (const auto& k : n.kids) s += evaluate(ws, *k, depth);
      return s;
    }
  }
  return 0;
}

// Writes one sheet from BOF to EOF. It also fills t with the styles, formats, colours and string
// uses it meets, so the globals cannot be written until every sheet has been through here.
QByteArray sheetStream(const Worksheet& ws, Tables& t) {
  QByteArray out;
  record(out, 0x0809, bof(0x0010));
  {
    QByteArray b;
    put16(b, 8);
    record(out, 0x0055, b);  // default column width
  }
  for (auto it = ws.columns().cbegin(); it != ws.columns().cend(); ++it) {
    QByteArray b;
    // First and last column are the same, so each record describes one column.
    put16(b, it.key());
    put16(b, it.key());
    // Widths are in 1/256 of a character: 12.5 becomes 3200, and the default 2340 is a little over
    // 9.
    put16(b, it->width ? int(*it->width * 256) : 2340);
    put16(b, t.xfIndex(it->style, Worksheet::Kind::Blank));
    put16(b, 0);
    put16(b, 0);
    record(out, 0x007D, b);
  }
  {
    QByteArray b;
    const int lastRow = ws.lastRow(), lastCol = ws.lastColumn();
    const int firstRow = ws.cells().isEmpty() ? 0 : int(ws.cells().firstKey() >> 8);
    int firstCol = 0;
    if (!ws.cells().isEmpty()) {
      // Starts from the highest column and takes the minimum. An empty sheet skips this and
      // reports 0 for all four bounds, since lastRow() and lastColumn() are then -1.
      firstCol = 255;
      for (auto it = ws.cells().cbegin(); it != ws.cells().cend(); ++it) firstCol = qMin(firstCol, int(it.key() & 0xFF));
    }
    put32(b, quint32(firstRow));
    // The upper bounds are one past the last row and column in use.
    put32(b, quint32(lastRow + 1));
    put16(b, firstCol);
    put16(b, lastCol + 1);
    put16(b, 0);
    record(out, 0x0200, b);
  }
  for (auto it = ws.cells().cbegin(); it != ws.cells().cend(); ++it) {
    const int row = int(it.key() >> 8), col = int(it.key() & 0xFF);
    // A cell record names its complete style and inherits nothing from the column, so the two are
    // merged here.
    const Worksheet::Style s = merged(ws.columns().value(col).style, ws.styleOf(*it));
    QByteArray b;
    put16(b, row);
    put16(b, col);
    put16(b, t.xfIndex(s, it->kind));
    switch (it->kind) {
      case Worksheet::Kind::Blank: record(out, 0x0201, b); break;
      case Worksheet::Kind::Text:
        put32(b, quint32(t.stringAt(it->text)));
        record(out, 0x00FD, b);
        break;
      case Worksheet::Kind::Number:
      case Worksheet::Kind::Date:
      case Worksheet::Kind::DateTime:
        putDouble(b, it->number);
        record(out, 0x0203, b);
        break;
      case Worksheet::Kind::Formula: {
        // setFormula() has already accepted this text. Should it fail to parse, the cell gets the
        // result 0 and no tokens.
        const NodeP f = Parser(it->text).parse(nullptr);
        QByteArray tokens;
        if (f) compile(*f, tokens);
        putDouble(b, f ? evaluate(ws, *f, 0) : 0);
        put16(b, 0x0002);  // recalculated whenever the workbook is opened
        put32(b, 0);
        put16(b, int(tokens.size()));
        b += tokens;
        record(out, 0x0006, b);
        break;
      }
    }
  }
  {
    QByteArray b;
    put16(b, 0x06B6);
    put16(b, 0);
    put16(b, 0);
    put16(b, 0x40);
    put16(b, 0);
    put16(b, 0);
    put16(b, 0);
    put32(b, 0);
    record(out, 0x023E, b);
  }
  record(out, 0x000A, {});
  return out;
}

}  // namespace

// Starts with one sheet, since a workbook without any cannot be opened.
Workbook::Workbook(const QString& firstSheet) { sheets_.append(Worksheet(firstSheet)); }

// The reference points into the sheet list, so adding another sheet may invalidate it; finish with
// one sheet before adding the next.
Worksheet& Workbook::addSheet(const QString& name) {
  sheets_.append(Worksheet(name));
  return sheets_.last();
}

QByteArray Workbook::toBytes() const {
  Tables t;
  // The strings need their final numbers before any sheet is written, because the cell records
  // contain them.
  t.collectStrings(sheets_);
  QList<QByteArray> sheetData;
  for (const Worksheet& ws : sheets_) sheetData << sheetStream(ws, t);

  QByteArray g;
  record(g, 0x0809, bof(0x0005));
  {
    QByteArray b;
    put16(b, 1200);  // texts are Unicode
    record(g, 0x0042, b);
  }
  {
    QByteArray b;
    put16(b, 0x0168);
    put16(b, 0x001E);
    put16(b, 0x3A98);
    put16(b, 0x2328);
    put16(b, 0x0038);
    put16(b, 0);
    put16(b, 0);
    put16(b, 1);
    put16(b, 0x0258);
    record(g, 0x003D, b);
  }
  {
    QByteArray b;
    put16(b, 0);  // 1900 date system
    record(g, 0x0022, b);
  }
  // Cell styles use font 0 or 1, normal or bold. The format skips font index 4, so four records
  // are written and none falls on the gap.
  record(g, 0x0031, font(false));
  record(g, 0x0031, font(true));
  record(g, 0x0031, font(false));
  record(g, 0x0031, font(false));
  // The numbers must match those given out by Tables::formatIndex().
  for (qsizetype i = 0; i < t.formats.size(); ++i) {
    QByteArray b;
    put16(b, 164 + int(i));
    b += longString(t.formats.at(i));
    record(g, 0x041E, b);
  }
  for (int i = 0; i < 15; ++i) record(g, 0x00E0, xf(0, 0, Igazitas::Altalanos, true));
  for (const auto& [bold, fmt, align, colour] : t.xfs) record(g, 0x00E0, xf(bold ? 1 : 0, fmt, align, false, colour));
  {
    QByteArray b;
    put16(b, 0x8000);
    put8(b, 0);
    put8(b, 0xFF);
    record(g, 0x0293, b);  // the built-in style "Normal"
  }
  if (!t.colours.isEmpty()) {
    // The fills in place of the first palette entries; the rest white.
    QByteArray b;
    put16(b, 56);
    for (int i = 0; i < 56; ++i) {
      const quint32 c = i < t.colours.size() ? t.colours.at(i) : 0xFFFFFF;
      put8(b, int(c >> 16 & 0xFF));
      put8(b, int(c >> 8 & 0xFF));
      put8(b, int(c & 0xFF));
      put8(b, 0);
    }
    record(g, 0x0092, b);
  }
  QList<qsizetype> sheetPositions;
  for (const Worksheet& ws : sheets_) {
    QByteArray b;
    // Where the sheet's offset field will lie: just after this record's 4-byte header. It is
    // written as 0 and filled in below, once the globals have their final size.
    sheetPositions << g.size() + 4;
    put32(b, 0);
    put8(b, 0);
    put8(b, 0);
    // Sheet names are limited to 31 characters.
    b += shortString(ws.name().left(31));
    record(g, 0x0085, b);
  }
  sst(g, t);
  record(g, 0x000A, {});

  QByteArray stream = g;
  for (qsizetype i = 0; i < sheetData.size(); ++i) {
    // The stream's current length is where the next sheet begins. With 2000 bytes of globals and a
    // first sheet of 500, the offsets are 2000 and 2500. The noted positions stay valid because
    // the globals remain at the front.
    qToLittleEndian(quint32(stream.size()), stream.data() + sheetPositions.at(i));
    stream += sheetData.at(i);
  }
  return compoundFile(QStringLiteral("Workbook"), stream);
}

bool Workbook::save(const QString& path, QString* error) const {
  for (const Worksheet& ws : sheets_) {
    if (ws.lastRow() >= kMaxRows) {
      if (error) *error = QStringLiteral("A munkalap több sort tartalmaz, mint amennyit az XLS formátum megenged.");
      return false;
    }
  }
  // QSaveFile writes to a temporary file and replaces the target on commit(), so a failed save
  // leaves an existing file as it was.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) {
    if (error) *error = f.errorString();
    return false;
  }
  const QByteArray bytes = toBytes();
  if (f.write(bytes) != bytes.size() || !f.commit()) {
    // The message is fetched before cancelling, while it still describes the failed write or
    // commit.
    if (error) *error = f.errorString();
    f.cancelWriting();
    return false;
  }
  return true;
}

}  // namespace xls
