/*
 * Turns a report of bands and elements, filled from query rows or an item model, into a Document
 * of pages, and draws such pages to a painter, a PDF or an image. Report::layout runs a Layouter
 * once or twice; it walks the rows, measures bands in millimetres against a 1200 dpi reference
 * device and puts draw items on pages. Drawing then works from the finished Document through
 * drawPage and a scale from millimetres to device units, so page breaks do not depend on the
 * output device. Field values become text during layout, so data and number formatter must be set
 * before it, while page number placeholders are filled in at drawing.
 */
#include "platform/report/report.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QAbstractTextDocumentLayout>
#include <cmath>

#include "platform/report/fonts.h"

namespace report {

// ---------------------------------------------------------------- page set-up, bands, data

void PageSetup::setOrientation(Orientation o) {
  // The paper's sides are the truth and the orientation follows them: 210 x 297 set to Landscape
  // becomes 297 x 210, and setting it again changes nothing. Square paper has no sides to swap,
  // but the wish is still stored.
  const bool wide = paperWidth > paperHeight;
  if ((o == Orientation::Landscape) != wide && paperWidth != paperHeight) std::swap(paperWidth, paperHeight);
  orientation = o;
}

// Outside the rows (`row` is -1 for titles, page headers and plain summaries) a field is an
// invalid value, which formatValue prints as nothing.
QVariant Context::value(const QString& field) const {
  return data && row >= 0 && row < data->rowCount() ? data->value(row, field) : QVariant();
}

namespace {
Element& add(Band& b, ElementKind k, const QString& name, const QRectF& r) {
  Element e;
  e.kind = k;
  e.name = name;
  e.rect = r;
  b.elements.push_back(std::move(e));
  return b.elements.back();
}
}  // namespace

Element& Band::addText(const QString& name, const QRectF& r, const QString& text) {
  Element& e = add(*this, ElementKind::Text, name, r);
  e.text = text;
  return e;
}
// The text is read from the current row when the band is measured; a field name takes precedence
// over the element's fixed text.
Element& Band::addField(const QString& name, const QRectF& r, const QString& field, const QString& mask) {
  Element& e = add(*this, ElementKind::Text, name, r);
  e.field = field;
  e.mask = mask;
  return e;
}
Element& Band::addRichText(const QString& name, const QRectF& r, const QString& html) {
  Element& e = add(*this, ElementKind::RichText, name, r);
  e.html = html;
  return e;
}
Element& Band::addLine(const QString& name, const QRectF& r, double penWidth) {
  Element& e = add(*this, ElementKind::Line, name, r);
  e.penWidth = penWidth;
  return e;
}
Element& Band::addRect(const QString& name, const QRectF& r, const QColor& fill, double penWidth) {
  Element& e = add(*this, ElementKind::Rect, name, r);
  e.fill = fill;
  e.penWidth = penWidth;
  return e;
}
Element& Band::addImage(const QString& name, const QRectF& r, const QByteArray& data) {
  Element& e = add(*this, ElementKind::Image, name, r);
  e.imageData = data;
  return e;
}
Element* Band::find(const QString& name) {
  for (Element& e : elements)
    if (e.name.compare(name, Qt::CaseInsensitive) == 0) return &e;
  return nullptr;
}

// Copies the rows, so the query can be reused afterwards. A query that is not an active SELECT
// gives a table without rows.
std::shared_ptr<TableData> TableData::fromQuery(QSqlQuery& q) {
  const QSqlRecord rec = q.record();
  QStringList fields;
  for (int i = 0; i < rec.count(); ++i) fields << rec.fieldName(i);
  auto t = std::make_shared<TableData>(fields);
  if (q.isActive() && q.isSelect()) {
    // A query that was already read is wound back to give all its rows; a forward-only one cannot
    // go back and is read on from where it stands.
    if (!q.isForwardOnly()) q.seek(QSql::BeforeFirstRow);
    while (q.next()) {
      QVariantList row;
      row.reserve(rec.count());
      for (int i = 0; i < rec.count(); ++i) row << q.value(i);
      t->addRow(std::move(row));
    }
  }
  return t;
}

QVariant TableData::value(int row, const QString& field) const {
  if (row < 0 || row >= rowCount()) return {};
  // An exact match wins over one that differs in case, so two fields named "Id" and "ID" stay
  // apart. A row shorter than the field list gives an invalid value for the fields it lacks.
  const qsizetype i = fields_.indexOf(field, 0) >= 0 ? fields_.indexOf(field) : [&] {
    for (qsizetype k = 0; k < fields_.size(); ++k)
      if (fields_[k].compare(field, Qt::CaseInsensitive) == 0) return k;
    return qsizetype(-1);
  }();
  return i < 0 || i >= rows_[row].size() ? QVariant() : rows_[row][i];
}

ModelData::ModelData(const QAbstractItemModel* model, int fieldRole) : model_(model), fieldRole_(fieldRole) {}

// The names stand for the model's columns by position. The role of -1 tells value() that this list
// is complete and that headers are not to be searched. Of two names that differ just in case the
// later column is used.
ModelData::ModelData(const QAbstractItemModel* model, const QStringList& columnFields) : model_(model), fieldRole_(-1) {
  for (qsizetype c = 0; c < columnFields.size(); ++c) columns_.insert(columnFields[c].toUpper(), int(c));
}

int ModelData::rowCount() const {
  if (!model_) return 0;
  // A model that fetches on demand is read to its end: the printout covers the whole list.
  auto* m = const_cast<QAbstractItemModel*>(model_);
  while (m->canFetchMore(QModelIndex())) m->fetchMore(QModelIndex());
  return model_->rowCount();
}

QVariant ModelData::value(int row, const QString& field) const {
  if (!model_) return {};
  const QString key = field.toUpper();
  auto it = columns_.constFind(key);
  // With a given column list an unknown name is noted as missing at once, so the header search
  // below never runs with a role of -1.
  if (it == columns_.constEnd() && fieldRole_ < 0) it = columns_.insert(key, -1);
  // The first use of a field searches the headers, by the field role or the displayed title, and
  // keeps the column. A miss is kept as -1, so that a wrong name does not search again for each
  // row.
  if (it == columns_.constEnd()) {
    int col = -1;
    for (int c = 0; c < model_->columnCount() && col < 0; ++c) {
      const QString a = model_->headerData(c, Qt::Horizontal, fieldRole_).toString();
      const QString b = model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
      if (a.compare(field, Qt::CaseInsensitive) == 0 || b.compare(field, Qt::CaseInsensitive) == 0) col = c;
    }
    it = columns_.insert(key, col);
  }
  if (*it < 0 || row < 0 || row >= model_->rowCount()) return {};
  return model_->data(model_->index(row, *it), Qt::EditRole);
}

Report::Report() = default;

// Bands are held by pointer, so the returned reference stays good while more bands are added.
Band& Report::addBand(BandKind kind, double height) {
  auto b = std::make_unique<Band>();
  b->kind = kind;
  b->height = height;
  bands.push_back(std::move(b));
  return *bands.back();
}

Band* Report::band(BandKind kind, int index) {
  // The index counts bands of this kind alone, because it is lowered just on a match: index 1 of
  // Summary is the second summary band, whatever stands between them.
  for (auto& b : bands)
    if (b->kind == kind && index-- == 0) return b.get();
  return nullptr;
}

std::vector<Element*> Report::allElements() {
  std::vector<Element*> v;
  for (auto& b : bands)
    for (Element& e : b->elements) v.push_back(&e);
  return v;
}

// Reaches the elements that exist now; those added later keep their own family.
void Report::setFontFamily(const QString& family) {
  for (Element* e : allElements()) e->font.family = family;
}

// ---------------------------------------------------------------- formatting

namespace {
std::function<QString(const QString&, double)>& numberFormatter() {
  static std::function<QString(const QString&, double)> f;
  return f;
}

// Hungarian signs whatever the system's locale (the program installs its own formatter with the
// same result); the mask's decimals and grouping.
QLocale hungarian() { return QLocale(QLocale::Hungarian, QLocale::Hungary); }

// With the mask "#,##0.00 Ft" the value 1234567.5 gets two decimals, a decimal comma, grouped
// digits and " Ft" behind it. A minus sign comes after the mask's prefix, next to the digits.
QString defaultNumber(const QString& mask, double v) {
  const NumberMask m = parseNumberMask(mask);
  QLocale l = hungarian();
  if (!m.grouping) l.setNumberOptions(QLocale::OmitGroupSeparator);
  return m.prefix + l.toString(v, 'f', m.decimals) + m.suffix;
}
}  // namespace

NumberMask parseNumberMask(const QString& mask) {
  // The digit part is the mask's first run of "#", "0", "," and "."; the rest is literal.
  static const QString digits = QStringLiteral("#0,.");
  // In "#,##0.00 Ft" the digit part is "#,##0.00": the comma turns grouping on, the two zeros
  // after the point give two decimals and " Ft" is the suffix. A mask without digit signs becomes
  // all prefix.
  qsizetype a = 0;
  while (a < mask.size() && !digits.contains(mask[a])) ++a;
  qsizetype b = a;
  while (b < mask.size() && digits.contains(mask[b])) ++b;
  const QString part = mask.mid(a, b - a);
  NumberMask m;
  m.prefix = mask.left(a);
  m.suffix = mask.mid(b);
  m.grouping = part.contains(',');
  const qsizetype dot = part.indexOf('.');
  if (dot >= 0)
    for (qsizetype i = dot + 1; i < part.size(); ++i)
      if (part[i] == '0' || part[i] == '#') ++m.decimals;
  return m;
}

void setNumberFormatter(std::function<QString(const QString&, double)> f) { numberFormatter() = std::move(f); }

// A null value prints as nothing even with a mask, so an empty amount does not show up as zero.
// For dates the mask is a Qt date format, for numbers it goes to the installed formatter or to
// defaultNumber.
QString formatValue(const QVariant& v, const QString& mask) {
  if (!v.isValid() || v.isNull()) return QString();
  switch (v.metaType().id()) {
    case QMetaType::QDate:
      return v.toDate().toString(mask.isEmpty() ? QStringLiteral("yyyy.MM.dd.") : mask);
    case QMetaType::QDateTime:
      return v.toDateTime().toString(mask.isEmpty() ? QStringLiteral("yyyy.MM.dd. hh:mm") : mask);
    case QMetaType::Double:
    case QMetaType::Float:
      // Without a mask as many decimals as the value needs, with a decimal comma.
      if (mask.isEmpty()) return QString::number(v.toDouble(), 'g', 15).replace('.', ',');
      return numberFormatter() ? numberFormatter()(mask, v.toDouble()) : defaultNumber(mask, v.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      if (mask.isEmpty()) return v.toString();
      return numberFormatter() ? numberFormatter()(mask, v.toDouble()) : defaultNumber(mask, v.toDouble());
    default:
      break;
  }
  if (!mask.isEmpty()) {
    // Numbers kept as text (a database's decimal type) take the mask as well.
    bool ok = false;
    const double d = v.toString().toDouble(&ok);
    if (ok) return numberFormatter() ? numberFormatter()(mask, d) : defaultNumber(mask, d);
  }
  return v.toString();
}

// ---------------------------------------------------------------- measuring

namespace {
constexpr double kRefDpi = 1200;  // text is measured on a device of this resolution
constexpr double kMmPerInch = 25.4;

// A one-pixel image serves as the device, since font metrics need just its resolution. Layout and
// rich text drawing must use the same one, or lines would break differently on the page than they
// were measured.
const QPaintDevice* refDevice() {
  static QImage img = [] {
    QImage i(1, 1, QImage::Format_RGB32);
    i.setDotsPerMeterX(int(std::lround(kRefDpi / kMmPerInch * 1000)));
    i.setDotsPerMeterY(int(std::lround(kRefDpi / kMmPerInch * 1000)));
    return i;
  }();
  return &img;
}

// Measuring and drawing both get their fonts here, so the installed substitute is the same in
// both. A size of zero or less becomes 9 points. Hinting is off because it would bend letter
// widths to the pixels of one resolution, while the measured widths must hold at any scale.
QFont qfont(const Font& f) {
  QFont q(installedFamily(f.family));
  q.setPointSizeF(f.pointSize > 0 ? f.pointSize : 9);
  q.setBold(f.bold);
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  q.setHintingPreference(QFont::PreferNoHinting);
  q.setKerning(true);
  return q;
}

// Measures text in mm; one object per layout, so that widths are measured once per font and word.
class Measurer {
 public:
  // The widths are in millimetres and belong to one font, so the word alone is their key.
  struct Metrics {
    std::unique_ptr<QFontMetricsF> fm;
    QHash<QString, double> widths;
    double lineHeight = 0;
  };
  Metrics& of(const Font& f) {
    // Underline is left out of the key, as it changes no width.
    const QString key = f.family + '|' + QString::number(f.pointSize) + (f.bold ? "b" : "") + (f.italic ? "i" : "");
    auto it = cache_.find(key);
    if (it == cache_.end()) {
      auto m = std::make_unique<Metrics>();
      m->fm = std::make_unique<QFontMetricsF>(qfont(f), refDevice());
      m->lineHeight = m->fm->lineSpacing() / kRefDpi * kMmPerInch;
      it = cache_.emplace(key, std::move(m)).first;
    }
    return *it->second;
  }
  double width(Metrics& m, const QString& s) {
    auto it = m.widths.constFind(s);
    if (it != m.widths.constEnd()) return *it;
    const double w = m.fm->horizontalAdvance(s) / kRefDpi * kMmPerInch;
    // The cap keeps a long list of different values from filling memory; beyond it words are
    // measured afresh.
    if (m.widths.size() < 50000) m.widths.insert(s, w);
    return w;
  }
  // Breaks a text into lines no wider than `width` mm; a word wider than a line is cut.
  QStringList wrap(const Font& f, const QString& text, double width) {
    Metrics& m = of(f);
    QStringList out;
    for (const QString& para : text.split('\n')) {
      QString p = para;
      p.remove('\r');
      // The whole paragraph is tried first, which spares short texts the work word by word. A
      // width of zero or less means that there is nothing to wrap to, and the paragraph stays one
      // line.
      if (width <= 0 || m.fm->horizontalAdvance(p) / kRefDpi * kMmPerInch <= width) {
        out << p;
        continue;
      }
      const double space = width_(m, QStringLiteral(" "));
      QString line;
      double lw = 0;
      for (const QString& word : p.split(' ')) {
        double ww = width_(m, word);
        // In a width of 20 with spaces of 1, words of 8 and 9 share a line (8 + 1 + 9 = 18); a
        // further word of 5 would make 24 and starts the next line.
        if (!line.isEmpty() && lw + space + ww <= width) {
          line += ' ' + word;
          lw += space + ww;
          continue;
        }
        if (!line.isEmpty()) out << line;
        line = word;
        lw = ww;
        while (lw > width && line.size() > 1) {  // a single word wider than the line
          // Takes the longest beginning that fits, but at least one character, so the loop ends
          // however narrow the box is. The remainder stays in `line`, and the next word may still
          // join it.
          int n = int(line.size()) - 1;
          while (n > 1 && width_(m, line.left(n)) > width) --n;
          out << line.left(n);
          line = line.mid(n);
          lw = width_(m, line);
        }
      }
      out << line;
    }
    return out;
  }

 private:
  double width_(Metrics& m, const QString& s) { return width(m, s); }
  std::unordered_map<QString, std::unique_ptr<Metrics>> cache_;
};

// The text of a rich element laid out as the layout measures it (and the drawing draws it).
void richLayout(QTextDocument& d, const QString& html, const Font& f, double widthMm) {
  // The device and the default font are set before the text, so that the document is laid out in
  // reference pixels: a box of 127 mm gets a text width of 6000. Sizes read from it have to be
  // converted back to millimetres.
  d.documentLayout()->setPaintDevice(const_cast<QPaintDevice*>(refDevice()));
  d.setDefaultFont(qfont(f));
  d.setDocumentMargin(0);
  d.setHtml(html);
  d.setTextWidth(widthMm / kMmPerInch * kRefDpi);
}
}  // namespace

double textWidth(const Font& font, const QString& text) {
  return QFontMetricsF(qfont(font), refDevice()).horizontalAdvance(text) / kRefDpi * kMmPerInch;
}

namespace {
// ---------------------------------------------------------------- the layout pass

class Layouter {
 public:
  Layouter(Report& r, Context& ctx, Document& doc) : r_(r), ctx_(ctx), doc_(doc) {}

  void run() {
    DataSource* data = r_.data();
    ctx_.data = data;
    // Asking a ModelData for its row count also fetches the rest of the model, so the count stands
    // before the first row is read.
    ctx_.rowCount = data ? data->rowCount() : 0;
    ctx_.row = -1;
    collectBands();
    // The title opens the first page, above the page header.
    titleFirst_ = first(BandKind::Title);
    startPage();
    const int n = ctx_.rowCount;
    std::vector<QVariant> groupValue(groupHeaders_.size());
    for (int row = 0; row < n; ++row) {
      ctx_.row = row;
      // The outermost group whose value changed closes every group inside it too.
      int changed = -1;
      // Groups run from the outermost in. With county and city as groups, a new county gives 0 and
      // closes both, a new city gives 1 and closes just the city. The first row opens all of them.
      for (size_t g = 0; g < groupHeaders_.size() && changed < 0; ++g) {
        const QVariant v = data->value(row, groupHeaders_[g]->groupField);
        if (row == 0 || v != groupValue[g]) changed = int(g);
      }
      if (changed >= 0) {
        if (row > 0) {
          // Footers belong to the group that has ended, so they are printed from its last row, the
          // innermost first; then the context goes back to the new row for the headers.
          ctx_.row = row - 1;
          for (int g = int(groupHeaders_.size()) - 1; g >= changed; --g)
            if (Band* f = footerOf(g)) place(*f);
          ctx_.row = row;
        }
        for (size_t g = size_t(changed); g < groupHeaders_.size(); ++g) {
          // Inner groups take their new value as well, even where it did not change, since they
          // begin again inside the new outer group.
          groupValue[g] = data->value(row, groupHeaders_[g]->groupField);
          Band& h = *groupHeaders_[g];
          if (h.keepTogether) keepGroupTogether(h, int(g), row);
          place(h);
        }
      }
      for (Band* d : details_) place(*d);
    }
    if (n > 0) {
      ctx_.row = n - 1;
      for (int g = int(groupHeaders_.size()) - 1; g >= 0; --g)
        if (Band* f = footerOf(g)) place(*f);
    }
    ctx_.row = -1;
    // A summary band without rows of its own is printed once. One with rows is printed once for
    // each of them, like a small detail list, and for that time the context shows its data; the
    // report's own data and row count are put back for the bands that follow.
    for (auto& b : r_.bands) {
      if (b->kind != BandKind::Summary) continue;
      if (!b->rows) {
        place(*b);
        continue;
      }
      DataSource* own = b->rows.get();
      const int count = own->rowCount();
      ctx_.data = own;
      ctx_.rowCount = count;
      for (int row = 0; row < count; ++row) {
        ctx_.row = row;
        place(*b);
      }
      ctx_.data = data;
      ctx_.rowCount = n;
      ctx_.row = -1;
    }
    // The last page gets its footer here; earlier ones got theirs from newPage().
    finishPage();
  }

 private:
  struct Placed {
    std::vector<DrawItem> items;  // relative to the band's top
    double height = 0;
  };

  void collectBands() {
    for (auto& b : r_.bands) {
      if (b->kind == BandKind::GroupHeader) groupHeaders_.push_back(b.get());
      if (b->kind == BandKind::GroupFooter) groupFooters_.push_back(b.get());
      if (b->kind == BandKind::Detail) details_.push_back(b.get());
    }
  }
  Band* first(BandKind k) { return r_.band(k); }
  Band* footerOf(int g) {
    // Group footers pair with the group headers from the outermost: the first footer closes the
    // innermost group, as they stand in the report (header1 header2 detail footer2 footer1).
    const int idx = int(groupFooters_.size()) - 1 - g;
    return idx >= 0 && idx < int(groupFooters_.size()) ? groupFooters_[size_t(idx)] : nullptr;
  }

  // The lowest place a flowing band may reach. The page footer's designed height is kept free
  // above the bottom margin.
  double bottomLimit() const {
    const PageSetup& s = r_.setup;
    double footer = 0;
    if (Band* f = r_.band(BandKind::PageFooter); f && f->visible) footer = f->height;
    return s.paperHeight - s.marginBottom - footer;
  }

  void startPage() {
    doc_.pages.emplace_back();
    // Set before the title and the header are measured, because their events may ask for the page
    // number.
    ctx_.page = int(doc_.pages.size());
    y_ = r_.setup.marginTop;
    atTop_ = true;
    // Cleared before it is placed, so that a page started from within place() does not print the
    // title again.
    Band* title = std::exchange(titleFirst_, nullptr);
    if (title) place(*title);
    if (Band* h = first(BandKind::PageHeader); h && (ctx_.page > 1 || h->printOnFirstPage)) {
      Placed p = measure(*h, true);
      if (p.height >= 0) put(p);
    }
    atTop_ = !title;  // under the page header the page is still empty
  }

  void finishPage() {
    Band* f = first(BandKind::PageFooter);
    if (!f || (ctx_.page == 1 && !f->printOnFirstPage)) return;
    const int row = ctx_.row;
    // A page can end in the middle of the rows, so the footer is measured without a current row
    // and the row is put back for the band that caused the break.
    ctx_.row = -1;
    Placed p = measure(*f, true);
    ctx_.row = row;
    if (p.height < 0) return;
    // The footer does not follow the flow: on 297 mm paper with a bottom margin of 10 and a height
    // of 12 it starts at 275.
    y_ = r_.setup.paperHeight - r_.setup.marginBottom - f->height;
    put(p);
  }

  void newPage() {
    finishPage();
    startPage();
  }

  // Places a band: runs its event, measures it, and starts a new page first when it does not
  // fit (running the event again there, so that page-bound counters see the new page).
  // A band taller than any page (a long remark) starts where it is and goes on over the next
  // pages (`putAcrossPages`).
  void place(Band& b) {
    // The flag is read before the band's event runs. On an empty page the break is skipped, or a
    // blank page would come first.
    if (b.newPageBefore && !atTop_) newPage();
    Placed p = measure(b, true);
    if (p.height < 0) return;
    // A band higher than an empty page gains nothing from a fresh one, so it is left to
    // putAcrossPages where it stands. The small allowance here and in the other comparisons keeps
    // rounding from causing a break.
    const bool fitsAPage = p.height <= bottomLimit() - r_.setup.marginTop + 1e-6;
    if (y_ + p.height > bottomLimit() + 1e-6 && !atTop_ && fitsAPage) {
      newPage();
      p = measure(b, true);
      if (p.height < 0) return;
    }
    putAcrossPages(std::move(p));
  }

  // Puts a placed band; what does not fit on the page continues on the next ones, cut between
  // two lines of its texts, so that nothing is lost at a page's edge. A part that cannot be cut
  // (a picture, a one-line text) moves to the next page whole; one taller than an empty page is
  // placed as it is and cut by the page's edge.
  void putAcrossPages(Placed p) {
    for (int pages = 0; pages < 100000; ++pages) {
      // The room is worked out again on each turn, since newPage() moves y_ and may have put a
      // page header.
      const double room = bottomLimit() - y_;
      if (p.height <= room + 1e-6) break;
      const double cut = cutAt(p, room);
      if (cut <= 1e-6) {
        // Nothing can be cut off even on an empty page; going on to another one would repeat
        // forever.
        if (atTop_) break;
        newPage();
        continue;
      }
      Placed rest;
      put(splitAt(p, cut, rest));
      newPage();
      p = std::move(rest);
    }
    put(p);
  }

  // The lowest place at most `room` below the band's top where no text is cut through a line.
  double cutAt(const Placed& p, double room) {
    double c = room;
    // Raising the cut for one item can bring it into the middle of another, so the items are gone
    // through again until the cut stays put. For a wrapped text at 2 mm with lines of 5 mm and a
    // room of 20, three whole lines fit and the cut moves up to 2 + 3 * 5 = 17.
    for (int pass = 0; pass < 100; ++pass) {
      double next = c;
      for (const DrawItem& it : p.items) {
        const double top = it.rect.top(), bottom = it.rect.bottom();
        // Items wholly above or below the cut have no say in it.
        if (top >= next - 1e-6 || bottom <= next + 1e-6) continue;
        switch (it.kind) {
          case ElementKind::Text:
            if (it.lines.size() > 1 && it.lineHeight > 0)
              next = std::min(next, top + std::floor((next - top) / it.lineHeight + 1e-6) * it.lineHeight);
            else
              next = std::min(next, top);
            break;
          case ElementKind::RichText:
            next = std::min(next, top + richBreak(it, next - top));
            break;
          case ElementKind::Line:
          case ElementKind::Rect:
            break;  // cut in two
          case ElementKind::Image:
            next = std::min(next, top);
            break;
        }
      }
      if (next >= c - 1e-9) return c;
      c = next;
    }
    return c;
  }

  // The bottom of the last line of a rich text that ends at most `height` mm below the top of
  // this piece of it (0 when not even its first line fits).
  double richBreak(const DrawItem& it, double height) {
    if (!it.html) return height;
    // The text is laid out again from its HTML, as draw items keep no layout. The positions count
    // from the start of the whole text, and taking off richOffset makes them relative to this
    // piece.
    QTextDocument d;
    richLayout(d, *it.html, it.font, it.rect.width());
    double best = 0;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
      const QRectF br = d.documentLayout()->blockBoundingRect(b);
      const QTextLayout* l = b.layout();
      if (!l) continue;
      for (int i = 0; i < l->lineCount(); ++i) {
        const QTextLine line = l->lineAt(i);
        const double bottom =
            (br.top() + l->position().y() + line.y() + line.height()) / kRefDpi * kMmPerInch - it.richOffset;
        if (bottom <= height + 1e-6) best = std::max(best, bottom);
      }
    }
    return best;
  }

  // The part of a placed band above `cut`; what lies below goes into `rest`, moved to its top.
  Placed splitAt(const Placed& p, double cut, Placed& rest) {
    Placed first;
    first.height = cut;
    rest.height = std::max(0.0, p.height - cut);
    for (const DrawItem& it : p.items) {
      const double top = it.rect.top(), bottom = it.rect.bottom();
      if (bottom <= cut + 1e-6) {
        first.items.push_back(it);
        continue;
      }
      DrawItem below = it;
      // Positions in `rest` count from the cut, which becomes the top of the next page's piece.
      below.rect.translate(0, -cut);
      if (top >= cut - 1e-6) {
        rest.items.push_back(std::move(below));
        continue;
      }
      DrawItem above = it;
      switch (it.kind) {
        case ElementKind::Text: {
          // With the cut at 17, the top at 2 and lines of 5 mm, k is 3: three lines stay above and
          // the others start at 0 in the rest.
          const qsizetype k = it.lineHeight > 0 ? qsizetype(std::floor((cut - top) / it.lineHeight + 1e-6)) : 0;
          if (k <= 0 || k >= it.lines.size()) {
            rest.items.push_back(std::move(below));
            continue;
          }
          above.lines = it.lines.mid(0, k);
          above.rect.setHeight(double(k) * it.lineHeight);
          below.lines = it.lines.mid(k);
          below.rect = QRectF(it.rect.left(), top + double(k) * it.lineHeight - cut, it.rect.width(),
                              bottom - top - double(k) * it.lineHeight);
          break;
        }
        case ElementKind::RichText:
          above.rect.setBottom(cut);
          below.rect = QRectF(it.rect.left(), 0, it.rect.width(), bottom - cut);
          // Both pieces keep the full HTML; the offset says how much has been shown before. After
          // a first piece of 40 mm and a second of 100 the third starts at 140.
          below.richOffset = it.richOffset + (cut - top);
          break;
        case ElementKind::Line:
        case ElementKind::Rect:
          above.rect.setBottom(cut);
          below.rect = QRectF(it.rect.left(), 0, it.rect.width(), bottom - cut);
          break;
        case ElementKind::Image:
          rest.items.push_back(std::move(below));
          continue;
      }
      first.items.push_back(std::move(above));
      rest.items.push_back(std::move(below));
    }
    return first;
  }

  // Adds up the header, the details of the following rows with the same group value and the
  // footer, and starts a new page when they fit on an empty one but not here. A longer group
  // stays, because it has to be broken anyway.
  void keepGroupTogether(Band& header, int g, int row) {
    if (atTop_) return;
    // Measured without events here and below: this is a trial, and counters in the events must
    // count a band when it is really placed.
    double h = measure(header, false).height;
    DataSource* data = r_.data();
    const QVariant v = data->value(row, header.groupField);
    const int saved = ctx_.row;
    for (int r = row; r < ctx_.rowCount && data->value(r, header.groupField) == v; ++r) {
      ctx_.row = r;
      for (Band* d : details_) h += std::max(0.0, measure(*d, false).height);
    }
    ctx_.row = saved;
    if (Band* f = footerOf(g)) h += std::max(0.0, measure(*f, false).height);
    const double pageRoom = bottomLimit() - r_.setup.marginTop;
    if (y_ + h > bottomLimit() && h <= pageRoom) newPage();
  }

  void put(const Placed& p) {
    Page& page = doc_.pages.back();
    // Items arrive relative to the band and leave relative to the paper's corner; the left margin
    // is added here and nowhere else.
    for (DrawItem it : p.items) {
      it.rect.translate(r_.setup.marginLeft, y_);
      page.items.push_back(std::move(it));
    }
    y_ += p.height;
    atTop_ = false;
  }

  std::shared_ptr<const QImage> image(const QByteArray& data) {
    const auto key = std::make_pair(data.constData(), data.size());
    for (auto& [k, img] : images_)
      if (k == key) return img;
    QImage i;
    // A picture that cannot be decoded is kept as null, which drawPage shows as a crossed frame.
    std::shared_ptr<const QImage> img = i.loadFromData(data) ? std::make_shared<const QImage>(i) : nullptr;
    images_.push_back({key, img});
    return img;
  }

  // Height -1: the band is hidden.
  Placed measure(Band& b, bool events) {
    Placed out;
    if (events && b.beforePrint) b.beforePrint(b, ctx_);
    if (!b.visible) {
      out.height = -1;
      return out;
    }
    const double maxWidth = r_.setup.printableWidth();
    QHash<QString, double> growth;
    // Names are separated by "|" and the largest growth among them counts: with growths of 4 and 7
    // mm the answer is 7. Names that did not grow add nothing.
    auto grown = [&growth](const QString& names) {
      double g = 0;
      for (const QString& n : names.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        g = std::max(g, growth.value(n.trimmed().toUpper()));
      return g;
    };
    // The designed height is the least a band takes; growth can make it higher, and nothing makes
    // it lower.
    double bottom = b.height;
    out.items.reserve(b.elements.size());
    for (const Element& e : b.elements) {
      if (!e.visible) continue;
      DrawItem it;
      it.kind = e.kind;
      it.rect = e.rect;
      // Shifting moves the element down whole, while growing with another keeps its top and lowers
      // its bottom, as a frame beside a long text needs.
      if (!e.shiftWith.isEmpty()) it.rect.translate(0, grown(e.shiftWith));
      if (!e.growWith.isEmpty()) it.rect.setBottom(it.rect.bottom() + grown(e.growWith));
      if (it.rect.right() > maxWidth + 1e-6) {
        // Wider than the paper: cut at the printable width and marked, never drawn off the sheet.
        it.rect.setRight(std::max(it.rect.left(), maxWidth));
        it.clipMark = true;
      }
      double grow = 0;
      switch (e.kind) {
        case ElementKind::Text: {
          // The value is formatted here, once, so the document no longer needs the data when it is
          // drawn.
          const QString s = e.field.isEmpty() ? e.text : formatValue(ctx_.value(e.field), e.mask);
          it.font = e.font;
          it.align = e.align;
          it.color = e.color;
          Measurer::Metrics& m = measurer_.of(e.font);
          it.lineHeight = m.lineHeight;
          if (e.wordWrap || e.stretch)
            it.lines = measurer_.wrap(e.font, s, it.rect.width());
          else
            it.lines = s.contains('\n') ? QString(s).remove('\r').split('\n') : QStringList{s};
          if (e.shrinkToFit && !e.wordWrap && !e.stretch && it.lines.size() == 1 && it.rect.width() > 0) {
            // Smaller by quarter points until it fits its box (the width follows the size, so
            // the first guess is close).
            const double w = measurer_.width(m, s);
            if (w > it.rect.width() + 1e-6) {
              Font f = e.font;
              // A text 40 mm wide at 10 points in a box of 30 starts at 10 * 30 / 40 = 7.5 points.
              // The guess is rounded down to a quarter point and never goes under minPointSize,
              // where the search stops even if the text is still too wide.
              double pt = std::max(e.minPointSize, std::floor(f.pointSize * it.rect.width() / w * 4) / 4);
              for (int i = 0; i < 40; ++i) {
                f.pointSize = pt;
                if (pt <= e.minPointSize || measurer_.width(measurer_.of(f), s) <= it.rect.width() + 1e-6) break;
                pt = std::max(e.minPointSize, pt - 0.25);
              }
              it.font = f;
              it.lineHeight = measurer_.of(f).lineHeight;
            }
          }
          if (e.stretch) {
            // Three lines of 4 mm need 12; in a box of 5 the element grows by 7, and the elements
            // tied to it follow by that much.
            const double need = it.lines.size() * m.lineHeight;
            if (need > it.rect.height()) {
              grow = need - it.rect.height();
              it.rect.setHeight(need);
            }
          }
          break;
        }
        case ElementKind::RichText: {
          // Shared, so that the pieces of a text split over pages do not each copy the HTML.
          it.html = std::make_shared<const QString>(e.html);
          it.font = e.font;
          if (e.stretch) {
            QTextDocument d;
            richLayout(d, e.html, e.font, it.rect.width());
            // The size comes in reference pixels: 2400 of them are 50.8 mm.
            const double need = d.size().height() / kRefDpi * kMmPerInch;
            if (need > it.rect.height()) {
              grow = need - it.rect.height();
              it.rect.setHeight(need);
            }
          }
          break;
        }
        case ElementKind::Line:
        case ElementKind::Rect:
          it.penWidth = e.penWidth;
          it.penColor = e.penColor;
          it.penStyle = e.penStyle;
          it.doubleLine = e.doubleLine;
          it.fill = e.fill;
          break;
        case ElementKind::Image: {
          it.image = image(e.imageData);
          if (it.image && !it.image->isNull()) {
            // Kept in proportion inside its frame; smaller pictures keep their own size unless
            // they are to be stretched.
            QSizeF sz(it.image->width() * kMmPerInch / 96.0, it.image->height() * kMmPerInch / 96.0);
            // A picture's own size is taken at 96 dots per inch, so 192 pixels are 50.8 mm; it is
            // fitted to the frame when it is larger or meant to be stretched.
            if (e.stretchImage || sz.width() > it.rect.width() || sz.height() > it.rect.height())
              sz.scale(it.rect.size(), Qt::KeepAspectRatio);
            QRectF r(it.rect.topLeft(), sz);
            if (e.centerImage) r.moveCenter(it.rect.center());
            it.rect = r;
          }
          break;
        }
      }
      // An element that was moved down by 3 and grew by 7 passes on 10. One that was just moved is
      // not recorded, so elements below it must name the one that grew.
      if (grow > 0 && !e.name.isEmpty()) growth.insert(e.name.toUpper(), grow + grown(e.shiftWith));
      // A grown element keeps the band's margin under it; one placed below the designed height
      // (a second line shown on some rows only) has none to keep.
      const double margo = e.rect.top() < b.height ? b.height - e.rect.bottom() : 0;
      // In a band 10 high, a text designed to end at 8 and grown to end at 15 makes the band 17,
      // with its 2 mm of margin kept.
      bottom = std::max(bottom, it.rect.bottom() + (grow > 0 ? margo : 0));
      out.items.push_back(std::move(it));
    }
    out.height = bottom;
    if (bottom > b.height) {
      // The band's final height is known just now, so elements that fill the band are stretched in
      // a second round. Hidden elements have no draw item, hence the separate index.
      size_t i = 0;
      for (const Element& e : b.elements) {
        if (!e.visible) continue;
        if (e.growWithBand) out.items[i].rect.setBottom(out.items[i].rect.bottom() + bottom - b.height);
        ++i;
      }
    }
    return out;
  }

  Report& r_;
  Context& ctx_;
  Document& doc_;
  Measurer measurer_;
  // Millimetres from the top of the paper to where the next band goes.
  double y_ = 0;
  // True while the page has no flowing band yet. Page breaks are skipped then, which prevents
  // empty pages and endless ones.
  bool atTop_ = true;
  Band* titleFirst_ = nullptr;
  std::vector<Band*> groupHeaders_, groupFooters_, details_;
  std::vector<std::pair<std::pair<const char*, qsizetype>, std::shared_ptr<const QImage>>> images_;
};
}  // namespace

Document Report::layout() {
  Document doc;
  // The total number of pages is known after a whole layout, so a report that needs it in its
  // events is laid out twice: the first pass sees a page count of 0, the second the count of the
  // first. Events run in both, and `firstPass` lets them tell the passes apart.
  const int passes = twoPass ? 2 : 1;
  int pageCount = 0;
  for (int pass = 0; pass < passes; ++pass) {
    doc = Document();
    doc.setup = setup;
    doc.name = documentName;
    Context ctx;
    ctx.firstPass = pass + 1 < passes;
    ctx.pageCount = pageCount;
    ctx.data = data_.get();
    ctx.rowCount = data_ ? data_->rowCount() : 0;
    if (beforePrint) beforePrint(*this, ctx);
    doc.setup = setup;  // the event may change the set-up
    doc.name = documentName;
    // No rows and no blank form wanted: the document comes back without pages.
    if (ctx.rowCount == 0 && !blankWhenNoData) return doc;
    Layouter l(*this, ctx, doc);
    l.run();
    pageCount = doc.pageCount();
  }
  return doc;
}

// ---------------------------------------------------------------- drawing

namespace {
// Filled in at drawing, when the total is certain even after a single pass. Line breaks and
// shrinking were worked out with the placeholder still in the text. The closing brace keeps
// "{page}" from matching inside "{pages}".
QString pageText(QString s, int page, int pages) {
  if (s.contains('{')) {
    s.replace(QLatin1String("{page}"), QString::number(page));
    s.replace(QLatin1String("{pages}"), QString::number(pages));
  }
  return s;
}
}  // namespace

// `pageIndex` starts at 0 and `k` is device units per millimetre. An index outside the document
// draws nothing, so a caller that has opened a sheet for it gets a blank one.
void drawPage(QPainter& p, const Document& doc, int pageIndex, double k, const PdfOptions& pdf) {
  if (pageIndex < 0 || pageIndex >= doc.pageCount()) return;
  const Page& page = doc.pages[size_t(pageIndex)];
  auto px = [k](const QRectF& r) { return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k); };
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  Font lastFont;
  // A size no item has, so the first text sets its font. Font and pen are set just when they
  // change; a branch that alters them must also reset these two, or the next text would be drawn
  // with the wrong ones.
  lastFont.pointSize = -1;
  QColor lastColor;
  for (const DrawItem& it : page.items) {
    const QRectF r = px(it.rect);
    switch (it.kind) {
      case ElementKind::Text: {
        if (!(it.font == lastFont)) {
          lastFont = it.font;
          p.setFont(qfont(it.font));
        }
        if (it.color != lastColor) {
          lastColor = it.color;
          p.setPen(it.color);
        }
        const double lh = it.lineHeight * k;
        const bool single = it.lines.size() == 1;
        const Qt::Alignment h = it.align & Qt::AlignHorizontal_Mask;
        // Vertical alignment applies to a text of one line; several lines are stacked from the
        // top, each in a strip of one line height.
        const Qt::Alignment v = single ? (it.align & Qt::AlignVertical_Mask) : Qt::AlignTop;
        if (it.clipMark) {
          p.save();
          p.setClipRect(r);  // a cut element stays inside the paper
        }
        for (qsizetype i = 0; i < it.lines.size(); ++i) {
          const QRectF lr = single ? r : QRectF(r.x(), r.y() + double(i) * lh, r.width(), lh);
          p.drawText(lr, int(h | (v ? v : Qt::AlignTop)) | Qt::TextSingleLine | Qt::TextDontClip,
                     pageText(it.lines[i], pageIndex + 1, doc.pageCount()));
        }
        if (it.clipMark) p.restore();
        break;
      }
      case ElementKind::RichText: {
        lastColor = QColor();
        lastFont.pointSize = -1;
        if (!it.html) break;
        QTextDocument d;
        richLayout(d, *it.html, it.font, it.rect.width());
        // From reference pixels to device units: at 600 dpi the factor is 0.5.
        const double s = k * kMmPerInch / kRefDpi;
        // A piece of a text continued over pages shows its own lines only: the clip keeps a
        // hair inside the piece, so that the line at a cut is drawn on one side of it.
        const double off = it.richOffset / kMmPerInch * kRefDpi;
        const double eps = 0.5;
        const QRectF clip(0, off + eps, d.textWidth(), std::max(0.0, it.rect.height() / kMmPerInch * kRefDpi - 2 * eps));
        if (pdf.richTextAsImage) {
          // The picture has its own resolution, apart from the painter's: at 300 dpi a box 50.8 mm
          // wide becomes 600 pixels.
          const double ik = pdf.imageDpi / kMmPerInch;
          QImage img(std::max(1, int(it.rect.width() * ik)), std::max(1, int(it.rect.height() * ik)),
                     QImage::Format_ARGB32_Premultiplied);
          img.fill(Qt::transparent);
          QPainter ip(&img);
          ip.scale(ik * kMmPerInch / kRefDpi, ik * kMmPerInch / kRefDpi);
          ip.translate(0, -off);
          d.drawContents(&ip, clip);
          ip.end();
          p.drawImage(r, img);
        } else {
          p.save();
          p.translate(r.topLeft());
          p.scale(s, s);
          p.translate(0, -off);
          d.drawContents(&p, clip);
          p.restore();
        }
        break;
      }
      case ElementKind::Line: {
        lastColor = QColor();
        if (it.penStyle == Qt::NoPen) break;
        // A pen of width 0 would be a one-pixel line at any resolution, so lines are at least 0.05
        // mm. The flat cap ends a line exactly where its box ends.
        QPen pen(it.penColor, std::max(0.05, it.penWidth) * k, it.penStyle);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        const QLineF l(r.topLeft(), r.bottomRight());
        p.drawLine(l);
        if (it.doubleLine) {
          // The second line lies three pen widths away but at least 0.5 mm: 0.6 for a pen of 0.2.
          // It goes below a level line and to the right of others.
          const double off = std::max(0.5, it.penWidth * 3) * k;
          p.drawLine(r.height() == 0 ? l.translated(0, off) : l.translated(off, 0));
        }
        break;
      }
      case ElementKind::Rect: {
        lastColor = QColor();
        // Here a width of 0 means no border, unlike for lines, so a filled area can be drawn
        // without an outline.
        p.setPen(it.penWidth > 0 && it.penStyle != Qt::NoPen ? QPen(it.penColor, it.penWidth * k, it.penStyle)
                                                             : QPen(Qt::NoPen));
        p.setBrush(it.fill.isValid() ? QBrush(it.fill) : QBrush(Qt::NoBrush));
        p.drawRect(r);
        p.setBrush(Qt::NoBrush);
        break;
      }
      case ElementKind::Image: {
        lastColor = QColor();
        if (it.image && !it.image->isNull()) {
          p.drawImage(r, *it.image);
        } else {
          // A picture that does not decode: an empty crossed frame in its place.
          p.setPen(QPen(Qt::gray, 0.2 * k));
          p.setBrush(Qt::NoBrush);
          p.drawRect(r);
          p.drawLine(r.topLeft(), r.bottomRight());
          p.drawLine(r.bottomLeft(), r.topRight());
        }
        break;
      }
    }
    if (it.clipMark) {
      lastColor = QColor();
      // A small red wedge at the cut edge shows that the element went on beyond the paper.
      const double s = 1.5 * k;
      QPolygonF tri;
      tri << QPointF(r.right(), r.top()) << QPointF(r.right() - s, r.top()) << QPointF(r.right(), r.top() + s);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(200, 0, 0));
      p.drawPolygon(tri);
      p.setBrush(Qt::NoBrush);
    }
  }
  p.restore();
}

