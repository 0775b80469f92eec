/*
 * Runs the invoice window: a new invoice, draft, certificate or source invoice is loaded into
 * three working tables, edited there and saved to the stored tables in one transaction. Fej
 * mirrors the header row; the lines live in tempszamlatetel and the grid just shows them.
 * KiallitasiMod selects the rules: 1 offsets an invoice, 2 cancels, 3 corrects, lower is a plain
 * new one. Saving runs AdatmentesElokeszitese, a confirmation for final invoices, then
 * VeglegesMentes, which repeats the second checks before each mentesiKiserlet. ForrasTabla,
 * ForrasID and KiallitasiMod must be set before showing.
 */
#include "invoicing/szamlakiallit.h"

#include <QApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QSqlRecord>
#include <QPointer>
#include <QScopeGuard>
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "core/common.h"
#include "core/common_kerekites.h"
#include "core/common_szovegek.h"
#include "platform/widgets/racsmezo.h"
#include "core/dmunit.h"
#include "core/jogosultsag.h"
#include "core/mainform_state.h"
#include "core/memoszerkeszt.h"
#include "core/registry.h"
#include "core/splash.h"
#include "core/sqlhelpers.h"
#include "core/ui/ablaknyitok.h"
#include "core/ui/tablaoszlopok.h"
#include "platform/widgets/tablalablec.h"
#include "invoicing/bizonylatatarazas.h"
#include "invoicing/bizonylatkeresok.h"
#include "invoicing/bizonylatszabalyok.h"
#include "invoicing/cimmodositascommon.h"
#include "invoicing/kiallitoadatok.h"
#include "invoicing/kiegyenlit.h"
#include "invoicing/simplepanel.h"
#include "invoicing/szamlakiallittetel.h"
#include "platform/rtf/rtf.h"
#include "taxreport/navonlineszamla.h"

namespace {

// The working tables, the checks and the save's transaction go through this one connection, so a
// query written here inside a save takes part in its transaction.
db::Connection& K() { return DataModule1().MainConnection; }

// The working copies of the header, the lines and the split address. Many SQL texts below spell
// the names out, and helpers in other units get them with a leading #, so a rename has to follow
// all three forms.
const QString kFej = QStringLiteral("tempszamla");
const QString kTetel = QStringLiteral("tempszamlatetel");
const QString kCim = QStringLiteral("tempszamlacimbontas");

// Windows of other subsystems, opened by name.
constexpr char kPartnerValaszto[] = "PartnernyilvForm";
constexpr char kPartnerSzerkeszto[] = "PartnerszerkForm";
constexpr char kSzamlaValaszto[] = "SzamlaTallozForm";
// This wording is data as well as text: mentesiKiserlet looks for it in the remarks of stored
// invoices to learn which ones they offset. With another wording the offsets of invoices already
// issued would no longer be found. Loading and the save repeat the same literal.
constexpr char kElotagMegjegyzes[] = "Előzmény számla: ";
constexpr char kFelretettEltunt[] =
    "A funkció nem engedélyezett, mert a forrásul szolgáló félretett számla piszkozatot egy másik felhasználó törölte vagy "
    "módosította!";

// Extra data on each payment method item, read through kp(), autoKiegy() and fizmodNapok(). The
// numbering starts above Qt::UserRole because that role holds the record's ID.
enum FizmodSzerep { KpSzerep = Qt::UserRole + 1, AutoSzerep, NapSzerep, PecsetSzerep };
// Extra data on each pad item. The values overlap with the roles above, which does no harm as the
// two sets sit on different combo boxes.
enum TombSzerep { ElotagSzerep = Qt::UserRole + 1, NyitoSzerep, FelajTipusSzerep, FelajIdkSzerep };

QString Id(int id) { return QString::number(id); }

// A text matched literally inside a LIKE pattern ("\\" is the escape of both engines).
QString LikeMinta(QString s) {
  // The backslash has to be doubled first; done last, it would double the escapes just put before
  // % and _. For example A_1% becomes A\_1\%.
  return s.replace('\\', QStringLiteral("\\\\")).replace('%', QStringLiteral("\\%")).replace('_', QStringLiteral("\\_"));
}

// The columns of a stored table except its identity, for INSERT ... SELECT between the stored
// table and its working copy.
QString Oszlopok(const QString& tabla, bool azonositoNelkul = true) {
  // The names come from the stored table, and callers use one list for both sides of INSERT ...
  // SELECT, so the columns pair up whatever their order. Leaving ID out lets the target table give
  // the copy a new identity.
  QStringList o = K().columns(tabla);
  if (azonositoNelkul) o.removeIf([](const QString& s) { return s.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0; });
  return o.join(',');
}

// Dates may arrive as a date, a date with time or text. Of text the first ten characters count, so
// "2024-03-05 00:00:00" gives 5 March 2024. Null or unreadable input gives an invalid date, which
// callers test with isValid().
QDate Datum(const QVariant& v) {
  if (v.isNull()) return QDate();
  if (v.typeId() == QMetaType::QDate) return v.toDate();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
  const QString s = v.toString();
  QDate d = QDate::fromString(s.left(10), Qt::ISODate);
  return d;
}

// Counts lines as they will be laid out: an empty text has 0, and a closing line break counts as
// the start of one more, so "a\nb\n" has 3.
int SzovegSorok(const QString& s) { return s.isEmpty() ? 0 : int(s.split('\n').size()); }

// The columns of the line grid in their default order, with their default width in characters.
QList<TTablaOszlopok::Oszlop> TetelOszlopok() {
  return {{QStringLiteral("TERMEKNEV"), QStringLiteral("Szolgáltatás/cikk megnevezés"), 69},
          {QStringLiteral("MENNYISEG"), QStringLiteral("Mennyiség"), 7},
          {QStringLiteral("MEE"), QStringLiteral("Mee."), 5},
          {QStringLiteral("KEDVEZMENY"), QStringLiteral("Kedv."), 8},
          {QStringLiteral("EGYSEGARNETTO"), QStringLiteral("Egységár"), 14},
          {QStringLiteral("EGYSEGARBRUTTO"), QStringLiteral("Br. egységár"), 14},
          {QStringLiteral("AFAKULCS"), QStringLiteral("ÁFA%"), 3},
          {QStringLiteral("NETTO"), QStringLiteral("Nettó"), 14},
          {QStringLiteral("AFA"), QStringLiteral("ÁFA"), 14},
          {QStringLiteral("BRUTTO"), QStringLiteral("Bruttó"), 14},
          {QStringLiteral("VTSZ"), QStringLiteral("Vtsz/Szj/Teszor"), 10},
          {QStringLiteral("TERMEKKOD"), QStringLiteral("Termékkód"), 13}};
}
// The order must match TetelOszlopok and the value list in TetelekFrissitese, since all three are
// joined by position. oOszlopok is the number of columns and must stay last.
enum OszlopIndex { oNev, oMenny, oMee, oKedv, oEar, oBrEar, oAfakulcs, oNetto, oAfa, oBrutto, oVtsz, oKod, oOszlopok };

}  // namespace

// Calls into other subsystems, filled in from outside. A hook may be empty, and the code here
// tests each one before calling it; a new hook needs the same test.
SzamlaKiallitasHivasok& SzamlaKiallitasKulsoHivasok() {
  static SzamlaKiallitasHivasok h;
  return h;
}

// An optional observer of the save: mentesiKiserlet calls it with "kezdet" once its transaction is
// open and with "commit" just before committing, so a repeated save reports again.
std::function<void(const char*)>& SzamlaMentesFigyelo() {
  static std::function<void(const char*)> f;
  return f;
}

// Builds the widgets row by row, with sor as the running grid row, and wires the signals. No
// invoice data is read here: FormShow fills the lists and loads the record, because the source and
// the mode are set after construction.
TSzamlaKiallitForm::TSzamlaKiallitForm(QWidget* parent) : TAblak(QStringLiteral("SzamlaKiallitForm"), parent) {
  Cim(QStringLiteral("Számla kiállítása"));
  FejlecKep(QStringLiteral("BigSzamla"));
  SugoTemakor(QStringLiteral("szamlakiallitas.htm"));
  AblakElrendezes(Elrendezes::Meret);
  auto* t = Tartalom();
  auto* g = new QGridLayout();
  TartalomLayout()->addLayout(g);
  int sor = 0;
  SzamlatombLink = new QLabel(QStringLiteral("Számlatömb kiválasztása:"), t);
  Szamlatomb = new QComboBox(t);
  Szamlatomb->setObjectName(QStringLiteral("Szamlatomb"));
  SzamlaszamLabel = new QLabel(t);
  SzamlaszamLabel->setObjectName(QStringLiteral("SzamlaszamLabel"));
  g->addWidget(SzamlatombLink, sor, 0);
  g->addWidget(Szamlatomb, sor, 1);
  ++sor;
  SzamlaTipusLabel = new QLabel(QStringLiteral("Számla típus:"), t);
  SzamlaTipus = new QComboBox(t);
  SzamlaTipus->setObjectName(QStringLiteral("SzamlaTipus"));
  SzamlaTipus->addItems({QStringLiteral("Papír"), QStringLiteral("E-számla")});
  g->addWidget(SzamlaTipusLabel, sor, 0);
  g->addWidget(SzamlaTipus, sor, 1, Qt::AlignLeft);
  ++sor;
  g->addWidget(new QLabel(QStringLiteral("<b>Számla kiállító adatai</b>"), t), sor, 0, 1, 2);
  // The invoice's number shares the customer's title line: every line of the window the lines
  // need not is room for the lines.
  auto* vevoCimSor = new QHBoxLayout();
  vevoCimSor->addWidget(new QLabel(QStringLiteral("<b>Vevő adatai</b>"), t));
  vevoCimSor->addStretch(1);
  vevoCimSor->addWidget(SzamlaszamLabel);
  g->addLayout(vevoCimSor, sor, 2, 1, 2);
  ++sor;
  KiallitoNev = new QLineEdit(t);
  KiallitoNev->setReadOnly(true);
  KiallitoNev->setFocusPolicy(Qt::NoFocus);
  UgyfelNev = new QLineEdit(t);
  UgyfelNev->setObjectName(QStringLiteral("UgyfelNev"));
  UgyfelNev->setMaxLength(100);
  g->addWidget(new QLabel(QStringLiteral("Név:"), t), sor, 0);
  g->addWidget(KiallitoNev, sor, 1);
  UgyfelNev->installEventFilter(this);
  // While the name is read-only, keys typed into it are gathered here and handed to the partner
  // search as its starting text; eventFilter feeds them in.
  UgyfelGepeles = new TGepelesGyujto(UgyfelNev, [this](const QString& s) { UgyfelTallozas(s); });
  // A long name set by the program shows its start; the user's typing keeps its own cursor.
  connect(UgyfelNev, &QLineEdit::textChanged, this, [this] {
    if (!UgyfelNev->hasFocus()) UgyfelNev->setCursorPosition(0);
  });
  KeresesBtn = new QPushButton(QStringLiteral("Keresés [F3]"), t);
  KeresesBtn->setObjectName(QStringLiteral("KeresesBtn"));
  UjVevoBtn = new QPushButton(QStringLiteral("Új vevő [F2]"), t);
  UjVevoBtn->setObjectName(QStringLiteral("UjVevoBtn"));
  AdatlapBtn = new QPushButton(QStringLiteral("Adatlap [F6]"), t);
  AdatlapBtn->setObjectName(QStringLiteral("AdatlapBtn"));
  auto* nevSor = new QHBoxLayout();
  nevSor->addWidget(UgyfelNev, 1);
  // Without this a QDialog treats its push buttons as auto-default, and Enter meant for a field
  // could press one of them.
  for (QPushButton* b : {AdatlapBtn, UjVevoBtn, KeresesBtn}) {
    b->setAutoDefault(false);
    nevSor->addWidget(b);
  }
  g->addWidget(new QLabel(QStringLiteral("Név:"), t), sor, 2);
  g->addLayout(nevSor, sor, 3);
  ++sor;
  KiallitoAdatok = new QPlainTextEdit(t);
  KiallitoAdatok->setReadOnly(true);
  KiallitoAdatok->setFocusPolicy(Qt::NoFocus);
  KiallitoAdatok->setToolTip(QStringLiteral("Ezek az adatok a Beállításokban adhatók meg!"));
  UgyfelAdatok = new QPlainTextEdit(t);
  UgyfelAdatok->setObjectName(QStringLiteral("UgyfelAdatok"));
  UgyfelAdatok->setReadOnly(true);
  UgyfelAdatok->setTabChangesFocus(true);
  UgyfelAdatok->installEventFilter(this);
  // Keys arrive at the edit itself, but mouse events arrive at its viewport. Both need the filter,
  // or either typing or double clicking would not open the address editor.
  UgyfelAdatok->viewport()->installEventFilter(this);
  for (auto* e : {KiallitoAdatok, UgyfelAdatok}) e->setFixedHeight(72);
  g->addWidget(new QLabel(QStringLiteral("Adatok:"), t), sor, 0, Qt::AlignTop);
  g->addWidget(KiallitoAdatok, sor, 1);
  g->addWidget(new QLabel(QStringLiteral("Adatok:"), t), sor, 2, Qt::AlignTop);
  g->addWidget(UgyfelAdatok, sor, 3);
  ++sor;
  auto* datumok = new QHBoxLayout();
  Fizmod = new QComboBox(t);
  Fizmod->setObjectName(QStringLiteral("Fizmod"));
  auto datum = [t](const char* nev) {
    auto* d = new QDateEdit(t);
    d->setObjectName(QLatin1String(nev));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
    return d;
  };
  Kelt = datum("Kelt");
  Kelt->installEventFilter(this);
  // The date's text part is a child widget that receives the clicks on it, so it is watched too;
  // eventFilter recognises it by its parent.
  if (auto* szoveg = Kelt->findChild<QLineEdit*>()) szoveg->installEventFilter(this);
  Teljesites = datum("Teljesites");
  Esedekesseg = datum("Esedekesseg");
  datumok->addWidget(new QLabel(QStringLiteral("Fizetési mód:"), t));
  datumok->addWidget(Fizmod, 1);
  datumok->addWidget(new QLabel(QStringLiteral("Számla kelte:"), t));
  datumok->addWidget(Kelt);
  datumok->addWidget(new QLabel(QStringLiteral("Teljesítés dátuma:"), t));
  datumok->addWidget(Teljesites);
  datumok->addWidget(new QLabel(QStringLiteral("Fizetési határidő:"), t));
  datumok->addWidget(Esedekesseg);
  g->addLayout(datumok, sor, 0, 1, 4);
  ++sor;
  FelsoMegjegyzes = new QTextEdit(t);
  FelsoMegjegyzes->setObjectName(QStringLiteral("FelsoMegjegyzes"));
  AlsoMegjegyzes = new QTextEdit(t);
  AlsoMegjegyzes->setObjectName(QStringLiteral("AlsoMegjegyzes"));
  for (auto* e : {FelsoMegjegyzes, AlsoMegjegyzes}) {
    e->setFixedHeight(40);
    e->setTabChangesFocus(true);
    e->setAcceptRichText(false);
    e->viewport()->installEventFilter(this);
    // The memo editor opened by key follows the same steps as the one opened by double click in
    // eventFilter: focus goes to the cancel button first, then the editor opens on this remark.
    MemoSzerkesztoBillentyu(e, [this, e] {
      MegseBtn->setFocus();
      MemoSzerkesztes(e);
    });
  }
  auto* felsoSor = new QHBoxLayout();
  auto* felsoCimke = new QLabel(QStringLiteral("Tetszőleges megjegyzés a számlához &felül (formázás dupla kattintással!)"), t);
  felsoCimke->setBuddy(FelsoMegjegyzes);
  felsoSor->addWidget(felsoCimke);
  felsoSor->addStretch(1);
  SablonLabel = new QLabel(QStringLiteral("Megjegyzés &sablon:"), t);
  SablonValasztas = new QComboBox(t);
  SablonValasztas->setObjectName(QStringLiteral("SablonValasztas"));
  SablonValasztas->setMinimumContentsLength(24);
  SablonLabel->setBuddy(SablonValasztas);
  SablonTorlesBtn = new QPushButton(QStringLiteral("Kiválasztás törlése"), t);
  SablonTorlesBtn->setObjectName(QStringLiteral("SablonTorlesBtn"));
  SablonTorlesBtn->setAutoDefault(false);
  felsoSor->addWidget(SablonLabel);
  felsoSor->addWidget(SablonValasztas);
  felsoSor->addWidget(SablonTorlesBtn);
  g->addLayout(felsoSor, sor, 0, 1, 4);
  ++sor;
  g->addWidget(FelsoMegjegyzes, sor, 0, 1, 4);
  ++sor;
  // The grid is a display only. Lines are changed in tempszamlatetel, by the line window or by
  // SQL, and TetelekFrissitese then refills the rows; a value written into a cell would be lost at
  // the next refill.
  Tetelek = new QTableWidget(0, oOszlopok, t);
  Tetelek->setObjectName(QStringLiteral("Tetelek"));
  Tetelek->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Tetelek->setSelectionBehavior(QAbstractItemView::SelectRows);
  Tetelek->setSelectionMode(QAbstractItemView::SingleSelection);
  // The user's column order and widths are kept for the next invoice.
  tetelOszlopok_ = new TTablaOszlopok(Tetelek, TetelOszlopok(), QStringLiteral("Szamlazas_tetelek"));
  AktualisSorSzinezes(Tetelek);
  Tetelek->verticalHeader()->hide();
  // Lines as tall as a register's rows, not the style's roomy default.
  Tetelek->verticalHeader()->setDefaultSectionSize(Tetelek->fontMetrics().height() + 8);
  Tetelek->installEventFilter(this);
  connect(Tetelek, &QTableWidget::cellDoubleClicked, this, [this] { TetelModositas(); });
  g->addWidget(Tetelek, sor, 0, 1, 4);
  g->setRowStretch(sor, 1);
  ++sor;
  Osszesen = new TTablaLablec(Tetelek, t);
  g->addWidget(Osszesen, sor, 0, 1, 4);
  ++sor;
  auto* alsoCimke = new QLabel(QStringLiteral("Tetszőleges megjegyzés a számlához &alul (formázás dupla kattintással!)"), t);
  alsoCimke->setBuddy(AlsoMegjegyzes);
  g->addWidget(alsoCimke, sor, 0, 1, 4);
  ++sor;
  g->addWidget(AlsoMegjegyzes, sor, 0, 1, 4);
  g->setColumnStretch(1, 1);
  g->setColumnStretch(3, 1);

  // The buttons show their keys, as every other window's do.
  UjTetelBtn = Gomb(QStringLiteral("UjTetelBtn"), QStringLiteral("Új tétel [Ins]"), QKeySequence(Qt::Key_Insert));
  ModositasBtn = Gomb(QStringLiteral("ModositasBtn"), QStringLiteral("Módosítás [Alt+D]"), QKeySequence(Qt::ALT | Qt::Key_D));
  MasolasBtn = Gomb(QStringLiteral("MasolasBtn"), QStringLiteral("Másolás [Ctrl+Ins]"), QKeySequence(Qt::CTRL | Qt::Key_Insert));
  TorlesBtn = Gomb(QStringLiteral("TorlesBtn"), QStringLiteral("Törlés [Del]"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  // Delete in the line grid deletes the line too (Ctrl+Del works everywhere in the window).
  auto* torlesRacsban = new QShortcut(QKeySequence(Qt::Key_Delete), Tetelek);
  // Bound to the grid alone, so that Delete keeps its ordinary meaning in the text fields.
  torlesRacsban->setContext(Qt::WidgetShortcut);
  connect(torlesRacsban, &QShortcut::activated, this, [this] { TetelTorles(); });
  EgyebBtn = Gomb(QStringLiteral("EgyebBtn"), QStringLiteral("Egyéb [F12]"), QKeySequence(Qt::Key_F12));
  auto* egyeb = new QMenu(this);
  auto* athelyezes = egyeb->addMenu(QStringLiteral("Aktuális sor áthelyezése"));
  FelAct = athelyezes->addAction(QStringLiteral("Egy sorral feljebb"));
  FelAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
  LeAct = athelyezes->addAction(QStringLiteral("Egy sorral lejjebb"));
  LeAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
  KedvezmenyAct = egyeb->addAction(QStringLiteral("Kedvezmény az összes tételre"));
  KedvezmenyAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
  egyeb->addSeparator();
  BeszamitasAct = egyeb->addAction(QStringLiteral("Számla beszámítása (pl. előleg)"));
  BeszamitasAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  // Adding the actions to the window as well makes their keys work while the menu is closed.
  for (QAction* a : {FelAct, LeAct, KedvezmenyAct, BeszamitasAct}) {
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
  }
  // The menu opens only while the window is enabled; a save in progress disables it.
  connect(EgyebBtn, &QPushButton::clicked, this, [this, egyeb] {
    if (isEnabled()) egyeb->popup(EgyebBtn->mapToGlobal(QPoint(0, EgyebBtn->height())));
  });
  ElonezetBtn = Gomb(QStringLiteral("ElonezetBtn"), QStringLiteral("Előnézet [F9]"), QKeySequence(Qt::Key_F9));
  FelreteszBtn = Gomb(QStringLiteral("FelreteszBtn"), QStringLiteral("Félretesz [Shift+F10]"), QKeySequence(Qt::SHIFT | Qt::Key_F10));
  MentesBtn = Gomb(QStringLiteral("MentesBtn"), QStringLiteral("&Tovább [F10]"), QKeySequence(Qt::Key_F10));
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(Qt::Key_Escape));
  MegerositoGomb(MentesBtn);
  connect(UjTetelBtn, &QPushButton::clicked, this, [this] { UjTetel(); });
  connect(ModositasBtn, &QPushButton::clicked, this, [this] { TetelModositas(); });
  connect(MasolasBtn, &QPushButton::clicked, this, [this] { TetelMasolas(); });
  connect(TorlesBtn, &QPushButton::clicked, this, [this] { TetelTorles(); });
  connect(FelAct, &QAction::triggered, this, [this] { TetelMozgatas(true); });
  connect(LeAct, &QAction::triggered, this, [this] { TetelMozgatas(false); });
  connect(KedvezmenyAct, &QAction::triggered, this, [this] { KedvezmenyOsszesre(); });
  connect(BeszamitasAct, &QAction::triggered, this, [this] { BeszamitasActExecute(); });
  // These three keys get actions of their own, because the buttons beside the customer's name just
  // show the key in their caption.
  auto gyors = [this](const QKeySequence& k, auto f) {
    auto* a = new QAction(this);
    a->setShortcut(k);
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, f);
    addAction(a);
  };
  gyors(QKeySequence(Qt::Key_F3), [this] { UgyfelTallozas(); });
  gyors(QKeySequence(Qt::Key_F2), [this] { UjVevo(); });
  gyors(QKeySequence(Qt::Key_F6), [this] { Adatlap(); });
  connect(KeresesBtn, &QPushButton::clicked, this, [this] { UgyfelTallozas(); });
  connect(UjVevoBtn, &QPushButton::clicked, this, [this] { UjVevo(); });
  connect(AdatlapBtn, &QPushButton::clicked, this, [this] { Adatlap(); });
  // textEdited is sent for the user's typing but not for setText, so a name filled in from the
  // partner register keeps its UGYFELID.
  connect(UgyfelNev, &QLineEdit::textEdited, this, [this] {
    // A typed customer has no partner record.
    if (!UgyfelNev->isReadOnly() && !betoltes_) Fej[QStringLiteral("UGYFELID")] = 0;
  });
  connect(ElonezetBtn, &QPushButton::clicked, this, [this] { ActElonezetExecute(); });
  connect(FelreteszBtn, &QPushButton::clicked, this, [this] { ActFelreteszExecute(); });
  connect(MentesBtn, &QPushButton::clicked, this, [this] { ActMentesExecute(); });
  connect(MegseBtn, &QPushButton::clicked, this, [this] { reject(); });
  // activated reports the user's choice only. Code that sets the index itself has to call
  // FizmodValtozas too, as UgyfelAdatokBeallitasa does.
  connect(Fizmod, &QComboBox::activated, this, [this] { FizmodValtozas(); });
  connect(SablonValasztas, &QComboBox::activated, this, [this] { SablonValasztasValtozas(); });
  connect(SablonTorlesBtn, &QPushButton::clicked, this, [this] {
    SablonValasztas->setCurrentIndex(0);
    SablonValasztasValtozas();
  });
  // A pad chosen by hand overrides the one taken over from the source, so the flag is cleared
  // before the number is worked out again.
  connect(Szamlatomb, &QComboBox::activated, this, [this] {
    TombForrasbol = false;
    SzamlaszamBeallitas(false);
  });
  // A date's exit acts only when its value changed since it got the focus.
  connect(Kelt, &QDateEdit::editingFinished, this, [this] {
    // Stornos and corrections keep their dates apart from each other, so nothing is recalculated
    // for them. keltBelepeskor_ is moved on after a change because editingFinished comes on Enter
    // and again on leaving the field; the second signal must find nothing left to do.
    if (betoltes_ || KiallitasiMod >= 2 || Kelt->date() == keltBelepeskor_) return;
    keltBelepeskor_ = Kelt->date();
    if (teljFelajanlas_ != QLatin1String("TELJBOLFIZHAT")) SzamlaEsedekessegBeallitas();
    // The serial is looked up per year: with SZAMLAEV 2024 and a date moved to 2 January 2025, the
    // next number of 2025 has to be shown.
    if (Kelt->date().year() != Fej.value(QStringLiteral("SZAMLAEV")).toInt()) SzamlaszamBeallitas(false);
  });
  connect(Teljesites, &QDateEdit::editingFinished, this, [this] {
    if (betoltes_ || Teljesites->date() == teljesitesBelepeskor_) return;
    teljesitesBelepeskor_ = Teljesites->date();
    // Only under this setting is the due date counted from the performance date. Under the others
    // it hangs on the issue date, and changing the performance date moves nothing.
    if (teljFelajanlas_ == QLatin1String("TELJBOLFIZHAT")) SzamlaEsedekessegBeallitas();
  });
  Teljesites->installEventFilter(this);
  tetelForm_ = new TSzamlaKiallitTetelForm(this);
  // The first size gives the lines every column (on a small screen the room it leaves); a stored
  // size replaces it.
  resize(1024, 600);
}

