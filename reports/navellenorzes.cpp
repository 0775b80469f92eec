/*
 * Lets the user pick a date range, a number range, an invoice pad and a target path, and hands
 * them to export_, which queries the database and writes the XML. The OK button runs
 * RendbenActExecute, which validates with EllenorzesOk, stores the path and then calls
 * SzamlakFeladasaOk. ShowEljaras has to run before an export, because it sets the mode, the
 * invoice number and the list of pads. NavEllenorzesSzamlaXML drives the same form for one invoice
 * without showing it.
 */
#include "reports/navellenorzes.h"

#include <QApplication>
#include <QCursor>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>

#include "core/common.h"
#include "core/common_idoszak.h"
#include "core/common_megjelenes.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "core/splash.h"
#include "core/sqlhelpers.h"
#include "platform/dialogs/dialogservice.h"
#include "reports/feladasmezok.h"

namespace {

const char* const kInfo =
    "2016.01.01-től kizárólag olyan számlázó programot szabad használni, ami tartalmazza ezt a funkciót! \n\n"
    "Ezt az ablakot Önnek csak akkor kell használnia, ha a NAV erre külön felszólítja!\n"
    "Ez a funkció a programmal kiállított számlák adatait menti ki a jogszabály által előírt XML formátumban. A fájl "
    "kizárólag csak a számlák adatait tárolja, semmilyen más információt nem tartalmaz!";

// The pattern also accepts an empty field, which means no limit: the export adds a number
// condition only when the text converts to an integer. Six digits always fit an int.
QLineEdit* sorszamMezo(QWidget* parent, const QString& nev) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(nev);
  e->setMaxLength(6);
  e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), e));
  e->setMaximumWidth(90);
  return e;
}

}  // namespace

