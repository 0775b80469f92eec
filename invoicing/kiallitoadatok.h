#pragma once
// The issuer's address block printed under the company name on invoices and certificates, built
// from the company settings; optionally copies the issuer's address parts into the document's
// address-split row.
#include <QString>

// `cimbontasTabla`: the working address-split table whose row gets the issuer parts (empty:
// none are written). Empty result when the address, postcode, town or tax number is missing
// (the message says which, unless silent; silent gives a single blank instead).
QString KiallitoAdatok(const QString& cimbontasTabla, bool reszekIrasa, bool csendes);
