#pragma once
// A text that works as a link: a left click (or Enter and Space when it has the focus) emits
// Kattintas; over it the cursor becomes the hand unless the program shows the hourglass.
#include <QLabel>

class LinkCimke : public QLabel {
  Q_OBJECT

 public:
  explicit LinkCimke(const QString& szoveg, QWidget* parent = nullptr);

 signals:
  void Kattintas();

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void Alahuzas(bool be);
};
