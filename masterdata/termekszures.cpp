/*
 * Builds the window in which the user narrows the product list, and turns what is entered there
 * into SQL conditions with a Hungarian description beside them. Texts, limits and choices live in
 * the controls themselves, while the ticks of the two lists exist twice: on screen and in the
 * arrays Csoportok and Afakulcsok. FormShow fills the lists and writes the ticks out,
 * RendbenBtnClick reads them back, and Feltetelek looks at the arrays only. A saved filter is
 * therefore to be loaded before the window is shown. Combo box positions serve as codes
 * throughout, so the order of their items is part of the logic.
 */
#include "masterdata/termekszures.h"

#include <QDoubleValidator>
#include <QGridLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/common.h"
#include "core/mainform_state.h"
#include "core/registry.h"

namespace {
// The parent widget owns the field. The length limit holds for text set by the program too:
// QLineEdit cuts a longer one at hossz characters.
QLineEdit* Mezo(QWidget* szulo, const char* nev, int hossz) {
  auto* e = new QLineEdit(szulo);
  e->setObjectName(QString::fromLatin1(nev));
  e->setMaxLength(hossz);
  return e;
}
// The position of the chosen item is the search mode passed on by Feltetelek. With pontosan it is
// 0 starts with, 1 exact, 2 contains; without it 1 already means contains, so the two kinds of box
// must not be read by the same rule.
QComboBox* Mod(QWidget* szulo, const char* nev, bool pontosan) {
  auto* c = new QComboBox(szulo);
  c->setObjectName(QString::fromLatin1(nev));
  if (pontosan)
    c->addItems({QStringLiteral("kezdődik:"), QStringLiteral("pontosan:"), QStringLiteral("tartalmazza:")});
  else
    c->addItems({QStringLiteral("kezdődik:"), QStringLiteral("tartalmazza:")});
  return c;
}
QListWidget* Lista(QWidget* szulo, const char* nev) {
  auto* l = new QListWidget(szulo);
  l->setObjectName(QString::fromLatin1(nev));
  l->setMinimumHeight(90);
  return l;
}
}  // namespace

