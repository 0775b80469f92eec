/*
 * Turns RTF into the content of a QTextDocument and writes such a document back as RTF. Reader
 * walks the text once: run() hands braces, control words and characters to their methods, which
 * change the top Group of a stack and gather equally formatted characters in run_ until flush()
 * inserts them. Bulleted paragraphs are noted by block number on the way and become lists at the
 * end. The byte version of readRtf() decodes with a code page table first and then goes the same
 * way. writeRtf() makes two passes, one for the tables and one for the text.
 */
#include "platform/rtf/rtf.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <array>
#include <vector>

namespace platform::rtf {
namespace {

// Deeper groups than this are skipped whole instead of growing the stack without end.
constexpr int kMaxDepth = 2048;
constexpr int kDefaultCodePage = 1250;

// The 256 characters of a single-byte code page; code page 1250 for one Qt does not know.
const std::array<char16_t, 256>& codePageTable(int codePage) {
  // Each table is built on first use and kept for the life of the program.
  static QHash<int, std::array<char16_t, 256>> tables;
  auto it = tables.find(codePage);
  if (it != tables.end()) return *it;
  std::array<char16_t, 256> t{};
  QStringDecoder dec(QByteArray("windows-") + QByteArray::number(codePage));
  // Testing for the default page here keeps the call from recursing forever when Qt lacks that
  // page as well.
  if (!dec.isValid() && codePage != kDefaultCodePage) return codePageTable(kDefaultCodePage);
  for (int b = 0; b < 256; ++b) {
    const char c = char(b);
    const QString s = dec.decode(QByteArrayView(&c, 1));
    // Bytes below 0x20 stand for themselves, so line ends and tabs survive decoding; a byte above
    // 0x7F that does not give exactly one UTF-16 unit becomes "?".
    t[b] = (s.size() == 1 && b >= 0x20) ? s.at(0).unicode() : (b < 0x80 ? char16_t(b) : u'?');
  }
  return *tables.insert(codePage, t);
}

int hexValue(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

// The -1 of a font without \fcharset falls into the default branch and so takes the document's own
// code page.
int codePageOfCharset(int charset, int ansiCodePage) {
  switch (charset) {
    case 0: return 1252;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return ansiCodePage;
  }
}

// character() compares this whole state with that of the gathered run, so a field added here also
// splits runs without further code.
struct CharState {
  // -1 means no \f was seen yet; format() and codePageNow() then use the \deff font.
  int font = -1;
  int halfPoints = 24;  // RTF's default: 12 points
  int color = 0;        // 0: the automatic text colour
  bool bold = false, italic = false, underline = false, strike = false;
  bool operator==(const CharState&) const = default;
};

// Decides what keyword() and character() do with their input. A nested group inherits it, so
// whatever stands inside a skipped group is skipped too.
enum class Dest { Text, FontTable, ColorTable, Skip };

// Opening a group copies the top entry and closing drops the copy, so a change ends with its
// braces: in "{\b x} y" only the x is bold.
struct Group {
  CharState ch;
  Qt::Alignment align = Qt::AlignLeft;
  int uc = 1;
  Dest dest = Dest::Text;
};

struct Font {
  QString name;
  int charset = -1;
};

const QSet<QString>& skippedDestinations() {
  static const QSet<QString> s = {
      "stylesheet", "info",       "pict",          "object",      "header",      "headerl",   "headerr",
      "headerf",    "footer",     "footerl",       "footerr",     "footerf",     "footnote",  "annotation",
      "listtable",  "listoverridetable", "revtbl", "rsidtbl",     "xmlnstbl",    "pntext",    "fldinst",
      "themedata",  "colorschememapping", "latentstyles", "datastore", "filetbl", "generator", "nonshppict",
      "shp",        "shpinst",    "picprop",       "falt",        "panose",      "bkmkstart", "bkmkend",
      "mmathPr",    "pgdsctbl",   "atnid",         "atnauthor",   "template",    "userprops", "docvar"};
  return s;
}

class Reader {
 public:
  Reader(const QString& src, QTextDocument* doc) : s_(src), doc_(doc), cursor_(doc) {}

  void run() {
    doc_->clear();
    // One edit without undo steps: a large document is read in one go.
    const bool undo = doc_->isUndoRedoEnabled();
    doc_->setUndoRedoEnabled(false);
    cursor_ = QTextCursor(doc_);
    cursor_.beginEditBlock();
    // This base group is never popped, so g() has an entry even for text outside all braces.
    stack_.push_back(Group{});
    const qsizetype n = s_.size();
    while (i_ < n) {
      const QChar c = s_.at(i_++);
      if (c == '{') {
        openGroup();
      } else if (c == '}') {
        closeGroup();
      } else if (c == '\\') {
        controlWord();
      } else if (c == '\r' || c == '\n') {
        // line ends of the file carry no text
      } else {
        character(c == '\t' ? QChar('\t') : c);
      }
    }
    // Must run inside the edit block and also serves truncated input, where groups are still open
    // and the top one supplies the last formatting.
    finish();
    cursor_.endEditBlock();
    doc_->setUndoRedoEnabled(undo);
  }

 private:
  Group& g() { return stack_.back(); }
  bool skipping() const { return overflow_ > 0 || stack_.back().dest == Dest::Skip; }

  void openGroup() {
    skipChars_ = 0;
    // Groups beyond the limit are only counted, so their closing braces can be matched without a
    // stack entry.
    if (overflow_ > 0 || int(stack_.size()) >= kMaxDepth) {
      ++overflow_;
      return;
    }
    stack_.push_back(stack_.back());
    groupStart_ = true;
  }

  void closeGroup() {
    skipChars_ = 0;
    if (overflow_ > 0) {
      --overflow_;
      return;
    }
    // A font name without its closing ";" is taken here, before the group that marks it as font
    // table is gone.
    if (stack_.back().dest == Dest::FontTable) finishFontName();
    if (stack_.size() > 1) stack_.pop_back();  // an extra "}" closes nothing
  }

  void controlWord() {
    // Remembered before the flag is cleared, because \* has a meaning only at the start of a
    // group.
    const bool atGroupStart = groupStart_;
    groupStart_ = false;
    const qsizetype n = s_.size();
    if (i_ >= n) return;
    const QChar c = s_.at(i_);
    if (!c.isLetter() || c.unicode() > 127) {
      ++i_;
      controlSymbol(c, atGroupStart);
      return;
    }
    const qsizetype start = i_;
    while (i_ < n && i_ - start < 32 && s_.at(i_).unicode() < 128 && s_.at(i_).isLetter()) ++i_;
    const QString word = s_.mid(start, i_ - start);
    bool hasParam = false;
    bool negative = false;
    long long param = 0;
    // A "-" belongs to the number only when a digit follows; otherwise it stays in the input as
    // text.
    if (i_ < n && s_.at(i_) == '-' && i_ + 1 < n && s_.at(i_ + 1).isDigit()) {
      negative = true;
      ++i_;
    }
    int digits = 0;
    while (i_ < n && s_.at(i_).unicode() < 128 && s_.at(i_).isDigit()) {
      // Only the first ten digits count, which a long long holds easily; the rest are still
      // consumed so they do not turn up as text.
      if (digits < 10) param = param * 10 + s_.at(i_).digitValue();
      ++digits;
      ++i_;
    }
    hasParam = digits > 0;
    if (negative) param = -param;
    // One space after a control word is its delimiter and not text; a second one would be shown.
    if (i_ < n && s_.at(i_) == ' ') ++i_;
    const int p = int(std::clamp<long long>(param, -2147483647LL, 2147483647LL));
    // The data may contain braces and backslashes, so it is jumped over before any other rule
    // applies. A negative length counts as 0, and one past the end stops at the end.
    if (word == QLatin1String("bin")) {  // binary data, whatever the destination
      i_ = std::min<qsizetype>(n, i_ + std::max(0, p));
      return;
    }
    if (skipChars_ > 0) {
      --skipChars_;  // a control word counts as one character of a \u fallback
      return;
    }
    // A bulleted paragraph: its marks stand in groups that are otherwise skipped.
    if (overflow_ == 0 && (word == QLatin1String("pnlvlblt") || (word == QLatin1String("ls") && !skipping())))
      paraBullet_ = true;
    if (skipping()) return;
    keyword(word, hasParam, p);
  }

  void controlSymbol(QChar c, bool atGroupStart) {
    if (c == '*') {
      // Once a character or another control word has come in the group, \* changes nothing.
      if (atGroupStart) g().dest = Dest::Skip;
      return;
    }
    if (c == '\'') {
      int byte = 0;
      int got = 0;
      // The digits are consumed before the checks below, so a skipped \'e1 does not leave "e1"
      // behind as text. One digit is enough; with none the mark is dropped.
      while (got < 2 && i_ < s_.size()) {
        const int d = hexValue(s_.at(i_));
        if (d < 0) break;
        byte = byte * 16 + d;
        ++got;
        ++i_;
      }
      if (got == 0) return;
      if (skipChars_ > 0) {
        --skipChars_;
        return;
      }
      if (skipping()) return;
      // The byte is read in the code page of the current font: \'e0 is U+0430 under \fcharset204,
      // which selects page 1251.
      character(QChar(codePageTable(codePageNow())[byte & 0xFF]));
      return;
    }
    if (skipChars_ > 0) {
      --skipChars_;
      return;
    }
    if (skipping()) return;
    switch (c.unicode()) {
      case '\\':
      case '{':
      case '}': character(c); break;
      case '~': character(QChar(0x00A0)); break;
      case '_': character(QChar(0x2011)); break;
      case '\r':
      case '\n': paragraph(); break;  // "\" before a line end is a \par
      default: break;                  // \- optional hyphen, \| and others: nothing to show
    }
  }

  void keyword(const QString& w, bool hasParam, int p) {
    Group& gr = g();
    // A switch without a number turns on, and only 0 turns it off: \b and \b1 set bold, \b0 clears
    // it.
    const bool on = !hasParam || p != 0;
    if (gr.dest == Dest::FontTable) {
      if (w == QLatin1String("f")) {
        // The name gathered so far belongs to the previous index, so it must be stored before
        // fontIndex_ changes.
        finishFontName();
        fontIndex_ = p;
        // Creates the entry, because finishFontName() stores names only for indexes that exist.
        fonts_[p];
      } else if (w == QLatin1String("fcharset")) {
        fonts_[fontIndex_].charset = p;
      }
      // Other words inside the font table are ignored, so they cannot change the text formatting.
      return;
    }
    if (gr.dest == Dest::ColorTable) {
      if (w == QLatin1String("red")) colorParts_[0] = p, colorSeen_ = true;
      else if (w == QLatin1String("green")) colorParts_[1] = p, colorSeen_ = true;
      else if (w == QLatin1String("blue")) colorParts_[2] = p, colorSeen_ = true;
      return;
    }
    if (w == QLatin1String("fonttbl")) gr.dest = Dest::FontTable;
    else if (w == QLatin1String("colortbl")) gr.dest = Dest::ColorTable;
    else if (skippedDestinations().contains(w)) gr.dest = Dest::Skip;
    else if (w == QLatin1String("ansicpg")) ansiCodePage_ = p > 0 ? p : kDefaultCodePage;
    else if (w == QLatin1String("deff")) defaultFont_ = p;
    else if (w == QLatin1String("par")) paragraph();
    else if (w == QLatin1String("line")) character(QChar::LineSeparator);
    else if (w == QLatin1String("tab")) character(QChar('\t'));
    else if (w == QLatin1String("pard")) {
      // Resets paragraph properties only; the character formatting stays until \plain.
      gr.align = Qt::AlignLeft;
      paraBullet_ = false;
    }
    else if (w == QLatin1String("ql")) gr.align = Qt::AlignLeft;
    else if (w == QLatin1String("qc")) gr.align = Qt::AlignHCenter;
    else if (w == QLatin1String("qr")) gr.align = Qt::AlignRight;
    else if (w == QLatin1String("qj")) gr.align = Qt::AlignJustify;
    else if (w == QLatin1String("plain")) gr.ch = CharState{defaultFont_};
    else if (w == QLatin1String("f")) gr.ch.font = p;
    else if (w == QLatin1String("fs")) gr.ch.halfPoints = hasParam ? std::clamp(p, 2, 3276) : 24;
    else if (w == QLatin1String("cf")) gr.ch.color = std::max(0, p);
    else if (w == QLatin1String("b")) gr.ch.bold = on;
    else if (w == QLatin1String("i")) gr.ch.italic = on;
    else if (w == QLatin1String("ulnone")) gr.ch.underline = false;
    else if (w == QLatin1String("ul") || w == QLatin1String("uld") || w == QLatin1String("uldb") ||
             w == QLatin1String("ulw") || w == QLatin1String("uldash") || w == QLatin1String("ulth") ||
             w == QLatin1String("ulwave"))
      gr.ch.underline = on;
    else if (w == QLatin1String("strike") || w == QLatin1String("striked")) gr.ch.strike = on;
    else if (w == QLatin1String("uc")) gr.uc = std::clamp(p, 0, 16);
    else if (w == QLatin1String("u")) {
      skipChars_ = 0;
      character(QChar(char16_t(p < 0 ? p + 65536 : p)));
      // Set only after the character is stored, since character() would otherwise swallow that
      // character as fallback.
      skipChars_ = gr.uc;
    } else if (w == QLatin1String("lquote")) character(QChar(0x2018));
    else if (w == QLatin1String("rquote")) character(QChar(0x2019));
    else if (w == QLatin1String("ldblquote")) character(QChar(0x201C));
    else if (w == QLatin1String("rdblquote")) character(QChar(0x201D));
    else if (w == QLatin1String("bullet")) character(QChar(0x2022));
    else if (w == QLatin1String("endash")) character(QChar(0x2013));
    else if (w == QLatin1String("emdash")) character(QChar(0x2014));
    else if (w == QLatin1String("enspace") || w == QLatin1String("emspace")) character(QChar(' '));
  }

  int codePageNow() {
    const int f = g().ch.font >= 0 ? g().ch.font : defaultFont_;
    // Looked up with constFind because operator[] would add an empty font for an unknown number.
    const auto it = fonts_.constFind(f);
    return codePageOfCharset(it != fonts_.constEnd() ? it->charset : -1, ansiCodePage_);
  }

  void character(QChar c) {
    groupStart_ = false;
    if (skipChars_ > 0) {
      --skipChars_;
      return;
    }
    if (skipping()) return;
    const char16_t u = c.unicode();
    // U+FFFC is dropped because QTextDocument uses it as the placeholder of an embedded object.
    if ((u < 0x20 && u != '\t') || u == 0x7F || u == QChar::ObjectReplacementCharacter) return;
    Group& gr = g();
    if (gr.dest == Dest::FontTable) {
      if (c == ';') finishFontName();
      else fontName_ += c;
      return;
    }
    if (gr.dest == Dest::ColorTable) {
      // In "\colortbl ;\red255\green0\blue0;" the first ";" has no parts and adds an invalid
      // colour as entry 0, the automatic one; red becomes entry 1, which \cf1 selects. colorSeen_
      // tells such an empty entry from black.
      if (c == ';') {
        colors_.append(colorSeen_ ? QColor(std::clamp(colorParts_[0], 0, 255), std::clamp(colorParts_[1], 0, 255),
                                           std::clamp(colorParts_[2], 0, 255))
                                  : QColor());
        colorParts_ = {0, 0, 0};
        colorSeen_ = false;
      }
      return;
    }
    // The block announced by \par is made only now that text follows it, so a final \par leaves no
    // empty paragraph behind.
    if (pendingBlock_) {
      flush();
      // The blank block format keeps the new paragraph from inheriting the previous one's
      // alignment; its own is set when it ends.
      cursor_.insertBlock(QTextBlockFormat(), format(gr.ch));
      pendingBlock_ = false;
    }
    if (!(gr.ch == runState_)) {
      // flush() formats with runState_, so the old run must go out before the state is replaced.
      flush();
      runState_ = gr.ch;
    }
    run_ += c;
  }

  // Ends the current paragraph but leaves the next block to character(). "a\par b\par" therefore
  // gives two blocks, and "a\par\par b" gives three, the middle one empty.
  void paragraph() {
    // Two \par in a row: the paragraph ended now is an empty one whose block has not been made
    // yet.
    if (pendingBlock_) {
      flush();
      cursor_.insertBlock(QTextBlockFormat(), format(g().ch));
    }
    flush();
    // Alignment is taken as it stands at the end of the paragraph, so the last \ql, \qc, \qr or
    // \qj before \par wins.
    setAlignment(g().align);
    markBullet();
    pendingBlock_ = true;
  }

  void markBullet() {
    // The number stays right until makeLists() because text and blocks are added only at the end
    // of the document.
    if (paraBullet_) bulletBlocks_.insert(cursor_.blockNumber());
  }

  // Consecutive bulleted paragraphs form one list.
  void makeLists() {
    QTextList* list = nullptr;
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
      if (!bulletBlocks_.contains(b.blockNumber())) {
        list = nullptr;
      } else if (list) {
        list->add(b);
      } else {
        list = QTextCursor(b).createList(QTextListFormat::ListDisc);
      }
    }
  }

  void setAlignment(Qt::Alignment a) {
    QTextBlockFormat bf = cursor_.blockFormat();
    bf.setAlignment(a);
    cursor_.setBlockFormat(bf);
  }

  // Called at ";", at the next \f and when a font table group closes, so it often finds nothing
  // gathered and then only clears. The first name given to an index stays.
  void finishFontName() {
    const QString name = fontName_.trimmed();
    if (!name.isEmpty() && fonts_.contains(fontIndex_) && fonts_[fontIndex_].name.isEmpty())
      fonts_[fontIndex_].name = name;
    fontName_.clear();
  }

  QTextCharFormat format(const CharState& st) const {
    QTextCharFormat f;
    const int fi = st.font >= 0 ? st.font : defaultFont_;
    const auto it = fonts_.constFind(fi);
    if (it != fonts_.constEnd() && !it->name.isEmpty()) {
      f.setFontFamilies(QStringList{it->name});
    }
    // RTF sizes are half points: \fs21 is 10.5 points.
    f.setFontPointSize(st.halfPoints / 2.0);
    f.setFontWeight(st.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(st.italic);
    f.setFontUnderline(st.underline);
    f.setFontStrikeOut(st.strike);
    // An index outside the table, or an entry without colour parts, leaves the foreground unset,
    // which writeRtf() later takes as the automatic colour.
    if (st.color > 0 && st.color < colors_.size() && colors_.at(st.color).isValid())
      f.setForeground(colors_.at(st.color));
    return f;
  }

  void flush() {
    if (run_.isEmpty()) return;
    cursor_.insertText(run_, format(runState_));
    run_.clear();
  }

  void finish() {
    flush();
    // The last paragraph has no \par of its own, so its alignment and bullet are set here; after a
    // final \par that is already done.
    if (!pendingBlock_) {
      setAlignment(g().align);
      markBullet();
    }
    makeLists();
    if (doc_->isEmpty()) {
      // An empty remark still gets the font it was written in, for what is typed into it.
      cursor_.setCharFormat(format(g().ch));
    }
  }

  // Held by reference, so the source string must outlive the Reader.
  const QString& s_;
  QTextDocument* doc_;
  QTextCursor cursor_;
  qsizetype i_ = 0;
  std::vector<Group> stack_;
  // Open groups beyond kMaxDepth; while it is above 0, nothing is stored and the stack does not
  // move.
  int overflow_ = 0;
  bool groupStart_ = false;
  int skipChars_ = 0;
  int ansiCodePage_ = kDefaultCodePage;
  int defaultFont_ = 0;
  QMap<int, Font> fonts_;
  int fontIndex_ = 0;
  QString fontName_;
  QList<QColor> colors_;
  std::array<int, 3> colorParts_{0, 0, 0};
  bool colorSeen_ = false;
  // A \par was read, but the block after it has not been inserted.
  bool pendingBlock_ = false;
  // Kept outside Group on purpose: the mark is found in a group that closes before the paragraph's
  // text, and it must hold until the next \pard.
  bool paraBullet_ = false;
  QSet<int> bulletBlocks_;
  QString run_;
  // The formatting of the characters waiting in run_, which may differ from the current group's.
  CharState runState_;
};

QString familyOf(const QTextCharFormat& f, const QTextDocument* doc) {
  const QStringList families = f.fontFamilies().toStringList();
  if (!families.isEmpty() && !families.first().isEmpty()) return families.first();
  return doc->defaultFont().family();
}

int halfPointsOf(const QTextCharFormat& f, const QTextDocument* doc) {
  double pt = f.fontPointSize();
  // A size not set in the format, or a default font measured in pixels, gives no positive point
  // size, hence the two fallbacks.
  if (pt <= 0) pt = doc->defaultFont().pointSizeF();
  if (pt <= 0) pt = 10;
  // The limits match those the reader applies to \fs.
  return std::clamp(int(std::lround(pt * 2)), 2, 3276);
}

// Characters of code page 1250 above 127 and their bytes.
const QHash<char16_t, int>& cp1250Bytes() {
  static const QHash<char16_t, int> m = [] {
    QHash<char16_t, int> h;
    // Built from the table the reader decodes with, so a \'xx written here is read back as the
    // same character.
    const auto& t = codePageTable(1250);
    for (int b = 0x80; b < 256; ++b)
      if (t[b] != u'?' && t[b] != 0xFFFD) h.insert(t[b], b);
    return h;
  }();
  return m;
}

void appendEscaped(QString& out, QStringView text) {
  static const char hex[] = "0123456789abcdef";
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += c;
    } else if (u == '\t') {
      out += QLatin1String("\\tab ");
    } else if (u == QChar::LineSeparator) {
      // The trailing space is the delimiter that readers consume; without it a following letter
      // would join the control word.
      out += QLatin1String("\\line ");
    } else if (u == 0x00A0) {
      out += QLatin1String("\\~");
    } else if (u >= 0x20 && u < 0x7F) {
      out += c;
    } else if (u < 0x20 || u == QChar::ObjectReplacementCharacter || u == 0x7F) {
      // control characters and embedded objects are not kept
    } else if (const auto it = cp1250Bytes().constFind(u); it != cp1250Bytes().constEnd()) {
      out += QLatin1String("\\'");
      // For byte 0xE1 the high half 14 gives "e" and the low half 1 gives "1", so \'e1 is written.
      out += QChar(hex[*it >> 4]);
      out += QChar(hex[*it & 15]);
    } else {
      out += QLatin1String("\\u") + QString::number(int(int16_t(u))) + QLatin1Char('?');
    }
  }
}

}  // namespace

