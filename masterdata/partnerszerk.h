#pragma once
// The partner editor: one row of UGYFEL created, copied or changed.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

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
  void UgyfelAdatokbetoltese();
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
  QCheckBox* Maganszemely;
  QLabel* InaktivLabel;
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
};
