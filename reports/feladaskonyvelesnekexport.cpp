/*
 * Reads invoices, their lines and partners from the database and writes them as XLS workbooks, as
 * a pipe-separated CSV or as the semicolon-separated RLB file. The invoice exports start in
 * szamlakValasztasa, which fills a temporary table and the list szamlak_; their line queries then
 * join that table, so the selection has to run first. Records pass through the field formatters,
 * which bring the separators, and end in XLSKeszit or fajlbaIr. Failures are shown to the user
 * where they occur and come back to the caller as false. The XLS exports derive their file names
 * from Utvonal, while the two text formats write to Utvonal itself.
 */
#include "reports/feladaskonyvelesnekexport.h"

#include <QHash>
#include <QSaveFile>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QVariant>
#include <functional>

#include "core/common.h"
#include "core/common_kerekites.h"
#include "core/sqlhelpers.h"
#include "platform/db/connection.h"
#include "platform/xls/workbook.h"
#include "reports/cimbontas.h"
#include "reports/feladasvalasztas.h"
#include "core/rtfszoveg.h"
#include "taxreport/navonlineszamla.h"

namespace {

// A null or absent field gives an empty text here and 0 in N, so callers that must tell null from
// zero have to look at the QVariant themselves.
QString S(const QSqlRecord& r, const QString& mezo) { return r.value(mezo).toString(); }
double N(const QSqlRecord& r, const QString& mezo) { return r.value(mezo).toDouble(); }

// ---- XLS ----

enum class Fajta { Szoveg, Szam, Datum, Memo, Megjegyzes, Kedvezmeny, Torolt, Jelzo, Tipus };

// One column of a sheet: `mezo` is the field looked up in the record, `felirat` the header text,
// `fajta` the conversion XLSKeszit applies. A `mezo` that the query does not return reads as null,
// so a mistyped name gives an empty column and no error.
struct Oszlop {
  const char* mezo;
  const char* felirat;
  Fajta fajta;
  xls::Igazitas igazitas;
};

using xls::Igazitas;
// The order here is the order of the columns in the sheet. DEVIZANEM and FIZETESIMOD are not read
// from SZAMLA as such: the select list in SzamlakFeladasaOk supplies them under these names, so a
// rename has to be made in both places.
const QList<Oszlop> kSzamlaOszlopok{
    {"SZAMLASZAM", "Bizonylatszám", Fajta::Szoveg, Igazitas::Balra},
    {"UGYFELID", "Partnerkód", Fajta::Szam, Igazitas::Jobbra},
    {"UGYFELNEV", "Partner neve", Fajta::Szoveg, Igazitas::Balra},
    {"UGYFELADATOK", "Partneradatok a számlán", Fajta::Memo, Igazitas::Balra},
    {"FIZMODKOD", "Fizetési mód kódja", Fajta::Szam, Igazitas::Balra},
    {"FIZETESIMOD", "Fizetési mód", Fajta::Szoveg, Igazitas::Balra},
    {"KELT", "Kelt", Fajta::Datum, Igazitas::Kozepre},
    {"TELJESITES", "Teljesítés", Fajta::Datum, Igazitas::Balra},
    {"ESEDEKESSEG", "Fizetési határidő", Fajta::Datum, Igazitas::Balra},
    {"KIEGYENLITES", "Kiegyenlítés dátuma", Fajta::Datum, Igazitas::Balra},
    {"DEVIZANEM", "Pénznem", Fajta::Szoveg, Igazitas::Balra},
    {"NETTO", "Nettó", Fajta::Szam, Igazitas::Jobbra},
    {"AFA", "ÁFA", Fajta::Szam, Igazitas::Jobbra},
    {"BRUTTO", "Bruttó", Fajta::Szam, Igazitas::Jobbra},
    {"FIZETENDO", "Fizetendő", Fajta::Szam, Igazitas::Jobbra},
    {"KIEGYENLITVE", "Ebből kiegyenlítve", Fajta::Szam, Igazitas::Jobbra},
    {"FELSOMEGJEGYZES", "Számla felső megjegyzés", Fajta::Megjegyzes, Igazitas::Balra},
    {"ALSOMEGJEGYZES", "Számla alsó megjegyzés", Fajta::Megjegyzes, Igazitas::Balra},
    {"HIVATKOZASISZAM", "Hivatkozási szám", Fajta::Szoveg, Igazitas::Balra},
    {"HIVATKOZASJELZO", "Hivatkozás jelző", Fajta::Jelzo, Igazitas::Balra},
    {"TIPUSINFO", "Számlatípus", Fajta::Tipus, Igazitas::Balra}};

// Works with the line query in SzamlakFeladasaOk: SZAMLASZAM and DEVIZANEM come from the temporary
// invoice table, the AFAKULCS_ fields are aliases of the joined AFAKULCS row and stay empty when a
// line has no matching rate.
const QList<Oszlop> kTetelOszlopok{
    {"SZAMLASZAM", "Bizonylatszám", Fajta::Szoveg, Igazitas::Balra},
    {"TERMEKID", "Termék sorszáma", Fajta::Szam, Igazitas::Jobbra},
    {"TERMEKNEV", "Terméknév", Fajta::Szoveg, Igazitas::Balra},
    {"TERMEKKOD", "Termékkód", Fajta::Szoveg, Igazitas::Balra},
    {"VTSZ", "Vtsz/Szj/Teszor", Fajta::Szoveg, Igazitas::Balra},
    {"MENNYISEG", "Mennyiség", Fajta::Szam, Igazitas::Jobbra},
    {"MEE", "Mee.", Fajta::Szoveg, Igazitas::Balra},
    {"KEDVEZMENY", "Kedvezmény", Fajta::Kedvezmeny, Igazitas::Jobbra},
    {"DEVIZANEM", "Pénznem", Fajta::Szoveg, Igazitas::Balra},
    {"EGYSEGARNETTO", "Nettó egységár", Fajta::Szam, Igazitas::Jobbra},
    {"EGYSEGARBRUTTO", "Bruttó egységár", Fajta::Szam, Igazitas::Jobbra},
    {"NETTO", "Nettó", Fajta::Szam, Igazitas::Jobbra},
    {"AFA", "ÁFA", Fajta::Szam, Igazitas::Jobbra},
    {"BRUTTO", "Bruttó", Fajta::Szam, Igazitas::Jobbra},
    {"AFAKOD", "ÁFA kulcs kódja", Fajta::Szam, Igazitas::Jobbra},
    {"AFAKULCS_ROVIDNEV", "ÁFA kulcs rövid neve", Fajta::Szoveg, Igazitas::Balra},
    {"AFAKULCS_HOSSZUNEV", "ÁFA kulcs hosszú neve", Fajta::Szoveg, Igazitas::Balra},
    {"AFAKULCS_KULCS", "ÁFA kulcs értéke", Fajta::Szam, Igazitas::Jobbra},
    {"MEGJEGYZES", "Megjegyzés", Fajta::Memo, Igazitas::Balra}};

// UCSOP1 and FIZETESIMOD are subselects of the query in PartnerekFeladasaOk; the other names must
// exist in UGYFEL.
const QList<Oszlop> kPartnerOszlopok{
    {"ID", "Kód", Fajta::Szam, Igazitas::Jobbra},
    {"SZLANEV", "Név", Fajta::Szoveg, Igazitas::Balra},
    {"SZLAORSZAG", "Ország", Fajta::Szoveg, Igazitas::Balra},
    {"SZLAIRSZ", "Irsz.", Fajta::Szoveg, Igazitas::Balra},
    {"SZLAVAROS", "Város", Fajta::Szoveg, Igazitas::Balra},
    {"SZLACIM", "Cím", Fajta::Szoveg, Igazitas::Balra},
    {"POSNEV", "Postázási név", Fajta::Szoveg, Igazitas::Balra},
    {"POSORSZAG", "Postázási ország", Fajta::Szoveg, Igazitas::Balra},
    {"POSIRSZ", "Postázási irsz.", Fajta::Szoveg, Igazitas::Balra},
    {"POSVAROS", "Postázási város", Fajta::Szoveg, Igazitas::Balra},
    {"POSCIM", "Postázási cím", Fajta::Szoveg, Igazitas::Balra},
    {"KAPCSOLATTARTO", "Kapcsolattartó", Fajta::Szoveg, Igazitas::Balra},
    {"TELEFON", "Telefon", Fajta::Szoveg, Igazitas::Balra},
    {"FAX", "Fax", Fajta::Szoveg, Igazitas::Balra},
    {"EMAIL", "E-mail", Fajta::Szoveg, Igazitas::Balra},
    {"ADOSZAM", "Adószám", Fajta::Szoveg, Igazitas::Balra},
    {"EUADOSZAM", "EU adószám", Fajta::Szoveg, Igazitas::Balra},
    {"CSOPORT1", "Partnercsoport kódja", Fajta::Szam, Igazitas::Jobbra},
    {"UCSOP1", "Partnercsoport", Fajta::Szoveg, Igazitas::Balra},
    {"FIZMODKOD", "Fizetési mód kódja", Fajta::Szam, Igazitas::Jobbra},
    {"FIZETESIMOD", "Fizetési mód", Fajta::Szoveg, Igazitas::Balra},
    {"KEDVEZMENY", "Kedvezmény", Fajta::Kedvezmeny, Igazitas::Jobbra},
    {"MEGJEGYZESSZLA", "Számla megjegyzés", Fajta::Memo, Igazitas::Balra},
    {"MEGJEGYZES", "Megjegyzés", Fajta::Memo, Igazitas::Balra},
    {"TOROLT", "Rejtett (inaktív)", Fajta::Torolt, Igazitas::Balra}};

// CR LF has to be replaced first: "a\r\nb" becomes "a\nb", while replacing the single CR first
// would leave two line feeds, that is, an extra blank line in the cell.
QString memo(const QString& s) { return QString(s).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n'); }

// The format's longest text cell.
constexpr int kXlsCellaHossz = 32767;

// One workbook of a data set: a bold header row, one row per record, fitted columns. A text
// longer than a cell holds is cut, with a line in `naplo` naming the record (`kie`) and field.
bool XLSKeszit(const QString& utvonal, const QList<Oszlop>& oszlopok, const QList<QSqlRecord>& sorok, QStringList& naplo,
               const std::function<QString(const QSqlRecord&)>& kie) {
  // The header takes one of the 65536 rows of an XLS sheet: 65535 records still fit (65535 + 1 =
  // 65536), 65536 are refused before a workbook is built.
  if (sorok.size() + 1 > 65536) {
    Figyelmeztetes(QStringLiteral("A feladandó sorok száma (%1) meghaladja az Excel (XLS) fájl 65535 soros korlátját!\r"
                                  "Kérem, adjon meg rövidebb időszakot!")
                       .arg(sorok.size()));
    return false;
  }
  xls::Workbook wb(QStringLiteral("Munka1"));
  xls::Worksheet& ws = wb.sheet();
  // The header goes in by cell name ("A1", "B1"), and the number format and alignment are set for
  // the whole column, so the record loop below has to write bare values only.
  for (qsizetype i = 0; i < oszlopok.size(); ++i) {
    const Oszlop& o = oszlopok.at(i);
    const QString betu = xls::columnLetters(int(i));
    ws.setText(betu + QStringLiteral("1"), QString::fromUtf8(o.felirat));
    if (o.fajta == Fajta::Kedvezmeny) ws.setColumnNumberFormat(betu, QStringLiteral("0.00%"));
    if (o.fajta == Fajta::Datum) ws.setColumnNumberFormat(betu, QStringLiteral("yyyy.mm.dd."));
    ws.setColumnAlignment(betu, o.igazitas);
  }
  ws.setBold(QStringLiteral("A1:") + xls::columnLetters(int(oszlopok.size()) - 1) + QStringLiteral("1"));
  for (qsizetype r = 0; r < sorok.size(); ++r) {
    const QSqlRecord& rek = sorok.at(r);
    for (qsizetype i = 0; i < oszlopok.size(); ++i) {
      const Oszlop& o = oszlopok.at(i);
      // Row and column are zero-based here, unlike the cell names above: record 0 goes to row 1,
      // which is "A2", just below the header.
      const int sor = int(r) + 1, oszlop = int(i);
      const QVariant v = rek.value(QString::fromLatin1(o.mezo));
      // A null leaves the cell empty. Without this a null number would be written as 0 and could
      // not be told from a real zero.
      if (v.isNull()) continue;
      // Shared by the kinds that can hold long free text. A text over the limit is cut and logged
      // but does not stop the export; size() counts UTF-16 units, and left() returns shorter texts
      // unchanged.
      auto szoveg = [&](const QString& t) {
        if (t.size() > kXlsCellaHossz)
          naplo << kie(rek) + QStringLiteral(" \"") + QString::fromUtf8(o.felirat) +
                       QStringLiteral("\" mezője %1 karakter hosszú, az Excel cella korlátja miatt az első %2 karaktere "
                                      "került a fájlba.")
                           .arg(t.size())
                           .arg(kXlsCellaHossz);
        ws.setText(sor, oszlop, t.left(kXlsCellaHossz));
      };
      switch (o.fajta) {
        case Fajta::Szoveg: szoveg(v.toString()); break;
        case Fajta::Memo: szoveg(memo(v.toString())); break;
        case Fajta::Szam: ws.setNumber(sor, oszlop, v.toDouble()); break;
        case Fajta::Datum: {
          // A value at midnight is written as a plain date, one with a time of day as date and
          // time. The column format set above is for the date alone.
          const QDateTime dt = DatumIdoErtek(v);
          if (dt.time() == QTime(0, 0)) ws.setDate(sor, oszlop, dt.date());
          else ws.setDateTime(sor, oszlop, dt);
          break;
        }
        // Invoice notes are reduced to plain text before the line breaks go, so the length check
        // in `szoveg` sees the text that really reaches the cell and not the longer RTF source.
        case Fajta::Megjegyzes: szoveg(SortoresekNelkul(RtfSimaSzoveg(v.toString()))); break;
        // The "0.00%" format multiplies by 100 for display, so the stored percentage is divided
        // first: 12.5 is written as 0.125 and shows as 12.50%.
        case Fajta::Kedvezmeny: ws.setNumber(sor, oszlop, v.toDouble() / 100); break;
        case Fajta::Torolt: ws.setText(sor, oszlop, v.toString() == QStringLiteral("T") ? QStringLiteral("Igen") : v.toString()); break;
        // Codes other than "S" and "H" leave the cell empty, whereas Torolt and Tipus pass an
        // unknown code through as it is.
        case Fajta::Jelzo:
          if (v.toString() == QStringLiteral("S")) ws.setText(sor, oszlop, QStringLiteral("Stornó"));
          else if (v.toString() == QStringLiteral("H")) ws.setText(sor, oszlop, QStringLiteral("Helyesbítő"));
          break;
        case Fajta::Tipus:
          ws.setText(sor, oszlop, v.toString() == QStringLiteral("G") ? QStringLiteral("Gépi számla") : v.toString());
          break;
      }
    }
  }
  // Has to come after the last cell is written, because the widths are fitted to the contents.
  ws.autoFitColumns();
  QString hiba;
  if (!wb.save(utvonal, &hiba)) {
    Figyelmeztetes(QStringLiteral("Az Excel fájl mentése nem sikerült! Valószínűleg egy másik alkalmazás is kapcsolódik a "
                                  "fájlhoz, vagy nincs jogosultsága a mentéshez!"));
    return false;
  }
  return true;
}

// ---- CSV ----

const char* const kCsvHiba = "A CSV fájl létrehozása során hiba lépett fel!";

// A text of the export in code page 1250; a character the code page lacks becomes "?".
QByteArray cp1250(const QString& s) {
  // The whole text is tried first, as this is enough for a text that the code page covers. Only
  // after an error is it encoded again character by character, to find which ones need the "?".
  QStringEncoder e("windows-1250");
  QByteArray b = e.encode(s);
  if (!e.hasError()) return b;
  b.clear();
  for (QChar c : s) {
    // A fresh encoder for each QChar keeps the error state of one character from marking the
    // following ones. The isEmpty test covers a unit that yields no byte without reporting an
    // error, so it too leaves a visible "?".
    QStringEncoder one("windows-1250");
    const QByteArray x = one.encode(QString(c));
    b += one.hasError() || x.isEmpty() ? QByteArray("?") : x;
  }
  return b;
}

// Writes the finished lines in code page 1250, with CR LF after each one, the last included.
// QSaveFile collects the data in a temporary file and replaces the target on commit, so a failed
// write leaves an earlier export at `utvonal` as it was.
bool fajlbaIr(const QString& utvonal, const QStringList& sorok) {
  QSaveFile f(utvonal);
  if (!f.open(QIODevice::WriteOnly)) {
    Figyelmeztetes(QString::fromUtf8(kCsvHiba) +
                   QStringLiteral("\rA fájl használatban van vagy a programnak nincs írási jogosultsága!"));
    return false;
  }
  QByteArray adat;
  for (const QString& s : sorok) adat += cp1250(s) + "\r\n";
  // A short write counts as a failure as well. The commit is evaluated only when the full length
  // was written, so a partial file cannot take the place of the target.
  if (f.write(adat) != adat.size() || !f.commit()) {
    Figyelmeztetes(QString::fromUtf8(kCsvHiba));
    return false;
  }
  return true;
}

// A text field on one line: CR LF, CR and a lone LF become a blank.
QString egySor(const QString& s) {
  // The pair CR LF goes first so that it gives one blank and not two.
  return QString(s).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace('\r', ' ').replace('\n', ' ');
}

// Dates of the own CSV in the file's one fixed form, whatever the system's date format: a
// locale's month name would come out as dots and lose the month.
QString csvDatum(const QVariant& v) {
  const QDateTime dt = DatumIdoErtek(v);
  // A null or unreadable date becomes an empty text, so the column stays in place but empty.
  if (!dt.isValid()) return {};
  QString s = dt.date().toString(QStringLiteral("yyyy.MM.dd."));
  if (dt.time() != QTime(0, 0)) s += ' ' + dt.time().toString(QStringLiteral("HH:mm:ss"));
  return s;
}

}  // namespace

TFeladasKonyvelesnek::TFeladasKonyvelesnek(db::Connection& kapcsolat) : c_(kapcsolat) {}

// Splits Utvonal into folder and base name and builds the three workbook names from them. With a
// last part of "adat.2024.xls" the base is "adat.2024", since the cut is at the last dot, and the
// invoices go to "adat.2024_szamlak.xls". A last part without a dot gives no base, so the names
// then start with the underscore. Both XLS exports call this first, so a change of Utvonal takes
// effect at the next run.
void TFeladasKonyvelesnek::FajlnevekKiirasa() {
  const QString ut = Utvonal.trimmed();
  const QString mappa = FajlKonyvtara(ut);
  QString alap = ut.mid(mappa.size());
  alap = alap.contains('.') ? alap.left(alap.lastIndexOf('.')) : QString();
  SzamlakNev = alap + QStringLiteral("_szamlak.xls");
  SzamlaTetelekNev = alap + QStringLiteral("_szamlatetelek.xls");
  PartnerekNev = alap + QStringLiteral("_partnerek.xls");
  // Folder and name are joined without a separator, so `mappa` has to end with its own.
  SzamlakFajl = mappa + SzamlakNev;
  SzamlaTetelekFajl = mappa + SzamlaTetelekNev;
  PartnerekFajl = mappa + PartnerekNev;
}

// Copies the invoices that match the type condition and the two date ranges into the temporary
// table, with the caller's extra columns, then loads them into szamlak_. The table outlives the
// call because the line queries join it. `tipusFeltetel` comes first in the condition and so must
// not start with AND. An empty selection is no error: the result is true and the caller has to
// test szamlak_.
bool TFeladasKonyvelesnek::szamlakValasztasa(const QString& oszlopok, const QString& tipusFeltetel,
                                             const QString& kapcsolasok) {
  // Cleared first, so that a failure while filling the table cannot leave the invoices of an
  // earlier run behind.
  szamlak_.clear();
  QVariantList ertekek;
  const QString feltetel = tipusFeltetel + DatumTartomanyFeltetel(QStringLiteral("S.KELT"), kelttol, keltig, ertekek) +
                           DatumTartomanyFeltetel(QStringLiteral("S.TELJESITES"), teljesitestol, teljesitesig, ertekek);
  if (!TempTablaKotottSelectbol(c_, TempTabla(), QStringLiteral("SELECT S.*, ") + oszlopok + QStringLiteral(" FROM SZAMLA S ") + kapcsolasok,
                                feltetel, ertekek))
    return false;
  bool ok = false;
  // The line queries sort by the same two columns, KELT and SZAMLASZAM, which keeps invoices and
  // lines in step across the files.
  szamlak_ = Rekordok(c_, QStringLiteral("SELECT * FROM ") + TempTabla() + QStringLiteral(" ORDER BY KELT, SZAMLASZAM"), {}, &ok);
  return ok;
}

// Exports the invoices to one workbook and, if SzamlaTetelek is set, their lines to a second one.
// Both queries run before the first file is written, so a database error leaves no new file; a
// failure while writing the second workbook does leave the first one in place.
bool TFeladasKonyvelesnek::SzamlakFeladasaOk() {
  FajlnevekKiirasa();
  // Only type 'F' is left out here, while the CSV and RLB exports leave out 'N' too, so the
  // formats can hold a different number of invoices for the same period.
  if (!szamlakValasztasa(QStringLiteral("'Ft' AS DEVIZANEM, (SELECT F.MEGNEVEZES FROM FIZMOD F WHERE F.ID = S.FIZMODKOD) AS FIZETESIMOD"),
                         QStringLiteral("S.TIPUSINFO <> 'F'"), QString())) {
    Figyelmeztetes(QStringLiteral("A számlák feladása során hiba lépett fel!"));
    return false;
  }
  if (szamlak_.isEmpty()) {
    Figyelmeztetes(QStringLiteral("Nincs feladható számla a megadott időszakra vonatkozóan!"));
    return false;
  }
  QList<QSqlRecord> tetelek;
  if (SzamlaTetelek) {
    bool ok = false;
    tetelek = Rekordok(c_, QStringLiteral("SELECT T.*, S.SZAMLASZAM, S.DEVIZANEM, A.ROVIDNEV AS AFAKULCS_ROVIDNEV, "
                                          "A.HOSSZUNEV AS AFAKULCS_HOSSZUNEV, A.KULCS AS AFAKULCS_KULCS FROM SZAMLATETEL T "
                                          "JOIN ") + TempTabla() + QStringLiteral(" S ON S.ID = T.SZAMLAFEJID "
                                          "LEFT JOIN AFAKULCS A ON A.ID = T.AFAKOD ORDER BY S.KELT, S.SZAMLASZAM, T.ID"), {}, &ok);
    if (!ok) {
      Figyelmeztetes(QStringLiteral("A számlák feladása során hiba lépett fel!"));
      return false;
    }
  }
  // Supplies the start of the log sentence; XLSKeszit adds the quoted column caption and the rest
  // after it, so the text must end without punctuation.
  auto szamla = [](const QSqlRecord& r) { return QStringLiteral("A(z) ") + S(r, QStringLiteral("SZAMLASZAM")) + QStringLiteral(" számla"); };
  if (!XLSKeszit(SzamlakFajl, kSzamlaOszlopok, szamlak_, Naplo, szamla)) return false;
  // Without SzamlaTetelek the result is true at this point and the second workbook is not started.
  // The product name in the log text is cut to 60 characters to keep the message readable.
  return !SzamlaTetelek || XLSKeszit(SzamlaTetelekFajl, kTetelOszlopok, tetelek, Naplo, [](const QSqlRecord& r) {
           return QStringLiteral("A(z) ") + S(r, QStringLiteral("SZAMLASZAM")) + QStringLiteral(" számla \"") +
                  S(r, QStringLiteral("TERMEKNEV")).left(60) + QStringLiteral("\" tételének");
         });
}

// Exports the whole partner register: the date ranges do not apply and the temporary invoice table
// is not used, so this can run without an invoice export before it. Hidden partners are included
// and are marked in the TOROLT column.
bool TFeladasKonyvelesnek::PartnerekFeladasaOk() {
  FajlnevekKiirasa();
  bool ok = false;
  const QList<QSqlRecord> partnerek =
      Rekordok(c_, QStringLiteral("SELECT U.*, (SELECT C.MEGNEVEZES FROM CSOPORTOK C WHERE C.ID = U.CSOPORT1) AS UCSOP1, "
                                  "(SELECT F.MEGNEVEZES FROM FIZMOD F WHERE F.ID = U.FIZMODKOD) AS FIZETESIMOD "
                                  "FROM UGYFEL U ORDER BY U.SZLANEV"), {}, &ok);
  if (!ok) {
    Figyelmeztetes(QStringLiteral("A partnernyilvántartás feladása során hiba lépett fel!"));
    return false;
  }
  if (partnerek.isEmpty()) {
    Figyelmeztetes(QStringLiteral("Nincs feladható partner!"));
    return false;
  }
  return XLSKeszit(PartnerekFajl, kPartnerOszlopok, partnerek, Naplo, [](const QSqlRecord& r) {
    return QStringLiteral("A(z) ") + S(r, QStringLiteral("ID")) + QStringLiteral(" kódú partner (") +
           S(r, QStringLiteral("SZLANEV")).left(60) + QStringLiteral(")");
  });
}

// Makes one CSV field with its leading "|", so fields can simply be joined after the record word.
// 'S' protects the separator and keeps the text on one line. 'F' turns "-1234.50" into "-1234,50";
// a digit group sign would become a comma as well, so the number must come without grouping. Other
// kinds are just trimmed.
QString TFeladasKonyvelesnek::CSVMezoTisztitas(const QString& ertek, QChar fajta) {
  QString s = ertek;
  if (fajta == 'S') {
    s = egySor(s.replace('|', '_'));
  } else if (fajta == 'D') {
    // With a time of day the blank and the colons turn into dots too: "2024.03.05. 14:30:00"
    // becomes "2024.03.05..14.30.00".
    for (QChar& c : s)
      if (!c.isDigit()) c = '.';
  } else if (fajta == 'F') {
    for (QChar& c : s)
      if (!c.isDigit() && c != '-') c = ',';
  }
  return QStringLiteral("|") + s.trimmed();
}

// Writes one text file in which each invoice is a FEJ line, followed by a PARTNER line if it has a
// partner, and then by its TÉTEL lines. The whole content is gathered in memory and saved at the
// end, so a failed query leaves an earlier file untouched.
bool TFeladasKonyvelesnek::CSVFeladasOk() {
  // Both %1 marks take the same name, giving for example "U.FAX AS U_FAX". The prefix keeps the
  // register's current data apart from the invoice's own columns that come with S.*.
  const QString partner = QStringLiteral("U.%1 AS U_%1");
  QStringList oszlopok;
  for (const char* m : {"SZLANEV", "SZLAORSZAG", "SZLAIRSZ", "SZLAVAROS", "SZLACIM", "POSNEV", "POSORSZAG", "POSIRSZ",
                        "POSVAROS", "POSCIM", "KAPCSOLATTARTO", "TELEFON", "FAX", "EMAIL", "ADOSZAM", "EUADOSZAM", "CSOPORT1"})
    oszlopok << partner.arg(QString::fromLatin1(m));
  oszlopok << QStringLiteral("(SELECT C.MEGNEVEZES FROM CSOPORTOK C WHERE C.ID = U.CSOPORT1) AS U_CSOPNEV1")
           << QStringLiteral("(SELECT F.MEGNEVEZES FROM FIZMOD F WHERE F.ID = S.FIZMODKOD) AS FIZMODNEV");
  // The LEFT JOIN keeps invoices that have no row in the partner register; their U_ fields are
  // null and come out empty.
  if (!szamlakValasztasa(oszlopok.join(QStringLiteral(", ")), QStringLiteral("S.TIPUSINFO NOT IN ('F','N')"),
                         QStringLiteral("LEFT JOIN UGYFEL U ON U.ID = S.UGYFELID"))) {
    Figyelmeztetes(QStringLiteral("A számlák feladása során hiba lépett fel!"));
    return false;
  }
  if (szamlak_.isEmpty()) {
    Figyelmeztetes(QStringLiteral("Nincs feladható számla a megadott időszakra vonatkozóan!"));
    return false;
  }
  bool ok = false;
  const QList<QSqlRecord> tetelek =
      Rekordok(c_, QStringLiteral("SELECT T.*, A.ROVIDNEV AS AFAKULCS_ROVIDNEV, A.HOSSZUNEV AS AFAKULCS_HOSSZUNEV, "
                                  "A.KULCS AS AFAKULCS_KULCS FROM SZAMLATETEL T JOIN ") +
                       TempTabla() + QStringLiteral(" S ON S.ID = T.SZAMLAFEJID LEFT JOIN AFAKULCS A ON A.ID = T.AFAKOD "
                                                    "ORDER BY S.KELT, S.SZAMLASZAM, T.ID"), {}, &ok);
  if (!ok) {
    Figyelmeztetes(QStringLiteral("A számlák feladása során hiba lépett fel!"));
    return false;
  }
  // The lines are read in one query and grouped by invoice here instead of running a query for
  // each invoice. Appending keeps the order of the query, so the lines of an invoice stay sorted
  // by their ID.
  QHash<int, QList<QSqlRecord>> tetelekSzamlankent;
  for (const QSqlRecord& t : tetelek) tetelekSzamlankent[t.value(QStringLiteral("SZAMLAFEJID")).toInt()] << t;

  QStringList sorok{QStringLiteral("//CSV SZERKEZET VERZIÓ|1.00"),
                    QStringLiteral("//A SZERKEZET PONTOS LEÍRÁSA A OSKAVEL PROGRAM SÚGÓJÁBAN OLVASHATÓ!")};
  auto sz = [](const QSqlRecord& r, const char* m) { return CSVMezoTisztitas(S(r, QString::fromLatin1(m)), 'S'); };
  auto d = [](const QSqlRecord& r, const char* m) { return CSVMezoTisztitas(csvDatum(r.value(QString::fromLatin1(m))), 'D'); };
  // `tizedes` differs by the kind of amount: the callers below pass the invoice's own setting for
  // totals, line amounts, unit prices or quantities.
  auto f = [](const QSqlRecord& r, const char* m, int tizedes) {
    return CSVMezoTisztitas(SzamFormazEgyszeru(tizedes, N(r, QString::fromLatin1(m))), 'F');
  };
  for (const QSqlRecord& r : szamlak_) {
    // The number of decimals is stored with the invoice, so amounts are written with the precision
    // of that invoice. If the stored text cannot be split, the default settings are used.
    const TizedesBeallitasok t = TizedesBeallitasokBont(S(r, QStringLiteral("TIZEDESBEALLITASOK"))).value_or(TizedesBeallitasok{});
    QString fej = QStringLiteral("FEJ");
    // Fields are known by position alone, so the order must not change. The constant "HUF", the
    // rate of 1, the "0" and the empty fields hold columns for which no invoice field is read. The
    // notes are turned from RTF to plain text before cleaning, which then also removes their line
    // breaks.
    fej += sz(r, "SZAMLASZAM") + sz(r, "TIPUSINFO") + sz(r, "KIALLITONEV") + sz(r, "KIALLITOADATOK") + sz(r, "UGYFELID") +
           sz(r, "UGYFELNEV") + sz(r, "UGYFELADATOK") + sz(r, "FIZMODKOD") + sz(r, "FIZMODNEV") + d(r, "KELT") +
           d(r, "TELJESITES") + d(r, "ESEDEKESSEG") + d(r, "KIEGYENLITES") + CSVMezoTisztitas(QStringLiteral("HUF"), 'S') +
           CSVMezoTisztitas(SzamFormazEgyszeru(4, 1), 'F') + f(r, "NETTO", t.vegosszeg) + f(r, "AFA", t.vegosszeg) +
           f(r, "BRUTTO", t.vegosszeg) + f(r, "KIEGYENLITVE", t.vegosszeg) +
           CSVMezoTisztitas(RtfSimaSzoveg(S(r, QStringLiteral("FELSOMEGJEGYZES"))), 'S') +
           CSVMezoTisztitas(RtfSimaSzoveg(S(r, QStringLiteral("ALSOMEGJEGYZES"))), 'S') + sz(r, "HIVATKOZASISZAM") +
           sz(r, "HIVATKOZASJELZO") + CSVMezoTisztitas(QStringLiteral("0"), 'S') + CSVMezoTisztitas(QString(), 'S') +
           CSVMezoTisztitas(QString(), 'S');
    sorok << fej;
    // A null or zero UGYFELID gives no PARTNER line. The line is repeated for each invoice of the
    // same partner, as it belongs to the FEJ line above it.
    if (r.value(QStringLiteral("UGYFELID")).toInt() > 0) {
      QString p = QStringLiteral("PARTNER") + sz(r, "UGYFELID");
      for (const char* m : {"U_SZLANEV", "U_SZLAORSZAG", "U_SZLAIRSZ", "U_SZLAVAROS", "U_SZLACIM", "U_POSNEV", "U_POSORSZAG",
                            "U_POSIRSZ", "U_POSVAROS", "U_POSCIM", "U_KAPCSOLATTARTO", "U_TELEFON", "U_FAX", "U_EMAIL",
                            "U_ADOSZAM", "U_EUADOSZAM"})
        p += sz(r, m);
      p += CSVMezoTisztitas(QString(), 'S') + CSVMezoTisztitas(QString(), 'S') + CSVMezoTisztitas(QString(), 'S') +
           sz(r, "U_CSOPORT1") + sz(r, "U_CSOPNEV1") + CSVMezoTisztitas(QStringLiteral("0"), 'S') +
           CSVMezoTisztitas(QString(), 'S') + CSVMezoTisztitas(QStringLiteral("0"), 'S') + CSVMezoTisztitas(QString(), 'S');
      sorok << p;
    }
    // value() returns an empty list for an invoice without lines, which then has no TÉTEL line.
    for (const QSqlRecord& l : tetelekSzamlankent.value(r.value(QStringLiteral("ID")).toInt())) {
      sorok << QStringLiteral("TÉTEL") + sz(l, "TERMEKID") + sz(l, "TERMEKNEV") + sz(l, "TERMEKKOD") +
                   CSVMezoTisztitas(QString(), 'S') + sz(l, "VTSZ") + f(l, "MENNYISEG", t.mennyiseg) + sz(l, "MEE") +
                   f(l, "ORIGEGYSEGARNETTO", t.egysegar) + f(l, "ORIGEGYSEGARBRUTTO", t.egysegar) + f(l, "KEDVEZMENY", 2) +
                   f(l, "EGYSEGARNETTO", t.egysegar) + f(l, "EGYSEGARBRUTTO", t.egysegar) + sz(l, "AFAKOD") +
                   sz(l, "AFAKULCS_ROVIDNEV") + sz(l, "AFAKULCS_HOSSZUNEV") + f(l, "AFAKULCS_KULCS", 2) +
                   f(l, "NETTO", t.reszosszeg) + f(l, "AFA", t.reszosszeg) + f(l, "BRUTTO", t.reszosszeg) +
                   sz(l, "MEGJEGYZES") + CSVMezoTisztitas(QStringLiteral("0"), 'S') + CSVMezoTisztitas(QString(), 'S');
    }
  }
  return fajlbaIr(Utvonal, sorok);
}

// ---- RLB ----

QString TFeladasKonyvelesnek::RLBMezoFormazas(const QString& ertek, const QString& fajta, int maxHossz) {
  QString s = ertek;
  if (fajta == QStringLiteral("URESDATUM")) return QStringLiteral(";  -   -");
  if (fajta == QStringLiteral("L")) {
    const QString u = s.trimmed().toUpper();
    s = s == QStringLiteral("1") || u == QStringLiteral("T") || u == QStringLiteral("I") || u == QStringLiteral("IGEN") ||
                u == QStringLiteral("IGAZ")
            ? QStringLiteral("IGAZ")
            : QStringLiteral("HAMIS");
  } else if (fajta == QStringLiteral("S")) {
    // The format has no escape for its separator: a ";" inside a text would shift every
    // later column, so it becomes a ",".
    s = egySor(s.replace('|', '_')).remove('"').remove('\'').replace(';', ',');
  } else if (fajta == QStringLiteral("F")) {
    for (QChar& c : s)
      if (!c.isDigit() && c != '-') c = ',';
  }
  // The cut comes after the replacements, so characters that were removed do not use up the width,
  // and before the trim, so a blank left at the cut edge disappears.
  if (maxHossz > 0 && s.size() > maxHossz) s = s.left(maxHossz);
  return QStringLiteral(";") + s.trimmed();
}

// Unlike csvDatum, there is no dot after the day: "2024.03.05". An invalid date would give an
// empty text, which is why the caller tests for it and writes "URESDATUM" instead.
QString TFeladasKonyvelesnek::RLBDatum(const QDate& d) { return d.toString(QStringLiteral("yyyy.MM.dd")); }

// Derives the payment code from the free-text name, and the first match wins: a name with both
// "UTÁNV" and "KÁRTYA" gives 3, not 5. The short forms such as "KP" are compared whole, so that
// they do not match inside a longer word. An empty or unknown name gives 2.
int TFeladasKonyvelesnek::RLBFizmodKod(const QString& nev) {
  const QString u = CimNagybetus(nev);
  if (u.contains(QStringLiteral("KÉSZPÉNZ")) || u == QStringLiteral("KP") || u == QStringLiteral("KP.") ||
      u == QStringLiteral("KÉSZP.") || u == QStringLiteral("CASH") || u == QStringLiteral("KASSE"))
    return 1;
  if (u.contains(QStringLiteral("UTÁNV"))) return 3;
  if (u.contains(QStringLiteral("CSEKK")) || u.contains(QStringLiteral("CHECK")) || u.contains(QStringLiteral("CHEQUE"))) return 4;
  // "KÁRTYÁS" needs its own test: it ends in "ÁS" and so does not contain "KÁRTYA".
  if (u.contains(QStringLiteral("KÁRTYA")) || u.contains(QStringLiteral("KÁRTYÁS")) || u.contains(QStringLiteral("CARD")) ||
      u.contains(QStringLiteral("KARTE")))
    return 5;
  return 2;
}

// Maps a VAT rate in percent to the code of the format. A rate of 0 says too little by itself, so
// `esetId` decides there: 2 gives 4, 14 gives 5. Unlisted rates and cases give 0, which
// RLBFeladasOk handles as a code of its own.
int TFeladasKonyvelesnek::RLBAfaKod(int esetId, double kulcs) {
  // The rate is compared as a whole number of hundredths: 27 gives 2700 and so code 11. The tiny
  // shift away from zero offsets binary rounding before int() cuts: 0.29 * 100 is slightly below
  // 29 and would otherwise become 28.
  switch (int(kulcs * 100 + (kulcs >= 0 ? 1e-9 : -1e-9))) {
    case 2700: return 11;
    case 1800: return 10;
    case 500: return 3;
    case 2500: return 1;
    case 1500: return 2;
    case 1200: return 6;
    case 2000: return 9;
    case 0:
      if (esetId >= 1 && esetId <= 6) return 4;
      if ((esetId >= 13 && esetId <= 17) || esetId == 19) return 5;
      return 0;
    default: return 0;
  }
}

// Takes one part of a tax number, chosen by `fajta`; a value that does not fit gives an empty
// text, so the column stays blank. An 11-digit Hungarian number is regrouped, "12345678142"
// becoming "12345678-1-42", and an 8-digit one is returned as it is. For an EU number such as
// "HU12345678", OKOD gives "HU" and KADOSZAM "12345678".
QString TFeladasKonyvelesnek::RLBAdoszam(const QString& ertek, const QString& fajta) {
  const QString v = CimNagybetus(ertek.trimmed());
  if (fajta == QStringLiteral("ADOSZAM")) {
    if (!TNavUnit::IsMagyarAdoszam(v, QStringLiteral("Magyarország"))) return {};
    const QString d = TNavUnit::PatternSzamEsVagyBetu(v, false, false, true, false, false);
    if (d.size() == 8) return d;
    if (d.size() == 11) return d.left(8) + '-' + d.mid(8, 1) + '-' + d.right(2);
    return {};
  }
  const QString b = TNavUnit::PatternSzamEsVagyBetu(v, true, true, true, false, false);
  // More than two characters are required, so that a bare country code does not count as a tax
  // number.
  if (b.size() > 2 && b.at(0).isLetter() && b.at(1).isLetter()) {
    if (fajta == QStringLiteral("OKOD")) return b.left(2);
    if (fajta == QStringLiteral("KADOSZAM")) return b.mid(2);
  }
  return {};
}

// Writes one line per invoice, with its VAT amounts summed into at most four code slots. The
// fields must follow the header row exactly: 12 columns up to fizmod, 4 times 5 for the slots, 8
// for payment and tax numbers, and 15 more, 55 in total.
bool TFeladasKonyvelesnek::RLBFeladasOk() {
  // The split customer address comes from CIMBONTAS by a LEFT JOIN, so invoices without one are
  // kept. The join relies on one row per invoice there: a second would export the invoice twice.
  if (!szamlakValasztasa(QStringLiteral("C.VEVOADATOK, C.VEVO_IRSZ, C.VEVO_VAROS, C.VEVO_UTCA, C.VEVO_ADOSZAM, "
                                        "C.VEVO_EUADOSZAM, 'HUF' AS DEVIZANEM, 1 AS ARFOLYAM, "
                                        "(SELECT F.MEGNEVEZES FROM FIZMOD F WHERE F.ID = S.FIZMODKOD) AS FIZMODNEV"),
                         QStringLiteral("S.TIPUSINFO NOT IN ('F','N')"),
                         QStringLiteral("LEFT JOIN CIMBONTAS C ON C.FEJID = S.ID AND C.FEJTIPUS = 'S'"))) {
    Figyelmeztetes(QStringLiteral("A számlák feladása során hiba lépett fel!"));
    return false;
  }
  if (szamlak_.isEmpty()) {
    Figyelmeztetes(QStringLiteral("Nincs feladható számla a megadott időszakra vonatkozóan!"));
    return false;
  }
  bool ok = false;
  // The sums are made by rate and NAVCASEID, the two inputs of RLBAfaKod. COALESCE counts a
  // missing rate or case as 0, so such lines fall into one group instead of separate null ones.
  // Sorting by falling rate puts the highest rate into the first slot.
  const QList<QSqlRecord> csoportok = Rekordok(
      c_, QStringLiteral("SELECT T.SZAMLAFEJID AS FEJID, COALESCE(A.KULCS, 0) AS KULCS, COALESCE(T.NAVCASEID, 0) AS NAVCASEID, "
                         "SUM(T.NETTO) AS SUMNETTO, SUM(T.AFA) AS SUMAFA FROM SZAMLATETEL T "
                         "LEFT JOIN AFAKULCS A ON A.ID = T.AFAKOD WHERE T.SZAMLAFEJID IN (SELECT ID FROM ") +
              TempTabla() + QStringLiteral(") GROUP BY T.SZAMLAFEJID, COALESCE(A.KULCS, 0), COALESCE(T.NAVCASEID, 0) "
                                           "ORDER BY 1, 2 DESC, 3"),
      {}, &ok);
  if (!ok) {
    Figyelmeztetes(QStringLiteral("A számlák feladása során hiba lépett fel!"));
    return false;
  }
  QHash<int, QList<QSqlRecord>> szamlankent;
  for (const QSqlRecord& g : csoportok) szamlankent[g.value(QStringLiteral("FEJID")).toInt()] << g;

  QStringList sorok{QStringLiteral(
      "konyvel;kelt;datum;fizhat;bizszam;partkod;cegnev;irszam;varos;cim;szoveg;fizmod;afakod1;netto1;afa1;onyilt1;"
      "onyilsz1;afakod2;netto2;afa2;onyilt2;onyilsz2;afakod3;netto3;afa3;onyilt3;onyilsz3;afakod4;netto4;afa4;onyilt4;"
      "onyilsz4;kiegy;penzkod;kiegybiz;kiegydat;afadat;adoszam;kadoszam;okod;dnetto1;dafa1;dnetto2;dafa2;dnetto3;dafa3;"
      "dnetto4;dafa4;devnem;arfolyam;ebizszam;ekelt;etelj;enetto;eafa")};
  auto datum = [](const QSqlRecord& r, const char* m) {
    const QDateTime dt = DatumIdoErtek(r.value(QString::fromLatin1(m)));
    return dt.isValid() ? RLBMezoFormazas(RLBDatum(dt.date()), QStringLiteral("D")) : RLBMezoFormazas(QString(), QStringLiteral("URESDATUM"));
  };
  auto sz = [](const QString& v, int hossz = 0) { return RLBMezoFormazas(v, QStringLiteral("S"), hossz); };
  for (const QSqlRecord& r : szamlak_) {
    // A slot collects the amounts of one VAT code; a `kod` of -1 means free, because 0 is a real
    // result of RLBAfaKod.
    struct Rekesz {
      int kod = -1;
      double netto = 0, afa = 0;
    } rekeszek[4];
    for (const QSqlRecord& g : szamlankent.value(r.value(QStringLiteral("ID")).toInt())) {
      const int kod = RLBAfaKod(g.value(QStringLiteral("NAVCASEID")).toInt(), N(g, QStringLiteral("KULCS")));
      // Finds the slot that already has this code, or else the first free one. Different groups
      // can share a code: 27%, 18% and 0% with cases 2 and 3 give the codes 11, 10, 4 and 4, so
      // the last two are added together and three slots are used.
      int i = 0;
      while (i < 4 && rekeszek[i].kod != kod && rekeszek[i].kod != -1) ++i;
      if (i == 4) {
        // Four VAT groups are all that a line of the format carries: refuse rather than drop one.
        Figyelmeztetes(QStringLiteral("A(z) %1 számla négynél több különböző ÁFA kódot tartalmaz, ezért RLB formátumban "
                                      "nem adható fel!\rA CSV fájl nem készült el.")
                           .arg(S(r, QStringLiteral("SZAMLASZAM"))));
        return false;
      }
      rekeszek[i].kod = kod;
      rekeszek[i].netto += N(g, QStringLiteral("SUMNETTO"));
      rekeszek[i].afa += N(g, QStringLiteral("SUMAFA"));
    }
    // Without a split address the placeholders "0000" and "Ismeretlen" fill the address columns,
    // and the tax number columns further down stay empty.
    const bool bontott = S(r, QStringLiteral("VEVOADATOK")) == QStringLiteral("T");
    const int fizmod = RLBFizmodKod(S(r, QStringLiteral("FIZMODNEV")));
    // The first field has no separator of its own; the following ones bring theirs. The numbers
    // passed to `sz` are the widths at which the texts are cut.
    QString s = QStringLiteral("IGAZ") + datum(r, "KELT") + datum(r, "TELJESITES") + datum(r, "ESEDEKESSEG") +
                sz(S(r, QStringLiteral("SZAMLASZAM")), 50) + sz(S(r, QStringLiteral("UGYFELID")), 8) +
                sz(S(r, QStringLiteral("UGYFELNEV")), 60) +
                sz(bontott ? S(r, QStringLiteral("VEVO_IRSZ")) : QStringLiteral("0000"), 6) +
                sz(bontott ? S(r, QStringLiteral("VEVO_VAROS")) : QStringLiteral("Ismeretlen"), 30) +
                sz(bontott ? S(r, QStringLiteral("VEVO_UTCA")) : QStringLiteral("Ismeretlen"), 50) +
                sz(QStringLiteral("értékesítés árbevétele"), 40) + sz(QString::number(fizmod));
    for (const Rekesz& k : rekeszek) {
      // A free slot still writes its three zeros, and the two empty fields after the branch are
      // added for used and free slots alike, so later columns keep their position.
      if (k.kod < 0) {
        s += sz(QStringLiteral("0")) + sz(QStringLiteral("0")) + sz(QStringLiteral("0"));
      } else {
        // Rounding to whole amounts happens here, after the groups are summed: 100.4 + 100.4 gives
        // 201, while rounding before the sum would give 200.
        s += RLBMezoFormazas(QString::number(k.kod), QStringLiteral("F")) +
             RLBMezoFormazas(SzamFormazEgyszeru(0, Kerekites(0, k.netto)), QStringLiteral("F")) +
             RLBMezoFormazas(SzamFormazEgyszeru(0, Kerekites(0, k.afa)), QStringLiteral("F"));
      }
      s += sz(QString()) + sz(QString());
    }
    // Whether the invoice counts as paid depends on a valid KIEGYENLITES date, not on the paid
    // amount.
    const bool kiegyenlitve = DatumIdoErtek(r.value(QStringLiteral("KIEGYENLITES"))).isValid();
    s += RLBMezoFormazas(LogikaiSzoveg(kiegyenlitve), QStringLiteral("L")) + sz(fizmod == 1 ? QStringLiteral("P") : QStringLiteral("B")) +
         sz(QString()) + datum(r, "KIEGYENLITES");
    // The phrase is looked for in the issuer data and both notes, since it is stored as text and
    // not as a flag. Where it occurs, the afadat column gets the blank date instead of the
    // TELJESITES date. The notes have to be plain text first, as RTF codes could split the phrase
    // or encode its accented letters.
    const QString penzforg = QStringLiteral("PÉNZFORGALMI ELSZÁMOLÁS");
    const bool pf = CimNagybetus(S(r, QStringLiteral("KIALLITOADATOK"))).contains(penzforg) ||
                    CimNagybetus(RtfSimaSzoveg(S(r, QStringLiteral("FELSOMEGJEGYZES")))).contains(penzforg) ||
                    CimNagybetus(RtfSimaSzoveg(S(r, QStringLiteral("ALSOMEGJEGYZES")))).contains(penzforg);
    s += pf ? RLBMezoFormazas(QString(), QStringLiteral("URESDATUM")) : datum(r, "TELJESITES");
    // The width of 13 is just enough for the longest domestic form, "12345678-1-42".
    s += sz(bontott ? RLBAdoszam(S(r, QStringLiteral("VEVO_ADOSZAM")), QStringLiteral("ADOSZAM")) : QString(), 13) +
         sz(bontott ? RLBAdoszam(S(r, QStringLiteral("VEVO_EUADOSZAM")), QStringLiteral("KADOSZAM")) : QString(), 15) +
         sz(bontott ? RLBAdoszam(S(r, QStringLiteral("VEVO_EUADOSZAM")), QStringLiteral("OKOD")) : QString(), 2);
    // Eight zeros fill dnetto1 to dafa4; the seven fields after them, from devnem to eafa, are
    // filled with blanks, empty dates and zeros as their column types need.
    for (int i = 0; i < 8; ++i) s += sz(QStringLiteral("0"));
    s += sz(QString(), 3) + sz(QStringLiteral("0"), 3) + sz(QString(), 30) + RLBMezoFormazas(QString(), QStringLiteral("URESDATUM")) +
         RLBMezoFormazas(QString(), QStringLiteral("URESDATUM")) + sz(QStringLiteral("0")) + sz(QStringLiteral("0"));
    sorok << s;
  }
  // Reached only when every invoice fitted into its four slots, so a refused invoice means that no
  // file is written.
  return fajlbaIr(Utvonal, sorok);
}
