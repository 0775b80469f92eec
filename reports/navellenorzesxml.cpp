/*
 * Selects issued invoices from the database and writes them, with their lines, parties and VAT
 * totals, as one XML file. ShowEljaras sets the mode and the offered pads; SzamlakFeladasaOk then
 * turns the filters into a query, loads the headers into szamlak_ and the lines into tetelek_, and
 * passes on to XMLKeszit. That calls szamlaIr for each invoice, which delegates the parties to
 * helpers. All output collects in one Iro buffer, so the order of the calls is the order of the
 * elements, and the file is replaced only after the whole text is ready.
 */
#include "reports/navellenorzesxml.h"

#include <QSaveFile>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

#include "core/common.h"
#include "core/common_kerekites.h"
#include "core/sqlhelpers.h"
#include "platform/db/connection.h"
#include "reports/cimbontas.h"
#include "reports/feladasvalasztas.h"
#include "core/rtfszoveg.h"
#include "taxreport/navonlineszamla.h"
#include "core/dmunit.h"

namespace {

const QStringList kAdoszamCimkek{"Adószám",     "Tax number", "Steuernummer", "Numéro de taxation",
                                 "Partita IVA", "Cod fiscal", "Daňové ID",    "Porezni broj"};
// Some of these contain a plain tax number label, as "Partita IVA comunitaria" contains "Partita
// IVA", so this list has to be searched before kAdoszamCimkek.
const QStringList kEuCimkek{"Eu adószám",     "EU tax number",   "EU-Steuernummer", "Numéro intracommunautaire",
                            "Partita IVA comunitaria", "NIF comunitario", "Cod fiscal EU",
                            "Číslo IČ DPH pre EU",     "Porezni broj EU", "VAT UE"};
const QStringList kNyilvCimkek{"Nyilvántartásiszám", "Nyilvántartási szám", "Nyilván. szám",
                               "Nyilvánt. szám",     "Nyilv. szám",         "Ny.sz.",
                               "Nysz.",              "EV szám",             "EV-szám"};

// A NULL column comes back as empty text here and as 0 from N. The left joins of the query make
// this an ordinary case.
QString S(const QSqlRecord& r, const char* mezo) { return r.value(QString::fromLatin1(mezo)).toString(); }
double N(const QSqlRecord& r, const char* mezo) { return r.value(QString::fromLatin1(mezo)).toDouble(); }
QDate D(const QSqlRecord& r, const char* mezo) { return DatumIdoErtek(r.value(QString::fromLatin1(mezo))).date(); }
QString U(const QString& s) { return CimNagybetus(s); }
// CRLF is replaced before the lone CR, otherwise one line end would count as two: "a\r\nb\rc"
// gives a, b, c. Empty text gives one empty line, so the result is never an empty list.
QStringList sorok(const QString& s) {
  QString t = s;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
  return t.split('\n');
}

// Every value of the data: XML-escaped; characters that XML 1.0 cannot carry are dropped.
QByteArray xmlSzoveg(const QString& s) {
  QString o;
  o.reserve(s.size());
  for (QChar c : s) {
    switch (c.unicode()) {
      case '&': o += QStringLiteral("&amp;"); break;
      case '<': o += QStringLiteral("&lt;"); break;
      case '>': o += QStringLiteral("&gt;"); break;
      case '"': o += QStringLiteral("&quot;"); break;
      case '\'': o += QStringLiteral("&apos;"); break;
      default:
        // Tab and line feed are kept, a carriage return becomes a space and the other control
        // characters vanish.
        if (c.unicode() >= 0x20 || c == '\t' || c == '\n') o += c;
        else if (c == '\r') o += ' ';
    }
  }
  return o.toUtf8();
}

// Two decimals with a decimal point. szamlaIr compares this text with kAfaTartalmak, so a change
// of format here would also stop those matches.
QByteArray osszeg(double v) { return VesszoPontra(SzamFormazEgyszeru(2, v)).toLatin1(); }

// Collects the indented XML in memory. It does not check nesting: each nyit needs a zar with the
// same tag, or the indentation and the document structure go wrong.
class Iro {
 public:
  void sor(const QByteArray& s) { out_ += QByteArray(2 * melyseg_, ' ') + s + "\r\n"; }
  void nyit(const char* tag) {
    sor(QByteArray("<") + tag + ">");
    ++melyseg_;
  }
  void zar(const char* tag) {
    // Lowered before writing, so that the closing tag lines up with its opening tag.
    --melyseg_;
    sor(QByteArray("</") + tag + ">");
  }
  // Writes the value as it is. Text from the database has to go through szoveg, which escapes it;
  // this one is for constants and formatted numbers.
  void elem(const char* tag, const QByteArray& ertek) { sor(QByteArray("<") + tag + ">" + ertek + "</" + tag + ">"); }
  void szoveg(const char* tag, const QString& s) { elem(tag, xmlSzoveg(s)); }
  void szam(const char* tag, double v) { elem(tag, osszeg(v)); }
  void datum(const char* tag, const QDate& d) { elem(tag, ISODatum(d).toLatin1()); }
  // For the root element, whose attributes nyit cannot write.
  void beljebb() { ++melyseg_; }
  QByteArray& adat() { return out_; }

