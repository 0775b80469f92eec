/*
 * Supplies the fixed settings of the item list printout; the rest comes from its base class. The
 * values are matched to ListaNyomtatasTag by position, so their order matters, and the two inner
 * groups each describe one checkbox with its caption and setting name.
 */
#include "reports/szamlateteleslistanyomt.h"

ListaNyomtatasTag TSzamlateteleslistanyomtForm::Tag() {
  return {QStringLiteral("SzamlateteleslistanyomtForm"),
          QStringLiteral("Számlatételek lista nyomtatása"),
          QStringLiteral("Számlatételek listája"),
          report::Orientation::Landscape,
          QStringLiteral("Számlatételeslista"),
          {{QStringLiteral("CBPartner"), QStringLiteral("Partner nevének megjelenítése"), QStringLiteral("_partner"), QStringLiteral("0"), QString()},
           {QStringLiteral("CBMegjegyzes"), QStringLiteral("Megjegyzés megjelenítése"), QStringLiteral("_megjegyzés"), QStringLiteral("0"),
            QStringLiteral("Csak akkor jelenik meg a listán, ha van megjegyzés a számlatételhez!")}},
          QStringLiteral(" tétel )"),
          QStringLiteral("SZAMLATETELLISTA_NYOMTATAS"),
          ListaTizedes::Reszosszeg,
          QStringLiteral("kimutatas_teteleslista_nyomtatas.htm")};
}
