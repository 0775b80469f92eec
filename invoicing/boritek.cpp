/*
 * Prints a recipient and an optional sender on an envelope. BoritekCimzes fills the address text
 * and runs the dialog, FormShow restores the last choices, and RendbenActExecute stores the new
 * ones, builds a report with a single band and opens the preview. The report, ppReport1, is shared
 * with ppReport1BeforePrint, which computes the final positions once the paper size and margins
 * are known.
 */
#include "invoicing/boritek.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

#include "core/common.h"
#include "core/common_nyomtatas.h"
#include "core/dmunit.h"
#include "core/registry.h"
#include "invoicing/preview.h"

namespace {
const QString kBeall = QStringLiteral("Beállítások");
// One envelope size: the text stored in the settings, then height and width in millimetres.
struct Meret {
  const char* ertek;
  double magas, szeles;
};
// The order must match the gombok arrays in FormShow and RendbenActExecute, since a button and its
// size are linked by index alone.
constexpr Meret kMeretek[] = {{"LA4", 110, 220}, {"LC6", 114, 162}, {"LC6/5", 114, 229}, {"LC5", 162, 229}};
}  // namespace

void PartnerPostaiCim(QPlainTextEdit* memo, const QString& nevArg, const QString& varosArg, const QString& cimArg,
                      const QString& irszArg, const QString& orszagArg, int partnerId) {
  memo->clear();
  QString nev = nevArg, varos = varosArg, cim = cimArg, irsz = irszArg, orszag = orszagArg;
  // A partner that is found replaces all five arguments with its stored postal address, blank
  // fields included. With id 0 or an unknown partner the arguments stay in force.
  if (partnerId != 0) {
    auto q = DataModule1().MainConnection.select(
        QStringLiteral("SELECT POSNEV, POSVAROS, POSCIM, POSIRSZ, POSORSZAG FROM UGYFEL WHERE ID = ?"), {partnerId});
    if (q && q->next()) {
      nev = q->value(0).toString();
      varos = q->value(1).toString();
      cim = q->value(2).toString();
      irsz = q->value(3).toString();
      orszag = q->value(4).toString();
    }
  }
  // A blank country counts as the default one from the settings, so a domestic partner need not
  // have it filled in.
  if (orszag.trimmed().isEmpty())
    orszag = BeallitasOlvas(QStringLiteral("Alapértelmezett ország"), QStringLiteral("Magyarország"));
  // A domestic address reads name, city, street, postal code and omits the country. A foreign one
  // puts code and city on one line, as in "1010 WIEN", and ends with the country.
  const QStringList sorok = orszag.trimmed().toUpper() == QStringLiteral("MAGYARORSZÁG")
                                ? QStringList{nev, varos, cim, irsz}
                                : QStringList{nev, cim, irsz + ' ' + varos, orszag};
  memo->setPlainText(sorok.join('\n').toUpper());
}

