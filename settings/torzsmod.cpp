/*
 * Builds one dialog that edits a single row of five small tables. The constructor creates a hidden
 * panel per table; the caller sets Tabla, Kategoria and TetelID, and FormShow then picks the
 * panel, resets the fields and loads the row. Saving runs from MentesActExecute through
 * Adatmentes, which calls EllenorzesOK before it opens a transaction. The row's original names,
 * rate and version, kept since loading, let the save refuse changes to values in use and rows
 * changed meanwhile. fajta() derives the table from Tabla and steers every branch.
 */
#include "settings/torzsmod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTextEdit>
#include <QTimer>

#include "core/common.h"
#include "core/dmunit.h"
#include "core/memoszerkeszt.h"
#include "core/sqlhelpers.h"
#include "platform/db/connection.h"
#include "taxreport/navonlineszamla.h"

namespace {
// A category inside a sentence ("Új fizetési mód rögzítése"); an abbreviation ("ÁFA kulcs") keeps
// its capitals.
QString KisKezdobetu(const QString& s) {
  // The length test comes first because at(1) needs a second character. In "Fizetési mód" the
  // second letter is lower case, so the first is lowered; in "ÁFA kulcs" it is a capital and the
  // text stays as it is.
  if (s.size() < 2 || !s.at(1).isLower()) return s;
  return s.left(1).toLower() + s.mid(1);
}
db::Connection& mc() { return DataModule1().MainConnection; }
// Empty text becomes a null that still carries the string type, so the column is written as NULL
// and not as an empty string.
QVariant SzovegVagyNull(const QString& s) { return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s); }
// A flag is stored as "T" or NULL, with no letter for the unticked state. The "torolt is null"
// count in EllenorzesOK relies on this.
QVariant Jelzo(const QCheckBox* cb) { return SzovegVagyNull(cb->isChecked() ? QStringLiteral("T") : QString()); }
// Compared letter for letter with the current text of AfaCaseCombo, so it has to stay equal to the
// entry that AfaCaseFeltolt puts in the list for "no reason".
const QString kNincs = QStringLiteral("<Nincs megadva>");
// Serves as a marker too: EllenorzesOK compares the returned message with it to decide whether the
// name or the rate field gets the focus.
const QString kHivatkozas = QStringLiteral("A megnevezés nem módosítható, mert a rendszerben hivatkozás történik rá!");

QLineEdit* Mezo(QWidget* p, const char* nev, int hossz, int szelesseg) {
  auto* e = new QLineEdit(p);
  e->setObjectName(QString::fromLatin1(nev));
  e->setMaxLength(hossz);
  e->setMinimumWidth(szelesseg);
  return e;
}
// The object name is more than a label here: FormShow finds the default and inactive boxes by it,
// so renaming one cuts it off from loading and saving.
QCheckBox* Jelolo(QWidget* p, const char* nev, const QString& felirat) {
  auto* c = new QCheckBox(felirat, p);
  c->setObjectName(QString::fromLatin1(nev));
  return c;
}
QFormLayout* Urlap(QWidget* panel) {
  auto* f = new QFormLayout(panel);
  f->setContentsMargins(4, 4, 4, 4);
  return f;
}
void Sor(QFormLayout* f, const QString& felirat, QWidget* mezo, QWidget* utana = nullptr) {
  // The label takes its parent from the field, so the field must already sit on its panel. As its
  // buddy, the field gets the focus when the label's & shortcut is used.
  auto* l = new QLabel(felirat, mezo->parentWidget());
  l->setBuddy(mezo);
  if (!utana) {
    f->addRow(l, mezo);
    return;
  }
  // A widget after the field, such as "%" or "nap", shares a box with it; the stretch at the end
  // keeps both at the left.
  auto* h = new QHBoxLayout;
  h->addWidget(mezo);
  h->addWidget(utana);
  h->addStretch(1);
  f->addRow(l, h);
}
// A name as it is stored: line breaks become blanks, blanks at the ends go.
QString Nev(QLineEdit* e) {
  // The cleaned text is written back into the field. Adatmentes counts on this: it reads text()
  // directly after EllenorzesOK has passed the name fields through here.
  e->setText(SortoresekNelkul(e->text()).trimmed());
  return e->text();
}
}  // namespace

