/*
 * Keeps a backup's information in memory as an ordered list of sections, each an ordered list of
 * key and value pairs, and converts it to and from INI text. Reading goes from the file's bytes
 * through szovegbol, which passes each key line to beallit; writing goes from szakaszok_ through
 * szoveg into kiir. Since parsing and filling share beallit, a repeated key replaces the earlier
 * value and keeps its place in the order.
 */
#include "platform/backup/infofajl.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringConverter>

#include "platform/backup/mentesfajlok.h"

namespace mentes {

void InfoFajl::beallit(const QString& szakasz, const QString& kulcs, const QString& ertek) {
  for (auto& [nev, sorok] : szakaszok_) {
    if (nev.compare(szakasz, Qt::CaseInsensitive) != 0) continue;
    for (auto& [k, v] : sorok)
      if (k.compare(kulcs, Qt::CaseInsensitive) == 0) {
        v = ertek;
        return;
      }
    sorok.append({kulcs, ertek});
    return;
  }
  szakaszok_.append({szakasz, InfoSorok{{kulcs, ertek}}});
}

InfoSorok InfoFajl::szakasz(const QString& nev) const {
  for (const auto& [n, sorok] : szakaszok_)
    if (n.compare(nev, Qt::CaseInsensitive) == 0) return sorok;
  return {};
}

QString InfoFajl::ertek(const QString& szakasz, const QString& kulcs, const QString& alapertek) const {
  // An empty value that was set is returned as it is; alapertek stands in only when the section or
  // the key is missing. The this-> is needed because the parameter szakasz hides the method.
  for (const auto& [k, v] : this->szakasz(szakasz))
    if (k.compare(kulcs, Qt::CaseInsensitive) == 0) return v;
  return alapertek;
}

QByteArray InfoFajl::szoveg() const {
  QString s;
  for (const auto& [nev, sorok] : szakaszok_) {
    s += '[' + nev + QStringLiteral("]\r\n");
    // A line break inside a value would make szovegbol read the rest as a new line, so "a\r\nb" is
    // written as "ab".
    for (const auto& [k, v] : sorok) s += k + '=' + QString(v).remove('\r').remove('\n') + QStringLiteral("\r\n");
  }
  QStringEncoder enc("windows-1250");
  return enc.encode(s);
}

InfoFajl InfoFajl::szovegbol(const QByteArray& cp1250) {
  QStringDecoder dec("windows-1250");
  const QString s = dec.decode(cp1250);
  InfoFajl f;
  QString aktualis;
  bool vanSzakasz = false;
  for (QString sor : s.split('\n')) {
    if (sor.endsWith('\r')) sor.chop(1);
    const QString t = sor.trimmed();
    if (t.isEmpty() || t.startsWith(';')) continue;
    if (t.startsWith('[') && t.endsWith(']')) {
      aktualis = t.mid(1, t.size() - 2);
      vanSzakasz = true;
      // A header met again once its section has keys adds no second section; beallit puts the
      // later keys into the first.
      if (f.szakasz(aktualis).isEmpty()) f.szakaszok_.append({aktualis, {}});
      continue;
    }
    const int eq = int(sor.indexOf('='));
    // Keys before the first header, lines without "=" (eq is -1) and lines starting with it (eq is
    // 0) are dropped. The key is trimmed but the value is not: "Kulcs = a" gives "Kulcs" and " a".
    if (!vanSzakasz || eq <= 0) continue;
    f.beallit(aktualis, sor.left(eq).trimmed(), sor.mid(eq + 1));
  }
  return f;
}

std::optional<InfoFajl> InfoFajl::beolvas(const QString& utvonal) {
  if (!QFileInfo::exists(utvonal)) return InfoFajl();
  QFile f(utvonal);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  return szovegbol(f.readAll());
}

bool InfoFajl::kiir(const QString& utvonal) const {
  // QSaveFile collects the bytes in a temporary file and replaces the target at commit(), so an
  // earlier file survives a failed write.
  QSaveFile f(utvonal);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  const QByteArray b = szoveg();
  // A short write skips commit(), and the destructor then discards the temporary file.
  return f.write(b) == b.size() && f.commit();
}

InfoFajl InfoFajlLeirasbol(const MentesLeiras& l) {
  InfoFajl f;
  f.beallit(kSzakaszInfo, QStringLiteral("Program típus"), kProgramTipus);
  f.beallit(kSzakaszInfo, QStringLiteral("Program neve"), kProgramNeve);
  f.beallit(kSzakaszInfo, QStringLiteral("Program verzió"), l.programVerzio);
  if (l.rendszer)
    f.beallit(kSzakaszInfo, QStringLiteral("Rendszeradatbázis"), QStringLiteral("1"));
  else
    f.beallit(kSzakaszInfo, QStringLiteral("Mentett cég neve"), l.cegNev);
  f.beallit(kSzakaszInfo, QStringLiteral("Adatbázis eredeti neve"), l.adatbazis);
  f.beallit(kSzakaszInfo, QStringLiteral("Mentés dátuma"), l.mentesDatuma);
  if (l.rendszer) f.beallit(kSzakaszInfo, QStringLiteral("Cégek száma"), QString::number(l.cegekFajljai.size()));
  f.beallit(kSzakaszInfo, kKulcsMotor, l.motor);
  // Numbering starts at 1 (Fajl1, Fajl2). An empty list leaves the section out altogether, because
  // beallit creates a section with its first key.
  for (int i = 0; i < l.cegekFajljai.size(); ++i)
    f.beallit(kSzakaszCegek, QStringLiteral("Fajl") + QString::number(i + 1), l.cegekFajljai[i]);
  f.beallit(kSzakaszSQL, QStringLiteral("Master db version"), l.masterVerzio);
  f.beallit(kSzakaszSQL, QStringLiteral("DB version"), l.dbVerzio);
  return f;
}

}  // namespace mentes
