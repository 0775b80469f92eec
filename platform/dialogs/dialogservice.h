#pragma once
// Every message box, question and file, folder or colour dialog goes through this one
// replaceable service, so that tests can script the answers and see every message.
#include <QColor>
#include <QString>
#include <QStringList>

class QDialog;
#include <memory>
#include <optional>

namespace platform {

enum class MessageKind { Warning, Information, Error };
enum class Answer { Yes, No, Cancel };

class DialogService {
 public:
  virtual ~DialogService() = default;

  virtual void message(MessageKind kind, const QString& caption, const QString& text) = 0;
  // A Yes/No question (buttons Yes and No; with cancel also Cancel).
  virtual Answer question(const QString& caption, const QString& text, bool withCancel = false,
                          bool defaultYes = true) = 0;
  // Empty result: cancelled.
  virtual QString openFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
  // Several existing files picked at once, in the dialog's order; empty: cancelled. A service
  // that has no such dialog offers the one-file dialog.
  virtual QStringList openFileNames(const QString& caption, const QString& dir, const QString& filter);
  virtual QString saveFileName(const QString& caption, const QString& proposedPath, const QString& filter) = 0;
  virtual QString existingDirectory(const QString& caption, const QString& dir) = 0;
  virtual std::optional<QColor> color(const QColor& initial) = 0;
  // Shows a window of the program modally and returns its result (the windows' exec() comes here).
  virtual int modal(QDialog& dialog) = 0;

  static DialogService& instance();
  // Replaces the service (tests); returns the previous one. nullptr restores the widget service.
  static std::unique_ptr<DialogService> install(std::unique_ptr<DialogService> service);
};

// The real one: QMessageBox and the Qt file and colour dialogs.
class WidgetDialogService : public DialogService {
 public:
  void message(MessageKind kind, const QString& caption, const QString& text) override;
  Answer question(const QString& caption, const QString& text, bool withCancel, bool defaultYes) override;
  QString openFileName(const QString& caption, const QString& dir, const QString& filter) override;
  QStringList openFileNames(const QString& caption, const QString& dir, const QString& filter) override;
  QString saveFileName(const QString& caption, const QString& proposedPath, const QString& filter) override;
  QString existingDirectory(const QString& caption, const QString& dir) override;
  std::optional<QColor> color(const QColor& initial) override;
  int modal(QDialog& dialog) override;
};

// Converts the "Leírás|*.ext|Leírás2|*.*" filter form of the program into Qt's form.
QString qtFilter(const QString& pipeFilter);

}  // namespace platform
