/*
 * Lists the invoice drafts and lets the user choose, preview, mail or delete one. Each refresh has
 * Lekerdezes copy the drafts into a temporary table, which the base list shows and FormClose
 * drops. The buttons and the row menu lead to the same handlers, which work on the grid's current
 * row and check the user's right to it by the FELHASZNALONEV stored there. Choosing a row leaves
 * its id in ValasztottID and accepts the window; preview and mail share MintaElonezetProc.
 */
#include "invoicing/felretettszamlanyilv.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "core/common.h"
#include "core/common_szovegek.h"
#include "core/dmunit.h"
#include "core/jogosultsag.h"
#include "core/mainform.h"
#include "core/mainform_state.h"
#include "core/sqlhelpers.h"
#include "core/ui/ablaknyitok.h"
#include "invoicing/szamlanyilv.h"
#include "invoicing/szamlanyomt.h"
#include "platform/db/connection.h"

namespace {
// Used for both creating and dropping the table, so the two cannot drift apart.
const QString kTabla = QStringLiteral("tempfelretettszamlak");

// The sort field and starting column must be among the columns that Lekerdezes selects; %1 in the
// title is the place of the row count.
TListaAblak::Beallitasok beallitasok() {
  TListaAblak::Beallitasok b;
  b.racsNev = QStringLiteral("Felretettszamlak");
  b.fejlec = QStringLiteral("Félretett számla piszkozatok áttekintése (%1 db)");
  b.rendezoMezo = QStringLiteral("KELT");
  b.kezdoOszlop = QStringLiteral("UGYFELNEV");
  b.ugrasBeallitas = true;
  return b;
}
}  // namespace

