#pragma once
// The scrambled form of a short text kept in the settings (the e-mail account's password): four
// or three filler characters before each character. It hides the text from a glance at the
// settings file only; the file itself is readable by its owner alone.
#include <QString>

namespace platform {

QString szovegKever(const QString& szoveg);
QString szovegVisszaallit(const QString& kevert);

}  // namespace platform
