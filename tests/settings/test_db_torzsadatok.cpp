// Code tables: the browser's delete-or-hide rules and the row editor's checks and writes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include "core/memoszerkeszt.h"
#include "core/sqlhelpers.h"
#include "platform/widgets/linkcimke.h"
#include "settings/torzsfo.h"
#include "settings/torzsmod.h"
#include "tests/invoicing/szamla_fixture.h"
#include "tests/support/ablakmeret.h"
#include "tests/support/scripteddialogs.h"

namespace {

using platform::Answer;

// Drives the code table browser and its row editor on a database prepared by SzamlaTest, and
// checks the rows with SQL afterwards. The browser is steered by choosing a category and placing
// the grid on an id; the editor is opened directly through Szerk or by the browser's own actions.
// Failing queries are provoked by renaming a table or column, which has to be put back before
// later steps read it. Messages and answers are queued on the DialogGuard ahead of the action that
// raises them.
class CodeTables : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    Munkamenet().FelhasznaloID = 1;
  }
  // Table and condition are pasted into the statement, while the values in v are bound. No
  // matching row gives 0, which the editor takes as a new row, so a wrong condition can pass
  // unnoticed.
  static int id(const char* tabla, const char* feltetel, const QVariantList& v = {}) {
    return mc().scalar(QStringLiteral("select ID from %1 where %2").arg(tabla, feltetel), v).toInt();
  }
  // Returns the raw value because the tests need the difference: an invalid value means that the
  // row is gone, a null one that the column is empty.
  static QVariant mezo(const char* tabla, int azon, const char* m) {
    return mc().scalar(QStringLiteral("select %1 from %2 where ID=?").arg(m, tabla), {azon});
  }
  // Product groups ('T') and partner groups ('P') share this table, so their ids come from one
  // sequence and the type alone separates them.
  static int csoport(const QString& nev, const char* tipus) {
    EXPECT_TRUE(mc().exec("insert into CSOPORTOK (MEGNEVEZES,TIPUS) values (?,?)", {nev, tipus}));
    return int(mc().lastInsertId("CSOPORTOK"));
  }
  static int afa(const char* rovid) { return id("AFAKULCS", "ROVIDNEV=?", {QString::fromUtf8(rovid)}); }
  static int fizmod(const char* nev) { return id("FIZMOD", "MEGNEVEZES=?", {QString::fromUtf8(nev)}); }
  // The editor of a row, shown as the browser shows it.
  struct Szerk {
    // The three fields tell the editor which row to load, so they are set before show(). An id of
    // 0 opens an empty editor for a new row.
    Szerk(const char* tabla, const char* kategoria, int tetel) {
      f.Tabla = tabla;
      f.Kategoria = QString::fromUtf8(kategoria);
      f.TetelID = tetel;
      f.show();
    }
    TTorzsModForm f;
  };
};

