/*
 * Builds the filter window for performance certificates and turns its controls into SQL fragments
 * with matching Hungarian descriptions. TigSzuroLetrehozas creates the window in its neutral
 * state, FormShow loads the group arrays once and passes them to the tick lists, and RendbenClick
 * reads the ticks back before accepting. TigSzuresFeltetelek serves a list of certificates and
 * TigTetelSzuresFeltetelek a list of their lines; both go through FejFeltetelek and
 * TetelFeltetelek. Those read text, amounts and dates straight from the controls, but group ticks
 * from the arrays. A zero amount, the minimum date and a zero picked id stand for "not set".
 */
#include "certificates/tigszures.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include "certificates/tigkiallit.h"
#include "core/common_idoszak.h"
#include "core/dmunit.h"
#include "core/jogosultsag.h"
#include "platform/widgets/datumszerkeszto.h"
#include "core/mainform_state.h"
#include "core/registry.h"
#include "invoicing/szamlakiallittetel.h"

namespace {
// The position in the list is what the condition builders receive, so the order must not change.
// Index 3, "törzsből:", is compared by number and means that a record was picked by its id.
const QStringList kSzovegModok = {QStringLiteral("kezdődik:"), QStringLiteral("pontosan:"), QStringLiteral("tartalmazza:"),
                                  QStringLiteral("törzsből:")};
// Index 1 means "contains" here but "exactly" in kSzovegModok, so default indexes cannot be
// carried over from one list to the other.
const QStringList kReszModok = {QStringLiteral("kezdődik:"), QStringLiteral("tartalmazza:")};

QComboBox* Mod(QWidget* p, const char* nev, const QStringList& modok) {
  auto* c = new QComboBox(p);
  c->setObjectName(QString::fromLatin1(nev));
  c->addItems(modok);
  // "tartalmazza:" is read whole, beside its arrow.
  c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // "tartalmazza:" has 12 characters, so 13 leaves one to spare.
  c->setMinimumContentsLength(13);
  return c;
}
QLineEdit* Szoveg(QWidget* p, const char* nev, int hossz) {
  auto* e = new QLineEdit(p);
  e->setObjectName(QString::fromLatin1(nev));
  e->setMaxLength(hossz);
  return e;
}
// An amount bound: zero is no bound and shows empty.
class Hatarmezo : public QDoubleSpinBox {
 public:
  using QDoubleSpinBox::QDoubleSpinBox;
  // A bound of 0 gives an empty number part; the spin box still adds the suffix itself, so " Ft"
  // stays visible.
  QString textFromValue(double v) const override { return v == 0 ? QString() : QDoubleSpinBox::textFromValue(v); }
  double valueFromText(const QString& t) const override {
    // An emptied field gives 0, which Hatar then treats as no bound.
    return cleanText().isEmpty() ? 0 : QDoubleSpinBox::valueFromText(t);
  }
  QValidator::State validate(QString& t, int& pos) const override {
    // QDoubleSpinBox rates an empty text as merely intermediate and would bring back the previous
    // number on leaving the field. Accepting it lets the user delete a bound.
    return cleanTextOf(t).isEmpty() ? QValidator::Acceptable : QDoubleSpinBox::validate(t, pos);
  }

 private:
  QString cleanTextOf(QString t) const {
    // For a field showing just " Ft" this leaves an empty string. With no suffix, endsWith is true
    // for the empty string and chop(0) removes nothing.
    if (t.endsWith(suffix())) t.chop(suffix().size());
    return t.trimmed();
  }
};

QDoubleSpinBox* Szam(QWidget* p, const char* nev, int tizedes, const QString& utotag) {
  auto* e = new Hatarmezo(p);
  e->setObjectName(QString::fromLatin1(nev));
  // The default range of a double spin box ends at 99.99 and starts at 0, so larger or negative
  // bounds would be clamped without this.
  e->setRange(-1e12, 1e12);
  // Hatar formats the bound with this same number of decimals, so the setting also shapes the text
  // that reaches the condition.
  e->setDecimals(tizedes);
  e->setGroupSeparatorShown(true);
  e->setButtonSymbols(QAbstractSpinBox::NoButtons);
  e->setAlignment(Qt::AlignRight);
  e->setSuffix(utotag);
  return e;
}
QDateEdit* Datum(QWidget* p, const char* nev) {
  auto* e = new DatumSzerkeszto(p);
  e->setObjectName(QString::fromLatin1(nev));
  return e;
}
// Gives the bound as plain text for SzuresSzamTartomany, or an empty string for no bound.
// QString::number ignores the locale and 'f' avoids an exponent, so 1250000 with two decimals
// becomes "1250000.00", without the group separators seen on screen. A bound of exactly zero
// cannot be expressed.
QString Hatar(const QDoubleSpinBox* e) {
  return e->value() == 0 ? QString() : QString::number(e->value(), 'f', e->decimals());
}
// The minimum date is the marker for an empty field, set by SzuresTorlese; it is passed on as a
// null QDate.
QDate DatumErtek(const QDateEdit* e) { return e->date() == e->minimumDate() ? QDate() : e->date(); }
// A range pair on one row of a form.
QWidget* Par(QWidget* p, QWidget* a, QWidget* b) {
  // The constructor casts this widget's layout to QHBoxLayout to append the period button to the
  // date row, so the layout type here must stay the same.
  auto* w = new QWidget(p);
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(a, 1);
  l->addWidget(new QLabel(QStringLiteral("–"), w));
  l->addWidget(b, 1);
  return w;
}
QWidget* ModSor(QWidget* p, QComboBox* mod, QWidget* mezo) {
  auto* w = new QWidget(p);
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(mod);
  l->addWidget(mezo, 1);
  return w;
}
QWidget* Lista(QWidget* p, QListWidget* lista, const QString& cim) {
  auto* w = new QWidget(p);
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(new QLabel(cim, w));
  l->addWidget(lista, 1);
  auto* gombok = new QHBoxLayout;
  auto* mind = new QPushButton(QStringLiteral("Mind kijelöl"), w);
  auto* inverz = new QPushButton(QStringLiteral("Inverz"), w);
  // The list is the context object of both connections, so they end with it and the captured
  // pointer is not used afterwards.
  QObject::connect(mind, &QPushButton::clicked, lista, [lista] { ListaMindBejelol(lista); });
  QObject::connect(inverz, &QPushButton::clicked, lista, [lista] { ListaInvertal(lista); });
  gombok->addWidget(mind);
  gombok->addWidget(inverz);
  l->addLayout(gombok);
  return w;
}
}  // namespace

