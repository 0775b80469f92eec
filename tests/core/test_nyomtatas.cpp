// Report output helpers: the printer set-up from the user's settings, PDF options, saving a
// PDF for the user and for an e-mail, printer names and the rich-text twin.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>

#include "core/common.h"
#include "core/common_nyomtatas.h"
#include "core/mainform_state.h"
#include "tests/support/pdftools.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testenv.h"

namespace {

// Checks how reports reach the printer and PDF files: page set-up, picture quality, file names and
// folders, and the replacement of plain text by rich text. Settings are written to the temporary
// registry first, then a helper reads them into the report or into the session state, where the
// test looks at the result. PDF files are really written and read back. Dialogs are answered from
// a script queued before each call.
const QString kB = QString::fromUtf8("Beállítások");

// The whole session state is saved, since the helpers under test write into it: the PDF options
// and the path of the last PDF. The environment and the dialog guard are members, so they exist
// before SetUp runs and outlive TearDown.
class Nyomtatas : public ::testing::Test {
 protected:
  void SetUp() override { regi_ = Munkamenet(); }
  void TearDown() override { Munkamenet() = regi_; }
  // One title band with accented letters is enough: the text can be searched for in the finished
  // PDF, and the document name is what the file name is made from.
  static std::unique_ptr<report::Report> riport(const QString& nev) {
    auto r = std::make_unique<report::Report>();
    r->documentName = nev;
    r->addBand(report::BandKind::Title, 10).addText("t", {0, 0, 100, 6}, QString::fromUtf8("Tükörfúrógép"));
    return r;
  }
  testsupport::TempEnv env_;
  testsupport::DialogGuard dialogs_;
  TMainFormState regi_;
};

// Each case stores some settings and lists the resulting page. Lists ignore the margins marked
// BIZONYLAT: the top stays 12 although 30 is stored too. Landscape reads the FEKVO names and not
// the ALLO ones, so the left margin is 15 and not 3. What is not stored takes a default, where the
// side margins are 7 upright and 8 lying.
TEST_F(Nyomtatas, PrinterSetupFromTheSettings) {
  struct Eset {
    const char* leiras;
    report::Orientation tajolas;
    bool bizonylat;
    std::vector<std::pair<QString, QString>> ertekek;
    double felso, also, bal, jobb, szel, mag;
    report::Duplex duplex;
  } esetek[] = {
      {"portrait defaults", report::Orientation::Portrait, false, {}, 8, 8, 7, 7, 210, 297, report::Duplex::None},
      {"landscape defaults", report::Orientation::Landscape, false, {}, 8, 8, 8, 8, 297, 210, report::Duplex::None},
      {"list margins, not the document ones",
       report::Orientation::Landscape,
       false,
       {{"Margó felső", "12"}, {"BIZONYLAT Margó felső", "30"}, {"Margó bal (FEKVO)", "15"}, {"Margó bal (ALLO)", "3"},
        {"Duplex", "2"}},
       12, 8, 15, 8, 297, 210, report::Duplex::Horizontal},
      {"document margins", report::Orientation::Portrait, true,
       {{"Margó felső", "12"}, {"BIZONYLAT Margó felső", "30"}, {"BIZONYLAT Margó alsó", "25"},
        {"Papir szelesseg (ALLO)", "148"}, {"Papir magassag (ALLO)", "210"}, {"Duplex", "0"}},
       30, 25, 7, 7, 148, 210, report::Duplex::None},
  };
  for (const Eset& e : esetek) {
    // A fresh environment for each case; otherwise the margins stored by one would still be there
    // for the next.
    testsupport::TempEnv env;
    for (const auto& [n, v] : e.ertekek) ASSERT_TRUE(RegistryIr(1, kB, n, v));
    report::Report r;
    // The orientation has to be set before loading, because it selects which names are read and
    // which defaults apply.
    r.setup.setOrientation(e.tajolas);
    // A value other than 1, to show that loading the settings resets the copy count.
    r.setup.copies = 3;
    NyomtatoBeallitasBetolt(r, e.bizonylat);
    SCOPED_TRACE(e.leiras);
    EXPECT_EQ(r.setup.copies, 1);
    EXPECT_EQ(r.setup.printer, "Default");
    EXPECT_EQ(r.setup.tray, "Default");
    EXPECT_TRUE(r.setup.collate);
    EXPECT_EQ(r.setup.duplex, e.duplex);
    EXPECT_EQ(r.setup.marginTop, e.felso);
    EXPECT_EQ(r.setup.marginBottom, e.also);
    EXPECT_EQ(r.setup.marginLeft, e.bal);
    EXPECT_EQ(r.setup.marginRight, e.jobb);
    EXPECT_EQ(r.setup.paperWidth, e.szel);
    EXPECT_EQ(r.setup.paperHeight, e.mag);
  }
}

TEST_F(Nyomtatas, PdfQuality) {
  // Rich text is a picture only when the program prints texts as pictures (-KEPPDF), and then
  // not at draft quality.
  struct Eset {
    const char* minoseg;
    bool kepPdf;
    int dpi;
    bool kep;
  };
  // The cases without a stored quality must come first: all rounds share one registry, and a value
  // written by a later case would stay there.
  for (const Eset& e : {Eset{nullptr, false, 108, false}, Eset{nullptr, true, 108, true}, Eset{"DRAFT", false, 150, false},
                        Eset{"DRAFT", true, 150, false}, Eset{"175", true, 175, true}}) {
    SCOPED_TRACE(std::string(e.minoseg ? e.minoseg : "default") + (e.kepPdf ? " -KEPPDF" : ""));
    if (e.minoseg) {
      ASSERT_TRUE(RegistryIr(1, kB, "PDF quality", e.minoseg));
    }
    Munkamenet().KepPDFKapcsolo = e.kepPdf;
    PDFBeallitasok();
    // With nothing stored the resolution is 108, DRAFT means 150, and a number is taken as it is.
    EXPECT_EQ(Munkamenet().ExtraOptions1.imageDpi, e.dpi);
    EXPECT_EQ(Munkamenet().ExtraOptions1.richTextAsImage, e.kep);
  }
  Munkamenet().KepPDFKapcsolo = false;
  ASSERT_TRUE(RegistryIr(1, kB, "PDF quality", "200"));
  ASSERT_TRUE(RegistryIr(1, kB, "PDF AutoEmbedFonts", "0"));
  PDFBeallitasok();
  EXPECT_EQ(Munkamenet().ExtraOptions1.imageDpi, 200);
  EXPECT_FALSE(Munkamenet().ExtraOptions1.embedFonts);
}

TEST_F(Nyomtatas, PdfForEmailNamesItsFileAfterTheDocument) {
  auto r = riport(QString::fromUtf8("Számla (A2024/00012) - Kft."));
  const QString vart = QString::fromUtf8("Számla (A2024_00012) - Kft.pdf");  // slash made safe, dots gone
  const QString temp = QDir(env_.path()).filePath("tmp");
  QDir().mkpath(temp);
  // On Unix, Qt takes its temporary folder from TMPDIR, so this must be set before the PDF is
  // made. It is unset below, before the forced folder is tried.
  qputenv("TMPDIR", temp.toUtf8());
  // A folder name of blanks counts as none given.
  ASSERT_TRUE(PDFEmailhez(*r, "  "));
  // In the temporary folder, within a folder of this run's own that only its user may enter.
  const QFileInfo fajl(Munkamenet().UtolsoPDFFajl);
  EXPECT_EQ(fajl.fileName(), vart);
  // Two levels are checked: the file lies in the run's own folder, and that folder lies directly
  // in the temporary one.
  EXPECT_EQ(QFileInfo(fajl.path()).path(), temp);
  EXPECT_EQ(QFileInfo(fajl.path()).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther | QFile::ReadGroup |
                                                    QFile::WriteGroup | QFile::ExeGroup),
            QFile::Permissions());
  EXPECT_EQ(QFileInfo(fajl.path()).fileName().left(8), "brenvik-");
  EXPECT_TRUE(testsupport::pdfText(Munkamenet().UtolsoPDFFajl).contains(QString::fromUtf8("Tükörfúrógép")));
  ASSERT_TRUE(PDFEmailhez(*r, ""));
  EXPECT_EQ(QFileInfo(Munkamenet().UtolsoPDFFajl).path(), fajl.path()) << "one folder for the whole run";
  qunsetenv("TMPDIR");

