/*
 * Lets the user set the conditions for filtering invoices, on one page for the invoice, one for
 * its lines and one for groups. The constructor lays out the fields; SzuresAdatokBetoltese then
 * fills the check lists and puts a stored set of conditions into the widgets, and
 * SzuresAdatokElmentese reads them back into the same structures, so a new condition needs a line
 * in both. In between, the widgets themselves hold the conditions, except for the ids of a picked
 * partner and product. Those live in ugyfelId_ and termekId_ and fall back to 0 when the matching
 * name or match mode changes outside loading. The pickers and the period menu write into these
 * same fields, and OK checks two groups of boxes before it closes the window.
 */
#include "invoicing/szamlaszures.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTabWidget>
#include <QVariantMap>

#include "core/common.h"
#include "core/common_idoszak.h"
#include "core/common_kerekites.h"
#include "core/dmunit.h"
#include "core/jogosultsag.h"
#include "core/mainform_state.h"
#include "core/registry.h"
#include "core/ui/ablaknyitok.h"
#include "invoicing/szamlakiallittetel.h"
#include "taxreport/navonlineszamla.h"

namespace {


// The dialog stores the index of the chosen entry, not its text, and the same index differs by
// list length: 1 is "tartalmazza:" when n is 2 but "pontosan:" when n is 3 or 4. Reordering or
// inserting entries would therefore change the meaning of conditions already stored. Index 3,
// "törzsből:", exists just in the four-entry list and is what the two pickers select.
QStringList modok(int n) {
  switch (n) {
    case 2: return {QStringLiteral("kezdődik:"), QStringLiteral("tartalmazza:")};
    case 3: return {QStringLiteral("kezdődik:"), QStringLiteral("pontosan:"), QStringLiteral("tartalmazza:")};
    default:
      return {QStringLiteral("kezdődik:"), QStringLiteral("pontosan:"), QStringLiteral("tartalmazza:"),
              QStringLiteral("törzsből:")};
  }
}

// The parent owns the combo. Adding entries to an empty combo selects the first one, so a list
// starts at index 0 until stored conditions are loaded.
QComboBox* lista(QWidget* szulo, const QString& nev, const QStringList& elemek) {
  auto* c = new QComboBox(szulo);
  c->setObjectName(nev);
  c->addItems(elemek);
  return c;
}

// The length limit also cuts text set from code, not just typing, so a field must be long enough
// for whatever is loaded into it.
QLineEdit* mezo(QWidget* szulo, const QString& nev, int hossz) {
  auto* e = new QLineEdit(szulo);
  e->setObjectName(nev);
  e->setMaxLength(hossz);
  return e;
}

QCheckBox* doboz(QWidget* szulo, const QString& nev, const QString& felirat) {
  auto* c = new QCheckBox(felirat, szulo);
  c->setObjectName(nev);
  return c;
}

// The amount edits show the number grouped in thousands with its unit while they are left and
// the number as typed while they are edited; the record keeps the typed number.
const char* const kSima = "simaErtek";
// Both are dynamic properties on the edit itself. This one exists just while the last text left in
// the field was a number; its absence tells the readers below that the visible text is already
// what was typed.
const char* const kKijelzett = "kijelzettErtek";

// One filter object serves one edit and is its child, so it is deleted with the edit and
// OsszegMezoBe can find it among the edit's children. The state is kept in the edit's properties
// rather than here, which lets OsszegMezoKi read it without knowing the filter.
class OsszegKijelzes : public QObject {
 public:
  OsszegKijelzes(QLineEdit* e, QString maszk) : QObject(e), maszk_(std::move(maszk)) { e->installEventFilter(this); }
  // Expects the number as typed, not the formatted text: the grouping or unit of a formatted text
  // could fail the pattern below, and the typed number would then be lost. That is why FocusIn
  // puts the typed number back before the next FocusOut calls this.
  void Mutat(QLineEdit* e) const {
    // Accepts an optional minus and a comma or point as decimal sign: "12", "-3,5", "12." and ",5"
    // match, while an empty text, "+5", "1 000" and "abc" do not.
    static const QRegularExpression szam(QStringLiteral("^-?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    const QString t = e->text().trimmed();
    e->setProperty(kSima, t);
    // Text that is no number stays in the field as it is. Setting an invalid QVariant removes the
    // property, so an earlier formatted value cannot be mistaken for the current one.
    if (!szam.match(t).hasMatch()) {
      e->setProperty(kKijelzett, QVariant());
      return;
    }
    const QString k = MaszkosFormazas(maszk_, QString(t).replace(',', '.').toDouble());
    e->setProperty(kKijelzett, k);
    e->setText(k);
  }

 protected:
  bool eventFilter(QObject* o, QEvent* ev) override {
    auto* e = static_cast<QLineEdit*>(o);
    // The typed number returns only if the field still shows exactly the formatted text; a text
    // set from elsewhere in the meantime is left alone. The filter runs before the edit handles
    // the event itself, so a selection made on entering the field covers the typed number.
    if (ev->type() == QEvent::FocusIn && e->property(kKijelzett).isValid() && e->text() == e->property(kKijelzett).toString())
      e->setText(e->property(kSima).toString());
    else if (ev->type() == QEvent::FocusOut)
      Mutat(e);
    // The focus event must go on to the edit, which needs it for its cursor and selection.
    return false;
  }

 private:
  QString maszk_;
};

// Puts a stored number into an amount field. A field being edited keeps the plain number and gets
// its formatted look when the focus leaves; otherwise the filter formats it at once, since no
// FocusOut would come to do it.
void OsszegMezoBe(QLineEdit* e, const QString& ertek) {
  e->setText(ertek);
  if (e->hasFocus()) return;
  // The edit may have other child objects as well, so the filter is picked out by its type. The
  // class has no Q_OBJECT macro, hence dynamic_cast and not qobject_cast.
  for (QObject* o : e->children())
    if (auto* k = dynamic_cast<OsszegKijelzes*>(o)) k->Mutat(e);
}

// Gives the number as typed whether or not the field has the focus. The typed form is used when
// the field shows the formatted text it was last given; in any other case the visible text is the
// value. Reading text() directly would store the grouping and the unit, which would then fail the
// number pattern on the next load.
QString OsszegMezoKi(const QLineEdit* e) {
  const QVariant k = e->property(kKijelzett);
  return k.isValid() && e->text() == k.toString() ? e->property(kSima).toString() : e->text();
}

// The serial edits take the digits and Backspace only (and no context menu to paste with).
class SzamjegySzuro : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      const QString t = k->text();
      // Blocks printable input unless it is a single digit. Keys without text, such as the arrows,
      // and control characters, such as the one Backspace sends, pass through. Returning true
      // swallows the key before the edit sees it.
      if (!t.isEmpty() && t.at(0).isPrint() && !(t.size() == 1 && t.at(0) >= '0' && t.at(0) <= '9')) return true;
      // Ctrl+V arrives as a control character and so gets past the test above; pasting needs a
      // test of its own.
      if (k->matches(QKeySequence::Paste)) return true;
    }
    return QObject::eventFilter(o, e);
  }
};

