/*
 * Carries out the start-up, company entry and closing of the main window. FormCreate runs a chain
 * of steps: session fields and data source, system database, sign-in, company choice, then
 * Cegbelepes, which opens and checks the chosen company's database; a false from a database,
 * sign-in or company step stops the start. The steps pass results on through the session state of
 * Munkamenet(), chiefly FelhasznaloID and AktualisCegID, and through the two connections of
 * DataModule1(), so their order matters. FormShow does the screen checks and sizing at the first
 * showing, and closing passes through FormCloseQuery before FormClose shuts the connections.
 */
#include "core/mainform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLocale>
#include <QScreen>
#include <QShortcut>
#include <QSysInfo>
#include <QVBoxLayout>

#include "brenvik_version.h"
#include "core/adatbazis.h"
#include "core/adatforras.h"
#include "core/adatforrasbeall.h"
#include "core/bejelentkezes.h"
#include "core/cegekmod.h"
#include "core/cegesadatbazis.h"
#include "core/frissites.h"
#include "core/common_verzio.h"
#include "core/rendszeradatbazis.h"
#include "core/scriptunit.h"
#include "core/sqlhelpers.h"
#include "core/common.h"
#include "core/common_nyomtatas.h"
#include "core/dmunit.h"
#include "core/keptar.h"
#include "core/splash.h"
#include "core/ui/ablaknyitok.h"
#include "platform/widgets/linkcimke.h"
#include "platform/dialogs/dialogservice.h"

// Does not own the window: the constructor stores its own address here and the destructor clears
// it.
TMainForm* gMainForm = nullptr;

TMainForm* MainForm() { return gMainForm; }

bool SzerverEzAGep(const TMainFormState& m) {
  // The server part must name this computer exactly: PC1 is not PC10.
  return SzerverEzASzamitogep(m.SQLAdatforras);
}

// 30 December 1899 is day 0, so 1 January 1900 gives 2. An earlier date gives a negative number.
int NapSorszam(const QDate& d) { return int(QDate(1899, 12, 30).daysTo(d)); }

bool EgergorgoAtiranyitasE() { return false; }
void EgergorgoAtiranyitasKi() {}

TMainForm::~TMainForm() {
  // The handlers set in the constructor capture this window, so they must be replaced by empty
  // ones before it is gone. The test keeps an older window from removing the handlers of a newer
  // one.
  if (gMainForm == this) {
    gMainForm = nullptr;
    FrissitesKeresoBeallitas({});
    db::Connection::setLossHandler({});
  }
}

void TMainForm::FrissitesKeresese(bool csendes, bool frissites, bool uzenetek) {
  // Set before the check and left set whatever its outcome, for the daily check and the menu
  // command alike.
  FrissitesFutott = true;
  if (FrissitesKereses(ProgramFrissitesKornyezet(), csendes, frissites, uzenetek) == FrissitesEredmeny::TelepitoIndult)
    QCoreApplication::quit();  // the installer replaces the program
}

void TMainForm::AlabeallitasokEGYSZERIBetoltese() {
  TMainFormState& m = Munkamenet();
  // Accepts a stored text if it is a whole number from 0 to 9 and otherwise falls back to the
  // default. For the quantity decimals "3" gives 3, while "12", "-1" or "abc" give 2.
  auto tizedes = [](const char* kulcs, const char* alap) {
    bool ok = false;
    const int v = BeallitasOlvas(QString::fromUtf8(kulcs), QString::fromLatin1(alap)).trimmed().toInt(&ok);
    return quint8(ok && v >= 0 && v <= 9 ? v : QString::fromLatin1(alap).toInt());
  };
  m.MennyisegTizedes = tizedes("Mennyiség tizedes", "2");
  m.EgysegarTizedes = tizedes("Egységár tizedes", "0");
  m.ReszosszegTizedes = tizedes("Részösszeg tizedes", "0");
  m.VegosszegTizedes = tizedes("Végösszeg tizedes", "0");
  m.HUFTizedes = 0;
  // Runs with the other company settings, so that changing the company also refreshes the menu
  // entries and button captions that depend on them.
  FoFunkciokOnOff();
  PDFBeallitasok();
  m.BetuvagasKorrekcioBe =
      RegistryOlvas(1, QStringLiteral("Nyomtatás"), QStringLiteral("PrintFontCutCorrectIsOn"), QStringLiteral("1")) ==
      QLatin1String("1");
}

