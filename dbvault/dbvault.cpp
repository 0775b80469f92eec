/*
 * Runs a backup without a user: FormCreate reads the command line and hands one product row to
 * ExecuteProcess, which gathers settings, checks its preconditions, connects, and saves the system
 * database and then each company. ExecuteProcess keeps the product and the current company in
 * member fields, and AdatbazisMentes, GetRegFuggo and LOGMessage read them from there, so those
 * fields must be set before the calls. A failed precondition ends the run, while a failed database
 * only turns the result to false and the rest are still tried. Old backups are pruned only after a
 * new one of the same database has succeeded.
 */
#include "dbvault/dbvault.h"

#include <cstdio>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStringEncoder>

#include "platform/backup/adatbazismentes.h"
#include "platform/backup/mentesfajlok.h"
#include "platform/db/sqliteengine.h"
#include "platform/settings/privatefiles.h"
#include "platform/settings/settingsstore.h"
#include "platform/version/fileversion.h"

namespace {

// Part of the settings path built in GetRegFuggo; with another value the run would look under a
// different key and fall back to defaults.
const QString kGyarto = QStringLiteral("Oskavel");
// The first line of the error log, where the window caption stood.
const QString kFelirat = QStringLiteral("Oskavel Database Backup Software");

QString gepnev() {
  QString n = QSysInfo::machineHostName();
  if (n.size() > 255) n.truncate(255);
  return n;
}

}  // namespace

TMainForm::TMainForm()
    : SzerverConnection(QStringLiteral("SzerverConnection")), RendszerConnection(QStringLiteral("RendszerConnection")) {}

TMainForm::~TMainForm() = default;

QString TMainForm::UsageText() {
  return QStringLiteral("Ezt az alkalmazást csak olyan kiszolgálógépen szükséges futtatni, ahol hálózatosan használják a programot és a "
                        "kiszolgálógépen nem lépnek be a programba, így nem készülnek automatikus biztonsági mentések!") +
         QStringLiteral("\n\n") + QStringLiteral("Ez az alkalmazás csak paraméterezéssel futtatható! Lehetséges paraméterek:") +
         QStringLiteral("\n\n") + QStringLiteral("-START (adatbázis mentés indítása)\n") +
         QStringLiteral("-SKIP (szerver/munkaállomás detektálás kihagyása)\n") + QStringLiteral("-ERRORLOG (hibanaplófájl készítése)\n") +
         QStringLiteral("-SQLUSER: (csak akkor szükséges megadni, ha eltér a gyári értéktől és a rendszerbeállításokból nem "
                        "kiolvasható)\n") +
         QStringLiteral("-SQLPASS: (csak akkor szükséges megadni, ha eltér a gyári értéktől és a rendszerbeállításokból nem "
                        "kiolvasható)") +
         QStringLiteral("\n\n") +
         QStringLiteral("A mentés helye, gyakorisága és megtartandó mentések száma a Oskavel programon belül a Kezelési beállításoknál "
                        "adható meg a kiszolgálógépen!");
}

// Takes the locale's short text, turns spaces into underscores and drops everything but digits and
// underscores, which leaves a text fit for a file name. For example "2024. 03. 05. 14:07" becomes
// "2024_03_05_1407". The order of the parts follows the locale, so the stamps need not sort by
// time.
QString TMainForm::DatumStamp(bool datum, const QDateTime& pillanat) {
  QString s = datum ? QLocale().toString(pillanat.date(), QLocale::ShortFormat) : QLocale().toString(pillanat, QLocale::ShortFormat);
  s.replace(' ', '_');
  QString out;
  for (QChar c : s)
    if ((c >= '0' && c <= '9') || c == '_') out += c;
  return out;
}

// Splits at the first separator; without one the whole text is the name part. So "-START" and
// "-SQLUSER:abc" can both go through it, the latter giving "-SQLUSER".
QString TMainForm::Cimresz(const QString& szoveg, const QString& elvalaszto) {
  const int i = int(szoveg.indexOf(elvalaszto));
  return i < 0 ? szoveg : szoveg.left(i);
}

