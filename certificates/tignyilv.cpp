/*
 * Shows the stored performance certificates as a register and starts the actions on its current
 * row. Each query copies the matching rows of teljigazolas into a temporary table, and the grid,
 * the totals and the printed list all work from that copy. The rows are chosen either by the
 * filter window or by EgyetlenTIGID, which pins the list to one certificate and blocks the filter.
 * Row actions take the id from AktualisKulcs, check the user's rights and then open the issuing,
 * printing, e-mail, partner or invoice window. Actions that change a certificate set EmlekezettSor
 * before Frissites, so the id is known when the list is rebuilt.
 */
#include "certificates/tignyilv.h"

#include <QMenu>
#include <QStyledItemDelegate>
#include <QPushButton>

#include "certificates/tigkiallit.h"
#include "certificates/tigszures.h"
#include "core/common.h"
#include "core/common_idoszak.h"
#include "core/common_kerekites.h"
#include "core/common_megjelenes.h"
#include "core/dmunit.h"
#include "core/jogosultsag.h"
#include "core/mainform_state.h"
#include "core/registry.h"
#include "core/sqlhelpers.h"
#include "core/ui/ablaknyitok.h"
#include "invoicing/bizonylatkeresok.h"
#include "invoicing/boritek.h"
#include "invoicing/szamlakiallit.h"
#include "invoicing/szamlanyomt.h"
#include "core/mainform.h"
#include "reports/tiglistanyomt.h"

namespace {
// Money with the total decimals and dates without the time, as the register shows them.
class TigMezoMegjelenites : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  // The base class fills the option first, then the text and alignment are replaced for painting
  // only; the model's own values stay as they are. An index from a model other than
  // RegisterGridModel keeps the default look.
  void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(o, index);
    const auto* m = qobject_cast<const RegisterGridModel*>(index.model());
    if (!m) return;
    // Upper case makes the comparisons below independent of how the query spells its columns; the
    // select in Lekerdezes writes them in lower case.
    const QString mezo = m->record().fieldName(index.column()).toUpper();
    const QVariant v = index.data();
    if (mezo == QLatin1String("NETTO") || mezo == QLatin1String("AFA") || mezo == QLatin1String("BRUTTO")) {
      o->text = SzamFormaz(Munkamenet().VegosszegTizedes, v.toDouble()) + QStringLiteral(" Ft");
      o->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    } else if (mezo == QLatin1String("KELT")) {
      // Only the first ten characters hold the date: "2024-03-05 00:00:00" is cut to "2024-03-05"
      // and shown as "2024.03.05.".
      o->text = ISODatumbol(v.toString().left(10)).toString(QStringLiteral("yyyy.MM.dd."));
    } else if (mezo == QLatin1String("ID")) {
      o->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
  }
};

// The name is fixed, so Lekerdezes, CalcOsszesen, the list printing and FormClose all mean the
// same table.
const QString kLista = QStringLiteral("tempteljigazolasok");

// The three fields in osszegMezok are the ones the delegate above formats as money and
// CalcOsszesen sums; a new amount column has to be added in all of these places. The %1 in the
// heading is the place of the row count.
TListaAblak::Beallitasok Beall() {
  TListaAblak::Beallitasok b;
  b.racsNev = QStringLiteral("Teljesitesi igazolasok");
  b.fejlec = QStringLiteral("Teljesítési igazolások áttekintése (%1 db)");
  b.rendezoMezo = QStringLiteral("KELT");
  b.kezdoOszlop = QStringLiteral("UGYFELNEV");
  b.minSzelesseg = 870;
  b.ugrasBeallitas = true;
  b.osszegMezok = {QStringLiteral("NETTO"), QStringLiteral("AFA"), QStringLiteral("BRUTTO")};
  b.listaJog = QStringLiteral("TIG_LISTANYOMTATAS");
  b.xlsFajlnev = QStringLiteral("Teljesítési igazolások listája");
  return b;
}
}  // namespace

