// The print preview and its printer settings dialog, on a small list report.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include "core/common.h"
#include "core/common_nyomtatas.h"
#include "invoicing/nyomtbeall.h"
#include "invoicing/preview.h"
#include "tests/support/pdftools.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testenv.h"

namespace {

// Shows one TPreviewForm on generated list reports and drives it through its keys, buttons and
// public methods, checking page, scroll position, zoom, dialog result and what reaches the
// report's setup. The form is reused within a test, so each showing must start clean while the
// zoom is carried over through stored settings. Message boxes and the settings dialog are
// scripted: an expected answer has to be queued before the action that opens the dialog, because
// that action returns only after the dialog has closed.
const QString kB = QString::fromUtf8("Beállítások");

// One field per row, so the row count sets the length: the default 150 rows must give at least
// three pages, and 3 rows give a single one. The caller owns the report, and the form gets only a
// pointer to it.
std::unique_ptr<report::Report> lista(report::Orientation o, int sorok = 150) {
  auto r = std::make_unique<report::Report>();
  r->documentName = QString::fromUtf8("Partner.lista");
  r->setup.setOrientation(o);
  r->addBand(report::BandKind::Detail, 5).addField("n", {0, 0, 80, 5}, "N");
  auto d = std::make_shared<report::TableData>(QStringList{"N"});
  for (int i = 0; i < sorok; ++i) d->addRow({QString::fromUtf8("sor %1 ő").arg(i)});
  r->setData(d);
  return r;
}

class Preview : public ::testing::Test {
 protected:
  // Shows the preview without a modal loop.
  void mutat(report::Report& r, int tipus) {
    // The report and the kind are set before show, since the page layout and the visible buttons
    // depend on them. The result is cleared because the same form may still hold Accepted from its
    // last showing.
    p_.Riport(&r);
    p_.ElonezetTipus = tipus;
    p_.setResult(0);
    p_.show();
    QApplication::setActiveWindow(&p_);
  }
  // Members are built in this order and destroyed in reverse, so the temporary environment and the
  // dialog guard exist before the form and outlive it.
  testsupport::TempEnv env_;
  testsupport::DialogGuard dialogs_;
  TPreviewForm p_;
};

TEST_F(Preview, ZoomIsRememberedPerOrientationAndStaysWithinItsLimits) {
  auto allo = lista(report::Orientation::Portrait);
  mutat(*allo, 0);
  EXPECT_EQ(p_.ZoomMod(), TPreviewForm::Zoom::Percent100);
  // One step is 10 points: three steps take 100 to 130.
  for (int i = 0; i < 3; ++i) p_.Nagyitas();
  EXPECT_EQ(p_.ZoomSzazalek(), 130);
  // Closing ends this showing; its zoom has to be back when a portrait list is shown again, after
  // a landscape one has used the same form.
  p_.reject();
  auto fekvo = lista(report::Orientation::Landscape);
  mutat(*fekvo, 0);
  EXPECT_EQ(p_.ZoomMod(), TPreviewForm::Zoom::Percent100) << "a landscape list has a zoom of its own";
  EXPECT_EQ(p_.ZoomSzazalek(), 100);
  p_.IgazitSzel();
  p_.reject();
  mutat(*allo, 0);
  EXPECT_EQ(p_.ZoomMod(), TPreviewForm::Zoom::Percentage);
  EXPECT_EQ(p_.ZoomSzazalek(), 130);
  // Sixty steps from 130 would reach 730, but the zoom stops at 500; sixty steps back would pass
  // zero, and it stops at 10.
  for (int i = 0; i < 60; ++i) p_.Nagyitas();
  EXPECT_EQ(p_.ZoomSzazalek(), 500);
  for (int i = 0; i < 60; ++i) p_.Kicsinyites();
  EXPECT_EQ(p_.ZoomSzazalek(), 10);
  p_.reject();
  // The orientation is part of the key: the landscape list left its fit to width, the portrait one
  // its last percentage.
  EXPECT_EQ(RegistryOlvas(1, kB, "PreviewForm Zoomsetting (FEKVO)", ""), "zsPageWidth");
  EXPECT_EQ(RegistryOlvas(1, kB, "PreviewForm ZoomPercentage (ALLO)", ""), "10");
}

// PgDn reads on through a page taller than the view before it turns to the next one, and PgUp
// comes back to the previous page's end; on the last page PgDn stops at its end.
TEST_F(Preview, PagesAndKeys) {
  auto r = lista(report::Orientation::Portrait);
  mutat(*r, 0);
  ASSERT_GE(p_.OldalakSzama(), 3);
  EXPECT_EQ(p_.AktualisOldal(), 1);
  QScrollBar* g = p_.ppViewer1->verticalScrollBar();
  ASSERT_GT(g->maximum(), 0) << "the page at 100 % must be taller than the view";
  QTest::keyClick(&p_, Qt::Key_PageDown);
  EXPECT_EQ(p_.AktualisOldal(), 1);
  EXPECT_GT(g->value(), 0);
  // The step limit ends the loop if PgDn should stop moving the view, so a failure shows up in the
  // next checks instead of as a hang.
  int lepes = 0;
  while (g->value() < g->maximum() && ++lepes < 20) QTest::keyClick(&p_, Qt::Key_PageDown);
  EXPECT_EQ(p_.AktualisOldal(), 1);
  // The view is already at the bottom, so this press turns the page.
  QTest::keyClick(&p_, Qt::Key_PageDown);
  EXPECT_EQ(p_.AktualisOldal(), 2);
  EXPECT_EQ(g->value(), 0) << "the next page from its top";
  QTest::keyClick(&p_, Qt::Key_PageUp);
  EXPECT_EQ(p_.AktualisOldal(), 1);
  EXPECT_EQ(g->value(), g->maximum()) << "the previous page at its end";
  QTest::keyClick(&p_, Qt::Key_End);
  EXPECT_EQ(p_.AktualisOldal(), p_.OldalakSzama());
  // End goes to the top of the last page, not its bottom, so PgDn still has something to scroll
  // there.
  EXPECT_EQ(g->value(), 0);
  for (int i = 0; i < 20; ++i) QTest::keyClick(&p_, Qt::Key_PageDown);
  EXPECT_EQ(p_.AktualisOldal(), p_.OldalakSzama());
  EXPECT_EQ(g->value(), g->maximum());
  QTest::keyClick(&p_, Qt::Key_Home);
  EXPECT_EQ(p_.AktualisOldal(), 1);
  EXPECT_EQ(g->value(), 0);
  p_.KovetkezoOldalBtn->click();
  EXPECT_EQ(p_.AktualisOldal(), 2) << "the button turns the page at once";
  p_.ElsoOldalBtn->click();
  QTest::keyClick(&p_, Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(p_.ZoomSzazalek(), 110);
  // The main keys' + and - too (a laptop has no keypad).
  QTest::keyClick(&p_, Qt::Key_Plus);
  EXPECT_EQ(p_.ZoomSzazalek(), 120);
  QTest::keyClick(&p_, Qt::Key_Minus);
  EXPECT_EQ(p_.ZoomSzazalek(), 110);
  EXPECT_FALSE(p_.OldalKep->pixmap().isNull());
  EXPECT_EQ(p_.OldalFelirat->text(), QString("1 / %1 oldal").arg(p_.OldalakSzama()));
  // Moves the view down before closing, so the check after the next showing can tell a reset from
  // a position that never changed.
  QTest::keyClick(&p_, Qt::Key_PageDown);
  QTest::keyClick(&p_, Qt::Key_Escape);
  EXPECT_FALSE(p_.isVisible());
  EXPECT_EQ(p_.result(), QDialog::Rejected);
  mutat(*r, 0);
  EXPECT_EQ(g->value(), 0) << "the next document is shown from its top";
  p_.reject();
}

// The kind decides which buttons exist and what they do: 1 only shows, 2 confirms, 10 hands the
// PDF over as a download, and 12 renames the print button. F9 must follow the same rule as the
// button.
TEST_F(Preview, KindsDecideTheButtons) {
  auto r = lista(report::Orientation::Portrait, 3);
  mutat(*r, 1);
  EXPECT_FALSE(p_.NyomtatasBtn->isVisible());
  EXPECT_FALSE(p_.PDFExportBtn->isVisible());
  QTest::keyClick(&p_, Qt::Key_F9);
  EXPECT_TRUE(p_.isVisible()) << "no print in kind 1";
  p_.reject();

  mutat(*r, 2);  // confirms only: nothing goes to a printer, no printer needed
  EXPECT_FALSE(p_.BeallitasokBtn->isVisible());
  QTest::keyClick(&p_, Qt::Key_F9);
  EXPECT_EQ(p_.result(), QDialog::Accepted);

  mutat(*r, 12);
  EXPECT_EQ(p_.NyomtatasBtn->text(), "Rendben [F9]");
  p_.reject();

  mutat(*r, 10);
  EXPECT_EQ(p_.PDFExportBtn->text(), QString::fromUtf8("&PDF letöltés"));
  // In kind 10 no file name is asked for: the form closes as accepted and LetoltesKell tells the
  // caller to do the download.
  p_.PDFExportBtnClick();
  EXPECT_EQ(p_.result(), QDialog::Accepted);
  EXPECT_TRUE(p_.LetoltesKell);
  mutat(*r, 0);
  EXPECT_FALSE(p_.LetoltesKell) << "cleared at every showing";
  p_.reject();
}

TEST_F(Preview, PdfButtonSavesAndStaysOpen) {
  auto r = lista(report::Orientation::Portrait, 3);
  mutat(*r, 0);
  const QString cel = env_.path() + "/Partnerlista.pdf";
  // The queue follows the order of the dialogs: first the file name, then No to the question that
  // comes after saving.
  dialogs_->fileName(cel).answer(platform::Answer::No);
  p_.PDFExportBtnClick();
  EXPECT_TRUE(p_.isVisible());
  EXPECT_EQ(testsupport::pdfPageCount(cel), 1);
  p_.reject();
}

TEST_F(Preview, PrintingWithoutAPrinterSaysSoAndStaysOpen) {
  // With a real printer present F9 would print, so the test is skipped there.
  if (!NullReportNyomtatok().isEmpty()) GTEST_SKIP() << "a printer is installed";
  auto r = lista(report::Orientation::Portrait, 3);
  mutat(*r, 0);
  dialogs_->expectMessage(QString::fromUtf8("Figyelmeztetés"), "nincs nyomtató telepítve");
  QTest::keyClick(&p_, Qt::Key_F9);
  EXPECT_TRUE(p_.isVisible());
  EXPECT_TRUE(p_.NyomtatasBtn->isEnabled());
  p_.reject();
}

// A page range that holds no page of the document is refused with a message, in the settings
// dialog and when printing, never printed as every page; one reaching past the end is cut to it.
TEST_F(Preview, PageRangesOutsideTheDocumentAreRefused) {
  auto r = lista(report::Orientation::Portrait);
  mutat(*r, 0);
  const int n = p_.OldalakSzama();
  ASSERT_GE(n, 3);
  struct Eset {
    int tol, ig;
    bool elfogadva;
  };
  // A range is refused if it starts past the last page or runs backwards, and 0 leaves that end
  // open. With n = 3, 5-7, 3-2 and 4-0 are refused, while 2-8 and 0-2 each hold a page and pass.
  for (const Eset& e : {Eset{n + 2, n + 4, false}, Eset{3, 2, false}, Eset{n + 1, 0, false}, Eset{2, n + 5, true},
                        Eset{0, 2, true}}) {
    SCOPED_TRACE(std::to_string(e.tol) + "-" + std::to_string(e.ig));
    // Cleared so that an accepted range cannot pass for the result of the next case.
    p_.OldalValasztas.clear();
    if (!e.elfogadva)
      dialogs_->expectMessage(QString::fromUtf8("Figyelmeztetés"),
                              QString::fromUtf8("nem szerepelnek a dokumentumban, amely %1 oldalból áll").arg(n));
    bool nyitva = false;
    // The callback is run on the dialog while BeallitasokBtnClick is waiting for it.
    dialogs_->window([&](QDialog& d) {
      // The cast to a reference throws if some other dialog turns up.
      auto& f = dynamic_cast<TNyomtBeallForm&>(d);
      f.RBResz->setChecked(true);
      f.EditOldaltol->setValue(e.tol);
      f.EditOldalig->setValue(e.ig);
      f.RendbenActExecute();
      nyitva = f.isVisible() && f.result() != QDialog::Accepted;
      // A refused dialog is still open, and the button's call would not return until it is closed.
      if (nyitva) f.reject();
    });
    p_.BeallitasokBtnClick();
    EXPECT_EQ(nyitva, !e.elfogadva) << "the dialog stays open for a range without pages";
    EXPECT_EQ(p_.OldalValasztas.isEmpty(), !e.elfogadva);
  }
  // A selection left from elsewhere that names no page prints nothing and says why.
  p_.OldalValasztas = QString("%1-%2").arg(n + 2).arg(n + 4);
  dialogs_->expectMessage(QString::fromUtf8("Figyelmeztetés"), QString::fromUtf8("nem szerepelnek a dokumentumban"));
  p_.NyomtatasActExecute();
  EXPECT_TRUE(p_.isVisible());
  EXPECT_TRUE(p_.NyomtatasBtn->isEnabled());
  p_.reject();
}

TEST_F(Preview, SettingsDialogHandsItsValuesToTheReport) {
  auto r = lista(report::Orientation::Portrait);
  r->setup.copies = 2;
  r->setup.marginTop = 8;
  mutat(*r, 0);
  const int oldalak = p_.OldalakSzama();
  // The lambda below holds this by reference, so giving it a new value changes what the next run
  // fills in.
  std::function<void(TNyomtBeallForm&)> kitoltes;
  // The settings dialog is filled in and confirmed once shown; No to a question leaves it open.
  auto beallitas = [&] {
    dialogs_->window([&](QDialog& d) {
      auto* f = dynamic_cast<TNyomtBeallForm*>(&d);
      ASSERT_NE(f, nullptr);
      kitoltes(*f);
      f->RendbenActExecute();
      // Still visible means that the confirmation was refused or answered with No; rejecting lets
      // the waiting call return without taking anything over.
      if (f->isVisible()) f->reject();
    });
    p_.BeallitasokBtnClick();
  };
  kitoltes = [](TNyomtBeallForm& f) {
    EXPECT_EQ(f.NyomtatoCombo->currentText(), QString::fromUtf8("Alapértelmezett"));
    EXPECT_EQ(f.EditPeldanyszam->value(), 2);
    EXPECT_TRUE(f.RBOsszes->isChecked());
    EXPECT_FALSE(f.EditOldaltol->isEnabled());
    f.RBResz->setChecked(true);
    f.EditOldaltol->setValue(2);
    f.EditOldalig->setValue(3);
    f.ComboDuplex->setCurrentIndex(1);
  };
  beallitas();
  // The combo shows a Hungarian caption, but the setup stores the name "Default".
  EXPECT_EQ(r->setup.printer, "Default");
  EXPECT_EQ(r->setup.duplex, report::Duplex::Horizontal);
  EXPECT_EQ(p_.OldalValasztas, "2-3");

  kitoltes = [](TNyomtBeallForm& f) {
    EXPECT_TRUE(f.RBResz->isChecked()) << "the selection comes back";
    EXPECT_EQ(f.EditOldaltol->value(), 2);
    // Other margins change the page breaks, so page numbers chosen earlier no longer fit: the form
    // falls back to all pages and locks the range.
    f.FelsoMargo->setValue(60);
    EXPECT_TRUE(f.RBOsszes->isChecked()) << "new margins, new pages";
    EXPECT_FALSE(f.RBResz->isEnabled());
    f.Alsomargo->setValue(50);
  };
  // Margins of 60 and 50 bring up the question about extreme margins; 50 and 50 further down pass
  // without one.
  dialogs_->answer(platform::Answer::No, QString::fromUtf8("szélsőséges margó"));
  beallitas();
  EXPECT_EQ(r->setup.marginTop, 8) << "No keeps the dialog open, nothing is taken over";

  kitoltes = [](TNyomtBeallForm& f) {
    f.FelsoMargo->setValue(50);
    f.Alsomargo->setValue(50);
    // The new margins have locked the range, so it is opened by hand to test a range with both
    // ends empty, which counts as all pages.
    f.RBResz->setEnabled(true);
    f.RBResz->setChecked(true);
    f.EditOldaltol->setValue(0);  // both page edits empty
    f.EditOldalig->setValue(0);
  };
  beallitas();
  EXPECT_EQ(r->setup.marginTop, 50);
  EXPECT_TRUE(p_.OldalValasztas.isEmpty());
  EXPECT_GT(p_.OldalakSzama(), oldalak) << "laid out again with the new margins";
  p_.reject();
  // Kind 3 is the envelope, shown here with the same report.
  mutat(*r, 3);
  kitoltes = [](TNyomtBeallForm& f) {
    EXPECT_FALSE(f.FelsoMargo->isEnabled()) << "an envelope keeps its margins";
    EXPECT_FALSE(f.Alsomargo->isEnabled());
    f.EditPeldanyszam->clear();
    // Leaving the copies field empty puts 1 back, so the report does not get a missing count.
    f.PeldanyszamKilepes();
    EXPECT_EQ(f.EditPeldanyszam->value(), 1);
  };
  beallitas();
  p_.reject();
}

}  // namespace
