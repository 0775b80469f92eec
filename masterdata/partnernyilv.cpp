/*
 * Shows the partner register as a grid over a work table that Lekerdezes rebuilds from ugyfel
 * whenever the list is queried. The shared filter Szuro supplies the SQL conditions; the
 * constructor sets up columns, buttons, menus and two callbacks that open the editor and the
 * filter dialog. Creating, editing, copying, deleting and importing share one path: check the
 * permission, do the work, set EmlekezettSor, then requery with Frissites. In chooser mode the
 * same window ends with accept() on the current partner.
 */
#include "masterdata/partnernyilv.h"

#include "masterdata/tomegesmuvelet.h"

#include <QApplication>
#include <QCursor>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "core/common.h"
#include "core/common_megjelenes.h"
#include "core/common_nyomtatas.h"
#include "core/mainform.h"
#include "core/registry.h"
#include "core/ui/ablaknyitok.h"
#include "invoicing/boritek.h"
#include "platform/widgets/ablakkeret.h"
#include "core/dmunit.h"
#include "core/jogosultsag.h"
#include "core/mainform_state.h"
#include "core/sqlhelpers.h"
#include "invoicing/bizonylatkeresok.h"
#include "invoicing/szurescommon.h"
#include "masterdata/partnernyomt.h"
#include "masterdata/partnerszerk.h"
#include "masterdata/partnerszures.h"
#include "platform/db/connection.h"

namespace {
// Pass this through MunkaTablaNev before use. Creating, dropping and the mass operations must all
// derive the same name, or they would work on different tables.
const QString kMunkaTabla = QStringLiteral("#tempugyfelek");

}  // namespace

// Both Torles and Lekerdezes walk this list, so a field added here gets its reset and its
// condition without further code there. The first member is the key into Szoveg and Mod, and
// VillamSzures uses the key "nev" literally. The column carries the alias u of the select in
// Lekerdezes. The list is built on the first call and the reference stays valid afterwards.
const QList<TPartnerSzuroMezo>& PartnerSzuroMezok() {
  static const QList<TPartnerSzuroMezo> m = {
      {"nev", "u.szlanev", "a név", "Név:", 100, false},
      {"orszag", "u.szlaorszag", "a számlázási címnél az ország", "Ország:", 40, false},
      {"irsz", "u.szlairsz", "a számlázási címnél az irányítószám", "Irányítószám:", 10, false},
      {"varos", "u.szlavaros", "a számlázási címnél a város", "Város:", 40, false},
      {"cim", "u.szlacim", "a számlázási cím", "Cím:", 100, false},
      {"posnev", "u.posnev", "a postázási címnél a címzett neve", "Postázási név:", 100, false},
      {"posorszag", "u.posorszag", "a postázási címnél az ország", "Postázási ország:", 40, false},
      {"posirsz", "u.posirsz", "a postázási címnél az irányítószám", "Postázási irsz.:", 10, false},
      {"posvaros", "u.posvaros", "a postázási címnél a város", "Postázási város:", 40, false},
      {"poscim", "u.poscim", "a postázási cím", "Postázási cím:", 100, false},
      {"kapcsolattarto", "u.kapcsolattarto", "a kapcsolattartó", "Kapcsolattartó:", 100, false},
      {"telefonszam", "u.telefon", "a telefonszám", "Telefon:", 50, false},
      {"fax", "u.fax", "a faxszám", "Fax:", 50, false},
      {"email", "u.email", "az e-mail cím", "E-mail:", 255, false},
      {"adoszam", "u.adoszam", "az adószám", "Adószám:", 20, false},
      {"euadoszam", "u.euadoszam", "az EU adószám", "EU adószám:", 20, false},
      {"megjegyzesszla", "u.megjegyzesszla", "a számla megjegyzés", "Számla megjegyzés:", 255, true},
      {"megjegyzes", "u.megjegyzes", "a megjegyzés", "Megjegyzés:", 255, true},
  };
  return m;
}

// Returns to a filter that restricts nothing. Statusz 2 and SzamlazasiMod 3 are values for which
// Lekerdezes adds no condition, so hidden partners are listed as well.
void TPartnerSzuro::Torles() {
  Szoveg.clear();
  Mod.clear();
  // After the clear, a missing key reads as mode 0, which suits the ordinary fields. The notes
  // fields start from mode 1, so they need an explicit entry.
  for (const TPartnerSzuroMezo& m : PartnerSzuroMezok())
    if (m.megjegyzes) Mod.insert(QString::fromLatin1(m.nev), 1);
  Kodtol.clear();
  Kodig.clear();
  Kedvtol.clear();
  Kedvig.clear();
  // The loops take references, so the groups and payment modes stay in their lists and lose only
  // their tick.
  for (TSzuresCsopRecord& r : Csoportok) r.Bejelolt = false;
  for (TSzuresCsopRecord& r : Fizmodok) r.Bejelolt = false;
  Statusz = 2;
  SzamlazasiMod = 3;
}

