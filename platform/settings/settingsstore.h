#pragma once
// The two INI stores that stand in for the machine-wide and the per-user part of the
// registry. Key paths keep their registry form ("Software\Oskavel\Brenvik\Beállítások");
// a value that is missing is told apart from one that is stored empty.
#include <QString>
#include <optional>

namespace platform {

enum class Store { Machine, User };

class SettingsStore {
 public:
  // Environment variables that move a store's folder (tests, portable installs).
  static constexpr const char* kMachineDirEnv = "BRENVIK_MACHINE_SETTINGS_DIR";
  static constexpr const char* kUserDirEnv = "BRENVIK_USER_SETTINGS_DIR";

  static QString filePath(Store store);
  static std::optional<QString> read(Store store, const QString& keyPath, const QString& name);
  static QString read(Store store, const QString& keyPath, const QString& name, const QString& fallback);
  // False when the store could not be written (read-only folder, full disk, ...).
  static bool write(Store store, const QString& keyPath, const QString& name, const QString& value);
  static bool remove(Store store, const QString& keyPath, const QString& name);
};

}  // namespace platform