namespace {
QPageLayout pageLayout(const PageSetup& s) {
  // QPageSize is given upright, and the orientation turns it for wide paper. Margins are 0 because
  // item positions already contain them.
  const double w = std::min(s.paperWidth, s.paperHeight), h = std::max(s.paperWidth, s.paperHeight);
  const QPageSize size(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
  const bool landscape = s.paperWidth > s.paperHeight;
  return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                     QPageLayout::Millimeter);
}
}  // namespace

bool writePdf(const Document& doc, const QString& path, const PdfOptions& opt, QString* error) {
  return writePdf(doc, path, QList<int>(), opt, error);
}

bool writePdf(const Document& doc, const QString& path, const QList<int>& pages, const PdfOptions& opt, QString* error) {
  auto fail = [&](const QString& m) {
    if (error) *error = m;
    return false;
  };
  // The data goes to a temporary file that takes the path's place at commit(), so a failure on the
  // way leaves an existing file as it was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return fail(QStringLiteral("A fájl nem hozható létre: ") + path + QStringLiteral(" (") + file.errorString() + ')');
  {
    // The writer lives in its own block, so that it is finished with the file before commit().
    QPdfWriter w(&file);
    constexpr int kDpi = 600;
    w.setResolution(kDpi);
    w.setPageLayout(pageLayout(doc.setup));
    w.setTitle(doc.name);
    w.setCreator(QStringLiteral("Brenvik"));
    QPainter p;
    if (!p.begin(&w)) {
      file.cancelWriting();
      return fail(QStringLiteral("A PDF fájl nem írható: ") + path);
    }
    QList<int> list = pages;
    // Even a document without pages gives one sheet, which drawPage leaves blank.
    if (list.isEmpty())
      for (int i = 1; i <= std::max(1, doc.pageCount()); ++i) list << i;
    for (qsizetype i = 0; i < list.size(); ++i) {
      // begin() opened the first page already.
      if (i > 0) w.newPage();
      drawPage(p, doc, list[i] - 1, kDpi / kMmPerInch, opt);
    }
    if (!p.end()) {
      file.cancelWriting();
      return fail(QStringLiteral("A PDF fájl nem írható: ") + path);
    }
  }
  if (!file.commit()) return fail(QStringLiteral("A PDF fájl nem írható: ") + path + QStringLiteral(" (") + file.errorString() + ')');
  return true;
}

