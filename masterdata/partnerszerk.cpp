/*
 * Edits one partner, or records a new one, in the table ugyfel. The caller sets PartnerID,
 * MasolandoID, HivoAblak and ListaLepes before showing the window, since FormShow and the loading
 * read them. UgyfelAdatokbetoltese fills the fields from the partner's row, from a row to copy, or
 * from defaults, with toltes_ holding back the change handlers that set Valtozott. Focus events
 * lead to the exit handlers, which complete postcodes, cities and the postal address. Adatmentes
 * validates through Ellenorzesok, then updates against the loaded version or inserts, and leaves
 * the id in MentettID.
 */
#include "masterdata/partnerszerk.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>

#include "core/common.h"
#include "core/common_kerekites.h"
#include "core/mainform.h"
#include "core/ui/ablaknyitok.h"
#include "core/dmunit.h"
#include "core/jogosultsag.h"
#include "core/mainform_state.h"
#include "core/common_szovegek.h"
#include "core/sqlhelpers.h"
#include "invoicing/bizonylatkeresok.h"
#include "invoicing/cimmodositascommon.h"
#include "platform/db/connection.h"

namespace {
db::Connection& kapcsolat() { return DataModule1().MainConnection; }

// Each name is both a column of ugyfel and the object name of a line edit. Loading and saving look
// the widget up by it without a null test, so a name added here needs a field created by uj() in
// the constructor too.
const char* const kMezok[] = {"SZLANEV", "SZLAORSZAG", "SZLAIRSZ", "SZLAVAROS", "SZLACIM", "POSNEV", "POSORSZAG",
                              "POSIRSZ", "POSVAROS", "POSCIM", "KAPCSOLATTARTO", "TELEFON", "FAX", "EMAIL",
                              "ADOSZAM", "EUADOSZAM"};

// Raises the first letter of each word and leaves the rest as typed: "szegedi ABC kft." becomes
// "Szegedi ABC Kft.". Only a space starts a new word, so the part after a hyphen keeps its case.
QString SzavakNagybetuvel(const QString& s) {
  QString t = s.trimmed();
  for (int i = 0; i < t.size(); ++i)
    if (i == 0 || t[i - 1] == ' ') t[i] = t[i].toUpper();
  return t;
}
}  // namespace

