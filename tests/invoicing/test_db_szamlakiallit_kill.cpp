// Invoices saved by a child process that is killed (SIGKILL) inside a save: after each kill the
// database holds only whole invoices (header, lines, split address and log row), no orphan rows,
// numbers without gaps or duplicates, and a sound file. Each round the child first saves a few
// invoices to the end, then starts one more, and is killed at a random moment between that
// save's BEGIN and its COMMIT (the child holds before the COMMIT until it dies). BRENVIK_KILL_COUNT
// sets the number of kills.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>
#include <cstring>

#include "core/common_kerekites.h"
#include "core/rendszeradatbazis.h"
#include "invoicing/szamlakiallit.h"
#include "tests/invoicing/ket_munkahely.h"
#include "tests/support/scripteddialogs.h"

namespace {

constexpr const char* kCegEnv = "BRENVIK_KILL_CEG";
constexpr const char* kRendszerEnv = "BRENVIK_KILL_RENDSZER";
constexpr const char* kEgeszekEnv = "BRENVIK_KILL_EGESZEK";  // whole saves before the killed one
constexpr char kKezdet[] = "@@KEZDET@@", kCommit[] = "@@COMMIT@@", kIdo[] = "@@IDO ";

// The child: saves whole invoices of two lines, then starts one more and waits before its
// COMMIT until it is killed. It tells the parent when that save begins and when it reaches the
// COMMIT, and how long the whole saves took from BEGIN to COMMIT (microseconds).
TEST(SzamlaMentesGyerek, SavesInvoicesUntilKilled) {
  const QString ceg = qEnvironmentVariable(kCegEnv);
  if (ceg.isEmpty()) GTEST_SKIP() << "started only by the kill test";
  MasodikMunkahelyKapcsolodas(ceg, qEnvironmentVariable(kRendszerEnv));
  db::Connection& k = DataModule1().MainConnection;
  const int vevo = k.scalar("select min(ID) from UGYFEL").toInt();
  const int egeszek = qEnvironmentVariableIntValue(kEgeszekEnv);
  int mentve = 0;
  QElapsedTimer ido;
  SzamlaMentesFigyelo() = [&](const char* lepes) {
    const bool utolso = mentve == egeszek;
    if (std::strcmp(lepes, "kezdet") == 0) {
      ido.start();
      if (utolso) std::printf("%s\n", kKezdet), std::fflush(stdout);
    } else if (utolso) {
      std::printf("%s\n", kCommit), std::fflush(stdout);
      QThread::sleep(60);  // killed meanwhile
    } else {
      std::printf("%s%lld@@\n", kIdo, ido.nsecsElapsed() / 1000), std::fflush(stdout);
    }
  };
  for (;;) {
    testsupport::DialogGuard d;
    TSzamlaKiallitForm f;
    f.show();
    f.UgyfelAdatokBeallitasa(vevo, false);
    for (int i = 0; i < 2; ++i)
      k.exec("insert into tempszamlatetel (SZAMLAFEJID,TERMEKID,TERMEKNEV,MEE,MENNYISEG,EGYSEGARNETTO,EGYSEGARBRUTTO,NETTO,AFA,BRUTTO,"
             "ORIGEGYSEGARNETTO,ORIGEGYSEGARBRUTTO,AFAKOD,KEDVEZMENY) values (0,0,'Munka','db',1,1000,1270,1000,270,1270,1000,1270,1,0)");
    f.TetelekFrissitese();
    if (f.AdatmentesElokeszitese(false) && f.VeglegesMentes(false) > 0) ++mentve;
    f.KerdesNelkuliBezaras = true;
    f.reject();
  }
}

class SzamlaMentesKill : public KetMunkahelyTest {};

TEST_F(SzamlaMentesKill, KilledSavesLeaveOnlyWholeInvoices) {
  const QString rendszer = RendszerCeggel();
  const int vevo = Ugyfel("Vevő Kft.", "13579131-2-42");
  ASSERT_TRUE(mc().exec("update UGYFEL set SZLAIRSZ='2000', SZLAVAROS='Szentendre', SZLACIM='Híd utca 2.' where ID=" +
                        QString::number(vevo)));
  const QString ceg = mc().databaseName();
  const int darab = qEnvironmentVariableIntValue("BRENVIK_KILL_COUNT") > 0 ? qEnvironmentVariableIntValue("BRENVIK_KILL_COUNT") : 3;
  int elozo = 0, utasitasKozben = 0, commitElott = 0;
  qint64 mentesIdo = 3000;  // microseconds from BEGIN to COMMIT, as the child last measured it
  for (int kor = 0; kor < darab; ++kor) {
    SCOPED_TRACE(kor);
    const int egeszek = kor == 0 ? 1 : QRandomGenerator::global()->bounded(3);
    QProcess gyerek;
    gyerek.setProcessChannelMode(QProcess::MergedChannels);
    MasodikMunkahelyInditas(gyerek, "SzamlaMentesGyerek.*",
                            {{kCegEnv, ceg}, {kRendszerEnv, rendszer}, {kEgeszekEnv, QString::number(egeszek)}});
    if (HasFatalFailure()) return;
    // Wait for the last save's BEGIN, then kill at a random moment up to a little past its
    // usual length: what the child has not done by then it never does (it holds before COMMIT).
    QByteArray kimenet;
    QElapsedTimer varakozas;
    varakozas.start();
    while (!kimenet.contains(kKezdet) && varakozas.elapsed() < 120000 && gyerek.state() == QProcess::Running)
      if (gyerek.waitForReadyRead(100)) kimenet += gyerek.readAll();
    ASSERT_TRUE(kimenet.contains(kKezdet)) << kimenet.toStdString();
    const qint64 kesleltetes = QRandomGenerator::global()->bounded(qMax<qint64>(mentesIdo * 5 / 4, 200));
    QThread::usleep(quint64(kesleltetes));
    gyerek.kill();
    gyerek.waitForFinished();
    kimenet += gyerek.readAll();
    EXPECT_FALSE(kimenet.contains("Failure")) << kimenet.toStdString();
    (kimenet.contains(kCommit) ? commitElott : utasitasKozben)++;
    for (qsizetype i = kimenet.indexOf(kIdo); i >= 0; i = kimenet.indexOf(kIdo, i + 1))
      mentesIdo = kimenet.mid(i + qsizetype(std::strlen(kIdo))).split('@').value(0).toLongLong();
    // Whole invoices only, and nothing left of the killed one.
    EXPECT_EQ(Szam(mc(), "select count(*) from SZAMLA sz where (select count(*) from SZAMLATETEL t where t.SZAMLAFEJID=sz.ID)<>2"), 0);
    EXPECT_EQ(Szam(mc(), "select count(*) from SZAMLA sz where not exists (select 1 from CIMBONTAS c where c.FEJTIPUS='S' and "
                         "c.FEJID=sz.ID)"),
              0);
    EXPECT_EQ(Szam(mc(), "select count(*) from SZAMLA sz where not exists (select 1 from NAVLOG n where n.SZAMLAID=sz.ID and "
                         "n.STATUS='ISSUED')"),
              0);
    EXPECT_EQ(Szam(mc(), "select count(*) from SZAMLATETEL t where not exists (select 1 from SZAMLA sz where sz.ID=t.SZAMLAFEJID)"), 0);
    EXPECT_EQ(Szam(mc(), "select count(*) from CIMBONTAS c where c.FEJTIPUS='S' and not exists (select 1 from SZAMLA sz where "
                         "sz.ID=c.FEJID)"),
              0);
    EXPECT_EQ(Szam(mc(), "select count(*) from NAVLOG n where not exists (select 1 from SZAMLA sz where sz.ID=n.SZAMLAID)"), 0);
    // Numbers 1..n without gaps or duplicates; the whole saves are in, the killed one is not.
    const int n = Szam(mc(), "select count(*) from SZAMLA");
    EXPECT_EQ(Szam(mc(), "select count(distinct SZAMLASORSZAM) from SZAMLA"), n);
    EXPECT_EQ(Szam(mc(), "select coalesce(max(SZAMLASORSZAM),0) from SZAMLA"), n);
    EXPECT_EQ(n, elozo + egeszek);
    elozo = n;
    // Long runs report their progress.
    if ((kor + 1) % 100 == 0)
      std::printf("%d kills (%d during the statements, %d before the commit), %d invoices\n", kor + 1, utasitasKozben, commitElott, n),
          std::fflush(stdout);
    if (!testsupport::usingPostgres()) {
      EXPECT_EQ(Szoveg(mc(), "pragma integrity_check"), "ok");
    }
  }
  std::printf("kills inside the save: %d (%d during the statements, %d before the commit); invoices: %d; last save %lld us\n",
              utasitasKozben + commitElott, utasitasKozben, commitElott, elozo, mentesIdo);
  RecordProperty("kills_during_statements", utasitasKozben);
  RecordProperty("kills_before_commit", commitElott);
  RecordProperty("invoices", elozo);
  EXPECT_GT(elozo, 0);
}

}  // namespace
