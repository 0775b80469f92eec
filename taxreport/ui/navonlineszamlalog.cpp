/*
 * Shows one invoice's reporting state, the advice for that state and the logged events, and runs
 * the manual steps that move the invoice on. AblakUjratoltes refills the window: GenerateQuery
 * reads the SZAMLA row into navStatus_, szamlaszam_ and eszamlaFile_ and the grid from NAVLOG,
 * then ElerhetoMenukBeallitasa works out the visible menu items from those members. Steps that
 * change the state store it in the database before they call Feladas, and the window is read again
 * afterwards, so it shows what is stored and not what was hoped for. SzamlaID and HivoAblak must
 * be set before FormShow, which does the first load.
 */
#include "taxreport/ui/navonlineszamlalog.h"

#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>

#include "core/common.h"
#include "core/common_megjelenes.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "core/splash.h"
#include "platform/db/connection.h"
#include "platform/widgets/registergrid.h"
#include "taxreport/navonlineszamla.h"

namespace {

const QString kValtozott = QStringLiteral("A számla NAV állapota időközben megváltozott!");
// These two values of ESZAMLAFILE mark an electronic invoice without naming a file. The SQL in
// MenuEszamlaAtminositesClick spells the same two words out, so a change here has to be made there
// too.
const QString kElektronikus = QStringLiteral("ELECTRONIC");
const QString kEdi = QStringLiteral("EDI-INVOICE");
// The name the log grid's column layout is stored under.
const QString kRacsNev = QStringLiteral("NAV eseménynapló");

QString allapot(int kod) { return TNavUnit::GetNAVStatusAllapot(kod); }

// Read-only rather than disabled, so the user can still select and copy the text. The parent owns
// the returned widget.
QPlainTextEdit* csakOlvashato(QWidget* szulo, const QString& nev) {
  auto* m = new QPlainTextEdit(szulo);
  m->setObjectName(nev);
  m->setReadOnly(true);
  m->setToolTip(QStringLiteral("A tartalom nem szerkeszthető!"));
  return m;
}

}  // namespace

