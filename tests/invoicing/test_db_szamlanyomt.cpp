// The invoice printout read back from its PDF, the copies it records, the issuer block and the
// e-mail hand-over of one invoice.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>

#include "core/common_kerekites.h"
#include "core/common_megjelenes.h"
#include "core/common_nyomtatas.h"
#include "core/dmunit.h"
#include "core/mainform.h"
#include "core/mainform_state.h"
#include "core/ui/ablaknyitok.h"
#include "invoicing/kiallitoadatok.h"
#include "invoicing/preview.h"
#include "invoicing/szamlanyomt.h"
#include "platform/rtf/rtf.h"
#include "tests/reports/szamla_fixture.h"
#include "tests/support/pdftools.h"

namespace {

// Tests look at a printout in three ways: the text of the written PDF, the laid-out
// report::Document with its rectangles, fonts and colours, or the row left in SZAMLA. Text checks
// suit wording; position, font and colour checks need the document. doc_ is filled by the preview
// handler and by tigOldalak(), fajl_ by pdf(), so both hold the latest printout read that way.
class SzamlaNyomtatas : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    // The font is pinned because later tests rely on it: the style test expects Arial as the
    // family in its default case, and the rich remark test expects the Liberation Sans that stands
    // in for it in the PDF.
    BeallitasIr("Bizonylat font name", "Arial");
  }
  // The invoice as a PDF in the test folder, read back as text (a blank run of spaces is one).
  QString pdf(int id, int mod = 0) {
    // The checks here are EXPECT because gtest's ASSERT macros return without a value and so
    // cannot be used in a function that returns a QString. After a failed print the function goes
    // on with the path the session holds.
    TSzamlaNyomtForm f;
    EXPECT_TRUE(f.Nyomtatas(id, "PDFFile", mod, "szamla", env_.path()));
    fajl_ = Munkamenet().UtolsoPDFFajl;
    EXPECT_TRUE(QFile::exists(fajl_));
    // Runs of spaces collapse, line ends do not. A text searched for in the result must therefore
    // stand on one line of the PDF, with single spaces between its words.
    return testsupport::pdfText(fajl_).replace(QRegularExpression(" +"), " ");
  }
  // A domestic invoice of two lines (27 % and 5 %).
  int belfoldi(const QString& szam = "A2024/00001", QMap<QString, QVariant> m = {}) {
    // The fields in m go to the header, so a test can turn the same two lines into a storno, a
    // correction or an electronic invoice. The amounts are line totals, not unit prices: 1000 net
    // with 270 VAT and 2000 net with 100 VAT give 3370 gross, whatever the quantity of 4 says.
    const int id = szamla(szam, QDate(2024, 3, 5), m);
    tetel(id, "Csavar M6", "27%", 1000, 27, {{"MENNYISEG", 4.0}});
    tetel(id, "Könyv", "5%", 2000, 5, {{"MEGJEGYZES", "Keménytáblás\r\nVászonkötés"}});  // a remark of two lines
    osszesit(id);
    return id;
  }
  // The value is read from the table on each call, not from a form, so it shows what was stored.
  // toInt() turns NULL into 0, so a result of 0 covers an empty field too.
  int peldany(int id) { return c().scalar("SELECT PELDANYSZAM FROM SZAMLA WHERE ID = ?", {id}).toInt(); }
  // The preview closes with the result; the document it showed is kept.
  void elonezet(int eredmeny, int tipus) {
    // The handler has to be registered before Nyomtatas() is called, as it runs while the preview
    // is open inside that call. It takes its arguments by value because this function has returned
    // by then. tipus is the expected preview type, which may differ from the print mode: mode 100
    // opens with type 0.
    dialogs_->window([this, eredmeny, tipus](QDialog& d) {
      auto* p = dynamic_cast<TPreviewForm*>(&d);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->ElonezetTipus, tipus);
      // The document is copied into the fixture before done() ends the dialog, so docText() can
      // still read it after the form and its preview are gone.
      doc_ = p->Dokumentum();
      d.done(eredmeny);
    });
  }
  // The lines of an item are joined with spaces, so a text wrapped at a space can be found whole.
  // The line end after an item keeps two neighbouring items from forming a match together.
  QString docText() const {
    QString s;
    for (const auto& p : doc_.pages)
      for (const auto& i : p.items) s += i.lines.join(' ') + '\n';
    return s;
  }
  // A stored certificate of `sorok` lines ("Tétel 1." ...), with what differs from a plain one.
  void tig(int id, int sorok, QMap<QString, QVariant> m = {}) {
    // m is a copy, so filling it leaves the caller's map alone. The defaults go in just where m
    // lacks the key, which lets a test override a party or a date, while ID comes from the
    // argument even if m holds one.
    m.insert("ID", id);
    for (auto [k, v] : {std::pair{"KIALLITONEV", "Szolga Kft."}, {"KIALLITOADATOK", "7621 Pécs"}, {"UGYFELNEV", "Rendelő Zrt."},
                        {"UGYFELADATOK", "1052 Budapest"}, {"TIZEDESBEALLITASOK", "2200"}})
      if (!m.contains(k)) m.insert(k, QString::fromUtf8(v));
    if (!m.contains("KELT")) m.insert("KELT", QDate(2024, 5, 6));
    beszur("TELJIGAZOLAS", m);
    // The dot after the number matters to the tests: "Tétel 1." does not match inside "Tétel 13.",
    // so a single line can be counted. Each line is 100 net plus 27 VAT, 127 gross.
    for (int i = 1; i <= sorok; ++i)
      beszur("TELJIGAZOLASTETEL", {{"FEJID", id}, {"TERMEKNEV", QString::fromUtf8("Tétel %1.").arg(i)}, {"MEE", "db"},
                                   {"MENNYISEG", 1}, {"EGYSEGARNETTO", 100}, {"NETTO", 100}, {"AFA", 27}, {"BRUTTO", 127},
                                   {"AFAKOD", afa("27%")}});
  }
  // The certificate as a PDF, its pages read back.
  QStringList tigOldalak(int id) {
    // One print gives both views of the certificate: doc_ keeps the layout for positions, the
    // return value holds the PDF text by page. pdftotext ends a page with a form feed, so the
    // split leaves an empty piece after the last one, and SkipEmptyParts drops it to make the list
    // size the page count.
    TTignyomtForm f;
    EXPECT_TRUE(f.Nyomtatas(id, "PDFFile", 0, "teljigazolas", "teljigazolastetel"));
    doc_ = f.ppReport1.layout();
    return testsupport::pdfText(Munkamenet().UtolsoPDFFajl).replace(QRegularExpression(" +"), " ").split('\f', Qt::SkipEmptyParts);
  }
  testsupport::TempEnv env_;
  testsupport::DialogGuard dialogs_;
  report::Document doc_;
  QString fajl_;
};

