/*
 * Turns amounts, invoice data, currencies and error codes into the texts and colours shown to the
 * user. Amounts in words are built from groups of three digits, the invoice status text and row
 * colour are chosen by parallel chains of tests, and opening errors go through numeric codes that
 * ShellExecuteHiba words. The session supplies colours and decimals, and today's date decides what
 * is overdue, so the same invoice can read differently tomorrow.
 */
#include "core/common_szovegek.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <cmath>

#include "core/common.h"
#include "core/common_kerekites.h"
#include "core/mainform_state.h"
#include "platform/settings/szovegkever.h"

// ---- amounts in words ------------------------------------------------------------------

namespace {

const char* const kEgyesek[] = {"nulla", "egy", "kettő", "három", "négy", "öt", "hat", "hét", "nyolc", "kilenc"};
// Indexed by the tens digit, in the form that stands before a units digit. The first entry is
// empty so that "05" becomes just "öt"; 10 and 20 have different words when they stand alone,
// which SzamBetuvel handles.
const char* const kTizesElotagok[] = {"",      "tizen",  "huszon", "harminc",  "negyven",
                                      "ötven", "hatvan", "hetven", "nyolcvan", "kilencven"};

QString egyes(int d) { return QString::fromUtf8(kEgyesek[d]); }

// Words of a group of three digits (1 to 999).
QString csoportBetuvel(qint64 csoport) { return SzamBetuvel(QString::number(csoport)); }

}  // namespace

// Works from the last digit to the first, putting words in front. "110" starts as "nulla", the
// tens step replaces that with "tíz", and the hundreds step gives "egyszáztíz". For "100" the tens
// step leaves an empty text, so only "egyszáz" remains. Anything but one to three ASCII digits
// gives an empty text.
QString SzamBetuvel(const QString& szamjegyek) {
  const qsizetype n = szamjegyek.size();
  if (n < 1 || n > 3) return QString();
  for (QChar c : szamjegyek)
    if (c < '0' || c > '9') return QString();
  auto jegy = [&](qsizetype i) { return szamjegyek[i].unicode() - '0'; };

  QString r = egyes(jegy(n - 1));
  if (n >= 2) {
    const int tizes = jegy(n - 2);
    if (jegy(n - 1) == 0) {
      // Whole tens stand on their own; "00" says nothing.
      if (tizes == 1)
        r = QStringLiteral("tíz");
      else if (tizes == 2)
        r = QStringLiteral("húsz");
      else
        r = QString::fromUtf8(kTizesElotagok[tizes]);
    } else {
      r = QString::fromUtf8(kTizesElotagok[tizes]) + r;
    }
  }
  if (n == 3 && jegy(0) != 0) r = egyes(jegy(0)) + QStringLiteral("száz") + r;
  return r;
}

// The test is written as a negation so that NaN, for which each comparison is false, also returns
// empty. For example, 1234567.5 becomes 123456750 hundredths, split into 1, 234, 567 and 50, and
// reads "egymillió-kettőszázharmincnégyezer-ötszázhatvanhét egész öt tized".
QString OsszegBetuvel(double osszeg) {
  // The group words reach up to 999 milliárd; there is nothing to write for more.
  if (!(std::abs(osszeg) < 1e12)) return QString();
  // Whole part and hundredths from the amount rounded to two decimals, so that 12.996 is
  // written as thirteen and not as twelve and one hundred hundredths.
  const qint64 szazadok = static_cast<qint64>(std::abs(KerekitesEgeszre(std::abs(osszeg) * 100.0)));
  const qint64 egesz = szazadok / 100;
  const qint64 tort = szazadok % 100;
  // Without this return an amount that rounds to zero, such as 0.004, would end as an empty text,
  // because zero groups are skipped below.
  if (szazadok == 0) return QStringLiteral("nulla");

  const qint64 milliardok = egesz / 1000000000;
  const qint64 milliok = (egesz / 1000000) % 1000;
  const qint64 ezrek = (egesz / 1000) % 1000;
  const qint64 egyesek = egesz % 1000;

  QString r;
  if (milliardok != 0) r += csoportBetuvel(milliardok) + QStringLiteral(" milliárd ");
  if (milliok != 0) r += csoportBetuvel(milliok) + QStringLiteral("millió");
  if (ezrek != 0) {
    if (milliok != 0) r += '-';
    r += csoportBetuvel(ezrek) + QStringLiteral("ezer");
  }
  if (egyesek != 0) {
    // The milliárd word brings its own space, so only a millió or ezer group before this one calls
    // for a hyphen: 2000000005 gives "kettő milliárd öt".
    if (milliok != 0 || ezrek != 0) r += '-';
    r += csoportBetuvel(egyesek);
  }
  if (tort != 0) {
    // Below one the whole part is still said: "nulla egész öt tized".
    if (egesz == 0) r = QStringLiteral("nulla");
    r += QStringLiteral(" egész ");
    // Hundredths that are whole tens are said as tenths: 50 becomes "öt tized", while 5 is "öt
    // század" and 25 is "huszonöt század".
    if (tort < 10)
      r += csoportBetuvel(tort) + QStringLiteral(" század");
    else if (tort % 10 == 0)
      r += csoportBetuvel(tort / 10) + QStringLiteral(" tized");
    else
      r += csoportBetuvel(tort) + QStringLiteral(" század");
  }
  return r;
}

