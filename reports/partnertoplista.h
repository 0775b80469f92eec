#pragma once
// Partner turnover: the invoices that pass the invoice filter summed per partner as invoiced
// (partner id and name stored on the invoices), largest turnover first, with footer totals.
#include "reports/forgalmilista.h"

class TPartnertoplistaForm : public TForgalmiLista {
  Q_OBJECT

 public:
  explicit TPartnertoplistaForm(QWidget* parent = nullptr);

  // True while the rows are line sums (a line condition is in force): no outstanding column.
  bool TetelesForma = false;

  bool Lekerdezes(RegisterLekerdezes& l) override;
  void NyomtatasActExecute() override;
  // The register on the row's partner: its id and, exactly, its name as invoiced.
  void SzuroSzukites(TSzamlaSzuroAdatok& szuro) const override;
  void BoritekActExecute();

  QAction *PartnerAdatlapAct, *BoritekAct;
};
