// The certificate windows' openers and what they call by name: the partner editor, the invoice
// register on one invoice, the register for one certificate or partner, the item list's filter.
#include <QApplication>
#include <QTest>

#include "certificates/ablakok.h"
#include "certificates/tigkiallit.h"
#include "certificates/tignyilv.h"
#include "certificates/tigszures.h"
#include "core/mainform.h"
#include "core/mainform_state.h"
#include "core/ui/ablaknyitok.h"
#include "invoicing/szamlanyilv.h"
#include "tests/certificates/tig_fixture.h"
#include "tests/support/scripteddialogs.h"

namespace {

using testsupport::DialogGuard;

// The three certificates differ in what the tests need: 1 has a stored partner and an invoice, 2
// has a typed partner (id 0) and no invoice, 3 has the stored partner and no invoice. The tests
// refer to them by these ids.
class TigAblakok : public TigTest {
 protected:
  void SetUp() override {
    TigTest::SetUp();
    vevo_ = Ugyfel("Vevő Kft.", "87654321-2-13");
    ASSERT_TRUE(mc().exec("update UGYFEL set SZLAORSZAG='Magyarország', SZLAIRSZ='1010', SZLAVAROS='Pécs', SZLACIM='Fő tér 2.' where ID=?", {vevo_}));
    Tig(1, vevo_, "Vevő Kft.", "A2024/00002");
    Tig(2, 0, "Gépelt Bt.", QString());
    Tig(3, vevo_, "Vevő Kft.", QString());
    // The partner editor: records its arguments; a new partner is "saved" as vevo_.
    ParameteresAblakNyitoRegisztral("PartnerszerkForm", [this](QWidget*, const QVariantList& p) -> QVariant {
      // The second argument is the partner id. Id 0 asks for a new partner and gets vevo_ back as
      // the saved id; an existing id gets 0. The recorded list lets the tests compare the
      // arguments exactly.
      szerkHivasok_ << p;
      return p.value(1).toInt() == 0 ? vevo_ : 0;
    });
    CertificatesAblakokRegisztralasa();
  }
  // Openers are registered by name outside the fixture, and the partner editor's captures this.
  // Left in place, it would point to a destroyed fixture when a later test opened that name.
  void TearDown() override {
    PartnerSzerkesztoCsere({});
    PartnerValasztoCsere({});
    for (const char* n : {"PartnerszerkForm", foablak::kTigKiallit, foablak::kTignyilv, kTigszures, foablak::kSzamlanyilv, "SzamlaTallozForm",
                          "TignyilvTermekForm"})
      ParameteresAblakNyitoRegisztral(n, nullptr);
    TigTest::TearDown();
  }
  void Tig(int id, int ugyfel, const QString& nev, const QString& szamla) {
    // An empty invoice number is bound as a null QVariant and so stored as SQL NULL, not as an
    // empty string.
    ASSERT_TRUE(mc().exec("insert into TELJIGAZOLAS (ID,KIALLITONEV,KIALLITOADATOK,UGYFELID,UGYFELNEV,UGYFELADATOK,KELT,NETTO,"
                          "AFA,BRUTTO,TIZEDESBEALLITASOK,SZAMLAKESZULT) values (?,'K','K',?,?,'V','2024-05-06',100,27,127,"
                          "'0000',?)",
                          {id, ugyfel, nev, szamla.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : szamla}));
    ASSERT_TRUE(mc().exec("insert into TELJIGAZOLASTETEL (FEJID,TERMEKNEV,MEE,MENNYISEG,NETTO,AFA,BRUTTO,AFAKOD) "
                          "values (?,'Munka','db',1,100,27,127,1)",
                          {id}));
  }
  // Reads a column through the grid in the order shown, so comparing the result checks the order
  // of the rows as well as their content.
  static QStringList Sorok(const TListaAblak& f, const char* mezo = "ID") {
    QStringList s;
    for (int i = 0; i < f.SorokSzama(); ++i) s << f.wwDBGrid1->Ertek(i, mezo).toString();
    return s;
  }
  int vevo_ = 0;
  QList<QVariantList> szerkHivasok_;
};

TEST_F(TigAblakok, NewCustomerAndTheDataSheetsOpenThePartnerEditor) {
  DialogGuard d;
  TTigkiallitForm f;
  f.show();
  // Window shortcuts such as F2 and F6 fire only in the active window, so it is activated before
  // keys are sent.
  QApplication::setActiveWindow(&f);
  ASSERT_TRUE(f.UjVevoBtn->isEnabled());
  d->expectMessage("Figyelmeztetés", "A Keresés gombra kattintva előbb válasszon ki egy partnert!");
  QTest::keyClick(&f, Qt::Key_F6);  // no partner yet
  QTest::keyClick(&f, Qt::Key_F2);
  // One call after two keys: F6 without a partner ended in the message and did not reach the
  // editor.
  ASSERT_EQ(szerkHivasok_.size(), 1);
  EXPECT_EQ(szerkHivasok_[0], QVariantList({"TigkiallitForm", 0, 0, QString()}));
  // The new partner is taken over with its billing address.
  EXPECT_EQ(f.DBUgyfelnev->text(), "Vevő Kft.");
  // The stored country is Magyarország and the address block leaves it out; the tax number becomes
  // the last row.
  EXPECT_EQ(f.DBUgyfeladatok->toPlainText(), "1010 Pécs\nFő tér 2.\nAdószám: 87654321-2-13");
  QTest::keyClick(&f, Qt::Key_F6);
  ASSERT_EQ(szerkHivasok_.size(), 2);
  // F6 now passes vevo_ where F2 passed 0, which shows that the window took over the id of the new
  // partner and not just its texts.
  EXPECT_EQ(szerkHivasok_[1], QVariantList({"TigkiallitForm", vevo_, 0, QString()}));
  d->answer(platform::Answer::Yes, "nem menti el");
  f.reject();

  // The register's data sheet: the row's partner; a typed partner has none.
  TTigszuresForm szuro;
  // With the filter cleared the register lists the three certificates of the fixture, which the
  // row searches below depend on.
  szuro.SzuresTorlese();
  TTignyilvForm r(&szuro);
  r.show();
  // The row is looked up by its ID, so the test does not depend on how the register sorts.
  for (int i = 0; i < r.SorokSzama(); ++i)
    if (r.wwDBGrid1->Ertek(i, "ID").toInt() == 1) r.wwDBGrid1->selectRow(i);
  r.UAdatlapActExecute();
  ASSERT_EQ(szerkHivasok_.size(), 3);
  EXPECT_EQ(szerkHivasok_[2], QVariantList({"TignyilvForm", vevo_, 0, QString()}));
  for (int i = 0; i < r.SorokSzama(); ++i)
    if (r.wwDBGrid1->Ertek(i, "ID").toInt() == 2) r.wwDBGrid1->selectRow(i);
  d->expectMessage("Figyelmeztetés", "Ennek a partnernek nincs adatlapja!");
  r.UAdatlapActExecute();
  // Certificate 2 has partner id 0: the message appears and the count stays at 3, so the editor
  // was not called.
  EXPECT_EQ(szerkHivasok_.size(), 3);
}

TEST_F(TigAblakok, TheRelatedInvoiceOpensTheInvoiceRegisterOnItsNumber) {
  DialogGuard d;
  SzamlaSor s;
  // The third number begins with the second, so a prefix search for A2024/00002 would list two
  // invoices where an exact one lists one.
  for (const char* szam : {"A2024/00001", "A2024/00002", "A2024/000020"}) {
    s.szam = szam;
    Szamla(s);
  }
  TTigszuresForm szuro;
  szuro.SzuresTorlese();
  TTignyilvForm r(&szuro);
  r.show();
  // Without the invoice register's opener the entry is disabled.
  EXPECT_FALSE(r.KapcsolodoSzamlaAct->isEnabled());
  SzamlanyilvAblakRegisztralasa(nullptr);
  // The register window was built before the opener was registered, so it is told to evaluate the
  // entry again.
  r.KapcsolodoSzamlaElerheto();
  EXPECT_TRUE(r.KapcsolodoSzamlaAct->isEnabled());

  for (int i = 0; i < r.SorokSzama(); ++i)
    if (r.wwDBGrid1->Ertek(i, "ID").toInt() == 1) r.wwDBGrid1->selectRow(i);
  // The handler is queued before the trigger because the invoice register runs as a dialog inside
  // that call. The cast to a reference throws if a different window opens.
  d->window([this](QDialog& w) {
    auto& n = dynamic_cast<TSzamlanyilvForm&>(w);
    EXPECT_EQ(n.Szuro.Szamlaszam, "A2024/00002");
    EXPECT_EQ(n.Szuro.SzamlaszamMod, 1);
    EXPECT_EQ(Sorok(n, "SZAMLASZAM"), QStringList({"A2024/00002"}));  // exact, not a prefix
    w.reject();
  });
  r.KapcsolodoSzamlaAct->trigger();

  // Certificate 3 was stored with a NULL invoice number, so the call ends in a message and no
  // window is queued for it.
  for (int i = 0; i < r.SorokSzama(); ++i)
    if (r.wwDBGrid1->Ertek(i, "ID").toInt() == 3) r.wwDBGrid1->selectRow(i);
  d->expectMessage("Figyelmeztetés", "Ehhez a teljesítési igazoláshoz még nem készült számla!");
  r.KapcsolodoSzamlaActExecute();
}

TEST_F(TigAblakok, TheRegisterOpensForOneCertificateOrOnePartner) {
  DialogGuard d;
  d->window([&d](QDialog& w) {
    auto& r = dynamic_cast<TTignyilvForm&>(w);
    EXPECT_EQ(Sorok(r), QStringList({"3"}));
    // The filter is refused while one certificate is shown.
    d->expectMessage("Figyelmeztetés", "Teljesítési igazolás tételeinek listája");
    r.SzuresClick();
    w.reject();
  });
  // The window was rejected, yet the result is true: it reports that the register opened, not how
  // it was closed.
  EXPECT_TRUE(ParameteresAblakMegnyitas(foablak::kTignyilv, nullptr, {QVariantMap{{"EgyetlenTIGID", 3}}}).toBool());

  // One partner: no period, only its certificates, whatever name they carry.
  ASSERT_TRUE(mc().exec("update TELJIGAZOLAS set UGYFELNEV='Régi név' where ID=1"));
  // With certificate 1 renamed, a search by partner name would find just 3. Getting 1 and 3 shows
  // that the partner id decides.
  d->window([](QDialog& w) {
    EXPECT_EQ(Sorok(dynamic_cast<TTignyilvForm&>(w)), QStringList({"1", "3"}));
    w.reject();
  });
  EXPECT_TRUE(TigNyilvantartasMegnyitas(nullptr, {{"UgyfelID", vevo_}, {"Ugyfelnev", "Vevő Kft."}}));

  // One product (the product register's opening): the certificates with a line of it.
  const int termek = Termek("Kábel", 100, 127);
  // The fixture stores its lines without a product, so certificate 2 becomes the single match.
  ASSERT_TRUE(mc().exec("update TELJIGAZOLASTETEL set TERMEKID=? where FEJID=2", {termek}));
  d->window([](QDialog& w) {
    EXPECT_EQ(Sorok(dynamic_cast<TTignyilvForm&>(w)), QStringList({"2"}));
    w.reject();
  });
  EXPECT_TRUE(ParameteresAblakMegnyitas("TignyilvTermekForm", nullptr, {termek, "Kábel"}).toBool());

  // Called from another list while a register is open: refused.
  TTigszuresForm szuro;
  szuro.SzuresTorlese();
  TTignyilvForm nyitott(&szuro);
  nyitott.show();
  ASSERT_EQ(nyitott.SorokSzama(), 3);
  d->expectMessage("Figyelmeztetés", "\"Teljesítési igazolások áttekintése");
  // No window handler is queued here: the refusal comes before a second register is shown, and the
  // result is false.
  EXPECT_FALSE(TigNyilvantartasMegnyitas(nullptr, {{"EgyetlenTIGID", 1}}));
  // An issuing window open elsewhere: no new certificate and no invoice from one.
  TTigkiallitForm kiallit;
  kiallit.show();
  d->expectMessage("Figyelmeztetés", "\"Új teljesítési igazolás rögzítése\" ablak a háttérben nyitva van");
  // Both ways to an issuing window, a new certificate and an invoice from a certificate, must run
  // into the same refusal, so the message is expected once for each.
  nyitott.UjClick();
  d->expectMessage("Figyelmeztetés", "\"Új teljesítési igazolás rögzítése\" ablak a háttérben nyitva van");
  nyitott.TIGbolSzamlaActExecute();
  d->answer(platform::Answer::Yes, "nem menti el");
  kiallit.reject();
}

TEST_F(TigAblakok, TheItemListGetsItsFilterByName) {
  DialogGuard d;
  QWidget lista;
  // The caller gets a plain QObject and works through invokeMethod, so it needs no knowledge of
  // the filter's class; the cast below serves the test alone.
  QObject* szuro = ParameteresAblakMegnyitas(kTigszures, &lista, {}).value<QObject*>();
  ASSERT_NE(szuro, nullptr);
  EXPECT_EQ(szuro->parent(), &lista);  // freed with the list
  auto* f = qobject_cast<TTigszuresForm*>(szuro);
  ASSERT_NE(f, nullptr);
  f->sorszamtol->setText("2");
  QVariantMap m;
  ASSERT_TRUE(QMetaObject::invokeMethod(szuro, "TetelListaFeltetelek", Q_RETURN_ARG(QVariantMap, m)));
  EXPECT_TRUE(m.value("szurt").toBool());
  // The returned fragments are appended to a query that must use the aliases szt for lines and sz
  // for certificates. The lower bound is inclusive: from 2 on, certificates 2 and 3 remain and 1
  // drops out.
  EXPECT_EQ(Oszlop(mc(), "select szt.fejid from teljigazolastetel szt, teljigazolas sz " + m.value("tablak").toString() +
                             m.value("feltetelek").toString() + " order by szt.fejid"),
            QStringList({"2", "3"}));
  ASSERT_TRUE(QMetaObject::invokeMethod(szuro, "SzuresTorlese"));
  EXPECT_TRUE(f->sorszamtol->text().isEmpty());
  d->window([](QDialog& w) { w.accept(); });
  int eredmeny = 0;
  // The dialog's own result code comes back through the call by name; the queued handler accepts
  // it.
  ASSERT_TRUE(QMetaObject::invokeMethod(szuro, "exec", Q_RETURN_ARG(int, eredmeny)));
  EXPECT_EQ(eredmeny, QDialog::Accepted);
}

}  // namespace
