#include "core/ui/ablak.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>

#include "core/ablakszinek.h"
#include "core/common.h"
#include "core/common_sugo.h"
#include "core/keptar.h"
#include "core/mainform_state.h"
#include "platform/dialogs/dialogservice.h"
#include "platform/widgets/ablakkeret.h"

namespace {
const QString kNulUzenet = QStringLiteral("A beírt vagy beillesztett szöveg nem megengedett (NUL) karaktert tartalmazott, "
                                          "amelyet a program eltávolított!");

// A NUL typed or pasted into a field would end the text it reaches in the database: every text
// field of a window takes it out at once and tells the user.
void NulSzures(QWidget* ablak) {
  const char* const jel = "brenvik_nulszures";
  for (QLineEdit* e : ablak->findChildren<QLineEdit*>()) {
    if (e->property(jel).toBool()) continue;
    e->setProperty(jel, true);
    QObject::connect(e, &QLineEdit::textChanged, e, [e](const QString& t) {
      if (!t.contains(QChar(0))) return;
      QString s = t;
      e->setText(s.remove(QChar(0)));
      Figyelmeztetes(kNulUzenet);
    });
  }
  const auto dokumentum = [jel](QWidget* w, QTextDocument* d) {
    if (!d || w->property(jel).toBool()) return;
    w->setProperty(jel, true);
    QObject::connect(d, &QTextDocument::contentsChange, w, [d](int hely, int, int hozzaadott) {
      bool van = false;
      for (int i = hely; i < hely + hozzaadott && !van; ++i) van = d->characterAt(i) == QChar(0);
      if (!van) return;
      // Taken out once the change that brought it has ended (not from inside its signal).
      QMetaObject::invokeMethod(
          d,
          [d] {
            QTextCursor c(d);
            for (int i = d->characterCount() - 1; i >= 0; --i) {
              if (d->characterAt(i) != QChar(0)) continue;
              c.setPosition(i);
              c.setPosition(i + 1, QTextCursor::KeepAnchor);
              c.removeSelectedText();
            }
            Figyelmeztetes(kNulUzenet);
          },
          Qt::QueuedConnection);
    });
  };
  for (QPlainTextEdit* e : ablak->findChildren<QPlainTextEdit*>()) dokumentum(e, e->document());
  for (QTextEdit* e : ablak->findChildren<QTextEdit*>()) dokumentum(e, e->document());
}
}  // namespace

TAblak::TAblak(const QString& objectName, QWidget* parent) : QDialog(parent) {
  setObjectName(objectName);
  // Number edits of the window (spin boxes and the grids' editors take the window's locale) write
  // and read numbers the Hungarian way, as the rest of the program shows them.
  setLocale(SzamLocale());
  keret_ = new AblakKeret(this);
  sugoLink_ = new QLabel(QStringLiteral("<a href=\"sugo\">Segítség [F1]</a>"), keret_->FejlecPanel);
  sugoLink_->setObjectName(QStringLiteral("HelpBtn"));
  sugoLink_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  sugoLink_->hide();
  // A gap keeps a long heading off the link even at the window's smallest width.
  if (auto* fl = qobject_cast<QBoxLayout*>(keret_->FejlecPanel->layout())) fl->addSpacing(16);
  keret_->FejlecPanel->layout()->addWidget(sugoLink_);
  connect(sugoLink_, &QLabel::linkActivated, this, [this] { SugoMegnyitas(sugo_); });
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  f1->setContext(Qt::WindowShortcut);
  connect(f1, &QShortcut::activated, this, [this] {
    if (!sugo_.isEmpty()) SugoMegnyitas(sugo_);
  });
}

TAblak::~TAblak() {
  // An edit that loses the focus while the window is being destroyed reports editingFinished (and
  // a list its current change); by then the derived window's members are gone, so none of its
  // handlers may run any more.
  for (QWidget* w : findChildren<QWidget*>()) w->disconnect(this);
  delete keret_;
}

QWidget* TAblak::Tartalom() const { return keret_->Tartalom; }

QVBoxLayout* TAblak::TartalomLayout() const { return keret_->TartalomLayout; }

void TAblak::SzinekBeallitasa() { AblakKeretSzinek(*keret_); }

void TAblak::Cim(const QString& cim) {
  setWindowTitle(cim);
  keret_->Cim(cim);
}

void TAblak::FejlecKep(const QString& kepNev) { keret_->Kep(KepTar().Kep(kepNev)); }

QPushButton* TAblak::Gomb(const QString& objektumNev, const QString& felirat, const QKeySequence& billentyu,
                          const QString& ikon) {
  QPushButton* b = keret_->Gomb(objektumNev, felirat, billentyu);
  if (!ikon.isEmpty()) b->setIcon(KepTar().Ikon(ikon));
  return b;
}

void TAblak::MegerositoGomb(QPushButton* gomb) { megerosito_ = gomb; }

void TAblak::EnterMegerosit(QWidget* mezo) { enterMegerosito_ = mezo; }

void TAblak::SugoTemakor(const QString& temakor) {
  sugo_ = temakor;
  sugoLink_->setVisible(!temakor.isEmpty());
}

