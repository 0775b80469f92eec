/*
 * Opens the system or a company database, creating it when the connect attempt fails, and answers
 * questions about the server such as its data folder or a database's version. The opening logs in
 * to "master" on the shared SzerverConnection, connects the caller's own connection, and closes
 * the server login again. A fallback password that works goes into the session state, from which
 * Adatforras() hands it to the later connects, so the login has to come first.
 */
#include "core/adatbazis.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QCursor>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QStringDecoder>

#include "core/common.h"
#include "core/dmunit.h"
#include "core/folyamatjelzo.h"
#include "core/mainform_state.h"
#include "core/sqlhelpers.h"
#include "platform/backup/mentesfajlok.h"
#include "platform/db/connection.h"
#include "platform/db/sqliteengine.h"

namespace {

// The hourglass for the scope of a step (only where there is a screen to show it on).
class Homokora {
 public:
  // The cast gives null in a program that runs on a plain QCoreApplication, where override cursors
  // cannot be used.
  Homokora() : aktiv_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (aktiv_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~Homokora() { Vege(); }
  // Override cursors form a stack in Qt, so each set needs exactly one restore. Clearing the flag
  // keeps the destructor from restoring a second time after an early call.
  void Vege() {
    if (aktiv_) QGuiApplication::restoreOverrideCursor();
    aktiv_ = false;
  }

 private:
  bool aktiv_;
};

// The connection's own login values, pointed at "master" so that a request about a database does
// not depend on being connected to it. A connection without a data source gets the session's
// values instead.
db::ConnectParams SzerverParameterek(db::Connection& kapcsolat) {
  db::ConnectParams p = kapcsolat.params();
  if (p.dataSource.isEmpty()) return Adatforras().Parameterek();
  p.database = QStringLiteral("master");
  return p;
}

}  // namespace

QString RendszerAdatbazisNev() { return mentes::RendszerAdatbazisNev(); }

void Folyamatszoveg(Folyamatjelzo* jelzo, const QString& szoveg) {
  if (jelzo) jelzo->FolyamatLepes(szoveg);
}

QString AlapertelmezettSQLJelszo() {
  return RegistryOlvas(0, QString(), QStringLiteral("Alapértelmezett SQL jelszó"), QString());
}

QString RegiAlapertelmezettSQLJelszo() {
  return RegistryOlvas(0, QString(), QStringLiteral("Régi alapértelmezett SQL jelszó"), QString());
}

int SQLSzolgaltatasInditas(const TAdatforras& forras, Folyamatjelzo* cimke) {
  // There is no service to start: SQLite needs its data folder, PostgreSQL must answer.
  Folyamatszoveg(cimke, QStringLiteral("Adatbázis-kiszolgáló futásának ellenőrzése"));
  return forras.Motor->startLocalServer(forras.Parameterek(), nullptr) ? 1 : -1;
}

// Only ASCII letters and digits are kept, and accented letters are dropped, not replaced. "Kék
// Hold Kft." gives "ok_brenvik_KkHoldKft"; if that is taken, the next candidates end in 2, then 3.
QString UjAdatbazisNev(const QString& cegnev) {
  QString kept;
  for (const QChar c : cegnev) {
    if (kept.size() >= 15) break;
    const char16_t u = c.unicode();
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) kept += c;
  }
  // A company name without a single ASCII letter or digit would leave only the common prefix, so
  // it gets "DB" and a random number from 0 to 99998.
  if (kept.isEmpty()) kept = QStringLiteral("DB") + QString::number(QRandomGenerator::global()->bounded(99999));
  const QString alap = QStringLiteral("ok_brenvik_") + kept;
  db::Connection& r = DataModule1().RendszerConnection;
  // A name is taken when a company has it, and also when such a database is left on the server
  // (a company whose database could not be dropped): a new company never opens another's data.
  auto foglalt = [&r](const QString& nev) {
    if (RekordokSzama(r, QStringLiteral("ID"), QStringLiteral("CEGEK"),
                      QStringLiteral("ADATBAZIS='") + SQLSzoveg(nev) + '\'') > 0)
      return true;
    // The server is asked only when the company table does not have the name and the connection is
    // open.
    return r.isOpen() && r.engine().databaseExists(SzerverParameterek(r), nev, nullptr);
  };
  QString jelolt = alap;
  for (int szam = 2; foglalt(jelolt); ++szam) jelolt = alap + QString::number(szam);
  return jelolt;
}

