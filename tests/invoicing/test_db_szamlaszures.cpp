// The invoice filter dialog: what it loads from and saves to the caller's record and groups,
// the record's conditions on a few invoices, the searches, the periods and the checks of OK.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "core/common_kerekites.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "core/ui/ablaknyitok.h"
#include "invoicing/szamlakiallittetel.h"
#include "invoicing/szamlaszures.h"
#include "taxreport/navonlineszamla.h"
#include "tests/invoicing/szamla_fixture.h"
#include "tests/support/scripteddialogs.h"

namespace {

// The members below stand for the caller's record and groups. Betolt copies them into a dialog and
// Ment copies the dialog back into them, so a test sets them first, loads, acts on the widgets,
// saves, and then checks the members.
class SzamlaSzures : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    SzamlaSzuroAdatokAlaphelyzet(a_, f_, n_, p_, af_, t_, u_);
    Munkamenet().FelhasznaloID = 1;  // the administrator: every right
  }
  void TearDown() override {
    // The session object outlives the test, so the user id goes back to 0 and the next test does
    // not inherit the administrator's rights.
    Munkamenet().FelhasznaloID = 0;
    // A picker registered by a test may hold references to that test's local variables. The empty
    // function replaces it before anything else can call it.
    ParameteresAblakNyitoRegisztral(kPartnerValaszto, {});
    SzamlaTest::TearDown();
  }
  // The dialog takes the groups as f, u, t, af, p, n, while the reset in SetUp takes f, n, p, af,
  // t, u. They share one type, so a swapped pair compiles without a warning.
  void Betolt(TSzamlaSzuresForm& d) { d.SzuresAdatokBetoltese(a_, f_, u_, t_, af_, p_, n_); }
  void Ment(TSzamlaSzuresForm& d) { d.SzuresAdatokElmentese(a_, f_, u_, t_, af_, p_, n_); }
  static QStringList Bejelolt(const QListWidget* l) {
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
      if (l->item(i)->checkState() == Qt::Checked) r << l->item(i)->text();
    return r;
  }
  static int Sor(const QListWidget* l, const QString& szoveg) {
    for (int i = 0; i < l->count(); ++i)
      if (l->item(i)->text() == szoveg) return i;
    return -1;
  }
  TSzamlaSzuroAdatok a_;
  TSzuresCsopArray f_, n_, p_, af_, t_, u_;
};

