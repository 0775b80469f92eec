// The invoice register: the first-opening period, the filter through its dialog, the hidden
// cancelled pairs, the calculated columns and colours, the totals and the status follow-up.
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/mainform.h"
#include "core/mainform_state.h"
#include "core/registry.h"
#include "core/ui/ablaknyitok.h"
#include "invoicing/szamlanyilv.h"
#include "invoicing/szamlaszures.h"
#include "taxreport/navonlineszamla.h"
#include "tests/invoicing/szamla_fixture.h"
#include "tests/support/scripteddialogs.h"

namespace {

// Opens the invoice register on four invoices and checks what it lists, adds up and shows. SetUp
// stores a paid invoice, an invoice with the storno that cancels it, and one from the last day of
// the previous year. A register that is just shown lists all four, while InduloElsoalaphelyzet
// called before show narrows it to the current year. Modal windows are answered by callbacks that
// must be registered before the call that opens them, because that call returns after the window
// has closed.
class Szamlanyilv : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    // The first-opening period is the current year, so the invoices are dated relative to today
    // instead of to a fixed year.
    ev_ = QDate::currentDate().year();
    SzamlaSor s;
    s.szam = QString("A%1/00001").arg(ev_);
    s.kelt = QDate(ev_, 1, 10);
    s.esedekes = QDate(ev_, 1, 20);
    s.brutto = s.fizetendo = 1270;
    s.kiegyenlites = QDate(ev_, 1, 15);
    s.kiegyenlitve = 1270;
    Szamla(s);
    // A fresh record, so the payment of the first invoice does not carry over to this one.
    s = SzamlaSor{};
    s.szam = QString("A%1/00002").arg(ev_);
    s.kelt = QDate(ev_, 1, 10);
    s.esedekes = QDate(ev_, 1, 20);
    s.brutto = s.fizetendo = 635.5;
    Szamla(s);
    // The record is deliberately carried on here: the storno keeps the due date of the invoice it
    // cancels and changes its number, marks, amount and issue date.
    s.szam = QString("A%1/00003").arg(ev_);
    s.jelzo = "S";
    s.hivatkozas = QString("A%1/00002").arg(ev_);
    // The opposite amount makes the pair cancel out in the totals: 1270 + 635.5 - 635.5 = 1270.
    s.brutto = s.fizetendo = -635.5;
    s.kelt = QDate(ev_, 1, 11);
    Szamla(s);
    s = SzamlaSor{};
    s.szam = QString("A%1/00009").arg(ev_ - 1);
    // One day before the current year starts, so it lies just outside the first-opening period.
    s.kelt = QDate(ev_ - 1, 12, 31);
    Szamla(s);
    ASSERT_TRUE(mc().exec("update szamla set peldanyszam=1"));
  }
  // Reads the invoice numbers row by row from the grid, so comparisons check the order as well as
  // the content.
  static QStringList Szamok(TSzamlanyilvForm& f) {
    QStringList r;
    for (int i = 0; i < f.SorokSzama(); ++i) r << f.wwDBGrid1->Ertek(i, "SZAMLASZAM").toString();
    return r;
  }
  int ev_ = 0;
};

