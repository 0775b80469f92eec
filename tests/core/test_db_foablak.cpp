// The main window's buttons, menus and links: each checks its right, then opens its window
// through the registry; certificates switch the captions and the menus; the about box.
#include <QAction>
#include <QMenu>
#include <QTest>

#include "core/mainform.h"
#include "core/nevjegy.h"
#include "core/ui/ablaknyitok.h"
#include "tests/core/rendszer_fixture.h"
#include "tests/support/scripteddialogs.h"

namespace {

using testsupport::DialogGuard;

// Tests the main window without the real windows behind it. nyito() registers a recording opener
// under a window's name, so a click can be checked by the name and the arguments that reach the
// registry. Openers must be registered before BejegyzesekFrissitese() is called, because that call
// decides which entries are enabled. A company database with an empty settings table is connected
// as MainConnection, so settings take their defaults until a test writes one. The last tests cover
// the version menu and the about box, which keep their values in the registry.
class Foablak : public RendszerTest {
 protected:
  void SetUp() override {
    RendszerTest::SetUp();
    ceg_ = createDatabase("ceg");
    const auto p = testsupport::serverParams();
    // BeallitasIr takes no connection of its own, so the company database has to be open here
    // before a test stores a setting.
    ASSERT_TRUE(AdatbazisKapcsolodas(DataModule1().MainConnection, p.password, p.login, ceg_, p.dataSource, true));
    ASSERT_TRUE(DataModule1().MainConnection.exec(
        "CREATE TABLE BEALLITASOK (CIM varchar(50) NOT NULL CONSTRAINT PK_BEALLITASOK PRIMARY KEY, ERTEK varchar(255) NULL)"));
    // The first display's checks of the screen and the date format are not these tests' business.
    for (const char* v : {"Felbontás ellenőrzés", "DPI ellenőrzés", "Dátumformátum vizsgálat induláskor"})
      RegistryIr(1, "Beállítások", v, "0");
    // Nor is closing it: no exit question, automatic backup or backup reminder.
    for (const char* v : {"Program kilépéskor üzenet", "Automatamentés programból", "Mentés figyelmeztetés nap"})
      RegistryIr(1, "Beállítások", v, "0");
  }
  void TearDown() override {
    // The openers capture this fixture, while the registry outlives it. Replacing them with
    // nullptr keeps a later test from calling into a destroyed object.
    for (const QString& n : regisztralt_) ParameteresAblakNyitoRegisztral(n, nullptr);
    DataModule1().MainConnection.close();
    RendszerTest::TearDown();
  }
  // An opener that records its arguments.
  void nyito(const QString& nev) {
    regisztralt_ << nev;
    // The name is captured by value because the opener runs long after this call has returned.
    ParameteresAblakNyitoRegisztral(nev, [this, nev](QWidget*, const QVariantList& p) {
      nyitott_ << nev;
      // Holds only the arguments of the latest opening; nyitott_ collects the names of all of
      // them.
      parameterek_ = p;
      return QVariant(true);
    });
  }
  QString ceg_;
  QStringList regisztralt_;
  QStringList nyitott_;
  QVariantList parameterek_;
};

TEST_F(Foablak, EveryEntryChecksItsRightThenOpensItsWindow) {
  struct Bejegyzes {
    const char* jog;  // nullptr: no right of its own
    const char* ablak;
    std::function<void(TMainForm&)> muvelet;
    QVariantList parameterek;
  };
  // Each row gives the right, the window, the click and the exact arguments expected. The product
  // register gets two empty strings, the invoice register the number 0 and the charts "SZAMLA".
  const std::vector<Bejegyzes> tablazat = {
      {"SZAMLA_UJ", foablak::kSzamlaKiallit, [](TMainForm& w) { w.jszmlakilltsa1Click(); }, {}},
      {"TIG_UJ", foablak::kTigKiallit, [](TMainForm& w) { w.MenuUjTIGClick(); }, {}},
      {"PARTNERNYILV_BELEP", foablak::kPartnernyilv, [](TMainForm& w) { w.PartnerekBtn->click(); }, {}},
      {"TERMEKNYILV_BELEP", foablak::kTermeknyilv, [](TMainForm& w) { w.TermekekBtn->click(); }, {QString(), QString()}},
      {"SZAMLANYILV_BELEP", foablak::kSzamlanyilv, [](TMainForm& w) { w.Szmlk1Click(); }, {0}},
      {"TIG_BELEP", foablak::kTignyilv, [](TMainForm& w) { w.MenuTIGClick(); }, {}},
      {"GRAFIKON_BELEP", foablak::kGrafikon, [](TMainForm& w) { w.Grafikonoskimutatsok1Click(); }, {QString("SZAMLA")}},
      {"TERMEKTOPLISTA_BELEP", foablak::kTermektoplista, [](TMainForm& w) { w.Ttelforgalmikimutats1Click(); }, {}},
      {"PARTNERTOPLISTA_BELEP", foablak::kPartnertoplista, [](TMainForm& w) { w.Partnerforgalmikimutats2Click(); }, {}},
      {"SZAMLATETELLISTA_BELEP", foablak::kSzamlatetelLista, [](TMainForm& w) { w.Szmlatteleklistja2Click(); }, {}},
      {"TIG_BELEP", foablak::kTigtetelLista, [](TMainForm& w) { w.MenuTIGTetelekClick(); }, {}},
      {"PTGSZLA_BELEP", foablak::kNavEllenorzes, [](TMainForm& w) { w.Adhatsgiellenrzsiadatszolgltats1Click(); }, {}},
      {"FELADASKONYVELESNEK_BELEP", foablak::kFeladasKonyvelesnek, [](TMainForm& w) { w.AltalanosFeladasMenuClick(); }, {}},
      {nullptr, foablak::kTorzsfo, [](TMainForm& w) { w.TorzsBtn->click(); }, {}},
      {nullptr, foablak::kBeallitasFo, [](TMainForm& w) { w.BeallBtn->click(); }, {}},
  };
  TMainForm w;
  for (const Bejegyzes& b : tablazat) nyito(QString::fromLatin1(b.ablak));
  // Has to follow the registrations: an entry without an opener is disabled, and click() on a
  // disabled button does nothing.
  w.BejegyzesekFrissitese();
  for (const Bejegyzes& b : tablazat) {
    SCOPED_TRACE(b.ablak);
    // Rows with a right are run twice, first denied and then allowed, so the same click is seen
    // both refused and obeyed.
    if (b.jog) {
      // The charts need both rights: the invoice register's and their own.
      deny(1, 2, b.jog);
      nyitott_.clear();
      {
        DialogGuard d;
        d->expectMessage("Figyelmeztetés", "Nincs jogosultsága ehhez a funkcióhoz!");
        // The invoice row is denied SZAMLA_FELRETESZ as well, so the refusal is tested with both
        // rights missing.
        if (QString(b.jog) == "SZAMLA_UJ") deny(1, 2, "SZAMLA_FELRETESZ");
        b.muvelet(w);
      }
      EXPECT_TRUE(nyitott_.isEmpty());
      // Clears the denials before the allowed run. They would also spill into later rows:
      // TIG_BELEP guards two different windows.
      ASSERT_TRUE(rc().exec("delete from JOGOSULTSAGOK"));
    }
    nyitott_.clear();
    DialogGuard d;
    b.muvelet(w);
    // Exactly one name: the click must open its own window once and nothing else.
    EXPECT_EQ(nyitott_, QStringList{QString::fromLatin1(b.ablak)});
    EXPECT_EQ(parameterek_, b.parameterek);
  }
}

TEST_F(Foablak, CertificatesSwitchCaptionsKeysAndMenusAndMissingOpenersDisable) {
  TMainForm w;
  w.FoFunkciokOnOff();  // "TIG elrejtése" defaults to "0": certificates are on
  // The letter after & is the Alt shortcut, so the caption and the key label beside it have to
  // change together: "bizo&nylat" goes with Alt+N, and "száml&a" further down with Alt+A.
  EXPECT_EQ(w.UjSzamlaBtn->text(), "Új bizo&nylat");
  EXPECT_EQ(w.UjSzamlaBtnBillentyu->text(), "[ Alt+N ]");
  EXPECT_EQ(w.SzamlakBtn->text(), "Biz&onylatok");
  EXPECT_EQ(w.SzamlakBtnBillentyu->text(), "[ Alt+O ]");
  EXPECT_TRUE(w.MenuUjTIG->isVisible());
  // Nothing registered: every window entry stays disabled, the exit is always there.
  EXPECT_FALSE(w.PartnerekBtn->isEnabled());
  EXPECT_FALSE(w.UjSzamlaBtn->isEnabled());
  EXPECT_TRUE(w.KilepBtn->isEnabled());
  nyito(foablak::kTigKiallit);
  w.BejegyzesekFrissitese();
  EXPECT_TRUE(w.UjSzamlaBtn->isEnabled());  // one entry of its menu can open
  w.UjSzamlaBtn->click();
  // With certificates on, the button offers a choice between two documents, so a click opens a
  // menu and not a window.
  EXPECT_EQ(w.UtolsoMenu, w.UjBizonylatMenu);
  w.UjBizonylatMenu->close();
  // Opening the menu must not start anything by itself.
  EXPECT_TRUE(nyitott_.isEmpty());

  ASSERT_TRUE(BeallitasIr("TIG elrejtése", "1"));
  // Storing the setting does not touch the window; captions and menus follow only when this is
  // called.
  w.FoFunkciokOnOff();
  EXPECT_EQ(w.UjSzamlaBtn->text(), "Új száml&a");
  EXPECT_EQ(w.UjSzamlaBtnBillentyu->text(), "[ Alt+A ]");
  EXPECT_EQ(w.SzamlakBtn->text(), "&Számlák");
  EXPECT_EQ(w.SzamlakBtnBillentyu->text(), "[ Alt+S ]");
  EXPECT_FALSE(w.MenuUjTIG->isVisible());
  EXPECT_FALSE(w.MenuTIGTetelek->isVisible());
  // The certificate opener is still registered, but with certificates hidden it no longer keeps
  // the button enabled.
  EXPECT_FALSE(w.UjSzamlaBtn->isEnabled());  // invoice issuing has no opener
  nyito(foablak::kSzamlaKiallit);
  w.BejegyzesekFrissitese();
  // Still points at the menu opened earlier, so it is cleared to make the null check after the
  // click meaningful.
  w.UtolsoMenu = nullptr;
  w.UjSzamlaBtn->click();  // straight to invoice issuing, no menu
  EXPECT_EQ(w.UtolsoMenu, nullptr);
  EXPECT_EQ(nyitott_, QStringList{foablak::kSzamlaKiallit});
}

TEST_F(Foablak, BigButtonsWorkFromTheKeyboardAndTheirMenusOpenAtTheButton) {
  TMainForm w;
  nyito(foablak::kTermektoplista);
  nyito(foablak::kPartnernyilv);
  w.BejegyzesekFrissitese();
  w.resize(1000, 560);
  w.show();
  w.activateWindow();
  // Key events need a focused widget in an active window, so the test stops here if the window
  // never becomes active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  // Enter on a focused button presses it, as Space does.
  w.PartnerekBtn->setFocus();
  QTest::keyClick(w.PartnerekBtn, Qt::Key_Return);
  EXPECT_EQ(nyitott_, QStringList{foablak::kPartnernyilv});
  // A menu opened from the keyboard stands at its button, not at the mouse pointer.
  QCursor::setPos(w.mapToGlobal(QPoint(2, 2)));
  w.KimutatBtn->setFocus();
  // The Enter key of the number pad has its own key code in Qt, different from the Key_Return used
  // above, so both are tried.
  QTest::keyClick(w.KimutatBtn, Qt::Key_Enter, Qt::KeypadModifier);
  ASSERT_EQ(w.UtolsoMenu, w.KimutMenu);
  ASSERT_TRUE(w.KimutMenu->isVisible());
  // A popup menu is a window of its own and reports screen coordinates, so the button's rectangle
  // is converted to them as well.
  const QRect gomb(w.KimutatBtn->mapToGlobal(QPoint(0, 0)), w.KimutatBtn->size());
  const QRect menu = w.KimutMenu->geometry();
  EXPECT_EQ(menu.left(), gomb.left());
  // The menu may open below or above the button, depending on room. QRect::bottom() is top +
  // height - 1, hence the + 1: a button at top 100 and 40 high has bottom 139, and a menu touching
  // it starts at 140.
  EXPECT_TRUE(menu.top() == gomb.bottom() + 1 || menu.bottom() + 1 == gomb.top())
      << menu.top() << " " << menu.bottom() << " / " << gomb.top() << " " << gomb.bottom();
  w.KimutMenu->close();
  w.close();
}

TEST_F(Foablak, LinksOfTheCompanyAreaAndTheCaption) {
  TMainForm w;
  w.resize(900, 600);
  w.show();
  // A user with the password right sees only "Jelszó megváltoztatása".
  w.LabelCegKarb->hide();
  // Reads whether LabelCegKarb is shown and derives the other two links from it, so the tests hide
  // or show that label first.
  w.ModulFuggoEljaras();
  EXPECT_FALSE(w.LabelUserKarb->isVisibleTo(&w));
  EXPECT_TRUE(w.LabelJelszoMod->isVisibleTo(&w));
  // The password right is denied under company 0, which takes the link away from user 2 as well.
  deny(0, 2, "JELSZO_MODOSITAS");
  w.ModulFuggoEljaras();
  EXPECT_FALSE(w.LabelJelszoMod->isVisibleTo(&w));
  // The administrator sees the companies and the accounts, never the password link.
  ASSERT_TRUE(rc().exec("delete from JOGOSULTSAGOK"));
  w.LabelCegKarb->show();
  w.ModulFuggoEljaras();
  EXPECT_TRUE(w.LabelUserKarb->isVisibleTo(&w));
  EXPECT_FALSE(w.LabelJelszoMod->isVisibleTo(&w));

  // A long name is cut one character at a time and ends in "...".
  const QString hosszu = QString("Nagyon Hosszú Nevű Kereskedelmi és Szolgáltató Korlátolt Felelősségű Társaság ").repeated(3);
  // The tool tip holds the full name, and the visible caption is worked out from it. The ending
  // "OKTATÁSI VERZIÓ" is what switches OktatasiVerzio on.
  w.FeliratCegnev->setToolTip(hosszu + "OKTATÁSI VERZIÓ");
  w.FeliratCegnevKiirasFrissites();
  EXPECT_TRUE(Munkamenet().OktatasiVerzio);
  EXPECT_TRUE(w.FeliratCegnev->text().endsWith("..."));
  // Without its three dots the caption must be an unchanged beginning of the full name.
  EXPECT_TRUE(hosszu.startsWith(w.FeliratCegnev->text().chopped(3)));
  // The room runs from the right edge of the heading to the window's edge, less 20 pixels. In a
  // window 900 wide with the heading ending at 300, the caption may take 580.
  EXPECT_LE(QFontMetrics(w.FeliratCegnev->font()).horizontalAdvance(w.FeliratCegnev->text()),
            w.width() - w.AblakFejFelirat->geometry().right() - 20);
  w.FeliratCegnev->setToolTip("Rövid Kft.");
  w.FeliratCegnevKiirasFrissites();
  EXPECT_EQ(w.FeliratCegnev->text(), "Rövid Kft.");
  // The flag is worked out again on each refresh, so a name without the ending switches it off.
  EXPECT_FALSE(Munkamenet().OktatasiVerzio);
  w.close();
}

TEST_F(Foablak, OutagePanelBlinksWhileShownAndTheProductRegisterOpensOnce) {
  TMainForm w;
  w.UzemszunetMutatas(true);
  EXPECT_TRUE(w.BlinkTimer->isActive());
  const QColor elotte = w.UzemszunetCimLabel->palette().color(QPalette::WindowText);
  // Called directly so as not to wait for the timer; a single tick must already change the colour.
  w.BlinkTimerTimer();
  EXPECT_NE(w.UzemszunetCimLabel->palette().color(QPalette::WindowText), elotte);
  w.Image2->click();  // the close picture hides it
  EXPECT_FALSE(w.UzemszunetPanel->isVisibleTo(&w));
  EXPECT_FALSE(w.BlinkTimer->isActive());

  QWidget nyitott;
  // An open window is recognised by its object name, which equals the name its opener is
  // registered under. Its title goes into the message.
  nyitott.setObjectName(foablak::kTermeknyilv);
  nyitott.setWindowTitle("Termékek, szolgáltatások");
  nyitott.show();
  nyito(foablak::kTermeknyilv);
  DialogGuard d;
  d->expectMessage("Figyelmeztetés",
                   "Ez a funkció jelenleg nem használható, mert a(z) \"Termékek, szolgáltatások\" ablak a háttérben nyitva van!");
  w.TermeknyilvantartasMegnyitasa("DUPLA_MEGNEVEZES", "");
  EXPECT_TRUE(nyitott_.isEmpty());
}

TEST_F(Foablak, VersionMenuShowsOneOfEachPairAndSwitches) {
  TMainForm w;
  // The entries are shown or hidden only when the menu is about to open, so this is called before
  // each look at them.
  w.PopupVerzioPopup();
  EXPECT_FALSE(w.MenuAutoFrissOn->isVisible());
  // Searching for updates is on at this point, so only the entry that turns it off is offered.
  EXPECT_TRUE(w.MenuAutoFrissOff->isVisible());
  {
    DialogGuard d;
    d->expectMessage("Információ", "Frissítések automatikus keresése kikapcsolva!")
        .expectMessage("Információ", "Távoli rendszerüzenetek letiltva!");
    w.MenuAutoFrissOffClick();
    w.MenuRendszeruzenetOffClick();
  }
  w.PopupVerzioPopup();
  EXPECT_TRUE(w.MenuAutoFrissOn->isVisible());
  EXPECT_FALSE(w.MenuAutoFrissOff->isVisible());
  EXPECT_TRUE(w.MenuRendszeruzenetOn->isVisible());
  // The default passed in is "1", so reading "0" proves that the value was really written.
  EXPECT_EQ(RegistryOlvas(1, "Rendszeruzenet", "Rendszeruzenetek engedelyezese", "1"), "0");
}

TEST_F(Foablak, AboutBoxChangesTheDataSourceOnlyForTheAdministratorWithoutCommandLine) {
  TNevjegyForm f;
  f.ProgramArgumentumok = {};
  Munkamenet().SQLAdatforras = "SRV1\\OSKAVEL";
  f.show();
  {
    DialogGuard d;
    d->expectMessage("Figyelmeztetés", "csak Rendszergazda jogosultsággal lehetséges!");
    f.fcLabelCsatlakozasInfoClick();
  }
  // Only the full name changes between the two refusals, and the message changes with it: this is
  // what marks the administrator here.
  Munkamenet().FelhasznaloTeljesNev = "Rendszergazda";
  // A server given at start-up overrides the stored one, so the box refuses to edit it even for
  // the administrator.
  f.ProgramArgumentumok = {"-sSRV9"};
  {
    DialogGuard d;
    d->expectMessage("Figyelmeztetés", "ikonos paraméterezésként");
    f.fcLabelCsatlakozasInfoClick();
  }
  f.ProgramArgumentumok = {};
  // What is typed and what is stored, in real characters. SRV2 has no instance name and becomes
  // SRV2\OSKAVEL; SRV3 followed by two backslashes stays as typed; SRV4\\PELDANY loses its double
  // backslash and then gets the default instance, giving SRV4PELDANY\OSKAVEL.
  struct Eset {
    QString beirt, tarolt;
  } esetek[] = {{"SRV2", "SRV2\\OSKAVEL"}, {"SRV3\\\\", "SRV3\\\\"}, {"SRV4\\\\PELDANY", "SRV4PELDANY\\OSKAVEL"}};
  for (const Eset& e : esetek) {
    SCOPED_TRACE(e.beirt.toStdString());
    DialogGuard d;
    // The question comes before the field can be edited, the restart message after saving, so they
    // are queued in that order.
    d->answer(platform::Answer::Yes, "Biztos benne").expectMessage("Információ", "indítsa újra a programot");
    f.fcLabelCsatlakozasInfoClick();
    // The label and the edit field trade places: the click shows the field, and saving brings the
    // label back.
    EXPECT_TRUE(f.EditAdatforras->isVisibleTo(&f));
    EXPECT_FALSE(f.fcLabelCsatlakozasInfo->isVisibleTo(&f));
    f.EditAdatforras->setText(e.beirt);
    f.ButtonSaveClick();
    EXPECT_EQ(RegistryOlvas(0, "", "Adatforrás", ""), e.tarolt);
    EXPECT_EQ(f.fcLabelCsatlakozasInfo->text(), e.tarolt);
  }
  // The same value in other letters writes nothing and ends nothing.
  RegistryIr(0, "", "Adatforrás", "marad");
  {
    DialogGuard d;
    d->answer(platform::Answer::Yes, "Biztos benne");
    f.fcLabelCsatlakozasInfoClick();
    // The label still shows the last saved server, while the registry now holds "marad". Any write
    // by the save would therefore show up in the check below.
    f.EditAdatforras->setText(f.fcLabelCsatlakozasInfo->text().toLower());
    f.ButtonSaveClick();
  }
  EXPECT_EQ(RegistryOlvas(0, "", "Adatforrás", ""), "marad");
  EXPECT_FALSE(f.EditAdatforras->isVisibleTo(&f));
  f.close();
}

}  // namespace
