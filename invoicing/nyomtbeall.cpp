/*
 * Lets the user adjust printer, pages and margins for a report, and checks the choices before the
 * dialog may close with OK. FormShow copies the report's setup and the earlier page selection into
 * the controls, and the handlers then keep dependent controls in step. The report itself is only
 * read: the caller takes the values from the controls after acceptance. While FormShow fills the
 * controls, toltes_ holds back the handlers that should react only to the user.
 */
#include "invoicing/nyomtbeall.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "core/common.h"
#include "core/common_nyomtatas.h"

namespace {
QSpinBox* szamMezo(const QString& nev, int tol, int ig, QWidget* szulo) {
  auto* s = new QSpinBox(szulo);
  s->setObjectName(nev);
  s->setRange(tol, ig);
  s->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  s->setAlignment(Qt::AlignRight);
  return s;
}

// Selects by exact text. A text that is not in the list is appended and selected, so the combo box
// always ends up showing the requested value.
void kivalaszt(QComboBox* c, const QString& szoveg) {
  int i = c->findText(szoveg);
  if (i < 0) {
    // A printer or tray that is no longer there stays visible, so that the user sees it.
    c->addItem(szoveg);
    i = c->count() - 1;
  }
  c->setCurrentIndex(i);
}
}  // namespace

