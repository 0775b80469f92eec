#pragma once
// "Számlatömb": the editor of one document pad. A pad keeps its prefix (at most one pad without
// one, none twice regardless of case), its opening serial (1 to 9999) and how invoice issuing
// offers it: as the default pad, or for the payment methods ticked here (each method belongs to
// one pad at most, and such a pad is never the default). The row is written in one transaction
// with the default mark cleared on every other pad; the row version refuses a stale save.
#include <QPushButton>

#include "core/ui/ablak.h"
#include "taxreport/szurescsop.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;

class TBizonylattombSzerkForm : public TAblak {
  Q_OBJECT

 public:
  explicit TBizonylattombSzerkForm(QWidget* parent = nullptr);

  int TombID = 0;     // the pad to edit; 0 for a new one
  int MentettID = 0;  // the saved pad's id (0 until a save succeeded)

  void FormShow() override;
  bool EllenorzesOK();
  bool Adatmentes();
  void MentesActExecute();
  void FelajanlComboChange();
  void FizmodBetoltese();
  void Mind1Click();
  void Inverz1Click();
  void DBNyitosorszamExit();

  QLineEdit* DBElotag;
  QLineEdit* DBNyitosorszam;
  QLineEdit* DBMegjegyzes;
  QComboBox* FelajanlCombo;
  QGroupBox* FizmodGroup;
  QListWidget* FizmodLista;
  QPushButton* MindBtn;
  QPushButton* InverzBtn;
  QCheckBox* CBAlapertelmezett;
  QPushButton* MentesBtn;
  QPushButton* MegseBtn;
  TSzuresCsopArray Fizmodok;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  bool betoltes_ = false;   // the window is being filled
  bool hianyzik_ = false;   // the pad was gone at opening
  QString eredetiElotag_;
  QString tarolt_;          // FELAJANLASIDK as loaded
  int verzio_ = 0;
};
