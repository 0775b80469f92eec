/*
 * Builds the chart's filter dialog and turns its widgets into the plain filter record the
 * statistics take. Texts, dates and modes live in the widgets, while the ticks of the five check
 * lists are kept in arrays beside the list widgets. FormShow fills an array that is still empty
 * and puts the stored ticks on the lists; RendbenActExecute reads the ticks back into the arrays
 * before it accepts. Adatok() copies the arrays, so a tick made in the dialog reaches the chart
 * only after that step.
 */
#include "reports/grafikonszures.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>

#include "core/common_idoszak.h"
#include "core/registry.h"
#include "platform/widgets/datumszerkeszto.h"
#include "invoicing/szurescommon.h"

namespace {

// Stands for "no date": a QDateEdit always holds some valid date, so one day is reserved for it.
// DatumMezo, DatumErtek and SzuresTorlese must agree on this value.
const QDate kUresDatum(1979, 12, 31);

// The item order is the mode number, since Adatok() passes on currentIndex() as it is: 0
// "kezdődik", 1 "pontosan", 2 "tartalmazza", 3 "törzsből". The optional item comes last so that
// the other numbers stay the same in every combo.
QComboBox* ModCombo(QWidget* szulo, bool torzsbol) {
  auto* c = new QComboBox(szulo);
  c->addItems({QStringLiteral("kezdődik:"), QStringLiteral("pontosan:"), QStringLiteral("tartalmazza:")});
  if (torzsbol) c->addItem(QStringLiteral("törzsből:"));
  return c;
}

QDateEdit* DatumMezo(QWidget* szulo) { return new DatumSzerkeszto(szulo, kUresDatum); }

// Turns the reserved day back into an invalid QDate: 1979-12-31 reads as no date, 2024-01-01
// passes unchanged.
QDate DatumErtek(const QDateEdit* d) { return d->date() == kUresDatum ? QDate() : d->date(); }

}  // namespace

