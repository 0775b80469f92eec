/*
 * Carries an Excel import through four pages: file and rows, column choice, log, preview.
 * TovabbBtnClick drives it: the choices of the first two pages are stored as settings, then
 * TablazatBeolvasasa turns sheet rows into the maps of sorok_, copies them into the temporary
 * table tabla_ and shows that in the grid. Veglegesites wraps the final write in a transaction,
 * and VerziosFrissites updates records from sorok_. MezokLetrehozasa has to run before the form is
 * shown, because it creates the column lists that FormShow loads and the cell readers look up.
 * foglalt_ blocks the navigation while reading or writing is under way.
 */
#include "masterdata/importvarazslo.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>

#include "platform/db/connection.h"

#include "core/common.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "core/sqlhelpers.h"
#include "invoicing/bizonylatkeresok.h"
#include "platform/dialogs/dialogservice.h"
#include "platform/xls/workbook.h"

namespace {

QLabel* FigyelmeztetoDoboz(QWidget* szulo, const QString& szoveg) {
  auto* l = new QLabel(QStringLiteral("<b>FIGYELMEZTETÉS!</b> ") + szoveg, szulo);
  l->setWordWrap(true);
  l->setObjectName(QStringLiteral("FigyelmeztetesDoboz"));
  l->setMargin(6);
  const QColor hatter = WindowsSzin(Munkamenet().SzinFigyelmeztetes);
  const QColor keret = WindowsSzin(Munkamenet().SzinFigyelmeztetesKeret);
  l->setStyleSheet(QStringLiteral("QLabel#FigyelmeztetesDoboz { background: %1; color: black; border: 1px dotted %2; }")
                       .arg(hatter.name(), keret.name()));
  return l;
}

// A number typed as text: blanks (also non-breaking ones) as thousands separators, a decimal
// comma or point.
std::optional<double> SzamSzovegbol(QString s) {
  // "1 234,5" becomes 1234.5, while "1.234,5" turns into 1.234.5, which is no number and gives
  // nothing.
  s.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).remove(QChar(0x202F));
  s.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = s.toDouble(&ok);
  if (!ok || !qIsFinite(v)) return std::nullopt;
  return v;
}

}  // namespace

