// The tax-audit invoice file of a fixture company, element by element, and its selection.
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "reports/navellenorzesxml.h"
#include "tests/reports/szamla_fixture.h"

namespace {

using testsupport::DialogGuard;

// One invoice of the file as "path/below/szamla" -> values in document order.
using Elemek = QMultiMap<QString, QString>;

// Holds a finished export file, read back for checking. The tests store invoices and lines in the
// database, set up a TNavEllenorzes, let it write the file and give the path to olvas(), which
// turns the XML into this flat form; the asserts then look values up by element path. An empty
// hiba means that the file could be opened and was well-formed XML, so the other members are worth
// reading only then.
struct Fajl {
  QMap<QString, QString> gyoker;  // the root's simple children
  QList<Elemek> szamlak;
  QString hiba;
};

// Keeps the names of the open elements as a stack in ut, so its size is the depth: 1 is the root,
// 2 a child of the root, more is inside an invoice. For szamlak/szamla/fejlec/szlasorszam the
// first two names are cut off and the key becomes fejlec/szlasorszam. Elements deeper than 2 must
// sit under a szamla, because they go into the invoice opened last.
Fajl olvas(const QString& utvonal) {
  QFile f(utvonal);
  Fajl out;
  if (!f.open(QIODevice::ReadOnly)) {
    out.hiba = QStringLiteral("no file");
    return out;
  }
  QXmlStreamReader r(&f);
  QStringList ut;
  QString szoveg;
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement()) {
      ut << r.name().toString();
      if (ut.size() == 2 && ut.last() == QStringLiteral("szamla")) out.szamlak.append(Elemek());
      // The text is cleared at start tags and at end tags, so a value is just what stands directly
      // before its own end tag. A parent element is stored too, with an empty value, since only
      // indentation is left by then.
      szoveg.clear();
    } else if (r.isCharacters()) {
      // The reader may report one text in several pieces, so they are collected until the end tag.
      szoveg += r.text();
    } else if (r.isEndElement()) {
      if (ut.size() == 2 && ut.last() != QStringLiteral("szamla")) out.gyoker.insert(ut.last(), szoveg.trimmed());
      // QMultiMap returns the latest value of a key first: value() gives the last one in the file
      // and values() runs backwards through it. Outer blanks are trimmed, so the asserts cannot
      // see them.
      if (ut.size() > 2) out.szamlak.last().insert(ut.mid(2).join('/'), szoveg.trimmed());
      szoveg.clear();
      ut.removeLast();
    }
  }
  if (r.hasError()) out.hiba = r.errorString();
  return out;
}

// The 2013 schema's rules that data can break (the schema itself is not kept here): every
// invoice has a line, every line a unit, and the VAT content is one of the listed values.
QStringList semaHibak(const Fajl& f) {
  QStringList hibak;
  // The VAT share of a gross price in percent: 27 / 127 = 21.26, 18 / 118 = 15.25 and 5 / 105 =
  // 4.76.
  static const QStringList tartalmak{"21.26", "15.25", "4.76"};
  for (const Elemek& sz : f.szamlak) {
    const QString szam = sz.value("fejlec/szlasorszam");
    const QStringList nevek = sz.values("termek_szolgaltatas_tetelek/termeknev");
    const QStringList egysegek = sz.values("termek_szolgaltatas_tetelek/mertekegys");
    if (nevek.isEmpty()) hibak << szam + ": no line";
    // An absent unit makes the list shorter, and a blank one is an empty string after the trimming
    // in olvas(); both count as an error.
    if (egysegek.size() != nevek.size() || egysegek.contains(QString())) hibak << szam + ": line without unit";
    for (const QString& t : sz.values("termek_szolgaltatas_tetelek/szazalekertek"))
      if (!tartalmak.contains(t)) hibak << szam + ": VAT content " + t;
  }
  return hibak;
}

