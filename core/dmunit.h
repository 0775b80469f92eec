#pragma once
// The application-wide data module: the three connections of the program and the routines
// that (re)connect them, explain a failed server connection and run the SQL scripts.
#include <QObject>
#include <QString>
#include <QStringList>

#include "platform/db/connection.h"

class TDataModule1 : public QObject {
  Q_OBJECT

 public:
  TDataModule1();
  // The current company's database; every company window's queries run on it.
  db::Connection MainConnection;
  // The system database "ok_brenvik_rendszer": companies, users, rights.
  db::Connection RendszerConnection;
  // The server itself; open only while a database is opened, created or restored.
  db::Connection SzerverConnection;

  // Title, default extension and filter of the e-invoice PDF download's save dialog.
  static QString EszamlaSaveDialogTitle() { return QStringLiteral("Elektronikus számla letöltése"); }
  static QString EszamlaSaveDialogFilter() { return QStringLiteral("PDF fájlok|*.pdf|Összes fájl|*.*"); }

  // The engine is read from the machine setting: after it changed, every connection follows it.
  void MotorFrissites();
};

// The one data module of the run (created on first use).
TDataModule1& DataModule1();

// A setting of the current company (BEALLITASOK on MainConnection); see BeallitasOlvasKapcsolaton.
QString BeallitasOlvas(const QString& kulcs, const QString& alapertek);
bool BeallitasIr(const QString& kulcs, const QString& ertek);

bool AdatbazisKapcsolodas(db::Connection& kapcsolat, const QString& jelszo, const QString& felhasznalo,
                          const QString& adatbazis, const QString& adatforras, bool csendes);
void KiszolgaloHibaUzenet(const QString& adatforras);
void SQLTizedesJelLekerdezes(db::Connection& kapcsolat);
bool SQLSzkriptFuttatas(db::Connection& kapcsolat, const QStringList& sorok, bool tranzakcio);
bool TablaLetrehozas(db::Connection& kapcsolat, const QString& tablaNev, const QStringList& sorok);
QString CegnevAzonositobol(int azonosito);

// The maker's support site named in the server-connection message (machine setting).
QString TamogatasiOldal();
