// The invoice issuing window on a company database: loading in each mode, the checks, saving
// with numbering in one transaction, drafts, and the change and settlement dialogs.
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <cstring>

#include "core/registry.h"
#include "core/ui/ablaknyitok.h"
#include "platform/rtf/rtf.h"

#include "core/common_kerekites.h"
#include "core/rendszeradatbazis.h"
#include "invoicing/kiegyenlit.h"
#include "invoicing/simplepanel.h"
#include "invoicing/szamlakiallit.h"
#include "tests/invoicing/szamla_fixture.h"
#include "tests/support/scripteddialogs.h"

namespace {

// Drives the invoice issuing window against a company database and a system database, from opening
// a source to the rows a save leaves behind. Nyit opens the window in a given mode and keeps it in
// f_; the tests then put lines straight into its working tables by SQL, which the checks and the
// save read. AdatmentesElokeszitese comes before VeglegesMentes when the two are called directly,
// while ActMentesExecute runs the whole path with its dialogs. Messages, answers and window
// handlers are queued on a DialogGuard before the call that raises them. The session and the hooks
// are shared by the whole program, so TearDown resets them.
class Kiallitas : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    const auto p = testsupport::serverParams();
    // The window also needs the system tables, so a second database is created and given a company
    // row. No login runs here, so the company and user ids of the session are set by hand below.
    const QString rendszer = createDatabase("rendszer");
    ASSERT_TRUE(AdatbazisKapcsolodas(rc(), p.password, p.login, rendszer, p.dataSource, true));
    ASSERT_TRUE(RendszerTablakEllenorzese(nullptr));
    ASSERT_TRUE(rc().exec("INSERT INTO CEGEK (CEGNEV, ADATBAZIS) VALUES ('Alfa Kft.', 'x')"));
    TMainFormState& m = Munkamenet();
    m.AktualisCegID = 1;
    m.FelhasznaloID = 1;
    // The checks depend on these values: the own tax number starts with 12345676, which the
    // customer's must not share, and an empty NAVONLINE-USER makes them refuse the invoice.
    for (auto [k, v] : {std::pair{"CEG_ADOSZAM", "12345676-2-41"}, {"CEG_IRSZ", "1111"}, {"CEG_VAROS", "Budapest"},
                        {"CEG_CIM", "Fő utca 1."}, {"NAVONLINE-USER", "tech"}, {"NAVONLINE-VEVOTAXCHECKINV", "0"}})
      ASSERT_TRUE(BeallitasIr(k, v));
    ev_ = QDate::currentDate().year();
    vevo_ = Ugyfel("Vevő Kft.", "13579131-2-42");
    // Ugyfel is given just a name and a tax number. Without postcode, town and street, the check
    // for an incomplete address would stop invoices that are meant to pass.
    mc().exec("update UGYFEL set SZLAIRSZ='2000', SZLAVAROS='Szentendre', SZLACIM='Híd utca 2.' where ID=" + QString::number(vevo_));
  }
  void TearDown() override {
    // The window goes first, while its databases are still open and the hooks and the session it
    // may use are still there.
    f_.reset();
    SzamlaKiallitasKulsoHivasok() = {};
    Munkamenet() = TMainFormState{};
    SzamlaTest::TearDown();
  }
  // Source and mode are set before show(), and the tests find the source loaded right after it. Id
  // 0 with mode 0 gives an empty new invoice. Assigning to f_ builds the new window before the old
  // one is destroyed, so a test that needs the old one gone first resets f_ itself.
  TSzamlaKiallitForm& Nyit(int forras = 0, int mod = 0, const QString& tabla = QString()) {
    f_ = std::make_unique<TSzamlaKiallitForm>();
    f_->ForrasTabla = tabla;
    f_->ForrasID = forras;
    f_->KiallitasiMod = mod;
    f_->show();
    return *f_;
  }
  // Adds one line with 27 % VAT: a quantity of 2 and 1000 net give a unit price of 500, VAT of 270
  // and 1270 gross. The quantity must not be zero, as the unit price is net divided by it, and the
  // name must hold no apostrophe, as it goes into the SQL text as it is. The column for the
  // header's id is a parameter because it is SZAMLAFEJID for invoices and FEJID for certificates.
  // A failed insert ends this helper, not the test that called it.
  void Tetel(const QString& tabla, const QString& fej, int fejId, const QString& nev, double menny, double netto) {
    ASSERT_TRUE(mc().exec(QString("insert into %1 (%2,TERMEKID,TERMEKNEV,MEE,MENNYISEG,EGYSEGARNETTO,EGYSEGARBRUTTO,NETTO,AFA,BRUTTO,"
                                  "ORIGEGYSEGARNETTO,ORIGEGYSEGARBRUTTO,AFAKOD,KEDVEZMENY) values (%3,0,'%4','db',%5,%6,%6,%7,%8,%9,%6,%6,1,0)")
                              .arg(tabla, fej)
                              .arg(fejId)
                              .arg(nev)
                              .arg(menny)
                              .arg(netto / menny)
                              .arg(netto)
                              .arg(netto * 0.27)
                              .arg(netto * 1.27)))
        << mc().lastError().toStdString();
  }
  // A ready new invoice for the partner with one line of 1000 net.
  TSzamlaKiallitForm& KeszUj() {
    // The line is written behind the window's back, so the grid and the totals know of it after
    // TetelekFrissitese and not before.
    auto& f = Nyit();
    f.UgyfelAdatokBeallitasa(vevo_, false);
    Tetel("tempszamlatetel", "SZAMLAFEJID", 0, "Tanácsadás", 1, 1000);
    f.TetelekFrissitese();
    return f;
  }
  int Forras(const QString& szam, int sorok) {
    // Builds a stored invoice whose lines have a quantity of 2 and 1000 net each, so a negated
    // copy is easy to tell by its -2.
    const int id = Szamla({.szam = szam, .ugyfel = vevo_});
    for (int i = 0; i < sorok; ++i) Tetel("SZAMLATETEL", "SZAMLAFEJID", id, "Sor" + QString::number(i), 2, 1000);
    return id;
  }
  QString Szamszam(int n) const { return BizonylatszamOsszeallit(ev_, n, QString()); }
  // A 0 % VAT key with its exemption case (0: none) given to every working line.
  static void Kulcs(const QString& rovidnev, int eset) {
    // A key without an exemption case needs a typed null in NAVCASEID, not the number 0.
    const QVariant ok = eset ? QVariant(eset) : QVariant(QMetaType(QMetaType::Int));
    // The lookup gives 0 when the short name is not there yet. A test may ask for the same key
    // twice, as with "FAD", so an existing row is updated instead of being inserted again.
    int id = mc().scalar("select ID from AFAKULCS where ROVIDNEV=?", {rovidnev}).toInt();
    if (id > 0) {
      ASSERT_TRUE(mc().exec("update AFAKULCS set KULCS=0, NAVCASEID=? where ID=?", {ok, id}));
    } else {
      ASSERT_TRUE(mc().exec("insert into AFAKULCS (ROVIDNEV,HOSSZUNEV,KULCS,NAVCASEID) values (?,?,0,?)",
                            {rovidnev, "Mentes " + rovidnev, ok}))
          << mc().lastError().toStdString();
      id = int(mc().lastInsertId("AFAKULCS"));
    }
    // The lines get the key and lose their VAT together, so that the amounts agree with a rate of
    // 0.
    ASSERT_TRUE(mc().exec("update tempszamlatetel set AFA=0, AFAKOD=" + QString::number(id)));
  }
  int ev_ = 0, vevo_ = 0;
  std::unique_ptr<TSzamlaKiallitForm> f_;
};

TEST_F(Kiallitas, EachModeLoadsItsWorkingCopy) {
  const int forras = Forras("2024/00001", 2);
  // The source has two lines with a quantity of 2. Mode 0 copies them, modes 1 and 2 turn 2 into
  // -2, and mode 3 holds four lines of which the first is negated. Storno and correction also set
  // UtolsoEredetiTetel and a reference mark, "S" or "H".
  struct Eset {
    int mod;
    const char* cim;
    int sorok;
    double elsoMenny;
    bool zarolt;
    const char* jelzo;
  } esetek[] = {
      {0, "Új számla kiállítása", 2, 2, false, ""},
      {1, "Új számla kiállítása beszámítással", 2, -2, false, ""},
      {2, "Érvénytelenítő (storno) számla kiállítása", 2, -2, true, "S"},
      {3, "Módosító (helyesbítő) számla kiállítása", 4, -2, true, "H"},
  };
  for (const Eset& e : esetek) {
    SCOPED_TRACE(e.mod);
    testsupport::DialogGuard d;
    // The correction shows its message while loading, so the expectation has to stand before the
    // window is opened.
    if (e.mod == 3) d->expectMessage("Figyelmeztetés", "(2024/00001) együtt szükséges átadni");
    auto& f = Nyit(forras, e.mod);
    EXPECT_EQ(f.windowTitle(), e.cim);
    EXPECT_EQ(f.Tetelek->rowCount(), e.sorok);
    EXPECT_DOUBLE_EQ(mc().scalar("select MENNYISEG from tempszamlatetel order by ID LIMIT 1").toDouble(), e.elsoMenny);
    EXPECT_EQ(f.UtolsoEredetiTetel > 0, e.zarolt);
    EXPECT_EQ(f.Fej.value("HIVATKOZASJELZO").toString(), e.jelzo);
    // Each round is offered number 1 again, because a window closed without saving uses up no
    // number.
    EXPECT_EQ(f.Fej.value("SZAMLASZAM").toString(), Szamszam(1));
    // A storno has to mirror its source, so adding a line is possible in the other modes but not
    // there.
    EXPECT_EQ(f.UjTetelBtn->isEnabled(), e.mod != 2);
    if (e.mod == 1) {
      EXPECT_EQ(f.FelsoMegjegyzes->toPlainText(), "Előzmény számla: 2024/00001");
    }
    if (e.mod >= 2) {
      EXPECT_EQ(f.Kelt->minimumDate(), QDate(2024, 3, 5));
    }
    // Set before reject() so that closing raises no question for which the script has no answer.
    f.KerdesNelkuliBezaras = true;
    f.reject();
  }
}

