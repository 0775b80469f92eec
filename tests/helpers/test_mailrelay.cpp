// The mailrelay job file and the helper itself against SMTP servers on loopback.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>

#include "platform/mail/mailjob.h"
#include "platform/process/helperprotocol.h"
#include "platform/settings/szovegkever.h"
#include "tests/support/smtpfixture.h"

namespace {

using platform::mail::Job;

// The tests start from this job and change only what they need. It sets neither port nor priority
// nor attachments, so those keep the defaults of Job. The letters Ő and Ű are in windows-1250 but
// not in Latin-1, so a wrong code page shows up.
Job sampleJob() {
  Job j;
  j.mailAgent = QStringLiteral("Oskavel Brenvik");
  j.host = QStringLiteral("127.0.0.1");
  j.username = testsupport::SmtpFixture::user();
  // The job carries the password in scrambled form. szovegVisszaallit turns it back, which the
  // read-back test checks.
  j.scrambledPassword = platform::szovegKever(testsupport::SmtpFixture::password());
  j.heloName = QStringLiteral("GEP01");
  j.readTimeoutMs = 5000;
  j.fromAddress = QStringLiteral("iroda@pelda.hu");
  j.fromName = QStringLiteral("Őrző Kft.");
  j.organization = QStringLiteral("Őrző Kft.");
  j.recipients = QStringLiteral("vevo@pelda.hu, masik@pelda.hu");
  j.bcc = QStringLiteral("titkos@pelda.hu");
  j.subject = QStringLiteral("Számla ŐŰ");
  j.charset = QStringLiteral("UTF-8");
  // Line breaks and an empty line inside the body make it span several lines of the job file.
  j.bodyPlain = QStringLiteral("első\r\nmásodik\r\nharmadik\r\n\r\nEzt az e-mailt Oskavel Brenvik programból küldték");
  j.bodyHtml = QStringLiteral("<html><body>első<br>második</body></html>");
  return j;
}

// writeJob gives windows-1250 bytes, so they are decoded before being compared with text and split
// at CR LF.
TEST(MailJob, LinesInCodePage1250) {
  const QByteArray data = platform::mail::writeJob(sampleJob());
  QStringDecoder dec("windows-1250");
  const QString text = dec.decode(data);
  const QStringList lines = text.split("\r\n");
  const qsizetype plain = lines.indexOf(QStringLiteral("M.BodyPlain: első"));
  ASSERT_GE(plain, 0) << data.toStdString();
  // Only the first line of a body carries its key; the following lines stand as they are, the
  // empty one too. Five body lines and the next key make the six entries compared here.
  EXPECT_EQ(lines.mid(plain, 6),
            (QStringList{"M.BodyPlain: első", "második", "harmadik", "", "Ezt az e-mailt Oskavel Brenvik programból küldték",
                         "M.BodyHtml: <html><body>első<br>második</body></html>"}));
  EXPECT_TRUE(lines.contains("M.AttachmentCount: 0"));
  EXPECT_FALSE(data.contains("M.Attachment1"));
  // Checked on the undecoded bytes: E1 is á, D5 is Ő and DB is Ű in windows-1250.
  EXPECT_TRUE(data.contains("M.Subject: Sz\xe1mla \xd5\xdb\r\n"));
  EXPECT_TRUE(data.endsWith("</html>\r\n"));
}

TEST(MailJob, ReadsBackWholeBodiesAndRefusesBrokenFiles) {
  Job j = sampleJob();
  // The second line of the body looks like the key that follows the body. It must come back as
  // body text and must not end the body early.
  j.bodyPlain = QStringLiteral("sor\r\nM.BodyHtml: nem a vége\r\nutolsó");
  j.attachments = QStringList{"/tmp/a b.pdf", "/tmp/ő.xml"};
  // A subject has one line in the file, so its line break is expected back as a single blank.
  j.subject = QStringLiteral("két\r\nsor");
  Job back;
  QString error;
  ASSERT_TRUE(platform::mail::readJob(platform::mail::writeJob(j), &back, &error)) << error.toStdString();
  EXPECT_EQ(back.bodyPlain, j.bodyPlain);
  EXPECT_EQ(back.bodyHtml, j.bodyHtml);
  EXPECT_EQ(back.attachments, j.attachments);
  EXPECT_EQ(back.subject, "két sor");
  EXPECT_EQ(back.port, 25);
  EXPECT_EQ(platform::szovegVisszaallit(back.scrambledPassword), testsupport::SmtpFixture::password());

  const QByteArray good = platform::mail::writeJob(j);
  QByteArray badCount = good;
  // These replacements work only while they match the text writeJob produces; otherwise the job
  // stays valid and the refusal below fails.
  badCount.replace("M.AttachmentCount: 2", "M.AttachmentCount: 3");
  QByteArray badPort = good;
  badPort.replace("S.Port: 25", "S.Port: huszonöt");
  // In turn: a file cut off before its plain body, a count of 3 with two attachments listed, a
  // port that is no number, and an empty file.
  for (const QByteArray& bad : {good.left(good.indexOf("M.BodyPlain")), badCount, badPort, QByteArray()})
    EXPECT_FALSE(platform::mail::readJob(bad, &back, &error));
}

class Mailrelay : public testsupport::SmtpFixture {
 protected:
  struct Run {
    int exitCode = -1;
    QString stdErr;
  };
  // The program is started without a shell, so the quotes around the path reach it as part of the
  // argument.
  Run run(const QString& jobPath) {
    QProcess p;
    p.start(platform::helperProgramPath(qEnvironmentVariable("BRENVIK_PROGRAM_DIR"), "mailrelay"),
            {"/f:\"" + jobPath + "\""});
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
  }
  // The file is closed when f goes out of scope, so the job is complete on disk before run starts
  // the helper.
  QString writeJob(const QString& dir, const Job& j) {
    QDir().mkpath(dir);
    const QString path = dir + "/set-123.dat";
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(platform::mail::writeJob(j));
    return path;
  }
};

TEST_F(Mailrelay, SendsTheJobAndLeavesTheAnswerOnlyOnAcceptance) {
  QFile pdf(workPath("számla.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
  pdf.write("%PDF-1.4 teszt");
  // Closing writes out the buffered bytes; the helper is another process and would otherwise read
  // an incomplete attachment.
  pdf.close();
  Job j = sampleJob();
  j.port = port("implicit");
  j.attachments = QStringList{pdf.fileName()};
  j.priority = QStringLiteral("mpLowest");
  // The folder's name ends in .dat as well, so the answer's name must come from changing the file
  // name alone: mappa.dat/set-123.dat gives mappa.dat/set-123-ok.dat.
  const QString job = writeJob(workPath("mappa.dat"), j);
  const Run r = run(job);
  EXPECT_EQ(r.exitCode, 0) << r.stdErr.toStdString();
  EXPECT_TRUE(QFile::exists(workPath("mappa.dat/set-123-ok.dat")));
  ASSERT_EQ(messages().size(), 1);
  const QJsonObject m = messages().first();
  EXPECT_TRUE(m.value("tls").toBool());
  EXPECT_EQ(m.value("login").toString(), user());
  // The envelope holds the recipients split at the comma, followed by the blind copy address.
  EXPECT_EQ(m.value("rcpt_tos").toVariant().toStringList(),
            (QStringList{"vevo@pelda.hu", "masik@pelda.hu", "titkos@pelda.hu"}));
  EXPECT_EQ(m.value("headers").toObject().value("subject").toString(), "Számla ŐŰ");
  EXPECT_EQ(m.value("headers").toObject().value("x-priority").toString(), "5 (Lowest)");
  EXPECT_EQ(partText(m, "text/plain"), j.bodyPlain);
  EXPECT_EQ(partText(m, "text/html"), j.bodyHtml);
  ASSERT_EQ(attachmentsOf(m).size(), 1);
  EXPECT_EQ(attachmentsOf(m).first().value("filename").toString(), "számla.pdf");
}

TEST_F(Mailrelay, RefusedSendLeavesNoAnswer) {
  Job wrong = sampleJob();
  wrong.port = port("implicit");
  // A password found nowhere else in the job, so that searching the error text for it is
  // conclusive.
  wrong.scrambledPassword = platform::szovegKever(QStringLiteral("rossz-jelszó-99"));
  Job untrusted = sampleJob();
  untrusted.port = port("untrusted");
  Job plainServer = sampleJob();
  plainServer.port = port("plain");  // a server without TLS is never used
  int n = 0;
  for (const Job& j : {wrong, untrusted, plainServer}) {
    // Each case gets its own folder (1, 2, 3), because the job and answer names are the same in
    // all of them.
    const QString dir = workPath(QString::number(++n));
    const Run r = run(writeJob(dir, j));
    EXPECT_EQ(r.exitCode, 1) << n;
    EXPECT_FALSE(r.stdErr.isEmpty()) << n;
    EXPECT_FALSE(r.stdErr.contains("rossz-jelszó-99")) << n;
    EXPECT_FALSE(QFile::exists(dir + "/set-123-ok.dat")) << n;
  }
  EXPECT_TRUE(messages().isEmpty());
  // Whatever login was tried, the password must have travelled over TLS.
  for (const QJsonObject& a : authAttempts()) EXPECT_TRUE(a.value("tls").toBool());
}

}  // namespace
