/*
 * Runs the reporting module against a fake tax authority in a python3 process. The two sides share
 * a temporary folder: Vezerles writes control.json there, while Keresek reads requests.jsonl and
 * Allapot reads state.json. SetUp starts the process on first use, makes a fresh company database,
 * stores the settings that lead the module to the fake's port and only then creates the TNavUnit.
 * The process and its folder outlive the single test, so each SetUp begins with a new control file
 * and an emptied request log.
 */
#include "tests/taxreport/navfake.h"

#include <iostream>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>

#include "core/cegesadatbazis.h"
#include "core/common.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "platform/process/helperprotocol.h"
#include "tests/support/testcerts.h"
#include "tests/support/xmlsema.h"

namespace navteszt {
namespace {

// One fake per test program, started on first use and ended with the program.
struct Szerver {
  std::unique_ptr<QTemporaryDir> mappa;
  std::unique_ptr<QProcess> folyamat;
  int port = 0;
  QString hiba;
  // Grows with each Vezerles for the whole life of the process and is not reset between tests.
  int generacio = 0;

  // Closes the fake's standard input and gives it three seconds to end before killing it. The
  // folder is a member and is removed after this body, when the process has been dealt with.
  ~Szerver() {
    if (!folyamat) return;
    folyamat->closeWriteChannel();
    if (!folyamat->waitForFinished(3000)) {
      folyamat->kill();
      folyamat->waitForFinished(3000);
    }
  }
};

// Starts the fake on the first call and keeps the outcome. A failure is stored in hiba and never
// retried, so later tests fail at once with the same text instead of waiting again.
Szerver& szerver() {
  static Szerver s;
  if (s.folyamat || !s.hiba.isEmpty()) return s;
  s.mappa = std::make_unique<QTemporaryDir>();
  s.hiba = testsupport::makeTestCertificates(s.mappa->path());
  if (!s.hiba.isEmpty()) return s;
  s.folyamat = std::make_unique<QProcess>();
  // Only the error output is passed through to the console; standard output stays readable here,
  // since the port comes on it.
  s.folyamat->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  s.folyamat->start(QStringLiteral("python3"), {qEnvironmentVariable("BRENVIK_SOURCE_DIR") + "/tests/taxreport/fakenav.py",
                                                "--dir", s.mappa->path(), "--schemas", semaMappa()});
  if (!s.folyamat->waitForStarted(10000)) {
    s.hiba = "fakenav.py did not start: " + s.folyamat->errorString();
    return s;
  }
  // Waits until a whole line is there. The loop also ends when nothing arrives for ten seconds or
  // the process exits; the line then does not parse, the port stays 0 and hiba is set below.
  while (!s.folyamat->canReadLine() && s.folyamat->waitForReadyRead(10000)) {
  }
  s.port = QJsonDocument::fromJson(s.folyamat->readLine()).object().value("port").toInt();
  if (s.port == 0) s.hiba = QStringLiteral("fakenav.py gave no port");
  return s;
}

// A file that is missing, unreadable or not a JSON object gives an empty object.
QJsonObject olvasJson(const QString& fajl) {
  QFile f(fajl);
  return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
}

}  // namespace

QString semaMappa() { return testsupport::navSemaMappa(); }

void NavFakeTest::SetUp() {
  // Without the authority's schemas the fake still answers, only without checking what it got.
  static bool jelezve = false;
  // The exchange runs only when the folder is missing and returns the old flag, so the warning
  // appears once per program.
  if (semaMappa().isEmpty() && !std::exchange(jelezve, true))
    std::cerr << "the tax authority's schemas are not there (BRENVIK_NAV_SCHEMA_DIR): requests are not validated\n";
  // Checked before any database is made, so a fake that cannot start costs no further setup.
  Szerver& s = szerver();
  ASSERT_TRUE(s.hiba.isEmpty()) << s.hiba.toStdString();
  DbTest::SetUp();
  adatbazis_ = createDatabase();
  DataModule1().MotorFrissites();
  const auto p = testsupport::serverParams();
  // The main connection is opened on the new database first, because c() in the next step is that
  // same connection.
  ASSERT_TRUE(AdatbazisKapcsolodas(DataModule1().MainConnection, p.password, p.login, adatbazis_, p.dataSource, true));
  ASSERT_TRUE(CegesAdatbazisEllenorzes(c(), nullptr, false));

  // The fake's certificate is signed by the test CA made at its start, so the helper is given that
  // CA file.
  qputenv(platform::kHelperTestCaFileEnv, (s.mappa->path() + "/ca.pem").toUtf8());
  // Every proxy variable names port 9 on loopback, so a request that followed one of them would
  // not reach the fake and the test would show it.
  for (const char* name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "ALL_PROXY", "all_proxy"})
    qputenv(name, "http://127.0.0.1:9");
  Munkamenet().ProgramUtvonal = qEnvironmentVariable("BRENVIK_PROGRAM_DIR");
  Munkamenet().ProgramVerzio = QStringLiteral("3.0.0.1000");
  xml_ = std::make_unique<QTemporaryDir>();
  ASSERT_TRUE(RegistryIr(0, "NAVONLINESZAMLA", "API kiszolgáló", QStringLiteral("127.0.0.1:%1").arg(s.port)));
  ASSERT_TRUE(RegistryIr(0, "ESZAMLA", "Feltöltő kiszolgáló", QStringLiteral("127.0.0.1:%1").arg(s.port)));
  ASSERT_TRUE(RegistryIr(1, "NAVONLINESZAMLA", "XML helye", xml_->path()));
  // The credentials are stored in the coded forms that TNavUnit itself produces, not as plain
  // text. They must match the user in Alap(), which is why both use the same constants.
  ASSERT_TRUE(BeallitasIr("NAVONLINE-USER", TNavUnit::BeallitasKodolas(kLogin)));
  ASSERT_TRUE(BeallitasIr("NAVONLINE-PASSWORD", TNavUnit::JelszoTaroltFormaja(kJelszo)));
  ASSERT_TRUE(BeallitasIr("NAVONLINE-XMLALAIRO", TNavUnit::BeallitasKodolas(kAlairoKulcs)));
  ASSERT_TRUE(BeallitasIr("NAVONLINE-XMLCSERE", TNavUnit::BeallitasKodolas(kCsereKulcs)));
  ASSERT_TRUE(BeallitasIr("CEG_ADOSZAM", kAdoszam + "-2-41"));
  // Also empties the request log, so the check in TearDown does not see the requests of an earlier
  // test.
  Vezerles(Alap());
  nav_ = std::make_unique<TNavUnit>();
  dialog_ = std::make_unique<testsupport::DialogGuard>();
}