// Creates the controls and connections but neither sets the default modes nor loads the group
// lists; SzuresTorlese and FormShow do that. The numbers of decimals are taken from the session
// here, so a later change of them does not reach an existing window.
TTigszuresForm::TTigszuresForm(QWidget* parent) : TAblak(QStringLiteral("TigszuresForm"), parent) {
  Cim(QStringLiteral("Teljesítési igazolások szűrése"));
  FejlecKep(QStringLiteral("BigSzures"));
  SugoTemakor(QStringLiteral("altalanos_kezeles.htm#szűrés"));
  const TMainFormState& m = Munkamenet();
  Lapok = new QTabWidget(Tartalom());
  Lapok->setObjectName(QStringLiteral("Lapok"));
  Lapok->setMinimumWidth(780);  // all three tabs readable
  TartalomLayout()->addWidget(Lapok);

  auto* bizonylat = new QWidget(Lapok);
  auto* fb = new QFormLayout(bizonylat);
  // Tight rows: the window must fit a 600-pixel screen with its title bar.
  fb->setVerticalSpacing(2);
  sorszamtol = Szoveg(bizonylat, "sorszamtol", 6);
  sorszamig = Szoveg(bizonylat, "sorszamig", 6);
  // The pattern also accepts an empty text, which leaves that end of the range open.
  for (QLineEdit* e : {sorszamtol, sorszamig}) e->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,6}"), e));
  fb->addRow(QStringLiteral("Sorszám:"), Par(bizonylat, sorszamtol, sorszamig));
  ugyfelnevszurmod = Mod(bizonylat, "ugyfelnevszurmod", kSzovegModok);
  ugyfelnev = Szoveg(bizonylat, "ugyfelnev", 100);
  fb->addRow(QStringLiteral("Partner neve:"), ModSor(bizonylat, ugyfelnevszurmod, ugyfelnev));
  teljesitestol = Datum(bizonylat, "teljesitestol");
  teljesitesig = Datum(bizonylat, "teljesitesig");
  IdoszakBtn = new QPushButton(QStringLiteral("Gyakran használt időszakok"), bizonylat);
  IdoszakBtn->setObjectName(QStringLiteral("IdoszakBtn"));
  auto* idoszakMenu = new QMenu(IdoszakBtn);
  const QStringList honapok = {"Január", "Február", "Március", "Április", "Május", "Június",
                               "Július", "Augusztus", "Szeptember", "Október", "November", "December"};
  // The month codes are padded to two digits: i = 0 gives "HO01" and i = 11 gives "HO12". The
  // quarters below use "N1" to "N4" without padding.
  for (int i = 0; i < 12; ++i)
    idoszakMenu->addAction(honapok[i], this, [this, i] { Idoszak(QStringLiteral("HO%1").arg(i + 1, 2, 10, QLatin1Char('0'))); });
  idoszakMenu->addSeparator();
  for (int i = 1; i <= 4; ++i)
    idoszakMenu->addAction(QStringLiteral("%1. negyedév").arg(i), this, [this, i] { Idoszak(QStringLiteral("N%1").arg(i)); });
  idoszakMenu->addAction(QStringLiteral("1. félév"), this, [this] { Idoszak(QStringLiteral("F1")); });
  idoszakMenu->addAction(QStringLiteral("2. félév"), this, [this] { Idoszak(QStringLiteral("F2")); });
  idoszakMenu->addAction(QStringLiteral("Teljes év"), this, [this] { Idoszak(QStringLiteral("EV")); });
  IdoszakBtn->setMenu(idoszakMenu);
  auto* datumok = Par(bizonylat, teljesitestol, teljesitesig);
  // The cast is unchecked and relies on Par creating a QHBoxLayout.
  static_cast<QHBoxLayout*>(datumok->layout())->addWidget(IdoszakBtn);
  fb->addRow(QStringLiteral("Teljesítés dátuma:"), datumok);
  const int veg = m.VegosszegTizedes;
  nettoartol = Szam(bizonylat, "nettoartol", veg, " Ft");
  nettoarig = Szam(bizonylat, "nettoarig", veg, " Ft");
  afatol = Szam(bizonylat, "afatol", veg, " Ft");
  afaig = Szam(bizonylat, "afaig", veg, " Ft");
  bruttoartol = Szam(bizonylat, "bruttoartol", veg, " Ft");
  bruttoarig = Szam(bizonylat, "bruttoarig", veg, " Ft");
  fb->addRow(QStringLiteral("Nettó végösszeg:"), Par(bizonylat, nettoartol, nettoarig));
  fb->addRow(QStringLiteral("ÁFA:"), Par(bizonylat, afatol, afaig));
  fb->addRow(QStringLiteral("Bruttó végösszeg:"), Par(bizonylat, bruttoartol, bruttoarig));
  felsomegjegyzesszurmod = Mod(bizonylat, "felsomegjegyzesszurmod", kReszModok);
  felsomegjegyzes = Szoveg(bizonylat, "felsomegjegyzes", 100);
  alsomegjegyzesszurmod = Mod(bizonylat, "alsomegjegyzesszurmod", kReszModok);
  alsomegjegyzes = Szoveg(bizonylat, "alsomegjegyzes", 100);
  fb->addRow(QStringLiteral("Felső megjegyzés:"), ModSor(bizonylat, felsomegjegyzesszurmod, felsomegjegyzes));
  fb->addRow(QStringLiteral("Alsó megjegyzés:"), ModSor(bizonylat, alsomegjegyzesszurmod, alsomegjegyzes));
  // FejFeltetelek tests these by position: 0 requires an invoice, 1 requires that there is none,
  // and 2 adds no condition.
  ComboSzamlaKeszult = Mod(bizonylat, "ComboSzamlaKeszult", {QStringLiteral("Igen"), QStringLiteral("Nem"), QStringLiteral("Mindegy")});
  celszamlaszam = Szoveg(bizonylat, "celszamlaszam", 13);
  celszamlaszamLabel = new QLabel(QStringLiteral("Számlaszám:"), bizonylat);
  auto* keszult = new QWidget(bizonylat);
  auto* kl = new QHBoxLayout(keszult);
  kl->setContentsMargins(0, 0, 0, 0);
  kl->addWidget(ComboSzamlaKeszult);
  kl->addWidget(celszamlaszamLabel);
  kl->addWidget(celszamlaszam, 1);
  fb->addRow(QStringLiteral("Számla készült?"), keszult);
  // An invoice number makes sense only with "Igen". The signal comes only when the index changes,
  // so SzuresTorlese and FormShow set the visibility themselves as well.
  connect(ComboSzamlaKeszult, &QComboBox::currentIndexChanged, this, [this](int i) {
    celszamlaszam->setVisible(i == 0);
    celszamlaszamLabel->setVisible(i == 0);
  });
  Lapok->addTab(bizonylat, QStringLiteral("Bizonylat szerint [ Alt+B ]"));

  auto* tetelek = new QWidget(Lapok);
  auto* ft = new QFormLayout(tetelek);
  ft->setVerticalSpacing(2);
  termeknevszurmod = Mod(tetelek, "termeknevszurmod", kSzovegModok);
  termeknev = Szoveg(tetelek, "termeknev", 100);
  ft->addRow(QStringLiteral("Szolgáltatás/cikk neve:"), ModSor(tetelek, termeknevszurmod, termeknev));
  // Drops "törzsből:", because the code, Vtsz and unit fields have no picked id behind them.
  const QStringList harom = kSzovegModok.mid(0, 3);
  termekkodszurmod = Mod(tetelek, "termekkodszurmod", harom);
  termekkod = Szoveg(tetelek, "termekkod", 20);
  vtszszurmod = Mod(tetelek, "vtszszurmod", harom);
  vtsz = Szoveg(tetelek, "vtsz", 15);
  Meeszurmod = Mod(tetelek, "Meeszurmod", harom);
  Mee = Szoveg(tetelek, "Mee", 15);
  tetelmegjegyzesszurmod = Mod(tetelek, "tetelmegjegyzesszurmod", kReszModok);
  tetelmegjegyzes = Szoveg(tetelek, "tetelmegjegyzes", 100);
  ft->addRow(QStringLiteral("Termékkód:"), ModSor(tetelek, termekkodszurmod, termekkod));
  ft->addRow(QStringLiteral("Vtsz/Szj/Teszor:"), ModSor(tetelek, vtszszurmod, vtsz));
  ft->addRow(QStringLiteral("Mennyiségi egység:"), ModSor(tetelek, Meeszurmod, Mee));
  ft->addRow(QStringLiteral("Tétel megjegyzés:"), ModSor(tetelek, tetelmegjegyzesszurmod, tetelmegjegyzes));
  mennyisegtol = Szam(tetelek, "mennyisegtol", m.MennyisegTizedes, QString());
  mennyisegig = Szam(tetelek, "mennyisegig", m.MennyisegTizedes, QString());
  egysegartol = Szam(tetelek, "egysegartol", m.EgysegarTizedes, " Ft");
  egysegarig = Szam(tetelek, "egysegarig", m.EgysegarTizedes, " Ft");
  tetelnettotol = Szam(tetelek, "tetelnettotol", m.ReszosszegTizedes, " Ft");
  tetelnettoig = Szam(tetelek, "tetelnettoig", m.ReszosszegTizedes, " Ft");
  tetelafatol = Szam(tetelek, "tetelafatol", m.ReszosszegTizedes, " Ft");
  tetelafaig = Szam(tetelek, "tetelafaig", m.ReszosszegTizedes, " Ft");
  tetelbruttotol = Szam(tetelek, "tetelbruttotol", m.ReszosszegTizedes, " Ft");
  tetelbruttoig = Szam(tetelek, "tetelbruttoig", m.ReszosszegTizedes, " Ft");
  kedvezmenytol = Szam(tetelek, "kedvezmenytol", 2, " %");
  kedvezmenyig = Szam(tetelek, "kedvezmenyig", 2, " %");
  // This caption is also state: TetelFeltetelek compares its text to choose between the net and
  // the gross unit price column.
  egysegarfelirat = new QLabel(QStringLiteral("Nettó egységár:"), tetelek);
  egysegarfelirat->setObjectName(QStringLiteral("egysegarfelirat"));
  ft->addRow(QStringLiteral("Mennyiség:"), Par(tetelek, mennyisegtol, mennyisegig));
  ft->addRow(egysegarfelirat, Par(tetelek, egysegartol, egysegarig));
  ft->addRow(QStringLiteral("Tétel nettó összege:"), Par(tetelek, tetelnettotol, tetelnettoig));
  ft->addRow(QStringLiteral("Tétel ÁFA összege:"), Par(tetelek, tetelafatol, tetelafaig));
  ft->addRow(QStringLiteral("Tétel bruttó összege:"), Par(tetelek, tetelbruttotol, tetelbruttoig));
  ft->addRow(QStringLiteral("Kedvezmény:"), Par(tetelek, kedvezmenytol, kedvezmenyig));
  // Stays empty until FormShow fills it from Afakulcsok.
  AfakulcsCLB = new QListWidget(tetelek);
  AfakulcsCLB->setObjectName(QStringLiteral("AfakulcsCLB"));
  AfakulcsCLB->setMaximumHeight(90);
  ft->addRow(Lista(tetelek, AfakulcsCLB, QStringLiteral("ÁFA kulcsok")));
  Lapok->addTab(tetelek, QStringLiteral("Bizonylaton lévő tételek szerint [ Alt+T ]"));

  auto* csop = new QWidget(Lapok);
  auto* cl = new QHBoxLayout(csop);
  Partnercsop1CLB = new QListWidget(csop);
  Partnercsop1CLB->setObjectName(QStringLiteral("Partnercsop1CLB"));
  Termekcsop1CLB = new QListWidget(csop);
  Termekcsop1CLB->setObjectName(QStringLiteral("Termekcsop1CLB"));
  FelhasznalokCLB = new QListWidget(csop);
  FelhasznalokCLB->setObjectName(QStringLiteral("FelhasznalokCLB"));
  cl->addWidget(Lista(csop, Partnercsop1CLB, QStringLiteral("Partnercsoport")));
  cl->addWidget(Lista(csop, Termekcsop1CLB, QStringLiteral("Termékcsoport")));
  cl->addWidget(Lista(csop, FelhasznalokCLB, QStringLiteral("Felhasználó")));
  Lapok->addTab(csop, QStringLiteral("Csoportosítás szerint [ Alt+C ]"));
  // The numbers are tab positions and must follow the order of the addTab calls; KeresesClick
  // depends on that order too.
  for (auto [i, k] : {std::pair{0, Qt::Key_B}, {1, Qt::Key_T}, {2, Qt::Key_C}}) {
    auto* a = new QAction(this);
    a->setShortcut(QKeySequence(Qt::ALT | k));
    connect(a, &QAction::triggered, Lapok, [this, i] { Lapok->setCurrentIndex(i); });
    addAction(a);
  }

  // Typing into a name or changing its mode forgets the picked id.
  connect(ugyfelnev, &QLineEdit::textEdited, this, [this] { UgyfelID = 0; });
  // The signals textEdited and activated come from user actions only. When the code itself calls
  // setText or setCurrentIndex, as PartnerElore, TermekElore and KeresesClick do, the id is kept.
  connect(ugyfelnevszurmod, &QComboBox::activated, this, [this] { UgyfelID = 0; });
  connect(termeknev, &QLineEdit::textEdited, this, [this] { TermekID = 0; });
  connect(termeknevszurmod, &QComboBox::activated, this, [this] { TermekID = 0; });

  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(Qt::Key_Escape));
  RendbenBtn = Gomb(QStringLiteral("RendbenBtn"), QStringLiteral("&Rendben [F10]"), QKeySequence(Qt::Key_F10));
  SzuresKiBtn = Gomb(QStringLiteral("SzuresKiBtn"), QStringLiteral("Szűrés KI [Shift+F4]"), QKeySequence(Qt::SHIFT | Qt::Key_F4));
  KeresesBtn = Gomb(QStringLiteral("KeresesBtn"), QStringLiteral("Keresés [F3]"), QKeySequence(Qt::Key_F3));
  MegerositoGomb(RendbenBtn);
  connect(RendbenBtn, &QPushButton::clicked, this, &TTigszuresForm::RendbenClick);
  connect(MegseBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(SzuresKiBtn, &QPushButton::clicked, this, &TTigszuresForm::SzuresKiClick);
  connect(KeresesBtn, &QPushButton::clicked, this, &TTigszuresForm::KeresesClick);
}