TEST_F(Kiallitas, NewInvoiceOffersTodayTheDefaultMethodAndItsDueDate) {
  testsupport::DialogGuard d;
  auto& f = Nyit();
  EXPECT_EQ(f.windowTitle(), "Új számla kiállítása");
  EXPECT_EQ(f.Tetelek->rowCount(), 0);
  EXPECT_EQ(f.Fizmod->currentText(), "átutalás");
  EXPECT_EQ(f.Kelt->date(), QDate::currentDate());
  EXPECT_EQ(f.Esedekesseg->date(), QDate::currentDate().addDays(8));
  // With the default settings the performance date follows the due date, here 8 days from today.
  EXPECT_EQ(f.Teljesites->date(), f.Esedekesseg->date());
  // The button leads on to a preview here. With "Számla mentése nyomtatás nélkül" set to "1" the
  // same button reads "Mentés".
  EXPECT_EQ(f.MentesBtn->text(), "&Tovább [F10]");
  EXPECT_FALSE(f.FelreteszBtn->isVisible());
  // The locked issue date says why.
  d->expectMessage("Figyelmeztetés", "A NAV online kapcsolat miatt a számla kelte módosítása nem engedélyezett!");
  // The click goes to the line edit inside the date field, as that child widget receives the
  // mouse.
  QTest::mouseClick(f.Kelt->findChild<QLineEdit*>(), Qt::LeftButton);
  // Tabbing into the empty grid opens the line editor.
  bool szerkeszto = false;
  d->window([&](QDialog& w) {
    szerkeszto = w.objectName() == "SzamlaKiallitTetelForm";
    w.reject();
  });
  // The event is sent by hand with the Tab reason, which stands for reaching the grid from the
  // keyboard. Events are then processed before the flag is read, so an editor opened from the
  // event loop is counted too.
  QFocusEvent be(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(f.Tetelek, &be);
  QApplication::processEvents();
  EXPECT_TRUE(szerkeszto);
  f.KerdesNelkuliBezaras = true;
  f.reject();
}

// Due dates counted from the performance date: passing through that date keeps a due date the
// user set; changing it proposes the due date anew.
TEST_F(Kiallitas, PerformanceDateExitActsOnlyOnAChange) {
  ASSERT_TRUE(BeallitasIr("Teljesítés felajánlás dátuma", "TELJBOLFIZHAT"));
  testsupport::DialogGuard d;
  auto& f = Nyit();
  const QDate sajat = QDate::currentDate().addDays(30);
  f.Esedekesseg->setDate(sajat);
  // Entering and leaving without a change: the due date 30 days ahead was set by the user and must
  // survive.
  QFocusEvent be(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(f.Teljesites, &be);
  emit f.Teljesites->editingFinished();
  EXPECT_EQ(f.Esedekesseg->date(), sajat);
  // A performance date of yesterday plus the 8 days of the payment method gives today plus 7,
  // which replaces the user's 30 days.
  f.Teljesites->setDate(QDate::currentDate().addDays(-1));
  emit f.Teljesites->editingFinished();
  EXPECT_EQ(f.Esedekesseg->date(), QDate::currentDate().addDays(7));
  f.KerdesNelkuliBezaras = true;
  f.reject();
}

TEST_F(Kiallitas, ChecksRefuseWithTheirMessage) {
  // Each case spoils one thing in an invoice that would otherwise pass, so the message points to
  // one check. The own and the customer's tax number count as the same when the first eight digits
  // agree: 12345676-1-41 is refused beside 12345676-2-41.
  struct Eset {
    const char* uzenet;
    std::function<void(TSzamlaKiallitForm&)> rontas;
  } esetek[] = {
      {"Kérem, adja meg a vevő nevét!", [](TSzamlaKiallitForm& f) { f.UgyfelNev->clear(); }},
      {"Kérem, adja meg a vevő számlázási címét", [](TSzamlaKiallitForm& f) { f.UgyfelAdatok->clear(); }},
      {"Kérem, rögzítsen legalább egy számlatételt", [](TSzamlaKiallitForm&) { mc().exec("delete from tempszamlatetel"); }},
      {"maximum 12 sorból", [](TSzamlaKiallitForm& f) { f.UgyfelAdatok->setPlainText(QString("x\n").repeated(13)); }},
      {"A vevő címe hiányosan", [](TSzamlaKiallitForm&) { mc().exec("update tempszamlacimbontas set VEVO_UTCA=''"); }},
      {"nem lehet azonos", [](TSzamlaKiallitForm&) { mc().exec("update tempszamlacimbontas set VEVO_ADOSZAM='12345676-1-41'"); }},
      {"A bruttó végösszeg túl nagy!", [](TSzamlaKiallitForm&) { mc().exec("update tempszamlatetel set NETTO=1e11"); }},
      {"Kérem, adja meg a számla fizetési módját!",
       [](TSzamlaKiallitForm& f) {
         f.Fizmod->setCurrentIndex(-1);
         f.Esedekesseg->setDate(f.Kelt->date());
       }},
      {"Fordított ÁFA-s számla kiállításhoz adja meg a vevő adószámát!",
       [](TSzamlaKiallitForm&) {
         // The exemption case 13 makes the customer's tax number compulsory. Here there is none at
         // all; the next case gives just the eight digits 13579131, which is not enough either.
         Kulcs("FAD", 13);
         mc().exec("update tempszamlacimbontas set VEVO_ADOSZAM='-', VEVO_EUADOSZAM=''");
       }},
      {"Fordított ÁFA-s számlán a vevő teljes adószámának feltüntetése kötelező!",
       [](TSzamlaKiallitForm&) {
         Kulcs("FAD", 13);
         mc().exec("update tempszamlacimbontas set VEVO_ADOSZAM='13579131'");
       }},
      {"vevő csoportazonosítójának első 8 karakterét",
       [](TSzamlaKiallitForm&) { mc().exec("update tempszamlacimbontas set VEVO_ADOSZAM='13579131-4-42'"); }},
      {"A csoportos (5-ös) adószámnak 177-el kell kezdődnie!",
       [](TSzamlaKiallitForm&) { mc().exec("update tempszamlacimbontas set VEVO_ADOSZAM='13579131-5-42'"); }},
      {"Csoportos adóalany csoporton belül számlát nem állíthat ki",
       [](TSzamlaKiallitForm&) {
         // Both parties get the same group number. It starts with 177, so the check on the
         // beginning of group numbers lets it through and the check for invoicing within one group
         // is reached.
         mc().exec("update tempszamlacimbontas set VEVO_ADOSZAM='17712345-5-41', KIALL_ADOSZAM='17712345-5-41'");
       }},
      {"eltér a NAV Online számla rendszerben regisztrált adószámtól (12345676)",
       [](TSzamlaKiallitForm&) { mc().exec("update tempszamlacimbontas set KIALL_ADOSZAM='24681353-2-41'"); }},
      {"még nem kötötte össze a NAV-val", [](TSzamlaKiallitForm&) { BeallitasIr("NAVONLINE-USER", ""); }},
      {"nem adta meg a Törzsadatoknál az adómentesség okát:\nMentes", [](TSzamlaKiallitForm&) { Kulcs("AM", 0); }},
      {"A Területi hatályon kívül adómentességi ok már nem használható!", [](TSzamlaKiallitForm&) { Kulcs("TAH", 8); }},
      {"A Belföldi fordított adózás adómentességi csak belföldi adóalany esetén választható!",
       [](TSzamlaKiallitForm&) {
         Kulcs("FA2", 13);
         mc().exec("update tempszamlacimbontas set VEVO_EUADOSZAM='DE123456789'");
       }},
  };
  for (const Eset& e : esetek) {
    SCOPED_TRACE(e.uzenet);
    testsupport::DialogGuard d;
    // A new window loads its working tables anew, so the damage done by one case does not reach
    // the next.
    auto& f = KeszUj();
    e.rontas(f);
    d->expectMessage("Figyelmeztetés", e.uzenet);
    EXPECT_FALSE(f.Ellenorzesok(0, false));
    f.KerdesNelkuliBezaras = true;
    f.reject();
    // One case empties this setting in the company database, where it would outlive the window and
    // make the later cases fail with the wrong message.
    BeallitasIr("NAVONLINE-USER", "tech");
  }
  {
    // The chosen payment method deleted by another workstation: the save's pass finds none.
    testsupport::DialogGuard d;
    auto& f = KeszUj();
    // The list in the window still shows the deleted method, so the check has to look at the
    // database to notice. The row stays deleted for the questions below.
    ASSERT_TRUE(mc().exec("delete from FIZMOD where ID=?", {f.Fizmod->currentData()}));
    d->expectMessage("Figyelmeztetés", "Kérem, adja meg a számla fizetési módját!");
    EXPECT_FALSE(f.Ellenorzesok(1, false));
    f.KerdesNelkuliBezaras = true;
    f.reject();
  }
  // Questions that refuse with No.
  struct Kerdes {
    // Here the answer decides, not the check alone: No has to make Ellenorzesok return false.
    const char* szoveg;
    std::function<void(TSzamlaKiallitForm&)> rontas;
  } kerdesek[] = {
      {"Nem adta meg a vevő adószámát!",
       [](TSzamlaKiallitForm&) { mc().exec("update tempszamlacimbontas set VEVO_ADOSZAM='', VEVO_EUADOSZAM=''"); }},
      {"önálló számla nem lehet negatív végösszegű", [](TSzamlaKiallitForm&) { mc().exec("update tempszamlatetel set NETTO=-1000, AFA=-270"); }},
      {"e-számla helyett papír alapon",
       [](TSzamlaKiallitForm& f) {
         Munkamenet().OktatasiVerzio = true;
         f.SzamlaTipus->setCurrentIndex(1);
       }},
  };
  for (const Kerdes& e : kerdesek) {
    SCOPED_TRACE(e.szoveg);
    testsupport::DialogGuard d;
    auto& f = KeszUj();
    e.rontas(f);
    d->answer(platform::Answer::No, e.szoveg);
    EXPECT_FALSE(f.Ellenorzesok(0, false));
    // The training flag belongs to the session, not to the window, so it is taken back before the
    // next round opens one.
    Munkamenet().OktatasiVerzio = false;
    f.KerdesNelkuliBezaras = true;
    f.reject();
  }
  // The performance-date question names the limit and Yes sends the user back to the date.
  testsupport::DialogGuard d;
  auto& f = KeszUj();
  // Nine days back is one day beyond the limit of 8 that the question names. No means going on
  // with the date, so here the checks pass.
  f.Teljesites->setDate(QDate::currentDate().addDays(-9));
  d->answer(platform::Answer::No, "8 nappal korábbi");
  EXPECT_TRUE(f.Ellenorzesok(0, false));
  f.KerdesNelkuliBezaras = true;
  f.reject();
}

TEST_F(Kiallitas, SavingWritesTheWholeInvoiceWithConsecutiveNumbersAndReportsIt) {
  ASSERT_TRUE(BeallitasIr("NAVONLINE-USER", "tech"));
  QList<int> feladott;
  // Collects the ids handed over for reporting, so that the last one can be compared with the
  // invoice just saved.
  SzamlaKiallitasKulsoHivasok().Feladas = [&](int id) { feladott << id; };
  // Two rounds are needed to see that the second invoice gets number 2 and not number 1 again.
  for (int n = 1; n <= 2; ++n) {
    testsupport::DialogGuard d;
    auto& f = KeszUj();
    // No print hook is set in this test; the save then goes through without a confirmed preview.
    f.ActMentesExecute();
    ASSERT_GT(f.UjSzamlaID, 0);
    const QString id = QString::number(f.UjSzamlaID);
    EXPECT_EQ(Szoveg(mc(), "select SZAMLASZAM from SZAMLA where ID=" + id), Szamszam(n));
    EXPECT_EQ(Szam(mc(), "select count(*) from SZAMLATETEL where SZAMLAFEJID=" + id), 1);
    EXPECT_EQ(Szam(mc(), "select count(*) from CIMBONTAS where FEJTIPUS='S' and FEJID=" + id), 1);
    // The report to NAV is prepared by the save itself: the invoice gets status 1 and one ISSUED
    // row in the log.
    EXPECT_EQ(Szam(mc(), "select NAVSTATUS from SZAMLA where ID=" + id), 1);
    EXPECT_EQ(Szam(mc(), "select count(*) from NAVLOG where SZAMLAID=" + id + " and STATUS='ISSUED'"), 1);
    EXPECT_DOUBLE_EQ(mc().scalar("select BRUTTO from SZAMLA where ID=" + id).toDouble(), 1270);
    // A bank transfer is still to be paid, so the settlement date stays empty, unlike with cash,
    // which is settled at the save.
    EXPECT_EQ(Szam(mc(), "select count(*) from SZAMLA where ID=" + id + " and KIEGYENLITES is null"), 1);
    EXPECT_EQ(feladott.last(), f.UjSzamlaID);
  }
}

TEST_F(Kiallitas, CashInvoiceIsRoundedToFiveAndOffersTheChange) {
  testsupport::DialogGuard d;
  auto& f = KeszUj();
  f.Fizmod->setCurrentIndex(f.Fizmod->findText("készpénz"));
  // The handler is called by the test after the list has been set from code, so that the window
  // takes over the cash method before the dates are set.
  f.FizmodValtozas();
  f.Teljesites->setDate(f.Kelt->date());
  f.Esedekesseg->setDate(f.Kelt->date());
  // The total of 183 + 49.41 is 232.41. The nearest multiple of five is 230, which the change
  // dialog and the stored amount must both show.
  mc().exec("update tempszamlatetel set NETTO=183, AFA=49.41");  // 232.41
  d->window([](QDialog& w) {
    auto& v = dynamic_cast<TVisszajaroForm&>(w);
    EXPECT_DOUBLE_EQ(v.EditFizetendo->value(), 230);
    v.accept();
  });
  f.ActMentesExecute();
  ASSERT_GT(f.UjSzamlaID, 0);
  const QString id = QString::number(f.UjSzamlaID);
  EXPECT_DOUBLE_EQ(mc().scalar("select FIZETENDO from SZAMLA where ID=" + id).toDouble(), 230);
  // The rounded 230 counts as paid, not the exact 232.41.
  EXPECT_DOUBLE_EQ(mc().scalar("select KIEGYENLITVE from SZAMLA where ID=" + id).toDouble(), 230);
}

TEST_F(Kiallitas, DraftIsParkedResumedOnceAndUsedUp) {
  // With this setting the save does not depend on a confirmed preview.
  ASSERT_TRUE(BeallitasIr("Számla mentése nyomtatás nélkül", "1"));
  int vazlat = 0;
  {
    testsupport::DialogGuard d;
    auto& f = KeszUj();
    d->expectMessage("Információ", "piszkozatként félretéve");
    f.ActFelreteszExecute();
    vazlat = f.UjSzamlaID;
    ASSERT_GT(vazlat, 0);
    // A draft gets a number beginning with "FELRE-" and so takes none from the invoices. The
    // prefix its number will need, the year and a slash, waits in HIVATKOZASISZAM.
    EXPECT_TRUE(Szoveg(mc(), "select SZAMLASZAM from SZAMLA where ID=" + QString::number(vazlat)).startsWith("FELRE-"));
    EXPECT_EQ(Szoveg(mc(), "select HIVATKOZASISZAM from SZAMLA where ID=" + QString::number(vazlat)), QString::number(ev_) + "/");
  }
  f_.reset();
  {
    testsupport::DialogGuard d;
    // The draft is opened as a plain source in mode 0; the window has to recognise it by itself
    // and set FelretettForras.
    auto& f = Nyit(vazlat);
    EXPECT_TRUE(f.FelretettForras);
    EXPECT_EQ(f.Tetelek->rowCount(), 1);
    ASSERT_TRUE(f.AdatmentesElokeszitese(false));
    const int szamla = f.VeglegesMentes(false);
    ASSERT_GT(szamla, 0);
    // The invoice refers to nothing: the draft's stored prefix and year stay with the draft.
    EXPECT_EQ(Szam(mc(), "select count(*) from SZAMLA where HIVATKOZASISZAM is null and ID=" + QString::number(szamla)), 1);
    // Saving the invoice uses the draft up: its header, its lines and its address row are gone. If
    // one of them stayed, the draft could be invoiced twice or leave orphans behind.
    EXPECT_EQ(Szam(mc(), "select count(*) from SZAMLA where ID=" + QString::number(vazlat)), 0);
    EXPECT_EQ(Szam(mc(), "select count(*) from SZAMLATETEL where SZAMLAFEJID=" + QString::number(vazlat)), 0);
    EXPECT_EQ(Szam(mc(), "select count(*) from CIMBONTAS where FEJID=" + QString::number(vazlat)), 0);
  }
  // Another workstation used the draft up after this one took it: the save is refused.
  int masik = 0;
  {
    testsupport::DialogGuard d;
    auto& f = KeszUj();
    d->expectMessage("Információ", "piszkozatként félretéve");
    f.ActFelreteszExecute();
    masik = f.UjSzamlaID;
  }
  testsupport::DialogGuard d;
  auto& f = Nyit(masik);
  ASSERT_TRUE(f.AdatmentesElokeszitese(false));
  // The deletion comes after the preparation has passed, so the check inside the save is the one
  // that has to find it.
  ASSERT_TRUE(mc().exec("delete from SZAMLA where ID=" + QString::number(masik)));
  d->expectMessage("Figyelmeztetés", "A funkció nem engedélyezett, mert a forrásul szolgáló félretett számla piszkozatot egy "
                                     "másik felhasználó törölte vagy módosította!");
  EXPECT_EQ(f.VeglegesMentes(false), 0);
  // The one remaining row is the invoice from the first part; the refused save has added none.
  EXPECT_EQ(Szam(mc(), "select count(*) from SZAMLA where TIPUSINFO='G'"), 1);
  f.KerdesNelkuliBezaras = true;
  f.reject();
}

TEST_F(Kiallitas, SecondStornoOfOneInvoiceIsRefused) {
  const int forras = Forras("2024/00001", 1);
  testsupport::DialogGuard d;
  auto& f = Nyit(forras, 2);
  // The preparation passes because there is no storno yet. The other one is inserted afterwards,
  // so the refusal has to come from VeglegesMentes.
  ASSERT_TRUE(f.AdatmentesElokeszitese(false));
  // Another workstation cancelled the invoice meanwhile.
  Szamla({.szam = "2024/00002", .jelzo = "S", .hivatkozas = "2024/00001", .ugyfel = vevo_});
  d->expectMessage("Figyelmeztetés");
  EXPECT_EQ(f.VeglegesMentes(false), 0);
  // The single storno is the other workstation's.
  EXPECT_EQ(Szam(mc(), "select count(*) from SZAMLA where HIVATKOZASJELZO='S'"), 1);
  f.KerdesNelkuliBezaras = true;
  f.reject();
}

// A private person's text shows no tax number ("Adószám: -" reads as a number); the checks
// know the private person from the address row all the same: no "company without a tax number"
// question for them, as there is for a company that has none. A certificate's typed private
// person keeps the sign when invoiced.
TEST_F(Kiallitas, APrivatePersonShowsNoTaxNumberAndIsNotTakenForACompanyWithoutOne) {
  // The two partners differ in the tax number alone: "-" marks a private person, while an empty
  // one marks a company that has not given any.
  const int magan = Ugyfel("Nagy Anna", "-"), adoszamNelkul = Ugyfel("Adószám Nélküli Kft.", "");
  ASSERT_TRUE(mc().exec("update UGYFEL set SZLAIRSZ='2000', SZLAVAROS='Szentendre', SZLACIM='Fő tér 1.' where ID in (?, ?)",
                        {magan, adoszamNelkul}));
  const struct {
    int partner;
    const char* szoveg;
    bool kerdes;  // "Nem adta meg a vevő adószámát!"
  } esetek[] = {
      {magan, "2000 Szentendre\nFő tér 1.", false},
      {adoszamNelkul, "2000 Szentendre\nFő tér 1.", true},
      {vevo_, "2000 Szentendre\nHíd utca 2.\nAdószám: 13579131-2-42", false},
  };
  for (const auto& e : esetek) {
    SCOPED_TRACE(e.partner);
    testsupport::DialogGuard d;
    auto& f = Nyit();
    f.UgyfelAdatokBeallitasa(e.partner, false);
    Tetel("tempszamlatetel", "SZAMLAFEJID", 0, "Tanácsadás", 1, 1000);
    f.TetelekFrissitese();
    EXPECT_EQ(f.UgyfelAdatok->toPlainText(), QString::fromUtf8(e.szoveg));
    // The answer is queued for the company without a number alone. No refuses the invoice, so the
    // expected result is the opposite of kerdes.
    if (e.kerdes) d->answer(platform::Answer::No, "Nem adta meg a vevő adószámát!");
    EXPECT_EQ(f.Ellenorzesok(0, false), !e.kerdes);
    f.KerdesNelkuliBezaras = true;
    f.reject();
    f_.reset();
  }
  // The certificate's customer typed in, without a partner record.
  ASSERT_TRUE(mc().exec("insert into TELJIGAZOLAS (ID,KIALLITONEV,KIALLITOADATOK,UGYFELID,UGYFELNEV,UGYFELADATOK,KELT,"
                        "TIZEDESBEALLITASOK) values (8,'K','K',0,'Kiss Ábel','2000 Szentendre\r\nFő tér 2.',?,'0200')",
                        {QDate::currentDate()}))
      << mc().lastError().toStdString();
  // The typed customer has partner id 0, so the "-" can come from this address row alone. Type 'I'
  // and id 8 tie the row to the certificate.
  ASSERT_TRUE(mc().exec("insert into CIMBONTAS (FEJID,FEJTIPUS,VEVOADATOK,VEVO_IRSZ,VEVO_VAROS,VEVO_UTCA,VEVO_ADOSZAM) "
                        "values (8,'I','T','2000','Szentendre','Fő tér 2.','-')"));
  Tetel("TELJIGAZOLASTETEL", "FEJID", 8, "Munka", 1, 1000);
  testsupport::DialogGuard d;
  auto& f = Nyit(8, 0, "TELJIGAZOLAS");
  EXPECT_EQ(f.UgyfelNev->text(), "Kiss Ábel");
  EXPECT_EQ(Szoveg(mc(), "select VEVO_ADOSZAM from tempszamlacimbontas"), "-");
  // The certificate is dated today, so the question about an early performance date does not arise
  // and no answer is queued.
  EXPECT_TRUE(f.Ellenorzesok(0, false));
  f.KerdesNelkuliBezaras = true;
  f.reject();
}

TEST_F(Kiallitas, CertificateBecomesOneInvoiceOnly) {
  ASSERT_TRUE(mc().exec(QString("insert into TELJIGAZOLAS (ID,KIALLITONEV,KIALLITOADATOK,UGYFELID,"
                                "UGYFELNEV,UGYFELADATOK,KELT,TIZEDESBEALLITASOK) values (7,'K','K',%1,'Régi név','régi',"
                                "'2024-03-05','0200')")
                            .arg(vevo_)))
      << mc().lastError().toStdString();
  const int tig = 7;
  Tetel("TELJIGAZOLASTETEL", "FEJID", tig, "Munka", 1, 1000);
  testsupport::DialogGuard d;
  auto& f = Nyit(tig, 0, "TELJIGAZOLAS");
  // The certificate holds 'Régi név', but it has a partner id, so the current name is taken from
  // the partner record.
  EXPECT_EQ(f.UgyfelNev->text(), "Vevő Kft.");
  EXPECT_EQ(f.Teljesites->date(), QDate(2024, 3, 5));
  EXPECT_TRUE(f.FelsoMegjegyzes->toPlainText().contains("2024.03.05. teljesítési dátumú"));
  // The performance date comes from the certificate and lies far more than 8 days back. No keeps
  // the date and lets the save go on.
  d->answer(platform::Answer::No, "8 nappal korábbi");
  ASSERT_TRUE(f.AdatmentesElokeszitese(false));
  ASSERT_GT(f.VeglegesMentes(false), 0);
  // The certificate keeps the number of the invoice made from it, which is how a second one can be
  // refused.
  EXPECT_EQ(Szoveg(mc(), "select SZAMLAKESZULT from TELJIGAZOLAS where ID=" + QString::number(tig)), Szamszam(1));
  f.KerdesNelkuliBezaras = true;
  f.reject();
  f_.reset();
  // Taken up again, the invoiced certificate is refused at the save.
  auto& ujra = Nyit(tig, 0, "TELJIGAZOLAS");
  d->answer(platform::Answer::No, "8 nappal korábbi");
  ASSERT_TRUE(ujra.AdatmentesElokeszitese(false));
  d->expectMessage("Figyelmeztetés", "már számla készült");
  EXPECT_EQ(ujra.VeglegesMentes(false), 0);
  EXPECT_EQ(Szam(mc(), "select count(*) from SZAMLA"), 1);
  // Once that invoice is cancelled, the certificate is invoiced anew and names the new one.
  Szamla({.szam = Szamszam(2), .jelzo = "S", .hivatkozas = Szamszam(1), .ugyfel = vevo_});
  // The same window may save again after a refusal, without another preparation.
  const int harmadik = ujra.VeglegesMentes(false);
  ASSERT_GT(harmadik, 0);
  EXPECT_EQ(Szoveg(mc(), "select SZAMLAKESZULT from TELJIGAZOLAS where ID=" + QString::number(tig)), Szamszam(3));
  ujra.KerdesNelkuliBezaras = true;
  ujra.reject();
}

TEST_F(Kiallitas, ChangeCalculatorRefusesTooLittle) {
  testsupport::DialogGuard d;
  TVisszajaroForm v;
  // The amount is set before show(). 2000 received leaves 765 to give back, while 1000 is less
  // than 1235 and must keep the dialog open.
  v.Fizetendo = 1235;
  v.show();
  v.EditAtvett->setValue(2000);
  EXPECT_DOUBLE_EQ(v.EditVisszajaro->value(), 765);
  v.EditAtvett->setValue(1000);
  d->expectMessage("Figyelmeztetés", "kisebb, mint a fizetendő");
  v.RendbenClick();
  EXPECT_TRUE(v.isVisible());
}

// The small payment dialogs are as wide as their title on a desktop's title bar (the program's
// name after it, the bar's icon and buttons beside it): "Visszajáró számítá…" was cut.
TEST_F(Kiallitas, ThePaymentDialogsTitlesFitTheirTitleBar) {
  testsupport::DialogGuard d;
  TVisszajaroForm v;
  TKiegyenlitForm k;
  // The list type is written out because the two addresses have different pointer types, and a
  // plain braced list could not settle on one.
  for (TAblak* a : std::initializer_list<TAblak*>{&v, &k}) {
    SCOPED_TRACE(a->windowTitle().toStdString());
    a->show();
    QFont f = a->font();
    // The title is measured in bold with the program's name behind it, as a title bar may show it.
    // The rest of the bar is allowed 3 * 16 + 16 = 64 pixels.
    f.setBold(true);
    const int cim = QFontMetrics(f).horizontalAdvance(a->windowTitle() + " — " + QGuiApplication::applicationDisplayName());
    EXPECT_GE(a->width(), cim + 3 * 16 + 16);
  }
}

TEST_F(Kiallitas, SettlementProposesTheTotalAndRefusesAChangedRow) {
  const int id = Szamla({.szam = "2024/00001", .fizetendo = 12500});
  testsupport::DialogGuard d;
  TKiegyenlitForm k;
  k.SzamlaID = id;
  k.show();
  EXPECT_DOUBLE_EQ(k.EditKiegyenlitve->value(), 12500);
  EXPECT_EQ(k.EditDatum->date(), QDate::currentDate());
  // An amount below the total is a part payment, for which the settlement date is hidden.
  k.EditKiegyenlitve->setValue(5000);
  EXPECT_FALSE(k.EditDatum->isVisibleTo(&k));
  // Raising BUILDNO stands for another workstation's change: the open dialog still holds the
  // earlier value and must refuse.
  ASSERT_TRUE(mc().exec("update SZAMLA set BUILDNO=BUILDNO+1 where ID=" + QString::number(id)));
  d->expectMessage("Figyelmeztetés", "egy másik felhasználó módosította");
  EXPECT_FALSE(k.RendbenClick());
  // A new dialog reads the raised BUILDNO, so the same payment goes through.
  TKiegyenlitForm ujra;
  ujra.SzamlaID = id;
  ujra.show();
  ujra.EditKiegyenlitve->setValue(5000);
  ASSERT_TRUE(ujra.RendbenClick());
  EXPECT_DOUBLE_EQ(mc().scalar("select KIEGYENLITVE from SZAMLA where ID=" + QString::number(id)).toDouble(), 5000);
  // With 5000 paid out of 12500 the invoice is not settled, so it has no settlement date.
  EXPECT_EQ(Szam(mc(), "select count(*) from SZAMLA where KIEGYENLITES is null and ID=" + QString::number(id)), 1);
}

}  // namespace

namespace {
// Both rounds offset the same stored invoice. The first save must succeed, and the second must be
// refused although its window opens and its preparation passes as before.
TEST_F(Kiallitas, OneAdvanceIsOffsetOnce) {
  const int eloleg = Forras("2024/00001", 1);
  for (int kor = 0; kor < 2; ++kor) {
    SCOPED_TRACE(kor);
    testsupport::DialogGuard d;
    auto& f = Nyit(eloleg, 1);
    // The offset line is -1000 net, so a line of 5000 keeps the total positive; a negative one
    // would raise a question of its own.
    Tetel("tempszamlatetel", "SZAMLAFEJID", 0, "Végszámla", 1, 5000);
    ASSERT_TRUE(f.AdatmentesElokeszitese(false));
    if (kor == 1) d->expectMessage("Figyelmeztetés", "2024/00001 számlát egy másik számla már beszámította");
    EXPECT_EQ(f.VeglegesMentes(false) > 0, kor == 0);
    f.KerdesNelkuliBezaras = true;
    f.reject();
  }
  // Leaving out the advance, one row must remain: the refused second round has written nothing.
  const QStringList megjegyzesek = Oszlop(mc(), "select FELSOMEGJEGYZES from SZAMLA where ID<>" + QString::number(eloleg));
  ASSERT_EQ(megjegyzesek.size(), 1);
  // The remark is stored as rich text, so it is turned into plain text before the comparison.
  EXPECT_TRUE(platform::rtf::isRtf(megjegyzesek[0]));
  EXPECT_EQ(platform::rtf::plainText(megjegyzesek[0]).trimmed(), "Előzmény számla: 2024/00001");
}
}  // namespace

namespace {
TEST_F(Kiallitas, ClosingPanelPrintsAndMailsTheSavedInvoice) {
  ASSERT_TRUE(BeallitasIr("Számla mentése nyomtatás nélkül", "1"));
  QStringList hivasok;
  // Records its arguments and returns true. The two hooks write into one list, so the final
  // comparison also proves that printing comes before mailing.
  SzamlaKiallitasKulsoHivasok().Nyomtatas = [&](int id, const QString& cel, const QString& tabla, int mod) {
    hivasok << QString("print %1 %2 %3 %4").arg(id).arg(cel, tabla).arg(mod);
    return true;
  };
  SzamlaKiallitasKulsoHivasok().EmailKuldes = [&](int id) { hivasok << QString("mail %1").arg(id); };
  testsupport::DialogGuard d;
  auto& f = KeszUj();
  EXPECT_EQ(f.MentesBtn->text(), "&Mentés [F10]");
  // With saving set to work without printing, the panel offers printing and mailing as options;
  // both are ticked here.
  d->window([](QDialog& w) {
    auto& p = dynamic_cast<TSimplePanelForm&>(w);
    p.CBNyomtatasKell->setChecked(true);
    p.CBEmailKell->setChecked(true);
    p.accept();
  });
  f.ActMentesExecute();
  ASSERT_GT(f.UjSzamlaID, 0);
  EXPECT_EQ(hivasok, QStringList({QString("print %1 Printer szamla 0").arg(f.UjSzamlaID), QString("mail %1").arg(f.UjSzamlaID)}));
}
}  // namespace

namespace {
TEST_F(Kiallitas, StornoSettlementSettlesBothAndKeepsAnEarlierPayment) {
  // The cancelled invoice as it stood: paid so far, settled on; what it holds after the Yes.
  const QDate ma = QDate::currentDate(), korabban(2024, 3, 10);
  // An invoice of 1270 that is unpaid or paid up to 500 is filled up to 1270 and dated today. One
  // that was settled earlier keeps its own date, 10 March 2024.
  struct Eset {
    double fizetve;
    QDate kiegyenlites;
    double utana;
    QDate datum;
  } esetek[] = {{0, {}, 1270, ma}, {500, {}, 1270, ma}, {1270, korabban, 1270, korabban}};
  int n = 0;
  const int atutalas = Szam(mc(), "select ID from FIZMOD where MEGNEVEZES='átutalás'");
  for (const Eset& e : esetek) {
    SCOPED_TRACE(e.fizetve);
    const int forras = Szamla({.szam = QString("2024/0000%1").arg(++n), .ugyfel = vevo_, .fizmod = atutalas,
                               .kiegyenlites = e.kiegyenlites, .kiegyenlitve = e.fizetve});
    Tetel("SZAMLATETEL", "SZAMLAFEJID", forras, "Sor", 1, 1000);
    testsupport::DialogGuard d;
    auto& f = Nyit(forras, 2);
    d->answer(platform::Answer::Yes, "automatikusan kiegyenlítettnek");
    f.ActMentesExecute();
    ASSERT_GT(f.UjSzamlaID, 0);
    const QString id = QString::number(forras), storno = QString::number(f.UjSzamlaID);
    EXPECT_DOUBLE_EQ(mc().scalar("select KIEGYENLITVE from SZAMLA where ID=" + id).toDouble(), e.utana);
    // The first ten characters are the date part, so a stored time of day does not disturb the
    // comparison.
    EXPECT_EQ(Szoveg(mc(), "select KIEGYENLITES from SZAMLA where ID=" + id).left(10), e.datum.toString(Qt::ISODate));
    // The storno is settled with -1270, so the two invoices balance.
    EXPECT_DOUBLE_EQ(mc().scalar("select KIEGYENLITVE from SZAMLA where ID=" + storno).toDouble(), -1270);
    EXPECT_EQ(Szoveg(mc(), "select KIEGYENLITES from SZAMLA where ID=" + storno).left(10), ma.toString(Qt::ISODate));
    f_.reset();
  }
  // A payment recorded after the storno was opened: nothing is written.
  const int forras = Szamla({.szam = "2024/00009", .ugyfel = vevo_});
  const int storno = Szamla({.szam = "2024/00010", .jelzo = "S", .hivatkozas = "2024/00009", .ugyfel = vevo_, .fizetendo = -1270});
  // The version is read before the payment of 100 is recorded, as a window opened earlier would
  // hold it. The settlement must then return false and leave both invoices as they are.
  const int verzio = Szam(mc(), "select BUILDNO from SZAMLA where ID=" + QString::number(forras));
  ASSERT_TRUE(mc().exec("update SZAMLA set KIEGYENLITVE=100, BUILDNO=BUILDNO+1 where ID=" + QString::number(forras)));
  EXPECT_FALSE(StornoKiegyenlites(forras, verzio, storno, QDate::currentDate()));
  EXPECT_DOUBLE_EQ(mc().scalar("select KIEGYENLITVE from SZAMLA where ID=" + QString::number(forras)).toDouble(), 100);
  EXPECT_EQ(Szam(mc(), "select count(*) from SZAMLA where KIEGYENLITES is null and ID=" + QString::number(storno)), 1);
}
}  // namespace

namespace {
// Openers of other subsystems replaced for one test; removed again at the end.
struct NyitoCsere {
  QString nev;
  NyitoCsere(const QString& n, ParameteresAblakNyito f) : nev(n) { ParameteresAblakNyitoRegisztral(n, std::move(f)); }
  // Registers an empty opener under the same name, so later tests cannot reach a callback whose
  // captured locals are gone. An opener that was registered earlier is not put back.
  ~NyitoCsere() { ParameteresAblakNyitoRegisztral(nev, {}); }
};

TEST_F(Kiallitas, PartnerKeysPickCreateAndShowThePartner) {
  const int masik = Ugyfel("Másik Kft.", "11111111-2-42");
  const int uj = Ugyfel("Új Bt.", "22222222-2-42");
  QVariantList valaszto, szerkeszto;
  NyitoCsere v("PartnernyilvForm", [&](QWidget*, const QVariantList& p) -> QVariant {
    valaszto = p;
    return QVariantMap{{"ID", masik}, {"SZLANEV", "Másik Kft."}};
  });
  NyitoCsere sz("PartnerszerkForm", [&](QWidget*, const QVariantList& p) -> QVariant {
    szerkeszto = p;
    return p.value(1).toInt() > 0 ? p.value(1).toInt() : uj;
  });
  testsupport::DialogGuard d;
  auto& f = Nyit();
  ASSERT_TRUE(f.UgyfelNev->isReadOnly());
  d->expectMessage("Figyelmeztetés", "A Keresés gombra kattintva előbb válasszon ki egy partnert!");
  f.Adatlap();
  // Keys typed into the read-only name start the search from them once the typing pauses, so
  // that none is lost while the picker opens.
  QTest::keyClicks(f.UgyfelNev, "ma");
  // Nothing opens at the first key: the letters gather in UgyfelGepeles, and the picker gets "ma"
  // as a whole when the pause is over.
  EXPECT_TRUE(valaszto.isEmpty());
  EXPECT_EQ(f.UgyfelGepeles->Szoveg(), "ma");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !valaszto.isEmpty(); }, 5000));
  EXPECT_EQ(valaszto, (QVariantList{0, "ma", ""}));
  EXPECT_EQ(f.UgyfelNev->text(), "Másik Kft.");
  EXPECT_EQ(f.Fej.value("UGYFELID").toInt(), masik);
  EXPECT_TRUE(f.UgyfelAdatok->toPlainText().contains("11111111-2-42"));
  f.Adatlap();
  EXPECT_EQ(szerkeszto, (QVariantList{"SzamlaKiallitForm", masik, 0, ""}));
  f.UjVevo();
  EXPECT_EQ(szerkeszto, (QVariantList{"SzamlaKiallitForm", 0, 0, ""}));
  EXPECT_EQ(f.UgyfelNev->text(), "Új Bt.");
  f.UgyfelTallozas();
  // With a partner already chosen the picker is given its id and no search text, the reverse of
  // the typed search above.
  EXPECT_EQ(valaszto, (QVariantList{uj, "", ""}));
  f.KerdesNelkuliBezaras = true;
  f.reject();
  f_.reset();
  // A typed name has no data sheet; a storno cannot change its customer.
  ASSERT_TRUE(BeallitasIr("Számlázás partnertörzs nélkül", "1"));
  auto& g = Nyit();
  QTest::keyClicks(g.UgyfelNev, "Kovacs");
  EXPECT_EQ(g.Fej.value("UGYFELID").toInt(), 0);
  d->expectMessage("Figyelmeztetés", "szabadon gépelte be");
  g.Adatlap();
  g.KerdesNelkuliBezaras = true;
  g.reject();
  f_.reset();
  auto& s = Nyit(Forras("2024/00001", 1), 2);
  // Emptied first, so that the list filled by the earlier calls cannot hide that the picker stayed
  // closed.
  valaszto.clear();
  s.UgyfelTallozas();
  EXPECT_TRUE(valaszto.isEmpty());
  s.KerdesNelkuliBezaras = true;
  s.reject();
}