void TAblak::TartalomhozMeretez(int minSzelesseg) {
  // Cached hints of nested layouts would keep the size of what was shown before.
  for (QLayout* l : findChildren<QLayout*>()) l->invalidate();
  if (layout()) layout()->activate();
  const QSize kell = sizeHint(), hely = AblakHelye(this);
  resize(qMin(qMax(kell.width(), minSzelesseg), hely.width()), qMin(kell.height(), hely.height()));
}

int TAblak::exec() { return platform::DialogService::instance().modal(*this); }

void TAblak::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (e->spontaneous()) return;
  if (!nyitva_) {
    nyitva_ = true;
    if (!letrehozva_) {
      letrehozva_ = true;
      FormCreate();
    }
    SzinekBeallitasa();
    if (megerosito_) {
      megerosito_->setAutoDefault(false);
      megerosito_->setDefault(!Munkamenet().EnterNavigacio);
    }
    // Only the confirming button may be the default one: a dialog would otherwise make the first
    // button after the focus its default (drawn so, and pressed by Enter in a field). Enter on a
    // focused button presses it all the same (keyPressEvent).
    for (QPushButton* b : findChildren<QPushButton*>())
      if (b != megerosito_) b->setAutoDefault(false);
    if (elrendezes_ == Elrendezes::Meret)
      AblakMeretBetolt(this);
    else if (elrendezes_ == Elrendezes::Pozicio)
      AblakPozicioBetolt(this);
    FormShow();
    NulSzures(this);
    kezdoBevitel_ = BevitelAllapot();
    // The buttons FormShow added or hid count too. A window the wide bar had already widened
    // before it was shown goes back within the screen.
    // The frame counts as a desktop's (title bar and borders) even where it is not known yet.
    const QSize hely = AblakHelye(this);
    keret_->GombsorIgazitas(qMin(width(), hely.width()));
    if (width() > hely.width() || height() > hely.height())
      resize(qMax(qMin(width(), hely.width()), minimumSizeHint().width()),
             qMax(qMin(height(), hely.height()), minimumSizeHint().height()));
  }
  FormActivate();
}

void TAblak::keyPressEvent(QKeyEvent* e) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  const bool modositoNelkul = !(e->modifiers() & ~Qt::KeypadModifier);
  if (!enter || !modositoNelkul) {
    QDialog::keyPressEvent(e);
    return;
  }
  QWidget* f = focusWidget();
  // A focused push button is pressed; check boxes and radio buttons are fields.
  auto* gomb = qobject_cast<QAbstractButton*>(f);
  if (gomb && !qobject_cast<QCheckBox*>(f) && !qobject_cast<QRadioButton*>(f)) {
    if (gomb->isEnabled()) gomb->click();
    return;
  }
  if (Munkamenet().EnterNavigacio) {
    if (f && f == enterMegerosito_ && megerosito_ && megerosito_->isVisible() && megerosito_->isEnabled())
      megerosito_->click();
    else
      focusNextChild();
    return;
  }
  QDialog::keyPressEvent(e);
}

QString TAblak::BevitelAllapot() const {
  QStringList reszek;
  for (const QWidget* w : Tartalom()->findChildren<QWidget*>()) {
    QString ertek;
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
      ertek = e->text();
    else if (const auto* t = qobject_cast<const QTextEdit*>(w))
      ertek = t->toHtml();
    else if (const auto* p = qobject_cast<const QPlainTextEdit*>(w))
      ertek = p->toPlainText();
    else if (const auto* c = qobject_cast<const QComboBox*>(w))
      ertek = QString::number(c->currentIndex()) + QLatin1Char('|') + c->currentText();
    else if (const auto* d = qobject_cast<const QDateTimeEdit*>(w))
      ertek = d->dateTime().toString(Qt::ISODate);
    else if (const auto* s = qobject_cast<const QAbstractSpinBox*>(w))
      ertek = s->text();
    else if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable())
      ertek = b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    else
      continue;
    // A spin box's or combo's own line edit is counted with its owner.
    if (qobject_cast<const QLineEdit*>(w) &&
        (qobject_cast<const QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<const QComboBox*>(w->parentWidget())))
      continue;
    reszek << w->objectName() + QLatin1Char('=') + ertek;
  }
  return reszek.join(QChar(0x1f));
}

void TAblak::BevitelRogzites() { kezdoBevitel_ = BevitelAllapot(); }

void TAblak::reject() {
  if (!bezarasKerdes_.isEmpty() && nyitva_ && isVisible() && BevitelAllapot() != kezdoBevitel_ &&
      !Kerdes(bezarasKerdes_, QStringLiteral("Figyelem"), false))
    return;
  QDialog::reject();
}

void TAblak::done(int r) {
  if (nyitva_) {
    if (elrendezes_ == Elrendezes::Meret)
      AblakMeretMent(this);
    else if (elrendezes_ == Elrendezes::Pozicio)
      AblakPozicioMent(this);
  }
  FormClose();
  if (letrehozva_) {
    FormDestroy();
    letrehozva_ = false;
  }
  nyitva_ = false;
  QDialog::done(r);
}
