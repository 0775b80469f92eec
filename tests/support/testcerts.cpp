/*
 * Builds a small certificate set by running the openssl program step by step in one folder. The CA
 * comes first because both leaf certificates are signed with its key; the self-signed one stands
 * alone. The first step that fails ends the run, and its error text goes back to the caller.
 */
#include "tests/support/testcerts.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

namespace testsupport {
namespace {

// Returns a null string on success. A timeout of 30 seconds, a crash or a nonzero exit code gives
// the command line with the tool's merged output and Qt's error text.
QString runTool(const QString& program, const QStringList& args, const QString& workDir) {
  QProcess p;
  p.setWorkingDirectory(workDir);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return program + " " + args.join(' ') + ": " + QString::fromUtf8(p.readAll()) + p.errorString();
  return QString();
}

}  // namespace

QString makeTestCertificates(const QString& dir) {
  const QString ossl = QStringLiteral("openssl");
  // -nodes leaves the keys unencrypted, so openssl never stops to ask for a passphrase.
  const QStringList ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
  QString err = runTool(ossl, QStringList{"req", "-x509"} + ec +
                                  QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
                                              "/CN=Brenvik Test CA", "-addext", "basicConstraints=critical,CA:TRUE",
                                              "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
                        dir);
  if (!err.isEmpty()) return err;
  const QList<std::pair<QString, QString>> leaves = {{"good", "IP:127.0.0.1,DNS:localhost"},
                                                     {"wronghost", "DNS:masik.example.invalid"}};
  for (const auto& [name, san] : leaves) {
    QFile ext(dir + "/" + name + ".ext");
    if (!ext.open(QIODevice::WriteOnly)) return "cannot write " + ext.fileName();
    // Signing with "x509 -req" takes the extensions from this file, so the host names must be
    // written here and not in the request.
    ext.write(("subjectAltName=" + san + "\nbasicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n"
               "extendedKeyUsage=serverAuth\n").toUtf8());
    ext.close();
    err = runTool(ossl, QStringList{"req"} + ec +
                            QStringList{"-keyout", name + ".key", "-out", name + ".csr", "-subj", "/CN=" + name},
                  dir);
    if (!err.isEmpty()) return err;
    err = runTool(ossl, {"x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                         "-out", name + ".pem", "-days", "2", "-extfile", name + ".ext"},
                  dir);
    if (!err.isEmpty()) return err;
  }
  // The address in it is the right one, so a client that trusts only the test CA has just the
  // unknown issuer to object to.
  return runTool(ossl, QStringList{"req", "-x509"} + ec +
                           QStringList{"-keyout", "selfsigned.key", "-out", "selfsigned.pem", "-days", "2", "-subj",
                                       "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
                 dir);
}


}  // namespace testsupport
