/*
 * Splits a free-text Hungarian street address into district, street name, street type, house
 * number, building, staircase, floor and door. The text is consumed from left to right: the street
 * type is located first, then each later step takes its part from the remaining text and cuts it
 * off for the next, so the order of the steps matters. Keywords come from ordered tables in which
 * an earlier entry beats a later one, wherever each stands in the text. A part that is not found
 * stays as the result type initialises it.
 */
#include "reports/cimbontas.h"

#include <QStringList>

namespace {

// Public-place types: the first entry in list order that matches wins.
const QStringList& kozteruletTipusok() {
  // Built once, on the first call. Order decides between several matches, so moving an entry can
  // change how existing addresses are split.
  static const QStringList l{
      "u.", "utca", "út", "tér", "hrsz.:", "hrsz:", "hrsz.", "hrsz", "árok", "dűlő", "dülő", "fasor", "főút",
      "ipartelep", "kapu", "krt.", "krt", "körút", "körútja", "körzet", "köz", "lejtő", "lakótelep", "ltp.", "ltp",
      "lkt.", "lkt", "major", "park", "rakpart", "rkpt.", "rkpt", "rkp.", "rkp", "sétány", "stny.", "stny", "sgt.",
      "sgt", "sor", "sugárút", "tanya", "tere", "út.", "ut.", "ut", "útja", "utca.", "utcca", "útfél", "akna",
      "akna-alsó", "akna-felső", "alagút", "alsórakpart", "arborétum", "autóút", "állat és növ.kert", "állomás",
      "árnyék", "átjáró", "barakképület", "barlang", "bánya", "bányatelep", "bástya", "bástyája", "bejáró",
      "bekötőút", "csárda", "csónakházak", "domb", "dűlősor", "dűlőterület", "dűlőút", "egyetemváros", "egyéb",
      "elágazás", "emlékút", "erdészház", "erdészlak", "erdő", "erdősor", "fasora", "felső", "forduló", "föld",
      "főmérnökség", "főtér", "gát", "gátőrház", "gátsor", "gyár", "gyártelep", "gyárváros", "gyümölcsös",
      "határsor", "határút", "ház", "hegy", "hegyhát", "hegyhát dűlő", "hegyhát-dűlő", "hegyhát köz", "hídfő",
      "iskola", "játszótér", "kastély", "kert", "kertsor", "kilátó", "kioszk", "kocsiszín", "kolónia", "korzó",
      "kör", "körönd", "körtér", "körvasútsor", "kultúrpark", "kunyhó", "kút", "kültelek", "lakóház", "lakónegyed",
      "lejáró", "lépcső", "liget", "malom", "menedékház", "mélyút", "munkásszálló", "műút", "oldal", "orom",
      "őrház", "őrházak", "őrházlak", "parkja", "part", "pálya", "pályaudvar", "piac", "pihenő", "pince",
      "pincesor", "puszta", "repülőtér", "rész", "rét", "sarok", "sánc", "sávház", "sora", "sportpálya",
      "sporttelep", "stadion", "strandfürdő", "szállás", "szállások", "szer", "szél", "sziget", "szivattyútelep",
      "szőlő", "szőlőhegy", "szőlők", "tag", "tanyák", "telep", "temető", "tető", "téli kikötő", "tömb",
      "turistaház", "udvar", "udvara", "utak", "utcája", "újsor", "útőrház", "üdülő", "üdülő-part", "üdülő-sor",
      "üdülő-telep", "vadaskert", "vadászház", "vasútállomás", "vasúti megálló", "vasúti őrház", "vasútsor",
      "vágóhíd", "vár", "várköz", "város", "vezetőút", "villasor", "vízmű", "völgy", "zsilip", "zug", "u", "road",
      "street", "avenue", "strasse", "ulica", "str."};
  return l;
}

// The leading blank or dot keeps an abbreviation from matching inside a word. Dotted forms precede
// their undotted twins, so the dot is cut off together with the keyword.
const QStringList kEpulet{" épület", " ép.", ".ép.", ". ép", " torony"};
const QStringList kLepcsohaz{" lépcsőház", " lház.", " lph.", " lph", " lcsh.", " lcsh", " lh.", " lp."};

struct SzintKulcs {
  const char* kulcs;
  const char* ertek;  // empty: the text in front of the keyword
};
// Longer keywords must stand before those they contain: "emelet" tried first would also hit
// "félemelet", and "fszt" would turn "mfszt" into "földszint". The bare "/" comes late because it
// splits pairs: " 2/5" gives floor 2 and leaves 5 for the door.
const SzintKulcs kSzint[] = {
    {"félemelet", "félemelet"}, {"emelet", ""},          {"földszint", "földszint"}, {"pinceszint", "pinceszint"},
    {"tetőtér", "tetőtér"},     {"ttér", "tetőtér"},     {"alagsor", "alagsor"},     {"alags.", "alagsor"},
    {"em.", ""},                {"mfszt.", "magasföldszint"}, {"mfszt", "magasföldszint"}, {"mfsz.", "magasföldszint"},
    {"mfsz", "magasföldszint"}, {"fszt.", "földszint"},  {"fszt", "földszint"},      {"fsz.", "földszint"},
    {"fsz", "földszint"},       {"as.", "alagsor"},      {"al.", "alagsor"},         {"tt.", "tetőtér"},
    {"mf.", "magasföldszint"},  {"em ", ""},             {"/", ""},                  {"I.", ""},
    {"V.", ""},                 {"X.", ""}};

}  // namespace