// Builds the widgets and connections once and reads no invoice; the data comes with
// AblakUjratoltes. The reference to nav is kept and used by the default callbacks and the database
// calls, so nav must outlive the window.
TNAVOnlineszamlaLogForm::TNAVOnlineszamlaLogForm(TNavUnit& nav, QWidget* parent)
    : TAblak(QStringLiteral("NAVOnlineszamlaLogForm"), parent), nav_(nav) {
  Cim(QStringLiteral("NAV bekötés eseménynapló"));
  FejlecKep(QStringLiteral("BigFeladas"));
  SugoTemakor(QStringLiteral("navonlineszamlalog.htm"));
  AblakElrendezes(Elrendezes::Meret);
  // Both callbacks are public and may be replaced after construction. The handlers test them
  // before calling, so an emptied callback simply means that nothing is sent or queried.
  Feladas = [this](int id) { nav_.SzamlaFeladas(id, true); };
  AllapotLekerdezes = [this](int id) { nav_.NAVSTATUSLekerdezesFrissites(id, false, true); };

  auto* g = new QGridLayout;
  LabelPartner = new QLabel(Tartalom());
  LabelPartner->setObjectName(QStringLiteral("LabelPartner"));
  LabelSzamlaszam = new QLabel(Tartalom());
  LabelSzamlaszam->setObjectName(QStringLiteral("LabelSzamlaszam"));
  LabelAllapot = new QLabel(Tartalom());
  LabelAllapot->setObjectName(QStringLiteral("LabelAllapot"));
  for (QLabel* l : {LabelPartner, LabelSzamlaszam, LabelAllapot}) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  g->addWidget(new QLabel(QStringLiteral("Partner neve:")), 0, 0);
  g->addWidget(LabelPartner, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Számlaszám:")), 1, 0);
  g->addWidget(LabelSzamlaszam, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("NAV állapot:")), 2, 0);
  g->addWidget(LabelAllapot, 2, 1);
  g->addWidget(new QLabel(QStringLiteral("Teendő:")), 3, 0, Qt::AlignTop);
  MemoTeendo = csakOlvashato(Tartalom(), QStringLiteral("MemoTeendo"));
  MemoTeendo->setMaximumHeight(90);
  g->addWidget(MemoTeendo, 3, 1);
  g->setColumnStretch(1, 1);
  TartalomLayout()->addLayout(g);

  auto* also = new QGridLayout;
  also->addWidget(new QLabel(QStringLiteral("Eddig történt események:")), 0, 0);
  also->addWidget(new QLabel(QStringLiteral("Megjegyzés az eseményhez:")), 0, 1);
  // The register grid of every list: column layout, Home and End, the current row's colour.
  wwDBGrid1 = new RegisterGrid(Tartalom());
  wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
  wwDBGrid1->setWordWrap(false);
  wwDBGrid1->horizontalHeader()->setStretchLastSection(true);
  // MEGJEGYZES is left out of the columns because the memo beside the grid shows it for the
  // current row.
  wwDBGrid1->Oszlopok({{QStringLiteral("ID"), QStringLiteral("Azonosító"), 9, false, Qt::AlignRight | Qt::AlignVCenter},
                       {QStringLiteral("LOGDATUM"), QStringLiteral("Időpont"), 22, false, Qt::AlignCenter},
                       {QStringLiteral("STATUS"), QStringLiteral("Esemény"), 28, true}});
  // Turns stored values into display text without changing the row. The status is trimmed first
  // because EsemenyFelirat compares whole strings: "SENT " becomes "SENT" and gets the caption of
  // state 200. Captions are cut at 50 characters.
  wwDBGrid1->Modell()->megjelenites = [](int, const QString& mezo, const QVariant& tarolt) -> QVariant {
    if (mezo.compare(QLatin1String("LOGDATUM"), Qt::CaseInsensitive) == 0)
      return TNavUnit::NaploIdo(tarolt).toString(QStringLiteral("yyyy.MM.dd. HH:mm:ss"));
    if (mezo.compare(QLatin1String("STATUS"), Qt::CaseInsensitive) == 0)
      return EsemenyFelirat(tarolt.toString().trimmed()).left(50);
    return QVariant();
  };
  // The current row first, in the palette's current-row colour; then failed and successful
  // events in the palette's status colours.
  wwDBGrid1->Modell()->sorSzin = [this](int sor) {
    const TMainFormState& m = Munkamenet();
    // A current-row colour of 0xFFFFFF counts as no colour, so the current row then falls through
    // to the status colours like the others.
    if (sor == wwDBGrid1->currentIndex().row() && m.SzinAktualisSor != 0xFFFFFF) return WindowsSzin(m.SzinAktualisSor);
    const QString st = wwDBGrid1->Ertek(sor, QStringLiteral("STATUS")).toString().trimmed().toUpper();
    // A status found in neither list, such as SENT, ends with an invalid QColor, which means no
    // special colour for the row.
    if (QStringList{"XMLGENERROR", "ERROR", "ABORTED", "ANNULABORTED"}.contains(st)) return WindowsSzin(m.SzinStatuszSikertelen);
    if (QStringList{"DONE", "DONESELECTED", "ANNULDONE"}.contains(st)) return WindowsSzin(m.SzinStatuszSikeres);
    return QColor();
  };
  // Only column changes made by the user are stored. GenerateQuery raises the flag while it
  // applies the saved layout; without that, loading the layout would save it again through this
  // signal.
  connect(wwDBGrid1, &RegisterGrid::oszlopValtozas, this, [this] {
    if (!elrendezesBetoltes_) RacsOszlopokMent(*wwDBGrid1, kRacsNev);
  });
  also->addWidget(wwDBGrid1, 1, 0);
  MemoMegjegyzes = csakOlvashato(Tartalom(), QStringLiteral("MemoMegjegyzes"));
  also->addWidget(MemoMegjegyzes, 1, 1);
  also->setColumnStretch(0, 3);
  also->setColumnStretch(1, 2);
  TartalomLayout()->addLayout(also, 1);
  // This is bound to the selection model the grid has now. Giving the grid another model would
  // replace the selection model, and the memo would stop following the current row.
  connect(wwDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& most, const QModelIndex&) {
            MemoMegjegyzes->setPlainText(most.isValid() ? wwDBGrid1->Ertek(most.row(), QStringLiteral("MEGJEGYZES")).toString()
                                                        : QString());
            // sorSzin picks the colour by the current row, so both the row just left and the row
            // just entered have to be painted again.
            wwDBGrid1->viewport()->update();
          });

  EgyebMenu = new QMenu(this);
  EgyebMenu->setObjectName(QStringLiteral("EgyebMenu"));
  // Creates an action owned by the menu and ties it to a member function. The handlers take no
  // parameter, so the checked flag of the triggered signal is dropped.
  auto elem = [this](const char* nev, const char* felirat, void (TNAVOnlineszamlaLogForm::*kezelo)()) {
    QAction* a = EgyebMenu->addAction(QString::fromUtf8(felirat));
    a->setObjectName(QString::fromLatin1(nev));
    connect(a, &QAction::triggered, this, kezelo);
    return a;
  };
  MenuUjrakuldes = elem("MenuUjrakuldes", "Számla újraküldése a NAV-nak", &TNAVOnlineszamlaLogForm::MenuUjrakuldesClick);
  MenuNAVAllapotLeker = elem("MenuNAVAllapotLeker", "Adatszolgáltatás NAV állapotának soron kívüli lekérdezése",
                             &TNAVOnlineszamlaLogForm::MenuNAVAllapotLekerClick);
  MenuKeziAdatszolg = elem("MenuKeziAdatszolg", "Az adatszolgáltatás már megtörtént (pl. kézi adatszolgáltatás)",
                           &TNAVOnlineszamlaLogForm::MenuKeziAdatszolgClick);
  MenuErvKelte = elem("MenuErvKelte", "Adatszolgáltatás érvénytelenítése téves kiállítási dátum miatt",
                      &TNAVOnlineszamlaLogForm::MenuErvKelteClick);
  MenuErvSzamlaszam = elem("MenuErvSzamlaszam", "Adatszolgáltatás érvénytelenítése téves számlaszám miatt",
                           &TNAVOnlineszamlaLogForm::MenuErvSzamlaszamClick);
  MenuErvAdattartalom = elem("MenuErvAdattartalom", "Adatszolgáltatás érvénytelenítése téves adattartalom miatt",
                             &TNAVOnlineszamlaLogForm::MenuErvAdattartalomClick);
  MenuErvHash = elem("MenuErvHash", "Adatszolgáltatás érvénytelenítése téves e-számla hash érték miatt",
                     &TNAVOnlineszamlaLogForm::MenuErvHashClick);
  MenuEszamlaAtminosites = elem("MenuEszamlaAtminosites", "Elektronikus számla átminősítése papír számlává",
                                &TNAVOnlineszamlaLogForm::MenuEszamlaAtminositesClick);
  // This works from the members filled at the last load, not from the database. The stored state
  // may have moved since then, which is why handlers that depend on it ask allapotValtozatlan
  // again.
  connect(EgyebMenu, &QMenu::aboutToShow, this, [this] { ElerhetoMenukBeallitasa(); });

  ElozoBtn = Gomb(QStringLiteral("ElozoBtn"), QStringLiteral("&Előző"), QKeySequence(), QStringLiteral("Elozo"));
  KovetkezoBtn =
      Gomb(QStringLiteral("KovetkezoBtn"), QStringLiteral("&Következő"), QKeySequence(), QStringLiteral("Kovetkezo"));
  EgyebBtn = Gomb(QStringLiteral("EgyebBtn"), QStringLiteral("Egyéb [F12]"), QKeySequence(Qt::Key_F12),
                  QStringLiteral("Egyeb"));
  BezarasBtn = Gomb(QStringLiteral("BezarasBtn"), QStringLiteral("Bezárás [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  connect(ElozoBtn, &QPushButton::clicked, this, [this] { ElozoBtnClick(); });
  connect(KovetkezoBtn, &QPushButton::clicked, this, [this] { KovetkezoBtnClick(); });
  connect(EgyebBtn, &QPushButton::clicked, this, [this] {
    if (EgyebBtn->isVisible() && EgyebBtn->isEnabled()) GombMenu(EgyebMenu, EgyebBtn);
  });
  connect(BezarasBtn, &QPushButton::clicked, this, &QDialog::reject);
  // The width is given for 96 dpi and scaled to the screen: at 120 dpi it is 800 * 120 / 96 = 1000
  // pixels. The multiplication comes first so that the integer division loses little.
  setMinimumWidth(800 * logicalDpiX() / 96);
  resize(minimumWidth(), 520);
}

// Valtozott is cleared at each showing, so it speaks only of the steps made since the window was
// last opened. The two stepping buttons appear only when the invoice register is the caller, whose
// name is compared without regard to case.
void TNAVOnlineszamlaLogForm::FormShow() {
  Valtozott = false;
  const bool lepes = HivoAblak.toUpper() == QLatin1String("SZAMLANYILVFORM");
  ElozoBtn->setVisible(lepes);
  KovetkezoBtn->setVisible(lepes);
  AblakUjratoltes();
  wwDBGrid1->setFocus();
}

// The order matters: the menu is derived from navStatus_ and eszamlaFile_, which GenerateQuery has
// just set.
void TNAVOnlineszamlaLogForm::AblakUjratoltes() {
  GenerateQuery();
  ElerhetoMenukBeallitasa();
  const int n = wwDBGrid1->SorokSzama();
  // GenerateQuery leaves row 0 current, so a single row needs no move. With five events the
  // current row goes from 0 to 4, the last in the grid's ID order. The column is kept, and qMax
  // covers the -1 of an invalid index.
  if (n > 1) {
    wwDBGrid1->setCurrentIndex(wwDBGrid1->Modell()->index(n - 1, qMax(0, wwDBGrid1->currentIndex().column())));
    wwDBGrid1->scrollTo(wwDBGrid1->currentIndex());
  }
}

QString TNAVOnlineszamlaLogForm::Teendo(int s, const QString& portal) {
  // The tail about service outages, added to the advice for states 40, 60 and 80. The portal
  // address comes from the caller, so this static function reads no settings itself.
  const QString o = QStringLiteral(
                        "Üzemzavar esetén az üzemzavar megszűnését követő 24 órán belül kell adatot szolgáltatni! "
                        "Amennyiben 48 órát meghaladja az üzemzavar, azt be kell jelenteni a NAV-nak és ezt követően 24 "
                        "órán belül a számla adatait a ") +
                    portal + QStringLiteral(" oldalon kézzel szükséges rögzíteni!");
  // The waiting time is written once, so the messages of states 200, 210, 300 and 350 can't
  // disagree.
  const QString perc = QStringLiteral("3");
  // Several states come in pairs, one for the invoice and one for its technical annulment: 1 and
  // 90 wait to be sent, 200 and 210 have been submitted, 500 and 510 were refused. An unlisted
  // code, including the 0 that an empty NAVSTATUS gives, ends in the default text.
  switch (s) {
    case 1: return QStringLiteral("Folytassa a munkát, a program automatikusan el fogja küldeni a számlát!");
    case 40:
      return QStringLiteral("A program automatikusan majd újra megpróbálja elküldeni a számlát, de amennyiben az üzenet "
                            "nem tűnik el, úgy hívja a Oskavel ügyfélszolgálatot! ") +
             o;
    case 60:
    case 80:
      return QStringLiteral("Az alábbi eseménynaplóban tekintse meg a részletes hibaüzenetet és hárítsa el a hiba "
                            "okát! A program automatikusan majd újra megpróbálja elküldeni a számlát. ") +
             o;
    case 90:
      return QStringLiteral(
          "Folytassa a munkát, a program automatikusan el fogja küldeni a technikai érvénytelenítést! Abban az esetben, "
          "ha az alábbi eseménynaplóban olyan hibát lát, ami a küldést gátolja, úgy hárítsa el a hiba okát! A program "
          "hiba esetén is automatikusan újra megpróbálja elküldeni az érvénytelenítési kérelmet.");
    case 200:
      return QStringLiteral("Folytassa a munkát, a számla vizsgálatra be lett küldve a NAV-hoz (várható eredmény ") +
             perc + QStringLiteral(" perc múlva)!");
    case 210:
      return QStringLiteral("Folytassa a munkát, a technikai érvénytelenítés vizsgálatra be lett küldve a NAV-hoz "
                            "(várható eredmény ") +
             perc + QStringLiteral(" perc múlva)!");
    case 300:
      return QStringLiteral("Folytassa a munkát, a NAV megkapta a számla adatait (várható eredmény ") + perc +
             QStringLiteral(" perc múlva)!");
    case 350:
      return QStringLiteral("Folytassa a munkát, a NAV már vizsgálja a beküldött számlát (várható eredmény ") + perc +
             QStringLiteral(" perc múlva)!");
    case 360:
      return QStringLiteral(
          "A technikai érvénytelenítés a NAV Online számla rendszerében az Ön jóváhagyására vár (Nyilatkozatok menü, "
          "technikai érvénytelenítés jóváhagyása). A jóváhagyás után a program az állapotot magától frissíti.");
    case 500:
      return QStringLiteral(
                 "A NAV nem fogadta el a beküldött számlát! Az alábbi eseménynaplóban tekintse meg a részletes "
                 "hibaüzenetet és hárítsa el a hiba okát! Maximum 3 munkanapja van, hogy a hibát elhárítsa! Amennyiben "
                 "a hibát nem tudja elhárítani, úgy a számla adatait a ") +
             portal + QStringLiteral(" oldalon kézzel szükséges rögzíteni!");
    case 510:
      return QStringLiteral("A NAV nem fogadta el a beküldött érvénytelenítést! Az alábbi eseménynaplóban tekintse meg "
                            "a részletes hibaüzenetet és hárítsa el a hiba okát!");
    case 1000:
      return QStringLiteral(
          "Nincs további teendője ezzel a számlával, az adatszolgáltatást sikeresen teljesítette.");
    case 1005:
      return QStringLiteral(
          "A kötelező adatszolgáltatást sikeresen teljesítette. Az ellenőrzést kísérő kiegészítő üzenetekre "
          "vonatkozóan a jogszabály nem ír elő kötelezően követendő eljárást, így ha a kinyomtatott számlán nem lát "
          "hibát, akkor nincs további teendője. A NAV gépi feldolgozásából adódóan elképzelhető, hogy akkor is kaphat "
          "kísérő üzeneteket, amikor az adott információ az ember számára egyértelműen leolvasható a számláról (pl. "
          "szabadon begépelt számlázási cím, megjegyzésben feltüntetett feliratok, stb.).");
    case 1010:
      return QStringLiteral(
          "Nincs további teendője ezzel a számlával, az adatszolgáltatás sikerességét Ön, mint a számla kiállítója "
          "saját maga ellenőrizte (pl. kézi adatszolgáltatás).");
    case 1020:
      return QStringLiteral(
          "A korábbi adatszolgáltatást sikeresen érvénytelenítette. Jelenleg nem rendelkezik érvényes "
          "adatszolgáltatással erről a számláról. Az Egyéb gombra kattintva tud új adatszolgáltatást beküldeni!");
    default: return QStringLiteral("Ismeretlen NAV állapot, hívja a Oskavel ügyfélszolgálatot");
  }
}

QString TNAVOnlineszamlaLogForm::EsemenyFelirat(const QString& st) {
  // These statuses borrow the caption of the matching invoice state, so the log and the state
  // label use the same words. The table is static and is built at the first call only.
  static const QHash<QString, int> kodok{{QStringLiteral("XMLGENERROR"), 40},    {QStringLiteral("SENT"), 200},
                                         {QStringLiteral("ABORTED"), 500},       {QStringLiteral("DONE"), 1000},
                                         {QStringLiteral("DONEWARN"), 1005},     {QStringLiteral("DONESELECTED"), 1010},
                                         {QStringLiteral("ANNULSELECTED"), 90},  {QStringLiteral("ANNULSENT"), 210},
                                         {QStringLiteral("ANNULWAITING"), 360},  {QStringLiteral("ANNULABORTED"), 510},
                                         {QStringLiteral("ANNULDONE"), 1020}};
  if (kodok.contains(st)) return allapot(kodok.value(st));
  if (st == QLatin1String("ISSUED")) return QStringLiteral("Számla lezárása");
  if (st == QLatin1String("TRYSEND")) return QStringLiteral("Küldési kísérlet");
  if (st == QLatin1String("ERROR")) return QStringLiteral("Hiba");
  if (st == QLatin1String("QSTATUSBEGIN")) return QStringLiteral("Állapot lekérdezés");
  // The prefix marks an answer about the state received along the way, with the wording of states
  // 300 and 350.
  if (st == QLatin1String("RECEIVED")) return QStringLiteral("Állapot: ") + allapot(300);
  if (st == QLatin1String("PROCESSING")) return QStringLiteral("Állapot: ") + allapot(350);
  if (st == QLatin1String("ANNULCANCEL")) return QStringLiteral("Érvénytelenítés visszavonva");
  if (st == QLatin1String("OTHER")) return QStringLiteral("Egyéb esemény");
  // An unknown status gives an empty caption; the row still appears in the grid.
  return QString();
}

// Everything is cleared before the read, so a missing invoice or a failed query leaves no trace of
// the one shown before. navStatus_ then stays 0, which meets none of the menu conditions, and the
// Egyéb button is hidden.
void TNAVOnlineszamlaLogForm::GenerateQuery() {
  db::Connection& c = nav_.CegesKapcsolat();
  navStatus_ = 0;
  szamlaszam_.clear();
  eszamlaFile_.clear();
  for (QLabel* l : {LabelPartner, LabelSzamlaszam, LabelAllapot}) l->clear();
  MemoTeendo->clear();
  auto q = c.select(QStringLiteral("select ID, SZAMLASZAM, UGYFELNEV, NAVSTATUS, ESZAMLAFILE from SZAMLA where ID=?"),
                    {SzamlaID});
  if (q && q->next()) {
    // The numbers follow the order of the select list: 1 is SZAMLASZAM, 2 UGYFELNEV, 3 NAVSTATUS
    // and 4 ESZAMLAFILE. A new field belongs at the end of the list, or these have to be
    // renumbered. A null state becomes 0.
    navStatus_ = q->value(3).toInt();
    szamlaszam_ = q->value(1).toString();
    eszamlaFile_ = q->value(4).toString();
    LabelPartner->setText(q->value(2).toString());
    LabelSzamlaszam->setText(szamlaszam_);
    LabelAllapot->setText(allapot(navStatus_));
    MemoTeendo->setPlainText(
        Teendo(navStatus_, BeallitasOlvas(QStringLiteral("NAVONLINE-PORTAL"), QStringLiteral("https://onlineszamla.nav.gov.hu"))));
  }
  MemoMegjegyzes->clear();
  RegisterLekerdezes l;
  l.tabla = QStringLiteral("NAVLOG");
  l.feltetel = QStringLiteral("SZAMLAID = ?");
  l.ertekek = {SzamlaID};
  l.rendezoMezo = QStringLiteral("ID");
  // The flag covers the query as well as the layout, since either may move the columns. The stored
  // layout is applied only after a query that succeeded.
  elrendezesBetoltes_ = true;
  if (wwDBGrid1->Lekerdez(c, l)) RacsOszlopokBetolt(*wwDBGrid1, kRacsNev);
  elrendezesBetoltes_ = false;
  // Making a row current raises currentRowChanged, and that fills the remark memo cleared above.
  if (wwDBGrid1->SorokSzama() > 0) wwDBGrid1->setCurrentIndex(wwDBGrid1->Modell()->index(0, 0));
}

// Touches only the widgets and reads nothing from the database, so it can run at each opening of
// the menu.
void TNAVOnlineszamlaLogForm::ElerhetoMenukBeallitasa() {
  const int s = navStatus_;
  const QString fajl = eszamlaFile_.trimmed();
  const bool eszamla = eszamlaFile_.toUpper() == kElektronikus || eszamlaFile_.toUpper() == kEdi;
  // A file name in ESZAMLAFILE counts as a stored electronic invoice, while the marker ELECTRONIC
  // does not, and a blank field is neither. Only a stored one can be annulled for a wrong hash
  // value.
  const bool tarolt = !fajl.isEmpty() && eszamlaFile_ != kElektronikus && eszamlaFile_ != kEdi;
  const bool sikeres = s == 1000 || s == 1005;
  // In state 510 it was the annulment that was refused, so the same menu item resends the
  // annulment instead of the invoice.
  MenuUjrakuldes->setText(s == 510 ? QStringLiteral("Érvénytelenítés újraküldése a NAV-nak")
                                   : QStringLiteral("Számla újraküldése a NAV-nak"));
  MenuUjrakuldes->setVisible(s == 1 || s == 500 || s == 510 || s == 1020);
  MenuNAVAllapotLeker->setVisible(s == 200 || s == 210 || s == 300 || s == 350);
  MenuKeziAdatszolg->setVisible(s == 500 || s == 1020);
  for (QAction* a : {MenuErvKelte, MenuErvSzamlaszam, MenuErvAdattartalom}) a->setVisible(sikeres);
  MenuErvHash->setVisible(sikeres && tarolt);
  MenuEszamlaAtminosites->setVisible(s == 40 && eszamla);
  // The button goes away when no item is left for it. State 40 on a paper invoice is such a case,
  // while state 200 leaves the state query alone in the menu.
  bool van = false;
  for (QAction* a : EgyebMenu->actions()) van = van || a->isVisible();
  EgyebBtn->setVisible(van);
  EgyebBtn->setEnabled(van);
}

// True means stop: the user has already been told, so callers return without a message of their
// own.
bool TNAVOnlineszamlaLogForm::tiltottGep() {
  if (!Munkamenet().HelpdeskGep) return false;
  Figyelmeztetes(QStringLiteral("Ez a művelet ezen a számítógépen nem engedélyezett!"));
  return true;
}

// The window may have been open for a while and the state may have changed underneath it, so the
// handlers call this just before they write. The list becomes SQL text because its length varies:
// {1000, 1005} gives "in (1000,1005)". It must not be empty, as "in ()" is not valid SQL.
bool TNAVOnlineszamlaLogForm::allapotValtozatlan(const QList<int>& allapotok) {
  QStringList lista;
  for (int a : allapotok) lista << QString::number(a);
  bool ok = false;
  const int db = nav_.CegesKapcsolat()
                     .scalar(QStringLiteral("select count(*) from SZAMLA where ID=? and NAVSTATUS in (%1)").arg(lista.join(',')),
                             {SzamlaID})
                     .toInt(&ok);
  // A failed query leaves ok false and is treated like a changed state. The user is warned, the
  // window is reloaded, and the caller must give up its step.
  if (ok && db == 1) return true;
  Figyelmeztetes(kValtozott);
  AblakUjratoltes();
  return false;
}

// Runs munka on the calling thread and returns when it is done. The window is disabled meanwhile
// so that a second click can't start another step.
void TNAVOnlineszamlaLogForm::folyamat(const QString& szoveg, const std::function<void()>& munka) {
  setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TFolyamatbanForm& f = Folyamatban();
  // The work gives no measure of progress, so the bar is hidden and only the text is shown. It is
  // put back at the end for the next user of this form.
  f.ProgressBar1->hide();
  f.Mutat();
  f.Uzenet(szoveg);
  // The destructor undoes the set-up however munka ends, by return or by exception. It runs before
  // folyamat returns, so callers keep their error flag and show the message afterwards, over an
  // enabled window and a normal cursor.
  struct Vissza {
    TNAVOnlineszamlaLogForm* w;
    TFolyamatbanForm& f;
    ~Vissza() {
      f.Bezar();
      f.ProgressBar1->show();
      QApplication::restoreOverrideCursor();
      w->setEnabled(true);
    }
  } vissza{this, f};
  munka();
}

void TNAVOnlineszamlaLogForm::MenuUjrakuldesClick() {
  if (tiltottGep()) return;
  // The state the user saw is kept in a local, so the question, the check and the write all refer
  // to the same value.
  const int s = navStatus_;
  const bool erv = s == 510;
  const QString szo1 = erv ? QStringLiteral("Az érvénytelenítést") : QStringLiteral("A számlát");
  const QString szo2 = erv ? QStringLiteral("Érvénytelenítés") : QStringLiteral("Számla");
  const QString szo3 = erv ? QStringLiteral("az érvénytelenítés") : QStringLiteral("a számla");
  // In state 1 the invoice is merely waiting to be sent and no error has to be removed first, so
  // no question is asked.
  if (s != 1) {
    const QString kerdes =
        s == 1020 ? QStringLiteral("FIGYELEM!\n\nA számlát csak akkor küldje be újra a NAV-nak, ha a korábbi technikai "
                                   "érvénytelenítés eredeti okát már elhárította!\nBiztos benne, hogy újraküldi most az "
                                   "adatszolgáltatást?")
                  : QStringLiteral("FIGYELEM!\n\n") + szo1 +
                        QStringLiteral(" csak akkor küldje be újra a NAV-nak, ha már a hibát elhárította, ellenkező "
                                       "esetben az újraküldés sem jár majd sikerrel!\nBiztos benne, hogy elhárította a "
                                       "NAV által jelzett hibát?");
    if (!Kerdes(kerdes, QStringLiteral("Kérdés"), false)) return;
  }
  // Checked after the question, because the dialog can stay open for any length of time.
  if (!allapotValtozatlan({s})) return;
  bool hiba = false;
  folyamat(szo2 + QStringLiteral(" küldése a NAV-nak..."), [&] {
    Valtozott = true;
    try {
      // The state is set back to waiting before sending: 510 becomes 90, while 500 and 1020 become
      // 1. State 1 needs no update. If the update fails, nothing is sent.
      if (s != 1 && !nav_.CegesKapcsolat().exec(QStringLiteral("update SZAMLA set NAVSTATUS=? where ID=?"),
                                                 {s == 510 ? 90 : 1, SzamlaID})) {
        hiba = true;
        return;
      }
      if (Feladas) Feladas(SzamlaID);
    } catch (const std::exception&) {
      hiba = true;
    }
  });
  if (hiba) Figyelmeztetes(QStringLiteral("Hiba történt ") + szo3 + QStringLiteral(" újraküldés alatt, próbálja újra!"));
  AblakUjratoltes();
}

// Changes no state itself, so it asks no question and makes no check. An exception from the query
// is swallowed, and the reload shows whatever state is stored.
void TNAVOnlineszamlaLogForm::MenuNAVAllapotLekerClick() {
  folyamat(QStringLiteral("NAV számla lekérdezés..."), [&] {
    Valtozott = true;
    try {
      if (AllapotLekerdezes) AllapotLekerdezes(SzamlaID);
    } catch (const std::exception&) {
    }
  });
  AblakUjratoltes();
}

// Marks the reporting as done on the user's word and sends nothing. The invoice ends in state
// 1010, and the log gets a DONESELECTED row that carries the caption of the same state.
void TNAVOnlineszamlaLogForm::MenuKeziAdatszolgClick() {
  if (tiltottGep()) return;
  if (!Kerdes(QStringLiteral("FIGYELEM!\n\nEzt a funkciót csak akkor használja, amennyiben a NAV Online számla "
                             "rendszerben meggyőződött arról, hogy a számla adatszolgáltatása megtörtént!\nBiztos benne, "
                             "hogy sikeresnek jelöli az adatszolgáltatást?"),
              QStringLiteral("Kérdés"), false))
    return;
  if (!allapotValtozatlan({navStatus_})) return;
  // CsakNAVStatusAllitas: the state and its log row together.
  db::Connection& c = nav_.CegesKapcsolat();
  bool ok = false;
  {
    // Each link of the chain runs only if the one before it succeeded, so ok is true only after
    // the commit. The block ends the transaction before the message and the reload.
    db::Transaction t(c);
    ok = bool(t) && c.exec(QStringLiteral("update SZAMLA set NAVSTATUS=1010 where ID=?"), {SzamlaID}) &&
         TNavUnit::NAVLOGBejegyzes(c, 0, QString(), SzamlaID, QStringLiteral("DONESELECTED"), QString()) && t.commit();
  }
  if (ok)
    Valtozott = true;
  else
    Figyelmeztetes(QStringLiteral("A számla NAV állapotának átállítása nem sikerült, próbálja újra!"));
  AblakUjratoltes();
}

// The four annulment items differ only in the reason code and the text they hand on. The text is
// the menu caption without the & that marks a shortcut letter, as it goes into the log.
void TNAVOnlineszamlaLogForm::MenuErvKelteClick() {
  Adatszolgaltataservenytelenitese(QStringLiteral("INVOICE_ISSUE_DATE"), MenuErvKelte->text().remove('&'));
}
void TNAVOnlineszamlaLogForm::MenuErvSzamlaszamClick() {
  Adatszolgaltataservenytelenitese(QStringLiteral("INVOICE_NUMBER"), MenuErvSzamlaszam->text().remove('&'));
}
void TNAVOnlineszamlaLogForm::MenuErvAdattartalomClick() {
  Adatszolgaltataservenytelenitese(QStringLiteral("DATA"), MenuErvAdattartalom->text().remove('&'));
}
void TNAVOnlineszamlaLogForm::MenuErvHashClick() {
  Adatszolgaltataservenytelenitese(QStringLiteral("ELECTRONIC_HASH_VALUE"), MenuErvHash->text().remove('&'));
}

// Stores the request for an annulment and then tries to send it. The steps run from the user's
// consent through the check for referring invoices and the check of the state to the write, so a
// refusal at any of them leaves the invoice untouched.
void TNAVOnlineszamlaLogForm::Adatszolgaltataservenytelenitese(const QString& kod, const QString& ok) {
  if (tiltottGep()) return;
  if (!Kerdes(QStringLiteral("FIGYELEM!\n\nA funkció használatával semmissé teheti a korábbi adatszolgáltatást, de ezt "
                             "követően a számlára vonatkozóan új adatszolgáltatást kell tennie!\nBiztos benne, hogy "
                             "érvényteleníteni kívánja a korábbi sikeres adatszolgáltatást?"),
              QStringLiteral("Kérdés"), false))
    return;
  db::Connection& c = nav_.CegesKapcsolat();
  bool szamOk = false;
  // Counts the invoices that refer to this one and are not annulled themselves. The null test is
  // needed because in SQL NULL<>1020 is not true, and such rows would be missed. One correcting
  // invoice in state 1000 gives 1 and blocks the step; once it reaches 1020 the count is 0.
  const int hivatkozok =
      c.scalar(QStringLiteral("select count(*) from SZAMLA where HIVATKOZASISZAM=? and (NAVSTATUS is null or NAVSTATUS<>1020)"),
               {szamlaszam_})
          .toInt(&szamOk);
  // A failed count converts to 0, which would look like no references at all, so szamOk is tested
  // as well.
  if (!szamOk || hivatkozok > 0) {
    Figyelmeztetes(QStringLiteral("A helyesbítéssel/stornózással érintett számlák technikai érvénytelenítése csak az erre "
                                  "a számlára hivatkozó helyesbítő/stornó számlák technikai érvénytelenítését követően "
                                  "végezhető el!"));
    return;
  }
  // Both successful states are accepted, as the menu offers the annulment in either.
  if (!allapotValtozatlan({1000, 1005})) return;
  bool hiba = false;
  folyamat(QStringLiteral("Érvénytelenítés küldése a NAV-nak..."), [&] {
    {
      // State 90 and the ANNULSELECTED row are committed together, and the inner block closes the
      // transaction before Feladas starts. On failure the return skips the sending.
      db::Transaction t(c);
      if (!(bool(t) && c.exec(QStringLiteral("update SZAMLA set NAVSTATUS=90 where ID=?"), {SzamlaID}) &&
            TNavUnit::NAVLOGBejegyzes(c, 0, kod, SzamlaID, QStringLiteral("ANNULSELECTED"), ok) && t.commit())) {
        hiba = true;
        return;
      }
    }
    Valtozott = true;
    // The request is already stored here, so an exception while sending isn't reported as a
    // failure. The invoice can remain in state 90, whose advice says that the program sends the
    // annulment by itself.
    try {
      if (Feladas) Feladas(SzamlaID);
    } catch (const std::exception&) {
    }
  });
  if (hiba) Figyelmeztetes(QStringLiteral("Hiba történt a számla újraküldés alatt, próbálja újra!"));
  AblakUjratoltes();
}

// Clearing ESZAMLAFILE turns the electronic invoice into a paper one. The state stays 40, but
// after the reload the eszamla test fails and the menu item disappears.
void TNAVOnlineszamlaLogForm::MenuEszamlaAtminositesClick() {
  db::Connection& c = nav_.CegesKapcsolat();
  bool ok = false;
  {
    db::Transaction t(c);
    ok = bool(t) &&
         c.exec(QStringLiteral("update SZAMLA set ESZAMLAFILE=NULL where ID=? and NAVSTATUS=40 and "
                               "upper(ESZAMLAFILE) in ('ELECTRONIC','EDI-INVOICE')"),
                {SzamlaID}) &&
         TNavUnit::NAVLOGBejegyzes(c, 0, QString(), SzamlaID, QStringLiteral("OTHER"),
                                   QStringLiteral("Elektronikus számla átminősítése papír számlává")) &&
         t.commit();
  }
  if (!ok) {
    Figyelmeztetes(QStringLiteral("Hiba történt az elektronikus számla átminősítése alatt, próbálja újra!"));
    return;
  }
  Valtozott = true;
  // Loaded once before sending, so the new log row is already visible while the work runs, and
  // once more afterwards for the result.
  AblakUjratoltes();
  folyamat(QStringLiteral("Számla küldése a NAV-nak..."), [&] {
    try {
      if (Feladas) Feladas(SzamlaID);
    } catch (const std::exception&) {
    }
  });
  AblakUjratoltes();
}

void TNAVOnlineszamlaLogForm::ElozoBtnClick() { PrevNextCommon(-1); }
void TNAVOnlineszamlaLogForm::KovetkezoBtnClick() { PrevNextCommon(1); }

// Leptetes gives back the shown id when there is no further invoice, and that or an id below 1
// leaves the window as it is. Valtozott isn't cleared here, so a change made to an earlier invoice
// is still remembered after stepping.
void TNAVOnlineszamlaLogForm::PrevNextCommon(int irany) {
  if (!Leptetes) return;
  setEnabled(false);
  const int uj = Leptetes(SzamlaID, irany);
  setEnabled(true);
  if (uj > 0 && uj != SzamlaID) {
    SzamlaID = uj;
    AblakUjratoltes();
  }
}
