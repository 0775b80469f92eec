#pragma once
// Reading legacy .xls workbooks (BIFF5 and BIFF8): values through the FreeXL library; the cells'
// number-format texts, Boolean cells and the stored results of formulas (which FreeXL skips)
// from the workbook's own format and cell records.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace xls {

struct CellValue {
  enum class Type { Empty, Number, Text, Date, DateTime, Time, Boolean };
  Type type = Type::Empty;
  // double for numbers, QString for texts, QDate, QDateTime, QTime, bool.
  QVariant value;
  // The number-format text of the cell ("General", "0.00%", "yyyy.mm.dd."); empty when unknown.
  QString numberFormat;
  bool isEmpty() const { return type == Type::Empty; }
};

class WorkbookReader {
 public:
  WorkbookReader() = default;
  ~WorkbookReader();
  WorkbookReader(const WorkbookReader&) = delete;
  WorkbookReader& operator=(const WorkbookReader&) = delete;

  // Opens the workbook and selects its first sheet; false with a Hungarian reason in *error.
  bool open(const QString& path, QString* error = nullptr);
  void close();
  bool isOpen() const { return handle_ != nullptr; }

  int sheetCount() const { return int(sheetNames_.size()); }
  QString sheetName(int i) const { return sheetNames_.value(i); }
  bool selectSheet(int i);
  // The used size of the selected sheet.
  int rowCount() const { return rows_; }
  int columnCount() const { return columns_; }

  // A cell by A1 reference ("B5") or by zero-based row and column; an empty value outside the
  // sheet or for a bad reference.
  CellValue cell(const QString& ref) const;
  CellValue cell(int row, int col) const;

 private:
  void scanFormats(const QString& path);
  void scanSheet(int i);

  const void* handle_ = nullptr;
  QStringList sheetNames_;
  int rows_ = 0;
  int columns_ = 0;
  // From our own pass over the records:
  QByteArray stream_;
  bool biff8_ = true;
  QHash<int, QString> formats_;   // format index -> text
  QList<int> xfFormats_;          // cell style -> format index
  QList<quint32> sheetOffsets_;
  QHash<quint32, int> cellXf_;    // row << 8 | col -> cell style of the selected sheet
  QHash<quint32, bool> booleans_;
  QHash<quint32, double> formulaNumbers_;
};

}  // namespace xls