namespace {
// A free function, because the settings are needed in the initializer list, before the window
// exists. The sort field has to be a column of the work table, since Lekerdezes builds an index on
// the current one.
TListaAblak::Beallitasok beallitasok() {
  TListaAblak::Beallitasok b;
  b.racsNev = QStringLiteral("Partnernyilvantartas");
  b.fejlec = QStringLiteral("Partnernyilvántartás (%1 partner)");
  b.rendezoMezo = QStringLiteral("SZLANEV");
  b.kezdoOszlop = QStringLiteral("SZLANEV");
  b.minSzelesseg = 1024;
  b.listaJog = QStringLiteral("PARTNERLISTA_NYOMTATAS");
  b.xlsFajlnev = QStringLiteral("Partnerek");
  b.munkatablaIndex = true;
  return b;
}
}  // namespace

// Valaszto is set before the body runs because the buttons and shortcuts depend on it. Menus and
// actions get the window as parent, so Qt deletes them together with it.
TPartnernyilvForm::TPartnernyilvForm(bool valaszto, QWidget* parent)
    : TListaAblak(QStringLiteral("PartnernyilvForm"), beallitasok(), parent), Valaszto(valaszto) {
  Cim(QStringLiteral("Partnernyilvántartás"));
  FejlecKep(QStringLiteral("Partnerek"));
  SugoTemakor(QStringLiteral("partnernyilvantartas.htm"));
  QList<RegisterGrid::Oszlop> oszlopok{{QStringLiteral("ID"), QStringLiteral("Kód"), 6},
                                       {QStringLiteral("SZLANEV"), QStringLiteral("Név"), 34},
                                       {QStringLiteral("ADOSZAM"), QStringLiteral("Adószám"), 16},
                                       {QStringLiteral("EUADOSZAM"), QStringLiteral("EU Adószám"), 12},
                                       {QStringLiteral("SZLAORSZAG"), QStringLiteral("Ország"), 15},
                                       {QStringLiteral("SZLAIRSZ"), QStringLiteral("Irsz."), 6},
                                       {QStringLiteral("SZLAVAROS"), QStringLiteral("Város"), 15},
                                       {QStringLiteral("SZLACIM"), QStringLiteral("Cím"), 24},
                                       {QStringLiteral("KAPCSOLATTARTO"), QStringLiteral("Kapcsolattartó"), 16},
                                       {QStringLiteral("TELEFON"), QStringLiteral("Telefon"), 14},
                                       {QStringLiteral("FAX"), QStringLiteral("FAX"), 12},
                                       {QStringLiteral("EMAIL"), QStringLiteral("E-mail"), 18},
                                       {QStringLiteral("UCSOP1"), QStringLiteral("Csoport"), 14},
                                       {QStringLiteral("FIZETESIMOD"), QStringLiteral("Fizetési mód"), 12},
                                       {QStringLiteral("KEDVEZMENY"), QStringLiteral("Kedvezmény"), 8}};
  // Where the company bills both ways, the partner's billing mode as a column of its own.
  if (BeallitasOlvas(QStringLiteral("Szamlazasi mod"), QStringLiteral("PAPER")).contains(QLatin1String("MIXED-")))
    oszlopok << RegisterGrid::Oszlop{QStringLiteral("CALCSZAMLAZASIMOD"), QStringLiteral("Számla típus"), 10, true};
  // The optional billing column has to be appended before this call. The names must match columns
  // or aliases of the select in Lekerdezes; UCSOP1, FIZETESIMOD and CALCSZAMLAZASIMOD exist only
  // as aliases there.
  wwDBGrid1->Oszlopok(oszlopok);
  MezoFajtaja(QStringLiteral("ID"), MezoFajta::Szam);
  MezoFajtaja(QStringLiteral("KEDVEZMENY"), MezoFajta::Szazalek);
  UjBtn = Gomb(QStringLiteral("UjBtn"), QStringLiteral("Új [Ins]"), QKeySequence(Qt::Key_Insert), QStringLiteral("Uj"));
  // In chooser mode Enter belongs to choosing, so editing moves to Alt+D. AlapMuvelet makes the
  // same choice, and the labels here must stay in step with it.
  ModositBtn = Gomb(QStringLiteral("ModositBtn"), Valaszto ? QStringLiteral("Módosítás [Alt+D]") : QStringLiteral("Módosítás [Enter]"),
                    Valaszto ? QKeySequence(Qt::ALT | Qt::Key_D) : QKeySequence(), QStringLiteral("Modosit"));
  TorolBtn = Gomb(QStringLiteral("TorolBtn"), QStringLiteral("Törlés [Ctrl+Del]"), QKeySequence(), QStringLiteral("Torles"));
  // Further functions: the "Egyéb" menu (F12), opened at the mouse.
  EgyebMenu = new QMenu(this);
  MasolasAct = EgyebMenu->addAction(QStringLiteral("Másolás"));
  MasolasAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
  // An action that sits only in a popup menu does not react to its shortcut while the menu is
  // closed. Adding it to the window makes Ctrl+Ins work at any time.
  addAction(MasolasAct);
  // Creates an action with a working shortcut but puts it in no menu. The same object can then go
  // into both the "Egyéb" menu and the grid's menu, and disabling it once, as FormShow does with
  // TigekAct, affects both.
  const auto muvelet = [this](const char* felirat, QKeySequence billentyu, auto fv) {
    auto* a = new QAction(QString::fromUtf8(felirat), this);
    a->setShortcut(billentyu);
    addAction(a);
    connect(a, &QAction::triggered, this, fv);
    return a;
  };
  SzamlakAct = muvelet("Partner számláinak áttekintése", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { SzamlakActExecute(); });
  TigekAct = muvelet("Partner teljesítési igazolásainak áttekintése", QKeySequence(Qt::CTRL | Qt::Key_T),
                     [this] { TigekActExecute(); });
  BoritekAct = muvelet("Boríték címzése", QKeySequence(Qt::CTRL | Qt::Key_B), [this] { BoritekActExecute(); });
  EgyebMenu->addActions({SzamlakAct, TigekAct, BoritekAct});
  EgyebMenu->addSeparator();
  // Kept in a member because the click handler of EgyebBtn enables or disables the whole submenu
  // before showing it.
  ImportMenu = EgyebMenu->addMenu(QStringLiteral("Adatok beemelése Excel-ből"));
  connect(ImportMenu->addAction(QStringLiteral("Új partnerek beemelése")), &QAction::triggered, this,
          [this] { ImportActExecute(QStringLiteral("U")); });
  connect(ImportMenu->addAction(QStringLiteral("Meglévő partnerek adatainak frissítése")), &QAction::triggered, this,
          [this] { ImportActExecute(QStringLiteral("M")); });
  RacsMenu = new QMenu(this);
  RacsMenu->addActions({SzamlakAct, TigekAct, BoritekAct});
  // With this policy Qt emits the signal below instead of handling the menu itself. For a
  // scrolling widget the position arrives in viewport coordinates, hence the mapping through
  // viewport().
  wwDBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(wwDBGrid1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { RacsMenu->popup(wwDBGrid1->viewport()->mapToGlobal(p)); });
  QMenu* visszavonas = EgyebMenu->addMenu(QStringLiteral("Rejtett állapot visszavonása"));
  VisszavonasAct = visszavonas->addAction(QStringLiteral("Kijelölt partnernél"));
  TomegesVisszavonasAct = visszavonas->addAction(QStringLiteral("Táblázatban látható összes rejtett partnernél"));
  connect(TomegesVisszavonasAct, &QAction::triggered, this, [this] { TomegesVisszaaktivalas(); });
  TorlesMenu = new QMenu(this);
  connect(TorlesMenu->addAction(QStringLiteral("Kijelölt partner törlése")), &QAction::triggered, this,
          [this] { TorlesActExecute(); });
  connect(TorlesMenu->addAction(QStringLiteral("Táblázatban látható összes partner törlése")), &QAction::triggered, this,
          [this] { TomegesTorles(); });
  ExcelMenu = new QMenu(this);
  ExcelMenu->addSection(QStringLiteral("Excelbe menteni kívánt oszlopok:"));
  connect(ExcelMenu->addAction(QStringLiteral("Csak a táblázatban látható oszlopok")), &QAction::triggered, this,
          [this] { ExcelMentes(false); });
  connect(ExcelMenu->addAction(QStringLiteral("A táblázatban látható oszlopok és a partner adatlapján lévő megjegyzések")),
          &QAction::triggered, this, [this] { ExcelMentes(true); });
  EgyebBtn = Gomb(QStringLiteral("EgyebBtn"), QStringLiteral("Egyéb [F12]"), QKeySequence(Qt::Key_F12), QString());
  // The states are worked out at each opening, because the current row may have changed since the
  // last one. Withdrawing the hidden state is offered only on a row whose TOROLT is "T".
  connect(EgyebBtn, &QPushButton::clicked, this, [this] {
    VisszavonasAct->setEnabled(wwDBGrid1->AktualisErtek(QStringLiteral("TOROLT")).toString() == QLatin1String("T"));
    ImportMenu->setEnabled(AblakNyitoVan(QStringLiteral("PartnerImportForm")));
    GombMenu(EgyebMenu, EgyebBtn);
  });
  connect(UjBtn, &QPushButton::clicked, this, [this] { UjActExecute(); });
  connect(ModositBtn, &QPushButton::clicked, this, [this] { ModositActExecute(); });
  connect(MasolasAct, &QAction::triggered, this, [this] { MasolasActExecute(); });
  // With two rows or more the button offers deleting the whole list too.
  connect(TorolBtn, &QPushButton::clicked, this, [this] {
    // An empty list also goes to TorlesActExecute, which returns at once, so no separate test is
    // needed here.
    if (SorokSzama() >= 2) TorlesMenu->popup(TorolBtn->mapToGlobal(QPoint(0, 0)));
    else TorlesActExecute();
  });
  // TorolBtn was created without a key, so this action carries Ctrl+Del. It clicks the button
  // rather than deleting directly, which keeps the choice between one row and the whole list, and
  // does nothing while the button is disabled.
  auto* torles = new QAction(this);
  torles->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  addAction(torles);
  connect(torles, &QAction::triggered, TorolBtn, &QPushButton::click);
  connect(VisszavonasAct, &QAction::triggered, this, [this] { RejtettVisszavonasActExecute(); });
  // The button exists in chooser mode only, so code that touches it must check Valaszto first.
  if (Valaszto) {
    KivalasztBtn = Gomb(QStringLiteral("KivalasztBtn"), QStringLiteral("Kiválasztás [Enter]"), QKeySequence(),
                        QStringLiteral("Rendben20"));
    connect(KivalasztBtn, &QPushButton::clicked, this, [this] { KivalasztActExecute(); });
  }
  SzuresBtn = Gomb(QStringLiteral("SzuresBtn"), QStringLiteral("Szűrés [F4]"), QKeySequence(Qt::Key_F4), QStringLiteral("Szures"));
  connect(SzuresBtn, &QPushButton::clicked, this, [this] { SzuresActExecute(); });
  NyomtatBtn = Gomb(QStringLiteral("NyomtatBtn"), QStringLiteral("Nyomtatás [F9]"), QKeySequence(Qt::Key_F9),
                    QStringLiteral("BlueNyomtatas"));
  connect(NyomtatBtn, &QPushButton::clicked, this, [this] { NyomtatasActExecute(); });
  BezarasGomb();
  // The two ids select the task: (0, 0) a new partner, (id, 0) editing that partner, (0, id) a new
  // partner copied from it. The result is the saved id, or 0 when the dialog was not accepted;
  // callers take 0 or less as nothing to refresh.
  SzerkesztoMegnyitas = [this](int id, int masolando) {
    TPartnerszerkForm f(this);
    f.HivoAblak = QStringLiteral("PartnernyilvForm");
    f.PartnerID = id;
    f.MasolandoID = masolando;
    // The typed search text is handed over only while the name is the current column. In another
    // column it would be a code or a city, not a name.
    f.KeresoSzoveg = wwDBGrid1->AktualisMezo().compare(QStringLiteral("SZLANEV"), Qt::CaseInsensitive) == 0
                         ? KeresoMezo->text()
                         : QString();
    // The editor's previous/next move this list's cursor.
    f.ListaLepes = [this](int irany) {
      // Returns the key of the row reached, or 0 without moving when the step would leave the
      // list. With 10 rows and the cursor on row 9, a step of 1 gives 10 and is refused. Without a
      // current cell the step counts from row 0, and qMax turns the invalid column -1 into 0.
      const QModelIndex i = wwDBGrid1->currentIndex();
      const int sor = (i.isValid() ? i.row() : 0) + irany;
      if (sor < 0 || sor >= SorokSzama()) return 0;
      wwDBGrid1->setCurrentIndex(wwDBGrid1->Modell()->index(sor, qMax(0, i.column())));
      return AktualisKulcs();
    };
    return f.exec() == QDialog::Accepted ? f.MentettID : 0;
  };
  // The dialog works on the caller's filter by reference, and true means it was accepted.
  SzuresMegnyitas = [this](TPartnerSzuro& sz) {
    TPartnerSzuresForm f(sz, this);
    return f.exec() == QDialog::Accepted;
  };
  // A freshly opened register lists the active partners only.
  Szuro.Torles();
  // Must follow Torles, which sets Statusz to 2. SzuresAlaphelyzet calls Torles alone, so a filter
  // reset by the user lists the hidden partners too.
  Szuro.Statusz = 0;
}

