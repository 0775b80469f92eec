// Help topics: the shipped pages and the opener, which is replaced so that no browser starts.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/common_sugo.h"
#include "core/mainform_state.h"
#include "tests/support/scripteddialogs.h"

namespace {

// Fixture that swaps the program's page opener for one that records each URL and gives back a set
// answer. The opener and the session state are process-wide, so both are saved before a test and
// put back after it.
class Sugo : public ::testing::Test {
 protected:
  void SetUp() override {
    regi_ = Munkamenet();
    regiMegjelenito_ = SugoMegjelenitoCsere([this](const QUrl& url) {
      megnyitott_ << url;
      return megjelenitoValasz_;
    });
  }
  // The recording opener holds `this`, so it must be replaced before the fixture is destroyed;
  // otherwise a later call would reach a dead object.
  void TearDown() override {
    SugoMegjelenitoCsere(regiMegjelenito_);
    Munkamenet() = regi_;
  }
  // A program folder with a help folder holding only the given pages.
  QString programMappa(const QStringList& oldalak) {
    // A second call in the same test adds to the same folder, so pages made earlier stay there.
    QDir(dir_.path()).mkpath("help");
    for (const QString& o : oldalak) {
      QFile f(dir_.filePath("help/" + o));
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("<html><body>x</body></html>");
    }
    return dir_.path();
  }
  QTemporaryDir dir_;
  testsupport::DialogGuard dialogs_;
  TMainFormState regi_;
  SugoMegjelenito regiMegjelenito_;
  QList<QUrl> megnyitott_;
  // Read at the moment of the call, so a test can change it up to the line that opens the topic.
  bool megjelenitoValasz_ = true;
};

TEST_F(Sugo, OpensTheTopicOfTheProgramFoldersHelp) {
  Munkamenet().ProgramUtvonal = programMappa({"szamlak.htm", "index.html"});
  EXPECT_TRUE(SugoMegnyitas("szamlak.htm"));
  ASSERT_EQ(megnyitott_.size(), 1);
  EXPECT_TRUE(megnyitott_[0].isLocalFile());
  EXPECT_EQ(megnyitott_[0].toLocalFile(), QDir(dir_.path()).absoluteFilePath("help/szamlak.htm"));
  // An empty topic falls back to index.html, which therefore has to be among the pages made above.
  EXPECT_TRUE(SugoMegnyitas(""));
  ASSERT_EQ(megnyitott_.size(), 2);
  EXPECT_TRUE(megnyitott_[1].toLocalFile().endsWith("/help/index.html"));
  // A place on the page after "#" is not part of the file name.
  Munkamenet().ProgramUtvonal = programMappa({"altalanos_kezeles.htm"});
  // The part before "#" is looked up on disk and the rest travels as the URL's fragment, which
  // toLocalFile() leaves out.
  EXPECT_TRUE(SugoMegnyitas("altalanos_kezeles.htm#szűrés"));
  ASSERT_EQ(megnyitott_.size(), 3);
  EXPECT_TRUE(megnyitott_[2].toLocalFile().endsWith("/help/altalanos_kezeles.htm"));
  EXPECT_EQ(megnyitott_[2].fragment(), "szűrés");
  EXPECT_TRUE(dialogs_->messages().isEmpty());
}

TEST_F(Sugo, AMissingTopicIsReportedAndNothingOpens) {
  Munkamenet().ProgramUtvonal = programMappa({"index.html"});
  dialogs_->expectMessage("Figyelmeztetés", "A(z) \"tig.htm\" súgótéma nem található!");
  EXPECT_FALSE(SugoMegnyitas("tig.htm"));
  // The same message also names the full path that was tried, written with the platform's own
  // separators.
  EXPECT_TRUE(dialogs_->messages()[0].text.contains(QDir::toNativeSeparators(dir_.filePath("help/tig.htm"))));
  // A topic is never a path out of the help folder.
  QFile kint(dir_.filePath("kint.htm"));
  // The page really exists outside the help folder, so the refusal below can only come from the
  // ".." in the topic and not from a missing file.
  ASSERT_TRUE(kint.open(QIODevice::WriteOnly));
  kint.close();
  dialogs_->expectMessage("Figyelmeztetés", "súgótéma nem található!");
  EXPECT_FALSE(SugoMegnyitas("../kint.htm"));
  // Without a help folder at all.
  Munkamenet().ProgramUtvonal = dir_.filePath("nincs");
  dialogs_->expectMessage("Figyelmeztetés", "súgótéma nem található!");
  EXPECT_FALSE(SugoMegnyitas("szamlak.htm"));
  // Covers all three refused calls above.
  EXPECT_TRUE(megnyitott_.isEmpty());
}

TEST_F(Sugo, AViewerThatCannotOpenThePageIsReported) {
  Munkamenet().ProgramUtvonal = programMappa({"cegek.htm"});
  megjelenitoValasz_ = false;
  dialogs_->expectMessage("Figyelmeztetés", "A súgó megnyitása nem sikerült!\rEhhez a fájlhoz nincs alkalmazás");
  EXPECT_FALSE(SugoMegnyitas("cegek.htm"));
  // The opener was reached once, so the message comes from its answer and not from a failed page
  // lookup.
  EXPECT_EQ(megnyitott_.size(), 1);
}

TEST_F(Sugo, WithoutAProgramFolderSettingTheRunningProgramsFolder) {
  Munkamenet().ProgramUtvonal.clear();
  EXPECT_EQ(SugoMappa(), QDir(QCoreApplication::applicationDirPath()).filePath("help"));
}

// Checks the real pages, so it needs the program folder from the environment and is skipped
// without it.
TEST(SugoOldalak, EveryTopicIsShippedAndListedOnTheIndex) {
  const QString program = qEnvironmentVariable("BRENVIK_PROGRAM_DIR");
  if (program.isEmpty()) GTEST_SKIP() << "BRENVIK_PROGRAM_DIR is not set";
  const QDir help(QDir(program).filePath("help"));
  QFile indexFajl(help.filePath("index.html"));
  ASSERT_TRUE(indexFajl.open(QIODevice::ReadOnly)) << help.path().toStdString();
  const QString index = QString::fromUtf8(indexFajl.readAll());
  // A lower bound: new topics may be added, but an empty or shortened list cannot let the loop
  // below pass unnoticed.
  ASSERT_GE(SugoTemakorok().size(), 65);
  for (const SugoTemakor& t : SugoTemakorok()) {
    QFile f(help.filePath(t.fajl));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << t.fajl.toStdString();
    const QString oldal = QString::fromUtf8(f.readAll());
    // The title is escaped first because the page is HTML: an "&" in it stands there as "&amp;".
    EXPECT_TRUE(oldal.contains("<h1>" + t.cim.toHtmlEscaped() + "</h1>")) << t.fajl.toStdString();
    EXPECT_TRUE(index.contains("href=\"" + t.fajl + "\"")) << t.fajl.toStdString();
  }
  // The index links nothing that is not shipped.
  const QRegularExpression link("href=\"([^\"]+)\"");
  // Each href is checked as a file name relative to the help folder, so an outside address or a
  // link with a "#" part would fail here too.
  for (auto it = link.globalMatch(index); it.hasNext();) {
    const QString cel = it.next().captured(1);
    EXPECT_TRUE(help.exists(cel)) << cel.toStdString();
  }
}

}  // namespace
