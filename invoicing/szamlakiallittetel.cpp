/*
 * Edits one line of a working table, either a new one, a copy of another line or an existing one.
 * FormShow applies settings and rights, loads the line and fills the controls, so the opener has
 * to set the table, the ids and the mode before showing the window. Amounts live in ar_: arakBe
 * reads the controls into it, a calculation derives the rest, and arakKi writes the result back.
 * While betoltes_ is true the signal handlers stay quiet, so loading does not reprice the line. OK
 * runs Ellenorzesok, then Adatmentes inserts or updates the row.
 */
#include "invoicing/szamlakiallittetel.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QSqlRecord>
#include <cmath>

#include "core/common.h"
#include "core/dmunit.h"
#include "core/jogosultsag.h"
#include "core/keptar.h"
#include "core/mainform_state.h"
#include "invoicing/bizonylatkeresok.h"
#include "taxreport/navonlineszamla.h"

namespace {
// The hook is a static inside a function, built on first use, so it can be installed from any
// other unit's start-up code whatever the order of static initialisation.
TermekValaszto& Valaszto() {
  static TermekValaszto v;
  return v;
}
TermekSzerkeszto& Szerkeszto() {
  static TermekSzerkeszto s;
  return s;
}
// Each VAT key in the combo carries three values: its id under Qt::UserRole, its percentage under
// this role and its default flag under Qt::UserRole + 2. Code that fills or reads the combo has to
// keep to these roles.
constexpr int KulcsSzerep = Qt::UserRole + 1;
// Much wider than the 1e11 limit in Ellenorzesok: a spin box cuts a value down to its range
// without a word, so an amount such as 2e11 must still fit here to reach the check and its
// message.
constexpr double Hatar = 1e15;

QDoubleSpinBox* Szammezo(QWidget* szulo, const char* nev, double also, double felso) {
  auto* e = new QDoubleSpinBox(szulo);
  e->setObjectName(QString::fromLatin1(nev));
  e->setRange(also, felso);
  e->setGroupSeparatorShown(true);
  e->setAlignment(Qt::AlignRight);
  e->setButtonSymbols(QAbstractSpinBox::NoButtons);
  // Without keyboard tracking, value() keeps the old number while the user is typing. That is why
  // arakBe calls interpretText() before it reads the fields.
  e->setKeyboardTracking(false);
  return e;
}
QLineEdit* Szovegmezo(QWidget* szulo, const char* nev, int hossz) {
  auto* e = new QLineEdit(szulo);
  e->setObjectName(QString::fromLatin1(nev));
  if (hossz > 0) e->setMaxLength(hossz);
  return e;
}
// A setting that was never stored reads as "0" and so counts as off; only the exact text "1" turns
// it on.
bool UserBeallitas(const QString& nev) {
  return RegistryOlvas(1, QStringLiteral("Beállítások"), nev, QStringLiteral("0")) == QLatin1String("1");
}
}  // namespace

// Returns the hook that was installed before, so a caller can put it back afterwards. An empty
// hook is valid: the search button is then hidden and TermekTallozas returns without doing
// anything.
TermekValaszto TermekValasztoCsere(TermekValaszto uj) {
  TermekValaszto regi = Valaszto();
  Valaszto() = std::move(uj);
  return regi;
}

TermekSzerkeszto TermekSzerkesztoCsere(TermekSzerkeszto uj) {
  TermekSzerkeszto regi = Szerkeszto();
  Szerkeszto() = std::move(uj);
  return regi;
}

