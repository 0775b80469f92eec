// The invoice register's actions: what each opens for the current invoice, what each refuses
// (rights, other users' invoices, cancelled and correcting invoices), the e-mailed flag on one
// invoice and on the listed ones, and the parked-drafts register.
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QPushButton>
#include <QScopeGuard>

#include "core/jogosultsag.h"
#include "core/registry.h"
#include "core/rendszeradatbazis.h"
#include "core/mainform.h"
#include "core/mainform_state.h"
#include "core/ui/ablaknyitok.h"
#include "invoicing/boritek.h"
#include "invoicing/felretettszamlanyilv.h"
#include "invoicing/szamlakiallit.h"
#include "invoicing/szamlanyilv.h"
#include "tests/invoicing/szamla_fixture.h"
#include "tests/support/ablakmeret.h"
#include "tests/support/scripteddialogs.h"

namespace {

using platform::Answer;

// Runs the invoice register's actions on a small set of invoices and checks which window opens,
// which message refuses, and what changes in the database. SetUp also creates a system database,
// reached through rc(), where deny stores forbidden rights for the signed-in user. Four windows
// opened by name are replaced by callbacks that record their name and arguments and open nothing.
// An action works on the current row, so a test first moves the grid to an invoice, then registers
// the expected messages and answers, and calls the action last.
class SzamlanyilvMuveletek : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    const auto p = testsupport::serverParams();
    // The rights live in a database separate from the invoices. It has to be connected before the
    // next step can prepare its tables.
    ASSERT_TRUE(AdatbazisKapcsolodas(rc(), p.password, p.login, createDatabase("rendszer"), p.dataSource, true));
    ASSERT_TRUE(RendszerTablakEllenorzese(nullptr));
    for (auto [k, v] : {std::pair{"CEG_ADOSZAM", "12345676-2-41"}, {"CEG_IRSZ", "1111"}, {"CEG_VAROS", "Budapest"},
                        {"CEG_CIM", "Fő utca 1."}})
      ASSERT_TRUE(BeallitasIr(k, v));
    TMainFormState& m = Munkamenet();
    // Company 1 and user 2 are the same values that deny writes; if they differed, the denied
    // rights would not apply to this session.
    m.AktualisCegID = 1;
    m.FelhasznaloID = 2;
    // An invoice counts as the user's own when its stored user matches this login name: the second
    // and third are kata's, the first is bela's.
    m.FelhasznaloLoginNev = "kata";
    m.MennyisegTizedes = m.EgysegarTizedes = m.ReszosszegTizedes = m.VegosszegTizedes = 2;
    SzamlaSor s;
    s.szam = "A2024/00001";
    s.felhasznalo = "bela";
    // A partner reference, so the partner sheet can be opened from this invoice; the second one
    // has none and must be refused.
    s.ugyfel = 5;
    id1_ = Szamla(s);
    s = SzamlaSor{};
    s.szam = "A2024/00002";
    s.felhasznalo = "kata";
    id2_ = Szamla(s);
    // The record is not reset, so the storno also belongs to kata. With its mark and reference it
    // makes the second invoice a cancelled one.
    s.szam = "A2024/00003";
    s.jelzo = "S";
    s.hivatkozas = "A2024/00002";
    id3_ = Szamla(s);
    s = SzamlaSor{};
    s.szam = "A2024/00004";
    id4_ = Szamla(s);
    // Carried on from the fourth invoice in the same way: the fifth is its correction, which
    // blocks the cancelling of the fourth.
    s.szam = "A2024/00005";
    s.jelzo = "H";
    s.hivatkozas = "A2024/00004";
    id5_ = Szamla(s);
    s = SzamlaSor{};
    s.szam = "FELRE-XYZ";
    // This type marks a parked draft. It belongs in the drafts' register and must stay out of the
    // invoice list and its batch actions.
    s.tipus = "F";
    draft_ = Szamla(s);
    for (const char* n : {"KiegyenlitForm", "TermeknyilvForm", "PartnerszerkForm", "NAVOnlineszamlaLogForm"}) {
      // The callback holds a pointer to this fixture, so TearDown must unregister it before the
      // fixture is destroyed.
      ParameteresAblakNyitoRegisztral(n, [this, n](QWidget*, const QVariantList& p) {
        nyitott_ << n;
        parameterek_ = p;
        return QVariant(false);
      });
    }
  }
  void TearDown() override {
    // An empty function removes the opener registered under that name.
    for (const char* n : {"KiegyenlitForm", "TermeknyilvForm", "PartnerszerkForm", "NAVOnlineszamlaLogForm"}) ParameteresAblakNyitoRegisztral(n, {});
    // The session is shared by the whole program, so the user and the decimals set above are put
    // back for the tests that follow.
    TMainFormState& m = Munkamenet();
    m.FelhasznaloID = 0;
    m.FelhasznaloLoginNev.clear();
    m.MennyisegTizedes = m.EgysegarTizedes = m.ReszosszegTizedes = m.VegosszegTizedes = 0;
    SzamlaTest::TearDown();
  }
  // A right is denied by the presence of a row and allowed by its absence. Calls add up until a
  // test deletes the rows.
  void deny(const QString& jog) {
    ASSERT_TRUE(rc().exec("insert into JOGOSULTSAGOK (CEGID,FELHASZNALOID,LETILTOTTFUNKCIO) values (1,2,?)", {jog}));
  }
  int id1_ = 0, id2_ = 0, id3_ = 0, id4_ = 0, id5_ = 0, draft_ = 0;
  QStringList nyitott_;
  // Holds the arguments of the latest opening and is not cleared between cases, so after the table
  // of actions it still has those of the product window.
  QVariantList parameterek_;
};

