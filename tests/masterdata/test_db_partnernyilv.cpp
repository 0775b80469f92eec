// The partner register, its picker and the partner editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "core/dmunit.h"
#include "core/mainform.h"
#include "core/mainform_state.h"
#include "core/ui/ablaknyitok.h"
#include "masterdata/partnerablakok.h"
#include "masterdata/partnernyilv.h"
#include "masterdata/partnerszerk.h"
#include "masterdata/partnernyomt.h"
#include "masterdata/partnerszures.h"
#include "invoicing/boritek.h"
#include "invoicing/preview.h"
#include "invoicing/szamlanyilv.h"
#include "core/registry.h"
#include "core/common.h"
#include "core/sqlhelpers.h"
#include "tests/support/ablakmeret.h"
#include "tests/support/pdftools.h"
#include "platform/widgets/linkcimke.h"
#include "platform/xls/reader.h"
#include "tests/invoicing/szamla_fixture.h"
#include "tests/support/scripteddialogs.h"

using testsupport::DialogGuard;

namespace {

class Partnerek : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    Munkamenet().FelhasznaloID = 1;
    alfa_ = Ugyfel("Alfa Kft.", "12345678-2-42");
    beta_ = Ugyfel("Béta Bt.", "87654321-1-13", "HU87654321");
    rejtett_ = Ugyfel("Rejtett Zrt.");
    ASSERT_TRUE(mc().exec(QString("update ugyfel set torolt='T' where id=%1").arg(rejtett_)));
  }
  // Alfa gets an invoice: it can be hidden, not deleted.
  void AlfaSzamlan() {
    SzamlaSor sz;
    sz.szam = "A2024/00001";
    sz.ugyfel = alfa_;
    Szamla(sz);
  }
  int buildno(int id) { return mc().scalar(QString("select buildno from ugyfel where id=%1").arg(id)).toInt(); }
  QVariant torolt(int id) { return mc().scalar(QString("select torolt from ugyfel where id=%1").arg(id)); }
  int alfa_ = 0, beta_ = 0, rejtett_ = 0;
};

TEST_F(Partnerek, RegisterListsActivePartnersAndFilterOffShowsHiddenToo) {
  DialogGuard g;
  TPartnernyilvForm f(false);
  f.show();
  EXPECT_EQ(f.windowTitle(), "Partnernyilvántartás (2 partner)");
  EXPECT_TRUE(f.szurtlistajelzo->isVisible());
  EXPECT_TRUE(f.szurtlistajelzo->toolTip().contains("csak aktív (nem rejtett) partnerek megjelenítése."));
  f.SzuresKiActExecute();
  EXPECT_EQ(f.SorokSzama(), 3);
  EXPECT_FALSE(f.szurtlistajelzo->isVisible());
  // A name filter with characters that mean something to SQL is taken literally.
  for (const TPartnerSzuroMezo& m : PartnerSzuroMezok())
    for (int mod : {0, 1, 2})
      for (const char* t : {"'", "%", "_", "\\", "; drop table ugyfel"}) {
        f.Szuro.Torles();
        f.Szuro.Szoveg[m.nev] = t;
        f.Szuro.Mod[m.nev] = m.megjegyzes ? mod % 2 : mod;
        f.Frissites();
        EXPECT_EQ(f.SorokSzama(), 0) << m.nev << " " << t;
        EXPECT_TRUE(f.szurtlistajelzo->isVisible());
      }
  EXPECT_EQ(mc().scalar("select count(*) from ugyfel").toInt(), 3);
  // A NUL (pasted) neither cuts the filter's SQL nor stays in the search field.
  f.Szuro.Torles();
  f.Szuro.Szoveg["nev"] = QString("Al") + QChar(0) + "fa";
  f.Frissites();
  EXPECT_EQ(f.SorokSzama(), 1);
  f.Szuro.Torles();
  f.Frissites();
  g->expectMessage("Figyelmeztetés", "(NUL) karaktert tartalmazott");
  f.KeresoMezo->setText(QString("B") + QChar(0) + "é");
  g->verifyDone();
  EXPECT_EQ(f.KeresoMezo->text(), "Bé");
  // The columns the register lacked are there to be searched and sorted.
  f.wwDBGrid1TitleButtonClick("EUADOSZAM");
  EXPECT_EQ(f.SorrendFelirat->text(), "EU Adószám szerint növekvő");
  ASSERT_TRUE(f.wwDBGrid1->Keres("EUADOSZAM", "hu876"));
  EXPECT_EQ(f.AktualisKulcs(), beta_);
}

