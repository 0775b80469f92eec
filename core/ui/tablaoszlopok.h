#pragma once
// The columns of a document's line grid (a QTableWidget) as the user's stored column layouts
// see them: fields in visual order, widths in characters. The user's moves and resizes are
// stored under the grid-layout name at once; Beallitas lays the columns out when the window
// opens: default order and widths, then the stored layout, then the columns the stored layout
// does not know placed after their anchor column.
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include "platform/widgets/racsmezo.h"

class QTableWidget;

class TTablaOszlopok : public QObject, public RacsMezoLista {
  Q_OBJECT

 public:
  struct Oszlop {
    QString mezo;
    QString felirat;
    int szelesseg;  // default width in characters
  };

  // Sets the titles, makes the columns movable and sizable and stores every change of the user.
  TTablaOszlopok(QTableWidget* tabla, QList<Oszlop> oszlopok, QString racsNev);

  int Karakter() const;  // one character's width in pixels
  int MezoOszlop(const QString& mezo) const;  // the field's column, -1 when the grid has none
  // Hides or shows a column (the settings' choice); not a change of the user's layout.
  void Rejtes(int oszlop, bool rejtett);
  // Lays the columns out (call after hiding the columns the settings leave out). `ujHelyek`:
  // (column, anchor) pairs; a shown column the stored layout does not name goes right after its
  // anchor. Without a stored layout the `nevOszlop` column takes the grid's width the others
  // leave (their scroll bar's too), down to 15 characters, so that every column is in sight,
  // and follows the grid's width until the user sizes or moves a column.
  void Beallitas(const QList<QPair<int, int>>& ujHelyek, int nevOszlop);

  QList<RacsMezo> mezok() const override;
  void mezoIndex(const QString& nev, int index) override;
  void mezoSzelesseg(const QString& nev, int szelesseg) override;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void NevOszlopIgazitas();
  QTableWidget* t_;
  const QObject* sorTerulet_ = nullptr;  // the grid's line area, whose resize the name column follows
  QList<Oszlop> o_;
  QString racsNev_;
  bool betoltes_ = false;
  bool kesz_ = false;  // laid out once: from then on a change is the user's
  bool kovet_ = false;  // no layout of the user's: the name column follows the grid's width
  int nevOszlop_ = -1;
};

// The current line of a line grid drawn in black on the palette's current-row colour (unless
// that colour is white); the line it leaves gets its own background back.
void AktualisSorSzinezes(QTableWidget* tabla);

