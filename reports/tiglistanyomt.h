#pragma once
// Teljesítési igazolások lista nyomtatása: the certificate register's list as a landscape table.
#include "reports/listanyomtatas.h"

class TTiglistanyomtForm : public TListaNyomtatasForm {
  Q_OBJECT

 public:
  // The member's row of the list printout family.
  static ListaNyomtatasTag Tag();
  // `forras.adatok` holds the register's rows with ID, UGYFELNEV, KELT, NETTO, AFA, BRUTTO and
  // SZAMLAKESZULT; the totals and the filter description are the register's.
  explicit TTiglistanyomtForm(ListaNyomtatasForras forras, QWidget* parent = nullptr)
      : TListaNyomtatasForm(Tag(), std::move(forras), parent) {}
  QList<ListaOszlop> Oszlopok() const override;
};

// The register's entry: opens the window for its list (nothing for an empty list or a denied right).
void TigListaNyomtatas(ListaNyomtatasForras forras, QWidget* parent = nullptr);