// Sets up rows that are in use and rows that are not, deletes them all through the browser with
// the same Yes, and checks which were hidden and which removed.
TEST_F(CodeTables, DeleteHidesARowInUseAndDeletesOneNotInUse) {
  testsupport::DialogGuard dialogs;
  const int termekcsop = csoport("Gépek", "T"), partnercsop = csoport("Viszonteladók", "P");
  const int hasznaltTermekcsop = csoport("Anyagok", "T"), hasznaltPartnercsop = csoport("Nagykerek", "P");
  ASSERT_TRUE(mc().exec("insert into MEGJEGYSABLON (MEGNEVEZES,TIPUS) values ('Második','S')"));
  const int sablon = int(mc().lastInsertId("MEGJEGYSABLON"));
  // The same id used by the other kind: a partner in the product group's id, a product in the partner group's.
  const int partner = Ugyfel("Vevő Kft.", "", "");
  // The payment method set here is the use that gets bankkártya hidden instead of deleted.
  ASSERT_TRUE(mc().exec("update UGYFEL set CSOPORT1=?, FIZMODKOD=? where ID=?", {termekcsop, fizmod("bankkártya"), partner}));
  const int termek = Termek("Csavar", 100, 127, afa("5%"));
  ASSERT_TRUE(mc().exec("update TERMEK set CSOPORT1=? where ID=?", {partnercsop, termek}));
  ASSERT_TRUE(mc().exec("update UGYFEL set CSOPORT1=? where ID=?", {hasznaltPartnercsop, Ugyfel("Másik Bt.", "", "")}));
  ASSERT_TRUE(mc().exec("update TERMEK set CSOPORT1=? where ID=?", {hasznaltTermekcsop, Termek("Lemez", 10, 12.7)}));
  // The offer is a text list of ids between commas, not a foreign key, so the in-use test has to
  // search inside it.
  ASSERT_TRUE(mc().exec("insert into BIZONYLATTOMB (TIPUS,ELOTAG,FELAJANLASTIPUS,FELAJANLASIDK) values ('S','P','F',?)",
                        {"," + QString::number(fizmod("postai utánvét")) + ","}));
  const int irsz = id("IRSZ", "IRSZ='1011'");
  ASSERT_GT(irsz, 0);
  const struct {
    const char* kategoria;
    const char* tabla;
    int sor;
    bool rejtett;  // in use: hidden, else deleted
  } esetek[] = {
      {"ÁFA kulcs", "AFAKULCS", afa("5%"), true},             // a product uses it
      {"ÁFA kulcs", "AFAKULCS", afa("18%"), false},
      {"Fizetési mód", "FIZMOD", fizmod("bankkártya"), true},  // a partner
      {"Fizetési mód", "FIZMOD", fizmod("postai utánvét"), true},  // only a pad offers it
      {"Fizetési mód", "FIZMOD", fizmod("készpénz"), false},
      {"Termékcsoport", "CSOPORTOK", termekcsop, false},       // only partners have its id
      {"Partnercsoport", "CSOPORTOK", partnercsop, false},     // only products have its id
      {"Termékcsoport", "CSOPORTOK", hasznaltTermekcsop, true},
      {"Partnercsoport", "CSOPORTOK", hasznaltPartnercsop, true},
      {"Számla sablon", "MEGJEGYSABLON", sablon, false},
      {"Irányítószám", "IRSZ", irsz, false},
  };
  TTorzsfoForm f;
  f.show();
  EXPECT_TRUE(testsupport::ElferAKepernyon(f));
  EXPECT_TRUE(testsupport::SzovegekElfernek(f));
  for (const auto& e : esetek) {
    SCOPED_TRACE(e.kategoria);
    ASSERT_TRUE(f.Kategoria(QString::fromUtf8(e.kategoria)));
    // Read before the delete, because hiding is an update and must raise the version by one; an
    // editor open elsewhere can then notice the change.
    const int verzio = mezo(e.tabla, e.sor, "BUILDNO").toInt();
    ASSERT_TRUE(f.wwDBGrid1->Pozicional("ID", e.sor));
    dialogs->answer(Answer::Yes, "véglegesen törölni");
    // The question is the same in both cases; that the row was hidden is told afterwards.
    if (e.rejtett) dialogs->expectMessage("Figyelmeztetés", "A tétel státusza rejtettre állítva");
    f.TorlesActExecute();
    if (e.rejtett) {
      EXPECT_EQ(mezo(e.tabla, e.sor, "TOROLT").toString(), "T");
      EXPECT_EQ(mezo(e.tabla, e.sor, "BUILDNO").toInt(), verzio + 1);
    } else {
      // An invalid value means that no row has this id any more, so it was deleted and not just
      // marked.
      EXPECT_FALSE(mezo(e.tabla, e.sor, "ID").isValid());
    }
  }
  // Once the product is gone the hidden key is deleted for good.
  ASSERT_TRUE(mc().exec("delete from TERMEK"));
  ASSERT_TRUE(f.Kategoria("ÁFA kulcs"));
  // Finding the row also shows that the browser still lists hidden rows.
  ASSERT_TRUE(f.wwDBGrid1->Pozicional("ID", afa("5%")));
  dialogs->answer(Answer::Yes, "véglegesen törölni");
  f.TorlesActExecute();
  // The helper gives 0 when no key has this short name.
  EXPECT_EQ(afa("5%"), 0);
  // The safe answer is the default of every delete question.
  EXPECT_FALSE(dialogs->questionDefaultsYes().contains(true));
}