namespace {

// Step 1: the login to the server on SzerverConnection.
bool SzerverBejelentkezes() {
  TMainFormState& m = Munkamenet();
  const TAdatforras f = Adatforras();
  db::Connection& szerver = DataModule1().SzerverConnection;
  const QString master = QStringLiteral("master");
  const QString sqlpass = RegistryOlvas(0, QString(), QStringLiteral("SQLPASS"), QString());
  const QString oldsqlpass = RegistryOlvas(0, QString(), QStringLiteral("OLDSQLPASS"), QString());
  // A stored password, or a mark left by an earlier successful attempt, means there is nothing to
  // find out: one attempt with the session's password decides.
  if (!sqlpass.isEmpty() || !oldsqlpass.trimmed().isEmpty())
    return AdatbazisKapcsolodas(szerver, f.Jelszo, f.Felhasznalo, master, f.Adatforras, false);

  // The first connection from this computer: the configured password, then the installation's
  // older default, then the empty one. A server that took longer than 0.0001 day to refuse the
  // first attempt is taken as unreachable.
  QElapsedTimer ido;
  ido.start();
  if (AdatbazisKapcsolodas(szerver, f.Jelszo, f.Felhasznalo, master, f.Adatforras, true)) {
    RegistryIr(0, QString(), QStringLiteral("OLDSQLPASS"), QStringLiteral("0"));
    return true;
  }
  // 0.0001 day is 0.0001 * 86,400,000 = 8640 milliseconds. Stopping here spares the user two more
  // long waits.
  if (ido.elapsed() > 8640) {
    KiszolgaloHibaUzenet(f.Adatforras);
    return false;
  }
  const QString regi = RegiAlapertelmezettSQLJelszo();
  if (!regi.isEmpty() && regi != f.Jelszo && AdatbazisKapcsolodas(szerver, regi, f.Felhasznalo, master, f.Adatforras, true)) {
    // The session has to take over the password that worked, because the database connect that
    // follows reads it through Adatforras().
    m.SQLJelszo = regi;
    // At the next start "1" makes AdatforrasBeolvasas choose the older default when no SQLPASS is
    // stored; "0" above leaves the current default in use.
    RegistryIr(0, QString(), QStringLiteral("OLDSQLPASS"), QStringLiteral("1"));
    return true;
  }
  if (AdatbazisKapcsolodas(szerver, QString(), f.Felhasznalo, master, f.Adatforras, false)) {
    m.SQLJelszo.clear();
    RegistryIr(0, QString(), QStringLiteral("SQLPASS"), QString());
    return true;
  }
  return false;
}

}  // namespace