TPartnerszerkForm::TPartnerszerkForm(QWidget* parent) : TAblak(QStringLiteral("PartnerszerkForm"), parent) {
  FejlecKep(QStringLiteral("Partnerek"));
  SugoTemakor(QStringLiteral("partner_rogzites.htm"));
  // The object name set here is what findChild looks for later. textEdited fires for the user's
  // typing but not for setText, so these fields need no loading flag.
  auto uj = [this](const char* nev, int hossz) {
    auto* e = new QLineEdit(Tartalom());
    e->setObjectName(QString::fromLatin1(nev));
    e->setMaxLength(hossz);
    connect(e, &QLineEdit::textEdited, this, [this] { Valtozott = true; });
    return e;
  };
  SZLANEV = uj("SZLANEV", 100);
  SZLAORSZAG = uj("SZLAORSZAG", 40);
  SZLAIRSZ = uj("SZLAIRSZ", 10);
  SZLAVAROS = uj("SZLAVAROS", 40);
  SZLACIM = uj("SZLACIM", 100);
  POSNEV = uj("POSNEV", 100);
  POSORSZAG = uj("POSORSZAG", 40);
  POSIRSZ = uj("POSIRSZ", 10);
  POSVAROS = uj("POSVAROS", 40);
  POSCIM = uj("POSCIM", 100);
  KAPCSOLATTARTO = uj("KAPCSOLATTARTO", 100);
  TELEFON = uj("TELEFON", 50);
  FAX = uj("FAX", 50);
  EMAIL = uj("EMAIL", 255);
  ADOSZAM = uj("ADOSZAM", 20);
  EUADOSZAM = uj("EUADOSZAM", 20);
  KEDVEZMENY = uj("KEDVEZMENY", 10);
  CSOPORT1 = new QComboBox(Tartalom());
  CSOPORT1->setObjectName(QStringLiteral("CSOPORT1"));
  FIZMODKOD = new QComboBox(Tartalom());
  FIZMODKOD->setObjectName(QStringLiteral("FIZMODKOD"));
  MEGJEGYZES = new QPlainTextEdit(Tartalom());
  MEGJEGYZES->setObjectName(QStringLiteral("MEGJEGYZES"));
  MEGJEGYZESSZLA = new QPlainTextEdit(Tartalom());
  MEGJEGYZESSZLA->setObjectName(QStringLiteral("MEGJEGYZESSZLA"));
  for (QPlainTextEdit* m : {MEGJEGYZES, MEGJEGYZESSZLA}) {
    m->setTabChangesFocus(true);
    m->setMaximumHeight(60);
    // Unlike textEdited, textChanged also fires when the program sets the text, so without the
    // flag every loading would count as a change.
    connect(m, &QPlainTextEdit::textChanged, this, [this] { if (!toltes_) Valtozott = true; });
  }
  // Clearing and refilling the lists changes the current index as well, hence the same flag.
  for (QComboBox* c : {CSOPORT1, FIZMODKOD})
    connect(c, &QComboBox::currentIndexChanged, this, [this] { if (!toltes_) Valtozott = true; });
  SZAMLAZASIMOD = new QComboBox(Tartalom());
  SZAMLAZASIMOD->setObjectName(QStringLiteral("SZAMLAZASIMOD"));
  // The order is a rule: SetSzamlazasiMod and Adatmentes translate index 1 to "P", 2 to "E" and 0
  // to no value.
  SZAMLAZASIMOD->addItems({QStringLiteral("< Nincs meghatározva >"), QStringLiteral("Papír számla"),
                           QStringLiteral("Elektronikus számla")});
  connect(SZAMLAZASIMOD, &QComboBox::currentIndexChanged, this, [this] { if (!toltes_) Valtozott = true; });
  UgyfelkodLabel = new QLabel(QStringLiteral("Ügyfélkód:"), Tartalom());
  Ugyfelkod = new QLabel(Tartalom());
  Ugyfelkod->setObjectName(QStringLiteral("Ugyfelkod"));
  QFont vastag = Ugyfelkod->font();
  vastag.setBold(true);
  Ugyfelkod->setFont(vastag);
  Maganszemely = new QCheckBox(QStringLiteral("Magánszemél&y"), Tartalom());
  Maganszemely->setObjectName(QStringLiteral("Maganszemely"));
  // toggled comes from setChecked as well as from a click, but only when the state really changes.
  // The loading therefore calls the handler once more itself.
  connect(Maganszemely, &QCheckBox::toggled, this, [this] { MaganszemelyClick(); });
  InaktivLabel = new QLabel(QStringLiteral("(INAKTÍV (REJTETT) PARTNER!) "), Tartalom());
  InaktivLabel->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));

  // A label beside a row of several fields names the first of them (its key goes there).
  const auto cimke = [](QFormLayout* f, const QString& szoveg, QLayout* sor, QWidget* elso) {
    auto* l = new QLabel(szoveg);
    l->setBuddy(elso);
    f->addRow(l, sor);
  };
  auto* racs = new QGridLayout;
  auto* szla = new QGroupBox(QStringLiteral("Számlázási cím"), Tartalom());
  auto* sf = new QFormLayout(szla);
  auto* nevSor = new QHBoxLayout;
  nevSor->addWidget(SZLANEV, 1);
  nevSor->addWidget(Maganszemely);
  cimke(sf, QStringLiteral("&Név:"), nevSor, SZLANEV);
  sf->addRow(QStringLiteral("&Ország:"), SZLAORSZAG);
  auto* irszSor = new QHBoxLayout;
  SZLAIRSZ->setMaximumWidth(80);
  irszSor->addWidget(SZLAIRSZ);
  irszSor->addWidget(SZLAVAROS, 1);
  cimke(sf, QStringLiteral("&Irsz., város:"), irszSor, SZLAIRSZ);
  sf->addRow(QStringLiteral("Cí&m:"), SZLACIM);
  auto* pos = new QGroupBox(QStringLiteral("Postázási cím"), Tartalom());
  auto* pf = new QFormLayout(pos);
  pf->addRow(QStringLiteral("Né&v:"), POSNEV);
  pf->addRow(QStringLiteral("Orszá&g:"), POSORSZAG);
  auto* pirszSor = new QHBoxLayout;
  POSIRSZ->setMaximumWidth(80);
  pirszSor->addWidget(POSIRSZ);
  pirszSor->addWidget(POSVAROS, 1);
  cimke(pf, QStringLiteral("Ir&sz., város:"), pirszSor, POSIRSZ);
  pf->addRow(QStringLiteral("Cím:"), POSCIM);
  // Not kept as a member: FormShow finds the button again by the object name "CimAtvetelBtn", so
  // the two must stay the same.
  auto* atvetel = new QPushButton(QStringLiteral("Számlázási &cím átvétele >>"), pos);
  atvetel->setObjectName(QStringLiteral("CimAtvetelBtn"));
  atvetel->setFocusPolicy(Qt::TabFocus);
  connect(atvetel, &QPushButton::clicked, this, [this] { CimAtvetel(); });
  pf->addRow(QString(), atvetel);
  auto* egyeb = new QFormLayout;
  egyeb->addRow(QStringLiteral("A&dószám:"), ADOSZAM);
  egyeb->addRow(QStringLiteral("E&U adószám:"), EUADOSZAM);
  egyeb->addRow(QStringLiteral("Ka&pcsolattartó:"), KAPCSOLATTARTO);
  egyeb->addRow(QStringLiteral("&Telefon:"), TELEFON);
  egyeb->addRow(QStringLiteral("&Fax:"), FAX);
  auto* emailSor = new QHBoxLayout;
  emailSor->addWidget(EMAIL, 1);
  EmailBtn = new QPushButton(QStringLiteral("E-m&ail"), Tartalom());
  EmailBtn->setObjectName(QStringLiteral("EmailBtn"));
  EmailBtn->setFocusPolicy(Qt::TabFocus);
  connect(EmailBtn, &QPushButton::clicked, this, [this] { EmailActExecute(); });
  emailSor->addWidget(EmailBtn);
  cimke(egyeb, QStringLiteral("E-mai&l:"), emailSor, EMAIL);
  auto* egyeb2 = new QFormLayout;
  egyeb2->addRow(QStringLiteral("Partnercsopo&rt:"), CSOPORT1);
  egyeb2->addRow(QStringLiteral("Fi&zetési mód:"), FIZMODKOD);
  egyeb2->addRow(QStringLiteral("Kedvezmény (%):"), KEDVEZMENY);
  egyeb2->addRow(QStringLiteral("Számla típus:"), SZAMLAZASIMOD);
  // Kept so that FormShow can hide the caption together with its combo box.
  szamlaTipusCimke_ = egyeb2->labelForField(SZAMLAZASIMOD);
  egyeb2->addRow(QStringLiteral("Meg&jegyzés:"), MEGJEGYZES);
  egyeb2->addRow(QStringLiteral("Számla megjegyzés:"), MEGJEGYZESSZLA);
  racs->addWidget(szla, 0, 0);
  racs->addWidget(pos, 0, 1);
  racs->addLayout(egyeb, 1, 0);
  racs->addLayout(egyeb2, 1, 1);
  auto* fejSor = new QHBoxLayout;
  fejSor->addWidget(UgyfelkodLabel);
  fejSor->addWidget(Ugyfelkod);
  fejSor->addSpacing(12);
  fejSor->addWidget(InaktivLabel);
  fejSor->addStretch(1);
  TartalomLayout()->addLayout(fejSor);
  TartalomLayout()->addLayout(racs);
  ElozoBtn = Gomb(QStringLiteral("ElozoBtn"), QStringLiteral("<< &Előző"), QKeySequence(), QString());
  KovetkezoBtn = Gomb(QStringLiteral("KovetkezoBtn"), QStringLiteral("&Következő >>"), QKeySequence(), QString());
  // Tab reaches these buttons, but a mouse click does not take the focus from the field being
  // edited.
  for (QPushButton* b : {ElozoBtn, KovetkezoBtn}) b->setFocusPolicy(Qt::TabFocus);
  connect(ElozoBtn, &QPushButton::clicked, this, [this] { Lepes(-1); });
  connect(KovetkezoBtn, &QPushButton::clicked, this, [this] { Lepes(1); });
  MentesBtn = Gomb(QStringLiteral("MentesBtn"), QStringLiteral("Mentés [F10]"), QKeySequence(Qt::Key_F10),
                   QStringLiteral("Rendben20"));
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse20"));
  MegerositoGomb(MentesBtn);
  connect(MentesBtn, &QPushButton::clicked, this, [this] { MentesActExecute(); });
  connect(MegseBtn, &QPushButton::clicked, this, [this] { MegseActExecute(); });
  // Only these fields report focus events to eventFilter. A new exit rule there has no effect
  // until its field is added to this list.
  for (QLineEdit* e : {SZLAIRSZ, SZLAVAROS, ADOSZAM, SZLANEV, SZLACIM, POSIRSZ, POSVAROS}) e->installEventFilter(this);
  // Tab and Enter walk the fields as they stand: the billing address, the postal address, then
  // the left column below them and the right one.
  const QList<QWidget*> sorrend{SZLANEV, Maganszemely, SZLAORSZAG, SZLAIRSZ, SZLAVAROS, SZLACIM, POSNEV,
                                POSORSZAG, POSIRSZ, POSVAROS, POSCIM, atvetel, ADOSZAM, EUADOSZAM,
                                KAPCSOLATTARTO, TELEFON, FAX, EMAIL, EmailBtn, CSOPORT1, FIZMODKOD,
                                KEDVEZMENY, SZAMLAZASIMOD, MEGJEGYZES, MEGJEGYZESSZLA};
  // Each call puts one widget directly after the previous one, so the chain has to be built from
  // front to back.
  for (int i = 1; i < sorrend.size(); ++i) setTabOrder(sorrend[i - 1], sorrend[i]);
  resize(900, 520);
}

