/*
 * Runs poppler's command-line programs one at a time and parses what they print, or loads the
 * picture they write. A failed run comes back as empty text, which the parsers turn into their own
 * result: -1 pages, an empty size or no fonts.
 */
#include "tests/support/pdftools.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace testsupport {

namespace {
QString run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}
}  // namespace

QString pdfText(const QString& pdf) { return run("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"}); }

int pdfPageCount(const QString& pdf) {
  const auto m = QRegularExpression("^Pages:\\s+(\\d+)", QRegularExpression::MultilineOption).match(run("pdfinfo", {pdf}));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QSizeF pdfPageSizeMm(const QString& pdf) {
  const auto m = QRegularExpression("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts", QRegularExpression::MultilineOption)
                     .match(run("pdfinfo", {pdf}));
  if (!m.hasMatch()) return {};
  // A point is 1/72 inch and an inch is 25.4 mm, so 595 pts gives 595 * 25.4 / 72 = 209.9 mm.
  return {m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72};
}

QList<PdfFont> pdfFonts(const QString& pdf) {
  QList<PdfFont> out;
  const QStringList lines = run("pdffonts", {pdf}).split('\n');
  for (qsizetype i = 2; i < lines.size(); ++i) {  // two heading lines
    const QStringList f = lines[i].split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    // Drops the empty piece after the last newline; the index from the end below needs five
    // fields.
    if (f.size() < 5) continue;
    // name type [encoding words...] emb sub uni object ID: "emb" is the fifth field from the end.
    out.push_back({f.first(), f[f.size() - 5] == QLatin1String("yes")});
  }
  return out;
}

QImage pdfPageImage(const QString& pdf, int page, int dpi) {
  QTemporaryDir dir;
  const QString stem = dir.path() + "/p";
  // With -singlefile no page number is added, so the name is the stem plus .png. The picture is
  // loaded before dir goes out of scope and deletes it.
  run("pdftoppm", {"-r", QString::number(dpi), "-f", QString::number(page), "-l", QString::number(page), "-png",
                   "-singlefile", pdf, stem});
  return QImage(stem + ".png");
}

}  // namespace testsupport
