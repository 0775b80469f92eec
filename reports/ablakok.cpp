#include "reports/ablakok.h"

#include "core/mainform.h"
#include "core/ui/ablaknyitok.h"
#include "reports/emailkuldes.h"

void ReportsAblakokRegisztralasa() {
  ParameteresAblakNyitoRegisztral(QString::fromLatin1(foablak::kEmailKuldes),
                                  [](QWidget* szulo, const QVariantList& parameterek) {
                                    return QVariant(EmailKuldoAblak(parameterek.value(0).value<EmailKuldesAdatok>(), szulo));
                                  });
}
