#pragma once
// The frame of the two lists of the system database (companies, user accounts): a search box
// with its hint above one register grid, sorting by a title click, the search started by typing
// in the grid, refresh keeping the row, Enter and double click for the member's change action.
// The company and account lists keep their own search box (the lists of a company database use
// TListaAblak instead).
#include <QLabel>
#include <QLineEdit>
#include <QString>

#include "core/ui/ablak.h"

class RegisterGrid;

class TRendszerListaAblak : public TAblak {
  Q_OBJECT

 public:
  struct Beallitasok {
    QString racsNev;         // grid-layout name of the user's settings
    QString rendezoMezo;     // the sort field the window opens with
    int keresoHossz = 0;     // longest search text (0: no limit)
    bool homeEnd = false;  // Home/End jump to the first and last row
    // Typed characters start the search only when they are ASCII letters, digits, signs or
    // accented capitals (otherwise any printable one).
    bool szukKeresoKarakterek = false;
    // A refresh that does not find its row goes to the first row, in this column (empty: stays).
    QString elsoSorOszlop;
  };

  TRendszerListaAblak(const QString& objectName, const Beallitasok& b, QWidget* parent = nullptr);

  virtual bool GenerateQuery() = 0;
  virtual void ModositActExecute() = 0;

  void frissites(int azonosito);
  void FrissitActExecute();
  void wwDBGrid1TitleButtonClick(const QString& mezo);
  void KeresoMezoEnter();
  void KeresoMezoExit();
  int AktualisID() const;

  RegisterGrid* wwDBGrid1;
  QLineEdit* KeresoMezo;
  QLabel* KeresesLabel;
  QString RendezoMezo;
  QString Irany = QStringLiteral("ASC");

 protected:
  // What FormShow of a member does first: the hint, the opening sort.
  void KezdoAllapot();
  // The stored column layout onto the grid (after each query).
  void OszlopokBetoltese();
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  bool keresoKarakter(const QString& t) const;
  Beallitasok b_;
};
