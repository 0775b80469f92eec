/*
 * Edits the print style settings in one window: a font, a set of on/off marks and two colours. The
 * table kJelolok drives the check boxes, so the constructor creates them, FormShow fills them and
 * RendbenActExecute writes them by the same loop. Between loading and saving the colours live in
 * the "szin" property of their swatch buttons. Nothing is written before the save button is
 * pressed, and the window closes as accepted only after the commit.
 */
#include "settings/stilusbeall.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/common.h"
#include "core/common_megjelenes.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"

namespace {

// One check box: the form field that receives it, its object name and caption, the settings key
// and the default handed over when reading that key.
struct Jelolo {
  QCheckBox* TStilusBeallForm::*mezo;
  const char* nev;
  const char* felirat;
  const char* kulcs;
  const char* alap;
};
// The keys are used for both reading and writing, so a changed spelling would leave the value
// saved earlier unread.
const Jelolo kJelolok[] = {
    {&TStilusBeallForm::CBNevVastag, "CBNevVastag", "Tétel elnevezés kiemelése vastag betűvel", "Tételnév vastag kiemelés", "1"},
    {&TStilusBeallForm::CBMegjegyDolt, "CBMegjegyDolt", "Tétel megjegyzése dőlt betűvel", "Tétel megjegyzés italic", "1"},
    {&TStilusBeallForm::CBRacsozas, "CBRacsozas", "Sorokat elválasztó rácsozás", "Bizonylat rácsozás", "1"},
    {&TStilusBeallForm::CBSorszamozas, "CBSorszamozas", "Sorok sorszámozása", "Bizonylat sorok sorszamozasa", "1"},
    {&TStilusBeallForm::CBMennySum, "CBMennySum", "Mennyiség oszlop összegzése", "Mennyisegek osszegzese", "0"},
    {&TStilusBeallForm::CBkeret, "CBkeret", "Keretbe foglalt fejléc (régies stílus)", "Keret megjelenitese", "0"},
    {&TStilusBeallForm::CBFejlecMindenOldalon, "CBFejlecMindenOldalon", "Fejléc megjelenítése minden oldalon", "Fejléc minden oldalon", "0"},
};

}  // namespace

// Property and style sheet are set together: saving reads the property, while the user sees only
// the style sheet.
void SzinMintaSzin(QPushButton* b, uint ertek) {
  b->setProperty("szin", ertek);
  b->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #808080;").arg(WindowsSzin(ertek).name()));
}

QPushButton* SzinMinta(QWidget* p, const QString& nev) {
  auto* b = new QPushButton(p);
  b->setObjectName(nev);
  b->setFixedSize(80, 20);
  QObject::connect(b, &QPushButton::clicked, b, [b] {
    const QColor c = QColorDialog::getColor(WindowsSzin(b->property("szin").toUInt()), b->window());
    // A cancelled dialog returns an invalid colour and changes nothing. Red goes to the lowest
    // byte: red 255, green 128, blue 0 becomes 255 + 128 * 256 = 33023.
    if (c.isValid()) SzinMintaSzin(b, uint(c.red()) | (uint(c.green()) << 8) | (uint(c.blue()) << 16));
  });
  return b;
}

