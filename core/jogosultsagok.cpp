/*
 * Shows the rights of one user in one company as check boxes and stores the unticked ones as
 * denying rows. A static table of pages, groups and keys builds the window, and the key serves as
 * the object name of its box, by which loading and saving match rows to boxes. Switching the
 * company, copying from another user and saving share the list of boxes, the id of the loaded
 * company and the changed flag. The user id must be set before FormShow, which reads the first
 * rights.
 */
#include "core/jogosultsagok.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include "core/common.h"
#include "core/dmunit.h"
#include "core/keptar.h"
#include "core/mainform_state.h"
#include "platform/dialogs/dialogservice.h"

namespace {

// One check box: kulcs is the text stored in the database, felirat only what the user reads, so a
// caption may change freely but a key may not.
struct Doboz {
  QString kulcs;
  QString felirat;
};
// One framed group of a page. The name is kept as raw UTF-8 and must be decoded with fromUtf8, as
// the constructor does.
struct Csoport {
  const char* nev;
  QList<Doboz> dobozok;
};
// One tab page. The "&" in felirat marks the letter of the Alt shortcut and does not appear on the
// tab.
struct Lap {
  const char* felirat;
  QList<Csoport> csoportok;
};

// The three keys of a code table: new, change, delete.
QList<Doboz> kodtabla(const QString& elotag) {
  // AFAKULCS, for example, gives AFAKULCS_UJ, AFAKULCS_MODOSIT and AFAKULCS_TOROL.
  return {{elotag + QStringLiteral("_UJ"), QStringLiteral("Új tétel rögzítése")},
          {elotag + QStringLiteral("_MODOSIT"), QStringLiteral("Tétel módosítása")},
          {elotag + QStringLiteral("_TOROL"), QStringLiteral("Tétel törlése")}};
}

// Built at the first call and then shared by the window and Kulcsok. A key added here gets its
// box, its loading and its saving without further code. A renamed key no longer matches the rows
// stored under its old name: the function would appear as allowed, and the next save would remove
// those rows.
const QList<Lap>& lapok() {
  static const QList<Lap> l = {
      {"&Főbb funkciók [ Alt+F ]",
       {{"Partnernyilvántartás",
         {{"PARTNERNYILV_BELEP", "Partnernyilvántartás megtekintése"},
          {"PARTNER_UJ", "Új partner rögzítése"},
          {"PARTNER_MODOSIT", "Partner módosítása"},
          {"PARTNER_TOROL", "Partner törlése"},
          {"PARTNER_XLS_IMPORT", "Adatok importálása XLS fájlból"},
          {"PARTNERLISTA_NYOMTATAS", "Partnernyilvántartás nyomtatása, exportálása"},
          {"BORITEK_CIMZESE", "Boríték címzése"},
          {"PARTNER_MEGTEKINT", "Partner adatlap megtekintése"}}},
        {"Szolgáltatás- és cikktörzs",
         {{"TERMEKNYILV_BELEP", "Szolgáltatás- és cikktörzs megtekintése"},
          {"TERMEK_UJ", "Új tétel rögzítése"},
          {"TERMEK_MODOSIT", "Tétel módosítása"},
          {"TERMEK_TOROL", "Tétel törlése"},
          {"TERMEK_XLS_IMPORT", "Adatok importálása XLS fájlból"},
          {"TERMEKLISTA_NYOMTATAS", "Szolgáltatás- és cikktörzs nyomtatása, exportálása"},
          {"AFAKULCS_CSOPMOD", "ÁFA kulcsok csoportos módosítása"},
          {"TERMEK_MEGTEKINT", "Tétel adatlap megtekintése"}}}}},
      {"&Számlázás [ Alt+S ]",
       {{"Számlázás",
         {{"SZAMLA_UJ", "Új számla kiállítása"},
          {"SZAMLA_HELYESBIT", "Számla módosítása (helyesbítés)"},
          {"SZAMLA_STORNO", "Számla érvénytelenítése (stornózás)"},
          {"SZAMLA_ELOKEP", "Számla megtekintése"},
          {"KIEGY_KEZELES", "Kiegyenlítések kezelése"},
          {"SZAMLA_BESZAMIT", "Számla beszámítása (pl. előleg)"},
          {"SZAMLANYILV_BELEP", "Számlanyilvántartás megtekintése"},
          {"SZAMLALISTA_NYOMTATAS", "Számlák listájának nyomtatása, exportálása"},
          {"NAVBEKOTES", "NAV bekötés funkciók"},
          {"SZAMLA_FELRETESZ", "Számla félretétele"},
          {"BEALLIT_SZAMLAZAS", "Beállítások"}}},
        {"Teljesítési igazolás",
         {{"TIG_UJ", "Új teljesítési igazolás rögzítése"},
          {"TIG_MODOSIT", "Módosítás"},
          {"TIG_TOROL", "Törlés"},
          {"TIG_NYOMTATAS", "Teljesítési igazolás nyomtatása"},
          {"TIG_LISTANYOMTATAS", "Lista nyomtatása, exportálása"},
          {"TIG_BELEP", "Teljesítési igazolások áttekintése"},
          {"BEALLIT_TIG", "Beállítások"}}}}},
      {"&Kimutatások, egyéb [ Alt+K ]",
       {{"Kimutatások",
         {{"TERMEKTOPLISTA_NYOMTATAS", "Tételforgalmi kimutatás nyomtatása, exportálása"},
          {"SZAMLATETELLISTA_BELEP", "Számlatételek listájának megtekintése"},
          {"SZAMLATETELLISTA_NYOMTATAS", "Számlatételek listájának nyomtatása, exportálása"},
          {"TERMEKTOPLISTA_BELEP", "Tételforgalmi kimutatás megtekintése"},
          {"PARTNERTOPLISTA_NYOMTATAS", "Partnerforgalom kimutatás nyomtatása, exportálása"},
          {"PARTNERTOPLISTA_BELEP", "Partnerforgalom kimutatás megtekintése"},
          {"PTGSZLA_BELEP", "Adóhatósági ellenőrzési adatszolgáltatás"},
          {"GRAFIKON_BELEP", "Grafikonos kimutatások"},
          {"FELADASKONYVELESNEK_BELEP", "Általános feladás készítése"}}},
        {"Egyéb",
         {{"USER_OWNVIEW", "Felhasználó más felhasználó bizonylatát is megtekintheti"},
          {"USER_OWNEDIT", "Felhasználó más felhasználó bizonylatát is módosíthatja"},
          {"USER_OWNDELETE", "Felhasználó más felhasználó bizonylatát is törölheti"}}}}},
      {"Törzsadatok, &beállítások [ Alt+B ]",
       {{"Beállítások",
         {{"BEALLIT_KEZELES", "Kezelési beállítások"},
          {"BEALLIT_CEGESCIMADATOK", "Céges címadatok beállítása"},
          {"BEALLIT_ALTALANOS", "Általános beállítások"},
          {"BEALLIT_SZINEK", "Színek testre szabása"},
          {"BEALLIT_NYOMTATO", "Nyomtató beállítások"},
          {"ARMODOSITAS", "Eladási árak módosítása"},
          {"KEDVEZMENYMODOSITAS", "Kedvezmények módosítása"}}},
        {"ÁFA kulcsok", kodtabla(QStringLiteral("AFAKULCS"))},
        {"Fizetési módok", kodtabla(QStringLiteral("FIZMOD"))},
        {"Partnercsoportok", kodtabla(QStringLiteral("PARTNERCSOP1"))},
        {"Termékcsoportok", kodtabla(QStringLiteral("TERMEKCSOP1"))},
        {"Irányítószámok", kodtabla(QStringLiteral("IRSZ"))},
        {"Sablonszövegek", kodtabla(QStringLiteral("MEGJEGYSABLON"))}}},
  };
  return l;
}

// The select must name the id first and the text second: column 0 becomes the item data, column 1
// the visible entry. A failed select leaves the combo empty.
void comboTolt(QComboBox* c, const QString& sql) {
  c->clear();
  auto q = DataModule1().RendszerConnection.select(sql);
  if (!q) return;
  while (q->next()) c->addItem(q->value(1).toString(), q->value(0).toInt());
}

}  // namespace

