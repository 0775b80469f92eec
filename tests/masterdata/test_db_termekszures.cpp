// The product filter's conditions and its kept state, on a company database of the test engine.
#include <QApplication>
#include <QTest>

#include "core/mainform_state.h"
#include "masterdata/termekszures.h"
#include "tests/invoicing/szamla_fixture.h"
#include "tests/support/scripteddialogs.h"

namespace {

// The three products overlap so that the filters pick different sets: kave_ and regi_ share the
// name Kávé, kave_ and tea_ share the code K1, only tea_ is in the group Italok, and only regi_ is
// marked TOROLT='T'.
class TermekSzures : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    Munkamenet().FelhasznaloID = 1;
    ASSERT_TRUE(mc().exec("insert into CSOPORTOK (MEGNEVEZES,TIPUS) values ('Italok','T')"));
    italok_ = Szam(mc(), "select ID from CSOPORTOK where MEGNEVEZES='Italok'");
    kave_ = Termek("Kávé", 100, 127, 1, false, "K1");
    tea_ = Termek("Tea", 50, 64, 1, true, "K1");
    regi_ = Termek("Kávé", 10, 13, 1, false, "R9");
    ASSERT_TRUE(mc().exec(QString("update TERMEK set CSOPORT1=%1 where ID=%2").arg(italok_).arg(tea_)));
    ASSERT_TRUE(mc().exec(QString("update TERMEK set TOROLT='T' where ID=%1").arg(regi_)));
  }
  void TearDown() override {
    // The session state outlives the test, so user 1 would otherwise carry over into the next one.
    Munkamenet() = TMainFormState{};
    SzamlaTest::TearDown();
  }
  // Runs the conditions the form builds as real SQL. The pieces are joined without a separator
  // after t.id>0, so each must bring its own connecting word and refer to the table as t. A failed
  // query is reported and gives an empty list.
  QList<int> Lista(const TTermekSzuresForm& f) {
    QStringList sql, leiras;
    f.Feltetelek(sql, leiras);
    QList<int> ids;
    auto q = mc().select("select t.id from termek t where t.id>0 " + sql.join(QString()) + " order by t.id");
    EXPECT_TRUE(q.has_value()) << mc().lastError().toStdString() << sql.join(QString()).toStdString();
    while (q && q->next()) ids << q->value(0).toInt();
    return ids;
  }
  static void Pipal(QListWidget* l, const QString& felirat) {
    for (int i = 0; i < l->count(); ++i)
      if (l->item(i)->text() == felirat) l->item(i)->setCheckState(Qt::Checked);
  }
  int italok_ = 0, kave_ = 0, tea_ = 0, regi_ = 0;
};

TEST_F(TermekSzures, ConditionsOfTheDialogAndItsSpecialModes) {
  testsupport::DialogGuard d;
  TTermekSzuresForm f;
  f.StatuszCombo->setCurrentIndex(0);
  EXPECT_EQ(Lista(f), QList<int>({kave_, tea_}));
  f.show();
  Pipal(f.TermekCsop1CLB, "(Üres)");
  f.RendbenBtnClick();
  EXPECT_EQ(Lista(f), QList<int>({kave_}));
  f.SzuresKiBtnClick();
  EXPECT_EQ(Lista(f), QList<int>({kave_, tea_, regi_}));
  struct Eset {
    std::function<void(TTermekSzuresForm&)> beallit;
    QList<int> vart;
  };
  // The expected lists follow from the fixture: the net prices are 100, 50 and 10, so the range 20
  // to 60 leaves only tea_.
  for (const Eset& e : {
           Eset{[](TTermekSzuresForm& x) { x.DuplaMegnevezes = true; }, {kave_, regi_}},
           Eset{[](TTermekSzuresForm& x) { x.DuplaTermekkod = true; }, {kave_, tea_}},
           Eset{[this](TTermekSzuresForm& x) { x.BizonylatTermekei = QString("select %1|1. teszt").arg(tea_); }, {tea_}},
           Eset{[](TTermekSzuresForm& x) { x.NincsKedvezmenyCombo->setCurrentIndex(0); }, {tea_}},
           Eset{[](TTermekSzuresForm& x) { x.StatuszCombo->setCurrentIndex(1); }, {regi_}},
           Eset{[](TTermekSzuresForm& x) { x.nettoartol->setText("20"); x.nettoarig->setText("60"); }, {tea_}},
           Eset{[](TTermekSzuresForm& x) {
                  // Differs from the stored Kávé only in case, so the match must ignore case for
                  // the accented letter as well.
                  x.megnevezes->setText("kÁV");
                  x.megnevezesszurmod->setCurrentIndex(0);
                },
                {kave_, regi_}},
           Eset{[](TTermekSzuresForm& x) { x.megnevezes->setText("'; drop table termek; --"); }, {}},
       }) {
    // Settings must not add up from case to case. Clearing also lifts the limit on TOROLT: the
    // double-name case expects regi_ beside kave_.
    f.SzuresTorlese();
    e.beallit(f);
    EXPECT_EQ(Lista(f), e.vart);
  }
  // The quote in the last case must have been taken as text; had it ended the SQL string, the
  // query could have broken or the table gone.
  EXPECT_EQ(Szam(mc(), "select count(*) from TERMEK"), 3);
  // Szűrés KI ends a special mode too.
  f.DuplaMegnevezes = true;
  f.SzuresKiBtnClick();
  EXPECT_FALSE(f.DuplaMegnevezes);
  QTest::keyClicks(f.kodtol, "1a2");
  EXPECT_EQ(f.kodtol->text(), "12");
  f.reject();
}

TEST_F(TermekSzures, AKeptFilterComesBackWithItsTicksEvenAfterTheGroupsChanged) {
  testsupport::DialogGuard d;
  TTermekSzuroAdatok adatok;
  TSzuresCsopArray csop, afa;
  {
    TTermekSzuresForm f;
    f.StatuszCombo->setCurrentIndex(0);
    f.TermekSzuroAdatokBetoltese(adatok, csop, afa);  // never saved: nothing changes
    EXPECT_EQ(f.StatuszCombo->currentIndex(), 0);
    EXPECT_EQ(Lista(f), QList<int>({kave_, tea_}));
    f.show();
    Pipal(f.TermekCsop1CLB, "Italok");
    f.megnevezes->setText("T");
    f.RendbenBtnClick();
    f.TermekSzuroAdatokElmentese(adatok, csop, afa);
  }
  EXPECT_TRUE(adatok.Ervenyes);
  ASSERT_TRUE(mc().exec(QString("update CSOPORTOK set MEGNEVEZES='Átnevezett' where ID=%1").arg(italok_)));
  // The first form was destroyed with its block, so what was set there has to come back through
  // adatok, csop and afa.
  TTermekSzuresForm f;
  f.TermekSzuroAdatokBetoltese(adatok, csop, afa);
  f.show();
  EXPECT_EQ(f.megnevezes->text(), "T");
  // CSOPORTOK no longer has a group of this name, so the single Italok entry and its tick come
  // from the kept data, and the conditions must still find tea_.
  const auto talalt = f.TermekCsop1CLB->findItems("Italok", Qt::MatchExactly);
  ASSERT_EQ(talalt.size(), 1);
  EXPECT_EQ(talalt[0]->checkState(), Qt::Checked);
  EXPECT_EQ(Lista(f), QList<int>({tea_}));
  f.reject();
}

}  // namespace
