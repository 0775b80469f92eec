#include "taxreport/ui/ablakok.h"

#include "core/common.h"
#include "core/ui/ablaknyitok.h"
#include "taxreport/navonlineszamla.h"
#include "taxreport/ui/navonlineszamlabeall.h"

void TaxreportAblakokRegisztralasa(std::function<TNavUnit*()> modul) {
  // Without the main settings window, the company's stored tax number stands for its field.
  AblakNyitoRegisztral(QStringLiteral("NAVOnlineszamlaBeallForm"), [modul](QWidget* parent) {
    TNavUnit* nav = modul ? modul() : nullptr;
    if (!nav) return;
    TNAVOnlineszamlaBeallForm f(*nav, BeallitasOlvas(QStringLiteral("CEG_ADOSZAM"), QString()), parent);
    f.exec();
  });
}