TEST_F(SzamlaSzures, EveryFieldSurvivesTheRoundTripAndTheFixedFlagsAreLeftAlone) {
  a_.Szamlaszam = "A2024";
  a_.SzamlaszamMod = 2;
  a_.Ugyfelnev = "Vevő";
  a_.UgyfelnevMod = 3;
  a_.UgyfelID = 17;
  a_.TermekID = 4;
  a_.Termeknev = "Alma";
  a_.TermeknevMod = 3;
  a_.UgyfelIDesNev = true;
  a_.TermekIDesNev = true;
  a_.FelsoMegjegyzes = "fent";
  a_.AlsoMegjegyzesMod = 0;
  a_.SorszamTol = "3";
  a_.SorszamIg = "12";
  a_.BruttoTol = "1 000";
  a_.KintlevosegIg = "50,5";
  a_.KedvezmenyTol = "-5";
  a_.EgysegarIg = "99";
  a_.KeltTol = QDate(2024, 1, 1);
  a_.KiegyenlitesIg = QDate(2024, 12, 31);
  a_.Ervenytelenitett = false;
  a_.Tulfizetes = false;
  a_.SzamlaTipus = 1;
  a_.Nyomtatott = 0;
  a_.Kikuldve = 1;
  a_.Vtsz = "8471";
  a_.TetelMegjegyzes = "x";
  a_.EgysegarFelirat = "Bruttó egységár:";
  const TSzamlaSzuroAdatok elotte = a_;
  TSzamlaSzuresForm d;
  Betolt(d);
  EXPECT_EQ(d.LabelEgysegar->text(), "Bruttó egységár:");
  EXPECT_TRUE(d.Datumok[1]->text().trimmed().isEmpty());  // a null date shows an empty picker
  // Saving goes into a fresh record instead of a_, so a field the dialog forgets to write keeps
  // its default and differs from the loaded value.
  TSzamlaSzuroAdatok b;
  // The two flags get different values here, while the loaded record had both true. A save that
  // wrote either constant or the loaded values into both would be caught.
  b.UgyfelIDesNev = false;
  b.TermekIDesNev = true;
  d.SzuresAdatokElmentese(b, f_, u_, t_, af_, p_, n_);
  EXPECT_FALSE(b.UgyfelIDesNev);
  EXPECT_TRUE(b.TermekIDesNev);
  // Both flags now take the loaded values, so the comparison below judges just the fields that the
  // dialog is meant to write.
  b.UgyfelIDesNev = b.TermekIDesNev = true;
  // Flattening the record to strings lets one comparison cover it and print the differing entry. A
  // new field must be added here by hand, or its loss goes unnoticed.
  const auto mezok = [](const TSzamlaSzuroAdatok& x) {
    return QStringList{x.Szamlaszam, x.Ugyfelnev, x.FelsoMegjegyzes, x.AlsoMegjegyzes, x.Termeknev, x.Termekkod,
                       x.Vtsz, x.Mee, x.TetelMegjegyzes, x.SorszamTol, x.SorszamIg, x.NettoTol, x.BruttoTol,
                       x.KintlevosegIg, x.KedvezmenyTol, x.EgysegarIg, x.EgysegarFelirat,
                       x.KeltTol.toString(Qt::ISODate), x.KeltIg.toString(Qt::ISODate),
                       x.KiegyenlitesIg.toString(Qt::ISODate),
                       QString::asprintf("%d %d %d %d %d %d %d %d %d", x.SzamlaszamMod, x.UgyfelnevMod,
                                         x.FelsoMegjegyzesMod, x.AlsoMegjegyzesMod, x.TermeknevMod, x.TermekkodMod,
                                         x.VtszMod, x.MeeMod, x.TetelMegjegyzesMod),
                       QString::asprintf("%d%d%d%d%d %d%d%d%d%d %d %d %d %d %d %d%d", x.Normal, x.Ervenytelenito,
                                         x.Modosito, x.Ervenytelenitett, x.Modositott, x.HataridobenKiegyenlitett,
                                         x.KesedelmesenKiegyenlitett, x.Kintlevoseg, x.LejartKintlevoseg,
                                         x.Tulfizetes, x.SzamlaTipus, x.Nyomtatott, x.Kikuldve, x.UgyfelID,
                                         x.TermekID, x.UgyfelIDesNev, x.TermekIDesNev)};
  };
  EXPECT_EQ(mezok(b), mezok(elotte));
}

