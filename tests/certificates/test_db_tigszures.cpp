// The certificate filter's conditions on stored certificates of the test engine.
#include <QTest>

#include "certificates/tigszures.h"
#include "core/mainform_state.h"
#include "core/registry.h"
#include "tests/invoicing/szamla_fixture.h"
#include "tests/support/scripteddialogs.h"

namespace {

// The three certificates overlap on purpose: two names begin with "Alma", two have invoices, two
// share a line name and two share a unit. A condition that is ignored or misapplied therefore
// changes the resulting IDs.
class TigSzures : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    Munkamenet().VegosszegTizedes = 0;
    // Only certificate 1 points to a stored partner; the other two carry partner ID 0, as typed
    // names do.
    vevo_ = Ugyfel("Alma Kft.");
    Tig(1, vevo_, "Alma Kft.", "2024-03-05", 1000, QString(), "Tanácsadás", "óra", 10);
    Tig(2, 0, "Körte Bt.", "2024-05-10", 5000, "A2024/00003", "Szállítás", "db", 0);
    Tig(3, 0, "Almafa Bt.", "2024-07-01", 200, "B2024/00001", "Tanácsadás", "db", 0);
  }
  void Tig(int id, int ugyfel, const QString& nev, const QString& kelt, double netto, const QString& szamla, const QString& tetel,
           const QString& mee, double kedvezmeny) {
    ASSERT_TRUE(mc().exec("insert into TELJIGAZOLAS (ID,KIALLITONEV,KIALLITOADATOK,UGYFELID,UGYFELNEV,UGYFELADATOK,KELT,NETTO,"
                          "AFA,BRUTTO,TIZEDESBEALLITASOK,SZAMLAKESZULT) values (?,'K','K',?,?,'V',?,?,0,?,'0000',?)",
                          {id, ugyfel, nev, kelt, netto, netto, szamla.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : szamla}))
        << mc().lastError().toStdString();
    // The gross unit price is ten times the net one, so that a filter on the wrong one shows.
    ASSERT_TRUE(mc().exec("insert into TELJIGAZOLASTETEL (FEJID,TERMEKNEV,MEE,MENNYISEG,EGYSEGARNETTO,EGYSEGARBRUTTO,NETTO,AFA,"
                          "BRUTTO,AFAKOD,KEDVEZMENY) values (?,?,?,1,?,?,?,0,?,1,?)",
                          {id, tetel, mee, netto, netto * 10, netto, netto, kedvezmeny}));
  }
  // The conditions are appended straight after the table, so they must bring their own "where" and
  // use the alias d. The optional flag receives whether a condition was set.
  QStringList Szurt(const TTigszuresForm& f, bool* van = nullptr) {
    QStringList sql, leiras;
    const bool v = TigSzuresFeltetelek(f, sql, leiras);
    if (van) *van = v;
    return Oszlop(mc(), "select d.id from teljigazolas d " + sql.join(' ') + " order by d.id");
  }
  // The same filter as the certificate item list reads it: the certificates of the lines it keeps.
  QStringList TetelSzurt(const TTigszuresForm& f, bool* van = nullptr) {
    // The query text has neither a "where" nor a join between lines and headers, so both must come
    // from the map, written for the aliases szt and sz. Distinct keeps a certificate with several
    // matching lines from repeating.
    const QVariantMap m = f.TetelListaFeltetelek();
    if (van) *van = m.value("szurt").toBool();
    return Oszlop(mc(), "select distinct szt.fejid from teljigazolastetel szt, teljigazolas sz " + m.value("tablak").toString() +
                            m.value("feltetelek").toString() + " order by szt.fejid");
  }
  int vevo_ = 0;
};

