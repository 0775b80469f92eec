#pragma once
// The base of the turnover lists: the invoice filter record with its six check lists, the
// period of the first opening, the invoice filter dialog, and the grouped rows built into a
// working table that the list frame shows.
#include <QAction>
#include <QMenu>
#include <functional>

#include "core/ui/listaablak.h"
#include "invoicing/szurescommon.h"
#include "reports/listanyomtatas.h"

class TForgalmiLista : public TListaAblak {
  Q_OBJECT

 public:
  // The settings the turnover lists share: largest turnover (gross or net by the company
  // setting) first, money totals, export right and file name.
  static Beallitasok ForgalmiBeallitasok(const QString& racsNev, const QString& fejlec, const QString& kezdoOszlop,
                                         const QStringList& osszegMezok, const QString& jog, const QString& xlsFajlnev);
  // The member adds its own buttons after Szűrés and Nyomtatás, then the close button.
  TForgalmiLista(const QString& objectName, const Beallitasok& b, const QString& munkaTabla, const QString& szuresCim,
                 QWidget* parent = nullptr);

  TSzamlaSzuroAdatok SzuroAdatok;
  TSzuresCsopArray Fizmodok, NavAllapotok, PartnerCsoportok, Afakulcsok, TermekCsoportok, Felhasznalok;

  // The period of the first opening from the user's settings.
  void InduloElsoalaphelyzet();
  // The invoice filter dialog; true when confirmed (and, without `frissitesNelkul`, rebuilt).
  bool SzuresMeghivasa(bool frissitesNelkul);
  virtual void NyomtatasActExecute() = 0;

  db::Connection& Kapcsolat() override;
  void SzuresAlaphelyzet() override;
  void AlapMuvelet() override { SzamlakAttekinteseActExecute(); }

  // "Számlák áttekintése": the invoice register under this list's filter, narrowed to the row
  // by the member (SzuroSzukites).
  void SzamlakAttekinteseActExecute();
  virtual void SzuroSzukites(TSzamlaSzuroAdatok& /*szuro*/) const {}

  // The select the last build filled the working table from (for the benchmark's baseline).
  QString UtolsoSelect;

  QPushButton *SzuresBtn, *NyomtatasBtn, *SzamlakBtn = nullptr, *EgyebBtn = nullptr;
  QAction* SzamlakAct = nullptr;
  QMenu *EgyebPopup = nullptr, *RacsPopup = nullptr;

 protected:
  // The header and line conditions of the filter; true when either added one.
  bool Feltetelek(QStringList& fej, QStringList& tetel);
  // Builds the working table from the grouped select; false after the warning.
  bool MunkaTabla(const QString& select, RegisterLekerdezes& l);
  // The working table's rows in the list's order, for the printout.
  std::shared_ptr<report::TableData> NyomtatasiSorok(const QStringList& mezok);
  // The printout's rows, filter and money totals.
  ListaNyomtatasForras NyomtatasiForras(const QStringList& mezok);
  // The "Számlák" button, and the "Egyéb" button with its menu and the row menu (heading
  // `racsFejlec`: "Számlák áttekintése", a separator, then the member's actions).
  void SorMuveletek(const QString& racsFejlec, const QList<QAction*>& egyeb);
  QString munkaTabla_;
  QString szuresCim_;
};

// Opens a turnover list as the main window does: the first period, the filter first when the
// user asked for it, then the window.
void ForgalmiListaMegnyitas(TForgalmiLista& lista);

// The online-reporting module the invoice register opened from a turnover list works with.
class TNavUnit;
void ForgalmiListakNavModul(std::function<TNavUnit*()> modul);

// The row menus of the lists: a bold, disabled heading item, then the actions (nullptr: a
// separator).
QMenu* MuveletMenu(QWidget* szulo, const QString& fejlec, const QList<QAction*>& muveletek);
// The data sheets of the current row's partner (UGYFELID) and product (TERMEKID): nothing for an
// empty list or without the viewing right, a warning for a row without a master record.
void PartnerAdatlapMegnyitas(TListaAblak& lista, const QString& hivoNev);
void TermekAdatlapMegnyitas(TListaAblak& lista);
// An action of a list window with its shortcut (window-wide).
QAction* ListaMuvelet(TListaAblak& lista, const QString& felirat, const QKeySequence& billentyu, std::function<void()> fv);
