// The register grid pages, searches and positions in the database's own order.
#include <gtest/gtest.h>

#include "platform/widgets/registergrid.h"
#include "tests/support/testenv.h"

namespace {

class Grid : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    c_ = connect(createDatabase());
    ASSERT_TRUE(c_->exec("CREATE TABLE T (ID int IDENTITY(1,1) PRIMARY KEY, NEV varchar(40) NULL, VAROS varchar(20) NULL)"));
    ASSERT_TRUE(c_->createSortIndex("T", "NEV"));
    const QStringList szavak = {"cukor", "csak", "Csaba", "cél", "dal", "dzsem", "dzéta", "sas", "szél", "szamár", "zab",
                                "zsák", "Zsemle", "zörej", "Ödön", "óra", "olló", "alma", "ábra", "Ágnes", "kar", "kár",
                                "karc", "Kata", "kata", "50%_os", "a_b", "c:\\út"};
    QList<QVariant> sorok;
    for (const QString& s : szavak) sorok << s;
    sorok << QVariant() << QVariant();
    // Enough rows for pages read from both ends.
    for (int i = 0; i < 3 * RegisterGridModel::kLapMeret; ++i) sorok << QString("x%1").arg(i, 4, 10, QChar('0'));
    // A town of a few values (one in two spellings of the same), every fifth row without one.
    const QVariantList varosok = {"Pécs", "Budapest", "Győr", "budapest", QVariant()};
    int n = 0;
    ASSERT_TRUE(c_->insertRows("T", {"NEV", "VAROS"}, [&](QVariantList& row) {
      if (n == sorok.size()) return false;
      row << sorok[n] << varosok[n % varosok.size()];
      ++n;
      return true;
    }));
  }
  void TearDown() override {
    c_.reset();
    DbTest::TearDown();
  }
  // Ids in the database's own order.
  QList<int> sorrend(bool csokkeno, const QString& feltetel = QString(), const QVariantList& ertekek = {},
                     const QString& mezo = "NEV") {
    const QString irany = csokkeno ? " DESC" : " ASC";
    QList<int> out;
    auto q = c_->select("SELECT ID FROM T" + (feltetel.isEmpty() ? QString() : " WHERE " + feltetel) + " ORDER BY " + mezo +
                            irany + ", ID" + irany,
                        ertekek);
    EXPECT_TRUE(q.has_value());
    while (q && q->next()) out << q->value(0).toInt();
    return out;
  }
  std::unique_ptr<db::Connection> c_;
};

// Each twice: counted and read over the sort index, and in single passes over the rows.
TEST_F(Grid, PagesSearchAndPositionsFollowTheDatabasesOrder) {
  for (int eset = 0; eset < 4; ++eset) {
    const bool csokkeno = eset % 2, index = eset < 2;
    SCOPED_TRACE(csokkeno ? "descending" : "ascending");
    SCOPED_TRACE(index ? "over the index" : "single passes");
    RegisterGrid g;
    g.Oszlopok({{"NEV", "Név", 30}});
    RegisterLekerdezes l;
    l.tabla = "T";
    l.rendezoMezo = "NEV";
    l.csokkeno = csokkeno;
    l.rendezoIndex = index;
    ASSERT_TRUE(g.Lekerdez(*c_, l));
    const QList<int> ids = sorrend(csokkeno);
    ASSERT_EQ(g.SorokSzama(), ids.size());
    // Every row read through the pages, from both ends, is the database's row of that place.
    for (int r = ids.size() - 1; r >= 0; r -= 7) EXPECT_EQ(g.Ertek(r, "ID").toInt(), ids[r]) << r;
    EXPECT_EQ(g.Ertek(ids.size() - 1, "ID").toInt(), ids.last());
    // Positioning on a key lands on its place, NULLs included.
    for (int r = 0; r < ids.size(); r += 11) {
      ASSERT_TRUE(g.Pozicional("ID", ids[r]));
      EXPECT_EQ(g.currentIndex().row(), r);
    }
    const QList<int> nulls = sorrend(csokkeno, "NEV IS NULL");
    ASSERT_TRUE(g.Pozicional("ID", nulls.last()));
    EXPECT_EQ(g.currentIndex().row(), ids.indexOf(nulls.last()));
    // Quick search: the first row in this order that begins with the text, as the database's
    // LIKE says (case ignored, accents kept, "cs", "sz", "zs", "dzs" letters of their own).
    for (const QString eleje : {"c", "cs", "CS", "cé", "d", "dz", "dzs", "s", "sz", "z", "zs", "a", "á", "ka", "kár", "o",
                                 "ö", "x02", "50%", "a_", "c:\\"}) {
      SCOPED_TRACE(eleje.toStdString());
      QString minta = eleje;
      minta.replace("\\", "\\\\").replace("%", "\\%").replace("_", "\\_");
      const QList<int> talalatok = sorrend(csokkeno, "NEV LIKE ?", {minta + "%"});
      ASSERT_FALSE(talalatok.isEmpty());
      ASSERT_TRUE(g.Keres("NEV", eleje));
      EXPECT_EQ(g.currentIndex().row(), ids.indexOf(talalatok.first()));
      EXPECT_EQ(g.AktualisErtek("ID").toInt(), talalatok.first());
    }
    // Pages read from a found key hold the same rows as those read by position.
    for (int r = 0; r < ids.size(); ++r) ASSERT_EQ(g.Ertek(r, "ID").toInt(), ids[r]) << r;
    // A fresh grid that searches first reads the pages around each hit from its key: they hold
    // the rows the database has at those places.
    for (const QString eleje : {"zs", "cs", "x0350", "x0599", "a", "ö"}) {
      SCOPED_TRACE(eleje.toStdString());
      RegisterGrid h;
      ASSERT_TRUE(h.Lekerdez(*c_, l));
      ASSERT_TRUE(h.Keres("NEV", eleje));
      const int r = h.currentIndex().row();
      for (int i = qMax(0, r - 60); i < qMin(int(ids.size()), r + 60); ++i) ASSERT_EQ(h.Ertek(i, "ID").toInt(), ids[i]) << i;
    }
    EXPECT_FALSE(g.Keres("NEV", "nincs ilyen"));
    EXPECT_FALSE(g.Pozicional("ID", 999999));
  }
}

