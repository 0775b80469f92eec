// The windows of a working day fit the smallest supported screen (1024x600) together with the
// title bar and borders that a desktop's window manager adds, which the offscreen screen of the
// tests does not draw.
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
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

// Every window is built by its factory when its turn comes in the loop and is destroyed before the
// next is built, so two windows of the table are not measured side by side. The name serves as
// trace text and failure message.
TEST_F(Kepernyore, TheWindowsOfAWorkingDayFitWithTheirTitleBar) {
  testsupport::DialogGuard dialogs;
  // The certificate register keeps no filter of its own here: its factory hands over this address.
  // Declared outside the loop, the filter outlives the register that uses it.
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
         // Same class as the row above; the flag is set before the loop calls show(), so the
         // window comes up in its signature mode.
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
    // Lets the pending show and layout events run; measured earlier, the widgets could still have
    // provisional sizes.
    QApplication::processEvents();
    // EXPECT instead of ASSERT, so a window that is too large does not keep the remaining ones
    // from being measured.
    EXPECT_TRUE(testsupport::ElferAKepernyon(*w)) << a.nev;
    EXPECT_TRUE(testsupport::SzovegekElfernek(*w)) << a.nev;
  }
}

// On the smallest screen less a desktop's frame the issuing windows give their lines the room:
// four lines at least in sight, every column whole without a sideways scroll bar, and the
// line just added in sight.
TEST_F(Kepernyore, TheIssuingWindowsGiveTheirLinesTheRoom) {
  testsupport::DialogGuard dialogs;
  // Writes seven lines under head id 0 straight into the working table, past the line editor. The
  // window has to exist first, and it must be refreshed afterwards. The seven-digit amounts
  // (1234567 + 333333 = 1567900) make the money columns need real width.
  auto sorok = [](const QString& tabla, const QString& fej) {
    for (int i = 0; i < 7; ++i)
      ASSERT_TRUE(mc().exec(QStringLiteral("insert into %1 (%2,TERMEKID,TERMEKNEV,MEE,MENNYISEG,EGYSEGARNETTO,NETTO,AFA,BRUTTO,AFAKOD,"
                                           "KEDVEZMENY) values (0,0,?,'db',1,1234567,1234567,333333,1567900,1,0)")
                                .arg(tabla, fej),
                            {QStringLiteral("Tanfolyam %1").arg(i)}))
          << mc().lastError().toStdString();
  };
  auto ellenoriz = [](QTableWidget& t) {
    QApplication::processEvents();
    // With four lines or fewer the last line could be in sight without scrolling, so the checks
    // below would prove little.
    ASSERT_GT(t.rowCount(), 4);
    EXPECT_FALSE(t.horizontalScrollBar()->isVisible());
    // Integer division counts whole rows: a viewport of 119 with rows of 30 gives 3 and fails, 120
    // gives 4.
    EXPECT_GE(t.viewport()->height() / t.rowHeight(0), 4);
    for (int o = 0; o < t.columnCount(); ++o) {
      if (t.isColumnHidden(o)) continue;
      // The right edge of a shown column must lie inside the viewport: one starting at 500 and 120
      // wide needs at least 620.
      EXPECT_LE(t.columnViewportPosition(o) + t.columnWidth(o), t.viewport()->width()) << t.horizontalHeaderItem(o)->text().toStdString();
    }
    EXPECT_EQ(t.currentRow(), t.rowCount() - 1);
    EXPECT_TRUE(t.viewport()->rect().contains(t.visualRect(t.currentIndex()))) << "the new line out of sight";
  };
  {
    TSzamlaKiallitForm f;
    f.show();
    sorok(QStringLiteral("tempszamlatetel"), QStringLiteral("SZAMLAFEJID"));
    // The highest ID is the line inserted last; handing it to the refresh makes it the current row
    // that the check expects at the end.
    f.TetelekFrissitese(mc().scalar("select max(ID) from tempszamlatetel").toInt());
    SCOPED_TRACE("invoice");
    ellenoriz(*f.Tetelek);
    f.KerdesNelkuliBezaras = true;
  }
  {
    TTigkiallitForm f;
    f.show();
    sorok(QStringLiteral("tempteljigazolastetel"), QStringLiteral("FEJID"));
    f.TeteladatokFrissitese(mc().scalar("select max(ID) from tempteljigazolastetel").toInt());
    SCOPED_TRACE("certificate");
    ellenoriz(*f.wwDBGrid1);
  }
}

}  // namespace
