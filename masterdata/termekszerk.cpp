/*
 * Edits one row of TERMEK: an existing product, a blank new one, or a new one prefilled from
 * another. Showing the window applies settings and rights, then loads the row with betoltes_
 * raised, which keeps the change signals from marking the form as changed or recalculating prices.
 * One of the two prices is typed and the other follows from it and the VAT key. Saving runs the
 * checks first, then inserts, or updates against the row version read at load, and closes the
 * window on success. Valtozott and bezarhato_ decide whether leaving the form or stepping to a
 * neighbour asks first.
 */
#include "masterdata/termekszerk.h"

#include <QKeyEvent>
#include <QGridLayout>
#include <QTimer>
#include <cmath>

#include "core/common.h"
#include "core/common_kerekites.h"
#include "core/dmunit.h"
#include "core/jogosultsag.h"
#include "core/mainform_state.h"
#include "core/sqlhelpers.h"
#include "invoicing/bizonylatkeresok.h"

namespace {
// Extra data on each combo entry beside the id in Qt::UserRole: the VAT rate, and whether the
// entry is flagged as the default.
constexpr int KulcsSzerep = Qt::UserRole + 1;
constexpr int AlapSzerep = Qt::UserRole + 2;
// Prices at or above this are refused: they would not fit the money columns' safe range.
constexpr double ArHatar = 1e11;

db::Connection& mc() { return DataModule1().MainConnection; }

QLineEdit* Szovegmezo(QWidget* szulo, const char* nev, int hossz) {
  auto* e = new QLineEdit(szulo);
  e->setObjectName(QString::fromLatin1(nev));
  e->setMaxLength(hossz);
  return e;
}
// The range is far wider than ArHatar so that an oversized price stays in the field and is refused
// with a message, where a tighter range would not let it be entered. With keyboard tracking off,
// valueChanged comes when the entry is finished and not at each keystroke.
QDoubleSpinBox* Armezo(QWidget* szulo, const char* nev) {
  auto* e = new QDoubleSpinBox(szulo);
  e->setObjectName(QString::fromLatin1(nev));
  e->setRange(-1e15, 1e15);
  e->setGroupSeparatorShown(true);
  e->setAlignment(Qt::AlignRight);
  e->setButtonSymbols(QAbstractSpinBox::NoButtons);
  e->setKeyboardTracking(false);
  e->setSuffix(QStringLiteral(" Ft"));
  return e;
}
QPlainTextEdit* Memo(QWidget* szulo, const char* nev) {
  auto* e = new QPlainTextEdit(szulo);
  e->setObjectName(QString::fromLatin1(nev));
  e->setTabChangesFocus(true);
  e->setFixedHeight(54);
  return e;
}
// Only a stored "1" counts as on; a setting that was never stored takes the value of alap, which
// is off unless the caller says otherwise.
bool Beallitas(const char* kulcs, const char* alap = "0") {
  return BeallitasOlvas(QString::fromUtf8(kulcs), QString::fromLatin1(alap)) == QLatin1String("1");
}
// Text made of blanks alone becomes empty here, which the checks for required fields rely on.
QString Tisztit(const QString& s) { return SortoresekNelkul(s).trimmed(); }
// Gives a typed null for empty text, so optional columns hold NULL and not an empty string.
QVariant UresNull(const QString& s) { return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s); }
}  // namespace

