#pragma once
// The arithmetic of one document line: unit price after discount, net, VAT and gross amounts in
// net or gross pricing, the unit price back from a typed amount, the VAT tolerance check and the
// prices a line stores. u = unit-price decimals, s = line-amount decimals, kulcs = VAT rate (%).
// Every rounding goes through Kerekites.

struct TetelArak {
  double mennyiseg = 1;
  double kedvezmeny = 0;   // percent; negative = surcharge
  double origEgysegar = 0; // undiscounted unit price of the current mode
  double egysegar = 0;     // discounted unit price of the current mode
  double netto = 0;
  double afa = 0;
  double brutto = 0;
};

// From the undiscounted unit price. False on an arithmetic overflow: the figures are then reset
// (quantity 1, everything else 0) and the caller warns "Túl nagy számokat adott meg!".
bool TetelSzamitasOrigbol(TetelArak& t, bool bruttoMod, int u, int s, double kulcs);
// From a typed net (net mode) or gross (gross mode) amount: the undiscounted unit price, then the
// line again. With quantity 0 or a 100 % discount the amount becomes 0.
bool TetelSzamitasOsszegbol(TetelArak& t, bool bruttoMod, int u, int s, double kulcs, double beirtOsszeg);
// Whether the VAT amount fits the rate: a 0 % key needs |VAT| < 0.01; otherwise, for |net| of
// 100 or more, 100 * VAT / net must lie within rate +- 0.6.
bool AfaTuresRendben(double kulcs, double netto, double afa);

// The four stored unit prices of a line.
struct TetelTaroltArak {
  double origNetto = 0, origBrutto = 0, netto = 0, brutto = 0;
};
TetelTaroltArak TetelTaroltEgysegarak(const TetelArak& t, bool bruttoMod, int u, double kulcs);

// The same discount on a stored line, from its undiscounted unit prices (the net one in net
// mode, the gross one in gross mode). Fills egysegar, netto, afa, brutto and the other mode's
// unrounded unit price.
struct AtarazottTetel {
  double kedvezmeny = 0;
  double egysegarNetto = 0, egysegarBrutto = 0;
  double netto = 0, afa = 0, brutto = 0;
};
AtarazottTetel TetelAtarazas(double origNetto, double origBrutto, double mennyiseg, double kedvezmeny, bool bruttoMod,
                             int u, int s, double kulcs);