 private:
  QByteArray out_;
  int melyseg_ = 0;
};

// Working copy of one party, filled either from separate address columns or from the free-text
// memo, then cleaned up before writing.
struct Fel {
  QString irsz, varos, utca, adoszam, euAdoszam, nyilv;
};

// Postcode, town and street name are written even when empty, so callers put their placeholders in
// first. The remaining parts appear only if the split found them.
void cimIr(Iro& w, const QString& irsz, const QString& varos, const QString& utca) {
  const CimReszek c = CimSzetBontasa(irsz, varos, utca);
  w.nyit("cim");
  w.szoveg("iranyitoszam", irsz);
  w.szoveg("telepules", varos);
  if (!c.kerulet.isEmpty()) w.szoveg("kerulet", c.kerulet);
  w.szoveg("kozterulet_neve", c.kozteruletNeve);
  if (!c.kozteruletJellege.isEmpty()) w.szoveg("kozterulet_jellege", c.kozteruletJellege);
  if (!c.hazszam.isEmpty()) w.szoveg("hazszam", c.hazszam);
  if (!c.epulet.isEmpty()) w.szoveg("epulet", c.epulet);
  if (!c.lepcsohaz.isEmpty()) w.szoveg("lepcsohaz", c.lepcsohaz);
  if (!c.szint.isEmpty()) w.szoveg("szint", c.szint);
  if (!c.ajto.isEmpty()) w.szoveg("ajto", c.ajto);
  w.zar("cim");
}

// Tax numbers of a data memo's lines: the community number first (its label then taken out of
// the line, so that "Eu adószám:" is not also read as "Adószám:"), then the tax number.
void adoszamokKeresese(QString sor, QString& eu, QString& ado, QString* nyilv) {
  // Each result is searched for only while it is empty, so the first line that yields a value
  // wins, and a caller can switch off a search by passing in some text. nyilv may be null when no
  // registration number is wanted.
  if (nyilv && nyilv->isEmpty()) {
    for (const QString& l : kNyilvCimkek) {
      *nyilv = CimTrim(TNavUnit::GetAdoszamFromString(sor, l, false));
      if (!nyilv->isEmpty()) break;
    }
  }
  if (eu.isEmpty()) {
    for (const QString& l : kEuCimkek) {
      eu = TNavUnit::GetAdoszamFromString(sor, l, true);
      if (!eu.isEmpty()) {
        // sor is a copy, so the cut lasts for this call only. "Eu adószám: X" becomes ": X", in
        // which the plain label is no longer found.
        const qsizetype p = sor.indexOf(l, 0, Qt::CaseInsensitive);
        if (p >= 0) sor.remove(p, l.size());
        break;
      }
    }
  }
  if (ado.isEmpty()) {
    for (const QString& l : kAdoszamCimkek) {
      ado = CimTrim(TNavUnit::GetAdoszamFromString(sor, l, false));
      if (!ado.isEmpty()) break;
    }
  }
}

// Postcode and town of a postcode line ("7621 Pécs, Baranya").
void irszVaros(const QString& sor, QString& irsz, QString& varos) {
  // A line without a space yields neither value, and the defaults of the callers take over.
  const qsizetype b = sor.indexOf(' ');
  irsz = b < 0 ? QString() : sor.left(b);
  QString maradek = b < 0 ? QString() : sor.mid(b + 1);
  if (maradek.contains(',')) maradek = maradek.left(maradek.indexOf(','));
  varos = CimTrim(maradek);
}

// Anything under four characters counts as no postcode: "762" becomes "0000". Longer text is cut
// to ten characters.
QString irszIgazitas(const QString& irsz) { return irsz.size() < 4 ? QStringLiteral("0000") : CimTrim(irsz.left(10)); }

// Writes the issuer. Values come from the separate columns or from the memo, then from the company
// settings, and finally from fixed placeholders, since the tax number and address are written in
// any case.
void kiallitoIr(Iro& w, const QSqlRecord& r) {
  Fel f;
  const QStringList ls = sorok(S(r, "KIALLITOADATOK"));
  if (S(r, "KIALLADATOK") == QStringLiteral("T")) {
    f.irsz = S(r, "KIALL_IRSZ");
    f.varos = S(r, "KIALL_VAROS");
    f.utca = S(r, "KIALL_UTCA");
    f.adoszam = S(r, "KIALL_ADOSZAM");
    f.euAdoszam = S(r, "KIALL_EUADOSZAM");
    for (const QString& sor : ls) {
      // The dashes make both numbers look already found, so that only the registration number is
      // taken from the memo; the other two came from the columns above.
      QString eu = QStringLiteral("-"), ado = QStringLiteral("-");
      adoszamokKeresese(sor, eu, ado, &f.nyilv);
    }
  } else {
    // When a second name line is set, the address starts one line lower in the memo: postcode line
    // at index 1 and street at 2, instead of 0 and 1.
    const int s = BeallitasOlvas(QStringLiteral("CEGNEV_MASODIK_SOR"), QString()).isEmpty() ? 0 : 1;
    if (s < ls.size()) irszVaros(ls.at(s), f.irsz, f.varos);
    if (s + 1 < ls.size()) f.utca = CimTrim(ls.at(s + 1));
    for (const QString& sor : ls) adoszamokKeresese(sor, f.euAdoszam, f.adoszam, &f.nyilv);
  }
  // Fewer than eight characters is treated as no tax number, which lets the company setting step
  // in below.
  if (f.adoszam.size() < 8) f.adoszam.clear();
  f.adoszam = CimTrim(f.adoszam.left(20));
  f.euAdoszam = CimTrim(f.euAdoszam.left(20));
  // Has to precede irszIgazitas, which turns an empty postcode into "0000" and would leave nothing
  // for the setting to fill.
  if (f.irsz.isEmpty()) f.irsz = CimTrim(BeallitasOlvas(QStringLiteral("CEG_IRSZ"), QString()));
  f.irsz = irszIgazitas(f.irsz);
  if (f.varos.isEmpty()) f.varos = CimTrim(BeallitasOlvas(QStringLiteral("CEG_VAROS"), QString()));
  if (f.varos.isEmpty()) f.varos = QStringLiteral("-");
  if (f.utca.isEmpty()) f.utca = BeallitasOlvas(QStringLiteral("CEG_CIM"), QString());
  if (f.adoszam.isEmpty()) {
    f.adoszam = CimTrim(BeallitasOlvas(QStringLiteral("CEG_ADOSZAM"), QString()));
    if (f.adoszam.size() < 8) f.adoszam = QStringLiteral("00000000");
  }
  const QString nev = S(r, "KIALLITONEV");
  const QString nevU = U(nev);
  w.nyit("szamlakibocsato");
  w.szoveg("adoszam", f.adoszam);
  if (!f.euAdoszam.isEmpty()) w.szoveg("kozadoszam", f.euAdoszam);
  if (nevU.contains(QStringLiteral(" (KISADÓZÓ)"))) w.elem("kisadozo", "true");
  w.szoveg("nev", nev);
  cimIr(w, f.irsz, f.varos, f.utca);
  // The short forms count only at the end of the name, because " EV" inside it may begin another
  // word, as in "X EVEZŐS KFT". The longer forms are searched anywhere.
  if (nevU.contains(QStringLiteral(" E.V.")) || nevU.contains(QStringLiteral(" EGYÉNI VÁLLALKOZÓ")) ||
      nevU.endsWith(QStringLiteral(" EV.")) || nevU.endsWith(QStringLiteral(" EV"))) {
    w.elem("egyeni_vallalkozo", "true");
    w.szoveg("ev_nyilv_tart_szam", f.nyilv.isEmpty() ? QStringLiteral("-") : f.nyilv);
    w.szoveg("ev_neve", nev);
  }
  w.zar("szamlakibocsato");
}

// Writes the buyer. Unlike the issuer there are no settings to fall back on: postcode, town and
// street get placeholders, while a tax number that is too short is left out.
void vevoIr(Iro& w, const QSqlRecord& r) {
  Fel f;
  if (S(r, "VEVOADATOK") == QStringLiteral("T")) {
    f.irsz = S(r, "VEVO_IRSZ");
    f.varos = S(r, "VEVO_VAROS");
    f.utca = S(r, "VEVO_UTCA");
    f.adoszam = S(r, "VEVO_ADOSZAM");
    f.euAdoszam = S(r, "VEVO_EUADOSZAM");
  } else {
    const QStringList ls = sorok(S(r, "UGYFELADATOK"));
    if (!ls.isEmpty()) irszVaros(ls.at(0), f.irsz, f.varos);
    if (ls.size() > 1) f.utca = CimTrim(ls.at(1));
    for (const QString& sor : ls) adoszamokKeresese(sor, f.euAdoszam, f.adoszam, nullptr);
  }
  f.irsz = irszIgazitas(f.irsz);
  if (f.varos.isEmpty()) f.varos = QStringLiteral("-");
  if (f.utca.isEmpty()) f.utca = QStringLiteral("-");
  if (f.adoszam.size() < 8) f.adoszam.clear();
  // A number that does not begin with two digits carries a country prefix: "DE123456789" moves to
  // the community field, unless that already has a value.
  if (f.adoszam.size() > 2 && f.euAdoszam.isEmpty() && (!f.adoszam.at(0).isDigit() || !f.adoszam.at(1).isDigit())) {
    f.euAdoszam = f.adoszam;
    f.adoszam.clear();
  }
  f.adoszam = CimTrim(f.adoszam.left(20));
  f.euAdoszam = CimTrim(f.euAdoszam.left(20));
  w.nyit("vevo");
  // Tested after trimming and cutting. The community number has had no length check before this
  // point, so a value of seven characters or fewer is dropped here.
  if (f.adoszam.size() > 7) w.szoveg("adoszam", f.adoszam);
  if (f.euAdoszam.size() > 7) w.szoveg("kozadoszam", f.euAdoszam);
  w.szoveg("nev", S(r, "UGYFELNEV"));
  cimIr(w, f.irsz, f.varos, f.utca);
  w.zar("vevo");
}

// Writes the financial representative named in the issuer's memo. Lines are skipped until the
// label is met; later ones supply the tax number and address. Unless name, number and address are
// all found, no element is written.
void kepviseloIr(Iro& w, const QSqlRecord& r) {
  const QString adatok = S(r, "KIALLITOADATOK");
  if (!U(adatok).contains(QStringLiteral("PÉNZÜGYI KÉPVISELŐ"))) return;
  QString nev, adoszam, cim;
  bool kovetkezoANev = false;
  for (const QString& sor : sorok(adatok)) {
    if (nev.isEmpty()) {
      if (U(KarakterElott(sor, ':')) == QStringLiteral("PÉNZÜGYI KÉPVISELŐ")) {
        nev = CimTrim(KarakterUtan(sor, ':'));
        if (nev.isEmpty()) {
          // The label stood alone, so the name is expected on the next line. The placeholder ends
          // the search for the label and is then overwritten; if no line follows, the empty tax
          // number stops the output below.
          nev = QStringLiteral("<ISMERETLEN>");
          kovetkezoANev = true;
        }
      }
      continue;
    }
    if (kovetkezoANev) {
      nev = sor;
      kovetkezoANev = false;
      continue;
    }
    // Depends on earlier lines: the first one mentioning a tax number supplies it, and the first
    // one left over is taken as the address, with or without its own label.
    if (adoszam.isEmpty() && U(sor).contains(QStringLiteral("ADÓSZÁM"))) {
      adoszam = CimTrim(KarakterUtan(sor, ':'));
    } else if (cim.isEmpty()) {
      cim = U(sor).contains(QStringLiteral("CÍM")) ? CimTrim(KarakterUtan(sor, ':')) : CimTrim(sor);
    }
  }
  if (adoszam.isEmpty() || nev.isEmpty() || cim.isEmpty()) return;
  QString irsz, varos, utca;
  // "1011 Budapest, Fő utca 1" splits into postcode 1011, town Budapest and the rest as street.
  // Without a comma the whole text is the street, and postcode and town get placeholders.
  if (cim.contains(',')) {
    const QString eleje = cim.left(cim.indexOf(','));
    const qsizetype b = eleje.indexOf(' ');
    irsz = b < 0 ? eleje : eleje.left(b);
    varos = b < 0 ? QString() : eleje.mid(b + 1);
    utca = cim.mid(cim.indexOf(',') + 1);
  } else {
    utca = cim;
  }
  irsz = irsz.isEmpty() ? QStringLiteral("0000") : CimTrim(irsz.left(10));
  if (varos.isEmpty()) varos = QStringLiteral("-");
  adoszam = CimTrim(adoszam.left(20));
  w.nyit("kepviselo");
  if (adoszam.size() > 7) w.szoveg("adoszam", adoszam);
  w.szoveg("nev", nev);
  cimIr(w, irsz, varos, utca);
  w.zar("kepviselo");
}

// One row of the VAT summary, keyed by afakod and not by the rate, so two codes with the same rate
// stay separate.
struct AfaCsoport {
  int afakod;
  double netto = 0, afa = 0, kulcs = 0;
};

// Zero, an invalid date or empty text means that the value was not found in the line's comment.
struct Jarmu {
  QDate forgalomba;
  double henger = 0, teljesitmeny = 0, tavolsag = 0, tomeg = 0, orak = 0, hossz = 0, hajozott = 0;
  bool legiKer = false;
  QString tevekenyseg;
};

// Reads vehicle data from a line's comment, one value per text line after the colon, and writes it
// as a road, air or water vehicle according to which values are complete.
void jarmuIr(Iro& w, const QString& megjegyzes) {
  Jarmu j;
  for (const QString& sor : sorok(megjegyzes)) {
    const QString u = U(sor);
    const QString ertek = KarakterUtan(sor, ':');
    // The first matching branch takes the line and the rest are not tried, so the order of the
    // tests matters where a line holds several key words.
    if (u.contains(QStringLiteral("ELSŐ FORG"))) {
      // The date must be in the program's short date format. If it cannot be read, the whole
      // vehicle block is omitted below.
      const QDate d = QDate::fromString(CimTrim(ertek), RovidDatumFormatum());
      if (d.isValid()) j.forgalomba = d;
    } else if (u.contains(QStringLiteral("HENGER ŰRTARALOM")) || u.contains(QStringLiteral("CCM")) || u.contains(QStringLiteral("CM3")) ||
               u.contains(QStringLiteral("KÖBCENTI"))) {
      j.henger = SzamKinyerese(ertek);
    } else if (u.contains(QStringLiteral("TELJESÍTMÉNY")) && u.contains(QStringLiteral("KW"))) {
      j.teljesitmeny = SzamKinyerese(ertek);
    } else if (u.contains(QStringLiteral("MEGTETT TÁVOLSÁG")) || u.contains(QStringLiteral("FUTOTT")) ||
               u.contains(QStringLiteral("KILOMÉTER")) || u.contains(QStringLiteral("KM."))) {
      j.tavolsag = SzamKinyerese(ertek);
    } else if (u.contains(QStringLiteral("TELJES FELSZÁLLÁSI TÖMEG"))) {
      j.tomeg = SzamKinyerese(ertek);
    } else if (u.contains(QStringLiteral("LÉGI KERESKEDELEM")) || u.contains(QStringLiteral("LÉGI KERESKEDELMI"))) {
      j.legiKer = true;
    } else if (u.contains(QStringLiteral("REPÜLT ÓRÁK"))) {
      j.orak = SzamKinyerese(ertek);
    } else if (u.contains(QStringLiteral("HOSSZ"))) {
      j.hossz = SzamKinyerese(ertek);
    } else if (u.contains(QStringLiteral("TEVÉKENYSÉG"))) {
      j.tevekenyseg = CimTrim(ertek);
    } else if (u.contains(QStringLiteral("HAJÓZOTT ÓRÁK"))) {
      j.hajozott = SzamKinyerese(ertek);
    }
  }
  if (!j.forgalomba.isValid()) return;
  // At most one kind is written, tested in the order road, air, water. Engine size, power and
  // distance must all be positive for a road vehicle; a partly filled set falls through to the
  // next kind.
  if (j.henger > 0 && j.teljesitmeny > 0 && j.tavolsag > 0) {
    w.nyit("kozl_eszk_inf");
    w.nyit("foldikozl");
    w.szam("hengerur", j.henger);
    w.szam("teljesitmeny", j.teljesitmeny);
    w.datum("forgba_datum", j.forgalomba);
    w.szam("futottkm", j.tavolsag);
    w.zar("foldikozl");
    w.zar("kozl_eszk_inf");
  } else if (j.tomeg > 0 && j.orak > 0) {
    w.nyit("kozl_eszk_inf");
    w.nyit("legikozl");
    w.szam("felsztomeg", j.tomeg);
    if (j.legiKer) w.elem("legiker", "true");
    w.datum("forgba_datum", j.forgalomba);
    w.szam("repultora", j.orak);
    w.zar("legikozl");
    w.zar("kozl_eszk_inf");
  } else if (j.hossz > 0 && !j.tevekenyseg.isEmpty() && j.hajozott > 0) {
    w.nyit("kozl_eszk_inf");
    w.nyit("vizikozl");
    w.szam("hajo_hossz", j.hossz);
    w.szoveg("vizitev", j.tevekenyseg);
    w.datum("forgba_datum", j.forgalomba);
    w.szam("hajozott_ora", j.hajozott);
    w.zar("vizikozl");
    w.zar("kozl_eszk_inf");
  }
}

// The VAT-content percentages the format accepts (27 %, 18 % and 5 % rates).
const QList<QByteArray> kAfaTartalmak{"21.26", "15.25", "4.76"};

// In capitals because it is compared with texts already passed through U().
const QString kNeta = QStringLiteral("A NÉPEGÉSZSÉGÜGYI TERMÉKADÓ KÖTELEZETTSÉG AZ ELADÓT TERHELI");

// Writes one invoice. The loop over the lines both writes them and gathers VAT groups, flags and
// the deposit sum, which the clauses and the summary after it need; those parts therefore cannot
// be moved ahead of the loop.
void szamlaIr(Iro& w, const QSqlRecord& r, const QList<QSqlRecord>& tetelek) {
  // For type E the VAT rate, the VAT groups and the net and VAT totals are left out; its lines may
  // carry the VAT content instead.
  const bool e = S(r, "TIPUSINFO") == QStringLiteral("E");
  const QString jelzo = S(r, "HIVATKOZASJELZO");
  w.nyit("szamla");
  w.nyit("fejlec");
  w.szoveg("szlasorszam", S(r, "SZAMLASZAM"));
  // The reference mark takes precedence over the type: S gives 4 and H gives 3 even on a type E
  // invoice. Without either mark, E gives 2 and the rest 1.
  w.elem("szlatipus", jelzo == QStringLiteral("S") ? "4" : jelzo == QStringLiteral("H") ? "3" : e ? "2" : "1");
  w.datum("szladatum", D(r, "KELT"));
  w.datum("teljdatum", D(r, "TELJESITES"));
  w.zar("fejlec");
  kiallitoIr(w, r);
  vevoIr(w, r);
  kepviseloIr(w, r);

  QList<AfaCsoport> csoportok;
  bool neta = false, fordAdo = false, mentes = false;
  double betetDij = 0;
  for (const QSqlRecord& t : tetelek) {
    const QString megj = S(t, "MEGJEGYZES");
    const QString megjU = U(megj);
    const QString nev = S(t, "TERMEKNEV");
    const QString nevU = U(nev);
    if (!e) {
      const int kod = t.value(QStringLiteral("AFAKOD")).toInt();
      // Groups keep the order in which their codes first appear: lines with codes 3, 1, 3 give two
      // groups, 3 and then 1, with both lines of code 3 summed in the first.
      qsizetype i = 0;
      while (i < csoportok.size() && csoportok.at(i).afakod != kod) ++i;
      if (i == csoportok.size() && csoportok.size() < 100) csoportok.append(AfaCsoport{kod});
      if (i < csoportok.size()) {
        csoportok[i].netto += N(t, "NETTO");
        csoportok[i].afa += N(t, "AFA");
        csoportok[i].kulcs = N(t, "KULCS");
      }
    }
    if (megjU.contains(kNeta)) neta = true;
    if (nevU.contains(QStringLiteral("BETÉTDÍJ"))) betetDij += N(t, "BRUTTO");
    // The else keeps a zero-rate FAD line from also being reported as exempt. A line with no
    // matching VAT record has rate 0 from the query and counts as exempt.
    if (U(S(t, "AFAKULCSROVIDNEV")) == QStringLiteral("FAD")) fordAdo = true;
    else if (N(t, "KULCS") == 0) mentes = true;

    w.nyit("termek_szolgaltatas_tetelek");
    w.szoveg("termeknev", nev);
    // The long Ő is replaced so that both "Előleg" and "Eloleg" are recognised. The word must
    // start the name or follow a space; the value written is 1 when the line has VAT and 2
    // otherwise.
    const QString elolegU = QString(nevU).replace(QChar(0x150), QChar('O'));
    if (elolegU.startsWith(QStringLiteral("ELOLEG")) || elolegU.contains(QStringLiteral(" ELOLEG")))
      w.elem("eloleg", N(t, "AFA") > 0 ? "1" : "2");
    const QString vtsz = CimTrim(S(t, "VTSZ"));
    if (!vtsz.isEmpty()) w.szoveg("besorszam", vtsz);
    w.szam("menny", N(t, "MENNYISEG"));
    // The format demands a unit: a line without one gets the format's own placeholder.
    const QString mee = CimTrim(S(t, "MEE"));
    w.szoveg("mertekegys", mee.isEmpty() ? QStringLiteral("-") : mee);
    // The second test keeps a note saying that the line contains no mediated service from setting
    // the flag.
    if (megjU.contains(QStringLiteral("KÖZVETÍTETT SZOLGÁLTATÁS")) && !megjU.contains(QStringLiteral("NEM TARTALMAZ")))
      w.elem("kozv_szolgaltatas", "true");
    w.szam("nettoar", N(t, "NETTO"));
    w.szam("nettoegysar", N(t, "EGYSEGARNETTO"));
    if (!e) w.szam("adokulcs", N(t, "KULCS"));
    w.szam("adoertek", N(t, "AFA"));
    if (e) {
      // The VAT content is one of the format's listed values; a line without VAT (or of a rate
      // the format does not list) goes without the optional element.
      const QByteArray tartalom = osszeg(N(t, "KULCS") / (N(t, "KULCS") + 100) * 100);
      // A rate of 27 gives 27 / 127 * 100 = 21.2598, formatted as 21.26; 18 gives 15.25 and 5
      // gives 4.76. The comparison is made on the formatted text, so rounding differences in the
      // double do not matter.
      if (kAfaTartalmak.contains(tartalom)) w.elem("szazalekertek", tartalom);
    }
    w.szam("bruttoar", N(t, "BRUTTO"));
    // Called before the line's closing tag, since the vehicle block belongs inside the line. The
    // condition matches jarmuIr, which writes nothing without a first registration date.
    if (megjU.contains(QStringLiteral("ELSŐ FORG"))) jarmuIr(w, megj);
    w.zar("termek_szolgaltatas_tetelek");
  }

  if (jelzo == QStringLiteral("H") || jelzo == QStringLiteral("S")) {
    w.nyit("modosito_szla");
    w.szoveg("eredeti_sorszam", S(r, "HIVATKOZASISZAM"));
    w.zar("modosito_szla");
  }

  const QString kiallU = U(S(r, "KIALLITOADATOK"));
  // Converted from RTF to plain text first, because formatting codes inside a phrase would prevent
  // it from being found.
  const QString felsoU = U(RtfSimaSzoveg(S(r, "FELSOMEGJEGYZES")));
  const QString alsoU = U(RtfSimaSzoveg(S(r, "ALSOMEGJEGYZES")));
  QList<QByteArray> zaradekok;
  // The clauses are collected first so that the enclosing element is opened only if there is at
  // least one. The value is not escaped, so it has to be a constant or a number.
  auto zaradek = [&](const char* tag, const QByteArray& v) {
    zaradekok << QByteArray("<") + tag + ">" + v + "</" + tag + ">";
  };
  const QString penzforg = QStringLiteral("PÉNZFORGALMI ELSZÁMOLÁS");
  if (kiallU.contains(penzforg) || felsoU.contains(penzforg) || alsoU.contains(penzforg)) zaradek("penzforgelsz", "true");
  const QString onszamla = QStringLiteral("ÖNSZÁMLÁZÁS");
  if (kiallU.contains(onszamla) || U(S(r, "UGYFELADATOK")).contains(onszamla) || felsoU.contains(onszamla) ||
      alsoU.contains(onszamla))
    zaradek("onszamla", "true");
  if (fordAdo) zaradek("ford_ado", "true");
  if (mentes) zaradek("adoment_hiv", "true");
  static const char* kulonbozet[] = {"KÜLÖNBÖZET SZERINTI SZABÁLYOZÁS - UTAZÁSI IRODÁK",
                                     "KÜLÖNBÖZET SZERINTI SZABÁLYOZÁS - HASZNÁLT CIKKEK",
                                     "KÜLÖNBÖZET SZERINTI SZABÁLYOZÁS - MŰALKOTÁSOK",
                                     "KÜLÖNBÖZET SZERINTI SZABÁLYOZÁS - GYŰJTEMÉNYDARABOK ÉS RÉGISÉGEK"};
  // The position in the table is the code: a match on the second text writes 2. The search ends at
  // the first match, so an invoice gets one such clause at most.
  for (int i = 0; i < 4; ++i) {
    const QString k = QString::fromUtf8(kulonbozet[i]);
    if (felsoU.contains(k) || alsoU.contains(k)) {
      zaradek("kulonb_szer_szab", QByteArray::number(i + 1));
      break;
    }
  }
  if (neta || felsoU.contains(kNeta) || alsoU.contains(kNeta)) zaradek("neta", "true");
  // Gross amounts are summed with their sign, so deposits charged and returned in equal value
  // cancel out and no element is written.
  if (betetDij != 0) zaradek("betet_dij", osszeg(betetDij));
  if (!zaradekok.isEmpty()) {
    w.nyit("zaradekok");
    for (const QByteArray& z : zaradekok) w.sor(z);
    w.zar("zaradekok");
  }

  w.nyit("nem_kotelezo");
  if (D(r, "ESEDEKESSEG").isValid()) w.datum("fiz_hatarido", D(r, "ESEDEKESSEG"));
  // An invoice whose payment method is gone is still exported, without the optional name.
  if (!S(r, "FIZMODMEGNEVEZES").isEmpty()) w.szoveg("fiz_mod", S(r, "FIZMODMEGNEVEZES"));
  w.elem("penznem", "Ft");
  w.zar("nem_kotelezo");

  w.nyit("osszesites");
  if (!e) {
    for (const AfaCsoport& c : csoportok) {
      w.nyit("afarovat");
      w.szam("nettoar", c.netto);
      w.szam("adokulcs", c.kulcs);
      w.szam("adoertek", c.afa);
      // Each part is rounded before adding, so that the gross equals the sum of the two figures
      // printed above it. With 10.004 and 2.004 this gives 12.00, while rounding the raw sum would
      // print 12.01.
      w.szam("bruttoar", Kerekites(2, c.netto) + Kerekites(2, c.afa));
      w.zar("afarovat");
    }
  }
  w.nyit("vegosszeg");
  // The totals come from the invoice header and are not recalculated from the groups.
  if (!e) {
    w.szam("nettoarossz", N(r, "NETTO"));
    w.szam("afaertekossz", N(r, "AFA"));
  }
  w.szam("bruttoarossz", N(r, "BRUTTO"));
  w.zar("vegosszeg");
  w.zar("osszesites");
  w.zar("szamla");
}

}  // namespace

