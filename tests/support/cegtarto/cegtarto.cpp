// A second program that holds a company database open, as another workstation's program does,
// for the tests of deleting and restoring a company somebody else works in.
//   brenvik_cegtarto <engine> <data source> <login> <database>
// The password comes from BRENVIK_PG_PASSWORD, the SQLite data folder from BRENVIK_DATA_DIR.
// It reads the database, prints "nyitva" and keeps the connection until its standard input
// closes or gives a line; it exits with 1 when the database could not be opened.
#include <cstdio>
#include <iostream>
#include <string>

#include <QCoreApplication>

#include "platform/db/connection.h"
#include "platform/db/engine.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList a = app.arguments();
  if (a.size() != 5) {
    std::fprintf(stderr, "használat: brenvik_cegtarto <motor> <adatforrás> <login> <adatbázis>\n");
    return 2;
  }
  db::Connection c(QStringLiteral("MasikMunkaallomas"), &db::engineByName(a[1]));
  QString hiba;
  if (!c.open(db::ConnectParams{a[3], qEnvironmentVariable("BRENVIK_PG_PASSWORD"), a[4], a[2]}, &hiba) ||
      !c.scalar(QStringLiteral("select count(*) from beallitasok")).isValid()) {
    std::fprintf(stderr, "%s\n", qPrintable(hiba.isEmpty() ? c.lastError() : hiba));
    return 1;
  }
  std::printf("nyitva\n");
  std::fflush(stdout);
  std::string sor;
  std::getline(std::cin, sor);
  c.close();
  return 0;
}
