#pragma once
// The issuer block printed on invoices and certificates, from the company settings.
#include <QString>

// Builds the issuer's address block (lines joined with CR LF). A missing address, postcode, town
// or tax number gives an empty block (a single blank when silent) and, unless silent, the
// warning that names the setting. With `reszekIrasa` the issuer's parts are also written into
// the document's address-split working table (`cimbontasTabla`, holding its one row; empty: none).
QString KiallitoAdatok(const QString& cimbontasTabla, bool reszekIrasa, bool csendes);
