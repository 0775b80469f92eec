#pragma once
// Date periods of the filter dialogs and registers: a whole year, a half-year, a quarter, a
// month, the week or the day of a reference date, from a short code ("EV", "F1", "F2", "N1" to
// "N4", "HO", "HO01" to "HO12", "HET", "NAP"; a menu item's name "..._N2" gives its code).
#include <QDateTime>
#include <QString>

class QDateTimeEdit;

// The from date is also the reference date; an empty (null) one takes today. Any other code
// leaves both dates unchanged.
void IdoszakBeallit(QDateTime& tol, QDateTime& ig, const QString& kod);
// The same on a pair of date edits. An edit that shows its special-value text (its minimum)
// counts as empty.
void IdoszakDatummezokre(QDateTimeEdit* tol, QDateTimeEdit* ig, const QString& kod);
