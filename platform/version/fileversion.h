#pragma once
// The version strings of a program file. Every program carries a version block (the keys
// below with their values, the version from the build) that this reader finds in the file.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

class TGetVersionInfoFromFile : public QObject {
 public:
  explicit TGetVersionInfoFromFile(QObject* owner = nullptr);

  QString fileName() const { return fileName_; }
  // Empties both lists; an existing file is kept and read, a missing one empties the name.
  void setFileName(const QString& name);
  // The values and, at the same index, their keys; filled only by setFileName.
  const QStringList& VersionStrings() const { return versionStrings_; }
  const QStringList& VersionCategories() const { return versionCategories_; }

  void ReadVersionInfo();
  // The value of the key (compared without regard to case); empty when absent.
  QString GetVersionValue(const QString& key) const;

  // The keys read, in this order; reading stops at the first one the block lacks.
  static const QStringList& Keys();

 private:
  QString fileName_;
  QStringList versionStrings_;
  QStringList versionCategories_;
};

// The version block as it stands in a program file, for the given keys and values.
QByteArray VerzioBlokk(const QList<QPair<QString, QString>>& ertekek);