// When the in-use test itself fails, the result is unknown and must not be read as "not in use":
// the row has to stay exactly as it was.
TEST_F(CodeTables, AnInUseTestThatCannotRunRefusesTheDeleteAndTheRenameOfAUsedKey) {
  testsupport::DialogGuard dialogs;
  const int termekcsop = csoport("Gépek", "T"), partnercsop = csoport("Viszonteladók", "P");
  // Rows that nothing uses: each would be deleted, but a table its test reads is out of reach.
  const struct {
    const char* kategoria;
    const char* tabla;
    int sor;
    // The table taken away for the case, one that the in-use test of that kind reads.
    const char* elerhetetlen;
  } esetek[] = {
      {"ÁFA kulcs", "AFAKULCS", afa("18%"), "TELJIGAZOLASTETEL"},
      {"Fizetési mód", "FIZMOD", fizmod("készpénz"), "BIZONYLATTOMB"},
      {"Termékcsoport", "CSOPORTOK", termekcsop, "TERMEK"},
      {"Partnercsoport", "CSOPORTOK", partnercsop, "UGYFEL"},
  };
  TTorzsfoForm f;
  f.show();
  for (const auto& e : esetek) {
    SCOPED_TRACE(e.kategoria);
    ASSERT_TRUE(f.Kategoria(QString::fromUtf8(e.kategoria)));
    ASSERT_TRUE(f.wwDBGrid1->Pozicional("ID", e.sor));
    // Renamed after the grid has been placed on the row, so the failure falls into the delete and
    // not into loading the list.
    ASSERT_TRUE(mc().exec(QStringLiteral("alter table %1 rename to %1_EL").arg(e.elerhetetlen)));
    dialogs->answer(Answer::Yes, "véglegesen törölni").expectMessage("Figyelmeztetés", "A tétel törlése nem sikerült!");
    f.TorlesActExecute();
    // Checked in each round, so a message that never came is reported under its own case and is
    // not left for the next one.
    dialogs->verifyDone();
    ASSERT_TRUE(mc().exec(QStringLiteral("alter table %1_EL rename to %1").arg(e.elerhetetlen)));
    // The row is neither deleted nor hidden: a failed test must not fall back to hiding either.
    EXPECT_TRUE(mezo(e.tabla, e.sor, "ID").isValid());
    EXPECT_TRUE(mezo(e.tabla, e.sor, "TOROLT").isNull());
  }
  // A VAT key is renamed only when its test could run (invoice lines keep only the key).
  const int kulcs = afa("18%");
  Szerk sz("Afakulcs", "ÁFA kulcs", kulcs);
  sz.f.DBAfakulcsHOSSZUNEV->setText("Tizennyolc");
  ASSERT_TRUE(mc().exec("alter table TELJIGAZOLASTETEL rename to TELJIGAZOLASTETEL_EL"));
  dialogs->expectMessage("Figyelmeztetés", "Az adatok ellenőrzése során hiba lépett fel");
  // Called directly for its return value: false tells the caller that nothing was saved.
  EXPECT_FALSE(sz.f.Adatmentes());
  dialogs->verifyDone();
  ASSERT_TRUE(mc().exec("alter table TELJIGAZOLASTETEL_EL rename to TELJIGAZOLASTETEL"));
  EXPECT_NE(mezo("AFAKULCS", kulcs, "HOSSZUNEV").toString(), "Tizennyolc");
}

// Covers three refusals that come without a delete question: the default row, the last active row,
// and a heading that has no rows of its own.
TEST_F(CodeTables, DefaultAndLastActiveRowsAreKept) {
  testsupport::DialogGuard dialogs;
  TTorzsfoForm f;
  f.show();
  ASSERT_TRUE(f.Kategoria("Számla sablon"));
  ASSERT_EQ(f.SorokSzama(), 1);  // the default template
  dialogs->expectMessage("Figyelmeztetés", "Alapértelmezettnek kijelölt tétel biztonsági okokból nem törölhető!");
  f.TorlesActExecute();
  // The last active payment method, whether or not it is hidden itself.
  ASSERT_TRUE(mc().exec("update FIZMOD set ALAPERTELMEZETT=null"));
  // The default mark was cleared first, or its refusal would come before the one tested here.
  // Hiding the others leaves készpénz as the one active row.
  ASSERT_TRUE(mc().exec("update FIZMOD set TOROLT='T' where MEGNEVEZES<>'készpénz'"));
  ASSERT_TRUE(f.Kategoria("Fizetési mód"));
  // The first round tries the last active row; the second tries a hidden row while no active one
  // is left. Both are refused.
  for (const char* nev : {"készpénz", "átutalás"}) {
    ASSERT_TRUE(f.wwDBGrid1->Pozicional("ID", fizmod(nev)));
    dialogs->expectMessage("Figyelmeztetés", "legalább 1 aktív tételnek kell szerepelnie");
    f.TorlesActExecute();
    ASSERT_TRUE(mc().exec("update FIZMOD set TOROLT='T'"));  // then every row is hidden
  }
  // All four methods are still there after the two refusals.
  EXPECT_EQ(mc().scalar("select count(*) from FIZMOD").toInt(), 4);
  // The template heading: every action says to choose a kind.
  ASSERT_TRUE(f.Kategoria("Megjegyzés sablonok"));
  EXPECT_TRUE(f.SablonPanel->isVisibleTo(&f));
  EXPECT_EQ(f.windowTitle(), "Törzsadatok karbantartása (Megjegyzés sablonok)");
  // The actions are called through member pointers, and each must give its own message, as one is
  // queued per call.
  for (auto muvelet : {&TTorzsfoForm::UjActExecute, &TTorzsfoForm::ModositActExecute, &TTorzsfoForm::TorlesActExecute,
                       &TTorzsfoForm::FrissitesMuvelet}) {
    dialogs->expectMessage("Figyelmeztetés", "Kérem, válassza ki a megjegyzés sablon típusát");
    (f.*muvelet)();
  }
}

