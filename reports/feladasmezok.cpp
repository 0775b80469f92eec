#include "reports/feladasmezok.h"

#include <QEvent>
#include <QKeyEvent>

#include "core/mainform_state.h"

namespace {

const QDate kUres(1899, 12, 30);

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

QDateEdit* UresDatumMezo(QWidget* parent, const QString& nev) {
  auto* d = new QDateEdit(parent);
  d->setObjectName(nev);
  d->setCalendarPopup(true);
  d->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
  d->setMinimumDate(kUres);
  d->setSpecialValueText(QStringLiteral(" "));
  d->setDate(kUres);
  d->setMinimumWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("2024.05.31.")) + 48);
  return d;
}

QDate DatumMezoErtek(const QDateEdit* mezo) { return mezo->date() == kUres ? QDate() : mezo->date(); }

void DatumMezoBeallit(QDateEdit* mezo, const QDate& datum) { mezo->setDate(datum.isValid() ? datum : kUres); }

QMenu* IdoszakMenu(QWidget* parent, const std::function<void(const QString& nev)>& valasztas) {
  auto* m = new QMenu(parent);
  m->setObjectName(QStringLiteral("DatumPopup"));
  const char* honapok[] = {"Január", "Február", "Március",    "Április",  "Május",    "Június",
                           "Július", "Augusztus", "Szeptember", "Október", "November", "December"};
  auto elem = [&](const QString& felirat, const QString& nev) {
    QAction* a = m->addAction(felirat);
    a->setObjectName(nev);
    QObject::connect(a, &QAction::triggered, m, [valasztas, nev] { valasztas(nev); });
  };
  for (int i = 0; i < 12; ++i)
    elem(QString::fromUtf8(honapok[i]), QStringLiteral("DatumPopup_HO%1").arg(i + 1, 2, 10, QChar('0')));
  m->addSeparator();
  for (int i = 1; i <= 4; ++i) elem(QStringLiteral("%1. negyedév").arg(i), QStringLiteral("DatumPopup_N%1").arg(i));
  m->addSeparator();
  elem(QStringLiteral("1. félév"), QStringLiteral("DatumPopup_F1"));
  elem(QStringLiteral("2. félév"), QStringLiteral("DatumPopup_F2"));
  m->addSeparator();
  elem(QStringLiteral("Teljes év"), QStringLiteral("DatumPopup_EV"));
  return m;
}

void UtvonalMezo(QLineEdit* mezo, const std::function<void()>& tallozas) {
  mezo->setReadOnly(true);
  mezo->setMaxLength(255);
  mezo->installEventFilter(new UtvonalSzuro(mezo, tallozas));
}
