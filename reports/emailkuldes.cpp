/*
 * Lets the user finish and send one mail in a modal window, of which one may be open at a time.
 * EmailKuldoAblak puts the document's data into the window's fields and runs it; FormShow turns
 * them into recipient, subject, body and attachments. On sending, EllenorzesOk must come first,
 * since it stores the address lists and the account that Uzenet builds the message from.
 * EmailKuldesOk then takes one of two ways out, a direct transfer or the mailrelay helper. While
 * `fut_` is set, the window refuses to close or to send again.
 */
#include "reports/emailkuldes.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <future>

#include "core/common.h"
#include "core/common_megjelenes.h"
#include "core/dmunit.h"
#include "core/jogosultsag.h"
#include "core/mainform_state.h"
#include "core/memoszerkeszt.h"
#include "core/registry.h"
#include "core/rtfeszkoztar.h"
#include "core/splash.h"
#include "core/ui/ablaknyitok.h"
#include "platform/dialogs/dialogservice.h"
#include "platform/process/helperprotocol.h"
#include "platform/process/helperrun.h"
#include "platform/rtf/rtf.h"
#include "platform/settings/szovegkever.h"
#include "reports/emailhtml.h"
#include "reports/emailkuldesbeall.h"
#include "reports/emailsablonszerk.h"
#include "reports/navellenorzes.h"

namespace {

// Guarded pointers: each becomes null by itself when the window it points to is destroyed, so the
// next call may open one again.
QPointer<TEmailKuldesForm> gNyitott;
QPointer<TEmailKuldesBeallForm> gBeallitas;

const QString kLablec = QStringLiteral("Ezt az e-mailt Oskavel Brenvik programból küldték");

QLineEdit* cimMezo(const char* nev, int hossz, QWidget* szulo) {
  auto* e = new QLineEdit(szulo);
  e->setObjectName(QLatin1String(nev));
  e->setMaxLength(hossz);
  return e;
}

// A value that goes into rich text stands there as text, whatever characters it holds.
QString makroErtek(const QString& ertek, bool rtf) { return rtf ? platform::rtf::escapeText(ertek) : ertek; }

}  // namespace

TEmailKuldesForm* TEmailKuldesForm::Nyitott() { return gNyitott; }

QString TEmailKuldesForm::LevelezoNev() { return EkezetekNelkul(QStringLiteral("Oskavel Brenvik")); }