// szuro is stored as a plain pointer and used without a null check by the query, the start
// defaults and the filter commands. It must stay alive as long as this window, unless
// EgyetlenTIGID is positive, when those paths return or branch before touching it.
TTignyilvForm::TTignyilvForm(TTigszuresForm* szuro, QWidget* parent)
    : TListaAblak(QStringLiteral("TignyilvForm"), Beall(), parent), szuro_(szuro) {
  FejlecKep(QStringLiteral("BigIgazolas"));
  SugoTemakor(QStringLiteral("tig.htm"));
  wwDBGrid1->Oszlopok({{QStringLiteral("ID"), QStringLiteral("Sorszám"), 9},
                       {QStringLiteral("UGYFELNEV"), QStringLiteral("Partner neve"), 32},
                       {QStringLiteral("KELT"), QStringLiteral("Teljesítés"), 13},
                       {QStringLiteral("NETTO"), QStringLiteral("Nettó"), 13},
                       {QStringLiteral("AFA"), QStringLiteral("ÁFA"), 12},
                       {QStringLiteral("BRUTTO"), QStringLiteral("Bruttó"), 13},
                       {QStringLiteral("SZAMLAKESZULT"), QStringLiteral("Számla készült"), 17}});
  wwDBGrid1->setItemDelegate(new TigMezoMegjelenites(wwDBGrid1));
  MezoFajtaja(QStringLiteral("KELT"), MezoFajta::Datum);
  for (const char* m : {"NETTO", "AFA", "BRUTTO"}) MezoFajtaja(QString::fromLatin1(m), MezoFajta::Penz);

  // The buttons show their keys, as the other registers' do.
  UjBtn = Gomb(QStringLiteral("UjBtn"), QStringLiteral("Új igazolás [Ins]"), QKeySequence(Qt::Key_Insert));
  // No key sequence is passed here, unlike for the neighbouring buttons: the Enter in the caption
  // is text only and this call binds no key.
  ModositasBtn = Gomb(QStringLiteral("ModositasBtn"), QStringLiteral("Módosítás [Enter]"));
  MasolasBtn = Gomb(QStringLiteral("MasolasBtn"), QStringLiteral("Másolás [Ctrl+Ins]"), QKeySequence(Qt::CTRL | Qt::Key_Insert));
  TorlesBtn = Gomb(QStringLiteral("TorlesBtn"), QStringLiteral("Törlés [Ctrl+Del]"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  SzuresBtn = Gomb(QStringLiteral("SzuresBtn"), QStringLiteral("Szűrés [F4]"), QKeySequence(Qt::Key_F4));
  NyomtatasBtn = Gomb(QStringLiteral("NyomtatasBtn"), QStringLiteral("Nyomtatás [Alt+N]"), QKeySequence(Qt::ALT | Qt::Key_N));
  auto* nyomtatas = new QMenu(this);
  nyomtatas->setObjectName(QStringLiteral("NyomtatasPopup"));
  BizNyomtatasAct = nyomtatas->addAction(QStringLiteral("Teljesítési igazolás nyomtatása"), this,
                                         &TTignyilvForm::BizNyomtatasActExecute);
  BizNyomtatasAct->setShortcut(QKeySequence(Qt::Key_F9));
  ListaNyomtatasAct = nyomtatas->addAction(QStringLiteral("Lista nyomtatása"), this, &TTignyilvForm::ListaNyomtatasActExecute);
  ListaNyomtatasAct->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F9));
  connect(NyomtatasBtn, &QPushButton::clicked, this, [this, nyomtatas] { GombMenu(nyomtatas, NyomtatasBtn); });
  EgyebBtn = Gomb(QStringLiteral("EgyebBtn"), QStringLiteral("Egyéb [F12]"), QKeySequence(Qt::Key_F12));
  auto* egyeb = new QMenu(this);
  egyeb->setObjectName(QStringLiteral("EgyebPopup"));
  MenuCim(egyeb, QStringLiteral("Egyéb funkciók:"));
  SzamlaKeszitesAct = egyeb->addAction(QStringLiteral("Teljesítési igazolásból számla készítése"));
  KapcsolodoSzamlaAct = egyeb->addAction(QStringLiteral("Kapcsolódó számla megtekintése"));
  egyeb->addSeparator();
  EmailAct = egyeb->addAction(QStringLiteral("Teljesítési igazolás küldése e-mailben"));
  EmailAct->setShortcut(QKeySequence(Qt::Key_F11));
  egyeb->addSeparator();
  PartnerAdatlapAct = egyeb->addAction(QStringLiteral("Partner adatlapjának megtekintése"));
  PartnerAdatlapAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  TermekekAct = egyeb->addAction(QStringLiteral("Érintett termékek megtekintése"));
  TermekekAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  BoritekAct = egyeb->addAction(QStringLiteral("Boríték címzése"));
  BoritekAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
  // The related invoice needs the invoice register's opener.
  connect(egyeb, &QMenu::aboutToShow, this, &TTignyilvForm::KapcsolodoSzamlaElerheto);
  connect(SzamlaKeszitesAct, &QAction::triggered, this, &TTignyilvForm::TIGbolSzamlaActExecute);
  connect(KapcsolodoSzamlaAct, &QAction::triggered, this, &TTignyilvForm::KapcsolodoSzamlaActExecute);
  connect(EmailAct, &QAction::triggered, this, &TTignyilvForm::EmailKuldActExecute);
  connect(PartnerAdatlapAct, &QAction::triggered, this, &TTignyilvForm::UAdatlapActExecute);
  connect(TermekekAct, &QAction::triggered, this, &TTignyilvForm::ErintettTermekekActExecute);
  connect(BoritekAct, &QAction::triggered, this, &TTignyilvForm::BoritekActExecute);
  // A shortcut on a popup menu's action is not enough while the menu is closed, so these actions
  // are added to the window itself too. The two invoice actions are left out because they have no
  // shortcut.
  for (QAction* a : {BizNyomtatasAct, ListaNyomtatasAct, EmailAct, PartnerAdatlapAct, TermekekAct, BoritekAct}) {
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
  }
  connect(EgyebBtn, &QPushButton::clicked, this, [this, egyeb] { GombMenu(egyeb, EgyebBtn); });

  // The grid's own menu of the row's actions.
  RacsPopup = new QMenu(this);
  RacsPopup->setObjectName(QStringLiteral("RacsPopup"));
  MenuCim(RacsPopup, QStringLiteral("Teljesítési igazoláshoz kapcsolódó műveletek:"));
  // The keys after a tab are shown only: the bar's buttons own them.
  RacsPopup->addAction(QStringLiteral("Módosítás\tEnter"), this, &TTignyilvForm::ModositasClick);
  RacsPopup->addAction(QStringLiteral("Másolás\tCtrl+Ins"), this, &TTignyilvForm::MasolasClick);
  RacsPopup->addAction(QStringLiteral("Törlés\tCtrl+Del"), this, &TTignyilvForm::TorlesClick);
  RacsPopup->addSeparator();
  // These are the same QAction objects as in the button menus, so handler, shortcut and enabled
  // state are shared and need no second setup.
  RacsPopup->addActions({BizNyomtatasAct, EmailAct});
  RacsPopup->addSeparator();
  RacsPopup->addActions({SzamlaKeszitesAct, KapcsolodoSzamlaAct});
  RacsPopup->addSeparator();
  RacsPopup->addActions({PartnerAdatlapAct, TermekekAct, BoritekAct});
  connect(RacsPopup, &QMenu::aboutToShow, this, &TTignyilvForm::KapcsolodoSzamlaElerheto);
  wwDBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(wwDBGrid1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { RacsPopup->popup(wwDBGrid1->viewport()->mapToGlobal(p)); });
  // A double click prints the row to the screen (Enter modifies it).
  disconnect(wwDBGrid1, &QTableView::doubleClicked, this, nullptr);
  // This has to follow the disconnect, which removes every double click connection from the grid
  // to this window; in the reverse order it would remove this one too.
  connect(wwDBGrid1, &QTableView::doubleClicked, this, &TTignyilvForm::BizNyomtatasActExecute);
  // Sets the state once at the start; afterwards both menus refresh it each time they are about to
  // open.
  KapcsolodoSzamlaElerheto();
  connect(UjBtn, &QPushButton::clicked, this, &TTignyilvForm::UjClick);
  connect(ModositasBtn, &QPushButton::clicked, this, &TTignyilvForm::ModositasClick);
  connect(MasolasBtn, &QPushButton::clicked, this, &TTignyilvForm::MasolasClick);
  connect(TorlesBtn, &QPushButton::clicked, this, &TTignyilvForm::TorlesClick);
  connect(SzuresBtn, &QPushButton::clicked, this, &TTignyilvForm::SzuresClick);
  BezarasGomb();
}

