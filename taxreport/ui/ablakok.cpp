/*
 * Registers two openers for the online-reporting windows, each under a fixed name. An opener asks
 * for the module when it runs, builds its window on the stack, runs it modally and hands the
 * outcome back as a QVariant. When no module is available, no window is built and the caller gets
 * an invalid QVariant.
 */
#include "taxreport/ui/ablakok.h"

#include "core/common.h"
#include "core/dmunit.h"
#include "core/ui/ablaknyitok.h"
#include "taxreport/navonlineszamla.h"
#include "taxreport/ui/navonlineszamlabeall.h"
#include "taxreport/ui/navonlineszamlalog.h"
#include "core/dmunit.h"

void TaxreportAblakokRegisztralasa(std::function<TNavUnit*()> modul) {
  // Argument: the tax number of the calling settings window (without it, the stored one).
  // Result: the tax number stored by OK, an empty text after Cancel.
  ParameteresAblakNyitoRegisztral(QStringLiteral("NAVOnlineszamlaBeallForm"),
                                  [modul](QWidget* parent, const QVariantList& parameterek) -> QVariant {
                                    // Calling an empty std::function would throw, so it is tested
                                    // before the call.
                                    TNavUnit* nav = modul ? modul() : nullptr;
                                    if (!nav) return QVariant();
                                    // An argument that is present wins even when its text is
                                    // empty; the stored number is read only for an empty list.
                                    const QString adoszam = parameterek.isEmpty()
                                                                ? BeallitasOlvas(QStringLiteral("CEG_ADOSZAM"), QString())
                                                                : parameterek.first().toString();
                                    TNAVOnlineszamlaBeallForm f(*nav, adoszam, parent);
                                    f.exec();
                                    return f.result() == QDialog::Accepted ? f.TaroltAdoszam() : QString();
                                  });
  // Arguments: the invoice id and the calling window's name. Result: whether the invoice's
  // reporting may have changed.
  ParameteresAblakNyitoRegisztral(QStringLiteral("NAVOnlineszamlaLogForm"),
                                  [modul](QWidget* parent, const QVariantList& parameterek) -> QVariant {
                                    TNavUnit* nav = modul ? modul() : nullptr;
                                    if (!nav || parameterek.isEmpty()) return QVariant();
                                    TNAVOnlineszamlaLogForm f(*nav, parent);
                                    f.SzamlaID = parameterek.value(0).toInt();
                                    // value(1) past the end of the list gives an invalid QVariant,
                                    // so a call with the id alone leaves the name empty.
                                    f.HivoAblak = parameterek.value(1).toString();
                                    // The invoice register steps through its own list.
                                    if (parent && parent->metaObject()->indexOfMethod("NavLeptetes(int,int)") >= 0)
                                      f.Leptetes = [parent](int id, int irany) {
                                        // Starting from the current id means that a failed call
                                        // reports no step.
                                        int uj = id;
                                        // The direct connection runs the method in place, so uj is
                                        // filled before it is returned; a queued call could not
                                        // deliver a return value.
                                        QMetaObject::invokeMethod(parent, "NavLeptetes", Qt::DirectConnection,
                                                                  Q_RETURN_ARG(int, uj), Q_ARG(int, id), Q_ARG(int, irany));
                                        return uj;
                                      };
                                    f.exec();
                                    return f.Valtozott;
                                  });
}
