/*
 * Edits a remark in a larger modal window and carries text and formatting between it and the small
 * field as RTF. The window works on a document of its own, so the field is untouched until the
 * user accepts. Formatting is done by the shared toolbar object, and the window's handlers only
 * pass requests on to it. The remaining functions work on the small field itself: one gives it a
 * template's font, another adds the F2 key with a label that follows the corner of the text area.
 */
#include "core/memoszerkeszt.h"

#include "core/common.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFontComboBox>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include "core/keptar.h"
#include "core/mainform_state.h"
#include "core/rtfeszkoztar.h"
#include "platform/dialogs/dialogservice.h"
#include "platform/rtf/rtf.h"

TMemoSzerkesztForm::TMemoSzerkesztForm(QWidget* parent) : TAblak(QStringLiteral("MemoSzerkesztForm"), parent) {
  Cim(QStringLiteral("Megjegyzés szerkesztése"));
  FejlecKep(QStringLiteral("BigModosit"));
  SugoTemakor(QStringLiteral("megjegyzesszerkesztes.htm"));
  AblakElrendezes(Elrendezes::Meret);

  DBRichEdit1 = new QTextEdit(Tartalom());
  DBRichEdit1->setObjectName(QStringLiteral("DBRichEdit1"));
  DBRichEdit1->setAcceptRichText(true);
  DBRichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Lets eventFilter see Esc before the editor does.
  DBRichEdit1->installEventFilter(this);
  // The toolbar acts on the editor, so the editor has to exist first.
  GroupBox1 = new TRtfEszkoztar(DBRichEdit1, this, true, TRtfEszkoztar::MegjegyzesMeretek(), Tartalom());
  // These members are second names for the toolbar's own widgets and actions. They are valid as
  // long as GroupBox1 is and must not be deleted separately.
  BtnAlignLeft = GroupBox1->BtnAlignLeft;
  BtnAlignCenter = GroupBox1->BtnAlignCenter;
  BtnAlignRight = GroupBox1->BtnAlignRight;
  BtnBold = GroupBox1->BtnBold;
  BtnItalic = GroupBox1->BtnItalic;
  BtnUnderline = GroupBox1->BtnUnderline;
  BtnStrikeout = GroupBox1->BtnStrikeout;
  BtnFontColor = GroupBox1->BtnFontColor;
  SpeedButton1 = GroupBox1->SpeedButton1;
  SpeedButton2 = GroupBox1->SpeedButton2;
  SpeedButton3 = GroupBox1->SpeedButton3;
  ActBalraIgazit = GroupBox1->ActBalraIgazit;
  ActKozepreIgazit = GroupBox1->ActKozepreIgazit;
  ActJobbraIgazit = GroupBox1->ActJobbraIgazit;
  ActBold = GroupBox1->ActBold;
  ActItalic = GroupBox1->ActItalic;
  ActUnderline = GroupBox1->ActUnderline;
  ActStikeOut = GroupBox1->ActStikeOut;
  ActCut = GroupBox1->ActCut;
  ActCopy = GroupBox1->ActCopy;
  ActPaste = GroupBox1->ActPaste;
  BetumeretCombo = GroupBox1->BetumeretCombo;
  fcFontCombo1 = GroupBox1->fcFontCombo1;
  LabelSorokSzama = new QLabel(QStringLiteral("Sorok száma:"), GroupBox1);
  LabelSorokSzama->setObjectName(QStringLiteral("LabelSorokSzama"));
  GroupBox1->Sor->addWidget(LabelSorokSzama);
  TartalomLayout()->addWidget(GroupBox1);
  TartalomLayout()->addWidget(DBRichEdit1, 1);

  OkBtn = Gomb(QStringLiteral("OkBtn"), QStringLiteral("&Rendben [F10]"), QKeySequence(Qt::Key_F10),
               QStringLiteral("Rendben"));
  // The button has no shortcut of its own: while the editor has the focus, Esc arrives through
  // eventFilter.
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  MegerositoGomb(OkBtn);
  connect(OkBtn, &QPushButton::clicked, this, &TMemoSzerkesztForm::RendbenActExecute);
  connect(MegseBtn, &QPushButton::clicked, this, &QDialog::reject);

  connect(DBRichEdit1, &QTextEdit::textChanged, this, &TMemoSzerkesztForm::DBRichEdit1Change);

  // The width grows with the screen's resolution, the height is capped. At 144 dots per inch the
  // width is 1200, while 599 would become 899 and is cut to 600 less kAblakKeretMagassag.
  const qreal ppi = screen() ? screen()->logicalDotsPerInch() : 96.0;
  // The designed 599 pixels is the whole window: the desktop's title bar comes off it.
  setMinimumSize(qRound(800 * ppi / 96.0), qMin(600 - kAblakKeretMagassag, qRound(599 * ppi / 96.0)));
  resize(minimumSize());
}

