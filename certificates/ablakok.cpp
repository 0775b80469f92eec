#include "certificates/ablakok.h"

#include "certificates/tigkiallit.h"
#include "core/mainform.h"
#include "core/ui/ablaknyitok.h"

void CertificatesAblakokRegisztralasa() {
  AblakNyitoRegisztral(QString::fromLatin1(foablak::kTigKiallit), [](QWidget* parent) {
    TTigkiallitForm f(parent);
    f.exec();
  });
}
