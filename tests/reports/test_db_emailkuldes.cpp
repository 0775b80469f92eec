// The e-mail window on a company database, sending to SMTP servers on loopback through both
// paths.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "core/mainform.h"
#include "core/ui/ablaknyitok.h"
#include "core/mainform_state.h"
#include "core/memoszerkeszt.h"
#include "platform/rtf/rtf.h"
#include "platform/settings/szovegkever.h"
#include "reports/ablakok.h"
#include "reports/emailfiok.h"
#include "reports/emailkuldes.h"
#include "reports/emailkuldesbeall.h"
#include "tests/core/ceges_fixture.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/smtpfixture.h"

namespace {

using testsupport::SmtpFixture;

// Drives the e-mail window against a company database with one template and two partners, while an
// SMTP server on loopback collects what is sent. A test either opens the window through the
// registered opener, queuing beforehand the step that runs inside it, or builds the form itself
// and calls its methods. The account method writes the mail settings; with SSL on, its tls12 flag
// picks between the window's own client and mailrelay. Expected messages, answers and file names
// are also queued before the action that asks for them.
class EmailKuldesAblak : public CegesKapcsolatTest {
 protected:
  static void SetUpTestSuite() { SmtpFixture::SetUpTestSuite(); }
  static void TearDownTestSuite() { SmtpFixture::TearDownTestSuite(); }

  void SetUp() override {
    // A fatal failure here keeps gtest from running the test body, so a server that did not start
    // shows its own error instead of a row of failed sends.
    ASSERT_TRUE(SmtpFixture::setupError().isEmpty()) << SmtpFixture::setupError().toStdString();
    CegesKapcsolatTest::SetUp();
    SmtpFixture::clearMessages();
    for (const char* sql :
         {"CREATE TABLE EMAILSABLON (ID int IDENTITY(1,1) PRIMARY KEY, MEGNEVEZES varchar(50) NOT NULL, "
          "TARGY varchar(255) NULL, SZOVEG text NOT NULL, BUILDNO int NOT NULL DEFAULT 0)",
          "CREATE TABLE BEALLITASOK (CIM varchar(50) NOT NULL PRIMARY KEY, ERTEK varchar(255) NULL)",
          "CREATE TABLE UGYFEL (ID int IDENTITY(1,1) PRIMARY KEY, SZLANEV varchar(100), KAPCSOLATTARTO varchar(100), "
          "EMAIL varchar(255))"})
      ASSERT_TRUE(c().exec(sql)) << sql;
    ASSERT_TRUE(c().exec("INSERT INTO EMAILSABLON (MEGNEVEZES,TARGY,SZOVEG) VALUES (?,?,?)",
                         {"Számla", "Számla #MAKRO.BIZONYLATSZAM",
                          "Tisztelt #MAKRO.CIMZETT!\r\n\r\nFizetendő: #MAKRO.FIZETENDO\r\n#MAKRO.FELHASZNALO\r\nÜdvözlettel,"}));
    // Ties the template to a place of use: the part after "Emailsablon " is the mail type the
    // window is opened with, and 1 is the ID the fresh identity column gave the row above. A place
    // without such a row, as in AccountWithoutServerOpensTheSettings, starts with an empty body.
    ASSERT_TRUE(c().exec("INSERT INTO BEALLITASOK (CIM,ERTEK) VALUES ('Emailsablon Számla küldése','1')"));
    // The blanks around the contact and the address are part of the data: the window has to show
    // both trimmed.
    ASSERT_TRUE(c().exec("INSERT INTO UGYFEL (SZLANEV,KAPCSOLATTARTO,EMAIL) VALUES (?,?,?)",
                         {"Vevő Kft.", " Kovács Anna ", " vevo@pelda.hu "}));
    // Partner 2 has neither contact nor address, so the recipient field stays empty and the
    // greeting falls back to "Partnerünk".
    ASSERT_TRUE(c().exec("INSERT INTO UGYFEL (SZLANEV,KAPCSOLATTARTO,EMAIL) VALUES ('Cím nélkül','','')"));
    TMainFormState& m = Munkamenet();
    m.AktualisCegID = 3;
    m.FelhasznaloTeljesNev = QStringLiteral("Kiss Péter");
    m.ProgramUtvonal = qEnvironmentVariable("BRENVIK_PROGRAM_DIR");
    ReportsAblakokRegisztralasa();
    work_ = std::make_unique<QTemporaryDir>();
  }

