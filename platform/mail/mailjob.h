#pragma once
// The mailrelay job file: one message with its account, as lines "key: value" in code page 1250
// with CR LF line ends. The plain body runs over several lines up to the line that begins with
// "M.BodyHtml: ", which is the last line of the file and holds the HTML body.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/mail/smtp.h"

namespace platform::mail {

struct Job {
  QString mailAgent;
  QString host;
  QString username;
  QString scrambledPassword;  // as the account setting stores it
  int port = 25;
  QString heloName;
  int readTimeoutMs = 20000;
  QString useEhlo = QStringLiteral("1");
  QString fromAddress;
  QString fromName;
  QString organization;
  QString recipients;  // addresses separated by ", "
  QString cc;
  QString bcc;
  QString subject;
  QString charset;
  bool readReceipt = false;
  QString priority = QStringLiteral("mpNormal");  // "mpLowest", "mpNormal", "mpHighest"
  QStringList attachments;
  QString bodyPlain;  // CR LF line breaks kept
  QString bodyHtml;   // one line
};

QByteArray writeJob(const Job& job);
// False with the reason when a line is missing or a number does not read.
bool readJob(const QByteArray& data, Job* job, QString* error);

// What the job sends: always over TLS (STARTTLS on port 587, else from the start), always with
// authentication.
Account accountOf(const Job& job, const QString& password);
Message messageOf(const Job& job);

}  // namespace platform::mail
