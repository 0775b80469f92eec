// Document pads: the list's delete rules and the editor's checks, offers and single default.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QGroupBox>
#include <QListWidget>
#include <QTest>

#include "invoicing/bizonylatszabalyok.h"
#include "core/mainform.h"
#include "core/ui/ablaknyitok.h"
#include "settings/ablakok.h"
#include "settings/beallitasfo.h"
#include "settings/bizonylattomb.h"
#include "settings/bizonylattombszerk.h"
#include "tests/invoicing/szamla_fixture.h"
#include "tests/support/ablakmeret.h"
#include "tests/support/scripteddialogs.h"

namespace {

using platform::Answer;

// Exercises the pad list and the pad editor on a database prepared by SzamlaTest, and reads the
// outcome back with SQL rather than trusting what the windows show. SetUp keeps the id of the
// default pad in alap, and pad() adds further rows beside it. A test queues the expected message
// or answer on its DialogGuard before the action that raises it, then compares both the form's
// result and the stored columns.
class Pads : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    Munkamenet().FelhasznaloID = 1;
    alap = mc().scalar("select ID from BIZONYLATTOMB where ALAPERTELMEZETT='T'").toInt();
    // A missing default pad reads as 0, and a fatal failure here keeps the test body from running
    // with a useless id.
    ASSERT_GT(alap, 0);
  }
  // The id list is stored as given, so callers pass it with a comma on both sides. An empty list
  // leaves both offer columns NULL, meaning a pad without an offer. A failed insert is reported
  // but does not stop the caller.
  int pad(const QString& elotag, const QString& idk = QString(), int nyito = 1) {
    EXPECT_TRUE(mc().exec("insert into BIZONYLATTOMB (TIPUS,ELOTAG,NYITOSORSZAM,FELAJANLASTIPUS,FELAJANLASIDK) values "
                          "('S',?,?,?,?)",
                          {elotag, nyito, idk.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant("F"),
                           idk.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(idk)}))
        << mc().lastError().toStdString();
    return int(mc().lastInsertId("BIZONYLATTOMB"));
  }
  static int fizmod(const char* nev) { return mc().scalar("select ID from FIZMOD where MEGNEVEZES=?", {QString::fromUtf8(nev)}).toInt(); }
  // The column name is pasted into the statement because a name cannot be a bound parameter. NULL
  // and a missing row both come back as an empty string, so a check for "" does not tell them
  // apart.
  static QString mezo(int id, const char* m) {
    return mc().scalar(QStringLiteral("select %1 from BIZONYLATTOMB where ID=?").arg(m), {id}).toString();
  }
  static int padok() { return mc().scalar("select count(*) from BIZONYLATTOMB").toInt(); }
  // The label has to match exactly; a label that is not in the list changes nothing and reports
  // nothing.
  static void tick(QListWidget* l, const QString& felirat, bool on = true) {
    for (int i = 0; i < l->count(); ++i)
      if (l->item(i)->text() == felirat) l->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
  // A label that is not listed also gives false, so a false result does not prove that the row is
  // there.
  static bool ticked(QListWidget* l, const QString& felirat) {
    for (int i = 0; i < l->count(); ++i)
      if (l->item(i)->text() == felirat) return l->item(i)->checkState() == Qt::Checked;
    return false;
  }
  int alap = 0;
};

