#pragma once
// The address splitter of the tax-audit invoice file: a postcode, a town and one free-text
// street line ("Fő utca 12. B épület 2. lépcsőház 3. emelet 4. ajtó") split by keyword search
// into district, public-place name and type, house number, building, staircase, floor and
// door. Pure text work; it never fails: what it does not recognise stays in the public-place
// name or in the door.
#include <QString>

struct CimReszek {
  QString kerulet;            // Budapest only: the district number, digits without leading zero
  QString kozteruletNeve;     // never empty: "-" when nothing is left
  QString kozteruletJellege;  // a keyword as the list writes it, or "HRSZ." and the like
  QString hazszam;
  QString epulet;
  QString lepcsohaz;
  QString szint;
  QString ajto;
};

CimReszek CimSzetBontasa(const QString& irsz, const QString& varos, const QString& utca);

// Looks for `kulcsszo` in `szoveg` (both upper-cased): pozicio is its zero-based position, -1
// when absent, and hossz 0. When found: resz := `ertek` when that is not empty, else the
// trimmed text in front of the keyword, and hossz := the keyword's length. When not found,
// resz is left as it was.
void CimKulcsszoKereses(const QString& szoveg, const QString& kulcsszo, const QString& ertek, QString& resz,
                        int& hossz, int& pozicio);
// Trims a part, drops one trailing ".", ",", "/" or ";", then leading ",", ".", "/" and ";"
// characters (each kind in that order, as often as it repeats) and trims again.
void CimReszTisztitas(QString& resz);

// Upper-casing that keeps every character where it stands (one character for one), so that
// positions found in the upper-cased text hold in the original.
QString CimNagybetus(const QString& s);
// Blanks and control characters removed from both ends.
QString CimTrim(const QString& s);
