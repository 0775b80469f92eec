/*
 * Lets the user set up the chart's printed page: a PNG picture of the chart goes into the title
 * band of a report, which is then printed or exported as PDF. The constructor builds the controls
 * and the report, then FormShow loads the stored settings and makes the first picture. A changed
 * margin, orientation or centring lays the page out again, while a changed background option needs
 * a new picture first. Both outputs save the settings and refresh the layout before they start.
 * The betoltes_ flag mutes the refresh handlers while FormShow fills the controls.
 */
#include "reports/grafikonkimutnyomt.h"

#include <QApplication>
#include <QBuffer>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/common.h"
#include "core/common_nyomtatas.h"
#include "core/mainform_state.h"
#include "core/registry.h"
#include "reports/grafikonkimut.h"

namespace {

// Registry section of the page settings. FormShow reads and BeallitasokMentese writes the same key
// names in it, so a key renamed in one place must be renamed in the other.
const QString kSzekcio = QStringLiteral("Nyomtatás");
// The picture is drawn at 2.5 times its on-screen size: about 200 pixels per inch on A4.
constexpr double kKepSzorzo = 2.5;

QSpinBox* Szam(QWidget* szulo, int also, int felso) {
  auto* s = new QSpinBox(szulo);
  s->setRange(also, felso);
  return s;
}

}  // namespace

