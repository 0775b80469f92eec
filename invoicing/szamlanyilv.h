#pragma once
// The invoice register: the issued invoices of the company through the invoice filter, with
// their state remark, reporting state and kind, coloured by state and totalled; the reporting
// states are followed up when the module's status timer asks for it.
#include "core/common_szovegek.h"
#include "core/ui/listaablak.h"
#include "invoicing/szurescommon.h"

class TNavUnit;

class TSzamlanyilvForm : public TListaAblak {
  Q_OBJECT

 public:
  // nav may be null (no online reporting: no follow-up, no log window).
  explicit TSzamlanyilvForm(TNavUnit* nav, QWidget* parent = nullptr);
  ~TSzamlanyilvForm() override;

  TSzamlaSzuroAdatok Szuro;
  TSzuresCsopArray Fizmodok, NavAllapotok, PartnerCsoportok, Afakulcsok, TermekCsoportok, Felhasznalok;

  // The filter of the first opening: the user's default period on the issue (or performance) date.
  void InduloElsoalaphelyzet();
  // The filter dialog; true when confirmed (and the list rebuilt unless `frissitesNelkul`).
  bool SzuresMeghivasa(bool frissitesNelkul);
  // The reporting log window of the current row.
  void NavLogMegnyitas();

  bool Lekerdezes(RegisterLekerdezes& l) override;
  db::Connection& Kapcsolat() override;
  void SzuresAlaphelyzet() override;
  QColor SorSzin(int sor) const override;
  void FormClose() override;

  QString Szamitott(int sor, const QString& mezo) const;
  QPushButton *SzuresBtn, *NavLogBtn;

 private:
  void statuszKovetes();
  SzamlaAllapotAdatok allapotAdatok(int sor) const;
  TNavUnit* nav_;
};

// Registers "SzamlanyilvForm" (argument: 0 ordinary opening, 1 the invoices whose report is
// not final yet).
void SzamlanyilvAblakRegisztralasa(std::function<TNavUnit*()> modul);