TTermekszerkForm::TTermekszerkForm(QWidget* parent) : TAblak(QStringLiteral("TermekszerkForm"), parent) {
  Cim(QStringLiteral("Új termék felvitele"));
  FejlecKep(QStringLiteral("BigTermekek"));
  SugoTemakor(QStringLiteral("termek_rogzites.htm"));
  QWidget* t = Tartalom();
  DBMegnevezes = Szovegmezo(t, "DBMegnevezes", 100);
  DBTermekkod = Szovegmezo(t, "DBTermekkod", 20);
  DBTermekkod->setToolTip(QStringLiteral("Itt megadhat bármilyen egyedi azonosítót (pl. vonalkód)!"));
  // Made in the order they stand, which Tab and Enter follow.
  DBVtsz = Szovegmezo(t, "DBVtsz", 15);
  DBVtsz->setToolTip(QStringLiteral("A Vtsz/Szj/Teszor számok feltüntetése a számlán NEM kötelező!"));
  DBMee = Szovegmezo(t, "DBMee", 5);
  DBCsoport1 = new QComboBox(t);
  DBCsoport1->setObjectName(QStringLiteral("DBCsoport1"));
  Csoport1ClearBtn = new QToolButton(t);
  Csoport1ClearBtn->setObjectName(QStringLiteral("Csoport1ClearBtn"));
  Csoport1ClearBtn->setText(QStringLiteral("X"));
  Csoport1ClearBtn->setToolTip(QStringLiteral("Kiválasztás törlése"));
  DBAfakod = new QComboBox(t);
  DBAfakod->setObjectName(QStringLiteral("DBAfakod"));
  NettoAr = Armezo(t, "NettoAr");
  BruttoAr = Armezo(t, "BruttoAr");
  NincsKedvezmenyBox = new QCheckBox(QStringLiteral("Ennél a tételnél nem adható kedvezmény (pl. szállítási költség)"), t);
  NincsKedvezmenyBox->setObjectName(QStringLiteral("NincsKedvezmenyBox"));
  DBMegjegyzes = Memo(t, "DBMegjegyzes");
  DBMegjegyzesSzla = Memo(t, "DBMegjegyzesSzla");
  SorszamLabel = new QLabel(t);
  SorszamLabel->setObjectName(QStringLiteral("SorszamLabel"));
  InaktivLabel = new QLabel(QStringLiteral("(INAKTÍV (REJTETT) TÉTEL!) "), t);
  InaktivLabel->setObjectName(QStringLiteral("InaktivLabel"));
  InaktivLabel->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold"));
  TermekkodLabel = new QLabel(QStringLiteral("&Termékkód:"), t);
  TermekkodLabel->setBuddy(DBTermekkod);
  VtszLabel = new QLabel(QStringLiteral("&Vtsz/Szj/Teszor:"), t);
  VtszLabel->setBuddy(DBVtsz);

  auto* g = new QGridLayout;
  auto cimke = [&](const QString& s, QWidget* buddy) {
    auto* l = new QLabel(s, t);
    l->setBuddy(buddy);
    return l;
  };
  int r = 0;
  auto* fej = new QHBoxLayout;
  fej->addWidget(SorszamLabel);
  fej->addStretch();
  fej->addWidget(InaktivLabel);
  g->addLayout(fej, r++, 0, 1, 4);
  g->addWidget(cimke(QStringLiteral("Meg&nevezés:"), DBMegnevezes), r, 0);
  g->addWidget(DBMegnevezes, r++, 1, 1, 3);
  g->addWidget(TermekkodLabel, r, 0);
  g->addWidget(DBTermekkod, r++, 1);
  g->addWidget(VtszLabel, r, 0);
  g->addWidget(DBVtsz, r++, 1);
  g->addWidget(cimke(QStringLiteral("Mennyiségi e&gység:"), DBMee), r, 0);
  g->addWidget(DBMee, r++, 1);
  g->addWidget(cimke(QStringLiteral("Termékcs&oport:"), DBCsoport1), r, 0);
  auto* cs = new QHBoxLayout;
  cs->addWidget(DBCsoport1, 1);
  cs->addWidget(Csoport1ClearBtn);
  g->addLayout(cs, r++, 1, 1, 3);
  g->addWidget(cimke(QStringLiteral("Á&FA kulcs:"), DBAfakod), r, 0);
  g->addWidget(DBAfakod, r++, 1, 1, 3);
  g->addWidget(cimke(QStringLiteral("Nett&ó egységár:"), NettoAr), r, 0);
  g->addWidget(NettoAr, r, 1);
  g->addWidget(cimke(QStringLiteral("&Bruttó egységár:"), BruttoAr), r, 2);
  g->addWidget(BruttoAr, r++, 3);
  g->addWidget(NincsKedvezmenyBox, r++, 0, 1, 4);
  g->addWidget(cimke(QStringLiteral("Egyéb általános megjegy&zés:"), DBMegjegyzes), r++, 0, 1, 4);
  g->addWidget(DBMegjegyzes, r++, 0, 1, 4);
  g->addWidget(cimke(QStringLiteral("Tetszőleges megjegyzés a &számlán:"), DBMegjegyzesSzla), r++, 0, 1, 4);
  g->addWidget(DBMegjegyzesSzla, r++, 0, 1, 4);
  g->setColumnStretch(1, 1);
  g->setColumnStretch(3, 1);
  TartalomLayout()->addLayout(g);

  ElozoBtn = Gomb(QStringLiteral("ElozoBtn"), QStringLiteral("Előző [Alt+E]"), QKeySequence(Qt::ALT | Qt::Key_E));
  KovetkezoBtn = Gomb(QStringLiteral("KovetkezoBtn"), QStringLiteral("Következő [Alt+K]"), QKeySequence(Qt::ALT | Qt::Key_K));
  MentesBtn = Gomb(QStringLiteral("MentesBtn"), QStringLiteral("&Mentés [F10]"), QKeySequence(Qt::Key_F10),
                   QStringLiteral("Rendben"));
  // No shortcut is set here: QDialog itself turns Esc into reject(), the same slot the button
  // calls.
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  MegerositoGomb(MentesBtn);
  EnterMegerosit(NincsKedvezmenyBox);

  connect(MentesBtn, &QPushButton::clicked, this, [this] { Adatmentes(); });
  connect(MegseBtn, &QPushButton::clicked, this, &TTermekszerkForm::reject);
  connect(ElozoBtn, &QPushButton::clicked, this, [this] { Leptetes(-1); });
  connect(KovetkezoBtn, &QPushButton::clicked, this, [this] { Leptetes(1); });
  connect(Csoport1ClearBtn, &QToolButton::clicked, this, &TTermekszerkForm::Csoport1ClearBtnClick);
  connect(NettoAr, &QDoubleSpinBox::editingFinished, this, &TTermekszerkForm::NettoArExit);
  connect(BruttoAr, &QDoubleSpinBox::editingFinished, this, &TTermekszerkForm::BruttoArExit);
  // Filling or selecting entries from code must not recalculate the prices, or loading a product
  // would replace its stored pair with a derived one.
  connect(DBAfakod, &QComboBox::currentIndexChanged, this, [this] {
    if (!betoltes_) DBAfakodChange();
  });
  // textEdited comes only from the user's typing, while textChanged, valueChanged and the other
  // signals below also fire when code sets a value; for those valtozas() relies on betoltes_.
  for (QLineEdit* e : {DBMegnevezes, DBTermekkod, DBMee, DBVtsz})
    connect(e, &QLineEdit::textEdited, this, &TTermekszerkForm::valtozas);
  for (QPlainTextEdit* e : {DBMegjegyzes, DBMegjegyzesSzla}) {
    connect(e, &QPlainTextEdit::textChanged, this, &TTermekszerkForm::valtozas);
    e->installEventFilter(this);
  }
  for (QDoubleSpinBox* e : {NettoAr, BruttoAr}) connect(e, &QDoubleSpinBox::valueChanged, this, &TTermekszerkForm::valtozas);
  connect(DBCsoport1, &QComboBox::currentIndexChanged, this, &TTermekszerkForm::valtozas);
  connect(NincsKedvezmenyBox, &QCheckBox::toggled, this, &TTermekszerkForm::valtozas);
}

