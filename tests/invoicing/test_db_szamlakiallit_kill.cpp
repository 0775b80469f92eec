// Invoices saved by a child process that is killed (SIGKILL) at random moments: after each kill
// the database holds only whole invoices (header, lines, split address and log row), numbers
// without gaps or duplicates, and a sound file. BRENVIK_KILL_COUNT sets the number of kills.
#include <QCoreApplication>
#include <cstdio>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include "core/common_kerekites.h"
#include "core/rendszeradatbazis.h"
#include "invoicing/szamlakiallit.h"
#include "tests/invoicing/szamla_fixture.h"
#include "tests/support/scripteddialogs.h"

namespace {

constexpr const char* kCegEnv = "BRENVIK_KILL_CEG";
constexpr const char* kRendszerEnv = "BRENVIK_KILL_RENDSZER";

void Kapcsolodas(const QString& ceg, const QString& rendszer) {
  DataModule1().MotorFrissites();
  const db::ConnectParams p = testsupport::serverParams();
  TMainFormState& m = Munkamenet();
  m.SQLFelhasznalo = p.login;
  m.SQLJelszo = p.password;
  m.SQLAdatforras = p.dataSource;
  m.AktualisCegID = 1;
  m.FelhasznaloID = 1;
  ASSERT_TRUE(AdatbazisKapcsolodas(DataModule1().RendszerConnection, p.password, p.login, rendszer, p.dataSource, true));
  ASSERT_TRUE(AdatbazisMegnyitasVagyLetrehozas(DataModule1().MainConnection, ceg, nullptr));
}

// The child: saves invoices of two lines until it is killed.
TEST(SzamlaMentesGyerek, SavesInvoicesUntilKilled) {
  const QString ceg = qEnvironmentVariable(kCegEnv);
  if (ceg.isEmpty()) GTEST_SKIP() << "started only by the kill test";
  Kapcsolodas(ceg, qEnvironmentVariable(kRendszerEnv));
  db::Connection& k = DataModule1().MainConnection;
  const int vevo = k.scalar("select min(ID) from UGYFEL").toInt();
  for (;;) {
    testsupport::DialogGuard d;
    TSzamlaKiallitForm f;
    f.show();
    f.UgyfelAdatokBeallitasa(vevo, false);
    for (int i = 0; i < 2; ++i)
      k.exec("insert into tempszamlatetel (SZAMLAFEJID,TERMEKID,TERMEKNEV,MEE,MENNYISEG,EGYSEGARNETTO,EGYSEGARBRUTTO,NETTO,AFA,BRUTTO,"
             "ORIGEGYSEGARNETTO,ORIGEGYSEGARBRUTTO,AFAKOD,KEDVEZMENY) values (0,0,'Munka','db',1,1000,1270,1000,270,1270,1000,1270,1,0)");
    f.TetelekFrissitese();
    if (f.AdatmentesElokeszitese(false)) f.VeglegesMentes(false);
    f.KerdesNelkuliBezaras = true;
    f.reject();
  }
}

class SzamlaMentesKill : public SzamlaTest {};

TEST_F(SzamlaMentesKill, KilledSavesLeaveOnlyWholeInvoices) {
  const auto p = testsupport::serverParams();
  const QString rendszer = createDatabase("rendszer");
  ASSERT_TRUE(AdatbazisKapcsolodas(rc(), p.password, p.login, rendszer, p.dataSource, true));
  ASSERT_TRUE(RendszerTablakEllenorzese(nullptr));
  ASSERT_TRUE(rc().exec("INSERT INTO CEGEK (CEGNEV, ADATBAZIS) VALUES ('Alfa Kft.', 'x')"));
  for (auto [kulcs, ertek] : {std::pair{"CEG_ADOSZAM", "12345676-2-41"}, {"CEG_IRSZ", "1111"}, {"CEG_VAROS", "Budapest"},
                              {"CEG_CIM", "Fő utca 1."}, {"NAVONLINE-USER", "tech"}, {"NAVONLINE-VEVOTAXCHECKINV", "0"}})
    ASSERT_TRUE(BeallitasIr(kulcs, ertek));
  const int vevo = Ugyfel("Vevő Kft.", "13579131-2-42");
  ASSERT_TRUE(mc().exec("update UGYFEL set SZLAIRSZ='2000', SZLAVAROS='Szentendre', SZLACIM='Híd utca 2.' where ID=" +
                        QString::number(vevo)));
  const QString ceg = mc().databaseName();
  const int darab = qEnvironmentVariableIntValue("BRENVIK_KILL_COUNT") > 0 ? qEnvironmentVariableIntValue("BRENVIK_KILL_COUNT") : 3;
  int elozo = 0;
  for (int kor = 0; kor < darab; ++kor) {
    SCOPED_TRACE(kor);
    QProcess gyerek;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kCegEnv, ceg);
    env.insert(kRendszerEnv, rendszer);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    gyerek.setProcessEnvironment(env);
    gyerek.setProcessChannelMode(QProcess::MergedChannels);
    gyerek.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SzamlaMentesGyerek.*"});
    ASSERT_TRUE(gyerek.waitForStarted());
    QThread::msleep(400 + QRandomGenerator::global()->bounded(900));
    gyerek.kill();
    gyerek.waitForFinished();
    const QByteArray kimenet = gyerek.readAll();
    EXPECT_FALSE(kimenet.contains("Failure")) << kimenet.toStdString();
    // Whole invoices only.
    EXPECT_EQ(Szam(mc(), "select count(*) from SZAMLA sz where (select count(*) from SZAMLATETEL t where t.SZAMLAFEJID=sz.ID)<>2"), 0);
    EXPECT_EQ(Szam(mc(), "select count(*) from SZAMLA sz where not exists (select 1 from CIMBONTAS c where c.FEJTIPUS='S' and "
                         "c.FEJID=sz.ID)"),
              0);
    EXPECT_EQ(Szam(mc(), "select count(*) from SZAMLA sz where not exists (select 1 from NAVLOG n where n.SZAMLAID=sz.ID and "
                         "n.STATUS='ISSUED')"),
              0);
    EXPECT_EQ(Szam(mc(), "select count(*) from SZAMLATETEL t where not exists (select 1 from SZAMLA sz where sz.ID=t.SZAMLAFEJID)"), 0);
    // Numbers 1..n without gaps or duplicates.
    const int n = Szam(mc(), "select count(*) from SZAMLA");
    EXPECT_EQ(Szam(mc(), "select count(distinct SZAMLASORSZAM) from SZAMLA"), n);
    EXPECT_EQ(Szam(mc(), "select coalesce(max(SZAMLASORSZAM),0) from SZAMLA"), n);
    EXPECT_GE(n, elozo);
    elozo = n;
    // Long runs report their progress.
    if ((kor + 1) % 100 == 0) std::printf("%d kills, %d invoices\n", kor + 1, n), std::fflush(stdout);
    if (!testsupport::usingPostgres()) {
      EXPECT_EQ(Szoveg(mc(), "pragma integrity_check"), "ok");
    }
  }
  RecordProperty("invoices", elozo);
  EXPECT_GT(elozo, 0);
}

}  // namespace
