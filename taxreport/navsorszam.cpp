// The check of the invoice pads' next numbers against what the authority holds, and the upload
// of an electronic invoice's PDF to the e-invoice service through docpost.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QVariant>
#include <QtEndian>
#include <vector>

#include "core/common.h"
#include "core/mainform_state.h"
#include "platform/crypto/crypto.h"
#include "platform/db/connection.h"
#include "platform/process/helperrun.h"
#include "taxreport/navonlineszamla.h"
#include "core/common_kerekites.h"

namespace {

// One more than the highest serial of the issued invoices of the prefix and year; the
// opening serial when there is none.
int kovetkezoSorszam(db::Connection& c, int ev, const QString& elotag, int nyito) {
  // The year sits between the prefix and the slash, so prefix "A" in 2024 gives "A2024/" and
  // substr compares exactly 6 characters. A plain comparison is used, so a prefix with "%" or "_"
  // in it needs no escaping.
  const QString eleje = elotag + QString::number(ev) + u'/';
  bool ok = false;
  const QVariant v = c.scalar(QStringLiteral("SELECT MAX(SZAMLASORSZAM) FROM SZAMLA WHERE TIPUSINFO='G' AND "
                                             "substr(SZAMLASZAM, 1, %1)=?")
                                  .arg(eleje.size()),
                              {eleje}, &ok);
  // MAX over no rows still yields one row holding NULL, hence the isNull test. A highest serial of
  // 41 gives 42.
  return ok && v.isValid() && !v.isNull() ? v.toInt() + 1 : nyito;
}

}  // namespace

// The result is false just when the authority already holds the next number of a pad. A missing
// answer lets the work go on, but leaves the check switched on for the next call.
bool TNavUnit::OnlineKovSorszamEllenorzesMehet() {
  if (beallitas(QStringLiteral("NAVONLINE-USER"), QString()).isEmpty() ||
      beallitas(QStringLiteral("NAVONLINE-KOVSORSZAMCHECK"), QStringLiteral("1")) != QStringLiteral("1") ||
      NavlogSzerintUzemszunet(QString()))
    return true;
  // Qt stacks override cursors, so each set from here on must be matched by one restore before the
  // return.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  db::Connection& c = CegesKapcsolat();
  struct Tomb {
    QString elotag;
    int nyito;
  };
  std::vector<Tomb> tombok;
  // The pads are gathered before the loop, because the warning needs their count and the loop runs
  // further queries on the same connection.
  auto q = c.select(QStringLiteral("SELECT ELOTAG, NYITOSORSZAM FROM BIZONYLATTOMB WHERE TIPUS='S' ORDER BY ELOTAG"));
  while (q && q->next()) tombok.push_back({q->value(0).toString(), q->value(1).toInt()});
  // A failed pad query starts mindValasz as false, so the check cannot be switched off on the
  // strength of an empty list.
  bool mehet = true, mindValasz = q.has_value();
  const int ev = QDate::currentDate().year();
  for (const Tomb& t : tombok) {
    const int sorszam = kovetkezoSorszam(c, ev, t.elotag, t.nyito);
    const QString szam = BizonylatszamOsszeallit(ev, sorszam, t.elotag);
    const QString a = LetezoSzamla(0, szam, true);
    // An empty answer means that nothing was learnt about this number. The remaining pads are not
    // asked.
    if (a.isEmpty()) {
      mindValasz = false;
      break;
    }
    if (a == QStringLiteral("1")) {
      mehet = false;
      // The pad is named in the message only when there are several to choose from.
      const QString tombResz = tombok.size() == 1 ? QString()
                               : t.elotag.isEmpty() ? QStringLiteral("(előtag: nincs megadva) ")
                                                    : QStringLiteral("(előtag: ") + t.elotag + QStringLiteral(") ");
      // The wait cursor is lifted while the user reads the message and set again afterwards, which
      // keeps the final restore balanced.
      QApplication::restoreOverrideCursor();
      // The advice to correct the opening serial appears when the next number equals it. Once
      // issued invoices determine the next number, changing the opening serial would not move it.
      Figyelmeztetes(QStringLiteral("FONTOS FIGYELMEZTETÉS!\r\r") + QStringLiteral("A számlatömb ") + tombResz +
                     QStringLiteral("kezdő sorszáma nincs megfelelően beállítva, mert a soron következő sorszám (") + szam +
                     QStringLiteral(") már létezik a NAV szerverén!") + '\r' +
                     QStringLiteral("A Főképernyő\\Beállítások\\Számlázási beállítások\\Számlatömbök kezelése menüpontban "
                                    "változtassa meg a számlatömb előtagját") +
                     (sorszam == t.nyito ? QStringLiteral(" vagy adja meg a helyes kezdősorszámot") : QString()) +
                     QStringLiteral("!"));
      QApplication::setOverrideCursor(Qt::WaitCursor);
      break;
    }
  }
  // After one full round without a clash the setting becomes "0", and later calls return at the
  // first test.
  if (mehet && mindValasz) BeallitasIrKapcsolaton(c, QStringLiteral("NAVONLINE-KOVSORSZAMCHECK"), QStringLiteral("0"));
  QApplication::restoreOverrideCursor();
  return mehet;
}

