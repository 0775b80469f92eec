/*
 * Runs the window in which a certificate of performance is written, copied or modified. FormShow
 * fills three working tables (header, lines, address breakdown) from the stored certificate named
 * by BetoltendoID, or starts a blank one. From then on the lines and the customer's address are
 * edited in those tables, while the other header fields live in the widgets until fejIras writes
 * them down. Whatever changes a line ends in TeteladatokFrissitese, which redraws the grid and the
 * totals from the working table. Saving checks the input and prepares the working rows, asks the
 * user in a panel, then VeglegesMentes copies the rows into the stored tables in one transaction.
 * The loaded version number buildno_ is what reveals that another workstation was faster.
 */
#include "certificates/tigkiallit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QSqlRecord>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>
#include <QTimer>
#include <cmath>

#include "core/ui/tablaoszlopok.h"
#include "platform/widgets/tablalablec.h"
#include "core/common.h"
#include "core/common_megjelenes.h"
#include "core/common_kerekites.h"
#include "core/common_szovegek.h"
#include "core/dmunit.h"
#include "core/jogosultsag.h"
#include "core/mainform.h"
#include "core/mainform_state.h"
#include "core/memoszerkeszt.h"
#include "core/registry.h"
#include "core/sqlhelpers.h"
#include "invoicing/bizonylatatarazas.h"
#include "invoicing/bizonylatkeresok.h"
#include "invoicing/bizonylatszabalyok.h"
#include "invoicing/cimmodositascommon.h"
#include "invoicing/kiallitoadatok.h"
#include "invoicing/simplepanel.h"
#include "invoicing/szamlakiallittetel.h"
#include "invoicing/szamlanyomt.h"

namespace {
// These names are used where this code builds its own SQL. The line dialog, the discount form, the
// line mover and the preview are given the same names as literals with a leading "#", so a
// renaming has to cover both spellings.
const QString kFej = QStringLiteral("tempteljigazolas");
const QString kTetel = QStringLiteral("tempteljigazolastetel");
const QString kCim = QStringLiteral("tempteljigazolascimbontas");
const QString kFigy = QStringLiteral("Figyelmeztetés");

// A function-local static exists from the first call on, whichever source file asks first. It
// starts out empty, and FormShow turns the search button off while it is.
PartnerValaszto& Valaszto() {
  static PartnerValaszto v;
  return v;
}
PartnerSzerkeszto& Szerkeszto() {
  static PartnerSzerkeszto s;
  return s;
}
// A fresh print form serves each call. The two table names decide what is printed: the stored
// tables after a save, the "#temp" working tables for a preview of a certificate that may never be
// saved.
bool Nyomtatas(int id, const QString& cel, int elonezetTipus, const QString& fejTabla, const QString& tetelTabla) {
  TTignyomtForm f;
  return f.Nyomtatas(id, cel, elonezetTipus, fejTabla, tetelTabla);
}
db::Connection& K() { return DataModule1().MainConnection; }

// The number of lines a text shows in the box at its width (wrapped lines counted).
int LatszoSorok(const QString& szoveg, const QFont& betu, int szelesseg) {
  // The text is laid out in a separate document with the box's font and width, so the box itself
  // is not touched. The floor of 40 keeps a usable width when the box is still very narrow.
  QTextDocument d;
  d.setDefaultFont(betu);
  d.setPlainText(szoveg);
  d.setTextWidth(std::max(szelesseg, 40));
  // Asking for the layout builds it with the font and width set above; the line counts below are
  // read from it.
  d.documentLayout();
  int n = 0;
  // A paragraph without laid out lines still counts as one. Three paragraphs of which the second
  // is empty and the third wraps once give 1 + 1 + 2 = 4.
  for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) n += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
  return n;
}

// The order must match the column list handed to TTablaOszlopok in the constructor, because the
// cells and the footer are addressed by these numbers. cNev is 0 and cKod is 10, so cOszlopok
// comes out as 11, the column count of the grid; a new column goes before it.
enum Oszlop { cNev, cMenny, cMee, cKedv, cEar, cBrEar, cAfa, cNetto, cAfaOssz, cBrutto, cKod, cOszlopok };
}  // namespace

// Hands back the previous function, so a caller can put it back later. A window already on screen
// keeps the button state it got in FormShow until it is shown again.
PartnerValaszto PartnerValasztoCsere(PartnerValaszto uj) { return std::exchange(Valaszto(), std::move(uj)); }
PartnerSzerkeszto PartnerSzerkesztoCsere(PartnerSzerkeszto uj) { return std::exchange(Szerkeszto(), std::move(uj)); }
// Works from the stored certificate, so it may be called only after the save has been committed.
// An id without a row ends quietly, with no PDF and no mail.
void TigEmailKuldes(int tigId) {
  auto q = K().select(QStringLiteral("select ugyfelid, ugyfelnev, tizedesbeallitasok, brutto from teljigazolas where id=?"), {tigId});
  if (!q || !q->next()) return;
  TMainFormState& m = Munkamenet();
  // Emptied before printing so that a file left by an earlier print cannot be attached to this
  // mail. If the name is still empty afterwards, the mail is offered without an attachment.
  m.UtolsoPDFFajl.clear();
  Nyomtatas(tigId, QStringLiteral("PDFFile"), 0, QStringLiteral("teljigazolas"), QStringLiteral("teljigazolastetel"));
  EmailKuldesAdatok e;
  e.PartnerID = q->value(0).toInt();
  e.PartnerNev = q->value(1).toString();
  e.EmailTipus = QStringLiteral("Teljesítési igazolás küldése");
  e.Targy = QStringLiteral("Teljesítési igazolás");
  if (!m.UtolsoPDFFajl.isEmpty()) e.Csatolmanyok << m.UtolsoPDFFajl;
  e.Bizonylatszam = QString::number(tigId);
  // The amount is formatted with the decimal settings kept in the certificate's own row, not with
  // those of the present session.
  e.Fizetendo = OsszegPenznemmel(QStringLiteral("Ft"), q->value(2).toString(), q->value(3).toDouble());
  if (MainForm()) MainForm()->EmailKuldes(e);
}

