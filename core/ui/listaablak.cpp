/*
 * Runs a list window: a grid filled by a query, with sorting, search, filter indicator, totals and
 * .xls export. FormShow sets the starting order and calls GenerateQuery, which gets the query from
 * Lekerdezes, runs it in the grid, restores the columns, then refreshes caption, filter line,
 * totals and cursor. Frissites repeats that and returns to the row whose key is in EmlekezettSor,
 * while Rendezes only reorders the open list. Keys typed in the grid are carried to the search
 * box, whose text drives a search or a quick filter. The key in aktualisSorKulcs_ decides which
 * row is highlighted.
 */
#include "core/ui/listaablak.h"

#include <QTimer>
#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QUrl>

#include "core/common.h"
#include "core/common_kerekites.h"
#include "core/jogosultsag.h"
#include "core/mainform_state.h"
#include "core/racskereses.h"
#include "platform/db/connection.h"
#include "platform/db/engine.h"
#include "platform/dialogs/dialogservice.h"
#include "platform/widgets/linkcimke.h"
#include "platform/widgets/tablalablec.h"
#include "platform/xls/workbook.h"

namespace {
const QString kKeresesTipp = QStringLiteral("(A kereséshez kezdjen el gépelni a táblázat kívánt oszlopában!)");
const QString kBeallitasok = QStringLiteral("Beállítások");

// Letters in either case, digits and punctuation start a search; space and control keys do not.
bool KeresoKaraktere(const QString& s) {
  // Keys without text, such as the arrows, stop here.
  if (s.size() != 1) return false;
  const QChar c = s.at(0).toUpper();
  const ushort u = c.unicode();
  // Codes 33 to 96 cover digits, punctuation and the capitals. A small letter was upper-cased
  // above, so "k" is tested as "K" (75); space is 32 and stays out.
  if ((u >= 33 && u <= 96) || u == '{' || u == '|' || u == '}') return true;
  return QStringLiteral("ÁÉÍÓŐÖÚŰÜ").contains(c);
}

// Makes a date and time of a cell value: a QDate becomes midnight, a QDateTime is taken as it is,
// and other types are read as ISO text. Text that cannot be read leaves dt invalid, which the
// caller has to check.
void Datumbol(const QVariant& v, QDateTime& dt) {
  if (v.metaType().id() == QMetaType::QDate) dt = QDateTime(v.toDate(), QTime(0, 0));
  else if (v.metaType().id() == QMetaType::QDateTime) dt = v.toDateTime();
  else {
    const QString s = v.toString().trimmed();
    // Nineteen characters reach to the seconds: "2024-03-05T14:30:00.250" is read as
    // "2024-03-05T14:30:00". If that fails, the first ten are tried as a date alone.
    dt = QDateTime::fromString(s.left(19), Qt::ISODate);
    if (!dt.isValid()) dt = QDateTime(QDate::fromString(s.left(10), Qt::ISODate), QTime(0, 0));
  }
}
// The grid's cells as the member's column kinds show them (TListaAblak::CellaSzoveg).
class ListaCellak : public QStyledItemDelegate {
 public:
  ListaCellak(const TListaAblak* lista, QObject* parent) : QStyledItemDelegate(parent), lista_(lista) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(o, index);
    const auto* m = qobject_cast<const RegisterGridModel*>(index.model());
    // With another kind of model there is no field name to ask for, so the base class's text
    // stands.
    if (!m) return;
    Qt::Alignment igazitas = o->displayAlignment;
    o->text = lista_->CellaSzoveg(index.data(), m->record().fieldName(index.column()), &igazitas);
    o->displayAlignment = igazitas;
  }

 private:
  const TListaAblak* lista_;
};
}  // namespace

// Gives the text of a cell by the kind of its column. A null or non-numeric value in a money or
// percent column skips the number format and is shown as its plain text. The alignment is written
// only for kinds that have one of their own, and igazitas may be nullptr when only the text is
// wanted.
QString TListaAblak::CellaSzoveg(const QVariant& v, const QString& mezo, Qt::Alignment* igazitas) const {
  const int t = v.metaType().id();
  const bool szam = !v.isNull() && (t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double ||
                                    t == QMetaType::UInt || t == QMetaType::ULongLong);
  const auto igazit = [&](Qt::Alignment a) {
    if (igazitas) *igazitas = a | Qt::AlignVCenter;
  };
  const MezoFajta fajta = Fajta(mezo);
  switch (fajta) {
    case MezoFajta::Penz:
    case MezoFajta::Reszosszeg:
    case MezoFajta::Egysegar:
      igazit(Qt::AlignRight);
      return szam ? SzamFormaz(Tizedesek(fajta), v.toDouble()) + QStringLiteral(" Ft") : v.toString();
    case MezoFajta::Szazalek:
      igazit(Qt::AlignRight);
      return szam ? SzamFormaz(2, v.toDouble()) + '%' : v.toString();
    case MezoFajta::Szam:
      igazit(Qt::AlignRight);
      break;
    case MezoFajta::Datum:
      igazit(Qt::AlignHCenter);
      if (t == QMetaType::QDate || t == QMetaType::QDateTime) return v.toDate().toString(QStringLiteral("yyyy.MM.dd."));
      break;
    default:
      break;
  }
  return v.toString();
}