// Each pass of the loop first tries to connect. When that fails, it creates the database and the
// next pass connects to it, so a new database normally takes two passes. A failed step sets
// sikertelen, which ends the loop with the result still false.
bool AdatbazisMegnyitasVagyLetrehozas(db::Connection& kapcsolat, const QString& nev, Folyamatjelzo* cimke,
                                      bool* kiszolgaloHiba) {
  TMainFormState& m = Munkamenet();
  db::Connection& szerver = DataModule1().SzerverConnection;
  if (kiszolgaloHiba) *kiszolgaloHiba = false;
  Folyamatszoveg(cimke, QStringLiteral("Kapcsolódás a kiszolgálóhoz"));
  if (!SzerverBejelentkezes()) {
    szerver.close();
    if (kiszolgaloHiba) *kiszolgaloHiba = true;
    return false;
  }
  // The loop below runs only while this connection is closed, so one still open to another
  // database would skip the work.
  kapcsolat.close();
  const bool rendszer = nev.compare(RendszerAdatbazisNev(), Qt::CaseInsensitive) == 0;
  const QString fajta = rendszer ? QStringLiteral("Rendszeradatbázis") : QStringLiteral("Céges adatbázis");
  // A database name comes from the company table: it must be a plain name before it reaches
  // the server or names a file.
  if (!db::isSafeIdentifier(nev)) {
    Figyelmeztetes(QStringLiteral("Nem sikerült a kapcsolódás az adatbázishoz (") + nev + ")!");
    szerver.close();
    return false;
  }
  const db::Engine& motor = szerver.engine();
  const db::ConnectParams sp = SzerverParameterek(szerver);
  bool eredmeny = false;
  bool sikertelen = false;
  while (!kapcsolat.isOpen() && !sikertelen) {
    Folyamatszoveg(cimke, QStringLiteral("Kapcsolódás a ") + fajta + QStringLiteral("hoz"));
    const TAdatforras f = Adatforras();
    if (AdatbazisKapcsolodas(kapcsolat, f.Jelszo, f.Felhasznalo, nev, f.Adatforras, true)) {
      // The result is the answer of the accent check, so false can be returned while the
      // connection itself is open.
      eredmeny = EkezetVizsgalat(kapcsolat);
      break;
    }
    Folyamatszoveg(cimke, fajta + QStringLiteral(" létrehozása"));
    const QString mappa = SQLAdatUtvonal(szerver);
    if (mappa.trimmed().isEmpty()) {
      Figyelmeztetes(QStringLiteral("Nem sikerült az adatbázis-kiszolgáló adat útvonalának megállapítása!") + '\r' +
                     QStringLiteral("Ellenőrizze, hogy az adatbázis-kiszolgáló (PostgreSQL) telepítése, illetve az SQLite "
                                    "adatmappa rendben van!"));
      sikertelen = true;
      break;
    }
    // Lives until the end of this pass, so the cursor is back to normal before the next connect
    // attempt.
    Homokora homokora;
    // The order of the tests matters: the question appears only with -RESET and only for a company
    // database, and nothing is dropped without the user's consent.
    if (m.ResetKapcsolo && !rendszer &&
        Kerdes(QStringLiteral("Biztos benne, hogy törölni kívánja ezt az adatbázist: ") + nev + '\r' +
                   QStringLiteral("(Az adatbázisban lévő összes adat el fog veszni!)"),
               QStringLiteral("Figyelem"), false))
      motor.dropDatabase(sp, nev, nullptr);
    // QFile works on paths of this computer, so files named by a remote server must not be looked
    // for or removed here.
    if (Adatforras().EzASzamitogep) {
      // Files of an earlier installation that would be in the way of the new database.
      const QStringList fajlok = motor.databaseFiles(sp, nev);
      bool van = false;
      for (const QString& f : fajlok) van = van || QFile::exists(f);
      // van has to be tested first: it proves that the list is not empty, which first() requires.
      // The files are removed only if the first one is not in use and the user agrees.
      if (van && !AdatbazisFajlHasznalatban(szerver, fajlok.first()) &&
          Kerdes(QStringLiteral("A program korábbi telepítésből fent maradt fájlokat érzékelt, melyek akadályozhatják az új "
                                "üres adatbázis létrehozását:") +
                     QStringLiteral("\r\r") + fajlok.join('\r') + QStringLiteral("\r\r") +
                     QStringLiteral("Kívánja törölni ezeket a fájlokat?"),
                 QStringLiteral("Figyelem"), true))
        for (const QString& f : fajlok) QFile::remove(f);
    }
    // The engine applies its own after-creation settings and removes a half-made database.
    QString hiba;
    if (!motor.createDatabase(sp, nev, &hiba)) {
      Figyelmeztetes(QStringLiteral("Nem sikerült a ") + fajta + QStringLiteral(" létrehozása!"));
      sikertelen = true;
    }
  }
  // The server login served only the creation; the caller goes on with its own connection.
  szerver.close();
  return eredmeny;
}

