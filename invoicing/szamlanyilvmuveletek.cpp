// The invoice register's actions on the current invoice or on the listed ones.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>

#include "core/common.h"
#include "core/common_kerekites.h"
#include "core/common_megjelenes.h"
#include "core/common_nyomtatas.h"
#include "core/dmunit.h"
#include "core/jogosultsag.h"
#include "core/mainform_state.h"
#include "core/registry.h"
#include "core/splash.h"
#include "core/ui/ablaknyitok.h"
#include "invoicing/bizonylatszabalyok.h"
#include "invoicing/boritek.h"
#include "invoicing/eszamlaletoltes.h"
#include "invoicing/felretettszamlanyilv.h"
#include "invoicing/szamlakiallit.h"
#include "invoicing/szamlanyilv.h"
#include "invoicing/szamlanyomt.h"
#include "platform/dialogs/dialogservice.h"
#include "platform/widgets/ablakkeret.h"

namespace {

// The user name stored on the current invoice, which the own-document rights checks compare with;
// empty when there is no current row.
QString Sajat(const RegisterGrid* g) { return g->AktualisErtek(QStringLiteral("FELHASZNALONEV")).toString(); }
}  // namespace

// Creates the buttons, then the actions, then the two menus. The menus take the ready actions, so
// that order has to stay. The action objects are shared by both menus, and a change to one of them
// shows in both.
void TSzamlanyilvForm::MuveletekLetrehozasa() {
  UjBtn = Gomb(QStringLiteral("UjBtn"), QStringLiteral("Új számla [Ins]"), QKeySequence(Qt::Key_Insert), QStringLiteral("Uj"));
  // No key is bound here although the label names Enter; AlapMuvelet, the list's default action,
  // leads to the same viewer.
  ElokepBtn = Gomb(QStringLiteral("ElokepBtn"), QStringLiteral("Megtekintés [Enter]"), QKeySequence(), QStringLiteral("blueelokep"));
  MasolasBtn = Gomb(QStringLiteral("MasolasBtn"), QStringLiteral("Másolás [Ctrl+Ins]"), QKeySequence(Qt::CTRL | Qt::Key_Insert),
                    QStringLiteral("Masolas"));
  StornoBtn = Gomb(QStringLiteral("StornoBtn"), QStringLiteral("Érvénytelenít [Ctrl+Del]"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                   QStringLiteral("Torles"));
  KiegyenlitesBtn = Gomb(QStringLiteral("KiegyenlitesBtn"), QStringLiteral("Kiegyenlítés [Alt+K]"),
                         QKeySequence(Qt::ALT | Qt::Key_K), QStringLiteral("Kiegyenlit"));
  connect(UjBtn, &QPushButton::clicked, this, [this] { UjActExecute(); });
  connect(ElokepBtn, &QPushButton::clicked, this, [this] { ElokepActExecute(); });
  connect(MasolasBtn, &QPushButton::clicked, this, [this] { MasolasActExecute(); });
  connect(StornoBtn, &QPushButton::clicked, this, [this] { StornoActExecute(); });
  connect(KiegyenlitesBtn, &QPushButton::clicked, this, [this] { KiegyenlitesActExecute(); });

  // Actions with a key of their own but no button: reached from the menus.
  auto muvelet = [this](const QString& felirat, const QKeySequence& billentyu, void (TSzamlanyilvForm::*f)()) {
    // Owned by the form, so the action lives as long as the menus that show it.
    auto* a = new QAction(felirat, this);
    if (!billentyu.isEmpty()) {
      // Adding the action to the form itself is what makes its key work while the menus are
      // closed; being in a popup menu alone is not enough.
      a->setShortcut(billentyu);
      a->setShortcutContext(Qt::WindowShortcut);
      addAction(a);
    }
    // Goes through a member pointer, so a method given to this helper must take no argument and
    // return nothing.
    connect(a, &QAction::triggered, this, [this, f] { (this->*f)(); });
    return a;
  };
  HelyesbitAct = muvelet(QStringLiteral("Módosító (helyesbítő) számla kiállítása"), QKeySequence(Qt::ALT | Qt::Key_H),
                         &TSzamlanyilvForm::HelyesbitActExecute);
  BeszamitasAct = muvelet(QStringLiteral("Számla beszámítása (pl. előleg)"), QKeySequence(Qt::CTRL | Qt::Key_E),
                          &TSzamlanyilvForm::BeszamitasActExecute);
  UAdatlapAct = muvelet(QStringLiteral("Partner adatlapjának megtekintése"), QKeySequence(Qt::CTRL | Qt::Key_P),
                        &TSzamlanyilvForm::UAdatlapActExecute);
  ErintetttermekekAct = muvelet(QStringLiteral("Érintett termékek megtekintése"), QKeySequence(Qt::CTRL | Qt::Key_T),
                                &TSzamlanyilvForm::ErintetttermekekActExecute);
  BoritekAct = muvelet(QStringLiteral("Boríték címzése"), QKeySequence(Qt::CTRL | Qt::Key_B), &TSzamlanyilvForm::BoritekActExecute);
  EmailKuldSzamlaAct = muvelet(QStringLiteral("Számla küldése e-mailben"), QKeySequence(Qt::Key_F11),
                               &TSzamlanyilvForm::EmailKuldSzamlaActExecute);
  NAVStatusAct = muvelet(QStringLiteral("NAV bekötés eseménynapló"), QKeySequence(Qt::ALT | Qt::Key_N),
                         &TSzamlanyilvForm::NavLogMegnyitas);

  // The right-click menu of the grid (the keys of the bar's buttons shown beside their entries).
  SorMenu = new QMenu(this);
  MenuCim(SorMenu, QStringLiteral("Számlához kapcsolódó műveletek:"));
  // The text after the tab is only displayed in the key column. The key itself belongs to the
  // button; binding it a second time would make it ambiguous and Qt would run neither.
  connect(SorMenu->addAction(QStringLiteral("Számla megtekintése\tEnter")), &QAction::triggered, this, [this] { ElokepActExecute(); });
  connect(SorMenu->addAction(QStringLiteral("Meglévő alapján új számla (másolás)\tCtrl+Ins")), &QAction::triggered, this,
          [this] { MasolasActExecute(); });
  SorMenu->addAction(HelyesbitAct);
  connect(SorMenu->addAction(QStringLiteral("Számla érvénytelenítése (stornózás)\tCtrl+Del")), &QAction::triggered, this,
          [this] { StornoActExecute(); });
  SorMenu->addAction(BeszamitasAct);
  connect(SorMenu->addAction(QStringLiteral("Kiegyenlítés\tAlt+K")), &QAction::triggered, this, [this] { KiegyenlitesActExecute(); });
  SorMenu->addSeparator();
  SorMenu->addAction(UAdatlapAct);
  SorMenu->addAction(ErintetttermekekAct);
  SorMenu->addAction(BoritekAct);
  SorMenu->addAction(EmailKuldSzamlaAct);
  // The text given here is provisional: MenukIgazitasa sets it for the current row before the menu
  // opens.
  KikuldveSorAct = SorMenu->addAction(QStringLiteral("E-mailben küldöttnek jelölés"));
  connect(KikuldveSorAct, &QAction::triggered, this, [this] { KikuldveValtas(); });
  NavSorElvalaszto = SorMenu->addSeparator();
  SorMenu->addAction(NAVStatusAct);
  // Without this policy the grid does not emit the signal connected below.
  wwDBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(wwDBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    // The entries depend on the current row, so they are adjusted just before the menu appears.
    MenukIgazitasa();
    // For a scrolling widget the signal gives the point in viewport coordinates, hence the mapping
    // through the viewport.
    SorMenu->popup(wwDBGrid1->viewport()->mapToGlobal(p));
  });

  // The "Egyéb" menu.
  EgyebMenu = new QMenu(this);
  MenuCim(EgyebMenu, QStringLiteral("Egyéb funkciók:"));
  FelretettAct = EgyebMenu->addAction(QStringLiteral("Félretett számla folytatása"));
  connect(FelretettAct, &QAction::triggered, this, [this] { FelretettFolytatas(); });
  EgyebMenu->addAction(HelyesbitAct);
  EgyebMenu->addAction(BeszamitasAct);
  EgyebMenu->addAction(UAdatlapAct);
  EgyebMenu->addAction(ErintetttermekekAct);
  EgyebMenu->addAction(BoritekAct);
  EgyebMenu->addAction(EmailKuldSzamlaAct);
  QMenu* kikuldve = EgyebMenu->addMenu(QStringLiteral("E-mailben küldöttnek jelölés"));
  // Always sets the flag, even when it is set already; the right-click entry is the one that can
  // also clear it.
  connect(kikuldve->addAction(QStringLiteral("Kiválasztott számla")), &QAction::triggered, this,
          [this] { Kikuldveallitas(AktualisKulcs(), true); });
  connect(kikuldve->addAction(QStringLiteral("Aktuális táblázat alapján")), &QAction::triggered, this, [this] {
    // Tested before the question, so an empty list does not ask for a confirmation that would have
    // no effect.
    if (SorokSzama() == 0) return;
    if (Kerdes(QStringLiteral("Biztos benne, hogy a táblázatban látható összes számlát e-mailben kiküldöttnek kívánja "
                              "jelölni?\r(A művelet tömegesen nem visszavonható!)"),
               QStringLiteral("Kérdés"), false))
      Kikuldveallitas(0, true);
  });
  EgyebMenu->addSeparator();
  connect(EgyebMenu->addAction(QStringLiteral("Számlák kötegelt nyomtatása")), &QAction::triggered, this,
          [this] { KotegeltSzamlaNyomtatas(false); });
  connect(EgyebMenu->addAction(QStringLiteral("Számlák kötegelt mentése PDF-be")), &QAction::triggered, this,
          [this] { KotegeltSzamlaNyomtatas(true); });
  NavEgyebElvalaszto = EgyebMenu->addSeparator();
  EgyebMenu->addAction(NAVStatusAct);
}

