#pragma once
// "Termék adatok": one product or service of TERMEK created, copied or changed. The net and
// gross unit prices are derived from each other through the VAT key at the company's unit price
// decimals; duplicate names and codes are refused when the company asks for it; a change is
// written only while the row version is still the loaded one.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <functional>

#include "core/ui/ablak.h"

class TTermekszerkForm : public TAblak {
  Q_OBJECT

 public:
  explicit TTermekszerkForm(QWidget* parent = nullptr);

  // Inputs, set before showing.
  int TermekID = 0;
  int MasolandoID = 0;
  QString HivoAblak;
  // The register's neighbour of a product (-1 back, +1 forward); at either end the same id.
  // Previous and next are offered only when the register set it.
  std::function<int(int id, int irany)> Szomszed;
  // Output: the saved row's id, 0 until a save succeeds.
  int MentettID = 0;
  bool Valtozott = false;
  bool BruttoarMester = false;

  void FormShow() override;
  void FormClose() override;
  void TermekAdatokbetoltese();
  bool Ellenorzesok();
  bool Adatmentes();
  bool ValtozasEllenor();
  void NettoArExit();
  void BruttoArExit();
  void DBAfakodChange();
  void Csoport1ClearBtnClick();
  void Leptetes(int irany);

  QLineEdit* DBMegnevezes;
  QLineEdit* DBTermekkod;
  QLineEdit* DBMee;
  QLineEdit* DBVtsz;
  QComboBox* DBCsoport1;
  QToolButton* Csoport1ClearBtn;
  QComboBox* DBAfakod;
  QDoubleSpinBox* NettoAr;
  QDoubleSpinBox* BruttoAr;
  QCheckBox* NincsKedvezmenyBox;
  QPlainTextEdit* DBMegjegyzes;
  QPlainTextEdit* DBMegjegyzesSzla;
  QLabel* SorszamLabel;
  QLabel* InaktivLabel;
  QLabel* TermekkodLabel;
  QLabel* VtszLabel;
  QPushButton* ElozoBtn;
  QPushButton* KovetkezoBtn;
  QPushButton* MentesBtn;
  QPushButton* MegseBtn;

 // Esc, "Mégse": asks before a typed new product or a changed one is thrown away.
  void reject() override;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void listak();
  void lista(QComboBox* c, const QString& select, const QString& feltetel, const QString& vege);
  double kulcs() const;
  void valtozas();
  void arBeallit(QDoubleSpinBox* e, double v);

  int betoltottVerzio_ = 0;
  bool betoltes_ = false;
  bool bezarhato_ = false;
};