// Builds the panels of all tables once; nothing here depends on Tabla, which the caller sets
// later. The widgets have Qt parents, which own and delete them.
TTorzsModForm::TTorzsModForm(QWidget* parent) : TAblak(QStringLiteral("TorzsModForm"), parent) {
  Cim(QStringLiteral("Törzsadat módosítása"));
  // Esc and Mégse discard the row: they ask first when something was typed.
  BezarasKerdes(QStringLiteral("Biztos benne, hogy nem menti el az adatokat?"));
  QWidget* t = Tartalom();

  AfakulcsPanel = new QWidget(t);
  AfakulcsPanel->setObjectName(QStringLiteral("AfakulcsPanel"));
  DBAfakulcsHOSSZUNEV = Mezo(AfakulcsPanel, "DBAfakulcsHOSSZUNEV", 20, 220);
  DBAfakulcsROVIDNEV = Mezo(AfakulcsPanel, "DBAfakulcsROVIDNEV", 3, 60);
  DBAfakulcsROVIDNEV->setMaximumWidth(60);
  EditAfakulcs = Mezo(AfakulcsPanel, "EditAfakulcs", 6, 80);
  EditAfakulcs->setMaximumWidth(80);
  // Limits the form, not the range: up to three digits, a comma or dot and two decimals, six
  // characters at most. "100,00" fits, but "999,99" does too, so szazalekRendben has to test the
  // limits.
  EditAfakulcs->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}([,.][0-9]{0,2})?")), EditAfakulcs));
  AfaCaseCombo = new QComboBox(AfakulcsPanel);
  AfaCaseCombo->setObjectName(QStringLiteral("AfaCaseCombo"));
  AfaCaseCombo->setMinimumWidth(330);
  CBAfakulcsAlapertelmezett = Jelolo(AfakulcsPanel, "CBAfakulcsAlapertelmezett", QStringLiteral("Alapértelmezett felajánlásnak kijelöl"));
  CBAfakulcsTorolt = Jelolo(AfakulcsPanel, "CBAfakulcsTorolt", QStringLiteral("Inaktív (rejtett) állapot"));
  {
    QFormLayout* f = Urlap(AfakulcsPanel);
    Sor(f, QStringLiteral("ÁFA kulcs &neve:"), DBAfakulcsHOSSZUNEV);
    Sor(f, QStringLiteral("&Rövidített név:"), DBAfakulcsROVIDNEV);
    Sor(f, QStringLiteral("ÁFA &kulcs:"), EditAfakulcs, new QLabel(QStringLiteral("%"), AfakulcsPanel));
    AfaCaseLabel = new QLabel(QStringLiteral("&Adómentesség oka:"), AfakulcsPanel);
    AfaCaseLabel->setObjectName(QStringLiteral("AfaCaseLabel"));
    AfaCaseLabel->setBuddy(AfaCaseCombo);
    f->addRow(AfaCaseLabel, AfaCaseCombo);
    f->addRow(QString(), CBAfakulcsAlapertelmezett);
    f->addRow(QString(), CBAfakulcsTorolt);
  }

  FizmodPanel = new QWidget(t);
  FizmodPanel->setObjectName(QStringLiteral("FizmodPanel"));
  DBFizmodMEGNEVEZES = Mezo(FizmodPanel, "DBFizmodMEGNEVEZES", 20, 220);
  EditEsedekesseg = Mezo(FizmodPanel, "EditEsedekesseg", 4, 60);
  EditEsedekesseg->setMaximumWidth(60);
  EditEsedekesseg->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), EditEsedekesseg));
  PeldanyCombo = new QComboBox(FizmodPanel);
  PeldanyCombo->setObjectName(QStringLiteral("PeldanyCombo"));
  // The index doubles as the stored value: entry 0 is the default and is saved as NULL, entry 3
  // reads "3 példány" and is saved as 3. Inserting an entry anywhere before the end would shift
  // the meaning of saved rows.
  PeldanyCombo->addItem(QStringLiteral("Alapértelmezett"));
  for (int i = 1; i <= 9; ++i) PeldanyCombo->addItem(QString::number(i) + QStringLiteral(" példány"));
  CBFizmodKP = Jelolo(FizmodPanel, "CBFizmodKP", QStringLiteral("Készpénz jellegű fizetési mód"));
  CBFizmodAUTOKIEGY = Jelolo(FizmodPanel, "CBFizmodAUTOKIEGY", QStringLiteral("Automatikus azonnali kiegyenlítés"));
  CBFizmodFIZETVEPECSET = Jelolo(FizmodPanel, "CBFizmodFIZETVEPECSET", QStringLiteral("Fizetve felirat a számlán"));
  CBFizmodAlapertelmezett = Jelolo(FizmodPanel, "CBFizmodAlapertelmezett", QStringLiteral("Alapértelmezett felajánlásnak kijelöl"));
  CBFizmodTorolt = Jelolo(FizmodPanel, "CBFizmodTorolt", QStringLiteral("Inaktív (rejtett) állapot"));
  {
    QFormLayout* f = Urlap(FizmodPanel);
    Sor(f, QStringLiteral("Fizetési mód &neve:"), DBFizmodMEGNEVEZES);
    Sor(f, QStringLiteral("&Esedékesség:"), EditEsedekesseg, new QLabel(QStringLiteral("nap"), FizmodPanel));
    Sor(f, QStringLiteral("Számla &példányszám:"), PeldanyCombo);
    for (QCheckBox* c : {CBFizmodKP, CBFizmodAUTOKIEGY, CBFizmodFIZETVEPECSET, CBFizmodAlapertelmezett, CBFizmodTorolt})
      f->addRow(QString(), c);
  }

  CsoportokPanel = new QWidget(t);
  CsoportokPanel->setObjectName(QStringLiteral("CsoportokPanel"));
  DBCsoportokMEGNEVEZES = Mezo(CsoportokPanel, "DBCsoportokMEGNEVEZES", 30, 280);
  CBCsoportokAlapertelmezett = Jelolo(CsoportokPanel, "CBCsoportokAlapertelmezett", QStringLiteral("Alapértelmezett felajánlásnak kijelöl"));
  CBCsoportokTorolt = Jelolo(CsoportokPanel, "CBCsoportokTorolt", QStringLiteral("Inaktív (rejtett) állapot"));
  {
    QFormLayout* f = Urlap(CsoportokPanel);
    Sor(f, QStringLiteral("Csoport &neve:"), DBCsoportokMEGNEVEZES);
    f->addRow(QString(), CBCsoportokAlapertelmezett);
    f->addRow(QString(), CBCsoportokTorolt);
  }

  IRSZPanel = new QWidget(t);
  IRSZPanel->setObjectName(QStringLiteral("IRSZPanel"));
  DBIrszVAROS = Mezo(IRSZPanel, "DBIrszVAROS", 50, 320);
  DBIrszIRSZ = Mezo(IRSZPanel, "DBIrszIRSZ", 4, 60);
  DBIrszIRSZ->setMaximumWidth(60);
  {
    QFormLayout* f = Urlap(IRSZPanel);
    Sor(f, QStringLiteral("&Város neve:"), DBIrszVAROS);
    Sor(f, QStringLiteral("&Irányítószám:"), DBIrszIRSZ);
  }

  MegjegySablonPanel = new QWidget(t);
  MegjegySablonPanel->setObjectName(QStringLiteral("MegjegySablonPanel"));
  DBMegjegysablonMEGNEVEZES = Mezo(MegjegySablonPanel, "DBMegjegysablonMEGNEVEZES", 50, 320);
  CBMegjegysablonAlapertelmezett =
      Jelolo(MegjegySablonPanel, "CBMegjegysablonAlapertelmezett", QStringLiteral("Alapértelmezett felajánlásnak kijelöl"));
  DBMegjegysablonFelsosablon = new QTextEdit(MegjegySablonPanel);
  DBMegjegysablonFelsosablon->setObjectName(QStringLiteral("DBMegjegysablonFelsosablon"));
  DBMegjegysablonAlsosablon = new QTextEdit(MegjegySablonPanel);
  DBMegjegysablonAlsosablon->setObjectName(QStringLiteral("DBMegjegysablonAlsosablon"));
  // Key presses reach SablonSzerkesztes through this callback, double clicks through eventFilter.
  for (QTextEdit* m : {DBMegjegysablonFelsosablon, DBMegjegysablonAlsosablon})
    MemoSzerkesztoBillentyu(m, [this, m] { SablonSzerkesztes(m); });
  {
    auto* v = new QVBoxLayout(MegjegySablonPanel);
    v->setContentsMargins(4, 4, 4, 4);
    auto* f = new QFormLayout;
    Sor(f, QStringLiteral("Sablon &neve:"), DBMegjegysablonMEGNEVEZES);
    f->addRow(QString(), CBMegjegysablonAlapertelmezett);
    v->addLayout(f);
    for (QTextEdit* e : {DBMegjegysablonFelsosablon, DBMegjegysablonAlsosablon}) {
      auto* l = new QLabel(e == DBMegjegysablonFelsosablon
                               ? QStringLiteral("Megjegyzés a számlához &felül (formázás: F2 vagy dupla kattintás)")
                               : QStringLiteral("Megjegyzés a számlához &alul (formázás: F2 vagy dupla kattintás)"),
                           MegjegySablonPanel);
      l->setBuddy(e);
      e->setAcceptRichText(true);
      // Tab moves on to the next field instead of putting a tab character into the template.
      e->setTabChangesFocus(true);
      e->setMinimumWidth(560);
      e->setFixedHeight(120);
      // A text edit receives mouse events on its viewport but key events on itself, so the filter
      // is needed on both: the first for the double click, the second for Esc.
      e->viewport()->installEventFilter(this);
      e->installEventFilter(this);
      v->addWidget(l);
      v->addWidget(e);
    }
  }

  // All five panels stay in the layout for good; FormShow only switches which one is visible.
  for (QWidget* p : {AfakulcsPanel, FizmodPanel, CsoportokPanel, IRSZPanel, MegjegySablonPanel}) {
    p->hide();
    TartalomLayout()->addWidget(p);
  }
  TartalomLayout()->addStretch(1);

  MentesBtn = Gomb(QStringLiteral("MentesBtn"), QStringLiteral("&Mentés [F10]"), QKeySequence(Qt::Key_F10),
                   QStringLiteral("Rendben"));
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  MegerositoGomb(MentesBtn);
  connect(MentesBtn, &QPushButton::clicked, this, &TTorzsModForm::MentesActExecute);
  connect(MegseBtn, &QPushButton::clicked, this, &QDialog::reject);
  // textChanged also fires for setText and clear, so the exemption row follows the rate while
  // FormShow fills the fields, not just while the user types.
  connect(EditAfakulcs, &QLineEdit::textChanged, this, [this] { EditAfakulcsChange(); });
}

