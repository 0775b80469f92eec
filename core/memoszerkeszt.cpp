#include "core/memoszerkeszt.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFontComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include "core/keptar.h"
#include "core/mainform_state.h"
#include "platform/dialogs/dialogservice.h"
#include "platform/rtf/rtf.h"

namespace {

const QStringList& meretek() {
  static const QStringList l = {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"};
  return l;
}

}  // namespace

TMemoSzerkesztForm::TMemoSzerkesztForm(QWidget* parent) : TAblak(QStringLiteral("MemoSzerkesztForm"), parent) {
  Cim(QStringLiteral("Megjegyzés szerkesztése"));
  FejlecKep(QStringLiteral("BigModosit"));
  SugoTemakor(QStringLiteral("megjegyzesszerkesztes.htm"));
  AblakElrendezes(Elrendezes::Meret);

  GroupBox1 = new QGroupBox(Tartalom());
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* eszkozok = new QHBoxLayout(GroupBox1);
  eszkozok->setContentsMargins(6, 4, 6, 4);
  auto eszkoz = [&](QToolButton*& gomb, QAction*& akcio, const char* gombNev, const char* akcioNev,
                    const QString& tipp, const QString& kep, const QKeySequence& billentyu, bool kapcsolo,
                    void (TMemoSzerkesztForm::*kezelo)()) {
    akcio = new QAction(KepTar().Ikon(kep), tipp, this);
    akcio->setObjectName(QLatin1String(akcioNev));
    akcio->setToolTip(tipp);
    akcio->setCheckable(kapcsolo);
    if (!billentyu.isEmpty()) {
      akcio->setShortcut(billentyu);
      akcio->setShortcutContext(Qt::WindowShortcut);
      akcio->setToolTip(tipp + " (" + billentyu.toString(QKeySequence::NativeText) + ")");
    }
    addAction(akcio);
    connect(akcio, &QAction::triggered, this, kezelo);
    gomb = new QToolButton(GroupBox1);
    gomb->setObjectName(QLatin1String(gombNev));
    gomb->setDefaultAction(akcio);
    gomb->setAutoRaise(true);
    eszkozok->addWidget(gomb);
  };
  using T = TMemoSzerkesztForm;
  eszkoz(BtnAlignLeft, ActBalraIgazit, "BtnAlignLeft", "ActBalraIgazit", "Balra igazít", "IgazitasBalra",
         QKeySequence(Qt::CTRL | Qt::Key_L), true, &T::ActBalraIgazitExecute);
  eszkoz(BtnAlignCenter, ActKozepreIgazit, "BtnAlignCenter", "ActKozepreIgazit", "Középre igazít", "IgazitasKozepre",
         QKeySequence(Qt::CTRL | Qt::Key_E), true, &T::ActKozepreIgazitExecute);
  eszkoz(BtnAlignRight, ActJobbraIgazit, "BtnAlignRight", "ActJobbraIgazit", "Jobbra igazít", "IgazitasJobbra",
         QKeySequence(Qt::CTRL | Qt::Key_R), true, &T::ActJobbraIgazitExecute);
  eszkozok->addSpacing(8);
  eszkoz(BtnBold, ActBold, "BtnBold", "ActBold", "Félkövér", "FontFelkover", QKeySequence(Qt::CTRL | Qt::Key_F), true,
         &T::ActBoldExecute);
  eszkoz(BtnItalic, ActItalic, "BtnItalic", "ActItalic", "Dőlt", "FontDolt", QKeySequence(Qt::CTRL | Qt::Key_D), true,
         &T::ActItalicExecute);
  eszkoz(BtnUnderline, ActUnderline, "BtnUnderline", "ActUnderline", "Aláhúzott", "FontAlahuzott",
         QKeySequence(Qt::CTRL | Qt::Key_A), true, &T::ActUnderlineExecute);
  eszkoz(BtnStrikeout, ActStikeOut, "BtnStrikeout", "ActStikeOut", "Áthúzott", "FontAthuzott", QKeySequence(), true,
         &T::ActStikeOutExecute);
  eszkozok->addSpacing(8);
  BtnFontColor = new QToolButton(GroupBox1);
  BtnFontColor->setObjectName(QStringLiteral("BtnFontColor"));
  BtnFontColor->setIcon(KepTar().Ikon(QStringLiteral("FontSzin")));
  BtnFontColor->setToolTip(QStringLiteral("Betű színe"));
  BtnFontColor->setAutoRaise(true);
  connect(BtnFontColor, &QToolButton::clicked, this, &T::BtnFontColorClick);
  eszkozok->addWidget(BtnFontColor);
  fcFontCombo1 = new QFontComboBox(GroupBox1);
  fcFontCombo1->setObjectName(QStringLiteral("fcFontCombo1"));
  fcFontCombo1->setToolTip(QStringLiteral("Betűtípus"));
  fcFontCombo1->setMaximumWidth(220);
  eszkozok->addWidget(fcFontCombo1);
  BetumeretCombo = new QComboBox(GroupBox1);
  BetumeretCombo->setObjectName(QStringLiteral("BetumeretCombo"));
  BetumeretCombo->setToolTip(QStringLiteral("Betűméret"));
  BetumeretCombo->addItems(meretek());
  eszkozok->addWidget(BetumeretCombo);
  eszkozok->addSpacing(8);
  eszkoz(SpeedButton1, ActCut, "SpeedButton1", "ActCut", "Kivágás", "VagolapKivag", QKeySequence(), false,
         &T::ActCutExecute);
  eszkoz(SpeedButton2, ActCopy, "SpeedButton2", "ActCopy", "Másolás", "VagolapMasolas", QKeySequence(), false,
         &T::ActCopyExecute);
  eszkoz(SpeedButton3, ActPaste, "SpeedButton3", "ActPaste", "Beillesztés", "VagolapPaste", QKeySequence(), false,
         &T::ActPasteExecute);
  eszkozok->addStretch(1);
  LabelSorokSzama = new QLabel(QStringLiteral("Sorok száma:"), GroupBox1);
  LabelSorokSzama->setObjectName(QStringLiteral("LabelSorokSzama"));
  eszkozok->addWidget(LabelSorokSzama);
  TartalomLayout()->addWidget(GroupBox1);

  DBRichEdit1 = new QTextEdit(Tartalom());
  DBRichEdit1->setObjectName(QStringLiteral("DBRichEdit1"));
  DBRichEdit1->setAcceptRichText(true);
  DBRichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  DBRichEdit1->installEventFilter(this);
  TartalomLayout()->addWidget(DBRichEdit1, 1);

  OkBtn = Gomb(QStringLiteral("OkBtn"), QStringLiteral("&Rendben [F10]"), QKeySequence(Qt::Key_F10),
               QStringLiteral("Rendben"));
  MegseBtn = Gomb(QStringLiteral("MegseBtn"), QStringLiteral("Mégse [Esc]"), QKeySequence(), QStringLiteral("Megse"));
  MegerositoGomb(OkBtn);
  connect(OkBtn, &QPushButton::clicked, this, &T::RendbenActExecute);
  connect(MegseBtn, &QPushButton::clicked, this, &QDialog::reject);

  connect(DBRichEdit1, &QTextEdit::cursorPositionChanged, this, &T::DBRichEdit1SelectionChange);
  connect(DBRichEdit1, &QTextEdit::selectionChanged, this, &T::DBRichEdit1SelectionChange);
  connect(DBRichEdit1, &QTextEdit::textChanged, this, &T::DBRichEdit1Change);
  connect(BetumeretCombo, &QComboBox::activated, this, &T::BetumeretComboChange);
  connect(fcFontCombo1, &QFontComboBox::activated, this, &T::fcFontCombo1Change);

  const qreal ppi = screen() ? screen()->logicalDotsPerInch() : 96.0;
  setMinimumSize(qRound(800 * ppi / 96.0), qMin(599, qRound(599 * ppi / 96.0)));
  resize(minimumSize());
}

void TMemoSzerkesztForm::SzinekBeallitasa() { TAblak::SzinekBeallitasa(); }

void TMemoSzerkesztForm::FormShow() {
  updating_ = false;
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

void TMemoSzerkesztForm::DBRichEdit1SelectionChange() {
  updating_ = true;
  const Qt::Alignment a = DBRichEdit1->alignment() & Qt::AlignHorizontal_Mask;
  ActBalraIgazit->setChecked(!(a & (Qt::AlignHCenter | Qt::AlignRight)));
  ActKozepreIgazit->setChecked(a & Qt::AlignHCenter);
  ActJobbraIgazit->setChecked(a & Qt::AlignRight);
  const QTextCharFormat f = DBRichEdit1->currentCharFormat();
  ActBold->setChecked(f.fontWeight() > QFont::Medium);
  ActItalic->setChecked(f.fontItalic());
  ActUnderline->setChecked(f.fontUnderline());
  ActStikeOut->setChecked(f.fontStrikeOut());
  const QStringList fam = f.fontFamilies().toStringList();
  const QString nev = !fam.isEmpty() && !fam.first().isEmpty() ? fam.first() : DBRichEdit1->document()->defaultFont().family();
  fcFontCombo1->setCurrentFont(QFont(nev));
  fcFontCombo1->setEditText(nev);
  const double pt = f.fontPointSize() > 0 ? f.fontPointSize() : DBRichEdit1->document()->defaultFont().pointSizeF();
  const QString meret = (pt == qRound(pt)) ? QString::number(qRound(pt)) : QString();
  BetumeretCombo->setCurrentIndex(int(meretek().indexOf(meret)));
  updating_ = false;
}

void TMemoSzerkesztForm::DBRichEdit1Change() {
  LabelSorokSzama->setText(QStringLiteral("Sorok száma: ") + QString::number(DBRichEdit1->document()->blockCount()));
}

void TMemoSzerkesztForm::igazitas(Qt::Alignment a) {
  if (updating_) return;
  DBRichEdit1->setAlignment(a);
  DBRichEdit1SelectionChange();
}

void TMemoSzerkesztForm::stilus(const QTextCharFormat& f) {
  if (updating_) return;
  DBRichEdit1->mergeCurrentCharFormat(f);
  DBRichEdit1SelectionChange();
}

void TMemoSzerkesztForm::ActBalraIgazitExecute() { igazitas(Qt::AlignLeft); }
void TMemoSzerkesztForm::ActKozepreIgazitExecute() { igazitas(Qt::AlignHCenter); }
void TMemoSzerkesztForm::ActJobbraIgazitExecute() { igazitas(Qt::AlignRight); }

void TMemoSzerkesztForm::ActBoldExecute() {
  QTextCharFormat f;
  f.setFontWeight(DBRichEdit1->currentCharFormat().fontWeight() > QFont::Medium ? QFont::Normal : QFont::Bold);
  stilus(f);
}
void TMemoSzerkesztForm::ActItalicExecute() {
  QTextCharFormat f;
  f.setFontItalic(!DBRichEdit1->currentCharFormat().fontItalic());
  stilus(f);
}
void TMemoSzerkesztForm::ActUnderlineExecute() {
  QTextCharFormat f;
  f.setFontUnderline(!DBRichEdit1->currentCharFormat().fontUnderline());
  stilus(f);
}
void TMemoSzerkesztForm::ActStikeOutExecute() {
  QTextCharFormat f;
  f.setFontStrikeOut(!DBRichEdit1->currentCharFormat().fontStrikeOut());
  stilus(f);
}

void TMemoSzerkesztForm::ActCutExecute() {
  if (updating_) return;
  DBRichEdit1->cut();
}
void TMemoSzerkesztForm::ActCopyExecute() {
  if (updating_) return;
  DBRichEdit1->copy();
}
void TMemoSzerkesztForm::ActPasteExecute() {
  if (updating_) return;
  DBRichEdit1->paste();
}

void TMemoSzerkesztForm::BetumeretComboChange() {
  bool ok = false;
  const int m = BetumeretCombo->currentText().toInt(&ok);
  if (!ok || m <= 0) return;
  QTextCharFormat f;
  f.setFontPointSize(m);
  stilus(f);
}

void TMemoSzerkesztForm::fcFontCombo1Change() {
  QTextCharFormat f;
  f.setFontFamilies({fcFontCombo1->currentFont().family()});
  stilus(f);
}

void TMemoSzerkesztForm::BtnFontColorClick() {
  const QTextCharFormat most = DBRichEdit1->currentCharFormat();
  const QColor kezdo = most.foreground().style() != Qt::NoBrush ? most.foreground().color() : palette().text().color();
  const std::optional<QColor> szin = platform::DialogService::instance().color(kezdo);
  if (!szin) return;
  QTextCharFormat f;
  f.setForeground(*szin);
  // the selection's colour, or without a selection the colour of what is typed from here on
  DBRichEdit1->mergeCurrentCharFormat(f);
  DBRichEdit1SelectionChange();
}

void TMemoSzerkesztForm::RendbenActExecute() {
  if (!isEnabled()) return;
  DBRichEdit1->setFocus();
  OkBtn->setFocus();
  accept();
}

QString MezoRtf(const QTextEdit* mezo) { return platform::rtf::writeRtf(mezo->document()); }

void MezoRtfBetoltes(QTextEdit* mezo, const QString& tarolt) { platform::rtf::readRtf(tarolt, mezo->document()); }

bool MemoSzerkesztes(QTextEdit* mezo) {
  TMemoSzerkesztForm f(mezo->window());
  f.DBRichEdit1->document()->setDefaultFont(mezo->document()->defaultFont());
  MezoRtfBetoltes(f.DBRichEdit1, MezoRtf(mezo));
  const bool ok = f.exec() == QDialog::Accepted;
  if (ok) MezoRtfBetoltes(mezo, MezoRtf(f.DBRichEdit1));
  if (mezo->isEnabled() && mezo->isVisible()) mezo->setFocus();
  return ok;
}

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
  if (!nev.isEmpty() && !nev.contains('\\') && !nev.contains('{')) f.setFontFamilies({nev});
  bool ok = false;
  const int felpont = meret.toInt(&ok);
  if (ok && felpont > 0) f.setFontPointSize(qRound(felpont / 2.0));
  c.mergeCharFormat(f);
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
