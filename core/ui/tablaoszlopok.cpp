/*
 * Gives a plain QTableWidget movable, resizable columns whose layout is kept per user. The object
 * passes itself to RacsOszlopokBetolt and RacsOszlopokMent, and offers its columns through mezok,
 * mezoIndex and mezoSzelesseg. Header signals save the layout only once Beallitas has finished
 * (kesz_) and while no code is changing the columns (betoltes_). With no stored layout, kovet_
 * keeps the name column filling the free width until the user changes a column.
 * AktualisSorSzinezes is independent of the class and paints the current row of a table.
 */
#include "core/ui/tablaoszlopok.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

#include "core/common.h"
#include "core/mainform_state.h"

// The table is the QObject parent, so this object is deleted with it.
TTablaOszlopok::TTablaOszlopok(QTableWidget* tabla, QList<Oszlop> oszlopok, QString racsNev)
    : QObject(tabla), t_(tabla), o_(std::move(oszlopok)), racsNev_(std::move(racsNev)) {
  t_->setColumnCount(int(o_.size()));
  QStringList feliratok;
  for (const Oszlop& o : o_) feliratok << o.felirat;
  t_->setHorizontalHeaderLabels(feliratok);
  QHeaderView* h = t_->horizontalHeader();
  h->setSectionsMovable(true);
  h->setSectionResizeMode(QHeaderView::Interactive);
  for (auto jel : {&QHeaderView::sectionMoved, &QHeaderView::sectionResized})
    connect(h, jel, this, [this] {
      if (!kesz_ || betoltes_) return;
      kovet_ = false;  // the user's own layout from now on
      RacsOszlopokMent(*this, racsNev_);
    });
  t_->viewport()->installEventFilter(this);
  sorTerulet_ = t_->viewport();
}

// Hiding a column makes the header report a resize, which would be saved as the user's change
// without the flag. The earlier value is put back, so a call made during a load does not end that
// load's protection.
void TTablaOszlopok::Rejtes(int oszlop, bool rejtett) {
  const bool volt = betoltes_;
  betoltes_ = true;
  t_->setColumnHidden(oszlop, rejtett);
  betoltes_ = volt;
}

// Widths are stored in characters, not pixels: 140 pixels at 7 per character are kept as 20 and
// come back as 160 where a character takes 8. The minimum of 1 keeps the division in mezok valid.
int TTablaOszlopok::Karakter() const { return qMax(1, t_->fontMetrics().averageCharWidth()); }

