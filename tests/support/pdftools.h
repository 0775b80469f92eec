#pragma once
// Reading PDFs back in tests with poppler's tools: the text as laid out, the page count and
// size, the fonts and whether they are embedded, and a page as a picture.
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace testsupport {

// `pdftotext -layout` of the whole file (pages separated by form feeds); empty on failure.
QString pdfText(const QString& pdf);
int pdfPageCount(const QString& pdf);
// Size of the first page in millimetres.
QSizeF pdfPageSizeMm(const QString& pdf);
struct PdfFont {
  QString name;
  bool embedded = false;
};
QList<PdfFont> pdfFonts(const QString& pdf);
// One page (1-based) rendered by pdftoppm at the resolution.
QImage pdfPageImage(const QString& pdf, int page, int dpi);

}  // namespace testsupport