TPartnernyilvForm::~TPartnernyilvForm() = default;

db::Connection& TPartnernyilvForm::Kapcsolat() { return DataModule1().MainConnection; }

// Collects the SQL conditions and their readable description side by side. The pieces are joined
// with no separator, so each must begin with its own " AND ". The fixed "where u.id>0" lets them
// follow, and keeps the statement valid when there are none.
bool TPartnernyilvForm::Lekerdezes(RegisterLekerdezes& l) {
  QStringList sql;
  const TPartnerSzuro& f = Szuro;
  SzuresSzamTartomany(sql, SzuresLeiras, f.Kodtol, f.Kodig, QStringLiteral("u.id"), QStringLiteral("ügyfélkód"));
  for (const TPartnerSzuroMezo& m : PartnerSzuroMezok()) {
    const QString nev = QString::fromLatin1(m.nev);
    // A key missing from the maps gives an empty text and mode 0, so a field that was never
    // filtered needs no entry. The notes columns go through their own matching function.
    if (m.megjegyzes)
      SzuresSzovegResz(sql, SzuresLeiras, f.Szoveg.value(nev), f.Mod.value(nev), QString::fromLatin1(m.oszlop),
                       QString::fromUtf8(m.felirat));
    else
      SzuresSzoveg(sql, SzuresLeiras, f.Szoveg.value(nev), f.Mod.value(nev), QString::fromLatin1(m.oszlop),
                   QString::fromUtf8(m.felirat));
  }
  SzuresSzamTartomany(sql, SzuresLeiras, f.Kedvtol, f.Kedvig, QStringLiteral("u.kedvezmeny"),
                      QStringLiteral("az alapértelmezett kedvezmény"));
  SzuresCsopFeltetel(sql, SzuresLeiras, f.Csoportok, QStringLiteral("u.csoport1"), QStringLiteral("a partnercsoport"));
  SzuresCsopFeltetel(sql, SzuresLeiras, f.Fizmodok, QStringLiteral("u.fizmodkod"),
                     QStringLiteral("az alapértelmezett fizetési mód"));
  // TOROLT is null for an active partner and 'T' for a hidden one. Any other Statusz, such as the
  // 2 set by Torles, adds neither a condition nor a description.
  if (Szuro.Statusz == 0) {
    SzuresLeiras << QStringLiteral("csak aktív (nem rejtett) partnerek megjelenítése,");
    sql << QStringLiteral(" AND u.torolt is null ");
  } else if (Szuro.Statusz == 1) {
    SzuresLeiras << QStringLiteral("csak inaktív (rejtett) partnerek megjelenítése,");
    sql << QStringLiteral(" AND u.torolt='T' ");
  }
  // The same setting decides whether the constructor adds the billing column. Without mixed
  // billing the stored SzamlazasiMod is ignored, so no invisible condition narrows the list.
  if (BeallitasOlvas(QStringLiteral("Szamlazasi mod"), QStringLiteral("PAPER")).contains(QLatin1String("MIXED-"))) {
    static const char* const kModok[] = {"csak a papír számlás partnerek megjelenítése,",
                                         "csak az elektronikus számlás partnerek megjelenítése,",
                                         "csak ahol a számla típus nincs meghatározva,"};
    // Parallel to kModok: index 0 is paper, 1 electronic, 2 undefined. A change of order in one
    // array must be made in the other.
    static const char* const kFeltetelek[] = {" AND u.szamlazasimod='P' ", " AND u.szamlazasimod='E' ",
                                              " AND u.szamlazasimod is null "};
    // Both arrays have three elements, and the "no restriction" value 3 has to stay out of them.
    if (f.SzamlazasiMod >= 0 && f.SzamlazasiMod < 3) {
      SzuresLeiras << QString::fromUtf8(kModok[f.SzamlazasiMod]);
      sql << QString::fromLatin1(kFeltetelek[f.SzamlazasiMod]);
    }
  }
  // The notes columns are present in both forms of the select, so code reading the rows finds the
  // same fields. Without MegjegyzesekIs they are NULLs, cast so that the created table gets a
  // typed column. The group and payment names come from subselects, so a partner having neither is
  // still listed.
  const QString select = QStringLiteral(
      "select u.id,u.szlanev,u.szlaorszag,u.szlairsz,u.szlavaros,u.szlacim,u.posnev,u.posorszag,u.posirsz,u.posvaros,"
      "u.poscim,u.kapcsolattarto,u.telefon,u.fax,u.email,u.adoszam,u.euadoszam,u.kedvezmeny,u.torolt,u.fizmodkod,"
      "u.szamlazasimod,") +
      (MegjegyzesekIs ? QStringLiteral("u.megjegyzes,u.megjegyzesszla,")
                      : QStringLiteral("cast(NULL as varchar(1)) as megjegyzes,cast(NULL as varchar(1)) as megjegyzesszla,")) +
      QStringLiteral(
      "(select cs.megnevezes from csoportok cs where cs.id=u.csoport1) ucsop1, "
      "(select f.megnevezes from fizmod f where f.id=u.fizmodkod) fizetesimod, "
      "case u.szamlazasimod when 'P' then 'Papír' when 'E' then 'E-számla' else '' end calcszamlazasimod "
      "from ugyfel u where u.id>0 ") + sql.join(QString());
  const QString tabla = MunkaTablaNev(kMunkaTabla);
  // The table of the previous query may still exist under this name, and creating it again would
  // collide with it.
  TempTablaTorles(Kapcsolat(), tabla);
  QString hiba;
  // The index is attempted only after the table has been created. RendezoMezo must therefore be
  // among the columns selected above.
  if (!Kapcsolat().createTempFromSelect(tabla, select, &hiba) || !Kapcsolat().createSortIndex(tabla, RendezoMezo)) {
    Figyelmeztetes(QStringLiteral("A partnerlista lekérdezése nem sikerült!\r") + hiba);
    return false;
  }
  l.tabla = tabla;
  return true;
}