TSzamlaKiallitForm::~TSzamlaKiallitForm() = default;

// The flags and days come from the chosen item's data. With no method chosen the data is empty, so
// these give false, false and 0 days.
bool TSzamlaKiallitForm::kp() const { return Fizmod->currentData(KpSzerep).toString() == QLatin1String("T"); }
bool TSzamlaKiallitForm::autoKiegy() const { return Fizmod->currentData(AutoSzerep).toString() == QLatin1String("T"); }
int TSzamlaKiallitForm::fizmodNapok() const { return Fizmod->currentData(NapSzerep).toInt(); }

// Ends a failed check: shows the message, gives back the window and puts the cursor on the field
// concerned. The result is false in each case, so a check can write "return hiba(...)". The window
// is enabled before the focus is set because the saving actions have disabled it, and a disabled
// field cannot take the focus.
bool TSzamlaKiallitForm::hiba(QWidget* fokusz, const QString& uzenet) {
  // An empty message: the refusal was a question or a check that has shown its own.
  if (!uzenet.isEmpty()) Figyelmeztetes(uzenet);
  setEnabled(true);
  if (fokusz && fokusz->isEnabled()) fokusz->setFocus();
  return false;
}

// Reads the settings afresh, fills the template and pad lists and then loads the record. The lists
// and the visibility of the invoice type must be ready before SzamlaAdatokBetoltese, which chooses
// among them and skips a choice that is not offered.
void TSzamlaKiallitForm::FormShow() {
  KerdesNelkuliBezaras = false;
  UjSzamlaID = 0;
  teljFelajanlas_ = BeallitasOlvas(QStringLiteral("Teljesítés felajánlás dátuma"), QStringLiteral("ESEDEKESSEG"));
  // Two ways of saving. With this setting on, a closing panel asks for confirmation, and separate
  // preview and draft buttons appear; with it off, the preview itself is the confirmation.
  mentesMod_ = BeallitasOlvas(QStringLiteral("Számla mentése nyomtatás nélkül"), QStringLiteral("0")) == QLatin1String("1");
  MentesBtn->setText(mentesMod_ ? QStringLiteral("&Mentés [F10]") : QStringLiteral("&Tovább [F10]"));
  ElonezetBtn->setVisible(mentesMod_);
  FelreteszBtn->setVisible(mentesMod_ && KiallitasiMod < 2);
  UgyfelNev->setReadOnly(BeallitasOlvas(QStringLiteral("Számlázás partnertörzs nélkül"), QStringLiteral("0")) == QLatin1String("0"));
  // The issue date is locked once a NAV user is set, whatever the other setting says, and
  // otherwise when the setting does not allow changing it. Read-only is used rather than disabled,
  // so a click on it can still be answered with the reason.
  const bool keltZarolt = !BeallitasOlvas(QStringLiteral("NAVONLINE-USER"), QString()).isEmpty() ||
                          BeallitasOlvas(QStringLiteral("Számla kelte állítható"), QStringLiteral("1")) != QLatin1String("1");
  Kelt->setReadOnly(keltZarolt);
  Kelt->setFocusPolicy(keltZarolt ? Qt::NoFocus : Qt::StrongFocus);
  Kelt->setMaximumDate(QDate::currentDate());
  const QString betu = BeallitasOlvas(QStringLiteral("Bizonylat font name"), QStringLiteral("Trebuchet MS"));
  for (QTextEdit* e : {FelsoMegjegyzes, AlsoMegjegyzes}) {
    QFont f = e->font();
    f.setFamily(betu);
    e->document()->setDefaultFont(f);
  }
  sablonRtf_.clear();
  // Remark templates of invoices: offered when there is a choice to make.
  SablonValasztas->clear();
  // The blank item with ID 0 stands for no template. SablonTorlesBtn relies on it being at index
  // 0, and the loader on real templates starting at index 1.
  SablonValasztas->addItem(QString(), 0);
  int sablonok = 0;
  bool csakAlapertelmezett = true;
  if (auto q = K().select(QStringLiteral("select ID,MEGNEVEZES,ALAPERTELMEZETT from MEGJEGYSABLON where TIPUS='S' order by MEGNEVEZES"))) {
    while (q->next()) {
      ++sablonok;
      SablonValasztas->addItem(q->value(1).toString(), q->value(0));
      if (q->value(2).toString() != QLatin1String("T")) csakAlapertelmezett = false;
    }
  }
  // A single template that is also the default is not offered, since loading applies it to a new
  // invoice anyway. A single one that is not the default is shown, as it could not be reached
  // otherwise.
  const bool sablonLatszik = sablonok > 1 || (sablonok == 1 && !csakAlapertelmezett);
  for (QWidget* w : std::initializer_list<QWidget*>{SablonLabel, SablonValasztas, SablonTorlesBtn}) w->setVisible(sablonLatszik);
  oszlopokBeallitasa();
  // Under Enter navigation the template, the remarks and the partner buttons stay out of the
  // Tab order (Enter walks the fields); otherwise Tab reaches them.
  for (QWidget* w : std::initializer_list<QWidget*>{SablonValasztas, FelsoMegjegyzes, AlsoMegjegyzes, KeresesBtn, UjVevoBtn, AdatlapBtn})
    w->setFocusPolicy(Munkamenet().EnterNavigacio ? Qt::ClickFocus : Qt::StrongFocus);
  ModositasBtn->setShortcut(Munkamenet().EnterNavigacio ? QKeySequence() : QKeySequence(Qt::ALT | Qt::Key_D));
  ModositasBtn->setToolTip(Munkamenet().EnterNavigacio ? QStringLiteral("[ Enter ]") : QStringLiteral("[ Alt+D ]"));
  ModositasBtn->setText(Munkamenet().EnterNavigacio ? QStringLiteral("Módosítás [Enter]") : QStringLiteral("Módosítás [Alt+D]"));
  // Paper or electronic invoice: the company's mode; the choice is offered only in the mixed mode.
  const QString szamlazasiMod = BeallitasOlvas(QStringLiteral("NAVONLINE-USER"), QString()).isEmpty()
                                    ? QStringLiteral("PAPER")
                                    : BeallitasOlvas(QStringLiteral("Szamlazasi mod"), QStringLiteral("PAPER"));
  // Without a NAV user the mode is PAPER. A mode that contains both ELECTRONIC and MIXED starts on
  // e-invoice and lets the user change it; without MIXED the box is hidden, yet its index still
  // decides the type at saving.
  SzamlaTipus->setCurrentIndex(szamlazasiMod.contains(QLatin1String("ELECTRONIC")) ? 1 : 0);
  SzamlaTipus->setVisible(szamlazasiMod.contains(QLatin1String("MIXED")));
  SzamlaTipusLabel->setVisible(SzamlaTipus->isVisibleTo(this));
  // Pads of invoices.
  Szamlatomb->clear();
  int alap = -1;
  if (auto q = K().select(QStringLiteral("select ID,ELOTAG,NYITOSORSZAM,FELAJANLASTIPUS,FELAJANLASIDK,MEGJEGYZES,ALAPERTELMEZETT "
                                         "from BIZONYLATTOMB where TIPUS='S' order by ELOTAG"))) {
    while (q->next()) {
      const QString elotag = q->value(1).toString();
      QString felirat = elotag.isEmpty() ? QStringLiteral("Előtag nélkül") : elotag + QStringLiteral(" előtag");
      if (!q->value(5).toString().isEmpty()) felirat += QStringLiteral(" (") + q->value(5).toString() + ')';
      Szamlatomb->addItem(felirat, q->value(0));
      const int i = Szamlatomb->count() - 1;
      Szamlatomb->setItemData(i, elotag, ElotagSzerep);
      Szamlatomb->setItemData(i, q->value(2), NyitoSzerep);
      Szamlatomb->setItemData(i, q->value(3), FelajTipusSzerep);
      Szamlatomb->setItemData(i, q->value(4), FelajIdkSzerep);
      // The first pad marked as default wins; with none marked the list's first pad is used.
      if (alap < 0 && q->value(6).toString() == QLatin1String("T")) alap = i;
    }
  }
  Szamlatomb->setCurrentIndex(alap >= 0 ? alap : 0);
  // A single pad is not worth asking about, but its item stays selected in the hidden box because
  // SzamlaszamBeallitas reads the prefix and first serial from it.
  Szamlatomb->setVisible(Szamlatomb->count() > 1);
  SzamlatombLink->setVisible(Szamlatomb->count() > 1);
  // While this is set, program changes are not taken for the user's: the date handlers do nothing,
  // UGYFELID survives, and TetelekFrissitese leaves the totals to the loader. It must be cleared
  // on failure too, as it is here.
  betoltes_ = true;
  bool ok = SzamlaAdatokBetoltese();
  betoltes_ = false;
  if (ok && KiallitasiMod <= 1) KintlevosegFigyelmeztetes(Fej.value(QStringLiteral("UGYFELID")).toInt());
  // A pad whose next number the authority already holds must not issue: that number would be
  // refused when reported, after the customer got the invoice.
  if (ok && SzamlaKiallitasKulsoHivasok().KovSorszamEllenorzes && !SzamlaKiallitasKulsoHivasok().KovSorszamEllenorzes()) ok = false;
  if (!ok) {
    // The window cannot be rejected properly while it is still being shown, so the rejection waits
    // for the event loop. The flag keeps done() from asking about unsaved data the user never
    // entered.
    AzonnaliBezaras = true;
    QTimer::singleShot(1, this, [this] {
      KerdesNelkuliBezaras = true;
      reject();
    });
  }
}

