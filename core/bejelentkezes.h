#pragma once
// The login dialog: in mode "FELHASZNALOK" it logs a user in, in any other mode ("CEGEK") it
// lets the logged-in user choose a company.
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

class AblakKeret;

class TBejelentkezesForm : public QDialog {
 public:
  explicit TBejelentkezesForm(QWidget* parent = nullptr);
  ~TBejelentkezesForm() override;
  QString Mod;

  void FormShow();
  void RendbenActExecute();
  void CegekListaDblClick();
  void SzinekBeallitasa();
  void FormActivate();
  void FormClose();

  QWidget* JelszoPanel;
  QWidget* CegvalPanel;
  QLineEdit* EditLogin;
  QLineEdit* EditPassword;
  QListWidget* CegekLista;
  QPushButton* OKBtn;
  QPushButton* MegseBtn;
  AblakKeret* Keret() const { return keret_; }

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void done(int r) override;

 private:
  AblakKeret* keret_;
  bool cegMod() const { return Mod != QLatin1String("FELHASZNALOK"); }
};

// The companies the user may enter, ordered by name (the company choice reads the same list).
QString BelephetoCegekSQL(int felhasznaloId);