// The temporary table is created, summed, printed and dropped through this one connection.
// Temporary tables normally belong to the connection that made them, so a different one here would
// not see the list.
db::Connection& TTignyilvForm::Kapcsolat() { return DataModule1().MainConnection; }

// Builds the select from pieces, copies its result into the temporary table and hands the table's
// name back in l.tabla. If the copy fails, the user gets the database's message, l.tabla stays
// unset and the totals keep their earlier values, although the previous temporary table is already
// gone.
bool TTignyilvForm::Lekerdezes(RegisterLekerdezes& l) {
  QStringList sql{QStringLiteral("select d.id,d.ugyfelid,d.ugyfelnev,d.kelt,d.felhasznalonev,d.szamlakeszult,d.netto,d.afa,"
                                 "d.brutto,d.buildno,d.tizedesbeallitasok from teljigazolas d ")};
  QStringList leiras;
  if (EgyetlenTIGID > 0) {
    // The pieces are later joined with nothing between them, so each one carries its own trailing
    // space. For certificate 42 this adds "where d.id=42 ", and the printed list will count as
    // filtered.
    sql << QStringLiteral("where d.id=%1 ").arg(EgyetlenTIGID);
    leiras << QStringLiteral("a bizonylat sorszáma: %1,").arg(EgyetlenTIGID);
    SzuresAktiv = true;
  } else {
    SzuresAktiv = TigSzuresFeltetelek(*szuro_, sql, leiras);
  }
  SzuresLeiras << leiras;
  db::Connection& k = Kapcsolat();
  // The name is the same at each query, so the table of the previous run must be dropped before a
  // new one can be created.
  TempTablaTorles(k, kLista);
  QString hiba;
  if (!k.createTempFromSelect(kLista, sql.join(QString()), &hiba)) {
    Figyelmeztetes(hiba);
    return false;
  }
  l.tabla = kLista;
  // The totals are read from the temporary table, so this can run only after it has been filled.
  CalcOsszesen();
  return true;
}

