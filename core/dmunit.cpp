/*
 * Keeps the program's three database connections in one lazily built module and puts connecting,
 * script running and small look-ups on top of them. The look-ups fetch their connection through
 * DataModule1(), while the connecting and script routines take one as a parameter.
 * AdatbazisKapcsolodas reopens a connection and goes by its object name to pick the failure
 * message or, for the server connection, to store the engine's decimal separator in the session.
 * TablaLetrehozas runs its script through SQLSzkriptFuttatas in a transaction and adds the message
 * for the user.
 */
#include "core/dmunit.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include "core/adatforras.h"
#include "core/common.h"
#include "core/mainform_state.h"

// AdatbazisKapcsolodas tells the connections apart by objectName(), so a renaming has to be
// followed there as well.
TDataModule1::TDataModule1()
    : MainConnection(QStringLiteral("MainConnection")),
      RendszerConnection(QStringLiteral("RendszerConnection")),
      SzerverConnection(QStringLiteral("SzerverConnection")) {
  setObjectName(QStringLiteral("DataModule1"));
}

void TDataModule1::MotorFrissites() {
  // Engines are compared by address, so a connection already on the current engine is left alone.
  // Motor has to be set before this runs.
  const db::Engine& e = *Adatforras().Motor;
  for (db::Connection* c : {&MainConnection, &RendszerConnection, &SzerverConnection})
    if (&c->engine() != &e) c->setEngine(e);
}

namespace {
TDataModule1* gDataModule = nullptr;
void dataModuleFelszabaditas() {
  delete gDataModule;
  // Cleared so that a later DataModule1() call builds a new module instead of returning a freed
  // one.
  gDataModule = nullptr;
}
}  // namespace

TDataModule1& DataModule1() {
  // Freed with the application object, while Qt's database registry still exists.
  if (!gDataModule) {
    gDataModule = new TDataModule1();
    qAddPostRoutine(dataModuleFelszabaditas);
  }
  return *gDataModule;
}

QString BeallitasOlvas(const QString& kulcs, const QString& alapertek) {
  return BeallitasOlvasKapcsolaton(DataModule1().MainConnection, kulcs, alapertek);
}

bool BeallitasIr(const QString& kulcs, const QString& ertek) {
  return BeallitasIrKapcsolaton(DataModule1().MainConnection, kulcs, ertek);
}

QString TamogatasiOldal() {
  return RegistryOlvas(0, QString(), QStringLiteral("Támogatási oldal"), QStringLiteral("www.oskavel.hu/tamogatas"));
}

bool AdatbazisKapcsolodas(db::Connection& kapcsolat, const QString& jelszo, const QString& felhasznalo,
                          const QString& adatbazis, const QString& adatforras, bool csendes) {
  // Qt's override cursor needs a GUI application; without one the connection is made with no
  // cursor change.
  const bool kurzor = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  if (kurzor) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  kapcsolat.close();
  db::ConnectParams p{felhasznalo, jelszo, adatbazis, adatforras};
  const bool ok = kapcsolat.open(p);
  // Restored before the messages below, so they do not appear under the wait cursor.
  if (kurzor) QGuiApplication::restoreOverrideCursor();
  if (!ok) {
    // With csendes set, failure is told by the return value alone. The name is compared without
    // regard to case, and any name but the two tested gets the plain database message.
    if (!csendes) {
      const QString nev = kapcsolat.objectName().toUpper();
      if (nev == QLatin1String("SZERVERCONNECTION"))
        KiszolgaloHibaUzenet(adatforras);
      else if (nev == QLatin1String("RENDSZERCONNECTION"))
        Figyelmeztetes(QStringLiteral("Nem sikerült a kapcsolódás a rendszeradatbázishoz (") + adatbazis + ")!");
      else
        Figyelmeztetes(QStringLiteral("Nem sikerült a kapcsolódás az adatbázishoz (") + adatbazis + ")!");
    }
    return false;
  }
  if (kapcsolat.objectName().compare(QLatin1String("SzerverConnection"), Qt::CaseInsensitive) == 0)
    SQLTizedesJelLekerdezes(kapcsolat);
  return true;
}