// Creates the controls first, then lays them out, then adds the buttons, and ends with
// SzuresTorlese. The two lists stay empty here; their rows come from listaFeltoltes when the
// window is shown.
TTermekSzuresForm::TTermekSzuresForm(QWidget* parent) : TAblak(QStringLiteral("TermekSzuresForm"), parent) {
  Cim(QStringLiteral("Szolgáltatás- és cikktörzs szűrése"));
  FejlecKep(QStringLiteral("BigSzures"));
  SugoTemakor(QStringLiteral("altalanos_kezeles.htm#szűrés"));
  QWidget* t = Tartalom();
  kodtol = Mezo(t, "kodtol", 6);
  kodig = Mezo(t, "kodig", 6);
  // The pattern also accepts an empty field, which leaves that end of the range open to the user.
  // With six characters the largest number that fits is 999999. Each validator is a child of its
  // own field and goes with it.
  for (QLineEdit* e : {kodtol, kodig})
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
  megnevezes = Mezo(t, "megnevezes", 100);
  termekkod = Mezo(t, "termekkod", 20);
  mee = Mezo(t, "mee", 5);
  vtsz = Mezo(t, "vtsz", 15);
  megjegyzes = Mezo(t, "megjegyzes", 255);
  megjegyzesszla = Mezo(t, "megjegyzesszla", 255);
  megnevezesszurmod = Mod(t, "megnevezesszurmod", true);
  termekkodszurmod = Mod(t, "termekkodszurmod", true);
  meeszurmod = Mod(t, "meeszurmod", true);
  vtszszurmod = Mod(t, "vtszszurmod", true);
  megjegyzesszurmod = Mod(t, "megjegyzesszurmod", false);
  megjegyzesszlaszurmod = Mod(t, "megjegyzesszlaszurmod", false);
  nettoartol = Mezo(t, "nettoartol", 20);
  nettoarig = Mezo(t, "nettoarig", 20);
  bruttoartol = Mezo(t, "bruttoartol", 20);
  bruttoarig = Mezo(t, "bruttoarig", 20);
  for (QLineEdit* e : {nettoartol, nettoarig, bruttoartol, bruttoarig}) {
    e->setAlignment(Qt::AlignRight);
    // Up to nine decimals and negative prices are accepted. The locale has to be set on the
    // validator, since it decides which decimal separator may be typed.
    auto* v = new QDoubleValidator(-1e15, 1e15, 9, e);
    v->setLocale(SzamLocale());
    e->setValidator(v);
  }
  TermekCsop1CLB = Lista(t, "TermekCsop1CLB");
  AfakulcsCLB = Lista(t, "AfakulcsCLB");
  NincsKedvezmenyCombo = new QComboBox(t);
  NincsKedvezmenyCombo->setObjectName(QStringLiteral("NincsKedvezmenyCombo"));
  // Position 0 selects products with the discount switched off, 1 those with it allowed, and 2
  // does not filter; Feltetelek and SzuresTorlese rely on these numbers.
  NincsKedvezmenyCombo->addItems(
      {QStringLiteral("kikapcsolva"), QStringLiteral("engedélyezve"), QStringLiteral("minden termék megjelenítése")});
  StatuszCombo = new QComboBox(t);
  StatuszCombo->setObjectName(QStringLiteral("StatuszCombo"));
  // Position 0 is active products, 1 hidden ones, 2 both. The item text is also used word for word
  // in the description that Feltetelek makes.
  StatuszCombo->addItems({QStringLiteral("csak aktív (nem rejtett) termékek megjelenítése"),
                          QStringLiteral("csak inaktív (rejtett) termékek megjelenítése"),
                          QStringLiteral("minden termék megjelenítése")});

  // The layouts are made without a parent and get their owner when they are nested, at the latest
  // when fo is added to TartalomLayout().
  auto* g = new QGridLayout;
  int r = 0;
  // The buddy takes the focus when the letter marked with & in the label is pressed together with
  // Alt.
  auto cimke = [t](const QString& s, QWidget* buddy) {
    auto* l = new QLabel(s, t);
    l->setBuddy(buddy);
    return l;
  };
  // One row for a from-to pair. The label is placed with the current r, and only the last call
  // raises it, so both land in the same row. The helpers that capture by reference are used only
  // inside this constructor, while g and r still exist.
  auto tartomany = [&](const QString& felirat, QLineEdit* tol, QLineEdit* ig) {
    g->addWidget(cimke(felirat, tol), r, 0);
    auto* h = new QHBoxLayout;
    h->addWidget(tol);
    h->addWidget(new QLabel(QStringLiteral("-"), t));
    h->addWidget(ig);
    g->addLayout(h, r++, 1, 1, 2);
  };
  // One row for a text condition: label, mode, text. The label leads to the mode box, from where
  // Tab can go on to the text.
  auto szoveg = [&](const QString& felirat, QComboBox* mod, QLineEdit* e) {
    g->addWidget(cimke(felirat, mod), r, 0);
    g->addWidget(mod, r, 1);
    g->addWidget(e, r++, 2);
  };
  tartomany(QStringLiteral("&Sorszám:"), kodtol, kodig);
  szoveg(QStringLiteral("&Megnevezés:"), megnevezesszurmod, megnevezes);
  szoveg(QStringLiteral("&Termékkód:"), termekkodszurmod, termekkod);
  szoveg(QStringLiteral("M&ennyiségi egység:"), meeszurmod, mee);
  szoveg(QStringLiteral("&Vtsz/Szj/Teszor:"), vtszszurmod, vtsz);
  szoveg(QStringLiteral("Me&gjegyzés:"), megjegyzesszurmod, megjegyzes);
  szoveg(QStringLiteral("Számla megjegy&zés:"), megjegyzesszlaszurmod, megjegyzesszla);
  tartomany(QStringLiteral("&Nettó egységár:"), nettoartol, nettoarig);
  tartomany(QStringLiteral("&Bruttó egységár:"), bruttoartol, bruttoarig);
  // Nine rows are in place by now (0 to 8), so this one is row 9 and the status row 10.
  g->addWidget(cimke(QStringLiteral("&Kedvezmény:"), NincsKedvezmenyCombo), r, 0);
  g->addWidget(NincsKedvezmenyCombo, r++, 1, 1, 2);
  g->addWidget(cimke(QStringLiteral("St&átusz:"), StatuszCombo), r, 0);
  g->addWidget(StatuszCombo, r++, 1, 1, 2);
  g->setColumnStretch(2, 1);

  // Makes a column of a caption, a list and the two buttons under it. Capturing by reference is
  // fine for the building itself, but not for the click handlers, which run long after the
  // constructor has returned.
  auto listaOszlop = [&](const QString& felirat, QListWidget* l) {
    auto* v = new QVBoxLayout;
    v->addWidget(cimke(felirat, l));
    v->addWidget(l, 1);
    auto* h = new QHBoxLayout;
    auto* mind = new QToolButton(t);
    mind->setText(QStringLiteral("Mind kijelöl"));
    // The button's name is derived from the list's, for example AfakulcsCLBMind, so the two
    // columns do not clash.
    mind->setObjectName(l->objectName() + QStringLiteral("Mind"));
    auto* inverz = new QToolButton(t);
    inverz->setText(QStringLiteral("Inverz"));
    inverz->setToolTip(QStringLiteral("Fordított kijelölés"));
    inverz->setObjectName(l->objectName() + QStringLiteral("Inverz"));
    // The handler takes the pointer l by value for that reason. It changes the ticks on screen
    // only; the arrays follow when RendbenBtnClick reads the list.
    connect(mind, &QToolButton::clicked, this, [l] { ListaMindBejelol(l); });
    connect(inverz, &QToolButton::clicked, this, [l] { ListaInvertal(l); });
    h->addWidget(mind);
    h->addWidget(inverz);
    h->addStretch();
    v->addLayout(h);
    return v;
  };
  auto* jobb = new QVBoxLayout;
  jobb->addLayout(listaOszlop(QStringLiteral("Csoport besorolás"), TermekCsop1CLB), 1);
  jobb->addLayout(listaOszlop(QStringLiteral("ÁFA kulcsok"), AfakulcsCLB), 1);
  auto* fo = new QHBoxLayout;
  fo->addLayout(g, 3);
  fo->addLayout(jobb, 2);
  TartalomLayout()->addLayout(fo);

  SzuresKiBtn = Gomb(QStringLiteral("SzuresKiBtn"), QStringLiteral("Szűrés KI [Shift+F4]"), QKeySequence(Qt::SHIFT | Qt::Key_F4));
  RendbenBtn = Gomb(QStringLiteral("RendbenBtn"), QStringLiteral("&Rendben [F10]"), QKeySequence(Qt::Key_F10),
                    QStringLiteral("Rendben"));
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  MegerositoGomb(RendbenBtn);
  connect(SzuresKiBtn, &QPushButton::clicked, this, &TTermekSzuresForm::SzuresKiBtnClick);
  connect(RendbenBtn, &QPushButton::clicked, this, &TTermekSzuresForm::RendbenBtnClick);
  connect(MegseBtn, &QPushButton::clicked, this, &TTermekSzuresForm::reject);
  // Must stay last, because it writes to nearly all the controls created above.
  SzuresTorlese();
}

