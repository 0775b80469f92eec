#pragma once
// "Törzsadat módosítása": one row of a code table (VAT key, payment method, partner or product
// group, postcode, invoice or certificate remark template), new or edited. The window shows the
// panel of its table, checks the input by the table's rules and writes the row in one
// transaction together with the single-default rule; the row version refuses a stale save.
#include <QPushButton>

#include "core/ui/ablak.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTextEdit;

class TTorzsModForm : public TAblak {
  Q_OBJECT

 public:
  explicit TTorzsModForm(QWidget* parent = nullptr);

  QString Tabla;      // "Afakulcs", "Fizmod", "Csoportok", "Irsz", "Megjegysablon" (case ignored)
  QString Kategoria;  // the browser's node caption; decides the type of groups and templates
  int TetelID = 0;    // the row to edit; 0 for a new one
  int MentettID = 0;  // the saved row's id (0 until a save succeeded)

  void FormShow() override;
  bool EllenorzesOK();
  bool Adatmentes();
  void MentesActExecute();
  void EditAfakulcsChange();
  void SablonSzerkesztes(QTextEdit* mezo);

  // The panel of the table shown (null for an unknown table).
  QWidget* AktualisPanel() const { return panel_; }

  QWidget *AfakulcsPanel, *FizmodPanel, *CsoportokPanel, *IRSZPanel, *MegjegySablonPanel;
  QLineEdit *DBAfakulcsHOSSZUNEV, *DBAfakulcsROVIDNEV, *EditAfakulcs;
  QLabel* AfaCaseLabel;
  QComboBox* AfaCaseCombo;
  QCheckBox *CBAfakulcsAlapertelmezett, *CBAfakulcsTorolt;
  QLineEdit *DBFizmodMEGNEVEZES, *EditEsedekesseg;
  QComboBox* PeldanyCombo;
  QCheckBox *CBFizmodKP, *CBFizmodAUTOKIEGY, *CBFizmodFIZETVEPECSET, *CBFizmodAlapertelmezett, *CBFizmodTorolt;
  QLineEdit* DBCsoportokMEGNEVEZES;
  QCheckBox *CBCsoportokAlapertelmezett, *CBCsoportokTorolt;
  QLineEdit *DBIrszVAROS, *DBIrszIRSZ;
  QLineEdit* DBMegjegysablonMEGNEVEZES;
  QCheckBox* CBMegjegysablonAlapertelmezett;
  QTextEdit *DBMegjegysablonFelsosablon, *DBMegjegysablonAlsosablon;
  QPushButton* MentesBtn;
  QPushButton* MegseBtn;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  enum class Fajta { Nincs, Afakulcs, Fizmod, Csoportok, Irsz, Megjegysablon };
  Fajta fajta() const;
  QString tablaNev() const;  // the upper-case table name
  QString tipus() const;     // TIPUS of a group or template, empty otherwise
  double szazalek() const;
  bool szazalekRendben() const;
  // The message refusing a change of a used VAT key's names or rate, or of a used payment
  // method's name; empty when the change may go (also for a new row).
  QString hivatkozottValtozas();

  QWidget* panel_ = nullptr;
  QCheckBox* alap_ = nullptr;
  QCheckBox* torolt_ = nullptr;
  QString eredetiNev_, eredetiHosszuNev_;
  double eredetiKulcs_ = 0;
  int verzio_ = 0;
  bool hianyzik_ = false;
};