// An empty result stands for "no answer", whether the link could not be initialised or the
// communication failed. With csendes the caller must deal with that itself, as no message is
// shown.
QString TNavUnit::LetezoSzamla(int szamlaId, const QString& szamlaszam, bool csendes) {
  QString a;
  if (FuncTAXLINKInit(true)) {
    a = FuncTAXLINK(QStringLiteral("queryInvoiceData"), szamlaszam, QStringLiteral("GETTRANSID"), szamlaId, true, false);
    if (a == QStringLiteral("COMMUNICATION_ERROR")) a.clear();
  }
  if (a.isEmpty() && !csendes)
    Figyelmeztetes(QStringLiteral("Nem sikerült a NAV Online Számla rendszerből lekérdezni a ") + szamlaszam +
                   QStringLiteral(" számla adatait!"));
  return a;
}

// Every failure gives an empty string, so the caller has to test for it before using the hash.
QString TNavUnit::GetSHA256FromFile(const QString& utvonal) {
  if (utvonal.trimmed().isEmpty()) return QString();
  QFile f(utvonal);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  const QByteArray tartalom = f.readAll();
  if (f.error() != QFileDevice::NoError) return QString();
  // Content made up solely of bytes up to 32 (blanks, line ends, zeros) counts as empty, and so
  // does a file of no bytes, since the loop then leaves the flag true.
  bool ures = true;
  for (char ch : tartalom) ures = ures && static_cast<unsigned char>(ch) <= 32;
  if (ures) return QString();
  return QString::fromLatin1(crypto::hexText(crypto::sha256(tartalom)));
}

qint32 TNavUnit::FeltoltesEllenorzoOsszeg(const QString& hash, const QString& szamlaszam, const QString& adoszam) {
  // The first four bytes (big-endian) of the SHA-256 of "hash|invoice number|tax number", as
  // the e-invoice service computes it; 0 is not a checksum and becomes 1.
  const QByteArray d = crypto::sha256((hash + u'|' + szamlaszam + u'|' + adoszam).toUtf8());
  // The value is signed: the bytes FF FF FF FE give -2, and the checksum argument is sent with its
  // minus sign.
  const qint32 v = qFromBigEndian<qint32>(d.constData());
  return v == 0 ? 1 : v;
}

QString TNavUnit::EszamlaFeltoltoUrl() {
  QString host = RegistryOlvas(0, QStringLiteral("ESZAMLA"), QStringLiteral("Feltöltő kiszolgáló"),
                               QStringLiteral("eszamla.oskavel.hu"))
                     .trimmed();
  while (host.endsWith('/')) host.chop(1);
  // The scheme is put in front here, so the stored setting must be a bare host name.
  return QStringLiteral("https://") + host + QStringLiteral("/eszamlaupload.php");
}

QString TNavUnit::SzamlaPDFFeltoltese(const QString& pdf, const QString& adoszam, int fajlFormatum, const QString& hash,
                                      const QString& szamlaszam, const QDate& kelt) {
  // The result starts out as the failure text and is replaced in a single place, so any path that
  // does not reach it reports "HIBA|".
  QString e = QStringLiteral("HIBA|Az elektronikus számla PDF (") + pdf + QStringLiteral(") feltöltése nem sikerült!");
  if (!QFileInfo(pdf).isFile())
    return e + QStringLiteral(" OKA: Az elektronikus számla PDF (") + pdf + QStringLiteral(") megnyitása nem sikerült!");
  // The checksum covers the invoice number exactly as it is passed in and sent in bizonylatszam.
  // Altering one of the two alone would make them disagree.
  const qint32 ellenorzo = FeltoltesEllenorzoOsszeg(hash, szamlaszam, adoszam);
  const QString valaszFajl = platform::helperAnswerPath(pdf, QStringLiteral(".pdf"), QStringLiteral("-ok.dat"));
  const platform::HelperRun run = platform::runHelper(
      Munkamenet().ProgramUtvonal, QStringLiteral("docpost"),
      {QStringLiteral("file:") + pdf, QStringLiteral("url:") + EszamlaFeltoltoUrl(), QStringLiteral("adoszam:") + adoszam,
       QStringLiteral("bizonylatszam:") + szamlaszam, QStringLiteral("hash:") + hash,
       QStringLiteral("ev:") + QString::number(kelt.year()), QStringLiteral("ho:") + QString::number(kelt.month()),
       QStringLiteral("fileformat:") + QString::number(fajlFormatum), QStringLiteral("checksum:") + QString::number(ellenorzo)},
      valaszFajl, HelperVarakozasMs);
  if (!run.started()) return e + QStringLiteral(" OKA: A docpost alkalmazás indítása nem sikerült");
  if (valaszFajl.isEmpty() || !run.answerPresent)
    return e + QStringLiteral(" OKA: A válaszfájl megnyitása nem sikerült: ") + valaszFajl + QStringLiteral("\r\r") +
           QStringLiteral("Ellenőrizze az internetkapcsolatot, valamint, hogy a program SSL mappájában lévő docpost "
                          "alkalmazás át van-e engedve a tűzfalon!");
  QFile f(valaszFajl);
  if (f.open(QIODevice::ReadOnly)) {
    const QString valasz = QString::fromUtf8(f.readAll());
    if (valasz.contains(QStringLiteral("UPLOADRESULTCODE 300"), Qt::CaseInsensitive)) {
      // The caller stores this name with the invoice, so a success code without a name still
      // counts as a failure.
      const QString nev = ReadTagFromStr(valasz, QStringLiteral("<targetfile>"));
      if (nev.isEmpty())
        e += QStringLiteral(" OKA: A feltöltött fájl neve nem elérhető!");
      else
        e = QStringLiteral("OK|") + nev;
    }
    // Windows does not delete a file that is still open, so it is closed before the removal.
    f.close();
  }
  QFile::remove(valaszFajl);
  return e;
}
