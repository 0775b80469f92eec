#pragma once
// The tax authority's VAT-exemption case number of a short VAT code ("AAM" 1, "TAM" 2, ...,
// "0%" 19; 0 for any other code). The company database upgrade and the online-reporting
// module both read it.
#include <QString>

int AfaEsetKodbol(const QString& rovidKod);
