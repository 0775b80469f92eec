/*
 * Lays out invoices and certificates of completion, delivers them to paper, PDF or preview, and
 * sends invoices by e-mail. One shared method reads the head and line rows, builds ppReport1 band
 * by band and leaves the payment method, electronic state and copy count in members. The two
 * Nyomtatas methods check the table names, call it, and then route the finished report. The flag
 * tig_ picks the kind of document, and minta_ marks a sample, so both must be set before the
 * layout is built. Band callbacks settle during printing whatever depends on the page. A stored
 * copy count of zero means an invoice has not been printed yet.
 */
#include "invoicing/szamlanyomt.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QFont>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextDocument>

#include "core/common.h"
#include "core/common_kerekites.h"
#include "core/common_nyomtatas.h"
#include "core/common_riport.h"
#include "core/common_szovegek.h"
#include "core/dmunit.h"
#include "core/mainform.h"
#include "core/mainform_state.h"
#include "core/sqlhelpers.h"
#include "core/ui/ablaknyitok.h"
#include "invoicing/eszamlaletoltes.h"
#include "invoicing/preview.h"
#include "platform/rtf/rtf.h"
#include "taxreport/navonlineszamla.h"

namespace {

// Column positions are worked out from these values in millimetres, so a change here moves
// headings and line fields together.
constexpr double kG = 0.264;   // gap unit between columns, mm
constexpr double kSor = 4.2;   // one printed row, mm
// A fallback: the layout uses the printer setup's own printable width when that is above zero.
constexpr double kSzel = 194;  // printable width of A4 with 8 mm margins

// The default is given as UTF-8 bytes because some defaults may hold accented letters; it is what
// the setting reads as when the lookup falls back on it.
QString B(const QString& kulcs, const char* alap) { return BeallitasOlvas(kulcs, QString::fromUtf8(alap)); }
// Exactly "1" counts as on. An empty text, "true" or "1 " with a trailing blank all read as off.
bool Be(const QString& kulcs, const char* alap) { return B(kulcs, alap) == QLatin1String("1"); }

// The columns of a row, read once from a query into a map by upper-case field name.
using Sor = QMap<QString, QVariant>;
// The query must already stand on a row. Where two selected columns share a name, the later one
// replaces the earlier in the map, so joined columns that could clash with sz.* or t.* are
// selected under an alias of their own.
Sor SorOlvas(const QSqlQuery& q) {
  Sor s;
  const QSqlRecord r = q.record();
  for (int i = 0; i < r.count(); ++i) s.insert(r.fieldName(i).toUpper(), q.value(i));
  return s;
}
// Dates come back as dates or as their stored ISO text.
QString Datum(const QVariant& v) {
  // Cutting to ten characters drops a stored time part: "2024-05-03 00:00:00" becomes "2024-05-03"
  // and prints as 2024.05.03.
  const QDate d = v.typeId() == QMetaType::QString ? QDate::fromString(v.toString().left(10), Qt::ISODate) : v.toDate();
  return report::formatValue(d, QStringLiteral("yyyy.MM.dd"));
}
// A field the query did not return yields an empty text here, and 0 in the numeric twin below,
// instead of an error. The certificate relies on this, since its table need not have every invoice
// column. Field names must be given in upper case.
QString Sz(const Sor& s, const char* mezo) { return s.value(QString::fromLatin1(mezo)).toString(); }
double Sd(const Sor& s, const char* mezo) { return s.value(QString::fromLatin1(mezo)).toDouble(); }

// A stored remark as HTML for the report's rich-text elements. What the remark does not name
// itself (a remark without a font table names no family) takes the printout's font: the
// document is read with a default font that no remark can name, so that every font the remark
// does name is written out, and the default is then left out of the HTML's body.
QString RichHtml(const QString& tarolt) {
  // An empty result is how callers learn that there is no remark to show, so blank input must not
  // turn into an HTML skeleton.
  if (tarolt.trimmed().isEmpty()) return QString();
  if (!platform::rtf::isRtf(tarolt)) {
    // Plain text keeps the printout's own font.
    return tarolt.trimmed().remove(QLatin1Char('\r')).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  }
  // The marker font needs an unusual size as well as an unusual family. toHtml leaves out
  // attributes equal to the default font, so a remark set in the same size as the default would
  // lose that size.
  QTextDocument d;
  QFont jelolo(QStringLiteral("x-brenvik-nyomtatas-betuje"));
  jelolo.setPointSizeF(77.5);
  d.setDefaultFont(jelolo);
  // RTF the reader cannot take is still printed, as its bare text.
  if (!platform::rtf::readRtf(tarolt, &d)) d.setPlainText(platform::rtf::plainText(tarolt));
  // RTF can consist of nothing but formatting and empty paragraphs. It counts as no remark,
  // otherwise the printout would keep room for an invisible text.
  if (d.toPlainText().trimmed().isEmpty()) return QString();
  QString html = d.toHtml();
  // The match covers the body tag alone. Fonts named in paragraphs and spans come from the remark
  // itself and must survive, while the marker family and size in the body style are cut out.
  static const QRegularExpression torzs(QStringLiteral("<body style=\"[^\"]*\">"));
  const QRegularExpressionMatch m = torzs.match(html);
  if (m.hasMatch()) {
    static const QRegularExpression betu(QStringLiteral("\\s*font-(family|size):[^;]*;"));
    // Position and length refer to the unchanged HTML, so the tag is cleaned as a copy and then
    // put back in one replacement.
    html.replace(m.capturedStart(), m.capturedLength(), m.captured().remove(betu));
  }
  return html;
}

QColor SzinBeallitas(const QString& kulcs, const char* alap) {
  // Colours are stored as the old BGR integers.
  const uint v = B(kulcs, alap).toUInt();
  // Red sits in the lowest byte. The stamp default 32768 is 0x008000, giving red 0, green 128,
  // blue 0; the shading default 16309203 gives red 211, green 219, blue 248. Text that is not a
  // number converts to 0, which is black.
  return QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff));
}

// Turns "#tempszamla" into "tempszamla" and leaves "szamla" as it is. The result goes straight
// into SQL text, so both callers compare the name with their fixed list first.
QString Szamla(const QString& elotag) {
  // The prefix names one of two tables; the working copy is a TEMP table without the "#".
  return elotag.startsWith('#') ? elotag.mid(1) : elotag;
}

}  // namespace

// Overwrites the stored count instead of adding to it. Once it is not zero, Felepites sets a
// single copy for later prints of the same invoice. The table name is joined into the statement
// because a name cannot be bound as a parameter.
bool TSzamlaNyomtForm::PeldanyszamIras(const QString& fejTabla, int szamlaId, int peldany) {
  return DataModule1().MainConnection.exec(
      QStringLiteral("UPDATE ") + fejTabla + QStringLiteral(" SET PELDANYSZAM = ? WHERE ID = ?"), {peldany, szamlaId});
}

