/*
 * Checks TMainForm's static text functions against known inputs, and FormCreate by its return code
 * and the log folder.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "dbvault/dbvault.h"
#include "tests/support/testenv.h"

namespace {

TEST(DbVault, DataSourceIsCompletedAsTheMainProgramDoes) {
  // An empty value takes the server passed in, SRV, with the instance OSKAVEL; "srv" is
  // upper-cased first. Trailing backslashes mean no instance.
  struct {
    const char *ertek, *adatforras, *szerver, *peldany;
  } const esetek[] = {
      {"", "SRV\\OSKAVEL", "SRV", "OSKAVEL"},
      {"srv", "SRV\\OSKAVEL", "SRV", "OSKAVEL"},
      {"SRV\\\\", "SRV", "SRV", ""},
      {"other\\inst", "OTHER\\INST", "OTHER", "INST"},
  };
  for (const auto& e : esetek) {
    SCOPED_TRACE(e.ertek);
    QString a, s, p;
    TMainForm::AdatforrasFeldolgozas(QString::fromUtf8(e.ertek), "SRV", &a, &s, &p);
    EXPECT_EQ(a, QString::fromUtf8(e.adatforras));
    EXPECT_EQ(s, QString::fromUtf8(e.szerver));
    EXPECT_EQ(p, QString::fromUtf8(e.peldany));
  }
}

TEST(DbVault, ArgumentsSplitAtTheFirstColonAndNothingRunsWithoutStart) {
  EXPECT_EQ(TMainForm::Cimresz("-SQLUSER:sa:x", ":"), "-SQLUSER");
  EXPECT_EQ(TMainForm::Ertekresz("-SQLUSER:sa:x", ":"), "sa:x");
  EXPECT_EQ(TMainForm::Ertekresz("-SQLUSER", ":"), "");
  testsupport::TempEnv env;
  EXPECT_EQ(TMainForm().FormCreate({}), 2);
  TMainForm run;
  EXPECT_EQ(run.FormCreate({"-skip", "-errorlog"}), 0);
  // entryList is also empty when the folder does not exist.
  EXPECT_TRUE(QDir(TMainForm::NaploMappa()).entryList({"dbvault_errorlog_*"}).isEmpty());
}

}  // namespace
