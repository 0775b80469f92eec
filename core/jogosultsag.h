#pragma once
// The rights checks: a row of JOGOSULTSAGOK (company, user, key) denies that function; the
// administrator (user id 1) is never denied.
#include <QString>

bool JogosultsagFelhasznalora(const QString& kulcs, int cegId, int felhasznaloId, bool csendes);
bool Jogosultsag(const QString& kulcs);
bool SajatBizonylatJogosultsag(const QString& kulcs, const QString& tulajdonos, bool csendes);
bool SzamlaRogzitesJogosultsag(bool csendes);