// The counterpart of Cimresz: everything after the first separator, later separators included, so
// "-SQLPASS:a:b" gives "a:b". Without a separator the value is empty.
QString TMainForm::Ertekresz(const QString& szoveg, const QString& elvalaszto) {
  const int i = int(szoveg.indexOf(elvalaszto));
  return i < 0 ? QString() : szoveg.mid(i + elvalaszto.size());
}

QString TMainForm::NaploMappa() { return QFileInfo(platform::SettingsStore::filePath(platform::Store::User)).absolutePath(); }

// Prefixes the product's display name from sor_, so ExecuteProcess must have stored the row before
// the first message.
void TMainForm::LOGMessage(const QString& uzenet) {
  const QString sor =
      QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat) + ' ' + sor_.megjelenoNev + QStringLiteral(": ") + uzenet;
  // Standard error reaches the scheduler's log (the journal, cron's mail) with or without -ERRORLOG.
  std::fprintf(stderr, "%s\n", qPrintable(sor));
  // Kept in memory only; FormCreate writes the lines to a file after the run.
  if (errorLog_) Naplo << sor;
}

// Builds the key from the product row in sor_. For "Brenvik" an empty section gives
// "Software\Oskavel\Brenvik", and "Beállítások" gives "Software\Oskavel\Brenvik\Beállítások". One
// trailing backslash of the section is dropped. `gep` selects the machine store instead of the
// user's.
QString TMainForm::GetRegFuggo(bool gep, const QString& szekcio, const QString& nev, const QString& alapertek) const {
  QString s = szekcio;
  if (s.endsWith('\\')) s.chop(1);
  const QString kulcs = QStringLiteral("Software\\") + kGyarto + '\\' + sor_.termekKulcs + (s.isEmpty() ? QString() : '\\' + s);
  return platform::SettingsStore::read(gep ? platform::Store::Machine : platform::Store::User, kulcs, nev, alapertek);
}

void TMainForm::AdatforrasFeldolgozas(const QString& ertek, const QString& gepnev, QString* adatforras, QString* szerver,
                                      QString* peldany) {
  // With the machine name PC1, an empty setting gives "PC1\OSKAVEL", and "srv" gives
  // "SRV\OSKAVEL". "srv\abc" is split into server SRV and instance ABC.
  QString a = ertek.toUpper();
  if (a.isEmpty()) a = gepnev + QStringLiteral("\\OSKAVEL");
  if (!a.contains('\\')) a += QStringLiteral("\\OSKAVEL");
  // Two trailing backslashes ask for a server without a named instance: they are cut off, the
  // instance stays empty, and no default instance name is added.
  if (a.endsWith(QLatin1String("\\\\"))) {
    a.chop(2);
    *adatforras = a;
    *szerver = a;
    peldany->clear();
    return;
  }
  *adatforras = a;
  *szerver = Cimresz(a, QStringLiteral("\\"));
  *peldany = Ertekresz(a, QStringLiteral("\\"));
}

// Closes the connection before opening it, so the same object can be used again. A failure is
// logged with the server and database but without the login or password, and the caller only has
// to pass on the false.
bool TMainForm::Kapcsolodas(db::Connection& kapcsolat, const QString& jelszo, const QString& adatforras, const QString& adatbazis,
                            const QString& login) {
  kapcsolat.close();
  if (kapcsolat.open(db::ConnectParams{login, jelszo, adatbazis, adatforras})) return true;
  LOGMessage(QStringLiteral("Nem sikerült a kapcsolódás az adatbázis-szerverhez (kiszolgáló: ") + adatforras +
             QStringLiteral(" adatbázis: ") + adatbazis + QStringLiteral(")!"));
  return false;
}

