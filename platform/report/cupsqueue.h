#pragma once
// A printer queue as the print service (CUPS, through libcups) describes it: its paper trays,
// and jobs sent with the options Qt's printer cannot pass (the tray). Every call gives up after
// a few seconds when no print service answers; without libcups at build time the trays are
// unknown and `available()` is false.
#include <QString>
#include <QStringList>

namespace report::cups {

bool available();

// The trays of a printer in its own order: the "InputSlot" choices of its PPD, else the IPP
// "media-source" values it supports. Empty when it describes none or the service is not there.
QStringList trays(const QString& printer);

struct Job {
  QString printer;  // the queue's name
  QString title;
  QString file;     // a PDF
  int copies = 1;
  bool collate = true;
  QString sides;    // "", "two-sided-long-edge" or "two-sided-short-edge"
  QString tray;     // one of `trays(printer)`; empty for the printer's default
};
// Sends the file as one job; false with the service's reason.
bool printFile(const Job& job, QString* error = nullptr);

}  // namespace report::cups
