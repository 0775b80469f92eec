#include "certificates/ablakok.h"

#include "certificates/tigkiallit.h"
#include "certificates/tignyilv.h"
#include "certificates/tigszures.h"
#include "core/mainform.h"
#include "core/ui/ablaknyitok.h"

void CertificatesAblakokRegisztralasa() {
  AblakNyitoRegisztral(QString::fromLatin1(foablak::kTigKiallit), [](QWidget* parent) {
    TTigkiallitForm f(parent);
    f.exec();
  });
  AblakNyitoRegisztral(QString::fromLatin1(foablak::kTignyilv), [](QWidget* parent) {
    TTigszuresForm szuro(parent);
    szuro.SzuresTorlese();
    TTignyilvForm f(&szuro, parent);
    f.InduloElsoalaphelyzet();
    if (KimutatasElottSzures() && szuro.exec() != QDialog::Accepted) return;
    f.exec();
  });
}