TEmailKuldesForm::TEmailKuldesForm(QWidget* parent) : TAblak(QStringLiteral("EmailKuldesForm"), parent) {
  gNyitott = this;
  Cim(QStringLiteral("E-mail küldés"));
  FejlecKep(QStringLiteral("BigModosit"));
  SugoTemakor(QStringLiteral("emailkuldes.htm"));
  AblakElrendezes(Elrendezes::Meret);

  auto* fej = new QHBoxLayout;
  auto* urlap = new QFormLayout;
  urlap->setVerticalSpacing(4);
  EditCimzett = cimMezo("EditCimzett", 1000, Tartalom());
  urlap->addRow(QStringLiteral("&Címzett:"), EditCimzett);
  EditMasolat = cimMezo("EditMasolat", 1000, Tartalom());
  urlap->addRow(QStringLiteral("&Másolat:"), EditMasolat);
  EditTitkosMasolat = cimMezo("EditTitkosMasolat", 1000, Tartalom());
  urlap->addRow(QStringLiteral("&Titkos másolat:"), EditTitkosMasolat);
  EditTargy = cimMezo("EditTargy", 255, Tartalom());
  urlap->addRow(QStringLiteral("Tá&rgy:"), EditTargy);
  auto* sor = new QHBoxLayout;
  SablonValasztasCombo = new QComboBox(Tartalom());
  SablonValasztasCombo->setObjectName(QStringLiteral("SablonValasztasCombo"));
  SablonValasztasCombo->setMinimumWidth(220);
  sor->addWidget(SablonValasztasCombo);
  ComboPrioritas = new QComboBox(Tartalom());
  ComboPrioritas->setObjectName(QStringLiteral("ComboPrioritas"));
  ComboPrioritas->addItems({QStringLiteral("Nem sürgős"), QStringLiteral("Átlagos"), QStringLiteral("Sürgős")});
  // The labels name their fields' keys; a little room parts the priority from the template.
  auto* prioritasCimke = new QLabel(QStringLiteral("&Prioritás:"), Tartalom());
  prioritasCimke->setBuddy(ComboPrioritas);
  sor->addSpacing(8);
  sor->addWidget(prioritasCimke);
  sor->addWidget(ComboPrioritas);
  CBVisszaigazolas = new QCheckBox(QStringLiteral("Az üzenet &olvasásának visszaigazolása"), Tartalom());
  CBVisszaigazolas->setObjectName(QStringLiteral("CBVisszaigazolas"));
  sor->addWidget(CBVisszaigazolas);
  sor->addStretch(1);
  auto* sablonCimke = new QLabel(QStringLiteral("Sab&lon:"), Tartalom());
  sablonCimke->setBuddy(SablonValasztasCombo);
  urlap->addRow(sablonCimke, sor);
  fej->addLayout(urlap, 3);
  auto* melleklet = new QVBoxLayout;
  auto* mellekletCimke = new QLabel(QStringLiteral("M&elléklet:"), Tartalom());
  melleklet->addWidget(mellekletCimke);
  ListBox1 = new QListWidget(Tartalom());
  mellekletCimke->setBuddy(ListBox1);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListBox1->setMaximumHeight(110);
  // A long path keeps its file name in sight: the folder part gives way first.
  ListBox1->setTextElideMode(Qt::ElideLeft);
  ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ListBox1->setToolTip(QStringLiteral("Insert: új melléklet, Delete: eltávolítás"));
  melleklet->addWidget(ListBox1);
  fej->addLayout(melleklet, 2);
  TartalomLayout()->addLayout(fej);

  RichEdit1 = new QTextEdit(Tartalom());
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  Eszkoztar = new TRtfEszkoztar(RichEdit1, this, false, TRtfEszkoztar::LevelMeretek(), Tartalom());
  TartalomLayout()->addWidget(Eszkoztar);
  TartalomLayout()->addWidget(RichEdit1, 1);
  RichEdit1->installEventFilter(this);
  ListBox1->installEventFilter(this);
  // `betoltes_` keeps this quiet while FormShow and sablonBetoltes fill the editor; they mark the
  // links once themselves when the text is complete.
  connect(RichEdit1, &QTextEdit::textChanged, this, [this] {
    if (!betoltes_) reports::LinkFelismerese(RichEdit1);
  });

  SablonMenu = new QMenu(this);
  SablonMenu->setObjectName(QStringLiteral("SablonMenu"));
  connect(SablonMenu->addAction(QStringLiteral("Új sablon rögzítése")), &QAction::triggered, this,
          &TEmailKuldesForm::UjSablon);
  connect(SablonMenu->addAction(QStringLiteral("Kiválasztott sablon módosítása")), &QAction::triggered, this,
          &TEmailKuldesForm::SablonModositas);
  connect(SablonMenu->addAction(QStringLiteral("Kiválasztott sablon másolása")), &QAction::triggered, this,
          &TEmailKuldesForm::SablonMasolas);
  connect(SablonMenu->addAction(QStringLiteral("Kiválasztott sablon törlése")), &QAction::triggered, this,
          &TEmailKuldesForm::SablonTorles);
  SablonMenu->addSeparator();
  QAction* alap = SablonMenu->addAction(QString());
  connect(alap, &QAction::triggered, this, &TEmailKuldesForm::AlapSablonBeallitas);
  AlapSablonTorles = SablonMenu->addAction(QString());
  connect(AlapSablonTorles, &QAction::triggered, this, &TEmailKuldesForm::AlapSablonMegszuntetes);
  // The captions are set each time the menu opens because `Hely` is still empty here:
  // EmailKuldoAblak assigns it after the constructor has run.
  connect(SablonMenu, &QMenu::aboutToShow, this, [this, alap] {
    alap->setText(QStringLiteral("Kiválasztott sablon legyen alapértelmezett (Hely: ") + Hely + ")");
    AlapSablonTorles->setText(QStringLiteral("Ne legyen alapértelmezett sablon itt (Hely: ") + Hely + ")");
  });
  SablonValasztasCombo->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(SablonValasztasCombo, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { SablonMenu->popup(SablonValasztasCombo->mapToGlobal(p)); });
  // activated comes only from a choice by the user. The setCurrentIndex calls in FormShow and
  // SablonokBetoltese do not trigger it, so refilling the list never loads a template over the
  // body.
  connect(SablonValasztasCombo, &QComboBox::activated, this, &TEmailKuldesForm::SablonValasztasComboChange);

  MellekletMenu = new QMenu(this);
  MellekletMenu->setObjectName(QStringLiteral("MellekletMenu"));
  QAction* megnyit = MellekletMenu->addAction(QStringLiteral("Melléklet megnyitása"));
  QAction* eltavolit = MellekletMenu->addAction(QStringLiteral("Melléklet eltávolítása"));
  connect(megnyit, &QAction::triggered, this, &TEmailKuldesForm::MellekletMegnyitas);
  connect(eltavolit, &QAction::triggered, this, &TEmailKuldesForm::MellekletEltavolitas);
  connect(MellekletMenu->addAction(QStringLiteral("Új melléklet hozzáadása")), &QAction::triggered, this,
          &TEmailKuldesForm::MellekletHozzaadas);
  // Opening and removing make sense only with attachments in the list, so an empty list leaves
  // just the entry for adding.
  connect(MellekletMenu, &QMenu::aboutToShow, this, [this, megnyit, eltavolit] {
    megnyit->setVisible(ListBox1->count() > 0);
    eltavolit->setVisible(ListBox1->count() > 0);
  });
  // A click in the list (after it selected what was clicked) opens the attachment menu, or the
  // file dialog when the list is empty.
  ListBox1->viewport()->installEventFilter(this);

  SablonokBtn = Gomb(QStringLiteral("SablonokBtn"), QStringLiteral("&Sablonok"));
  BeallitasokBtn = Gomb(QStringLiteral("BeallitasokBtn"), QStringLiteral("&Beállítások"), QKeySequence(),
                        QStringLiteral("beallitasok"));
  KuldesBtn = Gomb(QStringLiteral("KuldesBtn"), QStringLiteral("Küldés [F10]"), QKeySequence(Qt::Key_F10),
                   QStringLiteral("Rendben"));
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  MegerositoGomb(KuldesBtn);
  connect(KuldesBtn, &QPushButton::clicked, this, &TEmailKuldesForm::RendbenActExecute);
  connect(MegseBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(BeallitasokBtn, &QPushButton::clicked, this, &TEmailKuldesForm::BeallitasokBtnClick);
  connect(SablonokBtn, &QPushButton::clicked, this, [this] { GombMenu(SablonMenu, SablonokBtn); });

  const qreal ppi = screen() ? screen()->logicalDotsPerInch() : 96.0;
  // The window may grow; it never needs more than the program's smallest screen.
  setMinimumSize(qMin(1000, qRound(1000 * ppi / 96.0)), qMin(560, qRound(560 * ppi / 96.0)));
  resize(1000, 580);
}

TEmailKuldesForm::~TEmailKuldesForm() = default;

// Watches the editor, the attachment list and the list's viewport. Mouse events arrive at the
// viewport, keys at the list itself, which is why both carry the filter.
bool TEmailKuldesForm::eventFilter(QObject* o, QEvent* e) {
  if (o == ListBox1->viewport() && e->type() == QEvent::MouseButtonRelease) {
    const QPoint hol = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
    // The zero timer lets the list handle the release first, so the menu acts on the selection
    // just made and no dialog runs inside the event filter. The event itself is passed on below.
    QTimer::singleShot(0, this, [this, hol] {
      if (ListBox1->count() == 0) MellekletHozzaadas();
      else MellekletMenu->popup(hol);
    });
  }
  if (e->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(e)->key();
    // Escape in the editor takes the same way as the cancel button: reject() ends in done(), which
    // asks before text is lost.
    if (o == RichEdit1 && k == Qt::Key_Escape) {
      reject();
      return true;
    }
    if (o == ListBox1 && k == Qt::Key_Insert) {
      MellekletHozzaadas();
      return true;
    }
    if (o == ListBox1 && k == Qt::Key_Delete) {
      MellekletEltavolitas();
      return true;
    }
  }
  return TAblak::eventFilter(o, e);
}

// Builds both footers from the same text and home page, one for the plain part with CR LF and one
// for the HTML part. Uzenet calls it before it appends them, so they are never used unset.
void TEmailKuldesForm::InitCOStrings() {
  LablecSzoveg = QStringLiteral("\r\n\r\n") + kLablec + " - ( " + Honlap() + " )";
  LablecHtml = QStringLiteral("<br><br><hr><br>") + kLablec + " - ( <a href=\"https://" + Honlap() + "\">" +
               Honlap() + "</a> )";
}

// Fills the window from the fields that EmailKuldoAblak set, so those must be in place before.
// `betoltes_` stays true until the body is complete, and the links are then marked in one go.
void TEmailKuldesForm::FormShow() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  betoltes_ = true;
  CegUtotagSzoveg = CegUtotag();
  KapcsolattartoNev.clear();
  EditCimzett->clear();
  // With a partner id, address and contact come from the partner's record and the caller's
  // CimzettCim and MegadottKapcsolattarto are not used. If the record is not found, the address
  // stays empty.
  if (PartnerAzonosito > 0) {
    auto q = DataModule1().MainConnection.select(
        QStringLiteral("select szlanev, kapcsolattarto, email from ugyfel where id=?"), {PartnerAzonosito});
    if (q && q->next()) {
      EditCimzett->setText(q->value(2).toString().trimmed());
      KapcsolattartoNev = q->value(1).toString().trimmed();
    }
  } else {
    EditCimzett->setText(CimzettCim);
    KapcsolattartoNev = MegadottKapcsolattarto;
  }
  // The contact macro needs some text to stand in a greeting, so a missing name gets a general
  // word.
  if (KapcsolattartoNev.isEmpty()) KapcsolattartoNev = QStringLiteral("Partnerünk");
  EditMasolat->clear();
  EditTitkosMasolat->setText(EmailBeallitas(QStringLiteral("Titkos másolat"), QString()));
  EditTargy->setText(AlapTargy);
  const int prioritas = EmailBeallitas(QStringLiteral("Prioritás"), QStringLiteral("1")).toInt();
  // Only 0, 1 and 2 are entries of the list; a stored 7 or -1 gives 1, the middle one.
  ComboPrioritas->setCurrentIndex(prioritas >= 0 && prioritas <= 2 ? prioritas : 1);
  CBVisszaigazolas->setChecked(EmailBeallitas(QStringLiteral("Olvasási visszaigazolás"), QStringLiteral("0")) ==
                               QLatin1String("1"));
  RichEdit1->clear();
  TorlendoFajlok.clear();
  // Remembers the files that the caller attached; FormClose deletes exactly these. Files added
  // later by the user are not among them. A caller must therefore hand over files that may
  // disappear, and removing one from the list does not save it.
  for (int i = 0; i < ListBox1->count(); ++i) TorlendoFajlok << ListBox1->item(i)->text();
  AlapSablonTorles->setVisible(false);
  SablonokBetoltese();
  // The default template belongs to the place the mail is sent from: the setting named with `Hely`
  // holds the template's id as text, and "0" or no value means none.
  const int alap = BeallitasOlvas(QStringLiteral("Emailsablon ") + Hely, QStringLiteral("0")).toInt();
  const int index = alap > 0 ? SablonValasztasCombo->findData(alap) : -1;
  // findData gives -1 for a template that has been deleted meanwhile, and index 0 is the empty
  // entry. Both lead to the branch without a template.
  if (index > 0) {
    SablonValasztasCombo->setCurrentIndex(index);
    sablonBetoltes(alap);
    AlapSablonTorles->setVisible(true);
  } else {
    AlapStilusBetoltese(RichEdit1);
    // Without a template the signature alone is loaded, after the default look. With one,
    // sablonBetoltes joins the signature to the template's text.
    const QString alairas = EmailBeallitas(QStringLiteral("Feladó alairas"), QString());
    if (!alairas.isEmpty()) MezoRtfBetoltes(RichEdit1, MakrokFelismerese(alairas));
  }
  betoltes_ = false;
  reports::LinkFelismerese(RichEdit1);
  Eszkoztar->Szinkronizal();
  QApplication::restoreOverrideCursor();
  // The focus goes to the first thing still missing, in the order recipient, subject, body; when
  // nothing is missing it goes to the send button.
  if (EditCimzett->text().isEmpty()) EditCimzett->setFocus();
  else if (EditTargy->text().isEmpty()) EditTargy->setFocus();
  else if (RichEdit1->toPlainText().trimmed().isEmpty()) RichEdit1->setFocus();
  else KuldesBtn->setFocus();
}

