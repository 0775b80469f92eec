/*
 * Reads RTF in one pass, character by character, and collects only the visible text. A stack holds
 * the state of each open group, so whatever a group hides or sets ends at its closing brace. Bytes
 * written as hex escapes are gathered and decoded together, and must be flushed before other text
 * is added or a group changes, or the order would be lost.
 */
#include "core/rtfszoveg.h"

#include <QByteArray>
#include <QList>
#include <QStringDecoder>

QString RtfSimaSzoveg(const QString& rtf) {
  if (!rtf.trimmed().startsWith(QStringLiteral("{\\rtf"))) return rtf;
  static const QStringList rejtett{QStringLiteral("fonttbl"), QStringLiteral("colortbl"), QStringLiteral("stylesheet"),
                                   QStringLiteral("info"),    QStringLiteral("pict"),     QStringLiteral("header"),
                                   QStringLiteral("footer"),  QStringLiteral("object"),   QStringLiteral("listtable")};
  QString out;
  QByteArray ansi;  // \'hh bytes waiting to be decoded together
  QStringDecoder cp1250("windows-1250");
  auto ansiKi = [&]() {
    if (ansi.isEmpty()) return;
    out += cp1250.isValid() ? cp1250.decode(ansi) : QString::fromLatin1(ansi);
    ansi.clear();
  };
  struct Csoport {
    bool rejtve;
    int uc;
  };
  QList<Csoport> verem{{false, 1}};
  int atugrando = 0;  // characters standing in for a \u character
  bool csoportEleje = false;
  for (qsizetype i = 0; i < rtf.size(); ++i) {
    const QChar c = rtf.at(i);
    if (c == '{') {
      ansiKi();
      // A new group inherits its parent's state, so groups inside a hidden one are hidden too.
      verem.append(verem.last());
      csoportEleje = true;
      continue;
    }
    if (c == '}') {
      ansiKi();
      if (verem.size() > 1) verem.removeLast();
      csoportEleje = false;
      continue;
    }
    if (c == '\\' && i + 1 < rtf.size()) {
      const QChar n = rtf.at(i + 1);
      if (n == '\'' && i + 3 < rtf.size()) {
        bool ok = false;
        const int b = rtf.mid(i + 2, 2).toInt(&ok, 16);
        i += 3;
        if (atugrando > 0) {
          --atugrando;
          continue;
        }
        if (ok && !verem.last().rejtve) ansi.append(char(b));
        continue;
      }
      ansiKi();
      if (!n.isLetter()) {
        ++i;
        // \* marks a destination that readers may ignore, so the rest of its group is hidden.
        if (n == '*') verem.last().rejtve = true;
        else if (!verem.last().rejtve && (n == '\\' || n == '{' || n == '}')) out += n;
        else if (!verem.last().rejtve && n == '~') out += QChar(0xA0);
        csoportEleje = false;
        continue;
      }
      qsizetype j = i + 1;
      while (j < rtf.size() && rtf.at(j).isLetter()) ++j;
      const QString szo = rtf.mid(i + 1, j - i - 1);
      qsizetype k = j;
      if (k < rtf.size() && (rtf.at(k) == '-' || rtf.at(k).isDigit())) {
        ++k;
        while (k < rtf.size() && rtf.at(k).isDigit()) ++k;
      }
      const QString param = rtf.mid(j, k - j);
      // One space after a control word is its delimiter, not text: in "\fs24 A" the word is "fs",
      // the parameter "24", and reading goes on at "A".
      if (k < rtf.size() && rtf.at(k) == ' ') ++k;
      i = k - 1;
      // These names open a hidden part only as the first word of a group.
      if (csoportEleje && rejtett.contains(szo)) verem.last().rejtve = true;
      csoportEleje = false;
      if (verem.last().rejtve) continue;
      if (szo == QStringLiteral("par") || szo == QStringLiteral("line")) out += '\n';
      else if (szo == QStringLiteral("tab")) out += '\t';
      else if (szo == QStringLiteral("uc")) verem.last().uc = param.toInt();
      else if (szo == QStringLiteral("u")) {
        int v = param.toInt();
        if (v < 0) v += 65536;
        out += QChar(char16_t(v));
        atugrando = verem.last().uc;
      }
      continue;
    }
    csoportEleje = false;
    // Raw line breaks only lay out the RTF source; real ones come from \par and \line.
    if (c == '\r' || c == '\n') continue;
    if (atugrando > 0) {
      --atugrando;
      continue;
    }
    ansiKi();
    if (!verem.last().rejtve) out += c;
  }
  // Bytes at the very end still wait for decoding; then closing line breaks are dropped.
  ansiKi();
  while (out.endsWith('\n')) out.chop(1);
  return out;
}
