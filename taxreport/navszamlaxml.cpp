// The invoice data document (InvoiceData) of one stored invoice, its references to the
// invoice it changes, and the technical annulment document (InvoiceAnnulment).
#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <array>
#include <cmath>

#include "core/common.h"
#include "core/mainform_state.h"
#include "core/sqlhelpers.h"
#include "platform/db/connection.h"
#include "taxreport/navbelso.h"
#include "taxreport/navonlineszamla.h"
#include "core/common_kerekites.h"

using navbelso::Nagybetus;

namespace {

// ---- what is read ---------------------------------------------------------------------------

struct Fej {
  // ID stays 0 until a row has been read, which is how the caller tells a missing invoice from a
  // database error.
  int ID = 0;
  QString SZAMLASZAM;
  QDate KELT, TELJESITES, ESEDEKESSEG;
  QString KIALLITONEV, KIALLITOADATOK, UGYFELNEV, UGYFELADATOK;
  QString felsoMegjegyzes, alsoMegjegyzes;  // plain texts of the remarks
  // HIVATKOZASJELZO is "S" for a storno and "H" for a modifying invoice. ESZAMLAFILE is empty for
  // paper, "EDI-INVOICE" for EDI, "ELECTRONIC" before the PDF is uploaded, and the uploaded file's
  // name afterwards.
  QString HIVATKOZASJELZO, HIVATKOZASISZAM, TIPUSINFO, ESZAMLAFILE;
  int NAVSTATUS = 0;
  double NETTO = 0, AFA = 0, BRUTTO = 0;
  // True when the address is stored in separate fields. When false, the party's data is picked out
  // of the free text block instead.
  bool kiallBontott = false, vevoBontott = false;
  QString KIALL_ORSZAG, KIALL_IRSZ, KIALL_VAROS, KIALL_UTCA, KIALL_ADOSZAM, KIALL_EUADOSZAM;
  QString VEVO_ORSZAG, VEVO_IRSZ, VEVO_VAROS, VEVO_UTCA, VEVO_ADOSZAM, VEVO_EUADOSZAM;
  QString fizmod;
};

struct Tetel {
  QString TERMEKNEV, TERMEKKOD, VTSZ, MEE, MEGJEGYZES, ROVIDNEV;
  // KULCS is a percentage, such as 27, and comes from the VAT table rather than from the line.
  double MENNYISEG = 0, EGYSEGARNETTO = 0, EGYSEGARBRUTTO = 0, NETTO = 0, AFA = 0, BRUTTO = 0, KULCS = 0;
  // A NAVCASEID of 0 means that no case is stored, and tetelEsete derives one from ROVIDNEV.
  int AFAKOD = 0, NAVCASEID = 0;
};

struct Ervenytelenites {
  // kod is kept without the "ERRATIC_" prefix, which is added when the document is written.
  QString kod, ok;
  QDateTime utc;
};

// Reference of a storno or modifying invoice to the invoice it changes.
struct Hivatkozas {
  QString eredetiSzam;
  bool mesterNelkul = true;
  int index = 1;
  // Number of lines already reported in the chain before this invoice. It is added to the
  // invoice's own line numbers.
  int eltolas = 0;
  bool modositasKent = false;  // a storno of a modifying invoice is reported as a modification
};

// The driver may deliver a date as a date-time, a date or a text. The type is tested first so that
// only texts are parsed.
QDate datum(const QVariant& v) {
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
  if (v.typeId() == QMetaType::QDate) return v.toDate();
  return ISODatumbol(v.toString());
}

QDateTime datumIdo(const QVariant& v) {
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
  const QString s = v.toString();
  // The most detailed form is tried first. A value without milliseconds has only 19 characters,
  // fails here and is caught by one of the next two forms; if all three fail, the result is
  // invalid and the caller's isValid test refuses it.
  QDateTime d = QDateTime::fromString(s.left(23), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
  if (!d.isValid()) d = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (!d.isValid()) d = QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
  return d;
}

// Trimming and upper case make a stored " s" equal to "S", as the comparisons with single letters
// below expect.
QString jelzo(const QString& s) { return Nagybetus(s.trimmed()); }

// ---- the text forms of the document -------------------------------------------------------------

// A database text as element content: one line, XML-escaped, in the program's character set.
QString szoveg(const QString& s) { return QString::fromUtf8(AnsibolUTF8(SortoresekNelkul(s))); }

// Rounded half away from zero and written with exactly that many decimals and ".".
QString szam(int tizedes, double ertek) {
  // Rounding comes before formatting, because QString::number works from the binary value and
  // would write 1.005 as "1.00".
  double k = Kerekites(tizedes, ertek);
  if (k == 0) k = 0;  // no "-0.00"
  return QString::number(k, 'f', tizedes);
}

// Hundredths of a percent as a whole number: 27 gives 2700 and 18.5 gives 1850. It serves both as
// the test for a zero rate and as part of the VAT group key.
int szazszoros(double kulcs) { return int(std::trunc(kulcs * 100)); }

// Lines of the document with two blanks of indentation per level.
class XmlIro {
 public:
  // The list is held by reference, so it must outlive the writer; lines appear in it as they are
  // written.
  explicit XmlIro(QStringList& sorok) : sorok_(sorok) {}
  void sor(const QString& s) { sorok_ << QString(nyitott_.size() * 2, u' ') + s; }
  // The opening line is written before the name is pushed, and zar pops the name before writing.
  // Both tags therefore stand at the same indentation.
  void nyit(const QString& elem, const QString& attributumok = QString()) {
    sor(u'<' + elem + attributumok + u'>');
    nyitott_ << elem;
  }
  // takeLast needs an element that is still open, so each nyit must be paired with exactly one
  // zar.
  void zar() { const QString e = nyitott_.takeLast(); sor(QStringLiteral("</") + e + u'>'); }
  void elem(const QString& elem, const QString& ertek) {
    // The value goes out as it is. Database text has to pass through szoveg first, or a "&" in it
    // would break the document.
    sor(u'<' + elem + u'>' + ertek + QStringLiteral("</") + elem + u'>');
  }
  // The parameter elem hides the method of the same name, hence this->.
  void logikai(const QString& elem, bool b) { this->elem(elem, b ? QStringLiteral("true") : QStringLiteral("false")); }

 private:
  QStringList& sorok_;
  QStringList nyitott_;
};

// An amount and its forint twin, which repeats it (the exchange rate is 1).
void hufPar(XmlIro& x, const QString& elem, const QString& ertek) {
  x.elem(elem, ertek);
  x.elem(elem + QStringLiteral("HUF"), ertek);
}
void hufBlokk(XmlIro& x, const QString& blokk, const QString& elem, const QString& ertek) {
  x.nyit(blokk);
  hufPar(x, elem, ertek);
  x.zar();
}

// ---- units of measure ----------------------------------------------------------------------------

QString mertekegysegTisztitas(const QString& mee) {
  // Brings the spellings of a unit to the form used in the table: " db." becomes "DB" and "óra"
  // becomes "ORA".
  QString s = Nagybetus(SortoresekNelkul(mee.trimmed()));
  s.remove(u'.');
  for (QChar& c : s) {
    switch (c.unicode()) {
      case u'É': c = u'E'; break;
      case u'Á': c = u'A'; break;
      case u'Í': c = u'I'; break;
      case u'Ó': case u'Ö': case u'Ő': c = u'O'; break;
      case u'Ú': case u'Ü': case u'Ű': c = u'U'; break;
      default: break;
    }
  }
  return s;
}

QString UnitOfMeasure(const QString& mee) {
  struct Par {
    const char16_t* egyseg;
    const char16_t* kod;
  };
  // The keys must be in upper case, without accents and dots, because they are compared with the
  // cleaned text; a key such as "ÓRA" could not match.
  static const Par kTabla[] = {
      {u"DARAB", u"PIECE"}, {u"DAR", u"PIECE"},        {u"DB", u"PIECE"},          {u"PIECE", u"PIECE"},
      {u"PC", u"PIECE"},    {u"PCS", u"PIECE"},        {u"KG", u"KILOGRAM"},       {u"KILO", u"KILOGRAM"},
      {u"TONNA", u"TON"},   {u"TON", u"TON"},          {u"T", u"TON"},             {u"KWH", u"KWH"},
      {u"KW/H", u"KWH"},    {u"NAP", u"DAY"},          {u"DAY", u"DAY"},           {u"ORA", u"HOUR"},
      {u"O", u"HOUR"},      {u"HOUR", u"HOUR"},        {u"PERC", u"MINUTE"},       {u"P", u"MINUTE"},
      {u"HONAP", u"MONTH"}, {u"HO", u"MONTH"},         {u"MONTH", u"MONTH"},       {u"LITER", u"LITER"},
      {u"L", u"LITER"},     {u"LITRE", u"LITER"},      {u"KM", u"KILOMETER"},      {u"M3", u"CUBIC_METER"},
      {u"KOBM", u"CUBIC_METER"}, {u"METER", u"METER"}, {u"M", u"METER"},           {u"FM", u"LINEAR_METER"},
      {u"KART", u"CARTON"}, {u"DOBOZ", u"PACK"},       {u"DOB", u"PACK"},          {u"CSOM", u"PACK"}};
  const QString s = mertekegysegTisztitas(mee);
  for (const Par& p : kTabla)
    if (s == QStringView(p.egyseg)) return QString::fromUtf16(p.kod);
  // A unit outside the table goes out as OWN. The user's own wording is not lost, since tetelIras
  // writes it to unitOfMeasureOwn.
  return QStringLiteral("OWN");
}

// ---- VAT groups ------------------------------------------------------------------------------------

struct AfaCsoport {
  QString kulcs;
  int afakod = 0;  // 0: unused slot
  int esetId = 0;
  QString rovidNev;
  // Sums of the unrounded line amounts; rounding is left to the summary.
  double netto = 0, afa = 0;
  double rata = 0;
};

int tetelEsete(const Tetel& t) {
  // A case stored with the line takes precedence over the one derived from the short name of the
  // VAT rate.
  return t.NAVCASEID != 0 ? t.NAVCASEID : TNavUnit::GetAfaCaseReasonID(QString(), t.ROVIDNEV);
}

// The element of a zero-rate VAT case.
void afaEsetElem(XmlIro& x, int esetId) {
  // The flags of GetAfaCaseReason select what it returns for the case: the element name here, the
  // code on the next line, and the reason text when all are false.
  const QString elem = TNavUnit::GetAfaCaseReason(esetId, true, false, false);
  const QString kod = TNavUnit::GetAfaCaseReason(esetId, false, true, false);
  // These two elements carry a code and a reason as children, the margin scheme carries the code
  // as its value, and the others are plain true flags.
  if (elem == u"vatExemption" || elem == u"vatOutOfScope") {
    x.nyit(elem);
    x.elem(QStringLiteral("case"), szoveg(kod));
    x.elem(QStringLiteral("reason"), szoveg(TNavUnit::GetAfaCaseReason(esetId, false, false, false)));
    x.zar();
  } else if (elem == u"marginSchemeIndicator") {
    x.elem(elem, szoveg(kod));
  } else {
    // A case without an element name falls back to noVatCharge, so the rate element is not left
    // empty.
    x.elem(elem.isEmpty() ? QStringLiteral("noVatCharge") : elem, QStringLiteral("true"));
  }
}

// Inside lineVatRate or vatRate of a normal invoice: the rate, or the element of its case.
void afaMerteke(XmlIro& x, double kulcs, int esetId) {
  // The schema wants a fraction: 27 becomes "0.2700". Case 19 is written as a number even at zero,
  // "0.0000", instead of as an exemption element.
  const double r = Kerekites(2, kulcs);
  if (szazszoros(r) != 0 || esetId == 19)
    x.elem(QStringLiteral("vatPercentage"), szam(4, r / 100));
  else
    afaEsetElem(x, esetId);
}

// The same for a simplified invoice: the VAT content of the gross amount.
void afaTartalma(XmlIro& x, double kulcs, int esetId) {
  // The VAT share of a gross price: for 27 percent 27 / 127 * 100 is 21.2598, rounded to 21.26 and
  // written as "0.2126".
  const double c = Kerekites(2, kulcs / (kulcs + 100) * 100);
  if (szazszoros(c) != 0 || esetId == 19)
    x.elem(QStringLiteral("vatContent"), szam(4, c / 100));
  else
    afaEsetElem(x, esetId);
}

}  // namespace

// Lines with equal keys share one summary group. A rate of 27 gives "2700_" whatever its case,
// while a zero rate gives "0_" followed by the case code, so that different exemptions stay apart.
QString TNavUnit::AfaCsoportKulcs(int esetId, const QString& rovidNev, double kulcs) {
  const int egesz = szazszoros(kulcs);
  QString k = QString::number(egesz) + u'_';
  if (egesz == 0) {
    const int eset = esetId != 0 ? esetId : GetAfaCaseReasonID(QString(), rovidNev);
    k += GetAfaCaseReason(eset, false, true, false);
  }
  return k;
}

namespace {

// ---- reading ---------------------------------------------------------------------------------------

// false on a database error; fej.ID stays 0 when there is no such invoice.
bool fejOlvasas(db::Connection& c, int szamlaId, Fej& fej) {
  // The address breakdown and the payment method are joined with LEFT JOIN, so an invoice lacking
  // either is still read, with empty fields and both bontott flags false.
  const QString sql = QStringLiteral(
      "SELECT s.ID, s.SZAMLASZAM, s.KELT, s.TELJESITES, s.ESEDEKESSEG, s.KIALLITONEV, s.KIALLITOADATOK, "
      "s.UGYFELNEV, s.UGYFELADATOK, s.FELSOMEGJEGYZES, s.ALSOMEGJEGYZES, s.HIVATKOZASJELZO, s.HIVATKOZASISZAM, "
      "s.TIPUSINFO, s.NAVSTATUS, s.ESZAMLAFILE, s.NETTO, s.AFA, s.BRUTTO, "
      "c.KIALLADATOK, c.KIALL_ORSZAG, c.KIALL_IRSZ, c.KIALL_VAROS, c.KIALL_UTCA, c.KIALL_ADOSZAM, c.KIALL_EUADOSZAM, "
      "c.VEVOADATOK, c.VEVO_ORSZAG, c.VEVO_IRSZ, c.VEVO_VAROS, c.VEVO_UTCA, c.VEVO_ADOSZAM, c.VEVO_EUADOSZAM, "
      "f.MEGNEVEZES "
      "FROM SZAMLA s LEFT JOIN CIMBONTAS c ON c.FEJID = s.ID AND c.FEJTIPUS = 'S' "
      "LEFT JOIN FIZMOD f ON f.ID = s.FIZMODKOD "
      "WHERE s.ID = ? AND s.TIPUSINFO IN ('G', 'E')");
  auto q = c.select(sql, {szamlaId});
  if (!q) return false;
  // No row is not an error here: the result is true and fej.ID remains 0.
  if (!q->next()) return true;
  int i = 0;
  // Each call takes the next column, so the assignments below must follow the order of the select
  // list. A column inserted in one place only would shift all the fields after it.
  const auto t = [&] { return q->value(i++).toString(); };
  fej.ID = q->value(i++).toInt();
  fej.SZAMLASZAM = t();
  fej.KELT = datum(q->value(i++));
  fej.TELJESITES = datum(q->value(i++));
  fej.ESEDEKESSEG = datum(q->value(i++));
  fej.KIALLITONEV = t();
  fej.KIALLITOADATOK = t();
  fej.UGYFELNEV = t();
  fej.UGYFELADATOK = t();
  // Remarks are turned into plain text at once, because they are later searched for fixed phrases
  // and copied into the document.
  fej.felsoMegjegyzes = navbelso::RTFSzovegbol(t());
  fej.alsoMegjegyzes = navbelso::RTFSzovegbol(t());
  fej.HIVATKOZASJELZO = jelzo(t());
  fej.HIVATKOZASISZAM = t().trimmed();
  fej.TIPUSINFO = jelzo(t());
  fej.NAVSTATUS = q->value(i++).toInt();
  fej.ESZAMLAFILE = t().trimmed();
  fej.NETTO = q->value(i++).toDouble();
  fej.AFA = q->value(i++).toDouble();
  fej.BRUTTO = q->value(i++).toDouble();
  fej.kiallBontott = jelzo(t()) == u"T";
  fej.KIALL_ORSZAG = t();
  fej.KIALL_IRSZ = t();
  fej.KIALL_VAROS = t();
  fej.KIALL_UTCA = t();
  fej.KIALL_ADOSZAM = t();
  fej.KIALL_EUADOSZAM = t();
  fej.vevoBontott = jelzo(t()) == u"T";
  fej.VEVO_ORSZAG = t();
  fej.VEVO_IRSZ = t();
  fej.VEVO_VAROS = t();
  fej.VEVO_UTCA = t();
  fej.VEVO_ADOSZAM = t();
  fej.VEVO_EUADOSZAM = t();
  fej.fizmod = t();
  return true;
}

bool tetelOlvasas(db::Connection& c, int szamlaId, std::vector<Tetel>& tetelek) {
  // The order by ID determines the line numbers of the document. Line references of later changes
  // build on the same counting, so it must stay stable.
  auto q = c.select(QStringLiteral(
                        "SELECT t.TERMEKNEV, t.TERMEKKOD, t.VTSZ, t.MEE, t.MENNYISEG, t.EGYSEGARNETTO, t.EGYSEGARBRUTTO, "
                        "t.NETTO, t.AFA, t.BRUTTO, t.AFAKOD, t.NAVCASEID, t.MEGJEGYZES, a.KULCS, a.ROVIDNEV "
                        "FROM SZAMLATETEL t JOIN AFAKULCS a ON a.ID = t.AFAKOD WHERE t.SZAMLAFEJID = ? ORDER BY t.ID"),
                    {szamlaId});
  // An invoice without lines also gives true, with an empty list; the caller tests for that
  // separately.
  if (!q) return false;
  while (q->next()) {
    Tetel t;
    t.TERMEKNEV = q->value(0).toString();
    t.TERMEKKOD = q->value(1).toString();
    t.VTSZ = q->value(2).toString();
    t.MEE = q->value(3).toString();
    t.MENNYISEG = q->value(4).toDouble();
    t.EGYSEGARNETTO = q->value(5).toDouble();
    t.EGYSEGARBRUTTO = q->value(6).toDouble();
    t.NETTO = q->value(7).toDouble();
    t.AFA = q->value(8).toDouble();
    t.BRUTTO = q->value(9).toDouble();
    t.AFAKOD = q->value(10).toInt();
    t.NAVCASEID = q->value(11).toInt();
    t.MEGJEGYZES = q->value(12).toString();
    t.KULCS = q->value(13).toDouble();
    t.ROVIDNEV = q->value(14).toString();
    tetelek.push_back(std::move(t));
  }
  return true;
}

// The newest annulment chosen for the invoice; false when there is none or it cannot be read.
bool ervenytelenitesOlvasas(db::Connection& c, int szamlaId, Ervenytelenites& e) {
  auto q = c.select(QStringLiteral("SELECT TRANSACTIONID, MEGJEGYZES, LOGDATUMUTC FROM NAVLOG WHERE SZAMLAID = ? AND "
                                   "STATUS = 'ANNULSELECTED' ORDER BY ID DESC LIMIT 1"),
                    {szamlaId});
  // Unlike in the other readers, a missing row is a failure, since an annulment cannot be built
  // without its code and reason.
  if (!q || !q->next()) return false;
  e.kod = Nagybetus(q->value(0).toString().trimmed());
  e.ok = q->value(1).toString();
  e.utc = datumIdo(q->value(2));
  return true;
}

// The reference chain of a storno or modifying invoice: the number reported against, whether
// the authority knows that invoice, the change's index and the offset of its line numbers.
bool hivatkozasOlvasas(db::Connection& c, const Fej& x, Hivatkozas& h) {
  QString r = x.HIVATKOZASISZAM;
  // A storno of a modifying invoice is reported against the invoice that was modified. If storno X
  // refers to M and M modifies A, r changes from M to A and modositasKent is set.
  if (x.HIVATKOZASJELZO == u"S") {
    const QString b = TNavUnit::GetOrigBizonylatHivszam(c, r, QStringLiteral("S"));
    if (Nagybetus(b) != Nagybetus(r)) {
      r = b;
      h.modositasKent = true;
    }
  }
  h.eredetiSzam = r;
  bool ok = false;
  const int ismert =
      c.scalar(QStringLiteral("SELECT COUNT(*) FROM SZAMLA WHERE SZAMLASZAM = ? AND NAVSTATUS IS NOT NULL AND NAVSTATUS >= 1"),
               {r}, &ok)
          .toInt();
  if (!ok) return false;
  // With no invoice of that number at status 1 or above, the change is reported as one without a
  // master.
  h.mesterNelkul = ismert == 0;

  // Changes issued on the same day as X count when they come before it by id.
  auto q = c.select(QStringLiteral("SELECT s.ID, s.SZAMLASZAM, s.HIVATKOZASJELZO, s.KELT, "
                                   "(SELECT COUNT(*) FROM SZAMLATETEL t WHERE t.SZAMLAFEJID = s.ID) "
                                   "FROM SZAMLA s WHERE s.ID = ? OR s.SZAMLASZAM = ? OR "
                                   "(s.HIVATKOZASJELZO IN ('H', 'S') AND s.HIVATKOZASISZAM = ? AND s.KELT < %1) "
                                   "ORDER BY s.KELT, s.ID")
                        .arg(SQLDatum(x.KELT.addDays(1))),
                    {x.ID, r, r});
  if (!q) return false;
  // Walks the chain in order of date and ID, starting from the original, which adds lines but no
  // index. With an original of 3 lines and an earlier modification of 2, this invoice gets index 2
  // and offset 5, so its first line refers to 6.
  int index = 0, eltolas = 0;
  while (q->next()) {
    const int id = q->value(0).toInt();
    const QString szam = q->value(1).toString();
    const QString jel = jelzo(q->value(2).toString());
    const QDate kelt = datum(q->value(3));
    const int sorok = q->value(4).toInt();
    if ((jel == u"S" || jel == u"H") && x.KELT >= kelt) ++index;
    // The loop stops after this invoice has been counted in the index but before its lines are
    // added, because the offset covers only what precedes them.
    if (id == x.ID) break;
    eltolas += sorok;
    // A storno of a modification refers to the modification and not to r, so the main query does
    // not return it and it is looked up here. The invoice being reported is excluded, or it would
    // be counted twice when it is that storno itself.
    if (jel == u"H") {
      auto s = c.select(QStringLiteral("SELECT KELT FROM SZAMLA WHERE HIVATKOZASJELZO = 'S' AND HIVATKOZASISZAM = ? AND "
                                       "ID <> ? ORDER BY KELT, ID LIMIT 1"),
                        {szam, x.ID});
      if (!s) return false;
      if (s->next()) {
        // The storno is taken to have as many lines as the modification it cancels. If the 2-line
        // modification of a 3-line original was cancelled earlier, the offset is 3 + 2 + 2 = 7 and
        // the next change gets index 3.
        eltolas += sorok;
        if (x.KELT >= datum(s->value(0))) ++index;
      }
    }
  }
  // The index starts at 1, even when the walk counted nothing.
  h.index = std::max(index, 1);
  h.eltolas = eltolas;
  return true;
}

// ---- parties -----------------------------------------------------------------------------------

struct Fel {
  // orszag is the country as text, kodTipp the code detected from the stored data; CountryCodeType
  // receives both.
  QString orszag, kodTipp, irsz, varos, utca, adoszam, euAdoszam;
};

QStringList blokkSorai(const QString& blokk) {
  QString s = blokk;
  // The pair has to be replaced before the single "\r". In the other order each "\r\n" would give
  // an extra empty line and shift the address rows.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(u'\r', u'\n');
  return s.split(u'\n');
}

Fel felAdatai(const TNavUnit& nav, bool vevo, bool bontott, const QStringList& bontas, const QString& blokk,
              bool masodikNevsor) {
  Fel f;
  if (bontott) {
    // The positions are fixed: country, postal code, town, street, tax number, EU tax number. Both
    // callers must build the list in this order.
    f.orszag = bontas.value(0);
    f.irsz = bontas.value(1);
    f.varos = bontas.value(2);
    f.utca = bontas.value(3);
    f.adoszam = bontas.value(4);
    f.euAdoszam = bontas.value(5);
    f.kodTipp = TNavUnit::OrszagISODetekt(f.orszag);
    nav.AdoszamDetektFromBox(vevo ? QStringLiteral("V") : QStringLiteral("K"), QString(), f.adoszam, f.euAdoszam,
                             true, f.orszag);
    return f;
  }
  const QStringList sorok = blokkSorai(blokk);
  // When the supplier's name runs over two lines, its second part occupies row 0 of the block and
  // the address begins at row 1.
  const int cimSor = (!vevo && masodikNevsor) ? 1 : 0;  // 0-based
  const QString cim = sorok.value(cimSor).trimmed();
  const qsizetype szokoz = cim.indexOf(u' ');
  // Without a blank the line holds no postal code, only the town.
  f.irsz = szokoz < 0 ? QString() : cim.left(szokoz).trimmed();
  // Without a blank szokoz is -1, so mid(0) keeps the whole line. "1111 Budapest, Magyarország"
  // splits into postal code 1111, town Budapest and country Magyarország.
  const QString maradek = cim.mid(szokoz + 1);
  const qsizetype vesszo = maradek.indexOf(u',');
  if (vesszo >= 0) {
    f.varos = maradek.left(vesszo).trimmed();
    f.orszag = maradek.mid(vesszo + 1).trimmed();
  } else {
    f.varos = maradek.trimmed();
  }
  // The street is expected in the row right after the town.
  f.utca = sorok.value(cimSor + 1).trimmed();
  // Any row may name the country; the first one recognised is used. If none is, kodTipp stays
  // empty and CountryCodeType has only orszag to go by.
  for (const QString& s : sorok) {
    f.kodTipp = TNavUnit::OrszagISODetekt(s);
    if (!f.kodTipp.isEmpty()) break;
  }
  nav.AdoszamDetektFromBox(vevo ? QStringLiteral("V") : QStringLiteral("K"), blokk, f.adoszam, f.euAdoszam, false,
                           f.orszag);
  return f;
}

void cimElem(XmlIro& x, const TNavUnit& nav, const QString& elemNev, const Fel& f) {
  x.nyit(elemNev);
  x.nyit(QStringLiteral("base:simpleAddress"));
  x.elem(QStringLiteral("base:countryCode"), szoveg(nav.CountryCodeType(f.orszag, f.kodTipp)));
  // The raw postal code is not checked before this point; PostalCodeType brings it to the schema's
  // form.
  x.elem(QStringLiteral("base:postalCode"), szoveg(TNavUnit::PostalCodeType(f.irsz)));
  x.elem(QStringLiteral("base:city"), szoveg(TNavUnit::SimpleText255NotBlankType(TNavUnit::CorrectVarosresz(f.varos))));
  x.elem(QStringLiteral("base:additionalAddressDetail"), szoveg(TNavUnit::SimpleText255NotBlankType(f.utca)));
  x.zar();
  x.zar();
}

// base:taxpayerId, and base:vatCode with base:countyCode for an 11-character number.
void adoszamElemek(XmlIro& x, const QString& t) {
  // The number is expected without hyphens: 12345678241 gives taxpayer ID 12345678, VAT code 2 and
  // county code 41.
  x.elem(QStringLiteral("base:taxpayerId"), TNavUnit::TaxpayerIdType(t.left(8)));
  if (t.size() != 11) return;
  const QString afa = TNavUnit::VatCodeType(t.mid(8, 1));
  const QString megye = TNavUnit::CountyCodeType(t.mid(9, 2));
  // The two codes are written together or not at all, so an invalid county code drops the VAT code
  // as well.
  if (afa.isEmpty() || megye.isEmpty()) return;
  x.elem(QStringLiteral("base:vatCode"), afa);
  x.elem(QStringLiteral("base:countyCode"), megye);
}

// The group member's number found in an address block, when it is a valid 11-character one.
QString csoportTagAdoszam(const QString& blokk) {
  const QString t = TNavUnit::CsopAdoszamDetektFromBox(blokk);
  if (t.size() != 11 || TNavUnit::VatCodeType(t.mid(8, 1)).isEmpty() || TNavUnit::CountyCodeType(t.mid(9, 2)).isEmpty())
    return QString();
  return t;
}

// The ninth digit of a full number, or an empty string for a shorter one, so that comparing the
// result with "5" is simply false.
QString afaKodja(const QString& t) { return t.size() == 11 ? TNavUnit::VatCodeType(t.mid(8, 1)) : QString(); }

QString fizetesiMod(const QString& megnevezes) {
  const QString m = Nagybetus(megnevezes);
  // The first match decides, so the order counts: a name that mentions both cash and card is
  // reported as CASH. "Utalvány" does not contain "UTALÁS" and reaches the voucher test.
  if (m.contains(QStringLiteral("UTALÁS"))) return QStringLiteral("TRANSFER");
  if (m.contains(QStringLiteral("KÉSZPÉNZ"))) return QStringLiteral("CASH");
  if (m.contains(QStringLiteral("KÁRTYA"))) return QStringLiteral("CARD");
  if (m.contains(QStringLiteral("UTALVÁNY")) || m.contains(QStringLiteral("VÁLTÓ")) || m.contains(QStringLiteral("VOUCHER")))
    return QStringLiteral("VOUCHER");
  return QStringLiteral("OTHER");
}

void kiegeszitoAdat(XmlIro& x, const QString& elem, const QString& nev, const QString& leiras, const QString& ertek) {
  if (ertek.isEmpty()) return;  // the schema admits no empty value
  x.nyit(elem);
  // The name is written unescaped, so callers must pass a constant made of plain letters, digits
  // and underscores.
  x.elem(QStringLiteral("dataName"), nev);
  x.elem(QStringLiteral("dataDescription"), szoveg(leiras));
  x.elem(QStringLiteral("dataValue"), szoveg(ertek));
  x.zar();
}

// ---- lines ----------------------------------------------------------------------------------------

// Deletion codes of a line remark: "TÖRLŐKÓD:" followed by codes of the form XXXX-XXXX-XXXX-XXXX.
QStringList torloKodok(const QString& megjegyzes, int legfeljebb) {
  QString s = Nagybetus(megjegyzes);
  // Accents are folded so that "TÖRLŐKÓD" and spellings with missing accents all match the same
  // label.
  for (QChar& c : s)
    if (c == u'Ö' || c == u'Ő' || c == u'Ó') c = u'O';
  s.replace(QStringLiteral("\r\n"), QStringLiteral(","));
  s.replace(QStringLiteral("\n\r"), QStringLiteral(","));
  s.replace(u'\n', u',');
  s.replace(u'\r', u',');
  // Blanks are dropped and line ends have become commas, so codes may be listed on one line or
  // each on its own.
  s.remove(u' ');
  QStringList kodok;
  if (!s.contains(QStringLiteral("TORLOKOD:")) && !s.contains(QStringLiteral("TORLOKODOK:"))) return kodok;
  // The list begins after the first colon. The added comma closes the last code, and the loop
  // leaves out the empty field that the split produces behind it.
  s = s.mid(s.indexOf(u':') + 1) + u',';
  const QStringList mezok = s.split(u',');
  for (qsizetype i = 0; i + 1 < mezok.size() && kodok.size() < legfeljebb; ++i) {
    const QString& m = mezok.at(i);
    // Four groups of four characters and three hyphens make 19. Other fields are skipped without a
    // message.
    if (m.size() == 19 && m.at(4) == u'-' && m.at(9) == u'-' && m.at(14) == u'-') kodok << m;
  }
  return kodok;
}

// Kept in upper case, because it is searched for in texts that went through Nagybetus.
const QString kNeta = QStringLiteral("A NÉPEGÉSZSÉGÜGYI TERMÉKADÓ KÖTELEZETTSÉG AZ ELADÓT TERHELI");

// The elements must be written in the order the schema prescribes. h is null for an invoice that
// changes no other, and netaFejben carries a declaration found in the invoice's remarks to each
// line.
void tetelIras(XmlIro& x, const Tetel& t, int sorszam, bool egyszerusitett, const Hivatkozas* h, bool netaFejben) {
  x.nyit(QStringLiteral("line"));
  x.elem(QStringLiteral("lineNumber"), QString::number(sorszam));
  if (h) {
    x.nyit(QStringLiteral("lineModificationReference"));
    x.elem(QStringLiteral("lineNumberReference"), QString::number(h->eltolas + sorszam));
    x.elem(QStringLiteral("lineOperation"), QStringLiteral("CREATE"));
    x.zar();
  }
  const QString nev = Nagybetus(t.TERMEKNEV);
  // "ELŐLEG" and "ELOLEG" are treated alike. The word counts at the start of the name or after a
  // blank, so a compound with other letters in front of it is not taken for an advance.
  QString elolegNev = nev;
  elolegNev.replace(u'Ő', u'O');
  if (elolegNev.startsWith(QStringLiteral("ELOLEG")) || elolegNev.contains(QStringLiteral(" ELOLEG"))) {
    x.nyit(QStringLiteral("advanceData"));
    x.logikai(QStringLiteral("advanceIndicator"), true);
    x.zar();
  }
  const QString termekkod = TNavUnit::SimpleText50NotBlankType(t.TERMEKKOD);
  const QString vtsz = TNavUnit::SimpleText50NotBlankType(t.VTSZ);
  // The wrapper is opened only when at least one code will follow, as an empty productCodes would
  // not fit the schema.
  if (!termekkod.isEmpty() || !vtsz.isEmpty()) {
    x.nyit(QStringLiteral("productCodes"));
    if (!termekkod.isEmpty()) {
      x.nyit(QStringLiteral("productCode"));
      x.elem(QStringLiteral("productCodeCategory"), QStringLiteral("OWN"));
      x.elem(QStringLiteral("productCodeOwnValue"), szoveg(termekkod));
      x.zar();
    }
    if (!vtsz.isEmpty()) {
      // A customs tariff number (2 to 8 digits, often written in groups with blanks) goes out as
      // one; anything else in the field (a service list or product class number with its dots,
      // a text) stays an own code.
      QString szamjegyek = vtsz;
      szamjegyek.remove(u' ');
      // The digits are tested after the blanks are removed, so "8471 30" passes and goes out as
      // "847130", while "62.01" fails because of its dot.
      static const QRegularExpression tarifa(QStringLiteral("^[0-9]{2,8}$"));
      x.nyit(QStringLiteral("productCode"));
      if (tarifa.match(szamjegyek).hasMatch()) {
        x.elem(QStringLiteral("productCodeCategory"), QStringLiteral("VTSZ"));
        x.elem(QStringLiteral("productCodeValue"), szamjegyek);
      } else {
        x.elem(QStringLiteral("productCodeCategory"), QStringLiteral("OWN"));
        x.elem(QStringLiteral("productCodeOwnValue"), szoveg(vtsz));
      }
      x.zar();
    }
    x.zar();
  }
  x.logikai(QStringLiteral("lineExpressionIndicator"), true);
  const QString leiras = TNavUnit::SimpleText512NotBlankType(t.TERMEKNEV);
  if (!leiras.isEmpty()) x.elem(QStringLiteral("lineDescription"), szoveg(leiras));
  x.elem(QStringLiteral("quantity"), szam(6, t.MENNYISEG));
  x.elem(QStringLiteral("unitOfMeasure"), UnitOfMeasure(t.MEE));
  QString sajat = TNavUnit::SimpleText50NotBlankType(t.MEE);
  // This element is written for every line, so a missing unit is shown as "-".
  x.elem(QStringLiteral("unitOfMeasureOwn"), sajat.isEmpty() ? QStringLiteral("-") : szoveg(sajat));
  // A simplified invoice works with gross prices, a normal one with net prices.
  const QString egysegar = szam(4, egyszerusitett ? t.EGYSEGARBRUTTO : t.EGYSEGARNETTO);
  hufPar(x, QStringLiteral("unitPrice"), egysegar);
  const int eset = tetelEsete(t);
  if (!egyszerusitett) {
    // The gross amount is the sum of the rounded parts, so the three figures agree. Net 10.004 and
    // VAT 2.704 give 10.00 + 2.70 = 12.70, whereas rounding the raw sum 12.708 would give 12.71.
    const double n = Kerekites(2, t.NETTO);
    const double v = Kerekites(2, t.AFA);
    x.nyit(QStringLiteral("lineAmountsNormal"));
    hufBlokk(x, QStringLiteral("lineNetAmountData"), QStringLiteral("lineNetAmount"), szam(2, n));
    x.nyit(QStringLiteral("lineVatRate"));
    afaMerteke(x, t.KULCS, eset);
    x.zar();
    hufBlokk(x, QStringLiteral("lineVatData"), QStringLiteral("lineVatAmount"), szam(2, v));
    hufBlokk(x, QStringLiteral("lineGrossAmountData"), QStringLiteral("lineGrossAmountNormal"), szam(2, n + v));
    x.zar();
  } else {
    x.nyit(QStringLiteral("lineAmountsSimplified"));
    x.nyit(QStringLiteral("lineVatRate"));
    afaTartalma(x, t.KULCS, eset);
    x.zar();
    // Here the stored gross amount is used, as no net and VAT amounts appear beside it.
    hufPar(x, QStringLiteral("lineGrossAmountSimplified"), szam(2, t.BRUTTO));
    x.zar();
  }
  const QString megj = Nagybetus(t.MEGJEGYZES);
  // The second test keeps a remark saying that the invoice contains no such service from setting
  // the flag.
  if (megj.contains(QStringLiteral("KÖZVETÍTETT SZOLGÁLTATÁS")) && !megj.contains(QStringLiteral("NEM TARTALMAZ")))
    x.logikai(QStringLiteral("intermediatedService"), true);
  if (nev.contains(QStringLiteral("BETÉTDÍJ"))) x.logikai(QStringLiteral("depositIndicator"), true);
  if (netaFejben || megj.contains(kNeta)) x.logikai(QStringLiteral("netaDeclaration"), true);
  const QString megjegyzes = TNavUnit::SimpleText512NotBlankType(t.MEGJEGYZES);
  if (!megjegyzes.isEmpty()) {
    kiegeszitoAdat(x, QStringLiteral("additionalLineData"), QStringLiteral("X00005_MEGJEGYZES"),
                   QStringLiteral("Számlatételhez tartozó megjegyzés"), megjegyzes);
    // There can be at most as many codes as pieces sold. The absolute value lets a storno line of
    // -2 carry its 2 codes, and a quantity that rounds to 0 carries none.
    const int n = std::abs(int(KerekitesEgeszre(t.MENNYISEG)));
    if (n > 0)
      for (const QString& kod : torloKodok(t.MEGJEGYZES, n))
        kiegeszitoAdat(x, QStringLiteral("additionalLineData"), QStringLiteral("A10000_VEGLEGES_ADATTORLO_KOD"),
                       QStringLiteral("Adattörlő kód"), kod);
  }
  x.zar();
}

}  // namespace

QString TNavUnit::GetOrigBizonylatHivszam(const QString& szam, const QString& jelzo) const {
  return GetOrigBizonylatHivszam(CegesKapcsolat(), szam, jelzo);
}

QString TNavUnit::GetOrigBizonylatHivszam(db::Connection& kapcsolat, const QString& szam, const QString& jelzo) {
  // The parameter hides the function of the same name, hence the "::". For any mark other than "S"
  // the number comes back unchanged.
  if (::jelzo(jelzo) != u"S") return szam;
  auto q = kapcsolat.select(QStringLiteral("SELECT ID, HIVATKOZASISZAM FROM SZAMLA WHERE SZAMLASZAM = ? AND HIVATKOZASJELZO = 'H'"),
                            {szam});
  // Follows a single step, from a modifying invoice to the one it names. When szam is not a
  // modifying invoice, it is returned as it is.
  if (q && q->next()) return q->value(1).toString().trimmed();
  return szam;
}

namespace {

// Tells a failure from the operation names that NavOnlineSzamlaXMLGenerate returns on success; the
// text after the bar is for the user.
const QString kHiba = QStringLiteral("HIBA|");

// A field whose value the authority's schema would refuse: the message names it.
QString mezoHiba(const QString& mezo, const QString& elem, const QString& szamlaszam) {
  return kHiba + QStringLiteral("Az XML fájl nem állítható össze, mert a(z) %1 (%2) hiányzik vagy érvénytelen! Bizonylatszám: %3")
                     .arg(mezo, elem, szamlaszam);
}

// An invalid date is what datum leaves for an empty or unreadable value, so a missing date is
// refused here too.
bool ervenyesDatum(const QDate& d) { return d.isValid() && d >= QDate(2010, 1, 1); }

}  // namespace

// Returns the operation to report (CREATE, MODIFY, STORNO or ANNUL) or "HIBA|" with a message. The
// document is left in SzamlaXML, and the appearance and the hash in MegjelenesiForma and
// EszamlaHash. For an electronic invoice not yet uploaded it also uploads the PDF and updates the
// invoice row.
QString TNavUnit::NavOnlineSzamlaXMLGenerate(int szamlaId, const QString& szamlaszam) {
  db::Connection& c = CegesKapcsolat();
  // 1-3. One consistent read of everything the document is made of: a change saved by another
  // workstation meanwhile is either wholly in it or wholly out.
  Fej fej;
  std::vector<Tetel> tetelek;
  Ervenytelenites ervenytelenites;
  Hivatkozas hivatkozas;
  bool annul = false;
  QString hiba;
  {
    // The transaction lives as long as this block, so the early returns end it as well. The slow
    // PDF and upload steps come after it and do not hold it open.
    db::Transaction olvasas(c, db::Transaction::Snapshot);
    if (!olvasas) return kHiba + QStringLiteral("A számla nem található: ") + szamlaszam;
    if (!fejOlvasas(c, szamlaId, fej)) return kHiba + QStringLiteral("A számla nem található: ") + szamlaszam;
    if (fej.ID == 0) return kHiba;
    // The stored status alone decides that an annulment is built; the reference mark is then
    // ignored.
    annul = fej.NAVSTATUS == NavStatusz::ErvenytelenitesJeloles;
    if (annul && !ervenytelenitesOlvasas(c, szamlaId, ervenytelenites))
      return kHiba + QStringLiteral("Technikai érvénytelenítés XML összeállítás, hiányzó LOG bejegyzés!");
    if (!tetelOlvasas(c, szamlaId, tetelek))
      return kHiba + QStringLiteral("A számla tételei nem találhatók: ") + szamlaszam;
    if (tetelek.empty()) return kHiba + QStringLiteral("A számla tételei nem találhatók: ") + szamlaszam;
    const bool valtozas = fej.HIVATKOZASJELZO == u"S" || fej.HIVATKOZASJELZO == u"H";
    // An empty reference is not looked up. eredetiSzam then stays empty and is refused below with
    // a message naming the field.
    if (!annul && valtozas && !fej.HIVATKOZASISZAM.isEmpty() && !hivatkozasOlvasas(c, fej, hivatkozas))
      return kHiba + QStringLiteral("Az XML fájl összeállítása során hiba lépett fel! Bizonylatszám: ") + szamlaszam;
  }  // nothing was written: the read ends with a rollback
  // The flag inside the block above ignores annulment; this one is false for it, and it governs
  // the reference element and the line references.
  const bool valtozas = !annul && (fej.HIVATKOZASJELZO == u"S" || fej.HIVATKOZASJELZO == u"H");

  // Values the authority's schema would refuse stop the build before anything is uploaded.
  const QString szamSzoveg = SimpleText50NotBlankType(fej.SZAMLASZAM);
  const QString ervenytelenitesOka = SimpleText512NotBlankType(ervenytelenites.ok);
  if (annul) {
    // The codes are compared without the "ERRATIC_" prefix, in the upper case given by
    // ervenytelenitesOlvasas.
    static const QStringList kKodok{QStringLiteral("INVOICE_ISSUE_DATE"), QStringLiteral("INVOICE_NUMBER"),
                                    QStringLiteral("DATA"), QStringLiteral("ELECTRONIC_HASH_VALUE")};
    if (szamSzoveg.isEmpty())
      hiba = mezoHiba(QStringLiteral("számlaszám"), QStringLiteral("annulmentReference"), szamlaszam);
    else if (!kKodok.contains(ervenytelenites.kod))
      hiba = mezoHiba(QStringLiteral("érvénytelenítés kódja"), QStringLiteral("annulmentCode"), szamlaszam);
    else if (ervenytelenitesOka.isEmpty())
      hiba = mezoHiba(QStringLiteral("érvénytelenítés oka"), QStringLiteral("annulmentReason"), szamlaszam);
    else if (!ervenytelenites.utc.isValid())
      hiba = mezoHiba(QStringLiteral("érvénytelenítés időpontja"), QStringLiteral("annulmentTimestamp"), szamlaszam);
  } else {
    if (szamSzoveg.isEmpty())
      hiba = mezoHiba(QStringLiteral("számlaszám"), QStringLiteral("invoiceNumber"), szamlaszam);
    else if (!ervenyesDatum(fej.KELT))
      hiba = mezoHiba(QStringLiteral("számla kelte"), QStringLiteral("invoiceIssueDate"), szamlaszam);
    else if (!ervenyesDatum(fej.TELJESITES))
      hiba = mezoHiba(QStringLiteral("teljesítés dátuma"), QStringLiteral("invoiceDeliveryDate"), szamlaszam);
    else if (!ervenyesDatum(fej.ESEDEKESSEG))
      hiba = mezoHiba(QStringLiteral("fizetési határidő"), QStringLiteral("paymentDate"), szamlaszam);
    else if (SimpleText512NotBlankType(fej.KIALLITONEV).isEmpty())
      hiba = mezoHiba(QStringLiteral("kiállító neve"), QStringLiteral("supplierName"), szamlaszam);
    else if (valtozas && SimpleText50NotBlankType(hivatkozas.eredetiSzam).isEmpty())
      hiba = mezoHiba(QStringLiteral("hivatkozott számla száma"), QStringLiteral("originalInvoiceNumber"), szamlaszam);
    // Amounts the schema's number types cannot hold (at most 18 digits with the decimals).
    const auto tulNagy = [](double v) { return !std::isfinite(v) || std::fabs(v) >= 1e15; };
    // The search stops at the first faulty line, which the message counts from 1.
    for (std::size_t i = 0; hiba.isEmpty() && i < tetelek.size(); ++i) {
      const Tetel& t = tetelek[i];
      if (tulNagy(t.MENNYISEG) || tulNagy(t.EGYSEGARNETTO) || tulNagy(t.EGYSEGARBRUTTO) || tulNagy(t.NETTO) ||
          tulNagy(t.AFA) || tulNagy(t.BRUTTO) || tulNagy(t.KULCS))
        hiba = mezoHiba(QString::number(i + 1) + QStringLiteral(". tétel mennyisége vagy összege"), QStringLiteral("line"), szamlaszam);
    }
    if (hiba.isEmpty() && (tulNagy(fej.NETTO) || tulNagy(fej.AFA) || tulNagy(fej.BRUTTO)))
      hiba = mezoHiba(QStringLiteral("számla végösszege"), QStringLiteral("invoiceSummary"), szamlaszam);
  }
  if (!hiba.isEmpty()) return hiba;

  // 4. Appearance.
  const QString efajl = Nagybetus(fej.ESZAMLAFILE);
  // The stored name decides the form: D for EDI, P for paper, E for any other value. The document
  // itself later distinguishes only P from the rest.
  if (efajl == u"EDI-INVOICE")
    MegjelenesiForma = QStringLiteral("D");
  else if (efajl.isEmpty())
    MegjelenesiForma = QStringLiteral("P");
  else
    MegjelenesiForma = QStringLiteral("E");
  // The PDF was uploaded earlier, so its hash is taken from the stored file name instead of
  // drawing the invoice again.
  if (MegjelenesiForma == u"E" && efajl != u"ELECTRONIC") EszamlaHash = GetHashFromEszamlafilename(fej.ESZAMLAFILE);

  // 5. Upload of an electronic invoice's PDF that the e-invoice service does not hold yet.
  if (efajl == u"ELECTRONIC" && !annul) {
    QString pdf;
    if (SzamlaPDFKeszites) {
      Munkamenet().UtolsoPDFFajl.clear();
      // The uploaded copy is drawn at 108 pixels per inch and, where the PDF writer allows it,
      // without embedded fonts; the user's own PDF settings come back afterwards in every case.
      report::PdfOptions& beallitas = Munkamenet().ExtraOptions1;
      // This must be a copy, since beallitas refers to the live options that are changed next. The
      // local name also hides the settings function, but only inside this block.
      const report::PdfOptions felhasznaloe = beallitas;
      beallitas.imageDpi = 108;
      beallitas.embedFonts = false;
      struct Visszaallitas {
        report::PdfOptions& b;
        report::PdfOptions regi;
        // Runs when the block ends, so the user's options are back before the upload starts, even
        // if drawing the PDF throws.
        ~Visszaallitas() { b = regi; }
      } visszaallitas{beallitas, felhasznaloe};
      pdf = SzamlaPDFKeszites(szamlaId);
    }
    // A file of up to 4096 bytes is taken for a failed print, not for an invoice.
    if (pdf.isEmpty() || FajlMeret(pdf) <= 4096) {
      FajlTorles(pdf);
      EszamlaHash.clear();
      return kHiba + QStringLiteral("Az elektronikus számla PDF létrehozása nem sikerült!");
    }
    // The hash is taken from the very file that is uploaded. Drawing the PDF again could give
    // other bytes, and the hash would no longer match it.
    EszamlaHash = GetSHA256FromFile(pdf);
    if (EszamlaHash.isEmpty()) {
      FajlTorles(pdf);
      return kHiba + QStringLiteral("Az elektronikus számla hitelesítése nem sikerült: ") + pdf;
    }
    bool ok = false;
    QString uzenet;
    {
      const QString adoszam = beallitas(QStringLiteral("CEG_ADOSZAM"), QString()).left(8);
      // The slash of the number is replaced, so "A2024/12" is sent as "A2024_12". The replacement
      // works on a copy, because replace changes the string in place and the document needs the
      // original.
      const QString r = SzamlaPDFFeltoltese(pdf, adoszam, 1, EszamlaHash, QString(fej.SZAMLASZAM).replace(u'/', u'_'), fej.KELT);
      if (Nagybetus(r.section(u'|', 0, 0)) != u"HIBA") {
        // section without an end takes everything after the first bar, so a name or message
        // containing further bars stays whole.
        const QString nev = r.section(u'|', 1);
        // Success needs both a file name and exactly one updated row. Otherwise uzenet stays empty
        // and the general message below is used.
        ok = !nev.trimmed().isEmpty() &&
             c.execCount(QStringLiteral("UPDATE SZAMLA SET ESZAMLAFILE = ?, BUILDNO = BUILDNO + 1 WHERE ID = ?"),
                         {nev, szamlaId}) == 1;
      } else {
        uzenet = r.section(u'|', 1);
      }
    }
    // The PDF was made for the upload alone, so it is deleted whether that succeeded or not.
    FajlTorles(pdf);
    if (!ok) {
      // A hash must not remain in the member for an invoice whose file name was not stored.
      EszamlaHash.clear();
      return kHiba + (uzenet.isEmpty() ? QStringLiteral("Az elektronikus számla digitális aláírásának eltárolása nem sikerült!")
                                       : uzenet);
    }
  }

  // 6. The document.
  SzamlaXML.clear();
  // An estimate of the line count that merely saves reallocations; a longer document still fits.
  SzamlaXML.reserve(int(tetelek.size()) * 40 + 120);
  XmlIro x(SzamlaXML);
  x.sor(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"));
  if (annul) {
    x.nyit(QStringLiteral("InvoiceAnnulment"), QStringLiteral(" xmlns=\"http://schemas.nav.gov.hu/OSA/3.0/annul\""));
    x.elem(QStringLiteral("annulmentReference"), szoveg(szamSzoveg));
    // The "Z" marks the time as UTC, which is what LOGDATUMUTC is read as; a local time here would
    // be wrong by the zone's offset.
    x.elem(QStringLiteral("annulmentTimestamp"), ISODatumIdo(ervenytelenites.utc) + u'Z');
    x.elem(QStringLiteral("annulmentCode"), QStringLiteral("ERRATIC_") + ervenytelenites.kod);
    x.elem(QStringLiteral("annulmentReason"), szoveg(ervenytelenitesOka));
    x.zar();
  } else {
    const bool egyszerusitett = fej.TIPUSINFO == u"E";
    const QString felso = Nagybetus(fej.felsoMegjegyzes);
    const QString also = Nagybetus(fej.alsoMegjegyzes);
    const QString kiallitoNagy = Nagybetus(fej.KIALLITOADATOK);
    // A declaration in either remark of the invoice applies to all of its lines; tetelIras also
    // looks at each line's own remark.
    const bool neta = felso.contains(kNeta) || also.contains(kNeta);

    x.nyit(QStringLiteral("InvoiceData"),
           QStringLiteral(" xmlns=\"http://schemas.nav.gov.hu/OSA/3.0/data\""
                          " xmlns:base=\"http://schemas.nav.gov.hu/OSA/3.0/base\""
                          " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                          " xsi:schemaLocation=\"http://schemas.nav.gov.hu/OSA/3.0/data invoiceData.xsd\""));
    x.elem(QStringLiteral("invoiceNumber"), szoveg(szamSzoveg));
    x.elem(QStringLiteral("invoiceIssueDate"), ISODatum(fej.KELT));
    x.logikai(QStringLiteral("completenessIndicator"), false);
    x.nyit(QStringLiteral("invoiceMain"));
    x.nyit(QStringLiteral("invoice"));
    if (valtozas) {
      x.nyit(QStringLiteral("invoiceReference"));
      x.elem(QStringLiteral("originalInvoiceNumber"), szoveg(SimpleText50NotBlankType(hivatkozas.eredetiSzam)));
      x.logikai(QStringLiteral("modifyWithoutMaster"), hivatkozas.mesterNelkul);
      // For a storno of a modifying invoice, index and number both belong to the chain of the
      // original, as set by hivatkozasOlvasas.
      x.elem(QStringLiteral("modificationIndex"), QString::number(hivatkozas.index));
      x.zar();
    }

    // Head: supplier, customer, details.
    x.nyit(QStringLiteral("invoiceHead"));
    const Fel kiall = felAdatai(*this, false, fej.kiallBontott,
                                {fej.KIALL_ORSZAG, fej.KIALL_IRSZ, fej.KIALL_VAROS, fej.KIALL_UTCA, fej.KIALL_ADOSZAM,
                                 fej.KIALL_EUADOSZAM},
                                fej.KIALLITOADATOK, !beallitas(QStringLiteral("CEGNEV_MASODIK_SOR"), QString()).isEmpty());
    // The postal code from the settings fills a gap in the address on a copy; the supplier's other
    // data stays as read.
    Fel kiallCim = kiall;
    if (kiallCim.irsz.isEmpty()) kiallCim.irsz = beallitas(QStringLiteral("CEG_IRSZ"), QString()).trimmed();
    x.nyit(QStringLiteral("supplierInfo"));
    x.nyit(QStringLiteral("supplierTaxNumber"));
    adoszamElemek(x, kiall.adoszam);
    x.zar();
    // With VAT code 5 the supplier's text block is searched for a group member's number, even when
    // the address itself came from the separate fields.
    if (afaKodja(kiall.adoszam) == u"5") {
      const QString tag = csoportTagAdoszam(fej.KIALLITOADATOK);
      if (!tag.isEmpty()) {
        x.nyit(QStringLiteral("groupMemberTaxNumber"));
        adoszamElemek(x, tag);
        x.zar();
      }
    }
    const QString kiallEu = CommunityVatNumberType(kiall.euAdoszam);
    // Optional elements are left out when their value is empty, because the schema does not accept
    // them blank.
    if (!kiallEu.isEmpty()) x.elem(QStringLiteral("communityVatNumber"), kiallEu);
    x.elem(QStringLiteral("supplierName"), szoveg(SimpleText512NotBlankType(fej.KIALLITONEV)));
    cimElem(x, *this, QStringLiteral("supplierAddress"), kiallCim);
    x.zar();

    const Fel vevo = felAdatai(*this, true, fej.vevoBontott,
                               {fej.VEVO_ORSZAG, fej.VEVO_IRSZ, fej.VEVO_VAROS, fej.VEVO_UTCA, fej.VEVO_ADOSZAM,
                                fej.VEVO_EUADOSZAM},
                               fej.UGYFELADATOK, false);
    // A tax number of "-" marks a private person. Name, address and the copied customer block are
    // then all withheld from the document.
    const bool maganszemely = vevo.adoszam == u"-";
    const QString statusz = GetCustomerVatStatus(vevo.adoszam, vevo.euAdoszam, vevo.orszag);
    const QString vevoEu = CommunityVatNumberType(vevo.euAdoszam);
    x.nyit(QStringLiteral("customerInfo"));
    x.elem(QStringLiteral("customerVatStatus"), statusz);
    // One identification at most is written: the domestic tax number, else the EU number, else the
    // third-country one. Without any of them the whole customerVatData is omitted.
    if (statusz != u"PRIVATE_PERSON" && (!vevo.adoszam.isEmpty() || !vevoEu.isEmpty())) {
      if (statusz == u"DOMESTIC") {
        x.nyit(QStringLiteral("customerVatData"));
        x.nyit(QStringLiteral("customerTaxNumber"));
        adoszamElemek(x, vevo.adoszam);
        if (afaKodja(vevo.adoszam) == u"5") {
          const QString tag = csoportTagAdoszam(fej.UGYFELADATOK);
          // A member number beginning with 177 is not written.
          if (!tag.isEmpty() && !tag.startsWith(QStringLiteral("177"))) {
            x.nyit(QStringLiteral("groupMemberTaxNumber"));
            adoszamElemek(x, tag);
            x.zar();
          }
        }
        x.zar();
        x.zar();
      } else if (!vevoEu.isEmpty()) {
        x.nyit(QStringLiteral("customerVatData"));
        x.elem(QStringLiteral("communityVatNumber"), vevoEu);
        x.zar();
      } else if (const QString harmadik = SimpleText50NotBlankType(vevo.adoszam); !harmadik.isEmpty()) {
        x.nyit(QStringLiteral("customerVatData"));
        x.elem(QStringLiteral("thirdStateTaxId"), szoveg(harmadik));
        x.zar();
      }
    }
    if (!maganszemely) {
      const QString nev = SimpleText512NotBlankType(fej.UGYFELNEV);
      if (!nev.isEmpty()) x.elem(QStringLiteral("customerName"), szoveg(nev));
      cimElem(x, *this, QStringLiteral("customerAddress"), vevo);
    }
    x.zar();

    x.nyit(QStringLiteral("invoiceDetail"));
    x.elem(QStringLiteral("invoiceCategory"), egyszerusitett ? QStringLiteral("SIMPLIFIED") : QStringLiteral("NORMAL"));
    x.elem(QStringLiteral("invoiceDeliveryDate"), ISODatum(fej.TELJESITES));
    // The small-business mark is recognised from the supplier's name, so the wording in the stored
    // name matters.
    x.logikai(QStringLiteral("smallBusinessIndicator"),
              fej.KIALLITONEV.contains(QStringLiteral(" (Kisadózó)"), Qt::CaseInsensitive));
    x.elem(QStringLiteral("currencyCode"), QStringLiteral("HUF"));
    x.elem(QStringLiteral("exchangeRate"), QStringLiteral("1"));
    const QString onszamlazas = QStringLiteral("ÖNSZÁMLÁZÁS");
    // Self-billing may be noted by either party or in a remark, so all four texts are searched.
    // For cash accounting below, the customer's block is left out.
    if (kiallitoNagy.contains(onszamlazas) || Nagybetus(fej.UGYFELADATOK).contains(onszamlazas) ||
        felso.contains(onszamlazas) || also.contains(onszamlazas))
      x.logikai(QStringLiteral("selfBillingIndicator"), true);
    x.elem(QStringLiteral("paymentMethod"), fizetesiMod(fej.fizmod));
    x.elem(QStringLiteral("paymentDate"), ISODatum(fej.ESEDEKESSEG));
    const QString penzforgalmi = QStringLiteral("PÉNZFORGALMI ELSZÁMOLÁS");
    if (kiallitoNagy.contains(penzforgalmi) || felso.contains(penzforgalmi) || also.contains(penzforgalmi))
      x.logikai(QStringLiteral("cashAccountingIndicator"), true);
    // Both E and D are reported as electronic.
    x.elem(QStringLiteral("invoiceAppearance"),
           MegjelenesiForma == u"P" ? QStringLiteral("PAPER") : QStringLiteral("ELECTRONIC"));
    // These four entries repeat the printed texts as they were stored, each dropped by
    // kiegeszitoAdat when empty.
    kiegeszitoAdat(x, QStringLiteral("additionalInvoiceData"), QStringLiteral("X00001_KIALLITOADATOK"),
                   QStringLiteral("Számla kiállító adatai"), SimpleText512NotBlankType(fej.KIALLITOADATOK));
    if (!maganszemely)
      kiegeszitoAdat(x, QStringLiteral("additionalInvoiceData"), QStringLiteral("X00002_VEVOADATOK"),
                     QStringLiteral("Vevő adatai"), SimpleText512NotBlankType(fej.UGYFELADATOK));
    kiegeszitoAdat(x, QStringLiteral("additionalInvoiceData"), QStringLiteral("X00003_FELSOMEGJEGYZES"),
                   QStringLiteral("Számla megjegyzés fent"), SimpleText512NotBlankType(fej.felsoMegjegyzes));
    kiegeszitoAdat(x, QStringLiteral("additionalInvoiceData"), QStringLiteral("X00004_ALSOMEGJEGYZES"),
                   QStringLiteral("Számla megjegyzés lent"), SimpleText512NotBlankType(fej.alsoMegjegyzes));
    x.zar();
    x.zar();  // invoiceHead

    // Lines, gathered into VAT groups on the way.
    std::array<AfaCsoport, 100> csoportok;
    x.nyit(QStringLiteral("invoiceLines"));
    x.logikai(QStringLiteral("mergedItemIndicator"), false);
    int sorszam = 0;
    for (const Tetel& t : tetelek) {
      ++sorszam;
      const QString kulcs = AfaCsoportKulcs(t.NAVCASEID, t.ROVIDNEV, t.KULCS);
      for (AfaCsoport& g : csoportok) {
        // A line goes to the first slot that is either unused or has its key. Two lines at 27
        // percent with net 1000 and 500 share the key "2700_" and make one group with net 1500 and
        // VAT 405.
        if (g.afakod != 0 && g.kulcs != kulcs) continue;
        g.afakod = t.AFAKOD;
        g.rovidNev = Nagybetus(t.ROVIDNEV);
        g.rata = t.KULCS;
        g.netto += t.NETTO;
        g.afa += t.AFA;
        // The case matters only at a zero rate; above zero it is cleared, since the group key
        // ignores it too.
        g.esetId = szazszoros(t.KULCS) != 0 ? 0 : tetelEsete(t);
        g.kulcs = AfaCsoportKulcs(g.esetId, g.rovidNev, g.rata);
        break;
      }
      // The line is written in the same pass that sums it, so document and summary are built from
      // the same rows in the same order.
      tetelIras(x, t, sorszam, egyszerusitett, valtozas ? &hivatkozas : nullptr, neta);
    }
    x.zar();

    x.nyit(QStringLiteral("invoiceSummary"));
    if (!egyszerusitett) {
      x.nyit(QStringLiteral("summaryNormal"));
      for (const AfaCsoport& g : csoportok) {
        if (g.afakod == 0) break;
        // The sum is rounded once, and the gross amount is again made from the rounded parts so
        // that the three figures of a group agree.
        const double n = Kerekites(2, g.netto);
        const double v = Kerekites(2, g.afa);
        x.nyit(QStringLiteral("summaryByVatRate"));
        x.nyit(QStringLiteral("vatRate"));
        afaMerteke(x, g.rata, g.esetId);
        x.zar();
        hufBlokk(x, QStringLiteral("vatRateNetData"), QStringLiteral("vatRateNetAmount"), szam(2, n));
        hufBlokk(x, QStringLiteral("vatRateVatData"), QStringLiteral("vatRateVatAmount"), szam(2, v));
        hufBlokk(x, QStringLiteral("vatRateGrossData"), QStringLiteral("vatRateGrossAmount"), szam(2, n + v));
        x.zar();
      }
      // The invoice totals come from the stored head and are not recomputed from the groups.
      hufPar(x, QStringLiteral("invoiceNetAmount"), szam(2, fej.NETTO));
      hufPar(x, QStringLiteral("invoiceVatAmount"), szam(2, fej.AFA));
      x.zar();
    } else {
      for (const AfaCsoport& g : csoportok) {
        if (g.afakod == 0) break;
        x.nyit(QStringLiteral("summarySimplified"));
        x.nyit(QStringLiteral("vatRate"));
        afaTartalma(x, Kerekites(2, g.rata), g.esetId);
        x.zar();
        // Net and VAT are added before rounding, as only the gross amount of the group is shown.
        hufPar(x, QStringLiteral("vatContentGrossAmount"), szam(2, g.netto + g.afa));
        x.zar();
      }
    }
    // Written for both categories, after their own summary elements.
    hufBlokk(x, QStringLiteral("summaryGrossData"), QStringLiteral("invoiceGrossAmount"), szam(2, fej.BRUTTO));
    x.zar();  // invoiceSummary
    x.zar();  // invoice
    x.zar();  // invoiceMain
    x.zar();  // InvoiceData
  }

  // 7. A copy for the user while request files are kept.
  if (!XMLTorles) {
    // The invoice number may hold characters such as "/" that a file name cannot, so it is cleaned
    // first.
    QFile f(QDir(XmlHelye).filePath(QStringLiteral("SZLA-") + FajlnevTisztitas(szamlaszam) + QStringLiteral(".xml")));
    // The copy is a convenience: if the file cannot be opened, the document in SzamlaXML and the
    // result stay the same.
    if (f.open(QIODevice::WriteOnly)) f.write((SzamlaXML.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
  }

  // Annulment is tested first, because an annulled storno or modifying invoice still carries its
  // "S" or "H".
  if (annul) return QStringLiteral("ANNUL");
  // A storno of a modifying invoice goes out as MODIFY, in line with the original number and index
  // written in its reference.
  if (fej.HIVATKOZASJELZO == u"H" || (fej.HIVATKOZASJELZO == u"S" && hivatkozas.modositasKent))
    return QStringLiteral("MODIFY");
  if (fej.HIVATKOZASJELZO == u"S") return QStringLiteral("STORNO");
  return QStringLiteral("CREATE");
}