// The menu is looked up at the click, and its entries are adjusted to the current row each time
// before it opens.
void TSzamlanyilvForm::EgyebGomb() {
  EgyebBtn = Gomb(QStringLiteral("EgyebBtn"), QStringLiteral("Egyéb [F12]"), QKeySequence(Qt::Key_F12), QStringLiteral("MenuKep"));
  connect(EgyebBtn, &QPushButton::clicked, this, [this] {
    MenukIgazitasa();
    GombMenu(EgyebMenu, EgyebBtn);
  });
}

// Has to run before either menu is shown, since nothing updates the entries when the cursor moves.
void TSzamlanyilvForm::MenukIgazitasa() {
  // A missing value reads as 0, so on an empty list the log entry and its separators are hidden.
  const bool nav = wwDBGrid1->AktualisErtek(QStringLiteral("NAVSTATUS")).toInt() > 0;
  // The log action is one object in both menus, while the separators are separate ones, so both of
  // those are listed.
  for (QAction* a : {NAVStatusAct, NavSorElvalaszto, NavEgyebElvalaszto}) a->setVisible(nav);
  KikuldveSorAct->setText(wwDBGrid1->AktualisErtek(QStringLiteral("KIKULDVE")).toString() == QLatin1String("T")
                              ? QStringLiteral("E-mailben küldöttnek jelölés visszavonása")
                              : QStringLiteral("E-mailben küldöttnek jelölés"));
  // The entry for parked drafts appears only with the setting at 1; a missing setting counts as 0
  // and hides it.
  FelretettAct->setVisible(BeallitasOlvas(QStringLiteral("Számla mentése nyomtatás nélkül"), QStringLiteral("0")) ==
                           QLatin1String("1"));
}