TEST_F(SzamlaSzures, WhatIsTypedFiltersTheInvoices) {
  SzamlaSor s;
  s.szam = "A2024/00001";
  s.ugyfelnev = "Alfa Kft.";
  Szamla(s);
  s.szam = "A2024/00002";
  s.ugyfelnev = "Béta Bt.";
  s.kelt = QDate(2024, 5, 2);
  // The same s is reused, so this gross amount carries over to the third invoice. That is why
  // "gross from" 2000 finds both 00002 and 00003.
  s.brutto = 5000;
  Szamla(s);
  s.szam = "B2024/00003";
  s.ugyfelnev = "Alfa Zrt.";
  s.kelt = QDate(2024, 7, 1);
  s.kiegyenlites = QDate(2024, 7, 2);
  // The paid amount equals the payable one, which makes this the settled invoice that the "only
  // settled" case expects.
  s.kiegyenlitve = s.fizetendo;
  Szamla(s);
  // A case names itself, changes a loaded dialog through beallit, and lists the invoice numbers
  // expected in ascending order.
  struct Eset {
    const char* nev;
    std::function<void(TSzamlaSzuresForm&)> beallit;
    QStringList szamok;
  };
  for (const Eset& e : {
           Eset{"nothing", [](TSzamlaSzuresForm&) {}, {"A2024/00001", "A2024/00002", "B2024/00003"}},
           Eset{"name begins", [](TSzamlaSzuresForm& d) { d.EditUgyfelnev->setText("alfa"); },
                {"A2024/00001", "B2024/00003"}},
           Eset{"number contains",
                [](TSzamlaSzuresForm& d) {
                  // The number case needs a mode change because "B20" is to be found anywhere. The
                  // name case leaves its mode at the default, which matches the beginning and
                  // ignores case: "alfa" finds "Alfa Kft.".
                  d.SzamlaszamMod->setCurrentIndex(2);
                  d.EditSzamlaszam->setText("B20");
                },
                {"B2024/00003"}},
           Eset{"gross from", [](TSzamlaSzuresForm& d) { d.EditBruttoTol->setText("2000"); },
                {"A2024/00002", "B2024/00003"}},
           Eset{"issued in the second quarter", [](TSzamlaSzuresForm& d) {
                  d.Datumok[0]->setDate(QDate(2024, 4, 1));
                  // The third invoice is dated 1 July, one day past this bound, so it drops out
                  // and the one of 2 May remains.
                  d.Datumok[1]->setDate(QDate(2024, 6, 30));
                },
                {"A2024/00002"}},
           Eset{"only settled",
                [](TSzamlaSzuresForm& d) {
                  d.CBKintlevoseg->setChecked(false);
                  d.CBLejartKintlevoseg->setChecked(false);
                },
                {"B2024/00003"}},
           Eset{"quote in a name", [](TSzamlaSzuresForm& d) { d.EditUgyfelnev->setText("x' or 1=1 --"); }, {}},
       }) {
    SCOPED_TRACE(e.nev);
    // Record and groups are rebuilt for every case, so no filter leaks from one case into the
    // next.
    TSzamlaSzuroAdatok a;
    TSzuresCsopArray f, n, p, af, t, u;
    SzamlaSzuroAdatokAlaphelyzet(a, f, n, p, af, t, u);
    TSzamlaSzuresForm d;
    d.SzuresAdatokBetoltese(a, f, u, t, af, p, n);
    e.beallit(d);
    d.SzuresAdatokElmentese(a, f, u, t, af, p, n);
    // Both helpers run before the conditions are built and queried. A failure here ends the test
    // at its cause instead of showing up as a wrong list of invoices.
    ASSERT_TRUE(StornozottSzamlakTemp());
    ASSERT_TRUE(HelyesbitettSzamlakTemp());
    QStringList sql, leiras;
    SzamlaSzuresFeltetelek(sql, leiras, a, f, n, p, u);
    // The conditions are appended after "where 1=1", so each piece has to bring its own "and", and
    // an empty list still leaves valid SQL. The left join keeps invoices whose partner id has no
    // row in ugyfel.
    EXPECT_EQ(Oszlop(mc(), "select sz.szamlaszam from szamla sz left join ugyfel u on u.id=sz.ugyfelid where 1=1 " +
                               sql.join(' ') + " order by sz.szamlaszam"),
              e.szamok);
  }
}

TEST_F(SzamlaSzures, HiddenPaymentMethodLosesItsTickAndNavTicksSurviveAHiddenGroup) {
  ASSERT_TRUE(mc().exec("delete from fizmod"));
  ASSERT_TRUE(mc().exec("insert into fizmod (id,megnevezes) values (1,'Készpénz'),(2,'Átutalás'),(3,'Utánvét')"));
  f_ = {{"1", "Készpénz", true}, {"2", "Átutalás", true}, {"3", "Utánvét", false}};
  // The method is marked deleted after f_ was filled with its tick, as if it had been hidden since
  // the caller last saved its choice.
  ASSERT_TRUE(mc().exec("update fizmod set torolt=1 where id=2"));
  QStringList feliratok;
  TNavUnit::NAVSTATUSCheckboxFeltoltes(n_, feliratok, false);
  n_[3].Bejelolt = true;
  const QString navTick = n_[3].Felirat;
  ASSERT_TRUE(BeallitasIr("NAVONLINE-USER", ""));
  TSzamlaSzuresForm d;
  Betolt(d);
  // isVisible is false for any child of a window that is not shown, so without this the check on
  // GroupNav would pass whatever the dialog did.
  d.show();
  EXPECT_EQ(Bejelolt(d.ListFizmod), QStringList{"Készpénz"});
  EXPECT_EQ(d.ListFizmod->count(), 2);
  EXPECT_FALSE(d.GroupNav->isVisible());
  Ment(d);
  // Saving rebuilds the group from the two listed rows, so f_[1] is now "Utánvét", not the hidden
  // "Átutalás". The assert protects the indexing that follows.
  ASSERT_EQ(f_.size(), 2);
  EXPECT_TRUE(f_[0].Bejelolt);
  EXPECT_FALSE(f_[1].Bejelolt);
  QStringList nav;
  // Collecting every ticked caption catches a lost tick as well as one that was added by mistake.
  for (const auto& r : n_)
    if (r.Bejelolt) nav << r.Felirat;
  EXPECT_EQ(nav, QStringList{navTick});
  d.close();
}