TImportVarazslo::TImportVarazslo(const QString& objectName, const QString& szekcio, QChar mod, QWidget* parent)
    : TAblak(objectName, parent), ImportMod(mod), szekcio_(szekcio) {
  AblakElrendezes(Elrendezes::Pozicio);
  FejlecKep(QStringLiteral("BigXlsImport"));
  QWidget* t = Tartalom();
  OldalCim = new QLabel(t);
  OldalCim->setObjectName(QStringLiteral("OldalCim"));
  QFont f = OldalCim->font();
  f.setBold(true);
  OldalCim->setFont(f);
  TartalomLayout()->addWidget(OldalCim);
  ImportFolyamatjelzo = new QLabel(t);
  ImportFolyamatjelzo->setObjectName(QStringLiteral("ImportFolyamatjelzo"));
  TartalomLayout()->addWidget(ImportFolyamatjelzo);
  PageControl1 = new QStackedWidget(t);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  TartalomLayout()->addWidget(PageControl1, 1);

  // Page 1: the workbook and the rows.
  auto* p1 = new QWidget(PageControl1);
  auto* l1 = new QVBoxLayout(p1);
  FejlecInfo = new QLabel(p1);
  FejlecInfo->setObjectName(QStringLiteral("FejlecInfo"));
  l1->addWidget(FejlecInfo);
  oldal1_ = new QGridLayout;
  EditXLSFile = new QLineEdit(p1);
  EditXLSFile->setObjectName(QStringLiteral("EditXLSFile"));
  EditXLSFile->setMinimumWidth(420);
  TallozBtn = new QPushButton(QStringLiteral("T&allózás"), p1);
  TallozBtn->setObjectName(QStringLiteral("TallozBtn"));
  TallozBtn->setAutoDefault(false);
  auto* fajlCimke = new QLabel(QStringLiteral("A táblázat (XLS fájl) elérési útja:"), p1);
  fajlCimke->setBuddy(EditXLSFile);
  oldal1_->addWidget(fajlCimke, 0, 0);
  auto* fajlSor = new QHBoxLayout;
  fajlSor->addWidget(EditXLSFile, 1);
  fajlSor->addWidget(TallozBtn);
  oldal1_->addLayout(fajlSor, 0, 1, 1, 2);
  const auto sorMezo = [p1](const QString& nev) {
    auto* e = new QLineEdit(p1);
    e->setObjectName(nev);
    e->setMaxLength(5);
    e->setMaximumWidth(80);
    // Zero can be typed and the field left empty; the editingFinished handler and the Next button
    // turn such values into 1.
    e->setValidator(new QIntValidator(0, 99999, e));
    e->setContextMenuPolicy(Qt::NoContextMenu);
    return e;
  };
  EditInduloSor = sorMezo(QStringLiteral("EditInduloSor"));
  EditZaroSor = sorMezo(QStringLiteral("EditZaroSor"));
  auto* induloCimke = new QLabel(QStringLiteral("A táblázat &első beolvasandó sora:"), p1);
  induloCimke->setBuddy(EditInduloSor);
  auto* zaroCimke = new QLabel(QStringLiteral("A táblázat &utolsó beolvasandó sora:"), p1);
  zaroCimke->setBuddy(EditZaroSor);
  oldal1_->addWidget(induloCimke, 1, 0);
  oldal1_->addWidget(EditInduloSor, 1, 1, Qt::AlignLeft);
  oldal1_->addWidget(zaroCimke, 2, 0);
  oldal1_->addWidget(EditZaroSor, 2, 1, Qt::AlignLeft);
  OszlopAzo = OszlopLista(p1, QStringLiteral("OszlopAzo"));
  OszlopAzoLabel = new QLabel(p1);
  OszlopAzoLabel->setBuddy(OszlopAzo);
  oldal1_->setColumnStretch(2, 1);
  l1->addLayout(oldal1_);
  l1->addStretch(1);
  l1->addWidget(FigyelmeztetoDoboz(
      p1, QStringLiteral("Csak a munkafüzet első munkalapja kerül beolvasásra, hagyományos XLS (Excel 97-2003) formátumban.")));
  PageControl1->addWidget(p1);

  // Page 2: the columns.
  auto* p2 = new QWidget(PageControl1);
  oldal2_ = new QGridLayout(p2);
  oldal2_->setVerticalSpacing(3);
  PageControl1->addWidget(p2);

  // Page 3: the log.
  auto* p3 = new QWidget(PageControl1);
  auto* l3 = new QVBoxLayout(p3);
  auto* hibaCimke = new QLabel(QStringLiteral("Hibák, figyelmeztetések:"), p3);
  l3->addWidget(hibaCimke);
  HibaMemo = new QPlainTextEdit(p3);
  HibaMemo->setObjectName(QStringLiteral("HibaMemo"));
  HibaMemo->setReadOnly(true);
  HibaMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  hibaCimke->setBuddy(HibaMemo);
  l3->addWidget(HibaMemo, 1);
  PageControl1->addWidget(p3);

  // Page 4: the preview.
  auto* p4 = new QWidget(PageControl1);
  auto* l4 = new QVBoxLayout(p4);
  wwDBGrid1 = new RegisterGrid(p4);
  wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
  // The palette's current-row colour on the row the cursor stands on (none while it is white).
  wwDBGrid1->Modell()->sorSzin = [this](int sor) {
    const TColor szin = Munkamenet().SzinAktualisSor;
    return szin != 0xFFFFFF && wwDBGrid1->currentIndex().row() == sor ? WindowsSzin(szin) : QColor();
  };
  // sorSzin depends on the current row, so the whole viewport is repainted when it moves;
  // otherwise the row left behind could keep its colour.
  if (wwDBGrid1->selectionModel())
    connect(wwDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, wwDBGrid1->viewport(),
            qOverload<>(&QWidget::update));
  l4->addWidget(wwDBGrid1, 1);
  l4->addWidget(FigyelmeztetoDoboz(p4, QStringLiteral("A beemelés nem visszavonható! A \"Tovább\" gomb megnyomása után az "
                                                      "előnézetben látható sorok rögzítésre kerülnek.")));
  PageControl1->addWidget(p4);

  VisszaBtn = Gomb(QStringLiteral("VisszaBtn"), QStringLiteral("&Vissza [Alt+V]"), QKeySequence(), QStringLiteral("Elozo"));
  TovabbBtn =
      Gomb(QStringLiteral("TovabbBtn"), QStringLiteral("&Tovább [Alt+T]"), QKeySequence(), QStringLiteral("GreenKovetkezo"));
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  if (!Munkamenet().EnterNavigacio) MegerositoGomb(TovabbBtn);
  connect(TovabbBtn, &QPushButton::clicked, this, &TImportVarazslo::TovabbBtnClick);
  connect(VisszaBtn, &QPushButton::clicked, this, &TImportVarazslo::VisszaBtnClick);
  connect(MegseBtn, &QPushButton::clicked, this, &TImportVarazslo::reject);
  connect(TallozBtn, &QPushButton::clicked, this, &TImportVarazslo::TallozBtnClick);
  for (QLineEdit* e : {EditInduloSor, EditZaroSor})
    connect(e, &QLineEdit::editingFinished, this, [e] {
      bool ok = false;
      if (e->text().toInt(&ok) < 1 || !ok) e->setText(QStringLiteral("1"));
    });
  // Every "form" in the lower-cased name is removed, so XyzForm gives tempxyz. Two forms with the
  // same object name would use the same table name.
  tabla_ = objectName.toLower().remove(QStringLiteral("form")).prepend(QStringLiteral("temp"));
}

