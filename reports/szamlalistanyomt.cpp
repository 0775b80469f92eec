#include "reports/szamlalistanyomt.h"

ListaNyomtatasTag TSzamlalistanyomtForm::Tag() {
  return {QStringLiteral("SzamlalistanyomtForm"),
          QStringLiteral("Számlák lista nyomtatása"),
          QStringLiteral("Számlák listája"),
          report::Orientation::Landscape,
          QStringLiteral("Számlanyilvántartás"),
          {{QStringLiteral("CBSzamlaAllapot"), QStringLiteral("Megjegyzés megjelenítése (pl. lejárt kintlévőség, helyesbített számla, stb.) "), QStringLiteral("_számla_állapot"), QStringLiteral("0"), QString()}},
          QStringLiteral(" számla )"),
          QStringLiteral("SZAMLALISTA_NYOMTATAS"),
          ListaTizedes::Vegosszeg,
          QStringLiteral("szamlaklista_nyomtatas.htm")};
}