// Puts the filter into the state that adds no condition. It clears the ticks in the arrays but not
// in the list widgets: before showing, FormShow passes the arrays on, and in an open window
// SzuresKiClick clears the widgets.
void TTigszuresForm::SzuresTorlese() {
  for (TSzuresCsopArray* t : {&PartnerCsoportok, &Afakulcsok, &TermekCsoportok, &Felhasznalok})
    for (TSzuresCsopRecord& r : *t) r.Bejelolt = false;
  for (QLineEdit* e : {sorszamtol, sorszamig, ugyfelnev, felsomegjegyzes, alsomegjegyzes, celszamlaszam, termeknev, termekkod,
                       vtsz, Mee, tetelmegjegyzes})
    e->clear();
  // DatumErtek reads the minimum date as no date.
  for (QDateEdit* e : {teljesitestol, teljesitesig}) e->setDate(e->minimumDate());
  for (QDoubleSpinBox* e : {nettoartol, nettoarig, afatol, afaig, bruttoartol, bruttoarig, mennyisegtol, mennyisegig, egysegartol,
                            egysegarig, tetelnettotol, tetelnettoig, tetelafatol, tetelafaig, tetelbruttotol, tetelbruttoig,
                            kedvezmenytol, kedvezmenyig})
    e->setValue(0);
  UgyfelID = TermekID = 0;
  UgyfelIDesNev = TermekIDesNev = false;
  ugyfelnevszurmod->setCurrentIndex(0);
  termeknevszurmod->setCurrentIndex(0);
  // Product code and unit start with "pontosan:", while the names and the Vtsz start with
  // "kezdődik:".
  termekkodszurmod->setCurrentIndex(1);
  vtszszurmod->setCurrentIndex(0);
  Meeszurmod->setCurrentIndex(1);
  // These boxes use kReszModok, so index 1 is "tartalmazza:".
  for (QComboBox* c : {felsomegjegyzesszurmod, alsomegjegyzesszurmod, tetelmegjegyzesszurmod}) c->setCurrentIndex(1);
  ComboSzamlaKeszult->setCurrentIndex(2);
  // Set directly because the index may already have been 2, and then no change signal hides the
  // field.
  celszamlaszam->setVisible(false);
  celszamlaszamLabel->setVisible(false);
  // The setting is read again at each reset and counts as net when it is missing. Both texts
  // matter beyond display, since TetelFeltetelek looks for the exact net caption.
  egysegarfelirat->setText(BeallitasOlvas(QStringLiteral("Bruttóár használat"), QStringLiteral("0")) != QLatin1String("0")
                               ? QStringLiteral("Bruttó egységár:")
                               : QStringLiteral("Nettó egységár:"));
}

