/*
 * Shows the product and service list from a temporary table that Lekerdezes builds out of termek,
 * using the conditions of a filter form owned by the caller. Printing, the bulk VAT change and the
 * bulk delete and restore are handed that same table, so they act on what the list was last built
 * from. Actions that change data or the filter set EmlekezettSor and then call Frissites. As a
 * picker the window hands the chosen id back in TermekQID; otherwise the default action opens the
 * editor.
 */
#include "masterdata/termeknyilv.h"

#include "masterdata/tomegesmuvelet.h"

#include <QShortcut>

#include "core/common.h"
#include "core/common_nyomtatas.h"
#include "core/mainform.h"
#include "core/dmunit.h"
#include "core/jogosultsag.h"
#include "core/mainform_state.h"
#include "core/registry.h"
#include "core/sqlhelpers.h"
#include "masterdata/afacsopmod.h"
#include "masterdata/termeknyomt.h"
#include "platform/report/report.h"
#include "masterdata/termekimport.h"
#include "masterdata/termekszerk.h"
#include "platform/db/connection.h"
#include "core/ui/ablaknyitok.h"
#include <QApplication>

namespace {
// The name is fixed, so each rebuild replaces the former contents, and whoever reads the table
// gets the list as last built, not the live termek rows.
const QString kTabla = QStringLiteral("temptermekek");
// The certificate register filtered to one product: (product id, name); the invoice register's
// opener takes (4, product id, name). Their libraries register them; without one the entry stays
// disabled.
const char* const kTigTermekre = "TignyilvTermekForm";
constexpr int kSzamlakTermekre = 4;

// A free function because it runs in the base class initializer, before the form's own members
// exist. The %1 in the heading is left unfilled here.
TListaAblak::Beallitasok Beallitas() {
  TListaAblak::Beallitasok b;
  b.racsNev = QStringLiteral("Termeknyilvantartas");
  b.fejlec = QStringLiteral("Szolgáltatás- és cikktörzs (%1 tétel)");
  b.rendezoMezo = QStringLiteral("MEGNEVEZES");
  b.kezdoOszlop = QStringLiteral("MEGNEVEZES");
  b.minSzelesseg = 1000;
  b.listaJog = QStringLiteral("TERMEKLISTA_NYOMTATAS");
  b.xlsFajlnev = QStringLiteral("Szolgáltatás és cikktörzs");
  return b;
}
}  // namespace

