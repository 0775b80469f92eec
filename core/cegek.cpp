/*
 * Lists the companies of the system database and creates, edits, deletes, backs up and restores
 * them. AdatbazisMentes and AdatbazisVisszatoltes each handle one database; the menu handlers ask,
 * choose files and call them, for a full set once per database. For a single company both work on
 * the grid's current row, so that row must be right before the call. A restore checks the info
 * file, builds a staging database and swaps it in last. The check leaves its findings in members
 * that the next check overwrites, so callers copy them first.
 */
#include "core/cegek.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QScreen>
#include <QUuid>

#include "core/adatbazis.h"
#include "core/cegekmod.h"
#include "core/common.h"
#include "core/dmunit.h"
#include "core/keptar.h"
#include "core/mainform.h"
#include "core/mainform_state.h"
#include "core/racskereses.h"
#include "core/splash.h"
#include "platform/backup/adatbazismentes.h"
#include "platform/backup/infofajl.h"
#include "platform/backup/mentesfajlok.h"
#include "platform/dialogs/dialogservice.h"
#include "platform/settings/privatefiles.h"
#include "platform/widgets/registergrid.h"

namespace {

const QString kRacsNev = QStringLiteral("Cégek karbantartása V2");
const QString kMegszakitva = QStringLiteral("Mentési folyamat megszakítva!");
const QString kVisszaMegszakitva = QStringLiteral("Visszatöltési folyamat megszakítva!");
const QString kSikeresVissza = QStringLiteral("A visszatöltés sikeresen befejeződött!");
const QString kUjrainditas = QStringLiteral("A visszatöltés után a program azonnali újraindítása szükséges!");

platform::DialogService& dialogs() { return platform::DialogService::instance(); }
// Deleting, backing up and restoring companies: the safe answer, No, is the default.
bool Igen(const QString& fejlec, const QString& szoveg) {
  return dialogs().question(fejlec, szoveg, false, false) == platform::Answer::Yes;
}

// The hourglass for as long as the scope lasts.
struct Homokora {
  // Override cursors form a stack in Qt, so nested scopes, such as a restore and its preparation,
  // are fine as long as each one takes off exactly what it put on.
  Homokora() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Homokora() { QGuiApplication::restoreOverrideCursor(); }
};

// The window disabled while a backup or restore runs, enabled and raised again in every case.
struct Letiltas {
  explicit Letiltas(QWidget* w) : w_(w) { w_->setEnabled(false); }
  ~Letiltas() {
    w_->setEnabled(true);
    // A window closed in the meantime is enabled but not brought back to the front.
    if (w_->isVisible()) {
      w_->raise();
      w_->activateWindow();
    }
  }
  QWidget* w_;
};

// Gives the parameters for work on whole databases. The connection's own login is used when it has
// one, otherwise the session's; the database is always "master", because a database cannot be
// dropped or replaced through a connection that is inside it.
db::ConnectParams szerverParameterek(db::Connection& kapcsolat) {
  db::ConnectParams p = kapcsolat.params();
  if (p.dataSource.isEmpty()) {
    const TMainFormState& m = Munkamenet();
    p = db::ConnectParams{m.SQLFelhasznalo, m.SQLJelszo, QString(), m.SQLAdatforras};
  }
  p.database = QStringLiteral("master");
  return p;
}

QString stagingNev(const QString& cel) {
  // At most 40 + 4 + 8 = 52 characters, which stays under PostgreSQL's limit of 63 bytes for plain
  // letters. A target "GRX_1" would give "grx_1_uj_" and eight random hexadecimal digits, so
  // leftovers of an earlier attempt do not collide with a new one.
  return cel.left(40).toLower() + QStringLiteral("_uj_") + QUuid::createUuid().toString(QUuid::Id128).left(8);
}

// A database a backup may restore into: the system's own names only, never another database
// of the server that a file could name.
bool sajatAdatbazisNev(const QString& nev) {
  // Both conditions count: the name must be a plain identifier, and it must start with the common
  // prefix and an underscore or be the system database itself. Upper and lower case are treated
  // alike.
  return db::isSafeIdentifier(nev) && (nev.startsWith(mentes::kElotag + '_', Qt::CaseInsensitive) ||
                                       nev.compare(RendszerAdatbazisNev(), Qt::CaseInsensitive) == 0);
}

// Who is to leave the database before it can be deleted or overwritten.
QString hasznalokSzovege(const QStringList& kik, bool rendszer) {
  return QStringLiteral("\r\rAz adatbázist jelenleg használja:\r- ") + kik.join(QStringLiteral("\r- ")) + QStringLiteral("\r") +
         (rendszer ? QStringLiteral("Kérje meg a felhasználókat, hogy lépjenek ki a programból, majd próbálja újra!")
                   : QStringLiteral("Kérje meg a felhasználókat, hogy lépjenek ki ebből a cégből, majd próbálja újra!"));
}

}  // namespace

