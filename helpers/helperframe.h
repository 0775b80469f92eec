#pragma once
// The frame the three helper programs share: name:"value" arguments, the settings under
// "Software\TAXLINK\", the proxy settings, messages on standard error, the answer file.
// Each program's TForm1 derives from HelperFrame and does its whole run in FormCreate.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace helpers {

struct ProxyParams {
  QString host;  // empty: no proxy
  int port = 0;
  QString username;
  QString password;
  bool basicAuthentication = false;
};

// Name (in capitals) -> value of the program's arguments; the last of a repeated name wins,
// an argument without ":" has an empty name.
using Arguments = QMap<QString, QString>;

class HelperFrame {
 public:
  // Exit status of a run: callers look only for the answer file; the status helps people and
  // scripts.
  enum ExitStatus { Done = 0, Failed = 1 };

  HelperFrame(QString programName, QStringList args);
  virtual ~HelperFrame() = default;

  // The text before the first separator; empty when there is none.
  static QString Cimresz(const QString& text, QChar separator);
  // The text after the first separator; the whole text when there is none.
  static QString Ertekresz(const QString& text, QChar separator);
  static Arguments parseArguments(const QStringList& args);

  // A string value under "Software\TAXLINK\" + sub-key in the user's (true) or the machine's
  // (false) settings; the default when the key or the value is missing.
  static QString GetRegFuggo(bool currentUser, const QString& subKey, const QString& fallback, const QString& name);
  // The proxy from the user's "Software\TAXLINK\Proxy" settings.
  static ProxyParams ProxySettings();

  // The whole run; returns the exit status.
  int run();

 protected:
  virtual int FormCreate() = 0;

  bool hasArguments() const { return !rawArgs_.isEmpty(); }
  QString argument(const QString& name) const { return args_.value(name); }
  bool hasArgument(const QString& name) const { return args_.contains(name); }

  // A message of the program (caption "Figyelem") on standard error; returns Failed.
  int message(const QString& text) const;
  // A failure that the program has no message of its own for.
  int failure(const QString& text) const;

  // The frame's messages.
  int noArguments() const;
  int badParameters() const;
  int cannotOpen(const QString& path) const;
  int cannotCreate(const QString& path) const;

  // A value that goes into a request header must not break the header apart.
  static bool headerSafe(const QString& value) { return !value.contains('\r') && !value.contains('\n'); }

  // Removes a file left from an earlier run; false when it exists and cannot be removed.
  static bool removeStale(const QString& path);
  // Writes the whole file under a temporary name and renames it into place.
  static bool writeWholeFile(const QString& path, const QByteArray& data);

  // The answer file's text: error lines (HTTP error status), status lines, marker, body;
  // every line ends with CR LF.
  static QByteArray answerText(long status, const QByteArray& statusText, const QByteArray& body);
  // The same in the two parts around the body, for answers written as they arrive.
  static QByteArray answerBeforeBody(long status, const QByteArray& statusText);
  static QByteArray answerAfterBody(long status, const QByteArray& statusText);

  QString programName_;

 private:
  QStringList rawArgs_;
  Arguments args_;
};

// For main(): the arguments as the program got them.
QStringList argumentList(int argc, char** argv);

}  // namespace helpers
