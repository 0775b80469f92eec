// The certificate register over stored certificates of the test engine.
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include "certificates/tigkiallit.h"
#include "certificates/tignyilv.h"
#include "certificates/tigszures.h"
#include "core/mainform_state.h"
#include "core/registry.h"
#include "core/rendszeradatbazis.h"
#include "core/common_kerekites.h"
#include "invoicing/boritek.h"
#include "invoicing/preview.h"
#include "invoicing/simplepanel.h"
#include "tests/support/pdftools.h"
#include "platform/xls/reader.h"
#include "tests/certificates/tig_fixture.h"
#include "tests/support/scripteddialogs.h"

namespace {

using testsupport::DialogGuard;

// Seeds one certificate from 2001 and two of the current year, of which only ID 3 has an invoice
// number, so each test can tell the year, the invoiced mark and the totals apart. The register
// works on a filter form that the fixture owns.
class TigNyilv : public TigTest {
 protected:
  void SetUp() override {
    TigTest::SetUp();
    Munkamenet().FelhasznaloTeljesNev = "Rendszergazda";
    const QString ev = QString::number(QDate::currentDate().year());
    Tig(1, "Régi Kft.", "2001-02-03", 100, QString());
    Tig(2, "Idei Bt.", ev + "-01-15", 1000, QString());
    Tig(3, "Számlázott Zrt.", ev + "-02-20", 500, "A/1");
    szuro_ = std::make_unique<TTigszuresForm>();
    // The filter is cleared before the register receives it, so no test starts with leftover
    // conditions.
    szuro_->SzuresTorlese();
    f_ = std::make_unique<TTignyilvForm>(szuro_.get());
  }
  void TearDown() override {
    // The register holds a pointer to the filter form, so it is destroyed first.
    f_.reset();
    szuro_.reset();
    TigTest::TearDown();
  }
  // Stores a header, one line and an address row under the same ID. VAT is 0, so net and gross are
  // equal, and an empty invoice number is written as SQL NULL. A failed ASSERT leaves only this
  // helper at once, though googletest then skips the test body.
  void Tig(int id, const QString& nev, const QString& kelt, double netto, const QString& szamla) {
    ASSERT_TRUE(mc().exec("insert into TELJIGAZOLAS (ID,KIALLITONEV,KIALLITOADATOK,UGYFELID,UGYFELNEV,UGYFELADATOK,KELT,NETTO,"
                          "AFA,BRUTTO,TIZEDESBEALLITASOK,SZAMLAKESZULT) values (?,'K','K',0,?,'V',?,?,0,?,?,?)",
                          {id, nev, kelt, netto, netto, TizedesBeallitasokSzoveg(),
                           szamla.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : szamla}));
    ASSERT_TRUE(mc().exec("insert into TELJIGAZOLASTETEL (FEJID,TERMEKNEV,MEE,MENNYISEG,NETTO,AFA,BRUTTO,AFAKOD) "
                          "values (?,'Munka','db',1,?,0,?,1)",
                          {id, netto, netto}));
    ASSERT_TRUE(mc().exec("insert into CIMBONTAS (FEJID,FEJTIPUS) values (?,'I')", {id}));
  }
  // Gives the IDs in displayed order, so comparisons check the sorting as well as the contents.
  QStringList Sorok() {
    QStringList s;
    for (int i = 0; i < f_->SorokSzama(); ++i) s << f_->wwDBGrid1->Ertek(i, "ID").toString();
    return s;
  }
  // An ID that is not listed leaves the selection as it was.
  void Valaszt(int id) {
    for (int i = 0; i < f_->SorokSzama(); ++i)
      if (f_->wwDBGrid1->Ertek(i, "ID").toInt() == id) f_->wwDBGrid1->selectRow(i);
  }
  std::unique_ptr<TTigszuresForm> szuro_;
  std::unique_ptr<TTignyilvForm> f_;
};

TEST_F(TigNyilv, ListsThisYearAndKeepsTheRegisterCurrent) {
  DialogGuard d;
  f_->InduloElsoalaphelyzet();
  f_->show();
  EXPECT_EQ(Sorok(), QStringList({"2", "3"}));
  // 1000 + 500 from the two listed rows; the 100 of the 2001 certificate is not counted.
  EXPECT_EQ(f_->OsszBrutto, 1500);
  EXPECT_EQ(f_->windowTitle(), "Teljesítési igazolások áttekintése (2 db)");
  EXPECT_TRUE(f_->SorSzin(1).isValid());  // invoiced
  EXPECT_FALSE(f_->SorSzin(0).isValid());

  // Modify: the issuing window opens on the row and the list returns to it.
  Valaszt(2);
  // Both windows open during the click below, so their handlers must be registered before it, in
  // the order of appearance.
  d->window([](QDialog& w) {
     auto& k = dynamic_cast<TTigkiallitForm&>(w);
     EXPECT_EQ(k.ModositandoID, 2);
     EXPECT_EQ(k.DBUgyfelnev->text(), "Idei Bt.");
     k.DBUgyfelnev->setReadOnly(false);
     k.DBUgyfelnev->setText("Idei Bt. (új név)");
     k.ActMentesExecute();
   }).window([](QDialog& w) {
    auto& p = dynamic_cast<TSimplePanelForm&>(w);
    p.CBNyomtatasKell->setChecked(false);
    p.RendbenBtn->click();
  });
  f_->ModositasClick();
  EXPECT_EQ(f_->wwDBGrid1->AktualisErtek("UGYFELNEV").toString(), "Idei Bt. (új név)");
  EXPECT_EQ(Szam(mc(), "select BUILDNO from TELJIGAZOLAS where ID=2"), 1);

  // Copy: a new number, and the list goes to it.
  d->window([](QDialog& w) {
     auto& k = dynamic_cast<TTigkiallitForm&>(w);
     EXPECT_EQ(k.BetoltendoID, 2);
     EXPECT_EQ(k.ModositandoID, 0);
     k.ActMentesExecute();
   }).window([](QDialog& w) {
    auto& p = dynamic_cast<TSimplePanelForm&>(w);
    p.CBNyomtatasKell->setChecked(false);
    p.RendbenBtn->click();
  });
  f_->MasolasClick();
  EXPECT_EQ(Sorok(), QStringList({"2", "3", "4"}));  // the copy is dated today
  EXPECT_EQ(f_->AktualisKulcs(), 4);

  // Delete: after the question every row of the certificate is gone.
  Valaszt(3);
  d->answer(platform::Answer::Yes, "törölni szeretné ezt a teljesítési igazolást");
  f_->TorlesClick();
  EXPECT_EQ(Sorok(), QStringList({"2", "4"}));
  // The header is keyed by ID, the other two tables by FEJID. The address rows also need the type
  // 'I' in the condition.
  for (const char* t : {"TELJIGAZOLAS where ID=3", "TELJIGAZOLASTETEL where FEJID=3", "CIMBONTAS where FEJTIPUS='I' and FEJID=3"})
    EXPECT_EQ(Szam(mc(), QString("select count(*) from ") + t), 0) << t;
  // IDs 1, 2 and 4 remain: the 2001 certificate is still stored although the list doesn't show it.
  EXPECT_EQ(Szam(mc(), "select count(*) from TELJIGAZOLAS"), 3);
}

TEST_F(TigNyilv, PrintsTheCurrentCertificateAndAddressesItsEnvelope) {
  DialogGuard d;
  f_->InduloElsoalaphelyzet();
  f_->show();
  Valaszt(3);
  const QString pdf = env_->path() + "/tig.pdf";
  d->window([&](QDialog& w) {
    // The cast to a reference throws if a different window opens, so a wrong window cannot pass
    // unnoticed.
    auto& p = dynamic_cast<TPreviewForm&>(w);
    EXPECT_TRUE(report::writePdf(p.Dokumentum(), pdf));
    w.reject();
  });
  f_->BizNyomtatasActExecute();
  const QString szoveg = testsupport::pdfText(pdf);
  EXPECT_TRUE(szoveg.contains("Számlázott Zrt.")) << szoveg.toStdString();
  EXPECT_TRUE(szoveg.contains("Munka"));

  // The export: titles, the certificates and the sum row, money with the currency shown.
  const QString xls = env_->path() + "/tig.xls";
  // The first reply names the target file, the second declines to open it after the export.
  d->fileName(xls).answer(platform::Answer::No, "megnyitni");
  f_->ExcelActExecute();
  xls::WorkbookReader r;
  ASSERT_TRUE(r.open(xls));
  EXPECT_EQ(r.cell("A1").value.toString(), "Sorszám");
  // Row 1 holds the titles and rows 2 and 3 the certificates, so A3 is the ID of the second one
  // and the sum falls in row 4.
  EXPECT_EQ(r.cell("A3").value.toInt(), 3);
  EXPECT_DOUBLE_EQ(r.cell("F4").value.toDouble(), 1500);  // =SUM over the two rows
  EXPECT_TRUE(r.cell("F2").numberFormat.contains("Ft"));
  r.close();

  // A typed partner without a split address: the name and the customer block, in capitals.
  Valaszt(3);
  d->window([](QDialog& w) {
    EXPECT_EQ(dynamic_cast<TBoritekForm&>(w).Memo1->toPlainText().split('\n').first(), "SZÁMLÁZOTT ZRT.");
    w.reject();
  });
  f_->BoritekActExecute();
}

// The first word's box on the first page of a PDF, in millimetres (pdftotext -bbox).
QRectF SzoHelye(const QString& pdf, const QString& szo) {
  QProcess p;
  p.start("pdftotext", {"-bbox", pdf, "-"});
  // A null rectangle stands for a timeout after 20 seconds as well as for a word not found;
  // callers test it with isNull.
  if (!p.waitForFinished(20000)) return {};
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  const QRegularExpression re(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  for (auto it = re.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    // The whole word must match, including case, which is why the caller asks for the capitals
    // printed on the envelope.
    if (m.captured(5) != szo) continue;
    // pdftotext reports points of 1/72 inch, so 72 points become 25.4 mm.
    const double mm = 25.4 / 72;
    return QRectF(QPointF(m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm),
                  QPointF(m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm));
  }
  return {};
}

TEST_F(TigNyilv, TheEnvelopeAddressSitsInTheWindowOfEachSize) {
  DialogGuard d;
  f_->show();
  Valaszt(2);
  struct Meret {
    const char* gomb;
    double magas, szeles;
  };
  for (const Meret m : {Meret{"RBLA4", 110, 220}, {"RBLC6", 114, 162}, {"RBLC65", 114, 229}, {"RBLC5", 162, 229}}) {
    SCOPED_TRACE(m.gomb);
    const QString pdf = env_->path() + "/boritek.pdf";
    // Without this, a failed write would leave the previous size's PDF to be measured.
    QFile::remove(pdf);
    d->window([&](QDialog& w) {
      auto& b = dynamic_cast<TBoritekForm&>(w);
      b.findChild<QRadioButton*>(m.gomb)->setChecked(true);
      // Registered from inside the envelope window's handler, because the preview opens only when
      // RendbenActExecute runs below.
      d->window([&](QDialog& e) {
        EXPECT_TRUE(report::writePdf(dynamic_cast<TPreviewForm&>(e).Dokumentum(), pdf));
        e.reject();
      });
      b.RendbenActExecute();
      w.reject();
    });
    f_->BoritekActExecute();
    EXPECT_NEAR(testsupport::pdfPageSizeMm(pdf).width(), m.szeles, 1);
    // The addressee's window: from the middle of the printable height down, from 10 mm right of
    // the printable middle to the right margin.
    const QRectF r = SzoHelye(pdf, "IDEI");
    ASSERT_FALSE(r.isNull());
    // Half the printable height plus the 15 mm top margin: for RBLA4 (110 - 30) / 2 + 15 = 55 mm,
    // for RBLC5 81 mm.
    EXPECT_NEAR(r.top(), (m.magas - 30) / 2 + 15, 3);
    EXPECT_NEAR(r.left(), (m.szeles - 30) / 2 + 10, 3);
    EXPECT_LT(r.right(), m.szeles - 15);
    EXPECT_LT(r.bottom(), m.magas - 15);
  }
}

TEST_F(TigNyilv, HidingInvoicedOnesAndTheSingleCertificateView) {
  DialogGuard d;
  // Written before the register takes its starting state, so the invoiced ID 3 is already left out
  // of the first list.
  RegistryIr(1, "Beállítások", "Mar szamlazott teljesitesi igazolasok elrejtese", "1");
  f_->InduloElsoalaphelyzet();
  f_->show();
  EXPECT_EQ(Sorok(), QStringList({"2"}));
  f_->reject();
  // Closing the register also removes its temporary table.
  EXPECT_FALSE(mc().tableExists("tempteljigazolasok"));

  TTignyilvForm egy(szuro_.get());
  // Set before show, this lists the one certificate even though it dates from 2001, outside the
  // current year.
  egy.EgyetlenTIGID = 1;
  egy.show();
  EXPECT_EQ(egy.SorokSzama(), 1);
  d->expectMessage("Figyelmeztetés", "Teljesítési igazolás tételeinek listája");
  egy.SzuresClick();
}

}  // namespace
