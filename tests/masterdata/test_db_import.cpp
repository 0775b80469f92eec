// The partner and product import wizards on a company database of the test engine, reading
// workbooks made by our own writer (and by python3-xlwt where installed).
#include <QApplication>
#include <QFile>
#include <cstring>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStackedWidget>
#include <QTemporaryDir>

#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "core/ui/ablaknyitok.h"
#include "masterdata/partnerimport.h"
#include "masterdata/termekablakok.h"
#include "masterdata/termekimport.h"
#include "platform/xls/workbook.h"
#include "tests/invoicing/szamla_fixture.h"
#include "tests/support/scripteddialogs.h"

namespace {

// Each test writes a workbook into a temporary folder, takes the wizard through reading with
// Beolvas and writing with Beemel, and compares the stored rows through Sor. Staging and writing
// are separate steps, so a test can change the database between the two to play another user.
class Import : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    Munkamenet().FelhasznaloID = 1;
    Munkamenet().EgysegarTizedes = 0;
    ASSERT_TRUE(dir_.isValid());
  }
  void TearDown() override {
    Munkamenet() = TMainFormState{};
    SzamlaTest::TearDown();
  }
  // The default name is shared, so a second call within a test overwrites the first file.
  QString Fajl(const xls::Workbook& wb, const QString& nev = "import.xls") {
    const QString p = dir_.filePath(nev);
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(wb.save(p));
    return p;
  }
  // Page 1 and 2 of the wizard: the file, the rows and the columns ({field, letters}); the
  // sheet is then read.
  void Beolvas(TImportVarazslo& f, const QString& fajl, int elso, int utolso, const QMap<QString, QString>& oszlopok,
               const QString& azon = QString()) {
    // A caller may have shown the form already to set something first; showing it again does no
    // harm. The ASSERTs below leave only this helper, not the calling test, so callers check the
    // page or the log themselves.
    f.show();
    ASSERT_EQ(f.Oldal(), 0);
    f.EditXLSFile->setText(fajl);
    f.EditInduloSor->setText(QString::number(elso));
    f.EditZaroSor->setText(QString::number(utolso));
    // The identifier column is needed only when existing records are updated; imports of new
    // records leave it empty.
    if (!azon.isEmpty()) f.OszlopAzo->setCurrentText(azon);
    f.TovabbBtnClick();
    ASSERT_EQ(f.Oldal(), 1);
    for (auto it = oszlopok.begin(); it != oszlopok.end(); ++it) {
      // An unknown field name gives no combo box. Stopping here avoids a null pointer on the next
      // line.
      ASSERT_TRUE(f.OszlopCombo(it.key())) << it.key().toStdString();
      f.OszlopCombo(it.key())->setCurrentText(it.value());
    }
    // This step reads the sheet. It ends on page 2 if something was logged and on page 3 if the
    // log is empty.
    f.TovabbBtnClick();
  }
  // From the log page (when there were problems) through the preview to the write.
  void Beemel(TImportVarazslo& f, testsupport::ScriptedDialogs& d, bool siker = true) {
    // With a clean reading the wizard is on page 3 already, and there is no question about errors
    // to answer.
    if (f.Oldal() == 2) {
      d.answer(platform::Answer::Yes, "A feltárt hibák ellenére");
      f.TovabbBtnClick();
    }
    ASSERT_EQ(f.Oldal(), 3);
    // The answers are queued before the click, because the dialogs open while TovabbBtnClick is
    // still running.
    d.answer(platform::Answer::Yes, "szeretné beemelni");
    if (siker)
      d.expectMessage("Információ", "Az adatok beemelése befejeződött!");
    else
      d.expectMessage("Figyelmeztetés", "megszakítva");
    f.TovabbBtnClick();
  }
  // Returns the first row only, so a query that may match several needs an order. A NULL comes out
  // as an empty string, which is why callers wrap columns in coalesce to tell the two apart.
  QStringList Sor(const QString& sql) {
    QStringList out;
    auto q = mc().select(sql);
    EXPECT_TRUE(q && q->next()) << sql.toStdString();
    if (!q) return out;
    for (int i = 0; i < q->record().count(); ++i) out << q->value(i).toString();
    return out;
  }
  // Removes the folder and its workbooks when the fixture is destroyed.
  QTemporaryDir dir_;
};

// Lists compared as readable text.
std::string J(const QStringList& l) { return l.join('\n').toStdString(); }

