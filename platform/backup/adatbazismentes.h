#pragma once
// Backing up one database into a backup set with its information file: the one routine that
// the program's company register and the unattended backup run both call. It writes only
// whole files: the set and its information file go to temporary names and are renamed once
// the set has been verified, so a failed backup leaves the files of an earlier one untouched.
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/db/connection.h"

namespace mentes {

// The steps of a backup that touch files, in their order.
enum class MentesLepes {
  InfoIras,     // the information file under its temporary name
  Mentes,       // the engine writes the set under its temporary name
  Ellenorzes,   // the set is checked
  Megorzes,     // the earlier set is kept under a second name until the new pair is in place
  SetCsere,     // the new set takes the set's name
  InfoCsere,    // the new information file takes its name
};

struct MentesFeladat {
  db::ConnectParams szerver;  // login, password and data source (the database is ignored)
  QString cel;                // the .grm or .grs file
  bool rendszer = false;
  QString adatbazis;
  int cegId = 0;              // company backups: the CEGEK row
  QString cegNev;
  QStringList cegekFajljai;   // system backups: the company backups of the same run
  QString programVerzio;
  // Tests make a step fail by returning false for it, as if the file system had refused it.
  std::function<bool(MentesLepes)> lepesProba;
};

enum class MentesHiba {
  Nincs,
  InfoFajl,  // the information file could not be written (folder not writable)
  Hely,      // not enough free space in the target folder
  Mentes,    // the engine's backup or its verification failed
};

struct MentesEredmeny {
  MentesHiba hiba = MentesHiba::Nincs;
  QString reszlet;            // the engine's or the file system's own text
  bool idopontHiba = false;   // the backup was made but CEGEK could not be updated
  bool ok() const { return hiba == MentesHiba::Nincs; }
};

// The company's setting that makes a restored company check its next invoice numbers with
// the tax authority: "1" when missing or unreadable.
QString KovSorszamCheckOlvas(db::Connection& ceg);
void KovSorszamCheckIr(db::Connection& ceg, const QString& ertek);

// Backs up the database. `rendszerKapcsolat` is the system database, where a successful
// company backup raises BUILDNO and sets UTOLSOMENTES of its row. The company's copy always
// holds NAVONLINE-KOVSORSZAMCHECK = "1"; the live database gets its earlier value back.
MentesEredmeny AdatbazisMentese(const MentesFeladat& f, db::Connection& rendszerKapcsolat);

}  // namespace mentes