// Starts with no partner group at all, so the modify action has no current row to open.
TEST_F(CodeTables, NewRowFromAnEmptyTableAndTheGridStandsOnIt) {
  testsupport::DialogGuard dialogs;
  TTorzsfoForm f;
  f.show();
  ASSERT_TRUE(f.Kategoria("Partnercsoport"));
  ASSERT_EQ(f.SorokSzama(), 0);
  // Runs while the action below has its editor open. The cast relies on that dialog being the row
  // editor.
  dialogs->window([](QDialog& d) {
    auto& m = static_cast<TTorzsModForm&>(d);
    EXPECT_EQ(m.windowTitle(), "Új partnercsoport rögzítése");
    EXPECT_TRUE(testsupport::ElferAKepernyon(m));
    // The surrounding spaces and the line break must be gone from the stored name.
    m.DBCsoportokMEGNEVEZES->setText("  Törzsvevők\n ");
    m.MentesActExecute();
  });
  f.ModositActExecute();  // modify on an empty table opens a new row
  ASSERT_EQ(f.SorokSzama(), 1);
  EXPECT_EQ(f.wwDBGrid1->AktualisErtek("MEGNEVEZES").toString(), "Törzsvevők");
  // The type was never entered: it follows from the category chosen in the browser.
  EXPECT_EQ(f.wwDBGrid1->AktualisErtek("TIPUS").toString(), "P");
}

// Follows one path without the mouse: tree, grid, modify, new and delete. Every step depends on
// the focus left by the one before.
TEST_F(CodeTables, WorksFromTheKeyboard) {
  testsupport::DialogGuard dialogs;
  TTorzsfoForm f;
  f.show();
  f.activateWindow();
  // Focus checks and key handling need an active window, and activation arrives as an event, so it
  // has to be waited for.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  EXPECT_TRUE(f.fcTreeView1->hasFocus());
  EXPECT_EQ(f.SorokSzama(), 0);  // nothing is opened before a node is chosen
  EXPECT_FALSE(f.SorrendFelirat->isVisibleTo(&f));
  dialogs->expectMessage("Figyelmeztetés", "Kérem, válasszon kategóriát");
  f.UjActExecute();
  // With no node chosen yet, the first press lands on the first one, ÁFA kulcs, and opens its
  // rows.
  QTest::keyClick(f.fcTreeView1, Qt::Key_Down);
  EXPECT_EQ(f.SorrendFelirat->text(), "Kulcs szerint csökkenő");
  EXPECT_TRUE(f.SorrendFelirat->isVisibleTo(&f));
  EXPECT_EQ(f.AktualisKategoria(), "ÁFA kulcs");
  EXPECT_EQ(f.windowTitle(), "Törzsadatok karbantartása (ÁFA kulcs)");
  EXPECT_EQ(f.SorokSzama(), 8);
  EXPECT_EQ(f.wwDBGrid1->AktualisErtek("KULCS").toDouble(), 27);  // the highest rate first
  // Return means two things: in the tree it moves the focus to the grid, and in the grid it opens
  // the current row for editing.
  QTest::keyClick(f.fcTreeView1, Qt::Key_Return);
  EXPECT_TRUE(f.wwDBGrid1->hasFocus());
  dialogs->window([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "ÁFA kulcs módosítása");
    d.reject();
  });
  QTest::keyClick(f.wwDBGrid1, Qt::Key_Return);
  f.activateWindow();  // the editor had the focus
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  dialogs->window([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Új ÁFA kulcs rögzítése");
    d.reject();
  });
  QTest::keyClick(f.wwDBGrid1, Qt::Key_Insert);
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  // The grid stands on the 27% row, which is the default, so Ctrl+Delete ends in the refusal and
  // no question is asked.
  dialogs->expectMessage("Figyelmeztetés", "Alapértelmezettnek kijelölt tétel");
  QTest::keyClick(f.wwDBGrid1, Qt::Key_Delete, Qt::ControlModifier);
}