// A row without a name is dropped. Other faults are logged while the row is kept with a cut,
// limited or default value.
TEST_F(Import, PartnerCellsAreStagedAndLoggedThenWrittenInOneGo) {
  ASSERT_TRUE(BeallitasIr("Szamlazasi mod", "MIXED-PAPER"));
  // Already stored under the same name as row 4, which causes the duplicate notice but does not
  // block the row.
  Ugyfel("Vevő Kft.");
  xls::Workbook wb;
  xls::Worksheet& s = wb.sheet();
  s.setText("A1", "Név");
  // Row by row: cells -> staged values and log lines (checked below).
  s.setText("A2", "Alfa Kft.");     s.setText("D2", "Nagyker"); s.setNumber("E2", 0.15); s.setNumberFormat("E2", "0%");
  s.setText("F2", "Elektronikus számla"); s.setText("G2", "Első\r\nsor");
  s.setText("A3", "   ");           s.setText("D3", "Nagyker");
  // A discount above 100 is limited to 100, not discarded. The text "papír" is stored as P.
  s.setText("A4", "Vevő Kft.");     s.setNumber("E4", 150);     s.setText("F4", "papír");
  // The name is cut from 120 to 100 characters and the unreadable discount becomes 0. The unknown
  // invoicing mode "levél" is left NULL without a log line.
  s.setText("A5", QString(120, 'x')); s.setText("E5", "abc");  s.setText("F5", "levél");
  // Checks the lenient readings: a line break inside the name, a postcode typed as a number, a
  // group in lower case and a decimal comma.
  s.setText("A6", "Béta\nBt.");     s.setNumber("C6", 1234);    s.setText("D6", "nagyker"); s.setText("E6", "12,5");
  s.setText("B7", "Ausztria");      s.setText("C7", "2000");
  testsupport::DialogGuard d;
  // 'U' adds new partners; 'M', used further down, updates existing ones.
  TPartnerImportForm f('U');
  Beolvas(f, Fajl(wb), 2, 7,
          {{"SZLANEV", "A"}, {"SZLAORSZAG", "B"}, {"SZLAIRSZ", "C"}, {"UCSOP1", "D"}, {"KEDVEZMENY", "E"},
           {"SZAMLAZASIMOD", "F"}, {"MEGJEGYZES", "G"}});
  EXPECT_EQ(f.Oldal(), 2);
  // The checks go on after a row has lost its name, so row 3 reports its empty discount too before
  // the line saying it is skipped. An empty cell in a mapped discount column counts as a fault.
  EXPECT_EQ(J(f.Naplo()), J({"Hibás cella (A3): hiányzó/érvénytelen megnevezés!",
                                    "Hibás cella (E3): hiányzó/érvénytelen kedvezményérték!",
                                    "A táblázat 3. sora hiba miatt kihagyva!",
                                    "Lehetséges duplikáció (A4): már van ilyen nevű ügyfél!",
                                    "Hibás cella (E4): a kedvezmény mértéke nem haladhatja meg a 100%-ot!",
                                    "Csonkított cella (A5): 100 betűnél hosszabb név!",
                                    "Hibás cella (E5): hiányzó/érvénytelen kedvezményérték!",
                                    "Hibás cella (A7): hiányzó/érvénytelen megnevezés!",
                                    "Hibás cella (E7): hiányzó/érvénytelen kedvezményérték!",
                                    "A táblázat 7. sora hiba miatt kihagyva!"}));
  // The count covers the rows read, including the two that were skipped.
  EXPECT_EQ(f.ImportFolyamatjelzo->text(), "Sorok beolvasása kész (6 db)");
  Beemel(f, *d);
  EXPECT_EQ(f.result(), QDialog::Accepted);
  // The newest ID comes first, because two partners are now called "Vevő Kft." and the imported
  // one is wanted.
  const QString sql = "select u.SZLAORSZAG, u.SZLAIRSZ, u.KEDVEZMENY, coalesce(u.SZAMLAZASIMOD,'-'), coalesce(u.MEGJEGYZES,'-'), "
                      "u.POSNEV, u.POSORSZAG, coalesce(c.MEGNEVEZES,'-') from UGYFEL u left join CSOPORTOK c on c.ID=u.CSOPORT1 "
                      "where u.SZLANEV='%1' order by u.ID desc";
  // 0.15 in a percent format is read as 15. The missing country becomes Magyarország, and the
  // postal name and country are filled from the billing ones.
  EXPECT_EQ(J(Sor(sql.arg("Alfa Kft."))), J({"Magyarország", "", "15", "E", "Első\r\nsor", "Alfa Kft.", "Magyarország", "Nagyker"}));
  EXPECT_EQ(J(Sor(sql.arg("Vevő Kft."))), J({"Magyarország", "", "100", "P", "-", "Vevő Kft.", "Magyarország", "-"}));
  EXPECT_EQ(J(Sor(sql.arg(QString(100, 'x')))), J({"Magyarország", "", "0", "-", "-", QString(100, 'x'), "Magyarország", "-"}));
  // Line breaks become blanks; a number cell is read as text; the group is found again by name.
  EXPECT_EQ(J(Sor(sql.arg("Béta Bt."))), J({"Magyarország", "1234", "12.5", "-", "-", "Béta Bt.", "Magyarország", "Nagyker"}));
  // "Nagyker" and "nagyker" must lead to one group, so the lookup ignores case.
  EXPECT_EQ(Szam(mc(), "select count(*) from CSOPORTOK where TIPUS='P' and upper(MEGNEVEZES)='NAGYKER'"), 1);
  // One partner stored beforehand plus four of the six rows.
  EXPECT_EQ(Szam(mc(), "select count(*) from UGYFEL"), 5);
}

