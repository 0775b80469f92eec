/*
 * Rounds money amounts and turns numbers into text and back-end notation. The decimal, VAT and
 * cash roundings all end in KerekitesEgeszre, so one rule for halves holds throughout, and the
 * text routines round with it before any digit is written. The document part compares the
 * session's four decimal settings with the digits stored in a document and refuses the function
 * when a setting is now lower. The session is only read here, never changed.
 */
#include "core/common_kerekites.h"

#include <cmath>

#include "core/common.h"
#include "core/mainform_state.h"
#include "platform/report/report.h"

// ---- rounding --------------------------------------------------------------------------

double KerekitesEgeszre(double ertek) {
  // Values this large (and NaN) have no fraction; the 64-bit whole part would overflow.
  if (!(std::fabs(ertek) < 4503599627370496.0)) return ertek;  // 2^52
  // The cast drops the fraction, so a half or more moves the result one step away from zero: -2.5
  // becomes -2, its fraction is 0.5, and -1 is added to give -3. A small negative value such as
  // -0.3 gives plain 0, without a sign.
  const qint64 irany = ertek >= 0 ? 1 : -1;
  const qint64 egesz = static_cast<qint64>(ertek);  // towards zero
  const double abszolut = std::fabs(ertek);
  const double tort = abszolut - std::trunc(abszolut);
  return static_cast<double>(tort * 10.0 >= 5.0 ? egesz + irany : egesz);
}

double Kerekites(int tizedes, double ertek) {
  // A count outside 0 to 9 is pulled to the nearer end instead of failing.
  tizedes = qBound(0, tizedes, 9);
  if (tizedes == 0) return KerekitesEgeszre(ertek);
  double skala = 1.0;
  for (int i = 0; i < tizedes; ++i) skala *= 10.0;  // exact up to 10^9
  // The product is taken of the binary value and reduced to double before rounding.
  volatile double skalazott = skala * ertek;
  // For 1.005 and two decimals the product is just below 100.5, so it becomes 100 and then 1.00;
  // 2.675 gives 267.5, then 268 and 2.68.
  return KerekitesEgeszre(skalazott) / skala;
}

double AfaOsszegNettobol(int tizedes, double netto, double afaKulcs) {
  volatile double afa = (afaKulcs / 100.0) * netto;
  return Kerekites(tizedes, afa);
}

// The share is rounded, not the net amount, so net and VAT add up to the gross again. With 27
// percent and no decimals, 1000 holds a net of 787.40, the share 212.60 becomes 213 and the result
// is 787. A gross of 1000.4 gives 787.4: the fraction of the gross stays in the net.
double NettoBruttobol(int tizedes, double brutto, double afaKulcs) {
  volatile double netto = brutto / (afaKulcs / 100.0 + 1.0);
  const double elsoReszesedes = Kerekites(tizedes, brutto - netto);
  const double kerekitettNetto = Kerekites(tizedes, brutto - elsoReszesedes);
  const double vegsoReszesedes = Kerekites(tizedes, brutto - kerekitettNetto);
  return brutto - vegsoReszesedes;
}

// Works on the absolute value and puts the sign back at the end, so -1238 becomes -1240 just as
// 1238 becomes 1240.
double KerekitesOtre(double osszeg) {
  const double kerek = KerekitesEgeszre(osszeg);
  const bool negativ = kerek < 0;
  double a = std::fabs(kerek);
  const double tized = a / 10.0;
  // Finds the last digit. For 1238 the fraction of 123.8 times ten may come out slightly below 8,
  // so it is rounded; a plain cast could give 7 and send the amount down to 1235.
  const int d = static_cast<int>(KerekitesEgeszre((tized - std::trunc(tized)) * 10.0));
  switch (d) {
    case 1:
    case 2:
      a -= d;
      break;
    case 3:
    case 4:
      a += 5 - d;
      break;
    case 6:
    case 7:
      a -= d - 5;
      break;
    case 8:
    case 9:
      a += 10 - d;
      break;
    default:  // 0 and 5 stay
      break;
  }
  return negativ ? -a : a;
}

// ---- number texts ----------------------------------------------------------------------

QString SzamMaszk(int tizedes) { return QStringLiteral("#,###0") + TizedesMaszk('0', tizedes); }
QString SzamMaszkEgyszeru(int tizedes) { return QStringLiteral("0") + TizedesMaszk('0', tizedes); }
QString MennyisegMaszk(int tizedes) { return QStringLiteral(",0") + TizedesMaszk('0', tizedes); }
QString OsszegMaszk(int tizedes) { return QStringLiteral(",0") + TizedesMaszk('0', tizedes) + QStringLiteral(" Ft"); }