// ---- countries and labels --------------------------------------------------------------

namespace {
// Shared by MagyarorszagE and the SQL condition, so a new name reaches both. Names must be in
// capitals, as the input is upper-cased before comparing, and free of apostrophes, as they are
// placed between SQL quotes.
const char* const kMagyarorszagNevek[] = {"MAGYARORSZÁG", "MAGYARORSZAG", "MAGYAR",  "HUNGARY",  "HU",
                                          "HUN",          "UNGARN",       "HONGRIE", "UNGHERIA", "HUNGRÍA",
                                          "MAĐARSKA",     "UNGARIA",      "MAĎARSKO"};
}

// A missing country counts as Hungary, in line with the null and empty cases of
// MagyarorszagFeltetel.
bool MagyarorszagE(const QString& orszag) {
  const QString o = orszag.trimmed().toUpper();
  if (o.isEmpty()) return true;
  for (const char* nev : kMagyarorszagNevek)
    if (o == QString::fromUtf8(nev)) return true;
  return false;
}

// Alias "sz" gives "( (sz.szlaorszag is null) or (length(rtrim(sz.szlaorszag))=0) or ... )"; an
// empty alias leaves the column unqualified. The alias goes into the text as it is, so it must be
// a plain identifier. The outer brackets let callers join the condition with "and".
QString MagyarorszagFeltetel(const QString& alias) {
  QString p = alias.trimmed();
  if (!p.isEmpty()) p += '.';
  QStringList feltetelek;
  feltetelek << QStringLiteral("(") + p + QStringLiteral("szlaorszag is null)");
  feltetelek << QStringLiteral("(length(rtrim(") + p + QStringLiteral("szlaorszag))=0)");
  for (const char* nev : kMagyarorszagNevek)
    feltetelek << QStringLiteral("(") + p + QStringLiteral("szlaorszag='") + QString::fromUtf8(nev) +
                      QStringLiteral("')");
  return QStringLiteral("( ") + feltetelek.join(QStringLiteral(" or ")) + QStringLiteral(" )");
}

QString KisadozoFelirat(bool kisadozo) { return kisadozo ? QStringLiteral(" (Kisadózó)") : QString(); }

// Drops the four year digits before the slash: "AB2024" has 6 characters, so 2 are kept. The lower
// limit of 0 matters because left() with a negative count would return the whole text.
QString SzamlaszamElotag(const QString& szamlaszam) {
  const QString elotagEsEv = KarakterElott(szamlaszam, '/');
  return elotagEsEv.left(qMax<qsizetype>(0, elotagEsEv.size() - 4));
}

// ---- invoice status --------------------------------------------------------------------

namespace {
// Paper and electronic invoices have separate delivery tests: the copy count matters only for
// paper, the sent flag only for e-invoices.
bool nincsKinyomtatva(const SzamlaAllapotAdatok& a) { return !a.eszamla && a.peldanyszam == 0; }
bool nincsKikuldve(const SzamlaAllapotAdatok& a) { return a.eszamla && !a.kikuldve; }
bool kiegyenlitett(const SzamlaAllapotAdatok& a) { return !a.kiegyenlitve.isNull(); }
}  // namespace