// The filter form is kept as a bare pointer and used for the whole life of the window, so it must
// outlive it. The settings for the optional columns are read here only, so a change to them shows
// in the next window opened.
TTermeknyilvForm::TTermeknyilvForm(TTermekSzuresForm* szuro, QWidget* parent)
    : TListaAblak(QStringLiteral("TermeknyilvForm"), Beallitas(), parent), szuro_(szuro) {
  Cim(QStringLiteral("Szolgáltatás- és cikktörzs"));
  FejlecKep(QStringLiteral("BigTermekek"));
  SugoTemakor(QStringLiteral("termeknyilvantartas.htm"));
  // Field names must match the columns of the select in Lekerdezes. TCSOP1 and AFAKULCS exist only
  // as aliases of subselects there, so a new column here needs its counterpart in that query.
  QList<RegisterGrid::Oszlop> o{{QStringLiteral("ID"), QStringLiteral("Sorszám"), 8},
                                {QStringLiteral("MEGNEVEZES"), QStringLiteral("Megnevezés"), 34}};
  // The code column may be missing from the grid although the query still fetches it. Code that
  // looks up a column by name therefore has to cope with a negative index from MezoOszlop, as
  // FormShow and NyomtatasMegnyitas do.
  if (BeallitasOlvas(QStringLiteral("Termékkód rögzítése"), QStringLiteral("0")) == QLatin1String("1"))
    o << RegisterGrid::Oszlop{QStringLiteral("TERMEKKOD"), QStringLiteral("Termékkód"), 12};
  o << RegisterGrid::Oszlop{QStringLiteral("NETTOAR"), QStringLiteral("Nettó ár"), 15}
    << RegisterGrid::Oszlop{QStringLiteral("BRUTTOAR"), QStringLiteral("Bruttó ár"), 15}
    << RegisterGrid::Oszlop{QStringLiteral("AFAKULCS"), QStringLiteral("ÁFA"), 6}
    << RegisterGrid::Oszlop{QStringLiteral("MEE"), QStringLiteral("Mee."), 6}
    << RegisterGrid::Oszlop{QStringLiteral("TCSOP1"), QStringLiteral("Csoport"), 14};
  if (BeallitasOlvas(QStringLiteral("VTSZ rögzítése"), QStringLiteral("0")) == QLatin1String("1"))
    o << RegisterGrid::Oszlop{QStringLiteral("VTSZ"), QStringLiteral("Vtsz/Szj/Teszor"), 12};
  wwDBGrid1->Oszlopok(o);
  MezoFajtaja(QStringLiteral("NETTOAR"), MezoFajta::Egysegar);
  MezoFajtaja(QStringLiteral("BRUTTOAR"), MezoFajta::Egysegar);

  UjBtn = Gomb(QStringLiteral("UjBtn"), QStringLiteral("Új [Ins]"), QKeySequence(Qt::Key_Insert));
  ModositBtn = Gomb(QStringLiteral("ModositBtn"), QStringLiteral("Módosítás [Alt+D]"), QKeySequence(Qt::ALT | Qt::Key_D),
                    QStringLiteral("Modosit"));
  TorolBtn = Gomb(QStringLiteral("TorolBtn"), QStringLiteral("Törlés [Ctrl+Del]"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                  QStringLiteral("Torol"));
  SzuresBtn = Gomb(QStringLiteral("SzuresBtn"), QStringLiteral("Szűrés [F4]"), QKeySequence(Qt::Key_F4));
  NyomtatBtn = Gomb(QStringLiteral("NyomtatBtn"), QStringLiteral("Nyomtatás [F9]"), QKeySequence(Qt::Key_F9));
  EgyebBtn = Gomb(QStringLiteral("EgyebBtn"), QStringLiteral("Egyéb [F12]"), QKeySequence(Qt::Key_F12));
  EgyebMenu = new QMenu(this);
  EgyebMenu->addSection(QStringLiteral("Egyéb funkciók:"));
  // Copying lives in the menu (the bar would not fit the small screen); Ctrl+Ins still copies.
  QAction* masolas = EgyebMenu->addAction(QStringLiteral("Másolás [Ctrl+Ins]"), this, &TTermeknyilvForm::MasolasActExecute);
  // The key named in the menu caption is plain text and triggers nothing; this shortcut does the
  // work.
  auto* masol = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert), this);
  connect(masol, &QShortcut::activated, this, &TTermeknyilvForm::MasolasActExecute);
  ErintettSzamlakAct = EgyebMenu->addAction(QStringLiteral("Érintett számlák áttekintése [Ctrl+S]"), this,
                                            &TTermeknyilvForm::ErintettSzamlakActExecute);
  ErintettTigAct = EgyebMenu->addAction(QStringLiteral("Érintett teljesítési igazolások áttekintése [Ctrl+T]"), this,
                                        &TTermeknyilvForm::ErintettTigActExecute);
  // These shortcuts call the handlers directly, so a greyed menu entry does not hold them back.
  // That is why both handlers test for an empty list and for the user's right themselves.
  for (auto [billentyu, fv] : {std::pair{Qt::CTRL | Qt::Key_S, &TTermeknyilvForm::ErintettSzamlakActExecute},
                               std::pair{Qt::CTRL | Qt::Key_T, &TTermeknyilvForm::ErintettTigActExecute}}) {
    auto* r = new QShortcut(QKeySequence(billentyu), this);
    connect(r, &QShortcut::activated, this, fv);
  }
  QMenu* import = EgyebMenu->addMenu(QStringLiteral("Adatok beemelése Excel-ből"));
  import->addAction(QStringLiteral("Új tételek beemelése"), this, [this] { ImportActExecute(QLatin1Char('U')); });
  import->addAction(QStringLiteral("Meglévő tételek adatainak (pl. árak) frissítése"), this,
                    [this] { ImportActExecute(QLatin1Char('M')); });
  EgyebMenu->addAction(QStringLiteral("ÁFA kulcs csoportos módosítása"), this, &TTermeknyilvForm::AfaCsopModActExecute);
  QMenu* visszavonas = EgyebMenu->addMenu(QStringLiteral("Rejtett állapot visszavonása"));
  VisszaaktivalasAct =
      visszavonas->addAction(QStringLiteral("Kijelölt terméknél"), this, &TTermeknyilvForm::VisszaaktivalasActExecute);
  TomegesVisszaaktivalasAct = visszavonas->addAction(QStringLiteral("Táblázatban látható összes rejtett terméknél"), this,
                                                     &TTermeknyilvForm::TomegesVisszaaktivalas);
  TorlesMenu = new QMenu(this);
  TorlesMenu->addAction(QStringLiteral("Kijelölt termék törlése"), this, &TTermeknyilvForm::TorlesActExecute);
  TorlesMenu->addAction(QStringLiteral("Táblázatban látható összes termék törlése"), this, &TTermeknyilvForm::TomegesTorles);
  ExcelMenu = new QMenu(this);
  ExcelMenu->addSection(QStringLiteral("Excelbe menteni kívánt oszlopok:"));
  ExcelMenu->addAction(QStringLiteral("Csak a táblázatban látható oszlopok"), this, [this] { ExcelMentes(false); });
  ExcelMenu->addAction(QStringLiteral("A táblázatban látható oszlopok és a termék adatlapján lévő megjegyzések"), this,
                       [this] { ExcelMentes(true); });
  RacsMenu = new QMenu(this);
  RacsMenu->addSection(QStringLiteral("Tételhez kapcsolódó műveletek:"));
  RacsMenu->addAction(QStringLiteral("Módosítás"), this, &TTermeknyilvForm::ModositasActExecute);
  // The same action object sits in both menus, so its text and enabled state are shared. The
  // restore entry further down is a separate action instead, and menukFrissitese has to copy the
  // state over to it.
  RacsMenu->addAction(masolas);
  RacsMenu->addAction(QStringLiteral("Törlés [Ctrl+Del]"), this, &TTermeknyilvForm::TorlesActExecute);
  RacsMenu->addAction(ErintettSzamlakAct);
  RacsMenu->addAction(ErintettTigAct);
  RacsMenu->addAction(QStringLiteral("Rejtett állapot visszavonása"), this, &TTermeknyilvForm::VisszaaktivalasActExecute);
  wwDBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  // The entries depend on the current row, so their state is worked out just before each popup
  // rather than when the row changes.
  connect(wwDBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    menukFrissitese();
    RacsMenu->popup(wwDBGrid1->viewport()->mapToGlobal(p));
  });
  connect(UjBtn, &QPushButton::clicked, this, &TTermeknyilvForm::UjTetelActExecute);
  connect(ModositBtn, &QPushButton::clicked, this, &TTermeknyilvForm::ModositasActExecute);
  // The choice between one and all is offered only from two rows up. With a single row both would
  // mean the same, and with none TorlesActExecute returns at once.
  connect(TorolBtn, &QPushButton::clicked, this, [this] {
    if (SorokSzama() >= 2)
      TorlesMenu->popup(TorolBtn->mapToGlobal(QPoint(0, TorolBtn->height())));
    else
      TorlesActExecute();
  });
  connect(SzuresBtn, &QPushButton::clicked, this, &TTermeknyilvForm::SzuresActExecute);
  connect(NyomtatBtn, &QPushButton::clicked, this, &TTermeknyilvForm::NyomtatasActExecute);
  connect(EgyebBtn, &QPushButton::clicked, this, [this] {
    menukFrissitese();
    EgyebMenu->popup(EgyebBtn->mapToGlobal(QPoint(0, EgyebBtn->height())));
  });
  // Quick filter: a pause in typing a name applies it to the list.
  villam_.setSingleShot(true);
  // Each keystroke restarts the wait: keys at 0, 150 and 300 ms lead to one query at 700 ms, not
  // three.
  villam_.setInterval(400);
  connect(&villam_, &QTimer::timeout, this, [this] { VillamszuresAlkalmazas(KeresoMezo->text()); });
  // textEdited fires for the user's typing only, so text set by the program does not start a
  // filter. The sort test limits this to searches by name, as the filter it fills is the name
  // filter.
  connect(KeresoMezo, &QLineEdit::textEdited, this, [this] {
    if (Villamszures && RendezoMezo == QLatin1String("MEGNEVEZES")) villam_.start();
  });
  BezarasGomb();
}

