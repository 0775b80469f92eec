// The product register and picker on a company database of the test engine.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "core/mainform.h"
#include "core/mainform_state.h"
#include "core/ui/ablaknyitok.h"
#include "invoicing/szamlakiallittetel.h"
#include "masterdata/afacsopmod.h"
#include "masterdata/termekablakok.h"
#include "masterdata/termeknyilv.h"
#include "masterdata/partnernyilv.h"
#include "core/common_kerekites.h"
#include "core/common_nyomtatas.h"
#include "masterdata/termekimport.h"
#include "masterdata/termekszerk.h"
#include "platform/xls/reader.h"
#include "platform/xls/workbook.h"
#include "tests/invoicing/szamla_fixture.h"
#include "tests/support/ablakmeret.h"
#include "tests/support/scripteddialogs.h"

namespace {

// Runs the product register, its picker and its bulk operations as real windows on a test company
// database. Each test starts from two visible products and a hidden one that shares the name Kávé,
// and most tests check both the grid and the TERMEK table. Dialogs are scripted ahead: answers,
// expected messages and window handlers are queued on a DialogGuard before the call that raises
// them. The filter form is shared with the register, so a change on one side shows on the other.
// The session state is global and is put back after each test.
class TermekNyilv : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    Munkamenet().FelhasznaloID = 1;
    kave_ = Termek("Kávé", 100, 127, 1, false, "K1");
    tea_ = Termek("Tea", 50, 64, 1, false, "K1");
    rejtett_ = Termek("Kávé", 10, 13, 1, false, "R9");
    // A hidden product is an ordinary row with TOROLT='T'; a visible one holds null there. The row
    // stays in the table, so counts over TERMEK include it.
    ASSERT_TRUE(mc().exec(QString("update TERMEK set TOROLT='T' where ID=%1").arg(rejtett_)));
    // The register gets a bare pointer to the filter form, so the form has to exist first.
    // Clearing it and choosing status 0 makes every test start with only the visible products
    // listed.
    szuro_ = std::make_unique<TTermekSzuresForm>();
    szuro_->SzuresTorlese();
    szuro_->StatuszCombo->setCurrentIndex(0);
    f_ = std::make_unique<TTermeknyilvForm>(szuro_.get());
  }
  void TearDown() override {
    // The register goes first because it was built on the filter form's pointer.
    f_.reset();
    szuro_.reset();
    // The session outlives the fixture, so a user or a decimals setting left here would reach the
    // next test.
    Munkamenet() = TMainFormState{};
    SzamlaTest::TearDown();
  }
  // Reads the names in the grid's own row order, so comparing the result checks the sorting as
  // well as the contents.
  QStringList Nevek() {
    QStringList out;
    for (int i = 0; i < f_->SorokSzama(); ++i) out << f_->wwDBGrid1->Ertek(i, "MEGNEVEZES").toString();
    return out;
  }
  std::unique_ptr<TTermekSzuresForm> szuro_;
  std::unique_ptr<TTermeknyilvForm> f_;
  int kave_ = 0, tea_ = 0, rejtett_ = 0;
};