  // The password is stored scrambled, so a test hands over the plain text and a wrong one takes
  // the same way as the right one. SSL and TLSMODE are written on each call, which lets a loop
  // switch between the two sending paths.
  void account(const QString& listener, bool ssl, bool tls12, const QString& password = SmtpFixture::password()) {
    EmailBeallitasIr("Kiszolgáló", "127.0.0.1");
    EmailBeallitasIr("Port", QString::number(SmtpFixture::port(listener)));
    EmailBeallitasIr("Felhasználó", SmtpFixture::user());
    EmailBeallitasIr("Jelszó", platform::szovegKever(password));
    EmailBeallitasIr("Hitelesítés", "1");
    EmailBeallitasIr("SSL", ssl ? "1" : "0");
    EmailBeallitasIr("TLSMODE", tls12 ? "1" : "0");
    EmailBeallitasIr("Feladó e-mail", "iroda@sajat.hu");
    EmailBeallitasIr("Feladó neve", "Saját Bt.");
    EmailBeallitasIr("Timeout", "5");
  }

  // The accent and the blank in the name must survive as far as the attachment's file name in the
  // received mail. The file is closed by its destructor on return, so its content is complete
  // before the window reads it.
  QString pdf() {
    const QString path = work_->path() + "/számla 2024-00015.pdf";
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n% a test's own invoice\n");
    return path;
  }

  // The subject given here is not the one that is sent: for this mail type the template's subject
  // replaces it, with the document number filled in, giving "Számla A2024/00015".
  EmailKuldesAdatok invoice(const QString& attachment) {
    EmailKuldesAdatok a;
    a.PartnerID = 1;
    a.PartnerNev = "Vevő {Kft.}";
    a.EmailTipus = "Számla küldése";
    a.Targy = "Számla";
    a.Csatolmanyok = QStringList{attachment};
    a.Bizonylatszam = "A2024/00015";
    a.Fizetendo = "12 700 Ft";
    return a;
  }

  // The main window's e-mail routine as it reaches the window: through the registered opener.
  static bool send(const EmailKuldesAdatok& a) {
    // toBool also turns an empty QVariant into false, so false means no more than that nothing was
    // reported as sent.
    return ParameteresAblakMegnyitas(QString::fromLatin1(foablak::kEmailKuldes), nullptr, {QVariant::fromValue(a)})
        .toBool();
  }

  // Runs `step` in the e-mail window once it is shown.
  static void inWindow(const std::function<void(TEmailKuldesForm*)>& step) {
    // The step is captured by value because it runs later, when the dialog appears and this call
    // has long returned. A failed ASSERT inside leaves the lambda only; the test itself goes on
    // after it.
    testsupport::currentDialogs().window([step](QDialog& ablak) {
      auto* w = qobject_cast<TEmailKuldesForm*>(&ablak);
      ASSERT_NE(w, nullptr);
      step(w);
    });
  }