void TEmailKuldesForm::SablonokBetoltese() {
  // Read before the list is cleared, so the same template can be selected again by its id. If it
  // is gone, findData gives -1 and the empty entry is chosen.
  const int elozo = kivalasztottSablon();
  SablonValasztasCombo->clear();
  SablonValasztasCombo->addItem(QStringLiteral("<Sablon kiválasztása>"), 0);
  auto q = DataModule1().MainConnection.select(
      QStringLiteral("select id, megnevezes, targy, szoveg from emailsablon order by megnevezes"));
  while (q && q->next()) SablonValasztasCombo->addItem(q->value(1).toString(), q->value(0).toInt());
  const int i = SablonValasztasCombo->findData(elozo);
  SablonValasztasCombo->setCurrentIndex(i > 0 ? i : 0);
}

// Gives 0 both for the empty entry and for a list with no current entry, so callers test only for
// a value above 0.
int TEmailKuldesForm::kivalasztottSablon() const {
  return SablonValasztasCombo->currentIndex() > 0 ? SablonValasztasCombo->currentData().toInt() : 0;
}

void TEmailKuldesForm::sablonBetoltes(int id) {
  auto q = DataModule1().MainConnection.select(QStringLiteral("select targy, szoveg from emailsablon where id=?"), {id});
  // A template that can't be read leaves subject and body untouched; the fields are overwritten
  // only after this point.
  if (!q || !q->next()) return;
  // FormShow calls this while it is loading itself. Putting the earlier value back, instead of
  // false, keeps the link marking off until FormShow ends.
  const bool volt = betoltes_;
  betoltes_ = true;
  EditTargy->setText(MakrokFelismerese(q->value(0).toString()));
  RichEdit1->clear();
  AlapStilusBetoltese(RichEdit1);
  // The signature is joined first and the macros are replaced in the joined text, so macros inside
  // the signature get their values too.
  MezoRtfBetoltes(RichEdit1, MakrokFelismerese(AlairasMerge(q->value(1).toString())));
  betoltes_ = volt;
  reports::LinkFelismerese(RichEdit1);
  Eszkoztar->Szinkronizal();
}