TEST_F(SzamlanyilvMuveletek, EachActionOpensItsWindowOrRefusesWithItsMessage) {
  using Muvelet = void (TSzamlanyilvForm::*)();
  struct Eset {
    const char* nev;
    Muvelet muvelet;
    // A pointer to the fixture's id, used both to select the row and to compare with the source
    // the issuing window reports.
    int* sor;
    const char* tiltott;  // a denied right, or nullptr
    const char* uzenet;   // the refusal, or nullptr
    int mod;              // the issuing window's mode when it opens (-1: it does not)
    const char* ablak;    // another window that opens, or nullptr
  };
  // The issuing window's modes as the cases expect them: 0 for a copy, 1 for an offset, 2 for a
  // storno, 3 for a correction. A corrected invoice cannot be cancelled while its correction
  // stands, but the correction itself can.
  const Eset esetek[] = {
      {"copy", &TSzamlanyilvForm::MasolasActExecute, &id2_, nullptr, nullptr, 0, nullptr},
      {"copy without view", &TSzamlanyilvForm::MasolasActExecute, &id2_, "SZAMLA_ELOKEP", "Nincs jogosultsága ehhez a funkcióhoz!", -1, nullptr},
      {"copy of another user's", &TSzamlanyilvForm::MasolasActExecute, &id1_, "USER_OWNVIEW", "más felhasználó bizonylatának megtekintéséhez", -1, nullptr},
      {"own copy with own-view denied", &TSzamlanyilvForm::MasolasActExecute, &id2_, "USER_OWNVIEW", nullptr, 0, nullptr},
      {"storno", &TSzamlanyilvForm::StornoActExecute, &id1_, nullptr, nullptr, 2, nullptr},
      {"storno of another user's", &TSzamlanyilvForm::StornoActExecute, &id1_, "USER_OWNDELETE", "más felhasználó bizonylatának törléséhez", -1, nullptr},
      {"storno of a storno", &TSzamlanyilvForm::StornoActExecute, &id3_, nullptr, "Érvénytelenítő számlát nem lehet érvényteleníteni!", -1, nullptr},
      {"storno of a cancelled one", &TSzamlanyilvForm::StornoActExecute, &id2_, nullptr, "Már érvénytelenített számlát nem lehet ismét", -1, nullptr},
      {"storno of a corrected one", &TSzamlanyilvForm::StornoActExecute, &id4_, nullptr, "ameddig a számlát érintő helyesbítő számlát (A2024/00005)", -1, nullptr},
      {"storno of a correction", &TSzamlanyilvForm::StornoActExecute, &id5_, nullptr, nullptr, 2, nullptr},
      {"correction", &TSzamlanyilvForm::HelyesbitActExecute, &id1_, nullptr, nullptr, 3, nullptr},
      {"correction without its right", &TSzamlanyilvForm::HelyesbitActExecute, &id1_, "SZAMLA_HELYESBIT", "Nincs jogosultsága", -1, nullptr},
      {"correction of a correction", &TSzamlanyilvForm::HelyesbitActExecute, &id5_, nullptr, "Módosító (helyesbítő) számlát nem lehet módosítani", -1, nullptr},
      {"offset", &TSzamlanyilvForm::BeszamitasActExecute, &id1_, nullptr, nullptr, 1, nullptr},
      {"offset without its right", &TSzamlanyilvForm::BeszamitasActExecute, &id1_, "SZAMLA_BESZAMIT", "Nincs jogosultsága", -1, nullptr},
      {"settlement", &TSzamlanyilvForm::KiegyenlitesActExecute, &id1_, nullptr, nullptr, -1, "KiegyenlitForm"},
      {"settlement without its right", &TSzamlanyilvForm::KiegyenlitesActExecute, &id1_, "KIEGY_KEZELES", "Nincs jogosultsága", -1, nullptr},
      {"partner sheet", &TSzamlanyilvForm::UAdatlapActExecute, &id1_, nullptr, nullptr, -1, "PartnerszerkForm"},
      {"partner only on the invoice", &TSzamlanyilvForm::UAdatlapActExecute, &id2_, nullptr, "Ennek a partnernek nincs adatlapja!", -1, nullptr},
      {"reporting log", &TSzamlanyilvForm::NavLogMegnyitas, &id1_, nullptr, nullptr, -1, "NAVOnlineszamlaLogForm"},
      {"reporting log without its right", &TSzamlanyilvForm::NavLogMegnyitas, &id1_, "NAVBEKOTES", "Nincs jogosultsága", -1, nullptr},
      {"products", &TSzamlanyilvForm::ErintetttermekekActExecute, &id4_, nullptr, nullptr, -1, "TermeknyilvForm"},
      {"export without the list right", &TSzamlanyilvForm::ExcelActExecute, &id1_, "SZAMLALISTA_NYOMTATAS", "Nincs jogosultsága", -1, nullptr},
      {"list printout without the list right", &TSzamlanyilvForm::NyomtatasActExecute, &id1_, "SZAMLALISTA_NYOMTATAS", "Nincs jogosultsága", -1, nullptr},
  };
  // Gives the first invoice a reporting status for the two cases that open its log.
  ASSERT_TRUE(mc().exec("UPDATE SZAMLA SET NAVSTATUS = 500 WHERE ID = ?", {id1_}));
  for (const Eset& e : esetek) {
    // Adds the case's name to the failure messages, since all the cases run through the same
    // lines.
    SCOPED_TRACE(e.nev);
    // The previous case's denied right is still in the table and would also apply to this one.
    ASSERT_TRUE(rc().exec("delete from JOGOSULTSAGOK"));
    if (e.tiltott) deny(e.tiltott);
    nyitott_.clear();
    testsupport::DialogGuard g;
    TSzamlanyilvForm f(nullptr);
    f.show();
    // Makes the case's invoice the current row. Going on after a failure here would run the action
    // on another invoice.
    ASSERT_TRUE(f.wwDBGrid1->Pozicional("ID", *e.sor));
    int mod = -1, forras = 0;
    if (e.uzenet) g->expectMessage("Figyelmeztetés", QString::fromUtf8(e.uzenet));
    if (e.mod >= 0)
      g->window([&](QDialog& d) {
        auto& k = static_cast<TSzamlaKiallitForm&>(d);
        mod = k.KiallitasiMod;
        forras = k.ForrasID;
        // Leaving the issuing window unsaved brings up a question, so the answer has to be ready
        // before reject is called.
        g->answer(Answer::Yes, "nem menti el");
        d.reject();
      });
    (f.*e.muvelet)();
    // -1 is expected both for a refusal and for an action that opens one of the other windows.
    EXPECT_EQ(mod, e.mod);
    if (e.mod >= 0) {
      EXPECT_EQ(forras, *e.sor);
    }
    // Compares the whole list, so a second window, or one opened despite a refusal, fails as well.
    EXPECT_EQ(nyitott_, e.ablak ? QStringList{e.ablak} : QStringList{});
    f.close();
  }
  // What the other windows were given.
  EXPECT_EQ(parameterek_, (QVariantList{QString(), QString("select termekid from szamlatetel where szamlafejid=%1|"
                                                           "A2024/00004 számla").arg(id4_)}));
}