// Also covers a form destroyed without FormClose having run; the main connection lives on, and the
// table could outlive the form.
TImportVarazslo::~TImportVarazslo() { TempTablaTorles(Kapcsolat(), tabla_); }

db::Connection& TImportVarazslo::Kapcsolat() const { return DataModule1().MainConnection; }

// Item 0 is the blank entry, so the index of a letter is its column number counted from 1: A is 1,
// C is 3. The cell readers and the checks for a chosen column rely on this.
QComboBox* TImportVarazslo::OszlopLista(QWidget* szulo, const QString& nev) {
  auto* c = new QComboBox(szulo);
  c->setObjectName(nev);
  c->addItem(QStringLiteral(" "));
  // IW is the end mark and is not added; the last letter is IV, column 9 * 26 + 22 = 256, the
  // widest an XLS sheet can be.
  for (QString betu = QStringLiteral("A"); betu != QLatin1String("IW"); betu = KovetkezoOszlopBetu(betu)) c->addItem(betu);
  c->setMaxVisibleItems(20);
  c->setMinimumWidth(64);
  return c;
}

// The order of mezok matters: fields of one group have to follow each other to share a heading,
// and the first field is the one required when new rows are imported.
void TImportVarazslo::MezokLetrehozasa(const QList<Mezo>& mezok) {
  mezok_ = mezok;
  QWidget* p2 = PageControl1->widget(1);
  // Groups fill the left half of the page, then the right one.
  int osszes = 0;
  QString elozo;
  // Counts the grid rows needed: one for each field and one more where the group changes.
  for (const Mezo& m : mezok) osszes += 1 + (m.csoport != elozo ? 1 : 0), elozo = m.csoport;
  int sor = 0, hasab = 0;
  elozo.clear();
  bool elso = true;
  for (const Mezo& m : mezok) {
    if (elso || m.csoport != elozo) {
      // The right half opens only at the start of a group, so a run of fields under one heading is
      // not split. With 20 fields in 3 named groups osszes is 23, and the first group to start at
      // row 11 or later moves over.
      if (!elso && hasab == 0 && osszes > 16 && sor >= osszes / 2) hasab = 1, sor = 0;
      if (!m.csoport.isEmpty()) {
        auto* h = new QLabel(QStringLiteral("<b>") + m.csoport + QStringLiteral("</b>"), p2);
        // Each half takes three grid columns, for label, list and note, so the right one starts at
        // column 3.
        oldal2_->addWidget(h, sor++, hasab * 3, 1, 3);
      }
      elozo = m.csoport;
      elso = false;
    }
    QComboBox* c = OszlopLista(p2, m.regNev);
    auto* l = new QLabel(m.felirat, p2);
    l->setObjectName(m.regNev + QStringLiteral("Label"));
    l->setBuddy(c);
    oldal2_->addWidget(l, sor, hasab * 3);
    oldal2_->addWidget(c, sor, hasab * 3 + 1);
    if (!m.megjegyzes.isEmpty()) {
      auto* n = new QLabel(m.megjegyzes, p2);
      n->setObjectName(m.regNev + QStringLiteral("Megjegyzes"));
      QFont f = n->font();
      f.setPointSizeF(f.pointSizeF() * 0.85);
      n->setFont(f);
      oldal2_->addWidget(n, sor, hasab * 3 + 2);
    }
    ++sor;
    oszlopok_.insert(m.kulcs, c);
  }
  // The pointers refer to the elements of the member mezok_ and not of the parameter, which may be
  // gone after the call. Changing mezok_ later could leave them dangling.
  for (const Mezo& m : mezok_) mezoIndex_.insert(m.kulcs, &m);
  oldal2_->setRowStretch(oldal2_->rowCount(), 1);
  oldal2_->setColumnStretch(2, 1);
  oldal2_->setColumnStretch(5, 1);
}

void TImportVarazslo::OszlopBetoltes(QComboBox* c, const QString& regNev, const QString& alapertek) {
  const QString v = RegistryOlvas(1, szekcio_, regNev, alapertek).trimmed().toUpper();
  const int i = v.isEmpty() ? -1 : c->findText(v, Qt::MatchFixedString);
  // A stored letter that is not in the list leaves the box without a selection (-1), an empty
  // setting selects the blank entry (0). Both count as no column, since the code tests for an
  // index above 0.
  c->setCurrentIndex(i > 0 ? i : (v.isEmpty() ? 0 : -1));
}