// The common end of the actions that issue an invoice. An id of 0 or less from the issuing window
// means nothing was saved, and the list is left alone. Otherwise the new id is remembered before
// the rebuild, so that the list comes back on the new invoice.
bool TSzamlanyilvForm::Ujtetel(int forrasId, int mod) {
  const int uj = SzamlaKiallitasMegnyitas(this, QString(), forrasId, mod);
  if (uj <= 0) return false;
  EmlekezettSor = uj;
  Frissites();
  return true;
}

// Needs no current row, so it also works on an empty list; source 0 in mode 0 means a blank
// invoice.
void TSzamlanyilvForm::UjActExecute() {
  if (SzamlaRogzitesJogosultsag(false)) Ujtetel(0, 0);
}

// The checks stop at the first one that fails, so the later ones are not even asked. A copy needs
// the right to view the source and the right to record a new invoice. The decimal settings stored
// on the source are tested last, just before the issuing window opens.
void TSzamlanyilvForm::MasolasActExecute() {
  if (SorokSzama() == 0 || !Jogosultsag(QStringLiteral("SZAMLA_ELOKEP")) ||
      !SajatBizonylatJogosultsag(QStringLiteral("USER_OWNVIEW"), Sajat(wwDBGrid1), false) || !SzamlaRogzitesJogosultsag(false) ||
      !TizedesBeallitasokEllenoriz(wwDBGrid1->AktualisErtek(QStringLiteral("TIZEDESBEALLITASOK")).toString()))
    return;
  Ujtetel(AktualisKulcs(), 0);
}