TEST_F(SzamlanyilvMuveletek, RegisterAndDraftsFitTheSmallestScreen) {
  // The list frame's own height is the screen's; its width must shrink to fit.
  auto elfer = [](QWidget& w) {
    // A window cannot be made smaller than the larger of its layout's minimum and its set minimum,
    // taken separately for width and height.
    const QSize m = w.minimumSizeHint().expandedTo(w.minimumSize());
    return m.width() <= testsupport::kKepernyoSzelesseg && m.height() <= testsupport::kKepernyoMagassag;
  };
  TSzamlanyilvForm f(nullptr);
  f.show();
  EXPECT_TRUE(elfer(f)) << f.minimumSizeHint().width();
  // Pictures for looking at by eye, saved when the environment variable is set; the checks do not
  // depend on them.
  if (qEnvironmentVariableIsSet("BRENVIK_KEPMENTES")) {
    f.grab().save("/tmp/register-szamlanyilv.png");
    f.MenukIgazitasa();
    f.SorMenu->popup(QPoint(10, 10));
    f.SorMenu->grab().save("/tmp/register-sormenu.png");
    f.SorMenu->hide();
    f.EgyebMenu->popup(QPoint(10, 10));
    f.EgyebMenu->grab().save("/tmp/register-egyebmenu.png");
    f.EgyebMenu->hide();
  }
  f.close();
  TFelretettSzamlanyilvForm d;
  d.show();
  EXPECT_TRUE(elfer(d));
  // Filled in by CellaSzoveg through the pointer. The returned text is not needed here.
  Qt::Alignment igazitas;
  d.CellaSzoveg(QVariant(1000.0), "NETTO", &igazitas);
  EXPECT_TRUE(igazitas & Qt::AlignRight) << "the drafts' amounts stand to the right, as the register's";
  if (qEnvironmentVariableIsSet("BRENVIK_KEPMENTES")) {
    QCoreApplication::processEvents();
    d.grab().save("/tmp/register-felretett.png");
  }
  d.close();
}

