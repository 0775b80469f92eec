// The update check and the system messages against the update site on loopback.
#include <QProcess>
#include <QStringEncoder>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/common.h"
#include "core/frissites.h"
#include "tests/helpers/httpsfixture.h"
#include "tests/support/scripteddialogs.h"

namespace helpertest {
namespace {

using platform::Answer;
using testsupport::DialogGuard;

// The information file is served in windows-1250, one byte per letter: "á" goes out as E1, not as
// the two bytes of UTF-8.
QByteArray cp1250(const QString& s) {
  QStringEncoder enc("windows-1250");
  return enc.encode(s);
}

class Frissites : public HttpsFixture {
 protected:
  void SetUp() override {
    HttpsFixture::SetUp();
    // The served folder belongs to the whole suite, so files of an earlier test would still be
    // answered.
    removeServedFiles();
    // Written after the base SetUp, which creates this test's settings environment.
    RegistryIr(0, QStringLiteral("Frissítés"), QStringLiteral("Webhely"), url("/files"));
    RegistryIr(0, QStringLiteral("Frissítés"), QStringLiteral("Honlap"), url("/honlap"));
    k_.programUtvonal = programDir();
    // Compared with the last number of the offered version: 3.0.0.1000 is current, 3.0.0.1001 is
    // newer.
    k_.programBuild = 1000;
    // ceg_ is read at each call, so a test may change it between two checks; a key it lacks gives
    // the caller's default.
    k_.cegBeallitas = [this](const QString& kulcs, const QString& alap) { return ceg_.value(kulcs, alap); };
    // The two callbacks below only record what would be opened or started and report success, so
    // no browser or installer runs.
    k_.megnyito = [this](const QUrl& u) {
      megnyitott_ << u.toString();
      return true;
    };
    k_.inditas = [this](const QString& program, const QStringList& args) {
      inditott_ = QStringList{program} + args;
      return true;
    };
  }

  void info(const QString& szoveg) { serveFile(QStringLiteral("!fajlinfo.txt"), cp1250(szoveg)); }
  // With the first flag false, the outcome is shown in message boxes; the tests of the silent
  // check pass true there.
  FrissitesEredmeny menubol() { return FrissitesKereses(k_, false, true, false); }
  FrissitesEredmeny uzenetek() { return FrissitesKereses(k_, true, false, true); }

  // A key pair made with openssl; the public half becomes the program's checking key.
  void kulcs() {
    // execute waits for openssl to end, so priv.pem is there when the second command reads it.
    ASSERT_TRUE(keys_.isValid());
    QProcess::execute("openssl", {"genpkey", "-algorithm", "ed25519", "-out", keys_.filePath("priv.pem")});
    QProcess::execute("openssl", {"pkey", "-in", keys_.filePath("priv.pem"), "-pubout", "-out", keys_.filePath("pub.pem")});
    RegistryIr(0, QStringLiteral("Frissítés"), QStringLiteral("Ellenőrző kulcs"), keys_.filePath("pub.pem"));
  }
  QByteArray alairas(const QByteArray& adat) {
    writeFile(keys_.filePath("adat"), adat);
    // Needs kulcs() first, for the private key. -rawin is given because Ed25519 signs the message
    // itself and not a digest made beforehand. If openssl fails on the first signing, the result
    // is empty.
    QProcess::execute("openssl", {"pkeyutl", "-sign", "-rawin", "-inkey", keys_.filePath("priv.pem"), "-in",
                                  keys_.filePath("adat"), "-out", keys_.filePath("adat.sig")});
    return readFile(keys_.filePath("adat.sig"));
  }

