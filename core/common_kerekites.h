#pragma once
// Money arithmetic and number texts: rounding half away from zero on the binary value, the VAT
// share of net and gross amounts, cash rounding to 0 or 5, number masks, numbers in SQL text,
// the spreadsheet alignment codes, document numbers and the four-digit decimal settings that
// every document keeps.
#include <QString>
#include <QtGlobal>
#include <optional>

// ---- rounding --------------------------------------------------------------------------
// Whole number, half away from zero: 2.5 -> 3, -2.5 -> -3, 0.4999 -> 0. No epsilon is added.
double KerekitesEgeszre(double ertek);
// n decimals (0 to 9): the scaled binary value is rounded, so 2.675 -> 2.68 and 1.005 -> 1.00.
double Kerekites(int tizedes, double ertek);
// The VAT of a net amount (rate in percent), rounded to n decimals.
double AfaOsszegNettobol(int tizedes, double netto, double afaKulcs);
// The net amount inside a gross amount: gross minus its VAT share rounded to n decimals.
double NettoBruttobol(int tizedes, double brutto, double afaKulcs);
// Cash rounding to a whole number ending in 0 or 5.
double KerekitesOtre(double osszeg);

// ---- number texts ----------------------------------------------------------------------
// Masks in the program's notation: "#" and "0" digits, "," digit grouping, "." the decimal
// separator, anything after the digits is written as it stands (" Ft").
QString SzamMaszk(int tizedes);          // "#,###0.00" for 2
QString SzamMaszkEgyszeru(int tizedes);  // "0.00" for 2
QString MennyisegMaszk(int tizedes);     // ",0.00" for 2 (quantity edits)
QString OsszegMaszk(int tizedes);        // ",0.00 Ft" for 2 (price and amount edits)
// The value rounded to the mask's decimals and written the Hungarian way whatever the system's
// locale: a no-break space between the groups of thousands and a decimal comma (1 234 567,89).
QString MaszkosFormazas(const QString& maszk, double ertek);
QString SzamFormaz(int tizedes, double ertek);
QString SzamFormazEgyszeru(int tizedes, double ertek);
// A number text without grouping (as SzamFormazEgyszeru writes it) with its decimal comma replaced
// by the server's decimal separator.
QString SQLSzam(const QString& szamSzoveg);

// The spreadsheet's horizontal alignment code of a text alignment (0 left, 1 right, 2 centre).
int ExcelIgazitas(int igazitas);

// Prefix + year + "/" + serial padded to 5 digits: A2024/00017.
QString BizonylatszamOsszeallit(int ev, int sorszam, const QString& elotag);

// ---- decimal settings of a document ----------------------------------------------------
struct TizedesBeallitasok {
  quint8 mennyiseg = 0;
  quint8 egysegar = 0;
  quint8 reszosszeg = 0;
  quint8 vegosszeg = 0;
};
// The current settings as four digits: quantity, unit price, line amounts, total ("2000").
QString TizedesBeallitasokSzoveg();
// The four counts of a document's string; empty when it does not start with four digits.
std::optional<TizedesBeallitasok> TizedesBeallitasokBont(const QString& szoveg);
// True when the current settings can handle a document made with these; otherwise a warning
// lists what was lowered since, and the result is false.
bool TizedesBeallitasokEllenoriz(const QString& bizonylatBeallitasok);