bool TMainForm::NapiEllenorzes(TSplashForm* splash) {
  const bool u = RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Frissítések keresése"), QStringLiteral("1")) ==
                 QLatin1String("1");
  const bool msg = RegistryOlvas(1, QStringLiteral("Rendszeruzenet"), QStringLiteral("Rendszeruzenetek engedelyezese"),
                                 QStringLiteral("1")) == QLatin1String("1");
  // With both settings off the day is not recorded, so switching one on still allows a check at a
  // later start on the same day.
  if (!u && !msg) return false;
  const int t = NapSorszam(QDate::currentDate());
  const int l = RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("LastTryConnectToOskavel"), QStringLiteral("0")).toInt();
  // With day 45000 stored, a start on day 45000 stops here and one on day 45001 goes on. If the
  // clock is set back, checks pause until the stored day has passed.
  if (l >= t) return false;
  // The day is recorded first, so that a failed check is not repeated the same day.
  RegistryIr(1, QStringLiteral("Beállítások"), QStringLiteral("LastTryConnectToOskavel"), QString::number(t));
  if (splash)
    splash->Uzenet(QStringLiteral("Kapcsolódás (") +
                   RegistryOlvas(0, QString(), QStringLiteral("Frissítési oldal"), QStringLiteral("www.oskavel.hu")) + ")");
  FrissitesKeresese(true, u, msg);
  return true;
}

void TMainForm::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // A show event can arrive more than once, for example after hiding. The flag is set before
  // FormShow because its message boxes run their own event loop, in which another show event could
  // come in.
  if (!megjelent_) {
    megjelent_ = true;
    FormShow();
  }
}

void TMainForm::FormShow() {
  // The short date format loses its blanks for the whole run (yyyy. MM. dd. -> yyyy.MM.dd.).
  const QString formatum = RovidDatumFormatum();
  const QScreen* s = screen();
  // Without a screen the substitute values, 1024x768 at 96 DPI, pass both size checks, so no
  // warning appears.
  const QSize meret = s ? s->size() : QSize(1024, 768);
  const double ppi = s ? s->logicalDotsPerInch() : 96.0;
  if ((meret.width() < 1024 || meret.height() < 600) &&
      RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Felbontás ellenőrzés"), QStringLiteral("1")) == QLatin1String("1"))
    Figyelmeztetes(QStringLiteral("FIGYELEM!\rÖn olyan alacsony képernyőfelbontást használ, mellyel a program nem használható!\r"
                                  "A program futtatásához legalább 1024x600 képernyőfelbontás szükséges!"));
  // The required size grows with the DPI: at 120 it is 1280x750, and a screen exactly 1280 wide
  // already gets the warning. At 96 the condition is off and the check above alone decides.
  if (ppi > 96 && (meret.width() <= qRound(1024 * ppi / 96) || meret.height() <= qRound(600 * ppi / 96)) &&
      RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("DPI ellenőrzés"), QStringLiteral("1")) == QLatin1String("1"))
    Figyelmeztetes(QStringLiteral("FIGYELEM!\r\rÖn az operációs rendszert jelenleg nem az alapbeállítás szerinti betűmérettel "
                                  "használja, ezért egyes ablakok nem fognak kiférni a képernyőre, illetve egyéb megjelenítési "
                                  "hibákat tapasztalhat!\r\rA megjelenítési hibák elhárításához állítsa vissza az operációs "
                                  "rendszert a normál (100%-os vagy 96 DPI-s) betűméretre, majd indítsa újra számítógépét!"));
  // Letter case is ignored: "yyyy.MM.dd." passes, "dd/MM/yyyy" brings up the question.
  if (!formatum.toUpper().startsWith(QLatin1String("YY")) &&
      RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Dátumformátum vizsgálat induláskor"), QStringLiteral("1")) ==
          QLatin1String("1")) {
    const QString kerdes = QStringLiteral("Az operációs rendszer jelenlegi dátumformátuma (") + formatum +
                           QStringLiteral(") eltér a magyar dátumformátumtól (yyyy.MM.dd.)!\rMódosítsa az operációs rendszer "
                                          "területi beállítását, amennyiben szeretné, hogy a dátumok megjelenítése év-hó-nap "
                                          "szerint történjen!\r\rSzeretné, hogy ez az üzenet a program következő indulásakor is "
                                          "megjelenjen?");
    // Only No stores "0" and silences the question for later starts; other answers leave the
    // setting as it is.
    if (platform::DialogService::instance().question(QStringLiteral("Figyelem"), kerdes) == platform::Answer::No)
      RegistryIr(1, QStringLiteral("Beállítások"), QStringLiteral("Dátumformátum vizsgálat induláskor"), QStringLiteral("0"));
  }
  AblakMeretBetolt(this);
  // A remembered (or the default) size larger than the screen shrinks to it.
  // The frame (title bar and borders) counts as a desktop's before the window manager has told it.
  const QSize hely = AblakHelye(this);
  // A maximized window keeps its size. For the others the clamping must follow AblakMeretBetolt,
  // which would otherwise bring an oversized window back.
  if (s && !isMaximized()) {
    resize(qMin(width(), hely.width()), qMin(height(), hely.height()));
    AblakKepernyore(this);
  }
  // The minimum is capped by the same available room, because a larger minimum would push the
  // window beyond the screen again. The width of 800 scales with the DPI (1200 at 144), the height
  // does not.
  setMinimumSize(qMin(qRound(800 * ppi / 96), hely.width()), qMin(600 - kAblakKeretMagassag, hely.height()));
}

