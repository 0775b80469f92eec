/*
 * Turns a short VAT code into its case number by looking it up in a fixed table of spellings,
 * several of which can share a number.
 */
#include "core/afaesetkod.h"

#include <QList>
#include <QPair>
#include <QStringList>

int AfaEsetKodbol(const QString& rovidKod) {
  // Built once, at the first call. The entries must be in capitals, because the input is
  // capitalised before the comparison.
  static const QList<QPair<QStringList, int>> kodok{
      {{QStringLiteral("AM"), QStringLiteral("AAM")}, 1},
      {{QStringLiteral("TM"), QStringLiteral("TAM"), QStringLiteral("MA"), QStringLiteral("MAA")}, 2},
      {{QStringLiteral("EUA"), QStringLiteral("KBAET")}, 3},
      {{QStringLiteral("KBAUK")}, 4},
      {{QStringLiteral("EAM")}, 5},
      {{QStringLiteral("NAM")}, 6},
      {{QStringLiteral("ÁKK"), QStringLiteral("AKK"), QStringLiteral("ÁTK"), QStringLiteral("ATK")}, 7},
      {{QStringLiteral("TK"), QStringLiteral("THK")}, 8},
      {{QStringLiteral("EUFAD37")}, 9},
      {{QStringLiteral("EUFADE")}, 10},
      {{QStringLiteral("EUE")}, 11},
      {{QStringLiteral("HO")}, 12},
      {{QStringLiteral("FAD")}, 13},
      {{QStringLiteral("TRAVEL_AGENCY")}, 14},
      {{QStringLiteral("SECOND_HAND")}, 15},
      {{QStringLiteral("ARTWORK")}, 16},
      {{QStringLiteral("ANTIQUES")}, 17},
      {{QStringLiteral("NFA")}, 18},
      {{QStringLiteral("0%")}, 19},
  };
  // Upper-cased letter by letter, so that "ákk" meets "ÁKK".
  QString k = rovidKod.trimmed();
  // For example " tam " is trimmed and becomes "TAM", which gives 2.
  for (QChar& c : k) c = c.toUpper();
  for (const auto& [nevek, id] : kodok)
    if (nevek.contains(k)) return id;
  // An empty code ends here as well.
  return 0;
}
