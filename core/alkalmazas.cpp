#include "core/alkalmazas.h"

#include <exception>

#include "core/mainform.h"
#include "platform/dialogs/dialogservice.h"

bool TAlkalmazas::notify(QObject* cel, QEvent* esemeny) {
  try {
    return QApplication::notify(cel, esemeny);
  } catch (const std::exception& e) {
    const QString uzenet = QString::fromLocal8Bit(e.what());
    if (TMainForm* f = MainForm())
      f->ApplicationEvents1Exception(uzenet);
    else
      platform::DialogService::instance().message(platform::MessageKind::Error, QStringLiteral("Hibaüzenet"), uzenet);
  }
  return false;
}