TEST_F(SzamlaNyomtatas, DomesticInvoiceHasItsBlocksBreakdownTotalsAndWords) {
  const int id = belfoldi();
  const QString t = pdf(id);
  for (const char* v : {"SZÁMLA",
                        "Számlaszám:",
                        "A2024/00001",
                        "Számla kiállító adatai:",
                        "Vevő adatai:",
                        "Példa Kft.",
                        "Adószám: 12345676-2-02",
                        "Vevő Bt.",
                        "Fizetési mód",
                        "átutalás",
                        "2024.03.05",
                        "2024.03.13",
                        "Nettó egységár",
                        "Csavar M6",
                        "Keménytáblás",
                        "Vászonkötés",
                        "1.",
                        "2.",
                        "27%-os ÁFA",
                        "5%-os ÁFA",
                        "Összesen:",
                        "Fizetendő végösszeg:",
                        "Oldal: 1/1"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(v))) << v << "\n" << t.toStdString();
  // 1000 + 270 and 2000 + 100: the total 3370 in figures and in words.
  // Hungarian figures whatever the locale (pdftotext gives the no-break space back as a space).
  EXPECT_TRUE(t.contains("3 370 Ft")) << t.toStdString();
  EXPECT_TRUE(t.contains(QString::fromUtf8("(háromezer-háromszázhetven forint)"))) << t.toStdString();
  // These three rows depend on data this invoice lacks. The rounding row needs a payable amount
  // that differs from the gross, and the reverse charge sentence needs a line with the FAD code,
  // while the lines here are 27% and 5%.
  EXPECT_FALSE(t.contains(QString::fromUtf8("Kerekítés:")));
  EXPECT_FALSE(t.contains(QString::fromUtf8("Fizetve")));
  EXPECT_FALSE(t.contains(QString::fromUtf8("fordított adózás")));
}

TEST_F(SzamlaNyomtatas, HeadingsOfStornoCorrectionAndElectronicInvoices) {
  const int cash = fizmod(QString::fromUtf8("készpénz"));  // its payment method carries the paid stamp
  // van lists texts that must be printed, nincs texts that must not. The storno and the correction
  // share the stamp flag and the cash payment method, so the missing "Fizetve" on the storno comes
  // from its S mark and not from the data.
  struct Eset {
    QString szam;
    QMap<QString, QVariant> mezok;
    QStringList van, nincs;
  } esetek[] = {
      {"A2024/00002",
       {{"HIVATKOZASJELZO", "S"}, {"HIVATKOZASISZAM", "A2024/00001"}, {"FIZETVEPECSET", "T"}, {"FIZMODKOD", cash}},
       {QString::fromUtf8("ÉRVÉNYTELENÍTŐ"), QString::fromUtf8("Érvénytelenített számla: A2024/00001")},
       {"Fizetve"}},
      {"A2024/00003",
       {{"HIVATKOZASJELZO", "H"}, {"HIVATKOZASISZAM", "A2024/00001"}, {"FIZETVEPECSET", "T"}, {"FIZMODKOD", cash}},
       {QString::fromUtf8("MÓDOSÍTÓ"), QString::fromUtf8("Módosított számla: A2024/00001"), "Fizetve"},
       {QString::fromUtf8("ÉRVÉNYTELENÍTŐ")}},
      {"A2024/00004", {{"ESZAMLAFILE", "abc.pdf"}}, {QString::fromUtf8("ELEKTRONIKUS SZÁMLA")}, {"Átvette"}},
  };
  // The caption is set before the loop so that its absence on the electronic invoice means
  // something. The paper invoice printed at the end under the same setting does show it.
  BeallitasIr(QString::fromUtf8("Számla aláírás1"), QString::fromUtf8("Átvette"));
  for (const Eset& e : esetek) {
    const QString t = pdf(belfoldi(e.szam, e.mezok));
    for (const QString& v : e.van) EXPECT_TRUE(t.contains(v)) << e.szam.toStdString() << ": " << v.toStdString();
    for (const QString& v : e.nincs) EXPECT_FALSE(t.contains(v)) << e.szam.toStdString() << ": " << v.toStdString();
  }
  // A paper invoice carries the signature caption.
  EXPECT_TRUE(pdf(belfoldi("A2024/00005")).contains(QString::fromUtf8("Átvette")));
}

TEST_F(SzamlaNyomtatas, RoundingReverseChargeQuantityTotalAndDiscountRows) {
  BeallitasIr("Mennyisegek osszegzese", "1");
  const int id = szamla("A2024/00010", QDate(2024, 3, 5));
  tetel(id, "Munkadíj", "FAD", 1000, 0, {{"MENNYISEG", 2.0}, {"KEDVEZMENY", 10.0}, {"ORIGEGYSEGARNETTO", 555.56}});
  tetel(id, "Anyag", "27%", 100, 27, {{"MENNYISEG", 3.0}, {"KEDVEZMENY", -5.0}, {"ORIGEGYSEGARNETTO", 31.75}});
  osszesit(id);
  // This has to follow osszesit(), since it starts from the stored gross. The gross is 1000 + 127
  // = 1127, the payable amount becomes 1130, and that difference of 3 brings out the "Kerekítés:"
  // row.
  c().exec("UPDATE SZAMLA SET FIZETENDO = BRUTTO + 3 WHERE ID = ?", {id});
  const QString t = pdf(id);
  for (const QString& v :
       {QString::fromUtf8("Kerekítés:"), QString::fromUtf8("fordított adózás\" szabályai szerint az adót a vevő fizeti meg!"),
        SzamFormaz(2, 5) + " db", SzamFormaz(2, 10) + "% kedv.", SzamFormaz(2, 5) + QString::fromUtf8("% felár"),
        SzamFormaz(2, 555.56)})
    EXPECT_TRUE(t.contains(v)) << v.toStdString() << "\n" << t.toStdString();
  // Two different units: no quantity total.
  tetel(id, "Kábel", "27%", 100, 27, {{"MEE", "m"}});
  EXPECT_FALSE(pdf(id).contains(SzamFormaz(2, 6) + " db"));
}