// With Enter navigation on, a plain Enter in either memo moves to the next field and is swallowed,
// so no line break is inserted. The keypad's Enter carries KeypadModifier and is let through the
// test for that reason; with Shift or another modifier the key reaches the memo as usual.
bool TTermekszerkForm::eventFilter(QObject* o, QEvent* e) {
  if ((o == DBMegjegyzes || o == DBMegjegyzesSzla) && e->type() == QEvent::KeyPress && Munkamenet().EnterNavigacio) {
    const auto* k = static_cast<QKeyEvent*>(e);
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & ~Qt::KeypadModifier)) {
      focusNextChild();
      return true;
    }
  }
  return TAblak::eventFilter(o, e);
}

void TTermekszerkForm::valtozas() {
  if (!betoltes_) Valtozott = true;
}

void TTermekszerkForm::FormShow() {
  const TMainFormState& m = Munkamenet();
  bezarhato_ = false;
  BruttoarMester = Beallitas("Bruttóár használat");
  // Must come before the load below: QDoubleSpinBox rounds each value it is given to its current
  // number of decimals.
  for (QDoubleSpinBox* e : {NettoAr, BruttoAr}) e->setDecimals(m.EgysegarTizedes);
  // With the price right exactly one of the two prices can be typed, chosen by BruttoarMester;
  // without it both prices and the VAT key are locked, since changing the key would change a price
  // as well.
  const bool arJog = JogosultsagFelhasznalora(QStringLiteral("ARMODOSITAS"), m.AktualisCegID, m.FelhasznaloID, true);
  NettoAr->setEnabled(arJog && !BruttoarMester);
  BruttoAr->setEnabled(arJog && BruttoarMester);
  DBAfakod->setEnabled(arJog);
  const bool kod = Beallitas("Termékkód rögzítése");
  const bool vtsz = Beallitas("VTSZ rögzítése");
  TermekkodLabel->setVisible(kod);
  DBTermekkod->setVisible(kod);
  VtszLabel->setVisible(vtsz);
  DBVtsz->setVisible(vtsz);
  // The memos stand in the Tab order; under Enter navigation Enter in them moves on as in every
  // field (Shift+Enter starts a new line).
  for (QPlainTextEdit* e : {DBMegjegyzes, DBMegjegyzesSzla}) e->setFocusPolicy(Qt::StrongFocus);
  // Nor is the group's clear button: Enter on it would clear the group just chosen.
  Csoport1ClearBtn->setFocusPolicy(m.EnterNavigacio ? Qt::ClickFocus : Qt::TabFocus);
  // Stepping needs an existing product, the register as opener and its neighbour function; a new
  // or copied product has no place in the list to step from.
  const bool lep = TermekID != 0 && HivoAblak == QLatin1String("TermeknyilvForm") && Szomszed;
  ElozoBtn->setVisible(lep);
  KovetkezoBtn->setVisible(lep);
  TermekAdatokbetoltese();
  // Cleared on each showing, so an opener that reads it after a cancelled window does not see the
  // id of an earlier save.
  MentettID = 0;
}