TEST_F(TermekNyilv, ListsActiveProductsAndDeletesOrHides) {
  Termek("Cukor", 5, 6, 1);
  testsupport::DialogGuard d;
  f_->show();
  // Three are counted: Cukor, Kávé and Tea. The hidden Kávé is in the table but not in the count.
  EXPECT_EQ(f_->windowTitle(), "Szolgáltatás- és cikktörzs (3 tétel)");
  EXPECT_EQ(Nevek(), QStringList({"Cukor", "Kávé", "Tea"}));
  // The caption is broken over lines on the button, so the break is turned into a space before
  // comparing.
  EXPECT_EQ(f_->ModositBtn->text().replace('\n', ' '), "Módosítás [Enter]");
  // A product on an invoice line is hidden, one without lines is deleted.
  ASSERT_TRUE(mc().exec(QString("insert into SZAMLATETEL (SZAMLAFEJID,TERMEKID,TERMEKNEV,MEE,MENNYISEG,AFAKOD) "
                                "values (1,%1,'Kávé','db',1,1)").arg(kave_)))
      << mc().lastError().toStdString();
  // Deleting works on the grid's current row. The row is found by ID because a name can occur
  // twice in this data.
  ASSERT_TRUE(f_->wwDBGrid1->Pozicional("ID", kave_));
  d->answer(platform::Answer::Yes, "véglegesen törölni");
  // The user is asked the same question for both products; only after the Yes does the reference
  // turn the deletion into hiding, and this message tells so.
  d->expectMessage("Figyelmeztetés", "nem törölhető, mert a rendszerben hivatkozás történik rá");
  f_->TorlesActExecute();
  EXPECT_EQ(Szoveg(mc(), QString("select TOROLT from TERMEK where ID=%1").arg(kave_)), "T");
  ASSERT_TRUE(f_->wwDBGrid1->Pozicional("ID", tea_));
  d->answer(platform::Answer::Yes, "véglegesen törölni");
  f_->TorlesActExecute();
  EXPECT_EQ(Szam(mc(), QString("select count(*) from TERMEK where ID=%1").arg(tea_)), 0);
  EXPECT_EQ(Nevek(), QStringList({"Cukor"}));
  // Szűrés kikapcsolása shows the hidden ones too.
  f_->SzuresKiActExecute();
  // One Kávé was hidden by the delete above, the other in SetUp, so both come back once the filter
  // is off.
  EXPECT_EQ(Nevek(), QStringList({"Cukor", "Kávé", "Kávé"}));
  ASSERT_TRUE(f_->wwDBGrid1->Pozicional("ID", rejtett_));
  // SorSzin takes a row number, not an ID, so the row is read from the current index after
  // positioning.
  EXPECT_TRUE(f_->SorSzin(f_->wwDBGrid1->currentIndex().row()).isValid());
  f_->VisszaaktivalasActExecute();
  // Reactivating must write null rather than some other letter, since null is what marks a product
  // as visible.
  EXPECT_TRUE(mc().scalar(QString("select TOROLT from TERMEK where ID=%1").arg(rejtett_)).isNull());
  f_->reject();
}

TEST_F(TermekNyilv, DeleteErrorsAreReportedAndAFailedInUseTestKeepsTheProduct) {
  testsupport::DialogGuard d;
  f_->show();
  // Tea is on no line; with the certificate lines out of reach its test cannot run.
  ASSERT_TRUE(mc().exec("alter table TELJIGAZOLASTETEL rename to TELJIGAZOLASTETEL_EL"));
  // The row is in the grid already, so the renamed table affects only the deletion that follows.
  ASSERT_TRUE(f_->wwDBGrid1->Pozicional("ID", tea_));
  d->answer(platform::Answer::Yes, "véglegesen törölni").expectMessage("Figyelmeztetés", "A tétel törlése nem sikerült!");
  f_->TorlesActExecute();
  // Checks that the question and the warning were both used up before the next step queues its
  // own.
  d->verifyDone();
  ASSERT_TRUE(mc().exec("alter table TELJIGAZOLASTETEL_EL rename to TELJIGAZOLASTETEL"));
  // One query covers both wrong outcomes: the count would be 0 if the product had been deleted and
  // also if it had been hidden. When use cannot be decided, the row must stay as it was.
  EXPECT_EQ(Szam(mc(), QString("select count(*) from TERMEK where ID=%1 and TOROLT is null").arg(tea_)), 1);
  // Reactivating reports its error too.
  f_->SzuresKiActExecute();
  ASSERT_TRUE(f_->wwDBGrid1->Pozicional("ID", rejtett_));
  // Renamed only after the list is loaded and positioned; earlier, there would be no row to
  // reactivate.
  ASSERT_TRUE(mc().exec("alter table TERMEK rename to TERMEK_EL"));
  d->expectMessage("Figyelmeztetés", "A rejtett állapot visszavonása nem sikerült!");
  f_->VisszaaktivalasActExecute();
  d->verifyDone();
  // The table gets its name back before the check, because the query below reads TERMEK itself.
  ASSERT_TRUE(mc().exec("alter table TERMEK_EL rename to TERMEK"));
  EXPECT_EQ(Szoveg(mc(), QString("select TOROLT from TERMEK where ID=%1").arg(rejtett_)), "T");
  f_->reject();
}

