#pragma once
// How printed documents look: font, emphasis, grid lines, numbering, totals, header and two
// colours; all company settings, read by the document printouts each time they print.
#include <QPushButton>

#include "core/ui/ablak.h"

class QCheckBox;
class QComboBox;
class QLabel;

class TStilusBeallForm : public TAblak {
  Q_OBJECT
 public:
  explicit TStilusBeallForm(QWidget* parent = nullptr);
  void RendbenActExecute();

  QLabel* BetutipusCimke;
  QComboBox* BetutipusBiz;
  QCheckBox *CBNevVastag, *CBMegjegyDolt, *CBRacsozas, *CBSorszamozas, *CBMennySum, *CBkeret, *CBFejlecMindenOldalon;
  QPushButton *CO_bizonylatsatir, *CO_fizetvepecset;
  QPushButton *MentesBtn, *MegseBtn;

 protected:
  void FormShow() override;
};

// A colour swatch: a click opens the colour dialog with its colour; the colour is the Windows
// value (red in the lowest byte) in the property "szin".
QPushButton* SzinMinta(QWidget* szulo, const QString& nev);
void SzinMintaSzin(QPushButton* minta, uint szin);