// Prepares the window for showing: first tab, group lists, visibility of the invoice number, and
// the starting field.
void TTigszuresForm::FormShow() {
  Lapok->setCurrentIndex(0);
  // The database is queried at the first showing only, and an array that already has records is
  // left alone. Groups added later therefore do not appear in a window that has been shown before.
  if (!listakKitoltve_) {
    listakKitoltve_ = true;
    if (PartnerCsoportok.isEmpty())
      SzuresCsopSQLbol("CSOPORTOK", "tipus='P' and torolt is null", "megnevezes", "id", "megnevezes", PartnerCsoportok, nullptr, true);
    if (Afakulcsok.isEmpty())
      SzuresCsopSQLbol("AFAKULCS", "torolt is null", "kulcs desc, hosszunev", "id", "HOSSZUNEV", Afakulcsok, nullptr, false);
    if (TermekCsoportok.isEmpty())
      SzuresCsopSQLbol("CSOPORTOK", "tipus='T' and torolt is null", "megnevezes", "id", "megnevezes", TermekCsoportok, nullptr, true);
    if (Felhasznalok.isEmpty()) SzuresCsopFelhasznalok(Felhasznalok, nullptr);
  }
  // Done at every showing, not just the first, because SzuresTorlese may have changed the arrays
  // while the window was closed.
  SzuresCsopListaba(PartnerCsoportok, Partnercsop1CLB);
  SzuresCsopListaba(Afakulcsok, AfakulcsCLB);
  SzuresCsopListaba(TermekCsoportok, Termekcsop1CLB);
  SzuresCsopListaba(Felhasznalok, FelhasznalokCLB);
  // With Enter navigation the search button is left out of the Tab order.
  KeresesBtn->setFocusPolicy(Munkamenet().EnterNavigacio ? Qt::ClickFocus : Qt::StrongFocus);
  celszamlaszam->setVisible(ComboSzamlaKeszult->currentIndex() == 0);
  celszamlaszamLabel->setVisible(ComboSzamlaKeszult->currentIndex() == 0);
  // "SZAMLASZAM" leads to the number field, a missing setting or "UGYFELNEV" to the partner name,
  // and any other value to the start date. All three fields are on the first tab, which was
  // selected above, so they can take the focus.
  const QString elso =
      RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Számla szűrés felajánlás mező"), QStringLiteral("UGYFELNEV"));
  (elso == QLatin1String("UGYFELNEV") ? static_cast<QWidget*>(ugyfelnev)
   : elso == QLatin1String("SZAMLASZAM") ? static_cast<QWidget*>(sorszamtol)
                                         : static_cast<QWidget*>(teljesitestol))
      ->setFocus();
}

