// The product editor on a company database of the test engine.
#include <QApplication>
#include <QTest>

#include "core/mainform_state.h"
#include "masterdata/termekszerk.h"
#include "tests/invoicing/szamla_fixture.h"
#include "tests/support/scripteddialogs.h"

namespace {

// Drives the product editor through its fields and keys, then checks the window and the saved row
// in TERMEK. One editor object serves a whole test and is opened again and again through Nyit,
// which sets what to load before showing it. Settings and session values are therefore written
// before Nyit. Prices, checks before saving, concurrent changes, hidden keys and groups, stepping
// and tab order are covered in turn.
class TermekSzerk : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    Munkamenet().FelhasznaloID = 1;
    Munkamenet().EgysegarTizedes = 0;
    f_ = std::make_unique<TTermekszerkForm>();
  }
  void TearDown() override {
    f_.reset();
    Munkamenet() = TMainFormState{};
    SzamlaTest::TearDown();
  }
  // An ID of 0 opens a new product, and masolando names one to copy from. The fields are set
  // before show, and the window is made active so that keys and focus reach it.
  void Nyit(int id = 0, int masolando = 0) {
    f_->TermekID = id;
    f_->MasolandoID = masolando;
    f_->HivoAblak = "TermeknyilvForm";
    f_->show();
    QApplication::setActiveWindow(f_.get());
  }
  // Stands for typing a price and leaving the field: setValue alone would not emit
  // editingFinished, and the other price would not be derived.
  static void Beir(QDoubleSpinBox* e, double v) {
    e->setValue(v);
    emit e->editingFinished();
  }
  // Looks the key up by its short name, so the tests need not know the IDs.
  int Kulcs(const char* rovid) { return Szam(mc(), QString("select ID from AFAKULCS where ROVIDNEV='%1'").arg(rovid)); }
  void KulcsValaszt(const char* nev) { f_->DBAfakod->setCurrentIndex(f_->DBAfakod->findText(QString::fromUtf8(nev))); }
  std::unique_ptr<TTermekszerkForm> f_;
};

TEST_F(TermekSzerk, PricesAreDerivedThroughTheKeyAtTheUnitPriceDecimals) {
  // brutto tells which price is entered; the other one is derived and compared with vart.
  struct Eset {
    bool brutto;
    int tizedes;
    const char* kulcs;
    double bevitt, vart;
  };
  // Net to gross multiplies: -10.01 × 1.27 = -12.7127, so -12.71. Gross to net divides: 100 / 1.27
  // gives 78.74, and 1270 / 1.05 = 1209.52 becomes 1210 with no decimals. An exempt key leaves the
  // price alone.
  for (const Eset& e : {Eset{false, 0, "27%-os ÁFA", 1000, 1270}, Eset{false, 0, "5%-os ÁFA", 1000, 1050},
                        Eset{true, 2, "27%-os ÁFA", 100, 78.74}, Eset{true, 0, "5%-os ÁFA", 1270, 1210},
                        Eset{false, 2, "27%-os ÁFA", -10.01, -12.71}, Eset{true, 0, "27%-os ÁFA", -1270, -1000},
                        Eset{false, 2, "Tárgyi adómentes", 99.99, 99.99}}) {
    const std::string nev = std::string(e.kulcs) + " " + std::to_string(e.bevitt);
    ASSERT_TRUE(BeallitasIr("Bruttóár használat", e.brutto ? "1" : "0"));
    Munkamenet().EgysegarTizedes = quint8(e.tizedes);
    testsupport::DialogGuard d;
    Nyit();
    EXPECT_EQ(f_->NettoAr->isEnabled(), !e.brutto) << nev;
    EXPECT_EQ(f_->BruttoAr->isEnabled(), e.brutto) << nev;
    KulcsValaszt(e.kulcs);
    Beir(e.brutto ? f_->BruttoAr : f_->NettoAr, e.bevitt);
    EXPECT_DOUBLE_EQ((e.brutto ? f_->NettoAr : f_->BruttoAr)->value(), e.vart) << nev;
    // No answer is scripted for a question about lost changes, so the name is emptied before
    // closing.
    f_->DBMegnevezes->clear();
    f_->reject();
  }
}