// Decimals of the money kinds, from the session's settings; kinds without a case of their own,
// Penz among them, use the setting for final totals.
int TListaAblak::Tizedesek(MezoFajta f) {
  const TMainFormState& m = Munkamenet();
  switch (f) {
    case MezoFajta::Egysegar:
      return m.EgysegarTizedes;
    case MezoFajta::Reszosszeg:
      return m.ReszosszegTizedes;
    default:
      return m.VegosszegTizedes;
  }
}

// A kind given explicitly wins; a column without one counts as money if it is among the summed
// fields. The lookup is made in upper case, so the keys of fajtak_ must be stored in upper case.
TListaAblak::MezoFajta TListaAblak::Fajta(const QString& mezo) const {
  const MezoFajta f = fajtak_.value(mezo.toUpper(), MezoFajta::Automatikus);
  if (f == MezoFajta::Automatikus && b_.osszegMezok.contains(mezo, Qt::CaseInsensitive)) return MezoFajta::Penz;
  return f;
}

TListaAblak::TListaAblak(const QString& objectName, const Beallitasok& b, QWidget* parent)
    : TAblak(objectName, parent), b_(b) {
  AblakElrendezes(Elrendezes::Meret);
  // Heading line: filter indicator and its link at the left, the sort caption at the right.
  auto* allapot = new QHBoxLayout;
  szurtlistajelzo = new QLabel(QStringLiteral("( Szűrt lista! )"), Tartalom());
  szurtlistajelzo->setObjectName(QStringLiteral("szurtlistajelzo"));
  QFont f = szurtlistajelzo->font();
  f.setBold(true);
  szurtlistajelzo->setFont(f);
  labelszureskikapcs = new LinkCimke(QStringLiteral("Szűrés kikapcsolása"), Tartalom());
  labelszureskikapcs->setObjectName(QStringLiteral("labelszureskikapcs"));
  labelszureskikapcs->setToolTip(QStringLiteral("Szűrés kikapcsolása [ Shift+F4 ]"));
  LabelSorrendelotag = new QLabel(QStringLiteral("Sorrend:"), Tartalom());
  LabelSorrendelotag->setObjectName(QStringLiteral("LabelSorrendelotag"));
  LabelSorrendelotag->setFont(f);
  LabelSorrendelotag->setToolTip(QStringLiteral("Kattintson a táblázat fejlécére!"));
  SorrendFelirat = new LinkCimke(QString(), Tartalom());
  SorrendFelirat->setObjectName(QStringLiteral("SorrendFelirat"));
  RendezPopup = new QMenu(this);
  RendezPopup->setObjectName(QStringLiteral("RendezPopup"));
  allapot->addWidget(szurtlistajelzo);
  allapot->addWidget(labelszureskikapcs);
  allapot->addStretch(1);
  allapot->addWidget(LabelSorrendelotag);
  allapot->addSpacing(5);
  allapot->addWidget(SorrendFelirat);
  szurtlistajelzo->hide();
  labelszureskikapcs->hide();
  TartalomLayout()->addLayout(allapot);

  KeresoPanel = new QWidget(Tartalom());
  KeresoPanel->setObjectName(QStringLiteral("KeresoPanel"));
  auto* kl = new QHBoxLayout(KeresoPanel);
  kl->setContentsMargins(0, 0, 0, 0);
  kl->addWidget(new QLabel(QStringLiteral("Keresés:"), KeresoPanel));
  KeresoMezo = new QLineEdit(KeresoPanel);
  KeresoMezo->setObjectName(QStringLiteral("KeresoMezo"));
  KeresoMezo->setMaxLength(50);
  QFont kf = KeresoMezo->font();
  kf.setBold(true);
  kf.setPointSize(10);
  KeresoMezo->setFont(kf);
  KeresoMezo->setMinimumWidth(220);
  KeresesInfoLabel = new QLabel(kKeresesTipp, KeresoPanel);
  KeresesInfoLabel->setObjectName(QStringLiteral("KeresesInfoLabel"));
  kl->addWidget(KeresoMezo);
  kl->addWidget(KeresesInfoLabel, 1);
  TartalomLayout()->addWidget(KeresoPanel);

  wwDBGrid1 = new RegisterGrid(Tartalom());
  wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
  TartalomLayout()->addWidget(wwDBGrid1, 1);
  wwDBGrid1->setItemDelegate(new ListaCellak(this, wwDBGrid1));
  // One line per row: a long value is cut at its column, not wrapped into a second line.
  wwDBGrid1->setWordWrap(false);
  wwDBGrid1->verticalHeader()->setDefaultSectionSize(wwDBGrid1->fontMetrics().height() + 8);
  Lablec = new TTablaLablec(wwDBGrid1, Tartalom());
  Lablec->setVisible(!b_.osszegMezok.isEmpty());
  TartalomLayout()->addWidget(Lablec);

  // Highlights the current row by its key, not by its row number, so the colour stays with the
  // record when the order changes. White (0xFFFFFF) in the setting means no highlight, and key 0
  // means no current row; in both cases the row keeps the colour SorSzin gives it.
  wwDBGrid1->Modell()->sorSzin = [this](int sor) {
    const TColor aktualis = Munkamenet().SzinAktualisSor;
    if (aktualis != 0xFFFFFF && aktualisSorKulcs_ != 0 &&
        wwDBGrid1->Ertek(sor, b_.kulcs).toInt() == aktualisSorKulcs_)
      return WindowsSzin(aktualis);
    return SorSzin(sor);
  };

  FrissitBtn = Gomb(QStringLiteral("FrissitBtn"), QStringLiteral("Frissítés [F5]"), QKeySequence(Qt::Key_F5),
                    QStringLiteral("Frissit"));
  connect(FrissitBtn, &QPushButton::clicked, this, [this] { FrissitActExecute(); });
  // Without a file name the list has no export: no button is made here, and ExcelActExecute
  // returns at once.
  if (!b_.xlsFajlnev.isEmpty()) {
    ExcelBtn = Gomb(QStringLiteral("ExcelBtn"), QStringLiteral("Excel [Alt+X]"), QKeySequence(Qt::ALT | Qt::Key_X),
                    QStringLiteral("Excel"));
    connect(ExcelBtn, &QPushButton::clicked, this, [this] { ExcelActExecute(); });
  }
  // This key has no button in the bar, so it is bound through an action of the window itself.
  auto* ki = new QAction(this);
  ki->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F4));
  addAction(ki);
  connect(ki, &QAction::triggered, this, [this] { SzuresKiActExecute(); });
  connect(labelszureskikapcs, &LinkCimke::Kattintas, this, [this] { SzuresKiActExecute(); });
  connect(SorrendFelirat, &LinkCimke::Kattintas, this, [this] { RendezPopup->popup(QCursor::pos()); });
  connect(wwDBGrid1, &QTableView::doubleClicked, this, [this] { AlapMuvelet(); });
  connect(wwDBGrid1, &RegisterGrid::cimKattintas, this, [this](const QString& m) { wwDBGrid1TitleButtonClick(m); });
  // The user's moves and resizes are stored; the grid's own while a list is read are not.
  connect(wwDBGrid1, &RegisterGrid::oszlopValtozas, this, [this] {
    if (!elrendezesBetoltes_) RacsOszlopokMent(*wwDBGrid1, b_.racsNev);
  });
  // textEdited comes from the user's typing alone; setText and clear do not raise it. So emptying
  // the box in KeresoMezoExit does not reach VillamSzures.
  connect(KeresoMezo, &QLineEdit::textEdited, this, [this](const QString& t) { KeresesAlkalmazas(t); });
  wwDBGrid1->installEventFilter(this);
  KeresoMezo->installEventFilter(this);
  resize(1000, 580);
}