void TImportVarazslo::OszlopMentes(QComboBox* c, const QString& regNev) {
  Iras(regNev, c->currentIndex() > 0 ? c->currentText() : QString());
}

void TImportVarazslo::Iras(const QString& nev, const QString& ertek) {
  // Each write rewrites the settings file: unchanged values are left alone.
  const QString hianyzik = QStringLiteral("\x01");
  // Reading with a default that ordinary input does not contain tells a missing entry from an
  // empty one, so an empty value is also written the first time.
  if (RegistryOlvas(1, szekcio_, nev, hianyzik) != ertek) RegistryIr(1, szekcio_, nev, ertek);
}

void TImportVarazslo::FormShow() {
  // 555 pixels at 96 dpi; 120 dpi gives 693 after the integer division.
  setMinimumWidth(555 * logicalDpiX() / 96);
  EditXLSFile->setText(RegistryOlvas(1, szekcio_, QStringLiteral("XLSutvonal-file"), QString()));
  EditInduloSor->setText(RegistryOlvas(1, szekcio_, QStringLiteral("Indulosor"), QStringLiteral("2")));
  EditZaroSor->setText(RegistryOlvas(1, szekcio_, QStringLiteral("Zarosor"), QStringLiteral("2")));
  for (const Mezo& m : mezok_) OszlopBetoltes(oszlopok_.value(m.kulcs), m.regNev);
  if (Frissites()) OszlopBetoltes(OszlopAzo, QStringLiteral("OszlopAzo"), QStringLiteral("A"));
  OszlopAzo->setVisible(Frissites());
  OszlopAzoLabel->setVisible(Frissites());
  MezokElerhetosege();
  oldalra(0);
  TallozBtn->setFocus();
}

void TImportVarazslo::FormClose() {
  TempTablaTorles(Kapcsolat(), tabla_);
  wwDBGrid1->Modell()->clear();
}

void TImportVarazslo::reject() {
  // The progress display handles events in the middle of reading and writing, so closing has to be
  // refused until that work has finished.
  if (foglalt_) return;
  TAblak::reject();
}

int TImportVarazslo::Oldal() const { return PageControl1->currentIndex(); }

// oldal counts from 0 and must stay within 0 to 3, the titles available. The progress label
// belongs to the log and preview pages.
void TImportVarazslo::oldalra(int oldal) {
  static const char* cimek[] = {"1. lépés: Táblázat megadása", "2. lépés: Beállítások megadása",
                                "3. lépés: Táblázat adatainak ellenőrzése",
                                "4. lépés: Beemelni kívánt adatok megtekintése (előnézet)"};
  PageControl1->setCurrentIndex(oldal);
  OldalCim->setText(QString::fromUtf8(cimek[oldal]));
  VisszaBtn->setVisible(oldal > 0);
  ImportFolyamatjelzo->setVisible(oldal >= 2);
}

void TImportVarazslo::TallozBtnClick() {
  const QString fajl = platform::DialogService::instance().openFileName(
      QStringLiteral("Fájlnév megadása"), FajlKonyvtara(EditXLSFile->text()), platform::qtFilter(QStringLiteral("Excel fájlok|*.xls")));
  if (fajl.isEmpty()) return;
  EditXLSFile->setText(fajl);
  focusNextChild();
}

// True means that the column is missing and the user has been told. The page of the list is turned
// up first, so that the list can take the focus; this relies on the list being a direct child of
// its page.
bool TImportVarazslo::OszlopHianyzik(QComboBox* c) {
  if (c->currentIndex() > 0) return false;
  PageControl1->setCurrentWidget(c->parentWidget());
  c->setFocus();
  Figyelmeztetes(QStringLiteral("Kérem, adja meg az oszlop betűjelét!"));
  return true;
}