void TMemoSzerkesztForm::SzinekBeallitasa() { TAblak::SzinekBeallitasa(); }

// Brings the toolbar and the count in line with the text that was loaded before the window opened.
void TMemoSzerkesztForm::FormShow() {
  DBRichEdit1SelectionChange();
  DBRichEdit1Change();
  DBRichEdit1->setFocus();
}

void TMemoSzerkesztForm::resizeEvent(QResizeEvent* e) {
  TAblak::resizeEvent(e);
  DBRichEdit1Change();
}

bool TMemoSzerkesztForm::eventFilter(QObject* o, QEvent* e) {
  // Esc in the editor cancels; the editor would otherwise keep it.
  if (o == DBRichEdit1 && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    reject();
    return true;
  }
  return TAblak::eventFilter(o, e);
}

void TMemoSzerkesztForm::DBRichEdit1SelectionChange() { GroupBox1->Szinkronizal(); }

// Counts text blocks, not rows on the screen: a paragraph wrapped over three rows is 1, and an
// empty document also shows 1.
void TMemoSzerkesztForm::DBRichEdit1Change() {
  LabelSorokSzama->setText(QStringLiteral("Sorok száma: ") + QString::number(DBRichEdit1->document()->blockCount()));
}

// Triggering the toolbar's action keeps one implementation, so a call from code does the same as
// the button.
void TMemoSzerkesztForm::ActBalraIgazitExecute() { ActBalraIgazit->trigger(); }
void TMemoSzerkesztForm::ActKozepreIgazitExecute() { ActKozepreIgazit->trigger(); }
void TMemoSzerkesztForm::ActJobbraIgazitExecute() { ActJobbraIgazit->trigger(); }
void TMemoSzerkesztForm::ActBoldExecute() { ActBold->trigger(); }
void TMemoSzerkesztForm::ActItalicExecute() { ActItalic->trigger(); }
void TMemoSzerkesztForm::ActUnderlineExecute() { ActUnderline->trigger(); }
void TMemoSzerkesztForm::ActStikeOutExecute() { ActStikeOut->trigger(); }
void TMemoSzerkesztForm::ActCutExecute() { ActCut->trigger(); }
void TMemoSzerkesztForm::ActCopyExecute() { ActCopy->trigger(); }
void TMemoSzerkesztForm::ActPasteExecute() { ActPaste->trigger(); }
void TMemoSzerkesztForm::BetumeretComboChange() { GroupBox1->BetumeretValtas(); }
void TMemoSzerkesztForm::fcFontCombo1Change() { GroupBox1->BetutipusValtas(); }
void TMemoSzerkesztForm::BtnFontColorClick() { GroupBox1->BetuSzin(); }

void TMemoSzerkesztForm::RendbenActExecute() {
  if (!isEnabled()) return;
  // The focus goes through the editor to the button, so whichever control was in use gets its
  // focus-out before the window closes.
  DBRichEdit1->setFocus();
  OkBtn->setFocus();
  accept();
}

QString MezoRtf(const QTextEdit* mezo) { return platform::rtf::writeRtf(mezo->document()); }

void MezoRtfBetoltes(QTextEdit* mezo, const QString& tarolt) { platform::rtf::readRtf(tarolt, mezo->document()); }

bool MemoSzerkesztes(QTextEdit* mezo) {
  TMemoSzerkesztForm f(mezo->window());
  // Set before the text is loaded, so that text naming no font of its own starts from the same
  // default as in the field.
  f.DBRichEdit1->document()->setDefaultFont(mezo->document()->defaultFont());
  MezoRtfBetoltes(f.DBRichEdit1, MezoRtf(mezo));
  const bool ok = f.exec() == QDialog::Accepted;
  // The only write back to the field; after a cancel this line is skipped.
  if (ok) MezoRtfBetoltes(mezo, MezoRtf(f.DBRichEdit1));
  // The focus is returned only to a field that can take it.
  if (mezo->isEnabled() && mezo->isVisible()) mezo->setFocus();
  return ok;
}

