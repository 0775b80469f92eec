// Filter fragments, check-list groups and the invoice filter record, with every SQL text run on
// the test engine against a small set of invoices.
#include <QListWidget>

#include "core/rtfszoveg.h"
#include "invoicing/szurescommon.h"
#include "tests/invoicing/szamla_fixture.h"
#include "tests/support/scripteddialogs.h"

namespace {

// Builds filter fragments with the Szures functions, runs them as SQL on invoices each test
// inserts, and compares the rows found and the Hungarian description. A builder appends conditions
// to one string list and wording to another and returns whether it had anything to add, so lists
// reused for a second query are cleared first. The conditions begin with AND and are joined behind
// a where clause that already holds a term. SzamlaSzuro extends the fixture with seven linked
// invoices and a reset filter record, which its tests change field by field.
class Szures : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    // The default locale decides how typed numbers are read and shown: the cases below type a
    // decimal comma, as in -2,5.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
  }
  void TearDown() override {
    // The default locale belongs to the whole process, so it goes back to C here; otherwise later
    // tests in the same run would inherit Hungarian formats.
    QLocale::setDefault(QLocale::c());
    SzamlaTest::TearDown();
  }
};

// Only text that is a plain number becomes a bound. Blanks around it are dropped, and a bound that
// is empty or not a number adds no condition, so typed text such as "1; drop table szamla" or
// "1e3" does not reach the SQL.
TEST_F(Szures, NumberRangesAndTheirDescriptions) {
  struct Eset {
    const char *also, *felso;
    QStringList sql;
    // Null marks a case in which both bounds are refused: the call must return false and leave
    // both lists empty.
    const char* leiras;
  };
  // Two bounds give two conditions but one description: " 5 " and "10" become x>=5 and x<=10,
  // described as "k 5 - 10,". The comma of "-2,5" turns into a point in the SQL and stays a comma
  // in the description.
  for (const Eset& e : {Eset{"5", "", {" AND x>=5"}, "k nagyobb egyenlő, mint 5,"},
                        Eset{" 5 ", "10", {" AND x>=5", " AND x<=10"}, "k 5 - 10,"},
                        Eset{"", "10", {" AND x<=10"}, "k kisebb egyenlő, mint 10,"},
                        Eset{"-2,5", "", {" AND x>=-2.5"}, "k nagyobb egyenlő, mint -2,5,"},
                        Eset{"1; drop table szamla", "", {}, nullptr}, Eset{"  ", "", {}, nullptr},
                        Eset{"1e3", "--1", {}, nullptr}}) {
    QStringList sql, leiras;
    const bool van = SzuresSzamTartomany(sql, leiras, e.also, e.felso, "x", "k");
    EXPECT_EQ(van, e.leiras != nullptr) << e.also;
    EXPECT_EQ(sql, e.sql) << e.also;
    EXPECT_EQ(leiras, e.leiras ? QStringList{QString::fromUtf8(e.leiras)} : QStringList()) << e.also;
  }
}