TNavEllenorzesForm::TNavEllenorzesForm(QWidget* parent)
    : TAblak(QStringLiteral("NavEllenorzesForm"), parent), export_(DataModule1().MainConnection) {
  Cim(QStringLiteral("Adóhatósági ellenőrzési adatszolgáltatás"));
  FejlecKep(QStringLiteral("BigFeladas"));
  SugoTemakor(QStringLiteral("navellenorzes.htm"));
  // Esc asks before what was entered is thrown away.
  BezarasKerdes(QStringLiteral("Biztos benne, hogy bezárja az ablakot?"));

  auto* info = new QFrame(Tartalom());
  info->setObjectName(QStringLiteral("InfoShape"));
  auto* il = new QVBoxLayout(info);
  auto* infoCim = new QLabel(QStringLiteral("MIRE SZOLGÁL EZ A FUNKCIÓ?"), info);
  infoCim->setObjectName(QStringLiteral("InfoCimLabel"));
  QFont f = infoCim->font();
  f.setBold(true);
  infoCim->setFont(f);
  auto* infoSzoveg = new QLabel(QString::fromUtf8(kInfo), info);
  infoSzoveg->setObjectName(QStringLiteral("InfoLabel"));
  infoSzoveg->setWordWrap(true);
  il->addWidget(infoCim);
  il->addWidget(infoSzoveg);
  TartalomLayout()->addWidget(info);

  auto* szures = new QGroupBox(QStringLiteral("Szűrőfeltételek"), Tartalom());
  auto* sf = new QFormLayout(szures);
  kelttol = UresDatumMezo(szures, QStringLiteral("kelttol"));
  keltig = UresDatumMezo(szures, QStringLiteral("keltig"));
  IdoszakBtn1 = new QToolButton(szures);
  IdoszakBtn1->setObjectName(QStringLiteral("IdoszakBtn1"));
  IdoszakBtn1->setToolTip(QStringLiteral("Gyakran használt időszakok"));
  IdoszakBtn1->setText(QStringLiteral("..."));
  auto* kelt = new QHBoxLayout;
  kelt->addWidget(kelttol);
  kelt->addWidget(new QLabel(QStringLiteral("-tól"), szures));
  kelt->addWidget(keltig);
  kelt->addWidget(new QLabel(QStringLiteral("-ig"), szures));
  kelt->addWidget(IdoszakBtn1);
  kelt->addStretch(1);
  sf->addRow(QStringLiteral("Számla kelte:"), kelt);
  szamlasorszamtol = sorszamMezo(szures, QStringLiteral("szamlasorszamtol"));
  szamlasorszamig = sorszamMezo(szures, QStringLiteral("szamlasorszamig"));
  auto* sorszam = new QHBoxLayout;
  sorszam->addWidget(szamlasorszamtol);
  sorszam->addWidget(new QLabel(QStringLiteral("-tól"), szures));
  sorszam->addWidget(szamlasorszamig);
  sorszam->addWidget(new QLabel(QStringLiteral("-ig"), szures));
  sorszam->addStretch(1);
  sf->addRow(QStringLiteral("Számla sorszám:"), sorszam);
  ComboElotag = new QComboBox(szures);
  ComboElotag->setObjectName(QStringLiteral("ComboElotag"));
  ComboElotag->setMinimumWidth(160);
  auto* elotag = new QHBoxLayout;
  elotag->addWidget(ComboElotag);
  elotag->addStretch(1);
  sf->addRow(QStringLiteral("Számlatömb előtag:"), elotag);
  TartalomLayout()->addWidget(szures);
  // Filled only by the accounting export.
  teljesitestol = UresDatumMezo(Tartalom(), QStringLiteral("teljesitestol"));
  teljesitesig = UresDatumMezo(Tartalom(), QStringLiteral("teljesitesig"));
  // Hidden, but still read by SzamlakFeladasaOk on each run, so a date put into them narrows the
  // export.
  teljesitestol->hide();
  teljesitesig->hide();

  auto* fajl = new QGroupBox(QStringLiteral("Feladás fájl"), Tartalom());
  auto* fl = new QVBoxLayout(fajl);
  fl->addWidget(new QLabel(QStringLiteral("Létrehozandó feladás fájl helye és neve:"), fajl));
  auto* ut = new QHBoxLayout;
  EditUtvonal = new QLineEdit(fajl);
  EditUtvonal->setObjectName(QStringLiteral("EditUtvonal"));
  UtvonalMezo(EditUtvonal, [this] { TallozBtnClick(); });
  TallozBtn = new QPushButton(QStringLiteral("&Tallózás"), fajl);
  TallozBtn->setObjectName(QStringLiteral("TallozBtn"));
  ut->addWidget(EditUtvonal, 1);
  ut->addWidget(TallozBtn);
  fl->addLayout(ut);
  TartalomLayout()->addWidget(fajl);

  RendbenBtn = Gomb(QStringLiteral("RendbenBtn"), QStringLiteral("&Rendben [F10]"), QKeySequence(Qt::Key_F10),
                    QStringLiteral("Rendben"));
  // The key sequence is empty although the caption names Esc: QDialog by default turns Esc into
  // reject(), the slot this button is connected to below.
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  MegerositoGomb(RendbenBtn);

  DatumPopup = IdoszakMenu(this, [this](const QString& nev) { IdoszakDatummezokre(kelttol, keltig, nev); });
  connect(IdoszakBtn1, &QToolButton::clicked, this, [this] { GombMenu(DatumPopup, IdoszakBtn1); });
  connect(TallozBtn, &QPushButton::clicked, this, [this] { TallozBtnClick(); });
  connect(RendbenBtn, &QPushButton::clicked, this, [this] { RendbenActExecute(); });
  connect(MegseBtn, &QPushButton::clicked, this, &QDialog::reject);
  // Also fires while ShowEljaras refills the list. SzamlakFeladasaOk reads the combo again before
  // the export, so a passing empty text does not reach the query.
  connect(ComboElotag, &QComboBox::currentTextChanged, this, [this](const QString& t) { export_.Elotag = t; });
  setMinimumWidth(680);
}

