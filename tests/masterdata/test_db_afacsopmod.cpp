// The bulk VAT key change on a company database of the test engine.
#include <QApplication>

#include "core/mainform_state.h"
#include "masterdata/afacsopmod.h"
#include "tests/invoicing/szamla_fixture.h"
#include "tests/support/scripteddialogs.h"

namespace {

// Sets up a session with whole-number unit prices and looks up the 27 % and 5 % keys by short
// name, so the tests do not depend on fixed IDs.
class AfaCsopMod : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    Munkamenet().FelhasznaloID = 1;
    Munkamenet().EgysegarTizedes = 0;
    k27_ = Kulcs("27%");
    k5_ = Kulcs("5%");
  }
  void TearDown() override {
    // The session state outlives the test, so it is put back to its defaults before the base
    // fixture closes down.
    Munkamenet() = TMainFormState{};
    SzamlaTest::TearDown();
  }
  int Kulcs(const char* rovid) { return Szam(mc(), QString("select ID from AFAKULCS where ROVIDNEV='%1'").arg(rovid)); }
  // An ID that is not in the list makes findData return -1, which clears the selection instead of
  // failing.
  static void Valaszt(QComboBox* c, int id) { c->setCurrentIndex(c->findData(id)); }
  // "afakod netto brutto buildno" of a product.
  QString Sor(int id) {
    auto q = mc().select(QString("select AFAKOD, NETTOAR, BRUTTOAR, BUILDNO from TERMEK where ID=%1").arg(id));
    if (!q || !q->next()) return {};
    // Fifteen significant digits keep large prices out of exponent form, so 9e10 reads
    // 90000000000. A key other than the two known ones shows as "?".
    return QString("%1 %2 %3 %4").arg(q->value(0).toInt() == k27_ ? "27" : q->value(0).toInt() == k5_ ? "5" : "?")
        .arg(QString::number(q->value(1).toDouble(), 'g', 15), QString::number(q->value(2).toDouble(), 'g', 15))
        .arg(q->value(3).toInt());
  }
  int k27_ = 0, k5_ = 0;
};

TEST_F(AfaCsopMod, MovesEveryProductOfTheKeyKeepingTheChosenPrice) {
  const int a = Termek("Kávé", 1000, 1270, k27_);
  const int b = Termek("Tea", 1000, 1270, k27_);
  const int rejtett = Termek("Régi", 200, 254, k27_);
  ASSERT_TRUE(mc().exec(QString("update TERMEK set TOROLT='T' where ID=%1").arg(rejtett)));
  const int mas = Termek("Kenyér", 100, 105, k5_);
  // The mode is the index in BruttoModeCombo: 0 keeps the net price, 1 keeps the gross.
  struct Eset {
    int mod;
    QStringList vart;
  };
  // The rounds build on each other. First 1000 net becomes 1050 gross at 5 %; then 1050 gross at
  // 27 % holds 223.2 of VAT, rounded to 223, leaving 827 net. Each round raises BUILDNO by one,
  // and the product marked deleted moves as well.
  for (const Eset& e : {Eset{0, {"5 1000 1050 1", "5 1000 1050 1", "5 200 210 1"}},
                        Eset{1, {"27 827 1050 2", "27 827 1050 2", "27 165 210 2"}}}) {
    testsupport::DialogGuard d;
    d->expectMessage("Információ", "sikeresen befejeződött");
    TAfacsopmodForm f;
    f.show();
    EXPECT_TRUE(f.RB1->isChecked());
    Valaszt(f.Afakulcsrol, e.mod == 0 ? k27_ : k5_);
    Valaszt(f.Afakulcsra, e.mod == 0 ? k5_ : k27_);
    f.BruttoModeCombo->setCurrentIndex(e.mod);
    f.RendbenActExecute();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(QStringList({Sor(a), Sor(b), Sor(rejtett)}), e.vart);
  }
  // Gross kept at whole numbers: 105 at 27 % holds 22.32 of VAT, rounded to 22.
  EXPECT_EQ(Sor(mas), "27 83 105 1");
}