TFelretettSzamlanyilvForm::TFelretettSzamlanyilvForm(QWidget* parent)
    : TListaAblak(QStringLiteral("FelretettSzamlanyilvForm"), beallitasok(), parent) {
  FejlecKep(QStringLiteral("BigSzamlak"));
  SugoTemakor(QStringLiteral("felretettszamlak.htm"));
  // The field names match the columns and aliases of the select in Lekerdezes; fizetesimod, for
  // example, is the alias of a subselect there.
  wwDBGrid1->Oszlopok({{"UGYFELNEV", "Partner neve", 40},
                       {"FIZETESIMOD", "Fizetési mód", 16},
                       {"KELT", "Kelt", 12},
                       {"TELJESITES", "Teljesítés", 12},
                       {"ESEDEKESSEG", "Fiz. határidő", 12},
                       {"NETTO", "Nettó", 13},
                       {"AFA", "ÁFA", 13},
                       {"BRUTTO", "Bruttó", 13}});
  SzamlaListaMezoFajtak(*this);  // dates centred, amounts to the right
  // Changes just the displayed text. Handlers that read the row through AktualisErtek do not go
  // through this function here.
  wwDBGrid1->Modell()->megjelenites = [](int, const QString& mezo, const QVariant& tarolt) {
    return SzamlaListaMegjelenites(mezo, tarolt);
  };
  KivalasztBtn = Gomb(QStringLiteral("KivalasztBtn"), QStringLiteral("Kiválasztás [Enter]"), QKeySequence(),
                      QStringLiteral("Rendben20"));
  ElonezetBtn = Gomb(QStringLiteral("ElonezetBtn"), QStringLiteral("Előnézet [F9]"), QKeySequence(Qt::Key_F9),
                     QStringLiteral("blueelokep"));
  EmailBtn = Gomb(QStringLiteral("EmailBtn"), QStringLiteral("E-mail [F11]"), QKeySequence(Qt::Key_F11), QString());
  TorlesBtn = Gomb(QStringLiteral("TorlesBtn"), QStringLiteral("Törlés [Ctrl+Del]"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                   QStringLiteral("Torles"));
  connect(KivalasztBtn, &QPushButton::clicked, this, [this] { KivalasztActExecute(); });
  connect(ElonezetBtn, &QPushButton::clicked, this, [this] { MintaElonezetProc(false); });
  connect(EmailBtn, &QPushButton::clicked, this, [this] { MintaElonezetProc(true); });
  connect(TorlesBtn, &QPushButton::clicked, this, [this] { TorlesActExecute(); });
  BezarasGomb();
  // Owned by the window and built once, then shown again at each right click.
  SorMenu = new QMenu(this);
  SorMenu->addSection(QStringLiteral("Kapcsolódó műveletek:"));
  connect(SorMenu->addAction(QStringLiteral("Nyomtatási előkép")), &QAction::triggered, this, [this] { MintaElonezetProc(false); });
  connect(SorMenu->addAction(QStringLiteral("Számla piszkozat küldése e-mailben")), &QAction::triggered, this,
          [this] { MintaElonezetProc(true); });
  SorMenu->addSeparator();
  connect(SorMenu->addAction(QStringLiteral("Számla piszkozat törlése")), &QAction::triggered, this, [this] { TorlesActExecute(); });
  wwDBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  // A scroll area reports this position in viewport coordinates, so it is mapped through the
  // viewport and not through the grid itself.
  connect(wwDBGrid1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { SorMenu->popup(wwDBGrid1->viewport()->mapToGlobal(p)); });
}

// The temporary table is created and dropped through this one connection, which also serves the
// deletes and the item count.
db::Connection& TFelretettSzamlanyilvForm::Kapcsolat() { return DataModule1().MainConnection; }

// Clears the results of an earlier showing before the base class starts the list, so a
// ValasztottID of 0 after closing means that nothing was chosen.
void TFelretettSzamlanyilvForm::FormShow() {
  ValasztottID = 0;
  EmlekezettSor = 0;
  TListaAblak::FormShow();
}

// The table left by the previous refresh is dropped first, since the new one takes the same name.
// On failure the database's message is shown and false returned, with l.tabla left unset.
bool TFelretettSzamlanyilvForm::Lekerdezes(RegisterLekerdezes& l) {
  TempTablaTorles(Kapcsolat(), kTabla);
  QString hiba;
  // tipusinfo='F' marks a draft. The payment method comes from a subselect, so a draft without a
  // matching fizmod row is still listed, with an empty method. Several columns are not displayed
  // but are needed by the handlers: felhasznalonev for the rights check, ugyfelid, fizetendo and
  // tizedesbeallitasok for the mail.
  if (!Kapcsolat().createTempFromSelect(
          kTabla,
          QStringLiteral("select sz.id,sz.ugyfelid,sz.ugyfelnev,sz.kelt,sz.teljesites,sz.esedekesseg,sz.felhasznalonev,"
                         "sz.buildno,sz.tizedesbeallitasok,sz.netto,sz.afa,sz.brutto,sz.fizetendo,"
                         "(select f.megnevezes from fizmod f where f.id=sz.fizmodkod) fizetesimod "
                         "from szamla sz where sz.tipusinfo='F' "),
          &hiba)) {
    Figyelmeztetes(QStringLiteral("A számla piszkozatok listája nem készíthető el: ") + hiba);
    return false;
  }
  l.tabla = kTabla;
  return true;
}

// The base class closes first, while the table it lists from still exists.
void TFelretettSzamlanyilvForm::FormClose() {
  TListaAblak::FormClose();
  TempTablaTorles(Kapcsolat(), kTabla);
}

void TFelretettSzamlanyilvForm::AlapMuvelet() { KivalasztActExecute(); }

// The id is stored before accept, so the caller finds it when the window returns. Without the
// viewing right for the row's user the window stays open and ValasztottID is unchanged.
void TFelretettSzamlanyilvForm::KivalasztActExecute() {
  if (!SajatBizonylatJogosultsag(QStringLiteral("USER_OWNVIEW"),
                                 wwDBGrid1->AktualisErtek(QStringLiteral("FELHASZNALONEV")).toString(), false))
    return;
  ValasztottID = AktualisKulcs();
  accept();
}

// Asks for confirmation after the rights check, so a user without the delete right is not asked.
// The header, items and address split are deleted in one transaction.
void TFelretettSzamlanyilvForm::TorlesActExecute() {
  if (SorokSzama() == 0 ||
      !SajatBizonylatJogosultsag(QStringLiteral("USER_OWNDELETE"),
                                 wwDBGrid1->AktualisErtek(QStringLiteral("FELHASZNALONEV")).toString(), false))
    return;
  if (!Kerdes(QStringLiteral("Biztos benne, hogy törölni szeretné ezt a számla piszkozatot?"), QStringLiteral("Kérdés"), false))
    return;
  // Read once, so the statements below work with the same id whatever happens to the grid.
  const int id = AktualisKulcs();
  db::Connection& c = Kapcsolat();
  bool ok = false;
  {
    // The block ends the transaction object's life before the warning box or the refresh can run.
    // The && chain stops at the first failing step, so commit is reached after the others have
    // succeeded.
    db::Transaction t(c);
    // Only a draft is deleted: an invoice issued from it meanwhile stays.
    ok = bool(t) && c.exec(QStringLiteral("delete from szamla where id=? and tipusinfo='F'"), {id}) &&
         c.exec(QStringLiteral("delete from szamlatetel where szamlafejid=?"), {id}) &&
         c.exec(QStringLiteral("delete from cimbontas where fejtipus='S' and fejid=?"), {id}) && t.commit();
  }
  if (!ok) Figyelmeztetes(QStringLiteral("A számla piszkozat törlése nem sikerült! Próbálja újra!"));
  // Runs after a failure too, so the list is read again from the database in either case.
  EmlekezettSor = id;
  Frissites();
}

// Produces the draft's printed form on screen or, for email, as a PDF that is passed on to the
// mail window. The checks run from cheap to costly: an empty list and the rights first, then the
// partner name, which is in the row already, and last the item count, which needs a query.
void TFelretettSzamlanyilvForm::MintaElonezetProc(bool email) {
  if (SorokSzama() == 0 || !Jogosultsag(QStringLiteral("SZAMLA_ELOKEP")) ||
      !SajatBizonylatJogosultsag(QStringLiteral("USER_OWNVIEW"),
                                 wwDBGrid1->AktualisErtek(QStringLiteral("FELHASZNALONEV")).toString(), false))
    return;
  const int id = AktualisKulcs();
  if (wwDBGrid1->AktualisErtek(QStringLiteral("UGYFELNEV")).toString().trimmed().isEmpty()) {
    Figyelmeztetes(QStringLiteral("Ez a funkció jelenleg nem elérhető, mert a bizonylathoz még nem rendelt partnert!"));
    return;
  }
  if (Kapcsolat().scalar(QStringLiteral("select count(id) from szamlatetel where szamlafejid=?"), {id}).toInt() == 0) {
    Figyelmeztetes(QStringLiteral("Ez a funkció jelenleg nem elérhető, mert a bizonylathoz még nem rendelt tételeket!"));
    return;
  }
  // The row's values are read again after printing, so the user must not be able to move to
  // another row in the meantime.
  wwDBGrid1->setEnabled(false);
  // Re-enables the grid when the function is left by any path, including the early return after a
  // preview.
  struct Vissza {
    QWidget* w;
    ~Vissza() { w->setEnabled(true); }
  } vissza{wwDBGrid1};
  // Printing reports its PDF through this session value. Clearing it first keeps the file of an
  // earlier document from being attached to this mail.
  if (email) Munkamenet().UtolsoPDFFajl.clear();
  TSzamlaNyomtForm ny;
  ny.Nyomtatas(id, email ? QStringLiteral("PDFFile") : QStringLiteral("Screen"), 100, QStringLiteral("szamla"), QString());
  if (!email) return;
  EmailKuldesAdatok a;
  a.PartnerID = wwDBGrid1->AktualisErtek(QStringLiteral("UGYFELID")).toInt();
  const QVariant hatarido = wwDBGrid1->AktualisErtek(QStringLiteral("ESEDEKESSEG"));
  // A draft may have no due date yet; the mail then gets an empty text. Otherwise 2024-03-05
  // becomes "2024.03.05.".
  a.Hatarido = hatarido.isNull() ? QString() : hatarido.toDate().toString(QStringLiteral("yyyy.MM.dd."));
  a.Fizmod = wwDBGrid1->AktualisErtek(QStringLiteral("FIZETESIMOD")).toString();
  a.Fizetendo = OsszegPenznemmel(QStringLiteral("Ft"), wwDBGrid1->AktualisErtek(QStringLiteral("TIZEDESBEALLITASOK")).toString(),
                                 wwDBGrid1->AktualisErtek(QStringLiteral("FIZETENDO")).toDouble());
  // An empty path means that no PDF was reported, and the mail is then opened without an
  // attachment.
  if (!Munkamenet().UtolsoPDFFajl.isEmpty()) a.Csatolmanyok = QStringList{Munkamenet().UtolsoPDFFajl};
  a.Targy = QStringLiteral("Számla piszkozat");
  a.EmailTipus = QStringLiteral("Számla piszkozat küldése");
  a.PartnerNev = wwDBGrid1->AktualisErtek(QStringLiteral("UGYFELNEV")).toString();
  // The main window handles the mail when there is one; otherwise the mail window is opened by
  // name, with the same data wrapped in a QVariant.
  if (TMainForm* m = MainForm())
    m->EmailKuldes(a);
  else
    ParameteresAblakMegnyitas(QString::fromLatin1(foablak::kEmailKuldes), this, {QVariant::fromValue(a)});
}