TSzamlaKiallitTetelForm::TSzamlaKiallitTetelForm(QWidget* parent) : TAblak(QStringLiteral("SzamlaKiallitTetelForm"), parent) {
  Cim(QStringLiteral("Számla tétel"));
  FejlecKep(QStringLiteral("BigTermekek"));
  SugoTemakor(QStringLiteral("szamlakiallitas_tetel.htm"));
  QWidget* t = Tartalom();
  DBTermeknev = Szovegmezo(t, "DBTermeknev", 100);
  DBTermekkod = Szovegmezo(t, "DBTermekkod", 20);
  DBVtsz = Szovegmezo(t, "DBVtsz", 15);
  DBMee = Szovegmezo(t, "DBMee", 5);
  DBMegjegyzes = new QPlainTextEdit(t);
  DBMegjegyzes->setObjectName(QStringLiteral("DBMegjegyzes"));
  DBMegjegyzes->setTabChangesFocus(true);
  DBMegjegyzes->setFixedHeight(DBMegjegyzes->fontMetrics().lineSpacing() * 3 + 12);
  DBAfakod = new QComboBox(t);
  DBAfakod->setObjectName(QStringLiteral("DBAfakod"));
  EarTipusCombo = new QComboBox(t);
  EarTipusCombo->setObjectName(QStringLiteral("EarTipusCombo"));
  EarTipusCombo->addItems({QStringLiteral("Nettó egységár:"), QStringLiteral("Bruttó egységár:")});
  // No selection means the price mode has not been decided yet. The first FormShow sets it from
  // the settings; later shows keep what the user chose, as long as this window object lives.
  EarTipusCombo->setCurrentIndex(-1);
  EditMennyiseg = Szammezo(t, "EditMennyiseg", -Hatar, Hatar);
  EditOrigEgysegar = Szammezo(t, "EditOrigEgysegar", -Hatar, Hatar);
  EditEgysegar = Szammezo(t, "EditEgysegar", -Hatar, Hatar);
  // Never placed in the layout. It keeps the unit price after discount, lends its number format to
  // KedvezmenyesLabelKiiratas and is compared with ar_ in Ellenorzesok.
  EditEgysegar->hide();
  EditNetto = Szammezo(t, "EditNetto", -Hatar, Hatar);
  EditAFA = Szammezo(t, "EditAFA", -Hatar, Hatar);
  // The VAT amount is always a result: arakBe does not read it back, so typing here would be lost.
  EditAFA->setEnabled(false);
  EditBrutto = Szammezo(t, "EditBrutto", -Hatar, Hatar);
  // A negative discount is a surcharge: -10 means 10 % on top. The range allows large surcharges
  // but no discount above 100 %.
  EditKedvezmeny = Szammezo(t, "EditKedvezmeny", -10000, 100);
  EditKedvezmeny->setDecimals(2);
  EditKedvezmeny->setSuffix(QStringLiteral(" %"));
  EditKedvezmeny->setToolTip(QStringLiteral("(Felár megadásához használjon mínusz előjelet!)"));
  KedvezmenyesLabel = new QLabel(t);
  KedvezmenyesLabel->setObjectName(QStringLiteral("KedvezmenyesLabel"));
  AfafixBtn = new QToolButton(t);
  AfafixBtn->setObjectName(QStringLiteral("AfafixBtn"));
  AfafixBtn->setToolTip(QStringLiteral("Bizonylaton belüli ÁFA kulcs felajánlás"));
  AfafixBtn->hide();
  ArHintBtn = new QToolButton(t);
  ArHintBtn->setObjectName(QStringLiteral("ArHintBtn"));
  ArHintBtn->setIcon(KepTar().Ikon(QStringLiteral("sminfo")));
  ArHintBtn->setToolTip(QStringLiteral("Legutóbbi eladási ár"));
  TermekkodLabel = new QLabel(QStringLiteral("Termékkód:"), t);
  VtszLabel = new QLabel(QStringLiteral("Vtsz/Szj/Teszor:"), t);

  auto* g = new QGridLayout;
  g->addWidget(new QLabel(QStringLiteral("Megnevezés:"), t), 0, 0);
  g->addWidget(DBTermeknev, 0, 1, 1, 5);
  g->addWidget(TermekkodLabel, 1, 0);
  g->addWidget(DBTermekkod, 1, 1);
  g->addWidget(VtszLabel, 1, 2);
  g->addWidget(DBVtsz, 1, 3);
  g->addWidget(new QLabel(QStringLiteral("Mennyiség:"), t), 2, 0);
  g->addWidget(EditMennyiseg, 2, 1);
  g->addWidget(new QLabel(QStringLiteral("Mennyiségi egység:"), t), 2, 2);
  g->addWidget(DBMee, 2, 3);
  g->addWidget(EarTipusCombo, 3, 0);
  g->addWidget(EditOrigEgysegar, 3, 1);
  g->addWidget(ArHintBtn, 3, 2, Qt::AlignLeft);
  g->addWidget(new QLabel(QStringLiteral("Kedvezmény:"), t), 4, 0);
  g->addWidget(EditKedvezmeny, 4, 1);
  g->addWidget(KedvezmenyesLabel, 4, 2, 1, 4);
  g->addWidget(new QLabel(QStringLiteral("ÁFA kulcs:"), t), 5, 0);
  g->addWidget(DBAfakod, 5, 1);
  g->addWidget(AfafixBtn, 5, 2, Qt::AlignLeft);
  g->addWidget(new QLabel(QStringLiteral("Nettó érték:"), t), 6, 0);
  g->addWidget(EditNetto, 6, 1);
  g->addWidget(new QLabel(QStringLiteral("ÁFA érték:"), t), 6, 2);
  g->addWidget(EditAFA, 6, 3);
  g->addWidget(new QLabel(QStringLiteral("Bruttó érték:"), t), 6, 4);
  g->addWidget(EditBrutto, 6, 5);
  g->addWidget(new QLabel(QStringLiteral("Megjegyzés:"), t), 7, 0, Qt::AlignTop);
  g->addWidget(DBMegjegyzes, 7, 1, 1, 5);
  g->setColumnStretch(1, 1);
  g->setColumnStretch(3, 1);
  g->setColumnStretch(5, 1);
  TartalomLayout()->addLayout(g);
  TartalomLayout()->addStretch();

  for (QWidget* w : {static_cast<QWidget*>(EditAFA), static_cast<QWidget*>(ArHintBtn), static_cast<QWidget*>(AfafixBtn)})
    w->setFocusPolicy(Qt::NoFocus);

  UjTermekBtn = Gomb(QStringLiteral("UjTermekBtn"), QStringLiteral("Új szolgáltatás/cikk felvitele [F2]"),
                     QKeySequence(Qt::Key_F2), QStringLiteral("Uj"));
  TermekTallozBtn = Gomb(QStringLiteral("TermekTallozBtn"), QStringLiteral("Keresés [F3]"), QKeySequence(Qt::Key_F3),
                         QStringLiteral("SMKereses"));
  TermekAdatlapBtn = Gomb(QStringLiteral("TermekAdatlapBtn"), QStringLiteral("Adatlap [F6]"), QKeySequence(Qt::Key_F6),
                          QStringLiteral("Modosit"));
  RendbenBtn = Gomb(QStringLiteral("RendbenBtn"), QStringLiteral("&Rendben [F10]"), QKeySequence(Qt::Key_F10),
                    QStringLiteral("Rendben"));
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  MegerositoGomb(RendbenBtn);
  // Tab and Enter follow the rows of the form, then the product buttons and the OK button. The
  // two small buttons beside the fields are for the mouse: Enter on them would press them.
  const QList<QWidget*> sorrend{DBTermeknev,    DBTermekkod,  DBVtsz,          EditMennyiseg,    DBMee,
                                EarTipusCombo,  EditOrigEgysegar, EditKedvezmeny, DBAfakod,      EditNetto,
                                EditBrutto,     DBMegjegyzes, UjTermekBtn,     TermekTallozBtn,  TermekAdatlapBtn,
                                RendbenBtn,     MegseBtn};
  for (int i = 1; i < sorrend.size(); ++i) setTabOrder(sorrend[i - 1], sorrend[i]);

  connect(RendbenBtn, &QPushButton::clicked, this, [this] { ActRendbenExecute(); });
  connect(MegseBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(UjTermekBtn, &QPushButton::clicked, this, [this] { TermekSzerkMeghivas(true); });
  connect(TermekTallozBtn, &QPushButton::clicked, this, [this] { TermekTallozas(); });
  connect(TermekAdatlapBtn, &QPushButton::clicked, this, [this] { TermekSzerkMeghivas(false); });
  connect(AfafixBtn, &QToolButton::clicked, this, [this] { AfafixBtnClick(); });
  connect(ArHintBtn, &QToolButton::clicked, this, [this] { ArHintBtnClick(); });
  // These three fields are the inputs of the forward calculation, from the unit price to the
  // totals. editingFinished is used so the line is priced when a field is left, not at every
  // keystroke.
  for (QDoubleSpinBox* e : {EditOrigEgysegar, EditKedvezmeny, EditMennyiseg})
    connect(e, &QDoubleSpinBox::editingFinished, this, [this] {
      if (!betoltes_) EditOrigEgysegarExit();
    });
  // A typed total works the other way, back to the unit price. FormShow and EarTipusComboChange
  // enable at most one of the two, the one that belongs to the price mode.
  for (QDoubleSpinBox* e : {EditNetto, EditBrutto})
    connect(e, &QDoubleSpinBox::editingFinished, this, [this] {
      if (!betoltes_) EgysegarSzamitasa();
    });
  connect(EarTipusCombo, &QComboBox::currentIndexChanged, this, [this] {
    if (!betoltes_) EarTipusComboChange();
  });
  connect(DBAfakod, &QComboBox::currentIndexChanged, this, [this] {
    if (!betoltes_) DBAfakodChange();
  });
  // textEdited fires only for typing, not for setText(), so filling the code from a product or a
  // stored line does not mark it as changed.
  connect(DBTermekkod, &QLineEdit::textEdited, this, [this] { TermekkodValtozott = true; });
  connect(DBTermekkod, &QLineEdit::editingFinished, this, [this] { DBTermekkodExit(); });
  // A name typed by hand is a free line, not the product picked before.
  connect(DBTermeknev, &QLineEdit::textEdited, this, [this] {
    if (!DBTermeknev->isReadOnly()) termekId_ = 0;
  });
  DBTermeknev->installEventFilter(this);
  TermekGepeles = new TGepelesGyujto(DBTermeknev, [this](const QString& s) {
    if (Valaszto()) TermekTallozas(s, QStringLiteral("MEGNEVEZES"));
  });
  DBTermekkod->installEventFilter(this);
  DBMegjegyzes->installEventFilter(this);
  setMinimumWidth(900);
}

// The order of the tests matters: the collector of typed keys comes before the read-only rules,
// and those before the base class. Returning true swallows the event, returning false hands it to
// the control itself.
bool TSzamlaKiallitTetelForm::eventFilter(QObject* o, QEvent* e) {
  // Every entry into the code field starts with a clean flag, so DBTermekkodExit looks up a code
  // only if it was typed during this visit. The event itself goes on.
  if (o == DBTermekkod && e->type() == QEvent::FocusIn) TermekkodValtozott = false;
  if (o == DBTermeknev && e->type() == QEvent::MouseButtonDblClick && Valaszto()) {
    TermekTallozas(QString(), QStringLiteral("MEGNEVEZES"));
    return true;
  }
  const bool billentyu = e->type() == QEvent::KeyPress;
  // Only a key press is a QKeyEvent: every use of k below is behind billentyu.
  auto* k = billentyu ? static_cast<QKeyEvent*>(e) : nullptr;
  // Enter counts only without modifiers. The keypad's Enter carries KeypadModifier, so that one is
  // masked out; Shift+Enter or Ctrl+Enter is not treated as navigation.
  const bool enter = billentyu && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
                     !(k->modifiers() & ~Qt::KeypadModifier);
  // Under Enter navigation Enter leaves the remark for the next control; otherwise it breaks the line.
  if (o == DBMegjegyzes && enter && Munkamenet().EnterNavigacio) {
    focusNextChild();
    return true;
  }
  // While the collector is gathering text, each key press goes to it, Enter and Escape included,
  // so none of them can trigger the field's other rules half way through a search text.
  if (o == DBTermeknev && billentyu && TermekGepeles->Gyujt()) return TermekGepeles->Billentyu(k);
  if (o == DBTermeknev && billentyu && DBTermeknev->isReadOnly()) {
    // Enter on a name still to be chosen opens the register, as any other key would.
    if (enter && Munkamenet().EnterNavigacio && DBTermeknev->text().trimmed().isEmpty() && Valaszto()) {
      TermekTallozas(QString(), QStringLiteral("MEGNEVEZES"));
      return true;
    }
    // Navigation keys and keys that print nothing go on to the control, otherwise a read-only name
    // would trap Tab, Enter and Escape.
    if (enter || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Escape ||
        k->text().isEmpty() || !k->text()[0].isPrint())
      return false;
    // A key typed into the name that only the register fills opens the register with it.
    if (Valaszto()) TermekGepeles->Billentyu(k);
    return true;
  }
  return TAblak::eventFilter(o, e);
}

// With no key selected the data is invalid and converts to 0, so the line is priced as if at 0 %.
// Ellenorzesok refuses such a line before it is saved.
double TSzamlaKiallitTetelForm::kulcs() const { return DBAfakod->currentData(KulcsSzerep).toDouble(); }

// The window also serves the lines of performance certificates, whose table names the header
// reference differently. The insert in Adatmentes puts this name first in its column list.
QString TSzamlaKiallitTetelForm::fejMezo() const {
  return MunkaTablaNev(TetelTabla).compare(QLatin1String("tempteljigazolastetel"), Qt::CaseInsensitive) == 0
             ? QStringLiteral("FEJID")
             : QStringLiteral("SZAMLAFEJID");
}

// Refills the combo and selects the previous key again if it is still listed; if not, nothing is
// selected. Callers pass a condition with an id to get a particular key into the list, such as the
// one a stored line uses.
void TSzamlaKiallitTetelForm::afakulcsLista(const QString& feltetel, int id1) {
  const int elozo = DBAfakod->currentData().toInt();
  // The old state is restored at the end instead of setting false, because this also runs inside
  // longer loads (TermekAdatokBeallitasa) that still need the handlers quiet.
  const bool regi = betoltes_;
  betoltes_ = true;
  DBAfakod->clear();
  auto q = DataModule1().MainConnection.select(
      ToroltSzuresFeltetel(QStringLiteral("select ID, HOSSZUNEV, KULCS, ALAPERTELMEZETT from afakulcs"), feltetel,
                           QStringLiteral("order by kulcs desc, hosszunev"), id1, 0));
  while (q && q->next()) {
    DBAfakod->addItem(q->value(1).toString(), q->value(0).toInt());
    DBAfakod->setItemData(DBAfakod->count() - 1, q->value(2).toDouble(), KulcsSzerep);
    DBAfakod->setItemData(DBAfakod->count() - 1, q->value(3).toString() == QLatin1String("T"), Qt::UserRole + 2);
  }
  DBAfakod->setCurrentIndex(DBAfakod->findData(elozo));
  betoltes_ = regi;
}

// Selects a key without repricing; a caller that needs new amounts starts the calculation itself.
// An id that is not in the list leaves the combo without a selection.
void TSzamlaKiallitTetelForm::afakulcsValaszt(int id) {
  const bool regi = betoltes_;
  betoltes_ = true;
  DBAfakod->setCurrentIndex(DBAfakod->findData(id));
  betoltes_ = regi;
}

// Writes ar_ into the controls with the handlers off. The label comes last because it takes the
// discount and the unit price from the controls, not from ar_.
void TSzamlaKiallitTetelForm::arakKi() {
  const bool regi = betoltes_;
  betoltes_ = true;
  EditMennyiseg->setValue(ar_.mennyiseg);
  EditKedvezmeny->setValue(ar_.kedvezmeny);
  EditOrigEgysegar->setValue(ar_.origEgysegar);
  EditEgysegar->setValue(ar_.egysegar);
  EditNetto->setValue(ar_.netto);
  EditAFA->setValue(ar_.afa);
  EditBrutto->setValue(ar_.brutto);
  betoltes_ = regi;
  KedvezmenyesLabelKiiratas();
}

// Reads only the values a user can type. The discounted unit price and the VAT amount in ar_ stay
// as the last calculation or load left them.
void TSzamlaKiallitTetelForm::arakBe() {
  for (QDoubleSpinBox* e : {EditMennyiseg, EditKedvezmeny, EditOrigEgysegar, EditNetto, EditBrutto}) e->interpretText();
  ar_.mennyiseg = EditMennyiseg->value();
  ar_.kedvezmeny = EditKedvezmeny->value();
  ar_.origEgysegar = EditOrigEgysegar->value();
  ar_.netto = EditNetto->value();
  ar_.brutto = EditBrutto->value();
}

void TSzamlaKiallitTetelForm::alaphelyzet() {
  ar_ = TetelArak{};
  arakKi();
}

// Checked again at each show, so a hook installed or removed since the last one is taken into
// account.
void TSzamlaKiallitTetelForm::termekGombok() {
  TermekTallozBtn->setVisible(bool(Valaszto()));
  UjTermekBtn->setVisible(bool(Szerkeszto()));
  TermekAdatlapBtn->setVisible(bool(Szerkeszto()));
}

// The order counts: the price mode must be set before the line is loaded, because it decides which
// price columns are read, and the decimals too, because a spin box rounds on setValue(). With Qt's
// default of two decimals a quantity of 0.127 would turn into 0.13.
void TSzamlaKiallitTetelForm::FormShow() {
  termekGombok();
  // Under Enter navigation the walk goes from the amounts straight to the OK button: the remark
  // and the product buttons are reached with the mouse (or their keys).
  const bool enterNavigacio = Munkamenet().EnterNavigacio;
  for (QWidget* w : {static_cast<QWidget*>(DBMegjegyzes), static_cast<QWidget*>(UjTermekBtn),
                     static_cast<QWidget*>(TermekTallozBtn), static_cast<QWidget*>(TermekAdatlapBtn)})
    w->setFocusPolicy(enterNavigacio ? Qt::ClickFocus : Qt::StrongFocus);
  // With the setting at "0" or missing, a name can only come from the product register: the field
  // is read-only, and eventFilter turns typing into a search.
  nevTiltott_ = BeallitasOlvas(QStringLiteral("Számlázás terméktörzs nélkül"), QStringLiteral("0")) == QLatin1String("0");
  DBTermeknev->setReadOnly(nevTiltott_);
  const TMainFormState& m = Munkamenet();
  EditOrigEgysegar->setEnabled(JogosultsagFelhasznalora(QStringLiteral("ARMODOSITAS"), m.AktualisCegID, m.FelhasznaloID, true));
  EditKedvezmeny->setEnabled(
      JogosultsagFelhasznalora(QStringLiteral("KEDVEZMENYMODOSITAS"), m.AktualisCegID, m.FelhasznaloID, true));
  betoltes_ = true;
  if (EarTipusCombo->currentIndex() < 0)
    EarTipusCombo->setCurrentIndex(
        BeallitasOlvas(QStringLiteral("Bruttóár használat"), QStringLiteral("0")) == QLatin1String("1") ? 1 : 0);
  betoltes_ = false;
  // The totals follow the right to change prices as well, because a typed total is calculated back
  // into the unit price and would get round the disabled price field.
  EditNetto->setEnabled(!bruttoMod() && EditOrigEgysegar->isEnabled());
  EditBrutto->setEnabled(bruttoMod() && EditOrigEgysegar->isEnabled());
  const QString ft = QStringLiteral(" Ft");
  EditMennyiseg->setDecimals(m.MennyisegTizedes);
  for (QDoubleSpinBox* e : {EditOrigEgysegar, EditEgysegar}) {
    e->setDecimals(m.EgysegarTizedes);
    e->setSuffix(ft);
  }
  for (QDoubleSpinBox* e : {EditNetto, EditAFA, EditBrutto}) {
    e->setDecimals(m.ReszosszegTizedes);
    e->setSuffix(ft);
  }
  const bool kod = BeallitasOlvas(QStringLiteral("Termékkód rögzítése"), QStringLiteral("0")) == QLatin1String("1");
  const bool vtsz = BeallitasOlvas(QStringLiteral("VTSZ rögzítése"), QStringLiteral("0")) == QLatin1String("1");
  // Hiding only affects the display. A product still fills the code and the Vtsz value, and
  // Adatmentes stores both.
  DBTermekkod->setVisible(kod);
  TermekkodLabel->setVisible(kod);
  DBVtsz->setVisible(vtsz);
  VtszLabel->setVisible(vtsz);

  // Reset first, so that the discount of an earlier customer does not stay when this one is
  // unknown (UgyfelID 0) or has no row.
  UgyfelKedvezmeny = 0;
  if (UgyfelID > 0) {
    const QVariant v = DataModule1().MainConnection.scalar(QStringLiteral("select kedvezmeny from ugyfel where id=?"), {UgyfelID});
    if (v.isValid()) UgyfelKedvezmeny = v.toDouble();
  }
  TermekAdatokbetoltese();

  // Issuer and customer in different EU countries: the line gets the EU tax-exempt key.
  if (UjTetelFelvitel && MasolandoTetelID == 0 && DBAfakod->isEnabled() &&
      BeallitasOlvas(QStringLiteral("EU adomentes eszleles"), QStringLiteral("0")) == QLatin1String("1")) {
    TNavUnit nav([](const QString& k, const QString& a) { return BeallitasOlvas(k, a); });
    QString ka, keu, va, veu;
    nav.AdoszamDetektFromBox(QStringLiteral("K"), KiallitoAdatok, ka, keu, false, QString());
    nav.AdoszamDetektFromBox(QStringLiteral("V"), UgyfelAdatok, va, veu, false, QString());
    // The first two characters of an EU tax number are the country code. HU... against DE...
    // differs, so the exempt key is used; HU... against HU... does not. A number of two characters
    // or fewer counts as not given.
    if (keu.size() > 2 && veu.size() > 2 && keu.left(2).toUpper() != veu.left(2).toUpper()) {
      auto q = DataModule1().MainConnection.select(QStringLiteral("select ID, KULCS from afakulcs where ROVIDNEV='EUA'"));
      // The key is accepted only if its stored rate really is 0; otherwise the line keeps the key
      // it was loaded with.
      if (q && q->next() && q->value(1).toDouble() == 0) {
        const int id = q->value(0).toInt();
        if (DBAfakod->findData(id) < 0) afakulcsLista(QStringLiteral("id=[paramid]"), id);
        afakulcsValaszt(id);
        // The disabled combo is the lock itself: later new lines take RogzitettAfakod, and
        // choosing a product leaves the key alone. The button is shown so the user can unlock it.
        DBAfakod->setEnabled(false);
        RogzitettAfakod = id;
        AfafixBtn->show();
        AfafixBtn->setIcon(KepTar().Ikon(QStringLiteral("SMlock")));
        if (bruttoMod()) EarTipusCombo->setCurrentIndex(0);
        // afakulcsValaszt does not reprice, so the amounts have to be brought in line with the new
        // rate here.
        EgysegarSzamitasa();
      }
    }
  }
}

void TSzamlaKiallitTetelForm::FormClose() {
  // A locked key keeps its button, as it is the only way to release the lock when the window is
  // shown again.
  if (DBAfakod->isEnabled()) AfafixBtn->hide();
}

// Fills the text fields directly but puts the amounts only into ar_; the caller shows them with
// arakKi. The stored amounts are taken over without recalculation. With afakodIs false the locked
// key stays in place of the line's own.
void TSzamlaKiallitTetelForm::sorBetoltes(const QSqlRecord& r, bool afakodIs) {
  DBTermeknev->setText(r.value("TERMEKNEV").toString());
  termekId_ = r.value("TERMEKID").toInt();
  DBTermekkod->setText(r.value("TERMEKKOD").toString());
  DBVtsz->setText(r.value("VTSZ").toString());
  DBMee->setText(r.value("MEE").toString());
  DBMegjegyzes->setPlainText(r.value("MEGJEGYZES").toString());
  if (afakodIs) afakulcsValaszt(r.value("AFAKOD").toInt());
  ar_.mennyiseg = r.value("MENNYISEG").toDouble();
  ar_.kedvezmeny = r.value("KEDVEZMENY").toDouble();
  // A row stores each unit price both ways, for example 1000 net and 1270 gross at 27 %. The price
  // mode picks the one to edit, so a line saved in one mode can be opened in the other.
  ar_.origEgysegar = r.value(bruttoMod() ? "ORIGEGYSEGARBRUTTO" : "ORIGEGYSEGARNETTO").toDouble();
  ar_.egysegar = r.value(bruttoMod() ? "EGYSEGARBRUTTO" : "EGYSEGARNETTO").toDouble();
  ar_.netto = r.value("NETTO").toDouble();
  ar_.afa = r.value("AFA").toDouble();
  ar_.brutto = r.value("BRUTTO").toDouble();
}

void TSzamlaKiallitTetelForm::TermekAdatokbetoltese() {
  db::Connection& k = DataModule1().MainConnection;
  const QString t = MunkaTablaNev(TetelTabla);
  KedvezmenyesLabel->hide();
  // The row whose VAT key must be in the list: the copied line, the modified one, or 0 for an
  // empty new line.
  const int sajat = UjTetelFelvitel ? MasolandoTetelID : TetelID;
  afakulcsLista(QStringLiteral("id in (select afakod from ") + t + QStringLiteral(" where id=[paramid])"), sajat);
  alaphelyzet();
  betoltes_ = true;
  QString cim;
  if (UjTetelFelvitel) {
    cim = QStringLiteral("Új tétel rögzítése");
    termekId_ = 0;
    for (QLineEdit* e : {DBTermeknev, DBTermekkod, DBVtsz, DBMee}) e->clear();
    DBMegjegyzes->clear();
    std::optional<QSqlQuery> q;
    if (MasolandoTetelID > 0) {
      q = k.select(QStringLiteral("select * from ") + t + QStringLiteral(" where id=?"), {MasolandoTetelID});
      if (!q || !q->next()) {
        // The line to copy is gone, so this becomes an ordinary empty line. Clearing the id also
        // lets the EU rule in FormShow apply to it.
        MasolandoTetelID = 0;
        q.reset();
      }
    }
    if (q) {
      sorBetoltes(q->record(), true);
    } else {
      ar_.kedvezmeny = UgyfelKedvezmeny;
      DBMee->setText(BeallitasOlvas(QStringLiteral("Alapértelmezett mee"), QStringLiteral("db")));
      if (DBAfakod->isEnabled()) {
        // The first key flagged as default wins. Without one the first in the list is taken, which
        // has the highest rate by the query's order; an empty list leaves no selection.
        int alap = -1;
        for (int i = 0; i < DBAfakod->count() && alap < 0; ++i)
          if (DBAfakod->itemData(i, Qt::UserRole + 2).toBool()) alap = i;
        DBAfakod->setCurrentIndex(alap >= 0 ? alap : (DBAfakod->count() > 0 ? 0 : -1));
      } else {
        // The list was rebuilt above for this line and may lack the locked key, so it is fetched
        // before being selected.
        if (DBAfakod->findData(RogzitettAfakod) < 0) afakulcsLista(QStringLiteral("id=[paramid]"), RogzitettAfakod);
        afakulcsValaszt(RogzitettAfakod);
      }
    }
  } else {
    cim = QStringLiteral("Tétel módosítása");
    auto q = k.select(QStringLiteral("select * from ") + t + QStringLiteral(" where id=?"), {TetelID});
    if (q && q->next()) sorBetoltes(q->record(), DBAfakod->isEnabled());
  }
  betoltes_ = false;
  arakKi();
  Cim(cim);
  TermekkodValtozott = false;
  if (!UjTetelFelvitel && DBTermeknev->isReadOnly()) {
    // A line being modified has its product: typing goes into the quantity, not into a search.
    EditMennyiseg->setFocus();
    EditMennyiseg->selectAll();
  } else if (RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Termék felajánlás mező"), QStringLiteral("MEGNEVEZES")) ==
                 QLatin1String("TERMEKKOD") &&
             DBTermekkod->isVisible()) {
    // New lines can start on the product code by setting, but only while that field is shown; a
    // hidden field could not take the focus.
    DBTermekkod->setFocus();
  } else {
    DBTermeknev->setFocus();
  }
}

// Prices the line forwards: quantity, discount and original unit price are read into ar_, and the
// other amounts follow from them at the selected rate. If the numbers are too large the user is
// warned, and the fields are still refilled from ar_ so that both agree.
void TSzamlaKiallitTetelForm::EditOrigEgysegarExit() {
  arakBe();
  const TMainFormState& m = Munkamenet();
  if (!TetelSzamitasOrigbol(ar_, bruttoMod(), m.EgysegarTizedes, m.ReszosszegTizedes, kulcs())) {
    Figyelmeztetes(QStringLiteral("Túl nagy számokat adott meg!"));
    RendbenBtn->setFocus();
  }
  arakKi();
}

// Prices the line backwards from the total of the current price mode, net or gross. It also runs
// when the VAT key or the price mode changes, so that total is the starting point there too.
void TSzamlaKiallitTetelForm::EgysegarSzamitasa() {
  arakBe();
  const TMainFormState& m = Munkamenet();
  const double osszeg = bruttoMod() ? ar_.brutto : ar_.netto;
  if (!TetelSzamitasOsszegbol(ar_, bruttoMod(), m.EgysegarTizedes, m.ReszosszegTizedes, kulcs(), osszeg)) {
    Figyelmeztetes(QStringLiteral("Túl nagy számokat adott meg!"));
    RendbenBtn->setFocus();
  }
  arakKi();
}

// The price is formatted by the hidden spin box, so it has the same decimals, separators and
// suffix as the visible fields. A discount of 10 gives the discounted text, -10 the surcharge
// text, and 0 hides the label.
void TSzamlaKiallitTetelForm::KedvezmenyesLabelKiiratas() {
  const double k = EditKedvezmeny->value();
  const QString ar = EditEgysegar->textFromValue(EditEgysegar->value()) + EditEgysegar->suffix();
  KedvezmenyesLabel->setText((k >= 0 ? QStringLiteral("(Kedvezményes egységár: ") : QStringLiteral("(Feláras egységár: ")) +
                             ar + ')');
  KedvezmenyesLabel->setVisible(k != 0);
}

void TSzamlaKiallitTetelForm::EarTipusComboChange() {
  EditNetto->setEnabled(!bruttoMod() && EditOrigEgysegar->isEnabled());
  EditBrutto->setEnabled(bruttoMod() && EditOrigEgysegar->isEnabled());
  // The original unit price in ar_ still belongs to the old mode, so it has to be derived anew.
  // With 1000 net and 1270 gross, switching to gross starts from 1270.
  EgysegarSzamitasa();
}

void TSzamlaKiallitTetelForm::DBAfakodChange() {
  EgysegarSzamitasa();
  // The lock is offered only after the user has changed the key in the combo. A button already
  // visible keeps its icon, so the shown lock state is not overwritten.
  if (DBAfakod->hasFocus() && AfafixBtn->isHidden()) {
    AfafixBtn->show();
    AfafixBtn->setIcon(KepTar().Ikon(QStringLiteral("SMUnlock")));
  }
}

void TSzamlaKiallitTetelForm::AfafixBtnClick() {
  DBAfakod->setEnabled(!DBAfakod->isEnabled());
  // Locking remembers the current key for the next new lines. After unlocking, the remembered id
  // is not used here, as it is read only while the combo is disabled.
  if (!DBAfakod->isEnabled()) RogzitettAfakod = DBAfakod->currentData().toInt();
  AfafixBtn->setIcon(KepTar().Ikon(DBAfakod->isEnabled() ? QStringLiteral("SMUnlock") : QStringLiteral("SMlock")));
}

void TSzamlaKiallitTetelForm::DBTermekkodExit() {
  if (TermekkodValtozott && !DBTermekkod->text().trimmed().isEmpty()) TermekAdatokBeallitasa(0);
}

// Fills the line from a product, by id or, when termekId is 0, by the typed code. The code search
// skips deleted products, the id search does not. If nothing is found the line stays as it was,
// and only the code search tells the user.
void TSzamlaKiallitTetelForm::TermekAdatokBeallitasa(int termekId) {
  db::Connection& k = DataModule1().MainConnection;
  const QString mezok = QStringLiteral(
      "select id,megnevezes,termekkod,mee,vtsz,nettoar,bruttoar,afakod,megjegyzesszla,nincskedvezmeny from termek ");
  auto q = termekId > 0 ? k.select(mezok + QStringLiteral("where id=?"), {termekId})
                        : k.select(mezok + QStringLiteral("where termekkod=? and torolt is null"), {DBTermekkod->text().trimmed()});
  if (!q || !q->next()) {
    if (termekId <= 0) {
      DBTermekkod->setFocus();
      Figyelmeztetes(QStringLiteral("Ilyen termékkód nem található a szolgáltatás- és cikk törzsben!"));
    }
    return;
  }
  betoltes_ = true;
  DBTermeknev->setText(q->value(1).toString());
  termekId_ = q->value(0).toInt();
  DBTermekkod->setText(q->value(2).toString());
  DBMee->setText(q->value(3).toString());
  DBVtsz->setText(q->value(4).toString());
  // The code now belongs to the chosen product; with the flag left on, leaving the field would
  // look it up again.
  TermekkodValtozott = false;
  const QString megj = q->value(8).toString();
  DBMegjegyzes->setPlainText(megj.trimmed().isEmpty() ? QString() : megj);
  ar_.mennyiseg = 1;
  // A product barred from discounts drops the customer's discount but not a surcharge: 5 becomes
  // 0, while -5 stays -5. This agrees with the check in Ellenorzesok, which only looks at positive
  // values.
  ar_.kedvezmeny = q->value(9).toString() == QLatin1String("T") && UgyfelKedvezmeny > 0 ? 0 : UgyfelKedvezmeny;
  const int afakod = q->value(7).toInt();
  // A product without a key leaves the selection alone, and so does a locked combo.
  if (afakod > 0 && DBAfakod->isEnabled() && DBAfakod->currentData().toInt() != afakod) {
    if (DBAfakod->findData(afakod) < 0) afakulcsLista(QStringLiteral("id=[paramid]"), afakod);
    afakulcsValaszt(afakod);
  }
  ar_.origEgysegar = q->value(bruttoMod() ? 6 : 5).toDouble();
  betoltes_ = false;
  // EditOrigEgysegarExit begins by reading the controls back into ar_, so the new values must be
  // in them first; otherwise the previous line's numbers would overwrite the product's.
  EditMennyiseg->setValue(ar_.mennyiseg);
  EditKedvezmeny->setValue(ar_.kedvezmeny);
  EditOrigEgysegar->setValue(ar_.origEgysegar);
  EditOrigEgysegarExit();
  EditMennyiseg->setFocus();
  EditMennyiseg->selectAll();
}

void TSzamlaKiallitTetelForm::TermekTallozas(const QString& kezdoSzoveg, const QString& kezdoOszlop) {
  const QString szoveg = TermekGepeles->Atvetel(kezdoSzoveg);
  if (!Valaszto() || !Jogosultsag(QStringLiteral("TERMEKNYILV_BELEP"))) return;
  TermekValasztas v;
  v.KezdoKeresoszoveg = szoveg;
  v.KezdoOszlop = kezdoOszlop;
  v.ValasztottID = termekId_;
  // The name is passed on only for a free line; for a registered product the id is enough.
  v.KeresettNev = termekId_ == 0 ? DBTermeknev->text() : QString();
  const bool megtart = Munkamenet().TermekSzuresMegtartas;
  // The chooser works on local copies through pointers that are valid only during the call. They
  // are copied back only after a product has been chosen, so cancelling leaves the kept filter
  // untouched. With the setting off every search starts unfiltered.
  TTermekSzuroAdatok szuro = megtart ? TermekSzuro : TTermekSzuroAdatok{};
  TSzuresCsopArray csop = megtart ? TermekSzuroCsoportok : TSzuresCsopArray{};
  TSzuresCsopArray afa = megtart ? TermekSzuroAfakulcsok : TSzuresCsopArray{};
  v.Szuro = &szuro;
  v.Csoportok = &csop;
  v.Afakulcsok = &afa;
  const int id = Valaszto()(this, v);
  if (id <= 0) return;
  if (megtart) {
    TermekSzuro = szuro;
    TermekSzuroCsoportok = csop;
    TermekSzuroAfakulcsok = afa;
  }
  TermekAdatokBeallitasa(id);
}

// Opens the product editor for a new product or for the line's own one, each behind its own right.
// A free line has no data sheet, so it is refused before the right is checked. A positive id that
// comes back fills the line.
void TSzamlaKiallitTetelForm::TermekSzerkMeghivas(bool uj) {
  if (!Szerkeszto()) return;
  if (uj) {
    if (!Jogosultsag(QStringLiteral("TERMEK_UJ"))) return;
  } else {
    if (termekId_ <= 0) {
      Figyelmeztetes(!DBTermeknev->text().trimmed().isEmpty()
                         ? QStringLiteral("A megnevezést szabadon gépelte be és nem a törzsből választotta ki, emiatt "
                                          "ennek a tételnek nincs adatlapja!")
                         : QStringLiteral("A Keresés gombra kattintva előbb válasszon ki egy tételt a nyilvántartásból!"));
      return;
    }
    if (!Jogosultsag(QStringLiteral("TERMEK_MEGTEKINT"))) return;
  }
  const int id = Szerkeszto()(this, uj ? 0 : termekId_);
  if (id > 0) TermekAdatokBeallitasa(id);
}

void TSzamlaKiallitTetelForm::ArHintBtnClick() {
  const QString s = UtolsoEladasiAr(UgyfelID, termekId_, DBTermeknev->text());
  // The "no price information" answer is recognised by its exact text; if that wording changes
  // where it is produced, the two must be changed together.
  if (!s.isEmpty() && s != QStringLiteral("Nincs megjeleníthető árinformáció!")) Informacio(s);
}

// Returns false at the first rule that fails, with the focus on the field concerned. It also
// changes the line: pending input is priced and the texts are cleaned, so Adatmentes must read the
// values after this call.
bool TSzamlaKiallitTetelForm::Ellenorzesok() {
  // The F10 key does not move the focus by itself. Taking it away from the field being edited
  // makes that field finish its editing and price the line.
  RendbenBtn->setFocus();
  // A field left without its exit (a typed value not yet priced) is priced first.
  arakBe();
  if (EditOrigEgysegar->value() != ar_.origEgysegar || ar_.egysegar != EditEgysegar->value()) EditOrigEgysegarExit();
  // Cleaned before the checks for empty text, so a name of spaces alone is refused as missing.
  for (QLineEdit* e : {DBTermeknev, DBMee, DBTermekkod, DBVtsz}) e->setText(SortoresekNelkul(e->text()).trimmed());
  auto hiba = [](QWidget* mezo, const QString& uzenet) {
    mezo->setFocus();
    Figyelmeztetes(uzenet);
    return false;
  };
  if (DBTermeknev->text().isEmpty())
    return hiba(DBTermeknev, QStringLiteral("Kérem, adja meg a tétel megnevezését (pl. szolgáltatás/cikk neve)!"));
  if (ar_.mennyiseg == 0) return hiba(EditMennyiseg, QStringLiteral("Kérem, adja meg a mennyiséget!"));
  // The absolute value is tested because quantities and prices may be negative, and a large
  // negative amount is limited in the same way.
  if (std::fabs(ar_.origEgysegar) >= 1e11 || std::fabs(ar_.egysegar) >= 1e11)
    return hiba(EditOrigEgysegar, QStringLiteral("A megadott egységár túl nagy!"));
  if (std::fabs(ar_.brutto) >= 1e11) return hiba(EditOrigEgysegar, QStringLiteral("A bruttó végösszeg túl nagy!"));
  if (DBMee->text().isEmpty())
    return hiba(DBMee, QStringLiteral("Kérem, adja meg a mennyiségi egységet (pl. db, kg, óra, stb.)!"));
  if (DBAfakod->currentIndex() < 0 || DBAfakod->currentData().toInt() <= 0)
    return hiba(DBAfakod, QStringLiteral("Kérem, határozza meg a tételhez tartozó ÁFA kulcsot!"));
  if (!AfaTuresRendben(kulcs(), ar_.netto, ar_.afa))
    return hiba(DBAfakod, QStringLiteral("A kiválasztott ÁFA kulcs nem felel meg a megadott ÁFA értéknek!"));
  if (ar_.kedvezmeny > 100) return hiba(EditKedvezmeny, QStringLiteral("100%-nál nagyobb kedvezmény nem adható meg!"));
  // The register is asked only for a real discount on a registered product; surcharges and freely
  // typed lines have nothing to look up.
  if (ar_.kedvezmeny > 0 && termekId_ > 0 && KedvezmenyTiltasEllenorzes(termekId_, TetelTabla) > 0)
    return hiba(EditKedvezmeny, QStringLiteral("Ennél a tételnél nem adható meg kedvezmény!"));
  return true;
}

// Checks the line and writes it to the working table. MentettTetelID changes only after a
// successful write; on failure the user is told and the window keeps the entered values.
bool TSzamlaKiallitTetelForm::Adatmentes() {
  if (!Ellenorzesok()) return false;
  const TMainFormState& m = Munkamenet();
  // ar_ holds the unit prices in one mode only, while the table stores net and gross, so the
  // missing pair is worked out here.
  const TetelTaroltArak a = TetelTaroltEgysegarak(ar_, bruttoMod(), m.EgysegarTizedes, kulcs());
  db::Connection& k = DataModule1().MainConnection;
  const QString t = MunkaTablaNev(TetelTabla);
  // Optional texts that are empty are stored as NULL, not as an empty string.
  auto ures = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
  // The order of these 16 values is shared by the column list below and by the set list of the
  // update; a new column has to go to the same place in all three.
  const QVariantList ertekek{termekId_,       DBTermeknev->text(), ures(DBTermekkod->text()), ures(DBVtsz->text()),   DBMee->text(),
                             ures(DBMegjegyzes->toPlainText()), DBAfakod->currentData().toInt(), ar_.mennyiseg, ar_.kedvezmeny,
                             a.origNetto,      a.origBrutto,        a.netto,            a.brutto,        ar_.netto,
                             ar_.afa,          ar_.brutto};
  const QString mezok = QStringLiteral("TERMEKID, TERMEKNEV, TERMEKKOD, VTSZ, MEE, MEGJEGYZES, AFAKOD, MENNYISEG, KEDVEZMENY, "
                                       "ORIGEGYSEGARNETTO, ORIGEGYSEGARBRUTTO, EGYSEGARNETTO, EGYSEGARBRUTTO, NETTO, AFA, BRUTTO");
  bool ok;
  if (UjTetelFelvitel) {
    QVariantList v = ertekek;
    // A new line goes in under header id 0. The value stands first because fejMezo() heads the
    // column list, which makes 17 placeholders.
    v.prepend(0);
    ok = k.exec(QStringLiteral("insert into ") + t + QStringLiteral(" (") + fejMezo() + QStringLiteral(", ") + mezok +
                    QStringLiteral(") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                v);
    if (ok) MentettTetelID = int(k.lastInsertId(t));
  } else {
    QVariantList v = ertekek;
    v << TetelID;
    // An update that matches no row counts as a failure too, so a line that has disappeared from
    // the table is not reported as saved.
    ok = k.execCount(QStringLiteral("update ") + t +
                         QStringLiteral(" set TERMEKID=?, TERMEKNEV=?, TERMEKKOD=?, VTSZ=?, MEE=?, MEGJEGYZES=?, AFAKOD=?, "
                                        "MENNYISEG=?, KEDVEZMENY=?, ORIGEGYSEGARNETTO=?, ORIGEGYSEGARBRUTTO=?, "
                                        "EGYSEGARNETTO=?, EGYSEGARBRUTTO=?, NETTO=?, AFA=?, BRUTTO=? where ID=?"),
                     v) == 1;
    if (ok) MentettTetelID = TetelID;
  }
  if (!ok)
    Figyelmeztetes(QStringLiteral("Az adatok mentése során hiba lépett fel, így az adatok nem lettek elmentve!"));
  return ok;
}

void TSzamlaKiallitTetelForm::ActRendbenExecute() {
  if (!Adatmentes()) return;
  // In continuous entry the window stays open after each saved line. Those lines are already in
  // the table, so leaving with Mégse later gives up only the line being typed.
  if (FolyamatosRogzites && UjTetelFelvitel) {
    if (UserBeallitas(QStringLiteral("Folyamatos rögzítés közben üzenet")))
      Informacio(QStringLiteral("A tétel adatai mentve lettek, rögzítheti a következőt!"));
    // Without this the next line would be loaded as another copy of the same source. Only the load
    // is repeated, not FormShow, so a locked VAT key carries over through RogzitettAfakod.
    MasolandoTetelID = 0;
    TermekAdatokbetoltese();
    return;
  }
  accept();
}