// Only builds the widgets and wires them up. What depends on settings or on the certificate is set
// in FormShow, so nothing here may count on loaded data.
TTigkiallitForm::TTigkiallitForm(QWidget* parent) : TAblak(QStringLiteral("TigkiallitForm"), parent) {
  Cim(QStringLiteral("Teljesítési igazolás rögzítése"));
  FejlecKep(QStringLiteral("BigIgazolas"));
  SugoTemakor(QStringLiteral("tigkiallitas.htm"));
  AblakElrendezes(Elrendezes::Meret);
  QWidget* t = Tartalom();
  auto* fo = TartalomLayout();
  CimLabel = new QLabel(t);
  CimLabel->setObjectName(QStringLiteral("CimLabel"));
  QFont cf = CimLabel->font();
  cf.setBold(true);
  CimLabel->setFont(cf);
  IDLabel = new QLabel(t);
  IDLabel->setObjectName(QStringLiteral("DBID"));
  auto* felso = new QHBoxLayout;
  felso->addWidget(CimLabel, 1);
  felso->addWidget(new QLabel(QStringLiteral("Sorszám:"), t));
  felso->addWidget(IDLabel);
  fo->addLayout(felso);

  auto* felek = new QGridLayout;
  auto* szolgCim = new QLabel(QStringLiteral("<b>Szolgáltató:</b>"), t);
  auto* megrCim = new QLabel(QStringLiteral("<b>Megrendelő:</b>"), t);
  DBKiallitonev = new QLineEdit(t);
  DBKiallitonev->setObjectName(QStringLiteral("DBKiallitonev"));
  DBKiallitonev->setReadOnly(true);
  DBKiallitoadatok = new QPlainTextEdit(t);
  DBKiallitoadatok->setObjectName(QStringLiteral("DBKiallitoadatok"));
  DBKiallitoadatok->setReadOnly(true);
  DBUgyfelnev = new QLineEdit(t);
  DBUgyfelnev->setObjectName(QStringLiteral("DBUgyfelnev"));
  DBUgyfelnev->setMaxLength(100);
  DBUgyfeladatok = new QPlainTextEdit(t);
  DBUgyfeladatok->setObjectName(QStringLiteral("DBUgyfeladatok"));
  DBUgyfeladatok->setReadOnly(true);
  // Room for five text lines plus 10 pixels. A longer address scrolls; the check before saving
  // lets it have up to 12 displayed lines.
  for (QPlainTextEdit* m : {DBKiallitoadatok, DBUgyfeladatok}) m->setFixedHeight(QFontMetrics(m->font()).lineSpacing() * 5 + 10);
  UgyfelHintLabel = new QLabel(QStringLiteral("Az alapértelmezettként felajánlott adatok a Partnernyilvántartásban adhatók meg!"), t);
  UgyfelHintLabel->setObjectName(QStringLiteral("UgyfelHintLabel"));
  QFont hf = UgyfelHintLabel->font();
  hf.setPointSizeF(hf.pointSizeF() * 0.85);
  UgyfelHintLabel->setFont(hf);
  KeresesBtn = new QPushButton(QStringLiteral("Keresés [F3]"), t);
  KeresesBtn->setObjectName(QStringLiteral("KeresesBtn"));
  UjVevoBtn = new QPushButton(QStringLiteral("Új vevő [F2]"), t);
  UjVevoBtn->setObjectName(QStringLiteral("UjVevoBtn"));
  AdatlapBtn = new QPushButton(QStringLiteral("Adatlap [F6]"), t);
  AdatlapBtn->setObjectName(QStringLiteral("AdatlapBtn"));
  auto* partnerGombok = new QHBoxLayout;
  partnerGombok->addWidget(KeresesBtn);
  partnerGombok->addWidget(UjVevoBtn);
  partnerGombok->addWidget(AdatlapBtn);
  felek->addWidget(szolgCim, 0, 0);
  felek->addWidget(DBKiallitonev, 1, 0);
  felek->addWidget(DBKiallitoadatok, 2, 0);
  felek->addWidget(megrCim, 0, 1);
  auto* nevSor = new QHBoxLayout;
  nevSor->addWidget(DBUgyfelnev, 1);
  nevSor->addLayout(partnerGombok);
  felek->addLayout(nevSor, 1, 1);
  felek->addWidget(DBUgyfeladatok, 2, 1);
  felek->addWidget(UgyfelHintLabel, 3, 1);
  auto* datumSor = new QHBoxLayout;
  datumSor->addWidget(new QLabel(QStringLiteral("Teljesítés dátuma:"), t));
  DBKelt = new QDateEdit(t);
  DBKelt->setObjectName(QStringLiteral("DBKelt"));
  DBKelt->setCalendarPopup(true);
  DBKelt->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
  DBKelt->setDateRange(QDate(1980, 1, 1), QDate(2099, 12, 31));
  // Qt shows this text instead of the date when the date equals the minimum, so 1980.01.01. looks
  // like an empty field. DBKeltExit turns that value into today's date.
  DBKelt->setSpecialValueText(QStringLiteral(" "));
  datumSor->addWidget(DBKelt);
  datumSor->addStretch(1);
  SzamlakeszultLabel = new QLabel(QStringLiteral("Számla készült:"), t);
  DBSzamlakeszult = new QLineEdit(t);
  DBSzamlakeszult->setObjectName(QStringLiteral("DBSzamlakeszult"));
  DBSzamlakeszult->setMaxLength(13);
  datumSor->addWidget(SzamlakeszultLabel);
  datumSor->addWidget(DBSzamlakeszult);
  felek->addLayout(datumSor, 3, 0);
  felek->setColumnStretch(0, 1);
  felek->setColumnStretch(1, 1);
  fo->addLayout(felek);

  auto* sablonSor = new QHBoxLayout;
  SablonLabel = new QLabel(QStringLiteral("Megjegyzés &sablon:"), t);
  SablonValasztasCombo = new QComboBox(t);
  SablonValasztasCombo->setObjectName(QStringLiteral("SablonValasztasCombo"));
  SablonLabel->setBuddy(SablonValasztasCombo);
  SablonTorlesBtn = new QPushButton(QStringLiteral("Kiválasztás törlése"), t);
  SablonTorlesBtn->setObjectName(QStringLiteral("SablonTorlesBtn"));
  sablonSor->addWidget(SablonLabel);
  sablonSor->addWidget(SablonValasztasCombo, 1);
  sablonSor->addWidget(SablonTorlesBtn);
  sablonSor->addStretch(1);
  fo->addLayout(sablonSor);
  DBFelsomegjegyzes = new QTextEdit(t);
  DBFelsomegjegyzes->setObjectName(QStringLiteral("DBFelsomegjegyzes"));
  DBAlsomegjegyzes = new QTextEdit(t);
  DBAlsomegjegyzes->setObjectName(QStringLiteral("DBAlsomegjegyzes"));
  for (QTextEdit* m : {DBFelsomegjegyzes, DBAlsomegjegyzes}) {
    m->setFixedHeight(QFontMetrics(m->font()).lineSpacing() * 2 + 10);
    m->setTabChangesFocus(true);
    // Mouse events of a text box arrive at its viewport, not at the box, so the double click that
    // opens the remark editor has to be caught there.
    m->viewport()->installEventFilter(this);
    MemoSzerkesztoBillentyu(m, [m] { MemoSzerkesztes(m); });
  }
  DBFelsomegjegyzes->setPlaceholderText(QStringLiteral("Felső megjegyzés"));
  DBAlsomegjegyzes->setPlaceholderText(QStringLiteral("Alsó megjegyzés"));
  fo->addWidget(DBFelsomegjegyzes);

  wwDBGrid1 = new QTableWidget(0, cOszlopok, t);
  wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
  // The user's column order and widths are kept for the next certificate.
  oszlopok_ = new TTablaOszlopok(wwDBGrid1,
                                 {{QStringLiteral("TERMEKNEV"), QStringLiteral("Megnevezés"), 40},
                                  {QStringLiteral("MENNYISEG"), QStringLiteral("Mennyiség"), 7},
                                  {QStringLiteral("MEE"), QStringLiteral("Mee."), 5},
                                  {QStringLiteral("KEDVEZMENY"), QStringLiteral("Kedv."), 6},
                                  {QStringLiteral("EGYSEGARNETTO"), QStringLiteral("Egységár"), 12},
                                  {QStringLiteral("EGYSEGARBRUTTO"), QStringLiteral("Br. egységár"), 12},
                                  {QStringLiteral("AFAKULCS"), QStringLiteral("ÁFA%"), 5},
                                  {QStringLiteral("NETTO"), QStringLiteral("Nettó"), 12},
                                  {QStringLiteral("AFA"), QStringLiteral("ÁFA"), 12},
                                  {QStringLiteral("BRUTTO"), QStringLiteral("Bruttó"), 12},
                                  {QStringLiteral("TERMEKKOD"), QStringLiteral("Termékkód"), 12}},
                                 QStringLiteral("Teljigazolas_kiallitas_tetelek"));
  AktualisSorSzinezes(wwDBGrid1);
  // Cells are not edited in place: a line changes through the line dialog, which writes the
  // working table, and the grid is then read again.
  wwDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  wwDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  wwDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  wwDBGrid1->verticalHeader()->hide();
  // Lines as tall as a register's rows, not the style's roomy default.
  wwDBGrid1->verticalHeader()->setDefaultSectionSize(wwDBGrid1->fontMetrics().height() + 8);
  // Tab leaves the grid instead of stepping from cell to cell; the tab order set below depends on
  // it.
  wwDBGrid1->setTabKeyNavigation(false);
  wwDBGrid1->installEventFilter(this);
  fo->addWidget(wwDBGrid1, 1);
  Lablec = new TTablaLablec(wwDBGrid1, t);
  fo->addWidget(Lablec);
  fo->addWidget(DBAlsomegjegyzes);
  setTabOrder(DBFelsomegjegyzes, wwDBGrid1);
  setTabOrder(wwDBGrid1, DBAlsomegjegyzes);

  // The buttons show their keys, as the invoice's issuing window's do.
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(Qt::Key_Escape));
  MentesBtn = Gomb(QStringLiteral("MentesBtn"), QStringLiteral("&Mentés [F10]"), QKeySequence(Qt::Key_F10));
  ElonezetBtn = Gomb(QStringLiteral("ElonezetBtn"), QStringLiteral("Előnézet [F9]"), QKeySequence(Qt::Key_F9));
  EgyebBtn = Gomb(QStringLiteral("EgyebBtn"), QStringLiteral("Egyéb [F12]"), QKeySequence(Qt::Key_F12));
  TorlesBtn = Gomb(QStringLiteral("TorlesBtn"), QStringLiteral("Törlés [Del]"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  MasolasBtn = Gomb(QStringLiteral("MasolasBtn"), QStringLiteral("Másolás [Ctrl+Ins]"), QKeySequence(Qt::CTRL | Qt::Key_Insert));
  // It gets no key here, because FormShow chooses its shortcut, hint and caption by the Enter
  // navigation setting.
  ModositasBtn = Gomb(QStringLiteral("ModositasBtn"), QStringLiteral("Módosítás [Alt+D]"));
  UjTetelBtn = Gomb(QStringLiteral("UjTetelBtn"), QStringLiteral("Új tétel [Ins]"), QKeySequence(Qt::Key_Insert));
  MegerositoGomb(MentesBtn);
  // Delete in the line grid deletes the line too (Ctrl+Del works everywhere in the window).
  auto* torlesRacsban = new QShortcut(QKeySequence(Qt::Key_Delete), wwDBGrid1);
  // Limits the key to the moments when the grid itself has the focus, so Delete in the name or
  // remark boxes still deletes characters.
  torlesRacsban->setContext(Qt::WidgetShortcut);
  connect(torlesRacsban, &QShortcut::activated, this, &TTigkiallitForm::TetelTorles);

  auto* egyeb = new QMenu(this);
  egyeb->setObjectName(QStringLiteral("EgyebMenu"));
  auto* athelyez = egyeb->addMenu(QStringLiteral("Aktuális sor áthelyezése"));
  auto* fel = athelyez->addAction(QStringLiteral("Egy sorral feljebb"), this, [this] { BizonylatTetelSorrendAllitas("FEL"); });
  fel->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
  auto* le = athelyez->addAction(QStringLiteral("Egy sorral lejjebb"), this, [this] { BizonylatTetelSorrendAllitas("LE"); });
  le->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
  // The menu only pops up from the button, so the actions are added to the window as well;
  // otherwise their keys would not work while the menu is closed.
  addAction(fel);
  addAction(le);
  auto* kedvezmeny = egyeb->addAction(QStringLiteral("Kedvezmény az összes tételre"), this, &TTigkiallitForm::KedvezmenyOsszesre);
  kedvezmeny->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
  addAction(kedvezmeny);
  for (QAction* a : {fel, le, kedvezmeny}) a->setShortcutContext(Qt::WindowShortcut);
  connect(EgyebBtn, &QPushButton::clicked, this, [this, egyeb] { GombMenu(egyeb, EgyebBtn); });

  // Binds a key to the whole window through an action that appears in no menu. The handlers test
  // isEnabled() themselves, since saving and previewing disable the window while they run.
  auto gyors = [this](const QKeySequence& k, auto f) {
    auto* a = new QAction(this);
    a->setShortcut(k);
    connect(a, &QAction::triggered, this, f);
    addAction(a);
  };
  gyors(QKeySequence(Qt::Key_F3), [this] { if (isEnabled() && KeresesBtn->isEnabled()) UgyfelTallozas(); });
  // Goes through the button's click, so the right checked in the click handler applies to the key
  // too.
  gyors(QKeySequence(Qt::Key_F2), [this] { if (isEnabled() && UjVevoBtn->isEnabled()) UjVevoBtn->click(); });
  gyors(QKeySequence(Qt::Key_F6), [this] { if (isEnabled()) AdatlapClick(); });
  connect(KeresesBtn, &QPushButton::clicked, this, [this] { UgyfelTallozas(); });
  connect(UjVevoBtn, &QPushButton::clicked, this, [this] {
    if (Jogosultsag(QStringLiteral("PARTNER_UJ"))) PartnerSzerkMeghivas(0, 0);
  });
  connect(AdatlapBtn, &QPushButton::clicked, this, &TTigkiallitForm::AdatlapClick);
  connect(UjTetelBtn, &QPushButton::clicked, this, [this] { TetelMeghivas(true); });
  // With no lines yet, modifying means entering the first one.
  connect(ModositasBtn, &QPushButton::clicked, this, [this] { TetelMeghivas(sorokSzama() == 0); });
  // A copy is a new line that starts from the values of the current one, so the dialog gets both
  // the "new" flag and the id to copy.
  connect(MasolasBtn, &QPushButton::clicked, this, [this] {
    if (AktualisTetelID() > 0) TetelMeghivas(true, AktualisTetelID());
  });
  connect(TorlesBtn, &QPushButton::clicked, this, &TTigkiallitForm::TetelTorles);
  connect(MentesBtn, &QPushButton::clicked, this, &TTigkiallitForm::ActMentesExecute);
  connect(MegseBtn, &QPushButton::clicked, this, &TTigkiallitForm::reject);
  connect(ElonezetBtn, &QPushButton::clicked, this, [this] {
    if (!isEnabled()) return;
    // Leaving the date field ends its editing and runs DBKeltExit before the values are read. It
    // has to come before the window is disabled, because a disabled button cannot take the focus.
    ElonezetBtn->setFocus();
    setEnabled(false);
    // The preview passes the same checks and preparation as a save, but fills only the working
    // tables; the stored ones stay as they are.
    if (AdatmentesElokeszitese()) Nyomtatas(id_, QStringLiteral("Screen"), 1, QStringLiteral("#tempteljigazolas"),
                                             QStringLiteral("#tempteljigazolastetel"));
    setEnabled(true);
  });
  // This signal comes from a choice of the user, not from setCurrentIndex. Code that sets the
  // index therefore calls the handler itself, as the clear button and FormShow do.
  connect(SablonValasztasCombo, &QComboBox::activated, this, &TTigkiallitForm::SablonValasztasComboChange);
  connect(SablonTorlesBtn, &QPushButton::clicked, this, [this] {
    // With no template chosen the button does nothing, so remarks typed by hand are not wiped.
    if (SablonValasztasCombo->currentData().toInt() == 0) return;
    SablonValasztasCombo->setCurrentIndex(0);
    SablonValasztasComboChange();
  });
  connect(DBKelt, &QDateEdit::editingFinished, this, &TTigkiallitForm::DBKeltExit);
  // textEdited fires for typing but not for setText, so filling in a chosen partner keeps its id.
  // If partner 12 was chosen and the user then changes a letter, the id becomes 0 and the
  // certificate is saved with a free name.
  connect(DBUgyfelnev, &QLineEdit::textEdited, this, [this] {
    if (ugyfelGepelheto_ && !betoltes_) ugyfelId_ = 0;
  });
  DBUgyfelnev->installEventFilter(this);
  // eventFilter feeds this collector the keys typed in the name box; its callback opens the
  // partner search with the collected text.
  UgyfelGepeles = new TGepelesGyujto(DBUgyfelnev, [this](const QString& s) { UgyfelTallozas(s); });
  // Both are watched: key presses reach the box, double clicks reach its viewport.
  DBUgyfeladatok->installEventFilter(this);
  DBUgyfeladatok->viewport()->installEventFilter(this);
  connect(wwDBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { TetelMeghivas(sorokSzama() == 0); });

  // One line dialog serves the window for its whole life, so TetelMeghivas has to set each of its
  // inputs again before every opening.
  tetelForm_ = std::make_unique<TSzamlaKiallitTetelForm>(this);
  // The first size shows a useful number of lines; a stored size replaces it.
  resize(1000, 580);
}

// Defined here because deleting the line dialog through its unique_ptr needs the complete type,
// which this source file includes.
TTigkiallitForm::~TTigkiallitForm() = default;

// ModositandoID above 0 makes this a modification, BetoltendoID alone a copy, and neither a blank
// certificate. In a modification both have to name the same certificate, since loading reads by
// BetoltendoID and saving replaces ModositandoID. Settings are applied first, then the data is
// loaded, then a default template may fill the remarks.
void TTigkiallitForm::FormShow() {
  const TMainFormState& m = Munkamenet();
  // Caps the minimum width: a hint of 900 pixels is kept, one of 1300 becomes 1024.
  setMinimumSize(std::min(1024, minimumSizeHint().width()), 0);
  bezarasAzonnal_ = false;
  MentettID = 0;
  // Read once per opening, so the footer, the size check and the saved header round the totals
  // alike even if the session's setting changes meanwhile.
  vegTizedes_ = m.VegosszegTizedes;
  const QString betu = BeallitasOlvas(QStringLiteral("Bizonylat font name"), QStringLiteral("Trebuchet MS"));
  for (QTextEdit* e : {DBFelsomegjegyzes, DBAlsomegjegyzes}) {
    QFont f = e->font();
    f.setFamily(betu);
    e->setFont(f);
  }
  // Enter in the grid opens the current line under either setting (see eventFilter); only the
  // extra Alt+D key and the wording depend on it.
  ModositasBtn->setShortcut(m.EnterNavigacio ? QKeySequence() : QKeySequence(Qt::ALT | Qt::Key_D));
  ModositasBtn->setToolTip(m.EnterNavigacio ? QStringLiteral("[ Enter ]") : QStringLiteral("[ Alt+D ]"));
  ModositasBtn->setText(m.EnterNavigacio ? QStringLiteral("Módosítás [Enter]") : QStringLiteral("Módosítás [Alt+D]"));
  // With Enter navigation Tab passes over the template, the remarks and the partner buttons.
  for (QWidget* w : std::initializer_list<QWidget*>{SablonValasztasCombo, DBFelsomegjegyzes, DBAlsomegjegyzes, KeresesBtn,
                                                    UjVevoBtn, AdatlapBtn})
    w->setFocusPolicy(m.EnterNavigacio ? Qt::ClickFocus : Qt::StrongFocus);
  // Any value but "0" lets the user type a partner's name freely. Otherwise the box is read-only
  // and eventFilter turns typing in it into a partner search.
  ugyfelGepelheto_ = BeallitasOlvas(QStringLiteral("Számlázás partnertörzs nélkül"), QStringLiteral("0")) != QLatin1String("0");
  DBUgyfelnev->setReadOnly(!ugyfelGepelheto_);
  UgyfelHintLabel->setVisible(!ugyfelGepelheto_);
  KeresesBtn->setEnabled(bool(Valaszto()));
  UjVevoBtn->setEnabled(bool(Szerkeszto()));
  const bool brutto = BeallitasOlvas(QStringLiteral("Bruttóár használat"), QStringLiteral("0")) != QLatin1String("0");
  // Exactly one of the two unit price columns is visible. Both are filled on every refresh, so
  // switching the setting needs no other change.
  oszlopok_->Rejtes(cEar, brutto);
  oszlopok_->Rejtes(cBrEar, !brutto);
  // Shown only for exactly "1", while the gross price setting above is on for any value but "0".
  oszlopok_->Rejtes(cKod, BeallitasOlvas(QStringLiteral("Termékkód rögzítése"), QStringLiteral("0")) != QLatin1String("1"));
  // A shown column the stored layout does not know: the price after the discount, the code after the name.
  oszlopok_->Beallitas({{brutto ? cBrEar : cEar, cKedv}, {cKod, cNev}}, cNev);

  // Remark templates of certificates.
  SablonValasztasCombo->clear();
  // The empty first item carries 0, which the handlers read as "no template".
  SablonValasztasCombo->addItem(QString(), 0);
  int sablonok = 0, alapSablon = 0;
  if (auto q = K().select(QStringLiteral("select id, megnevezes, alsosablon,felsosablon, alapertelmezett from megjegysablon "
                                         "where tipus='I' order by megnevezes"),
                          {})) {
    while (q->next()) {
      ++sablonok;
      SablonValasztasCombo->addItem(q->value(1).toString(), q->value(0).toInt());
      // If several templates are marked as default, the last one in name order wins.
      if (q->value(4).toString() == QLatin1String("T")) alapSablon = q->value(0).toInt();
    }
  }
  // The choice is shown only when there is something to choose: two templates, or one that is not
  // the default. A single default template is applied below without showing the box, and with no
  // templates it stays hidden.
  const bool sablonLatszik = sablonok > 1 || (sablonok == 1 && alapSablon == 0);
  for (QWidget* w : std::initializer_list<QWidget*>{SablonLabel, SablonValasztasCombo, SablonTorlesBtn}) w->setVisible(sablonLatszik);
  SzamlakeszultLabel->setVisible(ModositandoID > 0);
  DBSzamlakeszult->setVisible(ModositandoID > 0);

  BizonylatAdatokBetoltese();
  // Only a blank certificate gets the default template; a copied or modified one brings its own
  // remarks, which the template would overwrite.
  if (!bezarasAzonnal_ && BetoltendoID == 0 && alapSablon > 0) {
    SablonValasztasCombo->setCurrentIndex(SablonValasztasCombo->findData(alapSablon));
    SablonValasztasComboChange();
  }
  if (!bezarasAzonnal_) KintlevosegFigyelmeztetes(ugyfelId_);
}

// The flag is set first: it tells FormShow to skip its remaining steps and reject() not to ask
// about unsaved data. The closing itself waits for the event loop, because the callers run while
// the window is still being opened. Callers return right after this.
void TTigkiallitForm::azonnaliBezaras() {
  bezarasAzonnal_ = true;
  QTimer::singleShot(1, this, [this] { done(QDialog::Rejected); });
}

void TTigkiallitForm::BizonylatAdatokBetoltese() {
  // While this is set, CalcOsszesen returns at once, a change of the name does not drop the
  // partner id, and focus on the empty grid does not start a new line.
  betoltes_ = true;
  db::Connection& k = K();
  // Working tables left from an earlier opening are removed first, because the copies are made
  // under the same names.
  for (const QString& t : {kFej, kTetel, kCim}) TempTablaTorles(k, t);
  const QString b = QString::number(BetoltendoID);
  // For a blank certificate the condition is id=0. VeglegesMentes refuses to store a number that
  // is not positive, so no header is expected there, and the insert further down supplies the
  // working row.
  if (!k.createWorkingCopy(kFej, QStringLiteral("TELJIGAZOLAS"), QStringLiteral("id=") + b) ||
      !k.createWorkingCopy(kTetel, QStringLiteral("TELJIGAZOLASTETEL"), QStringLiteral("fejid=") + b) ||
      !k.createWorkingCopy(kCim, QStringLiteral("CIMBONTAS"), QStringLiteral("fejtipus='I' and fejid=") + b)) {
    Figyelmeztetes(k.lastError());
    azonnaliBezaras();
    return;
  }
  // The lines of a copy are cut loose from the certificate they came from; they get the new number
  // when the data is prepared for preview or saving.
  if (ModositandoID == 0 && BetoltendoID > 0) k.exec(QStringLiteral("update ") + kTetel + QStringLiteral(" set fejid=0"));
  auto q = k.select(QStringLiteral("select * from ") + kFej, {});
  const bool vanFej = q && q->next();
  // Falls to 0 when the row is no longer there. A copy whose source was deleted thus goes on as a
  // blank certificate, while a modification is refused below.
  int betoltendo = vanFej ? BetoltendoID : 0;
  CimbontasSorBiztositas(kCim, QStringLiteral("I"), betoltendo);
  if (vanFej) {
    const QSqlRecord r = q->record();
    ugyfelId_ = r.value("UGYFELID").toInt();
    buildno_ = r.value("BUILDNO").toInt();
    DBKiallitonev->setText(r.value("KIALLITONEV").toString());
    DBKiallitoadatok->setPlainText(r.value("KIALLITOADATOK").toString());
    DBUgyfelnev->setText(r.value("UGYFELNEV").toString());
    DBUgyfeladatok->setPlainText(r.value("UGYFELADATOK").toString());
    // Only the first ten characters matter: "2024-05-31 00:00:00" is cut to "2024-05-31", so a
    // time part cannot disturb the conversion.
    DBKelt->setDate(ISODatumbol(r.value("KELT").toString().left(10)));
    DBSzamlakeszult->setText(r.value("SZAMLAKESZULT").toString());
    MezoRtfBetoltes(DBFelsomegjegyzes, r.value("FELSOMEGJEGYZES").toString());
    MezoRtfBetoltes(DBAlsomegjegyzes, r.value("ALSOMEGJEGYZES").toString());
    id_ = r.value("ID").toInt();
  }
  if (ModositandoID > 0) {
    Cim(QStringLiteral("Teljesítési igazolás módosítása"));
    if (!vanFej) {
      Figyelmeztetes(QStringLiteral("Ezt a teljesítési igazolást egy másik felhasználó törölte a rendszerből!"));
      azonnaliBezaras();
      return;
    }
  } else {
    Cim(QStringLiteral("Új teljesítési igazolás rögzítése"));
    if (vanFej) {
      // The invoice number belongs to the source certificate, so a copy starts without it.
      DBSzamlakeszult->clear();
    } else {
      ugyfelId_ = 0;
      DBUgyfelnev->clear();
      DBUgyfeladatok->clear();
      DBFelsomegjegyzes->clear();
      DBAlsomegjegyzes->clear();
      // fejIras only updates, so the working header needs one row to update. The values here are
      // placeholders that it replaces.
      k.exec(QStringLiteral("insert into ") + kFej +
                 QStringLiteral(" (ID,KIALLITONEV,KIALLITOADATOK,UGYFELID,UGYFELNEV,UGYFELADATOK,KELT,TIZEDESBEALLITASOK) "
                                "values (0,' ',' ',0,' ',' ',?,'0000')"),
             {QDate::currentDate()});
    }
    // This number is provisional, for display and preview only. Another workstation may take it
    // meanwhile, so VeglegesMentes asks for one again inside its transaction. A copy gets a new
    // number, version 0, today's date and the present company's name as well.
    id_ = KovetkezoSorszam(QStringLiteral("TELJIGAZOLAS"), QStringLiteral("ID"));
    buildno_ = 0;
    DBKelt->setDate(QDate::currentDate());
    DBKiallitonev->setText(CegnevAzonositobol(Munkamenet().AktualisCegID));
  }
  CimLabel->setText(windowTitle());
  IDLabel->setText(QString::number(id_));
  // The present settings are taken for a modification too, so saving it replaces the text stored
  // with the certificate.
  tizedesek_ = TizedesBeallitasokSzoveg();
  // A new or copied certificate takes the provider's data afresh; a modification keeps the text it
  // was stored with.
  if (ModositandoID == 0) DBKiallitoadatok->setPlainText(KiallitoAdatok(kCim, true, false));
  TeteladatokFrissitese();
  // A certificate cannot be issued without provider data, so the window closes instead of letting
  // the user work in vain.
  if (DBKiallitoadatok->toPlainText().trimmed().isEmpty()) {
    azonnaliBezaras();
    return;
  }
  betoltes_ = false;
  // The refresh above ran while betoltes_ was set, so its own call for the totals did nothing;
  // they are worked out here.
  CalcOsszesen();
  setEnabled(true);
  if (betoltendo > 0)
    wwDBGrid1->setFocus();
  else
    DBUgyfelnev->setFocus();
}

// The template replaces both remarks together, and the empty choice clears both. If the template
// was deleted since the list was filled, the remarks stay as they are.
void TTigkiallitForm::SablonValasztasComboChange() {
  const int id = SablonValasztasCombo->currentData().toInt();
  if (id == 0) {
    DBFelsomegjegyzes->clear();
    DBAlsomegjegyzes->clear();
    return;
  }
  auto q = K().select(QStringLiteral("select felsosablon, alsosablon from megjegysablon where id=?"), {id});
  if (q && q->next()) {
    MezoRtfBetoltes(DBFelsomegjegyzes, q->value(0).toString());
    MezoRtfBetoltes(DBAlsomegjegyzes, q->value(1).toString());
  }
}

// Covers the field that looks empty, which holds the minimum date, so a certificate is not saved
// with 1980.01.01. by accident.
void TTigkiallitForm::DBKeltExit() {
  if (DBKelt->date() == DBKelt->minimumDate() || !DBKelt->date().isValid()) DBKelt->setDate(QDate::currentDate());
}

// ---- the customer

void TTigkiallitForm::UgyfelTallozas(const QString& kezdoSzoveg) {
  const QString szoveg = UgyfelGepeles->Atvetel(kezdoSzoveg);
  // Without the right to enter the partner register or without a registered chooser the current
  // partner stays.
  if (!isEnabled() || !Valaszto() || !Jogosultsag(QStringLiteral("PARTNERNYILV_BELEP"))) return;
  PartnerValasztas v;
  v.ElozoID = ugyfelId_;
  v.KezdoSzoveg = szoveg;
  // A freely typed name has no id to start from, so the chooser gets the name itself; with a
  // linked partner ElozoID is enough.
  if (ugyfelId_ == 0) v.KeresettNev = DBUgyfelnev->text();
  const int id = Valaszto()(this, v);
  if (id > 0) {
    UgyfelAdatokBeallitasa(id);
    KintlevosegFigyelmeztetes(ugyfelId_);
  }
}

// Takes over a partner's invoicing name and address. The name goes into its box, but the address
// goes into the working address row and is shown from there, so it looks the same as after an edit
// in the address dialog. A partner that is not found leaves everything unchanged.
void TTigkiallitForm::UgyfelAdatokBeallitasa(int partnerId) {
  if (partnerId <= 0) return;
  auto q = K().select(QStringLiteral("select id,szlanev,szlaorszag,szlairsz,szlavaros,szlacim,adoszam,euadoszam,megjegyzesszla "
                                     "from ugyfel where id=?"),
                      {partnerId});
  if (!q || !q->next()) return;
  auto s = [&](int i) { return q->value(i).toString(); };
  DBUgyfelnev->setText(s(1));
  ugyfelId_ = q->value(0).toInt();
  // A remark of blanks only becomes an empty one, so it adds no line to the address; any other
  // remark keeps its spaces.
  const QString egyebLent = s(8).trimmed().isEmpty() ? QString() : s(8);
  K().exec(QStringLiteral("update ") + kCim +
               QStringLiteral(" set VEVOADATOK='T', VEVO_ORSZAG=?, VEVO_IRSZ=?, VEVO_VAROS=?, VEVO_UTCA=?, VEVO_ADOSZAM=?, "
                              "VEVO_EUADOSZAM=?, VEVO_EGYEBLENT=?"),
           {s(2).trimmed(), s(3).trimmed(), s(4).trimmed(), s(5).trimmed(), s(6).trimmed(), s(7).trimmed(), egyebLent});
  Ugyfelcimkijelzes();
  setEnabled(true);
}

// Builds the address text from the working address row. 1011, Budapest, the default country and
// "Fő u. 1." give "1011 Budapest" and below it "Fő u. 1."; for 1010, Bécs, Ausztria the first line
// is "1010 Bécs, Ausztria". Tax numbers and the remark follow on lines of their own when filled
// in. This text is what the header stores and the print check measures.
void TTigkiallitForm::Ugyfelcimkijelzes() {
  auto q = K().select(QStringLiteral("select VEVO_IRSZ,VEVO_VAROS,VEVO_ORSZAG,VEVO_UTCA,VEVO_ADOSZAM,VEVO_EUADOSZAM,VEVO_EGYEBLENT "
                                     "from ") + kCim,
                      {});
  if (!q || !q->next()) return;
  auto s = [&](int i) { return q->value(i).toString(); };
  QString b = s(0) + QLatin1Char(' ') + s(1);
  // An empty country adds no separator either (as on the invoice).
  if (!s(2).trimmed().isEmpty() &&
      s(2) != BeallitasOlvas(QStringLiteral("Alapértelmezett ország"), QStringLiteral("Magyarország")))
    b += QStringLiteral(", ") + s(2);
  b += QStringLiteral("\r\n") + s(3);
  // A private person (tax number "-") has no tax number to show.
  if (!s(4).trimmed().isEmpty() && !MaganszemelyAdoszam(s(4))) b += QStringLiteral("\r\nAdószám: ") + s(4);
  if (!s(5).trimmed().isEmpty()) b += QStringLiteral("\r\nEU adószám: ") + s(5);
  if (!s(6).isEmpty()) b += QStringLiteral("\r\n") + s(6);
  DBUgyfeladatok->setPlainText(b);
}

// Id 0 opens the editor for a new partner. A positive answer is loaded again even if the partner
// was already the chosen one, so a corrected address reaches the certificate at once.
void TTigkiallitForm::PartnerSzerkMeghivas(int partnerId, int masolandoId) {
  if (!Szerkeszto()) return;
  const int id = Szerkeszto()(this, QStringLiteral("TigkiallitForm"), partnerId, masolandoId);
  if (id > 0) UgyfelAdatokBeallitasa(id);
}

// Only a linked partner has a record to open, and only then is the right checked. With id 0 the
// message depends on whether the box holds a typed name or nothing.
void TTigkiallitForm::AdatlapClick() {
  if (!isEnabled()) return;
  if (ugyfelId_ > 0) {
    if (Jogosultsag(QStringLiteral("PARTNER_MEGTEKINT"))) PartnerSzerkMeghivas(ugyfelId_, 0);
  } else if (!DBUgyfelnev->text().trimmed().isEmpty()) {
    Figyelmeztetes(QStringLiteral("A partner nevét szabadon gépelte be és nem a törzsből választotta ki, emiatt a partnernek "
                                  "nincs adatlapja!"));
  } else {
    Figyelmeztetes(QStringLiteral("A Keresés gombra kattintva előbb válasszon ki egy partnert!"));
  }
}

void TTigkiallitForm::UgyfelcimModositas() {
  if (DBUgyfelnev->text().trimmed().isEmpty()) {
    Figyelmeztetes(QStringLiteral("Kérem, először adja meg a partner nevét!"));
    return;
  }
  // The dialog works on the address row, so on success the displayed text is rebuilt from that row
  // rather than taken from the dialog.
  if (BizonylatCimModositas(kCim, ugyfelId_, DBUgyfeladatok->toPlainText())) {
    Ugyfelcimkijelzes();
    focusNextChild();
  }
}

// ---- the lines

int TTigkiallitForm::sorokSzama() const { return wwDBGrid1->rowCount(); }

// The line's id in the working table is kept in the name cell's user data. 0 means that there is
// no current line, and callers treat it as such.
int TTigkiallitForm::AktualisTetelID() const {
  const int r = wwDBGrid1->currentRow();
  if (r < 0 || !wwDBGrid1->item(r, cNev)) return 0;
  return wwDBGrid1->item(r, cNev)->data(Qt::UserRole).toInt();
}

// Rebuilds the grid from the working table. The lines stand in order of their ids, so the id is
// also the line's position. A pozicioId of 0 or more asks for that line to become current; a
// negative one keeps the present line.
void TTigkiallitForm::TeteladatokFrissitese(int pozicioId) {
  // Has to be read before the rows are removed, because the current line is lost with them.
  const int cel = pozicioId >= 0 ? pozicioId : AktualisTetelID();
  const TMainFormState& m = Munkamenet();
  // The VAT name comes from a subselect, so a line whose VAT code was deleted still appears, with
  // an empty name; a plain join would drop it from the grid.
  auto q = K().select(QStringLiteral("select bt.*,(select a.rovidnev from afakulcs a where a.id=bt.afakod) afakulcs from ") +
                          kTetel + QStringLiteral(" bt order by bt.id"),
                      {});
  wwDBGrid1->setRowCount(0);
  int celSor = -1;
  while (q && q->next()) {
    const int r = wwDBGrid1->rowCount();
    wwDBGrid1->insertRow(r);
    auto cella = [&](int c, const QString& s, bool szam) {
      auto* it = new QTableWidgetItem(s);
      if (szam) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      wwDBGrid1->setItem(r, c, it);
    };
    auto ft = [](int tiz, const QVariant& v) { return SzamFormaz(tiz, v.toDouble()) + QStringLiteral(" Ft"); };
    cella(cNev, q->value("TERMEKNEV").toString(), false);
    wwDBGrid1->item(r, cNev)->setData(Qt::UserRole, q->value("ID").toInt());
    cella(cMenny, SzamFormaz(m.MennyisegTizedes, q->value("MENNYISEG").toDouble()), true);
    cella(cMee, q->value("MEE").toString(), false);
    cella(cKedv, SzamFormaz(2, q->value("KEDVEZMENY").toDouble()) + QLatin1Char('%'), true);
    cella(cEar, ft(m.EgysegarTizedes, q->value("EGYSEGARNETTO")), true);
    cella(cBrEar, ft(m.EgysegarTizedes, q->value("EGYSEGARBRUTTO")), true);
    cella(cAfa, q->value("afakulcs").toString(), false);
    cella(cNetto, ft(m.ReszosszegTizedes, q->value("NETTO")), true);
    cella(cAfaOssz, ft(m.ReszosszegTizedes, q->value("AFA")), true);
    cella(cBrutto, ft(m.ReszosszegTizedes, q->value("BRUTTO")), true);
    cella(cKod, q->value("TERMEKKOD").toString(), false);
    if (q->value("ID").toInt() == cel) celSor = r;
  }
  // If the wanted line is gone, the first one becomes current; this is what happens after a
  // deletion.
  if (wwDBGrid1->rowCount() > 0) wwDBGrid1->setCurrentCell(celSor >= 0 ? celSor : 0, cNev);
  // The grid lays its new rows out later: the current line is brought into sight after that.
  QTimer::singleShot(0, wwDBGrid1, [t = wwDBGrid1] {
    if (t->currentIndex().isValid()) t->scrollTo(t->currentIndex());
  });
  CalcOsszesen();
}

void TTigkiallitForm::CalcOsszesen() {
  if (betoltes_) return;
  const TMainFormState& m = Munkamenet();
  Lablec->Torles();
  if (auto q = K().select(QStringLiteral("select sum(mennyiseg) as summennyiseg, mee from ") + kTetel +
                              QStringLiteral(" group by mee"),
                          {})) {
    int n = 0;
    double menny = 0;
    QString mee;
    while (q->next()) {
      ++n;
      menny = q->value(0).toDouble();
      mee = q->value(1).toString();
    }
    // Quantities are added up only when a single unit occurs: 2 db and 3 db show 5 db, but db and
    // óra together give two groups and no quantity at all.
    if (n == 1) {
      Lablec->Szoveg(cMenny, SzamFormaz(m.MennyisegTizedes, Kerekites(m.MennyisegTizedes, menny)), Qt::AlignRight);
      Lablec->Szoveg(cMee, mee);
    }
  }
  const int n = sorokSzama();
  if (n > 0) Lablec->Szoveg(cNev, QStringLiteral("Összesen ") + QString::number(n) + QStringLiteral(" tétel"));
  double netto = 0, afa = 0;
  if (auto q = K().select(QStringLiteral("SELECT SUM(NETTO) as vegnetto, SUM(AFA) AS vegafa FROM ") + kTetel, {}); q && q->next()) {
    // Net and VAT are rounded separately and the gross is the sum of the rounded values, so the
    // footer always adds up. With 0 decimals, 100.4 and 27.4 give 100 + 27 = 127, although the raw
    // sum 127.8 would round to 128. fejIras repeats this calculation for the stored header, so the
    // two must be changed together.
    netto = Kerekites(vegTizedes_, q->value(0).toDouble());
    afa = Kerekites(vegTizedes_, q->value(1).toDouble());
  }
  auto ft = [this](double v) { return SzamFormaz(vegTizedes_, v) + QStringLiteral(" Ft"); };
  Lablec->Szoveg(cNetto, ft(netto), Qt::AlignRight);
  Lablec->Szoveg(cAfaOssz, ft(afa), Qt::AlignRight);
  Lablec->Szoveg(cBrutto, ft(Kerekites(vegTizedes_, netto + afa)), Qt::AlignRight);
}

// Finds the footer by database field name, such as "NETTO", so a caller does not need the column
// numbers.
QString TTigkiallitForm::LablecSzoveg(const QString& mezo) const { return Lablec->Szoveg(oszlopok_->MezoOszlop(mezo)); }

void TTigkiallitForm::TetelMeghivas(bool uj, int masolandoId) {
  if (!isEnabled()) return;
  // A shortcut such as Insert does not take the focus from the date field, so its editing is ended
  // here, before the dialog opens.
  if (DBKelt->hasFocus()) {
    MentesBtn->setFocus();
    DBKeltExit();
  }
  // Without a current line there is nothing to modify, so the call turns into a new line.
  if (!uj && AktualisTetelID() == 0) uj = true;
  TSzamlaKiallitTetelForm& f = *tetelForm_;
  f.UjTetelFelvitel = uj;
  f.MasolandoTetelID = masolandoId;
  f.TetelID = uj ? 0 : AktualisTetelID();
  // Continuous entry applies to new lines only, never to a modification.
  f.FolyamatosRogzites =
      uj && RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Számlázás folyamatos rögzítéssel"), QStringLiteral("0")) ==
                QLatin1String("1");
  f.UgyfelID = ugyfelId_;
  f.TetelTabla = QStringLiteral("#tempteljigazolastetel");
  f.KiallitoAdatok = DBKiallitoadatok->toPlainText();
  f.UgyfelAdatok = DBUgyfeladatok->toPlainText();
  const int r = f.exec();
  // A cancelled dialog may still have stored lines earlier in continuous entry, so the result code
  // alone does not decide. The last saved line becomes current; without one the present line is
  // kept.
  if (r == QDialog::Accepted || f.FolyamatosRogzites || f.MentettTetelID > 0)
    TeteladatokFrissitese(f.MentettTetelID > 0 ? f.MentettTetelID : -1);
  wwDBGrid1->setFocus();
}

// The discount form rewrites the working lines itself, so the grid is read again afterwards
// whatever the form answered.
void TTigkiallitForm::KedvezmenyOsszesre() {
  if (!isEnabled() || !Jogosultsag(QStringLiteral("KEDVEZMENYMODOSITAS"))) return;
  if (sorokSzama() == 0)
    return Figyelmeztetes(QStringLiteral("Először rögzítsen tételeket a bizonylatra az Új tétel gombra kattintva!"));
  TBizonylatAtarazasForm f(this);
  f.TetelTabla = QStringLiteral("#tempteljigazolastetel");
  f.EgysegarTizedes = Munkamenet().EgysegarTizedes;
  f.ReszosszegTizedes = Munkamenet().ReszosszegTizedes;
  f.exec();
  TeteladatokFrissitese();
}

// Removes the line from the working table only. The stored lines of a modified certificate are
// replaced when it is saved, so cancelling the window brings the line back.
void TTigkiallitForm::TetelTorles() {
  const int id = AktualisTetelID();
  if (!isEnabled() || id == 0) return;
  const QString nev = wwDBGrid1->item(wwDBGrid1->currentRow(), cNev)->text();
  if (!Kerdes(QStringLiteral("Biztos benne, hogy törölni szeretné ezt a tételt?"), QStringLiteral("Törlés (") + nev + QLatin1Char(')'), false))
    return;
  K().exec(QStringLiteral("delete from ") + kTetel + QStringLiteral(" where id=?"), {id});
  TeteladatokFrissitese();
  wwDBGrid1->setFocus();
}

void TTigkiallitForm::BizonylatTetelSorrendAllitas(const QString& irany) {
  const int id = AktualisTetelID();
  if (!isEnabled() || id == 0) return;
  // Moving a line changes its id, because the order follows the ids. The grid is therefore
  // refreshed with the id the mover returns, and the same line stays current; without a positive
  // answer nothing is redrawn.
  const int uj = TetelSorrendMozgatas(id, irany, QStringLiteral("#tempteljigazolastetel"));
  if (uj > 0) TeteladatokFrissitese(uj);
}

// ---- checks and saving

bool TTigkiallitForm::Ellenorzesok(int menet) {
  // Enables the window before the message, since a disabled widget could not take the focus
  // afterwards. It answers false so that a check can return it directly.
  auto hiba = [this](const QString& uzenet, QWidget* fokusz) {
    setEnabled(true);
    Figyelmeztetes(uzenet);
    if (fokusz) fokusz->setFocus();
    return false;
  };
  // Pass 0 looks at what the user entered and runs before the preview or the save panel. Pass 1
  // compares with the stored data of the moment and runs before each attempt to save.
  if (menet == 0) {
    DBSzamlakeszult->setText(SortoresekNelkul(DBSzamlakeszult->text()).trimmed());
    if (DBKiallitonev->text().trimmed().isEmpty()) return hiba(QStringLiteral("Hiányzik a szolgáltató neve!"), DBKiallitonev);
    if (DBKiallitoadatok->toPlainText().trimmed().isEmpty())
      return hiba(QStringLiteral("Hiányzanak a kiállító adatai!"), DBKiallitoadatok);
    if (DBUgyfelnev->text().trimmed().isEmpty()) return hiba(QStringLiteral("Kérem, adja meg a partner nevét!"), DBUgyfelnev);
    // A missing address is no error; it is saved as a single space.
    if (DBUgyfeladatok->toPlainText().isEmpty()) DBUgyfeladatok->setPlainText(QStringLiteral(" "));
    // Wrapped lines count as well: ten lines of which three wrap once make 7 + 6 = 13 and are
    // refused, while 12 still pass. The upper remark is measured the same way against 20.
    if (LatszoSorok(DBUgyfeladatok->toPlainText(), DBUgyfeladatok->font(), DBUgyfeladatok->viewport()->width()) > 12)
      return hiba(QStringLiteral("A helyes bizonylatkép érdekében a partnerhez tartozó adatok maximum 12 sorból állhatnak!"),
                  DBUgyfeladatok);
    if (LatszoSorok(DBFelsomegjegyzes->toPlainText(), DBFelsomegjegyzes->font(), DBFelsomegjegyzes->viewport()->width()) > 20)
      return hiba(QStringLiteral("A helyes bizonylatkép érdekében a felső megjegyzés maximum ") + QStringLiteral("20") +
                      QStringLiteral(" sorból állhat!\rAmennyiben ettől hosszabb megjegyzést kíván megadni, használja ehelyett "
                                     "az alsó megjegyzés rovatot!"),
                  DBFelsomegjegyzes);
    if (sorokSzama() == 0) return hiba(QStringLiteral("Kérem, rögzítsen legalább egy tételt a bizonylatra!"), wwDBGrid1);
    auto q = K().select(QStringLiteral("SELECT SUM(NETTO), SUM(AFA) FROM ") + kTetel, {});
    // Uses the same rounding as the footer. The absolute value makes the limit hold for negative
    // totals too; 99 999 999 999 passes, 100 000 000 000 does not.
    if (q && q->next() &&
        std::fabs(Kerekites(vegTizedes_, q->value(0).toDouble()) + Kerekites(vegTizedes_, q->value(1).toDouble())) >= 1e11)
      return hiba(QStringLiteral("A bruttó végösszeg túl nagy!"), nullptr);
    return true;
  }
  // The answer is the id of the line whose discount is forbidden, so that line can be made current
  // before the message.
  const int tiltott = KedvezmenyTiltasEllenorzes(0, QStringLiteral("#tempteljigazolastetel"));
  if (tiltott > 0) {
    TeteladatokFrissitese(tiltott);
    return hiba(QStringLiteral("A megadott tételhez nem adható meg kedvezmény, mivel az letiltásra került a tétel adatlapján!"),
                nullptr);
  }
  // A freely typed partner has id 0 and no record that could have been deleted.
  if (ugyfelId_ > 0) {
    bool ok = false;
    const bool megvan = RekordLetezik(K(), ugyfelId_, QStringLiteral("UGYFEL"), QStringLiteral("ID"), &ok);
    // A check that could not run says so instead of calling the partner deleted.
    if (!ok)
      return hiba(QStringLiteral("Az adatok ellenőrzése során hiba lépett fel, így az adatok nem lettek elmentve!\r") +
                      K().lastError(),
                  DBUgyfelnev);
    if (!megvan) return hiba(QStringLiteral("A kiválasztott partnert egy másik felhasználó kitörölte!"), DBUgyfelnev);
  }
  // One hit is enough to refuse. Lines with product id 0 are not tied to the register, so only
  // their VAT code is looked up. A query that fails also refuses the save.
  if (auto q = K().select(QStringLiteral("select tmp.id from ") + kTetel +
                              QStringLiteral(" tmp where (tmp.afakod not in (select id from afakulcs)) or (tmp.termekid>0 and "
                                             "(tmp.termekid not in (select id from termek)))"),
                          {});
      !q || q->next())
    return hiba(QStringLiteral("A mentés nem lehetséges, mert a bizonylatot érintő adatokat (pl. termék, áfakulcs) egy másik "
                               "felhasználó kitörölte!"),
                nullptr);
  if (ModositandoID > 0) {
    // If the window loaded version 3 and the stored row now holds 4, someone saved in between.
    // This is the early check; VeglegesMentes compares again inside the transaction.
    const int v = SorVerzio(K(), ModositandoID, QStringLiteral("TELJIGAZOLAS"));
    if (v == -1)
      return hiba(QStringLiteral("Ezt a teljesítési igazolást egy másik felhasználó kitörölte, így a mentés nem lehetséges!"),
                  nullptr);
    if (buildno_ < v)
      return hiba(QStringLiteral("Ezt a teljesítési igazolást egy másik felhasználó módosította, így a mentés nem lehetséges!"),
                  nullptr);
  }
  return true;
}

// The header fields into the working header row.
void TTigkiallitForm::fejIras(int verzio) {
  const TMainFormState& m = Munkamenet();
  double netto = 0, afa = 0;
  // The totals are worked out again from the lines, not read from the footer, where they are
  // formatted text.
  if (auto q = K().select(QStringLiteral("SELECT SUM(NETTO), SUM(AFA) FROM ") + kTetel, {}); q && q->next()) {
    netto = Kerekites(vegTizedes_, q->value(0).toDouble());
    afa = Kerekites(vegTizedes_, q->value(1).toDouble());
  }
  // The administrator's certificates are stored without a user name, however the name is
  // capitalised; other users are stored by login name.
  const QVariant felhasznalo = m.FelhasznaloTeljesNev.toUpper() == QLatin1String("RENDSZERGAZDA")
                                   ? QVariant(QMetaType(QMetaType::QString))
                                   : QVariant(m.FelhasznaloLoginNev);
  // Stored only in a modification and only when filled in, otherwise as null; for a new
  // certificate the field is hidden.
  const QString szamla = DBSzamlakeszult->text();
  // An empty remark is stored as null instead of the formatting of an empty box.
  auto megj = [](QTextEdit* e) {
    return e->toPlainText().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(MezoRtf(e));
  };
  // The update needs no condition, because the working header holds a single row: the loaded one
  // or the one inserted for a new certificate.
  const bool ok = K().exec(
      QStringLiteral("update ") + kFej +
          QStringLiteral(" set ID=?, KIALLITONEV=?, KIALLITOADATOK=?, UGYFELID=?, UGYFELNEV=?, UGYFELADATOK=?, KELT=?, NETTO=?, "
                         "AFA=?, BRUTTO=?, FELSOMEGJEGYZES=?, ALSOMEGJEGYZES=?, BUILDNO=?, TIZEDESBEALLITASOK=?, "
                         "SZAMLAKESZULT=?, FELHASZNALONEV=?"),
      {id_, DBKiallitonev->text(), DBKiallitoadatok->toPlainText(), ugyfelId_, DBUgyfelnev->text(),
       DBUgyfeladatok->toPlainText(), DBKelt->date(), netto, afa, Kerekites(vegTizedes_, netto + afa), megj(DBFelsomegjegyzes),
       megj(DBAlsomegjegyzes), verzio, tizedesek_,
       szamla.isEmpty() || ModositandoID == 0 ? QVariant(QMetaType(QMetaType::QString)) : QVariant(szamla), felhasznalo});
  // A failure is thrown; both callers catch it and roll back.
  if (!ok) throw std::runtime_error(K().lastError().toStdString());
}

// The common first half of previewing and saving. It brings the working header and the header
// number of the lines up to date in one transaction, so a failure leaves neither half written. For
// a new certificate id_ is still the provisional number here.
bool TTigkiallitForm::AdatmentesElokeszitese() {
  if (!Ellenorzesok(0)) return false;
  CalcOsszesen();
  db::Transaction t(K());
  bool ok = bool(t);
  if (ok) {
    try {
      fejIras(buildno_);
    } catch (const std::exception&) {
      ok = false;
    }
  }
  // Each step runs only if the earlier ones succeeded, so the commit is reached only with both
  // updates done.
  ok = ok && K().exec(QStringLiteral("update ") + kTetel + QStringLiteral(" set fejid=?"), {id_}) && t.commit();
  if (!ok) {
    t.rollback();
    Figyelmeztetes(QStringLiteral("Az adatok mentésének előkészítése során hiba lépett fel! A művelet visszavonva!"));
    return false;
  }
  TeteladatokFrissitese();
  return true;
}

// Returns the stored number, or 0 after telling the user why there is none. Database errors are
// tried again, up to three times; a deleted or changed certificate, partner, product or VAT code
// ends the save at once, because waiting would not help.
int TTigkiallitForm::VeglegesMentes() {
  db::Connection& k = K();
  // A modification is refused for good when the stored row no longer holds the version this
  // window loaded: someone else changed or deleted it, and retrying would not change that.
  auto elutasitas = [&]() {
    // Called after the rollback. It reads the version again only to choose the message: unreadable
    // gives the general error, -1 means deleted, anything else modified.
    bool ok = false;
    const int most = SorVerzio(k, ModositandoID, QStringLiteral("TELJIGAZOLAS"), &ok);
    setEnabled(true);
    if (!ok)
      Figyelmeztetes(QStringLiteral("A teljesítési igazolás mentése során hiba lépett fel! A művelet visszavonva!"));
    else if (most == -1)
      Figyelmeztetes(QStringLiteral("Ezt a teljesítési igazolást egy másik felhasználó kitörölte, így a mentés nem lehetséges!"));
    else
      Figyelmeztetes(QStringLiteral("Ezt a teljesítési igazolást egy másik felhasználó módosította, így a mentés nem lehetséges!"));
    return 0;
  };
  for (int kiserlet = 1; kiserlet <= 3; ++kiserlet) {
    // Gives a passing obstacle, such as another workstation's running save, a second to clear.
    if (kiserlet > 1) QThread::msleep(1000);
    // Repeated for every attempt, because the stored data may have changed during the wait. It has
    // already shown its message when it fails.
    if (!Ellenorzesok(1)) return 0;
    db::Transaction t(k);
    if (!t) continue;
    // The number is taken inside the transaction, which holds the table until it commits, so
    // two workstations saving at once get two numbers.
    int n = ModositandoID;
    int verzio = 0;
    if (ModositandoID > 0) {
      // Every attempt compares with the version the window loaded (buildno_ is never raised by
      // an attempt), and the stored row is replaced only while it still holds the version read
      // here: a save of another workstation that came first, committed or still running, makes
      // the delete below find nothing.
      bool olvasva = false;
      const int v = SorVerzio(k, ModositandoID, QStringLiteral("TELJIGAZOLAS"), &olvasva);
      if (!olvasva) continue;
      // A negative version means the row is gone, a higher one than loaded means it was changed.
      if (v < 0 || buildno_ < v) {
        t.rollback();
        return elutasitas();
      }
      verzio = v + 1;
      // The stored header is removed here and inserted again from the working table further down.
      // With version 3 read, only a row still at 3 is deleted and the new one is written as 4. A
      // negative count is an error and is tried again; 0 means that another save came first.
      const int torolve =
          k.execCount(QStringLiteral("delete from teljigazolas where id=? and buildno=?"), {ModositandoID, v});
      if (torolve < 0) continue;
      if (torolve == 0) {
        t.rollback();
        return elutasitas();
      }
    } else {
      bool ok = false;
      n = KovetkezoSorszam(QStringLiteral("TELJIGAZOLAS"), QStringLiteral("ID"), &ok);
      if (!ok || n <= 0) continue;
    }
    // The partner and what the lines refer to are held until the commit (see the invoice save).
    if (const BizonylatHivatkozas h = BizonylatHivatkozasokTartasa(k, ugyfelId_, 0, kTetel); h != BizonylatHivatkozas::Rendben) {
      t.rollback();
      // A failed lookup is worth another attempt; a record that is really missing is not.
      if (h == BizonylatHivatkozas::Hiba) continue;
      Figyelmeztetes(h == BizonylatHivatkozas::VevoNincs
                         ? QStringLiteral("A kiválasztott partnert egy másik felhasználó kitörölte!")
                         : QStringLiteral("A mentés nem lehetséges, mert a bizonylatot érintő adatokat (pl. termék, áfakulcs) egy "
                                          "másik felhasználó kitörölte!"));
      return 0;
    }
    // Must precede fejIras, which writes id_ into the working header; for a new certificate it
    // replaces the provisional number.
    id_ = n;
    bool ok = true;
    try {
      fejIras(verzio);
    } catch (const std::exception&) {
      ok = false;
    }
    const QString nn = QString::number(n);
    QStringList sql;
    // The order of the statements matters: the working lines get the final number first, then the
    // old lines and address of a modification are removed, and only then are the new rows copied
    // in.
    sql << QStringLiteral("update ") + kTetel + QStringLiteral(" set fejid=") + nn;
    if (ModositandoID > 0)
      sql << QStringLiteral("delete from teljigazolastetel where fejid=") + nn
          << QStringLiteral("delete from cimbontas where fejtipus='I' and fejid=") + nn;
    // Each insert lists its columns twice, and both lists must keep the same order; a new column
    // has to be added to both. The lines are copied without their ids but in id order, so their
    // sequence carries over to the stored table.
    sql << QStringLiteral("insert into teljigazolas (id,kiallitonev,kiallitoadatok,ugyfelid,ugyfelnev,ugyfeladatok,kelt,netto,afa,"
                          "brutto,felsomegjegyzes,alsomegjegyzes,buildno,tizedesbeallitasok,szamlakeszult,felhasznalonev) "
                          "SELECT id,kiallitonev,kiallitoadatok,ugyfelid,ugyfelnev,ugyfeladatok,kelt,netto,afa,brutto,"
                          "felsomegjegyzes,alsomegjegyzes,buildno,tizedesbeallitasok,szamlakeszult,felhasznalonev from ") +
               kFej
        << QStringLiteral("insert into teljigazolastetel (fejid,termekid,termeknev,termekkod,vtsz,mee,mennyiseg,egysegarnetto,"
                          "egysegarbrutto,netto,afa,brutto,origegysegarnetto,origegysegarbrutto,afakod,megjegyzes,kedvezmeny) "
                          "SELECT fejid,termekid,termeknev,termekkod,vtsz,mee,mennyiseg,egysegarnetto,egysegarbrutto,netto,afa,"
                          "brutto,origegysegarnetto,origegysegarbrutto,afakod,megjegyzes,kedvezmeny from ") +
               kTetel + QStringLiteral(" order by id")
        << QStringLiteral("update ") + kCim + QStringLiteral(" set fejtipus='I', fejid=") + nn
        << QStringLiteral("insert into cimbontas (fejid,fejtipus,kialladatok,vevoadatok,kiall_orszag,kiall_irsz,kiall_varos,"
                          "kiall_utca,kiall_adoszam,kiall_euadoszam,kiall_csopadoszam,kiall_egyebfent,kiall_egyeblent,"
                          "vevo_orszag,vevo_irsz,vevo_varos,vevo_utca,vevo_adoszam,vevo_euadoszam,vevo_csopadoszam,"
                          "vevo_egyebfent,vevo_egyeblent) SELECT fejid,fejtipus,kialladatok,vevoadatok,kiall_orszag,kiall_irsz,"
                          "kiall_varos,kiall_utca,kiall_adoszam,kiall_euadoszam,kiall_csopadoszam,kiall_egyebfent,"
                          "kiall_egyeblent,vevo_orszag,vevo_irsz,vevo_varos,vevo_utca,vevo_adoszam,vevo_euadoszam,"
                          "vevo_csopadoszam,vevo_egyebfent,vevo_egyeblent from ") +
               kCim;
    // The first failure stops the rest, including a failure of fejIras above.
    for (const QString& s : sql) ok = ok && k.exec(s);
    // Only a successful commit yields the number; otherwise everything of this attempt is undone,
    // the deletion of the old certificate included.
    if (ok && t.commit()) return n;
    t.rollback();
  }
  Figyelmeztetes(QStringLiteral("A teljesítési igazolás mentése során hiba lépett fel! A művelet visszavonva!"));
  return 0;
}

void TTigkiallitForm::ActMentesExecute() {
  if (!isEnabled() || mentesFolyik_) return;
  // One save at a time: a second click while this one runs finds the window disabled.
  mentesFolyik_ = true;
  // Taking the focus ends the editing of the date field, so its value is settled before the
  // checks. It has to happen while the window is still enabled.
  MentesBtn->setFocus();
  setEnabled(false);
  // Restores the window on every way out of this method, whether a check fails, the panel is
  // cancelled or the save succeeds.
  struct Vege {
    TTigkiallitForm* f;
    ~Vege() {
      f->setEnabled(true);
      f->mentesFolyik_ = false;
    }
  } vege{this};
  if (!AdatmentesElokeszitese()) return;
  TSimplePanelForm panel(this);
  panel.HivoAblak = QStringLiteral("TigkiallitForm");
  panel.Opciok = ModositandoID >= 1 ? QStringLiteral("|MODOSITASMODE|") : QString();
  if (panel.exec() != QDialog::Accepted) return;
  // The panel is already closed here, so isVisible() would be false for every box. isVisibleTo
  // tells whether the box was offered at all; a ticked but hidden one does not count.
  const bool nyomtatas = panel.CBNyomtatasKell->isChecked() && panel.CBNyomtatasKell->isVisibleTo(&panel);
  const bool email = panel.CBEmailKell->isChecked();
  MentettID = VeglegesMentes();
  // The window stays open with the data in it, so the user can correct the cause and try again.
  if (MentettID == 0) return;
  // Printing and mailing read the stored tables, so they come after the commit. A failed print is
  // only reported, as the certificate is already saved.
  if (nyomtatas &&
      !Nyomtatas(MentettID, QStringLiteral("Printer"), 0, QStringLiteral("teljigazolas"), QStringLiteral("teljigazolastetel")))
    Figyelmeztetes(QStringLiteral("A teljesítési igazolás sikeresen el lett mentve, de a nyomtatás nem sikerült!\rAmennyiben "
                                  "elhárította a nyomtatást akadályozó problémát, úgy a teljesítési igazolást bármikor utólag "
                                  "kinyomtathatja!"));
  if (email) TigEmailKuldes(MentettID);
  bezarasAzonnal_ = true;
  done(QDialog::Accepted);
}

// Asks only about a new or copied certificate. A modification closes without a question, and so
// does a window that is closing by itself or has been saved.
void TTigkiallitForm::reject() {
  if (!bezarasAzonnal_ && ModositandoID == 0) {
    MegseBtn->setFocus();
    // The default answer keeps the work.
    if (!Kerdes(QStringLiteral("Biztos benne, hogy nem menti el az adatokat?"), QStringLiteral("Kérdés"), false)) return;
  }
  TAblak::reject();
}

// Drops the working tables whichever way the window closes; the stored certificate is not touched.
void TTigkiallitForm::FormClose() {
  for (const QString& t : {kFej, kTetel, kCim}) TempTablaTorles(K(), t);
}

// Gathers the mouse, focus and key rules of the grid, the name, address and remark boxes. The form
// "return action, true" carries out the action and swallows the event, so the widget does not act
// on it as well. The order of the tests matters, as the first match ends the handling.
bool TTigkiallitForm::eventFilter(QObject* o, QEvent* e) {
  const bool dupla = e->type() == QEvent::MouseButtonDblClick;
  if (o == DBFelsomegjegyzes->viewport() && dupla) return MemoSzerkesztes(DBFelsomegjegyzes), true;
  if (o == DBAlsomegjegyzes->viewport() && dupla) return MemoSzerkesztes(DBAlsomegjegyzes), true;
  if ((o == DBUgyfeladatok || o == DBUgyfeladatok->viewport()) && dupla) return UgyfelcimModositas(), true;
  // Where names may be typed freely, a double click keeps its usual effect of selecting a word.
  if (o == DBUgyfelnev && dupla && !ugyfelGepelheto_) return UgyfelTallozas(), true;
  // Entering an empty line grid (Tab or a click) starts the first line.
  if (o == wwDBGrid1 && e->type() == QEvent::FocusIn && sorokSzama() == 0 && !betoltes_ && isEnabled()) {
    const Qt::FocusReason ok = static_cast<QFocusEvent*>(e)->reason();
    // A focus set by the program has another reason. Without this test the setFocus() at the end
    // of TetelMeghivas would reopen the dialog each time the user cancelled the first line.
    if (ok == Qt::TabFocusReason || ok == Qt::BacktabFocusReason || ok == Qt::MouseFocusReason) {
      // The dialog opens only after the focus change is complete. The conditions are tested again,
      // since they may have changed by then.
      QTimer::singleShot(0, this, [this] {
        if (sorokSzama() == 0 && isEnabled() && wwDBGrid1->hasFocus()) TetelMeghivas(true);
      });
    }
  }
  if (e->type() != QEvent::KeyPress) return TAblak::eventFilter(o, e);
  auto* ke = static_cast<QKeyEvent*>(e);
  const int key = ke->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (o == wwDBGrid1) {
    if (enter && ke->modifiers() == Qt::NoModifier) return TetelMeghivas(sorokSzama() == 0), true;
    // In a table Home and End would move within the row; here they go to the first and last line.
    if (key == Qt::Key_Home && sorokSzama() > 0) return wwDBGrid1->setCurrentCell(0, cNev), true;
    if (key == Qt::Key_End && sorokSzama() > 0) return wwDBGrid1->setCurrentCell(sorokSzama() - 1, cNev), true;
  }
  // While the collector is gathering, every key in the name box goes to it, ahead of the rules
  // below.
  if (o == DBUgyfelnev && UgyfelGepeles->Gyujt()) return UgyfelGepeles->Billentyu(ke);
  // In the read-only name box a key that yields text starts the partner search. Shift and the
  // arrows drop out because they give no text, and function keys because of the Key_F1 limit; Tab,
  // Escape and Ctrl or Alt combinations keep their usual meaning.
  if (o == DBUgyfelnev && !ugyfelGepelheto_ && key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Escape &&
      !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && key < Qt::Key_F1 && !ke->text().isEmpty()) {
    if (enter && Munkamenet().EnterNavigacio && !DBUgyfelnev->text().isEmpty()) return focusNextChild(), true;
    if (!enter) {
      // If the collector does not take the key, the search opens at once with the typed character
      // as its starting text.
      if (!UgyfelGepeles->Billentyu(ke)) UgyfelTallozas(ke->text());
      return true;
    }
  }
  // The address is read-only, so typing in it opens the address dialog instead. With Enter
  // navigation, Enter on a filled address just moves on to the next field.
  if (o == DBUgyfeladatok && key != Qt::Key_Escape && key != Qt::Key_Tab && key != Qt::Key_Backtab && !ke->text().isEmpty()) {
    if (enter && Munkamenet().EnterNavigacio && !DBUgyfeladatok->toPlainText().isEmpty()) return focusNextChild(), true;
    return UgyfelcimModositas(), true;
  }
  return TAblak::eventFilter(o, e);
}
