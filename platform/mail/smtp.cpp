/*
 * Checks one message and its account, then hands them to libcurl as a single SMTP transfer. The
 * helpers at the top prepare header texts, addresses and file names so that no value can break out
 * of its header line, and send puts their results together. Checks that need no connection come
 * first and return with an error text. After them the options, the envelope, the headers and the
 * MIME tree are set on one handle, and curl_easy_perform does the network work. Some of these
 * lists are only borrowed by libcurl, so they must live until that call returns.
 */
#include "platform/mail/smtp.h"

#include <curl/curl.h>

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QTimeZone>
#include <QUrl>
#include <memory>

#include "platform/process/helperprotocol.h"

namespace platform::mail {
namespace {

// Held as a static inside send, so the library is initialised once, on the first call, even when
// several threads arrive together.
struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

struct SlistFree {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using Slist = std::unique_ptr<curl_slist, SlistFree>;

// curl_slist_append copies the text and returns the head of the list, or null on failure, in which
// case the old list stays owned.
void append(Slist& list, const QByteArray& line) {
  curl_slist* n = curl_slist_append(list.get(), line.constData());
  if (n) {
    (void)list.release();
    list.reset(n);
  }
}

// True for an empty text as well. Callers depend on it before toLatin1, which loses nothing in
// this range.
bool printableAscii(const QString& s) {
  for (const QChar c : s)
    if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
  return true;
}

QString oneLine(QString s) {
  s.replace(QLatin1String("\r\n"), QLatin1String(" "));
  s.replace(QLatin1Char('\r'), QLatin1Char(' '));
  s.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return s;
}

// A quoted-string of RFC 5322 for an ASCII display name.
QByteArray quoted(const QString& s) {
  // Expects printable ASCII, since each character is cut to one byte. A quote or backslash gets a
  // backslash in front: a"b becomes "a\"b".
  QByteArray out = "\"";
  for (const QChar c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += char(c.unicode());
  }
  return out + '"';
}

QByteArray rfc2822Date() {
  const QDateTime now = QDateTime::currentDateTime();
  // Minutes east of UTC. The sign is written apart from the digits, so -12600 seconds give -210
  // minutes and "-0330", and 7200 seconds give "+0200".
  const int offset = now.offsetFromUtc() / 60;
  const QString zone = QStringLiteral("%1%2%3")
                           .arg(offset < 0 ? '-' : '+')
                           .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                           .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
  // The C locale keeps day and month names English whatever language the system uses, as mail
  // dates require.
  return QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")).toLatin1() + zone.toLatin1();
}

QByteArray domainOf(const QString& address) {
  const qsizetype at = address.lastIndexOf('@');
  const QString d = at >= 0 ? address.mid(at + 1) : QString();
  // Falls back to "localhost" without a domain, and to the raw text when the domain has no ASCII
  // form.
  return d.isEmpty() ? QByteArray("localhost") : QUrl::toAce(d).isEmpty() ? d.toLatin1() : QUrl::toAce(d);
}

// The Content-Disposition of an attachment: RFC 2231 for a name that is not plain ASCII.
QByteArray dispositionOf(const QString& fileName) {
  // Quotes and backslashes would need escaping inside the quoted form, so such names take the
  // percent-encoded one too: "ár.pdf" becomes UTF-8''%C3%A1r.pdf.
  if (printableAscii(fileName) && !fileName.contains('"') && !fileName.contains('\\'))
    return "Content-Disposition: attachment; filename=\"" + fileName.toLatin1() + "\"";
  return "Content-Disposition: attachment; filename*=UTF-8''" + QUrl::toPercentEncoding(fileName);
}

// The host is pasted into a URL, where "/", "@", "?" or "#" would change what the rest means. The
// colon is let through for IPv6 addresses, which send puts in brackets.
bool hostAcceptable(const QString& host) {
  if (host.isEmpty()) return false;
  for (const QChar c : host)
    if (!(c.isLetterOrNumber() || c == '.' || c == '-' || c == '_' || c == ':')) return false;
  return true;
}

// Reports all bytes as taken; a smaller number would make libcurl abort the transfer with a write
// error.
size_t discard(char*, size_t size, size_t n, void*) { return size * n; }

}  // namespace

Security securityFor(bool secured, int port) {
  if (port == 587) return secured ? Security::StartTls : Security::StartTlsIfOffered;
  return secured ? Security::Implicit : Security::None;
}

QByteArray encodeHeaderText(const QString& text) {
  const QString s = oneLine(text);
  // ASCII text holding "=?" is encoded as well, since a mail reader could otherwise take it for an
  // encoded word.
  if (printableAscii(s) && !s.contains(QLatin1String("=?"))) return s.toLatin1();
  // Words of at most 75 characters: 45 bytes of UTF-8 give 60 of Base64; a character is never
  // split between two words.
  QByteArray out;
  QByteArray chunk;
  auto flush = [&] {
    if (chunk.isEmpty()) return;
    // Each further word goes on a folded line. Readers drop the white space between neighbouring
    // encoded words, so the text joins up without a gap.
    if (!out.isEmpty()) out += "\r\n ";
    out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
    chunk.clear();
  };
  for (qsizetype i = 0; i < s.size(); ++i) {
    // A surrogate pair is converted as one unit; its halves have no valid UTF-8 of their own.
    qsizetype len = (s.at(i).isHighSurrogate() && i + 1 < s.size()) ? 2 : 1;
    const QByteArray bytes = s.mid(i, len).toUtf8();
    // The word is closed before it would pass 45 bytes. Fifty "é" are 100 bytes and give words of
    // 44, 44 and 12 bytes; the longest has 60 characters of Base64 and 12 of frame, 72 in all.
    if (chunk.size() + bytes.size() > 45) flush();
    chunk += bytes;
    i += len - 1;
  }
  flush();
  return out;
}

QByteArray addressHeader(const QString& name, const QString& address) {
  const QString n = oneLine(name).trimmed();
  if (n.isEmpty()) return address.toUtf8();
  // A name is either quoted or encoded, never both, because encoded words are not recognised
  // inside a quoted string.
  const QByteArray phrase = printableAscii(n) ? quoted(n) : encodeHeaderText(n);
  return phrase + " <" + address.toUtf8() + ">";
}

bool plainAddress(const QString& address) {
  if (address.count('@') != 1 || address.startsWith('@') || address.endsWith('@')) return false;
  // Characters above ASCII pass and are later sent as UTF-8.
  for (const QChar c : address)
    if (c.unicode() <= 0x20 || c.unicode() == 0x7F || c == '<' || c == '>' || c == '"' || c == ',' || c == ';' || c == '(' ||
        c == ')' || c == '\\' || c == '[' || c == ']')
      return false;
  return true;
}

QStringList splitAddresses(const QString& list) {
  QStringList out;
  QString l = list;
  l.replace(';', ',');
  // "a; b,,c" gives a, b and c. Entries are not parsed further: one of the form "Name <address>"
  // stays whole and plainAddress then refuses it.
  for (const QString& a : l.split(',')) {
    const QString t = a.trimmed();
    if (!t.isEmpty()) out << t;
  }
  return out;
}

Result send(const Account& account, const Message& message) {
  static CurlGlobal global;
  Result r;
  if (!hostAcceptable(account.host)) {
    r.error = QStringLiteral("Érvénytelen kiszolgálónév: ") + account.host;
    return r;
  }
  if (account.port <= 0 || account.port > 65535) {
    r.error = QStringLiteral("Érvénytelen port: ") + QString::number(account.port);
    return r;
  }
  if (!plainAddress(message.fromAddress)) {
    r.error = QStringLiteral("Érvénytelen feladó cím: ") + message.fromAddress;
    return r;
  }
  // The envelope needs every recipient, the blind copies included; the headers below name only To
  // and Cc.
  const QStringList recipients = message.to + message.cc + message.bcc;
  if (recipients.isEmpty()) {
    r.error = QStringLiteral("Nincs címzett.");
    return r;
  }
  for (const QString& a : recipients)
    if (!plainAddress(a)) {
      r.error = QStringLiteral("Érvénytelen címzett: ") + a;
      return r;
    }
  // Checked before connecting, so an unreadable file fails here with its own name instead of in
  // the middle of the transfer.
  for (const QString& f : message.attachments) {
    const QFileInfo fi(f);
    if (!fi.isFile() || !fi.isReadable()) {
      r.error = QStringLiteral("A melléklet nem olvasható: ") + f;
      return r;
    }
  }

  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    r.error = QStringLiteral("Az SMTP kliens nem indítható.");
    return r;
  }
  CURL* c = curl.get();
  // Starts empty so that the error handling at the end can tell whether libcurl wrote anything.
  char errorBuffer[CURL_ERROR_SIZE] = {0};

