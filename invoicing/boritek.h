#pragma once
// "Boríték címzése": a partner's address on an envelope, with the sender as text, the company
// logo or both, on one of four envelope sizes; shown in the print preview, from which it is
// printed. The choices are remembered per user.
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/ui/ablak.h"
#include "platform/report/report.h"

// Fills the addressee memo: the partner's postal address when the id is not 0, else the values
// given; Hungarian addresses as name / town / street / postcode, others as name / street /
// postcode and town / country; all in capitals.
void PartnerPostaiCim(QPlainTextEdit* memo, const QString& nev, const QString& varos, const QString& cim, const QString& irsz,
                      const QString& orszag, int partnerId);

class TBoritekForm : public TAblak {
  Q_OBJECT

 public:
  explicit TBoritekForm(QWidget* parent = nullptr);
  void FormShow() override;
  void RendbenActExecute();
  // The report laid out for the chosen size (what the preview is given).
  void ppReport1BeforePrint();

  report::Report ppReport1;
  QPlainTextEdit* Memo1;
  QRadioButton* RBFeladoNincs;
  QRadioButton* RBFeladoSzoveg;
  QRadioButton* RBFeladoLogo;
  QRadioButton* RBFeladoLogoSzoveg;
  QCheckBox* CBFeladoOrszagKell;
  QRadioButton* RBLA4;
  QRadioButton* RBLC6;
  QRadioButton* RBLC65;
  QRadioButton* RBLC5;
  QPushButton* RendbenBtn;
  QPushButton* MegseBtn;

 private:
  void OrszagEngedelyezes();
};

// Opens the envelope window for a partner (or for the address given when the id is 0).
void BoritekCimzes(QWidget* parent, int partnerId, const QString& nev = QString(), const QString& varos = QString(),
                   const QString& cim = QString(), const QString& irsz = QString(), const QString& orszag = QString());
