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
