/*
 * Turns a typed password into a salted PBKDF2 text and checks a typed password against a stored
 * value. The iteration count and the salt travel inside the stored text, so a check derives with
 * those values and not with the constants here. A value without the prefix is compared as plain
 * text, and a match is then reported through the flag.
 */
#include "core/jelszo.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {
const QString kElotag = QStringLiteral("pbkdf2-sha256$");
// Used for new hashes only; raising it leaves the stored ones valid, because they carry their own
// count.
constexpr int kIteraciok = 100000;
// Another length here would make earlier hashes fail the size test in azonos.
constexpr int kHossz = 32;

QByteArray szarmaztat(const QString& jelszo, const QByteArray& so, int iteraciok) {
  return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, jelszo.toUtf8(), so, iteraciok, kHossz);
}

// Equal length and content without an early exit.
bool azonos(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char d = 0;
  for (int i = 0; i < a.size(); ++i) d |= static_cast<unsigned char>(a[i] ^ b[i]);
  return d == 0;
}
}  // namespace

QString JelszoHash(const QString& jelszo) {
  QByteArray so(16, 0);
  // fillRange counts 32-bit words: 16 bytes / 4 = 4 words.
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(so.data()), so.size() / 4);
  return kElotag + QString::number(kIteraciok) + '$' + QString::fromLatin1(so.toBase64()) + '$' +
         QString::fromLatin1(szarmaztat(jelszo, so, kIteraciok).toBase64());
}

bool JelszoHashForma(const QString& tarolt) { return tarolt.startsWith(kElotag); }

QString JelszoTarolasiForma(const QString& jelszo) { return jelszo.isEmpty() ? QString() : JelszoHash(jelszo); }

bool JelszoEgyezik(const QString& tarolt, const QString& beirt, bool* regiForma) {
  if (regiForma) *regiForma = false;
  if (tarolt.isEmpty()) return beirt.isEmpty();
  if (JelszoHashForma(tarolt)) {
    // '$' is not a Base64 character, so an intact value splits into exactly three parts:
    // iterations, salt, hash.
    const QStringList r = tarolt.mid(kElotag.size()).split('$');
    if (r.size() != 3) return false;
    bool ok = false;
    const int iteraciok = r[0].toInt(&ok);
    if (!ok || iteraciok < 1) return false;
    return azonos(szarmaztat(beirt, QByteArray::fromBase64(r[1].toLatin1()), iteraciok), QByteArray::fromBase64(r[2].toLatin1()));
  }
  // Clear text of an older installation: compared as its column compared, without regard to case.
  const bool egyezik = tarolt.compare(beirt, Qt::CaseInsensitive) == 0;
  if (egyezik && regiForma) *regiForma = true;
  return egyezik;
}