// Asks for the correction right and the right to edit this issuer's document. The letter H asks
// HivatkozasEllenorzes about a correction of this invoice number, and mode 3 then opens the
// issuing window for one.
void TSzamlanyilvForm::HelyesbitActExecute() {
  if (SorokSzama() == 0 || !Jogosultsag(QStringLiteral("SZAMLA_HELYESBIT")) ||
      !SajatBizonylatJogosultsag(QStringLiteral("USER_OWNEDIT"), Sajat(wwDBGrid1), false) ||
      !HivatkozasEllenorzes(wwDBGrid1->AktualisErtek(QStringLiteral("SZAMLASZAM")).toString(), QStringLiteral("H")) ||
      !TizedesBeallitasokEllenoriz(wwDBGrid1->AktualisErtek(QStringLiteral("TIZEDESBEALLITASOK")).toString()))
    return;
  Ujtetel(AktualisKulcs(), 3);
}

// Issues a new storno invoice in mode 2; no row is deleted here. Both the delete and the edit
// right on the issuer's document are needed, one alone is not enough. The letter S is the storno
// counterpart of the H used for a correction.
void TSzamlanyilvForm::StornoActExecute() {
  if (SorokSzama() == 0 || !Jogosultsag(QStringLiteral("SZAMLA_STORNO")) ||
      !SajatBizonylatJogosultsag(QStringLiteral("USER_OWNDELETE"), Sajat(wwDBGrid1), false) ||
      !SajatBizonylatJogosultsag(QStringLiteral("USER_OWNEDIT"), Sajat(wwDBGrid1), false) ||
      !HivatkozasEllenorzes(wwDBGrid1->AktualisErtek(QStringLiteral("SZAMLASZAM")).toString(), QStringLiteral("S")) ||
      !TizedesBeallitasokEllenoriz(wwDBGrid1->AktualisErtek(QStringLiteral("TIZEDESBEALLITASOK")).toString()))
    return;
  Ujtetel(AktualisKulcs(), 2);
}

// Mode 1 passes the current invoice as the one to be offset. Viewing rights on it are enough, and
// unlike the correction and the storno no HivatkozasEllenorzes is made.
void TSzamlanyilvForm::BeszamitasActExecute() {
  if (SorokSzama() == 0 || !Jogosultsag(QStringLiteral("SZAMLA_BESZAMIT")) ||
      !SajatBizonylatJogosultsag(QStringLiteral("USER_OWNVIEW"), Sajat(wwDBGrid1), false) ||
      !TizedesBeallitasokEllenoriz(wwDBGrid1->AktualisErtek(QStringLiteral("TIZEDESBEALLITASOK")).toString()))
    return;
  Ujtetel(AktualisKulcs(), 1);
}

void TSzamlanyilvForm::AlapMuvelet() { ElokepActExecute(); }

void TSzamlanyilvForm::ElokepActExecute() {
  if (SorokSzama() == 0 || !Jogosultsag(QStringLiteral("SZAMLA_ELOKEP")) ||
      !SajatBizonylatJogosultsag(QStringLiteral("USER_OWNVIEW"), Sajat(wwDBGrid1), false))
    return;
  // Text in the e-invoice field, spaces aside, marks an electronic invoice and changes the third
  // argument of the printing call from 0 to 10.
  const bool eszamla = !wwDBGrid1->AktualisErtek(QStringLiteral("ESZAMLAFILE")).toString().trimmed().isEmpty();
  TSzamlaNyomtForm f;
  f.Nyomtatas(AktualisKulcs(), QStringLiteral("Screen"), eszamla ? 10 : 0, QStringLiteral("szamla"), QString());
  wwDBGrid1->setFocus();
}

