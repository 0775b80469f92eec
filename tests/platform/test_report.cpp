// The report engine: layout of bands over rows, and the same pages in the PDF, on paper and in
// the preview. PDFs are read back with poppler's tools.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include "platform/report/fonts.h"
#include "platform/report/report.h"
#include "tests/support/pdftools.h"

using namespace report;

namespace {

// A list printout of `rows` rows: title, captions on every page, one row per record, page
// number in the footer, a total at the end.
std::unique_ptr<Report> listReport(int rows, const QString& name = QStringLiteral("név")) {
  auto r = std::make_unique<Report>();
  r->documentName = "Lista";
  Band& title = r->addBand(BandKind::Title, 12);
  Element& t = title.addText("cim", {0, 0, 194, 10}, QString::fromUtf8("Árvíztűrő tükörfúrógép lista"));
  t.font.pointSize = 16;
  t.font.bold = true;
  t.align = Qt::AlignHCenter | Qt::AlignTop;
  Band& header = r->addBand(BandKind::PageHeader, 6);
  // The captions repeat the left edges and widths of the detail fields below (0, 30 and 150), so
  // the two bands have to be changed together. The last column ends at 150 + 44 = 194, like the
  // line under the captions.
  header.addText("h1", {0, 0, 30, 5}, QString::fromUtf8("Kód")).font.bold = true;
  header.addText("h2", {30, 0, 100, 5}, QString::fromUtf8("Név")).font.bold = true;
  header.addText("h3", {150, 0, 44, 5}, QString::fromUtf8("Összeg")).align = Qt::AlignRight;
  header.addLine("hv", {0, 5.5, 194, 0});
  Band& detail = r->addBand(BandKind::Detail, 5);
  detail.addField("kod", {0, 0, 30, 5}, "KOD");
  // A long name wraps and makes its row taller.
  detail.addField("nev", {30, 0, 100, 5}, "NEV").stretch = true;
  detail.addField("ossz", {150, 0, 44, 5}, "OSSZEG", "#,##0.00").align = Qt::AlignRight;
  Band& footer = r->addBand(BandKind::PageFooter, 6);
  // {pages} can be filled in only when the whole list has been laid out, because the number of
  // rows decides the number of pages.
  footer.addText("oldal", {120, 1, 74, 5}, "{page}/{pages} oldal").align = Qt::AlignRight;
  Band& summary = r->addBand(BandKind::Summary, 6);
  summary.addText("ossz", {0, 0, 60, 5}, QString::fromUtf8("Összesen: ") + QString::number(rows));
  auto data = std::make_shared<TableData>(QStringList{"KOD", "NEV", "OSSZEG"});
  // The amount is one and a half times the row number, which gives the tests known values: 10.50
  // in row 7, 12.00 in row 8 and 178.50 in row 119.
  for (int i = 1; i <= rows; ++i) data->addRow({i, name + QString::number(i), i * 1.5});
  r->setData(data);
  return r;
}

class ReportTest : public ::testing::Test {
 protected:
  // Writes the document into the fixture's temporary directory and returns the path. A second call
  // in the same test replaces the file unless it is given another name.
  QString pdf(const Document& d, const QString& file = "r.pdf") {
    const QString p = dir_.filePath(file);
    QString err;
    EXPECT_TRUE(writePdf(d, p, PdfOptions(), &err)) << err.toStdString();
    return p;
  }
  QTemporaryDir dir_;
};

TEST_F(ReportTest, ListPdfCarriesTextAccentsOrderAndPageNumbers) {
  auto r = listReport(120);
  const Document d = r->layout();
  ASSERT_GT(d.pageCount(), 2);
  const QString p = pdf(d);
  EXPECT_EQ(testsupport::pdfPageCount(p), d.pageCount());
  const QString text = testsupport::pdfText(p);
  // A form feed separates the pages in the extracted text. The checks go by pageCount(), so an
  // empty piece after the last page does no harm.
  const QStringList pages = text.split('\f');
  EXPECT_TRUE(pages[0].contains(QString::fromUtf8("Árvíztűrő tükörfúrógép lista")));
  for (int i = 0; i < d.pageCount(); ++i) {
    EXPECT_TRUE(pages[i].contains(QString("%1/%2 oldal").arg(i + 1).arg(d.pageCount()))) << i;
    EXPECT_TRUE(pages[i].contains(QString::fromUtf8("Összeg"))) << "captions on every page";
  }
  EXPECT_FALSE(pages[1].contains(QString::fromUtf8("tükörfúrógép"))) << "title on the first page only";
  // Rows in order, each once, with the number mask applied.
  qsizetype at = -1;
  for (int i = 1; i <= 120; ++i) {
    // The word boundaries keep "név1" from matching inside "név10". Each search starts at the
    // beginning, so a row out of order gives a smaller position and a missing one gives -1; both
    // fail the check against at.
    const qsizetype next = text.indexOf(QRegularExpression(QString::fromUtf8("\\bnév%1\\b").arg(i)));
    ASSERT_GT(next, at) << i;
    at = next;
  }
  EXPECT_TRUE(text.contains(QRegularExpression("\\b178[.,]50\\b")));
  EXPECT_TRUE(pages[d.pageCount() - 1].contains(QString::fromUtf8("Összesen: 120")));
  for (const auto& f : testsupport::pdfFonts(p)) EXPECT_TRUE(f.embedded) << f.name.toStdString();
}

TEST_F(ReportTest, PageSizeInMillimetres) {
  struct Case {
    double w, h;
    Orientation o;
  } cases[] = {{210, 297, Orientation::Portrait}, {210, 297, Orientation::Landscape}, {110, 220, Orientation::Landscape}};
  for (const Case& c : cases) {
    Report r;
    r.setup.paperWidth = c.w;
    r.setup.paperHeight = c.h;
    r.setup.setOrientation(c.o);
    r.addBand(BandKind::Title, 10).addText("x", {0, 0, 50, 5}, "x");
    const QSizeF s = testsupport::pdfPageSizeMm(pdf(r.layout()));
    const bool wide = c.o == Orientation::Landscape;
    // Landscape takes the longer side as the width whichever way the paper was given: 110 x 220
    // becomes 220 x 110.
    EXPECT_NEAR(s.width(), wide ? std::max(c.w, c.h) : c.w, 0.5);
    EXPECT_NEAR(s.height(), wide ? std::min(c.w, c.h) : c.h, 0.5);
  }
}

TEST_F(ReportTest, StretchingTextGrowsItsBandAndPushesWhatLiesUnder) {
  Report r;
  Band& d = r.addBand(BandKind::Detail, 5);
  d.addField("nev", {0, 0, 30, 5}, "NEV").stretch = true;
  // Designed to start where the name ends, at 5 mm. With shiftWith it keeps to the bottom of the
  // name when that grows.
  d.addText("alatta", {0, 5, 30, 4}, "megjegyzés").shiftWith = "nev";
  auto data = std::make_shared<TableData>(QStringList{"NEV"});
  data->addRow({QString("rövid")});
  data->addRow({QString("egy nagyon hosszú név, amely több sorba tördelődik a keskeny oszlopban")});
  data->addRow({QString("utolsó")});
  r.setData(data);
  const Document doc = r.layout();
  const auto& items = doc.pages[0].items;
  // Three rows of two elements, in the order of printing: items 2 and 3 belong to the long name,
  // item 4 begins the last row.
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0].lines.size(), 1);
  EXPECT_GT(items[2].lines.size(), 2);
  EXPECT_NEAR(items[3].rect.top(), items[2].rect.bottom(), 0.01) << "the remark moved under the grown name";
  EXPECT_GE(items[4].rect.top(), items[3].rect.bottom() - 0.01) << "the next row starts under the grown band";
}

