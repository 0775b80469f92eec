// The larger editor of rich-text remarks and the template font of a remark field.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include "core/memoszerkeszt.h"
#include "platform/rtf/rtf.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testenv.h"

namespace {

// Checks the window that edits a rich-text remark in a larger space, along with the template font
// and the key label of a remark field. The field's content goes into the window as rich text and
// comes back only when OK is pressed. The remark below has a centred bold first paragraph and a
// plain second one in another size, so lost formatting can be seen. Because the window is modal,
// edit() hands its step to the scripted dialogs first and then opens it.
const QString kRemark = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil\\fcharset238 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}"
    "\\pard\\qc\\f0\\fs28\\b Fizet\\'e9si \\cf1 hat\\'e1rid\\u337?\\b0\\cf0\\par\\pard\\fs30 m\\'e1sodik sor\\par}");

// Opens the editor for the field, lets `step` work in it while it is shown, and returns the result.
bool edit(QTextEdit* field, const std::function<void(TMemoSzerkesztForm*)>& step) {
  // Registered before the call below, which returns only once the window has closed. The step is
  // captured by value because it runs later, from inside that call.
  testsupport::currentDialogs().window([step](QDialog& ablak) {
    auto* f = qobject_cast<TMemoSzerkesztForm*>(&ablak);
    // A failed assertion leaves only this lambda, not the test that called edit().
    ASSERT_NE(f, nullptr);
    step(f);
  });
  return MemoSzerkesztes(field);
}

class MemoSzerkeszt : public ::testing::Test {
 protected:
  testsupport::TempEnv env_;
  testsupport::DialogGuard dialogs_;
  QTextEdit field_;
  // Each test starts from a freshly loaded remark, so edits accepted in one cannot reach another.
  void SetUp() override { MezoRtfBetoltes(&field_, kRemark); }
};

TEST_F(MemoSzerkeszt, CancelKeepsTheFieldAsItWasAndOkTakesTheEdits) {
  // Taken through MezoRtf and not from kRemark, because the writer need not spell the same content
  // in the same way as the source text.
  const QString before = MezoRtf(&field_);
  using Step = std::function<void(TMemoSzerkesztForm*)>;
  // Three ways out without saving: the Cancel button, Escape while typing in the text, and Escape
  // with the focus on the button.
  const QList<Step> cancels = {[](TMemoSzerkesztForm* f) { f->MegseBtn->click(); },
                               [](TMemoSzerkesztForm* f) { QTest::keyClick(f->DBRichEdit1, Qt::Key_Escape); },
                               [](TMemoSzerkesztForm* f) { QTest::keyClick(f->MegseBtn, Qt::Key_Escape); }};
  for (const Step& cancel : cancels) {
    EXPECT_FALSE(edit(&field_, [cancel](TMemoSzerkesztForm* f) {
      // Both the text and the formatting are changed before cancelling, so either one leaking into
      // the field would be noticed.
      QTest::keyClicks(f->DBRichEdit1, "gepelt szoveg");
      f->DBRichEdit1->selectAll();
      f->ActItalic->trigger();
      cancel(f);
    }));
    EXPECT_EQ(MezoRtf(&field_), before);
  }
  EXPECT_TRUE(edit(&field_, [](TMemoSzerkesztForm* f) {
    // The cursor goes to the end without a selection, so the alignment reaches only the last
    // paragraph and the underline only the text inserted next.
    QTextCursor c = f->DBRichEdit1->textCursor();
    c.movePosition(QTextCursor::End);
    f->DBRichEdit1->setTextCursor(c);
    f->ActJobbraIgazit->trigger();
    f->ActUnderline->trigger();
    f->DBRichEdit1->insertPlainText(" ŐŰ");
    f->OkBtn->click();
  }));
  EXPECT_EQ(field_.toPlainText().toStdString(), "Fizetési határidő\nmásodik sor ŐŰ");
  const QTextBlock last = field_.document()->lastBlock();
  EXPECT_TRUE(last.blockFormat().alignment() & Qt::AlignRight);
  QTextCursor c(field_.document());
  c.movePosition(QTextCursor::End);
  EXPECT_TRUE(c.charFormat().fontUnderline());
  // The first paragraph keeps its centring: right alignment was asked for on the last one only.
  EXPECT_TRUE(field_.document()->firstBlock().blockFormat().alignment() & Qt::AlignHCenter);
}

