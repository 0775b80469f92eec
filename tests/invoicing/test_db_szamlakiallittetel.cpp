// The document line editor on a working line table of the test engine.
#include <QApplication>
#include <QTest>

#include "core/mainform_state.h"
#include "invoicing/szamlakiallittetel.h"
#include "tests/invoicing/szamla_fixture.h"
#include "tests/support/scripteddialogs.h"
#include "core/common_kerekites.h"

namespace {

// Drives the invoice line editor against a working copy of SZAMLATETEL and checks what it
// calculates, refuses and stores. SetUp prepares the session, the working table and the settings
// before it builds the form; Nyit then sets the ids that tell a new, modified or copied line apart
// and shows that same form, so a test can open it several times. Values go in through Beir, which
// also runs the recalculation, and after a save MentettTetelID leads Ertek to the stored row. The
// product picker and product editor are replaced by callbacks that a test must put back before its
// locals disappear.
class TetelSzerk : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    TMainFormState& m = Munkamenet();
    m.FelhasznaloID = 1;
    // With no decimals, rounding shows up in whole numbers: a net amount of 1000 typed for 3
    // pieces turns into a unit price of 333 and a net of 999.
    m.MennyisegTizedes = 0;
    m.EgysegarTizedes = 0;
    m.ReszosszegTizedes = 0;
    m.TermekSzuresMegtartas = false;
    // The condition 1=0 matches no row, so the working table starts with the columns but no lines.
    // The row counts at the end of several tests rely on this.
    ASSERT_TRUE(mc().createWorkingCopy("tempszamlatetel", "SZAMLATETEL", "1=0"));
    // With "1" the name can be typed freely. Tests that write "0" get a name field that is filled
    // from the product register.
    ASSERT_TRUE(BeallitasIr("Számlázás terméktörzs nélkül", "1"));
    ASSERT_TRUE(BeallitasIr("Termékkód rögzítése", "1"));
    // The form is built after these settings, yet a setting written between here and Nyit still
    // takes effect, which the gross price test uses.
    f_ = std::make_unique<TSzamlaKiallitTetelForm>();
  }
  void TearDown() override {
    // The form goes first, while the session state and the base fixture it was working with are
    // still in place.
    f_.reset();
    // A default state drops whatever a test switched on, EnterNavigacio included, which the tests
    // do not switch off themselves.
    Munkamenet() = TMainFormState{};
    SzamlaTest::TearDown();
  }
  // Opens the editor for a new line (or the given row) and leaves it shown.
  void Nyit(int tetelId = 0, int masolando = 0) {
    // An id of 0 means a new line. A copy is also a new line, so Nyit(0, id) inserts a row and
    // leaves the source row alone.
    f_->UjTetelFelvitel = tetelId == 0;
    f_->TetelID = tetelId;
    // Written on each opening, because the form is reused and would otherwise keep the copy source
    // of the previous one.
    f_->MasolandoTetelID = masolando;
    f_->show();
    // QApplication::focusWidget() gives null while no window of the application is active, and the
    // keyboard tests depend on it.
    QApplication::setActiveWindow(f_.get());
  }
  // setValue does not emit editingFinished, which Qt sends when the user presses Enter or leaves
  // the box. Emitting it here makes the editor recalculate as after real typing.
  static void Beir(QDoubleSpinBox* e, double v) {
    e->setValue(v);
    emit e->editingFinished();
  }
  // The column name goes into the SQL text as it is, so pass a literal column name of the working
  // table.
  QVariant Ertek(const char* mezo, int id) {
    return mc().scalar(QString("select %1 from tempszamlatetel where ID=%2").arg(mezo).arg(id));
  }
  std::unique_ptr<TSzamlaKiallitTetelForm> f_;
};