// The totals are zeroed first, so a failed query leaves 0 and not the sums of an earlier list. An
// empty list also gives 0: SUM over no rows returns one row of nulls, which convert to 0.
void TTignyilvForm::CalcOsszesen() {
  auto q = Kapcsolat().select(
      QStringLiteral("select sum(netto) sumnetto,sum(afa) sumafa,sum(brutto) sumbrutto from ") + kLista, {});
  OsszNetto = OsszAfa = OsszBrutto = 0;
  if (q && q->next()) {
    OsszNetto = q->value(0).toDouble();
    OsszAfa = q->value(1).toDouble();
    OsszBrutto = q->value(2).toDouble();
  }
}

// Colours the rows that already have an invoice. A SZAMLAKESZULT of spaces only counts as empty,
// and the invalid QColor returned for the other rows means no colour of their own.
QColor TTignyilvForm::SorSzin(int sor) const {
  if (wwDBGrid1->Ertek(sor, QStringLiteral("ID")).toInt() > 0 &&
      !wwDBGrid1->Ertek(sor, QStringLiteral("SZAMLAKESZULT")).toString().trimmed().isEmpty())
    return WindowsSzin(Munkamenet().SzinStatuszSikeres);
  return QColor();
}

// The base class closes first, while the table behind its list still exists; the table is dropped
// afterwards.
void TTignyilvForm::FormClose() {
  TListaAblak::FormClose();
  TempTablaTorles(Kapcsolat(), kLista);
}

// A window opened for one certificate ignores the filter, so it gets no defaults. Otherwise the
// filter is reset first and the registry setting applied after it, so that the reset cannot undo
// the choice; a missing setting counts as "0" and leaves the combo alone.
void TTignyilvForm::InduloElsoalaphelyzet() {
  if (EgyetlenTIGID != 0) return;
  szuro_->TetelListaElsoalaphelyzet();
  if (RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Mar szamlazott teljesitesi igazolasok elrejtese"),
                    QStringLiteral("0")) == QLatin1String("1"))
    szuro_->ComboSzamlaKeszult->setCurrentIndex(1);
}

// The remembered row is forgotten together with the filter, because it belonged to the earlier
// selection.
void TTignyilvForm::SzuresAlaphelyzet() {
  if (egyetlenTiltas()) return;
  szuro_->SzuresTorlese();
  EmlekezettSor = 0;
}

// Returns true when the list is pinned to one certificate, after telling the user; the caller must
// then stop without touching the filter.
bool TTignyilvForm::egyetlenTiltas() {
  if (EgyetlenTIGID <= 0) return false;
  HatterbenNyitvaFigyelmeztetes(QStringLiteral("Teljesítési igazolás tételeinek listája"));
  return true;
}

