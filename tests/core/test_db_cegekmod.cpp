// The company dialog: checks, creation, and the copy of another company's tables.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMap>
#include <QSqlQuery>

#include "core/adatbazis.h"
#include "core/cegekmod.h"
#include "core/common.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "core/rendszeradatbazis.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testenv.h"

namespace {

// Gives each test its own system database and a fresh session state, so CEGEK starts empty. Tests
// drive the real dialog through create() and then read the outcome over a separate connection from
// open().
class Companies : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    const QString sys = testsupport::uniqueDbName("rendszer");
    qputenv("BRENVIK_RENDSZER_ADATBAZIS", sys.toUtf8());
    adopt(sys);
    const auto p = testsupport::serverParams();
    // The session state outlives a single test, so it is replaced as a whole first; fields not set
    // below would otherwise keep values from an earlier test.
    Munkamenet() = TMainFormState();
    TMainFormState& m = Munkamenet();
    m.SQLFelhasznalo = p.login;
    m.SQLJelszo = p.password;
    m.SQLAdatforras = p.dataSource;
    m.Szamitogepnev = GepNev().toUpper();
    m.ProgramUtvonal = qEnvironmentVariable("BRENVIK_PROGRAM_DIR");
    m.ProgramVerzio = "3.0.0.1000";
    m.FelhasznaloID = 1;
    RegistryIr(0, "", "Program útvonala", m.ProgramUtvonal);
    DataModule1().MotorFrissites();
    testsupport::DialogGuard dialogs;
    ASSERT_TRUE(AdatbazisMegnyitasVagyLetrehozas(DataModule1().RendszerConnection, sys, nullptr));
    ASSERT_TRUE(RendszerTablakEllenorzese(nullptr));
  }
  void TearDown() override {
    // The dialog creates these databases during the test, so they can be adopted only here, before
    // DbTest::TearDown() runs. The two shared connections are closed before that call as well.
    for (const QString& d : made_) adopt(d);
    DataModule1().RendszerConnection.close();
    DataModule1().SzerverConnection.close();
    qunsetenv("BRENVIK_RENDSZER_ADATBAZIS");
    DbTest::TearDown();
  }
  db::Connection& rc() { return DataModule1().RendszerConnection; }
  // The suffix is constant within one process, so uniq("Alfa ") and uniq("ALFA ") differ only in
  // case, which the duplicate name check below relies on.
  QString uniq(const QString& n) { return n + QString::number(QCoreApplication::applicationPid()); }
  // Creates a company through the dialog; returns its id (0 when refused).
  int create(const QString& name, const std::function<void(TCegekModForm&)>& set = {}) {
    TCegekModForm f;
    f.show();
    f.DBCegekCegnev->setText(name);
    if (set) set(f);
    f.MentesActExecute();
    // Goes by MentettID and not by the dialog's result, so a database is recorded even if the
    // dialog got an id but was not accepted. The return value is stricter and is 0 unless the
    // dialog was accepted.
    if (f.MentettID > 0) made_ << rc().scalar(QString("select ADATBAZIS from CEGEK where ID=%1").arg(f.MentettID)).toString();
    return f.result() == QDialog::Accepted ? f.MentettID : 0;
  }
  std::unique_ptr<db::Connection> open(int id) {
    const QString d = rc().scalar(QString("select ADATBAZIS from CEGEK where ID=%1").arg(id)).toString();
    return connect(d, "Ceg");
  }
  QStringList column(db::Connection& c, const QString& sql) {
    QStringList out;
    auto q = c.select(sql);
    while (q && q->next()) out << q->value(0).toString();
    return out;
  }
  QStringList made_;
};