TEST_F(Partnerek, PartnerOnADocumentIsHiddenOthersAreDeleted) {
  AlfaSzamlan();
  DialogGuard g;
  TPartnernyilvForm f(false);
  f.show();
  const int elotte = buildno(alfa_);
  ASSERT_TRUE(f.wwDBGrid1->Pozicional("ID", alfa_));
  g->answer(platform::Answer::Yes, "véglegesen törölni")
      .expectMessage("Figyelmeztetés", "Ez a partner véglegesen nem törölhető");
  f.TorlesActExecute();
  g->verifyDone();
  EXPECT_EQ(torolt(alfa_).toString(), "T");
  EXPECT_EQ(buildno(alfa_), elotte + 1);  // another workstation's editor must see the change
  EXPECT_EQ(f.SorokSzama(), 1);

  ASSERT_TRUE(f.wwDBGrid1->Pozicional("ID", beta_));
  g->answer(platform::Answer::Yes, "véglegesen törölni");
  f.TorlesActExecute();
  EXPECT_EQ(mc().scalar(QString("select count(*) from ugyfel where id=%1").arg(beta_)).toInt(), 0);

  // Reactivation, from the list of every partner.
  f.SzuresKiActExecute();
  ASSERT_TRUE(f.wwDBGrid1->Pozicional("ID", alfa_));
  f.RejtettVisszavonasActExecute();
  EXPECT_TRUE(torolt(alfa_).isNull());
  EXPECT_EQ(buildno(alfa_), elotte + 2);
  EXPECT_EQ(f.AktualisKulcs(), alfa_);
}

TEST_F(Partnerek, AnInUseTestThatCannotRunKeepsThePartner) {
  // Beta has no documents; with the certificate table out of reach the test cannot run, and
  // the partner must stay (a failed test is no "not in use").
  ASSERT_TRUE(mc().exec("alter table TELJIGAZOLAS rename to TELJIGAZOLAS_EL"));
  DialogGuard g;
  TPartnernyilvForm f(false);
  f.show();
  ASSERT_TRUE(f.wwDBGrid1->Pozicional("ID", beta_));
  g->answer(platform::Answer::Yes, "véglegesen törölni").expectMessage("Figyelmeztetés", "A partner törlése nem sikerült!");
  f.TorlesActExecute();
  g->verifyDone();
  EXPECT_TRUE(mc().exec("alter table TELJIGAZOLAS_EL rename to TELJIGAZOLAS"));
  EXPECT_EQ(mc().scalar(QString("select count(*) from ugyfel where id=%1 and torolt is null").arg(beta_)).toInt(), 1);
  // The delete itself repeats the test: called alone on a partner with an invoice it hides.
  AlfaSzamlan();
  EXPECT_EQ(TorlesVagyRejtes(mc(), "UGYFEL", alfa_, {"SZAMLA.UGYFELID"}, QString(), "TOROLT='T'"), TorlesEredmeny::Rejtve);
  EXPECT_EQ(torolt(alfa_).toString(), "T");
}

TEST_F(Partnerek, PickerAnswersTheChosenRowAndStartsWithActivePartners) {
  PartnerAblakokRegisztralasa();
  DialogGuard g;
  g->window([&](QDialog& d) {
    auto& f = dynamic_cast<TPartnernyilvForm&>(d);
    EXPECT_TRUE(f.KivalasztBtn);
    QCoreApplication::processEvents();  // the picker's own button is shown
    EXPECT_TRUE(testsupport::ElferAKepernyon(f));
    EXPECT_TRUE(testsupport::SzovegekElfernek(f));
    EXPECT_EQ(f.AktualisKulcs(), beta_);
    f.KivalasztActExecute();
  });
  QVariantMap sor = ParameteresAblakMegnyitas(foablak::kPartnernyilv, nullptr, {beta_, QString(), QString()}).toMap();
  EXPECT_EQ(sor.value("ID").toInt(), beta_);
  EXPECT_EQ(sor.value("SZLANEV").toString(), "Béta Bt.");
  EXPECT_EQ(sor.value("EUADOSZAM").toString(), "HU87654321");
  // A hidden partner is not found: the picker stays on the first row; Esc chooses nothing.
  g->window([&](QDialog& d) {
    auto& f = dynamic_cast<TPartnernyilvForm&>(d);
    EXPECT_EQ(f.AktualisKulcs(), alfa_);
    f.reject();
  });
  EXPECT_TRUE(PartnerValasztas(nullptr, rejtett_).isEmpty());
  // By name, and with the text the user typed already in the search.
  g->window([&](QDialog& d) {
    auto& f = dynamic_cast<TPartnernyilvForm&>(d);
    EXPECT_EQ(f.AktualisKulcs(), beta_);
    f.KivalasztActExecute();
  });
  EXPECT_EQ(PartnerValasztas(nullptr, 0, "bé").value("ID").toInt(), beta_);
  g->verifyDone();
}

