#pragma once
// The invoice picker of an offset: the buyer's settled invoices through the invoice filter; the
// chosen invoice is checked against the buyer and the new invoice's decimal settings.
#include "invoicing/szamlanyilv.h"

class TSzamlaTallozForm : public TListaAblak, public SzamlaListaSzuro {
  Q_OBJECT

 public:
  explicit TSzamlaTallozForm(QWidget* parent = nullptr);
  ~TSzamlaTallozForm() override;

  // The presets of the issuing window: the new invoice's partner id (0: typed-in buyer), buyer
  // name, issue date and decimal settings ("2000").
  void Elokeszites(int ugyfelId, const QString& ugyfelnev, const QDate& kelt, const QString& tizedesek);

  int VartUgyfelID = 0;
  QString VartUgyfelnev;
  TizedesBeallitasok UjTizedesek;

  bool Lekerdezes(RegisterLekerdezes& l) override;
  db::Connection& Kapcsolat() override;
  void AlapMuvelet() override { KivalasztActExecute(); }
  void SzuresAlaphelyzet() override { SzuroAlaphelyzet(); }
  QColor SorSzin(int sor) const override;
  void FormClose() override;

  void SzuresActExecute();
  void KivalasztActExecute();
  // Shows the current invoice on the screen (the invoice printout).
  void MegtekintesActExecute();
  QPushButton *SzuresBtn, *MegtekintesBtn, *KivalasztBtn;
};
