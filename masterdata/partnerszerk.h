#pragma once
// The partner editor: one row of UGYFEL created, copied or changed.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

#include "core/ui/ablak.h"

class QLabel;

class TPartnerszerkForm : public TAblak {
  Q_OBJECT

 public:
  explicit TPartnerszerkForm(QWidget* parent = nullptr);

  int PartnerID = 0;     // 0: a new partner
  int MasolandoID = 0;   // the partner whose data a new one starts from
  QString HivoAblak;
  QString KeresoSzoveg;  // the register's search text: a new partner's name
  int MentettID = 0;
  bool Valtozott = false;

  void FormShow() override;
  // Esc, "Mégse" and the window's close: asks before unsaved data are lost.
  void reject() override;
  void UgyfelAdatokbetoltese();
  // Unsaved changes: asks whether to save them; false when the save was asked for and failed.
  bool ValtozasEllenor();
  // Shows a stored billing mode ("P", "E", anything else: not set) in the combo.
  void SetSzamlazasiMod(const QVariant& mod);
  // Previous (-1) / next (+1) partner of the register's list.
  void Lepes(int irany);
  void EmailActExecute();
  // The register's list moves one row (-1 back, +1 forward) and answers that row's partner id
  // (0: no other row). Set by the register; the buttons show only with it.
  std::function<int(int irany)> ListaLepes;
  bool Ellenorzesok();
  bool Adatmentes();
  void MentesActExecute();
  void MegseActExecute();
  void MaganszemelyClick();
  void SzlaIrszExit();
  void SzlaVarosExit();
  void AdoszamExit();
  void CimAtvetel();

  QLineEdit *SZLANEV, *SZLAORSZAG, *SZLAIRSZ, *SZLAVAROS, *SZLACIM;
  QLineEdit *POSNEV, *POSORSZAG, *POSIRSZ, *POSVAROS, *POSCIM;
  QLineEdit *KAPCSOLATTARTO, *TELEFON, *FAX, *EMAIL, *ADOSZAM, *EUADOSZAM, *KEDVEZMENY;
  QComboBox *CSOPORT1, *FIZMODKOD;
  QPlainTextEdit *MEGJEGYZES, *MEGJEGYZESSZLA;
  QComboBox* SZAMLAZASIMOD;
  QCheckBox* Maganszemely;
  QLabel* InaktivLabel;
  QLabel* UgyfelkodLabel;
  QLabel* Ugyfelkod;
  QPushButton* ElozoBtn;
  QPushButton* KovetkezoBtn;
  QPushButton* EmailBtn;
  QPushButton* MentesBtn;
  QPushButton* MegseBtn;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  QList<QLineEdit*> szovegMezok() const;
  void listakBetoltese(int paramId);
  int betoltottVerzio_ = 0;
  QString elozoIrsz_, elozoAdoszam_;
  bool toltes_ = false;
  bool kerdesNelkul_ = false;
  bool vegyes_ = false;  // the company bills both on paper and electronically  // closing without the question (the row is gone)
  QWidget* szamlaTipusCimke_ = nullptr;
};