TEST_F(TermekNyilv, NewProductThroughTheEditorAndTheBulkVatChangeOnTheList) {
  testsupport::DialogGuard d;
  f_->show();
  // The handler is queued first because the editor is opened inside UjTetelActExecute, and the
  // grid is read only after that call returns.
  d->window([](QDialog& w) {
    auto& e = dynamic_cast<TTermekszerkForm&>(w);
    e.DBMegnevezes->setText("Méz");
    e.NettoAr->setValue(1000);
    // setValue does not emit editingFinished, which Qt raises when the user leaves the field or
    // presses Enter. It is emitted by hand so that the gross price is derived before saving.
    emit e.NettoAr->editingFinished();
    e.Adatmentes();
  });
  f_->UjTetelActExecute();
  // The list stands on the new product after the save. Its gross is 1000 × 1.27 = 1270 by the key
  // the editor offers at first.
  EXPECT_EQ(f_->wwDBGrid1->AktualisErtek("MEGNEVEZES").toString(), "Méz");
  EXPECT_EQ(f_->wwDBGrid1->AktualisErtek("BRUTTOAR").toDouble(), 1270);
  // The filtered list offers only its own rows to the bulk change.
  szuro_->megnevezes->setText("Méz");
  f_->Frissites();
  ASSERT_EQ(Nevek(), QStringList({"Méz"}));
  d->window([](QDialog& w) {
    auto& a = dynamic_cast<TAfacsopmodForm&>(w);
    EXPECT_TRUE(a.RB2->isChecked());
    a.Afakulcsrol->setCurrentIndex(a.Afakulcsrol->findText("27%-os ÁFA"));
    a.Afakulcsra->setCurrentIndex(a.Afakulcsra->findText("5%-os ÁFA"));
    a.RendbenActExecute();
  });
  d->expectMessage("Információ", "sikeresen befejeződött");
  f_->AfaCsopModActExecute();
  // The net price stays and the gross is derived again: 1000 × 1.05 = 1050. Kávé has the 27% key
  // too, but it is filtered out of the list, so its 127 must not move.
  EXPECT_EQ(f_->wwDBGrid1->AktualisErtek("BRUTTOAR").toDouble(), 1050);
  EXPECT_EQ(Szam(mc(), QString("select BRUTTOAR from TERMEK where ID=%1").arg(kave_)), 127);
  f_->reject();
}