  std::unique_ptr<QTemporaryDir> work_;
  testsupport::DialogGuard dialogs_;
};

TEST_F(EmailKuldesAblak, InvoiceMailGoesOutThroughTheOwnClient) {
  account("plain", false, false);
  const QString attachment = pdf();
  // Queued before send(), since the window lives and closes within that call and can't be reached
  // afterwards.
  inWindow([](TEmailKuldesForm* w) {
    EXPECT_EQ(w->EditCimzett->text(), "vevo@pelda.hu");
    EXPECT_EQ(w->EditTargy->text(), "Számla A2024/00015");
    // The template's CRLF pairs show up as single line feeds in the editor; the plain part of the
    // sent mail has CRLF again and the HTML part has <br>.
    EXPECT_EQ(w->RichEdit1->toPlainText(), "Tisztelt Kovács Anna!\n\nFizetendő: 12 700 Ft\nKiss Péter\nÜdvözlettel,");
    EXPECT_EQ(w->ListBox1->count(), 1);
    EXPECT_LE(w->width(), 1024);
    EXPECT_LE(w->height(), 600);
    // Index 2 is the highest priority: the mail carries it as "1 (Highest)", while the index
    // itself is stored with the account and read back at the end.
    w->ComboPrioritas->setCurrentIndex(2);
    w->KuldesBtn->click();
  });
  ASSERT_TRUE(send(invoice(attachment)));
  ASSERT_EQ(SmtpFixture::messages().size(), 1);
  const QJsonObject m = SmtpFixture::messages().first();
  EXPECT_FALSE(m.value("tls").toBool());
  EXPECT_EQ(m.value("rcpt_tos").toVariant().toStringList(), QStringList{"vevo@pelda.hu"});
  EXPECT_EQ(m.value("headers").toObject().value("subject").toString(), "Számla A2024/00015");
  EXPECT_EQ(m.value("headers").toObject().value("organization").toString(), "");
  EXPECT_EQ(m.value("headers").toObject().value("x-priority").toString(), "1 (Highest)");
  const QString plain = SmtpFixture::partText(m, "text/plain");
  EXPECT_TRUE(plain.startsWith("Tisztelt Kovács Anna!\r\n\r\nFizetendő: 12 700 Ft")) << plain.toStdString();
  EXPECT_TRUE(plain.endsWith("\r\n\r\nEzt az e-mailt Oskavel Brenvik programból küldték - ( www.oskavel.hu )"));
  const QString html = SmtpFixture::partText(m, "text/html");
  EXPECT_TRUE(html.contains("Tisztelt Kovács Anna!<br>")) << html.toStdString();
  EXPECT_TRUE(html.endsWith("<a href=\"https://www.oskavel.hu\">www.oskavel.hu</a> )"));
  ASSERT_EQ(SmtpFixture::attachmentsOf(m).size(), 1);
  EXPECT_EQ(SmtpFixture::attachmentsOf(m).first().value("filename").toString(), "számla 2024-00015.pdf");
  // the opener's file was a temporary one
  EXPECT_FALSE(QFile::exists(attachment));
  EXPECT_EQ(EmailBeallitas("Prioritás", ""), "2");
}

TEST_F(EmailKuldesAblak, TlsAccountGoesOutThroughMailrelay) {
  account("implicit", true, true);
  // the job file's folder is made in the temporary folder: one of the test's own
  QTemporaryDir tmp;
  // Qt reads TMPDIR for the temporary folder on Unix. The test's own folder was made before the
  // switch, so it does not lie inside itself, and the PDF goes to work_, so whatever is found in
  // tmp afterwards was left by the sending.
  const QByteArray oldTmp = qgetenv("TMPDIR");
  qputenv("TMPDIR", tmp.path().toUtf8());
  inWindow([](TEmailKuldesForm* w) {
    w->EditMasolat->setText("masolat@pelda.hu; masik@pelda.hu");
    w->KuldesBtn->click();
  });
  // The result is kept instead of asserted on the spot, so that TMPDIR is put back before a
  // failing ASSERT can leave the test and pass the changed value on to the next ones.
  const bool sent = send(invoice(pdf()));
  // qgetenv returns an empty array for a variable that is not set; writing that back would set it
  // to an empty string, hence the unset.
  if (oldTmp.isEmpty()) qunsetenv("TMPDIR");
  else qputenv("TMPDIR", oldTmp);
  ASSERT_TRUE(sent);
  // no job file (it holds the password) is left behind
  EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
  ASSERT_EQ(SmtpFixture::messages().size(), 1);
  const QJsonObject m = SmtpFixture::messages().first();
  EXPECT_TRUE(m.value("tls").toBool());
  EXPECT_EQ(m.value("login").toString(), SmtpFixture::user());
  // The field takes semicolons between addresses, but the Cc header must list them with commas.
  EXPECT_EQ(m.value("headers").toObject().value("cc").toString(), "masolat@pelda.hu, masik@pelda.hu");
  EXPECT_EQ(SmtpFixture::attachmentsOf(m).size(), 1);
  EXPECT_TRUE(SmtpFixture::partText(m, "text/html").contains("Kovács Anna"));
}

TEST_F(EmailKuldesAblak, RefusedSendKeepsTheWindowOpen) {
  // Both paths get the same wrong password and must end alike: one warning, the window still open
  // and usable, and nothing received by the server.
  for (const bool relay : {false, true}) {
    account("implicit", true, relay, "rossz jelszó");
    SCOPED_TRACE(relay ? "mailrelay" : "own client");
    TEmailKuldesForm w;
    w.Hely = "Számla küldése";
    w.PartnerAzonosito = 1;
    w.show();
    dialogs_->expectMessage("Figyelmeztetés", "Az üzenet elküldése nem sikerült!");
    w.RendbenActExecute();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isEnabled());
    // No document number was set, so the template's subject ends up without its macro and without
    // the blank before it.
    EXPECT_EQ(w.EditTargy->text(), "Számla");
    // Cancel asks before it throws the letter away, so the window closes only with this Yes in the
    // queue.
    dialogs_->answer(platform::Answer::Yes, "bezárja");
    w.MegseBtn->click();
    EXPECT_FALSE(w.isVisible());
  }
  EXPECT_TRUE(SmtpFixture::messages().isEmpty());
}