TEST_F(Import, PrivatePersonsGetADashAsTaxNumberAndAFailedWriteKeepsNoGroup) {
  ASSERT_TRUE(BeallitasIr("Alapértelmezett magánszemély", "1"));
  xls::Workbook wb;
  xls::Worksheet& s = wb.sheet();
  // The tax number cell stays empty; with the setting above on, that marks a private person and is
  // stored as a dash.
  s.setText("A2", "Kiss Anna");  s.setText("C2", "Új csoport");
  s.setText("A3", "Nagy Kft.");  s.setText("B3", "12345678-2-41"); s.setText("D3", "Váltó");
  testsupport::DialogGuard d;
  TPartnerImportForm f('U');
  Beolvas(f, Fajl(wb), 2, 3, {{"SZLANEV", "A"}, {"ADOSZAM", "B"}, {"UCSOP1", "C"}, {"FIZETESIMOD", "D"}});
  // The second row's payment method cannot be made (its table is gone for a moment): the first
  // row and the group it created are rolled back.
  ASSERT_TRUE(mc().exec("alter table FIZMOD rename to FIZMOD_X"));
  Beemel(f, *d, false);
  ASSERT_TRUE(mc().exec("alter table FIZMOD_X rename to FIZMOD"));
  // Both counts are zero although the first row was fine, so partners and newly made groups share
  // one transaction.
  EXPECT_EQ(Szam(mc(), "select count(*) from UGYFEL"), 0);
  EXPECT_EQ(Szam(mc(), "select count(*) from CSOPORTOK where MEGNEVEZES='Új csoport'"), 0);
  // The wizard stays on the preview with its staged rows, so the second Beemel writes them without
  // reading the sheet again.
  EXPECT_EQ(f.Oldal(), 3);
  Beemel(f, *d);
  EXPECT_EQ(J(Sor("select ADOSZAM from UGYFEL where SZLANEV='Kiss Anna'")), J({"-"}));
  EXPECT_EQ(J(Sor("select ADOSZAM from UGYFEL where SZLANEV='Nagy Kft.'")), J({"12345678-2-41"}));
  EXPECT_EQ(Szam(mc(), "select count(*) from CSOPORTOK where MEGNEVEZES='Új csoport' and TIPUS='P'"), 1);
  EXPECT_EQ(Szam(mc(), "select count(*) from FIZMOD where MEGNEVEZES='Váltó'"), 1);
}

TEST_F(Import, PageOneRefusesWhatIsNotAnXlsFile) {
  // The file is created empty and closed as the temporary QFile goes away. The name alone is
  // enough for page 1 to refuse it.
  QFile(dir_.filePath("a.xlsx")).open(QIODevice::WriteOnly);
  QFile(dir_.filePath("a.txt")).open(QIODevice::WriteOnly);
  const struct {
    QString fajl, uzenet;
  } esetek[] = {{"", "mely Excel fájl adatait"},
                {dir_.filePath("nincs.xls"), "A megadott fájl nem található!"},
                {dir_.filePath("a.xlsx"), "nem XLS, hanem XLSX formátumú!\rNyissa meg"},
                {dir_.filePath("a.txt"), "A megadott fájl nem Excel (XLS) formátumú!"}};
  testsupport::DialogGuard d;
  TPartnerImportForm f('U');
  f.show();
  // The form stays open throughout, so this also shows that a refusal does not spoil the next
  // attempt.
  for (const auto& e : esetek) {
    f.EditXLSFile->setText(e.fajl);
    d->expectMessage("Figyelmeztetés", e.uzenet);
    f.TovabbBtnClick();
    EXPECT_EQ(f.Oldal(), 0) << e.fajl.toStdString();
  }
  // Any case of the extension passes; a file that is no workbook is told in the log, and a last
  // row before the first reads nothing and says so on the preview page.
  QFile nemMunkafuzet(dir_.filePath("rossz.XLS"));
  ASSERT_TRUE(nemMunkafuzet.open(QIODevice::WriteOnly));
  nemMunkafuzet.write("nem munkafüzet");
  // Closing flushes the text to disk before the wizard opens the file.
  nemMunkafuzet.close();
  f.EditXLSFile->setText(nemMunkafuzet.fileName());
  f.EditInduloSor->setText("2");
  f.EditZaroSor->setText("2");
  f.TovabbBtnClick();
  ASSERT_EQ(f.Oldal(), 1);
  // The first entry holds no column letter, and the name column is mandatory, so the wizard does
  // not move on.
  f.OszlopCombo("SZLANEV")->setCurrentIndex(0);
  d->expectMessage("Figyelmeztetés", "Kérem, adja meg az oszlop betűjelét!");
  f.TovabbBtnClick();
  f.OszlopCombo("SZLANEV")->setCurrentText("A");
  f.TovabbBtnClick();
  ASSERT_EQ(f.Oldal(), 2);
  EXPECT_TRUE(f.Naplo().value(0).startsWith("A táblázat nem nyitható meg")) << f.Naplo().join('|').toStdString();
  // Two steps back lead from the log through the columns to the file page, where the row limits
  // are entered.
  f.VisszaBtnClick();
  f.VisszaBtnClick();
  // From 5 to 4 covers no row. Nothing is logged either, so the wizard goes past page 2 straight
  // to the preview.
  f.EditInduloSor->setText("5");
  f.EditZaroSor->setText("4");
  f.TovabbBtnClick();
  f.TovabbBtnClick();
  EXPECT_EQ(f.Oldal(), 3);
  EXPECT_EQ(f.ImportFolyamatjelzo->text(), "A táblázat egyetlen beemelhető sort sem tartalmaz!");
  d->expectMessage("Figyelmeztetés", "A táblázat egyetlen beemelhető sort sem tartalmaz!");
  f.TovabbBtnClick();
  EXPECT_EQ(f.Oldal(), 3);
  // The form is left without any import, yet its entries are remembered for the next opening.
  f.reject();
  // The next opening proposes the same file, rows and columns.
  TPartnerImportForm g('U');
  g.show();
  EXPECT_EQ(g.EditXLSFile->text(), nemMunkafuzet.fileName());
  EXPECT_EQ(g.EditInduloSor->text(), "5");
  EXPECT_EQ(g.OszlopCombo("SZLANEV")->currentText(), "A");
  g.reject();
}

