#pragma once
// The main window's panel that tells of a suspected slowdown or outage of the tax authority's
// service. The online-reporting module shows and hides it; while it shows, its title blinks.
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <functional>

class TUzemszunetPanel : public QFrame {
 public:
  explicit TUzemszunetPanel(QWidget* parent = nullptr);

  // Every 1000 ms while the panel is visible: the title alternates between white and the
  // accent colour; a hidden panel stops the timer.
  void BlinkTimerTimer();
  // "Bővebb információk megtekintése": a note, then the maker's page on outages.
  void UzemszunetLinkClick();
  // Colours of the run (the message panel's background, the panel link's colour).
  void SzinekBeallitasa();

  QLabel* UzemszunetCimLabel;
  QLabel* UzemszunetSzovegLabel;
  QLabel* UzemszunetLink;
  QToolButton* Image2;
  QTimer* BlinkTimer;
  // Opens a web page (QDesktopServices unless a test puts its own in place).
  std::function<bool(const QUrl&)> Megnyito;

 private:
  bool feher_ = true;
};
