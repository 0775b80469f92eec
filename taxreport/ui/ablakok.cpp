#include "taxreport/ui/ablakok.h"

#include "core/common.h"
#include "core/dmunit.h"
#include "core/ui/ablaknyitok.h"
#include "taxreport/navonlineszamla.h"
#include "taxreport/ui/navonlineszamlabeall.h"
#include "core/dmunit.h"

void TaxreportAblakokRegisztralasa(std::function<TNavUnit*()> modul) {
  // Argument: the tax number of the calling settings window (without it, the stored one).
  // Result: the tax number stored by OK, an empty text after Cancel.
  ParameteresAblakNyitoRegisztral(QStringLiteral("NAVOnlineszamlaBeallForm"),
                                  [modul](QWidget* parent, const QVariantList& parameterek) -> QVariant {
                                    TNavUnit* nav = modul ? modul() : nullptr;
                                    if (!nav) return QVariant();
                                    const QString adoszam = parameterek.isEmpty()
                                                                ? BeallitasOlvas(QStringLiteral("CEG_ADOSZAM"), QString())
                                                                : parameterek.first().toString();
                                    TNAVOnlineszamlaBeallForm f(*nav, adoszam, parent);
                                    f.exec();
                                    return f.result() == QDialog::Accepted ? f.TaroltAdoszam() : QString();
                                  });
}
