// The Hungary condition and the document font against a real company settings table.
#include <gtest/gtest.h>

#include "core/common.h"
#include "core/common_riport.h"
#include "core/common_szovegek.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "tests/support/scripteddialogs.h"
#include "tests/core/ceges_fixture.h"
#include "tests/support/testenv.h"

namespace {

using CegesTabla = CegesKapcsolatTest;

// The condition compares whole names, in several languages and without regard to case. The first
// list must match; the second holds near misses such as HUNG, which only begins like Hungary.
TEST_F(CegesTabla, HungaryConditionMatchesEmptyAndHungarianNamesInAnyCase) {
  ASSERT_TRUE(c().exec("CREATE TABLE SZAMLA (ID int IDENTITY(1,1) PRIMARY KEY, SZLAORSZAG varchar(40) NULL)"));
  const QStringList magyar = {"",        "Magyarország", "magyarorszag", "HU",     "hun",
                              "Hungary", "Ungarn",       "maďarsko",     "Hungría"};
  const QStringList kulfold = {"Ausztria", "HUNG", "Magyar Köztársaság", "Maďarská"};
  for (const QString& o : magyar + kulfold)
    ASSERT_TRUE(c().exec("INSERT INTO SZAMLA (SZLAORSZAG) VALUES ('" + SQLSzoveg(o) + "')"));
  // Inserted separately, because the quoted text used in the loop can only store an empty string.
  ASSERT_TRUE(c().exec("INSERT INTO SZAMLA (SZLAORSZAG) VALUES (NULL)"));

  // The alias is passed with spaces around it and must still work. Ordering by ID returns the rows
  // as they were inserted, so the result can be compared with the list directly.
  auto q = c().select("SELECT s.SZLAORSZAG FROM SZAMLA s WHERE " + MagyarorszagFeltetel(" s ") + " ORDER BY s.ID");
  ASSERT_TRUE(q);
  QStringList talalt;
  while (q->next()) talalt << (q->value(0).isNull() ? QString("NULL") : q->value(0).toString());
  EXPECT_EQ(talalt, magyar + QStringList{"NULL"});
  // Without an alias the condition names the bare column.
  EXPECT_EQ(c().scalar("SELECT COUNT(*) FROM SZAMLA WHERE " + MagyarorszagFeltetel("")).toInt(), magyar.size() + 1);
}

TEST_F(CegesTabla, DocumentFontFromTheCompanySettings) {
  // The settings table has to exist before BeallitasIr can store the font name.
  ASSERT_TRUE(c().exec(
      "CREATE TABLE BEALLITASOK (CIM varchar(50) NOT NULL CONSTRAINT PK_BEALLITASOK PRIMARY KEY, ERTEK varchar(255) NULL)"));
  ASSERT_TRUE(BeallitasIr("Bizonylat font name", "Arial"));

  // Records the font name it is given, so the test sees what reached the element as well as what
  // was returned.
  struct Elem : RiportSzovegElem {
    RiportElemFajta fajta() const override { return RiportElemFajta::AdatSzoveg; }
    void betutipusBeallit(const QString& n) override { betu = n; }
    QString betu;
  };
  struct Ablak : RiportAblak {
    QList<Riport*> riportok() override { return {}; }
    QList<RiportSzovegElem*> szovegElemek() override { return {&e}; }
    QList<RiportVonal*> vonalak() override { return {}; }
    Elem e;
  } a;
  testsupport::DialogGuard dialogs;
  EXPECT_EQ(RiportBetutipus(a, true), "Arial");
  EXPECT_EQ(a.e.betu, "Arial");

  ASSERT_TRUE(BeallitasIr("Bizonylat font name", "Nincs Ilyen Betű"));
  // Announced before the call, because the message appears while RiportBetutipus runs. The missing
  // font is then replaced both in the result and on the element.
  dialogs->expectMessage("Figyelmeztetés", "A beállításokban megadott Nincs Ilyen Betű betűtípus nincs telepítve");
  EXPECT_EQ(RiportBetutipus(a, true), "Palatino Linotype");
  EXPECT_EQ(a.e.betu, "Palatino Linotype");
  // The guard covers both calls, so one message in total means that the installed font raised
  // none.
  EXPECT_EQ(dialogs->messages().size(), 1);
}

}  // namespace
