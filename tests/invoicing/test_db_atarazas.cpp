// The discount or surcharge on all lines of a working invoice.
#include <QApplication>
#include <QTest>

#include "invoicing/bizonylatatarazas.h"
#include "tests/invoicing/szamla_fixture.h"
#include "tests/support/scripteddialogs.h"

namespace {

// Exercises the form that gives all lines of a working invoice one discount, with a negative value
// meaning a surcharge. SetUp creates the line table empty, since the condition 1=0 matches no row,
// and adds a product on which discounts are banned. Each test inserts lines straight into that
// table, sets the field of the form and confirms it. The stored lines are then read back, so the
// checks cover what was written and not what the window shows.
class Atarazas : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    ASSERT_TRUE(mc().createWorkingCopy("tempszamlatetel", "SZAMLATETEL", "1=0"));
    tiltott_ = Termek("Akciós", 500, 635, 1, true);
  }
  // Writes the original unit prices but neither the current unit prices nor the totals, so the
  // amounts a test later reads are those the form calculated.
  qint64 Sor(int termek, double origNetto, double origBrutto, double mennyiseg, int afakod, double kedvezmeny = 0) {
    EXPECT_TRUE(mc().exec(QString("insert into tempszamlatetel (SZAMLAFEJID,TERMEKID,TERMEKNEV,MEE,MENNYISEG,"
                                  "ORIGEGYSEGARNETTO,ORIGEGYSEGARBRUTTO,AFAKOD,KEDVEZMENY) values (0,%1,'t','db',%2,%3,%4,%5,%6)")
                              .arg(termek)
                              .arg(mennyiseg)
                              .arg(origNetto)
                              .arg(origBrutto)
                              .arg(afakod)
                              .arg(kedvezmeny)));
    return mc().lastInsertId("tempszamlatetel");
  }
  QList<double> Ertekek(qint64 id) {
    // The column order fixes the indexes used by the tests: [0] is the discount and [2] the net
    // total.
    auto q = mc().select("select KEDVEZMENY,EGYSEGARNETTO,NETTO,AFA,BRUTTO,EGYSEGARBRUTTO from tempszamlatetel where ID=" +
                         QString::number(id));
    EXPECT_TRUE(q && q->next());
    QList<double> l;
    for (int i = 0; i < 6; ++i) l << q->value(i).toDouble();
    return l;
  }
  int tiltott_ = 0;
};

TEST_F(Atarazas, DiscountOnEveryLineButTheBannedProducts) {
  const qint64 a = Sor(0, 1000, 1270, 3, 1);
  const qint64 b = Sor(tiltott_, 500, 635, 2, 1, 5);
  TBizonylatAtarazasForm f;
  f.show();
  EXPECT_EQ(f.EditKedvezmeny->value(), 0);  // the lines differ
  f.EditKedvezmeny->setValue(10);
  {
    testsupport::DialogGuard d;
    d->expectMessage("Figyelmeztetés", "A bizonylat 1 olyan sort tartalmazott, ahol a kedvezményt nem lehetett alkalmazni");
    QApplication::setActiveWindow(&f);
    // Confirms through the key press, while the later steps call RendbenActExecute directly.
    QTest::keyClick(&f, Qt::Key_F10);
  }
  EXPECT_EQ(f.result(), QDialog::Accepted);
  // 1000 less 10 % is 900, times 3 is 2700; 27 % VAT adds 729, giving 3429, or 1143 a piece.
  EXPECT_EQ(Ertekek(a), QList<double>({10, 900, 2700, 729, 3429, 1143}));
  // The banned line loses even the 5 % it had before: 2 x 500 = 1000 net.
  EXPECT_EQ(Ertekek(b), QList<double>({0, 500, 1000, 270, 1270, 635}));

  // A surcharge reaches the banned product too; the field then starts from the shared value.
  TBizonylatAtarazasForm g;
  g.show();
  g.EditKedvezmeny->setValue(-50);
  g.RendbenActExecute();
  // 500 plus 50 % is 750, times 2 is 1500; with 405 VAT that is 1905, or 952.5 a piece.
  EXPECT_EQ(Ertekek(b), QList<double>({-50, 750, 1500, 405, 1905, 952.5}));
  TBizonylatAtarazasForm h;
  h.show();
  EXPECT_EQ(h.EditKedvezmeny->value(), -50);
  // Zero after confirmation puts every line back to its undiscounted price; "No" changes nothing.
  h.EditKedvezmeny->setValue(0);
  {
    testsupport::DialogGuard d;
    d->answer(platform::Answer::No, "Biztos benne, hogy nem ad meg kedvezményt?");
    h.RendbenActExecute();
  }
  EXPECT_EQ(Ertekek(a)[0], -50);
  {
    testsupport::DialogGuard d;
    d->answer(platform::Answer::Yes);
    h.RendbenActExecute();
  }
  EXPECT_EQ(Ertekek(a), QList<double>({0, 1000, 3000, 810, 3810, 1270}));
}

