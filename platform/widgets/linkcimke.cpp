/*
 * Turns mouse and key events of a label into one signal, and shows by an underline that the link
 * is under the pointer or has the focus.
 */
#include "platform/widgets/linkcimke.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

LinkCimke::LinkCimke(const QString& szoveg, QWidget* parent) : QLabel(szoveg, parent) {
  // Tab reaches the link, but a click does not move the focus to it.
  setFocusPolicy(Qt::TabFocus);
  setTextFormat(Qt::PlainText);
}

void LinkCimke::mouseReleaseEvent(QMouseEvent* e) {
  // Letting the button go outside the label cancels the click.
  if (e->button() == Qt::LeftButton && isEnabled() && rect().contains(e->position().toPoint())) {
    emit Kattintas();
    e->accept();
    return;
  }
  QLabel::mouseReleaseEvent(e);
}

void LinkCimke::keyPressEvent(QKeyEvent* e) {
  if (isEnabled() && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)) {
    emit Kattintas();
    e->accept();
    return;
  }
  QLabel::keyPressEvent(e);
}

void LinkCimke::enterEvent(QEnterEvent* e) {
  // The hourglass of a running step stays.
  if (!QGuiApplication::overrideCursor()) setCursor(Qt::PointingHandCursor);
  Alahuzas(true);
  QLabel::enterEvent(e);
}

void LinkCimke::leaveEvent(QEvent* e) {
  unsetCursor();
  // A link that has the focus stays underlined when the pointer leaves.
  Alahuzas(hasFocus());
  QLabel::leaveEvent(e);
}

void LinkCimke::focusInEvent(QFocusEvent* e) {
  Alahuzas(true);
  QLabel::focusInEvent(e);
}

void LinkCimke::focusOutEvent(QFocusEvent* e) {
  Alahuzas(false);
  QLabel::focusOutEvent(e);
}

void LinkCimke::Alahuzas(bool be) {
  QFont f = font();
  f.setUnderline(be);
  setFont(f);
}