TEST_F(SzamlanyilvMuveletek, EnvelopeOfAPartnerOnlyOnTheInvoiceTakesItsSplitAddressOrItsBlock) {
  // This invoice has its partner's address as one block of text and no split address.
  ASSERT_TRUE(mc().exec(QString("update szamla set ugyfeladatok='2000 Szentendre, Híd utca 2.' where id=%1").arg(id2_)));
  ASSERT_TRUE(mc().exec(QString("insert into cimbontas (fejtipus,fejid,vevoadatok,vevo_orszag,vevo_irsz,vevo_varos,vevo_utca) "
                                "values ('S',%1,'T','Magyarország','1111','Budapest','Fő utca 1.')")
                            .arg(id4_)))
      << mc().lastError().toStdString();
  testsupport::DialogGuard g;
  TSzamlanyilvForm f(nullptr);
  f.show();
  // The block is printed as it stands, while the split address becomes town, street and postcode
  // on separate lines, without the country. Both come out in capitals under the partner's name.
  struct Eset {
    int* sor;
    QString cimzett;
  } esetek[] = {{&id2_, "VEVŐ KFT.\n2000 SZENTENDRE, HÍD UTCA 2."}, {&id4_, "VEVŐ KFT.\nBUDAPEST\nFŐ UTCA 1.\n1111"}};
  for (const Eset& e : esetek) {
    ASSERT_TRUE(f.wwDBGrid1->Pozicional("ID", *e.sor));
    QString cimzett;
    // The recipient is read inside the callback, because the envelope window exists only while the
    // action runs.
    g->window([&](QDialog& d) {
      cimzett = static_cast<TBoritekForm&>(d).Memo1->toPlainText();
      d.reject();
    });
    f.BoritekActExecute();
    EXPECT_EQ(cimzett, e.cimzett);
  }
  f.close();
}

