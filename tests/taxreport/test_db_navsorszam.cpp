// The next numbers of the invoice pads against what the authority holds, and the e-invoice PDF
// upload through docpost.
#include <QFile>

#include "core/common.h"
#include "tests/taxreport/navfake.h"
#include "core/mainform_state.h"
#include "core/dmunit.h"

namespace navteszt {
namespace {

// Checks the next-number test of the invoice pads, the duplicate query and the PDF upload of
// TNavUnit against a scripted fake authority. Ismert tells the fake which invoices it holds and
// how it shall misbehave; Keresek then returns the requests that arrived since that setup. The
// outcome of the pad check is also kept in the setting NAVONLINE-KOVSORSZAMCHECK, which decides
// whether the next call asks the authority again, so the steps within a test build on each other.
class NavSorszam : public NavFakeTest {
 protected:
  // The fake holds an invoice of the number (reported by another copy of the database).
  void Ismert(const QStringList& szamok, const QJsonArray& forgatokonyv = QJsonArray()) {
    // Each known number gets a complete invoice document in Base64 and a transaction id padded to
    // ten digits, the first being ISMERT0000000001.
    QJsonObject v = Alap();
    QJsonArray ismert;
    int n = 0;
    for (const QString& szam : szamok)
      ismert << QJsonObject{{"invoice_number", szam},
                            {"invoice_data", QString::fromLatin1(SzamlaAdatXML(szam, QDate(2024, 3, 5), 12700)
                                                                     .join("\r\n")
                                                                     .toUtf8()
                                                                     .toBase64())},
                            {"transaction_id", QStringLiteral("ISMERT%1").arg(++n, 10, 10, QChar('0'))}};
    v["known"] = ismert;
    v["scripts"] = forgatokonyv;
    Vezerles(v);
  }
  QString Ev() const { return QString::number(QDate::currentDate().year()); }
};

TEST_F(NavSorszam, PadWhoseNextNumberTheAuthorityKnowsStopsIssuing) {
  ASSERT_TRUE(c().exec("DELETE FROM BIZONYLATTOMB"));
  // Two pads, one with prefix A and one without, both opening at 1: a full check therefore takes
  // two queries.
  ASSERT_TRUE(c().exec("INSERT INTO BIZONYLATTOMB (TIPUS, ELOTAG, NYITOSORSZAM) VALUES ('S', 'A', 1), ('S', NULL, 1)"));
  // The authority already holds A<year>/00001: refused, with the hint about the opening serial.
  Ismert({"A" + Ev() + "/00001"});
  d().expectMessage("Figyelmeztetés", "A számlatömb (előtag: A) kezdő sorszáma nincs megfelelően beállítva, mert a soron "
                                      "következő sorszám (A" + Ev() + "/00001) már létezik a NAV szerverén!");
  EXPECT_FALSE(nav_->OnlineKovSorszamEllenorzesMehet());
  EXPECT_TRUE(d().messages().last().text.endsWith(" vagy adja meg a helyes kezdősorszámot!"));
  // "1" means that the check is still due. A refusal leaves it so, and the next attempt to issue
  // asks again.
  EXPECT_EQ(BeallitasOlvas("NAVONLINE-KOVSORSZAMCHECK", "1"), "1");
  // An unreachable authority lets issuing go on and asks again next time.
  Ismert({}, QJsonArray{QJsonObject{{"id", 1}, {"op", "*"}, {"action", "http500"}}});
  EXPECT_TRUE(nav_->OnlineKovSorszamEllenorzesMehet());
  EXPECT_EQ(BeallitasOlvas("NAVONLINE-KOVSORSZAMCHECK", "1"), "1");
  // Issued invoices move the next number on; a clean check is not repeated.
  Szamla("A" + Ev() + "/00001", 1000, QDate::currentDate());
  // The authority still holds 00001, but the database now has that invoice too, so pad A continues
  // with 00002, which the authority does not know.
  Ismert({"A" + Ev() + "/00001"});
  EXPECT_TRUE(nav_->OnlineKovSorszamEllenorzesMehet());
  EXPECT_EQ(BeallitasOlvas("NAVONLINE-KOVSORSZAMCHECK", "1"), "0");
  QStringList kerdezett;
  for (const QJsonObject& k : Keresek()) kerdezett << k["op"].toString();
  EXPECT_EQ(kerdezett, QStringList({"queryInvoiceData", "queryInvoiceData"}));
  EXPECT_TRUE(nav_->OnlineKovSorszamEllenorzesMehet());
  // The count is still two: with the setting at "0" the second call answers without any request.
  EXPECT_EQ(Keresek().size(), 2);
  // Outside a send round the duplicate check answers "1" or "0"; a failure warns unless silent.
  EXPECT_EQ(nav_->LetezoSzamla(0, "A" + Ev() + "/00001", true), "1");
  EXPECT_EQ(nav_->LetezoSzamla(0, "B" + Ev() + "/00001", true), "0");
  Ismert({}, QJsonArray{QJsonObject{{"id", 1}, {"op", "*"}, {"action", "notxml"}}});
  d().expectMessage("Figyelmeztetés", "Nem sikerült a NAV Online Számla rendszerből lekérdezni a X1 számla adatait!");
  // An empty answer means "not known" and differs from "0", which states that the number is free.
  EXPECT_EQ(nav_->LetezoSzamla(0, "X1", false), "");
}

TEST_F(NavSorszam, PdfUploadReturnsTheStoredName) {
  const QString pdf = XmlMappa() + "/A2024_00001.pdf";
  {
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n% egy számla\n%%EOF\n");
  }
  const QString hash = TNavUnit::GetSHA256FromFile(pdf);
  ASSERT_EQ(hash.size(), 64);
  const QString hiba = "HIBA|Az elektronikus számla PDF (" + pdf + ") feltöltése nem sikerült!";
  const QString ok = nav_->SzamlaPDFFeltoltese(pdf, kAdoszam, 1, hash, "A2024_00001", QDate(2024, 3, 5));
  ASSERT_TRUE(ok.startsWith("OK|")) << ok.toStdString();
  // The stored name carries the file's hash, and mid(3) cuts off the "OK|" in front of it.
  EXPECT_EQ(TNavUnit::GetHashFromEszamlafilename(ok.mid(3)), hash);
  const QJsonObject mezok = Keresek().last()["fields"].toObject();
  // The month travels without a leading zero, as "3" and not "03".
  EXPECT_EQ(mezok["ev"].toString() + "/" + mezok["ho"].toString() + "/" + mezok["fileformat"].toString(), "2024/3/1");
  // The answer file of the upload is removed once it has been read.
  EXPECT_FALSE(QFile::exists(XmlMappa() + "/A2024_00001-ok.dat"));

  struct Eset {
    const char* forgatokonyv;
    QString eredmeny;
  } esetek[] = {
      {"refuse", hiba},
      {"noname", hiba + " OKA: A feltöltött fájl neve nem elérhető!"},
  };
  // Both failures begin with the same text; a reason is appended after OKA: when there is one to
  // give.
  for (const Eset& e : esetek) {
    SCOPED_TRACE(e.forgatokonyv);
    QJsonObject v = Alap();
    v["scripts"] = QJsonArray{QJsonObject{{"id", 1}, {"op", "upload"}, {"action", e.forgatokonyv}}};
    Vezerles(v);
    EXPECT_EQ(nav_->SzamlaPDFFeltoltese(pdf, kAdoszam, 1, hash, "A2024_00001", QDate(2024, 3, 5)), e.eredmeny);
  }
  const QString hianyzo = XmlMappa() + "/nincs.pdf";
  EXPECT_EQ(nav_->SzamlaPDFFeltoltese(hianyzo, kAdoszam, 1, hash, "A2024_00001", QDate(2024, 3, 5)),
            "HIBA|Az elektronikus számla PDF (" + hianyzo + ") feltöltése nem sikerült! OKA: Az elektronikus számla PDF (" +
                hianyzo + ") megnyitása nem sikerült!");
  // No service at the address: no answer file.
  ASSERT_TRUE(RegistryIr(0, "ESZAMLA", "Feltöltő kiszolgáló", "127.0.0.1:9"));
  EXPECT_TRUE(nav_->SzamlaPDFFeltoltese(pdf, kAdoszam, 1, hash, "A2024_00001", QDate(2024, 3, 5))
                  .startsWith(hiba + " OKA: A válaszfájl megnyitása nem sikerült: " + XmlMappa() + "/A2024_00001-ok.dat"));
  // ProgramUtvonal now points to a folder without docpost, so the upload already fails at starting
  // the program, before any answer file is looked for.
  Munkamenet().ProgramUtvonal = XmlMappa();
  EXPECT_EQ(nav_->SzamlaPDFFeltoltese(pdf, kAdoszam, 1, hash, "A2024_00001", QDate(2024, 3, 5)),
            hiba + " OKA: A docpost alkalmazás indítása nem sikerült");
}

TEST(NavPdfHash, EmptyOrBlankFilesHaveNoHash) {
  QTemporaryDir dir;
  const QString ures = dir.filePath("ures.pdf"), szokoz = dir.filePath("szokoz.pdf");
  // Opening for writing creates the file, and the temporary QFile closes it at once, which leaves
  // it with zero bytes.
  QFile(ures).open(QIODevice::WriteOnly);
  QFile f(szokoz);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(" \r\n\t ");
  f.close();
  // An empty file, one holding nothing but white space, a missing one and a blank path all give an
  // empty text, so a caller cannot tell these cases apart by the result.
  for (const QString& p : {ures, szokoz, dir.filePath("nincs.pdf"), QString("  ")}) EXPECT_EQ(TNavUnit::GetSHA256FromFile(p), "");
}

}  // namespace
}  // namespace navteszt
