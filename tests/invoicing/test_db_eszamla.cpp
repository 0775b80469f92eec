// What the e-invoice download decides from the stored invoice before any transfer.
#include "core/mainform_state.h"
#include "invoicing/eszamlaletoltes.h"
#include "tests/invoicing/szamla_fixture.h"
#include "tests/support/scripteddialogs.h"

namespace {

class Eszamla : public SzamlaTest {
 protected:
  int Mentett(const QString& fajl) {
    SzamlaSor s;
    s.szam = QString("2024/%1").arg(Szam(mc(), "select count(*) from szamla") + 1, 5, 10, QChar('0'));
    const int id = Szamla(s);
    EXPECT_TRUE(mc().exec("update szamla set eszamlafile=" + (fajl.isNull() ? QString("NULL") : Lit(fajl)) +
                          " where id=" + QString::number(id)));
    return id;
  }
};

TEST_F(Eszamla, NotYetUploadedOrPaperInvoicesAreRefused) {
  for (const QString& fajl : {QString("ELECTRONIC"), QString("electronic "), QString(), QString("  ")}) {
    const int id = Mentett(fajl);
    {
      testsupport::DialogGuard d;
      d->expectMessage("Figyelmeztetés", "még nem elérhető (feltöltés alatt)!");
      EXPECT_FALSE(EszamlaPDFLetoltes(id, false, ""));
    }
    testsupport::DialogGuard d;  // for mail: silently
    EXPECT_FALSE(EszamlaPDFLetoltes(id, true, ""));
  }
  testsupport::DialogGuard d;
  EXPECT_FALSE(EszamlaPDFLetoltes(9999, false, ""));
}

TEST_F(Eszamla, TargetOfTheDownload) {
  const int id = Mentett("12345678_A2024-00001.pdf");
  {
    // The save dialog proposes the stored name in the last folder; cancel stops.
    RegistryIr(1, "Beállítások", "E-szamla path", env_->path());
    testsupport::DialogGuard d;
    d->fileName("");
    EXPECT_FALSE(EszamlaPDFLetoltes(id, false, ""));
  }
  // For mail the attachment path is set even when the transfer fails (the service is not there).
  RegistryIr(0, "E-számla", "Szolgáltatás címe", "https://127.0.0.1:9");
  Munkamenet().ProgramUtvonal = qEnvironmentVariable("BRENVIK_PROGRAM_DIR");
  testsupport::DialogGuard d;
  EXPECT_FALSE(EszamlaPDFLetoltes(id, true, " " + env_->path() + " "));
  EXPECT_EQ(Munkamenet().UtolsoPDFFajl, env_->path() + "/12345678_A2024-00001.pdf");
  // A hostile stored name is refused before anything runs.
  const int rossz = Mentett("../../kivul.pdf");
  d->expectMessage("Figyelmeztetés", "letöltése nem sikerült!");
  EXPECT_FALSE(EszamlaPDFLetoltes(rossz, false, ""));
}

}  // namespace
