// Recording, modifying and copying a performance certificate on the test engine.
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <atomic>

#include "certificates/tigkiallit.h"
#include "core/common_kerekites.h"
#include "core/mainform_state.h"
#include "core/registry.h"
#include "platform/widgets/tablalablec.h"
#include "core/rendszeradatbazis.h"
#include "invoicing/bizonylatatarazas.h"
#include "invoicing/kiallitoadatok.h"
#include "invoicing/szamlakiallittetel.h"
#include "certificates/tigszures.h"
#include "invoicing/preview.h"
#include "invoicing/simplepanel.h"
#include "invoicing/szamlanyomt.h"
#include "tests/support/pdftools.h"
#include "tests/certificates/tig_fixture.h"
#include "tests/support/scripteddialogs.h"

namespace {

using testsupport::DialogGuard;

// Shared ground for the issuing tests: a user, a start number, one foreign customer and a partner
// chooser that answers without a dialog. Tests write lines straight into the working table with
// Tetel, refresh the window, then save through Mentes.
class Tig : public TigTest {
 protected:
  void SetUp() override {
    TigTest::SetUp();
    Munkamenet().FelhasznaloLoginNev = "kata";
    Munkamenet().FelhasznaloTeljesNev = "Kiss Kata";
    // The start number counts while there are no certificates, so the first one saved in a test
    // gets 500. Once rows exist the highest id leads: the copy test has id 7 and gets 8.
    ASSERT_TRUE(BeallitasIr("Kezdő sorszám (TELJIGAZOLAS)", "500"));
    vevo_ = Ugyfel("Vevő Kft.", "87654321-2-13");
    // The foreign country and the billing note made of blanks are chosen for the address block:
    // the first must show up in it, the second must not add a row.
    ASSERT_TRUE(mc().exec("update UGYFEL set SZLAORSZAG='Ausztria', SZLAIRSZ='1010', SZLAVAROS='Wien', SZLACIM='Ring 1.', "
                          "MEGJEGYZESSZLA='   ' where ID=" + QString::number(vevo_)));
    // The lambda reads vevo_ when it is called, so a test that stores a new customer and reassigns
    // vevo_ gets the new one from the next choice.
    PartnerValasztoCsere([this](QWidget*, const PartnerValasztas&) { return vevo_; });
  }
  void TearDown() override {
    PartnerValasztoCsere({});
    TigTest::TearDown();
  }
  // The two ids select the mode: 0, 0 is a new certificate, 500, 500 modifies number 500, and 0, 7
  // copies number 7 into a new one. They are set before show(), so the window has them when it
  // opens.
  std::unique_ptr<TTigkiallitForm> Nyit(int modositando, int betoltendo) {
    auto f = std::make_unique<TTigkiallitForm>();
    f->ModositandoID = modositando;
    f->BetoltendoID = betoltendo;
    f->show();
    return f;
  }
  // A line written into the working table as the line editor leaves it.
  void Tetel(const QString& nev, double netto, double afa, int termek = 0, const QString& mee = "db", double kedvezmeny = 0) {
    // The quantity is fixed at 1, so the unit price equals the net amount, and gross is net plus
    // VAT. The window does not notice the insert; TeteladatokFrissitese has to follow before
    // totals are read or the certificate is saved.
    ASSERT_TRUE(mc().exec("insert into tempteljigazolastetel (FEJID,TERMEKID,TERMEKNEV,MEE,MENNYISEG,EGYSEGARNETTO,NETTO,AFA,"
                          "BRUTTO,AFAKOD,KEDVEZMENY) values (0,?,?,?,1,?,?,?,?,1,?)",
                          {termek, nev, mee, netto, netto, afa, netto + afa, kedvezmeny}))
        << mc().lastError().toStdString();
  }
  // The closing panel answered with OK, without printing or e-mail.
  static void PanelRendben(DialogGuard& d) {
    // Queues the answer; it runs when the panel opens during the save, so this must be called
    // before ActMentesExecute.
    d->window([](QDialog& w) {
      auto& p = dynamic_cast<TSimplePanelForm&>(w);
      p.CBNyomtatasKell->setChecked(false);
      p.CBEmailKell->setChecked(false);
      p.RendbenBtn->click();
    });
  }
  // Returns the id the certificate was stored under, or 0 when the save was refused. Some refusals
  // come after the panel was answered, so the panel's answer is queued for those as well.
  int Mentes(DialogGuard& d, TTigkiallitForm& f) {
    PanelRendben(d);
    f.ActMentesExecute();
    return f.MentettID;
  }
  // A certificate of one line to the customer, saved through the window; its id.
  int EgyTetelesIgazolas(DialogGuard& d) {
    // In an empty table this yields 500. The window is destroyed on return, so the caller can open
    // its own with fresh working tables.
    auto f = Nyit(0, 0);
    f->UgyfelTallozas();
    Tetel("Tanácsadás", 1000, 270);
    f->TeteladatokFrissitese();
    return Mentes(d, *f);
  }
  int vevo_ = 0;
};

TEST_F(Tig, NewCertificateIsSavedWithItsNumberLinesAndAddress) {
  DialogGuard d;
  auto f = Nyit(0, 0);
  EXPECT_EQ(f->windowTitle(), "Új teljesítési igazolás rögzítése");
  // The number shown is a forecast; the final one is settled at the save, as the second half of
  // this test shows with 501 and 502.
  EXPECT_EQ(f->IDLabel->text(), "500");
  EXPECT_EQ(f->DBKiallitonev->text(), "Alfa Kft.");
  EXPECT_EQ(f->DBKiallitoadatok->toPlainText(), "1011 Budapest\nFő utca 1.\nAdószám: 12345678-2-41\n");
  f->UgyfelTallozas();
  EXPECT_EQ(f->DBUgyfelnev->text(), "Vevő Kft.");
  // A foreign country is shown, a blank billing note adds no line.
  EXPECT_EQ(f->DBUgyfeladatok->toPlainText(), "1010 Wien, Ausztria\nRing 1.\nAdószám: 87654321-2-13");
  // An empty country leaves the separator out.
  ASSERT_TRUE(mc().exec("update UGYFEL set SZLAORSZAG='' where ID=" + QString::number(vevo_)));
  // The address is rebuilt from the stored partner at each choice, so choosing the same partner
  // again picks up the changed row.
  f->UgyfelTallozas();
  EXPECT_EQ(f->DBUgyfeladatok->toPlainText(), "1010 Wien\nRing 1.\nAdószám: 87654321-2-13");
  // A private person shows no tax number; the address row keeps the sign.
  ASSERT_TRUE(mc().exec("update UGYFEL set ADOSZAM='-' where ID=" + QString::number(vevo_)));
  f->UgyfelTallozas();
  EXPECT_EQ(f->DBUgyfeladatok->toPlainText(), "1010 Wien\nRing 1.");
  // The split address in the working table is kept apart from the text on screen: the text drops
  // the sign while the row holds it.
  EXPECT_EQ(Szoveg(mc(), "select VEVO_ADOSZAM from tempteljigazolascimbontas"), "-");
  // Puts the customer back and chooses again, so that the certificate is saved with the full
  // address and tax number.
  ASSERT_TRUE(mc().exec("update UGYFEL set SZLAORSZAG='Ausztria', ADOSZAM='87654321-2-13' where ID=" + QString::number(vevo_)));
  f->UgyfelTallozas();
  Tetel("Tanácsadás", 1000, 270);
  Tetel("Szállítás", 500, 135);
  f->TeteladatokFrissitese();
  EXPECT_EQ(f->LablecSzoveg("TERMEKNEV"), "Összesen 2 tétel");
  EXPECT_EQ(f->LablecSzoveg("MENNYISEG"), "2");
  // 1000 + 270 and 500 + 135 give 1270 + 635 = 1905.
  EXPECT_EQ(f->LablecSzoveg("BRUTTO"), SzamFormaz(0, 1905) + " Ft");
  EXPECT_EQ(Mentes(d, *f), 500);
  EXPECT_EQ(f->result(), QDialog::Accepted);
  // Destroys the window before the database is checked, because the test also asserts that its
  // working tables disappear with it.
  f.reset();
  auto q = mc().select("select UGYFELID,UGYFELNEV,NETTO,AFA,BRUTTO,BUILDNO,FELHASZNALONEV,SZAMLAKESZULT,KIALLITOADATOK from "
                       "TELJIGAZOLAS where ID=500");
  ASSERT_TRUE(q && q->next());
  EXPECT_EQ(q->value(0).toInt(), vevo_);
  EXPECT_EQ(q->value(2).toDouble(), 1500);
  EXPECT_EQ(q->value(4).toDouble(), 1905);
  // A new certificate starts at row version 0; modifications count up from there and use it to
  // detect changes by others.
  EXPECT_EQ(q->value(5).toInt(), 0);
  EXPECT_EQ(q->value(6).toString(), "kata");
  // Without an invoice the field is NULL, not an empty text.
  EXPECT_TRUE(q->value(7).isNull());
  EXPECT_EQ(Oszlop(mc(), "select TERMEKNEV from TELJIGAZOLASTETEL where FEJID=500 order by ID"),
            QStringList({"Tanácsadás", "Szállítás"}));
  EXPECT_EQ(Szoveg(mc(), "select VEVO_VAROS || '/' || KIALL_VAROS from CIMBONTAS where FEJTIPUS='I' and FEJID=500"),
            "Wien/Budapest");
  // The working tables are gone with the window.
  EXPECT_FALSE(mc().tableExists("tempteljigazolastetel"));

  // The next one gets the next number, also when someone else took the shown one meanwhile.
  auto g = Nyit(0, 0);
  EXPECT_EQ(g->IDLabel->text(), "501");
  // Takes 501 after the window has already displayed it, so saving under the displayed number
  // would collide.
  ASSERT_TRUE(mc().exec("insert into TELJIGAZOLAS (ID,KIALLITONEV,KIALLITOADATOK,UGYFELNEV,UGYFELADATOK,KELT,TIZEDESBEALLITASOK) "
                        "values (501,'x','x','x','x','2024-01-01','0000')"));
  // Typing a name without choosing a partner leaves no partner id behind the text; such a
  // certificate must be saved too.
  g->DBUgyfelnev->setReadOnly(false);
  g->DBUgyfelnev->setText("Gépelt Partner");
  Tetel("Munka", 100, 27);
  g->TeteladatokFrissitese();
  EXPECT_EQ(Mentes(d, *g), 502);
  // The line was entered under head id 0 and must be stored under the final number 502, not under
  // the displayed 501.
  EXPECT_EQ(Szam(mc(), "select count(*) from TELJIGAZOLASTETEL where FEJID=502"), 1);
}

// The user's column order and widths come back on the next certificate; a column that the
// settings now show and the stored layout does not know goes after its anchor.
TEST_F(Tig, TheLineGridKeepsTheUsersColumnsAndPlacesANewlyShownOne) {
  // Logical column indexes; they stay the same when the user drags columns, unlike the visual
  // positions.
  enum { nev = 0, mennyiseg = 1, mee = 2, kod = 10 };
  int szeles = 0;
  {
    auto f = Nyit(0, 0);
    QHeaderView* h = f->wwDBGrid1->horizontalHeader();
    // moveSection takes visual positions, so the logical index is translated first.
    h->moveSection(h->visualIndex(mee), 0);
    f->wwDBGrid1->setColumnWidth(mennyiseg, 200);
    // Read back instead of assuming 200, so the comparison uses the width the grid really took.
    szeles = f->wwDBGrid1->columnWidth(mennyiseg);
  }
  // The layout is written when the window goes away at the end of the block, with the columns in
  // visual order, so the moved one comes first.
  EXPECT_TRUE(RegistryOlvas(1, "GridParameter", "Teljigazolas_kiallitas_tetelek", "").startsWith("MEE&"));
  // Changed between the two windows, so the stored layout knows nothing of the product code column
  // that the second window has to place.
  ASSERT_TRUE(BeallitasIr("Termékkód rögzítése", "1"));
  auto g = Nyit(0, 0);
  QHeaderView* h = g->wwDBGrid1->horizontalHeader();
  EXPECT_EQ(h->logicalIndex(0), int(mee));
  // Its anchor is the name column: the code must stand directly to the right of it, wherever the
  // name column now is.
  EXPECT_EQ(h->logicalIndex(h->visualIndex(nev) + 1), int(kod));
  EXPECT_FALSE(g->wwDBGrid1->isColumnHidden(kod));
  // The restored width may be off by up to the width of one average character.
  EXPECT_NEAR(g->wwDBGrid1->columnWidth(mennyiseg), szeles, g->wwDBGrid1->fontMetrics().averageCharWidth());
  // The footer's cells lie under their columns, moved ones too, and follow a scroll.
  g->show();
  QCoreApplication::processEvents();
  // Footer and header are separate widgets with their own coordinates, so left edges are compared
  // on the screen; the widths must match exactly.
  auto alatta = [&](int o) {
    const QRect c = g->Lablec->Cella(o);
    return g->Lablec->mapToGlobal(c.topLeft()).x() == h->mapToGlobal(QPoint(h->sectionViewportPosition(o), 0)).x() &&
           c.width() == h->sectionSize(o);
  };
  for (int o : {int(nev), int(mennyiseg), int(mee), int(kod)}) EXPECT_TRUE(alatta(o)) << o;
  EXPECT_LT(g->Lablec->Cella(mee).x(), g->Lablec->Cella(nev).x());
  // A column of 2000 makes the table wider than its viewport; otherwise the scroll bar would have
  // no range and setValue(300) would move nothing.
  g->wwDBGrid1->setColumnWidth(nev, 2000);
  g->wwDBGrid1->horizontalScrollBar()->setValue(300);
  EXPECT_TRUE(alatta(mennyiseg));
  g->wwDBGrid1->setColumnHidden(kod, true);
  EXPECT_TRUE(g->Lablec->Cella(kod).isEmpty());
}

// The current line in the palette's current-row colour; the line left gets its own back.
TEST_F(Tig, TheCurrentLineIsDrawnInThePalettesColour) {
  // The stored value has red in its lowest byte; read as ordinary RGB the same number would be
  // cyan. WindowsSzin does the conversion in the check below.
  Munkamenet().SzinAktualisSor = 0x00FFFF;  // yellow, as the palette stores it
  auto f = Nyit(0, 0);
  Tetel("Első", 100, 27);
  Tetel("Második", 200, 54);
  f->TeteladatokFrissitese();
  // Row 0 is made current first, so that leaving it for row 1 tests both the colouring and its
  // removal.
  f->wwDBGrid1->setCurrentCell(0, 0);
  f->wwDBGrid1->setCurrentCell(1, 0);
  EXPECT_EQ(f->wwDBGrid1->item(1, 0)->background().color(), WindowsSzin(0x00FFFF));
  EXPECT_EQ(f->wwDBGrid1->item(0, 0)->background().style(), Qt::NoBrush);
  // The session object is shared and outlives the test, so the colour is put back for those that
  // follow.
  Munkamenet().SzinAktualisSor = 0xFFFFFF;
}

TEST_F(Tig, TotalsAreRoundedBeforeTheyAreAdded) {
  // 0.4 net and 0.4 VAT with whole totals: 0 + 0, not a rounded 0.8.
  DialogGuard d;
  auto f = Nyit(0, 0);
  f->UgyfelTallozas();
  // The line's own gross is 0.8, which alone would round to 1. Net and VAT are each rounded to 0
  // first, and the stored gross must agree with the footer.
  Tetel("Apróság", 0.4, 0.4);
  f->TeteladatokFrissitese();
  EXPECT_EQ(f->LablecSzoveg("NETTO"), "0 Ft");
  EXPECT_EQ(f->LablecSzoveg("BRUTTO"), "0 Ft");
  ASSERT_EQ(Mentes(d, *f), 500);
  EXPECT_EQ(Szam(mc(), "select BRUTTO from TELJIGAZOLAS where ID=500"), 0);
}

TEST_F(Tig, DiscountOnAllLinesAndTheFirstLineFromAnEmptyGrid) {
  DialogGuard d;
  auto f = Nyit(0, 0);
  // Focus changes and shortcuts work in the active window, which matters for the Tab and Ctrl+K
  // below.
  QApplication::setActiveWindow(f.get());
  // Tab into the empty line grid starts the first line at once.
  d->window([](QDialog& w) {
    EXPECT_TRUE(dynamic_cast<TSzamlaKiallitTetelForm&>(w).UjTetelFelvitel);
    // Cancelling leaves the table empty, which the message about missing lines needs.
    w.reject();
  });
  f->DBFelsomegjegyzes->setFocus();
  QTest::keyClick(f->DBFelsomegjegyzes, Qt::Key_Tab);
  // The editor opens from the event loop and not inside the key press, so without this the queued
  // handler would not have run yet.
  QApplication::processEvents();  // the line editor opens and is cancelled
  QApplication::setActiveWindow(f.get());
  EXPECT_TRUE(f->wwDBGrid1->hasFocus());

  d->expectMessage("Figyelmeztetés", "Először rögzítsen tételeket a bizonylatra");
  QTest::keyClick(f.get(), Qt::Key_K, Qt::ControlModifier);
  Tetel("Tanácsadás", 1000, 270);
  // Tetel leaves the original prices empty, while the discount is worked out from them: 1000 less
  // 10 percent is 900.
  ASSERT_TRUE(mc().exec("update tempteljigazolastetel set ORIGEGYSEGARNETTO=1000, ORIGEGYSEGARBRUTTO=1270"));
  f->TeteladatokFrissitese();
  // Queued before the second Ctrl+K. With a line in the table the same key now opens the discount
  // window instead of the message.
  d->window([](QDialog& w) {
    auto& a = dynamic_cast<TBizonylatAtarazasForm&>(w);
    a.EditKedvezmeny->setValue(10);
    a.RendbenActExecute();
  });
  QTest::keyClick(f.get(), Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(Szam(mc(), "select NETTO from tempteljigazolastetel"), 900);
  EXPECT_EQ(f->LablecSzoveg("NETTO"), SzamFormaz(0, 900) + " Ft");
  d->answer(platform::Answer::Yes, "nem menti el");
  f->reject();
}

// The buttons show the keys the window has; Delete in the line grid asks and deletes the line,
// and the keys stay with the grid.
TEST_F(Tig, ButtonsShowTheirKeysAndDeleteDeletesInTheGrid) {
  DialogGuard d;
  auto f = Nyit(0, 0);
  QApplication::setActiveWindow(f.get());
  const std::pair<QPushButton*, const char*> gombok[] = {
      {f->UjTetelBtn, "Új tétel [Ins]"}, {f->ModositasBtn, "Módosítás [Alt+D]"}, {f->MasolasBtn, "Másolás [Ctrl+Ins]"},
      {f->TorlesBtn, "Törlés [Del]"},    {f->EgyebBtn, "Egyéb [F12]"},          {f->ElonezetBtn, "Előnézet [F9]"},
      {f->MentesBtn, "&Mentés [F10]"},   {f->MegseBtn, "Mégse [Esc]"}};
  for (auto [b, felirat] : gombok) EXPECT_EQ(b->text(), QString::fromUtf8(felirat));
  Tetel("Tanácsadás", 1000, 270);
  f->TeteladatokFrissitese();
  f->wwDBGrid1->setFocus();
  // The question is answered No first, to show that the line survives a refusal, then Yes.
  d->answer(platform::Answer::No, "törölni");
  QTest::keyClick(f->wwDBGrid1, Qt::Key_Delete);
  EXPECT_EQ(f->wwDBGrid1->rowCount(), 1);
  d->answer(platform::Answer::Yes, "törölni");
  QTest::keyClick(f->wwDBGrid1, Qt::Key_Delete);
  EXPECT_EQ(f->wwDBGrid1->rowCount(), 0);
  // The focus stays in the grid even when its last line is gone, so the next key still reaches it.
  EXPECT_EQ(f->focusWidget(), f->wwDBGrid1);
  d->answer(platform::Answer::Yes, "nem menti el");
  f->reject();
}

TEST_F(Tig, RefusedSavesStoreNothing) {
  const int termek = Termek("Kábel", 100, 127, 1, true);
  // elo spoils the data after the partner was chosen and before the save; utana repairs what the
  // shared clean-up at the end of the loop cannot, and does nothing by default.
  struct Eset {
    const char* nev;
    std::function<void()> elo;
    const char* uzenet;
    std::function<void()> utana = [] {};
  };
  const Eset esetek[] = {
      {"no line", [] {}, "rögzítsen legalább egy tételt"},
      {"partner deleted", [this] {
         Tetel("Munka", 100, 27);
         // The window already holds the partner's id, so the save meets an id that no longer
         // exists.
         ASSERT_TRUE(mc().exec("delete from UGYFEL where ID=" + QString::number(vevo_)));
       }, "A kiválasztott partnert egy másik felhasználó kitörölte!"},
      {"partner check fails", [this] {
         Tetel("Munka", 100, 27);
         // With the table renamed the check query itself fails, which must be told apart from a
         // partner that was not found. The name is restored afterwards, since the clean-up deletes
         // from UGYFEL.
         ASSERT_TRUE(mc().exec("alter table UGYFEL rename to UGYFEL_EL"));
       }, "ellenőrzése során hiba lépett fel", [] { ASSERT_TRUE(mc().exec("alter table UGYFEL_EL rename to UGYFEL")); }},
      {"product deleted", [this, termek] {
         // An id 100 above the one existing product belongs to no product, as if it had been
         // deleted after the line was entered.
         Tetel("Kábel", 100, 27, termek + 100);
       }, "(pl. termék, áfakulcs)"},
      {"discount forbidden", [this, termek] { Tetel("Kábel", 90, 24, termek, "db", 10); }, "nem adható meg kedvezmény"},
  };
  for (const Eset& e : esetek) {
    SCOPED_TRACE(e.nev);
    DialogGuard d;
    auto f = Nyit(0, 0);
    f->UgyfelTallozas();
    e.elo();
    f->TeteladatokFrissitese();
    d->expectMessage("Figyelmeztetés", QString::fromUtf8(e.uzenet));
    // A certificate without lines is refused before the closing panel opens; the other cases are
    // refused after it was answered.
    if (std::string(e.nev) != "no line") PanelRendben(d);
    f->ActMentesExecute();
    EXPECT_EQ(f->MentettID, 0);
    // After a refusal the window stays open and usable, so the user can correct the entry and save
    // again.
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->isEnabled());
    EXPECT_EQ(Szam(mc(), "select count(*) from TELJIGAZOLAS"), 0);
    // Runs before the clean-up below, which needs the UGYFEL table under its own name.
    e.utana();
    d->answer(platform::Answer::Yes, "nem menti el");
    f->reject();
    // Some cases delete the customer and others keep it; clearing the table and storing a new one
    // gives the next case the same start.
    ASSERT_TRUE(mc().exec("delete from UGYFEL"));
    vevo_ = Ugyfel("Vevő Kft.");
  }
}

TEST_F(Tig, ModifyAndCopy) {
  DialogGuard d;
  ASSERT_EQ(EgyTetelesIgazolas(d), 500);
  // Changed after the first save, so the test can tell a kept provider block from one rebuilt from
  // the current settings.
  ASSERT_TRUE(BeallitasIr("CEG_CIM", "Új utca 2."));
  // Remembered because a modification replaces the stored lines; ids above this one prove that
  // they were written again.
  const int regiTetel = Szam(mc(), "select ID from TELJIGAZOLASTETEL where FEJID=500");
  {
    auto f = Nyit(500, 500);
    EXPECT_EQ(f->windowTitle(), "Teljesítési igazolás módosítása");
    EXPECT_TRUE(f->DBSzamlakeszult->isVisible());
    // The line break and the trailing blank are deliberate: the break is stored as a space and the
    // end is trimmed, giving "A2024/ 00007".
    f->DBSzamlakeszult->setText("A2024/\n00007 ");
    Tetel("Pótlás", 10, 2.7);
    f->TeteladatokFrissitese();
    // The closing panel in modify mode keeps the remembered choices.
    RegistryIr(1, "Beállítások", "SimplePanelForm TIGKIALLITFORM CBNyomtatasKell", "1");
    EXPECT_EQ(Mentes(d, *f), 500);
    EXPECT_EQ(RegistryOlvas(1, "Beállítások", "SimplePanelForm TIGKIALLITFORM CBNyomtatasKell", "?"), "1");
  }
  EXPECT_EQ(Szam(mc(), "select BUILDNO from TELJIGAZOLAS where ID=500"), 1);
  EXPECT_EQ(Szoveg(mc(), "select SZAMLAKESZULT from TELJIGAZOLAS where ID=500"), "A2024/ 00007");
  // The provider block is kept; the lines are stored again under new ids.
  EXPECT_TRUE(Szoveg(mc(), "select KIALLITOADATOK from TELJIGAZOLAS where ID=500").contains("Fő utca 1."));
  // Two lines above the old id: the original one stored again and the added one.
  EXPECT_EQ(Szam(mc(), "select count(*) from TELJIGAZOLASTETEL where FEJID=500 and ID>" + QString::number(regiTetel)), 2);

  // Changed by another user while open: refused.
  {
    auto f = Nyit(500, 500);
    // The window loaded row version 1 and now finds 7, so the save has to stop instead of
    // overwriting the other change.
    ASSERT_TRUE(mc().exec("update TELJIGAZOLAS set BUILDNO=7 where ID=500"));
    d->expectMessage("Figyelmeztetés", "egy másik felhasználó módosította");
    EXPECT_EQ(Mentes(d, *f), 0);
    f->reject();  // a modification closes without a question
  }
  // Deleted while open: refused, nothing inserted again.
  {
    auto f = Nyit(500, 500);
    // A missing certificate has its own message and must not be recreated by the save.
    ASSERT_TRUE(mc().exec("delete from TELJIGAZOLAS where ID=500"));
    d->expectMessage("Figyelmeztetés", "egy másik felhasználó kitörölte, így a mentés nem lehetséges");
    EXPECT_EQ(Mentes(d, *f), 0);
    f->reject();
  }
  EXPECT_EQ(Szam(mc(), "select count(*) from TELJIGAZOLAS"), 0);
}

// Another workstation changes the certificate while this one saves its modification: the
// other's transaction is still open when this save starts and commits a moment later. The
// second saver is refused and the first one's change stands, on either engine.
TEST_F(Tig, AModificationSavedWhileAnotherWorkstationSavesIsRefused) {
  DialogGuard d;
  ASSERT_EQ(EgyTetelesIgazolas(d), 500);
  // One scenario of the other workstation, with the state that must remain once the local save has
  // been refused.
  struct Eset {
    const char* nev;
    QStringList masik;  // the other workstation's statements; %1 is the next row version
    QStringList tetelek;  // the stored lines afterwards
    const char* szamla;   // SZAMLAKESZULT afterwards
  };
  // The first case updates the row in place. The second deletes and inserts it under the same id,
  // as a full save does, so the check has to work on a replaced row too.
  const Eset esetek[] = {
      {"an invoice made from it", {"update TELJIGAZOLAS set BUILDNO=%1, SZAMLAKESZULT='A2024/00001' where ID=500"},
       {"Tanácsadás"}, "A2024/00001"},
      {"saved again by another user",
       {"delete from TELJIGAZOLASTETEL where FEJID=500", "delete from TELJIGAZOLAS where ID=500",
        "insert into TELJIGAZOLAS (ID,KIALLITONEV,KIALLITOADATOK,UGYFELNEV,UGYFELADATOK,KELT,BUILDNO,TIZEDESBEALLITASOK,"
        "SZAMLAKESZULT) values (500,'Alfa Kft.','x','Vevő Kft.','x','2024-01-01',%1,'0000','A2024/00001')",
        "insert into TELJIGAZOLASTETEL (FEJID,TERMEKNEV,MEE,MENNYISEG,NETTO,AFA,BRUTTO,AFAKOD) "
        "values (500,'Másik gép','db',1,10,2.7,12.7,1)"},
       {"Másik gép"}, "A2024/00001"},
  };
  for (const Eset& e : esetek) {
    SCOPED_TRACE(e.nev);
    // Read anew for each case, because the first one raises the version that the second starts
    // from.
    const int v = Szam(mc(), "select BUILDNO from TELJIGAZOLAS where ID=500");
    auto f = Nyit(500, 500);
    Tetel("Pótlás", 10, 2.7);
    f->TeteladatokFrissitese();
    // Shared between two threads, hence atomic: tart says that the other transaction has made its
    // changes, kesz that it was committed.
    std::atomic<bool> tart{false}, kesz{false};
    std::unique_ptr<QThread> masik(QThread::create([&] {
      // A database connection belongs to the thread that opened it, so the other workstation opens
      // its own to the same database.
      auto k = connect(nev_, QStringLiteral("MasikMunkaallomas"));
      bool ok = k->begin();
      for (const QString& sql : e.masik) ok = ok && k->exec(sql.arg(v + 1));
      // Set even when a statement failed, so the waiting loop below ends; the failure then shows
      // up in kesz.
      tart = true;
      // Keeps the transaction open for a second and a half, long enough for the local save to
      // start against uncommitted changes.
      QThread::msleep(1500);
      kesz = ok && k->commit();
      k->close();
    }));
    masik->start();
    while (!tart) QThread::msleep(5);
    d->expectMessage("Figyelmeztetés", "Ezt a teljesítési igazolást egy másik felhasználó módosította, így a mentés nem lehetséges!");
    EXPECT_EQ(Mentes(d, *f), 0);
    // The thread uses local variables by reference, and kesz is final only after it has ended, so
    // it is joined before either is touched.
    masik->wait();
    EXPECT_TRUE(kesz);
    f->reject();
    // One step above v means that the other workstation's version stands and the refused save
    // added nothing to it.
    EXPECT_EQ(Szam(mc(), "select BUILDNO from TELJIGAZOLAS where ID=500"), v + 1);
    EXPECT_EQ(Szoveg(mc(), "select SZAMLAKESZULT from TELJIGAZOLAS where ID=500"), QString::fromUtf8(e.szamla));
    EXPECT_EQ(Oszlop(mc(), "select TERMEKNEV from TELJIGAZOLASTETEL where FEJID=500 order by ID"), e.tetelek);
  }
}

TEST_F(Tig, ALargeRichTextRemarkIsKeptAndFiltered) {
  DialogGuard d;
  ASSERT_EQ(EgyTetelesIgazolas(d), 500);
  // About 100 KB of rich text in the lower remark.
  QString rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Els\\'f5 sor\\par ";
  while (rtf.size() < 100 * 1024) rtf += "{\\b F\\'e9lk\\'f6v\\'e9r} sz\\u246?veg ism\\'e9tl\\'e9s, hogy hossz\\'fa legyen.\\par ";
  rtf += "Utols\\'f3 sor\\par }";
  ASSERT_TRUE(mc().exec("update TELJIGAZOLAS set ALSOMEGJEGYZES=? where ID=500", {rtf}));
  {
    auto f = Nyit(500, 500);
    // The end of the text is checked because a remark cut off while loading would lose exactly
    // this line.
    EXPECT_TRUE(f->DBAlsomegjegyzes->toPlainText().endsWith("Utolsó sor"));
    EXPECT_EQ(Mentes(d, *f), 500);
  }
  const QString tarolt = Szoveg(mc(), "select ALSOMEGJEGYZES from TELJIGAZOLAS where ID=500");
  // The editor may write shorter markup than it read, so half of the original size is enough to
  // show that the bulk was kept.
  EXPECT_GT(tarolt.size(), 50 * 1024);
  TTigszuresForm sz;
  sz.SzuresTorlese();
  // The search text is lower case and plain, while the stored remark has a capital letter and
  // markup, so the filter has to match the readable text.
  sz.alsomegjegyzes->setText("utolsó sor");
  QStringList sql, leiras;
  TigSzuresFeltetelek(sz, sql, leiras);
  EXPECT_EQ(Oszlop(mc(), "select d.id from teljigazolas d " + sql.join(' ')), QStringList({"500"}));
  // It renders, the remark as text to its last line.
  const QString pdf = env_->path() + "/tig.pdf";
  // Runs while the preview is open: the document is written to a PDF there, since it is reached
  // through the window, and then the preview is closed.
  d->window([&](QDialog& w) {
    EXPECT_TRUE(report::writePdf(dynamic_cast<TPreviewForm&>(w).Dokumentum(), pdf));
    w.reject();
  });
  TTignyomtForm ny;
  ny.Nyomtatas(500, "Screen", 0, "teljigazolas", "teljigazolastetel");
  EXPECT_TRUE(testsupport::pdfText(pdf).contains("Tanácsadás"));
  EXPECT_TRUE(testsupport::pdfText(pdf).contains("Utolsó sor"));
}

TEST_F(Tig, CopyKeepsPartnerAndLinesButNotTheInvoiceNumber) {
  DialogGuard d;
  // The source differs from a new certificate in provider, date, row version and invoice number,
  // so a value carried over by mistake would show.
  ASSERT_TRUE(mc().exec("insert into TELJIGAZOLAS (ID,KIALLITONEV,KIALLITOADATOK,UGYFELID,UGYFELNEV,UGYFELADATOK,KELT,NETTO,"
                        "BUILDNO,TIZEDESBEALLITASOK,SZAMLAKESZULT) values (7,'Régi Kft.','régi',?,'Vevő Kft.','Wien',"
                        "'2020-01-02',100,4,'0000','A2020/00001')",
                        {vevo_}));
  ASSERT_TRUE(mc().exec("insert into TELJIGAZOLASTETEL (FEJID,TERMEKNEV,MEE,MENNYISEG,NETTO,AFA,BRUTTO,AFAKOD) "
                        "values (7,'Munka','óra',2,100,27,127,1)"));
  auto f = Nyit(0, 7);
  // One above the highest stored id, 7; the start number 500 plays no part once a certificate
  // exists.
  EXPECT_EQ(f->IDLabel->text(), "8");
  EXPECT_EQ(f->DBKiallitonev->text(), "Alfa Kft.");
  EXPECT_EQ(f->DBKelt->date(), QDate::currentDate());
  // The footer shows the unit of the copied line, which proves that the lines were loaded before
  // anything was saved.
  EXPECT_EQ(f->LablecSzoveg("MEE"), "óra");
  EXPECT_EQ(Mentes(d, *f), 8);
  EXPECT_EQ(Szam(mc(), "select BUILDNO from TELJIGAZOLAS where ID=8"), 0);
  // NULL is turned into a dash, so a copied number and a missing one are told apart in one
  // comparison.
  EXPECT_EQ(Szoveg(mc(), "select coalesce(SZAMLAKESZULT,'-') from TELJIGAZOLAS where ID=8"), "-");
  // The source keeps its line: the copy writes its own instead of moving the old one.
  EXPECT_EQ(Szam(mc(), "select count(*) from TELJIGAZOLASTETEL where FEJID=7"), 1);
  EXPECT_EQ(Szam(mc(), "select count(*) from TELJIGAZOLASTETEL where FEJID=8"), 1);
}

TEST_F(Tig, WithoutCompanyAddressTheWindowClosesAtOnce) {
  DialogGuard d;
  ASSERT_TRUE(BeallitasIr("CEG_IRSZ", ""));
  d->expectMessage("Figyelmeztetés", "irányítószámot");
  auto f = Nyit(0, 0);
  // Keeps the event loop running while it waits, since the window may close after show() has
  // returned.
  QTRY_VERIFY(!f->isVisible());
  EXPECT_EQ(f->result(), QDialog::Rejected);
}

TEST_F(Tig, ClosingPanelRemembersTheChoicesOfCertificatesApart) {
  DialogGuard d;
  // The first pass is a new certificate, the second a modification; both must start from the same
  // defaults.
  for (const char* opciok : {"", "|MODOSITASMODE|"}) {
    TSimplePanelForm p;
    p.HivoAblak = "TigkiallitForm";
    p.Opciok = opciok;
    p.show();
    EXPECT_EQ(p.windowTitle(), "Teljesítési igazolás rögzítése");
    EXPECT_EQ(p.KerdesLabel->text(), "Befejezi a teljesítési igazolás rögzítését?");
    EXPECT_EQ(p.CBNyomtatasKell->isChecked(), true);
    EXPECT_FALSE(p.CBEmailKell->isChecked());
    p.CBNyomtatasKell->setChecked(false);
    p.CBEmailKell->setChecked(true);
    p.RendbenBtn->click();
    // Only the new certificate's choice is stored; the paper invoice keeps its own defaults.
    EXPECT_EQ(RegistryOlvas(1, "Beállítások", "SimplePanelForm TIGKIALLITFORM CBEmailKell", "?"), *opciok ? "?" : "1");
    EXPECT_EQ(RegistryOlvas(1, "Beállítások", "SimplePanelForm CBEmailKell", "?"), "?");
    // Resets the stored choices, because the first pass saved an unticked print box and a ticked
    // e-mail box that the second would otherwise start with.
    RegistryIr(1, "Beállítások", "SimplePanelForm TIGKIALLITFORM CBNyomtatasKell", "1");
    RegistryIr(1, "Beállítások", "SimplePanelForm TIGKIALLITFORM CBEmailKell", "?");
  }
  TSimplePanelForm e;
  e.HivoAblak = "SzamlaKiallitForm";
  e.Opciok = "|ESZAMLA|";
  e.show();
  // An electronic invoice has no printing choice, and sending it by e-mail is ticked from the
  // start, the reverse of the certificate's defaults.
  EXPECT_FALSE(e.CBNyomtatasKell->isVisible());
  EXPECT_TRUE(e.CBEmailKell->isChecked());
  EXPECT_EQ(e.CBEmailKell->text(), "Elektronikus számla azonnali küldése e-mailben");
}

}  // namespace
