#include "platform/widgets/datumszerkeszto.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>

namespace {
const QString kForma = QStringLiteral("yyyy.MM.dd.");

bool Elvalaszto(QChar c) { return c == '.' || c == '-' || c == '/' || c == ' '; }

// A key that types into the text: digits and the separators of a date.
bool GepeloBillentyu(const QKeyEvent* e) {
  if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString t = e->text();
  return t.size() == 1 && (t.at(0).isDigit() || Elvalaszto(t.at(0)));
}
}  // namespace

DatumSzerkeszto::DatumSzerkeszto(QWidget* parent, const QDate& ures) : QDateEdit(parent) {
  setCalendarPopup(true);
  setDisplayFormat(kForma);
  setMinimumDate(ures);
  setMaximumDate(QDate(2099, 12, 31));
  setSpecialValueText(QStringLiteral(" "));
  // The typed text is read when the field is left or Enter is pressed, not at every key, so a
  // half-typed date is never turned into another one.
  setKeyboardTracking(false);
  setDate(ures);
  setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("2024.05.31.")) + 48);
  // The date edit moves the cursor between the parts of its format, and re-reads the text when
  // it does; a date typed freely has no such parts until it is read.
  QObject::disconnect(lineEdit(), &QLineEdit::cursorPositionChanged, nullptr, nullptr);
}

QDate DatumSzerkeszto::SzovegbolDatum(const QString& szoveg) {
  const QString t = szoveg.trimmed();
  if (t.isEmpty()) return QDate();
  for (QChar c : t)
    if (!c.isDigit() && !Elvalaszto(c)) return QDate();
  const QStringList reszek = t.split(QRegularExpression(QStringLiteral("[.\\-/ ]+")), Qt::SkipEmptyParts);
  int ev = 0, ho = 0, nap = 0;
  if (reszek.size() == 1 && reszek.at(0).size() == 8) {
    ev = reszek.at(0).left(4).toInt();
    ho = reszek.at(0).mid(4, 2).toInt();
    nap = reszek.at(0).mid(6, 2).toInt();
  } else if (reszek.size() == 3 && reszek.at(0).size() == 4 && reszek.at(1).size() <= 2 && reszek.at(2).size() <= 2) {
    ev = reszek.at(0).toInt();
    ho = reszek.at(1).toInt();
    nap = reszek.at(2).toInt();
  } else {
    return QDate();
  }
  const QDate d(ev, ho, nap);
  return d.isValid() ? d : QDate();
}

QValidator::State DatumSzerkeszto::validate(QString& input, int&) const {
  const QString t = input.trimmed();
  if (t.isEmpty()) return QValidator::Acceptable;
  int szamjegy = 0;
  for (QChar c : t) {
    if (c.isDigit())
      ++szamjegy;
    else if (!Elvalaszto(c))
      return QValidator::Invalid;
  }
  if (szamjegy > 8 || t.size() > 12) return QValidator::Invalid;
  const QDate d = SzovegbolDatum(t);
  return d.isValid() && d > minimumDate() && d <= maximumDate() ? QValidator::Acceptable : QValidator::Intermediate;
}

void DatumSzerkeszto::fixup(QString& input) const {
  const QDate d = SzovegbolDatum(input);
  if (d.isValid() && d > minimumDate() && d <= maximumDate()) input = d.toString(kForma);
}

QDateTime DatumSzerkeszto::dateTimeFromText(const QString& text) const {
  const QString t = text.trimmed();
  if (t.isEmpty()) return minimumDateTime();
  const QDate d = SzovegbolDatum(t);
  if (!d.isValid()) return dateTime();
  return QDateTime(d, QTime(0, 0));
}

QString DatumSzerkeszto::textFromDateTime(const QDateTime& dt) const { return dt.date().toString(kForma); }

bool DatumSzerkeszto::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

bool DatumSzerkeszto::event(QEvent* e) {
  // Tab and Shift+Tab leave the field, empty or not; the date edit would keep them to move
  // between the parts of its format (and keeps them for good while it is empty).
  // The calendar's keys belong to the field while it has the focus, also where the window
  // gives F4 to a button of its own.
  if (e->type() == QEvent::ShortcutOverride) {
    auto* k = static_cast<QKeyEvent*>(e);
    if ((k->key() == Qt::Key_F4 && !k->modifiers()) || (k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier))) {
      e->accept();
      return true;
    }
  }
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      const bool elore = k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier);
      QWidget::focusNextPrevChild(elore);
      return true;
    }
  }
  return QDateEdit::event(e);
}

void DatumSzerkeszto::keyPressEvent(QKeyEvent* e) {
  const int k = e->key();
  if ((k == Qt::Key_Down && (e->modifiers() & Qt::AltModifier)) || (k == Qt::Key_F4 && !e->modifiers())) {
    if (!isReadOnly()) NaptarMegnyitas();
    e->accept();
    return;
  }
  if (GepeloBillentyu(e) || k == Qt::Key_Backspace || k == Qt::Key_Delete || k == Qt::Key_Left || k == Qt::Key_Right ||
      k == Qt::Key_Home || k == Qt::Key_End) {
    if (isReadOnly() && (GepeloBillentyu(e) || k == Qt::Key_Backspace || k == Qt::Key_Delete)) return;
    QLineEdit* le = lineEdit();
    // The blank of an empty field is not text to type after.
    if (GepeloBillentyu(e) && le->text().trimmed().isEmpty()) le->clear();
    QApplication::sendEvent(le, e);
    return;
  }
  if ((k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown) && !e->modifiers() && Ures() &&
      !isReadOnly()) {
    // Stepping starts from today, not from the lowest date that stands for "empty".
    setDate(QDate::currentDate());
    selectAll();
    e->accept();
    return;
  }
  QDateEdit::keyPressEvent(e);
}

void DatumSzerkeszto::focusInEvent(QFocusEvent* e) {
  QDateEdit::focusInEvent(e);
  // Typing replaces what stands there, as in a text field.
  selectAll();
}

void DatumSzerkeszto::NaptarMegnyitas() {
  if (naptar_) return;
  auto* n = new QCalendarWidget(this);
  n->setObjectName(QStringLiteral("Naptar"));
  n->setWindowFlags(Qt::Popup);
  n->setAttribute(Qt::WA_DeleteOnClose);
  n->setLocale(QLocale(QLocale::Hungarian, QLocale::Hungary));
  n->setFirstDayOfWeek(Qt::Monday);
  n->setGridVisible(true);
  n->setDateRange(minimumDate().addDays(1), maximumDate());
  n->setSelectedDate(Ures() ? QDate::currentDate() : date());
  auto valaszt = [this, n](const QDate& d) {
    setDate(d);
    n->close();
    setFocus(Qt::PopupFocusReason);
    selectAll();
    emit editingFinished();
  };
  connect(n, &QCalendarWidget::activated, this, valaszt);
  connect(n, &QCalendarWidget::clicked, this, valaszt);
  naptar_ = n;
  n->adjustSize();
  QPoint hely = mapToGlobal(QPoint(0, height()));
  if (const QScreen* s = screen()) {
    const QRect r = s->availableGeometry();
    if (hely.y() + n->height() > r.bottom()) hely.setY(mapToGlobal(QPoint(0, 0)).y() - n->height());
    hely.setX(qBound(r.left(), hely.x(), qMax(r.left(), r.right() - n->width())));
  }
  n->move(hely);
  n->show();
  n->setFocus(Qt::PopupFocusReason);
}