// Starts from the field's own family at 10 points and replaces each of the two only when the
// template gives a usable value. A template with "\fcharset238 Arial;" and later "\fs18 " yields
// Arial and 18, which is 9 points.
void RTFBetutipusIgazitas(QTextEdit* mezo, const QString& sablon) {
  QTextCursor c(mezo->document());
  c.select(QTextCursor::Document);
  QTextCharFormat f;
  f.setFontFamilies({mezo->document()->defaultFont().family()});
  f.setFontPointSize(10);
  QString nev, meret;
  if (!sablon.trimmed().isEmpty()) {
    const qsizetype cs = sablon.indexOf(QLatin1String("\\fcharset"));
    if (cs >= 0) {
      // The name lies between the blank that ends the charset word and the next semicolon. Without
      // both of them neither name nor size is taken.
      const qsizetype blank = sablon.indexOf(' ', cs);
      const qsizetype pv = blank >= 0 ? sablon.indexOf(';', blank + 1) : -1;
      if (pv >= 0) {
        nev = sablon.mid(blank + 1, pv - blank - 1).trimmed();
        const qsizetype fs = sablon.indexOf(QLatin1String("\\fs"), pv + 1);
        if (fs >= 0) {
          const qsizetype vege = sablon.indexOf(' ', fs + 3);
          meret = sablon.mid(fs + 3, vege < 0 ? -1 : vege - fs - 3);
        }
      }
    }
  }
  // A backslash or an opening brace shows that the search ran into control words, not a font name,
  // so the field's own family stays.
  if (!nev.isEmpty() && !nev.contains('\\') && !nev.contains('{')) f.setFontFamilies({nev});
  bool ok = false;
  const int felpont = meret.toInt(&ok);
  // RTF gives sizes in half-points: 18 becomes 9, and 19 becomes 9.5, rounded to 10.
  if (ok && felpont > 0) f.setFontPointSize(qRound(felpont / 2.0));
  // Merging changes family and size alone; bold, italic and colour in the text survive.
  c.mergeCharFormat(f);
  // The document's default follows too, and MemoSzerkesztes hands this default on to the larger
  // editor.
  mezo->document()->setDefaultFont([&] {
    QFont font = mezo->document()->defaultFont();
    font.setFamilies(f.fontFamilies().toStringList());
    font.setPointSizeF(f.fontPointSize());
    return font;
  }());
  QTextCursor vege = mezo->textCursor();
  vege.clearSelection();
  mezo->setTextCursor(vege);
}

namespace {
// Keeps the key label in the lower right corner of the field's text area.
class BillentyuCimkeHely : public QObject {
 public:
  // A child of the label, so it is destroyed with the label it moves and nobody else has to delete
  // it.
  BillentyuCimkeHely(QTextEdit* mezo, QLabel* cimke)
      : QObject(cimke), mezo_(mezo), szovegTerulet_(mezo->viewport()), cimke_(cimke) {
    mezo->installEventFilter(this);
    // The field's own resize comes before it lays out its text area: the text area's resize is
    // the one that tells where the corner went.
    szovegTerulet_->installEventFilter(this);
    igazit();
  }
  // Only pointers are compared here and the text area is kept apart: the field may be halfway
  // through its destruction when its text area reports its last events.
  bool eventFilter(QObject* o, QEvent* e) override {
    if ((o == mezo_ && (e->type() == QEvent::Show || e->type() == QEvent::LayoutRequest)) ||
        (o == szovegTerulet_ && (e->type() == QEvent::Resize || e->type() == QEvent::Move)))
      igazit();
    // The events are only watched; false lets them reach their widget as usual.
    return false;
  }

 private:
  void igazit() {
    // The pointer turns null once the text area is gone, so a late event does nothing.
    if (!szovegTerulet_) return;
    cimke_->adjustSize();
    const QRect v = szovegTerulet_->geometry();
    // The label and the text area are both children of the field and share its coordinates. With
    // the right edge at 199, the bottom at 99 and a label of 20 by 10, it goes to 177, 88.
    cimke_->move(v.right() - cimke_->width() - 2, v.bottom() - cimke_->height() - 1);
    // Keeps the label above the text area, which would otherwise be able to cover it.
    cimke_->raise();
  }
  const QObject* mezo_;
  QPointer<QWidget> szovegTerulet_;
  QLabel* cimke_;
};
}  // namespace

// The shortcut and the label are children of the field and go away with it. Call this once per
// field, as each call adds another pair.
void MemoSzerkesztoBillentyu(QTextEdit* mezo, std::function<void()> megnyitas) {
  auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), mezo);
  f2->setObjectName(mezo->objectName() + QStringLiteral("F2"));
  // The key works only while the field itself has the focus, so several fields in one window can
  // each have their own F2.
  f2->setContext(Qt::WidgetShortcut);
  QObject::connect(f2, &QShortcut::activated, mezo, [mezo, megnyitas = std::move(megnyitas)] {
    // An empty megnyitas is allowed; the key then does nothing.
    if (mezo->isEnabled() && megnyitas) megnyitas();
  });
  mezo->setToolTip(QStringLiteral("Szerkesztés nagyobb ablakban: F2 vagy dupla kattintás"));
  auto* cimke = new QLabel(QStringLiteral("[F2]"), mezo);
  cimke->setObjectName(mezo->objectName() + QStringLiteral("F2Cimke"));
  // Clicks on the label go through to the text beneath it.
  cimke->setAttribute(Qt::WA_TransparentForMouseEvents);
  QFont f = cimke->font();
  f.setPointSizeF(f.pointSizeF() * 0.8);
  cimke->setFont(f);
  QPalette p = cimke->palette();
  p.setColor(QPalette::WindowText, QColor(Qt::gray));
  cimke->setPalette(p);
  new BillentyuCimkeHely(mezo, cimke);
}