// The same sixteen fields as kMezok. KEDVEZMENY is missing on purpose of use: Ellenorzesok checks
// it separately as a number.
QList<QLineEdit*> TPartnerszerkForm::szovegMezok() const {
  return {SZLANEV, SZLAORSZAG, SZLAIRSZ, SZLAVAROS, SZLACIM, POSNEV, POSORSZAG, POSIRSZ,
          POSVAROS, POSCIM, KAPCSOLATTARTO, TELEFON, FAX, EMAIL, ADOSZAM, EUADOSZAM};
}

void TPartnerszerkForm::FormShow() {
  // Must be known before the loading below, which sets the invoice type only in mixed mode.
  // Adatmentes writes that column under the same condition, so in other modes the stored value
  // stays untouched.
  vegyes_ = BeallitasOlvas(QStringLiteral("Szamlazasi mod"), QStringLiteral("PAPER")).contains(QLatin1String("MIXED-"));
  SZAMLAZASIMOD->setVisible(vegyes_);
  if (szamlaTipusCimke_) szamlaTipusCimke_->setVisible(vegyes_);
  // The discount is changed only where the right is not denied (asked without a message).
  KEDVEZMENY->setEnabled(JogosultsagFelhasznalora(QStringLiteral("KEDVEZMENYMODOSITAS"), Munkamenet().AktualisCegID,
                                                  Munkamenet().FelhasznaloID, true));
  // Under Enter navigation Enter walks the fields: the memos and the two side buttons are only
  // reached by the mouse.
  if (Munkamenet().EnterNavigacio)
    for (QWidget* w : std::initializer_list<QWidget*>{MEGJEGYZES, MEGJEGYZESSZLA, EmailBtn, findChild<QPushButton*>(QStringLiteral("CimAtvetelBtn"))})
      if (w) w->setFocusPolicy(Qt::ClickFocus);
  // Stepping needs a saved partner, the register as caller and its ListaLepes callback. Lepes
  // later checks the button's visibility instead of repeating the caller's name.
  const bool lepteto = PartnerID != 0 && HivoAblak == QLatin1String("PartnernyilvForm") && ListaLepes;
  ElozoBtn->setVisible(lepteto);
  KovetkezoBtn->setVisible(lepteto);
  UgyfelAdatokbetoltese();
  // Zero means nothing has been saved; Adatmentes sets the id only after a successful write.
  MentettID = 0;
}