void TEmailKuldesForm::SablonValasztasComboChange() {
  // The empty entry leaves subject and body as they are.
  const int id = kivalasztottSablon();
  if (id > 0) sablonBetoltes(id);
}

// Replaces the macros of MakroLista by the values of this mail, for subjects, templates and
// signatures alike. Whether the text is RTF is decided once, on the text as it came in, and
// settles whether the values are escaped. A macro whose field is empty just disappears.
QString TEmailKuldesForm::MakrokFelismerese(const QString& szoveg) const {
  const bool rtf = platform::rtf::isRtf(szoveg);
  QString s = szoveg;
  const QLocale helyi = QLocale::system();
  const QList<QPair<QString, QString>> ertekek = {
      {"#MAKRO.DATUM", helyi.toString(QDate::currentDate(), QLocale::ShortFormat)},
      {"#MAKRO.RENDSZERIDO", helyi.toString(QDateTime::currentDateTime(), QLocale::ShortFormat)},
      {"#MAKRO.CIMZETT", KapcsolattartoNev},
      {"#MAKRO.CEGNEV", PartnerCegnev},
      {"#MAKRO.BIZONYLATSZAM", BizonylatSzam},
      {"#MAKRO.FIZETENDO", FizetendoOsszeg},
      {"#MAKRO.FIZHATARIDO", FizetesiHatarido},
      {"#MAKRO.FIZMOD", FizetesiMod},
  };
  for (const auto& [makro, ertek] : ertekek) s.replace(makro, makroErtek(ertek, rtf), Qt::CaseSensitive);
  const QString felhasznalo = Munkamenet().FelhasznaloTeljesNev;
  // For this user the name is left out. The first removal takes the paragraph break after the
  // macro with it, so no empty line stays; it must run before the second, which would leave that
  // break behind.
  if (felhasznalo.trimmed().toUpper() == QLatin1String("RENDSZERGAZDA")) {
    s.remove(QStringLiteral("#MAKRO.FELHASZNALO\r\n\\par "), Qt::CaseSensitive);
    s.remove(QStringLiteral("#MAKRO.FELHASZNALO"), Qt::CaseSensitive);
  } else {
    s.replace(QStringLiteral("#MAKRO.FELHASZNALO"), makroErtek(felhasznalo, rtf), Qt::CaseSensitive);
  }
  return s;
}

// Joins two RTF documents into one by text. The template loses its closing brace, the signature
// loses everything before its first inner group, and the signature's last brace then closes the
// whole. "{\rtf1 A}" and "{\rtf1{\fonttbl{\f0 X;}}B}" give "{\rtf1 A{\fonttbl{\f0 X;}}B}". It
// relies on the signature being RTF with at least one inner group.
QString TEmailKuldesForm::AlairasMerge(const QString& sablon) const {
  const QString alairas = EmailBeallitas(QStringLiteral("Feladó alairas"), QString());
  if (alairas.isEmpty()) return sablon;
  QString r = sablon;
  if (!r.startsWith(QLatin1String("{\\rtf"))) {
    // A plain-text template: its lines become paragraphs; its characters stay text. The blank
    // ends the header's last control word, so a text that begins with a digit stays whole.
    r = platform::rtf::escapeText(r).replace(QLatin1String("\\par "), QLatin1String("\r\n\\par "));
    r = QStringLiteral("{\\rtf1\\ansi\\deff0 ") + r + QLatin1Char('}');
  }
  const qsizetype utolso = r.lastIndexOf('}');
  // Cuts from the last brace on, so the template's outer group stays open for the signature.
  if (utolso >= 0) r.truncate(utolso);
  QString s = alairas.mid(1);
  const qsizetype nyito = s.indexOf('{');
  if (nyito >= 0) s = s.mid(nyito + 1);
  return r + QLatin1Char('{') + s;
}

// The sender's address picks the advice: a Gmail sender, in upper or lower case, gets the longer
// text about the application password.
QString TEmailKuldesForm::GetNemSikerultUzenet(const QString& feladoCim) {
  if (feladoCim.toUpper().contains(QLatin1String("@GMAIL.COM")))
    return QStringLiteral(
        "Az üzenet elküldése nem sikerült!\nA Beállítások gombra kattintva ellenőrizze a levélfiók beállításait (pl. "
        "portszám: 587)! \n\nLépjen be GMAIL fiókjába és a Beállítások\\Fiókok\\Biztonság résznél kapcsolja be a "
        "kétlépcsős azonosítást és generáljon alkalmazás jelszót, majd ezt a jelszót adja meg az e-mail küldéshez!");
  return QStringLiteral(
      "Az üzenet elküldése nem sikerült!\nA Beállítások gombra kattintva ellenőrizze a levélfiók beállításait!");
}