// Fills the working tables and the window from the source. The order carries meaning: values of
// the source are read before they are cleared from Fej, the dates are set before the number, the
// partner before the payment method, and the template after the generated remark it must respect.
// False makes FormShow close the window.
bool TSzamlaKiallitForm::SzamlaAdatokBetoltese() {
  ForrasNAVErintett = FelretettForras = TombForrasbol = false;
  GeneraltMegjegyzes.clear();
  BeszamitottSzamlak.clear();
  ForrasElotag.clear();
  UtolsoEredetiTetel = -1;
  EredetiTetelSzam = 0;
  EredetiTeljesites = QDate();
  tigDatum_ = QDate();
  Fej.clear();
  db::Connection& k = K();
  // A certificate has its own tables, so its ID must not be used as an invoice ID anywhere below.
  const bool tig = ForrasTabla.compare(QLatin1String("TELJIGAZOLAS"), Qt::CaseInsensitive) == 0 && ForrasID > 0;
  // Payment methods: hidden ones stay out except the one the source uses.
  Fizmod->clear();
  // The certificate's query has no exception for the source's method: its ID could match an
  // unrelated invoice in SZAMLA and bring in that invoice's hidden method.
  const QString fizSql = tig ? QStringLiteral("select ID,MEGNEVEZES,KP,AUTOKIEGY,ESEDEKESSEG,FIZETVEPECSET,ALAPERTELMEZETT from FIZMOD "
                                              "where TOROLT is null or TOROLT<>'T' order by MEGNEVEZES")
                             : QStringLiteral("select ID,MEGNEVEZES,KP,AUTOKIEGY,ESEDEKESSEG,FIZETVEPECSET,ALAPERTELMEZETT from FIZMOD "
                                              "where TOROLT is null or TOROLT<>'T' or ID in (select FIZMODKOD from SZAMLA where ID=?) "
                                              "order by MEGNEVEZES");
  int alapFizmod = -1;
  if (auto q = tig ? k.select(fizSql) : k.select(fizSql, {ForrasID})) {
    while (q->next()) {
      Fizmod->addItem(q->value(1).toString(), q->value(0));
      const int i = Fizmod->count() - 1;
      Fizmod->setItemData(i, q->value(2), KpSzerep);
      Fizmod->setItemData(i, q->value(3), AutoSzerep);
      Fizmod->setItemData(i, q->value(4), NapSzerep);
      Fizmod->setItemData(i, q->value(5), PecsetSzerep);
      if (alapFizmod < 0 && q->value(6).toString() == QLatin1String("T")) alapFizmod = i;
    }
  }
  // Leftovers of an earlier window are dropped first, so the copies are made anew with the present
  // columns.
  for (const QString& t : {kFej, kTetel, kCim}) TempTablaTorles(k, t);
  bool ok;
  if (tig) {
    // The condition 1=0 copies the structure without rows. The header stays empty and is inserted
    // below; the certificate's lines are carried over by named columns, with FEJID going into
    // SZAMLAFEJID, and its address is the row marked 'I'.
    ok = k.createWorkingCopy(kFej, QStringLiteral("SZAMLA"), QStringLiteral("1=0")) &&
         k.createWorkingCopy(kCim, QStringLiteral("CIMBONTAS"), QStringLiteral("FEJTIPUS='I' and FEJID=") + Id(ForrasID)) &&
         k.createWorkingCopy(kTetel, QStringLiteral("SZAMLATETEL"), QStringLiteral("1=0")) &&
         k.exec(QStringLiteral("insert into tempszamlatetel (SZAMLAFEJID,TERMEKID,TERMEKNEV,TERMEKKOD,VTSZ,MEE,MENNYISEG,"
                               "EGYSEGARNETTO,EGYSEGARBRUTTO,NETTO,AFA,BRUTTO,ORIGEGYSEGARNETTO,ORIGEGYSEGARBRUTTO,AFAKOD,"
                               "MEGJEGYZES,KEDVEZMENY) select FEJID,TERMEKID,TERMEKNEV,TERMEKKOD,VTSZ,MEE,MENNYISEG,"
                               "EGYSEGARNETTO,EGYSEGARBRUTTO,NETTO,AFA,BRUTTO,ORIGEGYSEGARNETTO,ORIGEGYSEGARBRUTTO,AFAKOD,"
                               "MEGJEGYZES,KEDVEZMENY from TELJIGAZOLASTETEL where FEJID=? order by ID"),
                {ForrasID});
  } else {
    // With a source ID of 0 these conditions are expected to match nothing, which leaves three
    // empty working tables for a new invoice.
    ok = k.createWorkingCopy(kFej, QStringLiteral("SZAMLA"), QStringLiteral("ID=") + Id(ForrasID)) &&
         k.createWorkingCopy(kTetel, QStringLiteral("SZAMLATETEL"), QStringLiteral("SZAMLAFEJID=") + Id(ForrasID)) &&
         k.createWorkingCopy(kCim, QStringLiteral("CIMBONTAS"), QStringLiteral("FEJTIPUS='S' and FEJID=") + Id(ForrasID));
  }
  if (!ok) {
    Figyelmeztetes(QStringLiteral("A számla adatainak betöltése nem sikerült!"));
    return false;
  }
  if (!tig && ForrasID > 0 && RekordokSzama(k, QStringLiteral("ID"), kFej, QString()) <= 0) {
    // The source is gone: a new invoice.
    ForrasID = 0;
    k.exec(QStringLiteral("delete from tempszamlatetel"));
    k.exec(QStringLiteral("delete from tempszamlacimbontas"));
  }
  QSqlRecord forras;
  QString tigUgyfelNev, tigUgyfelAdatok;
  int tigUgyfel = 0;
  if (tig) {
    auto q = k.select(QStringLiteral("select ID,KELT,UGYFELID,UGYFELNEV,UGYFELADATOK from TELJIGAZOLAS where ID=?"), {ForrasID});
    if (q && q->next()) {
      tigDatum_ = Datum(q->value(1));
      tigUgyfel = q->value(2).toInt();
      tigUgyfelNev = q->value(3).toString();
      tigUgyfelAdatok = q->value(4).toString();
    } else {
      ForrasTabla.clear();
      ForrasID = 0;
      k.exec(QStringLiteral("delete from tempszamlatetel"));
    }
  }
  // True for an invoice or a draft as the source. A certificate is not one: like a new invoice, it
  // gets a fresh header row.
  const bool szamlaForras = ForrasTabla.isEmpty() && ForrasID > 0;
  if (!szamlaForras) {
    ok = k.exec(QStringLiteral("insert into tempszamla (SZAMLASZAM,SZAMLAEV,SZAMLASORSZAM,KIALLITONEV,KIALLITOADATOK,UGYFELID,"
                               "UGYFELNEV,UGYFELADATOK,FIZMODKOD,KELT,TELJESITES,ESEDEKESSEG,TIZEDESBEALLITASOK) values "
                               "('',0,0,'','',0,'','',0,?,?,?,'')"),
                {QDate::currentDate(), QDate::currentDate(), QDate::currentDate()});
    // FejID is the identity of the row in tempszamla, by which fejMentes updates it. A copied
    // invoice keeps its own ID there, so for that case it equals ForrasID.
    FejID = ok ? int(k.lastInsertId(kFej)) : 0;
  } else {
    FejID = ForrasID;
  }
  if (auto q = k.select(QStringLiteral("select * from tempszamla where ID=?"), {FejID}); q && q->next()) {
    forras = q->record();
    // The whole header row goes into Fej under upper-case names, so the literal keys used
    // elsewhere match whatever case the driver returns.
    for (int i = 0; i < forras.count(); ++i) Fej.insert(forras.fieldName(i).toUpper(), forras.value(i));
  } else {
    Figyelmeztetes(QStringLiteral("A számla adatainak betöltése nem sikerült!"));
    return false;
  }
  // The address table must hold a row from here on. The partner and the issuer are written into it
  // with UPDATE statements that have no condition, which would change nothing in an empty table.
  if (RekordokSzama(k, QStringLiteral("FEJID"), kCim, QString()) <= 0)
    k.exec(QStringLiteral("insert into tempszamlacimbontas (FEJID,FEJTIPUS) values (?, 'S')"), {ForrasID});
  const QString forrasSzam = Fej.value(QStringLiteral("SZAMLASZAM")).toString();
  const QDate forrasKelt = Datum(Fej.value(QStringLiteral("KELT")));
  int forrasUgyfel = Fej.value(QStringLiteral("UGYFELID")).toInt();
  UgyfelNev->setText(Fej.value(QStringLiteral("UGYFELNEV")).toString().trimmed());
  UgyfelAdatok->setPlainText(Fej.value(QStringLiteral("UGYFELADATOK")).toString().trimmed());
  MezoRtfBetoltes(FelsoMegjegyzes, Fej.value(QStringLiteral("FELSOMEGJEGYZES")).toString());
  MezoRtfBetoltes(AlsoMegjegyzes, Fej.value(QStringLiteral("ALSOMEGJEGYZES")).toString());
  // The certificate's own customer text goes in first, and the partner register then replaces it.
  // If the partner no longer exists, UgyfelAdatokBeallitasa returns early and the certificate's
  // text remains.
  if (tig) {
    UgyfelNev->setText(tigUgyfelNev);
    UgyfelAdatok->setPlainText(tigUgyfelAdatok);
    Fej[QStringLiteral("UGYFELID")] = tigUgyfel;
    UgyfelAdatokBeallitasa(tigUgyfel, true, true);
    GeneraltMegjegyzes = QStringLiteral("Ez a számla a ") + tigDatum_.toString(QStringLiteral("yyyy.MM.dd.")) +
                         QStringLiteral(" teljesítési dátumú teljesítési igazolás alapján készült.");
    FelsoMegjegyzes->setPlainText(GeneraltMegjegyzes);
  }
  // Lines taken from an existing invoice are turned round: 2 pieces, net 2000 and VAT 540 become
  // -2, -2000 and -540, while the unit price keeps its sign.
  if (szamlaForras && KiallitasiMod >= 1) {
    k.exec(QStringLiteral("update tempszamlatetel set MENNYISEG=0-MENNYISEG, NETTO=0-NETTO, AFA=0-AFA, BRUTTO=0-BRUTTO"));
    // The highest ID at this moment separates the original lines from those added later;
    // Ellenorzesok uses it to leave the originals' exemption cases alone.
    if (KiallitasiMod >= 2) UtolsoEredetiTetel = k.scalar(QStringLiteral("select max(ID) from tempszamlatetel")).toInt();
    // Counted before the second copy below, so that a correction's repeated lines count as new
    // ones.
    EredetiTetelSzam = RekordokSzama(k, QStringLiteral("ID"), kTetel, QString());
    // A correction starts with each line twice, once negated and once as it was, so its total is
    // zero until the user changes something. Three original lines give six, which is already more
    // than EredetiTetelSzam; deleting all three repeated ones makes the check for a new line
    // refuse the save.
    if (KiallitasiMod == 3)
      k.exec(QStringLiteral("insert into tempszamlatetel (") + Oszlopok(QStringLiteral("SZAMLATETEL")) + QStringLiteral(") select ") +
                 Oszlopok(QStringLiteral("SZAMLATETEL")) + QStringLiteral(" from SZAMLATETEL where SZAMLAFEJID=? order by ID"),
             {ForrasID});
  }
  if (ForrasID > 0 && !tig)
    Cim(KiallitasiMod == 1   ? QStringLiteral("Új számla kiállítása beszámítással")
        : KiallitasiMod == 2 ? QStringLiteral("Érvénytelenítő (storno) számla kiállítása")
        : KiallitasiMod == 3 ? QStringLiteral("Módosító (helyesbítő) számla kiállítása")
                             : QStringLiteral("Új számla kiállítása"));
  else
    Cim(QStringLiteral("Új számla kiállítása"));
  if (szamlaForras) {
    // A draft is marked by TIPUSINFO 'F'. Its own number is a random FELRE- code, so its pad is
    // read from HIVATKOZASISZAM, where SzamlaszamBeallitas left the prefix when it was put aside.
    FelretettForras = Fej.value(QStringLiteral("TIPUSINFO")).toString() == QLatin1String("F");
    if (Szamlatomb->count() > 1) {
      TombForrasbol = true;
      ForrasElotag = SzamlaszamElotag(FelretettForras ? Fej.value(QStringLiteral("HIVATKOZASISZAM")).toString() : forrasSzam);
      // The pad choice shows the pad the number comes from.
      for (int i = 0; i < Szamlatomb->count(); ++i)
        if (Szamlatomb->itemData(i, ElotagSzerep).toString().compare(ForrasElotag, Qt::CaseInsensitive) == 0) {
          Szamlatomb->setCurrentIndex(i);
          break;
        }
    }
    // These three are read from Fej before the lines below clear them: whether the source was
    // reported, whether it was an e-invoice, and its BUILDNO, which the settlement after a storno
    // needs.
    if (KiallitasiMod >= 2) ForrasNAVErintett = Fej.value(QStringLiteral("NAVSTATUS")).toInt() > 0;
    if (SzamlaTipus->isVisibleTo(this)) SzamlaTipus->setCurrentIndex(Fej.value(QStringLiteral("ESZAMLAFILE")).toString().trimmed().isEmpty() ? 0 : 1);
    fejVerzioForras_ = Fej.value(QStringLiteral("BUILDNO")).toInt();
    // What belongs to the source's own life, such as its report state, settlement and totals, must
    // not pass to the new invoice. The totals are worked out again in AdatmentesElokeszitese.
    for (const char* m : {"NAVSTATUS", "KIEGYENLITES", "HIVATKOZASISZAM", "HIVATKOZASJELZO"}) Fej[QLatin1String(m)] = QVariant();
    for (const char* m : {"NETTO", "AFA", "BRUTTO", "FIZETENDO", "KIEGYENLITVE", "LOGOID"}) Fej[QLatin1String(m)] = 0;
    if (KiallitasiMod == 1) {
      // An offsetting invoice takes the partner's present address and payment method from the
      // register, but keeps the invoice type already chosen.
      UgyfelAdatokBeallitasa(forrasUgyfel, true, false);
      // The bars on both sides let a whole number be searched for: |A/1| is not found in |A/12|.
      BeszamitottSzamlak = '|' + forrasSzam + '|';
      GeneraltMegjegyzes = QStringLiteral("Előzmény számla: ") + forrasSzam;
      FelsoMegjegyzes->setPlainText(GeneraltMegjegyzes);
    } else if (KiallitasiMod == 2 || KiallitasiMod == 3) {
      // The reference names the invoice being cancelled (S) or corrected (H). mentesiKiserlet
      // counts stored invoices by this pair to notice a second storno.
      Fej[QStringLiteral("HIVATKOZASISZAM")] = forrasSzam;
      Fej[QStringLiteral("HIVATKOZASJELZO")] = KiallitasiMod == 2 ? QStringLiteral("S") : QStringLiteral("H");
      if (KiallitasiMod == 3) EredetiTeljesites = Datum(Fej.value(QStringLiteral("TELJESITES")));
    }
  }
  Fej[QStringLiteral("ESZAMLAFILE")] = QVariant();
  Fej[QStringLiteral("KIKULDVE")] = QVariant();
  Fej[QStringLiteral("BUILDNO")] = 0;
  Fej[QStringLiteral("PELDANYSZAM")] = 0;
  // Payment method of the source.
  const int forrasFizmod = Fej.value(QStringLiteral("FIZMODKOD")).toInt();
  // The source's method is preferred, then the default one, then the first in the list. A
  // certificate's partner has already written its method into Fej by now.
  const int fi = Fizmod->findData(forrasFizmod);
  Fizmod->setCurrentIndex(fi >= 0 ? fi : (alapFizmod >= 0 ? alapFizmod : 0));
  // Dates.
  Kelt->setMinimumDate(KiallitasiMod >= 2 && forrasKelt.isValid() ? forrasKelt : QDate(2009, 1, 1));
  const QDate ma = QDate::currentDate();
  const bool keltMarad = FelretettForras && !Kelt->isReadOnly();
  // A draft keeps its dates if the issue date may be edited, if it was dated today, or if the
  // setting offers no performance date. Otherwise they are offered anew below from today's date.
  const bool datumokMaradnak = FelretettForras && (keltMarad || forrasKelt == ma || teljFelajanlas_.isEmpty());
  Kelt->setDate(keltMarad && forrasKelt.isValid() ? forrasKelt : ma);
  const QDate fTelj = Datum(Fej.value(QStringLiteral("TELJESITES"))), fEsed = Datum(Fej.value(QStringLiteral("ESEDEKESSEG")));
  Teljesites->setDate(fTelj.isValid() ? fTelj : ma);
  Esedekesseg->setDate(fEsed.isValid() ? fEsed : ma);
  // Needs the issue date just set, since the serial depends on its year. The number is for
  // display: another workstation may take it first, so the save asks for it again inside its
  // transaction.
  SzamlaszamBeallitas(false);
  // Issuer.
  const QString kiallito = CegnevAzonositobol(Munkamenet().AktualisCegID) +
                           KisadozoFelirat(BeallitasOlvas(QStringLiteral("KATA alany"), QStringLiteral("0")) == QLatin1String("1"));
  KiallitoNev->setText(kiallito);
  // The issuer block from the company settings; its parts go into the address row.
  kiallitoBlokk_ = ::KiallitoAdatok(QStringLiteral("#tempszamlacimbontas"), true, false);
  // kiallitoBlokk_ keeps the block as received, because that form is saved and searched for tax
  // numbers; only the text on screen has its line ends changed and its edges trimmed.
  KiallitoAdatok->setPlainText(QString(kiallitoBlokk_).replace(QLatin1String("\r\n"), QLatin1String("\n")).trimmed());
  // No invoice can be issued without the issuer's name and details, so loading ends here and the
  // window closes.
  if (kiallito.trimmed().isEmpty() || kiallitoBlokk_.trimmed().isEmpty()) return false;
  Fej[QStringLiteral("TIZEDESBEALLITASOK")] = TizedesBeallitasokSzoveg();
  // Drafts, stornos and corrections keep the remarks they were loaded with. The test below is for
  // an index above 0 because 0 is the blank item and -1 means the template is not in the list.
  if (!szamlaForras || KiallitasiMod == 1) {
    // The default template fills the remarks (a generated upper remark stays).
    const QVariant alap = k.scalar(QStringLiteral("select min(ID) from MEGJEGYSABLON where TIPUS='S' and ALAPERTELMEZETT='T'"));
    const int i = alap.isNull() ? -1 : SablonValasztas->findData(alap.toInt());
    if (i > 0) {
      SablonValasztas->setCurrentIndex(i);
      SablonValasztasValtozas();
    }
  }
  // Setting the combo's index sent no signal, so a new invoice or one from a certificate asks here
  // for the due date and for the pad assigned to its payment method.
  if (!szamlaForras) FizmodValtozas();
  if (!datumokMaradnak && KiallitasiMod <= 1) {
    // With 8 days and an issue date of 5 March the due date is 13 March. The performance date is
    // then the certificate's own date if there is one, else 13 March under ESEDEKESSEG and 5 March
    // otherwise.
    const int napok = fizmodNapok();
    if (teljFelajanlas_ != QLatin1String("TELJBOLFIZHAT")) {
      Esedekesseg->setDate(Kelt->date().addDays(napok));
      Teljesites->setDate(tigDatum_.isValid()                              ? tigDatum_
                          : teljFelajanlas_ != QLatin1String("ESEDEKESSEG") ? Kelt->date()
                                                                            : Esedekesseg->date());
    } else if (!szamlaForras) {
      // Under this setting the order is reversed: the performance date is fixed first and the due
      // date counted from it.
      Teljesites->setDate(tigDatum_.isValid() ? tigDatum_ : Kelt->date());
      Esedekesseg->setDate(Teljesites->date().addDays(napok));
    }
  }
  vezerlokModSzerint();
  TetelekFrissitese();
  // TetelekFrissitese skips the totals while loading is under way, so they are worked out here.
  CalcOsszesen();
  if (KiallitasiMod == 3)
    Figyelmeztetes(QStringLiteral("FIGYELEM!\n\nA módosító (helyesbítő) számlát az eredeti (téves) számlával (") +
                   Fej.value(QStringLiteral("HIVATKOZASISZAM")).toString() +
                   QStringLiteral(") együtt szükséges átadni a vevő részére!\nAmennyiben a módosítás nem érinti a számla végösszegét, "
                                  "úgy a módosító (helyesbítő) számlát 0-ás VÉGÖSSZEGGEL kell kiállítani!"));
  return true;
}