TEST_F(Szamlanyilv, OpensOnThisYearSortedByDateAndNumberWithTotals) {
  TSzamlanyilvForm f(nullptr);
  // Sets the first-opening period before the window builds its list; without this call the
  // previous year's invoice would be listed too.
  f.InduloElsoalaphelyzet();
  f.show();
  // The first two share the issue date of 10 January, so their numbers decide the order.
  EXPECT_EQ(Szamok(f), (QStringList{QString("A%1/00001").arg(ev_), QString("A%1/00002").arg(ev_),
                                    QString("A%1/00003").arg(ev_)}));
  EXPECT_EQ(f.windowTitle(), "Számlák áttekintése (3 számla)");
  // On the last row, in the partner's column (where typing searches).
  EXPECT_EQ(f.wwDBGrid1->currentIndex().row(), 2);
  EXPECT_EQ(f.wwDBGrid1->currentIndex().column(), f.wwDBGrid1->MezoOszlop("UGYFELNEV"));
  EXPECT_TRUE(f.szurtlistajelzo->isVisible());
  EXPECT_DOUBLE_EQ(f.Osszeg("BRUTTO"), 1270);
  // Row 2 is the storno, and its state names the invoice it cancels.
  EXPECT_EQ(f.Szamitott(2, "ALLAPOT"), QString("Érvénytelenített számla: A%1/00002").arg(ev_));
  EXPECT_EQ(f.Szamitott(0, "CALCSZLATIPUS"), "Papír");
  // The model counts columns by the fields of its record, so the position is looked up there by
  // field name.
  const QModelIndex kelt = f.wwDBGrid1->Modell()->index(0, f.wwDBGrid1->Modell()->record().indexOf("KELT"));
  EXPECT_EQ(kelt.data().toString(), QString("%1.01.10.").arg(ev_));
  // Amounts as every amount of the program writes them, the same as the footer's total.
  const QModelIndex brutto = f.wwDBGrid1->Modell()->index(0, f.wwDBGrid1->Modell()->record().indexOf("BRUTTO"));
  // The edit role gives the raw number and the default role the text on the screen, so one can be
  // checked against the other.
  EXPECT_EQ(brutto.data().toString(), SzamFormaz(Munkamenet().VegosszegTizedes, brutto.data(Qt::EditRole).toDouble()) + " Ft");
  EXPECT_EQ(f.LablecSzoveg("BRUTTO"), SzamFormaz(Munkamenet().VegosszegTizedes, 1270) + " Ft");
  EXPECT_EQ(f.SorSzin(2), WindowsSzin(Munkamenet().SzinStorno));
  // Without a filter the previous year's invoice appears as the fourth row.
  f.SzuresKiActExecute();
  EXPECT_EQ(f.SorokSzama(), 4);
  // The reporting state column only once online reporting is set up.
  const int nav = f.wwDBGrid1->MezoOszlop("CALCNAVSTATUS");
  EXPECT_TRUE(f.wwDBGrid1->isColumnHidden(nav));
  ASSERT_TRUE(BeallitasIr("NAVONLINE-USER", "tech"));
  // The column appears after a refresh, not at the moment the setting is written.
  f.FrissitActExecute();
  EXPECT_FALSE(f.wwDBGrid1->isColumnHidden(nav));
  f.close();
}

