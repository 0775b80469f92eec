#include "platform/backup/adatbazismentes.h"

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
  if (!InfoFajlLeirasbol(l).kiir(tmpInfo)) {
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

  QString hiba;
  bool ok = motor.backupDatabase(f.szerver, f.adatbazis, tmpSet, &hiba) && motor.verifyBackup(f.szerver, tmpSet, &hiba, false);
  if (ok && !csere(tmpSet, f.cel)) {
    ok = false;
    hiba = QStringLiteral("A mentésállomány nem nevezhető át: %1").arg(f.cel);
  }
  if (ok && !csere(tmpInfo, info)) {
    ok = false;
    hiba = QStringLiteral("Az információs fájl nem nevezhető át: %1").arg(info);
    QFile::remove(f.cel);  // a set without its information file would be refused anyway
  }
  QFile::remove(tmpSet);
  QFile::remove(tmpInfo);
  if (!ok) {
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
