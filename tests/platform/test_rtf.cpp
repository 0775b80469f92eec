// RTF of remark fields: what other writers produce reads correctly, what we write reads back the
// same, and no input crashes or hangs the reader.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>

#include "platform/rtf/rtf.h"

namespace {

// The path hangs on BRENVIK_SOURCE_DIR; if it is unset, the path starts at /tests and the open
// fails. That failure is non-fatal: the test is marked failed but goes on with an empty array.
QByteArray fixture(const char* name) {
  QFile f(qEnvironmentVariable("BRENVIK_SOURCE_DIR") + "/tests/platform/rtf/" + name);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  return f.readAll();
}

// One line per run of equally formatted text: what a round trip must keep.
QString describe(const QTextDocument& doc) {
  QStringList lines;
  // Walks the blocks and, inside each, the fragments. An empty paragraph has no fragment but still
  // gives its "P" line, so a lost or added empty paragraph changes the result. A centred "közép"
  // gives "P center" followed by "  [közép] Arial 10pt ---- auto".
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    lines << QStringLiteral("P %1%2").arg(a & Qt::AlignHCenter ? "center" : a & Qt::AlignRight ? "right"
                                          : a & Qt::AlignJustify                               ? "justify"
                                                                                               : "left",
                                          b.textList() ? " bullet" : "");
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      // Only the first family is reported; value(0) gives an empty string where no family is set,
      // instead of an index out of range.
      const QStringList fam = f.fontFamilies().toStringList();
      // The pieces are passed in a single arg() call, so a "%1" inside the document's own text is
      // not taken for a placeholder. A run with no foreground brush prints "auto", which keeps it
      // apart from explicit black, "#000000".
      lines << QStringLiteral("  [%1] %2 %3pt %4%5%6%7 %8")
                   .arg(it.fragment().text(), fam.value(0), QString::number(f.fontPointSize()),
                        f.fontWeight() > QFont::Medium ? "B" : "-", f.fontItalic() ? "I" : "-",
                        f.fontUnderline() ? "U" : "-", f.fontStrikeOut() ? "S" : "-",
                        f.foreground().style() == Qt::NoBrush ? QStringLiteral("auto")
                                                              : f.foreground().color().name());
    }
  }
  return lines.join('\n');
}

// The cases fill this by position, {"nagy", false, false, false, false, 36, red} for instance, so
// moving a field silently changes their meaning. An invalid colour means that none is set.
struct TextRun {
  QString text;
  bool bold = false, italic = false, underline = false, strike = false;
  double size = 10;
  QColor color;
  QString family = QStringLiteral("Arial");
};

// A paragraph; `Qt::AlignAbsolute` in the alignment makes it a bullet item.
void addParagraph(QTextCursor& c, Qt::Alignment align, const QList<TextRun>& runs, bool first = false) {
  QTextBlockFormat bf;
  // The marker bit is taken out here so that it never reaches the document's real alignment.
  bf.setAlignment(align & ~Qt::AlignAbsolute);
  // A new document already holds one empty block. The first paragraph formats that one; inserting
  // instead would put an extra "P left" ahead of the text.
  if (first) c.setBlockFormat(bf);
  else c.insertBlock(bf);
  if (align & Qt::AlignAbsolute) {
    // Neighbouring bullets join one list, while a plain paragraph between them makes the next
    // bullet start a new one. The block format is built afresh for each paragraph, so a plain one
    // does not inherit the list of the bullet before it.
    QTextBlock prev = c.block().previous();
    if (prev.isValid() && prev.textList()) prev.textList()->add(c.block());
    else c.createList(QTextListFormat::ListDisc);
  }
  for (const TextRun& r : runs) {
    QTextCharFormat f;
    f.setFontFamilies({r.family});
    f.setFontPointSize(r.size);
    f.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(r.italic);
    f.setFontUnderline(r.underline);
    f.setFontStrikeOut(r.strike);
    // Left unset for an invalid colour, so that describe() prints "auto" for the run.
    if (r.color.isValid()) f.setForeground(r.color);
    c.insertText(r.text, f);
  }
}

