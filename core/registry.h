#pragma once
// The user's and the machine's settings stores as the program names them: flag 1 is the user's
// store (HKEY_CURRENT_USER), 0 the machine's (HKEY_LOCAL_MACHINE); sections lie under
// "Software\Oskavel\Brenvik".
#include <QString>

QString RegistryOlvas(int flag, const QString& szekcio, const QString& nev, const QString& alapertek);
// False when the store could not be written (the failure is also written to standard error).
bool RegistryIr(int flag, const QString& szekcio, const QString& nev, const QString& ertek);