TEST_F(MemoSzerkeszt, ToolsFollowTheSelection) {
  TMemoSzerkesztForm f;
  MezoRtfBetoltes(f.DBRichEdit1, kRemark);
  f.show();
  QTextCursor c(f.DBRichEdit1->document());
  // Position 2 lies in the first paragraph, which is bold and centred. RTF gives sizes in half
  // points, so its \fs28 is shown as 14.
  c.setPosition(2);
  f.DBRichEdit1->setTextCursor(c);
  EXPECT_EQ(f.BetumeretCombo->currentText(), "14");
  EXPECT_TRUE(f.ActBold->isChecked());
  EXPECT_TRUE(f.ActKozepreIgazit->isChecked());
  c.movePosition(QTextCursor::End);
  f.DBRichEdit1->setTextCursor(c);
  EXPECT_EQ(f.BetumeretCombo->currentIndex(), -1);  // 15 points is not in the list
  EXPECT_FALSE(f.ActBold->isChecked());
  EXPECT_EQ(f.LabelSorokSzama->text(), "Sorok száma: 2");
  // the size list sets the selection's size
  c.select(QTextCursor::BlockUnderCursor);
  f.DBRichEdit1->setTextCursor(c);
  f.BetumeretCombo->setCurrentIndex(int(f.BetumeretCombo->findText("36")));
  // Called directly, because choosing an entry from code does not send the combo box's activated
  // signal.
  f.BetumeretComboChange();
  EXPECT_EQ(f.DBRichEdit1->currentCharFormat().fontPointSize(), 36);
  // The window must fit a 1024x600 screen. Its minimum size hint is checked as well, since a
  // taller minimum would not let the user shrink it.
  EXPECT_LE(f.width(), 1024);
  EXPECT_LE(f.height(), 600);
  EXPECT_LE(f.minimumSizeHint().height(), 600);
}

TEST_F(MemoSzerkeszt, ColourWithoutSelectionColoursWhatIsTypedNext) {
  TMemoSzerkesztForm f;
  f.show();
  // The colour is queued before the click, as the colour dialog is answered from the script while
  // the handler runs.
  dialogs_->colour(QColor(0, 128, 0));
  f.BtnFontColorClick();
  QTest::keyClicks(f.DBRichEdit1, "zold");
  QTextCursor c(f.DBRichEdit1->document());
  // The format read at a position is that of the character before it, here the second typed
  // letter.
  c.setPosition(2);
  EXPECT_EQ(c.charFormat().foreground().color(), QColor(0, 128, 0));
}

// The font and size of the template are laid over the whole field: \fs20 is 10 points and \fs36 is
// 18. A blank template leaves the field's own family but still sets 10 points, not the 14 the
// field had.
TEST(RTFBetutipusIgazitas, TemplateFontOnTheWholeField) {
  const struct {
    const char* name;
    QString sablon;
    QString font;
    double size;
  } cases[] = {
      {"font table and size", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}\\f0\\fs20 x\\par}", "Arial", 10},
      {"larger size", "{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset0 Times New Roman;}}\\fs36 y}", "Times New Roman", 18},
      {"empty template", "  ", "DejaVu Sans", 10},
  };
  for (const auto& c : cases) {
    QTextEdit field;
    QFont own("DejaVu Sans");
    own.setPointSize(14);
    field.document()->setDefaultFont(own);
    field.setPlainText("megjegyzés szövege");
    RTFBetutipusIgazitas(&field, c.sablon);
    QTextCursor cur(field.document());
    cur.setPosition(5);
    EXPECT_EQ(cur.charFormat().fontFamilies().toStringList().value(0), c.font) << c.name;
    EXPECT_EQ(cur.charFormat().fontPointSize(), c.size) << c.name;
    // The field's cursor must be left without a selection, or the next key the user presses would
    // replace the whole remark.
    EXPECT_FALSE(field.textCursor().hasSelection()) << c.name;
  }
}

}  // namespace

// The "[F2]" label stays in the text area's lower right corner when the field narrows or widens.
TEST(MemoSzerkesztoBillentyu, TheKeyLabelFollowsTheCornerOfTheTextArea) {
  QTextEdit mezo;
  // The label's object name is built from the field's, so the field has to be named before the
  // call for the lookup below to work.
  mezo.setObjectName("Megjegyzes");
  MemoSzerkesztoBillentyu(&mezo, [] {});
  auto* cimke = mezo.findChild<QLabel*>("MegjegyzesF2Cimke");
  ASSERT_TRUE(cimke);
  mezo.resize(600, 60);
  mezo.show();
  for (int szelesseg : {300, 700}) {
    SCOPED_TRACE(szelesseg);
    mezo.resize(szelesseg, 60);
    const QRect v = mezo.viewport()->geometry();
    EXPECT_TRUE(v.contains(cimke->geometry())) << "label outside the text area";
    // The label may stand at most 4 pixels short of the right edge. After widening to 700 this
    // fails if it stayed where it was at 300.
    EXPECT_GE(cimke->geometry().right(), v.right() - 4) << "label left behind";
  }
}