// Refills a combo and keeps its selection by id, since positions may shift between two queries.
// The select must return id, text, rate and default flag in this order. If the earlier id is gone,
// the first entry is chosen; for the group that is the blank one with id 0, which stays even when
// the query fails.
void TTermekszerkForm::lista(QComboBox* c, const QString& select, const QString& feltetel, const QString& vege) {
  const int elozo = c->currentData().toInt();
  c->clear();
  // The product being edited, or else the one being copied: the conditions passed in use it to
  // pick out the group or VAT key which that product already has.
  const int param = TermekID != 0 ? TermekID : MasolandoID;
  auto q = mc().select(ToroltSzuresFeltetel(select, feltetel, vege, param, 0));
  if (c == DBCsoport1) c->addItem(QString(), 0);
  while (q && q->next()) {
    c->addItem(q->value(1).toString(), q->value(0).toInt());
    c->setItemData(c->count() - 1, q->value(2).toDouble(), KulcsSzerep);
    c->setItemData(c->count() - 1, q->value(3).toString() == QLatin1String("T"), AlapSzerep);
  }
  c->setCurrentIndex(std::max(0, c->findData(elozo)));
}

void TTermekszerkForm::listak() {
  // The earlier state is put back, not simply false: during a load the flag must stay raised after
  // this call, while the checks call it with the flag down.
  const bool regi = betoltes_;
  betoltes_ = true;
  lista(DBCsoport1, QStringLiteral("select ID, MEGNEVEZES, 0, ALAPERTELMEZETT from csoportok where tipus='T'"),
        QStringLiteral("id in (select csoport1 from termek where id=[paramid])"), QStringLiteral("order by megnevezes"));
  lista(DBAfakod, QStringLiteral("select ID, HOSSZUNEV, KULCS, ALAPERTELMEZETT from afakulcs"),
        QStringLiteral("id in (select afakod from termek where id=[paramid])"), QStringLiteral("order by kulcs desc, hosszunev"));
  betoltes_ = regi;
}

