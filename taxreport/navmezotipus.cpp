// XML field types of the tax authority's schemas, country codes and the tax-number tests.
#include "core/common.h"
#include "taxreport/navbelso.h"
#include "taxreport/navonlineszamla.h"
#include "core/common_szovegek.h"

using navbelso::Nagybetus;

namespace {

// Covers the Hungarian accented letters only. Others, such as ä, come back unchanged and are then
// dropped by the ASCII tests of PatternSzamEsVagyBetu.
QChar ekezetNelkul(QChar c) {
  switch (c.unicode()) {
    case u'á': return u'a';
    case u'é': return u'e';
    case u'í': return u'i';
    case u'ó': case u'ö': case u'ő': return u'o';
    case u'ú': case u'ü': case u'ű': return u'u';
    case u'Á': return u'A';
    case u'É': return u'E';
    case u'Í': return u'I';
    case u'Ó': case u'Ö': case u'Ő': return u'O';
    case u'Ú': case u'Ü': case u'Ű': return u'U';
    default: return c;
  }
}

bool asciiBetu(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool asciiSzam(QChar c) { return c >= u'0' && c <= u'9'; }

// "12345678-2-42" becomes "12345678242"; the length tests of the callers count these digits.
QString csakSzamok(const QString& s) { return TNavUnit::PatternSzamEsVagyBetu(s, false, false, true, false, false); }

// Line breaks become one blank, then cut to the length and trimmed.
QString egySorosSzoveg(const QString& szoveg, int hossz) {
  // Trimmed before the cut so that leading blanks use up no length, and again after it because the
  // cut may end on a blank.
  return SortoresekNelkul(szoveg).trimmed().left(hossz).trimmed();
}

// Before the first hyphen 8 characters and after it exactly 3: only the part before is kept.
QString nyolcKotojelHarom(const QString& s) {
  // "12345678-ABC" gives "12345678", while "12345678-2-42" has four characters after the first
  // hyphen and stays whole.
  const qsizetype k = s.indexOf('-');
  if (k == 8 && s.size() - k - 1 == 3) return s.left(8);
  return s;
}

QStringList sorokra(const QString& memo) {
  QString s = memo;
  // The pair goes first; otherwise each CR LF would turn into two breaks and add an empty line.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace('\r', '\n');
  return s.split('\n');
}

}  // namespace

// The filter behind most field types here: strips accents, then keeps only the kinds of characters
// that are switched on. With upper case, letters, digits and hyphens on, "ő-12" gives "O-12".
QString TNavUnit::PatternSzamEsVagyBetu(const QString& szoveg, bool nagybetus, bool betuk, bool szamok, bool szokozok,
                                        bool kotojelek) {
  const QString be = nagybetus ? Nagybetus(szoveg) : szoveg;
  QString ki;
  for (qsizetype i = 0; i < be.size(); ++i) {
    const QChar c = ekezetNelkul(be.at(i));
    // Measured on the input, not the result: in "( 12" the bracket is dropped but the blank after
    // it stays, so a caller that allows blanks still has to trim.
    const bool belso = i > 0 && i < be.size() - 1;
    bool marad = false;
    if (szokozok && c == u' ' && belso)
      marad = true;
    else if (kotojelek && c == u'-' && belso)
      marad = true;
    else if (betuk && szamok)
      marad = asciiBetu(c) || asciiSzam(c);
    else if (betuk)
      marad = asciiBetu(c);
    else if (szamok)
      marad = asciiSzam(c);
    if (marad) ki += c;
  }
  return ki;
}

QString TNavUnit::PostalCodeType(const QString& szoveg) {
  const QString s = PatternSzamEsVagyBetu(szoveg, true, true, true, true, true).trimmed();
  // Anything outside 3 to 10 characters is replaced as a whole, not cut or padded.
  return s.size() >= 3 && s.size() <= 10 ? s : QStringLiteral("0000");
}

// Despite the name an empty text stays empty here, as in the 50-character type; only the
// 255-character type puts in a substitute.
QString TNavUnit::SimpleText512NotBlankType(const QString& szoveg) { return egySorosSzoveg(szoveg, 512); }

QString TNavUnit::SimpleText255NotBlankType(const QString& szoveg) {
  const QString s = egySorosSzoveg(szoveg, 255);
  return s.isEmpty() ? QStringLiteral("Ismeretlen") : s;
}

QString TNavUnit::SimpleText50NotBlankType(const QString& szoveg) { return egySorosSzoveg(szoveg, 50); }

// Needs exactly eight digits: a full 11-digit tax number is not shortened but gives the zeros, so
// the caller has to pass the first part alone.
QString TNavUnit::TaxpayerIdType(const QString& szoveg) {
  const QString s = csakSzamok(szoveg);
  return s.size() == 8 ? s : QStringLiteral("00000000");
}

// A single digit from 1 to 5, otherwise empty.
QString TNavUnit::VatCodeType(const QString& szoveg) {
  const QString s = csakSzamok(szoveg);
  return s.size() == 1 && s.at(0) >= u'1' && s.at(0) <= u'5' ? s : QString();
}

QString TNavUnit::CountyCodeType(const QString& szoveg) {
  const QString s = csakSzamok(szoveg);
  return s.size() == 2 ? s : QString();
}

// Two letters first and 4 to 15 characters in all once blanks and hyphens are gone: "HU-12345678"
// gives "HU12345678", a number without a country prefix gives an empty string.
QString TNavUnit::CommunityVatNumberType(const QString& szoveg) {
  const QString s = PatternSzamEsVagyBetu(szoveg, true, true, true, false, false);
  return s.size() >= 4 && s.size() <= 15 && asciiBetu(s.at(0)) && asciiBetu(s.at(1)) ? s : QString();
}

QString TNavUnit::CurrencyType(const QString& szoveg) {
  const QString s = PatternSzamEsVagyBetu(szoveg, true, true, false, false, false);
  // "Ft" has only two letters and so becomes "XXX", not a forint code.
  return s.size() == 3 ? s : QStringLiteral("XXX");
}

// ---- countries ------------------------------------------------------------------------------

QString TNavUnit::GetCountryFromISO(const QString& kod) {
  const QString k = Nagybetus(kod.trimmed());
  if (k == QStringLiteral("HU")) return QStringLiteral("Magyarország");
  // Without this test an empty code would match a list row that has no code. The rows have the
  // form name|code.
  if (k.isEmpty()) return QString();
  for (const QString& sor : OrszagKodokMemo())
    if (sor.section('|', 1) == k) return sor.section('|', 0, 0);
  return QString();
}

// Finds the code by country name or by code, then falls back to the country in the company's
// settings and at last to HU, so the result is not left empty when nothing matches.
QString TNavUnit::CountryCodeType(const QString& orszagNev, const QString& kod) const {
  auto keres = [](const QString& nev, const QString& k) -> QString {
    const QString n = Nagybetus(nev);
    const QString kk = Nagybetus(k);
    for (const QString& sor : OrszagKodokMemo()) {
      // Both tests run row by row: within a row the name goes first, but a code that matches an
      // earlier row wins over a name further down.
      if (!n.isEmpty() && n == Nagybetus(sor.section('|', 0, 0))) return sor.section('|', 1);
      if (!kk.isEmpty() && kk == sor.section('|', 1)) return kk;
    }
    return QString();
  };
  QString r = keres(orszagNev, kod);
  if (r.isEmpty())
    r = keres(beallitas(QStringLiteral("CEG_ORSZAG"), QStringLiteral("Magyarország")).trimmed(), QString());
  return r.isEmpty() ? QStringLiteral("HU") : r;
}

QString TNavUnit::OrszagISODetekt(const QString& szoveg) {
  const QString s = Nagybetus(szoveg).trimmed();
  const qsizetype nyit = s.indexOf('(');
  const qsizetype zar = s.indexOf(')');
  // Accepts just two characters between the first brackets: "Deutschland (DE)" gives "DE". What
  // the two characters are is not tested.
  if (nyit < 0 || zar != nyit + 3) return QString();
  return s.mid(nyit + 1, 2);
}

// ---- tax numbers in address blocks ------------------------------------------------------------

QString TNavUnit::GetAdoszamFromString(const QString& szoveg, const QString& cimke, bool normalizal) {
  // Takes the word after "label:" in one line of text. With normalizal, "Adószám: 12345678-2-42
  // Budapest" gives "12345678242". A missing label gives an empty string.
  if (cimke.isEmpty()) return QString();
  const QString c = Nagybetus(cimke) + ':';
  QString s = Nagybetus(szoveg);
  s.replace(',', ' ');
  const qsizetype i = s.indexOf(c);
  if (i < 0) return QString();
  s = s.mid(i);
  s = s.mid(s.indexOf(':') + 1).trimmed();
  // Joins a split country prefix: "HU 12345678" would otherwise be cut at the blank and leave only
  // "HU".
  if (normalizal && s.size() > 2 && (s.at(2) == u' ' || s.at(2) == u'-')) s.remove(2, 1);
  const qsizetype szokoz = s.indexOf(' ');
  if (szokoz >= 0) s.truncate(szokoz);
  if (normalizal) {
    s = nyolcKotojelHarom(s);
    // A lone hyphen is kept, as it marks a private person for GetCustomerVatStatus.
    if (s != QStringLiteral("-")) s.remove('-');
  }
  return s;
}

// With megadott the two numbers passed in are only tidied; without it they are cleared and read
// from the lines of cimMemo. Both ways then share the steps that drop a number that is too short
// and fill one number from the other.
void TNavUnit::AdoszamDetektFromBox(const QString& oldal, const QString& cimMemo, QString& adoszam, QString& euAdoszam,
                                    bool megadott, const QString& orszag) const {
  static const QStringList euCimkek{QStringLiteral("Eu adószám"),
                                    QStringLiteral("EU tax number"),
                                    QStringLiteral("EU-Steuernummer"),
                                    QStringLiteral("Numéro intracommunautaire"),
                                    QStringLiteral("Partita IVA comunitaria"),
                                    QStringLiteral("NIF comunitario"),
                                    QStringLiteral("Cod fiscal EU"),
                                    QStringLiteral("Číslo IČ DPH pre EU"),
                                    QStringLiteral("Porezni broj EU"),
                                    QStringLiteral("VAT UE")};
  static const QStringList adoCimkek{QStringLiteral("Adószám"),      QStringLiteral("Tax number"),
                                     QStringLiteral("Steuernummer"), QStringLiteral("Numéro de taxation"),
                                     QStringLiteral("Partita IVA"),  QStringLiteral("NIF"),
                                     QStringLiteral("Cod fiscal"),   QStringLiteral("Daňové ID"),
                                     QStringLiteral("Porezni broj"), QStringLiteral("NIP")};
  const bool vevo = oldal == QStringLiteral("V");
  // Evaluated anew at each call, because adoszam may have changed since. The hyphen counts only on
  // the "V" side and must survive the tidying and the length test.
  const auto maganszemely = [&] { return vevo && adoszam == QStringLiteral("-"); };

  if (megadott) {
    if (!maganszemely()) {
      QString a = adoszam;
      a.remove(' ');
      a = nyolcKotojelHarom(a);
      a.remove('-');
      adoszam = a;
    }
    euAdoszam.remove(' ');
    euAdoszam.remove('-');
  } else {
    adoszam.clear();
    euAdoszam.clear();
    for (QString sor : sorokra(cimMemo)) {
      // The EU labels go first, since "Eu adószám:" also contains "Adószám:". Once a number is
      // found, later lines do not replace it.
      for (const QString& cimke : euCimkek) {
        if (!euAdoszam.isEmpty()) break;
        const QString ertek = GetAdoszamFromString(sor, cimke, true);
        if (!ertek.isEmpty()) {
          euAdoszam = ertek;
          // The tax label inside the EU label must not find the EU number again.
          sor = navbelso::ElsoCsere(sor, cimke, QString(), Qt::CaseInsensitive);
        }
      }
      for (const QString& cimke : adoCimkek) {
        if (!adoszam.isEmpty()) break;
        adoszam = GetAdoszamFromString(sor, cimke, true);
      }
    }
  }

  if (!maganszemely()) {
    // A Hungarian number needs its eight digits; elsewhere six characters are enough.
    const int legrovidebb = MagyarorszagE(orszag) ? 8 : 6;
    if (adoszam.size() < legrovidebb) adoszam.clear();
  }
  // "HU12345678" supplies "12345678" as the tax number. This has to come before the next step,
  // which would take the EU number over with its prefix.
  if (adoszam.isEmpty() && euAdoszam.size() > 9 && euAdoszam.startsWith(QStringLiteral("HU"), Qt::CaseInsensitive))
    adoszam = euAdoszam.mid(2, 8);
  if (adoszam.isEmpty() && euAdoszam.size() >= 8 && euAdoszam.size() <= 11) adoszam = euAdoszam;
  // The reverse case: an EU number written in the tax number's place fills both fields.
  if (euAdoszam.isEmpty() && adoszam.size() == 10 && adoszam.startsWith(QStringLiteral("HU"), Qt::CaseInsensitive)) {
    euAdoszam = adoszam;
    adoszam = adoszam.mid(2, 8);
  }
  // On the "K" side the company's own tax number from the settings is the last resort.
  if (oldal == QStringLiteral("K") && adoszam.isEmpty())
    adoszam = csakSzamok(beallitas(QStringLiteral("CEG_ADOSZAM"), QString()));
}

// Looks for a tax number with 4 as its middle part and returns it without hyphens: "12345678-4-42"
// gives "12345678442". Only the first "-4-" of each line is tried, and the first line that passes
// all the tests wins.
QString TNavUnit::CsopAdoszamDetektFromBox(const QString& cimMemo) {
  for (const QString& sor : sorokra(cimMemo)) {
    const qsizetype i = sor.indexOf(QStringLiteral("-4-"));
    // 1-based position 9 or later, and at least two characters after it.
    if (i < 8 || sor.size() - (i + 3) < 2) continue;
    const QString elotte = csakSzamok(sor.mid(i - 8, 8));
    if (elotte.size() != 8) continue;
    // Only a colon or a blank may stand before the eight digits, so that the tail of a longer
    // number is not taken for a tax number. The test after the last two digits does the same at
    // the other end.
    if (i > 8 && sor.at(i - 9) != u':' && sor.at(i - 9) != u' ') continue;
    const QString utana = csakSzamok(sor.mid(i + 3, 2));
    if (utana.size() != 2) continue;
    if (sor.size() > i + 5 && sor.at(i + 5) != u' ') continue;
    return elotte + u'4' + utana;
  }
  return QString();
}

QString TNavUnit::GetCustomerVatStatus(const QString& adoszam, const QString& euAdoszam, const QString& orszag) {
  if (adoszam == QStringLiteral("-")) return QStringLiteral("PRIVATE_PERSON");
  if (IsMagyarAdoszam(adoszam, orszag)) {
    const QString eu = CommunityVatNumberType(euAdoszam);
    // A valid EU number of another country outweighs the Hungarian tax number. One that fails
    // CommunityVatNumberType comes back empty and leaves the customer DOMESTIC.
    return !eu.isEmpty() && !eu.startsWith(QStringLiteral("HU")) ? QStringLiteral("OTHER") : QStringLiteral("DOMESTIC");
  }
  return QStringLiteral("OTHER");
}

// ---- tax-number tests -----------------------------------------------------------------------------

bool TNavUnit::AdoszamCDVEllenorzes(const QString& szoveg) {
  QString s = csakSzamok(szoveg);
  if (s.size() == 11) s.truncate(8);
  if (s.size() != 8) return false;
  static const int sulyok[] = {9, 7, 3, 1, 9, 7, 3};
  int osszeg = 0;
  for (int i = 0; i < 7; ++i) osszeg += sulyok[i] * s.at(i).digitValue();
  // The outer remainder turns 10 into 0 when the sum ends in 0.
  return (10 - osszeg % 10) % 10 == s.at(7).digitValue();
}

// Goes by form: 8 or 11 digits, with no letters or slashes. The check digit is tested only when a
// foreign country is given, since there a number of the same length may well be a foreign one.
bool TNavUnit::IsMagyarAdoszam(const QString& szoveg, const QString& orszag) {
  if (szoveg.contains('/') || szoveg.contains('\\')) return false;
  int szamjegy = 0;
  for (QChar c : szoveg) {
    if (c.isLetter()) return false;
    if (c.isDigit()) ++szamjegy;
  }
  if (szamjegy != 8 && szamjegy != 11) return false;
  if (!orszag.trimmed().isEmpty() && !MagyarorszagE(orszag)) return AdoszamCDVEllenorzes(szoveg);
  return true;
}

// Returns the ninth digit when it is 4 or 5, otherwise 0: "12345678-5-42" gives 5. Without its
// hyphens the number must have exactly 11 characters.
int TNavUnit::CsoportosAdoszam(const QString& szoveg) {
  QString s = szoveg.trimmed();
  s.remove('-');
  if (s.size() != 11) return 0;
  if (s.at(8) == u'4') return 4;
  if (s.at(8) == u'5') return 5;
  return 0;
}

QString TNavUnit::CorrectVarosresz(const QString& szoveg) {
  QString s = szoveg;
  for (QChar& c : s)
    if (c == u'-' || c == u',' || c == u'/' || c == u'(' || c == u')') c = u' ';
  return s.trimmed();
}

// Returns what stands between "HASH" and the next dot, in its original case: "szla_HASHab12.pdf"
// gives "ab12". Without the mark or a dot after it the result is empty.
QString TNavUnit::GetHashFromEszamlafilename(const QString& fajlnev) {
  if (fajlnev.trimmed().isEmpty()) return QString();
  const qsizetype i = fajlnev.indexOf(QStringLiteral("HASH"), 0, Qt::CaseInsensitive);
  if (i < 0) return QString();
  const qsizetype pont = fajlnev.indexOf('.', i + 4);
  if (pont < 0) return QString();
  return fajlnev.mid(i + 4, pont - i - 4);
}
