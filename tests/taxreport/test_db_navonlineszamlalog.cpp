// The reporting log window of one invoice: advice and menu by state, the hand-made steps and
// what they write, the guards against a changed state, a support computer and unannulled
// references.
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QTest>

#include "core/common.h"
#include "platform/widgets/registergrid.h"

#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "taxreport/navonlineszamla.h"
#include "taxreport/ui/navonlineszamlalog.h"
#include "tests/invoicing/szamla_fixture.h"
#include "tests/support/scripteddialogs.h"

namespace {

using platform::Answer;

// Drives the log window over invoice rows in the test database and checks what each menu step
// leaves behind. A test stores an invoice with Szamla, opens the window with Nyit and calls the
// window's click handlers directly. The results are read from three places: navstatus in szamla,
// the navlog rows through Naplo, and feladva_, where the replaced send and query callbacks record
// their calls instead of reaching the authority. Answers and expected messages are scripted before
// the click that raises them. A direct change of the row stays unknown to an open window until it
// reloads.
class NavLogAblak : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    nav_ = std::make_unique<TNavUnit>();
  }
  // HelpdeskGep lives in Munkamenet(), outside the fixture, so a test that switches it on would
  // otherwise pass it to the next one. The window is destroyed before nav_ because it was
  // constructed on that object.
  void TearDown() override {
    Munkamenet().HelpdeskGep = false;
    ablak_.reset();
    nav_.reset();
    SzamlaTest::TearDown();
  }
  // A non-empty hivatkozas turns the row into a storno of that number. The reporting state and the
  // e-invoice file are written by a separate update, where an empty eszamla becomes NULL and not
  // an empty text.
  int Szamla(int navStatus, const QString& eszamla = QString(), const QString& szam = "A2024/00001",
             const QString& hivatkozas = QString()) {
    SzamlaSor s;
    s.szam = szam;
    s.hivatkozas = hivatkozas;
    s.jelzo = hivatkozas.isEmpty() ? QString() : QStringLiteral("S");
    const int id = SzamlaTest::Szamla(s);
    EXPECT_TRUE(mc().exec("update szamla set navstatus=?, eszamlafile=? where id=?",
                          {navStatus, eszamla.isEmpty() ? QVariant() : QVariant(eszamla), id}));
    return id;
  }
  // SzamlaID and both callbacks are set before show(), so the window has them when it first
  // appears. Each call replaces ablak_, which leaves a reference returned by an earlier call
  // dangling.
  TNAVOnlineszamlaLogForm& Nyit(int id) {
    ablak_ = std::make_unique<TNAVOnlineszamlaLogForm>(*nav_);
    ablak_->SzamlaID = id;
    // The state is read from the database at the moment of the call, so an entry such as "7:90"
    // proves that 90 was already stored when the sending of invoice 7 began.
    ablak_->Feladas = [this](int sz) { feladva_ << QString("%1:%2").arg(sz).arg(Szam(mc(), QString("select navstatus from szamla where id=%1").arg(sz))); };
    ablak_->AllapotLekerdezes = [this](int sz) { feladva_ << QString("lekerdez %1").arg(sz); };
    ablak_->show();
    return *ablak_;
  }
  // A cell of the log grid as shown: its text and its background.
  static QString Cella(TNAVOnlineszamlaLogForm& f, int sor, const QString& mezo) {
    return f.wwDBGrid1->Modell()->index(sor, f.wwDBGrid1->MezoOszlop(mezo)).data().toString();
  }
  // A row without a status colour gives an invalid QColor, which a test can tell apart from any
  // real background.
  static QColor Hatter(TNAVOnlineszamlaLogForm& f, int sor) {
    return f.wwDBGrid1->Modell()->index(sor, 0).data(Qt::BackgroundRole).value<QColor>();
  }
  // The names come in menu order, so the expected lists depend on the order of the entries too. An
  // action's visible flag can be read without opening the menu.
  QStringList Lathato() const {
    QStringList r;
    for (QAction* a : ablak_->EgyebMenu->actions())
      if (a->isVisible()) r << a->objectName();
    return r;
  }
  // The coalesce calls matter because one NULL would make the whole concatenation NULL. A row with
  // neither transaction id nor remark reads "DONESELECTED||".
  QStringList Naplo(int id) {
    return Oszlop(mc(), QString("select coalesce(status,'')||'|'||coalesce(transactionid,'')||'|'||coalesce(megjegyzes,'') "
                                "from navlog where szamlaid=%1 order by id").arg(id));
  }
  std::unique_ptr<TNavUnit> nav_;
  std::unique_ptr<TNAVOnlineszamlaLogForm> ablak_;
  QStringList feladva_;
};