// A remark taller than a page, rich or plain, goes on over the next pages cut between lines:
// every line printed once, nothing below the page's printable bottom, what stands under the
// remark after its end, and the page header and footer on every page.
TEST_F(ReportTest, TextTallerThanAPageContinuesOnTheNextPages) {
  QStringList sorok;
  for (int i = 1; i <= 150; ++i) sorok << QString::fromUtf8("Megjegyzés %1. sora").arg(i);
  for (const bool rich : {true, false}) {
    for (const bool kep : {false, true}) {
      // The picture option concerns rich text alone, so plain text runs once and the loops make
      // three runs.
      if (!rich && kep) continue;
      SCOPED_TRACE(std::string(rich ? "rich" : "plain") + (kep ? " as picture" : ""));
      Report r;
      r.addBand(BandKind::PageHeader, 6).addText("fej", {0, 0, 100, 5}, "Fejléc");
      r.addBand(BandKind::PageFooter, 6).addText("lab", {0, 1, 100, 5}, "{page}. oldal");
      Band& s = r.addBand(BandKind::Summary, 20);
      s.addText("elotte", {0, 0, 100, 5}, "Összesen:");
      Element& m = rich ? s.addRichText("megj", {0, 6, 120, 5}, "<p>" + sorok.join("</p><p>") + "</p>")
                        : s.addText("megj", {0, 6, 120, 5}, sorok.join('\n'));
      m.stretch = true;
      s.addText("utana", {0, 12, 100, 5}, QString::fromUtf8("Aláírás")).shiftWith = "megj";
      const Document d = r.layout();
      ASSERT_GE(d.pageCount(), 3);
      // The lowest point the remark may reach: the paper without its bottom margin and without the
      // 6 mm of the page footer.
      const double alja = r.setup.paperHeight - r.setup.marginBottom - 6;
      for (int p = 0; p < d.pageCount(); ++p)
        for (const DrawItem& it : d.pages[size_t(p)].items)
          if (!it.lines.join(' ').contains("oldal")) {  // the footer stands below
            EXPECT_LE(it.rect.bottom(), alja + 1e-6) << "page " << p + 1;
          }
      PdfOptions o;
      o.richTextAsImage = kep;
      const QString f = dir_.filePath("hosszu.pdf");
      ASSERT_TRUE(writePdf(d, f, o));
      // Text drawn as a picture cannot be read back, so here only the number of pages is compared.
      if (kep) {
        EXPECT_EQ(testsupport::pdfPageCount(f), d.pageCount());
        continue;
      }
      const QStringList oldalak = testsupport::pdfText(f).split('\f', Qt::SkipEmptyParts);
      ASSERT_EQ(oldalak.size(), d.pageCount());
      const QString t = oldalak.join('\n');
      // Exactly one hit means that a line at a page break was neither lost nor printed on both
      // pages. The line break in the search makes sure that the line is there to its end.
      for (const QString& sor : sorok) EXPECT_EQ(t.count(sor + '\n'), 1) << sor.toStdString();
      for (const QString& o : oldalak) {
        EXPECT_TRUE(o.contains(QString::fromUtf8("Fejléc")));
        EXPECT_TRUE(o.contains(QString::fromUtf8(". oldal")));
      }
      EXPECT_TRUE(oldalak.last().contains(QString::fromUtf8("Aláírás")));
      // The signature stands under the remark in the design, so it must come after the last line
      // of it and not on the page where the remark began.
      EXPECT_GT(oldalak.last().indexOf(QString::fromUtf8("Aláírás")), oldalak.last().indexOf(sorok.last()));
    }
  }
}