void NavFakeTest::TearDown() {
  // Whatever a test asked, the fake answered in the shapes of the published schemas.
  if (!IsSkipped()) {
    // The log reaches back only to the last Vezerles, so a test that calls it midway has just its
    // later answers checked here.
    for (const QJsonObject& k : Keresek()) {
      EXPECT_TRUE(k["answer_schema_error"].toString().isEmpty())
          << k["op"].toString().toStdString() << ": " << k["answer_schema_error"].toString().toStdString();
    }
  }
  // Released in the reverse order of their creation in SetUp.
  dialog_.reset();
  nav_.reset();
  xml_.reset();
  // The session object and the connections are shared by the whole program, so what a test changed
  // in them is put back here, or the next test would start with it.
  Munkamenet().ProgramUtvonal.clear();
  Munkamenet().ProgramVerzio.clear();
  Munkamenet().HelpdeskGep = false;
  Munkamenet().OktatasiVerzio = false;
  // Our own connections are closed before the base class drops the database they were using.
  DataModule1().MainConnection.close();
  DataModule1().SzerverConnection.close();
  qunsetenv(platform::kHelperTestTimeDivisorEnv);
  DbTest::TearDown();
}

db::Connection& NavFakeTest::c() { return DataModule1().MainConnection; }

QJsonObject NavFakeTest::Alap() const {
  QJsonObject u{{"login", kLogin}, {"password", kJelszo}, {"sign_key", kAlairoKulcs},
                {"exchange_key", kCsereKulcs}, {"tax_number", kAdoszam}};
  return QJsonObject{{"users", QJsonArray{u}}};
}

