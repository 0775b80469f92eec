#pragma once
// The company register: the companies of the installation with their last backup, where
// companies are created, renamed and deleted, and where one company or the whole system is
// backed up and restored. The automatic backup creates it unshown for AdatbazisMentes.
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>
#include <functional>

#include "core/ui/ablak.h"
#include "core/ui/rendszerlista.h"
#include "platform/db/connection.h"

class RegisterGrid;

class TCegekForm : public TRendszerListaAblak {
  Q_OBJECT

 public:
  explicit TCegekForm(QWidget* parent = nullptr);

  void FormShow() override;
  bool GenerateQuery() override;
  void UjActExecute();
  void ModositActExecute() override;
  void TorlesActExecute();
  void MentActExecute();
  void VisszatoltesActExecute();
  void Kivlasztottcgmentse1Click();
  void Teljesrendszersszescgmentse1Click();
  void Kivlasztottcgvisszatltse1Click();
  void Teljesrendszervisszatltse1Click();
  int CegekSzama();

  // Backs up the system database or the company of the current row into `utvonal`. cegId > 0:
  // silent mode on that company (no message box). `utotag` goes into the company file names
  // that a system backup lists.
  bool AdatbazisMentes(const QString& utvonal, bool rendszer, const QString& utotag, int cegId);
  // Checks a backup's information file for the mode and, unless csakEllenorzes, restores it:
  // neither flag = over the company of the current row; rendszerAdatbazis = the system database
  // of a whole restore (loads VisszatoltendoCegekListaja); teljesCege = a company of a whole
  // restore (into the database its information file names).
  bool AdatbazisVisszatoltes(db::Connection& kapcsolat, const QString& utvonal, bool rendszerAdatbazis, bool teljesCege,
                             bool csakEllenorzes);

  QMenu* MentMenu;
  QMenu* ToltMenu;
  // Entries "FajlN=file name" of the "Cégek" section of the system backup being restored.
  QStringList VisszatoltendoCegekListaja;
  // The database the last checked information file restores into, and the company it names.
  QString VisszatoltesCelAdatbazis;
  QString VisszatoltesCegNev;

  // Seams the tests replace: the company dialog (returns the saved id, -1 when cancelled),
  // where a popup menu opens, and ending the program after a restore.
  std::function<int(int id)> SzerkesztoMegnyitas;
  std::function<void(QMenu*)> MenuMegnyitas;
  std::function<void()> ProgramLeallitas;

 private:
  bool szervergepE(const QString& funkcio);
  bool visszatoltesElokeszites(db::Connection& kapcsolat, const QString& utvonal, const QString& cel, QString* staging);
  void visszatoltesHiba(db::Connection& kapcsolat, const QString& utvonal, const QString& reszlet,
                        const QString& hasznalok = QString());
  QString mentesUtvonal() const;
  void mentesUtvonalTarolas(const QString& fajl);
  QString masterVerzio_;
};
