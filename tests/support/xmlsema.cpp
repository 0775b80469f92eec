#include "tests/support/xmlsema.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace testsupport {

QString navSema(const QString& belepo) {
  const QString mappa = qEnvironmentVariableIsSet("BRENVIK_NAV_SCHEMA_DIR")
                            ? qEnvironmentVariable("BRENVIK_NAV_SCHEMA_DIR")
                            : qEnvironmentVariable("BRENVIK_SOURCE_DIR") + QStringLiteral("/../shared/nav-osa");
  return QDir::cleanPath(mappa + u'/' + belepo);
}

QString xmllintHiba(const QByteArray& xml, const QString& sema) {
  QTemporaryDir dir;
  const QString fajl = dir.filePath(QStringLiteral("dokumentum.xml"));
  QFile f(fajl);
  if (!f.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write ") + fajl;
  f.write(xml);
  f.close();
  QStringList args{QStringLiteral("--noout")};
  if (!sema.isEmpty()) args << QStringLiteral("--schema") << sema;
  args << fajl;
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral("xmllint"), args);
  if (!p.waitForFinished(60000)) return QStringLiteral("xmllint did not run");
  return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAll());
}

}  // namespace testsupport
