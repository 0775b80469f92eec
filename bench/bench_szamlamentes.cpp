// Saving an invoice of 5 lines through the issuing window (transaction, numbering, split
// address, log row) 1,000 times on SQLite, against the bare INSERT statements of the same rows
// in one transaction.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "bench/benchceg.h"
#include "bench/meres.h"
#include "core/adatbazis.h"
#include "core/cegesadatbazis.h"
#include "core/common.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "core/rendszeradatbazis.h"
#include "invoicing/szamlakiallit.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogservice.h"

// Measures the average time of one invoice save through TSzamlaKiallitForm and divides it by the
// average time of plain inserts on the same connection. The environment has to be set before
// QApplication exists, and the dialog service is installed before the database is created, so
// questions are answered No without waiting for a user. The form is filled and prepared once, then
// saved n times; the baseline starts after the form's block has ended. A failed set-up,
// preparation or save ends the run with exit code 1.
int main(int argc, char** argv) {
  QTemporaryDir dir;
  benchceg::Kornyezet(dir);
  QApplication app(argc, argv);
  const bool small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
  const int n = small ? 20 : 1000;
  // Questions are printed too.
  platform::DialogService::install(std::make_unique<meres::Kiiro>(platform::Answer::No, true, true));
  if (!benchceg::Letrehozas()) return 1;
  db::Connection& k = DataModule1().MainConnection;
  const db::Engine& e = k.engine();
  // The first element names std::pair so that the list's element type can be deduced; the bare
  // braces after it rely on that.
  for (auto [kulcs, ertek] : {std::pair{"CEG_ADOSZAM", "12345676-2-41"}, {"CEG_IRSZ", "1111"}, {"CEG_VAROS", "Budapest"},
                              {"CEG_CIM", "Fő utca 1."}, {"NAVONLINE-USER", "tech"}, {"NAVONLINE-VEVOTAXCHECKINV", "0"}})
    BeallitasIr(kulcs, ertek);
  k.exec("insert into UGYFEL (SZLANEV,ADOSZAM,SZLAIRSZ,SZLAVAROS,SZLACIM) values ('Vevő Kft.','13579131-2-42','2000','Szentendre','Híd utca 2.')");
  const int vevo = int(k.lastInsertId("UGYFEL"));
  // Only the leading invoice id varies: 0 for the form's working rows, the real id in the
  // baseline. The values follow the order of tetelOszlopok, so the two strings must change
  // together. Each line is 1000 net plus 270 tax, 1270 gross.
  const QString sor = "(%1,0,'Munka','db',1,1000,1270,1000,270,1270,1000,1270,1,0)";
  const QString tetelOszlopok = "SZAMLAFEJID,TERMEKID,TERMEKNEV,MEE,MENNYISEG,EGYSEGARNETTO,EGYSEGARBRUTTO,NETTO,AFA,BRUTTO,"
                                "ORIGEGYSEGARNETTO,ORIGEGYSEGARBRUTTO,AFAKOD,KEDVEZMENY";
  double mentes = 0;
  {
    TSzamlaKiallitForm f;
    f.show();
    f.UgyfelAdatokBeallitasa(vevo, false);
    for (int i = 0; i < 5; ++i) k.exec("insert into tempszamlatetel (" + tetelOszlopok + ") values " + sor.arg(0));
    f.TetelekFrissitese();
    // Preparation runs once and before the timer starts, so the result holds the cost of
    // VeglegesMentes alone.
    if (!f.AdatmentesElokeszitese(false)) return 1;
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i)
      if (f.VeglegesMentes(false) <= 0) {
        std::fprintf(stderr, "save failed\n");
        return 1;
      }
    mentes = t.nsecsElapsed() / 1e6 / n;
    f.KerdesNelkuliBezaras = true;
    f.reject();
  }
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < n; ++i) {
    // One transaction per invoice, so a full run pays for 1,000 commits rather than one.
    db::Transaction tr(k);
    k.exec("insert into SZAMLA (SZAMLASZAM,SZAMLAEV,SZAMLASORSZAM,KIALLITONEV,KIALLITOADATOK,UGYFELID,UGYFELNEV,UGYFELADATOK,"
           "FIZMODKOD,KELT,TELJESITES,ESEDEKESSEG,TIZEDESBEALLITASOK) values (?,2024,?,'K','K',?,'V','V',2,'2024-03-05',"
           "'2024-03-05','2024-03-13','0200')",
           {"B" + QString::number(i), i, vevo});
    // Read before the next insert, because the five lines, the address row and the log row all
    // refer to this id.
    const int id = int(k.lastInsertId("SZAMLA"));
    for (int j = 0; j < 5; ++j) k.exec("insert into SZAMLATETEL (" + tetelOszlopok + ") values " + sor.arg(id));
    k.exec("insert into CIMBONTAS (FEJID,FEJTIPUS,VEVOADATOK,VEVO_IRSZ) values (?,'S','T','2000')", {id});
    k.exec("insert into NAVLOG (SZAMLAID,STATUS) values (?,'ISSUED')", {id});
    tr.commit();
  }
  const double alap = t.nsecsElapsed() / 1e6 / n;
  std::printf("invoice save of 5 lines (%s, %d times): %.2fx (%.2f ms each against bare inserts %.2f ms)\n", qPrintable(e.name()), n,
              mentes / alap, mentes, alap);
  return 0;
}
