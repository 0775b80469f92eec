/*
 * Works out the change due on a cash payment and records how much of an invoice has been settled
 * and when. The change dialog only calculates, while the settlement dialog loads the invoice row
 * with its version number and writes it back under that version. In both dialogs the caller sets
 * the public input field before showing the form, because FormShow fills the controls from it.
 * Settling a storno together with its original needs no dialog and runs in one transaction.
 */
#include "invoicing/kiegyenlit.h"

#include <QFontMetrics>
#include <QFormLayout>
#include <QGuiApplication>
#include <cmath>

#include "core/common.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "core/sqlhelpers.h"
#include "platform/db/connection.h"

namespace {
db::Connection& K() { return DataModule1().MainConnection; }

// The wide range is needed because a spin box otherwise clamps at 99.99, and its negative half
// lets a shortfall or a negative total be shown. Each amount field gets the same number of
// decimals, so equal amounts round to the same double and can be compared with ==. A read-only
// field takes no focus, so Tab passes over it.
QDoubleSpinBox* Osszeg(QWidget* szulo, const char* nev, bool csakOlvas) {
  auto* e = new QDoubleSpinBox(szulo);
  e->setObjectName(QLatin1String(nev));
  e->setRange(-1e12, 1e12);
  e->setDecimals(Munkamenet().HUFTizedes);
  e->setSuffix(QStringLiteral(" Ft"));
  e->setGroupSeparatorShown(true);
  e->setButtonSymbols(QAbstractSpinBox::NoButtons);
  e->setAlignment(Qt::AlignRight);
  e->setReadOnly(csakOlvas);
  if (csakOlvas) e->setFocusPolicy(Qt::NoFocus);
  return e;
}
// A small dialog is at least as wide as its title bar needs: the title and the program's name
// the window manager adds, its icon and buttons (an estimate: the bar's font is the desktop's),
// so that the title is never cut.
void CimSzerintiSzelesseg(QWidget* ablak) {
  QFont f = ablak->font();
  f.setBold(true);
  const QString teljes = ablak->windowTitle() + QStringLiteral(" — ") + QGuiApplication::applicationDisplayName();
  // 140 pixels are allowed for the icon and buttons. The cap keeps a long title from demanding
  // more width than AblakHelye reports.
  ablak->setMinimumWidth(std::min(QFontMetrics(f).horizontalAdvance(teljes) + 140, AblakHelye(ablak).width()));
}
}  // namespace

TVisszajaroForm::TVisszajaroForm(QWidget* parent) : TAblak(QStringLiteral("VisszajaroForm"), parent) {
  Cim(QStringLiteral("Visszajáró számítása"));
  SugoTemakor(QStringLiteral("kiegyenlites.htm"));
  AblakElrendezes(Elrendezes::Pozicio);
  auto* f = new QFormLayout();
  TartalomLayout()->addLayout(f);
  EditFizetendo = Osszeg(Tartalom(), "EditFizetendo", true);
  EditAtvett = Osszeg(Tartalom(), "EditAtvett", false);
  EditVisszajaro = Osszeg(Tartalom(), "EditVisszajaro", true);
  f->addRow(QStringLiteral("Fizetendő végösszeg:"), EditFizetendo);
  f->addRow(QStringLiteral("Átvett összeg:"), EditAtvett);
  f->addRow(QStringLiteral("Visszajáró:"), EditVisszajaro);
  connect(EditAtvett, &QDoubleSpinBox::valueChanged, this, [this] { Szamitas(); });
  RendbenBtn = Gomb(QStringLiteral("RendbenBtn"), QStringLiteral("&Rendben [F10]"), QKeySequence(Qt::Key_F10));
  auto* bezar = Gomb(QStringLiteral("BezarasBtn"), QStringLiteral("Bezárás [Esc]"), QKeySequence(Qt::Key_Escape));
  MegerositoGomb(RendbenBtn);
  CimSzerintiSzelesseg(this);
  connect(RendbenBtn, &QPushButton::clicked, this, [this] { RendbenClick(); });
  connect(bezar, &QPushButton::clicked, this, [this] { reject(); });
}

// Fizetendo must be set before the form is shown. Szamitas is called directly because setValue(0)
// sends no signal when the field already holds 0, and the change would then still belong to the
// previous total.
void TVisszajaroForm::FormShow() {
  EditFizetendo->setValue(Fizetendo);
  EditAtvett->setValue(0);
  Szamitas();
  EditAtvett->setFocus();
  EditAtvett->selectAll();
}