// Prepares the options first, then runs the base class, and moves the cursor last, when there is a
// grid content to search.
void TPartnernyilvForm::FormShow() {
  Villamszures = RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Villámszűrés"), QStringLiteral("0")) ==
                 QLatin1String("1");
  // The certificate entries serve only while performance certificates are in use.
  TigekAct->setEnabled(BeallitasOlvas(QStringLiteral("TIG elrejtése"), QStringLiteral("0")) != QLatin1String("1"));
  TListaAblak::FormShow();
  // A positive ValasztottID positions by id. Exactly 0 falls back to searching for KeresettNev,
  // and a negative value leaves the cursor alone.
  if (ValasztottID > 0)
    wwDBGrid1->Pozicional(QStringLiteral("ID"), ValasztottID);
  else if (ValasztottID == 0 && !KeresettNev.trimmed().isEmpty())
    wwDBGrid1->Keres(QStringLiteral("SZLANEV"), KeresettNev.trimmed());
  if (Valaszto && !KezdoKeresoszoveg.isEmpty()) KeresoKarakter(KezdoKeresoszoveg);
}

// Quick filtering applies only while the list is sorted by name, because VillamSzures can filter
// on nothing but the name.
bool TPartnernyilvForm::VillamSzuresMezo() const {
  return Villamszures && RendezoMezo.compare(QLatin1String("SZLANEV"), Qt::CaseInsensitive) == 0;
}