bool isRtf(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text.at(i).isSpace()) ++i;
  return QStringView(text).mid(i).startsWith(QLatin1String("{\\rtf"));
}

bool readRtf(const QString& rtf, QTextDocument* doc) {
  if (!isRtf(rtf)) {
    doc->setPlainText(rtf);
    return false;
  }
  Reader(rtf, doc).run();
  return true;
}

bool readRtf(const QByteArray& rtf, QTextDocument* doc) {
  int codePage = kDefaultCodePage;
  static const QRegularExpression cp(QStringLiteral("\\\\ansicpg(\\d{3,5})"));
  // Latin-1 maps each byte to one character, so the header can be searched before the code page is
  // known. Only the first 512 bytes are looked at.
  const auto m = cp.match(QString::fromLatin1(rtf.left(512)));
  if (m.hasMatch()) codePage = m.captured(1).toInt();
  const auto& table = codePageTable(codePage);
  QString text;
  text.reserve(rtf.size());
  // The cast matters where char is signed: a byte above 127 would otherwise be a negative index.
  // Escapes are plain ASCII and pass unchanged, to be decoded later by font.
  for (const char b : rtf) text += QChar(table[uchar(b)]);
  return readRtf(text, doc);
}

QString writeRtf(const QTextDocument* doc) {
  // The default family comes first, so it is the font 0 that \deff0 and the bullet's \f0 refer to.
  QStringList fonts{doc->defaultFont().family()};
  QList<QColor> colors;
  // The tables stand before the text in RTF, so fonts and colours are collected in a pass of their
  // own.
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      const QString fam = familyOf(f, doc);
      if (!fonts.contains(fam)) fonts << fam;
      if (f.foreground().style() != Qt::NoBrush) {
        const QColor c = f.foreground().color().toRgb();
        if (!colors.contains(c)) colors << c;
      }
    }

  QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1038{\\fonttbl");
  for (qsizetype i = 0; i < fonts.size(); ++i) {
    out += QStringLiteral("{\\f%1\\fnil\\fcharset238 ").arg(i);
    appendEscaped(out, fonts.at(i));
    out += QLatin1String(";}");
  }
  out += QLatin1String("}\n");
  if (!colors.isEmpty()) {
    // The empty first entry is the automatic colour, which is why state() adds 1 to a colour's
    // position in the list.
    out += QLatin1String("{\\colortbl ;");
    for (const QColor& c : colors)
      out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
    out += QLatin1String("}\n");
  }
  out += QLatin1String("\\viewkind4\\uc1");

  // The formatting already in force in the output. It carries over from paragraph to paragraph
  // because \pard does not reset characters; the -1 values make the first call write font, size
  // and colour.
  struct Written {
    int font = -1, halfPoints = -1, color = -1;
    bool bold = false, italic = false, underline = false, strike = false;
  } w;
  auto word = [&out](const QString& s) { out += QLatin1Char('\\') + s + QLatin1Char(' '); };
  auto state = [&](const QTextCharFormat& f) {
    const int font = int(fonts.indexOf(familyOf(f, doc)));
    const int hp = halfPointsOf(f, doc);
    const int color = f.foreground().style() != Qt::NoBrush
                          ? int(colors.indexOf(f.foreground().color().toRgb())) + 1
                          : 0;
    if (font != w.font) word(QStringLiteral("f%1").arg(font));
    if (hp != w.halfPoints) word(QStringLiteral("fs%1").arg(hp));
    if (color != w.color) word(QStringLiteral("cf%1").arg(color));
    // Weights above Medium count as bold, so a DemiBold text is read back as Bold.
    const bool b = f.fontWeight() > QFont::Medium;
    if (b != w.bold) word(b ? QStringLiteral("b") : QStringLiteral("b0"));
    if (f.fontItalic() != w.italic) word(f.fontItalic() ? QStringLiteral("i") : QStringLiteral("i0"));
    if (f.fontUnderline() != w.underline) word(f.fontUnderline() ? QStringLiteral("ul") : QStringLiteral("ulnone"));
    if (f.fontStrikeOut() != w.strike) word(f.fontStrikeOut() ? QStringLiteral("strike") : QStringLiteral("strike0"));
    w = {font, hp, color, b, f.fontItalic(), f.fontUnderline(), f.fontStrikeOut()};
  };

  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    out += QLatin1String("\\pard");
    const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter) out += QLatin1String("\\qc");
    else if (a & Qt::AlignRight) out += QLatin1String("\\qr");
    else if (a & Qt::AlignJustify) out += QLatin1String("\\qj");
    // Must follow \pard, at which the reader forgets the bullet. The \f0 stands inside braces and
    // so does not disturb the state kept in w.
    if (b.textList())
      out += QLatin1String("{\\pntext\\f0 \\'95\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent0{\\pntxtb\\'95}}"
                           "\\fi-360\\li720");
    // Closes the last control word, so that text beginning with a letter does not join it.
    out += QLatin1Char(' ');
    bool any = false;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fr = it.fragment();
      state(fr.charFormat());
      appendEscaped(out, fr.text());
      any = true;
    }
    // An empty paragraph has no fragments, so its block's character format is written to keep its
    // font and size.
    if (!any) state(b.charFormat());
    out += QLatin1String("\\par\n");
  }
  out += QLatin1Char('}');
  return out;
}

QString escapeText(const QString& text) {
  QString out;
  QString t = text;
  // Pairs are replaced first; otherwise "\r\n" would count as two line breaks.
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  const QStringList lines = t.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i > 0) out += QLatin1String("\\par ");
    appendEscaped(out, lines.at(i));
  }
  return out;
}

QString plainText(const QString& stored) {
  if (!isRtf(stored)) return stored;
  QTextDocument doc;
  readRtf(stored, &doc);
  return doc.toPlainText();
}

}  // namespace platform::rtf