// Workbooks made by a spreadsheet program (LibreOffice, see munkafuzetek/keszites.py).
TEST_F(Import, WorkbooksOfASpreadsheetProgram) {
  // Without this environment variable the path would start at the root directory and the workbooks
  // would not be found.
  const QString mappa = qEnvironmentVariable("BRENVIK_SOURCE_DIR") + "/tests/masterdata/munkafuzetek/";
  // Has the same name as row 2 of partnerek.xls, to bring up the duplicate notice.
  Ugyfel("Alfa Kft.");
  QFile ep(mappa + "partnerek.xls");
  ASSERT_TRUE(ep.open(QIODevice::ReadOnly));
  QFile csonka(dir_.filePath("csonka.xls"));
  ASSERT_TRUE(csonka.open(QIODevice::WriteOnly));
  // Half of a valid workbook: the start of the file looks right but the rest is missing.
  csonka.write(ep.readAll().left(ep.size() / 2));
  csonka.close();
  testsupport::DialogGuard d;
  // What cannot be read is told in the log, and nothing is written.
  const struct {
    QString fajl;
    const char* naplo;
  } olvashatatlan[] = {{mappa + "jelszavas.xls", "A táblázat nem nyitható meg: A munkafüzet jelszóval védett."},
                       {mappa + "atnevezett.xls", "A táblázat nem nyitható meg: A fájl nem olvasható XLS"},
                       {csonka.fileName(), "A táblázat nem nyitható meg: A fájl nem olvasható XLS"}};
  for (const auto& e : olvashatatlan) {
    SCOPED_TRACE(e.fajl.toStdString());
    TPartnerImportForm f('U');
    Beolvas(f, e.fajl, 2, 6, {{"SZLANEV", "A"}});
    ASSERT_EQ(f.Oldal(), 2);
    // Only the beginning is compared, as the messages may go on with further detail. Both sides
    // are UTF-8, so the byte length from strlen fits substr despite the accented letters.
    EXPECT_EQ(J(f.Naplo()).substr(0, strlen(e.naplo)), e.naplo) << J(f.Naplo());
    // A log page can be accepted even when nothing was read; the preview then refuses to write for
    // lack of rows.
    d->answer(platform::Answer::Yes, "A feltárt hibák ellenére");
    f.TovabbBtnClick();
    d->expectMessage("Figyelmeztetés", "A táblázat egyetlen beemelhető sort sem tartalmaz!");
    f.TovabbBtnClick();
    f.reject();
  }
  // An empty sheet has no name to read.
  {
    TPartnerImportForm f('U');
    Beolvas(f, mappa + "ures.xls", 2, 2, {{"SZLANEV", "A"}});
    EXPECT_EQ(J(f.Naplo()), J({"Hibás cella (A2): hiányzó/érvénytelen megnevezés!", "A táblázat 2. sora hiba miatt kihagyva!"}));
    f.reject();
  }
  // Just the partner stored at the start, so none of the unreadable or empty workbooks wrote
  // anything.
  EXPECT_EQ(Szam(mc(), "select count(*) from UGYFEL"), 1);
  // A real sheet: a duplicate is only told, empty and blank names are left out, long texts cut.
  TPartnerImportForm f('U');
  Beolvas(f, mappa + "partnerek.xls", 2, 6, {{"SZLANEV", "A"}, {"SZLAVAROS", "B"}, {"ADOSZAM", "C"}});
  EXPECT_EQ(J(f.Naplo()), J({"Lehetséges duplikáció (A2): már van ilyen nevű ügyfél!",
                             "Hibás cella (A3): hiányzó/érvénytelen megnevezés!", "A táblázat 3. sora hiba miatt kihagyva!",
                             "Csonkított cella (A4): 100 betűnél hosszabb név!",
                             "Csonkított cella (B4): 40 betűnél hosszabb városnév!",
                             "Hibás cella (A5): hiányzó/érvénytelen megnevezés!", "A táblázat 5. sora hiba miatt kihagyva!"}));
  Beemel(f, *d);
  // The stored partner plus rows 2, 4 and 6; rows 3 and 5 had no usable name.
  EXPECT_EQ(Szam(mc(), "select count(*) from UGYFEL"), 4);
  EXPECT_EQ(J(Sor("select SZLAVAROS, ADOSZAM from UGYFEL where SZLANEV='Új Partner Zrt.'")), J({"Debrecen", "44444444-4-44"}));
  // Row 4 was cut at both limits, 100 characters for the name and 40 for the city.
  EXPECT_EQ(Szam(mc(), "select count(*) from UGYFEL where length(SZLANEV)=100 and length(SZLAVAROS)=40"), 1);
}