// Negative while the money received is too little: 5000 against 4200 gives 800, 4000 gives -200.
void TVisszajaroForm::Szamitas() { EditVisszajaro->setValue(EditAtvett->value() - EditFizetendo->value()); }

// Exact payment, with a change of 0, is accepted. A shortfall keeps the dialog open with the focus
// on the amount to correct.
void TVisszajaroForm::RendbenClick() {
  Szamitas();
  if (EditVisszajaro->value() >= 0) return accept();
  EditAtvett->setFocus();
  Figyelmeztetes(QStringLiteral("Figyelem! Az átvett pénz összege kisebb, mint a fizetendő végösszeg!"));
}

TKiegyenlitForm::TKiegyenlitForm(QWidget* parent) : TAblak(QStringLiteral("KiegyenlitForm"), parent) {
  Cim(QStringLiteral("Kiegyenlítés kezelése"));
  SugoTemakor(QStringLiteral("kiegyenlites.htm"));
  AblakElrendezes(Elrendezes::Pozicio);
  auto* f = new QFormLayout();
  TartalomLayout()->addLayout(f);
  Szamlaszam = new QLabel(Tartalom());
  Partner = new QLabel(Tartalom());
  EditFizetendo = Osszeg(Tartalom(), "EditFizetendo", true);
  EditKiegyenlitve = Osszeg(Tartalom(), "EditKiegyenlitve", false);
  DatumLabel = new QLabel(QStringLiteral("Kiegyenlítés dátuma:"), Tartalom());
  EditDatum = new QDateEdit(Tartalom());
  EditDatum->setObjectName(QStringLiteral("EditDatum"));
  EditDatum->setCalendarPopup(true);
  EditDatum->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
  f->addRow(QStringLiteral("Számlaszám:"), Szamlaszam);
  f->addRow(QStringLiteral("Partner neve:"), Partner);
  f->addRow(QStringLiteral("Fizetendő végösszeg:"), EditFizetendo);
  f->addRow(QStringLiteral("Összesen kiegyenlítve:"), EditKiegyenlitve);
  f->addRow(DatumLabel, EditDatum);
  connect(EditKiegyenlitve, &QDoubleSpinBox::valueChanged, this, [this] { OsszegValtozas(); });
  RendbenBtn = Gomb(QStringLiteral("RendbenBtn"), QStringLiteral("&Rendben [F10]"), QKeySequence(Qt::Key_F10));
  auto* megse = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(Qt::Key_Escape));
  MegerositoGomb(RendbenBtn);
  CimSzerintiSzelesseg(this);
  // The dialog closes only after a successful save, so a refused or failed one leaves the typed
  // values in place.
  connect(RendbenBtn, &QPushButton::clicked, this, [this] {
    if (RendbenClick()) accept();
  });
  connect(megse, &QPushButton::clicked, this, [this] { reject(); });
}

void TKiegyenlitForm::FormShow() {
  auto q = K().select(QStringLiteral("select SZAMLASZAM,UGYFELNEV,FIZETENDO,KIEGYENLITVE,KIEGYENLITES,BUILDNO from SZAMLA where ID=?"),
                      {SzamlaID});
  if (!q || !q->next()) return;
  Szamlaszam->setText(q->value(0).toString());
  Partner->setText(q->value(1).toString());
  EditFizetendo->setValue(q->value(2).toDouble());
  // Only the first ten characters are parsed, which drops a time part: "2024-03-05T00:00:00"
  // becomes 2024-03-05. NULL or unreadable text gives an invalid date, remembered in datumUres_.
  const QDate d = q->value(4).isNull() ? QDate() : QDate::fromString(q->value(4).toString().left(10), Qt::ISODate);
  datumUres_ = !d.isValid();
  if (d.isValid()) EditDatum->setDate(d);
  verzio_ = q->value(5).toInt();
  // An invoice with nothing paid is offered as fully settled: with 12000 payable, a stored 0 shows
  // 12000, but a stored 5000 stays 5000. The payable total and the date state must be loaded
  // before this line, since the change signal runs OsszegValtozas at once.
  EditKiegyenlitve->setValue(q->value(3).toDouble() == 0 ? q->value(2).toDouble() : q->value(3).toDouble());
  // Needed when setValue changed nothing and therefore sent no signal.
  OsszegValtozas();
  EditKiegyenlitve->setFocus();
}

