// The settings window: every panel's values stored where their readers look, the checks before
// a save, the logo, and the price rewrite when the unit-price decimals change.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "core/registry.h"
#include "settings/beallitasfo.h"
#include "tests/invoicing/szamla_fixture.h"
#include "tests/support/ablakmeret.h"
#include "tests/support/scripteddialogs.h"

namespace {

using platform::Answer;

// Adds to the invoice fixture a known starting point and short readers for the two stores the
// window writes: ceg() for the company's settings and reg() for those of user 1.
class Settings : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    // reg() reads the entries of user 1, so the window has to save under the same user.
    Munkamenet().FelhasznaloID = 1;
    // The session and the stored setting must agree on 2 decimals, because the price rewrite is
    // triggered by a difference from the old value.
    Munkamenet().EgysegarTizedes = 2;
    ASSERT_TRUE(BeallitasIr("Egységár tizedes", "2"));
  }
  // The marker returned for a missing key separates "not stored at all" from "stored as empty";
  // the tests on refused saves rely on it.
  static QString ceg(const char* k) { return BeallitasOlvas(QString::fromUtf8(k), "<nincs>"); }
  static QString reg(const char* k, const char* szekcio = "Beállítások") {
    return RegistryOlvas(1, QString::fromUtf8(szekcio), QString::fromUtf8(k), "<nincs>");
  }
  // The least a company panel needs to be saved: a complete billing address and a tax number with
  // a correct check digit.
  static void fillAddress(TBeallitasFoForm& f) {
    f.EditCegIrsz->setText("1011");
    f.EditCegVaros->setText("Budapest");
    f.EditCegCim->setText("Fő utca 1.");
    f.EditAdoszam->setText("12345676-2-41");
  }
  static int logoRows() { return mc().scalar("select count(*) from LOGO").toInt(); }
};

TEST_F(Settings, CompanyDataAreStoredTrimmedAndReadBack) {
  testsupport::DialogGuard dialogs;
  ASSERT_TRUE(BeallitasIr("NAVONLINE-USER", "tech"));  // no first-time connection question
  TBeallitasFoForm f;
  f.show();
  // Opened centred (on the screen without a main window); a panel keeps the centre, but not
  // over the screen's edge.
  const QRect kepernyo = QGuiApplication::primaryScreen()->availableGeometry();
  // The distance is the horizontal and vertical offset added together; a few pixels are allowed
  // for rounding and the window frame.
  EXPECT_LE((f.frameGeometry().center() - kepernyo.center()).manhattanLength(), 8);
  // At the left edge a wider panel opened around the same centre would hang off the screen, so the
  // window must be pushed back to exactly the edge.
  f.move(kepernyo.left(), f.y());
  f.CegesBeallBtnClick();
  ASSERT_EQ(f.AktualisPanel(), TBeallitasFoForm::CimadatokPanel);
  EXPECT_TRUE(kepernyo.contains(f.frameGeometry()));
  EXPECT_EQ(f.frameGeometry().left(), kepernyo.left());
  EXPECT_EQ(f.EditCegOrszag->text(), "Magyarország");
  // Tab walks the postal address, then the button that copies the billing one into it.
  f.activateWindow();
  // Without an active window there is no focus widget, and the Tab check below would say nothing
  // about the order.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  f.EditPosCim->setFocus();
  QTest::keyClick(f.EditPosCim, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), f.CimAtvetelBtn);
  fillAddress(f);
  f.EditCegVaros->setText("  Budapest  ");
  f.EditPosNev->setText(" Posta Kft. ");
  f.EditKiallitoMemo->setPlainText("Bank: 1111\nTel: 06 1");
  f.EditListaSor2->setText(QString(40, 'x'));  // the field keeps 35
  f.CBKATA->setChecked(true);
  f.RendbenActExecute();
  EXPECT_EQ(f.AktualisPanel(), TBeallitasFoForm::FoPanel);
  // Beyond trimming, the cases show that line breaks are stored as CR LF, that an overlong text is
  // stored cut to 35, and that untouched fields are saved too: the postal country with its
  // default, an unticked box as 0.
  const struct {
    const char* kulcs;
    QString ertek;
  } cases[] = {{"CEG_VAROS", "Budapest"},       {"CEG_POSNEV", "Posta Kft."},
               {"CEG_ADOSZAM", "12345676-2-41"}, {"Számlakiállító egyéb adatok", "Bank: 1111\r\nTel: 06 1"},
               {"Lista 2.sor", QString(35, 'x')}, {"KATA alany", "1"},
               {"Bizonylaton ország megjelenítése", "0"}, {"CEG_POSORSZAG", "Magyarország"}};
  for (const auto& c : cases) EXPECT_EQ(ceg(c.kulcs), c.ertek) << c.kulcs;
}

