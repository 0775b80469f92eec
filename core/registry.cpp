/*
 * Maps the program's flag and section name to a platform settings store and key path, and passes
 * reads and writes on to it.
 */
#include "core/registry.h"

#include <cstdio>

#include "platform/settings/settingsstore.h"

namespace {
QString kulcsUtvonal(const QString& szekcio) {
  QString s = szekcio;
  // One trailing backslash is dropped, so a section named with or without it reaches the same key.
  if (s.endsWith('\\')) s.chop(1);
  return QStringLiteral("Software\\Oskavel\\Brenvik\\") + s;
}

// A flag other than 1, not just 0, means the machine's store.
platform::Store tarolo(int flag) { return flag == 1 ? platform::Store::User : platform::Store::Machine; }
}  // namespace

QString RegistryOlvas(int flag, const QString& szekcio, const QString& nev, const QString& alapertek) {
  return platform::SettingsStore::read(tarolo(flag), kulcsUtvonal(szekcio), nev, alapertek);
}

bool RegistryIr(int flag, const QString& szekcio, const QString& nev, const QString& ertek) {
  if (platform::SettingsStore::write(tarolo(flag), kulcsUtvonal(szekcio), nev, ertek)) return true;
  // The message names the store's file and the value's name, not the value itself.
  std::fprintf(stderr, "brenvik: a beállítás nem menthető (%s): %s\n",
               qPrintable(platform::SettingsStore::filePath(tarolo(flag))), qPrintable(nev));
  return false;
}
