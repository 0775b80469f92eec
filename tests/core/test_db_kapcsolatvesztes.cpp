// The main window's error handler: an error of a statement stays the caller's; a lost database
// connection is recovered (or ends the program) once, from the event loop.
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include "core/mainform.h"
#include "core/common.h"
#include "platform/db/engine.h"
#include "tests/core/rendszer_fixture.h"
#include "tests/support/scripteddialogs.h"

namespace {

using testsupport::DialogGuard;

class KapcsolatVesztes : public RendszerTest {
 protected:
  void SetUp() override {
    RendszerTest::SetUp();
    ceg_ = createDatabase("ceg");
    const auto p = testsupport::serverParams();
    ASSERT_TRUE(AdatbazisKapcsolodas(mc(), p.password, p.login, ceg_, p.dataSource, true));
    ASSERT_TRUE(mc().exec("CREATE TABLE BEALLITASOK (CIM varchar(50) NOT NULL CONSTRAINT PK_BEALLITASOK PRIMARY KEY, "
                          "ERTEK varchar(255) NULL)"));
    Munkamenet().SQLAdatforras = p.dataSource;
    Munkamenet().Szamitogepnev = "SAJATGEP";
  }
  void TearDown() override {
    mc().close();
    RendszerTest::TearDown();
  }
  static db::Connection& mc() { return DataModule1().MainConnection; }
  static void esemenyek() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  QString ceg_;
};

TEST_F(KapcsolatVesztes, AnErrorOfTheStatementIsNoLossAndOtherErrorsGetTheBox) {
  TMainForm w;
  DialogGuard d;
  EXPECT_FALSE(mc().exec("select nincs_ilyen_oszlop from BEALLITASOK"));
  EXPECT_FALSE(mc().exec("insert into NINCS_ILYEN values (1)"));
  esemenyek();  // nothing queued: no message
  EXPECT_TRUE(mc().isOpen());
  d->expectMessage("Hibaüzenet", "valami elromlott");
  w.ApplicationEvents1Exception("valami elromlott");
  EXPECT_EQ(d->messages().last().kind, platform::MessageKind::Error);
}

TEST_F(KapcsolatVesztes, ARemovedCompanyFileIsALossThatCannotBeRecovered) {
  if (testsupport::usingPostgres()) GTEST_SKIP() << "a database file of the embedded engine";
  TMainForm w;
  auto q = mc().select("PRAGMA database_list");
  ASSERT_TRUE(q && q->next());
  ASSERT_TRUE(QFile::remove(q->value(2).toString()));
  q.reset();
  DialogGuard d;
  // The server is this computer: the two server-side reasons are not listed.
  d->expectMessage("Figyelmeztetés", "FIGYELEM! Megszakadt a hálózati kapcsolat a kiszolgálóval (")
      .expectMessage("Figyelmeztetés", "A hálózati kapcsolat helyreállítása nem sikerült, a program leáll!");
  EXPECT_FALSE(mc().exec("insert into BEALLITASOK (CIM, ERTEK) values ('a', 'b')"));
  EXPECT_FALSE(mc().exec("insert into BEALLITASOK (CIM, ERTEK) values ('c', 'd')"));  // one loss, one recovery
  esemenyek();
  EXPECT_FALSE(d->messages().first().text.contains("kiszolgáló gép nem elérhető"));
  EXPECT_TRUE(DataModule1().RendszerConnection.isOpen());
  EXPECT_FALSE(mc().isOpen());
}

TEST_F(KapcsolatVesztes, AServerThatDroppedTheSessionIsReconnectedAndOpenWindowsClose) {
  if (!testsupport::usingPostgres()) GTEST_SKIP() << "a server session of PostgreSQL";
  TMainForm w;
  Munkamenet().SQLAdatforras = "MASIKGEP\\5432";
  const int pid = mc().scalar("select pg_backend_pid()").toInt();
  ASSERT_TRUE(DataModule1().RendszerConnection.exec(QString("select pg_terminate_backend(%1)").arg(pid)));
  QDialog nyitott;
  nyitott.show();
  DialogGuard d;
  d->expectMessage("Figyelmeztetés", "- a kiszolgáló gép nem elérhető")
      .expectMessage("Információ", "A hálózati kapcsolat helyreállítása sikeresen befejeződött!")
      .expectMessage("Figyelmeztetés", "nyitva lévő ablakok közül 1 ablakot a program bezárt");
  EXPECT_FALSE(mc().exec("insert into BEALLITASOK (CIM, ERTEK) values ('a', 'b')"));
  esemenyek();
  EXPECT_FALSE(nyitott.isVisible());
  EXPECT_TRUE(mc().isOpen());
  EXPECT_TRUE(mc().exec("insert into BEALLITASOK (CIM, ERTEK) values ('a', 'b')"));
}

TEST_F(KapcsolatVesztes, AServerRestartIsWaitedForAndNothingElseIsSaidWhileItIsDown) {
  if (!testsupport::usingPostgres()) GTEST_SKIP() << "a restart of the PostgreSQL server";
  // The company connection goes through a relay that plays the restart: every session is cut,
  // and for two seconds nobody listens on the port.
  const auto p = testsupport::serverParams();
  const db::DataSource ds = db::DataSource::parse(p.dataSource);
  QProcess relay;
  relay.start(QStringLiteral("python3"), {qEnvironmentVariable("BRENVIK_SOURCE_DIR") + "/tests/support/tcpproxy.py",
                                          ds.server, ds.instance.isEmpty() ? QStringLiteral("5432") : ds.instance});
  ASSERT_TRUE(relay.waitForStarted(5000));
  ASSERT_TRUE(relay.waitForReadyRead(5000));
  const QString port = QString::fromLatin1(relay.readLine()).trimmed();
  ASSERT_FALSE(port.isEmpty());
  const QString atjaro = ds.server + '\\' + port;
  ASSERT_TRUE(AdatbazisKapcsolodas(mc(), p.password, p.login, ceg_, atjaro, true));
  ASSERT_TRUE(mc().exec("insert into BEALLITASOK (CIM, ERTEK) values ('elotte', 'megvan')"));

  TMainForm w;
  DialogGuard d;
  d->expectMessage("Figyelmeztetés", "Megszakadt a hálózati kapcsolat")
      .expectMessage("Információ", "A hálózati kapcsolat helyreállítása sikeresen befejeződött!")
      .expectMessage("Figyelmeztetés", "feltétlen zárja be a program minden ablakát");
  relay.write("restart 2\n");
  ASSERT_TRUE(relay.waitForBytesWritten(2000));
  QElapsedTimer ido;
  ido.start();
  // The first statement after the cut finds the connection lost; what its caller would say about
  // the empty answer is held back until the recovery is over.
  while (mc().exec("select 1") && ido.elapsed() < 5000) QThread::msleep(20);
  EXPECT_TRUE(BeallitasOlvas("elotte", "").isEmpty());
  Figyelmeztetes(QStringLiteral("Kérem, adja meg a beállításoknál a számlázási címet!"));
  esemenyek();
  // The recovery waited for the port to listen again (a single try would have failed at once).
  EXPECT_GE(ido.elapsed(), 1500);
  EXPECT_FALSE(db::Connection::lossUnresolved());
  EXPECT_TRUE(mc().isOpen());
  EXPECT_EQ(BeallitasOlvas("elotte", ""), "megvan");
  relay.write("quit\n");
  relay.waitForFinished(3000);
}

}  // namespace