TGrafikonKimutNyomtForm::TGrafikonKimutNyomtForm(TGrafikonKimutForm* grafikon)
    : TAblak(QStringLiteral("GrafikonKimutNyomtForm"), grafikon), grafikon_(grafikon) {
  Cim(QStringLiteral("Grafikon nyomtatás beállítása"));
  SugoTemakor(QStringLiteral("grafikonkimutnyomt.htm"));
  auto* sor = new QHBoxLayout;
  auto* urlap = new QFormLayout;
  NyomtatoCombo = new QComboBox(Tartalom());
  TalcaCombo = new QComboBox(Tartalom());
  for (QComboBox* c : {NyomtatoCombo, TalcaCombo}) c->setMinimumWidth(190);
  // Zero can be typed here, but the editingFinished handler below raises it to 1, and saving and
  // printing apply the same lower limit again.
  Peldanyszam = Szam(Tartalom(), 0, 999);
  // Typing allows 0 to 99; the margins' arrows stop at 1 and 50 in the original, a spin box
  // has one range: 0 to 99 keeps every typed value.
  BalMargo = Szam(Tartalom(), 0, 99);
  JobbMargo = Szam(Tartalom(), 0, 99);
  FelsoMargo = Szam(Tartalom(), 0, 99);
  AlsoMargo = Szam(Tartalom(), 0, 99);
  for (QSpinBox* m : {BalMargo, JobbMargo, FelsoMargo, AlsoMargo}) m->setSuffix(QStringLiteral(" mm"));
  urlap->addRow(QStringLiteral("Nyomtató:"), NyomtatoCombo);
  urlap->addRow(QStringLiteral("Tálca:"), TalcaCombo);
  urlap->addRow(QStringLiteral("Példányszám:"), Peldanyszam);
  urlap->addRow(QStringLiteral("Bal margó:"), BalMargo);
  urlap->addRow(QStringLiteral("Jobb margó:"), JobbMargo);
  urlap->addRow(QStringLiteral("Felső margó:"), FelsoMargo);
  urlap->addRow(QStringLiteral("Alsó margó:"), AlsoMargo);
  Fekvo = new QRadioButton(QStringLiteral("Fekvő"), Tartalom());
  Allo = new QRadioButton(QStringLiteral("Álló"), Tartalom());
  auto* tajolas = new QHBoxLayout;
  tajolas->addWidget(Fekvo);
  tajolas->addWidget(Allo);
  urlap->addRow(QStringLiteral("Tájolás:"), tajolas);
  Kozepre = new QCheckBox(QStringLiteral("Középre igazítás"), Tartalom());
  HatterTorles = new QCheckBox(QStringLiteral("Háttérszín eltávolítása"), Tartalom());
  urlap->addRow(Kozepre);
  urlap->addRow(HatterTorles);
  sor->addLayout(urlap);
  Elonezet = new QLabel(Tartalom());
  Elonezet->setFixedSize(300, 300);
  Elonezet->setAlignment(Qt::AlignCenter);
  Elonezet->setStyleSheet(QStringLiteral("background: #808080"));
  sor->addWidget(Elonezet);
  TartalomLayout()->addLayout(sor);

  PDFBtn = Gomb(QStringLiteral("PDFBtn"), QStringLiteral("&PDF készítés"));
  NyomtatasBtn = Gomb(QStringLiteral("NyomtatasBtn"), QStringLiteral("Nyomtatás [F9]"), QKeySequence(Qt::Key_F9), QStringLiteral("Nyomtatas"));
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  MegerositoGomb(NyomtatasBtn);
  connect(PDFBtn, &QPushButton::clicked, this, &TGrafikonKimutNyomtForm::PDFActExecute);
  connect(NyomtatasBtn, &QPushButton::clicked, this, &TGrafikonKimutNyomtForm::NyomtatasActExecute);
  connect(MegseBtn, &QPushButton::clicked, this, &QDialog::reject);
  // editingFinished waits for the end of typing, so the page is not laid out again for each digit.
  for (QSpinBox* m : {BalMargo, JobbMargo, FelsoMargo, AlsoMargo})
    connect(m, &QSpinBox::editingFinished, this, [this] {
      if (!betoltes_) ViewerFrissites();
    });
  connect(Peldanyszam, &QSpinBox::editingFinished, this, [this] {
    if (Peldanyszam->value() < 1) Peldanyszam->setValue(1);
  });
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{Fekvo, Allo, Kozepre})
    connect(b, &QAbstractButton::toggled, this, [this] {
      if (!betoltes_) ViewerFrissites();
    });
  // The background is part of the picture itself, so the picture has to be made again before the
  // layout. If that fails, the report keeps its previous picture.
  connect(HatterTorles, &QCheckBox::toggled, this, [this] {
    if (betoltes_) return;
    TempGrafFajlGeneralas();
    ViewerFrissites();
  });
  // The trays belong to the chosen printer, so a new printer refills the list. The combos show
  // translated names, and the shown printer name goes through NyomtatoNevForditas again before the
  // trays are asked for. A printer without trays gets the single "Default" entry.
  connect(NyomtatoCombo, &QComboBox::currentTextChanged, this, [this](const QString& n) {
    TalcaCombo->clear();
    for (const QString& t : report::trayNames(NyomtatoNevForditas(n))) TalcaCombo->addItem(NyomtatoNevForditas(t));
    if (TalcaCombo->count() == 0) TalcaCombo->addItem(NyomtatoNevForditas(QStringLiteral("Default")));
  });

  Riport.setup.setOrientation(report::Orientation::Landscape);
  // TempGrafFajlGeneralas and ViewerFrissites look this element up by the name "Kep" and use the
  // result unchecked, so the band and the element must exist before either runs. The 1 by 1 size
  // is replaced at the first layout.
  Riport.addBand(report::BandKind::Title, 1).addImage(QStringLiteral("Kep"), QRectF(0, 0, 1, 1), QByteArray());
}

// Returns false, after a warning, when the chart gives no image or the PNG encoding fails. The
// report's picture is replaced only on success.
bool TGrafikonKimutNyomtForm::TempGrafFajlGeneralas() {
  // The picture stays in memory: no temporary file is written for it.
  const QImage kep = grafikon_->GrafikonKep(kKepSzorzo, HatterTorles->isChecked());
  QByteArray adat;
  QBuffer buf(&adat);
  buf.open(QIODevice::WriteOnly);
  if (kep.isNull() || !kep.save(&buf, "PNG")) {
    Figyelmeztetes(QStringLiteral("A grafikon képének elkészítése nem sikerült!"));
    return false;
  }
  Riport.band(report::BandKind::Title)->find(QStringLiteral("Kep"))->imageData = adat;
  return true;
}

