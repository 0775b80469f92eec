/*
 * Turns a Job into the bytes of a job file and back, and derives from a Job the Account and
 * Message that the SMTP client takes. Both directions share the two body markers below: whatever
 * precedes the plain marker is one "key: value" line per field, and whatever follows it is body.
 * Writing flattens each value to one line, and reading relies on that to split the header at line
 * ends. The account's password is passed in separately, because the job carries only its scrambled
 * form.
 */
#include "platform/mail/mailjob.h"

#include <QMap>
#include <QStringDecoder>
#include <QStringEncoder>

namespace platform::mail {
namespace {

const QString kHtml = QStringLiteral("M.BodyHtml: ");
const QString kPlain = QStringLiteral("M.BodyPlain: ");

// The CR LF pair has to go first: "a\r\nb" becomes "a b", while replacing the single characters
// first would leave two blanks. With no line break left, a value cannot start a second "key:
// value" line.
QString oneLine(QString s) {
  s.replace(QLatin1String("\r\n"), QLatin1String(" "));
  s.replace(QLatin1Char('\r'), QLatin1Char(' '));
  s.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return s;
}

}  // namespace

QByteArray writeJob(const Job& j) {
  QString t;
  auto line = [&t](const char* key, const QString& value) {
    t += QLatin1String(key) + QLatin1String(": ") + oneLine(value) + QLatin1String("\r\n");
  };
  line("S.MailAgent", j.mailAgent);
  line("S.Host", j.host);
  line("S.Username", j.username);
  line("S.Password", j.scrambledPassword);
  line("S.Port", QString::number(j.port));
  line("S.HeloName", j.heloName);
  line("S.ReadTimeOut", QString::number(j.readTimeoutMs));
  line("S.UseEhlo", j.useEhlo);
  line("M.From.Address", j.fromAddress);
  line("M.From.Name", j.fromName);
  line("M.Organization", j.organization);
  line("M.Recipients", j.recipients);
  line("M.CCList", j.cc);
  line("M.BCCList", j.bcc);
  line("M.Subject", j.subject);
  line("M.Charset", j.charset);
  line("M.ReceiptRecipient", j.readReceipt ? QStringLiteral("1") : QStringLiteral("0"));
  line("M.Priority", j.priority);
  line("M.AttachmentCount", QString::number(j.attachments.size()));
  // Numbered from 1, so two files give M.Attachment1 and M.Attachment2; readJob counts the same
  // way up to M.AttachmentCount.
  for (qsizetype i = 0; i < j.attachments.size(); ++i)
    line(QStringLiteral("M.Attachment%1").arg(i + 1).toLatin1().constData(), j.attachments.at(i));
  QString plain = j.bodyPlain;
  // All line breaks pass through a bare LF before they become CR LF. Replacing LF directly would
  // turn an existing CR LF into CR CR LF.
  plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  plain.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  // The CR LF added here is not part of the body: readJob searches for it together with the HTML
  // marker and cuts the body just before it.
  t += kPlain + plain + QLatin1String("\r\n");
  t += kHtml + oneLine(j.bodyHtml) + QLatin1String("\r\n");
  QStringEncoder enc("windows-1250");
  return enc.encode(t);
}

// Fills the job step by step, the bodies first, so after a false return it may hold a mixture of
// new and earlier values. Use it only when the result is true.
bool readJob(const QByteArray& data, Job* j, QString* error) {
  QStringDecoder dec("windows-1250");
  const QString t = dec.decode(data);
  // The HTML line is the last "M.BodyHtml: " line: a plain body may hold the same words.
  const qsizetype html = t.lastIndexOf(QLatin1String("\r\n") + kHtml);
  const qsizetype plain = t.indexOf(kPlain);
  // The plain marker must come before the HTML one and stand at the start of a line, or at the
  // very start of the data.
  if (html < 0 || plain < 0 || plain > html || (plain > 0 && t.mid(plain - 2, 2) != QLatin1String("\r\n"))) {
    *error = QStringLiteral("A feladatfájlból hiányzik az üzenet szövege.");
    return false;
  }
  // html points at the CR before the HTML marker. For an empty body with the plain marker at 0,
  // html is 13 and the length is 13 - 0 - 13 = 0.
  j->bodyPlain = t.mid(plain + kPlain.size(), html - plain - kPlain.size());
  QString h = t.mid(html + 2 + kHtml.size());
  while (h.endsWith('\r') || h.endsWith('\n')) h.chop(1);
  j->bodyHtml = h;

  QMap<QString, QString> v;
  for (const QString& l : t.left(plain).split(QLatin1String("\r\n"), Qt::SkipEmptyParts)) {
    // The cut is at the first ": ", so "M.Subject: Re: x" keeps "Re: x" as its value. Lines
    // without a key are skipped, and a repeated key keeps its last value.
    const qsizetype at = l.indexOf(QLatin1String(": "));
    if (at > 0) v.insert(l.left(at), l.mid(at + 2));
  }
  // Only the presence of these lines is checked. An empty value passes here, though an empty port
  // or count fails later as a number.
  for (const char* key : {"S.Host", "S.Port", "M.From.Address", "M.Recipients", "M.AttachmentCount"})
    if (!v.contains(QLatin1String(key))) {
      *error = QStringLiteral("A feladatfájlból hiányzik a sor: ") + QLatin1String(key);
      return false;
    }
  // ok2 starts true because the time-out line is optional: without it the job keeps the time-out
  // it came with.
  bool ok1 = false, ok2 = true, ok3 = false;
  j->mailAgent = v.value("S.MailAgent");
  j->host = v.value("S.Host").trimmed();
  j->username = v.value("S.Username");
  j->scrambledPassword = v.value("S.Password");
  j->port = v.value("S.Port").trimmed().toInt(&ok1);
  j->heloName = v.value("S.HeloName");
  if (v.contains("S.ReadTimeOut")) j->readTimeoutMs = v.value("S.ReadTimeOut").trimmed().toInt(&ok2);
  j->useEhlo = v.value("S.UseEhlo", QStringLiteral("1"));
  j->fromAddress = v.value("M.From.Address").trimmed();
  j->fromName = v.value("M.From.Name");
  j->organization = v.value("M.Organization");
  j->recipients = v.value("M.Recipients");
  j->cc = v.value("M.CCList");
  j->bcc = v.value("M.BCCList");
  j->subject = v.value("M.Subject");
  j->charset = v.value("M.Charset");
  j->readReceipt = v.value("M.ReceiptRecipient") == QLatin1String("1");
  j->priority = v.value("M.Priority", QStringLiteral("mpNormal"));
  const int count = v.value("M.AttachmentCount").trimmed().toInt(&ok3);
  if (!ok1 || !ok2 || !ok3 || count < 0) {
    *error = QStringLiteral("A feladatfájl egy számértéke hibás.");
    return false;
  }
  // A job that is used again must not keep the files of an earlier read.
  j->attachments.clear();
  for (int i = 1; i <= count; ++i) {
    const QString key = QStringLiteral("M.Attachment%1").arg(i);
    if (!v.contains(key)) {
      *error = QStringLiteral("A feladatfájlból hiányzik a sor: ") + key;
      return false;
    }
    j->attachments << v.value(key);
  }
  return true;
}

// The port alone picks the kind of TLS here: 587 gives StartTls, another port such as 465 gives
// Implicit. The local address and port keep their defaults, so the system chooses them.
Account accountOf(const Job& j, const QString& password) {
  Account a;
  a.host = j.host;
  a.port = j.port;
  a.authenticate = true;
  a.user = j.username;
  a.password = password;
  a.security = securityFor(true, j.port);
  a.heloName = j.heloName;
  a.timeoutMs = j.readTimeoutMs;
  return a;
}

Message messageOf(const Job& j) {
  Message m;
  m.mailer = j.mailAgent;
  m.fromAddress = j.fromAddress;
  m.fromName = j.fromName;
  m.organization = j.organization;
  m.to = splitAddresses(j.recipients);
  m.cc = splitAddresses(j.cc);
  m.bcc = splitAddresses(j.bcc);
  m.subject = j.subject;
  m.plainBody = j.bodyPlain;
  m.htmlBody = j.bodyHtml;
  m.attachments = j.attachments;
  m.readReceipt = j.readReceipt;
  // An unknown or empty priority text counts as normal.
  m.priority = j.priority == QLatin1String("mpLowest")    ? Priority::Lowest
               : j.priority == QLatin1String("mpHighest") ? Priority::Highest
                                                          : Priority::Normal;
  return m;
}

}  // namespace platform::mail