// A storno locks the customer, the payment, the two later dates and the lines; what is left is to
// look it over and save. A correction may change the lines but not use the menu that reorders,
// discounts or offsets them. The loop comes first and the partner buttons are set again after it,
// because they also depend on whether the partner windows are registered.
void TSzamlaKiallitForm::vezerlokModSzerint() {
  const bool storno = KiallitasiMod == 2;
  for (QWidget* w : std::initializer_list<QWidget*>{UgyfelNev, UgyfelAdatok, Fizmod, Teljesites, Esedekesseg, UjTetelBtn,
                                                   ModositasBtn, MasolasBtn, TorlesBtn, KeresesBtn, UjVevoBtn, AdatlapBtn})
    w->setEnabled(!storno);
  KeresesBtn->setEnabled(!storno && AblakNyitoVan(QString::fromLatin1(kPartnerValaszto)));
  UjVevoBtn->setEnabled(!storno && AblakNyitoVan(QString::fromLatin1(kPartnerSzerkeszto)));
  AdatlapBtn->setEnabled(UjVevoBtn->isEnabled());
  EgyebBtn->setEnabled(KiallitasiMod <= 1);
  for (QAction* a : {FelAct, LeAct, KedvezmenyAct, BeszamitasAct}) a->setEnabled(KiallitasiMod <= 1);
  if (UgyfelNev->text().isEmpty() && !storno)
    UgyfelNev->setFocus();
  else if (storno)
    MentesBtn->setFocus();
  else
    Tetelek->setFocus();
}

// Copies a partner from the register into the window, Fej and the address row. An ID of 0 or a
// partner that is gone changes nothing, so callers may pass either. The two flags tell whether the
// partner's payment method and invoice type are taken over as well.
void TSzamlaKiallitForm::UgyfelAdatokBeallitasa(int partnerId, bool fizmodKell, bool szamlazasiModKell) {
  if (partnerId <= 0) return;
  auto q = K().select(QStringLiteral("select ID,SZLANEV,SZLAORSZAG,SZLAIRSZ,SZLAVAROS,SZLACIM,FIZMODKOD,ADOSZAM,EUADOSZAM,MEGJEGYZESSZLA,"
                                     "SZAMLAZASIMOD,POSNEV,POSORSZAG,POSIRSZ,POSVAROS,POSCIM from UGYFEL where ID=?"),
                      {partnerId});
  if (!q || !q->next()) return;
  const QString mod = q->value(10).toString();
  // The partner's wish for paper or electronic invoices counts only where the user could choose
  // too; elsewhere the company's mode decides.
  if (szamlazasiModKell && SzamlaTipus->isVisibleTo(this) && SzamlaTipus->isEnabled() &&
      (mod == QLatin1String("P") || mod == QLatin1String("E")))
    SzamlaTipus->setCurrentIndex(mod == QLatin1String("E") ? 1 : 0);
  UgyfelNev->setText(q->value(1).toString());
  Fej[QStringLiteral("UGYFELID")] = partnerId;
  QString egyeb = q->value(9).toString().trimmed().isEmpty() ? QString() : q->value(9).toString();
  // The postal (shipping) address under the billing one, when the company prints it and the
  // partner has a whole one that differs.
  const QString szlaNev = q->value(1).toString().trimmed(), szlaOrszag = q->value(2).toString().trimmed(),
                szlaIrsz = q->value(3).toString().trimmed(), szlaVaros = q->value(4).toString().trimmed(),
                szlaCim = q->value(5).toString().trimmed();
  const QString posNev = q->value(11).toString().trimmed(), posOrszag = q->value(12).toString().trimmed(),
                posIrsz = q->value(13).toString().trimmed(), posVaros = q->value(14).toString().trimmed(),
                posCim = q->value(15).toString().trimmed();
  // Addresses that differ in case alone count as equal, so a partner whose postal address repeats
  // the billing one does not get it printed twice.
  auto mas = [](const QString& a, const QString& b) { return a.toUpper() != b.toUpper(); };
  if (BeallitasOlvas(QStringLiteral("Szállítási cím nyomtatása a számlán"), QStringLiteral("0")) == QLatin1String("1") &&
      !posIrsz.isEmpty() && !posVaros.isEmpty() && !posCim.isEmpty() &&
      (mas(posNev, szlaNev) || mas(posOrszag, szlaOrszag) || mas(posIrsz, szlaIrsz) || mas(posVaros, szlaVaros) ||
       mas(posCim, szlaCim))) {
    // The postal block is added to the partner's invoice remark and stored with it in
    // VEVO_EGYEBLENT, so it shows in the customer text and counts towards its limit of 12 lines.
    // The name appears only if it differs, the country only if it is not the default one.
    egyeb += QStringLiteral("\nPostázási (szállítási) cím:\n");
    if (!posNev.isEmpty() && mas(posNev, szlaNev)) egyeb += posNev + '\n';
    egyeb += posIrsz + ' ' + posVaros;
    if (!posOrszag.isEmpty() && mas(posOrszag, BeallitasOlvas(QStringLiteral("Alapértelmezett ország"), QStringLiteral("Magyarország"))))
      egyeb += QStringLiteral(", ") + posOrszag;
    egyeb += '\n' + posCim;
  }
  // VEVOADATOK='T' declares that the split parts are filled. The address check in Ellenorzesok and
  // the tax number lookup in adoszamok trust the parts only with this mark.
  K().exec(QStringLiteral("update tempszamlacimbontas set VEVOADATOK='T', VEVO_ORSZAG=?, VEVO_IRSZ=?, VEVO_VAROS=?, VEVO_UTCA=?, "
                          "VEVO_ADOSZAM=?, VEVO_EUADOSZAM=?, VEVO_EGYEBLENT=?"),
           {q->value(2).toString().trimmed(), q->value(3).toString().trimmed(), q->value(4).toString().trimmed(),
            q->value(5).toString().trimmed(), q->value(7).toString().trimmed(), q->value(8).toString().trimmed(), egyeb});
  Ugyfelcimkijelzes();
  const int fizmod = q->value(6).toInt();
  const int i = fizmodKell && fizmod != 0 ? Fizmod->findData(fizmod) : -1;
  if (i >= 0) {
    // The header holds it too: loading chooses the method from the header afterwards.
    Fej[QStringLiteral("FIZMODKOD")] = fizmod;
    // An unchanged method is left alone, so that picking another partner with the same method does
    // not reset the dates the user entered.
    if (i != Fizmod->currentIndex()) {
      Fizmod->setCurrentIndex(i);
      FizmodValtozas();
    }
  }
}

// Builds the customer text from the address row alone, so that the text and the split parts agree
// after a partner is picked or the address is edited. The country is left out when it is the
// default one, and empty parts get no line of their own.
void TSzamlaKiallitForm::Ugyfelcimkijelzes() {
  auto q = K().select(QStringLiteral("select VEVO_IRSZ,VEVO_VAROS,VEVO_ORSZAG,VEVO_UTCA,VEVO_ADOSZAM,VEVO_EUADOSZAM,VEVO_EGYEBLENT "
                                     "from tempszamlacimbontas"));
  if (!q || !q->next()) return;
  QString s = q->value(0).toString() + ' ' + q->value(1).toString();
  const QString orszag = q->value(2).toString();
  if (!orszag.isEmpty() &&
      orszag.compare(BeallitasOlvas(QStringLiteral("Alapértelmezett ország"), QStringLiteral("Magyarország")), Qt::CaseInsensitive) != 0)
    s += QStringLiteral(", ") + orszag;
  s += '\n' + q->value(3).toString();
  // A private person (tax number "-") has no tax number to show: the checks read that from the
  // address row, not from this text.
  if (!q->value(4).toString().trimmed().isEmpty() && !MaganszemelyAdoszam(q->value(4).toString()))
    s += QStringLiteral("\nAdószám: ") + q->value(4).toString();
  if (!q->value(5).toString().trimmed().isEmpty()) s += QStringLiteral("\nEU adószám: ") + q->value(5).toString();
  if (!q->value(6).toString().isEmpty()) s += '\n' + q->value(6).toString();
  UgyfelAdatok->setPlainText(s);
}

// Sets the year, the serial and the number in Fej. It runs outside a transaction just to show the
// expected number; the call in mentesiKiserlet is the one that counts.
void TSzamlaKiallitForm::SzamlaszamBeallitas(bool felretesz) {
  const int ev = Kelt->date().year();
  Fej[QStringLiteral("SZAMLAEV")] = ev;
  if (!felretesz) {
    QString elotag = Szamlatomb->currentData(ElotagSzerep).toString();
    // An empty, zero or negative first serial counts as 1.
    int nyito = qMax(1, Szamlatomb->currentData(NyitoSzerep).toInt());
    // The number stays in the source's pad even if that pad is no longer in the list: the prefix
    // comes from the source, and the first serial from a pad with the same prefix, or 1 if there
    // is none.
    if (TombForrasbol) {
      elotag = ForrasElotag;
      nyito = 1;
      for (int i = 0; i < Szamlatomb->count(); ++i)
        if (Szamlatomb->itemData(i, ElotagSzerep).toString().compare(elotag, Qt::CaseInsensitive) == 0)
          nyito = qMax(1, Szamlatomb->itemData(i, NyitoSzerep).toInt());
    }
    const int sorszam = KovetkezoSzamlaSorszamKapcsolaton(K(), ev, elotag, nyito);
    Fej[QStringLiteral("SZAMLASORSZAM")] = sorszam;
    Fej[QStringLiteral("SZAMLASZAM")] = BizonylatszamOsszeallit(ev, sorszam, elotag);
  } else {
    // The part before the slash is all a draft keeps of its pad: "X24/00012" leaves "X24/". It has
    // to be taken before SZAMLASZAM is overwritten below, and the loader reads it back to find the
    // pad again.
    Fej[QStringLiteral("HIVATKOZASISZAM")] = Fej.value(QStringLiteral("SZAMLASZAM")).toString().section('/', 0, 0) + '/';
    Fej[QStringLiteral("SZAMLASORSZAM")] = 0;
    Fej[QStringLiteral("SZAMLASZAM")] = QStringLiteral("FELRE-") + VeletlenKod(7);
  }
  const QString szam = Fej.value(QStringLiteral("SZAMLASZAM")).toString();
  // A draft's random code is not shown, as it is no invoice number.
  SzamlaszamLabel->setText(szam.startsWith(QLatin1String("FELRE-")) ? QString() : QStringLiteral("Számlaszám: <b>") + szam + QStringLiteral("</b>"));
}

// Moves the dates that depend on the payment method. With 8 days, issue on 5 March and performance
// on 7 March, TELJBOLFIZHAT gives 15 March as the due date and leaves the performance date alone;
// ESEDEKESSEG gives 13 March for both; an empty setting moves the due date only.
void TSzamlaKiallitForm::SzamlaEsedekessegBeallitas() {
  if (!Kelt->date().isValid() || KiallitasiMod >= 2) return;
  const int napok = fizmodNapok();
  if (teljFelajanlas_ == QLatin1String("TELJBOLFIZHAT")) {
    Esedekesseg->setDate(Teljesites->date().addDays(napok));
    return;
  }
  Esedekesseg->setDate(Kelt->date().addDays(napok));
  if (teljFelajanlas_.isEmpty() && Teljesites->date().isValid()) return;
  Teljesites->setDate(teljFelajanlas_ == QLatin1String("ESEDEKESSEG") ? Esedekesseg->date() : Kelt->date());
}

// While a draft is loading its saved dates stay, and while loading from a source its pad stays.
// When the user changes the method later, both are offered again, and a pad assigned to the new
// method replaces the source's.
void TSzamlaKiallitForm::FizmodValtozas() {
  if (!betoltes_ || !FelretettForras) SzamlaEsedekessegBeallitas();
  if (betoltes_ && TombForrasbol) return;
  // A result of 0 or less means no pad is assigned to this method, and a pad missing from the list
  // gives -1; the current pad and number stay in both cases.
  const int tomb = BizonylattombFelajanlas(QStringLiteral("S"), QStringLiteral("F"), Fizmod->currentData().toInt());
  const int i = tomb > 0 ? Szamlatomb->findData(tomb) : -1;
  if (i >= 0) {
    Szamlatomb->setCurrentIndex(i);
    TombForrasbol = false;
    SzamlaszamBeallitas(false);
  }
}

// Either the net or the gross unit price is shown, never both, as the company's setting says. The
// columns are hidden rather than removed, so the positions in OszlopIndex stay valid.
void TSzamlaKiallitForm::oszlopokBeallitasa() {
  const bool brutto = BeallitasOlvas(QStringLiteral("Bruttóár használat"), QStringLiteral("0")) != QLatin1String("0");
  tetelOszlopok_->Rejtes(oEar, brutto);
  tetelOszlopok_->Rejtes(oBrEar, !brutto);
  tetelOszlopok_->Rejtes(oVtsz, BeallitasOlvas(QStringLiteral("VTSZ rögzítése"), QStringLiteral("0")) != QLatin1String("1"));
  tetelOszlopok_->Rejtes(oKod, BeallitasOlvas(QStringLiteral("Termékkód rögzítése"), QStringLiteral("0")) != QLatin1String("1"));
  // Shown columns the saved layout does not name: the price after the discount, the VTSZ and
  // product code after the name.
  tetelOszlopok_->Beallitas({{brutto ? oBrEar : oEar, oKedv}, {oKod, oNev}, {oVtsz, oNev}}, oNev);
}

// Refills the grid from the working table in ID order, which is also the order the lines are saved
// in. The argument names the line to select; it has to be worked out before the call, because the
// rows are cleared at once.
void TSzamlaKiallitForm::TetelekFrissitese(int aktualis) {
  const TMainFormState& m = Munkamenet();
  Tetelek->setRowCount(0);
  auto q = K().select(QStringLiteral("select szt.ID,szt.TERMEKNEV,szt.MENNYISEG,szt.MEE,szt.KEDVEZMENY,szt.EGYSEGARNETTO,"
                                     "szt.EGYSEGARBRUTTO,(select a.ROVIDNEV from AFAKULCS a where a.ID=szt.AFAKOD),szt.NETTO,szt.AFA,"
                                     "szt.BRUTTO,szt.VTSZ,szt.TERMEKKOD from tempszamlatetel szt order by szt.ID"));
  int sor = 0, kijelolt = -1;
  auto ft = [](int tizedes, const QVariant& v) { return SzamFormaz(tizedes, v.toDouble()) + QStringLiteral(" Ft"); };
  while (q && q->next()) {
    Tetelek->insertRow(sor);
    const int id = q->value(0).toInt();
    const QStringList ertekek{q->value(1).toString(),
                              SzamFormaz(m.MennyisegTizedes, q->value(2).toDouble()),
                              q->value(3).toString(),
                              SzamFormaz(2, q->value(4).toDouble()) + '%',
                              ft(m.EgysegarTizedes, q->value(5)),
                              ft(m.EgysegarTizedes, q->value(6)),
                              q->value(7).toString(),
                              ft(m.ReszosszegTizedes, q->value(8)),
                              ft(m.ReszosszegTizedes, q->value(9)),
                              ft(m.ReszosszegTizedes, q->value(10)),
                              q->value(11).toString(),
                              q->value(12).toString()};
    for (int o = 0; o < ertekek.size(); ++o) {
      auto* it = new QTableWidgetItem(ertekek[o]);
      // Each cell carries the line's ID, and aktualisTetel reads it back from column 0; it is the
      // only link from a row to its record.
      it->setData(Qt::UserRole, id);
      if (o == oAfakulcs)
        it->setTextAlignment(Qt::AlignCenter);
      else if (o != oNev && o != oMee && o != oVtsz && o != oKod)
        it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // Grey marks the lines that changing and deleting refuse because of the invoice's history.
      if (zarolt(id)) it->setBackground(Qt::lightGray);
      Tetelek->setItem(sor, o, it);
    }
    if (id == aktualis) kijelolt = sor;
    ++sor;
  }
  // If the wanted line is not found, the last row is selected; with no line asked for, which is
  // also the result of a cancelled entry, the first one.
  if (sor > 0) Tetelek->selectRow(kijelolt >= 0 ? kijelolt : (aktualis > 0 ? sor - 1 : 0));
  // The grid lays its new rows out later: the current line is brought into sight after that.
  QTimer::singleShot(0, Tetelek, [t = Tetelek] {
    if (t->currentIndex().isValid()) t->scrollTo(t->currentIndex());
  });
  if (!betoltes_) CalcOsszesen();
}

// Gives 0 when no line is current; callers take that as nothing to act on.
int TSzamlaKiallitForm::aktualisTetel() const {
  const int s = Tetelek->currentRow();
  return s >= 0 && Tetelek->item(s, 0) ? Tetelek->item(s, 0)->data(Qt::UserRole).toInt() : 0;
}

// Refills the footer and sets VegNetto and VegAfa, which the checks and the save use. These two
// hold the sums unrounded; rounding happens where they are used. After a direct change to the
// lines this has to run before either is trusted.
void TSzamlaKiallitForm::CalcOsszesen() {
  const TMainFormState& m = Munkamenet();
  Osszesen->Torles();
  // The quantity is summed when every line has one unit.
  if (auto m2 = K().select(QStringLiteral("select sum(MENNYISEG), MEE from tempszamlatetel group by MEE"))) {
    int csoport = 0;
    QString mennyiseg, mee;
    while (m2->next()) {
      // The query gives one row per unit: 2 pieces and 3 hours make two rows, and then no quantity
      // is shown because they cannot be added.
      if (++csoport == 1) {
        mennyiseg = SzamFormaz(m.MennyisegTizedes, Kerekites(m.MennyisegTizedes, m2->value(0).toDouble()));
        mee = m2->value(1).toString();
      }
    }
    if (csoport == 1) {
      Osszesen->Szoveg(oMenny, mennyiseg, Qt::AlignRight);
      Osszesen->Szoveg(oMee, mee);
    }
  }
  auto q = K().select(QStringLiteral("select sum(NETTO), sum(AFA), count(ID) from tempszamlatetel"));
  int db = 0;
  // Reset first, so a failed query leaves zeros instead of the totals from before.
  VegNetto = VegAfa = 0;
  if (q && q->next()) {
    VegNetto = q->value(0).toDouble();
    VegAfa = q->value(1).toDouble();
    db = q->value(2).toInt();
  }
  if (db > 0) Osszesen->Szoveg(oNev, QStringLiteral("Összesen %1 tétel").arg(db));
  // The gross is the sum of the two rounded figures, so that the three in the footer add up:
  // without decimals, 100.4 and 27.4 give 100 + 27 = 127, though their exact sum would round to
  // 128. AdatmentesElokeszitese uses the same rule.
  const double netto = Kerekites(m.VegosszegTizedes, VegNetto), afa = Kerekites(m.VegosszegTizedes, VegAfa);
  auto ft = [&m](double v) { return SzamFormaz(m.VegosszegTizedes, v) + QStringLiteral(" Ft"); };
  Osszesen->Szoveg(oNetto, ft(netto), Qt::AlignRight);
  Osszesen->Szoveg(oAfa, ft(afa), Qt::AlignRight);
  Osszesen->Szoveg(oBrutto, ft(Kerekites(m.VegosszegTizedes, netto + afa)), Qt::AlignRight);
}

