#pragma once
// "Nyomtatási előkép": the one print preview of the program. A printout hands it its report and
// the preview kind and shows it modally; the result is OK after a print, a confirmation or the
// choice of the download, anything else when it was closed.
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <functional>

#include "core/ui/ablak.h"
#include "platform/report/report.h"

class TNyomtBeallForm;

class TPreviewForm : public TAblak {
  Q_OBJECT

 public:
  enum class Zoom { WholePage, PageWidth, Percent100, Percentage };

  explicit TPreviewForm(QWidget* parent = nullptr);

  // Set by the caller before showing: the report (the caller keeps it) and the preview kind
  // (0 ordinary, 1 no printing, 2 and 12 confirm before the final save, 3 envelope, 10
  // electronic invoice from a list).
  void Riport(report::Report* r) { riport_ = r; }
  report::Report* Riport() const { return riport_; }
  int ElonezetTipus = 0;
  // Shows the report modally with the kind; the dialog's result.
  int Megjelenites(report::Report& r, int tipus);

  bool LetoltesKell = false;  // kind 10: the user asked for the stored PDF
  QString OldalValasztas;     // "", a page number or "from-to"; for the next print only

  void FormCreate() override;
  void FormShow() override;
  void FormClose() override;

  // Laying the report out again (after the margins changed) and drawing the current page.
  void Frissites();
  int AktualisOldal() const { return oldal_ + 1; }
  int OldalakSzama() const { return doc_.pageCount(); }
  const report::Document& Dokumentum() const { return doc_; }
  Zoom ZoomMod() const { return zoom_; }
  int ZoomSzazalek() const { return szazalek_; }

  void ElsoOldal();
  void ElozoOldal();
  void KovetkezoOldal();
  void UtolsoOldal();
  // PgDn / PgUp: a screen down or up in the page, and on to the next (its top) or the previous
  // page (its end) once the page's end or top is in sight.
  void LapozasLe();
  void LapozasFel();
  void IgazitHossz();
  void IgazitSzel();
  void Nagyitas();
  void Kicsinyites();
  void NyomtatasActExecute();
  void PDFExportBtnClick();
  void BeallitasokBtnClick();

  // Hands the report to the e-mail window (set by the e-mail subsystem; empty: no hand-over).
  std::function<void(report::Report&)> EmailAtadas;

  QScrollArea* ppViewer1;
  QLabel* OldalKep;
  QLabel* OldalFelirat;
  QPushButton* ElsoOldalBtn;
  QPushButton* ElozoOldalBtn;
  QPushButton* KovetkezoOldalBtn;
  QPushButton* UtolsoOldalBtn;
  QPushButton* IgazitHosszBtn;
  QPushButton* IgazitSzelBtn;
  QPushButton* NagyitasBtn;
  QPushButton* KicsinyitesBtn;
  QPushButton* BeallitasokBtn;
  QPushButton* PDFExportBtn;
  QPushButton* NyomtatasBtn;
  QPushButton* BezarasBtn;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void Rajzolas();
  void OldalMutatasa(int oldal, bool aljan);
  void SetZoom(Zoom z);
  QString TajolasJel() const;
  report::Report* riport_ = nullptr;
  report::Document doc_;
  int oldal_ = 0;
  Zoom zoom_ = Zoom::Percent100;
  int szazalek_ = 100;
  bool nyomtatva_ = false;
};

// The single preview of the run, made at its first use.
TPreviewForm& PreviewForm();
