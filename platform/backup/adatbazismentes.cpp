#include "platform/backup/adatbazismentes.h"

#include <unistd.h>

#include <cstdio>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>

#include "platform/backup/infofajl.h"
#include "platform/backup/mentesfajlok.h"

namespace mentes {
namespace {

const QString kKovSorszam = QStringLiteral("NAVONLINE-KOVSORSZAMCHECK");

// Replaces `cel` by `tmp` in one step (an existing target is replaced, never removed first).
bool csere(const QString& tmp, const QString& cel) {
  return std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(cel).constData()) == 0;
}

qint64 meret(const QStringList& fajlok) {
  qint64 m = 0;
  for (const QString& f : fajlok) m += QFileInfo(f).size();
  return m;
}

}  // namespace

QString KovSorszamCheckOlvas(db::Connection& ceg) {
  auto q = ceg.select(QStringLiteral("select ertek from beallitasok where cim=?"), {kKovSorszam});
  if (!q) return QStringLiteral("1");
  QString ertek;
  int db = 0;
  while (q->next()) {
    ertek = q->value(0).toString();
    ++db;
  }
  return db == 1 ? ertek : QStringLiteral("1");
}

void KovSorszamCheckIr(db::Connection& ceg, const QString& ertek) {
  // Only "0" and "1" are ever written.
  const QString v = ertek == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
  db::Transaction t(ceg);
  if (t && ceg.execCount(QStringLiteral("delete from beallitasok where cim=?"), {kKovSorszam}) >= 0 &&
      ceg.execCount(QStringLiteral("insert into beallitasok (cim,ertek) values (?,?)"), {kKovSorszam, v}) == 1)
    t.commit();
}

MentesEredmeny AdatbazisMentese(const MentesFeladat& f, db::Connection& rendszerKapcsolat) {
  MentesEredmeny e;
  const db::Engine& motor = rendszerKapcsolat.engine();
  const QString info = InfoFajlIrasra(f.cel);
  const QString egyedi = QUuid::createUuid().toString(QUuid::Id128).left(12);
  const QString tmpInfo = info + QStringLiteral(".") + egyedi + QStringLiteral(".tmp");
  const QString tmpSet = f.cel + QStringLiteral(".") + egyedi + QStringLiteral(".tmp");

  MentesLeiras l;
  l.programVerzio = f.programVerzio;
  l.rendszer = f.rendszer;
  l.cegNev = f.cegNev;
  l.adatbazis = f.adatbazis;
  l.mentesDatuma = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
  l.cegekFajljai = f.cegekFajljai;
  l.masterVerzio = motor.databaseVersion(f.szerver, QStringLiteral("master"), nullptr);
  l.dbVerzio = motor.databaseVersion(f.szerver, f.adatbazis, nullptr);
  l.motor = motor.name();
  if (!(!f.lepesProba || f.lepesProba(MentesLepes::InfoIras)) || !InfoFajlLeirasbol(l).kiir(tmpInfo)) {
    QFile::remove(tmpInfo);
    e.hiba = MentesHiba::InfoFajl;
    return e;
  }
  const QString mappa = QFileInfo(f.cel).absolutePath();
  const qint64 szabad = motor.freeSpace(f.szerver, mappa);
  const qint64 kell = meret(motor.databaseFiles(f.szerver, f.adatbazis));
  if (szabad >= 0 && kell > 0 && kell > szabad) {
    QFile::remove(tmpInfo);
    e.hiba = MentesHiba::Hely;
    e.reszlet = QStringLiteral("Szükséges: %1 MB, szabad: %2 MB").arg(kell / 1048576 + 1).arg(szabad / 1048576);
    return e;
  }

  // The copy carries the next-number check switched on.
  db::Connection ceg(QStringLiteral("SegedRendszerQ"), &motor);
  QString regi = QStringLiteral("1");
  if (!f.rendszer) {
    db::ConnectParams cp = f.szerver;
    cp.database = f.adatbazis;
    if (ceg.open(cp)) {
      regi = KovSorszamCheckOlvas(ceg);
      if (regi != QLatin1String("1")) KovSorszamCheckIr(ceg, QStringLiteral("1"));
    }
  }

  // The new pair replaces the earlier one so that a failure at any step leaves the earlier set
  // and its information file as they were: the earlier set keeps a second name (a hard link)
  // until both new files have taken their names, and gets its own name back in one step when
  // the information file could not take its.
  const QString regiSet = f.cel + QStringLiteral(".") + egyedi + QStringLiteral(".regi.tmp");
  auto lepes = [&](MentesLepes l) { return !f.lepesProba || f.lepesProba(l); };
  QString hiba;
  bool ok = lepes(MentesLepes::Mentes) && motor.backupDatabase(f.szerver, f.adatbazis, tmpSet, &hiba) &&
            lepes(MentesLepes::Ellenorzes) && motor.verifyBackup(f.szerver, tmpSet, &hiba, false);
  if (!ok && hiba.isEmpty()) hiba = QStringLiteral("A mentésállomány nem készült el: %1").arg(f.cel);
  enum { Nincs, Link, Felre } regiAllapot = Nincs;  // where the earlier set's second name came from
  if (ok && QFileInfo::exists(f.cel)) {
    if (!lepes(MentesLepes::Megorzes)) {
      ok = false;
    } else if (::link(QFile::encodeName(f.cel).constData(), QFile::encodeName(regiSet).constData()) == 0) {
      regiAllapot = Link;
    } else if (csere(f.cel, regiSet)) {
      regiAllapot = Felre;  // a file system without hard links: the earlier set steps aside
    } else {
      ok = false;
    }
    if (!ok) hiba = QStringLiteral("A korábbi mentésállomány nem őrizhető meg: %1").arg(f.cel);
  }
  bool regiVisszaKell = false;
  if (ok && !(lepes(MentesLepes::SetCsere) && csere(tmpSet, f.cel))) {
    ok = false;
    hiba = QStringLiteral("A mentésállomány nem nevezhető át: %1").arg(f.cel);
    regiVisszaKell = regiAllapot == Felre;
  } else if (ok && !(lepes(MentesLepes::InfoCsere) && csere(tmpInfo, info))) {
    ok = false;
    hiba = QStringLiteral("Az információs fájl nem nevezhető át: %1").arg(info);
    // Without an earlier set the new one goes: beside another backup's information file it
    // would be restored as that backup.
    regiVisszaKell = regiAllapot != Nincs;
    if (regiAllapot == Nincs) QFile::remove(f.cel);
  }
  if (regiVisszaKell && !csere(regiSet, f.cel)) {
    // Never deleted: the earlier set stays under its second name.
    hiba += QStringLiteral(" (a korábbi mentésállomány itt maradt: %1)").arg(regiSet);
  } else if (ok || regiAllapot == Link) {
    QFile::remove(regiSet);
  }
  QFile::remove(tmpSet);
  QFile::remove(tmpInfo);
  if (!ok) {
    // The live database keeps the check switched on after a failed backup.
    e.hiba = MentesHiba::Mentes;
    e.reszlet = hiba;
    return e;
  }
  if (!f.rendszer) {
    if (regi != QLatin1String("1") && ceg.isOpen()) KovSorszamCheckIr(ceg, QStringLiteral("0"));
    if (rendszerKapcsolat.execCount(QStringLiteral("UPDATE CEGEK SET BUILDNO=BUILDNO+1,UTOLSOMENTES=GETDATE() where ID=?"),
                                    {f.cegId}) != 1)
      e.idopontHiba = true;
  }
  return e;
}

}  // namespace mentes
