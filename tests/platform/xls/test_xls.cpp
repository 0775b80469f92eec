// Workbooks we write, read back by FreeXL (our reader), by python3-xlrd and, where installed, by
// LibreOffice.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QUrl>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtEndian>

#include "platform/xls/compoundfile.h"
#include "platform/xls/reader.h"
#include "platform/xls/workbook.h"

using namespace xls;

namespace {

// The letters ő and ű lie outside Latin-1 and the dash outside ASCII, so a writer or reader that
// narrows text to eight bits without the right code page changes this string. It is 52 characters
// long, a length the column width checks rely on.
const QString kAccents = QStringLiteral("Árvíztűrő tükörfúrógép – ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP őŐűŰ");

// The sample of the tests: a header row, texts, numbers, dates, formulas and formats.
Workbook sample() {
  // Several tests share this workbook and expect its exact cells, so a changed value, format or
  // position has to be followed in each of them. F4 alone makes the sheet six columns wide, and
  // row 5 holds only formulas.
  Workbook wb(QStringLiteral("Munka1"));
  Worksheet& ws = wb.sheet();
  ws.setText("A1", QStringLiteral("Megnevezés"));
  ws.setText("B1", QStringLiteral("Nettó"));
  ws.setText("C1", QStringLiteral("Kedvezmény"));
  ws.setText("D1", QStringLiteral("Kelt"));
  ws.setText("E1", QStringLiteral("Képlet"));
  ws.setBold("A1:E1");
  ws.setColumnNumberFormat("C", QStringLiteral("0.00%"));
  ws.setColumnNumberFormat("D", QStringLiteral("yyyy.mm.dd."));
  ws.setColumnAlignment("D", Igazitas::Kozepre);
  // Column B gets its alignment before its number format, column D the other way round. B2 and D2
  // are later expected to show both, so neither call may wipe out what the other has set.
  ws.setColumnAlignment("B", Igazitas::Jobbra);
  ws.setColumnNumberFormat("B", QStringLiteral("#,##0.00 [$Ft]"));
  ws.setText("A2", kAccents);
  ws.setNumber("B2", 1234.5);
  ws.setNumber("C2", 0.1);
  ws.setDate("D2", QDate(2024, 3, 5));
  // Formulas are taken with or without the leading equals sign; the next one omits it. This one
  // gives 1234.5 * 0.1 - 1 = 122.45.
  ws.setFormula("E2", QStringLiteral("=B2*C2-1"));
  ws.setText("A3", QStringLiteral("Sor1\nSor2"));
  ws.setNumber("B3", -0.25);
  ws.setDate("D3", QDate(1900, 1, 1));
  ws.setFormula("E3", QStringLiteral("(B2+B3)/2"));
  ws.setNumber("B4", 1e9);
  ws.setDateTime("D4", QDateTime(QDate(2025, 12, 31), QTime(13, 45, 10)));  // shown as a date
  // The same moment as in D4, but in a column without a date format. The reader is expected to
  // call D4 a date and F4 a date with time, so the type follows the cell's format and not the
  // stored number.
  ws.setDateTime("F4", QDateTime(QDate(2025, 12, 31), QTime(13, 45, 10)));
  ws.setFormula("B5", QStringLiteral("SUM(B2:B4)"));
  // The argument list mixes a range, a single cell that is itself a formula, and a constant:
  // 1234.25 + 122.45 + 10 = 1366.70.
  ws.setFormula("E5", QStringLiteral("SUM(B2:B3, E2, 10)"));
  // Comes after the cells are filled, so that the longest texts are there to be measured.
  ws.autoFitColumns();
  return wb;
}

// The file lives only as long as the temporary directory, which the caller must keep in scope. A
// failed save is reported with EXPECT because ASSERT cannot be used in a function that returns a
// value; the caller still gets the path and then fails on opening it. Saving twice under the
// default name in one directory replaces the first file.
QString saved(const QTemporaryDir& dir, const Workbook& wb, const QString& name = QStringLiteral("minta.xls")) {
  const QString path = dir.filePath(name);
  QString error;
  EXPECT_TRUE(wb.save(path, &error)) << error.toStdString();
  return path;
}

// Runs the dump script in a separate Python process and parses the JSON it prints. Output that is
// not JSON gives an empty object, so the lookups of the callers yield defaults such as 0 or an
// empty text.
QJsonObject xlrdRead(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(XLS_TEST_DIR "/xlrd_dump.py"), path});
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

}  // namespace

