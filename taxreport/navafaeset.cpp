// VAT cases of zero-rate VAT keys (AFAKULCS.NAVCASEID, copied onto every invoice line).
#include "core/afaesetkod.h"
#include "taxreport/navbelso.h"
#include "taxreport/navonlineszamla.h"

namespace {

// Translates a VAT case id from 1 to 19 into an XML element name and a label, and a label or short
// code back into the id. A row's position in the table is its id minus one, so moving a row
// renumbers the cases. GetAfaCaseReason cuts its results out of the label around the parentheses;
// GetAfaCaseReasonID builds the same texts again and compares them. AfaCaseFeltolt therefore has
// to list texts in exactly the form that this comparison expects.
struct AfaEset {
  const char16_t* elem;
  const char16_t* szoveg;
};

// Index = case id - 1.
const AfaEset kEsetek[19] = {
    {u"vatExemption", u"Alanyi adómentes (AAM)"},
    {u"vatExemption", u"Tárgyi adómentes (TAM)"},
    {u"vatExemption", u"EU-s termékértékesítés (KBAET)"},
    {u"vatExemption", u"EU-s új közlekedési eszköz értékesítés (KBAUK)"},
    {u"vatExemption", u"Termékexport harmadik országba (EAM)"},
    {u"vatExemption", u"Egyéb nemzetközi ügyletek miatti adómentesség (NAM)"},
    {u"vatOutOfScope", u"ÁFA tárgyi hatályán kívül (ATK)"},
    {u"vatOutOfScope", u"Területi hatályon kívül (THK)"},
    {u"vatOutOfScope", u"EU fordított adózás ÁFA tv. 37.§ alapján (EUFAD37)"},
    {u"vatOutOfScope", u"EU fordított adózás nem az ÁFA tv. 37.§ alapján (EUFADE)"},
    {u"vatOutOfScope", u"EU-ban teljesített nem fordított adózású ügylet (EUE)"},
    {u"vatOutOfScope", u"Harmadik országban teljesített ügylet (HO)"},
    {u"vatDomesticReverseCharge", u"Belföldi fordított adózás (FAD)"},
    {u"marginSchemeIndicator", u"Különbözet szerinti szabályozás - utazási irodák (TRAVEL_AGENCY)"},
    {u"marginSchemeIndicator", u"Különbözet szerinti szabályozás - használt cikkek (SECOND_HAND)"},
    {u"marginSchemeIndicator", u"Különbözet szerinti szabályozás - műalkotások (ARTWORK)"},
    {u"marginSchemeIndicator", u"Különbözet szerinti szabályozás - gyűjteménydarabok és régiségek (ANTIQUES)"},
    {u"noVatCharge", u"Nincs felszámított ÁFA az ÁFA tv. 17.§ alapján (NFA)"},
    {u"", u"ÁFA tv. 3/B melléklete szerint (pl. napilap értékesítése)"},
};

}  // namespace

QString TNavUnit::GetAfaCaseReason(int esetId, bool elemNev, bool csakKod, bool csakSzoveg) {
  const bool ervenyes = esetId >= 1 && esetId <= 19;
  // An id out of range falls back to noVatCharge here, while the text forms below give an empty
  // string. Case 19 is in range and has an empty element name.
  if (elemNev) return ervenyes ? QString::fromUtf16(kEsetek[esetId - 1].elem) : QStringLiteral("noVatCharge");
  if (!ervenyes) return QString();
  const QString szoveg = QString::fromUtf16(kEsetek[esetId - 1].szoveg);
  // The last "(" and the last ")", found in one scan.
  qsizetype nyit = -1, zar = -1;
  for (qsizetype i = 0; i < szoveg.size(); ++i) {
    if (szoveg.at(i) == u'(') nyit = i;
    if (szoveg.at(i) == u')') zar = i;
  }
  if (csakKod) {
    if (nyit < 0 || zar < 0 || nyit > zar) return QString();
    // In "Alanyi adómentes (AAM)" the parentheses stand at 17 and 21, so mid(18, 3) gives AAM.
    const QString kod = szoveg.mid(nyit + 1, zar - nyit - 1);
    // Case 8 reports the same short code as case 12.
    return kod == u"THK" ? QStringLiteral("HO") : kod;
  }
  if (csakSzoveg) return nyit < 0 ? szoveg.trimmed() : szoveg.left(nyit).trimmed();
  return szoveg;
}

int TNavUnit::GetAfaCaseReasonID(const QString& szoveg, const QString& rovidNev) {
  // A short code that is not blank decides alone; the text is then not looked at.
  if (!rovidNev.trimmed().isEmpty()) return AfaEsetKodbol(rovidNev);
  const QString nagy = navbelso::Nagybetus(szoveg);
  // Cases 13 and 19 are listed with their parentheses, so they are compared by full label, the
  // rest by the text before the parenthesis. Upper-casing affects only this test; the comparison
  // below is exact.
  const bool teljes = nagy.contains(QStringLiteral("(FAD)")) || nagy.contains(QStringLiteral("(PL. NAPILAP ÉRTÉKESÍTÉSE)"));
  for (int id = 1; id <= 19; ++id)
    if (GetAfaCaseReason(id, false, false, !teljes) == szoveg) return id;
  return 0;
}

void TNavUnit::AfaCaseFeltolt(QStringList& lista) {
  // Display order, not id order; case 8 is not offered.
  static const int sorrend[] = {1, 7, 19, 13, 6, 11, 3, 4, 9, 10, 12, 17, 15, 16, 14, 18, 2, 5};
  lista.clear();
  lista << QStringLiteral("<Nincs megadva>");
  for (int id : sorrend) lista << GetAfaCaseReason(id, false, false, id != 19 && id != 13);
}