// Puts the filter into the state where nothing is restricted, special modes included. The ticks
// are cleared in the arrays only, so a caller with filled lists on screen must write them out
// afterwards, as SzuresKiBtnClick does. The rows of the arrays are kept, which spares reading them
// from the database again.
void TTermekSzuresForm::SzuresTorlese() {
  for (TSzuresCsopArray* tomb : {&Csoportok, &Afakulcsok})
    for (TSzuresCsopRecord& r : *tomb) r.Bejelolt = false;
  for (QLineEdit* e : {kodtol, kodig, megnevezes, termekkod, mee, vtsz, megjegyzes, megjegyzesszla, nettoartol, nettoarig,
                       bruttoartol, bruttoarig})
    e->clear();
  for (QComboBox* c : {megnevezesszurmod, termekkodszurmod, meeszurmod, vtszszurmod}) c->setCurrentIndex(0);
  // In these two-item boxes 1 is "contains", whereas the four boxes above start at 0, "starts
  // with".
  megjegyzesszurmod->setCurrentIndex(1);
  megjegyzesszlaszurmod->setCurrentIndex(1);
  // Position 2 is the one for which Feltetelek adds no condition, in both boxes.
  NincsKedvezmenyCombo->setCurrentIndex(2);
  StatuszCombo->setCurrentIndex(2);
  DuplaMegnevezes = DuplaTermekkod = false;
  BizonylatTermekei.clear();
}