TEST_F(Settings, CompanyDataChecksKeepThePanelOpen) {
  testsupport::DialogGuard dialogs;
  TBeallitasFoForm f;
  f.show();
  f.CegesBeallBtnClick();
  // Messages are modal, so each must be expected before the action that raises it. The whole
  // address is empty here, yet only the postcode is reported: the checks stop at the first
  // failure.
  dialogs->expectMessage("Figyelmeztetés", "Kérem, adja meg a számlázási címhez tartozó irányítószámot!");
  f.RendbenActExecute();
  EXPECT_EQ(f.AktualisPanel(), TBeallitasFoForm::CimadatokPanel);
  fillAddress(f);
  // Eight lines are one too many. The seven set next are accepted, which lets the save get as far
  // as the tax number.
  f.EditKiallitoMemo->setPlainText("1\n2\n3\n4\n5\n6\n7\n8");
  dialogs->expectMessage("Figyelmeztetés", "maximum 7 sorból");
  f.RendbenActExecute();
  f.EditKiallitoMemo->setPlainText("1\n2\n3\n4\n5\n6\n7");
  // The country prefix is recognised in lower case as well. Answering No gives the user the panel
  // back to correct the number.
  f.EditAdoszam->setText("hu12345676");
  dialogs->answer(Answer::No, "magyar EU adószámot");
  f.RendbenActExecute();
  EXPECT_EQ(f.AktualisPanel(), TBeallitasFoForm::CimadatokPanel);
  // After three refused saves nothing is stored, although most fields were right: the checks have
  // to come before the first write.
  EXPECT_EQ(ceg("CEG_ADOSZAM"), "<nincs>");
  // A first Hungarian tax number without a technical user reminds of the connection.
  f.EditAdoszam->setText("12345676-2-41");
  dialogs->answer(Answer::Yes, "NAV bekötés gombbal");
  f.RendbenActExecute();
  EXPECT_EQ(ceg("CEG_ADOSZAM"), "12345676-2-41");
  // The title bar's close does nothing on a category panel.
  f.CegesBeallBtnClick();
  f.close();
  EXPECT_TRUE(f.isVisible());
  f.MegseBtnClick();
  EXPECT_EQ(f.AktualisPanel(), TBeallitasFoForm::FoPanel);
}