// Checks in the order of the fields and stops at the first fault, with the focus on it. Besides
// the answer it leaves `cimzettek_`, `masolat_`, `titkos_` and `fiok_` filled; Uzenet and both
// senders read these, so no mail may be built before it returns true.
bool TEmailKuldesForm::EllenorzesOk() {
  KuldesBtn->setFocus();
  for (QLineEdit* e : {EditCimzett, EditMasolat, EditTitkosMasolat, EditTargy}) e->setText(e->text().trimmed());
  // Gives back false so that a check can report and leave in one statement.
  auto hiba = [](QWidget* w, const QString& uzenet) {
    w->setFocus();
    Figyelmeztetes(uzenet);
    return false;
  };
  if (EditCimzett->text().isEmpty()) return hiba(EditCimzett, QStringLiteral("Kérem, adja meg a címzett e-mail címét!"));
  // EmailCimEllenorzesOk shows its own warning and sets the focus, so nothing is added here. An
  // empty copy or blind-copy field passes and gives an empty list.
  if (!EmailCimEllenorzesOk(EditCimzett, &cimzettek_) || !EmailCimEllenorzesOk(EditMasolat, &masolat_) ||
      !EmailCimEllenorzesOk(EditTitkosMasolat, &titkos_))
    return false;
  if (EditTargy->text().isEmpty()) return hiba(EditTargy, QStringLiteral("Kérem, adja meg az e-mail tárgyát!"));
  // A file may have been moved or deleted since it was attached, so each is looked up again right
  // before sending; the missing one is selected for the user.
  for (int i = 0; i < ListBox1->count(); ++i) {
    const QString f = ListBox1->item(i)->text();
    if (!QFileInfo(f).isFile()) {
      ListBox1->clearSelection();
      ListBox1->item(i)->setSelected(true);
      return hiba(ListBox1, QStringLiteral("Az alábbi melléklet nem elérhető:\n") + f);
    }
  }
  if (RichEdit1->toPlainText().trimmed().isEmpty())
    return hiba(RichEdit1, QStringLiteral("Kérem, töltse ki az üzenet mezőt!"));

  // The account.
  fiok_ = EmailFiokOlvasas();
  // Without a server there is nothing to send with. The settings window opens at once, but the
  // answer stays false even if it is filled in, so the user starts the sending again.
  if (fiok_.Kiszolgalo.trimmed().isEmpty()) {
    Figyelmeztetes(QStringLiteral("Az első levél elküldése előtt kérem, állítsa be a levelezési fiókot!"));
    BeallitasokBtnClick();
    return false;
  }
  return true;
}

// Builds the message that both ways of sending share, so they can't differ in content. Addresses
// and account come from what EllenorzesOk stored, the rest from the controls.
platform::mail::Message TEmailKuldesForm::Uzenet() {
  InitCOStrings();
  platform::mail::Message m;
  m.mailer = LevelezoNev();
  m.fromAddress = fiok_.FeladoEmail.trimmed();
  m.fromName = fiok_.FeladoNev;
  m.organization = CegnevAzonositobol(Munkamenet().AktualisCegID);
  m.to = cimzettek_;
  m.cc = masolat_;
  m.bcc = titkos_;
  m.subject = EditTargy->text();
  // The plain and the HTML part are made from the same document at the same moment, each with its
  // own form of the footer.
  m.plainBody = reports::RichEditToPlain(RichEdit1->document()) + LablecSzoveg;
  m.htmlBody = reports::RichEditToHtml(RichEdit1) + LablecHtml;
  for (int i = 0; i < ListBox1->count(); ++i) m.attachments << ListBox1->item(i)->text();
  m.readReceipt = CBVisszaigazolas->isChecked();
  // The stored numbers follow the order of ComboPrioritas: 0 is lowest, 2 is highest, and anything
  // else is sent as normal.
  m.priority = ComboPrioritas->currentIndex() == 0   ? platform::mail::Priority::Lowest
               : ComboPrioritas->currentIndex() == 2 ? platform::mail::Priority::Highest
                                                     : platform::mail::Priority::Normal;
  return m;
}

// Sends straight from this process. The worker thread gets its own copies of account and message,
// so it touches neither the window nor its members while the transfer runs.
bool TEmailKuldesForm::EmailKuldesIndy9() {
  const platform::mail::Message m = Uzenet();
  platform::mail::Account a;
  a.host = fiok_.Kiszolgalo.trimmed();
  a.port = fiok_.Port;
  a.authenticate = fiok_.Hitelesites;
  a.user = fiok_.Felhasznalo;
  a.password = fiok_.Jelszo;
  a.security = platform::mail::securityFor(fiok_.SSL, fiok_.Port);
  a.heloName = fiok_.HeloName;
  // The setting is in seconds: 20 gives 20000 ms. Zero or a negative number is raised to one
  // second.
  a.timeoutMs = qMax(1, fiok_.TimeOutMp) * 1000;
  a.boundIp = fiok_.BoundIP;
  a.boundPort = fiok_.BoundPort;
  // The transfer runs beside the window's event loop, so the program keeps painting.
  auto eredmeny = std::async(std::launch::async, [a, m] { return platform::mail::send(a, m); });
  // Wakes about every 30 ms to let the windows repaint. User input is held back, so no click or
  // key can start something else in the middle of the transfer.
  while (eredmeny.wait_for(std::chrono::milliseconds(30)) != std::future_status::ready)
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  const platform::mail::Result r = eredmeny.get();
  // The exact error goes to the log, while the user gets the general advice chosen by the sender's
  // address.
  if (!r.ok) {
    qWarning("E-mail küldés: %s", qPrintable(r.error));
    Figyelmeztetes(GetNemSikerultUzenet(m.fromAddress));
  }
  return r.ok;
}