// The loading order matters: the background option decides the picture, the printer decides the
// tray list, and the layout needs all page settings in place.
void TGrafikonKimutNyomtForm::FormShow() {
  betoltes_ = true;
  HatterTorles->setChecked(RegistryOlvas(1, kSzekcio, QStringLiteral("Grafikon hatterszin eltavolitas"), QStringLiteral("0")) == "1");
  if (!TempGrafFajlGeneralas()) {
    betoltes_ = false;
    // Queued, so the dialog is closed from the event loop after this call has returned and not in
    // the middle of being shown.
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
    return;
  }
  Riport.documentName = grafikon_->GetGrafikonDocumentName();
  const QString nyomtato = RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Nyomtató"), QStringLiteral("Default"));
  const QString talca = RegistryOlvas(1, QStringLiteral("Beállítások"), QStringLiteral("Tálca"), QStringLiteral("Default"));
  NyomtatoCombo->clear();
  for (const QString& n : NullReportNyomtatok()) NyomtatoCombo->addItem(NyomtatoNevForditas(n));
  if (NyomtatoCombo->count() == 0) NyomtatoCombo->addItem(NyomtatoNevForditas(QStringLiteral("Default")));
  // findText gives -1 for a printer that is no longer listed, and qMax turns that into the first
  // entry.
  NyomtatoCombo->setCurrentIndex(qMax(0, NyomtatoCombo->findText(NyomtatoNevForditas(nyomtato))));
  // Must follow the printer selection, because a change of printer clears and refills this combo.
  TalcaCombo->setCurrentIndex(qMax(0, TalcaCombo->findText(NyomtatoNevForditas(talca))));
  // Text that is not a number becomes 0, and the spin boxes clamp what is out of range: a stored
  // margin of 150 shows as 99.
  auto szam = [](const QString& nev, const QString& alap) {
    return RegistryOlvas(1, kSzekcio, nev, alap).toInt();
  };
  Peldanyszam->setValue(qMax(1, szam(QStringLiteral("Grafikon példányszám"), QStringLiteral("1"))));
  BalMargo->setValue(szam(QStringLiteral("Grafikon margó bal"), QStringLiteral("15")));
  JobbMargo->setValue(szam(QStringLiteral("Grafikon margó jobb"), QStringLiteral("15")));
  FelsoMargo->setValue(szam(QStringLiteral("Grafikon margó felso"), QStringLiteral("15")));
  AlsoMargo->setValue(szam(QStringLiteral("Grafikon margó alsó"), QStringLiteral("15")));
  (RegistryOlvas(1, kSzekcio, QStringLiteral("Grafikon fekvo"), QStringLiteral("1")) == "1" ? Fekvo : Allo)->setChecked(true);
  Kozepre->setChecked(RegistryOlvas(1, kSzekcio, QStringLiteral("Grafikon középre"), QStringLiteral("1")) == "1");
  // The toggled handlers were muted during loading, so the first preview is requested here.
  ViewerFrissites();
  NyomtatoCombo->setFocus();
  betoltes_ = false;
}