// The ticks must reach the arrays before accept(), because the condition builders look at the
// arrays and not at the list widgets.
void TTigszuresForm::RendbenClick() {
  SzuresCsopAllapotOlvas(PartnerCsoportok, Partnercsop1CLB);
  SzuresCsopAllapotOlvas(Afakulcsok, AfakulcsCLB);
  SzuresCsopAllapotOlvas(TermekCsoportok, Termekcsop1CLB);
  SzuresCsopAllapotOlvas(Felhasznalok, FelhasznalokCLB);
  accept();
}

// Clears the filter but leaves the window open. The widgets have to be unticked too, otherwise
// RendbenClick would read the old ticks back into the arrays.
void TTigszuresForm::SzuresKiClick() {
  SzuresTorlese();
  for (QListWidget* l : {Partnercsop1CLB, AfakulcsCLB, Termekcsop1CLB, FelhasznalokCLB})
    for (int i = 0; i < l->count(); ++i) l->item(i)->setCheckState(Qt::Unchecked);
}

void TTigszuresForm::TetelListaElsoalaphelyzet() {
  // The start date is emptied first, so the period is applied from the same starting point
  // whatever was entered before. Idoszak, used by the menu, passes the dates as they stand.
  teljesitestol->setDate(teljesitestol->minimumDate());
  IdoszakDatummezokre(teljesitestol, teljesitesig,
                      RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Számla szűrés dátum intervallum"),
                                    QStringLiteral("EV")));
}