TEST_F(EmailKuldesAblak, ChecksBeforeSending) {
  account("plain", false, false);
  QFile::remove(work_->path() + "/nincs.pdf");
  // Each row spoils one field of a window that is otherwise ready to send, so the warning can be
  // put down to that field. One bad address among good ones is enough to refuse the copy list, and
  // a subject or body made of blanks counts as empty. The texts are fragments of the full
  // messages.
  const struct {
    const char* name;
    std::function<void(TEmailKuldesForm*)> prepare;
    QString message;
  } cases[] = {
      {"no recipient", [](TEmailKuldesForm* w) { w->EditCimzett->clear(); }, "címzett e-mail címét"},
      {"bad copy", [](TEmailKuldesForm* w) { w->EditMasolat->setText("a@b.hu, @pelda.hu"); }, "valós e-mail címet"},
      {"no subject", [](TEmailKuldesForm* w) { w->EditTargy->setText("  "); }, "e-mail tárgyát"},
      {"vanished attachment", [this](TEmailKuldesForm* w) { w->ListBox1->addItem(work_->path() + "/nincs.pdf"); },
       "nem elérhető:\n" + work_->path() + "/nincs.pdf"},
      {"blank body", [](TEmailKuldesForm* w) { w->RichEdit1->setPlainText(" \n "); }, "üzenet mezőt"},
  };
  for (const auto& c : cases) {
    TEmailKuldesForm w;
    w.Hely = "Számla küldése";
    w.PartnerAzonosito = 1;
    w.show();
    c.prepare(&w);
    dialogs_->expectMessage("Figyelmeztetés", c.message);
    EXPECT_FALSE(w.EllenorzesOk()) << c.name;
  }
  EXPECT_TRUE(SmtpFixture::messages().isEmpty());
}

TEST_F(EmailKuldesAblak, AccountWithoutServerOpensTheSettings) {
  TEmailKuldesForm w;
  w.Hely = "Általános e-mail küldés";
  w.CimzettCim = "vevo@pelda.hu";
  w.AlapTargy = "Tárgy";
  w.show();
  EXPECT_EQ(w.RichEdit1->toPlainText(), "");  // no default template for this place
  // Recipient, subject and body are all filled in, which leaves the missing account as the one
  // thing to complain about.
  w.RichEdit1->setPlainText("szöveg");
  dialogs_->expectMessage("Figyelmeztetés", "állítsa be a levelezési fiókot");
  // The settings window opens after the warning and is dismissed here; with the account still not
  // set the check has to fail.
  testsupport::currentDialogs().window([](QDialog& ablak) {
    auto* b = qobject_cast<TEmailKuldesBeallForm*>(&ablak);
    ASSERT_NE(b, nullptr);
    b->reject();
  });
  EXPECT_FALSE(w.EllenorzesOk());
}

TEST_F(EmailKuldesAblak, RecipientFromThePartner) {
  // Partner 99 does not exist and must behave like partner 2, who has no data: an empty recipient
  // with the focus on it, and the general form of address.
  const struct {
    int partner;
    QString recipient;
    QString contact;
  } cases[] = {{1, "vevo@pelda.hu", "Kovács Anna"}, {2, "", "Partnerünk"}, {99, "", "Partnerünk"}};
  for (const auto& c : cases) {
    TEmailKuldesForm w;
    w.Hely = "Általános e-mail küldés";
    w.PartnerAzonosito = c.partner;
    w.show();
    EXPECT_EQ(w.EditCimzett->text(), c.recipient) << c.partner;
    EXPECT_EQ(w.KapcsolattartoNev, c.contact) << c.partner;
    if (c.recipient.isEmpty()) {
      EXPECT_EQ(w.focusWidget(), w.EditCimzett) << c.partner;
    }
  }
}

