/*
 * Lets the user enter the technical user's data for NAV Online Számla and stores it only after a
 * successful connection test. The widgets are built once and filled from the settings on show; OK
 * then runs the field checks, the test and the save in that order. The password hash read at
 * loading stands in for an empty password field in the check, the test and the save alike. A busy
 * flag raised during the test makes OK, cancel and closing do nothing until the call returns.
 */
#include "taxreport/ui/navonlineszamlabeall.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>

#include "core/common.h"
#include "core/common_sugo.h"
#include "core/dmunit.h"
#include "platform/db/connection.h"
#include "taxreport/navonlineszamla.h"
#include "core/dmunit.h"
#include "core/common_sugo.h"

namespace {

const QString kFigyelem = QStringLiteral(
    "2021. január 4-től minden belföldi adóalany által kiállított számlát automatikusan fel kell adni a NAV számára!"
    "\r\n\r\nBelföldi adóalanyként regisztráljon a NAV Online Számla rendszerbe és töltse ki az alábbi adatokat,  "
    "ellenkező esetben nem lesz lehetősége a számlák kiállítására!\r\n\r\nBővebb útmutatást a bekötésről a jobb felül "
    "található Segítség gombra kattintva olvashat!");

}  // namespace

// Builds the widgets and connects the buttons but reads no settings, so the fields stay empty
// until FormShow. The tax number is only kept here; OK uses it for the test and the save.
TNAVOnlineszamlaBeallForm::TNAVOnlineszamlaBeallForm(TNavUnit& nav, const QString& adoszam, QWidget* parent)
    : TAblak(QStringLiteral("NAVOnlineszamlaBeallForm"), parent), nav_(nav), adoszam_(adoszam) {
  Cim(QStringLiteral("NAV Online Számla fiók beállítása"));
  FejlecKep(QStringLiteral("BigBeallitasok"));
  SugoTemakor(QStringLiteral("navonlineszamlabeall.htm"));

  auto* figyelem = new QFrame(Tartalom());
  figyelem->setObjectName(QStringLiteral("FigyelemPanel"));
  figyelem->setFrameShape(QFrame::StyledPanel);
  auto* fl = new QVBoxLayout(figyelem);
  FigyelemLabel = new QLabel(QStringLiteral("FIGYELEM!"), figyelem);
  FigyelemLabel->setObjectName(QStringLiteral("FigyelemLabel"));
  QFont vastag = FigyelemLabel->font();
  vastag.setBold(true);
  FigyelemLabel->setFont(vastag);
  // replace() changes the string in place, so it works on a copy of the constant; the label gets
  // plain \n breaks.
  FigyelemSzoveg = new QLabel(QString(kFigyelem).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), figyelem);
  FigyelemSzoveg->setObjectName(QStringLiteral("FigyelemSzoveg"));
  FigyelemSzoveg->setWordWrap(true);
  fl->addWidget(FigyelemLabel);
  fl->addWidget(FigyelemSzoveg);
  TartalomLayout()->addWidget(figyelem);

  auto* felhivas = new QLabel(QStringLiteral("Adja meg a NAV Online Számla rendszerben lévő technikai felhasználó adatait:"),
                              Tartalom());
  felhivas->setObjectName(QStringLiteral("FelhivasLabel"));
  TartalomLayout()->addWidget(felhivas);

  auto* csoport = new QGroupBox(QStringLiteral("Technikai felhasználó adatai"), Tartalom());
  csoport->setObjectName(QStringLiteral("TechnikaiGroupBox"));
  auto* urlap = new QFormLayout(csoport);
  // A hossz of 0 sets no limit, as for the password. Each call appends a row to the form, so the
  // order of the calls is the order on screen.
  auto mezo = [&](const char* nev, const QString& cimke, int hossz, QLineEdit::EchoMode mod) {
    auto* e = new QLineEdit(csoport);
    e->setObjectName(QLatin1String(nev));
    if (hossz > 0) e->setMaxLength(hossz);
    e->setEchoMode(mod);
    e->setMinimumWidth(330);
    urlap->addRow(cimke, e);
    return e;
  };
  EditTechUser = mezo("EditTechUser", QStringLiteral("Technikai felhasználó neve:"), 15, QLineEdit::Normal);
  EditTechPass = mezo("EditTechPass", QStringLiteral("Technikai felhasználó jelszava:"), 0, QLineEdit::Password);
  // Both keys are readable while being typed and masked otherwise. The limits equal the exact
  // lengths MezoEllenorzes demands, 32 and 16, so only a text that is too short can fail there.
  EditXMLAlairokulcs = mezo("EditXMLAlairokulcs", QStringLiteral("XML aláírókulcs:"), 32, QLineEdit::PasswordEchoOnEdit);
  EditXMLCserekulcs = mezo("EditXMLCserekulcs", QStringLiteral("XML cserekulcs:"), 16, QLineEdit::PasswordEchoOnEdit);
  TartalomLayout()->addWidget(csoport);

  auto* beall = new QGroupBox(QStringLiteral("Beállítások"), Tartalom());
  beall->setObjectName(QStringLiteral("BeallitasokGroupBox"));
  auto* bl = new QVBoxLayout(beall);
  CBVevoTaxOnline = new QCheckBox(
      QStringLiteral("Online adószám funkciók (ellenőrzés a számla kiállításakor, cím kitöltése új partner rögzítésénél)"), beall);
  CBVevoTaxOnline->setObjectName(QStringLiteral("CBVevoTaxOnline"));
  bl->addWidget(CBVevoTaxOnline);
  TartalomLayout()->addWidget(beall);
  TartalomLayout()->addStretch(1);
  EnterMegerosit(CBVevoTaxOnline);

  // This button and the next get an empty key sequence; F1 and Esc are only caption text in these
  // calls, unlike F10 below.
  SegitsegBtn = Gomb(QStringLiteral("SegitsegBtn"), QStringLiteral("Segítség [F1]"), QKeySequence(), QStringLiteral("smhelp16"));
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  RendbenBtn = Gomb(QStringLiteral("RendbenBtn"), QStringLiteral("&Rendben [F10]"), QKeySequence(Qt::Key_F10),
                    QStringLiteral("Rendben"));
  MegerositoGomb(RendbenBtn);
  connect(RendbenBtn, &QPushButton::clicked, this, [this] { RendbenActExecute(); });
  connect(MegseBtn, &QPushButton::clicked, this, [this] {
    if (!foglalt_) reject();
  });
  connect(SegitsegBtn, &QPushButton::clicked, this, [this] { SugoMegnyitas(SugoTemakor()); });
}