TEST_F(SzamlaNyomtatas, CopiesFollowThePaymentMethodAndAreRecordedOnce) {
  const int atut = fizmod(QString::fromUtf8("átutalás"));
  // This gives one payment method a count of its own. Transfer keeps none and falls back to the
  // default of 2, while bank card answers 3, or 1 when the second argument is true.
  c().exec("UPDATE FIZMOD SET SZLAPELDANY = 3 WHERE ID = ?", {fizmod(QString::fromUtf8("bankkártya"))});
  EXPECT_EQ(SzamlaPeldanyszam(atut, false), 2);  // the company default
  EXPECT_EQ(SzamlaPeldanyszam(fizmod(QString::fromUtf8("bankkártya")), false), 3);
  EXPECT_EQ(SzamlaPeldanyszam(fizmod(QString::fromUtf8("bankkártya")), true), 1);
  // The new default also governs the first print further down: the invoice is paid by transfer,
  // which has no count of its own, so four copies are expected there. Payment method 0 stands for
  // none found and gets the default as well.
  BeallitasIr(QString::fromUtf8("Számla példányszáma"), "4");
  EXPECT_EQ(SzamlaPeldanyszam(0, false), 4);

  const int id = belfoldi();
  // Confirming before the final save, cancelling and the sample record nothing.
  elonezet(QDialog::Accepted, 2);
  // Mode 2 returns true when the preview is accepted, yet must leave PELDANYSZAM untouched. The
  // return value therefore says that the user confirmed, not that copies were recorded.
  EXPECT_TRUE(TSzamlaNyomtForm().Nyomtatas(id, "Screen", 2, "szamla", QString()));
  elonezet(QDialog::Rejected, 0);
  EXPECT_FALSE(TSzamlaNyomtForm().Nyomtatas(id, "Screen", 0, "szamla", QString()));
  elonezet(QDialog::Accepted, 0);
  {
    // Mode 100 is the sample print. It counts as one copy although the default is 4 by now, and it
    // shows MINTA where the invoice number would stand. doc_ holds this preview afterwards,
    // because it was the last one shown.
    TSzamlaNyomtForm f;
    EXPECT_TRUE(f.Nyomtatas(id, "Screen", 100, "szamla", QString()));
    EXPECT_EQ(f.Peldanyszam(), 1);
  }
  EXPECT_TRUE(docText().contains("MINTA"));
  EXPECT_FALSE(docText().contains("A2024/00001"));
  // A single check covers the three prints above: if any of them had recorded copies, the count
  // would no longer be 0, and the first real print below would not come out with four.
  EXPECT_EQ(peldany(id), 0);
  // Paper needs a printer; without one nothing is printed or recorded.
  if (NincsNyomtato()) {
    // This branch runs just on machines without a printer, since with one installed the call would
    // really print. The expected message is registered before the call that raises it.
    dialogs_->expectMessage(QString::fromUtf8("Figyelmeztetés"), QString::fromUtf8("nincs nyomtató telepítve"));
    EXPECT_FALSE(TSzamlaNyomtForm().Nyomtatas(id, "Printer", 0, "szamla", QString()));
    EXPECT_EQ(peldany(id), 0);
  }
  // The first print records the copies; a later one prints one copy.
  elonezet(QDialog::Accepted, 0);
  // The form is a named object here, unlike above, because its copy count is read after
  // Nyomtatas() has returned.
  TSzamlaNyomtForm elso;
  EXPECT_TRUE(elso.Nyomtatas(id, "Screen", 0, "szamla", QString()));
  EXPECT_EQ(elso.Peldanyszam(), 4);
  EXPECT_EQ(peldany(id), 4);
  elonezet(QDialog::Accepted, 0);
  TSzamlaNyomtForm masodik;
  EXPECT_TRUE(masodik.Nyomtatas(id, "Screen", 0, "szamla", QString()));
  EXPECT_EQ(masodik.Peldanyszam(), 1);
  // The stored count stays at 4 and does not grow to 5: a later print reads it to see that the
  // copies are out, but does not add to it.
  EXPECT_EQ(peldany(id), 4);
}

TEST_F(SzamlaNyomtatas, WorkingCopyLogoAndAThousandLines) {
  // The logo row does not exist yet, so the invoice starts with LOGOID 0 and is linked once the
  // insert has given an id.
  const int id = szamla("A2024/00020", QDate(2024, 3, 5), {{"LOGOID", 0}});
  QImage kep(40, 20, QImage::Format_RGB32);
  kep.fill(Qt::red);
  QByteArray png;
  QBuffer buf(&png);
  buf.open(QIODevice::WriteOnly);
  kep.save(&buf, "PNG");
  const int logo = beszur("LOGO", {{"LOGOKEP", png}});
  c().exec("UPDATE SZAMLA SET LOGOID = ? WHERE ID = ?", {logo, id});
  for (int i = 1; i <= 1000; ++i) tetel(id, QString("Tétel %1").arg(i), "27%", 10, 27);
  osszesit(id);
  // The working copies are snapshots, so they are made after the logo link, the thousand lines and
  // the totals are in place. Anything changed in SZAMLA later would not reach them.
  ASSERT_TRUE(c().createWorkingCopy("tempszamla", "SZAMLA", "ID = " + QString::number(id)));
  ASSERT_TRUE(c().createWorkingCopy("tempszamlatetel", "SZAMLATETEL", "SZAMLAFEJID = " + QString::number(id)));
  // The name is changed in the copy alone. Finding it in the PDF proves that the header was read
  // from the working table and not from SZAMLA, where the old name still stands.
  c().exec("UPDATE tempszamla SET UGYFELNEV = 'Munkapéldány Kft.'");
  TSzamlaNyomtForm f;
  // The leading # marks a working table: the copy was created as tempszamla and is printed as
  // #tempszamla.
  ASSERT_TRUE(f.Nyomtatas(id, "PDFFile", 0, "#tempszamla", env_.path()));
  const QString p = Munkamenet().UtolsoPDFFajl;
  const int oldalak = testsupport::pdfPageCount(p);
  EXPECT_GT(oldalak, 15);
  const QString t = testsupport::pdfText(p);
  EXPECT_TRUE(t.contains(QString::fromUtf8("Munkapéldány Kft.")));
  EXPECT_TRUE(t.contains(QString::fromUtf8("Tétel 1000")));
  // QString::arg() replaces both %1 marks with the same number, so for 20 pages this looks for
  // "Oldal: 20/20", the footer of the last page. It fails if the printed total and the real page
  // count part.
  EXPECT_TRUE(t.contains(QString("Oldal: %1/%1").arg(oldalak)));
  // The issuer block is on page 1 only; the column headings are on every page of lines.
  EXPECT_EQ(t.count(QString::fromUtf8("Számla kiállító adatai:")), 1);
  // One page may go without headings, because the totals can run over to a last page that holds no
  // lines.
  EXPECT_GE(t.count(QString::fromUtf8("Megnevezés")), oldalak - 1);
  // The small logo keeps its own size.
  EXPECT_FALSE(f.ppReport1.band(report::BandKind::PageHeader)->find("ppLogo")->stretchImage);
  // A picture that does not decode leaves the logo out and the invoice prints.
  c().exec("UPDATE LOGO SET LOGOKEP = ? WHERE ID = ?", {QByteArray("not a picture"), logo});
  TSzamlaNyomtForm rosszLogo;
  // This prints from the saved table, whose LOGOID still points at the same row. The row exists
  // but its bytes are no image, so the case tested is a failed decode and not a missing logo.
  EXPECT_TRUE(rosszLogo.Nyomtatas(id, "PDFFile", 0, "szamla", env_.path()));
  EXPECT_FALSE(rosszLogo.ppReport1.band(report::BandKind::PageHeader)->find("ppLogo")->visible);
  // Only the two known tables can be printed from.
  EXPECT_FALSE(TSzamlaNyomtForm().Nyomtatas(id, "PDFFile", 0, "szamla; drop table SZAMLA", env_.path()));
}