class NavEllenorzes : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    path_ = dir_.filePath(QStringLiteral("szamlak.xml"));
  }
  // An invoice of one line: the file holds no invoice without lines.
  int egyTetelesSzamla(const QString& szam, const QDate& kelt, QMap<QString, QVariant> m = {}) {
    const int id = szamla(szam, kelt, std::move(m));
    tetel(id, QStringLiteral("Tétel"), "27%", 100, 27);
    return id;
  }
  // Exports to path_ and reads the result back; a second call in the same test uses the same file
  // again. The check on the export does not stop the test, so after a failed run the caller still
  // gets whatever olvas() finds at the path.
  Fajl futtat(TNavEllenorzes& n) {
    n.Utvonal = path_;
    EXPECT_TRUE(n.SzamlakFeladasaOk());
    return olvas(path_);
  }
  QTemporaryDir dir_;
  QString path_;
};

}  // namespace

TEST_F(NavEllenorzes, WritesEveryKindOfInvoiceElementByElement) {
  const QDate d(2024, 3, 5);
  // Domestic invoice: two VAT keys, customer address split on the invoice.
  const int a = szamla("A2024/00001", d, {{"UGYFELNEV", QStringLiteral("Kovács & Társa <Bt.>")}});
  // Two pieces for 1000 net, so the unit price in the file has to be 500.00.
  tetel(a, QStringLiteral("Árvíztűrő tükörfúrógép"), "27%", 1000, 27, {{"VTSZ", QStringLiteral(" 8467 ")}, {"MENNYISEG", 2.0}});
  tetel(a, QStringLiteral("Könyv"), "5%", 200, 5);
  tetel(a, QStringLiteral("Betétdíj"), "ÁKK", 50, 0);
  osszesit(a);
  // The row belongs to the first invoice through FEJID. From it the file should take district 11,
  // the middle digits of postcode 1111, and the floor written out from "fszt.".
  beszur("CIMBONTAS", {{"FEJID", a}, {"FEJTIPUS", "S"}, {"VEVOADATOK", "T"}, {"VEVO_IRSZ", "1111"},
                       {"VEVO_VAROS", "Budapest"}, {"VEVO_UTCA", QStringLiteral("Bartók Béla út 5. fszt. 2.")},
                       {"VEVO_ADOSZAM", "11223344-2-43"}});
  // Gross-based invoice ('E') with an advance line.
  const int e = szamla("A2024/00002", d.addDays(1), {{"TIPUSINFO", "E"}, {"KIALLITONEV", QStringLiteral("Kiss Péter E.V. (KISADÓZÓ)")},
                                                    {"UGYFELADATOK", QStringLiteral("123 Wien\r\n-\r\nEu adószám: AT U12345678")}});
  tetel(e, QStringLiteral("Szolgáltatás előleg számla"), "27%", 100, 27);
  osszesit(e);
  // Storno and correction of the first; a payment method that is gone.
  const int s = szamla("A2024/00003", d.addDays(2), {{"HIVATKOZASJELZO", "S"}, {"HIVATKOZASISZAM", "A2024/00001"},
                                                    {"FIZMODKOD", 999}});
  tetel(s, QStringLiteral("Árvíztűrő tükörfúrógép"), "27%", -1000, 27);
  osszesit(s);
  // The note is RTF with its accented letters as hex escapes. The penzforgelsz flag expected below
  // therefore depends on reading the text behind the markup, not the raw column.
  const int h = szamla("A2024/00004", d.addDays(3), {{"HIVATKOZASJELZO", "H"}, {"HIVATKOZASISZAM", "A2024/00001"},
                                                    {"ALSOMEGJEGYZES", QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 P\\'e9nzforgalmi elsz\\'e1mol\\'e1s\\par}")}});
  tetel(h, QStringLiteral("Fordított adós munka"), "FAD", 300, 0);
  osszesit(h);
  // Parked drafts never go.
  szamla("A2024/00005", d, {{"TIPUSINFO", "F"}});

  DialogGuard g;
  TNavEllenorzes n(c());
  n.ShowEljaras(0, QString());
  // The selection fields are set between ShowEljaras() and the run, and they stay on the object
  // for later runs.
  n.kelttol = d;
  n.keltig = d.addDays(10);
  const Fajl f = futtat(n);
  ASSERT_TRUE(f.hiba.isEmpty()) << f.hiba.toStdString();
  // Five invoices are stored, but the draft is neither counted nor used as the last number of the
  // range.
  EXPECT_EQ(n.SzamlakSzama, 4);
  EXPECT_EQ(f.gyoker.value("export_szla_db"), "4");
  EXPECT_EQ(f.gyoker.value("kezdo_ido"), "2024-03-05");
  // The period is the one asked for, 5 March plus 10 days, although the last exported invoice is
  // dated 8 March.
  EXPECT_EQ(f.gyoker.value("zaro_ido"), "2024-03-15");
  EXPECT_EQ(f.gyoker.value("kezdo_szla_szam"), "A2024/00001");
  EXPECT_EQ(f.gyoker.value("zaro_szla_szam"), "A2024/00004");
  EXPECT_EQ(f.gyoker.value("export_datuma"), ISODatum(QDate::currentDate()));
  ASSERT_EQ(f.szamlak.size(), 4);
  EXPECT_EQ(semaHibak(f), QStringList());

  const Elemek& sa = f.szamlak[0];
  EXPECT_EQ(sa.value("fejlec/szlatipus"), "1");
  EXPECT_EQ(sa.value("fejlec/szladatum"), "2024-03-05");
  EXPECT_EQ(sa.value("szamlakibocsato/adoszam"), "12345676-2-02");
  EXPECT_EQ(sa.value("szamlakibocsato/cim/iranyitoszam"), "7621");
  EXPECT_EQ(sa.value("szamlakibocsato/cim/telepules"), QStringLiteral("Pécs"));
  EXPECT_EQ(sa.value("szamlakibocsato/cim/kozterulet_neve"), QStringLiteral("Fő"));
  EXPECT_EQ(sa.value("szamlakibocsato/cim/hazszam"), "12");
  EXPECT_FALSE(sa.contains("szamlakibocsato/egyeni_vallalkozo"));
  EXPECT_EQ(sa.value("vevo/nev"), QStringLiteral("Kovács & Társa <Bt.>"));
  EXPECT_EQ(sa.value("vevo/adoszam"), "11223344-2-43");
  EXPECT_EQ(sa.value("vevo/cim/kerulet"), "11");
  EXPECT_EQ(sa.value("vevo/cim/szint"), QStringLiteral("földszint"));
  // The lines come out backwards here: the file has them in the order in which they were stored
  // above.
  EXPECT_EQ(sa.values("termek_szolgaltatas_tetelek/termeknev"),
            (QStringList{QStringLiteral("Betétdíj"), QStringLiteral("Könyv"), QStringLiteral("Árvíztűrő tükörfúrógép")}));
  EXPECT_EQ(sa.values("termek_szolgaltatas_tetelek/menny"), (QStringList{"1.00", "1.00", "2.00"}));
  // last() is the first line of the invoice, 1000 / 2 = 500.00.
  EXPECT_EQ(sa.values("termek_szolgaltatas_tetelek/nettoegysar").last(), "500.00");
  EXPECT_EQ(sa.value("termek_szolgaltatas_tetelek/besorszam"), "8467");
  EXPECT_EQ(sa.values("termek_szolgaltatas_tetelek/adokulcs").last(), "27.00");
  // The line has either the VAT rate or the VAT content: a net-based invoice gives adokulcs, the
  // gross-based one below gives szazalekertek.
  EXPECT_FALSE(sa.contains("termek_szolgaltatas_tetelek/szazalekertek"));
  EXPECT_EQ(sa.value("zaradekok/betet_dij"), "50.00");
  EXPECT_EQ(sa.value("zaradekok/adoment_hiv"), "true");
  EXPECT_EQ(sa.value("nem_kotelezo/fiz_mod"), QStringLiteral("átutalás"));
  EXPECT_EQ(sa.value("nem_kotelezo/fiz_hatarido"), "2024-03-13");
  EXPECT_EQ(sa.value("nem_kotelezo/penznem"), "Ft");
  // VAT rows in the order the keys first occur.
  EXPECT_EQ(sa.values("osszesites/afarovat/adokulcs"), (QStringList{"0.00", "5.00", "27.00"}));
  EXPECT_EQ(sa.values("osszesites/afarovat/bruttoar"), (QStringList{"50.00", "210.00", "1270.00"}));
  // Net 1000 + 200 + 50 = 1250, VAT 270 + 10 + 0 = 280, gross 1530.
  EXPECT_EQ(sa.value("osszesites/vegosszeg/nettoarossz"), "1250.00");
  EXPECT_EQ(sa.value("osszesites/vegosszeg/afaertekossz"), "280.00");
  EXPECT_EQ(sa.value("osszesites/vegosszeg/bruttoarossz"), "1530.00");
  EXPECT_FALSE(sa.contains("modosito_szla/eredeti_sorszam"));

  const Elemek& se = f.szamlak[1];
  EXPECT_EQ(se.value("fejlec/szlatipus"), "2");
  EXPECT_EQ(se.value("szamlakibocsato/kisadozo"), "true");
  EXPECT_EQ(se.value("szamlakibocsato/egyeni_vallalkozo"), "true");
  EXPECT_EQ(se.value("szamlakibocsato/ev_nyilv_tart_szam"), "-");
  EXPECT_EQ(se.value("szamlakibocsato/ev_neve"), QStringLiteral("Kiss Péter E.V. (KISADÓZÓ)"));
  // The address starts with "123", which is not a four-digit postcode, so zeros take its place.
  EXPECT_EQ(se.value("vevo/cim/iranyitoszam"), "0000");
  // The EU tax number loses its inner blank and goes into an element of its own; adoszam is then
  // left out, not written empty.
  EXPECT_EQ(se.value("vevo/kozadoszam"), "ATU12345678");
  EXPECT_FALSE(se.contains("vevo/adoszam"));
  EXPECT_EQ(se.value("termek_szolgaltatas_tetelek/eloleg"), "1");
  EXPECT_EQ(se.value("termek_szolgaltatas_tetelek/szazalekertek"), "21.26");
  EXPECT_FALSE(se.contains("termek_szolgaltatas_tetelek/adokulcs"));
  // The totals of a gross-based invoice have no net amounts, just the gross 100 + 27 = 127.00.
  EXPECT_FALSE(se.contains("osszesites/afarovat/nettoar"));
  EXPECT_FALSE(se.contains("osszesites/vegosszeg/nettoarossz"));
  EXPECT_EQ(se.value("osszesites/vegosszeg/bruttoarossz"), "127.00");

  const Elemek& ss = f.szamlak[2];
  // HIVATKOZASJELZO decides here: S gives type 4 and H gives type 3. The gross-based invoice above
  // was type 2 and the ordinary one type 1.
  EXPECT_EQ(ss.value("fejlec/szlatipus"), "4");
  EXPECT_EQ(ss.value("modosito_szla/eredeti_sorszam"), "A2024/00001");
  EXPECT_EQ(ss.value("termek_szolgaltatas_tetelek/nettoar"), "-1000.00");
  EXPECT_FALSE(ss.contains("nem_kotelezo/fiz_mod"));  // its payment method is gone: kept, without the name

  const Elemek& sh = f.szamlak[3];
  EXPECT_EQ(sh.value("fejlec/szlatipus"), "3");
  EXPECT_EQ(sh.value("zaradekok/penzforgelsz"), "true");
  EXPECT_EQ(sh.value("zaradekok/ford_ado"), "true");
  // A zero rate alone does not set this flag: the FAD line has no VAT either, but it is reported
  // through ford_ado.
  EXPECT_FALSE(sh.contains("zaradekok/adoment_hiv"));
}

TEST_F(NavEllenorzes, FileLayoutIsUtf8LinesWithTwoBlankIndentation) {
  const int a = szamla("2024/00001", QDate(2024, 1, 2));
  tetel(a, QStringLiteral("Tétel"), "27%", 10, 27);
  DialogGuard g;
  TNavEllenorzes n(c());
  n.ShowEljaras(1, QString());
  n.Utvonal = path_;
  ASSERT_TRUE(n.SzamlakFeladasaOk());
  QFile f(path_);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray b = f.readAll();
  // Splitting at \n leaves the \r at the end of each piece, so the comparisons below also check
  // the CRLF line ends.
  const QList<QByteArray> ls = b.split('\n');
  EXPECT_EQ(ls[0], "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r");
  EXPECT_EQ(ls[1], "<szamlak xmlns=\"http://schemas.nav.gov.hu/2013/szamla\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\r");
  EXPECT_EQ(ls[2], "  <export_datuma>" + ISODatum(QDate::currentDate()).toLatin1() + "</export_datuma>\r");
  // Driven without dates: the period is that of the first and last invoice.
  EXPECT_EQ(ls[4], "  <kezdo_ido>2024-01-02</kezdo_ido>\r");
  EXPECT_EQ(ls[5], "  <zaro_ido>2024-01-02</zaro_ido>\r");
  EXPECT_TRUE(b.contains("\r\n  <szamla>\r\n    <fejlec>\r\n      <szlasorszam>2024/00001</szlasorszam>\r\n"));
  // Eight blanks are four levels of two: szamla 2, szamlakibocsato 4, cim 6, kozterulet_neve 8.
  EXPECT_TRUE(b.contains("        <kozterulet_neve>"));
  EXPECT_TRUE(b.endsWith("  </szamla>\r\n</szamlak>\r\n"));
  // The encoding is named in the XML declaration alone; the file has no byte order mark.
  EXPECT_FALSE(b.startsWith("\xEF\xBB\xBF"));
  // An extra check where the tool is installed. With --noout it tests that the file is
  // well-formed, not that it follows the schema, which is why semaHibak() exists.
  const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
  if (!xmllint.isEmpty()) {
    EXPECT_EQ(QProcess::execute(xmllint, {QStringLiteral("--noout"), path_}), 0);
  }
}

TEST_F(NavEllenorzes, PrefixesSerialsAndOneInvoice) {
  const QDate d(2024, 5, 1);
  egyTetelesSzamla("2024/00001", d);
  egyTetelesSzamla("A2024/00005", d);
  egyTetelesSzamla("A2024/00006", d);
  egyTetelesSzamla("AB2024/00007", d);
  egyTetelesSzamla("AB2024/00008", d, {{"TIPUSINFO", "F"}});
  egyTetelesSzamla("B2024/00009", d);
  DialogGuard g;
  TNavEllenorzes n(c());
  n.ShowEljaras(0, QString());
  EXPECT_EQ(n.Elotagok, (QStringList{QStringLiteral("minden"), QStringLiteral("előtag nélkül"), "A", "AB", "B"}));

  // Pad "A" is that pad only, not "AB" too.
  n.Elotag = "A";
  EXPECT_EQ(futtat(n).gyoker.value("export_szla_db"), "2");
  n.Elotag = QStringLiteral("előtag nélkül");
  EXPECT_EQ(futtat(n).gyoker.value("zaro_szla_szam"), "2024/00001");
  // The prefix chosen before would still apply, so it is set back before the serial numbers are
  // tested.
  n.Elotag = "minden";
  // The limits are compared with the number after the slash, without its leading zeros and across
  // prefixes: A 5, A 6 and AB 7 make three.
  n.szamlasorszamtol = "5";
  n.szamlasorszamig = "7";
  EXPECT_EQ(futtat(n).gyoker.value("export_szla_db"), "3");

  TNavEllenorzes egy(c());
  egy.ShowEljaras(1, "AB2024/00007");
  EXPECT_TRUE(egy.Csendes);
  egy.Utvonal = path_;
  ASSERT_TRUE(egy.SzamlakFeladasaOk());
  // No date was set on this object; the run takes it from the invoice that was found.
  EXPECT_EQ(egy.kelttol, d);
  EXPECT_EQ(olvas(path_).gyoker.value("kezdo_szla_szam"), "AB2024/00007");
  // A parked draft is not found, quietly.
  TNavEllenorzes piszkozat(c());
  piszkozat.ShowEljaras(1, "AB2024/00008");
  piszkozat.Utvonal = dir_.filePath("p.xml");
  EXPECT_FALSE(piszkozat.SzamlakFeladasaOk());
  EXPECT_FALSE(QFile::exists(piszkozat.Utvonal));
}

TEST_F(NavEllenorzes, EmptyPeriodAndUnwritablePathLeaveNoFile) {
  egyTetelesSzamla("2024/00001", QDate(2024, 5, 1));
  DialogGuard g;
  // The expected message is registered before the run, because the dialog opens inside
  // SzamlakFeladasaOk().
  g->expectMessage(QStringLiteral("Figyelmeztetés"), QStringLiteral("Nincs feladható számla a megadott szűrőfeltételek szerint!"));
  TNavEllenorzes n(c());
  n.ShowEljaras(0, QString());
  n.kelttol = QDate(2023, 1, 1);
  n.keltig = QDate(2023, 12, 31);
  n.Utvonal = path_;
  EXPECT_FALSE(n.SzamlakFeladasaOk());
  EXPECT_FALSE(QFile::exists(path_));

  g->expectMessage(QStringLiteral("Figyelmeztetés"), QStringLiteral("Az XML fájl létrehozása során hiba lépett fel!"));
  // The period must contain the invoice now, otherwise the run would end at the empty selection
  // and never try to write.
  n.kelttol = QDate(2024, 1, 1);
  n.keltig = QDate(2024, 12, 31);
  // The subfolder is not created, so the file cannot be opened for writing.
  n.Utvonal = dir_.filePath(QStringLiteral("nincs/szamlak.xml"));
  EXPECT_FALSE(n.SzamlakFeladasaOk());
  EXPECT_FALSE(QFile::exists(n.Utvonal));
}

TEST_F(NavEllenorzes, RepresentativeVehicleAndMissingIssuerData) {
  const QDate d(2024, 6, 3);
  // The issuer's address and the representative share one text; the heading line "Pénzügyi
  // képviselő:" separates them, and the name, tax number and address after it belong to the
  // representative.
  const int r = szamla("2024/00001", d, {{"KIALLITOADATOK", QStringLiteral("123 Kisfalu\r\nFő tér 1.\r\nPénzügyi képviselő:\r\n"
                                                                          "Képviselő Kft.\r\nAdószám: 22222222-2-42\r\n"
                                                                          "Cím: 123 Bécs, Ring 1.")}});
  tetel(r, QStringLiteral("Szolgáltatás"), "27%", 100, 27);
  const int n = szamla("2024/00002", d, {{"KIALLITOADATOK", QStringLiteral("7621 Pécs\r\nFő utca 1.")}});
  // Written in the program's short date format, which the note is read with. The expected value
  // below goes through the same format, so the test does not depend on what that format is.
  const QString forgalomba = QDate(2023, 4, 5).toString(RovidDatumFormatum());
  // The vehicle data are labelled lines in the note of the invoice line. Each number comes out
  // with two decimals, 1598 as 1598.00.
  tetel(n, QStringLiteral("Személygépkocsi"), "27%", 5000000, 27,
        {{"MEGJEGYZES", QStringLiteral("Első forgalomba helyezés: ") + forgalomba +
                            QStringLiteral("\nHengerűrtartalom (ccm): 1598\nTeljesítmény (kW): 85\nFutott km: 12000")}});
  DialogGuard g;
  TNavEllenorzes e(c());
  e.ShowEljaras(1, QString());
  const Fajl f = futtat(e);
  ASSERT_EQ(f.szamlak.size(), 2);
  const Elemek& sr = f.szamlak[0];
  EXPECT_EQ(sr.value("szamlakibocsato/cim/iranyitoszam"), "0000");
  EXPECT_EQ(sr.value("kepviselo/nev"), QStringLiteral("Képviselő Kft."));
  EXPECT_EQ(sr.value("kepviselo/adoszam"), "22222222-2-42");
  EXPECT_EQ(sr.value("kepviselo/cim/iranyitoszam"), "123");  // kept for the representative
  EXPECT_EQ(sr.value("kepviselo/cim/telepules"), QStringLiteral("Bécs"));
  EXPECT_EQ(sr.value("kepviselo/cim/kozterulet_neve"), QStringLiteral("Ring"));
  EXPECT_EQ(sr.value("kepviselo/cim/hazszam"), "1");
  const Elemek& sn = f.szamlak[1];
  // This issuer text has no tax number, so eight zeros are written and the element stays in the
  // file.
  EXPECT_EQ(sn.value("szamlakibocsato/adoszam"), "00000000");
  EXPECT_FALSE(sn.contains("kepviselo/nev"));
  EXPECT_EQ(sn.value("termek_szolgaltatas_tetelek/kozl_eszk_inf/foldikozl/hengerur"), "1598.00");
  EXPECT_EQ(sn.value("termek_szolgaltatas_tetelek/kozl_eszk_inf/foldikozl/teljesitmeny"), "85.00");
  EXPECT_EQ(sn.value("termek_szolgaltatas_tetelek/kozl_eszk_inf/foldikozl/futottkm"), "12000.00");
  EXPECT_EQ(sn.value("termek_szolgaltatas_tetelek/kozl_eszk_inf/foldikozl/forgba_datum"),
            ISODatum(QDate::fromString(forgalomba, RovidDatumFormatum())));
}

TEST_F(NavEllenorzes, DataTheFormatCannotCarryNeverMakesTheFileInvalid) {
  const QDate d(2024, 7, 1);
  // A gross-based invoice with a 27 %, a 0 % and a 7 % line (7 % has no listed VAT content),
  // one of them without a unit.
  beszur("AFAKULCS", {{"ROVIDNEV", "7%"}, {"HOSSZUNEV", QStringLiteral("7%-os ÁFA")}, {"KULCS", 7}});
  const int e = szamla("E2024/00001", d, {{"TIPUSINFO", "E"}});
  tetel(e, QStringLiteral("Könyv"), "27%", 100, 27);
  // The unit consists of blanks only; the file has to show "-" for it, as semaHibak() refuses an
  // empty unit.
  tetel(e, QStringLiteral("Alanyi mentes"), "AAM", 100, 0, {{"MEE", QStringLiteral("  ")}});
  tetel(e, QStringLiteral("Régi kulcs"), "7%", 100, 7);
  szamla("E2024/00002", d);  // no lines
  DialogGuard g;
  TNavEllenorzes n(c());
  // Mode 1 without an invoice number still asks questions; with a number, as at the end of this
  // test, it is silent.
  n.ShowEljaras(1, QString());

  // Leaving the invoice without lines out is the user's choice, after reading its number.
  g->answer(platform::Answer::No, QStringLiteral("E2024/00002"));
  n.Utvonal = path_;
  EXPECT_FALSE(n.SzamlakFeladasaOk());
  EXPECT_FALSE(QFile::exists(path_));
  g->answer(platform::Answer::Yes, QStringLiteral("nem tartalmaznak tételt"));
  const Fajl f = futtat(n);
  ASSERT_EQ(f.szamlak.size(), 1);
  EXPECT_EQ(semaHibak(f), QStringList());
  EXPECT_EQ(f.gyoker.value("export_szla_db"), "1");
  EXPECT_EQ(f.gyoker.value("zaro_szla_szam"), "E2024/00001");
  // Three lines but one value: 0 % has no VAT content, and 7 / 107 = 6.54 is not a listed one, so
  // both lines go without the element.
  EXPECT_EQ(f.szamlak[0].values("termek_szolgaltatas_tetelek/szazalekertek"), QStringList{"21.26"});
  EXPECT_EQ(f.szamlak[0].values("termek_szolgaltatas_tetelek/mertekegys"), (QStringList{"db", "-", "db"}));

  // Alone (the mail attachment) it makes no file and asks nothing.
  TNavEllenorzes egy(c());
  egy.ShowEljaras(1, "E2024/00002");
  egy.Utvonal = dir_.filePath("egy.xml");
  EXPECT_FALSE(egy.SzamlakFeladasaOk());
  EXPECT_FALSE(QFile::exists(egy.Utvonal));
}
