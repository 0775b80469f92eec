// The certificate item list over a few certificates, with the certificate library's filter
// dialog: the first period on the performance date, the invoiced/not invoiced choice, the
// filter switched off, the sort's tie-breaks, the row's certificate and the working table
// dropped on closing.
#include <gtest/gtest.h>

#include "certificates/ablakok.h"
#include "certificates/tigszures.h"
#include "core/mainform.h"
#include "core/mainform_state.h"
#include "core/ui/ablaknyitok.h"
#include "reports/tigteteleslista.h"
#include "tests/reports/szamla_fixture.h"

namespace {

class TigTetelek : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    Munkamenet().ReszosszegTizedes = 0;
    Munkamenet().FelhasznaloID = 1;
    const QDate ma = QDate::currentDate();
    tig(1, "Alfa Kft.", ma, "A2024/00007", {{"Csavar", 100}, {"Anya", 50}});
    tig(2, "Béta Bt.", ma, QString(), {{QString::fromUtf8("Alátét"), 10}});
    tig(3, "Alfa Kft.", ma, QString(), {{"Csavar", 20}});
    tig(4, "Alfa Kft.", ma.addYears(-1), "B2020/00001", {{"Régi", 5}});
    CertificatesAblakokRegisztralasa();
  }
  void TearDown() override {
    for (const char* n : {foablak::kTignyilv, kTigszures, foablak::kTigKiallit}) ParameteresAblakNyitoRegisztral(n, nullptr);
    SzamlaTest::TearDown();
  }
  void tig(int id, const char* nev, const QDate& kelt, const QString& szamla, const QList<QPair<QString, double>>& sorok) {
    beszur("TELJIGAZOLAS", {{"ID", id}, {"KIALLITONEV", "K"}, {"KIALLITOADATOK", "K"}, {"UGYFELNEV", QString::fromUtf8(nev)},
                            {"UGYFELADATOK", "V"}, {"KELT", kelt}, {"TIZEDESBEALLITASOK", "0000"},
                            {"SZAMLAKESZULT", szamla.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(szamla)}});
    for (const auto& [termek, netto] : sorok)
      beszur("TELJIGAZOLASTETEL", {{"FEJID", id}, {"TERMEKNEV", termek}, {"MEE", "db"}, {"MENNYISEG", 1.0}, {"NETTO", netto},
                                   {"AFA", netto * 0.27}, {"BRUTTO", netto * 1.27}, {"AFAKOD", afa("27%")}});
  }
  static QStringList oszlop(const TListaAblak& w, const char* mezo) {
    QStringList l;
    for (int r = 0; r < w.SorokSzama(); ++r) l << w.wwDBGrid1->Ertek(r, mezo).toString();
    return l;
  }
  testsupport::DialogGuard dialogs_;
};

TEST_F(TigTetelek, PeriodInvoicedChoiceFilterOffAndTieBreaks) {
  std::unique_ptr<QObject> szuro(ParameteresAblakMegnyitas(kTigszures, nullptr, {}).value<QObject*>());
  ASSERT_TRUE(szuro);
  auto& d = dynamic_cast<TTigszuresForm&>(*szuro);
  TTigteteleslistaForm w(szuro.get());
  w.InduloElsoalaphelyzet();
  w.show();
  // This year's certificates only, by performance date; the lines' amounts and totals.
  EXPECT_EQ(oszlop(w, "FEJID"), (QStringList{"1", "1", "2", "3"}));
  EXPECT_EQ(w.Osszeg("NETTO"), 180);
  EXPECT_EQ(w.KozosMee, "db");
  EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Teljesítési igazolás-tételek listája (4 tétel)"));

  // Partner name descending: one partner's lines by certificate number, then line id, descending.
  w.Rendezes("UGYFELNEV", "DESC");
  EXPECT_EQ(oszlop(w, "FEJID"), (QStringList{"2", "3", "1", "1"}));
  EXPECT_EQ(oszlop(w, "TERMEKNEV").mid(2), (QStringList{"Anya", "Csavar"}));

  // Invoiced under a number beginning with the text; not yet invoiced.
  d.ComboSzamlaKeszult->setCurrentIndex(0);
  d.celszamlaszam->setText("A2024");
  w.Frissites();
  EXPECT_EQ(oszlop(w, "FEJID"), (QStringList{"1", "1"}));
  EXPECT_FALSE(w.szurtlistajelzo->isHidden());
  d.ComboSzamlaKeszult->setCurrentIndex(1);
  w.Frissites();
  EXPECT_EQ(oszlop(w, "FEJID"), (QStringList{"2", "3"}));

  // Switching the filter off clears the dates too: every certificate line.
  w.SzuresKiActExecute();
  EXPECT_EQ(w.SorokSzama(), 5);
  EXPECT_EQ(w.Osszeg("NETTO"), 185);

  w.reject();
  EXPECT_FALSE(w.Kapcsolat().select("select count(*) from tempteljigazolastetelek"));
}

TEST_F(TigTetelek, RowOpensItsCertificateAndDataSheetsRefuseFreeRows) {
  std::unique_ptr<QObject> szuro(ParameteresAblakMegnyitas(kTigszures, nullptr, {}).value<QObject*>());
  TTigteteleslistaForm w(szuro.get());
  w.show();
  QVariantList kapott;
  ParameteresAblakNyitoRegisztral(foablak::kTignyilv, [&](QWidget*, const QVariantList& p) {
    kapott = p;
    return QVariant(true);
  });
  w.wwDBGrid1->Pozicional("TERMEKNEV", QString::fromUtf8("Alátét"));
  w.AlapMuvelet();
  EXPECT_EQ(kapott.value(0).toMap().value("EgyetlenTIGID").toInt(), 2);
  dialogs_->expectMessage(QString::fromUtf8("Figyelmeztetés"), "Ennek a partnernek nincs adatlapja!");
  w.PartnerAdatlapActExecute();
  dialogs_->expectMessage(QString::fromUtf8("Figyelmeztetés"), QString::fromUtf8("Ennek a tételnek nincs adatlapja!"));
  w.TermekAdatlapActExecute();
  dialogs_->verifyDone();
  w.reject();
}

}  // namespace
