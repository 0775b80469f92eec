#pragma once
// Teljesítési igazolás-tételek listája: one row per line of the performance certificates that
// pass the certificate filter, totalled; from a row the certificate in the certificate register
// and the data sheets of the partner and the product. The filter dialog belongs to the
// certificates library: the list is handed it by the opener and reads its conditions by name.
#include <QPointer>

#include "core/ui/listaablak.h"
#include "reports/teteleslista.h"

class TTigteteleslistaForm : public TListaAblak, public TTetelesListaResz {
  Q_OBJECT

 public:
  // `szuro`: the certificate filter dialog (kept by the opener, living as long as the list).
  explicit TTigteteleslistaForm(QObject* szuro, QWidget* parent = nullptr);

  // The user's default period on the dialog's performance dates.
  void InduloElsoalaphelyzet();
  // The filter dialog; true when confirmed (and the list rebuilt unless `frissitesNelkul`).
  bool SzuresMeghivasa(bool frissitesNelkul);

  bool Lekerdezes(RegisterLekerdezes& l) override;
  db::Connection& Kapcsolat() override;
  void SzuresAlaphelyzet() override;
  void FormClose() override;
  void AlapMuvelet() override { BizonylatActExecute(); }
  void BizonylatActExecute() override;
  void NyomtatasActExecute();
  void ListaElkeszult(const QString& tarolt) override;
  bool ExportOsszegzett(const QString& mezo, MezoFajta f) const override { return ExportOsszegzettTetel(mezo, f); }
  QString ExportOsszegSzoveg(const QString& mezo) const override { return ExportOsszegSzovegTetel(mezo); }

  QPushButton *SzuresBtn, *NyomtatasBtn;

 private:
  QPointer<QObject> szuro_;
};

// The main window's opening: the certificate filter dialog (through its opener), the first
// period, the filter first when the user asked for it, then the list.
void TigteteleslistaMegnyitas(QWidget* szulo);
