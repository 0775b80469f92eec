#include "platform/process/helperrun.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace platform {

int helperWaitLimitMs(const QString& exeName) {
  using namespace helperlimits;
  const QString n = QFileInfo(exeName).completeBaseName().toLower();
  if (n == QLatin1String("taxlink")) return kTaxlinkTotalMs + kWaitMarginMs;
  if (n == QLatin1String("docpost")) return kDocpostTotalMs + kWaitMarginMs;
  return 0;  // webget ends by its own speed and read limits: the caller waits as long as it runs
}

HelperRun runHelper(const QString& programDir, const QString& exeName, const QStringList& args,
                    const QString& answerFile, int limitMs) {
  HelperRun run;
  if (limitMs <= 0) limitMs = helperWaitLimitMs(exeName);  // still 0: no limit of the caller's own

  // An answer left over from an earlier run must never be taken for this run's answer.
  if (!answerFile.isEmpty() && QFileInfo::exists(answerFile) && !QFile::remove(answerFile)) {
    run.messages = QStringLiteral("A korábbi válaszfájl nem törölhető: ") + answerFile;
    return run;
  }

  QProcess process;
  process.setProgram(helperProgramPath(programDir, exeName));
  process.setArguments(args);
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.start(QIODevice::ReadOnly);
  if (!process.waitForStarted()) {
    run.messages = process.errorString();
    return run;
  }

  QEventLoop loop;
  QTimer limit;
  limit.setSingleShot(true);
  bool timedOut = false;
  QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
    timedOut = true;
    loop.quit();
  });
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  if (limitMs > 0) limit.start(limitMs);
  // The helper may have ended before the loop started listening.
  if (process.state() != QProcess::NotRunning) loop.exec();  // returns at once when the program is ending

  if (process.state() != QProcess::NotRunning) {
    run.outcome = timedOut ? HelperRun::Outcome::TimedOut : HelperRun::Outcome::Interrupted;
    process.kill();
    process.waitForFinished(5000);
    // A stopped helper has no answer, whatever it left behind.
    if (!answerFile.isEmpty()) QFile::remove(answerFile);
  } else {
    run.outcome = HelperRun::Outcome::Finished;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.answerPresent = !answerFile.isEmpty() && QFileInfo::exists(answerFile);
  }
  run.messages = QString::fromUtf8(process.readAllStandardError()).trimmed();
  return run;
}

}  // namespace platform
