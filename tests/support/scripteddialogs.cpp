/*
 * Stands in for the user: a test queues replies, and the program's dialog calls use them up in
 * order. A call that finds its queue empty records a test failure and returns a neutral value,
 * such as No or an empty path, so the test goes on without waiting. Messages and questions are
 * also recorded for the test to look at. DialogGuard puts such a double in charge for a scope,
 * checks it at the end and puts the former service back.
 */
#include "tests/support/scripteddialogs.h"

#include <QDialog>
#include <QTimer>

namespace testsupport {

ScriptedDialogs& ScriptedDialogs::expectMessage(const QString& caption, const QString& textPart) {
  expected_.push_back({caption, textPart});
  return *this;
}
ScriptedDialogs& ScriptedDialogs::answer(platform::Answer a, const QString& textPart) {
  answers_.push_back({a, textPart});
  return *this;
}
ScriptedDialogs& ScriptedDialogs::fileName(const QString& path) {
  files_.push_back(path);
  return *this;
}
ScriptedDialogs& ScriptedDialogs::fileNames(const QStringList& paths) {
  fileLists_.push_back(paths);
  return *this;
}
ScriptedDialogs& ScriptedDialogs::colour(std::optional<QColor> c) {
  colours_.push_back(c);
  return *this;
}

ScriptedDialogs& ScriptedDialogs::whileMessageShown(std::function<void(const RecordedMessage&)> action) {
  // Kept rather than queued: one action serves every later message until another call replaces it.
  whileMessage_ = std::move(action);
  return *this;
}

void ScriptedDialogs::message(platform::MessageKind kind, const QString& caption, const QString& text) {
  // Recorded before the action runs, so the action already finds this message in messages(). The
  // expectation is looked up only afterwards.
  messages_.push_back({kind, caption, text});
  if (whileMessage_) whileMessage_(messages_.back());
  if (expected_.empty()) {
    ADD_FAILURE() << "Unexpected message [" << caption.toStdString() << "]: " << text.toStdString();
    return;
  }
  const Expect e = expected_.front();
  // The expectation is used up even when the caption or text differs, so the next message is held
  // against the next one.
  expected_.pop_front();
  EXPECT_EQ(e.caption.toStdString(), caption.toStdString()) << "message: " << text.toStdString();
  if (!e.textPart.isEmpty()) {
    EXPECT_TRUE(text.contains(e.textPart)) << "expected text containing \"" << e.textPart.toStdString() << "\", got \""
                                           << text.toStdString() << "\"";
  }
}

platform::Answer ScriptedDialogs::question(const QString& caption, const QString& text, bool, bool defaultYes) {
  questions_ << caption + ": " + text;
  questionDefaultsYes_ << defaultYes;
  if (answers_.empty()) {
    ADD_FAILURE() << "Unexpected question [" << caption.toStdString() << "]: " << text.toStdString();
    return platform::Answer::No;
  }
  const Reply r = answers_.front();
  answers_.pop_front();
  if (!r.textPart.isEmpty()) {
    EXPECT_TRUE(text.contains(r.textPart)) << "question \"" << text.toStdString() << "\" lacks \""
                                           << r.textPart.toStdString() << "\"";
  }
  return r.a;
}

// Open, save and folder dialogs share one queue, so paths must be queued in the order the program
// asks for them, whatever the kind of dialog. A queued empty path is returned without a failure.
QString ScriptedDialogs::nextFile(const QString& what) {
  if (files_.empty()) {
    ADD_FAILURE() << "Unexpected " << what.toStdString() << " dialog";
    return QString();
  }
  const QString f = files_.front();
  files_.pop_front();
  return f;
}

QString ScriptedDialogs::openFileName(const QString&, const QString&, const QString&) { return nextFile("open"); }
QStringList ScriptedDialogs::openFileNames(const QString&, const QString&, const QString&) {
  // A one-file answer queued with fileName() also answers a many-files dialog.
  if (fileLists_.empty()) {
    const QString f = nextFile("open");
    // A cancelled dialog gives an empty list, not a list holding one empty name.
    return f.isEmpty() ? QStringList() : QStringList{f};
  }
  const QStringList l = fileLists_.front();
  fileLists_.pop_front();
  return l;
}
QString ScriptedDialogs::saveFileName(const QString&, const QString&, const QString&) { return nextFile("save"); }
QString ScriptedDialogs::existingDirectory(const QString&, const QString&) { return nextFile("folder"); }

std::optional<QColor> ScriptedDialogs::color(const QColor&) {
  if (colours_.empty()) {
    ADD_FAILURE() << "Unexpected colour dialog";
    return std::nullopt;
  }
  auto c = colours_.front();
  colours_.pop_front();
  return c;
}

ScriptedDialogs& ScriptedDialogs::window(std::function<void(QDialog&)> action) {
  windows_.push_back(std::move(action));
  return *this;
}

int ScriptedDialogs::modal(QDialog& dialog) {
  if (windows_.empty()) {
    ADD_FAILURE() << "Unexpected modal window " << dialog.objectName().toStdString() << " ("
                  << dialog.windowTitle().toStdString() << ")";
    return QDialog::Rejected;
  }
  auto action = std::move(windows_.front());
  // Removed before the dialog runs, so a modal window opened by the action takes the next entry.
  windows_.pop_front();
  // Queued before exec() blocks and run by its event loop. With the dialog as context, the call is
  // dropped if the dialog is destroyed first.
  QTimer::singleShot(0, &dialog, [action, &dialog] { action(dialog); });
  // The qualified call bypasses any exec() override in the dialog's own class.
  return dialog.QDialog::exec();
}

ScriptedDialogs& currentDialogs() { return dynamic_cast<ScriptedDialogs&>(platform::DialogService::instance()); }

void installStrictDialogs() { platform::DialogService::install(std::make_unique<ScriptedDialogs>()); }

void ScriptedDialogs::verifyDone() {
  for (const auto& e : expected_)
    ADD_FAILURE() << "Expected message never shown [" << e.caption.toStdString() << "]: " << e.textPart.toStdString();
  for (const auto& a : answers_) ADD_FAILURE() << "Prepared answer never used: " << a.textPart.toStdString();
  if (!windows_.empty()) ADD_FAILURE() << windows_.size() << " scripted modal window(s) never shown";
  // Emptied so that a second call does not report the same leftovers again.
  windows_.clear();
  expected_.clear();
  answers_.clear();
}

DialogGuard::DialogGuard() {
  auto d = std::make_unique<ScriptedDialogs>();
  d_ = d.get();
  previous_ = platform::DialogService::install(std::move(d));
}

DialogGuard::~DialogGuard() {
  // Must come before the reinstall: d_ does not own the double, which is no longer in charge after
  // it.
  d_->verifyDone();
  platform::DialogService::install(std::move(previous_));
}

}  // namespace testsupport