// Follows one line through the net calculation: 1000 less 10 % is 900, times 3 is 2700, 27 % of
// that is 729, together 3429. The row must hold the unit price before and after the discount, both
// in net and gross: 1000 and 900, 1270 and 1143.
TEST_F(TetelSzerk, NetLineFromTheUndiscountedPriceIsStoredWithBothModes) {
  testsupport::DialogGuard d;
  Nyit();
  EXPECT_EQ(f_->windowTitle(), "Új tétel rögzítése");
  EXPECT_EQ(f_->DBMee->text(), "db");
  EXPECT_EQ(f_->DBAfakod->currentText(), "27%-os ÁFA");  // the default key
  f_->DBTermeknev->setText("Tanácsadás");
  Beir(f_->EditOrigEgysegar, 1000);
  Beir(f_->EditKedvezmeny, 10);
  Beir(f_->EditMennyiseg, 3);
  EXPECT_EQ(f_->EditNetto->value(), 2700);
  EXPECT_EQ(f_->EditAFA->value(), 729);
  EXPECT_EQ(f_->EditBrutto->value(), 3429);
  EXPECT_TRUE(f_->KedvezmenyesLabel->isVisible());
  EXPECT_TRUE(f_->KedvezmenyesLabel->text().startsWith("(Kedvezményes egységár: 900")) << f_->KedvezmenyesLabel->text().toStdString();
  QTest::keyClick(f_.get(), Qt::Key_F10);
  EXPECT_EQ(f_->result(), QDialog::Accepted);
  // The id of the saved row stays readable on the form after the window has closed.
  const int id = f_->MentettTetelID;
  ASSERT_GT(id, 0);
  EXPECT_EQ(Ertek("ORIGEGYSEGARNETTO", id).toDouble(), 1000);
  EXPECT_EQ(Ertek("EGYSEGARNETTO", id).toDouble(), 900);
  EXPECT_EQ(Ertek("ORIGEGYSEGARBRUTTO", id).toDouble(), 1270);
  EXPECT_EQ(Ertek("EGYSEGARBRUTTO", id).toDouble(), 1143);
  EXPECT_EQ(Ertek("BRUTTO", id).toDouble(), 3429);
  // The line has no invoice header yet, and its name was typed instead of chosen from the
  // register, so both references are 0.
  EXPECT_EQ(Ertek("SZAMLAFEJID", id).toInt(), 0);
  EXPECT_EQ(Ertek("TERMEKID", id).toInt(), 0);

  // Modified: a surcharge and a typed net amount.
  Nyit(id);
  EXPECT_EQ(f_->windowTitle(), "Tétel módosítása");
  // The price box gets back the undiscounted price, not the 900 that was charged. Otherwise the
  // discount would be taken off twice.
  EXPECT_EQ(f_->EditOrigEgysegar->value(), 1000);
  // A negative discount is a surcharge: 1000 with -20 % becomes 1200. The check on the label stops
  // at the first digit, so the format of the rest does not matter.
  Beir(f_->EditKedvezmeny, -20);
  EXPECT_TRUE(f_->KedvezmenyesLabel->text().startsWith("(Feláras egységár: 1")) << f_->KedvezmenyesLabel->text().toStdString();
  Beir(f_->EditKedvezmeny, 0);
  EXPECT_FALSE(f_->KedvezmenyesLabel->isVisible());
  // The quantity is still 3 from the stored row, so the typed net gives 1000 / 3 = 333.33, rounded
  // to 333, and the net is calculated back from it as 999.
  Beir(f_->EditNetto, 1000);
  EXPECT_EQ(f_->EditOrigEgysegar->value(), 333);
  EXPECT_EQ(f_->EditNetto->value(), 999);
  f_->ActRendbenExecute();
  EXPECT_EQ(Ertek("NETTO", id).toDouble(), 999);
  // Still one row: modifying updates the line in place.
  EXPECT_EQ(Szam(mc(), "select count(*) from tempszamlatetel"), 1);
}

// Presses Enter in whatever field has the focus and records the names on the way, until the OK
// button closes the window.
TEST_F(TetelSzerk, EnterWalksTheFormRowByRowToTheOkButton) {
  Munkamenet().EnterNavigacio = true;
  testsupport::DialogGuard d;
  Nyit();
  QStringList ut;
  // Ten stops are expected. The limit of 12 ends the loop if the focus should go round in circles
  // and the window stays open.
  for (int i = 0; i < 12 && f_->isVisible(); ++i) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    ut << w->objectName();
    // The two values a new line cannot do without here are filled in when the walk reaches them;
    // the other fields keep their defaults.
    if (w == f_->DBTermeknev) f_->DBTermeknev->setText("Óradíj");
    if (w == f_->EditOrigEgysegar) QTest::keyClicks(w, "5000");
    QTest::keyClick(w, Qt::Key_Return);
  }
  EXPECT_EQ(ut, QStringList({"DBTermeknev", "DBTermekkod", "EditMennyiseg", "DBMee", "EarTipusCombo", "EditOrigEgysegar",
                             "EditKedvezmeny", "DBAfakod", "EditNetto", "RendbenBtn"}));
  EXPECT_EQ(f_->result(), QDialog::Accepted);
  // 5000 with 27 % VAT is 6350, so the untouched quantity was 1 and the typed price replaced what
  // stood in the box.
  EXPECT_EQ(Ertek("BRUTTO", f_->MentettTetelID).toDouble(), 6350);
}

