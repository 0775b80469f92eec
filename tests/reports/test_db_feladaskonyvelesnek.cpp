// The accounting export of a fixture company in its XLS, own CSV and RLB CSV formats, read back.
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include "platform/xls/reader.h"
#include "reports/feladaskonyvelesnekexport.h"
#include "tests/reports/szamla_fixture.h"

namespace {

using testsupport::DialogGuard;

// Exports a small set of invoices for the accountants and reads the files back to compare single
// cells and fields. The fixture records an ordinary invoice with two lines, a storno of it that
// lacks most partner data, and a draft that must not appear. Each test sets Utvonal, and a date
// range if needed, on a TFeladasKonyvelesnek and calls one of its export methods, which return
// false after a warning. The expected positions depend on this data and its order, so a changed
// row here moves indexes in several tests.
class Feladas : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    const int csop = beszur("CSOPORTOK", {{"MEGNEVEZES", QStringLiteral("Viszonteladók")}, {"TIPUS", "P"}});
    // The bar in the name is the field separator of the own CSV format. The workbook keeps it,
    // while the CSV must replace it with an underscore.
    partner_ = beszur("UGYFEL", {{"SZLANEV", QStringLiteral("Vevő | Társa Bt.")}, {"SZLAIRSZ", "1052"},
                                 {"SZLAVAROS", "Budapest"}, {"CSOPORT1", csop}, {"KEDVEZMENY", 10.0},
                                 {"FIZMODKOD", fizmod(QStringLiteral("készpénz"))}});
    // Marked as deleted and used by no invoice, this partner shows up in the partner workbook but
    // not in the CSV.
    beszur("UGYFEL", {{"SZLANEV", QStringLiteral("Áron Rejtett")}, {"TOROLT", "T"}});
    const QDate d(2024, 3, 15);
    // The line break in the issuer's address and the RTF note both have to come out as one line of
    // plain text, since a break inside a field would split the CSV record.
    a_ = szamla("A2024/00001", d, {{"UGYFELID", partner_}, {"UGYFELNEV", QStringLiteral("Vevő | Társa Bt.")},
                                   {"KIALLITOADATOK", QStringLiteral("7621 Pécs\r\nFő utca 1.")},
                                   {"FELSOMEGJEGYZES", QStringLiteral("{\\rtf1\\ansi Els\\'f5 sor\\par M\\'e1sodik}")},
                                   {"TIZEDESBEALLITASOK", QStringLiteral("2220")},
                                   {"FIZMODKOD", fizmod(QStringLiteral("készpénz"))}, {"KIEGYENLITES", d}});
    // The discount is stored as 10 but leaves in two forms: 0.1 with a percent format in the
    // workbook, "10,00" in the CSV.
    tetel(a_, QStringLiteral("Árvíztűrő tükörfúrógép"), "27%", 1000, 27, {{"KEDVEZMENY", 10.0}, {"MENNYISEG", 2.0}});
    // The odd net amount shows the rounding: with 1000 it makes 1200.25 in the workbook, but 1200
    // in the CSV total.
    tetel(a_, QStringLiteral("Könyv"), "5%", 200.25, 5);
    osszesit(a_);
    // The split address differs from the partner's other data and is what the RLB line uses, "Váci
    // utca 5." included. The tax number is stored without hyphens and the EU number with its
    // country prefix, so the export has to format the first and separate the second.
    beszur("CIMBONTAS", {{"FEJID", a_}, {"FEJTIPUS", "S"}, {"VEVOADATOK", "T"}, {"VEVO_IRSZ", "1052"},
                         {"VEVO_VAROS", "Budapest"}, {"VEVO_UTCA", QStringLiteral("Váci utca 5.")},
                         {"VEVO_ADOSZAM", "12345678241"}, {"VEVO_EUADOSZAM", "HU 12345678"}});
    // The storno has no partner ID, no split address, no tax number and no settlement date. It
    // covers the fallback values: no PARTNER record, "0000" and "Ismeretlen" in the RLB line, and
    // empty dates.
    s_ = szamla("A2024/00002", d.addDays(1), {{"HIVATKOZASJELZO", "S"}, {"HIVATKOZASISZAM", "A2024/00001"},
                                              {"TIZEDESBEALLITASOK", QStringLiteral("2020")},
                                              {"KIALLITONEV", QStringLiteral("Жук Kft.")},
                                              {"ESEDEKESSEG", QDate(1899, 12, 30)},  // "no date" of older data
                                              {"UGYFELNEV", QString(70, QChar('N')) + QStringLiteral("\"")}});
    // The half shows how totals are rounded, away from zero: -12345.5 becomes -12346, while the
    // line itself keeps "-12345,50".
    tetel(s_, QStringLiteral("Árvíztűrő tükörfúrógép"), "ÁKK", -12345.5, 0, {{"NAVCASEID", 7}});
    osszesit(s_);
    szamla("A2024/00003", d, {{"TIPUSINFO", "F"}});  // a parked draft never goes
    path_ = dir_.filePath(QStringLiteral("marcius.xls"));
  }
  // Reads a whole CSV file back as lines. The ending CRLF is required and then cut off, as split()
  // would otherwise return an empty last line and spoil the counts.
  QStringList csvSorok(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    EXPECT_TRUE(b.endsWith("\r\n"));
    QStringDecoder d("windows-1250");
    QString s = d.decode(b);
    s.chop(2);
    return s.split(QStringLiteral("\r\n"));
  }
  // IDs of the partner, the ordinary invoice and the storno, kept for tests that change or add to
  // them.
  int partner_ = 0, a_ = 0, s_ = 0;
  QTemporaryDir dir_;
  QString path_;
};

}  // namespace