// Each case fills a new key and saves it. Where uzenet is empty the row must be stored with the
// given navcase; otherwise nothing may be saved and navcase is not looked at.
TEST_F(CodeTables, VatKeyChecks) {
  testsupport::DialogGuard dialogs;
  const struct {
    const char* hosszu;
    const char* rovid;
    const char* kulcs;
    const char* eset;  // text in the case list; empty: "<Nincs megadva>"
    // Decides whether a NAVONLINE-USER is set. The same "Nulla" key is saved without one and
    // refused with one for lack of a reason, while a 10% key needs no reason in either case.
    bool techUser;
    const char* kerdes;  // the FAD question (answered yes)
    const char* uzenet;  // empty: saved
    int navcase;
  } esetek[] = {
      {"Fordított áfa", "FAD", "0", "Belföldi fordított adózás (FAD)", false, "", "", 13},
      {"Fordítós", "FAD", "0", "Belföldi fordított adózás (FAD)", false, "fordított adózáshoz van fenntartva", "", 13},
      {"Fordítós", "FAD", "5", "", false, "fordított adózáshoz van fenntartva", "csak 0% lehet", 0},
      {"Más kulcs", "MK", "0", "Belföldi fordított adózás (FAD)", false, "", "használja a FAD rövidített nevet", 0},
      {"Fordított ÁFA", "FAD", "0", "", false, "", "A FAD rövidítés a belföldi fordított adózáshoz van fenntartva!", 0},
      {"Nulla", "NUL", "0", "", false, "", "", 0},
      {"Nulla", "NUL", "0", "", true, "", "Kérem, adja meg az adómentesség okát!", 0},
      {"Tíz", "10%", "10", "", true, "", "", 0},
      {"Sok", "SOK", "150", "", false, "", "0 és 100 % közötti", 0},
      {"27%-os áfa", "XX", "27", "", false, "", "Ilyen nevű ÁFA kulcs már szerepel", 0},
      {"Új név", "27%", "27", "", false, "", "Ilyen nevű rövidítés már szerepel", 0},
  };
  for (const auto& e : esetek) {
    SCOPED_TRACE(std::string(e.hosszu) + " " + e.kulcs);
    // Clears what earlier cases saved, since several reuse the same names and would fail as
    // duplicates. The supplied 27% key stays, because the last two cases collide with it.
    ASSERT_TRUE(mc().exec("delete from AFAKULCS where ROVIDNEV in ('FAD','MK','NUL','10%','SOK','XX')"));
    ASSERT_TRUE(BeallitasIr("NAVONLINE-USER", e.techUser ? "tech" : ""));
    Szerk s("Afakulcs", "ÁFA kulcs", 0);
    s.f.DBAfakulcsHOSSZUNEV->setText(QString::fromUtf8(e.hosszu));
    s.f.DBAfakulcsROVIDNEV->setText(QString::fromUtf8(e.rovid));
    s.f.EditAfakulcs->setText(e.kulcs);
    // The list of cases belongs to a 0% key, so it must appear or vanish as soon as the rate is
    // typed.
    EXPECT_EQ(s.f.AfaCaseCombo->isVisibleTo(&s.f), QString(e.kulcs) == "0");
    if (*e.eset) {
      const int i = s.f.AfaCaseCombo->findText(QString::fromUtf8(e.eset));
      // findText() gives -1 for an unknown text, and selecting that would silently clear the
      // choice.
      ASSERT_GE(i, 0);
      s.f.AfaCaseCombo->setCurrentIndex(i);
    }
    // Queued ahead of the message, as it comes first: "Fordítós" at 5% is asked about FAD, and
    // after the Yes it is still refused for not being 0%.
    if (*e.kerdes) dialogs->answer(Answer::Yes, QString::fromUtf8(e.kerdes));
    if (*e.uzenet) dialogs->expectMessage("Figyelmeztetés", QString::fromUtf8(e.uzenet));
    s.f.MentesActExecute();
    // MentettID stays 0 after a refusal, so it must be set exactly when no message was expected.
    EXPECT_EQ(s.f.MentettID != 0, !*e.uzenet);
    if (s.f.MentettID) {
      EXPECT_EQ(mezo("AFAKULCS", s.f.MentettID, "NAVCASEID").toInt(), e.navcase);
    }
  }
  // A non-zero key saves no case, whatever the hidden list holds.
  Szerk s("Afakulcs", "ÁFA kulcs", 0);
  s.f.DBAfakulcsHOSSZUNEV->setText("Húsz");
  s.f.DBAfakulcsROVIDNEV->setText("20%");
  // Chosen before the rate is entered, so a real choice is left behind in the list once 20,5 hides
  // it.
  s.f.AfaCaseCombo->setCurrentIndex(3);
  s.f.EditAfakulcs->setText("20,5");
  s.f.MentesActExecute();
  ASSERT_GT(s.f.MentettID, 0);
  EXPECT_EQ(mezo("AFAKULCS", s.f.MentettID, "NAVCASEID").toInt(), 0);
  // The decimal comma is accepted on input: "20,5" is stored as the number 20.5.
  EXPECT_DOUBLE_EQ(mezo("AFAKULCS", s.f.MentettID, "KULCS").toDouble(), 20.5);
}

