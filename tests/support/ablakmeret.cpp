/*
 * Measures a laid-out window and turns the numbers into a gtest result that names what does not
 * fit. One check holds the window's present size and its smallest possible size, each with a frame
 * added, against the screen limits. The other walks the child widgets and compares the width each
 * text needs with the width it was given.
 */
#include "tests/support/ablakmeret.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>

namespace testsupport {

::testing::AssertionResult ElferAKepernyon(const QWidget& ablak) {
  // Takes the larger of the real and the assumed frame in each dimension. Where no frame is drawn
  // the difference is 0x0, so 10x30 is used and the window itself may be at most 1014x570.
  const QSize keret = QSize(kKeretSzelesseg, kKeretMagassag).expandedTo(ablak.frameGeometry().size() - ablak.size());
  const QSize meret = ablak.size() + keret;
  // The layout's own minimum too: a window whose minimum size is set below it shows its rows
  // (the buttons) cut.
  QSize legkisebb = ablak.minimumSizeHint().expandedTo(ablak.minimumSize());
  if (ablak.layout()) legkisebb = legkisebb.expandedTo(ablak.layout()->totalMinimumSize());
  // A fixed-size layout holds the window at its size hint, so that hint replaces the minimums
  // gathered above instead of being merged with them.
  if (ablak.layout() && ablak.layout()->sizeConstraint() == QLayout::SetFixedSize) legkisebb = ablak.sizeHint();
  legkisebb += keret;
  auto tul = [](const QSize& s) { return s.width() > kKepernyoSzelesseg || s.height() > kKepernyoMagassag; };
  if (tul(meret) || tul(legkisebb))
    return ::testing::AssertionFailure() << ablak.objectName().toStdString() << " is " << meret.width() << "x"
                                         << meret.height() << ", at least " << legkisebb.width() << "x"
                                         << legkisebb.height() << " with its frame";
  return ::testing::AssertionSuccess();
}

namespace {
QString nev(const QWidget& w) { return w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName(); }
}  // namespace

::testing::AssertionResult SzovegekElfernek(const QWidget& ablak) {
  // Texts set since the last layout pass are measured where the layout puts them.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QStringList levagott;
  for (const QWidget* w : ablak.findChildren<QWidget*>()) {
    // Visibility is asked relative to the window, so children of a hidden page are skipped even if
    // they were not hidden themselves.
    if (!w->isVisibleTo(&ablak) || w->width() <= 0) continue;
    QString szoveg;
    int kell = 0, van = w->width();
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
      if (l->wordWrap() || l->text().isEmpty()) continue;
      szoveg = l->text();
      kell = l->minimumSizeHint().width();
    } else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
      if (b->text().isEmpty()) continue;
      szoveg = b->text();
      // The text and the icon or tick box beside it; a push button's own minimum width is
      // more than a short text needs.
      kell = b->fontMetrics().size(Qt::TextShowMnemonic, szoveg).width() +
             (b->icon().isNull() ? 0 : b->iconSize().width() + 4) + 6;
      // Check boxes and the like get 20 px more for the indicator, capped at the size hint: a 50
      // px text without an icon needs 50 + 6 + 20 = 76 px, or less if the hint is smaller.
      if (!qobject_cast<const QPushButton*>(b)) kell = qMin(kell + 20, b->sizeHint().width());
    } else if (const auto* c = qobject_cast<const QComboBox*>(w)) {
      if (c->isEditable() || c->currentText().isEmpty()) continue;
      QStyleOptionComboBox o;
      o.initFrom(c);
      o.editable = false;
      szoveg = c->currentText();
      // Only the edit field counts, since the arrow and the border take part of the combo box's
      // width.
      van = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c).width();
      kell = c->fontMetrics().horizontalAdvance(szoveg) + (c->itemIcon(c->currentIndex()).isNull() ? 0 : c->iconSize().width() + 4);
    } else if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
      if (g->title().isEmpty()) continue;
      szoveg = g->title();
      kell = g->fontMetrics().size(Qt::TextShowMnemonic, szoveg).width() + 8;
    } else {
      continue;
    }
    if (van < kell) levagott << QStringLiteral("%1 \"%2\" (%3 of %4 px)").arg(nev(*w), szoveg).arg(van).arg(kell);
  }
  if (levagott.isEmpty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ablak.objectName().toStdString() << " cuts " << levagott.join(QStringLiteral(", ")).toStdString();
}

}  // namespace testsupport
