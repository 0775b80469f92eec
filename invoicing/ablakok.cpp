#include "invoicing/ablakok.h"

#include "core/common.h"
#include "core/mainform.h"
#include "core/ui/ablaknyitok.h"
#include "invoicing/kiegyenlit.h"
#include "invoicing/szamlanyomt.h"
#include "invoicing/szamlakiallit.h"

void InvoicingAblakokRegisztralasa() {
  SzamlaKiallitasHivasok& h = SzamlaKiallitasKulsoHivasok();
  h.Nyomtatas = [](int id, const QString& cel, const QString& tabla, int mod) {
    TSzamlaNyomtForm f;
    return f.Nyomtatas(id, cel, mod, tabla, QString());
  };
  h.EmailKuldes = [](int id) { EszamlaKuldes(id); };
  // A new, empty invoice from the main window.
  AblakNyitoRegisztral(QString::fromLatin1(foablak::kSzamlaKiallit),
                       [](QWidget* parent) { SzamlaKiallitasMegnyitas(parent, QString(), 0, 0); });
  // The register's and the certificate register's callers: source table ("" or "TELJIGAZOLAS"),
  // source id and mode; the result is the saved invoice's id (0: nothing saved).
  ParameteresAblakNyitoRegisztral(QStringLiteral("SzamlaKiallitasForrasbol"), [](QWidget* parent, const QVariantList& p) -> QVariant {
    return SzamlaKiallitasMegnyitas(parent, p.value(0).toString(), p.value(1).toInt(), p.value(2).toInt());
  });
  // The settlement of one invoice (argument: its id); true when saved.
  ParameteresAblakNyitoRegisztral(QStringLiteral("KiegyenlitForm"), [](QWidget* parent, const QVariantList& p) -> QVariant {
    TKiegyenlitForm f(parent);
    f.SzamlaID = p.value(0).toInt();
    return f.exec() == QDialog::Accepted;
  });
}