TEST_F(AfaCsopMod, OnlyTheFilteredListAndAConcurrentChangeIsReportedAndKept) {
  const int a = Termek("Kávé", 1000, 1270, k27_);
  const int b = Termek("Tea", 1000, 1270, k27_);
  const int kint = Termek("Kakaó", 1000, 1270, k27_);
  // The condition 1=0 matches no product, so the list starts empty and the insert below decides
  // what it holds.
  ASSERT_TRUE(mc().createWorkingCopy("temptermekek", "TERMEK", "1=0"));
  ASSERT_TRUE(mc().exec(QString("insert into temptermekek (ID,MEGNEVEZES,MEE,NETTOAR,BRUTTOAR) select ID,MEGNEVEZES,MEE,"
                                "NETTOAR,BRUTTOAR from TERMEK where ID in (%1,%2)").arg(a).arg(b)))
      << mc().lastError().toStdString();
  testsupport::DialogGuard d;
  d->expectMessage("Figyelmeztetés", QString("időközben módosította, ezért nem lettek átállítva (sorszám): %1").arg(b));
  d->expectMessage("Információ", "sikeresen befejeződött");
  TAfacsopmodForm f;
  // Set before show, because the form is expected to come up with RB2 already chosen.
  f.SzurtLista = true;
  // The hook changes the second product after the form has read it. Its BUILDNO is then 7 instead
  // of the 0 that was read, which is how the test stands in for another user.
  f.OlvasasUtan = [&] { ASSERT_TRUE(mc().exec(QString("update TERMEK set NETTOAR=900, BUILDNO=7 where ID=%1").arg(b))); };
  f.show();
  EXPECT_TRUE(f.RB2->isChecked());
  Valaszt(f.Afakulcsrol, k27_);
  Valaszt(f.Afakulcsra, k5_);
  f.RendbenActExecute();
  EXPECT_EQ(Sor(a), "5 1000 1050 1");
  EXPECT_EQ(Sor(b), "27 900 1270 7");
  // The third product has the same key but is not in the filtered list, so it stays as it was.
  EXPECT_EQ(Sor(kint), "27 1000 1270 0");
  EXPECT_EQ(f.Kihagyott, QList<int>{b});
}

TEST_F(AfaCsopMod, RefusesMissingOrEqualKeysAndSkipsOverflowingPrices) {
  const int a = Termek("Kávé", 1000, 1270, k27_);
  // At 27 % a kept net of 9e10 would need a gross of 114300000000.
  const int nagy = Termek("Hajó", 9e10, 9e10, k5_);
  {
    testsupport::DialogGuard d;
    TAfacsopmodForm f;
    f.show();
    d->expectMessage("Figyelmeztetés", "Kérem, adja meg az ÁFA kulcsot!");
    // Refusals come in a fixed order: source key, target key, then equality. Each leaves the form
    // open, and a missing key gets the focus.
    f.RendbenActExecute();
    EXPECT_EQ(f.focusWidget(), f.Afakulcsrol);
    Valaszt(f.Afakulcsrol, k27_);
    d->expectMessage("Figyelmeztetés", "Kérem, adja meg az ÁFA kulcsot!");
    f.RendbenActExecute();
    EXPECT_EQ(f.focusWidget(), f.Afakulcsra);
    Valaszt(f.Afakulcsra, k27_);
    d->expectMessage("Figyelmeztetés", "A két ÁFA kulcs nem lehet azonos!");
    f.RendbenActExecute();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Sor(a), "27 1000 1270 0");
    f.reject();
  }
  testsupport::DialogGuard d;
  // A skipped product is named by its ID, yet the run still ends with the success message.
  d->expectMessage("Figyelmeztetés", QString("(sorszám: %1) áfakulcsának átállítása nem lehetséges").arg(nagy));
  d->expectMessage("Információ", "sikeresen befejeződött");
  TAfacsopmodForm f;
  f.show();
  Valaszt(f.Afakulcsrol, k5_);
  Valaszt(f.Afakulcsra, k27_);
  f.RendbenActExecute();
  EXPECT_EQ(Sor(nagy), "5 90000000000 90000000000 0");
}

}  // namespace
