/*
 * Shows the company's code tables in one list window, with a tree on the left that decides which
 * table the grid on the right displays. The static node list is the single source: the caption of
 * the current tree item is looked up in it, and table, filter, sort, columns and rights prefix
 * follow from the node found. Choosing a node runs fcTreeView1Change, which sets up the grid and
 * starts the query; the query takes its table and filter back through Lekerdezes. New, modify and
 * delete first check that a table is chosen, then the user's right, and refresh the list after a
 * change.
 */
#include "settings/torzsfo.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/common.h"
#include "core/common_kerekites.h"
#include "core/dmunit.h"
#include "core/jogosultsag.h"
#include "core/mainform_state.h"
#include "core/sqlhelpers.h"
#include "invoicing/bizonylatszabalyok.h"
#include "platform/db/connection.h"
#include "platform/widgets/linkcimke.h"
#include "settings/racsmenu.h"
#include "settings/torzsmod.h"

namespace {

// Must equal the caption of the heading node below, since both the tree building and the node
// change compare against it.
const QString kSablonok = QStringLiteral("Megjegyzés sablonok");
const QString kSablonKerdes = QStringLiteral("Kérem, válassza ki a megjegyzés sablon típusát a bal oldali felsorolásból!");

// One node of the tree: its table, row filter, initial sort and columns.
struct Csomopont {
  // Shown in the tree and also used as the lookup key, so each caption has to be unique.
  const char* felirat;
  const char* tabla;  // as handed to the editor; empty for the template heading
  // SQL condition that splits a shared table between nodes, as tipus='P' and tipus='T' do for
  // Csoportok; empty for the whole table.
  const char* szures;
  const char* rendezo;
  bool csokkeno;
  // Prefix of the rights keys; the actions append _UJ, _MODOSIT or _TOROL, so FIZMOD gives
  // FIZMOD_UJ for a new row.
  const char* jog;
  QList<RegisterGrid::Oszlop> oszlopok;
  // True puts the node under the template heading, which therefore has to come earlier in the
  // list.
  bool gyerek;
};

// Built at the first call and kept for the life of the program, so pointers into it stay valid.
const QList<Csomopont>& Csomopontok() {
  static const QList<Csomopont> l = {
      {"ÁFA kulcs", "Afakulcs", "", "KULCS", true, "AFAKULCS",
       {{"HOSSZUNEV", "Megnevezés", 56}, {"ROVIDNEV", "Rövidítés", 10, false, Qt::AlignHCenter}, {"KULCS", "Kulcs", 10, false, Qt::AlignRight}}, false},
      {"Fizetési mód", "Fizmod", "", "MEGNEVEZES", false, "FIZMOD",
       {{"MEGNEVEZES", "Megnevezés", 62}, {"ESEDEKESSEG", "Esedékesség", 15, false, Qt::AlignRight}}, false},
      {"Partnercsoport", "Csoportok", "tipus='P'", "MEGNEVEZES", false, "PARTNERCSOP1",
       {{"MEGNEVEZES", "Csoport megnevezése", 75}}, false},
      {"Termékcsoport", "Csoportok", "tipus='T'", "MEGNEVEZES", false, "TERMEKCSOP1",
       {{"MEGNEVEZES", "Csoport megnevezése", 75}}, false},
      {"Megjegyzés sablonok", "", "", "", false, "", {}, false},
      {"Számla sablon", "Megjegysablon", "tipus='S'", "MEGNEVEZES", false, "MEGJEGYSABLON",
       {{"MEGNEVEZES", "Sablon neve", 75}}, true},
      {"Teljesítési igazolás sablon", "Megjegysablon", "tipus='I'", "MEGNEVEZES", false, "MEGJEGYSABLON",
       {{"MEGNEVEZES", "Sablon neve", 75}}, true},
      {"Irányítószám", "Irsz", "", "VAROS", false, "IRSZ", {{"VAROS", "Város", 69}, {"IRSZ", "Irsz.", 6, false, Qt::AlignHCenter}}, false},
  };
  return l;
}

// Returns null for an unknown or empty caption, which is the state before a node is chosen;
// callers have to test for it.
const Csomopont* Keres(const QString& felirat) {
  for (const Csomopont& c : Csomopontok())
    if (felirat == QString::fromUtf8(c.felirat)) return &c;
  return nullptr;
}

}  // namespace