TCegekForm::TCegekForm(QWidget* parent)
    : TRendszerListaAblak(QStringLiteral("CegekForm"),
                          {kRacsNev, QStringLiteral("CEGNEV"), 50, true, true, QStringLiteral("CEGNEV")}, parent) {
  Cim(QStringLiteral("Cégek karbantartása"));
  FejlecKep(QStringLiteral("BigCegek"));
  AblakElrendezes(Elrendezes::Meret);
  SugoTemakor(QStringLiteral("cegek.htm"));
  wwDBGrid1->Oszlopok({{QStringLiteral("CEGNEV"), QStringLiteral("Cég neve"), 50},
                       {QStringLiteral("UTOLSOMENTES"), QStringLiteral("Utolsó mentés dátuma"), 28}});
  auto* frissit = Gomb(QStringLiteral("FrissitBtn"), QStringLiteral("Frissítés [F5]"), QKeySequence(Qt::Key_F5), QStringLiteral("Frissit"));
  auto* uj = Gomb(QStringLiteral("UjBtn"), QStringLiteral("Új cég [Ins]"), QKeySequence(Qt::Key_Insert), QStringLiteral("Uj"));
  auto* mod = Gomb(QStringLiteral("ModositBtn"), QStringLiteral("Módosítás [Enter]"), QKeySequence(), QStringLiteral("Modosit"));
  auto* torol = Gomb(QStringLiteral("TorlesBtn"), QStringLiteral("Törlés [Ctrl+Del]"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                     QStringLiteral("Torles"));
  auto* ment = Gomb(QStringLiteral("MentBtn"), QStringLiteral("Mentés [Alt+M]"), QKeySequence(Qt::ALT | Qt::Key_M),
                    QStringLiteral("cegmentes"));
  auto* tolt = Gomb(QStringLiteral("VisszatoltesBtn"), QStringLiteral("Visszatöltés [Alt+V]"), QKeySequence(Qt::ALT | Qt::Key_V),
                    QStringLiteral("cegtoltes"));
  auto* bezar = Gomb(QStringLiteral("BezarBtn"), QStringLiteral("Bezárás [Esc]"));
  MentMenu = new QMenu(this);
  MentMenu->setObjectName(QStringLiteral("MentMenu"));
  MentMenu->addAction(QStringLiteral("Kiválasztott cég adatainak elmentése"), this, [this] { Kivlasztottcgmentse1Click(); })
      ->setObjectName(QStringLiteral("Kivlasztottcgmentse1"));
  MentMenu->addAction(QStringLiteral("Aktuális rendszerállapot (összes cég) elmentése"), this,
                      [this] { Teljesrendszersszescgmentse1Click(); })
      ->setObjectName(QStringLiteral("Teljesrendszersszescgmentse1"));
  ToltMenu = new QMenu(this);
  ToltMenu->setObjectName(QStringLiteral("ToltMenu"));
  ToltMenu->addAction(QStringLiteral("Kiválasztott cég adatainak visszatöltése"), this,
                      [this] { Kivlasztottcgvisszatltse1Click(); })
      ->setObjectName(QStringLiteral("Kivlasztottcgvisszatltse1"));
  ToltMenu->addAction(QStringLiteral("Korábbi rendszerállapot (összes cég) helyreállítása"), this,
                      [this] { Teljesrendszervisszatltse1Click(); })
      ->setObjectName(QStringLiteral("Teljesrendszervisszatltse1"));
  connect(frissit, &QPushButton::clicked, this, [this] { FrissitActExecute(); });
  connect(uj, &QPushButton::clicked, this, [this] { UjActExecute(); });
  connect(mod, &QPushButton::clicked, this, [this] { ModositActExecute(); });
  connect(torol, &QPushButton::clicked, this, [this] { TorlesActExecute(); });
  connect(ment, &QPushButton::clicked, this, [this] { MentActExecute(); });
  connect(tolt, &QPushButton::clicked, this, [this] { VisszatoltesActExecute(); });
  connect(bezar, &QPushButton::clicked, this, &QDialog::reject);
  // Opening the editor, showing the menus and stopping the program go through replaceable members,
  // so the handlers can run without a real dialog, menu or exit. The editor returns the saved
  // company's ID, or -1 when it is cancelled.
  SzerkesztoMegnyitas = [this](int id) {
    TCegekModForm f(this);
    f.CegID = id;
    return f.exec() == QDialog::Accepted ? f.MentettID : -1;
  };
  MenuMegnyitas = [](QMenu* m) { m->exec(QCursor::pos()); };
  ProgramLeallitas = [] { QCoreApplication::exit(0); };
  resize(720, 480);
}

void TCegekForm::FormShow() {
  const QScreen* s = screen();
  // 661 pixels at 96 dots per inch, scaled to the screen and rounded: at 120 dpi it is 661 * 1.25
  // = 826.25, plus 0.5, cut to 826. Without a screen 96 is assumed.
  setMinimumWidth(int(661.0 * (s ? s->logicalDotsPerInch() : 96.0) / 96.0 + 0.5));
  KezdoAllapot();
  GenerateQuery();
  // Needs the rows GenerateQuery has just loaded. When the current company is not among them the
  // first row is taken, so that the actions working on the current row have one.
  if (!wwDBGrid1->Pozicional(QStringLiteral("ID"), Munkamenet().AktualisCegID) && wwDBGrid1->SorokSzama() > 0)
    wwDBGrid1->setCurrentIndex(wwDBGrid1->Modell()->index(0, wwDBGrid1->MezoOszlop(QStringLiteral("CEGNEV"))));
  wwDBGrid1->setFocus();
}

bool TCegekForm::GenerateQuery() {
  RegisterLekerdezes l;
  l.tabla = QStringLiteral("cegek");
  l.rendezoMezo = RendezoMezo;
  l.csokkeno = Irany == QLatin1String("DESC");
  const bool ok = wwDBGrid1->Lekerdez(DataModule1().RendszerConnection, l);
  OszlopokBetoltese();
  // Choosing a company makes sense only with at least two, so the main window's label follows the
  // row count after each query.
  if (TMainForm* f = MainForm()) f->LabelCegValasztas->setVisible(wwDBGrid1->SorokSzama() > 1);
  return ok;
}

// Counts the rows loaded into the grid, not the table in the database, so it is only as fresh as
// the last query.
int TCegekForm::CegekSzama() { return wwDBGrid1->SorokSzama(); }


void TCegekForm::UjActExecute() {
  const int id = SzerkesztoMegnyitas(0);
  // -1 from a cancelled editor leaves the list as it is.
  if (id > 0) frissites(id);
}

void TCegekForm::ModositActExecute() {
  // With no company to edit, the same command creates the first one.
  if (wwDBGrid1->SorokSzama() == 0) {
    UjActExecute();
    return;
  }
  // The grid is disabled while the editor is open, and the ID is read before that editor can
  // change anything.
  wwDBGrid1->setEnabled(false);
  const int cel = AktualisID();
  const int id = SzerkesztoMegnyitas(cel);
  wwDBGrid1->setEnabled(true);
  if (id <= 0) return;
  frissites(id);
  // The main window shows the name of the company in use, so a change of that company has to be
  // carried over. It is read from the grid after frissites, when the row already has the new name.
  if (id == Munkamenet().AktualisCegID) {
    if (TMainForm* f = MainForm()) {
      QString felirat = wwDBGrid1->AktualisErtek(QStringLiteral("CEGNEV")).toString();
      if (Munkamenet().FelhasznaloTeljesNev.toUpper() != QLatin1String("RENDSZERGAZDA"))
        felirat += QStringLiteral(" (") + Munkamenet().FelhasznaloTeljesNev + ')';
      f->FeliratCegnev->setToolTip(felirat);
      f->FeliratCegnevKiirasFrissites();
    }
  }
}

// ---- deletion ---------------------------------------------------------------------------

void TCegekForm::TorlesActExecute() {
  // Deletes a company in a fixed order: ask, make sure nobody uses its database, delete the rows,
  // drop the database, commit. Each refusal before the commit leaves the company in the list.
  if (wwDBGrid1->SorokSzama() == 0) return;
  const int id = AktualisID();
  if (id == Munkamenet().AktualisCegID) {
    Figyelmeztetes(QStringLiteral("Ez a cég nem törölhető, mert jelenleg is használatban van!"));
    return;
  }
  if (!Igen(QStringLiteral("Törlés"), QStringLiteral("FIGYELEM! A CÉG TÖRLÉSÉVEL A CÉG ÖSSZES ADATA EL FOG VESZNI!\rBiztos benne, "
                                                    "hogy véglegesen törölni szeretné ezt a céget?")))
    return;
  const QString adatbazis = wwDBGrid1->AktualisErtek(QStringLiteral("ADATBAZIS")).toString();
  db::Connection& r = DataModule1().RendszerConnection;
  Homokora h;
  const QString nemSikerult = QStringLiteral(
      "A cég adatbázisának eltávolítása a kiszolgálóról nem sikerült!\r(Ennek lehetséges oka, hogy az adatbázis épp használatban van!)");
  const db::ConnectParams p = szerverParameterek(r);
  QString hiba;
  // Nobody may be working in it, on any computer: a check that could not run refuses too.
  if (db::isSafeIdentifier(adatbazis)) {
    // An empty optional means that the check itself failed and hiba tells why; an empty list means
    // that nobody is there. Only the second lets the deletion go on.
    const std::optional<QStringList> kik = r.engine().otherSessions(p, adatbazis, &hiba);
    if (!kik || !kik->isEmpty()) {
      Figyelmeztetes(nemSikerult + (kik ? hasznalokSzovege(*kik, false) : QStringLiteral("\r\r(") + hiba + ')'));
      return;
    }
  }
  // The rows go in a transaction that commits only after the database has gone: a failed drop
  // leaves both, and a failed commit leaves a row whose database is missing, which deleting it
  // again finishes.
  const QString hibaUzenet = QStringLiteral("Hiba történt a céges bejegyzések eltávolítása közben! A cég törlése nem sikerült!");
  db::Transaction t(r);
  // Only a negative count is an error: a company without any permission rows gives 0 and is
  // deleted all the same.
  if (!t || r.execCount(QStringLiteral("delete from cegek where id=?"), {id}) < 0 ||
      r.execCount(QStringLiteral("delete from jogosultsagok where cegid=?"), {id}) < 0) {
    Figyelmeztetes(hibaUzenet);
    return;
  }
  // The drop is skipped when the database does not exist, which is what lets a second deletion
  // finish after a failed commit. A name that is not a plain identifier is not passed to the
  // server at all; then only the rows go.
  if (db::isSafeIdentifier(adatbazis) && r.engine().databaseExists(p, adatbazis, nullptr) &&
      !r.engine().dropDatabase(p, adatbazis, &hiba)) {
    t.rollback();
    Figyelmeztetes(nemSikerult + (hiba.isEmpty() ? QString() : QStringLiteral("\r\r(") + hiba + ')'));
    return;
  }
  if (!t.commit()) Figyelmeztetes(hibaUzenet);
  // Runs after a failed commit too, so the list shows what the system database really holds.
  frissites(0);
}

// ---- backup -----------------------------------------------------------------------------

bool TCegekForm::szervergepE(const QString& funkcio) {
  // Backup and restore start only on the server machine; elsewhere the warning names that machine
  // and the caller stops.
  if (SzerverEzAGep(Munkamenet())) return true;
  Figyelmeztetes(QStringLiteral("A ") + funkcio + QStringLiteral(" funkció csak a kiszolgáló gépről (") + Munkamenet().SzerverNev +
                 QStringLiteral(") indítható!"));
  return false;
}

// The folder used last, or the data folder when none is stored. It ends in a slash because callers
// append the file name directly: "/mentes" becomes "/mentes/".
QString TCegekForm::mentesUtvonal() const {
  QString u = RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Mentés path"), QString());
  if (u.isEmpty()) {
    u = AdatMappa();
    platform::makePrivateDirs(u);  // the dialogs offer only a folder that exists
  }
  if (!u.isEmpty() && !u.endsWith('/')) u += '/';
  return u;
}

void TCegekForm::mentesUtvonalTarolas(const QString& fajl) {
  RegistryIr(1, QStringLiteral("Beállítások"), QStringLiteral("Mentés path"), FajlKonyvtara(fajl));
}

void TCegekForm::MentActExecute() {
  if (!szervergepE(QStringLiteral("Mentés"))) return;
  // With a single company the menu is skipped and the whole system is saved, which includes that
  // company.
  if (CegekSzama() == 1)
    Teljesrendszersszescgmentse1Click();
  else
    MenuMegnyitas(MentMenu);
}

void TCegekForm::Kivlasztottcgmentse1Click() {
  if (CegekSzama() == 0) return;
  const QString nev = wwDBGrid1->AktualisErtek(QStringLiteral("CEGNEV")).toString();
  const QString adatbazis = wwDBGrid1->AktualisErtek(QStringLiteral("ADATBAZIS")).toString();
  if (!Igen(QStringLiteral("Figyelem"), QStringLiteral("FIGYELEM!\r\rÖn a(z) ") + nev + QStringLiteral(" adatainak elmentésére készül!") +
                                            QStringLiteral("\r\r") +
                                            QStringLiteral("Biztos benne, hogy szeretné elindítani a mentési folyamatot?")))
    return;
  const QString fajl = dialogs().saveFileName(QStringLiteral("Mentés helye"), mentesUtvonal() + mentes::KeziCegMentesNev(nev, adatbazis),
                                              QStringLiteral("Összes cégadat mentés fájl (*.grm)|*.grm"));
  if (fajl.isEmpty()) {
    Informacio(kMegszakitva);
    return;
  }
  mentesUtvonalTarolas(fajl);
  // Remembered before the backup, so that the refreshed list, with its new backup date, returns to
  // the same company.
  const int id = AktualisID();
  bool ok;
  {
    // The block ends before the message, so the window is enabled again by the time the message
    // appears.
    Letiltas l(this);
    // The extension is added only when the chosen name lacks it, whatever its case; a cegId of 0
    // makes the backup show its own warnings, so nothing is reported here on failure.
    ok = AdatbazisMentes(fajl.endsWith(QLatin1String(".grm"), Qt::CaseInsensitive) ? fajl : fajl + QStringLiteral(".grm"), false,
                         QString(), 0);
  }
  if (ok) {
    Informacio(QStringLiteral("A mentés sikeresen befejeződött!"));
    frissites(id);
  }
}

void TCegekForm::Teljesrendszersszescgmentse1Click() {
  if (!Igen(QStringLiteral("Figyelem"),
            QStringLiteral("FIGYELEM!\r\rÖn a teljes rendszer elmentésére készül!\rA teljes mentés magába foglalja az összes cég adatainak, "
                           "valamint a rendszeradatbázis tartalmának mentését is!\r\rA későbbi teljes visszatöltéshez a mentés folyamán "
                           "létrehozott összes fájlra szükség lesz!\r\rBiztos benne, hogy szeretné elindítani a mentési folyamatot?")))
    return;
  QString fajl = dialogs().saveFileName(QStringLiteral("Mentés helye"), mentesUtvonal() + mentes::kKeziRendszerMentesNev,
                                        QStringLiteral("Összes rendszermentés fájl (*.grs)|*.grs"));
  if (fajl.isEmpty()) {
    Informacio(kMegszakitva);
    return;
  }
  if (!fajl.endsWith(QLatin1String(".grs"), Qt::CaseInsensitive)) fajl += QStringLiteral(".grs");
  mentesUtvonalTarolas(fajl);
  const int id = AktualisID();
  // Held until the method returns, so the list cannot be changed by hand between the system backup
  // and the last company.
  Letiltas l(this);
  // The list is read anew first, because the system backup records the company file names from
  // these rows and the loop below writes the files from the same rows.
  frissites(id);
  // Computed once for the whole set. A backup running past midnight would otherwise record one
  // date in the system's info file and write company files with another, and the restore could not
  // find them.
  const QString utotag = '_' + mentes::DatumJegyek(QDate::currentDate());
  if (!AdatbazisMentes(fajl, true, utotag, 0)) return;
  TFolyamatbanForm& f = Folyamatban();
  f.ProgressBar1->setRange(0, CegekSzama());
  f.ProgressBar1->setValue(0);
  f.ProgressBar1->show();
  f.Mutat();
  bool ok = true;
  // Stops at the first failure. The cause has already been shown by AdatbazisMentes; the warning
  // after the loop only says that the set is incomplete.
  for (int i = 0; i < CegekSzama() && ok; ++i) {
    f.ProgressBar1->setValue(i + 1);
    // AdatbazisMentes takes the company from the current row, so the row is moved first; without
    // this every file would hold the same company.
    wwDBGrid1->setCurrentIndex(wwDBGrid1->Modell()->index(i, wwDBGrid1->MezoOszlop(QStringLiteral("CEGNEV"))));
    const QString nev = wwDBGrid1->Ertek(i, QStringLiteral("CEGNEV")).toString();
    const QString adatbazis = wwDBGrid1->Ertek(i, QStringLiteral("ADATBAZIS")).toString();
    // Written into the folder of the system backup, where the full restore looks for the company
    // files by name.
    ok = AdatbazisMentes(FajlKonyvtara(fajl) + mentes::KeziCegMentesNev(nev, adatbazis, utotag), false, QString(), 0);
  }
  f.Bezar();
  if (!ok) {
    Figyelmeztetes(QStringLiteral("A felmerült hiba miatt a mentési folyamat meg lett szakítva!\rHárítsa el a problémát, majd indítsa el "
                                  "újra a teljes rendszer lementését!"));
    return;
  }
  Informacio(QStringLiteral("A mentés sikeresen befejeződött!"));
  frissites(id);
}

// Backs up one database to utvonal in one of three ways: with rendszer the system database
// together with the list of company files, otherwise the company in the current row, and with a
// positive cegId that company without any messages. False means that no usable backup was made.
bool TCegekForm::AdatbazisMentes(const QString& utvonal, bool rendszer, const QString& utotag, int cegId) {
  QCoreApplication::processEvents();
  Homokora h;
  const bool csendes = cegId > 0;
  db::Connection& r = DataModule1().RendszerConnection;
  // The silent way loads just this one row into the grid, so the code below finds it as it would a
  // selected one. The grid keeps this one row afterwards.
  if (csendes) {
    RegisterLekerdezes l;
    l.tabla = QStringLiteral("cegek");
    l.feltetel = QStringLiteral("id=?");
    l.ertekek = {cegId};
    l.rendezoMezo = QStringLiteral("CEGNEV");
    wwDBGrid1->Lekerdez(r, l);
  }
  mentes::MentesFeladat f;
  f.szerver = szerverParameterek(r);
  f.cel = utvonal;
  f.rendszer = rendszer;
  f.programVerzio = Munkamenet().ProgramVerzio;
  if (rendszer) {
    f.adatbazis = r.databaseName();
    // utotag must be the one the caller uses for the company files, since these names are what a
    // later full restore looks for.
    for (int i = 0; i < wwDBGrid1->SorokSzama(); ++i)
      f.cegekFajljai << mentes::KeziCegMentesNev(wwDBGrid1->Ertek(i, QStringLiteral("CEGNEV")).toString(),
                                                 wwDBGrid1->Ertek(i, QStringLiteral("ADATBAZIS")).toString(), utotag);
  } else {
    // A freshly loaded grid may have no current row; the first one is taken. With a cegId that no
    // longer exists there are no rows, and the backup fails here.
    if (!wwDBGrid1->currentIndex().isValid() && wwDBGrid1->SorokSzama() > 0)
      wwDBGrid1->setCurrentIndex(wwDBGrid1->Modell()->index(0, 0));
    if (wwDBGrid1->SorokSzama() == 0) return false;
    f.cegId = AktualisID();
    f.cegNev = wwDBGrid1->AktualisErtek(QStringLiteral("CEGNEV")).toString();
    f.adatbazis = wwDBGrid1->AktualisErtek(QStringLiteral("ADATBAZIS")).toString();
  }
  const mentes::MentesEredmeny e = mentes::AdatbazisMentese(f, r);
  // Leaves before the messages, so a silent caller learns only whether it worked.
  if (csendes) return e.ok();
  const QString info = mentes::InfoFajlIrasra(utvonal);
  switch (e.hiba) {
    case mentes::MentesHiba::Nincs:
      break;
    case mentes::MentesHiba::InfoFajl:
      Figyelmeztetes(QStringLiteral("Hiba történt a mentés információs fájl (") + info + QStringLiteral(") létrehozása közben!") +
                     QStringLiteral("\r") + QStringLiteral("Ellenőrizze, hogy valóban van-e írási jogosultsága a megadott könyvtárban!"));
      return false;
    case mentes::MentesHiba::Hely:
      Figyelmeztetes(QStringLiteral("A mentés helyén nincs elég szabad hely, a mentés nem sikerült!\r(") + e.reszlet + ')');
      return false;
    case mentes::MentesHiba::Mentes:
      Figyelmeztetes((rendszer ? QStringLiteral("A rendszerállomány mentése során hiba lépett fel, a mentés nem sikerült!")
                               : QStringLiteral("A ") + f.cegNev + QStringLiteral(" adatainak mentése során hiba lépett fel, a mentés nem sikerült!")) +
                     QStringLiteral("\r\r") + QStringLiteral("Lehetséges okok:") + QStringLiteral("\r") +
                     QStringLiteral("- korlátozott jogosultságú rendszermappákba nem lehet mentést készíteni") +
                     (e.reszlet.isEmpty() ? QString() : QStringLiteral("\r\r(") + e.reszlet + ')'));
      return false;
  }
  // The backup itself is complete at this point; only its date could not be stored in the list, so
  // this is a warning and the result is still true.
  if (e.idopontHiba) Figyelmeztetes(QStringLiteral("A mentés időpontjának elmentése nem sikerült!"));
  return true;
}

// ---- restore ----------------------------------------------------------------------------

void TCegekForm::VisszatoltesActExecute() {
  if (!szervergepE(QStringLiteral("Visszatöltés"))) return;
  MenuMegnyitas(ToltMenu);
}

// Checks one backup and, unless csakEllenorzes is set, puts it in place of its target.
// rendszerAdatbazis marks the system database and teljesCege a company within a full set; with
// neither, the selected company is overwritten. The checks run from the info file's readability
// through program and version to the engine and the target name, and each failure shows its own
// warning.
bool TCegekForm::AdatbazisVisszatoltes(db::Connection& kapcsolat, const QString& utvonal, bool rendszerAdatbazis, bool teljesCege,
                                       bool csakEllenorzes) {
  const QString info = mentes::InfoFajlOlvasasra(utvonal);
  const std::optional<mentes::InfoFajl> fajl = mentes::InfoFajl::beolvas(info);
  if (!fajl) {
    Figyelmeztetes(QStringLiteral("Hiba történt a mentés információs fájl (") + info + QStringLiteral(") beolvasása közben!") +
                   QStringLiteral("\r") + QStringLiteral("Ellenőrizze, hogy valóban van-e olvasási jogosultsága a megadott fájlhoz!"));
    return false;
  }
  const mentes::InfoFajl& f = *fajl;
  // Kept for visszatoltesHiba, which compares it with the server's version when the restore fails
  // later.
  masterVerzio_ = f.ertek(mentes::kSzakaszSQL, QStringLiteral("Master db version"));
  const QString tipus = f.ertek(mentes::kSzakaszInfo, QStringLiteral("Program típus"));
  if (tipus.trimmed().isEmpty()) {
    Figyelmeztetes(QStringLiteral("A mentésállományt kísérő GRI kiterjesztésű információs fájl hiányzik vagy érvénytelen!\r(") + info + ')');
    return false;
  }
  if (tipus != mentes::kProgramTipus) {
    Figyelmeztetes(QStringLiteral("A mentésállomány (") + utvonal + QStringLiteral(") nem kompatilibis ezzel a programmal!"));
    return false;
  }
  if (BuildSzam(f.ertek(mentes::kSzakaszInfo, QStringLiteral("Program verzió"), QStringLiteral("0.0.0.0"))) >
      BuildSzam(Munkamenet().ProgramVerzio)) {
    Figyelmeztetes(QStringLiteral("A mentésállomány (") + utvonal +
                   QStringLiteral(") nem tölthető be, mert a program egy frissebb verziójával készült!"));
    return false;
  }
  // Backups are bound to the engine that made them. A missing entry is an empty text, which equals
  // no engine name, so it is refused as an unknown engine.
  const QString motor = f.ertek(mentes::kSzakaszInfo, mentes::kKulcsMotor).trimmed();
  if (motor.compare(kapcsolat.engine().name(), Qt::CaseInsensitive) != 0) {
    Figyelmeztetes(QStringLiteral("A mentésállomány (") + utvonal + QStringLiteral(") nem tölthető be, mert ") +
                   (motor.isEmpty() ? QStringLiteral("ismeretlen adatbázis-motorral") : motor + QStringLiteral(" adatbázis-motorral")) +
                   QStringLiteral(" készült, a program pedig ") + kapcsolat.engine().name() + QStringLiteral(" adatbázis-motort használ!"));
    return false;
  }
  if (rendszerAdatbazis || teljesCege) {
    // In a full set the target comes from the file, because the company may be missing from the
    // present list.
    VisszatoltesCelAdatbazis = f.ertek(mentes::kSzakaszInfo, QStringLiteral("Adatbázis eredeti neve")).trimmed();
    VisszatoltesCegNev = f.ertek(mentes::kSzakaszInfo, QStringLiteral("Mentett cég neve")).trimmed();
    if (VisszatoltesCegNev.isEmpty()) VisszatoltesCegNev = VisszatoltesCelAdatbazis;
    const bool rendszerNev = VisszatoltesCelAdatbazis.compare(RendszerAdatbazisNev(), Qt::CaseInsensitive) == 0;
    // The name has to match the kind of backup as well: a system backup must name the system
    // database and a company backup must not, so a company file cannot overwrite the system
    // database.
    if (VisszatoltesCelAdatbazis.isEmpty() || !sajatAdatbazisNev(VisszatoltesCelAdatbazis) || rendszerNev != rendszerAdatbazis) {
      Figyelmeztetes(QStringLiteral("A mentésállomány (") + utvonal +
                     QStringLiteral(") nem tölthető be, mert az adatbázis eredeti nevét tároló bejegyzés hiányos!"));
      return false;
    }
  } else {
    // For a single company the target is the selected row's database, whatever name the file
    // carries; this is how data can be loaded into another company after the question below.
    VisszatoltesCelAdatbazis = wwDBGrid1->AktualisErtek(QStringLiteral("ADATBAZIS")).toString();
    // The control character stands for a missing entry. It differs from any ordinary company name,
    // even an empty one, so the question is asked, and it is shown there as an empty name.
    const QString mentett = f.ertek(mentes::kSzakaszInfo, QStringLiteral("Mentett cég neve"), QStringLiteral("\x01"));
    if (mentett != wwDBGrid1->AktualisErtek(QStringLiteral("CEGNEV")).toString() &&
        !Igen(QStringLiteral("Figyelem"), QStringLiteral("Figyelem! A mentésállomány ") + '"' + (mentett == QLatin1String("\x01") ? QString() : mentett) +
                                              '"' + QStringLiteral(" adatait tartalmazza!") + QStringLiteral("\r") +
                                              QStringLiteral("Biztos folytatni kívánja az adatok visszatöltését?")))
      return false;
  }
  if (rendszerAdatbazis) {
    VisszatoltendoCegekListaja.clear();
    for (const auto& [k, v] : f.szakasz(mentes::kSzakaszCegek)) {
      // Only file names: a company backup lies beside the system backup.
      if (v.trimmed().isEmpty() || QFileInfo(v).fileName() != v) continue;
      VisszatoltendoCegekListaja << k + '=' + v;
    }
    if (VisszatoltendoCegekListaja.isEmpty()) {
      Figyelmeztetes(QStringLiteral("A mentésállomány (") + utvonal +
                     QStringLiteral(") nem tölthető be, mert a cégmentés fájlneveinek felsorolására vonatkozó bejegyzés hiányos!"));
      return false;
    }
  }
  // Up to here nothing has been changed on the server, so a full restore can check every file of
  // the set first.
  if (csakEllenorzes) return true;

  QCoreApplication::processEvents();
  // Only a single restore can hit the company in use this way; the full restore closes its
  // connections by itself.
  const bool aktualis = !rendszerAdatbazis && !teljesCege && AktualisID() == Munkamenet().AktualisCegID;
  QString staging;
  if (!visszatoltesElokeszites(kapcsolat, utvonal, VisszatoltesCelAdatbazis, &staging)) return false;
  Homokora h;
  // The company one works in is let go only now that its replacement is ready, and taken up
  // again when the replacement fails. Nobody else may be working in it: their invoices would
  // vanish under them and the next numbers be issued twice.
  db::Connection& main = DataModule1().MainConnection;
  // State and parameters are saved before closing, because the failure branch needs them to open
  // the same connection again.
  const bool mainNyitva = aktualis && main.isOpen();
  const db::ConnectParams mainParameterek = main.params();
  if (aktualis) main.close();
  const db::ConnectParams p = szerverParameterek(kapcsolat);
  QString hiba;
  const std::optional<QStringList> kik = kapcsolat.engine().otherSessions(p, VisszatoltesCelAdatbazis, &hiba);
  // The order of the conditions matters: the replacement is tried only when the check ran and
  // found nobody. On failure the staging database is dropped and the company in use is reopened.
  // The message gets either the server's error or the list of users, not both.
  if (!kik || !kik->isEmpty() || !kapcsolat.engine().replaceDatabase(p, staging, VisszatoltesCelAdatbazis, false, &hiba)) {
    kapcsolat.engine().dropDatabase(p, staging, nullptr);
    if (mainNyitva) main.open(mainParameterek);
    visszatoltesHiba(kapcsolat, utvonal, kik && !kik->isEmpty() ? QString() : hiba,
                     kik && !kik->isEmpty() ? hasznalokSzovege(*kik, false) : QString());
    return false;
  }
  // After replacing the company in use, MainConnection is still closed here; the caller ends the
  // program for that reason.
  return true;
}

// Verifies the set and restores it whole into a staging database beside the target; the
// target is not touched. False after the restore's warning.
bool TCegekForm::visszatoltesElokeszites(db::Connection& kapcsolat, const QString& utvonal, const QString& cel, QString* staging) {
  Homokora h;
  const db::Engine& e = kapcsolat.engine();
  const db::ConnectParams p = szerverParameterek(kapcsolat);
  QString hiba;
  if (!e.verifyBackup(p, utvonal, &hiba)) {
    visszatoltesHiba(kapcsolat, utvonal, hiba);
    return false;
  }
  const QString mappa = e.dataFolder(p);
  // -1 means that the free space is unknown, and the check is then skipped. The file's size is
  // only a lower estimate of what the database will need, so the restore can still run out of
  // room.
  const qint64 szabad = mappa.isEmpty() ? -1 : e.freeSpace(p, mappa);
  if (szabad >= 0 && QFileInfo(utvonal).size() > szabad) {
    visszatoltesHiba(kapcsolat, utvonal, QStringLiteral("Nincs elég szabad hely az adatbázis számára: ") + mappa);
    return false;
  }
  *staging = stagingNev(cel);
  // The name is stored before the restore starts, so that a half-made database can be dropped when
  // it fails. After an earlier failure *staging is left as the caller passed it.
  if (!e.restoreToNewDatabase(p, utvonal, *staging, &hiba)) {
    e.dropDatabase(p, *staging, nullptr);
    visszatoltesHiba(kapcsolat, utvonal, hiba);
    return false;
  }
  return true;
}

void TCegekForm::visszatoltesHiba(db::Connection& kapcsolat, const QString& utvonal, const QString& reszlet,
                                  const QString& hasznalok) {
  // The last of the possible causes depends on the versions. If either one is unknown it stays
  // general; if the backup's is higher both numbers are shown; otherwise it is left out as ruled
  // out. With 15 on the server and 16 in the backup the numbers appear, with 16 and 16 the line is
  // gone.
  QString utolso = QStringLiteral("- a mentésállomány SQL verziója újabb, mint a jelenleg használt SQL szerver verziója");
  if (!masterVerzio_.trimmed().isEmpty()) {
    const QString szerver = AdatbazisVerzio(kapcsolat, QStringLiteral("master"));
    if (!szerver.isEmpty()) {
      if (szerver.toLongLong() < masterVerzio_.trimmed().toLongLong())
        utolso = QStringLiteral("- a mentésállomány SQL verziója újabb (") + masterVerzio_ +
                 QStringLiteral("), mint a jelenleg használt SQL szerver verziója (") + szerver + ')';
      else
        utolso.clear();
    }
  }
  Figyelmeztetes(QStringLiteral("A fájl (") + utvonal + QStringLiteral(") visszatöltése során hiba lépett fel!") + QStringLiteral("\r\r") +
                 QStringLiteral("Lehetséges okok:") + QStringLiteral("\r") +
                 QStringLiteral("- más felhasználó is használja a felülírni kívánt adatbázist") + QStringLiteral("\r") +
                 QStringLiteral("- a mentésállomány megsérült") + (utolso.isEmpty() ? QString() : QStringLiteral("\r") + utolso) +
                 (reszlet.isEmpty() ? QString() : QStringLiteral("\r\r(") + reszlet + ')') + hasznalok);
}

void TCegekForm::Kivlasztottcgvisszatltse1Click() {
  if (CegekSzama() == 0) return;
  const QString nev = wwDBGrid1->AktualisErtek(QStringLiteral("CEGNEV")).toString();
  if (!Igen(QStringLiteral("Figyelem"),
            QStringLiteral("FIGYELEM!\r\rÖn a(z) ") + nev +
                QStringLiteral(" adatainak fájlból történő visszatöltésére készül! A visszatöltés során a jelenlegi adatok felülírásra "
                               "kerülnek!") +
                QStringLiteral("\r\rAz adatok visszatöltését akkor ajánlott elindítani, amikor más felhasználók nem használják a programot "
                               "ebbe a cégbe bejelentkezve!") +
                QStringLiteral("\r\r") + QStringLiteral("Biztos benne, hogy szeretné felülírni az eddigi adatokat?")))
    return;
  const QString fajl = dialogs().openFileName(QStringLiteral("Visszatölteni kívánt állomány megadása"), mentesUtvonal(),
                                              QStringLiteral("Összes cégadat mentés fájl (*.grm)|*.grm;*._grm"));
  if (fajl.isEmpty()) {
    Informacio(kVisszaMegszakitva);
    return;
  }
  mentesUtvonalTarolas(fajl);
  // Decided before the restore, from the row that is about to be overwritten.
  const bool aktualis = AktualisID() == Munkamenet().AktualisCegID;
  bool ok;
  {
    Letiltas l(this);
    ok = AdatbazisVisszatoltes(DataModule1().RendszerConnection, fajl, false, false, false);
  }
  // The warning has been shown already, or the user said no to the question about another
  // company's data.
  if (!ok) return;
  Informacio(kSikeresVissza);
  // The session's connection was closed for the swap and is not reopened, so the program cannot go
  // on with this company and stops.
  if (aktualis) {
    Informacio(kUjrainditas);
    ProgramLeallitas();
  }
}

// Restores the system database and all companies of a set in three phases: check every file,
// restore each into a staging database, then swap them in, the system first. Until the system is
// swapped every failure can be undone; after that the remaining companies are handled one by one
// and the program stops at the end.
void TCegekForm::Teljesrendszervisszatltse1Click() {
  if (!Igen(QStringLiteral("Figyelem"),
            QStringLiteral("FIGYELEM!\r\rÖn egy korábbi rendszerállapot helyreállítására készül!\rA korábbi rendszerállapot "
                           "helyreállításával a jelenlegi adatok az összes cégben el fognak veszni!") +
                QStringLiteral("\r\rKérjük a visszatöltést csak akkor indítsa el, ha más felhasználók jelenleg nem használják a "
                               "programot!") +
                QStringLiteral("\r\r") +
                QStringLiteral("Biztos benne, hogy szeretné felülírni az eddigi összes adatot a korábbi rendszerállapot szerint?")))
    return;
  const QString grs = dialogs().openFileName(QStringLiteral("Visszatölteni kívánt állomány megadása"), mentesUtvonal(),
                                             QStringLiteral("Összes rendszermentés fájl (*.grs)|*.grs"));
  if (grs.isEmpty()) {
    Informacio(kVisszaMegszakitva);
    return;
  }
  mentesUtvonalTarolas(grs);
  Letiltas l(this);
  TDataModule1& dm = DataModule1();
  // Every set is checked first, then restored into a staging database of its own; the current
  // databases are replaced only when all of them are ready, so a damaged or missing file
  // leaves the installation as it was.
  if (!AdatbazisVisszatoltes(dm.RendszerConnection, grs, true, false, true)) return;
  // Copied at once, because the check of each company below overwrites VisszatoltesCelAdatbazis.
  const QString rendszerCel = VisszatoltesCelAdatbazis;
  const QStringList lista = VisszatoltendoCegekListaja;
  struct Cel {
    QString fajl, adatbazis, staging, cegNev;
  };
  QList<Cel> celok;
  for (const QString& bejegyzes : lista) {
    Cel c;
    // The entry has the form key=file name, and the file is looked for beside the system backup.
    c.fajl = FajlKonyvtara(grs) + KarakterUtan(bejegyzes, '=');
    if (!AdatbazisVisszatoltes(dm.RendszerConnection, c.fajl, false, true, true)) return;
    c.adatbazis = VisszatoltesCelAdatbazis;
    c.cegNev = VisszatoltesCegNev;
    celok << c;
  }
  TFolyamatbanForm& f = Folyamatban();
  f.Mutat();
  f.Uzenet(QStringLiteral("Kapcsolódás a kiszolgálóhoz"));
  const TMainFormState& m = Munkamenet();
  // A separate connection to "master" does the work, since the system connection itself has to be
  // closed before its database is replaced.
  if (!AdatbazisKapcsolodas(dm.SzerverConnection, m.SQLJelszo, m.SQLFelhasznalo, QStringLiteral("master"), m.SQLAdatforras, true)) {
    f.Bezar();
    return;
  }
  db::Connection& sz = dm.SzerverConnection;
  const db::ConnectParams p = szerverParameterek(sz);
  // Drops the staging databases made so far. A company whose turn has not come has an empty
  // staging name and is passed over.
  auto eldob = [&](const QList<Cel>& kesz, const QString& rendszerStaging) {
    for (const Cel& c : kesz)
      if (!c.staging.isEmpty()) sz.engine().dropDatabase(p, c.staging, nullptr);
    if (!rendszerStaging.isEmpty()) sz.engine().dropDatabase(p, rendszerStaging, nullptr);
  };
  f.Uzenet(QStringLiteral("Rendszeradatbázis visszatöltése"));
  QString rendszerStaging;
  if (!visszatoltesElokeszites(sz, grs, rendszerCel, &rendszerStaging)) {
    f.Bezar();
    sz.close();
    return;
  }
  f.Uzenet(QStringLiteral("Cégadatok visszatöltése..."));
  f.ProgressBar1->setRange(0, int(celok.size()));
  f.ProgressBar1->show();
  for (int i = 0; i < celok.size(); ++i) {
    f.ProgressBar1->setValue(i + 1);
    if (!visszatoltesElokeszites(sz, celok[i].fajl, celok[i].adatbazis, &celok[i].staging)) {
      eldob(celok, rendszerStaging);
      f.Bezar();
      sz.close();
      return;
    }
  }
  // The current companies that the restored system does not list (read while the list is open).
  GenerateQuery();
  // Collected now because the system connection is closed soon and the restored list no longer
  // holds these companies; they are named only in the final message.
  QStringList nemSzereplo;
  for (int i = 0; i < CegekSzama(); ++i) {
    const QString regi = wwDBGrid1->Ertek(i, QStringLiteral("ADATBAZIS")).toString();
    bool listazott = false;
    for (const Cel& c : celok) listazott = listazott || c.adatbazis.compare(regi, Qt::CaseInsensitive) == 0;
    if (!listazott) nemSzereplo << wwDBGrid1->Ertek(i, QStringLiteral("CEGNEV")).toString();
  }
  // Everything is ready. Nobody else may be in the program: every workstation holds the
  // system database, so a session on it means somebody is still working.
  const db::ConnectParams mainParameterek = dm.MainConnection.params();
  const db::ConnectParams rendszerParameterek = dm.RendszerConnection.params();
  const bool mainNyitva = dm.MainConnection.isOpen();
  dm.MainConnection.close();
  dm.RendszerConnection.close();
  // Nothing has changed yet: the program goes on with its own connections.
  auto visszavon = [&](const QString& uzenet) {
    eldob(celok, rendszerStaging);
    f.Bezar();
    sz.close();
    Figyelmeztetes(uzenet);
    // The company connection is reopened only if it was open before. If either fails there is
    // nothing left to work with, and the program has to stop.
    const bool rendben = dm.RendszerConnection.open(rendszerParameterek) && (!mainNyitva || dm.MainConnection.open(mainParameterek));
    if (!rendben) {
      Informacio(kUjrainditas);
      ProgramLeallitas();
    }
  };
  Homokora h;
  f.Uzenet(QStringLiteral("Rendszeradatbázis eltávolítása"));
  QString hiba;
  const QString rendszerHiba = QStringLiteral("A rendszeradatbázis eltávolítása a kiszolgálóról nem sikerült!");
  const std::optional<QStringList> rendszerKik = sz.engine().otherSessions(p, rendszerCel, &hiba);
  // Here too a check that could not run counts as a refusal, with the server's error in place of
  // the list of users.
  if (!rendszerKik || !rendszerKik->isEmpty()) {
    visszavon(rendszerHiba + (rendszerKik ? hasznalokSzovege(*rendszerKik, true) : QStringLiteral("\r\r(") + hiba + ')') +
              QStringLiteral("\r\rA jelenlegi adatok nem változtak."));
    return;
  }
  // The system goes first because its failure can still be undone completely: no company has been
  // replaced yet, and visszavon drops all the staging databases.
  if (!sz.engine().replaceDatabase(p, rendszerStaging, rendszerCel, false, &hiba)) {
    visszavon(rendszerHiba + QStringLiteral("\r\r(") + hiba + QStringLiteral(")\r\rA jelenlegi adatok nem változtak."));
    return;
  }
  // Each company is replaced unless somebody works in it; one that cannot be replaced keeps
  // its current database, which the restored system lists under the same name. Nothing is
  // deleted that was not replaced: a company the restored system does not list keeps its
  // database on the server.
  f.Uzenet(QStringLiteral("Cégadatok visszatöltése..."));
  QStringList visszaallitott, megtartott;
  for (int i = 0; i < celok.size(); ++i) {
    Cel& c = celok[i];
    f.ProgressBar1->setValue(i + 1);
    // Cleared so that a company does not get the error text of the one before it.
    hiba.clear();
    const std::optional<QStringList> kik = sz.engine().otherSessions(p, c.adatbazis, &hiba);
    if (kik && kik->isEmpty() && sz.engine().replaceDatabase(p, c.staging, c.adatbazis, false, &hiba)) {
      visszaallitott << c.cegNev;
      continue;
    }
    // A staging database that was not swapped in is dropped, as nothing refers to it. The company
    // is noted with the reason: the names of its users, or else the server's error.
    sz.engine().dropDatabase(p, c.staging, nullptr);
    megtartott << c.cegNev + QStringLiteral(" (") + (kik && !kik->isEmpty() ? QStringLiteral("használja: ") + kik->join(QStringLiteral("; ")) : hiba) +
                      ')';
  }
  f.Bezar();
  sz.close();
  const QString kimaradt =
      nemSzereplo.isEmpty() ? QString()
                            : QStringLiteral("\r\rA mentésben nem szereplő cégek adatbázisai megmaradtak a kiszolgálón (a cégek listájában nem "
                                             "jelennek meg):\r- ") +
                                  nemSzereplo.join(QStringLiteral("\r- "));
  // One company kept back is enough to turn the success message into a warning that lists both
  // groups; companies missing from the set are mentioned in either case.
  if (megtartott.isEmpty()) {
    Informacio(kSikeresVissza + kimaradt);
  } else {
    Figyelmeztetes(QStringLiteral("A visszatöltés nem sikerült minden cégnél!") +
                   (visszaallitott.isEmpty() ? QString()
                                             : QStringLiteral("\r\rVisszatöltött cégek:\r- ") + visszaallitott.join(QStringLiteral("\r- "))) +
                   QStringLiteral("\r\rA következő cégek megtartották jelenlegi adataikat, mert adatbázisuk nem volt felülírható:\r- ") +
                   megtartott.join(QStringLiteral("\r- ")) + kimaradt);
  }
  // Stops even when some companies were kept: the system database has been replaced, and both of
  // the program's connections are closed.
  Informacio(kUjrainditas);
  ProgramLeallitas();
}

