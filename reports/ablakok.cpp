/*
 * Registers one opener per report window under a string key, so code elsewhere can open a window
 * without including its header. Plain openers receive just a parent widget; parameterised ones
 * also take a variant list and hand back a variant result. Most forms live on the stack of their
 * lambda, so such a window exists just while its opener runs and is destroyed when the opener
 * returns.
 */
#include "reports/ablakok.h"

#include "core/mainform.h"
#include "core/ui/ablaknyitok.h"
#include "reports/emailkuldes.h"
#include "reports/feladaskonyvelesnek.h"
#include "reports/grafikonkimut.h"
#include "reports/navellenorzes.h"
#include "reports/szamlalistanyomt.h"
#include "invoicing/szamlanyilv.h"
#include "reports/partnertoplista.h"
#include "reports/szamlateteleslista.h"
#include "reports/termektoplista.h"
#include "reports/tigteteleslista.h"

void ReportsAblakokRegisztralasa() {
  ParameteresAblakNyitoRegisztral(QString::fromLatin1(foablak::kEmailKuldes),
                                  [](QWidget* szulo, const QVariantList& parameterek) {
                                    // value(0) on an empty list gives an invalid variant, so a
                                    // call without parameters passes default-constructed data
                                    // instead of reading out of range.
                                    return QVariant(EmailKuldoAblak(parameterek.value(0).value<EmailKuldesAdatok>(), szulo));
                                  });
  ParameteresAblakNyitoRegisztral(QString::fromLatin1(foablak::kGrafikon), [](QWidget* szulo, const QVariantList& parameterek) {
    GrafikonKimutMegnyitas(szulo, parameterek.value(0).toString());
    return QVariant(true);
  });
  AblakNyitoRegisztral(QString::fromLatin1(foablak::kPartnertoplista), [](QWidget* parent) {
    // The form dies at the end of this lambda, so nothing may keep a pointer to it afterwards.
    TPartnertoplistaForm f(parent);
    ForgalmiListaMegnyitas(f);
  });
  AblakNyitoRegisztral(QString::fromLatin1(foablak::kTermektoplista), [](QWidget* parent) {
    TTermektoplistaForm f(parent);
    ForgalmiListaMegnyitas(f);
  });
  AblakNyitoRegisztral(QString::fromLatin1(foablak::kSzamlatetelLista), [](QWidget* parent) {
    TSzamlateteleslistaForm f(parent);
    ForgalmiListaMegnyitas(f);
  });
  AblakNyitoRegisztral(QString::fromLatin1(foablak::kTigtetelLista), [](QWidget* parent) { TigteteleslistaMegnyitas(parent); });
  // The main window's menu entries test the rights before they open these.
  AblakNyitoRegisztral(QStringLiteral("NavEllenorzesForm"), [](QWidget* parent) {
    TNavEllenorzesForm f(parent);
    f.exec();
  });
  AblakNyitoRegisztral(QStringLiteral("FeladasKonyvelesnekForm"), [](QWidget* parent) {
    TFeladasKonyvelesnekForm f(parent);
    f.exec();
  });
  // Opened from the invoice register (the parent), whose open list it prints.
  ParameteresAblakNyitoRegisztral(QStringLiteral("SzamlalistanyomtForm"), [](QWidget* parent, const QVariantList&) -> QVariant {
    auto* nyilv = qobject_cast<TSzamlanyilvForm*>(parent);
    // A null parent or one of another class ends here with an invalid variant; the true below
    // tells the caller that the window was shown.
    if (!nyilv) return QVariant();
    TSzamlalistanyomtForm f(SzamlanyilvForras(*nyilv), parent);
    f.exec();
    return QVariant(true);
  });
}
