// The main window's error handler: errors nobody caught, and the loss of the database connection
// with its recovery.
#include <QApplication>
#include <QCursor>
#include <QDialog>

#include "core/common.h"
#include "core/dmunit.h"
#include "core/mainform.h"
#include "platform/dialogs/dialogservice.h"

namespace {
const QString kCRLF = QStringLiteral("\r\n");
}

void TMainForm::ApplicationEvents1Exception(const QString& uzenet) {
  platform::DialogService::instance().message(platform::MessageKind::Error, QStringLiteral("Hibaüzenet"), uzenet);
}

void TMainForm::KapcsolatVesztes() {
  TDataModule1& dm = DataModule1();
  const TMainFormState& m = Munkamenet();
  // Only this routine talks to the user until the connections work again.
  KapcsolatVesztesUzenetei sajat;
  dm.RendszerConnection.close();
  dm.MainConnection.close();
  QString szoveg = QStringLiteral("FIGYELEM! Megszakadt a hálózati kapcsolat a kiszolgálóval (") + m.SQLAdatforras +
                   QStringLiteral(")!") + kCRLF + kCRLF + QStringLiteral("Leggyakoribb okok:") + kCRLF +
                   QStringLiteral("- a számítógép készenléti állapotból indult el") + kCRLF +
                   QStringLiteral("- egy hálózati kapcsolat le lett tiltva vagy megszakadt") + kCRLF +
                   QStringLiteral("- megváltoztak a hálózati kapcsolatra vonatkozó beállítások");
  // The two server-side reasons only when the server is another computer.
  if (!SzerverEzAGep(m))
    szoveg += kCRLF + QStringLiteral("- a kiszolgáló gép nem elérhető") + kCRLF +
              QStringLiteral("- a kiszolgáló gépen adatbázis visszatöltés történik");
  szoveg += kCRLF + kCRLF + QStringLiteral("A program most megkísérli a kapcsolat helyreállítását!");
  Figyelmeztetes(szoveg);

  // Windows that work on the company connection lose their working tables with it: they are
  // asked to close, so that none of them saves from a table that no longer exists. A window may
  // keep itself open (its own closing question, an editor without working tables); what is said
  // afterwards tells which happened.
  int bezart = 0;
  int nyitvaMaradt = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) {
      d->reject();
      if (d->isVisible())
        ++nyitvaMaradt;
      else
        ++bezart;
    }

  // One attempt, as long as the connection's time-out lets a restarting server come back.
  QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  bool ok = dm.RendszerConnection.reopen() && dm.MainConnection.reopen();
  if (ok) db::Connection::lossRecovered();
  if (ok) AlabeallitasokEGYSZERIBetoltese();
  QGuiApplication::restoreOverrideCursor();
  if (!ok) {
    Figyelmeztetes(QStringLiteral("A hálózati kapcsolat helyreállítása nem sikerült, a program leáll!"));
    QCoreApplication::exit(1);
    return;
  }
  Informacio(QStringLiteral("A hálózati kapcsolat helyreállítása sikeresen befejeződött!"));
  if (bezart > 0)
    Figyelmeztetes(QStringLiteral("A kapcsolat megszakadásakor nyitva lévő ablakok közül ") + QString::number(bezart) +
                   QStringLiteral(" ablakot a program bezárt; az azokban végzett, még el nem mentett munkát kérem, kezdje újra!"));
  if (nyitvaMaradt > 0 || bezart == 0)
    Figyelmeztetes(QStringLiteral("A munka folytatásához kérem, feltétlen zárja be a program minden ablakát és lépjen "
                                  "vissza a program főképernyőjére!"));
}