// A check list with its "Mind kijelöl" and "Inverz" buttons, in a group box.
QGroupBox* csoport(QWidget* szulo, const QString& nev, const QString& cim, QListWidget*& lista) {
  // The new list is handed back through the reference parameter, which is one of the form's own
  // pointers, while the group box is returned for the caller to place in a layout. Inside this
  // function the parameter hides the helper function of the same name.
  auto* g = new QGroupBox(cim, szulo);
  g->setObjectName(QStringLiteral("Group") + nev);
  auto* l = new QVBoxLayout(g);
  lista = new QListWidget(g);
  lista->setObjectName(QStringLiteral("List") + nev);
  lista->setMinimumHeight(48);  // it scrolls; the window must fit a 600-pixel screen
  l->addWidget(lista, 1);
  auto* sor = new QHBoxLayout;
  auto* mind = new QPushButton(QStringLiteral("Mind kijelöl"), g);
  mind->setObjectName(QStringLiteral("Mind") + nev);
  auto* inverz = new QPushButton(QStringLiteral("Inverz"), g);
  inverz->setObjectName(QStringLiteral("Inverz") + nev);
  inverz->setToolTip(QStringLiteral("Fordított kijelölés"));
  // The two buttons work on the list long after this call has ended, so the lambdas hold a copy of
  // the pointer rather than a reference to the parameter. With g as context the connections end
  // together with the group.
  QListWidget* lw = lista;
  QObject::connect(mind, &QPushButton::clicked, g, [lw] { ListaMindBejelol(lw); });
  QObject::connect(inverz, &QPushButton::clicked, g, [lw] { ListaInvertal(lw); });
  sor->addWidget(mind);
  sor->addWidget(inverz);
  sor->addStretch();
  l->addLayout(sor);
  return g;
}

// Sets cim only when it returns true; with several matching windows the first one found gives the
// title. A window that exists but is hidden does not count as open.
bool ablakNyitva(const QString& nev, QString& cim) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == nev && w->isVisible()) {
      cim = w->windowTitle();
      return true;
    }
  return false;
}

}  // namespace