// Worked out from Tabla at each call, so nothing has to be refreshed when the caller changes the
// table. An unknown name gives Nincs, for which EllenorzesOK refuses the save.
TTorzsModForm::Fajta TTorzsModForm::fajta() const {
  const QString t = Tabla.toUpper();
  if (t == QLatin1String("AFAKULCS")) return Fajta::Afakulcs;
  if (t == QLatin1String("FIZMOD")) return Fajta::Fizmod;
  if (t == QLatin1String("CSOPORTOK")) return Fajta::Csoportok;
  if (t == QLatin1String("IRSZ")) return Fajta::Irsz;
  if (t == QLatin1String("MEGJEGYSABLON")) return Fajta::Megjegysablon;
  return Fajta::Nincs;
}

// The result is joined into SQL text, where a name cannot be bound as a parameter. Each use comes
// after fajta() has matched Tabla with one of the known names; keep that order when adding a
// query.
QString TTorzsModForm::tablaNev() const { return Tabla.toUpper(); }

QString TTorzsModForm::tipus() const {
  // Only the exact caption "Partnercsoport" gives "P"; any other caption of a group gives "T".
  // Templates work the same way below, with "S" as the fallback.
  if (fajta() == Fajta::Csoportok) return Kategoria == QStringLiteral("Partnercsoport") ? QStringLiteral("P") : QStringLiteral("T");
  if (fajta() == Fajta::Megjegysablon)
    return Kategoria == QStringLiteral("Teljesítési igazolás sablon") ? QStringLiteral("I") : QStringLiteral("S");
  return QString();
}