QString roundTrip(const QTextDocument& doc) {
  QTextDocument back;
  // A false return is only recorded, and the description is still made, so the caller's comparison
  // shows how far the reader got.
  EXPECT_TRUE(platform::rtf::readRtf(platform::rtf::writeRtf(&doc), &back));
  return describe(back);
}

TEST(Rtf, RoundTripKeepsTextFormattingAndParagraphs) {
  struct Case {
    const char* name;
    QList<QPair<Qt::Alignment, QList<TextRun>>> paragraphs;
  };
  // The expected side is describe() of the source document, not a literal, so a property that
  // describe() does not print can be lost unnoticed. The size 10.5 is there because RTF counts
  // font sizes in half points: 10.5pt is \fs21.
  const QList<Case> cases = {
      {"accents", {{Qt::AlignLeft, {{"Árvíztűrő tükörfúrógép őű ŐŰ, \"idézet\" € – §"}}}}},
      {"outside code page 1250", {{Qt::AlignLeft, {{"Жизнь 日本 😀 ő"}}}}},
      {"escapes", {{Qt::AlignLeft, {{"a\\b {c} d\te\u2028f\u00a0g"}}}}},
      {"styles", {{Qt::AlignLeft,
                   {{"félkövér", true}, {"dőlt", false, true}, {"aláhúzott", false, false, true},
                    {"áthúzott", false, false, false, true}, {"mind", true, true, true, true}, {"sima"}}}}},
      {"sizes and colours",
       {{Qt::AlignLeft,
         {{"kicsi", false, false, false, false, 8}, {"nagy", false, false, false, false, 36, QColor(255, 0, 0)},
          {"kék", false, false, false, false, 10.5, QColor(0, 0, 255)}, {"vissza"}}}}},
      {"fonts", {{Qt::AlignLeft, {{"Arial"}, {"Times", false, false, false, false, 12, {}, "Times New Roman"}}}}},
      {"alignment and empty paragraphs",
       {{Qt::AlignHCenter, {{"közép"}}}, {Qt::AlignLeft, {}}, {Qt::AlignRight, {{"jobb"}}},
        {Qt::AlignJustify, {{"sorkizárt"}}}, {Qt::AlignLeft, {}}}},
      {"bullets",
       {{Qt::AlignLeft, {{"tételek:"}}}, {Qt::AlignLeft | Qt::AlignAbsolute, {{"első"}}},
        {Qt::AlignLeft | Qt::AlignAbsolute, {{"második", true}}}, {Qt::AlignLeft, {{"vége"}}}}},
  };
  for (const Case& c : cases) {
    QTextDocument doc;
    QTextCursor cur(&doc);
    bool first = true;
    for (const auto& [align, runs] : c.paragraphs) {
      addParagraph(cur, align, runs, first);
      first = false;
    }
    EXPECT_EQ(roundTrip(doc).toStdString(), describe(doc).toStdString()) << c.name;
  }
}

TEST(Rtf, WritesSevenBitTextWithCodePageAndUnicodeEscapes) {
  QTextDocument doc;
  doc.setPlainText(QStringLiteral("őű ŐŰ Ж"));
  const QString rtf = platform::rtf::writeRtf(&doc);
  for (const QChar c : rtf) ASSERT_LT(c.unicode(), 128) << rtf.toStdString();
  EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1250")) << rtf.toStdString();
  EXPECT_TRUE(rtf.contains("\\'f5\\'fb \\'d5\\'db \\u1046?")) << rtf.toStdString();
}