// Creates the three pages, the buttons and the connections. The check lists are left empty here
// and get their rows when SzuresAdatokBetoltese runs, so that call has to come before the lists
// are of any use.
TSzamlaSzuresForm::TSzamlaSzuresForm(QWidget* parent) : TAblak(QStringLiteral("SzamlaSzuresForm"), parent) {
  FejlecKep(QStringLiteral("BigSzures"));
  SugoTemakor(QStringLiteral("altalanos_kezeles.htm#szűrés"));
  PageControl1 = new QTabWidget(Tartalom());
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  TartalomLayout()->addWidget(PageControl1, 1);

  // Places one "from-to" row: the label goes into the given column and the two edits share the
  // next two columns. The caller advances the row number.
  auto tolIg = [](QGridLayout* g, int sor, int oszlop, const QString& felirat, QLineEdit* tol, QLineEdit* ig) {
    g->addWidget(new QLabel(felirat), sor, oszlop);
    auto* h = new QHBoxLayout;
    h->addWidget(tol);
    h->addWidget(new QLabel(QStringLiteral("-tól")));
    h->addWidget(ig);
    h->addWidget(new QLabel(QStringLiteral("-ig")));
    g->addLayout(h, sor, oszlop + 1, 1, 2);
  };

  // ---- invoice page ----
  auto* lap1 = new QWidget;
  lap1->setObjectName(QStringLiteral("TabSzamla"));
  auto* h1 = new QHBoxLayout(lap1);
  auto* g1 = new QGridLayout;
  // Tight rows: the window must fit a 600-pixel screen with its title bar.
  h1->setContentsMargins(6, 6, 6, 6);
  g1->setVerticalSpacing(2);
  h1->addLayout(g1, 3);
  // The next free grid row. It is advanced by the last widget placed in a row, so a new row must
  // use s for its first cells and s++ just once, at the end.
  int s = 0;
  SzamlaszamMod = lista(lap1, QStringLiteral("SzamlaszamMod"), modok(3));
  EditSzamlaszam = mezo(lap1, QStringLiteral("EditSzamlaszam"), 15);
  g1->addWidget(new QLabel(QStringLiteral("Számlaszám:")), s, 0);
  g1->addWidget(SzamlaszamMod, s, 1);
  g1->addWidget(EditSzamlaszam, s++, 2);
  UgyfelnevMod = lista(lap1, QStringLiteral("UgyfelnevMod"), modok(4));
  EditUgyfelnev = mezo(lap1, QStringLiteral("EditUgyfelnev"), 100);
  PartnerKeresBtn = new QPushButton(QStringLiteral("Keresés [F3]"), lap1);
  PartnerKeresBtn->setObjectName(QStringLiteral("PartnerKeresBtn"));
  g1->addWidget(new QLabel(QStringLiteral("Partner neve:")), s, 0);
  g1->addWidget(UgyfelnevMod, s, 1);
  auto* ph = new QHBoxLayout;
  ph->addWidget(EditUgyfelnev, 1);
  ph->addWidget(PartnerKeresBtn);
  g1->addLayout(ph, s++, 2);
  EditSorszamTol = mezo(lap1, QStringLiteral("EditSorszamTol"), 6);
  EditSorszamIg = mezo(lap1, QStringLiteral("EditSorszamIg"), 6);
  for (QLineEdit* e : {EditSorszamTol, EditSorszamIg}) {
    e->installEventFilter(new SzamjegySzuro(e));
    e->setContextMenuPolicy(Qt::NoContextMenu);
  }
  tolIg(g1, s++, 0, QStringLiteral("Számla sorszám:"), EditSorszamTol, EditSorszamIg);
  // Holds the addresses of the form's pointers, so that the loop can both create a pair of edits
  // and store them in the members. The short name becomes part of the object names: "Netto" gives
  // EditNettoTol and EditNettoIg.
  struct Osszeg {
    const char* felirat;
    const char* nev;
    QLineEdit** tol;
    QLineEdit** ig;
  };
  for (const Osszeg& o : {Osszeg{"Nettó végösszeg:", "Netto", &EditNettoTol, &EditNettoIg},
                          Osszeg{"ÁFA értéke:", "Afa", &EditAfaTol, &EditAfaIg},
                          Osszeg{"Bruttó végösszeg:", "Brutto", &EditBruttoTol, &EditBruttoIg},
                          Osszeg{"Kintlévőség értéke:", "Kint", &EditKintTol, &EditKintIg}}) {
    *o.tol = mezo(lap1, QStringLiteral("Edit%1Tol").arg(QLatin1String(o.nev)), 14);
    *o.ig = mezo(lap1, QStringLiteral("Edit%1Ig").arg(QLatin1String(o.nev)), 14);
    tolIg(g1, s++, 0, QString::fromUtf8(o.felirat), *o.tol, *o.ig);
  }
  const char* datumFeliratok[] = {"Számla kelte:", "Teljesítés dátuma:", "Fizetési határidő:", "Kiegyenlítés dátuma:"};
  const char* datumNevek[] = {"Kelt", "Teljesites", "Esedekesseg", "Kiegyenlites"};
  for (int i = 0; i < 4; ++i) {
    // Datumok holds the four periods as pairs, the start at an even index and the end right after
    // it: issue date 0 and 1, fulfilment 2 and 3, payment deadline 4 and 5, settlement 6 and 7.
    // Loading, saving, FormShow and IdoszakValasztas rely on this order.
    Datumok[2 * i] = UresDatumMezo(lap1, QStringLiteral("Date%1Tol").arg(QLatin1String(datumNevek[i])));
    Datumok[2 * i + 1] = UresDatumMezo(lap1, QStringLiteral("Date%1Ig").arg(QLatin1String(datumNevek[i])));
    for (QDateEdit* d : {Datumok[2 * i], Datumok[2 * i + 1]}) d->setMaximumDate(QDate(2099, 12, 31));
    auto* gomb = new QPushButton(QStringLiteral("…"), lap1);
    gomb->setObjectName(QStringLiteral("Idoszak%1Btn").arg(i + 1));
    gomb->setToolTip(QStringLiteral("Gyakran használt időszakok"));
    gomb->setFixedWidth(28);
    // The period number counts from 1, as IdoszakValasztas expects. It is captured by value
    // because i is gone by the time the button is clicked.
    const int par = i + 1;
    connect(gomb, &QPushButton::clicked, this, [this, par, gomb] {
      QMenu* m = IdoszakMenu(this, [this, par](const QString& nev) { IdoszakValasztas(par, KarakterUtan(nev, '_')); });
      // popup returns at once and each click builds a new menu with the dialog as its parent.
      // Without this attribute the closed menus would pile up until the dialog itself is
      // destroyed.
      m->setAttribute(Qt::WA_DeleteOnClose);
      m->popup(gomb->mapToGlobal(QPoint(0, gomb->height())));
    });
    g1->addWidget(new QLabel(QString::fromUtf8(datumFeliratok[i])), s, 0);
    auto* h = new QHBoxLayout;
    h->addWidget(Datumok[2 * i]);
    h->addWidget(new QLabel(QStringLiteral("-tól")));
    h->addWidget(Datumok[2 * i + 1]);
    h->addWidget(new QLabel(QStringLiteral("-ig")));
    h->addWidget(gomb);
    h->addStretch();
    g1->addLayout(h, s++, 1, 1, 2);
  }
  FelsoMegjMod = lista(lap1, QStringLiteral("FelsoMegjMod"), modok(2));
  EditFelsoMegj = mezo(lap1, QStringLiteral("EditFelsoMegj"), 255);
  g1->addWidget(new QLabel(QStringLiteral("Számla felső megjegyzés:")), s, 0);
  g1->addWidget(FelsoMegjMod, s, 1);
  g1->addWidget(EditFelsoMegj, s++, 2);
  AlsoMegjMod = lista(lap1, QStringLiteral("AlsoMegjMod"), modok(2));
  EditAlsoMegj = mezo(lap1, QStringLiteral("EditAlsoMegj"), 255);
  g1->addWidget(new QLabel(QStringLiteral("Számla alsó megjegyzés:")), s, 0);
  g1->addWidget(AlsoMegjMod, s, 1);
  g1->addWidget(EditAlsoMegj, s++, 2);
  // After the last row s points to an empty one; letting that row take the spare height keeps the
  // real rows together at the top.
  g1->setRowStretch(s, 1);
  g1->setVerticalSpacing(4);
  g1->setColumnStretch(2, 1);

  auto* jobb = new QGridLayout;
  jobb->setVerticalSpacing(2);
  h1->addLayout(jobb, 2);
  auto* gJelleg = new QGroupBox(QStringLiteral("Számla jellege szerint"), lap1);
  auto* lj = new QGridLayout(gJelleg);
  lj->setVerticalSpacing(2);
  CBNormal = doboz(gJelleg, QStringLiteral("CBNormal"), QStringLiteral("Normál"));
  CBStorno = doboz(gJelleg, QStringLiteral("CBStorno"), QStringLiteral("Érvénytelenítő"));
  CBHelyesbito = doboz(gJelleg, QStringLiteral("CBHelyesbito"), QStringLiteral("Módosító"));
  CBStornozott = doboz(gJelleg, QStringLiteral("CBStornozott"), QStringLiteral("Érvénytelenített"));
  CBHelyesbitett = doboz(gJelleg, QStringLiteral("CBHelyesbitett"), QStringLiteral("Módosított"));
  lj->addWidget(CBNormal, 0, 0);
  lj->addWidget(CBStorno, 1, 0);
  lj->addWidget(CBHelyesbito, 2, 0);
  lj->addWidget(CBStornozott, 0, 1);
  lj->addWidget(CBHelyesbitett, 1, 1);
  // The index of the chosen entry is what gets stored, so the order of the entries must not
  // change. Index 2 stands for "Minden számla" here and in the two status combos below.
  ComboSzamlaTipus = lista(gJelleg, QStringLiteral("ComboSzamlaTipus"),
                           {QStringLiteral("Papír számlák"), QStringLiteral("Elektronikus számlák"),
                            QStringLiteral("Minden számla")});
  lj->addWidget(ComboSzamlaTipus, 2, 1);
  jobb->addWidget(gJelleg, 0, 0, 1, 2);
  auto* gKiegy = new QGroupBox(QStringLiteral("Kiegyenlítés szerint"), lap1);
  auto* lk = new QGridLayout(gKiegy);
  lk->setVerticalSpacing(2);
  CBKiegyenlitett = doboz(gKiegy, QStringLiteral("CBKiegyenlitett"), QStringLiteral("Kiegyenlített"));
  CBKeskiegyenlitett =
      doboz(gKiegy, QStringLiteral("CBKeskiegyenlitett"), QStringLiteral("Késedelmesen kiegyenlített"));
  CBKintlevoseg = doboz(gKiegy, QStringLiteral("CBKintlevoseg"), QStringLiteral("Kintlévőség"));
  CBLejartKintlevoseg = doboz(gKiegy, QStringLiteral("CBLejartKintlevoseg"), QStringLiteral("Lejárt kintlévőség"));
  CBTulfizetes = doboz(gKiegy, QStringLiteral("CBTulfizetes"), QStringLiteral("Túlfizetés"));
  lk->addWidget(CBKiegyenlitett, 0, 0);
  lk->addWidget(CBKeskiegyenlitett, 1, 0);
  lk->addWidget(CBKintlevoseg, 2, 0);
  lk->addWidget(CBLejartKintlevoseg, 0, 1);
  lk->addWidget(CBTulfizetes, 1, 1);
  jobb->addWidget(gKiegy, 1, 0, 1, 2);
  auto* gNyomt = new QGroupBox(QStringLiteral("Nyomtatási állapot szerint"), lap1);
  (new QVBoxLayout(gNyomt))
      ->addWidget(ComboNyomtatott = lista(gNyomt, QStringLiteral("ComboNyomtatott"),
                                          {QStringLiteral("Nyomtatott számlák"), QStringLiteral("Nem nyomtatott számlák"),
                                           QStringLiteral("Minden számla")}));
  jobb->addWidget(gNyomt, 2, 0);
  auto* gKikuld = new QGroupBox(QStringLiteral("E-mailben küldés szerint"), lap1);
  (new QVBoxLayout(gKikuld))
      ->addWidget(ComboKikuldve = lista(gKikuld, QStringLiteral("ComboKikuldve"),
                                        {QStringLiteral("E-mailben kiküldve"), QStringLiteral("Nincs e-mailben kiküldve"),
                                         QStringLiteral("Minden számla")}));
  jobb->addWidget(gKikuld, 2, 1);
  // Kept in a member, unlike the other groups, because FormShow decides whether it is visible.
  GroupNav = csoport(lap1, QStringLiteral("Nav"), QStringLiteral("NAV állapot"), ListNav);
  jobb->addWidget(csoport(lap1, QStringLiteral("Fizmod"), QStringLiteral("Fizetési mód"), ListFizmod), 3, 0);
  jobb->addWidget(GroupNav, 3, 1);
  jobb->setRowStretch(3, 1);
  PageControl1->addTab(lap1, QStringLiteral("&Számla szerint [ Alt+S ]"));

  // ---- line page ----
  auto* lap2 = new QWidget;
  lap2->setObjectName(QStringLiteral("TabTetel"));
  auto* h2 = new QHBoxLayout(lap2);
  auto* g2 = new QGridLayout;
  h2->setContentsMargins(6, 6, 6, 6);
  g2->setVerticalSpacing(2);
  h2->addLayout(g2, 3);
  s = 0;
  TermeknevMod = lista(lap2, QStringLiteral("TermeknevMod"), modok(4));
  EditTermeknev = mezo(lap2, QStringLiteral("EditTermeknev"), 100);
  TermekKeresBtn = new QPushButton(QStringLiteral("Keresés [F3]"), lap2);
  TermekKeresBtn->setObjectName(QStringLiteral("TermekKeresBtn"));
  g2->addWidget(new QLabel(QStringLiteral("Szolgáltatás/cikk neve:")), s, 0);
  g2->addWidget(TermeknevMod, s, 1);
  auto* th = new QHBoxLayout;
  th->addWidget(EditTermeknev, 1);
  th->addWidget(TermekKeresBtn);
  g2->addLayout(th, s++, 2);
  // Same idea as Osszeg, for a text field with its match mode. modDb goes to modok: 3 offers exact
  // matching too, while 2 leaves just "starts with" and "contains".
  struct Szoveg {
    const char* felirat;
    const char* nev;
    int modDb, hossz;
    QComboBox** mod;
    QLineEdit** edit;
  };
  for (const Szoveg& t : {Szoveg{"Termékkód:", "Termekkod", 3, 20, &TermekkodMod, &EditTermekkod},
                          Szoveg{"Vtsz/Szj/Teszor:", "Vtsz", 3, 15, &VtszMod, &EditVtsz},
                          Szoveg{"Mennyiségi egység:", "Mee", 3, 15, &MeeMod, &EditMee},
                          Szoveg{"Megjegyzés:", "TetelMegj", 2, 255, &TetelMegjMod, &EditTetelMegj}}) {
    *t.mod = lista(lap2, QStringLiteral("%1Mod").arg(QLatin1String(t.nev)), modok(t.modDb));
    *t.edit = mezo(lap2, QStringLiteral("Edit%1").arg(QLatin1String(t.nev)), t.hossz);
    g2->addWidget(new QLabel(QString::fromUtf8(t.felirat)), s, 0);
    g2->addWidget(*t.mod, s, 1);
    g2->addWidget(*t.edit, s++, 2);
  }
  LabelEgysegar = new QLabel(QStringLiteral("Egységár:"), lap2);
  LabelEgysegar->setObjectName(QStringLiteral("LabelEgysegar"));
  for (const Osszeg& o : {Osszeg{"Nettó összeg:", "TetelNetto", &EditTetelNettoTol, &EditTetelNettoIg},
                          Osszeg{"ÁFA értéke:", "TetelAfa", &EditTetelAfaTol, &EditTetelAfaIg},
                          Osszeg{"Bruttó összeg:", "TetelBrutto", &EditTetelBruttoTol, &EditTetelBruttoIg},
                          Osszeg{"Mennyiség:", "Mennyiseg", &EditMennyisegTol, &EditMennyisegIg},
                          Osszeg{"", "Egysegar", &EditEgysegarTol, &EditEgysegarIg},
                          Osszeg{"Kedvezmény:", "Kedv", &EditKedvTol, &EditKedvIg}}) {
    const int hossz = QLatin1String(o.nev) == QLatin1String("Kedv") ? 7 : 14;
    *o.tol = mezo(lap2, QStringLiteral("Edit%1Tol").arg(QLatin1String(o.nev)), hossz);
    *o.ig = mezo(lap2, QStringLiteral("Edit%1Ig").arg(QLatin1String(o.nev)), hossz);
    tolIg(g2, s, 0, QString::fromUtf8(o.felirat), *o.tol, *o.ig);
    // tolIg has just put a nameless, empty label into this row. It is deleted, which also takes it
    // out of the layout, and LabelEgysegar takes its cell. The unit price needs a label the form
    // can reach, because its caption is loaded and saved together with the conditions.
    if (*o.tol == EditEgysegarTol) {
      delete g2->itemAtPosition(s, 0)->widget();
      g2->addWidget(LabelEgysegar, s, 0);
    }
    ++s;
  }
  g2->setRowStretch(s, 1);
  {
    // Attaches the formatting to the amount edits of both pages, so it has to come after both
    // loops that create them. Invoice totals take the decimals of VegosszegTizedes, line amounts
    // those of ReszosszegTizedes; quantity and unit price have settings of their own.
    const TMainFormState& m = Munkamenet();
    const QString vegosszeg = OsszegMaszk(m.VegosszegTizedes);
    const QString reszosszeg = OsszegMaszk(m.ReszosszegTizedes);
    const struct {
      QLineEdit *tol, *ig;
      QString maszk;
    } kijelzesek[] = {{EditNettoTol, EditNettoIg, vegosszeg},
                      {EditAfaTol, EditAfaIg, vegosszeg},
                      {EditBruttoTol, EditBruttoIg, vegosszeg},
                      {EditKintTol, EditKintIg, vegosszeg},
                      {EditTetelNettoTol, EditTetelNettoIg, reszosszeg},
                      {EditTetelAfaTol, EditTetelAfaIg, reszosszeg},
                      {EditTetelBruttoTol, EditTetelBruttoIg, reszosszeg},
                      {EditMennyisegTol, EditMennyisegIg, MennyisegMaszk(m.MennyisegTizedes)},
                      {EditEgysegarTol, EditEgysegarIg, OsszegMaszk(m.EgysegarTizedes)},
                      {EditKedvTol, EditKedvIg, QStringLiteral(",0.00 %")}};
    for (const auto& k : kijelzesek)
      for (QLineEdit* e : {k.tol, k.ig}) {
        // If the formatted text were cut at the limit, it would no longer equal the copy kept in
        // kKijelzett, and OsszegMezoKi would return the cut text instead of the typed number.
        e->setMaxLength(32);  // room for the grouping and the unit
        // No pointer is kept: the filter installs itself and belongs to the edit.
        new OsszegKijelzes(e, k.maszk);
      }
  }
  g2->setColumnStretch(2, 1);
  h2->addWidget(csoport(lap2, QStringLiteral("Afa"), QStringLiteral("ÁFA kulcsok"), ListAfa), 2);
  PageControl1->addTab(lap2, QStringLiteral("Számla&tétel szerint [ Alt+T ]"));

  // ---- grouping page ----
  auto* lap3 = new QWidget;
  lap3->setObjectName(QStringLiteral("TabCsoport"));
  auto* h3 = new QHBoxLayout(lap3);
  h3->addWidget(csoport(lap3, QStringLiteral("PartnerCsop"), QStringLiteral("Partnercsoport"), ListPartnerCsop));
  h3->addWidget(csoport(lap3, QStringLiteral("Felhasznalo"), QStringLiteral("Felhasználó"), ListFelhasznalo));
  h3->addWidget(
      csoport(lap3, QStringLiteral("TermekCsop"), QStringLiteral("Szolgáltatás/cikk csoport"), ListTermekCsop));
  PageControl1->addTab(lap3, QStringLiteral("&Csoportosítás szerint [ Alt+C ]"));

  auto* rendben = Gomb(QStringLiteral("RendbenBtn"), QStringLiteral("&Rendben [F10]"), QKeySequence(Qt::Key_F10),
                       QStringLiteral("Rendben"));
  // No shortcut is given for Esc, because QDialog by itself answers that key with reject(), the
  // same slot the button is connected to.
  auto* megse = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  auto* szuresKi = Gomb(QStringLiteral("SzuresKiBtn"), QStringLiteral("Szűrés KI [Shift+F4]"),
                        QKeySequence(Qt::SHIFT | Qt::Key_F4), QStringLiteral("SzuresKi"));
  MegerositoGomb(rendben);
  connect(rendben, &QPushButton::clicked, this, [this] { RendbenActExecute(); });
  connect(megse, &QPushButton::clicked, this, &QDialog::reject);
  connect(szuresKi, &QPushButton::clicked, this, [this] { SzuresKiActExecute(); });

  auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
  connect(f3, &QShortcut::activated, this, [this] {
    // F3 is one shortcut for the whole window, so the current page decides which picker opens; on
    // the grouping page it does nothing.
    if (PageControl1->currentIndex() == 0)
      PartnerKeresesExecute();
    else if (PageControl1->currentIndex() == 1)
      TermekKeresesExecute();
  });
  connect(PartnerKeresBtn, &QPushButton::clicked, this, [this] { PartnerKeresesExecute(); });
  connect(TermekKeresBtn, &QPushButton::clicked, this, [this] { TermekKeresesExecute(); });
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
  // A changed name or match mode falls back from the picked record to the typed name.
  auto ugyfelTorles = [this] {
    // While stored conditions are loaded the fields change as well, but then the id belongs to the
    // name being set and must survive. Outside loading, a typed character or a new match mode
    // means the name no longer stands for the picked record.
    if (!betoltes_) ugyfelId_ = 0;
  };
  auto termekTorles = [this] {
    if (!betoltes_) termekId_ = 0;
  };
  connect(EditUgyfelnev, &QLineEdit::textChanged, this, ugyfelTorles);
  connect(UgyfelnevMod, &QComboBox::currentIndexChanged, this, ugyfelTorles);
  connect(EditTermeknev, &QLineEdit::textChanged, this, termekTorles);
  connect(TermeknevMod, &QComboBox::currentIndexChanged, this, termekTorles);
  resize(1000, 560);
}