QString TSzamlaKiallitForm::LablecSzoveg(const QString& mezo) const {
  return Osszesen->Szoveg(tetelOszlopok_->MezoOszlop(mezo));
}

void TSzamlaKiallitForm::datumElhagyas() {
  // A date being edited is finished first, so that its rules run before the line action.
  QWidget* f = focusWidget();
  // A shortcut leaves the focus where it is, so an edited date would not report its end by itself.
  // Moving the focus away makes the date edit send editingFinished at once; the focus may also sit
  // in a child of it.
  for (QDateEdit* d : {Kelt, Teljesites, Esedekesseg})
    if (f == d || (f && d->isAncestorOf(f))) MentesBtn->setFocus();
}

// The line window is reused, so each caller sets its inputs again; a value left from the last use
// would otherwise take effect. If nothing is saved, MentettTetelID stays 0. The enabled test comes
// after the date is left, since leaving it may change the window's state.
void TSzamlaKiallitForm::UjTetel() {
  datumElhagyas();
  if (!isEnabled() || !UjTetelBtn->isEnabled()) return;
  tetelForm_->UjTetelFelvitel = true;
  tetelForm_->MasolandoTetelID = 0;
  tetelForm_->TetelID = 0;
  tetelForm_->FolyamatosRogzites =
      RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Számlázás folyamatos rögzítéssel"), QStringLiteral("0")) ==
      QLatin1String("1");
  tetelForm_->UgyfelID = Fej.value(QStringLiteral("UGYFELID")).toInt();
  tetelForm_->KiallitoAdatok = KiallitoAdatok->toPlainText();
  tetelForm_->UgyfelAdatok = UgyfelAdatok->toPlainText();
  tetelForm_->MentettTetelID = 0;
  tetelForm_->exec();
  TetelekFrissitese(tetelForm_->MentettTetelID);
  Tetelek->setFocus();  // the arrow keys that follow are meant for the lines
}

// A copy is a new line with another as its pattern, so even a locked line may be copied.
// Continuous entry is turned off because the pattern is meant for one line.
void TSzamlaKiallitForm::TetelMasolas() {
  datumElhagyas();
  const int id = aktualisTetel();
  if (!isEnabled() || !MasolasBtn->isEnabled() || id == 0) return;
  tetelForm_->UjTetelFelvitel = true;
  tetelForm_->MasolandoTetelID = id;
  tetelForm_->TetelID = 0;
  tetelForm_->FolyamatosRogzites = false;
  tetelForm_->UgyfelID = Fej.value(QStringLiteral("UGYFELID")).toInt();
  tetelForm_->MentettTetelID = 0;
  tetelForm_->exec();
  TetelekFrissitese(tetelForm_->MentettTetelID);
  Tetelek->setFocus();  // the arrow keys that follow are meant for the lines
}

void TSzamlaKiallitForm::TetelModositas() {
  datumElhagyas();
  if (!isEnabled() || !ModositasBtn->isEnabled()) return;
  const int id = aktualisTetel();
  // On an empty grid, Enter and double click start the first line.
  if (id == 0) return UjTetel();
  if (zarolt(id)) return Figyelmeztetes(QStringLiteral("Számla előzmények miatt ez a tétel nem módosítható!"));
  tetelForm_->UjTetelFelvitel = false;
  tetelForm_->MasolandoTetelID = 0;
  tetelForm_->TetelID = id;
  tetelForm_->FolyamatosRogzites = false;
  tetelForm_->UgyfelID = Fej.value(QStringLiteral("UGYFELID")).toInt();
  tetelForm_->exec();
  TetelekFrissitese(id);
  Tetelek->setFocus();
}

void TSzamlaKiallitForm::TetelTorles() {
  datumElhagyas();
  const int id = aktualisTetel();
  if (!isEnabled() || !TorlesBtn->isEnabled() || id == 0) return;
  // The original lines of a cancelled or corrected invoice must stay as they were, so a locked
  // line is refused before the question is asked.
  if (zarolt(id)) return Figyelmeztetes(QStringLiteral("Számla előzmények miatt ez a tétel nem törölhető!"));
  const QString nev = Tetelek->item(Tetelek->currentRow(), 0)->text();
  if (!Kerdes(QStringLiteral("Biztos benne, hogy törölni szeretné ezt a tételt?"), QStringLiteral("Törlés (") + nev + ')', false)) return;
  K().exec(QStringLiteral("delete from tempszamlatetel where ID=?"), {id});
  TetelekFrissitese();
  Tetelek->setFocus();
}

// The grid is ordered by ID, so moving a line changes its ID. The call returns the ID to select
// afterwards; 0 or less means nothing was moved and the grid stays as it is.
void TSzamlaKiallitForm::TetelMozgatas(bool fel) {
  const int id = aktualisTetel();
  if (!isEnabled() || KiallitasiMod > 1 || id == 0) return;
  const int uj = TetelSorrendMozgatas(id, fel ? QStringLiteral("FEL") : QStringLiteral("LE"), QStringLiteral("#tempszamlatetel"));
  if (uj > 0) TetelekFrissitese(uj);
}

void TSzamlaKiallitForm::KedvezmenyOsszesre() {
  if (!isEnabled() || KiallitasiMod > 1 || !Jogosultsag(QStringLiteral("KEDVEZMENYMODOSITAS"))) return;
  if (Tetelek->rowCount() == 0)
    return Figyelmeztetes(QStringLiteral("Először rögzítsen tételeket a bizonylatra az Új tétel gombra kattintva!"));
  // The discount window gets the decimals to round by and works on the working table, so the grid
  // is read again whether or not it was accepted.
  TBizonylatAtarazasForm f(this);
  f.EgysegarTizedes = Munkamenet().EgysegarTizedes;
  f.ReszosszegTizedes = Munkamenet().ReszosszegTizedes;
  f.exec();
  TetelekFrissitese(aktualisTetel());
}

void TSzamlaKiallitForm::SablonValasztasValtozas() {
  const int id = SablonValasztas->currentData().toInt();
  // Choosing no template empties both remarks, a generated one included.
  if (id == 0) {
    FelsoMegjegyzes->clear();
    AlsoMegjegyzes->clear();
    return;
  }
  auto q = K().select(QStringLiteral("select FELSOSABLON,ALSOSABLON from MEGJEGYSABLON where ID=?"), {id});
  if (!q || !q->next()) return;
  const QString felso = q->value(0).toString();
  // The remarks are compared without line breaks and outer spaces, so wrapping does not matter. If
  // the user has changed the generated text it no longer matches, and the template replaces it.
  if (!GeneraltMegjegyzes.isEmpty() &&
      SortoresekNelkul(FelsoMegjegyzes->toPlainText()).trimmed() == SortoresekNelkul(GeneraltMegjegyzes).trimmed()) {
    // The generated remark stays, in the template's font.
    sablonRtf_ = felso;
    RTFBetutipusIgazitas(FelsoMegjegyzes, felso);
  } else {
    MezoRtfBetoltes(FelsoMegjegyzes, felso);
  }
  MezoRtfBetoltes(AlsoMegjegyzes, q->value(1).toString());
}

// Opens the partner picker. The gathered keys are taken over before the tests, so that they do not
// linger if the picker may not open. A known partner is passed by ID; a name typed freely is
// passed as text instead. A picker closed without a choice gives ID 0 and changes nothing.
void TSzamlaKiallitForm::UgyfelTallozas(const QString& keresoszoveg) {
  const QString szoveg = UgyfelGepeles->Atvetel(keresoszoveg);
  if (!isEnabled() || !KeresesBtn->isEnabled()) return;
  const int id = Fej.value(QStringLiteral("UGYFELID")).toInt();
  const QVariantMap valasztott =
      ParameteresAblakMegnyitas(QString::fromLatin1(kPartnerValaszto), this,
                                {id, szoveg, id > 0 ? QString() : UgyfelNev->text()})
          .toMap();
  const int uj = valasztott.value(QStringLiteral("ID")).toInt();
  if (uj <= 0) return;
  UgyfelAdatokBeallitasa(uj, true);
  KintlevosegFigyelmeztetes(uj);
}

// An ID of 0 opens the editor for a new partner. The saved partner is copied into the invoice
// afterwards, so that a changed address or tax number shows at once; cancelling leaves the invoice
// alone.
void TSzamlaKiallitForm::partnerSzerkesztes(int partnerId) {
  const int id = ParameteresAblakMegnyitas(QString::fromLatin1(kPartnerSzerkeszto), this,
                                           {QStringLiteral("SzamlaKiallitForm"), partnerId, 0, QString()})
                     .toInt();
  if (id > 0) UgyfelAdatokBeallitasa(id, true);
}

void TSzamlaKiallitForm::UjVevo() {
  if (!isEnabled() || !UjVevoBtn->isEnabled() || !Jogosultsag(QStringLiteral("PARTNER_UJ"))) return;
  partnerSzerkesztes(0);
}

void TSzamlaKiallitForm::Adatlap() {
  if (!isEnabled() || !AdatlapBtn->isEnabled()) return;
  const int id = Fej.value(QStringLiteral("UGYFELID")).toInt();
  // A name typed by hand has UGYFELID 0 and so no record to open; the message tells this apart
  // from having no customer at all.
  if (id <= 0) {
    Figyelmeztetes(UgyfelNev->text().trimmed().isEmpty()
                       ? QStringLiteral("A Keresés gombra kattintva előbb válasszon ki egy partnert!")
                       : QStringLiteral("A partner nevét szabadon gépelte be és nem a törzsből választotta ki, emiatt a partnernek "
                                        "nincs adatlapja!"));
    return;
  }
  if (Jogosultsag(QStringLiteral("PARTNER_MEGTEKINT"))) partnerSzerkesztes(id);
}

// Turns the list |A/1|A/2| into "Előzmény számla: A/1, A/2". mentesiKiserlet takes stored remarks
// apart by the same prefix and the same comma and space, so the two must change together.
QString TSzamlaKiallitForm::ElolegszamlaMegjegyzes() const {
  const QStringList szamok = BeszamitottSzamlak.split('|', Qt::SkipEmptyParts);
  return szamok.isEmpty() ? QString() : QString::fromUtf8(kElotagMegjegyzes) + szamok.join(QStringLiteral(", "));
}

// Adds the negated lines of an earlier invoice, such as an advance, to this one. The picker is
// given the customer, the issue date and the decimal settings to choose by. Besides the lines, the
// number goes into BeszamitottSzamlak, which the save uses to refuse a second offset.
void TSzamlaKiallitForm::BeszamitasActExecute() {
  if (!isEnabled() || KiallitasiMod > 1 || !Jogosultsag(QStringLiteral("SZAMLANYILV_BELEP")) ||
      !Jogosultsag(QStringLiteral("SZAMLA_BESZAMIT")))
    return;
  if (UgyfelNev->text().trimmed().isEmpty()) {
    hiba(UgyfelNev, QStringLiteral("A funkció használata előtt válasszon ki egy vevőt!"));
    return;
  }
  const int id = ParameteresAblakMegnyitas(QString::fromLatin1(kSzamlaValaszto), this,
                                           {Fej.value(QStringLiteral("UGYFELID")).toInt(), UgyfelNev->text().trimmed(),
                                            Kelt->date(), Fej.value(QStringLiteral("TIZEDESBEALLITASOK")).toString()})
                     .toInt();
  if (id <= 0) return;
  const QString szam = K().scalar(QStringLiteral("select SZAMLASZAM from SZAMLA where ID=?"), {id}).toString();
  if (szam.isEmpty()) return;
  // Taken before the new number is added, so that a generated remark the user has not touched can
  // be recognised below and rewritten with the longer list.
  const QString elozo = ElolegszamlaMegjegyzes();
  // The number is searched for with its bars and without regard to case, and is added once. The
  // first one also brings the opening bar: an empty list becomes |A/1|, and then |A/1|A/2|.
  if (!BeszamitottSzamlak.toUpper().contains('|' + szam.toUpper() + '|'))
    BeszamitottSzamlak += (BeszamitottSzamlak.isEmpty() ? QStringLiteral("|") : QString()) + szam + '|';
  const QString felso = FelsoMegjegyzes->toPlainText();
  if (felso.trimmed().isEmpty() || felso == elozo || GeneraltMegjegyzes.isEmpty()) {
    GeneraltMegjegyzes = ElolegszamlaMegjegyzes();
    FelsoMegjegyzes->setPlainText(GeneraltMegjegyzes);
    RTFBetutipusIgazitas(FelsoMegjegyzes, sablonRtf_);
  }
  // The offset invoice's lines, negated; they can be edited like any new line.
  if (!K().exec(QStringLiteral("insert into tempszamlatetel (SZAMLAFEJID,TERMEKID,TERMEKNEV,TERMEKKOD,VTSZ,MEE,MENNYISEG,EGYSEGARNETTO,"
                               "EGYSEGARBRUTTO,NETTO,AFA,BRUTTO,ORIGEGYSEGARNETTO,ORIGEGYSEGARBRUTTO,AFAKOD,MEGJEGYZES,KEDVEZMENY,"
                               "NAVCASEID) select SZAMLAFEJID,TERMEKID,TERMEKNEV,TERMEKKOD,VTSZ,MEE,0-MENNYISEG,EGYSEGARNETTO,"
                               "EGYSEGARBRUTTO,0-NETTO,0-AFA,0-BRUTTO,ORIGEGYSEGARNETTO,ORIGEGYSEGARBRUTTO,AFAKOD,MEGJEGYZES,"
                               "KEDVEZMENY,NAVCASEID from SZAMLATETEL where SZAMLAFEJID=? order by ID"),
                {id}))
    Figyelmeztetes(QStringLiteral("A beszámított számla tételeinek átvétele nem sikerült!"));
  // The new lines have the highest IDs, so this selects the last line taken over.
  TetelekFrissitese(K().scalar(QStringLiteral("select max(ID) from tempszamlatetel")).toInt());
}

// Copies the window's fields into Fej and writes the whole of Fej into the working header. It
// opens no transaction of its own: both callers run it inside theirs and judge the result.
bool TSzamlaKiallitForm::fejMentes() {
  Fej[QStringLiteral("KIALLITONEV")] = KiallitoNev->text();
  Fej[QStringLiteral("KIALLITOADATOK")] = kiallitoBlokk_;
  Fej[QStringLiteral("UGYFELNEV")] = UgyfelNev->text();
  Fej[QStringLiteral("UGYFELADATOK")] = UgyfelAdatok->toPlainText();
  Fej[QStringLiteral("FIZMODKOD")] = Fizmod->currentData().toInt();
  Fej[QStringLiteral("KELT")] = Kelt->date();
  Fej[QStringLiteral("TELJESITES")] = Teljesites->date();
  Fej[QStringLiteral("ESEDEKESSEG")] = Esedekesseg->date();
  // Remarks are stored as rich text; an empty one as nothing.
  Fej[QStringLiteral("FELSOMEGJEGYZES")] = FelsoMegjegyzes->toPlainText().trimmed().isEmpty() ? QString() : MezoRtf(FelsoMegjegyzes);
  Fej[QStringLiteral("ALSOMEGJEGYZES")] = AlsoMegjegyzes->toPlainText().trimmed().isEmpty() ? QString() : MezoRtf(AlsoMegjegyzes);
  QStringList beallitas;
  QVariantList ertekek;
  for (auto it = Fej.cbegin(); it != Fej.cend(); ++it) {
    // Each key of Fej except ID becomes a column of the update, so a key that is not a column of
    // tempszamla would make the whole statement fail. An empty QVariant is stored as null.
    if (it.key() == QLatin1String("ID")) continue;
    beallitas << it.key() + QStringLiteral("=?");
    ertekek << it.value();
  }
  ertekek << FejID;
  return K().exec(QStringLiteral("update tempszamla set ") + beallitas.join(',') + QStringLiteral(" where ID=?"), ertekek);
}