QImage pageImage(const Document& doc, int pageIndex, double dpi) {
  const double k = dpi / kMmPerInch;
  // At 96 dpi 210 mm come to 793.7 and are rounded to 794 pixels; the lower bound of 1 keeps the
  // image valid for tiny sizes.
  QImage img(std::max(1, int(std::lround(doc.setup.paperWidth * k))), std::max(1, int(std::lround(doc.setup.paperHeight * k))),
             QImage::Format_RGB32);
  img.setDotsPerMeterX(int(std::lround(k * 1000)));
  img.setDotsPerMeterY(int(std::lround(k * 1000)));
  // A new QImage holds undefined pixels, and the page items do not cover the paper.
  img.fill(Qt::white);
  QPainter p(&img);
  PdfOptions o;
  o.imageDpi = int(dpi);
  drawPage(p, doc, pageIndex, k, o);
  return img;
}

// In a document of 10 pages "3" gives page 3, "8-20" gives 8 to 10, "-4" gives 1 to 4 and "7-"
// gives 7 to 10. A blank text gives an empty list, which the printing and PDF functions take as
// the whole document.
QList<int> parsePageList(const QString& selection, int pageCount) {
  QList<int> out;
  const QString s = selection.trimmed();
  if (s.isEmpty()) return out;
  const qsizetype dash = s.indexOf('-');
  int from = 0, to = 0;
  if (dash < 0) {
    from = to = s.toInt();
  } else {
    from = s.left(dash).trimmed().toInt();
    to = s.mid(dash + 1).trimmed().toInt();
    if (from <= 0) from = 1;
    if (to <= 0) to = pageCount;
  }
  for (int i = std::max(1, from); i <= std::min(to, pageCount); ++i) out << i;
  return out;
}

}  // namespace report