// Rebuilds the arrays and their lists from the current tables. Rows with torolt filled are left
// out, so a deleted payment method or group is not offered even if stored conditions still refer
// to it. CSOPORTOK serves two lists, told apart by tipus: 'P' for partner groups and 'T' for
// product groups.
void TSzamlaSzuresForm::listakFeltoltese() {
  SzuresCsopSQLbol(QStringLiteral("FIZMOD"), QStringLiteral("torolt is null"), QStringLiteral("megnevezes"),
                   QStringLiteral("ID"), QStringLiteral("MEGNEVEZES"), fizmodok_, ListFizmod, false);
  QStringList navFeliratok;
  TNavUnit::NAVSTATUSCheckboxFeltoltes(navAllapotok_, navFeliratok, false);
  // This can run again on a dialog that is already filled, as SzuresKiActExecute does, so the old
  // rows have to go first.
  ListNav->clear();
  SzuresCsopListaba(navAllapotok_, ListNav);
  SzuresCsopSQLbol(QStringLiteral("CSOPORTOK"), QStringLiteral("torolt is null and tipus='P'"),
                   QStringLiteral("megnevezes"), QStringLiteral("ID"), QStringLiteral("MEGNEVEZES"), partnerCsoportok_,
                   ListPartnerCsop, true);
  SzuresCsopSQLbol(QStringLiteral("AFAKULCS"), QStringLiteral("torolt is null"), QStringLiteral("kulcs desc, hosszunev"),
                   QStringLiteral("ID"), QStringLiteral("HOSSZUNEV"), afakulcsok_, ListAfa, false);
  SzuresCsopSQLbol(QStringLiteral("CSOPORTOK"), QStringLiteral("torolt is null and tipus='T'"),
                   QStringLiteral("megnevezes"), QStringLiteral("ID"), QStringLiteral("MEGNEVEZES"), termekCsoportok_,
                   ListTermekCsop, true);
  SzuresCsopFelhasznalok(felhasznalok_, ListFelhasznalo);
}

