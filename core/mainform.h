#pragma once
// The main window: it performs the start-up, enters companies and holds the state of the run
// (kept in Munkamenet(), which exists before the window does).
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStringList>
#include <functional>

#include "core/adatforras.h"
#include "core/mainform_state.h"

class TSplashForm;
class TUzemszunetPanel;
class QFrame;

// Whether the data source's server is this computer.
bool SzerverEzAGep(const TMainFormState& m);
// Days since 30 December 1899, the day stamp of the daily check.
int NapSorszam(const QDate& d);

// The system's mouse-wheel routing has no counterpart here: the check says "not routed" and
// the switch-off does nothing.
bool EgergorgoAtiranyitasE();
void EgergorgoAtiranyitasKi();

class TMainForm : public QMainWindow {
 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // The whole start-up; false when it stopped (the program then ends without showing this window).
  bool FormCreate(TSplashForm* splash, const QStringList& argumentumok);
  bool Cegbelepes();
  void AlabeallitasokEGYSZERIBetoltese();
  void FormShow();
  void SzinekBeallitasa();
  void FeliratCegnevKiirasFrissites();
  void ModulFuggoEljaras();
  void FoFunkciokOnOff();
  // The daily update check and system messages (their work comes with the update check).
  void FrissitesKeresese(bool csendes, bool frissites, bool uzenetek);
  // True when the day was new and the check ran.
  bool NapiEllenorzes(TSplashForm* splash);

  // The steps of the start-up that talk to the user, for the tests to watch.
  bool Bejelentkeztetes();
  bool Cegvalasztas(TSplashForm* splash);

  QLabel* AblakFejFelirat;
  QLabel* LabelV;
  QLabel* LabelVerzio;
  QLabel* LabelNevjegy;
  QLabel* FeliratCegnev;
  QLabel* LabelCegValasztas;
  QLabel* LabelCegKarb;
  QLabel* LabelUserKarb;
  QLabel* LabelJelszoMod;
  QFrame* FigyelemShape;
  // The online-reporting outage panel: shown and hidden only by the online-reporting module.
  TUzemszunetPanel* UzemszunetPanel;
  void UzemszunetMutat(bool lathato);
  // The message panels of the picture area: the outage panel first (and blinking while it shows).
  void UzenetPanelekIgazitasa();
  QLabel* FigyelemLabel;
  QPushButton* KilepBtn;
  bool FrissitesFutott = false;  // the daily check called the update check in this run
  // Set once the online-reporting module exists: company entry stops its status timer and
  // sets its status flag (it does not exist yet while the start-up enters the first company).
  std::function<void(bool helpdeskGep, bool oktatasiVerzio)> NavStatuszJelzo;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  bool megjelent_ = false;
};

// The one main window of the run, once the entry routine created it (nullptr before).
TMainForm* MainForm();