// The id is taken before the settlement window opens and used again for the rebuild, so the list
// returns to the same invoice. When the window does not answer true, the list stays as it is.
void TSzamlanyilvForm::KiegyenlitesActExecute() {
  if (SorokSzama() == 0 || !Jogosultsag(QStringLiteral("KIEGY_KEZELES"))) return;
  const int id = AktualisKulcs();
  if (ParameteresAblakMegnyitas(QStringLiteral("KiegyenlitForm"), this, {id}).toBool()) {
    EmlekezettSor = id;
    Frissites();
  }
}

void TSzamlanyilvForm::UAdatlapActExecute() {
  if (SorokSzama() == 0 || !Jogosultsag(QStringLiteral("PARTNER_MEGTEKINT"))) return;
  const int partner = wwDBGrid1->AktualisErtek(QStringLiteral("UGYFELID")).toInt();
  // An invoice can carry a buyer without a partner record; there is no data sheet to open then.
  if (partner <= 0) {
    Figyelmeztetes(QStringLiteral("Ennek a partnernek nincs adatlapja!"));
    return;
  }
  ParameteresAblakMegnyitas(QStringLiteral("PartnerszerkForm"), this, {objectName(), partner, 0, QString()});
}

// Passes the product register a condition and a caption in one text, divided by a vertical bar.
// For invoice id 42 numbered A-7 it is: select termekid from szamlatetel where szamlafejid=42|A-7
// számla.
void TSzamlanyilvForm::ErintetttermekekActExecute() {
  if (SorokSzama() == 0) return;
  // The id is the program's own integer: the condition carries nothing the user typed.
  const QString feltetel = QStringLiteral("select termekid from szamlatetel where szamlafejid=") +
                           QString::number(AktualisKulcs()) + '|' +
                           wwDBGrid1->AktualisErtek(QStringLiteral("SZAMLASZAM")).toString() + QStringLiteral(" számla");
  ParameteresAblakMegnyitas(QStringLiteral("TermeknyilvForm"), this, {QString(), feltetel});
}

// Also opens on an empty list, with an address left blank. For a current invoice the address comes
// from the partner record, else from the split address stored with the invoice, else from its
// customer text block.
void TSzamlanyilvForm::BoritekActExecute() {
  if (!Jogosultsag(QStringLiteral("BORITEK_CIMZESE"))) return;
  TBoritekForm f(this);
  if (SorokSzama() > 0) {
    const int id = AktualisKulcs();
    const int partner = wwDBGrid1->AktualisErtek(QStringLiteral("UGYFELID")).toInt();
    const QString nev = wwDBGrid1->AktualisErtek(QStringLiteral("UGYFELNEV")).toString();
    // Stays empty when the invoice has a partner, so it must be tested before next is called on
    // it.
    std::optional<QSqlQuery> q;
    if (partner == 0)
      q = Kapcsolat().select(QStringLiteral("select vevo_orszag,vevo_irsz,vevo_varos,vevo_utca from cimbontas "
                                            "where vevoadatok='T' and fejtipus='S' and fejid=?"),
                             {id});
    if (partner != 0) {
      // With a partner id the address parts are left empty and the id alone identifies the
      // address.
      PartnerPostaiCim(f.Memo1, QString(), QString(), QString(), QString(), QString(), partner);
    } else if (q && q->next()) {
      // The select gives country, postcode, city and street as 0 to 3, while the call takes city,
      // street, postcode and country, hence the order 2, 3, 1, 0. The closing 0 says that there is
      // no partner record.
      PartnerPostaiCim(f.Memo1, nev, q->value(2).toString(), q->value(3).toString(), q->value(1).toString(),
                       q->value(0).toString(), 0);
    } else {
      // No split address: the name and the customer block stored on the invoice, in capitals.
      QStringList sorok{nev};
      const QVariant blokk = Kapcsolat().scalar(QStringLiteral("select ugyfeladatok from szamla where id=?"), {id});
      // When the invoice has no stored block, the name alone goes on the envelope.
      if (!blokk.isNull()) sorok << blokk.toString();
      f.Memo1->setPlainText(sorok.join('\n').toUpper());
    }
  }
  f.exec();
}

// Sends the current invoice and rebuilds the list only after success, so that the changed sent
// flag shows.
void TSzamlanyilvForm::EmailKuldSzamlaActExecute() {
  if (SorokSzama() == 0 || !Jogosultsag(QStringLiteral("SZAMLA_ELOKEP")) ||
      !SajatBizonylatJogosultsag(QStringLiteral("USER_OWNVIEW"), Sajat(wwDBGrid1), false))
    return;
  const int id = AktualisKulcs();
  // Keeps the user from moving in the grid while the sending runs; it is enabled again whatever
  // the result.
  wwDBGrid1->setEnabled(false);
  const bool ok = EszamlaKuldes(id);
  wwDBGrid1->setEnabled(true);
  if (ok) {
    EmlekezettSor = id;
    Frissites();
  }
}

