#pragma once
// The unattended backup run: backs up the system database and every company database of the
// installation into the folder of the automatic backups, with the same names and information
// files as the main program's automatic backups, and keeps the newest of each. It runs under a
// scheduler: there is no window, nothing is asked, and failures go to the error log.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/db/connection.h"

// One installed product the run works through.
struct ProgramSor {
  QString termekKulcs;  // "Brenvik": the settings key "Software\Oskavel\Brenvik"
  QString elotag;       // "ok_brenvik"
  QString programFajl;  // "brenvik", the main program in the program folder
  QString tipus;        // "S1"
  QString megjelenoNev; // "Brenvik"
};

class TMainForm {
 public:
  TMainForm();
  ~TMainForm();

  // The whole run; the exit code: 0 when every database due was backed up, 1 when any
  // failed, 2 for a command line without arguments (only the usage text).
  int FormCreate(const QStringList& argumentumok);
  // One product row; false when a database of it failed.
  bool ExecuteProcess(const ProgramSor& sor);
  bool Kapcsolodas(db::Connection& kapcsolat, const QString& jelszo, const QString& adatforras, const QString& adatbazis,
                   const QString& login);
  // Backs up the system database or the company of the current row into `utvonal`.
  bool AdatbazisMentes(const QString& utvonal, bool rendszer, const QString& utotag);
  void LOGMessage(const QString& uzenet);

  static QString DatumStamp(bool datum, const QDateTime& pillanat);
  static QString Cimresz(const QString& szoveg, const QString& elvalaszto);
  static QString Ertekresz(const QString& szoveg, const QString& elvalaszto);
  static QString UsageText();
  // The data source of the settings, completed as the main program does: server and instance.
  static void AdatforrasFeldolgozas(const QString& ertek, const QString& gepnev, QString* adatforras, QString* szerver,
                                    QString* peldany);
  // Where the error log goes: the folder of the user's settings.
  static QString NaploMappa();

  QStringList Naplo;  // the collected error-log lines
  std::function<QDate()> Ma = [] { return QDate::currentDate(); };

 private:
  QString GetRegFuggo(bool gep, const QString& szekcio, const QString& nev, const QString& alapertek) const;

  QString gepNev_;
  bool start_ = false, skip_ = false, errorLog_ = false;
  QString parancssoriLogin_, parancssoriJelszo_;
  ProgramSor sor_;
  QString programMappa_, rendszerAdatbazis_, login_, jelszo_, adatforras_, szerver_, peldany_, mentesMappa_, verzio_;
  int mod_ = 1, megtartott_ = 5;
  db::Connection SzerverConnection;
  db::Connection RendszerConnection;
  // The current row of the companies of the run.
  int cegId_ = 0;
  QString cegNev_, cegAdatbazis_;
  QStringList cegekFajljai_;
};