QStringList TJogosultsagokForm::Kulcsok() {
  QStringList k;
  for (const Lap& l : lapok())
    for (const Csoport& cs : l.csoportok)
      for (const Doboz& d : cs.dobozok) k << d.kulcs;
  // Added by hand, because the box of this key stands beside the company combo and not in the page
  // table.
  k << QStringLiteral("CEG_BELEPES");
  return k;
}

// Builds the widgets and connections only; the combos stay empty and no rights are read until
// FormShow.
TJogosultsagokForm::TJogosultsagokForm(QWidget* parent) : TAblak(QStringLiteral("JogosultsagokForm"), parent) {
  FejlecKep(QStringLiteral("BigJogosultsagok"));
  SugoTemakor(QStringLiteral("felhasznalok_jogosultsag.htm"));
  AblakElrendezes(Elrendezes::Meret);
  auto* felso = new QHBoxLayout;
  auto* cegGroup = new QGroupBox(QStringLiteral("Cég kiválasztása"), Tartalom());
  cegGroup->setObjectName(QStringLiteral("CegGroup"));
  auto* cl = new QVBoxLayout(cegGroup);
  CegCombo = new QComboBox(cegGroup);
  CegCombo->setObjectName(QStringLiteral("CegCombo"));
  cl->addWidget(CegCombo);
  auto* belepes = new QCheckBox(QStringLiteral("Belépés engedélyezve"), cegGroup);
  // With its key as object name this box is loaded and saved like the boxes of the pages.
  belepes->setObjectName(QStringLiteral("CEG_BELEPES"));
  cl->addWidget(belepes);
  felso->addWidget(cegGroup, 1);
  AtvetelGroup = new QGroupBox(QStringLiteral("Beállítások átvétele felhasználó és cégnév alapján"), Tartalom());
  AtvetelGroup->setObjectName(QStringLiteral("AtvetelGroup"));
  auto* al = new QFormLayout(AtvetelGroup);
  ForrasFelhasznaloCombo = new QComboBox(AtvetelGroup);
  ForrasFelhasznaloCombo->setObjectName(QStringLiteral("ForrasFelhasznaloCombo"));
  ForrasCegCombo = new QComboBox(AtvetelGroup);
  ForrasCegCombo->setObjectName(QStringLiteral("ForrasCegCombo"));
  AtvetelBtn = new QPushButton(QStringLiteral("&Átvét"), AtvetelGroup);
  AtvetelBtn->setObjectName(QStringLiteral("AtvetelBtn"));
  al->addRow(QStringLiteral("Felhasználó:"), ForrasFelhasznaloCombo);
  al->addRow(QStringLiteral("Cég:"), ForrasCegCombo);
  al->addRow(QString(), AtvetelBtn);
  felso->addWidget(AtvetelGroup, 1);
  TartalomLayout()->addLayout(felso);

  PageControl1 = new QTabWidget(Tartalom());
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  int lapSzam = 0;
  for (const Lap& l : lapok()) {
    // Each page scrolls, so that the window fits the smallest supported screen.
    auto* gorgeto = new QScrollArea(PageControl1);
    gorgeto->setFrameShape(QFrame::NoFrame);
    gorgeto->setWidgetResizable(true);
    auto* lap = new QWidget(gorgeto);
    lap->setObjectName(QStringLiteral("TabSheet%1").arg(++lapSzam));
    auto* grid = new QGridLayout(lap);
    grid->setVerticalSpacing(4);
    grid->setAlignment(Qt::AlignTop);
    // Groups fill two columns row by row. Counted from zero, the seventh group of the last page
    // lands in row 3, column 0.
    int sor = 0, oszlop = 0;
    for (const Csoport& cs : l.csoportok) {
      auto* g = new QGroupBox(QString::fromUtf8(cs.nev), lap);
      auto* gl = new QVBoxLayout(g);
      gl->setSpacing(2);
      gl->setAlignment(Qt::AlignTop);
      for (const Doboz& d : cs.dobozok) {
        auto* cb = new QCheckBox(d.felirat, g);
        cb->setObjectName(d.kulcs);
        gl->addWidget(cb);
        dobozok_ << cb;
      }
      grid->addWidget(g, sor, oszlop);
      if (++oszlop == 2) {
        oszlop = 0;
        ++sor;
      }
    }
    // Tab captions are shown without their "&" marks; Alt+letter still switches to them.
    QString felirat = QString::fromUtf8(l.felirat);
    // The letter is read before the mark is removed, because the removal shifts the text. In
    // "Törzsadatok, &beállítások [ Alt+B ]" the mark is at 13 and the letter at 14. A caption
    // without a mark leaves a null letter and gets no shortcut.
    const int amp = felirat.indexOf('&');
    const QChar betu = amp >= 0 ? felirat[amp + 1] : QChar();
    felirat.remove('&');
    gorgeto->setWidget(lap);
    // Only the height scrolls: the page keeps the width its two columns need.
    gorgeto->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The width of the vertical scroll bar is added because the page cannot scroll sideways:
    // without that room the bar would take its space from the right column.
    gorgeto->setMinimumWidth(lap->minimumSizeHint().width() + gorgeto->verticalScrollBar()->sizeHint().width());
    const int index = PageControl1->addTab(gorgeto, felirat);
    if (!betu.isNull()) {
      auto* sc = new QShortcut(QKeySequence(QStringLiteral("Alt+") + betu), this);
      // The index is captured by value, so the shortcut keeps the number of its own page after the
      // loop has moved on.
      connect(sc, &QShortcut::activated, this, [this, index] { PageControl1->setCurrentIndex(index); });
    }
  }
  // Appended last, as in Kulcsok. From here on the entry box takes part in loading, saving, full
  // rights and change tracking.
  dobozok_ << belepes;
  TartalomLayout()->addWidget(PageControl1, 1);

  TeljesJogBtn = Gomb(QStringLiteral("TeljesJogBtn"), QStringLiteral("&Teljes jog"), QKeySequence(), QStringLiteral("TeljesJog"));
  MentesBtn = Gomb(QStringLiteral("MentesBtn"), QStringLiteral("&Mentés [F10]"), QKeySequence(Qt::Key_F10), QStringLiteral("Rendben"));
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  MegerositoGomb(MentesBtn);

  // clicked comes from the user's action and not from setChecked, so loading rights does not mark
  // them as changed. Code that ticks boxes itself has to set the flag, as TeljesJogClick and
  // AtvetelClick do.
  for (QCheckBox* cb : dobozok_) connect(cb, &QCheckBox::clicked, this, [this] { Valtozott = true; });
  connect(TeljesJogBtn, &QPushButton::clicked, this, [this] { TeljesJogClick(); });
  connect(AtvetelBtn, &QPushButton::clicked, this, [this] { AtvetelClick(); });
  connect(MentesBtn, &QPushButton::clicked, this, [this] { MentesActExecute(); });
  connect(MegseBtn, &QPushButton::clicked, this, &QDialog::reject);
  // activated is emitted only when the user picks an entry, so the setCurrentIndex calls in
  // FormShow and CegComboChange do not start another change. It also comes when the same entry is
  // picked again, which CegComboChange has to sort out.
  connect(CegCombo, &QComboBox::activated, this, [this] { CegComboChange(); });
  resize(900, 560);
}