TEST_F(SzamlaNyomtatas, CertificateCarriesItsPartiesTotalsAndSignaturesButNoNumber) {
  BeallitasIr("Mennyisegek osszegzese", "1");
  BeallitasIr(QString::fromUtf8("Számlán eredeti egységár feltüntetése"), "0");
  // The header totals match the two lines below: twice 1500 net, 405 VAT and 1905 gross give 3000,
  // 810 and 3810. The id and the invoice number are values that occur nowhere else in the data, so
  // finding either one in the text would mean that the field itself was printed.
  beszur("TELJIGAZOLAS", {{"ID", 4711},
                          {"KIALLITONEV", "Szolga Kft."},
                          {"KIALLITOADATOK", "7621 Pécs"},
                          {"UGYFELNEV", "Rendelő Zrt."},
                          {"UGYFELADATOK", "1052 Budapest"},
                          {"KELT", QDate(2024, 5, 6)},
                          {"NETTO", 3000},
                          {"AFA", 810},
                          {"BRUTTO", 3810},
                          {"TIZEDESBEALLITASOK", "2200"},
                          {"SZAMLAKESZULT", "A2024/09999"}});
  // The two lines differ in name and in the sign of the discount. The 10 must print as "10,00%"
  // and the -10 not at all, neither as a negative figure nor as a surcharge. The quantities of 1.5
  // add up to the "3 óra" looked for.
  for (auto [nev, kedv] : {std::pair{"Szerelés", 10.0}, std::pair{"Kiszállás", -10.0}})
    beszur("TELJIGAZOLASTETEL", {{"FEJID", 4711},
                                 {"TERMEKNEV", QString::fromUtf8(nev)},
                                 {"MEE", "óra"},
                                 {"MENNYISEG", 1.5},
                                 {"EGYSEGARNETTO", 1000},
                                 {"NETTO", 1500},
                                 {"AFA", 405},
                                 {"BRUTTO", 1905},
                                 {"KEDVEZMENY", kedv},
                                 {"AFAKOD", afa("27%")}});
  TTignyomtForm f;
  ASSERT_TRUE(f.Nyomtatas(4711, "PDFFile", 0, "teljigazolas", "teljigazolastetel"));
  const QString t = testsupport::pdfText(Munkamenet().UtolsoPDFFajl).replace(QRegularExpression(" +"), " ");
  // The file name is built from the document title and the customer's name, so a change to either
  // shows up here.
  EXPECT_TRUE(Munkamenet().UtolsoPDFFajl.contains(QString::fromUtf8("Teljesítési igazolás - Rendelő Zrt.")));
  for (const QString& v :
       {QString::fromUtf8("Tárgy:"), QString::fromUtf8("TELJESÍTÉSI IGAZOLÁS"), QString::fromUtf8("Teljesítés időpontja:"),
        QString("2024.05.06"), QString::fromUtf8("Szolgáltató:"), QString::fromUtf8("Megrendelő:"), QString("Szolga Kft."),
        QString::fromUtf8("Rendelő Zrt."), QString::fromUtf8("Összesen:"), QString("3 810"), QString("10,00%"),
        SzamFormaz(2, 3) + QString::fromUtf8(" óra"), QString::fromUtf8("Kedv.")})
    EXPECT_TRUE(t.contains(v)) << v.toStdString() << "\n" << t.toStdString();
  // The surcharge leaves the discount cell empty; neither the id nor the invoice number prints.
  for (const QString& v : {SzamFormaz(2, -10), SzamFormaz(2, 10) + QString::fromUtf8("% felár"), QString("4711"),
                           QString("A2024/09999"), QString::fromUtf8("Fizetendő"), QString::fromUtf8("Kerekítés")})
    EXPECT_FALSE(t.contains(v)) << v.toStdString();
  EXPECT_EQ(t.count(QString::fromUtf8("Szolgáltató")), 2);  // the party caption and the signature

  // The certificate being edited prints from its working tables, view only.
  ASSERT_TRUE(c().createWorkingCopy("tempteljigazolas", "TELJIGAZOLAS", "ID = 4711"));
  ASSERT_TRUE(c().createWorkingCopy("tempteljigazolastetel", "TELJIGAZOLASTETEL", "FEJID = 4711"));
  c().exec("UPDATE tempteljigazolas SET UGYFELNEV = 'Szerkesztett Bt.'");
  // The preview is rejected, so Nyomtatas() returns false, yet the handler has already copied the
  // document and its text can be checked. The changed customer name shows that the header came
  // from the working table.
  elonezet(QDialog::Rejected, 1);
  EXPECT_FALSE(TTignyomtForm().Nyomtatas(4711, "Screen", 1, "#tempteljigazolas", "#tempteljigazolastetel"));
  EXPECT_TRUE(docText().contains("Szerkesztett Bt."));
  dialogs_->expectMessage(QString::fromUtf8("Figyelmeztetés"), QString::fromUtf8("másik felhasználó törölte"));
  // No certificate with id 4712 was stored. A missing row is reported with a message and a false
  // result instead of an empty printout.
  EXPECT_FALSE(TTignyomtForm().Nyomtatas(4712, "PDFFile", 0, "teljigazolas", "teljigazolastetel"));
}