// The menu depends on the state and on the e-invoice file together. State 1000 offers MenuErvHash
// with a PDF name but not without one, and state 40 offers the conversion to paper for
// "EDI-INVOICE" but nothing for a paper invoice.
TEST_F(NavLogAblak, AdviceAndMenuFollowTheState) {
  struct Eset {
    int allapot;
    const char* eszamla;
    QStringList menu;
    const char* teendo;
  };
  for (const Eset& e : {
           Eset{80, "", {}, "Az alábbi eseménynaplóban"},
           Eset{1, "", {"MenuUjrakuldes"}, "Folytassa a munkát, a program automatikusan"},
           Eset{500, "", {"MenuUjrakuldes", "MenuKeziAdatszolg"}, "A NAV nem fogadta el a beküldött számlát!"},
           Eset{300, "", {"MenuNAVAllapotLeker"}, "a NAV megkapta"},
           Eset{1000, "", {"MenuErvKelte", "MenuErvSzamlaszam", "MenuErvAdattartalom"}, "Nincs további teendője"},
           Eset{1005, "ELECTRONIC", {"MenuErvKelte", "MenuErvSzamlaszam", "MenuErvAdattartalom"}, "A kötelező"},
           Eset{1000, "szamla_A2024_00001.pdf",
                {"MenuErvKelte", "MenuErvSzamlaszam", "MenuErvAdattartalom", "MenuErvHash"}, "Nincs további"},
           Eset{40, "EDI-INVOICE", {"MenuEszamlaAtminosites"}, "A program automatikusan majd"},
           Eset{40, "", {}, "A program automatikusan majd"},
           Eset{360, "", {}, "jóváhagyására vár"},
           Eset{777, "", {}, "Ismeretlen NAV állapot"},
       }) {
    SCOPED_TRACE(e.allapot);
    // The cases share the default invoice number, so the row of the previous case is removed
    // first.
    ASSERT_TRUE(mc().exec("delete from szamla"));
    TNAVOnlineszamlaLogForm& f = Nyit(Szamla(e.allapot, e.eszamla));
    EXPECT_EQ(Lathato(), e.menu);
    EXPECT_EQ(f.EgyebBtn->isVisible(), !e.menu.isEmpty());
    EXPECT_TRUE(f.MemoTeendo->toPlainText().startsWith(QString::fromUtf8(e.teendo)) ||
                f.MemoTeendo->toPlainText().contains(QString::fromUtf8(e.teendo)));
    if (e.allapot == 80) {
      EXPECT_TRUE(f.MemoTeendo->toPlainText().contains("Üzemzavar esetén"));
    }
  }
}