QString MaszkosFormazas(const QString& maszk, double ertek) {
  const report::NumberMask m = report::parseNumberMask(maszk);
  const int tizedes = m.decimals;
  // Rounded here first, so that QString::number only writes out digits and does not decide a half
  // by its own rule. The sign is tested on the rounded value: -0.001 with two decimals is written
  // without a minus.
  const double kerek = Kerekites(tizedes, ertek);
  const QString szamjegyek = QString::number(std::fabs(kerek), 'f', tizedes);
  const qsizetype p = szamjegyek.indexOf('.');
  QString egesz = p < 0 ? szamjegyek : szamjegyek.left(p);
  const QString tort = p < 0 ? QString() : szamjegyek.mid(p + 1);
  // Separators go in from the right, so the positions still to come do not shift: 1234567 is cut
  // at 4, then at 1.
  if (m.grouping)
    for (qsizetype i = egesz.size() - 3; i > 0; i -= 3) egesz.insert(i, EzresJel());
  QString s = kerek < 0 ? QStringLiteral("-") + egesz : egesz;
  if (tizedes > 0) s += TizedesJel() + tort;
  return m.prefix + s + m.suffix;
}

QString SzamFormaz(int tizedes, double ertek) { return MaszkosFormazas(SzamMaszk(tizedes), ertek); }

QString SzamFormazEgyszeru(int tizedes, double ertek) { return MaszkosFormazas(SzamMaszkEgyszeru(tizedes), ertek); }

QString SQLSzam(const QString& szamSzoveg) {
  // Before the first connection the separator is not known yet: both engines read a point.
  QString szerver = Munkamenet().SQLTizedesJel;
  if (szerver.isEmpty()) szerver = QStringLiteral(".");
  const QString sajat = TizedesJel();
  if (sajat == szerver) return szamSzoveg;
  // Every occurrence is replaced, so a text with a grouping sign equal to the decimal sign must
  // not come here.
  return QString(szamSzoveg).replace(sajat, szerver);
}

int ExcelIgazitas(int igazitas) {
  switch (igazitas) {
    case 2:
      return -4108;  // centre
    case 1:
      return -4152;  // right
    default:
      return -4131;  // left
  }
}

QString BizonylatszamOsszeallit(int ev, int sorszam, const QString& elotag) {
  // Padding never cuts: 17 becomes 00017, while 123456 keeps its six digits.
  return elotag + QString::number(ev) + '/' + QString::number(sorszam).rightJustified(5, '0');
}

// ---- decimal settings of a document ----------------------------------------------------

QString TizedesBeallitasokSzoveg() {
  // The text is read back by position, so each setting has to be a single digit and the order must
  // match TizedesBeallitasokBont.
  const TMainFormState& m = Munkamenet();
  return QString::number(m.MennyisegTizedes) + QString::number(m.EgysegarTizedes) +
         QString::number(m.ReszosszegTizedes) + QString::number(m.VegosszegTizedes);
}

std::optional<TizedesBeallitasok> TizedesBeallitasokBont(const QString& szoveg) {
  if (szoveg.size() < 4) return std::nullopt;
  quint8 d[4];
  // Only the first four characters are checked; whatever follows them is ignored.
  for (int i = 0; i < 4; ++i) {
    const QChar c = szoveg[i];
    if (c < '0' || c > '9') return std::nullopt;
    d[i] = static_cast<quint8>(c.unicode() - '0');
  }
  return TizedesBeallitasok{d[0], d[1], d[2], d[3]};
}

bool TizedesBeallitasokEllenoriz(const QString& bizonylatBeallitasok) {
  const auto b = TizedesBeallitasokBont(bizonylatBeallitasok);
  if (!b) {
    Figyelmeztetes(QStringLiteral("Ez a funkció ennél a bizonylatnál jelenleg nem indítható, mert a bizonylat "
                                  "tizedesbeállításai (") +
                   bizonylatBeallitasok + QStringLiteral(") nem olvashatók!"));
    return false;
  }
  const TMainFormState& m = Munkamenet();
  struct Sor {
    const char* felirat;
    quint8 jelenlegi, bizonylaton;
  };
  const Sor sorok[] = {
      {"A mennyiség tizedes száma jelenleg: ", m.MennyisegTizedes, b->mennyiseg},
      {"Az egységár tizedes száma jelenleg: ", m.EgysegarTizedes, b->egysegar},
      {"A számlatételek tizedes száma jelenleg: ", m.ReszosszegTizedes, b->reszosszeg},
      {"A végösszeg tizedes száma jelenleg: ", m.VegosszegTizedes, b->vegosszeg},
  };
  QString eltersek;
  // Only a lowered setting blocks: a document made with 2 decimals is refused at 0 now, while one
  // made with 0 passes at 2. All the lowered settings are collected, so the user sees them in one
  // warning.
  for (const Sor& s : sorok)
    if (s.jelenlegi < s.bizonylaton)
      eltersek += QString::fromUtf8(s.felirat) + QString::number(s.jelenlegi) + QStringLiteral(", a bizonylaton: ") +
                  QString::number(s.bizonylaton) + QStringLiteral(".") + QChar(13);
  if (eltersek.isEmpty()) return true;
  Figyelmeztetes(QStringLiteral("Ez a funkció ennél a bizonylatnál jelenleg nem indítható, mert a tizedesbeállítások a "
                                "bizonylat létrehozása óta meg lettek változtatva!") +
                 QChar(13) + eltersek);
  return false;
}