// Overwrites only the name condition of Szuro, including one set in the filter dialog; the other
// conditions stay in force.
void TPartnernyilvForm::VillamSzures(const QString& szoveg) {
  // "*word" finds the word anywhere in the name, anything else the names beginning with it.
  QString s = szoveg;
  // "*kft" becomes the text "kft" with mode 2, while "kft" keeps mode 0. Only the first star is
  // removed, so "**a" searches for "*a".
  int mod = 0;
  if (s.startsWith('*')) {
    s.remove(0, 1);
    mod = 2;
  }
  Szuro.Szoveg.insert(QStringLiteral("nev"), s);
  Szuro.Mod.insert(QStringLiteral("nev"), mod);
  EmlekezettSor = 0;
  GenerateQuery();
}

// The empty list is tested first, as the parameters below are read from the current row.
void TPartnernyilvForm::SzamlakActExecute() {
  if (SorokSzama() == 0 || !Jogosultsag(QStringLiteral("SZAMLANYILV_BELEP"))) return;
  if (HatterbenNyitva({QString::fromLatin1(foablak::kSzamlanyilv)})) return;
  // (3, partner id, name): the register with the partner as its only filter.
  ParameteresAblakMegnyitas(QString::fromLatin1(foablak::kSzamlanyilv), this,
                            {3, AktualisKulcs(), wwDBGrid1->AktualisErtek(QStringLiteral("SZLANEV")).toString()});
}