TNavEllenorzes::TNavEllenorzes(db::Connection& kapcsolat) : c_(kapcsolat) {}

// Prepares a run. An invoice number makes it silent, which suppresses the progress display and the
// query warnings. The list of pads is read from the database only in mode 0, where the user can
// choose from it.
void TNavEllenorzes::ShowEljaras(int mod, const QString& szamlaszam) {
  Mod = mod;
  Szamlaszam = szamlaszam;
  Csendes = !szamlaszam.isEmpty();
  Elotagok = QStringList{ElotagMinden()};
  if (mod == 0) {
    const QString tipus = QStringLiteral(" AND TIPUSINFO IN ('G','E')");
    // A number of exactly ten characters has no prefix; the entry for such invoices is offered
    // only if at least one exists.
    if (RekordokSzama(c_, QStringLiteral("ID"), QStringLiteral("SZAMLA"),
                      QStringLiteral("length(SZAMLASZAM) = 10") + tipus) > 0)
      Elotagok << ElotagNelkul();
    if (auto q = c_.select(QStringLiteral("SELECT DISTINCT substr(SZAMLASZAM, 1, 7) AS E FROM SZAMLA "
                                          "WHERE length(SZAMLASZAM) > 10") + tipus + QStringLiteral(" ORDER BY 1"))) {
      while (q->next()) {
        const QString eleje = q->value(0).toString();
        // The slash shows the length of the prefix: "AB1234/" has it in seventh place and gives
        // "AB", while "A1234/5" gives "A". Many of these seven-character beginnings share a
        // prefix, hence the check for duplicates.
        const QString elotag = eleje.size() >= 7 && eleje.at(6) == '/' ? eleje.left(2) : eleje.left(1);
        if (!Elotagok.contains(elotag)) Elotagok << elotag;
      }
    }
  }
  Elotag = ElotagMinden();
}