TEST_F(TermekNyilv, OpenersOfTheMainWindowAndTheLineEditor) {
  TermekAblakokRegisztralasa();
  testsupport::DialogGuard d;
  QStringList lathato;
  // The IDs are collected while the window is open, since the opener gives the test no pointer to
  // it.
  d->window([&](QDialog& w) {
    auto& r = dynamic_cast<TTermeknyilvForm&>(w);
    for (int i = 0; i < r.SorokSzama(); ++i) lathato << r.wwDBGrid1->Ertek(i, "ID").toString();
    r.reject();
  });
  ParameteresAblakMegnyitas(foablak::kTermeknyilv, nullptr, {"DUPLA_MEGNEVEZES", ""});
  // Only products sharing their name are listed, and the hidden one counts as well. Tea is left
  // out because its name is unique.
  EXPECT_EQ(lathato, QStringList({QString::number(kave_), QString::number(rejtett_)}));
  lathato.clear();
  d->window([&](QDialog& w) {
    auto& r = dynamic_cast<TTermeknyilvForm&>(w);
    for (int i = 0; i < r.SorokSzama(); ++i) lathato << r.wwDBGrid1->Ertek(i, "ID").toString();
    r.reject();
  });
  // Before the bar stands a select that yields product IDs, and the list shows just those rows,
  // here Tea alone.
  ParameteresAblakMegnyitas(foablak::kTermeknyilv, nullptr, {"", QString("select %1|1. teszt").arg(tea_)});
  EXPECT_EQ(lathato, QStringList({QString::number(tea_)}));

  // The picker stands on the caller's product and hands back the chosen one.
  TermekValasztas v;
  v.ValasztottID = tea_;
  d->window([&](QDialog& w) {
    auto& r = dynamic_cast<TTermeknyilvForm&>(w);
    EXPECT_TRUE(r.Valaszto());
    QCoreApplication::processEvents();  // the picker's extra button is shown
    EXPECT_TRUE(testsupport::ElferAKepernyon(r));
    EXPECT_TRUE(testsupport::SzovegekElfernek(r));
    EXPECT_EQ(r.AktualisKulcs(), tea_);
    r.wwDBGrid1->Pozicional("ID", kave_);
    r.KivalasztasActExecute();
  });
  // The exchange function returns the handler it replaces. Taking it out with an empty one and
  // putting it back is how the test gets hold of the registered picker.
  const TermekValaszto valaszto = TermekValasztoCsere({});
  TermekValasztoCsere(valaszto);
  EXPECT_EQ(valaszto(nullptr, v), kave_);
  // Opened by typing into the line's name, it goes on with the typed text, and one Enter in the
  // search field picks the row it found.
  TermekValasztas gepelt;
  // With no product given, the search text decides the row: "T" in the name column leads to Tea.
  gepelt.ValasztottID = 0;
  gepelt.KezdoKeresoszoveg = "T";
  gepelt.KezdoOszlop = "MEGNEVEZES";
  d->window([&](QDialog& w) {
    auto& r = dynamic_cast<TTermeknyilvForm&>(w);
    EXPECT_EQ(r.KeresoMezo->text(), "T");
    EXPECT_EQ(r.AktualisKulcs(), tea_);
    // The typed text is not selected: the next key goes on with it.
    QCoreApplication::processEvents();
    EXPECT_TRUE(r.KeresoMezo->selectedText().isEmpty());
    EXPECT_EQ(r.KeresoMezo->cursorPosition(), 1);
    QTest::keyClick(r.KeresoMezo, Qt::Key_E);
    EXPECT_EQ(r.KeresoMezo->text(), "Te");
    QTest::keyClick(r.KeresoMezo, Qt::Key_Return);
  });
  EXPECT_EQ(valaszto(nullptr, gepelt), tea_);
  // The handlers registered at the start of the test are shared by the whole program, so they are
  // emptied here and later tests start without them.
  TermekValasztoCsere({});
  TermekSzerkesztoCsere({});
  ParameteresAblakNyitoRegisztral(foablak::kTermeknyilv, {});
}