TEST_F(ReportTest, OneLineTextShrinksToFitItsBox) {
  Report r;
  Band& b = r.addBand(BandKind::Title, 10);
  for (const char* nev : {"fer", "szuk", "nagyonszuk"}) {
    // The same text goes into boxes 100, 15 and 2 mm wide, chosen by name. They lie on top of each
    // other, which does not matter as only the font sizes and the width of the text are looked at.
    Element& e = b.addText(nev, {0, 0, QLatin1String(nev) == QLatin1String("fer") ? 100.0 : nev[0] == 's' ? 15.0 : 2.0, 5},
                           QString::fromUtf8("Nettó egységár"));
    e.font.bold = true;
    e.font.pointSize = 8;
    e.shrinkToFit = true;
  }
  const Document d = r.layout();
  ASSERT_EQ(d.pages[0].items.size(), 3u);
  EXPECT_EQ(d.pages[0].items[0].font.pointSize, 8) << "a text that fits keeps its size";
  const DrawItem& szuk = d.pages[0].items[1];
  EXPECT_LT(szuk.font.pointSize, 8);
  EXPECT_GT(szuk.font.pointSize, 5);
  EXPECT_LE(textWidth(szuk.font, szuk.lines.join(QString())), 15 + 1e-6);
  // Together with the check above, the text must fill between 14 and 15 mm of its 15 mm box, so
  // the size is not simply dropped to the minimum.
  EXPECT_GT(textWidth(szuk.font, szuk.lines.join(QString())), 14) << "no smaller than needed";
  // Not even the smallest size fits into 2 mm, so shrinking stops at 5 points.
  EXPECT_EQ(d.pages[0].items[2].font.pointSize, 5) << "never below the smallest size";
}