double TTorzsModForm::szazalek() const {
  QString s = EditAfakulcs->text().trimmed();
  s.replace(',', '.');
  return s.isEmpty() ? 0 : s.toDouble();
}

bool TTorzsModForm::szazalekRendben() const {
  QString s = EditAfakulcs->text().trimmed();
  s.replace(',', '.');
  // Starts as true so that an empty field, which skips the conversion, passes as 0 %.
  bool ok = true;
  const double v = s.isEmpty() ? 0 : s.toDouble(&ok);
  return ok && v >= 0 && v <= 100;
}

// A reason for exemption belongs to a 0 % rate only. Hiding the combo does not reset it, so
// Adatmentes tests the rate again before it stores a reason.
void TTorzsModForm::EditAfakulcsChange() {
  const bool nulla = szazalek() == 0;
  AfaCaseCombo->setVisible(nulla);
  AfaCaseLabel->setVisible(nulla);
}

bool TTorzsModForm::eventFilter(QObject* o, QEvent* e) {
  for (QTextEdit* m : {DBMegjegysablonFelsosablon, DBMegjegysablonAlsosablon}) {
    // Returning true swallows the double click, so the text edit does not also select a word under
    // the editor window.
    if (o == m->viewport() && e->type() == QEvent::MouseButtonDblClick) {
      SablonSzerkesztes(m);
      return true;
    }
    // Esc pressed inside a template box is sent to reject(), the same way out as the Mégse button.
    if (o == m && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
      reject();
      return true;
    }
  }
  return TAblak::eventFilter(o, e);
}

void TTorzsModForm::SablonSzerkesztes(QTextEdit* mezo) {
  // The focus leaves the template box before the editor is called on it.
  MegseBtn->setFocus();
  MemoSzerkesztes(mezo);
}