TEST_F(Partnerek, EditorChecksRefuseOrAskWithTheirMessages) {
  struct Eset {
    const char* nev;
    const char* adoszam;
    const char* eu;
    bool maganszemely;
    const char* kedvezmeny;
    const char* uzenet;   // warning expected (empty: none)
    const char* kerdes;   // question expected, answered No (empty: none)
    bool ment;
  };
  const Eset esetek[] = {
      {"", "", "", false, "0", "Kérem, adja meg a partner nevét!", "", false},
      {"Cég", "-", "", false, "0", "Cég esetén adja meg az adószámot", "", false},
      {"Nincs adószám", "", "", false, "0", "", "gazdasági tevékenységet nem folytató", false},
      {"Dupla", "12345678-2-42", "", false, "0", "", "Már létezik ilyen adószámmal (12345678-2-42)", false},
      {"Dupla EU", "", "hu87654321", false, "0", "", "Már létezik ilyen EU adószámmal (hu87654321)", false},
      {"Sok kedvezmény", "11111111-1-11", "", false, "100.01", "100%-nál nagyobb kedvezmény", "", false},
      {"Száz", "11111111-1-11", "", false, "100", "", "", true},
      {"Felár", "22222222-2-22", "", false, "-10", "", "", true},
      {"Magán Péter", "", "", true, "0", "", "", true},
  };
  for (const Eset& e : esetek) {
    SCOPED_TRACE(e.nev);
    DialogGuard g;
    if (*e.uzenet) g->expectMessage("Figyelmeztetés", e.uzenet);
    if (*e.kerdes) g->answer(platform::Answer::No, e.kerdes);
    TPartnerszerkForm f;
    f.show();
    f.SZLANEV->setText(e.nev);
    f.ADOSZAM->setText(e.adoszam);
    f.EUADOSZAM->setText(e.eu);
    f.Maganszemely->setChecked(e.maganszemely);
    f.KEDVEZMENY->setText(e.kedvezmeny);
    EXPECT_EQ(f.Adatmentes(), e.ment);
    g->verifyDone();
    if (e.ment) {
      auto q = mc().select(QString("select adoszam, euadoszam, kedvezmeny from ugyfel where id=%1").arg(f.MentettID));
      ASSERT_TRUE(q && q->next());
      EXPECT_EQ(q->value(0).toString(), e.maganszemely ? "-" : e.adoszam);
      EXPECT_TRUE(q->value(1).isNull());
      EXPECT_DOUBLE_EQ(q->value(2).toDouble(), QString(e.kedvezmeny).toDouble());
    }
  }
}

TEST_F(Partnerek, EditorTakesAPastedNulOutOfItsFields) {
  DialogGuard g;
  TPartnerszerkForm f;
  f.show();
  g->expectMessage("Figyelmeztetés", "(NUL) karaktert tartalmazott");
  f.SZLANEV->setText(QString("Nul") + QChar(0) + "la Kft.");
  g->verifyDone();
  g->expectMessage("Figyelmeztetés", "(NUL) karaktert tartalmazott");
  f.MEGJEGYZES->insertPlainText(QString("első") + QChar(0) + "második");
  QApplication::processEvents();
  g->verifyDone();
  EXPECT_EQ(f.SZLANEV->text(), "Nulla Kft.");
  EXPECT_EQ(f.MEGJEGYZES->toPlainText(), "elsőmásodik");
  f.ADOSZAM->setText("12345678-2-41");
  ASSERT_TRUE(f.Adatmentes());
  EXPECT_EQ(mc().scalar(QString("select szlanev from ugyfel where id=%1").arg(f.MentettID)).toString(), "Nulla Kft.");
}

TEST_F(Partnerek, EditorCompletesAddressesAndRefusesAStaleSave) {
  ASSERT_TRUE(mc().exec("insert into irsz (irsz, varos) values ('6720', 'Szeged')"));
  DialogGuard g;
  TPartnerszerkForm uj;
  uj.show();
  // Typing "-" as tax number marks a private person.
  uj.ADOSZAM->setText("-");
  uj.AdoszamExit();
  EXPECT_TRUE(uj.Maganszemely->isChecked());
  EXPECT_FALSE(uj.ADOSZAM->isEnabled());
  uj.SZLAIRSZ->setText("6720");
  uj.SzlaIrszExit();
  EXPECT_EQ(uj.SZLAVAROS->text(), "Szeged");
  EXPECT_EQ(uj.POSIRSZ->text(), "6720");
  EXPECT_EQ(uj.POSVAROS->text(), "Szeged");
  // A foreign country keeps the town typed.
  uj.SZLAORSZAG->setText("Ausztria");
  uj.SZLAVAROS->setText("Graz");
  uj.SZLAIRSZ->setText("6720 ");
  uj.SzlaIrszExit();
  EXPECT_EQ(uj.SZLAVAROS->text(), "Graz");

  // Two editors on one partner: the second save is refused.
  TPartnerszerkForm a, b;
  a.PartnerID = b.PartnerID = alfa_;
  a.show();
  b.show();
  a.TELEFON->setText("1");
  b.TELEFON->setText("2");
  EXPECT_TRUE(a.Adatmentes());
  g->expectMessage("Figyelmeztetés", "egy másik felhasználó módosította");
  EXPECT_FALSE(b.Adatmentes());
  g->verifyDone();
  EXPECT_EQ(mc().scalar(QString("select telefon from ugyfel where id=%1").arg(alfa_)).toString(), "1");
}

}  // namespace