// Replaces the whole content of the dialog, including the picked ids. The six arrays share one
// type, so the compiler cannot notice two of them being swapped; their order differs from that of
// SzamlaSzuroAdatokAlaphelyzet.
void TSzamlaSzuresForm::SzuresAdatokBetoltese(const TSzamlaSzuroAdatok& a, const TSzuresCsopArray& fizmodok,
                                              const TSzuresCsopArray& felhasznalok,
                                              const TSzuresCsopArray& termekCsoportok,
                                              const TSzuresCsopArray& afakulcsok,
                                              const TSzuresCsopArray& partnerCsoportok,
                                              const TSzuresCsopArray& navAllapotok) {
  // Keeps the change handlers from clearing ugyfelId_ and termekId_ during the setText and
  // setCurrentIndex calls below. It is reset on the last line, so an early return added in between
  // would have to reset it too.
  betoltes_ = true;
  listakFeltoltese();
  const std::pair<const TSzuresCsopArray*, std::pair<TSzuresCsopArray*, QListWidget*>> parok[] = {
      {&fizmodok, {&fizmodok_, ListFizmod}},         {&navAllapotok, {&navAllapotok_, ListNav}},
      {&partnerCsoportok, {&partnerCsoportok_, ListPartnerCsop}}, {&afakulcsok, {&afakulcsok_, ListAfa}},
      {&termekCsoportok, {&termekCsoportok_, ListTermekCsop}},   {&felhasznalok, {&felhasznalok_, ListFelhasznalo}}};
  // The order matters: the arrays were just refilled from the tables, then each takes over from
  // the caller's array, and at the end the result goes to the check list. Writing the list first
  // would show the state before the takeover.
  for (const auto& p : parok) {
    SzuresCsopAtvesz(*p.first, *p.second.first);
    SzuresCsopAllapotIr(*p.second.first, p.second.second);
  }
  SzamlaszamMod->setCurrentIndex(a.SzamlaszamMod);
  EditSzamlaszam->setText(a.Szamlaszam);
  UgyfelnevMod->setCurrentIndex(a.UgyfelnevMod);
  EditUgyfelnev->setText(a.Ugyfelnev);
  FelsoMegjMod->setCurrentIndex(a.FelsoMegjegyzesMod);
  EditFelsoMegj->setText(a.FelsoMegjegyzes);
  AlsoMegjMod->setCurrentIndex(a.AlsoMegjegyzesMod);
  EditAlsoMegj->setText(a.AlsoMegjegyzes);
  EditSorszamTol->setText(a.SorszamTol);
  EditSorszamIg->setText(a.SorszamIg);
  OsszegMezoBe(EditNettoTol, a.NettoTol);
  OsszegMezoBe(EditNettoIg, a.NettoIg);
  OsszegMezoBe(EditAfaTol, a.AfaTol);
  OsszegMezoBe(EditAfaIg, a.AfaIg);
  OsszegMezoBe(EditBruttoTol, a.BruttoTol);
  OsszegMezoBe(EditBruttoIg, a.BruttoIg);
  OsszegMezoBe(EditKintTol, a.KintlevosegTol);
  OsszegMezoBe(EditKintIg, a.KintlevosegIg);
  // Must follow the order of Datumok, start and end alternating: index 3, for instance, is
  // TeljesitesIg and belongs to the end of the fulfilment period.
  const QDate datumok[8] = {a.KeltTol,        a.KeltIg,        a.TeljesitesTol,   a.TeljesitesIg,
                            a.EsedekessegTol, a.EsedekessegIg, a.KiegyenlitesTol, a.KiegyenlitesIg};
  for (int i = 0; i < 8; ++i) DatumMezoBeallit(Datumok[i], datumok[i]);
  CBNormal->setChecked(a.Normal);
  CBStorno->setChecked(a.Ervenytelenito);
  CBHelyesbito->setChecked(a.Modosito);
  CBStornozott->setChecked(a.Ervenytelenitett);
  CBHelyesbitett->setChecked(a.Modositott);
  CBKiegyenlitett->setChecked(a.HataridobenKiegyenlitett);
  CBKeskiegyenlitett->setChecked(a.KesedelmesenKiegyenlitett);
  CBKintlevoseg->setChecked(a.Kintlevoseg);
  CBLejartKintlevoseg->setChecked(a.LejartKintlevoseg);
  CBTulfizetes->setChecked(a.Tulfizetes);
  ComboSzamlaTipus->setCurrentIndex(a.SzamlaTipus);
  ComboNyomtatott->setCurrentIndex(a.Nyomtatott);
  ComboKikuldve->setCurrentIndex(a.Kikuldve);
  TermeknevMod->setCurrentIndex(a.TermeknevMod);
  EditTermeknev->setText(a.Termeknev);
  TermekkodMod->setCurrentIndex(a.TermekkodMod);
  EditTermekkod->setText(a.Termekkod);
  VtszMod->setCurrentIndex(a.VtszMod);
  EditVtsz->setText(a.Vtsz);
  MeeMod->setCurrentIndex(a.MeeMod);
  EditMee->setText(a.Mee);
  TetelMegjMod->setCurrentIndex(a.TetelMegjegyzesMod);
  EditTetelMegj->setText(a.TetelMegjegyzes);
  OsszegMezoBe(EditTetelNettoTol, a.TetelNettoTol);
  OsszegMezoBe(EditTetelNettoIg, a.TetelNettoIg);
  OsszegMezoBe(EditTetelAfaTol, a.TetelAfaTol);
  OsszegMezoBe(EditTetelAfaIg, a.TetelAfaIg);
  OsszegMezoBe(EditTetelBruttoTol, a.TetelBruttoTol);
  OsszegMezoBe(EditTetelBruttoIg, a.TetelBruttoIg);
  OsszegMezoBe(EditMennyisegTol, a.MennyisegTol);
  OsszegMezoBe(EditMennyisegIg, a.MennyisegIg);
  OsszegMezoBe(EditEgysegarTol, a.EgysegarTol);
  OsszegMezoBe(EditEgysegarIg, a.EgysegarIg);
  OsszegMezoBe(EditKedvTol, a.KedvezmenyTol);
  OsszegMezoBe(EditKedvIg, a.KedvezmenyIg);
  LabelEgysegar->setText(a.EgysegarFelirat);
  // The ids are taken over as they are stored; 0 means no picked record, so the typed name is what
  // counts.
  ugyfelId_ = a.UgyfelID;
  termekId_ = a.TermekID;
  betoltes_ = false;
}