TEST_F(SzamlanyilvMuveletek, SentFlagOnOneInvoiceOrOnTheListedOnesOnly) {
  testsupport::DialogGuard g;
  TSzamlanyilvForm f(nullptr);
  f.show();
  // Reads the flags from the table and not from the grid, so it shows what was really stored.
  auto kikuldve = [this] {
    return Oszlop(mc(), "select szamlaszam from szamla where kikuldve='T' order by szamlaszam");
  };
  ASSERT_TRUE(f.wwDBGrid1->Pozicional("ID", id1_));
  f.KikuldveValtas();  // not sent yet: set without a question
  EXPECT_EQ(kikuldve(), QStringList{"A2024/00001"});
  // The list is still on the same invoice after the change.
  EXPECT_EQ(f.wwDBGrid1->AktualisErtek("ID").toInt(), id1_);
  // Taking the flag back needs a confirmation, and answering No must leave it set.
  g->answer(Answer::No, "vissza kívánja vonni");
  f.KikuldveValtas();
  EXPECT_EQ(kikuldve(), QStringList{"A2024/00001"});
  g->answer(Answer::Yes, "vissza kívánja vonni");
  f.KikuldveValtas();
  EXPECT_TRUE(kikuldve().isEmpty());

  // Without the right to others' invoices the whole list marks only the user's own.
  deny("USER_OWNVIEW");
  // An id of 0 stands for the listed invoices instead of a single one.
  ASSERT_TRUE(f.Kikuldveallitas(0, true));
  // Of the five listed invoices these two are kata's own; the others are skipped without failing
  // the call.
  EXPECT_EQ(kikuldve(), (QStringList{"A2024/00002", "A2024/00003"}));
  ASSERT_TRUE(rc().exec("delete from JOGOSULTSAGOK"));
  // Only the listed invoices.
  f.Szuro.Szamlaszam = "A2024/00004";
  // The filter field was set directly, so the list has to be rebuilt before the batch runs on it.
  f.Frissites();
  ASSERT_EQ(f.SorokSzama(), 1);
  ASSERT_TRUE(f.Kikuldveallitas(0, true));
  // The fourth is added to the two marked before. The first and fifth stay unmarked although the
  // rights now allow them, because they are not listed.
  EXPECT_EQ(kikuldve(), (QStringList{"A2024/00002", "A2024/00003", "A2024/00004"}));
  // Every invoice listed: still never the parked draft.
  f.SzuresKiActExecute();
  ASSERT_TRUE(f.Kikuldveallitas(0, true));
  EXPECT_EQ(kikuldve().size(), 5);
  EXPECT_EQ(Szam(mc(), QString("select count(*) from szamla where id=%1 and kikuldve='T'").arg(draft_)), 0);
  // Sending's right guards the flag too.
  deny("SZAMLA_ELOKEP");
  g->expectMessage("Figyelmeztetés", "Nincs jogosultsága ehhez a funkcióhoz!");
  // The call reports the refusal with false, and the five flags set so far remain.
  EXPECT_FALSE(f.Kikuldveallitas(id1_, false));
  EXPECT_EQ(kikuldve().size(), 5);
  f.close();
}

