/*
 * Holds the one session state that the windows share and loads the user's colours into it from the
 * settings. Colours stay in the Windows byte order in the state and are turned into Qt colours
 * when they are needed.
 */
#include "core/mainform_state.h"

#include "core/registry.h"

// Red is the lowest byte: 33023 is 0x0080FF, which gives red 255, green 128 and blue 0.
QColor WindowsSzin(TColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

TMainFormState& Munkamenet() {
  static TMainFormState state;
  return state;
}

void TMainFormState::SzinpalettaBetoltes() {
  struct Entry {
    TColor TMainFormState::*field;
    const char* name;
    TColor def;
  };
  // The names are the keys of the saved settings, so renaming one here would lose the user's saved
  // colour.
  static const Entry entries[] = {
      {&TMainFormState::SzinNormal, "Számla normál", 16777215},
      {&TMainFormState::SzinNincsNyomtatva, "Számla nincs nyomtatva", 12582911},
      {&TMainFormState::SzinStorno, "Számla storno", 8421631},
      {&TMainFormState::SzinHelyesbito, "Számla helyesbítő", 13816530},
      {&TMainFormState::SzinTorolt, "GridTörölt", 8421631},
      {&TMainFormState::SzinKintlevoseg, "Számla kintlévőség", 15918807},
      {&TMainFormState::SzinLejartKintlevoseg, "Számla lejárt kintlévőség", 14927524},
      {&TMainFormState::SzinKesedelmes, "Számla késedelmes fizető", 16777215},
      {&TMainFormState::SzinStatuszSikeres, "Státusz sikeres", 13696479},
      {&TMainFormState::SzinStatuszSikertelen, "Státusz sikertelen", 8421631},
      {&TMainFormState::SzinAktualisSor, "Aktuális sor", 16777215},
      {&TMainFormState::SzinListaSatir, "Lista nyomtatás brush", 14474460},
  };
  for (const Entry& e : entries) {
    bool ok = false;
    const uint v = RegistryOlvas(1, QStringLiteral("Színek"), QString::fromUtf8(e.name), QString::number(e.def)).toUInt(&ok);
    // A text that is not a plain decimal number, such as "#FF0000", falls back to the default.
    this->*e.field = ok ? v : e.def;
  }
}
