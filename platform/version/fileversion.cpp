#include "platform/version/fileversion.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "brenvik_version.h"

namespace {

#define BRENVIK_VERZIOBLOKK_JEL \
  "\x02"                        \
  "BRENVIK-VERZIOBLOKK"         \
  "\x02"

// The block of this program: the marker, then key and value pairs each ended by a zero byte,
// then an empty key. Kept in the program even though nothing refers to it but the reader.
[[gnu::used]] const char kSajatBlokk[] = BRENVIK_VERZIOBLOKK_JEL
    "CompanyName\0"
    "Oskavel\0"
    "FileDescription\0"
    "Oskavel Brenvik\0"
    "FileVersion\0" BRENVIK_VERSION
    "\0"
    "InternalName\0"
    "brenvik\0"
    "LegalCopyright\0"
    "\0"
    "OriginalFilename\0"
    "brenvik\0"
    "ProductName\0"
    "Brenvik\0"
    "ProductVersion\0" BRENVIK_VERSION
    "\0"
    "\0";

constexpr qsizetype kJelHossz = sizeof(BRENVIK_VERZIOBLOKK_JEL) - 1;
constexpr qsizetype kLegnagyobbBlokk = 16384;

// The marker is taken from the block at run time, so that the program holds it only once.
const char* volatile jelMutato = kSajatBlokk;

QByteArray jel() { return QByteArray(jelMutato, kJelHossz); }

// Reads the pairs of a block starting right after its marker; false when it is not one.
bool blokkOlvas(const char* p, const char* vege, QList<QPair<QString, QString>>& ertekek) {
  ertekek.clear();
  if (vege - p > kLegnagyobbBlokk) vege = p + kLegnagyobbBlokk;
  auto szoveg = [&](QByteArray& ki) {
    const char* z = static_cast<const char*>(memchr(p, 0, size_t(vege - p)));
    if (!z) return false;
    ki = QByteArray(p, z - p);
    p = z + 1;
    return true;
  };
  for (;;) {
    QByteArray kulcs, ertek;
    if (!szoveg(kulcs)) return false;
    if (kulcs.isEmpty()) return true;
    if (kulcs.size() > 64) return false;
    for (char c : kulcs)
      if (c < 0x21 || c > 0x7e) return false;
    if (!szoveg(ertek)) return false;
    ertekek.append({QString::fromLatin1(kulcs), QString::fromUtf8(ertek)});
  }
}

}  // namespace

QByteArray VerzioBlokk(const QList<QPair<QString, QString>>& ertekek) {
  QByteArray b = jel();
  for (const auto& [kulcs, ertek] : ertekek) {
    b += kulcs.toLatin1();
    b += '\0';
    b += ertek.toUtf8();
    b += '\0';
  }
  b += '\0';
  return b;
}

TGetVersionInfoFromFile::TGetVersionInfoFromFile(QObject* owner) : QObject(owner) {}

const QStringList& TGetVersionInfoFromFile::Keys() {
  static const QStringList k = {"CompanyName",    "FileDescription",  "FileVersion", "InternalName",
                                "LegalCopyright", "OriginalFilename", "ProductName", "ProductVersion"};
  return k;
}

void TGetVersionInfoFromFile::setFileName(const QString& name) {
  versionStrings_.clear();
  versionCategories_.clear();
  if (QFileInfo(name).isFile()) {
    fileName_ = name;
    ReadVersionInfo();
  } else {
    fileName_.clear();
  }
}

void TGetVersionInfoFromFile::ReadVersionInfo() {
  versionStrings_.clear();
  versionCategories_.clear();
  QFile f(fileName_);
  if (!f.open(QIODevice::ReadOnly) || f.size() <= 0) return;
  QByteArray olvasott;
  const char* adat = reinterpret_cast<const char*>(f.map(0, f.size()));
  qsizetype meret = f.size();
  if (!adat) {
    olvasott = f.readAll();
    adat = olvasott.constData();
    meret = olvasott.size();
  }
  const QByteArrayView teljes(adat, meret);
  const QByteArray j = jel();
  QList<QPair<QString, QString>> ertekek;
  bool van = false;
  for (qsizetype at = teljes.indexOf(j); at >= 0; at = teljes.indexOf(j, at + 1)) {
    if (blokkOlvas(adat + at + kJelHossz, adat + meret, ertekek)) {
      van = true;
      break;
    }
  }
  if (!van) return;
  for (const QString& kulcs : Keys()) {
    auto it = std::find_if(ertekek.cbegin(), ertekek.cend(), [&](const auto& p) { return p.first == kulcs; });
    if (it == ertekek.cend()) break;  // the keys after a missing one are not read
    if (it->second.isEmpty()) continue;
    versionCategories_ << kulcs;
    versionStrings_ << it->second;
  }
}

QString TGetVersionInfoFromFile::GetVersionValue(const QString& key) const {
  for (qsizetype i = 0; i < versionCategories_.size(); ++i)
    if (versionCategories_[i].compare(key, Qt::CaseInsensitive) == 0) return versionStrings_[i];
  return QString();
}
