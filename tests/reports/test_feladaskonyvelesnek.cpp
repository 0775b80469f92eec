// The accounting export's field formats and code tables.
#include <gtest/gtest.h>

#include "platform/db/connection.h"
#include "reports/feladaskonyvelesnekexport.h"

using F = TFeladasKonyvelesnek;

TEST(FeladasKonyvelesnek, CodeTables) {
  struct {
    // A nonzero eset decides alone in these cases: 1 and 6 give 4, while 13, 17 and 19 give 5.
    // With eset 0 the rate picks the code by exact match, so 27 gives 11 but 27.5 falls to 0, not
    // to its nearest neighbour.
    int eset;
    double kulcs;
    int kod;
  } afa[] = {{0, 27, 11}, {0, 18, 10}, {0, 5, 3}, {0, 25, 1}, {0, 15, 2}, {0, 12, 6}, {0, 20, 9}, {1, 0, 4},
             {6, 0, 4},   {13, 0, 5},  {17, 0, 5}, {19, 0, 5}, {7, 0, 0},  {18, 0, 0}, {0, 0, 0},  {0, 7, 0}, {0, 27.5, 0}};
  for (const auto& a : afa) EXPECT_EQ(F::RLBAfaKod(a.eset, a.kulcs), a.kod) << a.eset << " " << a.kulcs;

  struct {
    const char* nev;
    int kod;
  } fizmod[] = {{"Készpénz", 1}, {"kp.", 1}, {"CASH", 1}, {"postai utánvét", 3}, {"Csekk", 4}, {"Bankkártya", 5},
                {"kártyás", 5},  {"Átutalás", 2}, {"", 2}, {"KP készpénz nélkül", 1}};
  // Matching ignores case and accepts a longer name that contains a known word. A name that fits
  // no other group, the empty one included, falls back to 2, the code of a bank transfer.
  for (const auto& f : fizmod) EXPECT_EQ(F::RLBFizmodKod(QString::fromUtf8(f.nev)), f.kod) << f.nev;

  struct {
    const char* ertek;
    const char* fajta;
    const char* ki;
  } ado[] = {{"12345678-2-41", "ADOSZAM", "12345678-2-41"}, {"12345678241", "ADOSZAM", "12345678-2-41"},
             {"12345678", "ADOSZAM", "12345678"},           {"1234567", "ADOSZAM", ""},
             {"HU12345678", "ADOSZAM", ""},                 {"HU 12345678", "KADOSZAM", "12345678"},
             {"hu 12345678", "OKOD", "HU"},                 {"12345678", "OKOD", ""},
             {"ÁT U1234", "OKOD", "AT"}};
  // The second column chooses what is taken from the number. ADOSZAM groups eleven digits as 8-1-2
  // and empties a value with seven digits or a country prefix, KADOSZAM drops the prefix, and OKOD
  // returns just the prefix, upper-cased and without accents.
  for (const auto& a : ado)
    EXPECT_EQ(F::RLBAdoszam(QString::fromUtf8(a.ertek), QString::fromLatin1(a.fajta)), QString::fromUtf8(a.ki)) << a.ertek;
}

TEST(FeladasKonyvelesnek, FieldCleaning) {
  // The separator is part of each returned field, so one inside the value must be replaced or it
  // would split the row. CR, LF and the CR LF pair each become a single space.
  EXPECT_EQ(F::CSVMezoTisztitas(QStringLiteral(" Kiss | Nagy\r\nBt.\rKft.\nZrt. "), 'S'), QStringLiteral("|Kiss _ Nagy Bt. Kft. Zrt."));
  EXPECT_EQ(F::CSVMezoTisztitas(QStringLiteral("2024.03.15."), 'D'), QStringLiteral("|2024.03.15."));
  EXPECT_EQ(F::CSVMezoTisztitas(QStringLiteral("15/03/2024"), 'D'), QStringLiteral("|15.03.2024"));
  EXPECT_EQ(F::CSVMezoTisztitas(QStringLiteral("-12345.50"), 'F'), QStringLiteral("|-12345,50"));
  // An empty date is a fixed-width blank, so its inner spaces count.
  EXPECT_EQ(F::RLBMezoFormazas(QString(), QStringLiteral("URESDATUM")), QStringLiteral(";  -   -"));
  EXPECT_EQ(F::RLBMezoFormazas(QStringLiteral("1"), QStringLiteral("L")), QStringLiteral(";IGAZ"));
  EXPECT_EQ(F::RLBMezoFormazas(QStringLiteral("igen"), QStringLiteral("L")), QStringLiteral(";IGAZ"));
  EXPECT_EQ(F::RLBMezoFormazas(QStringLiteral("0"), QStringLiteral("L")), QStringLiteral(";HAMIS"));
  EXPECT_EQ(F::RLBMezoFormazas(QStringLiteral("\"Kis\" 'Bolt'; Kft.|"), QStringLiteral("S")), QStringLiteral(";Kis Bolt, Kft._"));
  // The limit applies to the value without its separator: 70 characters in give 60 plus the
  // semicolon.
  EXPECT_EQ(F::RLBMezoFormazas(QString(70, 'x'), QStringLiteral("S"), 60), ';' + QString(60, 'x'));
  EXPECT_EQ(F::RLBMezoFormazas(QStringLiteral("1234.5"), QStringLiteral("F")), QStringLiteral(";1234,5"));
  EXPECT_EQ(F::RLBDatum(QDate(2024, 3, 5)), QStringLiteral("2024.03.05"));
}

TEST(FeladasKonyvelesnek, WorkbookNamesFollowThePath) {
  db::Connection zart(QStringLiteral("ZartKapcsolat"));
  F f(zart);
  // Outer spaces are dropped and the suffix goes between stem and extension. The Nev member holds
  // the name without the folder.
  f.Utvonal = QStringLiteral(" /home/könyvelés/marcius.xls ");
  f.FajlnevekKiirasa();
  EXPECT_EQ(f.SzamlakFajl, QStringLiteral("/home/könyvelés/marcius_szamlak.xls"));
  EXPECT_EQ(f.SzamlaTetelekFajl, QStringLiteral("/home/könyvelés/marcius_szamlatetelek.xls"));
  EXPECT_EQ(f.PartnerekNev, QStringLiteral("marcius_partnerek.xls"));
  f.Utvonal = QStringLiteral("C:\\Könyvelés\\marcius.xls");
  f.FajlnevekKiirasa();
  EXPECT_EQ(f.SzamlakFajl, QStringLiteral("C:\\Könyvelés\\marcius_szamlak.xls"));
  f.Utvonal = QStringLiteral("/tmp/feladas");
  f.FajlnevekKiirasa();
  EXPECT_EQ(f.SzamlakFajl, QStringLiteral("/tmp/_szamlak.xls"));
}
