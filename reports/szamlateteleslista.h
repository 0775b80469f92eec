#pragma once
// Számlatételek listája: one row per line of the invoices that pass the invoice filter (parked
// drafts left out), each with its stored sign, totalled; from a row the invoice in the invoice
// register and the data sheets of the partner and the product.
#include "reports/forgalmilista.h"
#include "reports/teteleslista.h"

class TSzamlateteleslistaForm : public TForgalmiLista, public TTetelesListaResz {
  Q_OBJECT

 public:
  using TTetelesListaResz::EgyebBtn;
  using TTetelesListaResz::EgyebPopup;
  using TTetelesListaResz::RacsPopup;
  explicit TSzamlateteleslistaForm(QWidget* parent = nullptr);

  bool Lekerdezes(RegisterLekerdezes& l) override;
  void NyomtatasActExecute() override;
  void FormClose() override;
  void AlapMuvelet() override { BizonylatActExecute(); }
  void BizonylatActExecute() override;
  void ListaElkeszult(const QString& tarolt) override { Elkeszult(tarolt, Kapcsolat(), munkaTabla_); }
  bool ExportOsszegzett(const QString& mezo, MezoFajta f) const override { return ExportOsszegzettTetel(mezo, f); }
  QString ExportOsszegSzoveg(const QString& mezo) const override { return ExportOsszegSzovegTetel(mezo); }
};
