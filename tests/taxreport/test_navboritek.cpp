// Request envelope and signing: credentials, time stamps, hashes and signatures against values
// computed independently (Python's hashlib and cryptography), the exchange token, and every
// envelope validated against the tax authority's published schemas.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <ctime>

#include "core/common.h"
#include "core/mainform_state.h"
#include "taxreport/navonlineszamla.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testenv.h"
#include "tests/support/xmlsema.h"

namespace {

// Checks how a request to the tax authority is put together, from the stored credentials to the
// finished envelope. FuncTAXLINKInit decodes the settings into the fields of TNavUnit, and
// BoritekSorok combines those fields with a request id, a time stamp and a signature into the
// opening lines of the request; the caller adds the body and the closing tag. The static helpers
// behind these steps are tested first, against fixed values. Some tests change process-wide state,
// namely the TZ variable and the program path and version in Munkamenet(), and must put it back
// for the tests after them.
const QString kAlairoKulcs = QStringLiteral("ce-8f5e-215119fa7dd621DLMRHRLH2S");
// Sixteen ASCII characters, thus the 16 bytes DecodeToken demands of a key.
const QString kCsereKulcs = QStringLiteral("FA8D0C6B4E2A9F31");

// Company settings of a test, remembering which keys were read.
struct Beallitasok {
  // A key missing here gives the caller's own default, as an unset company setting would.
  QMap<QString, QString> ertekek;
  // Keeps the order of reading too, so a test can prove at which key the loading stopped.
  QStringList olvasott;
  // The returned function holds a pointer to this object, so the object must outlive each TNavUnit
  // built with it; the tests declare it first for that reason.
  BeallitasOlvaso olvaso() {
    return [this](const QString& k, const QString& alap) {
      olvasott << k;
      return ertekek.value(k, alap);
    };
  }
};

// ---- time -----------------------------------------------------------------------------------------

TEST(NavIdo, UTCCorrectionFollowsTheZoneAndDaylightSaving) {
  const QTimeZone budapest("Europe/Budapest");
  ASSERT_TRUE(budapest.isValid());
  // The correction is the number of minutes to add to local time to get UTC: 12:00 in Budapest in
  // winter is 11:00 UTC, hence -60.
  EXPECT_EQ(TNavUnit::GetUTCKorr(QDateTime(QDate(2024, 1, 15), QTime(12, 0), budapest)), -60);
  EXPECT_EQ(TNavUnit::GetUTCKorr(QDateTime(QDate(2024, 7, 15), QTime(12, 0), budapest)), -120);
  // A zone that is not a whole number of hours away shows that the result is counted in minutes: 5
  // h 30 min gives -330.
  EXPECT_EQ(TNavUnit::GetUTCKorr(QDateTime(QDate(2024, 7, 15), QTime(12, 0), QTimeZone("Asia/Kolkata"))), -330);

  // The operating system's zone decides for local times.
  const QByteArray regi = qgetenv("TZ");
  // Setting the variable is not enough: tzset makes the C library read it again. The checks up to
  // the restoring code are EXPECTs, because an ASSERT would return early and leave the changed
  // zone to later tests.
  qputenv("TZ", "Europe/Budapest");
  tzset();
  EXPECT_EQ(TNavUnit::GetUTCKorr(QDateTime(QDate(2024, 2, 1), QTime(8, 0))), -60);
  EXPECT_EQ(TNavUnit::GetUTCKorr(QDateTime(QDate(2024, 8, 1), QTime(8, 0))), -120);
  EXPECT_EQ(TNavUnit::KeresIdobelyeg(QDateTime(QDate(2024, 3, 5), QTime(10, 7, 3, 42))), "2024-03-05T09:07:03.042Z");
  // Summer time takes off two hours, so 01:30 on 1 July falls on 30 June in UTC. The milliseconds
  // are padded to three digits.
  EXPECT_EQ(TNavUnit::KeresIdobelyeg(QDateTime(QDate(2024, 7, 1), QTime(1, 30, 0, 5))), "2024-06-30T23:30:00.005Z");
  // A null value means that the variable was not set, which differs from set but empty, so it is
  // removed rather than written back as an empty text.
  if (regi.isNull())
    qunsetenv("TZ");
  else
    qputenv("TZ", regi);
  tzset();
}

TEST(NavIdo, TimeStampTextAndRequestId) {
  EXPECT_EQ(TNavUnit::GetTimeStampStr(QDateTime(QDate(2024, 1, 1), QTime(0, 0))), "7388860");
  // The number of the day, counted from 1 for 1 January of year 1, is followed by the milliseconds
  // since midnight: 738886, then 45296789 for 12:34:56.789. Neither part is padded, so midnight
  // gives a single 0 and the length varies.
  EXPECT_EQ(TNavUnit::GetTimeStampStr(QDateTime(QDate(2024, 1, 1), QTime(12, 34, 56, 789))), "73888645296789");
  EXPECT_EQ(TNavUnit::GetTimeStampStr(QDateTime(QDate(1, 1, 1), QTime(0, 0, 0, 7))), "17");

  EXPECT_EQ(TNavUnit::KeresAzonosito("MNI", "73888645296123", "A2024/00012"), "MNI73888645296123A202400012");
  const QString hosszu = TNavUnit::KeresAzonosito("MNI", "73888645296123", "ÁB-2024/000123456789");
  // Accents are folded and signs dropped before the cut to 30 characters: the prefix takes 3 and
  // the stamp 14, which leaves 13 of the 18 characters of AB2024000123456789. Long numbers with
  // the same beginning therefore differ only by the stamp.
  EXPECT_EQ(hosszu, "MNI73888645296123AB20240001234");
  EXPECT_EQ(hosszu.size(), 30);
  // Without a stamp argument the current time goes in, so two calls may differ and only the two
  // ends can be compared.
  EXPECT_TRUE(TNavUnit::KeresAzonosito("TOK", "tesztbeáll").startsWith("TOK"));
  EXPECT_TRUE(TNavUnit::KeresAzonosito("TOK", "tesztbeáll").endsWith("TESZTBEALL"));
}

// ---- hashes and signatures ----------------------------------------------------------------------------

TEST(NavAlairas, QueryAndManageSignatures) {
  // The signature uses this time without punctuation and milliseconds, while the envelope carries
  // it in full; both must come from the same text.
  const QString ido = QStringLiteral("2024-03-05T09:07:03.042Z");
  // Query operations: request id + 20240305090703 + signing key.
  EXPECT_EQ(TNavUnit::CalcrequestSignature("TAX73888645296123A12345678", ido, QString(), kAlairoKulcs),
            "1D870EC698CBF26F8FDC716DA30F269E03BBD5E33DD85EEE654374DFD2B2DCED5D922F673AB5C986B7A1A8AFAC982281D8484320521C"
            "3FA840416B4C34C6BA6F");
  // manageInvoice: the operation and the Base64 of the invoice XML go in through their own SHA3-512.
  const QByteArray xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<InvoiceData>árvíztűrő</InvoiceData>\r\n")
                             .toUtf8();
  const QString b64 = QString::fromLatin1(xml.toBase64());
  // Stops here if the Base64 differs, so that a wrong signature below cannot come from the
  // encoding of the input.
  ASSERT_EQ(b64, "PD94bWwgdmVyc2lvbj0iMS4wIiBlbmNvZGluZz0iVVRGLTgiPz4NCjxJbnZvaWNlRGF0YT7DoXJ2w616dMWxcsWRPC9JbnZvaWNlRGF0YT4NCg==");
  EXPECT_EQ(TNavUnit::CalcrequestSignature("MNI73888645296123A202400012", ido, "CREATE" + b64, kAlairoKulcs),
            "859EC405A49099ACD24487FBC834B2C057CD79394F7317EB11D056CCB320B7D0EBDFAFBD7769936E801DBF93929A8324F07A3E0F5CC3"
            "AA60A72535422B936D05");
}

TEST(NavAlairas, PasswordHashIsOfThePasswordItselfNotItsXmlForm) {
  // Holds characters that XML escapes, since only such a password hashes differently in its
  // escaped form.
  const QString jelszo = QStringLiteral("Jelszó&<1>");
  const QString h = TNavUnit::JelszoHashSzamitas(jelszo);
  EXPECT_EQ(h,
            "D3B5947C064F883B8BD14BED05CA3BD5856694D046E4F5D39ED965CED4727C9BC746BAAB63A6D93FC4B14F5B55C9412C8BA027D707AE"
            "FCF13E4F6D6D39B2635F");
  EXPECT_NE(h,
            "89C81D3E92EEA4AA5A5DE75A91FA94528963D69971A22BA61FE7F919514DC055037AB585573896CAD13ABE01C7EEE8A16D416041E7E6"
            "B2F29BCDA5EB68DC47FD");

  // Stored form: the hash only; an older stored Base64 of the password gives the same hash.
  const QString tarolt = TNavUnit::JelszoTaroltFormaja(jelszo);
  // The prefix tells a stored hash from the older Base64 form.
  EXPECT_EQ(tarolt, "SHA-512:" + h);
  EXPECT_FALSE(tarolt.contains(jelszo));
  EXPECT_EQ(TNavUnit::JelszoHashTaroltbol(tarolt), h);
  EXPECT_EQ(TNavUnit::JelszoHashTaroltbol(TNavUnit::BeallitasKodolas(jelszo)), h);
  // With the prefix present, a remainder that is no full hash gives an empty result and is not
  // tried as Base64.
  EXPECT_EQ(TNavUnit::JelszoHashTaroltbol("SHA-512:1234"), "");
  EXPECT_EQ(TNavUnit::JelszoHashTaroltbol(""), "");
  EXPECT_EQ(TNavUnit::BeallitasDekodolas(TNavUnit::BeallitasKodolas("árvíz&kulcs")), "árvíz&kulcs");
  // Decoding must be strict: Qt's default skips characters outside the alphabet and would return a
  // few meaningless bytes instead of nothing.
  EXPECT_EQ(TNavUnit::BeallitasDekodolas("nem base64!"), "");
}

TEST(NavAlairas, SoftwareIdOfTheBuild) {
  const QString id = TNavUnit::GenerateSoftwareId(123);
  EXPECT_EQ(id.size(), 18);
  EXPECT_TRUE(id.startsWith("HU"));
  // The build number is padded to six digits, so 123 ends in 000123 and the id has its 18
  // characters. A seventh digit makes it longer.
  EXPECT_TRUE(id.endsWith("S1000123"));
  EXPECT_EQ(TNavUnit::GenerateSoftwareId(1234567).size(), 19);  // not cut: refused by the envelope
}

// ---- exchange token ---------------------------------------------------------------------------------------

TEST(NavToken, DecodesTheAuthoritysTokenForms) {
  const QByteArray t48 = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0ABCDEFGHIJKL";
  // 48 bytes: three blocks, the padding of the third left for the caller to trim.
  EXPECT_EQ(TNavUnit::DecodeToken("jjdZ8Aaf4s+KEX8HvPA3ek85AlQJ32HS1AlKt5Il6HhMPpGi2nR1KT4RydrEGrih", kCsereKulcs),
            QString::fromLatin1(t48.left(40) + QByteArray(8, '\x08')));
  // 64 bytes whose last block is a whole padding block: exactly 48 bytes.
  EXPECT_EQ(TNavUnit::DecodeToken(
                "jjdZ8Aaf4s+KEX8HvPA3ek85AlQJ32HS1AlKt5Il6HjDkftd5bIRTeerWfaUoiCPe4yYiIVL5J/7mipwjhM8iQ==", kCsereKulcs),
            QString::fromLatin1(t48));
  // 64 bytes with four bytes of padding in the last block.
  EXPECT_EQ(TNavUnit::DecodeToken(
                "jjdZ8Aaf4s+KEX8HvPA3ek85AlQJ32HS1AlKt5Il6HjDkftd5bIRTeerWfaUoiCPCI53WdIBnzvIPQlTkbDMew==", kCsereKulcs),
            QString::fromLatin1(t48 + "MNOPQRSTUVWX"));
  // 64 bytes whose last byte is no padding length: the whole block.
  EXPECT_EQ(TNavUnit::DecodeToken(
                "jjdZ8Aaf4s+KEX8HvPA3ek85AlQJ32HS1AlKt5Il6HjDkftd5bIRTeerWfaUoiCP9QymSlikXEi7YqThQ8ajGQ==", kCsereKulcs),
            QString::fromLatin1(t48 + "MNOPQRSTUVWXWXYZ"));
}

TEST(NavToken, WrongOrMissingInputs) {
  const QString tok = QStringLiteral("jjdZ8Aaf4s+KEX8HvPA3ek85AlQJ32HS1AlKt5Il6HjDkftd5bIRTeerWfaUoiCPe4yYiIVL5J/7mipwjhM8iQ==");
  EXPECT_EQ(TNavUnit::DecodeToken("", kCsereKulcs), "");
  EXPECT_EQ(TNavUnit::DecodeToken(tok, ""), "");
  EXPECT_EQ(TNavUnit::DecodeToken(tok, "tizenhat-kar"), "");          // not a 16-byte key
  EXPECT_EQ(TNavUnit::DecodeToken("nem base64!", kCsereKulcs), "");
  EXPECT_EQ(TNavUnit::DecodeToken(QByteArray(32, 'x').toBase64(), kCsereKulcs), "");  // neither 48 nor 64 bytes
  // A key of the right length but the wrong value still gives some text, so an empty result means
  // unusable input and does not serve as a test of the key.
  const QString rossz = TNavUnit::DecodeToken(tok, "0000000000000000");
  EXPECT_FALSE(rossz.isEmpty());
  EXPECT_NE(rossz, "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0ABCDEFGHIJKL");
}

// ---- loading the credentials ----------------------------------------------------------------------------

TEST(NavInit, EmptyLoginStopsBeforeTheOtherSettings) {
  testsupport::TempEnv env;
  Beallitasok b;
  // The password is there, so only the missing login can be the reason for stopping.
  b.ertekek["NAVONLINE-PASSWORD"] = TNavUnit::JelszoTaroltFormaja("x");
  TNavUnit nav(b.olvaso());
  {
    testsupport::DialogGuard d;
    d->expectMessage("Figyelmeztetés", "nem adta meg a NAV Online számla rendszer kapcsolódáshoz szükséges adatokat");
    EXPECT_FALSE(nav.FuncTAXLINKInit(false));
  }
  // Must be compared before the next call, which reads the settings again and would lengthen the
  // list.
  EXPECT_EQ(b.olvasott, QStringList{"NAVONLINE-USER"});
  testsupport::DialogGuard csend;
  EXPECT_FALSE(nav.FuncTAXLINKInit(true));
}

TEST(NavInit, LoadsTheStoredForms) {
  testsupport::TempEnv env;
  // The default folder for the XML files is this path with "SSL" appended, so it has to end in a
  // slash.
  Munkamenet().ProgramUtvonal = "/opt/brenvik/bin/";
  Beallitasok b;
  b.ertekek["NAVONLINE-USER"] = TNavUnit::BeallitasKodolas("brenvikuser1");
  b.ertekek["NAVONLINE-PASSWORD"] = TNavUnit::JelszoTaroltFormaja("Jelszó&<1>");
  b.ertekek["NAVONLINE-XMLALAIRO"] = TNavUnit::BeallitasKodolas(kAlairoKulcs);
  b.ertekek["NAVONLINE-XMLCSERE"] = TNavUnit::BeallitasKodolas(kCsereKulcs);
  // The tax number is stored as plain text, unlike the four settings above.
  b.ertekek["CEG_ADOSZAM"] = "12345676-2-41";
  TNavUnit nav(b.olvaso());
  testsupport::DialogGuard d;
  ASSERT_TRUE(nav.FuncTAXLINKInit(false));
  EXPECT_EQ(nav.Login, "brenvikuser1");
  EXPECT_EQ(nav.JelszoHash, TNavUnit::JelszoHashSzamitas("Jelszó&<1>"));
  EXPECT_EQ(nav.AlairoKulcs, kAlairoKulcs);
  EXPECT_EQ(nav.CsereKulcs, kCsereKulcs);
  EXPECT_EQ(nav.CegAdoszam, "12345676-2-41");
  EXPECT_EQ(nav.XmlHelye, "/opt/brenvik/bin/SSL");
  EXPECT_TRUE(nav.XMLTorles);

  RegistryIr(1, "NAVONLINESZAMLA", "XML helye", env.path());
  RegistryIr(1, "NAVONLINESZAMLA", "XML delete", "0");
  // A second call on the same object picks up the changed values, so the folder and the deletion
  // switch are not fixed by the first loading.
  ASSERT_TRUE(nav.FuncTAXLINKInit(true));
  EXPECT_EQ(nav.XmlHelye, env.path());
  EXPECT_FALSE(nav.XMLTorles);
  Munkamenet().ProgramUtvonal.clear();
}

// ---- envelopes against the published schemas -------------------------------------------------------------

// Runs xmllint on the lines; empty on success, else its complaint.
QString xmllint(const QStringList& sorok, const QString& sema) {
  // An empty schema name checks only that the lines are well formed.
  return testsupport::xmllintHiba((sorok.join("\r\n") + "\r\n").toUtf8(), sema);
}

class NavBoritek : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fourth part of the version is the build number that goes into the software id, here
    // 1000.
    Munkamenet().ProgramVerzio = "3.0.0.1000";
    nav.Login = "brenvikuser1";
    nav.JelszoHash = TNavUnit::JelszoHashSzamitas("Jelszó&<1>");
    nav.AlairoKulcs = kAlairoKulcs;
    nav.CegAdoszam = "12345676-2-41";
  }
  void TearDown() override { Munkamenet().ProgramVerzio.clear(); }
  // Gets a default-made reader, as SetUp fills the fields directly; these tests do not call
  // FuncTAXLINKInit.
  TNavUnit nav{BeallitasOlvaso()};
};