// Reads the rows, resets ppReport1 and fills it from header to footer; false means the user has
// already been warned and the report must not be used. The order inside matters: column positions
// set with the header are reused by the lines and the summary, and the frame settings are applied
// once every element exists. The table names must be the checked ones from the Nyomtatas methods.
bool TBizonylatNyomtatas::Felepites(int szamlaId, const QString& eszkoz, const QString& fejTabla, const QString& tetelTabla) {
  db::Connection& c = DataModule1().MainConnection;
  // The left join keeps an invoice whose payment method is missing or deleted; its name then
  // prints empty.
  auto fq = tig_ ? c.select(QStringLiteral("SELECT b.* FROM ") + fejTabla + QStringLiteral(" b WHERE b.ID = ?"), {szamlaId})
                 : c.select(QStringLiteral("SELECT sz.*, f.MEGNEVEZES AS FIZMODNEV FROM ") + fejTabla +
                                QStringLiteral(" sz LEFT JOIN FIZMOD f ON f.ID = sz.FIZMODKOD WHERE sz.ID = ?"),
                            {szamlaId});
  // A failed query and a missing row end the same way, with one warning.
  if (!fq || !fq->next()) {
    Figyelmeztetes(tig_ ? QStringLiteral("Ezt a teljesítési igazolást egy másik felhasználó törölte a rendszerből!")
                        : QStringLiteral("A számla nem található!"));
    return false;
  }
  const Sor fej = SorOlvas(*fq);
  // The line tables of the two documents name their link to the head row differently.
  const QString fejKulcs = tig_ ? QStringLiteral("FEJID") : QStringLiteral("SZAMLAFEJID");
  // The printed line numbers are counted from this order, so sorting by ID keeps them the same on
  // each reprint.
  auto tq = c.select(QStringLiteral("SELECT t.*, a.ROVIDNEV AS AFABETUKOD FROM ") + tetelTabla +
                         QStringLiteral(" t LEFT JOIN AFAKULCS a ON a.ID = t.AFAKOD WHERE t.") + fejKulcs +
                         QStringLiteral(" = ? ORDER BY t.ID"),
                     {szamlaId});
  // The VAT breakdown of an invoice (a certificate has none).
  std::optional<QSqlQuery> aq;
  // Grouping takes in the tax case as well as the VAT key, so one key used with two cases gives
  // two rows. A null case is folded into 0, so that null and 0 do not form separate groups.
  if (!tig_)
    aq = c.select(QStringLiteral("SELECT t.AFAKOD, COALESCE(t.NAVCASEID, 0) AS NAVCASEID, a.ROVIDNEV, a.HOSSZUNEV, "
                                 "SUM(t.NETTO) AS SUMNETTO, SUM(t.AFA) AS SUMAFA, SUM(t.BRUTTO) AS SUMBRUTTO FROM ") +
                      tetelTabla +
                      QStringLiteral(" t LEFT JOIN AFAKULCS a ON a.ID = t.AFAKOD WHERE t.SZAMLAFEJID = ? "
                                     "GROUP BY t.AFAKOD, COALESCE(t.NAVCASEID, 0), a.ROVIDNEV, a.HOSSZUNEV ORDER BY a.ROVIDNEV"),
                  {szamlaId});
  // An unset aq is an error for an invoice but the normal state for a certificate.
  if (!tq || (!tig_ && !aq)) {
    Figyelmeztetes(tig_ ? QStringLiteral("A teljesítési igazolás tételei nem olvashatók!")
                        : QStringLiteral("A számla tételei nem olvashatók!"));
    return false;
  }
  // The rows are copied out first because the VAT rows are walked twice, for the reverse-charge
  // test and for the breakdown, and the number of lines is needed later for the quantity total.
  std::vector<Sor> tetelek, afak;
  while (tq->next()) tetelek.push_back(SorOlvas(*tq));
  while (aq && aq->next()) afak.push_back(SorOlvas(*aq));

  // Layout switches.
  const bool fejlecMindig = Be("Fejléc minden oldalon", "0");
  const bool nevVastag = Be("Tételnév vastag kiemelés", "1");
  const bool megjDolt = Be("Tétel megjegyzés italic", "1");
  const bool racs = Be("Bizonylat rácsozás", "1");
  const bool sorszamozas = Be("Bizonylat sorok sorszamozasa", "1");
  const int keret = B("Keret megjelenitese", "0").toInt();
  const bool keszito = Be("Keszito nyomtatása a bizonylaton", "0");
  const bool kodOszlop = Be("Termékkód nyomtatása a számlán", "0");
  const bool vtszOszlop = !tig_ && Be("VTSZ nyomtatása a számlán", "0");
  // Three price styles hang on this value. "1" shows the original price and puts a discount on a
  // second row, "2" shows the net price with the gross price below it, and other values show the
  // net price alone. All but "1" add a discount column.
  const QString arMod = B("Számlán eredeti egységár feltüntetése", "1");
  const QString alairas1 = tig_ ? QStringLiteral("Szolgáltató") : B("Számla aláírás1", "");
  const QString alairas2 = tig_ ? QStringLiteral("Megrendelő") : B("Számla aláírás2", "");
  const bool mennyisegOsszeg = Be("Mennyisegek osszegzese", "0");
  const QColor arnyek = SzinBeallitas(QStringLiteral("Bizonylat nyomtatás brush"), "16309203");
  const QColor pecsetSzin = SzinBeallitas(QStringLiteral("Fizetve pecsét color"), "32768");

  // The decimals are stored with the document, so a reprint keeps its rounding even if the
  // settings have changed since; an unreadable value falls back to the defaults.
  const TizedesBeallitasok td = TizedesBeallitasokBont(Sz(fej, "TIZEDESBEALLITASOK")).value_or(TizedesBeallitasok{});
  // A file entry in the head row is what makes the invoice electronic. This changes the title,
  // drops the signatures and limits the copies to one.
  const bool elektronikus = elektronikus_ = !Sz(fej, "ESZAMLAFILE").trimmed().isEmpty();
  fizmod_ = fej.value(QStringLiteral("FIZMODKOD")).toInt();
  const QString ugyfelnev = Sz(fej, "UGYFELNEV").trimmed();
  const QString szamlaszam = Sz(fej, "SZAMLASZAM");
  // Nyomtatas reads this member after the layout is built: zero means a first print, whose count
  // is to be saved.
  peldanyszam_ = fej.value(QStringLiteral("PELDANYSZAM")).toInt();

  // Reverse charge: a "FAD" key or a tax-authority case whose code holds "FAD".
  bool forditott = false;
  // One matching row is enough for the whole document. A certificate has no VAT rows, so the note
  // never shows on it.
  for (const Sor& a : afak)
    if (Sz(a, "ROVIDNEV").trimmed() == QLatin1String("FAD") ||
        TNavUnit::GetAfaCaseReason(a.value(QStringLiteral("NAVCASEID")).toInt(), false, true, false)
            .contains(QLatin1String("FAD")))
      forditott = true;

  // The report is a member that outlives a call. It is replaced by an empty one so that bands and
  // callbacks of an earlier document do not stay in it.
  report::Report& r = ppReport1;
  r = report::Report();
  r.setup = report::PageSetup();
  NyomtatoBeallitasBetolt(r, true);
  // The footer prints the total page count, which is known only after the whole document has been
  // laid out once.
  r.twoPass = true;
  r.blankWhenNoData = true;
  const double szel = r.setup.printableWidth() > 0 ? r.setup.printableWidth() : kSzel;

  // ---- header -------------------------------------------------------------------------------
  auto& fejBand = r.addBand(report::BandKind::PageHeader, 80);
  double y = 0;
  auto& logo = fejBand.addImage(QStringLiteral("ppLogo"), {0, 0, 50, 23}, QByteArray());
  // The frame stays hidden unless a logo is set and its bytes decode to a picture, so a broken
  // picture does not stop the print.
  logo.visible = false;
  if (int logoId = fej.value(QStringLiteral("LOGOID")).toInt(); logoId > 0) {
    const QByteArray kep = c.scalar(QStringLiteral("SELECT LOGOKEP FROM LOGO WHERE ID = ?"), {logoId}).toByteArray();
    const QImage img = QImage::fromData(kep);
    if (!img.isNull()) {
      logo.imageData = kep;
      // The frame of 50 by 23 mm equals 189 by about 87 pixels at 3.78 pixels per mm. A picture of
      // 200 by 60 is therefore fitted, and one of 150 by 60 is not.
      logo.visible = true;
      // Only a picture larger than the frame is fitted into it; a smaller one keeps its size.
      logo.stretchImage = img.width() > 50 * 3.78 || img.height() > 23 * 3.78;
    }
  }
  QString alcim;
  const QString jelzo = Sz(fej, "HIVATKOZASJELZO").trimmed();
  if (jelzo == QLatin1String("H"))
    alcim = QStringLiteral("MÓDOSÍTÓ");
  else if (jelzo == QLatin1String("S"))
    alcim = QStringLiteral("ÉRVÉNYTELENÍTŐ");
  auto& alcimE = fejBand.addText(QStringLiteral("ppAlcim"), {55, 1, szel - 110, 5}, alcim);
  alcimE.align = Qt::AlignHCenter | Qt::AlignTop;
  alcimE.font.pointSize = 10;
  alcimE.font.bold = true;
  alcimE.visible = !jelzo.isEmpty();
  // The sample title goes before the electronic one, so a sample of an electronic invoice is still
  // headed as a sample.
  const QString cim = minta_         ? QStringLiteral("MINTA")
                      : elektronikus ? QStringLiteral("ELEKTRONIKUS SZÁMLA")
                                     : QStringLiteral("SZÁMLA");
  auto& cimE = fejBand.addText(QStringLiteral("ppCim"), {55, 6, szel - 110, 9}, cim);
  cimE.align = Qt::AlignHCenter | Qt::AlignTop;
  cimE.font.pointSize = 16;
  cimE.font.bold = true;
  auto& szamFelirat =
      fejBand.addText(QStringLiteral("ppSzamlaszamFelirat"), {szel - 55, 3, 55, 5}, QStringLiteral("Számlaszám:"));
  szamFelirat.align = Qt::AlignRight | Qt::AlignTop;
  auto& szamE = fejBand.addText(QStringLiteral("ppSzamlaszam"), {szel - 55, 8, 55, 6}, szamlaszam);
  szamE.align = Qt::AlignRight | Qt::AlignTop;
  szamE.font.pointSize = 11;
  szamE.font.bold = true;
  // A sample shows no invoice number, neither the label nor the value.
  szamFelirat.visible = szamE.visible = !minta_;
  const QString hivSzam = Sz(fej, "HIVATKOZASISZAM");
  auto& hivE = fejBand.addText(QStringLiteral("ppHivatkozas"), {szel - 80, 15, 80, 5},
                               jelzo == QLatin1String("S") ? QStringLiteral("Érvénytelenített számla: ") + hivSzam
                                                           : QStringLiteral("Módosított számla: ") + hivSzam);
  hivE.align = Qt::AlignRight | Qt::AlignTop;
  hivE.visible = !jelzo.isEmpty();
  // The certificate's title box (region 1) shows with the party boxes: on page 1, or on every
  // page by the header setting; the invoice's title and number show on every page.
  std::vector<report::Element*> cimDoboz;
  // The invoice's title elements are created for both documents and merely hidden here, so the
  // later code can use their references without asking for the kind of document.
  if (tig_) {
    // The certificate's title box instead of the invoice's title and number.
    for (report::Element* e : {&alcimE, &szamFelirat, &szamE, &hivE}) e->visible = false;
    cimE.visible = false;
    cimDoboz.push_back(&fejBand.addRect(QStringLiteral("ppCimDoboz"), {0, 0, szel, 16}, arnyek));
    auto& targy = fejBand.addText(QStringLiteral("ppTargyFelirat"), {2, 2, 20, 5}, QStringLiteral("Tárgy:"));
    targy.font.bold = true;
    auto& t = fejBand.addText(QStringLiteral("ppTigCim"), {22, 1, szel - 80, 8}, QStringLiteral("TELJESÍTÉSI IGAZOLÁS"));
    t.font.pointSize = 14;
    t.font.bold = true;
    auto& tf = fejBand.addText(QStringLiteral("ppTeljesitesFelirat"), {2, 9.5, 40, 5}, QStringLiteral("Teljesítés időpontja:"));
    auto& td = fejBand.addText(QStringLiteral("ppTeljesites"), {42, 9.5, 40, 5}, Datum(fej.value(QStringLiteral("KELT"))));
    td.font.bold = true;
    // These join the page-dependent elements below; the shading rectangle was put in first, so it
    // also precedes the texts in that list.
    for (report::Element* e : {&targy, &t, &tf, &td}) cimDoboz.push_back(e);
  }
  // Regions 2 and up start here, below the 23 mm logo. This fixed top is also where the column
  // headings land on later invoice pages when the party boxes are hidden.
  y = 25;

  // Region 2: issuer and customer. Both boxes get the same number of lines, so that what lies
  // below can follow the issuer's box.
  const double r2 = y;
  QString kiallito = Sz(fej, "KIALLITOADATOK").replace(QLatin1String("\r\n"), QLatin1String("\n"));
  QString ugyfel = Sz(fej, "UGYFELADATOK").replace(QLatin1String("\r\n"), QLatin1String("\n"));
  const int kSorok = int(kiallito.count('\n')), uSorok = int(ugyfel.count('\n'));
  // At most one of the two loops runs. With 3 line breaks for the issuer and 5 for the customer,
  // the issuer gets 2 empty lines.
  for (int i = kSorok; i < uSorok; ++i) kiallito += '\n';
  for (int i = uSorok; i < kSorok; ++i) ugyfel += '\n';
  // Two equal halves with a 4 mm gutter: at a width of 194 each is 95 wide and the right one
  // starts at 99.
  const double fel = (szel - 4) / 2;
  std::vector<report::Element*> regio23(cimDoboz);
  regio23.push_back(&fejBand.addRect(QStringLiteral("ppArnyek1"), {0, y, szel, 5}, arnyek));
  regio23.push_back(&fejBand.addText(QStringLiteral("ppKiallitoFelirat"), {1, y + 0.5, fel, 4.5},
                                     tig_ ? QStringLiteral("Szolgáltató:") : QStringLiteral("Számla kiállító adatai:")));
  regio23.push_back(&fejBand.addText(QStringLiteral("ppVevoFelirat"), {fel + 4, y + 0.5, fel, 4.5},
                                     tig_ ? QStringLiteral("Megrendelő:") : QStringLiteral("Vevő adatai:")));
  y += 6;
  auto& kNev = fejBand.addText(QStringLiteral("ppKiallitoNev"), {1, y, fel, 5}, Sz(fej, "KIALLITONEV"));
  kNev.font.bold = true;
  kNev.font.pointSize = 10;
  auto& uNev = fejBand.addText(QStringLiteral("ppVevoNev"), {fel + 4, y, fel, 5}, Sz(fej, "UGYFELNEV"));
  uNev.font.bold = true;
  uNev.font.pointSize = 10;
  regio23.push_back(&kNev);
  regio23.push_back(&uNev);
  y += 5;
  auto& kAdat = fejBand.addText(QStringLiteral("ppKiallitoAdatok"), {1, y, fel, 4}, kiallito);
  // Both address texts grow with their content; the design height of 4 mm is just the starting
  // point, and lower elements follow through shiftWith.
  kAdat.stretch = true;
  auto& uAdat = fejBand.addText(QStringLiteral("ppVevoAdatok"), {fel + 4, y, fel, 4}, ugyfel);
  uAdat.stretch = true;
  regio23.push_back(&kAdat);
  regio23.push_back(&uAdat);
  // Their rich-text twins stand in for them when the program prints texts as pictures.
  auto& kIker = fejBand.addRichText(QStringLiteral("ppKiallitoAdatokRich"), kAdat.rect, QString());
  auto& uIker = fejBand.addRichText(QStringLiteral("ppVevoAdatokRich"), uAdat.rect, QString());
  KepPDFSzovegCsere(kAdat, kIker);
  KepPDFSzovegCsere(uAdat, uIker);
  // What stands below the boxes moves down as much as the longer of them grew.
  const QString adatNevek = QStringLiteral("ppKiallitoAdatok|ppKiallitoAdatokRich|ppVevoAdatok|ppVevoAdatokRich");
  y += 5;
  const double r3 = y;
  // The framed header of the old style: rules round the party boxes and the dates strip,
  // following the boxes as they grow. The frame setting decides below whether they show.
  auto keretVonal = [&](const QString& nev, const QRectF& rr, const QString& eltolas, const QString& noves) {
    // shiftWith moves a line down by the growth of the named elements, growWith lengthens it by
    // that growth. Side rules therefore grow, while the rules below the boxes shift.
    auto& v = fejBand.addLine(nev, rr, 0.2);
    v.shiftWith = eltolas;
    v.growWith = noves;
    regio23.push_back(&v);
  };
  keretVonal(QStringLiteral("ppKeret2Felso"), {0, r2, szel, 0}, QString(), QString());
  keretVonal(QStringLiteral("ppKeret2Bal"), {0, r2, 0, r3 - r2}, QString(), adatNevek);
  keretVonal(QStringLiteral("ppKeret2Kozep"), {fel + 2, r2, 0, r3 - r2}, QString(), adatNevek);
  keretVonal(QStringLiteral("ppKeret2Jobb"), {szel, r2, 0, r3 - r2}, QString(), adatNevek);
  keretVonal(QStringLiteral("ppKeret2Also"), {0, r3, szel, 0}, adatNevek, QString());
  if (!tig_) {
    // Five uprights bound the four date cells; at a width of 194 they stand at 0, 48.5, 97, 145.5
    // and 194.
    for (int i = 0; i <= 4; ++i)
      keretVonal(QStringLiteral("ppKeret3Fuggoleges%1").arg(i), {i * szel / 4, r3, 0, 11}, adatNevek, QString());
    keretVonal(QStringLiteral("ppKeret3Also"), {0, r3 + 11, szel, 0}, adatNevek, QString());
  }
  // Region 3: dates.
  const QStringList dFeliratok{QStringLiteral("Fizetési mód"), QStringLiteral("Számla kelte"),
                               QStringLiteral("Teljesítés időpontja"), QStringLiteral("Fizetési határidő")};
  const QStringList dErtekek{Sz(fej, "FIZMODNEV"), Datum(fej.value("KELT")), Datum(fej.value("TELJESITES")),
                             Datum(fej.value("ESEDEKESSEG"))};
  if (!tig_) {
    auto& arnyek2 = fejBand.addRect(QStringLiteral("ppArnyek2"), {0, y, szel, 5}, arnyek);
    arnyek2.shiftWith = adatNevek;
    regio23.push_back(&arnyek2);
  }
  // A certificate has no dates strip, so the loop does not run; its completion date stands in the
  // title box.
  for (int i = 0; i < (tig_ ? 0 : 4); ++i) {
    auto& f =
        fejBand.addText(QStringLiteral("ppDatumFelirat%1").arg(i), {1 + i * szel / 4, y + 0.5, szel / 4 - 2, 4.5}, dFeliratok[i]);
    f.align = Qt::AlignHCenter | Qt::AlignTop;
    f.shiftWith = adatNevek;
    auto& e = fejBand.addText(QStringLiteral("ppDatum%1").arg(i), {1 + i * szel / 4, y + 5.5, szel / 4 - 2, 5}, dErtekek[i]);
    e.align = Qt::AlignHCenter | Qt::AlignTop;
    e.font.bold = true;
    e.shiftWith = adatNevek;
    regio23.push_back(&f);
    regio23.push_back(&e);
  }
  // The strip takes the 11 mm of its frame and 1 mm of space. A certificate adds nothing, so what
  // follows comes right below the party boxes.
  if (!tig_) y += 12;
  const double r23Magassag = y - r2;
  // What the page loses when the regions are hidden: regions 2 and 3, and for a certificate
  // also its title box above them.
  const double rejtettMagassag = tig_ ? y : r23Magassag;
  // The upper remark, page 1 only.
  const QString felso = Sz(fej, "FELSOMEGJEGYZES");
  auto& felsoE = fejBand.addRichText(QStringLiteral("ppFelsoMegjegyzes"), {0, y, szel, 4}, RichHtml(felso));
  felsoE.stretch = true;
  felsoE.shiftWith = adatNevek;
  const double felsoY = y;
  y += 5;
  // Region 4: column headings.
  const bool kodSor = kodOszlop || vtszOszlop;
  // Kept because y is the designed place of the headings; the page callback works out the real
  // place and the band height from it.
  const double fejY = y;
  // With a code or VTSZ column the heading has two rows, 8.792 mm high in all; without them it has
  // one, 4.528 mm.
  const double fejMagassag = kodSor ? 4 + kG + 4 + 2 * kG : 4 + 2 * kG;
  auto& arnyek3 = fejBand.addRect(QStringLiteral("ppArnyek3"), {0, y, szel, fejMagassag}, arnyek);
  // The heading's lower rule shows whatever the frame: a thin bar, not a frame line.
  auto& fejVonal = fejBand.addRect(QStringLiteral("ppFejVonal"), {0, y + fejMagassag, szel, 0.2}, Qt::black);
  auto& fejKeret = fejBand.addLine(QStringLiteral("ppKeret4Felso"), {0, y, szel, 0}, 0.2);
  auto& fejKeretBal = fejBand.addLine(QStringLiteral("ppKeret4Bal"), {0, y, 0, fejMagassag}, 0.2);
  auto& fejKeretJobb = fejBand.addLine(QStringLiteral("ppKeret4Jobb"), {szel, y, 0, fejMagassag}, 0.2);
  // Amount columns from the right.
  const double brX = szel - 22, afX = brX - 20, neX = afX - 22, ajX = neX - 9, arX = ajX - 22;
  const bool kedvOszlop = arMod != QLatin1String("1");
  const double kedX = kedvOszlop ? arX - 13 : arX;
  const double meeX = kedX - kG - 10;
  const double menX = meeX - 2 * kG - 16;
  // Without line numbers the name column moves left, from 8 mm to 1.32 mm.
  const double nevX = sorszamozas ? 7 + 1 : 5 * kG;
  // The figures' headings go to the second row when there is one, matching the lines, where the
  // name then has the first row to itself.
  const double fejY2 = kodSor ? y + 4 + kG : y;
  std::vector<report::Element*> oszlopfej{&arnyek3, &fejVonal, &fejKeret, &fejKeretBal, &fejKeretJobb};
  auto fejSzoveg = [&](const char* nev, double x, double yy, double w, const QString& t, bool jobb) {
    auto& e = fejBand.addText(QString::fromLatin1(nev), {x, yy + kG, w, 4}, t);
    e.font.bold = true;
    e.font.pointSize = 8;
    e.shrinkToFit = true;  // a wide document font never runs a heading into the next one
    if (jobb) e.align = Qt::AlignRight | Qt::AlignTop;
    // Headings must be made through this helper, since the list is what later shifts them and
    // hides them on pages holding just the rest of the summary.
    oszlopfej.push_back(&e);
    return &e;
  };
  if (sorszamozas) fejSzoveg("ppSorszamFej", 0.5, y, 7, QStringLiteral("#"), false);
  fejSzoveg("ppMegnevezesFej", nevX, y, menX - nevX, QStringLiteral("Megnevezés"), false);
  if (kodOszlop) fejSzoveg("ppTermekkodFej", nevX, fejY2, 30, QStringLiteral("Termékkód"), false);
  const double vtszX = kodOszlop ? nevX + 30 + kG : nevX;
  if (vtszOszlop) fejSzoveg("ppVtszFej", vtszX, fejY2, menX - vtszX, QStringLiteral("Vtsz/Szj/Teszor"), false);
  fejSzoveg("ppMennyisegFej", menX, fejY2, 16, QStringLiteral("Menny."), true);
  fejSzoveg("ppMeeFej", meeX + 1, fejY2, 9, QStringLiteral("Mee."), false);
  if (kedvOszlop) fejSzoveg("ppKedvFej", kedX, fejY2, 12, QStringLiteral("Kedv."), true);
  fejSzoveg("ppEgysegarFej", arX, fejY2, 22,
            arMod == QLatin1String("2") ? QStringLiteral("Egységár (Ft)") : QStringLiteral("Nettó egységár"), true);
  fejSzoveg("ppAfakulcsFej", ajX, fejY2, 9, QStringLiteral("ÁFA"), true);
  fejSzoveg("ppNettoFej", neX, fejY2, 22, QStringLiteral("Nettó (Ft)"), true);
  fejSzoveg("ppAfaFej", afX, fejY2, 20, QStringLiteral("ÁFA (Ft)"), true);
  fejSzoveg("ppBruttoFej", brX, fejY2, 22, QStringLiteral("Bruttó (Ft)"), true);
  // The headings stand below the upper remark when it shows, else below the boxes.
  const QString fejEltolas = felsoE.name + '|' + adatNevek;
  for (report::Element* e : oszlopfej) e->shiftWith = fejEltolas;
  // The height for a first page that shows the upper remark; the callback below corrects it for
  // each page.
  fejBand.height = fejY + fejMagassag + 1;

  // Per page: the upper remark on page 1 only, regions 2 and 3 per setting, the column headings
  // up to the page where the summary began.
  struct Allapot {
    int osszesitoOldal = 0;
    int utolsoOldal = 0;
  };
  // Shared by the callbacks of three bands: the summary sets the page where it began, the header
  // reads it, and the line band keeps the page of its last line. Clearing it when printing starts
  // stops a new run from seeing page numbers of the last one.
  auto all = std::make_shared<Allapot>();
  r.beforePrint = [all](report::Report&, const report::Context&) { *all = Allapot(); };
  const QString kiallitoTeljes = kiallito, felsoSzoveg = felsoE.html;
  // Whether each frame line shows by the frame setting (filled in once it was applied).
  auto tervezett = std::make_shared<QHash<const report::Element*, bool>>();
  // Elements missing from the table count as shown, so only the entered frame lines can be held
  // back by the frame setting.
  auto lathato = [tervezett](const report::Element* e) { return tervezett->value(e, true); };
  std::vector<std::pair<report::Element*, double>> alatta;  // elements below region 2 and their designed top
  for (auto& e : fejBand.elements)
    if (e.rect.top() >= r2 + r23Magassag - 1e-6) alatta.emplace_back(&e, e.rect.top());
  // The captured lists hold pointers into the band, and the frame table is keyed by the same
  // addresses. The elements must therefore stay where they are in memory for as long as the report
  // can print.
  fejBand.beforePrint = [=](report::Band& b, const report::Context& ctx) mutable {
    const bool regiok = ctx.page == 1 || fejlecMindig;
    for (report::Element* e : regio23) e->visible = regiok && lathato(e);
    report::Element* ka = b.find(QStringLiteral("ppKiallitoAdatok"));
    report::Element* ua = b.find(QStringLiteral("ppVevoAdatok"));
    // The text is emptied on pages without the boxes and set again where they show, so the full
    // text is kept in a captured copy.
    ka->text = regiok ? kiallitoTeljes : QString();
    KepPDFSzovegCsere(*ka, *b.find(QStringLiteral("ppKiallitoAdatokRich")));
    KepPDFSzovegCsere(*ua, *b.find(QStringLiteral("ppVevoAdatokRich")));
    // This comes after the swaps because they choose between a text and its rich twin; on pages
    // without the boxes both must end up hidden.
    if (!regiok)
      for (const char* nev : {"ppKiallitoAdatok", "ppKiallitoAdatokRich", "ppVevoAdatok", "ppVevoAdatokRich"})
        b.find(QString::fromLatin1(nev))->visible = false;
    report::Element* fe = b.find(QStringLiteral("ppFelsoMegjegyzes"));
    fe->visible = ctx.page == 1 && !felsoSzoveg.isEmpty();
    // The 5 mm kept for the remark closes up when it does not show, so headings designed at 58 mm
    // move up to 53 on page 1.
    const double felsoHely = fe->visible ? 0 : 5;
    const double fel23 = regiok ? 0 : rejtettMagassag;
    for (auto& [e, y0] : alatta) {
      const double h = e->rect.height();
      // On page 2 of an invoice with hidden boxes the headings go from 58 to 58 - 28 - 5 = 25 mm;
      // on a certificate from 46 to 46 - 41 - 5 = 0. The remark itself gives up just the region
      // height, as its top is not below felsoY.
      const double uj = y0 - fel23 - (y0 > felsoY + 1e-6 ? felsoHely : 0);
      e->rect.moveTop(uj);
      e->rect.setHeight(h);
    }
    // Zero means the summary has not begun. The page where it begins still holds headings, as
    // lines may stand above it; pages after it do not.
    const bool oszlopok = all->osszesitoOldal == 0 || ctx.page <= all->osszesitoOldal;
    for (report::Element* e : oszlopfej) e->visible = oszlopok && lathato(e);
    // The height must lose exactly what the elements were moved up by, and the headings' own
    // height when they are hidden, or the lines would start too low or run into the header.
    b.height = fejY + fejMagassag + 1 - fel23 - felsoHely - (oszlopok ? 0 : fejMagassag + 1);
  };

  // ---- lines ----------------------------------------------------------------------------------
  auto adatok = std::make_shared<report::TableData>(QStringList{"SORSZAM", "NEV", "MEGJ", "KOD", "VTSZ", "MENNY", "MEE", "KEDV",
                                                                "AR1", "SOR2", "AR2", "AJ", "NETTO", "AFA", "BRUTTO", "KETSOR"});
  int n = 0;
  QMap<QString, double> meeOsszeg;
  // Turns each line into ready formatted text, in the column order declared above; a value added
  // or moved in one place must change in the other too.
  for (const Sor& t : tetelek) {
    ++n;
    const double kedv = Sd(t, "KEDVEZMENY");
    QString kedvSzoveg, sor2, ar1, ar2;
    bool ketSor = false;
    const QString netAr = SzamFormaz(td.egysegar, Sd(t, "EGYSEGARNETTO"));
    if (arMod == QLatin1String("1")) {
      if (kedv == 0) {
        ar1 = netAr;
      } else {
        ar1 = SzamFormaz(td.egysegar, Sd(t, "ORIGEGYSEGARNETTO"));
        // The sign tells a discount from a surcharge: a value of 10 is printed as a 10 percent
        // discount, -5 as a 5 percent surcharge with the sign taken off. The original price stands
        // on the first row, this text and the final net price on the second.
        sor2 = kedv > 0 ? SzamFormaz(2, kedv) + QStringLiteral("% kedv.") : SzamFormaz(2, -kedv) + QStringLiteral("% felár");
        ar2 = netAr;
        ketSor = true;
      }
    } else {
      // A surcharge leaves the discount cell empty; its effect shows in the net price.
      if (kedv > 0) kedvSzoveg = SzamFormaz(2, kedv) + '%';
      ar1 = netAr;
      if (arMod == QLatin1String("2")) {
        ar2 = SzamFormaz(td.egysegar, Sd(t, "EGYSEGARBRUTTO"));
        ketSor = true;
      }
    }
    // Quantities are summed separately for each unit, which is what lets the summary tell whether
    // one total makes sense.
    meeOsszeg[Sz(t, "MEE")] += Sd(t, "MENNYISEG");
    const QString megj = Sz(t, "MEGJEGYZES");
    adatok->addRow({QString::number(n) + '.', SortoresekNelkul(Sz(t, "TERMEKNEV")),
                    platform::rtf::isRtf(megj) ? platform::rtf::plainText(megj).trimmed() : megj.trimmed(), Sz(t, "TERMEKKOD"),
                    Sz(t, "VTSZ"), SzamFormaz(td.mennyiseg, Sd(t, "MENNYISEG")), Sz(t, "MEE"), kedvSzoveg, ar1, sor2, ar2,
                    Sz(t, "AFABETUKOD"), SzamFormaz(td.reszosszeg, Sd(t, "NETTO")), SzamFormaz(td.reszosszeg, Sd(t, "AFA")),
                    SzamFormaz(td.reszosszeg, Sd(t, "BRUTTO")), ketSor});
  }
  r.setData(adatok);
  auto& det = r.addBand(report::BandKind::Detail, kSor);
  // Dotted: the separators follow the grid setting, not the frame.
  auto& racsVonal = det.addLine(QStringLiteral("ppRacsVonal"), {0, 0, szel, 0}, 0.1);
  racsVonal.penStyle = Qt::DotLine;
  if (sorszamozas) det.addField(QStringLiteral("ppSorSorszam"), {0.5, 0.3, 7, 4}, QStringLiteral("SORSZAM"));
  auto& nevE =
      det.addField(QStringLiteral("ppTetelNev"), {nevX, 0.3, (kodSor ? szel : menX - kG) - nevX, 4}, QStringLiteral("NEV"));
  nevE.font.bold = nevVastag;
  // A long name wraps and grows, and the fields made by the helper below follow it through
  // shiftWith.
  nevE.stretch = true;
  const double p1 = kodSor ? kSor : 0;
  std::vector<std::pair<report::Element*, int>> arElemek;  // element and its price row (1, 2)
  // Places a field on the line's number row and notes its price row: 1 for the first, 2 for the
  // second, 0 for amounts that go to whichever price row is last.
  auto mezo = [&](const char* nev, double x, double w, const char* f, int ar, bool jobb) -> report::Element& {
    auto& e = det.addField(QString::fromLatin1(nev), {x, p1 + 0.3, w, 4}, QString::fromLatin1(f));
    if (jobb) e.align = Qt::AlignRight | Qt::AlignTop;
    e.shiftWith = nevE.name;
    arElemek.emplace_back(&e, ar);
    return e;
  };
  if (kodOszlop) mezo("ppTermekkod", nevX, 30, "KOD", 1, false);
  if (vtszOszlop) mezo("ppVtsz", vtszX, menX - vtszX, "VTSZ", 1, false);
  mezo("ppMennyiseg", menX, 16, "MENNY", 1, true);
  mezo("ppMee", meeX + 1, 9, "MEE", 1, false);
  if (kedvOszlop) mezo("ppKedv", kedX, 12, "KEDV", 1, true);
  mezo("ppEgysegar1", arX, 22, "AR1", 1, true);
  // Starts 10 mm left of the quantity column and ends at the unit price, so the discount text has
  // room on a row where no other figures stand.
  mezo("ppSor2Szoveg", menX - 10, arX - menX + 10, "SOR2", 2, true);
  mezo("ppEgysegar2", arX, 22, "AR2", 2, true);
  for (const char* f : {"AJ", "NETTO", "AFA", "BRUTTO"}) {
    const double x = QLatin1String(f) == QLatin1String("AJ")      ? ajX
                     : QLatin1String(f) == QLatin1String("NETTO") ? neX
                     : QLatin1String(f) == QLatin1String("AFA")   ? afX
                                                                  : brX;
    const double w = QLatin1String(f) == QLatin1String("AJ") ? 9 : 21;
    mezo((QByteArray("ppOsszeg") + f).constData(), x, w, f, 0, true);
  }
  // The remark takes the line's text before each line, so that its rich twin can take it too.
  auto& megjE = det.addText(QStringLiteral("ppTetelMegjegyzes"), {nevX, p1 + kSor, szel - nevX, 4}, QString());
  megjE.font.italic = megjDolt;
  megjE.font.pointSize = 8;
  megjE.stretch = true;
  megjE.shiftWith = nevE.name;
  det.addRichText(QStringLiteral("ppTetelMegjegyzesRich"), megjE.rect, QString());
  // Runs before each line and sets again all that the previous line may have changed: rows,
  // visibility, remark and band height. The same elements serve every line.
  det.beforePrint = [=](report::Band& b, const report::Context& ctx) {
    const bool ketSor = ctx.value(QStringLiteral("KETSOR")).toBool();
    // The amounts stand on the second price row when there is one.
    for (auto [e, ar] : arElemek) {
      // With a code row p1 is 4.2, so a single-price line has its amounts at 4.5 mm; with a second
      // price row they move to 8.7 mm.
      const int sor = ar == 0 ? (ketSor ? 2 : 1) : ar;
      e->rect.moveTop(p1 + 0.3 + (sor == 2 ? kSor : 0));
      // Elements of the second price row are hidden on a line that has just one.
      e->visible = sor == 1 || ketSor;
    }
    const QString megj = ctx.value(QStringLiteral("MEGJ")).toString();
    report::Element* m = b.find(QStringLiteral("ppTetelMegjegyzes"));
    report::Element* mi = b.find(QStringLiteral("ppTetelMegjegyzesRich"));
    const bool vanMegj = !megj.isEmpty();
    m->text = megj;
    m->rect.moveTop(p1 + (ketSor ? 2 * kSor : kSor));
    KepPDFSzovegCsere(*m, *mi);
    // Comes after the swap, which would otherwise leave one of the pair showing, and hides both
    // when the line has no remark.
    if (!vanMegj) m->visible = mi->visible = false;
    // A plain line takes 4.2 + 0.6 = 4.8 mm. With a code row, two price rows and a remark it is
    // 4.2 + 8.4 + 4.2 + 0.6 = 17.4 mm, before any growth of the texts.
    b.height = p1 + (ketSor ? 2 * kSor : kSor) + (vanMegj ? 4.2 : 0) + 0.6;
    // No separator above the first line of a page.
    b.find(QStringLiteral("ppRacsVonal"))->visible = racs && ctx.page == all->utolsoOldal;
    all->utolsoOldal = ctx.page;
  };

  // ---- summary: double line, quantity total, VAT breakdown, totals -------------------------
  const double sumX = ajX - 40;
  auto& s1 = r.addBand(report::BandKind::Summary, 3);
  auto& dupla = s1.addLine(QStringLiteral("ppDuplaVonal"), {0, 1, szel, 0}, 0.3);
  dupla.doubleLine = true;
  // Keeps the first page the summary reached. A later call must not overwrite it, or the headings
  // would come back on pages that hold no lines.
  s1.beforePrint = [all](report::Band&, const report::Context& ctx) {
    if (all->osszesitoOldal == 0) all->osszesitoOldal = ctx.page;
  };
  // Quantities in different units cannot be added, and a single line is its own total, so the sum
  // shows for two or more lines in one common unit.
  if (mennyisegOsszeg && tetelek.size() > 1 && meeOsszeg.size() == 1) {
    auto& mo = s1.addText(QStringLiteral("ppMennyisegOsszeg"), {menX - 30, 2.5, 46 + 10, 4},
                          SzamFormaz(td.mennyiseg, meeOsszeg.first()) + ' ' + meeOsszeg.firstKey());
    mo.align = Qt::AlignRight | Qt::AlignTop;
    mo.font.bold = true;
    s1.height = 7;
  }
  auto afaAdat = std::make_shared<report::TableData>(QStringList{"ROVIDNEV", "ESET", "SUMNETTO", "SUMAFA", "SUMBRUTTO"});
  for (const Sor& a : afak) {
    const int eset = a.value(QStringLiteral("NAVCASEID")).toInt();
    // Without a tax case the long name of the VAT key is printed; with one, the text of the case
    // takes its place.
    const QString esetSzoveg =
        eset < 1 ? '(' + Sz(a, "HOSSZUNEV") + ')' : '(' + TNavUnit::GetAfaCaseReason(eset, false, false, true) + ')';
    afaAdat->addRow({Sz(a, "ROVIDNEV"), esetSzoveg, SzamFormaz(td.reszosszeg, Sd(a, "SUMNETTO")),
                     SzamFormaz(td.reszosszeg, Sd(a, "SUMAFA")), SzamFormaz(td.reszosszeg, Sd(a, "SUMBRUTTO"))});
  }
  auto& s2 = r.addBand(report::BandKind::Summary, 6.35);
  // This band draws its rows from the VAT breakdown, not from the lines. For a certificate the
  // table is empty.
  s2.rows = afaAdat;
  s2.addField(QStringLiteral("ppAfaRovidnev"), {sumX - 50, 1, 12, 4}, QStringLiteral("ROVIDNEV")).align =
      Qt::AlignRight | Qt::AlignTop;
  s2.addField(QStringLiteral("ppAfaEset"), {sumX - 37, 1, ajX - sumX + 36, 4}, QStringLiteral("ESET")).font.pointSize = 8;
  s2.addField(QStringLiteral("ppSumNetto"), {neX, 1, 21, 4}, QStringLiteral("SUMNETTO")).align = Qt::AlignRight | Qt::AlignTop;
  s2.addField(QStringLiteral("ppSumAfa"), {afX, 1, 19, 4}, QStringLiteral("SUMAFA")).align = Qt::AlignRight | Qt::AlignTop;
  s2.addField(QStringLiteral("ppSumBrutto"), {brX, 1, 21, 4}, QStringLiteral("SUMBRUTTO")).align = Qt::AlignRight | Qt::AlignTop;

  // The height is a placeholder; the real one is set from sy after the last element has been
  // placed.
  auto& s3 = r.addBand(report::BandKind::Summary, 40);
  double sy = 0;
  s3.addRect(QStringLiteral("ppOsszesenVonal"), {sumX, sy, szel - sumX, 0.2}, Qt::black);
  auto jobbra = [&](const char* nev, double x, double yy, double w, const QString& t, bool vastag) -> report::Element& {
    auto& e = s3.addText(QString::fromLatin1(nev), {x, yy, w, 4.5}, t);
    e.align = Qt::AlignRight | Qt::AlignTop;
    e.font.bold = vastag;
    return e;
  };
  jobbra("ppOsszesenFelirat", sumX, sy + 0.8, neX - sumX - 1, QStringLiteral("Összesen:"), true);
  jobbra("ppNetto", neX, sy + 0.8, 21, SzamFormaz(td.vegosszeg, Sd(fej, "NETTO")), true);
  jobbra("ppAfa", afX, sy + 0.8, 19, SzamFormaz(td.vegosszeg, Sd(fej, "AFA")), true);
  jobbra("ppBrutto", brX, sy + 0.8, 21, SzamFormaz(td.vegosszeg, Sd(fej, "BRUTTO")), true);
  sy += 5.5;
  const double fizetendo = Sd(fej, "FIZETENDO");
  // The rounding row shows just when the payable amount differs from the gross total: 1273 gross
  // and 1275 payable print a rounding of 2. The tolerance keeps floating-point noise from
  // producing a row of zero.
  if (!tig_ && std::abs(fizetendo - Sd(fej, "BRUTTO")) > 1e-9) {
    jobbra("ppKerekitesFelirat", sumX, sy, neX - sumX - 1, QStringLiteral("Kerekítés:"), false);
    jobbra("ppKerekites", brX, sy, 21, SzamFormaz(td.reszosszeg, fizetendo - Sd(fej, "BRUTTO")), false);
    sy += 5;
  }
  const QString betu = B("Bizonylat font name", "Trebuchet MS");
  // A certificate ends with its totals; the payable amount and the amount in words belong to
  // invoices.
  if (!tig_) {
    sy += 1;
    auto& vegFelirat = jobbra("ppFizetendoFelirat", sumX - 30, sy, afX - sumX + 28, QStringLiteral("Fizetendő végösszeg:"), true);
    vegFelirat.font.pointSize = 11;
    auto& vegE =
        jobbra("ppFizetendo", afX, sy, szel - afX, SzamFormaz(Munkamenet().HUFTizedes, fizetendo) + QStringLiteral(" Ft"), true);
    vegE.font.pointSize = 11;
    // The helper makes texts 4.5 mm high, which is raised here to suit the larger type of both
    // label and amount.
    vegE.rect.setHeight(5.5);
    vegFelirat.rect.setHeight(5.5);
    sy += 6;
    auto& betuvel =
        jobbra("ppBetuvel", 40, sy, szel - 40,
               '(' + OsszegBetuvel(fizetendo) + ' ' + QStringLiteral("forint") + ')' + BetuvagasKorrekcio(betu, eszkoz), false);
    betuvel.font.italic = true;
    sy += 6;
  }
  // Paid stamp and the reverse-charge note.
  const bool pecset = !tig_ && Sz(fej, "FIZETVEPECSET") == QLatin1String("T") && jelzo != QLatin1String("S");
  const double pecsetY = sy + 1;
  if (pecset) {
    auto& keret = s3.addRect(QStringLiteral("ppFizetveKeret"), {1.7, pecsetY - 1, 22 + 3, 6 + 2}, QColor(), 0.5);
    keret.penColor = pecsetSzin;
    auto& fz = s3.addText(QStringLiteral("ppFizetve"), {3, pecsetY, 22, 6}, QStringLiteral("Fizetve"));
    fz.font.pointSize = 13;
    fz.font.bold = true;
    fz.color = pecsetSzin;
    fz.align = Qt::AlignCenter;
  }
  if (forditott) {
    // The stamp's frame ends at pecsetY + 7, so the note at pecsetY + 9 clears it by 2 mm. Without
    // a stamp the note takes its place.
    const double fy = pecset ? pecsetY + 1.5 * 6 : pecsetY;
    auto& fa = s3.addText(
        QStringLiteral("ppForditottAdoFelirat"), {0, fy, szel, 5},
        QStringLiteral("A \"fordított adózás\" szabályai szerint az adót a vevő fizeti meg!") + BetuvagasKorrekcio(betu, eszkoz));
    fa.font.bold = true;
    sy = fy + 5;
  } else if (pecset) {
    sy = pecsetY + 8;
  }
  sy += 1;
  const QString also = RichHtml(Sz(fej, "ALSOMEGJEGYZES"));
  if (!also.isEmpty()) {
    auto& am = s3.addRichText(QStringLiteral("ppAlsoMegjegyzes"), {0, sy, szel, 5}, also);
    // Long remarks grow at print time, so sy counts just the design height; the signatures below
    // follow the real height through shiftWith.
    am.stretch = true;
    sy += 6;
  }
  // Signatures, not on an electronic invoice.
  const QStringList alairasok{alairas1, alairas2};
  for (int i = 0; i < 2; ++i) {
    // A signature with no text configured gets no line either, so a document can have one, two or
    // none.
    if (alairasok[i].trimmed().isEmpty() || elektronikus) continue;
    const double x = i == 0 ? 10 : szel - 70;
    auto& v = s3.addLine(QStringLiteral("ppAlairasVonal%1").arg(i + 1), {x, sy + 14, 60, 0}, 0.2);
    v.penStyle = Qt::DotLine;
    v.shiftWith = also.isEmpty() ? QString() : QStringLiteral("ppAlsoMegjegyzes");
    auto& a = s3.addText(QStringLiteral("ppAlairas%1").arg(i + 1), {x, sy + 14.5, 60, 4.5}, alairasok[i]);
    a.align = Qt::AlignHCenter | Qt::AlignTop;
    a.shiftWith = v.shiftWith;
  }
  // The signature text ends at sy + 14.5 + 4.5 = 19 mm, which the 20 mm reserved here covers.
  if (!alairas1.trimmed().isEmpty() || !alairas2.trimmed().isEmpty()) sy += 20;
  s3.height = sy + 1;

  // ---- footer -------------------------------------------------------------------------------
  auto& lab = r.addBand(report::BandKind::PageFooter, 12);
  lab.addLine(QStringLiteral("ppFooterVonal"), {0, 0, szel, 0}, 0.2);
  QString keszitoSzoveg;
  if (keszito && !Sz(fej, "FELHASZNALONEV").trimmed().isEmpty()) {
    // The stored login name is looked up for the person's full name; if none is found, the footer
    // text stays empty.
    const QString teljes = FelhasznaloTeljesNeve(Sz(fej, "FELHASZNALONEV"));
    if (!teljes.trimmed().isEmpty()) keszitoSzoveg = QStringLiteral("Készítette: ") + teljes;
  }
  // The setting applies to invoices; a certificate does not name its maker.
  if (tig_) keszitoSzoveg.clear();
  lab.addText(QStringLiteral("ppUserFullname"), {0, 1, szel - 40, 4}, keszitoSzoveg).font.pointSize = 8;
  auto& oldal = lab.addText(QStringLiteral("ppOldalszam"), {szel - 40, 1, 40, 4}, QStringLiteral("Oldal: {page}/{pages}"));
  oldal.align = Qt::AlignRight | Qt::AlignTop;
  oldal.font.pointSize = 8;
  const QString web =
      RegistryOlvas(0, QStringLiteral("Nyomtatás"), QStringLiteral("Készítő webcíme"), QStringLiteral("www.oskavel.hu"));
  if (!tig_) {
    auto& l1 = lab.addText(QStringLiteral("ppLablec1"), {0, 5, szel, 3.5},
                           QStringLiteral("Készült a Brenvik számlázó programmal") +
                               (web.trimmed().isEmpty() ? QString() : QStringLiteral(" - ") + web.trimmed()));
    l1.font.pointSize = 7;
    l1.align = Qt::AlignHCenter | Qt::AlignTop;
    auto& l2 = lab.addText(QStringLiteral("ppLablec2"), {0, 8.5, szel, 3.5}, B("Bizonylat lábléc", ""));
    l2.font.pointSize = 7;
    l2.align = Qt::AlignHCenter | Qt::AlignTop;
  }

  // Fonts and frame lines of the document style.
  MotorRiportAblak ablak({&r});
  // The style calls walk existing elements, so they come after the last one has been added.
  RiportBetutipus(ablak, true);
  LablecVonalak(ablak, keret);
  // Records the outcome of the frame setting, so it must follow LablecVonalak. The header callback
  // ANDs it with its page rule; without it, showing the regions on page 1 would bring back frame
  // lines that the setting had turned off.
  for (const report::Element& e : fejBand.elements)
    if (e.kind == report::ElementKind::Line) tervezett->insert(&e, e.visible);

  if (tig_) {
    r.documentName = QStringLiteral("Teljesítési igazolás - ") + ugyfelnev;
    // One copy is the starting value; the certificate's Nyomtatas sets the configured number when
    // it prints on paper.
    r.setup.copies = 1;
    return true;
  }
  r.documentName = minta_ ? QStringLiteral("Minta - ") + ugyfelnev
                          : QStringLiteral("Számla (") + szamlaszam + QStringLiteral(") - ") + ugyfelnev;
  // Samples and repeated prints get one copy. A first print takes the number from
  // SzamlaPeldanyszam.
  if (minta_)
    r.setup.copies = 1;
  else if (peldanyszam_ != 0)
    r.setup.copies = 1;
  else
    r.setup.copies = SzamlaPeldanyszam(fizmod_, elektronikus);
  return true;
}

