#pragma once
// "Általános feladás készítése": the company's invoices, their lines and the partner register
// for an accounting program, in one of five formats.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "core/ui/ablak.h"
#include "reports/feladaskonyvelesnekexport.h"

class TFeladasKonyvelesnekForm : public TAblak {
  Q_OBJECT

 public:
  explicit TFeladasKonyvelesnekForm(QWidget* parent = nullptr);

  void FormShow() override;
  void FormClose() override;

  // "NAV" (0), "XML" (2), "CSV" (3 and 4), "XLS" (otherwise).
  QString FeladFormatumFromCombo() const;
  void FormatumComboChange();
  void FajlnevekKiirasa();
  bool EllenorzesOk();
  void RendbenActExecute();
  void TallozBtnClick();

  // Registry value names of the current company in the section "Feladás".
  static QString ErtekNev(const QString& nev);
  // The format word of a combo index ("NAV", "XLS", "XML", "CSV", "CSV-RLB") and back.
  static QString FormatumSzo(int index);
  static int FormatumIndex(const QString& szo);

  QDateEdit* kelttol;
  QDateEdit* keltig;
  QDateEdit* teljesitestol;
  QDateEdit* teljesitesig;
  QToolButton* IdoszakBtn1;
  QToolButton* IdoszakBtn2;
  QLabel* UtvonalLabel;
  QLineEdit* EditUtvonal;
  QPushButton* TallozBtn;
  QCheckBox* CBSzamlak;
  QCheckBox* CBSzamlaTetelek;
  QCheckBox* CBPartnerek;
  QComboBox* FormatumCombo;
  QLabel* FormatumNote;
  QPushButton* RendbenBtn;
  QPushButton* MegseBtn;
  QMenu* DatumPopup;

 private:
  bool futtat();
  QString utvonalErtekNev(int index) const;
  TFeladasKonyvelesnek export_;
  int idoszakGomb_ = 1;
};