// Taken by value because the generation number is added to the caller's object. The number differs
// on each call, so two controls with the same content still differ as files.
void NavFakeTest::Vezerles(QJsonObject vezerles) {
  Szerver& s = szerver();
  vezerles["generation"] = ++s.generacio;
  const QString fajl = s.mappa->path() + "/control.json";
  // Written under another name and renamed when complete, so the fake cannot read a half-written
  // control.json.
  QFile f(fajl + ".tmp");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QJsonDocument(vezerles).toJson());
  f.close();
  // QFile::rename does not overwrite an existing file, so the old one has to go first.
  QFile::remove(fajl);
  ASSERT_TRUE(QFile::rename(fajl + ".tmp", fajl));
  QFile log(s.mappa->path() + "/requests.jsonl");
  ASSERT_TRUE(log.open(QIODevice::WriteOnly | QIODevice::Truncate));
}

// One JSON object per line. The newline that ends the last line leaves an empty piece after the
// split, which is skipped; a missing log gives an empty list.
QList<QJsonObject> NavFakeTest::Keresek() {
  QList<QJsonObject> lista;
  QFile log(szerver().mappa->path() + "/requests.jsonl");
  if (!log.open(QIODevice::ReadOnly)) return lista;
  for (const QByteArray& sor : log.readAll().split('\n'))
    if (!sor.trimmed().isEmpty()) lista << QJsonDocument::fromJson(sor).object();
  return lista;
}

QJsonObject NavFakeTest::Allapot() { return olvasJson(szerver().mappa->path() + "/state.json"); }

namespace {
int tranzakciokSzama(const QJsonObject& allapot, const QString& szamlaszam, bool ervenytelenites) {
  int n = 0;
  for (const QJsonValue& t : allapot) {
    const QJsonObject o = t.toObject();
    // The comparison of two booleans picks the kind: with CREATE, MODIFY and ANNUL stored for one
    // number, false counts 2 and true counts 1.
    if (o["invoice_number"].toString() == szamlaszam && (o["operation"].toString() == "ANNUL") == ervenytelenites) ++n;
  }
  return n;
}
}  // namespace

int NavFakeTest::Jelentesek(const QString& szamlaszam) { return tranzakciokSzama(Allapot(), szamlaszam, false); }
int NavFakeTest::Ervenytelenitesek(const QString& szamlaszam) { return tranzakciokSzama(Allapot(), szamlaszam, true); }

int NavFakeTest::Szamla(const QString& szamlaszam, std::optional<int> navstatus, const QDate& kelt, double brutto) {
  // The serial is the part after the last slash: "MK/2024/17" gives 17. A last part that is not a
  // number gives 0.
  const int sorszam = szamlaszam.section('/', -1).toInt();
  // One arg() call with all the values replaces them in a single pass, so a percent sign in an
  // invoice number is not taken for a placeholder. The date fills KELT, TELJESITES and ESEDEKESSEG
  // alike, and a missing navstatus becomes NULL.
  const bool ok = c().exec(
      QStringLiteral("INSERT INTO SZAMLA (SZAMLASZAM, SZAMLAEV, SZAMLASORSZAM, KIALLITONEV, KIALLITOADATOK, UGYFELNEV, "
                     "UGYFELADATOK, FIZMODKOD, KELT, TELJESITES, ESEDEKESSEG, BRUTTO, NAVSTATUS, TIPUSINFO, "
                     "TIZEDESBEALLITASOK) VALUES ('%1', %2, %3, 'Minta Kft.', '-', 'Vevő', '-', 1, %4, %4, %4, %5, %6, "
                     "'G', '22222')")
          .arg(SQLSzoveg(szamlaszam), QString::number(kelt.year()), QString::number(sorszam), SQLDatum(kelt),
               QString::number(brutto), navstatus ? QString::number(*navstatus) : QStringLiteral("NULL")));
  EXPECT_TRUE(ok) << c().lastError().toStdString();
  return int(c().lastInsertId("SZAMLA"));
}

