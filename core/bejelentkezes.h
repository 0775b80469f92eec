#pragma once
// The login dialog: in mode "FELHASZNALOK" it logs a user in, in any other mode ("CEGEK") it
// lets the logged-in user choose a company.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/ui/ablak.h"

class TBejelentkezesForm : public TAblak {
  Q_OBJECT

 public:
  explicit TBejelentkezesForm(QWidget* parent = nullptr);
  QString Mod;

  void FormShow() override;
  void RendbenActExecute();
  void CegekListaDblClick();
  void SzinekBeallitasa() override;

  QWidget* JelszoPanel;
  QWidget* CegvalPanel;
  QLineEdit* EditLogin;
  QLineEdit* EditPassword;
  QListWidget* CegekLista;
  QPushButton* OKBtn;
  QPushButton* MegseBtn;

 private:
  bool cegMod() const { return Mod != QLatin1String("FELHASZNALOK"); }
};

// The companies the user may enter, ordered by name (the company choice reads the same list).
QString BelephetoCegekSQL(int felhasznaloId);