// The table belongs to the main connection, which lives on after the window, so it has to be
// dropped by hand.
TTermeknyilvForm::~TTermeknyilvForm() { TempTablaTorles(Kapcsolat(), kTabla); }

db::Connection& TTermeknyilvForm::Kapcsolat() { return DataModule1().MainConnection; }

// The sort field and the notes flag are set before the base call so that they are in place when
// the list is first loaded; moving to a row comes after it because that needs rows in the grid.
void TTermeknyilvForm::FormShow() {
  if (Valaszto()) {
    KivalasztBtn = Gomb(QStringLiteral("KivalasztBtn"), QStringLiteral("Kiválasztás [Enter]"), QKeySequence(),
                        QStringLiteral("Rendben"));
    connect(KivalasztBtn, &QPushButton::clicked, this, &TTermeknyilvForm::KivalasztasActExecute);
  } else {
    // Outside picker mode AlapMuvelet opens the editor, so the caption names Enter; in picker mode
    // Enter belongs to the selection button.
    ModositBtn->setText(QStringLiteral("Módosítás [Enter]"));
  }
  // Sorting by code puts products that share a code next to each other.
  if (szuro_->DuplaTermekkod) RendezoMezo = QStringLiteral("TERMEKKOD");
  Villamszures = RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Villámszűrés"), QStringLiteral("0")) ==
                 QLatin1String("1");
  MegjegyzesekIs = false;
  TListaAblak::FormShow();
  // A positive id is looked up directly, zero falls back to a search by name if one was given, and
  // a negative id, such as the -1 set by TermeknyilvantartasNyitas, skips both.
  if (ValasztottID > 0)
    wwDBGrid1->Pozicional(QStringLiteral("ID"), ValasztottID);
  else if (ValasztottID == 0 && !KeresettNev.trimmed().isEmpty())
    wwDBGrid1->Keres(QStringLiteral("MEGNEVEZES"), KeresettNev.trimmed());
  // A start column named by the caller wins over the stored setting. If that column is not in the
  // grid the index is negative and the current column stays as it is.
  const QString oszlop =
      !KezdoOszlop.isEmpty() ? KezdoOszlop
                             : RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Termék felajánlás mező"),
                                             QStringLiteral("MEGNEVEZES"));
  const int o = wwDBGrid1->MezoOszlop(oszlop);
  if (o >= 0 && wwDBGrid1->currentIndex().isValid())
    wwDBGrid1->setCurrentIndex(wwDBGrid1->model()->index(wwDBGrid1->currentIndex().row(), o));
  wwDBGrid1->setFocus();
  // The picker goes on with what was typed into the line's name, as the partner picker does.
  if (Valaszto() && !KezdoKeresoszoveg.isEmpty()) KeresoKarakter(KezdoKeresoszoveg);
}