TEST_F(Feladas, XlsWorkbooksOfInvoicesLinesAndPartners) {
  DialogGuard g;
  TFeladasKonyvelesnek f(c());
  // The path serves as a pattern: the workbooks are named after it with a suffix before the
  // extension, so marcius.xls leads to marcius_szamlak.xls and its two companions.
  f.Utvonal = path_;
  ASSERT_TRUE(f.SzamlakFeladasaOk());
  ASSERT_TRUE(f.PartnerekFeladasaOk());

  xls::WorkbookReader r;
  ASSERT_TRUE(r.open(dir_.filePath(QStringLiteral("marcius_szamlak.xls"))));
  EXPECT_EQ(r.sheetName(0), QStringLiteral("Munka1"));
  // A heading row and the two invoices; a fourth row would mean that the draft had slipped in.
  EXPECT_EQ(r.rowCount(), 3);
  EXPECT_EQ(r.columnCount(), 21);
  EXPECT_EQ(r.cell("A1").value.toString(), QStringLiteral("Bizonylatszám"));
  EXPECT_EQ(r.cell("U1").value.toString(), QStringLiteral("Számlatípus"));
  EXPECT_EQ(r.cell("A2").value.toString(), QStringLiteral("A2024/00001"));
  EXPECT_EQ(r.cell("C2").value.toString(), QStringLiteral("Vevő | Társa Bt."));
  EXPECT_EQ(r.cell("F2").value.toString(), QStringLiteral("készpénz"));
  // Dates have to be real date cells with a number format, not texts, so that they can be sorted
  // and calculated with.
  EXPECT_EQ(r.cell("G2").type, xls::CellValue::Type::Date);
  EXPECT_EQ(r.cell("G2").value.toDate(), QDate(2024, 3, 15));
  EXPECT_EQ(r.cell("G2").numberFormat, QStringLiteral("yyyy.mm.dd."));
  EXPECT_EQ(r.cell("J3").type, xls::CellValue::Type::Empty);  // not settled
  EXPECT_EQ(r.cell("K2").value.toString(), QStringLiteral("Ft"));
  EXPECT_DOUBLE_EQ(r.cell("L2").value.toDouble(), 1200.25);
  EXPECT_EQ(r.cell("Q2").value.toString(), QStringLiteral("Első sor Második"));
  EXPECT_TRUE(r.cell("T2").isEmpty());
  EXPECT_EQ(r.cell("T3").value.toString(), QStringLiteral("Stornó"));
  EXPECT_EQ(r.cell("U2").value.toString(), QStringLiteral("Gépi számla"));

  ASSERT_TRUE(r.open(dir_.filePath(QStringLiteral("marcius_szamlatetelek.xls"))));
  // The heading, two lines of the first invoice and one of the storno.
  EXPECT_EQ(r.rowCount(), 4);
  EXPECT_EQ(r.cell("A2").value.toString(), QStringLiteral("A2024/00001"));
  EXPECT_DOUBLE_EQ(r.cell("H2").value.toDouble(), 0.1);
  EXPECT_EQ(r.cell("H2").numberFormat, QStringLiteral("0.00%"));
  // The VAT rate is there twice, as the text that names it and as a number to calculate with.
  EXPECT_EQ(r.cell("P2").value.toString(), QStringLiteral("27%"));
  EXPECT_DOUBLE_EQ(r.cell("R2").value.toDouble(), 27);

  ASSERT_TRUE(r.open(dir_.filePath(QStringLiteral("marcius_partnerek.xls"))));
  EXPECT_EQ(r.rowCount(), 3);
  EXPECT_EQ(r.cell("B2").value.toString(), QStringLiteral("Áron Rejtett"));  // hidden partners go too, by name
  EXPECT_EQ(r.cell("Y2").value.toString(), QStringLiteral("Igen"));
  EXPECT_EQ(r.cell("S3").value.toString(), QStringLiteral("Viszonteladók"));
  EXPECT_EQ(r.cell("U3").value.toString(), QStringLiteral("készpénz"));
  EXPECT_DOUBLE_EQ(r.cell("V3").value.toDouble(), 0.1);
}