// "P" selects index 1 and "E" index 2; a null or any other value falls back to "not set".
// Adatmentes holds the reverse mapping.
void TPartnerszerkForm::SetSzamlazasiMod(const QVariant& mod) {
  const QString m = mod.toString();
  SZAMLAZASIMOD->setCurrentIndex(m == QLatin1String("P") ? 1 : m == QLatin1String("E") ? 2 : 0);
}

// True means the record may be left: nothing changed, the user chose not to save, or the saving
// succeeded. False comes only from a failed or refused saving, and then the window has to stay on
// this partner.
bool TPartnerszerkForm::ValtozasEllenor() {
  if (!Valtozott) return true;
  if (!Kerdes(QStringLiteral("Szeretné elmenteni a partner adait érintő változásokat?"),
              QStringLiteral("Figyelem, az adatok megváltoztak!"), false))
    return true;
  return Adatmentes();
}

void TPartnerszerkForm::Lepes(int irany) {
  if (!ListaLepes || PartnerID == 0 || !ElozoBtn->isVisible()) return;
  // Asked before ListaLepes is called, so a refused saving leaves the list callback uncalled and
  // the edits on screen.
  if (!ValtozasEllenor()) return;
  const int id = ListaLepes(irany);
  // Zero, a negative id or the same partner means there is nowhere to step, and the fields are
  // left as they are.
  if (id <= 0 || id == PartnerID) return;
  PartnerID = id;
  UgyfelAdatokbetoltese();
}

void TPartnerszerkForm::EmailActExecute() {
  EmailKuldesAdatok a;
  // The recipient is described by the texts on screen rather than by an id, so an address just
  // typed is used even before it is saved.
  a.PartnerID = 0;
  a.Cimzett = EMAIL->text().trimmed();
  a.PartnerNev = SZLANEV->text().trimmed();
  a.Kapcsolattarto = KAPCSOLATTARTO->text().trimmed();
  a.EmailTipus = QStringLiteral("Általános e-mail küldés");
  // Without a main window the e-mail window is opened directly, with the same data as its
  // parameter.
  if (TMainForm* m = MainForm()) m->EmailKuldes(a);
  else ParameteresAblakMegnyitas(QString::fromLatin1(foablak::kEmailKuldes), this, {QVariant::fromValue(a)});
}

void TPartnerszerkForm::listakBetoltese(int paramId) {
  const auto tolt = [](QComboBox* c, const QString& sql) {
    c->clear();
    // The empty entry carries 0 and always stands first. A findData miss gives -1, which qMax(0,
    // ...) turns into this entry.
    c->addItem(QString(), 0);
    // Column 0 is the id kept as item data, column 1 the name shown. A failed query leaves just
    // the empty entry.
    auto q = kapcsolat().select(sql);
    while (q && q->next()) c->addItem(q->value(1).toString(), q->value(0).toInt());
  };
  // The subselect names the group the partner already has. Were that group absent from the list,
  // the loading would fall to the empty entry and the next saving would store 0 in its place.
  tolt(CSOPORT1, ToroltSzuresFeltetel(QStringLiteral("select id, megnevezes from csoportok where tipus='P'"),
                                      QStringLiteral("id in (select csoport1 from ugyfel where id=[paramid])"),
                                      QStringLiteral("order by megnevezes"), paramId, 0));
  tolt(FIZMODKOD, ToroltSzuresFeltetel(QStringLiteral("select id, megnevezes from fizmod"),
                                       QStringLiteral("id in (select fizmodkod from ugyfel where id=[paramid])"),
                                       QStringLiteral("order by megnevezes"), paramId, 0));
}

