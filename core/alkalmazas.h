#pragma once
// The application object of the desktop program: an error that no routine caught on its way
// out of an event handler reaches the main window's error handler instead of ending the program.
// It also installs Qt's own Hungarian texts, so that file dialogs and standard buttons speak
// the program's language whatever the system's.
#include <QApplication>

class TAlkalmazas : public QApplication {
  Q_OBJECT

 public:
  TAlkalmazas(int& argc, char** argv);
  bool notify(QObject* cel, QEvent* esemeny) override;
};

// Installs Qt's Hungarian translation (qtbase_hu from Qt's translations folder) into the running
// application once; false when the file is not there (the package qt6-translations-l10n).
bool QtMagyarForditasBetoltese();
