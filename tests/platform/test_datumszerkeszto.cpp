// The date field from the keyboard: typing as a date is written, Tab out of it empty or not,
// the calendar by key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

#include "platform/widgets/datumszerkeszto.h"

namespace {

struct Ablak {
  QDialog d;
  QLineEdit* elotte = new QLineEdit(&d);
  DatumSzerkeszto* datum = new DatumSzerkeszto(&d);
  QLineEdit* utana = new QLineEdit(&d);
  Ablak() {
    auto* l = new QVBoxLayout(&d);
    l->addWidget(elotte);
    l->addWidget(datum);
    l->addWidget(utana);
    d.show();
    d.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
    datum->setFocus();
  }
};

TEST(DatumSzerkeszto, TypedDatesAsTheyAreWritten) {
  struct Eset {
    const char* gepelt;
    QDate vart;  // invalid: the previous value stays
  } esetek[] = {
      {"2026.01.01", QDate(2026, 1, 1)},  {"2026.01.01.", QDate(2026, 1, 1)}, {"20260315", QDate(2026, 3, 15)},
      {"2026.3.5", QDate(2026, 3, 5)},     {"2026-12-31", QDate(2026, 12, 31)}, {"2024.02.29", QDate(2024, 2, 29)},
      {"2023.02.29", QDate()},             {"2026.13.01", QDate()},           {"202601", QDate()},
  };
  for (const Eset& e : esetek) {
    Ablak a;
    a.datum->setDate(QDate(2020, 5, 6));
    // Tab enters the field; what is typed replaces its text.
    a.elotte->setFocus();
    QTest::keyClick(a.elotte, Qt::Key_Tab);
    ASSERT_TRUE(a.datum->hasFocus());
    QTest::keyClicks(a.datum, QString::fromLatin1(e.gepelt));
    QTest::keyClick(a.datum, Qt::Key_Tab);
    EXPECT_TRUE(a.utana->hasFocus()) << e.gepelt;
    EXPECT_EQ(a.datum->date(), e.vart.isValid() ? e.vart : QDate(2020, 5, 6)) << e.gepelt;
    EXPECT_EQ(a.datum->text(), a.datum->date().toString(QStringLiteral("yyyy.MM.dd."))) << e.gepelt;
  }
}

TEST(DatumSzerkeszto, TabLeavesAnEmptyFieldBothWaysAndLettersAreNotTyped) {
  Ablak a;
  ASSERT_TRUE(a.datum->Ures());
  QTest::keyClicks(a.datum, QStringLiteral("abc"));
  QTest::keyClick(a.datum, Qt::Key_Tab);
  EXPECT_TRUE(a.utana->hasFocus());
  EXPECT_TRUE(a.datum->Ures());
  a.datum->setFocus();
  QTest::keyClick(a.datum, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(a.elotte->hasFocus());
  // A filled field is emptied by deleting its text.
  a.datum->setDate(QDate(2026, 1, 2));
  a.datum->setFocus();
  QTest::keyClick(a.datum, Qt::Key_Delete);
  QTest::keyClick(a.datum, Qt::Key_Tab);
  EXPECT_TRUE(a.datum->Ures());
}

TEST(DatumSzerkeszto, CalendarOpensByKeyAndEnterChoosesItsDay) {
  for (auto billentyu : {std::pair{Qt::Key_F4, Qt::NoModifier}, std::pair{Qt::Key_Down, Qt::AltModifier}}) {
    Ablak a;
    a.datum->setDate(QDate(2026, 4, 10));
    a.datum->setFocus();
    QTest::keyClick(a.datum, billentyu.first, billentyu.second);
    QCalendarWidget* n = a.datum->Naptar();
    ASSERT_TRUE(n);
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(n->selectedDate(), QDate(2026, 4, 10));
    QWidget* cel = QApplication::focusWidget() ? QApplication::focusWidget() : n;
    QTest::keyClick(cel, Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : n, Qt::Key_Return);
    EXPECT_EQ(a.datum->date(), QDate(2026, 4, 11));
    EXPECT_FALSE(a.datum->Naptar() && a.datum->Naptar()->isVisible());
    EXPECT_TRUE(a.datum->hasFocus());
  }
  // Esc closes the calendar and changes nothing; an empty field's calendar starts on today; a
  // window's own F4 shortcut does not take the key from the field.
  Ablak a;
  int gyorsbillentyu = 0;
  auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), &a.d);
  QObject::connect(f4, &QShortcut::activated, [&] { ++gyorsbillentyu; });
  QTest::keyClick(a.datum, Qt::Key_F4);
  ASSERT_TRUE(a.datum->Naptar());
  EXPECT_EQ(a.datum->Naptar()->selectedDate(), QDate::currentDate());
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : a.datum->Naptar(), Qt::Key_Escape);
  QTest::qWait(10);
  EXPECT_FALSE(a.datum->Naptar() && a.datum->Naptar()->isVisible());
  EXPECT_TRUE(a.datum->Ures());
  EXPECT_EQ(gyorsbillentyu, 0);
}

}  // namespace
