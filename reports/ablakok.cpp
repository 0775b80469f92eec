#include "reports/ablakok.h"

#include "core/ui/ablaknyitok.h"
#include "reports/feladaskonyvelesnek.h"
#include "reports/navellenorzes.h"

// The main window's menu entries test the rights before they open these.
void ReportsAblakokRegisztralasa() {
  AblakNyitoRegisztral(QStringLiteral("NavEllenorzesForm"), [](QWidget* parent) {
    TNavEllenorzesForm f(parent);
    f.exec();
  });
  AblakNyitoRegisztral(QStringLiteral("FeladasKonyvelesnekForm"), [](QWidget* parent) {
    TFeladasKonyvelesnekForm f(parent);
    f.exec();
  });
}
