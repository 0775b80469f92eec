// Date period codes on a leap year, a common year and across a year end.
#include <gtest/gtest.h>

#include <QDateEdit>

#include "core/common_idoszak.h"

namespace {

// The time defaults to midnight, so an expected end such as d(2024, 12, 31) is the start of that
// day, not 23:59.
QDateTime d(int y, int m, int n, int h = 0, int min = 0) { return QDateTime(QDate(y, m, n), QTime(h, min)); }

// One case: the reference date goes in as the from date, and tol and ig are the period expected
// back.
struct Eset {
  QDateTime referencia;
  const char* kod;
  QDateTime tol, ig;
};

TEST(Idoszak, EveryCodeFromTheReferenceDate) {
  const QDateTime feb24 = d(2024, 2, 10, 14, 30);
  // The reference time 14:30 is dropped by every period except NAP, which keeps it at both ends.
  // 2100 has 28 days in February and 2000 has 29, because a century year is a leap year only if
  // 400 divides it. A prefix up to the underscore is ignored, so menu item names can be passed as
  // they are.
  const Eset esetek[] = {
      {feb24, "EV", d(2024, 1, 1), d(2024, 12, 31)},
      {feb24, "F1", d(2024, 1, 1), d(2024, 6, 30)},
      {feb24, "F2", d(2024, 7, 1), d(2024, 12, 31)},
      {feb24, "N1", d(2024, 1, 1), d(2024, 3, 31)},
      {feb24, "N2", d(2024, 4, 1), d(2024, 6, 30)},
      {feb24, "N3", d(2024, 7, 1), d(2024, 9, 30)},
      {feb24, "N4", d(2024, 10, 1), d(2024, 12, 31)},
      {feb24, "HO", d(2024, 2, 1), d(2024, 2, 29)},
      {d(2023, 2, 10), "HO", d(2023, 2, 1), d(2023, 2, 28)},
      {d(2023, 7, 4), "HO02", d(2023, 2, 1), d(2023, 2, 28)},
      {d(2100, 7, 4), "HO02", d(2100, 2, 1), d(2100, 2, 28)},
      {d(2000, 7, 4), "HO02", d(2000, 2, 1), d(2000, 2, 29)},
      {feb24, "HO01", d(2024, 1, 1), d(2024, 1, 31)},
      {feb24, "HO04", d(2024, 4, 1), d(2024, 4, 30)},
      {feb24, "HO12", d(2024, 12, 1), d(2024, 12, 31)},
      {feb24, "HO1", d(2024, 2, 1), d(2024, 2, 29)},  // not four characters: the reference month
      {d(2024, 12, 31, 23, 59), "HO", d(2024, 12, 1), d(2024, 12, 31)},
      {d(2024, 3, 10), "HET", d(2024, 3, 4), d(2024, 3, 10)},  // Sunday
      {d(2024, 3, 4), "HET", d(2024, 3, 4), d(2024, 3, 10)},   // Monday
      {d(2024, 2, 29), "HET", d(2024, 2, 26), d(2024, 3, 3)},
      {d(2025, 1, 1), "HET", d(2024, 12, 30), d(2025, 1, 5)},  // the week runs over the year end
      {d(2024, 2, 29, 14, 30), "NAP", d(2024, 2, 29, 14, 30), d(2024, 2, 29, 14, 30)},
      {feb24, "DatumPopup_N2", d(2024, 4, 1), d(2024, 6, 30)},
      {feb24, "Menu_HO03", d(2024, 3, 1), d(2024, 3, 31)},
  };
  for (const Eset& e : esetek) {
    // The from date carries the reference in and the start of the period out. The end begins at a
    // date outside every period, so a code that failed to set it would show.
    QDateTime tol = e.referencia, ig = d(1999, 1, 1);
    IdoszakBeallit(tol, ig, e.kod);
    EXPECT_EQ(tol, e.tol) << e.kod << " " << e.referencia.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(ig, e.ig) << e.kod << " " << e.referencia.toString(Qt::ISODate).toStdString();
  }
}

TEST(Idoszak, OtherCodesChangeNothing) {
  // Codes are case sensitive and must match exactly. HO13 and HO00 have the right length but no
  // such month, so they do not fall back to the reference month as HO1 does.
  for (const char* kod : {"ev", "ho", "XY", "", "HO13", "HO00", "HOxy", "Menu_", "NAPOK"}) {
    QDateTime tol = d(2024, 5, 6), ig = d(2024, 5, 9);
    IdoszakBeallit(tol, ig, kod);
    EXPECT_EQ(tol, d(2024, 5, 6)) << kod;
    EXPECT_EQ(ig, d(2024, 5, 9)) << kod;
  }
}

TEST(Idoszak, AnEmptyFromDateTakesToday) {
  const int ev = QDate::currentDate().year();
  // Default-constructed values are invalid dates, which is what counts as empty here.
  QDateTime tol, ig;
  IdoszakBeallit(tol, ig, "N3");
  EXPECT_EQ(tol, d(ev, 7, 1));
  EXPECT_EQ(ig, d(ev, 9, 30));
  QDateTime tol2, ig2;
  IdoszakBeallit(tol2, ig2, "NAP");
  // With no reference time to keep, NAP starts today at midnight, not at the current time.
  EXPECT_EQ(tol2, QDateTime(QDate::currentDate(), QTime(0, 0)));
  EXPECT_EQ(ig2, tol2);
}

TEST(Idoszak, DateEditsOfAFilterDialog) {
  QDateEdit tol, ig;
  tol.setDate(QDate(2023, 8, 15));
  ig.setDate(QDate(2023, 8, 20));
  IdoszakDatummezokre(&tol, &ig, "DatumPopup_HO02");
  EXPECT_EQ(tol.date(), QDate(2023, 2, 1));
  EXPECT_EQ(ig.date(), QDate(2023, 2, 28));

  // An edit that shows its empty text counts as no date: the period of today's year.
  tol.setMinimumDate(QDate(1900, 1, 1));
  tol.setSpecialValueText(" ");
  // QDateEdit shows its special text when the date equals the minimum. Read as a real date, it
  // would give the year 1900.
  tol.setDate(tol.minimumDate());
  IdoszakDatummezokre(&tol, &ig, "DatumPopup_EV");
  EXPECT_EQ(tol.date(), QDate(QDate::currentDate().year(), 1, 1));
  EXPECT_EQ(ig.date(), QDate(QDate::currentDate().year(), 12, 31));

  tol.setDate(tol.minimumDate());
  // An unknown code must not write today's date into the empty edit either.
  IdoszakDatummezokre(&tol, &ig, "DatumPopup_XX");
  EXPECT_EQ(tol.date(), tol.minimumDate());  // still empty
}

}  // namespace