// Takes the id again on any accepted close, so the result does not depend on KivalasztasActExecute
// having run. It is read before the base class closes the list.
void TTermeknyilvForm::FormClose() {
  if (Valaszto() && result() == QDialog::Accepted) TermekQID = AktualisKulcs();
  TListaAblak::FormClose();
}

// The pieces from Feltetelek are joined without a separator behind "where t.id>0", so each must
// bring its own leading space and "and". The call also refreshes SzuresAktiv and SzuresLeiras,
// which printing and the VAT change read later.
bool TTermeknyilvForm::Lekerdezes(RegisterLekerdezes& l) {
  QStringList sql;
  SzuresAktiv = szuro_->Feltetelek(sql, SzuresLeiras);
  TempTablaTorles(Kapcsolat(), kTabla);
  // The notes are fetched only when an export asks for them. Otherwise typed nulls stand in, so
  // the table has the same columns either way. Group and VAT names come from subselects, which
  // leave the name null when there is no match; an inner join would drop such products from the
  // list.
  const QString select =
      QStringLiteral("select t.id,t.megnevezes,t.termekkod,t.mee,t.vtsz,t.nettoar,t.bruttoar,t.torolt,t.afakod,t.buildno,") +
      (MegjegyzesekIs ? QStringLiteral("t.megjegyzes,t.megjegyzesszla,")
                      : QStringLiteral("cast(NULL as text) as megjegyzes,cast(NULL as text) as megjegyzesszla,")) +
      QStringLiteral("(select cs.megnevezes from csoportok cs where cs.id=t.csoport1) tcsop1, "
                     "(select a.rovidnev from afakulcs a where a.id=t.afakod) afakulcs "
                     "from termek t where t.id>0 ") +
      sql.join(QString());
  QString hiba;
  if (!Kapcsolat().createTempFromSelect(kTabla, select, &hiba)) {
    Figyelmeztetes(QStringLiteral("A terméklista összeállítása nem sikerült!\n") + hiba);
    return false;
  }
  l.tabla = kTabla;
  return true;
}

