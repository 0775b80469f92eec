// The e-mail body as HTML and the marking of link texts in the editor.
#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "reports/emailhtml.h"

namespace {

// Checks the conversion of an editor document to HTML and to plain text, and the marking of links
// inside an editor. A body is given as text pieces with short format codes; fill turns them into
// blocks and character formats, and bodyHtml runs the export on the result. Whole output strings
// are compared, so the order of tags and the tags left open count too. The link test uses a live
// QTextEdit because it also checks the caret and the typing format.
struct Piece {
  QString text;
  QString format;  // letters: b i u s; "r" red, "k" blue; a number: point size (default 10)
};

// Starts from Arial, 10 points, normal weight, and lets the letters add to it: "uk" is underlined
// blue text, "bui" is bold, underlined and italic. Without "r" or "k" no foreground is set at all,
// which is the automatic colour and differs from an explicit black. With both letters blue wins,
// being set last.
QTextCharFormat formatOf(const QString& spec) {
  QTextCharFormat f;
  f.setFontFamilies({"Arial"});
  f.setFontPointSize(10);
  f.setFontWeight(spec.contains('b') ? QFont::Bold : QFont::Normal);
  f.setFontItalic(spec.contains('i'));
  f.setFontUnderline(spec.contains('u'));
  f.setFontStrikeOut(spec.contains('s'));
  if (spec.contains('r')) f.setForeground(QColor(255, 0, 0));
  if (spec.contains('k')) f.setForeground(QColor(0, 0, 255));
  QString digits;
  for (const QChar c : spec)
    if (c.isDigit()) digits += c;
  if (!digits.isEmpty()) f.setFontPointSize(digits.toInt());
  return f;
}

// A newline becomes a new block, while the next piece goes on in the current block. "A\nB"
// therefore makes two blocks, which the HTML export joins with a line-break tag.
void fill(QTextDocument* doc, const QList<Piece>& pieces) {
  QTextCursor c(doc);
  for (const Piece& p : pieces) {
    QStringList lines = p.text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (i > 0) c.insertBlock();
      c.insertText(lines[i], formatOf(p.format));
    }
  }
}

QString bodyHtml(const QList<Piece>& pieces) {
  QTextDocument doc;
  fill(&doc, pieces);
  return reports::RichEditToHtml(&doc);
}

// 10 points, the default of formatOf, is HTML size 2, so bodies that begin with default text share
// this opening. The sizes case begins with 8 points and spells out its own.
const QString kStart = R"(<html><body><head></head><font face="Arial"><font size="2">)";
const QString kEnd = R"(</font></font></body></html>)";

