// The SMTP client against real SMTP servers on loopback; what arrived is read back with Python's
// email module.
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>

#include "platform/mail/smtp.h"
#include "tests/support/smtpfixture.h"

namespace {

using platform::mail::Account;
using platform::mail::Message;
using platform::mail::Security;

// Supplies a working account, message and file helper, so that a test changes only the field it is
// about. The ports, the credentials and the record of what arrived come from the base class.
class Smtp : public testsupport::SmtpFixture {
 protected:
  Account account(const QString& listener, Security security, bool auth = true) {
    Account a;
    a.host = QStringLiteral("127.0.0.1");
    a.port = port(listener);
    a.security = security;
    a.authenticate = auth;
    // Filled in even when auth is false, so that the flag alone decides whether a login takes
    // place.
    a.user = user();
    a.password = password();
    a.heloName = QStringLiteral("GEPNEV01");
    a.timeoutMs = 5000;
    return a;
  }
  QString file(const QString& name, const QByteArray& data) {
    // The file is closed, and its data flushed, when f goes out of scope on return, before the
    // caller can attach it.
    QFile f(workPath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    return f.fileName();
  }
  Message message() {
    // Accented letters stand in the sender name, organization, subject and both bodies, so each
    // must be encoded on the way out. The bodies' line ends are already CRLF, which lets the tests
    // compare the plain text exactly.
    Message m;
    m.fromAddress = QStringLiteral("szamlazas@pelda.hu");
    m.fromName = QStringLiteral("Kovács Árpád Kft.");
    m.organization = QStringLiteral("Tűzoltó Bt.");
    m.mailer = QStringLiteral("Oskavel Brenvik");
    m.to = QStringList{"vevo@pelda.hu", "masik@pelda.hu"};
    m.cc = QStringList{"masolat@pelda.hu"};
    m.bcc = QStringList{"titkos@pelda.hu"};
    m.subject = QStringLiteral("Számla ŐŰ őű – 2024/00015");
    m.plainBody = QStringLiteral("Tisztelt Partnerünk!\r\nÁrvíztűrő tükörfúrógép\r\n");
    m.htmlBody = QStringLiteral("<html><body>Árvíztűrő <b>tükörfúrógép</b></body></html>");
    return m;
  }
};

// Lower-case hex, the form in which the fixture reports the digests of received attachments.
QByteArray sha(const QByteArray& b) { return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex(); }

TEST_F(Smtp, MessageArrivesOverEachTransport) {
  QByteArray pdf("%PDF-1.4\n");
  // As 7 is odd, i * 7 runs through all 256 byte values before it repeats: i = 37 gives 259, which
  // is byte 3. NUL, CR, LF and bytes above 127 are thus all in the attachment.
  for (int i = 0; i < 3000; ++i) pdf += char(i * 7);
  const QString pdfPath = file("számla 2024-15.pdf", pdf);
  const QString xmlPath = file("szamla.xml", "<?xml version=\"1.0\"?><a>ő</a>");
  // The starttls listener appears twice because the required and the optional mode must both end
  // up encrypted when the server offers it.
  const struct {
    const char* listener;
    Security security;
    bool tls;
  } cases[] = {{"plain", Security::None, false},
               {"starttls", Security::StartTls, true},
               {"starttls", Security::StartTlsIfOffered, true},
               {"implicit", Security::Implicit, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.listener) + " " + std::to_string(int(c.security)));
    Message m = message();
    m.attachments = QStringList{pdfPath, xmlPath};
    m.readReceipt = true;
    m.priority = platform::mail::Priority::Highest;
    const platform::mail::Result r = platform::mail::send(account(c.listener, c.security), m);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QList<QJsonObject> got = messages();
    ASSERT_EQ(got.size(), 1);
    const QJsonObject msg = got.last();
    // Messages pile up in the fixture, so they are cleared after each case; otherwise the next one
    // would find two where exactly one is expected.
    clearMessages();
    EXPECT_EQ(msg.value("tls").toBool(), c.tls);
    EXPECT_EQ(msg.value("login").toString(), user());
    EXPECT_EQ(msg.value("helo").toString(), "GEPNEV01");
    EXPECT_EQ(msg.value("mail_from").toString(), "szamlazas@pelda.hu");
    // The envelope lists to, cc and bcc in that order. The blind copy must be here, or it would
    // not be delivered, and must be missing from the headers checked below.
    EXPECT_EQ(msg.value("rcpt_tos").toVariant().toStringList(),
              (QStringList{"vevo@pelda.hu", "masik@pelda.hu", "masolat@pelda.hu", "titkos@pelda.hu"}));
    const QJsonObject h = msg.value("headers").toObject();
    EXPECT_EQ(h.value("subject").toString(), m.subject);
    // The decoded subject alone would not show that raw UTF-8 had been sent, so the undecoded
    // header is checked too.
    EXPECT_TRUE(msg.value("raw_subject").toString().startsWith("=?UTF-8?B?"));
    EXPECT_EQ(h.value("from").toString(), "\"Kovács Árpád Kft.\" <szamlazas@pelda.hu>");
    EXPECT_EQ(h.value("to").toString(), "vevo@pelda.hu, masik@pelda.hu");
    EXPECT_EQ(h.value("cc").toString(), "masolat@pelda.hu");
    EXPECT_FALSE(h.contains("bcc"));
    EXPECT_EQ(h.value("organization").toString(), "Tűzoltó Bt.");
    EXPECT_EQ(h.value("x-priority").toString(), "1 (Highest)");
    EXPECT_EQ(h.value("disposition-notification-to").toString(), "szamlazas@pelda.hu");
    EXPECT_EQ(msg.value("content_type").toString(), "multipart/mixed");
    EXPECT_EQ(partText(msg, "text/plain"), "Tisztelt Partnerünk!\r\nÁrvíztűrő tükörfúrógép\r\n");
    EXPECT_EQ(partText(msg, "text/html"), m.htmlBody);
    // Only the bodies must declare utf-8. An attached text file also has a type starting with
    // "text/", but its file name takes it out of the check.
    for (const QJsonValue& p : msg.value("parts").toArray())
      if (p.toObject().value("type").toString().startsWith("text/") &&
          p.toObject().value("filename").toString().isEmpty()) {
        EXPECT_EQ(p.toObject().value("charset").toString(), "utf-8");
      }
    const QList<QJsonObject> files = attachmentsOf(msg);
    // Fatal, because the lines below index both entries.
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0].value("filename").toString(), "számla 2024-15.pdf");
    EXPECT_EQ(files[0].value("type").toString(), "application/pdf");
    EXPECT_EQ(files[0].value("sha256").toString().toLatin1(), sha(pdf));
    EXPECT_EQ(files[1].value("filename").toString(), "szamla.xml");
  }
}