// FormShow disables the action when certificates are switched off, and the same state is tested
// again here for calls that do not come through the action.
void TPartnernyilvForm::TigekActExecute() {
  if (SorokSzama() == 0 || !TigekAct->isEnabled() || !Jogosultsag(QStringLiteral("TIG_BELEP"))) return;
  if (HatterbenNyitva({QStringLiteral("TigszuresForm"), QString::fromLatin1(foablak::kTignyilv)})) return;
  // The certificate register on the partner.
  ParameteresAblakMegnyitas(QString::fromLatin1(foablak::kTignyilv), this,
                            {QVariantMap{{QStringLiteral("UgyfelID"), AktualisKulcs()},
                                         {QStringLiteral("Ugyfelnev"), wwDBGrid1->AktualisErtek(QStringLiteral("SZLANEV")).toString()}}});
}

void TPartnernyilvForm::BoritekActExecute() {
  if (!Jogosultsag(QStringLiteral("BORITEK_CIMZESE"))) return;
  // An envelope can be addressed from an empty list too; 0 then stands in place of the partner id.
  BoritekCimzes(this, SorokSzama() > 0 ? AktualisKulcs() : 0);
}

// An invalid or false result means that nothing was imported, so the list is left as it is. After
// an import there is no single partner to return to, hence the 0 in EmlekezettSor.
void TPartnernyilvForm::ImportActExecute(const QString& mod) {
  if (!Jogosultsag(QStringLiteral("PARTNER_XLS_IMPORT"))) return;
  if (!ParameteresAblakMegnyitas(QStringLiteral("PartnerImportForm"), this, {mod}).toBool()) return;
  EmlekezettSor = 0;
  Frissites();
}

void TPartnernyilvForm::FormClose() { TempTablaTorles(Kapcsolat(), MunkaTablaNev(kMunkaTabla)); }

// Hidden partners get the session's colour for deleted rows. An invalid QColor, the default one,
// means no colour of its own.
QColor TPartnernyilvForm::SorSzin(int sor) const {
  if (wwDBGrid1->Ertek(sor, QStringLiteral("TOROLT")).toString() == QLatin1String("T"))
    return WindowsSzin(Munkamenet().SzinTorolt);
  return QColor();
}

// The same rule as in SorSzin; a change in one must be repeated in the other if the export is to
// look like the grid.
QColor TPartnernyilvForm::ExportSorSzin(int sor) const {
  if (wwDBGrid1->Ertek(sor, QStringLiteral("TOROLT")).toString() == QLatin1String("T"))
    return WindowsSzin(Munkamenet().SzinTorolt);
  return QColor();
}

