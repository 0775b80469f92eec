// The invoice register over a company of 100,000 invoices of 5 lines each (--small: 2,000):
// opening with the default filter (this year's invoices), a filter change, a sort change and
// the totals, each against the statements the register runs for it executed alone on the same
// connection. SQLite unless BRENVIK_TEST_ENGINE=postgresql (with BRENVIK_PG_HOST, _PORT, _USER,
// _PASSWORD).
#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <QPushButton>

#include "bench/benchceg.h"
#include "bench/meres.h"
#include "core/adatbazis.h"
#include "core/common.h"
#include "core/cegesadatbazis.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "core/sqlhelpers.h"
#include "invoicing/szamlanyilv.h"
#include "platform/db/connection.h"
#include "platform/widgets/registergrid.h"
#include "tests/support/testenv.h"

namespace {

// Messages are printed and questions answered No: the run never waits for a user.

double ido(int n, const std::function<void()>& f) { return meres::ido(n, [&](int) { f(); }); }
using meres::kiir;
void olvas(db::Connection& c, const QString& sql) { meres::olvas(c, sql); }

const QString kMezok =
    "sz.id,sz.szamlaszam,sz.ugyfelid,sz.ugyfelnev,sz.kelt,sz.teljesites,sz.esedekesseg,sz.kiegyenlites,sz.felhasznalonev,"
    "sz.netto,sz.afa,sz.brutto,(sz.fizetendo-sz.kiegyenlitve) kintlevoseg,sz.peldanyszam,sz.hivatkozasiszam,"
    "sz.hivatkozasjelzo,sz.buildno,sz.tizedesbeallitasok,sz.navstatus,sz.eszamlafile,sz.kikuldve,"
    "(select f.megnevezes from fizmod f where f.id=sz.fizmodkod) fizetesimod,'' allapot,'' calcnavstatus,'' calcszlatipus";

// What the register's build runs: the working table from the invoices, its count, the page the
// cursor lands on (the last) and the first one, and the totals.
void alapStatements(db::Connection& c, const QString& feltetel, const QString& rendezes) {
  TempTablaTorles(c, "tempszamlak");
  c.createTempFromSelect("tempszamlak", "select " + kMezok + " from szamla sz where sz.id>0 AND (sz.tipusinfo<>'F') " + feltetel);
  c.scalar("select count(*) from tempszamlak");
  const QString lap = QString::number(RegisterGridModel::kLapMeret);
  olvas(c, "select * from tempszamlak order by " + rendezes + " ASC, ID ASC limit " + lap);
  olvas(c, "select * from tempszamlak order by " + rendezes + " DESC, ID DESC limit " + lap);
  c.scalar("select sum(NETTO),sum(AFA),sum(BRUTTO),sum(KINTLEVOSEG) from tempszamlak");
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const bool kicsi = app.arguments().contains(QStringLiteral("--small"));
  const int szamlak = kicsi ? 2000 : 100000;
  const int ismetles = kicsi ? 3 : 9;
  testsupport::TempEnv env;
  const db::ConnectParams p = benchceg::SzerverMunkamenet();
  TMainFormState& m = Munkamenet();
  m.VegosszegTizedes = 2;
  // The postcode file of the new company: the source tree's data folder (build/bin/bench is three below).
  m.ProgramUtvonal =
      qEnvironmentVariable("BRENVIK_SOURCE_DIR", QCoreApplication::applicationDirPath() + "/../../..") + "/data";
  db::Connection& c = DataModule1().MainConnection;
  const QString nev = testsupport::uniqueDbName(QStringLiteral("bench_szamlanyilv"));
  if (!AdatbazisMegnyitasVagyLetrehozas(c, nev, nullptr) || !CegesAdatbazisEllenorzes(c, nullptr, true)) {
    std::fprintf(stderr, "set-up failed: %s\n", qPrintable(c.lastError()));
    return 1;
  }
  int eredmeny = 0;
  {
    // Two years of invoices, half of them this year; five lines each.
    const QDate ev0(QDate::currentDate().year() - 1, 1, 1);
    int n = 0;
    const bool ok =
        c.insertRows("SZAMLA",
                     {"SZAMLASZAM", "SZAMLAEV", "SZAMLASORSZAM", "KIALLITONEV", "KIALLITOADATOK", "UGYFELID", "UGYFELNEV",
                      "UGYFELADATOK", "FIZMODKOD", "KELT", "TELJESITES", "ESEDEKESSEG", "NETTO", "AFA", "BRUTTO", "FIZETENDO",
                      "KIEGYENLITVE", "TIZEDESBEALLITASOK", "TIPUSINFO", "PELDANYSZAM"},
                     [&](QVariantList& s) {
                       if (n == szamlak) return false;
                       const QDate kelt = ev0.addDays((n * 730LL) / szamlak);
                       const double netto = 1000 + (n * 37) % 90000;
                       s << QString("A%1/%2").arg(kelt.year()).arg(n + 1, 5, 10, QChar('0')) << kelt.year() << n + 1 << "K"
                         << "K" << 0 << QString("Vevő %1 Kft.").arg((n * 7919) % 997) << "V" << 1 << kelt << kelt
                         << kelt.addDays(15) << netto << netto * 0.27 << netto * 1.27 << netto * 1.27
                         << (n % 3 ? netto * 1.27 : 0.0) << "0202" << "G" << 1;
                       ++n;
                       return true;
                     }) &&
        [&] {
          int t = 0;
          return c.insertRows("SZAMLATETEL",
                              {"SZAMLAFEJID", "TERMEKID", "TERMEKNEV", "MEE", "MENNYISEG", "EGYSEGARNETTO", "EGYSEGARBRUTTO",
                               "NETTO", "AFA", "BRUTTO", "ORIGEGYSEGARNETTO", "ORIGEGYSEGARBRUTTO", "AFAKOD", "KEDVEZMENY"},
                              [&](QVariantList& s) {
                                if (t == szamlak * 5) return false;
                                s << t / 5 + 1 << 0 << QString("Termék %1").arg(t % 1234) << "db" << 1 << 200 << 254 << 200
                                  << 54 << 254 << 200 << 254 << 1 << 0;
                                ++t;
                                return true;
                              });
        }();
    if (!ok) {
      std::fprintf(stderr, "fill: %s\n", qPrintable(c.lastError()));
      eredmeny = 1;
    } else {
      TSzamlanyilvForm f(nullptr);
      f.InduloElsoalaphelyzet();
      f.show();
      const QString ev = QString::number(QDate::currentDate().year());
      const QString evFeltetel = " AND sz.kelt>=" + SQLDatum(QDate(ev.toInt(), 1, 1)) +
                                 " AND sz.kelt<" + SQLDatum(QDate(ev.toInt() + 1, 1, 1)) + " ";
      const int sorok = f.SorokSzama();

      const double nyitas = ido(ismetles, [&] { f.Frissites(); });
      const double nyitasAlap = ido(ismetles, [&] { alapStatements(c, evFeltetel, "KELT"); });
      kiir("opening, default filter", nyitas, nyitasAlap);

      f.Szuro.NettoTol = "50000";
      const double szures = ido(ismetles, [&] { f.Frissites(); });
      const double szuresAlap = ido(ismetles, [&] { alapStatements(c, evFeltetel + " AND sz.netto>=50000", "KELT"); });
      kiir("filter change (net amount from)", szures, szuresAlap);
      f.Szuro.NettoTol.clear();
      f.Frissites();

      const double rendezes = ido(ismetles, [&] { f.Rendezes("UGYFELNEV", "ASC"); });
      // A sort re-reads the open working table: its count, the place of the current row and the
      // page around it.
      const QVariant nev = f.wwDBGrid1->AktualisErtek("UGYFELNEV"), id = f.wwDBGrid1->AktualisErtek("ID");
      const QString lap = QString::number(RegisterGridModel::kLapMeret);
      const double rendezesAlap = ido(ismetles, [&] {
        c.scalar("select count(*) from tempszamlak");
        const int hely =
            c.scalar("select count(*) from tempszamlak where UGYFELNEV<? or (UGYFELNEV=? and ID<?)", {nev, nev, id}).toInt();
        if (hely < 0) return;
        auto q = c.select("select * from tempszamlak where UGYFELNEV>? or (UGYFELNEV=? and ID>=?) "
                          "order by UGYFELNEV ASC, ID ASC limit " + lap,
                          {nev, nev, id});
        while (q && q->next()) q->value(0);
      });
      kiir("sort change (partner name)", rendezes, rendezesAlap);

      // The totals are one statement of the build: its share of the opening.
      const double osszeg = ido(ismetles, [&] {
        c.scalar("select sum(NETTO),sum(AFA),sum(BRUTTO),sum(KINTLEVOSEG) from tempszamlak");
      });
      std::printf("totals: %.1f ms of the opening's %.1f ms\n", osszeg, nyitas);
      std::printf("invoices: %d (listed %d), engine: %s\n", szamlak, sorok, qPrintable(c.engine().name()));
      if (sorok == 0) eredmeny = 1;
      f.close();
    }
  }
  c.close();
  testsupport::testEngine().endConnections(p, nev, nullptr);
  testsupport::testEngine().dropDatabase(p, nev, nullptr);
  return eredmeny;
}