void TPartnerszerkForm::UgyfelAdatokbetoltese() {
  // Held during the whole loading. Every way out has to clear it, including the early return
  // below, or later edits would go unnoticed.
  toltes_ = true;
  // The lists come before the row, because findData can only select entries that already exist.
  // For a copy the source partner's own group and payment mode are the ones that matter.
  listakBetoltese(PartnerID > 0 ? PartnerID : MasolandoID);
  KEDVEZMENY->setText(QStringLiteral("0"));
  SZAMLAZASIMOD->setCurrentIndex(0);
  InaktivLabel->hide();
  UgyfelkodLabel->setVisible(PartnerID != 0);
  Ugyfelkod->setVisible(PartnerID != 0);
  Ugyfelkod->setText(QString::number(PartnerID));
  // The partner's own row comes first, then the row to copy; 0 means a blank new partner and no
  // query.
  const int forras = PartnerID > 0 ? PartnerID : MasolandoID;
  std::optional<QSqlQuery> q;
  if (forras > 0) q = kapcsolat().select(QStringLiteral("select * from ugyfel where id=?"), {forras});
  const bool van = q && q->next();
  if (PartnerID > 0) {
    Cim(QStringLiteral("Partner adatainak módosítása"));
    if (!van) {
      toltes_ = false;
      Figyelmeztetes(QStringLiteral("Az ügyfelet egy másik felhasználó törölte a rendszerből!"));
      // The row is gone, so reject() must close without asking about unsaved data. The timer lets
      // this loading and its caller return before the window closes.
      kerdesNelkul_ = true;
      QTimer::singleShot(1, this, [this] { reject(); });
      return;
    }
    // The version of the row as read. Saving hands it to SorVerzioIras, which is how a change made
    // meanwhile by another user is noticed.
    betoltottVerzio_ = q->value(QStringLiteral("BUILDNO")).toInt();
    InaktivLabel->setVisible(q->value(QStringLiteral("TOROLT")).toString() == QLatin1String("T"));
  } else {
    Cim(QStringLiteral("Új partner rögzítése"));
    // With no row to copy from, the window goes on as for a blank new partner.
    if (!van) MasolandoID = 0;
    betoltottVerzio_ = 0;
  }
  // Serves both editing and copying. A copy takes over the values while PartnerID stays 0, so
  // saving it inserts a new row.
  if (van) {
    for (const char* m : kMezok) findChild<QLineEdit*>(QString::fromLatin1(m))->setText(q->value(QString::fromLatin1(m)).toString());
    KEDVEZMENY->setText(SzamFormazEgyszeru(2, q->value(QStringLiteral("KEDVEZMENY")).toDouble()));
    CSOPORT1->setCurrentIndex(qMax(0, CSOPORT1->findData(q->value(QStringLiteral("CSOPORT1")).toInt())));
    FIZMODKOD->setCurrentIndex(qMax(0, FIZMODKOD->findData(q->value(QStringLiteral("FIZMODKOD")).toInt())));
    MEGJEGYZES->setPlainText(q->value(QStringLiteral("MEGJEGYZES")).toString());
    MEGJEGYZESSZLA->setPlainText(q->value(QStringLiteral("MEGJEGYZESSZLA")).toString());
    if (vegyes_) SetSzamlazasiMod(q->value(QStringLiteral("SZAMLAZASIMOD")));
  } else {
    // A search typed in the register becomes the proposed name of the new partner, with its words
    // capitalised.
    if (HivoAblak == QLatin1String("PartnernyilvForm") && !KeresoSzoveg.trimmed().isEmpty())
      SZLANEV->setText(SzavakNagybetuvel(KeresoSzoveg));
    // Takes the lowest id marked as default. With none marked, min(id) is null, toInt gives 0 and
    // the empty entry is chosen.
    const auto alap = [](const QString& tabla) {
      return kapcsolat().scalar(QStringLiteral("select min(id) from ") + tabla + QStringLiteral(" where alapertelmezett='T'")).toInt();
    };
    CSOPORT1->setCurrentIndex(qMax(0, CSOPORT1->findData(alap(QStringLiteral("csoportok")))));
    FIZMODKOD->setCurrentIndex(qMax(0, FIZMODKOD->findData(alap(QStringLiteral("fizmod")))));
    SZLAORSZAG->setText(BeallitasOlvas(QStringLiteral("Alapértelmezett ország"), QStringLiteral("Magyarország")));
    if (BeallitasOlvas(QStringLiteral("Alapértelmezett magánszemély"), QStringLiteral("0")) == QLatin1String("1"))
      ADOSZAM->setText(QStringLiteral("-"));
  }
  // A lone "-" as tax number is the stored mark of a private person; the check box is derived from
  // it.
  Maganszemely->setChecked(ADOSZAM->text().trimmed() == QLatin1String("-"));
  // setChecked emits nothing when the state is unchanged, so the direct call makes sure the tax
  // fields are enabled or disabled for this partner. It runs while toltes_ is still set, so it
  // does not count as a change.
  MaganszemelyClick();
  elozoAdoszam_ = ADOSZAM->text();
  toltes_ = false;
  // Cleared last, after all the values are in place, so that only what the user does from here on
  // counts.
  Valtozott = false;
  // Data entry for a new partner starts at the tax number, from which the lookup can fill the
  // address. For a private person that field is disabled, so the name gets the focus.
  if (PartnerID == 0 && ADOSZAM->isEnabled()) ADOSZAM->setFocus();
  else SZLANEV->setFocus();
}

