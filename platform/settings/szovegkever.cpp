/*
 * Puts random filler before each character of a text and removes it by position alone, so both
 * functions must keep the same spacing.
 */
#include "platform/settings/szovegkever.h"

#include <QRandomGenerator>

namespace platform {

QString szovegKever(const QString& szoveg) {
  QRandomGenerator* g = QRandomGenerator::global();
  QString s;
  for (qsizetype i = 0; i < szoveg.size(); ++i) {
    const int toltelek = (i % 2 == 0) ? 4 : 3;  // positions 1, 3, 5... are odd
    for (int j = 0; j < toltelek; ++j) s += QChar(char16_t(65 + g->bounded(63)));
    s += szoveg[i];
  }
  return s;
}

QString szovegVisszaallit(const QString& kevert) {
  QString s;
  qsizetype p = 4;  // the 5th character
  bool negyes = true;
  while (p < kevert.size()) {
    s += kevert[p];
    // Characters are taken at 4, 8, 13, 17, matching filler lengths 4, 3, 4, 3.
    p += negyes ? 4 : 5;
    negyes = !negyes;
  }
  return s;
}

}  // namespace platform
