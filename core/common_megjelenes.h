#pragma once
// The looks that windows copy from the session: the colours of the shape buttons, the fonts
// and row height of grids, and the fonts offered for printouts.
#include <QString>
#include <QStringList>

#include "core/mainform_state.h"

class QAction;
class QMenu;
class QWidget;
class QComboBox;
class QTableView;

// A shape button of the widget layer (a coloured button with a shade); GombSzinek finds the
// window's buttons that have this interface.
class AlakGomb {
 public:
  virtual ~AlakGomb() = default;
  virtual QWidget* gombWidget() = 0;
  virtual void szinBeallit(TColor szin) = 0;
  virtual void arnyekSzinBeallit(TColor szin) = 0;
  // Flat shade, focusable and with a focus rectangle: the big buttons of the button bar.
  virtual void nagyGombStilus() = 0;
  // Where the caption sits relative to its usual place, in pixels.
  virtual void szovegEltolas(int jobbra, int lefele) = 0;
};

// Colours every shape button of the window from the session palette.
void GombSzinek(QWidget* ablak);

// Fonts and row height of a grid from the user's grid font size.
void RacsBetuk(QTableView* racs);

// The fonts a printout may use, in the order offered.
QStringList NyomtatasiBetutipusok();
// True when the font, or a font made to its measures, is installed here.
bool BetutipusTelepitve(const QString& nev);
// Fills the list with the printout fonts that are installed.
void BetutipusListaToltes(QComboBox* lista);

// A popup menu's bold title line: shown as normal text, never chosen (the arrow keys pass it).
QAction* MenuCim(QMenu* menu, const QString& szoveg);

// Opens a button's menu where the user is: at the mouse pointer when the button was clicked,
// under the button (above it where the screen ends) when a key pressed it.
void GombMenu(QMenu* menu, const QWidget* gomb);