void TPartnernyilvForm::AlapMuvelet() {
  if (Valaszto) KivalasztActExecute();
  else ModositActExecute();
}

void TPartnernyilvForm::SzuresAlaphelyzet() { Szuro.Torles(); }

void TPartnernyilvForm::NyomtatasActExecute() {
  if (SorokSzama() == 0 || !Jogosultsag(QStringLiteral("PARTNERLISTA_NYOMTATAS"))) return;
  if (NincsNyomtatoFigyelmeztetes()) return;
  NyomtatasMegnyitas();
}

// Checks only that there are rows. The permission and the printer are tested in
// NyomtatasActExecute, so a direct caller has to see to them itself.
void TPartnernyilvForm::NyomtatasMegnyitas() {
  if (SorokSzama() == 0) return;
  ListaNyomtatasMegnyitas(std::make_unique<TPartnernyomtForm>(PartnerNyomtatasForras(*this), this));
}

// SzuresMegnyitas edits Szuro in place, so after acceptance a requery is enough to apply it.
void TPartnernyilvForm::SzuresActExecute() {
  if (!SzuresMegnyitas(Szuro)) return;
  EmlekezettSor = 0;
  Frissites();
}

void TPartnernyilvForm::UjActExecute() {
  if (!Jogosultsag(QStringLiteral("PARTNER_UJ"))) return;
  const int id = SzerkesztoMegnyitas(0, 0);
  if (id <= 0) return;
  EmlekezettSor = id;
  Frissites();
}

// On an empty list this becomes the creation of a partner, with the permission check of
// UjActExecute. The returned id can differ from the one opened, since the editor may step through
// the list.
void TPartnernyilvForm::ModositActExecute() {
  if (SorokSzama() == 0) {
    UjActExecute();
    return;
  }
  if (!Jogosultsag(QStringLiteral("PARTNER_MEGTEKINT"))) return;
  const int id = SzerkesztoMegnyitas(AktualisKulcs(), 0);
  if (id <= 0) return;
  EmlekezettSor = id;
  Frissites();
}

// Needs both permissions, because the copy creates a partner and shows the data of an existing
// one.
void TPartnernyilvForm::MasolasActExecute() {
  if (SorokSzama() == 0) return;
  if (!Jogosultsag(QStringLiteral("PARTNER_UJ")) || !Jogosultsag(QStringLiteral("PARTNER_MEGTEKINT"))) return;
  const int id = SzerkesztoMegnyitas(0, AktualisKulcs());
  if (id <= 0) return;
  EmlekezettSor = id;
  Frissites();
}

void TPartnernyilvForm::TorlesActExecute() {
  if (SorokSzama() == 0 || !Jogosultsag(QStringLiteral("PARTNER_TOROL"))) return;
  // Read before the question, so that the partner deleted is the one named in it.
  const int id = AktualisKulcs();
  const QString nev = wwDBGrid1->AktualisErtek(QStringLiteral("SZLANEV")).toString();
  if (!Kerdes(QStringLiteral("Biztos benne, hogy véglegesen törölni szeretné ezt a partnert?"),
              QStringLiteral("Törlés (") + nev + ')', false))
    return;
  // A partner on a document stays, hidden; hiding is a change of the row like any other. The
  // test and the delete are one transaction that an invoice being saved to the partner waits for.
  QString hiba;
  // The two listed columns decide between deleting and hiding, and the SET clause is what hiding
  // writes. PartnerTabla repeats the same references for mass operations, so a further table
  // pointing to partners must be added in both places.
  switch (TorlesVagyRejtes(Kapcsolat(), QStringLiteral("UGYFEL"), id, {QStringLiteral("SZAMLA.UGYFELID"), QStringLiteral("TELJIGAZOLAS.UGYFELID")},
                           QString(), QStringLiteral("TOROLT='T', BUILDNO=BUILDNO+1"), QString(), &hiba)) {
    case TorlesEredmeny::Hiba:
      Figyelmeztetes(QStringLiteral("A partner törlése nem sikerült!\r") + hiba);
      return;
    case TorlesEredmeny::Rejtve:
      Figyelmeztetes(QStringLiteral("Ez a partner véglegesen nem törölhető, mert a rendszerben hivatkozás történik rá!\r"
                                    "A partner státusza rejtettre állítva, így alapesetben nem lesz látható!"));
      break;
    // A real deletion needs no message; the refreshed list shows it.
    default:
      break;
  }
  EmlekezettSor = id;
  Frissites();
}