// The company's own tax number is checked as a partner's; the reminder of the authority
// connection comes with the first valid one, also after a wrong one had been stored before.
TEST_F(Settings, CompanyTaxNumberIsCheckedAndTheConnectionReminderFollowsTheFirstValidOne) {
  // Neither starting value counts as a valid number: one is empty, the other has a wrong check
  // digit. Both must therefore lead to the reminder.
  for (const char* elozo : {"", "12345678-2-42"}) {
    SCOPED_TRACE(elozo);
    ASSERT_TRUE(BeallitasIr("CEG_ADOSZAM", elozo));
    // A new guard for each round, so the count of questions at the end covers that round alone.
    testsupport::DialogGuard dialogs;
    TBeallitasFoForm f;
    f.show();
    f.CegesBeallBtnClick();
    fillAddress(f);
    // The eighth digit is a check digit. With the weights 9, 7, 3, 1 repeated, 1234567 gives
    // 9+14+9+4+45+42+21 = 144, and 6 completes it to a multiple of ten; so 12345676 is right and
    // 12345678 is not real. The other two fail on form: seven digits, and a 9 in the middle group.
    const struct {
      const char* adoszam;
      const char* uzenet;
    } rosszak[] = {{"12345678-2-42", "nem valódi"}, {"1234567-2-42", "formátuma hibás"}, {"12345676-9-41", "formátuma hibás"}};
    for (const auto& r : rosszak) {
      f.EditAdoszam->setText(r.adoszam);
      dialogs->expectMessage("Figyelmeztetés", QString::fromUtf8(r.uzenet));
      f.RendbenActExecute();
      EXPECT_EQ(f.AktualisPanel(), TBeallitasFoForm::CimadatokPanel) << r.adoszam;
      // The earlier value has to survive each refusal, even when it is itself wrong.
      EXPECT_EQ(ceg("CEG_ADOSZAM"), elozo) << r.adoszam;
    }
    f.EditAdoszam->setText("12345676-2-41");
    dialogs->answer(Answer::Yes, "NAV bekötés gombbal");
    f.RendbenActExecute();
    EXPECT_EQ(ceg("CEG_ADOSZAM"), "12345676-2-41");
    EXPECT_EQ(dialogs->questions().size(), 1) << "the reminder was asked once";
  }
  // A company abroad keeps a tax number of its own form.
  testsupport::DialogGuard dialogs;
  TBeallitasFoForm f;
  f.show();
  f.CegesBeallBtnClick();
  fillAddress(f);
  // The country decides whether the Hungarian form is required. No message is expected, so one
  // would fail the test.
  f.EditCegOrszag->setText("Ausztria");
  f.EditAdoszam->setText("ATU12345678");
  f.RendbenActExecute();
  EXPECT_EQ(ceg("CEG_ADOSZAM"), "ATU12345678");
}

TEST_F(Settings, ChangedTaxNumberIsCheckedOnlineOnlyWithATechnicalUser) {
  testsupport::DialogGuard dialogs;
  ASSERT_TRUE(BeallitasIr("NAVONLINE-USER", "tech"));
  ASSERT_TRUE(BeallitasIr("CEG_ADOSZAM", "12345676-2-41"));
  QStringList ellenorzott;
  TBeallitasFoForm f;
  // Replaces the real check, so no service is called. It records the number with the online flag,
  // and its false answer stands for a refusal, which must keep the panel open and the old number
  // stored.
  f.AdoszamEllenorzes = [&](const QString& a, bool online) {
    ellenorzott << a + (online ? "/online" : "");
    return false;
  };
  f.show();
  f.CegesBeallBtnClick();
  fillAddress(f);
  f.RendbenActExecute();  // unchanged: not checked
  EXPECT_TRUE(ellenorzott.isEmpty());
  f.CegesBeallBtnClick();
  f.EditAdoszam->setText("11111111-2-41");
  f.RendbenActExecute();
  EXPECT_EQ(ellenorzott, QStringList{"11111111-2-41/online"});
  EXPECT_EQ(f.AktualisPanel(), TBeallitasFoForm::CimadatokPanel);
  EXPECT_EQ(ceg("CEG_ADOSZAM"), "12345676-2-41");
}