TEST_F(TermekSzerk, AKeyChangeReDerivesFromTheMasterPrice) {
  testsupport::DialogGuard d;
  Nyit();
  EXPECT_EQ(f_->DBAfakod->currentText(), "27%-os ÁFA");
  EXPECT_EQ(f_->DBMee->text(), "db");
  f_->DBMegnevezes->setText("Szállítás");
  Beir(f_->NettoAr, 1000);
  EXPECT_EQ(f_->BruttoAr->value(), 1270);
  KulcsValaszt("5%-os ÁFA");
  // Derived again from the entered net price, 1000 × 1.05, and not from the earlier gross of 1270.
  // The net price itself must not move.
  EXPECT_EQ(f_->BruttoAr->value(), 1050);
  EXPECT_EQ(f_->NettoAr->value(), 1000);
  f_->NincsKedvezmenyBox->setChecked(true);
  QTest::keyClick(f_.get(), Qt::Key_F10);
  EXPECT_EQ(f_->result(), QDialog::Accepted);
  const int id = f_->MentettID;
  ASSERT_GT(id, 0);
  auto q = mc().select(QString("select MEGNEVEZES, NETTOAR, BRUTTOAR, AFAKOD, NINCSKEDVEZMENY, TERMEKKOD, BUILDNO from TERMEK "
                               "where ID=%1").arg(id));
  ASSERT_TRUE(q && q->next());
  EXPECT_EQ(q->value(0).toString(), "Szállítás");
  EXPECT_EQ(q->value(1).toDouble(), 1000);
  EXPECT_EQ(q->value(2).toDouble(), 1050);
  EXPECT_EQ(q->value(3).toInt(), Kulcs("5%"));
  EXPECT_EQ(q->value(4).toString(), "T");
  // A code left empty is stored as null, and a new row starts with BUILDNO 0.
  EXPECT_TRUE(q->value(5).isNull());
  EXPECT_EQ(q->value(6).toInt(), 0);
}

TEST_F(TermekSzerk, ChecksInOrderFocusTheirField) {
  // The row the name and code checks collide with. "KÁVÉ" and "k1" below differ from it only in
  // letter case and must still be refused.
  Termek("Kávé", 100, 127, Kulcs("27%"), false, "K1");
  ASSERT_TRUE(BeallitasIr("Azonos terméknév tiltás", "1"));
  ASSERT_TRUE(BeallitasIr("Azonos termékkód tiltás", "1"));
  ASSERT_TRUE(BeallitasIr("Termékkód rögzítése", "1"));
  struct Eset {
    std::function<void(TTermekszerkForm&)> beallit;
    const char* uzenet;
    const char* mezo;
  };
  // Each case spoils one field of an otherwise acceptable product. Blanks and line breaks alone
  // count as an empty name or unit. A net of 9e10 is below 1e11, yet its gross at 27% would be
  // 1.143e11, and the focus still goes to the net price.
  for (const Eset& e : {
           Eset{[](TTermekszerkForm& f) { f.DBMegnevezes->setText(" \r\n "); },
                "Kérem, adja meg a szolgáltatás vagy termék megnevezését!", "DBMegnevezes"},
           Eset{[](TTermekszerkForm& f) { Beir(f.NettoAr, -1e11); }, "A megadott szám túl nagy!", "NettoAr"},
           Eset{[](TTermekszerkForm& f) { Beir(f.NettoAr, 9e10); }, "A megadott szám túl nagy!", "NettoAr"},
           Eset{[](TTermekszerkForm& f) { f.DBMegnevezes->setText("KÁVÉ"); },
                "Ilyen nevű megnevezés már szerepel a nyilvántartásban!", "DBMegnevezes"},
           Eset{[](TTermekszerkForm& f) { f.DBMee->setText("\n"); },
                "Kérem, adja meg a mennyiségi egységet (pl. db, kg, óra, stb.)!", "DBMee"},
           Eset{[](TTermekszerkForm& f) { f.DBAfakod->setCurrentIndex(-1); },
                "Kérem, határozza meg a tételhez tartozó ÁFA kulcsot!", "DBAfakod"},
           Eset{[](TTermekszerkForm& f) { f.DBTermekkod->setText("k1"); },
                "Ilyen nevű termékkód már szerepel a nyilvántartásban!", "DBTermekkod"},
       }) {
    testsupport::DialogGuard d;
    d->expectMessage("Figyelmeztetés", QString::fromUtf8(e.uzenet));
    d->answer(platform::Answer::Yes, "Biztos benne");
    Nyit();
    // A good name goes in first, so that only the fault set by the case can stop the save.
    f_->DBMegnevezes->setText("Tea");
    e.beallit(*f_);
    EXPECT_FALSE(f_->Adatmentes()) << e.uzenet;
    EXPECT_TRUE(f_->isVisible());
    ASSERT_NE(f_->focusWidget(), nullptr);
    EXPECT_EQ(f_->focusWidget()->objectName(), e.mezo) << e.uzenet;
    // With a name filled in, closing asks whether to drop the changes, which uses up the Yes
    // queued above.
    f_->DBMegnevezes->setText("x");
    f_->reject();
  }
  // Only the product made at the start is there, so no refused save left a row behind.
  EXPECT_EQ(Szam(mc(), "select count(*) from TERMEK"), 1);
}