TEST_F(Companies, ChecksRefuseBeforeAnythingIsSaved) {
  ASSERT_GT(create(uniq("Alfa ")), 0);
  struct Case {
    QString name;
    std::function<void(TCegekModForm&)> set;
    const char* message;
  };
  // Each copy case leaves out one required set: partners without the partner groups, settings
  // without the payment methods, products without the settings.
  const QList<Case> cases = {
      {"  ", {}, "Kérem, adja meg a cég nevét!"},
      {uniq("ALFA "), {}, "Ilyen cégnév már szerepel a nyilvántartásban!"},
      {"Béta",
       [](TCegekModForm& f) {
         f.CBAtvet->setChecked(true);
         f.CBTablaUGYFEL->setChecked(true);
         f.CBTablaFIZMOD->setChecked(true);
       },
       "A partnernyilvántartás átvétele csak a fizetési módok és a partnercsoportok átvételével együtt lehetséges!"},
      {"Béta",
       [](TCegekModForm& f) {
         f.CBAtvet->setChecked(true);
         f.CBTablaBEALLITASOK->setChecked(true);
       },
       "A beállítások átvétele csak a fizetési módok átvételével együtt lehetséges!"},
      {"Béta",
       [](TCegekModForm& f) {
         f.CBAtvet->setChecked(true);
         f.CBTablaTERMEK->setChecked(true);
         f.CBTablaAFAKULCS->setChecked(true);
         f.CBTablaCSOPORTOKT->setChecked(true);
       },
       "A szolgáltatás- és cikktörzs átvétele csak az ÁFA kulcsok, a termékcsoportok és a beállítások átvételével"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    testsupport::DialogGuard dialogs;
    dialogs->expectMessage("Figyelmeztetés", QString::fromUtf8(c.message));
    EXPECT_EQ(create(c.name, c.set), 0);
  }
  EXPECT_EQ(rc().scalar("select count(*) from CEGEK").toInt(), 1);
}

TEST_F(Companies, CopyKeepsIdsSoThatAPartnersPaymentMethodStillResolves) {
  const int a = create(uniq("Forrás "));
  ASSERT_GT(a, 0);
  {
    auto src = open(a);
    ASSERT_TRUE(src->exec("INSERT INTO FIZMOD (MEGNEVEZES, ESEDEKESSEG) VALUES ('Váltó', 30)"));
    const int fizmod = int(src->lastInsertId("FIZMOD"));
    // Both kinds of group live in one table and differ only in TIPUS. Only the 'P' set is ticked
    // below, so 'Nagyker' must arrive and 'Anyag' must not.
    ASSERT_TRUE(src->exec("INSERT INTO CSOPORTOK (MEGNEVEZES, TIPUS) VALUES ('Nagyker', 'P')"));
    ASSERT_TRUE(src->exec("INSERT INTO CSOPORTOK (MEGNEVEZES, TIPUS) VALUES ('Anyag', 'T')"));
    for (int i = 1; i <= 7; ++i)
      ASSERT_TRUE(src->exec(QString("INSERT INTO UGYFEL (SZLANEV, FIZMODKOD) VALUES ('Partner %1', %2)").arg(i).arg(fizmod)));
    // Leaves the ids 1, 2, 3, 4 and 7. With this gap, a copy that renumbered the rows would give
    // the last partner id 5 and be noticed.
    ASSERT_TRUE(src->exec("DELETE FROM UGYFEL WHERE ID IN (5, 6)"));
    // The settings set is ticked below, yet rows whose CIM starts with NAVONLINE- must stay behind
    // in the source company.
    ASSERT_TRUE(src->exec("INSERT INTO BEALLITASOK (CIM, ERTEK) VALUES ('NAVONLINE-USER', 'technikai')"));
  }
  const int b = create(uniq("Másolat "), [](TCegekModForm& f) {
    f.CBAtvet->setChecked(true);
    // setChecked() does not emit clicked(), so the handler is called directly.
    f.CBAtvetClick();
    f.ForrasCegCombo->setCurrentIndex(0);
    f.CBTablaFIZMOD->setChecked(true);
    f.CBTablaCSOPORTOKP->setChecked(true);
    f.CBTablaUGYFEL->setChecked(true);
    f.CBTablaBEALLITASOK->setChecked(true);
  });
  ASSERT_GT(b, 0);
  auto dst = open(b);
  EXPECT_EQ(column(*dst, "SELECT ID FROM UGYFEL ORDER BY ID"), (QStringList{"1", "2", "3", "4", "7"}));
  // Partner 7 must still lead to 'Váltó', which holds only if FIZMODKOD and the ids in FIZMOD were
  // carried over together.
  EXPECT_EQ(column(*dst, "SELECT f.MEGNEVEZES FROM UGYFEL u JOIN FIZMOD f ON f.ID = u.FIZMODKOD WHERE u.ID = 7"),
            QStringList{"Váltó"});
  EXPECT_EQ(column(*dst, "SELECT MEGNEVEZES FROM CSOPORTOK WHERE TIPUS = 'T'"), QStringList{});
  EXPECT_TRUE(column(*dst, "SELECT MEGNEVEZES FROM CSOPORTOK WHERE TIPUS = 'P'").contains("Nagyker"));
  EXPECT_TRUE(column(*dst, "SELECT ERTEK FROM BEALLITASOK WHERE CIM LIKE 'NAVONLINE-%'").isEmpty());
  EXPECT_EQ(column(*dst, "SELECT ERTEK FROM BEALLITASOK WHERE CIM = 'Build'"), QStringList{"1000"});
  // A partner added later takes the next id after the copied ones.
  ASSERT_TRUE(dst->exec("INSERT INTO UGYFEL (SZLANEV) VALUES ('Új')"));
  // The highest copied id is 7, so 8 shows that the id counter was moved on as well. A counter
  // starting again from 1 would run into the copied ids.
  EXPECT_EQ(dst->lastInsertId("UGYFEL"), 8);
}

TEST_F(Companies, EverySetCopiesWithoutAMessage) {
  const int a = create(uniq("Minden forrás "));
  ASSERT_GT(a, 0);
  QMap<QString, int> rows;
  {
    auto src = open(a);
    // The explicit length of 11 is needed because the literal contains a zero byte; without it
    // QByteArray would stop there and keep only the first 8 bytes.
    ASSERT_TRUE(src->exec("INSERT INTO LOGO (LOGOKEP) VALUES (?)", {QByteArray("\x89PNG\r\n\x1a\n\0\1\2", 11)}));
    ASSERT_TRUE(src->exec("INSERT INTO IRSZ (IRSZ, VAROS) VALUES ('9999', 'Próbafalva')"));
    ASSERT_TRUE(src->exec("INSERT INTO TERMEK (MEGNEVEZES, MEE, NETTOAR, BRUTTOAR) VALUES ('Szolgáltatás', 'óra', 100, 127)"));
    // The counts are read from the source, so the test does not depend on how many default rows a
    // new company gets. BEALLITASOK is not compared, since some of its rows are not copied.
    for (const char* t : {"AFAKULCS", "FIZMOD", "CSOPORTOK", "IRSZ", "MEGJEGYSABLON", "EMAILSABLON", "UGYFEL", "TERMEK",
                          "BIZONYLATTOMB", "LOGO"})
      rows[t] = src->scalar(QString("SELECT COUNT(*) FROM %1").arg(t)).toInt();
  }
  testsupport::DialogGuard dialogs;  // a structure that does not match would say so
  const int b = create(uniq("Minden cél "), [](TCegekModForm& f) {
    f.CBAtvet->setChecked(true);
    f.ForrasCegCombo->setCurrentIndex(f.ForrasCegCombo->count() - 1);
    // Boxes are found by the start of their object name, so a set added to the dialog later is
    // ticked here without a change, as long as it follows the naming.
    for (QCheckBox* cb : f.findChildren<QCheckBox*>())
      if (cb->objectName().startsWith("CBTabla")) cb->setChecked(true);
  });
  ASSERT_GT(b, 0);
  auto dst = open(b);
  for (auto it = rows.begin(); it != rows.end(); ++it)
    EXPECT_EQ(dst->scalar(QString("SELECT COUNT(*) FROM %1").arg(it.key())).toInt(), it.value()) << it.key().toStdString();
  EXPECT_EQ(dst->scalar("SELECT LOGOKEP FROM LOGO").toByteArray(), QByteArray("\x89PNG\r\n\x1a\n\0\1\2", 11));
  EXPECT_EQ(dst->scalar("SELECT VAROS FROM IRSZ WHERE IRSZ = '9999'").toString(), "Próbafalva");
}

TEST_F(Companies, AFailedCreationLeavesNoCompanyRowBehind) {
  // The source company's database is gone: the new company cannot take its data.
  ASSERT_TRUE(rc().exec("INSERT INTO CEGEK (CEGNEV, ADATBAZIS) VALUES ('Eltűnt', 'ok_brenvik_eltunt_nincs')"));
  testsupport::DialogGuard dialogs;
  dialogs->expectMessage("Figyelmeztetés", "Nem sikerült a kapcsolódás az adatbázishoz (ok_brenvik_eltunt_nincs)!");
  const int b = create(uniq("Árva "), [](TCegekModForm& f) {
    f.CBAtvet->setChecked(true);
    f.ForrasCegCombo->setCurrentIndex(f.ForrasCegCombo->findText("Eltűnt"));
    f.CBTablaAFAKULCS->setChecked(true);
  });
  EXPECT_EQ(b, 0);
  // The one remaining row is 'Eltűnt', inserted above. The row of the new company must be gone
  // although the failure came during its creation.
  EXPECT_EQ(rc().scalar("SELECT COUNT(*) FROM CEGEK").toInt(), 1);
}

TEST_F(Companies, CopyWithNoSetTickedGivesAnEmptyDatabase) {
  ASSERT_GT(create(uniq("Üres forrás ")), 0);
  const int b = create(uniq("Üres cél "), [](TCegekModForm& f) {
    f.CBAtvet->setChecked(true);
    f.ForrasCegCombo->setCurrentIndex(0);
  });
  ASSERT_GT(b, 0);
  auto dst = open(b);
  // With the copy switched on, the default VAT rates and payment methods are not written either,
  // so an unticked set leaves its table empty.
  EXPECT_EQ(dst->scalar("SELECT COUNT(*) FROM AFAKULCS").toInt(), 0);
  EXPECT_EQ(dst->scalar("SELECT COUNT(*) FROM FIZMOD").toInt(), 0);
}

TEST_F(Companies, RenameFollowsTheRowVersion) {
  const int a = create(uniq("Régi név "));
  ASSERT_GT(a, 0);
  TCegekModForm f;
  // CegID has to be set before show(), which then opens the form for editing: the title changes
  // and the copy group is hidden.
  f.CegID = a;
  f.show();
  EXPECT_EQ(f.windowTitle(), "Cég módosítása");
  EXPECT_FALSE(f.GBAdatatvet->isVisibleTo(&f));
  // Raises the row version after the form has read the row. The form still holds the old BUILDNO,
  // so its save must be refused instead of overwriting the other change.
  ASSERT_TRUE(rc().exec(QString("update CEGEK set BUILDNO = BUILDNO + 1 where ID=%1").arg(a)));  // a backup meanwhile
  f.DBCegekCegnev->setText(uniq("Új név "));
  testsupport::DialogGuard dialogs;
  dialogs->expectMessage("Figyelmeztetés", "A cég adatait egy másik felhasználó módosította");
  f.MentesActExecute();
  EXPECT_NE(f.result(), QDialog::Accepted);
}

}  // namespace
