#pragma once
// Brings a company database to the schema of the running program: missing tables are created,
// older ones gain their later columns and data conversions, empty code tables get their seed
// rows, missing indexes are added, and the "Build" row of BEALLITASOK is set to the program's
// build. A database whose build is newer than the program's is refused.
#include <functional>

class Folyamatjelzo;
namespace db {
class Connection;
}

bool CegesAdatbazisEllenorzes(db::Connection& kapcsolat, Folyamatjelzo* jelzo, bool feltoltes);

// What the check starts when the database is newer than the program: the main window's update
// check, which the main window sets while it exists (the check never includes the window).
void FrissitesKeresoBeallitas(std::function<void()> kereso);