// Fills the combos, then loads the rights. The company combo must be filled and positioned before
// betoltottCeg_ is read from it, because that id decides which rows are loaded and later replaced.
void TJogosultsagokForm::FormShow() {
  const TMainFormState& m = Munkamenet();
  const QString cim = QStringLiteral("Jogosultságok (") + FelhasznaloNev + ")";
  Cim(cim);
  comboTolt(CegCombo, QStringLiteral("select id,cegnev from cegek order by cegnev "));
  int index = CegCombo->findData(m.AktualisCegID);
  // When the session's company is not in the list, the first one is taken. If the list is empty,
  // the combo has no current entry and the id read from it is 0.
  if (index < 0) index = 0;
  CegCombo->setCurrentIndex(index);
  // The edited user is not filtered out, so that rights can also be copied from the same user's
  // settings in another company.
  comboTolt(ForrasFelhasznaloCombo, QStringLiteral("select id,fullname from felhasznalok where LOGINNAME<>'Rendszergazda' "
                                                   "and LOGINNAME not like '%-DELETED-%' order by fullname"));
  comboTolt(ForrasCegCombo, QStringLiteral("select id,cegnev from cegek order by cegnev"));
  for (QComboBox* c : {ForrasFelhasznaloCombo, ForrasCegCombo}) {
    // A single entry is preselected and locked. Otherwise nothing is selected, so that the user
    // must choose the source knowingly; AtvetelClick checks for the missing choice.
    const bool egy = c->count() == 1;
    c->setCurrentIndex(egy ? 0 : -1);
    c->setEnabled(!egy);
  }
  // With one user and one company there is no other source to copy from, so the whole group
  // disappears.
  AtvetelGroup->setVisible(ForrasFelhasznaloCombo->isEnabled() || ForrasCegCombo->isEnabled());
  betoltottCeg_ = CegCombo->currentData().toInt();
  JogokBetoltese(betoltottCeg_, FelhasznaloID);
  PageControl1->setCurrentIndex(0);
  CegCombo->setFocus();
}

