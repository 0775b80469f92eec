/*
 * Supplies the fixed data that makes the shared list printout into the one for performance
 * certificate items; the header's constructor passes it to the base class.
 */
#include "reports/tigteteleslistanyomt.h"

// The values go by position, so they must keep the order in which ListaNyomtatasTag takes them.
ListaNyomtatasTag TTigteteleslistanyomtForm::Tag() {
  return {QStringLiteral("TigteteleslistanyomtForm"),
          QStringLiteral("Teljesítési igazolás-tételek lista nyomtatása"),
          QStringLiteral("Teljesítési igazolás-tételek listája"),
          report::Orientation::Landscape,
          QStringLiteral("Tigteteleslista"),
          {{QStringLiteral("CBPartner"), QStringLiteral("Partner nevének megjelenítése"), QStringLiteral("_partner"), QStringLiteral("0"), QString()},
           {QStringLiteral("CBMegjegyzes"), QStringLiteral("Megjegyzés megjelenítése"), QStringLiteral("_megjegyzés"), QStringLiteral("0"),
            QStringLiteral("Csak akkor jelenik meg a listán, ha van megjegyzés a tételhez!")}},
          QStringLiteral(" tétel )"),
          QStringLiteral("TIG_LISTANYOMTATAS"),
          ListaTizedes::Reszosszeg,
          QStringLiteral("kimutatas_teteleslista_tig_nyomtatas.htm")};
}