TBoritekForm::TBoritekForm(QWidget* parent) : TAblak(QStringLiteral("BoritekForm"), parent) {
  Cim(QStringLiteral("Boríték címzése"));
  FejlecKep(QStringLiteral("BigNyomtat"));
  SugoTemakor(QStringLiteral("boritek.htm"));
  QWidget* t = Tartalom();
  auto* fo = new QHBoxLayout();
  auto* bal = new QVBoxLayout();
  bal->addWidget(new QLabel(QStringLiteral("Címzett adatai (név, város, cím, irányítószám)"), t));
  Memo1 = new QPlainTextEdit(t);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setTabChangesFocus(true);
  Memo1->setMinimumSize(300, 120);
  bal->addWidget(Memo1);
  auto* felado = new QGroupBox(QStringLiteral("Feladóra vonatkozó beállítások"), t);
  auto* fl = new QVBoxLayout(felado);
  auto radio = [](const char* nev, const QString& felirat, QWidget* szulo) {
    auto* r = new QRadioButton(felirat, szulo);
    r->setObjectName(QString::fromLatin1(nev));
    return r;
  };
  RBFeladoNincs = radio("RBFeladoNincs", QStringLiteral("Ne nyomtasson feladót a borítékra"), felado);
  RBFeladoSzoveg = radio("RBFeladoSzoveg", QStringLiteral("A feladó szövegként jelenjen meg"), felado);
  RBFeladoLogo = radio("RBFeladoLogo", QStringLiteral("A feladó helyén csak a céglogo jelenjen meg"), felado);
  RBFeladoLogoSzoveg = radio("RBFeladoLogoSzoveg", QStringLiteral("A feladó, mint céglogo és szöveg is látszódjon"), felado);
  CBFeladoOrszagKell = new QCheckBox(QStringLiteral("Feladónál ország megjelenítése"), felado);
  CBFeladoOrszagKell->setObjectName(QStringLiteral("CBFeladoOrszagKell"));
  for (QWidget* w :
       {static_cast<QWidget*>(RBFeladoNincs), static_cast<QWidget*>(RBFeladoSzoveg), static_cast<QWidget*>(RBFeladoLogo),
        static_cast<QWidget*>(RBFeladoLogoSzoveg), static_cast<QWidget*>(CBFeladoOrszagKell)})
    fl->addWidget(w);
  bal->addWidget(felado);
  fo->addLayout(bal, 1);
  auto* tipus = new QGroupBox(QStringLiteral("Boríték típusa"), t);
  auto* tl = new QVBoxLayout(tipus);
  // The size buttons exclude each other through this group. The sender buttons have none and rely
  // on sharing the parent felado, so they must stay in that box.
  auto* meretCsoport = new QButtonGroup(this);
  RBLA4 = radio("RBLA4", QStringLiteral("LA4, DL\n110x220 mm"), tipus);
  RBLC6 = radio("RBLC6", QStringLiteral("LC6\n114x162 mm"), tipus);
  RBLC65 = radio("RBLC65", QStringLiteral("LC6/5\n114x229 mm"), tipus);
  RBLC5 = radio("RBLC5", QStringLiteral("LC5, TC5\n162x229 mm"), tipus);
  for (QRadioButton* r : {RBLA4, RBLC6, RBLC65, RBLC5}) {
    meretCsoport->addButton(r);
    tl->addWidget(r);
  }
  tl->addStretch();
  fo->addWidget(tipus);
  TartalomLayout()->addLayout(fo);

  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  RendbenBtn =
      Gomb(QStringLiteral("RendbenBtn"), QStringLiteral("&Rendben [F10]"), QKeySequence(Qt::Key_F10), QStringLiteral("Rendben"));
  MegerositoGomb(RendbenBtn);
  connect(MegseBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(RendbenBtn, &QPushButton::clicked, this, &TBoritekForm::RendbenActExecute);
  // A change of choice fires twice, once for the button released and once for the one pressed.
  // That does no harm, because the slot works from the current state.
  for (QRadioButton* r : {RBFeladoNincs, RBFeladoSzoveg, RBFeladoLogo, RBFeladoLogoSzoveg})
    connect(r, &QRadioButton::toggled, this, &TBoritekForm::OrszagEngedelyezes);
}

// The country belongs to the sender's text, so it can be chosen only when text is printed. A
// disabled box keeps its tick, and that tick is still stored on confirmation.
void TBoritekForm::OrszagEngedelyezes() {
  CBFeladoOrszagKell->setEnabled(RBFeladoSzoveg->isChecked() || RBFeladoLogoSzoveg->isChecked());
}

void TBoritekForm::FormShow() {
  // An unknown stored value selects the text sender, so one of the four buttons is always pressed.
  const QString f = RegistryOlvas(1, kBeall, QStringLiteral("Boríték feladó címzés"), QStringLiteral("szöveg"));
  (f == QLatin1String("nincs")          ? RBFeladoNincs
   : f == QLatin1String("logo")         ? RBFeladoLogo
   : f == QStringLiteral("logo-szöveg") ? RBFeladoLogoSzoveg
                                        : RBFeladoSzoveg)
      ->setChecked(true);
  CBFeladoOrszagKell->setChecked(RegistryOlvas(1, kBeall, QStringLiteral("Borítékon feladó ország"), QStringLiteral("0")) ==
                                 QLatin1String("1"));
  const QString m = RegistryOlvas(1, kBeall, QStringLiteral("Boríték méret"), QStringLiteral("LA4"));
  QRadioButton* gombok[] = {RBLA4, RBLC6, RBLC65, RBLC5};
  // An unknown stored size presses no button here.
  for (int i = 0; i < 4; ++i)
    if (m == QLatin1String(kMeretek[i].ertek)) gombok[i]->setChecked(true);
  // Called directly because toggled is not emitted when the restored button was pressed already.
  OrszagEngedelyezes();
  // The address was filled in before the window is shown, so with one present the user can confirm
  // at once.
  if (Memo1->toPlainText().trimmed().isEmpty())
    Memo1->setFocus();
  else
    RendbenBtn->setFocus();
}

void TBoritekForm::RendbenActExecute() {
  // The preview lays the envelope out without a printer; only its print button needs one.
  const bool logoKell = RBFeladoLogo->isChecked() || RBFeladoLogoSzoveg->isChecked();
  // Without a logo the choice is switched to text before anything is stored, so the setting saved
  // below and the layout both follow the switch.
  if (logoKell && BeallitasOlvas(QStringLiteral("LOGO megadva"), QStringLiteral("0")) == QLatin1String("0")) {
    Figyelmeztetes(
        QStringLiteral("A nyomtatás során a feladó csak szövegként fog megjelenni, mert jelenleg a beállításokban "
                       "nincs megadva céges logo!"));
    RBFeladoSzoveg->setChecked(true);
  }
  const QString felado = RBFeladoNincs->isChecked()        ? QStringLiteral("nincs")
                         : RBFeladoLogo->isChecked()       ? QStringLiteral("logo")
                         : RBFeladoLogoSzoveg->isChecked() ? QStringLiteral("logo-szöveg")
                                                           : QStringLiteral("szöveg");
  RegistryIr(1, kBeall, QStringLiteral("Boríték feladó címzés"), felado);
  RegistryIr(1, kBeall, QStringLiteral("Borítékon feladó ország"),
             CBFeladoOrszagKell->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  QRadioButton* gombok[] = {RBLA4, RBLC6, RBLC65, RBLC5};
  int meret = 3;  // none pressed: LC5
  for (int i = 0; i < 4; ++i)
    if (gombok[i]->isChecked()) meret = i;
  bool vanGomb = false;
  for (QRadioButton* g : gombok) vanGomb = vanGomb || g->isChecked();
  // The size is stored only when a button is pressed; the fallback is used for this print and not
  // remembered.
  if (vanGomb) RegistryIr(1, kBeall, QStringLiteral("Boríték méret"), QString::fromLatin1(kMeretek[meret].ertek));

  report::Report& r = ppReport1;
  // The report is started afresh, otherwise a second confirmation would add its band to the one
  // from the previous run.
  r = report::Report();
  r.documentName = QStringLiteral("Boríték");
  r.twoPass = false;
  r.setup.paperWidth = kMeretek[meret].szeles;
  r.setup.paperHeight = kMeretek[meret].magas;
  r.setup.orientation = report::Orientation::Landscape;
  r.setup.marginLeft = r.setup.marginTop = r.setup.marginRight = r.setup.marginBottom = 15;
  r.setup.printer = RegistryOlvas(1, kBeall, QStringLiteral("Boríték nyomtató"), QStringLiteral("Default"));
  r.setup.tray = RegistryOlvas(1, kBeall, QStringLiteral("Boríték Tálca"), QStringLiteral("Default"));
  // The height of 10 is only a start value; ppReport1BeforePrint sets the real one.
  auto& b = r.addBand(report::BandKind::Title, 10);
  const bool logo = RBFeladoLogo->isChecked() || RBFeladoLogoSzoveg->isChecked();
  const bool szoveg = RBFeladoSzoveg->isChecked() || RBFeladoLogoSzoveg->isChecked();
  double feladoY = 0;
  if (logo) {
    const QByteArray kep =
        DataModule1().MainConnection.scalar(QStringLiteral("SELECT LOGOKEP FROM LOGO ORDER BY ID DESC LIMIT 1")).toByteArray();
    auto& l = b.addImage(QStringLiteral("ppLogo"), {0, 0, 50, 23}, kep);
    const QImage img = QImage::fromData(kep);
    // The box is 50 by 23, so an image wider than 189 or higher than 86.94 pixels is fitted into
    // it. A smaller one keeps its size and is not blown up.
    l.stretchImage = img.width() > 50 * 3.78 || img.height() > 23 * 3.78;
    // The sender's text starts 1 below the logo box, at 24; without a logo it starts at 0.
    feladoY = 23 + 1;
  }
  if (szoveg) {
    QStringList sorok;
    // The sender's lines follow the domestic order of PartnerPostaiCim: name, city, street, postal
    // code.
    for (const char* k : {"CEG_POSNEV", "CEG_POSVAROS", "CEG_POSCIM", "CEG_POSIRSZ"})
      sorok << BeallitasOlvas(QString::fromLatin1(k), QString());
    if (CBFeladoOrszagKell->isChecked())
      sorok << BeallitasOlvas(QStringLiteral("CEG_POSORSZAG"), QStringLiteral("Magyarország")) + ' ';
    auto& f = b.addText(QStringLiteral("FeladoMemo"), {0, feladoY, 80, 25}, sorok.join('\n'));
    f.font.family = QStringLiteral("Arial");
    f.font.pointSize = 10;
  }
  // This rectangle is provisional too and is replaced before printing.
  auto& c = b.addText(QStringLiteral("CimzettMemo"), {0, 0, 80, 30}, Memo1->toPlainText());
  c.font.family = QStringLiteral("Arial");
  c.font.pointSize = 10;
  // Has to run after the paper size, the margins and the texts are set, and before the preview
  // lays out the page.
  ppReport1BeforePrint();
  PreviewForm().Megjelenites(r, 3);
}

// Stretches the band over the sheet between the margins and puts the addressee into its lower
// right part. For LA4 (220 by 110, margins 15) the band is 80 high, felso is 55 and bal is 105, so
// the addressee starts at 90, 40 and is 94 wide and 24 high.
void TBoritekForm::ppReport1BeforePrint() {
  report::Report& r = ppReport1;
  report::Band* b = r.band(report::BandKind::Title);
  if (!b) return;
  const report::PageSetup& s = r.setup;
  b->height = s.paperHeight - s.marginTop - s.marginBottom;
  report::Element* c = b->find(QStringLiteral("CimzettMemo"));
  // Positions of the addressee as measured on the sheet, turned into the band's coordinates.
  const double felso = b->height / 2 + s.marginTop;
  const double bal = (s.paperWidth - s.marginLeft - s.marginRight) / 2 + 10;
  c->rect = QRectF(bal - s.marginLeft, felso - s.marginTop, bal - 11, b->height - felso - 1);
  // The sender's text ends 5 before the addressee's left edge, at 85 for LA4, so the two columns
  // cannot overlap. The element is absent when no sender text was asked for.
  if (report::Element* f = b->find(QStringLiteral("FeladoMemo"))) f->rect.setWidth(bal - s.marginLeft - 5);
}

// The address is filled in before exec because FormShow chooses the focus by it. The user may
// still edit the text; the changes go onto the envelope and are not written back to the partner.
void BoritekCimzes(QWidget* parent, int partnerId, const QString& nev, const QString& varos, const QString& cim,
                   const QString& irsz, const QString& orszag) {
  TBoritekForm f(parent);
  PartnerPostaiCim(f.Memo1, nev, varos, cim, irsz, orszag, partnerId);
  f.exec();
}
