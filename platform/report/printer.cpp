// Printing on paper through the system's print service (CUPS), from the same pages that the
// preview and the PDF writer draw.
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cmath>

#include "platform/report/cupsqueue.h"
#include "platform/report/report.h"

namespace report {

QStringList printerNames() { return QPrinterInfo::availablePrinterNames(); }

QString defaultPrinterName() { return QPrinterInfo::defaultPrinterName(); }

namespace {
// A blank name or "Default" in any letter case stands for the system's default printer, and where
// none is set for the first one installed. The result is empty when there is no printer at all. A
// given name comes back trimmed but unchecked, so callers compare it with printerNames()
// themselves.
QString resolvePrinter(const QString& name) {
  const QString n = name.trimmed();
  if (n.isEmpty() || n.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0) {
    const QString d = defaultPrinterName();
    if (!d.isEmpty()) return d;
    const QStringList all = printerNames();
    return all.isEmpty() ? QString() : all.first();
  }
  return n;
}

// The QPrinter path of print() looks the set-up's tray up here without regard to case. A name that
// is not listed leaves the printer's paper source as it is.
const struct {
  QPrinter::PaperSource source;
  const char* name;
} kTrays[] = {
    {QPrinter::Auto, "Auto"},         {QPrinter::Upper, "Upper"},   {QPrinter::Lower, "Lower"},
    {QPrinter::Middle, "Middle"},     {QPrinter::Manual, "Manual"}, {QPrinter::Envelope, "Envelope"},
    {QPrinter::EnvelopeManual, "EnvelopeManual"}, {QPrinter::Tractor, "Tractor"},
    {QPrinter::SmallFormat, "SmallFormat"},       {QPrinter::LargeFormat, "LargeFormat"},
    {QPrinter::LargeCapacity, "LargeCapacity"},   {QPrinter::Cassette, "Cassette"},
    {QPrinter::FormSource, "FormSource"},
};
}  // namespace

namespace {
// Qt hands the job to the print service without saying whether it was taken: a queue that
// refuses jobs is asked for before printing (CUPS's own attribute, where its tools are there).
bool acceptsJobs(const QString& name) {
  const QString lpoptions = QStandardPaths::findExecutable(QStringLiteral("lpoptions"));
  // Doubt counts as accepting: a missing tool, a failing exit code or no answer within five
  // seconds lets the job go on, and an explicit false attribute stops it.
  if (lpoptions.isEmpty()) return true;
  QProcess p;
  p.start(lpoptions, {QStringLiteral("-p"), name});
  if (!p.waitForFinished(5000) || p.exitCode() != 0) return true;
  return !QString::fromUtf8(p.readAllStandardOutput()).contains(QLatin1String("printer-is-accepting-jobs=false"));
}
}  // namespace

QStringList trayNames(const QString& printer) {
  // Qt's printer knows no trays of a queue; the print service does. A printer that describes
  // none, or one that is not installed, offers its default tray only.
  QStringList l{QStringLiteral("Default")};
  const QString name = resolvePrinter(printer);
  // Asking the service just about installed queues saves the wait for a name it cannot know.
  if (name.isEmpty() || !printerNames().contains(name)) return l;
  for (const QString& t : cups::trays(name))
    if (!l.contains(t)) l << t;
  return l;
}

// The numbers in `pages` start at 1, and an empty list means the whole document. The job goes to
// the print service as a PDF when there is one, else page by page through QPrinter.
bool print(const Document& doc, const QList<int>& pages, QString* error) {
  auto fail = [&](const QString& m) {
    if (error) *error = m;
    return false;
  };
  const QString name = resolvePrinter(doc.setup.printer);
  if (name.isEmpty()) return fail(QStringLiteral("Nincs nyomtató telepítve!"));
  if (!printerNames().contains(name))
    return fail(QStringLiteral("A(z) \"") + name + QStringLiteral("\" nyomtató nem található!"));
  if (!acceptsJobs(name)) return fail(QStringLiteral("A(z) \"") + name + QStringLiteral("\" nyomtató nem fogad nyomtatást!"));
  const PageSetup& ps = doc.setup;
  if (cups::available()) {
    // One job of the print service, with the options Qt's printer cannot pass (the tray): the
    // pages as a PDF, which the service turns into what the printer takes.
    QList<int> list;
    // Of pages 2, 5 and 9 in a document of 6 pages, 2 and 5 remain.
    for (int n : pages)
      if (n >= 1 && n <= doc.pageCount()) list << n;
    // An empty list tells writePdf to write the whole document, so a selection with nothing left
    // has to stop here.
    if (!pages.isEmpty() && list.isEmpty()) return fail(QStringLiteral("A kiválasztott oldalak nem szerepelnek a dokumentumban!"));
    // The object must live until printFile returns, because its destructor removes the file.
    QTemporaryFile pdf(QDir::tempPath() + QStringLiteral("/brenvik-nyomtatas-XXXXXX.pdf"));
    if (!pdf.open()) return fail(QStringLiteral("A nyomtatandó állomány nem hozható létre!"));
    // What is needed here is the reserved name: writePdf opens the path itself.
    pdf.close();
    QString err;
    if (!writePdf(doc, pdf.fileName(), list, PdfOptions(), &err)) return fail(err);
    cups::Job j;
    j.printer = name;
    j.title = doc.name;
    j.file = pdf.fileName();
    j.copies = std::max(1, ps.copies);
    j.collate = ps.collate;
    j.sides = ps.duplex == Duplex::Horizontal ? QStringLiteral("two-sided-short-edge")
              : ps.duplex == Duplex::Vertical ? QStringLiteral("two-sided-long-edge")
                                              : QString();
    // A tray the queue does not list is left out of the job, which then uses the printer's
    // default.
    const QString tray = ps.tray.trimmed();
    if (!tray.isEmpty() && tray.compare(QLatin1String("Default"), Qt::CaseInsensitive) != 0 &&
        cups::trays(name).contains(tray))
      j.tray = tray;
    if (!cups::printFile(j, &err))
      return fail(QStringLiteral("A(z) \"") + name + QStringLiteral("\" nyomtató nem fogadta a nyomtatást!") +
                  (err.isEmpty() ? QString() : QStringLiteral("\n") + err));
    return true;
  }
  QPrinter printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
  if (!printer.isValid()) return fail(QStringLiteral("A(z) \"") + name + QStringLiteral("\" nyomtató nem használható!"));
  // Item positions already include the margins and count from the paper's corner, so the painter's
  // origin has to be there too.
  printer.setFullPage(true);
  const PageSetup& s = doc.setup;
  // The size is given upright and the orientation turns it: a sheet 297 wide and 210 high becomes
  // 210 x 297 with Landscape.
  const double w = std::min(s.paperWidth, s.paperHeight), h = std::max(s.paperWidth, s.paperHeight);
  printer.setPageLayout(QPageLayout(QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                                    s.paperWidth > s.paperHeight ? QPageLayout::Landscape : QPageLayout::Portrait,
                                    QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
  printer.setCopyCount(std::max(1, s.copies));
  printer.setCollateCopies(s.collate);
  printer.setDuplex(s.duplex == Duplex::Horizontal ? QPrinter::DuplexShortSide
                    : s.duplex == Duplex::Vertical ? QPrinter::DuplexLongSide
                                                   : QPrinter::DuplexNone);
  for (const auto& t : kTrays)
    if (s.tray.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0) printer.setPaperSource(t.source);
  printer.setDocName(doc.name);
  QList<int> list = pages;
  if (list.isEmpty())
    for (int i = 1; i <= std::max(1, doc.pageCount()); ++i) list << i;
  QPainter p;
  if (!p.begin(&printer)) return fail(QStringLiteral("A(z) \"") + name + QStringLiteral("\" nyomtató nem fogadta a nyomtatást!"));
  // Device dots per millimetre, the unit of the layout: at 600 dpi about 23.6.
  const double k = printer.resolution() / 25.4;
  bool first = true;
  for (int n : list) {
    // begin() has already opened the first sheet, so a new one is asked for from the second page
    // on.
    if (!first && !printer.newPage()) {
      p.end();
      return fail(QStringLiteral("A nyomtatás megszakadt!"));
    }
    first = false;
    PdfOptions o;
    o.imageDpi = std::min(300, printer.resolution());
    drawPage(p, doc, n - 1, k, o);
  }
  // The state is read after end(), when the whole job has been handed over.
  if (!p.end() || printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
    return fail(QStringLiteral("A(z) \"") + name + QStringLiteral("\" nyomtató nem fogadta a nyomtatást!"));
  return true;
}

}  // namespace report
