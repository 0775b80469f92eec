#pragma once
// Opening and creating the databases of the system: the login to the server with its
// first-connection attempts, the name of a new company database, the accent round trip, the
// server's data folder and files, a database's version, ending the connections to one, and
// loading the postcode file.
#include <QString>

#include "core/adatforras.h"

class Folyamatjelzo;
namespace db {
class Connection;
}

// The name of the system database, "ok_brenvik_rendszer" (the environment variable
// BRENVIK_RENDSZER_ADATBAZIS names another one for tests on a shared server).
QString RendszerAdatbazisNev();

// Starts the data source's database server when it does not run (the engine's "start the local
// server": for SQLite its data folder must exist or be made, for PostgreSQL a check that the
// server answers). The result is -1 when the server cannot be reached, else 1 (it runs). There
// is no service whose start could fail unexpectedly, so the user setting "Running"/"SQLAgent"
// is left as it is.
int SQLSzolgaltatasInditas(const TAdatforras& forras, Folyamatjelzo* jelzo);


// The two default passwords of the server login are settings of the installation (machine
// store, no section); empty when the installation gives none.
QString AlapertelmezettSQLJelszo();
QString RegiAlapertelmezettSQLJelszo();

// "ok_brenvik_" + up to 15 letters and digits of the company name (+ 2, 3, ... when taken).
QString UjAdatbazisNev(const QString& cegnev);

// Logs in to the server, connects the connection to the database and creates the database when
// it does not exist. False when the server, the database or the accent check failed.
// kiszolgaloHiba (when given) tells whether it failed because the server could not be reached
// with the connection settings of this computer.
bool AdatbazisMegnyitasVagyLetrehozas(db::Connection& kapcsolat, const QString& nev, Folyamatjelzo* jelzo,
                                      bool* kiszolgaloHiba = nullptr);

bool EkezetVizsgalat(db::Connection& kapcsolat);
QString SQLAdatUtvonal(db::Connection& kapcsolat);
bool AdatbazisFajlHasznalatban(db::Connection& kapcsolat, const QString& utvonal);
QString AdatbazisVerzio(db::Connection& kapcsolat, const QString& nev);
bool AdatbazisKapcsolatokBontasa(db::Connection& kapcsolat, const QString& nev);
// Loads the postcode file (program folder + file name, code page 1250, lines "postcode|town")
// into IRSZ in one transaction.
bool IranyitoszamokBetoltese(db::Connection& kapcsolat, const QString& fajl);

// Reports a step to the progress display (when there is one).
void Folyamatszoveg(Folyamatjelzo* jelzo, const QString& szoveg);