namespace {

TEST_F(Partnerek, BulkDeleteHidesReferencedPartnersAndIsForTheAdministratorOnly) {
  AlfaSzamlan();
  DialogGuard g;
  TPartnernyilvForm f(false);
  f.show();
  Munkamenet().FelhasznaloID = 2;
  g->expectMessage("Figyelmeztetés", "csak Rendszergazda jogosultsággal");
  f.TomegesTorles();
  g->expectMessage("Figyelmeztetés", "csak Rendszergazda jogosultsággal");
  f.TomegesVisszaaktivalas();
  g->verifyDone();
  EXPECT_EQ(mc().scalar("select count(*) from ugyfel").toInt(), 3);

  Munkamenet().FelhasznaloID = 1;
  g->answer(platform::Answer::Yes, "táblázatban látható 2 partnert")
      .answer(platform::Answer::Yes, "csak és kizárólag Ön")
      .answer(platform::Answer::Yes, "elindítja a tömeges törlés")
      .expectMessage("Információ", "sikeresen befejeződött");
  f.TomegesTorles();
  g->verifyDone();
  // Béta is gone; Alfa (on an invoice) is hidden; the hidden one outside the list is untouched.
  EXPECT_EQ(mc().scalar(QString("select count(*) from ugyfel where id=%1").arg(beta_)).toInt(), 0);
  EXPECT_EQ(torolt(alfa_).toString(), "T");
  EXPECT_EQ(f.Szuro.Statusz, 2);
  EXPECT_EQ(f.SorokSzama(), 2);

  g->answer(platform::Answer::Yes, "összes rejtett partner").expectMessage("Információ", "visszaállítás");
  f.TomegesVisszaaktivalas();
  g->verifyDone();
  EXPECT_EQ(mc().scalar("select count(*) from ugyfel where torolt is not null").toInt(), 0);
}

TEST_F(Partnerek, ExportCarriesPostalAddressHiddenFlagDiscountAndRemarks) {
  ASSERT_TRUE(mc().exec(QString("update ugyfel set kedvezmeny=12.5, posvaros='Győr', megjegyzes='első\r\nmásodik' "
                                "where id=%1").arg(alfa_)));
  DialogGuard g;
  TPartnernyilvForm f(false);
  f.show();
  f.SzuresKiActExecute();
  const QString path = QDir(QDir::tempPath()).filePath("partnerek_proba.xls");
  QFile::remove(path);
  g->fileName(path).answer(platform::Answer::No, "megnyitni");
  f.ExcelMentes(true);
  g->verifyDone();
  xls::WorkbookReader r;
  QString hiba;
  ASSERT_TRUE(r.open(path, &hiba)) << hiba.toStdString();
  QHash<QString, int> oszlop;
  for (int c = 0; c < r.columnCount(); ++c) oszlop.insert(r.cell(0, c).value.toString(), c);
  // The register's columns as they stand, then the hidden ones the export always carries.
  QStringList fejlec;
  for (int c = 0; c < r.columnCount(); ++c) fejlec << r.cell(0, c).value.toString();
  EXPECT_EQ(fejlec.join('|').toStdString(),
            "Kód|Név|Adószám|EU Adószám|Ország|Irsz.|Város|Cím|Kapcsolattartó|Telefon|FAX|E-mail|Csoport|Fizetési mód|Kedvezmény|"
            "Címzett neve|Ország (postázási)|Irsz. (postázási)|Város (postázási)|Postázási cím|Törölt (inaktív)|Megjegyzés|"
            "Számla megjegyzés");
  // Rows in name order: Alfa, Béta, Rejtett.
  EXPECT_EQ(r.cell(1, oszlop["Név"]).value.toString(), "Alfa Kft.");
  EXPECT_EQ(r.cell(1, oszlop["Kód"]).value.toInt(), alfa_);
  EXPECT_EQ(r.cell(2, oszlop["EU Adószám"]).value.toString(), "HU87654321");
  EXPECT_EQ(r.cell(1, oszlop["Város (postázási)"]).value.toString(), "Győr");
  EXPECT_DOUBLE_EQ(r.cell(1, oszlop["Kedvezmény"]).value.toDouble(), 0.125);
  EXPECT_EQ(r.cell(1, oszlop["Kedvezmény"]).numberFormat, "0.00%");
  EXPECT_EQ(r.cell(1, oszlop["Megjegyzés"]).value.toString(), "első\nmásodik");
  EXPECT_EQ(r.cell(3, oszlop["Törölt (inaktív)"]).value.toString(), "Igen");
  EXPECT_TRUE(r.cell(1, oszlop["Törölt (inaktív)"]).isEmpty());
  EXPECT_FALSE(f.MegjegyzesekIs);
  r.close();
  // The hidden partner's cells in the hidden-row colour, the others without a fill.
  QProcess p;
  p.start("/usr/bin/python3", {qEnvironmentVariable("BRENVIK_SOURCE_DIR") + "/tests/platform/xls/xlrd_dump.py", path});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QJsonObject cellak =
      QJsonDocument::fromJson(p.readAllStandardOutput())["sheets"].toArray().at(0).toObject()["cells"].toObject();
  const QColor rejtett = WindowsSzin(Munkamenet().SzinTorolt);
  EXPECT_EQ(cellak["A4"].toObject()["fill"].toArray(), (QJsonArray{rejtett.red(), rejtett.green(), rejtett.blue()}));
  EXPECT_EQ(cellak["C4"].toObject()["fill"].toArray(), cellak["A4"].toObject()["fill"].toArray());
  EXPECT_TRUE(cellak["A2"].toObject()["fill"].isNull());
  QFile::remove(path);
}

}  // namespace

