// Numbering, references, pads, line order and the money checks on the test engine.
#include <QMenu>
#include <QThread>
#include <atomic>

#include "core/dmunit.h"
#include "invoicing/bizonylatszabalyok.h"
#include "tests/invoicing/szamla_fixture.h"
#include "tests/support/scripteddialogs.h"
#include "core/common_kerekites.h"

namespace {

// Checks the rules applied around saving a document: drawing the next number, which invoices may
// be cancelled or corrected, which pad is offered, the order of lines, the monthly cash limit, the
// warning about debts and the recalculation of product prices. Every test fills the database with
// the few rows its rule depends on and calls the rule directly. Parked drafts, type F, are mixed
// in repeatedly, because they must not influence the result. Refusals are checked by return value
// and, where one is shown, by message.
class Szabalyok : public SzamlaTest {};

TEST_F(Szabalyok, NextSerialPerPrefixAndYear) {
  SzamlaSor s;
  for (const char* szam : {"A2024/00150", "A2024/00151", "2024/00007", "AB2024/00900", "A2023/00400"}) {
    s.szam = szam;
    Szamla(s);
  }
  // A parked draft carries the prefix and year but no serial, and must not disturb the numbering.
  s.szam = "FELRE-A2024/";
  s.tipus = "F";
  Szamla(s);
  struct Eset {
    int ev;
    const char* elotag;
    int nyito, vart;
  };
  // A pad continues from its highest saved number: A in 2024 goes from 151 to 152, while AB has
  // its own series and goes from 900 to 901. With no number saved for that prefix and year the
  // opening number is returned, as for A in 2025. The characters _, % and ' must be taken
  // literally; as a wildcard, _ would find the numbers of A and return 152 instead of 5.
  for (const Eset& e : {Eset{2024, "A", 150, 152}, Eset{2025, "A", 150, 150}, Eset{2024, "", 1, 8},
                        Eset{2024, "AB", 1, 901}, Eset{2024, "B", 33, 33}, Eset{2023, "A", 1, 401},
                        Eset{2024, "_", 5, 5}, Eset{2024, "%", 5, 5}, Eset{2024, "'", 5, 5}}) {
    EXPECT_EQ(KovetkezoSzamlaSorszam(e.ev, e.elotag, e.nyito), e.vart) << e.elotag << e.ev;
  }
}

// Two workstations drawing numbers of one pad at once, each number taken and saved in one
// transaction: no number twice, none skipped.
TEST_F(Szabalyok, TwoWorkstationsNeverGetTheSameNumber) {
  const int darab = 500;
  // Both threads may count a failure, so the counter is atomic; the lists need no lock, because
  // each thread appends only to its own.
  std::atomic<int> hibak{0};
  QList<int> szamok[2];
  auto munka = [&](int melyik) {
    // Each thread opens a connection of its own under a distinct name, so the two really run
    // separate transactions.
    auto k = connect(nev_, QStringLiteral("Munkaallomas%1").arg(melyik));
    for (int i = 0; i < darab; ++i) {
      bool ok = k->begin();
      // The number is drawn on the same connection that saves the invoice. If the transaction
      // ended in between, the other workstation could draw the same number before this one is
      // stored.
      const int n = ok ? KovetkezoSzamlaSorszamKapcsolaton(*k, 2024, "A", 1, &ok) : 0;
      const QString szam = BizonylatszamOsszeallit(2024, n, "A");
      ok = ok && k->exec(QStringLiteral("insert into SZAMLA (SZAMLASZAM,SZAMLAEV,SZAMLASORSZAM,KIALLITONEV,KIALLITOADATOK,"
                                        "UGYFELNEV,UGYFELADATOK,FIZMODKOD,KELT,TELJESITES,ESEDEKESSEG,TIZEDESBEALLITASOK) "
                                        "values ('%1',2024,%2,'K','K','V','V',1,'2024-01-01','2024-01-01','2024-01-01','0200')")
                             .arg(szam)
                             .arg(n));
      // The comma expression rolls back and then yields false, so a failed round is counted as an
      // error and not as a number taken.
      ok = ok ? k->commit() : (k->rollback(), false);
      if (ok)
        szamok[melyik] << n;
      else
        ++hibak;
    }
    k->close();
  };
  std::unique_ptr<QThread> t0(QThread::create(munka, 0)), t1(QThread::create(munka, 1));
  t0->start();
  t1->start();
  // Both threads must have ended before the lists are read and before the locals captured by
  // reference go out of scope.
  t0->wait();
  t1->wait();
  EXPECT_EQ(hibak.load(), 0);
  QList<int> mind = szamok[0] + szamok[1];
  std::sort(mind.begin(), mind.end());
  ASSERT_EQ(mind.size(), 2 * darab);
  // One comparison proves both promises: after sorting, a repeated number or a gap would shift the
  // values, for example 1, 2, 2 fails at index 2.
  for (int i = 0; i < mind.size(); ++i) ASSERT_EQ(mind[i], i + 1);
  EXPECT_GT(szamok[0].size(), 0);
}

TEST_F(Szabalyok, StornoAndCorrectionRules) {
  SzamlaSor s;
  for (const char* szam : {"2024/00001", "2024/00002", "2024/00003"}) {
    s.szam = szam;
    Szamla(s);
  }
  // Saves an invoice that refers to another one: jelzo is S for a cancellation or H for a
  // correction, and mire is the number it refers to. The default type G makes it a live document.
  auto hivatkozo = [&](const char* szam, const char* jelzo, const char* mire, const char* tipus = "G") {
    SzamlaSor h;
    h.szam = szam;
    h.jelzo = jelzo;
    h.hivatkozas = mire;
    h.tipus = tipus;
    Szamla(h);
  };
  hivatkozo("2024/00004", "S", "2024/00002");  // 2 cancelled by 4
  hivatkozo("2024/00005", "H", "2024/00003");  // 3 corrected by 5
  hivatkozo("FELRE-X1", "S", "2024/00001", "F");  // a parked storno changes nothing

  struct Eset {
    const char *szam, *tipus, *uzenet;
  };
  // A null message means that the step is allowed. Invoice 1 is free, because only a parked
  // document refers to it; 4 is itself a cancellation and can be neither cancelled nor corrected;
  // 5 is a correction, which can be cancelled but not corrected. Invoice 2 is already cancelled,
  // and 3 is blocked both ways as long as its correction 5 stands.
  for (const Eset& e : {
           Eset{"2024/00001", "S", nullptr}, Eset{"2024/00001", "H", nullptr},
           Eset{"2024/00004", "S", "Érvénytelenítő számlát nem lehet érvényteleníteni!"},
           Eset{"2024/00004", "H", "Érvénytelenítő számlát nem lehet módosítani (helyesbíteni)!"},
           Eset{"2024/00005", "H", "Módosító (helyesbítő) számlát nem lehet módosítani (helyesbíteni)!"},
           Eset{"2024/00005", "S", nullptr},
           Eset{"2024/00002", "S", "Már érvénytelenített számlát nem lehet ismét érvényteleníteni!"},
           Eset{"2024/00002", "H", "Már érvénytelenített számlát nem lehet módosítani (helyesbíteni)!"},
           Eset{"2024/00003", "S", "Ezt a számlát nem lehet érvényteleníteni, ameddig a számlát érintő helyesbítő "
                                   "számlát (2024/00005) nem érvényteleníti!"},
           Eset{"2024/00003", "H", "Ezt a számlát nem lehet módosítani (helyesbíteni), ameddig"},
       }) {
    // A new guard for each case keeps the expected message of one case from carrying over to the
    // next.
    testsupport::DialogGuard d;
    if (e.uzenet) d->expectMessage("Figyelmeztetés", QString::fromUtf8(e.uzenet));
    EXPECT_EQ(HivatkozasEllenorzes(e.szam, e.tipus), e.uzenet == nullptr) << e.szam << e.tipus;
  }
  // Once the correction itself is cancelled, the invoice can be corrected again.
  hivatkozo("2024/00006", "S", "2024/00005");
  EXPECT_TRUE(HivatkozasEllenorzes("2024/00003", "H"));
  // Cancelling the correction lifts the other block as well.
  EXPECT_TRUE(HivatkozasEllenorzes("2024/00003", "S"));
  // An unknown number is refused without a message.
  EXPECT_FALSE(HivatkozasEllenorzes("2024/09999", "S"));
  EXPECT_FALSE(HivatkozasEllenorzes("x' or '1'='1", "S"));
}

TEST_F(Szabalyok, PadsOfferedForPaymentMethodsAndTheMenu) {
  // Pads already present would compete with the four below, so the table is emptied first.
  ASSERT_TRUE(mc().exec("delete from BIZONYLATTOMB"));
  for (const char* sor : {"('S','B',1,'F',',1,2,',NULL,NULL)", "('S','A',1,'F',',2,',NULL,'első')",
                          "('S',NULL,1,NULL,NULL,'T',NULL)", "('T','C',1,'F',',12,',NULL,NULL)"})
    ASSERT_TRUE(mc().exec(QString("insert into BIZONYLATTOMB (TIPUS,ELOTAG,NYITOSORSZAM,FELAJANLASTIPUS,FELAJANLASIDK,"
                                  "ALAPERTELMEZETT,MEGJEGYZES) values ") +
                          sor))
        << mc().lastError().toStdString();
  const int b = Szam(mc(), "select id from bizonylattomb where elotag='B'");
  const int a = Szam(mc(), "select id from bizonylattomb where elotag='A'");
  const int c = Szam(mc(), "select id from bizonylattomb where elotag='C'");
  const int ures = Szam(mc(), "select id from bizonylattomb where elotag is null");
  // The payment methods are stored as a list with a comma on both sides of each ID, so 1 is looked
  // up as ",1,".
  EXPECT_EQ(BizonylattombFelajanlas("S", "F", 1), b);
  EXPECT_EQ(BizonylattombFelajanlas("S", "F", 2), a);  // both offer 2: the smaller prefix wins
  EXPECT_EQ(BizonylattombFelajanlas("S", "F", 12), 0);  // ",1," is not ",12,"
  EXPECT_EQ(BizonylattombFelajanlas("", "F", 12), c);
  EXPECT_EQ(BizonylattombFelajanlas("S", "F", 3), 0);

  QMenu menu;
  int kattintott = -1;
  // Fills the menu and returns the ID of the default pad. Each entry carries its pad's ID as data,
  // which the click handler reads.
  EXPECT_EQ(BizonylattombMenu(&menu, "S", [&](QAction* x) { kattintott = x->data().toInt(); }), ures);
  QStringList feliratok;
  for (QAction* x : menu.actions()) feliratok << x->text();
  // The pads were inserted as B, A and the one without a prefix, so the order seen here comes from
  // the menu function. The remark of a pad follows its name in brackets.
  EXPECT_EQ(feliratok, QStringList({"Választható számlatömbök:", "Előtag nélkül", "A előtag (első)", "B előtag"}));
  EXPECT_TRUE(menu.actions()[0]->font().bold());
  // Entry 0 is the heading, so index 3 is pad B.
  menu.actions()[3]->trigger();
  EXPECT_EQ(kattintott, b);
  // Pad C is not marked as default but is the only one of its type, so it is returned. The handler
  // may be null.
  EXPECT_EQ(BizonylattombMenu(&menu, "T", nullptr), c);
  // The heading is again the first entry, so the same menu can be filled repeatedly without
  // keeping the old entries in front.
  EXPECT_EQ(menu.actions()[0]->text(), "Választható bizonylattömbök:");
  ASSERT_TRUE(mc().exec("delete from BIZONYLATTOMB where TIPUS='T'"));
  // With no pad of the type left there is nothing to choose, and the result is 0.
  EXPECT_EQ(BizonylattombMenu(&menu, "T", nullptr), 0);
}

TEST_F(Szabalyok, EuExemptKeyOnlyWhenThereIsExactlyOne) {
  const int eua = Szam(mc(), "select id from afakulcs where rovidnev='EUA'");
  EXPECT_EQ(EUAfakulcsAzonosito(), eua);
  // The name alone is not enough: at a rate of 5 the key is no longer exempt and must not be
  // found.
  ASSERT_TRUE(mc().exec("update afakulcs set kulcs=5 where id=" + QString::number(eua)));
  EXPECT_EQ(EUAfakulcsAzonosito(), 0);
  ASSERT_TRUE(mc().exec("update afakulcs set kulcs=0 where id=" + QString::number(eua)));
  // A database that lost its unique name index may hold two.
  ASSERT_TRUE(mc().exec("drop index IX_AFAKULCS_ROVIDNEV"));
  ASSERT_TRUE(mc().exec("insert into afakulcs (ROVIDNEV,HOSSZUNEV,KULCS) values ('EUA','EU adómentes 2',0)"));
  // With two candidates the function returns 0 rather than picking one of them.
  EXPECT_EQ(EUAfakulcsAzonosito(), 0);
}

TEST_F(Szabalyok, MovingLinesKeepsEveryColumnAndRefusesTheEnds) {
  ASSERT_TRUE(mc().createWorkingCopy("tempszamlatetel", "SZAMLATETEL", "1=0"));
  for (const char* nev : {"Első", "Második", "Harmadik", "Negyedik"})
    ASSERT_TRUE(mc().exec(QString("insert into tempszamlatetel (SZAMLAFEJID,TERMEKNEV,MEE,MENNYISEG,AFAKOD,NETTO) values "
                                  "(0,'%1','db',2,1,%2)")
                              .arg(QString::fromUtf8(nev))
                              .arg(std::strlen(nev))));
  // The order of the lines is the order of their IDs, so moving a line means that it gets another
  // ID.
  auto sorrend = [&] { return Oszlop(mc(), "select TERMEKNEV from tempszamlatetel order by ID"); };
  const QList<int> ids = [&] {
    QList<int> l;
    for (const QString& s : Oszlop(mc(), "select ID from tempszamlatetel order by ID")) l << s.toInt();
    return l;
  }();
  // The first line cannot go up, the last cannot go down and an unknown ID cannot move; all three
  // give 0.
  EXPECT_EQ(TetelSorrendMozgatas(ids[0], "FEL", "#tempszamlatetel"), 0);
  EXPECT_EQ(TetelSorrendMozgatas(ids[3], "LE", "#tempszamlatetel"), 0);
  EXPECT_EQ(TetelSorrendMozgatas(9999, "LE", "#tempszamlatetel"), 0);
  // The result is the ID under which the moved line is found afterwards, which a caller needs to
  // keep it selected.
  const int uj = TetelSorrendMozgatas(ids[2], "FEL", "#tempszamlatetel");
  EXPECT_EQ(sorrend(), QStringList({"Első", "Harmadik", "Második", "Negyedik"}));
  EXPECT_EQ(Szoveg(mc(), "select TERMEKNEV from tempszamlatetel where ID=" + QString::number(uj)), "Harmadik");
  // The ID is read again by name, because the list taken before the first move may no longer
  // belong to the same lines.
  const int uj2 = TetelSorrendMozgatas(Szam(mc(), "select ID from tempszamlatetel where TERMEKNEV='Első'"), "LE",
                                       "#tempszamlatetel");
  EXPECT_EQ(sorrend(), QStringList({"Harmadik", "Első", "Második", "Negyedik"}));
  EXPECT_EQ(Szoveg(mc(), "select TERMEKNEV from tempszamlatetel where ID=" + QString::number(uj2)), "Első");
  // The quantity and unit must have travelled with the lines, not just the name.
  EXPECT_EQ(Szam(mc(), "select count(*) from tempszamlatetel where MENNYISEG=2 and MEE='db'"), 4);
  // The helper table used for the move must be gone, or it would remain on the connection.
  EXPECT_FALSE(mc().tableExists("tempbizonylatsorrend"));
  // Rows added later still come after the moved ones.
  ASSERT_TRUE(mc().exec("insert into tempszamlatetel (SZAMLAFEJID,TERMEKNEV,MEE,MENNYISEG,AFAKOD) values (0,'Ötödik','db',1,1)"));
  EXPECT_EQ(sorrend().last(), "Ötödik");
}

TEST_F(Szabalyok, MonthlyCashLimit) {
  // Payment method 1 becomes the only cash method, whatever the initial data contains.
  ASSERT_TRUE(mc().exec("update FIZMOD set KP='T' where ID=1"));
  ASSERT_TRUE(mc().exec("update FIZMOD set KP=NULL where ID<>1"));
  const int atutalas = Szam(mc(), "select min(ID) from FIZMOD where ID<>1");
  const int u = Ugyfel("Készpénzes");
  SzamlaSor s;
  s.ugyfel = u;
  s.szam = "2024/00001";
  s.fizetendo = 900000;
  s.kelt = QDate(2024, 3, 1);
  Szamla(s);
  s.szam = "2024/00002";
  s.fizetendo = 500000;
  // The last day of March, later than the date checked below: the whole calendar month counts, not
  // just the days before the new invoice.
  s.kelt = QDate(2024, 3, 31);
  Szamla(s);
  s.szam = "2024/00003";  // transfer: not cash
  s.fizmod = atutalas;
  Szamla(s);
  s.fizmod = 1;
  s.szam = "2024/00004";  // another month
  s.kelt = QDate(2024, 4, 1);
  Szamla(s);
  // Paid in cash and dated in March, so only its type keeps this draft out of the sum.
  s.szam = "FELRE-1";  // parked draft
  s.tipus = "F";
  s.kelt = QDate(2024, 3, 10);
  Szamla(s);
  const QDate nap(2024, 3, 15);
  // Net + VAT rounded, then cash-rounded: 78 740 + 21 260 = 100 000.
  EXPECT_TRUE(KeszpenzLimitEllenorzes("", u, 0, nap, 78740, 21260));
  // 78 743 + 21 260 = 100 003 is rounded to 100 005 for cash, which takes the month 5 over the
  // limit.
  EXPECT_FALSE(KeszpenzLimitEllenorzes("", u, 0, nap, 78743, 21260));
  // The limit is not applied to this date in 2012, even for ten million.
  EXPECT_TRUE(KeszpenzLimitEllenorzes("", u, 0, QDate(2012, 12, 31), 1e7, 0));
  // A storno reduces the month's sum.
  s.tipus = "G";
  s.szam = "2024/00005";
  s.kelt = QDate(2024, 3, 20);
  s.fizetendo = -10000;
  Szamla(s);
  // 1 400 000 - 10 000 + 110 000 is again exactly 1 500 000.
  EXPECT_TRUE(KeszpenzLimitEllenorzes("", u, 0, nap, 110000, 0));
  // A private buyer or one with an EU tax number is not checked.
  ASSERT_TRUE(mc().createWorkingCopy("tempszamlacimbontas", "CIMBONTAS", "1=0"));
  // A dash between blanks counts as no tax number, which makes the buyer a private person.
  ASSERT_TRUE(mc().exec("insert into tempszamlacimbontas (FEJID,FEJTIPUS,VEVO_ADOSZAM) values (0,'S',' - ')"));
  EXPECT_TRUE(KeszpenzLimitEllenorzes("#tempszamlacimbontas", u, 0, nap, 1e7, 0));
  ASSERT_TRUE(mc().exec("update tempszamlacimbontas set VEVO_ADOSZAM='12345676-2-41', VEVO_EUADOSZAM='HU12345676'"));
  EXPECT_TRUE(KeszpenzLimitEllenorzes("#tempszamlacimbontas", u, 0, nap, 1e7, 0));
  ASSERT_TRUE(mc().exec("update tempszamlacimbontas set VEVO_EUADOSZAM=''"));
  // With a tax number but no EU number the buyer is checked again, and the amount accepted a
  // moment ago is refused.
  EXPECT_FALSE(KeszpenzLimitEllenorzes("#tempszamlacimbontas", u, 0, nap, 1e7, 0));
  // Switched off by the user.
  RegistryIr(1, "Beállítások", "Készpénzfizetés limit figyelése", "0");
  EXPECT_TRUE(KeszpenzLimitEllenorzes("", u, 0, nap, 1e7, 0));
}

TEST_F(Szabalyok, OpenReceivablesWarning) {
  const int u = Ugyfel("Tartozó");
  SzamlaSor s;
  s.ugyfel = u;
  s.szam = "2024/00002";
  s.fizetendo = 1000;
  s.kiegyenlitve = 400;  // partly paid, no settlement date
  s.esedekes = QDate(2024, 3, 20);
  Szamla(s);
  s.szam = "2024/00001";
  s.fizetendo = 500;
  s.kiegyenlitve = 0;
  Szamla(s);
  s.szam = "2024/00003";  // settled
  s.kiegyenlites = QDate(2024, 3, 6);
  Szamla(s);
  s.szam = "FELRE-2";
  s.tipus = "F";
  // Without a settlement date the draft looks unpaid, so only its type can keep it out of the
  // warning.
  s.kiegyenlites = QDate();
  Szamla(s);
  {
    testsupport::DialogGuard d;  // switched off by default: no message
    KintlevosegFigyelmeztetes(u);
  }
  RegistryIr(1, "Beállítások", "Vevo kintlevoseg ellenorzese", "1");
  testsupport::DialogGuard d;
  d->expectMessage("Figyelmeztetés", "Figyelem! Az ügyfélnek 1");
  KintlevosegFigyelmeztetes(u);
  // Customer 0 stands for no customer and gives no warning, so exactly one message is recorded in
  // all.
  KintlevosegFigyelmeztetes(0);
  ASSERT_EQ(d->messages().size(), 1);
  const QString uzenet = d->messages()[0].text;
  // Invoice 1 was saved after invoice 2 but is listed first: the list goes by number, not by the
  // order of saving.
  EXPECT_TRUE(uzenet.contains("\r\nSzámlák kintlévősége:\r\n2024/00001: 500 Ft\t(fizetési határidő: ")) << uzenet.toStdString();
  // Only the unpaid part is shown: 1000 - 400 = 600.
  EXPECT_TRUE(uzenet.contains("\r\n2024/00002: 600 Ft\t")) << uzenet.toStdString();
  EXPECT_FALSE(uzenet.contains("2024/00003"));
  EXPECT_FALSE(uzenet.contains("FELRE"));
}

TEST_F(Szabalyok, UnitPricesRecalculatedAllOrNothing) {
  const int a = Termek("Bruttós", 0, 1000.4, 1);
  const int b = Termek("Nettós", 100.35, 0, 3);
  const int c = Termek("Kulcs nélkül", 5.5, 5.5, 999);
  // The first argument tells whether the gross price is the starting point, the second the number
  // of decimals.
  ASSERT_TRUE(EgysegarakUjraszamitasa(true, 0));
  auto ar = [&](int id, const char* mezo) { return mc().scalar(QString("select %1 from TERMEK where ID=%2").arg(mezo).arg(id)).toDouble(); };
  EXPECT_DOUBLE_EQ(ar(a, "BRUTTOAR"), 1000);
  // The gross price 1000.4 is rounded to 1000 first; its 27 % VAT content, 212.6, becomes 213, and
  // the net price is what remains.
  EXPECT_DOUBLE_EQ(ar(a, "NETTOAR"), 787);  // 787 + 213 gives back 1000
  // A product whose VAT key does not exist is skipped: its price and its BUILDNO stay as they
  // were, and the run still succeeds.
  EXPECT_DOUBLE_EQ(ar(c, "NETTOAR"), 5.5);
  EXPECT_EQ(Szam(mc(), "select BUILDNO from TERMEK where ID=" + QString::number(a)), 1);
  EXPECT_EQ(Szam(mc(), "select BUILDNO from TERMEK where ID=" + QString::number(c)), 0);
  ASSERT_TRUE(mc().exec("update TERMEK set NETTOAR=100.25 where ID=" + QString::number(b)));
  ASSERT_TRUE(EgysegarakUjraszamitasa(false, 1));
  // Now the net price leads, with one decimal: 100.25 becomes 100.3, its 5 % VAT of 5.015 becomes
  // 5.0, and the gross price is 105.3.
  EXPECT_DOUBLE_EQ(ar(b, "NETTOAR"), 100.3);
  EXPECT_DOUBLE_EQ(ar(b, "BRUTTOAR"), 105.3);
  // A failing second row leaves the first as it was too.
  ASSERT_TRUE(mc().exec("update TERMEK set NETTOAR=7.77 where ID=" + QString::number(a)));
  // The trigger rejects only product b, which was created after a, and so makes the recalculation
  // fail partway.
  if (testsupport::usingPostgres()) {
    ASSERT_TRUE(mc().exec("create function tiltas() returns trigger language plpgsql as "
                          "$$ begin raise exception 'tiltva'; end $$"));
    ASSERT_TRUE(mc().exec("create trigger zar before update on TERMEK for each row when (NEW.ID=" + QString::number(b) +
                          ") execute function tiltas()"));
  } else {
    ASSERT_TRUE(mc().exec("create trigger zar before update on TERMEK when NEW.ID=" + QString::number(b) +
                          " begin select raise(abort, 'tiltva'); end"));
  }
  const double elotte = ar(a, "NETTOAR");
  testsupport::DialogGuard d;
  d->expectMessage("Figyelmeztetés", "Az egységárak újraszámítása nem sikerült!");
  EXPECT_FALSE(EgysegarakUjraszamitasa(false, 0));
  // The price read before the call is still there, so the update of a did not survive the failure
  // of b.
  EXPECT_DOUBLE_EQ(ar(a, "NETTOAR"), elotte);
}

}  // namespace
