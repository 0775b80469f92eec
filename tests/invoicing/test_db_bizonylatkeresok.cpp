// Lookups of the document windows on the test engine.
#include "invoicing/bizonylatkeresok.h"
#include "tests/invoicing/szamla_fixture.h"
#include "tests/support/scripteddialogs.h"
#include "core/common_kerekites.h"

namespace {

// Checks the lookups behind the document windows: the last sale price, the address split row,
// duplicate tax numbers, pick lists, decimal settings and discount bans. Each test first stores
// its own customers, products, invoices or working lines, then compares the returned text, ID or
// code with the expected one. Saved invoices get their lines through Tetel, while unsaved
// documents are imitated by working copies that start empty. Those are created under a plain name
// but passed to the lookups with a leading #.
class Keresok : public SzamlaTest {
 protected:
  // Stores one line of a saved invoice and derives both gross prices from the net ones at 27 %. It
  // has to return void, because a fatal ASSERT leaves the function with a plain return.
  void Tetel(int fej, int termek, const QString& nev, double kedvezmeny, double egysegar, double orig) {
    ASSERT_TRUE(mc().exec(QString("insert into SZAMLATETEL (SZAMLAFEJID,TERMEKID,TERMEKNEV,MEE,MENNYISEG,EGYSEGARNETTO,"
                                  "EGYSEGARBRUTTO,ORIGEGYSEGARNETTO,ORIGEGYSEGARBRUTTO,AFAKOD,KEDVEZMENY) values "
                                  "(%1,%2,%3,'db',1,%4,%5,%6,%7,1,%8)")
                              .arg(fej)
                              .arg(termek)
                              .arg(Lit(nev))
                              .arg(egysegar)
                              .arg(egysegar * 1.27)
                              .arg(orig)
                              .arg(orig * 1.27)
                              .arg(kedvezmeny)))
        << mc().lastError().toStdString();
  }
};

TEST_F(Keresok, LastSalePriceHint) {
  const int u = Ugyfel("Vevő"), masik = Ugyfel("Más");
  const int t = Termek("Csavar", 100, 127);
  SzamlaSor s;
  s.ugyfel = u;
  s.szam = "2024/00001";
  s.kelt = QDate(2024, 1, 10);
  Tetel(Szamla(s), t, "Csavar", 0, 100, 100);
  s.szam = "2024/00002";
  s.kelt = QDate(2024, 2, 10);
  // The newest real sale of the product, so the hint must come from this line.
  Tetel(Szamla(s), t, "Csavar", 5, 95, 100);
  s.szam = "FELRE-1";  // a newer parked draft does not count
  s.tipus = "F";
  s.kelt = QDate(2024, 3, 10);
  Tetel(Szamla(s), t, "Csavar", 0, 50, 50);
  // Starting from a fresh record drops the parked type, otherwise the next invoice would not count
  // either.
  s = SzamlaSor{};
  s.ugyfel = u;
  s.szam = "2024/00003";
  s.kelt = QDate(2024, 1, 1);
  // A line without a product ID can be found only by its name; the discount of -10 is a surcharge.
  Tetel(Szamla(s), 0, "Kézi tétel", -10, 110, 100);

  const QString hint = UtolsoEladasiAr(u, t, "");
  const QString kelt = QDate(2024, 2, 10).toString(RovidDatumFormatum());
  // The gross prices follow from 27 %: 95 becomes 120.65 and 100 becomes 127. The lines of the
  // hint are separated by \r alone.
  EXPECT_EQ(hint, "Ennél a partnernél alkalmazott legutóbbi eladási ár (" + kelt + "):\rNettó: " + SzamFormaz(2, 95) +
                      " Ft, Bruttó: " + SzamFormaz(2, 120.65) + " Ft\rKedvezmény: " + SzamFormaz(2, 5) +
                      "%, eredeti egységár:\rNettó: " + SzamFormaz(2, 100) + " Ft, Bruttó: " + SzamFormaz(2, 127) + " Ft");
  // The surcharge is shown under its own label and without the minus sign.
  EXPECT_TRUE(UtolsoEladasiAr(u, 0, "Kézi tétel").contains("\rFelár: " + SzamFormaz(2, 10) + "%"));
  EXPECT_EQ(UtolsoEladasiAr(masik, t, ""), "Nincs megjeleníthető árinformáció!");
  // The quote characters must stay part of the name searched for; taken as SQL, the condition
  // would match every line.
  EXPECT_EQ(UtolsoEladasiAr(u, 0, "x' or '1'='1"), "Nincs megjeleníthető árinformáció!");
  EXPECT_EQ(UtolsoEladasiAr(0, t, ""), "Nincs megjeleníthető árinformáció!");
}

TEST_F(Keresok, AddressSplitRowIsGuaranteed) {
  ASSERT_TRUE(mc().createWorkingCopy("tempszamlacimbontas", "CIMBONTAS", "1=0"));
  EXPECT_TRUE(CimbontasSorBiztositas("#tempszamlacimbontas", "S", 0));
  // The second call finds the row already there and still reports success, and the count below
  // stays at one.
  EXPECT_TRUE(CimbontasSorBiztositas("#tempszamlacimbontas", "S", 0));
  EXPECT_EQ(Szam(mc(), "select count(*) from tempszamlacimbontas where FEJTIPUS='S' and FEJID=0"), 1);
  testsupport::DialogGuard d;
  d->expectMessage("Figyelmeztetés", "A címbontás funkció ennél a bizonylatnál nem elérhető!");
  // A working table that does not exist gives a message and false.
  EXPECT_FALSE(CimbontasSorBiztositas("#nincsilyen", "S", 0));
}

TEST_F(Keresok, DuplicateTaxNumbers) {
  const int a = Ugyfel("A", "12345676-2-41", "HU12345676");
  Ugyfel("B", "-", "");
  const int c = Ugyfel("C", "", "hu99999999");
  struct Eset {
    const char *adoszam, *eu;
    int sajat, vart;
  };
  // The result is 1 when another customer has the same tax number and 2 when the EU number
  // matches, whatever its letter case. The customer's own ID, given third, is left out of the
  // search, so a and c do not duplicate themselves. Dashes and blanks count as no number: "-"
  // gives 0 although customer B has exactly that stored.
  for (const Eset& e : {Eset{"12345676-2-41", "", 0, 1}, Eset{" 12345676-2-41 ", "", a, 0}, Eset{"", "HU99999999", 0, 2},
                        Eset{"11111111-1-11", "HU12345676", 0, 2}, Eset{"-", "", 0, 0}, Eset{"--", " ", 0, 0},
                        Eset{"", "hu99999999", c, 0}, Eset{"x' or '1'='1", "", 0, 0}})
    EXPECT_EQ(AdoszamDuplikaciok(e.adoszam, e.eu, e.sajat), e.vart) << e.adoszam << "/" << e.eu;
}

TEST_F(Keresok, PickListsHideDeletedRowsButTheOneInUse) {
  // Hides two VAT keys, of which only 18% is used by the line inserted below.
  ASSERT_TRUE(mc().exec("update AFAKULCS set TOROLT='T' where ROVIDNEV in ('18%','TAM')"));
  const int regi = Szam(mc(), "select ID from AFAKULCS where ROVIDNEV='18%'");
  ASSERT_TRUE(mc().createWorkingCopy("tempszamlatetel", "SZAMLATETEL", "1=0"));
  ASSERT_TRUE(mc().exec(QString("insert into tempszamlatetel (SZAMLAFEJID,TERMEKNEV,MEE,MENNYISEG,AFAKOD) values "
                                "(0,'x','db',1,%1)")
                            .arg(regi)));
  const int sor = int(mc().lastInsertId("tempszamlatetel"));
  // The placeholder [paramid] is replaced by the ID of the edited line before the query runs.
  const QString felt = "id in (select afakod from tempszamlatetel where id=[paramid])";
  const QString sql = ToroltSzuresFeltetel("select * from afakulcs", felt, "order by kulcs desc, hosszunev", sor, 0);
  EXPECT_EQ(sql, "select * from afakulcs where ( (torolt is null) or (id in (select afakod from tempszamlatetel where id=" +
                     QString::number(sor) + ")) ) order by kulcs desc, hosszunev");
  // Runs the generated query too, without its ordering, so it is proved to be valid SQL and not
  // just the expected text.
  const QStringList lista = Oszlop(mc(), "select ROVIDNEV from (" + sql.section(" order by", 0, 0) + ") x");
  EXPECT_TRUE(lista.contains("18%"));
  EXPECT_FALSE(lista.contains("TAM"));
  // Six keys that are not hidden, plus the hidden 18% that the line still uses.
  EXPECT_EQ(lista.size(), 7);
  // A new empty line (no ids) lists only rows that are not hidden; the second id is the fallback.
  EXPECT_EQ(ToroltSzuresFeltetel("select * from afakulcs WHERE kulcs>=0", felt, "", 0, 0),
            "select * from afakulcs WHERE kulcs>=0 and torolt is null ");
  EXPECT_TRUE(ToroltSzuresFeltetel("select * from afakulcs", felt, "", 0, 7).contains("where id=7"));
  // Without a condition for the row in use no filter is added, and the ordering text is simply
  // appended.
  EXPECT_EQ(ToroltSzuresFeltetel("select * from afakulcs", "", "x", 5, 0), "select * from afakulcs x");
}

TEST_F(Keresok, DecimalSettingsAndDiscountBans) {
  SzamlaSor s;
  s.szam = "2024/00001";
  const int id = Szamla(s);
  EXPECT_EQ(BizonylatTizedesBeallitasok(id, "SZAMLA"), "0200");
  // An ID with no invoice behind it gives an empty text, not a default setting.
  EXPECT_EQ(BizonylatTizedesBeallitasok(id + 100, "SZAMLA"), "");

  const int tilt = Termek("Akciós", 100, 127, 1, true);
  const int szabad = Termek("Sima", 100, 127);
  // Asked about a single product, the check returns the ID of that product if it is banned and 0
  // if it is free.
  EXPECT_EQ(KedvezmenyTiltasEllenorzes(tilt, ""), tilt);
  EXPECT_EQ(KedvezmenyTiltasEllenorzes(szabad, ""), 0);
  ASSERT_TRUE(mc().createWorkingCopy("tempszamlatetel", "SZAMLATETEL", "1=0"));
  const QString sor = "insert into tempszamlatetel (SZAMLAFEJID,TERMEKID,TERMEKNEV,MEE,MENNYISEG,AFAKOD,KEDVEZMENY) values "
                      "(0,%1,'x','db',1,1,%2)";
  ASSERT_TRUE(mc().exec(sor.arg(tilt).arg(-10)));  // a surcharge never counts
  ASSERT_TRUE(mc().exec(sor.arg(szabad).arg(10)));
  // Neither line is an offence: the banned product carries a surcharge, and the discounted one is
  // free.
  EXPECT_EQ(KedvezmenyTiltasEllenorzes(0, "#tempszamlatetel"), 0);
  ASSERT_TRUE(mc().exec(sor.arg(tilt).arg(5)));
  // Asked about a table, it returns the ID of the offending line, not of the product.
  EXPECT_EQ(KedvezmenyTiltasEllenorzes(0, "#tempszamlatetel"), int(mc().lastInsertId("tempszamlatetel")));
}

}  // namespace