TEST(Rtf, ReadsWhatARichEditControlWrites) {
  QTextDocument doc;
  ASSERT_TRUE(platform::rtf::readRtf(fixture("wordpad.rtf"), &doc));
  EXPECT_EQ(doc.toPlainText().toStdString(),
            "Árvíztűrő tükörfúrógép\nFőűcím ŐŰ\npiros\taláhúzott áthúzott\nTimes {zárójel} \\ vissza");
  // The tab and the space between the styled words must come out as runs of their own: they carry
  // neither the red italics before them nor the underline and strikeout around them.
  EXPECT_EQ(describe(doc).toStdString(),
            "P left\n"
            "  [Árvíztűrő tükörfúrógép] Arial 10pt ---- auto\n"
            "P center\n"
            "  [Főűcím ŐŰ] Arial 14pt B--- auto\n"
            "P right\n"
            "  [piros] Arial 14pt -I-- #ff0000\n"
            "  [\t] Arial 14pt ---- auto\n"
            "  [aláhúzott] Arial 14pt --U- auto\n"
            "  [ ] Arial 14pt ---- auto\n"
            "  [áthúzott] Arial 14pt ---S auto\n"
            "P left\n"
            "  [Times {zárójel} \\ vissza] Times New Roman 12pt ---- auto");
}

TEST(Rtf, ReadsBulletsOfRichEditAndWordWriters) {
  QTextDocument doc;
  // Three ways into a bullet: "egy" has a \pn group, "kettő" has just its \pntext and no \pard,
  // and "word" has only \ls1, with no list table in the input. The \pntext content, a bullet sign
  // and a tab, must stay out of the text, and \pard must end the bullet.
  ASSERT_TRUE(platform::rtf::readRtf(
      QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}\\pard bevezet\\'f5\\par"
                     "\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}"
                     "\\fi-720\\li720 egy\\par{\\pntext\\f1\\'b7\\tab}kett\\'f5\\par"
                     "\\pard\\ls1 word\\par\\pard v\\'e9ge\\par}"),
      &doc));
  // The \par that closes the last line must not leave an empty sixth paragraph.
  EXPECT_EQ(doc.toPlainText().toStdString(), "bevezető\negy\nkettő\nword\nvége");
  QStringList bullets;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) bullets << (b.textList() ? "*" : "-");
  EXPECT_EQ(bullets.join("").toStdString(), "-***-");
}

TEST(Rtf, SkipsUnknownGroupsBinaryDataAndUnicodeFallbacks) {
  QTextDocument doc;
  ASSERT_TRUE(platform::rtf::readRtf(fixture("writer2.rtf"), &doc));
  EXPECT_EQ(doc.toPlainText().toStdString(), "elősű z\nkövetkezőlink\n vége");
  EXPECT_EQ(doc.begin().begin().fragment().charFormat().fontFamilies().toStringList().value(0).toStdString(),
            "Calibri");
}

