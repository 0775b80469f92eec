#include "tests/support/ablakmeret.h"

#include <QLayout>

namespace testsupport {

::testing::AssertionResult ElferAKepernyon(const QWidget& ablak) {
  const QSize meret = ablak.frameGeometry().size();
  QSize legkisebb = ablak.minimumSizeHint().expandedTo(ablak.minimumSize());
  if (ablak.layout() && ablak.layout()->sizeConstraint() == QLayout::SetFixedSize) legkisebb = ablak.sizeHint();
  auto tul = [](const QSize& s) { return s.width() > kKepernyoSzelesseg || s.height() > kKepernyoMagassag; };
  if (tul(meret) || tul(legkisebb))
    return ::testing::AssertionFailure() << ablak.objectName().toStdString() << " is " << meret.width() << "x"
                                         << meret.height() << ", at least " << legkisebb.width() << "x"
                                         << legkisebb.height();
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
