#pragma once
// The dialog service of the tests: every message is recorded and must have been expected;
// questions and file dialogs take their answers from queues. What is left over or missing
// fails the test.
#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <deque>
#include <functional>
#include <optional>

#include "platform/dialogs/dialogservice.h"

namespace testsupport {

struct RecordedMessage {
  platform::MessageKind kind;
  QString caption;
  QString text;
};

class ScriptedDialogs : public platform::DialogService {
 public:
  // Expect a message whose text contains `textPart` (empty: any text) with that caption.
  ScriptedDialogs& expectMessage(const QString& caption, const QString& textPart = QString());
  // Answer the next question (its text should contain textPart when given).
  ScriptedDialogs& answer(platform::Answer a, const QString& textPart = QString());
  ScriptedDialogs& fileName(const QString& path);  // next open/save/folder dialog; "" = cancel
  ScriptedDialogs& fileNames(const QStringList& paths);  // next many-files dialog; {} = cancel
  ScriptedDialogs& colour(std::optional<QColor> c);
  // Drive the next modal window: the action runs once it is shown and must close it.
  ScriptedDialogs& window(std::function<void(QDialog&)> action);
  // Runs while each message is shown (what the program holds then, it holds while a user reads it).
  ScriptedDialogs& whileMessageShown(std::function<void(const RecordedMessage&)> action);

  const QList<RecordedMessage>& messages() const { return messages_; }
  const QStringList& questions() const { return questions_; }
  // For each question asked: whether Yes was its default button.
  const QList<bool>& questionDefaultsYes() const { return questionDefaultsYes_; }
  // Fails the test for expectations never met (called by the guard's destructor).
  void verifyDone();

  void message(platform::MessageKind kind, const QString& caption, const QString& text) override;
  platform::Answer question(const QString& caption, const QString& text, bool withCancel, bool defaultYes) override;
  QString openFileName(const QString& caption, const QString& dir, const QString& filter) override;
  QStringList openFileNames(const QString& caption, const QString& dir, const QString& filter) override;
  QString saveFileName(const QString& caption, const QString& proposedPath, const QString& filter) override;
  QString existingDirectory(const QString& caption, const QString& dir) override;
  std::optional<QColor> color(const QColor& initial) override;
  // An unscripted modal window fails the test at once and is not shown.
  int modal(QDialog& dialog) override;

 private:
  struct Expect {
    QString caption, textPart;
  };
  struct Reply {
    platform::Answer a;
    QString textPart;
  };
  std::deque<Expect> expected_;
  std::deque<Reply> answers_;
  std::deque<QString> files_;
  std::deque<QStringList> fileLists_;
  std::deque<std::optional<QColor>> colours_;
  std::deque<std::function<void(QDialog&)>> windows_;
  std::function<void(const RecordedMessage&)> whileMessage_;
  QList<RecordedMessage> messages_;
  QStringList questions_;
  QList<bool> questionDefaultsYes_;
  QString nextFile(const QString& what);
};

// The scripted double in charge now (a DialogGuard's, else the strict one of the test run).
ScriptedDialogs& currentDialogs();

// The scripted double when the test installs none: every message, question or modal window
// fails the test at once instead of waiting for a user.
void installStrictDialogs();

// Installs a ScriptedDialogs for the scope of a test and checks it at the end.
class DialogGuard {
 public:
  DialogGuard();
  ~DialogGuard();
  ScriptedDialogs& operator*() { return *d_; }
  ScriptedDialogs* operator->() { return d_; }

 private:
  ScriptedDialogs* d_;
  std::unique_ptr<platform::DialogService> previous_;
};

}  // namespace testsupport
