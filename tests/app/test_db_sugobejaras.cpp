// Help in every window: each window registered in the openers' registry is opened as the main
// window opens it, F1 is pressed in it, and the page it asks for (and the place on the page,
// where one is named) must be shipped in the help folder. The windows that only other windows
// open are checked by their topic.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QUrl>

#include "app/programablakok.h"
#include "certificates/ablakok.h"
#include "certificates/tigszures.h"
#include "core/ablakregisztracio.h"
#include "core/cegekmod.h"
#include "core/common_sugo.h"
#include "core/felhasznalok.h"
#include "core/jogosultsagok.h"
#include "core/memoszerkeszt.h"
#include "core/ui/ablak.h"
#include "core/ui/ablaknyitok.h"
#include "invoicing/ablakok.h"
#include "invoicing/bizonylatatarazas.h"
#include "invoicing/boritek.h"
#include "invoicing/kiegyenlit.h"
#include "invoicing/simplepanel.h"
#include "invoicing/szamlakiallittetel.h"
#include "invoicing/szamlanyilv.h"
#include "invoicing/szamlaszures.h"
#include "masterdata/afacsopmod.h"
#include "masterdata/partnerablakok.h"
#include "masterdata/partnernyilv.h"
#include "masterdata/partnerszerk.h"
#include "masterdata/partnerszures.h"
#include "masterdata/termekablakok.h"
#include "masterdata/termekszerk.h"
#include "masterdata/termekszures.h"
#include "reports/ablakok.h"
#include "reports/emailkuldesbeall.h"
#include "reports/emailsablonszerk.h"
#include "reports/grafikonszures.h"
#include "settings/ablakok.h"
#include "settings/bizonylattombszerk.h"
#include "settings/stilusbeall.h"
#include "taxreport/navonlineszamla.h"
#include "taxreport/ui/ablakok.h"
#include "tests/certificates/tig_fixture.h"

namespace {

// Opens every modal window, presses F1 in it and closes it; messages and questions of the
// windows are only recorded (No to every question, no file chosen).
class Bejaro : public platform::DialogService {
 public:
  // One record for each modal window shown, with the help pages requested while F1 was being
  // pressed in it.
  struct Ablak {
    QString nev;
    QString temakor;  // what TAblak names
    QList<QUrl> megnyitott;
  };
  QList<Ablak> ablakok;
  // Points to the list that collects help requests, and is null while no window is being tested.
  // The replaced help viewer writes through it.
  QList<QUrl>* megnyitott = nullptr;

  void message(platform::MessageKind, const QString&, const QString& text) override { uzenetek << text; }
  platform::Answer question(const QString&, const QString&, bool, bool) override { return platform::Answer::No; }
  QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString existingDirectory(const QString&, const QString&) override { return {}; }
  std::optional<QColor> color(const QColor&) override { return std::nullopt; }
  // Stands in for the modal loop: it shows the window, lets pending events run, presses F1,
  // records the result and closes. The caller sees a cancelled dialog, so it takes its Cancel
  // path.
  int modal(QDialog& d) override {
    d.show();
    QApplication::processEvents();
    QList<QUrl> urlek;
    // The earlier pointer is put back afterwards, because a window may open another one from
    // inside this call. Each window then keeps only its own requests.
    QList<QUrl>* elozo = megnyitott;
    megnyitott = &urlek;
    QTest::keyClick(&d, Qt::Key_F1);
    megnyitott = elozo;
    // A dialog that isn't a TAblak gets an empty topic, which the first test below treats as a
    // failure.
    auto* a = qobject_cast<TAblak*>(&d);
    ablakok.append({d.objectName(), a ? a->SugoTemakor() : QString(), urlek});
    d.done(QDialog::Rejected);
    d.hide();
    return QDialog::Rejected;
  }
  QStringList uzenetek;
};

class SugoBejaras : public TigTest {
 protected:
  void SetUp() override {
    TigTest::SetUp();
    // Set before SugoMappa is asked for the help folder. The check for index.html then stops the
    // test early with the folder's path, instead of one failure for each page.
    Munkamenet().ProgramUtvonal = qEnvironmentVariable("BRENVIK_PROGRAM_DIR");
    Munkamenet().FelhasznaloTeljesNev = QStringLiteral("Rendszergazda");
    help_ = QDir(SugoMappa());
    ASSERT_TRUE(help_.exists(QStringLiteral("index.html"))) << help_.path().toStdString();
    auto b = std::make_unique<Bejaro>();
    // The service takes over ownership, so only a plain pointer is kept. It is valid until
    // TearDown installs the earlier service again.
    bejaro_ = b.get();
    elozoSzolgaltatas_ = platform::DialogService::install(std::move(b));
    // Nothing is displayed: the address is noted if a window is being tested, and true reports the
    // request as handled.
    elozoMegjelenito_ = SugoMegjelenitoCsere([this](const QUrl& url) {
      if (bejaro_->megnyitott) bejaro_->megnyitott->append(url);
      return true;
    });
  }
  // The viewer goes first because its function uses bejaro_, and the next line destroys that
  // object.
  void TearDown() override {
    SugoMegjelenitoCsere(elozoMegjelenito_);
    platform::DialogService::install(std::move(elozoSzolgaltatas_));
    TigTest::TearDown();
  }
  // The topic's page is shipped, and the place it names stands on the page.
  void Letezik(const QString& temakor, const QString& ablak) {
    // A topic is a file name with an optional place, as in "altalanos_kezeles.htm#szűrés". The
    // file must open, and the place must appear as id="szűrés" in its text, which is read as UTF-8
    // because of the accented letters.
    const SugoCel cel = SugoTemakorBontas(temakor);
    QFile f(help_.filePath(cel.fajl));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << ablak.toStdString() << ": " << temakor.toStdString();
    if (!cel.horgony.isEmpty()) {
      EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("id=\"%1\"").arg(cel.horgony)))
          << ablak.toStdString() << ": " << temakor.toStdString();
    }
  }
  QDir help_;
  Bejaro* bejaro_ = nullptr;
  std::unique_ptr<platform::DialogService> elozoSzolgaltatas_;
  SugoMegjelenito elozoMegjelenito_;
};

