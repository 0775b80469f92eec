#pragma once
// "Számlatömbök kezelése": the company's document pads with their prefix, opening serial and
// remark; the default pad in bold. New and change open the pad editor; delete refuses the
// default pad and the company's last pad, and leaves invoices already numbered from a pad alone.
#include <QPushButton>

#include "core/ui/listaablak.h"

class QMenu;

class TBizonylattombForm : public TListaAblak {
  Q_OBJECT

 public:
  explicit TBizonylattombForm(QWidget* parent = nullptr);

  bool Lekerdezes(RegisterLekerdezes& l) override;
  db::Connection& Kapcsolat() override;
  void AlapMuvelet() override { ModositActExecute(); }
  void FormShow() override;

  void UjActionExecute();
  void ModositActExecute();
  void SzerkMeghivas(int id);
  void ToroltActExecute();

  QPushButton* UjBtn;
  QPushButton* ModositBtn;
  QPushButton* TorlesBtn;
  QMenu* GridPopup;
};