// Packs the result of TigTetelSzuresFeltetelek under string keys. The fragments are joined without
// a separator, so each one has to bring its own spaces.
QVariantMap TTigszuresForm::TetelListaFeltetelek() const {
  QString tablak;
  QStringList sql, leiras;
  const bool szurt = TigTetelSzuresFeltetelek(*this, tablak, sql, leiras);
  return {{QStringLiteral("tablak"), tablak},
          {QStringLiteral("feltetelek"), sql.join(QString())},
          {QStringLiteral("leiras"), leiras},
          {QStringLiteral("szurt"), szurt}};
}

// Presets the partner as if it had been picked in the search. The condition needs both mode 3 and
// an id above zero; with id 0 FejFeltetelek falls back to the name text.
void TTigszuresForm::PartnerElore(int id, const QString& nev) {
  ugyfelnev->setText(nev);
  ugyfelnevszurmod->setCurrentIndex(3);
  UgyfelID = id;
}

void TTigszuresForm::TermekElore(int id, const QString& nev) {
  termeknev->setText(nev);
  termeknevszurmod->setCurrentIndex(3);
  TermekID = id;
}

// The reset belongs to creation: the constructor leaves the mode boxes at their first entry, so
// without it "Számla készült?" would stand at "Igen" and filter right away.
TTigszuresForm* TigSzuroLetrehozas(QWidget* szulo) {
  auto* f = new TTigszuresForm(szulo);
  f->SzuresTorlese();
  return f;
}

void TTigszuresForm::Idoszak(const QString& kod) { IdoszakDatummezokre(teljesitestol, teljesitesig, kod); }

// Searches for a partner on the first tab and for a product on the second; on the third tab it
// does nothing.
void TTigszuresForm::KeresesClick() {
  if (Lapok->currentIndex() == 0) {
    // The registered chooser is read by swapping in an empty one, and the next line puts it back.
    // Without that second call later searches would find no chooser.
    PartnerValaszto v = PartnerValasztoCsere({});
    PartnerValasztoCsere(v);
    // With no chooser registered or no right to the partner register, the search ends silently and
    // the filter stays as it was.
    if (!v || !Jogosultsag(QStringLiteral("PARTNERNYILV_BELEP"))) return;
    PartnerValasztas p;
    // A partner already picked is passed by id; otherwise the typed text becomes the name to look
    // for.
    p.ElozoID = UgyfelID;
    if (UgyfelID == 0) p.KeresettNev = ugyfelnev->text();
    const int id = v(this, p);
    // Zero or less means that nothing was chosen, so the earlier partner and text remain.
    if (id <= 0) return;
    // The name is for display: with mode 3 and an id, the condition compares the id and ignores
    // this text.
    ugyfelnev->setText(DataModule1().MainConnection.scalar(QStringLiteral("select szlanev from ugyfel where id=?"), {id}).toString());
    ugyfelnevszurmod->setCurrentIndex(3);
    UgyfelID = id;
  } else if (Lapok->currentIndex() == 1) {
    // The same read-and-put-back swap as for the partner chooser.
    TermekValaszto v = TermekValasztoCsere({});
    TermekValasztoCsere(v);
    if (!v || !Jogosultsag(QStringLiteral("TERMEKNYILV_BELEP"))) return;
    TermekValasztas t;
    t.ValasztottID = TermekID;
    if (TermekID == 0) t.KeresettNev = termeknev->text();
    const int id = v(this, t);
    if (id <= 0) return;
    termeknev->setText(
        DataModule1().MainConnection.scalar(QStringLiteral("select megnevezes from termek where id=?"), {id}).toString());
    termeknevszurmod->setCurrentIndex(3);
    TermekID = id;
  }
}

