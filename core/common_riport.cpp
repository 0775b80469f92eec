/*
 * Prepares printouts through the report engine's interfaces: it picks a font and pushes it into
 * elements and report parameters, shows or hides frame lines, and splits duplex copies into
 * separate jobs. The routines keep no state between calls; settings are read again each time.
 */
#include "core/common_riport.h"

#include "core/common.h"
#include "core/common_megjelenes.h"
#include "core/mainform_state.h"
#include "core/dmunit.h"

QString RiportBetutipus(RiportAblak& ablak, bool bizonylat) {
  const QString palatino = QStringLiteral("Palatino Linotype");
  QString f = bizonylat ? BeallitasOlvas(QStringLiteral("Bizonylat font name"), QStringLiteral("Trebuchet MS"))
                        : RegistryOlvas(1, QStringLiteral("Nyomtatás"), QStringLiteral("Lista font name"), palatino);
  // Palatino Linotype is the substitute itself, so it is accepted without a check; testing it
  // could only replace it with itself.
  if (f != palatino && !BetutipusTelepitve(f)) {
    Figyelmeztetes(QStringLiteral("A beállításokban megadott ") + f +
                   QStringLiteral(" betűtípus nincs telepítve ezen a gépen!") + QChar(13) +
                   QStringLiteral("A nyomtatáshoz használt helyettesítő betűtípus: Palatino Linotype"));
    f = palatino;
  }
  for (RiportSzovegElem* e : ablak.szovegElemek())
    if (e->fajta() != RiportElemFajta::Egyeb) e->betutipusBeallit(f);
  for (Riport* r : ablak.riportok()) {
    // Clearing drops whatever parameters the report already had, so a caller must add its own
    // after this call.
    r->parameterekTorlese();
    r->parameterHozzaadas(QStringLiteral("FontName"), f);
  }
  return f;
}

void LablecVonalak(RiportAblak& ablak, int keretMod) {
  for (RiportVonal* v : ablak.vonalak()) {
    // Both pens set below pass this test, so the routine can run again with another mode; lines in
    // other styles stay untouched.
    if (v->toll() != RiportToll::Folytonos && v->toll() != RiportToll::Atlatszo) continue;
    const QString nev = v->nev().toUpper();
    if (nev == QLatin1String("PPFOOTERVONAL")) {
      v->lathatoBeallit(true);
    } else if (nev == QLatin1String("PPDUPLAVONAL")) {
      v->lathatoBeallit(true);
      // Mode 2, for example, doubles this line, hides the side lines and makes the remaining solid
      // lines transparent.
      v->duplaBeallit(keretMod != 0);
    } else if (v->helyzet() == RiportVonalHelyzet::Bal || v->helyzet() == RiportVonalHelyzet::Jobb) {
      v->lathatoBeallit(keretMod == 1);
    } else {
      v->lathatoBeallit(true);
      v->tollBeallit(keretMod == 1 ? RiportToll::Folytonos : RiportToll::Atlatszo);
    }
  }
}

QString BetuvagasKorrekcio(const QString& betutipus, const QString& eszkoz) {
  if (!Munkamenet().BetuvagasKorrekcioBe) return QString();
  if (eszkoz.compare(QLatin1String("PDFFILE"), Qt::CaseInsensitive) == 0) return QString();
  if (betutipus.compare(QLatin1String("Calibri"), Qt::CaseInsensitive) == 0 ||
      betutipus.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
    return QStringLiteral(" ");
  return QString();
}

namespace {
// Puts the copy count back however the printing ends.
class PeldanyszamVisszaallitas {
 public:
  explicit PeldanyszamVisszaallitas(Riport& r) : r_(r), eredeti_(r.peldanyszam()) {}
  ~PeldanyszamVisszaallitas() { r_.peldanyszamBeallit(eredeti_); }
  int eredeti() const { return eredeti_; }

 private:
  Riport& r_;
  int eredeti_;
};
}  // namespace

bool PeldanyonkentiNyomtatas(Riport& riport) {
  const bool kulon = riport.peldanyszam() > 1 && riport.duplex() == RiportDuplex::Vizszintes &&
                     RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Duplex"), QStringLiteral("0")) ==
                         QLatin1String("2");
  if (!kulon) return riport.nyomtat();
  // The guard must read the copy count before it is set to 1. With 3 copies the loop prints three
  // single jobs; a failure stops the rest, and the destructor still restores 3.
  PeldanyszamVisszaallitas visszaallitas(riport);
  riport.peldanyszamBeallit(1);
  for (int i = 0; i < visszaallitas.eredeti(); ++i)
    if (!riport.nyomtat()) return false;
  return true;
}