TEST_F(TermekNyilv, BulkDeleteAndReactivateAreForTheAdministratorAndKeepReferencedProducts) {
  ASSERT_TRUE(mc().exec(QString("insert into SZAMLATETEL (SZAMLAFEJID,TERMEKID,TERMEKNEV,MEE,MENNYISEG,AFAKOD) "
                                "values (1,%1,'Kávé','db',1,1)").arg(kave_)));
  testsupport::DialogGuard d;
  f_->show();
  // User 1 passes as the administrator and user 2 does not. The refusal comes before any question,
  // so no answers are queued for these two calls.
  Munkamenet().FelhasznaloID = 2;
  d->expectMessage("Figyelmeztetés", "csak Rendszergazda jogosultsággal");
  f_->TomegesTorles();
  d->expectMessage("Figyelmeztetés", "csak Rendszergazda jogosultsággal");
  f_->TomegesVisszaaktivalas();
  Munkamenet().FelhasznaloID = 1;
  // A No to any of the three questions changes nothing.
  d->answer(platform::Answer::Yes, "táblázatban látható 2 terméket").answer(platform::Answer::No, "csak és kizárólag Ön");
  // The No comes at the second question, so the third is never asked. The count of 3 includes the
  // hidden Kávé.
  f_->TomegesTorles();
  EXPECT_EQ(Szam(mc(), "select count(*) from TERMEK"), 3);
  // Two products are named in the question because only the listed rows take part; the hidden Kávé
  // is not among them.
  d->answer(platform::Answer::Yes, "táblázatban látható 2 terméket")
      .answer(platform::Answer::Yes, "csak és kizárólag Ön")
      .answer(platform::Answer::Yes, "elindítja a tömeges törlés")
      .expectMessage("Információ", "A tömeges törlés művelet sikeresen befejeződött!");
  f_->TomegesTorles();
  // Tea is gone, Kávé (on an invoice line) hidden; the list now shows every product.
  EXPECT_EQ(Szam(mc(), QString("select count(*) from TERMEK where ID=%1").arg(tea_)), 0);
  EXPECT_EQ(Szoveg(mc(), QString("select TOROLT from TERMEK where ID=%1").arg(kave_)), "T");
  // The bulk delete itself moves the shared filter form to status 2, which is why the newly hidden
  // Kávé stays in view beside the older one.
  EXPECT_EQ(szuro_->StatuszCombo->currentIndex(), 2);
  EXPECT_EQ(Nevek(), QStringList({"Kávé", "Kávé"}));
  // Reactivating asks once and covers every hidden product, so both Kávé rows become visible.
  d->answer(platform::Answer::Yes, "összes rejtett termék").expectMessage("Információ", "visszaállítás");
  f_->TomegesVisszaaktivalas();
  EXPECT_EQ(Szam(mc(), "select count(*) from TERMEK where TOROLT is not null"), 0);
  f_->reject();
}

TEST_F(TermekNyilv, PricesShowTheUnitPriceDecimalsInGridPickerAndExport) {
  // Two unit-price decimals, none for totals: 99.5 is "99,50 Ft", never rounded to "100 Ft".
  Munkamenet().EgysegarTizedes = 2;
  Munkamenet().VegosszegTizedes = 0;
  // Written before the window is shown, so the list loads these values. The gross has a third
  // decimal, 99.5 × 1.27 = 126.365, to show the rounding to 126,37.
  ASSERT_TRUE(mc().exec(QString("update TERMEK set NETTOAR=99.5, BRUTTOAR=126.365 where ID=%1").arg(kave_)));
  testsupport::DialogGuard d;
  f_->show();
  // Built with the program's own formatter, so the check does not depend on the separators in use.
  const QString vart = SzamFormaz(2, 99.5) + " Ft";
  ASSERT_TRUE(f_->wwDBGrid1->Pozicional("ID", kave_));
  // Takes the raw model value of the current row and passes it through CellaSzoveg, so the text
  // the user sees is compared and not the stored number.
  const auto cella = [](TTermeknyilvForm& f, const char* mezo) {
    const QModelIndex i = f.wwDBGrid1->Modell()->index(f.wwDBGrid1->currentIndex().row(), f.wwDBGrid1->MezoOszlop(mezo));
    return f.CellaSzoveg(i.data(), mezo);
  };
  EXPECT_EQ(cella(*f_, "NETTOAR"), vart);
  EXPECT_EQ(cella(*f_, "BRUTTOAR"), SzamFormaz(2, 126.37) + " Ft");
  // The picker is the same list.
  TTermeknyilvForm valaszto(szuro_.get());
  // Set before show so that the picker opens standing on Kávé; cella reads the current row and
  // would otherwise look at another product.
  valaszto.ValasztottID = kave_;
  valaszto.show();
  EXPECT_EQ(cella(valaszto, "NETTOAR"), vart);
  valaszto.reject();
  // The workbook: the unit-price format, and no total row (a sum of unit prices means nothing).
  QTemporaryDir dir;
  const QString path = dir.filePath("arak.xls");
  // The export first asks for a file name, then whether to open the file. The No keeps an outside
  // program from starting.
  d->fileName(path).answer(platform::Answer::No, "megnyitni");
  f_->ExcelMentes(false);
  xls::WorkbookReader r;
  QString hiba;
  ASSERT_TRUE(r.open(path, &hiba)) << hiba.toStdString();
  // Columns are looked up by their heading, so the test does not depend on their order.
  QHash<QString, int> oszlop;
  for (int c = 0; c < r.columnCount(); ++c) oszlop.insert(r.cell(0, c).value.toString(), c);
  // One heading row and one row per product; a total row would make it one more.
  EXPECT_EQ(r.rowCount(), 1 + f_->SorokSzama());
  for (int sor = 1; sor < r.rowCount(); ++sor)
    if (r.cell(sor, oszlop["Megnevezés"]).value.toString() == "Kávé") {
      // The cell keeps the plain number 99.5, and the two decimals and the currency come from its
      // number format.
      EXPECT_DOUBLE_EQ(r.cell(sor, oszlop["Nettó ár"]).value.toDouble(), 99.5);
      EXPECT_EQ(r.cell(sor, oszlop["Nettó ár"]).numberFormat, SzamMaszk(2) + " [$Ft]");
    }
  f_->reject();
}

