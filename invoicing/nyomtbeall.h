#pragma once
// "Nyomtató beállítások": the printer set-up of the report in the print preview for this one
// print (printer, tray, copies, pages, duplex, top and bottom margins). It stores nothing; the
// preview reads the controls after OK.
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "core/ui/ablak.h"
#include "platform/report/report.h"

// The warning of a page selection that holds none of the document's pages.
QString UresOldalvalasztasUzenet(int oldalak);

class TNyomtBeallForm : public TAblak {
  Q_OBJECT

 public:
  // `oldalValasztas` is the preview's page selection ("", "3" or "2-5").
  TNyomtBeallForm(const report::Report& riport, const QString& oldalValasztas, QWidget* parent = nullptr);

  void FormShow() override;
  void RendbenActExecute();
  // Copies, margins and page edits as whole numbers when leaving them.
  void PeldanyszamKilepes();
  void MargoValtozas();
  void OldalvalasztasValtozas();
  // Envelopes keep their margins.
  void MargokZarolasa(bool zarolt);
  // The page count of the preview's document, against which a range is checked (0: unknown).
  int OldalakSzama = 0;

  // The printer chosen, in the report's form ("Default" for "Alapértelmezett").
  QString Nyomtato() const;
  QString Talca() const;

  QComboBox* NyomtatoCombo;
  QComboBox* TalcaCombo;
  QSpinBox* EditPeldanyszam;
  QRadioButton* RBOsszes;
  QRadioButton* RBAktualis;
  QRadioButton* RBResz;
  QSpinBox* EditOldaltol;
  QSpinBox* EditOldalig;
  QComboBox* ComboDuplex;
  QSpinBox* FelsoMargo;
  QSpinBox* Alsomargo;
  QPushButton* RendbenBtn;
  QPushButton* MegseBtn;

 private:
  void TalcakToltese(const QString& kivalasztott);
  const report::Report& r_;
  QString oldalValasztas_;
  bool toltes_ = false;
};