// NULL and an invalid result both give nullopt, while a stored 0 comes back as 0.
std::optional<int> NavFakeTest::Navstatus(int szamlaId) {
  const QVariant v = c().scalar(QStringLiteral("SELECT NAVSTATUS FROM SZAMLA WHERE ID=%1").arg(szamlaId));
  if (!v.isValid() || v.isNull()) return std::nullopt;
  return v.toInt();
}

// NULL columns read as empty text, so a SENT row without a note looks like "SENT|ABC123|". A
// failed query gives an empty list, just as an invoice without rows does.
QStringList NavFakeTest::Naplo(int szamlaId) {
  QStringList sorok;
  auto q = c().select(QStringLiteral("SELECT STATUS, TRANSACTIONID, MEGJEGYZES FROM NAVLOG WHERE SZAMLAID=%1 ORDER BY ID")
                          .arg(szamlaId));
  while (q && q->next())
    sorok << q->value(0).toString() + "|" + q->value(1).toString() + "|" + q->value(2).toString();
  return sorok;
}

void NavFakeTest::Naplosor(int szamlaId, const QString& status, const QString& transactionId, int masodpercElotte,
                           const QString& megjegyzes) {
  // Both times on the server's clock, as the module writes them, whatever this process's zone.
  const QDateTime t = TNavUnit::SzerverIdo(c()).addSecs(-masodpercElotte);
  const QDateTime utc = TNavUnit::SzerverUTCIdo(c()).addSecs(-masodpercElotte);
  ASSERT_TRUE(t.isValid() && utc.isValid());
  ASSERT_TRUE(c().exec(QStringLiteral("INSERT INTO NAVLOG (TRINDEX, TRANSACTIONID, SZAMLAID, LOGDATUM, LOGDATUMUTC, STATUS, "
                                      "MEGJEGYZES) VALUES (%1, %2, %3, %4, %5, '%6', %7)")
                           .arg(status == "SENT" || status == "ANNULSENT" ? "1" : "NULL",
                                transactionId.isEmpty() ? QStringLiteral("NULL") : "'" + SQLSzoveg(transactionId) + "'",
                                QString::number(szamlaId), SQLDatumIdo(t), SQLDatumIdo(utc), SQLSzoveg(status),
                                megjegyzes.isEmpty() ? QStringLiteral("NULL") : "'" + SQLSzoveg(megjegyzes) + "'")))
      << c().lastError().toStdString();
}

QString NavFakeTest::Bekuldes(const QString& szamlaszam, int szamlaId, bool ervenytelenites) {
  // The exchange token is fetched and kept in nav_ before the document is sent. The last argument
  // is true for a report and false for an annulment, in both calls.
  nav_->CsereToken = nav_->FuncTAXLINK("tokenExchange", "", szamlaszam, szamlaId, false, !ervenytelenites);
  if (ervenytelenites) {
    nav_->SzamlaXML = QStringList{
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "<InvoiceAnnulment xmlns=\"http://schemas.nav.gov.hu/OSA/3.0/annul\"><annulmentReference>" + szamlaszam +
            "</annulmentReference><annulmentTimestamp>2024-03-05T10:00:00.000Z</annulmentTimestamp><annulmentCode>"
            "ERRATIC_DATA</annulmentCode><annulmentReason>teszt</annulmentReason></InvoiceAnnulment>"};
    return nav_->FuncTAXLINK("manageAnnulment", "ANNUL", szamlaszam, szamlaId, false, false);
  }
  nav_->SzamlaXML = SzamlaAdatXML(szamlaszam, QDate(2024, 3, 5), 12700);
  return nav_->FuncTAXLINK("manageInvoice", "CREATE", szamlaszam, szamlaId, false, true);
}