TEST_F(SzamlaSzures, AmountEditsShowThousandsWhileLeftAndKeepTheTypedNumber) {
  // The number of decimals has to be set before loading, because the loaded amounts are compared
  // with a two-decimal mask.
  Munkamenet().VegosszegTizedes = 2;
  a_.NettoTol = "1234567.5";
  a_.AfaIg = "abc";  // not a number: shown and kept as typed
  a_.KedvezmenyTol = "5";
  TSzamlaSzuresForm d;
  Betolt(d);
  EXPECT_EQ(d.EditNettoTol->text(), MaszkosFormazas(",0.00 Ft", 1234567.5));
  // If the formatter handed its input back unchanged, the check above could pass without any
  // masking. This one rules that out.
  EXPECT_NE(d.EditNettoTol->text(), "1234567.5");
  EXPECT_EQ(d.EditAfaIg->text(), "abc");
  EXPECT_EQ(d.EditKedvTol->text(), MaszkosFormazas(",0.00 %", 5));
  if (qEnvironmentVariableIsSet("BRENVIK_KEPMENTES")) {
    d.show();
    d.grab().save("/tmp/register-szures.png");
  }
  // The focus events are sent straight to the edit, so the test does not depend on the window
  // being shown or active.
  QFocusEvent be(QEvent::FocusIn), ki(QEvent::FocusOut);
  QApplication::sendEvent(d.EditNettoTol, &be);
  EXPECT_EQ(d.EditNettoTol->text(), "1234567.5");  // edited as typed
  d.EditNettoTol->setText("2000");
  QApplication::sendEvent(d.EditNettoTol, &ki);
  EXPECT_EQ(d.EditNettoTol->text(), MaszkosFormazas(",0.00 Ft", 2000));
  Ment(d);
  // The saved text is the typed "2000", not the masked text that the edit shows after losing
  // focus.
  EXPECT_EQ(a_.NettoTol, "2000");
  EXPECT_EQ(a_.AfaIg, "abc");
  EXPECT_EQ(a_.KedvezmenyTol, "5");
  EXPECT_TRUE(a_.NettoIg.isEmpty());
  // TearDown does not restore this session setting, so the test puts it back itself.
  Munkamenet().VegosszegTizedes = 0;
}

TEST_F(SzamlaSzures, PickedPartnerSetsTheIdUntilTheNameChanges) {
  QVariantList kapott;
  ParameteresAblakNyitoRegisztral(kPartnerValaszto, [&](QWidget*, const QVariantList& p) {
    kapott = p;
    return QVariant(QVariantMap{{"ID", 42}, {"SZLANEV", "Gamma Kft."}});
  });
  a_.Ugyfelnev = "gam";
  TSzamlaSzuresForm d;
  Betolt(d);
  d.PartnerKeresesExecute();
  EXPECT_EQ(kapott, (QVariantList{0, "gam"}));
  EXPECT_EQ(d.EditUgyfelnev->text(), "Gamma Kft.");
  EXPECT_EQ(d.UgyfelnevMod->currentIndex(), 3);
  EXPECT_EQ(d.UgyfelID(), 42);
  d.PartnerKeresesExecute();  // with an id the picker is preset with it, not with the text
  EXPECT_EQ(kapott, (QVariantList{42, QString()}));
  Ment(d);
  EXPECT_EQ(a_.UgyfelID, 42);
  // A key press counts as typing, whereas setText would not emit textEdited. It adds "x" to the
  // name and clears the id, while the match mode stays at 3.
  QTest::keyClick(d.EditUgyfelnev, Qt::Key_X);
  EXPECT_EQ(d.UgyfelID(), 0);
  Ment(d);
  EXPECT_EQ(a_.UgyfelID, 0);
  EXPECT_EQ(a_.Ugyfelnev, "Gamma Kft.x");
  EXPECT_EQ(a_.UgyfelnevMod, 3);
  // A cancelled pick changes nothing.
  ParameteresAblakNyitoRegisztral(kPartnerValaszto, [](QWidget*, const QVariantList&) { return QVariant(QVariantMap{}); });
  d.PartnerKeresesExecute();
  EXPECT_EQ(d.EditUgyfelnev->text(), "Gamma Kft.x");
}