// A certificate of three pages: its title box and party boxes on page 1 only, or on every page
// by the header setting; where they are left out, the lines start at the top of the page.
TEST_F(SzamlaNyomtatas, LongCertificateShowsItsTitleBoxOnThePagesTheSettingSays) {
  tig(9, 130);
  for (const char* mindig : {"0", "1"}) {
    SCOPED_TRACE(mindig);
    BeallitasIr(QString::fromUtf8("Fejléc minden oldalon"), mindig);
    const QStringList oldalak = tigOldalak(9);
    // This is an ASSERT because the loops below index pages 0 to 2 and the layout's second page;
    // with fewer pages they would read past the end.
    ASSERT_EQ(oldalak.size(), 3);
    for (int i = 0; i < 3; ++i) {
      // The flag is compared with the result of contains(), so one line checks both directions:
      // the boxes must be there on page 1 or with the setting on, and must be missing on the other
      // pages.
      const bool fejlec = i == 0 || *mindig == '1';
      for (const char* t : {"Tárgy:", "TELJESÍTÉSI IGAZOLÁS", "Teljesítés időpontja:", "Szolgáltató:", "Rendelő Zrt."})
        EXPECT_EQ(oldalak[i].contains(QString::fromUtf8(t)), fejlec) << "page " << i + 1 << ": " << t;
      EXPECT_TRUE(oldalak[i].contains(QString::fromUtf8("Megnevezés"))) << "page " << i + 1;
    }
    for (int n = 1; n <= 130; ++n)
      EXPECT_EQ(oldalak.join('\n').count(QString::fromUtf8("Tétel %1. ").arg(n)), 1) << n;
    // The first line of page 2 stands under the column headings at the top, or under the boxes.
    double elso = 1e9;
    // The topmost line is found by taking the smallest top, so the order of the items on the page
    // does not matter.
    for (const auto& it : doc_.pages[1].items)
      if (it.kind == report::ElementKind::Text && it.lines.join(' ').startsWith(QString::fromUtf8("Tétel ")))
        elso = std::min(elso, it.rect.top());
    if (*mindig == '0')
      EXPECT_LT(elso, doc_.setup.marginTop + 10);
    else
      EXPECT_GT(elso, doc_.setup.marginTop + 30);
  }
}

// A rich remark prints in the fonts it names; what it does not name (a remark without a font
// table names none) prints in the document font, not in the program's own.
TEST_F(SzamlaNyomtatas, RichRemarkWithoutAFontOfItsOwnTakesTheDocumentFont) {
  struct Eset {
    const char* nev;
    const char* rtf;
    const char* betu;  // the family the remark must print in
  };
  // The accented letters are escaped bytes. In code page 1250 the byte f5 is ő, while in Latin-1
  // it is õ, so finding "hétfőn" also checks the decoding. The second remark names no code page
  // and must still read the same.
  const Eset esetek[] = {
      {"no font table", "{\\rtf1\\ansi\\ansicpg1250 {\\b Fontos:} sz\\'e1ll\\'edt\\'e1s h\\'e9tf\\'f5n\\par }",
       "LiberationSans"},
      {"a font of its own", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs20 Sz\\'e1ll\\'edt\\'e1s h\\'e9tf\\'f5n\\par }",
       "LiberationSerif"},
  };
  int id = 20;
  for (const Eset& e : esetek) {
    SCOPED_TRACE(e.nev);
    tig(++id, 1, {{"ALSOMEGJEGYZES", QString::fromLatin1(e.rtf)}});
    const QString t = tigOldalak(id).join('\n');
    // The comparison ignores case because one remark writes the first word in lower case and the
    // other with a capital.
    EXPECT_TRUE(t.contains(QString::fromUtf8("szállítás hétfőn"), Qt::CaseInsensitive)) << t.toStdString();
    // The loop checks two things: no font outside the allowed families is used, and the remark's
    // own family is really among them. Without the second check the Times New Roman case would
    // pass even if the remark printed in the document font. Names are matched in part because PDF
    // font names can carry a subset prefix.
    bool megvan = false;
    for (const testsupport::PdfFont& f : testsupport::pdfFonts(Munkamenet().UtolsoPDFFajl)) {
      // The rest of the certificate prints in the document font (Arial: Liberation Sans).
      EXPECT_TRUE(f.name.contains("LiberationSans") || f.name.contains(QString::fromLatin1(e.betu))) << f.name.toStdString();
      megvan = megvan || f.name.contains(QString::fromLatin1(e.betu));
    }
    EXPECT_TRUE(megvan);
  }
}

// The page's drawing items that hold a text, and the lines of a kind.
const report::DrawItem* Felirat(const report::Page& p, const QString& t) {
  for (const auto& i : p.items)
    if (i.kind == report::ElementKind::Text && i.lines.join('\n') == t) return &i;
  return nullptr;
}
// A line counts as vertical when its rectangle has a width of exactly 0; any other line counts as
// horizontal. The pen style is matched too, so dotted separators and solid frame rules are counted
// apart.
int Vonalak(const report::Page& p, Qt::PenStyle toll, bool fuggoleges) {
  int n = 0;
  for (const auto& i : p.items)
    if (i.kind == report::ElementKind::Line && i.penStyle == toll && (i.rect.width() == 0) == fuggoleges) ++n;
  return n;
}
bool VanKitoltes(const report::Page& p, const QColor& c) {
  for (const auto& i : p.items)
    if (i.kind == report::ElementKind::Rect && i.fill == c) return true;
  return false;
}

