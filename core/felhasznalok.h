#pragma once
// The user accounts: the list window and the editor of one account.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "core/ui/ablak.h"
#include "core/ui/rendszerlista.h"

class RegisterGrid;

class TFelhasznalokForm : public TRendszerListaAblak {
  Q_OBJECT

 public:
  explicit TFelhasznalokForm(QWidget* parent = nullptr);

  void FormShow() override;
  bool GenerateQuery() override;
  void UjActExecute();
  void ModositActExecute() override;
  void TorlesActExecute();
  void JogokActExecute();

  // Opens the editor; tests replace it to drive the editor themselves.
  std::function<int(int id)> SzerkesztoMegnyitas;
  std::function<void(int id, const QString& nev)> JogokMegnyitas;
};

class TFelhasznalokModForm : public TAblak {
  Q_OBJECT

 public:
  explicit TFelhasznalokModForm(QWidget* parent = nullptr);

  int FelhasznaloID = 0;  // set before showing; the saved account's id afterwards

  void FormShow() override;
  bool EllenorzesOK();
  bool Adatmentes();
  void MentesActExecute();
  void AzonnaliBezarasTimer();

  QLineEdit* DBLoginname;
  QLineEdit* DBFullname;
  QLineEdit* Jelszo1;
  QLineEdit* Jelszo2;
  QCheckBox* JelszoModositasCheck;
  QCheckBox* JelszoTorlesCheck;
  QPushButton* MentesBtn;
  QPushButton* MegseBtn;

 private:
  int betoltottVerzio_ = 0;
  QString taroltJelszo_;
  bool rendszergazda_ = false;
};