// Besides filling the fields, this sets taroltJelszoHash_, on which MezoEllenorzes and jelszoHash
// rely, so it has to run before OK is handled. The user name and the keys are decoded into
// readable text.
void TNAVOnlineszamlaBeallForm::FormShow() {
  EditTechUser->setText(TNavUnit::BeallitasDekodolas(BeallitasOlvas(QStringLiteral("NAVONLINE-USER"), QString())));
  // The password itself is not stored: an empty edit keeps the stored one.
  taroltJelszoHash_ = TNavUnit::JelszoHashTaroltbol(BeallitasOlvas(QStringLiteral("NAVONLINE-PASSWORD"), QString()));
  EditTechPass->clear();
  EditTechPass->setPlaceholderText(taroltJelszoHash_.isEmpty() ? QString()
                                                               : QStringLiteral("(tárolva; üresen hagyva nem változik)"));
  EditXMLAlairokulcs->setText(TNavUnit::BeallitasDekodolas(BeallitasOlvas(QStringLiteral("NAVONLINE-XMLALAIRO"), QString())));
  EditXMLCserekulcs->setText(TNavUnit::BeallitasDekodolas(BeallitasOlvas(QStringLiteral("NAVONLINE-XMLCSERE"), QString())));
  // A setting that was never saved counts as "1" and ticks the box; any stored text other than "1"
  // clears it.
  CBVevoTaxOnline->setChecked(BeallitasOlvas(QStringLiteral("NAVONLINE-VEVOTAXCHECKINV"), QStringLiteral("1")) ==
                              QStringLiteral("1"));
  EditTechUser->setFocus();
}

// Writes the trimmed text back into the field, so the test and the save later read the same text
// without outer spaces. On a failure it focuses the field, shows one message and returns false.
bool TNAVOnlineszamlaBeallForm::MezoEllenorzes(QLineEdit* mezo, const QString& cimke) {
  mezo->setText(mezo->text().trimmed());
  const int n = int(mezo->text().size());
  QString hiba;
  // An empty password passes only while a hash is stored. Three spaces typed as the password are
  // trimmed to n = 0, so they too mean "unchanged" if there is a hash and are refused if there is
  // none.
  if (n == 0 && !(mezo == EditTechPass && !taroltJelszoHash_.isEmpty()))
    hiba = cimke + QStringLiteral(" nem lehet üres!");
  else if (mezo == EditTechUser && (n < 6 || n > 15))
    hiba = cimke + QStringLiteral(" hossza nem megfelelő (min. 6, max. 15 karakter hosszú lehet)!");
  else if (mezo == EditXMLAlairokulcs && n != 32)
    hiba = cimke + QStringLiteral(" hossza nem megfelelő, pontosan 32 karaktert adjon meg!");
  else if (mezo == EditXMLCserekulcs && n != 16)
    hiba = cimke + QStringLiteral(" hossza nem megfelelő, pontosan 16 karaktert adjon meg!");
  if (hiba.isEmpty()) return true;
  mezo->setFocus();
  Figyelmeztetes(hiba);
  return false;
}

