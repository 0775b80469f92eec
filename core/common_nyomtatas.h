#pragma once
// The routines every printout uses to reach its output: the printer set-up from the user's
// settings, the PDF options, saving a PDF chosen by the user, a PDF for an e-mail attachment,
// printer-name translation, the rich-text twin of texts under -KEPPDF, and the bridge that lets
// the shared font, frame-line and copy-by-copy routines act on an engine report.
#include <QString>
#include <QStringList>
#include <vector>

#include "core/common_riport.h"
#include "platform/report/report.h"

// The printer set-up of a report from the user's "Beállítások" (the document flag picks the
// "BIZONYLAT " margins of invoices and certificates).
void NyomtatoBeallitasBetolt(report::Report& riport, bool bizonylat);
// The PDF options of the session (`ExtraOptions1`) from "PDF AutoEmbedFonts" and "PDF quality".
void PDFBeallitasok();
// Saves the report as a PDF chosen in the save dialog and offers to open it; false when
// cancelled or failed (after the warning).
bool PDFMentes(report::Report& riport, const QString& nev);
// Writes the report as a PDF into the folder (empty: "Force temp path", else the temporary
// folder); its path goes into `UtolsoPDFFajl`. False (after the warning) when it failed.
bool PDFEmailhez(report::Report& riport, const QString& mappa);
// "Default" <-> "Alapértelmezett"; any other name unchanged.
QString NyomtatoNevForditas(const QString& nev);
// Printer names for the combos: the installed printers, "Default" first (the main window's
// empty report); an empty list means no printer is installed.
QStringList NullReportNyomtatok();
bool NincsNyomtato();
// With no printer installed: tells the user that the function cannot be used now, and answers true.
bool NincsNyomtatoFigyelmeztetes();
// With -KEPPDF on, the rich-text twin stands in the text element's place with its text, place,
// font and stretching; otherwise the plain element shows.
void KepPDFSzovegCsere(report::Element& szoveg, report::Element& iker);

// An engine report seen through the interfaces of the shared printout routines
// (`RiportBetutipus`, `LablecVonalak`, `PeldanyonkentiNyomtatas`).
class MotorRiport : public Riport {
 public:
  explicit MotorRiport(report::Report& r) : r_(r) {}
  void parameterekTorlese() override { parameterek.clear(); }
  void parameterHozzaadas(const QString& nev, const QString& ertek) override { parameterek << nev + '=' + ertek; }
  int peldanyszam() const override { return r_.setup.copies; }
  void peldanyszamBeallit(int p) override { r_.setup.copies = p; }
  RiportDuplex duplex() const override;
  // Lays the report out and prints it; the reason of a failure is in `hiba`.
  bool nyomtat() override;
  QStringList parameterek;
  QString hiba;
  QList<int> oldalak;  // empty: every page

 private:
  report::Report& r_;
};

class MotorRiportAblak : public RiportAblak {
 public:
  explicit MotorRiportAblak(std::vector<report::Report*> riportok);
  ~MotorRiportAblak() override;
  QList<Riport*> riportok() override;
  QList<RiportSzovegElem*> szovegElemek() override;
  QList<RiportVonal*> vonalak() override;

 private:
  std::vector<report::Report*> r_;
  std::vector<std::unique_ptr<MotorRiport>> riportok_;
  std::vector<std::unique_ptr<RiportSzovegElem>> elemek_;
  std::vector<std::unique_ptr<RiportVonal>> vonalak_;
};
