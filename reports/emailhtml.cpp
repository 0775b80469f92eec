/*
 * Turns the formatted text of a mail body into a small HTML document and marks link texts in the
 * editor. The conversion walks the characters and writes a tag only where the look differs from
 * the previous character; the anchors come last, by searching the finished HTML for the link
 * prefixes. The marking works on the document through cursors and leaves a link alone whose first
 * character is already underlined.
 */
#include "reports/emailhtml.h"

#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>

namespace reports {
namespace {

const QString Q = QStringLiteral("\"");

// Prefixes in the order the HTML gets its anchors, and in the order the editor marks them.
const QStringList& htmlElotagok() {
  static const QStringList l = {"FTP://", "HTTP://", "HTTPS://", "WWW.", "MAILTO:"};
  return l;
}
const QStringList& szerkesztoElotagok() {
  static const QStringList l = {"FTP://", "HTTPS://", "HTTP://", "WWW.", "MAILTO:"};
  return l;
}

QString betutipus(const QTextCharFormat& f, const QTextDocument* doc) {
  const QStringList fam = f.fontFamilies().toStringList();
  return !fam.isEmpty() && !fam.first().isEmpty() ? fam.first() : doc->defaultFont().family();
}

int pontMeret(const QTextCharFormat& f, const QTextDocument* doc) {
  const double pt = f.fontPointSize() > 0 ? f.fontPointSize() : doc->defaultFont().pointSizeF();
  return qRound(pt);
}

QString html(QStringView s) {
  QString out;
  out.reserve(s.size());
  for (const QChar c : s) {
    switch (c.unicode()) {
      case '&': out += QLatin1String("&amp;"); break;
      case '<': out += QLatin1String("&lt;"); break;
      case '>': out += QLatin1String("&gt;"); break;
      case '"': out += QLatin1String("&quot;"); break;
      default: out += c;
    }
  }
  return out;
}

// Opening or closing one style tag in front of what comes before it.
void HtmlStilusCimke(QString& elotag, QStringList& nyitott, const QString& cimke, bool be) {
  // A tag is written only when the wanted state differs from what `nyitott` holds, so a run of
  // bold characters gets one opening tag.
  const bool nyitva = nyitott.contains(cimke);
  if (be && !nyitva) {
    elotag = cimke + elotag;
    nyitott << cimke;
  } else if (!be && nyitva) {
    elotag = QStringLiteral("</") + cimke.mid(1) + elotag;
    nyitott.removeAll(cimke);
  }
}

// The colour ("#" and six digits) that a "<font color=...>" before `p` put in force, or empty.
QString UtolsoBetuszin(const QString& h, qsizetype p) {
  static const QString nyito = QStringLiteral("<font color=\"#");
  static const QString zaro = QStringLiteral("</font>");
  QString szin;
  qsizetype i = 0;
  while (i < p) {
    if (szin.isEmpty()) {
      const qsizetype n = h.indexOf(nyito, i);
      if (n < 0 || n >= p) break;
      szin = h.mid(n + nyito.size() - 1, 7);
      i = n + nyito.size();
    } else {
      const qsizetype z = h.indexOf(zaro, i);
      if (z < 0 || z >= p) break;
      szin.clear();
      i = z + zaro.size();
    }
  }
  return szin;
}

// Where a link text that starts at `p` ends in the HTML.
qsizetype linkVege(const QString& h, qsizetype p) {
  // An escaped "&" does not end the link, so a target with several parameters stays whole and
  // remains escaped in the anchor.
  qsizetype e = p;
  while (e < h.size()) {
    const QChar c = h.at(e);
    if (c == ' ' || c == '\r' || c == '\n' || c == '<' || c == '>') break;
    // characters the body escaped end a link as they would have unescaped
    if (c == '&' && (QStringView(h).mid(e).startsWith(QLatin1String("&lt;")) ||
                     QStringView(h).mid(e).startsWith(QLatin1String("&gt;")) ||
                     QStringView(h).mid(e).startsWith(QLatin1String("&quot;"))))
      break;
    ++e;
  }
  return e;
}

void HtmlLinkekKeszitese(QString& h, const QString& elotag) {
  qsizetype from = 0;
  while (true) {
    const qsizetype p = h.indexOf(elotag, from, Qt::CaseInsensitive);
    if (p < 0) return;
    if (elotag == QLatin1String("WWW.") && p >= 3 && QStringView(h).mid(p - 3, 3) == QLatin1String("://")) {
      from = p + 1;
      continue;
    }
    const qsizetype e = linkVege(h, p);
    const QString link = h.mid(p, e - p);
    const QString szin = UtolsoBetuszin(h, p);
    // Mail programs give links a colour of their own, so the text colour in force at this place is
    // written onto the anchor.
    const QString attr = szin.isEmpty() ? QString() : QStringLiteral("style=") + Q + "color: " + szin + Q + " ";
    const QString href = elotag == QLatin1String("WWW.") ? QStringLiteral("http://") + link : link;
    const QString nyito = QStringLiteral("<a ") + attr + "href=" + Q + href + Q + ">";
    const QString lathato = elotag == QLatin1String("MAILTO:") ? link.mid(7) : link;
    const QString csere = nyito + lathato + QStringLiteral("</a>");
    h.replace(p, e - p, csere);
    // The search goes on behind the new anchor; from `p` it would find the prefix in the link
    // target again and never end.
    from = p + csere.size();
  }
}

}  // namespace

int HtmlBetumeret(int pt) {
  if (pt <= 8) return 1;
  if (pt <= 10) return 2;
  if (pt <= 12) return 3;
  if (pt <= 14) return 4;
  if (pt <= 18) return 5;
  if (pt <= 24) return 6;
  return 7;
}

QString HtmlSzinKod(const QColor& szin) {
  // A colour may be held in another model, so it is brought to RGB first. Red 255, green 128 and
  // blue 0 give "FF8000"; the zero padding keeps six digits.
  const QColor c = szin.toRgb();
  return QStringLiteral("%1%2%3")
      .arg(c.red(), 2, 16, QLatin1Char('0'))
      .arg(c.green(), 2, 16, QLatin1Char('0'))
      .arg(c.blue(), 2, 16, QLatin1Char('0'))
      .toUpper();
}

QString RichEditToHtml(const QTextDocument* doc) {
  QString h = QStringLiteral("<html><body><head></head>");
  QString face;
  int meret = 0;
  QString szin;  // empty: the automatic text colour
  QStringList nyitott;
  // Writes the tags needed before `c`, then `c` escaped. `face`, `meret`, `szin` and `nyitott`
  // hold what the HTML has open so far, so the characters must come in document order. An empty
  // `face` and a zero `meret` mean that nothing was opened yet.
  auto karakter = [&](QChar c, const QTextCharFormat& f) {
    if (c == QChar::LineSeparator) {
      h += QLatin1String("<br>");
      return;
    }
    const QString nev = betutipus(f, doc);
    if (nev != face) {
      if (!face.isEmpty()) h += QLatin1String("</font>");
      h += QStringLiteral("<font face=") + Q + html(nev) + Q + ">";
      face = nev;
    }
    const int m = HtmlBetumeret(pontMeret(f, doc));
    if (m != meret) {
      if (meret > 0) h += QLatin1String("</font>");
      h += QStringLiteral("<font size=") + Q + QString::number(m) + Q + ">";
      meret = m;
    }
    const QString sz = f.foreground().style() != Qt::NoBrush ? HtmlSzinKod(f.foreground().color()) : QString();
    if (sz != szin) {
      if (!szin.isEmpty()) h += QLatin1String("</font>");
      szin = sz;
      if (!szin.isEmpty()) h += QStringLiteral("<font color=") + Q + "#" + szin + Q + ">";
    }
    QString elotag;
    HtmlStilusCimke(elotag, nyitott, QStringLiteral("<b>"), f.fontWeight() > QFont::Medium);
    HtmlStilusCimke(elotag, nyitott, QStringLiteral("<i>"), f.fontItalic());
    HtmlStilusCimke(elotag, nyitott, QStringLiteral("<u>"), f.fontUnderline());
    HtmlStilusCimke(elotag, nyitott, QStringLiteral("<strike>"), f.fontStrikeOut());
    h += elotag;
    h += html(QStringView(&c, 1));
  };
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    // Paragraphs are parted by a line-break tag, not wrapped, so the open tags run on across them
    // and an empty paragraph shows as an empty line.
    if (b != doc->begin()) h += QLatin1String("<br>");
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fr = it.fragment();
      const QTextCharFormat f = fr.charFormat();
      for (const QChar c : fr.text()) karakter(c, f);
    }
  }
  if (!face.isEmpty()) h += QLatin1String("</font>");
  if (meret > 0) h += QLatin1String("</font>");
  if (!szin.isEmpty()) h += QLatin1String("</font>");
  h += QLatin1String("</body></html>");
  h.remove(QLatin1String("\r\n"));
  h.remove(QLatin1Char('\r'));
  h.remove(QLatin1Char('\n'));
  // Anchors can only be put in now, because a link text is written one character at a time above.
  for (const QString& e : htmlElotagok()) HtmlLinkekKeszitese(h, e);
  return h;
}

