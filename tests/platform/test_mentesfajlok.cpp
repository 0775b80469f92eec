/*
 * Checks how backup files and their information files are named, what an information file contains
 * and which old backups are deleted. Names are compared as plain strings, and the information file
 * as bytes and again after being read back. Pruning runs in a temporary directory on empty files,
 * since the names alone tell the dates. It is handed a function that gives the possible file names
 * of a day, and the tests build their files with the same naming functions.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/backup/infofajl.h"
#include "platform/backup/mentesfajlok.h"

namespace {

using namespace mentes;

// Creates an empty file. The ASSERT leaves only this helper when it fails; the calling test goes
// on.
void erint(const QString& f) {
  QFile x(f);
  ASSERT_TRUE(x.open(QIODevice::WriteOnly));
}

TEST(MentesFajlok, NamesOfBackupsAndTheirInformationFiles) {
  // Double quotes are dropped, while each other forbidden or control character becomes one
  // underscore. The eight characters after the x thus leave seven underscores.
  EXPECT_EQ(FajlnevTisztitas(QStringLiteral("A/B:C\t\"x\"|<>*?\\") + QChar(31)), QStringLiteral("A_B_C_x_______"));
  const QDate nap(2024, 3, 5);
  // Two companies whose cleaned names agree still get files of their own.
  const QString hosszu = QString(60, 'x');
  EXPECT_NE(AutomataCegMentesNev(hosszu + "1", "ok_brenvik_xxx", nap), AutomataCegMentesNev(hosszu + "2", "ok_brenvik_xxx2", nap));
  // The brackets hold the database name without its "ok_brenvik_" prefix, which keeps companies
  // with the same cleaned name apart.
  EXPECT_EQ(AutomataCegMentesNev(QStringLiteral("A/B:C"), "ok_brenvik_abc", nap),
            QStringLiteral("automata_mentés_ok_brenvik_A_B_C (abc)_20240305.grm"));
  EXPECT_EQ(AutomataRendszerMentesNev(nap), QStringLiteral("automata_mentés_ok_brenvik_rendszer_20240305.grs"));
  EXPECT_EQ(KeziCegMentesNev(QStringLiteral("Minta Kft."), "ok_brenvik_mintakft", "_20240305"),
            QStringLiteral("mentés_ok_brenvik_Minta Kft. (mintakft)_20240305.grm"));
  // The name for writing and the one for reading differ when an underscore precedes the extension:
  // "a._grm" is written as "a..gri" but looked for as "a._gri". Capitals in the extension make no
  // difference.
  struct {
    const char* mentes;
    const char* iras;
    const char* olvasas;
  } const esetek[] = {
      {"/m/a.grm", "/m/a.gri", "/m/a.gri"},
      {"/m/a.GRM", "/m/a.gri", "/m/a.gri"},
      {"/m/a._grm", "/m/a..gri", "/m/a._gri"},
      {"/m/a._GRM", "/m/a..gri", "/m/a._gri"},
      {"/m/a.grs", "/m/a.gri", "/m/a.gri"},
  };
  for (const auto& e : esetek) {
    SCOPED_TRACE(e.mentes);
    EXPECT_EQ(InfoFajlIrasra(e.mentes), QString::fromUtf8(e.iras));
    EXPECT_EQ(InfoFajlOlvasasra(e.mentes), QString::fromUtf8(e.olvasas));
  }
}

TEST(MentesFajlok, InformationFileIsCp1250InTheOrderOfItsKeysAndReadsBack) {
  MentesLeiras l;
  l.programVerzio = "3.0.0.1000";
  l.rendszer = true;
  l.adatbazis = kRendszerAdatbazis;
  l.mentesDatuma = "2024. 03. 05. 10:11";
  l.cegekFajljai = {QStringLiteral("mentés_ok_brenvik_Árvíztűrő (arviz).grm"), "b.grm"};
  l.motor = "SQLite";
  const QByteArray b = InfoFajlLeirasbol(l).szoveg();
  // The bytes are CP1250: \xe9 is é, \xe1 is á and \xf3 is ó. The literal is split after \xe1
  // because the c that follows is a hex digit and would be taken into the escape.
  EXPECT_TRUE(b.startsWith(QByteArray("[Ment\xe9s inform\xe1" "ci\xf3]\r\nProgram t\xedpus=S1\r\nProgram neve=Oskavel Brenvik\r\n")));
  EXPECT_TRUE(b.contains("Rendszeradatb\xe1zis=1\r\n"));
  EXPECT_FALSE(b.contains("Mentett c\xe9g neve"));
  EXPECT_TRUE(b.indexOf("C\xe9gek sz\xe1ma=2") < b.indexOf("[C\xe9gek]"));
  EXPECT_TRUE(b.indexOf("[C\xe9gek]") < b.indexOf("[SQL Version]"));
  const InfoFajl f = InfoFajl::szovegbol(b);
  // Keys are found whatever their case; the file itself says "Program típus".
  EXPECT_EQ(f.ertek(kSzakaszInfo, "program típus"), "S1");
  ASSERT_EQ(f.szakasz(kSzakaszCegek).size(), 2);
  EXPECT_EQ(f.szakasz(kSzakaszCegek)[0], qMakePair(QStringLiteral("Fajl1"), QStringLiteral("mentés_ok_brenvik_Árvíztűrő (arviz).grm")));
  EXPECT_EQ(f.ertek(kSzakaszSQL, "DB version", "x"), "");
  // A value with "=" keeps it; a key is split at the first one.
  EXPECT_EQ(InfoFajl::szovegbol("[a]\r\nk=v=w\r\n").ertek("a", "k"), "v=w");
}

TEST(MentesFajlok, PruningKeepsTheNewestBackupsOfTheLastYear) {
  const QDate ma(2024, 6, 30);
  struct Eset {
    const char* mi;
    int megtartott;
    QList<int> napok;        // days before today that have a backup (0 = today)
    QList<int> megmaradnak;
  };
  // Existing backups are counted, not calendar days: with 3 to keep and backups 0, 2, 9 and 10
  // days old, the last is the fourth and goes. Those older than 365 days are left alone.
  const Eset esetek[] = {
      {"kept 3: the fourth newest and older go, past a year stays", 3, {0, 1, 2, 5, 400}, {0, 1, 2, 400}},
      {"kept 5 with daily backups: the sixth newest goes", 5, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4}},
      {"a gap day does not count", 3, {0, 2, 9, 10}, {0, 2, 9}},
      {"day 365 counts, day 366 never", 1, {0, 365, 366}, {0, 366}},
      {"0 keeps all", 0, {0, 1, 2}, {0, 1, 2}},
      {"negative keeps all", -1, {0, 1}, {0, 1}},
  };
  for (const Eset& e : esetek) {
    SCOPED_TRACE(e.mi);
    QTemporaryDir dir;
    auto nev = [](const QDate& d) { return AutomataCegMentesNev("Minta", "ok_brenvik_minta", d); };
    for (int n : e.napok) {
      erint(dir.filePath(nev(ma.addDays(-n))));
      erint(dir.filePath(InfoFajlIrasra(nev(ma.addDays(-n)))));
    }
    RegiMentesekTorlese(dir.path(), [&](const QDate& d) { return QStringList{nev(d)}; }, ma, e.megtartott);
    QList<int> maradt;
    for (int n : e.napok) {
      const bool van = QFile::exists(dir.filePath(nev(ma.addDays(-n))));
      // A backup and its information file must share one fate, so neither is left without the
      // other.
      EXPECT_EQ(van, QFile::exists(dir.filePath(InfoFajlIrasra(nev(ma.addDays(-n)))))) << n;
      if (van) maradt << n;
    }
    EXPECT_EQ(maradt, e.megmaradnak);
  }
}

TEST(MentesFajlok, PruningCountsBackupsUnderTheOlderNamesToo) {
  const QDate ma(2024, 6, 30);
  QTemporaryDir dir;
  erint(dir.filePath(AutomataCegMentesNev("Minta", "ok_brenvik_minta", ma.addDays(-1))));
  erint(dir.filePath(RegiAutomataCegMentesNev("Minta", ma.addDays(-2))));
  erint(dir.filePath(RegiAutomataCegMentesNev("Minta", ma.addDays(-3))));
  RegiMentesekTorlese(dir.path(), [](const QDate& d) {
    return QStringList{AutomataCegMentesNev("Minta", "ok_brenvik_minta", d), RegiAutomataCegMentesNev("Minta", d)};
  }, ma, 3);
  EXPECT_TRUE(QFile::exists(dir.filePath(RegiAutomataCegMentesNev("Minta", ma.addDays(-2)))));
  // No backup of today is among the files, yet with 3 to keep the one from 3 days ago is expected
  // to go.
  EXPECT_FALSE(QFile::exists(dir.filePath(RegiAutomataCegMentesNev("Minta", ma.addDays(-3)))));
}

}  // namespace