void TImportVarazslo::Foglalas(bool foglalt) {
  // Qt stacks override cursors, so each set needs one restore; ignoring a repeated value keeps the
  // two in balance.
  if (foglalt == foglalt_) return;
  foglalt_ = foglalt;
  if (foglalt)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

// Checks the current page and moves on. On the first two pages nothing is stored until the checks
// have passed, so a refused step leaves the old settings as they were.
void TImportVarazslo::TovabbBtnClick() {
  if (foglalt_) return;
  switch (Oldal()) {
    case 0: {
      const QString ut = EditXLSFile->text().trimmed();
      const auto hiba = [this](const QString& s) {
        Figyelmeztetes(s);
        TallozBtn->setFocus();
      };
      if (ut.isEmpty()) return hiba(QStringLiteral("Kérem, adja meg, hogy mely Excel fájl adatait szeretné beemelni!"));
      if (!QFileInfo(ut).isFile()) return hiba(QStringLiteral("A megadott fájl nem található!"));
      // The last four characters separate the cases: lista.xls ends in .XLS, lista.xlsx in XLSX
      // without the dot.
      const QString vege = ut.toUpper().right(4);
      if (vege != QLatin1String(".XLS")) {
        if (vege == QLatin1String("XLSX"))
          return hiba(QStringLiteral("A megadott fájl nem XLS, hanem XLSX formátumú!\rNyissa meg az állományt egy "
                                     "táblázatkezelőben és a Mentés másként funkciót használva mentse le a táblázatot "
                                     "hagyományos XLS formátumban!"));
        return hiba(QStringLiteral("A megadott fájl nem Excel (XLS) formátumú!"));
      }
      if (Frissites() && OszlopHianyzik(OszlopAzo)) return;
      if (!Oldal1Ellenorzes()) return;
      for (QLineEdit* e : {EditInduloSor, EditZaroSor})
        if (e->text().toInt() < 1) e->setText(QStringLiteral("1"));
      Iras(QStringLiteral("XLSutvonal-file"), ut);
      Iras(QStringLiteral("Indulosor"), EditInduloSor->text());
      Iras(QStringLiteral("Zarosor"), EditZaroSor->text());
      if (Frissites()) OszlopMentes(OszlopAzo, QStringLiteral("OszlopAzo"));
      Oldal1Mentes();
      oldalra(1);
      if (!mezok_.isEmpty()) oszlopok_.value(mezok_.first().kulcs)->setFocus();
      return;
    }
    case 1:
      // New rows need their name: the first field.
      if (!Frissites() && !mezok_.isEmpty() && OszlopHianyzik(oszlopok_.value(mezok_.first().kulcs))) return;
      for (const Mezo& m : mezok_) {
        QComboBox* c = oszlopok_.value(m.kulcs);
        // A hidden list is passed over, so its stored setting stays as it was.
        if (!c->isHidden()) OszlopMentes(c, m.regNev);
      }
      oldalra(2);
      TablazatBeolvasasa();
      // An empty log needs no look from the user, so the nested call acts as a click on the log
      // page and opens the preview. TablazatBeolvasasa has already released foglalt_; otherwise
      // this call would return at once.
      if (naplo_.isEmpty()) TovabbBtnClick();
      return;
    case 2:
      if (!naplo_.isEmpty() &&
          !Kerdes(QStringLiteral("A feltárt hibák ellenére biztos benne, hogy folytatja az adatok beemelését?")))
        return;
      oldalra(3);
      ImportFolyamatjelzoalaphelyzet();
      Oldal4Megjelenites();
      if (isVisible()) setWindowState(windowState() | Qt::WindowMaximized);
      return;
    case 3:
      if (ImportalasVeglegesitese()) {
        accept();
        return;
      }
      // The form stays on the preview after a refusal or a failure, and the label gets back the
      // row count that the progress text may have replaced.
      wwDBGrid1->setFocus();
      ImportFolyamatjelzoalaphelyzet();
      return;
  }
}

// Back from the preview stops at the log even if Next had skipped it. Next from there shows the
// rows already held; only going back to the columns and on again rereads the workbook.
void TImportVarazslo::VisszaBtnClick() {
  if (foglalt_ || Oldal() == 0) return;
  if (Oldal() == 3) setWindowState(windowState() & ~Qt::WindowMaximized);
  oldalra(Oldal() - 1);
}

void TImportVarazslo::ImportFolyamatjelzoalaphelyzet() {
  ImportFolyamatjelzo->setText(sorok_.isEmpty()
                                   ? QStringLiteral("A táblázat egyetlen beemelhető sort sem tartalmaz!")
                                   : QString::number(sorok_.size()) + QStringLiteral(" sor megtekintése:"));
}

QStringList TImportVarazslo::Naplo() const { return naplo_; }

// The lines are collected and shown together when the reading ends: appending each of many
// thousand lines to the memo on its own takes seconds.
void TImportVarazslo::Naplozas(const QString& sor) { naplo_ << sor; }

void TImportVarazslo::FolyamatKijelzes(const QString& minta, int i, int n) {
  // The label repaints a few times a second; repainting it for each of many thousand rows
  // would cost more than reading them.
  static QElapsedTimer ora;
  // The last step is displayed regardless of the time, so the count ends at n of n. The timer is
  // static and shared by reading and writing.
  if (!ora.isValid() || ora.elapsed() > 100 || i == n) {
    ora.start();
    ImportFolyamatjelzo->setText(minta.arg(i).arg(n));
    // Lets the label repaint while the loop runs, but holds back clicks and keys meanwhile.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
}

// A disabled list counts as not mapped even with a letter chosen. The cell readers below look only
// at the index.
bool TImportVarazslo::Lekepezve(const QString& kulcs) const {
  QComboBox* c = oszlopok_.value(kulcs);
  return c && c->isEnabled() && c->currentIndex() > 0;
}

QString TImportVarazslo::CellaOszlop(QComboBox* c, int r) const { return c->currentText() + QString::number(r); }

QString TImportVarazslo::Cella(const QString& kulcs, int r) const { return CellaOszlop(oszlopok_.value(kulcs), r); }

xls::CellValue TImportVarazslo::NyersCella(const QString& kulcs, int r) const {
  QComboBox* c = oszlopok_.value(kulcs);
  if (!c || c->currentIndex() <= 0) return {};
  // Rows are typed from 1 and item 0 is blank, while the reader counts both from 0: row 5 of
  // column C is cell (4, 2).
  return olvaso_.cell(r - 1, c->currentIndex() - 1);
}

// Nothing comes back for an unmapped or empty cell, whereas a text cell of blanks gives an empty
// string, so callers can tell the two apart. nyers keeps line breaks and outer blanks.
std::optional<QString> TImportVarazslo::SzovegCella(QComboBox* c, int r, bool nyers) const {
  if (!c || c->currentIndex() <= 0) return std::nullopt;
  const xls::CellValue v = olvaso_.cell(r - 1, c->currentIndex() - 1);
  QString s;
  switch (v.type) {
    case xls::CellValue::Type::Empty: return std::nullopt;
    case xls::CellValue::Type::Text: s = v.value.toString(); break;
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 prints as 0.3, and a whole number
    // of up to 15 digits appears without an exponent.
    case xls::CellValue::Type::Number: s = QString::number(v.value.toDouble(), 'g', 15); break;
    case xls::CellValue::Type::Date: s = v.value.toDate().toString(RovidDatumFormatum()); break;
    case xls::CellValue::Type::DateTime:
      s = v.value.toDateTime().toString(RovidDatumFormatum() + QStringLiteral(" HH:mm:ss"));
      break;
    case xls::CellValue::Type::Time: s = v.value.toTime().toString(QStringLiteral("HH:mm:ss")); break;
    case xls::CellValue::Type::Boolean: s = v.value.toBool() ? QStringLiteral("IGAZ") : QStringLiteral("HAMIS"); break;
  }
  if (nyers) return s;
  return SortoresekNelkul(s).trimmed();
}

std::optional<QString> TImportVarazslo::Szoveg(const QString& kulcs, int r, bool nyers) const {
  return SzovegCella(oszlopok_.value(kulcs), r, nyers);
}

std::optional<double> TImportVarazslo::SzamCella(QComboBox* c, int r) const {
  if (!c || c->currentIndex() <= 0) return std::nullopt;
  const xls::CellValue v = olvaso_.cell(r - 1, c->currentIndex() - 1);
  switch (v.type) {
    case xls::CellValue::Type::Number: return v.value.toDouble();
    case xls::CellValue::Type::Text: return SzamSzovegbol(v.value.toString().trimmed());
    // A sheet stores dates as numbers, so a number in a date-formatted cell is still usable
    // through its serial value. Times and booleans give nothing.
    case xls::CellValue::Type::Date: return xls::dateSerial(v.value.toDate());
    case xls::CellValue::Type::DateTime: return xls::dateTimeSerial(v.value.toDateTime());
    default: return std::nullopt;
  }
}

std::optional<double> TImportVarazslo::Szam(const QString& kulcs, int r) const { return SzamCella(oszlopok_.value(kulcs), r); }

QString TImportVarazslo::Csonkit(const QString& kulcs, int r, const QString& szoveg) {
  const Mezo* m = mezoIndex_.value(kulcs);
  // A hossz of 0 or less means no limit. A text that fits once its outer blanks are gone is
  // returned uncut: with hossz 30, 28 letters and 4 trailing blanks pass as they are.
  if (!m || m->hossz <= 0 || szoveg.size() <= m->hossz || szoveg.trimmed().size() <= m->hossz) return szoveg;
  Naplozas(QStringLiteral("Csonkított cella (%1): %2 betűnél hosszabb %3!").arg(Cella(kulcs, r)).arg(m->hossz).arg(m->fonev));
  return szoveg.left(m->hossz);
}

// Each run starts afresh: old rows, log, preview and temporary table go first. Rows are gathered
// in memory and reach the table together at the end.
void TImportVarazslo::TablazatBeolvasasa() {
  Foglalas(true);
  ImportFolyamatjelzo->clear();
  HibaMemo->clear();
  naplo_.clear();
  sorok_.clear();
  wwDBGrid1->Modell()->clear();
  TempTablaTorles(Kapcsolat(), tabla_);
  QString hiba;
  if (!Kapcsolat().createTempFromSelect(tabla_, StagingSelect(), &hiba)) {
    // The busy state has to be released on this early exit too. The log entry keeps TovabbBtnClick
    // from going on to the preview.
    Foglalas(false);
    Naplozas(QStringLiteral("Az ideiglenes tábla létrehozása nem sikerült: ") + hiba);
    HibaMemo->setPlainText(naplo_.join(QLatin1Char('\n')));
    return;
  }
  BeolvasasElott();
  const int elso = std::max(1, EditInduloSor->text().toInt());
  const int utolso = EditZaroSor->text().toInt();
  // Rows 2 to 5 give 4; a last row before the first gives 0, and the workbook is then not opened
  // at all.
  const int db = std::max(0, utolso - elso + 1);
  // The chosen file passed the name checks; one that is not a workbook is told in the log.
  const bool nyitva = db > 0 && olvaso_.open(EditXLSFile->text().trimmed(), &hiba);
  if (db > 0 && !nyitva) {
    Naplozas(QStringLiteral("A táblázat nem nyitható meg: ") + hiba);
  } else {
    const QString olvasasMinta = QStringLiteral("Sorok beolvasása folyamatban (%1/%2)");
    for (int r = elso; r <= utolso; ++r) {
      FolyamatKijelzes(olvasasMinta, r - elso + 1, db);
      QVariantMap sor;
      if (!Sorbeolvasas(r, sor) || !Tarolhato(sor)) {
        Naplozas(QStringLiteral("A táblázat %1. sora hiba miatt kihagyva!").arg(r));
        continue;
      }
      // IDs count the kept rows without gaps, and the preview sorted by ID follows the order of
      // the sheet.
      sor.insert(QStringLiteral("ID"), sorok_.size() + 1);
      sorok_ << sor;
    }
    olvaso_.close();
  }
  ImportFolyamatjelzo->setText(QStringLiteral("Sorok beolvasása kész (%1 db)").arg(db));
  if (!elonezetFeltoltes()) Naplozas(QStringLiteral("Az előnézet összeállítása nem sikerült!"));
  HibaMemo->setPlainText(naplo_.join(QLatin1Char('\n')));
  Foglalas(false);
}

bool TImportVarazslo::elonezetFeltoltes() {
  // Only the columns the rows hold: the rest stay NULL without binding a value for each row.
  QSet<QString> kulcsok;
  for (const QVariantMap& s : sorok_)
    for (auto it = s.keyBegin(); it != s.keyEnd(); ++it) kulcsok.insert(*it);
  QStringList oszlopok;
  // Taking the names from the table fixes the column order and drops keys that have no column. The
  // keys have to be in upper case, or they will not be found here.
  for (const QString& o : Kapcsolat().columns(tabla_))
    if (kulcsok.contains(o.toUpper())) oszlopok << o.toUpper();
  int i = 0;
  QString hiba;
  const bool ok = sorok_.isEmpty() || Kapcsolat().insertRows(
      tabla_, oszlopok,
      [&](QVariantList& ertekek) {
        // Rows are handed over one at a time; false tells insertRows that they have run out.
        if (i >= sorok_.size()) return false;
        const QVariantMap& s = sorok_.at(i++);
        ertekek.clear();
        for (const QString& o : oszlopok) ertekek << s.value(o);
        return true;
      },
      &hiba);
  if (!ok) return false;
  wwDBGrid1->Oszlopok(ElonezetOszlopok());
  wwDBGrid1->Modell()->megjelenites = [this](int, const QString& mezo, const QVariant& v) { return ElonezetErtek(mezo, v); };
  return wwDBGrid1->Lekerdez(Kapcsolat(), RegisterLekerdezes{tabla_, QString(), {}, QStringLiteral("ID"), false});
}

// Updates one record for each row of sorok_ under a version check. ertekek has to give exactly one
// value for each name in oszlopok, in the same order, because the ID and the version are added
// after them for the where clause. No transaction is opened here: a false after some updates
// leaves it to the caller's transaction to drop them.
bool TImportVarazslo::VerziosFrissites(const QString& tabla, const QString& idMezo, const QString& nevMezo,
                                       const QStringList& oszlopok,
                                       const std::function<bool(const QVariantMap&, QVariantList&)>& ertekek,
                                       QStringList& valtozott) {
  db::Connection& k = Kapcsolat();
  QString beallitas;
  for (const QString& o : oszlopok) beallitas += o + QStringLiteral("=?, ");
  const QString sql = QStringLiteral("update ") + tabla + QStringLiteral(" set ") + beallitas +
                      QStringLiteral("buildno=buildno+1 where id=? and buildno=?");
  QHash<int, int> irt;  // rows written earlier in this import: their new version
  for (int i = 0; i < sorok_.size(); ++i) {
    RogzitesKijelzes(i + 1);
    const QVariantMap& s = sorok_.at(i);
    const int id = s.value(idMezo).toInt();
    // The same record may occur twice in the sheet, both rows holding version 7. The first update
    // makes it 8, so the second has to look for 8, or the import would mistake its own write for
    // another user's.
    const int verzio = irt.value(id, s.value(QStringLiteral("BUILDNO")).toInt());
    QVariantList e;
    if (!ertekek(s, e)) return false;
    const int db = k.execCount(sql, e << id << verzio);
    if (db < 0) return false;
    if (db > 0) irt.insert(id, verzio + 1);
    // A row deleted meanwhile is left out; one changed meanwhile is kept and told.
    if (db == 0) {
      bool ok = false;
      if (RekordLetezik(k, id, tabla, QStringLiteral("id"), &ok))
        valtozott << QStringLiteral("%1 (%2)").arg(id).arg(s.value(nevMezo).toString());
      // ok tells a failed lookup from a record that is gone; only the latter may be passed over.
      if (!ok) return false;
    }
  }
  return true;
}

void TImportVarazslo::RogzitesKijelzes(int i) {
  static const QString minta = QStringLiteral("Adatok rögzítése folyamatban (%1/%2)");
  FolyamatKijelzes(minta, i, int(sorok_.size()));
}

// The name is cut to 30 characters, and the cache key ignores case and includes tipus, so Abc and
// ABC of one tipus share an ID. A lookup without a positive ID is not cached and is tried again
// for the next row.
int TImportVarazslo::CsoportKod(const QString& nev, const QString& tipus) {
  const QString n = nev.left(30).trimmed();
  if (n.isEmpty()) return 0;
  const QString kulcs = tipus + QLatin1Char('|') + n.toUpper();
  auto it = kodok_.constFind(kulcs);
  if (it != kodok_.cend()) return *it;
  const int id = CsoportAzonosito(n, tipus, true);
  if (id > 0) kodok_.insert(kulcs, id);
  return id;
}

int TImportVarazslo::FizmodKod(const QString& nev) {
  const QString n = nev.left(20).trimmed();
  if (n.isEmpty()) return 0;
  // F| separates these entries from the groups in the same kodok_, as long as no group has the
  // tipus F.
  const QString kulcs = QStringLiteral("F|") + n.toUpper();
  auto it = kodok_.constFind(kulcs);
  if (it != kodok_.cend()) return *it;
  const int id = FizmodAzonosito(n, true);
  if (id > 0) kodok_.insert(kulcs, id);
  return id;
}

// iras does the writing, returns false to abandon it, and lists in valtozott the rows it left
// alone. The result is true only after a commit, which lets TovabbBtnClick close the form.
bool TImportVarazslo::Veglegesites(const QString& kerdes, const std::function<bool(QStringList& valtozott)>& iras) {
  if (sorok_.isEmpty()) {
    Figyelmeztetes(QStringLiteral("A táblázat egyetlen beemelhető sort sem tartalmaz!"));
    return false;
  }
  if (!Kerdes(kerdes + QStringLiteral("\r(Figyelem: A művelet nem visszavonható!)"))) return false;
  Foglalas(true);
  // The progress display lets paint events through, so the grid is frozen to save repainting
  // during the write.
  wwDBGrid1->setUpdatesEnabled(false);
  kodok_.clear();
  QStringList valtozott;
  bool ok = false;
  {
    db::Transaction t(Kapcsolat());
    // The order matters: iras does not run without an open transaction, and the commit is reached
    // only if iras succeeded.
    ok = t && iras(valtozott) && t.commit();
  }
  // Ids of a rolled-back write are not kept.
  kodok_.clear();
  wwDBGrid1->setUpdatesEnabled(true);
  Foglalas(false);
  if (!ok) {
    Figyelmeztetes(QStringLiteral("Az adatok beemelése során hiba lépett fel, a művelet megszakítva!"));
    return false;
  }
  Informacio(QStringLiteral("Az adatok beemelése befejeződött!"));
  // Rows left alone do not make the import fail; the others are committed by now, and the user
  // learns which ones to read again.
  if (!valtozott.isEmpty())
    Figyelmeztetes(QStringLiteral("Az alábbi sorokat a beolvasás óta egy másik felhasználó módosította, ezért ezek adatai nem "
                                  "változtak (olvassa be a táblázatot újra):\r") +
                   valtozott.join(QStringLiteral("\r")));
  return true;
}
