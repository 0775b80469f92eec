// An invoice mail of a company that sends its invoices as "PDF-XML": the invoice's tax-audit
// file goes with its PDF, received by the SMTP server on loopback; several attachments picked
// at once.
#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include "core/mainform.h"
#include "core/mainform_state.h"
#include "core/registry.h"
#include "core/ui/ablaknyitok.h"
#include "platform/settings/szovegkever.h"
#include "reports/ablakok.h"
#include "reports/emailfiok.h"
#include "reports/emailkuldes.h"
#include "tests/reports/szamla_fixture.h"
#include "tests/support/smtpfixture.h"

namespace {

using testsupport::SmtpFixture;

// Checks that an invoice mail takes the invoice's XML along with its PDF when the company's format
// is "PDF-XML", and that the files arrive unchanged. The fixture records an invoice in the
// database, from which the XML is made, and writes a small PDF for it. Mails go through the
// registered window to an SMTP server on loopback, which reports a hash for each attachment.
// SzamlaXMLMelleklet is also called directly for the cases where no XML may be added.
QByteArray sha256(const QString& path) {
  QFile f(path);
  // A file that can't be opened gives an empty result, which can't equal the 64 hex digits of a
  // real hash, so it fails the comparison.
  return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex() : QByteArray();
}

// temp_ holds the PDF and, through the forced temporary path, the XML as well. Its destructor
// removes what a test leaves there.
class EmailSzamlaXML : public SzamlaTest {
 protected:
  static void SetUpTestSuite() { SmtpFixture::SetUpTestSuite(); }
  static void TearDownTestSuite() { SmtpFixture::TearDownTestSuite(); }

  void SetUp() override {
    ASSERT_TRUE(SmtpFixture::setupError().isEmpty()) << SmtpFixture::setupError().toStdString();
    SzamlaTest::SetUp();
    SmtpFixture::clearMessages();
    Munkamenet().AktualisCegID = 4;
    Munkamenet().ProgramUtvonal = qEnvironmentVariable("BRENVIK_PROGRAM_DIR");
    ReportsAblakokRegisztralasa();
    EmailBeallitasIr("Kiszolgáló", "127.0.0.1");
    EmailBeallitasIr("Port", QString::number(SmtpFixture::port("plain")));
    EmailBeallitasIr("Felhasználó", SmtpFixture::user());
    EmailBeallitasIr("Jelszó", platform::szovegKever(SmtpFixture::password()));
    EmailBeallitasIr("Feladó e-mail", "iroda@sajat.hu");
    EmailBeallitasIr("Timeout", "5");
    // The mail's own files go into a folder of the test.
    RegistryIr(1, QStringLiteral("E-mail"), QStringLiteral("Force temp path"), temp_.path());
    // The XML is built from these rows, so the number must be the same as the Bizonylatszam in
    // szamlaLevel. In the file names the slash becomes an underscore.
    const int id = szamla("A2024/00015", QDate(2024, 4, 2));
    tetel(id, QStringLiteral("Könyv"), "5%", 1000, 5);
    osszesit(id);
    pdf_ = temp_.filePath(QStringLiteral("A2024_00015.pdf"));
    QFile f(pdf_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n% the test's own invoice\n");
  }

  // The recipient is given outright and no partner is named, so the mail does not depend on
  // partner data.
  EmailKuldesAdatok szamlaLevel(const QString& tipus) const {
    EmailKuldesAdatok a;
    a.Cimzett = QStringLiteral("vevo@pelda.hu");
    a.EmailTipus = tipus;
    a.Targy = QStringLiteral("Számla");
    a.Csatolmanyok = QStringList{pdf_};
    a.Bizonylatszam = QStringLiteral("A2024/00015");
    return a;
  }
  static bool kuld(const EmailKuldesAdatok& a) {
    return ParameteresAblakMegnyitas(QString::fromLatin1(foablak::kEmailKuldes), nullptr, {QVariant::fromValue(a)}).toBool();
  }

  QTemporaryDir temp_;
  QString pdf_;
  testsupport::DialogGuard dialogs_;
};

}  // namespace

TEST_F(EmailSzamlaXML, PdfXmlInvoiceMailCarriesBothFilesByteForByte) {
  // Written before the window opens: the second attachment is already in the list by the time the
  // step runs.
  ASSERT_TRUE(BeallitasIr(QStringLiteral("Szamla email kuldes formatum"), QStringLiteral("PDF-XML")));
  QByteArray pdfHash, xmlHash;
  QString xmlFajl;
  dialogs_->window([&](QDialog& ablak) {
    auto* w = qobject_cast<TEmailKuldesForm*>(&ablak);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->ListBox1->count(), 2);
    // The PDF stays first and the XML follows it; the received attachments are compared in the
    // same order.
    xmlFajl = w->ListBox1->item(1)->text();
    EXPECT_EQ(xmlFajl, temp_.filePath(QStringLiteral("A2024_00015._xml")));
    QFile x(xmlFajl);
    ASSERT_TRUE(x.open(QIODevice::ReadOnly));
    EXPECT_TRUE(x.readAll().contains("<szlasorszam>A2024/00015</szlasorszam>"));
    // The hashes must be taken before the click, because both files are deleted once the mail has
    // gone.
    pdfHash = sha256(pdf_);
    xmlHash = sha256(xmlFajl);
    w->KuldesBtn->click();
  });
  ASSERT_TRUE(kuld(szamlaLevel(QStringLiteral("Számla küldése"))));
  ASSERT_EQ(SmtpFixture::messages().size(), 1);
  const QList<QJsonObject> mellekletek = SmtpFixture::attachmentsOf(SmtpFixture::messages().first());
  ASSERT_EQ(mellekletek.size(), 2);
  EXPECT_EQ(mellekletek[0].value("filename").toString(), "A2024_00015.pdf");
  EXPECT_EQ(mellekletek[0].value("sha256").toString().toLatin1(), pdfHash);
  EXPECT_EQ(mellekletek[1].value("filename").toString(), "A2024_00015._xml");
  EXPECT_EQ(mellekletek[1].value("sha256").toString().toLatin1(), xmlHash);
  // Both were the mail's own temporary files.
  EXPECT_FALSE(QFile::exists(pdf_));
  EXPECT_FALSE(QFile::exists(xmlFajl));
}

