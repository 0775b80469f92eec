#pragma once
// Sorting by a title click and the incremental search box of the register windows' grids.
#include <QString>

class QLabel;
class QLineEdit;
class RegisterGrid;

// A click on a column title: the same column turns the direction, another sorts by it ascending.
void RendezesValtas(const QString& mezo, QString& rendezoMezo, QString& irany);
// Entering the search box: "(Keresés <column> szerint.)"; true when the list must be sorted by
// the grid's current column first (it was not the sort column).
bool KeresesKezdete(RegisterGrid& racs, QLineEdit& mezo, QLabel& cimke, QString& rendezoMezo, QString& irany);
// Leaving it: the box emptied, the first hint back, the focus on the grid.
void KeresesVege(RegisterGrid& racs, QLineEdit& mezo, QLabel& cimke, const QString& tipp);