TEST_F(Import, PartnerUpdateWritesMappedFieldsAndKeepsAPartnerChangedMeanwhile) {
  const int a = Ugyfel("Alfa"), b = Ugyfel("Béta");
  // POSNEV is not mapped to a column and must survive the update, while TELEFON is mapped and must
  // change.
  ASSERT_TRUE(mc().exec(QString("update UGYFEL set POSNEV='Posta', TELEFON='1' where ID in (%1,%2)").arg(a).arg(b)));
  xls::Workbook wb;
  xls::Worksheet& s = wb.sheet();
  s.setNumber("A2", a);  s.setText("B2", "+36 1 111");
  s.setNumber("A3", b);  s.setText("B3", "+36 1 222");
  // This row and the next two hold identifiers that must fail: a text, a number no partner has and
  // a fraction.
  s.setText("A4", "x");  s.setText("B4", "+36 1 333");
  s.setNumber("A5", 9999);
  s.setNumber("A6", 1.5);
  testsupport::DialogGuard d;
  TPartnerImportForm f('M');
  // Row 7 is empty on purpose, to test a missing identifier. The last argument names the column
  // that holds the partner IDs.
  Beolvas(f, Fajl(wb), 2, 7, {{"TELEFON", "B"}}, "A");
  EXPECT_EQ(J(f.Naplo()), J({"Hibás cella (A4): hiányzó/érvénytelen ügyfélkód!", "A táblázat 4. sora hiba miatt kihagyva!",
                                    "Hibás cella (A5): nincs ilyen ügyfélkód a rendszerben!", "A táblázat 5. sora hiba miatt kihagyva!",
                                    "Hibás cella (A6): hiányzó/érvénytelen ügyfélkód!", "A táblázat 6. sora hiba miatt kihagyva!",
                                    "Hibás cella (A7): hiányzó/érvénytelen ügyfélkód!", "A táblázat 7. sora hiba miatt kihagyva!"}));
  // Another user saves Béta between the reading and the write.
  ASSERT_TRUE(mc().exec(QString("update UGYFEL set TELEFON='más', BUILDNO=BUILDNO+1 where ID=%1").arg(b)));
  // Beemel is not used here because the write ends with one more message, naming the partner that
  // was left alone.
  d->answer(platform::Answer::Yes, "A feltárt hibák ellenére");
  f.TovabbBtnClick();
  d->answer(platform::Answer::Yes, "szeretné beemelni");
  d->expectMessage("Információ", "Az adatok beemelése befejeződött!");
  d->expectMessage("Figyelmeztetés", QString("%1 (Béta)").arg(b));
  f.TovabbBtnClick();
  // The phone number comes from the sheet and the postal name is untouched.
  EXPECT_EQ(J(Sor(QString("select SZLANEV, TELEFON, POSNEV, BUILDNO from UGYFEL where ID=%1").arg(a))), J({"Alfa", "+36 1 111", "Posta", "1"}));
  // The other user's value stays. The raised BUILDNO shows that the record is no longer the one
  // that was read.
  EXPECT_EQ(J(Sor(QString("select TELEFON from UGYFEL where ID=%1").arg(b))), J({"más"}));
}