// Ticking writes the "-" mark and empties the EU number. Unticking only enables the two fields
// again: the "-" stays in place, and Ellenorzesok refuses it until it is replaced or deleted.
void TPartnerszerkForm::MaganszemelyClick() {
  const bool be = Maganszemely->isChecked();
  if (be) {
    ADOSZAM->setText(QStringLiteral("-"));
    EUADOSZAM->clear();
  }
  ADOSZAM->setEnabled(!be);
  EUADOSZAM->setEnabled(!be);
  if (!toltes_) Valtozott = true;
}

void TPartnerszerkForm::SzlaIrszExit() {
  const QString irsz = SZLAIRSZ->text().trimmed();
  // elozoIrsz_ was noted when the focus came in. Passing through an unchanged postcode therefore
  // does not overwrite a city corrected by hand.
  if (irsz.isEmpty() || irsz == elozoIrsz_) return;
  // An empty country counts as Hungary; for any other country the city is left to the user.
  if (!SZLAORSZAG->text().trimmed().isEmpty() && !MagyarorszagE(SZLAORSZAG->text())) return;
  const QString varos = VarosIranyitoszambol(irsz);
  // An unknown postcode keeps the city already typed.
  if (!varos.isEmpty()) SZLAVAROS->setText(varos);
  // Only a new partner's postal fields follow, and only where they are empty; on an existing
  // partner the postal address is left alone.
  if (PartnerID == 0) {
    if (POSIRSZ->text().trimmed().isEmpty()) POSIRSZ->setText(SZLAIRSZ->text());
    if (POSVAROS->text().trimmed().isEmpty()) POSVAROS->setText(SZLAVAROS->text());
  }
}

void TPartnerszerkForm::SzlaVarosExit() {
  // The counterpart of SzlaIrszExit: it looks for a postcode only when the city is given and the
  // postcode is missing, so a typed postcode is never replaced here.
  if (SZLAVAROS->text().trimmed().isEmpty() || !SZLAIRSZ->text().trimmed().isEmpty()) return;
  SZLAIRSZ->setText(IranyitoszamVarosbol(SZLAVAROS->text().trimmed()));
  if (PartnerID == 0) {
    if (POSIRSZ->text().trimmed().isEmpty()) POSIRSZ->setText(SZLAIRSZ->text());
    if (POSVAROS->text().trimmed().isEmpty()) POSVAROS->setText(SZLAVAROS->text());
  }
}

void TPartnerszerkForm::AdoszamExit() {
  // No new lookup when the number is the one noted on entering the field or at loading.
  if (ADOSZAM->text().compare(elozoAdoszam_, Qt::CaseInsensitive) == 0) return;
  // A "-" typed by hand has the same effect as the check box. Ticking it disables this field
  // through MaganszemelyClick, so the focus is moved on to the name.
  if (ADOSZAM->text().trimmed() == QLatin1String("-") && !Maganszemely->isChecked()) {
    Maganszemely->setChecked(true);
    SZLANEV->setFocus();
    return;
  }
  // The taxpayer lookup of the online-reporting module, when one is installed.
  AdoszambolCimkitolto kitolto = AdoszambolCimkitoltesCsere({});
  // The exchange function hands over the installed lookup while setting an empty one, so it is put
  // back at once; otherwise the next call would find none.
  AdoszambolCimkitoltesCsere(kitolto);
  if (!kitolto || ADOSZAM->text().trimmed().isEmpty()) return;
  // The lookup works on copies, so the fields on screen change only when it answers "1".
  QString adoszam = ADOSZAM->text(), utca = SZLACIM->text(), varos = SZLAVAROS->text(), irsz = SZLAIRSZ->text(),
          orszag = SZLAORSZAG->text();
  const QString allapot = kitolto(adoszam, utca, varos, irsz, orszag, SZLANEV->text());
  if (allapot == QLatin1String("1")) {
    ADOSZAM->setText(adoszam);
    SZLACIM->setText(utca);
    SZLAVAROS->setText(varos);
    SZLAIRSZ->setText(irsz);
    SZLAORSZAG->setText(orszag);
    // The billing address is carried over only if the postal name, postcode, city and street are
    // all empty. The postal country alone does not prevent it.
    if (POSNEV->text().trimmed().isEmpty() && POSIRSZ->text().trimmed().isEmpty() && POSVAROS->text().trimmed().isEmpty() &&
        POSCIM->text().trimmed().isEmpty())
      CimAtvetel();
  }
  // Comes after CimAtvetel, which puts the focus on the postal name; an answer of any kind brings
  // it back to the billing name.
  if (!allapot.isEmpty()) SZLANEV->setFocus();
}