// Starts with everything ticked and unticks the boxes whose key has a row, so a user without rows
// is shown with full rights. It changes neither betoltottCeg_ nor FelhasznaloID; that lets
// AtvetelClick bring in another user's rights while saving still aims at the edited user.
void TJogosultsagokForm::JogokBetoltese(int cegId, int felhasznaloId) {
  for (QCheckBox* cb : dobozok_) cb->setChecked(true);
  auto q = DataModule1().RendszerConnection.select(
      QStringLiteral("select letiltottfunkcio from jogosultsagok where cegid=%1 and felhasznaloid=%2").arg(cegId).arg(felhasznaloId));
  if (q)
    while (q->next()) {
      // The stored key is trimmed and compared without regard to case, so "szamla_uj " still
      // unticks SZAMLA_UJ. A key without a box has no effect here.
      const QString k = q->value(0).toString().trimmed();
      for (QCheckBox* cb : dobozok_)
        if (cb->objectName().compare(k, Qt::CaseInsensitive) == 0) cb->setChecked(false);
    }
  // Callers that load foreign rights must set the flag again after this call.
  Valtozott = false;
}

void TJogosultsagokForm::CegComboChange() {
  const int uj = CegCombo->currentData().toInt();
  // Picking the shown company again must not reload it, or unsaved ticks would be lost.
  if (CegCombo->currentIndex() < 0 || uj == betoltottCeg_) return;
  // On a No answer the changes are dropped: the load at the end overwrites the boxes.
  if (Valtozott) {
    const bool igen = platform::DialogService::instance().question(
                          QStringLiteral("Figyelem, az adatok megváltoztak!"),
                          QStringLiteral("Szeretné elmenteni az eddig megadott beállításokat?")) == platform::Answer::Yes;
    if (igen) {
      // With company 3 loaded and 5 picked, the combo goes back to 3, the boxes are saved for 3,
      // and only then does it move to 5. The target is remembered because the combo no longer
      // holds it meanwhile.
      const int cel = uj;
      CegCombo->setCurrentIndex(CegCombo->findData(betoltottCeg_));
      if (!MentesOK()) return;  // the combo stays on the company whose rights are shown
      CegCombo->setCurrentIndex(CegCombo->findData(cel));
    }
  }
  // Must follow the save above, since MentesOK writes under this id; from now on it names the
  // company whose rights fill the boxes.
  betoltottCeg_ = uj;
  JogokBetoltese(uj, FelhasznaloID);
}

