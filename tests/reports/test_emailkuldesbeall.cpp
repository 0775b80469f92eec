// The mail account settings window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "core/common.h"
#include "core/mainform_state.h"
#include "platform/settings/szovegkever.h"
#include "reports/emailfiok.h"
#include "reports/emailkuldesbeall.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testenv.h"

namespace {

// Drives the mail account settings window as a user would and checks what it presets, shows,
// refuses and stores. SetUp selects company 7 first, because stored mail values belong to the
// current company. The window reads them when it is shown, not when it is constructed, so a test
// writes its stored values before calling open. Expected messages and answers are queued in
// dialogs_ before the action that raises them.
class EmailKuldesBeall : public ::testing::Test {
 protected:
  void SetUp() override {
    Munkamenet().AktualisCegID = 7;
    w_ = std::make_unique<TEmailKuldesBeallForm>();
  }
  void open() {
    w_->show();
    QApplication::processEvents();
  }
  // setText does not emit editingFinished, and a focus change in a test does not reliably do so,
  // so the signal is sent by hand. The focus has moved to MegseBtn by then, so a handler sees the
  // field as already left.
  void leave(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->setText(text);
    w_->MegseBtn->setFocus();  // the field is left
    emit e->editingFinished();
  }
  // Members are destroyed in reverse order: the window goes first, then the dialog guard, and the
  // temporary environment last.
  testsupport::TempEnv env_;
  testsupport::DialogGuard dialogs_;
  std::unique_ptr<TEmailKuldesBeallForm> w_;
};

TEST_F(EmailKuldesBeall, SenderAddressPresetsTheServer) {
  open();
  leave(w_->EditFromAddress, "kiss.pista@gmail.com");
  EXPECT_EQ(w_->EditUsername->text(), "kiss.pista@gmail.com");
  EXPECT_EQ(w_->ComboHost->currentText(), "smtp.gmail.com");
  EXPECT_EQ(w_->EditPort->text(), "587");
  EXPECT_FALSE(w_->CBSSL->isChecked());
  EXPECT_TRUE(w_->CBHitelesites->isChecked());
  // The TLS choice follows the SSL box: disabled here with SSL off, enabled below once the
  // office365 preset ticks it.
  EXPECT_FALSE(w_->TLSCombo->isEnabled());

  // A fresh window is used because the first already has a server filled in; here the empty host
  // shows that an unknown domain presets nothing.
  TEmailKuldesBeallForm other;
  other.show();
  other.EditFromAddress->setText("valaki@ismeretlen-szolgaltato.hu");
  other.EditFromAddressExit();
  EXPECT_EQ(other.ComboHost->currentText(), "");

  // Setting the index from code does not emit the combo's activated signal, so the handler is
  // called directly.
  w_->ComboHost->setCurrentIndex(int(w_->ComboHost->findText("smtp.office365.com")));
  w_->ComboHostClick();
  EXPECT_EQ(w_->EditPort->text(), "587");
  EXPECT_TRUE(w_->CBSSL->isChecked());
  EXPECT_EQ(w_->TLSCombo->currentText(), "TLS 1.2 vagy újabb (mailrelay)");
  EXPECT_TRUE(w_->TLSCombo->isEnabled());
}

TEST_F(EmailKuldesBeall, StoredValuesShowAndSaveBack) {
  EmailBeallitasIr("TLSMODE", "1");
  EmailBeallitasIr("SSL", "0");
  // This text is not among the selectable encodings, so the window has to fall back on the
  // ISO-8859-2 entry.
  EmailBeallitasIr("Kódolás", "UTF-8 (ismeretlen)");
  // The password is stored in its scrambled form. The window and EmailFiokOlvasas turn it back
  // into "titok", while JelszoKevert keeps the stored form.
  EmailBeallitasIr("Jelszó", platform::szovegKever("titok"));
  open();
  EXPECT_EQ(w_->TLSCombo->currentText(), "TLS 1.2 vagy újabb (mailrelay)");
  EXPECT_FALSE(w_->TLSCombo->isEnabled());
  EXPECT_EQ(w_->ComboKodolas->currentText(), "ISO-8859-2 (Latin-2/közép-európai, magyar)");
  EXPECT_EQ(w_->EditPassword->text(), "titok");
  EXPECT_EQ(w_->EditPassword->echoMode(), QLineEdit::Password);

  w_->ComboHost->setCurrentIndex(int(w_->ComboHost->findText(TEmailKuldesBeallForm::EgyeniKiszolgalo())));
  w_->ComboHostClick();
  EXPECT_EQ(w_->EditPort->text(), "25");
  w_->EditFromAddress->setText("iroda@pelda.hu");
  w_->EditUsername->setText("iroda");
  // Semicolons between addresses are accepted on input, but the list is saved with a comma and a
  // blank.
  w_->EditTitkosMasolat->setText("a@pelda.hu;b@pelda.hu");
  w_->RendbenActExecute();
  EXPECT_EQ(w_->result(), QDialog::Accepted);
  const EmailFiok f = EmailFiokOlvasas();
  EXPECT_EQ(f.Kiszolgalo, TEmailKuldesBeallForm::EgyeniKiszolgalo());
  EXPECT_EQ(f.Port, 25);
  EXPECT_EQ(f.Jelszo, "titok");
  EXPECT_NE(f.JelszoKevert, "titok");
  EXPECT_EQ(EmailBeallitas("Titkos másolat", ""), "a@pelda.hu, b@pelda.hu");
  // the values belong to the company
  Munkamenet().AktualisCegID = 8;
  EXPECT_EQ(EmailFiokOlvasas().Kiszolgalo, "");
}

TEST_F(EmailKuldesBeall, ChecksKeepTheWindowOpen) {
  open();
  w_->ComboHost->setEditText("smtp.pelda.hu");
  w_->EditUsername->setText("iroda");
  w_->EditFromAddress->setText("iroda@pelda.hu");
  w_->EditPassword->setText("x");
  // An emptied port turns into 0 when the field is left, and that 0 is what Rendben refuses,
  // putting the focus back on the port.
  leave(w_->EditPort, "");
  EXPECT_EQ(w_->EditPort->text(), "0");
  dialogs_->expectMessage("Figyelmeztetés", "portszámát");
  w_->RendbenActExecute();
  EXPECT_EQ(w_->result(), 0);
  EXPECT_EQ(QApplication::focusWidget(), w_->EditPort);

  // The port is corrected first, so that the next attempt gets as far as the address check.
  w_->EditPort->setText("465");
  w_->EditFromAddress->setText("ir@@pelda.hu");
  dialogs_->expectMessage("Figyelmeztetés", "valós e-mail címet");
  w_->RendbenActExecute();

  w_->EditFromAddress->setText("iroda@pelda.hu");
  w_->EditPassword->clear();
  // An empty password is a question, not an error: answering No returns to the password field and
  // leaves the window open.
  dialogs_->answer(platform::Answer::No, "jelszót");
  w_->RendbenActExecute();
  EXPECT_EQ(w_->result(), 0);
  EXPECT_EQ(QApplication::focusWidget(), w_->EditPassword);
  // None of the three refused attempts may have stored anything, so the host still reads as the
  // empty default.
  EXPECT_EQ(EmailBeallitas("Kiszolgáló", ""), "");
}

TEST(EmailCim, AddressCheckOfAField) {
  testsupport::TempEnv env;
  testsupport::DialogGuard dialogs;
  const struct {
    const char* input;
    bool ok;
    const char* shown;
  } cases[] = {
      {"", true, ""},
      {"a@pelda.hu;b@pelda.hu", true, "a@pelda.hu, b@pelda.hu"},
      {"kiss pista@pelda.hu", true, "kisspista@pelda.hu"},
      {"a@b.h", false, "a@b.h"},
      {"@pelda.hu", false, "@pelda.hu"},
      {"a..b@pelda.hu", false, "a..b@pelda.hu"},
      {"a@pelda.hu,,b@pelda.hu", false, "a@pelda.hu, , b@pelda.hu"},
      {"Kiss <a@pelda.hu>", false, "Kiss<a@pelda.hu>"},
  };
  for (const auto& c : cases) {
    QLineEdit e;
    e.setText(QString::fromUtf8(c.input));
    QStringList list;
    if (!c.ok) dialogs->expectMessage("Figyelmeztetés", "valós e-mail címet");
    EXPECT_EQ(EmailCimEllenorzesOk(&e, &list), c.ok) << c.input;
    EXPECT_EQ(e.text().toStdString(), c.shown) << c.input;
  }
}

TEST(EmailFiokSzovegek, HeloNameAndAccents) {
  // The HELO name drops blanks, the hyphen and the accented letter, and is upper-cased, so "gép"
  // becomes "GP". EkezetekNelkul replaces accented letters instead, keeping their case.
  EXPECT_EQ(HeloNevKeszites(" irodai-gép 2 "), "IRODAIGP2");
  EXPECT_EQ(EkezetekNelkul("Árvíztűrő tükörfúrógép ŐŰ"), "Arvizturo tukorfurogep OU");
}

}  // namespace
