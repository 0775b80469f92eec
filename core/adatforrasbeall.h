#pragma once
// The connection settings of this computer (engine, server\port, login, password), offered when
// the program cannot reach its database at start-up: the machine settings "Adatbázis motor",
// "Adatforrás", "SQLUSER" and "SQLPASS", with a connection test before they are saved.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/ui/ablak.h"

class TAdatforrasBeallForm : public TAblak {
  Q_OBJECT

 public:
  explicit TAdatforrasBeallForm(QWidget* parent = nullptr);

  void FormShow() override;
  void MotorValtozott();
  // Tries the settings as they stand in the window; true when the server answered.
  bool KapcsolatTeszt(bool uzenet = true);
  void MentesClick();

  QComboBox* ComboMotor;
  QLabel* LabelAdatforras;
  QLineEdit* EditAdatforras;
  QLineEdit* EditFelhasznalo;
  QLineEdit* EditJelszo;
  QLabel* LabelMegjegyzes;
  QPushButton* TesztBtn;
  QPushButton* MentesBtn;
  QPushButton* MegseBtn;

 private:
  bool postgres() const;
};
