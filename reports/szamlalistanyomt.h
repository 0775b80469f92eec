#pragma once
// Számlák lista nyomtatása: the list printout of its list window (columns and steps come with the list).
#include "reports/listanyomtatas.h"

class TSzamlalistanyomtForm : public TListaNyomtatasForm {
  Q_OBJECT

 public:
  // The member's row of the list printout family.
  static ListaNyomtatasTag Tag();
  explicit TSzamlalistanyomtForm(ListaNyomtatasForras forras, QWidget* parent = nullptr) : TListaNyomtatasForm(Tag(), std::move(forras), parent) {}

  QList<ListaOszlop> Oszlopok() const override;
  void FormCreate() override;
  // The state remark on the row's second line, when asked for and not blank.
  void SorLepesek(report::Band& sor, const report::Context& c) override;
};

class TSzamlanyilvForm;
// The invoice register's open list as the printout reads it: its rows in its order (with the
// state remark), its filter description, row count and totals.
ListaNyomtatasForras SzamlanyilvForras(TSzamlanyilvForm& nyilv);