  FrissitesKornyezet k_;
  QMap<QString, QString> ceg_;
  QStringList megnyitott_;
  // The program name followed by its arguments; empty as long as nothing was started.
  QStringList inditott_;
  QTemporaryDir keys_;
};

TEST_F(Frissites, SameBuildIsCurrentAndANewerOneIsOfferedWithTheDetailBeforeIt) {
  info("1|3.0.0.1000\r\n");
  {
    DialogGuard d;
    d->expectMessage("Információ", "Jelenleg Ön a program legfrissebb verzióját használja!");
    EXPECT_EQ(menubol(), FrissitesEredmeny::Kesz);
  }
  EXPECT_EQ(FrissitesKereses(k_, true, true, false), FrissitesEredmeny::Kesz);  // silent: no box

  // The detail after the version line plays no part; declining twice switches the check off.
  info("DETAIL:1|2026.12.01|Új <br>számla|nézet\r\n1|3.0.0.1001\r\nDETAIL:1|2026.12.02|későbbi\r\n");
  {
    DialogGuard d;
    // In the detail text <br> becomes a carriage return and a bar inside the text disappears: "Új
    // <br>számla|nézet" is shown as "Új \rszámlanézet".
    d->answer(Answer::No, "Már elérhető a program új verziója (3.0.0.1001), mely az alábbi fejlesztéseket tartalmazza:\r\r"
                          "Új \rszámlanézet\r\rKívánja most feltelepíteni az új verziót?")
        .answer(Answer::No, "automatikusan értesítse");
    // Declining is not a failure: the result is the same as for a current program.
    EXPECT_EQ(menubol(), FrissitesEredmeny::Kesz);
    EXPECT_FALSE(d->questions().join("").contains("későbbi"));
  }
  // The default asked for is "1", so "0" proves that the second No was stored.
  EXPECT_EQ(RegistryOlvas(1, "Beállítások", "Frissítések keresése", "1"), "0");
}

TEST_F(Frissites, SystemMessagesByBuildRangeConditionsAndReadMark) {
  // The rows test both ends of 100-120, which belong to the range, and one build beyond each. The
  // last two lie inside it but fail one condition each, so both conditions must hold.
  struct Eset {
    int build;
    bool eszamla, nav;
    bool latja;
  } esetek[] = {{100, true, true, true},  {120, true, true, true},  {99, true, true, false},
                {121, true, true, false}, {110, false, true, false}, {110, true, false, false}};
  info("SYSMSG:1|100-120|ESZAMLA_1 NAVBEKOT_1|7|https://pelda.hu/hir|Törvényváltozás|\r\n");
  for (const Eset& e : esetek) {
    SCOPED_TRACE(e.build);
    k_.programBuild = e.build;
    ceg_["Szamlazasi mod"] = e.eszamla ? "ESZAMLA" : "PAPER";
    // An empty user name counts as not connected, which fails NAVBEKOT_1.
    ceg_["NAVONLINE-USER"] = e.nav ? "techuser" : "";
    megnyitott_.clear();
    DialogGuard d;
    // Yes opens the page but does not mark the message as read: number 7 is shown for build 100
    // and again for 120.
    if (e.latja) d->answer(Answer::Yes, "Törvényváltozás\r\rAz üzenet elolvasása után");
    EXPECT_EQ(uzenetek(), FrissitesEredmeny::Kesz);
    EXPECT_EQ(megnyitott_, e.latja ? QStringList{"https://pelda.hu/hir"} : QStringList{});
  }
  // No hides the number for good.
  k_.programBuild = 110;
  // The last row left the user name empty, so the conditions are set up again before the No is
  // tried.
  ceg_["Szamlazasi mod"] = "ESZAMLA";
  ceg_["NAVONLINE-USER"] = "techuser";
  {
    DialogGuard d;
    d->answer(Answer::No, "Törvényváltozás");
    uzenetek();
  }
  EXPECT_EQ(RegistryOlvas(1, "Rendszeruzenet", "Olvasott uzenet_7", "0"), "1");
  // No answer is scripted here, as message 7 must not come up again.
  DialogGuard d;
  EXPECT_EQ(uzenetek(), FrissitesEredmeny::Kesz);
}

TEST_F(Frissites, MessageWithoutClosingBarAndAnAddressThatIsNoWebPage) {
  info("SYSMSG:1|1-2000||8|file:///etc/passwd|Szöveg lezárás nélkül\r\nSYSMSG:1|1-2000||9||Második|\r\n");
  DialogGuard d;
  // The file address appears in the question but is only shown as text afterwards, never passed to
  // the opener. The message after it is still processed; its address is empty, so its question
  // offers no page.
  d->answer(Answer::Yes, "\r\rAz üzenet elolvasása után a program fel fogja navigálni erre az oldalra:\rfile:///etc/passwd")
      .expectMessage("Figyelmeztetés", "Látogassa meg az alábbi linket:\rfile:///etc/passwd")
      .answer(Answer::Yes, "Második\r\rSzeretné");
  EXPECT_EQ(uzenetek(), FrissitesEredmeny::Kesz);
  EXPECT_TRUE(d->questions().first().startsWith("Rendszerüzenet: \r\r"));  // the text itself reads as empty
  EXPECT_TRUE(megnyitott_.isEmpty());
}

TEST_F(Frissites, FailedChecksAreSilentAtStartUpAndOfferTheDownloadPageFromTheMenu) {
  // Each line has one field that is not a number where one is needed. The version line after it is
  // valid and names the running build, so the failure can come only from the bad line.
  for (const QString& hibas : {QString("SYSMSG:x|1-2|||a|b|"), QString("SYSMSG:1|1-z||3||a|"), QString("DETAIL:y|x|z")}) {
    SCOPED_TRACE(hibas.toStdString());
    info(hibas + "\r\n1|3.0.0.1000\r\n");
    DialogGuard d;
    EXPECT_EQ(FrissitesKereses(k_, true, true, true), FrissitesEredmeny::Sikertelen);
  }
  removeServedFiles();  // no information file at all
  DialogGuard d;
  d->answer(Answer::Yes, "Nem sikerült az Interneten keresztül történő kapcsolódás!")
      .expectMessage("Figyelmeztetés", "A frissítés telepítése előtt feltétlen lépjen ki a programból!");
  EXPECT_EQ(menubol(), FrissitesEredmeny::Sikertelen);
  // The page address is built from the Honlap setting, not from Webhely. The check still counts as
  // failed, although the user was sent to the page.
  EXPECT_EQ(megnyitott_, QStringList{url("/honlap") + "/frissites.php?programid=1"});
}

TEST_F(Frissites, OnlyASignedPackageIsHandedToTheInstaller) {
  // Must come before alairas, which signs with the key made here.
  kulcs();
  const QByteArray csomag("csomag tartalma");
  info("1|3.0.0.1001\r\n");
  serveFile(FrissitesCsomagNev("3.0.0.1001"), csomag);
  // The three dialogs that both attempts pass through before the package is judged.
  auto elfogad = [](DialogGuard& d) {
    d->answer(Answer::Yes, "Kívánja most feltelepíteni")
        .expectMessage("Figyelmeztetés", "minden felhasználó, minden gépen bezárta")
        .answer(Answer::Yes, "indulhat a telepítés");
  };
  // A signature of other content is refused; nothing is started.
  serveFile(FrissitesCsomagNev("3.0.0.1001") + ".sig", alairas("más tartalom"));
  {
    DialogGuard d;
    elfogad(d);
    // No declines the offer that follows the refusal.
    d->expectMessage("Figyelmeztetés", "aláírása").answer(Answer::No, "Nem sikerült");
    EXPECT_EQ(menubol(), FrissitesEredmeny::Sikertelen);
    EXPECT_TRUE(inditott_.isEmpty());
  }
  // Only the signature is replaced; the package is the same as before, so the signature alone
  // decides between the two outcomes.
  serveFile(FrissitesCsomagNev("3.0.0.1001") + ".sig", alairas(csomag));
  DialogGuard d;
  elfogad(d);
  EXPECT_EQ(menubol(), FrissitesEredmeny::TelepitoIndult);
  ASSERT_EQ(inditott_.size(), 5);
  EXPECT_EQ(inditott_.mid(0, 4), (QStringList{"pkexec", "apt-get", "install", "-y"}));
  EXPECT_TRUE(inditott_.last().endsWith("/brenvik_frissites_3_0_0_1001.deb"));
  // The started command must name a file holding exactly the signed bytes.
  EXPECT_EQ(readFile(inditott_.last()), csomag);
  // The package stays on disk after the call, since the installer would still have to read it, so
  // the test removes its folder.
  QDir(QFileInfo(inditott_.last()).path()).removeRecursively();
}

}  // namespace
}  // namespace helpertest