// Checks in two passes. Pass 0 runs once before the preview or the closing panel and may ask
// questions; pass 1 runs before each save attempt and looks again at what others may have changed.
// A draft skips the rules that matter only for an issued invoice. Each refusal has shown its
// message and enabled the window by the time false is returned.
bool TSzamlaKiallitForm::Ellenorzesok(int menet, bool felretesz) {
  const QDate kelt = Kelt->date(), telj = Teljesites->date(), esed = Esedekesseg->date();
  auto igen = [](const QString& u, const QString& c = QStringLiteral("Figyelmeztetés")) { return Kerdes(u, c, false); };
  if (menet == 0) {
    const QDate hatar(2010, 1, 1);
    for (QDateEdit* d : {Kelt, Teljesites, Esedekesseg})
      if (!d->date().isValid() || d->date() < hatar) return hiba(d, QStringLiteral("A megadott dátum nem lehet 2010-nél korábbi!"));
    if (telj > kelt.addYears(5))
      return hiba(Teljesites, QStringLiteral("A teljesítés dátuma nem lehet 5 évnél későbbi, mint a számla kelte!"));
    // A correction normally keeps the performance month of its original, so another month or year
    // is confirmed by the user. The original date is known only in mode 3.
    if (!felretesz && KiallitasiMod == 3 && EredetiTeljesites.isValid() &&
        (telj.year() != EredetiTeljesites.year() || telj.month() != EredetiTeljesites.month()) &&
        !igen(QStringLiteral("Biztosan jól adta meg a módosító számla teljesítés dátumát?")))
      return hiba(Teljesites, QString());
    if (Kelt->isReadOnly() && kelt < QDate(2020, 1, 1)) return hiba(Kelt, QStringLiteral("A kelte dátum nem lehet 2020-nál korábbi!"));
    if (KiallitoNev->text().trimmed().isEmpty()) return hiba(nullptr, QStringLiteral("Hiányzik a számla kiállító neve!"));
    if (KiallitoAdatok->toPlainText().trimmed().isEmpty()) return hiba(nullptr, QStringLiteral("Hiányoznak a számla kiállító adatai!"));
    if (UgyfelNev->text().trimmed().isEmpty()) {
      if (!felretesz) return hiba(UgyfelNev, QStringLiteral("Kérem, adja meg a vevő nevét!"));
      // A draft may be put aside without a customer. The single space stored in place of the name
      // and the details is trimmed away when the draft is loaded again.
      Fej[QStringLiteral("UGYFELID")] = 0;
      UgyfelNev->setText(QStringLiteral(" "));
    }
    if (UgyfelAdatok->toPlainText().trimmed().isEmpty()) {
      if (!felretesz)
        return hiba(UgyfelAdatok,
                    QStringLiteral("Kérem, adja meg a vevő számlázási címét (valamint szükség esetén adószámát is)!"));
      UgyfelAdatok->setPlainText(QStringLiteral(" "));
    }
    if (SzovegSorok(UgyfelAdatok->toPlainText()) > 12)
      return hiba(UgyfelAdatok, QStringLiteral("A helyes számlakép érdekében a vevő adatok maximum 12 sorból állhatnak!"));
    if (!felretesz) {
      // FELAJANLASIDK is searched with commas on both sides, so method 3 is looked for as ",3,"
      // and is not found in ",13,". A pad taken over from the source is not questioned.
      if (!TombForrasbol && Szamlatomb->count() > 1 && Szamlatomb->currentData(FelajTipusSzerep).toString() == QLatin1String("F") &&
          !Szamlatomb->currentData(FelajIdkSzerep).toString().contains(',' + Id(Fizmod->currentData().toInt()) + ',') &&
          !igen(QStringLiteral("Ez a számlatömb egy másik fizetési módhoz van rendelve!\nBiztos benne, hogy ebben a számlatömbben "
                               "kíván számlázni?")))
        return hiba(Szamlatomb, QString());
      // The allowed gap between performance and issue; the message names the limit in force.
      const int napHatar = 8;
      // Performance on 1 March and issue on 10 March are 9 days apart, so the question comes; with
      // issue on 9 March it does not. Here Yes means going back to correct the date, unlike the
      // questions that ask whether to continue.
      if (KiallitasiMod != 2 &&
          RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Számla 15 napos teljesítés ellenőrzése"), QStringLiteral("1")) ==
              QLatin1String("1") &&
          telj.daysTo(kelt) > napHatar &&
          Kerdes(QStringLiteral("A teljesítés napja ") + Id(napHatar) +
                     QStringLiteral(" nappal korábbi, mint a számla kelte!\nSzeretné javítani a teljesítés dátumát?"),
                 QStringLiteral("Figyelmeztetés"), false))
        return hiba(Teljesites, QString());
      if (KiallitasiMod != 2 &&
          RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Számla esedékesség ellenőrzése kiállításkor"),
                        QStringLiteral("1")) == QLatin1String("1")) {
        // The three tests below exclude each other: unequal dates for cash settled at once, then a
        // due date before both other dates, then a distance other than the method's. For example 8
        // days, issue on 5 March and a due date of 20 March give 15 and bring the third question.
        // Yes returns to the date.
        const QDate alap = teljFelajanlas_ == QLatin1String("TELJBOLFIZHAT") ? telj : kelt;
        // Cash is told by the payment method's flag, not by its name.
        if (kp() && autoKiegy() && !(kelt == telj && telj == esed)) {
          if (igen(QStringLiteral("Készpénzes fizetési módot választott ki, de a megadott három dátum nem egyforma!\nSzeretné javítani "
                                  "a dátumokat?")))
            return hiba(telj != kelt ? Teljesites : Esedekesseg, QString());
        } else if (!(kp() && autoKiegy()) && esed < kelt && esed < telj) {
          if (igen(QStringLiteral("A fizetési határidő korábbi, mint a számla kelte és a teljesítés napja!\nSzeretné javítani a "
                                  "fizetési határidőt?")))
            return hiba(Esedekesseg, QString());
        } else if (!(kp() && autoKiegy()) && alap.daysTo(esed) != fizmodNapok()) {
          if (igen(QStringLiteral("A fizetési határidő meghatározása eltér a fizetési mód alapértelmezett esedékességétől! (") +
                   Id(fizmodNapok()) + QStringLiteral(" nap)\nSzeretné javítani a fizetési határidőt?")))
            return hiba(Esedekesseg, QString());
        }
      }
    }
    if (SzovegSorok(FelsoMegjegyzes->toPlainText()) > 20)
      return hiba(FelsoMegjegyzes, QStringLiteral("A helyes számlakép érdekében a számla felső megjegyzése maximum 20 sorból állhat!\n"
                                                  "Amennyiben ettől hosszabb megjegyzést kíván megadni, használja ehelyett a számla "
                                                  "alsó megjegyzés rovatát!"));
    // The totals are refreshed here because the size limit, the cash limit and the sign test below
    // all use VegNetto and VegAfa.
    CalcOsszesen();
    const int tetelDb = RekordokSzama(K(), QStringLiteral("ID"), kTetel, QString());
    if (!felretesz && tetelDb <= 0) return hiba(Tetelek, QStringLiteral("Kérem, rögzítsen legalább egy számlatételt a számlához!"));
    // The negated originals alone would make a second storno; a correction must hold at least one
    // line beyond them.
    if (KiallitasiMod == 3 && ForrasID > 0 && tetelDb <= EredetiTetelSzam)
      return hiba(Tetelek, QStringLiteral("Kérem, rögzítsen legalább egy új számlatételt a módosító számlára!"));
    // The gross total: the rounded net and VAT added, then the absolute value taken.
    const int vt = Munkamenet().VegosszegTizedes;
    if (std::fabs(Kerekites(vt, VegNetto) + Kerekites(vt, VegAfa)) >= 1e11)
      return hiba(nullptr, QStringLiteral("A bruttó végösszeg túl nagy!"));
    // Only a split address can be tested part by part. A customer given as free text has no mark
    // in VEVOADATOK and passes with any text that is not blank.
    if (!felretesz && KiallitasiMod != 2) {
      auto q = K().select(QStringLiteral("select VEVOADATOK,VEVO_IRSZ,VEVO_VAROS,VEVO_UTCA from tempszamlacimbontas"));
      if (q && q->next() && q->value(0).toString() == QLatin1String("T") &&
          (q->value(1).toString().trimmed().isEmpty() || q->value(2).toString().trimmed().isEmpty() ||
           q->value(3).toString().trimmed().isEmpty()))
        return hiba(UgyfelAdatok, QStringLiteral("A vevő címe hiányosan, nem megfelelően van kitöltve!"));
    }
    if (!felretesz && KiallitasiMod != 2 &&
        RekordokSzama(K(), QStringLiteral("ID"), kTetel,
                      QStringLiteral("AFAKOD in (select ID from AFAKULCS where ROVIDNEV='FAD')")) > 0) {
      // Reverse charge: the customer's full Hungarian tax number is on the invoice.
      TNavUnit nav;
      const Adoszamok a = adoszamok(nav);
      // The dash marks a private person and is no tax number, so it counts as missing for reverse
      // charge.
      const QString ado = a.vevo == QLatin1String("-") ? QString() : a.vevo;
      const QString eu = a.vevoEU == QLatin1String("-") ? QString() : a.vevoEU;
      if (ado.isEmpty() && eu.isEmpty())
        return hiba(UgyfelAdatok, QStringLiteral("Fordított ÁFA-s számla kiállításhoz adja meg a vevő adószámát!"));
      // With a Hungarian or unnamed country the number must have at least 11 characters, so the
      // first eight alone are not enough.
      if ((a.vevoOrszag.trimmed().isEmpty() || MagyarorszagE(a.vevoOrszag)) && ado.size() < 11)
        return hiba(UgyfelAdatok, QStringLiteral("Fordított ÁFA-s számlán a vevő teljes adószámának feltüntetése kötelező!"));
      if (!TNavUnit::IsMagyarAdoszam(ado, a.vevoOrszag))
        return hiba(UgyfelAdatok, QStringLiteral("A NAV online adatszolgáltatás szabályai miatt a belföldi fordított adózás (FAD) "
                                                 "adómentességi okot nem használhatja külföldi vevő esetén!"));
    }
    // Going over the cash limit is a question and not a refusal; No takes the user back to the
    // payment method.
    if (!felretesz && kp() &&
        !KeszpenzLimitEllenorzes(QStringLiteral("#tempszamlacimbontas"), Fej.value(QStringLiteral("UGYFELID")).toInt(), vt, kelt,
                                 VegNetto, VegAfa) &&
        !Kerdes(QStringLiteral("Cégenként és szerződésenként havonta legfeljebb bruttó 1.5 millió forint összegben történhet "
                               "készpénzes fizetés!\nBiztos benne, hogy készpénzes fizetési móddal kívánja kiállítani a számlát?"),
                QStringLiteral("Kérdés"), false))
      return hiba(Fizmod, QString());
    // Cleared on each run, so that a mark from an earlier attempt does not survive a change of
    // customer or VAT rate. adoszamSzabalyok sets it to 1 again if the invoice is to be reported;
    // the checks after it depend on the value.
    Fej[QStringLiteral("NAVSTATUS")] = QVariant();
    TNavUnit nav;
    if (!felretesz && !adoszamSzabalyok(nav)) return false;
    // A negative total is questioned only on a reported invoice that stands alone; a storno or
    // correction may well be negative.
    if (!felretesz && Fej.value(QStringLiteral("NAVSTATUS")).toInt() > 0 && KiallitasiMod <= 1 && VegNetto + VegAfa < 0 &&
        !Kerdes(QStringLiteral("A NAV álláspontja alapján önálló számla nem lehet negatív végösszegű, ilyen esetben a kapcsolódó "
                               "előzmény számlát kell helyesbíteni!\nBiztosan folytatja a számla kiállítását a saját felelősségére?"),
                QStringLiteral("Figyelmeztetés"), false))
      return hiba(nullptr, QString());
    // The VAT exemption cases of the 0 % lines.
    QString feltetel;
    if (KiallitasiMod == 2) feltetel = QStringLiteral(" and NAVCASEID is null");
    if (KiallitasiMod == 3) feltetel = QStringLiteral(" and (NAVCASEID is null or ID>") + Id(UtolsoEredetiTetel) + ')';
    if (!K().exec(QStringLiteral("update tempszamlatetel set NAVCASEID=null where AFAKOD in (select ID from AFAKULCS where KULCS<>0)")) ||
        !K().exec(QStringLiteral("update tempszamlatetel set NAVCASEID=(select a.NAVCASEID from AFAKULCS a where a.ID=tempszamlatetel.AFAKOD) "
                                 "where AFAKOD in (select ID from AFAKULCS where KULCS=0)") +
                  feltetel))
      return hiba(nullptr, QStringLiteral("A számlazáradék elmentése nem sikerült, próbálja újra!"));
    TetelekFrissitese(aktualisTetel());
    if (!felretesz && Fej.value(QStringLiteral("NAVSTATUS")).toInt() > 0 && !mentessegiOkok(nav)) return false;
    // An invoice that is not reported cannot go out as an e-invoice. The type is switched here,
    // and AdatmentesElokeszitese reads it afterwards when it fills ESZAMLAFILE.
    if (!felretesz && Fej.value(QStringLiteral("NAVSTATUS")).toInt() <= 0 && SzamlaTipus->currentIndex() == 1) {
      if (!Kerdes(QStringLiteral("A számla nem NAV bekötés érintett, így e-számla helyett papír alapon kerül kiállításra!\n"
                                 "Biztosan folytatja a számla kiállítását?"),
                  QStringLiteral("Figyelmeztetés"), false))
        return hiba(SzamlaTipus, QString());
      SzamlaTipus->setCurrentIndex(0);
    }
    return mindketMenet();
  }
  if (!mindketMenet()) return false;
  // Pass 1: what the invoice depends on, read again just before the number is fixed.
  if (const int tetel = KedvezmenyTiltasEllenorzes(0, QStringLiteral("#tempszamlatetel")); tetel > 0) {
    TetelekFrissitese(tetel);
    return hiba(Tetelek, QStringLiteral("A megadott tételhez nem adható meg kedvezmény, mivel az letiltásra került a tétel adatlapján!"));
  }
  // These lookups hold nothing; they catch the usual case early with a clear message. The partner,
  // the draft and the lines' references are tested again inside the transaction of
  // mentesiKiserlet, which is what decides.
  if (const int ugyfel = Fej.value(QStringLiteral("UGYFELID")).toInt();
      ugyfel > 0 && RekordokSzama(K(), QStringLiteral("ID"), QStringLiteral("UGYFEL"), QStringLiteral("ID=?"), {ugyfel}) <= 0)
    return hiba(UgyfelNev, QStringLiteral("A kiválasztott vevőt egy másik felhasználó kitörölte!"));
  if (FelretettForras && RekordokSzama(K(), QStringLiteral("ID"), QStringLiteral("SZAMLA"), QStringLiteral("ID=? and TIPUSINFO='F'"),
                                       {ForrasID}) <= 0)
    return hiba(nullptr, QString::fromUtf8(kFelretettEltunt));
  if (RekordokSzama(K(), QStringLiteral("ID"), kTetel,
                    QStringLiteral("not exists (select 1 from AFAKULCS a where a.ID=tempszamlatetel.AFAKOD) or (TERMEKID>0 and "
                                   "not exists (select 1 from TERMEK t where t.ID=tempszamlatetel.TERMEKID))")) > 0)
    return hiba(nullptr, QStringLiteral("A mentés nem lehetséges, mert a bizonylatot érintő adatokat (pl. termék, áfakulcs) egy "
                                        "másik felhasználó kitörölte!"));
  if (!felretesz && KiallitasiMod == 2 && !HivatkozasEllenorzes(Fej.value(QStringLiteral("HIVATKOZASISZAM")).toString(), QStringLiteral("S")))
    return hiba(nullptr, QString());
  if (!felretesz && KiallitasiMod == 3 && !HivatkozasEllenorzes(Fej.value(QStringLiteral("HIVATKOZASISZAM")).toString(), QStringLiteral("H")))
    return hiba(nullptr, QString());
  // A draft has no serial in a pad, so the order of dates within the pad does not concern it.
  return felretesz || SzamlaElotagKeltVizsgalat();
}

TSzamlaKiallitForm::Adoszamok TSzamlaKiallitForm::adoszamok(const TNavUnit& nav) const {
  // From the parties' blocks; the split parts of the address row where they are split.
  Adoszamok a;
  bool kiallReszek = false, vevoReszek = false;
  if (auto q = K().select(QStringLiteral("select KIALLADATOK,KIALL_ORSZAG,KIALL_ADOSZAM,KIALL_EUADOSZAM,VEVOADATOK,VEVO_ORSZAG,"
                                         "VEVO_ADOSZAM,VEVO_EUADOSZAM from tempszamlacimbontas"));
      q && q->next()) {
    kiallReszek = q->value(0).toString() == QLatin1String("T");
    vevoReszek = q->value(4).toString() == QLatin1String("T");
    if (kiallReszek) {
      a.kiallitoOrszag = q->value(1).toString().trimmed();
      a.kiallito = q->value(2).toString().trimmed();
      a.kiallitoEU = q->value(3).toString().trimmed();
    }
    if (vevoReszek) {
      a.vevoOrszag = q->value(5).toString().trimmed();
      a.vevo = q->value(6).toString().trimmed();
      a.vevoEU = q->value(7).toString().trimmed();
    }
  }
  // The split parts, if any, go in together with a flag that says they were found; without them
  // the numbers have to be picked out of the text block. K marks the issuer's block and V the
  // customer's.
  nav.AdoszamDetektFromBox(QStringLiteral("K"), kiallitoBlokk_, a.kiallito, a.kiallitoEU, kiallReszek, a.kiallitoOrszag);
  nav.AdoszamDetektFromBox(QStringLiteral("V"), UgyfelAdatok->toPlainText(), a.vevo, a.vevoEU, vevoReszek, a.vevoOrszag);
  return a;
}