// With no VAT key selected the data is invalid and converts to 0, so the net and gross prices are
// worked out without VAT.
double TTermekszerkForm::kulcs() const { return DBAfakod->currentData(KulcsSzerep).toDouble(); }

// Writes the derived price without marking the form as changed, so merely passing through a price
// field does not lead to a question about saving.
void TTermekszerkForm::arBeallit(QDoubleSpinBox* e, double v) {
  const bool regi = betoltes_;
  betoltes_ = true;
  e->setValue(v);
  betoltes_ = regi;
}

// Empties the form, then fills it from the row, the copied row or the defaults. It also serves
// stepping to a neighbour, so nothing of the previous product may remain. The changed flag is
// cleared last, when all fields are set.
void TTermekszerkForm::TermekAdatokbetoltese() {
  betoltes_ = true;
  InaktivLabel->hide();
  // Deselecting first makes lista() see no earlier id, so the previous product's group and VAT key
  // are not carried over.
  DBCsoport1->setCurrentIndex(-1);
  DBAfakod->setCurrentIndex(-1);
  listak();
  NettoAr->setValue(0);
  BruttoAr->setValue(0);
  NincsKedvezmenyBox->setChecked(false);
  for (QLineEdit* e : {DBMegnevezes, DBTermekkod, DBMee, DBVtsz}) e->clear();
  DBMegjegyzes->clear();
  DBMegjegyzesSzla->clear();
  SorszamLabel->setVisible(TermekID != 0);
  SorszamLabel->setText(QStringLiteral("Sorszám: %1").arg(TermekID));
  // teljes is true only for the row being edited. A copy takes over the contents but not the row
  // version or the inactive mark, as those belong to the source row.
  auto kitolt = [this](const QSqlQuery& q, bool teljes) {
    DBMegnevezes->setText(q.value("MEGNEVEZES").toString());
    DBTermekkod->setText(q.value("TERMEKKOD").toString());
    DBMee->setText(q.value("MEE").toString());
    DBVtsz->setText(q.value("VTSZ").toString());
    DBMegjegyzes->setPlainText(q.value("MEGJEGYZES").toString());
    DBMegjegyzesSzla->setPlainText(q.value("MEGJEGYZESSZLA").toString());
    // An unknown group falls back to the blank entry, but an unknown VAT key leaves the combo
    // unselected, and Ellenorzesok() then refuses to save until a key is chosen.
    DBCsoport1->setCurrentIndex(std::max(0, DBCsoport1->findData(q.value("CSOPORT1").toInt())));
    DBAfakod->setCurrentIndex(DBAfakod->findData(q.value("AFAKOD").toInt()));
    NettoAr->setValue(q.value("NETTOAR").toDouble());
    BruttoAr->setValue(q.value("BRUTTOAR").toDouble());
    NincsKedvezmenyBox->setChecked(q.value("NINCSKEDVEZMENY").toString() == QLatin1String("T"));
    if (teljes) {
      betoltottVerzio_ = q.value("BUILDNO").toInt();
      InaktivLabel->setVisible(q.value("TOROLT").toString() == QLatin1String("T"));
    }
  };
  if (TermekID != 0) {
    Cim(QStringLiteral("Tétel adatainak módosítása"));
    auto q = mc().select(QStringLiteral("select * from termek where id=?"), {TermekID});
    if (!q || !q->next()) {
      betoltes_ = false;
      Figyelmeztetes(QStringLiteral("Ezt a tételt egy másik felhasználó törölte a rendszerből!"));
      // This can run while the window is still being shown, so closing waits for the event loop.
      // Both flags are set first so that leaving does not ask about unsaved data.
      QTimer::singleShot(1, this, [this] {
        Valtozott = false;
        bezarhato_ = true;
        done(QDialog::Rejected);
      });
      return;
    }
    kitolt(*q, true);
  } else {
    Cim(QStringLiteral("Új tétel rögzítése"));
    betoltottVerzio_ = 0;
    std::optional<QSqlQuery> q;
    if (MasolandoID != 0) q = mc().select(QStringLiteral("select * from termek where id=?"), {MasolandoID});
    if (q && q->next()) {
      kitolt(*q, false);
    } else {
      // Reached for a blank new product and also when the row to copy no longer exists; the form
      // then starts from the defaults as if no copy had been asked for.
      MasolandoID = 0;
      int csop = 0;
      // Entry 0 is the blank group, so without a flagged group none is chosen. If several are
      // flagged, the last in name order wins.
      for (int i = 0; i < DBCsoport1->count(); ++i)
        if (DBCsoport1->itemData(i, AlapSzerep).toBool()) csop = i;
      DBCsoport1->setCurrentIndex(csop);
      // Without a flagged VAT key the first entry is taken, which by the query's order has the
      // highest rate; -1 covers an empty list. Here the first flagged entry wins.
      int afa = DBAfakod->count() > 0 ? 0 : -1;
      for (int i = 0; i < DBAfakod->count(); ++i)
        if (DBAfakod->itemData(i, AlapSzerep).toBool()) {
          afa = i;
          break;
        }
      DBAfakod->setCurrentIndex(afa);
      DBMee->setText(BeallitasOlvas(QStringLiteral("Alapértelmezett mee"), QStringLiteral("db")));
    }
  }
  DBMegnevezes->setFocus();
  betoltes_ = false;
  Valtozott = false;
}

