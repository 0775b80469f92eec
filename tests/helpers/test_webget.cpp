// webget against HTTPS servers on loopback.
#include <QFile>
#include <QFileInfo>

#include "platform/process/helperprotocol.h"
#include "tests/helpers/httpsfixture.h"

namespace helpertest {
namespace {

class Webget : public HttpsFixture {};

TEST_F(Webget, WritesTheBodyIntoTheFile) {
  const QString target = workPath("!fajlinfo.txt");
  writeFile(target, "regi tartalom, hosszabb mint az uj valasz teste ................................");
  // TLS names an old version: the program stays on TLS 1.2 or newer.
  const ProgramRun r = run("webget", {"file:" + target, "url:" + url("/ok"), "auth:dXNlcjpwdw==", "tls:1_0"});
  EXPECT_EQ(r.exitCode, 0) << r.stdErr.toStdString();
  EXPECT_EQ(readFile(target), okBody());
  EXPECT_EQ(filesIn(work_->path()), QStringList({"!fajlinfo.txt"}));
  const auto reqs = requests();
  ASSERT_EQ(reqs.size(), 1);
  EXPECT_EQ(reqs[0]["method"].toString(), "GET");
  EXPECT_EQ(header(reqs[0], "Authorization"), "Basic dXNlcjpwdw==");
  EXPECT_EQ(header(reqs[0], "User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
  EXPECT_EQ(header(reqs[0], "Accept"), "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
  EXPECT_TRUE(reqs[0]["tls"].toString() == "TLSv1.2" || reqs[0]["tls"].toString() == "TLSv1.3");
  // The AUTH value is never written out.
  EXPECT_FALSE(r.stdErr.contains("dXNlcjpwdw=="));
}

TEST_F(Webget, FailedDownloadLeavesNoFile) {
  const QString target = workPath("szamla.pdf");
  const QStringList urls = {url("/error"), url("/empty"), url("/redirect"), url("/nincs"), url("/truncated"),
                            url("/ok", "selfsigned"), url("/ok", "wronghost"), "https://127.0.0.1:9/ok",
                            "http://127.0.0.1:" + QString::number(port("good")) + "/ok"};
  for (const QString& u : urls) {
    SCOPED_TRACE(u.toStdString());
    writeFile(target, "egy korabbi letoltes");  // must not pass for this run's download
    const ProgramRun r = run("webget", {"file:" + target, "url:" + u, "auth:dXNlcjpwdw=="});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(r.stdErr.isEmpty());
    EXPECT_FALSE(r.stdErr.contains("dXNlcjpwdw=="));
    EXPECT_TRUE(filesIn(work_->path()).isEmpty()) << filesIn(work_->path()).join(',').toStdString();
  }
  // The server saw the first five only; the untrusted ones and plain HTTP got no request.
  EXPECT_EQ(requests().size(), 5);
}

TEST_F(Webget, RefusedArgumentsAndOwnLimitOnAHangingServer) {
  EXPECT_EQ(run("webget", {"url:" + url("/ok")}).stdErr.trimmed(), "Figyelem: Hibás paraméterezés!");
  EXPECT_EQ(run("webget", {"url:", "file:" + workPath("a.txt")}).stdErr.trimmed(), "Figyelem: Hibás paraméterezés!");
  EXPECT_EQ(run("webget", {"url:" + url("/ok"), "file:" + workPath("a.txt"), "auth:abc\r\nX-Masik: 1"}).stdErr.trimmed(),
            "Figyelem: Hibás paraméterezés!");
  EXPECT_EQ(run("webget", {}).stdErr.trimmed(), "Figyelem: Ez az alkalmazás önállóan nem futtatható!");
  EXPECT_TRUE(requests().isEmpty());

  // Limits divided by 100: the 60 s read limit becomes 0.6 s.
  QProcessEnvironment env;
  env.insert(platform::kHelperTestTimeDivisorEnv, "100");
  const ProgramRun r = run("webget", {"file:" + workPath("a.txt"), "url:" + url("/hang")}, env);
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.stdErr.contains("Időtúllépés")) << r.stdErr.toStdString();
  EXPECT_TRUE(filesIn(work_->path()).isEmpty());
}

TEST_F(Webget, SlowDownloadArrivesAndATrickleIsGivenUp) {
  // Limits divided by 300: the old whole-transfer limit would have been 2 s, the speed
  // limit now watches 1 s.
  QProcessEnvironment env;
  env.insert(platform::kHelperTestTimeDivisorEnv, "300");
  const ProgramRun slow = run("webget", {"file:" + workPath("nagy.bin"), "url:" + url("/slow?seconds=3")}, env);
  EXPECT_EQ(slow.exitCode, 0) << slow.stdErr.toStdString();
  EXPECT_EQ(QFileInfo(workPath("nagy.bin")).size(), 60000);

  const ProgramRun trickle = run("webget", {"file:" + workPath("lassu.bin"), "url:" + url("/trickle?seconds=20")}, env);
  EXPECT_EQ(trickle.exitCode, 1);
  EXPECT_TRUE(trickle.stdErr.contains("Időtúllépés")) << trickle.stdErr.toStdString();
  EXPECT_FALSE(QFileInfo::exists(workPath("lassu.bin")));
}

}  // namespace
}  // namespace helpertest