// The window stays open: the emptied filter takes effect only if the user then accepts it.
void TTermekSzuresForm::SzuresKiBtnClick() {
  SzuresTorlese();
  SzuresCsopAllapotIr(Csoportok, TermekCsop1CLB);
  SzuresCsopAllapotIr(Afakulcsok, AfakulcsCLB);
}

// Fills a list only while it has no rows, so showing the window again does not double them. An
// empty array means nothing has been read yet and the rows come from the database; a filled one,
// such as a restored filter, is the source itself and its ticks survive.
void TTermekSzuresForm::listaFeltoltes() {
  if (TermekCsop1CLB->count() == 0) {
    if (SzuresCsopUres(Csoportok))
      SzuresCsopSQLbol(QStringLiteral("CSOPORTOK"), QStringLiteral("torolt is null and tipus='T'"), QString(),
                       QStringLiteral("ID"), QStringLiteral("MEGNEVEZES"), Csoportok, TermekCsop1CLB, true);
    else
      SzuresCsopListaba(Csoportok, TermekCsop1CLB);
  }
  if (AfakulcsCLB->count() == 0) {
    if (SzuresCsopUres(Afakulcsok))
      SzuresCsopSQLbol(QStringLiteral("AFAKULCS"), QStringLiteral("torolt is null"), QStringLiteral("kulcs desc, hosszunev"),
                       QStringLiteral("ID"), QStringLiteral("HOSSZUNEV"), Afakulcsok, AfakulcsCLB, false);
    else
      SzuresCsopListaba(Afakulcsok, AfakulcsCLB);
  }
}

// The lists need their rows before the ticks can be written to them. Writing the ticks at each
// showing also drops those changed on screen but then cancelled, as they never reached the arrays.
void TTermekSzuresForm::FormShow() {
  listaFeltoltes();
  SzuresCsopAllapotIr(Csoportok, TermekCsop1CLB);
  SzuresCsopAllapotIr(Afakulcsok, AfakulcsCLB);
  const bool kod = RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Termék felajánlás mező"),
                                 QStringLiteral("MEGNEVEZES")) == QLatin1String("TERMEKKOD");
  (kod ? termekkod : megnevezes)->setFocus();
}

// Apart from loading a saved filter, this is where ticks enter the arrays. It must happen before
// accept(), because the caller may go on to Feltetelek as soon as the window closes.
void TTermekSzuresForm::RendbenBtnClick() {
  SzuresCsopAllapotOlvas(Csoportok, TermekCsop1CLB);
  SzuresCsopAllapotOlvas(Afakulcsok, AfakulcsCLB);
  accept();
}

