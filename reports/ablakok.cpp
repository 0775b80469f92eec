#include "reports/ablakok.h"

#include "core/jogosultsag.h"
#include "core/ui/ablaknyitok.h"
#include "reports/feladaskonyvelesnek.h"
#include "reports/navellenorzes.h"

void ReportsAblakokRegisztralasa() {
  AblakNyitoRegisztral(QStringLiteral("NavEllenorzesForm"), [](QWidget* parent) {
    if (!Jogosultsag(QStringLiteral("PTGSZLA_BELEP"))) return;
    TNavEllenorzesForm f(parent);
    f.exec();
  });
  AblakNyitoRegisztral(QStringLiteral("FeladasKonyvelesnekForm"), [](QWidget* parent) {
    if (!Jogosultsag(QStringLiteral("FELADASKONYVELESNEK_BELEP"))) return;
    TFeladasKonyvelesnekForm f(parent);
    f.exec();
  });
}