// Cancelling the filter window returns before anything is changed, so the list and the remembered
// row stay as they were.
void TTignyilvForm::SzuresClick() {
  if (egyetlenTiltas()) return;
  if (szuro_->exec() != QDialog::Accepted) return;
  EmlekezettSor = 0;
  GenerateQuery();
  wwDBGrid1->setFocus();
}

namespace {
// An issuing window open elsewhere holds its line editor: no second one.
bool SzerkesztoNyitva() {
  return HatterbenNyitva({QStringLiteral("SzamlaKiallitTetelForm"), QStringLiteral("SzamlaKiallitForm"), QStringLiteral("TigkiallitForm")});
}
}  // namespace

// At most one of the two ids is set: (0, 0) is a new certificate, (42, 0) modifies number 42 and
// (0, 42) copies it. BetoltendoID is the one to load in both of the latter cases, while
// ModositandoID stays 0 for a copy, so that it is not taken for a modification. The list is
// refreshed only after an accepted window with a saved id, and the remembered row becomes that id,
// which for a copy is the new certificate.
void TTignyilvForm::KiallitMeghiv(int modositando, int masolando) {
  if (SzerkesztoNyitva()) return;
  TTigkiallitForm f(this);
  f.ModositandoID = modositando;
  f.BetoltendoID = modositando != 0 ? modositando : masolando;
  if (f.exec() == QDialog::Accepted && f.MentettID > 0) {
    EmlekezettSor = f.MentettID;
    Frissites();
  }
}

void TTignyilvForm::UjClick() {
  if (Jogosultsag(QStringLiteral("TIG_UJ"))) KiallitMeghiv(0, 0);
}

// The conditions are evaluated left to right and stop at the first refusal, so without a current
// row no right is checked. The row's FELHASZNALONEV decides whose certificate it is, and the
// decimal settings stored with it must pass the check before it can be edited.
void TTignyilvForm::ModositasClick() {
  const int id = AktualisKulcs();
  if (id <= 0 || !Jogosultsag(QStringLiteral("TIG_MODOSIT")) ||
      !SajatBizonylatJogosultsag(QStringLiteral("USER_OWNEDIT"), wwDBGrid1->AktualisErtek("FELHASZNALONEV").toString(), false) ||
      !TizedesBeallitasokEllenoriz(BizonylatTizedesBeallitasok(id, QStringLiteral("teljigazolas"))))
    return;
  KiallitMeghiv(id, 0);
}

// A copy needs the right to record and the right to print, but only USER_OWNVIEW for the source,
// since the source is read and not changed.
void TTignyilvForm::MasolasClick() {
  const int id = AktualisKulcs();
  if (id <= 0 || !Jogosultsag(QStringLiteral("TIG_UJ")) || !Jogosultsag(QStringLiteral("TIG_NYOMTATAS")) ||
      !SajatBizonylatJogosultsag(QStringLiteral("USER_OWNVIEW"), wwDBGrid1->AktualisErtek("FELHASZNALONEV").toString(), false) ||
      !TizedesBeallitasokEllenoriz(BizonylatTizedesBeallitasok(id, QStringLiteral("teljigazolas"))))
    return;
  KiallitMeghiv(0, id);
}

// The header, its lines and its split addresses go in one transaction, so a failure at any of the
// steps leaves no lines without a header. Rights are checked before the question, so a user
// without them is not asked to confirm.
void TTignyilvForm::TorlesClick() {
  const int id = AktualisKulcs();
  if (id <= 0 || !Jogosultsag(QStringLiteral("TIG_TOROL")) ||
      !SajatBizonylatJogosultsag(QStringLiteral("USER_OWNDELETE"), wwDBGrid1->AktualisErtek("FELHASZNALONEV").toString(), false))
    return;
  if (!Kerdes(QStringLiteral("Biztos benne, hogy törölni szeretné ezt a teljesítési igazolást?"),
              QStringLiteral("Sorszám (%1)").arg(id), false))
    return;
  db::Connection& k = Kapcsolat();
  db::Transaction t(k);
  const bool ok = t && k.exec(QStringLiteral("delete from teljigazolas where id=?"), {id}) &&
                  k.exec(QStringLiteral("delete from teljigazolastetel where fejid=?"), {id}) &&
                  k.exec(QStringLiteral("delete from cimbontas where fejtipus='I' and fejid=?"), {id}) && t.commit();
  if (!ok) {
    t.rollback();
    Figyelmeztetes(QStringLiteral("A teljesítési igazolás törlése nem sikerült! Próbálja újra!"));
  }
  // Reached after a failed delete as well, so the list is read again and shows what is really
  // stored.
  EmlekezettSor = id;
  Frissites();
}

