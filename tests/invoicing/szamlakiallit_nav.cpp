// An invoice from the issuing window to the tax authority: saved with its number, printed
// (to a PDF in place of the printer), reported to the local authority and followed up until the
// authority has processed it.
#include <QFile>
#include <QJsonArray>
#include <QTest>
#include <QJsonObject>
#include <QRegularExpression>

#include "core/common.h"
#include "core/common_kerekites.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "core/rendszeradatbazis.h"
#include "invoicing/preview.h"
#include "invoicing/szamlakiallit.h"
#include "invoicing/szamlanyomt.h"
#include "tests/support/pdftools.h"
#include "tests/taxreport/navfake.h"

namespace {

class KiallitasNav : public navteszt::NavFakeTest {
 protected:
  void SetUp() override {
    NavFakeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const auto p = testsupport::serverParams();
    ASSERT_TRUE(AdatbazisKapcsolodas(DataModule1().RendszerConnection, p.password, p.login, createDatabase("rendszer"), p.dataSource,
                                     true));
    ASSERT_TRUE(RendszerTablakEllenorzese(nullptr));
    ASSERT_TRUE(DataModule1().RendszerConnection.exec("INSERT INTO CEGEK (CEGNEV, ADATBAZIS) VALUES ('Alfa Kft.', 'x')"));
    Munkamenet().AktualisCegID = 1;
    Munkamenet().FelhasznaloID = 1;
    for (auto [k, v] : {std::pair{"CEG_IRSZ", "1111"}, {"CEG_VAROS", "Budapest"}, {"CEG_CIM", "Fő utca 1."}})
      ASSERT_TRUE(BeallitasIr(QString::fromUtf8(k), QString::fromUtf8(v)));
    ASSERT_TRUE(c().exec("INSERT INTO AFAKULCS (ROVIDNEV, HOSSZUNEV, KULCS) VALUES ('27%', '27%-os ÁFA', 27)"));
    ASSERT_TRUE(c().exec("INSERT INTO FIZMOD (MEGNEVEZES, ESEDEKESSEG, ALAPERTELMEZETT) VALUES ('átutalás', 8, 'T')"));
    ASSERT_TRUE(c().exec("INSERT INTO UGYFEL (SZLANEV, SZLAIRSZ, SZLAVAROS, SZLACIM, ADOSZAM) VALUES "
                         "('Vevő Kft.', '2000', 'Szentendre', 'Híd utca 2.', '11111111-2-42')"));
    ugyfel_ = c().scalar("SELECT MAX(ID) FROM UGYFEL").toInt();
    afakod_ = c().scalar("SELECT MAX(ID) FROM AFAKULCS").toInt();
    ASSERT_TRUE(nav_->FuncTAXLINKInit(true));
  }
  void TearDown() override {
    SzamlaKiallitasKulsoHivasok() = {};
    Munkamenet().AktualisCegID = 0;
    Munkamenet().FelhasznaloID = 0;
    DataModule1().RendszerConnection.close();
    NavFakeTest::TearDown();
  }
  int ugyfel_ = 0, afakod_ = 0;
};

TEST_F(KiallitasNav, SavedInvoiceIsPrintedReportedAndProcessed) {
  const QString mappa = XmlMappa();
  QString pdf;
  // The confirming preview is the real one; the printer is a PDF file.
  SzamlaKiallitasKulsoHivasok().Nyomtatas = [&](int id, const QString& cel, const QString& tabla, int mod) {
    TSzamlaNyomtForm f;
    if (cel != QLatin1String("Printer")) return f.Nyomtatas(id, cel, mod, tabla, QString());
    const bool ok = f.Nyomtatas(id, QStringLiteral("PDFFile"), mod, tabla, mappa);
    pdf = Munkamenet().UtolsoPDFFajl;
    return ok;
  };
  SzamlaKiallitasKulsoHivasok().Feladas = [this](int id) { nav_->SzamlaFeladas(id, false); };
  // The authority knows the customer as not valid at first: the user stops at the question.
  QJsonObject v = Alap();
  v["taxpayers"] = QJsonObject{{"11111111", QJsonObject{{"valid", false}}}};
  Vezerles(v);
  TSzamlaKiallitForm f;
  f.show();
  f.UgyfelAdatokBeallitasa(ugyfel_, false);
  ASSERT_TRUE(c().exec(QStringLiteral("INSERT INTO tempszamlatetel (SZAMLAFEJID,TERMEKID,TERMEKNEV,MEE,MENNYISEG,EGYSEGARNETTO,"
                                      "EGYSEGARBRUTTO,NETTO,AFA,BRUTTO,ORIGEGYSEGARNETTO,ORIGEGYSEGARBRUTTO,AFAKOD,KEDVEZMENY) "
                                      "VALUES (0,0,'Tanácsadás','óra',2,5000,6350,10000,2700,12700,5000,6350,%1,0)")
                           .arg(afakod_)));
  f.TetelekFrissitese();
  d().expectMessage(QStringLiteral("Figyelmeztetés"), QStringLiteral("nem érvényes"));
  d().answer(platform::Answer::No, QStringLiteral("Biztos benne, hogy folytatja a számla kiállítását?"));
  f.ActMentesExecute();
  EXPECT_EQ(f.UjSzamlaID, 0);
  EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM SZAMLA").toInt(), 0);

  v["taxpayers"] = QJsonObject{{"11111111", QJsonObject{{"valid", true}, {"name", "Vevő Kft."}}}};
  Vezerles(v);
  d().window([](QDialog& w) {
    ASSERT_NE(dynamic_cast<TPreviewForm*>(&w), nullptr);
    w.done(QDialog::Accepted);
  });
  f.ActMentesExecute();
  const int id = f.UjSzamlaID;
  ASSERT_GT(id, 0);
  const QString szam = c().scalar("SELECT SZAMLASZAM FROM SZAMLA WHERE ID=?", {id}).toString();
  EXPECT_EQ(szam, BizonylatszamOsszeallit(QDate::currentDate().year(), 1, QString()));

  // Printed: the PDF holds the number, the customer and the total.
  ASSERT_FALSE(pdf.isEmpty());
  const QString szoveg = testsupport::pdfText(pdf).replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "));
  EXPECT_TRUE(szoveg.contains(szam)) << szoveg.toStdString();
  EXPECT_TRUE(szoveg.contains(QStringLiteral("Vevő Kft."))) << szoveg.toStdString();
  EXPECT_TRUE(szoveg.contains(QRegularExpression(QStringLiteral("12\\D?700")))) << szoveg.toStdString();

  // Reported at once, then followed up to the authority's final answer.
  EXPECT_EQ(Navstatus(id), 200) << Naplo(id).join("\n").toStdString();
  int tranzakciok = 0;
  const QJsonObject allapot = Allapot();
  for (auto it = allapot.begin(); it != allapot.end(); ++it)
    tranzakciok += it.value().toObject().value("invoice_number").toString() == szam;
  EXPECT_EQ(tranzakciok, 1);
  nav_->NAVSTATUSLekerdezesFrissites(0, false, true);
  EXPECT_EQ(Navstatus(id), 1000);
  QStringList allapotok;
  for (const QString& sor : Naplo(id)) allapotok << sor.section('|', 0, 0);
  EXPECT_EQ(allapotok.value(0), QStringLiteral("ISSUED"));
  EXPECT_TRUE(allapotok.contains(QStringLiteral("SENT")));
  EXPECT_EQ(allapotok.last(), QStringLiteral("DONE"));
}

// Opening the window asks the authority whether it already holds the pad's next number: when it
// does, the window says so and closes at once, without the leave question; otherwise it stays.
TEST_F(KiallitasNav, PadWhoseNextNumberTheAuthorityHoldsClosesTheWindowAtOnce) {
  SzamlaKiallitasKulsoHivasok().KovSorszamEllenorzes = [this] { return nav_->OnlineKovSorszamEllenorzesMehet(); };
  if (c().scalar("SELECT COUNT(*) FROM BIZONYLATTOMB WHERE TIPUS='S'").toInt() == 0) {
    ASSERT_TRUE(c().exec("INSERT INTO BIZONYLATTOMB (TIPUS, ELOTAG, NYITOSORSZAM, ALAPERTELMEZETT) VALUES ('S', NULL, 1, 'T')"));
  }
  const QString kovetkezo = BizonylatszamOsszeallit(QDate::currentDate().year(), 1, QString());
  for (const bool ismert : {true, false}) {
    SCOPED_TRACE(ismert);
    QJsonObject v = Alap();
    if (ismert)
      v["known"] = QJsonArray{QJsonObject{
          {"invoice_number", kovetkezo},
          {"invoice_data", QString::fromLatin1(SzamlaAdatXML(kovetkezo, QDate::currentDate(), 12700).join("\r\n").toUtf8().toBase64())},
          {"transaction_id", QStringLiteral("ISMERT0000000001")}}};
    Vezerles(v);
    if (ismert) d().expectMessage(QStringLiteral("Figyelmeztetés"), QStringLiteral("(") + kovetkezo + QStringLiteral(") már létezik a NAV szerverén!"));
    TSzamlaKiallitForm f;
    f.show();
    // The question goes to the authority after the window is shown: wait for its outcome (the
    // window closed, or the clean answer stored), not for a fixed time.
    (void)QTest::qWaitFor(
        [&] {
          return ismert ? !f.isVisible()
                        : BeallitasOlvas(QStringLiteral("NAVONLINE-KOVSORSZAMCHECK"), QStringLiteral("1")) == QLatin1String("0");
        },
        10000);
    EXPECT_EQ(f.isVisible(), !ismert);
    if (ismert) {
      EXPECT_EQ(f.result(), QDialog::Rejected);
    }
    f.KerdesNelkuliBezaras = true;
    f.reject();
  }
  // A clean answer is not asked again.
  EXPECT_EQ(BeallitasOlvas(QStringLiteral("NAVONLINE-KOVSORSZAMCHECK"), QStringLiteral("1")), QStringLiteral("0"));
}

}  // namespace