TEST_F(SzamlanyilvMuveletek, BatchPdfWritesThePaperInvoicesAndTellsWhatWasLeftOut) {
  // Turns the fifth invoice into an e-invoice that still waits for its upload.
  ASSERT_TRUE(mc().exec(QString("update szamla set eszamlafile='ELECTRONIC' where id=%1").arg(id5_)));
  QTemporaryDir mappa;
  testsupport::DialogGuard g;
  TSzamlanyilvForm f(nullptr);
  f.show();
  // One complete export: the notice, the folder, the confirmation and the closing message whose
  // text is passed in. It returns the names of the files then in the folder, sorted.
  auto futtat = [&](const QString& vege) {
    g->expectMessage("Információ", "válassza ki a PDF exportálás helyét");
    g->fileName(mappa.path());  // the folder dialog's answer: a folder, no file in it needed
    g->answer(Answer::Yes, "PDF-be menteni a táblázatban látható számlákat ebbe a mappába");
    g->expectMessage("Információ", vege);
    f.KotegeltSzamlaNyomtatas(true);
    return QDir(mappa.path()).entryList(QDir::Files, QDir::Name);
  };
  // Another user's invoices are left out without the right to them.
  deny("USER_OWNVIEW");
  // The slash of an invoice number becomes an underscore in the file name: A2024/00002 is written
  // as A2024_00002.
  EXPECT_EQ(futtat("- Jogosultsági okok miatt csak az Ön által kiállított számlák érintettek!"),
            (QStringList{"Számla (A2024_00002) - Vevő Kft.pdf", "Számla (A2024_00003) - Vevő Kft.pdf"}));
  ASSERT_TRUE(rc().exec("delete from JOGOSULTSAGOK"));
  // The e-invoice waiting for its upload has no PDF yet.
  const QStringList fajlok = futtat("- A feltöltésre váró e-számlák PDF előképe még nem elérhető!");
  // The folder still holds the two files of the first run, and the same names are used again, so
  // the five invoices less the e-invoice leave four files.
  EXPECT_EQ(fajlok.size(), 4);
  EXPECT_FALSE(fajlok.join(' ').contains("00005"));
  // With the right restored, the closing message must no longer mention the invoices left out for
  // lack of it.
  EXPECT_FALSE(g->messages().last().text.contains("Jogosultsági"));
  // The chosen folder is remembered in the registry.
  EXPECT_EQ(RegistryOlvas(1, "Beállítások", "Szamla PDF export helye", QString()), mappa.path());
  // Cancelling the folder ends it.
  g->expectMessage("Információ", "válassza ki a PDF exportálás helyét");
  // An empty name is the answer of a cancelled folder dialog. No confirmation or closing message
  // is prepared, as the export must stop here.
  g->fileName(QString());
  f.KotegeltSzamlaNyomtatas(true);
  f.close();
}

TEST_F(SzamlanyilvMuveletek, ParkedDraftsAreListedChosenAndDeletedWithTheirLines) {
  // With this line and the split address below, the draft has rows in three tables, and deleting
  // it must clear them all.
  ASSERT_TRUE(mc().exec(QString("insert into szamlatetel (szamlafejid,termekid,termeknev,mee,mennyiseg,egysegarnetto,"
                                "egysegarbrutto,netto,afa,brutto,origegysegarnetto,origegysegarbrutto,afakod,kedvezmeny) "
                                "values (%1,0,'x','db',1,1,1,1,0,1,1,1,1,0)")
                            .arg(draft_)))
      << mc().lastError().toStdString();
  ASSERT_TRUE(mc().exec(QString("insert into cimbontas (fejtipus,fejid,vevoadatok) values ('S',%1,'T')").arg(draft_)))
      << mc().lastError().toStdString();
  testsupport::DialogGuard g;
  {
    TFelretettSzamlanyilvForm f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "Félretett számla piszkozatok áttekintése (1 db)");
    // Answering No must leave the draft in the list.
    g->answer(Answer::No, "törölni szeretné");
    f.TorlesActExecute();
    EXPECT_EQ(f.SorokSzama(), 1);
    f.KivalasztActExecute();
    // Choosing hands the id to the caller through this field and closes the window as accepted.
    EXPECT_EQ(f.ValasztottID, draft_);
    EXPECT_EQ(f.result(), QDialog::Accepted);
  }
  // Another user's draft: listed, but neither chosen nor deleted without the own-document rights.
  deny("USER_OWNVIEW");
  deny("USER_OWNDELETE");
  // A second form, because the first one was closed by the choice.
  TFelretettSzamlanyilvForm f;
  f.show();
  g->expectMessage("Figyelmeztetés", "más felhasználó bizonylatának megtekintéséhez");
  f.KivalasztActExecute();
  // 0 means that nothing was chosen, so the caller has no draft to load.
  EXPECT_EQ(f.ValasztottID, 0);
  g->expectMessage("Figyelmeztetés", "más felhasználó bizonylatának törléséhez");
  f.TorlesActExecute();
  // The form stays open while the rights change, and the next delete succeeds, so the right is
  // looked up at the time of the action.
  ASSERT_TRUE(rc().exec("delete from JOGOSULTSAGOK"));
  g->answer(Answer::Yes, "törölni szeretné");
  f.TorlesActExecute();
  EXPECT_EQ(f.SorokSzama(), 0);
  EXPECT_EQ(f.windowTitle(), "Félretett számla piszkozatok áttekintése (0 db)");
  // Each text is a table with its condition, completed by the draft's id.
  for (const char* t : {"szamla where id=", "szamlatetel where szamlafejid=", "cimbontas where fejid="})
    EXPECT_EQ(Szam(mc(), QString("select count(*) from ") + t + QString::number(draft_)), 0) << t;
  f.close();
}