TEST_F(TetelSzerk, RemarkMemoAndProductButtonsWithAndWithoutEnterNavigation) {
  const int t = Termek("Csavar", 200, 254, 1, false, "CS1");
  QStringList keresesek;
  // The call installs the new picker and returns the former one. The callback refers to locals of
  // this test, so the former one has to be put back at the end.
  const auto regiV = TermekValasztoCsere([&](QWidget*, const TermekValasztas& v) {
    keresesek << v.KezdoKeresoszoveg + "|" + v.KezdoOszlop;
    return t;
  });
  const auto regiSz = TermekSzerkesztoCsere([](QWidget*, int) { return 0; });
  const QList<QWidget*> kattinthatok{f_->DBMegjegyzes, f_->UjTermekBtn, f_->TermekTallozBtn, f_->TermekAdatlapBtn};
  testsupport::DialogGuard d;
  // Without Enter navigation the remark and the product buttons are tab stops, and Enter in the
  // remark breaks its line instead of closing the window.
  Nyit();
  for (QWidget* w : kattinthatok) EXPECT_TRUE(w->focusPolicy() & Qt::TabFocus) << w->objectName().toStdString();
  f_->DBTermeknev->setText("Szerelés");
  Beir(f_->EditOrigEgysegar, 100);
  f_->DBMegjegyzes->setFocus();
  QTest::keyClicks(f_->DBMegjegyzes, "Elso");
  QTest::keyClick(f_->DBMegjegyzes, Qt::Key_Return);
  QTest::keyClicks(f_->DBMegjegyzes, "Masodik");
  EXPECT_TRUE(f_->isVisible());
  QTest::keyClick(f_.get(), Qt::Key_F10);
  // The line break reads back from the table as a single \n.
  EXPECT_EQ(Ertek("MEGJEGYZES", f_->MentettTetelID).toString(), "Elso\nMasodik");
  // Modifying the line brings both lines back.
  Nyit(f_->MentettTetelID);
  EXPECT_EQ(f_->DBMegjegyzes->toPlainText(), "Elso\nMasodik");
  f_->reject();

  // With it the walk skips them; Enter on a name still to be chosen opens the register, on a
  // chosen one it moves on, and in the remark it goes to the OK button.
  Munkamenet().EnterNavigacio = true;
  // From here the name has to come from the register, which is what makes Enter on an empty name
  // open the picker.
  ASSERT_TRUE(BeallitasIr("Számlázás terméktörzs nélkül", "0"));
  Nyit();
  for (QWidget* w : kattinthatok) EXPECT_FALSE(w->focusPolicy() & Qt::TabFocus) << w->objectName().toStdString();
  ASSERT_EQ(QApplication::focusWidget(), f_->DBTermeknev);
  QTest::keyClick(f_->DBTermeknev, Qt::Key_Return);
  // An empty search text and the name column to start in: nothing had been typed before Enter.
  EXPECT_EQ(keresesek, QStringList{"|MEGNEVEZES"});
  EXPECT_EQ(f_->DBTermeknev->text(), "Csavar");
  f_->DBTermeknev->setFocus();
  QTest::keyClick(f_->DBTermeknev, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), f_->DBTermekkod);
  EXPECT_EQ(keresesek.size(), 1);
  f_->DBMegjegyzes->setFocus();
  QTest::keyClick(f_->DBMegjegyzes, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), f_->RendbenBtn);
  // Enter moved the focus and left no line break behind in the remark.
  EXPECT_TRUE(f_->DBMegjegyzes->toPlainText().isEmpty());
  QTest::keyClick(f_->RendbenBtn, Qt::Key_Return);
  EXPECT_EQ(f_->result(), QDialog::Accepted);
  EXPECT_EQ(Ertek("TERMEKID", f_->MentettTetelID).toInt(), t);
  TermekValasztoCsere(regiV);
  TermekSzerkesztoCsere(regiSz);
}