// The first matching test wins, so an undelivered invoice shows that before its cancellation or
// payment state, and an overpayment is reported even past the due date. Due on the 10th and unpaid
// on the 15th reads 5 days overdue; settled on the 13th it reads 3 days late. Settlement on the
// due date is on time and gives an empty text.
QString SzamlaAllapotSzoveg(const SzamlaAllapotAdatok& a) {
  const QDate ma = QDate::currentDate();
  if (nincsKinyomtatva(a)) return QStringLiteral("Még nincs kinyomtatva!");
  if (nincsKikuldve(a)) return QStringLiteral("E-számla még nincs kiküldve!");
  if (a.hivatkozasJelzo == QLatin1String("S")) return QStringLiteral("Érvénytelenített számla: ") + a.hivatkozasiSzam;
  if (a.hivatkozasJelzo == QLatin1String("H")) return QStringLiteral("Módosított számla: ") + a.hivatkozasiSzam;
  if (!kiegyenlitett(a) && a.nyitottOsszeg < 0) return QStringLiteral("Túlfizetés");
  if (!kiegyenlitett(a) && a.hatarido < ma)
    return QStringLiteral("Lejárt kintlévőség (") + QString::number(a.hatarido.daysTo(ma)) + QStringLiteral(" nap)");
  if (kiegyenlitett(a)) {
    if (a.kiegyenlitve <= a.hatarido) return QString();
    return QStringLiteral("Késedelmesen kiegyenlített (") + QString::number(a.hatarido.daysTo(a.kiegyenlitve)) +
           QStringLiteral(" nap)");
  }
  // Overdue and settled invoices have already returned, so the number of days is zero or more
  // here.
  const qint64 hatra = ma.daysTo(a.hatarido);
  if (hatra == 0) return QStringLiteral("Kintlévőség (ma határidős)");
  return QStringLiteral("Kintlévőség (határidő még ") + QString::number(hatra) + QStringLiteral(" nap)");
}

// Follows the order of SzamlaAllapotSzoveg, so a change of order belongs in both. Two things
// differ: the listed navStatusz values override all the other states, and an overpayment has no
// colour of its own but takes the overdue or outstanding one.
void SzamlaAllapotSzin(QColor& betu, QColor& hatter, const SzamlaAllapotAdatok& a) {
  const TMainFormState& m = Munkamenet();
  const QDate ma = QDate::currentDate();
  betu = Qt::black;
  TColor szin;
  switch (a.navStatusz) {
    case 40:
    case 60:
    case 80:
    case 500:
    case 510:
      szin = m.SzinStatuszSikertelen;
      break;
    default:
      if (nincsKinyomtatva(a) || nincsKikuldve(a))
        szin = m.SzinNincsNyomtatva;
      else if (a.hivatkozasJelzo == QLatin1String("S"))
        szin = m.SzinStorno;
      else if (a.hivatkozasJelzo == QLatin1String("H"))
        szin = m.SzinHelyesbito;
      else if (!kiegyenlitett(a) && a.hatarido < ma)
        szin = m.SzinLejartKintlevoseg;
      else if (!kiegyenlitett(a))
        szin = m.SzinKintlevoseg;
      else if (a.kiegyenlitve <= a.hatarido)
        szin = m.SzinNormal;
      else
        szin = m.SzinKesedelmes;
  }
  hatter = WindowsSzin(szin);
}

// ---- currency ---------------------------------------------------------------------------

bool HUFPenznemE(const QString& penznem) {
  return penznem.compare(QLatin1String("FT"), Qt::CaseInsensitive) == 0 ||
         penznem.compare(QLatin1String("HUF"), Qt::CaseInsensitive) == 0;
}

