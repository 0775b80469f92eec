/*
 * Draws a strip of bold texts lined up with the columns of a table view. Texts and alignments are
 * kept by logical column, while positions are read from the view's header whenever they are
 * needed, so no geometry is stored here. Painting first finds the room a text may use, then cuts
 * the text to that room.
 */
#include "platform/widgets/tablalablec.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

TTablaLablec::TTablaLablec(QTableView* tabla, QWidget* parent) : QWidget(parent), t_(tabla) {
  setObjectName(tabla->objectName() + QStringLiteral("Lablec"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  QHeaderView* h = t_->horizontalHeader();
  // A repaint is enough after a move, resize or scroll, because painting works out the positions
  // afresh.
  auto frissit = [this] { update(); };
  connect(h, &QHeaderView::sectionMoved, this, frissit);
  connect(h, &QHeaderView::sectionResized, this, frissit);
  connect(h, &QHeaderView::geometriesChanged, this, frissit);
  connect(t_->horizontalScrollBar(), &QScrollBar::valueChanged, this, frissit);
}

void TTablaLablec::Szoveg(int oszlop, const QString& szoveg, Qt::Alignment igazitas) {
  if (oszlop < 0) return;
  while (cellak_.size() <= oszlop) cellak_.append({QString(), Qt::AlignLeft});
  // The loop above filled the gap with empty left-aligned entries, so this index exists: column 4
  // on an empty list gives five entries.
  cellak_[oszlop] = {szoveg, igazitas};
  update();
}

QString TTablaLablec::Szoveg(int oszlop) const {
  return oszlop >= 0 && oszlop < cellak_.size() ? cellak_[oszlop].first : QString();
}

void TTablaLablec::Torles() {
  // The alignments and the length of the list stay.
  for (auto& c : cellak_) c.first.clear();
  update();
}

QSize TTablaLablec::sizeHint() const { return {100, fontMetrics().height() + 8}; }

QRect TTablaLablec::Cella(int oszlop) const {
  const QHeaderView* h = t_->horizontalHeader();
  if (oszlop < 0 || oszlop >= h->count() || t_->isColumnHidden(oszlop)) return {};
  // Columns sit where the grid's viewport shows them; the footer lies level with the grid.
  const int eltolas = t_->viewport()->mapToGlobal(QPoint(0, 0)).x() - mapToGlobal(QPoint(0, 0)).x();
  // With the viewport 30 pixels right of the footer's left edge, a section at viewport position 0
  // lands at x = 30.
  return {eltolas + h->sectionViewportPosition(oszlop), 0, h->sectionSize(oszlop), height()};
}

QRect TTablaLablec::SzovegHelye(int oszlop) const {
  QRect hely = Cella(oszlop);
  if (hely.isEmpty() || Szoveg(oszlop).isEmpty()) return hely;
  const Qt::Alignment igazitas = cellak_[oszlop].second;
  if (igazitas & (Qt::AlignRight | Qt::AlignHCenter)) return hely;
  QFont f = font();
  f.setBold(true);
  // The 6 covers the 3-pixel margins that paintEvent leaves on both sides.
  const int kell = QFontMetrics(f).horizontalAdvance(Szoveg(oszlop)) + 6;
  const QHeaderView* h = t_->horizontalHeader();
  // Neighbours are taken in visual order, as columns may have been moved: a 40-pixel cell needing
  // 70 takes empty neighbours of 20 and 25 and stops at 85.
  for (int v = h->visualIndex(oszlop) + 1; v < h->count() && hely.width() < kell; ++v) {
    const int o = h->logicalIndex(v);
    if (t_->isColumnHidden(o)) continue;
    if (!Szoveg(o).isEmpty()) break;
    hely = hely.united(Cella(o));
  }
  return hely;
}

QString TTablaLablec::LathatoSzoveg(int oszlop) const {
  QFont f = font();
  f.setBold(true);
  return QFontMetrics(f).elidedText(Szoveg(oszlop), Qt::ElideRight, SzovegHelye(oszlop).width() - 6);
}

void TTablaLablec::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().button());
  p.setPen(palette().mid().color());
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  QFont f = font();
  f.setBold(true);
  p.setFont(f);
  p.setPen(palette().buttonText().color());
  for (int o = 0; o < cellak_.size(); ++o) {
    const QRect cella = SzovegHelye(o);
    if (cellak_[o].first.isEmpty() || cella.isEmpty()) continue;
    p.setClipRect(cella.intersected(rect()));
    // A text wider than its room is cut visibly at its end ("..."), never at its start.
    p.drawText(cella.adjusted(3, 0, -3, 0), int(cellak_[o].second | Qt::AlignVCenter), LathatoSzoveg(o));
  }
}
