#pragma once
// Starting one helper program (taxlink, docpost, webget) and waiting for it while the user
// interface keeps painting and answering: the program is started directly with an argument
// list (no shell reads it), a stale answer file is removed before the start, and the wait ends
// when the helper outlives its own limits, which counts as a missing answer.
#include <QString>
#include <QStringList>

#include "platform/process/helperprotocol.h"

namespace platform {

struct HelperRun {
  enum class Outcome {
    Finished,     // the helper ended by itself
    NotStarted,   // it could not be started (or a stale answer file could not be removed)
    TimedOut,     // it ran past the limit and was stopped
    Interrupted,  // the program is ending; the helper was stopped
  };
  Outcome outcome = Outcome::NotStarted;
  // The answer (or downloaded) file exists after a helper that ended by itself.
  bool answerPresent = false;
  // The helper's exit status: 0 when it did its work; callers rely on answerPresent instead.
  int exitCode = -1;
  // What the helper wrote to standard error (its messages), or why it did not start.
  QString messages;

  bool started() const { return outcome != Outcome::NotStarted; }
};

// The wait limit a caller should give a helper: its longest run plus a margin; 0 for webget,
// which has no whole-transfer limit and ends by its own low-speed and read limits.
int helperWaitLimitMs(const QString& exeName);

// Runs programDir/SSL/exeName with the arguments (each a complete "name:value" argument, without
// quotes), in the current folder. answerFile (may be empty) is removed first and looked for
// afterwards. limitMs <= 0 takes helperWaitLimitMs(exeName) (0: no limit). Needs a QCoreApplication: the
// wait runs a local event loop.
HelperRun runHelper(const QString& programDir, const QString& exeName, const QStringList& args,
                    const QString& answerFile, int limitMs);

}  // namespace platform