// A second line below the designed height that grows (a postal address under the billing one)
// still pushes the next row down.
TEST_F(ReportTest, GrownElementBelowTheDesignedHeightKeepsTheRowsApart) {
  Report r;
  Band& d = r.addBand(BandKind::Detail, 5);
  d.addField("nev", {0, 0, 30, 5}, "NEV");
  // The field begins at 5 mm, where the designed band ends, so the height of the row has to come
  // from the bottom of the grown text and not from the band.
  d.addField("alatta", {0, 5, 30, 4}, "NEV").stretch = true;
  auto data = std::make_shared<TableData>(QStringList{"NEV"});
  data->addRow({QString("egy nagyon hosszú név, amely több sorba tördelődik a keskeny oszlopban")});
  data->addRow({QString("utolsó")});
  r.setData(data);
  const Document doc = r.layout();
  const auto& items = doc.pages[0].items;
  ASSERT_EQ(items.size(), 4u);
  EXPECT_GT(items[1].lines.size(), 2);
  // Item 1 is the grown field of the first row and item 2 the first field of the second.
  EXPECT_GE(items[2].rect.top(), items[1].rect.bottom() - 0.01);
}

TEST_F(ReportTest, BandEventsHideAndCountRowsPerPage) {
  // Every second row of a page shaded, the counter reset by the page header: the first row of
  // every page is unshaded, also after a break in the middle of the list.
  auto r = listReport(200);
  int counter = 0;
  // The page header is printed before the rows of its page, so each page starts counting anew. The
  // counter lives in the test and both handlers hold it by reference.
  r->band(BandKind::PageHeader)->beforePrint = [&](Band&, const Context&) { counter = 0; };
  Band& det = *r->band(BandKind::Detail);
  // Elements are drawn in the order of the list, so the shade goes to the front; added at the end
  // it would cover the texts of its row.
  det.elements.insert(det.elements.begin(), Element());
  det.elements.front() = [] {
    Element e;
    e.kind = ElementKind::Rect;
    e.name = "satir";
    e.rect = {0, 0, 194, 5};
    e.fill = QColor(220, 220, 220);
    return e;
  }();
  // Runs before each row. The elements belong to the band and serve all rows, so both flags are
  // set every time; otherwise hiding the amount of row 7 would hide it in the rows after it too.
  det.beforePrint = [&](Band& b, const Context& c) {
    ++counter;
    // The counter is already 1 at the first row of a page, so the even rows get the shade.
    b.find("satir")->visible = counter % 2 == 0;
    b.find("ossz")->visible = c.value("KOD").toInt() != 7;
  };
  const Document d = r->layout();
  ASSERT_GT(d.pageCount(), 3);
  for (const Page& p : d.pages) {
    std::vector<const DrawItem*> rows;  // the code cell of each row, and whether a shade precedes it
    bool shaded = false;
    int n = 0;
    for (const DrawItem& it : p.items) {
      if (it.kind == ElementKind::Rect) shaded = true;
      if (it.kind == ElementKind::Text && it.rect.left() < 1 && !it.lines.isEmpty() &&
          QRegularExpression("^\\d+$").match(it.lines[0]).hasMatch()) {
        ++n;
        EXPECT_EQ(shaded, n % 2 == 0) << "row " << it.lines[0].toStdString();
        shaded = false;
      }
    }
  }
  const QString text = testsupport::pdfText(pdf(d));
  // Row 7 would show 7 * 1.5 = 10.50. The next check looks for the 12.00 of row 8, to show that
  // the amount came back.
  EXPECT_FALSE(text.contains(QRegularExpression("\\b10[.,]50\\b"))) << "row 7's amount hidden";
  EXPECT_TRUE(text.contains(QRegularExpression("\\b12[.,]00\\b")));
}

