// The report lists and the chart over a company of 100,000 invoices of 5 lines each (--small:
// 2,000): the invoice item list, the product and the partner turnover and the monthly chart
// refresh, each against its one statement run alone on the same connection (the list's select
// into a working table, the chart's yearly aggregate). SQLite unless BRENVIK_TEST_ENGINE=postgresql
// (with BRENVIK_PG_HOST, _PORT, _USER, _PASSWORD).
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/benchceg.h"
#include "bench/meres.h"
#include "core/adatbazis.h"
#include "core/cegesadatbazis.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "core/rendszeradatbazis.h"
#include "platform/db/connection.h"
#include "reports/grafikonkimut.h"
#include "reports/grafikonszures.h"
#include "reports/partnertoplista.h"
#include "reports/szamlateteleslista.h"
#include "reports/termektoplista.h"
#include "tests/support/testenv.h"

namespace {

// Messages are printed and nothing waits for a user.

double median(int n, const std::function<void()>& f) { return meres::ido(n, [&](int) { f(); }); }
using meres::kiir;

// The statement alone, its rows stored on the server as the list keeps them (a count over it
// lets PostgreSQL leave out the columns, which is no measure of the statement).
double alapIdo(db::Connection& c, const QString& select, int n) {
  return median(n, [&] {
    c.dropTemp(QStringLiteral("bench_alap"));
    c.createTempFromSelect(QStringLiteral("bench_alap"), select);
  });
}

template <class Lista>
void listaMeres(const char* nev, db::Connection& c, int n) {
  Lista w;
  w.SzuroAdatok.KeltTol = QDate(2024, 1, 1);
  w.SzuroAdatok.KeltIg = QDate(2024, 12, 31);
  w.show();
  const double lista = median(n, [&] { w.Frissites(); });
  kiir(nev, lista, alapIdo(c, w.UtolsoSelect, n));
  w.reject();
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const bool kicsi = app.arguments().contains(QStringLiteral("--small"));
  const int szamlak = kicsi ? 2000 : 100000;
  const int ismetles = kicsi ? 1 : 5;
  testsupport::TempEnv env;
  const db::ConnectParams p = benchceg::SzerverMunkamenet();
  db::Connection& rc = DataModule1().RendszerConnection;
  db::Connection& k = DataModule1().MainConnection;
  const db::Engine& e = k.engine();
  const QString rendszer = QStringLiteral("bench_kimut_r%1").arg(QCoreApplication::applicationPid());
  const QString ceg = QStringLiteral("bench_kimut_c%1").arg(QCoreApplication::applicationPid());
  int eredmeny = 0;
  if (!e.createDatabase(p, rendszer, nullptr) || !AdatbazisKapcsolodas(rc, p.password, p.login, rendszer, p.dataSource, true) ||
      !RendszerTablakEllenorzese(nullptr) || !AdatbazisMegnyitasVagyLetrehozas(k, ceg, nullptr) ||
      !CegesAdatbazisEllenorzes(k, nullptr, true)) {
    std::fprintf(stderr, "set-up failed: %s\n", qPrintable(k.lastError()));
    eredmeny = 1;
  } else {
    const QString n = QString::number(szamlak);
    bool ok = k.exec(
        "INSERT INTO SZAMLA (SZAMLASZAM,SZAMLAEV,SZAMLASORSZAM,KIALLITONEV,KIALLITOADATOK,UGYFELID,UGYFELNEV,UGYFELADATOK,"
        "FIZMODKOD,KELT,TELJESITES,ESEDEKESSEG,TIZEDESBEALLITASOK,NETTO,AFA,BRUTTO,FIZETENDO) "
        "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM s WHERE i<" + n + ") "
        "SELECT 'B' || i, 2024, i, 'K', 'K', 0, 'Ügyfél ' || (i % 997), 'V', 1, '2024-03-05', '2024-03-05', '2024-03-13', "
        "'0200', 5000, 1350, 6350, 6350 FROM s");
    for (int ho = 1; ok && ho <= 12; ++ho)
      ok = k.exec(QStringLiteral("UPDATE SZAMLA SET KELT = '2024-%1-15', TELJESITES = '2024-%1-15' WHERE ID % 12 = %2")
                      .arg(ho, 2, 10, QLatin1Char('0'))
                      .arg(ho % 12));
    ok = ok && k.exec("INSERT INTO SZAMLATETEL (SZAMLAFEJID,TERMEKID,TERMEKNEV,MEE,MENNYISEG,EGYSEGARNETTO,EGYSEGARBRUTTO,NETTO,AFA,"
                      "BRUTTO,ORIGEGYSEGARNETTO,ORIGEGYSEGARBRUTTO,AFAKOD,KEDVEZMENY) "
                      "WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM s WHERE i<" + QString::number(szamlak * 5 - 1) + ") "
                      "SELECT i / 5 + 1, 0, 'Termék ' || (i % 1234), 'db', 1 + i % 7, 1000, 1270, 1000, 270, 1270, 1000, 1270, 1, 0 FROM s");
    if (!ok) {
      std::fprintf(stderr, "fill: %s\n", qPrintable(k.lastError()));
      eredmeny = 1;
    } else {
      std::printf("company of %d invoices x 5 lines (%s)\n", szamlak, qPrintable(e.name()));
      listaMeres<TSzamlateteleslistaForm>("invoice item list refresh", k, ismetles);
      listaMeres<TTermektoplistaForm>("product turnover refresh", k, ismetles);
      listaMeres<TPartnertoplistaForm>("partner turnover refresh", k, ismetles);
      TGrafikonKimutForm g;
      g.Szures->SzuresTorlese();
      g.show();
      const double grafikon = median(ismetles, [&] { g.FrissitActExecute(); });
      const TGrafikonSzuresAdatok sz = g.Szures->Adatok();
      const double stat = median(ismetles, [&] {
        TGrafikonStatEredmeny r;
        GrafikonSzamlaStat(k, g.ListaCombo->currentText(), g.ListaCombo->currentIndex(), GrafikonBontas::Havi, 2024, 2024, sz, 0, r);
      });
      kiir("monthly chart refresh", grafikon, stat);
      g.reject();
    }
  }
  k.close();
  rc.close();
  e.endConnections(p, ceg, nullptr);
  e.dropDatabase(p, ceg, nullptr);
  e.endConnections(p, rendszer, nullptr);
  e.dropDatabase(p, rendszer, nullptr);
  return eredmeny;
}