TEST_F(NavBoritek, EveryRequestValidatesAgainstTheSchemas) {
  const QString xsd = testsupport::navSema("validate-api.xsd");
  if (xsd.isEmpty()) GTEST_SKIP() << "the tax authority's schemas are not there (BRENVIK_NAV_SCHEMA_DIR)";
  // A stub is enough, because the envelope carries the invoice as Base64 and its inner XML is not
  // validated here.
  const QString b64 = QString::fromLatin1(QByteArray("<InvoiceData/>").toBase64());
  const QString b2 = "    ", b3 = "      ";
  struct Eset {
    // The third text is what the signature covers beyond the id, time and key: the operation
    // followed by the Base64 of its data. It must agree with the body lines, and is empty for the
    // token request and the queries.
    QString gyoker, elotag, hash;
    QStringList torzs;
  };
  const QList<Eset> esetek{
      {"TokenExchangeRequest", "TOK", "", {}},
      {"ManageInvoiceRequest",
       "MNI",
       "CREATE" + b64,
       {"  <exchangeToken>0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0ABCD</exchangeToken>", "  <invoiceOperations>",
        b2 + "<compressedContent>false</compressedContent>", b2 + "<invoiceOperation>", b3 + "<index>1</index>",
        b3 + "<invoiceOperation>CREATE</invoiceOperation>", b3 + "<invoiceData>" + b64 + "</invoiceData>",
        b3 + "<electronicInvoiceHash  cryptoType=\"SHA-256\">" + QString(64, 'A') + "</electronicInvoiceHash>",
        b2 + "</invoiceOperation>", "  </invoiceOperations>"}},
      {"ManageAnnulmentRequest",
       "MNA",
       "ANNUL" + b64,
       {"  <exchangeToken>0f1e2d3c</exchangeToken>", "  <annulmentOperations>", b2 + "<annulmentOperation>",
        b3 + "<index>1</index>", b3 + "<annulmentOperation>ANNUL</annulmentOperation>",
        b3 + "<invoiceAnnulment>" + b64 + "</invoiceAnnulment>", b2 + "</annulmentOperation>",
        "  </annulmentOperations>"}},
      {"QueryTaxpayerRequest", "TAX", "", {"  <taxNumber>12345676</taxNumber>"}},
      {"QueryTransactionStatusRequest",
       "QIS",
       "",
       {"  <transactionId>4Z6FJKB3LP8RZ7EO</transactionId>", "  <returnOriginalRequest>true</returnOriginalRequest>"}},
      {"QueryInvoiceDataRequest",
       "QID",
       "",
       {"  <invoiceNumberQuery>", b2 + "<invoiceNumber>A2024/00012</invoiceNumber>",
        b2 + "<invoiceDirection>OUTBOUND</invoiceDirection>", "  </invoiceNumberQuery>"}},
      {"QueryTransactionListRequest",
       "QTL",
       "",
       {"  <page>1</page>", "  <insDate>", b2 + "<dateTimeFrom>2024-03-05T09:06:03.042Z</dateTimeFrom>",
        b2 + "<dateTimeTo>2024-03-05T09:13:03.042Z</dateTimeTo>", "  </insDate>"}},
  };
  for (const Eset& e : esetek) {
    SCOPED_TRACE(e.gyoker.toStdString());
    const QString id = TNavUnit::KeresAzonosito(e.elotag, "A2024/00012");
    // Id and time are taken once and used for both the envelope and the expected signature; a
    // second reading of the clock would give another signature.
    const QString ido = TNavUnit::KeresIdobelyeg();
    QStringList sorok;
    QString hiba;
    ASSERT_TRUE(nav.BoritekSorok(e.gyoker, id, ido, e.hash, sorok, &hiba)) << hiba.toStdString();
    EXPECT_TRUE(sorok.contains("    <common:requestId>" + id + "</common:requestId>"));
    EXPECT_TRUE(sorok.contains("    <common:timestamp>" + ido + "</common:timestamp>"));
    // Only the first eight digits of 12345676-2-41 are sent.
    EXPECT_TRUE(sorok.contains("    <common:taxNumber>12345676</common:taxNumber>"));
    EXPECT_TRUE(sorok.contains("    <common:requestSignature cryptoType=\"SHA3-512\">" +
                               TNavUnit::CalcrequestSignature(id, ido, e.hash, kAlairoKulcs) + "</common:requestSignature>"));
    EXPECT_TRUE(sorok.contains("    <softwareId>" + TNavUnit::GenerateSoftwareId(1000) + "</softwareId>"));
    // BoritekSorok leaves the root element open, so the body and the closing tag must follow
    // before the lines form a document.
    sorok << e.torzs << "</" + e.gyoker + ">";
    EXPECT_EQ(xmllint(sorok, xsd), "");
  }
}