namespace {
// The two lists read the same controls on their own aliases and with their own captions.
struct FeltetelNevek {
  QString fej, tetel;             // aliases of TELJIGAZOLAS and TELJIGAZOLASTETEL
  QString bizonylat;              // "a bizonylat" / "a teljesítési igazolás"
  QString sorszam, teljesites;    // captions of the number and the date range
};

// Joins alias and column, so "d" and "netto" give "d.netto".
QString Nev(const QString& alias, const char* mezo) { return alias + QLatin1Char('.') + QLatin1String(mezo); }

// The header conditions (from the partner on), true when any was added.
bool FejFeltetelek(const TTigszuresForm& f, QStringList& sql, QStringList& leiras, const FeltetelNevek& n) {
  const QString& d = n.fej;
  bool van = SzuresSzamTartomany(sql, leiras, f.sorszamtol->text(), f.sorszamig->text(), Nev(d, "id"), n.sorszam);
  // A picked partner is matched by id, for example "AND (d.ugyfelid=42) " for id 42. Mode 3
  // without an id goes to the text search instead.
  if (f.ugyfelnevszurmod->currentIndex() == 3 && f.UgyfelID > 0) {
    sql << QStringLiteral("AND (%1=%2) ").arg(Nev(d, "ugyfelid")).arg(f.UgyfelID);
    leiras << QStringLiteral("partner kódja: %1,").arg(f.UgyfelID);
    van = true;
  } else {
    // The |= matters here and below: every call must run because it appends its own condition.
    // With || the calls after the first hit would be skipped.
    van |= SzuresSzoveg(sql, leiras, f.ugyfelnev->text(), f.ugyfelnevszurmod->currentIndex(), Nev(d, "ugyfelnev"),
                        QStringLiteral("a partner neve"));
  }
  // The completion date range of the window is applied to the column "kelt".
  van |= SzuresDatumTartomany(sql, leiras, Nev(d, "kelt"), DatumErtek(f.teljesitestol), DatumErtek(f.teljesitesig), n.teljesites);
  van |= SzuresSzamTartomany(sql, leiras, Hatar(f.nettoartol), Hatar(f.nettoarig), Nev(d, "netto"), n.bizonylat + QStringLiteral(" nettó végösszeg"));
  van |= SzuresSzamTartomany(sql, leiras, Hatar(f.afatol), Hatar(f.afaig), Nev(d, "afa"), n.bizonylat + QStringLiteral(" ÁFA értéke"));
  van |= SzuresSzamTartomany(sql, leiras, Hatar(f.bruttoartol), Hatar(f.bruttoarig), Nev(d, "brutto"),
                             n.bizonylat + QStringLiteral(" bruttó végösszeg"));
  van |= SzuresRTFSzoveg(sql, leiras, f.felsomegjegyzes->text(), f.felsomegjegyzesszurmod->currentIndex(), QStringLiteral("teljigazolas"),
                         Nev(d, "felsomegjegyzes"), n.bizonylat + QStringLiteral(" felső megjegyzése"));
  van |= SzuresRTFSzoveg(sql, leiras, f.alsomegjegyzes->text(), f.alsomegjegyzesszurmod->currentIndex(), QStringLiteral("teljigazolas"),
                         Nev(d, "alsomegjegyzes"), n.bizonylat + QStringLiteral(" alsó megjegyzése"));
  // Refers to the alias u, which exists only if the caller joins ugyfel. Both callers decide on
  // that with SzuresCsopUres over the same array, so the two tests must stay in step.
  van |= SzuresCsopFeltetel(sql, leiras, f.PartnerCsoportok, QStringLiteral("u.csoport1"), QStringLiteral("Partnercsoport"));
  van |= SzuresCsopFeltetel(sql, leiras, f.Felhasznalok, Nev(d, "felhasznalonev"), QStringLiteral("a felhasználó neve"));
  if (f.ComboSzamlaKeszult->currentIndex() == 1) {
    sql << QStringLiteral(" AND (%1 is null) ").arg(Nev(d, "szamlakeszult"));
    leiras << QStringLiteral("a teljesítési igazoláshoz még nem készült számla,");
    van = true;
  } else if (f.ComboSzamlaKeszult->currentIndex() == 0) {
    sql << QStringLiteral(" AND (%1 is not null) ").arg(Nev(d, "szamlakeszult"));
    leiras << QStringLiteral("a teljesítési igazoláshoz már készült számla,");
    // The return value is not needed, as the choice "Igen" is a condition in itself. The number is
    // looked at only in this branch, so a text left in the hidden field has no effect; mode 0 is
    // "kezdődik:".
    SzuresSzoveg(sql, leiras, f.celszamlaszam->text(), 0, Nev(d, "szamlakeszult"),
                 QStringLiteral("a teljesítési igazoláshoz tartozó számlaszám"));
    van = true;
  }
  return van;
}

// The line conditions into `t`; true when a product group is ticked (the product join is needed).
bool TetelFeltetelek(const TTigszuresForm& f, QStringList& t, QStringList& leiras, const QString& dt) {
  // As with the partner, a picked product is matched by id and its name text is ignored.
  if (f.termeknevszurmod->currentIndex() == 3 && f.TermekID > 0) {
    t << QStringLiteral("AND (%1=%2) ").arg(Nev(dt, "termekid")).arg(f.TermekID);
    leiras << QStringLiteral("a szolgáltatás/cikk belső sorszáma: %1,").arg(f.TermekID);
  } else {
    SzuresSzoveg(t, leiras, f.termeknev->text(), f.termeknevszurmod->currentIndex(), Nev(dt, "termeknev"), QStringLiteral("a tétel neve"));
  }
  SzuresSzoveg(t, leiras, f.termekkod->text(), f.termekkodszurmod->currentIndex(), Nev(dt, "termekkod"), QStringLiteral("a tétel termékkódja"));
  SzuresSzoveg(t, leiras, f.vtsz->text(), f.vtszszurmod->currentIndex(), Nev(dt, "vtsz"), QStringLiteral("a Vtsz/Szj/Teszor"));
  SzuresSzoveg(t, leiras, f.Mee->text(), f.Meeszurmod->currentIndex(), Nev(dt, "mee"), QStringLiteral("a tétel mennyiségi egysége"));
  SzuresSzamTartomany(t, leiras, Hatar(f.mennyisegtol), Hatar(f.mennyisegig), Nev(dt, "mennyiseg"),
                      QStringLiteral("a tételnél megadott mennyiség"));
  // The caption set by SzuresTorlese selects the column; rewording it in one place only would send
  // net prices to the gross column.
  if (f.egysegarfelirat->text() == QStringLiteral("Nettó egységár:"))
    SzuresSzamTartomany(t, leiras, Hatar(f.egysegartol), Hatar(f.egysegarig), Nev(dt, "egysegarnetto"),
                        QStringLiteral("a tétel nettó eladási egységára"));
  else
    SzuresSzamTartomany(t, leiras, Hatar(f.egysegartol), Hatar(f.egysegarig), Nev(dt, "egysegarbrutto"),
                        QStringLiteral("a tétel bruttó eladási egységára"));
  SzuresSzamTartomany(t, leiras, Hatar(f.tetelnettotol), Hatar(f.tetelnettoig), Nev(dt, "netto"), QStringLiteral("a tétel nettó összege"));
  SzuresSzamTartomany(t, leiras, Hatar(f.tetelafatol), Hatar(f.tetelafaig), Nev(dt, "afa"), QStringLiteral("a tétel ÁFA értéke"));
  SzuresSzamTartomany(t, leiras, Hatar(f.tetelbruttotol), Hatar(f.tetelbruttoig), Nev(dt, "brutto"), QStringLiteral("a tétel bruttó összege"));
  SzuresSzamTartomany(t, leiras, Hatar(f.kedvezmenytol), Hatar(f.kedvezmenyig), Nev(dt, "kedvezmeny"),
                      QStringLiteral("a tételre adott kedvezmény %-ban"));
  SzuresSzovegResz(t, leiras, f.tetelmegjegyzes->text(), f.tetelmegjegyzesszurmod->currentIndex(), Nev(dt, "megjegyzes"),
                   QStringLiteral("a tételhez fűzött megjegyzés"));
  SzuresCsopFeltetel(t, leiras, f.Afakulcsok, Nev(dt, "afakod"), QStringLiteral("a tétel ÁFA kulcsa"));
  // Only the product group result is returned, since it refers to the alias t and so needs the
  // termek join. Whether there was any line condition is seen by the callers from the list being
  // non-empty.
  return SzuresCsopFeltetel(t, leiras, f.TermekCsoportok, QStringLiteral("t.csoport1"), QStringLiteral("Termékcsoport"));
}
}  // namespace

