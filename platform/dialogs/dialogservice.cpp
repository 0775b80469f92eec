/*
 * Shows message boxes, questions and file, folder and colour dialogs through one replaceable
 * service object. Callers reach it through instance(), which creates the widget version on first
 * need, while install() swaps the object held in the shared slot. The widget methods block until
 * the user answers and use the active window as parent. File filters pass through qtFilter() on
 * their way to Qt.
 */
#include "platform/dialogs/dialogservice.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace platform {
namespace {
std::unique_ptr<DialogService>& slot() {
  static std::unique_ptr<DialogService> s;
  return s;
}
}  // namespace

DialogService& DialogService::instance() {
  auto& s = slot();
  if (!s) s = std::make_unique<WidgetDialogService>();
  return *s;
}

// Passing nullptr empties the slot, so the next instance() call builds a new widget service. The
// result is null if no service existed yet, and the caller owns the previous one.
std::unique_ptr<DialogService> DialogService::install(std::unique_ptr<DialogService> service) {
  auto previous = std::move(slot());
  slot() = std::move(service);
  return previous;
}

// The qualified call bypasses virtual dispatch: a window whose exec() override leads here would
// otherwise call itself without end.
int WidgetDialogService::modal(QDialog& dialog) { return dialog.QDialog::exec(); }

// Text without a pipe is returned unchanged. "A|*.a;*.b|B|*.*" becomes "A (*.a *.b);;B (*.*)".
QString qtFilter(const QString& pipeFilter) {
  if (!pipeFilter.contains('|')) return pipeFilter;
  const QStringList parts = pipeFilter.split('|');
  QStringList out;
  // Steps over description and pattern pairs; a last part without a partner is dropped.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString pattern = parts[i + 1];
    pattern.replace(';', ' ');
    out << parts[i] + " (" + pattern + ")";
  }
  return out.join(";;");
}

void WidgetDialogService::message(MessageKind kind, const QString& caption, const QString& text) {
  QMessageBox::Icon icon = kind == MessageKind::Warning       ? QMessageBox::Warning
                           : kind == MessageKind::Information ? QMessageBox::Information
                                                              : QMessageBox::Critical;
  QMessageBox box(icon, caption, text, QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

Answer WidgetDialogService::question(const QString& caption, const QString& text, bool withCancel, bool defaultYes) {
  QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
  if (withCancel) buttons |= QMessageBox::Cancel;
  QMessageBox box(QMessageBox::Question, caption, text, buttons, QApplication::activeWindow());
  box.button(QMessageBox::Yes)->setText(QStringLiteral("Igen"));
  box.button(QMessageBox::No)->setText(QStringLiteral("Nem"));
  if (withCancel) box.button(QMessageBox::Cancel)->setText(QStringLiteral("Mégsem"));
  box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
  const int r = box.exec();
  // Without a Cancel button, Qt treats Escape as No, so Cancel is returned only when it was
  // offered.
  if (r == QMessageBox::Yes) return Answer::Yes;
  if (r == QMessageBox::No) return Answer::No;
  return Answer::Cancel;
}

QString WidgetDialogService::openFileName(const QString& caption, const QString& dir, const QString& filter) {
  return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, dir, qtFilter(filter));
}

QStringList DialogService::openFileNames(const QString& caption, const QString& dir, const QString& filter) {
  const QString f = openFileName(caption, dir, filter);
  // Cancelling must give an empty list, not a list holding one empty name.
  return f.isEmpty() ? QStringList() : QStringList{f};
}

QStringList WidgetDialogService::openFileNames(const QString& caption, const QString& dir, const QString& filter) {
  return QFileDialog::getOpenFileNames(QApplication::activeWindow(), caption, dir, qtFilter(filter));
}

QString WidgetDialogService::saveFileName(const QString& caption, const QString& proposedPath, const QString& filter) {
  return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, proposedPath, qtFilter(filter));
}

QString WidgetDialogService::existingDirectory(const QString& caption, const QString& dir) {
  return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, dir);
}

std::optional<QColor> WidgetDialogService::color(const QColor& initial) {
  const QColor c = QColorDialog::getColor(initial, QApplication::activeWindow());
  // Qt reports a cancelled colour dialog as an invalid colour.
  if (!c.isValid()) return std::nullopt;
  return c;
}

}  // namespace platform
