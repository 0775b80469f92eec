/*
 * Works out the figures of a line from the undiscounted unit price outward: the discounted price
 * is rounded first, the line amount of the pricing mode is taken from that rounded price, and the
 * opposite amount and the VAT follow from it. A typed amount is turned back into a unit price and
 * goes through the same calculation. Repricing a stored line keeps the same order of roundings.
 */
#include "invoicing/tetelszamitas.h"

#include <cmath>

#include "core/common_kerekites.h"

namespace {
bool Veges(const TetelArak& t) {
  return std::isfinite(t.egysegar) && std::isfinite(t.netto) && std::isfinite(t.afa) && std::isfinite(t.brutto) &&
         std::isfinite(t.origEgysegar);
}
void Alaphelyzet(TetelArak& t) {
  const double kedvezmeny = t.kedvezmeny;
  t = TetelArak{};
  // The discount outlives the reset, while the quantity returns to 1 and the prices and amounts to
  // 0.
  t.kedvezmeny = kedvezmeny;
}
}  // namespace

bool TetelSzamitasOrigbol(TetelArak& t, bool bruttoMod, int u, int s, double kulcs) {
  // Before rounding, 1000 with a discount of 15 gives 850, and with -10 it gives 1100.
  t.egysegar = Kerekites(u, t.origEgysegar - t.origEgysegar * (t.kedvezmeny / 100));
  if (!bruttoMod) {
    t.netto = Kerekites(s, t.mennyiseg * t.egysegar);
    t.brutto = Kerekites(s, t.netto + AfaOsszegNettobol(s, t.netto, kulcs));
  } else {
    t.brutto = Kerekites(s, t.mennyiseg * t.egysegar);
    t.netto = NettoBruttobol(s, t.brutto, kulcs);
    // At 0 decimals the line's VAT is always the rounded VAT of its net.
    if (s == 0) t.brutto = Kerekites(0, t.netto + AfaOsszegNettobol(0, t.netto, kulcs));
  }
  t.afa = t.brutto - t.netto;
  if (Veges(t)) return true;
  Alaphelyzet(t);
  return false;
}

bool TetelSzamitasOsszegbol(TetelArak& t, bool bruttoMod, int u, int s, double kulcs, double beirtOsszeg) {
  // Both cases would divide by zero. Otherwise a typed 1700 with quantity 2 and discount 15 gives
  // 1700 / 2 / 0.85 = 1000.
  if (t.mennyiseg != 0 && t.kedvezmeny != 100) {
    t.origEgysegar = Kerekites(u, beirtOsszeg / t.mennyiseg / (1 - t.kedvezmeny / 100));
  } else {
    (bruttoMod ? t.brutto : t.netto) = 0;
  }
  // The rounded unit price may not reproduce the typed amount: 100 for quantity 3 at u = 0 gives
  // 33, and the line becomes 99.
  return TetelSzamitasOrigbol(t, bruttoMod, u, s, kulcs);
}

bool AfaTuresRendben(double kulcs, double netto, double afa) {
  if (std::trunc(kulcs * 100) == 0) return std::trunc(afa * 100) == 0;
  // On small amounts the rounding of the VAT alone could push the effective rate out of the band.
  if (std::fabs(netto) < 100) return true;
  const double hatasos = 100 * afa / netto;
  return hatasos >= kulcs - 0.6 && hatasos <= kulcs + 0.6;
}

TetelTaroltArak TetelTaroltEgysegarak(const TetelArak& t, bool bruttoMod, int u, double kulcs) {
  TetelTaroltArak a;
  if (!bruttoMod) {
    a.origNetto = t.origEgysegar;
    a.netto = t.egysegar;
    a.origBrutto = Kerekites(u, t.origEgysegar + AfaOsszegNettobol(u, t.origEgysegar, kulcs));
    a.brutto = t.mennyiseg != 0 ? t.brutto / t.mennyiseg : 0;
  } else {
    a.origBrutto = t.origEgysegar;
    a.brutto = t.egysegar;
    a.origNetto = NettoBruttobol(u, t.origEgysegar, kulcs);
    a.netto = t.mennyiseg != 0 ? t.netto / t.mennyiseg : 0;
  }
  return a;
}

AtarazottTetel TetelAtarazas(double origNetto, double origBrutto, double mennyiseg, double kedvezmeny, bool bruttoMod,
                             int u, int s, double kulcs) {
  AtarazottTetel a;
  a.kedvezmeny = kedvezmeny;
  const double f = 1 - kedvezmeny / 100;
  if (bruttoMod) {
    a.egysegarBrutto = Kerekites(u, origBrutto * f);
    a.brutto = Kerekites(s, a.egysegarBrutto * mennyiseg);
    a.netto = NettoBruttobol(s, a.brutto, kulcs);
    if (s == 0) a.brutto = Kerekites(0, a.netto + AfaOsszegNettobol(0, a.netto, kulcs));
    a.afa = a.brutto - a.netto;
    a.egysegarNetto = mennyiseg != 0 ? a.netto / mennyiseg : 0;
  } else {
    a.egysegarNetto = Kerekites(u, origNetto * f);
    a.netto = Kerekites(s, a.egysegarNetto * mennyiseg);
    a.afa = AfaOsszegNettobol(s, a.netto, kulcs);
    a.brutto = a.netto + a.afa;
    a.egysegarBrutto = mennyiseg != 0 ? a.brutto / mennyiseg : 0;
  }
  return a;
}