// Carries the controls' values into the report, lays it out into doc_ and draws the preview from
// that. Printing uses doc_, so this must run after the last change of a setting.
void TGrafikonKimutNyomtForm::ViewerFrissites() {
  report::PageSetup& s = Riport.setup;
  s.setOrientation(Fekvo->isChecked() ? report::Orientation::Landscape : report::Orientation::Portrait);
  s.marginLeft = BalMargo->value();
  s.marginRight = JobbMargo->value();
  s.marginTop = FelsoMargo->value();
  s.marginBottom = AlsoMargo->value();
  report::Band* b = Riport.band(report::BandKind::Title);
  report::Element* kep = b->find(QStringLiteral("Kep"));
  // The picture gets the area inside the margins less 1 in both directions. On a 297 by 210 mm
  // landscape page with 15 mm margins that is 297-15-15-1 = 266 wide and 210-15-15-1 = 179 high.
  const double magas = s.paperHeight - s.marginTop - s.marginBottom - 1;
  const double szeles = s.paperWidth - s.marginLeft - s.marginRight - 1;
  b->height = magas;
  kep->rect = QRectF(0, 0, szeles, magas);
  kep->stretchImage = true;
  kep->centerImage = Kozepre->isChecked();
  doc_ = Riport.layout();
  const QImage oldal = report::pageImage(doc_, 0, 60);
  // The page is fitted into 290 by 290 pixels, which leaves a grey edge around it in the 300 pixel
  // label.
  Elonezet->setPixmap(QPixmap::fromImage(oldal.scaled(Elonezet->size() - QSize(10, 10), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TGrafikonKimutNyomtForm::BeallitasokMentese() {
  // F9 triggers the button without moving the focus. Taking the focus away from a spin box makes
  // it accept the typed text and emit editingFinished before the values are read.
  NyomtatasBtn->setFocus();
  RegistryIr(1, kSzekcio, QStringLiteral("Grafikon példányszám"), QString::number(qMax(1, Peldanyszam->value())));
  RegistryIr(1, kSzekcio, QStringLiteral("Grafikon margó bal"), QString::number(BalMargo->value()));
  RegistryIr(1, kSzekcio, QStringLiteral("Grafikon margó jobb"), QString::number(JobbMargo->value()));
  RegistryIr(1, kSzekcio, QStringLiteral("Grafikon margó felso"), QString::number(FelsoMargo->value()));
  RegistryIr(1, kSzekcio, QStringLiteral("Grafikon margó alsó"), QString::number(AlsoMargo->value()));
  RegistryIr(1, kSzekcio, QStringLiteral("Grafikon fekvo"), LogikaiSzoveg(Fekvo->isChecked()));
  RegistryIr(1, kSzekcio, QStringLiteral("Grafikon középre"), LogikaiSzoveg(Kozepre->isChecked()));
  RegistryIr(1, kSzekcio, QStringLiteral("Grafikon hatterszin eltavolitas"), LogikaiSzoveg(HatterTorles->isChecked()));
}

// The settings are stored before printing, so they are kept even when the print fails.
void TGrafikonKimutNyomtForm::NyomtatasActExecute() {
  BeallitasokMentese();
  ViewerFrissites();
  // ViewerFrissites has just replaced doc_, so copies, printer and tray must be set after it or
  // they would be lost.
  doc_.setup.copies = qMax(1, Peldanyszam->value());
  doc_.setup.printer = NyomtatoNevForditas(NyomtatoCombo->currentText());
  doc_.setup.tray = NyomtatoNevForditas(TalcaCombo->currentText());
  QString hiba;
  if (!report::print(doc_, {}, &hiba)) {
    // A failed print is said; the window stays open for another try.
    Figyelmeztetes(QStringLiteral("A nyomtatás nem sikerült!\n") + hiba);
    return;
  }
  accept();
}

// The export receives the report and not doc_, so copies, printer and tray play no part in it. The
// dialog stays open afterwards.
void TGrafikonKimutNyomtForm::PDFActExecute() {
  BeallitasokMentese();
  ViewerFrissites();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  setEnabled(false);
  // A reference to the session's shared options: the changed resolution would affect later
  // exports, so the old value is put back after the save. 200 matches the approximate pixel
  // density of the chart picture.
  report::PdfOptions& pdf = Munkamenet().ExtraOptions1;
  const int regi = pdf.imageDpi;
  pdf.imageDpi = 200;
  QApplication::restoreOverrideCursor();
  PDFMentes(Riport, FajlnevTisztitas(Riport.documentName));
  pdf.imageDpi = regi;
  setEnabled(true);
}