// What blocks a change depends on who uses the row: a product locks the rate of a VAT key but not
// its name, and an invoice locks the name of a payment method while a partner does not.
TEST_F(CodeTables, RenamesAndRateChangesOfRowsInUse) {
  testsupport::DialogGuard dialogs;
  const int k5 = afa("5%");
  Termek("Csavar", 100, 105, k5);
  {
    Szerk s("Afakulcs", "ÁFA kulcs", k5);
    EXPECT_EQ(s.f.windowTitle(), "ÁFA kulcs módosítása");
    // The rate is shown with two decimals and a comma, whatever form was typed.
    EXPECT_EQ(s.f.EditAfakulcs->text(), "5,00");
    s.f.EditAfakulcs->setText("7");
    dialogs->expectMessage("Figyelmeztetés", "Az ÁFA kulcs százaléka nem módosítható");
    s.f.MentesActExecute();
    // "5" and the loaded "5,00" are the same rate, so this counts as unchanged and the save goes
    // on to the new name.
    s.f.EditAfakulcs->setText("5");
    s.f.DBAfakulcsHOSSZUNEV->setText("Kedvezményes");  // only a product uses it
    s.f.MentesActExecute();
    EXPECT_EQ(s.f.result(), QDialog::Accepted);
  }
  EXPECT_EQ(mezo("AFAKULCS", k5, "HOSSZUNEV").toString(), "Kedvezményes");
  // A stored case the list does not offer opens as "<Nincs megadva>".
  ASSERT_TRUE(mc().exec("update AFAKULCS set NAVCASEID=99 where ROVIDNEV='TAM'"));
  {
    Szerk s("Afakulcs", "ÁFA kulcs", afa("TAM"));
    EXPECT_EQ(s.f.AfaCaseCombo->currentText(), "<Nincs megadva>");
  }

  const int atutalas = fizmod("átutalás"), kp = fizmod("készpénz");
  const int partner = Ugyfel("Vevő Kft.", "", "");
  ASSERT_TRUE(mc().exec("update UGYFEL set FIZMODKOD=? where ID=?", {kp, partner}));
  SzamlaSor sz;
  sz.szam = "2026/00001";
  // The invoice refers to this method, which is what blocks the rename below.
  sz.fizmod = atutalas;
  Szamla(sz);
  {
    Szerk s("Fizmod", "Fizetési mód", atutalas);
    EXPECT_EQ(s.f.EditEsedekesseg->text(), "8");
    s.f.DBFizmodMEGNEVEZES->setText("banki átutalás");
    dialogs->expectMessage("Figyelmeztetés", "A megnevezés nem módosítható, mert a rendszerben hivatkozás történik rá!");
    s.f.MentesActExecute();
  }
  Szerk s("Fizmod", "Fizetési mód", kp);  // partners alone do not block a rename
  s.f.DBFizmodMEGNEVEZES->setText("kp");
  s.f.EditEsedekesseg->setText("15");
  // Here the position in the list is also the stored number of copies: index 2 gives 2.
  s.f.PeldanyCombo->setCurrentIndex(2);
  s.f.CBFizmodKP->setChecked(false);
  s.f.MentesActExecute();
  EXPECT_EQ(s.f.result(), QDialog::Accepted);
  EXPECT_EQ(mezo("FIZMOD", kp, "MEGNEVEZES").toString(), "kp");
  EXPECT_EQ(mezo("FIZMOD", kp, "ESEDEKESSEG").toInt(), 15);
  EXPECT_EQ(mezo("FIZMOD", kp, "SZLAPELDANY").toInt(), 2);
  // An unticked flag is stored as NULL, not as a second letter, so queries may test for 'T' alone.
  EXPECT_TRUE(mezo("FIZMOD", kp, "KP").isNull());
}