TEST_F(Szamlanyilv, OtherWindowsOpenItOnOneInvoiceOnePartnerOrOneProduct) {
  // One invoice gets partner 7, so opening by partner has a single match.
  ASSERT_TRUE(mc().exec(QString("update szamla set ugyfelid=7 where szamlaszam='A%1/00001'").arg(ev_)));
  testsupport::DialogGuard g;
  // Registers the openers that other windows call by name. The empty functions at the end of the
  // test take both away again.
  SzamlanyilvAblakRegisztralasa({});
  // The first argument selects the kind of opening: 2 comes with an invoice number, 3 with a
  // partner's id and name.
  struct Eset {
    QVariantList argumentumok;
    QStringList szamok;
  } esetek[] = {
      {{2, QString("A%1/00002").arg(ev_)}, {QString("A%1/00002").arg(ev_)}},
      {{2, QString("A%1/0000").arg(ev_)}, {}},  // exact match: a prefix is no invoice
      {{2, QString("A%1/00009").arg(ev_ - 1)}, {QString("A%1/00009").arg(ev_ - 1)}},  // any period
      {{3, 7, "Partner"}, {QString("A%1/00001").arg(ev_)}},
  };
  for (const Eset& e : esetek) {
    QStringList latott;
    // Must be in place before the opening call, which does not return until the window is closed.
    // The list is read inside, while the form exists.
    g->window([&](QDialog& d) {
      latott = Szamok(static_cast<TSzamlanyilvForm&>(d));
      d.reject();
    });
    // True means that the window opened, even if its list is empty and it was closed by rejecting.
    EXPECT_TRUE(ParameteresAblakMegnyitas(foablak::kSzamlanyilv, nullptr, e.argumentumok).toBool());
    EXPECT_EQ(latott, e.szamok) << e.argumentumok.value(1).toString().toStdString();
  }
  // The product register's name for one product's invoices.
  ASSERT_TRUE(mc().exec("insert into szamlatetel (szamlafejid,termekid,termeknev,mee,mennyiseg,egysegarnetto,egysegarbrutto,"
                        "netto,afa,brutto,origegysegarnetto,origegysegarbrutto,afakod,kedvezmeny) select id,9,'Csavar','db',1,1,1,"
                        "1,0,1,1,1,1,0 from szamla where szamlaszam like '%00002'"))
      << mc().lastError().toStdString();
  {
    QStringList latott;
    g->window([&](QDialog& d) {
      latott = Szamok(static_cast<TSzamlanyilvForm&>(d));
      d.reject();
    });
    EXPECT_TRUE(ParameteresAblakMegnyitas("SzamlanyilvTermekForm", nullptr, {9, "Csavar"}).toBool());
    EXPECT_EQ(latott, QStringList{QString("A%1/00002").arg(ev_)});
  }
  // No number: nothing opens.
  EXPECT_FALSE(ParameteresAblakMegnyitas(foablak::kSzamlanyilv, nullptr, {2, QString()}).toBool());
  ParameteresAblakNyitoRegisztral(foablak::kSzamlanyilv, {});
  ParameteresAblakNyitoRegisztral("SzamlanyilvTermekForm", {});
}

TEST_F(Szamlanyilv, LogWindowStepsToTheNearestReportedInvoiceInTheListsOrder) {
  // Looks up the id by number, padding the serial to five digits: 1 becomes 00001.
  auto id = [this](int ev, int n) {
    return Szam(mc(), QString("select id from szamla where szamlaszam='A%1/%2'").arg(ev).arg(n, 5, 10, QChar('0')));
  };
  // The first and third invoices get a reporting status; the second and the previous year's stay
  // without one and have to be stepped over.
  ASSERT_TRUE(mc().exec(QString("update szamla set navstatus=10 where id=%1").arg(id(ev_, 1))));
  ASSERT_TRUE(mc().exec(QString("update szamla set navstatus=20 where id=%1").arg(id(ev_, 3))));
  TSzamlanyilvForm f(nullptr);
  f.show();  // every period: A(-1)/9, A/1, A/2, A/3
  ASSERT_EQ(f.SorokSzama(), 4);
  // indexOfMethod finds methods known to Qt's meta-object system by their exact signature, so
  // renaming the method or changing its parameters breaks the opener without a compile error.
  EXPECT_GE(f.metaObject()->indexOfMethod("NavLeptetes(int,int)"), 0);  // what the log window's opener looks for
  // A starting invoice, a direction of 1 or -1, and the invoice the step must end on.
  struct Eset {
    int honnan, irany, hova;
  } esetek[] = {
      {id(ev_, 1), 1, id(ev_, 3)},   // over an unreported one
      {id(ev_, 3), -1, id(ev_, 1)},
      {id(ev_, 1), -1, id(ev_, 1)},  // only unreported ones before it: back on the shown one
      {id(ev_, 3), 1, id(ev_, 3)},   // the last row
  };
  for (const Eset& e : esetek) {
    EXPECT_EQ(f.NavLeptetes(e.honnan, e.irany), e.hova);
    // The returned id and the row selected in the list must agree.
    EXPECT_EQ(f.AktualisKulcs(), e.hova);
    EXPECT_TRUE(f.wwDBGrid1->isEnabled());
  }
  f.close();
}