TEST_F(ReportTest, GroupsKeptTogetherMoveWholeToTheNextPage) {
  Report r;
  r.setup.paperHeight = 100;  // room for 16 rows of 5 mm
  Band& gh = r.addBand(BandKind::GroupHeader, 5);
  gh.groupField = "CSOP";
  // Set on the header, it holds for the whole group: header, rows and footer move together.
  gh.keepTogether = true;
  gh.addField("c", {0, 0, 50, 5}, "CSOP");
  r.addBand(BandKind::Detail, 5).addField("n", {10, 0, 50, 5}, "N");
  Band& gf = r.addBand(BandKind::GroupFooter, 5);
  gf.addText("v", {0, 0, 50, 5}, "vége");
  auto data = std::make_shared<TableData>(QStringList{"CSOP", "N"});
  for (int i = 0; i < 8; ++i) data->addRow({QString("A"), i});  // 10 bands
  for (int i = 0; i < 6; ++i) data->addRow({QString("B"), i});  // 8 more: does not fit after A
  // Group C needs 5 bands and follows the 8 of group B, 13 of the 16 that fit, so two pages are
  // enough.
  for (int i = 0; i < 3; ++i) data->addRow({QString("C"), i});
  r.setData(data);
  const Document d = r.layout();
  ASSERT_EQ(d.pageCount(), 2);
  auto texts = [&](int page) {
    QStringList l;
    for (const DrawItem& it : d.pages[page].items) l << it.lines.join(' ');
    return l;
  };
  EXPECT_TRUE(texts(0).contains("A"));
  EXPECT_FALSE(texts(0).contains("B")) << "group B starts on a page of its own";
  // There is no page header in this report, so the header of the moved group is the first item of
  // the page.
  EXPECT_EQ(texts(1).first(), "B");
}

TEST_F(ReportTest, SummaryBandsWithRowsOfTheirOwn) {
  auto r = listReport(2);
  // A summary band with rows of its own is printed once for each of them, in its place among the
  // other summary bands and apart from the rows of the report.
  Band& afa = r->addBand(BandKind::Summary, 5);
  afa.addField("kulcs", {0, 0, 30, 5}, "KULCS");
  afa.addField("netto", {40, 0, 30, 5}, "NETTO", "#,##0.00");
  auto bontas = std::make_shared<TableData>(QStringList{"KULCS", "NETTO"});
  bontas->addRow({QString::fromUtf8("27%"), 100.0});
  bontas->addRow({QString::fromUtf8("AAM"), 250.0});
  afa.rows = bontas;
  r->addBand(BandKind::Summary, 5).addText("vege", {0, 0, 50, 5}, QString::fromUtf8("Fizetendő"));
  const QString text = testsupport::pdfText(pdf(r->layout()));
  const qsizetype ossz = text.indexOf(QString::fromUtf8("Összesen: 2")), k27 = text.indexOf("27%"),
                  aam = text.indexOf("AAM"), vege = text.indexOf(QString::fromUtf8("Fizetendő"));
  // Since the first position must not be negative and each one must be greater than the one
  // before, the chain also fails when a text is missing.
  EXPECT_TRUE(ossz >= 0 && ossz < k27 && k27 < aam && aam < vege) << text.toStdString();
  EXPECT_TRUE(text.contains(QRegularExpression("250[.,]00")));
}

TEST_F(ReportTest, RichTextAsTextOrAsPicture) {
  Report r;
  Band& b = r.addBand(BandKind::Title, 20);
  Element& rt = b.addRichText("megj", {0, 0, 60, 5}, QString::fromUtf8("<p><b>Fizetési</b> feltétel: átutalás 8 napon belül, "
                                                                   "késedelem esetén kamat jár.</p>"));
  rt.stretch = true;
  b.addText("alatta", {0, 6, 60, 5}, "alatta").shiftWith = "megj";
  const Document d = r.layout();
  // A rich text stays one item of the page; how it is drawn is decided only when the PDF is
  // written.
  ASSERT_EQ(d.pages[0].items.size(), 2u);
  EXPECT_GT(d.pages[0].items[0].rect.height(), 5) << "the wrapped rich text grew";
  EXPECT_GE(d.pages[0].items[1].rect.top(), d.pages[0].items[0].rect.bottom() - 0.01);
  PdfOptions szoveg;
  szoveg.richTextAsImage = false;
  const QString p1 = dir_.filePath("szoveg.pdf"), p2 = dir_.filePath("kep.pdf");
  // The same laid-out document is written twice, so the two files differ by the option alone.
  ASSERT_TRUE(writePdf(d, p1, szoveg));
  PdfOptions kep;
  kep.imageDpi = 150;
  kep.richTextAsImage = true;
  ASSERT_TRUE(writePdf(d, p2, kep));
  EXPECT_TRUE(testsupport::pdfText(p1).contains(QString::fromUtf8("átutalás"))) << "drawn as text";
  EXPECT_FALSE(testsupport::pdfText(p2).contains(QString::fromUtf8("átutalás"))) << "drawn as a picture";
  // The plain element stays readable text even when the rich one has become a picture.
  EXPECT_TRUE(testsupport::pdfText(p2).contains("alatta"));
}