TEST_F(Import, ProductCellsPricesAndVatKeys) {
  // Turns a repeated product name into an error that drops the row. Row 4 repeats row 2 of the
  // same sheet, so staged names count as well as stored ones.
  ASSERT_TRUE(BeallitasIr("Azonos terméknév tiltás", "1"));
  const int kulcs27 = Szam(mc(), "select min(ID) from AFAKULCS where KULCS=27");
  ASSERT_GT(kulcs27, 0);
  // Row 5 names its VAT key by this short name instead of a rate.
  const QString rovid27 = Sor(QString("select ROVIDNEV from AFAKULCS where ID=%1").arg(kulcs27)).value(0);
  xls::Workbook wb;
  xls::Worksheet& s = wb.sheet();
  // name, unit, net, VAT, group
  s.setText("A2", "Kávé");     s.setText("B2", "kg");  s.setNumber("C2", 1000);       s.setNumber("D2", 0.27);   s.setText("E2", "Ital");
  // The blank separates thousands and the comma decimals. 1234.4 is rounded to 1234 because unit
  // prices have no decimals in this session.
  s.setText("A3", "Tea");      s.setText("B3", "db");  s.setText("C3", "1 234,4");    s.setNumber("D3", 27);     s.setText("E3", "Ital");
  s.setText("A4", "Kávé");     s.setText("B4", "db");  s.setNumber("C4", 5);          s.setNumber("D4", 27);
  // The price is over the limit, so the row is kept with a price of 0 and the log names the row
  // instead of a cell.
  s.setText("A5", "Cukor");    s.setText("B5", "db");  s.setNumber("C5", 2e11);       s.setText("D5", rovid27);
  // An unknown VAT key drops the row, unlike a price that is too large.
  s.setText("A6", "Só");       s.setText("B6", "db");  s.setNumber("C6", 5);          s.setText("D6", "nincs ilyen");
  // Both faults are logged, but it is the missing unit that costs the row; an unreadable price
  // alone does not.
  s.setText("A7", "Liszt");    s.setText("B7", "");    s.setText("C7", "öt");         s.setNumber("D7", 27);
  s.setText("A8", "Bors");     s.setText("B8", "csomagolás"); s.setNumber("C8", 10);  s.setNumber("D8", 27);
  testsupport::DialogGuard d;
  TTermekImportForm f('U');
  // The VAT column takes a fraction, a whole percentage or a short name: 0.27, 27 and the name in
  // D5 all find the same key.
  Beolvas(f, Fajl(wb), 2, 8, {{"MEGNEVEZES", "A"}, {"MEE", "B"}, {"NETTOAR", "C"}, {"AFAKOD", "D"}, {"TCSOP1", "E"}});
  EXPECT_EQ(J(f.Naplo()), J({"Hibás cella (A4): már létező megnevezés!", "A táblázat 4. sora hiba miatt kihagyva!",
                                    "Hibás sor (5): túl nagy egységár!",
                                    "Hibás cella (D6): hiányzó/érvénytelen ÁFA kulcs megnevezés!",
                                    "A táblázat 6. sora hiba miatt kihagyva!",
                                    "Hibás cella (B7): hiányzó/érvénytelen mennyiségi egység!",
                                    "Hibás cella (C7): hiányzó/érvénytelen nettó egységár!",
                                    "A táblázat 7. sora hiba miatt kihagyva!",
                                    "Csonkított cella (B8): 5 betűnél hosszabb mennyiségi egység!"}));
  Beemel(f, *d);
  const QString sql = "select t.MEE, t.NETTOAR, t.BRUTTOAR, t.AFAKOD, coalesce(c.MEGNEVEZES,'-') from TERMEK t "
                      "left join CSOPORTOK c on c.ID=t.CSOPORT1 and c.TIPUS='T' where t.MEGNEVEZES='%1'";
  const QString k = QString::number(kulcs27);
  EXPECT_EQ(J(Sor(sql.arg("Kávé"))), J({"kg", "1000", "1270", k, "Ital"}));
  // 1234 * 1.27 = 1567.18, rounded to 1567.
  EXPECT_EQ(J(Sor(sql.arg("Tea"))), J({"db", "1234", "1567", k, "Ital"}));
  EXPECT_EQ(J(Sor(sql.arg("Cukor"))), J({"db", "0", "0", k, "-"}));
  // The unit is cut to five characters, and 12.7 is rounded to 13.
  EXPECT_EQ(J(Sor(sql.arg("Bors"))), J({"csoma", "10", "13", k, "-"}));
  // Seven rows less the dropped 4, 6 and 7.
  EXPECT_EQ(Szam(mc(), "select count(*) from TERMEK"), 4);
  EXPECT_EQ(Szam(mc(), "select count(*) from CSOPORTOK where TIPUS='T' and MEGNEVEZES='Ital'"), 1);
}

TEST_F(Import, ProductWithoutPriceColumnsAndAGrossOnlyColumn) {
  // The key marked as default, or 0 when none is; the check below then expects the lowest ID.
  const int alap = Szam(mc(), "select coalesce(min(ID),0) from AFAKULCS where ALAPERTELMEZETT='T'");
  const int kulcs27 = Szam(mc(), "select min(ID) from AFAKULCS where KULCS=27");
  xls::Workbook wb;
  // One sheet serves all three readings; which cells count depends on the columns mapped each
  // time.
  wb.sheet().setText("A2", "Szolgáltatás");
  wb.sheet().setNumber("B2", 1270);
  wb.sheet().setNumber("C2", 27);
  testsupport::DialogGuard d;
  {
    TTermekImportForm f('U');
    Beolvas(f, Fajl(wb), 2, 2, {{"MEGNEVEZES", "A"}});
    // Columns that are not mapped are filled with defaults silently, whereas an empty cell in a
    // mapped unit or price column is logged.
    EXPECT_TRUE(f.Naplo().isEmpty()) << f.Naplo().join('|').toStdString();
    Beemel(f, *d);
  }
  EXPECT_EQ(J(Sor("select MEE, NETTOAR, BRUTTOAR, AFAKOD from TERMEK")), J({"db", "0", "0", QString::number(alap ? alap : Szam(mc(), "select min(ID) from AFAKULCS"))}));
  // Clears the table so that the next query sees just its own product.
  ASSERT_TRUE(mc().exec("delete from TERMEK"));
  {
    TTermekImportForm f('U');
    Beolvas(f, Fajl(wb), 2, 2, {{"MEGNEVEZES", "A"}, {"BRUTTOAR", "B"}, {"AFAKOD", "C"}});
    Beemel(f, *d);
  }
  // The net is worked back from the gross: 1270 / 1.27 = 1000.
  EXPECT_EQ(J(Sor("select NETTOAR, BRUTTOAR, AFAKOD from TERMEK")), J({"1000", "1270", QString::number(kulcs27)}));
  // With the name ban on, a name another user saved after the reading stops the whole write.
  ASSERT_TRUE(mc().exec("delete from TERMEK"));
  ASSERT_TRUE(BeallitasIr("Azonos terméknév tiltás", "1"));
  {
    TTermekImportForm f('U');
    // Mapping the group to column B makes 1270 a group name, which lets the last check see whether
    // the group was rolled back.
    Beolvas(f, Fajl(wb), 2, 2, {{"MEGNEVEZES", "A"}, {"TCSOP1", "B"}});
    // Saved after the reading, so only the check during the write can catch it. The small initial
    // shows that the comparison ignores case.
    Termek("szolgáltatás", 1, 1, kulcs27);
    d->expectMessage("Figyelmeztetés", "Már létező megnevezés!");
    Beemel(f, *d, false);
  }
  // What remains is the other user's product.
  EXPECT_EQ(Szam(mc(), "select count(*) from TERMEK"), 1);
  EXPECT_EQ(Szam(mc(), "select count(*) from CSOPORTOK where MEGNEVEZES='1270'"), 0);
}