TEST_F(Smtp, RefusalsAreFailuresAndNoPasswordGoesOutInClear) {
  Message vanished = message();
  // The path is only composed and no file is written, so sending must fail, with the file's name
  // in the error.
  vanished.attachments = QStringList{workPath("nincs.pdf")};
  Message badRecipient = message();
  // Put into a RCPT command unchecked, this value would end the line and add a second recipient.
  badRecipient.to = QStringList{"vevo@pelda.hu>\r\nRCPT TO:<x@y.hu"};
  Account wrongPassword = account("starttls", Security::StartTls);
  wrongPassword.password = QStringLiteral("rossz-jelszó");
  Account slow = account("silent", Security::None);
  // Shorter than the usual 5000 ms; the wait for the silent server has to end well inside the 10
  // second limit below.
  slow.timeoutMs = 1500;
  const struct {
    const char* name;
    Account account;
    Message message;
    QString error;  // a part of the error text
  } cases[] = {
      {"STARTTLS required but not offered", account("plain", Security::StartTls), message(), "STARTTLS"},
      {"untrusted certificate", account("untrusted", Security::Implicit), message(), ""},
      {"certificate for another host", [&] {
         Account a = account("implicit", Security::Implicit);
         a.host = QStringLiteral("localhost.localdomain");
         return a;
       }(), message(), ""},
      {"wrong password", wrongPassword, message(), ""},
      {"connection dropped in the middle of the message", account("drop", Security::None), message(), ""},
      {"server that never answers", slow, message(), ""},
      {"attachment that vanished", account("plain", Security::None), vanished, "nincs.pdf"},
      {"recipient with a line break", account("plain", Security::None), badRecipient, "címzett"},
  };
  for (const auto& c : cases) {
    QElapsedTimer t;
    t.start();
    const platform::mail::Result r = platform::mail::send(c.account, c.message);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_FALSE(r.error.isEmpty()) << c.name;
    EXPECT_TRUE(r.error.contains(c.error)) << c.name << ": " << r.error.toStdString();
    EXPECT_FALSE(r.error.contains(password())) << c.name;
    EXPECT_LT(t.elapsed(), 10000) << c.name;
  }
  // Covers the dropped connection as well: half a message must not count as delivered.
  EXPECT_TRUE(messages().isEmpty());
  // The accounts used here ask for a login. An attempt at the plain listener would mean that the
  // absent STARTTLS, the missing attachment or the bad recipient was noticed only after the
  // password had gone out.
  for (const QJsonObject& a : authAttempts()) {
    EXPECT_TRUE(a.value("tls").toBool()) << "AUTH on a plain connection at " << a.value("listener").toString().toStdString();
    EXPECT_NE(a.value("listener").toString(), "plain");
  }
}

