/*
 * Sets up the font and the Qt translation when the application object is built, and turns
 * exceptions escaping from event handlers into messages.
 */
#include "core/alkalmazas.h"

#include <QLibraryInfo>
#include <QTranslator>
#include <exception>

#include "core/mainform.h"
#include "platform/dialogs/dialogservice.h"

TAlkalmazas::TAlkalmazas(int& argc, char** argv) : QApplication(argc, argv) {
  KepernyoBetukeszlet();
  QtMagyarForditasBetoltese();
}

bool QtMagyarForditasBetoltese() {
  static QTranslator* forditas = nullptr;
  if (forditas) return true;
  auto* t = new QTranslator(QCoreApplication::instance());
  if (!t->load(QStringLiteral("qtbase_hu"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete t;
    return false;
  }
  QCoreApplication::installTranslator(t);
  // Remembered only after success, so a failed load is tried again at the next call.
  forditas = t;
  return true;
}

bool TAlkalmazas::notify(QObject* cel, QEvent* esemeny) {
  try {
    return QApplication::notify(cel, esemeny);
  } catch (const std::exception& e) {
    const QString uzenet = QString::fromLocal8Bit(e.what());
    // Without a main window, as during login, the message goes to the dialog service.
    if (TMainForm* f = MainForm())
      f->ApplicationEvents1Exception(uzenet);
    else
      platform::DialogService::instance().message(platform::MessageKind::Error, QStringLiteral("Hibaüzenet"), uzenet);
  }
  return false;
}
