// The main program's side: starting a helper and waiting for it while events keep flowing.
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include "platform/process/helperrun.h"
#include "tests/helpers/httpsfixture.h"

namespace helpertest {
namespace {

using platform::HelperRun;

class RunHelper : public HttpsFixture {
 protected:
  // Counts timer ticks during the wait: the user interface would repaint as often.
  int ticks_ = 0;
  // Fires only while this thread's event loop runs, so a wait that blocked the thread would leave
  // ticks_ at 0.
  QTimer ticker_;
  void SetUp() override {
    // The timer starts after the base set-up, so that time does not count as ticks.
    HttpsFixture::SetUp();
    QObject::connect(&ticker_, &QTimer::timeout, [this] { ++ticks_; });
    ticker_.start(20);
  }
};

TEST_F(RunHelper, WaitsWhileEventsFlowAndFindsTheAnswer) {
  // Blanks in the folder and file names check that each path reaches the helper as one argument.
  const QString request = workPath("XML mappa/TOK 123.xml");
  const QString answer = workPath("XML mappa/TOK 123-ok.xml");
  writeFile(request, "<a/>");
  // An old answer lies ready; the new one has to take its place.
  writeFile(answer, "regi valasz");
  const HelperRun r = platform::runHelper(programDir(), "taxlink",
                                          {"charset:UTF-8", "file:" + request, "url:" + url("/ok?delay=400")}, answer,
                                          20000);
  EXPECT_EQ(r.outcome, HelperRun::Outcome::Finished);
  EXPECT_TRUE(r.answerPresent);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(readFile(answer).startsWith("Response Code: 200\r\n"));
  // The 400 ms delay leaves room for about 20 ticks of 20 ms; 5 allows for a slow machine.
  EXPECT_GE(ticks_, 5);
}

TEST_F(RunHelper, HangingHelperIsStoppedAtTheLimitAsMissingAnswer) {
  const QString request = workPath("QID1.xml");
  const QString answer = workPath("QID1-ok.xml");
  writeFile(request, "<QueryInvoiceDataRequest/>");
  QElapsedTimer clock;
  clock.start();
  const HelperRun r =
      platform::runHelper(programDir(), "taxlink", {"file:" + request, "url:" + url("/hang")}, answer, 1000);
  // Far above the limit of 1000 ms, to leave time for stopping the process, yet low enough to
  // notice a wait that ignores the limit.
  EXPECT_LT(clock.elapsed(), 10000);
  EXPECT_EQ(r.outcome, HelperRun::Outcome::TimedOut);
  // A helper stopped at the limit still counts as started; only NotStarted does not.
  EXPECT_TRUE(r.started());
  EXPECT_FALSE(r.answerPresent);
  EXPECT_FALSE(QFile::exists(answer));
  EXPECT_GE(ticks_, 10);
  // The limit callers use covers the helper's own limits.
  EXPECT_GT(platform::helperWaitLimitMs("taxlink"), platform::helperlimits::kTaxlinkTotalMs);
  EXPECT_EQ(platform::helperWaitLimitMs("webget"), 0);  // webget ends by its own speed limit
}

TEST_F(RunHelper, StaleAnswerIsGoneWhenTheHelperFailsOrCannotStart) {
  const QString request = workPath("MNI1.xml");
  const QString answer = workPath("MNI1-ok.xml");
  writeFile(request, "<a/>");
  writeFile(answer, "Response Code: 200\r\nregi");
  HelperRun r = platform::runHelper(programDir(), "taxlink", {"file:" + request, "url:https://127.0.0.1:9/x"}, answer, 20000);
  // Finished says that the process ended by itself, not that it succeeded. Nothing is expected to
  // listen on port 9, so failure shows in the exit code, the messages and the absent answer.
  EXPECT_EQ(r.outcome, HelperRun::Outcome::Finished);
  EXPECT_FALSE(r.answerPresent);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_FALSE(r.messages.isEmpty());
  EXPECT_FALSE(QFile::exists(answer));

  // The first run removed the file, so it is put back for the second.
  writeFile(answer, "Response Code: 200\r\nregi");
  // The work folder holds no helper program. The old answer must go even so, which means its
  // removal cannot be left to the helper.
  r = platform::runHelper(work_->path(), "taxlink", {"file:" + request, "url:" + url("/ok")}, answer, 20000);
  EXPECT_EQ(r.outcome, HelperRun::Outcome::NotStarted);
  EXPECT_FALSE(r.started());
  EXPECT_FALSE(r.answerPresent);
  EXPECT_FALSE(QFile::exists(answer));
  EXPECT_TRUE(requests().isEmpty());
}

}  // namespace
}  // namespace helpertest