void TMainForm::closeEvent(QCloseEvent* e) {
  // The query comes first because FormClose shuts both connections; after a refusal the window
  // stays open and must still have them.
  if (!FormCloseQuery()) {
    e->ignore();
    return;
  }
  FormClose();
  e->accept();
}

void TMainForm::FormClose() {
  DataModule1().RendszerConnection.close();
  DataModule1().MainConnection.close();
  AblakMeretMent(this);
}

// ---- start-up ---------------------------------------------------------------------------

namespace {
QString kEzAProgram() { return QStringLiteral("Oskavel Brenvik"); }
}  // namespace

bool TMainForm::FormCreate(TSplashForm* splash, const QStringList& argumentumok) {
  TMainFormState& m = Munkamenet();
  ScriptForm();
  Folyamatban();
  FeliratCegnev->clear();
  m.OktatasiVerzio = false;
  m.FelhasznaloID = 0;
  m.FelhasznaloTeljesNev.clear();
  m.FelhasznaloLoginNev.clear();
  m.HelpdeskGep = RegistryOlvas(0, QString(), QStringLiteral("Oskavel Helpdesk computer"), QStringLiteral("0")) == QLatin1String("1");
  // An absent registry entry falls back to the folder of the executable. HatterkepBetoltese builds
  // the path of the default picture from this value, so it has to be set before that call.
  m.ProgramUtvonal = RegistryOlvas(0, QString(), QStringLiteral("Program útvonala"), QString());
  if (m.ProgramUtvonal.isEmpty()) m.ProgramUtvonal = QCoreApplication::applicationDirPath();
  {
    TGetVersionInfoFromFile v;
    v.setFileName(QCoreApplication::applicationFilePath());
    m.ProgramVerzio = v.GetVersionValue(QStringLiteral("FileVersion"));
  }
  // An executable that yields no FileVersion shows the version compiled into the program instead.
  if (m.ProgramVerzio.isEmpty()) m.ProgramVerzio = QStringLiteral(BRENVIK_VERSION);
  setWindowTitle(kEzAProgram());
  QApplication::setApplicationDisplayName(kEzAProgram());
  AblakFejFelirat->setText(kEzAProgram());
  LabelVerzio->setText(m.ProgramVerzio);
  m.Szamitogepnev = GepNev().toUpper();
  AdatforrasBeolvasas(argumentumok, m);
  m.AblakPoziciok.clear();
  m.WindowsVerzio = QSysInfo::prettyProductName().toUpper();
  if (m.WindowsVerzio.isEmpty()) m.WindowsVerzio = QStringLiteral("n/a");
  if (splash) splash->Uzenet(QStringLiteral("Képek és színek betöltése"));
  // Override cursors stack up, so this one needs its matching restore below; a return added
  // between the two would leave the wait cursor on.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  KepTar();
  SzinekBeallitasa();
  HatterkepBetoltese(RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Háttérkép"), QString()));
  m.EnterNavigacio = RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Navigálás"), QStringLiteral("Enter")) ==
                     QLatin1String("Enter");
  m.TablazatBetumeret = quint8(
      RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Táblázat betűméret"), QStringLiteral("8")).toUInt());
  m.TermekSzuresMegtartas =
      RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Termék szűrés megtartása"), QStringLiteral("0")) ==
      QLatin1String("1");
  QGuiApplication::restoreOverrideCursor();
  DataModule1().MotorFrissites();
  // The splash window doubles as the progress display of the database steps; without a splash the
  // pointer is null.
  Folyamatjelzo* cimke = splash;
  if (Adatforras().EzASzamitogep &&
      RegistryOlvas(1, QStringLiteral("Running"), QStringLiteral("SQLAgent"), QStringLiteral("1")) == QLatin1String("1"))
    SQLSzolgaltatasInditas(Adatforras(), cimke);
  // A server that cannot be reached with this computer's settings (a first start with a wrong
  // data source, a moved server) can be set right here, before the program gives up.
  for (bool kiszolgaloHiba = false;
       !AdatbazisMegnyitasVagyLetrehozas(DataModule1().RendszerConnection, RendszerAdatbazisNev(), cimke, &kiszolgaloHiba);) {
    // New settings are offered only for a server failure. Once they are saved, the data source is
    // read again and the engine refreshed, or the retry would use the old values. The loop has no
    // limit of its own: it ends when the database opens, another kind of failure occurs or the
    // user declines.
    if (!kiszolgaloHiba || !CsatlakozasiAdatokMegadasa(argumentumok)) return false;
    AdatforrasBeolvasas(argumentumok, m);
    DataModule1().MotorFrissites();
  }
  if (!RendszerTablakEllenorzese(cimke)) return false;
  // The order is fixed: Cegvalasztas lists the companies by the FelhasznaloID set at sign-in, and
  // Cegbelepes opens the company whose AktualisCegID was chosen there.
  if (!Bejelentkeztetes()) return false;
  if (!Cegvalasztas(splash)) return false;
  if (splash) splash->Uzenet(QStringLiteral("Céges adatbázis ellenőrzése"));
  if (!Cegbelepes()) return false;
  // The result is not used, so a skipped daily check does not stop the start.
  NapiEllenorzes(splash);
  return true;
}

// Two characters decide, in either letter case: an argument such as "-sPC1" means no question and
// a false result. True is returned only when the settings window was accepted.
bool TMainForm::CsatlakozasiAdatokMegadasa(const QStringList& argumentumok) {
  // Connection data given on the command line are edited where they were given.
  for (const QString& a : argumentumok)
    if (a.left(2).compare(QLatin1String("-S"), Qt::CaseInsensitive) == 0) return false;
  if (!Kerdes(QStringLiteral("Szeretné most megadni a csatlakozási adatokat (adatbázis motor, kiszolgáló, felhasználó, "
                             "jelszó)?"),
              QStringLiteral("Figyelem"), true))
    return false;
  TAdatforrasBeallForm f(this);
  return f.exec() == QDialog::Accepted;
}

bool TMainForm::Bejelentkeztetes() {
  TMainFormState& m = Munkamenet();
  // Users whose login name contains -DELETED- are left out. A failed query yields no rows and so
  // ends in the same warning as an empty table.
  auto q = DataModule1().RendszerConnection.select(
      QStringLiteral("select ID,LOGINNAME,FULLNAME,PASSWORD from FELHASZNALOK where LOGINNAME not like '%-DELETED-%'"));
  int db = 0;
  int id = 0;
  QString login, teljes, jelszo;
  while (q && q->next()) {
    // The loop runs through the whole result to count it but keeps the first row, since those
    // fields are used only when there is exactly one user.
    if (++db == 1) {
      id = q->value(0).toInt();
      login = q->value(1).toString();
      teljes = q->value(2).toString();
      jelszo = q->value(3).toString();
    }
  }
  if (db == 0) {
    Figyelmeztetes(QStringLiteral("A program futtatásához legalább 1 felhasználó rögzítése szükséges!"));
    return false;
  }
  // One user with an empty password is signed in unasked; one with a password, or two users
  // without, go through the sign-in window.
  if (db == 1 && jelszo.isEmpty()) {
    m.FelhasznaloID = id;
    m.FelhasznaloLoginNev = login;
    m.FelhasznaloTeljesNev = teljes;
  } else {
    TBejelentkezesForm f;
    f.Mod = QStringLiteral("FELHASZNALOK");
    if (f.exec() != QDialog::Accepted) return false;
  }
  // ModulFuggoEljaras later reads the state of this link to decide which of the other links to
  // show, so it has to be set before company entry.
  LabelCegKarb->setVisible(m.FelhasznaloTeljesNev.toUpper() == QLatin1String("RENDSZERGAZDA"));
  LabelCegValasztas->hide();
  m.AktualisCegID = 0;
  return true;
}

bool TMainForm::Cegvalasztas(TSplashForm* splash) {
  TMainFormState& m = Munkamenet();
  QList<int> cegek;
  auto q = DataModule1().RendszerConnection.select(BelephetoCegekSQL(m.FelhasznaloID));
  while (q && q->next()) cegek << q->value(0).toInt();
  // A single company is entered without a question, and the link for changing company stays hidden
  // as Bejelentkeztetes left it.
  if (cegek.size() == 1) {
    m.AktualisCegID = cegek.first();
    return true;
  }
  if (cegek.size() > 1) {
    LabelCegValasztas->show();
    TBejelentkezesForm f;
    f.Mod = QStringLiteral("CEGEK");
    return f.exec() == QDialog::Accepted;
  }
  // With no company to enter, just the user with this full name may go on, to create the first
  // one.
  if (m.FelhasznaloTeljesNev.toUpper() != QLatin1String("RENDSZERGAZDA")) {
    Figyelmeztetes(QStringLiteral("Nincs jogosultsága belépni a programba!"));
    return false;
  }
  if (splash) splash->Uzenet(QStringLiteral("Első cég létrehozása"));
  TCegekModForm f;
  f.CegID = 0;
  // Accepting the window is not enough: without a positive saved ID there is no company to enter.
  if (f.exec() != QDialog::Accepted || f.MentettID <= 0) return false;
  m.AktualisCegID = f.MentettID;
  return true;
}

// Serves both the start-up and a later change of company. A false result undoes nothing, so the
// callers end the program on it.
bool TMainForm::Cegbelepes() {
  TMainFormState& m = Munkamenet();
  auto q = DataModule1().RendszerConnection.select(QStringLiteral("select * from cegek where ID=%1").arg(m.AktualisCegID));
  if (!q || !q->next()) {
    Figyelmeztetes(QStringLiteral("A céges adatbázis nem található!"));
    return false;
  }
  const QString cegnev = q->value(QStringLiteral("CEGNEV")).toString();
  const QString adatbazis = q->value(QStringLiteral("ADATBAZIS")).toString();
  TFolyamatbanForm& f = Folyamatban();
  f.Mutat();
  bool ok = AdatbazisMegnyitasVagyLetrehozas(DataModule1().MainConnection, adatbazis, &f);
  // The progress window is closed before the result is looked at, so a failure does not leave it
  // on the screen.
  f.Bezar();
  if (ok) {
    f.Mutat();
    ok = CegesAdatbazisEllenorzes(DataModule1().MainConnection, &f, true);
    f.Bezar();
  }
  if (!ok) return false;
  QString felirat = cegnev;
  if (m.FelhasznaloTeljesNev.toUpper() != QLatin1String("RENDSZERGAZDA")) felirat += QStringLiteral(" (") + m.FelhasznaloTeljesNev + ")";
  // The tooltip holds the full caption, and FeliratCegnevKiirasFrissites reads it back from there,
  // so it must be set before that call.
  FeliratCegnev->setToolTip(felirat);
  FeliratCegnevKiirasFrissites();
  ModulFuggoEljaras();
  // A missing or blank company address switches the settings reminder on; BeallBtnClick takes it
  // away.
  figyelemCegbelepeskor_ = BeallitasOlvas(QStringLiteral("CEG_CIM"), QString()).trimmed().isEmpty();
  FigyelemShape->setVisible(figyelemCegbelepeskor_);
  AlabeallitasokEGYSZERIBetoltese();
  if (BeallitasOlvas(QStringLiteral("MOUSEWHEELROUTINGCHECK"), QStringLiteral("1")) == QLatin1String("1") &&
      EgergorgoAtiranyitasE())
    EgergorgoAtiranyitasKi();
  if (NavStatuszJelzo) NavStatuszJelzo(m.HelpdeskGep, m.OktatasiVerzio);
  return true;
}
