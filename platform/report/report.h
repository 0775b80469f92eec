#pragma once
// The banded report engine of the program. A report is a page set-up and a list of bands, each
// band a list of elements placed in millimetres from the band's top left corner. One layout pass
// (`Report::layout`) turns the report and its data into pages of drawing items; the preview, the
// printer and the PDF writer all draw those same pages, so that what is seen is what is printed.
//
// Writing a printout:
//   report::Report r;
//   r.setup.orientation = report::Orientation::Portrait;        // A4 by default
//   auto& title = r.addBand(report::BandKind::Title, 20);      // height in mm
//   title.addText("cim", {0, 0, 194, 8}, "Partnerek").font.bold = true;
//   auto& detail = r.addBand(report::BandKind::Detail, 5);
//   detail.addField("nev", {0, 0, 120, 5}, "NEV").stretch = true;   // grows with its wrapped text
//   detail.addField("ossz", {120, 0, 30, 5}, "OSSZEG", "#,##0.00").align = Qt::AlignRight;
//   detail.beforePrint = [](report::Band& b, const report::Context& c) { ... };
//   auto& footer = r.addBand(report::BandKind::PageFooter, 6);
//   footer.addText("oldal", {150, 0, 44, 5}, "{page} / {pages} oldal").align = Qt::AlignRight;
//   r.setData(std::make_shared<report::TableData>(...));
//   report::Document doc = r.layout();
//   report::writePdf(doc, "/tmp/x.pdf");
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <deque>
#include <vector>

class QAbstractItemModel;
class QPainter;
class QSqlQuery;

namespace report {

enum class Orientation { Portrait, Landscape };
enum class Duplex { None, Horizontal, Vertical };

// Paper, margins and the printer's choices. Sizes are those of the sheet as it lies in the
// chosen orientation (A4 landscape: 297 wide, 210 high).
struct PageSetup {
  double paperWidth = 210;
  double paperHeight = 297;
  Orientation orientation = Orientation::Portrait;
  double marginLeft = 8, marginTop = 8, marginRight = 8, marginBottom = 8;
  int copies = 1;
  Duplex duplex = Duplex::None;
  bool collate = true;
  QString printer = QStringLiteral("Default");  // "Default": the system's default printer
  QString tray = QStringLiteral("Default");
  // Turns the sheet to the orientation, keeping its size (A4 stays A4).
  void setOrientation(Orientation o);
  double printableWidth() const { return paperWidth - marginLeft - marginRight; }
  double printableHeight() const { return paperHeight - marginTop - marginBottom; }
};

struct Font {
  QString family = QStringLiteral("Arial");  // the name the printout asks for; mapped by fonts.h
  double pointSize = 9;
  bool bold = false, italic = false, underline = false;
  bool operator==(const Font&) const = default;
};

enum class ElementKind { Text, RichText, Line, Rect, Image };

// One element of a band. Only the members of its kind matter.
struct Element {
  ElementKind kind = ElementKind::Text;
  QString name;
  QRectF rect;  // mm, relative to the band
  bool visible = true;

  // Text: a fixed text, or a field of the data row (field name) with an optional mask
  // ("#,##0.00", "#,###0.00%", "yyyy.MM.dd"). "{page}" and "{pages}" in the text are the page
  // number and the page count.
  QString text;
  QString field;
  QString mask;
  Font font;
  Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
  QColor color = Qt::black;
  bool wordWrap = false;
  bool stretch = false;  // grows downwards with its wrapped text (implies word wrap)
  // A one-line text wider than its box is printed in a smaller size that fits (a column heading
  // in a wide font), never below `minPointSize`.
  bool shrinkToFit = false;
  double minPointSize = 5;
  // Moves down as much as this element of the same band grew (the element it stands under);
  // several names separated by "|": as much as the one that grew most.
  QString shiftWith;
  // Grows in height as much as this element (or the most of several, as above) grew: a frame
  // rule beside a stretching text.
  QString growWith;
  // Reaches down to the bottom of the band as the band grows (row shading, vertical rules).
  bool growWithBand = false;

  // RichText: HTML of a QTextDocument.
  QString html;