void TTermeknyilvForm::AlapMuvelet() {
  if (Valaszto())
    KivalasztasActExecute();
  else
    ModositasActExecute();
}

// With an empty list there is no current key, so the picker stays open instead of accepting
// without a product.
void TTermeknyilvForm::KivalasztasActExecute() {
  if (SorokSzama() == 0) return;
  TermekQID = AktualisKulcs();
  accept();
}

// The status is chosen after the clearing, so the clearing cannot overwrite it.
void TTermeknyilvForm::SzuresAlaphelyzet() {
  szuro_->SzuresTorlese();
  szuro_->StatuszCombo->setCurrentIndex(2);
}

// Only rows marked 'T' get the colour for hidden items; an invalid QColor means no colour of their
// own.
QColor TTermeknyilvForm::SorSzin(int sor) const {
  if (wwDBGrid1->Ertek(sor, QStringLiteral("TOROLT")).toString() == QLatin1String("T"))
    return WindowsSzin(Munkamenet().SzinTorolt);
  return QColor();
}

// The two ids select the mode: (0, 0) starts a new product, (id, 0) opens an existing one and (0,
// id) starts a new one from a copy. Only an accepted dialog refreshes the list, which then
// remembers the saved id, so a new product can be found again.
void TTermeknyilvForm::szerkeszto(int termekId, int masolando) {
  TTermekszerkForm f(this);
  f.HivoAblak = QStringLiteral("TermeknyilvForm");
  f.TermekID = termekId;
  f.MasolandoID = masolando;
  // Previous and next move this list's current row and give its id.
  f.Szomszed = [this](int id, int irany) {
    // The grid is first brought to the product open in the editor, then moved by irany. From row 5
    // a step of -1 gives row 4; from row 0 it gives -1, which is out of range, so the row stays
    // and the same id comes back. The column is raised to at least 0 because an invalid index
    // reports -1.
    wwDBGrid1->Pozicional(QStringLiteral("ID"), id);
    const int sor = wwDBGrid1->currentIndex().row() + irany;
    if (sor >= 0 && sor < SorokSzama())
      wwDBGrid1->setCurrentIndex(wwDBGrid1->model()->index(sor, std::max(0, wwDBGrid1->currentIndex().column())));
    return AktualisKulcs();
  };
  if (f.exec() != QDialog::Accepted) return;
  EmlekezettSor = f.MentettID;
  Frissites();
}

void TTermeknyilvForm::UjTetelActExecute() {
  if (!Jogosultsag(QStringLiteral("TERMEK_UJ"))) return;
  szerkeszto(0, 0);
}

// On an empty list the command turns into adding a product, and then the right to add is checked
// instead of the right to view.
void TTermeknyilvForm::ModositasActExecute() {
  if (SorokSzama() == 0) return UjTetelActExecute();
  if (!Jogosultsag(QStringLiteral("TERMEK_MEGTEKINT"))) return;
  szerkeszto(AktualisKulcs(), 0);
}

// Copying reveals an existing product and creates another, so it needs both rights.
void TTermeknyilvForm::MasolasActExecute() {
  if (SorokSzama() == 0) return;
  if (!Jogosultsag(QStringLiteral("TERMEK_UJ")) || !Jogosultsag(QStringLiteral("TERMEK_MEGTEKINT"))) return;
  szerkeszto(0, AktualisKulcs());
}

