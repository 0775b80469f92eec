// Reporting states: their texts and the state check list of the filters.
#include <gtest/gtest.h>

#include "taxreport/navonlineszamla.h"

namespace {

// Checks the texts of the reporting states and the check list built for the filters, whose rows
// carry a value, a label and a tick. Codes are matched exactly, not by range: 1001 has no text and
// gives an empty string.
TEST(NavAllapot, TextsOfTheCodes) {
  EXPECT_EQ(TNavUnit::GetNAVStatusAllapot(1), "Beküldés alatt");
  EXPECT_EQ(TNavUnit::GetNAVStatusAllapot(80), "Hiba: Sikertelen beküldés");
  EXPECT_EQ(TNavUnit::GetNAVStatusAllapot(1020), "Beküldés érvénytelenítve");
  for (int kod : {0, 2, 999, -1, 1001}) EXPECT_EQ(TNavUnit::GetNAVStatusAllapot(kod), "") << kod;
}

TEST(NavAllapot, CheckListForTheFilterDialog) {
  TSzuresCsopArray tomb{{"x", "régi", true}};
  // Both containers start with an old entry, so 17 rows instead of 18 prove that the call replaces
  // their content.
  QStringList lista{"régi elem"};
  TNavUnit::NAVSTATUSCheckboxFeltoltes(tomb, lista, false);
  const QStringList ertekek{"NULL", "1",    "200",  "300", "350", "1000", "1005", "1010", "90",
                            "210",  "360", "1020", "510", "60",  "40",   "80",   "500"};
  ASSERT_EQ(tomb.size(), 17);
  for (int i = 0; i < 17; ++i) {
    EXPECT_EQ(tomb[i].Ertek, ertekek[i]);
    EXPECT_FALSE(tomb[i].Bejelolt);
    EXPECT_EQ(lista.value(i), tomb[i].Felirat);
  }
  EXPECT_EQ(lista.size(), 17);
  EXPECT_EQ(tomb[0].Felirat, "(Üres / Nem érintett)");
  EXPECT_EQ(tomb[16].Felirat, "Hiba: Sikertelen feldolgozás");
}

TEST(NavAllapot, FilterModeTicksThePendingStatesAndLeavesTheListAlone) {
  TSzuresCsopArray tomb;
  QStringList lista{"marad"};
  TNavUnit::NAVSTATUSCheckboxFeltoltes(tomb, lista, true);
  EXPECT_EQ(lista, QStringList{"marad"});
  QStringList bejelolt;
  for (const auto& r : tomb)
    if (r.Bejelolt) bejelolt << r.Ertek;
  // Twelve of the 17 rows are ticked, in list order; NULL, 1000, 1005, 1010 and 1020 stay
  // unticked.
  EXPECT_EQ(bejelolt, (QStringList{"1", "200", "300", "350", "90", "210", "360", "510", "60", "40", "80", "500"}));
}

}  // namespace