QString RichEditToHtml(const QTextEdit* editor) { return RichEditToHtml(editor->document()); }

QString RichEditToPlain(const QTextDocument* doc) {
  QString s = doc->toPlainText();
  s.replace(QChar::LineSeparator, QLatin1Char('\n'));
  s.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return s;
}

void LinkFelismerese(QTextEdit* editor) {
  // Formatting the text also emits textChanged, which the mail window answers by calling this
  // function; the block stops it from calling itself.
  const QSignalBlocker tiltas(editor);
  const QTextCharFormat gepeles = editor->currentCharFormat();
  QTextDocument* doc = editor->document();
  // toPlainText puts one character in the place of each paragraph or line mark, so an index in
  // this string is also a cursor position in the document.
  const QString szoveg = doc->toPlainText();
  // LinkElotagKereses for each prefix
  for (const QString& elotag : szerkesztoElotagok()) {
    qsizetype from = 0;
    while (true) {
      const qsizetype p = szoveg.indexOf(elotag, from, Qt::CaseInsensitive);
      if (p < 0) break;
      qsizetype e = p;
      while (e < szoveg.size()) {
        const QChar c = szoveg.at(e);
        if (c == ' ' || c == '\r' || c == '\n' || c == '<' || c == QChar::LineSeparator) break;
        ++e;
      }
      QTextCursor c(doc);
      c.setPosition(int(p) + 1);
      if (!c.charFormat().fontUnderline()) {
        c.setPosition(int(p));
        c.setPosition(int(e), QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setFontUnderline(true);
        f.setFontWeight(QFont::Normal);
        f.setFontItalic(false);
        f.setFontStrikeOut(false);
        f.setForeground(QColor(0, 0, 255));
        c.mergeCharFormat(f);
      }
      from = e > p ? e : p + 1;
    }
  }
  // With a selection, setting the current format would reformat the selected text, so the typing
  // format is put back only without one.
  if (!editor->textCursor().hasSelection()) editor->setCurrentCharFormat(gepeles);
}

}  // namespace reports