void TNavEllenorzesForm::SzinekBeallitasa() {
  TAblak::SzinekBeallitasa();
  // Both this lookup and the style selector depend on the object name given to the frame in the
  // constructor; renaming it there would silently drop the colours.
  if (auto* info = findChild<QFrame*>(QStringLiteral("InfoShape")))
    info->setStyleSheet(QStringLiteral("#InfoShape { background: #fffbe6; border: 1px dotted #8a7a3a; }"));
}

// One registry value per company, so that companies do not overwrite each other's path; company 3
// uses "MainFile CÉGID3".
QString TNavEllenorzesForm::UtvonalErtekNev() {
  return QStringLiteral("MainFile CÉGID") + QString::number(Munkamenet().AktualisCegID);
}

QString TNavEllenorzesForm::TaroltUtvonal() {
  return RegistryOlvas(1, QStringLiteral("NAV ELL"), UtvonalErtekNev(), AdatMappa() + QStringLiteral("/szamlak.xml"));
}

void TNavEllenorzesForm::FormShow() { ShowEljaras(0, QString()); }

void TNavEllenorzesForm::FormClose() { TempTablaTorles(DataModule1().MainConnection, TNavEllenorzes::TempTabla()); }

// export_ goes first because it builds the Elotagok list that the combo is filled from. Outside
// mode 0 the path field is left alone, and the caller has to set it.
void TNavEllenorzesForm::ShowEljaras(int mod, const QString& szamlaszam) {
  export_.ShowEljaras(mod, szamlaszam);
  if (mod == 0) EditUtvonal->setText(TaroltUtvonal());
  ComboElotag->clear();
  ComboElotag->addItems(export_.Elotagok);
  // Entry 0 is the one for all pads; RendbenActExecute relies on that position.
  ComboElotag->setCurrentIndex(0);
  if (mod == 0) kelttol->setFocus();
}

// Stops at the first wrong field, warns, puts the focus there and returns false. Equal start and
// end dates are accepted as a one-day period.
bool TNavEllenorzesForm::EllenorzesOk() {
  // F10 can arrive while a date is still being typed. Moving the focus away ends the editing, so
  // the values read below are the finished ones.
  RendbenBtn->setFocus();
  // Written back to the field, so that the extension test, the registry and the export all get the
  // same trimmed path.
  EditUtvonal->setText(EditUtvonal->text().trimmed());
  auto hiba = [](QWidget* mezo, const QString& uzenet) {
    Figyelmeztetes(uzenet);
    mezo->setFocus();
    return false;
  };
  const QDate tol = DatumMezoErtek(kelttol), ig = DatumMezoErtek(keltig);
  if (!tol.isValid()) return hiba(kelttol, QStringLiteral("Kérem, adja meg az adatszolgáltatás intervallumának kezdő dátumát!"));
  if (!ig.isValid()) return hiba(keltig, QStringLiteral("Kérem, adja meg az adatszolgáltatás intervallumának záró dátumát!"));
  if (tol > ig)
    return hiba(keltig, QStringLiteral("Az adatszolgáltatás intervallumának záró dátuma nem lehett korábbi, mint a kezdő dátum!"));
  if (EditUtvonal->text().isEmpty()) return hiba(EditUtvonal, QStringLiteral("Kérem, adja meg a feladás fájl helyét és a fájl nevét!"));
  if (EditUtvonal->text().right(4).toUpper() != QStringLiteral(".XML"))
    return hiba(EditUtvonal, QStringLiteral("A megadott fájl csak XML kiterjesztésű lehet!"));
  return true;
}

