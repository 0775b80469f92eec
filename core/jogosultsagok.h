#pragma once
// The rights editor: the administrator unticks the functions a user may not use in a company.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QList>
#include <QPushButton>
#include <QTabWidget>

#include "core/ui/ablak.h"

class TJogosultsagokForm : public TAblak {
  Q_OBJECT

 public:
  explicit TJogosultsagokForm(QWidget* parent = nullptr);

  // Set by the caller before showing.
  int FelhasznaloID = 0;
  QString FelhasznaloNev;

  // Every rights key of the editor, in the order of the window.
  static QStringList Kulcsok();

  void FormShow() override;
  void JogokBetoltese(int cegId, int felhasznaloId);
  void CegComboChange();
  void TeljesJogClick();
  void AtvetelClick();
  bool MentesOK();
  void MentesActExecute();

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

 private:
  QList<QCheckBox*> dobozok_;
  int betoltottCeg_ = 0;
};