TEST_F(Import, ProductUpdateByCodeAndAFailedWriteLeavesEverythingAsItWas) {
  const int a = Termek("Kávé", 100, 127, 1, false, "K1");
  // Two products share the code K2, so row 3 cannot be tied to one of them.
  Termek("Tea", 50, 64, 1, false, "K2");
  Termek("Tea zöld", 50, 64, 1, false, "K2");
  const int kulcs27 = Szam(mc(), "select min(ID) from AFAKULCS where KULCS=27");
  // Puts the products on a key whose rate is known to be 27, whatever ID it has.
  ASSERT_TRUE(mc().exec(QString("update TERMEK set AFAKOD=%1").arg(kulcs27)));
  xls::Workbook wb;
  xls::Worksheet& s = wb.sheet();
  s.setText("A2", "K1");  s.setNumber("B2", 200);  s.setText("C2", "Új csoport");
  s.setText("A3", "K2");  s.setNumber("B3", 70);
  s.setText("A4", "K9");  s.setNumber("B4", 70);
  testsupport::DialogGuard d;
  {
    TTermekImportForm f('M');
    f.show();
    // Chooses the kind of identifier, here one that matches the K codes, before Beolvas leaves the
    // first page.
    f.TermekAzonCombo->setCurrentIndex(2);
    // Row 5 is empty and stands for a missing identifier.
    Beolvas(f, Fajl(wb), 2, 5, {{"NETTOAR", "B"}, {"TCSOP1", "C"}}, "A");
    EXPECT_EQ(J(f.Naplo()), J({"Hibás cella (A3): rossz (több termékre mutató) azonosító!",
                                      "A táblázat 3. sora hiba miatt kihagyva!",
                                      "Hibás cella (A4): azonosító alapján nem található termék!",
                                      "A táblázat 4. sora hiba miatt kihagyva!",
                                      "Hibás cella (A5): hiányzó/érvénytelen termék azonosító mező!",
                                      "A táblázat 5. sora hiba miatt kihagyva!"}));
    // The product's VAT key is deleted before the write: the import stops, the new group goes too.
    ASSERT_TRUE(mc().exec(QString("update AFAKULCS set ID=ID+1000 where ID=%1").arg(kulcs27)));
    d->expectMessage("Figyelmeztetés", "Az ÁFA kulcs nem található meg az ÁFA törzsben!");
    Beemel(f, *d, false);
    EXPECT_EQ(f.Oldal(), 3);
    // The price and the group are as before, although the row itself was valid.
    EXPECT_EQ(J(Sor(QString("select NETTOAR, CSOPORT1 from TERMEK where ID=%1").arg(a))), J({"100", "0"}));
    EXPECT_EQ(Szam(mc(), "select count(*) from CSOPORTOK where MEGNEVEZES='Új csoport'"), 0);
    // Gives the key its old ID back, so the product's reference is good again and the retry can
    // succeed.
    ASSERT_TRUE(mc().exec(QString("update AFAKULCS set ID=%1 where ID=%2").arg(kulcs27).arg(kulcs27 + 1000)));
    // Retried on the same page it goes through: only the net price (and the gross from it) change.
    Beemel(f, *d);
  }
  // 200 * 1.27 = 254. The name and unit, which were not mapped, keep their values. The plain join
  // would return no row if the group were missing.
  EXPECT_EQ(J(Sor(QString("select t.MEGNEVEZES, t.MEE, t.NETTOAR, t.BRUTTOAR, c.MEGNEVEZES, t.BUILDNO from TERMEK t join CSOPORTOK c "
                        "on c.ID=t.CSOPORT1 where t.ID=%1").arg(a))), J({"Kávé", "db", "200", "254", "Új csoport", "1"}));
}

