#pragma once
// What the shared routines ask of a printout: the fonts of its text elements, its frame lines,
// its report parameters and printing copy by copy. The report engine implements these
// interfaces for its report windows; the routines below hold the rules.
#include <QList>
#include <QString>

// The kinds of printout elements that the routines tell apart.
enum class RiportElemFajta {
  Felirat,     // label
  AdatSzoveg,  // data text
  Memo,
  AdatMemo,
  RichText,
  AdatRichText,
  Valtozo,          // variable
  RendszerValtozo,  // system variable (page number, date, ...)
  Egyeb,            // anything else with a font (bar codes, check boxes, ...)
};

class RiportSzovegElem {
 public:
  virtual ~RiportSzovegElem() = default;
  virtual RiportElemFajta fajta() const = 0;
  virtual void betutipusBeallit(const QString& nev) = 0;
};

enum class RiportToll { Folytonos, Atlatszo, Egyeb };      // solid, clear, any other style
enum class RiportVonalHelyzet { Bal, Jobb, Felso, Also };  // vertical: left/right

class RiportVonal {
 public:
  virtual ~RiportVonal() = default;
  virtual QString nev() const = 0;
  virtual RiportToll toll() const = 0;
  virtual void tollBeallit(RiportToll t) = 0;
  virtual RiportVonalHelyzet helyzet() const = 0;
  virtual void lathatoBeallit(bool lathato) = 0;
  virtual void duplaBeallit(bool dupla) = 0;
};

enum class RiportDuplex { Nincs, Vizszintes, Fuggoleges };

// One report of a report window.
class Riport {
 public:
  virtual ~Riport() = default;
  virtual void parameterekTorlese() = 0;
  virtual void parameterHozzaadas(const QString& nev, const QString& ertek) = 0;
  virtual int peldanyszam() const = 0;
  virtual void peldanyszamBeallit(int peldany) = 0;
  virtual RiportDuplex duplex() const = 0;
  // Prints the report once with its printer set-up; false when printing failed.
  virtual bool nyomtat() = 0;
};

// A report window: its reports and the elements of all of them.
class RiportAblak {
 public:
  virtual ~RiportAblak() = default;
  virtual QList<Riport*> riportok() = 0;
  virtual QList<RiportSzovegElem*> szovegElemek() = 0;
  virtual QList<RiportVonal*> vonalak() = 0;
};

// The font of a printout: the company's document font or the user's list font, replaced by
// "Palatino Linotype" (after a warning) when it is not installed. Returns the font used.
QString RiportBetutipus(RiportAblak& ablak, bool bizonylat);
// The frame lines of the invoice printout for the frame mode (0 none, 1 full frame, other:
// the double footer line only).
void LablecVonalak(RiportAblak& ablak, int keretMod);
// " " against clipped last letters of Calibri and Times New Roman on paper, else empty.
QString BetuvagasKorrekcio(const QString& betutipus, const QString& eszkoz);
// Prints the report; several duplex copies one print job each when the user asks for it.
// False when a print failed.
bool PeldanyonkentiNyomtatas(Riport& riport);