void NavFakeTest::StatuszLekerdezesekOregitese() {
  // Each row gets the server's present time less 120 seconds, whatever it held before, for all
  // invoices; LOGDATUMUTC is not touched.
  const QDateTime t = TNavUnit::SzerverIdo(c()).addSecs(-120);
  ASSERT_TRUE(c().exec("UPDATE NAVLOG SET LOGDATUM=" + SQLDatumIdo(t) + " WHERE STATUS='QSTATUSBEGIN'"));
}

QStringList NavFakeTest::SzamlaAdatXML(const QString& szamlaszam, const QDate& kelt, double brutto) {
  const QString d = ISODatum(kelt);
  const QString netto = QString::number(qRound64(brutto / 1.27));
  // The tax is the rounded gross less the rounded net, not rounded by itself, so the two parts add
  // up to the gross: 12700 gives 10000 and 2700, and 1000 gives 787 and 213.
  const QString afa = QString::number(qRound64(brutto) - qRound64(brutto / 1.27));
  const QString b = QString::number(qRound64(brutto));
  // The supplier's number in the text below repeats kAdoszam, so a change of that constant has to
  // be made here as well.
  return QStringList{
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
      "<InvoiceData xmlns=\"http://schemas.nav.gov.hu/OSA/3.0/data\" xmlns:base=\"http://schemas.nav.gov.hu/OSA/3.0/base\">",
      "<invoiceNumber>" + szamlaszam + "</invoiceNumber><invoiceIssueDate>" + d +
          "</invoiceIssueDate><completenessIndicator>false</completenessIndicator>",
      "<invoiceMain><invoice><invoiceHead><supplierInfo><supplierTaxNumber><base:taxpayerId>12345676</base:taxpayerId>"
      "</supplierTaxNumber><supplierName>Minta Kft.</supplierName><supplierAddress><base:simpleAddress>"
      "<base:countryCode>HU</base:countryCode><base:postalCode>1011</base:postalCode><base:city>Budapest</base:city>"
      "<base:additionalAddressDetail>Fő utca 1.</base:additionalAddressDetail></base:simpleAddress></supplierAddress>"
      "</supplierInfo><customerInfo><customerVatStatus>PRIVATE_PERSON</customerVatStatus></customerInfo>",
      "<invoiceDetail><invoiceCategory>NORMAL</invoiceCategory><invoiceDeliveryDate>" + d +
          "</invoiceDeliveryDate><currencyCode>HUF</currencyCode><exchangeRate>1</exchangeRate>"
          "<invoiceAppearance>PAPER</invoiceAppearance></invoiceDetail></invoiceHead>",
      "<invoiceSummary><summaryNormal><summaryByVatRate><vatRate><vatPercentage>0.27</vatPercentage></vatRate>"
      "<vatRateNetData><vatRateNetAmount>" + netto + "</vatRateNetAmount><vatRateNetAmountHUF>" + netto +
          "</vatRateNetAmountHUF></vatRateNetData><vatRateVatData><vatRateVatAmount>" + afa +
          "</vatRateVatAmount><vatRateVatAmountHUF>" + afa + "</vatRateVatAmountHUF></vatRateVatData></summaryByVatRate>"
          "<invoiceNetAmount>" + netto + "</invoiceNetAmount><invoiceNetAmountHUF>" + netto +
          "</invoiceNetAmountHUF><invoiceVatAmount>" + afa + "</invoiceVatAmount><invoiceVatAmountHUF>" + afa +
          "</invoiceVatAmountHUF></summaryNormal><summaryGrossData><invoiceGrossAmount>" + b +
          "</invoiceGrossAmount><invoiceGrossAmountHUF>" + b + "</invoiceGrossAmountHUF></summaryGrossData>"
          "</invoiceSummary></invoice></invoiceMain></InvoiceData>"};
}

}  // namespace navteszt
