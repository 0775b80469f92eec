/*
 * Finds the schema folder and runs xmllint on a document written to a temporary file. An empty
 * string from the folder functions means no schemas, and from xmllintHiba it means no complaint.
 */
#include "tests/support/xmlsema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace testsupport {

QString navSemaMappa() {
  QString m = qEnvironmentVariable("BRENVIK_NAV_SCHEMA_DIR");
  if (m.isEmpty()) m = QDir::cleanPath(qEnvironmentVariable("BRENVIK_SOURCE_DIR") + QStringLiteral("/../shared/nav-osa"));
  // The folder counts as present only if validate-api.xsd is in it.
  return QFileInfo::exists(m + QStringLiteral("/validate-api.xsd")) ? m : QString();
}

QString navSema(const QString& belepo) {
  const QString m = navSemaMappa();
  return m.isEmpty() ? QString() : m + u'/' + belepo;
}

QString xmllintHiba(const QByteArray& xml, const QString& sema) {
  QTemporaryDir dir;
  const QString fajl = dir.filePath(QStringLiteral("dokumentum.xml"));
  QFile f(fajl);
  if (!f.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write ") + fajl;
  f.write(xml);
  // Closing flushes the text to disk before xmllint opens the file.
  f.close();
  QStringList args{QStringLiteral("--noout")};
  if (!sema.isEmpty()) args << QStringLiteral("--schema") << sema;
  args << fajl;
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral("xmllint"), args);
  // This covers both a missing xmllint and one still running after 60 seconds.
  if (!p.waitForFinished(60000)) return QStringLiteral("xmllint did not run");
  return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAll());
}

}  // namespace testsupport
