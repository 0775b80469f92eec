/*
 * Gathers printable keys into a string, shows it in a tooltip at the field, and hands it to the
 * callback when the pause timer runs out or another key ends the typing. Each gathered key
 * restarts the timer. A non-empty string is the only sign that gathering is under way, so both
 * opening and dropping clear it.
 */
#include "core/ui/gepelesgyujto.h"

#include <QKeyEvent>
#include <QToolTip>
#include <QWidget>

TGepelesGyujto::TGepelesGyujto(QWidget* mezo, std::function<void(const QString&)> nyitas, int szunetMs)
    : QObject(mezo), mezo_(mezo), nyitas_(std::move(nyitas)) {
  szunet_.setSingleShot(true);
  szunet_.setInterval(szunetMs);
  connect(&szunet_, &QTimer::timeout, this, &TGepelesGyujto::Most);
}

bool TGepelesGyujto::Billentyu(QKeyEvent* k) {
  const QString t = k->text();
  const bool nyomtathato = !t.isEmpty() && t[0].isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (nyomtathato) {
    szoveg_ += t;
    mutat();
    szunet_.start();
    return true;
  }
  if (!Gyujt()) return false;
  if (k->key() == Qt::Key_Escape) {
    Elvet();
  } else if (k->key() == Qt::Key_Backspace) {
    szoveg_.chop(1);
    if (Gyujt()) {
      mutat();
      szunet_.start();
    } else {
      Elvet();
    }
  } else {
    Most();
  }
  return true;
}

void TGepelesGyujto::Most() {
  szunet_.stop();
  if (!Gyujt()) return;
  // Copied and cleared before the callback, which may run a modal window: a key or a timeout
  // arriving meanwhile finds an empty state and cannot open a second picker with the same text.
  const QString szoveg = szoveg_;
  szoveg_.clear();
  QToolTip::hideText();
  nyitas_(szoveg);
}

QString TGepelesGyujto::Atvetel(const QString& sajat) {
  const QString szoveg = sajat.isEmpty() ? szoveg_ : sajat;
  Elvet();
  return szoveg;
}

void TGepelesGyujto::Elvet() {
  szunet_.stop();
  szoveg_.clear();
  QToolTip::hideText();
}

void TGepelesGyujto::mutat() {
  QToolTip::showText(mezo_->mapToGlobal(QPoint(0, mezo_->height())), QStringLiteral("Keresés: ") + szoveg_, mezo_);
}
