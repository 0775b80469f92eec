#pragma once
// "Teljesítési igazolás rögzítése": records a new performance certificate, modifies a stored
// one or records a new one from a copy. Everything is edited in three working tables
// (tempteljigazolas, tempteljigazolastetel, tempteljigazolascimbontas); the stored tables are
// written only by the final save, in one transaction with the certificate's number.
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <functional>
#include <memory>

#include "core/ui/ablak.h"
#include "core/ui/gepelesgyujto.h"

class TSzamlaKiallitTetelForm;
class TTablaLablec;
class TTablaOszlopok;

// The partner register as a picker: the chosen partner's id, 0 when nothing was chosen.
struct PartnerValasztas {
  int ElozoID = 0;          // preselected
  QString KezdoSzoveg;      // beginning of the incremental search
  QString KeresettNev;      // the typed name when no partner is chosen yet
};
using PartnerValaszto = std::function<int(QWidget* szulo, const PartnerValasztas& v)>;
// The partner editor: the saved partner's id (0 = cancelled); partner id 0 is a new partner.
using PartnerSzerkeszto = std::function<int(QWidget* szulo, const QString& hivoAblak, int partnerId, int masolandoId)>;
// Installed by the partner register's library; without them the partner buttons are disabled.
PartnerValaszto PartnerValasztoCsere(PartnerValaszto uj);
PartnerSzerkeszto PartnerSzerkesztoCsere(PartnerSzerkeszto uj);

// Renders the stored certificate as a PDF and hands it to the e-mail window.
void TigEmailKuldes(int tigId);

class TTigkiallitForm : public TAblak {
  Q_OBJECT

 public:
  explicit TTigkiallitForm(QWidget* parent = nullptr);
  ~TTigkiallitForm() override;

  int ModositandoID = 0;
  int BetoltendoID = 0;
  int MentettID = 0;

  void FormShow() override;
  void FormClose() override;
  void reject() override;

  void BizonylatAdatokBetoltese();
  void UgyfelTallozas(const QString& kezdoSzoveg = QString());
  void UgyfelAdatokBeallitasa(int partnerId);
  void Ugyfelcimkijelzes();
  void PartnerSzerkMeghivas(int partnerId, int masolandoId);
  void AdatlapClick();
  void UgyfelcimModositas();
  void TetelMeghivas(bool uj, int masolandoId = 0);
  void TetelTorles();
  void KedvezmenyOsszesre();
  void TeteladatokFrissitese(int pozicioId = -1);
  void BizonylatTetelSorrendAllitas(const QString& irany);
  void CalcOsszesen();
  bool Ellenorzesok(int menet);
  bool AdatmentesElokeszitese();
  int VeglegesMentes();
  void ActMentesExecute();
  void SablonValasztasComboChange();
  void DBKeltExit();

  int AktualisTetelID() const;
  // What the line grid's footer shows under a field's column.
  QString LablecSzoveg(const QString& mezo) const;

  QLabel* CimLabel;
  QLabel* IDLabel;
  QLineEdit* DBKiallitonev;
  QPlainTextEdit* DBKiallitoadatok;
  QLineEdit* DBUgyfelnev;
  TGepelesGyujto* UgyfelGepeles;  // keys typed into the name, for the partner picker
  QPlainTextEdit* DBUgyfeladatok;
  QLabel* UgyfelHintLabel;
  QPushButton* KeresesBtn;
  QPushButton* UjVevoBtn;
  QPushButton* AdatlapBtn;
  QDateEdit* DBKelt;
  QLabel* SzamlakeszultLabel;
  QLineEdit* DBSzamlakeszult;
  QLabel* SablonLabel;
  QComboBox* SablonValasztasCombo;
  QPushButton* SablonTorlesBtn;
  QTextEdit* DBFelsomegjegyzes;
  QTextEdit* DBAlsomegjegyzes;
  QTableWidget* wwDBGrid1;
  TTablaLablec* Lablec;
  QPushButton* UjTetelBtn;
  QPushButton* ModositasBtn;
  QPushButton* MasolasBtn;
  QPushButton* TorlesBtn;
  QPushButton* EgyebBtn;
  QPushButton* ElonezetBtn;
  QPushButton* MentesBtn;
  QPushButton* MegseBtn;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void azonnaliBezaras();
  // The header fields into the working header row, with the row version to store.
  void fejIras(int verzio);
  int sorokSzama() const;
  std::unique_ptr<TSzamlaKiallitTetelForm> tetelForm_;
  TTablaOszlopok* oszlopok_ = nullptr;
  int ugyfelId_ = 0;
  int buildno_ = 0;  // the row version as the window loaded it
  int id_ = 0;
  QString tizedesek_;
  bool betoltes_ = false;
  bool bezarasAzonnal_ = false;
  bool ugyfelGepelheto_ = false;
  bool mentesFolyik_ = false;
  int vegTizedes_ = 0;
};