  const QString force = QDir(env_.path()).filePath("force");
  QDir().mkpath(force);
  ASSERT_TRUE(RegistryIr(1, "E-mail", "Force temp path", force));
  ASSERT_TRUE(PDFEmailhez(*r, ""));
  // The forced folder is used as it stands, without a private folder inside it.
  EXPECT_EQ(Munkamenet().UtolsoPDFFajl, force + "/" + vart);
  ASSERT_TRUE(PDFEmailhez(*r, env_.path()));
  EXPECT_EQ(Munkamenet().UtolsoPDFFajl, env_.path() + "/" + vart) << "the argument comes first";

  dialogs_->expectMessage(QString::fromUtf8("Figyelmeztetés"), QString::fromUtf8("A PDF fájl elkészítése nem sikerült!"));
  // A folder that does not exist is not created. The call warns and fails, and the stored path is
  // emptied so that it does not still name the PDF made before.
  EXPECT_FALSE(PDFEmailhez(*r, env_.path() + "/nincs/ilyen"));
  EXPECT_TRUE(Munkamenet().UtolsoPDFFajl.isEmpty());
}

TEST_F(Nyomtatas, PdfSaveAsksForTheFileAndRemembersItsFolder) {
  auto r = riport(QString::fromUtf8("Partner.lista"));
  // An empty name is what a cancelled file dialog gives; nothing is saved and no warning appears.
  dialogs_->fileName("");
  EXPECT_FALSE(PDFMentes(*r, "Partner.lista"));

  const QString cel = env_.path() + "/ki/Partnerlista.pdf";
  QDir().mkpath(env_.path() + "/ki");
  // After saving, the user is asked whether to open the file. The answer must be scripted too, and
  // a No still counts as a successful save.
  dialogs_->fileName(cel).answer(platform::Answer::No, "megnyitni");
  EXPECT_TRUE(PDFMentes(*r, "Partner.lista"));
  // The folder is remembered with its closing slash.
  EXPECT_EQ(RegistryOlvas(1, kB, "PDF path", ""), env_.path() + "/ki/");
  EXPECT_EQ(testsupport::pdfPageCount(cel), 1);

  dialogs_->fileName(env_.path() + "/nincs/x.pdf")
      .expectMessage(QString::fromUtf8("Figyelmeztetés"), QString::fromUtf8("A PDF fájl mentése nem sikerült!"));
  EXPECT_FALSE(PDFMentes(*r, "x"));
}