// Runs when editing of the net price ends, and after a VAT key change if net is the leading price.
// The VAT amount is added and the sum rounded to the unit price decimals: net 1000 with a VAT
// amount of 270 gives gross 1270.
void TTermekszerkForm::NettoArExit() {
  const int u = Munkamenet().EgysegarTizedes;
  const double n = NettoAr->value();
  arBeallit(BruttoAr, Kerekites(u, n + AfaOsszegNettobol(u, n, kulcs())));
}

// The counterpart for companies that enter gross prices: the gross value stays as typed and the
// net is derived from it.
void TTermekszerkForm::BruttoArExit() {
  const int u = Munkamenet().EgysegarTizedes;
  arBeallit(NettoAr, NettoBruttobol(u, BruttoAr->value(), kulcs()));
}

// The leading price is kept and the other follows the new key, so the price the user typed does
// not move.
void TTermekszerkForm::DBAfakodChange() {
  valtozas();
  if (BruttoarMester)
    BruttoArExit();
  else
    NettoArExit();
}

void TTermekszerkForm::Csoport1ClearBtnClick() {
  if (DBCsoport1->currentData().toInt() != 0) DBCsoport1->setCurrentIndex(0);
}

// Validates and normalises the form before a save. The first failing check shows its message, puts
// the focus on the field at fault and returns false, so the order of the checks is the order in
// which the user meets them.
bool TTermekszerkForm::Ellenorzesok() {
  // Taking the focus out of a price field ends its editing, so its exit handler derives the other
  // price before the values are checked; interpretText() then makes sure that typed text has
  // become a value.
  MentesBtn->setFocus();
  for (QDoubleSpinBox* e : {NettoAr, BruttoAr}) e->interpretText();
  DBMegnevezes->setText(Tisztit(DBMegnevezes->text()));
  DBMee->setText(Tisztit(DBMee->text()));
  DBTermekkod->setText(Tisztit(DBTermekkod->text()));
  DBVtsz->setText(Tisztit(DBVtsz->text()));
  auto hiba = [](QWidget* mezo, const QString& uzenet) {
    Figyelmeztetes(uzenet);
    if (mezo->isEnabled() && mezo->isVisible()) mezo->setFocus();
    return false;
  };
  const QString nev = DBMegnevezes->text();
  if (nev.isEmpty()) return hiba(DBMegnevezes, QStringLiteral("Kérem, adja meg a szolgáltatás vagy termék megnevezését!"));
  if (std::fabs(NettoAr->value()) >= ArHatar) return hiba(NettoAr, QStringLiteral("A megadott szám túl nagy!"));
  // The gross price can exceed the limit when only the net one was typed; the focus then goes to
  // the net field, as the gross one is disabled.
  if (std::fabs(BruttoAr->value()) >= ArHatar) return hiba(BruttoAr->isEnabled() ? BruttoAr : NettoAr, QStringLiteral("A megadott szám túl nagy!"));
  // The product's own row is left out by id. For a new product TermekID is 0, so it is compared
  // with the whole table. Upper-casing both sides makes names differing only in case count as
  // equal.
  if (Beallitas("Azonos terméknév tiltás") &&
      RekordokSzama(mc(), QStringLiteral("ID"), QStringLiteral("TERMEK"),
                    QStringLiteral("id<>? and upper(megnevezes)=upper(?)"), {TermekID, nev}) != 0)
    return hiba(DBMegnevezes, QStringLiteral("Ilyen nevű megnevezés már szerepel a nyilvántartásban!"));
  if (DBMee->text().isEmpty())
    return hiba(DBMee, QStringLiteral("Kérem, adja meg a mennyiségi egységet (pl. db, kg, óra, stb.)!"));
  // The id is noted before the lists are read again, because the refill moves to the first entry
  // when the chosen key has disappeared. Looking up the noted id reveals that, so another key is
  // not saved unnoticed.
  const int afakod = DBAfakod->currentData().toInt();
  listak();
  if (afakod == 0 || DBAfakod->findData(afakod) < 0)
    return hiba(DBAfakod, QStringLiteral("Kérem, határozza meg a tételhez tartozó ÁFA kulcsot!"));
  const QString kod = DBTermekkod->text();
  // An empty code is not compared, so any number of products may go without one.
  if (!kod.isEmpty() && Beallitas("Azonos termékkód tiltás") &&
      RekordokSzama(mc(), QStringLiteral("ID"), QStringLiteral("TERMEK"),
                    QStringLiteral("id<>? and upper(termekkod)=upper(?)"), {TermekID, kod}) != 0)
    return hiba(DBTermekkod, QStringLiteral("Ilyen nevű termékkód már szerepel a nyilvántartásban!"));
  // An early look at the row version, so a conflict is reported before writing. If the version
  // cannot be read, the check is passed over and the comparison in SorVerzioIras() decides.
  if (TermekID != 0) {
    bool ok = false;
    const int most = SorVerzio(mc(), TermekID, QStringLiteral("TERMEK"), &ok);
    if (ok && most < 0)
      return hiba(MentesBtn,
                  QStringLiteral("A tétel adatait egy másik felhasználó kitörölte, így a mentés nem lehetséges!"));
    if (ok && betoltottVerzio_ < most)
      return hiba(MentesBtn,
                  QStringLiteral("A tétel adatait egy másik felhasználó módosította, így a mentés nem lehetséges!"));
  }
  return true;
}