TEST_F(Import, FormulasDatesLongTextsAndTheLastRowOfTheFormat) {
  xls::Workbook wb;
  xls::Worksheet& s = wb.sheet();
  // name, net price, remark
  s.setText("A2", "Képlet");       ASSERT_TRUE(s.setFormula("B2", "SUM(D2:E2)")); s.setNumber("D2", 40); s.setNumber("E2", 60);
  // The same kind of cell is read in two ways: column A gives a date as text, while in column B 10
  // January 1900 is day number 10 and so a price of 10.
  s.setDate("A3", QDate(2024, 3, 5)); s.setDate("B3", QDate(1900, 1, 10));
  // The name is cut at 100 characters but the remark must come through whole.
  s.setText("A4", QString(10000, 'h')); s.setText("B4", "2024.03.05."); s.setText("C4", QString(10000, 'm'));
  s.setText("A65536", "Utolsó");   s.setText("B65536", "  1 000 ");
  testsupport::DialogGuard d;
  TTermekImportForm f('U');
  // 65536 is the last row an XLS sheet can have, so an off-by-one at the end of the range would
  // lose "Utolsó".
  Beolvas(f, Fajl(wb), 2, 65536, {{"MEGNEVEZES", "A"}, {"NETTOAR", "B"}, {"MEGJEGYZES", "C"}});
  // A formula gives its stored result; a date cell is a day number in a price and a date in a
  // text; a date typed as text is no price; rows 5 to 65535 hold nothing.
  const QStringList naplo = f.Naplo();
  // Only the first lines are compared one by one, since the log goes on for tens of thousands of
  // empty rows.
  EXPECT_EQ(naplo.value(0).toStdString(), "Csonkított cella (A4): 100 betűnél hosszabb megnevezés!");
  EXPECT_EQ(naplo.value(1).toStdString(), "Hibás cella (B4): hiányzó/érvénytelen nettó egységár!");
  EXPECT_EQ(naplo.value(2).toStdString(), "Hibás cella (A5): hiányzó/érvénytelen megnevezés!");
  // Rows 5 to 65535 make 65535 - 4 = 65531 skipped rows; row 4 is kept in spite of its two faults.
  EXPECT_EQ(naplo.filter("kihagyva").size(), 65531);
  Beemel(f, *d);
  EXPECT_EQ(J(Sor("select NETTOAR from TERMEK where MEGNEVEZES='Képlet'")), J({"100"}));
  // The product is found by its price of 10, because its name depends on the short date format in
  // use.
  const QString datum = Szoveg(mc(), "select MEGNEVEZES from TERMEK where NETTOAR=10");
  EXPECT_EQ(datum.toStdString(), QDate(2024, 3, 5).toString(RovidDatumFormatum()).toStdString());
  EXPECT_EQ(Szam(mc(), "select length(MEGJEGYZES) from TERMEK where MEGNEVEZES like 'hhh%'"), 10000);
  // The blanks around and inside "  1 000 " are dropped.
  EXPECT_EQ(J(Sor("select NETTOAR from TERMEK where MEGNEVEZES='Utolsó'")), J({"1000"}));
}

TEST_F(Import, OpenersAndAWorkbookOfAnotherWriter) {
  // The openers have to be registered before a window can be opened by its name below.
  TermekAblakokRegisztralasa();
  const QString py = "/usr/bin/python3";
  const QString fajl = dir_.filePath("xlwt.xls");
  const QString script =
      "import sys, xlwt\n"
      "wb = xlwt.Workbook(encoding='utf-8'); s = wb.add_sheet('Munka1')\n"
      "pct = xlwt.easyxf(num_format_str='0.00%')\n"
      "s.write(1, 0, 'Árvíztűrő Kft.'); s.write(1, 1, 0.125, pct); s.write(1, 2, 'Sor1\\nSor2')\n"
      "s.write(2, 0, 'Gamma'); s.write(2, 1, 7)\n"
      "s.write_merge(3, 3, 0, 1, 'Egyesített')\n"
      "wb.save(sys.argv[1])\n";
  QProcess p;
  // With -c the first argument after the script becomes sys.argv[1], the path to save to. Rows and
  // columns count from 0 in xlwt, so write(1, 0) fills A2.
  p.start(py, {"-c", script, fajl});
  // Skips when Python cannot be started, takes over 20 seconds or ends with an error, so the rest
  // runs only on a finished workbook.
  if (!p.waitForFinished(20000) || p.exitCode() != 0) GTEST_SKIP() << "python3-xlwt is not installed";
  testsupport::DialogGuard d;
  // The callback is queued first and runs while the window is open, because the opening call below
  // returns only after the window has closed.
  d->window([&](QDialog& w) {
    // A cast to a reference throws if some other window came up, so a wrong opener cannot pass
    // unnoticed.
    auto& f = dynamic_cast<TPartnerImportForm&>(w);
    f.EditXLSFile->setText(fajl);
    // Only the last row is set; the first keeps the value the wizard proposes.
    f.EditZaroSor->setText("4");
    f.TovabbBtnClick();
    f.OszlopCombo("SZLANEV")->setCurrentText("A");
    f.OszlopCombo("KEDVEZMENY")->setCurrentText("B");
    f.OszlopCombo("MEGJEGYZESSZLA")->setCurrentText("C");
    f.TovabbBtnClick();
    // The merged cells' value stands in their first cell; the others hold nothing.
    EXPECT_EQ(J(f.Naplo()), J({"Hibás cella (B4): hiányzó/érvénytelen kedvezményérték!"}));
    Beemel(f, *d);
  });
  // The opener returns true after a completed import; the rejected window at the end gives false.
  EXPECT_EQ(ParameteresAblakMegnyitas("PartnerImportForm", nullptr, {"U"}).toBool(), true);
  // 0.125 in a percent format is a discount of 12.5, while the plain 7 in the next check stays 7.
  EXPECT_EQ(J(Sor("select KEDVEZMENY, MEGJEGYZESSZLA from UGYFEL where SZLANEV='Árvíztűrő Kft.'")), J({"12.5", "Sor1\nSor2"}));
  EXPECT_EQ(J(Sor("select KEDVEZMENY from UGYFEL where SZLANEV='Gamma'")), J({"7"}));
  // The merged row is kept, and its missing discount becomes 0.
  EXPECT_EQ(J(Sor("select KEDVEZMENY from UGYFEL where SZLANEV='Egyesített'")), J({"0"}));
  d->window([](QDialog& w) { w.reject(); });
  EXPECT_EQ(ParameteresAblakMegnyitas("TermekImportForm", nullptr, {"M"}).toBool(), false);
}

}  // namespace
