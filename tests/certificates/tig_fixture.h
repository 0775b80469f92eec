/*
 * Extends the invoice fixture with a second connection to a system database, then fills the
 * session and the issuer's settings that certificate windows read.
 */
#pragma once
// A company database with its issuer settings and a system database naming the company
// "Alfa Kft.", for the certificate windows.
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "core/rendszeradatbazis.h"
#include "tests/invoicing/szamla_fixture.h"

class TigTest : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    const auto p = testsupport::serverParams();
    // The connection must be open before the system tables are created, and those must exist
    // before the company is inserted.
    ASSERT_TRUE(AdatbazisKapcsolodas(rc(), p.password, p.login, createDatabase("rendszer"), p.dataSource, true));
    ASSERT_TRUE(RendszerTablakEllenorzese(nullptr));
    ASSERT_TRUE(rc().exec("INSERT INTO CEGEK (CEGNEV, ADATBAZIS) VALUES ('Alfa Kft.', 'ok_brenvik_alfakft')"));
    TMainFormState& m = Munkamenet();
    m.AktualisCegID = 1;
    m.FelhasznaloID = 1;
    m.VegosszegTizedes = 0;
    for (auto [k, v] : {std::pair{"CEG_CIM", "Fő utca 1."}, {"CEG_IRSZ", "1011"}, {"CEG_VAROS", "Budapest"},
                        {"CEG_ADOSZAM", "12345678-2-41"}})
      ASSERT_TRUE(BeallitasIr(QString::fromUtf8(k), QString::fromUtf8(v)));
  }
  void TearDown() override {
    // The session is global, so it is reset to keep values from reaching the next test.
    Munkamenet() = TMainFormState{};
    SzamlaTest::TearDown();
  }
};
