#pragma once
// Teljesítési igazolás-tételek lista nyomtatása: the printout of the item list.
#include "reports/teteleslistanyomtatas.h"

class TTigteteleslistanyomtForm : public TTetelesListaNyomtatasForm {
  Q_OBJECT

 public:
  // The member's row of the list printout family.
  static ListaNyomtatasTag Tag();
  explicit TTigteteleslistanyomtForm(ListaNyomtatasForras forras, QWidget* parent = nullptr) : TTetelesListaNyomtatasForm(Tag(), std::move(forras), true, parent) {}
};
