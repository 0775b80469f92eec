#pragma once
// The backup files that brenvik and dbvault share: their names, the information file (.gri)
// beside every backup set, the settings of the automatic backups and their pruning.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace mentes {

inline const QString kProgramTipus = QStringLiteral("S1");
inline const QString kProgramNeve = QStringLiteral("Oskavel Brenvik");
inline const QString kElotag = QStringLiteral("ok_brenvik");
inline const QString kRendszerAdatbazis = QStringLiteral("ok_brenvik_rendszer");
// Key path of the program's settings in both stores.
inline const QString kBeallitasKulcs = QStringLiteral("Software\\Oskavel\\Brenvik");

// The system database: "ok_brenvik_rendszer", or the one BRENVIK_RENDSZER_ADATBAZIS names (tests
// that share one server).
QString RendszerAdatbazisNev();

// Double quote, "\", "/", "|", ">", "<", ":", "*" and "?" become "_"; tabs and character 31 go.
QString FajlnevTisztitas(const QString& szoveg);
// The part of a company's backup names: its first 50 characters cleaned, then the database
// name without the common prefix in brackets, so that two companies whose cleaned names agree
// never share a backup file.
QString CegFajlResz(const QString& cegnev, const QString& adatbazis);
// The day's digits in the names written: yyyyMMdd, the same on every computer.
QString DatumJegyek(const QDate& nap);
// The digits of the day in the user's short date format, as older backups were named.
QString RegiDatumJegyek(const QDate& nap);

// Automatic backups (the folder of "Automatamentés útvonal").
QString AutomataCegMentesNev(const QString& cegnev, const QString& adatbazis, const QDate& nap);
QString AutomataRendszerMentesNev(const QDate& nap);
// The names earlier versions gave the same backups (found and pruned, never written).
QString RegiAutomataCegMentesNev(const QString& cegnev, const QDate& nap);
QString RegiAutomataRendszerMentesNev(const QDate& nap);
// Backups by hand: the offered name of one company, and each company's file of a whole backup.
QString KeziCegMentesNev(const QString& cegnev, const QString& adatbazis, const QString& utotag = QString());
inline const QString kKeziRendszerMentesNev = QStringLiteral("Oskavel Brenvik rendszerállomány mentés.grs");

// The information file written beside a backup: the path without its last four characters + ".gri".
QString InfoFajlIrasra(const QString& mentes);
// The one the restore reads: the same, except that a path ending in "_grm" (any case) has its
// information file in "._gri".
QString InfoFajlOlvasasra(const QString& mentes);

// Deletes a backup together with its information file; errors are ignored.
void MentesTorles(const QString& mentes);

// Keeps the newest `megtartott` automatic backups of one database: today's counts as the
// first; for each of the 365 days before `ma` every file that `nevek` names and that exists
// counts once, and each beyond the kept count is deleted with its information file. Files
// older than 365 days are never touched. Nothing is deleted when `megtartott` <= 0. Returns the
// number of backups deleted.
int RegiMentesekTorlese(const QString& mappa, const std::function<QStringList(const QDate&)>& nevek, const QDate& ma,
                        int megtartott);

// The user's settings of the automatic backups ("Beállítások").
struct AutomataBeallitasok {
  int mod = 1;  // 0 none, 1 once a day, 2 every time (the day's file overwritten)
  QString mappa;
  int maxFajlok = 5;
};
// The default folder of the automatic backups: "Automatikus mentés" in the user's data folder,
// beside the databases (an installed program's own folder is not the user's to write).
QString AlapAutomataMentesMappa();
// Where backups by hand and exports are offered by default: the user's data folder.
QString AlapMentesMappa();
AutomataBeallitasok AutomataBeallitasokOlvasasa();

}  // namespace mentes