// The id and name are read before the question, so the product named in it is the one the delete
// is run for.
void TTermeknyilvForm::TorlesActExecute() {
  if (SorokSzama() == 0 || !Jogosultsag(QStringLiteral("TERMEK_TOROL"))) return;
  const int id = AktualisKulcs();
  const QString nev = wwDBGrid1->AktualisErtek(QStringLiteral("MEGNEVEZES")).toString();
  if (!Kerdes(QStringLiteral("Biztos benne, hogy véglegesen törölni szeretné ezt a tételt?"),
              QStringLiteral("Törlés (") + nev + QStringLiteral(")"), false))
    return;
  // As with partners: the test and the delete are one transaction that a document being saved
  // with the product waits for. Hiding does not change the row version.
  QString hiba;
  // The two listed columns are the references that count as use. With one present the product is
  // hidden by TOROLT='T' instead of being deleted. A new table that refers to products has to be
  // added here and in TermekTabla.
  switch (TorlesVagyRejtes(Kapcsolat(), QStringLiteral("TERMEK"), id,
                           {QStringLiteral("SZAMLATETEL.TERMEKID"), QStringLiteral("TELJIGAZOLASTETEL.TERMEKID")}, QString(),
                           QStringLiteral("TOROLT='T'"), QString(), &hiba)) {
    // On failure the method leaves without a refresh, whereas the hidden and deleted outcomes both
    // go on to rebuild the list.
    case TorlesEredmeny::Hiba:
      Figyelmeztetes(QStringLiteral("A tétel törlése nem sikerült!\r") + hiba);
      return;
    case TorlesEredmeny::Rejtve:
      Figyelmeztetes(QStringLiteral("Ez a tétel véglegesen nem törölhető, mert a rendszerben hivatkozás történik rá!\r"
                                    "A tétel státusza rejtettre állítva, így alapesetben nem lesz látható!"));
      break;
    default:
      break;
  }
  EmlekezettSor = id;
  Frissites();
}

// Restoring needs the same right as deleting. The mark is cleared to null; the tests in this
// window look only for 'T', so running it on a product that is not hidden changes nothing they
// see.
void TTermeknyilvForm::VisszaaktivalasActExecute() {
  if (SorokSzama() == 0 || !Jogosultsag(QStringLiteral("TERMEK_TOROL"))) return;
  const int id = AktualisKulcs();
  if (!Kapcsolat().exec(QStringLiteral("update termek set torolt=null where id=?"), {id})) {
    Figyelmeztetes(QStringLiteral("A rejtett állapot visszavonása nem sikerült!\r") + Kapcsolat().lastError());
    return;
  }
  EmlekezettSor = id;
  Frissites();
}

// The remembered row is dropped because the new conditions may no longer include it.
void TTermeknyilvForm::SzuresActExecute() {
  if (szuro_->exec() != QDialog::Accepted) return;
  EmlekezettSor = 0;
  Frissites();
  wwDBGrid1->setFocus();
}

// The dialog gets the list's table, so its scope is the products listed and not all of termek.
// Both rights are needed.
void TTermeknyilvForm::AfaCsopModActExecute() {
  if (SorokSzama() == 0) return;
  if (!Jogosultsag(QStringLiteral("AFAKULCS_CSOPMOD")) || !Jogosultsag(QStringLiteral("ARMODOSITAS"))) return;
  TAfacsopmodForm f(this);
  // Either sign is enough to call the list filtered: an active condition or a filter description.
  f.SzurtLista = SzuresAktiv || !SzuresLeiras.isEmpty();
  f.ListaTabla = kTabla;
  if (f.exec() != QDialog::Accepted) return;
  EmlekezettSor = 0;
  Frissites();
  wwDBGrid1->setFocus();
}

// The right and the printer are checked here and not in NyomtatasMegnyitas, so a direct call to
// that method goes past both checks.
void TTermeknyilvForm::NyomtatasActExecute() {
  if (SorokSzama() == 0 || !Jogosultsag(QStringLiteral("TERMEKLISTA_NYOMTATAS"))) return;
  if (NincsNyomtatoFigyelmeztetes()) return;
  NyomtatasMegnyitas();
}

void TTermeknyilvForm::NyomtatasMegnyitas() {
  if (SorokSzama() == 0) return;
  // The rows in the list's order; the sort field is one of the list's own columns.
  const QString mezo = wwDBGrid1->MezoOszlop(RendezoMezo) >= 0 ? RendezoMezo : QStringLiteral("MEGNEVEZES");
  // The sort field is put into the SQL as text, which is why it must first be found among the
  // grid's columns. Sorting by TERMEKKOD while that column is switched off ends as "order by
  // MEGNEVEZES, id". The closing id gives rows with equal values a fixed order.
  auto q = Kapcsolat().select(QStringLiteral("select * from ") + kTabla + QStringLiteral(" order by ") + mezo +
                              (Irany == QLatin1String("DESC") ? QStringLiteral(" desc") : QString()) + QStringLiteral(", id"));
  if (!q) return;
  ListaNyomtatasForras f;
  f.adatok = report::TableData::fromQuery(*q);
  f.sorokSzama = f.adatok->rowCount();
  f.szurt = SzuresAktiv || !SzuresLeiras.isEmpty();
  f.szuroLeiras = SzuresLeiras;
  ListaNyomtatasMegnyitas(std::make_unique<TTermeknyomtForm>(std::move(f), this));
}