int TMainForm::FormCreate(const QStringList& argumentumok) {
  // Upper case to match the data source, which AdatforrasFeldolgozas also raises; it stands in for
  // the server when the setting is empty.
  gepNev_ = gepnev().toUpper();
  Naplo.clear();
  if (argumentumok.isEmpty()) {
    std::fprintf(stderr, "Figyelem: %s\n", qPrintable(UsageText()));
    return 2;
  }
  for (const QString& a : argumentumok) {
    // Switch names are matched in upper case, but the login and password are cut from the original
    // argument so that their case survives. Unknown arguments are ignored, and of a repeated one
    // the last wins.
    const QString n = a.toUpper();
    if (n == QLatin1String("-START")) start_ = true;
    if (n == QLatin1String("-SKIP")) skip_ = true;
    if (n == QLatin1String("-ERRORLOG")) errorLog_ = true;
    if (Cimresz(n, QStringLiteral(":")) == QLatin1String("-SQLUSER")) parancssoriLogin_ = Ertekresz(a, QStringLiteral(":"));
    if (Cimresz(n, QStringLiteral(":")) == QLatin1String("-SQLPASS")) parancssoriJelszo_ = Ertekresz(a, QStringLiteral(":"));
  }
  // Without -START nothing is backed up and the exit code is still 0.
  if (!start_) return 0;
  bool ok = ExecuteProcess(ProgramSor{QStringLiteral("Brenvik"), mentes::kElotag, QStringLiteral("brenvik"), mentes::kProgramTipus,
                                      QStringLiteral("Brenvik")});
  // The log file is written only when asked for and when there is something in it. Failing to
  // write it does not change the exit code, which reflects the backups alone.
  if (errorLog_ && !Naplo.isEmpty()) {
    QSaveFile f(QDir(NaploMappa()).filePath(QStringLiteral("dbvault_errorlog_") + DatumStamp(false, QDateTime::currentDateTime()) +
                                            QStringLiteral(".txt")));
    if (platform::makePrivateDirs(NaploMappa()) && f.open(QIODevice::WriteOnly)) {
      // Access is narrowed to the owner before any text is written; QSaveFile puts the file under
      // its final name only at commit().
      f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
      QStringEncoder enc("windows-1250");
      f.write(enc.encode(kFelirat + QStringLiteral("\r\n") + Naplo.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
      f.commit();
    }
  }
  return ok ? 0 : 1;
}

bool TMainForm::ExecuteProcess(const ProgramSor& sor) {
  // Must come first: both GetRegFuggo and LOGMessage read sor_.
  sor_ = sor;
  // The main program takes its own folder when the setting is empty, and nothing writes the
  // setting: dbvault lies beside it, so its own folder is the same default.
  programMappa_ = GetRegFuggo(true, QString(), QStringLiteral("Program útvonala"), QString());
  if (programMappa_.isEmpty()) programMappa_ = QCoreApplication::applicationDirPath();
  // A run that backs up nothing because of its settings is no success: it says why and fails.
  mod_ = GetRegFuggo(false, QStringLiteral("Beállítások"), QStringLiteral("Automatamentés programból"), QStringLiteral("1")).trimmed().toInt();
  // 0 switches the backup off, and so does a value that is not a number, since toInt() then gives
  // 0. 2 makes a new backup even if today's file exists; other values only fill in the missing
  // files.
  if (mod_ == 0) {
    LOGMessage(QStringLiteral("Az automatikus mentés ki van kapcsolva (\"Automatamentés programból\" = 0), nem készült mentés!"));
    return false;
  }
  rendszerAdatbazis_ = sor.elotag == mentes::kElotag ? mentes::RendszerAdatbazisNev() : sor.elotag + QStringLiteral("_rendszer");
  // The command-line login is merely the default for the stored setting, so a stored SQLUSER takes
  // precedence; "sa" is used when neither is given.
  login_ = GetRegFuggo(true, QString(), QStringLiteral("SQLUSER"), parancssoriLogin_.isEmpty() ? QStringLiteral("sa") : parancssoriLogin_);
  // The password is sought in this order: the stored SQLPASS, then -SQLPASS, then one of the two
  // factory settings, chosen by whether OLDSQLPASS is "1".
  QString gyari = parancssoriJelszo_;
  if (gyari.isEmpty()) {
    // The factory passwords are settings of the installation, shared with the main program.
    const bool regi = GetRegFuggo(true, QString(), QStringLiteral("OLDSQLPASS"), QString()) == QLatin1String("1");
    gyari = GetRegFuggo(true, QString(), regi ? QStringLiteral("Régi alapértelmezett SQL jelszó") : QStringLiteral("Alapértelmezett SQL jelszó"),
                        QString());
  }
  jelszo_ = GetRegFuggo(true, QString(), QStringLiteral("SQLPASS"), gyari);
  AdatforrasFeldolgozas(GetRegFuggo(true, QString(), QStringLiteral("Adatforrás"), QString()), gepNev_, &adatforras_, &szerver_,
                        &peldany_);
  // Only the server part is compared, without the instance. -SKIP leaves this test out altogether.
  if (!skip_ && !db::isThisComputer(szerver_)) {
    LOGMessage(QStringLiteral("Az adatforrás kiszolgálója (") + szerver_ +
               QStringLiteral(") nem ez a számítógép, nem készült mentés! (A mentés a kiszolgálón fut, vagy a -SKIP kapcsolóval.)"));
    return false;
  }
  const mentes::AutomataBeallitasok b = mentes::AutomataBeallitasokOlvasasa();
  mentesMappa_ = b.mappa;
  megtartott_ = b.maxFajlok;
  // A missing folder is created; the run gives up only when that fails too.
  if (!QFileInfo(mentesMappa_).isDir() && !platform::makePrivateDirs(mentesMappa_)) {
    LOGMessage(QStringLiteral("A mentés helyeként megadott mappa (") + mentesMappa_ + QStringLiteral(") nem létezik!"));
    return false;
  }
  const QString program = QDir(programMappa_).filePath(sor.programFajl);
  {
    TGetVersionInfoFromFile v;
    v.setFileName(program);
    verzio_ = v.GetVersionValue(QStringLiteral("FileVersion"));
  }
  // The version goes into every backup task through verzio_, so a run that cannot read it stops
  // before connecting.
  if (verzio_.isEmpty()) {
    LOGMessage(QStringLiteral("A program (") + program + QStringLiteral(") verziószámának megállapítása nem sikerült!"));
    return false;
  }
  // The system connection must be open from here on: it supplies the company list and is also
  // handed to each backup.
  if (!Kapcsolodas(SzerverConnection, jelszo_, adatforras_, QStringLiteral("master"), login_) ||
      !Kapcsolodas(RendszerConnection, jelszo_, adatforras_, rendszerAdatbazis_, login_))
    return false;
  struct Ceg {
    int id;
    QString nev, adatbazis;
  };
  // The rows are copied out and the query is destroyed at the end of the block, before
  // AdatbazisMentes uses the same connection.
  QList<Ceg> cegek;
  {
    auto q = RendszerConnection.select(QStringLiteral("select * from cegek order by cegnev"));
    if (!q) {
      LOGMessage(QStringLiteral("Nem találhatók cégek a rendszerben!"));
      return false;
    }
    while (q->next())
      cegek << Ceg{q->value(QStringLiteral("ID")).toInt(), q->value(QStringLiteral("CEGNEV")).toString(),
                   q->value(QStringLiteral("ADATBAZIS")).toString()};
  }
  if (cegek.isEmpty()) {
    LOGMessage(QStringLiteral("Nem találhatók cégek a rendszerben!"));
    return false;
  }
  bool ok = true;
  const QDir dir(mentesMappa_);
  QDate ma = Ma();
  // Collected before the system backup because AdatbazisMentes puts the list of company files into
  // the system database's task.
  cegekFajljai_.clear();
  for (const Ceg& c : cegek) cegekFajljai_ << mentes::AutomataCegMentesNev(c.nev, c.adatbazis, ma);
  const QString rendszerFajl = dir.filePath(mentes::AutomataRendszerMentesNev(ma));
  // The file name is made from the day, so an existing file means today's system backup is already
  // there. A second run on the same day with mode 1 skips it, and with mode 2 makes it again.
  if (!QFileInfo::exists(rendszerFajl) || mod_ == 2) {
    // Pruning waits for success, so a failing backup never costs an older one. The callback gives
    // both the current and the former file name for a day, so that backups under either name are
    // considered.
    if (AdatbazisMentes(rendszerFajl, true, '_' + mentes::DatumJegyek(ma)))
      mentes::RegiMentesekTorlese(
          mentesMappa_, [](const QDate& d) { return QStringList{mentes::AutomataRendszerMentesNev(d), mentes::RegiAutomataRendszerMentesNev(d)}; },
          ma, megtartott_);
    else
      ok = false;
  }
  for (const Ceg& c : cegek) {
    ma = Ma();  // a run across midnight gives the later companies the next day's stamp
    // Sets the current row that AdatbazisMentes and its messages read; it must be done before the
    // call.
    cegId_ = c.id;
    cegNev_ = c.nev;
    cegAdatbazis_ = c.adatbazis;
    const QString fajl = dir.filePath(mentes::AutomataCegMentesNev(c.nev, c.adatbazis, ma));
    // A company that already has its file is skipped along with its pruning, and this does not
    // count as a failure.
    if (QFileInfo::exists(fajl) && mod_ != 2) continue;
    if (!AdatbazisMentes(fajl, false, '_' + mentes::DatumJegyek(ma))) {
      // Remembers the failure for the exit code but goes on, so one bad company database does not
      // keep the others from being saved.
      ok = false;
      continue;
    }
    mentes::RegiMentesekTorlese(
        mentesMappa_,
        [&](const QDate& d) {
          return QStringList{mentes::AutomataCegMentesNev(c.nev, c.adatbazis, d), mentes::RegiAutomataCegMentesNev(c.nev, d)};
        },
        ma, megtartott_);
  }
  return ok;
}

// Turns the member fields into one backup task. It needs the system connection's parameters,
// verzio_ and, depending on `rendszer`, either the company file list or the current company row.
// The task's server parameters point to master, while the database to be saved is named
// separately.
bool TMainForm::AdatbazisMentes(const QString& utvonal, bool rendszer, const QString&) {
  mentes::MentesFeladat f;
  f.szerver = RendszerConnection.params();
  f.szerver.database = QStringLiteral("master");
  f.cel = utvonal;
  f.rendszer = rendszer;
  f.programVerzio = verzio_;
  if (rendszer) {
    f.adatbazis = rendszerAdatbazis_;
    f.cegekFajljai = cegekFajljai_;
  } else {
    f.adatbazis = cegAdatbazis_;
    f.cegId = cegId_;
    f.cegNev = cegNev_;
  }
  // A company's database name comes from a table row, so it has to pass as an identifier before
  // the backup is started with it.
  if (!db::isSafeIdentifier(f.adatbazis)) {
    LOGMessage(QStringLiteral("A ") + cegNev_ + QStringLiteral(" adatainak mentése során hiba lépett fel, a mentés nem sikerült!"));
    return false;
  }
  const mentes::MentesEredmeny e = mentes::AdatbazisMentese(f, RendszerConnection);
  switch (e.hiba) {
    case mentes::MentesHiba::Nincs:
      break;
    case mentes::MentesHiba::InfoFajl:
      LOGMessage(QStringLiteral("Hiba történt a mentés információs fájl (") + mentes::InfoFajlIrasra(utvonal) +
                 QStringLiteral(") létrehozása közben!"));
      return false;
    case mentes::MentesHiba::Hely:
    case mentes::MentesHiba::Mentes:
      LOGMessage((rendszer ? QStringLiteral("A rendszerállomány mentése során hiba lépett fel, a mentés nem sikerült!")
                           : QStringLiteral("A ") + cegNev_ + QStringLiteral(" adatainak mentése során hiba lépett fel, a mentés nem sikerült!")) +
                 (e.reszlet.isEmpty() ? QString() : QStringLiteral(" (") + e.reszlet + ')'));
      return false;
  }
  // A backup whose time could not be recorded is logged but still counts as successful, so the
  // caller goes on to prune old files.
  if (e.idopontHiba) LOGMessage(QStringLiteral("A mentés időpontjának elmentése nem sikerült!"));
  return true;
}