// The column headings fit their columns in every font the settings offer, with every
// unit-price presentation and with the code columns: no heading's text runs out of its box and
// no two boxes meet.
TEST_F(SzamlaNyomtatas, ColumnHeadingsFitTheirColumnsInEveryOfferedFont) {
  const int id = belfoldi("A2024/00050");
  // The list covers the headings of all the variants tried below, and no single printout needs to
  // have them all. Those not found are skipped, and the minimum of nine keeps the test from
  // passing on a nearly empty set.
  const QStringList fejek{"#", "Megnevezés", "Termékkód", "Vtsz/Szj/Teszor", "Menny.", "Mee.", "Kedv.", "Nettó egységár",
                          "Egységár (Ft)", "ÁFA", "Nettó (Ft)", "ÁFA (Ft)", "Bruttó (Ft)"};
  int betuk = 0;
  for (const QString& betu : NyomtatasiBetutipusok()) {
    // Fonts missing on the machine are skipped, since a substitute would be measured in their
    // place. The counter checked at the end makes sure that enough fonts were really tried.
    if (!BetutipusTelepitve(betu)) continue;
    ++betuk;
    BeallitasIr("Bizonylat font name", betu);
    for (const char* ar : {"0", "1", "2"}) {
      for (const char* kod : {"0", "1"}) {
        SCOPED_TRACE(betu.toStdString() + ", price " + ar + ", codes " + kod);
        BeallitasIr(QString::fromUtf8("Számlán eredeti egységár feltüntetése"), ar);
        BeallitasIr(QString::fromUtf8("Termékkód nyomtatása a számlán"), kod);
        BeallitasIr("VTSZ nyomtatása a számlán", kod);
        TSzamlaNyomtForm f;
        ASSERT_TRUE(f.Nyomtatas(id, "PDFFile", 0, "szamla", env_.path()));
        // The document is kept in a local variable because talalt holds pointers into its first
        // page.
        const report::Document d = f.ppReport1.layout();
        std::vector<const report::DrawItem*> talalt;
        for (const QString& t : fejek)
          if (const report::DrawItem* i = Felirat(d.pages[0], t)) talalt.push_back(i);
        ASSERT_GE(talalt.size(), 9u);
        for (const report::DrawItem* i : talalt) {
          // The width is measured in the font the item was laid out with. The 0.01 allows for
          // floating point rounding, and the size check after it stops a heading from being made
          // to fit by shrinking below 5 points.
          const double w = report::textWidth(i->font, i->lines.join(QString()));
          EXPECT_LE(w, i->rect.width() + 0.01) << i->lines.join(QString()).toStdString() << " in " << i->font.pointSize << " pt";
          EXPECT_GE(i->font.pointSize, 5);
        }
        // Each pair is compared once. The first box is shrunk by 0.01 on its sides, so
        // neighbouring columns that share an edge do not count as overlapping.
        for (size_t a = 0; a < talalt.size(); ++a)
          for (size_t b = a + 1; b < talalt.size(); ++b)
            EXPECT_FALSE(talalt[a]->rect.adjusted(0.01, 0.01, -0.01, -0.01).intersects(talalt[b]->rect))
                << talalt[a]->lines.join(QString()).toStdString() << " / " << talalt[b]->lines.join(QString()).toStdString();
      }
    }
  }
  EXPECT_GT(betuk, 3);
}

TEST_F(SzamlaNyomtatas, DocumentStyleSettingsShapeThePrintout) {
  const int id = belfoldi("A2024/00030", {{"FIZETVEPECSET", "T"}});
  // With the two lines of belfoldi() this makes 62, enough to reach a second page, which the
  // checks on repeated boxes need. The totals are then worked out again, because the earlier ones
  // covered two lines.
  for (int i = 0; i < 60; ++i) tetel(id, QString("Alkatrész %1").arg(i), "27%", 10, 27);
  osszesit(id);
  struct Eset {
    std::vector<std::pair<const char*, const char*>> beallitasok;  // as the style window stores them
    bool sorszam, vastag;
    QString betu;
    bool racs;
    int keretVonalak;  // vertical frame rules on a page with the boxes
    // The colour settings are stored as whole numbers with red in the lowest byte and blue in the
    // third. So "255" must come out as QColor(255, 0, 0) and "16711680", which is 255 times 65536,
    // as QColor(0, 0, 255).
    QColor arnyek, pecset;
    bool mindenOldalon;
  } esetek[] = {
      // The defaults: numbered lines with bold names, dotted separators, no frame, the boxes on
      // page 1 only.
      {{}, true, true, "Arial", true, 0, QColor(211, 219, 248), QColor(0, 128, 0), false},
      // Everything the other way; the framed header has 3 rules at the party boxes, 5 at the
      // dates strip and 2 at the headings.
      {{{"Bizonylat font name", "Times New Roman"},
        {"Tételnév vastag kiemelés", "0"},
        {"Tétel megjegyzés italic", "1"},
        {"Bizonylat rácsozás", "0"},
        {"Bizonylat sorok sorszamozasa", "0"},
        {"Keret megjelenitese", "1"},
        {"Fejléc minden oldalon", "1"},
        {"Bizonylat nyomtatás brush", "255"},
        {"Fizetve pecsét color", "16711680"}},
       false, false, "Times New Roman", false, 10, QColor(255, 0, 0), QColor(0, 0, 255), true},
  };
  // The order of the cases matters: settings written by one case stay in force for the next. The
  // defaults write nothing and so have to run first.
  for (const Eset& e : esetek) {
    SCOPED_TRACE(e.betu.toStdString());
    for (const auto& [kulcs, ertek] : e.beallitasok)
      ASSERT_TRUE(BeallitasIr(QString::fromUtf8(kulcs), QString::fromLatin1(ertek)));
    TSzamlaNyomtForm f;
    ASSERT_TRUE(f.Nyomtatas(id, "PDFFile", 0, "szamla", env_.path()));
    const report::Document d = f.ppReport1.layout();
    ASSERT_GE(d.pageCount(), 2);
    const report::Page& p1 = d.pages[0];
    EXPECT_EQ(Felirat(p1, "1.") != nullptr, e.sorszam);
    const report::DrawItem* nev = Felirat(p1, "Csavar M6");
    ASSERT_NE(nev, nullptr);
    EXPECT_EQ(nev->font.bold, e.vastag);
    EXPECT_EQ(nev->font.family, e.betu);
    // The remark was stored with a carriage return and line feed between its lines; in the layout
    // they are two lines of one item, which Felirat() joins with a single line end.
    const report::DrawItem* megj = Felirat(p1, QString::fromUtf8("Keménytáblás\nVászonkötés"));
    ASSERT_NE(megj, nullptr);
    EXPECT_TRUE(megj->font.italic);
    // Separators between the lines (none above the first), and no frame rule drawn without
    // the frame: the footer rule is the only solid line of page 1.
    EXPECT_EQ(Vonalak(p1, Qt::DotLine, false) > 10, e.racs);
    EXPECT_EQ(Vonalak(p1, Qt::SolidLine, true), e.keretVonalak);
    if (e.keretVonalak == 0) {
      EXPECT_EQ(Vonalak(p1, Qt::SolidLine, false), 1);
    }
    // On the second page the frame rules belong to the repeated header, so their number is the
    // same as on page 1 when the boxes are on every page, and 0 otherwise.
    EXPECT_EQ(Vonalak(d.pages[1], Qt::SolidLine, true), e.mindenOldalon ? e.keretVonalak : 0);
    EXPECT_TRUE(VanKitoltes(p1, e.arnyek));
    const report::DrawItem* pecset = Felirat(d.pages.back(), "Fizetve");
    ASSERT_NE(pecset, nullptr);
    EXPECT_EQ(pecset->color, e.pecset);
    // The double line under the lines is double only in a frame.
    int dupla = 0;
    // The bool adds 1 for a double line and 0 for anything else, so the sum is the number of
    // double lines on the last page.
    for (const auto& i : d.pages.back().items) dupla += i.kind == report::ElementKind::Line && i.doubleLine;
    EXPECT_EQ(dupla, e.keretVonalak > 0 ? 1 : 0);
    const QString fajl = Munkamenet().UtolsoPDFFajl;
    EXPECT_EQ(testsupport::pdfText(fajl).count(QString::fromUtf8("Számla kiállító adatai:")),
              e.mindenOldalon ? testsupport::pdfPageCount(fajl) : 1);
    bool serif = false;
    for (const auto& font : testsupport::pdfFonts(fajl)) serif = serif || font.name.contains("Serif");
    EXPECT_EQ(serif, e.betu == "Times New Roman");
  }
}