// Puts the same message into the form that the helper reads. The password goes in as stored, still
// scrambled, and the recipients go in as the text of the fields, which EllenorzesOk has already
// brought to the ", " form.
platform::mail::Job TEmailKuldesForm::MailJob() {
  const platform::mail::Message m = Uzenet();
  platform::mail::Job j;
  j.mailAgent = m.mailer;
  j.host = fiok_.Kiszolgalo.trimmed();
  j.username = fiok_.Felhasznalo;
  j.scrambledPassword = fiok_.JelszoKevert;
  j.port = fiok_.Port;
  j.heloName = fiok_.HeloName;
  j.readTimeoutMs = qMax(1, fiok_.TimeOutMp) * 1000;
  j.useEhlo = fiok_.UseEhlo ? QStringLiteral("1") : QStringLiteral("0");
  j.fromAddress = m.fromAddress;
  j.fromName = m.fromName;
  j.organization = m.organization;
  j.recipients = EditCimzett->text();
  j.cc = EditMasolat->text();
  j.bcc = EditTitkosMasolat->text();
  j.subject = m.subject;
  j.charset = QStringLiteral("UTF-8");
  j.readReceipt = m.readReceipt;
  // The job file is text, so the priority travels as a name.
  j.priority = m.priority == platform::mail::Priority::Lowest    ? QStringLiteral("mpLowest")
               : m.priority == platform::mail::Priority::Highest ? QStringLiteral("mpHighest")
                                                                 : QStringLiteral("mpNormal");
  j.attachments = m.attachments;
  j.bodyPlain = m.plainBody;
  j.bodyHtml = m.htmlBody;
  return j;
}

// Sends through the separate mailrelay program: a job file is written, the helper runs, and an
// answer file tells whether it worked. Every way out after the job file is opened removes it, by
// name or with its folder.
bool TEmailKuldesForm::EmailKuldesIndy10() {
  // The job file holds the account's password (scrambled as stored): it lies in a folder of its
  // own that only this user can read, and goes with the folder after the run.
  QTemporaryDir mappa(QDir::tempPath() + QStringLiteral("/brenvik-mail-XXXXXX"));
  const QString ut = mappa.isValid()
                         ? mappa.path() + QStringLiteral("/set-") +
                               QString::number(QRandomGenerator::global()->bounded(999999999)) + QStringLiteral(".dat")
                         : QString();
  QFile f(ut);
  if (!mappa.isValid() || !f.open(QIODevice::WriteOnly)) {
    Figyelmeztetes(QStringLiteral("A mappába írási jogosultság szükséges: ") + ut);
    return false;
  }
  // Set while the file is still empty, so the password is never in a file with wider rights.
  f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const QByteArray adat = platform::mail::writeJob(MailJob());
  // A short write or a failed flush would hand the helper a cut-off mail, so the run is given up
  // before it starts.
  if (f.write(adat) != adat.size() || !f.flush()) {
    Figyelmeztetes(QStringLiteral("Hiba történt a levél összeállításakor!"));
    f.close();
    f.remove();
    return false;
  }
  f.close();
  const QString valasz = platform::helperAnswerPath(ut, QStringLiteral(".dat"), QStringLiteral("-ok.dat"));
  const platform::HelperRun run =
      platform::runHelper(Munkamenet().ProgramUtvonal, QStringLiteral("mailrelay"), {QStringLiteral("/f:") + ut}, valasz, 0);
  // The answer file alone decides about success. What the helper printed is used only for the log,
  // and the file must be looked up before it is removed below.
  const bool ok = QFile::exists(valasz);
  QFile::remove(valasz);
  QFile::remove(ut);
  if (!ok) {
    if (!run.messages.isEmpty()) qWarning("mailrelay: %s", qPrintable(run.messages));
    Figyelmeztetes(GetNemSikerultUzenet(fiok_.FeladoEmail));
  }
  return ok;
}

// Wraps either way of sending in the waiting state: progress window, wait cursor, disabled window.
// `fut_` refuses a second start, because events are still handled during the transfer; closeEvent
// and done look at it too.
bool TEmailKuldesForm::EmailKuldesOk() {
  if (fut_) return false;
  fut_ = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TFolyamatbanForm& folyamat = Folyamatban();
  folyamat.Mutat();
  folyamat.ProgressBar1->hide();
  folyamat.Uzenet(QStringLiteral("E-mail küldése folyamatban..."));
  setEnabled(false);
  // Gives the progress window a chance to appear before the work begins.
  QApplication::processEvents();
  bool ok = false;
  // The helper is used only when encryption, authentication and the TLS switch are all on; with
  // any of them off the mail goes out directly.
  const bool relay = fiok_.SSL && fiok_.Hitelesites && fiok_.TLSMode;
  ok = relay ? EmailKuldesIndy10() : EmailKuldesIndy9();
  setEnabled(true);
  folyamat.Bezar();
  QApplication::restoreOverrideCursor();
  // Input that piled up during the transfer is delivered here, while `fut_` is still set, so a
  // repeated press of the send key is dropped. This is why the flag is cleared only afterwards.
  QApplication::processEvents();
  fut_ = false;
  return ok;
}

void TEmailKuldesForm::RendbenActExecute() {
  if (!isEnabled() || fut_) return;
  // Marks links that are not yet underlined, so they look in the sent HTML as they do in the
  // editor.
  reports::LinkFelismerese(RichEdit1);
  if (!EllenorzesOk() || !EmailKuldesOk()) return;
  // The look of a mail written from a template belongs to that template, so only a mail without
  // one sets the default for the next. This and the two settings below are stored only after a
  // successful sending.
  if (kivalasztottSablon() == 0) AlapStilusMentese(RichEdit1);
  EmailBeallitasIr(QStringLiteral("Prioritás"), QString::number(ComboPrioritas->currentIndex()));
  EmailBeallitasIr(QStringLiteral("Olvasási visszaigazolás"), LogikaiSzoveg(CBVisszaigazolas->isChecked()));
  elkuldve_ = true;
  accept();
}

// The settings window lives on the stack, and `gBeallitas` empties itself when this method
// returns. A second request while it is open only gets the notice.
void TEmailKuldesForm::BeallitasokBtnClick() {
  if (gBeallitas) {
    HatterbenNyitvaFigyelmeztetes(gBeallitas->windowTitle());
    return;
  }
  TEmailKuldesBeallForm b(this);
  gBeallitas = &b;
  const bool ok = b.exec() == QDialog::Accepted;
  // A blind copy just saved in the settings is taken over only into an empty field; what the user
  // typed stays.
  if (ok && EditTitkosMasolat->text().trimmed().isEmpty())
    EditTitkosMasolat->setText(EmailBeallitas(QStringLiteral("Titkos másolat"), QString()));
}

// ---- attachments -----------------------------------------------------------------------