  // Line: from the top left to the bottom right of rect (a zero height is horizontal, a zero
  // width vertical). Rect: the frame and the fill.
  double penWidth = 0.2;  // mm; 0 for no frame
  QColor penColor = Qt::black;
  Qt::PenStyle penStyle = Qt::SolidLine;  // Qt::NoPen: a clear pen, nothing is drawn
  bool doubleLine = false;
  QColor fill;  // invalid: no fill

  // Image: encoded picture (PNG, JPEG, BMP, ...); drawn into rect keeping its proportions.
  QByteArray imageData;
  bool stretchImage = true;  // false: its own size (at 96 pixels per inch) unless larger than rect
  bool centerImage = false;
};

class Band;

// What the band events see while the report is laid out.
struct Context {
  int page = 1;       // current page number
  int pageCount = 0;  // known in the second pass of a two-pass report, 0 before
  int row = -1;       // current data row, -1 outside the detail
  int rowCount = 0;
  bool firstPass = false;
  class DataSource* data = nullptr;
  QVariant value(const QString& field) const;
};

// Several summary bands are placed one after the other in the order they were added.
enum class BandKind { Title, PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

class Band {
 public:
  BandKind kind = BandKind::Detail;
  double height = 5;  // designed height in mm; grows with stretching elements
  bool visible = true;
  bool printOnFirstPage = true;  // page header and footer
  QString groupField;            // group header/footer: the field that starts a new group
  bool keepTogether = false;     // group header: move the whole group to a new page if it fits there
  bool newPageBefore = false;
  // A band with rows of its own (a sub-report: the VAT breakdown under an invoice) is placed
  // once per row of them; fields and Context::value read those rows. Summary bands only.
  std::shared_ptr<DataSource> rows;
  std::deque<Element> elements;  // references to elements stay valid as more are added
  // Runs before the band is placed, once per placement; it may hide the band (visible = false)
  // or change its elements. Changes last until changed back, as on a designed report.
  std::function<void(Band&, const Context&)> beforePrint;

  Element& addText(const QString& name, const QRectF& r, const QString& text);
  Element& addField(const QString& name, const QRectF& r, const QString& field, const QString& mask = QString());
  Element& addRichText(const QString& name, const QRectF& r, const QString& html);
  Element& addLine(const QString& name, const QRectF& r, double penWidth = 0.2);
  Element& addRect(const QString& name, const QRectF& r, const QColor& fill, double penWidth = 0);
  Element& addImage(const QString& name, const QRectF& r, const QByteArray& data);
  Element* find(const QString& name);  // nullptr when the band has none
};

// Rows a report walks: values by field name (compared without regard to case).
class DataSource {
 public:
  virtual ~DataSource() = default;
  virtual int rowCount() const = 0;
  virtual QVariant value(int row, const QString& field) const = 0;
};

// Rows held in memory: the result of a query, or rows built by a test or a printout.
class TableData : public DataSource {
 public:
  TableData() = default;
  explicit TableData(QStringList fields) : fields_(std::move(fields)) {}
  // Every row of an active query, read once from the first to the last.
  static std::shared_ptr<TableData> fromQuery(QSqlQuery& query);
  void addRow(QVariantList values) { rows_.push_back(std::move(values)); }
  int rowCount() const override { return int(rows_.size()); }
  QVariant value(int row, const QString& field) const override;
  const QStringList& fields() const { return fields_; }

 private:
  QStringList fields_;
  std::vector<QVariantList> rows_;
};

// The rows of a list window's model as they stand (its order, its filter); a field is a column
// whose header text (Qt::DisplayRole of the horizontal header) or whose `fieldRole` header data
// names it. Values are read with Qt::EditRole.
class ModelData : public DataSource {
 public:
  explicit ModelData(const QAbstractItemModel* model, int fieldRole = Qt::UserRole);
  // The field of every column named in order (a register grid's query fields, whose header
  // shows captions instead).
  ModelData(const QAbstractItemModel* model, const QStringList& columnFields);
  int rowCount() const override;
  QVariant value(int row, const QString& field) const override;