TEST_F(Feladas, XlsCutsTextsLongerThanACellAndSaysWhere) {
  // An Excel cell holds at most 32,767 characters, so 40,000 can't fit. The export must still
  // succeed, and the log must tell which invoice and field were cut and how long the text was.
  ASSERT_TRUE(c().exec(QStringLiteral("UPDATE SZAMLA SET UGYFELADATOK = ? WHERE ID = ?"), {QString(40000, QChar('x')), a_}));
  DialogGuard g;
  TFeladasKonyvelesnek f(c());
  f.Utvonal = path_;
  ASSERT_TRUE(f.SzamlakFeladasaOk());
  EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("marcius_szamlak.xls"))));  // the cell's length: the xls layer's tests
  ASSERT_EQ(f.Naplo.size(), 1);
  EXPECT_TRUE(f.Naplo.first().startsWith(QStringLiteral("A(z) A2024/00001 számla \"Partneradatok a számlán\" mezője 40000")))
      << f.Naplo.first().toStdString();
}

TEST_F(Feladas, OwnCsvRecordsInCodePage1250) {
  DialogGuard g;
  TFeladasKonyvelesnek f(c());
  f.Utvonal = dir_.filePath(QStringLiteral("feladas.csv"));
  ASSERT_TRUE(f.CSVFeladasOk());
  const QStringList sorok = csvSorok(f.Utvonal);
  // Two heading lines, then the head, partner and two lines of the first invoice, then the head
  // and single line of the storno. The indexes below follow from this: 2 is the first head, 3 the
  // partner, 4 its first line, 6 the storno's head and 7 its line.
  ASSERT_EQ(sorok.size(), 2 + 1 + 1 + 2 + 1 + 1);
  EXPECT_EQ(sorok[0], QStringLiteral("//CSV SZERKEZET VERZIÓ|1.00"));
  QStringList tipusok;
  for (const QString& s : sorok.mid(2)) {
    const QStringList m = s.split('|');
    tipusok << m[0];
    // A separator left inside a text would raise the number of fields, so the count also guards
    // the replacement of the bar.
    EXPECT_EQ(m.size(), m[0] == QStringLiteral("TÉTEL") ? 23 : 27) << s.toStdString();
  }
  // The storno's head is followed directly by its line, because without a partner ID there is no
  // partner to describe.
  EXPECT_EQ(tipusok, (QStringList{"FEJ", "PARTNER", "TÉTEL", "TÉTEL", "FEJ", "TÉTEL"}));
  const QStringList fej = sorok[2].split('|');
  EXPECT_EQ(fej[3], QStringLiteral("Példa Kft."));
  EXPECT_EQ(fej[4], QStringLiteral("7621 Pécs Fő utca 1."));
  EXPECT_EQ(fej[6], QStringLiteral("Vevő _ Társa Bt."));
  EXPECT_EQ(fej[9], QStringLiteral("készpénz"));
  EXPECT_EQ(fej[14], QStringLiteral("HUF"));
  EXPECT_EQ(fej[15], QStringLiteral("1,0000"));
  EXPECT_EQ(fej[16], QStringLiteral("1200"));  // total digits 0
  EXPECT_EQ(fej[20], QStringLiteral("Első sor Második"));
  const QStringList partner = sorok[3].split('|');
  EXPECT_EQ(partner[1], QString::number(partner_));
  EXPECT_EQ(partner[22], QStringLiteral("Viszonteladók"));
  const QStringList tetel = sorok[4].split('|');
  EXPECT_EQ(tetel[2], QStringLiteral("Árvíztűrő tükörfúrógép"));
  EXPECT_EQ(tetel[6], QStringLiteral("2,00"));
  EXPECT_EQ(tetel[10], QStringLiteral("10,00"));
  EXPECT_EQ(tetel[17], QStringLiteral("1000,00"));
  const QStringList storno = sorok[6].split('|');
  EXPECT_EQ(storno[16], QStringLiteral("-12346"));
  EXPECT_EQ(storno[3], QStringLiteral("??? Kft."));  // letters code page 1250 lacks
  EXPECT_EQ(storno[23], QStringLiteral("S"));
  EXPECT_EQ(sorok[7].split('|')[17], QStringLiteral("-12345,50"));
}