// Goes through the refusals first, then a No and a Yes, with the pad count running 1, 2, 2, 1.
TEST_F(Pads, ListDeleteKeepsTheLastAndTheDefaultPad) {
  testsupport::DialogGuard dialogs;
  TBizonylattombForm f;
  f.show();
  EXPECT_EQ(f.windowTitle(), "Számlatömbök kezelése (1 db)");
  EXPECT_TRUE(testsupport::ElferAKepernyon(f));
  EXPECT_TRUE(testsupport::SzovegekElfernek(f));
  // The only pad, also once it is no longer the default.
  ASSERT_TRUE(mc().exec("update BIZONYLATTOMB set ALAPERTELMEZETT=null"));
  // The update went past the window, so the list is reloaded before the delete is tried.
  f.FrissitActExecute();
  dialogs->expectMessage("Figyelmeztetés", "legalább 1 számlatömbnek lennie kell");
  f.ToroltActExecute();
  EXPECT_EQ(padok(), 1);

  // No where clause is needed while there is one pad; after the insert below it would flag both.
  ASSERT_TRUE(mc().exec("update BIZONYLATTOMB set ALAPERTELMEZETT='T'"));
  const int b = pad("B");
  f.FrissitActExecute();
  ASSERT_TRUE(f.wwDBGrid1->Pozicional("ID", alap));
  dialogs->expectMessage("Figyelmeztetés", "Alapértelmezettnek kijelölt tétel biztonsági okokból nem törölhető!");
  f.ToroltActExecute();
  ASSERT_TRUE(f.wwDBGrid1->Pozicional("ID", b));
  dialogs->answer(Answer::No, "törölni szeretné");
  f.ToroltActExecute();
  EXPECT_EQ(padok(), 2);
  dialogs->answer(Answer::Yes, "törölni szeretné");
  f.ToroltActExecute();
  EXPECT_EQ(padok(), 1);
  // Two questions for four delete attempts: the two refusals came without asking anything.
  EXPECT_EQ(dialogs->questions().size(), 2);
  EXPECT_EQ(f.windowTitle(), "Számlatömbök kezelése (1 db)");
}

TEST_F(Pads, TheSettingsWindowOpensTheListAndTheMainWindowTheCodeTables) {
  testsupport::DialogGuard dialogs;
  SettingsAblakokRegisztralasa();
  EXPECT_TRUE(AblakNyitoVan(foablak::kTorzsfo));
  TBeallitasFoForm b;
  auto* gomb = b.findChild<QPushButton*>("SzamlatombBtn");
  ASSERT_TRUE(gomb);
  EXPECT_TRUE(gomb->isEnabled());
  // Queued before the click because the dialog opens from it; rejecting the dialog lets the test
  // go on.
  dialogs->window([](QDialog& d) {
    EXPECT_EQ(d.objectName(), "BizonylattombForm");
    d.reject();
  });
  gomb->click();
}

TEST_F(Pads, PrefixAndSerialChecks) {
  testsupport::DialogGuard dialogs;
  pad("A");
  TBizonylattombSzerkForm f;
  f.show();
  EXPECT_EQ(f.windowTitle(), "Új számlatömb rögzítése");
  EXPECT_TRUE(testsupport::ElferAKepernyon(f));
  EXPECT_TRUE(testsupport::SzovegekElfernek(f));
  // The default pad has no prefix: a second one without prefix is refused, so is "a" beside "A".
  dialogs->expectMessage("Figyelmeztetés", "Ilyen előtagú számlatömb már szerepel a nyilvántartásban!");
  f.MentesActExecute();
  f.DBElotag->setText("a");
  dialogs->expectMessage("Figyelmeztetés", "Ilyen előtagú számlatömb már szerepel a nyilvántartásban!");
  f.MentesActExecute();
  // The default pad and "A": neither refused save inserted a row.
  EXPECT_EQ(padok(), 2);
  // Only letters and digits, two at most; a blank or 0 serial becomes 1.
  f.DBElotag->clear();
  // Real key presses, because setText() does not pass through a validator. The hyphen is dropped,
  // x and Y are taken, and 9 would be a third character.
  QTest::keyClicks(f.DBElotag, "x-Y9");
  EXPECT_EQ(f.DBElotag->text(), "xY");
  f.DBElotag->setText("C");
  f.DBNyitosorszam->setText("0");
  f.DBMegjegyzes->setText("  második  ");
  f.MentesActExecute();
  ASSERT_GT(f.MentettID, 0);
  EXPECT_EQ(mezo(f.MentettID, "NYITOSORSZAM"), "1");
  EXPECT_EQ(mezo(f.MentettID, "MEGJEGYZES"), "második");
  EXPECT_EQ(mezo(f.MentettID, "TIPUS"), "S");
}

