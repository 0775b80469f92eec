// Credentials, the request envelope, its signature and the exchange token.
#include <QRegularExpression>
#include <QTimeZone>

#include "brenvik_version.h"
#include "core/common.h"
#include "core/mainform_state.h"
#include "platform/crypto/crypto.h"
#include "taxreport/fejlesztoiadatok.h"
#include "taxreport/navonlineszamla.h"

namespace {

// Loads the technical user's credentials, derives the identifiers, times and hashes that a request
// needs, writes the opening part of the request XML and decrypts the exchange token.
// FuncTAXLINKInit or Tokentesztbeall has to fill the credential fields first, because BoritekSorok
// puts them into the envelope without checking them. Request id and timestamp are made by separate
// methods and handed to BoritekSorok, which uses the same two values in the header and in the
// signature. The prefix below marks a password setting that holds a hash.
const QString kJelszoForma = QStringLiteral("SHA-512:");

// The session's version takes precedence; the built-in constant serves when the session has none.
QString programVerzio() {
  const QString v = Munkamenet().ProgramVerzio;
  return v.isEmpty() ? QStringLiteral(BRENVIK_VERSION) : v;
}

QString xmlSzoveg(const QString& s) { return QString::fromUtf8(AnsibolUTF8(s)); }

}  // namespace

// ---- stored forms of the technical-user settings ----------------------------------------------

QString TNavUnit::JelszoHashSzamitas(const QString& jelszo) {
  // The authority hashes the password as the user typed it: its UTF-8 bytes, nothing escaped.
  return QString::fromLatin1(crypto::hexText(crypto::sha512(jelszo.toUtf8())));
}

QString TNavUnit::JelszoTaroltFormaja(const QString& jelszo) { return JelszoTaroltFormajaHashbol(JelszoHashSzamitas(jelszo)); }

// For callers that already have the hash; passing a plain password here would store it readable.
QString TNavUnit::JelszoTaroltFormajaHashbol(const QString& hash) { return kJelszoForma + hash; }

QString TNavUnit::JelszoHashTaroltbol(const QString& tarolt) {
  // A colon does not occur in Base64, so an older value cannot be mistaken for the prefixed form.
  if (tarolt.startsWith(kJelszoForma)) {
    const QString h = tarolt.mid(kJelszoForma.size()).trimmed().toUpper();
    static const QRegularExpression hex(QStringLiteral("^[0-9A-F]{128}$"));
    // SHA-512 is 64 bytes, hence exactly 128 hex digits. Anything else gives an empty result
    // instead of a damaged hash.
    return hex.match(h).hasMatch() ? h : QString();
  }
  // A value written in the older form (Base64 of the password itself).
  const QString jelszo = BeallitasDekodolas(tarolt);
  // An empty or undecodable value stays empty; hashing it would produce a hash that looks valid.
  return jelszo.isEmpty() ? QString() : JelszoHashSzamitas(jelszo);
}

// Reversible encoding of the UTF-8 bytes, so accented letters survive the round trip through
// BeallitasDekodolas.
QString TNavUnit::BeallitasKodolas(const QString& ertek) { return QString::fromLatin1(crypto::base64Encode(ertek.toUtf8())); }

// Text that is not valid Base64 gives an empty string, just like an empty setting.
QString TNavUnit::BeallitasDekodolas(const QString& tarolt) {
  const auto b = crypto::base64Decode(tarolt.toLatin1());
  return b ? QString::fromUtf8(*b) : QString();
}

// ---- loading ----------------------------------------------------------------------------------

bool TNavUnit::FuncTAXLINKInit(bool csendes) {
  Login = BeallitasDekodolas(beallitas(QStringLiteral("NAVONLINE-USER"), QString()));
  // Only the login decides whether the connection counts as configured. On this exit the other
  // fields keep their earlier values.
  if (Login.isEmpty()) {
    if (!csendes)
      Figyelmeztetes(
          QStringLiteral("A Beállításoknál nem adta meg a NAV Online számla rendszer kapcsolódáshoz szükséges adatokat!"));
    return false;
  }
  // The tax number is stored as plain text, unlike the encoded settings around it. Values missing
  // from here on end up empty and the method still returns true.
  CegAdoszam = beallitas(QStringLiteral("CEG_ADOSZAM"), QString());
  JelszoHash = JelszoHashTaroltbol(beallitas(QStringLiteral("NAVONLINE-PASSWORD"), QString()));
  AlairoKulcs = BeallitasDekodolas(beallitas(QStringLiteral("NAVONLINE-XMLALAIRO"), QString()));
  CsereKulcs = BeallitasDekodolas(beallitas(QStringLiteral("NAVONLINE-XMLCSERE"), QString()));
  XmlBeallitasokBetoltese();
  return true;
}