// Needs Tabla, Kategoria and TetelID set beforehand. Everything a former use left behind is reset
// first, so the same window can be shown again for another table or row.
void TTorzsModForm::FormShow() {
  MentettID = 0;
  hianyzik_ = false;
  // hivatkozottValtozas compares the fields with these originals; they are filled again only when
  // an existing row is loaded.
  eredetiNev_.clear();
  eredetiHosszuNev_.clear();
  eredetiKulcs_ = 0;
  verzio_ = 0;
  FejlecKep(TetelID == 0 ? QStringLiteral("BigUj") : QStringLiteral("BigModosit"));
  const Fajta f = fajta();
  panel_ = f == Fajta::Afakulcs ? AfakulcsPanel
           : f == Fajta::Fizmod ? FizmodPanel
           : f == Fajta::Csoportok ? CsoportokPanel
           : f == Fajta::Irsz ? IRSZPanel
           : f == Fajta::Megjegysablon ? MegjegySablonPanel
                                       : nullptr;
  for (QWidget* p : {AfakulcsPanel, FizmodPanel, CsoportokPanel, IRSZPanel, MegjegySablonPanel}) p->setVisible(p == panel_);
  SugoTemakor(f == Fajta::Afakulcs        ? QStringLiteral("torzsadat_afakulcs.htm")
              : f == Fajta::Fizmod        ? QStringLiteral("torzsadat_fizetesimod.htm")
              : f == Fajta::Csoportok     ? QStringLiteral("torzsadat_csoportok.htm")
              : f == Fajta::Irsz          ? QStringLiteral("torzsadat_iranyitoszamok.htm")
              : f == Fajta::Megjegysablon ? QStringLiteral("torzsadat_megjegyzessablon.htm")
                                          : QString());
  // Cleared before the search because not every table has both boxes: postcodes have neither,
  // templates have no inactive box. A pointer kept from the previous table would make Adatmentes
  // write a column that belongs elsewhere.
  alap_ = nullptr;
  torolt_ = nullptr;
  if (panel_)
    for (QCheckBox* c : panel_->findChildren<QCheckBox*>()) {
      // With Tabla "Fizmod" the name sought is "CBFizmodAlapertelmezett". Case is ignored here
      // because it is ignored in Tabla as well.
      if (c->objectName().compare(QStringLiteral("CB") + Tabla + QStringLiteral("Alapertelmezett"), Qt::CaseInsensitive) == 0) alap_ = c;
      if (c->objectName().compare(QStringLiteral("CB") + Tabla + QStringLiteral("Torolt"), Qt::CaseInsensitive) == 0) torolt_ = c;
    }
  if (alap_) alap_->setChecked(false);
  if (torolt_) torolt_->setChecked(false);
  if (f == Fajta::Afakulcs) {
    QStringList esetek;
    // The list has to be filled before the row is loaded, since the stored reason is found again
    // by its text with findText.
    TNavUnit::AfaCaseFeltolt(esetek);
    AfaCaseCombo->clear();
    AfaCaseCombo->addItems(esetek);
    AfaCaseCombo->setCurrentIndex(0);
  }
  if (f == Fajta::Megjegysablon) {
    const QFont betu(BeallitasOlvas(QStringLiteral("Bizonylat font name"), QStringLiteral("Trebuchet MS")));
    DBMegjegysablonFelsosablon->setFont(betu);
    DBMegjegysablonAlsosablon->setFont(betu);
  }
  // A new row starts empty.
  for (QLineEdit* e : findChildren<QLineEdit*>()) e->clear();
  DBMegjegysablonFelsosablon->clear();
  DBMegjegysablonAlsosablon->clear();
  for (QCheckBox* c : {CBFizmodKP, CBFizmodAUTOKIEGY, CBFizmodFIZETVEPECSET}) c->setChecked(false);
  PeldanyCombo->setCurrentIndex(0);
  // Set after the loop above, which would blank it again. A new VAT key thus starts at 0 %, with
  // the exemption reason visible.
  EditAfakulcs->setText(QStringLiteral("0"));
  EditEsedekesseg->setText(QStringLiteral("0"));

  if (TetelID != 0 && f != Fajta::Nincs) {
    Cim(Kategoria + QStringLiteral(" módosítása"));
    auto q = mc().select(QStringLiteral("select * from ") + tablaNev() + QStringLiteral(" where ID=?"), {TetelID});
    if (!q || !q->next()) {
      // From here on Adatmentes refuses to save, until the next FormShow clears the flag.
      hianyzik_ = true;
      Figyelmeztetes(QStringLiteral("Ezt a tételt egy másik felhasználó törölte a rendszerből!"));
      // The window is closed from the event loop, once FormShow has returned, and not in the
      // middle of being shown.
      QTimer::singleShot(1, this, [this] { reject(); });
      return;
    }
    auto v = [&q](const char* mezo) { return q->value(QString::fromLatin1(mezo)); };
    // The version read together with the row goes back to SorVersioIras at the save, which uses it
    // to notice that another user wrote the row in between.
    verzio_ = v("BUILDNO").toInt();
    if (alap_) alap_->setChecked(v("ALAPERTELMEZETT").toString() == QLatin1String("T"));
    if (torolt_) torolt_->setChecked(v("TOROLT").toString() == QLatin1String("T"));
    switch (f) {
      case Fajta::Afakulcs: {
        eredetiNev_ = v("ROVIDNEV").toString();
        eredetiHosszuNev_ = v("HOSSZUNEV").toString();
        DBAfakulcsROVIDNEV->setText(eredetiNev_);
        DBAfakulcsHOSSZUNEV->setText(eredetiHosszuNev_);
        eredetiKulcs_ = v("KULCS").toDouble();
        // Two decimals with a decimal comma: 27 is shown as "27,00", and szazalek() reads it back
        // as 27. This round trip matters because hivatkozottValtozas compares the two rates for
        // exact equality.
        EditAfakulcs->setText(QLocale(QLocale::Hungarian).toString(eredetiKulcs_, 'f', 2));
        const int eset = v("NAVCASEID").toInt();
        const QString szoveg = TNavUnit::GetAfaCaseReason(eset, false, false, eset != 13 && eset != 19);
        // The stored number is matched with the list by its text. An empty or unlisted reason
        // selects the first entry instead of leaving the combo without a selection.
        const int i = szoveg.isEmpty() ? -1 : AfaCaseCombo->findText(szoveg);
        AfaCaseCombo->setCurrentIndex(i < 0 ? 0 : i);
        break;
      }
      case Fajta::Fizmod: {
        eredetiNev_ = v("MEGNEVEZES").toString();
        DBFizmodMEGNEVEZES->setText(eredetiNev_);
        EditEsedekesseg->setText(QString::number(v("ESEDEKESSEG").toInt()));
        const int p = v("SZLAPELDANY").toInt();
        // NULL reads as 0 and selects the default entry, as does any number outside 1 to 9.
        PeldanyCombo->setCurrentIndex(p >= 1 && p <= 9 ? p : 0);
        CBFizmodKP->setChecked(v("KP").toString() == QLatin1String("T"));
        CBFizmodAUTOKIEGY->setChecked(v("AUTOKIEGY").toString() == QLatin1String("T"));
        CBFizmodFIZETVEPECSET->setChecked(v("FIZETVEPECSET").toString() == QLatin1String("T"));
        break;
      }
      case Fajta::Csoportok:
        DBCsoportokMEGNEVEZES->setText(v("MEGNEVEZES").toString());
        break;
      case Fajta::Irsz:
        DBIrszVAROS->setText(v("VAROS").toString());
        DBIrszIRSZ->setText(v("IRSZ").toString());
        break;
      case Fajta::Megjegysablon:
        DBMegjegysablonMEGNEVEZES->setText(v("MEGNEVEZES").toString());
        MezoRtfBetoltes(DBMegjegysablonFelsosablon, v("FELSOSABLON").toString());
        MezoRtfBetoltes(DBMegjegysablonAlsosablon, v("ALSOSABLON").toString());
        break;
      case Fajta::Nincs:
        break;
    }
  } else {
    Cim(QStringLiteral("Új ") + KisKezdobetu(Kategoria) + QStringLiteral(" rögzítése"));
  }
  EditAfakulcsChange();
  TartalomhozMeretez(420);
  if (panel_) {
    // findChild returns the first matching child in creation order, so the order of the Mezo calls
    // in the constructor decides which field gets the focus; for a VAT key it is the long name.
    QWidget* elso = panel_->findChild<QLineEdit*>();
    if (elso) elso->setFocus();
  }
}

