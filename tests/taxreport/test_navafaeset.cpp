// VAT cases of zero-rate VAT keys: elements, texts, codes, the short-name synonyms and the pick list.
#include <gtest/gtest.h>

#include "taxreport/navonlineszamla.h"

namespace {

// Pins the two-way mapping between the VAT case ids 1 to 19 and their texts. GetAfaCaseReason
// turns an id into an element name, a code or a text, as its three flags ask; GetAfaCaseReasonID
// leads back from a text or a short name to the id, with 0 for no match. AfaCaseFeltolt builds the
// list whose entries must survive that way back. The tests call static methods and keep no data
// between them, so their order does not matter.
TEST(NavAfaEset, ElementsAndTextForms) {
  const QStringList elemek{"vatExemption",  "vatExemption",  "vatExemption",  "vatExemption",  "vatExemption",
                           "vatExemption",  "vatOutOfScope", "vatOutOfScope", "vatOutOfScope", "vatOutOfScope",
                           "vatOutOfScope", "vatOutOfScope", "vatDomesticReverseCharge", "marginSchemeIndicator",
                           "marginSchemeIndicator", "marginSchemeIndicator", "marginSchemeIndicator", "noVatCharge", ""};
  for (int id = 1; id <= 19; ++id) EXPECT_EQ(TNavUnit::GetAfaCaseReason(id, true, false, false), elemek[id - 1]) << id;
  // Outside 1 to 19 the element falls back to that of id 18, while the code and text forms stay
  // empty. Id 19 is inside the range and has no element at all.
  for (int id : {0, -1, 20}) {
    EXPECT_EQ(TNavUnit::GetAfaCaseReason(id, true, false, false), "noVatCharge") << id;
    EXPECT_EQ(TNavUnit::GetAfaCaseReason(id, false, false, false), "") << id;
    EXPECT_EQ(TNavUnit::GetAfaCaseReason(id, false, true, false), "") << id;
    EXPECT_EQ(TNavUnit::GetAfaCaseReason(id, false, false, true), "") << id;
  }
  EXPECT_EQ(TNavUnit::GetAfaCaseReason(1, false, false, false), "Alanyi adómentes (AAM)");
  EXPECT_EQ(TNavUnit::GetAfaCaseReason(1, false, false, true), "Alanyi adómentes");
  EXPECT_EQ(TNavUnit::GetAfaCaseReason(1, false, true, true), "AAM");  // the code wins
  EXPECT_EQ(TNavUnit::GetAfaCaseReason(8, false, true, false), "HO");
  // Ids 8 and 12 share the code HO, so the code alone cannot lead back to both: the synonym table
  // gives 12 for HO and reaches 8 through TK and THK.
  EXPECT_EQ(TNavUnit::GetAfaCaseReason(12, false, true, false), "HO");
  EXPECT_EQ(TNavUnit::GetAfaCaseReason(8, false, false, true), "Területi hatályon kívül");
  EXPECT_EQ(TNavUnit::GetAfaCaseReason(9, false, true, false), "EUFAD37");
  EXPECT_EQ(TNavUnit::GetAfaCaseReason(14, false, true, false), "TRAVEL_AGENCY");
  EXPECT_EQ(TNavUnit::GetAfaCaseReason(19, false, true, false), "pl. napilap értékesítése");
  EXPECT_EQ(TNavUnit::GetAfaCaseReason(19, false, false, true), "ÁFA tv. 3/B melléklete szerint");
}

TEST(NavAfaEset, EveryShortNameOfTheSynonymTable) {
  const QList<QPair<QString, int>> esetek{
      {"AM", 1},      {"AAM", 1},       {"TM", 2},           {"TAM", 2},         {"MA", 2},      {"MAA", 2},
      {"EUA", 3},     {"KBAET", 3},     {"KBAUK", 4},        {"EAM", 5},         {"NAM", 6},     {"ÁKK", 7},
      {"AKK", 7},     {"ÁTK", 7},       {"ATK", 7},          {"TK", 8},          {"THK", 8},     {"EUFAD37", 9},
      {"EUFADE", 10}, {"EUE", 11},      {"HO", 12},          {"FAD", 13},        {"TRAVEL_AGENCY", 14},
      {"SECOND_HAND", 15}, {"ARTWORK", 16}, {"ANTIQUES", 17}, {"NFA", 18},       {"0%", 19},
      {" ákk ", 7},   {"eufad37", 9},   {"27%", 0},          {"0", 0},           {"KBA", 0},
  };
  // The text passed here would give 2 on its own, so a 0 for "KBA" proves that a non-blank short
  // name decides alone, even when unknown. It is trimmed and matched whole, without regard to
  // case.
  for (const auto& [nev, id] : esetek) EXPECT_EQ(TNavUnit::GetAfaCaseReasonID("Tárgyi adómentes", nev), id) << nev.toStdString();
}

TEST(NavAfaEset, TextsAsThePickListShowsThem) {
  for (int id = 1; id <= 19; ++id) {
    // Only the full texts of 13 and 19 are tried here, the short ones for the rest. The blank
    // short name counts as missing, which lets the text decide.
    const bool teljes = id == 13 || id == 19;
    EXPECT_EQ(TNavUnit::GetAfaCaseReasonID(TNavUnit::GetAfaCaseReason(id, false, false, !teljes), "  "), id) << id;
  }
  EXPECT_EQ(TNavUnit::GetAfaCaseReasonID("Tárgyi adómentes", ""), 2);
  EXPECT_EQ(TNavUnit::GetAfaCaseReasonID("Belföldi fordított adózás (FAD)", ""), 13);
  EXPECT_EQ(TNavUnit::GetAfaCaseReasonID("Belföldi fordított adózás", ""), 13);  // its short form still finds it
  EXPECT_EQ(TNavUnit::GetAfaCaseReasonID("Alanyi adómentes (FAD)", ""), 0);  // "(FAD)" asks for whole texts
  EXPECT_EQ(TNavUnit::GetAfaCaseReasonID("Alanyi adómentes (AAM)", ""), 0);
  EXPECT_EQ(TNavUnit::GetAfaCaseReasonID("alanyi adómentes", ""), 0);
  EXPECT_EQ(TNavUnit::GetAfaCaseReasonID("<Nincs megadva>", ""), 0);
}

TEST(NavAfaEset, PickList) {
  QStringList lista{"régi"};
  TNavUnit::AfaCaseFeltolt(lista);
  ASSERT_EQ(lista.size(), 19);
  EXPECT_EQ(lista[0], "<Nincs megadva>");
  EXPECT_EQ(lista[1], "Alanyi adómentes");
  EXPECT_EQ(lista[2], "ÁFA tárgyi hatályán kívül");
  EXPECT_EQ(lista[3], "ÁFA tv. 3/B melléklete szerint (pl. napilap értékesítése)");
  EXPECT_EQ(lista[4], "Belföldi fordított adózás (FAD)");
  EXPECT_EQ(lista[18], "Termékexport harmadik országba");
  QList<int> idk;
  for (const QString& s : lista) idk << TNavUnit::GetAfaCaseReasonID(s, "");
  // The entries do not follow the ids, so an index must be turned into an id through its text. Id
  // 8 is not offered.
  EXPECT_EQ(idk, (QList<int>{0, 1, 7, 19, 13, 6, 11, 3, 4, 9, 10, 12, 17, 15, 16, 14, 18, 2, 5}));
}

}  // namespace