TEST_F(NavLogAblak, MarkAsDoneWritesTheStateAndAGreenLogRow) {
  testsupport::DialogGuard g;
  const int id = Szamla(500);
  ASSERT_TRUE(TNavUnit::NAVLOGBejegyzes(mc(), 0, "", id, "ABORTED", "hibás adószám"));
  TNAVOnlineszamlaLogForm& f = Nyit(id);
  ASSERT_EQ(f.wwDBGrid1->SorokSzama(), 1);
  EXPECT_EQ(Cella(f, 0, "STATUS"), TNavUnit::GetNAVStatusAllapot(500));
  EXPECT_EQ(f.MemoMegjegyzes->toPlainText(), "hibás adószám");
  f.wwDBGrid1->setCurrentIndex(QModelIndex());  // the failed row in its own colour, not the current row's
  EXPECT_EQ(Hatter(f, 0), WindowsSzin(Munkamenet().SzinStatuszSikertelen));
  // Refusing comes first, to show that the question is asked before anything is written: the state
  // is still 500 and Valtozott is still false.
  g->answer(Answer::No, "sikeresnek jelöli");
  f.MenuKeziAdatszolgClick();
  EXPECT_EQ(Szam(mc(), "select navstatus from szamla"), 500);
  EXPECT_FALSE(f.Valtozott);
  g->answer(Answer::Yes, "sikeresnek jelöli");
  f.MenuKeziAdatszolgClick();
  EXPECT_EQ(Szam(mc(), "select navstatus from szamla"), 1010);
  EXPECT_EQ(Naplo(id), (QStringList{"ABORTED||hibás adószám", "DONESELECTED||"}));
  EXPECT_TRUE(f.Valtozott);
  ASSERT_EQ(f.wwDBGrid1->SorokSzama(), 2);
  EXPECT_EQ(f.wwDBGrid1->currentIndex().row(), 1);
  // The step leaves the new row current, and the current row's colour would cover its status
  // colour. Moving to row 0 uncovers the background of row 1.
  f.wwDBGrid1->setCurrentIndex(f.wwDBGrid1->Modell()->index(0, 0));
  EXPECT_EQ(Hatter(f, 1), WindowsSzin(Munkamenet().SzinStatuszSikeres));
  EXPECT_EQ(Lathato(), QStringList());
  // Marking as done is a purely local step: it writes 1010 and a log row but calls neither
  // callback.
  EXPECT_TRUE(feladva_.isEmpty());
}

TEST_F(NavLogAblak, ResendAsksUnlessWaitingAndSetsTheStateBeforeSending) {
  testsupport::DialogGuard g;
  const int id = Szamla(510);
  TNAVOnlineszamlaLogForm& f = Nyit(id);
  EXPECT_EQ(f.MenuUjrakuldes->text(), "Érvénytelenítés újraküldése a NAV-nak");
  g->answer(Answer::Yes, "FIGYELEM!\n\nAz érvénytelenítést csak akkor");
  f.MenuUjrakuldesClick();
  // State 510 is a failed annulment, so resending puts the invoice back to 90 and not to an
  // invoice state. The recorded 90 shows that the update came before the send.
  EXPECT_EQ(feladva_, QStringList{QString("%1:90").arg(id)});
  ASSERT_EQ(g->questions().size(), 1);
  // A waiting invoice is sent at once.
  ASSERT_TRUE(mc().exec("update szamla set navstatus=1"));
  // The window works from the state it last loaded. Without this reload the next click would meet
  // a row that differs from it and be refused as changed meanwhile.
  f.AblakUjratoltes();
  f.MenuUjrakuldesClick();
  EXPECT_EQ(feladva_.last(), QString("%1:1").arg(id));
  EXPECT_EQ(g->questions().size(), 1);
  // Another workstation moved it on meanwhile: nothing is sent.
  ASSERT_TRUE(mc().exec("update szamla set navstatus=500"));
  f.AblakUjratoltes();
  // No reload follows on purpose: the window still believes 500 while the row says 300. The
  // question is asked for the old state, and the check against the row comes after the answer.
  ASSERT_TRUE(mc().exec("update szamla set navstatus=300"));
  g->answer(Answer::Yes, "A számlát csak akkor");
  g->expectMessage("Figyelmeztetés", "időközben megváltozott");
  f.MenuUjrakuldesClick();
  EXPECT_EQ(feladva_.size(), 2);
  EXPECT_EQ(Szam(mc(), "select navstatus from szamla"), 300);
  // The refused step has also refreshed the window, since the menu is now the one of state 300.
  EXPECT_EQ(Lathato(), QStringList{"MenuNAVAllapotLeker"});
  f.MenuNAVAllapotLekerClick();
  EXPECT_EQ(feladva_.last(), QString("lekerdez %1").arg(id));
}