// Compares the fields with the originals and searches for references only if something differs, so
// an unchanged row costs no query. Callers treat any non-empty text as a refusal, including the
// one for a failed query.
QString TTorzsModForm::hivatkozottValtozas() {
  if (TetelID == 0) return QString();
  bool ok = true;
  bool hivatkozott = false;
  QString uzenet;
  const QString id = QString::number(TetelID);
  if (fajta() == Fajta::Afakulcs) {
    // Invoice lines keep only the key: a used key keeps its names and rate, so that old
    // documents show what they were issued with. Products alone do not block a rename.
    if (Nev(DBAfakulcsROVIDNEV) != eredetiNev_ || Nev(DBAfakulcsHOSSZUNEV) != eredetiHosszuNev_) {
      // Limited to invoice and certificate lines: a key used by products alone may be renamed.
      hivatkozott = RekordLetezikTablakban(mc(), QStringLiteral("SZAMLATETEL,TELJIGAZOLASTETEL"), QStringLiteral("AFAKOD"), id,
                                           false, &ok);
      uzenet = kHivatkozas;
    }
    // Runs only if the name test worked and found nothing, otherwise its message would replace the
    // one for the name. Products count here: changing 27 to 25 is refused if a single product uses
    // the key.
    if (ok && !hivatkozott && szazalek() != eredetiKulcs_) {
      hivatkozott = RekordLetezikTablakban(mc(), QStringLiteral("TERMEK,SZAMLATETEL,TELJIGAZOLASTETEL"), QStringLiteral("AFAKOD"),
                                           id, false, &ok);
      uzenet = QStringLiteral("Az ÁFA kulcs százaléka nem módosítható, mert a rendszerben hivatkozás történik rá!");
    }
  } else if (fajta() == Fajta::Fizmod && Nev(DBFizmodMEGNEVEZES) != eredetiNev_) {
    hivatkozott = RekordLetezik(mc(), TetelID, QStringLiteral("SZAMLA"), QStringLiteral("FIZMODKOD"), &ok);
    uzenet = kHivatkozas;
  }
  // A test that could not run is no "not in use".
  if (!ok)
    return QStringLiteral("Az adatok ellenőrzése során hiba lépett fel, így az adatok nem lettek elmentve!\r") + mc().lastError();
  return hivatkozott ? uzenet : QString();
}