TEST_F(SzamlaNyomtatas, TheLongerPartyBoxPushesTheDatesDown) {
  // The customer's data wraps onto more lines than the issuer's holds.
  const QString hosszu = QString::fromUtf8("1052 Budapest, ") + QString::fromUtf8("Nagyon hosszú utcanév ").repeated(8);
  const int id = belfoldi("A2024/00035", {{"KIALLITOADATOK", "7621 Pécs"}, {"UGYFELADATOK", hosszu}});
  for (const char* keret : {"0", "1"}) {
    BeallitasIr("Keret megjelenitese", QString::fromLatin1(keret));
    TSzamlaNyomtForm f;
    ASSERT_TRUE(f.Nyomtatas(id, "PDFFile", 0, "szamla", env_.path()));
    const report::Document d = f.ppReport1.layout();
    const report::DrawItem* vevo = nullptr;
    for (const auto& i : d.pages[0].items)
      if (i.kind == report::ElementKind::Text && i.lines.join(' ').startsWith("1052 Budapest")) vevo = &i;
    ASSERT_NE(vevo, nullptr);
    // This guards the test itself: unless the address wraps onto more than two lines, the customer
    // box would not be the longer one and the position check below would show nothing.
    ASSERT_GT(vevo->lines.size(), 2);
    const report::DrawItem* fizmod = Felirat(d.pages[0], QString::fromUtf8("Fizetési mód"));
    ASSERT_NE(fizmod, nullptr);
    EXPECT_GE(fizmod->rect.top(), vevo->rect.bottom() - 0.01);
    // The frame's side rules reach down to the dates strip.
    for (const auto& i : d.pages[0].items)
      if (i.kind == report::ElementKind::Line && i.rect.width() == 0 && i.rect.top() < vevo->rect.top()) {
        EXPECT_GE(i.rect.bottom(), vevo->rect.bottom() - 0.01);
      }
  }
}

TEST_F(SzamlaNyomtatas, RichUpperRemarkAndTheTwinsOfPicturePrinting) {
  QTextDocument rd;
  QTextCursor cur(&rd);
  QTextCharFormat vastag;
  vastag.setFontWeight(QFont::Bold);
  cur.insertText(QString::fromUtf8("Szállítás előre egyeztetett időpontban"), vastag);
  cur.insertBlock();
  cur.insertText(QString::fromUtf8("Második bekezdés"));
  cur.insertBlock();
  cur.insertText(QString::fromUtf8("Harmadik bekezdés"));
  const int id = belfoldi("A2024/00040", {{"FELSOMEGJEGYZES", platform::rtf::writeRtf(&rd)}});
  TSzamlaNyomtForm f;
  // Rich text goes into the PDF as text, or as a picture when asked for.
  Munkamenet().ExtraOptions1.richTextAsImage = false;
  const QString t = pdf(id);
  Munkamenet().ExtraOptions1.richTextAsImage = true;
  EXPECT_FALSE(pdf(id).contains(QString::fromUtf8("Második bekezdés")));
  for (const char* v : {"Szállítás előre egyeztetett időpontban", "Második bekezdés", "Harmadik bekezdés"})
    EXPECT_TRUE(t.contains(QString::fromUtf8(v))) << v;
  // If the stored source were printed as it is instead of being converted, its opening control
  // word would show up in the text.
  EXPECT_FALSE(t.contains("rtf1"));
  ASSERT_TRUE(f.Nyomtatas(id, "PDFFile", 0, "szamla", env_.path()));
  // richTextAsImage is still on here, yet the layout holds the remark as a RichText item with its
  // HTML. The option shows in the PDF, so the formatting can be checked on the layout. Qt writes
  // bold in HTML as font-weight:700.
  const report::Document d = f.ppReport1.layout();
  const report::DrawItem* megj = nullptr;
  for (const auto& i : d.pages[0].items)
    if (i.kind == report::ElementKind::RichText && i.html && i.html->contains(QString::fromUtf8("Második"))) megj = &i;
  ASSERT_NE(megj, nullptr);
  EXPECT_TRUE(megj->html->contains("font-weight:700")) << megj->html->toStdString();
  // The three paragraphs push the column headings down.
  const report::DrawItem* fej = Felirat(d.pages[0], QString::fromUtf8("Megnevezés"));
  ASSERT_NE(fej, nullptr);
  EXPECT_GE(fej->rect.top(), megj->rect.bottom() - 0.01);

  // Printing texts as pictures: the party data and the line remarks go through their rich
  // twins, drawn as pictures in the PDF; names and figures stay text.
  Munkamenet().KepPDFKapcsolo = true;
  const QString k = pdf(id);
  Munkamenet().KepPDFKapcsolo = false;
  for (const char* v : {"Adószám: 12345676-2-02", "Váci utca 5.", "Keménytáblás"})
    EXPECT_FALSE(k.contains(QString::fromUtf8(v))) << v;
  for (const char* v : {"Példa Kft.", "Vevő Bt.", "Könyv", "Fizetendő végösszeg:"})
    EXPECT_TRUE(k.contains(QString::fromUtf8(v))) << v;
  Munkamenet().KepPDFKapcsolo = true;
  TSzamlaNyomtForm g;
  ASSERT_TRUE(g.Nyomtatas(id, "PDFFile", 0, "szamla", env_.path()));
  // The layout is taken while the switch is still on, so that it holds the rich twins. Their HTML
  // is the place to check the words that the PDF no longer carries as text.
  const report::Document kd = g.ppReport1.layout();
  Munkamenet().KepPDFKapcsolo = false;
  QStringList ikrek;
  for (const auto& i : kd.pages[0].items)
    if (i.kind == report::ElementKind::RichText && i.html) ikrek << *i.html;
  const QString osszes = ikrek.join('|');
  for (const char* v : {"Adószám: 12345676-2-02", "Váci utca 5. 2. em. 3.", "Keménytáblás"})
    EXPECT_TRUE(osszes.contains(QString::fromUtf8(v))) << v;
  // The twins keep the remark's italics.
  for (const auto& i : kd.pages[0].items)
    if (i.kind == report::ElementKind::RichText && i.html && i.html->contains(QString::fromUtf8("Keménytáblás"))) {
      EXPECT_TRUE(i.font.italic);
    }
}

