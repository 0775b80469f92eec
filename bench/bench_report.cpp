// A 10,000-row list printout to PDF through the report engine, against QPdfWriter drawing the
// same text lines directly at the same places (the fastest this stack can write them).
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "platform/report/report.h"

namespace {

// Times two ways of producing one table as a PDF and prints the ratio. listReport fills a report
// with in-memory rows for engine to lay out and write, while direct computes page breaks and text
// boxes itself from these constants, in millimetres. Each timer covers generating the row data as
// well as writing the file. main runs both on 200 rows first, discards those times, then keeps the
// smallest time of each side.
constexpr double kRow = 5, kTop = 8, kLeft = 8, kBottom = 297 - 8 - 6;

std::unique_ptr<report::Report> listReport(int rows) {
  auto r = std::make_unique<report::Report>();
  r->documentName = "Lista";
  report::Band& d = r->addBand(report::BandKind::Detail, kRow);
  d.addField("kod", {0, 0, 30, kRow}, "KOD");
  d.addField("nev", {30, 0, 100, kRow}, "NEV");
  // The right edge is 150 + 44 = 194, the same as the footer's 120 + 74. direct repeats these
  // offsets and widths by hand, so a change here has to be made there too, or the two sides no
  // longer draw the same page.
  d.addField("ossz", {150, 0, 44, kRow}, "OSSZEG", "#,##0.00").align = Qt::AlignRight;
  r->addBand(report::BandKind::PageFooter, 6).addText("o", {120, 1, 74, 5}, "{page}/{pages} oldal").align = Qt::AlignRight;
  auto data = std::make_shared<report::TableData>(QStringList{"KOD", "NEV", "OSSZEG"});
  for (int i = 1; i <= rows; ++i) data->addRow({i, QString::fromUtf8("Partner neve ékezettel %1").arg(i), i * 1.5});
  r->setData(data);
  return r;
}

double engine(int rows, const QString& path) {
  QElapsedTimer t;
  t.start();
  auto r = listReport(rows);
  const report::Document doc = r->layout();
  if (!report::writePdf(doc, path)) std::fprintf(stderr, "PDF failed\n");
  return double(t.nsecsElapsed()) / 1e6;
}

double direct(int rows, const QString& path) {
  QElapsedTimer t;
  t.start();
  QPdfWriter w(path);
  w.setResolution(600);
  w.setPageSize(QPageSize(QPageSize::A4));
  w.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter p(&w);
  const double k = 600 / 25.4;
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPointSizeF(9);
  p.setFont(f);
  // (283 - 8) / 5 gives 55 rows a page. The page count below rounds up, so 10,000 rows need 182
  // pages, the last one partly filled.
  const int perPage = int((kBottom - kTop) / kRow);
  const int pages = (rows + perPage - 1) / perPage;
  // Only the inner loop advances i, so the row number carries on across pages.
  for (int i = 1, page = 1; i <= rows; ++page) {
    if (page > 1) w.newPage();
    for (int n = 0; n < perPage && i <= rows; ++n, ++i) {
      const double y = (kTop + n * kRow) * k;
      p.drawText(QRectF(kLeft * k, y, 30 * k, kRow * k), Qt::AlignLeft | Qt::AlignTop, QString::number(i));
      p.drawText(QRectF((kLeft + 30) * k, y, 100 * k, kRow * k), Qt::AlignLeft | Qt::AlignTop,
                 QString::fromUtf8("Partner neve ékezettel %1").arg(i));
      p.drawText(QRectF((kLeft + 150) * k, y, 44 * k, kRow * k), Qt::AlignRight | Qt::AlignTop,
                 QLocale().toString(i * 1.5, 'f', 2));
    }
    p.drawText(QRectF((kLeft + 120) * k, (kBottom + 1) * k, 74 * k, 5 * k), Qt::AlignRight | Qt::AlignTop,
               QString("%1/%2 oldal").arg(page).arg(pages));
  }
  // Ending the painter finishes the document, so it has to come before the timer is read.
  p.end();
  return double(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const bool small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
  const int rows = small ? 500 : 10000;
  QTemporaryDir dir;
  // Warm up the font caches of both, then take the better of three runs of each.
  engine(200, dir.filePath("w1.pdf"));
  direct(200, dir.filePath("w2.pdf"));
  double e = 1e18, d = 1e18;
  for (int i = 0; i < (small ? 1 : 3); ++i) {
    e = std::min(e, engine(rows, dir.filePath("e.pdf")));
    d = std::min(d, direct(rows, dir.filePath("d.pdf")));
  }
  std::printf("list printout of %d rows to PDF: %.2fx (%.0f ms against %.0f ms)\n", rows, e / d, e, d);
  return 0;
}