TEST_F(ReportTest, BadInputPrintsWithoutCrashing) {
  Report r;
  Band& b = r.addBand(BandKind::Title, 40);
  // The bytes are no picture of any format. The element still has to give an item, so the count
  // below stays 3.
  b.addImage("kep", {0, 0, 40, 20}, QByteArray("this is not a picture"));
  // The box would reach 150 + 120 = 270 mm, beyond the edge of the paper. It is cut at the right
  // margin and marked as cut.
  b.addText("szeles", {150, 25, 120, 5}, "ez a mező a papír szélén túl ér");
  Element& f = b.addText("betu", {0, 30, 100, 5}, QString::fromUtf8("Őszi szél fúj, űrhajó"));
  f.font.family = "Nincs Ilyen Betűtípus";
  const Document d = r.layout();
  const auto& items = d.pages[0].items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_FALSE(items[0].image) << "a picture that does not decode draws an empty frame";
  EXPECT_TRUE(items[1].clipMark);
  EXPECT_LE(items[1].rect.right(), r.setup.paperWidth - r.setup.marginRight + 0.01);
  const QString p = pdf(d);
  EXPECT_TRUE(testsupport::pdfText(p).contains(QString::fromUtf8("Őszi szél fúj, űrhajó")));
  const auto fonts = testsupport::pdfFonts(p);
  ASSERT_FALSE(fonts.isEmpty());
  for (const auto& font : fonts) EXPECT_TRUE(font.embedded);
  // A family that is not installed is replaced by the general fallback, which also has to carry
  // the accented letters looked for above.
  EXPECT_EQ(installedFamily("Nincs Ilyen Betűtípus"), fallbackFamily(false));
}

TEST_F(ReportTest, TenThousandRows) {
  auto r = listReport(10000);
  const Document d = r->layout();
  const QString p = pdf(d);
  EXPECT_EQ(testsupport::pdfPageCount(p), d.pageCount());
  const QString last = testsupport::pdfText(p).split('\f')[d.pageCount() - 1];
  EXPECT_TRUE(last.contains(QString::fromUtf8("név10000")));
  // One arg() call fills both %1 markers, so this looks for the last page with its number equal to
  // the number of pages.
  EXPECT_TRUE(last.contains(QString("%1/%1 oldal").arg(d.pageCount())));
}

TEST_F(ReportTest, PreviewPageMatchesThePdfPage) {
  auto r = listReport(60, "Hosszú név ékezettel");
  const Document d = r->layout();
  const QString p = pdf(d);
  constexpr int dpi = 150;
  const QImage mine = pageImage(d, 0, dpi).convertToFormat(QImage::Format_Grayscale8);
  // pageImage() counts pages from 0 and pdfPageImage() from 1, so both calls mean the first page.
  const QImage theirs = testsupport::pdfPageImage(p, 1, dpi).convertToFormat(QImage::Format_Grayscale8);
  ASSERT_FALSE(theirs.isNull());
  // A size in millimetres seldom gives whole pixels, so the two images may differ by one from
  // rounding.
  ASSERT_LE(std::abs(mine.width() - theirs.width()), 1);
  ASSERT_LE(std::abs(mine.height() - theirs.height()), 1);
  // The same pixel rows and columns carry ink in both (give or take a pixel of anti-aliasing):
  // lines of text and columns in the same places.
  auto profile = [](const QImage& img, bool rows) {
    // One flag for each pixel row or column, set when any pixel in it is darker than 160 on the
    // scale of 0 to 255. This compares where things stand and not the exact shapes of the letters.
    std::vector<bool> ink(size_t(rows ? img.height() : img.width()));
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (qGray(img.pixel(x, y)) < 160) ink[size_t(rows ? y : x)] = true;
    return ink;
  };
  for (bool rows : {true, false}) {
    const auto a = profile(mine, rows), b = profile(theirs, rows);
    // The images may differ by a pixel in size, so only the common length is compared.
    const size_t n = std::min(a.size(), b.size());
    int same = 0;
    for (size_t i = 0; i < n; ++i)
      same += a[i] == b[i] || (i > 0 && a[i] == b[i - 1]) || (i + 1 < n && a[i] == b[i + 1]);
    // A row or column counts as the same when it agrees with its counterpart or with a direct
    // neighbour of that; more than 95 in 100 must do so in each direction.
    EXPECT_GT(double(same) / double(n), 0.95) << (rows ? "rows" : "columns");
  }
}

