/*
 * Builds backup file names from the company, the database and the day, finds the information file
 * that belongs to a backup, and deletes backups beyond the number to keep. Pruning does not list
 * the folder: it asks a callback for the exact names of each past day and looks for those. A
 * change to a name's form therefore hides files already written, unless the callback goes on
 * supplying the old form too, as the Regi functions allow.
 */
#include "platform/backup/mentesfajlok.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include "platform/db/engine.h"
#include "platform/db/sqliteengine.h"
#include "platform/settings/settingsstore.h"

namespace mentes {

QString RendszerAdatbazisNev() {
  const QString teszt = qEnvironmentVariable("BRENVIK_RENDSZER_ADATBAZIS");
  // The name from the environment counts only if it passes the identifier check; otherwise the
  // constant is used.
  return db::isSafeIdentifier(teszt) ? teszt : kRendszerAdatbazis;
}

QString FajlnevTisztitas(const QString& szoveg) {
  QString s;
  s.reserve(szoveg.size());
  for (QChar c : szoveg) {
    if (c == '\t' || c.unicode() == 31) continue;
    s += QStringLiteral("\"\\/|><:*?").contains(c) ? QChar('_') : c;
  }
  return s;
}

QString CegFajlResz(const QString& cegnev, const QString& adatbazis) {
  QString db = adatbazis.toLower();
  // Lowercasing comes first so that the prefix is found in any case: "OK_Brenvik_Alma" becomes
  // "alma", and the company Minta gets "Minta (alma)".
  if (db.startsWith(kElotag + '_')) db = db.mid(kElotag.size() + 1);
  return FajlnevTisztitas(cegnev.left(50)) + QStringLiteral(" (") + FajlnevTisztitas(db) + ')';
}

QString DatumJegyek(const QDate& nap) { return nap.toString(QStringLiteral("yyyyMMdd")); }

// Without padding, different days can give the same digits: in the format M/d/yyyy both 11 January
// and 1 November start with "111" before the year. RegiMentesekTorlese has to allow for this.
QString RegiDatumJegyek(const QDate& nap) {
  const QString s = nap.toString(QLocale().dateFormat(QLocale::ShortFormat));
  QString out;
  for (QChar c : s)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

QString AutomataCegMentesNev(const QString& cegnev, const QString& adatbazis, const QDate& nap) {
  return QStringLiteral("automata_mentés_") + kElotag + '_' + CegFajlResz(cegnev, adatbazis) + '_' + DatumJegyek(nap) +
         QStringLiteral(".grm");
}

QString AutomataRendszerMentesNev(const QDate& nap) {
  return QStringLiteral("automata_mentés_") + kElotag + QStringLiteral("_rendszer_") + DatumJegyek(nap) + QStringLiteral(".grs");
}

QString RegiAutomataCegMentesNev(const QString& cegnev, const QDate& nap) {
  return QStringLiteral("automata_mentés_") + kElotag + '_' + FajlnevTisztitas(cegnev.left(50)) + '_' + RegiDatumJegyek(nap) +
         QStringLiteral(".grm");
}

QString RegiAutomataRendszerMentesNev(const QDate& nap) {
  return QStringLiteral("automata_mentés_") + kElotag + QStringLiteral("_rendszer_") + RegiDatumJegyek(nap) +
         QStringLiteral(".grs");
}

QString KeziCegMentesNev(const QString& cegnev, const QString& adatbazis, const QString& utotag) {
  return QStringLiteral("mentés_") + kElotag + '_' + CegFajlResz(cegnev, adatbazis) + utotag + QStringLiteral(".grm");
}

QString InfoFajlIrasra(const QString& mentes) { return mentes.left(mentes.size() - 4) + QStringLiteral(".gri"); }

QString InfoFajlOlvasasra(const QString& mentes) {
  // Five characters are cut because the dot before "_grm" goes too and returns with the new
  // ending: "alma._grm" gives "alma._gri".
  if (mentes.right(4).toUpper() == QLatin1String("_GRM")) return mentes.left(mentes.size() - 5) + QStringLiteral("._gri");
  return InfoFajlIrasra(mentes);
}

void MentesTorles(const QString& mentes) {
  QFile::remove(mentes);
  QFile::remove(InfoFajlIrasra(mentes));
}

int RegiMentesekTorlese(const QString& mappa, const std::function<QStringList(const QDate&)>& nevek, const QDate& ma,
                        int megtartott) {
  if (megtartott <= 0) return 0;
  const QDir dir(mappa);
  // Starting at 1 reserves a place for today's backup without looking for it. With megtartott 5,
  // the four newest earlier files raise the counter to 5 and stay; the next makes it 6 and is
  // deleted.
  int szamlalo = 1;
  int torolt = 0;
  // Older names lost the month in some date formats, so one file can stand for several days:
  // it counts once, on its newest day.
  QSet<QString> latott;
  // Going back from yesterday makes the newest files take the kept places first; within one day
  // the order of the callback's list decides.
  for (int d = 1; d <= 365; ++d) {
    for (const QString& nev : nevek(ma.addDays(-d))) {
      const QString f = dir.filePath(nev);
      if (latott.contains(f) || !QFileInfo::exists(f)) continue;
      latott.insert(f);
      if (++szamlalo > megtartott) {
        MentesTorles(f);
        ++torolt;
      }
    }
  }
  return torolt;
}

QString AlapMentesMappa() { return db::SqliteEngine::userDataFolder(); }

QString AlapAutomataMentesMappa() { return QDir(AlapMentesMappa()).filePath(QStringLiteral("Automatikus mentés")); }

AutomataBeallitasok AutomataBeallitasokOlvasasa() {
  using platform::SettingsStore;
  using platform::Store;
  const QString kulcs = kBeallitasKulcs + QStringLiteral("\\Beállítások");
  AutomataBeallitasok b;
  b.mod = SettingsStore::read(Store::User, kulcs, QStringLiteral("Automatamentés programból"), QStringLiteral("1")).trimmed().toInt();
  b.mappa = SettingsStore::read(Store::User, kulcs, QStringLiteral("Automatamentés útvonal"), QString()).trimmed();
  if (b.mappa.isEmpty()) b.mappa = AlapAutomataMentesMappa();
  // Text that is not a number becomes 0 here, not the default 5, and RegiMentesekTorlese deletes
  // nothing for 0.
  b.maxFajlok = SettingsStore::read(Store::User, kulcs, QStringLiteral("Automatamentés max fájlok"), QStringLiteral("5")).trimmed().toInt();
  return b;
}

}  // namespace mentes
