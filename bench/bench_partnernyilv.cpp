// The partner register over a company of 100,000 partners (--small: 2,000): opening it (working
// set built, first screen shown), a quick-search keystroke, a sort change and a quick-filter
// keystroke, each against the statements behind it run alone on the same connection. SQLite
// unless BRENVIK_TEST_ENGINE=postgresql (with BRENVIK_PG_HOST, _PORT, _USER, _PASSWORD).
#include <QApplication>
#include <QPushButton>
#include <QElapsedTimer>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "core/adatbazis.h"
#include "core/cegesadatbazis.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "core/sqlhelpers.h"
#include "invoicing/bizonylatkeresok.h"
#include "masterdata/partnernyilv.h"
#include "bench/benchceg.h"
#include "bench/meres.h"
#include "platform/db/connection.h"
#include "tests/support/testenv.h"

using meres::ido;
using meres::kiir;

namespace {

// Messages are printed and questions answered No: the run never waits for a user.



// The register's working-set statement for active partners, with an extra condition.
QString munkaSelect(const QString& feltetel) {
  return QStringLiteral(
             "select u.id,u.szlanev,u.szlaorszag,u.szlairsz,u.szlavaros,u.szlacim,u.posnev,u.posorszag,u.posirsz,u.posvaros,"
             "u.poscim,u.kapcsolattarto,u.telefon,u.fax,u.email,u.adoszam,u.euadoszam,u.kedvezmeny,u.torolt,u.fizmodkod,"
             "u.szamlazasimod,cast(NULL as varchar(1)) as megjegyzes,cast(NULL as varchar(1)) as megjegyzesszla,"
             "(select cs.megnevezes from csoportok cs where cs.id=u.csoport1) ucsop1, "
             "(select f.megnevezes from fizmod f where f.id=u.fizmodkod) fizetesimod, "
             "case u.szamlazasimod when 'P' then 'Papír' when 'E' then 'E-számla' else '' end calcszamlazasimod "
             "from ugyfel u where u.id>0 ") +
         feltetel + QStringLiteral(" AND u.torolt is null ");
}

// The statements of a working set alone: built, indexed, counted and its first page read.
void munkaTabla(db::Connection& c, const QString& tabla, const QString& select) {
  TempTablaTorles(c, tabla);
  c.createTempFromSelect(tabla, select);
  c.createSortIndex(tabla, QStringLiteral("SZLANEV"));
  c.scalar(QStringLiteral("select count(*) from ") + tabla);
  meres::olvas(c, QStringLiteral("select * from ") + tabla + QStringLiteral(" order by szlanev asc, id asc limit %1").arg(RegisterGridModel::kLapMeret));
}

void megjelenit(QWidget& w) {
  for (int i = 0; i < 100 && !(w.windowHandle() && w.windowHandle()->isExposed()); ++i) {
    QCoreApplication::processEvents();
    QThread::msleep(2);
  }
  w.repaint();
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const bool kicsi = app.arguments().contains(QStringLiteral("--small"));
  const int sorok = kicsi ? 2000 : 100000;
  const int ismetles = kicsi ? 3 : 11;
  testsupport::TempEnv env;
  const db::ConnectParams p = benchceg::SzerverMunkamenet();
  const db::Engine& motor = testsupport::testEngine();
  Munkamenet().ProgramUtvonal = QCoreApplication::applicationDirPath() + QStringLiteral("/../../../data");  // the postcode file
  db::Connection& k = DataModule1().MainConnection;
  const QString nev = testsupport::uniqueDbName(QStringLiteral("bench_partnernyilv"));
  if (!AdatbazisMegnyitasVagyLetrehozas(k, nev, nullptr) || !CegesAdatbazisEllenorzes(k, nullptr, true)) {
    std::fprintf(stderr, "set-up failed: %s\n", qPrintable(k.lastError()));
    return 1;
  }
  int eredmeny = 0;
  {
    const QStringList elejek = {"Ács", "Bódi", "Cseh", "Csizmár", "Dzsudzsák", "Éles", "Gyenes", "Kovács", "Lukács",
                                "Nagy", "Ónodi", "Őri", "Szabó", "Szűcs", "Tóth", "Varga", "Zsigmond", "Zsolnai"};
    const QStringList varosok = {"Budapest", "Szeged", "Pécs", "Győr", "Debrecen", "Eger", "Sopron"};
    int n = 0;
    k.insertRows(QStringLiteral("UGYFEL"),
                 {"SZLANEV", "SZLAORSZAG", "SZLAIRSZ", "SZLAVAROS", "SZLACIM", "ADOSZAM", "TELEFON", "EMAIL", "KEDVEZMENY",
                  "TOROLT"},
                 [&](QVariantList& sor) {
                   if (n == sorok) return false;
                   sor << QStringLiteral("%1 %2 Kft.").arg(elejek[n % elejek.size()]).arg((n * 7919) % sorok, 6, 10, QChar('0'))
                       << QStringLiteral("Magyarország") << QString::number(1000 + n % 9000) << varosok[n % varosok.size()]
                       << QStringLiteral("Fő utca %1.").arg(n % 200) << QStringLiteral("%1-2-42").arg(10000000 + n)
                       << QStringLiteral("+36 1 %1").arg(n) << QStringLiteral("p%1@example.hu").arg(n) << (n % 10)
                       << (n % 50 == 0 ? QVariant(QStringLiteral("T")) : QVariant());
                   ++n;
                   return true;
                 });
    const QString alapTabla = MunkaTablaNev(QStringLiteral("#benchugyfelek"));

    // Opening: the window built, its working set made and its first screen painted.
    const double nyitasAlap = ido(ismetles, [&](int) { munkaTabla(k, alapTabla, munkaSelect(QString())); });
    std::unique_ptr<TPartnernyilvForm> f;
    const double nyitas = ido(
        ismetles,
        [&](int) {
          f = std::make_unique<TPartnernyilvForm>(false);
          f->resize(1024, 600);
          f->show();
          megjelenit(*f);
        },
        [&] { f.reset(); });
    kiir("register opened", nyitas, nyitasAlap);
    if (f->SorokSzama() != sorok - sorok / 50) eredmeny = 1;
    const QString tabla = f->wwDBGrid1->Modell()->lekerdezes().tabla;

    // A quick-search keystroke in the name column: the first name with the typed beginning and
    // the count of the rows before it.
    const QStringList keresett = {"Sz", "Cs", "Zs", "Ő", "Dzs", "Lu", "Gy", "Ác"};
    const QString kk = k.engine().textSortKey(QStringLiteral("SZLANEV"));
    const QString kp = k.engine().textSortKey(QStringLiteral("?"));
    const QString szamlalas = QStringLiteral("SELECT (SELECT COUNT(*) FROM ") + tabla + QStringLiteral(" WHERE ") + kk +
                              QStringLiteral(" < ") + kp + QStringLiteral(") + (SELECT COUNT(*) FROM ") + tabla +
                              QStringLiteral(" WHERE ") + kk + QStringLiteral(" = ") + kp + QStringLiteral(" AND ID < ?)");
    const double keresAlap = ido(ismetles, [&](int i) {
      const QString s = keresett[i % keresett.size()];
      auto q = k.select(QStringLiteral("SELECT SZLANEV, ID FROM ") + tabla +
                            QStringLiteral(" WHERE SZLANEV >= ? AND SZLANEV LIKE ? ORDER BY SZLANEV ASC, ID ASC LIMIT 1"),
                        {s, s + '%'});
      if (q && q->next()) k.scalar(szamlalas, {q->value(0), q->value(0), q->value(1)});
    });
    const double keres = ido(ismetles, [&](int i) {
      f->KeresesAlkalmazas(keresett[i % keresett.size()]);
      f->wwDBGrid1->viewport()->repaint();
    });
    kiir("quick-search keystroke", keres, keresAlap);
    const double keresAdat = ido(ismetles, [&](int i) { f->KeresesAlkalmazas(keresett[(i + 3) % keresett.size()]); });
    kiir("quick-search keystroke without painting", keresAdat, keresAlap);

    // A sort change by a title click: the open working set re-read in the new order from the
    // current row. The first change to a column indexes it in the working set (timed once); the
    // figure is the median of the changes after, against counting the set and reading its first
    // page in that order on the same indexed table.
    const QStringList mezok = {"SZLAVAROS", "ADOSZAM", "SZLANEV"};
    const auto rendezes = [&](const QString& mezo) {
      f->wwDBGrid1->setCurrentIndex(f->wwDBGrid1->Modell()->index(0, 0));
      f->wwDBGrid1TitleButtonClick(mezo);
      f->wwDBGrid1->viewport()->repaint();
    };
    const double elsoRendez = ido(1, [&](int) { rendezes(QStringLiteral("SZLACIM")); });
    const double rendez = ido(ismetles, [&](int i) { rendezes(mezok[i % mezok.size()]); });
    const double rendezAlap = ido(ismetles, [&](int i) {
      const QString mezo = mezok[i % mezok.size()];
      k.scalar(QStringLiteral("select count(*) from ") + tabla);
      meres::olvas(k, QStringLiteral("select * from ") + tabla + QStringLiteral(" order by ") + mezo +
                   QStringLiteral(" asc, id asc limit %1").arg(RegisterGridModel::kLapMeret));
    });
    const double rendezAdat = ido(ismetles, [&](int i) {
      f->wwDBGrid1->setCurrentIndex(f->wwDBGrid1->Modell()->index(0, 0));
      f->wwDBGrid1TitleButtonClick(mezok[(i + 1) % mezok.size()]);
    });
    std::printf("first sort by a column (its index built): %.2f ms\n", elsoRendez);
    kiir("sort change", rendez, rendezAlap);
    kiir("sort change without painting", rendezAdat, rendezAlap);
    f->Rendezes(QStringLiteral("SZLANEV"), QStringLiteral("ASC"));

    // With the quick filter on, a keystroke rebuilds the working set on the typed name.
    f->Villamszures = true;
    const double szuresAlap = ido(ismetles, [&](int i) {
      munkaTabla(k, alapTabla, munkaSelect(QStringLiteral(" AND u.szlanev like '") + keresett[i % keresett.size()] +
                                           QStringLiteral("%' ")));
    });
    const double szures = ido(ismetles, [&](int i) {
      f->VillamSzures(keresett[i % keresett.size()]);
      f->wwDBGrid1->viewport()->repaint();
    });
    kiir("quick-filter keystroke", szures, szuresAlap);
    TempTablaTorles(k, alapTabla);
    f.reset();
    std::printf("partners: %d, engine: %s\n", sorok, qPrintable(motor.name()));
  }
  k.close();
  db::ConnectParams d = p;
  motor.endConnections(d, nev, nullptr);
  motor.dropDatabase(d, nev, nullptr);
  return eredmeny;
}