 private:
  const QAbstractItemModel* model_;
  int fieldRole_;
  mutable QHash<QString, int> columns_;
};

// What the layout pass makes: pages of drawing items, positions in mm from the sheet's corner.
struct DrawItem {
  ElementKind kind = ElementKind::Text;
  QRectF rect;
  QStringList lines;  // Text: the lines as broken at layout; "{page}"/"{pages}" still in them
  double lineHeight = 0;
  Font font;
  Qt::Alignment align;
  QColor color;
  double penWidth = 0;
  QColor penColor;
  Qt::PenStyle penStyle = Qt::SolidLine;
  bool doubleLine = false;
  QColor fill;
  std::shared_ptr<const QImage> image;   // Image; null: the picture did not decode
  std::shared_ptr<const QString> html;   // RichText
  double richOffset = 0;                 // RichText continued from a page before: mm of it already printed
  bool clipMark = false;                 // element ran past the printable width and was cut
};

struct Page {
  std::vector<DrawItem> items;
};

// How rich text goes into a PDF: as text (searchable, with its fonts), or as a picture of this
// resolution.
struct PdfOptions {
  bool embedFonts = true;  // the PDF writer always embeds (subsets of) the fonts it uses
  int imageDpi = 108;
  bool richTextAsImage = false;
};

struct Document {
  PageSetup setup;
  QString name;  // document name: print job name and the base of a PDF file name
  std::vector<Page> pages;
  int pageCount() const { return int(pages.size()); }
};

class Report {
 public:
  PageSetup setup;
  QString documentName;
  bool twoPass = true;       // run the events twice so that they know the page count
  bool blankWhenNoData = true;  // an empty data source still gives one page
  std::vector<std::unique_ptr<Band>> bands;
  // Runs before each pass (ReportBuilder's "before print" of the report).
  std::function<void(Report&, const Context&)> beforePrint;

  Report();
  Band& addBand(BandKind kind, double height);
  Band* band(BandKind kind, int index = 0);
  void setData(std::shared_ptr<DataSource> data) { data_ = std::move(data); }
  DataSource* data() const { return data_.get(); }
  // Every element of every band (for setting a font on all of them).
  std::vector<Element*> allElements();
  void setFontFamily(const QString& family);

  // The one layout pass.
  Document layout();

 private:
  std::shared_ptr<DataSource> data_;
};

// Outputs. Each returns false with a reason in `error` (Hungarian, ready to show).
// Draws one page on a painter whose device has `dotsPerMm` pixels per millimetre.
void drawPage(QPainter& p, const Document& doc, int pageIndex, double dotsPerMm, const PdfOptions& pdf = PdfOptions());
// Writes a PDF to a temporary file beside `path` and renames it over `path` only when whole.
bool writePdf(const Document& doc, const QString& path, const PdfOptions& opt = PdfOptions(), QString* error = nullptr);
// The same with some of the pages only (1-based; empty: all), numbered as in the whole document.
bool writePdf(const Document& doc, const QString& path, const QList<int>& pages, const PdfOptions& opt,
              QString* error = nullptr);
// A page as a picture for the preview.
QImage pageImage(const Document& doc, int pageIndex, double dpi);
// Pages to print: empty for all, otherwise 1-based page numbers.
QList<int> parsePageList(const QString& selection, int pageCount);
// Sends the document to the printer of its set-up ("Default": the default printer); false
// when the printer does not exist or refuses the job.
bool print(const Document& doc, const QList<int>& pages = {}, QString* error = nullptr);
// Names of the installed printers (empty when none), and the trays of one: "Default" first, then
// those the print service describes for it (CUPS: its "InputSlot" or "media-source" choices).
QStringList printerNames();
QString defaultPrinterName();
QStringList trayNames(const QString& printer);

// The width in mm of a one-line text in a font, as the layout measures it.
double textWidth(const Font& font, const QString& text);

// Formats a value with a mask of the report engine: numbers "#,##0.00" (grouping and decimals
// as the Hungarian locale prints them, a trailing "%" printed as is), dates "yyyy.MM.dd".
QString formatValue(const QVariant& v, const QString& mask);
// A number mask taken apart: its digit part ("#,##0.00": grouping, two decimals) and the texts
// printed before and after it as they stand.
struct NumberMask {
  QString prefix, suffix;
  int decimals = 0;
  bool grouping = false;
};
NumberMask parseNumberMask(const QString& mask);
// The program puts its own number formatting (its rounding rules) in place of the default.
void setNumberFormatter(std::function<QString(const QString& mask, double value)> f);

}  // namespace report