// Saving b as default takes the mark from the old pad; giving b an offer then removes its own
// mark, and no other pad inherits it.
TEST_F(Pads, DefaultMarkMovesAndAnOfferClearsIt) {
  testsupport::DialogGuard dialogs;
  const int b = pad("B");
  {
    TBizonylattombSzerkForm f;
    // Set before show(), since the editor opens on this row; left unset, it opens for a new pad.
    f.TombID = b;
    f.show();
    f.CBAlapertelmezett->setChecked(true);
    f.MentesActExecute();
    EXPECT_EQ(f.result(), QDialog::Accepted);
  }
  EXPECT_EQ(mezo(b, "ALAPERTELMEZETT"), "T");
  EXPECT_EQ(mezo(alap, "ALAPERTELMEZETT"), "");
  // Offered for a payment method: the company is left without a default pad.
  TBizonylattombSzerkForm f;
  f.TombID = b;
  f.show();
  EXPECT_TRUE(f.CBAlapertelmezett->isChecked());
  f.FelajanlCombo->setCurrentIndex(1);
  // isVisibleTo() asks about the widget's state within the form, whether or not the form itself is
  // on screen.
  EXPECT_FALSE(f.CBAlapertelmezett->isVisibleTo(&f));
  EXPECT_TRUE(f.FizmodGroup->isVisibleTo(&f));
  dialogs->expectMessage("Figyelmeztetés", "Kérem, válasszon ki egy fizetési módot");
  f.MentesActExecute();
  tick(f.FizmodLista, "készpénz");
  // A payment-method check that cannot run refuses with the error, not as "deleted".
  ASSERT_TRUE(mc().exec("alter table FIZMOD rename to FIZMOD_EL"));
  dialogs->expectMessage("Figyelmeztetés", "ellenőrzése során hiba lépett fel");
  f.MentesActExecute();
  // Restored before going on, as both the next save and fizmod() read this table.
  ASSERT_TRUE(mc().exec("alter table FIZMOD_EL rename to FIZMOD"));
  EXPECT_NE(f.result(), QDialog::Accepted);
  EXPECT_EQ(mezo(b, "FELAJANLASTIPUS"), "");
  f.MentesActExecute();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  // The id is wrapped in commas, so with id 3 the text is ",3," and cannot be mistaken for part of
  // ",13,".
  EXPECT_EQ(mezo(b, "FELAJANLASIDK"), "," + QString::number(fizmod("készpénz")) + ",");
  EXPECT_EQ(mezo(b, "FELAJANLASTIPUS"), "F");
  EXPECT_EQ(mc().scalar("select count(*) from BIZONYLATTOMB where ALAPERTELMEZETT='T'").toInt(), 0);
}

TEST_F(Pads, APaymentMethodIsOfferedByOnePadAndStaysListedWhenHidden) {
  testsupport::DialogGuard dialogs;
  const int kp = fizmod("készpénz");
  const int b = pad("B", "," + QString::number(kp) + ",");
  ASSERT_TRUE(mc().exec("update FIZMOD set TOROLT='T' where ID=?", {kp}));
  {
    // The pad that offers the hidden method shows it ticked and saves again.
    TBizonylattombSzerkForm f;
    f.TombID = b;
    f.show();
    EXPECT_EQ(f.FelajanlCombo->currentIndex(), 1);
    EXPECT_TRUE(ticked(f.FizmodLista, "készpénz"));
    // The pad already holding the method must not count as a conflict with itself.
    f.MentesActExecute();
    EXPECT_EQ(f.result(), QDialog::Accepted);
  }
  ASSERT_TRUE(mc().exec("update FIZMOD set TOROLT=null where ID=?", {kp}));
  TBizonylattombSzerkForm f;
  f.show();
  f.DBElotag->setText("C");
  f.FelajanlCombo->setCurrentIndex(1);
  EXPECT_FALSE(ticked(f.FizmodLista, "készpénz"));
  // Ticks the whole list, including the method that pad b holds, which provokes the conflict.
  f.Mind1Click();
  EXPECT_TRUE(ticked(f.FizmodLista, "készpénz"));
  dialogs->expectMessage("Figyelmeztetés", "A(z) készpénz fizetési módot már egy másik számlatömbhöz hozzárendelte!");
  f.MentesActExecute();
  // Inverting a fully ticked list leaves nothing ticked, so the next line makes átutalás the sole
  // choice.
  f.Inverz1Click();
  tick(f.FizmodLista, "átutalás");
  f.MentesActExecute();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(mezo(f.MentettID, "FELAJANLASIDK"), "," + QString::number(fizmod("átutalás")) + ",");
}

