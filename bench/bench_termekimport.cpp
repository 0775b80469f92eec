// Importing 20,000 new products from a workbook of our own writer through the import wizard
// (reading, the cell checks, the staging table and the preview, the write in one transaction)
// on SQLite, against inserting the same rows with one prepared statement in one transaction.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bench/benchceg.h"
#include "bench/meres.h"
#include "core/adatbazis.h"
#include "core/cegesadatbazis.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "core/rendszeradatbazis.h"
#include "masterdata/termekimport.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogservice.h"
#include "platform/xls/workbook.h"

int main(int argc, char** argv) {
  QTemporaryDir dir;
  benchceg::Kornyezet(dir);
  QApplication app(argc, argv);
  const bool small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
  const int n = small ? 200 : 20000;
  // Questions are answered yes; information messages are not printed.
  platform::DialogService::install(std::make_unique<meres::Kiiro>(platform::Answer::Yes, false));
  if (!benchceg::Letrehozas()) return 1;
  TMainFormState& m = Munkamenet();
  m.EgysegarTizedes = 2;
  db::Connection& k = DataModule1().MainConnection;
  const db::Engine& e = k.engine();
  const int afa = k.scalar("select min(id) from afakulcs where kulcs=27").toInt();
  // name, unit, net price, VAT key, code, group: ten groups over the rows.
  xls::Workbook wb;
  xls::Worksheet& s = wb.sheet();
  for (int i = 0; i < n; ++i) {
    s.setText(i + 1, 0, QStringLiteral("Termék %1").arg(i));
    s.setText(i + 1, 1, QStringLiteral("db"));
    s.setNumber(i + 1, 2, 100 + i * 0.25);
    s.setText(i + 1, 3, QStringLiteral("27"));
    s.setText(i + 1, 4, QStringLiteral("K%1").arg(i));
    s.setText(i + 1, 5, QStringLiteral("Csoport %1").arg(i % 10));
  }
  const QString fajl = dir.filePath("termekek.xls");
  if (!wb.save(fajl)) return 1;

  double import = 0, olvasas = 0;
  // Page 1 and the column lists; a first reading of one row stores the settings, as a user's
  // earlier import has, so that the timed run measures the rows.
  const auto oldalKetto = [&](TTermekImportForm& f, int utolso) {
    f.show();
    f.EditXLSFile->setText(fajl);
    f.EditInduloSor->setText("2");
    f.EditZaroSor->setText(QString::number(utolso));
    f.TovabbBtnClick();
    const char* oszlopok[][2] = {{"MEGNEVEZES", "A"}, {"MEE", "B"}, {"NETTOAR", "C"}, {"AFAKOD", "D"}, {"TERMEKKOD", "E"},
                                 {"TCSOP1", "F"}};
    for (auto& o : oszlopok) f.OszlopCombo(o[0])->setCurrentText(o[1]);
  };
  {
    TTermekImportForm f('U');
    oldalKetto(f, 2);
    f.TovabbBtnClick();
    f.reject();
  }
  // Medians of a few runs: the machine is shared.
  const int futas = small ? 1 : 5;
  QList<double> importok, olvasasok, alapok;
  for (int x = 0; x < futas; ++x) {
  k.exec("delete from termek");
  {
    TTermekImportForm f('U');
    oldalKetto(f, n + 1);
    QElapsedTimer t;
    t.start();
    f.TovabbBtnClick();  // reads, checks and stages; an empty log moves on to the preview
    if (f.Oldal() != 3) {
      std::fprintf(stderr, "the reading stopped on page %d\n", f.Oldal() + 1);
      return 1;
    }
    olvasas = t.nsecsElapsed() / 1e6;
    f.TovabbBtnClick();  // writes
    import = t.nsecsElapsed() / 1e6;
    if (k.scalar("select count(*) from termek").toInt() != n) {
      std::fprintf(stderr, "the import wrote %d rows\n", k.scalar("select count(*) from termek").toInt());
      return 1;
    }
  }
  importok << import;
  olvasasok << olvasas;
  k.exec("delete from termek");
  QElapsedTimer t;
  t.start();
  int i = 0;
  const bool ok = k.insertRows("termek", {"MEGNEVEZES", "MEE", "NETTOAR", "BRUTTOAR", "AFAKOD", "TERMEKKOD", "CSOPORT1", "BUILDNO"},
                               [&](QVariantList& r) {
                                 if (i >= n) return false;
                                 const double netto = 100 + i * 0.25;
                                 r = {QStringLiteral("Termék %1").arg(i), "db", netto, netto * 1.27, afa,
                                      QStringLiteral("K%1").arg(i), 1 + i % 10, 0};
                                 ++i;
                                 return true;
                               });
  if (!ok) return 1;
  alapok << t.nsecsElapsed() / 1e6;
  }
  const auto median = [](QList<double> l) {
    std::sort(l.begin(), l.end());
    return l.at(l.size() / 2);
  };
  import = median(importok);
  olvasas = median(olvasasok);
  const double alap = median(alapok);
  std::printf("product import of %d rows (%s): %.2fx (%.0f ms, of which reading and checking %.0f ms, against one prepared "
              "insert %.0f ms)\n",
              n, qPrintable(e.name()), import / alap, import, olvasas, alap);
  return 0;
}
