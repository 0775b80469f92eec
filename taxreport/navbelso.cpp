/*
 * Provides text helpers: upper-casing, replacing a first match, extracting plain text from RTF,
 * and walking XML elements of one name. RTFSzovegbol scans once, keeping a stack of group states,
 * and collects \'hh bytes until other visible text or the end forces them to be decoded.
 * ElemBejaro takes its start tag from TNavUnit::NameSpaceDetektalas, derives the end tag with
 * ElsoCsere, and moves two separate search positions forward with every successful step.
 */
#include "taxreport/navbelso.h"

#include <QList>
#include <QStringDecoder>
#include <QStringList>

#include "taxreport/navonlineszamla.h"

namespace navbelso {

QString Nagybetus(const QString& szoveg) {
  QString s = szoveg;
  for (QChar& c : s) c = c.toUpper();
  return s;
}

QString ElsoCsere(const QString& szoveg, const QString& mit, const QString& mire, Qt::CaseSensitivity kis) {
  const qsizetype i = szoveg.indexOf(mit, 0, kis);
  // An empty mit would be found at position 0 and put mire in front of the text, so it is
  // excluded.
  if (mit.isEmpty() || i < 0) return szoveg;
  QString s = szoveg;
  s.replace(i, mit.size(), mire);
  return s;
}

}  // namespace navbelso

namespace navbelso {

namespace {

// Groups whose text is not part of the visible document.
bool rejtettCsoport(const QString& szo) {
  static const QStringList kRejtett{
      QStringLiteral("fonttbl"),   QStringLiteral("colortbl"),    QStringLiteral("stylesheet"),
      QStringLiteral("info"),      QStringLiteral("pict"),        QStringLiteral("object"),
      QStringLiteral("header"),    QStringLiteral("footer"),      QStringLiteral("headerl"),
      QStringLiteral("headerr"),   QStringLiteral("footerl"),     QStringLiteral("footerr"),
      QStringLiteral("listtable"), QStringLiteral("listoverridetable"), QStringLiteral("rsidtbl"),
      QStringLiteral("generator"), QStringLiteral("themedata"),   QStringLiteral("colorschememapping"),
      QStringLiteral("latentstyles"), QStringLiteral("datastore"), QStringLiteral("xmlnstbl"),
      QStringLiteral("fldinst")};
  return kRejtett.contains(szo);
}

}  // namespace

QString RTFSzovegbol(const QString& szoveg) {
  if (!szoveg.startsWith(QStringLiteral("{\\rtf"))) return szoveg;
  struct Szint {
    bool rejtett = false;
    int uc = 1;
  };
  // The bottom level is never removed, so verem.last() stays valid even with surplus closing
  // braces.
  QList<Szint> verem{Szint{}};
  QString ki;
  QByteArray bajtok;  // \'hh escapes waiting to be decoded together
  QStringDecoder cp1250("windows-1250");
  const auto urit = [&] {
    if (bajtok.isEmpty()) return;
    ki += cp1250.isValid() ? cp1250.decode(bajtok) : QString::fromLatin1(bajtok);
    bajtok.clear();
  };
  // Waiting bytes are flushed before new text is added, which keeps the original order.
  const auto ir = [&](const QString& t) {
    if (verem.last().rejtett) return;
    urit();
    ki += t;
  };
  int atugrando = 0;  // characters after \uN that stand in for it
  bool csoportEleje = false;
  const qsizetype n = szoveg.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = szoveg.at(i);
    if (c == u'{') {
      // A new group starts as a copy of its parent, so everything nested in a hidden group is
      // hidden too; the closing brace restores the parent's values.
      verem.append(verem.last());
      csoportEleje = true;
      atugrando = 0;
      continue;
    }
    if (c == u'}') {
      if (verem.size() > 1) verem.removeLast();
      csoportEleje = false;
      atugrando = 0;
      continue;
    }
    // Raw line breaks are only layout of the RTF source; real ones come as \par or \line.
    if (c == u'\r' || c == u'\n') continue;
    if (c != u'\\') {
      csoportEleje = false;
      if (atugrando > 0) {
        --atugrando;
        continue;
      }
      ir(QString(c));
      continue;
    }
    // A control symbol or a control word.
    if (i + 1 >= n) break;
    const QChar d = szoveg.at(i + 1);
    if (d == u'\\' || d == u'{' || d == u'}') {
      ++i;
      if (atugrando > 0) { --atugrando; continue; }
      ir(QString(d));
      continue;
    }
    if (d == u'\'') {
      const bool ok = i + 3 < n;
      const int b = ok ? szoveg.mid(i + 2, 2).toInt(nullptr, 16) : -1;
      // With the loop's own step this passes the four characters of \'hh. The whole escape counts
      // as one fallback character.
      i += 3;
      if (atugrando > 0) { --atugrando; continue; }
      if (b >= 0 && !verem.last().rejtett) bajtok.append(char(b));
      continue;
    }
    if (d == u'*') {
      ++i;
      // \* marks a destination that readers may ignore, so the group is hidden.
      if (csoportEleje) verem.last().rejtett = true;
      continue;
    }
    if (!d.isLetter()) {
      ++i;
      if (d == u'~') ir(QStringLiteral(" "));
      continue;
    }
    qsizetype j = i + 1;
    while (j < n && szoveg.at(j).isLetter() && szoveg.at(j).unicode() < 128) ++j;
    const QString szo = szoveg.mid(i + 1, j - i - 1);
    qsizetype k = j;
    if (k < n && (szoveg.at(k) == u'-' || szoveg.at(k).isDigit())) {
      ++k;
      while (k < n && szoveg.at(k).isDigit()) ++k;
    }
    const QString param = szoveg.mid(j, k - j);
    // One space after a control word is its delimiter, not text; a second one would be kept.
    if (k < n && szoveg.at(k) == u' ') ++k;
    i = k - 1;
    const bool eleje = csoportEleje;
    csoportEleje = false;
    // Only the first word of a group names its destination; the same word later on hides nothing.
    if (eleje && rejtettCsoport(szo)) {
      verem.last().rejtett = true;
      continue;
    }
    if (szo == u"par" || szo == u"line" || szo == u"sect" || szo == u"page") {
      ir(QStringLiteral("\n"));
    } else if (szo == u"tab" || szo == u"emspace" || szo == u"enspace") {
      ir(QStringLiteral(" "));
    } else if (szo == u"uc") {
      verem.last().uc = param.toInt();
    } else if (szo == u"u") {
      int kod = param.toInt();
      // RTF writes the code as a signed 16-bit number: -10179 becomes 55357, the first half of a
      // surrogate pair.
      if (kod < 0) kod += 65536;
      ir(QString(QChar(char16_t(kod))));
      atugrando = verem.last().uc;
    } else if (szo == u"emdash") {
      ir(QStringLiteral("—"));
    } else if (szo == u"endash") {
      ir(QStringLiteral("–"));
    } else if (szo == u"lquote" || szo == u"rquote") {
      ir(QStringLiteral("'"));
    } else if (szo == u"ldblquote" || szo == u"rdblquote") {
      ir(QStringLiteral("\""));
    } else if (szo == u"bullet") {
      ir(QStringLiteral("•"));
    }
  }
  urit();
  while (ki.endsWith(u'\n')) ki.chop(1);
  return ki;
}

