/*
 * Registers one opener per settings window under the name other code asks for; each opening builds
 * a new window and runs it modally.
 */
#include "settings/ablakok.h"

#include "core/mainform.h"
#include "core/ui/ablaknyitok.h"
#include "settings/beallitasfo.h"
#include "settings/bizonylattomb.h"
#include "settings/torzsfo.h"

// The check is captured by value, because the opener runs after this call has returned.
void SettingsAblakokRegisztralasa(std::function<bool(const QString&, bool)> adoszamEllenorzes) {
  AblakNyitoRegisztral(QString::fromLatin1(foablak::kBeallitasFo), [adoszamEllenorzes](QWidget* parent) {
    TBeallitasFoForm f(parent);
    f.AdoszamEllenorzes = adoszamEllenorzes;
    f.exec();
  });
  AblakNyitoRegisztral(QStringLiteral("BizonylattombForm"), [](QWidget* parent) {
    TBizonylattombForm f(parent);
    f.exec();
  });
  AblakNyitoRegisztral(QString::fromLatin1(foablak::kTorzsfo), [](QWidget* parent) {
    TTorzsfoForm f(parent);
    f.exec();
  });
}
