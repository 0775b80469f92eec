#pragma once
// Small helpers shared by the units of the online-reporting module.
#include <QString>

namespace navbelso {

// Upper-casing character by character, as the module's comparisons do (no letter turns
// into two, so positions found in the upper-cased text hold in the original).
QString Nagybetus(const QString& szoveg);
// True for an empty country and for the names of Hungary in the languages the program meets.
// The module's own copy of the shared routine, kept until the shared unit offers it.
bool MagyarorszagE(const QString& orszag);
// Replaces the first occurrence of mit (without regard to case) by mire.
QString ElsoCsere(const QString& szoveg, const QString& mit, const QString& mire,
                  Qt::CaseSensitivity kis = Qt::CaseSensitive);

}  // namespace navbelso