// Runs the query and loads everything before writing. The earlier results are cleared first, since
// the window can start the export repeatedly, once for each pad.
bool TNavEllenorzes::SzamlakFeladasaOk() {
  szamlak_.clear();
  tetelek_.clear();
  SzamlakSzama = 0;
  // Values are bound by position, so each condition must append its value in the same order as its
  // question mark enters the text.
  QVariantList ertekek;
  QString feltetel = QStringLiteral("S.TIPUSINFO IN ('G','E')");
  // A given number is the sole filter besides the invoice type; dates, number range and pad are
  // then ignored.
  if (!Szamlaszam.isEmpty()) {
    feltetel += QStringLiteral(" AND S.SZAMLASZAM = ?");
    ertekek << Szamlaszam;
  } else {
    feltetel += DatumTartomanyFeltetel(QStringLiteral("S.KELT"), kelttol, keltig, ertekek);
    feltetel += DatumTartomanyFeltetel(QStringLiteral("S.TELJESITES"), teljesitestol, teljesitesig, ertekek);
    bool ok = false;
    // Empty text does not convert, so ok stays false and this end of the range is open. Leading
    // zeros do not matter: "000123" becomes 123.
    const int tol = szamlasorszamtol.toInt(&ok);
    if (ok) {
      feltetel += QStringLiteral(" AND S.SZAMLASORSZAM >= ?");
      ertekek << tol;
    }
    const int ig = szamlasorszamig.toInt(&ok);
    if (ok) {
      feltetel += QStringLiteral(" AND S.SZAMLASORSZAM <= ?");
      ertekek << ig;
    }
    if (Elotag == ElotagNelkul()) {
      feltetel += QStringLiteral(" AND length(S.SZAMLASZAM) = 10");
    } else if (Elotag != ElotagMinden() && !Elotag.isEmpty()) {
      // Exactly this pad: "A" must not take the numbers of pad "AB".
      feltetel += QStringLiteral(" AND length(S.SZAMLASZAM) = ? AND substr(S.SZAMLASZAM, 1, ?) = ?");
      // Three values for the three question marks. Pad "A" binds 11, 1 and "A", so a
      // twelve-character number of pad "AB" fails on its length.
      ertekek << int(10 + Elotag.size()) << int(Elotag.size()) << Elotag;
    }
  }
  // Left joins keep invoices that have no payment method or no separated address. The FEJTIPUS
  // test stands in the join condition, because in the WHERE part it would drop the latter.
  const QString select = QStringLiteral(
      "SELECT S.*, F.MEGNEVEZES AS FIZMODMEGNEVEZES, C.KIALLADATOK, C.KIALL_ORSZAG, C.KIALL_IRSZ, C.KIALL_VAROS, "
      "C.KIALL_UTCA, C.KIALL_ADOSZAM, C.KIALL_EUADOSZAM, C.KIALL_CSOPADOSZAM, C.KIALL_EGYEBFENT, C.KIALL_EGYEBLENT, "
      "C.VEVOADATOK, C.VEVO_ORSZAG, C.VEVO_IRSZ, C.VEVO_VAROS, C.VEVO_UTCA, C.VEVO_ADOSZAM, C.VEVO_EUADOSZAM, "
      "C.VEVO_CSOPADOSZAM, C.VEVO_EGYEBFENT, C.VEVO_EGYEBLENT "
      "FROM SZAMLA S LEFT JOIN FIZMOD F ON F.ID = S.FIZMODKOD "
      "LEFT JOIN CIMBONTAS C ON C.FEJID = S.ID AND C.FEJTIPUS = 'S'");
  // The selection goes into a temporary table so that the query for the lines can refer to the
  // same invoices by ID.
  if (!TempTablaKotottSelectbol(c_, TempTabla(), select, feltetel, ertekek)) {
    if (!Csendes) Figyelmeztetes(QStringLiteral("A feladása során hiba lépett fel!"));
    return false;
  }
  // The order matters beyond appearance: the first and last records supply the period dates and
  // the first and last invoice numbers of the file.
  auto q = c_.select(QStringLiteral("SELECT * FROM ") + TempTabla() + QStringLiteral(" ORDER BY KELT, SZAMLASZAM"));
  if (!q) {
    if (!Csendes) Figyelmeztetes(QStringLiteral("A feladása során hiba lépett fel!"));
    return false;
  }
  while (q->next()) szamlak_ << q->record();
  if (szamlak_.isEmpty()) {
    if (!Csendes) Figyelmeztetes(QStringLiteral("Nincs feladható számla a megadott szűrőfeltételek szerint!"));
    return false;
  }
  SzamlakSzama = int(szamlak_.size());
  // One invoice sets both ends of the period to its own date. In mode 1 only an end left blank is
  // filled, from the earliest or the latest invoice. The window reads these values back
  // afterwards.
  if (!Szamlaszam.isEmpty()) {
    kelttol = keltig = D(szamlak_.first(), "KELT");
  } else if (Mod == 1) {
    if (!keltig.isValid()) keltig = D(szamlak_.last(), "KELT");
    if (!kelttol.isValid()) kelttol = D(szamlak_.first(), "KELT");
  }
  // All lines are fetched in one query and then sorted into tetelek_ by invoice ID. A line without
  // a VAT record is kept, with rate 0.
  auto t = c_.select(QStringLiteral("SELECT T.*, COALESCE(A.KULCS, 0) AS KULCS, A.ROVIDNEV AS AFAKULCSROVIDNEV "
                                    "FROM SZAMLATETEL T LEFT JOIN AFAKULCS A ON A.ID = T.AFAKOD "
                                    "WHERE T.SZAMLAFEJID IN (SELECT ID FROM ") +
                     TempTabla() + QStringLiteral(") ORDER BY T.SZAMLAFEJID, T.ID"));
  if (!t) {
    if (!Csendes) Figyelmeztetes(QStringLiteral("A feladása során hiba lépett fel!"));
    return false;
  }
  while (t->next()) tetelek_[t->value(QStringLiteral("SZAMLAFEJID")).toInt()] << t->record();
  return XMLKeszit();
}

