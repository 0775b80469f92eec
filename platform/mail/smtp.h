#pragma once
// Our SMTP client on libcurl: one message a call, plain, implicit TLS or STARTTLS, TLS 1.2 or
// newer with the server's chain and host name always verified, AUTH LOGIN, MIME through curl's
// mime API (a plain and an HTML body, files as attachments), header texts as encoded words.
// Qt Core only: the main program and the mailrelay helper send through the same code.
#include <QString>
#include <QStringList>

namespace platform::mail {

enum class Security {
  None,              // plain connection
  Implicit,          // TLS from the start of the connection
  StartTls,          // upgraded with STARTTLS; a server that does not offer it is refused
  StartTlsIfOffered  // upgraded when the server offers STARTTLS, else plain
};

// The transport of an account: port 587 is always STARTTLS (required when the account is secured,
// else taken when offered); any other port is TLS from the start when secured, else plain.
Security securityFor(bool secured, int port);

struct Account {
  QString host;
  int port = 25;
  bool authenticate = false;  // AUTH LOGIN with the user name and password
  QString user;
  QString password;
  Security security = Security::None;
  QString heloName;      // name sent with EHLO; empty: "localhost"
  int timeoutMs = 20000; // connect time-out, and how long the server may stay silent
  QString boundIp;       // local address of the connection, empty: any
  int boundPort = 0;
};

enum class Priority { Lowest, Normal, Highest };

struct Message {
  QString fromAddress;
  QString fromName;
  QString organization;
  QString mailer;  // X-Mailer
  QStringList to, cc, bcc;
  QString subject;
  QString plainBody;  // line breaks as CR LF or LF
  QString htmlBody;
  QStringList attachments;  // file paths, in this order
  bool readReceipt = false; // the receipt request goes to the sender's address
  Priority priority = Priority::Normal;
};

struct Result {
  bool ok = false;
  QString error;  // what went wrong, for the log or standard error; never holds the password
};

// Sends the message; ok only when the server accepted it.
Result send(const Account& account, const Message& message);

// A header text as it goes into the message: unchanged when it is plain printable ASCII, else
// RFC 2047 encoded words in UTF-8. Line breaks become blanks.
QByteArray encodeHeaderText(const QString& text);
// "Name <address>" with the name encoded as needed; the bare address without a name.
QByteArray addressHeader(const QString& name, const QString& address);
// An address that can stand in a command and a header: one "@", no blanks, brackets, quotes,
// commas or control characters.
bool plainAddress(const QString& address);
// The addresses of a list separated by "," or ";", trimmed, empty items dropped.
QStringList splitAddresses(const QString& list);

}  // namespace platform::mail