void TListaAblak::BezarasGomb(const QString& felirat) {
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), felirat, QKeySequence(), QStringLiteral("Megse"));
  // reject is virtual, so the button goes through TAblak::reject and asks the closing question
  // just as Esc does.
  connect(MegseBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TListaAblak::SzinekBeallitasa() {
  TAblak::SzinekBeallitasa();
  const TMainFormState& m = Munkamenet();
  const QString link = QStringLiteral("color: %1;").arg(WindowsSzin(m.SzinLink).name());
  labelszureskikapcs->setStyleSheet(link);
  SorrendFelirat->setStyleSheet(link);
  const QString fejlec = QStringLiteral("color: %1;").arg(WindowsSzin(m.SzinFejlecSzoveg).name());
  szurtlistajelzo->setStyleSheet(fejlec);
  LabelSorrendelotag->setStyleSheet(fejlec);
}

// Fits the window into the usable area, then starts the list afresh. As it runs at each opening,
// an order chosen earlier gives way to the default one.
void TListaAblak::FormShow() {
  const QScreen* s = screen();
  const double dpi = s ? s->logicalDotsPerInch() : 96.0;
  // The designed sizes are the whole window, its title bar and frame included; the frame counts
  // as a desktop's before the window manager has told it.
  const QSize hely = AblakHelye(this), keret = AblakKeretMeret(this);
  // Scales the designed width to the screen: 800 at 120 dpi gives 800 * 120 / 96 = 1000, and the
  // 0.5 rounds to the nearest pixel. The limit keeps the minimum from exceeding the usable width.
  setMinimumWidth(qMin(int(b_.minSzelesseg * dpi / 96.0 + 0.5), hely.width()));
  // The 600 includes the frame, while Qt's minimum height does not: with a frame 40 high the
  // minimum is 560.
  setMinimumHeight(qMin(600 - keret.height(), hely.height()));
  if (height() < minimumHeight()) resize(width(), minimumHeight());
  if (width() > hely.width() || height() > hely.height())
    resize(qMin(width(), hely.width()), qMin(height(), hely.height()));
  KeresesInfoLabel->setText(kKeresesTipp);
  SzuresLeiras.clear();
  osszegek_.clear();
  EmlekezettSor = 0;
  // The order must be set before GenerateQuery, which copies it into the query.
  RendezoMezo = b_.rendezoMezo;
  Irany = b_.irany;
  GenerateQuery();
  wwDBGrid1->setFocus();
  // Only the column changes; the row is the one GenerateQuery chose. An empty list has no valid
  // index and is left alone.
  if (!b_.kezdoOszlop.isEmpty() && wwDBGrid1->currentIndex().isValid())
    wwDBGrid1->setCurrentIndex(
        wwDBGrid1->Modell()->index(wwDBGrid1->currentIndex().row(), wwDBGrid1->MezoOszlop(b_.kezdoOszlop)));
}

void TListaAblak::FormActivate() { AblakPozicioIgazitas(this); }

// Reads the list again and brings everything that depends on it up to date. If Lekerdezes refuses,
// the grid is emptied but the later steps still run, so caption, totals and filter line match the
// empty list. The result is false after a refusal or a failed query.
bool TListaAblak::GenerateQuery() {
  // Override cursors are stacked and this one is taken off at the end, so an early return added in
  // between would leave the wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The filter's description and flag are reset before Lekerdezes and read after it, so conditions
  // of the previous run cannot mark the new list as filtered.
  SzuresLeiras.clear();
  SzuresAktiv = false;
  RegisterLekerdezes l;
  // The indexes noted here belong to the previous working set; the new one starts with none, and
  // Rendezes asks for them again as needed.
  indexeltMezok_.clear();
  bool ok = Lekerdezes(l);
  if (ok) {
    // The order on the window replaces whatever Lekerdezes put in, while the key field is filled
    // in only if it was left empty.
    l.rendezoMezo = RendezoMezo;
    l.csokkeno = Irany == QLatin1String("DESC");
    if (l.kulcs.isEmpty()) l.kulcs = b_.kulcs;
    l.rendezoIndex = b_.munkatablaIndex;
    // While this flag is up, oszlopValtozas does not store the columns, so the grid's own changes
    // cannot overwrite the user's layout.
    elrendezesBetoltes_ = true;
    ok = wwDBGrid1->Lekerdez(Kapcsolat(), l);
    elrendezesBetoltes_ = false;
    if (!ok) Figyelmeztetes(QStringLiteral("A lista lekérdezése nem sikerült!\r") + Kapcsolat().lastError());
  } else {
    wwDBGrid1->Modell()->clear();
  }
  elrendezesBetoltes_ = true;
  const QString elrendezes = RacsOszlopokBetolt(*wwDBGrid1, b_.racsNev);
  elrendezesBetoltes_ = false;
  RendezettsegfeliratFrissites();
  // Qt warns when arg() finds no place marker, hence the test. With 12 rows "Lista (%1)" becomes
  // "Lista (12)"; a caption without a marker is used as it stands.
  if (!b_.fejlec.isEmpty())
    Cim(b_.fejlec.contains(QLatin1String("%1")) ? b_.fejlec.arg(SorokSzama()) : b_.fejlec);
  // Decided before SzuresLeirasLezaras is handed the list, so nothing that call adds can turn an
  // unfiltered list into a filtered one.
  const bool szurt = SzuresAktiv || !SzuresLeiras.isEmpty();
  SzuresLeirasLezaras(SzuresLeiras);
  szurtlistajelzo->setToolTip(QStringLiteral("Szűrőfeltételek:\r") + SzuresLeiras.join(QStringLiteral("\r")));
  szurtlistajelzo->setVisible(szurt);
  labelszureskikapcs->setVisible(szurt);
  // Comes after the columns are restored, because the footer's label goes to the first column
  // visible on screen.
  OsszegekSzamitasa(l);
  if (SorokSzama() > 0) {
    // Without ugrasBeallitas the cursor goes to the first row. With it the user's setting decides:
    // "1" means the first row, anything else the last, which is index 39 in a list of 40.
    const bool elejere = !b_.ugrasBeallitas ||
                         RegistryOlvas(1, kBeallitasok, QStringLiteral("Számlák áttekintésénél ugrás az elejére"),
                                       QStringLiteral("0")) == QLatin1String("1");
    const int oszlop = wwDBGrid1->currentIndex().isValid() ? wwDBGrid1->currentIndex().column() : 0;
    wwDBGrid1->setCurrentIndex(wwDBGrid1->Modell()->index(elejere ? 0 : SorokSzama() - 1, oszlop));
  }
  // Taken once the cursor is in place, since the highlight is matched against this key.
  aktualisSorKulcs_ = AktualisKulcs();
  ListaElkeszult(elrendezes);
  QApplication::restoreOverrideCursor();
  return ok;
}

// Has the database add up the summed fields with the list's own table, condition and values, so
// the totals follow the filter. For an empty list no query is run. The footer is rewritten in
// either case, so no figure of an earlier list stays there.
void TListaAblak::OsszegekSzamitasa(const RegisterLekerdezes& l) {
  osszegek_.clear();
  if (b_.osszegMezok.isEmpty()) return;
  QStringList reszek;
  for (const QString& m : b_.osszegMezok)
    if (db::isSafeIdentifier(m)) reszek << QStringLiteral("sum(%1)").arg(m);
  // The table name is written into the SQL as text, so it must pass as an identifier first; the
  // values of the condition travel separately.
  if (SorokSzama() > 0 && db::isSafeIdentifier(l.tabla)) {
    QString sql = QStringLiteral("select ") + reszek.join(',') + QStringLiteral(" from ") + l.tabla;
    if (!l.feltetel.isEmpty()) sql += QStringLiteral(" where (") + l.feltetel + ')';
    auto q = Kapcsolat().select(sql, l.ertekek);
    if (q && q->next())
      for (int i = 0; i < b_.osszegMezok.size(); ++i) osszegek_.insert(b_.osszegMezok[i].toUpper(), q->value(i).toDouble());
  }
  // The totals go in before the label, because the loop below tells from the footer's text whether
  // a column already holds one.
  Lablec->Torles();
  const int tizedes = Munkamenet().VegosszegTizedes;
  for (const QString& m : b_.osszegMezok) LablecIras(m, SzamFormaz(tizedes, Osszeg(m)) + QStringLiteral(" Ft"));
  // The first column the user sees names the row, unless it holds a total itself.
  const QHeaderView* h = wwDBGrid1->horizontalHeader();
  // v is the place on screen and o the column's number in the model; they differ once the user has
  // moved a column. Only the first visible column is tried, so if it holds a total no label is
  // written.
  for (int v = 0; v < h->count(); ++v) {
    const int o = h->logicalIndex(v);
    if (wwDBGrid1->isColumnHidden(o)) continue;
    if (Lablec->Szoveg(o).isEmpty()) Lablec->Szoveg(o, QStringLiteral("Összesen:"));
    break;
  }
}

QString TListaAblak::LablecSzoveg(const QString& mezo) const { return Lablec->Szoveg(wwDBGrid1->MezoOszlop(mezo)); }

void TListaAblak::LablecIras(const QString& mezo, const QString& szoveg, Qt::Alignment igazitas) {
  Lablec->Szoveg(wwDBGrid1->MezoOszlop(mezo), szoveg, igazitas);
}

// A value that is no number becomes 0, which the callers take as "no row"; a record with key 0
// could be neither highlighted nor returned to.
int TListaAblak::AktualisKulcs() const { return wwDBGrid1->AktualisErtek(b_.kulcs).toInt(); }
int TListaAblak::SorokSzama() const { return wwDBGrid1->SorokSzama(); }

QString TListaAblak::MezoFelirat(const QString& mezo) const {
  for (const RacsMezo& m : wwDBGrid1->mezok())
    if (m.nev.compare(mezo, Qt::CaseInsensitive) == 0) return m.felirat;
  return QString();
}

// A field the grid does not know counts as not computed.
bool TListaAblak::Szamitott(const QString& mezo) const {
  for (const RacsMezo& m : wwDBGrid1->mezok())
    if (m.nev.compare(mezo, Qt::CaseInsensitive) == 0) return m.szamitott;
  return false;
}

// GenerateQuery moves the cursor to the first or last row, so the column is noted before it and
// the row is looked up by key after it. EmlekezettSor 0 leaves the cursor where GenerateQuery put
// it.
void TListaAblak::Frissites() {
  const QString oszlop = wwDBGrid1->AktualisMezo();
  GenerateQuery();
  if (EmlekezettSor != 0) wwDBGrid1->Pozicional(b_.kulcs, EmlekezettSor);
  if (!oszlop.isEmpty() && wwDBGrid1->currentIndex().isValid())
    wwDBGrid1->setCurrentIndex(wwDBGrid1->Modell()->index(wwDBGrid1->currentIndex().row(), wwDBGrid1->MezoOszlop(oszlop)));
  // The cursor may have moved since GenerateQuery stored the key.
  aktualisSorKulcs_ = AktualisKulcs();
  wwDBGrid1->setFocus();
}

void TListaAblak::FrissitActExecute() {
  // With an empty list the key remembered earlier is kept, so that row can be found again once the
  // list has rows.
  if (SorokSzama() > 0) EmlekezettSor = AktualisKulcs();
  Frissites();
}

void TListaAblak::SzuresKiActExecute() {
  SzuresAlaphelyzet();
  // The row is forgotten on purpose: the list without the filter opens where GenerateQuery puts
  // the cursor.
  EmlekezettSor = 0;
  Frissites();
}

void TListaAblak::wwDBGrid1TitleButtonClick(const QString& mezo) {
  if (Szamitott(mezo)) return;
  // RendezesValtas works out the new order in these copies; Rendezes then sets the members itself.
  QString m = RendezoMezo, i = Irany;
  RendezesValtas(mezo, m, i);
  Rendezes(m, i);
}

void TListaAblak::Rendezes(const QString& mezo, const QString& irany) {
  // Stored in upper case so that indexeltMezok_ recognises a column however its name was written.
  RendezoMezo = mezo.toUpper();
  Irany = irany;
  RendezettsegfeliratFrissites();
  // The open list in the new order, the cursor staying on its row: the count and the columns
  // stay, the row's place is found and the rows around it read from it.
  const RegisterLekerdezes& l = wwDBGrid1->Modell()->lekerdezes();
  // With no query open the new order is only noted, and the next GenerateQuery uses it.
  if (l.tabla.isEmpty()) return;
  // Once per column and working set: asking again would still cost a write on some engines.
  if (b_.munkatablaIndex && !indexeltMezok_.contains(RendezoMezo)) {
    Kapcsolat().createSortIndex(l.tabla, RendezoMezo, nullptr, b_.kulcs);
    indexeltMezok_.insert(RendezoMezo);
  }
  elrendezesBetoltes_ = true;
  const bool ok = wwDBGrid1->Atrendez(RendezoMezo, Irany == QLatin1String("DESC"));
  elrendezesBetoltes_ = false;
  if (!ok) Figyelmeztetes(QStringLiteral("A lista lekérdezése nem sikerült!\r") + Kapcsolat().lastError());
  // If the cursor ended on another row, the highlight has to follow it.
  aktualisSorKulcs_ = AktualisKulcs();
}

// Writes the sort caption and fills the menu for the order now in force. The menu's actions carry
// the field name in their tooltip and the direction in their text, so the "(csökkenő)" looked for
// here must match what RendezesMenu writes; any other text sorts ascending.
void TListaAblak::RendezettsegfeliratFrissites() {
  SorrendFelirat->setText(MezoFelirat(RendezoMezo) + QStringLiteral(" szerint ") +
                          (Irany == QLatin1String("ASC") ? QStringLiteral("növekvő") : QStringLiteral("csökkenő")));
  RendezesMenu(RendezPopup, wwDBGrid1->mezok(), RendezoMezo, Irany, [this](QAction* a) {
    Rendezes(a->toolTip(), a->text().contains(QStringLiteral("(csökkenő)")) ? QStringLiteral("DESC") : QStringLiteral("ASC"));
  });
}

// Runs when the search box gets the focus and takes the grid's current column as the one to
// search. A computed column makes the box read-only, which KeresoKarakter and KeresoMezoExit check
// before they search.
void TListaAblak::KeresoMezoEnter() {
  const QString oszlop = wwDBGrid1->AktualisMezo();
  if (oszlop.isEmpty()) return;
  if (Szamitott(oszlop)) {
    KeresoMezo->setReadOnly(true);
    KeresoMezo->clear();
    KeresesInfoLabel->setText(QStringLiteral("(FIGYELEM! A(z) ") + MezoFelirat(oszlop) +
                              QStringLiteral(" oszlopban a keresés funkció nem használható!)"));
    return;
  }
  KeresoMezo->setReadOnly(false);
  // The list is sorted by the searched column only when a search is typed: Tab passing through
  // the box leaves the order (and the row) as they were.
  keresoOszlop_ = oszlop;
  const QString felirat = MezoFelirat(oszlop);
  KeresesInfoLabel->setText(felirat.isEmpty() ? QString() : QStringLiteral("(Keresés ") + felirat + QStringLiteral(" szerint.)"));
}

// The first non-empty text sorts the list by the column noted on entry, then forgets that column.
// With the list ordered by NEV and the cursor in VAROS, typing "b" sorts by VAROS and looks for
// "b"; going on to "bu" only searches, in RendezoMezo, which is VAROS by now.
void TListaAblak::KeresesAlkalmazas(const QString& szoveg) {
  if (!szoveg.isEmpty() && !keresoOszlop_.isEmpty()) {
    if (keresoOszlop_.compare(RendezoMezo, Qt::CaseInsensitive) != 0) Rendezes(keresoOszlop_, QStringLiteral("ASC"));
    keresoOszlop_.clear();
  }
  // A quick filter is given the empty text too, so it learns that the box was emptied; a search
  // has nothing to look for then.
  if (VillamSzuresMezo()) VillamSzures(szoveg);
  else if (!szoveg.isEmpty()) wwDBGrid1->Keres(RendezoMezo, szoveg);
}

// Runs when the search box loses the focus, and leaves it empty with the general hint for the next
// search.
void TListaAblak::KeresoMezoExit() {
  // A quick filter stays as typed; a search goes to its row once more.
  if (!KeresoMezo->text().isEmpty() && !KeresoMezo->isReadOnly() && !VillamSzuresMezo())
    wwDBGrid1->Keres(RendezoMezo, KeresoMezo->text());
  KeresoMezo->clear();
  KeresesInfoLabel->setText(kKeresesTipp);
  keresoOszlop_.clear();
  aktualisSorKulcs_ = AktualisKulcs();
}

// Carries a key typed in the grid over to the search box as the first character of a search.
void TListaAblak::KeresoKarakter(const QString& szoveg) {
  KeresoMezo->setFocus();  // runs KeresoMezoEnter (sort column, hint)
  if (KeresoMezo->isReadOnly()) return;
  KeresoMezo->setText(szoveg);
  KeresoMezo->setCursorPosition(int(szoveg.size()));
  // setText raises no textEdited, so the search has to be started by hand.
  KeresesAlkalmazas(szoveg);
  // A window being opened gives its focused field a Tab focus afterwards, which selects its whole
  // text: the next key would then replace what was typed instead of going on with it.
  QTimer::singleShot(0, KeresoMezo, [m = KeresoMezo] {
    m->deselect();
    m->end(false);
  });
}

// Handles the keys and focus changes of the grid and the search box. Focus events are acted on but
// passed on, as both widgets need them too; a key that is dealt with here is consumed and so does
// not reach TAblak's handling of Enter and Esc.
bool TListaAblak::eventFilter(QObject* o, QEvent* e) {
  if (o == KeresoMezo) {
    if (e->type() == QEvent::FocusIn) KeresoMezoEnter();
    if (e->type() == QEvent::FocusOut) KeresoMezoExit();
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      // Enter and Esc end the search (Esc does not close the window from here).
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape) {
        // Moving the focus runs KeresoMezoExit, which repeats the search. So the key read in the
        // next step is that of the row found.
        wwDBGrid1->setFocus();
        // In a picker window Enter chooses the found row at once, provided there is one; Esc only
        // leaves the box.
        if (k->key() != Qt::Key_Escape && ValasztoAblak() && AktualisKulcs() != 0) AlapMuvelet();
        return true;
      }
      if (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) {
        wwDBGrid1->setFocus();
        // The same key is handed to the grid, so one press both leaves the box and moves the
        // cursor.
        QApplication::sendEvent(wwDBGrid1, e);
        return true;
      }
    }
  }
  if (o == wwDBGrid1 && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Enter on the numeric keypad carries KeypadModifier, so that one is ignored; with Shift, Ctrl
    // or Alt the key is not taken here.
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & ~Qt::KeypadModifier)) {
      AlapMuvelet();
      return true;
    }
    if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && KeresoKaraktere(k->text())) {
      KeresoKarakter(k->text());
      return true;
    }
  }
  if (o == wwDBGrid1 && e->type() == QEvent::FocusIn) aktualisSorKulcs_ = AktualisKulcs();
  if (o == wwDBGrid1 && e->type() == QEvent::KeyRelease) {
    const int k = AktualisKulcs();
    // By the time the key is released the cursor has moved. The whole viewport is repainted
    // because two rows change colour, the one left and the one reached.
    if (k != aktualisSorKulcs_) {
      aktualisSorKulcs_ = k;
      wwDBGrid1->viewport()->update();
    }
  }
  return TAblak::eventFilter(o, e);
}

