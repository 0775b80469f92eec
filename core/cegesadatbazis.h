#pragma once
// Brings a company database to the schema of the running program: missing tables are created,
// older ones gain their later columns and data conversions, empty code tables get their seed
// rows, missing indexes are added, and the "Build" row of BEALLITASOK is set to the program's
// build. A database whose build is newer than the program's is refused.
class QLabel;
namespace db {
class Connection;
}

bool CegesAdatbazisEllenorzes(db::Connection& kapcsolat, QLabel* cimke, bool feltoltes);