// In gross mode with whole numbers the typed gross price cannot always be kept as the line's
// gross. 10 with 5 % VAT gives a net of 9.52, rounded to 10, then VAT of 0.5, rounded to 1, and so
// a gross of 11.
TEST_F(TetelSzerk, GrossModeAtWholeNumbersReDerivesTheGross) {
  ASSERT_TRUE(BeallitasIr("Bruttóár használat", "1"));
  testsupport::DialogGuard d;
  Nyit();
  EXPECT_EQ(f_->EarTipusCombo->currentIndex(), 1);
  // The total that can be typed follows the price mode: the gross is open here and the net is
  // locked.
  EXPECT_FALSE(f_->EditNetto->isEnabled());
  EXPECT_TRUE(f_->EditBrutto->isEnabled());
  f_->DBTermeknev->setText("Kávé");
  f_->DBAfakod->setCurrentIndex(f_->DBAfakod->findText("5%-os ÁFA"));
  Beir(f_->EditOrigEgysegar, 10);
  EXPECT_EQ(f_->EditBrutto->value(), 11);
  EXPECT_EQ(f_->EditNetto->value(), 10);
  EXPECT_EQ(f_->EditAFA->value(), 1);
  f_->ActRendbenExecute();
  const int id = f_->MentettTetelID;
  // The unit price is stored as typed, 10, although the line's gross amount came out as 11.
  EXPECT_EQ(Ertek("ORIGEGYSEGARBRUTTO", id).toDouble(), 10);
  EXPECT_EQ(Ertek("ORIGEGYSEGARNETTO", id).toDouble(), 10);
  EXPECT_EQ(Ertek("EGYSEGARNETTO", id).toDouble(), 10);
  // Switching to net pricing keeps the net amount and re-derives the rest.
  Nyit(id);
  // Changing the index emits the combo box's change signal, so the amounts are recalculated just
  // as when the user picks the other mode.
  f_->EarTipusCombo->setCurrentIndex(0);
  EXPECT_EQ(f_->EditOrigEgysegar->value(), 10);
  EXPECT_EQ(f_->EditBrutto->value(), 11);
}

TEST_F(TetelSzerk, ChecksInOrder) {
  const int tiltott = Termek("Akciós", 100, 127, 1, true, "AK1");
  // One case: a step that spoils a single field of an otherwise acceptable line, the message it
  // must bring, and the object name of the field that must get the focus.
  struct Eset {
    std::function<void(TSzamlaKiallitTetelForm&)> beallit;
    const char* uzenet;
    const char* mezo;
  };
  for (const Eset& e : {
           Eset{[](TSzamlaKiallitTetelForm& f) { f.DBTermeknev->setText(" \r\n "); }, "Kérem, adja meg a tétel megnevezését",
                "DBTermeknev"},
           Eset{[](TSzamlaKiallitTetelForm& f) { Beir(f.EditMennyiseg, 0); }, "Kérem, adja meg a mennyiséget!", "EditMennyiseg"},
           Eset{[](TSzamlaKiallitTetelForm& f) { Beir(f.EditOrigEgysegar, 1e11); }, "A megadott egységár túl nagy!",
                "EditOrigEgysegar"},
           Eset{[](TSzamlaKiallitTetelForm& f) {
                  // A unit price of 1e10 passes where 1e11 was refused, but 10 pieces bring the
                  // gross to 1.27e11. The 1e11 case has that same gross with one piece, so its
                  // message shows that the price is checked before the total.
                  Beir(f.EditOrigEgysegar, 1e10);
                  Beir(f.EditMennyiseg, 10);
                },
                "A bruttó végösszeg túl nagy!", "EditOrigEgysegar"},
           Eset{[](TSzamlaKiallitTetelForm& f) { f.DBMee->clear(); }, "Kérem, adja meg a mennyiségi egységet", "DBMee"},
           Eset{[](TSzamlaKiallitTetelForm& f) { f.DBAfakod->setCurrentIndex(-1); }, "Kérem, határozza meg a tételhez tartozó ÁFA kulcsot!",
                "DBAfakod"},
           Eset{[](TSzamlaKiallitTetelForm& f) {
                  // Loads the product whose code stands in the field, one that forbids discounts;
                  // the 5 % typed afterwards is then refused on saving.
                  f.DBTermekkod->setText("AK1");
                  f.TermekAdatokBeallitasa(0);
                  Beir(f.EditKedvezmeny, 5);
                },
                "Ennél a tételnél nem adható meg kedvezmény!", "EditKedvezmeny"},
       }) {
    // A guard of its own ties the expected message to this one case.
    testsupport::DialogGuard d;
    d->expectMessage("Figyelmeztetés", QString::fromUtf8(e.uzenet));
    Nyit();
    f_->DBTermeknev->setText("Valami");
    Beir(f_->EditOrigEgysegar, 100);
    // Runs after the valid name and price are in, so the spoiled field is the one reason left for
    // a refusal.
    e.beallit(*f_);
    f_->ActRendbenExecute();
    EXPECT_TRUE(f_->isVisible()) << e.uzenet;
    // QWidget::focusWidget() is asked of the form itself, which gives the field that last got the
    // focus inside this window.
    ASSERT_NE(f_->focusWidget(), nullptr);
    EXPECT_EQ(f_->focusWidget()->objectName(), e.mezo) << e.uzenet;
    f_->reject();
  }
  EXPECT_EQ(Szam(mc(), "select count(*) from tempszamlatetel"), 0);
  (void)tiltott;
}