TEST_F(Atarazas, GrossPricingAndAFailureThatChangesNothing) {
  ASSERT_TRUE(BeallitasIr("Bruttóár használat", "1"));
  const qint64 a = Sor(0, 0, 10, 1, 3);  // 5 %
  TBizonylatAtarazasForm f;
  f.show();
  f.EditKedvezmeny->setValue(-50);
  f.RendbenActExecute();
  // The gross price leads here: 10 plus 50 % is 15, its 5 % VAT content of 0.71 rounds to 1, and
  // 14 remains as net.
  EXPECT_EQ(Ertekek(a), QList<double>({-50, 14, 14, 1, 15, 15}));
  // A failing second line leaves the first as it was.
  const qint64 b = Sor(0, 0, 100, 1, 3);
  // Both engines get a trigger that rejects only the update of line b, so line a alone could have
  // been saved.
  if (testsupport::usingPostgres()) {
    ASSERT_TRUE(mc().exec("create function tiltas() returns trigger language plpgsql as "
                          "$$ begin raise exception 'tiltva'; end $$"));
    ASSERT_TRUE(mc().exec("create trigger zar before update on tempszamlatetel for each row when (NEW.ID=" +
                          QString::number(b) + ") execute function tiltas()"));
  } else {
    ASSERT_TRUE(mc().exec("create temp trigger zar before update on tempszamlatetel when NEW.ID=" + QString::number(b) +
                          " begin select raise(abort, 'tiltva'); end"));
  }
  TBizonylatAtarazasForm g;
  g.show();
  g.EditKedvezmeny->setValue(20);
  testsupport::DialogGuard d;
  d->expectMessage("Figyelmeztetés", "Nem sikerült a kedvezmény tömeges beállítása! Próbálja újra!");
  g.RendbenActExecute();
  EXPECT_NE(g.result(), QDialog::Accepted);
  // The window stays open after the failure, so the user can try again.
  EXPECT_TRUE(g.isVisible());
  // Still the earlier surcharge, not 20: the lines are saved together or not at all.
  EXPECT_EQ(Ertekek(a)[0], -50);
}

TEST_F(Atarazas, ALineWhoseVatKeyWasRemovedStopsTheRepricing) {
  const qint64 a = Sor(0, 1000, 1270, 1, 1);
  // No VAT key has the ID 999, so this line cannot be repriced.
  Sor(0, 1000, 1270, 1, 999);
  TBizonylatAtarazasForm f;
  f.show();
  f.EditKedvezmeny->setValue(10);
  testsupport::DialogGuard d;
  d->expectMessage("Figyelmeztetés", "Nem sikerült a kedvezmény tömeges beállítása! Próbálja újra!");
  f.RendbenActExecute();
  EXPECT_EQ(Ertekek(a)[0], 0);
  // The net total was never filled in either, so the valid line was not saved on its own.
  EXPECT_EQ(Ertekek(a)[2], 0);
}

}  // namespace