// Checks that the default mark, the name check and the last-active rule each work within one type,
// although several types share a table.
TEST_F(CodeTables, DefaultFlagsHiddenFlagAndTypes) {
  testsupport::DialogGuard dialogs;
  const int p1 = csoport("P1", "P"), p2 = csoport("P2", "P"), t1 = csoport("T1", "T");
  // One default in each type, so that moving the partner default can be seen to leave the product
  // default in place.
  ASSERT_TRUE(mc().exec("update CSOPORTOK set ALAPERTELMEZETT='T' where ID in (?,?)", {p1, t1}));
  {
    Szerk s("Csoportok", "Partnercsoport", p2);
    s.f.CBCsoportokAlapertelmezett->setChecked(true);
    // Default and hidden exclude each other. The refused editor stays usable, and clearing the
    // second tick lets the same save through.
    s.f.CBCsoportokTorolt->setChecked(true);
    dialogs->expectMessage("Figyelmeztetés", "Alapértelmezettnek kijelölt tétel nem lehet inaktív!");
    s.f.MentesActExecute();
    s.f.CBCsoportokTorolt->setChecked(false);
    s.f.MentesActExecute();
    EXPECT_EQ(s.f.result(), QDialog::Accepted);
  }
  EXPECT_EQ(mezo("CSOPORTOK", p2, "ALAPERTELMEZETT").toString(), "T");
  // Saving p2 as default took the mark from p1, as a type has one default at a time.
  EXPECT_TRUE(mezo("CSOPORTOK", p1, "ALAPERTELMEZETT").isNull());
  EXPECT_EQ(mezo("CSOPORTOK", t1, "ALAPERTELMEZETT").toString(), "T");  // product groups are left alone
  {
    Szerk s("Csoportok", "Termékcsoport", 0);
    s.f.DBCsoportokMEGNEVEZES->setText("p1");  // a partner group's name, another type
    s.f.MentesActExecute();
    EXPECT_EQ(s.f.result(), QDialog::Accepted);
  }
  {
    Szerk s("Csoportok", "Partnercsoport", 0);
    // Matches the existing "P1" apart from case, so names are compared without regard to case. The
    // "p1" saved above is a product group and would not have been a conflict.
    s.f.DBCsoportokMEGNEVEZES->setText("p1");
    dialogs->expectMessage("Figyelmeztetés", "Ilyen nevű csoport megnevezés már szerepel");
    s.f.MentesActExecute();
  }
  {
    // A check whose query fails says so, not that the name is taken, and saves nothing.
    Szerk s("Csoportok", "Partnercsoport", 0);
    s.f.DBCsoportokMEGNEVEZES->setText("Új csoport");
    // Renamed once the editor is open, so it is the name check that fails. It is put back inside
    // the block because the later tests of this table need the column.
    ASSERT_TRUE(mc().exec("alter table CSOPORTOK rename column MEGNEVEZES to MEGNEV2"));
    dialogs->expectMessage("Figyelmeztetés", "Az adatok ellenőrzése során hiba lépett fel");
    s.f.MentesActExecute();
    EXPECT_NE(s.f.result(), QDialog::Accepted);
    ASSERT_TRUE(mc().exec("alter table CSOPORTOK rename column MEGNEV2 to MEGNEVEZES"));
  }
  // Hiding the last active payment method.
  ASSERT_TRUE(mc().exec("update FIZMOD set TOROLT='T', ALAPERTELMEZETT=null where MEGNEVEZES<>'készpénz'"));
  {
    Szerk s("Fizmod", "Fizetési mód", fizmod("készpénz"));
    s.f.CBFizmodTorolt->setChecked(true);
    dialogs->expectMessage("Figyelmeztetés", "Ez a tétel nem inaktíválható");
    s.f.MentesActExecute();
  }
  // Templates: one default per type; the same name may stand in both kinds.
  const int szamlaSablon = id("MEGJEGYSABLON", "TIPUS='S'");
  Szerk s("Megjegysablon", "Teljesítési igazolás sablon", 0);
  EXPECT_TRUE(testsupport::ElferAKepernyon(s.f));
  // Takes the name of the supplied invoice template, to show that the name check looks within one
  // type.
  s.f.DBMegjegysablonMEGNEVEZES->setText(mezo("MEGJEGYSABLON", szamlaSablon, "MEGNEVEZES").toString());
  // A double click opens the larger editor on the template.
  dialogs->window([](QDialog& d) {
    // The cast relies on the double click opening the memo editor and no other dialog.
    auto& m = static_cast<TMemoSzerkesztForm&>(d);
    m.DBRichEdit1->setPlainText("Felső szöveg");
    m.RendbenActExecute();
  });
  // Sent to the viewport, because a text edit receives its mouse events there and not on the outer
  // widget.
  QTest::mouseDClick(s.f.DBMegjegysablonFelsosablon->viewport(), Qt::LeftButton);
  EXPECT_EQ(s.f.DBMegjegysablonFelsosablon->toPlainText(), "Felső szöveg");
  // F2 in the field does the same from the keyboard, and the field shows its key.
  EXPECT_EQ(s.f.windowTitle(), "Új teljesítési igazolás sablon rögzítése");
  s.f.activateWindow();
  // setFocus() takes effect in an active window, and the F2 label is expected once the field has
  // the focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&s.f));
  s.f.DBMegjegysablonAlsosablon->setFocus();
  EXPECT_TRUE(s.f.findChild<QLabel*>("DBMegjegysablonAlsosablonF2Cimke")->isVisible());
  dialogs->window([](QDialog& d) {
    auto& m = static_cast<TMemoSzerkesztForm&>(d);
    m.DBRichEdit1->setPlainText("Alsó szöveg");
    m.RendbenActExecute();
  });
  QTest::keyClick(s.f.DBMegjegysablonAlsosablon, Qt::Key_F2);
  EXPECT_EQ(s.f.DBMegjegysablonAlsosablon->toPlainText(), "Alsó szöveg");
  s.f.CBMegjegysablonAlapertelmezett->setChecked(true);
  s.f.MentesActExecute();
  ASSERT_GT(s.f.MentettID, 0);
  EXPECT_EQ(mezo("MEGJEGYSABLON", s.f.MentettID, "TIPUS").toString(), "I");
  // Looks for the unaccented start of the word, so the check does not depend on how the stored
  // text writes the accented letter.
  EXPECT_TRUE(mezo("MEGJEGYSABLON", s.f.MentettID, "FELSOSABLON").toString().contains("Fels"));
  // The new default belongs to type 'I', so the default of type 'S' must be untouched.
  EXPECT_EQ(mezo("MEGJEGYSABLON", szamlaSablon, "ALAPERTELMEZETT").toString(), "T");
  EXPECT_EQ(mc().scalar("select count(*) from MEGJEGYSABLON where TIPUS='I' and ALAPERTELMEZETT='T'").toInt(), 1);
}

