#pragma once
// "Számla kiállítása": the window every invoice is written in. It copies its source (an issued
// invoice, a parked draft, a performance certificate or nothing) into three working tables of the
// company connection (tempszamla, tempszamlatetel, tempszamlacimbontas), the user edits that copy,
// and the final save inserts a new invoice from it with its number, lines, split address and
// reporting log row in one transaction. Modes: 0 new (also copy, draft, certificate), 1 new
// invoice offsetting the source, 2 cancelling (storno) invoice, 3 correcting invoice.
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "core/ui/ablak.h"
#include "core/ui/gepelesgyujto.h"

class TNavUnit;
class TTablaLablec;
class TTablaOszlopok;
class TSzamlaKiallitTetelForm;

// What follows a save and lives in other subsystems, installed at start-up. Unset hooks are
// skipped (the invoice stays saved).
struct SzamlaKiallitasHivasok {
  // The invoice printout: id, "Screen" or "Printer", the header table ("szamla" or
  // "#tempszamla") and the printing mode; true when confirmed or printed.
  std::function<bool(int id, const QString& cel, const QString& tabla, int mod)> Nyomtatas;
  // Reports one invoice to the tax authority (may throw).
  std::function<void(int id)> Feladas;
  // Hands the saved invoice to the e-mail window.
  std::function<void(int id)> EmailKuldes;
  // The authority's check of the pads' next numbers when the window opens; false: the window
  // closes at once (the check has said why). Unset: issuing goes on.
  std::function<bool()> KovSorszamEllenorzes;
};
SzamlaKiallitasHivasok& SzamlaKiallitasKulsoHivasok();

// Watches a save attempt inside its transaction: "kezdet" once the transaction has begun,
// "commit" just before it is committed. For the tests that interrupt saves; unset in the program.
std::function<void(const char* lepes)>& SzamlaMentesFigyelo();

class TSzamlaKiallitForm : public TAblak {
  Q_OBJECT

 public:
  explicit TSzamlaKiallitForm(QWidget* parent = nullptr);
  ~TSzamlaKiallitForm() override;

  // Set by the opener before showing.
  QString ForrasTabla;
  int ForrasID = 0;
  int KiallitasiMod = 0;
  // The saved invoice or draft (0: nothing saved).
  int UjSzamlaID = 0;

  bool FelretettForras = false;
  bool TombForrasbol = false;
  QString ForrasElotag;
  QString GeneraltMegjegyzes;
  QString BeszamitottSzamlak;
  int UtolsoEredetiTetel = -1;
  int EredetiTetelSzam = 0;
  QDate EredetiTeljesites;
  bool ForrasNAVErintett = false;
  bool KerdesNelkuliBezaras = false;
  bool AzonnaliBezaras = false;

  void FormShow() override;
  void FormClose() override;
  // Builds the working copy from the source; false when the window must close at once.
  bool SzamlaAdatokBetoltese();
  // The customer from a partner record: the partner's payment method when fizmodKell, its paper
  // or electronic invoicing when szamlazasiModKell (and the choice is offered).
  void UgyfelAdatokBeallitasa(int partnerId, bool fizmodKell, bool szamlazasiModKell = true);
  void Ugyfelcimkijelzes();
  void SzamlaszamBeallitas(bool felretesz);
  void SzamlaEsedekessegBeallitas();
  void FizmodValtozas();
  // A remark template chosen (none: both remarks emptied).
  void SablonValasztasValtozas();
  void CalcOsszesen();
  // What the line grid's footer shows under a field's column.
  QString LablecSzoveg(const QString& mezo) const;
  // The checks: pass 0 before every preview, save and park, pass 1 inside every save attempt.
  bool Ellenorzesok(int menet, bool felretesz);
  bool SzamlaElotagKeltVizsgalat();
  bool AdatmentesElokeszitese(bool felretesz);
  int VeglegesMentes(bool felretesz);
  void ActMentesExecute();
  void ActElonezetExecute();
  void ActFelreteszExecute();
  void UjTetel();
  void TetelModositas();
  void TetelMasolas();
  void TetelTorles();
  void TetelMozgatas(bool fel);
  void KedvezmenyOsszesre();
  void TetelekFrissitese(int aktualis = 0);
  // The customer: search in the partner register (the typed text as its start), a new partner,
  // the partner's data sheet.
  void UgyfelTallozas(const QString& keresoszoveg = QString());
  void UjVevo();
  void Adatlap();
  // Offsets an earlier invoice (an advance): its lines negated, its number in the upper remark.
  void BeszamitasActExecute();
  // "Előzmény számla: " and the offset numbers in the order added; empty without offsets.
  QString ElolegszamlaMegjegyzes() const;

