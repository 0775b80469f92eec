#pragma once
// The tests' tax authority: fakenav.py over HTTPS on loopback with the test CA, a company
// database with the reporting tables on the test engine, the module's settings pointing at the
// fake, and a technical user the fake knows.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "taxreport/navonlineszamla.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testenv.h"

namespace navteszt {

// The technical user of the fake (and of the company's settings unless a test changes them).
inline const QString kLogin = QStringLiteral("brenviktech1");
inline const QString kJelszo = QStringLiteral("Jelsz\u00f3&<1>");
inline const QString kAlairoKulcs = QStringLiteral("ab-cdef01-2345-6789-abcdef0123ab");
inline const QString kCsereKulcs = QStringLiteral("1234ABCD5678EFGH");
inline const QString kAdoszam = QStringLiteral("12345676");

// The folder of the authority's published schemas (BRENVIK_NAV_SCHEMA_DIR, else ../shared/nav-osa
// beside the source folder); empty when it is not there.
QString semaMappa();

class NavFakeTest : public testsupport::DbTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The fake's steering (see fakenav.py); every call starts a new generation: nothing held.
  void Vezerles(QJsonObject vezerles);
  QJsonObject Alap() const;  // the control with the one technical user
  // The requests the fake received since the last Vezerles.
  static QList<QJsonObject> Keresek();
  static QJsonObject Allapot();
  // What the authority received for an invoice number: its reports (new, modifying and storno
  // data) and its annulments.
  static int Jelentesek(const QString& szamlaszam);
  static int Ervenytelenitesek(const QString& szamlaszam);

  // An invoice row with the state; its id.
  int Szamla(const QString& szamlaszam, std::optional<int> navstatus, const QDate& kelt = QDate(2024, 3, 5),
             double brutto = 12700);
  std::optional<int> Navstatus(int szamlaId);
  // NAVLOG rows of the invoice, oldest first: "STATUS|TRANSACTIONID|MEGJEGYZES".
  QStringList Naplo(int szamlaId);
  // Writes a NAVLOG row whose times lie `masodperc` seconds before the server's clock.
  void Naplosor(int szamlaId, const QString& status, const QString& transactionId, int masodpercElotte,
                const QString& megjegyzes = QString());
  // A report (or annulment) of the invoice accepted by the fake, with its token; the
  // transaction id. The invoice's state and log are left as they were.
  QString Bekuldes(const QString& szamlaszam, int szamlaId, bool ervenytelenites = false);
  // Moves every "QSTATUSBEGIN" row two minutes back, as if the last status query were older.
  void StatuszLekerdezesekOregitese();
  // A minimal invoice data XML that passes the data schema.
  static QStringList SzamlaAdatXML(const QString& szamlaszam, const QDate& kelt, double brutto);

  db::Connection& c();
  testsupport::ScriptedDialogs& d() { return **dialog_; }
  QString XmlMappa() const { return xml_->path(); }

  std::unique_ptr<QTemporaryDir> xml_;
  std::unique_ptr<TNavUnit> nav_;
  std::unique_ptr<testsupport::DialogGuard> dialog_;
  QString adatbazis_;
};

}  // namespace navteszt