// The filter is declared before the window and so destroyed after it, which the window's bare
// pointer requires. An empty mod with no condition opens the ordinary list; the DUPLA modes look
// for repeated names or codes.
void TermeknyilvantartasNyitas(QWidget* szulo, const QString& mod, const QString& feltetel) {
  TTermekSzuresForm szuro(szulo);
  // Clearing comes first, since the fields set below would otherwise be at risk of being wiped.
  szuro.SzuresTorlese();
  // The condition comes only from the program's own callers (a query of product ids of one
  // document); it is never built from anything the user typed.
  szuro.BizonylatTermekei = feltetel;
  szuro.DuplaMegnevezes = mod == QLatin1String("DUPLA_MEGNEVEZES");
  szuro.DuplaTermekkod = mod == QLatin1String("DUPLA_TERMEKKOD");
  if (mod.isEmpty() && feltetel.isEmpty()) szuro.StatuszCombo->setCurrentIndex(0);
  TTermeknyilvForm f(&szuro, szulo);
  f.ValasztottID = -1;
  // Everything after the first underscore is the column name: "DUPLA_TERMEKKOD" gives "TERMEKKOD",
  // so the window starts in the column being checked for repeats.
  if (mod.contains(QLatin1String("DUPLA"))) f.KezdoOszlop = mod.section(QLatin1Char('_'), 1);
  f.exec();
}

// Has to run before either menu is shown. Restoring one product needs a current row that is
// hidden, while the bulk entry needs only some row in the list.
void TTermeknyilvForm::menukFrissitese() {
  const bool sor = SorokSzama() > 0;
  VisszaaktivalasAct->setEnabled(sor && wwDBGrid1->AktualisErtek(QStringLiteral("TOROLT")).toString() == QLatin1String("T"));
  // The context menu's restore entry is not kept in a member, so it is found by its caption. The
  // text must stay identical to the one given in the constructor, or the entry silently keeps its
  // old state.
  for (QAction* a : RacsMenu->actions())
    if (a->text() == QStringLiteral("Rejtett állapot visszavonása")) a->setEnabled(VisszaaktivalasAct->isEnabled());
  TomegesVisszaaktivalasAct->setEnabled(sor);
  ErintettSzamlakAct->setEnabled(sor && AblakNyitoVan(QString::fromLatin1(foablak::kSzamlanyilv)));
  // Certificates are offered while the main window offers them (their opener is registered).
  ErintettTigAct->setEnabled(sor && AblakNyitoVan(QString::fromLatin1(kTigTermekre)));
}

// A wizard that ends without imported rows leaves the list and its position untouched. Otherwise
// the remembered row is dropped and the list rebuilt.
void TTermeknyilvForm::ImportActExecute(QChar mod) {
  if (!Jogosultsag(QStringLiteral("TERMEK_XLS_IMPORT")) || !Jogosultsag(QStringLiteral("ARMODOSITAS"))) return;
  if (!TermekImportMegnyitas(this, QString(mod))) return;
  EmlekezettSor = 0;
  Frissites();
  wwDBGrid1->setFocus();
}

namespace {
// Describes the product table for both bulk operations. The condition picks products in use and
// must name the same references as TorlesActExecute. "is not null" matters if the condition is
// negated: a single null in a subselect would make "not in" yield null instead of true, and no
// product would count as unused.
TomegesMuveletTabla TermekTabla() {
  return {QStringLiteral("termek"), kTabla, QStringLiteral("terméket"), QStringLiteral("termékek"), QStringLiteral("termék"),
          QStringLiteral("id in (select termekid from szamlatetel where termekid is not null) or id in "
                         "(select termekid from teljigazolastetel where termekid is not null)")};
}
}  // namespace