TEST_F(Feladas, OwnCsvDatesKeepTheirMonthUnderEveryLocale) {
  // Short date formats with a month name (C), with the month first and a two-digit year
  // (en_US) and the Hungarian one: the file's dates are the same under each.
  const QLocale regi;
  for (const char* nev : {"C", "en_US", "hu_HU"}) {
    SCOPED_TRACE(nev);
    QLocale::setDefault(QLocale(QString::fromLatin1(nev)));
    DialogGuard g;
    TFeladasKonyvelesnek f(c());
    f.Utvonal = dir_.filePath(QStringLiteral("feladas.csv"));
    const bool ok = f.CSVFeladasOk();
    // The default locale belongs to the whole process. It is put back before the ASSERT can leave
    // the test, or a failure would carry the foreign locale into later tests.
    QLocale::setDefault(regi);
    ASSERT_TRUE(ok);
    const QStringList sorok = csvSorok(f.Utvonal);
    const QStringList a = sorok[2].split('|'), s = sorok[6].split('|');
    // Four dates in a row, each with its closing dot. The third is the due date and the fourth the
    // settlement date, the two that the storno leaves empty.
    EXPECT_EQ(a.mid(10, 4), (QStringList{"2024.03.15.", "2024.03.15.", "2024.03.23.", "2024.03.15."}));
    EXPECT_EQ(s.mid(10, 4), (QStringList{"2024.03.16.", "2024.03.16.", "", ""}));  // day 0 and NULL: empty
  }
}

TEST_F(Feladas, RlbLinesOfFiftyFiveFields) {
  DialogGuard g;
  TFeladasKonyvelesnek f(c());
  f.Utvonal = dir_.filePath(QStringLiteral("rlb.csv"));
  ASSERT_TRUE(f.RLBFeladasOk());
  const QStringList sorok = csvSorok(f.Utvonal);
  // A heading and one line for each invoice; the invoice lines are not written singly but summed
  // by VAT code within it.
  ASSERT_EQ(sorok.size(), 3);
  for (const QString& s : sorok) EXPECT_EQ(s.split(';').size(), 55) << s.toStdString();
  const QStringList a = sorok[1].split(';');
  EXPECT_EQ(a[0], "IGAZ");
  EXPECT_EQ(a[1], "2024.03.15");
  EXPECT_EQ(a[3], "2024.03.23");
  EXPECT_EQ(a[4], "A2024/00001");
  EXPECT_EQ(a[7], "1052");
  EXPECT_EQ(a[9], QStringLiteral("Váci utca 5."));
  EXPECT_EQ(a[10], QStringLiteral("értékesítés árbevétele"));
  EXPECT_EQ(a[11], "1");
  // From field 12 on come four blocks of five fields for the VAT codes, each starting with code,
  // net and tax: 1000 at 27% gives 270, and in the next block 200.25 at 5% is rounded to 200 and
  // 10. An unused block holds zeros. The blocks end at field 31, so field 32 is the first one
  // after them.
  EXPECT_EQ(a.mid(12, 5), (QStringList{"11", "1000", "270", "", ""}));
  EXPECT_EQ(a.mid(17, 5), (QStringList{"3", "200", "10", "", ""}));
  EXPECT_EQ(a.mid(22, 5), (QStringList{"0", "0", "0", "", ""}));
  EXPECT_EQ(a[32], "IGAZ");
  EXPECT_EQ(a[33], "P");
  EXPECT_EQ(a[35], "2024.03.15");
  EXPECT_EQ(a[36], "2024.03.15");
  EXPECT_EQ(a[37], "12345678-2-41");
  EXPECT_EQ(a[38], "12345678");
  EXPECT_EQ(a[39], "HU");
  const QStringList s = sorok[2].split(';');
  // A missing date is written in this format as blanks and hyphens, not as an empty field as in
  // the own CSV.
  EXPECT_EQ(s[3], "  -   -");
  EXPECT_EQ(s[6], QString(60, QChar('N')));  // cut to 60, the quote gone
  EXPECT_EQ(s[7], "0000");
  EXPECT_EQ(s[8], "Ismeretlen");
  EXPECT_EQ(s[11], "2");
  EXPECT_EQ(s.mid(12, 3), (QStringList{"0", "-12346", "0"}));  // a 0 % line outside the VAT scope
  EXPECT_EQ(s[32], "HAMIS");
  EXPECT_EQ(s[33], "B");
  EXPECT_EQ(s[35], "  -   -");
  EXPECT_EQ(s[37], "");
}