// The report is kept by reference, so it must outlive the dialog.
TNyomtBeallForm::TNyomtBeallForm(const report::Report& riport, const QString& oldalValasztas, QWidget* parent)
    : TAblak(QStringLiteral("NyomtBeallForm"), parent), r_(riport), oldalValasztas_(oldalValasztas) {
  Cim(QStringLiteral("Nyomtató beállítások"));
  FejlecKep(QStringLiteral("BigNyomtat"));
  SugoTemakor(QStringLiteral("nyomtatasielokep_beallitasok.htm"));
  QWidget* t = Tartalom();
  auto* urlap = new QFormLayout();
  NyomtatoCombo = new QComboBox(t);
  NyomtatoCombo->setObjectName(QStringLiteral("NyomtatoCombo"));
  NyomtatoCombo->setMinimumWidth(320);
  TalcaCombo = new QComboBox(t);
  TalcaCombo->setObjectName(QStringLiteral("TalcaCombo"));
  EditPeldanyszam = szamMezo(QStringLiteral("EditPeldanyszam"), 1, 999, t);
  urlap->addRow(QStringLiteral("Nyomtató:"), NyomtatoCombo);
  urlap->addRow(QStringLiteral("Tálca:"), TalcaCombo);
  urlap->addRow(QStringLiteral("Példányszám:"), EditPeldanyszam);

  auto* oldalak = new QGroupBox(QStringLiteral("Nyomtatandó oldalak:"), t);
  auto* ol = new QHBoxLayout(oldalak);
  RBOsszes = new QRadioButton(QStringLiteral("Összes oldal"), oldalak);
  RBOsszes->setObjectName(QStringLiteral("RBOsszes"));
  RBAktualis = new QRadioButton(QStringLiteral("Aktuális oldal"), oldalak);
  RBAktualis->setObjectName(QStringLiteral("RBAktualis"));
  RBResz = new QRadioButton(QStringLiteral("Rész:"), oldalak);
  RBResz->setObjectName(QStringLiteral("RBResz"));
  EditOldaltol = szamMezo(QStringLiteral("EditOldaltol"), 0, 9999, oldalak);
  EditOldalig = szamMezo(QStringLiteral("EditOldalig"), 0, 9999, oldalak);
  // The spin box shows its special text at the minimum, which is why the range starts at 0
  // although pages are numbered from 1.
  for (QSpinBox* s : {EditOldaltol, EditOldalig}) s->setSpecialValueText(QStringLiteral(" "));  // 0: empty
  ol->addWidget(RBOsszes);
  ol->addWidget(RBAktualis);
  ol->addWidget(RBResz);
  ol->addWidget(EditOldaltol);
  ol->addWidget(new QLabel(QStringLiteral("oldaltól"), oldalak));
  ol->addWidget(EditOldalig);
  ol->addWidget(new QLabel(QStringLiteral("oldalig"), oldalak));
  urlap->addRow(oldalak);

  ComboDuplex = new QComboBox(t);
  ComboDuplex->setObjectName(QStringLiteral("ComboDuplex"));
  ComboDuplex->addItems({QStringLiteral("Letiltva"), QStringLiteral("Engedélyezve")});
  urlap->addRow(QStringLiteral("Duplex (kétoldalas) nyomtatás:"), ComboDuplex);
  FelsoMargo = szamMezo(QStringLiteral("FelsoMargo"), 0, 99, t);
  Alsomargo = szamMezo(QStringLiteral("Alsomargo"), 0, 99, t);
  for (QSpinBox* s : {FelsoMargo, Alsomargo}) s->setSuffix(QStringLiteral(" mm"));
  urlap->addRow(QStringLiteral("Felső margó:"), FelsoMargo);
  urlap->addRow(QStringLiteral("Alsó margó:"), Alsomargo);
  TartalomLayout()->addLayout(urlap);

  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  RendbenBtn = Gomb(QStringLiteral("RendbenBtn"), QStringLiteral("&Rendben [F10]"), QKeySequence(Qt::Key_F10),
                    QStringLiteral("Rendben"));
  MegerositoGomb(RendbenBtn);
  EnterMegerosit(Alsomargo);
  connect(MegseBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(RendbenBtn, &QPushButton::clicked, this, &TNyomtBeallForm::RendbenActExecute);
  // Trays belong to a printer, so choosing another one reloads them and returns to the default
  // tray. Without the toltes_ check, clearing and filling the printer list would trigger this
  // reload for passing selections.
  connect(NyomtatoCombo, &QComboBox::currentTextChanged, this, [this] {
    if (!toltes_) TalcakToltese(QStringLiteral("Alapértelmezett"));
  });
  connect(EditPeldanyszam, &QSpinBox::editingFinished, this, &TNyomtBeallForm::PeldanyszamKilepes);
  for (QSpinBox* s : {FelsoMargo, Alsomargo}) connect(s, &QSpinBox::valueChanged, this, &TNyomtBeallForm::MargoValtozas);
  for (QRadioButton* b : {RBOsszes, RBAktualis, RBResz})
    connect(b, &QRadioButton::toggled, this, &TNyomtBeallForm::OldalvalasztasValtozas);
}

// The list is read for the printer selected at the moment, so the printer has to be chosen before
// this is called.
void TNyomtBeallForm::TalcakToltese(const QString& kivalasztott) {
  TalcaCombo->clear();
  for (const QString& t : report::trayNames(Nyomtato())) TalcaCombo->addItem(NyomtatoNevForditas(t));
  kivalaszt(TalcaCombo, kivalasztott);
}

// The order matters: printer before tray, and the margins while toltes_ is still set, because
// MargoValtozas would otherwise disable two of the page choices.
void TNyomtBeallForm::FormShow() {
  toltes_ = true;
  NyomtatoCombo->clear();
  for (const QString& n : NullReportNyomtatok()) NyomtatoCombo->addItem(NyomtatoNevForditas(n));
  kivalaszt(NyomtatoCombo, NyomtatoNevForditas(r_.setup.printer));
  TalcakToltese(NyomtatoNevForditas(r_.setup.tray));
  // A report with no copy count set shows 1, the lowest value the field accepts.
  EditPeldanyszam->setValue(std::max(1, r_.setup.copies));
  ComboDuplex->setCurrentIndex(r_.setup.duplex == report::Duplex::Horizontal ? 1 : 0);
  // The fields hold whole millimetres, so a margin of 12.7 appears as 13.
  FelsoMargo->setValue(int(std::lround(r_.setup.marginTop)));
  Alsomargo->setValue(int(std::lround(r_.setup.marginBottom)));
  RBAktualis->setEnabled(true);
  RBResz->setEnabled(true);
  EditOldaltol->setValue(0);
  EditOldalig->setValue(0);
  const QString v = oldalValasztas_.trimmed();
  if (v.isEmpty()) {
    RBOsszes->setChecked(true);
  } else if (v.contains('-')) {
    RBResz->setChecked(true);
    EditOldaltol->setValue(v.section('-', 0, 0).trimmed().toInt());
    EditOldalig->setValue(v.section('-', 1).trimmed().toInt());
  } else {
    RBAktualis->setChecked(true);
  }
  toltes_ = false;
  // Called directly because toggled is sent only when a button changes state.
  OldalvalasztasValtozas();
  NyomtatoCombo->setFocus();
}

// The combo boxes hold translated names, and the same function is used to turn them back. Both
// directions must agree, or the trays would be looked up under a name the system does not know.
QString TNyomtBeallForm::Nyomtato() const { return NyomtatoNevForditas(NyomtatoCombo->currentText()); }
QString TNyomtBeallForm::Talca() const { return NyomtatoNevForditas(TalcaCombo->currentText()); }

void TNyomtBeallForm::PeldanyszamKilepes() {
  if (EditPeldanyszam->value() < 1 || EditPeldanyszam->text().trimmed().isEmpty()) EditPeldanyszam->setValue(1);
}

// Once a margin is touched, only all pages can be printed, even if the old margin is typed back.
// The choice is moved to RBOsszes before the other two are disabled, so a disabled button is never
// left selected.
void TNyomtBeallForm::MargoValtozas() {
  if (toltes_) return;
  // The preview lays the report out again with the new margins: its page numbers change.
  RBOsszes->setChecked(true);
  RBAktualis->setEnabled(false);
  RBResz->setEnabled(false);
}

void TNyomtBeallForm::OldalvalasztasValtozas() {
  const bool resz = RBResz->isChecked();
  EditOldaltol->setEnabled(resz);
  EditOldalig->setEnabled(resz);
}

// FormShow does not change whether the margin fields are enabled, so a lock set before the dialog
// is shown stays in force.
void TNyomtBeallForm::MargokZarolasa(bool zarolt) {
  FelsoMargo->setEnabled(!zarolt);
  Alsomargo->setEnabled(!zarolt);
}

QString UresOldalvalasztasUzenet(int oldalak) {
  return QStringLiteral("A megadott oldalak nem szerepelnek a dokumentumban, amely ") + QString::number(oldalak) +
         QStringLiteral(" oldalból áll!\rKérem, adjon meg érvényes oldaltartományt!");
}

void TNyomtBeallForm::RendbenActExecute() {
  // F10 can arrive while the copies field is still being edited, so its check is run here as well.
  PeldanyszamKilepes();
  // A range with both ends blank means all pages.
  if (RBResz->isChecked() && EditOldaltol->value() == 0 && EditOldalig->value() == 0) RBOsszes->setChecked(true);
  // A range that holds no page of the document ("7-9" of five pages, a reversed "5-2") would
  // print nothing: it is refused here rather than printing something else.
  if (RBResz->isChecked() && OldalakSzama > 0) {
    // A blank start means page 1 and a blank end the last page. With five pages, a start of 4 and
    // no end gives 4-5. 4-9 passes because it holds pages 4 and 5, while a start of 7 with no end
    // becomes 7-5 and is refused.
    const int tol = EditOldaltol->value() > 0 ? EditOldaltol->value() : 1;
    const int ig = EditOldalig->value() > 0 ? EditOldalig->value() : OldalakSzama;
    if (tol > ig || tol > OldalakSzama) {
      Figyelmeztetes(UresOldalvalasztasUzenet(OldalakSzama));
      EditOldaltol->setFocus();
      return;
    }
  }
  // The sum is compared in millimetres: 60 and 40 pass without a question, 60 and 45 ask first.
  // Declining leaves the dialog open.
  if (FelsoMargo->value() + Alsomargo->value() > 100 &&
      !Kerdes(QStringLiteral("A szélsőséges margó beállítás hibás nyomtatáshoz vezethet! Biztos benne, hogy elfogadja a "
                             "beállításokat?"),
              QStringLiteral("Figyelmeztetés"), false))
    return;
  accept();
}
