#pragma once
// The chart printout: the chart on one A4 page, printed or saved as PDF, with the page's
// printer, copies, margins, orientation, centring and whether the chart keeps its background.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "core/ui/ablak.h"
#include "platform/report/report.h"

class TGrafikonKimutForm;

class TGrafikonKimutNyomtForm : public TAblak {
  Q_OBJECT

 public:
  TGrafikonKimutNyomtForm(TGrafikonKimutForm* grafikon);

  QComboBox *NyomtatoCombo, *TalcaCombo;
  QSpinBox *Peldanyszam, *BalMargo, *JobbMargo, *FelsoMargo, *AlsoMargo;
  QRadioButton *Fekvo, *Allo;
  QCheckBox *Kozepre, *HatterTorles;
  QLabel* Elonezet;
  QPushButton *PDFBtn, *NyomtatasBtn, *MegseBtn;
  report::Report Riport;

  // The chart as the picture of the page (again after the background option changed).
  bool TempGrafFajlGeneralas();
  void ViewerFrissites();
  void BeallitasokMentese();
  void NyomtatasActExecute();
  void PDFActExecute();
  const report::Document& Dokumentum() const { return doc_; }

  void FormShow() override;

 private:
  TGrafikonKimutForm* grafikon_;
  report::Document doc_;
  bool betoltes_ = false;
};