// Copies the current state of the widgets out without checking it; the checks are made in
// RendbenActExecute. The caller's arrays are overwritten as a whole.
void TSzamlaSzuresForm::SzuresAdatokElmentese(TSzamlaSzuroAdatok& a, TSzuresCsopArray& fizmodok,
                                              TSzuresCsopArray& felhasznalok, TSzuresCsopArray& termekCsoportok,
                                              TSzuresCsopArray& afakulcsok, TSzuresCsopArray& partnerCsoportok,
                                              TSzuresCsopArray& navAllapotok) const {
  // The dialog's own arrays are read from the lists on a copy: saving changes nothing of the dialog.
  const std::pair<std::pair<TSzuresCsopArray, const QListWidget*>, TSzuresCsopArray*> parok[] = {
      {{fizmodok_, ListFizmod}, &fizmodok},
      {{navAllapotok_, ListNav}, &navAllapotok},
      {{partnerCsoportok_, ListPartnerCsop}, &partnerCsoportok},
      {{afakulcsok_, ListAfa}, &afakulcsok},
      {{termekCsoportok_, ListTermekCsop}, &termekCsoportok},
      {{felhasznalok_, ListFelhasznalo}, &felhasznalok}};
  for (const auto& p : parok) {
    TSzuresCsopArray tomb = p.first.first;
    SzuresCsopAllapotOlvas(tomb, p.first.second);
    *p.second = tomb;
  }
  // The combos have two to four entries, so the index of a chosen entry fits into a byte.
  a.SzamlaszamMod = quint8(SzamlaszamMod->currentIndex());
  a.Szamlaszam = EditSzamlaszam->text();
  a.UgyfelnevMod = quint8(UgyfelnevMod->currentIndex());
  a.Ugyfelnev = EditUgyfelnev->text();
  a.FelsoMegjegyzesMod = quint8(FelsoMegjMod->currentIndex());
  a.FelsoMegjegyzes = EditFelsoMegj->text();
  a.AlsoMegjegyzesMod = quint8(AlsoMegjMod->currentIndex());
  a.AlsoMegjegyzes = EditAlsoMegj->text();
  a.SorszamTol = EditSorszamTol->text();
  a.SorszamIg = EditSorszamIg->text();
  a.NettoTol = OsszegMezoKi(EditNettoTol);
  a.NettoIg = OsszegMezoKi(EditNettoIg);
  a.AfaTol = OsszegMezoKi(EditAfaTol);
  a.AfaIg = OsszegMezoKi(EditAfaIg);
  a.BruttoTol = OsszegMezoKi(EditBruttoTol);
  a.BruttoIg = OsszegMezoKi(EditBruttoIg);
  a.KintlevosegTol = OsszegMezoKi(EditKintTol);
  a.KintlevosegIg = OsszegMezoKi(EditKintIg);
  // The same order as in loading, here as addresses so that the loop can write to the fields. A
  // change in one of the two tables must be made in the other as well, or a period would come back
  // in a different field.
  QDate* datumok[8] = {&a.KeltTol,        &a.KeltIg,        &a.TeljesitesTol,   &a.TeljesitesIg,
                       &a.EsedekessegTol, &a.EsedekessegIg, &a.KiegyenlitesTol, &a.KiegyenlitesIg};
  for (int i = 0; i < 8; ++i) *datumok[i] = DatumMezoErtek(Datumok[i]);
  a.Normal = CBNormal->isChecked();
  a.Ervenytelenito = CBStorno->isChecked();
  a.Modosito = CBHelyesbito->isChecked();
  a.Ervenytelenitett = CBStornozott->isChecked();
  a.Modositott = CBHelyesbitett->isChecked();
  a.HataridobenKiegyenlitett = CBKiegyenlitett->isChecked();
  a.KesedelmesenKiegyenlitett = CBKeskiegyenlitett->isChecked();
  a.Kintlevoseg = CBKintlevoseg->isChecked();
  a.LejartKintlevoseg = CBLejartKintlevoseg->isChecked();
  a.Tulfizetes = CBTulfizetes->isChecked();
  a.SzamlaTipus = quint8(ComboSzamlaTipus->currentIndex());
  a.Nyomtatott = quint8(ComboNyomtatott->currentIndex());
  a.Kikuldve = quint8(ComboKikuldve->currentIndex());
  a.TermeknevMod = quint8(TermeknevMod->currentIndex());
  a.Termeknev = EditTermeknev->text();
  a.TermekkodMod = quint8(TermekkodMod->currentIndex());
  a.Termekkod = EditTermekkod->text();
  a.VtszMod = quint8(VtszMod->currentIndex());
  a.Vtsz = EditVtsz->text();
  a.MeeMod = quint8(MeeMod->currentIndex());
  a.Mee = EditMee->text();
  a.TetelMegjegyzesMod = quint8(TetelMegjMod->currentIndex());
  a.TetelMegjegyzes = EditTetelMegj->text();
  a.TetelNettoTol = OsszegMezoKi(EditTetelNettoTol);
  a.TetelNettoIg = OsszegMezoKi(EditTetelNettoIg);
  a.TetelAfaTol = OsszegMezoKi(EditTetelAfaTol);
  a.TetelAfaIg = OsszegMezoKi(EditTetelAfaIg);
  a.TetelBruttoTol = OsszegMezoKi(EditTetelBruttoTol);
  a.TetelBruttoIg = OsszegMezoKi(EditTetelBruttoIg);
  a.MennyisegTol = OsszegMezoKi(EditMennyisegTol);
  a.MennyisegIg = OsszegMezoKi(EditMennyisegIg);
  a.EgysegarTol = OsszegMezoKi(EditEgysegarTol);
  a.EgysegarIg = OsszegMezoKi(EditEgysegarIg);
  a.KedvezmenyTol = OsszegMezoKi(EditKedvTol);
  a.KedvezmenyIg = OsszegMezoKi(EditKedvIg);
  a.EgysegarFelirat = LabelEgysegar->text();
  a.UgyfelID = ugyfelId_;
  a.TermekID = termekId_;
}

