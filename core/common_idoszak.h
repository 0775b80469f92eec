#pragma once
// Date periods of the filter dialogs and registers: a whole year, a half-year, a quarter, a
// month, the week or the day of a reference date, from a short code ("EV", "F1", "F2", "N1" to
// "N4", "HO", "HO01" to "HO12", "HET", "NAP"; a menu item's name "..._N2" gives its code).
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

class QDateEdit;
class QDateTimeEdit;
class QMenu;
class QWidget;

// The from date is also the reference date; an empty (null) one takes today. Any other code
// leaves both dates unchanged.
void IdoszakBeallit(QDateTime& tol, QDateTime& ig, const QString& kod);
// The same on a pair of date edits. An edit that shows its special-value text (its minimum)
// counts as empty.
void IdoszakDatummezokre(QDateTimeEdit* tol, QDateTimeEdit* ig, const QString& kod);

// A date field whose lowest value shows as empty ("no date"), typed as a date is written, left
// by Tab and opening its calendar by Alt+Down or F4 (DatumSzerkeszto).
QDateEdit* UresDatumMezo(QWidget* parent, const QString& nev);
QDate DatumMezoErtek(const QDateEdit* mezo);
void DatumMezoBeallit(QDateEdit* mezo, const QDate& datum);

// The period menu: "Január" ... "December", the quarters, the halves and "Teljes év"; `valasztas`
// gets the chosen item's object name ("DatumPopup_N2").
QMenu* IdoszakMenu(QWidget* parent, const std::function<void(const QString& nev)>& valasztas);