// The date row is visible only while the amount equals the payable total. Today is filled in just
// once, when no date is known, so a date the user picked survives typing a partial amount and
// returning to the full one.
void TKiegyenlitForm::OsszegValtozas() {
  const bool latszik = EditKiegyenlitve->value() == EditFizetendo->value();
  if (latszik && datumUres_) {
    EditDatum->setDate(QDate::currentDate());
    datumUres_ = false;
  }
  DatumLabel->setVisible(latszik);
  EditDatum->setVisible(latszik);
}

bool TKiegyenlitForm::RendbenClick() {
  const double osszeg = EditKiegyenlitve->value(), fizetendo = EditFizetendo->value();
  const bool teljes = osszeg == fizetendo;
  // The field itself accepts up to 1e12, so this lower limit has to be checked separately.
  if (std::fabs(osszeg) > 1e11) {
    EditKiegyenlitve->setFocus();
    Figyelmeztetes(QStringLiteral("A megadott szám túl nagy!"));
    return false;
  }
  // A date is required only for exact settlement; for other amounts the write below stores NULL in
  // KIEGYENLITES.
  if (teljes && (datumUres_ || !EditDatum->date().isValid())) {
    EditDatum->setFocus();
    Figyelmeztetes(QStringLiteral("Kérem, adja meg a kiegyenlítés dátumát!"));
    return false;
  }
  if (osszeg > fizetendo &&
      !Kerdes(QStringLiteral("Figyelem, túlfizetés történt! A kiegyenlített összeg meghaladja a végösszeget!\nBiztos kívánja rögzíteni a "
                             "kiegyenlítést?"),
              QStringLiteral("Figyelem!"))) {
    EditKiegyenlitve->setFocus();
    return false;
  }
  // The version is checked in the write itself, so another user's save in between is never
  // overwritten.
  const SorIrasEredmeny e =
      SorVerzioIras(K(), QStringLiteral("SZAMLA"), SzamlaID, verzio_, QStringLiteral("KIEGYENLITVE=?, KIEGYENLITES=?"),
                    {osszeg, teljes ? QVariant(EditDatum->date()) : QVariant()});
  // A failed write and a version conflict get different messages, because after a conflict verzio_
  // is out of date and repeating the save from this dialog cannot succeed.
  if (e == SorIrasEredmeny::Sikeres) return true;
  if (e == SorIrasEredmeny::Hiba)
    Figyelmeztetes(QStringLiteral("A kiegyenlítés elmentése során hiba lépett fel! Lépjen ki, majd próbálja meg újra!"));
  else
    Figyelmeztetes(QStringLiteral("A számla adatait egy másik felhasználó módosította, így a mentés nem lehetséges!"));
  return false;
}

// Each early return leaves before the commit, so a failure at the second invoice also drops the
// write to the first.
bool StornoKiegyenlites(int eredetiId, int eredetiVerzio, int stornoId, const QDate& datum) {
  db::Connection& k = K();
  db::Transaction t(k);
  if (!t) return false;
  // Both become settled, as the question says: the storno on its date, the cancelled invoice
  // on the storno's date unless it was settled before, when its own payment and date stay.
  auto e = k.select(QStringLiteral("select KIEGYENLITES from SZAMLA where ID=?"), {eredetiId});
  if (!e || !e->next()) return false;
  // The version of the original is checked only when it is written. If it already has a settlement
  // date, this step is skipped and eredetiVerzio is not used.
  if (e->value(0).isNull() &&
      SorVerzioIras(k, QStringLiteral("SZAMLA"), eredetiId, eredetiVerzio, QStringLiteral("KIEGYENLITVE=FIZETENDO, KIEGYENLITES=?"),
                    {datum}) != SorIrasEredmeny::Sikeres)
    return false;
  // Exactly one row must change: a storno that is missing or already has a settlement date gives 0
  // and fails the whole operation. Raising BUILDNO makes a save based on the earlier version of
  // the row fail its check.
  if (k.execCount(QStringLiteral("update SZAMLA set KIEGYENLITVE=FIZETENDO, KIEGYENLITES=?, BUILDNO=BUILDNO+1 where ID=? and "
                                 "KIEGYENLITES is null"),
                  {datum, stornoId}) != 1)
    return false;
  return t.commit();
}