TStilusBeallForm::TStilusBeallForm(QWidget* parent) : TAblak(QStringLiteral("StilusBeallForm"), parent) {
  FejlecKep(QStringLiteral("BigSzamlaSet"));
  SugoTemakor(QStringLiteral("stilusbeall.htm"));
  auto* f = new QFormLayout;
  BetutipusBiz = new QComboBox(Tartalom());
  BetutipusBiz->setObjectName(QStringLiteral("BetutipusBiz"));
  BetutipusCimke = new QLabel(QStringLiteral("Bizonylatok betűtípusa:"), Tartalom());
  BetutipusCimke->setBuddy(BetutipusBiz);
  f->addRow(BetutipusCimke, BetutipusBiz);
  for (const Jelolo& j : kJelolok) {
    auto* c = new QCheckBox(QString::fromUtf8(j.felirat), Tartalom());
    c->setObjectName(QString::fromLatin1(j.nev));
    // The member pointer puts the box into its form field; a check box field without a row in the
    // table would stay uninitialised.
    this->*j.mezo = c;
    f->addRow(c);
  }
  CO_bizonylatsatir = SzinMinta(Tartalom(), QStringLiteral("CO_bizonylatsatir"));
  CO_fizetvepecset = SzinMinta(Tartalom(), QStringLiteral("CO_fizetvepecset"));
  f->addRow(QStringLiteral("Nyomtatásnál használt satírozások színe:"), CO_bizonylatsatir);
  f->addRow(QStringLiteral("Fizetve felirat színe:"), CO_fizetvepecset);
  TartalomLayout()->addLayout(f);
  MentesBtn = Gomb(QStringLiteral("MentesBtn"), QStringLiteral("&Mentés [F10]"), QKeySequence(Qt::Key_F10), QStringLiteral("Rendben"));
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  MegerositoGomb(MentesBtn);
  connect(MentesBtn, &QPushButton::clicked, this, [this] { RendbenActExecute(); });
  connect(MegseBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TStilusBeallForm::FormShow() {
  Cim(QStringLiteral("Számla stílus beállítása"));
  BetutipusListaToltes(BetutipusBiz);
  const QString tarolt = BeallitasOlvas(QStringLiteral("Bizonylat font name"), QStringLiteral("Trebuchet MS"));
  // Without any of the fonts installed the stored one is kept rather than saved empty.
  if (BetutipusBiz->count() == 0) BetutipusBiz->addItem(tarolt);
  // The stored font is tried first, then Palatino Linotype, then the first entry; the list has at
  // least one entry by now.
  int i = BetutipusBiz->findText(tarolt);
  if (i < 0) i = BetutipusBiz->findText(QStringLiteral("Palatino Linotype"));
  BetutipusBiz->setCurrentIndex(i < 0 ? 0 : i);
  for (const Jelolo& j : kJelolok)
    (this->*j.mezo)->setChecked(BeallitasOlvas(QString::fromUtf8(j.kulcs), QString::fromLatin1(j.alap)) == QLatin1String("1"));
  SzinMintaSzin(CO_bizonylatsatir, BeallitasOlvas(QStringLiteral("Bizonylat nyomtatás brush"), QStringLiteral("16309203")).toUInt());
  SzinMintaSzin(CO_fizetvepecset, BeallitasOlvas(QStringLiteral("Fizetve pecsét color"), QStringLiteral("32768")).toUInt());
  TartalomhozMeretez(420);
  BetutipusBiz->setFocus();
}

void TStilusBeallForm::RendbenActExecute() {
  MentesBtn->setFocus();
  // At least one of the two emphases must stay on. The check comes before the transaction, so a
  // refusal writes nothing.
  if (!CBMegjegyDolt->isChecked() && !CBNevVastag->isChecked()) {
    CBMegjegyDolt->setFocus();
    Figyelmeztetes(QStringLiteral("Esztétikai okok miatt a dőlt betűs megjegyzést csak akkor kapcsolhatja ki, ha a tétel "
                                  "elnevezés kiemelése vastag betűs!"));
    return;
  }
  // All ten in one transaction: a failed write leaves the earlier style in place.
  db::Transaction tr(DataModule1().MainConnection);
  // The chain of && stops at the first failed write, and a transaction that did not start prevents
  // them all.
  bool ok = bool(tr) && BeallitasIr(QStringLiteral("Bizonylat font name"), BetutipusBiz->currentText());
  for (const Jelolo& j : kJelolok)
    ok = ok && BeallitasIr(QString::fromUtf8(j.kulcs), (this->*j.mezo)->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  ok = ok && BeallitasIr(QStringLiteral("Bizonylat nyomtatás brush"), QString::number(CO_bizonylatsatir->property("szin").toUInt()));
  ok = ok && BeallitasIr(QStringLiteral("Fizetve pecsét color"), QString::number(CO_fizetvepecset->property("szin").toUInt()));
  // On failure the window stays open with the choices intact, and the transaction goes out of
  // scope uncommitted.
  if (!ok || !tr.commit()) return;
  accept();
}
