#pragma once
// The application object of the desktop program: an error that no routine caught on its way
// out of an event handler reaches the main window's error handler instead of ending the program.
#include <QApplication>

class TAlkalmazas : public QApplication {
  Q_OBJECT

 public:
  TAlkalmazas(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* cel, QEvent* esemeny) override;
};