// Tags are written where a format changes, not as a strictly nested tree: after "bi" the italic
// tag is closed before the bold one, though it was opened first. Between "u" and "s" the
// strike-out opens before the underline closes.
TEST(EmailHtml, BodyToHtml) {
  struct Case {
    const char* name;
    QList<Piece> body;
    QString html;
  } cases[] = {
      {"automatic colour, two lines", {{"A\nB", ""}}, kStart + "A<br>B" + kEnd},
      {"bold and italic on and off at once",
       {{"a", ""}, {"bi", "bi"}, {"c", ""}},
       kStart + "a<i><b>bi</i></b>c" + kEnd},
      {"bold at the end stays open", {{"x", ""}, {"y", "b"}}, kStart + "x<b>y" + kEnd},
      {"underline and strike-out", {{"u", "u"}, {"s", "s"}}, kStart + "<u>u<strike></u>s" + kEnd},
      {"sizes",
       {{"a", "8"}, {"b", "9"}, {"c", "36"}},
       R"(<html><body><head></head><font face="Arial"><font size="1">a</font><font size="2">b</font><font size="7">c</font></font></body></html>)"},
      {"colour",
       {{"p", "r"}, {"n", ""}},
       kStart + R"(<font color="#FF0000">p</font>n)" + kEnd},
      {"typed characters are escaped", {{"a & b < c > \"d\"", ""}}, kStart + "a &amp; b &lt; c &gt; &quot;d&quot;" + kEnd},
      {"http with www gets one anchor",
       {{"lásd http://www.pelda.hu/a?x=1&y=2 itt", ""}},
       kStart + R"(lásd <a href="http://www.pelda.hu/a?x=1&amp;y=2">http://www.pelda.hu/a?x=1&amp;y=2</a> itt)" + kEnd},
      {"www alone", {{"www.pelda.hu", ""}}, kStart + R"(<a href="http://www.pelda.hu">www.pelda.hu</a>)" + kEnd},
      {"mailto shows the bare address",
       {{"MAILTO:info@pelda.hu", ""}},
       kStart + R"(<a href="MAILTO:info@pelda.hu">info@pelda.hu</a>)" + kEnd},
      {"link ends before an escaped bracket",
       {{"<https://pelda.hu>", ""}},
       kStart + R"(&lt;<a href="https://pelda.hu">https://pelda.hu</a>&gt;)" + kEnd},
      {"blue link gets its colour in the anchor",
       {{"ftp://pelda.hu", "uk"}},
       kStart + R"(<font color="#0000FF"><u><a style="color: #0000FF" href="ftp://pelda.hu">ftp://pelda.hu</a></font>)" +
           "</font></font></body></html>"},
  };
  for (const Case& c : cases) EXPECT_EQ(bodyHtml(c.body).toStdString(), c.html.toStdString()) << c.name;
}

TEST(EmailHtml, SizesAndColourCodes) {
  // The values sit on both sides of the size limits: 8 gives 1 and 9 gives 2, 18 gives 5 and 19
  // gives 6, 24 gives 6 and 25 gives 7.
  const QList<std::pair<int, int>> sizes = {{1, 1}, {8, 1},  {9, 2},  {10, 2}, {11, 3}, {12, 3}, {13, 4},
                                            {14, 4}, {15, 5}, {18, 5}, {19, 6}, {24, 6}, {25, 7}, {72, 7}};
  for (const auto& [pt, html] : sizes) EXPECT_EQ(reports::HtmlBetumeret(pt), html) << pt;
  // Two upper-case digits per channel in red, green, blue order: 0x0c has to keep its leading
  // zero, and no hash sign is added.
  EXPECT_EQ(reports::HtmlSzinKod(QColor(0x12, 0xab, 0x0c)).toStdString(), "12AB0C");
}

TEST(EmailHtml, PlainTextHasCrLfLineBreaks) {
  QTextDocument doc;
  fill(&doc, {{"egy\nkettő", ""}});
  // A new cursor stands at position 0, so "x" and the line separator go before "egy". The
  // separator and the block boundary must both come out as CR LF, with no break after the last
  // line.
  QTextCursor(&doc).insertText(QString("x") + QChar::LineSeparator);
  EXPECT_EQ(reports::RichEditToPlain(&doc).toStdString(), "x\r\negy\r\nkettő");
}

TEST(EmailHtml, LinkMarkingInTheEditor) {
  QTextEdit ed;
  fill(ed.document(), {{"Írjon: mailto:a@b.hu vagy ", "b"}, {"www.x.hu", "bui"}, {" és https://y.hu> z", "r"}});
  QTextCursor caret(ed.document());
  // Position 3 is inside the bold "Írjon", away from the links, so the closing checks can tell
  // whether the caret and its format were put back.
  caret.setPosition(3);
  ed.setTextCursor(caret);
  reports::LinkFelismerese(&ed);
  // charFormat() describes the character before the cursor, so the cursor is set to pos + 1 to
  // read the one at pos.
  auto at = [&](int pos) {
    QTextCursor c(ed.document());
    c.setPosition(pos + 1);
    return c.charFormat();
  };
  const QString text = ed.toPlainText();
  // a link that was not underlined: underline alone, blue
  const QTextCharFormat mail = at(int(text.indexOf("mailto:")) + 3);
  EXPECT_TRUE(mail.fontUnderline());
  EXPECT_LT(mail.fontWeight(), QFont::Medium);
  EXPECT_EQ(mail.foreground().color(), QColor(0, 0, 255));
  EXPECT_FALSE(at(int(text.indexOf("vagy"))).fontUnderline());
  // an underlined one keeps its styles and colour
  const QTextCharFormat www = at(int(text.indexOf("www.")));
  EXPECT_TRUE(www.fontItalic());
  // NoBrush means that no colour was set; a link painted blue would have a solid brush here.
  EXPECT_EQ(www.foreground().style(), Qt::NoBrush);
  // the editor's rule runs up to the blank, ">" included
  EXPECT_TRUE(at(int(text.indexOf(">"))).fontUnderline());
  EXPECT_FALSE(at(int(text.indexOf(" z"))).fontUnderline());
  // Marking must not disturb editing: the caret is back at 3, and text typed there would still be
  // bold instead of taking a link's format.
  EXPECT_EQ(ed.textCursor().position(), 3);
  EXPECT_TRUE(ed.currentCharFormat().fontWeight() > QFont::Medium);
}

}  // namespace
