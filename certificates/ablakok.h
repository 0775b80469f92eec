#pragma once
// The openers of the certificate windows.
#include <QVariantMap>

class QWidget;

void CertificatesAblakokRegisztralasa();

// The certificate register with its filter. `elore` empty: the main window's opening (the
// user's first filter, the filter dialog first when the user asks for it); otherwise one of
// "EgyetlenTIGID" (one certificate, the filter refused), "UgyfelID" + "Ugyfelnev" (the
// certificates of one partner) or "TermekID" + "Termeknev" (of one product). The opener
// "TignyilvForm" takes the same map as its argument. False when it was not shown.
bool TigNyilvantartasMegnyitas(QWidget* szulo, const QVariantMap& elore = {});

// The opener of the certificate filter for a list that reads it: no arguments; answers a
// cleared filter dialog (a QObject, freed with the calling window) offering SzuresTorlese,
// TetelListaElsoalaphelyzet, TetelListaFeltetelek and exec as invokable methods.
inline constexpr char kTigszures[] = "TigszuresForm";