// The double click, F9 and both menus all end here, so the rights are checked in this method and
// not at the callers.
void TTignyilvForm::BizNyomtatasActExecute() {
  const int id = AktualisKulcs();
  if (id <= 0 || !Jogosultsag(QStringLiteral("TIG_NYOMTATAS")) ||
      !SajatBizonylatJogosultsag(QStringLiteral("USER_OWNVIEW"), wwDBGrid1->AktualisErtek("FELHASZNALONEV").toString(), false))
    return;
  TTignyomtForm f;
  f.Nyomtatas(id, QStringLiteral("Screen"), 0, QStringLiteral("teljigazolas"), QStringLiteral("teljigazolastetel"));
}

// Prints the rows held in the temporary table, so the paper matches the list on the screen even if
// certificates were changed since the query.
void TTignyilvForm::ListaNyomtatasActExecute() {
  if (!Jogosultsag(QStringLiteral("TIG_LISTANYOMTATAS"))) return;
  const QString rend = RendezoMezo.isEmpty() ? QStringLiteral("KELT") : RendezoMezo;
  const QString irany = Irany == QLatin1String("DESC") ? Irany : QStringLiteral("ASC");
  // ID is added as a second key to give equal values a fixed order: sorting by NETTO downwards
  // gives "order by NETTO DESC,ID DESC". QString::compare returns 0 for equal texts, so when ID is
  // already the sorting field nothing is added.
  auto q = Kapcsolat().select(QStringLiteral("select * from ") + kLista + QStringLiteral(" order by ") + rend + QLatin1Char(' ') +
                                  irany + (rend.compare(QLatin1String("ID"), Qt::CaseInsensitive) ? QStringLiteral(",ID ") + irany
                                                                                                   : QString()),
                              {});
  if (!q) return;
  ListaNyomtatasForras f;
  auto adatok = report::TableData::fromQuery(*q);
  f.sorokSzama = adatok->rowCount();
  f.adatok = adatok;
  f.szurt = SzuresAktiv || !SzuresLeiras.isEmpty();
  f.szuroLeiras = SzuresLeiras;
  // The sums come from the last CalcOsszesen, which read the same table as the rows above, so they
  // agree without being counted again.
  f.netto = OsszNetto;
  f.afa = OsszAfa;
  f.brutto = OsszBrutto;
  TigListaNyomtatas(f, this);
}

void TTignyilvForm::EmailKuldActExecute() {
  const int id = AktualisKulcs();
  if (id <= 0 || !Jogosultsag(QStringLiteral("TIG_NYOMTATAS")) ||
      !SajatBizonylatJogosultsag(QStringLiteral("USER_OWNVIEW"), wwDBGrid1->AktualisErtek("FELHASZNALONEV").toString(), false))
    return;
  // The grid is disabled while the certificate is rendered and handed over, so the user cannot
  // change the current row or start a double click from it meanwhile.
  wwDBGrid1->setEnabled(false);
  TigEmailKuldes(id);
  wwDBGrid1->setEnabled(true);
}

void TTignyilvForm::UAdatlapActExecute() {
  if (AktualisKulcs() <= 0 || !Jogosultsag(QStringLiteral("PARTNER_MEGTEKINT"))) return;
  const int ugyfel = wwDBGrid1->AktualisErtek("UGYFELID").toInt();
  if (ugyfel == 0) {
    Figyelmeztetes(QStringLiteral("Ennek a partnernek nincs adatlapja!"));
    return;
  }
  // The installed editor can be read only by swapping: the first call takes it out and leaves an
  // empty one, the second puts it back. The restore must come before the editor is called,
  // otherwise code running inside it would find none installed.
  PartnerSzerkeszto sz = PartnerSzerkesztoCsere({});
  PartnerSzerkesztoCsere(sz);
  if (sz) sz(this, QStringLiteral("TignyilvForm"), ugyfel, 0);
}