// The ticks are copied from the arrays, not from the screen, so those not yet accepted are left
// out. BizonylatTermekei and the two Dupla flags are not part of the record.
void TTermekSzuresForm::TermekSzuroAdatokElmentese(TTermekSzuroAdatok& a, TSzuresCsopArray& csoportok,
                                                   TSzuresCsopArray& afakulcsok) const {
  a.Megnevezes = megnevezes->text();
  a.Termekkod = termekkod->text();
  a.Vtsz = vtsz->text();
  a.Mee = mee->text();
  a.Megjegyzes = megjegyzes->text();
  a.MegjegyzesSzla = megjegyzesszla->text();
  a.KodTol = kodtol->text();
  a.KodIg = kodig->text();
  a.NettoarTol = nettoartol->text();
  a.NettoarIg = nettoarig->text();
  a.BruttoarTol = bruttoartol->text();
  a.BruttoarIg = bruttoarig->text();
  // Positions run from 0 to 2 and fit in a quint8. A record stores the number, not the text, so
  // reordering the items would change what a kept record means.
  a.MegnevezesMod = quint8(megnevezesszurmod->currentIndex());
  a.TermekkodMod = quint8(termekkodszurmod->currentIndex());
  a.VtszMod = quint8(vtszszurmod->currentIndex());
  a.MeeMod = quint8(meeszurmod->currentIndex());
  a.MegjegyzesMod = quint8(megjegyzesszurmod->currentIndex());
  a.MegjegyzesSzlaMod = quint8(megjegyzesszlaszurmod->currentIndex());
  a.NincsKedvezmeny = quint8(NincsKedvezmenyCombo->currentIndex());
  a.Statusz = quint8(StatuszCombo->currentIndex());
  // Without this mark TermekSzuroAdatokBetoltese ignores the record.
  a.Ervenyes = true;
  csoportok = Csoportok;
  afakulcsok = Afakulcsok;
}

void TTermekSzuresForm::TermekSzuroAdatokBetoltese(const TTermekSzuroAdatok& a, const TSzuresCsopArray& csoportok,
                                                   const TSzuresCsopArray& afakulcsok) {
  // A record never filled leaves the form as it was, with the defaults set by SzuresTorlese if it
  // is new.
  if (!a.Ervenyes) return;
  megnevezes->setText(a.Megnevezes);
  termekkod->setText(a.Termekkod);
  vtsz->setText(a.Vtsz);
  mee->setText(a.Mee);
  megjegyzes->setText(a.Megjegyzes);
  megjegyzesszla->setText(a.MegjegyzesSzla);
  kodtol->setText(a.KodTol);
  kodig->setText(a.KodIg);
  nettoartol->setText(a.NettoarTol);
  nettoarig->setText(a.NettoarIg);
  bruttoartol->setText(a.BruttoarTol);
  bruttoarig->setText(a.BruttoarIg);
  megnevezesszurmod->setCurrentIndex(a.MegnevezesMod);
  termekkodszurmod->setCurrentIndex(a.TermekkodMod);
  vtszszurmod->setCurrentIndex(a.VtszMod);
  meeszurmod->setCurrentIndex(a.MeeMod);
  megjegyzesszurmod->setCurrentIndex(a.MegjegyzesMod);
  megjegyzesszlaszurmod->setCurrentIndex(a.MegjegyzesSzlaMod);
  NincsKedvezmenyCombo->setCurrentIndex(a.NincsKedvezmeny);
  StatuszCombo->setCurrentIndex(a.Statusz);
  Csoportok = csoportok;
  Afakulcsok = afakulcsok;
  // Emptying the lists makes listaFeltoltes rebuild them from the arrays just loaded; with rows
  // left in them it would skip them and keep the old ones.
  TermekCsop1CLB->clear();
  AfakulcsCLB->clear();
}

