#pragma once
// Spreadsheet workbooks in the legacy .xls format (BIFF8 in a compound file), written by our own
// code. A workbook has one or more sheets; cells are addressed by A1 references ("B5", "AC120")
// and hold typed values: text (Unicode), number, date or date and time, or a formula (SUM over
// ranges and cell arithmetic with + - * / and parentheses; the result is computed and stored
// with it, so that readers which do not calculate see the value too). Formats live on whole
// columns (number format, horizontal alignment) and on cells (bold font, number format,
// alignment); a cell's own setting wins over its column's.
//
// The format's limits: 65536 rows, 256 columns (A..IV), 32767 characters a text cell.
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <optional>

namespace xls {

enum class Igazitas { Altalanos, Balra, Kozepre, Jobbra };

// A cell reference "B5" as zero-based row and column; nothing for a malformed or out-of-range one.
struct CellRef {
  int row = 0;
  int col = 0;
};
std::optional<CellRef> parseRef(const QString& a1);
QString refText(int row, int col);
// Column letters of a zero-based column index ("A", "Z", "AA").
QString columnLetters(int col);
// The zero-based column index of column letters ("A" -> 0); -1 when not a column of the format.
int columnIndex(const QString& letters);

// The serial day number of the format's 1900 date system (1 = 1900-01-01; the 1900 leap day
// that the format counts is respected, so dates from 1900-03-01 on agree with other programs).
double dateSerial(const QDate& d);
double dateTimeSerial(const QDateTime& dt);
QDateTime fromSerial(double serial);

class Worksheet {
 public:
  explicit Worksheet(const QString& name) : name_(name) {}

  const QString& name() const { return name_; }
  void setName(const QString& name) { name_ = name; }

  // Setters return false for a bad reference (and change nothing). Exports that walk rows and
  // columns may use the zero-based (row, column) forms, which spare the reference text.
  bool setText(const QString& ref, const QString& text);
  bool setNumber(const QString& ref, double value);
  bool setText(int row, int col, const QString& text);
  bool setNumber(int row, int col, double value);
  bool setDate(int row, int col, const QDate& date);
  bool setDateTime(int row, int col, const QDateTime& dateTime);
  bool setDate(const QString& ref, const QDate& date);
  bool setDateTime(const QString& ref, const QDateTime& dateTime);
  // A formula with or without its leading "="; false (and nothing stored) for a bad reference or
  // a formula outside the supported set, with the reason in *error.
  bool setFormula(const QString& ref, const QString& formula, QString* error = nullptr);
  // Any value: strings, numbers, dates, date-times and booleans (as 1/0); a null value clears
  // the cell's value but keeps its format.
  bool setValue(const QString& ref, const QVariant& value);
  bool clear(const QString& ref);

  // Formats on a cell range ("A1:D1") or a single cell.
  bool setBold(const QString& range, bool bold = true);
  bool setNumberFormat(const QString& range, const QString& format);
  bool setAlignment(const QString& range, Igazitas alignment);
  // A solid background colour (0xRRGGBB); a workbook holds at most 56 different ones, further
  // colours take the last of them.
  bool setFill(const QString& range, quint32 rgb);
  // Whole columns, by letters ("C") or a column range ("C:E").
  bool setColumnNumberFormat(const QString& columns, const QString& format);
  bool setColumnAlignment(const QString& columns, Igazitas alignment);
  // Width in characters of the default font.
  bool setColumnWidth(const QString& columns, double characters);
  // Fits every column of the used range to its longest shown value.
  void autoFitColumns();

  // The used range, as the last row and column holding a cell (-1 when the sheet is empty).
  int lastRow() const;
  int lastColumn() const;

  // What a cell holds (for tests and callers that read back before saving).
  QVariant value(const QString& ref) const;
  QString formula(const QString& ref) const;

  struct Style {
    std::optional<bool> bold;
    std::optional<QString> numberFormat;
    std::optional<Igazitas> alignment;
    std::optional<quint32> fill;  // 0xRRGGBB
    bool operator==(const Style&) const = default;
  };
  enum class Kind : quint8 { Blank, Text, Number, Date, DateTime, Formula };
  // Kept small: an export may hold a million cells.
  struct Cell {
    QString text;  // text, or formula text without "="
    double number = 0;
    Kind kind = Kind::Blank;
    qint16 style = -1;  // the cell's own formats: an index of styles(), -1 for none
  };
  struct Column {
    Style style;
    std::optional<double> width;
  };

  const QMap<quint32, Cell>& cells() const { return cells_; }
  Style styleOf(const Cell& c) const { return c.style >= 0 ? styles_.at(c.style) : Style(); }
  const QMap<int, Column>& columns() const { return columns_; }
  static quint32 key(int row, int col) { return quint32(row) << 8 | quint32(col); }

 private:
  template <typename F>
  bool forRange(const QString& range, F f);
  template <typename F>
  bool forColumns(const QString& columns, F f);
  Cell* cellAt(const QString& ref);
  Cell* cellAt(int row, int col);

  QString name_;
  QMap<quint32, Cell> cells_;  // ordered by row, then column
  QList<Style> styles_;
  QMap<int, Column> columns_;
};

class Workbook {
 public:
  // A workbook with one sheet, named `firstSheet`.
  explicit Workbook(const QString& firstSheet = QStringLiteral("Munka1"));

  Worksheet& sheet(int i = 0) { return sheets_[i]; }
  const Worksheet& sheet(int i = 0) const { return sheets_[i]; }
  int sheetCount() const { return int(sheets_.size()); }
  Worksheet& addSheet(const QString& name);

  // The file's bytes.
  QByteArray toBytes() const;
  // Writes the workbook to a temporary file beside `path` and renames it over `path`, so that a
  // failed save leaves no partial file and an existing file whole. The reason in *error.
  bool save(const QString& path, QString* error = nullptr) const;

 private:
  QList<Worksheet> sheets_;
};

}  // namespace xls
