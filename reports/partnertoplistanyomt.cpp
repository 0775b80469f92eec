/*
 * Describes the partner turnover printout: its fixed settings and its column layout. The layout
 * depends on the source's oszlopLathato, through which the list window hides the outstanding
 * amount when its rows are line sums.
 */
#include "reports/partnertoplistanyomt.h"

ListaNyomtatasTag TPartnertoplistanyomtForm::Tag() {
  return {QStringLiteral("PartnertoplistanyomtForm"),
          QStringLiteral("Partnerforgalom kimutatás nyomtatása"),
          QStringLiteral("Partnerforgalom kimutatás"),
          report::Orientation::Portrait,
          QStringLiteral("Partnerforgalom lista"),
          {},
          QStringLiteral(" partner )"),
          QStringLiteral("PARTNERTOPLISTA_NYOMTATAS"),
          ListaTizedes::Vegosszeg,
          QStringLiteral("kimutatas_partnerforgalom_nyomtatas.htm")};
}

QList<ListaOszlop> TPartnertoplistanyomtForm::Oszlopok() const {
  // A source without oszlopLathato shows the column; calling an empty std::function would throw.
  const bool kint = !Forras().oszlopLathato || Forras().oszlopLathato(QStringLiteral("KINTLEVOSEG"));
  auto penz = [](const char* nev, const QString& felirat, double bal, ListaOsszeg o) {
    return ListaOszlop{QString::fromLatin1(nev), felirat, QString::fromLatin1(nev), bal, 27, Qt::AlignRight, ListaTizedes::Penz, o, false};
  };
  // The amounts are laid out from the right edge (194 mm), 1 mm apart.
  const double jobb = 194, sz = 27, koz = 1;
  QList<ListaOszlop> l;
  l << ListaOszlop{QStringLiteral("UGYFELID"), QStringLiteral("Kód"), QStringLiteral("UGYFELID"), 0, 12, Qt::AlignRight,
                   ListaTizedes::Nincs, ListaOsszeg::Nincs, false};
  const int db = kint ? 4 : 3;
  // With four amounts the first starts at 194 - 108 - 3 = 83 and the name gets 69 mm; with three
  // it starts at 111 and the name gets 97 mm. The last amount ends at 194 either way, provided sz
  // stays equal to the width 27 written in penz.
  const double elsoBal = jobb - db * sz - (db - 1) * koz;
  l << ListaOszlop{QStringLiteral("UGYFELNEV"), QStringLiteral("Partner neve"), QStringLiteral("UGYFELNEV"), 13, elsoBal - 1 - 13,
                   Qt::AlignLeft, ListaTizedes::Nincs, ListaOsszeg::Nincs, true};
  l << penz("NETTO", QStringLiteral("Nettó"), elsoBal, ListaOsszeg::Netto)
    << penz("AFA", QStringLiteral("ÁFA"), elsoBal + (sz + koz), ListaOsszeg::Afa)
    << penz("BRUTTO", QStringLiteral("Bruttó"), elsoBal + 2 * (sz + koz), ListaOsszeg::Brutto);
  if (kint) l << penz("KINTLEVOSEG", QStringLiteral("Kintlévőség (Ft)"), elsoBal + 3 * (sz + koz), ListaOsszeg::Kintlevoseg);
  return l;
}