TEST_F(TermekNyilv, ListPrintoutsNeedAnInstalledPrinter) {
  // Both registers: without a printer the warning, with one the printout window.
  Ugyfel("Vevő Kft.");
  testsupport::DialogGuard d;
  f_->show();
  TPartnernyilvForm partnerek(false);
  partnerek.show();
  // Both registers go through the same steps below. The calls hold the windows by reference, so
  // these must live until the loop is done.
  const std::function<void()> nyomtatasok[] = {[&] { f_->NyomtatasActExecute(); }, [&] { partnerek.NyomtatasActExecute(); }};
  for (const auto& nyomtat : nyomtatasok) {
    // The outcome depends on the machine running the test, so the matching dialog is chosen at run
    // time and the test holds with or without a printer.
    if (NincsNyomtato())
      d->expectMessage("Figyelmeztetés", "Ez a funkció jelenleg nem használható, mert nincs nyomtató telepítve!");
    else
      d->window([](QDialog& w) { w.reject(); });
    nyomtat();
    // Checked in each round, so a dialog missing at one register cannot be made up for by the
    // other.
    d->verifyDone();
  }
  partnerek.reject();
  f_->reject();
}

TEST_F(TermekNyilv, ExportWithRemarksAndTheHiddenFlag) {
  ASSERT_TRUE(mc().exec(QString("update TERMEK set MEGJEGYZES='első\r\nmásodik' where ID=%1").arg(kave_)));
  testsupport::DialogGuard d;
  f_->show();
  // With the filter off, the hidden product is listed too, and the export gains a column telling
  // the two kinds apart.
  f_->SzuresKiActExecute();
  QTemporaryDir dir;
  const QString path = dir.filePath("termekek.xls");
  d->fileName(path).answer(platform::Answer::No, "megnyitni");
  f_->ExcelMentes(true);
  // The remarks option holds for one export only and must be off again afterwards.
  EXPECT_FALSE(f_->MegjegyzesekIs);
  xls::WorkbookReader r;
  QString hiba;
  ASSERT_TRUE(r.open(path, &hiba)) << hiba.toStdString();
  QHash<QString, int> oszlop;
  for (int c = 0; c < r.columnCount(); ++c) oszlop.insert(r.cell(0, c).value.toString(), c);
  ASSERT_TRUE(oszlop.contains("Törölt (inaktív)") && oszlop.contains("Megjegyzés") && !oszlop.contains("AFAKOD"));
  QStringList sorok;
  for (int i = 1; i <= 3; ++i)
    sorok << r.cell(i, oszlop["Megnevezés"]).value.toString() + "|" + r.cell(i, oszlop["Törölt (inaktív)"]).value.toString() +
                 "|" + r.cell(i, oszlop["Megjegyzés"]).value.toString();
  // The visible Kávé has the remark and an empty flag, the hidden one has Igen and no remark, and
  // Tea has neither. The line break stored as CR LF arrives in the cell as a single LF.
  EXPECT_EQ(sorok.join(" / ").toStdString(), "Kávé||első\nmásodik / Kávé|Igen| / Tea||");
  // Without remarks only the hidden flag is added.
  d->fileName(path).answer(platform::Answer::No, "megnyitni");
  f_->ExcelMentes(false);
  // The second export went to the same path, so the reader has to open the file again to see the
  // new headings.
  ASSERT_TRUE(r.open(path, &hiba)) << hiba.toStdString();
  QStringList fejlec;
  for (int c = 0; c < r.columnCount(); ++c) fejlec << r.cell(0, c).value.toString();
  EXPECT_TRUE(fejlec.contains("Törölt (inaktív)"));
  EXPECT_FALSE(fejlec.contains("Megjegyzés"));
  f_->reject();
}