// Mode 0 matches the beginning, 1 and 3 the whole value, and 2 any part. The user's * and ? are
// wildcards, while %, _ and backslash, which LIKE treats specially, must match only themselves.
TEST_F(Szures, TextModesQuoteEveryValueAndFindWhatTheUserMeant) {
  SzamlaSor s;
  for (const char* nev : {"O'Brien Kft.", "Alfa Béta", "Aranyalma", "50% Bt.", "x_y", "back\\slash", "Béta Zrt."}) {
    // The number is taken from the current row count, so each row gets its own: with no invoice
    // yet it is 2024/00001, after six it is 2024/00007.
    s.szam = QStringLiteral("2024/%1").arg(Szam(mc(), "select count(*) from szamla") + 1, 5, 10, QChar('0'));
    s.ugyfelnev = QString::fromUtf8(nev);
    Szamla(s);
  }
  struct Eset {
    const char* ertek;
    int mod;
    QStringList talalt;
  };
  // The names are chosen so that an unescaped character shows: a bare % in mode 2 would match all
  // seven rows instead of "50% Bt." alone, and a bare _ would do the same. The wildcard case "a*a"
  // needs an a first and another later on, which "Alfa Béta" and "Aranyalma" have.
  for (const Eset& e : {Eset{"O'Brien Kft.", 1, {"O'Brien Kft."}}, Eset{"o'brien kft.", 3, {"O'Brien Kft."}},
                        Eset{"a*a", 0, {"Alfa Béta", "Aranyalma"}}, Eset{"béta", 2, {"Alfa Béta", "Béta Zrt."}},
                        Eset{"50%", 0, {"50% Bt."}}, Eset{"%", 2, {"50% Bt."}}, Eset{"_", 2, {"x_y"}},
                        Eset{"\\", 2, {"back\\slash"}}, Eset{"a?f", 2, {"Alfa Béta"}}, Eset{"x?y", 0, {"x_y"}},
                        Eset{"'; drop table szamla; --", 2, {}}, Eset{"'; drop table szamla; --", 1, {}}}) {
    QStringList sql, leiras;
    ASSERT_TRUE(SzuresSzoveg(sql, leiras, QString::fromUtf8(e.ertek), e.mod, "sz.ugyfelnev", "a partner neve"));
    // The term sz.id>0 is there so that the fragments, which start with AND, can follow it
    // directly.
    const QStringList nevek =
        Oszlop(mc(), "select sz.ugyfelnev from szamla sz where sz.id>0 " + sql.join(' ') + " order by sz.ugyfelnev");
    QStringList vart;
    for (const QString& v : e.talalt) vart << v;
    std::sort(vart.begin(), vart.end(), [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    // Compared as sets, because the database collation and the locale's order need not agree on
    // names with accents or signs.
    EXPECT_EQ(QSet<QString>(nevek.begin(), nevek.end()), QSet<QString>(vart.begin(), vart.end())) << e.ertek;
  }
  // All seven rows are still there, so the values holding a quote and a drop statement were
  // handled as text to search for.
  EXPECT_EQ(Szam(mc(), "select count(*) from szamla"), 7);

  // The calls share one pair of lists on purpose: the descriptions must come out in the order of
  // the calls.
  QStringList sql, leiras;
  SzuresSzoveg(sql, leiras, "Al", 0, "c", "a név");
  SzuresSzoveg(sql, leiras, "ma", 2, "c", "a név");
  SzuresSzoveg(sql, leiras, "X", 1, "c", "a név");
  // The mode numbers differ here: 1 means "contains" for SzuresSzovegResz but the whole value for
  // SzuresSzoveg, as the two descriptions show.
  SzuresSzovegResz(sql, leiras, "Y", 1, "c", "a megjegyzés");
  EXPECT_EQ(leiras, QStringList({"a név \"Al\" részlettel kezdődik,", "a név \"ma\" részletet tartalmazza,",
                                 "a név: \"X\" ,", "a megjegyzés \"Y\" részletet tartalmazza,"}));
  EXPECT_FALSE(SzuresSzoveg(sql, leiras, "", 0, "c", "a név"));
  // Still the four fragments of the calls above; the empty value added none.
  EXPECT_EQ(sql.size(), 4);
}

TEST_F(Szures, DateRangesIncludeBothDays) {
  SzamlaSor s;
  for (int nap : {4, 5, 6, 7}) {
    s.szam = QStringLiteral("2024/0000%1").arg(nap);
    s.kelt = QDate(2024, 3, nap);
    Szamla(s);
  }
  // The invoice of the last day gets a time of 15:30. A plain comparison with 6 March at midnight
  // would lose it, so this row proves that the upper bound covers the whole day.
  ASSERT_TRUE(mc().exec("update szamla set kelt=" + SQLDatumIdo(QDateTime(QDate(2024, 3, 6), QTime(15, 30))) +
                        " where szamlaszam='2024/00006'"));
  QStringList sql, leiras;
  // An invalid QDate stands for an open end; with both ends open there is nothing to filter.
  EXPECT_FALSE(SzuresDatumTartomany(sql, leiras, "sz.kelt", QDate(), QDate(), "a számla kelte"));
  ASSERT_TRUE(SzuresDatumTartomany(sql, leiras, "sz.kelt", QDate(2024, 3, 5), QDate(2024, 3, 6), "a számla kelte"));
  EXPECT_EQ(Szamok(sql), QStringList({"2024/00005", "2024/00006"}));
  // The dates in the expected text are replaced by the program's own short format, so the check
  // holds whatever RovidDatumFormatum returns.
  EXPECT_EQ(leiras, QStringList{"a számla kelte 2024. 03. 05. - 2024. 03. 06.,"}
                        .replaceInStrings("2024. 03. 05.", QDate(2024, 3, 5).toString(RovidDatumFormatum()))
                        .replaceInStrings("2024. 03. 06.", QDate(2024, 3, 6).toString(RovidDatumFormatum())));
  // Without clearing, the 5 to 6 March conditions would still apply and narrow the next query.
  sql.clear();
  leiras.clear();
  SzuresDatumTartomany(sql, leiras, "sz.kelt", QDate(), QDate(2024, 3, 5), "k");
  EXPECT_EQ(Szamok(sql), QStringList({"2024/00004", "2024/00005"}));
  EXPECT_TRUE(leiras[0].endsWith(" dátumig,"));
  sql.clear();
  leiras.clear();
  SzuresDatumTartomany(sql, leiras, "sz.kelt", QDate(2024, 3, 7), QDate(), "k");
  EXPECT_EQ(Szamok(sql), QStringList({"2024/00007"}));
  EXPECT_TRUE(leiras[0].endsWith(" dátumtól,"));
}

// Follows a check list both ways: table rows into the array and the widget, ticks from the widget
// back into the array, and ticked entries into a condition. The array is what the condition is
// built from, so ticks in the widget count only after SzuresCsopAllapotOlvas.
TEST_F(Szures, CheckListGroupsFromTheDatabaseAndIntoSql) {
  ASSERT_TRUE(mc().exec("insert into CSOPORTOK (MEGNEVEZES,TIPUS) values ('Nagyker','P')"));
  ASSERT_TRUE(mc().exec("insert into CSOPORTOK (MEGNEVEZES,TIPUS) values ('Bolt','P')"));
  ASSERT_TRUE(mc().exec("insert into CSOPORTOK (MEGNEVEZES,TIPUS,TOROLT) values ('Régi','P','T')"));
  ASSERT_TRUE(mc().exec("insert into CSOPORTOK (MEGNEVEZES,TIPUS) values ('Áru','T')"));
  TSzuresCsopArray tomb;
  QListWidget lista;
  // Of the four rows, "Régi" fails on torolt and "Áru" on tipus. The remaining two come in name
  // order, not insertion order, and "(Üres)" with the value 0 closes the list, which makes three
  // entries.
  SzuresCsopSQLbol("CSOPORTOK", "torolt is null and tipus='P'", "", "ID", "MEGNEVEZES", tomb, &lista, true);
  ASSERT_EQ(tomb.size(), 3);
  EXPECT_EQ(tomb[0].Felirat, "Bolt");
  EXPECT_EQ(tomb[2].Ertek, "0");
  EXPECT_EQ(tomb[2].Felirat, "(Üres)");
  ASSERT_EQ(lista.count(), 3);
  EXPECT_EQ(lista.item(1)->text(), "Nagyker");

  // Nothing ticked: no condition, however many entries.
  QStringList sql, leiras;
  EXPECT_FALSE(SzuresCsopFeltetel(sql, leiras, tomb, "u.csoport1", "a partnercsoport"));
  EXPECT_TRUE(sql.isEmpty() && leiras.isEmpty());

  // The generated ids are read from the entries, since those are the values the condition will
  // compare.
  const int bolt = tomb[0].Ertek.toInt();
  const int nagyker = tomb[1].Ertek.toInt();
  const int u1 = Ugyfel("Egy"), u2 = Ugyfel("Kettő"), u3 = Ugyfel("Három");
  ASSERT_TRUE(mc().exec(QString("update UGYFEL set CSOPORT1=%1 where ID=%2").arg(bolt).arg(u1)));
  ASSERT_TRUE(mc().exec(QString("update UGYFEL set CSOPORT1=%1 where ID=%2").arg(nagyker).arg(u2)));
  SzamlaSor s;
  // The third partner is left without a group. The invoice number ends in the partner's id, so the
  // expected numbers can be built from the ids.
  for (int u : {u1, u2, u3}) {
    s.szam = QString("2024/0000%1").arg(u);
    s.ugyfel = u;
    Szamla(s);
  }
  // Only "(Üres)": three lines, partners without a group.
  lista.item(2)->setCheckState(Qt::Checked);
  SzuresCsopAllapotOlvas(tomb, &lista);
  ASSERT_TRUE(SzuresCsopFeltetel(sql, leiras, tomb, "u.csoport1", "a partnercsoport"));
  // The condition is spread over several list items, brackets included, so the items only make
  // valid SQL when joined in order.
  EXPECT_EQ(sql, QStringList({" AND (", "u.csoport1 = '0' ", ")"}));
  EXPECT_EQ(leiras, QStringList{"a partnercsoport \"(Üres)\","});
  // The second argument of Szamok is given where conditions refer to the partner alias u.
  EXPECT_EQ(Szamok(sql, true), QStringList({QString("2024/0000%1").arg(u3)}));

  // Inverting turns "only (Üres)" into "Bolt" and "Nagyker". The widget alone has changed, hence
  // the second read into the array.
  ListaInvertal(&lista);
  SzuresCsopAllapotOlvas(tomb, &lista);
  sql.clear();
  leiras.clear();
  SzuresCsopFeltetel(sql, leiras, tomb, "u.csoport1", "a partnercsoport");
  EXPECT_EQ(leiras, QStringList{"a partnercsoport \"Bolt\", \"Nagyker\","});
  EXPECT_EQ(Szamok(sql, true).size(), 2);

  // Kept ticks move into a refilled list by value; the list shows them.
  TSzuresCsopArray uj;
  // With no widget given, only the array is filled.
  SzuresCsopSQLbol("CSOPORTOK", "torolt is null and tipus='P'", "", "ID", "MEGNEVEZES", uj, nullptr, true);
  SzuresCsopAtvesz(tomb, uj);
  EXPECT_TRUE(uj[0].Bejelolt && uj[1].Bejelolt && !uj[2].Bejelolt);
  QListWidget masik;
  // The entries must be in the widget before the ticks are written to it, so SzuresCsopListaba
  // comes first.
  SzuresCsopListaba(uj, &masik);
  SzuresCsopAllapotIr(uj, &masik);
  EXPECT_EQ(masik.item(1)->checkState(), Qt::Checked);
  EXPECT_EQ(masik.item(2)->checkState(), Qt::Unchecked);
  ListaMindBejelol(&masik);
  EXPECT_EQ(masik.item(2)->checkState(), Qt::Checked);
  EXPECT_TRUE(SzuresCsopUres({}));

  // A failing query leaves no entries.
  SzuresCsopSQLbol("NINCSILYEN", "", "", "ID", "MEGNEVEZES", uj, &masik, true);
  // Both held three entries before this call, so the failing query has to empty them and may not
  // leave the old choice standing.
  EXPECT_TRUE(uj.isEmpty());
  EXPECT_EQ(masik.count(), 0);
}

// The value "NULL" is special: it turns into "is NULL" instead of a quoted comparison, which could
// not match a row without a user name. The first invoice has none, the second has a name with a
// quote in it, and the third belongs to the unticked user.
TEST_F(Szures, AdministratorTickedInTheUserListMeansNoUserName) {
  SzamlaSor s;
  s.szam = "2024/00001";
  Szamla(s);
  s.szam = "2024/00002";
  s.felhasznalo = "o'kata";
  Szamla(s);
  s.szam = "2024/00003";
  s.felhasznalo = "bela";
  Szamla(s);
  const TSzuresCsopArray tomb{{"NULL", "Rendszergazda", true}, {"o'kata", "Kata", true}, {"bela", "Béla", false}};
  QStringList sql, leiras;
  ASSERT_TRUE(SzuresCsopFeltetel(sql, leiras, tomb, "sz.felhasznalonev", "a felhasználó neve"));
  // Item 0 opens the bracket, so the first ticked entry is item 1; its OR links it to the one for
  // o'kata.
  EXPECT_EQ(sql[1], "sz.felhasznalonev is NULL OR");
  EXPECT_EQ(Szamok(sql), QStringList({"2024/00001", "2024/00002"}));
}

// A remark may be stored as rich text or as plain text, and one search has to find both. Mode 1
// means "contains" here and 0 "begins with".
TEST_F(Szures, RichTextRemarksAreSearchedInTheirText) {
  SzamlaSor s;
  s.szam = "2024/00001";
  const int a = Szamla(s);
  s.szam = "2024/00002";
  const int b = Szamla(s);
  s.szam = "2024/00003";
  Szamla(s);
  const QString rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                      "\\f0\\fs20 Sz\\'e1ll\\'edt\\'e1s a {\\b rakt\\'e1rb\\'f3l}\\par Fizet\\u337?s k\\'e9s\\'f5bb}";
  EXPECT_EQ(RtfSimaSzoveg(rtf), QString::fromUtf8("Szállítás a raktárból\nFizetős később"));
  // The codes are full of quotes and backslashes, so the text has to go through SQLSzoveg to stay
  // one literal.
  ASSERT_TRUE(mc().exec("update szamla set felsomegjegyzes='" + SQLSzoveg(rtf) + "' where id=" + QString::number(a)));
  ASSERT_TRUE(mc().exec("update szamla set felsomegjegyzes='Raktárból szállítva' where id=" + QString::number(b)));
  QStringList sql, leiras;
  ASSERT_TRUE(SzuresRTFSzoveg(sql, leiras, "RAKTÁRBÓL", 1, "szamla", "sz.felsomegjegyzes", "a felső megjegyzés"));
  EXPECT_EQ(Szamok(sql), QStringList({"2024/00001", "2024/00002"}));
  sql.clear();
  // The rich remark reads "Szállítás a raktárból...", so it contains the word but does not begin
  // with it; only the plain one is left.
  ASSERT_TRUE(SzuresRTFSzoveg(sql, leiras, "raktárból", 0, "szamla", "sz.felsomegjegyzes", "a felső megjegyzés"));
  EXPECT_EQ(Szamok(sql), QStringList({"2024/00002"}));
  sql.clear();
  // A search without a hit still counts as a filter: it returns true and its condition must select
  // no invoice, rather than drop out and let all through.
  ASSERT_TRUE(SzuresRTFSzoveg(sql, leiras, "nincs ilyen", 1, "szamla", "sz.felsomegjegyzes", "k"));
  EXPECT_TRUE(Szamok(sql).isEmpty());
  EXPECT_EQ(leiras.last(), "k \"nincs ilyen\" részletet tartalmazza,");
  sql.clear();
  // If the table cannot be read, the call returns false and adds no half-built condition.
  EXPECT_FALSE(SzuresRTFSzoveg(sql, leiras, "x", 1, "nincsilyen", "sz.felsomegjegyzes", "k"));
  EXPECT_TRUE(sql.isEmpty());
}

// Shared ground for the tests of the whole filter record. Invoices are linked by hivatkozas, with
// jelzo S for a storno and H for a correction. Tests set fields of a_ and call Futtat, which
// returns the matching numbers and keeps the description in leiras_.
class SzamlaSzuro : public Szures {
 protected:
  void SetUp() override {
    Szures::SetUp();
    // Due dates are counted from today, so an invoice stays due, overdue or open whatever day the
    // test runs.
    const QDate ma = QDate::currentDate();
    // 1 ordinary open, due today; 2 cancelled by 3; 4 corrected by 5; 6 parked draft of a storno of 7.
    SzamlaSor s;
    s.esedekes = ma;
    s.szam = "A2024/00001";
    Szamla(s);
    s.szam = "A2024/00002";
    s.esedekes = ma.addDays(-10);
    // Paid 12 days ago and due 10 days ago, so settled two days early.
    s.kiegyenlites = ma.addDays(-12);
    s.kiegyenlitve = 1270;
    Szamla(s);
    // The record is reused between inserts; starting afresh keeps the settlement of invoice 2 out
    // of the storno.
    s = SzamlaSor{};
    s.szam = "A2024/00003";
    s.jelzo = "S";
    s.hivatkozas = "A2024/00002";
    s.brutto = s.fizetendo = -1270;
    s.kiegyenlitve = -1270;
    s.kiegyenlites = ma;
    s.esedekes = ma;
    Szamla(s);
    s = SzamlaSor{};
    s.szam = "A2024/00004";
    s.esedekes = ma.addDays(-1);
    Szamla(s);
    // The record of 4 is kept, so 5 differs from it only in the fields set below.
    s.szam = "A2024/00005";
    s.jelzo = "H";
    s.hivatkozas = "A2024/00004";
    s.esedekes = ma.addDays(5);
    s.kiegyenlitve = 2000;  // overpaid
    Szamla(s);
    s = SzamlaSor{};
    s.szam = "FELRE-ABC123";
    s.tipus = "F";
    s.jelzo = "S";
    s.hivatkozas = "A2024/00007";
    Szamla(s);
    s = SzamlaSor{};
    s.szam = "A2024/00007";
    s.esedekes = ma.addDays(3);
    s.brutto = 1001;  // payable after cash rounding 1000, paid 1000, no settlement date yet
    s.fizetendo = 1000;
    s.kiegyenlitve = 1000;
    Szamla(s);
    SzamlaSzuroAdatokAlaphelyzet(a_, f_, n_, p_, af_, t_, u_);
  }
  // Both Temp calls run before the conditions are built and must succeed, so each run works from
  // the invoices as they are at that moment, including changes a test made after SetUp.
  QStringList Futtat(bool* van = nullptr) {
    EXPECT_TRUE(StornozottSzamlakTemp());
    EXPECT_TRUE(HelyesbitettSzamlakTemp());
    QStringList sql;
    leiras_.clear();
    const bool v = SzamlaSzuresFeltetelek(sql, leiras_, a_, f_, n_, p_, u_);
    if (van) *van = v;
    return Szamok(sql, true);
  }
  TSzamlaSzuroAdatok a_;
  // f_, n_, p_ and u_ go into the header conditions, af_ and t_ into the line conditions; the
  // reset takes them all.
  TSzuresCsopArray f_, n_, p_, af_, t_, u_;
  QStringList leiras_;
};

TEST_F(SzamlaSzuro, ResetRecordShowsEveryIssuedInvoiceButNoDraft) {
  QStringList sql, leiras;
  // False although a condition was added: the exclusion of drafts is not a choice of the user, so
  // it is neither reported nor described. It takes the seven rows down to six.
  EXPECT_FALSE(SzamlaSzuresFeltetelek(sql, leiras, a_, f_, n_, p_, u_));
  EXPECT_EQ(sql, QStringList{"AND (sz.tipusinfo<>'F') "});
  EXPECT_TRUE(leiras.isEmpty());
  EXPECT_EQ(Futtat().size(), 6);
  EXPECT_EQ(a_.EgysegarFelirat, "Nettó egységár:");
  ASSERT_TRUE(BeallitasIr("Bruttóár használat", "1"));
  // The reset clears the tick but keeps the entry, so a loaded check list need not be read again.
  f_ = {{"1", "Készpénz", true}};
  SzamlaSzuroAdatokAlaphelyzet(a_, f_, n_, p_, af_, t_, u_);
  EXPECT_EQ(a_.EgysegarFelirat, "Bruttó egységár:");
  EXPECT_FALSE(f_[0].Bejelolt);
  EXPECT_EQ(f_.size(), 1);
}

// A cleared flag removes its kind. Invoices 1 and 7 are normal, 3 is a storno of 2, and 5 is a
// correction of 4.
TEST_F(SzamlaSzuro, KindsOfInvoices) {
  struct Eset {
    const char* nev;
    bool normal, ervenytelenito, ervenytelenitett, modosito, modositott;
    QStringList szamok;
    const char* leiras;
  };
  for (const Eset& e : {
           Eset{"no normal", false, true, true, true, true, {"A2024/00002", "A2024/00003", "A2024/00004", "A2024/00005"},
                "számla jellege szerint: érvénytelenítő, érvénytelenített, módosító, módosított,"},
           // The parked storno of 7 does not make 7 a cancelled invoice.
           Eset{"no cancelled", true, true, false, true, true,
                {"A2024/00001", "A2024/00003", "A2024/00004", "A2024/00005", "A2024/00007"}, nullptr},
           Eset{"no storno, no correction", true, false, true, false, true,
                {"A2024/00001", "A2024/00002", "A2024/00004", "A2024/00007"}, nullptr},
           Eset{"no corrected", true, true, true, true, false,
                {"A2024/00001", "A2024/00002", "A2024/00003", "A2024/00005", "A2024/00007"}, nullptr},
       }) {
    SCOPED_TRACE(e.nev);
    a_.Normal = e.normal;
    a_.Ervenytelenito = e.ervenytelenito;
    a_.Ervenytelenitett = e.ervenytelenitett;
    a_.Modosito = e.modosito;
    a_.Modositott = e.modositott;
    bool van = false;
    EXPECT_EQ(Futtat(&van), e.szamok);
    EXPECT_TRUE(van);
    // Cases without a text check the rows alone.
    if (e.leiras) {
      EXPECT_EQ(leiras_, QStringList{QString::fromUtf8(e.leiras)});
    }
  }
}

// Related flags merge in the description: settled in time plus settled late reads "kiegyenlített",
// and open plus overdue reads "kintlévőség". Invoice 7 shows that the amount payable counts: 1000
// paid leaves nothing over against 1000, though its gross is 1001.
TEST_F(SzamlaSzuro, SettlementClasses) {
  struct Eset {
    const char* nev;
    bool hatarido, kesedelmes, kint, lejart, tul;
    QStringList szamok;
    const char* leiras;
  };
  for (const Eset& e : {
           Eset{"settled both ways", true, true, false, false, false, {"A2024/00002", "A2024/00003"},
                "kiegyenlítés szerint: kiegyenlített,"},
           // Due today is not overdue; 7 is paid up to the amount payable, so open, not overpaid.
           Eset{"open, not due", false, false, true, false, false, {"A2024/00001", "A2024/00007"},
                "kiegyenlítés szerint: határidőn belüli kintlévőség,"},
           Eset{"overdue", false, false, false, true, false, {"A2024/00004"},
                "kiegyenlítés szerint: lejárt kintlévőség,"},
           Eset{"overpaid", false, false, false, false, true, {"A2024/00005"}, "kiegyenlítés szerint: túlfizetés,"},
           Eset{"late or open", false, true, true, true, false, {"A2024/00001", "A2024/00004", "A2024/00007"},
                "kiegyenlítés szerint: késedelmesen kiegyenlített, kintlévőség,"},
       }) {
    SCOPED_TRACE(e.nev);
    a_.HataridobenKiegyenlitett = e.hatarido;
    a_.KesedelmesenKiegyenlitett = e.kesedelmes;
    a_.Kintlevoseg = e.kint;
    a_.LejartKintlevoseg = e.lejart;
    a_.Tulfizetes = e.tul;
    EXPECT_EQ(Futtat(), e.szamok);
    EXPECT_EQ(leiras_, QStringList{QString::fromUtf8(e.leiras)});
  }
}

TEST_F(SzamlaSzuro, PartnerByIdOrNameAndTheOtherHeaderFields) {
  const int u = Ugyfel("Vevő Kft.");
  // Only the id changes on invoices 1 and 4; the name on their headers stays.
  ASSERT_TRUE(mc().exec(QString("update szamla set ugyfelid=%1 where szamlaszam in ('A2024/00001','A2024/00004')").arg(u)));
  // Picked from the register: the id alone.
  a_.UgyfelID = u;
  // With an id present the name adds no condition unless UgyfelIDesNev is set, so just the id is
  // described.
  a_.Ugyfelnev = "Vevő Kft.";
  a_.UgyfelnevMod = 3;
  EXPECT_EQ(Futtat(), QStringList({"A2024/00001", "A2024/00004"}));
  EXPECT_EQ(leiras_, QStringList{QString("partner kódja: %1,").arg(u)});
  // The same name typed with mode 3 and no id: exact name.
  a_.UgyfelID = 0;
  EXPECT_EQ(Futtat().size(), 6);
  EXPECT_EQ(leiras_, QStringList{"a partner neve: \"Vevő Kft.\" ,"});
  // Id and name together.
  a_.UgyfelIDesNev = true;
  a_.UgyfelID = u;
  a_.Ugyfelnev = "Más";
  EXPECT_TRUE(Futtat().isEmpty());
  EXPECT_EQ(leiras_.size(), 2);

  SzamlaSzuroAdatokAlaphelyzet(a_, f_, n_, p_, af_, t_, u_);
  // The ranges narrow each other: numbers 2 to 4 leave three invoices, gross from 0 drops storno 3
  // with -1270, and an open amount from 1 drops 2, which is paid.
  a_.SorszamTol = "2";
  a_.SorszamIg = "4";
  a_.BruttoTol = "0";
  a_.KintlevosegTol = "1";
  EXPECT_EQ(Futtat(), QStringList({"A2024/00004"}));
  SzamlaSzuroAdatokAlaphelyzet(a_, f_, n_, p_, af_, t_, u_);
  a_.Szamlaszam = "A2024/0000";
  a_.SzamlaszamMod = 0;
  // For these three fields 0 is a real choice and not "no filter": SzamlaTipus 0 adds one of the
  // four descriptions, and reversing all three finds nothing.
  a_.Nyomtatott = 1;
  a_.Kikuldve = 1;
  a_.SzamlaTipus = 0;
  EXPECT_EQ(Futtat().size(), 6);
  EXPECT_EQ(leiras_.size(), 4);
  a_.SzamlaTipus = 1;
  a_.Nyomtatott = 0;
  a_.Kikuldve = 0;
  EXPECT_TRUE(Futtat().isEmpty());
}

TEST_F(SzamlaSzuro, LineConditions) {
  const int t = Termek("Csavar", 100, 127);
  const int a = Szam(mc(), "select id from szamla where szamlaszam='A2024/00001'");
  const int b = Szam(mc(), "select id from szamla where szamlaszam='A2024/00004'");
  const QString tetel = "insert into SZAMLATETEL (SZAMLAFEJID,TERMEKID,TERMEKNEV,MEE,MENNYISEG,EGYSEGARNETTO,"
                        "EGYSEGARBRUTTO,NETTO,AFA,BRUTTO,AFAKOD,KEDVEZMENY) values (%1,%2,'%3','db',%4,%5,%6,0,0,0,%7,%8)";
  ASSERT_TRUE(mc().exec(tetel.arg(a).arg(t).arg("Csavar").arg(3).arg(100).arg(127).arg(1).arg(10)));
  // A line typed by hand: no product id, a longer name, VAT code 3 and no discount, so each
  // condition below can tell it from the first line.
  ASSERT_TRUE(mc().exec(tetel.arg(b).arg(0).arg("Csavar kézi").arg(1).arg(200).arg(254).arg(3).arg(0)));
  // Returns "-" when the record holds no line condition, to keep that apart from a query that
  // finds nothing. An invoice is found if one of its lines meets all conditions, and the left join
  // keeps lines without a product.
  auto futtat = [&] {
    QStringList sql, leiras;
    if (!SzamlatetelSzuresFeltetelek(sql, leiras, a_, af_, t_)) return QStringList{"-"};
    return Oszlop(mc(), "select sz.szamlaszam from szamla sz where sz.id in (select szt.szamlafejid from szamlatetel szt "
                        "left join termek t on t.id=szt.termekid where szt.id>0 " +
                            sql.join(' ') + ") order by sz.szamlaszam");
  };
  EXPECT_EQ(futtat(), QStringList{"-"});
  a_.TermekID = t;
  a_.Termeknev = "Csavar";
  a_.TermeknevMod = 3;
  EXPECT_EQ(futtat(), QStringList{"A2024/00001"});
  // Without the id the name decides, and "begins with Csavar" fits both lines. This name condition
  // stays on for the rest of the test.
  a_.TermekID = 0;
  a_.TermeknevMod = 0;
  EXPECT_EQ(futtat(), QStringList({"A2024/00001", "A2024/00004"}));
  // The unit-price range compares the gross price for any caption but the net one.
  // Net 100 and 200, gross 127 and 254: from 120 the net price finds one line, the gross two.
  a_.EgysegarTol = "120";
  a_.EgysegarFelirat = "Nettó egységár:";
  EXPECT_EQ(futtat(), QStringList{"A2024/00004"});
  a_.EgysegarFelirat = "bármi";
  EXPECT_EQ(futtat(), QStringList({"A2024/00001", "A2024/00004"}));
  a_.EgysegarTol.clear();
  // The discounts are 10 and 0, so from 5 only the first line is left.
  a_.KedvezmenyTol = "5";
  EXPECT_EQ(futtat(), QStringList{"A2024/00001"});
  a_.KedvezmenyTol.clear();
  af_ = {{"3", "5%-os ÁFA", true}};
  EXPECT_EQ(futtat(), QStringList{"A2024/00004"});
}

}  // namespace