void TEmailKuldesForm::MellekletHozzaadas() {
  const QString mappa = EmailBeallitas(QStringLiteral("Melléklet path"), QDir::homePath());
  const QStringList fajlok = platform::DialogService::instance().openFileNames(
      QStringLiteral("Melléklet csatolása"), mappa,
      QStringLiteral("Minden fájl (*.*)|*.*|PDF fájlok|*.pdf|Oskavel mentés fájlok|*.gri;*.grm;*.grs;*._gri;*._grm;*._grs|"
                     "Excel táblázatok|*.xls;*xlsx|Word dokumentumok|*.doc;*.docx"));
  // A cancelled dialog leaves both the list and the remembered folder as they were.
  if (fajlok.isEmpty()) return;
  // The folder of the first chosen file is where the dialog opens next time; it is kept per
  // company, as the name carries the suffix.
  EmailBeallitasIr(QStringLiteral("Melléklet path"), QFileInfo(fajlok.first()).absolutePath() + QLatin1Char('/'));
  // A file already listed is listed again, as the user asked.
  for (const QString& f : fajlok)
    if (QFileInfo(f).isFile()) ListBox1->addItem(f);
}

void TEmailKuldesForm::MellekletEltavolitas() {
  // With a single attachment there is no doubt which one is meant, so it goes without being
  // selected.
  if (ListBox1->count() <= 1) {
    ListBox1->clear();
    return;
  }
  const QList<QListWidgetItem*> kijelolt = ListBox1->selectedItems();
  if (kijelolt.isEmpty()) {
    Figyelmeztetes(QStringLiteral("Az egér bal gombjával jelölje ki az eltávolítani kívánt mellékletet!"));
    return;
  }
  // Deleting an item also takes it out of the list widget. Only the entry goes; the file on the
  // disk stays.
  qDeleteAll(kijelolt);
}

void TEmailKuldesForm::MellekletMegnyitas() {
  QList<QListWidgetItem*> lista = ListBox1->selectedItems();
  // A lone attachment opens without being selected, in line with MellekletEltavolitas.
  if (lista.isEmpty() && ListBox1->count() == 1) lista << ListBox1->item(0);
  if (lista.isEmpty()) {
    Figyelmeztetes(QStringLiteral("Az egér bal gombjával jelölje ki a megnyitni kívánt mellékletet!"));
    return;
  }
  // Each file is tried on its own: one that can't be opened gets its warning and the loop goes on
  // with the next.
  for (QListWidgetItem* i : lista)
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(i->text())))
      Figyelmeztetes(QStringLiteral("A melléklet (") + i->text() + QStringLiteral(") megnyitása nem sikerült!"));
}

// ---- the template menu -------------------------------------------------------------------

bool TEmailKuldesForm::vanKivalasztottSablon() {
  // A count above 1 means that there is a template besides the empty entry, so the user is told to
  // choose one; otherwise to record one first.
  if (kivalasztottSablon() > 0) return true;
  if (SablonValasztasCombo->count() > 1) {
    SablonValasztasCombo->setFocus();
    Figyelmeztetes(QStringLiteral("A funkció használata előtt válasszon ki egy sablont!"));
  } else {
    Figyelmeztetes(QStringLiteral("A funkció használata előtt rögzítsen egy sablont!"));
  }
  return false;
}

void TEmailKuldesForm::UjSablon() {
  if (!Jogosultsag(QStringLiteral("MEGJEGYSABLON_UJ"))) return;
  // The two numbers are the template to change and the template to copy from; both zero means a
  // new one. The list is read again only when the editor reports a change.
  if (EmailSablonSzerkeszt(this, 0, 0)) SablonokBetoltese();
}

// After the change the list is read again, which keeps the template selected, and the template is
// loaded anew. Subject and body in the window are overwritten by it.
void TEmailKuldesForm::SablonModositas() {
  if (!Jogosultsag(QStringLiteral("MEGJEGYSABLON_MODOSIT")) || !vanKivalasztottSablon()) return;
  const int id = kivalasztottSablon();
  if (!EmailSablonSzerkeszt(this, id, 0)) return;
  SablonokBetoltese();
  sablonBetoltes(id);
}

void TEmailKuldesForm::SablonMasolas() {
  if (!Jogosultsag(QStringLiteral("MEGJEGYSABLON_UJ")) || !vanKivalasztottSablon()) return;
  if (EmailSablonSzerkeszt(this, 0, kivalasztottSablon())) SablonokBetoltese();
}

// Deletes the template together with this place's default setting if that points to it. Other
// places may keep the old id; FormShow then doesn't find it in the list and starts without a
// template.
void TEmailKuldesForm::SablonTorles() {
  if (!Jogosultsag(QStringLiteral("MEGJEGYSABLON_TOROL")) || !vanKivalasztottSablon()) return;
  const int id = kivalasztottSablon();
  if (!Kerdes(QStringLiteral("Biztos benne, hogy véglegesen törölni szeretné a(z) ") + SablonValasztasCombo->currentText() +
                  QStringLiteral(" nevű sablont?"),
              QStringLiteral("Törlés"), false))
    return;
  db::Connection& c = DataModule1().MainConnection;
  const QString kulcs = QStringLiteral("Emailsablon ") + Hely;
  bool ok = false;
  {
    db::Transaction t(c);
    // The commit runs only when both deletions succeeded. The inner block ends the transaction
    // before a message box can wait for the user.
    ok = t && c.exec(QStringLiteral("delete from emailsablon where id=?"), {id}) &&
         c.exec(QStringLiteral("delete from beallitasok where cim=? and ertek=?"), {kulcs, QString::number(id)}) &&
         t.commit();
  }
  if (!ok) {
    Figyelmeztetes(QStringLiteral("A sablon törlése nem sikerült!"));
    return;
  }
  // The deleted template is no longer found, so the list falls back to the empty entry; subject
  // and body stay as they are.
  SablonokBetoltese();
}