TEST_F(TetelSzerk, ProductsByCodeAndThroughThePicker) {
  const int u = Ugyfel("Kedvezményes", "", "", 5);
  const int csavar = Termek("Csavar", 200, 254, 1, false, "CS1");
  const int akcios = Termek("Akciós", 100, 105, 3, true, "AK1");
  const int rejtett = Termek("Régi", 50, 63.5, 1, false, "R1");
  ASSERT_TRUE(mc().exec("update TERMEK set TOROLT='T', MEGJEGYZESSZLA='Számlára' where ID=" + QString::number(rejtett)));
  ASSERT_TRUE(mc().exec("update TERMEK set MEGJEGYZESSZLA='Garancia 1 év' where ID=" + QString::number(csavar)));
  // Has to be set before the editor opens, since the partner's discount is filled in when a new
  // line is shown.
  f_->UgyfelID = u;
  testsupport::DialogGuard d;
  Nyit();
  EXPECT_EQ(f_->EditKedvezmeny->value(), 5);  // the partner's discount on a new line
  f_->DBTermekkod->setText("CS1");
  // setText does not emit textEdited, so the change flag is raised by hand before the handler for
  // leaving the field is called.
  f_->TermekkodValtozott = true;
  f_->DBTermekkodExit();
  EXPECT_EQ(f_->DBTermeknev->text(), "Csavar");
  EXPECT_EQ(f_->DBMegjegyzes->toPlainText(), "Garancia 1 év");
  EXPECT_EQ(f_->EditOrigEgysegar->value(), 200);
  EXPECT_EQ(f_->EditNetto->value(), 190);  // 5 % off
  // A product that forbids discounts gets none, and its 5 % key comes with it.
  f_->DBTermekkod->setText("AK1");
  f_->TermekAdatokBeallitasa(0);
  EXPECT_EQ(f_->EditKedvezmeny->value(), 0);
  EXPECT_EQ(f_->DBAfakod->currentText(), "5%-os ÁFA");
  // A hidden product is never found by its code.
  d->expectMessage("Figyelmeztetés", "Ilyen termékkód nem található a szolgáltatás- és cikk törzsben!");
  f_->DBTermekkod->setText("R1");
  f_->TermekAdatokBeallitasa(0);
  // A failed lookup leaves the line with the product it had before.
  EXPECT_EQ(f_->DBTermeknev->text(), "Akciós");

  // The picker: F3 hands over the line's product and takes the chosen one.
  int kapott = -1;
  // Records which product the editor hands over and answers with another one, so that both
  // directions can be checked.
  const auto regi = TermekValasztoCsere([&](QWidget*, const TermekValasztas& v) {
    kapott = v.ValasztottID;
    return csavar;
  });
  // Runs the opening code once more now that a picker is installed; the browse button is expected
  // to show afterwards.
  f_->FormShow();
  EXPECT_TRUE(f_->TermekTallozBtn->isVisible());
  f_->DBTermekkod->setText("AK1");
  f_->TermekAdatokBeallitasa(0);
  QTest::keyClick(f_.get(), Qt::Key_F3);
  EXPECT_EQ(kapott, akcios);
  EXPECT_EQ(f_->DBTermeknev->text(), "Csavar");
  f_->ActRendbenExecute();
  EXPECT_EQ(Ertek("TERMEKID", f_->MentettTetelID).toInt(), csavar);
  TermekValasztoCsere(regi);
}