void TNavUnit::XmlBeallitasokBetoltese() {
  QString programMappa = Munkamenet().ProgramUtvonal;
  while (programMappa.endsWith('/') || programMappa.endsWith('\\')) programMappa.chop(1);
  // The default is the SSL folder under the program folder; trailing separators were cut above so
  // that the joined path has just one.
  XmlHelye = RegistryOlvas(1, QStringLiteral("NAVONLINESZAMLA"), QStringLiteral("XML helye"),
                           programMappa + QStringLiteral("/SSL"));
  // A missing entry counts as "1", so deletion is on unless another value is stored.
  XMLTorles = RegistryOlvas(1, QStringLiteral("NAVONLINESZAMLA"), QStringLiteral("XML delete"), QStringLiteral("1")) ==
              QStringLiteral("1");
}

// Asks for a token with the given values: 0 means that none arrived, 1 that the answer does not
// look like a token, 2 that it does. The values remain in the fields afterwards.
int TNavUnit::Tokentesztbeall(const QString& adoszam, const QString& login, const QString& jelszoHash,
                              const QString& alairoKulcs, const QString& csereKulcs) {
  // The values being edited stand in for the stored ones until the next FuncTAXLINKInit.
  CegAdoszam = adoszam;
  Login = login;
  JelszoHash = jelszoHash;
  AlairoKulcs = alairoKulcs;
  CsereKulcs = csereKulcs;
  XmlBeallitasokBetoltese();
  const QString token = FuncTAXLINK(QStringLiteral("tokenExchange"), QString(), QStringLiteral("TESZTBEALL"), 0, false, true);
  if (token.isEmpty() || token == QStringLiteral("COMMUNICATION_ERROR")) return 0;
  // An answer over 50 characters, or one with characters other than letters, digits and hyphens,
  // is taken for some other text, such as a message.
  if (token.size() > 50) return 1;
  for (QChar ch : token)
    if (!(ch.isDigit() || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '-')) return 1;
  return 2;
}

// ---- time ---------------------------------------------------------------------------------------

int TNavUnit::GetUTCKorr() { return GetUTCKorr(QDateTime::currentDateTime()); }

// Minutes to add to local time to reach UTC, so the sign is opposite to the zone's: two hours
// ahead of UTC gives -120.
int TNavUnit::GetUTCKorr(const QDateTime& ido) { return -ido.offsetFromUtc() / 60; }

QDateTime TNavUnit::GetUTCTimestamp(int perc, const QDateTime& ido) {
  // The local clock digits are labelled as UTC without conversion and only then shifted: 14:30
  // with -120 becomes 12:30 UTC. Converting first would apply the offset twice.
  return QDateTime(ido.date(), ido.time(), QTimeZone::utc()).addSecs(qint64(perc) * 60);
}

QString TNavUnit::GetTimeStampStr() { return GetTimeStampStr(QDateTime::currentDateTime()); }

QString TNavUnit::GetTimeStampStr(const QDateTime& helyiIdo) {
  // Days since 1 January of year 1 (that day being 1) and milliseconds since midnight.
  const qint64 nap = helyiIdo.date().toJulianDay() - QDate(1, 1, 1).toJulianDay() + 1;
  // The two numbers are joined without padding, so the length varies: day 2 at 1.5 seconds past
  // midnight gives "21500".
  return QString::number(nap) + QString::number(helyiIdo.time().msecsSinceStartOfDay());
}

QString TNavUnit::KeresAzonosito(const QString& elotag, const QString& jelolo) {
  return KeresAzonosito(elotag, GetTimeStampStr(), jelolo);
}

