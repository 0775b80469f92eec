// The windows of a working day fit the smallest supported screen (1024x600) together with the
// title bar and borders that a desktop's window manager adds, which the offscreen screen of the
// tests does not draw.
#include <QApplication>
#include <functional>
#include <memory>

#include "certificates/tigkiallit.h"
#include "certificates/tignyilv.h"
#include "certificates/tigszures.h"
#include "core/memoszerkeszt.h"
#include "invoicing/szamlakiallit.h"
#include "invoicing/szamlanyilv.h"
#include "invoicing/szamlaszures.h"
#include "reports/emailkuldes.h"
#include "reports/emailkuldesbeall.h"
#include "reports/emailsablonszerk.h"
#include "reports/navellenorzes.h"
#include "reports/partnertoplista.h"
#include "reports/termektoplista.h"
#include "tests/certificates/tig_fixture.h"
#include "tests/support/ablakmeret.h"
#include "tests/support/scripteddialogs.h"

namespace {

using Kepernyore = TigTest;

TEST_F(Kepernyore, TheWindowsOfAWorkingDayFitWithTheirTitleBar) {
  testsupport::DialogGuard dialogs;
  TTigszuresForm tigSzuro;
  const struct {
    const char* nev;
    std::function<QWidget*()> letrehoz;
  } ablakok[] = {
      {"invoice issuing", [] { return new TSzamlaKiallitForm; }},
      {"invoice filter", [] { return new TSzamlaSzuresForm; }},
      {"invoice register", [] { return new TSzamlanyilvForm(nullptr); }},
      {"certificate issuing", [] { return new TTigkiallitForm; }},
      {"certificate filter", [] { return new TTigszuresForm; }},
      {"certificate register", [&] { return new TTignyilvForm(&tigSzuro); }},
      {"remark editor", [] { return new TMemoSzerkesztForm; }},
      {"e-mail window", [] { return new TEmailKuldesForm; }},
      {"e-mail account settings", [] { return new TEmailKuldesBeallForm; }},
      {"e-mail template editor", [] { return new TEmailSablonSzerkForm; }},
      {"e-mail signature editor",
       [] {
         auto* f = new TEmailSablonSzerkForm;
         f->AlairasMod = true;
         return f;
       }},
      {"tax-audit export", [] { return new TNavEllenorzesForm; }},
      {"partner turnover", [] { return new TPartnertoplistaForm; }},
      {"product turnover", [] { return new TTermektoplistaForm; }},
  };
  for (const auto& a : ablakok) {
    SCOPED_TRACE(a.nev);
    std::unique_ptr<QWidget> w(a.letrehoz());
    w->show();
    QApplication::processEvents();
    EXPECT_TRUE(testsupport::ElferAKepernyon(*w)) << a.nev;
    EXPECT_TRUE(testsupport::SzovegekElfernek(*w)) << a.nev;
  }
}

}  // namespace
