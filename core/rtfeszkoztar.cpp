/*
 * Builds a row of formatting tools and ties it to one text editor in both directions. A button or
 * list changes the format at the editor's cursor or selection, and Szinkronizal then reads the
 * format back and sets the tools to match. The editor's cursor and selection signals lead to
 * Szinkronizal as well, so the text, not the last click, decides what the tools show. While it
 * runs, updating_ is set, and handlers that test it return without touching the text.
 */
#include "core/rtfeszkoztar.h"

#include <QAction>
#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QTextEdit>
#include <QToolButton>

#include "core/keptar.h"
#include "platform/dialogs/dialogservice.h"

// The 14 sizes of LevelMeretek followed by 48 and 72, 16 in all.
const QStringList& TRtfEszkoztar::MegjegyzesMeretek() {
  static const QStringList l = LevelMeretek() + QStringList{"48", "72"};
  return l;
}

const QStringList& TRtfEszkoztar::LevelMeretek() {
  static const QStringList l = {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36"};
  return l;
}

TRtfEszkoztar::TRtfEszkoztar(QTextEdit* szerkeszto, QWidget* ablak, bool igazitassal, const QStringList& meretek,
                             QWidget* parent)
    : QGroupBox(parent), ed_(szerkeszto), meretek_(meretek) {
  setObjectName(QStringLiteral("GroupBox1"));
  Sor = new QHBoxLayout(this);
  Sor->setContentsMargins(6, 4, 6, 4);
  // Makes one action with its button and stores both through the reference parameters, so the
  // public members are filled here. Buttons enter the row in the order of the calls below.
  auto eszkoz = [&](QToolButton*& gomb, QAction*& akcio, const char* gombNev, const char* akcioNev,
                    const QString& tipp, const QString& kep, const QKeySequence& billentyu, bool kapcsolo,
                    std::function<void()> kezelo) {
    akcio = new QAction(KepTar().Ikon(kep), tipp, this);
    akcio->setObjectName(QLatin1String(akcioNev));
    akcio->setToolTip(tipp);
    akcio->setCheckable(kapcsolo);
    // The key is shown in the hint too, as in "Félkövér (Ctrl+F)"; an action with an empty key
    // sequence keeps the plain hint.
    if (!billentyu.isEmpty()) {
      akcio->setShortcut(billentyu);
      akcio->setShortcutContext(Qt::WindowShortcut);
      akcio->setToolTip(tipp + " (" + billentyu.toString(QKeySequence::NativeText) + ")");
    }
    // A window shortcut works through the widget that holds the action, so the action is added to
    // the window and its key works when the focus is outside this box.
    ablak->addAction(akcio);
    // The handler is captured by value because it runs long after this constructor has returned. A
    // click has already flipped a checkable action by itself; the closing Szinkronizal corrects
    // that, so clicking "left" on left-aligned text does not leave the button unchecked.
    connect(akcio, &QAction::triggered, this, [this, kezelo] {
      if (updating_) return;
      kezelo();
      Szinkronizal();
    });
    gomb = new QToolButton(this);
    gomb->setObjectName(QLatin1String(gombNev));
    gomb->setDefaultAction(akcio);
    gomb->setAutoRaise(true);
    Sor->addWidget(gomb);
  };
  // Without alignment these three actions and buttons stay null, which Szinkronizal tests before
  // using them.
  if (igazitassal) {
    eszkoz(BtnAlignLeft, ActBalraIgazit, "BtnAlignLeft", "ActBalraIgazit", "Balra igazít", "IgazitasBalra",
           QKeySequence(Qt::CTRL | Qt::Key_L), true, [this] { Igazitas(Qt::AlignLeft); });
    eszkoz(BtnAlignCenter, ActKozepreIgazit, "BtnAlignCenter", "ActKozepreIgazit", "Középre igazít",
           "IgazitasKozepre", QKeySequence(Qt::CTRL | Qt::Key_E), true, [this] { Igazitas(Qt::AlignHCenter); });
    eszkoz(BtnAlignRight, ActJobbraIgazit, "BtnAlignRight", "ActJobbraIgazit", "Jobbra igazít", "IgazitasJobbra",
           QKeySequence(Qt::CTRL | Qt::Key_R), true, [this] { Igazitas(Qt::AlignRight); });
    Sor->addSpacing(8);
  }
  eszkoz(BtnBold, ActBold, "BtnBold", "ActBold", "Félkövér", "FontFelkover", QKeySequence(Qt::CTRL | Qt::Key_F), true,
         [this] { Felkover(); });
  eszkoz(BtnItalic, ActItalic, "BtnItalic", "ActItalic", "Dőlt", "FontDolt", QKeySequence(Qt::CTRL | Qt::Key_D), true,
         [this] { Dolt(); });
  eszkoz(BtnUnderline, ActUnderline, "BtnUnderline", "ActUnderline", "Aláhúzott", "FontAlahuzott",
         QKeySequence(Qt::CTRL | Qt::Key_A), true, [this] { Alahuzott(); });
  eszkoz(BtnStrikeout, ActStikeOut, "BtnStrikeout", "ActStikeOut", "Áthúzott", "FontAthuzott", QKeySequence(), true,
         [this] { Athuzott(); });
  Sor->addSpacing(8);
  // The colour has a plain button without an action, hence no shortcut and no checked state.
  BtnFontColor = new QToolButton(this);
  BtnFontColor->setObjectName(QStringLiteral("BtnFontColor"));
  BtnFontColor->setIcon(KepTar().Ikon(QStringLiteral("FontSzin")));
  BtnFontColor->setToolTip(QStringLiteral("Betű színe"));
  BtnFontColor->setAutoRaise(true);
  connect(BtnFontColor, &QToolButton::clicked, this, &TRtfEszkoztar::BetuSzin);
  Sor->addWidget(BtnFontColor);
  fcFontCombo1 = new QFontComboBox(this);
  fcFontCombo1->setObjectName(QStringLiteral("fcFontCombo1"));
  fcFontCombo1->setToolTip(QStringLiteral("Betűtípus"));
  fcFontCombo1->setMaximumWidth(220);
  Sor->addWidget(fcFontCombo1);
  BetumeretCombo = new QComboBox(this);
  BetumeretCombo->setObjectName(QStringLiteral("BetumeretCombo"));
  BetumeretCombo->setToolTip(QStringLiteral("Betűméret"));
  BetumeretCombo->addItems(meretek_);
  Sor->addWidget(BetumeretCombo);
  Sor->addSpacing(8);
  eszkoz(SpeedButton1, ActCut, "SpeedButton1", "ActCut", "Kivágás", "VagolapKivag", QKeySequence(), false,
         [this] { ed_->cut(); });
  eszkoz(SpeedButton2, ActCopy, "SpeedButton2", "ActCopy", "Másolás", "VagolapMasolas", QKeySequence(), false,
         [this] { ed_->copy(); });
  eszkoz(SpeedButton3, ActPaste, "SpeedButton3", "ActPaste", "Beillesztés", "VagolapPaste", QKeySequence(), false,
         [this] { ed_->paste(); });
  // The stretch keeps the tools at the left; widgets added to Sor later land at the right edge.
  Sor->addStretch(1);

  // Connected only now, because Szinkronizal uses the style actions and both lists and they must
  // exist before the first signal.
  connect(ed_, &QTextEdit::cursorPositionChanged, this, &TRtfEszkoztar::Szinkronizal);
  connect(ed_, &QTextEdit::selectionChanged, this, &TRtfEszkoztar::Szinkronizal);
  // activated comes from the user's choice, not from setCurrentIndex, so synchronising the lists
  // does not format the text.
  connect(BetumeretCombo, &QComboBox::activated, this, &TRtfEszkoztar::BetumeretValtas);
  connect(fcFontCombo1, &QFontComboBox::activated, this, &TRtfEszkoztar::BetutipusValtas);
}

void TRtfEszkoztar::Szinkronizal() {
  updating_ = true;
  if (ActBalraIgazit) {
    const Qt::Alignment a = ed_->alignment() & Qt::AlignHorizontal_Mask;
    // Left is whatever is neither centred nor right, so justified text shows as left-aligned.
    ActBalraIgazit->setChecked(!(a & (Qt::AlignHCenter | Qt::AlignRight)));
    ActKozepreIgazit->setChecked(a & Qt::AlignHCenter);
    ActJobbraIgazit->setChecked(a & Qt::AlignRight);
  }
  const QTextCharFormat f = ed_->currentCharFormat();
  // The same limit as in Felkover: a weight above Medium, such as DemiBold, counts as bold.
  ActBold->setChecked(f.fontWeight() > QFont::Medium);
  ActItalic->setChecked(f.fontItalic());
  ActUnderline->setChecked(f.fontUnderline());
  ActStikeOut->setChecked(f.fontStrikeOut());
  const QStringList fam = f.fontFamilies().toStringList();
  // A format without a family of its own takes the document's default font, as the editor does
  // when drawing it.
  const QString nev = !fam.isEmpty() && !fam.first().isEmpty() ? fam.first() : ed_->document()->defaultFont().family();
  fcFontCombo1->setCurrentFont(QFont(nev));
  // The family's name is also written as text, so the box shows the name held in the text itself.
  fcFontCombo1->setEditText(nev);
  // fontPointSize is 0 when the format sets no size; the document's default then counts.
  const double pt = f.fontPointSize() > 0 ? f.fontPointSize() : ed_->document()->defaultFont().pointSizeF();
  // The lists hold whole sizes only. 12 gives "12" and selects it; 10.5 gives an empty string,
  // which indexOf does not find, and index -1 leaves the list without a selection. An unlisted 13
  // ends the same way.
  const QString meret = (pt == qRound(pt)) ? QString::number(qRound(pt)) : QString();
  BetumeretCombo->setCurrentIndex(int(meretek_.indexOf(meret)));
  updating_ = false;
}

void TRtfEszkoztar::Igazitas(Qt::Alignment a) { ed_->setAlignment(a); }

// Merging changes only the properties set in the given format: making a selection bold keeps its
// mixed fonts and colours. This is why callers fill in a fresh format with one property instead of
// passing back the current one.
void TRtfEszkoztar::stilus(const QTextCharFormat& f) {
  ed_->mergeCurrentCharFormat(f);
  Szinkronizal();
}

// The new weight is the opposite of the current format's, and the whole selection gets it, so a
// partly bold selection becomes uniform. The three toggles below work alike.
void TRtfEszkoztar::Felkover() {
  QTextCharFormat f;
  f.setFontWeight(ed_->currentCharFormat().fontWeight() > QFont::Medium ? QFont::Normal : QFont::Bold);
  stilus(f);
}
void TRtfEszkoztar::Dolt() {
  QTextCharFormat f;
  f.setFontItalic(!ed_->currentCharFormat().fontItalic());
  stilus(f);
}
void TRtfEszkoztar::Alahuzott() {
  QTextCharFormat f;
  f.setFontUnderline(!ed_->currentCharFormat().fontUnderline());
  stilus(f);
}
void TRtfEszkoztar::Athuzott() {
  QTextCharFormat f;
  f.setFontStrikeOut(!ed_->currentCharFormat().fontStrikeOut());
  stilus(f);
}

// Applies the chosen size; text that is not a positive whole number is ignored.
void TRtfEszkoztar::BetumeretValtas() {
  if (updating_) return;
  bool ok = false;
  const int m = BetumeretCombo->currentText().toInt(&ok);
  if (!ok || m <= 0) return;
  QTextCharFormat f;
  f.setFontPointSize(m);
  stilus(f);
}

void TRtfEszkoztar::BetutipusValtas() {
  if (updating_) return;
  QTextCharFormat f;
  // The list holds one family, so earlier substitute families in the text's format are replaced.
  f.setFontFamilies({fcFontCombo1->currentFont().family()});
  stilus(f);
}

void TRtfEszkoztar::BetuSzin() {
  if (updating_) return;
  const QTextCharFormat most = ed_->currentCharFormat();
  // The dialog starts from the text's own colour, or from the palette's text colour when the
  // format sets none.
  const QColor kezdo = most.foreground().style() != Qt::NoBrush ? most.foreground().color() : palette().text().color();
  const std::optional<QColor> szin = platform::DialogService::instance().color(kezdo);
  // No colour returned: the text stays as it was.
  if (!szin) return;
  QTextCharFormat f;
  f.setForeground(*szin);
  // the selection's colour, or without a selection the colour of what is typed from here on
  stilus(f);
}