TGrafikonSzuresForm::TGrafikonSzuresForm(QWidget* parent) : TAblak(QStringLiteral("GrafikonSzuresForm"), parent) {
  Cim(QStringLiteral("Szűrés"));
  SugoTemakor(QStringLiteral("altalanos_kezeles.htm#szűrés"));
  Lapok = new QTabWidget(Tartalom());
  TartalomLayout()->addWidget(Lapok);

  auto* alap = new QWidget(Lapok);
  auto* racs = new QGridLayout(alap);
  DatumCombo = new QComboBox(alap);
  DatumCombo->addItems({QStringLiteral("Számla kelte:"), QStringLiteral("Teljesítés dátuma:")});
  DatumTol = DatumMezo(alap);
  DatumIg = DatumMezo(alap);
  IdoszakBtn = new QPushButton(QStringLiteral("..."), alap);
  IdoszakBtn->setToolTip(QStringLiteral("Gyakran használt időszakok"));
  auto* menu = new QMenu(IdoszakBtn);
  const QStringList honapok = {"Január", "Február", "Március", "Április", "Május", "Június",
                               "Július", "Augusztus", "Szeptember", "Október", "November", "December"};
  // The codes carry two digits: i = 0 gives "HO01", i = 11 gives "HO12". Each action captures its
  // code by value because it runs after the loop variable is gone.
  for (int i = 0; i < 12; ++i) {
    const QString kod = QStringLiteral("HO%1").arg(i + 1, 2, 10, QLatin1Char('0'));
    menu->addAction(honapok.at(i), this, [this, kod] { Idoszak(kod); });
  }
  menu->addSeparator();
  for (int i = 1; i <= 4; ++i)
    menu->addAction(QStringLiteral("%1. negyedév").arg(i), this, [this, i] { Idoszak(QStringLiteral("N%1").arg(i)); });
  menu->addSeparator();
  menu->addAction(QStringLiteral("1. félév"), this, [this] { Idoszak(QStringLiteral("F1")); });
  menu->addAction(QStringLiteral("2. félév"), this, [this] { Idoszak(QStringLiteral("F2")); });
  menu->addAction(QStringLiteral("Teljes év"), this, [this] { Idoszak(QStringLiteral("EV")); });
  IdoszakBtn->setMenu(menu);
  auto* datumSor = new QHBoxLayout;
  datumSor->addWidget(DatumTol);
  datumSor->addWidget(new QLabel(QStringLiteral("-tól"), alap));
  datumSor->addWidget(DatumIg);
  datumSor->addWidget(new QLabel(QStringLiteral("-ig"), alap));
  datumSor->addWidget(IdoszakBtn);
  datumSor->addStretch();
  racs->addWidget(DatumCombo, 0, 0);
  racs->addLayout(datumSor, 0, 1, 1, 2);

  int sor = 1;
  // Adds one text condition as a grid row. The pointers come in by reference, so the call itself
  // sets the form's members. `sor` moves on with each call; after the six calls it is 7, the row
  // where the check lists go.
  auto szoveg = [&](const QString& felirat, QComboBox*& mod, QLineEdit*& mezo, bool torzsbol, int hossz) {
    mod = ModCombo(alap, torzsbol);
    mezo = new QLineEdit(alap);
    mezo->setMaxLength(hossz);
    auto* l = new QLabel(felirat, alap);
    l->setBuddy(mezo);
    racs->addWidget(l, sor, 0);
    racs->addWidget(mod, sor, 1);
    racs->addWidget(mezo, sor, 2);
    ++sor;
  };
  szoveg(QStringLiteral("Bizonylatszám:"), SzamlaszamMod, Szamlaszam, false, 20);
  szoveg(QStringLiteral("Partner neve:"), PartnerMod, Partnernev, true, 100);
  szoveg(QStringLiteral("Szolgáltatás/cikk neve:"), TermekMod, Termeknev, true, 100);
  szoveg(QStringLiteral("Termékkód:"), TermekkodMod, Termekkod, false, 20);
  szoveg(QStringLiteral("Vtsz/Szj/Teszor:"), VtszMod, Vtsz, false, 15);
  szoveg(QStringLiteral("Mennyiségi egység:"), MeeMod, Mee, false, 5);
  // A typed name or a changed mode is no longer the picked partner or product.
  connect(Partnernev, &QLineEdit::textEdited, this, [this] { PartnerID = 0; });
  // activated fires on the user's choice alone, even when the same item is chosen again;
  // setCurrentIndex from code leaves the identifier as it is.
  connect(PartnerMod, &QComboBox::activated, this, [this] { PartnerID = 0; });
  connect(Termeknev, &QLineEdit::textEdited, this, [this] { TermekID = 0; });
  connect(TermekMod, &QComboBox::activated, this, [this] { TermekID = 0; });

  // Takes two grid rows: the heading with its buttons at `s`, the list at `s + 1`. The object name
  // matters, since SzimplaCheckBoxFeltoltesEljaras picks the list's query by it.
  auto csoport = [this](QWidget* lap, QGridLayout* l, int s, int o, const QString& cim, const QString& nev) {
    auto* lista = new QListWidget(lap);
    lista->setObjectName(nev);
    auto* mind = new QPushButton(QStringLiteral("Mind kijelöl"), lap);
    auto* inverz = new QPushButton(QStringLiteral("Inverz"), lap);
    inverz->setToolTip(QStringLiteral("Fordított kijelölés"));
    connect(mind, &QPushButton::clicked, lista, [lista] { ListaMindBejelol(lista); });
    connect(inverz, &QPushButton::clicked, lista, [lista] { ListaInvertal(lista); });
    auto* fej = new QHBoxLayout;
    auto* felirat = new QLabel(cim, lap);
    felirat->setBuddy(lista);
    fej->addWidget(felirat, 1);
    fej->addWidget(mind);
    fej->addWidget(inverz);
    l->addLayout(fej, s, o);
    l->addWidget(lista, s + 1, o);
    return lista;
  };
  auto* listak = new QGridLayout;
  FizmodCLB = csoport(alap, listak, 0, 0, QStringLiteral("Fizetési mód"), QStringLiteral("FizmodCLB"));
  AfakulcsCLB = csoport(alap, listak, 0, 1, QStringLiteral("ÁFA kulcsok"), QStringLiteral("AfakulcsCLB"));
  racs->addLayout(listak, sor, 0, 1, 3);
  Lapok->addTab(alap, QStringLiteral("&Alapadatok szerint [ Alt+A ]"));

  auto* csop = new QWidget(Lapok);
  auto* csopRacs = new QGridLayout(csop);
  Partnercsop1CLB = csoport(csop, csopRacs, 0, 0, QStringLiteral("Partnercsoport"), QStringLiteral("Partnercsop1CLB"));
  Termekcsop1CLB = csoport(csop, csopRacs, 0, 1, QStringLiteral("Szolgáltatás/cikk csoport"), QStringLiteral("Termekcsop1CLB"));
  FelhasznalokCLB = csoport(csop, csopRacs, 0, 2, QStringLiteral("Felhasználó"), QStringLiteral("FelhasznalokCLB"));
  Lapok->addTab(csop, QStringLiteral("&Csoportosítás szerint [ Alt+C ]"));

  RendbenBtn = Gomb(QStringLiteral("RendbenBtn"), QStringLiteral("&Rendben [F10]"), QKeySequence(Qt::Key_F10), QStringLiteral("Rendben"));
  SzuresKiBtn = Gomb(QStringLiteral("SzuresKiBtn"), QStringLiteral("Szűrés KI [Shift+F4]"), QKeySequence(Qt::SHIFT | Qt::Key_F4));
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  MegerositoGomb(RendbenBtn);
  connect(RendbenBtn, &QPushButton::clicked, this, &TGrafikonSzuresForm::RendbenActExecute);
  connect(SzuresKiBtn, &QPushButton::clicked, this, &TGrafikonSzuresForm::SzuresKiActExecute);
  connect(MegseBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Pairs a list widget with its array by pointer. Any pointer not tested ends at FelhasznaloLista,
// so a new list needs its own line above the last return.
TSzuresCsopArray& TGrafikonSzuresForm::ListaTomb(QListWidget* lista) {
  if (lista == FizmodCLB) return FizmodLista;
  if (lista == AfakulcsCLB) return AfakulcsLista;
  if (lista == Partnercsop1CLB) return PartnercsopLista;
  if (lista == Termekcsop1CLB) return TermekcsopLista;
  return FelhasznaloLista;
}

// Queries only while the array is empty, so ticks survive later showings; a query that gave no
// rows is repeated next time. A list whose name matches no branch stays empty.
void TGrafikonSzuresForm::SzimplaCheckBoxFeltoltesEljaras(QListWidget* lista) {
  TSzuresCsopArray& tomb = ListaTomb(lista);
  if (!tomb.isEmpty()) return;
  const QString nev = lista->objectName().toUpper();
  if (nev == QLatin1String("FIZMODCLB"))
    SzuresCsopSQLbol("FIZMOD", "torolt is null", "MEGNEVEZES", "ID", "MEGNEVEZES", tomb, lista, false);
  else if (nev == QLatin1String("PARTNERCSOP1CLB"))
    SzuresCsopSQLbol("CSOPORTOK", "torolt is null and tipus='P'", "MEGNEVEZES", "ID", "MEGNEVEZES", tomb, lista, true);
  else if (nev == QLatin1String("AFAKULCSCLB"))
    SzuresCsopSQLbol("AFAKULCS", "torolt is null", "kulcs desc, hosszunev", "ID", "HOSSZUNEV", tomb, lista, false);
  else if (nev == QLatin1String("TERMEKCSOP1CLB"))
    SzuresCsopSQLbol("CSOPORTOK", "torolt is null and tipus='T'", "MEGNEVEZES", "ID", "MEGNEVEZES", tomb, lista, true);
  else if (nev == QLatin1String("FELHASZNALOKCLB"))
    SzuresCsopFelhasznalok(tomb, lista);
}

// Unticks the records but keeps them, so no new query is needed. Only the arrays change here; the
// caller must write them to the list widgets, as SzuresKiActExecute does.
void TGrafikonSzuresForm::SzuresTorlese() {
  for (TSzuresCsopArray* t : {&FizmodLista, &AfakulcsLista, &PartnercsopLista, &TermekcsopLista, &FelhasznaloLista})
    for (TSzuresCsopRecord& r : *t) r.Bejelolt = false;
  DatumTol->setDate(kUresDatum);
  DatumIg->setDate(kUresDatum);
  SzamlaszamMod->setCurrentIndex(0);
  PartnerMod->setCurrentIndex(0);
  TermekMod->setCurrentIndex(0);
  // Product code and unit go back to "pontosan", the other modes to "kezdődik", the same defaults
  // as in TGrafikonSzuresAdatok.
  TermekkodMod->setCurrentIndex(1);
  VtszMod->setCurrentIndex(0);
  MeeMod->setCurrentIndex(1);
  for (QLineEdit* e : {Szamlaszam, Partnernev, Termeknev, Termekkod, Vtsz, Mee}) e->clear();
  // Neither clear() nor setCurrentIndex() sends textEdited or activated, so the constructor's
  // handlers do not run and the identifiers must be zeroed here.
  PartnerID = 0;
  TermekID = 0;
}

// Returns a copy, so later edits in the dialog do not touch a filter already handed out. Texts go
// out untrimmed, and the ticks come from the arrays, not from what the list widgets show.
TGrafikonSzuresAdatok TGrafikonSzuresForm::Adatok() const {
  TGrafikonSzuresAdatok a;
  a.DatumMezo = DatumCombo->currentIndex() == 1 ? 1 : 0;
  a.Tol = DatumErtek(DatumTol);
  a.Ig = DatumErtek(DatumIg);
  a.Szamlaszam = Szamlaszam->text();
  a.SzamlaszamMod = SzamlaszamMod->currentIndex();
  a.Partnernev = Partnernev->text();
  a.PartnernevMod = PartnerMod->currentIndex();
  a.PartnerID = PartnerID;
  a.Termeknev = Termeknev->text();
  a.TermeknevMod = TermekMod->currentIndex();
  a.TermekID = TermekID;
  a.Termekkod = Termekkod->text();
  a.TermekkodMod = TermekkodMod->currentIndex();
  a.Vtsz = Vtsz->text();
  a.VtszMod = VtszMod->currentIndex();
  a.Mee = Mee->text();
  a.MeeMod = MeeMod->currentIndex();
  a.FizmodLista = FizmodLista;
  a.AfakulcsLista = AfakulcsLista;
  a.PartnercsopLista = PartnercsopLista;
  a.TermekcsopLista = TermekcsopLista;
  a.FelhasznaloLista = FelhasznaloLista;
  return a;
}

void TGrafikonSzuresForm::Idoszak(const QString& kod) { IdoszakDatummezokre(DatumTol, DatumIg, kod); }

void TGrafikonSzuresForm::FormShow() {
  Lapok->setCurrentIndex(0);
  // Filling comes first, since the second call needs the records. It runs at every showing, so the
  // lists start from the stored ticks.
  for (QListWidget* l : {FizmodCLB, AfakulcsCLB, Partnercsop1CLB, Termekcsop1CLB, FelhasznalokCLB}) {
    SzimplaCheckBoxFeltoltesEljaras(l);
    SzuresCsopAllapotIr(ListaTomb(l), l);
  }
  DatumTol->setFocus();
}

void TGrafikonSzuresForm::RendbenActExecute() {
  // The value name ends in ForrasTabla, "Datum mezo SZAMLA" by default, so each source table keeps
  // its own choice. Index 1 is stored as TELJESITES, anything else as KELT.
  RegistryIr(1, QStringLiteral("Grafikon"), QStringLiteral("Datum mezo ") + ForrasTabla,
             DatumCombo->currentIndex() == 1 ? QStringLiteral("TELJESITES") : QStringLiteral("KELT"));
  for (QListWidget* l : {FizmodCLB, AfakulcsCLB, Partnercsop1CLB, Termekcsop1CLB, FelhasznalokCLB})
    SzuresCsopAllapotOlvas(ListaTomb(l), l);
  accept();
}

// Leaves the dialog open: the conditions are cleared and the lists are brought in line with the
// unticked arrays.
void TGrafikonSzuresForm::SzuresKiActExecute() {
  SzuresTorlese();
  for (QListWidget* l : {FizmodCLB, AfakulcsCLB, Partnercsop1CLB, Termekcsop1CLB, FelhasznalokCLB}) SzuresCsopAllapotIr(ListaTomb(l), l);
}