// Tests TOROLT again, because the menu entry's state dates from the last opening of the menu.
// BUILDNO is raised here just as when hiding, and the permission is the one for deleting.
void TPartnernyilvForm::RejtettVisszavonasActExecute() {
  if (SorokSzama() == 0 || wwDBGrid1->AktualisErtek(QStringLiteral("TOROLT")).toString() != QLatin1String("T")) return;
  if (!Jogosultsag(QStringLiteral("PARTNER_TOROL"))) return;
  const int id = AktualisKulcs();
  if (!Kapcsolat().exec(QStringLiteral("update ugyfel set torolt=null, buildno=buildno+1 where id=?"), {id})) {
    Figyelmeztetes(QStringLiteral("A rejtett állapot visszavonása nem sikerült!\r") + Kapcsolat().lastError());
    return;
  }
  EmlekezettSor = id;
  Frissites();
}

// With no row to choose the window stays open, so acceptance implies that there was a row.
void TPartnernyilvForm::KivalasztActExecute() {
  if (SorokSzama() == 0) return;
  accept();
}

// Returns every field of the current row, including those with no grid column, such as POSNEV. The
// keys are upper case, so look up "SZLANEV", not "szlanev". With no current row the map is empty.
QVariantMap TPartnernyilvForm::AktualisSor() const {
  QVariantMap m;
  if (SorokSzama() == 0 || !wwDBGrid1->currentIndex().isValid()) return m;
  const QSqlRecord& r = wwDBGrid1->Modell()->record();
  for (int i = 0; i < r.count(); ++i) m.insert(r.fieldName(i).toUpper(), wwDBGrid1->AktualisErtek(r.fieldName(i)));
  return m;
}

namespace {
// The last member is the SQL test for a partner in use, matching the columns given in
// TorlesActExecute. The null filters matter if the test is ever turned into "not in", where a
// single null in the subselect would leave no row matching.
TomegesMuveletTabla PartnerTabla() {
  return {QStringLiteral("ugyfel"), MunkaTablaNev(kMunkaTabla), QStringLiteral("partnert"), QStringLiteral("partnerek"),
          QStringLiteral("partner"),
          QStringLiteral("id in (select ugyfelid from szamla where ugyfelid is not null) or id in "
                         "(select ugyfelid from teljigazolas where ugyfelid is not null)")};
}
}  // namespace

// The leading :: is needed because the member of the same name hides the free function. Statusz 2
// lifts the status condition, so partners marked hidden remain visible in the refreshed list.
void TPartnernyilvForm::TomegesTorles() {
  if (!::TomegesTorles(*this, PartnerTabla())) return;
  Szuro.Statusz = 2;
  EmlekezettSor = 0;
  Frissites();
}

// Leaves Statusz unchanged, so when only hidden partners are listed, the reactivated ones drop out
// after the refresh.
void TPartnernyilvForm::TomegesVisszaaktivalas() {
  if (!::TomegesVisszaaktivalas(*this, PartnerTabla())) return;
  EmlekezettSor = 0;
  Frissites();
}

// Only opens the menu; its two entries start the export through ExcelMentes. Without an Excel
// button the menu appears at the mouse.
void TPartnernyilvForm::ExcelActExecute() {
  if (SorokSzama() == 0) return;
  ExcelMenu->popup(ExcelBtn ? ExcelBtn->mapToGlobal(QPoint(0, 0)) : QCursor::pos());
}

// MegjegyzesekIs controls both the select in Lekerdezes and the columns of ExportOszlopok. The two
// must see the same value, or the export would have notes columns holding only NULLs.
void TPartnernyilvForm::ExcelMentes(bool megjegyzesekkel) { BovitettExport(MegjegyzesekIs, megjegyzesekkel); }

// Extends the base class's columns with postal data and the hidden state, which the grid does not
// show but the work table contains.
QList<RacsMezo> TPartnernyilvForm::ExportOszlopok() const {
  QList<RacsMezo> oszlopok = TListaAblak::ExportOszlopok();
  const auto hozza = [&](const char* nev, const char* felirat) {
    ExportOszlop(oszlopok, QString::fromLatin1(nev), QString::fromUtf8(felirat));
  };
  hozza("POSNEV", "Címzett neve");
  hozza("POSORSZAG", "Ország (postázási)");
  hozza("POSIRSZ", "Irsz. (postázási)");
  hozza("POSVAROS", "Város (postázási)");
  hozza("POSCIM", "Postázási cím");
  hozza("TOROLT", "Törölt (inaktív)");
  if (MegjegyzesekIs) {
    hozza("MEGJEGYZES", "Megjegyzés");
    hozza("MEGJEGYZESSZLA", "Számla megjegyzés");
  }
  return oszlopok;
}

// Turns 'T' in TOROLT into "Igen" and anything else there into an empty text. The prefix test
// covers both notes fields, where "a\r\nb" becomes "a\nb"; a null note skips the conversion and
// stays null.
QVariant TPartnernyilvForm::ExportErtek(const QString& mezo, const QVariant& ertek) const {
  if (mezo.compare(QLatin1String("TOROLT"), Qt::CaseInsensitive) == 0)
    return ertek.toString() == QLatin1String("T") ? QStringLiteral("Igen") : QString();
  if (mezo.startsWith(QLatin1String("MEGJEGYZES"), Qt::CaseInsensitive) && !ertek.isNull())
    return ertek.toString().replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return ertek;
}