// Returns true when the document was printed, written or accepted in the preview. A false result
// can come without a message, as when the table prefix is not one of the two accepted ones or the
// preview is closed without accepting.
bool TSzamlaNyomtForm::Nyomtatas(int szamlaId, const QString& eszkoz, int mod, const QString& tablaElotag,
                                 const QString& pdfMappa) {
  // Only paper needs a printer: the preview and the PDF are laid out without one.
  if (eszkoz == QLatin1String("Printer") && NincsNyomtatoFigyelmeztetes()) return false;
  const QString elotag = tablaElotag.trimmed().toLower();
  // The prefix becomes part of SQL statements, so anything but these two names is refused before a
  // query is built.
  if (elotag != QLatin1String("szamla") && elotag != QLatin1String("#tempszamla")) return false;
  const QString fejTabla = Szamla(elotag);
  // Mode 100 asks for a sample and then goes on as mode 0. The flag must be set before Felepites,
  // which reads it for the title, number, document name and copies.
  minta_ = mod == 100;
  if (minta_) mod = 0;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const bool kesz = Felepites(szamlaId, eszkoz, fejTabla, fejTabla + QStringLiteral("tetel"));
  QGuiApplication::restoreOverrideCursor();
  if (!kesz) return false;

  // Writing a PDF leaves the stored copy count alone, so the first paper print still gives the
  // full number of copies.
  if (eszkoz == QLatin1String("PDFFile")) return PDFEmailhez(ppReport1, pdfMappa);
  if (eszkoz == QLatin1String("Printer")) {
    MotorRiport mr(ppReport1);
    if (!PeldanyonkentiNyomtatas(mr)) {
      Figyelmeztetes(QStringLiteral("A számla nyomtatása nem sikerült!") + (mr.hiba.isEmpty() ? QString() : '\n' + mr.hiba));
      return false;
    }
    // Repeats and samples leave the stored count as it was.
    if (peldanyszam_ != 0 || minta_) return true;
    // A failure here does not turn the result to false, since a caller that tried again would
    // print the invoice twice.
    if (!PeldanyszamIras(fejTabla, szamlaId, ppReport1.setup.copies)) {
      // The paper is out: say so, and that only the count was lost.
      Figyelmeztetes(QStringLiteral("A számla kinyomtatása megtörtént, de a nyomtatott példányszám mentése nem sikerült!"));
    }
    return true;
  }
  // Modes 1, 2, 10 and 12 pass through as preview types; anything else opens the plain preview.
  const int tipus = mod == 1 ? 1 : mod == 2 ? 2 : mod == 12 ? 12 : mod == 10 ? 10 : 0;
  const bool ok = PreviewForm().Megjelenites(ppReport1, tipus) == QDialog::Accepted;
  if (!ok) return false;
  if (mod == 10 && PreviewForm().LetoltesKell) {
    EszamlaPDFLetoltes(szamlaId, false, QString());
  } else if (mod != 2 && mod != 12 && !minta_ && peldanyszam_ == 0) {
    PeldanyszamIras(fejTabla, szamlaId, ppReport1.setup.copies);  // best effort after a preview
  }
  return true;
}