bool TNavEllenorzes::XMLKeszit() {
  // The format holds no invoice without lines: such an invoice is left out, and only when the
  // user agrees after reading its number; one invoice alone (the mail attachment) makes no file.
  QStringList tetelNelkul;
  for (const QSqlRecord& r : szamlak_)
    if (tetelek_.value(r.value(QStringLiteral("ID")).toInt()).isEmpty()) tetelNelkul << S(r, "SZAMLASZAM");
  if (!tetelNelkul.isEmpty()) {
    if (Csendes) return false;
    if (!Kerdes(QStringLiteral("Az alábbi számlák nem tartalmaznak tételt, ezért nem kerülhetnek be az adatszolgáltatásba:\r") +
                tetelNelkul.join(QStringLiteral(", ")) +
                QStringLiteral("\r\rKívánja a többi számlával elkészíteni a feladás fájlt?"),
                QStringLiteral("Kérdés"), false))
      return false;
    // remove_if keeps the order of the remaining invoices, so the first and last are still the
    // ends of the list. The count is renewed because the window shows it to the user.
    szamlak_.erase(std::remove_if(szamlak_.begin(), szamlak_.end(),
                                  [this](const QSqlRecord& r) {
                                    return tetelek_.value(r.value(QStringLiteral("ID")).toInt()).isEmpty();
                                  }),
                   szamlak_.end());
    SzamlakSzama = int(szamlak_.size());
    if (szamlak_.isEmpty()) {
      Figyelmeztetes(QStringLiteral("Nincs feladható számla a megadott szűrőfeltételek szerint!"));
      return false;
    }
  }
  // QSaveFile writes to a temporary file and replaces the target only in commit(), so a return
  // before that leaves an existing file as it was.
  QSaveFile f(Utvonal);
  if (!f.open(QIODevice::WriteOnly)) {
    Figyelmeztetes(QStringLiteral("Az XML fájl létrehozása során hiba lépett fel!\r"
                                  "A fájl használatban van vagy a programnak nincs írási jogosultsága!"));
    return false;
  }
  Iro w;
  w.sor("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
  w.sor("<szamlak xmlns=\"http://schemas.nav.gov.hu/2013/szamla\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">");
  w.beljebb();
  w.datum("export_datuma", QDate::currentDate());
  w.elem("export_szla_db", QByteArray::number(szamlak_.size()));
  w.datum("kezdo_ido", kelttol);
  w.datum("zaro_ido", keltig);
  w.szoveg("kezdo_szla_szam", szamlak_.isEmpty() ? QString() : S(szamlak_.first(), "SZAMLASZAM"));
  w.szoveg("zaro_szla_szam", szamlak_.isEmpty() ? QString() : S(szamlak_.last(), "SZAMLASZAM"));
  int kesz = 0;
  for (const QSqlRecord& r : szamlak_) {
    szamlaIr(w, r, tetelek_.value(r.value(QStringLiteral("ID")).toInt()));
    // Counting starts at 1, which the window's callback uses to set up its progress bar.
    if (Halad) Halad(++kesz, int(szamlak_.size()));
  }
  // Appended directly because the root was opened with sor and beljebb, not nyit; the closing tag
  // gets no indentation.
  w.adat() += "</szamlak>\r\n";
  // A short write or a failed commit both count as failure, and true is returned only once the
  // file is in its place.
  if (f.write(w.adat()) != w.adat().size() || !f.commit()) {
    Figyelmeztetes(QStringLiteral("Az XML fájl létrehozása során hiba lépett fel!"));
    return false;
  }
  return true;
}
