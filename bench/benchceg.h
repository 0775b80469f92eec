#pragma once
// What the benchmarks of company windows share: settings and data folders of their own, and a
// system database with one company database ready for the program's windows.
#include <QByteArray>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "bench/meres.h"

#include "core/adatbazis.h"
#include "core/cegesadatbazis.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "core/rendszeradatbazis.h"
#include "platform/db/connection.h"
#include "tests/support/testenv.h"

namespace benchceg {

// Before the QApplication: the settings stores and the data folder inside `dir`, offscreen.
inline void Kornyezet(const QTemporaryDir& dir) {
  qputenv("BRENVIK_MACHINE_SETTINGS_DIR", dir.filePath("machine").toUtf8());
  qputenv("BRENVIK_USER_SETTINGS_DIR", dir.filePath("user").toUtf8());
  qputenv("BRENVIK_DATA_DIR", dir.filePath("data").toUtf8());
  qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The system database "bench_rendszer" with one company and its database "bench_ceg", open on
// the data module's connections; the session as the administrator. False (after a line on the
// error output) when something failed.
inline bool Letrehozas() {
  DataModule1().MotorFrissites();
  TMainFormState& m = Munkamenet();
  m.SQLFelhasznalo = "sa";
  m.SQLAdatforras = ".\\BENCH";
  m.AktualisCegID = 1;
  m.FelhasznaloID = 1;
  db::Connection& rc = DataModule1().RendszerConnection;
  db::Connection& k = DataModule1().MainConnection;
  db::ConnectParams p;
  p.login = "sa";
  p.dataSource = ".\\BENCH";
  if (!k.engine().createDatabase(p, "bench_rendszer", nullptr) ||
      !AdatbazisKapcsolodas(rc, QString(), "sa", "bench_rendszer", p.dataSource, true) || !RendszerTablakEllenorzese(nullptr) ||
      !rc.exec("INSERT INTO CEGEK (CEGNEV, ADATBAZIS) VALUES ('Mérés Kft.', 'x')") ||
      !AdatbazisMegnyitasVagyLetrehozas(k, "bench_ceg", nullptr) || !CegesAdatbazisEllenorzes(k, nullptr, true)) {
    std::fprintf(stderr, "set-up failed: %s\n", qPrintable(k.lastError()));
    return false;
  }
  return true;
}

// The session of a benchmark on the tests' database server (the engine and login the test run
// chose, inside a testsupport::TempEnv): messages through meres::Kiiro, the administrator of the
// first company. Answers the login.
inline db::ConnectParams SzerverMunkamenet() {
  platform::DialogService::install(std::make_unique<meres::Kiiro>());
  const db::ConnectParams p = testsupport::serverParams();
  TMainFormState& m = Munkamenet();
  m.AdatbazisMotor = &testsupport::testEngine();
  m.SQLFelhasznalo = p.login;
  m.SQLJelszo = p.password;
  m.SQLAdatforras = p.dataSource;
  m.AktualisCegID = 1;
  m.FelhasznaloID = 1;
  DataModule1().MotorFrissites();
  return p;
}

}  // namespace benchceg