// Converts character by character so that the length never changes; QString::toUpper may turn "ß"
// into "SS". Positions found in the uppercase copy are used to cut the original text, which works
// just because of this.
QString CimNagybetus(const QString& s) {
  QString u = s;
  for (QChar& c : u) c = c.toUpper();
  return u;
}

// Strips control characters as well as blanks, but not the no-break space, which CimSzetBontasa
// replaces beforehand.
QString CimTrim(const QString& s) {
  qsizetype a = 0, b = s.size();
  while (a < b && s.at(a).unicode() <= ' ') ++a;
  while (b > a && s.at(b - 1).unicode() <= ' ') --b;
  return s.mid(a, b - a);
}

// Drops a single closing punctuation mark but whole runs of leading ones: "12." becomes "12",
// while "12.," keeps its dot.
void CimReszTisztitas(QString& resz) {
  resz = CimTrim(resz);
  if (!resz.isEmpty() && QStringLiteral(".,/;").contains(resz.back())) resz.chop(1);
  for (QChar c : {QChar(','), QChar('.'), QChar('/'), QChar(';')})
    while (resz.startsWith(c)) resz.remove(0, 1);
  resz = CimTrim(resz);
}

// Case-insensitive search for the first occurrence. When nothing is found, pozicio is -1, hossz is
// 0 and resz keeps its old value, so callers can try keyword after keyword on the same field. The
// caller cuts the text at pozicio + hossz.
void CimKulcsszoKereses(const QString& szoveg, const QString& kulcsszo, const QString& ertek, QString& resz,
                        int& hossz, int& pozicio) {
  pozicio = int(CimNagybetus(szoveg).indexOf(CimNagybetus(kulcsszo)));
  hossz = 0;
  if (pozicio < 0) return;
  resz = ertek.isEmpty() ? CimTrim(szoveg.left(pozicio)) : ertek;
  hossz = int(kulcsszo.size());
}

namespace {

// The first keyword of the list found in the remaining text gives the part; the text is cut
// after it. False when none was found.
bool kulcsszoResz(QString& maradek, const QStringList& kulcsok, QString& resz) {
  for (const QString& k : kulcsok) {
    int hossz = 0, poz = -1;
    CimKulcsszoKereses(maradek, k, QString(), resz, hossz, poz);
    if (poz >= 0) {
      maradek = maradek.mid(poz + hossz);
      return true;
    }
  }
  return false;
}

}  // namespace