TEST_F(TermekSzerk, AProductKeepsItsOwnNameAndRefusesAConcurrentSaveOrDelete) {
  ASSERT_TRUE(BeallitasIr("Azonos terméknév tiltás", "1"));
  const int id = Termek("Kávé", 100, 127, Kulcs("27%"));
  {
    testsupport::DialogGuard d;
    Nyit(id);
    EXPECT_EQ(f_->windowTitle(), "Tétel adatainak módosítása");
    EXPECT_EQ(f_->DBMegnevezes->text(), "Kávé");
    f_->DBMegjegyzes->setPlainText("pörkölt");
    EXPECT_TRUE(f_->Adatmentes());
    EXPECT_EQ(Szoveg(mc(), QString("select MEGJEGYZES from TERMEK where ID=%1").arg(id)), "pörkölt");
    // Each save raises BUILDNO by one, here from 0 to 1. The name ban is on, yet the product does
    // not collide with itself.
    EXPECT_EQ(Szam(mc(), QString("select BUILDNO from TERMEK where ID=%1").arg(id)), 1);
  }
  {
    testsupport::DialogGuard d;
    d->expectMessage("Figyelmeztetés", "egy másik felhasználó módosította");
    Nyit(id);
    // Plays the other user: the row changes and its BUILDNO rises while the editor still holds the
    // old number. The save must then be refused and the name in the table left alone.
    ASSERT_TRUE(mc().exec(QString("update TERMEK set NETTOAR=5, BUILDNO=BUILDNO+1 where ID=%1").arg(id)));
    f_->DBMegnevezes->setText("Tea");
    EXPECT_FALSE(f_->Adatmentes());
    EXPECT_EQ(Szoveg(mc(), QString("select MEGNEVEZES from TERMEK where ID=%1").arg(id)), "Kávé");
    d->expectMessage("Figyelmeztetés", "kitörölte");
    ASSERT_TRUE(mc().exec(QString("delete from TERMEK where ID=%1").arg(id)));
    EXPECT_FALSE(f_->Adatmentes());
    // Marked as unchanged so that closing asks nothing; no answer is scripted for it.
    f_->Valtozott = false;
    f_->reject();
  }
  // Opening a product that is gone closes the editor at once.
  testsupport::DialogGuard d;
  d->expectMessage("Figyelmeztetés", "Ezt a tételt egy másik felhasználó törölte a rendszerből!");
  Nyit(id);
  // Waits for the window to close, since that need not have happened by the time show returns.
  QTRY_VERIFY(!f_->isVisible());
  EXPECT_EQ(f_->result(), QDialog::Rejected);
}

TEST_F(TermekSzerk, HiddenKeysAndGroupsAreOfferedOnlyToTheProductUsingThem) {
  ASSERT_TRUE(mc().exec("insert into CSOPORTOK (MEGNEVEZES,TIPUS,TOROLT) values ('Régi','T','T')"));
  ASSERT_TRUE(mc().exec("insert into CSOPORTOK (MEGNEVEZES,TIPUS,ALAPERTELMEZETT) values ('Italok','T','T')"));
  const int regi = Szam(mc(), "select ID from CSOPORTOK where MEGNEVEZES='Régi'");
  ASSERT_TRUE(mc().exec(QString("update AFAKULCS set TOROLT='T' where ID=%1").arg(Kulcs("18%"))));
  const int rejtett = Termek("Régi bor", 100, 118, Kulcs("18%"));
  ASSERT_TRUE(mc().exec(QString("update TERMEK set TOROLT='T', CSOPORT1=%1 where ID=%2").arg(regi).arg(rejtett)));
  testsupport::DialogGuard d;
  Nyit();
  // findText gives -1 when the text is not in the list, so a new product is offered neither the
  // hidden key nor the hidden group. The default group is chosen instead.
  EXPECT_EQ(f_->DBAfakod->findText("18%-os ÁFA"), -1);
  EXPECT_EQ(f_->DBCsoport1->findText("Régi"), -1);
  EXPECT_EQ(f_->DBCsoport1->currentText(), "Italok");
  f_->reject();
  Nyit(0, rejtett);
  EXPECT_EQ(f_->windowTitle(), "Új tétel rögzítése");
  // The copy takes over the hidden key and group because its source uses them, although the window
  // counts as a new product.
  EXPECT_EQ(f_->DBAfakod->currentText(), "18%-os ÁFA");
  EXPECT_EQ(f_->DBCsoport1->currentText(), "Régi");
  EXPECT_EQ(f_->BruttoAr->value(), 118);
  f_->Csoport1ClearBtn->click();
  EXPECT_EQ(f_->DBCsoport1->currentData().toInt(), 0);
  EXPECT_TRUE(f_->Valtozott);
  // A No to the question keeps the editor open with its changes; only the Yes after it closes the
  // window.
  d->answer(platform::Answer::No, "Biztos benne");
  f_->reject();
  EXPECT_TRUE(f_->isVisible());
  d->answer(platform::Answer::Yes, "Biztos benne");
  f_->reject();
  EXPECT_FALSE(f_->isVisible());
  Nyit(rejtett);
  EXPECT_TRUE(f_->InaktivLabel->isVisible());
  f_->reject();
}