// Overwrites the whole postal address without asking, while the exit handlers fill empty fields
// only.
void TPartnerszerkForm::CimAtvetel() {
  POSNEV->setText(SZLANEV->text());
  POSORSZAG->setText(SZLAORSZAG->text());
  POSIRSZ->setText(SZLAIRSZ->text());
  POSVAROS->setText(SZLAVAROS->text());
  POSCIM->setText(SZLACIM->text());
  POSNEV->setFocus();
  // setText does not emit textEdited, so the change has to be marked by hand.
  Valtozott = true;
}

bool TPartnerszerkForm::eventFilter(QObject* o, QEvent* e) {
  // Remembers the text at entry, the base against which the exit handlers judge whether anything
  // changed. FocusOut also comes when the whole window loses the focus, so these handlers must
  // bear running more than once.
  if (e->type() == QEvent::FocusIn) {
    if (o == SZLAIRSZ) elozoIrsz_ = SZLAIRSZ->text().trimmed();
    if (o == ADOSZAM) elozoAdoszam_ = ADOSZAM->text();
  } else if (e->type() == QEvent::FocusOut) {
    // The name and street are copied for a new partner only, into empty postal fields. A missing
    // postal postcode is looked up from the city for existing partners too.
    if (o == SZLAIRSZ) SzlaIrszExit();
    else if (o == SZLAVAROS) SzlaVarosExit();
    else if (o == ADOSZAM) AdoszamExit();
    else if (o == SZLANEV && PartnerID == 0 && POSNEV->text().trimmed().isEmpty()) POSNEV->setText(SZLANEV->text());
    else if (o == SZLACIM && PartnerID == 0 && POSCIM->text().trimmed().isEmpty()) POSCIM->setText(SZLACIM->text());
    else if (o == POSVAROS && !POSVAROS->text().trimmed().isEmpty() && POSIRSZ->text().trimmed().isEmpty())
      POSIRSZ->setText(IranyitoszamVarosbol(POSVAROS->text().trimmed()));
  }
  // The event is passed on in every case, so the field itself still handles gaining and losing the
  // focus.
  return TAblak::eventFilter(o, e);
}

bool TPartnerszerkForm::Ellenorzesok() {
  // The cleaned text is written back into the fields, because Adatmentes reads them again
  // afterwards. It also lets the tests below use isEmpty without trimming.
  for (QLineEdit* e : szovegMezok()) e->setText(SortoresekNelkul(e->text()).trimmed());
  if (SZLANEV->text().isEmpty()) {
    Figyelmeztetes(QStringLiteral("Kérem, adja meg a partner nevét!"));
    SZLANEV->setFocus();
    return false;
  }
  // Private persons have no tax number, so the tax number and duplicate questions are skipped for
  // them.
  if (!Maganszemely->isChecked()) {
    if (ADOSZAM->text() == QLatin1String("-")) {
      Figyelmeztetes(QStringLiteral("Cég esetén adja meg az adószámot vagy hagyja üresen az adószám mezőt!\r"
                                    "Magánszemély esetén jelölje be a név mellett, hogy a partner magánszemély!"));
      ADOSZAM->setFocus();
      return false;
    }
    // Asked only when recording: an existing partner without tax numbers can be saved again
    // without this question.
    if (PartnerID == 0 && ADOSZAM->text().isEmpty() && EUADOSZAM->text().isEmpty() &&
        !Kerdes(QStringLiteral("Biztos benne, hogy gazdasági tevékenységet nem folytató (adószámmal nem rendelkező) "
                               "szervezetet kíván rögzíteni?\r(Magánszemély esetén jelölje be a név mellett, hogy a "
                               "partner magánszemély!)"),
                QStringLiteral("Figyelem"), false))
      return false;
    // The answer 1 stands for a match on the tax number, 2 for one on the EU number. A duplicate
    // is not forbidden, the user may confirm it.
    const int dup = AdoszamDuplikaciok(ADOSZAM->text(), EUADOSZAM->text(), PartnerID);
    if (dup == 1 && !Kerdes(QStringLiteral("Már létezik ilyen adószámmal (") + ADOSZAM->text() +
                                QStringLiteral(") felrögzített partner!\rBiztosan folytatja?"),
                            QStringLiteral("Figyelem"), false))
      return false;
    if (dup == 2) {
      // The focus moves before the question, so after a "no" the user is already in the field to
      // correct.
      EUADOSZAM->setFocus();
      if (!Kerdes(QStringLiteral("Már létezik ilyen EU adószámmal (") + EUADOSZAM->text() +
                      QStringLiteral(") felrögzített partner!\rBiztosan folytatja?"),
                  QStringLiteral("Figyelem"), false))
        return false;
    }
  }
  bool szam = false;
  const double kedv = VesszoPontra(KEDVEZMENY->text().trimmed().isEmpty() ? QStringLiteral("0") : KEDVEZMENY->text().trimmed())
                          .toDouble(&szam);
  if (!szam) {
    Figyelmeztetes(QStringLiteral("A kedvezmény értéke nem szám!"));
    KEDVEZMENY->setFocus();
    return false;
  }
  // The limit itself is allowed: 100 passes, 100,5 is refused.
  if (kedv > 100) {
    Figyelmeztetes(QStringLiteral("100%-nál nagyobb kedvezmény nem adható a partner részére!"));
    KEDVEZMENY->setFocus();
    return false;
  }
  return true;
}