TEST_F(NavBoritek, LoginIsEscapedAndAWrongTaxNumberGivesZeros) {
  nav.Login = "ab&<c>";
  // No eight digits can be taken from this number; the envelope is still built, with zeros in
  // their place.
  nav.CegAdoszam = "12-34";
  QStringList sorok;
  ASSERT_TRUE(nav.BoritekSorok("TokenExchangeRequest", "TOK1", "2024-03-05T09:07:03.042Z", "", sorok));
  EXPECT_TRUE(sorok.contains("    <common:login>ab&amp;&lt;c&gt;</common:login>"));
  EXPECT_TRUE(sorok.contains("    <common:taxNumber>00000000</common:taxNumber>"));
  // The password hash stays that of the password itself.
  EXPECT_TRUE(sorok.contains("    <common:passwordHash cryptoType=\"SHA-512\">" + TNavUnit::JelszoHashSzamitas("Jelszó&<1>") +
                             "</common:passwordHash>"));
  sorok << "</TokenExchangeRequest>";
  EXPECT_EQ(xmllint(sorok, QString()), "");  // well formed
}

TEST_F(NavBoritek, ASevenDigitBuildIsRefused) {
  Munkamenet().ProgramVerzio = "3.0.0.1234567";
  // The old line shows that a refusal leaves the caller's list as it was.
  QStringList sorok{"régi"};
  QString hiba;
  EXPECT_FALSE(nav.BoritekSorok("TokenExchangeRequest", "TOK1", "2024-03-05T09:07:03.042Z", "", sorok, &hiba));
  EXPECT_TRUE(hiba.contains("1234567")) << hiba.toStdString();
  EXPECT_TRUE(hiba.contains("18 karakter")) << hiba.toStdString();
  EXPECT_EQ(sorok, QStringList{"régi"});
  // The largest build that fits: six digits give exactly 18 characters.
  Munkamenet().ProgramVerzio = "3.0.0.999999";
  EXPECT_TRUE(nav.BoritekSorok("TokenExchangeRequest", "TOK1", "2024-03-05T09:07:03.042Z", "", sorok, &hiba));
}

}  // namespace
