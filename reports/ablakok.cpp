#include "reports/ablakok.h"

#include "core/emailatadas.h"
#include "core/ui/ablaknyitok.h"
#include "reports/emailkuldes.h"
#include "reports/feladaskonyvelesnek.h"
#include "reports/navellenorzes.h"

void ReportsAblakokRegisztralasa() {
  EmailKuldoRegisztral(EmailKuldoAblak);
  // The main window's menu entries test the rights before they open these.
  AblakNyitoRegisztral(QStringLiteral("NavEllenorzesForm"), [](QWidget* parent) {
    TNavEllenorzesForm f(parent);
    f.exec();
  });
  AblakNyitoRegisztral(QStringLiteral("FeladasKonyvelesnekForm"), [](QWidget* parent) {
    TFeladasKonyvelesnekForm f(parent);
    f.exec();
  });
}