// Only a reference to the text is kept, so the text must outlive the walker. If no start tag is
// detected, the first step already returns false.
ElemBejaro::ElemBejaro(const QString& szoveg, const QString& tag) : szoveg_(szoveg) {
  nyito_ = TNavUnit::NameSpaceDetektalas(szoveg, tag);
  if (!nyito_.isEmpty()) zaro_ = ElsoCsere(nyito_, QStringLiteral("<"), QStringLiteral("</"));
}

bool ElemBejaro::Kovetkezo(QString& tartalom) {
  tartalom.clear();
  if (nyito_.isEmpty()) return false;
  const qsizetype i = szoveg_.indexOf(nyito_, nyitoPoz_, Qt::CaseInsensitive);
  if (i < 0) return false;
  nyitoPoz_ = i + nyito_.size();
  // Once no end tag is found, zaroPoz_ stays -1 and later steps skip the search, returning true
  // with empty content.
  const qsizetype k = zaroPoz_ < 0 ? -1 : szoveg_.indexOf(zaro_, zaroPoz_, Qt::CaseInsensitive);
  zaroPoz_ = k < 0 ? -1 : k + zaro_.size();
  // With <a> as start tag, "<a>1</a><a>2</a>" first gives positions 3 and 4, hence "1", then 11
  // and 12, hence "2".
  if (k >= nyitoPoz_) tartalom = szoveg_.mid(nyitoPoz_, k - nyitoPoz_);
  return true;
}

}  // namespace navbelso
