// Start-up pieces of the main window that need no database.
#include <gtest/gtest.h>

#include <QLocale>

#include "core/common.h"
#include "core/mainform.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testenv.h"

namespace {

// Checks the start-up steps that work without a database: finding the SQL server from the stored
// setting and the command line, the once-a-day check, and the question about the date format. The
// first test feeds plain TMainFormState values to the functions, in the order stored value,
// switches, derivation, as a switch replaces the stored value and the derivation then splits the
// result. The others run a real TMainForm on a temporary environment whose settings decide what it
// does.
TEST(StartUp, CommandLineAndDataSource) {
  struct Case {
    QString registry;
    QStringList args;
    QString source, server, instance, login;
  };
  // With nothing stored the computer's own name is used, and a bare server name gets the OSKAVEL
  // instance. Two closing backslashes ask for a server without an instance name and are cut off,
  // while a single one stays in the source; both leave the instance empty.
  const QList<Case> cases = {
      {"", {}, "PC1\\OSKAVEL", "PC1", "OSKAVEL", "sa"},
      {"SRV", {}, "SRV\\OSKAVEL", "SRV", "OSKAVEL", "sa"},
      {"SRV\\\\", {}, "SRV", "SRV", "", "sa"},
      {"SRV\\", {}, "SRV\\", "SRV", "", "sa"},
      {"SRV\\A", {"-Sserver2\\inst ", "-Usa2"}, "SERVER2\\INST", "SERVER2", "INST", "sa2"},
      {"", {"-u1", "-Ulast", "valami"}, "PC1\\OSKAVEL", "PC1", "OSKAVEL", "last"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.registry.toStdString() + " " + c.args.join(' ').toStdString());
    TMainFormState m;
    m.Szamitogepnev = "PC1";
    m.SQLFelhasznalo = "sa";
    m.SQLAdatforras = c.registry.toUpper();
    // Switches match in either case, the last one of a kind wins (-u1, then -Ulast gives "last"),
    // and words that are no switch are skipped. The server name is trimmed and put in capitals.
    ParancssorFeldolgozas(c.args, m);
    AdatforrasSzarmaztatas(m);
    EXPECT_EQ(m.SQLAdatforras, c.source);
    EXPECT_EQ(m.SzerverNev, c.server);
    EXPECT_EQ(m.PeldanyNev, c.instance);
    EXPECT_EQ(m.SQLFelhasznalo, c.login);
  }
  TMainFormState m;
  // Text after -reset does not matter, and the password keeps its case, unlike the server name.
  ParancssorFeldolgozas({"-resetX", "-keppdf", "-Ptitok"}, m);
  EXPECT_TRUE(m.ResetKapcsolo);
  EXPECT_TRUE(m.KepPDFKapcsolo);
  EXPECT_EQ(m.SQLJelszo, "titok");
  EXPECT_FALSE(EgergorgoAtiranyitasE());
  TMainFormState helyi;
  helyi.Szamitogepnev = GepNev().toUpper();
  helyi.SQLAdatforras = helyi.Szamitogepnev + "0\\OSKAVEL";  // another computer whose name begins alike
  EXPECT_FALSE(SzerverEzAGep(helyi));
  helyi.SQLAdatforras = helyi.Szamitogepnev + "\\OSKAVEL";
  EXPECT_TRUE(SzerverEzAGep(helyi));
  // Day 2 is 1 January 1900, so day 0 is 30 December 1899. The daily check stores its date as this
  // number.
  EXPECT_EQ(NapSorszam(QDate(1900, 1, 1)), 2);
}

TEST(StartUp, DailyCheckRunsOncePerDay) {
  testsupport::TempEnv env;
  TMainForm w;
  EXPECT_TRUE(w.NapiEllenorzes(nullptr));
  EXPECT_EQ(RegistryOlvas(1, "Beállítások", "LastTryConnectToOskavel", ""), QString::number(NapSorszam(QDate::currentDate())));
  // Cleared by hand so that the next call can show it does not start the update search again on
  // the same day.
  w.FrissitesFutott = false;
  EXPECT_FALSE(w.NapiEllenorzes(nullptr));
  EXPECT_FALSE(w.FrissitesFutott);
  // An old day number makes the check due again; with the update search and the system messages
  // both switched off the result is still false.
  RegistryIr(1, "Beállítások", "LastTryConnectToOskavel", "0");
  RegistryIr(1, "Beállítások", "Frissítések keresése", "0");
  RegistryIr(1, "Rendszeruzenet", "Rendszeruzenetek engedelyezese", "0");
  EXPECT_FALSE(w.NapiEllenorzes(nullptr));
}

TEST(StartUp, DateFormatQuestionOnlyForFormatsNotStartingWithTheYear) {
  testsupport::TempEnv env;
  // With the resolution and DPI checks off, the date format is left as the only subject for a
  // question.
  RegistryIr(1, "Beállítások", "Felbontás ellenőrzés", "0");
  RegistryIr(1, "Beállítások", "DPI ellenőrzés", "0");
  QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
  {
    testsupport::DialogGuard dialogs;
    TMainForm w;
    w.FormShow();
    EXPECT_TRUE(dialogs->questions().isEmpty());
    // The default 800x720, shrunk to the 600-pixel screen less a desktop's title bar and borders.
    EXPECT_EQ(w.size(), QSize(800, 570));
  }
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  {
    testsupport::DialogGuard dialogs;
    dialogs->answer(platform::Answer::No, "eltér a magyar dátumformátumtól (yyyy.MM.dd.)!");
    TMainForm w;
    w.FormShow();
  }
  // Answering No stores "0", which is why the third window below asks nothing under the same
  // British locale.
  EXPECT_EQ(RegistryOlvas(1, "Beállítások", "Dátumformátum vizsgálat induláskor", ""), "0");
  {
    testsupport::DialogGuard dialogs;  // no second question
    TMainForm w;
    w.FormShow();
  }
  // The default locale belongs to the whole process, so it must not stay British for the tests
  // after this one.
  QLocale::setDefault(QLocale::system());
}

}  // namespace
