// The invoice picker of an offset: the presets of the issuing window, and the checks of the
// choice against the buyer and the new invoice's decimal settings.
#include <QPushButton>

#include "core/mainform_state.h"
#include "invoicing/szamlatalloz.h"
#include "tests/invoicing/szamla_fixture.h"
#include "tests/support/scripteddialogs.h"

namespace {

using platform::Answer;

// Every test starts from the same eight invoices. The offer for buyer 7 contains two of them, and
// the others each miss a condition such as settlement, age, buyer or a positive amount.
class SzamlaTalloz : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    struct Sor {
      const char* szam;
      int ugyfel;
      const char* nev;
      QDate kelt;
      bool kiegyenlitett;
      double brutto;
      const char* jelzo;
    };
    for (const Sor& s : {Sor{"A2024/00001", 7, "Hét Kft.", QDate(2024, 2, 1), true, 1270, ""},
                         Sor{"A2024/00002", 7, "Hét Kft.", QDate(2024, 3, 1), false, 1270, ""},  // open
                         Sor{"A2023/00003", 7, "Hét Kft.", QDate(2023, 1, 1), true, 500, ""},
                         Sor{"A2022/00004", 7, "Hét Kft.", QDate(2022, 12, 31), true, 500, ""},  // too old
                         Sor{"A2024/00005", 8, "Nyolc Bt.", QDate(2024, 2, 1), true, 800, ""},
                         Sor{"A2024/00006", 7, "Hét Kft.", QDate(2024, 2, 2), true, 0, ""},      // nothing to offset
                         Sor{"A2024/00007", 7, "Hét Kft.", QDate(2024, 2, 3), true, -1270, "S"},
                         Sor{"A2024/00008", 0, "Kézi Név", QDate(2024, 2, 4), true, 900, ""}}) {
      SzamlaSor r;
      r.szam = s.szam;
      r.ugyfel = s.ugyfel;
      r.ugyfelnev = s.nev;
      r.kelt = s.kelt;
      r.esedekes = s.kelt.addDays(10);
      r.brutto = r.fizetendo = s.brutto;
      // A settled invoice has its full gross amount paid and a settlement date five days after
      // issue. An open one has 0 paid and no date set here.
      r.kiegyenlitve = s.kiegyenlitett ? s.brutto : 0;
      if (s.kiegyenlitett) r.kiegyenlites = s.kelt.addDays(5);
      r.jelzo = s.jelzo;
      if (r.jelzo == "S") r.hivatkozas = "A2024/00002";
      Szamla(r);
    }
    // Uniform decimals, equal to those passed to Elokeszites, keep the decimal check quiet until a
    // test changes one invoice.
    ASSERT_TRUE(mc().exec("update szamla set peldanyszam=1, tizedesbeallitasok='0000'"));
  }
  // Rows are read in grid order, so comparing the list checks the sorting too.
  static QStringList Szamok(TSzamlaTallozForm& f) {
    QStringList r;
    for (int i = 0; i < f.SorokSzama(); ++i) r << f.wwDBGrid1->Ertek(i, "SZAMLASZAM").toString();
    return r;
  }
  // A failed assert leaves just this helper, and the calling test goes on with whatever row was
  // current.
  static void Sorra(TSzamlaTallozForm& f, const QString& szam) { ASSERT_TRUE(f.wwDBGrid1->Pozicional("SZAMLASZAM", szam)); }
};

TEST_F(SzamlaTalloz, OffersTheBuyersSettledNormalInvoicesSinceLastYear) {
  TSzamlaTallozForm f;
  // With an issue date in May 2024 the offer begins on 1 January 2023: A2023/00003 of that very
  // day is in, A2022/00004 of the day before is out.
  f.Elokeszites(7, " Hét Kft. ", QDate(2024, 5, 10), "0000");
  f.show();
  EXPECT_EQ(Szamok(f), (QStringList{"A2023/00003", "A2024/00001"}));
  EXPECT_EQ(f.windowTitle(), "Számla kiválasztása");
  Sorra(f, "A2024/00001");
  f.KivalasztActExecute();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(f.AktualisKulcs(), Szam(mc(), "select id from szamla where szamlaszam='A2024/00001'"));
  f.SzuresKiActExecute();
  EXPECT_EQ(f.SorokSzama(), 8);
  f.close();
}

TEST_F(SzamlaTalloz, AnotherBuyerAsksAndFinerDecimalsRefuse) {
  testsupport::DialogGuard g;
  TSzamlaTallozForm f;
  // Buyer id 0 means a hand-typed buyer, so the invoice is matched by name.
  f.Elokeszites(0, "Kézi Név", QDate(2024, 5, 10), "0000");
  f.show();
  EXPECT_EQ(Szamok(f), QStringList{"A2024/00008"});
  // Without the filter the list also shows other buyers' invoices, which is how a wrong one can be
  // chosen.
  f.SzuresKiActExecute();
  Sorra(f, "A2024/00005");
  g->answer(Answer::No, "A kiválasztott számla egy másik partnerhez tartozik!\nBiztos benne");
  f.KivalasztActExecute();
  EXPECT_NE(f.result(), QDialog::Accepted);
  // By partner id when the buyer is a master partner.
  f.VartUgyfelID = 7;
  g->answer(Answer::No, "Ügyfélkód alapján");
  f.KivalasztActExecute();
  EXPECT_NE(f.result(), QDialog::Accepted);
  ASSERT_TRUE(mc().exec("update szamla set tizedesbeallitasok='0220' where szamlaszam='A2024/00008'"));
  // The update went straight to the database, so the list has to be read again before the row is
  // chosen.
  f.FrissitActExecute();
  Sorra(f, "A2024/00008");
  // Back to matching by name, where "Kézi Név" fits and no partner question comes before the
  // decimal check.
  f.VartUgyfelID = 0;
  // The chosen invoice has two settings at 2. Raising this one to 2 as well leaves the unit price
  // as the sole finer setting, so the message must not mention the subtotal.
  f.UjTizedesek.reszosszeg = 2;
  g->expectMessage("Figyelmeztetés", "Az egységár tizedes száma jelenleg: 0, a kiválasztott bizonylaton: 2.\n");
  f.KivalasztActExecute();
  EXPECT_NE(f.result(), QDialog::Accepted);
  EXPECT_FALSE(g->messages().last().text.contains("részösszeg"));
  f.close();
}

TEST_F(SzamlaTalloz, EmptyListChoosesNothing) {
  testsupport::DialogGuard g;
  TSzamlaTallozForm f;
  // No invoice belongs to buyer 99, so there is no current row, and choosing must warn instead of
  // accepting.
  f.Elokeszites(99, "Senki", QDate(2024, 5, 10), "0000");
  f.show();
  EXPECT_EQ(f.SorokSzama(), 0);
  g->expectMessage("Figyelmeztetés", "Válasszon ki egy számlát");
  f.KivalasztActExecute();
  EXPECT_NE(f.result(), QDialog::Accepted);
  f.close();
}

}  // namespace
