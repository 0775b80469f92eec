#include "certificates/ablakok.h"

#include "certificates/tigkiallit.h"
#include "certificates/tignyilv.h"
#include "certificates/tigszures.h"
#include "core/mainform.h"
#include "core/ui/ablaknyitok.h"

void CertificatesAblakokRegisztralasa() {
  // The partner register's picker, through its opener (partner id, typed text, typed name).
  PartnerValasztoCsere([](QWidget* szulo, const PartnerValasztas& v) {
    const QVariant sor = ParameteresAblakMegnyitas(QString::fromLatin1(foablak::kPartnernyilv), szulo,
                                                   {v.ElozoID, v.KezdoSzoveg, v.KeresettNev});
    return sor.toMap().value(QStringLiteral("ID")).toInt();
  });
  AblakNyitoRegisztral(QString::fromLatin1(foablak::kTigKiallit), [](QWidget* parent) {
    TTigkiallitForm f(parent);
    f.exec();
  });
  // Without arguments the register; with (partner id, name) the partner's certificates.
  ParameteresAblakNyitoRegisztral(QString::fromLatin1(foablak::kTignyilv), [](QWidget* parent, const QVariantList& p) {
    TTigszuresForm szuro(parent);
    szuro.SzuresTorlese();
    TTignyilvForm f(&szuro, parent);
    if (!p.isEmpty()) {
      szuro.ugyfelnev->setText(p.value(1).toString());
      szuro.ugyfelnevszurmod->setCurrentIndex(3);
      szuro.UgyfelID = p.value(0).toInt();
    } else {
      f.InduloElsoalaphelyzet();
      if (KimutatasElottSzures() && szuro.exec() != QDialog::Accepted) return QVariant(true);
    }
    f.exec();
    return QVariant(true);
  });
}
