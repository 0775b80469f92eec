#pragma once
// The frame every window of the program has: a header band with picture and title, an accent
// line under it, the window's own content, and a button bar at the bottom.
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

struct AblakSzinek {
  QColor ablak, fejlec, fejlecSzoveg, kiemeles, gombsav, gomb;
};

class AblakKeret {
 public:
  // Builds the frame into `ablak` (which must not have a layout yet).
  explicit AblakKeret(QWidget* ablak);
  QFrame* FejlecPanel;
  QLabel* Image1;
  QLabel* AblakFejFelirat;
  QFrame* KiemelesVonal;
  QWidget* Tartalom;        // the window's own controls go here
  QVBoxLayout* TartalomLayout;
  QFrame* GombPanel;
  QHBoxLayout* GombLayout;

  void Cim(const QString& szoveg);
  void Kep(const QPixmap& kep);
  // A button of the bar, right-aligned in the order added; the key label is part of the text.
  QPushButton* Gomb(const QString& objektumNev, const QString& felirat, const QKeySequence& billentyu = QKeySequence());
  void Szinek(const AblakSzinek& sz);
  // Fits the bar into `szelesseg` pixels when its buttons are too wide for it: first without the
  // buttons' pictures, then with narrower gaps, then with each key label under its caption.
  // A bar that fits is left alone.
  void GombsorIgazitas(int szelesseg);

 private:
  QWidget* ablak_;
};