void KiszolgaloHibaUzenet(const QString& adatforras) {
  QStringList s;
  s << QStringLiteral("Nem sikerült a kapcsolódás a kiszolgálóhoz (") + adatforras + ")!" << QString()
    << QStringLiteral("Lehetséges okok:");
  const QString zaro = QStringLiteral("További információk a Súgóban, illetve a ") + TamogatasiOldal() +
                       QStringLiteral(" oldalon olvashatók!");
  // The causes depend on where the server runs: network reasons are listed for another machine,
  // while on this one a non-blank OLDSQLPASS setting selects the list with the restart advice,
  // which ends without the support page line.
  if (!SzerverEzASzamitogep(adatforras)) {
    s << QStringLiteral("- a kiszolgáló tűzfala blokkolja a számítógép hálózaton keresztül történő kapcsolódását")
      << QStringLiteral("- a kiszolgáló gép neve nem megfelelően lett megadva a telepítés során")
      << QStringLiteral("- a kiszolgáló gép nincs bekapcsolva")
      << QStringLiteral("- a kiszolgáló gépen az adatok tárolásához szükséges adatbázis-kiszolgáló (PostgreSQL) nincs elindítva vagy nincs feltelepítve")
      << QString() << zaro;
  } else if (!RegistryOlvas(0, QString(), QStringLiteral("OLDSQLPASS"), QString()).trimmed().isEmpty()) {
    s << QStringLiteral("- az Ön gépe éppen az operációs rendszer frissítését telepíti és újraindítást igényel") << QString()
      << QStringLiteral("Lehetséges megoldások:")
      << QStringLiteral("- Indítsa a programot olyan felhasználóként, akinek joga van az adatmappához és az adatbázis-kiszolgálóhoz!")
      << QStringLiteral("- Indítsa többször újra a számítógépet, illetve telepítse az összes operációs rendszer frissítést!")
      << QString()
      << QStringLiteral("Amennyiben ezek után sem tudja elindítani a programot, akkor az adatok tárolásához szükséges adatbázis-kiszolgáló (PostgreSQL) vagy az SQLite adatmappa megsérült, hívja ügyfélszolgálatunkat a díjmentes helyreállításhoz!");
  } else {
    s << QStringLiteral("- az adatok tárolásához szükséges adatbázis-kiszolgáló (PostgreSQL) nincs elindítva vagy nincs feltelepítve, illetve az SQLite adatmappa nem érhető el")
      << QStringLiteral("- az operációs rendszer (vagy egyéb) tűzfala blokkolja a program indítását") << QString() << zaro;
  }
  Figyelmeztetes(s.join(QStringLiteral("\r\n")));
}

void SQLTizedesJelLekerdezes(db::Connection& kapcsolat) {
  Munkamenet().SQLTizedesJel = kapcsolat.engine().decimalSeparator();
}

// Lines are gathered until a "GO" line and run as one batch: "create table a", "(id int)", "GO",
// "GO" give one exec, as the second batch is blank and skipped. The first failing batch ends the
// run with false and leaves t without its commit(); with tranzakcio false the batches before it
// were already run on their own.
bool SQLSzkriptFuttatas(db::Connection& kapcsolat, const QStringList& sorok, bool tranzakcio) {
  std::optional<db::Transaction> t;
  if (tranzakcio) {
    t.emplace(kapcsolat);
    if (!*t) return false;
  }
  QString gyujto;
  for (const QString& sor : sorok) {
    // Surrounding blanks are ignored but case is not: " GO " ends a batch, "go" is collected as
    // SQL.
    if (sor.trimmed() == QLatin1String("GO")) {
      if (!gyujto.trimmed().isEmpty() && !kapcsolat.exec(gyujto)) return false;
      gyujto.clear();
    } else {
      gyujto += sor + QStringLiteral("\r\n");
    }
  }
  // Text after the last "GO" is never run: every script ends with a "GO" line.
  return t ? t->commit() : true;
}

bool TablaLetrehozas(db::Connection& kapcsolat, const QString& tablaNev, const QStringList& sorok) {
  if (SQLSzkriptFuttatas(kapcsolat, sorok, true)) return true;
  Figyelmeztetes(QStringLiteral("Nem sikerült a ") + tablaNev + QStringLiteral(" tábla létrehozása!"));
  return false;
}

QString CegnevAzonositobol(int azonosito) {
  const QVariant v =
      DataModule1().RendszerConnection.scalar(QStringLiteral("select CEGNEV from CEGEK where id=") + QString::number(azonosito));
  // An invalid and a null result both come back as an empty string, so callers cannot tell them
  // apart.
  return v.isValid() && !v.isNull() ? v.toString() : QString();
}