namespace {

TEST_F(Partnerek, FilterWindowEditsTheRegistersFilter) {
  ASSERT_TRUE(mc().exec("insert into csoportok (megnevezes, tipus) values ('Nagyker', 'P')"));
  const int csop = int(mc().lastInsertId("CSOPORTOK"));
  ASSERT_TRUE(mc().exec(QString("update ugyfel set csoport1=%1, szlavaros='Pécs' where id=%2").arg(csop).arg(beta_)));
  DialogGuard g;
  TPartnernyilvForm f(false);
  f.show();
  g->window([&](QDialog& d) {
    auto& w = dynamic_cast<TPartnerSzuresForm&>(d);
    EXPECT_EQ(w.StatuszCombo->currentIndex(), 0);
    w.Mezok["varos"]->setText("pé");
    w.StatuszCombo->setCurrentIndex(2);
    ASSERT_GE(w.PartnerCsop1CLB->count(), 2);  // the group and "(Üres)"
    for (int i = 0; i < w.PartnerCsop1CLB->count(); ++i)
      if (w.PartnerCsop1CLB->item(i)->text() == "Nagyker") w.PartnerCsop1CLB->item(i)->setCheckState(Qt::Checked);
    w.RendbenActExecute();
  });
  f.SzuresActExecute();
  g->verifyDone();
  EXPECT_EQ(f.SorokSzama(), 1);
  EXPECT_EQ(f.AktualisKulcs(), beta_);
  const QString leiras = f.szurtlistajelzo->toolTip();
  EXPECT_TRUE(leiras.contains("város")) << leiras.toStdString();
  EXPECT_TRUE(leiras.contains("Nagyker")) << leiras.toStdString();
  // "Szűrés KI" in the window empties it but keeps it open; cancelling changes nothing.
  g->window([&](QDialog& d) {
    auto& w = dynamic_cast<TPartnerSzuresForm&>(d);
    EXPECT_EQ(w.Mezok["varos"]->text(), "pé");
    w.SzuresKiActExecute();
    EXPECT_TRUE(w.Mezok["varos"]->text().isEmpty());
    EXPECT_EQ(w.StatuszCombo->currentIndex(), 2);
    EXPECT_TRUE(w.isVisible());
    w.reject();
  });
  f.SzuresActExecute();
  g->verifyDone();
  EXPECT_EQ(f.SorokSzama(), 1);
  // The register's filter-off lists every partner.
  f.SzuresKiActExecute();
  EXPECT_EQ(f.SorokSzama(), 3);
}

}  // namespace

namespace {

TEST_F(Partnerek, PrintoutListsTheRegistersRowsWithTheBillingAddress) {
  ASSERT_TRUE(mc().exec(QString("update ugyfel set szlairsz='6720', szlavaros='Szeged', szlacim='Fő u. 1.', telefon='+36 1' "
                                "where id=%1").arg(alfa_)));
  DialogGuard g;
  TPartnernyilvForm f(false);
  f.show();
  const QString pdf = QDir(QDir::tempPath()).filePath("partnerek_nyomtatas.pdf");
  g->window([&](QDialog& d) {
    auto& w = dynamic_cast<TPartnernyomtForm&>(d);
    g->window([&](QDialog& p) {
      EXPECT_TRUE(report::writePdf(dynamic_cast<TPreviewForm&>(p).Dokumentum(), pdf));
      p.reject();
    });
    w.RendbenActExecute();
    w.reject();
  });
  f.NyomtatasMegnyitas();
  g->verifyDone();
  const QString t = testsupport::pdfText(pdf);
  for (const char* v : {"Partnernyilvántartás", "( 2 partner )", "Számlázási cím", "Alfa Kft.", "6720 Szeged, Fő u. 1.",
                        "+36 1", "Béta Bt.", "Szűrőfeltételek:", "csak aktív (nem rejtett) partnerek megjelenítése."})
    EXPECT_TRUE(t.contains(QString::fromUtf8(v))) << v << "\n" << t.toStdString();
  EXPECT_FALSE(t.contains("Rejtett Zrt."));
  QFile::remove(pdf);
}

}  // namespace

