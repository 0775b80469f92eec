// The e-mail template editor on a company database, and the signature mode.
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "core/memoszerkeszt.h"
#include "platform/rtf/rtf.h"
#include "reports/emailsablonszerk.h"
#include "tests/core/ceges_fixture.h"
#include "tests/support/scripteddialogs.h"

namespace {

// Exercises the template editor in its two uses: on rows of EMAILSABLON, and on a signature held
// in a string. Tests of the first kind set SablonID or MasolandoSablonID before show(), because
// the form loads its data as it opens, then save through RendbenActExecute and look at the row.
// The signature tests go through EmailSablonSzerkeszt, which opens the window itself, so the step
// to run inside has to be queued first. Each test starts from a single template with ID 1.
class EmailSablonSzerk : public CegesKapcsolatTest {
 protected:
  void SetUp() override {
    CegesKapcsolatTest::SetUp();
    ASSERT_TRUE(c().exec("CREATE TABLE EMAILSABLON (ID int IDENTITY(1,1) PRIMARY KEY, MEGNEVEZES varchar(50) NOT NULL, "
                         "TARGY varchar(255) NULL, SZOVEG text NOT NULL, BUILDNO int NOT NULL DEFAULT 0)"));
    ASSERT_TRUE(c().exec("CREATE UNIQUE INDEX IX_EMAILSABLON_MEGNEVEZES ON EMAILSABLON (MEGNEVEZES)"));
    ASSERT_TRUE(c().exec("INSERT INTO EMAILSABLON (MEGNEVEZES,TARGY,SZOVEG) VALUES (?,?,?)",
                         {"Számla", "Számla #MAKRO.BIZONYLATSZAM", "Tisztelt Partnerünk!\r\n\r\nÜdvözlettel,"}));
  }
  // The condition is pasted into the SQL as it stands; the default one counts the whole table.
  int count(const QString& where = "1=1") { return c().scalar("select count(*) from emailsablon where " + where).toInt(); }
  testsupport::DialogGuard dialogs_;
};

TEST_F(EmailSablonSzerk, NewTemplateIsStoredAsRichText) {
  TEmailSablonSzerkForm f;
  f.show();
  EXPECT_EQ(f.windowTitle(), "Új sablon rögzítése");
  f.DBMegnevezes->setText("Emlékeztető");
  f.DBTargy->setText("Fizetési emlékeztető");
  f.DBRichEdit1->setPlainText("Kérjük, fizessen: www.pelda.hu");
  f.RendbenActExecute();
  ASSERT_EQ(f.result(), QDialog::Accepted);
  // The name is looked up again in the table, so this checks what was stored and not what the form
  // still holds.
  auto q = c().select("select targy, szoveg from emailsablon where megnevezes=?", {"Emlékeztető"});
  ASSERT_TRUE(q && q->next());
  EXPECT_EQ(q->value(0).toString(), "Fizetési emlékeztető");
  EXPECT_TRUE(platform::rtf::isRtf(q->value(1).toString()));
  EXPECT_EQ(platform::rtf::plainText(q->value(1).toString()), "Kérjük, fizessen: www.pelda.hu");
  EXPECT_TRUE(f.width() <= 1024 && f.height() <= 600);
}

TEST_F(EmailSablonSzerk, SameNameIsRefusedWithoutRegardToCase) {
  // The warning must come from the editor for both spellings, before a second row is stored; the
  // count at the end confirms that the table still has one.
  for (const char* nev : {"Számla", "SZÁMLA"}) {
    TEmailSablonSzerkForm f;
    f.MasolandoSablonID = 1;  // a copy keeps the name until the user changes it
    f.show();
    EXPECT_EQ(f.DBTargy->text(), "Számla #MAKRO.BIZONYLATSZAM");
    f.DBMegnevezes->setText(nev);
    dialogs_->expectMessage("Figyelmeztetés", "Ilyen nevű sablon");
    f.RendbenActExecute();
    EXPECT_NE(f.result(), QDialog::Accepted) << nev;
  }
  EXPECT_EQ(count(), 1);
}

TEST_F(EmailSablonSzerk, ModifyKeepsTheRowVersion) {
  TEmailSablonSzerkForm f;
  f.SablonID = 1;
  f.show();
  EXPECT_EQ(f.windowTitle(), "Sablon módosítása");
  EXPECT_EQ(f.DBRichEdit1->toPlainText(), "Tisztelt Partnerünk!\n\nÜdvözlettel,");
  // another user saves first
  ASSERT_TRUE(c().exec("update emailsablon set buildno=buildno+1 where id=1"));
  dialogs_->expectMessage("Figyelmeztetés", "másik felhasználó módosította");
  f.RendbenActExecute();
  EXPECT_NE(f.result(), QDialog::Accepted);

  TEmailSablonSzerkForm g;
  g.SablonID = 1;
  g.show();
  g.DBTargy->setText("Új tárgy");
  g.RendbenActExecute();
  ASSERT_EQ(g.result(), QDialog::Accepted);
  // The second form loaded BUILDNO 1 and its save raised it to 2; the refused save of the first
  // form added nothing.
  EXPECT_EQ(count("buildno=2 and targy='Új tárgy'"), 1);
}

TEST_F(EmailSablonSzerk, DeletedTemplateClosesTheEditor) {
  ASSERT_TRUE(c().exec("delete from emailsablon where id=1"));
  dialogs_->expectMessage("Figyelmeztetés", "másik felhasználó törölte");
  // The step is empty, but the window still has to be expected, because it does appear for a
  // moment before closing.
  dialogs_->window([](QDialog&) {});  // the editor closes itself as it opens
  EXPECT_FALSE(EmailSablonSzerkeszt(nullptr, 1, 0));
}

TEST_F(EmailSablonSzerk, MacroGoesWhereTheUserWorks) {
  TEmailSablonSzerkForm f;
  f.show();
  f.DBTargy->setFocus();
  f.DBTargy->setText("Számla ");
  // Lets the focus change take effect first, since the macro goes into whichever field has the
  // focus.
  QApplication::processEvents();
  f.MakroBeillesztes("#MAKRO.BIZONYLATSZAM");
  EXPECT_EQ(f.DBTargy->text(), "Számla #MAKRO.BIZONYLATSZAM");
  EXPECT_EQ(f.DBTargy->cursorPosition(), f.DBTargy->text().size());
  EXPECT_TRUE(f.DBRichEdit1->toPlainText().isEmpty());
  f.DBRichEdit1->setFocus();
  QApplication::processEvents();
  f.MakroBeillesztes("#MAKRO.CIMZETT");
  EXPECT_EQ(f.DBRichEdit1->toPlainText(), "#MAKRO.CIMZETT");
}

TEST_F(EmailSablonSzerk, SignatureModeEditsInMemoryOnly) {
  // The string is both input and output: the editor starts from it and writes the result back on
  // OK. Starting from a null string, an untouched editor returns an RTF document with no text, not
  // an empty string.
  QString alairas;
  testsupport::currentDialogs().window([](QDialog& ablak) {
    auto* f = qobject_cast<TEmailSablonSzerkForm*>(&ablak);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->DBMegnevezes->isVisible());
    EXPECT_FALSE(f->DBTargy->isVisible());
    EXPECT_EQ(f->windowTitle(), "Aláírás sablon beállítása");
    f->OkBtn->click();  // an empty signature is handed over as it is
  });
  ASSERT_TRUE(EmailSablonSzerkeszt(nullptr, 0, 0, true, &alairas));
  EXPECT_TRUE(platform::rtf::isRtf(alairas));
  EXPECT_EQ(platform::rtf::plainText(alairas), "");

  // The closing \par must not turn into an extra line, or the words added below would end up under
  // the name instead of after it.
  alairas = QStringLiteral("{\\rtf1 Kiss P\\'e9ter\\par}");
  testsupport::currentDialogs().window([](QDialog& ablak) {
    auto* f = qobject_cast<TEmailSablonSzerkForm*>(&ablak);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->DBRichEdit1->toPlainText(), "Kiss Péter");
    // insertPlainText works at the cursor, so the cursor is moved behind the loaded name first.
    f->DBRichEdit1->moveCursor(QTextCursor::End);
    f->DBRichEdit1->insertPlainText(" ügyvezető");
    f->OkBtn->click();
  });
  ASSERT_TRUE(EmailSablonSzerkeszt(nullptr, 0, 0, true, &alairas));
  EXPECT_EQ(platform::rtf::plainText(alairas), "Kiss Péter ügyvezető");
  EXPECT_EQ(count(), 1);
}

}  // namespace