TEST_F(TigSzures, FieldsFilterTheCertificates) {
  TTigszuresForm f;
  struct Eset {
    const char* nev;
    std::function<void()> beallit;
    QStringList vart;
  };
  // Each case relies on the seeded differences. "Tanács" with "db" keeps only 3, since 1 has the
  // unit "óra" and 2 another line name. A net unit price from 1000 keeps 1 and 2, while the gross
  // prices 10000, 50000 and 2000 would let all three through. With "no invoice yet" the typed
  // invoice number has no effect, so 1 remains.
  const Eset esetek[] = {
      {"nothing", [] {}, {"1", "2", "3"}},
      {"number range", [&] { f.sorszamtol->setText("2"); }, {"2", "3"}},
      {"name begins", [&] { f.ugyfelnev->setText("alma"); }, {"1", "3"}},
      {"name exactly", [&] { f.ugyfelnev->setText("Alma Kft."); f.ugyfelnevszurmod->setCurrentIndex(1); }, {"1"}},
      {"picked partner", [&] { f.ugyfelnev->setText("Al"); f.ugyfelnevszurmod->setCurrentIndex(3); f.UgyfelID = vevo_; }, {"1"}},
      {"date range", [&] { f.Idoszak("N2"); f.teljesitestol->setDate(QDate(2024, 4, 1)); f.Idoszak("N2"); }, {"2"}},
      {"gross from", [&] { f.bruttoartol->setValue(1000); }, {"1", "2"}},
      {"invoice made", [&] { f.ComboSzamlaKeszult->setCurrentIndex(0); }, {"2", "3"}},
      {"invoice number", [&] { f.ComboSzamlaKeszult->setCurrentIndex(0); f.celszamlaszam->setText("B2024"); }, {"3"}},
      {"no invoice yet", [&] { f.ComboSzamlaKeszult->setCurrentIndex(1); f.celszamlaszam->setText("B2024"); }, {"1"}},
      {"line name and unit together", [&] { f.termeknev->setText("Tanács"); f.Mee->setText("db"); }, {"3"}},
      {"line discount", [&] { f.kedvezmenytol->setValue(5); }, {"1"}},
      {"net unit price from", [&] { f.egysegartol->setValue(1000); }, {"1", "2"}},
      {"partner group leaves typed partners out", [&] { f.PartnerCsoportok[0].Bejelolt = true; }, {"1"}},
  };
  // The group and its member must be stored before show, which reads the groups into the form.
  ASSERT_TRUE(mc().exec("insert into CSOPORTOK (TIPUS,MEGNEVEZES) values ('P','Kiemelt')"));
  ASSERT_TRUE(mc().exec("update UGYFEL set CSOPORT1=(select max(id) from CSOPORTOK) where id=?", {vevo_}));
  f.show();  // fills the group lists
  f.hide();
  // The last case indexes the first group, so an empty list has to stop the test here.
  ASSERT_FALSE(f.PartnerCsoportok.isEmpty());
  for (const Eset& e : esetek) {
    SCOPED_TRACE(e.nev);
    // One form serves all cases, so each starts by dropping the conditions of the one before.
    f.SzuresTorlese();
    e.beallit();
    bool van = false;
    EXPECT_EQ(Szurt(f, &van), e.vart);
    EXPECT_EQ(van, std::string(e.nev) != "nothing");
    // The item list builds its conditions separately, and both routes must keep the same
    // certificates.
    EXPECT_EQ(TetelSzurt(f, &van), e.vart);
    EXPECT_EQ(van, std::string(e.nev) != "nothing");
  }
}

TEST_F(TigSzures, TheItemListDescribesItsOwnConditionsAndGetsItsPeriod) {
  // HO03 selects the third month, giving 1 to 31 March of the current year below.
  RegistryIr(1, "Beállítások", "Számla szűrés dátum intervallum", "HO03");
  TTigszuresForm f;
  f.SzuresTorlese();
  f.TetelListaElsoalaphelyzet();
  const int ev = QDate::currentDate().year();
  EXPECT_EQ(f.teljesitestol->date(), QDate(ev, 3, 1));
  EXPECT_EQ(f.teljesitesig->date(), QDate(ev, 3, 31));
  f.sorszamtol->setText("1");
  f.termeknev->setText("Szá");
  const QStringList leiras = f.TetelListaFeltetelek().value("leiras").toStringList();
  const QString osszes = leiras.join('\n');
  EXPECT_TRUE(osszes.contains("a teljesítési igazolás belső sorszáma")) << osszes.toStdString();
  // The period appears among the descriptions although it came from the stored setting and was not
  // entered here.
  EXPECT_TRUE(osszes.contains("a teljesítés dátuma")) << osszes.toStdString();
  EXPECT_TRUE(osszes.contains("a tétel neve")) << osszes.toStdString();
  f.SzuresTorlese();
  // The seeded certificates are from 2024, so the period is set explicitly; "Szá" then matches
  // only "Szállítás" on certificate 2.
  f.teljesitestol->setDate(QDate(2024, 1, 1));
  f.teljesitesig->setDate(QDate(2024, 12, 31));
  f.termeknev->setText("Szá");
  EXPECT_EQ(TetelSzurt(f), QStringList({"2"}));
}

TEST_F(TigSzures, ClearingResetsModesAndTypingForgetsThePick) {
  // The setting must be stored before the form is cleared, as the unit price label is checked
  // against it.
  ASSERT_TRUE(BeallitasIr("Bruttóár használat", "1"));
  TTigszuresForm f;
  f.SzuresTorlese();
  EXPECT_EQ(f.egysegarfelirat->text(), "Bruttó egységár:");
  EXPECT_EQ(f.termekkodszurmod->currentText(), "pontosan:");
  EXPECT_EQ(f.ComboSzamlaKeszult->currentText(), "Mindegy");
  // The form is never shown here, so isVisible would be false in any case; isVisibleTo tells
  // whether the field itself is hidden.
  EXPECT_FALSE(f.celszamlaszam->isVisibleTo(&f));
  f.ugyfelnevszurmod->setCurrentIndex(3);
  f.UgyfelID = vevo_;
  f.ugyfelnev->setFocus();
  f.ugyfelnev->clear();
  // A key event imitates the user's typing, which must drop the picked partner; QLineEdit emits no
  // textEdited for setText.
  QTest::keyClick(f.ugyfelnev, Qt::Key_K);
  f.ugyfelnev->setText("Körte");
  EXPECT_EQ(f.UgyfelID, 0);
  // Back in the "begins with" mode the text alone decides, so "Körte" finds certificate 2.
  f.ugyfelnevszurmod->setCurrentIndex(0);
  EXPECT_EQ(Szurt(f), QStringList({"2"}));
}

}  // namespace
