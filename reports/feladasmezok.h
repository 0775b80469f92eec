#pragma once
// Controls the two export windows share: the empty-able date fields and the period menu
// (core/common_idoszak.h), and the read-only path field that opens the browse dialog on any key.
#include "core/common_idoszak.h"
#include <QLineEdit>
#include <functional>

// Makes the line edit read-only: a double-click or any key but Tab, Esc and (under Enter
// navigation) Enter calls `tallozas`.
void UtvonalMezo(QLineEdit* mezo, const std::function<void()>& tallozas);
