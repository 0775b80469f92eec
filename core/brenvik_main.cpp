// The entry routine of the desktop program.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "brenvik_version.h"

// Shows an 800 by 720 window that holds only the program's name and version. The window lives on
// the stack, so it is destroyed before app when the event loop ends.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Oskavel Brenvik"));
  QApplication::setApplicationVersion(QStringLiteral(BRENVIK_VERSION));
  QMainWindow w;
  w.setObjectName(QStringLiteral("MainForm"));
  w.setWindowTitle(QStringLiteral("Oskavel Brenvik"));
  w.setCentralWidget(new QLabel(QStringLiteral("Oskavel Brenvik %1").arg(QStringLiteral(BRENVIK_VERSION))));
  w.resize(800, 720);
  w.show();
  return app.exec();
}