// Does no validation of its own: a caller that skips EllenorzesOk is responsible for the path and
// may leave dates empty.
bool TNavEllenorzesForm::SzamlakFeladasaOk() {
  export_.kelttol = DatumMezoErtek(kelttol);
  export_.keltig = DatumMezoErtek(keltig);
  export_.teljesitestol = DatumMezoErtek(teljesitestol);
  export_.teljesitesig = DatumMezoErtek(teljesitesig);
  export_.szamlasorszamtol = szamlasorszamtol->text();
  export_.szamlasorszamig = szamlasorszamig->text();
  export_.Elotag = ComboElotag->currentText();
  export_.Utvonal = EditUtvonal->text();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The progress callback processes events during the export, so a click could otherwise start a
  // second run inside the first.
  setEnabled(false);
  TFolyamatbanForm* f = export_.Csendes ? nullptr : &Folyamatban();
  if (f) {
    f->Mutat();
    f->ProgressBar1->setValue(0);
    f->ProgressBar1->hide();
    f->Uzenet(QStringLiteral("Számlák lekérdezése..."));
    // The export counts from 1, so the first call is the moment when the total is known: with 250
    // invoices the bar gets the maximum 250 and appears. Until then only the query message is
    // shown.
    export_.Halad = [f](int kesz, int osszes) {
      if (kesz == 1) {
        f->ProgressBar1->setMaximum(osszes);
        f->ProgressBar1->show();
        f->Uzenet(QStringLiteral("Számlák feldolgozása folyamatban..."));
      }
      f->ProgressBar1->setValue(kesz);
      QApplication::processEvents();
    };
  } else {
    export_.Halad = nullptr;
  }
  // The result is kept instead of returned at once, because the window, the progress form and the
  // cursor must be restored after a failure too. Qt stacks override cursors, so the one set above
  // needs its matching restore.
  const bool ok = export_.SzamlakFeladasaOk();
  // The period the file names, also when it was taken from the invoices.
  DatumMezoBeallit(kelttol, export_.kelttol);
  DatumMezoBeallit(keltig, export_.keltig);
  if (f) f->Bezar();
  setEnabled(true);
  QApplication::restoreOverrideCursor();
  return ok;
}

void TNavEllenorzesForm::RendbenActExecute() {
  // The isEnabled test turns away a second start while an export is running.
  if (!isEnabled() || !EllenorzesOk()) return;
  // Stored before the export, so the chosen path is remembered even if writing fails.
  RegistryIr(1, QStringLiteral("NAV ELL"), UtvonalErtekNev(), EditUtvonal->text());
  if (!SzamlakFeladasaOk()) return;
  // All pads were exported in one file, so there is nothing further to ask and the window closes.
  // With a single pad chosen, the question below offers another round.
  if (ComboElotag->currentIndex() <= 0) {
    Informacio(QStringLiteral("A feladás fájl elmentésre került a megadott helyre!\rA számlák száma: ") +
               QString::number(export_.SzamlakSzama) + QStringLiteral(" db"));
    accept();
    return;
  }
  if (!Kerdes(QStringLiteral("A feladás fájl elmentésre került a megadott helyre!\r"
                             "Kívánja más számlatömbre vonatkozóan is elkészíteni az adatszolgáltatást?"))) {
    accept();
    return;
  }
  // The file is written: what stands in the window now is nothing to lose.
  BevitelRogzites();
  ComboElotag->setFocus();
}

void TNavEllenorzesForm::TallozBtnClick() {
  const QString fajl = platform::DialogService::instance().saveFileName(QStringLiteral("Fájlnév megadása"), EditUtvonal->text(),
                                                                        QStringLiteral("XML fájlok (*.xml)"));
  // An empty name means the dialog was cancelled; the path already entered stays.
  if (fajl.isEmpty()) return;
  EditUtvonal->setText(fajl);
}

// A non-empty number makes the run silent and restricts it to that invoice; with an empty one
// neither would hold. The date fields stay blank, since the export takes both ends of the period
// from the invoice's own date.
bool NavEllenorzesSzamlaXML(const QString& szamlaszam, const QString& utvonal) {
  TNavEllenorzesForm f;
  f.ShowEljaras(1, szamlaszam);
  f.EditUtvonal->setText(utvonal);
  return f.SzamlakFeladasaOk();
}
