// Shared routines without a database: conversions, registry stores, window layout, grid
// columns, the sort menu and the message boxes.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLocale>
#include <QMenu>

#include "core/common.h"
#include "core/mainform_state.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testenv.h"

namespace {

TEST(Conversions, TextHelpers) {
  // Without the separator the part before it is empty and the part after it is the whole text;
  // with several separators the first one splits.
  EXPECT_EQ(KarakterElott("abc", '|'), "");
  EXPECT_EQ(KarakterUtan("abc", '|'), "abc");
  EXPECT_EQ(KarakterElott("ab|c|d", '|'), "ab");
  EXPECT_EQ(KarakterUtan("ab|c|d", '|'), "c|d");
  // Positions count from 1: the last slash has index 3 and gives 4, which leaves 0 free to mean
  // not found.
  EXPECT_EQ(UtolsoPozicio('/', "a/b/c"), 4);
  EXPECT_EQ(UtolsoPozicio('/', "abc"), 0);
  EXPECT_EQ(UtolsoKarakterNelkul(""), "");
  EXPECT_EQ(NagyKezdobetu("ősz"), "Ősz");
  // A pair of CR and LF in either order gives one space, not two.
  EXPECT_EQ(SortoresekNelkul("a\r\nb\n\rc\nd\re"), "a b c d e");
  // Fields count from 1; number 0 and a number past the last field give an empty text.
  EXPECT_EQ(TagoltSzovegMezo("a;b;c", ';', 3), "c");
  EXPECT_EQ(TagoltSzovegMezo("a;b;c", ';', 4), "");
  EXPECT_EQ(TagoltSzovegMezo("a;b;c;", ';', 0), "");
  // The result is 2 although the text shows "ab" once: taking out the middle pair of "aabb" joins
  // the outer letters into another "ab". With false as the last argument the case of the letters
  // does not matter.
  EXPECT_EQ(ReszszovegDarab("ab", "aabb", true), 2);
  EXPECT_EQ(ReszszovegDarab("AB", "xaby", false), 1);
  EXPECT_EQ(ReszszovegDarab("", "abc", false), 0);
  EXPECT_EQ(KovetkezoOszlopBetu(""), "A");
  EXPECT_EQ(KovetkezoOszlopBetu("C"), "D");
  // Works like the column letters of a spreadsheet: Z carries over into a new letter, and in AZ
  // the carry raises the first letter to give BA.
  EXPECT_EQ(KovetkezoOszlopBetu("Z"), "AA");
  EXPECT_EQ(KovetkezoOszlopBetu("AZ"), "BA");
  EXPECT_EQ(KovetkezoOszlopBetu("AB"), "AC");
  EXPECT_EQ(TizedesMaszk('0', 2), ".00");
  EXPECT_EQ(TizedesMaszk('0', 0), "");
  // Characters that a file name may not hold become underscores, while the tab and the other
  // control character disappear without a trace.
  EXPECT_EQ(FajlnevTisztitas("a\"b\\c/d|e>f<g:h*i?j\tk\x1fl"), "a_b_c_d_e_f_g_h_i_jkl");
  QStringList leiras{"Partner: X,", "Csoport: A, B,"};
  // Only the comma that ends the last entry becomes a full stop; the one between A and B stays.
  SzuresLeirasLezaras(leiras);
  EXPECT_EQ(leiras.last(), "Csoport: A, B.");
}

TEST(Conversions, SQLSzoveg) {
  EXPECT_EQ(SQLSzoveg("O'Brien"), "O''Brien");
  // With true the text becomes a LIKE pattern: * and ? turn into the wildcards % and _, a doubled
  // * means one real star, and a %, _ or backslash typed by the user is escaped so that it matches
  // only itself. Without it the percent sign stays as it is.
  EXPECT_EQ(SQLSzoveg("a*b?c", true), "a%b_c");
  EXPECT_EQ(SQLSzoveg("50%", true), "50\\%");
  EXPECT_EQ(SQLSzoveg("x**y", true), "x*y");
  EXPECT_EQ(SQLSzoveg("a_b\\c", true), "a\\_b\\\\c");
  EXPECT_EQ(SQLSzoveg("50%", false), "50%");
}

TEST(Conversions, NumbersFromTextWhateverTheSeparator) {
  for (const QLocale& loc : {QLocale(QLocale::Hungarian, QLocale::Hungary), QLocale(QLocale::English, QLocale::UnitedStates)}) {
    QLocale::setDefault(loc);
    SCOPED_TRACE(loc.name().toStdString());
    EXPECT_DOUBLE_EQ(SzovegbolSzam("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(SzovegbolSzam("1,5"), 1.5);
    EXPECT_DOUBLE_EQ(SzovegbolSzam("-2"), -2);
    EXPECT_DOUBLE_EQ(SzovegbolSzam("abc"), 0);
    EXPECT_DOUBLE_EQ(SzovegbolSzam(""), 0);
    // Unlike a plain conversion this one reads a number out of a longer text: the grouping space
    // and the unit are dropped, which leaves 1234.5.
    EXPECT_DOUBLE_EQ(SzamKinyerese("1 234,5 Ft"), 1234.5);
    EXPECT_DOUBLE_EQ(SzamKinyerese("12.5"), 12.5);
    EXPECT_DOUBLE_EQ(SzamKinyerese("12,5 kg"), 12.5);
    EXPECT_DOUBLE_EQ(SzamKinyerese("abc"), 0);
  }
  QLocale::setDefault(QLocale::system());
  EXPECT_EQ(BuildSzam("3.0.0.123"), 123);
  EXPECT_EQ(BuildSzam("3.0"), 0);
  EXPECT_EQ(BuildSzam("3."), 0);
  EXPECT_EQ(NullakkalKiegeszit(7, 3), "007");
  EXPECT_EQ(NullakkalKiegeszit(42, 3), "042");
  EXPECT_EQ(NullakkalKiegeszit(7, 2), "07");
  // The width is a minimum, so a longer number keeps its digits.
  EXPECT_EQ(NullakkalKiegeszit(123, 2), "123");
}

TEST(Conversions, Dates) {
  const QDate d(2024, 3, 5);
  EXPECT_EQ(SQLDatum(d), "'2024-03-05'");
  EXPECT_EQ(ISODatum(d), "2024-03-05");
  EXPECT_EQ(ISODatumIdo(QDateTime(d, QTime(7, 8, 9, 12))), "2024-03-05T07:08:09.012");
  EXPECT_EQ(ISODatumbol("2024-02-29"), QDate(2024, 2, 29));
  // 2023 is not a leap year; the date comes back invalid and does not roll over to 1 March.
  EXPECT_FALSE(ISODatumbol("2023-02-29").isValid());
  EXPECT_FALSE(ISODatumbol("abc").isValid());
  EXPECT_EQ(HonapNev(2, true), "febr.");
  EXPECT_EQ(HonapNev(3, true), "márc.");
  EXPECT_EQ(HonapNev(9, true), "szept.");
  EXPECT_EQ(HonapNev(5, true), "máj.");
  EXPECT_EQ(HonapNev(12, false), "december");
  EXPECT_EQ(HonapNev(13, false), "");
  // Days count from Sunday as 1, and 8 is Sunday again, so adding one to a Saturday still gives a
  // name; 0 gives an empty text.
  EXPECT_EQ(NapNev(1), "vasárnap");
  EXPECT_EQ(NapNev(8), "vasárnap");
  EXPECT_EQ(NapNev(2), "hétfő");
  EXPECT_EQ(NapNev(0), "");
  QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
  EXPECT_EQ(DatumSzamjegyek(d), "20240305");
  QLocale::setDefault(QLocale::system());
}

TEST(Conversions, CodePageAndXml) {
  const QByteArray u = AnsibolUTF8(QString::fromUtf8("ő<b>"));
  EXPECT_EQ(u, QByteArray("\xC5\x91&lt;b&gt;"));
  EXPECT_EQ(UTF8bolAnsi(u), QString::fromUtf8("ő<b>"));
  // Of these control characters only the line feed is kept; the carriage return and the tab become
  // "?", so this text does not survive a round trip.
  EXPECT_EQ(AnsibolUTF8("a\r\nb\tc"), QByteArray("a?\nb?c"));
  // The euro sign, the Hungarian quotes and the dash exist in the code page and become three bytes
  // each, and the apostrophe, quote and ampersand become XML entities.
  EXPECT_EQ(AnsibolUTF8(QString::fromUtf8("€ „x” – '\"&")), QByteArray("\xE2\x82\xAC \xE2\x80\x9Ex\xE2\x80\x9D \xE2\x80\x93 &apos;&quot;&amp;"));
  // A character the code page does not have becomes "?".
  EXPECT_EQ(AnsibolUTF8(QString::fromUtf8("日")), QByteArray("?"));
  // The C1 controls, the five that the code page leaves undefined among them.
  for (char16_t u : {0x80, 0x81, 0x83, 0x88, 0x90, 0x98, 0x9F})
    EXPECT_EQ(AnsibolUTF8(QString(QChar(u))), QByteArray("?")) << int(u);
  // An escaped entity text comes back as its own characters.
  EXPECT_EQ(UTF8bolAnsi(AnsibolUTF8("&lt;")), "&lt;");
  // The folder keeps its closing slash, so a file name can be appended as it is.
  EXPECT_EQ(FajlKonyvtara("/a/b/c.txt"), "/a/b/");
  EXPECT_EQ(FajlKonyvtara("c.txt"), "");
}

TEST(Registry, DefaultsMissingAndEmptyValues) {
  testsupport::TempEnv env;
  EXPECT_EQ(RegistryOlvas(1, "Beállítások", "Navigálás", "Enter"), "Enter");
  // A stored empty text is a value of its own and wins over the default, which is for missing
  // entries only. The backslash at the end of the section makes no difference to the later
  // reading.
  ASSERT_TRUE(RegistryIr(1, "Beállítások\\", "Navigálás", ""));
  EXPECT_EQ(RegistryOlvas(1, "Beállítások", "Navigálás", "Enter"), "");
  ASSERT_TRUE(RegistryIr(0, "", "SQLUSER", "brenvik"));
  EXPECT_EQ(RegistryOlvas(0, "", "SQLUSER", "sa"), "brenvik");
  // The first argument selects the store: what was written under 0 is not seen under 1, so the
  // default comes back.
  EXPECT_EQ(RegistryOlvas(1, "", "SQLUSER", "sa"), "sa");
  // Two companies keep their own values on one computer.
  ASSERT_TRUE(RegistryIr(1, "E-mail", "SMTP host CEG1", "a"));
  // One name is the beginning of the other, so a match on the beginning alone would mix up the two
  // companies.
  ASSERT_TRUE(RegistryIr(1, "E-mail", "SMTP host CEG12", "b"));
  EXPECT_EQ(RegistryOlvas(1, "E-mail", "SMTP host CEG1", ""), "a");
  ASSERT_TRUE(RegistryIr(1, "Színek", "Számla storno", "255"));
  TMainFormState s;
  // Only one colour is stored, so the other one checked below has to be its default.
  s.SzinpalettaBetoltes();
  EXPECT_EQ(s.SzinStorno, 255u);
  EXPECT_EQ(s.SzinListaSatir, 14474460u);
  // A Windows colour keeps red in its lowest byte: 33023 is 128 * 256 + 255, which is red 255,
  // green 128 and blue 0.
  EXPECT_EQ(WindowsSzin(33023), QColor(255, 128, 0));
}

TEST(WindowLayout, SizesAndPositions) {
  testsupport::TempEnv env;
  QWidget main;
  main.setObjectName("MainForm");
  main.resize(300, 200);
  // With nothing stored the main window gets its default of 800 by 720, while the unreadable value
  // below leaves the size alone.
  AblakMeretBetolt(&main);
  EXPECT_EQ(main.size(), QSize(800, 720));
  RegistryIr(1, "AblakMeret", "MAINFORM", "abc");
  main.resize(300, 200);
  AblakMeretBetolt(&main);
  EXPECT_EQ(main.size(), QSize(300, 200));
  main.showMaximized();
  AblakMeretMent(&main);
  EXPECT_EQ(RegistryOlvas(1, "AblakMeret", "MAINFORM", ""), "MAX");

  Munkamenet().AblakPoziciok.clear();
  QWidget a, b, ab;
  // Each name is the ending of the next one, so a search for "A=" that ignored where an entry
  // begins would also hit "BA=" and "XBA=".
  a.setObjectName("A");
  b.setObjectName("BA");
  ab.setObjectName("XBA");
  a.move(10, 20);
  b.move(30, 40);
  ab.move(50, 60);
  AblakPozicioMent(&a);
  AblakPozicioMent(&b);
  EXPECT_EQ(Munkamenet().AblakPoziciok, "BA=30,40|A=10,20|");
  // Saving again replaces the old entry and puts the new one at the front, so a window has one
  // entry and the latest comes first.
  a.move(11, 21);
  AblakPozicioMent(&a);
  AblakPozicioMent(&ab);
  EXPECT_EQ(Munkamenet().AblakPoziciok, "XBA=50,60|A=11,21|BA=30,40|");
  QWidget b2;
  b2.setObjectName("BA");
  AblakPozicioBetolt(&b2);
  EXPECT_EQ(b2.pos(), QPoint(30, 40));
  QWidget nincs;
  nincs.setObjectName("NINCS");
  nincs.move(5, 5);
  AblakPozicioBetolt(&nincs);
  EXPECT_EQ(nincs.pos(), QPoint(5, 5));
  Munkamenet().AblakPoziciok.clear();

  QWidget ref, w;
  ref.setGeometry(100, 100, 401, 300);
  w.resize(100, 100);
  AblakKozepre(&w, &ref);
  EXPECT_EQ(w.frameGeometry().center().y(), ref.frameGeometry().center().y());
  int x = 0, y = 0;
  w.move(10, 10);
  AblakKozeppontOlvas(&w, x, y);
  // Placing the window by the centre just read, moved 5 to the right, shifts its corner from 10 to
  // 15; reading and placing must therefore agree on what the centre is.
  AblakKozeppontraHelyez(&w, x + 5, y);
  EXPECT_EQ(w.pos(), QPoint(15, 10));
  QWidget holder;
  auto* c1 = new QWidget(&holder);
  c1->setObjectName("OkBtn");
  // The component's name is found without regard to case, and -1 means that there is none.
  EXPECT_EQ(KomponensIndex(&holder, "okbtn"), 0);
  EXPECT_EQ(KomponensIndex(&holder, "Nincs"), -1);
}

// Takes the place of a real grid: the order of the list is the order of the columns, so the layout
// routines can be checked without a window.
class FakeGrid : public RacsMezoLista {
 public:
  QList<RacsMezo> m;
  QList<RacsMezo> mezok() const override { return m; }
  void mezoIndex(const QString& nev, int index) override {
    for (int i = 0; i < m.size(); ++i)
      if (m[i].nev == nev) {
        // A place outside the list is pulled back to its nearest end, since QList::move needs a
        // valid index.
        m.move(i, qBound(0, index, int(m.size()) - 1));
        return;
      }
  }
  void mezoSzelesseg(const QString& nev, int w) override {
    for (auto& f : m)
      if (f.nev == nev) f.szelesseg = w;
  }
  QStringList order() const {
    QStringList o;
    for (const auto& f : m) o << f.nev;
    return o;
  }
};

TEST(GridColumns, StoredLayoutSkipsVanishedFields) {
  testsupport::TempEnv env;
  FakeGrid g;
  g.m = {{"NEV", "Név", true, false, 30}, {"VAROS", "Város", true, false, 20}, {"REJTETT", "R", false, false, 5},
         {"KOD", "Kód", true, false, 8}};
  RacsOszlopokMent(g, "Partnernyilv");
  // Entries follow the column order as name and width; REJTETT is hidden and is left out.
  EXPECT_EQ(RegistryOlvas(1, "GridParameter", "Partnernyilv", ""), "NEV&30|VAROS&20|KOD&8|");
  // A layout with two flaws: REGI is not a field of this grid, and the width of NEV is not a
  // number.
  RegistryIr(1, "GridParameter", "Partnernyilv", "REGI&5|KOD&12|NEV&x|");
  const QString stored = RacsOszlopokBetolt(g, "Partnernyilv");
  EXPECT_EQ(stored, "REGI&5|KOD&12|NEV&x|");
  // KOD goes to place 1, then NEV to place 2 (REGI held place 0 and no longer exists).
  EXPECT_EQ(g.order(), (QStringList{"KOD", "VAROS", "NEV", "REJTETT"}));
  // KOD takes over the stored 12, while NEV is moved but keeps its 30 because "x" gives no width.
  EXPECT_EQ(g.m[0].szelesseg, 12);
  EXPECT_EQ(g.m[2].szelesseg, 30);
}

TEST(GridColumns, SortMenuStopsAt255Items) {
  QList<RacsMezo> fields;
  for (int i = 0; i < 200; ++i) fields.push_back({QString("F%1").arg(i), QString("Mező %1").arg(i), true, false, 10});
  fields[3].szamitott = true;  // calculated fields get no items
  QMenu menu;
  QString clicked;
  RendezesMenu(&menu, fields, "F1", "DESC", [&](QAction* a) { clicked = a->toolTip() + " " + a->text(); });
  const auto actions = menu.actions();
  // Each field gets an ascending and a descending item, so the 199 fields that are not calculated
  // would need 398. The first 127 of them fill 254 places, and the last place goes to the
  // ascending item of the next one, F128, as F3 was skipped.
  ASSERT_EQ(actions.size(), 255);
  EXPECT_EQ(actions[0]->text(), "Mező 0 (növekvő)");
  EXPECT_FALSE(actions[2]->isChecked());
  // F1 owns items 2 and 3; the current order is DESC, so the second of them is ticked.
  EXPECT_TRUE(actions[3]->isChecked());
  EXPECT_EQ(actions[4]->toolTip(), "F2");
  EXPECT_EQ(actions[6]->toolTip(), "F4");
  EXPECT_EQ(actions.last()->text(), "Mező 128 (növekvő)");
  actions[5]->trigger();
  EXPECT_EQ(clicked, "F2 Mező 2 (csökkenő)");
}

TEST(Messages, WarningKeepsTheHourglass) {
  testsupport::DialogGuard dialogs;
  dialogs->expectMessage("Figyelmeztetés", "Hiba");
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  Figyelmeztetes("Hiba");
  // The caller's wait cursor must still be in force after the box has closed; it is removed below
  // so that it does not stay on for later tests.
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  QGuiApplication::restoreOverrideCursor();
  dialogs->expectMessage("Információ", "Kész");
  Informacio("Kész");
  // The answer is given in advance, because Kerdes does not return before the box has been
  // answered.
  dialogs->answer(platform::Answer::Yes, "Biztos?");
  EXPECT_TRUE(Kerdes("Biztos?"));
}

TEST(Messages, AnUnexpectedMessageFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(
      {
        testsupport::DialogGuard dialogs;
        Figyelmeztetes("Váratlan");
      },
      "Unexpected message");
  // The opposite case: an expected message that does not come is reported when the guard goes out
  // of scope, so the guard has to live inside this block.
  EXPECT_NONFATAL_FAILURE(
      {
        testsupport::DialogGuard dialogs;
        dialogs->expectMessage("Információ", "soha");
      },
      "never shown");
}

}  // namespace