TEST_F(EmailSzamlaXML, TheXmlGoesOnlyWithAnInvoiceMailInThatFormat) {
  // Three things are needed together: the PDF-XML format, an invoice type of mail, and an
  // attachment from the opener. The first, second and fourth rows each lack one of them; the third
  // has all and gets its XML.
  const struct {
    const char* formatum;
    const char* tipus;
    bool melleklet;
  } esetek[] = {
      {"PDF", "Számla küldése", true},
      {"PDF-XML", "Teljesítési igazolás küldése", true},
      {"PDF-XML", "Elektronikus számla küldése", true},
      {"PDF-XML", "Számla küldése", false},  // nothing attached by the opener
  };
  for (const auto& e : esetek) {
    SCOPED_TRACE((e.formatum + QStringLiteral(" ") + QString::fromUtf8(e.tipus)).toStdString());
    ASSERT_TRUE(BeallitasIr(QStringLiteral("Szamla email kuldes formatum"), QString::fromLatin1(e.formatum)));
    EmailKuldesAdatok a = szamlaLevel(QString::fromUtf8(e.tipus));
    if (!e.melleklet) a.Csatolmanyok.clear();
    // The expectation is read off the mail type alone. That holds because the one row with this
    // type also has the right format and an attachment; a further row of this type without them
    // would need its own expected value.
    const bool xml = QString::fromUtf8(e.tipus) == QStringLiteral("Elektronikus számla küldése");
    EXPECT_EQ(SzamlaXMLMelleklet(a).isEmpty(), !xml);
  }
  // An invoice whose file cannot be made goes with its PDF alone, quietly.
  ASSERT_TRUE(BeallitasIr(QStringLiteral("Szamla email kuldes formatum"), QStringLiteral("PDF-XML")));
  EmailKuldesAdatok a = szamlaLevel(QStringLiteral("Számla küldése"));
  // No invoice with this number was recorded, so there is nothing to build the XML from. The
  // function returns an empty name and the PDF can still go.
  a.Bizonylatszam = QStringLiteral("A2024/00099");
  EXPECT_TRUE(SzamlaXMLMelleklet(a).isEmpty());
}

TEST_F(EmailSzamlaXML, SeveralAttachmentsPickedAtOnce) {
  // The format setting is not written in this test, and no XML is added: the opener's PDF and the
  // three picked files make four.
  QStringList fajlok;
  for (const char* n : {"egy.pdf", "kettő.xls", "három.txt"}) {
    fajlok << temp_.filePath(QString::fromUtf8(n));
    QFile f(fajlok.last());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(n);
  }
  dialogs_->window([&](QDialog& ablak) {
    auto* w = qobject_cast<TEmailKuldesForm*>(&ablak);
    ASSERT_NE(w, nullptr);
    // The answer to the file dialog has to be waiting before MellekletHozzaadas opens it.
    dialogs_->fileNames(fajlok);
    w->MellekletHozzaadas();
    ASSERT_EQ(w->ListBox1->count(), 4);
    // The folder of the picked files is remembered for the next time, with a slash at its end.
    EXPECT_EQ(EmailBeallitas("Melléklet path", QString()), temp_.path() + '/');
    w->KuldesBtn->click();
  });
  ASSERT_TRUE(kuld(szamlaLevel(QStringLiteral("Számla küldése"))));
  ASSERT_EQ(SmtpFixture::messages().size(), 1);
  QStringList nevek;
  for (const QJsonObject& m : SmtpFixture::attachmentsOf(SmtpFixture::messages().first())) nevek << m.value("filename").toString();
  // The attachments arrive in list order, the opener's file first and then the others as they were
  // picked.
  EXPECT_EQ(nevek, (QStringList{"A2024_00015.pdf", "egy.pdf", "kettő.xls", "három.txt"}));
  // Files the user added stay where they are.
  for (const QString& f : fajlok) EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
}
