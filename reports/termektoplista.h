#pragma once
// Product turnover: the lines of the invoices that pass the invoice filter summed per product
// id, name and unit as invoiced, largest turnover first; the quantity total only where every
// row has one unit.
#include "reports/forgalmilista.h"

class TTermektoplistaForm : public TForgalmiLista {
  Q_OBJECT

 public:
  explicit TTermektoplistaForm(QWidget* parent = nullptr);

  // The rows' common unit (blank when they differ) and the quantity total under it.
  QString KozosMee;
  double MennyisegOsszeg = 0;

  bool Lekerdezes(RegisterLekerdezes& l) override;
  // The footer: the quantity total and the common unit under their columns.
  void ListaElkeszult(const QString& tarolt) override;
  void NyomtatasActExecute() override;
  // The register on the invoices with a line of the row's product id, name (exactly) and unit.
  void SzuroSzukites(TSzamlaSzuroAdatok& szuro) const override;

  QAction* TermekAdatlapAct;
};
