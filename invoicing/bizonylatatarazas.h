#pragma once
// "Kedvezmény az összes tételre": one discount (or, with a minus sign, surcharge) on every line
// of the invoice being issued, each line re-priced from its undiscounted unit price.
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>

class AblakKeret;

class TBizonylatAtarazasForm : public QDialog {
 public:
  explicit TBizonylatAtarazasForm(QWidget* parent = nullptr);
  ~TBizonylatAtarazasForm() override;

  // Set by the caller before showing.
  QString TetelTabla = QStringLiteral("#tempszamlatetel");
  int EgysegarTizedes = 0;
  int ReszosszegTizedes = 0;

  void FormShow();
  void RendbenActExecute();
  // Re-prices every line in one transaction; false (with the message) leaves them as they were.
  bool AtarazasFunc();
  void SzinekBeallitasa();

  QLabel* FigyelmeztetoLabel;
  QDoubleSpinBox* EditKedvezmeny;
  QPushButton* RendbenBtn;
  QPushButton* MegseBtn;
  QPushButton* HelpBtn;

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  AblakKeret* keret_;
  bool dolgozik_ = false;
};