// The leading :: is needed because the member of the same name hides the free function; without it
// the call would not resolve to the shared one. The status filter is then set to the same choice
// as in SzuresAlaphelyzet before the list is rebuilt.
void TTermeknyilvForm::TomegesTorles() {
  if (!::TomegesTorles(*this, TermekTabla())) return;
  szuro_->StatuszCombo->setCurrentIndex(2);
  EmlekezettSor = 0;
  Frissites();
}

// Unlike the bulk delete, this leaves the status filter as the user set it.
void TTermeknyilvForm::TomegesVisszaaktivalas() {
  if (!::TomegesVisszaaktivalas(*this, TermekTabla())) return;
  EmlekezettSor = 0;
  Frissites();
}

void TTermeknyilvForm::ErintettSzamlakActExecute() {
  if (SorokSzama() == 0 || !Jogosultsag(QStringLiteral("SZAMLANYILV_BELEP"))) return;
  ParameteresAblakMegnyitas(QString::fromLatin1(foablak::kSzamlanyilv), this,
                            {kSzamlakTermekre, AktualisKulcs(), wwDBGrid1->AktualisErtek(QStringLiteral("MEGNEVEZES")).toString()});
}

void TTermeknyilvForm::ErintettTigActExecute() {
  if (SorokSzama() == 0 || !Jogosultsag(QStringLiteral("TIG_BELEP"))) return;
  ParameteresAblakMegnyitas(QString::fromLatin1(kTigTermekre), this,
                            {AktualisKulcs(), wwDBGrid1->AktualisErtek(QStringLiteral("MEGNEVEZES")).toString()});
}

// The menu opens at the button if there is one, otherwise at the mouse pointer.
void TTermeknyilvForm::ExcelActExecute() {
  if (SorokSzama() == 0) return;
  ExcelMenu->popup(ExcelBtn ? ExcelBtn->mapToGlobal(QPoint(0, 0)) : QCursor::pos());
}

// MegjegyzesekIs links the steps of the export: Lekerdezes reads it to decide whether the notes
// are fetched, and ExportOszlopok to decide whether their columns are added.
void TTermeknyilvForm::ExcelMentes(bool megjegyzesekkel) { BovitettExport(MegjegyzesekIs, megjegyzesekkel); }

// The hidden mark is offered in every export although the grid shows it only as a colour. The
// notes are added only when the flag is set, as otherwise their columns in the table hold nothing
// but nulls.
QList<RacsMezo> TTermeknyilvForm::ExportOszlopok() const {
  QList<RacsMezo> oszlopok = TListaAblak::ExportOszlopok();
  const auto hozza = [&](const char* nev, const char* felirat) {
    ExportOszlop(oszlopok, QString::fromLatin1(nev), QString::fromUtf8(felirat));
  };
  hozza("TOROLT", "Törölt (inaktív)");
  if (MegjegyzesekIs) {
    hozza("MEGJEGYZESSZLA", "Számla megjegyzés");
    hozza("MEGJEGYZES", "Megjegyzés");
  }
  return oszlopok;
}

// The mark 'T' is written as "Igen" and anything else as an empty cell. The prefix test covers
// both notes fields; their line ends are cut to a single character, so "a\r\nb" becomes "a\nb",
// and a null note is passed on as null.
QVariant TTermeknyilvForm::ExportErtek(const QString& mezo, const QVariant& ertek) const {
  if (mezo.compare(QLatin1String("TOROLT"), Qt::CaseInsensitive) == 0)
    return ertek.toString() == QLatin1String("T") ? QStringLiteral("Igen") : QString();
  if (mezo.startsWith(QLatin1String("MEGJEGYZES"), Qt::CaseInsensitive) && !ertek.isNull())
    return ertek.toString().replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return ertek;
}

// A leading asterisk switches from "begins with" to "contains": "*csavar" sets the text "csavar"
// with mode 2, plain "csavar" sets mode 0. The values go into the shared filter form, so its other
// conditions stay in force and the typed text is there when the filter dialog is next opened.
void TTermeknyilvForm::VillamszuresAlkalmazas(const QString& szoveg) {
  if (!Villamszures) return;
  QString s = szoveg;
  int mod = 0;  // begins with
  if (s.startsWith(QLatin1Char('*'))) {
    s.remove(0, 1);
    mod = 2;  // contains
  }
  szuro_->megnevezes->setText(s);
  szuro_->megnevezesszurmod->setCurrentIndex(mod);
  EmlekezettSor = 0;
  Frissites();
}