TEST_F(TermekNyilv, QuickFilterImportAndTheLookUpsOfOneProduct) {
  Termek("Kávékapszula", 1, 1, 1);
  testsupport::DialogGuard d;
  f_->show();
  f_->Villamszures = true;
  // A leading asterisk finds the text anywhere in the name. Without it, as with "káv" below, the
  // name has to begin with the text, and letter case does not matter.
  f_->VillamszuresAlkalmazas("*kapsz");
  EXPECT_EQ(Nevek(), QStringList({"Kávékapszula"}));
  f_->VillamszuresAlkalmazas("káv");
  EXPECT_EQ(Nevek(), QStringList({"Kávé", "Kávékapszula"}));
  // The import wizard from the menu; the list is rebuilt after a finished import only.
  QTemporaryDir dir;
  xls::Workbook wb;
  wb.sheet().setText("A2", "Kávé pörkölt");
  ASSERT_TRUE(wb.save(dir.filePath("uj.xls")));
  d->window([&](QDialog& w) {
    auto& imp = dynamic_cast<TTermekImportForm&>(w);
    EXPECT_EQ(imp.windowTitle(), "Új tételek beemelése");
    imp.EditXLSFile->setText(dir.filePath("uj.xls"));
    imp.EditZaroSor->setText("2");
    imp.TovabbBtnClick();
    imp.OszlopCombo("MEGNEVEZES")->setCurrentText("A");
    imp.TovabbBtnClick();
    // Queued from inside the wizard's handler because these dialogs come up while the wizard is
    // still open, on the next click.
    d->answer(platform::Answer::Yes, "szolgáltatás- és cikktörzsbe").expectMessage("Információ", "befejeződött");
    imp.TovabbBtnClick();
  });
  f_->ImportActExecute('U');
  // The quick filter "káv" is still in force after the import: the new product fits it and
  // appears, while Tea stays out.
  EXPECT_EQ(Nevek(), QStringList({"Kávé", "Kávé pörkölt", "Kávékapszula"}));
  // The invoice and certificate look-ups go to their registers' openers with the product.
  f_->wwDBGrid1->Pozicional("ID", kave_);
  QVariantList kapott;
  ParameteresAblakNyitoRegisztral(foablak::kSzamlanyilv, [&](QWidget*, const QVariantList& p) {
    kapott = p;
    return QVariant(true);
  });
  f_->ErintettSzamlakActExecute();
  EXPECT_EQ(kapott, QVariantList({4, kave_, "Kávé"}));
  ParameteresAblakNyitoRegisztral("TignyilvTermekForm", [&](QWidget*, const QVariantList& p) {
    kapott = p;
    return QVariant(true);
  });
  f_->ErintettTigActExecute();
  EXPECT_EQ(kapott, QVariantList({kave_, "Kávé"}));
  // The openers hold a reference to the local kapott, so they must be removed before the test
  // returns.
  ParameteresAblakNyitoRegisztral(foablak::kSzamlanyilv, {});
  ParameteresAblakNyitoRegisztral("TignyilvTermekForm", {});
  f_->reject();
}

}  // namespace
