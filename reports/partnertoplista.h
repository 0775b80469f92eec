#pragma once
// Partner turnover: the invoices that pass the invoice filter summed per partner as invoiced
// (partner id and name stored on the invoices), largest turnover first, with footer totals.
#include "core/ui/listaablak.h"
#include "invoicing/szurescommon.h"

class TPartnertoplistaForm : public TListaAblak {
  Q_OBJECT

 public:
  explicit TPartnertoplistaForm(QWidget* parent = nullptr);

  TSzamlaSzuroAdatok SzuroAdatok;
  TSzuresCsopArray Fizmodok, NavAllapotok, PartnerCsoportok, Afakulcsok, TermekCsoportok, Felhasznalok;
  // True while the rows are line sums (a line condition is in force): no outstanding column.
  bool TetelesForma = false;

  // The period of the first opening from the user's settings.
  void InduloElsoalaphelyzet();
  // The invoice filter dialog; true when confirmed (and, without `frissitesNelkul`, rebuilt).
  bool SzuresMeghivasa(bool frissitesNelkul);
  void NyomtatasActExecute();

  bool Lekerdezes(RegisterLekerdezes& l) override;
  db::Connection& Kapcsolat() override;
  void SzuresAlaphelyzet() override;

  QPushButton *SzuresBtn, *NyomtatasBtn;
};

void PartnertoplistaMegnyitas(QWidget* parent);