// Stops at the first failure, shows its message and puts the focus on the field concerned. Cheap
// tests of the fields come before the database queries. As a side effect the name fields are left
// cleaned by Nev.
bool TTorzsModForm::EllenorzesOK() {
  // A uniqueness check whose query failed blocks the save with its own message, not as a
  // duplicate name.
  bool lekerdezesHiba = false;
  // Returns false in every case, so a check can report and leave in one statement. It captures the
  // flag by reference and therefore sees a failure that masik noted just before.
  auto hiba = [&lekerdezesHiba](QWidget* w, const QString& uzenet) {
    Figyelmeztetes(lekerdezesHiba ? QStringLiteral("Az adatok ellenőrzése során hiba lépett fel, így az adatok nem "
                                                   "lettek elmentve!")
                                  : uzenet);
    if (w) w->setFocus();
    return false;
  };
  auto masik = [this, &lekerdezesHiba](const QString& feltetel, const QVariantList& ertekek) {
    bool ok = false;
    // Looks for another row with the same values, leaving out the edited one. A new row has
    // TetelID 0, which leaves out nothing, as saved ids are above 0. TetelID has to be the first
    // bound value because "id<>?" comes first in the condition.
    const int n = RekordokSzama(mc(), QStringLiteral("id"), tablaNev(), QStringLiteral("id<>? and ") + feltetel,
                                QVariantList{TetelID} + ertekek, &ok);
    if (!ok) lekerdezesHiba = true;
    return n != 0;
  };
  const bool modositas = TetelID != 0;
  switch (fajta()) {
    case Fajta::Afakulcs: {
      const QString hosszu = Nev(DBAfakulcsHOSSZUNEV), rovid = Nev(DBAfakulcsROVIDNEV);
      if (hosszu.isEmpty()) return hiba(DBAfakulcsHOSSZUNEV, QStringLiteral("Kérem, adja meg az ÁFA kulcs nevét!"));
      if (rovid.isEmpty()) return hiba(DBAfakulcsROVIDNEV, QStringLiteral("Kérem, adja meg az ÁFA kulcs rövidített nevét!"));
      if (!szazalekRendben())
        return hiba(EditAfakulcs, QStringLiteral("Az ÁFA kulcs értéke 0 és 100 % közötti szám lehet!"));
      const double kulcs = szazalek();
      // The case is ignored, so "fad" falls under the same rules as "FAD", although it is stored
      // as typed.
      const bool fad = rovid.toUpper() == QLatin1String("FAD");
      const QString eset = AfaCaseCombo->currentText();
      if (fad) {
        // Any other long name with this abbreviation needs a confirmation; declining returns to
        // the field with no further message.
        if (hosszu.toUpper() != QStringLiteral("FORDÍTOTT ÁFA") &&
            !Kerdes(QStringLiteral("Figyelem ez a rövidítés a fordított adózáshoz van fenntartva!\rBiztosan a fordított "
                                   "adózása hatálya alá eső kulcsot akar rögzíteni?"),
                    QStringLiteral("Figyelem"))) {
          DBAfakulcsROVIDNEV->setFocus();
          return false;
        }
        if (kulcs != 0)
          return hiba(EditAfakulcs, QStringLiteral("Fordított adózás hatálya alá eső ÁFA kulcs értéke csak 0% lehet!"));
      }
      // The reason is demanded only if a NAV online user is set up; without one, a 0 % key may be
      // saved with no reason given.
      if (kulcs == 0 && eset == kNincs && !BeallitasOlvas(QStringLiteral("NAVONLINE-USER"), QString()).isEmpty())
        return hiba(AfaCaseCombo, QStringLiteral("Kérem, adja meg az adómentesség okát!"));
      // Together with the next test this ties the abbreviation and the reason to each other: a
      // "(FAD)" reason needs the short name FAD, and the short name FAD needs a "(FAD)" reason.
      if (kulcs == 0 && !fad && eset.contains(QStringLiteral("(FAD)")))
        return hiba(DBAfakulcsROVIDNEV, QStringLiteral("A belföldi fordított adózáshoz használja a FAD rövidített nevet!"));
      if (fad && !eset.contains(QStringLiteral("(FAD)")))
        return hiba(AfaCaseCombo, QStringLiteral("A FAD rövidítés a belföldi fordított adózáshoz van fenntartva!\rAz "
                                                 "adómentesség okánál válassza ki a belföldi fordított adózást!"));
      if (masik(QStringLiteral("hosszunev=?"), {hosszu}))
        return hiba(DBAfakulcsHOSSZUNEV, QStringLiteral("Ilyen nevű ÁFA kulcs már szerepel a nyilvántartásban!"));
      if (masik(QStringLiteral("rovidnev=?"), {rovid}))
        return hiba(DBAfakulcsROVIDNEV, QStringLiteral("Ilyen nevű rövidítés már szerepel a nyilvántartásban!"));
      // Checked here for the message, and again inside the saving transaction.
      if (const QString uzenet = hivatkozottValtozas(); !uzenet.isEmpty())
        return hiba(uzenet == kHivatkozas ? static_cast<QWidget*>(DBAfakulcsHOSSZUNEV) : EditAfakulcs, uzenet);
      break;
    }
    case Fajta::Fizmod: {
      const QString nev = Nev(DBFizmodMEGNEVEZES);
      if (nev.isEmpty()) return hiba(DBFizmodMEGNEVEZES, QStringLiteral("Kérem, adja meg a fizetési mód nevét!"));
      if (masik(QStringLiteral("megnevezes=?"), {nev}))
        return hiba(DBFizmodMEGNEVEZES, QStringLiteral("Ilyen nevű fizetési mód már szerepel a nyilvántartásban!"));
      if (const QString uzenet = hivatkozottValtozas(); !uzenet.isEmpty()) return hiba(DBFizmodMEGNEVEZES, uzenet);
      break;
    }
    case Fajta::Csoportok: {
      const QString nev = Nev(DBCsoportokMEGNEVEZES);
      if (nev.isEmpty()) return hiba(DBCsoportokMEGNEVEZES, QStringLiteral("Kérem, adja meg a csoport nevét!"));
      // The type is part of the test, so a partner group and a product group may share a name.
      if (masik(QStringLiteral("tipus=? and megnevezes=?"), {tipus(), nev}))
        return hiba(DBCsoportokMEGNEVEZES, QStringLiteral("Ilyen nevű csoport megnevezés már szerepel a nyilvántartásban!"));
      break;
    }
    case Fajta::Irsz:
      // Only emptiness is tested for postcodes; no masik query runs for them.
      if (Nev(DBIrszVAROS).isEmpty()) return hiba(DBIrszVAROS, QStringLiteral("Kérem, adja meg a város nevét!"));
      if (Nev(DBIrszIRSZ).isEmpty()) return hiba(DBIrszIRSZ, QStringLiteral("Kérem, adja meg az irányítószámot!"));
      break;
    case Fajta::Megjegysablon: {
      const QString nev = Nev(DBMegjegysablonMEGNEVEZES);
      if (nev.isEmpty()) return hiba(DBMegjegysablonMEGNEVEZES, QStringLiteral("Kérem, adja meg a sablon nevét!"));
      if (masik(QStringLiteral("tipus=? and megnevezes=?"), {tipus(), nev}))
        return hiba(DBMegjegysablonMEGNEVEZES, QStringLiteral("Ilyen nevű sablon megnevezés már szerepel a nyilvántartásban!"));
      break;
    }
    case Fajta::Nincs:
      return false;
  }
  // The default row is the one offered to the user, so it must not be hidden. Tables lacking
  // either box skip the test.
  if (alap_ && torolt_ && alap_->isChecked() && torolt_->isChecked())
    return hiba(torolt_, QStringLiteral("Alapértelmezettnek kijelölt tétel nem lehet inaktív!"));
  // Counts the other active rows: with none left, this one has to stay active. A new row is
  // exempt, since adding an inactive one takes no active row away.
  if (modositas && torolt_ && torolt_->isChecked() && (fajta() == Fajta::Afakulcs || fajta() == Fajta::Fizmod) &&
      RekordokSzama(mc(), QStringLiteral("id"), tablaNev(), QStringLiteral("torolt is null and id<>?"), {TetelID}) < 1)
    return hiba(torolt_, QStringLiteral("Ez a tétel nem inaktíválható, mert legalább 1 aktív tételnek kell szerepelnie ebben "
                                        "a törzsben!"));
  return true;
}