// Reads the flag from the listed row and asks for the opposite. Only clearing needs a
// confirmation, because setting can be undone with the same entry.
void TSzamlanyilvForm::KikuldveValtas() {
  if (SorokSzama() == 0) return;
  const bool kikuldve = wwDBGrid1->AktualisErtek(QStringLiteral("KIKULDVE")).toString() == QLatin1String("T");
  if (kikuldve && !Kerdes(QStringLiteral("Biztos benne, hogy vissza kívánja vonni a kiválasztott számla e-mail küldés "
                                         "állapotát?"),
                          QStringLiteral("Kérdés"), false))
    return;
  Kikuldveallitas(AktualisKulcs(), !kikuldve);
}

// One update serves both cases: a positive id changes that invoice, 0 changes the listed ones. The
// rights are checked before anything is written, and the list is rebuilt only after a successful
// update.
bool TSzamlanyilvForm::Kikuldveallitas(int szamlaId, bool beallit) {
  if (SorokSzama() == 0) return false;
  // The flag is what sending by e-mail sets: the same rights as sending.
  if (!Jogosultsag(QStringLiteral("SZAMLA_ELOKEP"))) return false;
  // Besides the flag, the row's buildno grows by one, in clearing as well as in setting.
  QString sql = QStringLiteral("update szamla set ") +
                (beallit ? QStringLiteral(" kikuldve='T' ") : QStringLiteral(" kikuldve=null ")) +
                QStringLiteral(", buildno=buildno+1 where ");
  // Values are added in the order of the question marks in the text; a new condition has to keep
  // the two in step.
  QVariantList ertekek;
  if (szamlaId > 0) {
    // The check uses the issuer of the current row, not of szamlaId, so a caller must pass the id
    // of the current row. Both single-invoice callers do so with AktualisKulcs.
    if (!SajatBizonylatJogosultsag(QStringLiteral("USER_OWNVIEW"), Sajat(wwDBGrid1), false)) return false;
    sql += QStringLiteral(" id=?");
    ertekek << szamlaId;
  } else {
    // Selects through the working table, so every invoice of the last list build is covered, not
    // just the rows in sight. Listed rows whose tipusinfo differs from G are left out.
    sql += QStringLiteral(" (id in (select id from ") + QStringLiteral("tempszamlak") + QStringLiteral(")) and (tipusinfo='G') ");
    // Without the right to others' invoices only the user's own are marked.
    if (!SajatBizonylatJogosultsag(QStringLiteral("USER_OWNVIEW"), QString(), true)) {
      sql += QStringLiteral(" and upper(trim(felhasznalonev))=?");
      // Both sides are trimmed and in capitals: a stored name "Admin " and the login "admin" meet
      // as ADMIN.
      ertekek << Munkamenet().FelhasznaloLoginNev.trimmed().toUpper();
    }
  }
  // After a failed update the warning is shown and the list stays as it was, with no rebuild.
  if (!Kapcsolat().exec(sql, ertekek)) {
    Figyelmeztetes(beallit || szamlaId == 0
                       ? QStringLiteral("Nem sikerült a számlát kiküldött állapotra állítani, próbálja újra!")
                       : QStringLiteral("Nem sikerült a számlát kiküldött állapotát visszavonni, próbálja újra!"));
    return false;
  }
  // The bulk case has no single invoice to return to, so the remembered row is left unchanged.
  if (szamlaId > 0) EmlekezettSor = szamlaId;
  Frissites();
  return true;
}

// The right comes first and the printer second, so a user without the right gets no warning about
// printers.
void TSzamlanyilvForm::NyomtatasActExecute() {
  if (!Jogosultsag(QStringLiteral("SZAMLALISTA_NYOMTATAS"))) return;
  if (NincsNyomtatoFigyelmeztetes()) return;
  ParameteresAblakMegnyitas(QStringLiteral("SzamlalistanyomtForm"), this, {});
}