TEST_F(SzamlaNyomtatas, IssuerBlockFromTheCompanySettings) {
  // One message is expected for the two calls below. Without a company address the result is an
  // empty string, or a single space when the third argument is true.
  dialogs_->expectMessage(QString::fromUtf8("Figyelmeztetés"), QString::fromUtf8("számlázási címet"));
  EXPECT_EQ(KiallitoAdatok(QString(), false, false), QString());
  EXPECT_EQ(KiallitoAdatok(QString(), false, true), " ");
  BeallitasIr("CEG_CIM", QString::fromUtf8("Fő utca 1."));
  BeallitasIr("CEG_IRSZ", "7621");
  BeallitasIr("CEG_VAROS", QString::fromUtf8("Pécs"));
  // The address is complete now, so the check moves on to the tax number. Its absence also leaves
  // the whole block empty instead of returning the part that is known.
  dialogs_->expectMessage(QString::fromUtf8("Figyelmeztetés"), QString::fromUtf8("cég adószámát"));
  EXPECT_EQ(KiallitoAdatok(QString(), false, false), QString());
  BeallitasIr("CEG_ADOSZAM", "12345676-2-02");
  EXPECT_EQ(KiallitoAdatok(QString(), false, false), QString::fromUtf8("7621 Pécs\r\nFő utca 1.\r\nAdószám: 12345676-2-02\r\n"));
  BeallitasIr(QString::fromUtf8("Bizonylaton ország megjelenítése"), "1");
  BeallitasIr("CEG_EUADOSZAM", "HU12345676");
  BeallitasIr("CEGNEV_MASODIK_SOR", "Kereskedelmi Iroda");
  BeallitasIr(QString::fromUtf8("Számlakiállító egyéb adatok"), "Bank: 1111");
  // The condition 1 = 0 matches no row, so the table takes over the columns of CIMBONTAS without
  // any data. The one row inserted next is there to be filled by the call, and the query further
  // down reads it back.
  ASSERT_TRUE(c().exec("CREATE TEMP TABLE tempszamlacimbontas AS SELECT * FROM CIMBONTAS WHERE 1 = 0"));
  ASSERT_TRUE(c().exec("INSERT INTO tempszamlacimbontas (FEJID, FEJTIPUS) VALUES (0, 'S')"));
  // The parts come in a fixed order: second name line, town with country, street, tax number, EU
  // tax number, other data. The last part has no line break after it, whereas the shorter block
  // above ends with one after the tax number.
  EXPECT_EQ(KiallitoAdatok("#tempszamlacimbontas", true, false),
            QString::fromUtf8("Kereskedelmi Iroda\r\n7621 Pécs, Magyarország\r\nFő utca 1.\r\nAdószám: 12345676-2-02\r\n"
                              "EU adószám: HU12345676\r\nBank: 1111"));
  auto q = c().select(
      "SELECT KIALLADATOK, KIALL_ORSZAG, KIALL_IRSZ, KIALL_UTCA, KIALL_EUADOSZAM, KIALL_EGYEBFENT FROM tempszamlacimbontas");
  ASSERT_TRUE(q && q->next());
  EXPECT_EQ(q->value(0).toString(), "T");
  EXPECT_EQ(q->value(1).toString(), QString::fromUtf8("Magyarország"));
  EXPECT_EQ(q->value(2).toString(), "7621");
  EXPECT_EQ(q->value(3).toString(), QString::fromUtf8("Fő utca 1."));
  EXPECT_EQ(q->value(4).toString(), "HU12345676");
  EXPECT_EQ(q->value(5).toString(), "Kereskedelmi Iroda");
}

TEST_F(SzamlaNyomtatas, EmailHandOverAttachesThePdfAndMarksOnlyASentInvoice) {
  const int id = belfoldi();
  // The value "electronic" in ESZAMLAFILE stands for an invoice still being uploaded, as the
  // message expected below says, and such an invoice must be refused before any e-mail window
  // opens.
  const int feltolt = belfoldi("A2024/00002", {{"ESZAMLAFILE", "electronic"}});
  EmailKuldesAdatok kapott;
  bool valasz = false;
  ParameteresAblakNyitoRegisztral(QString::fromLatin1(foablak::kEmailKuldes), [&](QWidget*, const QVariantList& p) {
    kapott = p.value(0).value<EmailKuldesAdatok>();
    return QVariant(valasz);
  });
  dialogs_->expectMessage(QString::fromUtf8("Figyelmeztetés"), QString::fromUtf8("(feltöltés alatt)"));
  EXPECT_FALSE(EszamlaKuldes(feltolt));
  dialogs_->expectMessage(QString::fromUtf8("Figyelmeztetés"), QString::fromUtf8("A számla nem található!"));
  EXPECT_FALSE(EszamlaKuldes(9999));

  EXPECT_FALSE(EszamlaKuldes(id));  // cancelled in the e-mail window
  // COALESCE makes a NULL and an empty field look the same, since both mean that the invoice is
  // not marked as sent.
  EXPECT_EQ(c().scalar("SELECT COALESCE(KIKULDVE, '') FROM SZAMLA WHERE ID = ?", {id}).toString(), "");
  EXPECT_EQ(kapott.EmailTipus, QString::fromUtf8("Számla küldése"));
  EXPECT_EQ(kapott.Bizonylatszam, "A2024/00001");
  EXPECT_EQ(kapott.Fizmod, QString::fromUtf8("átutalás"));
  ASSERT_EQ(kapott.Csatolmanyok.size(), 1);
  // The attachment is a path, and the file is read after EszamlaKuldes() has returned, so it must
  // still exist then, even after a cancelled sending.
  EXPECT_TRUE(testsupport::pdfText(kapott.Csatolmanyok[0]).contains("A2024/00001"));
  valasz = true;
  EXPECT_TRUE(EszamlaKuldes(id));
  EXPECT_EQ(c().scalar("SELECT KIKULDVE FROM SZAMLA WHERE ID = ?", {id}).toString(), "T");
}

}  // namespace