TEST(XlsReferences, ParseAndFormat) {
  struct Case {
    const char* ref;
    // Rows and columns count from zero. In AC120 the letters give 1 * 26 + 3 = 29, so column 28,
    // and the row is 119. IV65536 is the last cell the format has, lower case is accepted, and
    // dollar signs are skipped.
    int row, col;
  } ok[] = {{"A1", 0, 0}, {"b5", 4, 1}, {"AC120", 119, 28}, {"IV65536", 65535, 255}, {"$C$3", 2, 2}};
  for (const auto& c : ok) {
    const auto r = parseRef(QString::fromLatin1(c.ref));
    ASSERT_TRUE(r) << c.ref;
    EXPECT_EQ(r->row, c.row) << c.ref;
    EXPECT_EQ(r->col, c.col) << c.ref;
  }
  // IW1 and A65537 lie one step past the last column and the last row. The others are an empty
  // text, row zero, swapped parts, a range and an accented letter, which is why the list is
  // decoded as UTF-8.
  for (const char* bad : {"", "A0", "1A", "IW1", "A65537", "A1:B2", "Á1"}) EXPECT_FALSE(parseRef(QString::fromUtf8(bad))) << bad;
  EXPECT_EQ(refText(119, 28), QStringLiteral("AC120"));
  EXPECT_EQ(columnLetters(25), QStringLiteral("Z"));
  // The letters have no zero digit: after Z at 25 the count goes on with AA at 26.
  EXPECT_EQ(columnLetters(26), QStringLiteral("AA"));
  EXPECT_EQ(columnIndex(QStringLiteral("IV")), 255);
  // Day numbers as other spreadsheet programs count them, around the 1900 leap day they keep.
  EXPECT_EQ(dateSerial(QDate(1900, 1, 1)), 1);
  // The number 60 belongs to 29 February 1900, a day that never existed, so the real calendar
  // jumps from 59 to 61.
  EXPECT_EQ(dateSerial(QDate(1900, 2, 28)), 59);
  EXPECT_EQ(dateSerial(QDate(1900, 3, 1)), 61);
  EXPECT_EQ(dateSerial(QDate(2024, 3, 5)), 45356);
  // The fraction is the part of the day gone by, so .5 is noon.
  EXPECT_EQ(fromSerial(45356.5), QDateTime(QDate(2024, 3, 5), QTime(12, 0)));
  EXPECT_EQ(fromSerial(1).date(), QDate(1900, 1, 1));
}

