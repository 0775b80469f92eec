#pragma once
// The money of one invoice: the change calculator after a cash invoice ("Visszajáró számítása")
// and the settlement dialog of the invoice register ("Kiegyenlítés kezelése").
#include <QDate>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>

#include "core/ui/ablak.h"

class TVisszajaroForm : public TAblak {
  Q_OBJECT

 public:
  explicit TVisszajaroForm(QWidget* parent = nullptr);
  double Fizetendo = 0;
  void FormShow() override;
  void Szamitas();
  void RendbenClick();
  QDoubleSpinBox* EditFizetendo;
  QDoubleSpinBox* EditAtvett;
  QDoubleSpinBox* EditVisszajaro;
  QPushButton* RendbenBtn;
};

class TKiegyenlitForm : public TAblak {
  Q_OBJECT

 public:
  explicit TKiegyenlitForm(QWidget* parent = nullptr);
  int SzamlaID = 0;
  void FormShow() override;
  void OsszegValtozas();
  // True when saved (the dialog then closes with OK).
  bool RendbenClick();
  QLabel* Szamlaszam;
  QLabel* Partner;
  QDoubleSpinBox* EditFizetendo;
  QDoubleSpinBox* EditKiegyenlitve;
  QLabel* DatumLabel;
  QDateEdit* EditDatum;
  QPushButton* RendbenBtn;

 private:
  int verzio_ = 0;
  bool datumUres_ = true;
};

// Settles a storno and the invoice it cancels on the storno's date; a cancelled invoice settled
// before keeps its payment and date. The cancelled invoice, when written, must still have the
// version read when the storno was loaded. False when a row was changed meanwhile or the write
// failed (nothing is written).
bool StornoKiegyenlites(int eredetiId, int eredetiVerzio, int stornoId, const QDate& datum);
