#pragma once
// "ÁFA kulcs csoportos módosítása": every product of one VAT key (all, or only those of the
// register's current list) moves to another key, one price kept and the other re-derived at
// the new rate. The move is one transaction; each row is written only while it is still as it
// was read, so a product another user changed meanwhile is reported and left alone.
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "core/ui/ablak.h"

class TAfacsopmodForm : public TAblak {
  Q_OBJECT

 public:
  explicit TAfacsopmodForm(QWidget* parent = nullptr);

  // Set by the register: whether its list is filtered, and the working table holding its ids.
  bool SzurtLista = false;
  QString ListaTabla = QStringLiteral("#temptermekek");
  // Runs after the product set was read and before it is written (the tests change rows there).
  std::function<void()> OlvasasUtan;
  // The ids of the products left alone in the last run because they changed meanwhile.
  QList<int> Kihagyott;

  void FormShow() override;
  bool EllenorzesOK();
  void RendbenActExecute();

  QComboBox* Afakulcsrol;
  QComboBox* Afakulcsra;
  QRadioButton* RB1;
  QRadioButton* RB2;
  QComboBox* BruttoModeCombo;
  QPushButton* RendbenBtn;
  QPushButton* MegseBtn;

 private:
  void listak();
};