  const QString host = account.host.contains(':') ? "[" + account.host + "]" : account.host;
  const QString helo = account.heloName.isEmpty() ? QStringLiteral("localhost") : account.heloName;
  // libcurl takes the path of an SMTP URL as the name to send with EHLO, hence the
  // percent-encoding.
  const QByteArray url = (account.security == Security::Implicit ? QByteArray("smtps://") : QByteArray("smtp://")) +
                         host.toUtf8() + ":" + QByteArray::number(account.port) + "/" +
                         QUrl::toPercentEncoding(helo);
  curl_easy_setopt(c, CURLOPT_URL, url.constData());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
  // Keeps libcurl from using signals for time-outs, which would be a hazard in a program with
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // An empty proxy text also switches off proxies named in environment variables.
  curl_easy_setopt(c, CURLOPT_PROXY, "");
  curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
  switch (account.security) {
    case Security::None: curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_NONE)); break;
    case Security::StartTlsIfOffered: curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY)); break;
    case Security::Implicit:
    // The upgrade is mandatory here: a server without STARTTLS ends the transfer with
    // CURLE_USE_SSL_FAILED, which gets its own message below.
    case Security::StartTls: curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL)); break;
  }
  // This is the lowest version accepted, not the only one.
  curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  const QByteArray caFile = qgetenv(kHelperTestCaFileEnv);
  if (!caFile.isEmpty()) {
    curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    // Clearing the directory leaves the given file as the source of certificate authorities.
    curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
  }
  // At least one second, because two limits below are set in whole seconds and zero would not mean
  // "at once" to libcurl. 2500 ms gives 2 seconds there.
  const long timeoutMs = std::max(1000, account.timeoutMs);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  // Less than one byte per second over the whole period counts as a stall. No total limit is set,
  // so a large attachment may take long as long as data moves.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, std::max(1L, timeoutMs / 1000));
  curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, std::max(1L, timeoutMs / 1000));
  // The "host!" prefix makes libcurl read the value as an address or host name, not as the name of
  // a network interface.
  const QByteArray bound = account.boundIp.isEmpty() ? QByteArray() : "host!" + account.boundIp.toUtf8();
  if (!bound.isEmpty()) curl_easy_setopt(c, CURLOPT_INTERFACE, bound.constData());
  if (account.boundPort > 0) curl_easy_setopt(c, CURLOPT_LOCALPORT, long(account.boundPort));

  const QByteArray user = account.user.toUtf8();
  const QByteArray password = account.password.toUtf8();
  if (account.authenticate) {
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(c, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
  }

  const QByteArray from = "<" + message.fromAddress.toUtf8() + ">";
  curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
  Slist rcpt;
  for (const QString& a : recipients) append(rcpt, "<" + a.toUtf8() + ">");
  // The list is not copied, so rcpt must outlive the transfer. By default libcurl gives up when
  // the server refuses any one recipient.
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());

  Slist headers;
  auto list = [](const QStringList& l) {
    QByteArrayList out;
    for (const QString& a : l) out << a.toUtf8();
    return out.join(", ");
  };
  append(headers, "Date: " + rfc2822Date());
  // Milliseconds plus 64 random bits keep two messages sent in the same instant apart.
  append(headers, "Message-ID: <" + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + "." +
                      QByteArray::number(QRandomGenerator::global()->generate64(), 36) + "@" +
                      domainOf(message.fromAddress) + ">");
  append(headers, "From: " + addressHeader(message.fromName, message.fromAddress));
  if (!message.to.isEmpty()) append(headers, "To: " + list(message.to));
  if (!message.cc.isEmpty()) append(headers, "Cc: " + list(message.cc));
  append(headers, "Subject: " + encodeHeaderText(message.subject));
  if (!message.organization.trimmed().isEmpty())
    append(headers, "Organization: " + encodeHeaderText(message.organization.trimmed()));
  if (!message.mailer.isEmpty()) append(headers, "X-Mailer: " + encodeHeaderText(message.mailer));
  switch (message.priority) {
    case Priority::Lowest: append(headers, "X-Priority: 5 (Lowest)"); break;
    case Priority::Highest: append(headers, "X-Priority: 1 (Highest)"); break;
    case Priority::Normal: break;
  }
  if (message.readReceipt) append(headers, "Disposition-Notification-To: " + message.fromAddress.toUtf8());
  // With attachments the message is multipart/mixed: the alternative of the two bodies, then the
  // files. Without them the alternative is the message itself.
  const bool mellekletek = !message.attachments.isEmpty();
  // Without this header libcurl would label the top level multipart/mixed, which is what a message
  // with files needs.
  if (!mellekletek) append(headers, "Content-Type: multipart/alternative");
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

  std::unique_ptr<curl_mime, decltype(&curl_mime_free)> mime(curl_mime_init(c), curl_mime_free);
  curl_mime* alternative = mellekletek ? curl_mime_init(c) : mime.get();
  QByteArray plain = message.plainBody.toUtf8();
  // Going through LF first keeps an existing CR LF from becoming CR CR LF.
  plain.replace("\r\n", "\n");
  plain.replace('\n', "\r\n");
  const QByteArray html = message.htmlBody.toUtf8();
  // The plain part comes before the HTML one: in multipart/alternative the last form a reader can
  // show is the preferred one.
  curl_mimepart* p = curl_mime_addpart(alternative);
  curl_mime_data(p, plain.constData(), size_t(plain.size()));
  curl_mime_type(p, "text/plain; charset=UTF-8");
  curl_mime_encoder(p, "quoted-printable");
  p = curl_mime_addpart(alternative);
  curl_mime_data(p, html.constData(), size_t(html.size()));
  curl_mime_type(p, "text/html; charset=UTF-8");
  curl_mime_encoder(p, "quoted-printable");
  if (mellekletek) {
    p = curl_mime_addpart(mime.get());
    // Hands the inner tree to the outer one, which then frees it; freeing alternative separately
    // would free it twice.
    curl_mime_subparts(p, alternative);
    curl_mime_type(p, "multipart/alternative");
  }
  QMimeDatabase types;
  std::vector<Slist> partHeaders;
  for (const QString& f : message.attachments) {
    p = curl_mime_addpart(mime.get());
    const QByteArray path = QFile::encodeName(f);
    curl_mime_filedata(p, path.constData());
    // curl_mime_filedata also sets a file name for the part. Clearing it leaves the name to the
    // disposition header built below.
    curl_mime_filename(p, nullptr);
    curl_mime_type(p, types.mimeTypeForFile(f).name().toLatin1().constData());
    curl_mime_encoder(p, "base64");
    Slist h;
    append(h, dispositionOf(QFileInfo(f).fileName()));
    // The 0 leaves ownership with the caller, so the list has to survive until the transfer ends.
    curl_mime_headers(p, h.get(), 0);
    // Moving h passes on the pointer without touching the list, so what libcurl holds stays valid
    // even when the vector grows.
    partHeaders.push_back(std::move(h));
  }
  curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discard);

  const CURLcode rc = curl_easy_perform(c);
  if (rc == CURLE_OK) {
    r.ok = true;
    return r;
  }
  QString detail = QString::fromUtf8(errorBuffer).trimmed();
  // Not every failure fills the buffer; the general text for the code stands in then.
  if (detail.isEmpty()) detail = QString::fromUtf8(curl_easy_strerror(rc));
  if (rc == CURLE_USE_SSL_FAILED)
    detail = QStringLiteral("A kiszolgáló nem ajánl titkosított kapcsolatot (STARTTLS): ") + detail;
  // An empty search text would match at every position and scatter the stars through the message,
  // hence the check.
  if (!password.isEmpty()) detail.replace(account.password, QStringLiteral("***"));
  r.error = detail;
  return r;
}

}  // namespace platform::mail
