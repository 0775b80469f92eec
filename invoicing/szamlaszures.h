#pragma once
// The invoice filter dialog: edits a caller's invoice filter record and its six check-list
// groups (payment methods, users, product groups, VAT keys, partner groups, online-reporting
// states). It runs no list query; the caller turns the record into conditions.
//
// The partner and product searches open the registers as pickers through the opener registry:
// the partner register "PartnernyilvForm" (with arguments it is the picker) and "TermekValaszto"
// take (id, search text) and answer a QVariantMap with "ID" and the name ("SZLANEV" or
// "MEGNEVEZES"), or an empty map when nothing was chosen.
#include <QDate>

#include "core/ui/ablak.h"
#include "invoicing/szurescommon.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;

inline constexpr const char* kPartnerValaszto = "PartnernyilvForm";
inline constexpr const char* kTermekValaszto = "TermekValaszto";

class TSzamlaSzuresForm : public TAblak {
  Q_OBJECT

 public:
  explicit TSzamlaSzuresForm(QWidget* parent = nullptr);

  void SzuresAdatokBetoltese(const TSzamlaSzuroAdatok& adatok, const TSzuresCsopArray& fizmodok,
                             const TSzuresCsopArray& felhasznalok, const TSzuresCsopArray& termekCsoportok,
                             const TSzuresCsopArray& afakulcsok, const TSzuresCsopArray& partnerCsoportok,
                             const TSzuresCsopArray& navAllapotok);
  void SzuresAdatokElmentese(TSzamlaSzuroAdatok& adatok, TSzuresCsopArray& fizmodok, TSzuresCsopArray& felhasznalok,
                             TSzuresCsopArray& termekCsoportok, TSzuresCsopArray& afakulcsok,
                             TSzuresCsopArray& partnerCsoportok, TSzuresCsopArray& navAllapotok) const;

  void FormShow() override;
  void RendbenActExecute();
  void SzuresKiActExecute();
  void PartnerKeresesExecute();
  void TermekKeresesExecute();
  // Period codes "HO01".."HO12", "N1".."N4", "F1", "F2", "EV" on date pair 1..4 (issue,
  // performance, due, settlement date), in the current year.
  void IdoszakValasztas(int par, const QString& kod);
  void PageControl1Change();

  int UgyfelID() const { return ugyfelId_; }
  int TermekID() const { return termekId_; }

  QTabWidget* PageControl1;
  QComboBox *SzamlaszamMod, *UgyfelnevMod, *FelsoMegjMod, *AlsoMegjMod;
  QLineEdit *EditSzamlaszam, *EditUgyfelnev, *EditFelsoMegj, *EditAlsoMegj;
  QLineEdit *EditSorszamTol, *EditSorszamIg;
  QLineEdit *EditNettoTol, *EditNettoIg, *EditAfaTol, *EditAfaIg, *EditBruttoTol, *EditBruttoIg, *EditKintTol,
      *EditKintIg;
  QDateEdit* Datumok[8];  // issue, performance, due, settlement: from, to
  QCheckBox *CBNormal, *CBStorno, *CBHelyesbito, *CBStornozott, *CBHelyesbitett;
  QCheckBox *CBKiegyenlitett, *CBKeskiegyenlitett, *CBKintlevoseg, *CBLejartKintlevoseg, *CBTulfizetes;
  QComboBox *ComboSzamlaTipus, *ComboNyomtatott, *ComboKikuldve;
  QGroupBox* GroupNav;
  QComboBox *TermeknevMod, *TermekkodMod, *VtszMod, *MeeMod, *TetelMegjMod;
  QLineEdit *EditTermeknev, *EditTermekkod, *EditVtsz, *EditMee, *EditTetelMegj;
  QLineEdit *EditTetelNettoTol, *EditTetelNettoIg, *EditTetelAfaTol, *EditTetelAfaIg, *EditTetelBruttoTol,
      *EditTetelBruttoIg, *EditMennyisegTol, *EditMennyisegIg, *EditEgysegarTol, *EditEgysegarIg, *EditKedvTol,
      *EditKedvIg;
  QLabel* LabelEgysegar;
  // payment methods, NAV states, partner groups, VAT keys, product groups, users
  QListWidget *ListFizmod, *ListNav, *ListPartnerCsop, *ListAfa, *ListTermekCsop, *ListFelhasznalo;
  QPushButton *PartnerKeresBtn, *TermekKeresBtn;

 private:
  void listakFeltoltese();
  TSzuresCsopArray fizmodok_, navAllapotok_, partnerCsoportok_, afakulcsok_, termekCsoportok_, felhasznalok_;
  int ugyfelId_ = 0;
  int termekId_ = 0;
  bool betoltes_ = false;
};