TEST_F(ReportTest, FailedPdfLeavesNoFile) {
  auto r = listReport(3);
  const Document d = r->layout();
  QString err;
  // The directories of the path do not exist, and writePdf() is not expected to create them.
  EXPECT_FALSE(writePdf(d, dir_.filePath("nincs/ilyen/mappa/r.pdf"), PdfOptions(), &err));
  EXPECT_FALSE(err.isEmpty());
  EXPECT_FALSE(QFile::exists(dir_.filePath("nincs/ilyen/mappa/r.pdf")));
}

TEST_F(ReportTest, PdfThatCannotBeWrittenKeepsTheOldFile) {
  auto r = listReport(3);
  const Document d = r->layout();
  QString err;
  const QString ro = dir_.filePath("ro");
  QDir().mkpath(ro);
  QFile old(ro + "/r.pdf");
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  // Only the directory loses its write permission, while the old file could still be opened for
  // writing. The call can thus be expected to fail only if it needs a new file beside the old one.
  QFile::setPermissions(ro, QFile::ReadOwner | QFile::ExeOwner);
  // Permissions do not bind the administrator, for whom the write would succeed, so the test tries
  // them with a probe file first.
  if (QFile(ro + "/probe").open(QIODevice::WriteOnly)) GTEST_SKIP() << "running as a user that writes everywhere";
  EXPECT_FALSE(writePdf(d, ro + "/r.pdf", PdfOptions(), &err));
  QFile back(ro + "/r.pdf");
  ASSERT_TRUE(back.open(QIODevice::ReadOnly));
  EXPECT_EQ(back.readAll(), "old");
  // The permission is given back so that the temporary directory can be removed with its contents.
  QFile::setPermissions(ro, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(ReportTest, PrintingToAMissingPrinterFails) {
  auto r = listReport(3);
  r->setup.printer = "Régen leszerelt nyomtató";
  QString err;
  EXPECT_FALSE(print(r->layout(), {}, &err));
  EXPECT_TRUE(err.contains(QString::fromUtf8("nem található"))) << err.toStdString();
}

TEST_F(ReportTest, PrintingOnARealQueue) {
  const QStringList printers = printerNames();
  if (printers.isEmpty()) GTEST_SKIP() << "no print queue on this computer";
  auto r = listReport(3);
  r->setup.printer = printers.first();
  QString err;
  // Prints the first page only, as this goes to an actual queue.
  EXPECT_TRUE(print(r->layout(), {1}, &err)) << err.toStdString();
}

// The trays come from the print service: on a CUPS queue (cups-pdf) the default comes first,
// the queue's own after it, and a job printed from the last one is taken.
TEST_F(ReportTest, TraysOfAPrinterComeFromThePrintService) {
  const QStringList printers = printerNames();
  if (printers.isEmpty()) GTEST_SKIP() << "no print queue (cups-pdf) on this computer";
  const QStringList trays = trayNames(printers.first());
  ASSERT_FALSE(trays.isEmpty());
  EXPECT_EQ(trays.first(), "Default");
  // A queue may list a default tray of its own; the name must still appear just once.
  EXPECT_EQ(trays.count("Default"), 1);
  auto r = listReport(3);
  r->setup.printer = printers.first();
  // If the queue names no tray of its own, the last one is the default itself and the job has to
  // go through all the same.
  r->setup.tray = trays.last();
  QString err;
  EXPECT_TRUE(print(r->layout(), {1}, &err)) << err.toStdString();
}

// Without a print service nothing waits: every printer offers its default tray only, and
// printing says that there is no printer.
TEST_F(ReportTest, WithoutAPrintServiceNothingWaits) {
  // The CUPS library takes its server from this variable. It is pointed at a socket that does not
  // exist in the temporary directory.
  qputenv("CUPS_SERVER", dir_.filePath("nincs-nyomtatasi-szolgaltatas.sock").toUtf8());
  QElapsedTimer ido;
  ido.start();
  EXPECT_EQ(trayNames(QString::fromUtf8("Régen leszerelt nyomtató")), QStringList{"Default"});
  EXPECT_EQ(trayNames("Default"), QStringList{"Default"});
  QString err;
  EXPECT_FALSE(print(listReport(3)->layout(), {}, &err));
  EXPECT_FALSE(err.isEmpty());
  // The limit in milliseconds covers the three calls above together, so none of them may sit out a
  // long network timeout.
  EXPECT_LT(ido.elapsed(), 3000);
}

TEST_F(ReportTest, RowsOfAListWindowsModel) {
  QStandardItemModel m(2, 2);
  m.setHorizontalHeaderLabels({QString::fromUtf8("Név"), QString::fromUtf8("Összeg")});  // captions, not fields
  // Only column 0 gets a field name in the header's UserRole. Column 1 has just its caption, which
  // makes both ways of finding a column come up in one model.
  m.setHeaderData(0, Qt::Horizontal, "NEV", Qt::UserRole);
  // The model takes ownership of the items. The cell of row 0 in column 1 is left without one.
  m.setItem(0, 0, new QStandardItem("Béla"));
  m.setItem(1, 0, new QStandardItem("Anna"));
  m.setItem(1, 1, new QStandardItem("12"));
  ModelData byRole(&m);
  EXPECT_EQ(byRole.rowCount(), 2);
  // Field names are matched whatever their case.
  EXPECT_EQ(byRole.value(1, "nev").toString(), "Anna");
  EXPECT_EQ(byRole.value(1, QString::fromUtf8("Összeg")).toString(), "12") << "a caption names its column too";
  // The list names the columns by position: column 0 is NEV and column 1 is OSSZEG, whatever the
  // headers say.
  ModelData byList(&m, {"NEV", "OSSZEG"});
  EXPECT_EQ(byList.value(0, "NEV").toString(), QString::fromUtf8("Béla"));
  EXPECT_EQ(byList.value(1, "osszeg").toString(), "12");
  // Once a list is given the captions no longer count, and an unknown field yields an invalid
  // QVariant.
  EXPECT_FALSE(byList.value(1, QString::fromUtf8("Összeg")).isValid()) << "only the fields given";
}

TEST_F(ReportTest, PageSelections) {
  // An empty list is the answer for an empty text and also, as with "7" of 5 pages below, when no
  // page asked for exists.
  EXPECT_TRUE(parsePageList("", 5).isEmpty());
  EXPECT_EQ(parsePageList("3", 5), QList<int>({3}));
  EXPECT_EQ(parsePageList(" 2 - 4 ", 5), QList<int>({2, 3, 4}));
  // A range is cut to the pages there are: 4-9 of 5 pages gives 4 and 5.
  EXPECT_EQ(parsePageList("4-9", 5), QList<int>({4, 5}));
  // A range without a start begins at page 1.
  EXPECT_EQ(parsePageList("-2", 5), QList<int>({1, 2}));
  EXPECT_TRUE(parsePageList("7", 5).isEmpty());
}

TEST_F(ReportTest, FontTableNamesInstalledFamilies) {
  for (const FontSubstitute& s : fontSubstitutes()) {
    const QString f = installedFamily(QString::fromLatin1(s.family));
    EXPECT_FALSE(f.isEmpty());
    // Which family is found depends on the computer. For one reported as available the answer must
    // be the family itself or its substitute; otherwise some name is enough.
    if (fontAvailable(QString::fromLatin1(s.family))) {
      EXPECT_TRUE(f == QLatin1String(s.family) || f == QLatin1String(s.substitute)) << s.family;
    }
  }
}

}  // namespace

// Numbers print the Hungarian way whatever the system's locale, also where the program has not
// installed its own formatter.
TEST(ReportFormat, NumbersAreHungarianWhateverTheLocale) {
  // A QLocale made without arguments copies the current default, which is put back at the end
  // because the default holds for the whole process.
  const QLocale regi;
  // The C locale writes a decimal point, so a comma in the results cannot have come from the
  // default locale.
  QLocale::setDefault(QLocale::c());
  const QString nbsp(QChar(0x00A0));
  // Thousands are separated by a non-breaking space, so that a number is not split at the end of a
  // line; .891 is rounded to the two decimals of the mask.
  EXPECT_EQ(report::formatValue(1234567.891, "#,##0.00"), "1" + nbsp + "234" + nbsp + "567,89");
  EXPECT_EQ(report::formatValue(2500, "#,##0"), "2" + nbsp + "500");
  EXPECT_EQ(report::formatValue(3.0, "0.00 Ft"), "3,00 Ft");
  // A number that arrives as text is read with a decimal point and printed with a comma.
  EXPECT_EQ(report::formatValue(QString("12.5"), "0.0"), "12,5");
  // Without a mask the number gets no padding: 2.5 keeps its one decimal and 7 gets none.
  EXPECT_EQ(report::formatValue(2.5, ""), "2,5");
  EXPECT_EQ(report::formatValue(7, ""), "7");
  QLocale::setDefault(regi);
}
