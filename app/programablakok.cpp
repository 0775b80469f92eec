/*
 * Hands the program's two callbacks on to the window registrations of the subsystems. The getter
 * of the online-reporting module goes as a copy to three of them, the tax number check to the
 * settings alone.
 */
#include "app/programablakok.h"

#include "certificates/ablakok.h"
#include "core/ablakregisztracio.h"
#include "invoicing/ablakok.h"
#include "invoicing/szamlanyilv.h"
#include "masterdata/partnerablakok.h"
#include "masterdata/termekablakok.h"
#include "reports/ablakok.h"
#include "reports/forgalmilista.h"
#include "settings/ablakok.h"
#include "taxreport/ui/ablakok.h"

void ProgramAblakokRegisztralasa(std::function<TNavUnit*()> nav,
                                 std::function<bool(const QString& adoszam, bool online)> adoszamEllenorzes) {
  // Every subsystem registers its window openers before the main window binds its entries.
  CoreAblakokRegisztralasa();
  ReportsAblakokRegisztralasa();
  PartnerAblakokRegisztralasa();
  TermekAblakokRegisztralasa();
  CertificatesAblakokRegisztralasa();
  InvoicingAblakokRegisztralasa();
  // The getter is passed on uncalled: in the desktop program the module does not exist yet.
  TaxreportAblakokRegisztralasa(nav);
  SettingsAblakokRegisztralasa(std::move(adoszamEllenorzes));
  SzamlanyilvAblakRegisztralasa(nav);
  ForgalmiListakNavModul(nav);
}