// Returns true only when the row is written and the window accepted; after any failure the form
// stays open with its contents. The modify right is asked for here only for an existing product.
bool TTermekszerkForm::Adatmentes() {
  if (TermekID != 0 && !Jogosultsag(QStringLiteral("TERMEK_MODOSIT"))) return false;
  if (!Ellenorzesok()) return false;
  // One list serves both the update and the insert, so its order must match the column order in
  // both statements. A new column has to be added in all three places.
  const QVariantList ertekek{DBMegnevezes->text(),
                             UresNull(DBTermekkod->text()),
                             DBMee->text(),
                             UresNull(DBVtsz->text()),
                             UresNull(DBMegjegyzes->toPlainText()),
                             UresNull(DBMegjegyzesSzla->toPlainText()),
                             NettoAr->value(),
                             BruttoAr->value(),
                             DBAfakod->currentData().toInt(),
                             DBCsoport1->currentData().toInt(),
                             NincsKedvezmenyBox->isChecked() ? QVariant(QStringLiteral("T"))
                                                             : QVariant(QMetaType(QMetaType::QString))};
  bool ok = false;
  int id = TermekID;
  if (TermekID != 0) {
    // The version is compared in the write itself: a save of another user that slipped in after
    // the checks is never overwritten.
    const SorIrasEredmeny e = SorVerzioIras(mc(), QStringLiteral("TERMEK"), TermekID, betoltottVerzio_,
                                            QStringLiteral("MEGNEVEZES=?, TERMEKKOD=?, MEE=?, VTSZ=?, MEGJEGYZES=?, "
                                                           "MEGJEGYZESSZLA=?, NETTOAR=?, BRUTTOAR=?, AFAKOD=?, "
                                                           "CSOPORT1=?, NINCSKEDVEZMENY=?"),
                                            ertekek);
    if (e == SorIrasEredmeny::Torolt) {
      Figyelmeztetes(QStringLiteral("A tétel adatait egy másik felhasználó kitörölte, így a mentés nem lehetséges!"));
      return false;
    }
    if (e == SorIrasEredmeny::Modositott) {
      Figyelmeztetes(QStringLiteral("A tétel adatait egy másik felhasználó módosította, így a mentés nem lehetséges!"));
      return false;
    }
    // Any other result than success ends in the general failure message below.
    ok = e == SorIrasEredmeny::Sikeres;
  } else {
    ok = mc().exec(QStringLiteral("insert into TERMEK (MEGNEVEZES,TERMEKKOD,MEE,VTSZ,MEGJEGYZES,MEGJEGYZESSZLA,NETTOAR,"
                                  "BRUTTOAR,AFAKOD,CSOPORT1,NINCSKEDVEZMENY) values (?,?,?,?,?,?,?,?,?,?,?)"),
                   ertekek);
    // An insert that yields no usable id is treated as failed, since the opener needs MentettID to
    // find the new row.
    if (ok) id = int(mc().lastInsertId(QStringLiteral("TERMEK")));
    ok = ok && id > 0;
  }
  if (!ok) {
    Figyelmeztetes(QStringLiteral("Az adatok mentése során hiba lépett fel, így az adatok nem lettek elmentve!"));
    return false;
  }
  MentettID = id;
  Valtozott = false;
  // Raised before accept(), so that closing after a save does not ask whether to drop the data.
  bezarhato_ = true;
  accept();
  return true;
}