TEST_F(SugoBejaras, F1InEveryRegisteredWindowOpensAShippedPage) {
  // Declared before the registration because the openers get its address through the lambda.
  TNavUnit nav;
  ProgramAblakokRegisztralasa([&nav] { return &nav; }, [](const QString&, bool) { return true; });
  // Openers that open their window only for a caller's arguments or from a window of theirs.
  const QStringList hivoKell = {"NAVOnlineszamlaLogForm", "SzamlalistanyomtForm", "TignyilvTermekForm", "TigszuresForm", "SzamlanyilvTermekForm",
                                "JelszoModositas"};
  const QStringList nevek = AblakNyitoNevek();
  // A lower bound on the registry, since with an empty one the loop below would check nothing and
  // still pass.
  ASSERT_GE(nevek.size(), 25);
  QStringList bejart;
  for (const QString& nev : nevek) {
    // Cleared for each opener, so that an empty list means this opener showed nothing. That is
    // accepted only for the names in hivoKell.
    bejaro_->ablakok.clear();
    ParameteresAblakMegnyitas(nev, nullptr, {});
    if (bejaro_->ablakok.isEmpty()) {
      EXPECT_TRUE(hivoKell.contains(nev)) << nev.toStdString() << " opened no window";
      continue;
    }
    for (const Bejaro::Ablak& a : bejaro_->ablakok) {
      SCOPED_TRACE((nev + " / " + a.nev).toStdString());
      bejart << a.nev;
      ASSERT_FALSE(a.temakor.isEmpty());
      // One key press must ask for exactly one page; none and several are both failures.
      ASSERT_EQ(a.megnyitott.size(), 1);
      const QUrl& url = a.megnyitott.first();
      // The folder is dropped from the address and the place is added back after a #, which gives
      // the same form as the topic.
      EXPECT_EQ(QFileInfo(url.toLocalFile()).fileName() + (url.hasFragment() ? "#" + url.fragment() : QString()),
                a.temakor);
      Letezik(a.temakor, a.nev);
    }
  }
  // Names the windows that must have been reached. The loop can't notice one that was never
  // registered, so it is checked here.
  for (const char* kell : {"FelhasznalokForm", "CegekForm", "NevjegyForm", "SzamlanyilvForm", "NavEllenorzesForm",
                           "FeladasKonyvelesnekForm", "GrafikonKimutForm", "TorzsfoForm", "BeallitasFoForm"})
    EXPECT_TRUE(bejart.contains(QString::fromLatin1(kell))) << kell << " was not walked: " << bejart.join(',').toStdString();
}

// These windows are only constructed, never shown, so each has to name its topic in its
// constructor.
TEST_F(SugoBejaras, WindowsOpenedFromOtherWindowsNameShippedPages) {
  // Declared before the list of windows, so it is destroyed after the form that was built with it.
  TPartnerSzuro partnerSzuro;
  std::vector<std::unique_ptr<TAblak>> ablakok;
  // Has to stay first, because the last check of this test reads it as ablakok[0].
  ablakok.emplace_back(new TSzamlaSzuresForm);
  ablakok.emplace_back(new TTigszuresForm);
  ablakok.emplace_back(new TPartnerSzuresForm(partnerSzuro));
  ablakok.emplace_back(new TTermekSzuresForm);
  ablakok.emplace_back(new TGrafikonSzuresForm);
  ablakok.emplace_back(new TFelhasznalokModForm);
  ablakok.emplace_back(new TJogosultsagokForm);
  ablakok.emplace_back(new TCegekModForm);
  ablakok.emplace_back(new TPartnerszerkForm);
  ablakok.emplace_back(new TTermekszerkForm);
  ablakok.emplace_back(new TMemoSzerkesztForm);
  ablakok.emplace_back(new TEmailSablonSzerkForm);
  ablakok.emplace_back(new TEmailKuldesBeallForm);
  ablakok.emplace_back(new TBizonylattombSzerkForm);
  ablakok.emplace_back(new TStilusBeallForm);
  ablakok.emplace_back(new TBoritekForm);
  ablakok.emplace_back(new TAfacsopmodForm);
  ablakok.emplace_back(new TSimplePanelForm);
  ablakok.emplace_back(new TVisszajaroForm);
  ablakok.emplace_back(new TKiegyenlitForm);
  ablakok.emplace_back(new TSzamlaKiallitTetelForm);
  ablakok.emplace_back(new TBizonylatAtarazasForm);
  for (const auto& a : ablakok) {
    ASSERT_FALSE(a->SugoTemakor().isEmpty()) << a->objectName().toStdString();
    Letezik(a->SugoTemakor(), a->objectName());
  }
  // The five filters share the page of general handling, at its place on filtering.
  EXPECT_EQ(ablakok[0]->SugoTemakor(), QStringLiteral("altalanos_kezeles.htm#szűrés"));
}

}  // namespace
