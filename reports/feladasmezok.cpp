/*
 * Turns a line edit into a trigger for a browse callback: the edit is read-only, and an event
 * filter, created as its child and so destroyed with it, hands double-clicks and key presses to
 * the callback.
 */
#include "reports/feladasmezok.h"

#include <QEvent>
#include <QKeyEvent>

#include "core/mainform_state.h"

namespace {

class UtvonalSzuro : public QObject {
 public:
  UtvonalSzuro(QObject* parent, std::function<void()> tallozas) : QObject(parent), tallozas_(std::move(tallozas)) {}

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonDblClick) {
      tallozas_();
      return true;
    }
    if (e->type() == QEvent::KeyPress) {
      const auto* k = static_cast<QKeyEvent*>(e);
      switch (k->key()) {
        // Returning false leaves the key to the normal handling, so focus moves, Esc, F1 and F10
        // keep working.
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
        case Qt::Key_F1:
        case Qt::Key_F10:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
          return false;
        case Qt::Key_Return:
        case Qt::Key_Enter:
          if (Munkamenet().EnterNavigacio) return false;
          break;
        default:
          // Alt combinations pass through too, so label mnemonics and menu shortcuts still work.
          if (k->modifiers() & Qt::AltModifier) return false;
      }
      tallozas_();
      return true;
    }
    return QObject::eventFilter(o, e);
  }

 private:
  std::function<void()> tallozas_;
};

}  // namespace

void UtvonalMezo(QLineEdit* mezo, const std::function<void()>& tallozas) {
  mezo->setReadOnly(true);
  mezo->setMaxLength(255);
  mezo->installEventFilter(new UtvonalSzuro(mezo, tallozas));
}
