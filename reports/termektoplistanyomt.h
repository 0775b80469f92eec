#pragma once
// Tételforgalom kimutatás nyomtatása: the list printout of its list window (columns and steps come with the list).
#include "reports/listanyomtatas.h"

class TTermektoplistanyomtForm : public TListaNyomtatasForm {
  Q_OBJECT

 public:
  // The member's row of the list printout family.
  static ListaNyomtatasTag Tag();
  explicit TTermektoplistanyomtForm(ListaNyomtatasForras forras, QWidget* parent = nullptr) : TListaNyomtatasForm(Tag(), std::move(forras), parent) {}
  QList<ListaOszlop> Oszlopok() const override;
};