// After a line action the keys go to the lines again: the arrow keys that follow must not change
// the payment method. Delete in the grid deletes the line; the buttons show their keys.
TEST_F(Kiallitas, LineActionsGiveTheFocusBackToTheLinesAndDeleteDeletesThere) {
  testsupport::DialogGuard d;
  auto& f = KeszUj();
  // Qt reports a focus widget for the active window, so the window has to be active before keys
  // are sent to it.
  QApplication::setActiveWindow(&f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  for (QPushButton* b : {f.UjTetelBtn, f.MasolasBtn, f.TorlesBtn, f.EgyebBtn, f.MentesBtn, f.MegseBtn})
    EXPECT_TRUE(b->text().contains(QRegularExpression("\\[.+\\]"))) << b->objectName().toStdString();
  const QString fizmod = f.Fizmod->currentText();
  f.Fizmod->setFocus();
  d->window([](QDialog& w) { w.reject(); });
  // Insert is pressed while the payment method has the focus, the place where a following arrow
  // key would do harm. The line editor it opens is cancelled by the handler queued above.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
  // The window manager gives the window back its activation (the offscreen platform does not).
  QApplication::setActiveWindow(&f);
  EXPECT_EQ(QApplication::focusWidget(), f.Tetelek);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(f.Fizmod->currentText(), fizmod);
  d->answer(platform::Answer::No, "törölni");
  QTest::keyClick(f.Tetelek, Qt::Key_Delete);
  EXPECT_EQ(f.Tetelek->rowCount(), 1);
  d->answer(platform::Answer::Yes, "törölni");
  QTest::keyClick(f.Tetelek, Qt::Key_Delete);
  EXPECT_EQ(f.Tetelek->rowCount(), 0);
  EXPECT_EQ(f.focusWidget(), f.Tetelek);
  // Closing the confirming preview goes back to the lines as well, not to the customer's name.
  Tetel("tempszamlatetel", "SZAMLAFEJID", 0, "Tanácsadás", 1, 1000);
  f.TetelekFrissitese();
  int elonezetek = 0;
  // The comma expression counts the call and returns false, which stands for a preview that was
  // not confirmed. The save then stops before an invoice is made, so UjSzamlaID stays 0.
  SzamlaKiallitasKulsoHivasok().Nyomtatas = [&](int, const QString&, const QString&, int) { return ++elonezetek, false; };
  f.ActMentesExecute();
  EXPECT_EQ(elonezetek, 1);
  EXPECT_EQ(f.UjSzamlaID, 0);
  EXPECT_EQ(f.focusWidget(), f.Tetelek);
}

TEST_F(Kiallitas, OffsetAppendsTheNegatedLinesAndNamesTheInvoicesInTheRemark) {
  const int elso = Forras("2024/00001", 1), masodik = Forras("2024/00002", 2);
  // The answers for three openings in order. The second invoice comes twice, to see that it is not
  // named twice.
  QList<int> valasztasok{elso, masodik, masodik};
  QVariantList parameterek;
  NyitoCsere t("SzamlaTallozForm", [&](QWidget*, const QVariantList& p) -> QVariant {
    parameterek = p;
    return valasztasok.takeFirst();
  });
  testsupport::DialogGuard d;
  auto& f = KeszUj();
  f.BeszamitasActExecute();
  EXPECT_EQ(parameterek.value(0).toInt(), vevo_);
  EXPECT_EQ(parameterek.value(1).toString(), "Vevő Kft.");
  EXPECT_EQ(parameterek.value(2).toDate(), f.Kelt->date());
  // The ready invoice has one line and the first offset adds one. The second brings two more,
  // which makes 4, and its repetition two again, which makes 6.
  EXPECT_EQ(f.Tetelek->rowCount(), 2);
  EXPECT_DOUBLE_EQ(mc().scalar("select MENNYISEG from tempszamlatetel order by ID desc LIMIT 1").toDouble(), -2);
  EXPECT_EQ(f.FelsoMegjegyzes->toPlainText(), "Előzmény számla: 2024/00001");
  // Every line has one unit: the footer sums the quantity (1 - 2).
  EXPECT_EQ(f.LablecSzoveg("TERMEKNEV"), "Összesen 2 tétel");
  EXPECT_EQ(f.LablecSzoveg("MENNYISEG"), SzamFormaz(Munkamenet().MennyisegTizedes, -1));
  EXPECT_EQ(f.LablecSzoveg("MEE"), "db");
  f.BeszamitasActExecute();
  EXPECT_EQ(f.Tetelek->rowCount(), 4);
  EXPECT_EQ(f.FelsoMegjegyzes->toPlainText(), "Előzmény számla: 2024/00001, 2024/00002");
  // The user's own remark stays; the same invoice is named once.
  f.FelsoMegjegyzes->setPlainText("Saját szöveg");
  f.BeszamitasActExecute();
  EXPECT_EQ(f.FelsoMegjegyzes->toPlainText(), "Saját szöveg");
  // The names already used are kept apart from the remark, between bars, so that a remark
  // rewritten by the user does not make the window forget them.
  EXPECT_EQ(f.BeszamitottSzamlak, "|2024/00001|2024/00002|");
  // One line now has another unit. A sum of hours and pieces would mean nothing, so the quantity
  // and the unit in the footer go empty while the line count stays.
  mc().exec("update tempszamlatetel set MEE='óra' where ID=(select min(ID) from tempszamlatetel)");
  f.CalcOsszesen();
  EXPECT_EQ(f.LablecSzoveg("TERMEKNEV"), "Összesen 6 tétel");
  EXPECT_EQ(f.LablecSzoveg("MENNYISEG"), "");
  EXPECT_EQ(f.LablecSzoveg("MEE"), "");
  f.KerdesNelkuliBezaras = true;
  f.reject();
  f_.reset();
  auto& g = Nyit();
  d->expectMessage("Figyelmeztetés", "A funkció használata előtt válasszon ki egy vevőt!");
  g.BeszamitasActExecute();
  g.KerdesNelkuliBezaras = true;
  g.reject();
}
}  // namespace
namespace {
TEST_F(Kiallitas, RemarkTemplatesFillTheRemarksAndKeepAGeneratedOne) {
  // Clears the table so that the count of the choices depends on the rows below alone. Two are for
  // invoices ('S'), and the one marked 'T' is the default.
  mc().exec("delete from MEGJEGYSABLON");
  ASSERT_TRUE(mc().exec("insert into MEGJEGYSABLON (TIPUS,MEGNEVEZES,FELSOSABLON,ALSOSABLON,ALAPERTELMEZETT) values "
                        "('S','Alap','Köszönjük a vásárlást!','Fizetés 8 napon belül.','T'),"
                        "('S','Export','Export felül',"
                        "'{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset238 Arial;}}\\f0\\fs20 \\b Export alul\\b0\\par}','F'),"
                        "('I','Igazolás','x','y','T')"));
  testsupport::DialogGuard d;
  auto& f = KeszUj();
  ASSERT_TRUE(f.SablonValasztas->isVisibleTo(&f));
  EXPECT_EQ(f.SablonValasztas->count(), 3);  // none and the two of invoices
  EXPECT_EQ(f.SablonValasztas->currentText(), "Alap");
  EXPECT_EQ(f.FelsoMegjegyzes->toPlainText(), "Köszönjük a vásárlást!");
  EXPECT_EQ(f.AlsoMegjegyzes->toPlainText(), "Fizetés 8 napon belül.");
  f.SablonValasztas->setCurrentIndex(f.SablonValasztas->findText("Export"));
  f.SablonValasztasValtozas();
  // The rich text ends with a paragraph mark, which leaves a line break that trimmed() removes.
  EXPECT_EQ(f.AlsoMegjegyzes->toPlainText().trimmed(), "Export alul");
  // Saved as rich text, formatting included.
  ASSERT_TRUE(f.AdatmentesElokeszitese(false));
  const int id = f.VeglegesMentes(false);
  ASSERT_GT(id, 0);
  const QString also = Szoveg(mc(), "select ALSOMEGJEGYZES from SZAMLA where ID=" + QString::number(id));
  EXPECT_TRUE(also.contains("\\b")) << also.toStdString();
  EXPECT_EQ(platform::rtf::plainText(also).trimmed(), "Export alul");
  f.SablonTorlesBtn->click();
  EXPECT_TRUE(f.FelsoMegjegyzes->toPlainText().isEmpty());
  EXPECT_TRUE(f.AlsoMegjegyzes->toPlainText().isEmpty());
  f.KerdesNelkuliBezaras = true;
  f.reject();
  f_.reset();
  // An offset's generated remark stays when a template is chosen.
  auto& g = Nyit(Forras("2024/00001", 1), 1);
  EXPECT_EQ(g.FelsoMegjegyzes->toPlainText(), "Előzmény számla: 2024/00001");
  EXPECT_EQ(g.AlsoMegjegyzes->toPlainText(), "Fizetés 8 napon belül.");
  g.SablonValasztas->setCurrentIndex(g.SablonValasztas->findText("Export"));
  g.SablonValasztasValtozas();
  EXPECT_EQ(g.FelsoMegjegyzes->toPlainText(), "Előzmény számla: 2024/00001");
  g.KerdesNelkuliBezaras = true;
  g.reject();
}
}  // namespace

