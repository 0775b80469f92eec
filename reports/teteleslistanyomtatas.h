#pragma once
// The two item-list printouts (invoice items, certificate items): their columns, the product
// code and VTSZ columns by the company's settings with the product name filling the gap, the
// unit price as the list shows it, and the remark and partner lines under the rows.
#include "reports/listanyomtatas.h"

class TTetelesListaNyomtatasForm : public TListaNyomtatasForm {
  Q_OBJECT

 public:
  // `tig`: the certificate member (VAT rate before the unit price, remark and partner on lines
  // of their own, "Végösszesen:" before the money totals).
  TTetelesListaNyomtatasForm(ListaNyomtatasTag tag, ListaNyomtatasForras forras, bool tig, QWidget* parent = nullptr);

  QList<ListaOszlop> Oszlopok() const override;
  void FormCreate() override;
  void OszlopLepesek() override;
  void SorLepesek(report::Band& sor, const report::Context& c) override;

 private:
  bool tig_;
};
