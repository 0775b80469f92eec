#pragma once
// Számlatételek lista nyomtatása: the printout of the item list.
#include "reports/teteleslistanyomtatas.h"

class TSzamlateteleslistanyomtForm : public TTetelesListaNyomtatasForm {
  Q_OBJECT

 public:
  // The member's row of the list printout family.
  static ListaNyomtatasTag Tag();
  explicit TSzamlateteleslistanyomtForm(ListaNyomtatasForras forras, QWidget* parent = nullptr) : TTetelesListaNyomtatasForm(Tag(), std::move(forras), false, parent) {}
};