QString TNavUnit::KeresAzonosito(const QString& elotag, const QString& idobelyegSzoveg, const QString& jelolo) {
  // The cut at 30 takes from the end, so prefix and time survive and the generated tail gets
  // shorter: 3 characters of prefix and 14 of time leave room for 13.
  return (elotag + idobelyegSzoveg + PatternSzamEsVagyBetu(jelolo, true, true, true, false, false)).left(30);
}

QString TNavUnit::KeresIdobelyeg() { return KeresIdobelyeg(QDateTime::currentDateTime()); }

QString TNavUnit::KeresIdobelyeg(const QDateTime& helyiIdo) {
  // The offset is worked out for the very moment being converted, so daylight saving is right for
  // past times too.
  return ISODatumIdo(GetUTCTimestamp(GetUTCKorr(helyiIdo), helyiIdo)) + 'Z';
}

// ---- software id, hashes and the signature ------------------------------------------------------

QString TNavUnit::GenerateSoftwareId() { return GenerateSoftwareId(BuildSzam(programVerzio())); }

// Pads the build number to six digits, 123 becoming 000123. A longer number is not cut, which
// makes the id too long; BoritekSorok checks for that.
QString TNavUnit::GenerateSoftwareId(int build) {
  return QStringLiteral("HU") + QStringLiteral(BRENVIK_FEJLESZTO_ADOSZAM) + QStringLiteral("S1") +
         QStringLiteral("%1").arg(build, 6, 10, QChar('0'));
}

// Returns hex text, not raw bytes, because CalcrequestSignature joins one such result as text into
// the input of the next.
QString TNavUnit::CalcSHA3_512(const QString& szoveg) {
  return QString::fromLatin1(crypto::hexText(crypto::sha3_512(szoveg.toUtf8())));
}

// Hashes request id, timestamp digits, signing key and the operation's hash, in this fixed order.
// Both id and timestamp must be the ones written in the header.
QString TNavUnit::CalcrequestSignature(const QString& requestId, const QString& timestamp, const QString& hashBemenet,
                                       const QString& alairoKulcs) {
  QString szamjegyek;
  for (QChar c : timestamp)
    if (c.isDigit()) szamjegyek += c;
  // The timestamp must carry exactly three decimals: its 17 digits shrink to 14, from year to
  // second. Without decimals this would cut into the minutes and seconds.
  szamjegyek.chop(3);  // the milliseconds
  // Without operation data nothing is appended; the hash of an empty text would change the
  // signature.
  const QString muvelet = hashBemenet.isEmpty() ? QString() : CalcSHA3_512(hashBemenet);
  return CalcSHA3_512(requestId + szamjegyek + alairoKulcs + muvelet);
}

// ---- the exchange token -------------------------------------------------------------------------

QString TNavUnit::DecodeToken(const QString& kodoltToken, const QString& csereKulcs) {
  // An empty result means that there is no token.
  if (kodoltToken.isEmpty() || csereKulcs.isEmpty()) return QString();
  const auto bajtok = crypto::base64Decode(kodoltToken.toLatin1());
  // The authority's tokens are three blocks, or four with a last block of padding; anything
  // else is not a token of its own.
  if (!bajtok || (bajtok->size() != 48 && bajtok->size() != 64)) return QString();
  const QByteArray kulcs = csereKulcs.toUtf8();
  QByteArray ki;
  // ECB blocks are independent, so these three are decrypted one by one and hold only token text.
  for (int i = 0; i < 3; ++i) {
    const auto blokk = crypto::aes128EcbDecryptBlock(kulcs, bajtok->mid(16 * i, 16));
    // A failing block ends the work with the text gathered so far, which is empty if it was the
    // first.
    if (!blokk) return QString::fromLatin1(ki);
    ki += *blokk;
  }
  if (bajtok->size() == 64) {
    const auto blokk = crypto::aes128EcbDecryptBlock(kulcs, bajtok->mid(48, 16));
    if (!blokk) return QString::fromLatin1(ki);
    // The last byte of a padded block tells how many padding bytes it has.
    const auto n = static_cast<unsigned char>(blokk->at(15));
    if (n < 16) {
      // With n = 4, the four bytes of value 4 are dropped and twelve characters stay. Comparing by
      // value works because token characters have far higher codes. When n is 16 the block is all
      // padding and adds nothing.
      for (char c : *blokk)
        if (static_cast<unsigned char>(c) != n) ki += c;
    } else if (n > 16) {
      // A last byte above 16 cannot be a padding length, so the whole block is text.
      ki += *blokk;
    }
  }
  return QString::fromLatin1(ki);
}