TEST_F(Settings, InvoicingValuesGoToTheCompanyAndTheUser) {
  testsupport::DialogGuard dialogs;
  ASSERT_TRUE(BeallitasIr("Számlán eredeti egységár feltüntetése", "9"));  // unknown: the last item
  TBeallitasFoForm f;
  f.show();
  f.SzamlazasBeallBtnClick();
  EXPECT_EQ(f.CBSzamlaEarCombo->currentIndex(), 2);
  // The opened list shows its longest item whole.
  EXPECT_GE(f.CBSzamlaEarCombo->view()->minimumWidth(),
            f.CBSzamlaEarCombo->view()->fontMetrics().horizontalAdvance("Kedvezményes nettó és bruttó ár"));
  EXPECT_EQ(f.EditSzamlaPeldany->text(), "2");
  EXPECT_TRUE(f.CBSzamlaKelteModosithato->isVisibleTo(&f));
  // Combo boxes store codes, not their index or text: item 2 here becomes KELT, item 1 of the
  // e-mail format PDF-XML, and item 1 of the original price list 0.
  f.ComboTeljesitesAlap->setCurrentIndex(2);
  f.ComboEmailKuldesFormatum->setCurrentIndex(1);
  f.CBSzamlaEarCombo->setCurrentIndex(1);
  f.EditAlairas1->setText(" Kiállító ");
  f.CBVTSZNyomt->setChecked(true);
  f.CBVisszajaro->setChecked(false);
  f.CBVevoKintlevoseg->setChecked(true);
  f.RendbenActExecute();
  ASSERT_EQ(f.AktualisPanel(), TBeallitasFoForm::FoPanel);
  EXPECT_EQ(ceg("Teljesítés felajánlás dátuma"), "KELT");
  EXPECT_EQ(ceg("Szamla email kuldes formatum"), "PDF-XML");
  EXPECT_EQ(ceg("Számlán eredeti egységár feltüntetése"), "0");
  EXPECT_EQ(ceg("Számla aláírás1"), " Kiállító ");  // as typed
  EXPECT_EQ(ceg("VTSZ nyomtatása a számlán"), "1");
  EXPECT_EQ(ceg("Szamlazasi mod"), "PAPER");
  EXPECT_EQ(ceg("LOGO megadva"), "0");
  // These three belong to the user, not to the company, so they are looked up in the other store.
  // The last was not touched and shows a default of 1.
  EXPECT_EQ(reg("Visszajáró számítása"), "0");
  EXPECT_EQ(reg("Vevo kintlevoseg ellenorzese"), "1");
  EXPECT_EQ(reg("Számla 15 napos teljesítés ellenőrzése"), "1");
}

TEST_F(Settings, InvoicingChecks) {
  testsupport::DialogGuard dialogs;
  TBeallitasFoForm f;
  f.show();
  f.SzamlazasBeallBtnClick();
  // The number of copies is put right before the next step, so the second refusal can come only
  // from the invoicing mode.
  f.EditSzamlaPeldany->setText("0");
  dialogs->expectMessage("Figyelmeztetés", "legalább 1 példányban");
  f.RendbenActExecute();
  f.EditSzamlaPeldany->setText("1");
  f.ComboSzamlazasiMod->setCurrentIndex(1);
  dialogs->expectMessage("Figyelmeztetés", "csak a NAV bekötést követően");
  f.RendbenActExecute();
  EXPECT_EQ(f.AktualisPanel(), TBeallitasFoForm::SzamlazasPanel);
  // The copies were valid at the second attempt but are still not stored: one failed check holds
  // back the whole panel.
  EXPECT_EQ(ceg("Számla példányszáma"), "<nincs>");
  // The EU rate offer warns without stopping the save: without an EU tax number, and without
  // the EUA rate.
  f.ComboSzamlazasiMod->setCurrentIndex(0);
  f.CBEUA->setChecked(true);
  dialogs->expectMessage("Figyelmeztetés", "cége EU adószámát");
  f.RendbenActExecute();
  EXPECT_EQ(ceg("EU adomentes eszleles"), "1");
  // With the EU tax number in place the first warning no longer applies, and the renamed rate
  // leaves the lookup of EUA without a result, which brings the second one.
  ASSERT_TRUE(BeallitasIr("CEG_EUADOSZAM", "HU12345676"));
  ASSERT_TRUE(mc().exec("update AFAKULCS set ROVIDNEV='X' where ROVIDNEV='EUA'"));
  f.SzamlazasBeallBtnClick();
  dialogs->expectMessage("Figyelmeztetés", "Rövid neve: EUA");
  f.RendbenActExecute();
  EXPECT_EQ(f.AktualisPanel(), TBeallitasFoForm::FoPanel);
}

