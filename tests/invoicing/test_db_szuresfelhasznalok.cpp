// The user check list of the filters, from the system database.
#include <QListWidget>

#include "invoicing/szurescommon.h"
#include "tests/core/rendszer_fixture.h"

namespace {

class SzuresFelhasznalok : public RendszerTest {};

TEST_F(SzuresFelhasznalok, AdministratorStandsForNoUserNameAndDeletedUsersAreLeftOut) {
  ASSERT_TRUE(rc().exec("INSERT INTO FELHASZNALOK (LOGINNAME, PASSWORD, FULLNAME) VALUES ('regi-DELETED-1', '', 'Régi')"));
  TSzuresCsopArray tomb;
  QListWidget lista;
  SzuresCsopFelhasznalok(tomb, &lista);
  ASSERT_EQ(tomb.size(), 3);
  EXPECT_EQ(tomb[0].Ertek, "bela");
  EXPECT_EQ(tomb[0].Felirat, "Nagy Béla");
  EXPECT_EQ(tomb[2].Ertek, "NULL");
  EXPECT_EQ(tomb[2].Felirat, "Rendszergazda");
  EXPECT_EQ(lista.count(), 3);
  // The administrator sees the login names too.
  Munkamenet().FelhasznaloTeljesNev = "Rendszergazda";
  SzuresCsopFelhasznalok(tomb, &lista);
  EXPECT_EQ(tomb[1].Felirat, "kata (Kiss Kata)");
  EXPECT_EQ(lista.item(1)->text(), "kata (Kiss Kata)");
}

}  // namespace