// Prepares the window for display: first page, visible groups and the field that gets the focus. A
// title set beforehand is kept, and the default one is used only if there is none.
void TSzamlaSzuresForm::FormShow() {
  Cim(windowTitle().isEmpty() ? QStringLiteral("Számlák szűrése") : windowTitle());
  PageControl1->setCurrentIndex(0);
  // Called directly because currentChanged is not emitted when the first page was already the
  // current one.
  PageControl1Change();
  const TMainFormState& m = Munkamenet();
  // Without a focus policy the two search buttons are skipped when stepping through the fields;
  // they can still be clicked, and F3 reaches the same functions.
  if (m.EnterNavigacio)
    for (QPushButton* b : {PartnerKeresBtn, TermekKeresBtn}) b->setFocusPolicy(Qt::NoFocus);
  // Without a stored NAVONLINE-USER setting the group is just hidden. Its list is still filled,
  // loaded and saved like the others, so its conditions do not get lost.
  GroupNav->setVisible(!BeallitasOlvas(QStringLiteral("NAVONLINE-USER"), QString()).isEmpty());
  const QString mezoNev = RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Számla szűrés felajánlás mező"),
                                        QStringLiteral("UGYFELNEV"));
  // Picks the field that gets the focus from a text in the registry. TELJESITES leads to
  // Datumok[2], the start of the fulfilment period, and an unknown text to Datumok[0], the start
  // of the issue date. The casts give the branches a common type, which the conditional operator
  // needs.
  QWidget* fokusz = mezoNev == QLatin1String("UGYFELNEV")    ? static_cast<QWidget*>(EditUgyfelnev)
                    : mezoNev == QLatin1String("SZAMLASZAM") ? static_cast<QWidget*>(EditSzamlaszam)
                    : mezoNev == QLatin1String("TELJESITES") ? static_cast<QWidget*>(Datumok[2])
                                                             : static_cast<QWidget*>(Datumok[0]);
  if (fokusz->isEnabled()) fokusz->setFocus();
}