// Guards the input limits of the editor: a field must not accept more than its column can store,
// nor characters that a number cannot have.
TEST_F(CodeTables, FieldsHoldWhatTheColumnsHold) {
  TTorzsModForm f;
  const struct {
    QLineEdit* mezo;
    const char* tabla;
    const char* oszlop;
  } mezok[] = {{f.DBAfakulcsHOSSZUNEV, "AFAKULCS", "HOSSZUNEV"},       {f.DBAfakulcsROVIDNEV, "AFAKULCS", "ROVIDNEV"},
               {f.DBFizmodMEGNEVEZES, "FIZMOD", "MEGNEVEZES"},         {f.DBCsoportokMEGNEVEZES, "CSOPORTOK", "MEGNEVEZES"},
               {f.DBIrszVAROS, "IRSZ", "VAROS"},                       {f.DBIrszIRSZ, "IRSZ", "IRSZ"},
               {f.DBMegjegysablonMEGNEVEZES, "MEGJEGYSABLON", "MEGNEVEZES"}};
  // The limit is compared with the length read from the database, so widening a column without its
  // field shows up here.
  for (const auto& m : mezok) EXPECT_EQ(m.mezo->maxLength(), MezoHossz(mc(), m.tabla, m.oszlop)) << m.oszlop;
  // Numbers: no letters, no sign, two decimals at most.
  const struct {
    QLineEdit* mezo;
    const char* gepelt;
    const char* marad;
  } szamok[] = {{f.EditAfakulcs, "-1a2,345", "12,34"}, {f.EditAfakulcs, "27.5", "27.5"}, {f.EditEsedekesseg, "-3x05", "305"},
                {f.EditEsedekesseg, "123456", "1234"}};
  // In "-1a2,345" the sign, the letter and the third decimal are dropped, leaving 12,34. The due
  // days keep digits alone and stop at four, so 123456 ends as 1234.
  for (const auto& sz : szamok) {
    // The same two fields serve several cases, so the text of the last one has to go first.
    sz.mezo->clear();
    QTest::keyClicks(sz.mezo, sz.gepelt);
    EXPECT_EQ(sz.mezo->text(), sz.marad) << sz.gepelt;
  }
}

// The three moments at which a row can be lost to another user: changed before the save, deleted
// before the save, and deleted before the editor opens.
TEST_F(CodeTables, ARowChangedOrDeletedByAnotherWorkstation) {
  testsupport::DialogGuard dialogs;
  const int irsz = id("IRSZ", "IRSZ='1011'");
  Szerk s("Irsz", "Irányítószám", irsz);
  s.f.DBIrszVAROS->setText("Budapest I.");
  // Raising the version is enough to count as a change, even though no other column differs.
  ASSERT_TRUE(mc().exec("update IRSZ set BUILDNO=BUILDNO+1 where ID=?", {irsz}));
  dialogs->expectMessage("Figyelmeztetés", "A tétel adatait egy másik felhasználó módosította");
  s.f.MentesActExecute();
  EXPECT_NE(mezo("IRSZ", irsz, "VAROS").toString(), "Budapest I.");
  // The editor s is still open on the row, so the second save finds no row at all and must give
  // the other message.
  ASSERT_TRUE(mc().exec("delete from IRSZ where ID=?", {irsz}));
  dialogs->expectMessage("Figyelmeztetés", "Ezt a tételt egy másik felhasználó kitörölte");
  s.f.MentesActExecute();
  s.f.DBIrszIRSZ->clear();

  dialogs->expectMessage("Figyelmeztetés", "Ezt a tételt egy másik felhasználó törölte a rendszerből!");
  // The constructor shows the form, so the message had to be queued before this line.
  Szerk t("Irsz", "Irányítószám", irsz);
  // The form closes itself after the message, perhaps on a later event, so the check keeps polling
  // for a while.
  QTRY_VERIFY(!t.f.isVisible());
  EXPECT_EQ(t.f.result(), QDialog::Rejected);
}

}  // namespace
