#pragma once
// Partnerforgalom kimutatás nyomtatása: the list printout of its list window (columns and steps come with the list).
#include "reports/listanyomtatas.h"

class TPartnertoplistanyomtForm : public TListaNyomtatasForm {
  Q_OBJECT

 public:
  // The member's row of the list printout family.
  static ListaNyomtatasTag Tag();
  explicit TPartnertoplistanyomtForm(ListaNyomtatasForras forras, QWidget* parent = nullptr) : TListaNyomtatasForm(Tag(), std::move(forras), parent) {}
  // Code, name and the amounts; without the outstanding column the gross one takes its place.
  QList<ListaOszlop> Oszlopok() const override;
};
