#pragma once
// The application object of the desktop program: an error that no routine caught on its way
// out of an event handler reaches the main window's error handler instead of ending the program.
// It also installs Qt's own Hungarian texts, so that file dialogs and standard buttons speak
// the program's language whatever the system's.
#include <QApplication>
#include <QFont>

class TAlkalmazas : public QApplication {
  Q_OBJECT

 public:
  TAlkalmazas(int& argc, char** argv);
  bool notify(QObject* cel, QEvent* esemeny) override;
};

// The screen's text is drawn with the font's full hinting. At the small default size of a
// desktop without a font setting of its own (9 points), the slight hinting that fontconfig
// chooses squeezes the accents of capital letters into a pixel row that reads as none
// ("TORLESEVEL" for "TÖRLÉSÉVEL"); the font's own instructions keep them apart. The test main
// calls it too, so that widths measured offscreen are the program's.
inline void KepernyoBetukeszlet() {
  QFont f = QApplication::font();
  f.setHintingPreference(QFont::PreferFullHinting);
  QApplication::setFont(f);
}

// Installs Qt's Hungarian translation (qtbase_hu from Qt's translations folder) into the running
// application once; false when the file is not there (the package qt6-translations-l10n).
bool QtMagyarForditasBetoltese();