TEST(Rtf, BadInputGivesWhatCouldBeReadAndNeverHangs) {
  // Ten thousand open groups can exhaust the stack of a reader that calls itself for each brace.
  const QString deep = "{\\rtf1 " + QString(10000, '{') + "mély" + QString(10000, '}') + " vége}";
  // Grows to at least 10 Mi characters, mixing paragraphs, escapes and small groups. The outer
  // group is never closed, so this input is truncated as well.
  QString huge = QStringLiteral("{\\rtf1\\ansi ");
  for (int i = 0; huge.size() < 10 * 1024 * 1024; ++i)
    huge += (i % 7 == 0) ? QStringLiteral("\\b sor\\b0\\par ") : QStringLiteral("\\'f5\\u369?szöveg {\\i x} ");
  struct Case {
    const char* name;
    QString input;
    // The expected return value of readRtf. False is not an error here: the document then holds
    // the input as plain text.
    bool rtf;
    QString text;  // empty: only that it returns
  } cases[] = {
      {"plain text stays plain", "Sima megjegyzés\nkét sor", false, "Sima megjegyzés\nkét sor"},
      {"truncated", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 f\\'f", true, "f"},
      {"truncated escape", "{\\rtf1 ab\\", true, "ab"},
      {"extra closing braces", "{\\rtf1 a}}}b}", true, "ab"},
      {"huge parameter", "{\\rtf1\\fs99999999999999999999 a\\u99999999999 b\\bin99999999999}", true, ""},
      {"negative binary length", "{\\rtf1 a\\bin-5 b}", true, "ab"},
      {"deep nesting", deep, true, ""},
      {"huge", huge, true, ""},
  };
  // Damage costs only the damaged piece: in "truncated" the half escape \'f is dropped and the "f"
  // before it stays, and in "extra closing braces" the "b" after the surplus braces is still read.
  for (const Case& c : cases) {
    QElapsedTimer t;
    t.start();
    QTextDocument doc;
    EXPECT_EQ(platform::rtf::readRtf(c.input, &doc), c.rtf) << c.name;
    if (!c.text.isEmpty()) {
      EXPECT_EQ(doc.toPlainText().toStdString(), c.text.toStdString()) << c.name;
    }
    // Reached only once readRtf has returned, so it catches reading that slows down badly with
    // size; an endless loop shows as a test that does not finish.
    EXPECT_LT(t.elapsed(), 90000) << c.name;  // a hang never ends; a loaded machine is slow
  }
}

TEST(Rtf, PlainTextOfStoredRemarks) {
  EXPECT_EQ(platform::rtf::plainText("{\\rtf1 els\\'f5\\par m\\u225?sodik\\par}").toStdString(), "első\nmásodik");
  EXPECT_EQ(platform::rtf::plainText("nem RTF").toStdString(), "nem RTF");
}

// Random mutations of the fixtures (bytes changed, cut, doubled, braces and backslashes thrown
// in): the reader must return for each, and what it read must write and read again.
TEST(Rtf, MutatedInputNeverCrashes) {
  const QList<QByteArray> seeds = {fixture("wordpad.rtf"), fixture("writer2.rtf")};
  // An unset or non-numeric variable reads as 0, so it falls back to 1500, as a negative number
  // does.
  const int rounds = qEnvironmentVariableIntValue("BRENVIK_RTF_FUZZ_ROUNDS") > 0
                         ? qEnvironmentVariableIntValue("BRENVIK_RTF_FUZZ_ROUNDS")
                         : 1500;
  // The fixed seed repeats the same mutations on each run, so the round number in a failure leads
  // back to its input. More rounds extend the sequence; adding or moving a draw changes what
  // follows it.
  QRandomGenerator rnd(20241222);
  const char specials[] = "{}\\'*;0123456789u-? \r\n";
  for (int i = 0; i < rounds; ++i) {
    // A copy, so edits do not pile up from round to round and the seeds stay whole. Even rounds
    // take the first fixture, odd rounds the second.
    QByteArray s = seeds.at(i % seeds.size());
    const int edits = 1 + int(rnd.bounded(8));
    // One to eight edits. Cutting or removing can empty the array, and then no position is left to
    // edit.
    for (int e = 0; e < edits && !s.isEmpty(); ++e) {
      const int at = int(rnd.bounded(s.size()));
      switch (rnd.bounded(5)) {
        case 0: s[at] = char(rnd.bounded(256)); break;
        // The -1 keeps the literal's closing NUL out of the choice.
        case 1: s[at] = specials[rnd.bounded(int(sizeof specials - 1))]; break;
        case 2: s.truncate(at); break;
        // mid() copies up to 39 bytes first, clipped at the end of the data, and the copy is then
        // inserted.
        case 3: s.insert(at, s.mid(int(rnd.bounded(s.size())), int(rnd.bounded(40)))); break;
        default: s.remove(at, int(rnd.bounded(20))); break;
      }
    }
    QTextDocument doc;
    if (!platform::rtf::readRtf(s, &doc)) continue;  // no longer RTF: read as plain text
    QTextDocument again;
    // The return value is not looked at; a failed second read shows in the comparison below, which
    // covers text only, not formatting.
    platform::rtf::readRtf(platform::rtf::writeRtf(&doc), &again);
    ASSERT_EQ(again.toPlainText(), doc.toPlainText()) << "round " << i << ": " << s.toStdString();
  }
}

}  // namespace