TEST_F(Settings, LogoSizeFileAndRows) {
  testsupport::DialogGuard dialogs;
  QTemporaryDir dir;
  // The sizes sit on the limit: 640 by 480 is accepted and one pixel more in width is refused. The
  // third file has a picture's extension but no picture in it.
  const QString jo = dir.filePath("jo.bmp"), nagy = dir.filePath("nagy.bmp"), rossz = dir.filePath("rossz.jpg");
  QImage(640, 480, QImage::Format_RGB32).save(jo);
  QImage(641, 480, QImage::Format_RGB32).save(nagy);
  QFile r(rossz);
  ASSERT_TRUE(r.open(QIODevice::WriteOnly));
  r.write("not a picture");
  r.close();
  TBeallitasFoForm f;
  f.show();
  f.SzamlazasBeallBtnClick();
  dialogs->expectMessage("Figyelmeztetés", "A kép betöltése nem sikerült!");
  EXPECT_FALSE(f.LogoBetoltes(rossz));
  EXPECT_TRUE(f.LogoBetoltes(jo));
  dialogs->expectMessage("Figyelmeztetés", "640x480");
  // An oversized picture also clears the good one loaded before it, so the good one is loaded once
  // more before saving.
  EXPECT_FALSE(f.LogoBetoltes(nagy));
  EXPECT_TRUE(f.LogoImg->pixmap().isNull());
  EXPECT_TRUE(f.LogoBetoltes(jo));
  f.RendbenActExecute();
  EXPECT_EQ(logoRows(), 1);
  EXPECT_EQ(ceg("LOGO megadva"), "1");
  // BM is the signature that opens a BMP file, so the column holds a complete picture file and not
  // bare pixels.
  EXPECT_EQ(mc().scalar("select LOGOKEP from LOGO").toByteArray().left(2), "BM");
  f.SzamlazasBeallBtnClick();  // shown again; saving untouched adds no row
  EXPECT_FALSE(f.LogoImg->pixmap().isNull());
  f.RendbenActExecute();
  EXPECT_EQ(logoRows(), 1);
  f.SzamlazasBeallBtnClick();
  f.LogoTorles();
  f.RendbenActExecute();
  // Deleting the logo only resets the flag; the row remains. Code that wants to know whether there
  // is a logo has to ask the flag, not count the rows.
  EXPECT_EQ(ceg("LOGO megadva"), "0");
  EXPECT_EQ(logoRows(), 1);
}

TEST_F(Settings, GeneralDecimalLimits) {
  testsupport::DialogGuard dialogs;
  TBeallitasFoForm f;
  f.show();
  f.AltBeallBtnClick();
  const struct {
    // Points into the form above, so the table must not outlive it.
    QLineEdit* mezo;
    const char* ertek;
    const char* uzenet;  // empty: accepted
  } cases[] = {{f.EditMennyiTizedes, "7", "6-ot"}, {f.EditEarTizedes, "5", "4-et"},     {f.EditReszosszegTizedes, "3", "részösszegek"},
               {f.EditVegosszegTizedes, "3", "végösszeg"}, {f.EditTIGIndulo, "0000", "kezdő sorszámának"},
               {f.EditTIGPeldany, "0", "példányszám"}};
  for (const auto& c : cases) {
    // Opening the panel again reloads the stored values and drops the bad one of the previous
    // case. Otherwise the 7 left in the first field would be reported in place of the error under
    // test, and the valid save at the end would fail.
    f.AltBeallBtnClick();
    c.mezo->setText(c.ertek);
    dialogs->expectMessage("Figyelmeztetés", c.uzenet);
    f.RendbenActExecute();
    EXPECT_EQ(f.AktualisPanel(), TBeallitasFoForm::AltBeallPanel) << c.ertek;
  }
  f.AltBeallBtnClick();
  f.EditMennyiTizedes->setText("6");
  f.EditTIGIndulo->setText("0042");
  f.CBTIGElrejtese->setChecked(true);
  f.CBMarszamlazottTIG->setChecked(true);
  f.RendbenActExecute();
  EXPECT_EQ(f.AktualisPanel(), TBeallitasFoForm::FoPanel);
  EXPECT_EQ(ceg("Mennyiség tizedes"), "6");
  // The running session has to follow the stored value, or the new precision would not apply until
  // a later reload.
  EXPECT_EQ(Munkamenet().MennyisegTizedes, 6);
  // The starting number is stored without its leading zeros, so 0042 becomes 42; 0000 was refused
  // above.
  EXPECT_EQ(ceg("Kezdő sorszám (TELJIGAZOLAS)"), "42");
  EXPECT_EQ(ceg("TIG elrejtése"), "1");
  EXPECT_EQ(reg("Mar szamlazott teljesitesi igazolasok elrejtese"), "1");
}

