#pragma once
// The information file (.gri) of a backup: an INI file in code page 1250 with CR LF line ends,
// sections and keys in the order they were set. It is always written whole.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace mentes {

using InfoSorok = QList<QPair<QString, QString>>;

class InfoFajl {
 public:
  // Sets a key; a new key goes to the end of its section, a new section to the end of the file.
  void beallit(const QString& szakasz, const QString& kulcs, const QString& ertek);
  // Names of sections and keys are compared without regard to case, as INI readers do.
  QString ertek(const QString& szakasz, const QString& kulcs, const QString& alapertek = QString()) const;
  InfoSorok szakasz(const QString& nev) const;
  bool ures() const { return szakaszok_.isEmpty(); }

  QByteArray szoveg() const;
  static InfoFajl szovegbol(const QByteArray& cp1250);
  // A missing file reads as empty; nullopt when it exists but cannot be read.
  static std::optional<InfoFajl> beolvas(const QString& utvonal);
  // Writes the whole file under the name given; false when it could not be written whole.
  bool kiir(const QString& utvonal) const;

 private:
  QList<QPair<QString, InfoSorok>> szakaszok_;
};

// What a backup's information file says; the writers of both programs fill it.
struct MentesLeiras {
  QString programVerzio;
  bool rendszer = false;
  QString cegNev;            // company backups
  QString adatbazis;
  QString mentesDatuma;      // date and time in the user's format
  QStringList cegekFajljai;  // system backups: the company backups of the run, without folder
  QString masterVerzio;
  QString dbVerzio;
  QString motor;             // the database engine that wrote the set
};
InfoFajl InfoFajlLeirasbol(const MentesLeiras& l);

inline const QString kSzakaszInfo = QStringLiteral("Mentés információ");
inline const QString kSzakaszCegek = QStringLiteral("Cégek");
inline const QString kSzakaszSQL = QStringLiteral("SQL Version");
inline const QString kKulcsMotor = QStringLiteral("Adatbázis motor");

}  // namespace mentes
