// The entry routine of the desktop program: the splash window, the data module, the window
// openers of every subsystem, the main window (whose create handler runs the whole start-up)
// and then the event loop.
#include <QApplication>
#include <QPointer>

#include "app/programablakok.h"
#include "certificates/tigkiallit.h"
#include "core/alkalmazas.h"
#include "core/dmunit.h"
#include "core/keptar.h"
#include "core/mainform.h"
#include "core/splash.h"
#include "invoicing/szamlanyomt.h"
#include "invoicing/szamlakiallit.h"
#include "invoicing/szamlanyilv.h"
#include "taxreport/navonlineszamla.h"

int main(int argc, char** argv) {
  TAlkalmazas app(argc, argv);
  QApplication::setWindowIcon(KepTar().Ikon(QStringLiteral("Ikon")));
  auto* splash = new TSplashForm();
  splash->show();
  splash->Uzenet(QStringLiteral("Program indítása folyamatban"));
  QApplication::setApplicationName(QStringLiteral("Oskavel Brenvik"));
  QApplication::setApplicationDisplayName(QStringLiteral("Oskavel Brenvik"));
  DataModule1();
  TNavUnit* nav = nullptr;  // the online-reporting module, created after the main window
  ProgramAblakokRegisztralasa([&nav] { return nav; }, [&nav](const QString& adoszam, bool online) {
    if (!nav) return true;
    TNavUnit::TNAVAdoszambolCim cim;
    nav->ValosAdoszamEllenorzes(adoszam, online, cim, false, !online);
    return cim.Elfogadva;
  });
  auto* foablak = new TMainForm();
  const bool ok = foablak->FormCreate(splash, QApplication::arguments().mid(1));
  if (!ok) {
    delete splash;
    // The start-up stopped: the program ends without showing its main window.
    delete foablak;
    return 0;
  }
  // The online-reporting module comes after the main window and sets its own status flag.
  nav = new TNavUnit(&app);
  // An electronic invoice's PDF for its upload is rendered by the invoice printout.
  nav->SzamlaPDFKeszites = [](int szamlaId) {
    return SzamlaPDF(szamlaId, QStringLiteral("PDFFile"), 0, QString()) ? Munkamenet().UtolsoPDFFajl : QString();
  };
  nav->NavStatusTimer->Tag = nav->StatuszJelzoSzabaly(Munkamenet().HelpdeskGep, Munkamenet().OktatasiVerzio);
  foablak->NavStatuszJelzo = [nav](bool helpdesk, bool oktatasi) { nav->Cegbelepeskor(helpdesk, oktatasi); };
  // Its part of the check on leaving the program or the company: every invoice followed up.
  foablak->NavKilepes.NavlogSzerintUzemszunet = [nav] { return nav->NavlogSzerintUzemszunet(QString()); };
  foablak->NavKilepes.NAVSTATUSLekerdezesFrissites = [nav](bool kenyszer) { nav->NAVSTATUSLekerdezesFrissites(0, false, kenyszer); };
  foablak->NavKilepes.SzamlaFeladas = [nav] { nav->SzamlaFeladas(0, true); };
  SzamlaKiallitasKulsoHivasok().Feladas = [nav](int id) { nav->SzamlaFeladas(id, false); };
  SzamlaKiallitasKulsoHivasok().KovSorszamEllenorzes = [nav] { return nav->OnlineKovSorszamEllenorzesMehet(); };
  nav->UzemszunetPanel = [ablak = QPointer<TMainForm>(foablak)](bool lathato) {
    if (ablak) ablak->UzemszunetMutatas(lathato);
  };
  delete splash;
  foablak->setAttribute(Qt::WA_DeleteOnClose);
  foablak->show();
  return app.exec();
}
