#pragma once
// What the two item lists (invoice lines, certificate lines) share: the grid columns and their
// formats, the setting-dependent columns (net or gross unit price, product code, VTSZ) and where
// they stand when the user's stored layout does not name them, the common unit with its quantity
// total, the footer, the workbook's total row, the "Egyéb" and row menus and the data sheets of
// the row's partner and product.
#include <QAction>
#include <QMenu>
#include <QPushButton>

#include "core/ui/listaablak.h"
#include "reports/listanyomtatas.h"

namespace db {
class Connection;
}

class TTetelesListaResz {
 public:
  // `lista`: the window; `hivoNev`: the caller name the data sheets get; `tig`: the certificate
  // list (its number and date columns, "Termék" in the product captions).
  TTetelesListaResz(TListaAblak& lista, const QString& hivoNev, bool tig);
  virtual ~TTetelesListaResz() = default;

  // The row's document in its register (Enter, double click, the row menu).
  virtual void BizonylatActExecute() = 0;

  // The select of the working table up to "from": the columns of a line and its header (szt, sz),
  // amounts rounded per line with the session's decimals; SORREND numbers the lines by document
  // number and then line id, the tie-break of every sort.
  QString TetelSelect() const;
  // The grid columns by the company's settings (called before every build).
  void OszlopokBeallitasa();
  // After a build: the columns the stored layout does not name, the common unit, the footer.
  void Elkeszult(const QString& taroltElrendezes, db::Connection& c, const QString& tabla);
  void PartnerAdatlapActExecute();
  void TermekAdatlapActExecute();
  // The printout's source: the working table's rows in the list's order and the totals.
  ListaNyomtatasForras NyomtatasiForras(db::Connection& c, const QString& tabla, const QString& tieBreak);

  bool NettoEgysegar() const;
  bool ExportOsszegzettTetel(const QString& mezo, TListaAblak::MezoFajta f) const;
  QString ExportOsszegSzovegTetel(const QString& mezo) const;

  // The rows' common unit (blank when they differ) and the quantity total under it.
  QString KozosMee;
  double MennyisegOsszeg = 0;

  QPushButton *BizonylatBtn, *EgyebBtn;
  QMenu *EgyebPopup, *RacsPopup;
  QAction *BizonylatAct, *PartnerAdatlapAct, *TermekAdatlapAct;

 private:
  TListaAblak& l_;
  QString hivoNev_;
  bool tig_;
};