// Tells whether the caller may leave the current product. True means nothing changed, the user
// chose not to save, or the save succeeded, which also closes the window; false means a save was
// tried and refused.
bool TTermekszerkForm::ValtozasEllenor() {
  if (!Valtozott) return true;
  if (Kerdes(QStringLiteral("Szeretné elmenteni a tétel adait érintő változásokat?"),
             QStringLiteral("Figyelem, az adatok megváltoztak!")))
    return Adatmentes();
  return true;
}

// Saves or drops the changes, then loads the neighbour into the same window. The focus moves to
// the button first, which ends any price editing, so a value just typed is counted as a change
// before the question is asked.
void TTermekszerkForm::Leptetes(int irany) {
  (irany < 0 ? ElozoBtn : KovetkezoBtn)->setFocus();
  if (!Szomszed || !ValtozasEllenor()) return;
  // A save in the check closed the window: it stays closed.
  if (!isVisible()) return;
  // At either end of the list the same id comes back, and the product is simply loaded again.
  TermekID = Szomszed(TermekID, irany);
  SorszamLabel->setText(QStringLiteral("Sorszám: %1").arg(TermekID));
  TermekAdatokbetoltese();
}

// Asks only if something would be lost: a new product counts once its name is not blank, whatever
// else is filled in, and an existing one once it has changed. Answering no keeps the window open.
void TTermekszerkForm::reject() {
  if (!bezarhato_ && ((TermekID == 0 && !DBMegnevezes->text().trimmed().isEmpty()) || (TermekID != 0 && Valtozott)) &&
      !Kerdes(QStringLiteral("Biztos benne, hogy nem menti el az adatokat?"), QStringLiteral("Kérdés"), false))
    return;
  TAblak::reject();
}

// Resets the permission to close without asking, so it does not carry over to the next showing.
void TTermekszerkForm::FormClose() { bezarhato_ = false; }