// Takes a copy of the listed rows, goes through them one by one and gathers the problems in flags,
// so that a single message at the end reports them. An invoice that is skipped or fails does not
// stop the rest.
void TSzamlanyilvForm::KotegeltSzamlaNyomtatas(bool pdf) {
  if (SorokSzama() == 0 || !Jogosultsag(QStringLiteral("SZAMLA_ELOKEP"))) return;
  // Only paper needs a printer: the PDF files are laid out without one.
  if (!pdf && NincsNyomtatoFigyelmeztetes()) return;
  QString mappa;
  if (pdf) {
    Informacio(QStringLiteral("A következő ablakban válassza ki a PDF exportálás helyét, majd kattintson a Megnyitás gombra!"));
    // Offers the folder of the last export, or the program's own folder the first time.
    const QString eddigi = RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Szamla PDF export helye"),
                                         QCoreApplication::applicationDirPath());
    // A folder dialog: the files are made there, none of them has to exist yet.
    mappa = platform::DialogService::instance().existingDirectory(QStringLiteral("PDF exportálás helye"), eddigi);
    // Closing the folder dialog without a choice ends the whole action before anything is made.
    if (mappa.isEmpty()) return;
    mappa = QDir(mappa).absolutePath();
    // Stored before the confirmation, so the folder is remembered even if the user then answers
    // no.
    RegistryIr(1, QStringLiteral("Beállítások"), QStringLiteral("Szamla PDF export helye"), mappa);
  }
  const QString ige = pdf ? QStringLiteral("PDF-be menteni") : QStringLiteral("kinyomtatni");
  const QString fonev = pdf ? QStringLiteral("az exportálás") : QStringLiteral("a nyomtatás");
  const QString muvelet = pdf ? QStringLiteral("exportálása") : QStringLiteral("nyomtatása");
  const QString hely = pdf ? QStringLiteral(" ebbe a mappába: ") + QDir::toNativeSeparators(mappa) : QString();
  // Asked once for the whole run; when false, the loop below handles just the invoices issued by
  // the logged-in user.
  const bool masoke = SajatBizonylatJogosultsag(QStringLiteral("USER_OWNVIEW"), QString(), true);
  if (!Kerdes(QStringLiteral("Biztosan szeretné ") + ige + QStringLiteral(" a táblázatban látható számlákat") + hely +
                  QStringLiteral("?\r(Az Igen gombra kattintva azonnal indul ") + fonev + QStringLiteral("!)"),
              QStringLiteral("Kérdés"), false))
    return;

  const int db = SorokSzama();
  // Holds what the loop needs of a row. The loop lets events run, and reading the grid by index
  // then could meet a list that has changed under it.
  struct Sor {
    int id;
    QString felhasznalo, eszamla;
  };
  QList<Sor> sorok;  // the rows as listed at the start
  for (int i = 0; i < db; ++i)
    sorok << Sor{wwDBGrid1->Ertek(i, QStringLiteral("ID")).toInt(), wwDBGrid1->Ertek(i, QStringLiteral("FELHASZNALONEV")).toString(),
                 wwDBGrid1->Ertek(i, QStringLiteral("ESZAMLAFILE")).toString()};
  bool jogJelzes = false, varakozoJelzes = false, hibaJelzes = false;
  TFolyamatbanForm& f = Folyamatban();
  f.ProgressBar1->setRange(0, db);
  f.ProgressBar1->setValue(0);
  f.Mutat();
  f.Uzenet(QStringLiteral("Számlák ") + muvelet + QStringLiteral(" folyamatban"));
  // The loop processes events to keep the progress window alive; the disabled form prevents
  // another action from being started on the list meanwhile.
  setEnabled(false);
  const QString login = Munkamenet().FelhasznaloLoginNev.trimmed().toUpper();
  for (const Sor& s : sorok) {
    // Counted before the checks, so skipped invoices move the bar too and it reaches its end.
    f.ProgressBar1->setValue(f.ProgressBar1->value() + 1);
    QCoreApplication::processEvents();
    // The login was trimmed and put in capitals above, so the issuer has to be brought to the same
    // form here.
    if (!masoke && s.felhasznalo.trimmed().toUpper() != login) {
      jogJelzes = true;
      continue;
    }
    if (!pdf) {
      // A fresh printing form for each invoice, so no state passes from one to the next.
      TSzamlaNyomtForm ny;
      ny.Nyomtatas(s.id, QStringLiteral("Printer"), 0, QStringLiteral("szamla"), QString());
      continue;
    }
    // The name of the last PDF is how success is recognised after the attempt. Without clearing
    // it, the name left by the previous invoice would hide a failure of this one.
    Munkamenet().UtolsoPDFFajl.clear();
    // This value marks an e-invoice still waiting for its upload, which has no PDF yet. It is
    // noted separately and does not count as a failure.
    if (s.eszamla.toUpper() == QLatin1String("ELECTRONIC")) {
      varakozoJelzes = true;
      continue;
    }
    // A paper invoice is laid out here as a PDF in the chosen folder; for an e-invoice the
    // finished PDF is downloaded into it.
    if (s.eszamla.trimmed().isEmpty()) {
      TSzamlaNyomtForm ny;
      ny.Nyomtatas(s.id, QStringLiteral("PDFFile"), 0, QStringLiteral("szamla"), mappa);
    } else if (!EszamlaPDFLetoltes(s.id, true, mappa)) {
      // Makes a failed download count as a failure below, even if a file name was recorded on the
      // way.
      Munkamenet().UtolsoPDFFajl.clear();
    }
    if (Munkamenet().UtolsoPDFFajl.isEmpty()) hibaJelzes = true;
  }
  setEnabled(true);
  f.Bezar();
  QString uzenet = QStringLiteral("A számlák ") + muvelet + QStringLiteral(" befejeződött!");
  QString megjegyzesek;
  if (jogJelzes) megjegyzesek += QStringLiteral("- Jogosultsági okok miatt csak az Ön által kiállított számlák érintettek!\n");
  // The note on waiting e-invoices appears only when nothing failed: with one failure and one
  // waiting invoice, the user sees the failure note alone. The note on rights is independent of
  // both.
  if (hibaJelzes)
    megjegyzesek += QStringLiteral("- Egyes számlák PDF exportálása/letöltése nem sikerült, próbálja újra!\n");
  else if (varakozoJelzes)
    megjegyzesek += QStringLiteral("- A feltöltésre váró e-számlák PDF előképe még nem elérhető!\n");
  if (!megjegyzesek.isEmpty()) uzenet += QStringLiteral("\n\n") + megjegyzesek;
  Informacio(uzenet);
  // One rebuild after the whole run; until then the rows stay as they were listed.
  Frissites();
}

