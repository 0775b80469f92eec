/*
 * Supplies the fixed parts of the product turnover printout: the tag that the constructor hands to
 * the list printout base, and the columns the base obtains through the virtual Oszlopok. Nothing
 * is queried here; rows, totals and the common unit arrive in the source given to the constructor.
 */
#include "reports/termektoplistanyomt.h"

ListaNyomtatasTag TTermektoplistanyomtForm::Tag() {
  return {QStringLiteral("TermektoplistanyomtForm"),
          QStringLiteral("Tételforgalom kimutatás nyomtatása"),
          QStringLiteral("Tételforgalom kimutatás"),
          report::Orientation::Portrait,
          QStringLiteral("Termékforgalom lista"),
          {},
          QStringLiteral(" tétel )"),
          QStringLiteral("TERMEKTOPLISTA_NYOMTATAS"),
          ListaTizedes::Vegosszeg,
          QStringLiteral("kimutatas_tetelforgalom_nyomtatas.htm")};
}

QList<ListaOszlop> TTermektoplistanyomtForm::Oszlopok() const {
  const auto R = Qt::AlignRight;
  // The two numbers in an entry are left edge and width, laid out with a gap of 1: the name runs
  // from 15 to 77 and the quantity starts at 78. The last column ends at 194. The closing flag is
  // nyulik, set for the product name alone.
  return {{QStringLiteral("TERMEKID"), QStringLiteral("Sorszám"), QStringLiteral("TERMEKID"), 0, 14, R, ListaTizedes::Nincs, ListaOsszeg::Nincs, false},
          {QStringLiteral("TERMEKNEV"), QStringLiteral("Szolgáltatás/cikk neve"), QStringLiteral("TERMEKNEV"), 15, 62, Qt::AlignLeft,
           ListaTizedes::Nincs, ListaOsszeg::Nincs, true},
          {QStringLiteral("MENNYISEG"), QStringLiteral("Mennyiség"), QStringLiteral("MENNYISEG"), 78, 22, R, ListaTizedes::Mennyiseg,
           ListaOsszeg::Mennyiseg, false},
          {QStringLiteral("MEE"), QStringLiteral("Mee."), QStringLiteral("MEE"), 101, 10, Qt::AlignLeft, ListaTizedes::Nincs, ListaOsszeg::Mee, false},
          {QStringLiteral("NETTO"), QStringLiteral("Nettó"), QStringLiteral("NETTO"), 112, 26, R, ListaTizedes::Penz, ListaOsszeg::Netto, false},
          {QStringLiteral("AFA"), QStringLiteral("ÁFA"), QStringLiteral("AFA"), 139, 26, R, ListaTizedes::Penz, ListaOsszeg::Afa, false},
          {QStringLiteral("BRUTTO"), QStringLiteral("Bruttó"), QStringLiteral("BRUTTO"), 166, 28, R, ListaTizedes::Penz, ListaOsszeg::Brutto, false}};
}
