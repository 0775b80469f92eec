/*
 * Fills the connection settings in the session state at start-up and hands them out afterwards as
 * one value. Stored settings are read first, the command line overrides them, and server and
 * instance are derived last, so that they follow the final data source. Adatforras() builds a new
 * copy on each call, so a password changed during login shows in the next one.
 */
#include "core/adatforras.h"

#include "core/adatbazis.h"
#include "core/common.h"
#include "core/mainform_state.h"
#include "platform/db/sqliteengine.h"

TAdatforras Adatforras() {
  const TMainFormState& m = Munkamenet();
  TAdatforras f;
  f.Motor = m.AdatbazisMotor ? m.AdatbazisMotor : &db::currentEngine();
  f.Adatforras = m.SQLAdatforras;
  const db::DataSource ds = db::DataSource::parse(m.SQLAdatforras);
  f.Szerver = ds.server;
  f.Peldany = ds.instance;
  f.Felhasznalo = m.SQLFelhasznalo;
  f.Jelszo = m.SQLJelszo;
  f.EzASzamitogep = SzerverEzASzamitogep(m.SQLAdatforras);
  return f;
}

void AdatforrasBeolvasas(const QStringList& argumentumok, TMainFormState& m) {
  m.AdatbazisMotor = &db::currentEngine();
  m.SQLFelhasznalo = RegistryOlvas(0, QString(), QStringLiteral("SQLUSER"), QStringLiteral("sa"));
  const bool regi = RegistryOlvas(0, QString(), QStringLiteral("OLDSQLPASS"), QString()) == QLatin1String("1");
  m.SQLJelszo = RegistryOlvas(0, QString(), QStringLiteral("SQLPASS"), regi ? RegiAlapertelmezettSQLJelszo() : AlapertelmezettSQLJelszo());
  m.SQLAdatforras = RegistryOlvas(0, QString(), QStringLiteral("Adatforrás"), QString()).toUpper();
  ParancssorFeldolgozas(argumentumok, m);
  AdatforrasSzarmaztatas(m);
}

void ParancssorFeldolgozas(const QStringList& argumentumok, TMainFormState& m) {
  for (const QString& a : argumentumok) {
    // The upper-case copy serves only to recognise the switch. Login and password are cut from the
    // original argument and keep their case: "-pTitok" gives "Titok".
    const QString f = a.toUpper();
    if (f.startsWith(QLatin1String("-RESET")))
      m.ResetKapcsolo = true;
    else if (f.startsWith(QLatin1String("-KEPPDF")))
      m.KepPDFKapcsolo = true;
    else if (f.startsWith(QLatin1String("-U")))
      m.SQLFelhasznalo = a.mid(2);
    else if (f.startsWith(QLatin1String("-P")))
      m.SQLJelszo = a.mid(2);
    else if (f.startsWith(QLatin1String("-S")))
      m.SQLAdatforras = a.mid(2).toUpper().trimmed();
  }
}

// "PC1" becomes "PC1\OSKAVEL", while "PC1\TESZT" stays as it is. Run this once per reading: a name
// whose closing backslashes were cut off would get the instance added by a second run.
void AdatforrasSzarmaztatas(TMainFormState& m) {
  QString d = m.SQLAdatforras;
  if (d.trimmed().isEmpty())
    d = m.Szamitogepnev + QStringLiteral("\\OSKAVEL");
  else if (!d.contains('\\'))
    d += QStringLiteral("\\OSKAVEL");
  if (d.endsWith(QLatin1String("\\\\"))) d.chop(2);  // "SERVER\\": the default instance
  const db::DataSource ds = db::DataSource::parse(d);
  m.SzerverNev = ds.server;
  m.PeldanyNev = ds.instance;
  m.SQLAdatforras = d;
}

bool SzerverEzASzamitogep(const QString& adatforras) {
  const QString szerver = db::DataSource::parse(adatforras).server;
  const QString gep = Munkamenet().Szamitogepnev;
  // An unknown computer name must not match an empty server name, hence the isEmpty test.
  return db::isThisComputer(szerver) || (!gep.isEmpty() && szerver.compare(gep, Qt::CaseInsensitive) == 0);
}
