#include "tests/support/ablakmeret.h"

#include <QLayout>

namespace testsupport {

::testing::AssertionResult ElferAKepernyon(const QWidget& ablak) {
  const QSize keret = QSize(kKeretSzelesseg, kKeretMagassag).expandedTo(ablak.frameGeometry().size() - ablak.size());
  const QSize meret = ablak.size() + keret;
  // The layout's own minimum too: a window whose minimum size is set below it shows its rows
  // (the buttons) cut.
  QSize legkisebb = ablak.minimumSizeHint().expandedTo(ablak.minimumSize());
  if (ablak.layout()) legkisebb = legkisebb.expandedTo(ablak.layout()->totalMinimumSize());
  if (ablak.layout() && ablak.layout()->sizeConstraint() == QLayout::SetFixedSize) legkisebb = ablak.sizeHint();
  legkisebb += keret;
  auto tul = [](const QSize& s) { return s.width() > kKepernyoSzelesseg || s.height() > kKepernyoMagassag; };
  if (tul(meret) || tul(legkisebb))
    return ::testing::AssertionFailure() << ablak.objectName().toStdString() << " is " << meret.width() << "x"
                                         << meret.height() << ", at least " << legkisebb.width() << "x"
                                         << legkisebb.height() << " with its frame";
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