TEST_F(Settings, GrossPricingSuggestsTwoDecimals) {
  testsupport::DialogGuard dialogs;
  TBeallitasFoForm f;
  f.show();
  f.AltBeallBtnClick();
  f.CBBruttosAr->setChecked(true);
  // Answering Yes sets the unit price, subtotal and total decimals to 2 together, without the user
  // typing them.
  dialogs->answer(Answer::Yes, "Bruttó szerinti árképzés esetén");
  f.RendbenActExecute();
  EXPECT_EQ(ceg("Egységár tizedes"), "2");
  EXPECT_EQ(ceg("Részösszeg tizedes"), "2");
  EXPECT_EQ(ceg("Végösszeg tizedes"), "2");
  EXPECT_EQ(ceg("Bruttóár használat"), "1");
  f.AltBeallBtnClick();  // all at 2: no question
  f.RendbenActExecute();
  EXPECT_EQ(f.AktualisPanel(), TBeallitasFoForm::FoPanel);
}

TEST_F(Settings, FewerUnitPriceDecimalsAskBeforeRewritingPrices) {
  testsupport::DialogGuard dialogs;
  // Two products with prices, which is the number the question has to name.
  Termek("Csavar", 10.25, 13.02);
  Termek("Anya", 3.5, 4.45);
  TBeallitasFoForm f;
  f.show();
  f.AltBeallBtnClick();
  f.EditEarTizedes->setText("0");
  // Changed along with the unit price, so that the No answer can be shown to hold back the whole
  // save and not just the price rewrite.
  f.EditReszosszegTizedes->setText("1");
  dialogs->answer(Answer::No, "2 szolgáltatás/cikk ára");
  f.RendbenActExecute();
  EXPECT_EQ(f.AktualisPanel(), TBeallitasFoForm::AltBeallPanel);
  EXPECT_EQ(ceg("Egységár tizedes"), "2");
  EXPECT_EQ(ceg("Részösszeg tizedes"), "<nincs>");
  EXPECT_DOUBLE_EQ(mc().scalar("select NETTOAR from TERMEK where MEGNEVEZES='Csavar'").toDouble(), 10.25);
  dialogs->answer(Answer::Yes, "2 szolgáltatás/cikk ára");
  f.RendbenActExecute();
  EXPECT_EQ(f.AktualisPanel(), TBeallitasFoForm::FoPanel);
  EXPECT_EQ(ceg("Egységár tizedes"), "0");
  EXPECT_EQ(ceg("Részösszeg tizedes"), "1");
  EXPECT_EQ(Munkamenet().EgysegarTizedes, 0);
  // With no decimals left 10.25 is rewritten as 10. The loss cannot be undone by raising the
  // decimals again, hence the question beforehand.
  EXPECT_DOUBLE_EQ(mc().scalar("select NETTOAR from TERMEK where MEGNEVEZES='Csavar'").toDouble(), 10);
  // Only the subtotal changes: prices stay.
  f.AltBeallBtnClick();
  // Written past the window, with more decimals than the setting of 0 allows. Had the subtotal
  // change set off a rewrite, 7.7 would have become 8.
  ASSERT_TRUE(mc().exec("update TERMEK set NETTOAR=7.7 where MEGNEVEZES='Anya'"));
  f.EditReszosszegTizedes->setText("2");
  f.RendbenActExecute();
  EXPECT_DOUBLE_EQ(mc().scalar("select NETTOAR from TERMEK where MEGNEVEZES='Anya'").toDouble(), 7.7);
}