TEST(XlsWriter, RefusesWhatTheFormatCannotHold) {
  Workbook wb;
  Worksheet& ws = wb.sheet();
  EXPECT_FALSE(ws.setText("A65537", QStringLiteral("x")));
  EXPECT_FALSE(ws.setNumber("IW1", 1));
  EXPECT_FALSE(ws.setText(65536, 0, QStringLiteral("x")));
  EXPECT_FALSE(ws.setNumber(0, 256, 1));
  // The overloads with numeric positions count from zero, so 65536 and 256 above are the first row
  // and column outside the sheet; a negative row is refused as well.
  EXPECT_FALSE(ws.setDate(-1, 0, QDate(2024, 1, 1)));
  QString error;
  // The three refused formulas stand for a function that is not supported, an unclosed bracket and
  // an operator without its right operand.
  EXPECT_FALSE(ws.setFormula("A1", QStringLiteral("=AVERAGE(B1:B2)"), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(ws.setFormula("A1", QStringLiteral("=SUM(B1:B2"), &error));
  EXPECT_FALSE(ws.setFormula("A1", QStringLiteral("=B1+"), &error));
  // A refused call must leave no trace: -1 means that the sheet still has no cell at all.
  EXPECT_EQ(ws.lastRow(), -1);
  // The second half of the range lacks its row number, and a column is named by letters, not by a
  // digit.
  EXPECT_FALSE(ws.setBold("A1:B"));
  EXPECT_FALSE(ws.setColumnNumberFormat("1", QStringLiteral("0")));
}

TEST(XlsWriter, FreeXlReadsValuesAndFormats) {
  QTemporaryDir dir;
  WorkbookReader r;
  QString error;
  // ASSERT stops the test here, since the checks below make no sense without an open workbook.
  ASSERT_TRUE(r.open(saved(dir, sample()), &error)) << error.toStdString();
  ASSERT_EQ(r.sheetCount(), 1);
  EXPECT_EQ(r.sheetName(0), QStringLiteral("Munka1"));
  EXPECT_EQ(r.rowCount(), 5);
  EXPECT_EQ(r.columnCount(), 6);

  EXPECT_EQ(r.cell("A1").value.toString(), QStringLiteral("Megnevezés"));
  EXPECT_EQ(r.cell("A2").type, CellValue::Type::Text);
  EXPECT_EQ(r.cell("A2").value.toString(), kAccents);
  EXPECT_EQ(r.cell("A3").value.toString(), QStringLiteral("Sor1\nSor2"));
  EXPECT_EQ(r.cell("B2").type, CellValue::Type::Number);
  EXPECT_DOUBLE_EQ(r.cell("B2").value.toDouble(), 1234.5);
  EXPECT_DOUBLE_EQ(r.cell("B3").value.toDouble(), -0.25);
  EXPECT_DOUBLE_EQ(r.cell("B4").value.toDouble(), 1e9);
  EXPECT_DOUBLE_EQ(r.cell("C2").value.toDouble(), 0.1);
  EXPECT_EQ(r.cell("C2").numberFormat, QStringLiteral("0.00%"));
  EXPECT_EQ(r.cell("D2").type, CellValue::Type::Date);
  EXPECT_EQ(r.cell("D2").value.toDate(), QDate(2024, 3, 5));
  EXPECT_EQ(r.cell("D2").numberFormat, QStringLiteral("yyyy.mm.dd."));
  EXPECT_EQ(r.cell("D3").value.toDate(), QDate(1900, 1, 1));
  EXPECT_EQ(r.cell("D4").type, CellValue::Type::Date);
  EXPECT_EQ(r.cell("F4").type, CellValue::Type::DateTime);
  EXPECT_EQ(r.cell("F4").value.toDateTime(), QDateTime(QDate(2025, 12, 31), QTime(13, 45, 10)));
  // Formulas carry their computed results.
  EXPECT_DOUBLE_EQ(r.cell("E2").value.toDouble(), 1234.5 * 0.1 - 1);
  // (1234.5 - 0.25) / 2 = 617.125. The expected values are computed from the inputs of the sample,
  // so they have to change along with it.
  EXPECT_DOUBLE_EQ(r.cell("E3").value.toDouble(), (1234.5 - 0.25) / 2);
  EXPECT_DOUBLE_EQ(r.cell("B5").value.toDouble(), 1234.5 - 0.25 + 1e9);
  EXPECT_DOUBLE_EQ(r.cell("E5").value.toDouble(), 1234.5 - 0.25 + 1234.5 * 0.1 - 1 + 10);
  // C5 lies inside the used area but was never written, Z99 lies far outside it. Both read as
  // empty cells and not as an error.
  EXPECT_TRUE(r.cell("C5").isEmpty());
  EXPECT_TRUE(r.cell("Z99").isEmpty());
}

// An empty text (a cleared name, an empty remark) is an empty cell to every reader, keeping the
// column's look; the cells around it keep their values.
TEST(XlsWriter, EmptyTextsAreEmptyCells) {
  QTemporaryDir dir;
  Workbook wb(QStringLiteral("Munka1"));
  Worksheet& ws = wb.sheet();
  ws.setColumnAlignment("B", Igazitas::Jobbra);
  ws.setText("A1", QStringLiteral("Név"));
  // A null string counts as an empty text here.
  ws.setText("B1", QString());
  ws.setText("C1", QStringLiteral("Cím"));
  ws.setText("A2", QString());
  ws.setText("B2", QStringLiteral("Ő"));
  const QString path = saved(dir, wb);
  WorkbookReader r;
  QString error;
  ASSERT_TRUE(r.open(path, &error)) << error.toStdString();
  EXPECT_TRUE(r.cell("B1").value.toString().isEmpty());
  EXPECT_TRUE(r.cell("A2").value.toString().isEmpty());
  // The neighbours are checked too, because an empty text handled wrongly could shift which text
  // the later cells point to.
  EXPECT_EQ(r.cell("C1").value.toString(), QStringLiteral("Cím"));
  EXPECT_EQ(r.cell("B2").value.toString(), QStringLiteral("Ő"));
  const QJsonObject x = xlrdRead(path);
  // The dump is not empty only if xlrd could open the file as well.
  EXPECT_FALSE(x.isEmpty());
}

// A filled row (a hidden partner of an export) keeps its colour and its values.
TEST(XlsWriter, FilledCellsCarryTheirColour) {
  QTemporaryDir dir;
  Workbook wb(QStringLiteral("Munka1"));
  Worksheet& ws = wb.sheet();
  ws.setText("A1", QStringLiteral("Rejtett Zrt."));
  ws.setNumber("B1", 12.5);
  // The colour is written as red, green, blue from the highest byte down, so 0xC0C0FF comes back
  // from xlrd as the list C0, C0, FF. The fill is set after the values and must not disturb them.
  ws.setFill("A1:B1", 0xC0C0FF);
  ws.setText("A2", QStringLiteral("Alfa Kft."));
  const QString path = saved(dir, wb);
  WorkbookReader r;
  ASSERT_TRUE(r.open(path));
  EXPECT_EQ(r.cell("A1").value.toString(), QStringLiteral("Rejtett Zrt."));
  EXPECT_DOUBLE_EQ(r.cell("B1").value.toDouble(), 12.5);
  const QJsonObject cells = xlrdRead(path)["sheets"].toArray().at(0).toObject()["cells"].toObject();
  for (const char* c : {"A1", "B1"})
    EXPECT_EQ(cells[c].toObject()["fill"].toArray(), (QJsonArray{0xC0, 0xC0, 0xFF})) << c;
  // The row below was never filled, so the colour must not spill over to it.
  EXPECT_TRUE(cells["A2"].toObject()["fill"].isNull());
}

TEST(XlsWriter, XlrdReadsValuesFontsAlignmentAndWidths) {
  QTemporaryDir dir;
  const QJsonObject book = xlrdRead(saved(dir, sample()));
  const QJsonObject sheet = book["sheets"][0].toObject();
  EXPECT_EQ(sheet["name"].toString(), QStringLiteral("Munka1"));
  const QJsonObject cells = sheet["cells"].toObject();
  // A cell missing from the dump gives an empty object, whose type then reads as 0 and matches
  // none of the expected types.
  auto cell = [&](const char* ref) { return cells[QString::fromLatin1(ref)].toObject(); };
  // xlrd cell types: 1 text, 2 number, 3 date
  EXPECT_EQ(cell("A2")["value"].toString(), kAccents);
  EXPECT_EQ(cell("A2")["type"].toInt(), 1);
  EXPECT_TRUE(cell("A1")["bold"].toBool());
  EXPECT_TRUE(cell("E1")["bold"].toBool());
  EXPECT_FALSE(cell("A2")["bold"].toBool());
  EXPECT_EQ(cell("B2")["type"].toInt(), 2);
  EXPECT_EQ(cell("B2")["align"].toInt(), 3);  // right
  EXPECT_EQ(cell("B2")["format"].toString(), QStringLiteral("#,##0.00 [$Ft]"));
  EXPECT_EQ(cell("D2")["type"].toInt(), 3);
  // xlrd hands out a date as its day number, the same 45356 that dateSerial gives for 5 March
  // 2024.
  EXPECT_DOUBLE_EQ(cell("D2")["value"].toDouble(), 45356);
  EXPECT_EQ(cell("D2")["format"].toString(), QStringLiteral("yyyy.mm.dd."));
  EXPECT_EQ(cell("D2")["align"].toInt(), 2);  // centred
  EXPECT_EQ(cell("C2")["format"].toString(), QStringLiteral("0.00%"));
  EXPECT_DOUBLE_EQ(cell("B5")["value"].toDouble(), 1234.5 - 0.25 + 1e9);
  // Widths follow the longest value: the accented text is far wider than the percentages.
  const QJsonObject widths = sheet["widths"].toObject();
  // Widths are in 1/256 of a character, so the 52 characters of A2 need more than 13312. The
  // longest text in C is its ten-letter header, well below a third of that.
  EXPECT_GT(widths["A"].toInt(), 256 * kAccents.size());
  EXPECT_LT(widths["C"].toInt(), widths["A"].toInt() / 3);
  EXPECT_GE(widths["B"].toInt(), 256 * 10);
}

TEST(XlsWriter, LongStringTablesAndLargeFilesStayReadable) {
  // Strings past one record's size run on in continuation records (also in the middle of a
  // string); more than 109 allocation sectors need the extended sector list.
  Workbook wb;
  Worksheet& ws = wb.sheet();
  // FreeXL reads texts up to about 8000 characters; xlrd the format's whole 32767.
  const QString longText = QString(kAccents + QStringLiteral(" ")).repeated(400).left(32767);
  // The sample text and its space make 53 characters, and 400 of them 21200. The first 8000
  // already take 16000 bytes at two bytes each, more than one record can hold.
  const QString pageText = longText.left(8000);
  ws.setText("A1", pageText);
  // Each text differs by its row number, so a table that stores equal texts once still gets about
  // 3000 entries.
  for (int r = 2; r <= 3000; ++r) ws.setText(QStringLiteral("A%1").arg(r), QStringLiteral("Ügyfél %1 – ő").arg(r));
  // Fills B to L in every row the format has, 65536 * 11 = 720896 numbers. Each value names its
  // own place: row 65536 and column index 11 give 6553611, which is checked in L65536 below.
  for (int r = 1; r <= 65536; r += 1)
    for (int c = 1; c < 12; ++c) ws.setNumber(refText(r - 1, c), r * 100 + c);
  QTemporaryDir dir;
  const QString path = saved(dir, wb, QStringLiteral("nagy.xls"));
  // 109 allocation sectors of 128 entries each cover 13952 sectors of 512 bytes, 7143424 bytes in
  // all. Only a larger file needs the extended list, so this check shows that the case is really
  // reached.
  EXPECT_GT(QFileInfo(path).size(), 109 * 128 * 512);
  WorkbookReader r;
  QString error;
  ASSERT_TRUE(r.open(path, &error)) << error.toStdString();
  EXPECT_EQ(r.rowCount(), 65536);
  EXPECT_EQ(r.cell("A1").value.toString(), pageText);
  EXPECT_EQ(r.cell("A2999").value.toString(), QStringLiteral("Ügyfél 2999 – ő"));
  EXPECT_DOUBLE_EQ(r.cell("L65536").value.toDouble(), 6553611);
  // A second workbook carries the longer text, which only xlrd is asked to read.
  Workbook one;
  one.sheet().setText("A1", longText);
  for (int r = 2; r <= 3000; ++r) one.sheet().setText(QStringLiteral("A%1").arg(r), QStringLiteral("Ügyfél %1 – ő").arg(r));
  // Must follow the loop, which has already put another text into A2; the last call for a cell
  // wins. Read back beside the long text, it shows that reading goes on at the right place after
  // the continuation records.
  one.sheet().setText("A2", QStringLiteral("utána"));
  const QJsonObject longCells = xlrdRead(saved(dir, one, QStringLiteral("hosszu.xls")))["sheets"][0]["cells"].toObject();
  EXPECT_EQ(longCells["A1"]["value"].toString(), longText);
  EXPECT_EQ(longCells["A2"]["value"].toString(), QStringLiteral("utána"));
  EXPECT_EQ(longCells["A3000"]["value"].toString(), QStringLiteral("Ügyfél 3000 – ő"));
}

TEST(XlsWriter, SaveReplacesWholeOrLeavesNothing) {
  QTemporaryDir dir;
  const QString path = saved(dir, sample());
  Workbook other;
  other.sheet().setText("A1", QStringLiteral("új"));
  // Saves onto the path of the existing sample, so the old content has to give way to the new.
  ASSERT_TRUE(other.save(path));
  WorkbookReader r;
  ASSERT_TRUE(r.open(path));
  EXPECT_EQ(r.cell("A1").value.toString(), QStringLiteral("új"));
  // The directory holds nothing but the workbook: no temporary or backup file is left behind by
  // the save.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("minta.xls")});

  QString error;
  // The folder in this path does not exist, so the save must fail with a message and create
  // nothing.
  EXPECT_FALSE(sample().save(dir.filePath(QStringLiteral("nincs/ilyen.xls")), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("nincs/ilyen.xls"))));
}

TEST(XlsReader, RefusesWhatIsNoWorkbook) {
  QTemporaryDir dir;
  QFile f(dir.filePath(QStringLiteral("nem.xls")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Plain semicolon-separated text under an .xls name: the content decides, not the extension.
  f.write("Nev;Cim\nKiss;Pecs\n");
  f.close();
  WorkbookReader r;
  QString error;
  EXPECT_FALSE(r.open(f.fileName(), &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(r.open(dir.filePath(QStringLiteral("hianyzik.xls")), &error));
  // The same reader has failed twice by now and must still report itself closed.
  EXPECT_FALSE(r.isOpen());
  // Six bytes are shorter than the header of a compound file, so the result must be empty.
  EXPECT_FALSE(compoundStream(QByteArray("rövid"), QStringLiteral("Workbook")));
}

namespace {

// A record is its type and its data length, two bytes each with the low byte first, then the data.
// The code page record with 1250 becomes 42 00 02 00 E2 04. The length field has room for sizes up
// to 65535.
QByteArray rekord(int tipus, const QByteArray& adat) {
  QByteArray b;
  b.append(char(tipus & 0xFF)).append(char(tipus >> 8)).append(char(adat.size() & 0xFF)).append(char(adat.size() >> 8));
  return b + adat;
}
QByteArray le16(int v) { return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char((v >> 8) & 0xFF)); }
QByteArray le32(quint32 v) { return le16(int(v & 0xFFFF)) + le16(int(v >> 16)); }

// A small workbook of the older BIFF5 kind ("Book" stream, 8-bit texts in code page 1250) as
// older programs saved them: a text, a number shown as percent, a Boolean.
QByteArray biff5Munkafuzet() {
  // Both parts of the stream, the workbook's globals and the sheet, open with this record; only
  // the type passed in tells them apart.
  auto bof = [](int tipus) { return rekord(0x0809, le16(0x0500) + le16(tipus) + le16(0x0DBB) + le16(0x07CC)); };
  QByteArray g = bof(0x0005);
  g += rekord(0x0042, le16(1250));
  g += rekord(0x0031, le16(200) + le16(0) + le16(0x7FFF) + le16(400) + le16(0) + QByteArray(4, '\0') +
                          QByteArray(1, 5) + QByteArray("Arial"));
  // Defines the percent format under the number 164, by which a cell format refers to it below.
  // The text is preceded by its length in one byte.
  g += rekord(0x041E, le16(164) + QByteArray(1, 4) + QByteArray("0.0%"));
  QByteArray xf = le16(0) + le16(0) + le16(0xFFF5) + QByteArray(10, '\0');
  // Cells name their format by its position in this sequence. The fifteen records take positions 0
  // to 14, so the next two become 15 and 16; one more or one fewer would give the cells the wrong
  // format.
  for (int i = 0; i < 15; ++i) g += rekord(0x00E0, xf);
  g += rekord(0x00E0, le16(0) + le16(0) + le16(0x0001) + QByteArray(10, '\0'));    // 15: general
  g += rekord(0x00E0, le16(0) + le16(164) + le16(0x0001) + QByteArray(10, '\0'));  // 16: percent
  const QByteArray nev = QStringEncoder("windows-1250").encode(QStringLiteral("Munka1"));
  // Remembers where the sheet's offset will stand: just past the four header bytes of the record
  // appended next. It has to be taken before that append.
  const qsizetype poz = g.size() + 4;
  g += rekord(0x0085, le32(0) + QByteArray(2, '\0') + QByteArray(1, char(nev.size())) + nev);
  g += rekord(0x000A, {});
  // In code page 1250 each of these 11 characters is one byte, so the length written below counts
  // bytes and characters alike. The letters ű and ő come out right only if the reader follows the
  // code page record.
  const QByteArray szoveg = QStringEncoder("windows-1250").encode(QStringLiteral("Tűzoltó őrs"));
  QByteArray lap = bof(0x0010);
  // The used area, with each end one past the last row or column: two rows and two columns.
  lap += rekord(0x0200, le16(0) + le16(2) + le16(0) + le16(2) + le16(0));
  lap += rekord(0x0204, le16(0) + le16(0) + le16(15) + le16(int(szoveg.size())) + szoveg);
  // Row 0, column 1, format 16: B1, shown as percent.
  QByteArray szam = le16(0) + le16(1) + le16(16);
  char d[8];
  qToLittleEndian(0.15, d);
  lap += rekord(0x0203, szam + QByteArray(d, 8));
  // Row 1, column 0 is A2. The first of the two last bytes is the value, true; the second says
  // that it is a Boolean and not an error code.
  lap += rekord(0x0205, le16(1) + le16(0) + le16(15) + QByteArray(1, 1) + QByteArray(1, 0));
  lap += rekord(0x000A, {});
  // The sheet starts where the globals end, so this is taken only after the last append to them.
  // Overwriting four bytes with four keeps the length, and the offset stays right.
  const QByteArray pozicio = le32(quint32(g.size()));
  g.replace(poz, 4, pozicio);
  return g + lap;
}

}  // namespace

TEST(XlsReader, ReadsOlderWorkbooksWithFormatsAndBooleans) {
  QTemporaryDir dir;
  QFile f(dir.filePath(QStringLiteral("regi.xls")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The container carries the stream under the older name, so the reader has to look for "Book"
  // too.
  f.write(compoundFile(QStringLiteral("Book"), biff5Munkafuzet()));
  f.close();
  WorkbookReader r;
  QString error;
  ASSERT_TRUE(r.open(f.fileName(), &error)) << error.toStdString();
  EXPECT_EQ(r.sheetName(0), QStringLiteral("Munka1"));
  EXPECT_EQ(r.cell("A1").value.toString(), QStringLiteral("Tűzoltó őrs"));
  // Format 15 refers to number format 0, which no record in the stream defines; the reader
  // supplies the name General itself.
  EXPECT_EQ(r.cell("A1").numberFormat, QStringLiteral("General"));
  EXPECT_DOUBLE_EQ(r.cell("B1").value.toDouble(), 0.15);
  EXPECT_EQ(r.cell("B1").numberFormat, QStringLiteral("0.0%"));
  EXPECT_EQ(r.cell("A2").type, CellValue::Type::Boolean);
  EXPECT_TRUE(r.cell("A2").value.toBool());
}

TEST(XlsWriter, LibreOfficeOpensIt) {
  const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (office.isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
  QTemporaryDir dir;
  const QString path = saved(dir, sample());
  // The CSV says the same on every machine: UTF-8, comma-separated, each cell as the workbook
  // formats it; a profile of its own and a fixed locale, so neither another running LibreOffice
  // nor the user's settings change what it writes.
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
  // The environment has to be set before the start, as a running process no longer takes it over.
  p.setProcessEnvironment(env);
  p.start(office, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(dir.filePath(QStringLiteral("profil"))).toString(),
                   QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                   QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true"),
                   QStringLiteral("--outdir"), dir.path(), path});
  // The first start also builds the new profile, hence the longer limit than for the Python
  // script.
  ASSERT_TRUE(p.waitForFinished(120000));
  // The converter names its output after the input, so minta.xls becomes minta.csv.
  QFile csv(dir.filePath(QStringLiteral("minta.csv")));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(csv.readAll());
  EXPECT_TRUE(text.contains(QStringLiteral("Megnevezés")));
  // The date appears in this form only if the column's number format was applied to the day number
  // in D2.
  EXPECT_TRUE(text.contains(QStringLiteral("2024.03.05.")));
}
