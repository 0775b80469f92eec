#pragma once
// The about box: program, version, this computer and the data source it connects to, the maker's
// contact details and links; the administrator changes the data source here.
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "core/ui/ablak.h"
#include "platform/widgets/linkcimke.h"

class TNevjegyForm : public TAblak {
  Q_OBJECT

 public:
  explicit TNevjegyForm(QWidget* parent = nullptr);

  void FormActivate() override;
  void SzinekBeallitasa() override;
  void EmailClick();
  void WEBClick();
  void LinkUgyfelszolgalatClick();
  void fcLabelCsatlakozasInfoClick();
  void AdatForrasButtonsRefresh();
  void ButtonSaveClick();
  void ButtonCancelClick();

  // The program's command line (without the program): a data source given there cannot be
  // changed here.
  QStringList ProgramArgumentumok;

  QLabel* LabelVerzio;
  QLabel* LabelComputerName;
  LinkCimke* fcLabelCsatlakozasInfo;
  QLabel* LabelAdatbazis;
  QLineEdit* EditAdatforras;
  QToolButton* ButtonSave;
  QToolButton* ButtonCancel;
  LinkCimke* Email;
  LinkCimke* WEB;
  LinkCimke* LinkUgyfelszolgalat;
  QLabel* LogoImg;
  QPushButton* KilepBtn;
};
