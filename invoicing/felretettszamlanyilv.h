#pragma once
// The register of parked invoice drafts: every draft of the company, to choose one to continue,
// delete one, or preview or e-mail it as a sample printout.
#include "core/ui/listaablak.h"

class QMenu;

class TFelretettSzamlanyilvForm : public TListaAblak {
  Q_OBJECT

 public:
  explicit TFelretettSzamlanyilvForm(QWidget* parent = nullptr);

  bool Lekerdezes(RegisterLekerdezes& l) override;
  db::Connection& Kapcsolat() override;
  void AlapMuvelet() override;  // choose
  void FormShow() override;
  void FormClose() override;

  void KivalasztActExecute();
  // Deletes the current draft with its lines and split addresses (after the question).
  void TorlesActExecute();
  // The sample printout of the current draft on the screen, or as a PDF into an e-mail.
  void MintaElonezetProc(bool email);

  int ValasztottID = 0;  // the chosen draft (0: none)
  QPushButton *KivalasztBtn, *ElonezetBtn, *EmailBtn, *TorlesBtn;
  QMenu* SorMenu;
};
