/*
 * Writes settings into the user and machine stores and reads them back, in a temporary environment
 * made anew for each test. A read without a default gives an optional, so a value never written
 * stays distinct from one stored empty. Failed writes must be reported by the return value.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/settings/settingsstore.h"
#include "tests/support/testenv.h"

using platform::SettingsStore;
using platform::Store;

TEST(SettingsStore, MissingIsNotEmptyAndStoresAreSeparate) {
  testsupport::TempEnv env;
  const QString key = QStringLiteral("Software\\Oskavel\\Brenvik\\Beállítások");
  EXPECT_FALSE(SettingsStore::read(Store::User, key, "Ékezet vizsgálat induláskor").has_value());
  ASSERT_TRUE(SettingsStore::write(Store::User, key, "Ékezet vizsgálat induláskor", ""));
  auto v = SettingsStore::read(Store::User, key, "Ékezet vizsgálat induláskor");
  ASSERT_TRUE(v.has_value());
  EXPECT_TRUE(v->isEmpty());
  EXPECT_FALSE(SettingsStore::read(Store::Machine, key, "Ékezet vizsgálat induláskor").has_value());
  // Slash, semicolon, equals sign and quotes could each pass for syntax in a text file, so name
  // and value must survive them.
  ASSERT_TRUE(SettingsStore::write(Store::User, key, "a/b név", "árvíz; tűrő = \"x\""));
  EXPECT_EQ(SettingsStore::read(Store::User, key, "a/b név", "?"), QStringLiteral("árvíz; tűrő = \"x\""));
  ASSERT_TRUE(SettingsStore::write(Store::Machine, "Software\\Oskavel\\Brenvik", "SQLPASS", "titok"));
  // The machine file now holds a password, so neither group nor others may read it.
  EXPECT_EQ(QFile::permissions(SettingsStore::filePath(Store::Machine)) & (QFile::ReadOther | QFile::ReadGroup), 0);
}

TEST(SettingsStore, UnwritableFolderIsReported) {
  testsupport::TempEnv env;
  // A folder that cannot exist: its parent is a plain file (refused even to root).
  QFile blocker(env.path() + "/blocker");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  qputenv(SettingsStore::kUserDirEnv, (env.path() + "/blocker/user").toUtf8());
  EXPECT_FALSE(SettingsStore::write(Store::User, "Software\\Oskavel\\Brenvik", "x", "1"));
  EXPECT_FALSE(SettingsStore::read(Store::User, "Software\\Oskavel\\Brenvik", "x").has_value());
}