TEST_F(TermekSzerk, PreviousAndNextStepThroughTheRegistersListAskingBeforeChangesAreLost) {
  const int a = Termek("Alma", 100, 127, Kulcs("27%"));
  const int b = Termek("Banán", 200, 254, Kulcs("27%"));
  const QList<int> lista{a, b};
  // Gives the neighbour of a product in direction -1 or +1, held within the list. From Banán,
  // index 1, a step forward gives 2, which is cut back to 1, so Banán comes again.
  f_->Szomszed = [&](int id, int irany) {
    const int i = std::clamp(int(lista.indexOf(id)) + irany, 0, int(lista.size()) - 1);
    return lista[i];
  };
  testsupport::DialogGuard d;
  Nyit(a);
  EXPECT_TRUE(f_->KovetkezoBtn->isVisible());
  QTest::keyClick(f_.get(), Qt::Key_K, Qt::AltModifier);
  EXPECT_EQ(f_->DBMegnevezes->text(), "Banán");
  QTest::keyClick(f_.get(), Qt::Key_K, Qt::AltModifier);  // the end: the same row again
  EXPECT_EQ(f_->TermekID, b);
  f_->DBMegnevezes->setText("Banán, érett");
  // Set by hand, so the question does not depend on whether setText counts as an edit.
  f_->Valtozott = true;
  // A No drops the change but still steps on: Alma is loaded, and the table keeps the old name
  // Banán.
  d->answer(platform::Answer::No, "Szeretné elmenteni");
  QTest::keyClick(f_.get(), Qt::Key_E, Qt::AltModifier);
  EXPECT_EQ(f_->DBMegnevezes->text(), "Alma");
  EXPECT_EQ(Szoveg(mc(), QString("select MEGNEVEZES from TERMEK where ID=%1").arg(b)), "Banán");
  f_->reject();
  // From the line editor there is no stepping.
  f_->HivoAblak = "SzamlaKiallitTetelForm";
  // Shown directly, because Nyit would set the caller back to the register.
  f_->show();
  EXPECT_FALSE(f_->ElozoBtn->isVisible());
  f_->reject();
}

// Tab and Enter walk the fields in the order they stand on the window; under Enter navigation
// the group's clear button is passed over.
TEST_F(TermekSzerk, TabFollowsTheFieldsOnTheWindow) {
  ASSERT_TRUE(BeallitasIr("Termékkód rögzítése", "1"));
  ASSERT_TRUE(BeallitasIr("VTSZ rögzítése", "1"));
  // Enter navigation is set before the window opens, like the two settings that bring in the code
  // and VTSZ fields.
  Munkamenet().EnterNavigacio = true;
  Nyit();
  // The focus can be followed only in an active window, so the test waits for it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(f_.get()));
  f_->DBMegnevezes->setFocus();
  QStringList fokusz;
  for (int i = 0; i < 6; ++i) {
    // The key goes to whichever field has the focus at that moment, so each round starts where the
    // last one ended.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    fokusz << QApplication::focusWidget()->objectName();
  }
  EXPECT_EQ(fokusz.join(' ').toStdString(), "DBTermekkod DBVtsz DBMee DBCsoport1 DBAfakod NettoAr");
  // The two remarks are reached by Tab too, and Enter moves on from them.
  for (int i = 0; i < 6 && QApplication::focusWidget() != f_->DBMegjegyzes; ++i)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  // The loop above stops after six steps at most, so a broken tab order fails here instead of
  // running on.
  ASSERT_EQ(QApplication::focusWidget(), f_->DBMegjegyzes);
  QTest::keyClick(f_->DBMegjegyzes, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), f_->DBMegjegyzesSzla);
  // The Enter must not leave a line break behind in the remark it moved on from.
  EXPECT_TRUE(f_->DBMegjegyzes->toPlainText().isEmpty());
  f_->reject();
}

}  // namespace
