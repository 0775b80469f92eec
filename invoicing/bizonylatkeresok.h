#pragma once
// Lookups of the document windows and master-data editors on the company connection: the last
// price a partner paid, the guaranteed address-split row of a working document, duplicate tax
// numbers, pick lists that hide deleted rows except the one in use, a document's decimal
// settings and products that forbid discounts. Table names are the program's own ("#temp..."
// names of working tables are accepted; the "#" is dropped).
#include <QString>

// Working-table names of the original design ("#tempszamlatetel") as the connection knows them.
QString MunkaTablaNev(const QString& tabla);

// The hint text; "Nincs megjeleníthető árinformáció!" when there is nothing to show, empty on error.
QString UtolsoEladasiAr(int ugyfelId, int termekId, const QString& termekNev);
// The address-split table gets a row for the document when it has none. False (with the
// message) when the table cannot be read or written; the caller then disables address splitting.
bool CimbontasSorBiztositas(const QString& tabla, const QString& fejTipus, int fejId);
// 0 none, 1 another partner has the tax number, 2 another has the EU tax number.
int AdoszamDuplikaciok(const QString& adoszam, const QString& euAdoszam, int sajatId);
// The pick-list SQL: hidden rows stay out except the one the condition names ("[paramid]" is
// replaced by id1 when it is above 0, else by id2).
QString ToroltSzuresFeltetel(const QString& select, const QString& feltetel, const QString& vege, int id1, int id2);
QString BizonylatTizedesBeallitasok(int bizonylatId, const QString& fejTabla);
// Product id above 0: that id when the product forbids discounts, else 0. Otherwise the id of the
// first line of the working table with a discount on such a product, else 0.
int KedvezmenyTiltasEllenorzes(int termekId, const QString& tetelTabla);