TEST_F(SzamlaSzures, PickedProductComesFromTheLineEditorsPicker) {
  const int id = Termek("Csavar M6", 10, 12.7);
  TermekValasztas kapott;
  // The swap returns the previous picker. It is restored right after the search, before the
  // checks, because the lambda refers to local variables and TearDown does not undo the swap.
  TermekValaszto regi = TermekValasztoCsere([&](QWidget*, const TermekValasztas& v) {
    kapott = v;
    return id;
  });
  a_.Termeknev = "csav";
  TSzamlaSzuresForm d;
  Betolt(d);
  d.TermekKeresesExecute();
  TermekValasztoCsere(regi);
  EXPECT_EQ(kapott.KeresettNev, "csav");
  EXPECT_EQ(d.EditTermeknev->text(), "Csavar M6");
  EXPECT_EQ(d.TermeknevMod->currentIndex(), 3);
  EXPECT_EQ(d.TermekID(), id);
}

TEST_F(SzamlaSzures, SerialTakesDigitsAndPeriodsFillTheCurrentYear) {
  TSzamlaSzuresForm d;
  Betolt(d);
  d.show();
  d.EditSorszamTol->setFocus();
  QTest::keyClicks(d.EditSorszamTol, "1a2-");
  EXPECT_EQ(d.EditSorszamTol->text(), "12");
  QTest::keyClick(d.EditSorszamTol, Qt::Key_Backspace);
  EXPECT_EQ(d.EditSorszamTol->text(), "1");
  const int ev = QDate::currentDate().year();
  // An old year is entered first to show that the period is taken from today's year and not from
  // the date already in the picker.
  d.Datumok[4]->setDate(QDate(2019, 8, 8));
  // Period 3 fills pickers 4 and 5, and period 1 fills 0 and 1, so period k starts at 2*(k-1).
  // "N2" gives 1 April to 30 June.
  d.IdoszakValasztas(3, "N2");
  EXPECT_EQ(d.Datumok[4]->date(), QDate(ev, 4, 1));
  EXPECT_EQ(d.Datumok[5]->date(), QDate(ev, 6, 30));
  d.IdoszakValasztas(1, "HO02");
  EXPECT_EQ(d.Datumok[0]->date(), QDate(ev, 2, 1));
  // The last day is computed, since February ends on the 28th or the 29th depending on the year in
  // which the test runs.
  EXPECT_EQ(d.Datumok[1]->date(), QDate(ev, 2, QDate(ev, 2, 1).daysInMonth()));
  d.close();
}

TEST_F(SzamlaSzures, OkNeedsAKindAndASettlementStateAndResetWaitsForOk) {
  testsupport::DialogGuard g;
  t_ = {};
  SzuresCsopSQLbol("AFAKULCS", "torolt is null", "kulcs desc, hosszunev", "ID", "HOSSZUNEV", af_, nullptr, false);
  // The next line indexes the group, so an empty tax rate table must stop the test here.
  ASSERT_FALSE(af_.isEmpty());
  af_[0].Bejelolt = true;
  a_.Szamlaszam = "A1";
  TSzamlaSzuresForm d;
  Betolt(d);
  d.show();
  for (QCheckBox* c : {d.CBNormal, d.CBStorno, d.CBHelyesbito, d.CBStornozott, d.CBHelyesbitett}) c->setChecked(false);
  g->expectMessage("Figyelmeztetés", "számla jellegét");
  d.RendbenActExecute();
  EXPECT_TRUE(d.isVisible());
  // One ticked kind is enough to pass the first check, so the next OK reaches the settlement check
  // and its message.
  d.CBStorno->setChecked(true);
  for (QCheckBox* c : {d.CBKiegyenlitett, d.CBKeskiegyenlitett, d.CBKintlevoseg, d.CBLejartKintlevoseg,
                       d.CBTulfizetes})
    c->setChecked(false);
  g->expectMessage("Figyelmeztetés", "kiegyenlítés jellegét");
  d.RendbenActExecute();
  EXPECT_TRUE(d.isVisible());
  d.CBTulfizetes->setChecked(true);
  EXPECT_EQ(Bejelolt(d.ListAfa).size(), 1);
  // Reset changes the widgets and leaves the dialog open. The default ticks satisfy both checks,
  // so the OK below is accepted without a message.
  d.SzuresKiActExecute();
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(d.EditSzamlaszam->text().isEmpty());
  EXPECT_TRUE(d.CBNormal->isChecked());
  EXPECT_TRUE(Bejelolt(d.ListAfa).isEmpty());
  d.RendbenActExecute();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // The caller's record gets the cleared number and tax rate here, through the save that follows
  // acceptance.
  Ment(d);
  EXPECT_TRUE(a_.Szamlaszam.isEmpty());
  EXPECT_FALSE(af_[0].Bejelolt);
}

}  // namespace