// A sort change keeps the current row and reads the rows around its new place from it: rows of
// the same town on both sides of it, NULLs at their end of the order, both directions, and the
// rows beyond those read around it (by position) in their places too.
TEST_F(Grid, SortChangeKeepsTheRowAndReadsTheRowsAroundIt) {
  ASSERT_TRUE(c_->createSortIndex("T", "VAROS"));
  const int varosNelkul = c_->scalar("SELECT MAX(ID) FROM T WHERE VAROS IS NULL AND ID < 300").toInt();
  for (int eset = 0; eset < 4; ++eset) {
    const bool csokkeno = eset % 2, index = eset < 2;
    SCOPED_TRACE(csokkeno ? "descending" : "ascending");
    SCOPED_TRACE(index ? "over the index" : "single passes");
    const QList<int> nevSzerint = sorrend(false);
    const QList<int> ids = sorrend(csokkeno, QString(), {}, "VAROS");
    for (const int kulcs : {nevSzerint[0], nevSzerint[5], nevSzerint[260], nevSzerint[413], nevSzerint.last(), varosNelkul}) {
      SCOPED_TRACE(kulcs);
      RegisterGrid g;
      RegisterLekerdezes l;
      l.tabla = "T";
      l.rendezoMezo = "NEV";
      l.rendezoIndex = index;
      ASSERT_TRUE(g.Lekerdez(*c_, l));
      ASSERT_TRUE(g.Pozicional("ID", kulcs));
      ASSERT_TRUE(g.Atrendez("VAROS", csokkeno));
      EXPECT_EQ(g.AktualisErtek("ID").toInt(), kulcs);
      const int r = g.currentIndex().row();
      EXPECT_EQ(r, ids.indexOf(kulcs));
      for (int i = qMax(0, r - 150); i < qMin(int(ids.size()), r + 150); ++i) ASSERT_EQ(g.Ertek(i, "ID").toInt(), ids[i]) << i;
    }
  }
}

TEST_F(Grid, ConditionAndItsValuesLimitTheRows) {
  RegisterGrid g;
  RegisterLekerdezes l;
  l.tabla = "T";
  l.feltetel = "NEV LIKE ? OR NEV = ?";
  l.ertekek = {"k%", "alma"};
  l.rendezoMezo = "NEV";
  ASSERT_TRUE(g.Lekerdez(*c_, l));
  EXPECT_EQ(g.SorokSzama(), 6);
  EXPECT_EQ(g.Ertek(0, "NEV").toString(), "alma");
  ASSERT_TRUE(g.Keres("NEV", "kat"));
  EXPECT_EQ(g.currentIndex().row(), 4);
  EXPECT_FALSE(g.Keres("NEV", "x"));
  l.rendezoMezo = "NEV; DROP TABLE T";
  EXPECT_FALSE(g.Lekerdez(*c_, l));
  EXPECT_EQ(g.SorokSzama(), 0);
}

}  // namespace