// Forint amounts use the session's decimals and ignore the document's settings. The currency is
// appended as given, and a blank one leaves the number alone.
QString OsszegPenznemmel(const QString& penznem, const QString& tizedesBeallitasok, double osszeg) {
  int tizedes;
  if (HUFPenznemE(penznem)) {
    tizedes = Munkamenet().HUFTizedes;
  } else {
    // A document without readable settings is shown with the current total decimals.
    const auto b = TizedesBeallitasokBont(tizedesBeallitasok);
    tizedes = b ? b->vegosszeg : Munkamenet().VegosszegTizedes;
  }
  QString s = SzamFormaz(tizedes, osszeg);
  if (!penznem.trimmed().isEmpty()) s += ' ' + penznem;
  return s;
}

// A length below 0 gives an empty text. The bound of 36 matches the characters in kJelek and keeps
// its closing zero out of the draw. Codes are random but not checked against earlier ones, so a
// caller that needs uniqueness must test for it.
QString VeletlenKod(int hossz) {
  static const char kJelek[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  hossz = qBound(0, hossz, 255);
  // One generator seeded once by the system: two codes drawn in the same moment differ.
  QRandomGenerator* g = QRandomGenerator::global();
  QString s;
  s.reserve(hossz);
  for (int i = 0; i < hossz; ++i) s += QChar(kJelek[g->bounded(36)]);
  return s;
}

// ---- file-opening errors ---------------------------------------------------------------

QString ShellExecuteHiba(int kod) {
  // The numbers follow the error values of the Windows ShellExecute call. Other codes, including
  // the -1 of ShellExecuteHibakod, give an empty text.
  switch (kod) {
    case 0:
    case 8:
      return QStringLiteral("Az operációs rendszer szabad memóriája elfogyott!");
    case 2:
      return QStringLiteral("A megadott fájl nem található!");
    case 3:
      return QStringLiteral("A megadott útvonal nem található!");
    case 5:
      return QStringLiteral("Az operációs rendszer szerint nincs engedélye a fájlhoz!");
    case 11:
      return QStringLiteral("Az .EXE fájl érvénytelen vagy sérült!");
    case 26:
      return QStringLiteral("Fájl megosztási probléma, több felhasználó egyidejű hozzáférése!");
    case 27:
      return QStringLiteral("A fájlnév hozzárendelés az operációs rendszerben érvénytelen!");
    case 28:
      return QStringLiteral("Az időtúllépés lejárt!");
    case 29:
      return QStringLiteral("The DDE transaction failed.");
    case 30:
      return QStringLiteral(
          "The DDE transaction could not be completed because other DDE transactions were being processed.");
    case 31:
      return QStringLiteral("Ehhez a fájlhoz nincs alkalmazás társítva az operációs rendszerben!");
    default:
      return QString();
  }
}

namespace {
// 2, 3 or 5 when the file itself is the reason, else 0.
int fajlHibakod(const QString& fajl) {
  const QFileInfo f(fajl);
  // Existence comes first because a missing file is also unreadable and would otherwise be
  // reported as 5. The folder then decides between a missing file (2) and a missing path (3).
  if (!f.exists()) return f.absoluteDir().exists() ? 2 : 3;
  if (!f.isReadable()) return 5;
  return 0;
}
}  // namespace

// Reasons found on the file itself come first; 11 remains for a file that exists and may be run
// but still did not start. The program should be given with its path, since QFileInfo looks up a
// bare name in the current folder and not along the search path.
int ShellExecuteHibakod(QProcess::ProcessError hiba, const QString& program) {
  switch (hiba) {
    case QProcess::FailedToStart: {
      if (const int k = fajlHibakod(program)) return k;
      const QFileInfo f(program);
      if (!f.isExecutable()) return 5;
      return 11;
    }
    case QProcess::Timedout:
      return 28;
    default:
      return -1;
  }
}

// Call this only after an opening has failed: it does not try to open anything, and a readable
// file yields 31.
int MegnyitasHibakod(const QString& fajl) {
  if (const int k = fajlHibakod(fajl)) return k;
  return 31;
}

bool KeltDatumEngedelyezett(const QDate&, const QDate&) { return true; }

// ---- scramble --------------------------------------------------------------------------
// The form is shared with the e-mail helper, which restores it the same way.

QString SzovegKever(const QString& szoveg) { return platform::szovegKever(szoveg); }

QString SzovegVisszaallit(const QString& szoveg) { return platform::szovegVisszaallit(szoveg); }
