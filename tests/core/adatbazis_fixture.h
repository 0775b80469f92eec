#pragma once
// The session of a start-up against the test server: login, data source, program folder and
// version in Munkamenet(), the data module on the test engine, and helpers that open or create
// system and company databases through the program's own routines.
#include <gtest/gtest.h>


#include "brenvik_version.h"
#include "core/adatbazis.h"
#include "core/common.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testenv.h"

// The session's engine and login are the test server's.
inline void TesztSzerverMunkamenet() {
  DataModule1().MotorFrissites();
  const db::ConnectParams p = testsupport::serverParams();
  TMainFormState& m = Munkamenet();
  m.SQLFelhasznalo = p.login;
  m.SQLJelszo = p.password;
  m.SQLAdatforras = p.dataSource;
}

class AdatbazisTest : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    TesztSzerverMunkamenet();
    TMainFormState& m = Munkamenet();
    m.Szamitogepnev = GepNev().toUpper();
    m.ProgramVerzio = QStringLiteral(BRENVIK_VERSION);
    m.ProgramUtvonal = qEnvironmentVariable("BRENVIK_SOURCE_DIR") + QStringLiteral("/data");
    m.ResetKapcsolo = false;
  }
  void TearDown() override {
    for (db::Connection* c : {&DataModule1().MainConnection, &DataModule1().RendszerConnection, &DataModule1().SzerverConnection})
      c->close();
    DbTest::TearDown();
  }
  static db::Connection& mc() { return DataModule1().MainConnection; }
  static db::Connection& rc() { return DataModule1().RendszerConnection; }

  // Opens (creating) a company database of a unique name on MainConnection.
  QString UjCegesAdatbazis(const QString& stem = QStringLiteral("ceg")) {
    const QString nev = testsupport::uniqueDbName(stem);
    adopt(nev);
    EXPECT_TRUE(AdatbazisMegnyitasVagyLetrehozas(mc(), nev, nullptr));
    return nev;
  }
  int Szam(db::Connection& c, const QString& sql) { return c.scalar(sql).toInt(); }
  QString Szoveg(db::Connection& c, const QString& sql) { return c.scalar(sql).toString(); }
  QStringList Oszlop(db::Connection& c, const QString& sql) {
    QStringList out;
    auto q = c.select(sql);
    EXPECT_TRUE(q.has_value()) << c.lastError().toStdString();
    while (q && q->next()) out << q->value(0).toString();
    return out;
  }
};