// Collects the columns of the table, writes the row and the default flag in one transaction, and
// returns true only after the commit. Messages are shown here, so the caller needs only the
// result.
bool TTorzsModForm::Adatmentes() {
  if (hianyzik_ || !EllenorzesOK()) return false;
  QStringList mezok;
  QVariantList ertekek;
  // Name and value are added together because the statements below bind the values purely by
  // position.
  auto tesz = [&](const char* mezo, const QVariant& v) {
    mezok << QString::fromLatin1(mezo);
    ertekek << v;
  };
  switch (fajta()) {
    case Fajta::Afakulcs: {
      const double kulcs = szazalek();
      if (AfaCaseCombo->currentIndex() < 0) AfaCaseCombo->setCurrentIndex(0);
      const QString eset = AfaCaseCombo->currentText();
      tesz("HOSSZUNEV", DBAfakulcsHOSSZUNEV->text());
      tesz("ROVIDNEV", DBAfakulcsROVIDNEV->text());
      tesz("KULCS", kulcs);
      // A reason is stored only for a 0 % key. With a rate of 27 the hidden combo may still hold a
      // reason, yet 0 is written.
      tesz("NAVCASEID", kulcs != 0 || eset == kNincs ? 0 : TNavUnit::GetAfaCaseReasonID(eset, QString()));
      break;
    }
    case Fajta::Fizmod: {
      tesz("MEGNEVEZES", DBFizmodMEGNEVEZES->text());
      tesz("ESEDEKESSEG", EditEsedekesseg->text().toInt());
      tesz("SZLAPELDANY", PeldanyCombo->currentIndex() == 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(PeldanyCombo->currentIndex()));
      tesz("KP", Jelzo(CBFizmodKP));
      tesz("AUTOKIEGY", Jelzo(CBFizmodAUTOKIEGY));
      tesz("FIZETVEPECSET", Jelzo(CBFizmodFIZETVEPECSET));
      break;
    }
    case Fajta::Csoportok:
      tesz("MEGNEVEZES", DBCsoportokMEGNEVEZES->text());
      // Written on edits as well as on inserts, so Kategoria has to match the type of the row
      // being edited, or the save moves it to the other type.
      tesz("TIPUS", tipus());
      break;
    case Fajta::Irsz:
      tesz("VAROS", DBIrszVAROS->text());
      tesz("IRSZ", DBIrszIRSZ->text());
      break;
    case Fajta::Megjegysablon:
      tesz("MEGNEVEZES", DBMegjegysablonMEGNEVEZES->text());
      tesz("FELSOSABLON", SzovegVagyNull(MezoRtf(DBMegjegysablonFelsosablon)));
      tesz("ALSOSABLON", SzovegVagyNull(MezoRtf(DBMegjegysablonAlsosablon)));
      tesz("TIPUS", tipus());
      break;
    case Fajta::Nincs:
      return false;
  }
  // The pointers are null for tables without the box, and then the column is not named in the
  // statement at all.
  if (alap_) tesz("ALAPERTELMEZETT", Jelzo(alap_));
  if (torolt_) tesz("TOROLT", Jelzo(torolt_));

  const QString tabla = tablaNev();
  db::Transaction tr(mc());
  // If the transaction did not start, both branches below are skipped and the code falls through
  // to the general failure message.
  bool ok = bool(tr);
  int id = TetelID;
  if (ok && TetelID != 0) {
    // The join builds the assignments: MEGNEVEZES and TIPUS become "MEGNEVEZES=?, TIPUS=?", the
    // last "=?" being added by hand.
    switch (SorVerzioIras(mc(), tabla, TetelID, verzio_, mezok.join(QStringLiteral("=?, ")) + QStringLiteral("=?"), ertekek)) {
      case SorIrasEredmeny::Sikeres:
        // The row is held by the write now: a document saved meanwhile with the old name or
        // rate is seen here, and the change is rolled back.
        if (const QString uzenet = hivatkozottValtozas(); !uzenet.isEmpty()) {
          // Rolled back before the message appears, so the row is not held while the user reads
          // it.
          tr.rollback();
          Figyelmeztetes(uzenet);
          return false;
        }
        break;
      case SorIrasEredmeny::Torolt:
        Figyelmeztetes(QStringLiteral("Ezt a tételt egy másik felhasználó kitörölte, így a mentés nem lehetséges!"));
        return false;
      case SorIrasEredmeny::Modositott:
        Figyelmeztetes(QStringLiteral("A tétel adatait egy másik felhasználó módosította, így a mentés nem lehetséges!"));
        return false;
      case SorIrasEredmeny::Hiba:
        ok = false;
        break;
    }
  } else if (ok) {
    // One question mark per column, in the order of the values.
    QStringList jelek;
    for (int i = 0; i < mezok.size(); ++i) jelek << QStringLiteral("?");
    ok = mc().exec(QStringLiteral("insert into ") + tabla + QStringLiteral(" (") + mezok.join(',') + QStringLiteral(") values (") +
                       jelek.join(',') + ')',
                   ertekek);
    if (ok) id = int(mc().lastInsertId(tabla));
    // An insert without a usable id counts as failed: the default rule below needs the id to spare
    // the new row, and 0 in MentettID means that nothing was saved.
    ok = ok && id > 0;
  }
  // At most one default row: one per type for groups and templates.
  if (ok && alap_ && alap_->isChecked()) {
    // Must follow the write, because a new row has no id before it. An empty type clears the flag
    // in the rest of the table; with type "P" the product groups keep their own default.
    const QString t = tipus();
    ok = t.isEmpty() ? mc().exec(QStringLiteral("update ") + tabla + QStringLiteral(" set alapertelmezett=null where id<>?"), {id})
                     : mc().exec(QStringLiteral("update ") + tabla +
                                     QStringLiteral(" set alapertelmezett=null where id<>? and tipus=?"),
                                 {id, t});
  }
  ok = ok && tr.commit();
  if (!ok) {
    Figyelmeztetes(QStringLiteral("Az adatok mentése során hiba lépett fel, így az adatok nem lettek elmentve!"));
    return false;
  }
  // Set only after the commit, so a caller that finds a value here can rely on the row being
  // stored.
  MentettID = id;
  return true;
}

void TTorzsModForm::MentesActExecute() {
  // F10 works while a field still has the focus, so it is moved to the button first. The checks
  // run afterwards and can put it back on the field that failed.
  MentesBtn->setFocus();
  if (Adatmentes()) accept();
}
