#pragma once
// The rules every invoice window relies on: the next serial within a pad prefix and year,
// whether an invoice may still be cancelled or corrected, the pad menu and the pad offered for
// a payment method, the EU tax-exempt VAT key, moving a line in a working line table, and the
// money checks (monthly cash limit, open receivables, unit prices after a pricing change).
#include <QDate>
#include <QString>
#include <functional>

class QAction;
class QMenu;
namespace db {
class Connection;
}

// The highest issued serial of prefix + year + "/" plus 1, else the opening serial. Called
// inside the saving transaction it first holds SZAMLA, so that the number stays that
// transaction's until it commits (two workstations never get the same one).
int KovetkezoSzamlaSorszam(int ev, const QString& elotag, int nyitoSorszam);
int KovetkezoSzamlaSorszamKapcsolaton(db::Connection& kapcsolat, int ev, const QString& elotag, int nyitoSorszam,
                                      bool* ok = nullptr);
// "S" storno or "H" correction of the invoice; a refusal is shown and gives false.
bool HivatkozasEllenorzes(const QString& szamlaszam, const QString& hivatkozasTipus);
// Fills the menu with the pads of the type (the item's data is the pad id) and returns the id of
// the default pad, else the first one, else 0.
int BizonylattombMenu(QMenu* menu, const QString& tipus, const std::function<void(QAction*)>& kezelo);
int BizonylattombFelajanlas(const QString& tipus, const QString& felajanlasTipus, int azonosito);
int EUAfakulcsAzonosito();
// "FEL" or "LE"; the new id of the moved line, 0 when nothing moved.
int TetelSorrendMozgatas(int tetelId, const QString& irany, const QString& tetelTabla);

// A customer's tax number "-" marks a private person (the partner's and the address row's
// sign); the customer's text shows no tax number for one.
inline bool MaganszemelyAdoszam(const QString& adoszam) { return adoszam.trimmed() == QLatin1String("-"); }

// Within 1 500 000 of cash invoices a month for the partner (true also when not checked).
// `cimbontasTabla` is the document's address-split table (empty: the document has none).
bool KeszpenzLimitEllenorzes(const QString& cimbontasTabla, int ugyfelId, int vegosszegTizedes, const QDate& kelt,
                             double netto, double afa);
void KintlevosegFigyelmeztetes(int ugyfelId);
bool EgysegarakUjraszamitasa(bool bruttoMod, int egysegarTizedes);