TEST_F(Nyomtatas, PrinterNamesAndTheRichTextTwin) {
  // The translation works in both directions between the stored word and the shown one; other
  // printer names pass through unchanged.
  EXPECT_EQ(NyomtatoNevForditas("Default"), QString::fromUtf8("Alapértelmezett"));
  EXPECT_EQ(NyomtatoNevForditas(QString::fromUtf8("Alapértelmezett")), "Default");
  EXPECT_EQ(NyomtatoNevForditas("HP LaserJet"), "HP LaserJet");
  EXPECT_EQ(NincsNyomtato(), NullReportNyomtatok().isEmpty());

  report::Band b;
  // The ampersand and the line break show the conversion to HTML: the text must be escaped, or "&
  // Fia" would be read as markup, and the break becomes a br tag.
  report::Element& szoveg = b.addText("adat", {10, 5, 80, 20}, "Kiss & Fia Kft.\n1111 Budapest");
  szoveg.stretch = true;
  // The twin starts with an empty rectangle and no text; its place, size, content and stretching
  // are all taken from the plain element.
  report::Element& iker = b.addRichText("iker", {}, "");
  Munkamenet().KepPDFKapcsolo = true;
  KepPDFSzovegCsere(szoveg, iker);
  EXPECT_FALSE(szoveg.visible);
  EXPECT_TRUE(iker.visible);
  EXPECT_EQ(iker.html, "Kiss &amp; Fia Kft.<br>1111 Budapest");
  // The twin is moved 0.8 to the left: 10 becomes 9.2. Its size stays the same.
  EXPECT_DOUBLE_EQ(iker.rect.left(), 9.2);
  EXPECT_EQ(iker.rect.size(), szoveg.rect.size());
  EXPECT_TRUE(iker.stretch);
  Munkamenet().KepPDFKapcsolo = false;
  // The switch can go back, so the call has to set both visibilities each time and not only hide
  // the plain text.
  KepPDFSzovegCsere(szoveg, iker);
  EXPECT_TRUE(szoveg.visible);
  EXPECT_FALSE(iker.visible);
}

TEST_F(Nyomtatas, SharedFontRoutineSetsEveryTextOfAnEngineReport) {
  auto r = riport("x");
  report::Band& d = r->addBand(report::BandKind::Detail, 5);
  d.addField("f", {0, 0, 10, 5}, "F");
  // A line has no text and is left out of the check below; it is here so that the font routine
  // meets an element without text.
  d.addLine("ppFooterVonal", {0, 0, 100, 0});
  ASSERT_TRUE(RegistryIr(1, QString::fromUtf8("Nyomtatás"), "Lista font name", "Arial Narrow"));
  // The window object gets a plain pointer; the report is still owned by r, which has to outlive
  // it.
  MotorRiportAblak ablak({r.get()});
  // The name comes back unchanged only if the font is installed; a missing one would bring a
  // warning and the substitute font.
  EXPECT_EQ(RiportBetutipus(ablak, false), "Arial Narrow");
  for (report::Element* e : r->allElements())
    if (e->kind != report::ElementKind::Line) {
      EXPECT_EQ(e->font.family, "Arial Narrow");
    }
}

}  // namespace