void TListaAblak::ExcelActExecute() {
  if (SorokSzama() == 0 || b_.xlsFajlnev.isEmpty()) return;
  // An empty listaJog means the export needs no right; a missing right ends it without a message
  // from here.
  if (!b_.listaJog.isEmpty() && !Jogosultsag(b_.listaJog)) return;
  const QString mappa = RegistryOlvas(1, kBeallitasok, QStringLiteral("XLS path"), QDir::homePath());
  const QString fajl = platform::DialogService::instance().saveFileName(QStringLiteral("Fájlnév megadása"),
                                                     QDir(mappa).filePath(b_.xlsFajlnev + QStringLiteral(".xls")),
                                                     platform::qtFilter(QStringLiteral("Excel fájlok|*.xls")));
  if (fajl.isEmpty()) return;
  QString teljes = fajl;
  // A name typed without an extension gets one: "lista" becomes "lista.xls".
  if (QFileInfo(teljes).suffix().isEmpty()) teljes += QStringLiteral(".xls");
  // The folder is stored before the file is written, so it is offered next time even if the export
  // fails.
  RegistryIr(1, kBeallitasok, QStringLiteral("XLS path"), QFileInfo(teljes).absolutePath());
  const bool ok = XLSKeszites(teljes);
  // With no current cell the column is -1, which qMax turns into 0.
  if (SorokSzama() > 0) wwDBGrid1->setCurrentIndex(wwDBGrid1->Modell()->index(0, qMax(0, wwDBGrid1->currentIndex().column())));
  if (ok && Kerdes(QStringLiteral("Szeretné most megnyitni az XLS táblázatot?")))
    QDesktopServices::openUrl(QUrl::fromLocalFile(teljes));
}

