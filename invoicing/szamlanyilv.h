#pragma once
// The invoice register: the issued invoices of the company through the invoice filter, with
// their state remark, reporting state and kind, coloured by state and totalled; the reporting
// states are followed up, after the list is shown, when the module's status timer asks for it.
#include "core/common_kerekites.h"
#include "core/common_szovegek.h"
#include "core/ui/listaablak.h"
#include "invoicing/szurescommon.h"

class QAction;
class QMenu;
class RegisterGrid;
class TNavUnit;

// The invoice filter of a list of invoices (the register, the picker): the record and its six
// check-list groups, the filter dialog over them and the working table they select.
struct SzamlaListaSzuro {
  SzamlaListaSzuro();
  TSzamlaSzuroAdatok Szuro;
  TSzuresCsopArray Fizmodok, NavAllapotok, PartnerCsoportok, Afakulcsok, TermekCsoportok, Felhasznalok;
  void SzuroAlaphelyzet();
  // The filter dialog (refused while one is open); true when confirmed and copied back.
  bool SzuroDialogus(QWidget* szulo);
  // Fills the working table with the columns `mezok` of the invoices the filter selects; adds
  // the description lines; `szurt` tells whether any condition was added. False after the
  // warning when the table could not be made.
  bool SzamlaTabla(db::Connection& c, const QString& tabla, const QString& mezok, QStringList& leiras, bool& szurt);
};

// The columns of an invoice list (number ... remark), then the list's own ones.
void SzamlaListaOszlopok(TListaAblak& lista, const QList<RegisterGrid::Oszlop>& tovabbiak);
// The kinds of an invoice list's date and amount columns (for their alignment and format).
void SzamlaListaMezoFajtak(TListaAblak& lista);
// The shown text of a date or money column of an invoice list (invalid for other columns).
QVariant SzamlaListaMegjelenites(const QString& mezo, const QVariant& tarolt);
// The state of an invoice row of a list grid (with or without its reporting state).
SzamlaAllapotAdatok SzamlaSorAllapot(const RegisterGrid* g, int sor, bool navAllapottal);

class TSzamlanyilvForm : public TListaAblak, public SzamlaListaSzuro {
  Q_OBJECT

 public:
  // nav may be null (no online reporting: no follow-up, no log window).
  explicit TSzamlanyilvForm(TNavUnit* nav, QWidget* parent = nullptr);
  ~TSzamlanyilvForm() override;

  // The filter of the first opening: the user's default period on the issue (or performance) date.
  void InduloElsoalaphelyzet();
  // The filter preset of the other windows' openings: 2 one invoice (`kulcs` its number, exact
  // match), 3 one partner's invoices (partner id and name), 4 the invoices of one product
  // (product id and name). False (after the warning) while another register is open, or when
  // the key is empty.
  bool Elohangolas(int mod, const QVariant& kulcs, const QString& nev);
  // The filter dialog; true when confirmed (and the list rebuilt unless `frissitesNelkul`).
  bool SzuresMeghivasa(bool frissitesNelkul);
  // The reporting log window of the current row.
  void NavLogMegnyitas();
  // The log window's previous (-1) and next (+1): the cursor moves from the shown invoice to the
  // nearest row with a reporting state in that direction and answers its id; without one it
  // stays on the shown invoice and answers that.
  Q_INVOKABLE int NavLeptetes(int szamlaId, int irany);

  bool Lekerdezes(RegisterLekerdezes& l) override;
  db::Connection& Kapcsolat() override;
  void SzuresAlaphelyzet() override;
  QColor SorSzin(int sor) const override;
  void FormClose() override;
  // The reporting state column only where online reporting is set up.
  void ListaElkeszult(const QString& taroltElrendezes) override;

  QString Szamitott(int sor, const QString& mezo) const;

  // The actions. Each one on the current row does nothing on an empty list and checks its
  // rights first; those that change invoices rebuild the list on the changed invoice.
  // A new invoice in the issuing window from the source invoice in the mode (0 new or copy or
  // parked draft, 1 offset, 2 storno, 3 correction); true when one was saved.
  bool Ujtetel(int forrasId, int mod);
  void UjActExecute();
  void MasolasActExecute();
  void HelyesbitActExecute();
  void StornoActExecute();
  void BeszamitasActExecute();
  void ElokepActExecute();
  void AlapMuvelet() override;
  void KiegyenlitesActExecute();
  void UAdatlapActExecute();
  void ErintetttermekekActExecute();
  void BoritekActExecute();
  void EmailKuldSzamlaActExecute();
  // Sets or clears the e-mailed flag of one invoice, or sets it on every listed one (id 0).
  bool Kikuldveallitas(int szamlaId, bool beallit);
  // The right-click entry: clears the flag (after the question) when set, else sets it.
  void KikuldveValtas();
  // The list printout of the open list (the printout family's window, through its opener).
  void NyomtatasActExecute();
  // Prints, or saves as PDF into a chosen folder, every listed invoice.
  void KotegeltSzamlaNyomtatas(bool pdf);
  // Chooses a parked draft in its register and continues it in the issuing window.
  void FelretettFolytatas();
  // The state-dependent entries of the menus, for the current row.
  void MenukIgazitasa();

  QPushButton *UjBtn, *ElokepBtn, *MasolasBtn, *StornoBtn, *KiegyenlitesBtn, *SzuresBtn, *NyomtatasBtn, *EgyebBtn;
  QMenu *SorMenu, *EgyebMenu;
  QAction *HelyesbitAct, *BeszamitasAct, *UAdatlapAct, *ErintetttermekekAct, *BoritekAct, *EmailKuldSzamlaAct,
      *NAVStatusAct, *KikuldveSorAct, *FelretettAct, *NavSorElvalaszto, *NavEgyebElvalaszto;

 private:
  void MuveletekLetrehozasa();
  void EgyebGomb();
  void statuszKovetes();
  TNavUnit* nav_;
  bool kovetesFut_ = false;
};

// Registers "SzamlanyilvForm" (arguments: mode, key, name; mode 0 ordinary opening, 1 the
// invoices whose report is not final yet, 2 one invoice by its number, 3 one partner's invoices
// by partner id and name, 4 one product's invoices by product id and name), the product
// register's "SzamlanyilvTermekForm" (product id, name) and the offset picker "SzamlaTallozForm".
void SzamlanyilvAblakRegisztralasa(std::function<TNavUnit*()> modul);
// The register's opening with those arguments (the online-reporting module of the registration,
// none before it).
QVariant SzamlanyilvMegnyitas(QWidget* parent, const QVariantList& p);
