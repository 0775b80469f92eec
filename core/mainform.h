#pragma once
// The main window: it performs the start-up, enters companies and holds the state of the run
// (kept in Munkamenet(), which exists before the window does).
#include <QDate>
#include <QHash>
#include <QPixmap>
#include <QVariantList>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "core/adatforras.h"
#include "core/mainform_state.h"
#include "platform/widgets/linkcimke.h"

class TSplashForm;
class QFrame;
class QMenu;
class QAction;


// What the e-mail window is handed by TMainForm::EmailKuldes, in the callers' order.
struct EmailKuldesAdatok {
  int PartnerID = 0;  // 0 or less: no partner, the address and contact below are used
  QString Cimzett;
  QString Kapcsolattarto;
  QString PartnerNev;
  QString EmailTipus;  // "Számla küldése", "Teljesítési igazolás küldése", ...
  QString Targy;
  QStringList Csatolmanyok;
  QString Bizonylatszam;
  QString Fizetendo;
  QString Fizmod;
  QString Hatarido;
};
Q_DECLARE_METATYPE(EmailKuldesAdatok)

// Window names of the openers that the main window's entries look up.
namespace foablak {
inline constexpr const char* kSzamlaKiallit = "SzamlaKiallitForm";
inline constexpr const char* kTigKiallit = "TigkiallitForm";
inline constexpr const char* kPartnernyilv = "PartnernyilvForm";
inline constexpr const char* kTermeknyilv = "TermeknyilvForm";          // (mode, condition)
inline constexpr const char* kSzamlanyilv = "SzamlanyilvForm";          // (flag)
inline constexpr const char* kTignyilv = "TignyilvForm";
inline constexpr const char* kGrafikon = "GrafikonKimutForm";           // (kind)
inline constexpr const char* kTermektoplista = "TermektoplistaForm";
inline constexpr const char* kPartnertoplista = "PartnertoplistaForm";
inline constexpr const char* kSzamlatetelLista = "SzamlateteleslistaForm";
inline constexpr const char* kTigtetelLista = "TigteteleslistaForm";
inline constexpr const char* kNavEllenorzes = "NavEllenorzesForm";
inline constexpr const char* kFeladasKonyvelesnek = "FeladasKonyvelesnekForm";
inline constexpr const char* kTorzsfo = "TorzsfoForm";
inline constexpr const char* kBeallitasFo = "BeallitasFoForm";
inline constexpr const char* kCegek = "CegekForm";
inline constexpr const char* kEmailKuldes = "EmailKuldesForm";          // (EmailKuldesAdatok) -> sent
inline constexpr const char* kNevjegy = "NevjegyForm";
}  // namespace foablak

// The user's setting "Kimutatások előtt mindig legyen szűrés": the registers and lists open
// their filter dialog before they are shown.
bool KimutatasElottSzures();

// Whether the data source's server is this computer.
bool SzerverEzAGep(const TMainFormState& m);
// Days since 30 December 1899, the day stamp of the daily check.
int NapSorszam(const QDate& d);

// The system's mouse-wheel routing has no counterpart here: the check says "not routed" and
// the switch-off does nothing.
bool EgergorgoAtiranyitasE();
void EgergorgoAtiranyitasKi();

class TMainForm : public QMainWindow {
  Q_OBJECT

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
  void CegesLinkekIgazitasa();
  void UzenetPanelekIgazitasa();
  // Enables the entries whose windows have openers (also before each menu opens).
  void BejegyzesekFrissitese();
  bool TigBekapcsolva() const { return tig_; }
  // Shown and hidden by the online-reporting module.
  void UzemszunetMutatas(bool lathato);
  bool HatterkepBetoltese(const QString& fajl);

  // The application-wide error handler: an error no routine caught is shown in a box; a lost
  // database connection (KapcsolatVesztes) is recovered or ends the program.
  void ApplicationEvents1Exception(const QString& uzenet);
  void KapcsolatVesztes();
  // After a failed first connection: offers the connection settings window; true when the
  // user saved new settings to try.
  bool CsatlakozasiAdatokMegadasa(const QStringList& argumentumok);

  // Buttons, menus and links.
  void UjSzamlaBtnClick();
  void PartnerekBtnClick();
  void TermekekBtnClick();
  void SzamlakBtnClick();
  void KimutatBtnClick();
  void TorzsBtnClick();
  void BeallBtnClick();
  void KilepBtnClick();
  void jszmlakilltsa1Click();
  void MenuUjTIGClick();
  void Szmlk1Click();
  void MenuTIGClick();
  void Grafikonoskimutatsok1Click();
  void Ttelforgalmikimutats1Click();
  void Partnerforgalmikimutats2Click();
  void Szmlatteleklistja2Click();
  void MenuTIGTetelekClick();
  void Adhatsgiellenrzsiadatszolgltats1Click();
  void AltalanosFeladasMenuClick();
  void Httrkpmegvltoztatsa1Click();
  void LabelCegValasztasClick();
  void LabelCegKarbClick();
  void LabelUserKarbClick();
  void LabelJelszoModClick();
  void LabelNevjegyClick();
  void LabelVerzioClick();
  void PopupVerzioPopup();
  void MenuAutoFrissOnClick();
  void MenuAutoFrissOffClick();
  void MenuRendszeruzenetOnClick();
  void MenuRendszeruzenetOffClick();
  void Frisstskeresse1Click();
  void UzemszunetLinkClick();
  void BlinkTimerTimer();
  void ImgResizeTimerTimer();
  void FormHelp();