namespace {
TEST_F(Kiallitas, LineGridKeepsTheUsersColumnLayout) {
  // These two settings decide the columns: the gross unit price takes the place of the net one,
  // and the product code is shown.
  ASSERT_TRUE(BeallitasIr("Bruttóár használat", "1"));
  ASSERT_TRUE(BeallitasIr("Termékkód rögzítése", "1"));
  testsupport::DialogGuard d;
  {
    auto& f = Nyit();
    QHeaderView* h = f.Tetelek->horizontalHeader();
    // Gross unit price instead of net, product code right after the name.
    EXPECT_TRUE(f.Tetelek->isColumnHidden(4));
    EXPECT_FALSE(f.Tetelek->isColumnHidden(5));
    EXPECT_FALSE(f.Tetelek->isColumnHidden(11));
    EXPECT_TRUE(f.Tetelek->isColumnHidden(10));
    // moveSection() expects positions as shown, hence the conversion of column 1, while
    // resizeSection() takes the column's own number.
    h->moveSection(h->visualIndex(1), 0);  // quantity first
    h->resizeSection(1, 120);
    f.KerdesNelkuliBezaras = true;
    f.reject();
  }
  const QString tarolt = RegistryOlvas(1, "GridParameter", "Szamlazas_tetelek", QString());
  // Read after the window was cancelled, so the layout is kept even when nothing is saved. It
  // lists the columns in the order shown and leaves the hidden net unit price out.
  EXPECT_TRUE(tarolt.startsWith("MENNYISEG&")) << tarolt.toStdString();
  EXPECT_FALSE(tarolt.contains("EGYSEGARNETTO&"));
  f_.reset();
  auto& g = Nyit();
  QHeaderView* h = g.Tetelek->horizontalHeader();
  EXPECT_EQ(h->logicalIndex(0), 1);
  // The width may come back slightly different, so a deviation of one average character is
  // accepted.
  EXPECT_NEAR(h->sectionSize(1), 120, g.Tetelek->fontMetrics().averageCharWidth());
  g.KerdesNelkuliBezaras = true;
  g.reject();
}
}  // namespace