int TTablaOszlopok::MezoOszlop(const QString& mezo) const {
  for (int i = 0; i < o_.size(); ++i)
    if (mezo.compare(o_[i].mezo, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// Lists the columns in their visual order. A hidden column has section size 0 and so gets width 0,
// which mezoSzelesseg ignores when it is given back.
QList<RacsMezo> TTablaOszlopok::mezok() const {
  QList<RacsMezo> l;
  const QHeaderView* h = t_->horizontalHeader();
  for (int v = 0; v < h->count(); ++v) {
    const int i = h->logicalIndex(v);
    RacsMezo m;
    m.nev = o_[i].mezo;
    m.felirat = o_[i].felirat;
    m.lathato = !t_->isColumnHidden(i);
    m.szelesseg = qRound(double(h->sectionSize(i)) / Karakter());
    l << m;
  }
  return l;
}

// The index is a visual position; an unknown field or a position outside the header changes
// nothing.
void TTablaOszlopok::mezoIndex(const QString& nev, int index) {
  const int i = MezoOszlop(nev);
  QHeaderView* h = t_->horizontalHeader();
  if (i >= 0 && index >= 0 && index < h->count()) h->moveSection(h->visualIndex(i), index);
}

void TTablaOszlopok::mezoSzelesseg(const QString& nev, int szelesseg) {
  const int i = MezoOszlop(nev);
  if (i >= 0 && szelesseg > 0) t_->setColumnWidth(i, szelesseg * Karakter());
}

void TTablaOszlopok::Beallitas(const QList<QPair<int, int>>& ujHelyek, int nevOszlop) {
  betoltes_ = true;
  QHeaderView* h = t_->horizontalHeader();
  for (int i = 0; i < o_.size(); ++i) {
    // Going upwards from 0 restores the designed order whatever the order was before, so the
    // stored layout starts from a known state.
    h->moveSection(h->visualIndex(i), i);
    // At least as wide as its title.
    const int cim = h->fontMetrics().horizontalAdvance(o_[i].felirat) + 16;
    t_->setColumnWidth(i, qMax(cim, o_[i].szelesseg * Karakter()));
  }
  const QString tarolt = RacsOszlopokBetolt(*this, racsNev_);
  if (!tarolt.isEmpty()) {
    for (const auto& [oszlop, utan] : ujHelyek) {
      // The separators on both sides make only a whole field name match, and the "|" put in front
      // lets the first entry match too. A column the stored layout already names keeps its stored
      // place.
      if (t_->isColumnHidden(oszlop) ||
          (QLatin1Char('|') + tarolt).contains(QLatin1Char('|') + o_[oszlop].mezo + QLatin1Char('&'), Qt::CaseInsensitive))
        continue;
      // moveSection takes the final position. Moving from 1 to behind 4 gives cel 5, but removing
      // the column shifts the others left, so it goes to 4; from 6 to behind 2, cel 3 is right as
      // it is.
      const int cel = h->visualIndex(utan) + 1;
      h->moveSection(h->visualIndex(oszlop), cel > h->visualIndex(oszlop) ? cel - 1 : cel);
    }
  } else {
    nevOszlop_ = nevOszlop;
    kovet_ = true;
    NevOszlopIgazitas();
  }
  betoltes_ = false;
  kesz_ = true;
}

// Gives the name column what the other visible columns leave. With a 900 pixel viewport, a hidden
// 17 pixel scroll bar and 600 pixels of other columns it gets 283, but never less than 15
// characters. A negative nevOszlop_ turns this off.
void TTablaOszlopok::NevOszlopIgazitas() {
  if (nevOszlop_ < 0) return;
  const bool volt = betoltes_;
  betoltes_ = true;
  QHeaderView* h = t_->horizontalHeader();
  int tobbi = 0;
  for (int i = 0; i < h->count(); ++i)
    if (i != nevOszlop_ && !t_->isColumnHidden(i)) tobbi += h->sectionSize(i);
  int hely = t_->viewport()->width() > 300 ? t_->viewport()->width() : 1000;
  // The lines' scroll bar comes with the lines: the columns leave it room from the start, so
  // that the last column is never pushed out of sight under a horizontal scroll bar.
  if (t_->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && !t_->verticalScrollBar()->isVisible())
    hely -= t_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, t_->verticalScrollBar());
  t_->setColumnWidth(nevOszlop_, qMax(15 * Karakter(), hely - tobbi));
  betoltes_ = volt;
}

bool TTablaOszlopok::eventFilter(QObject* o, QEvent* e) {
  // Until the user lays the columns out, the name column follows the grid's width. Only the
  // pointer is compared: the grid may be halfway through its destruction when its line area
  // reports its last events.
  if (kovet_ && o == sorTerulet_ && e->type() == QEvent::Resize) NevOszlopIgazitas();
  return QObject::eventFilter(o, e);
}

void AktualisSorSzinezes(QTableWidget* tabla) {
  constexpr int kSajatHatter = Qt::UserRole + 77;  // the background a line has of its own
  QObject::connect(tabla, &QTableWidget::currentCellChanged, tabla, [tabla](int sor, int, int elozo, int) {
    // Read at every move, so a changed palette colour shows from the next cell change.
    const TColor szin = Munkamenet().SzinAktualisSor;
    auto festes = [&](int r, bool aktualis) {
      for (int o = 0; o < tabla->columnCount(); ++o) {
        QTableWidgetItem* it = tabla->item(r, o);
        if (!it) continue;
        if (aktualis) {
          // Saved once only: a move within the same row paints it again, and the highlight would
          // otherwise be stored as the cell's own background.
          if (!it->data(kSajatHatter).isValid()) it->setData(kSajatHatter, it->background());
          it->setBackground(WindowsSzin(szin));
          it->setForeground(Qt::black);
        } else if (it->data(kSajatHatter).isValid()) {
          it->setBackground(it->data(kSajatHatter).value<QBrush>());
          // Clearing the mark lets the next highlight save whatever background the cell has by
          // then.
          it->setData(kSajatHatter, QVariant());
        }
      }
    };
    if (elozo >= 0 && elozo != sor) festes(elozo, false);
    // White (0xFFFFFF) counts as no highlight, leaving the row's own colours visible.
    if (sor >= 0 && szin != 0xFFFFFF) festes(sor, true);
  });
}
