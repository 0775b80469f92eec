#pragma once
// "Adóhatósági ellenőrzési adatszolgáltatás": the issued invoices of a period (or of one pad)
// in the tax authority's audit XML file. Driven use (accounting export, e-mail attachment):
// create it without showing it, ShowEljaras(1, number), set EditUtvonal (and the dates), call
// SzamlakFeladasaOk.
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "core/ui/ablak.h"
#include "reports/navellenorzesxml.h"

class TNavEllenorzesForm : public TAblak {
  Q_OBJECT

 public:
  explicit TNavEllenorzesForm(QWidget* parent = nullptr);

  void FormShow() override;
  void FormClose() override;
  void SzinekBeallitasa() override;

  void ShowEljaras(int mod, const QString& szamlaszam);
  bool EllenorzesOk();
  bool SzamlakFeladasaOk();
  void RendbenActExecute();
  void TallozBtnClick();
  // The stored path of the current company and its registry value name.
  static QString UtvonalErtekNev();
  static QString TaroltUtvonal();

  QDateEdit* kelttol;
  QDateEdit* keltig;
  QDateEdit* teljesitestol;
  QDateEdit* teljesitesig;
  QToolButton* IdoszakBtn1;
  QLineEdit* szamlasorszamtol;
  QLineEdit* szamlasorszamig;
  QComboBox* ComboElotag;
  QLineEdit* EditUtvonal;
  QPushButton* TallozBtn;
  QPushButton* RendbenBtn;
  QPushButton* MegseBtn;
  QMenu* DatumPopup;
  // The number of invoices of the last file.
  int SzamlakSzama() const { return export_.SzamlakSzama; }

 private:
  TNavEllenorzes export_;
};

// The tax-audit file of one invoice, written at `utvonal` without a window (the e-mail
// attachment); false when nothing was written.
bool NavEllenorzesSzamlaXML(const QString& szamlaszam, const QString& utvonal);