namespace {
// What the source decides: the payment method (the partner's where the customer is taken from
// the partner), the pad the number comes from, paper or electronic invoicing and the reference.
TEST_F(Kiallitas, SourceDecidesPaymentMethodPadInvoicingModeAndReference) {
  ASSERT_TRUE(BeallitasIr("Szamlazasi mod", "MIXED"));
  const int kp = Szam(mc(), "select ID from FIZMOD where MEGNEVEZES='készpénz'");
  const int atutalas = Szam(mc(), "select ID from FIZMOD where MEGNEVEZES='átutalás'");
  ASSERT_TRUE(mc().exec("delete from BIZONYLATTOMB"));
  // Three pads: A without any offer rule, B as the default, and K, which is offered for the cash
  // payment method.
  ASSERT_TRUE(mc().exec(QString("insert into BIZONYLATTOMB (TIPUS,ELOTAG,NYITOSORSZAM,FELAJANLASTIPUS,FELAJANLASIDK,ALAPERTELMEZETT) "
                                "values ('S','A',1,NULL,NULL,NULL),('S','B',1,NULL,NULL,'T'),('S','K',1,'F',',%1,',NULL)")
                            .arg(kp)));
  // The partner's cash method and 'E' differ from the defaults, so it shows at once whether a
  // value came from the partner or from elsewhere.
  ASSERT_TRUE(mc().exec(QString("update UGYFEL set FIZMODKOD=%1, SZAMLAZASIMOD='E' where ID=%2").arg(kp).arg(vevo_)));
  const int forras = Szamla({.szam = "A2024/00001", .ugyfel = vevo_, .fizmod = atutalas});
  Tetel("SZAMLATETEL", "SZAMLAFEJID", forras, "Sor", 1, 1000);
  ASSERT_TRUE(mc().exec(QString("insert into TELJIGAZOLAS (ID,KIALLITONEV,KIALLITOADATOK,UGYFELID,UGYFELNEV,UGYFELADATOK,KELT,"
                                "TIZEDESBEALLITASOK) values (7,'K','K',%1,'Vevő Kft.','régi','2024-03-05','0200')")
                            .arg(vevo_)));
  Tetel("TELJIGAZOLASTETEL", "FEJID", 7, "Munka", 1, 1000);
  const QDate ma = QDate::currentDate();
  // A new invoice has no partner yet and takes the defaults: transfer, pad B, paper. The
  // certificate brings in the partner, hence cash, pad K and an electronic invoice due today.
  // Copy, offset and storno stay on pad A, whose prefix the source's number carries; the offset
  // alone of these three takes cash from the partner.
  struct Eset {
    const char* nev;
    int mod, forras;
    const char* tabla;
    const char* fizmod;
    QString tomb;      // the pad shown and the number's prefix
    int eszamla;       // the invoicing-mode choice: 0 paper, 1 electronic
    int hatarnap;      // due date minus today, -1: the source's
    QString hivatkozas;
  } esetek[] = {
      {"new", 0, 0, "", "átutalás", "B", 0, 8, ""},
      {"from a certificate", 0, 7, "TELJIGAZOLAS", "készpénz", "K", 1, 0, ""},
      {"copy", 0, forras, "", "átutalás", "A", 0, 8, ""},
      {"offset", 1, forras, "", "készpénz", "A", 0, 0, ""},
      {"storno", 2, forras, "", "átutalás", "A", 0, -1, "A2024/00001"},
  };
  for (const Eset& e : esetek) {
    SCOPED_TRACE(e.nev);
    testsupport::DialogGuard d;
    auto& f = Nyit(e.forras, e.mod, QString::fromUtf8(e.tabla));
    EXPECT_EQ(f.Fizmod->currentText(), QString::fromUtf8(e.fizmod));
    EXPECT_TRUE(f.Szamlatomb->currentText().startsWith(e.tomb + " előtag")) << f.Szamlatomb->currentText().toStdString();
    // The source's number belongs to 2024, so pad A starts at 1 in the current year like the
    // others.
    EXPECT_EQ(f.Fej.value("SZAMLASZAM").toString(), BizonylatszamOsszeallit(ev_, 1, e.tomb));
    EXPECT_EQ(f.SzamlaTipus->currentIndex(), e.eszamla);
    if (e.hatarnap >= 0) {
      EXPECT_EQ(f.Esedekesseg->date(), ma.addDays(e.hatarnap));
    }
    EXPECT_EQ(f.Fej.value("HIVATKOZASISZAM").toString(), e.hivatkozas);
    f.KerdesNelkuliBezaras = true;
    f.reject();
    f_.reset();
  }
}

// After the confirming preview ("Tovább") a paper invoice is printed, an e-invoice is previewed
// as one and handed to e-mail, never printed.
TEST_F(Kiallitas, ConfirmedPreviewPrintsPaperAndMailsAnEInvoice) {
  struct Eset {
    int eszamla;
    // Each entry is the target and the last argument of the print hook. Paper is previewed with 2
    // and printed with 0; an electronic invoice is previewed with 12 and then mailed.
    QStringList hivasok;
  } esetek[] = {{0, {"Screen 2", "Printer 0"}}, {1, {"Screen 12", "mail"}}};
  for (const Eset& e : esetek) {
    SCOPED_TRACE(e.eszamla);
    QStringList hivasok;
    SzamlaKiallitasKulsoHivasok().Nyomtatas = [&](int, const QString& cel, const QString&, int mod) {
      hivasok << QString("%1 %2").arg(cel).arg(mod);
      return true;
    };
    SzamlaKiallitasKulsoHivasok().EmailKuldes = [&](int) { hivasok << "mail"; };
    testsupport::DialogGuard d;
    auto& f = KeszUj();
    f.SzamlaTipus->setCurrentIndex(e.eszamla);
    f.ActMentesExecute();
    ASSERT_GT(f.UjSzamlaID, 0);
    EXPECT_EQ(hivasok, e.hivasok);
    // The saved electronic invoice holds the word ELECTRONIC in place of a file name.
    EXPECT_EQ(Szoveg(mc(), "select coalesce(ESZAMLAFILE,'') from SZAMLA where ID=" + QString::number(f.UjSzamlaID)),
              e.eszamla ? "ELECTRONIC" : "");
    f_.reset();
  }
}

// The postal address goes under the billing one only when printed at all, whole and different.
TEST_F(Kiallitas, CustomerTextCarriesThePostalAddressAndOpensTheAddressEditor) {
  // The name is repeated when it differs from the billing name, and a country follows the town
  // after a comma. The third case differs in upper and lower case alone and counts as the same
  // address; the fourth lacks its postcode, and the last has the printing switched off.
  struct Eset {
    const char* beallitas;
    const char *nev, *orszag, *irsz, *varos, *cim;
    const char* blokk;  // nullptr: none
  } esetek[] = {
      {"1", "Raktár", "", "1234", "Pécs", "Posta u. 1.", "\n\nPostázási (szállítási) cím:\nRaktár\n1234 Pécs\nPosta u. 1."},
      {"1", "Vevő Kft.", "Ausztria", "1010", "Wien", "Ring 1.", "\n\nPostázási (szállítási) cím:\n1010 Wien, Ausztria\nRing 1."},
      {"1", "vevő kft.", "", "2000", "SZENTENDRE", "Híd utca 2.", nullptr},
      {"1", "Raktár", "", "", "Pécs", "Posta u. 1.", nullptr},
      {"0", "Raktár", "", "1234", "Pécs", "Posta u. 1.", nullptr},
  };
  for (const Eset& e : esetek) {
    SCOPED_TRACE((QString::fromUtf8(e.nev) + " " + e.irsz + " " + e.beallitas).toStdString());
    ASSERT_TRUE(BeallitasIr("Szállítási cím nyomtatása a számlán", e.beallitas));
    ASSERT_TRUE(mc().exec("update UGYFEL set POSNEV=?, POSORSZAG=?, POSIRSZ=?, POSVAROS=?, POSCIM=? where ID=?",
                          {QString::fromUtf8(e.nev), QString::fromUtf8(e.orszag), QString::fromUtf8(e.irsz),
                           QString::fromUtf8(e.varos), QString::fromUtf8(e.cim), vevo_}));
    testsupport::DialogGuard d;
    auto& f = Nyit();
    f.UgyfelAdatokBeallitasa(vevo_, true);
    const QString szoveg = f.UgyfelAdatok->toPlainText();
    EXPECT_EQ(szoveg.toStdString(), (QString("2000 Szentendre\nHíd utca 2.\nAdószám: 13579131-2-42") + QString::fromUtf8(e.blokk ? e.blokk : "")).toStdString());
    f.KerdesNelkuliBezaras = true;
    f.reject();
    f_.reset();
  }
  // A double click or a typed key opens the address editor; Tab passes.
  testsupport::DialogGuard d;
  auto& f = Nyit();
  d->expectMessage("Figyelmeztetés", "Kérem, először adja meg a partner nevét!");
  QTest::mouseDClick(f.UgyfelAdatok->viewport(), Qt::LeftButton);
  f.UgyfelAdatokBeallitasa(vevo_, true);
  int nyitva = 0;
  // Counts by object name, so another dialog would not be taken for the address editor. It is
  // queued once for the double click and once for the typed key; Tab must add nothing to the two.
  auto szerkeszto = [&](QDialog& w) {
    nyitva += w.objectName() == "CimModositasCommonForm";
    w.reject();
  };
  d->window(szerkeszto);
  QTest::mouseDClick(f.UgyfelAdatok->viewport(), Qt::LeftButton);
  d->window(szerkeszto);
  f.UgyfelAdatok->setFocus();
  QTest::keyClick(f.UgyfelAdatok, Qt::Key_X);
  QTest::keyClick(f.UgyfelAdatok, Qt::Key_Tab);
  EXPECT_EQ(nyitva, 2);
  f.KerdesNelkuliBezaras = true;
  f.reject();
}

// An advance offset on a final invoice that was cancelled since may be offset again, once.
TEST_F(Kiallitas, AdvanceOfACancelledFinalInvoiceCanBeOffsetAgain) {
  const int eloleg = Forras("2024/00001", 1);
  // One offset of the same advance from opening to closing, returning the new invoice's id, or 0
  // when refused. The window is destroyed at the end, so each attempt starts from the stored rows.
  auto beszamitas = [&](bool sikeres) {
    testsupport::DialogGuard d;
    auto& f = Nyit(eloleg, 1);
    Tetel("tempszamlatetel", "SZAMLAFEJID", 0, "Végszámla", 1, 5000);
    EXPECT_TRUE(f.AdatmentesElokeszitese(false));
    if (!sikeres) d->expectMessage("Figyelmeztetés", "2024/00001 számlát egy másik számla már beszámította");
    const int id = f.VeglegesMentes(false);
    EXPECT_EQ(id > 0, sikeres);
    f.KerdesNelkuliBezaras = true;
    f.reject();
    f_.reset();
    return id;
  };
  const int vegszamla = beszamitas(true);
  {
    // The storno copies the final invoice's remark, offset note included.
    testsupport::DialogGuard d;
    // The storno carries the note naming the advance as well. It must not count as a use of the
    // advance, or the next offset would be refused.
    auto& s = Nyit(vegszamla, 2);
    ASSERT_TRUE(s.AdatmentesElokeszitese(false));
    const int storno = s.VeglegesMentes(false);
    ASSERT_GT(storno, 0);
    EXPECT_TRUE(platform::rtf::plainText(Szoveg(mc(), "select FELSOMEGJEGYZES from SZAMLA where ID=" + QString::number(storno)))
                    .contains("Előzmény számla: 2024/00001"));
    s.KerdesNelkuliBezaras = true;
    s.reject();
    f_.reset();
  }
  // The new final invoice is not cancelled, so the advance is used up again and the attempt after
  // it has to fail.
  beszamitas(true);
  beszamitas(false);
}

// A refusal found inside the save is shown after the rollback: while the user reads it, another
// workstation saves into the same table without waiting.
TEST_F(Kiallitas, ARefusalInsideTheSaveHoldsNoLockWhileShown) {
  db::Connection masik("MasikMunkaallomas", &testsupport::testEngine());
  db::ConnectParams p = testsupport::serverParams();
  p.database = mc().databaseName();
  ASSERT_TRUE(masik.open(p));
  // A short wait for locks turns a lock held by the save into a failed insert after half a second,
  // instead of a test that hangs.
  ASSERT_TRUE(masik.exec(testsupport::usingPostgres() ? "SET lock_timeout TO '500ms'" : "PRAGMA busy_timeout=500"));
  testsupport::DialogGuard d;
  auto& f = KeszUj();
  ASSERT_TRUE(f.AdatmentesElokeszitese(false));
  // Another workstation's invoice of the same pad, dated later, turns up once the checks before
  // the save have passed.
  const QString elotag = QString::number(ev_) + "/";
  // Called during the save with the name of the step. At "kezdet" it adds an invoice dated
  // tomorrow through the save's own connection, so the rollback takes that row away as well.
  SzamlaMentesFigyelo() = [&](const char* lepes) {
    if (std::strcmp(lepes, "kezdet") == 0)
      mc().exec("update SZAMLA set KELT=? where ID=?",
                {QDate::currentDate().addDays(1), Szamla({.szam = elotag + "00099", .ugyfel = vevo_})});
  };
  int uzenetek = 0;
  bool masikMentett = false;
  d->whileMessageShown([&](const testsupport::RecordedMessage&) {
    // Acts on the first message alone; a second run would insert the same number again.
    if (++uzenetek > 1) return;
    db::Transaction t(masik);
    // The parts are chained, so the flag is true when the lock, the insert and the commit have all
    // succeeded while the message is still on the screen.
    masikMentett = t && masik.lockTable("SZAMLA") &&
                   masik.exec("insert into SZAMLA (SZAMLASZAM,SZAMLAEV,SZAMLASORSZAM,KIALLITONEV,KIALLITOADATOK,UGYFELNEV,"
                              "UGYFELADATOK,FIZMODKOD,KELT,TELJESITES,ESEDEKESSEG,TIZEDESBEALLITASOK,TIPUSINFO) values "
                              "('B2099/00001',2099,1,'K','K','Más','V',1,?,?,?,'0200','G')",
                              {QDate::currentDate(), QDate::currentDate(), QDate::currentDate()}) && t.commit();
  });
  d->expectMessage("Figyelmeztetés", "számlatömbben kiállított számlák miatt a számla kelte nem lehet korábbi");
  EXPECT_EQ(f.VeglegesMentes(false), 0);
  // The observer refers to locals of this test and TearDown does not clear it, so it is removed
  // here.
  SzamlaMentesFigyelo() = nullptr;
  EXPECT_TRUE(masikMentett) << masik.lastError().toStdString();
  // Nothing of the attempt stayed, the other workstation's invoice did.
  EXPECT_EQ(Oszlop(mc(), "select SZAMLASZAM from SZAMLA"), QStringList{"B2099/00001"});
  f.KerdesNelkuliBezaras = true;
  f.reject();
}
}  // namespace