// The result continues a query whose from list ends with the certificate header under the alias d:
// it may open with a further table and brings its own "where". Returns whether any condition was
// added.
bool TigSzuresFeltetelek(const TTigszuresForm& f, QStringList& sql, QStringList& leiras) {
  const FeltetelNevek n{QStringLiteral("d"), QStringLiteral("dt"), QStringLiteral("a bizonylat"),
                        QStringLiteral("a bizonylat sorszáma"), QStringLiteral("a teljesítés napja")};
  // Opens the where clause in both cases, so that each later fragment can start with AND. An empty
  // filter gives just "where d.id>0 ".
  sql << (SzuresCsopUres(f.PartnerCsoportok) ? QStringLiteral("where d.id>0 ") : QStringLiteral(",ugyfel u where u.id=d.ugyfelid "));
  bool van = FejFeltetelek(f, sql, leiras, n);
  QStringList t;
  const bool termekCsop = TetelFeltetelek(f, t, leiras, n.tetel);
  // A subselect lets a certificate appear once even if several of its lines match. All line
  // conditions must hold for the same line. For product id 7 the inner part ends in "where
  // dt.fejid>0 AND (dt.termekid=7) ".
  if (!t.isEmpty()) {
    sql << QStringLiteral("AND (d.id in (select dt.fejid from teljigazolastetel dt ")
        << (termekCsop ? QStringLiteral(",termek t where t.id=dt.termekid ") : QStringLiteral("where dt.fejid>0 ")) << t
        << QStringLiteral(")) ");
    van = true;
  }
  return van;
}

// Here header and lines are joined directly, so the result has a row for each matching line. The
// extra tables are returned apart in `tablak`, to go into the from list after the aliases sz and
// szt.
bool TigTetelSzuresFeltetelek(const TTigszuresForm& f, QString& tablak, QStringList& sql, QStringList& leiras) {
  const FeltetelNevek n{QStringLiteral("sz"), QStringLiteral("szt"), QStringLiteral("a teljesítési igazolás"),
                        QStringLiteral("a teljesítési igazolás belső sorszáma"), QStringLiteral("a teljesítés dátuma")};
  // The header conditions are collected separately because the join clause must come first in
  // `sql`, while which joins are needed is known only later.
  QStringList fej, t;
  bool van = FejFeltetelek(f, fej, leiras, n);
  const bool termekCsop = TetelFeltetelek(f, t, leiras, n.tetel);
  van |= !t.isEmpty();
  const bool partnerCsop = !SzuresCsopUres(f.PartnerCsoportok);
  // Each table brings its leading comma, so both groups ticked give ",ugyfel u ,termek t " and
  // none gives an empty string.
  tablak = (partnerCsop ? QStringLiteral(",ugyfel u ") : QString()) + (termekCsop ? QStringLiteral(",termek t ") : QString());
  sql << QStringLiteral("where sz.id=szt.fejid ");
  // Each added table needs its join condition; without it every row would be repeated for every
  // partner or product.
  if (partnerCsop) sql << QStringLiteral("AND u.id=sz.ugyfelid ");
  if (termekCsop) sql << QStringLiteral("AND t.id=szt.termekid ");
  sql << fej << t;
  return van;
}