QList<RacsMezo> TListaAblak::ExportOszlopok() const {
  QList<RacsMezo> oszlopok;
  for (const RacsMezo& m : wwDBGrid1->mezok())
    if (m.lathato) oszlopok << m;
  return oszlopok;
}

// Writes the captions, the rows and a line of totals, and returns whether the file was saved. Two
// ways of counting meet here: the cell setters count rows from 0, while ranges and formulas given
// as text count from 1. Grid row 0 is therefore row 1 for setNumber but "A2" in a range, which is
// why r + 1 and r + 2 stand side by side.
bool TListaAblak::XLSKeszites(const QString& fajl) {
  KeresoPanel->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  xls::Workbook wb(QStringLiteral("Munka1"));
  xls::Worksheet& ws = wb.sheet();
  const QList<RacsMezo> oszlopok = ExportOszlopok();
  QList<MezoFajta> fajtak;
  for (int c = 0; c < oszlopok.size(); ++c) {
    const RacsMezo& m = oszlopok[c];
    const MezoFajta f = Fajta(m.nev);
    fajtak << f;
    const QString betu = xls::columnLetters(c);
    ws.setText(0, c, m.felirat);
    if (PenzFajta(f)) {
      ws.setColumnNumberFormat(betu, SzamMaszk(Tizedesek(f)) + QStringLiteral(" [$Ft]"));
      ws.setColumnAlignment(betu, xls::Igazitas::Jobbra);
    } else if (f == MezoFajta::Szam) {
      ws.setColumnAlignment(betu, xls::Igazitas::Jobbra);
    } else if (f == MezoFajta::Szazalek) {
      ws.setColumnNumberFormat(betu, QStringLiteral("0.00%"));
      ws.setColumnAlignment(betu, xls::Igazitas::Jobbra);
    } else if (f == MezoFajta::Datum) {
      ws.setColumnNumberFormat(betu, QStringLiteral("yyyy.mm.dd."));
      ws.setColumnAlignment(betu, xls::Igazitas::Kozepre);
    }
  }
  const int n = SorokSzama();
  // Captions take the first sheet row and totals the one after the data, so 65534 rows end at row
  // 65536, the last one an .xls sheet can hold.
  bool ok = !oszlopok.isEmpty() && n <= 65534;
  if (ok) {
    const QString utolso = xls::columnLetters(int(oszlopok.size()) - 1);
    ws.setBold(QStringLiteral("A1:") + utolso + QStringLiteral("1"));
    for (int r = 0; r < n; ++r) {
      for (int c = 0; c < oszlopok.size(); ++c) {
        const QVariant v = ExportErtek(oszlopok[c].nev, wwDBGrid1->Ertek(r, oszlopok[c].nev));
        // A null leaves the cell empty instead of writing 0.
        if (v.isNull()) continue;
        MezoFajta f = fajtak[c];
        // A column without a kind is judged cell by cell from the value's type. Only the local
        // copy changes; ExportOsszegzett is still given the column's own kind.
        if (f == MezoFajta::Automatikus) {
          const int t = v.metaType().id();
          if (t == QMetaType::QDate || t == QMetaType::QDateTime) f = MezoFajta::Datum;
          else if (t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::UInt ||
                   t == QMetaType::ULongLong)
            f = MezoFajta::Szam;
        }
        if (f == MezoFajta::Szam || PenzFajta(f)) {
          ws.setNumber(r + 1, c, v.toDouble());
        } else if (f == MezoFajta::Szazalek) {
          // The value is in percent, but the 0.00% format multiplies by 100 for display: 27 is
          // written as 0.27 and shown as 27.00%.
          ws.setNumber(r + 1, c, v.toDouble() / 100);
        } else if (f == MezoFajta::Datum) {
          QDateTime dt;
          Datumbol(v, dt);
          // A date that cannot be read is kept as text. Midnight is taken to mean that the value
          // has no time part.
          if (!dt.isValid()) ws.setText(r + 1, c, v.toString());
          else if (dt.time() == QTime(0, 0)) ws.setDate(r + 1, c, dt.date());
          else ws.setDateTime(r + 1, c, dt);
        } else {
          ws.setText(r + 1, c, v.toString());
        }
      }
      const QColor szin = ExportSorSzin(r);
      // An invalid colour means no fill. The mask removes the alpha byte of QRgb, so 0xFFFFE0C0 is
      // passed as 0xFFE0C0.
      if (szin.isValid()) ws.setFill(QStringLiteral("A%1:").arg(r + 2) + utolso + QString::number(r + 2), szin.rgb() & 0xFFFFFF);
    }
    bool osszegSor = false;
    for (int c = 0; c < oszlopok.size(); ++c) {
      // A column that is not summed may still put a text of its own into the totals line.
      if (!ExportOsszegzett(oszlopok[c].nev, fajtak[c])) {
        const QString szoveg = ExportOsszegSzoveg(oszlopok[c].nev);
        if (!szoveg.isEmpty()) ws.setText(n + 1, c, szoveg);
        continue;
      }
      const QString betu = xls::columnLetters(c);
      // With 10 rows, column C gets =SUM(C2:C11) in cell C12. Being a formula, the total follows
      // later edits of the sheet.
      ws.setFormula(betu + QString::number(n + 2), QStringLiteral("=SUM(") + betu + QStringLiteral("2:") + betu + QString::number(n + 1) + ')' );
      osszegSor = true;
    }
    if (osszegSor) ws.setBold(QStringLiteral("A%1:").arg(n + 2) + utolso + QString::number(n + 2));
    ws.autoFitColumns();
  }
  QString hiba;
  const bool mentve = ok && wb.save(fajl, &hiba);
  QApplication::restoreOverrideCursor();
  KeresoPanel->setEnabled(true);
  if (!ok)
    Figyelmeztetes(QStringLiteral("Hiba történt az Excel fájl elkészítése közben!"));
  else if (!mentve)
    Figyelmeztetes(QStringLiteral("Az Excel fájl mentése nem sikerült! Valószínűleg egy másik alkalmazás is kapcsolódik a "
                                  "fájlhoz, vagy nincs jogosultsága a mentéshez!"));
  return mentve;
}

// Exports the list, first reading it again in its extended form if kell is set. The flag belongs
// to the caller and is raised before Frissites, so that it already holds when the query is put
// together. It is dropped after the export without another reading, so the grid keeps the extended
// rows until its next refresh.
void TListaAblak::BovitettExport(bool& bovitett, bool kell) {
  if (kell) {
    bovitett = true;
    EmlekezettSor = AktualisKulcs();
    Frissites();
  }
  TListaAblak::ExcelActExecute();  // the frame's own export, not a member's menu
  bovitett = false;
}

// Adds a column to an export unless one of that name is already there, in either case of letters,
// so a visible column is not written twice. Only name and caption are set; the other fields of
// RacsMezo keep their defaults.
void TListaAblak::ExportOszlop(QList<RacsMezo>& oszlopok, const QString& nev, const QString& felirat) {
  for (const RacsMezo& m : oszlopok)
    if (m.nev.compare(nev, Qt::CaseInsensitive) == 0) return;
  RacsMezo m;
  m.nev = nev;
  m.felirat = felirat;
  oszlopok << m;
}
