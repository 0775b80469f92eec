// The main of every test program: a QApplication on the offscreen platform, then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include "core/alkalmazas.h"
#include "tests/support/scripteddialogs.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("BRENVIK_PROGRAM_DIR")) qputenv("BRENVIK_PROGRAM_DIR", BRENVIK_TEST_PROGRAM_DIR);
  if (!qEnvironmentVariableIsSet("BRENVIK_SOURCE_DIR")) qputenv("BRENVIK_SOURCE_DIR", BRENVIK_TEST_SOURCE_DIR);
  // Each test program gets a temporary folder of its own, removed when it ends: tests that run at
  // the same time (ctest -j, other checkouts on the machine) never meet in a fixed file name, and
  // what a test leaves there does not pile up.
  QTemporaryDir sajatTemp(QDir::tempPath() + QStringLiteral("/brenvik-test-XXXXXX"));
  if (sajatTemp.isValid()) qputenv("TMPDIR", QFile::encodeName(sajatTemp.path()));
  // A test without a TempEnv of its own keeps its settings, databases and backups there too:
  // never in the user's settings and data folders, nor beside the build's programs.
  if (sajatTemp.isValid())
    for (const char* valtozo : {"BRENVIK_MACHINE_SETTINGS_DIR", "BRENVIK_USER_SETTINGS_DIR", "BRENVIK_DATA_DIR"})
      if (!qEnvironmentVariableIsSet(valtozo))
        qputenv(valtozo, QFile::encodeName(sajatTemp.filePath(QString::fromLatin1(valtozo).toLower())));
  // Widgets always run on the offscreen platform, whatever QT_QPA_PLATFORM the environment holds
  // (many CI set-ups export "offscreen" or a display of their own): its screen is the smallest
  // the program supports, 1024x600 at 96 dpi (the platform's own default is 800 pixels wide), so
  // windows meet the screen users have. BRENVIK_TEST_PLATFORM names another platform for a
  // developer who wants to watch the tests.
  if (qEnvironmentVariableIsSet("BRENVIK_TEST_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", qgetenv("BRENVIK_TEST_PLATFORM"));
  } else {
    QByteArray platform = "offscreen";
    QFile kepernyo(sajatTemp.filePath(QStringLiteral("kepernyo.json")));
    if (sajatTemp.isValid() && kepernyo.open(QIODevice::WriteOnly)) {
      kepernyo.write(R"({"screens": [{"name": "Teszt", "x": 0, "y": 0, "width": 1024, "height": 600,
                         "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
      kepernyo.close();
      platform += ":configfile=" + QFile::encodeName(kepernyo.fileName());
    }
    qputenv("QT_QPA_PLATFORM", platform);
  }
  if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
    // Qt complains on every start without it; a private folder of the test run is enough.
    const QByteArray dir = QDir::tempPath().toUtf8() + "/brenvik-test-runtime-" + QByteArray::number(getuid());
    QDir().mkpath(QString::fromUtf8(dir));
    QFile::setPermissions(QString::fromUtf8(dir), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", dir);
  }
  QApplication app(argc, argv);
  KepernyoBetukeszlet();
  // No test waits for a user: an unscripted message or window fails it at once.
  testsupport::installStrictDialogs();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
