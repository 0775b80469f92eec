/*
 * Asks the closing question for an invoice or a certificate and keeps the state of its two tick
 * boxes in the registry. The caller fills HivoAblak and Opciok before showing; FormShow turns them
 * into texts, visibility and stored ticks, and RendbenActExecute writes the ticks back before it
 * accepts. Both directions build the value names with ertekNev, so reading and writing must go on
 * using the same inputs. The caller reads the boxes itself after the dialog returns.
 */
#include "invoicing/simplepanel.h"

#include <QVBoxLayout>

#include "core/common.h"
#include "core/mainform_state.h"
#include "core/registry.h"

namespace {
const QString kSzakasz = QStringLiteral("Beállítások");
}

TSimplePanelForm::TSimplePanelForm(QWidget* parent) : TAblak(QStringLiteral("SimplePanelForm"), parent) {
  SugoTemakor(QStringLiteral("szamlakiallitas.htm"));
  auto* panel = new QWidget(Tartalom());
  panel->setObjectName(QStringLiteral("BizonylatZarPanel"));
  auto* l = new QVBoxLayout(panel);
  KerdesLabel = new QLabel(panel);
  KerdesLabel->setObjectName(QStringLiteral("KerdesLabel"));
  QFont f = KerdesLabel->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.2);
  KerdesLabel->setFont(f);
  MegjegyzesLabel = new QLabel(panel);
  MegjegyzesLabel->setObjectName(QStringLiteral("MegjegyzesLabel"));
  CBNyomtatasKell = new QCheckBox(panel);
  CBNyomtatasKell->setObjectName(QStringLiteral("CBNyomtatasKell"));
  CBEmailKell = new QCheckBox(panel);
  CBEmailKell->setObjectName(QStringLiteral("CBEmailKell"));
  l->addWidget(KerdesLabel);
  l->addWidget(MegjegyzesLabel);
  l->addSpacing(8);
  l->addWidget(CBNyomtatasKell);
  l->addWidget(CBEmailKell);
  TartalomLayout()->addWidget(panel);
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(Qt::Key_Escape));
  RendbenBtn = Gomb(QStringLiteral("RendbenBtn"), QStringLiteral("&Rendben [F10]"), QKeySequence(Qt::Key_F10));
  MegerositoGomb(RendbenBtn);
  connect(RendbenBtn, &QPushButton::clicked, this, &TSimplePanelForm::RendbenActExecute);
  connect(MegseBtn, &QPushButton::clicked, this, &QDialog::reject);
  AblakElrendezes(Elrendezes::Semmi);
}

// The case of the name does not matter, and whatever is not this window, an empty name included,
// is treated as an invoice.
bool TSimplePanelForm::tig() const { return HivoAblak.toUpper() == QLatin1String("TIGKIALLITFORM"); }
bool TSimplePanelForm::eszamla() const { return Opciok.contains(QLatin1String("|ESZAMLA|")); }

// An e-invoice keeps its e-mail tick apart from the paper one: "SimplePanelForm CBEmailKell
// ESZAMLA" against "SimplePanelForm CBEmailKell". A certificate ignores the option and uses
// "SimplePanelForm TIGKIALLITFORM CBEmailKell".
QString TSimplePanelForm::ertekNev(const QString& doboz) const {
  return QStringLiteral("SimplePanelForm ") + (tig() ? QStringLiteral("TIGKIALLITFORM ") : QString()) + doboz +
         (doboz == QLatin1String("CBEmailKell") && eszamla() && !tig() ? QStringLiteral(" ESZAMLA") : QString());
}

void TSimplePanelForm::FormShow() {
  const QString szo = tig() ? QStringLiteral("Teljesítési igazolás") : QStringLiteral("Számla");
  const QString cim = szo + (tig() ? QStringLiteral(" rögzítése") : QStringLiteral(" véglegesítése"));
  Cim(cim);
  FejlecKep(tig() ? QStringLiteral("BigIgazolas") : QStringLiteral("BigSzamla"));
  KerdesLabel->setText(tig() ? QStringLiteral("Befejezi a ") + szo.toLower() + QStringLiteral(" rögzítését?")
                             : QStringLiteral("Véglegesíthető a ") + szo.toLower() + QStringLiteral(" kiállítása?"));
  MegjegyzesLabel->setText(tig() ? QStringLiteral("( Alább kiválaszthatja, hogy mi történjen a rögzítést követően! ) ")
                                 : QStringLiteral("( FIGYELEM! A számla a kiállítást követően már nem módosítható! )"));
  // An e-invoice is not offered for printing; a certificate is, even if the options name ESZAMLA.
  // The same flag picks the e-mail default below: off where printing is offered, on for an
  // e-invoice.
  const bool nyomtatas = !(eszamla() && !tig());
  CBNyomtatasKell->setVisible(nyomtatas);
  CBNyomtatasKell->setText(szo + QStringLiteral(" azonnali nyomtatása"));
  CBNyomtatasKell->setChecked(nyomtatas &&
                              RegistryOlvas(1, kSzakasz, ertekNev(QStringLiteral("CBNyomtatasKell")), QStringLiteral("1")) ==
                                  QLatin1String("1"));
  CBEmailKell->setText(nyomtatas ? szo + QStringLiteral(" azonnali küldése e-mailben")
                                 : QStringLiteral("Elektronikus számla azonnali küldése e-mailben"));
  CBEmailKell->setChecked(RegistryOlvas(1, kSzakasz, ertekNev(QStringLiteral("CBEmailKell")),
                                        nyomtatas ? QStringLiteral("0") : QStringLiteral("1")) == QLatin1String("1"));
  adjustSize();
  AblakKozepre(this, parentWidget());
  RendbenBtn->setFocus();
}

void TSimplePanelForm::RendbenActExecute() {
  // In modification mode the ticks count for this one run and are not stored. The hidden print box
  // is skipped because its value name has no e-invoice form: storing its forced empty tick would
  // overwrite the choice kept for paper invoices.
  if (!Opciok.contains(QLatin1String("|MODOSITASMODE|"))) {
    if (CBNyomtatasKell->isVisibleTo(this))
      RegistryIr(1, kSzakasz, ertekNev(QStringLiteral("CBNyomtatasKell")), LogikaiSzoveg(CBNyomtatasKell->isChecked()));
    RegistryIr(1, kSzakasz, ertekNev(QStringLiteral("CBEmailKell")), LogikaiSzoveg(CBEmailKell->isChecked()));
  }
  accept();
}