  // The header values that have no control (number, references, totals, states).
  QVariantMap Fej;
  double VegNetto = 0, VegAfa = 0;
  int FejID = 0;

  QLabel* SzamlaszamLabel;
  QLabel* SzamlatombLink;
  QLineEdit* KiallitoNev;
  QPlainTextEdit* KiallitoAdatok;
  QLineEdit* UgyfelNev;
  TGepelesGyujto* UgyfelGepeles;  // keys typed into the name, for the partner picker
  QPlainTextEdit* UgyfelAdatok;
  QPushButton* KeresesBtn;
  QPushButton* UjVevoBtn;
  QPushButton* AdatlapBtn;
  QLabel* SzamlaTipusLabel;
  QComboBox* SzamlaTipus;  // "Papír", "E-számla"
  QComboBox* Fizmod;
  QComboBox* Szamlatomb;
  QDateEdit* Kelt;
  QDateEdit* Teljesites;
  QDateEdit* Esedekesseg;
  QTextEdit* FelsoMegjegyzes;
  QTextEdit* AlsoMegjegyzes;
  QLabel* SablonLabel;
  QComboBox* SablonValasztas;
  QPushButton* SablonTorlesBtn;
  QTableWidget* Tetelek;
  TTablaLablec* Osszesen;  // the footer row of the lines
  QPushButton* UjTetelBtn;
  QPushButton* ModositasBtn;
  QPushButton* MasolasBtn;
  QPushButton* TorlesBtn;
  QPushButton* EgyebBtn;
  QAction* FelAct;
  QAction* LeAct;
  QAction* KedvezmenyAct;
  QAction* BeszamitasAct;
  QPushButton* ElonezetBtn;
  QPushButton* FelreteszBtn;
  QPushButton* MentesBtn;
  QPushButton* MegseBtn;

 protected:
  void done(int r) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  // The parties' tax numbers as the reporting reads them.
  struct Adoszamok {
    QString kiallito, kiallitoEU, kiallitoOrszag, vevo, vevoEU, vevoOrszag;
  };
  Adoszamok adoszamok(const TNavUnit& nav) const;
  bool adoszamSzabalyok(TNavUnit& nav);
  bool mentessegiOkok(const TNavUnit& nav);
  bool mindketMenet();
  // The line grid's columns: shown by the settings, in the saved order and widths.
  void oszlopokBeallitasa();
  void datumElhagyas();
  TTablaOszlopok* tetelOszlopok_ = nullptr;
  bool fejMentes();
  bool kp() const;
  bool autoKiegy() const;
  int fizmodNapok() const;
  bool hiba(QWidget* fokusz, const QString& uzenet);
  bool mentesiKiserlet(bool felretesz, int& ujId, QString& elutasitas);
  // The pad's date order: the refusal's text, empty when the issue date may stand.
  QString elotagKeltHiba() const;
  QWidget* elutasitasFokusz_ = nullptr;  // where a refusal of the save attempt sends the focus
  void vezerlokModSzerint();
  bool zarolt(int tetelId) const { return tetelId <= UtolsoEredetiTetel; }
  int aktualisTetel() const;
  void partnerSzerkesztes(int partnerId);
  // The address editor on the customer's split address; the text rebuilt after OK.
  void cimModositas();
  TSzamlaKiallitTetelForm* tetelForm_ = nullptr;
  QString teljFelajanlas_;
  bool betoltes_ = false;
  bool mentesMod_ = false;
  QDate tigDatum_;
  QDate keltBelepeskor_, teljesitesBelepeskor_;  // the dates when they got the focus
  QString kiallitoBlokk_;
  QString sablonRtf_;
  int fejVerzioForras_ = 0;
};

// Opens the issuing window in a mode for a source; the id saved, 0 when nothing was saved.
// Refuses (with the message) while another issuing window is open.
int SzamlaKiallitasMegnyitas(QWidget* szulo, const QString& forrasTabla, int forrasId, int mod);