TEST_F(Settings, DuplicateNameBanIsRefusedWhileNamesRepeat) {
  testsupport::DialogGuard dialogs;
  Termek("Csavar", 10, 12.7);
  // The second row with the same name makes the ban impossible to keep, so the setting must not be
  // stored.
  Termek("Csavar", 11, 13.97);
  TBeallitasFoForm f;
  f.show();
  f.AltBeallBtnClick();
  f.CBAzonosTermeknevTilt->setChecked(true);
  dialogs->expectMessage("Figyelmeztetés", "azonos megnevezéseket");
  f.RendbenActExecute();
  EXPECT_EQ(ceg("Azonos terméknév tiltás"), "<nincs>");
}

TEST_F(Settings, HandlingValuesAndTheirFallbacks) {
  testsupport::DialogGuard dialogs;
  // None of the three values is among the choices offered, so each combo has to fall back to one
  // of its own items: 4 files to 5, 40 days to switched off, and X to the product code.
  RegistryIr(1, "Beállítások", "Automatamentés max fájlok", "4");
  RegistryIr(1, "Beállítások", "Mentés figyelmeztetés nap", "40");
  RegistryIr(1, "Beállítások", "Termék felajánlás mező", "X");
  TBeallitasFoForm f;
  f.show();
  f.KezelesBeallBtnClick();
  EXPECT_EQ(f.ComboAutMentesFajlok->currentText(), "Utolsó 5 mentés");
  EXPECT_EQ(f.MentesFigyelemCombo->currentText(), "Kikapcsolva");
  EXPECT_EQ(f.ComboTermekTallozas->currentText(), "Termékkód");
  EXPECT_EQ(f.ComboKimutIdoszak->currentText(), "Aktuális év");
  // With the first choice the number of kept files has no meaning, so its combo is disabled.
  f.ComboAutMentes->setCurrentIndex(0);
  EXPECT_FALSE(f.ComboAutMentesFajlok->isEnabled());
  f.ComboAutMentes->setCurrentIndex(2);
  f.CBENTERKELL->setChecked(true);
  f.CBTermekSzurMemo->setChecked(true);
  f.MentesFigyelemCombo->setCurrentIndex(14);
  f.RendbenActExecute();
  // The file count was not touched by hand: saving stores what the combo showed, which replaces
  // the unusable 4 with 5. The X below is replaced by TERMEKKOD in the same way.
  EXPECT_EQ(reg("Automatamentés max fájlok"), "5");
  EXPECT_EQ(reg("Automatamentés programból"), "2");
  EXPECT_EQ(reg("Mentés figyelmeztetés nap"), "14");
  EXPECT_EQ(reg("Navigálás"), "Enter");
  EXPECT_EQ(reg("Termék felajánlás mező"), "TERMEKKOD");
  EXPECT_TRUE(Munkamenet().EnterNavigacio);
  EXPECT_TRUE(Munkamenet().TermekSzuresMegtartas);
  // The session outlives the test, so Enter navigation is switched off again for whatever runs
  // next.
  Munkamenet().EnterNavigacio = false;
}

TEST_F(Settings, PrintingMarginsAskWhenExtreme) {
  testsupport::DialogGuard dialogs;
  // A quality outside the offered list, which the combo shows as its fast choice.
  RegistryIr(1, "Beállítások", "PDF quality", "111");
  TBeallitasFoForm f;
  f.show();
  f.NyomtBeallBtnClick();
  EXPECT_EQ(f.PDFComboQual->currentText(), "Gyors");
  EXPECT_EQ(f.NyomtatoCombo->currentText(), "Alapértelmezett");
  // The list font offers the families whose stand-ins are installed, the default chosen.
  EXPECT_EQ(f.BetutipusLista->count(), 9);
  EXPECT_EQ(f.BetutipusLista->currentText(), "Palatino Linotype");
  // The limit is tested from both sides with the upper margin at 60: a lower margin of 41 asks, 40
  // is saved without a question. A No leaves the panel open and nothing stored.
  f.EditListaFelsoMargo->setText("60");
  f.EditListaAlsoMargo->setText("41");
  dialogs->answer(Answer::No, "szélsőséges margó");
  f.RendbenActExecute();
  EXPECT_EQ(f.AktualisPanel(), TBeallitasFoForm::NyomtPanel);
  EXPECT_EQ(reg("Margó felső"), "<nincs>");
  f.EditListaAlsoMargo->setText("40");
  f.PDFComboQual->setCurrentIndex(3);
  f.ComboDuplex->setCurrentIndex(2);
  // The colour sample keeps its value in the dynamic property szin, which the save reads. It is
  // stored as a decimal number: 65280 is 0x00FF00, pure green.
  f.CO_listasatir->setProperty("szin", 65280u);
  f.RendbenActExecute();
  EXPECT_EQ(f.AktualisPanel(), TBeallitasFoForm::FoPanel);
  EXPECT_EQ(reg("Margó felső"), "60");
  EXPECT_EQ(reg("PDF quality"), "150");
  EXPECT_EQ(reg("Duplex"), "2");
  EXPECT_EQ(reg("Nyomtató"), "Default");
  EXPECT_EQ(reg("Lista nyomtatás brush", "Színek"), "65280");
  EXPECT_EQ(Munkamenet().SzinListaSatir, 65280u);
}