// Decides whether the invoice is reported to NAV and whether it may be issued. False is a refusal
// already shown. True with NAVSTATUS left empty means it need not be reported; true with NAVSTATUS
// 1 means it must be. The early returns are ordered so that the stricter rules reach reported
// invoices only.
bool TSzamlaKiallitForm::adoszamSzabalyok(TNavUnit& nav) {
  const Adoszamok a = adoszamok(nav);
  if (a.kiallito.isEmpty() && a.kiallitoEU.isEmpty())
    return hiba(nullptr, QStringLiteral("A kiállító adószáma nem állapítható meg automatikusan!"));
  // An issuer without a Hungarian number does not report. If the source invoice was reported,
  // however, its storno or correction has to be as well, so that case is refused.
  if (!TNavUnit::IsMagyarAdoszam(a.kiallito, a.kiallitoOrszag)) {
    if (ForrasNAVErintett)
      return hiba(nullptr, QStringLiteral("Az eredeti számla NAV beküldés érintett volt, így a kiállító adószáma csak magyar adószám lehet!"));
    return true;  // not reported
  }
  // Asked when both numbers are missing. A private person has a dash in the tax number, which is
  // not empty, so the question does not come up for one.
  if (a.vevo.isEmpty() && a.vevoEU.isEmpty() && KiallitasiMod != 2 &&
      !Kerdes(QStringLiteral("Figyelem! Nem adta meg a vevő adószámát!\nBiztos benne, hogy a vevő adószám nélküli gazdasági "
                             "társaság?\n\n(Magánszemély esetén válaszoljon NEM-mel, majd kattintson duplán a vevő neve alatt "
                             "található cím mezőre és a megnyíló ablakban jelölje be, hogy a vevő magánszemély!)"),
              QStringLiteral("Kérdés"), false))
    return hiba(UgyfelAdatok, QString());
  const QString afa = nav.NavOnlineSzamlaErvenyesAfakulcsok(kTetel, false, a.vevo, a.vevoEU, a.vevoOrszag, ForrasNAVErintett, false,
                                                            KiallitasiMod == 2, Teljesites->date());
  if (afa == QLatin1String("0")) return hiba(nullptr, QString());
  // Training versions, and VAT rates for which the answer is N, leave here without the reporting
  // mark. The answer 0 was a refusal that has already shown its own message.
  if (Munkamenet().OktatasiVerzio || afa == QLatin1String("N")) return true;
  if (KiallitasiMod != 2 && TNavUnit::IsMagyarAdoszam(a.vevo, a.vevoOrszag)) {
    // Group taxpayers: the group's number on the invoice, never a member's own.
    const int csoport = TNavUnit::CsoportosAdoszam(a.vevo);
    if (csoport == 4)
      return hiba(UgyfelAdatok, QStringLiteral("Csoportos adóalany esetén a vevő csoportazonosítójának első 8 karakterét (és nem az "
                                               "adószámát) kell feltüntetni az adószám mezőben!\nKattintson duplán a vevő neve "
                                               "alatt található adatokra és javítsa az adószámot!"));
    if (csoport == 5 && !a.vevo.startsWith(QLatin1String("177")))
      return hiba(UgyfelAdatok, QStringLiteral("Hibás adószám: A csoportos (5-ös) adószámnak 177-el kell kezdődnie!"));
    if (TNavUnit::CsopAdoszamDetektFromBox(UgyfelAdatok->toPlainText()).startsWith(QLatin1String("177")))
      return hiba(UgyfelAdatok, QStringLiteral("Hibás egyéni adószám: A megadott egyéni (4-es) adószám nem kezdődhet 177-el!"));
  }
  // The first eight characters identify the taxpayer: 12345678-1-42 and 12345678-2-13 are the same
  // one. An invoice to oneself is refused, with a fuller explanation when both sides belong to a
  // VAT group.
  const QString k8 = a.kiallito.left(8).toUpper(), v8 = a.vevo.left(8).toUpper();
  if (k8 == v8) {
    if (TNavUnit::CsoportosAdoszam(a.kiallito) != 0 && TNavUnit::CsoportosAdoszam(a.vevo) != 0)
      return hiba(UgyfelAdatok, QStringLiteral("Csoportos adóalany csoporton belül számlát nem állíthat ki, csak számviteli bizonylatot!"
                                               "\n\nAz ÁFA törvény alapján kizárólag adóalanyok között állítható ki számla, egy "
                                               "adóalanyon belül nem történhet számla kiállítás! ÁFA csoport esetében maga az ÁFA "
                                               "csoport minősül adóalanynak, ezért a csoporton belül nem lehet számlát kiállítani!"));
    return hiba(UgyfelAdatok, QStringLiteral("A kiállító és a vevő adószáma (első 8 karakter) nem lehet azonos!"));
  }
  if (Munkamenet().HelpdeskGep)
    return hiba(nullptr, QStringLiteral("NAV bekötést érintő számla kiállítása ezen a számítógépen nem engedélyezett!"));
  if (BeallitasOlvas(QStringLiteral("NAVONLINE-USER"), QString()).isEmpty())
    return hiba(nullptr, QStringLiteral("Ön jelenleg nem állíthat ki számlát, mert a programot még nem kötötte össze a NAV-val!\n"
                                        "A Beállítások\\Céges címadatok ablak NAV bekötés funkcióján keresztül végezze el az "
                                        "összekötést!\n\nA program kipróbálásához hozzon létre egy oktatási céget (a cég "
                                        "nevében szerepeljen: OKTATÁSI VERZIÓ): annak számlái nem kerülnek a NAV-hoz."));
  // A reported invoice must carry today's date. The field may be locked, but a window left open
  // past midnight would still hold yesterday's.
  if (Kelt->date() != QDate::currentDate())
    return hiba(Kelt, QStringLiteral("A NAV bekötés miatt a számla kelte csak a mai nap lehet!\n(Ne próbálja átállítani a "
                                     "számítógép rendszeridejét, mert a NAV a jelenlegi aktuális időpontot figyeli!)"));
  // The registered number is reduced to its plain characters first, so separators typed in the
  // settings do not count as a difference; then the first eight characters are compared.
  const QString ceg8 =
      TNavUnit::PatternSzamEsVagyBetu(BeallitasOlvas(QStringLiteral("CEG_ADOSZAM"), QString()), false, false, true, false, false).left(8);
  if (ceg8 != k8)
    return hiba(nullptr, QStringLiteral("A kiállító adószáma (") + k8 +
                             QStringLiteral(") eltér a NAV Online számla rendszerben regisztrált adószámtól (") + ceg8 +
                             QStringLiteral(")! "));
  // Only a Hungarian customer with a real number is looked up; the dash of a private person is
  // left out. A number that is not accepted does not stop the invoice, as the user may confirm it.
  if ((a.vevoOrszag.isEmpty() || MagyarorszagE(a.vevoOrszag)) && !a.vevo.isEmpty() && a.vevo != QLatin1String("-")) {
    TNavUnit::TNAVAdoszambolCim cim;
    nav.ValosAdoszamEllenorzes(a.vevo,
                               BeallitasOlvas(QStringLiteral("NAVONLINE-VEVOTAXCHECKINV"), QStringLiteral("1")) == QLatin1String("1"),
                               cim, true, false);
    if (!cim.Elfogadva && !Kerdes(QStringLiteral("Biztos benne, hogy folytatja a számla kiállítását?"), QStringLiteral("Figyelmeztetés"), false))
      return hiba(UgyfelAdatok, QString());
  }
  Fej[QStringLiteral("NAVSTATUS")] = 1;
  return true;
}

// Checks each 0 % line's exemption case against the customer's VAT status. It runs after the cases
// were refreshed in the working table and only for reported invoices; the first line that breaks a
// rule ends it.
bool TSzamlaKiallitForm::mentessegiOkok(const TNavUnit& nav) {
  const Adoszamok a = adoszamok(nav);
  const QString allapot = TNavUnit::GetCustomerVatStatus(a.vevo, a.vevoEU, a.vevoOrszag);
  auto q = K().select(QStringLiteral("select szt.NAVCASEID, a.HOSSZUNEV from tempszamlatetel szt, AFAKULCS a where szt.AFAKOD=a.ID and "
                                     "a.KULCS=0 order by szt.ID"));
  while (q && q->next()) {
    const int eset = q->value(0).toInt();
    // A missing case is refused for stornos too, because a reported line cannot go without a
    // reason.
    if (eset == 0)
      return hiba(nullptr, QStringLiteral("Az alábbi ÁFA kulcsnál nem adta meg a Törzsadatoknál az adómentesség okát:\n") +
                               q->value(1).toString());
    // A storno has to repeat what the original said, so the rules that depend on the customer are
    // not applied to it.
    if (KiallitasiMod == 2) continue;
    if (eset == 8) return hiba(nullptr, QStringLiteral("A Területi hatályon kívül adómentességi ok már nem használható!"));
    if (eset == 13 && allapot != QLatin1String("DOMESTIC"))
      return hiba(nullptr, QStringLiteral("A Belföldi fordított adózás adómentességi csak belföldi adóalany esetén választható!"));
    if ((eset == 3 || eset == 9 || eset == 10) && allapot != QLatin1String("OTHER"))
      return hiba(nullptr, QStringLiteral("A(z) ") + TNavUnit::GetAfaCaseReason(eset, false, false, true) +
                               QStringLiteral(" adómentességi ok nem választható magánszemély, illetve belföldi adóalany esetén!"));
    if (eset == 4 && allapot == QLatin1String("DOMESTIC"))
      return hiba(nullptr, QStringLiteral("Az EU-s új közlekedési eszköz értékesítés adómentességi ok nem választható belföldi "
                                          "adóalany esetén!"));
  }
  return true;
}

// Runs at the end of pass 0 and at the start of pass 1, so the payment method and the date are
// looked at again before each save attempt.
bool TSzamlaKiallitForm::mindketMenet() {
  // The chosen payment method read again: its flags as they are now for the save; one deleted
  // meanwhile leaves no method chosen.
  if (const int i = Fizmod->currentIndex(); i >= 0 && Fizmod->currentData().toInt() != 0) {
    auto q = K().select(QStringLiteral("select KP,AUTOKIEGY,ESEDEKESSEG,FIZETVEPECSET from FIZMOD where ID=?"),
                        {Fizmod->currentData().toInt()});
    if (q && q->next()) {
      Fizmod->setItemData(i, q->value(0), KpSzerep);
      Fizmod->setItemData(i, q->value(1), AutoSzerep);
      Fizmod->setItemData(i, q->value(2), NapSzerep);
      Fizmod->setItemData(i, q->value(3), PecsetSzerep);
    } else if (q) {
      // Removed only when the query ran and found no row. If the query itself failed, the item and
      // its known flags stay.
      Fizmod->removeItem(i);
      Fizmod->setCurrentIndex(-1);
    }
  }
  if (Fizmod->currentIndex() < 0 || Fizmod->currentData().toInt() == 0) {
    Fej[QStringLiteral("FIZMODKOD")] = 0;
    return hiba(Fizmod, QStringLiteral("Kérem, adja meg a számla fizetési módját!"));
  }
  if (Kelt->date() > QDate::currentDate()) return hiba(Kelt, QStringLiteral("A számla kelte nem lehet későbbi a mai napnál!"));
  return true;
}

// Shows the result as a message. The test is kept apart in elotagKeltHiba so that the save can run
// it inside its transaction without opening a message box.
bool TSzamlaKiallitForm::SzamlaElotagKeltVizsgalat() {
  const QString uzenet = elotagKeltHiba();
  return uzenet.isEmpty() || hiba(Kelt, uzenet);
}

QString TSzamlaKiallitForm::elotagKeltHiba() const {
  const QString szam = Fej.value(QStringLiteral("SZAMLASZAM")).toString();
  const int per = int(szam.indexOf('/'));
  // The part up to the slash stands for the pad: "X24/00012" gives "X24/" and the pattern "X24/%".
  // A draft's FELRE- code has no slash and is not tested.
  if (per < 0) return QString();
  const QString felirat = szam.left(per + 1);
  const QString minta = LikeMinta(felirat);
  const QDate utolso = Datum(K().scalar(QStringLiteral("select max(KELT) from SZAMLA where TIPUSINFO='G' and SZAMLASZAM like ?"),
                                        {minta + '%'}));
  // Numbers in a pad must follow the dates, so the issue date may equal that of the latest issued
  // invoice but not precede it. Drafts are left out of the search by TIPUSINFO 'G'.
  if (utolso.isValid() && Kelt->date() < utolso)
    return QStringLiteral("A(z) \"") + felirat +
           QStringLiteral("\" számlatömbben kiállított számlák miatt a számla kelte nem lehet korábbi a következő dátumnál: ") +
           utolso.toString(QStringLiteral("yyyy.MM.dd."));
  return QString();
}

// Runs the first checks and completes the working header, so that the preview and the save see the
// same invoice. It writes to the working tables only; nothing is issued yet, and the user may
// still go back to editing and come through here again.
bool TSzamlaKiallitForm::AdatmentesElokeszitese(bool felretesz) {
  if (!Ellenorzesok(0, felretesz)) return false;
  const TMainFormState& m = Munkamenet();
  const double netto = Kerekites(m.VegosszegTizedes, VegNetto), afa = Kerekites(m.VegosszegTizedes, VegAfa);
  const double brutto = Kerekites(m.VegosszegTizedes, netto + afa);
  // The payable amount of a cash invoice goes through KerekitesOtre, any other is rounded to
  // HUFTizedes decimals. BRUTTO keeps the unrounded sum of net and VAT as shown in the footer.
  const double fizetendo = kp() ? KerekitesOtre(brutto) : Kerekites(m.HUFTizedes, brutto);
  Fej[QStringLiteral("NETTO")] = netto;
  Fej[QStringLiteral("AFA")] = afa;
  Fej[QStringLiteral("BRUTTO")] = brutto;
  Fej[QStringLiteral("FIZETENDO")] = fizetendo;
  // An invoice counts as settled on its issue date if the method settles at once or nothing is to
  // be paid, as with a correction whose total is zero. Otherwise the paid amount is 0 and the date
  // stays empty.
  const bool rendezett = autoKiegy() || fizetendo == 0;
  Fej[QStringLiteral("KIEGYENLITVE")] = rendezett ? fizetendo : 0.0;
  Fej[QStringLiteral("KIEGYENLITES")] = rendezett ? QVariant(Kelt->date()) : QVariant();
  Fej[QStringLiteral("FIZETVEPECSET")] =
      Fizmod->currentData(PecsetSzerep).toString() == QLatin1String("T") ? QVariant(QStringLiteral("T")) : QVariant();
  Fej[QStringLiteral("LOGOID")] = LogoAzonosito();
  Fej[QStringLiteral("FELHASZNALONEV")] =
      m.FelhasznaloTeljesNev.toUpper() == QLatin1String("RENDSZERGAZDA") || m.FelhasznaloLoginNev.isEmpty() ? QVariant()
                                                                                                            : QVariant(m.FelhasznaloLoginNev);
  // F marks a draft and G an issued invoice. The searches for stornos, offsets and the last date
  // in a pad all filter on G, which keeps drafts out of them.
  Fej[QStringLiteral("TIPUSINFO")] = felretesz ? QStringLiteral("F") : QStringLiteral("G");
  Fej[QStringLiteral("ESZAMLAFILE")] = SzamlaTipus->currentIndex() == 1 ? QVariant(QStringLiteral("ELECTRONIC")) : QVariant();
  // The lines get the working header's ID here because offset lines still carry the ID of the
  // invoice they came from. Header and lines are written together or not at all.
  db::Transaction t(K());
  if (!t || !fejMentes() || !K().exec(QStringLiteral("update tempszamlatetel set SZAMLAFEJID=?"), {FejID}) || !t.commit())
    return hiba(nullptr, QStringLiteral("Az adatok mentésének előkészítése során hiba lépett fel! A művelet visszavonva!"));
  return true;
}

// One attempt to save. True means committed. False with a text in elutasitas is a final refusal
// for the caller to show; false without one is a failure worth another try. Leaving without a
// commit rolls everything back, so no early return needs to undo anything.
bool TSzamlaKiallitForm::mentesiKiserlet(bool felretesz, int& ujId, QString& elutasitas) {
  db::Connection& k = K();
  db::Transaction t(k);
  if (!t) return false;
  if (SzamlaMentesFigyelo()) SzamlaMentesFigyelo()("kezdet");
  // The serial is taken inside the transaction: it holds SZAMLA until the commit. A refusal
  // found from here on is shown by the caller after the rollback, so that no message box keeps
  // the other workstations' saves waiting.
  SzamlaszamBeallitas(felretesz);
  // The date is compared again now that the number is taken under the hold: an invoice with a
  // later date may have been saved in the same pad since the checks.
  if (!felretesz) {
    elutasitas = elotagKeltHiba();
    if (!elutasitas.isEmpty()) {
      elutasitasFokusz_ = Kelt;
      return false;
    }
  }
  // The partner, the payment method and what the lines refer to are held until the commit and
  // looked at again under the hold: one deleted since the checks refuses the save, and a delete
  // on another workstation waits for this one (and then hides the row instead).
  switch (BizonylatHivatkozasokTartasa(k, Fej.value(QStringLiteral("UGYFELID")).toInt(), Fej.value(QStringLiteral("FIZMODKOD")).toInt(),
                                       QStringLiteral("tempszamlatetel"))) {
    case BizonylatHivatkozas::Rendben:
      break;
    case BizonylatHivatkozas::VevoNincs:
      elutasitas = QStringLiteral("A kiválasztott vevőt egy másik felhasználó kitörölte!");
      return false;
    case BizonylatHivatkozas::AdatNincs:
      elutasitas = QStringLiteral("A mentés nem lehetséges, mert a bizonylatot érintő adatokat (pl. termék, áfakulcs) egy másik "
                                  "felhasználó kitörölte!");
      return false;
    case BizonylatHivatkozas::Hiba:
      return false;
  }
  // Has to follow the numbering, since it carries the new number from Fej into the row copied
  // next.
  if (!fejMentes()) return false;
  const QString fejOszlopok = Oszlopok(QStringLiteral("SZAMLA"));
  if (!k.exec(QStringLiteral("insert into SZAMLA (") + fejOszlopok + QStringLiteral(") select ") + fejOszlopok +
              QStringLiteral(" from tempszamla where ID=?"),
              {FejID}))
    return false;
  ujId = int(k.lastInsertId(QStringLiteral("SZAMLA")));
  const QString tetelOszlopok = Oszlopok(QStringLiteral("SZAMLATETEL"));
  const QString cimOszlopok = Oszlopok(QStringLiteral("CIMBONTAS"), false);
  // The lines and the address are pointed at the new header before they are copied. The updates
  // have no condition, so a repeated attempt sets its own ID on the rows again. The lines are
  // inserted in ID order, which keeps their sequence although they get new IDs.
  if (ujId <= 0 || !k.exec(QStringLiteral("update tempszamlatetel set SZAMLAFEJID=?"), {ujId}) ||
      !k.exec(QStringLiteral("insert into SZAMLATETEL (") + tetelOszlopok + QStringLiteral(") select ") + tetelOszlopok +
              QStringLiteral(" from tempszamlatetel order by ID")) ||
      !k.exec(QStringLiteral("update tempszamlacimbontas set FEJTIPUS='S', FEJID=?"), {ujId}) ||
      !k.exec(QStringLiteral("insert into CIMBONTAS (") + cimOszlopok + QStringLiteral(") select ") + cimOszlopok +
              QStringLiteral(" from tempszamlacimbontas")))
    return false;
  const QString szam = Fej.value(QStringLiteral("SZAMLASZAM")).toString();
  if (!felretesz && ForrasTabla.compare(QLatin1String("TELJIGAZOLAS"), Qt::CaseInsensitive) == 0 && ForrasID > 0) {
    // One certificate becomes one standing invoice: the mark is written where none is yet, or
    // where the invoice it names has been cancelled since (the certificate is invoiced anew).
    const int n = k.execCount(QStringLiteral("update TELJIGAZOLAS set BUILDNO=BUILDNO+1, SZAMLAKESZULT=? where ID=? and "
                                             "(SZAMLAKESZULT is null or SZAMLAKESZULT='' or exists (select 1 from SZAMLA s where "
                                             "s.TIPUSINFO='G' and s.HIVATKOZASJELZO='S' and s.HIVATKOZASISZAM=TELJIGAZOLAS.SZAMLAKESZULT))"),
                              {szam, ForrasID});
    // A negative count is a failed statement and may be tried again; zero means the condition
    // matched no certificate, so somebody else has invoiced it.
    if (n < 0) return false;
    if (n == 0) {
      elutasitas = QStringLiteral("Ebből a teljesítési igazolásból időközben már számla készült!");
      return false;
    }
  }
  // The log entry belongs to the same transaction, so an invoice marked for reporting is not
  // stored without its ISSUED entry.
  if (!felretesz && Fej.value(QStringLiteral("NAVSTATUS")).toInt() == 1 &&
      !TNavUnit::NAVLOGBejegyzes(k, 0, QString(), ujId, QStringLiteral("ISSUED"), QString()))
    return false;
  if (FelretettForras) {
    // The draft is used up by this transaction; when another workstation used it first, the
    // delete finds nothing and this save is refused.
    const int n = k.execCount(QStringLiteral("delete from SZAMLA where ID=? and TIPUSINFO='F'"), {ForrasID});
    if (n < 0) return false;
    if (n == 0) {
      elutasitas = QString::fromUtf8(kFelretettEltunt);
      return false;
    }
    // The draft's lines and address go with it; the new rows were copied above, so its content is
    // not lost.
    if (!k.exec(QStringLiteral("delete from SZAMLATETEL where SZAMLAFEJID=?"), {ForrasID}) ||
        !k.exec(QStringLiteral("delete from CIMBONTAS where FEJTIPUS='S' and FEJID=?"), {ForrasID}))
      return false;
  }
  if (!felretesz && (KiallitasiMod == 2 || KiallitasiMod == 3)) {
    // SZAMLA is held since the numbering: a second storno or correction of the same invoice
    // saved meanwhile by another workstation is seen here.
    const int n = RekordokSzama(k, QStringLiteral("ID"), QStringLiteral("SZAMLA"),
                                QStringLiteral("HIVATKOZASISZAM=? and HIVATKOZASJELZO=? and TIPUSINFO='G'"),
                                {Fej.value(QStringLiteral("HIVATKOZASISZAM")), Fej.value(QStringLiteral("HIVATKOZASJELZO"))});
    // The invoice just inserted is part of the count, so one is normal and two mean somebody was
    // faster. Only a storno is refused this way, as an invoice may have several corrections.
    if (KiallitasiMod == 2 && n > 1) {
      elutasitas = QStringLiteral("A(z) ") + Fej.value(QStringLiteral("HIVATKOZASISZAM")).toString() +
                   QStringLiteral(" számlát időközben egy másik felhasználó már érvénytelenítette!");
      return false;
    }
  }
  if (!felretesz && !BeszamitottSzamlak.isEmpty()) {
    // An advance is offset once: no other invoice that still stands may name it among its
    // offsets. Cancelled invoices and their stornos (which copy the remark) do not count, nor
    // corrections, which carry the offset of the invoice they correct.
    const QStringList szamok = BeszamitottSzamlak.split('|', Qt::SkipEmptyParts);
    const QString elotag = QStringLiteral("Előzmény számla: ");
    for (const QString& s : szamok) {
      // Remarks are rich text: the number narrows the search, the plain text decides.
      auto q = k.select(QStringLiteral("select sz.FELSOMEGJEGYZES from SZAMLA sz where sz.TIPUSINFO='G' and sz.ID<>? and "
                                       "(sz.HIVATKOZASJELZO is null or sz.HIVATKOZASJELZO not in ('S','H')) and not exists "
                                       "(select 1 from SZAMLA st where st.TIPUSINFO='G' and st.HIVATKOZASJELZO='S' and "
                                       "st.HIVATKOZASISZAM=sz.SZAMLASZAM) and sz.FELSOMEGJEGYZES like ?"),
                        {ujId, '%' + LikeMinta(s) + '%'});
      if (!q) return false;
      while (q->next()) {
        const QString m = platform::rtf::plainText(q->value(0).toString());
        // From "Előzmény számla: A/1, A/2" followed by further lines, the first line gives the
        // names A/1 and A/2. Each is compared whole, so a remark naming A/12, which the LIKE
        // search also returns for A/1, does not count.
        if (!m.contains(elotag)) continue;
        const QStringList nevek = m.mid(m.indexOf(elotag) + elotag.size()).section('\n', 0, 0).split(QStringLiteral(", "));
        if (std::any_of(nevek.cbegin(), nevek.cend(), [&s](const QString& x) { return x.trimmed().compare(s, Qt::CaseInsensitive) == 0; })) {
          elutasitas = QStringLiteral("A(z) ") + s + QStringLiteral(" számlát egy másik számla már beszámította!");
          return false;
        }
      }
    }
  }
  if (SzamlaMentesFigyelo()) SzamlaMentesFigyelo()("commit");
  return t.commit();
}

