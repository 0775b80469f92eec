/*
 * Keeps registry-like values in two INI files, one for each Store. Every access works out the file
 * with filePath() and the key with valueKey(), then opens a QSettings of its own, so nothing is
 * held between calls and a changed environment variable counts from the next call on.
 */
#include "platform/settings/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace platform {
namespace {

QString storeDir(Store store) {
  const char* env = store == Store::Machine ? SettingsStore::kMachineDirEnv : SettingsStore::kUserDirEnv;
  const QString redirected = qEnvironmentVariable(env);
  // Without a redirection both stores share one folder and differ only in file name.
  if (!redirected.isEmpty()) return redirected;
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Oskavel";
}

// Registry key paths use "\" between sub-keys; QSettings groups use "/".
QString groupOf(const QString& keyPath) {
  // "\Software\App\" becomes "Software/App"; outer separators are cut so they do not make empty
  // groups.
  QString g = keyPath;
  g.replace('\\', '/');
  while (g.endsWith('/')) g.chop(1);
  while (g.startsWith('/')) g.remove(0, 1);
  return g;
}

// A "/" in a value name would open a sub-group: keep it as a plain character.
QString valueKey(const QString& keyPath, const QString& name) {
  QString n = name;
  n.replace('/', QChar(0x2215));
  const QString g = groupOf(keyPath);
  return g.isEmpty() ? n : g + "/" + n;
}

}  // namespace

QString SettingsStore::filePath(Store store) {
  return storeDir(store) + (store == Store::Machine ? "/brenvik-machine.ini" : "/brenvik-user.ini");
}

std::optional<QString> SettingsStore::read(Store store, const QString& keyPath, const QString& name) {
  QSettings s(filePath(store), QSettings::IniFormat);
  const QString k = valueKey(keyPath, name);
  if (!s.contains(k)) return std::nullopt;
  return s.value(k).toString();
}

QString SettingsStore::read(Store store, const QString& keyPath, const QString& name, const QString& fallback) {
  // A value stored empty is returned as it is; only a missing one gives the fallback.
  return read(store, keyPath, name).value_or(fallback);
}

bool SettingsStore::write(Store store, const QString& keyPath, const QString& name, const QString& value) {
  const QString path = filePath(store);
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
  QSettings s(path, QSettings::IniFormat);
  if (!s.isWritable()) return false;
  s.setValue(valueKey(keyPath, name), value);
  // setValue() changes only memory; sync() writes the file, and status() then tells whether that
  // worked.
  s.sync();
  if (s.status() != QSettings::NoError) return false;
  // The machine store may hold the database login's password: only its owner reads the files.
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  return true;
}

bool SettingsStore::remove(Store store, const QString& keyPath, const QString& name) {
  QSettings s(filePath(store), QSettings::IniFormat);
  // QSettings also removes whatever lies below this key. Removing a missing value is no error.
  s.remove(valueKey(keyPath, name));
  s.sync();
  return s.status() == QSettings::NoError;
}

}  // namespace platform