TEST_F(Settings, ColoursAndGridFontSize) {
  testsupport::DialogGuard dialogs;
  TBeallitasFoForm f;
  f.show();
  f.SzinBeallBtnClick();
  // One step outside each end of the permitted range of 7 to 14.
  for (const char* rossz : {"6", "15"}) {
    f.EditTablazatBetuMeret->setText(rossz);
    dialogs->expectMessage("Figyelmeztetés", "7 és 14 között");
    f.RendbenActExecute();
    EXPECT_EQ(f.AktualisPanel(), TBeallitasFoForm::SzinPanel);
  }
  f.EditTablazatBetuMeret->setText("9");
  // The samples are addressed by position, and number 4 is the colour of cancelled invoices.
  // Reordering the list would store the colour under another name.
  f.Szinmintak[4]->setProperty("szin", 255u);
  f.RendbenActExecute();
  EXPECT_EQ(reg("Számla storno", "Színek"), "255");
  EXPECT_EQ(Munkamenet().SzinStorno, 255u);
  EXPECT_EQ(reg("Táblázat betűméret"), "9");
  EXPECT_EQ(Munkamenet().TablazatBetumeret, 9);
}

TEST_F(Settings, EveryPanelFitsTheSmallestScreenAndShowsItsTextsWhole) {
  testsupport::DialogGuard dialogs;
  TBeallitasFoForm f;
  f.show();
  EXPECT_TRUE(testsupport::ElferAKepernyon(f));
  EXPECT_TRUE(testsupport::SzovegekElfernek(f));
  // Each handler is called through a member pointer and opens its own panel; the cancel at the end
  // of the round returns to the main panel before the next is opened.
  for (auto nyit : {&TBeallitasFoForm::CegesBeallBtnClick, &TBeallitasFoForm::AltBeallBtnClick,
                    &TBeallitasFoForm::SzamlazasBeallBtnClick, &TBeallitasFoForm::KezelesBeallBtnClick,
                    &TBeallitasFoForm::NyomtBeallBtnClick, &TBeallitasFoForm::SzinBeallBtnClick}) {
    (f.*nyit)();
    EXPECT_TRUE(testsupport::ElferAKepernyon(f)) << f.AktualisPanel();
    EXPECT_TRUE(testsupport::SzovegekElfernek(f)) << f.AktualisPanel();
    // An ampersand marks the shortcut letter in a button's text, but a window title would show it
    // as it is.
    EXPECT_FALSE(f.windowTitle().contains('&')) << f.windowTitle().toStdString();
    // The longest choice of a combo is the one that must fit closed.
    for (QComboBox* c : f.findChildren<QComboBox*>()) {
      // Combos on the other panels are not laid out yet; they are checked when their own panel is
      // open.
      if (!c->isVisible()) continue;
      const int i = c->currentIndex();
      for (int j = 0; j < c->count(); ++j) {
        c->setCurrentIndex(j);
        EXPECT_TRUE(testsupport::SzovegekElfernek(*c->parentWidget())) << f.AktualisPanel();
      }
      // Put back so that the next combo is measured with the panel in its original state.
      c->setCurrentIndex(i);
    }
    f.MegseBtnClick();
  }
}

}  // namespace