TEST_F(TetelSzerk, ProductSheetPriceHintAndTheReadOnlyName) {
  const int u = Ugyfel("Vevő");
  const int t = Termek("Csavar", 200, 254, 1, false, "CS1");
  SzamlaSor s;
  s.szam = "2024/00001";
  s.ugyfel = u;
  const int fej = Szamla(s);
  // An earlier sale to the same partner at 180 net, while the register says 200. The price hint
  // must quote the 180.
  ASSERT_TRUE(mc().exec(QString("insert into SZAMLATETEL (SZAMLAFEJID,TERMEKID,TERMEKNEV,MEE,MENNYISEG,EGYSEGARNETTO,"
                                "EGYSEGARBRUTTO,AFAKOD) values (%1,%2,'Csavar','db',1,180,228.6,1)")
                            .arg(fej)
                            .arg(t)));
  ASSERT_TRUE(BeallitasIr("Számlázás terméktörzs nélkül", "0"));
  // -1 means the product editor was not called, because 0 is a real argument here: it asks for a
  // new product.
  int szerkesztett = -1;
  QStringList keresesek;
  const auto regiSz = TermekSzerkesztoCsere([&](QWidget*, int id) {
    szerkesztett = id;
    return t;
  });
  // Returning 0 means that nothing was chosen, so the name stays empty and the next keys start a
  // new search.
  const auto regiV = TermekValasztoCsere([&](QWidget*, const TermekValasztas& v) {
    keresesek << v.KezdoKeresoszoveg + "|" + v.KezdoOszlop;
    return 0;
  });
  f_->UgyfelID = u;
  testsupport::DialogGuard d;
  Nyit();
  EXPECT_TRUE(f_->DBTermeknev->isReadOnly());
  // Keys typed into the name that only the register fills open the register with them: at Enter
  // (Backspace takes one back, Esc drops them all) or when the typing pauses.
  QTest::keyClicks(f_->DBTermeknev, "Cx");
  // C and x, one character taken back, then s and a: the picker must receive "Csa".
  QTest::keyClick(f_->DBTermeknev, Qt::Key_Backspace);
  QTest::keyClicks(f_->DBTermeknev, "sa");
  EXPECT_TRUE(keresesek.isEmpty());
  QTest::keyClick(f_->DBTermeknev, Qt::Key_Return);
  EXPECT_EQ(keresesek, QStringList{"Csa|MEGNEVEZES"});
  QTest::keyClicks(f_->DBTermeknev, "zz");
  QTest::keyClick(f_->DBTermeknev, Qt::Key_Escape);
  EXPECT_FALSE(f_->TermekGepeles->Gyujt());
  QTest::keyClick(f_->DBTermeknev, Qt::Key_C);
  // No Enter this time: the register opens by itself once the typing pauses, so the test waits for
  // the second search, for at most 5 seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return keresesek.size() == 2; }, 5000));
  EXPECT_EQ(keresesek.value(1), "c|MEGNEVEZES");
  // The search button takes the keys typed so far, and the pause opens nothing more.
  QTest::keyClicks(f_->DBTermeknev, "Ka");
  f_->TermekTallozBtn->click();
  // The button passes the typed text but no starting column, unlike Enter and the pause.
  EXPECT_EQ(keresesek.value(2), "Ka|");
  // Gives the pause time to open the register again if the click had not used up the collected
  // keys.
  QTest::qWait(600);
  EXPECT_EQ(keresesek.size(), 3);
  EXPECT_TRUE(f_->DBTermeknev->text().isEmpty());
  d->expectMessage("Figyelmeztetés", "A Keresés gombra kattintva előbb válasszon ki egy tételt a nyilvántartásból!");
  // Without a product in the line there is no sheet to open, so the message comes and the editor
  // callback is not called.
  QTest::keyClick(f_.get(), Qt::Key_F6);
  EXPECT_EQ(szerkesztett, -1);
  QTest::keyClick(f_.get(), Qt::Key_F2);  // a new product goes into the line
  EXPECT_EQ(szerkesztett, 0);
  EXPECT_EQ(f_->DBTermeknev->text(), "Csavar");
  d->expectMessage("Információ", "Ennél a partnernél alkalmazott legutóbbi eladási ár (");
  f_->ArHintBtnClick();
  // The price is written with two decimals, although the session's unit prices have none here.
  EXPECT_TRUE(d->messages().last().text.contains("Nettó: " + SzamFormaz(2, 180)));
  TermekSzerkesztoCsere(regiSz);
  TermekValasztoCsere(regiV);
}

