#pragma once
// The data source of the run: the engine, the server and instance, the login, and whether the
// server is this computer. The start-up reads it once from the machine settings and the
// command line into the session state (AdatforrasBeolvasas); every routine that connects or
// asks about the server takes it from Adatforras().
#include <QString>
#include <QStringList>

#include "platform/db/engine.h"

struct TMainFormState;

struct TAdatforras {
  const db::Engine* Motor = nullptr;
  QString Adatforras;  // "SERVER\INSTANCE"
  QString Szerver;
  QString Peldany;
  QString Felhasznalo;
  QString Jelszo;
  bool EzASzamitogep = false;

  // The login values for one database of the server ("master": the server itself).
  db::ConnectParams Parameterek(const QString& adatbazis = QStringLiteral("master")) const {
    return db::ConnectParams{Felhasznalo, Jelszo, adatbazis, Adatforras};
  }
};

// The data source as the session holds it now.
TAdatforras Adatforras();

// The start-up's reading: the engine ("Adatbázis motor"), the machine settings "SQLUSER",
// "SQLPASS" (with "OLDSQLPASS" choosing the default) and "Adatforrás", then the command line,
// then server and instance.
void AdatforrasBeolvasas(const QStringList& argumentumok, TMainFormState& m);
// The command line: -RESET, -KEPPDF, -U<login>, -P<password>, -S<data source>.
void ParancssorFeldolgozas(const QStringList& argumentumok, TMainFormState& m);
// Data source, server and instance from SQLAdatforras (computer name + "\OSKAVEL" when empty).
void AdatforrasSzarmaztatas(TMainFormState& m);

// Whether the server part of a data source is this computer (compared exactly, without regard
// to case: "PC1" is not "PC10").
bool SzerverEzASzamitogep(const QString& adatforras);