void TTignyilvForm::ErintettTermekekActExecute() {
  const int id = AktualisKulcs();
  if (id <= 0 || !MainForm()) return;
  // The text before the '|' is the query for the product ids, the text after it describes the
  // selection. One arg call fills both places: 42 gives "fejid=42|42. sorszámú".
  MainForm()->TermeknyilvantartasMegnyitasa(
      QString(), QStringLiteral("select termekid from teljigazolastetel where fejid=%1|%1. sorszámú teljesítési igazolás").arg(id));
}

// Looks for the addressee from the best source to the poorest: the partner's id, then the split
// address stored with the certificate, then its free text. Without a current row the envelope
// window opens with no partner.
void TTignyilvForm::BoritekActExecute() {
  if (!Jogosultsag(QStringLiteral("BORITEK_CIMZESE"))) return;
  const int id = AktualisKulcs();
  if (id <= 0) {
    BoritekCimzes(this, 0);
    return;
  }
  const int ugyfel = wwDBGrid1->AktualisErtek("UGYFELID").toInt();
  const QString nev = wwDBGrid1->AktualisErtek("UGYFELNEV").toString();
  if (ugyfel != 0) {
    BoritekCimzes(this, ugyfel);
    return;
  }
  auto q = Kapcsolat().select(QStringLiteral("select vevo_orszag,vevo_irsz,vevo_varos,vevo_utca from cimbontas where "
                                             "vevoadatok='T' and fejtipus='I' and fejid=?"),
                              {id});
  if (q && q->next()) {
    // The columns are selected as country, postcode, town, street, but passed as town, street,
    // postcode, country, hence the indexes 2, 3, 1, 0. Changing the select means changing these
    // too.
    BoritekCimzes(this, 0, nev, q->value(2).toString(), q->value(3).toString(), q->value(1).toString(), q->value(0).toString());
    return;
  }
  // Without a split address the addressee is the name and the certificate's customer block.
  const QString adatok =
      Kapcsolat().scalar(QStringLiteral("select ugyfeladatok from teljigazolas where id=?"), {id}).toString();
  BoritekCimzes(this, 0, (nev + QStringLiteral("\r\n") + adatok).toUpper());
}

// Depends only on whether an opener for the invoice register is registered, not on the current
// row; a row without an invoice is handled when the action is run.
void TTignyilvForm::KapcsolodoSzamlaElerheto() {
  KapcsolodoSzamlaAct->setEnabled(AblakNyitoVan(QString::fromLatin1(foablak::kSzamlanyilv)));
}

void TTignyilvForm::KapcsolodoSzamlaActExecute() {
  if (AktualisKulcs() <= 0) return;
  const QString szamla = wwDBGrid1->AktualisErtek("SZAMLAKESZULT").toString().trimmed();
  if (szamla.isEmpty()) {
    Figyelmeztetes(QStringLiteral("Ehhez a teljesítési igazoláshoz még nem készült számla!"));
    return;
  }
  if (!Jogosultsag(QStringLiteral("SZAMLANYILV_BELEP"))) return;
  // (2, number): the invoice register on that one invoice.
  ParameteresAblakMegnyitas(QString::fromLatin1(foablak::kSzamlanyilv), this, {2, szamla});
}

// The source is only read, so USER_OWNVIEW is enough for the certificate, next to the right to
// record invoices. The decimal settings are checked because its amounts are carried into a new
// document.
void TTignyilvForm::TIGbolSzamlaActExecute() {
  const int id = AktualisKulcs();
  if (id <= 0 || !SzamlaRogzitesJogosultsag(false) ||
      !SajatBizonylatJogosultsag(QStringLiteral("USER_OWNVIEW"), wwDBGrid1->AktualisErtek("FELHASZNALONEV").toString(), false) ||
      !TizedesBeallitasokEllenoriz(BizonylatTizedesBeallitasok(id, QStringLiteral("teljigazolas"))))
    return;
  if (SzerkesztoNyitva()) return;
  // An invoice saved or parked from the certificate: the list shows its new state.
  if (SzamlaKiallitasMegnyitas(this, QStringLiteral("TELJIGAZOLAS"), id, 0) > 0) {
    // The remembered row is the certificate's id, not the invoice's, because this list holds
    // certificates; after the refresh SorSzin can colour the row by its new SZAMLAKESZULT.
    EmlekezettSor = id;
    Frissites();
  }
}
