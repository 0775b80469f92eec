#include "certificates/ablakok.h"

#include <QApplication>

#include "certificates/tigkiallit.h"
#include "certificates/tignyilv.h"
#include "certificates/tigszures.h"
#include "core/common.h"
#include "core/jogosultsag.h"
#include "core/mainform.h"
#include "core/ui/ablaknyitok.h"

namespace {
// The partner editor's opener (registered by the partner windows).
constexpr char kPartnerszerk[] = "PartnerszerkForm";
}  // namespace

void CertificatesAblakokRegisztralasa() {
  // The partner register's picker, through its opener (partner id, typed text, typed name).
  PartnerValasztoCsere([](QWidget* szulo, const PartnerValasztas& v) {
    const QVariant sor = ParameteresAblakMegnyitas(QString::fromLatin1(foablak::kPartnernyilv), szulo,
                                                   {v.ElozoID, v.KezdoSzoveg, v.KeresettNev});
    return sor.toMap().value(QStringLiteral("ID")).toInt();
  });
  // The partner editor ("Új vevő", "Adatlap"), through its opener (calling window, partner,
  // partner to copy, typed text); a missing opener answers nothing saved.
  PartnerSzerkesztoCsere([](QWidget* szulo, const QString& hivoAblak, int partnerId, int masolandoId) {
    if (!AblakNyitoVan(QString::fromLatin1(kPartnerszerk)) || HatterbenNyitva({kPartnerszerk})) return 0;
    return ParameteresAblakMegnyitas(QString::fromLatin1(kPartnerszerk), szulo, {hivoAblak, partnerId, masolandoId, QString()})
        .toInt();
  });
  AblakNyitoRegisztral(QString::fromLatin1(foablak::kTigKiallit), [](QWidget* parent) {
    TTigkiallitForm f(parent);
    f.exec();
  });
  ParameteresAblakNyitoRegisztral(QString::fromLatin1(foablak::kTignyilv), [](QWidget* parent, const QVariantList& p) -> QVariant {
    return TigNyilvantartasMegnyitas(parent, p.value(0).toMap());
  });
  // The product register's "Érintett teljesítési igazolások": (product id, product name).
  ParameteresAblakNyitoRegisztral(QStringLiteral("TignyilvTermekForm"), [](QWidget* parent, const QVariantList& p) -> QVariant {
    if (p.value(0).toInt() <= 0) return false;
    return TigNyilvantartasMegnyitas(parent, {{QStringLiteral("TermekID"), p.value(0)}, {QStringLiteral("Termeknev"), p.value(1)}});
  });
  ParameteresAblakNyitoRegisztral(QString::fromLatin1(kTigszures), [](QWidget* parent, const QVariantList&) -> QVariant {
    return QVariant::fromValue<QObject*>(TigSzuroLetrehozas(parent));
  });
}

bool TigNyilvantartasMegnyitas(QWidget* szulo, const QVariantMap& elore) {
  if (!Jogosultsag(QStringLiteral("TIG_BELEP"))) return false;
  // Called from another list: one register and one filter at a time.
  if (!elore.isEmpty() && HatterbenNyitva({"TignyilvForm", "TigszuresForm"})) return false;
  TTigszuresForm szuro(szulo);
  szuro.SzuresTorlese();
  TTignyilvForm f(&szuro, szulo);
  f.EgyetlenTIGID = qMax(0, elore.value(QStringLiteral("EgyetlenTIGID")).toInt());
  if (const int ugyfel = elore.value(QStringLiteral("UgyfelID")).toInt(); ugyfel > 0)
    szuro.PartnerElore(ugyfel, elore.value(QStringLiteral("Ugyfelnev")).toString());
  if (const int termek = elore.value(QStringLiteral("TermekID")).toInt(); termek > 0)
    szuro.TermekElore(termek, elore.value(QStringLiteral("Termeknev")).toString());
  if (elore.isEmpty()) {
    f.InduloElsoalaphelyzet();
    if (KimutatasElottSzures() && szuro.exec() != QDialog::Accepted) return false;
  }
  f.exec();
  return true;
}
