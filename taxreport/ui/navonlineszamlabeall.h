#pragma once
// The technical-user settings of online reporting: login, password, signing key and exchange
// key, tested with a token exchange before they are stored, with the switch of the online tax
// number functions and the company's tax number.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/ui/ablak.h"

class TNavUnit;

class TNAVOnlineszamlaBeallForm : public TAblak {
  Q_OBJECT

 public:
  // adoszam: the company tax number of the settings window that opens this one.
  TNAVOnlineszamlaBeallForm(TNavUnit& nav, const QString& adoszam, QWidget* parent = nullptr);

  void FormShow() override;
  // Field checks, then the connection test.
  bool EllenorzesOK();
  // Stores the settings when the check passes and closes with OK.
  void RendbenActExecute();
  // The tax number stored by the last successful OK (for the settings window).
  const QString& TaroltAdoszam() const { return taroltAdoszam_; }
  bool Foglalt() const { return foglalt_; }

  QLabel* FigyelemLabel;
  QLabel* FigyelemSzoveg;
  QLineEdit* EditTechUser;
  QLineEdit* EditTechPass;
  QLineEdit* EditXMLAlairokulcs;
  QLineEdit* EditXMLCserekulcs;
  QCheckBox* CBVevoTaxOnline;
  QPushButton* RendbenBtn;
  QPushButton* MegseBtn;
  QPushButton* SegitsegBtn;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  bool MezoEllenorzes(QLineEdit* mezo, const QString& cimke);
  QString jelszoHash() const;

  TNavUnit& nav_;
  QString adoszam_;
  QString taroltJelszoHash_;  // the stored password's hash, kept while the edit stays empty
  QString taroltAdoszam_;
  bool foglalt_ = false;
};
