#pragma once
// A date field that may stay empty and works from the keyboard like any other field:
// - the date is typed as it is written, "2026.01.31." with or without the dots ("20260131"),
//   dashes or slashes also accepted; what does not read as a date brings the previous value
//   back when the field is left;
// - Tab and Shift+Tab leave the field (the arrows and the dots move inside it);
// - Alt+Down and F4 open the calendar (Enter or a click chooses, Esc closes it);
// - Delete or Backspace over the whole text empties it.
// Empty is the lowest date of the field, shown as a blank (its special-value text), so
// callers that compare with the minimum keep working.
#include <QDateEdit>
#include <QPointer>

#include <QCalendarWidget>

class DatumSzerkeszto : public QDateEdit {
  Q_OBJECT

 public:
  // `ures` is the value that stands for "no date"; the field starts empty.
  explicit DatumSzerkeszto(QWidget* parent = nullptr, const QDate& ures = QDate(1899, 12, 30));

  bool Ures() const { return date() == minimumDate(); }
  void Uresit() { setDate(minimumDate()); }
  // The open calendar, nullptr when none is open.
  QCalendarWidget* Naptar() const { return naptar_; }
  void NaptarMegnyitas();

  // Reads a typed date; an invalid date when the text is not one.
  static QDate SzovegbolDatum(const QString& szoveg);

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
  QDateTime dateTimeFromText(const QString& text) const override;
  QString textFromDateTime(const QDateTime& dt) const override;
  bool focusNextPrevChild(bool next) override;

 private:
  QPointer<QCalendarWidget> naptar_;
};