// Both the connection test and the save take the hash from here, so what is stored is what was
// tested.
QString TNAVOnlineszamlaBeallForm::jelszoHash() const {
  return EditTechPass->text().isEmpty() ? taroltJelszoHash_ : TNavUnit::JelszoHashSzamitas(EditTechPass->text());
}

// The field checks stop at the first failure, so the user gets one message at a time and no test
// runs on incomplete data.
bool TNAVOnlineszamlaBeallForm::EllenorzesOK() {
  if (!MezoEllenorzes(EditTechUser, QStringLiteral("A technikai felhasználó neve")) ||
      !MezoEllenorzes(EditTechPass, QStringLiteral("A technikai felhasználó jelszava")) ||
      !MezoEllenorzes(EditXMLAlairokulcs, QStringLiteral("Az XML aláírókulcs")) ||
      !MezoEllenorzes(EditXMLCserekulcs, QStringLiteral("Az XML cserekulcs")))
    return false;
  foglalt_ = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  setEnabled(false);
  const int r = nav_.Tokentesztbeall(adoszam_.trimmed(), EditTechUser->text(), jelszoHash(), EditXMLAlairokulcs->text(),
                                     EditXMLCserekulcs->text());
  // The cursor, the window and the flag are restored before any message is shown, so the user can
  // correct the fields right after it.
  QApplication::restoreOverrideCursor();
  setEnabled(true);
  foglalt_ = false;
  if (r == 0)
    Figyelmeztetes(QStringLiteral("A tesztkapcsolat nem sikerült! Az adatok begépelésénél ügyeljen a kis- és nagybetűk "
                                  "helyes megadására!"));
  else if (r == 1)
    Figyelmeztetes(QStringLiteral("A megadott XML cserekulcs nem megfelelő! Az adatok begépelésénél ügyeljen a kis- és "
                                  "nagybetűk helyes megadására!"));
  // Only 2 lets the save go ahead; 0 and 1 have had their message above, and the window stays open
  // with the typed data.
  return r == 2;
}

void TNAVOnlineszamlaBeallForm::RendbenActExecute() {
  if (foglalt_) return;
  // Takes the focus out of the edit, which F10 alone would not do, so a key still being typed is
  // masked again.
  RendbenBtn->setFocus();
  if (!EllenorzesOK()) return;
  const QString adoszam = adoszam_.trimmed();
  db::Connection& c = nav_.CegesKapcsolat();
  db::Transaction t(c);
  // The chain stops at the first failure: without a started transaction nothing is written, and
  // commit is reached only after all six writes succeed. The tax number and the access data
  // therefore change together or not at all. With an empty password field the stored hash is
  // written back.
  const bool ok = t && BeallitasIrKapcsolaton(c, QStringLiteral("NAVONLINE-USER"), TNavUnit::BeallitasKodolas(EditTechUser->text())) &&
                  BeallitasIrKapcsolaton(c, QStringLiteral("NAVONLINE-PASSWORD"), TNavUnit::JelszoTaroltFormajaHashbol(jelszoHash())) &&
                  BeallitasIrKapcsolaton(c, QStringLiteral("NAVONLINE-XMLALAIRO"),
                                         TNavUnit::BeallitasKodolas(EditXMLAlairokulcs->text())) &&
                  BeallitasIrKapcsolaton(c, QStringLiteral("NAVONLINE-XMLCSERE"),
                                         TNavUnit::BeallitasKodolas(EditXMLCserekulcs->text())) &&
                  BeallitasIrKapcsolaton(c, QStringLiteral("NAVONLINE-VEVOTAXCHECKINV"), LogikaiSzoveg(CBVevoTaxOnline->isChecked())) &&
                  BeallitasIrKapcsolaton(c, QStringLiteral("CEG_ADOSZAM"), adoszam) && t.commit();
  if (!ok) {
    t.rollback();
    Figyelmeztetes(QStringLiteral("A NAV Online Számla beállítások mentése nem sikerült!\r") + c.lastError());
    return;
  }
  // Set only after the commit, so a failed save leaves the previous value in place.
  taroltAdoszam_ = adoszam;
  Informacio(QStringLiteral("A NAV bekötés sikeresen befejeződött!"));
  accept();
}

void TNAVOnlineszamlaBeallForm::closeEvent(QCloseEvent* e) {
  // A running connection test keeps the window open.
  if (foglalt_) {
    // Disabling the window holds back mouse and key input but not close events, so the flag has to
    // be checked here as well.
    e->ignore();
    return;
  }
  TAblak::closeEvent(e);
}