// For example "Petőfi u. 12. 2. em. 5. ajtó" gives name "Petőfi", type "u.", house number "12",
// floor "2" and door "5".
CimReszek CimSzetBontasa(const QString& irszBe, const QString& varosBe, const QString& utcaBe) {
  CimReszek r;
  QString irsz = irszBe, varos = varosBe, utca = utcaBe;
  // The searches below look for plain blanks, so a no-break space would hide word boundaries from
  // them.
  irsz.replace(QChar(0xA0), QChar(' '));
  varos.replace(QChar(0xA0), QChar(' '));
  utca.replace(QChar(0xA0), QChar(' '));
  irsz = CimTrim(irsz);

  const QString varosU = CimNagybetus(CimTrim(varos));
  // The second and third digits of a Budapest postcode are the district: "1117" gives "11" and
  // "1052" gives "5". Values outside 1 to 23 leave the district unset.
  if (irsz.size() == 4 && irsz.startsWith('1') &&
      (varosU == QStringLiteral("BUDAPEST") || varosU == QStringLiteral("BP") || varosU == QStringLiteral("BP."))) {
    bool ok = false;
    const int k = irsz.mid(1, 2).toInt(&ok);
    if (ok && k >= 1 && k <= 23) r.kerulet = QString::number(k);
  }

  const QString u = CimNagybetus(utca);
  int poz = -1, hossz = 0;
  bool vegen = false, helyrajzi = false;
  const QString eleje = u.left(5);
  // An address that starts this way has no street to split off; the whole text becomes the name
  // further down and the other steps are skipped.
  if (eleje == QStringLiteral("HRSZ:") || eleje == QStringLiteral("HRSZ.") || eleje == QStringLiteral("HRSZ ")) {
    r.kozteruletJellege = CimTrim(eleje);
    helyrajzi = true;
    poz = 0;
  } else {
    for (const QString& k : kozteruletTipusok()) {
      const QString ku = CimNagybetus(k);
      // An entry ending in "." or ":" needs no blank after it, so "Fő u.12" splits too. Other
      // entries must be a whole word, followed by a blank or ending the text, or "sor" would match
      // at the start of a longer word. hossz includes the surrounding blanks: in "Petőfi utca 12"
      // poz is 6 and hossz 6, leaving "12".
      if (k.endsWith('.') || k.endsWith(':')) {
        const qsizetype p = u.indexOf(QLatin1Char(' ') + ku);
        if (p >= 0) {
          poz = int(p);
          hossz = int(1 + k.size());
        }
      } else {
        qsizetype p = u.indexOf(QLatin1Char(' ') + ku + QLatin1Char(' '));
        if (p >= 0) {
          poz = int(p);
          hossz = int(2 + k.size());
        } else {
          p = u.indexOf(QLatin1Char(' ') + ku);
          if (p >= 0 && p + 1 + ku.size() == u.size()) {
            poz = int(p);
            hossz = int(1 + k.size());
            vegen = true;
          }
        }
      }
      if (poz >= 0) {
        r.kozteruletJellege = k;
        break;
      }
    }
    if (poz < 0) {
      // No keyword: the last blank before the first digit after the first blank.
      const qsizetype elsoSzokoz = utca.indexOf(' ');
      // "Kossuth Lajos 5" is cut at the blank before the 5, with the street type left unset.
      // Without a digit poz stays -1 and the whole text becomes the name.
      if (elsoSzokoz >= 0) {
        qsizetype utolsoSzokoz = elsoSzokoz;
        for (qsizetype i = elsoSzokoz; i < utca.size(); ++i) {
          if (utca.at(i) == ' ') utolsoSzokoz = i;
          if (utca.at(i).isDigit()) {
            poz = int(utolsoSzokoz);
            hossz = 1;
            break;
          }
        }
      }
    }
  }

  if (poz < 0 || helyrajzi) {
    r.kozteruletNeve = CimTrim(utca).isEmpty() ? QStringLiteral("-") : utca;
    return r;
  }
  r.kozteruletNeve = vegen ? utca.left(utca.size() - hossz) : utca.left(poz);
  if (CimTrim(r.kozteruletNeve).isEmpty()) r.kozteruletNeve = QStringLiteral("-");
  QString maradek = vegen ? QString() : utca.mid(poz + hossz);

  // House number: the first digit that does not follow a "/" of the same word, up to the first
  // blank or just after the first ".".
  qsizetype kezdet = -1;
  bool perJel = false;
  // In "A/2 12" the 2 is skipped because of the slash, the blank resets the flag, and the number
  // starts at 12.
  for (qsizetype i = 0; i < maradek.size(); ++i) {
    const QChar c = maradek.at(i);
    if (c == '/') perJel = true;
    else if (c == ' ') perJel = false;
    else if (c.isDigit() && !perJel) {
      kezdet = i;
      break;
    }
  }
  if (kezdet >= 0) {
    qsizetype veg = kezdet;
    while (veg < maradek.size() && maradek.at(veg) != ' ') {
      ++veg;
      if (maradek.at(veg - 1) == '.') break;
    }
    const QString mu = CimNagybetus(maradek);
    // A digit behind a building keyword belongs to a later part. In "A ép. 3. em." the house
    // number therefore stays unset and the 3 remains in the text for the floor.
    bool epuletElotte = false;
    for (const char* k : {" ÉPÜLET", " ÉP.", ".ÉP."}) {
      const qsizetype p = mu.indexOf(QString::fromUtf8(k));
      if (p >= 0 && p < kezdet) {
        epuletElotte = true;
        break;
      }
    }
    if (!epuletElotte) {
      r.hazszam = maradek.mid(kezdet, veg - kezdet);
      CimReszTisztitas(r.hazszam);
      maradek = maradek.mid(veg);
    }
  }

  for (const QString& k : kEpulet) {
    int h = 0, p = -1;
    CimKulcsszoKereses(maradek, k, QString(), r.epulet, h, p);
    if (p < 0) continue;
    // With nothing in front of the keyword, the building was swallowed by the house number: "12/B
    // épület" arrives as "12/B" and becomes building "B", number "12". The building must be read
    // before the number is shortened.
    if (CimTrim(maradek.left(p)).isEmpty() && r.hazszam.contains('/')) {
      r.epulet = r.hazszam.mid(r.hazszam.indexOf('/') + 1);
      r.hazszam = r.hazszam.left(r.hazszam.indexOf('/'));
    }
    CimReszTisztitas(r.epulet);
    maradek = maradek.mid(p + h);
    break;
  }
  if (kulcsszoResz(maradek, kLepcsohaz, r.lepcsohaz)) CimReszTisztitas(r.lepcsohaz);
  for (const SzintKulcs& k : kSzint) {
    int h = 0, p = -1;
    CimKulcsszoKereses(maradek, QString::fromUtf8(k.kulcs), QString::fromUtf8(k.ertek), r.szint, h, p);
    if (p < 0) continue;
    CimReszTisztitas(r.szint);
    maradek = maradek.mid(p + h);
    break;
  }
  maradek = CimTrim(maradek);
  if (!maradek.isEmpty()) {
    // Whatever no earlier step consumed becomes the door, in uppercase: "5. ajtó" ends as "5".
    r.ajto = CimNagybetus(maradek).remove(QStringLiteral("AJTÓ"));
    CimReszTisztitas(r.ajto);
  }
  return r;
}