TEST_F(NavLogAblak, AnnulmentWaitsForTheStornoAndLogsItsReason) {
  testsupport::DialogGuard g;
  const int id = Szamla(1000);
  // The storno refers to the first invoice and is itself accepted (1000), which blocks the
  // annulment of its base until it is annulled.
  const int storno = Szamla(1000, QString(), "A2024/00002", "A2024/00001");
  TNAVOnlineszamlaLogForm& f = Nyit(id);
  g->answer(Answer::Yes, "érvényteleníteni kívánja");
  g->expectMessage("Figyelmeztetés", "hivatkozó helyesbítő/stornó számlák");
  f.MenuErvSzamlaszamClick();
  EXPECT_TRUE(feladva_.isEmpty());
  ASSERT_TRUE(mc().exec("update szamla set navstatus=1020 where id=?", {storno}));
  g->answer(Answer::Yes, "érvényteleníteni kívánja");
  f.MenuErvSzamlaszamClick();
  EXPECT_EQ(feladva_, QStringList{QString("%1:90").arg(id)});
  // There is one row although the step was tried twice, so the blocked attempt logged nothing. The
  // code of the reason is kept in the transactionid column, where the annulment document later
  // looks for it.
  EXPECT_EQ(Naplo(id), QStringList{"ANNULSELECTED|INVOICE_NUMBER|Adatszolgáltatás érvénytelenítése téves számlaszám miatt"});
  EXPECT_TRUE(f.Valtozott);
}

TEST_F(NavLogAblak, ElectronicInvoiceBecomesPaperAndIsSentAgain) {
  const int id = Szamla(40, "ELECTRONIC");
  TNAVOnlineszamlaLogForm& f = Nyit(id);
  f.MenuEszamlaAtminositesClick();
  EXPECT_TRUE(mc().scalar("select eszamlafile from szamla").isNull());
  EXPECT_EQ(Naplo(id), QStringList{"OTHER||Elektronikus számla átminősítése papír számlává"});
  // The state stays 40 through the conversion; what changes is eszamlafile, which becomes NULL
  // before the invoice is sent again.
  EXPECT_EQ(feladva_, QStringList{QString("%1:40").arg(id)});
  EXPECT_TRUE(f.Valtozott);
}

TEST_F(NavLogAblak, SupportComputerMayOnlyQueryAndConvert) {
  testsupport::DialogGuard g;
  Munkamenet().HelpdeskGep = true;
  const int id = Szamla(500);
  TNAVOnlineszamlaLogForm& f = Nyit(id);
  // The handlers are called through member pointers, whether or not state 500 shows their menu
  // entries. This proves that the refusal sits in the handlers and does not rely on hidden
  // entries.
  for (auto muvelet : {&TNAVOnlineszamlaLogForm::MenuUjrakuldesClick, &TNAVOnlineszamlaLogForm::MenuKeziAdatszolgClick,
                       &TNAVOnlineszamlaLogForm::MenuErvKelteClick, &TNAVOnlineszamlaLogForm::MenuErvHashClick}) {
    g->expectMessage("Figyelmeztetés", "ezen a számítógépen nem engedélyezett");
    (f.*muvelet)();
  }
  EXPECT_EQ(Szam(mc(), "select navstatus from szamla"), 500);
  EXPECT_TRUE(Naplo(id).isEmpty());
  f.MenuNAVAllapotLekerClick();
  EXPECT_EQ(feladva_, QStringList{QString("lekerdez %1").arg(id)});
}

