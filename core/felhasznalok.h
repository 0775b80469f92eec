#pragma once
// The user accounts: the list window and the editor of one account.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class AblakKeret;
class RegisterGrid;

class TFelhasznalokForm : public QDialog {
 public:
  explicit TFelhasznalokForm(QWidget* parent = nullptr);
  ~TFelhasznalokForm() override;

  void FormShow();
  bool GenerateQuery();
  void frissites(int azonosito);
  void FrissitActExecute();
  void UjActExecute();
  void ModositActExecute();
  void TorlesActExecute();
  void JogokActExecute();
  void wwDBGrid1TitleButtonClick(const QString& mezo);
  void KeresoMezoEnter();
  void KeresoMezoExit();
  void FormClose();
  void SzinekBeallitasa();
  int AktualisID() const;

  RegisterGrid* wwDBGrid1;
  QLineEdit* KeresoMezo;
  QLabel* KeresesLabel;
  QString RendezoMezo = QStringLiteral("FULLNAME");
  QString Irany = QStringLiteral("ASC");

  // Opens the editor; tests replace it to drive the editor themselves.
  std::function<int(int id)> SzerkesztoMegnyitas;
  std::function<void(int id, const QString& nev)> JogokMegnyitas;

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void done(int r) override;

 private:
  AblakKeret* keret_;
};

class TFelhasznalokModForm : public QDialog {
 public:
  explicit TFelhasznalokModForm(QWidget* parent = nullptr);
  ~TFelhasznalokModForm() override;

  int FelhasznaloID = 0;  // set before showing; the saved account's id afterwards

  void FormShow();
  bool EllenorzesOK();
  bool Adatmentes();
  void MentesActExecute();
  void AzonnaliBezarasTimer();
  void FormClose();
  void SzinekBeallitasa();

  QLineEdit* DBLoginname;
  QLineEdit* DBFullname;
  QLineEdit* Jelszo1;
  QLineEdit* Jelszo2;
  QCheckBox* JelszoModositasCheck;
  QCheckBox* JelszoTorlesCheck;
  QPushButton* MentesBtn;
  QPushButton* MegseBtn;

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void done(int r) override;

 private:
  AblakKeret* keret_;
  int betoltottVerzio_ = 0;
  QString taroltJelszo_;
  bool rendszergazda_ = false;
  bool megnyitva_ = false;
};