TEST_F(Pads, ChangedPrefixAsksAndAStaleRowIsRefused) {
  testsupport::DialogGuard dialogs;
  const int b = pad("B");
  TBizonylattombSzerkForm f;
  f.TombID = b;
  f.show();
  f.DBElotag->setText("b");  // the case alone is no change
  f.DBNyitosorszam->setText("50");
  // Plays another workstation saving the row after f had loaded it: the version f holds is now one
  // behind.
  ASSERT_TRUE(mc().exec("update BIZONYLATTOMB set BUILDNO=BUILDNO+1 where ID=?", {b}));
  dialogs->expectMessage("Figyelmeztetés", "A számlatömb adatait egy másik felhasználó módosította");
  f.MentesActExecute();
  EXPECT_EQ(mezo(b, "NYITOSORSZAM"), "1");

  // A fresh editor reads the raised version, so this time the prefix question is reached.
  TBizonylattombSzerkForm g;
  g.TombID = b;
  g.show();
  g.DBElotag->setText("D");
  dialogs->answer(Answer::No, "Ön megváltoztatta a számlatömb előtagját!");
  g.MentesActExecute();
  EXPECT_EQ(mezo(b, "ELOTAG"), "B");
  ASSERT_TRUE(mc().exec("delete from BIZONYLATTOMB where ID=?", {b}));
  // The question comes before the write, so the missing row is reported after the Yes.
  dialogs->answer(Answer::Yes, "Ön megváltoztatta a számlatömb előtagját!");
  dialogs->expectMessage("Figyelmeztetés", "Ezt a számlatömböt egy másik felhasználó kitörölte");
  g.MentesActExecute();

  dialogs->expectMessage("Figyelmeztetés", "Ezt a számlatömböt egy másik felhasználó törölte a rendszerből!");
  TBizonylattombSzerkForm h;
  h.TombID = b;
  h.show();
  // The window closes itself after the message, possibly on a later event, so the check polls
  // instead of testing once.
  QTRY_VERIFY(!h.isVisible());
  EXPECT_EQ(h.result(), QDialog::Rejected);
}

TEST_F(Pads, NumberingStartsAtTheOpeningSerialAndAUsedPrefixContinues) {
  testsupport::DialogGuard dialogs;
  // Reads prefix and opening serial from the stored row at each call, so it follows what the
  // editors saved.
  auto kovetkezo = [](int tomb, int ev) {
    return KovetkezoSzamlaSorszam(ev, mezo(tomb, "ELOTAG"), mezo(tomb, "NYITOSORSZAM").toInt());
  };
  TBizonylattombSzerkForm f;
  f.show();
  f.DBElotag->setText("K");
  f.DBNyitosorszam->setText("100");
  f.MentesActExecute();
  const int k = f.MentettID;
  ASSERT_GT(k, 0);
  EXPECT_EQ(kovetkezo(k, 2026), 100);
  SzamlaSor sz;
  sz.szam = "K2026/00100";
  sz.tipus = "G";
  Szamla(sz);
  sz.szam = "A2026/00007";
  Szamla(sz);
  // K2026/00100 makes the next serial 101; the invoice with prefix A does not affect it.
  EXPECT_EQ(kovetkezo(k, 2026), 101);
  EXPECT_EQ(kovetkezo(k, 2027), 100);  // a new year starts again
  TBizonylattombSzerkForm g;
  g.TombID = k;
  g.show();
  g.DBElotag->setText("A");
  dialogs->answer(Answer::Yes, "már korábban használt előtag esetén pedig folytatódik");
  g.MentesActExecute();
  // Under prefix A the last serial of 2026 is 7, so 8 follows and the opening serial of 100 is not
  // applied.
  EXPECT_EQ(kovetkezo(k, 2026), 8);
}

}  // namespace