TEST_F(SzamlanyilvMuveletek, ADraftDeletedMeanwhileIsToldAndTheDraftsOpenAgain) {
  testsupport::DialogGuard g;
  TSzamlanyilvForm f(nullptr);
  f.show();
  g->window([this](QDialog& d) {
    auto& r = static_cast<TFelretettSzamlanyilvForm&>(d);
    // The row disappears from the table while the open list still shows it, so the choice that
    // follows works on a draft that no longer exists.
    ASSERT_TRUE(mc().exec(QString("delete from szamla where id=%1").arg(draft_)));  // another user
    r.KivalasztActExecute();
  });
  g->expectMessage("Figyelmeztetés", "egy másik felhasználó idoközben törölte");
  // Answers the drafts' window that opens for the second time after the message. Rejecting it ends
  // FelretettFolytatas.
  g->window([](QDialog& d) { d.reject(); });
  f.FelretettFolytatas();
  f.close();
}

}  // namespace

namespace {
// A draft taken up from the register and saved: the register lists the new invoice at once, on
// its row (the drafts' reading left nothing open on the connection that would keep the list's
// working table from being built again).
TEST_F(SzamlanyilvMuveletek, SavedResumedDraftIsListedAtOnce) {
  // Gives the draft a line with amounts, 1000 net and 1270 gross, so that there is something to
  // issue.
  ASSERT_TRUE(mc().exec(QString("insert into szamlatetel (szamlafejid,termekid,termeknev,mee,mennyiseg,egysegarnetto,"
                                "egysegarbrutto,netto,afa,brutto,origegysegarnetto,origegysegarbrutto,afakod,kedvezmeny) "
                                "values (%1,0,'x','db',1,1000,1270,1000,270,1270,1000,1270,1,0)")
                            .arg(draft_)));
  ASSERT_TRUE(rc().exec("INSERT INTO CEGEK (CEGNEV, ADATBAZIS) VALUES ('Alfa Kft.', 'x')"));
  // With these two checks switched off, the missing tax number is the one question the callback
  // below has to answer.
  ASSERT_TRUE(RegistryIr(1, "Beállítások", "Számla esedékesség ellenőrzése kiállításkor", "0"));
  ASSERT_TRUE(RegistryIr(1, "Beállítások", "Visszajáró számítása", "0"));
  Munkamenet().OktatasiVerzio = true;  // a training company: not reported
  // Resets the flag even when an ASSERT leaves the test early; TearDown does not touch it.
  const auto vege = qScopeGuard([] { Munkamenet().OktatasiVerzio = false; });
  testsupport::DialogGuard g;
  TSzamlanyilvForm f(nullptr);
  f.show();
  const int elotte = f.SorokSzama();
  // Two windows follow one another: the first callback chooses the draft, the second gets the
  // issuing window loaded from it.
  g->window([](QDialog& d) { static_cast<TFelretettSzamlanyilvForm&>(d).KivalasztActExecute(); });
  int uj = 0;
  g->window([&](QDialog& d) {
    auto& k = static_cast<TSzamlaKiallitForm&>(d);
    ASSERT_TRUE(k.FelretettForras);
    g->answer(Answer::Yes, "Nem adta meg a vevő adószámát");
    k.ActMentesExecute();
    uj = k.UjSzamlaID;
    // Without a new id the save did not go through. The window is then closed without its
    // question, so the test ends with a failed check instead of waiting for an answer.
    if (uj == 0) {
      k.KerdesNelkuliBezaras = true;
      k.reject();
    }
  });
  f.FelretettFolytatas();
  ASSERT_GT(uj, 0);
  // The draft was not in the list before, so saving it as an invoice adds exactly one row, which
  // must also be the current one.
  EXPECT_EQ(f.SorokSzama(), elotte + 1);
  EXPECT_EQ(f.AktualisKulcs(), uj);
  f.close();
}
}  // namespace