namespace {

// Typing in the name column with the quick-filter setting on narrows the list itself; without
// it the cursor only moves.
TEST_F(Partnerek, QuickFilterNarrowsTheListToTheTypedName) {
  ASSERT_TRUE(mc().exec(QString("update ugyfel set szlanev='Gamma Béta Kft.', torolt=null where id=%1").arg(rejtett_)));
  DialogGuard g;
  struct Eset {
    const char* beall;
    const char* szoveg;
    int sorok;
  };
  for (const Eset& e : {Eset{"0", "bé", 3}, Eset{"1", "bé", 1}, Eset{"1", "*béta", 2}, Eset{"1", "*", 3}, Eset{"1", "%", 0}}) {
    SCOPED_TRACE(std::string(e.beall) + " " + e.szoveg);
    ASSERT_TRUE(RegistryIr(1, "Beállítások", "Villámszűrés", e.beall));
    TPartnernyilvForm f(false);
    f.show();
    ASSERT_EQ(f.SorokSzama(), 3);
    f.KeresoMezo->setFocus();
    f.KeresoMezo->setText(e.szoveg);
    f.KeresesAlkalmazas(e.szoveg);
    EXPECT_EQ(f.SorokSzama(), e.sorok);
    f.KeresoMezoExit();  // leaving the field keeps the filter
    EXPECT_EQ(f.SorokSzama(), e.sorok);
    if (e.sorok < 3) {
      EXPECT_TRUE(f.szurtlistajelzo->isVisible());
    }
  }
  // On another column the quick filter does not apply.
  TPartnernyilvForm f(false);
  f.show();
  f.Rendezes("ADOSZAM", "ASC");
  f.KeresesAlkalmazas("8");
  EXPECT_EQ(f.SorokSzama(), 3);
  EXPECT_EQ(f.AktualisKulcs(), beta_);
}

// The partner's invoices and certificates open their registers through the openers with the
// partner; the envelope takes the partner; the import refreshes the list after OK.
TEST_F(Partnerek, OtherFunctionsOpenTheirWindowsOnTheCurrentPartner) {
  QVariantList szamlak, tigek, importok;
  ParameteresAblakNyitoRegisztral(foablak::kSzamlanyilv, [&](QWidget*, const QVariantList& p) {
    szamlak = p;
    return QVariant(true);
  });
  ParameteresAblakNyitoRegisztral(foablak::kTignyilv, [&](QWidget*, const QVariantList& p) {
    tigek = p;
    return QVariant(true);
  });
  DialogGuard g;
  TPartnernyilvForm f(false);
  f.show();
  ASSERT_TRUE(f.wwDBGrid1->Pozicional("ID", beta_));
  f.SzamlakAct->trigger();
  EXPECT_EQ(szamlak, (QVariantList{3, beta_, "Béta Bt."}));
  f.TigekAct->trigger();
  EXPECT_EQ(tigek, (QVariantList{QVariantMap{{"UgyfelID", beta_}, {"Ugyfelnev", "Béta Bt."}}}));
  // Without the import opener the entry is refused quietly; with it, OK adds the partner.
  f.ImportActExecute("U");
  ParameteresAblakNyitoRegisztral("PartnerImportForm", [&](QWidget*, const QVariantList& p) {
    importok = p;
    EXPECT_TRUE(mc().exec("insert into ugyfel (szlanev) values ('Importált Kft.')"));
    return QVariant(true);
  });
  f.ImportActExecute("M");
  EXPECT_EQ(importok, QVariantList{"M"});
  EXPECT_EQ(f.SorokSzama(), 3);
  // The envelope addressed to the partner's postal address.
  ASSERT_TRUE(mc().exec(QString("update ugyfel set posnev='Béta Posta', posvaros='Pécs', posirsz='7621', poscim='Fő u. 2.' "
                                "where id=%1").arg(beta_)));
  ASSERT_TRUE(f.wwDBGrid1->Pozicional("ID", beta_));
  g->window([&](QDialog& d) {
    auto& b = dynamic_cast<TBoritekForm&>(d);
    EXPECT_TRUE(b.Memo1->toPlainText().contains("BÉTA POSTA")) << b.Memo1->toPlainText().toStdString();
    EXPECT_TRUE(b.Memo1->toPlainText().contains("PÉCS"));
    d.reject();
  });
  f.BoritekAct->trigger();
  g->verifyDone();
  // The certificate entry is off while certificates are not in use.
  ASSERT_TRUE(BeallitasIr("TIG elrejtése", "1"));
  TPartnernyilvForm h(false);
  h.show();
  EXPECT_FALSE(h.TigekAct->isEnabled());
  ParameteresAblakNyitoRegisztral(foablak::kSzamlanyilv, {});
  ParameteresAblakNyitoRegisztral(foablak::kTignyilv, {});
  ParameteresAblakNyitoRegisztral("PartnerImportForm", {});
}

// The real invoice register opened on a partner lists that partner's invoices only.
TEST_F(Partnerek, PartnersInvoicesOpenTheRegisterOnThePartner) {
  AlfaSzamlan();
  SzamlaSor b;
  b.szam = "A2024/00002";
  b.ugyfel = beta_;
  Szamla(b);
  SzamlanyilvAblakRegisztralasa({});
  DialogGuard g;
  TPartnernyilvForm f(false);
  f.show();
  ASSERT_TRUE(f.wwDBGrid1->Pozicional("ID", beta_));
  g->window([&](QDialog& d) {
    auto& sz = dynamic_cast<TSzamlanyilvForm&>(d);
    EXPECT_EQ(sz.SorokSzama(), 1);
    EXPECT_EQ(sz.wwDBGrid1->AktualisErtek("SZAMLASZAM").toString(), "A2024/00002");
    d.reject();
  });
  f.SzamlakActExecute();
  g->verifyDone();
  ParameteresAblakNyitoRegisztral(foablak::kSzamlanyilv, {});
}

// Billing-mode combo, previous/next from the register, the silent discount right, the e-mail
// button and the question on Esc.
TEST_F(Partnerek, EditorStepsBillsEmailsAndAsksBeforeClosing) {
  ASSERT_TRUE(BeallitasIr("Szamlazasi mod", "MIXED-PAPER"));
  ASSERT_TRUE(mc().exec(QString("update ugyfel set szamlazasimod='E', email='beta@example.hu', kapcsolattarto='Kis Béla' "
                                "where id=%1").arg(beta_)));
  DialogGuard g;
  TPartnernyilvForm lista(false);
  lista.show();
  ASSERT_TRUE(lista.wwDBGrid1->Pozicional("ID", beta_));
  EXPECT_EQ(lista.wwDBGrid1->AktualisErtek("CALCSZAMLAZASIMOD").toString(), "E-számla");
  EXPECT_GE(lista.wwDBGrid1->MezoOszlop("CALCSZAMLAZASIMOD"), 0);
  TPartnerszerkForm f;
  f.HivoAblak = "PartnernyilvForm";
  f.PartnerID = alfa_;
  int lepesek = 0;
  f.ListaLepes = [&](int irany) {
    ++lepesek;
    return irany > 0 ? beta_ : 0;
  };
  f.show();
  EXPECT_TRUE(testsupport::ElferAKepernyon(f));
  EXPECT_TRUE(testsupport::SzovegekElfernek(f));
  EXPECT_TRUE(f.SZAMLAZASIMOD->isVisible());
  EXPECT_EQ(f.SZAMLAZASIMOD->currentIndex(), 0);
  EXPECT_TRUE(f.ElozoBtn->isVisible());
  EXPECT_TRUE(f.Ugyfelkod->isVisible());
  // A change asks before stepping; No steps without saving.
  f.TELEFON->setText("9");
  f.Valtozott = true;
  g->answer(platform::Answer::No, "Szeretné elmenteni");
  f.Lepes(1);
  g->verifyDone();
  EXPECT_EQ(f.PartnerID, beta_);
  EXPECT_EQ(f.SZLANEV->text(), "Béta Bt.");
  EXPECT_EQ(f.Ugyfelkod->text(), QString::number(beta_));
  EXPECT_EQ(f.SZAMLAZASIMOD->currentIndex(), 2);
  EXPECT_TRUE(mc().scalar(QString("select telefon from ugyfel where id=%1").arg(alfa_)).isNull());
  f.Lepes(-1);  // no row before: stays
  EXPECT_EQ(f.PartnerID, beta_);
  EXPECT_EQ(lepesek, 2);
  // Paper billing saved as "P", "not set" as NULL.
  f.SZAMLAZASIMOD->setCurrentIndex(1);
  EXPECT_TRUE(f.Adatmentes());
  EXPECT_EQ(mc().scalar(QString("select szamlazasimod from ugyfel where id=%1").arg(beta_)).toString(), "P");
  // E-mail to the partner's address through the e-mail window's opener.
  EmailKuldesAdatok kuldott;
  ParameteresAblakNyitoRegisztral(foablak::kEmailKuldes, [&](QWidget*, const QVariantList& p) {
    kuldott = p.value(0).value<EmailKuldesAdatok>();
    return QVariant(true);
  });
  f.EmailBtn->click();
  EXPECT_EQ(kuldott.Cimzett, "beta@example.hu");
  EXPECT_EQ(kuldott.PartnerNev, "Béta Bt.");
  EXPECT_EQ(kuldott.Kapcsolattarto, "Kis Béla");
  EXPECT_EQ(kuldott.EmailTipus, "Általános e-mail küldés");
  ParameteresAblakNyitoRegisztral(foablak::kEmailKuldes, {});
  // Esc with unsaved changes asks; No keeps the window open, Yes closes it.
  f.TELEFON->setText("7");
  f.Valtozott = true;
  g->answer(platform::Answer::No, "nem menti el");
  QTest::keyClick(f.MEGJEGYZES, Qt::Key_Escape);
  g->verifyDone();
  EXPECT_TRUE(f.isVisible());
  g->answer(platform::Answer::Yes, "nem menti el");
  QTest::keyClick(&f, Qt::Key_Escape);
  g->verifyDone();
  EXPECT_FALSE(f.isVisible());

  // Opened from elsewhere: no stepping; without the mixed setting no billing combo.
  ASSERT_TRUE(BeallitasIr("Szamlazasi mod", "PAPER"));
  TPartnerszerkForm m;
  m.HivoAblak = "SzamlakiallitForm";
  m.PartnerID = alfa_;
  m.ListaLepes = [](int) { return 0; };
  m.show();
  EXPECT_FALSE(m.ElozoBtn->isVisible());
  EXPECT_FALSE(m.SZAMLAZASIMOD->isVisible());
  // Tab walks the fields in the order they stand: both addresses, then the left column and the
  // right one (the hidden billing combo is passed over).
  m.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
  m.SZLANEV->setFocus();
  QStringList fokusz;
  for (int i = 0; i < 24; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    fokusz << QApplication::focusWidget()->objectName();
  }
  EXPECT_EQ(fokusz.join(' ').toStdString(),
            "Maganszemely SZLAORSZAG SZLAIRSZ SZLAVAROS SZLACIM POSNEV POSORSZAG POSIRSZ POSVAROS POSCIM "
            "CimAtvetelBtn ADOSZAM EUADOSZAM KAPCSOLATTARTO TELEFON FAX EMAIL EmailBtn CSOPORT1 FIZMODKOD "
            "KEDVEZMENY MEGJEGYZES MEGJEGYZESSZLA MentesBtn");
  g->verifyDone();
  // A new partner without a name closes without a question.
  TPartnerszerkForm u;
  u.show();
  EXPECT_FALSE(u.Ugyfelkod->isVisible());
  u.MegseActExecute();
  EXPECT_FALSE(u.isVisible());
}

}  // namespace