// Repeats the choice until a draft has been saved as an invoice or the user leaves the register of
// drafts without choosing.
void TSzamlanyilvForm::FelretettFolytatas() {
  if (!SzamlaRogzitesJogosultsag(false)) return;
  if (HatterbenNyitva({QStringLiteral("FelretettSzamlanyilvForm")})) return;
  for (;;) {
    // Declared outside the block so that the choice outlives the register form, which is destroyed
    // before the draft is read and opened.
    int id = 0;
    {
      TFelretettSzamlanyilvForm f(this);
      if (f.exec() == QDialog::Accepted) id = f.ValasztottID;
    }
    if (id <= 0) return;
    // Read into a value: a statement left open on the connection would keep the list's working
    // table from being dropped and built again after the save.
    bool van = false;
    // The condition on tipusinfo makes sure that the row is still a parked draft; one already
    // issued or deleted elsewhere gives no value.
    const QVariant tizedesek =
        Kapcsolat().scalar(QStringLiteral("select tizedesbeallitasok from szamla where id=? and tipusinfo='F'"), {id}, &van);
    // The flag tells a failed read from a missing row. A failed read ends the action, since trying
    // again at once would probably meet the same error.
    if (!van) {
      Figyelmeztetes(QStringLiteral("A számla piszkozat beolvasása nem sikerült! ") + Kapcsolat().lastError());
      return;
    }
    // No such draft any more: after the warning the register opens again with its current content,
    // and the user can choose another.
    if (!tizedesek.isValid()) {
      Figyelmeztetes(QStringLiteral("A kiválasztott számla piszkozatot egy másik felhasználó idoközben törölte vagy "
                                    "módosította!"));
      continue;
    }
    // Leaves the loop only after a save. If the decimal settings do not pass, or the issuing
    // window is closed without saving, the register of drafts is offered again.
    if (TizedesBeallitasokEllenoriz(tizedesek.toString()) && Ujtetel(id, 0)) return;
  }
}
