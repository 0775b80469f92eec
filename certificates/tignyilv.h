#pragma once
// "Teljesítési igazolások áttekintése": the register of the stored performance certificates that
// pass the certificate filter, with their totals; new, modify, copy and delete start here. The
// list is built into the working table tempteljigazolasok.
#include <QAction>
#include <QMenu>

#include "core/ui/listaablak.h"

class TTigszuresForm;
class QPushButton;

class TTignyilvForm : public TListaAblak {
  Q_OBJECT

 public:
  // The filter dialog belongs to the opener and outlives the register.
  explicit TTignyilvForm(TTigszuresForm* szuro, QWidget* parent = nullptr);

  int EgyetlenTIGID = 0;
  double OsszNetto = 0, OsszAfa = 0, OsszBrutto = 0;

  bool Lekerdezes(RegisterLekerdezes& l) override;
  db::Connection& Kapcsolat() override;
  void AlapMuvelet() override { ModositasClick(); }
  void SzuresAlaphelyzet() override;
  QColor SorSzin(int sor) const override;
  void FormClose() override;

  void InduloElsoalaphelyzet();
  void CalcOsszesen();
  void KiallitMeghiv(int modositando, int masolando);
  void UjClick();
  void ModositasClick();
  void MasolasClick();
  void TorlesClick();
  void SzuresClick();
  void BizNyomtatasActExecute();
  void ListaNyomtatasActExecute();
  void EmailKuldActExecute();
  void UAdatlapActExecute();
  void ErintettTermekekActExecute();
  void BoritekActExecute();
  void TIGbolSzamlaActExecute();
  // The invoice register on the invoice made from the certificate.
  void KapcsolodoSzamlaActExecute();
  // The related-invoice entry is enabled while the invoice register offers its opener.
  void KapcsolodoSzamlaElerheto();

  QPushButton *UjBtn, *ModositasBtn, *MasolasBtn, *TorlesBtn, *SzuresBtn, *NyomtatasBtn, *EgyebBtn;
  QAction *BizNyomtatasAct, *ListaNyomtatasAct;
  QMenu* RacsPopup;
  QAction *SzamlaKeszitesAct, *KapcsolodoSzamlaAct, *EmailAct, *PartnerAdatlapAct, *TermekekAct, *BoritekAct;

 private:
  bool egyetlenTiltas();
  TTigszuresForm* szuro_;
};
