#include "platform/report/cupsqueue.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>

#ifdef BRENVIK_CUPS
#include <unistd.h>

// The PPD interface is marked as deprecated, but it is what a driver's trays are read from.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/cups.h>
#include <cups/ppd.h>
#endif

namespace report::cups {

#ifdef BRENVIK_CUPS

namespace {
constexpr int kTimeoutMs = 5000;

// One connection to the print service, opened with a time limit so that an absent or silent
// service never holds the program up.
class Kapcsolat {
 public:
  Kapcsolat() {
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kTimeoutMs, nullptr);
    if (http_) httpSetTimeout(http_, kTimeoutMs / 1000.0, nullptr, nullptr);
  }
  ~Kapcsolat() {
    if (http_) httpClose(http_);
  }
  Kapcsolat(const Kapcsolat&) = delete;
  Kapcsolat& operator=(const Kapcsolat&) = delete;
  http_t* http() const { return http_; }

 private:
  http_t* http_ = nullptr;
};

// The "InputSlot" choices of the queue's PPD (empty without a PPD).
QStringList ppdTalcak(http_t* http, const QByteArray& nev) {
  QStringList out;
  char fajl[1024] = "";
  time_t ido = 0;
  if (cupsGetPPD3(http, nev.constData(), &ido, fajl, sizeof fajl) != HTTP_STATUS_OK || !*fajl) return out;
  if (ppd_file_t* ppd = ppdOpenFile(fajl)) {
    if (ppd_option_t* o = ppdFindOption(ppd, "InputSlot"))
      for (int i = 0; i < o->num_choices; ++i) out << QString::fromUtf8(o->choices[i].choice);
    ppdClose(ppd);
  }
  unlink(fajl);
  return out;
}

QStringList ippTalcak(http_t* http, const QByteArray& nev) {
  QStringList out;
  cups_dest_t* dest = cupsGetNamedDest(http, nev.constData(), nullptr);
  if (!dest) return out;
  if (cups_dinfo_t* info = cupsCopyDestInfo(http, dest)) {
    if (ipp_attribute_t* a = cupsFindDestSupported(http, dest, info, CUPS_MEDIA_SOURCE))
      for (int i = 0; i < ippGetCount(a); ++i)
        if (const char* s = ippGetString(a, i, nullptr)) out << QString::fromUtf8(s);
    cupsFreeDestInfo(info);
  }
  cupsFreeDests(1, dest);
  return out;
}
}  // namespace

bool available() { return true; }

QStringList trays(const QString& printer) {
  if (printer.trimmed().isEmpty()) return {};
  Kapcsolat k;
  if (!k.http()) return {};
  const QByteArray nev = printer.toUtf8();
  const QStringList ppd = ppdTalcak(k.http(), nev);
  return ppd.isEmpty() ? ippTalcak(k.http(), nev) : ppd;
}

bool printFile(const Job& j, QString* error) {
  auto fail = [&](const QString& m) {
    if (error) *error = m;
    return false;
  };
  Kapcsolat k;
  if (!k.http()) return fail(QStringLiteral("A nyomtatási szolgáltatás nem érhető el!"));
  const QByteArray nev = j.printer.toUtf8();
  cups_option_t* opciok = nullptr;
  int n = 0;
  n = cupsAddOption("copies", QByteArray::number(std::max(1, j.copies)).constData(), n, &opciok);
  n = cupsAddOption("collate", j.collate ? "true" : "false", n, &opciok);
  n = cupsAddOption("sides", j.sides.isEmpty() ? "one-sided" : j.sides.toUtf8().constData(), n, &opciok);
  if (!j.tray.isEmpty()) {
    // A tray of the driver's list goes by its PPD name, one of the printer's own by IPP's.
    const bool ppd = ppdTalcak(k.http(), nev).contains(j.tray);
    n = cupsAddOption(ppd ? "InputSlot" : CUPS_MEDIA_SOURCE, j.tray.toUtf8().constData(), n, &opciok);
  }
  const int id = cupsPrintFile2(k.http(), nev.constData(), QFile::encodeName(j.file).constData(), j.title.toUtf8().constData(), n,
                                opciok);
  cupsFreeOptions(n, opciok);
  if (id <= 0) return fail(QString::fromUtf8(cupsLastErrorString()));
  return true;
}

#pragma GCC diagnostic pop

#else

bool available() { return false; }
QStringList trays(const QString&) { return {}; }
bool printFile(const Job&, QString* error) {
  if (error) *error = QStringLiteral("A program nyomtatási szolgáltatás nélkül készült!");
  return false;
}

#endif

}  // namespace report::cups
