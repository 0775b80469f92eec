#pragma once
// The rights editor: the administrator unticks the functions a user may not use in a company.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QList>
#include <QPushButton>
#include <QTabWidget>

class AblakKeret;

class TJogosultsagokForm : public QDialog {
 public:
  explicit TJogosultsagokForm(QWidget* parent = nullptr);
  ~TJogosultsagokForm() override;

  // Set by the caller before showing.
  int FelhasznaloID = 0;
  QString FelhasznaloNev;

  // Every rights key of the editor, in the order of the window.
  static QStringList Kulcsok();

  void FormShow();
  void JogokBetoltese(int cegId, int felhasznaloId);
  void CegComboChange();
  void TeljesJogClick();
  void AtvetelClick();
  bool MentesOK();
  void MentesActExecute();
  void FormClose();

  QComboBox* CegCombo;
  QComboBox* ForrasFelhasznaloCombo;
  QComboBox* ForrasCegCombo;
  QGroupBox* AtvetelGroup;
  QTabWidget* PageControl1;
  QPushButton* MentesBtn;
  QPushButton* TeljesJogBtn;
  QPushButton* AtvetelBtn;
  QPushButton* MegseBtn;
  bool Valtozott = false;

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;

 private:
  AblakKeret* keret_;
  QList<QCheckBox*> dobozok_;
  int betoltottCeg_ = 0;
};
