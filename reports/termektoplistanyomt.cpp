#include "reports/termektoplistanyomt.h"

ListaNyomtatasTag TTermektoplistanyomtForm::Tag() {
  return {QStringLiteral("TermektoplistanyomtForm"),
          QStringLiteral("Tételforgalom kimutatás nyomtatása"),
          QStringLiteral("Tételforgalom kimutatás"),
          report::Orientation::Portrait,
          QStringLiteral("Termékforgalom lista"),
          {},
          QStringLiteral(" tétel )"),
          QStringLiteral("TERMEKTOPLISTA_NYOMTATAS"),
          ListaTizedes::Vegosszeg,
          QStringLiteral("kimutatas_tetelforgalom_nyomtatas.htm")};
}