TEST_F(EmailKuldesAblak, MacrosAndSignature) {
  EmailBeallitasIr("Feladó alairas",
                   "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil\\fcharset238 Arial;}}\\f0\\fs20 "
                   "Kiss P\\'e9ter\\par}");
  TEmailKuldesForm w;
  // Braces and the backslash are control characters in RTF. Put into the merged document unescaped
  // they would break its structure; the plain text read back must show them as typed.
  w.KapcsolattartoNev = "Kovács {Anna} \\";
  w.BizonylatSzam = "A2024/1";
  // a plain-text template merged with a rich-text signature is one rich-text document
  const QString merged = w.AlairasMerge("2024-es számla\r\n#MAKRO.FELHASZNALO\r\nÜdv: #MAKRO.CIMZETT");
  ASSERT_TRUE(platform::rtf::isRtf(merged));
  Munkamenet().FelhasznaloTeljesNev = "Nagy Éva";
  EXPECT_EQ(platform::rtf::plainText(w.MakrokFelismerese(merged)),
            "2024-es számla\nNagy Éva\nÜdv: Kovács {Anna} \\Kiss Péter");
  // the administrator's name line goes with its line break
  Munkamenet().FelhasznaloTeljesNev = "Rendszergazda";
  EXPECT_EQ(platform::rtf::plainText(w.MakrokFelismerese(merged)), "2024-es számla\nÜdv: Kovács {Anna} \\Kiss Péter");
  // in a subject the value stands as it is; an unknown macro stays
  EXPECT_EQ(w.MakrokFelismerese("Számla #MAKRO.BIZONYLATSZAM #MAKRO.ISMERETLEN #makro.datum"),
            "Számla A2024/1 #MAKRO.ISMERETLEN #makro.datum");
  EXPECT_EQ(TEmailKuldesForm::GetNemSikerultUzenet("Valaki@GMAIL.com").count("GMAIL"), 1);
  EXPECT_FALSE(TEmailKuldesForm::GetNemSikerultUzenet("valaki@pelda.hu").contains("GMAIL"));
}

TEST_F(EmailKuldesAblak, AttachmentList) {
  const QString own = pdf();
  TEmailKuldesForm w;
  w.Hely = "Általános e-mail küldés";
  // A file that is in the list when the window is shown counts as the opener's own. It is deleted
  // at closing even though it has left the list by then, whereas one added later stays on disk.
  w.ListBox1->addItem(own);
  w.show();
  // a click on the list opens its menu; on an empty list it goes straight to the file dialog
  QTest::mouseClick(w.ListBox1->viewport(), Qt::LeftButton, {}, QPoint(10, 8));
  QApplication::processEvents();
  EXPECT_TRUE(w.MellekletMenu->isVisible());
  w.MellekletMenu->hide();
  // a single entry goes without a selection; the opener's file is still deleted at closing
  w.ListBox1->clearSelection();
  w.MellekletEltavolitas();
  EXPECT_EQ(w.ListBox1->count(), 0);
  const QString added = work_->path() + "/sajat.txt";
  // The temporary QFile creates an empty file and closes it at the end of the statement.
  QFile(added).open(QIODevice::WriteOnly);
  dialogs_->fileName(added);
  QTest::mouseClick(w.ListBox1->viewport(), Qt::LeftButton, {}, QPoint(10, 8));
  QApplication::processEvents();
  ASSERT_EQ(w.ListBox1->count(), 1);
  EXPECT_EQ(w.ListBox1->item(0)->text(), added);
  // Picking the same file again adds a second entry; the list does not filter duplicates.
  dialogs_->fileName(added);
  QTest::keyClick(w.ListBox1, Qt::Key_Insert);
  EXPECT_EQ(w.ListBox1->count(), 2);
  // With two entries and no selection it is unclear which one is meant, so Delete warns and
  // removes nothing, unlike the single entry above.
  w.ListBox1->clearSelection();
  dialogs_->expectMessage("Figyelmeztetés", "eltávolítani kívánt mellékletet");
  QTest::keyClick(w.ListBox1, Qt::Key_Delete);
  EXPECT_EQ(w.ListBox1->count(), 2);
  w.reject();
  EXPECT_FALSE(QFile::exists(own));
  EXPECT_TRUE(QFile::exists(added));  // files the user added are not touched
}

TEST_F(EmailKuldesAblak, SecondWindowIsRefused) {
  // This window is never shown: its mere existence makes the opener refuse another one.
  TEmailKuldesForm open;
  dialogs_->expectMessage("Figyelmeztetés", "\"E-mail küldés\" ablak a háttérben nyitva van");
  EXPECT_FALSE(send(invoice(QString())));
}

}  // namespace