TEST_F(TetelSzerk, HiddenVatKeyStaysOnlyForTheLineThatUsesIt) {
  testsupport::DialogGuard d;
  const int regiKulcs = Szam(mc(), "select ID from AFAKULCS where ROVIDNEV='18%'");
  ASSERT_TRUE(mc().exec(QString("insert into tempszamlatetel (SZAMLAFEJID,TERMEKNEV,MEE,MENNYISEG,AFAKOD,ORIGEGYSEGARNETTO,"
                                "EGYSEGARNETTO,NETTO,AFA,BRUTTO) values (0,'Régi kulcsos','db',1,%1,100,100,100,18,118)")
                            .arg(regiKulcs)));
  // Read straight after the insert, before another statement runs on the connection.
  const int id = int(mc().lastInsertId("tempszamlatetel"));
  ASSERT_TRUE(mc().exec("update AFAKULCS set TOROLT='T' where ID=" + QString::number(regiKulcs)));
  Nyit(id);
  EXPECT_EQ(f_->DBAfakod->currentData().toInt(), regiKulcs);
  f_->reject();
  Nyit();
  // findData gives -1 when no entry carries the id: a new line must not offer the hidden key.
  EXPECT_EQ(f_->DBAfakod->findData(regiKulcs), -1);
  f_->reject();
  // A copy starts from the copied line, its hidden key included.
  Nyit(0, id);
  EXPECT_EQ(f_->DBTermeknev->text(), "Régi kulcsos");
  EXPECT_EQ(f_->DBAfakod->currentData().toInt(), regiKulcs);
  EXPECT_EQ(f_->EditNetto->value(), 100);
  f_->ActRendbenExecute();
  EXPECT_EQ(Szam(mc(), "select count(*) from tempszamlatetel"), 2);
}

TEST_F(TetelSzerk, ContinuousEntryAndTheEuExemptKey) {
  RegistryIr(1, "Beállítások", "Folyamatos rögzítés közben üzenet", "1");
  ASSERT_TRUE(BeallitasIr("EU adomentes eszleles", "1"));
  // Keeps the window open after a save and empties it for the next line, so the loop below calls
  // Nyit no more.
  f_->FolyamatosRogzites = true;
  // Both address blocks carry an EU tax number, the issuer's starting with HU and the partner's
  // with DE. From these the editor picks the exempt key and locks the list.
  f_->KiallitoAdatok = "Fő u. 1.\r\nAdószám: 12345676-2-41\r\nEU adószám: HU12345676";
  f_->UgyfelAdatok = "Hauptstr. 5\r\nEU adószám: DE123456789";
  testsupport::DialogGuard d;
  Nyit();
  EXPECT_EQ(f_->DBAfakod->currentText(), "EU adómentes");
  EXPECT_FALSE(f_->DBAfakod->isEnabled());
  EXPECT_FALSE(f_->AfafixBtn->isHidden());
  for (const char* nev : {"Első", "Második"}) {
    f_->DBTermeknev->setText(nev);
    Beir(f_->EditOrigEgysegar, 1000);
    d->expectMessage("Információ", "A tétel adatai mentve lettek, rögzítheti a következőt!");
    f_->ActRendbenExecute();
    EXPECT_TRUE(f_->isVisible());
    EXPECT_TRUE(f_->DBTermeknev->text().isEmpty());
  }
  EXPECT_EQ(Oszlop(mc(), "select TERMEKNEV from tempszamlatetel order by ID"), QStringList({"Első", "Második"}));
  // Both lines must have the exempt key with no VAT, which shows that the key survives the
  // clearing between two lines.
  EXPECT_EQ(Szam(mc(), "select count(*) from tempszamlatetel t join AFAKULCS a on a.ID=t.AFAKOD where a.ROVIDNEV='EUA' and t.AFA=0"), 2);
  // Unlocking gives the key list back.
  f_->AfafixBtnClick();
  EXPECT_TRUE(f_->DBAfakod->isEnabled());
}

}  // namespace