bool TPartnerszerkForm::Adatmentes() {
  // The right to modify is asked for existing partners only; recording a new one does not check it
  // here.
  if (PartnerID > 0 && !Jogosultsag(QStringLiteral("PARTNER_MODOSIT"))) return false;
  if (!Ellenorzesok()) return false;
  QStringList beallitas;
  QVariantList ertekek;
  // Column assignments and values are gathered in two parallel lists. An item added to one needs
  // its pair at the same position in the other, or the values shift to wrong columns.
  for (const char* m : kMezok) {
    beallitas << QString::fromLatin1(m) + QStringLiteral("=?");
    const QString t = findChild<QLineEdit*>(QString::fromLatin1(m))->text();
    // An empty field is stored as null, not as an empty string.
    ertekek << (t.isEmpty() ? QVariant() : QVariant(t));
  }
  beallitas << QStringLiteral("CSOPORT1=?") << QStringLiteral("FIZMODKOD=?") << QStringLiteral("KEDVEZMENY=?")
            << QStringLiteral("MEGJEGYZES=?") << QStringLiteral("MEGJEGYZESSZLA=?");
  // The empty entry of these lists is stored as the number 0, not as null.
  ertekek << CSOPORT1->currentData().toInt() << FIZMODKOD->currentData().toInt()
          << VesszoPontra(KEDVEZMENY->text().trimmed().isEmpty() ? QStringLiteral("0") : KEDVEZMENY->text().trimmed()).toDouble()
          << (MEGJEGYZES->toPlainText().isEmpty() ? QVariant() : QVariant(MEGJEGYZES->toPlainText()))
          << (MEGJEGYZESSZLA->toPlainText().isEmpty() ? QVariant() : QVariant(MEGJEGYZESSZLA->toPlainText()));
  // Outside mixed mode the column is left out entirely, so an update keeps the invoice type stored
  // earlier.
  if (vegyes_) {
    beallitas << QStringLiteral("SZAMLAZASIMOD=?");
    const int mod = SZAMLAZASIMOD->currentIndex();
    ertekek << (mod == 1 ? QVariant(QStringLiteral("P")) : mod == 2 ? QVariant(QStringLiteral("E")) : QVariant());
  }
  db::Connection& k = kapcsolat();
  if (PartnerID > 0) {
    // The version read at loading goes along with the values. A row deleted or modified in the
    // meantime gives its own message and leaves the window open with the edits; nothing is written
    // over the other user's data.
    switch (SorVerzioIras(k, QStringLiteral("ugyfel"), PartnerID, betoltottVerzio_, beallitas.join(','), ertekek)) {
      case SorIrasEredmeny::Sikeres: MentettID = PartnerID; return true;
      case SorIrasEredmeny::Torolt:
        Figyelmeztetes(QStringLiteral("Az ügyfél adatait egy másik felhasználó kitörölte, így a mentés nem lehetséges!"));
        return false;
      case SorIrasEredmeny::Modositott:
        Figyelmeztetes(QStringLiteral("Az ügyfél adatait egy másik felhasználó módosította, így a mentés nem lehetséges!"));
        return false;
      // Leaves the switch for the general error message at the end, which a failed insert reaches
      // too.
      case SorIrasEredmeny::Hiba: break;
    }
  } else {
    QStringList oszlopok;
    // Cuts the two characters "=?" from each assignment, so "SZLANEV=?" gives the column name
    // "SZLANEV". Every entry must therefore end in exactly these two.
    for (const QString& b : beallitas) oszlopok << b.left(b.size() - 2);
    const QString sql = QStringLiteral("insert into ugyfel (") + oszlopok.join(',') + QStringLiteral(") values (") +
                        QStringList(oszlopok.size(), QStringLiteral("?")).join(',') + ')';
    if (k.exec(sql, ertekek)) {
      // PartnerID stays 0 after an insert; the new id is handed to the caller through MentettID.
      MentettID = int(k.lastInsertId(QStringLiteral("ugyfel")));
      return true;
    }
  }
  Figyelmeztetes(QStringLiteral("Az adatok mentése során hiba lépett fel, így az adatok nem lettek elmentve!"));
  return false;
}

void TPartnerszerkForm::MentesActExecute() {
  // After a failed check or write the window stays open, so the typed data is not lost.
  if (Adatmentes()) accept();
}

void TPartnerszerkForm::MegseActExecute() { reject(); }

void TPartnerszerkForm::reject() {
  // For a new partner a filled name is enough to ask, even one that came from a copy or the search
  // text. For an existing one Valtozott decides. The question is skipped when the loading found
  // the row deleted.
  const bool kerdes = !kerdesNelkul_ && (PartnerID == 0 ? !SZLANEV->text().trimmed().isEmpty() : Valtozott);
  if (kerdes && !Kerdes(QStringLiteral("Biztos benne, hogy nem menti el az adatokat?"), QStringLiteral("Kérdés"), false)) return;
  TAblak::reject();
}