// The flag is set only when a box really changes, so pressing the button with everything ticked
// causes no needless question at a company switch.
void TJogosultsagokForm::TeljesJogClick() {
  for (QCheckBox* cb : dobozok_)
    if (!cb->isChecked()) {
      cb->setChecked(true);
      Valtozott = true;
    }
}

// Copies into the boxes only. The table changes at the next save, and then for the edited user and
// the loaded company, not for the source.
void TJogosultsagokForm::AtvetelClick() {
  if (ForrasFelhasznaloCombo->currentIndex() < 0) {
    ForrasFelhasznaloCombo->setFocus();
    Figyelmeztetes(QStringLiteral("Kérem, adja meg annak a felhasználónak a nevét, akinek a jogosultságait át szeretné venni!"));
    return;
  }
  if (ForrasCegCombo->currentIndex() < 0) {
    ForrasCegCombo->setFocus();
    Figyelmeztetes(QStringLiteral("Kérem, válassza ki azt a céget, melyből a jogosultságokat át szeretné venni!"));
    return;
  }
  JogokBetoltese(ForrasCegCombo->currentData().toInt(), ForrasFelhasznaloCombo->currentData().toInt());
  // Has to come after the load, which clears the flag; otherwise a company switch would drop the
  // copied rights without asking.
  Valtozott = true;
}

// Replaces the rows of the edited user in the loaded company. On false the ticks and the changed
// flag stay as they were, so the user can try again.
bool TJogosultsagokForm::MentesOK() {
  // Only the administrator edits rights, whoever opened this window.
  if (Munkamenet().FelhasznaloID != 1) {
    Figyelmeztetes(QStringLiteral("Nincs jogosultsága ehhez a funkcióhoz!"));
    return false;
  }
  // The loaded company counts, not the combo, which may already show the one the user is changing
  // to.
  const int ceg = betoltottCeg_;
  QStringList sorok;
  // The delete comes first, so a repeated save does not double the rows. With two boxes unticked
  // the batch has three statements; with all ticked only the delete remains, which means full
  // rights.
  sorok << QStringLiteral("delete from jogosultsagok where cegid=%1 and felhasznaloid=%2").arg(ceg).arg(FelhasznaloID);
  for (QCheckBox* cb : dobozok_)
    if (!cb->isChecked())
      sorok << QStringLiteral("INSERT INTO JOGOSULTSAGOK (CEGID,FELHASZNALOID,LETILTOTTFUNKCIO) VALUES (%1,%2,'%3')")
                   .arg(ceg)
                   .arg(FelhasznaloID)
                   .arg(SQLSzoveg(cb->objectName()));
  if (!DataModule1().RendszerConnection.execBatch(sorok)) {
    Figyelmeztetes(QStringLiteral("Hiba történt a jogosultságok elmentése közben! A beállítások nem lettek elmentve!"));
    return false;
  }
  Valtozott = false;
  return true;
}

// Closes the window only after a successful save.
void TJogosultsagokForm::MentesActExecute() {
  if (MentesOK()) accept();
}