namespace {

// The detailed landscape layout: postal address under the billing one (once when they are the
// same and the option asks for it), tax numbers, contact, telephone and fax in one entry.
TEST_F(Partnerek, DetailedPrintoutHidesTheSameAddressAndJoinsTelephoneAndFax) {
  ASSERT_TRUE(mc().exec(QString("update ugyfel set szlairsz='6720', szlavaros='Szeged', szlacim='Fő u. 1.', posirsz='6720', "
                                "posvaros='Szeged', poscim='Fő u. 1.', telefon='+36 1', fax='+36 1', kapcsolattarto='Kovács Anna' "
                                "where id=%1").arg(alfa_)));
  ASSERT_TRUE(mc().exec(QString("update ugyfel set szlairsz='7621', szlavaros='Pécs', szlacim='Király u. 2.', posvaros='Baja', "
                                "telefon='+36 2', fax='+36 3', email='beta@example.hu' where id=%1").arg(beta_)));
  DialogGuard g;
  TPartnernyilvForm f(false);
  f.show();
  const QString pdf = QDir(QDir::tempPath()).filePath("partnerek_reszletes.pdf");
  for (bool rejt : {true, false}) {
    SCOPED_TRACE(rejt);
    g->window([&](QDialog& d) {
      auto& w = dynamic_cast<TPartnernyomtForm&>(d);
      w.RB2->setChecked(true);
      w.CBAzonosCimRejt->setChecked(rejt);
      g->window([&](QDialog& p) {
        auto& elonezet = dynamic_cast<TPreviewForm&>(p);
        EXPECT_EQ(elonezet.Dokumentum().setup.orientation, report::Orientation::Landscape);
        EXPECT_TRUE(report::writePdf(elonezet.Dokumentum(), pdf));
        p.reject();
      });
      w.Rendben();
      EXPECT_TRUE(w.isVisible());  // a cancelled preview leaves the options open
      w.reject();
    });
    f.NyomtatasMegnyitas();
    g->verifyDone();
    const QString t = testsupport::pdfText(pdf);
    for (const char* v : {"Postázási (szállítási cím)", "Adószám", "EU adószám", "Kapcsolattartó", "Kovács Anna",
                          "12345678-2-42", "HU87654321", "Tel/Fax: +36 1", "Tel: +36 2 Fax: +36 3", "beta@example.hu",
                          "7621 Pécs, Király u. 2.", "Baja"})
      EXPECT_TRUE(t.contains(QString::fromUtf8(v))) << v << "\n" << t.toStdString();
    EXPECT_EQ(t.count(QString::fromUtf8("6720 Szeged, Fő u. 1.")), rejt ? 1 : 2) << t.toStdString();
    EXPECT_FALSE(t.contains("Összesen"));
  }
  EXPECT_EQ(RegistryOlvas(1, "Nyomtatás", "Partnernyilvántartás_lista", ""), "2");
  EXPECT_EQ(RegistryOlvas(1, "Nyomtatás", "Partnernyilvántartás azonos cím rejtése", ""), "0");
  QFile::remove(pdf);
}

}  // namespace
