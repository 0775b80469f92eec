#pragma once
// Controls the two export windows share: date fields that may be empty, the menu of frequent
// periods, and the read-only path field that opens the browse dialog on any key.
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <functional>

// A date field whose lowest value shows as empty ("no date").
QDateEdit* UresDatumMezo(QWidget* parent, const QString& nev);
QDate DatumMezoErtek(const QDateEdit* mezo);
void DatumMezoBeallit(QDateEdit* mezo, const QDate& datum);

// The period menu: "Január" ... "December", the quarters, the halves and "Teljes év"; `valasztas`
// gets the chosen item's object name ("DatumPopup_N2").
QMenu* IdoszakMenu(QWidget* parent, const std::function<void(const QString& nev)>& valasztas);

// Makes the line edit read-only: a double-click or any key but Tab, Esc and (under Enter
// navigation) Enter calls `tallozas`.
void UtvonalMezo(QLineEdit* mezo, const std::function<void()>& tallozas);