// ---- the envelope -------------------------------------------------------------------------------

bool TNavUnit::BoritekSorok(const QString& gyokerElem, const QString& keresAzonosito, const QString& idobelyeg,
                            const QString& muveletHashBemenet, QStringList& sorok, QString* hiba) const {
  // Read once, so that the software id and the softwareMainVersion element describe the same
  // version.
  const QString verzio = programVerzio();
  const QString szoftverId = GenerateSoftwareId(BuildSzam(verzio));
  // Checked before sorok is cleared, so on failure the caller's list is unchanged.
  if (szoftverId.size() != 18) {
    if (hiba)
      *hiba = QStringLiteral(
                  "A program buildszáma (%1) hat számjegynél hosszabb, ezért a NAV Online számla rendszer felé nem "
                  "készíthető érvényes kérés (a szoftverazonosító pontosan 18 karakter lehet)!")
                  .arg(BuildSzam(verzio));
    return false;
  }
  const QString b1 = QStringLiteral("  ");
  const QString b2 = QStringLiteral("    ");
  sorok.clear();
  // The root element is left open: the caller adds the operation's own elements and the closing
  // tag. The tax number is cut to its first eight characters. The signing key goes only into the
  // signature and is not written out itself.
  sorok << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
        << QStringLiteral("<%1 xmlns=\"http://schemas.nav.gov.hu/OSA/3.0/api\" "
                          "xmlns:common=\"http://schemas.nav.gov.hu/NTCA/1.0/common\">")
               .arg(gyokerElem)
        << b1 + QStringLiteral("<common:header>")
        << b2 + QStringLiteral("<common:requestId>%1</common:requestId>").arg(keresAzonosito)
        << b2 + QStringLiteral("<common:timestamp>%1</common:timestamp>").arg(idobelyeg)
        << b2 + QStringLiteral("<common:requestVersion>3.0</common:requestVersion>")
        << b2 + QStringLiteral("<common:headerVersion>1.0</common:headerVersion>")
        << b1 + QStringLiteral("</common:header>")
        << b1 + QStringLiteral("<common:user>")
        << b2 + QStringLiteral("<common:login>%1</common:login>").arg(xmlSzoveg(Login))
        << b2 + QStringLiteral("<common:passwordHash cryptoType=\"SHA-512\">%1</common:passwordHash>").arg(JelszoHash)
        << b2 + QStringLiteral("<common:taxNumber>%1</common:taxNumber>").arg(TaxpayerIdType(CegAdoszam.left(8)))
        << b2 + QStringLiteral("<common:requestSignature cryptoType=\"SHA3-512\">%1</common:requestSignature>")
                    .arg(CalcrequestSignature(keresAzonosito, idobelyeg, muveletHashBemenet, AlairoKulcs))
        << b1 + QStringLiteral("</common:user>")
        << b1 + QStringLiteral("<software>")
        << b2 + QStringLiteral("<softwareId>%1</softwareId>").arg(szoftverId)
        << b2 + QStringLiteral("<softwareName>%1</softwareName>")
                    .arg(xmlSzoveg(SimpleText50NotBlankType(QStringLiteral("Oskavel Brenvik"))))
        << b2 + QStringLiteral("<softwareOperation>LOCAL_SOFTWARE</softwareOperation>")
        << b2 + QStringLiteral("<softwareMainVersion>%1</softwareMainVersion>").arg(verzio)
        << b2 + QStringLiteral("<softwareDevName>%1</softwareDevName>").arg(xmlSzoveg(QStringLiteral(BRENVIK_FEJLESZTO_NEV)))
        << b2 + QStringLiteral("<softwareDevContact>%1</softwareDevContact>")
                    .arg(xmlSzoveg(QStringLiteral(BRENVIK_FEJLESZTO_EMAIL)))
        << b2 + QStringLiteral("<softwareDevCountryCode>HU</softwareDevCountryCode>")
        << b2 + QStringLiteral("<softwareDevTaxNumber>%1</softwareDevTaxNumber>").arg(QStringLiteral(BRENVIK_FEJLESZTO_ADOSZAM))
        << b1 + QStringLiteral("</software>");
  return true;
}