// The base class builds its list controls first; the body then rearranges them and adds the tree,
// the template panel and the buttons.
TTorzsfoForm::TTorzsfoForm(QWidget* parent) : TListaAblak(QStringLiteral("TorzsfoForm"), [] {
  Beallitasok b;
  b.minSzelesseg = 760;
  return b;
}(), parent) {
  Cim(QStringLiteral("Törzsadatok karbantartása"));
  FejlecKep(QStringLiteral("BigTorzsKarb"));
  SugoTemakor(QStringLiteral("torzsadatok.htm"));

  // The list frame's controls move to the right of the tree.
  RacsPanel = new QWidget(Tartalom());
  RacsPanel->setObjectName(QStringLiteral("RacsPanel"));
  auto* jobb = new QVBoxLayout(RacsPanel);
  jobb->setContentsMargins(0, 0, 0, 0);
  // Empties the base layout from the front, keeping the order, and gives the grid alone the
  // stretch. For a widget only the layout item is deleted, as addWidget makes a new one. A nested
  // layout is its own item, so it is moved rather than deleted, and its parent is cleared because
  // addLayout refuses a layout that has one. Spacers are handed over as they are.
  while (TartalomLayout()->count() > 0) {
    QLayoutItem* elem = TartalomLayout()->takeAt(0);
    if (QWidget* w = elem->widget()) {
      jobb->addWidget(w, w == wwDBGrid1 ? 1 : 0);
      delete elem;
    } else if (QLayout* l = elem->layout()) {
      l->setParent(nullptr);
      jobb->addLayout(l);
    } else {
      jobb->addItem(elem);
    }
  }
  auto* bal = new QVBoxLayout;
  auto* valassz = new QLabel(QStringLiteral("Válasszon &kategóriát!"), Tartalom());
  QFont vf = valassz->font();
  vf.setBold(true);
  valassz->setFont(vf);
  fcTreeView1 = new QTreeWidget(Tartalom());
  fcTreeView1->setObjectName(QStringLiteral("fcTreeView1"));
  fcTreeView1->setHeaderHidden(true);
  fcTreeView1->setFixedWidth(210);
  valassz->setBuddy(fcTreeView1);
  QTreeWidgetItem* szulo = nullptr;
  for (const Csomopont& c : Csomopontok()) {
    // A child node met before the heading would land on the top level, because szulo is still null
    // then.
    auto* elem = c.gyerek && szulo ? new QTreeWidgetItem(szulo) : new QTreeWidgetItem(fcTreeView1);
    elem->setText(0, QString::fromUtf8(c.felirat));
    if (QString::fromUtf8(c.felirat) == kSablonok) szulo = elem;
  }
  bal->addWidget(valassz);
  bal->addWidget(fcTreeView1, 1);
  SablonPanel = new QWidget(Tartalom());
  SablonPanel->setObjectName(QStringLiteral("SablonPanel"));
  auto* sl = new QVBoxLayout(SablonPanel);
  SablonLabel = new QLabel(kSablonKerdes, SablonPanel);
  SablonLabel->setObjectName(QStringLiteral("SablonLabel"));
  SablonLabel->setAlignment(Qt::AlignCenter);
  SablonLabel->setWordWrap(true);
  sl->addWidget(SablonLabel);
  SablonPanel->hide();
  auto* sor = new QHBoxLayout;
  sor->addLayout(bal);
  sor->addWidget(RacsPanel, 1);
  sor->addWidget(SablonPanel, 1);
  TartalomLayout()->addLayout(sor, 1);

  // Default rows, marked with T in ALAPERTELMEZETT, are picked out here for bold display.
  wwDBGrid1->Modell()->sorFelkover = [this](int s) {
    return wwDBGrid1->Ertek(s, QStringLiteral("ALAPERTELMEZETT")).toString() == QLatin1String("T");
  };
  // Only two columns get their own text: KULCS a percent sign and ESEDEKESSEG the word for days.
  // An empty QVariant leaves the value without a custom text, as for nulls and the other columns.
  wwDBGrid1->Modell()->megjelenites = [](int, const QString& mezo, const QVariant& v) -> QVariant {
    if (v.isNull()) return QVariant();
    // Numbers as the system writes them, like every other amount of the program.
    if (mezo.compare(QLatin1String("KULCS"), Qt::CaseInsensitive) == 0) return SzamFormaz(2, v.toDouble()) + '%';
    if (mezo.compare(QLatin1String("ESEDEKESSEG"), Qt::CaseInsensitive) == 0) return SzamFormaz(0, v.toInt()) + QStringLiteral(" nap");
    return QVariant();
  };

  UjBtn = Gomb(QStringLiteral("UjBtn"), QStringLiteral("Új tétel [Ins]"), QKeySequence(Qt::Key_Insert), QStringLiteral("Uj"));
  ModositBtn = Gomb(QStringLiteral("ModositBtn"), QStringLiteral("Módosítás [Enter]"), QKeySequence(), QStringLiteral("Modosit"));
  TorlesBtn = Gomb(QStringLiteral("TorlesBtn"), QStringLiteral("Törlés [Ctrl+Del]"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                   QStringLiteral("Torles"));
  BezarasGomb();
  // The refresh key warns while the template heading is chosen.
  disconnect(FrissitBtn, &QPushButton::clicked, nullptr, nullptr);
  // The replacement handler checks the chosen node first and only then calls the base refresh.
  connect(FrissitBtn, &QPushButton::clicked, this, &TTorzsfoForm::FrissitesMuvelet);
  connect(UjBtn, &QPushButton::clicked, this, &TTorzsfoForm::UjActExecute);
  connect(ModositBtn, &QPushButton::clicked, this, &TTorzsfoForm::ModositActExecute);
  connect(TorlesBtn, &QPushButton::clicked, this, &TTorzsfoForm::TorlesActExecute);
  // Keyboard, mouse and Kategoria all reach the grid through this signal, so the loading is
  // written in one place.
  connect(fcTreeView1, &QTreeWidget::currentItemChanged, this, [this] { fcTreeView1Change(); });
  // The menu calls the same methods as the buttons, so the rights and default row checks hold for
  // it too.
  GridPopup = RacsMuveletMenu(this, wwDBGrid1, QStringLiteral("Tételhez kapcsolódó műveletek:"),
                              [this] { ModositActExecute(); }, [this] { TorlesActExecute(); });
  fcTreeView1->installEventFilter(this);
  resize(940, 560);
}

db::Connection& TTorzsfoForm::Kapcsolat() { return DataModule1().MainConnection; }

QString TTorzsfoForm::AktualisKategoria() const {
  const QTreeWidgetItem* e = fcTreeView1->currentItem();
  return e ? e->text(0) : QString();
}

// Keeps the mixed case of the node list, as the editor receives it; code that compares table names
// turns them to upper case first.
QString TTorzsfoForm::Tabla() const {
  const Csomopont* c = Keres(AktualisKategoria());
  return c ? QString::fromLatin1(c->tabla) : QString();
}

QString TTorzsfoForm::GetJogNev() const {
  const Csomopont* c = Keres(AktualisKategoria());
  return c ? QString::fromLatin1(c->jog) : QString();
}

// Asks for the panel's own hidden flag, since isVisible would also be false while the window
// itself is not on screen.
bool TTorzsfoForm::SablonPanelLathato() const { return !SablonPanel->isHidden(); }

// Tables whose rows can be hidden and so have a TOROLT column to colour by; templates and
// postcodes are left out.
bool TTorzsfoForm::toroltOszlop() const {
  const QString t = Tabla().toUpper();
  return t == QLatin1String("AFAKULCS") || t == QLatin1String("FIZMOD") || t == QLatin1String("CSOPORTOK");
}

// False means there is nothing to query: no node is chosen, or the template heading is, whose
// table name is empty.
bool TTorzsfoForm::Lekerdezes(RegisterLekerdezes& l) {
  const Csomopont* c = Keres(AktualisKategoria());
  if (!c || !*c->tabla) return false;
  l.tabla = QString::fromLatin1(c->tabla).toUpper();
  l.feltetel = QString::fromLatin1(c->szures);
  return true;
}

// Hidden rows stay in the list and are told apart by this colour; an invalid QColor means no
// special colour.
QColor TTorzsfoForm::SorSzin(int sor) const {
  if (toroltOszlop() && wwDBGrid1->Ertek(sor, QStringLiteral("TOROLT")).toString() == QLatin1String("T"))
    return WindowsSzin(Munkamenet().SzinTorolt);
  return QColor();
}

void TTorzsfoForm::FormShow() {
  // Signals are blocked so that clearing the choice does not run fcTreeView1Change with no node.
  fcTreeView1->blockSignals(true);
  fcTreeView1->setCurrentItem(nullptr);
  fcTreeView1->blockSignals(false);
  // The size is noted before the base FormShow and set again after it, raised to the minimum width
  // and a height of 440 where smaller.
  const QSize meret = size();
  TListaAblak::FormShow();
  setMinimumHeight(440);
  resize(qMax(meret.width(), minimumWidth()), qMax(meret.height(), 440));
  SablonPanel->hide();
  RacsPanel->show();
  fcTreeView1->expandAll();
  Cim(QStringLiteral("Törzsadatok karbantartása"));
  // No table before a node is chosen, so no sort to show.
  LabelSorrendelotag->hide();
  SorrendFelirat->hide();
  fcTreeView1->setFocus();
}

// Loads the table as well, through the change signal. Choosing the node that is already current
// sends no signal, so nothing is reloaded then.
bool TTorzsfoForm::Kategoria(const QString& felirat) {
  for (QTreeWidgetItemIterator it(fcTreeView1); *it; ++it)
    if ((*it)->text(0) == felirat) {
      fcTreeView1->setCurrentItem(*it);
      return true;
    }
  return false;
}

// The heading swaps the grid for the hint panel and opens its children, without a query. A node
// with a table sets columns, grid name and sort before GenerateQuery, which needs them in place.
void TTorzsfoForm::fcTreeView1Change() {
  const QString kat = AktualisKategoria();
  const Csomopont* c = Keres(kat);
  const bool sablon = kat == kSablonok;
  SablonPanel->setVisible(sablon);
  RacsPanel->setVisible(!sablon);
  if (sablon) {
    SablonLabel->setText(kSablonKerdes);
    if (QTreeWidgetItem* e = fcTreeView1->currentItem()) e->setExpanded(true);
  } else if (c) {
    wwDBGrid1->Oszlopok(c->oszlopok);
    // The name comes from the table and not from the caption, so the partner and product group
    // nodes share Torzsadatok_CsoportokQ.
    RacsNev(QStringLiteral("Torzsadatok_") + QString::fromLatin1(c->tabla) + QStringLiteral("Q"));
    RendezoMezo = QString::fromLatin1(c->rendezo);
    Irany = c->csokkeno ? QStringLiteral("DESC") : QStringLiteral("ASC");
    // The remembered row is an id of the table shown before and means nothing in the new one.
    EmlekezettSor = 0;
    GenerateQuery();
  }
  Cim(QStringLiteral("Törzsadatok karbantartása (") + kat + ')');
  LabelSorrendelotag->setVisible(c && *c->tabla);
  SorrendFelirat->setVisible(c && *c->tabla);
}

// True means a warning was shown and the caller must stop. The panel is tested first because the
// heading has an empty table name too and would otherwise get the general message.
bool TTorzsfoForm::sablonFigyelmeztetes() const {
  if (SablonPanelLathato())
    Figyelmeztetes(kSablonKerdes);
  else if (Tabla().isEmpty())
    Figyelmeztetes(QStringLiteral("Kérem, válasszon kategóriát a bal oldali felsorolásból!"));
  else
    return false;
  return true;
}

void TTorzsfoForm::FrissitesMuvelet() {
  if (sablonFigyelmeztetes()) return;
  FrissitActExecute();
}

// An id of 0 opens the editor for a new row. After a save the id is remembered before the refresh,
// so the list can return to that row; a cancelled editor leaves the list alone.
void TTorzsfoForm::Szerkesztes(int id) {
  TTorzsModForm f(this);
  f.Tabla = Tabla();
  f.Kategoria = AktualisKategoria();
  f.TetelID = id;
  if (f.exec() == QDialog::Accepted) {
    EmlekezettSor = f.MentettID;
    Frissites();
  }
}

void TTorzsfoForm::UjActExecute() {
  if (sablonFigyelmeztetes()) return;
  if (!Jogosultsag(GetJogNev() + QStringLiteral("_UJ"))) return;
  Szerkesztes(0);
}

void TTorzsfoForm::ModositActExecute() {
  if (sablonFigyelmeztetes()) return;
  if (!Jogosultsag(GetJogNev() + QStringLiteral("_MODOSIT"))) return;
  // With no rows, modify turns into new, and UjActExecute then checks the right for new rows as
  // well.
  if (SorokSzama() == 0) {
    UjActExecute();
    return;
  }
  Szerkesztes(AktualisKulcs());
}

// Deletes the current row, or hides it when something still refers to it. The checks run from
// cheap to costly, and the user is asked only once the row is known to be neither a default nor
// the last active one.
void TTorzsfoForm::TorlesActExecute() {
  if (sablonFigyelmeztetes()) return;
  if (SorokSzama() == 0) return;
  if (!Jogosultsag(GetJogNev() + QStringLiteral("_TOROL"))) return;
  db::Connection& k = Kapcsolat();
  const QString tabla = Tabla().toUpper();
  const int id = AktualisKulcs();
  if (wwDBGrid1->AktualisErtek(QStringLiteral("ALAPERTELMEZETT")).toString() == QLatin1String("T")) {
    Figyelmeztetes(QStringLiteral("Alapértelmezettnek kijelölt tétel biztonsági okokból nem törölhető!\rAmennyiben mindenképp "
                                  "szeretné törölni ezt a tételt, úgy szüntesse meg az alapértelmezett kijelölést!"));
    return;
  }
  const QString hibaUzenet = QStringLiteral("A tétel törlése nem sikerült! Próbálja újra!");
  if (tabla == QLatin1String("AFAKULCS") || tabla == QLatin1String("FIZMOD")) {
    bool ok = false;
    // Counts the active rows other than this one. With ids 1 and 2 active, deleting 2 counts 1 and
    // goes on; with only 2 active it counts 0 and is refused. The ok flag keeps a failed count
    // from being taken for zero.
    const int aktiv = RekordokSzama(k, QStringLiteral("id"), tabla, QStringLiteral("torolt is null and id<>?"), {id}, &ok);
    if (!ok) {
      Figyelmeztetes(hibaUzenet + '\r' + k.lastError());
      return;
    }
    if (aktiv < 1) {
      Figyelmeztetes(QStringLiteral("Ez a tétel nem törölhető, mert legalább 1 aktív tételnek kell szerepelnie ebben a törzsben!"));
      return;
    }
  }
  if (!Kerdes(QStringLiteral("Biztos benne, hogy véglegesen törölni szeretné ezt a tételt?"), QStringLiteral("Törlés"), false)) return;
  // The rows that keep this one: what refers to it by id, and for a payment method the document
  // pads that offer themselves for it.
  QStringList hivatkozok;
  // Condition for uses that a plain table and column pair cannot express.
  QString egyeb;
  if (tabla == QLatin1String("AFAKULCS")) {
    hivatkozok = {QStringLiteral("TERMEK.AFAKOD"), QStringLiteral("SZAMLATETEL.AFAKOD"), QStringLiteral("TELJIGAZOLASTETEL.AFAKOD")};
  } else if (tabla == QLatin1String("FIZMOD")) {
    hivatkozok = {QStringLiteral("UGYFEL.FIZMODKOD"), QStringLiteral("SZAMLA.FIZMODKOD")};
    // The commas on both sides keep ids apart: id 3 is found in ",3,13," but not in ",13,". This
    // relies on the list beginning and ending with a comma.
    egyeb = QStringLiteral("exists (select 1 from BIZONYLATTOMB where FELAJANLASTIPUS='F' and FELAJANLASIDK like '%,%1,%')")
                .arg(id);
  } else if (tabla == QLatin1String("CSOPORTOK")) {
    // Both kinds of group are in one table, so the node's caption decides which column can refer
    // to the row.
    const bool partner = AktualisKategoria() == QStringLiteral("Partnercsoport");
    hivatkozok = {partner ? QStringLiteral("UGYFEL.CSOPORT1") : QStringLiteral("TERMEK.CSOPORT1")};
  }
  // Postcodes and templates are never in use: a condition that is never true.
  if (hivatkozok.isEmpty() && egyeb.isEmpty()) egyeb = QStringLiteral("1=0");
  // Hiding also clears the default mark and raises buildno. The other tables get the assignment
  // ID=ID, which changes nothing and stands in where hiding does not apply.
  const bool rejtheto = tabla == QLatin1String("AFAKULCS") || tabla == QLatin1String("FIZMOD") || tabla == QLatin1String("CSOPORTOK");
  QString hiba;
  // A row another user made the default meanwhile is kept by the delete's own condition.
  const TorlesEredmeny e = TorlesVagyRejtes(k, tabla, id, hivatkozok, egyeb,
                                            rejtheto ? QStringLiteral("torolt='T', alapertelmezett=null, buildno=buildno+1")
                                                     : QStringLiteral("ID=ID"),
                                            QStringLiteral("alapertelmezett is null"), &hiba);
  // An error returns without a refresh. A hidden row is explained to the user and then refreshed
  // like a deleted one, so its new colour shows.
  switch (e) {
    case TorlesEredmeny::Hiba:
      Figyelmeztetes(hibaUzenet + '\r' + hiba);
      return;
    case TorlesEredmeny::Rejtve:
      Figyelmeztetes(QStringLiteral("Ez a tétel nem törölhető, mert a rendszerben hivatkozás történik rá!\r"
                                    "A tétel státusza rejtettre állítva, így alapesetben nem lesz látható!"));
      break;
    default:
      break;
  }
  Frissites();
}

bool TTorzsfoForm::eventFilter(QObject* o, QEvent* e) {
  // Enter on the tree moves to the grid of the chosen table.
  if (o == fcTreeView1 && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Returning true consumes the key. While the hint panel has replaced the grid, Enter goes on
    // to the base class.
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && RacsPanel->isVisible()) {
      wwDBGrid1->setFocus();
      return true;
    }
  }
  return TListaAblak::eventFilter(o, e);
}
