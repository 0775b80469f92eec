#pragma once
// The A4 invoice printout: one stored invoice (SZAMLA/SZAMLATETEL) or the working copy of the
// invoice being issued (tempszamla/tempszamlatetel), to the preview, the printer or a PDF file.
// Everything printed comes from the invoice's own rows; only the layout switches are read from
// the current settings.
#include <QString>

#include "platform/report/report.h"

class TSzamlaNyomtForm {
 public:
  // device: "Screen", "Printer" or "PDFFile"; mode: 0 ordinary, 1 preview while issuing, 2 and
  // 12 confirmation before the final save (paper, electronic), 10 electronic invoice from a
  // list, 100 sample of a parked draft; prefix: "szamla" or "#tempszamla"; the PDF folder is
  // used only for "PDFFile" (empty: the mail folder). True when printed, confirmed, downloaded
  // or written.
  bool Nyomtatas(int szamlaId, const QString& eszkoz, int mod, const QString& tablaElotag, const QString& pdfMappa);

  report::Report ppReport1;
  // The number of copies the printout chose (after `Nyomtatas` set it up).
  int Peldanyszam() const { return ppReport1.setup.copies; }

 private:
  bool Felepites(int szamlaId, const QString& eszkoz, const QString& fejTabla);
  bool PeldanyszamIras(const QString& fejTabla, int szamlaId, int peldany);
  bool minta_ = false;
  int peldanyszam_ = 0;  // PELDANYSZAM as stored before this print
};

// Renders a stored invoice through the printout; any failure gives false.
bool SzamlaPDF(int szamlaId, const QString& eszkoz, int mod, const QString& mappa);
// Paper copies of an invoice: 1 when electronic, else its payment method's, else the company's.
int SzamlaPeldanyszam(int fizmodId, bool elektronikus);
// Prepares and opens the e-mail of one stored invoice with its PDF attached; true when the
// e-mail window was completed (the invoice is then marked as sent).
bool EszamlaKuldes(int szamlaId);
