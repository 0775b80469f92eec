/*
 * Applies the session's colours and grid font size to finished widgets, offers the printout fonts
 * and builds and places popup menus. The colour and grid routines copy the session's values at the
 * time of the call, so they have to run again when a setting changes. A null window, grid, list or
 * menu to open is simply skipped.
 */
#include "core/common_megjelenes.h"

#include "platform/report/fonts.h"

#include <QComboBox>
#include <QCursor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QWidgetAction>
#include <QTableView>
#include <QWidget>
#include <cmath>

void GombSzinek(QWidget* ablak) {
  if (!ablak) return;
  const TMainFormState& m = Munkamenet();
  for (QWidget* w : ablak->findChildren<QWidget*>()) {
    // A button qualifies by inheriting AlakGomb beside QWidget; the cast crosses from one base to
    // the other and gives null for other widgets.
    AlakGomb* g = dynamic_cast<AlakGomb*>(w);
    if (!g) continue;
    g->szinBeallit(m.SzinGomb);
    g->arnyekSzinBeallit(m.SzinGomb);
    // The size alone marks the big buttons, so a window must have its final layout sizes before
    // this call.
    if (w->height() != 70) continue;
    g->nagyGombStilus();
    if (w->width() == 75) {
      g->szovegEltolas(0, 2);
      // Replaces the face colour set above, so it has to come later; the shade keeps the general
      // button colour.
      g->szinBeallit(m.SzinGombsav);
    } else if (w->width() == 178) {
      g->szovegEltolas(5, 0);
    }
  }
}

void RacsBetuk(QTableView* racs) {
  if (!racs) return;
  const int s = Munkamenet().TablazatBetumeret;
  QFont cim(QStringLiteral("Arial"));
  // Up to size 8 the body is Tahoma and the title Arial one point larger; from 9 both are Arial of
  // the same size.
  QFont torzs(s > 8 ? QStringLiteral("Arial") : QStringLiteral("Tahoma"));
  cim.setStyle(QFont::StyleNormal);
  cim.setBold(false);
  cim.setPointSize(s > 8 ? s : s + 1);
  torzs.setPointSize(qMax(1, s));
  racs->setFont(torzs);
  racs->horizontalHeader()->setFont(cim);
  // The row is the body text's line with a little room, stretched by the size's percentage.
  const int szazalek = s <= 8 ? 120 : (s == 9 ? 110 : 100);
  // At size 8, a font height of 13 gives 17, and 120 percent of that is 20.4, so rows are 20
  // pixels high.
  const int alap = QFontMetrics(torzs).height() + 4;
  const int magassag = static_cast<int>(std::lround(alap * szazalek / 100.0));
  // Lowered first where it exceeds the new height, so that small rows are allowed; qMin never
  // raises it.
  racs->verticalHeader()->setMinimumSectionSize(qMin(magassag, racs->verticalHeader()->minimumSectionSize()));
  racs->verticalHeader()->setDefaultSectionSize(magassag);
}

QStringList NyomtatasiBetutipusok() {
  return {QStringLiteral("Arial"),
          QStringLiteral("Arial Narrow"),
          QStringLiteral("Book Antiqua"),
          QStringLiteral("Calibri"),
          QStringLiteral("Garamond"),
          QStringLiteral("Helvetica Narrow"),
          QStringLiteral("Palatino Linotype"),
          QStringLiteral("Times New Roman"),
          QStringLiteral("Trebuchet MS")};
}

bool BetutipusTelepitve(const QString& nev) { return report::fontAvailable(nev); }

void BetutipusListaToltes(QComboBox* lista) {
  if (!lista) return;
  // Makes repeated calls free of duplicates, but also drops the selection, which the caller has to
  // restore.
  lista->clear();
  for (const QString& nev : NyomtatasiBetutipusok())
    if (BetutipusTelepitve(nev)) lista->addItem(nev);
}

QAction* MenuCim(QMenu* menu, const QString& szoveg) {
  auto* a = new QWidgetAction(menu);
  a->setText(szoveg);
  auto* l = new QLabel(szoveg, menu);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  l->setContentsMargins(8, 4, 8, 4);
  // Disabled, so that the keys pass it, but drawn in the enabled colour.
  QPalette p = l->palette();
  p.setColor(QPalette::Disabled, QPalette::WindowText, p.color(QPalette::Active, QPalette::WindowText));
  l->setPalette(p);
  // The action takes over the label, and the menu is the action's parent, so the title goes with
  // the menu.
  a->setDefaultWidget(l);
  a->setEnabled(false);
  menu->addAction(a);
  return a;
}

void GombMenu(QMenu* menu, const QWidget* gomb) {
  if (!menu) return;
  if (!gomb || gomb->rect().contains(gomb->mapFromGlobal(QCursor::pos()))) {
    menu->popup(QCursor::pos());
    return;
  }
  QPoint hely = gomb->mapToGlobal(QPoint(0, gomb->height()));
  if (const QScreen* s = gomb->screen()) {
    const QSize meret = menu->sizeHint();
    const QRect r = s->availableGeometry();
    // bottom() is the last pixel inside, hence the + 1. With 1040 usable pixels from 0, a 200 high
    // menu at 900 would end at 1100, so it moves above the button.
    if (hely.y() + meret.height() > r.bottom() + 1) hely.setY(gomb->mapToGlobal(QPoint(0, 0)).y() - meret.height());
    // The inner qMax keeps the range valid for a menu wider than the screen, which then starts at
    // the left edge.
    hely.setX(qBound(r.left(), hely.x(), qMax(r.left(), r.right() + 1 - meret.width())));
  }
  menu->popup(hely);
}
