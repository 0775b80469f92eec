/*
 * Splits the command line into named values, reads settings below one common key, prints messages
 * and builds the answer text for the programs derived from the class. The constructor parses the
 * arguments; run() then hands over to the program's FormCreate, whose result becomes the exit
 * status. The message methods return Failed, so FormCreate can end with one of them in a single
 * return. The answer is built as two halves around the body, and both choose their layout by the
 * status.
 */
#include "helpers/helperframe.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>
#include <utility>

#include "platform/settings/settingsstore.h"

namespace helpers {

// rawArgs_ must stay declared before args_ in the class: members are initialised in that order,
// and args_ is parsed from rawArgs_.
HelperFrame::HelperFrame(QString programName, QStringList args)
    : programName_(std::move(programName)), rawArgs_(std::move(args)), args_(parseArguments(rawArgs_)) {}

QString HelperFrame::Cimresz(const QString& text, QChar separator) {
  const qsizetype at = text.indexOf(separator);
  return at < 0 ? QString() : text.left(at);
}

QString HelperFrame::Ertekresz(const QString& text, QChar separator) {
  const qsizetype at = text.indexOf(separator);
  return at < 0 ? text : text.mid(at + 1);
}

Arguments HelperFrame::parseArguments(const QStringList& args) {
  Arguments result;
  // The first colon alone splits, so "file:C:\a.xml" gives FILE and "C:\a.xml". Lookups must use
  // capitals, because the names are stored that way.
  for (const QString& a : args) result.insert(Cimresz(a, ':').toUpper(), Ertekresz(a, ':'));
  return result;
}

QString HelperFrame::GetRegFuggo(bool currentUser, const QString& subKey, const QString& fallback, const QString& name) {
  QString sub = subKey;
  if (sub.endsWith('\\')) sub.chop(1);
  return platform::SettingsStore::read(currentUser ? platform::Store::User : platform::Store::Machine,
                                       QStringLiteral("Software\\TAXLINK\\") + sub, name, fallback);
}

ProxyParams HelperFrame::ProxySettings() {
  ProxyParams p;
  const QString sub = QStringLiteral("Proxy");
  const QString server = GetRegFuggo(true, sub, QString(), QStringLiteral("Proxy Server"));
  if (server.trimmed().isEmpty()) return p;
  p.host = server;
  // A value that does not read ends the reading: what was set so far stays.
  bool ok = false;
  // A missing port reads as "0" and the reading goes on; "80a" stops it with the host set, port 0
  // and no credentials.
  const int port = GetRegFuggo(true, sub, QStringLiteral("0"), QStringLiteral("Proxy Port")).trimmed().toInt(&ok, 10);
  if (!ok) return p;
  p.port = port;
  p.username = GetRegFuggo(true, sub, QString(), QStringLiteral("Proxy Username"));
  p.password = GetRegFuggo(true, sub, QString(), QStringLiteral("Proxy Password"));
  p.basicAuthentication = GetRegFuggo(true, sub, QStringLiteral("0"), QStringLiteral("Basic Auth")) == QLatin1String("1");
  return p;
}

int HelperFrame::run() { return FormCreate(); }

int HelperFrame::message(const QString& text) const {
  const QByteArray line = (QStringLiteral("Figyelem: ") + text + '\n').toUtf8();
  std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
  std::fflush(stderr);
  return Failed;
}

int HelperFrame::failure(const QString& text) const {
  const QByteArray line = (programName_ + QStringLiteral(": ") + text + '\n').toUtf8();
  std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
  std::fflush(stderr);
  return Failed;
}

int HelperFrame::noArguments() const { return message(QStringLiteral("Ez az alkalmazás önállóan nem futtatható!")); }
int HelperFrame::badParameters() const { return message(QStringLiteral("Hibás paraméterezés!")); }
int HelperFrame::cannotOpen(const QString& path) const {
  return message(QStringLiteral("Fájl megnyitása nem sikerült: ") + path);
}
int HelperFrame::cannotCreate(const QString& path) const {
  return message(QStringLiteral("Fájl létrehozása nem sikerült: ") + path);
}

bool HelperFrame::removeStale(const QString& path) {
  const QFileInfo fi(path);
  // exists() follows links and is false for a link whose target is gone, so isSymLink() is asked
  // as well.
  if (!fi.exists() && !fi.isSymLink()) return true;
  return QFile::remove(path);
}

bool HelperFrame::writeWholeFile(const QString& path, const QByteArray& data) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  if (f.write(data) != data.size()) {
    // After cancelWriting(), commit() discards the temporary file, and the target keeps what it
    // had.
    f.cancelWriting();
    f.commit();
    return false;
  }
  return f.commit();
}

namespace {

QByteArray statusLines(long status, const QByteArray& statusText) {
  if (status <= 0) return QByteArray();
  return "Response Code: " + QByteArray::number(qlonglong(status)) + "\r\nResponse Text: " + statusText + "\r\n";
}

const QByteArray kMarkerLine = "<<<<<<<<<<RESPONSE BODY>>>>>>>>>>\r\n";

}  // namespace

// An error status puts the body into its "ErrorMessage" line and leaves the part after the
// marker empty; any other status puts the body after the marker.
QByteArray HelperFrame::answerBeforeBody(long status, const QByteArray& statusText) {
  // The last line stays open for the body: status 500 gives "Errorcode: 500", a "Message: " line,
  // then "ErrorMessage: " without a line end.
  if (status >= 400)
    return "Errorcode: " + QByteArray::number(qlonglong(status)) + "\r\nMessage: " + statusText + "\r\nErrorMessage: ";
  return statusLines(status, statusText) + kMarkerLine;
}

QByteArray HelperFrame::answerAfterBody(long status, const QByteArray& statusText) {
  // Starts with the line end that "ErrorMessage: " still lacks. The limit of 400 must match
  // answerBeforeBody, or the halves would not fit together.
  if (status >= 400) return "\r\n" + statusLines(status, statusText) + kMarkerLine + "\r\n";
  return "\r\n";
}

QByteArray HelperFrame::answerText(long status, const QByteArray& statusText, const QByteArray& body) {
  return answerBeforeBody(status, statusText) + body + answerAfterBody(status, statusText);
}

QStringList argumentList(int argc, char** argv) {
  QStringList list;
  // Starts at 1 because argv[0] is the program's name; a call without arguments gives an empty
  // list, which hasArguments() reports.
  for (int i = 1; i < argc; ++i) list << QString::fromLocal8Bit(argv[i]);
  return list;
}

}  // namespace helpers