TEST_F(Szamlanyilv, PerformanceDatePeriodLeavesTheIssueDateOpen) {
  ASSERT_TRUE(RegistryIr(1, "Beállítások", "Számla szűrés felajánlás mező", "TELJESITES"));
  TSzamlanyilvForm f(nullptr);
  f.InduloElsoalaphelyzet();
  // An invalid QDate stands for an open limit, so the issue date does not narrow the list.
  EXPECT_FALSE(f.Szuro.KeltTol.isValid());
  EXPECT_EQ(f.Szuro.TeljesitesTol, QDate(ev_, 1, 1));
  EXPECT_EQ(f.Szuro.TeljesitesIg, QDate(ev_, 12, 31));
  // Written again so that the performance date does not remain the chosen field.
  ASSERT_TRUE(RegistryIr(1, "Beállítások", "Számla szűrés felajánlás mező", "UGYFELNEV"));
}

TEST_F(Szamlanyilv, FilterDialogHidesTheCancelledPairAndItsTotals) {
  testsupport::DialogGuard g;
  TSzamlanyilvForm f(nullptr);
  f.show();
  g->window([](QDialog& d) {
    auto& s = static_cast<TSzamlaSzuresForm&>(d);
    // One box covers the storno and the other the invoice it cancelled; with both off the whole
    // pair disappears.
    s.CBStorno->setChecked(false);
    s.CBStornozott->setChecked(false);
    s.RendbenActExecute();
  });
  ASSERT_TRUE(f.SzuresMeghivasa(false));
  EXPECT_EQ(Szamok(f), (QStringList{QString("A%1/00009").arg(ev_ - 1), QString("A%1/00001").arg(ev_)}));
  // The two remaining invoices have a gross of 1270 each.
  EXPECT_DOUBLE_EQ(f.Osszeg("BRUTTO"), 2540);
  g->window([](QDialog& d) { d.reject(); });
  // Rejecting the dialog returns false and leaves the earlier filter in force, so two rows remain.
  EXPECT_FALSE(f.SzuresMeghivasa(false));
  EXPECT_EQ(f.SorokSzama(), 2);
  f.close();
}

TEST_F(Szamlanyilv, RaisedStatusFlagIsServedOnceAtTheNextBuild) {
  testsupport::DialogGuard g;
  TNavUnit nav;
  // Tag is the flag: 1 asks the register for a status follow-up, and the register sets it back to
  // 0 when it takes the request.
  nav.NavStatusTimer->Tag = 1;
  // No technical user here: the follow-up says so, which shows that it ran.
  g->expectMessage("Figyelmeztetés", "NAV Online számla rendszer kapcsolódáshoz");
  // An interval of 100 seconds keeps the timer running but not firing during the test, so it can
  // be seen that the register stops it.
  nav.NavStatusTimer->start(100000);
  // The unit is declared before the form, so it is destroyed after the form that holds a pointer
  // to it.
  TSzamlanyilvForm f(&nav);
  f.show();
  // The list is there before the follow-up has asked anything.
  EXPECT_EQ(f.SorokSzama(), 4);
  EXPECT_TRUE(g->messages().isEmpty());
  EXPECT_EQ(nav.NavStatusTimer->Tag, 0);
  EXPECT_FALSE(nav.NavStatusTimer->isActive());
  // Raised again before the first has run: it waits for the build after it.
  nav.NavStatusTimer->Tag = 1;
  f.FrissitActExecute();
  EXPECT_EQ(nav.NavStatusTimer->Tag, 1);
  // The follow-up waits in the event queue, so it runs here and not while the list is being built.
  QCoreApplication::processEvents();
  EXPECT_EQ(g->messages().size(), 1);
  // The window must be usable again once the follow-up has finished.
  EXPECT_TRUE(f.isEnabled());
  g->expectMessage("Figyelmeztetés", "NAV Online számla rendszer kapcsolódáshoz");
  f.FrissitActExecute();  // served now
  QCoreApplication::processEvents();
  EXPECT_EQ(nav.NavStatusTimer->Tag, 0);
  EXPECT_EQ(g->messages().size(), 2);
  f.FrissitActExecute();  // the flag is down: no further follow-up
  QCoreApplication::processEvents();
  EXPECT_EQ(g->messages().size(), 2);
  f.close();
}

}  // namespace
