// The register grid over a working table of 100,000 rows (--small: 2,000): the first screen, a
// quick-search keystroke and a jump to the last row, each against the statements the grid runs
// for it executed alone on the same connection. SQLite unless BRENVIK_TEST_ENGINE=postgresql
// (with BRENVIK_PG_HOST, _PORT, _USER, _PASSWORD).
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/meres.h"
#include "platform/db/connection.h"
#include "platform/widgets/registergrid.h"
#include "tests/support/testenv.h"

using meres::ido;
using meres::kiir;

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const bool kicsi = app.arguments().contains(QStringLiteral("--small"));
  const int sorok = kicsi ? 2000 : 100000;
  const int ismetles = kicsi ? 3 : 15;

  // The test's own settings and data folders, engine and server (BRENVIK_TEST_ENGINE, BRENVIK_PG_*).
  testsupport::TempEnv env;
  const db::Engine& motor = testsupport::testEngine();
  db::ConnectParams p = testsupport::serverParams();
  const QString nev = testsupport::uniqueDbName(QStringLiteral("bench_registergrid"));
  QString hiba;
  if (!motor.createDatabase(p, nev, &hiba)) {
    std::fprintf(stderr, "database: %s\n", qPrintable(hiba));
    return 1;
  }
  int eredmeny = 0;
  {
    db::Connection c(QStringLiteral("BenchConnection"), &motor);
    p.database = nev;
    if (!c.open(p, &hiba)) {
      std::fprintf(stderr, "open: %s\n", qPrintable(hiba));
      return 1;
    }
    // A stored table of Hungarian names, then its working copy with an index on the sort column.
    const QStringList elejek = {"Ács", "Bódi", "Cseh", "Csizmár", "Dzsudzsák", "Éles", "Gyenes", "Kovács", "Lukács",
                                "Nagy", "Ónodi", "Őri", "Szabó", "Szűcs", "Tóth", "Varga", "Zsigmond", "Zsolnai"};
    c.exec("CREATE TABLE UGYFEL (ID int IDENTITY(1,1) PRIMARY KEY, SZLANEV varchar(100) NULL, VAROS varchar(40) NULL)");
    int n = 0;
    c.insertRows("UGYFEL", {"SZLANEV", "VAROS"}, [&](QVariantList& sor) {
      if (n == sorok) return false;
      sor << QStringLiteral("%1 %2 Kft.").arg(elejek[n % elejek.size()]).arg((n * 7919) % sorok, 6, 10, QChar('0'))
          << QStringLiteral("Budapest");
      ++n;
      return true;
    });
    c.createWorkingCopy("W_UGYFEL", "UGYFEL", QString(), &hiba);
    c.createSortIndex("W_UGYFEL", "SZLANEV", &hiba);

    RegisterGrid g;
    g.resize(1000, 600);
    g.Oszlopok({{"SZLANEV", "Számlázási név", 50}, {"VAROS", "Város", 30}});
    g.show();
    for (int i = 0; i < 100 && !(g.windowHandle() && g.windowHandle()->isExposed()); ++i) {
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
    RegisterLekerdezes l;
    l.tabla = QStringLiteral("W_UGYFEL");
    l.rendezoMezo = QStringLiteral("SZLANEV");
    l.rendezoIndex = true;
    const QString lap = QStringLiteral("SELECT * FROM W_UGYFEL ORDER BY SZLANEV ASC, ID ASC LIMIT %1").arg(RegisterGridModel::kLapMeret);

    // First screen: the count and the first page, then the rows painted.
    const double elsoAlap = ido(ismetles, [&](int) {
      c.scalar("SELECT COUNT(*) FROM W_UGYFEL");
      meres::olvas(c, lap);
    });
    const double elso = ido(ismetles, [&](int) {
      g.Lekerdez(c, l);
      g.viewport()->repaint();
    });
    kiir("first screen", elso, elsoAlap);
    // The same without painting: what the model itself adds to the statements.
    const double elsoAdat = ido(ismetles, [&](int) {
      g.Lekerdez(c, l);
      for (int r = 0; r < 30; ++r) g.Ertek(r, "SZLANEV");
    });
    kiir("first screen, rows without painting", elsoAdat, elsoAlap);

    // A keystroke of the quick search: the first name with the typed beginning and its place.
    const QStringList keresett = {"Sz", "Cs", "Zs", "Ő", "Dzs", "Lu", "Gy", "Ác"};
    // The count of the rows before the found one, as the grid writes it for this engine.
    const QString k = c.engine().textSortKey("SZLANEV");
    const QString kp = c.engine().textSortKey("?");
    const QString szamlalas = "SELECT (SELECT COUNT(*) FROM W_UGYFEL WHERE " + k + " < " + kp +
                              ") + (SELECT COUNT(*) FROM W_UGYFEL WHERE " + k + " = " + kp + " AND ID < ?)" +
                              (c.engine().nullsSortFirst() ? " + (SELECT COUNT(*) FROM W_UGYFEL WHERE SZLANEV IS NULL)" : "");
    const double keresAlap = ido(ismetles, [&](int i) {
      auto q = c.select("SELECT SZLANEV, ID FROM W_UGYFEL WHERE SZLANEV >= ? AND SZLANEV LIKE ? ORDER BY SZLANEV ASC, ID ASC LIMIT 1",
                        {keresett[i % keresett.size()], keresett[i % keresett.size()] + "%"});
      if (q && q->next()) c.scalar(szamlalas, {q->value(0), q->value(0), q->value(1)});
    });
    const double keres = ido(ismetles, [&](int i) {
      if (!g.Keres("SZLANEV", keresett[i % keresett.size()])) eredmeny = 1;
      g.viewport()->repaint();
    });
    kiir("quick-search keystroke", keres, keresAlap);
    const double keresAdat = ido(ismetles, [&](int i) { g.Keres("SZLANEV", keresett[i % keresett.size()]); });
    kiir("quick-search keystroke without painting", keresAdat, keresAlap);

    // Jump to the last row: the last page, read from its own end.
    const QString utolso =
        QStringLiteral("SELECT * FROM W_UGYFEL ORDER BY SZLANEV DESC, ID DESC LIMIT %1").arg(sorok % RegisterGridModel::kLapMeret
                                                                                               ? sorok % RegisterGridModel::kLapMeret
                                                                                               : RegisterGridModel::kLapMeret);
    const double ugrasAlap = ido(ismetles, [&](int) { meres::olvas(c, utolso); });
    const double ugras = ido(
        ismetles,
        [&](int) {
          g.setCurrentIndex(g.Modell()->index(g.SorokSzama() - 1, 1));
          g.viewport()->repaint();
        },
        [&] {
          g.Lekerdez(c, l);  // a fresh model: nothing of the end is read yet
          g.viewport()->repaint();
        });
    kiir("jump to the last row", ugras, ugrasAlap);
    const double ugrasAdat = ido(
        ismetles, [&](int) { g.Ertek(g.SorokSzama() - 1, "SZLANEV"); }, [&] { g.Lekerdez(c, l); });
    kiir("jump to the last row, row without painting", ugrasAdat, ugrasAlap);
    if (g.AktualisErtek("ID").isNull()) eredmeny = 1;
    std::printf("rows: %d, engine: %s\n", sorok, qPrintable(motor.name()));
  }
  p.database = QStringLiteral("master");
  motor.dropDatabase(p, nev, nullptr);
  return eredmeny;
}
