#pragma once
// The A4 invoice printout: one stored invoice (SZAMLA/SZAMLATETEL) or the working copy of the
// invoice being issued (tempszamla/tempszamlatetel), to the preview, the printer or a PDF file.
// Everything printed comes from the invoice's own rows; only the layout switches are read from
// the current settings.
#include <QString>

#include "platform/report/report.h"

// What the invoice and the certificate printouts share: the bands of an A4 document with its
// parties, lines, totals and remarks, built from the document's own rows.
class TBizonylatNyomtatas {
 public:
  virtual ~TBizonylatNyomtatas() = default;
  report::Report ppReport1;
  // The number of copies the printout chose (after `Nyomtatas` set it up).
  int Peldanyszam() const { return ppReport1.setup.copies; }

 protected:
  explicit TBizonylatNyomtatas(bool teljesitesiIgazolas) : tig_(teljesitesiIgazolas) {}
  bool Felepites(int id, const QString& eszkoz, const QString& fejTabla, const QString& tetelTabla);
  bool tig_;
  bool minta_ = false;
  int peldanyszam_ = 0;  // PELDANYSZAM of an invoice as stored before this print
  int fizmod_ = 0;
  bool elektronikus_ = false;
};

class TSzamlaNyomtForm : public TBizonylatNyomtatas {
 public:
  TSzamlaNyomtForm() : TBizonylatNyomtatas(false) {}
  // device: "Screen", "Printer" or "PDFFile"; mode: 0 ordinary, 1 preview while issuing, 2 and
  // 12 confirmation before the final save (paper, electronic), 10 electronic invoice from a
  // list, 100 sample of a parked draft; prefix: "szamla" or "#tempszamla"; the PDF folder is
  // used only for "PDFFile" (empty: the mail folder). True when printed, confirmed, downloaded
  // or written.
  bool Nyomtatas(int szamlaId, const QString& eszkoz, int mod, const QString& tablaElotag, const QString& pdfMappa);

 private:
  bool PeldanyszamIras(const QString& fejTabla, int szamlaId, int peldany);
};

// The performance certificate printout. device as for invoices; preview kind 0 (from the
// register) or 1 (view only, from the issuing window); tables "teljigazolas" and
// "teljigazolastetel", or "#tempteljigazolas" and "#tempteljigazolastetel" for the one being
// edited. True when printed, the preview closed with OK, or the PDF was written (into the mail
// folder, its path in the session's last PDF).
class TTignyomtForm : public TBizonylatNyomtatas {
 public:
  TTignyomtForm() : TBizonylatNyomtatas(true) {}
  bool Nyomtatas(int tigId, const QString& eszkoz, int elonezetTipus, const QString& fejTabla, const QString& tetelTabla);
};

// Renders a stored invoice through the printout; any failure gives false.
bool SzamlaPDF(int szamlaId, const QString& eszkoz, int mod, const QString& mappa);
// Paper copies of an invoice: 1 when electronic, else its payment method's, else the company's.
int SzamlaPeldanyszam(int fizmodId, bool elektronikus);
// Prepares and opens the e-mail of one stored invoice with its PDF attached; true when the
// e-mail window was completed (the invoice is then marked as sent).
bool EszamlaKuldes(int szamlaId);
