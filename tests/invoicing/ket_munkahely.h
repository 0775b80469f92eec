#pragma once
// Two workstations on one company: the test (the first) starts a second process of the same
// test program that opens the same system and company databases and works on them meanwhile.
#include <QCoreApplication>
#include <QProcess>

#include "core/rendszeradatbazis.h"
#include "tests/invoicing/szamla_fixture.h"

// The second workstation's login to the databases the first one made (their names come in the
// environment the first one set).
inline void MasodikMunkahelyKapcsolodas(const QString& ceg, const QString& rendszer) {
  TesztSzerverMunkamenet();
  Munkamenet().AktualisCegID = 1;
  Munkamenet().FelhasznaloID = 1;
  const db::ConnectParams p = testsupport::serverParams();
  ASSERT_TRUE(AdatbazisKapcsolodas(DataModule1().RendszerConnection, p.password, p.login, rendszer, p.dataSource, true));
  ASSERT_TRUE(AdatbazisMegnyitasVagyLetrehozas(DataModule1().MainConnection, ceg, nullptr));
}

class KetMunkahelyTest : public SzamlaTest {
 protected:
  // A system database with the company and the settings an invoice save needs; its name.
  QString RendszerCeggel() {
    const auto p = testsupport::serverParams();
    const QString rendszer = createDatabase("rendszer");
    EXPECT_TRUE(AdatbazisKapcsolodas(rc(), p.password, p.login, rendszer, p.dataSource, true));
    EXPECT_TRUE(RendszerTablakEllenorzese(nullptr));
    EXPECT_TRUE(rc().exec("INSERT INTO CEGEK (CEGNEV, ADATBAZIS) VALUES ('Alfa Kft.', 'x')"));
    for (auto [kulcs, ertek] : {std::pair{"CEG_ADOSZAM", "12345676-2-41"}, {"CEG_IRSZ", "1111"}, {"CEG_VAROS", "Budapest"},
                                {"CEG_CIM", "Fő utca 1."}, {"NAVONLINE-USER", "tech"}, {"NAVONLINE-VEVOTAXCHECKINV", "0"}})
      EXPECT_TRUE(BeallitasIr(kulcs, ertek));
    return rendszer;
  }
  // Starts this test program again, running only the tests of `szuro`, with `valtozok` added to
  // the environment.
  static void MasodikMunkahelyInditas(QProcess& gyerek, const QString& szuro,
                                      const QList<QPair<QString, QString>>& valtozok) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [nev, ertek] : valtozok) env.insert(nev, ertek);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    gyerek.setProcessEnvironment(env);
    gyerek.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + szuro});
    ASSERT_TRUE(gyerek.waitForStarted());
  }
};
