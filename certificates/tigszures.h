#pragma once
// "Teljesítési igazolások szűrése": the filter dialog of the certificate register and of the
// certificate line list. It keeps no record: the register reads its fields, its two picked ids
// and its four check-list arrays whenever it builds its list (TigSzuresFeltetelek).
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVariantMap>

#include "core/ui/ablak.h"
#include "invoicing/szurescommon.h"

class TTigszuresForm : public TAblak {
  Q_OBJECT

 public:
  explicit TTigszuresForm(QWidget* parent = nullptr);

  Q_INVOKABLE void SzuresTorlese();
  // The first opening of the certificate item list: the user's default period on the
  // performance dates (always these dates, whatever the offered field is).
  Q_INVOKABLE void TetelListaElsoalaphelyzet();
  // The item list's conditions: "tablak" (the joins after "from teljigazolastetel szt,
  // teljigazolas sz"), "feltetelek" (from "where" on), "leiras" (the description lines) and
  // "szurt" (any condition added).
  Q_INVOKABLE QVariantMap TetelListaFeltetelek() const;
  // Presets of the registers that open the certificates of one partner or one product.
  void PartnerElore(int id, const QString& nev);
  void TermekElore(int id, const QString& nev);
  void FormShow() override;
  void RendbenClick();
  void SzuresKiClick();
  void KeresesClick();
  // A period code ("HO04", "N2", "F1", "EV") on the two performance dates.
  void Idoszak(const QString& kod);

  // Kept state besides the controls.
  TSzuresCsopArray PartnerCsoportok, Afakulcsok, TermekCsoportok, Felhasznalok;
  int UgyfelID = 0;
  int TermekID = 0;
  bool UgyfelIDesNev = false;
  bool TermekIDesNev = false;

  QTabWidget* Lapok;
  QLineEdit *sorszamtol, *sorszamig, *ugyfelnev, *felsomegjegyzes, *alsomegjegyzes, *celszamlaszam;
  QComboBox *ugyfelnevszurmod, *felsomegjegyzesszurmod, *alsomegjegyzesszurmod, *ComboSzamlaKeszult;
  QDateEdit *teljesitestol, *teljesitesig;
  QDoubleSpinBox *nettoartol, *nettoarig, *afatol, *afaig, *bruttoartol, *bruttoarig;
  QLineEdit *termeknev, *termekkod, *vtsz, *Mee, *tetelmegjegyzes;
  QComboBox *termeknevszurmod, *termekkodszurmod, *vtszszurmod, *Meeszurmod, *tetelmegjegyzesszurmod;
  QDoubleSpinBox *mennyisegtol, *mennyisegig, *egysegartol, *egysegarig, *tetelnettotol, *tetelnettoig, *tetelafatol,
      *tetelafaig, *tetelbruttotol, *tetelbruttoig, *kedvezmenytol, *kedvezmenyig;
  QLabel* egysegarfelirat;
  QListWidget *Partnercsop1CLB, *AfakulcsCLB, *Termekcsop1CLB, *FelhasznalokCLB;
  QLabel* celszamlaszamLabel;
  QPushButton *KeresesBtn, *IdoszakBtn, *SzuresKiBtn, *RendbenBtn, *MegseBtn;

 private:
  bool listakKitoltve_ = false;
};

// The header and line conditions of the filter on TELJIGAZOLAS d (UGYFEL u when a partner group
// is ticked), appended to `sql` from "where ..." on; `leiras` gets the description lines. True
// when any condition was added (the register then marks its list as filtered).
bool TigSzuresFeltetelek(const TTigszuresForm& f, QStringList& sql, QStringList& leiras);
// The same conditions for the certificate item list on TELJIGAZOLASTETEL szt, TELJIGAZOLAS sz
// (UGYFEL u, TERMEK t when a group is ticked): `tablak` gets the joins, `sql` the lines from
// "where sz.id=szt.fejid " on. True when any condition was added.
bool TigTetelSzuresFeltetelek(const TTigszuresForm& f, QString& tablak, QStringList& sql, QStringList& leiras);
// A cleared filter dialog owned by `szulo` (freed with it), for a list that calls it by name.
TTigszuresForm* TigSzuroLetrehozas(QWidget* szulo);
