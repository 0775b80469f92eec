/*
 * Gives each test a fresh system database: SetUp creates it, connects, builds the tables, inserts
 * the rows and fills in the session state, and TearDown closes the connection before the base
 * class finishes. The steps of SetUp depend on one another, since the rows need the tables and the
 * tables need the open connection. The helpers work on that same connection with plain SQL.
 */
#pragma once
// A system database on the test engine, opened on RendszerConnection, with the administrator,
// two users (kata, bela) and two companies.
#include <gtest/gtest.h>

#include "core/common.h"
#include "core/dmunit.h"
#include "core/jelszo.h"
#include "core/mainform_state.h"
#include "core/rendszeradatbazis.h"
#include "tests/support/testenv.h"

class RendszerTest : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    const QString name = createDatabase("rendszer");
    DataModule1().MotorFrissites();
    const auto p = testsupport::serverParams();
    ASSERT_TRUE(AdatbazisKapcsolodas(rc(), p.password, p.login, name, p.dataSource, true));
    ASSERT_TRUE(RendszerTablakEllenorzese(nullptr));  // the tables and the administrator
    ASSERT_TRUE(rc().execBatch({
        "INSERT INTO FELHASZNALOK (LOGINNAME, PASSWORD, FULLNAME) VALUES ('kata', '', 'Kiss Kata')",
        "INSERT INTO FELHASZNALOK (LOGINNAME, PASSWORD, FULLNAME) VALUES ('bela', '', 'Nagy Béla')",
        "INSERT INTO CEGEK (CEGNEV, ADATBAZIS) VALUES ('Alfa Kft.', 'ok_brenvik_alfakft')",
        "INSERT INTO CEGEK (CEGNEV, ADATBAZIS) VALUES ('Béta Bt.', 'ok_brenvik_betabt')",
    }));
    // The IDs rest on the order of insertion: the administrator comes first, so kata is user 2,
    // and Alfa Kft. is company 1.
    TMainFormState& m = Munkamenet();
    m.AktualisCegID = 1;
    m.FelhasznaloID = 2;
    m.FelhasznaloLoginNev = "kata";
    m.FelhasznaloTeljesNev = "Kiss Kata";
    m.EnterNavigacio = false;
  }
  void TearDown() override {
    rc().close();
    DbTest::TearDown();
  }
  static db::Connection& rc() { return DataModule1().RendszerConnection; }
  void deny(int ceg, int user, const QString& key) {
    ASSERT_TRUE(rc().exec(QString("INSERT INTO JOGOSULTSAGOK (CEGID,FELHASZNALOID,LETILTOTTFUNKCIO) VALUES (%1,%2,'%3')")
                              .arg(ceg)
                              .arg(user)
                              .arg(key)));
  }
  // Sorted by key, so a test can compare the whole list; a failed query looks the same as no
  // denial.
  QStringList denied(int ceg, int user) {
    QStringList out;
    auto q = rc().select(QString("select letiltottfunkcio from jogosultsagok where cegid=%1 and felhasznaloid=%2 order by 1")
                             .arg(ceg)
                             .arg(user));
    while (q && q->next()) out << q->value(0).toString();
    return out;
  }
  // The value goes into the column as given apart from the quoting, so the caller passes the
  // stored form.
  void setPassword(int user, const QString& stored) {
    ASSERT_TRUE(rc().exec(QString("update FELHASZNALOK set PASSWORD='%1' where ID=%2").arg(SQLSzoveg(stored)).arg(user)));
  }
};