bool TTignyomtForm::Nyomtatas(int tigId, const QString& eszkoz, int elonezetTipus, const QString& fejTabla,
                              const QString& tetelTabla) {
  if (eszkoz == QLatin1String("Printer") && NincsNyomtatoFigyelmeztetes()) return false;
  const QString fej = fejTabla.trimmed().toLower(), tetel = tetelTabla.trimmed().toLower();
  // Head and line tables must come from the same pair; mixing the stored head with temporary lines
  // would print a document that does not exist.
  if (!((fej == QLatin1String("teljigazolas") && tetel == QLatin1String("teljigazolastetel")) ||
        (fej == QLatin1String("#tempteljigazolas") && tetel == QLatin1String("#tempteljigazolastetel"))))
    return false;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const bool kesz = Felepites(tigId, eszkoz, Szamla(fej), Szamla(tetel));
  QGuiApplication::restoreOverrideCursor();
  if (!kesz) return false;
  if (eszkoz == QLatin1String("PDFFile")) return PDFEmailhez(ppReport1, QString());
  if (eszkoz == QLatin1String("Printer")) {
    const int p = BeallitasOlvas(QStringLiteral("TIG példányszáma"), QStringLiteral("1")).trimmed().toInt();
    // Zero, a negative number or text that is not a number in the setting gives one copy.
    ppReport1.setup.copies = p > 0 ? p : 1;
    MotorRiport mr(ppReport1);
    if (!PeldanyonkentiNyomtatas(mr)) {
      Figyelmeztetes(QStringLiteral("A teljesítési igazolás nyomtatása nem sikerült!") +
                     (mr.hiba.isEmpty() ? QString() : '\n' + mr.hiba));
      return false;
    }
    return true;
  }
  // The preview starts from one copy, and nothing is saved for a certificate, as it keeps no copy
  // count.
  ppReport1.setup.copies = 1;
  return PreviewForm().Megjelenites(ppReport1, elonezetTipus == 1 ? 1 : 0) == QDialog::Accepted;
}