TEST_F(Feladas, RlbRefusesAFifthVatCodeAndWritesNothing) {
  // The invoice already has 27% and 5%. 18% is the third code, TAM and AAM together make the
  // fourth, and FAD is the fifth, for which the line has no block left.
  tetel(a_, QStringLiteral("Más"), "18%", 10, 18);
  tetel(a_, QStringLiteral("Más"), "TAM", 10, 0, {{"NAVCASEID", 2}});
  tetel(a_, QStringLiteral("Más"), "AAM", 10, 0, {{"NAVCASEID", 1}});  // shares code 4 with the one above
  tetel(a_, QStringLiteral("Más"), "FAD", 10, 0, {{"NAVCASEID", 13}});
  DialogGuard g;
  g->expectMessage(QStringLiteral("Figyelmeztetés"), QStringLiteral("A(z) A2024/00001 számla négynél több különböző ÁFA kódot"));
  TFeladasKonyvelesnek f(c());
  f.Utvonal = dir_.filePath(QStringLiteral("rlb.csv"));
  EXPECT_FALSE(f.RLBFeladasOk());
  // The refusal must come before anything is written, or a file with some of the invoices could be
  // taken for a whole export.
  EXPECT_FALSE(QFile::exists(f.Utvonal));
}

TEST_F(Feladas, EmptyPeriodAndWriteErrorsLeaveNoFile) {
  DialogGuard g;
  TFeladasKonyvelesnek f(c());
  f.kelttol = QDate(2020, 1, 1);
  f.keltig = QDate(2020, 12, 31);
  f.Utvonal = dir_.filePath(QStringLiteral("ures.csv"));
  // One warning for each of the three calls that follow, as all of them find the period empty.
  for (int i = 0; i < 3; ++i)
    g->expectMessage(QStringLiteral("Figyelmeztetés"), QStringLiteral("Nincs feladható számla a megadott időszakra vonatkozóan!"));
  EXPECT_FALSE(f.CSVFeladasOk());
  EXPECT_FALSE(f.RLBFeladasOk());
  f.Utvonal = path_;
  EXPECT_FALSE(f.SzamlakFeladasaOk());
  EXPECT_TRUE(QDir(dir_.path()).isEmpty());

  // Empty dates lift the limit of the period, so the invoices are found again and the calls below
  // get as far as writing.
  f.kelttol = f.keltig = QDate();
  // The folder "nincs" does not exist and the exporter must not create it, so opening the file
  // fails.
  f.Utvonal = dir_.filePath(QStringLiteral("nincs/feladas.csv"));
  g->expectMessage(QStringLiteral("Figyelmeztetés"), QStringLiteral("A CSV fájl létrehozása során hiba lépett fel!"));
  EXPECT_FALSE(f.CSVFeladasOk());
  f.Utvonal = dir_.filePath(QStringLiteral("nincs/feladas.xls"));
  g->expectMessage(QStringLiteral("Figyelmeztetés"), QStringLiteral("Az Excel fájl mentése nem sikerült!"));
  EXPECT_FALSE(f.SzamlakFeladasaOk());
  // Looks at the whole folder, so a leftover workbook or a newly made subfolder would fail the
  // test as well.
  EXPECT_TRUE(QDir(dir_.path()).isEmpty());
}