void TEmailKuldesForm::AlapSablonBeallitas() {
  if (!Jogosultsag(QStringLiteral("MEGJEGYSABLON_MODOSIT")) || !vanKivalasztottSablon()) return;
  // The menu entry for dropping the default appears only once the setting has been stored.
  if (BeallitasIr(QStringLiteral("Emailsablon ") + Hely, QString::number(kivalasztottSablon()))) {
    AlapSablonTorles->setVisible(true);
    Informacio(QStringLiteral("A kívánt beállítás elmentésre került!"));
  }
}

// Removes the default of this place whichever template it names, so none has to be selected. The
// mail in the window is not changed.
void TEmailKuldesForm::AlapSablonMegszuntetes() {
  if (!Jogosultsag(QStringLiteral("MEGJEGYSABLON_MODOSIT"))) return;
  if (!Kerdes(QStringLiteral("Biztos benne, hogy megszünteti a menüponthoz (") + Hely +
                  QStringLiteral(") tartozó sablon hozzárendelését?"),
              QStringLiteral("Figyelem"), false))
    return;
  if (!DataModule1().MainConnection.exec(QStringLiteral("delete from beallitasok where cim=?"),
                                         {QStringLiteral("Emailsablon ") + Hely})) {
    Figyelmeztetes(QStringLiteral("A beállítás eltávolítása nem sikerült!"));
    return;
  }
  AlapSablonTorles->setVisible(false);
  Informacio(QStringLiteral("A kívánt beállítás elmentésre került!"));
}

// ---- closing -----------------------------------------------------------------------------

bool TEmailKuldesForm::kerdezzenBezaraskor() const {
  // There is something to lose only while the mail is unsent and its body holds more than blanks;
  // a filled subject or attachment alone does not count.
  return !elkuldve_ && !RichEdit1->toPlainText().trimmed().isEmpty();
}

void TEmailKuldesForm::closeEvent(QCloseEvent* e) {
  if (fut_) {
    e->ignore();
    return;
  }
  TAblak::closeEvent(e);
}

// Accepting and rejecting both end here. During a transfer nothing closes the window; otherwise a
// rejection asks first when kerdezzenBezaraskor says so, and a "no" keeps the window open.
void TEmailKuldesForm::done(int r) {
  if (fut_) return;
  if (r != QDialog::Accepted && kerdezzenBezaraskor() &&
      !Kerdes(QStringLiteral("Biztos benne, hogy bezárja az ablakot?"), QStringLiteral("Figyelem"), false))
    return;
  TAblak::done(r);
}

void TEmailKuldesForm::FormClose() {
  // Deletes the caller's attachments noted by FormShow, whether the mail was sent or not. A file
  // already gone does no harm, as remove then only returns false.
  for (const QString& f : TorlendoFajlok) QFile::remove(f);
}

// ---- the main window's routine --------------------------------------------------------------

bool EmailKuldoAblak(const EmailKuldesAdatok& a, QWidget* szulo) {
  // A second window is refused with a notice that names the open one, and the caller gets false,
  // the same answer as for a mail that was not sent.
  if (TEmailKuldesForm* nyitott = TEmailKuldesForm::Nyitott()) {
    HatterbenNyitvaFigyelmeztetes(nyitott->windowTitle());
    return false;
  }
  TEmailKuldesForm f(szulo ? szulo : QApplication::activeWindow());
  // These fields must all be set before exec(), because FormShow reads them while it fills the
  // window.
  f.PartnerAzonosito = a.PartnerID;
  f.CimzettCim = a.Cimzett.trimmed();
  f.MegadottKapcsolattarto = a.Kapcsolattarto.trimmed();
  f.PartnerCegnev = a.PartnerNev.trimmed();
  f.BizonylatSzam = a.Bizonylatszam.trimmed();
  f.FizetendoOsszeg = a.Fizetendo.trimmed();
  f.FizetesiMod = a.Fizmod.trimmed();
  f.FizetesiHatarido = a.Hatarido.trimmed();
  f.Hely = a.EmailTipus;
  f.AlapTargy = a.Targy;
  f.ListBox1->clear();
  for (const QString& melleklet : a.Csatolmanyok)
    if (!melleklet.trimmed().isEmpty()) f.ListBox1->addItem(melleklet);
  // The XML joins the list before the window opens, so FormShow counts it among the files to
  // delete afterwards.
  const QString xml = SzamlaXMLMelleklet(a);
  if (!xml.isEmpty()) f.ListBox1->addItem(xml);
  return f.exec() == QDialog::Accepted;
}

// Makes the XML of an invoice mail and returns its path, or an empty string when none is to be
// attached. It needs a first attachment, one of the two invoice places and the "PDF-XML" setting;
// the place is compared in upper case.
QString SzamlaXMLMelleklet(const EmailKuldesAdatok& a) {
  const bool vanMelleklet = !a.Csatolmanyok.isEmpty() && !a.Csatolmanyok.first().trimmed().isEmpty();
  const QString hely = a.EmailTipus.toUpper();
  if (!vanMelleklet || (hely != QStringLiteral("SZÁMLA KÜLDÉSE") && hely != QStringLiteral("ELEKTRONIKUS SZÁMLA KÜLDÉSE")) ||
      BeallitasOlvas(QStringLiteral("Szamla email kuldes formatum"), QStringLiteral("PDF")) != QLatin1String("PDF-XML"))
    return QString();
  // This setting has no company suffix, so one folder serves all companies; when it is empty, the
  // program's own temporary folder is used.
  QString mappa = RegistryOlvas(1, QStringLiteral("E-mail"), QStringLiteral("Force temp path"), QString()).trimmed();
  if (mappa.isEmpty()) mappa = SajatTempMappa();
  if (!mappa.endsWith('/')) mappa += '/';
  // Dots are taken out of the number so that the only one left is that of the ending: a cleaned
  // "A.12" gives "A12._xml".
  const QString fajl = mappa + FajlnevTisztitas(a.Bizonylatszam.trimmed()).remove('.') + QStringLiteral("._xml");
  // An older file of the same name goes first, so what lies there afterwards comes from this call.
  QFile::remove(fajl);
  // The invoice's own file; when it cannot be made the mail goes with the PDF alone.
  return NavEllenorzesSzamlaXML(a.Bizonylatszam.trimmed(), fajl) ? fajl : QString();
}