// Works on the stored invoice table and hands the device name on unchanged. Exceptions end here as
// a plain false, so callers need no handler but also learn no reason.
bool SzamlaPDF(int szamlaId, const QString& eszkoz, int mod, const QString& mappa) {
  try {
    TSzamlaNyomtForm f;
    return f.Nyomtatas(szamlaId, eszkoz, mod, QStringLiteral("szamla"), mappa);
  } catch (...) {
    return false;
  }
}

// The first rule that applies wins: electronic invoices get 1, then the payment method's own
// number if above zero, then the general setting. With no method and the setting at "2" the result
// is 2; a setting that is not a positive number gives 1.
int SzamlaPeldanyszam(int fizmodId, bool elektronikus) {
  if (elektronikus) return 1;
  if (fizmodId > 0) {
    const int p =
        DataModule1()
            .MainConnection.scalar(QStringLiteral("SELECT COALESCE(SZLAPELDANY, 0) FROM FIZMOD WHERE ID = ?"), {fizmodId})
            .toInt();
    if (p > 0) return p;
  }
  const int p = BeallitasOlvas(QStringLiteral("Számla példányszáma"), QStringLiteral("2")).trimmed().toInt();
  return p > 0 ? p : 1;
}

// Makes or fetches the PDF, opens the e-mail step with the invoice's data and marks the invoice as
// sent. It returns true just when the mail was reported as sent.
bool EszamlaKuldes(int szamlaId) {
  // The PDF routines hand over the path through this session field. Emptying it first keeps a file
  // of an earlier invoice from being attached to this mail.
  Munkamenet().UtolsoPDFFajl.clear();
  db::Connection& c = DataModule1().MainConnection;
  auto q = c.select(QStringLiteral("SELECT sz.ID, sz.UGYFELID, sz.UGYFELNEV, sz.SZAMLASZAM, sz.ESZAMLAFILE, sz.FIZETENDO, "
                                   "sz.TIZEDESBEALLITASOK, sz.ESEDEKESSEG, f.MEGNEVEZES AS FIZMODNEV FROM SZAMLA sz "
                                   "LEFT JOIN FIZMOD f ON f.ID = sz.FIZMODKOD WHERE sz.ID = ?"),
                    {szamlaId});
  if (!q || !q->next()) {
    Figyelmeztetes(QStringLiteral("A számla nem található!"));
    return false;
  }
  const Sor s = SorOlvas(*q);
  const QString efajl = Sz(s, "ESZAMLAFILE").trimmed();
  // This marker stands in the file field while the electronic invoice is still being uploaded, so
  // there is no PDF to attach yet.
  if (efajl.toUpper() == QLatin1String("ELECTRONIC")) {
    Figyelmeztetes(QStringLiteral("A kiválasztott elektronikus számla PDF letöltése még nem elérhető (feltöltés alatt)!"));
    return false;
  }
  const bool elektronikus = !efajl.isEmpty();
  const bool ok =
      elektronikus ? EszamlaPDFLetoltes(szamlaId, true, QString()) : SzamlaPDF(szamlaId, QStringLiteral("PDFFile"), 0, QString());
  // A failed attempt may already have set the path, so it is cleared to let the single test below
  // catch both kinds of failure.
  if (!ok) Munkamenet().UtolsoPDFFajl.clear();
  if (Munkamenet().UtolsoPDFFajl.isEmpty()) {
    Figyelmeztetes(QStringLiteral("A PDF állomány csatolása nem sikerült!"));
    return false;
  }
  EmailKuldesAdatok a;
  a.PartnerID = s.value(QStringLiteral("UGYFELID")).toInt();
  a.Hatarido = Datum(s.value(QStringLiteral("ESEDEKESSEG")));
  a.Fizmod = Sz(s, "FIZMODNEV");
  // Uses the decimals stored with the invoice, so the amount in the mail is formatted like the
  // printed document.
  a.Fizetendo = OsszegPenznemmel(QStringLiteral("Ft"), Sz(s, "TIZEDESBEALLITASOK"), Sd(s, "FIZETENDO"));
  a.Bizonylatszam = Sz(s, "SZAMLASZAM");
  a.Csatolmanyok = QStringList{Munkamenet().UtolsoPDFFajl};
  a.Targy = elektronikus ? QStringLiteral("Elektronikus számla") : QStringLiteral("Számla");
  a.EmailTipus = elektronikus ? QStringLiteral("Elektronikus számla küldése") : QStringLiteral("Számla küldése");
  a.PartnerNev = Sz(s, "UGYFELNEV");
  bool elkuldve = false;
  // The main window sends the mail when it exists; otherwise the e-mail window is opened by its
  // name and its result read. An invalid result counts as not sent.
  if (TMainForm* m = MainForm()) {
    elkuldve = m->EmailKuldes(a);
  } else {
    const QVariant v = ParameteresAblakMegnyitas(QString::fromLatin1(foablak::kEmailKuldes), nullptr, {QVariant::fromValue(a)});
    elkuldve = v.isValid() && v.toBool();
  }
  // Leaves the invoice unmarked when the mail was not sent, so it can be sent again.
  if (!elkuldve) return false;
  // The mail has gone out by now, so a failed update brings a warning but the result stays true.
  // BUILDNO goes up with the same statement, so the flag and the row's change counter cannot drift
  // apart.
  if (!c.exec(QStringLiteral("UPDATE SZAMLA SET KIKULDVE = 'T', BUILDNO = BUILDNO + 1 WHERE ID = ?"), {szamlaId}))
    Figyelmeztetes(QStringLiteral("Nem sikerült a számlát kiküldött állapotra állítani!"));
  return true;
}