// Sends the letter "ő" to the server and compares what comes back. True means that the program may
// go on, either because the letter survived or because the user accepted the damage.
bool EkezetVizsgalat(db::Connection& kapcsolat) {
  const QString kulcs = QStringLiteral("Ékezet vizsgálat induláskor");
  if (RegistryOlvas(1, QStringLiteral("Beállítások"), kulcs, QStringLiteral("1")) != QLatin1String("1")) return true;
  auto q = kapcsolat.select(QStringLiteral("select 'ő' as test"));
  // A failed query or an empty answer counts as passed, because it tells nothing about the
  // accents.
  if (!q || !q->next() || q->value(0).toString() == QStringLiteral("ő")) return true;
  const QString kerdes =
      QStringLiteral("Az operációs rendszer \"non-Unicode\" területi beállítása nem magyar nyelvre van állítva, emiatt "
                     "bizonyos ékezetek (pl. ő betű) nem lesznek megfelelők!") +
      '\r' +
      QStringLiteral("Javasoljuk, hogy a program futtatása előtt feltétlen állítsa át az operációs rendszer \"non-Unicode\" "
                     "területi beállítását (is) magyar nyelvre!") +
      QStringLiteral("\r\r") + QStringLiteral("Biztosan futtatni kivánja a programot a nem megfelelő ékezet beállításokkal?");
  if (!Kerdes(kerdes, QStringLiteral("Figyelem"), false)) return false;
  // Stored only after a yes, which switches the check off for later starts. After a refusal the
  // question comes again.
  RegistryIr(1, QStringLiteral("Beállítások"), kulcs, QStringLiteral("0"));
  return true;
}

// A closed connection gives an empty path, which the database creation treats as an unknown data
// folder and stops.
QString SQLAdatUtvonal(db::Connection& kapcsolat) {
  if (!kapcsolat.isOpen()) return QString();
  return kapcsolat.engine().dataFolder(SzerverParameterek(kapcsolat));
}

bool AdatbazisFajlHasznalatban(db::Connection& kapcsolat, const QString& utvonal) {
  return kapcsolat.engine().fileInUse(SzerverParameterek(kapcsolat), utvonal);
}

QString AdatbazisVerzio(db::Connection& kapcsolat, const QString& nev) {
  // "master" is accepted in any letter case without the name check; another name that is not a
  // plain identifier gives an empty version and never reaches the engine.
  if (nev.compare(QLatin1String("master"), Qt::CaseInsensitive) != 0 && !db::isSafeIdentifier(nev)) return QString();
  return kapcsolat.engine().databaseVersion(SzerverParameterek(kapcsolat), nev, nullptr);
}

bool AdatbazisKapcsolatokBontasa(db::Connection& kapcsolat, const QString& nev) {
  if (!db::isSafeIdentifier(nev)) return false;
  return kapcsolat.engine().endConnections(SzerverParameterek(kapcsolat), nev, nullptr);
}

// The statements are first collected from the whole file and then run as one batch, so a file that
// cannot be opened leaves the table untouched.
bool IranyitoszamokBetoltese(db::Connection& kapcsolat, const QString& fajl) {
  QFile f(QDir(Munkamenet().ProgramUtvonal).filePath(fajl));
  if (!f.open(QIODevice::ReadOnly)) {
    Figyelmeztetes(QStringLiteral("Az irányítószámokat tartalmazó fájl (") + fajl + QStringLiteral(") megnyitása nem sikerült!"));
    return false;
  }
  QStringDecoder cp1250("windows-1250");
  const QString tartalom = cp1250(f.readAll());
  f.close();
  QStringList utasitasok;
  for (QString sor : tartalom.split('\n')) {
    // Splitting at the line feed leaves the carriage return of a Windows line break, which would
    // otherwise be stored as part of the town.
    if (sor.endsWith('\r')) sor.chop(1);
    if (sor.isEmpty()) continue;  // the line break at the end of the file makes no row
    // "1011|Budapest" has the bar at position 4, giving postcode "1011" and town "Budapest". A
    // line without a bar becomes a town with an empty postcode.
    const int jel = int(sor.indexOf('|'));
    const QString irsz = jel < 0 ? QString() : sor.left(jel);
    const QString varos = jel < 0 ? sor : sor.mid(jel + 1);
    utasitasok << QStringLiteral("INSERT INTO IRSZ (IRSZ,VAROS) VALUES ('") + SQLSzoveg(irsz) + QStringLiteral("','") +
                      SQLSzoveg(varos) + QStringLiteral("')");
  }
  return kapcsolat.execBatch(utasitasok);
}