  // Entry points for other windows.
  void SzamlakNyilvantartasa(int jelzo);
  void UjSzamlaKiallitasa();
  void GrafikonMeghivasa(const QString& fajta);
  void TermeknyilvantartasMegnyitasa(const QString& mod, const QString& feltetel);
  bool EmailKuldes(const EmailKuldesAdatok& adatok);
  QString KulsoSzamlaPDFExport(const QString& kulcs, const QString& tipusinfo) const;
  // The exit checks of the company being left (online reports, automatic backup); their work
  // comes with the backups. True: leaving may go on.
  std::function<bool()> CegkilepesEllenorzes;
  // Where the main window's menus pop up (the mouse pointer; tests read the last one).
  QMenu* UtolsoMenu = nullptr;
  // The daily update check and system messages (their work comes with the update check).
  void FrissitesKeresese(bool csendes, bool frissites, bool uzenetek);
  // True when the day was new and the check ran.
  bool NapiEllenorzes(TSplashForm* splash);

  // The steps of the start-up that talk to the user, for the tests to watch.
  bool Bejelentkeztetes();
  bool Cegvalasztas(TSplashForm* splash);

  QLabel* AblakFejFelirat;
  QLabel* LabelV;
  LinkCimke* LabelVerzio;
  LinkCimke* LabelNevjegy;
  QLabel* FeliratCegnev;
  LinkCimke* LabelCegValasztas;
  LinkCimke* LabelCegKarb;
  LinkCimke* LabelUserKarb;
  LinkCimke* LabelJelszoMod;
  LinkCimke* HelpBtn;
  QLabel* ImgHatterkep;
  QFrame* FigyelemShape;
  QLabel* FigyelemLabel;
  QFrame* UzemszunetPanel;
  QLabel* UzemszunetCimLabel;
  QLabel* UzemszunetSzovegLabel;
  LinkCimke* UzemszunetLink;
  QToolButton* Image2;
  QToolButton* UjSzamlaBtn;
  QToolButton* PartnerekBtn;
  QToolButton* TermekekBtn;
  QToolButton* SzamlakBtn;
  QToolButton* KimutatBtn;
  QToolButton* TorzsBtn;
  QToolButton* BeallBtn;
  QToolButton* KilepBtn;
  QLabel* UjSzamlaBtnBillentyu;
  QLabel* SzamlakBtnBillentyu;
  QMenu* UjBizonylatMenu;
  QMenu* BizonylatMenu;
  QMenu* KimutMenu;
  QMenu* PopupMenu1;
  QMenu* PopupVerzio;
  QAction* MenuUjTIG;
  QAction* MenuTIG;
  QAction* MenuTIGTetelek;
  QAction* MenuAutoFrissOn;
  QAction* MenuAutoFrissOff;
  QAction* MenuRendszeruzenetOn;
  QAction* MenuRendszeruzenetOff;
  QTimer* ImgResizeTimer;
  QTimer* BlinkTimer;
  bool FrissitesFutott = false;  // the daily check called the update check in this run
  // Set once the online-reporting module exists: company entry stops its status timer and
  // sets its status flag (it does not exist yet while the start-up enters the first company).
  std::function<void(bool helpdeskGep, bool oktatasiVerzio)> NavStatuszJelzo;

  // Leaving the program or the company: the online-reporting check, the question, the
  // automatic backup and the backup reminder. False keeps the program running.
  bool FormCloseQuery();
  void FormClose();
  bool NAVStatusCegkilepesvaltasOk();
  void AutomataMentes(int cegId);
  // Sets CegkilepesEllenorzes to the check and the automatic backup (called by the constructor).
  void KilepesEllenorzesekBekotese();
  // What the exit check needs of the online-reporting module, set by it at start-up; while
  // unset, the check only counts the invoices whose report is not closed.
  struct NavKilepesHivasok {
    std::function<bool()> NavlogSzerintUzemszunet;
    std::function<void(bool kenyszeritett)> NAVSTATUSLekerdezesFrissites;
    std::function<void()> SzamlaFeladas;
  } NavKilepes;
  // The day the automatic backup takes as today (tests move it).
  std::function<QDate()> Ma = [] { return QDate::currentDate(); };

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  QToolButton* NagyGomb(const QString& nev, const QString& felirat, const QString& kep, QLabel** billentyu,
                        const QString& billentyuSzoveg);
  void MenuNyitas(QMenu* menu);
  void Nyitas(const char* nev, const QVariantList& parameterek = {});
  void HatterkepRajzolas();
  void HatterkepFestes();
  bool megjelent_ = false;
  bool tig_ = true;
  bool figyelemCegbelepeskor_ = false;
  bool villog_ = false;
  QPixmap hatterkep_;
  QPixmap hatterkepMeretezett_;
  QHash<QToolButton*, QLabel*> billentyuk_;
};

// The one main window of the run, once the entry routine created it (nullptr before).
TMainForm* MainForm();
