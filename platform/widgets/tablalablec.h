#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QTableView;

// The footer row of a grid: one text per column, drawn under the column wherever the user
// moved, sized or scrolled it, left out under a hidden column.
class TTablaLablec : public QWidget {
  Q_OBJECT

 public:
  explicit TTablaLablec(QTableView* tabla, QWidget* parent = nullptr);

  void Szoveg(int oszlop, const QString& szoveg, Qt::Alignment igazitas = Qt::AlignLeft);
  QString Szoveg(int oszlop) const;
  void Torles();  // every column empty
  // Where the column's text goes in the footer; empty under a hidden column.
  QRect Cella(int oszlop) const;
  // Where the column's text is drawn: a left-aligned text wider than its cell goes on over the
  // empty cells beside it ("Összesen:" under a narrow code column), as a spreadsheet's does.
  QRect SzovegHelye(int oszlop) const;
  // The text as shown there: cut at its end ("...") where it is still wider.
  QString LathatoSzoveg(int oszlop) const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QTableView* t_;
  QList<QPair<QString, Qt::Alignment>> cellak_;
};