TEST_F(NavLogAblak, StepsOnlyToAnotherReportedInvoiceOfTheRegister) {
  const int elso = Szamla(1000);
  const int masik = Szamla(500, QString(), "A2024/00002");
  // Built by hand instead of with Nyit, because HivoAblak and Leptetes have to be in place before
  // show().
  TNAVOnlineszamlaLogForm& f = *(ablak_ = std::make_unique<TNAVOnlineszamlaLogForm>(*nav_));
  f.SzamlaID = elso;
  f.HivoAblak = "SzamlanyilvForm";
  // Returning the same id means that there is no invoice in that direction, so stepping back
  // leaves the window where it is.
  f.Leptetes = [&](int id, int irany) { return irany < 0 ? id : masik; };
  f.show();
  EXPECT_TRUE(f.ElozoBtn->isVisible());
  f.ElozoBtnClick();
  EXPECT_EQ(f.SzamlaID, elso);
  f.KovetkezoBtnClick();
  EXPECT_EQ(f.SzamlaID, masik);
  EXPECT_EQ(f.LabelSzamlaszam->text(), "A2024/00002");
  // Without a calling window there is nothing to step through, so the button is hidden. The
  // unknown id 999 gives an empty window, not an error.
  TNAVOnlineszamlaLogForm g(*nav_);
  g.SzamlaID = 999;
  g.show();
  EXPECT_FALSE(g.ElozoBtn->isVisible());
  EXPECT_TRUE(g.LabelSzamlaszam->text().isEmpty());
  EXPECT_EQ(g.wwDBGrid1->SorokSzama(), 0);
}

// The log is a list as every other: Home and End go to the first and last event, the current
// one has the palette's current-row colour before its status colour, and the user's column
// layout is kept under the log's own name.
TEST_F(NavLogAblak, TheLogGridKeepsItsLayoutAndMarksTheCurrentRow) {
  testsupport::DialogGuard g;
  // This colour is session state as well, so the test puts white back at its end.
  Munkamenet().SzinAktualisSor = 0x00FFFF;  // yellow
  const int id = Szamla(1000);
  // Each event carries its own status as remark, so the memo text tells which row is current.
  for (const char* st : {"ISSUED", "TRYSEND", "SENT", "DONE"}) ASSERT_TRUE(TNavUnit::NAVLOGBejegyzes(mc(), 0, "", id, st, st));
  TNAVOnlineszamlaLogForm& f = Nyit(id);
  RegisterGrid* r = f.wwDBGrid1;
  ASSERT_EQ(r->SorokSzama(), 4);
  EXPECT_EQ(r->currentIndex().row(), 3);
  EXPECT_EQ(Hatter(f, 3), WindowsSzin(0x00FFFF));  // the current row before the successful event's colour
  EXPECT_EQ(f.MemoMegjegyzes->toPlainText(), "DONE");
  QTest::keyClick(r, Qt::Key_Home);
  EXPECT_EQ(r->currentIndex().row(), 0);
  EXPECT_EQ(Hatter(f, 0), WindowsSzin(0x00FFFF));
  EXPECT_EQ(Hatter(f, 3), WindowsSzin(Munkamenet().SzinStatuszSikeres));
  EXPECT_FALSE(Hatter(f, 1).isValid());
  EXPECT_EQ(f.MemoMegjegyzes->toPlainText(), "ISSUED");
  QTest::keyClick(r, Qt::Key_End);
  EXPECT_EQ(r->currentIndex().row(), 3);

  // The event column moved first and widened: so it opens again.
  const int esemeny = r->MezoOszlop("STATUS");
  // moveSection takes visual positions while MezoOszlop gives the logical column, hence the
  // conversion through visualIndex.
  r->horizontalHeader()->moveSection(r->horizontalHeader()->visualIndex(esemeny), 0);
  r->horizontalHeader()->resizeSection(r->MezoOszlop("LOGDATUM"), 300);
  f.close();
  TNAVOnlineszamlaLogForm& h = Nyit(id);
  EXPECT_EQ(h.wwDBGrid1->horizontalHeader()->visualIndex(h.wwDBGrid1->MezoOszlop("STATUS")), 0);
  // The width is compared with a tolerance of 10 pixels, since the restored value need not be
  // exact.
  EXPECT_NEAR(h.wwDBGrid1->columnWidth(h.wwDBGrid1->MezoOszlop("LOGDATUM")), 300, 10);
  EXPECT_FALSE(RacsOszlopokBetolt(*h.wwDBGrid1, "NAV eseménynapló").isEmpty());
  Munkamenet().SzinAktualisSor = 0xFFFFFF;
}

}  // namespace