// Tries to save up to three times, a second apart, and returns the new ID or 0. Failures such as a
// busy table are tried again; a refusal, by the checks or by the attempt, ends it at once. The
// wait runs an event loop so that the window is still painted; callers have disabled it, so the
// user cannot edit meanwhile.
int TSzamlaKiallitForm::VeglegesMentes(bool felretesz) {
  for (int kiserlet = 0; kiserlet < 3; ++kiserlet) {
    if (kiserlet > 0) {
      QEventLoop varakozas;
      QTimer::singleShot(1000, &varakozas, &QEventLoop::quit);
      varakozas.exec();
    }
    if (!Ellenorzesok(1, felretesz)) return 0;
    int ujId = 0;
    QString elutasitas;
    elutasitasFokusz_ = nullptr;
    const QVariantMap mentett = Fej;
    if (mentesiKiserlet(felretesz, ujId, elutasitas)) return ujId;
    // The attempt changed Fej: the number, and for a draft the prefix kept in HIVATKOZASISZAM.
    // Without this step a second attempt at a draft would cut its prefix from the random FELRE-
    // code and lose the pad.
    Fej = mentett;
    if (!elutasitas.isEmpty()) {
      // The attempt is rolled back by now: the message holds no lock.
      hiba(elutasitasFokusz_, elutasitas);
      return 0;
    }
  }
  hiba(nullptr, QStringLiteral("A számla mentése során hiba lépett fel! A művelet visszavonva!"));
  return 0;
}

void TSzamlaKiallitForm::ActElonezetExecute() {
  if (!isEnabled() || !mentesMod_) return;
  setEnabled(false);
  // The preview is made from the working copy after the full checks, and kind 1 offers no
  // printing, since this invoice has no final number yet.
  if (AdatmentesElokeszitese(false) && SzamlaKiallitasKulsoHivasok().Nyomtatas)
    SzamlaKiallitasKulsoHivasok().Nyomtatas(FejID, QStringLiteral("Screen"), QStringLiteral("#tempszamla"), 1);
  setEnabled(true);
}

// Takes the invoice from the checks to the saved and issued state. Up to VeglegesMentes each way
// out returns to editing with nothing stored; after it the invoice stands, so what fails later is
// reported as a warning and does not stop the rest.
void TSzamlaKiallitForm::ActMentesExecute() {
  if (!isEnabled()) return;
  if (KiallitasiMod <= 1 && !Jogosultsag(QStringLiteral("SZAMLA_UJ"))) return;
  // Taking the focus from the field being edited finishes its entry, so a date just typed is
  // processed before the checks. It has to come before the window is disabled.
  MentesBtn->setFocus();
  setEnabled(false);
  // Gives the window back on every way out, including the early returns that have shown no message
  // of their own.
  const auto vege = qScopeGuard([this] { setEnabled(true); });
  if (!AdatmentesElokeszitese(false)) return;
  // The closing panel or the preview closed without going on: back to the lines (the disabled
  // window would leave the keys on the customer's name, where any key opens the partner picker).
  const auto vissza = [this] {
    setEnabled(true);
    Tetelek->setFocus();
  };
  const SzamlaKiallitasHivasok& h = SzamlaKiallitasKulsoHivasok();
  bool nyomtat = false, email = false;
  if (mentesMod_) {
    // The closing panel: finish, and print or e-mail at once as its boxes say.
    TSimplePanelForm panel(this);
    panel.PanelNev = QStringLiteral("BizonylatZarPanel");
    panel.HivoAblak = QStringLiteral("SzamlaKiallitForm");
    panel.Opciok = Fej.value(QStringLiteral("ESZAMLAFILE")).toString().isEmpty() ? QString() : QStringLiteral("|ESZAMLA|");
    if (panel.exec() != QDialog::Accepted) return vissza();
    // A hidden print box does not count even if it is ticked, and without the hook the wish is
    // dropped.
    nyomtat = panel.CBNyomtatasKell->isChecked() && !panel.CBNyomtatasKell->isHidden() && bool(h.Nyomtatas);
    email = panel.CBEmailKell->isChecked() && bool(h.EmailKuldes);
  } else {
    // The confirming preview of the working copy; closing it returns to editing. A confirmed
    // paper invoice is printed, a confirmed e-invoice is handed to e-mail and never printed.
    const bool eszamla = !Fej.value(QStringLiteral("ESZAMLAFILE")).toString().isEmpty();
    if (h.Nyomtatas && !h.Nyomtatas(FejID, QStringLiteral("Screen"), QStringLiteral("#tempszamla"), eszamla ? 12 : 2))
      return vissza();
    nyomtat = !eszamla && bool(h.Nyomtatas);
    email = eszamla && bool(h.EmailKuldes);
  }
  UjSzamlaID = VeglegesMentes(false);
  // The reason has been shown and the window is still open with its data, so the user can correct
  // it and save again.
  if (UjSzamlaID == 0) return;
  if (nyomtat && !h.Nyomtatas(UjSzamlaID, QStringLiteral("Printer"), QStringLiteral("szamla"), 0))
    Figyelmeztetes(QStringLiteral("A számla sikeresen el lett mentve, de a nyomtatás nem sikerült!\nAmennyiben elhárította a nyomtatást "
                                  "akadályozó problémát, úgy a számlát bármikor utólag kinyomtathatja!"));
  const TMainFormState& m = Munkamenet();
  // The saved invoice is sent only if the checks marked it for reporting. An exception from the
  // sending must not leave this block: the wait cursor and the progress window are put away first,
  // and the steps after it still run.
  if (!m.HelpdeskGep && !m.OktatasiVerzio && Fej.value(QStringLiteral("NAVSTATUS")).toInt() > 0 && h.Feladas) {
    TFolyamatbanForm folyamat(this);
    folyamat.ProgressBar1->hide();
    folyamat.Mutat();
    folyamat.Uzenet(QStringLiteral("Számla küldése a NAV-nak..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the progress window paint before the call below keeps the program busy.
    QCoreApplication::processEvents();
    bool sikertelen = false;
    try {
      h.Feladas(UjSzamlaID);
    } catch (...) {
      sikertelen = true;
    }
    QApplication::restoreOverrideCursor();
    folyamat.Bezar();
    if (sikertelen) Figyelmeztetes(QStringLiteral("Hiba történt a számla NAV-nak történő feladása kapcsán!"));
  }
  // The change is worked out only for cash that is settled at once, from the payable amount and
  // not from the gross.
  if (kp() && autoKiegy() &&
      RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Visszajáró számítása"), QStringLiteral("1")) == QLatin1String("1")) {
    TVisszajaroForm v(this);
    v.Fizetendo = Fej.value(QStringLiteral("FIZETENDO")).toDouble();
    v.exec();
  }
  // When the method does not settle at once, the cancelled invoice and its storno would both stay
  // open, so settling them together is offered. The source's BUILDNO goes along as it was read at
  // loading.
  if (!autoKiegy() && KiallitasiMod == 2 && ForrasID > 0 &&
      Kerdes(QStringLiteral("Szeretné, hogy a program automatikusan kiegyenlítettnek tekintse az érvénytelenített számlát, valamint "
                            "ezt a számlát?")) &&
      !StornoKiegyenlites(ForrasID, fejVerzioForras_, UjSzamlaID, Kelt->date()))
    Figyelmeztetes(QStringLiteral("A számlák automatikus kiegyenlítése nem sikerült! A számlákat a Számlák áttekintése ablakban a "
                                  "Kiegyenlítés gombra kattintva egyenlítheti ki!"));
  // Sent last, after the reporting, and from the stored invoice by its new ID.
  if (email) h.EmailKuldes(UjSzamlaID);
  KerdesNelkuliBezaras = true;
  accept();
}

// Puts the invoice aside as a draft through the same two steps as a final save, with the looser
// checks. Stornos and corrections cannot be put aside, and there is no confirming panel, as the
// draft can still be changed or deleted.
void TSzamlaKiallitForm::ActFelreteszExecute() {
  if (!isEnabled() || !mentesMod_ || KiallitasiMod >= 2) return;
  if (!Jogosultsag(QStringLiteral("SZAMLA_FELRETESZ"))) return;
  setEnabled(false);
  const auto vege = qScopeGuard([this] { setEnabled(true); });
  if (!AdatmentesElokeszitese(true)) return;
  UjSzamlaID = VeglegesMentes(true);
  if (UjSzamlaID == 0) return;
  Informacio(QStringLiteral("A számla piszkozatként félretéve, így annak tartalma a számla lementéséig, nyomtatásáig még módosítható!\n"
                            "A félretett számlákat a Számlák áttekintése ablak Egyéb gombján keresztül tudja elérni!"));
  KerdesNelkuliBezaras = true;
  accept();
}

// Accepting, cancelling and Esc all arrive here, so one question covers them. Returning without
// calling the base class keeps the window open with its data.
void TSzamlaKiallitForm::done(int r) {
  if (r != QDialog::Accepted && !KerdesNelkuliBezaras &&
      !Kerdes(QStringLiteral("Biztos benne, hogy nem menti el az adatokat?"), QStringLiteral("Kérdés"), false))  // No keeps the work
    return;
  TAblak::done(r);
}

void TSzamlaKiallitForm::FormClose() {
  // The working tables go whether the invoice was saved or not. What was saved is already in the
  // stored tables.
  for (const QString& t : {kFej, kTetel, kCim}) TempTablaTorles(K(), t);
}

// Handles the keys and clicks that the widgets would treat otherwise. True means the event is used
// up here; what is not recognised goes on to the base class.
bool TSzamlaKiallitForm::eventFilter(QObject* o, QEvent* e) {
  // Remembers the dates on entry, so that the handlers of editingFinished can tell a real change
  // from just passing through.
  if (e->type() == QEvent::FocusIn && o == Kelt) keltBelepeskor_ = Kelt->date();
  if (e->type() == QEvent::FocusIn && o == Teljesites) teljesitesBelepeskor_ = Teljesites->date();
  if (e->type() == QEvent::MouseButtonPress && (o == Kelt || o->parent() == Kelt) && Kelt->isReadOnly()) {
    Figyelmeztetes(BeallitasOlvas(QStringLiteral("NAVONLINE-USER"), QString()).isEmpty()
                       ? QStringLiteral("A számla kelte módosítása nincs engedélyezve!")
                       : QStringLiteral("A NAV online kapcsolat miatt a számla kelte módosítása nem engedélyezett!"));
    return true;
  }
  if (e->type() == QEvent::FocusIn && o == Tetelek && Tetelek->rowCount() == 0 && isEnabled() && UjTetelBtn->isEnabled()) {
    // Tabbing into an empty grid starts the first line.
    const Qt::FocusReason ok = static_cast<QFocusEvent*>(e)->reason();
    // Only Tab and Shift+Tab count. The program itself sets the focus here, for instance after the
    // last line is deleted, and that must not open the line window. The call is put off because a
    // modal window should not open in the middle of a focus change.
    if (ok == Qt::TabFocusReason || ok == Qt::BacktabFocusReason) QTimer::singleShot(0, this, [this] { UjTetel(); });
  }
  if (e->type() == QEvent::MouseButtonDblClick && isEnabled()) {
    // The comma runs the action and then returns true, so the double click is not also handled by
    // the field.
    if (o == UgyfelNev && UgyfelNev->isReadOnly()) return UgyfelTallozas(), true;
    if (o == UgyfelAdatok->viewport() && UgyfelAdatok->isEnabled()) return cimModositas(), true;
    for (QTextEdit* m : {FelsoMegjegyzes, AlsoMegjegyzes})
      if (o == m->viewport()) {
        MegseBtn->setFocus();
        MemoSzerkesztes(m);
        return true;
      }
  }
  if (e->type() == QEvent::KeyPress && isEnabled()) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (o == Tetelek && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
      TetelModositas();
      return true;
    }
    // Home and End would move between columns here; as whole rows are selected, they jump to the
    // first and last line instead.
    if (o == Tetelek && (k->key() == Qt::Key_Home || k->key() == Qt::Key_End) && Tetelek->rowCount() > 0) {
      Tetelek->selectRow(k->key() == Qt::Key_Home ? 0 : Tetelek->rowCount() - 1);
      return true;
    }
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    // Once gathering has begun, each key belongs to it until it hands its text over, so this test
    // must come before the ones below.
    if (o == UgyfelNev && UgyfelGepeles->Gyujt()) return UgyfelGepeles->Billentyu(k);
    // Keys without text, such as the arrows and Shift alone, are left alone, and so are Tab, Esc,
    // function keys and shortcuts with Ctrl or Alt.
    if (o == UgyfelNev && UgyfelNev->isReadOnly() && k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab &&
        k->key() != Qt::Key_Escape && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && k->key() < Qt::Key_F1 &&
        !k->text().isEmpty()) {
      // Typing into the read-only name searches the partner register from the typed text.
      if (enter && Munkamenet().EnterNavigacio && !UgyfelNev->text().trimmed().isEmpty()) return focusNextChild(), true;
      // Enter opens the picker with no search text. Any other key is offered to the gatherer
      // first, and opens the picker directly with its own character only if the gatherer does not
      // take it.
      if (enter || !UgyfelGepeles->Billentyu(k)) UgyfelTallozas(enter ? QString() : k->text());
      return true;
    }
    // Any key on the customer text but Tab, Esc, the modifiers, function keys and shortcuts
    // opens the address editor; Enter moves on under Enter navigation.
    const bool atmenoBillentyu = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Escape ||
                                 (k->key() >= Qt::Key_Shift && k->key() <= Qt::Key_ScrollLock) ||
                                 (k->key() >= Qt::Key_F1 && k->key() <= Qt::Key_F35) ||
                                 (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (o == UgyfelAdatok && !atmenoBillentyu && UgyfelAdatok->isEnabled()) {
      if (enter && Munkamenet().EnterNavigacio && !UgyfelAdatok->toPlainText().trimmed().isEmpty()) return focusNextChild(), true;
      cimModositas();
      return true;
    }
  }
  return TAblak::eventFilter(o, e);
}

void TSzamlaKiallitForm::cimModositas() {
  if (UgyfelNev->text().trimmed().isEmpty()) {
    Figyelmeztetes(QStringLiteral("Kérem, először adja meg a partner nevét!"));
    return;
  }
  // The editor writes into the address row, so the customer text is rebuilt from there; after a
  // cancel the text and the focus stay where they were.
  if (BizonylatCimModositas(QStringLiteral("#tempszamlacimbontas"), Fej.value(QStringLiteral("UGYFELID")).toInt(),
                            UgyfelAdatok->toPlainText())) {
    Ugyfelcimkijelzes();
    focusNextChild();
  }
}

int SzamlaKiallitasMegnyitas(QWidget* szulo, const QString& forrasTabla, int forrasId, int mod) {
  // The working tables have fixed names, so a second window would overwrite the first one's data.
  // The QPointer becomes null by itself when the window below is destroyed, so nothing has to be
  // reset, whichever way it closes.
  static QPointer<TSzamlaKiallitForm> nyitott;
  if (nyitott) {
    HatterbenNyitvaFigyelmeztetes(nyitott->windowTitle());
    return 0;
  }
  TSzamlaKiallitForm f(szulo);
  nyitott = &f;
  // Set before exec, because FormShow loads the record from them.
  f.ForrasTabla = forrasTabla;
  f.ForrasID = forrasId;
  f.KiallitasiMod = mod;
  const int r = f.exec();
  // The ID of the saved invoice, or of the draft if it was put aside; 0 when nothing was saved.
  return r == QDialog::Accepted ? f.UjSzamlaID : 0;
}
