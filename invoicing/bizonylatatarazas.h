#pragma once
// "Kedvezmény az összes tételre": one discount (or, with a minus sign, surcharge) on every line
// of the invoice being issued, each line re-priced from its undiscounted unit price.
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>

#include "core/ui/ablak.h"

class TBizonylatAtarazasForm : public TAblak {
  Q_OBJECT

 public:
  explicit TBizonylatAtarazasForm(QWidget* parent = nullptr);

  // Set by the caller before showing.
  QString TetelTabla = QStringLiteral("#tempszamlatetel");
  int EgysegarTizedes = 0;
  int ReszosszegTizedes = 0;

  void FormShow() override;
  void RendbenActExecute();
  // Re-prices every line in one transaction; false (with the message) leaves them as they were.
  bool AtarazasFunc();

  QLabel* FigyelmeztetoLabel;
  QDoubleSpinBox* EditKedvezmeny;
  QPushButton* RendbenBtn;
  QPushButton* MegseBtn;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  bool dolgozik_ = false;
};
