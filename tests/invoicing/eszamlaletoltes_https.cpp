// The e-invoice PDF download through the real webget against an HTTPS server on loopback.
#include <QFileInfo>
#include <QUrlQuery>

#include "core/common.h"
#include "core/mainform_state.h"
#include "invoicing/eszamlaletoltes.h"
#include "tests/helpers/httpsfixture.h"

namespace helpertest {
namespace {

class EszamlaLetoltes : public HttpsFixture {
 protected:
  void SetUp() override {
    HttpsFixture::SetUp();
    RegistryIr(0, "E-számla", "Szolgáltatás címe", url("/"));
    Munkamenet().ProgramUtvonal = programDir();
  }
};

TEST_F(EszamlaLetoltes, AsksForTheYearAndMonthAndWritesTheFile) {
  const QByteArray pdf = "%PDF-1.4 e-számla";
  const QString nev = "HU 123#&szamla.pdf";
  serveFile(nev, pdf);
  const QString cel = workPath(nev);
  ASSERT_TRUE(EszamlaFajlLetoltes(nev, QDate(2024, 3, 5), cel));
  EXPECT_EQ(readFile(cel), pdf);
  const auto reqs = requests();
  ASSERT_EQ(reqs.size(), 1);
  const QString path = reqs[0]["path"].toString();
  EXPECT_TRUE(path.startsWith("/eszamladownload.php?celfilename=HU%20123%23%26szamla.pdf&ev=2024&ho=3&dir=pdf"))
      << path.toStdString();
  // A name the service does not know leaves no file, also where an older one stood.
  writeFile(workPath("regi.pdf"), "korabbi");
  EXPECT_FALSE(EszamlaFajlLetoltes("regi.pdf", QDate(2024, 12, 1), workPath("regi.pdf")));
  EXPECT_FALSE(QFileInfo::exists(workPath("regi.pdf")));
}

TEST_F(EszamlaLetoltes, HostileNamesNeverLeaveTheTargetFolder) {
  for (const char* nev : {"../../etc/passwd", "..", "a/b.pdf", "a\\b.pdf", "/tmp/x.pdf", "C:x.pdf", "x\n.pdf", ""}) {
    EXPECT_FALSE(EszamlaFajlnevRendben(nev)) << nev;
    EXPECT_FALSE(EszamlaFajlLetoltes(nev, QDate(2024, 3, 5), workPath("x.pdf"))) << nev;
  }
  EXPECT_TRUE(requests().isEmpty());
  EXPECT_TRUE(EszamlaFajlnevRendben("12345678_2024-00001 (1).pdf"));
}

}  // namespace
}  // namespace helpertest
