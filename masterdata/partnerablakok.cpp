#include "masterdata/partnerablakok.h"

#include <QApplication>

#include "core/common.h"
#include "core/jogosultsag.h"
#include "core/mainform.h"
#include "core/ui/ablaknyitok.h"
#include "masterdata/partnernyilv.h"
#include "masterdata/partnerszerk.h"

namespace {
// One register at a time: a picker over an open register would show another list.
bool MarNyitva() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<TPartnernyilvForm*>(w); f && f->isVisible()) {
      HatterbenNyitvaFigyelmeztetes(f->windowTitle());
      return true;
    }
  return false;
}
}  // namespace

QVariantMap PartnerValasztas(QWidget* szulo, int aktualisId, const QString& keresoszoveg, const QString& nev) {
  if (!Jogosultsag(QStringLiteral("PARTNERNYILV_BELEP")) || MarNyitva()) return {};
  TPartnernyilvForm f(true, szulo);
  f.ValasztottID = qMax(0, aktualisId);
  f.KezdoKeresoszoveg = keresoszoveg;
  f.KeresettNev = aktualisId > 0 ? QString() : nev;
  if (f.exec() != QDialog::Accepted) return {};
  return f.AktualisSor();
}

int PartnerSzerkesztes(QWidget* szulo, const QString& hivoAblak, int partnerId, int masolandoId,
                       const QString& keresoszoveg) {
  if (!Jogosultsag(QStringLiteral("PARTNERNYILV_BELEP"))) return 0;
  TPartnerszerkForm f(szulo);
  f.PartnerID = qMax(0, partnerId);
  f.MasolandoID = qMax(0, masolandoId);
  f.HivoAblak = hivoAblak;
  f.KeresoSzoveg = keresoszoveg;
  if (f.exec() != QDialog::Accepted) return 0;
  return f.MentettID;
}

void PartnerAblakokRegisztralasa() {
  // (calling window, partner id, partner to copy, typed text): the editor; answers the saved
  // partner's id (0: nothing saved).
  ParameteresAblakNyitoRegisztral(QString::fromLatin1(kPartnerszerk), [](QWidget* szulo, const QVariantList& p) -> QVariant {
    return PartnerSzerkesztes(szulo, p.value(0).toString(), p.value(1).toInt(), p.value(2).toInt(),
                              p.value(3).toString());
  });
  // Without arguments the register; with (partner id, typed text, partner name) the picker,
  // answering the chosen row's fields.
  ParameteresAblakNyitoRegisztral(QString::fromLatin1(foablak::kPartnernyilv),
                                  [](QWidget* szulo, const QVariantList& p) -> QVariant {
                                    if (!p.isEmpty())
                                      return PartnerValasztas(szulo, p.value(0).toInt(), p.value(1).toString(),
                                                              p.value(2).toString());
                                    if (!Jogosultsag(QStringLiteral("PARTNERNYILV_BELEP")) || MarNyitva()) return {};
                                    TPartnernyilvForm f(false, szulo);
                                    f.exec();
                                    return {};
                                  });
}
