/*
 * Fetches the PDF of an electronic invoice by running the webget helper, then offers to open it or
 * leaves it for a mail. EszamlaPDFLetoltes is the main entry: it reads the stored file name and
 * date, checks the name, settles the target path and calls EszamlaFajlLetoltes. That one builds
 * the address with EszamlaLetoltesiCim and judges success by the file on disk. In mail mode the
 * functions here show no message, so the caller has to act on the returned value.
 */
#include "invoicing/eszamlaletoltes.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "core/common.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "platform/dialogs/dialogservice.h"
#include "platform/process/helperrun.h"

namespace {
// Empty by default, in which case the desktop's own program opens the file.
EszamlaMegnyito& Megnyito() {
  static EszamlaMegnyito m;
  return m;
}
const QString kNemElerheto = QStringLiteral("A kiválasztott elektronikus számla PDF letöltése még nem elérhető (feltöltés alatt)!");
}  // namespace

// Returns the previous opener so that it can be restored.
EszamlaMegnyito EszamlaMegnyitoCsere(EszamlaMegnyito uj) {
  EszamlaMegnyito regi = Megnyito();
  Megnyito() = std::move(uj);
  return regi;
}

// Trailing slashes are cut, so "host//" becomes "host" and the path appended later starts with a
// single slash.
QString EszamlaSzolgaltatasCime() {
  QString s = RegistryOlvas(0, QStringLiteral("E-számla"), QStringLiteral("Szolgáltatás címe"),
                            QStringLiteral("https://eszamla.oskavel.hu"))
                  .trimmed();
  while (s.endsWith('/')) s.chop(1);
  return s;
}

// Besides separators it refuses an empty name, "." and a colon, which on Windows could mark a
// drive. ".." is refused anywhere, so "a..pdf" fails too.
bool EszamlaFajlnevRendben(const QString& fajlnev) {
  if (fajlnev.isEmpty() || fajlnev == QLatin1String(".") || fajlnev.contains(QLatin1String("..")) ||
      fajlnev.contains('/') || fajlnev.contains('\\') || fajlnev.contains(':'))
    return false;
  for (QChar c : fajlnev)
    if (c.category() == QChar::Other_Control) return false;
  return true;
}

// The month has no leading zero: for an invoice dated 2024-03-05 the query holds ev=2024 and ho=3.
// Encoding keeps a character such as "&" in the name from starting a new parameter.
QString EszamlaLetoltesiCim(const QString& fajlnev, const QDate& kelt) {
  return EszamlaSzolgaltatasCime() + QStringLiteral("/eszamladownload.php?celfilename=") +
         QString::fromLatin1(QUrl::toPercentEncoding(fajlnev)) + QStringLiteral("&ev=") + QString::number(kelt.year()) +
         QStringLiteral("&ho=") + QString::number(kelt.month()) + QStringLiteral("&dir=pdf");
}

// The name is checked before anything is deleted, so a refused name leaves an existing target
// alone. The old file must go first because the file's presence afterwards is part of the success
// test.
bool EszamlaFajlLetoltes(const QString& fajlnev, const QDate& kelt, const QString& cel) {
  if (!EszamlaFajlnevRendben(fajlnev)) return false;
  FajlTorles(cel);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Lets pending events run before the helper starts, so the wait cursor can appear.
  QCoreApplication::processEvents();
  const platform::HelperRun r =
      platform::runHelper(Munkamenet().ProgramUtvonal, QStringLiteral("webget"),
                          {QStringLiteral("file:") + cel, QStringLiteral("url:") + EszamlaLetoltesiCim(fajlnev, kelt)},
                          cel, 0);
  QApplication::restoreOverrideCursor();
  return r.answerPresent && QFileInfo(cel).isFile();
}

bool EszamlaPDFLetoltes(int szamlaId, bool levelhez, const QString& mappa) {
  auto q = DataModule1().MainConnection.select(QStringLiteral("select ID, KELT, ESZAMLAFILE from SZAMLA where ID=") +
                                               QString::number(szamlaId));
  if (!q || !q->next()) return false;
  const QDate kelt = q->value(1).toDate();
  const QString fajlnev = q->value(2).toString().trimmed();
  // Neither an empty name nor the word ELECTRONIC, in any case, names a stored PDF, so the user is
  // told that it is not available yet.
  if (fajlnev.isEmpty() || fajlnev.toUpper() == QLatin1String("ELECTRONIC")) {
    if (!levelhez) Figyelmeztetes(kNemElerheto);
    return false;
  }
  // A name that would lead out of the target folder is not the service's file name.
  if (!EszamlaFajlnevRendben(fajlnev)) {
    if (!levelhez) Figyelmeztetes(QStringLiteral("A kiválasztott elektronikus számla PDF letöltése nem sikerült!"));
    return false;
  }
  QString cel;
  if (levelhez) {
    QString m = mappa.trimmed();
    if (m.isEmpty()) m = RegistryOlvas(1, QStringLiteral("E-mail"), QStringLiteral("Force temp path"), QString()).trimmed();
    if (m.isEmpty()) m = SajatTempMappa();
    cel = QDir(m).filePath(fajlnev);
    // Set before the download runs; the return value, not this path, tells whether the file is
    // there.
    Munkamenet().UtolsoPDFFajl = cel;
  } else {
    const QString utolso = RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("E-szamla path"),
                                         Munkamenet().ProgramUtvonal);
    cel = platform::DialogService::instance().saveFileName(TDataModule1::EszamlaSaveDialogTitle(),
                                                           QDir(utolso).filePath(fajlnev),
                                                           TDataModule1::EszamlaSaveDialogFilter());
    // Cancelling the dialog ends quietly, without a message.
    if (cel.isEmpty()) return false;
    RegistryIr(1, QStringLiteral("Beállítások"), QStringLiteral("E-szamla path"), QFileInfo(cel).absolutePath());
  }
  const bool ok = EszamlaFajlLetoltes(fajlnev, kelt, cel);
  if (levelhez) return ok;
  if (!ok) {
    Figyelmeztetes(QStringLiteral("A kiválasztott elektronikus számla PDF letöltése nem sikerült!"));
    return false;
  }
  if (Kerdes(QStringLiteral("Szeretné most megtekinteni az elektronikus számlát?"))) {
    // An installed opener replaces the desktop's. A failed opening just warns: the result stays
    // true because the file has been downloaded.
    const bool megnyitva = Megnyito() ? Megnyito()(cel) : QDesktopServices::openUrl(QUrl::fromLocalFile(cel));
    if (!megnyitva) Figyelmeztetes(QStringLiteral("A letöltött állomány megnyitása nem sikerült!"));
  }
  return true;
}