// Appends to both lists without clearing them, so the caller's earlier lines stay. The pieces all
// start with AND and narrow each other; their order affects only the reading of the description.
bool TTermekSzuresForm::Feltetelek(QStringList& sql, QStringList& leiras) const {
  bool szurt = false;
  if (!BizonylatTermekei.isEmpty()) {
    // The text is split at its first "|": "select x from y|ABC" gives the condition t.id in
    // (select x from y) and the description "ABC törzsben szereplő termékei,". The sub-query
    // itself must therefore not contain that character.
    leiras << BizonylatTermekei.section(QLatin1Char('|'), 1) + QStringLiteral(" törzsben szereplő termékei,");
    sql << QStringLiteral(" AND t.id in (") + BizonylatTermekei.section(QLatin1Char('|'), 0, 0) + QStringLiteral(") ");
    szurt = true;
  }
  if (DuplaMegnevezes) {
    leiras << QStringLiteral("többször szereplő megnevezések,");
    // The count runs over the whole termek table, regardless of the other conditions. A name on
    // three rows selects all three, even if another condition then leaves just one of them in the
    // list.
    sql << QStringLiteral(" AND t.megnevezes in (select megnevezes from termek group by megnevezes having "
                          "count(megnevezes)>1) ");
    szurt = true;
  }
  if (DuplaTermekkod) {
    leiras << QStringLiteral("többször szereplő termékkódok,");
    // Empty codes are left out on both sides, otherwise all products without a code would count as
    // duplicates of each other.
    sql << QStringLiteral(" AND length(t.termekkod)>0 and t.termekkod in (select termekkod from termek where "
                          "length(termekkod)>0 group by termekkod having count(termekkod)>1) ");
    szurt = true;
  }
  // The |= operator does not short-circuit, so each helper runs and can add its lines even when
  // szurt is already true. Rewriting these as || would lose conditions.
  szurt |= SzuresSzamTartomany(sql, leiras, kodtol->text(), kodig->text(), QStringLiteral("t.id"), QStringLiteral("sorszám"));
  szurt |= SzuresSzoveg(sql, leiras, megnevezes->text(), megnevezesszurmod->currentIndex(), QStringLiteral("t.megnevezes"),
                        QStringLiteral("a megnevezés"));
  szurt |= SzuresSzoveg(sql, leiras, termekkod->text(), termekkodszurmod->currentIndex(), QStringLiteral("t.termekkod"),
                        QStringLiteral("a termékkód"));
  szurt |= SzuresSzoveg(sql, leiras, mee->text(), meeszurmod->currentIndex(), QStringLiteral("t.mee"),
                        QStringLiteral("a mennyiségi egység"));
  szurt |= SzuresSzoveg(sql, leiras, vtsz->text(), vtszszurmod->currentIndex(), QStringLiteral("t.vtsz"),
                        QStringLiteral("a Vtsz/Szj/Teszor"));
  // The two note fields go through a different helper because their boxes have no "exact" item and
  // position 1 means "contains".
  szurt |= SzuresSzovegResz(sql, leiras, megjegyzesszla->text(), megjegyzesszlaszurmod->currentIndex(),
                            QStringLiteral("t.megjegyzesszla"), QStringLiteral("a számla megjegyzés"));
  szurt |= SzuresSzovegResz(sql, leiras, megjegyzes->text(), megjegyzesszurmod->currentIndex(),
                            QStringLiteral("t.megjegyzes"), QStringLiteral("a megjegyzés"));
  szurt |= SzuresSzamTartomany(sql, leiras, nettoartol->text(), nettoarig->text(), QStringLiteral("t.nettoar"),
                               QStringLiteral("a nettó egységár"));
  szurt |= SzuresSzamTartomany(sql, leiras, bruttoartol->text(), bruttoarig->text(), QStringLiteral("t.bruttoar"),
                               QStringLiteral("a bruttó egységár"));
  szurt |= SzuresCsopFeltetel(sql, leiras, Csoportok, QStringLiteral("t.csoport1"), QStringLiteral("a csoport besorolás"));
  szurt |= SzuresCsopFeltetel(sql, leiras, Afakulcsok, QStringLiteral("t.afakod"),
                              QStringLiteral("a termékhez rendelt ÁFA kulcs"));
  if (NincsKedvezmenyCombo->currentIndex() == 1) {
    sql << QStringLiteral(" AND t.nincskedvezmeny is null ");
    leiras << QStringLiteral("kedvezmény engedélyezve,");
    szurt = true;
  } else if (NincsKedvezmenyCombo->currentIndex() == 0) {
    sql << QStringLiteral(" AND t.nincskedvezmeny='T' ");
    leiras << QStringLiteral("kedvezmény kikapcsolva,");
    szurt = true;
  }
  // With position 1 the condition is t.torolt='T', with 0 it is t.torolt is null; a product is
  // active as long as that column is empty.
  if (StatuszCombo->currentIndex() != 2) {
    leiras << StatuszCombo->currentText() + QStringLiteral(",");
    sql << (StatuszCombo->currentIndex() == 1 ? QStringLiteral(" AND t.torolt='T' ") : QStringLiteral(" AND t.torolt is null "));
    szurt = true;
  }
  return szurt;
}