TEST_F(Smtp, OpportunisticStartTlsSendsPlainWhenNotOffered) {
  // The plain listener does not offer STARTTLS. With Security::StartTls the same server is refused
  // in the test above; the optional mode has to carry on unencrypted.
  const platform::mail::Result r =
      platform::mail::send(account("plain", Security::StartTlsIfOffered, false), message());
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  ASSERT_EQ(messages().size(), 1);
  EXPECT_FALSE(messages().first().value("tls").toBool());
  EXPECT_EQ(messages().first().value("login").toString(), "");
  // Without attachments the message is the alternative of its two bodies.
  EXPECT_EQ(messages().first().value("content_type").toString(), "multipart/alternative");
  EXPECT_EQ(partText(messages().first(), "text/plain"), "Tisztelt Partnerünk!\r\nÁrvíztűrő tükörfúrógép\r\n");
  EXPECT_FALSE(partText(messages().first(), "text/html").isEmpty());
}

TEST_F(Smtp, LargeAttachmentArrivesWhole) {
  QByteArray big(25 * 1024 * 1024, '\0');
  // Marks the start of each 4096-byte block, 6400 in all, with its number modulo 256. A lost
  // block, or two swapped within the same mebibyte, then changes the digest, which a file of zeros
  // alone would not show for a swap.
  for (qsizetype i = 0; i < big.size(); i += 4096) big[i] = char(i / 4096);
  Message m = message();
  m.attachments = QStringList{file("nagy.bin", big)};
  Account a = account("implicit", Security::Implicit);
  a.timeoutMs = 120000;  // 25 MB through TLS to a Python server: give a loaded machine time
  const platform::mail::Result r = platform::mail::send(a, m);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  ASSERT_EQ(messages().size(), 1);
  const QList<QJsonObject> files = attachmentsOf(messages().first());
  ASSERT_EQ(files.size(), 1);
  EXPECT_EQ(files[0].value("size").toInt(), big.size());
  EXPECT_EQ(files[0].value("sha256").toString().toLatin1(), sha(big));
}

TEST(SmtpTransport, SecurityOfAnAccount) {
  using platform::mail::securityFor;
  // Port 587 is for mail submission, where TLS begins with STARTTLS, and the flag makes it
  // required or optional. With the flag set, the other ports tried here speak TLS from the first
  // byte, 25 included.
  EXPECT_EQ(securityFor(true, 465), Security::Implicit);
  EXPECT_EQ(securityFor(true, 25), Security::Implicit);
  EXPECT_EQ(securityFor(true, 587), Security::StartTls);
  EXPECT_EQ(securityFor(false, 587), Security::StartTlsIfOffered);
  EXPECT_EQ(securityFor(false, 25), Security::None);
}

TEST(SmtpHeaders, EncodedWordsAndAddresses) {
  using platform::mail::encodeHeaderText;
  EXPECT_EQ(encodeHeaderText("Szamla 12"), "Szamla 12");
  // The line break becomes one space, so "Bcc:" stays part of the text and cannot start a header
  // of its own.
  EXPECT_EQ(encodeHeaderText("a\r\nBcc: x@y.hu"), "a Bcc: x@y.hu");
  // Long enough to need several encoded words. The emoji takes four bytes in UTF-8, and each word
  // is decoded alone below, so a character split between two words would come back damaged.
  const QString longText = QString("Árvíztűrő tükörfúrógép 😀 ").repeated(6);
  const QByteArray enc = encodeHeaderText(longText);
  QString back;
  for (const QByteArray& word : enc.split('\n')) {
    const QByteArray w = word.trimmed();
    // RFC 2047 allows an encoded word at most 75 characters.
    EXPECT_LE(w.size(), 75);
    ASSERT_TRUE(w.startsWith("=?UTF-8?B?") && w.endsWith("?="));
    // Cuts off the 10 characters of "=?UTF-8?B?" and the 2 of "?=": a word of 72 characters leaves
    // 60 of base64, which is 45 bytes of text.
    back += QString::fromUtf8(QByteArray::fromBase64(w.mid(10, w.size() - 12)));
  }
  EXPECT_EQ(back, longText);
  EXPECT_EQ(platform::mail::addressHeader("Kiss \"Pista\"", "a@b.hu"), "\"Kiss \\\"Pista\\\"\" <a@b.hu>");
  EXPECT_EQ(platform::mail::addressHeader("", "a@b.hu"), "a@b.hu");
  // Commas and semicolons both separate; spaces around an address are trimmed, and the empty entry
  // between two commas is dropped.
  EXPECT_EQ(platform::mail::splitAddresses(" a@b.hu; c@d.hu,, e@f.hu "), (QStringList{"a@b.hu", "c@d.hu", "e@f.hu"}));
  // A space or angle brackets disqualify an address, since it has to fit between the brackets of
  // an SMTP command.
  EXPECT_FALSE(platform::mail::plainAddress("a b@c.hu"));
  EXPECT_FALSE(platform::mail::plainAddress("<a@c.hu>"));
  EXPECT_TRUE(platform::mail::plainAddress("kiss.pista@pelda.hu"));
}

}  // namespace