void TSzamlaSzuresForm::PageControl1Change() {
  if (PageControl1->currentIndex() == 0) PartnerKeresBtn->raise();
  if (PageControl1->currentIndex() == 1) TermekKeresBtn->raise();
}

// At least one box has to be ticked in each of the two groups, invoice kind and settlement;
// otherwise a warning appears and the window stays open. The check lists are not examined, so an
// empty selection there passes. Accepting stores nothing by itself; the values are read out by
// SzuresAdatokElmentese.
void TSzamlaSzuresForm::RendbenActExecute() {
  if (!CBNormal->isChecked() && !CBStorno->isChecked() && !CBHelyesbito->isChecked() && !CBStornozott->isChecked() &&
      !CBHelyesbitett->isChecked()) {
    Figyelmeztetes(QStringLiteral("Kérem, határozza meg a számla jellegét legalább 1 szempont szerint!"));
    return;
  }
  if (!CBKiegyenlitett->isChecked() && !CBKeskiegyenlitett->isChecked() && !CBKintlevoseg->isChecked() &&
      !CBLejartKintlevoseg->isChecked() && !CBTulfizetes->isChecked()) {
    Figyelmeztetes(QStringLiteral("Kérem, határozza meg a kiegyenlítés jellegét legalább 1 szempont szerint!"));
    return;
  }
  accept();
}

void TSzamlaSzuresForm::SzuresKiActExecute() {
  TSzamlaSzuroAdatok a;
  TSzuresCsopArray fiz, nav, pcs, afa, tcs, felh;
  // The arrays go in as payment methods, NAV states, partner groups, VAT rates, product groups,
  // users, but the next call expects a different order. Since they have the same type, a mix-up
  // would compile, so the names have to be matched by hand.
  SzamlaSzuroAdatokAlaphelyzet(a, fiz, nav, pcs, afa, tcs, felh);
  SzuresAdatokBetoltese(a, fiz, felh, tcs, afa, pcs, nav);
  // Whatever ticks the defaults brought, the rows of the six lists end up unticked. This must
  // follow the load, which rebuilds the lists. The window stays open, and the cleared conditions
  // still have to be confirmed with OK.
  for (QListWidget* l : {ListFizmod, ListNav, ListPartnerCsop, ListAfa, ListTermekCsop, ListFelhasznalo})
    for (int i = 0; i < l->count(); ++i) l->item(i)->setCheckState(Qt::Unchecked);
}

namespace {
// Opens a register as a picker; true with the chosen id and name.
bool valasztas(QWidget* szulo, const char* jog, const char* ablak, const char* valaszto, const char* nevMezo, int id,
               const QString& keresendo, int& ujId, QString& ujNev) {
  if (!Jogosultsag(QString::fromLatin1(jog))) return false;
  QString cim;
  // A register already open in the background is not opened a second time as a picker; the user
  // gets a warning with the title of that window and the search ends.
  if (ablakNyitva(QString::fromLatin1(ablak), cim)) {
    HatterbenNyitvaFigyelmeztetes(cim);
    return false;
  }
  // With a picked record its id is passed and the search text stays empty; with id 0 the text
  // typed so far is passed instead, so the search can start from it.
  const QVariantMap v =
      ParameteresAblakMegnyitas(QString::fromLatin1(valaszto), szulo, {id, id == 0 ? keresendo : QString()}).toMap();
  // An empty answer or an id of 0 or less counts as no choice. The output parameters are then
  // untouched, and the callers return before changing their fields.
  if (v.isEmpty() || v.value(QStringLiteral("ID")).toInt() <= 0) return false;
  ujId = v.value(QStringLiteral("ID")).toInt();
  ujNev = v.value(QString::fromLatin1(nevMezo)).toString();
  return true;
}
}  // namespace

void TSzamlaSzuresForm::PartnerKeresesExecute() {
  int id = 0;
  QString nev;
  if (!valasztas(this, "PARTNERNYILV_BELEP", "PartnernyilvForm", kPartnerValaszto, "SZLANEV", ugyfelId_,
                 EditUgyfelnev->text(), id, nev))
    return;
  // The id has to be set last. Both the new text and the switch to mode 3 ("törzsből:") fire the
  // change handlers, which reset ugyfelId_ to 0; setting it earlier would lose the choice and
  // leave just the name.
  EditUgyfelnev->setText(nev);
  UgyfelnevMod->setCurrentIndex(3);
  ugyfelId_ = id;
}

void TSzamlaSzuresForm::TermekKeresesExecute() {
  int id = 0;
  QString nev;
  // The product register's picker of the line editor, when its library installed one.
  TermekValaszto v = TermekValasztoCsere(nullptr);
  // The call above passes null just to learn which picker is installed, so it has to be put back
  // right away, before any of the returns below.
  TermekValasztoCsere(v);
  if (v) {
    if (!Jogosultsag(QStringLiteral("TERMEKNYILV_BELEP"))) return;
    TermekValasztas t;
    // The same rule as in the other picker: a product already chosen is passed by its id, and the
    // typed name is given as search text only when there is none.
    t.ValasztottID = termekId_;
    if (termekId_ == 0) t.KeresettNev = EditTermeknev->text();
    id = v(this, t);
    if (id <= 0) return;
    // This picker returns just an id, so the name is read from the table; in the other branch the
    // name comes back along with the id.
    nev = DataModule1().MainConnection.scalar(QStringLiteral("select megnevezes from termek where id=?"), {id}).toString();
  } else if (!valasztas(this, "TERMEKNYILV_BELEP", "TermeknyilvForm", kTermekValaszto, "MEGNEVEZES", termekId_,
                        EditTermeknev->text(), id, nev)) {
    return;
  }
  // Name, match mode, then id, for the same reason as with the partner: the first two reset
  // termekId_.
  EditTermeknev->setText(nev);
  TermeknevMod->setCurrentIndex(3);
  termekId_ = id;
}

// Writes a ready-made period into one pair of date fields: par 3 gives Datumok[4] and Datumok[5],
// the payment deadline. A par outside 1 to 4 would index past the array and is ignored.
void TSzamlaSzuresForm::IdoszakValasztas(int par, const QString& kod) {
  if (par < 1 || par > 4) return;
  QDateTime tol, ig;  // no reference date: the current year
  IdoszakBeallit(tol, ig, kod);
  // If either end is not valid, both fields keep their earlier dates, so a period is never set
  // halfway.
  if (!tol.isValid() || !ig.isValid()) return;
  Datumok[2 * (par - 1)]->setDate(tol.date());
  Datumok[2 * (par - 1) + 1]->setDate(ig.date());
}
