// Printout fonts, frame lines, the font-cut blank and printing copy by copy, on a small report
// window of the interface the report engine implements.
#include <gtest/gtest.h>

#include <QMap>
#include <stdexcept>

#include "core/common.h"
#include "core/common_riport.h"
#include "core/mainform_state.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testenv.h"

namespace {

struct Elem : RiportSzovegElem {
  explicit Elem(RiportElemFajta f) : f_(f) {}
  RiportElemFajta fajta() const override { return f_; }
  void betutipusBeallit(const QString& n) override { betu = n; }
  RiportElemFajta f_;
  QString betu = "eredeti";
};

// Lines start hidden and single, so a true value later can only come from LablecVonalak, and a
// line it skips stays hidden.
struct Vonal : RiportVonal {
  Vonal(QString n, RiportVonalHelyzet h, RiportToll t = RiportToll::Folytonos) : nev_(std::move(n)), h_(h), toll_(t) {}
  QString nev() const override { return nev_; }
  RiportToll toll() const override { return toll_; }
  void tollBeallit(RiportToll t) override { toll_ = t; }
  RiportVonalHelyzet helyzet() const override { return h_; }
  void lathatoBeallit(bool l) override { lathato = l; }
  void duplaBeallit(bool d) override { dupla = d; }
  QString nev_;
  RiportVonalHelyzet h_;
  RiportToll toll_;
  bool lathato = false, dupla = false;
};

// The print is logged before a failure is played, so a failed attempt is counted as well. The two
// failure fields hold the number of the print that goes wrong, counted from 1; 0 matches none,
// because the list is not empty by then.
struct TesztRiport : Riport {
  void parameterekTorlese() override { parameterek.clear(); }
  void parameterHozzaadas(const QString& n, const QString& e) override { parameterek[n] = e; }
  int peldanyszam() const override { return peldany; }
  void peldanyszamBeallit(int p) override { peldany = p; }
  RiportDuplex duplex() const override { return duplexMod; }
  bool nyomtat() override {
    nyomtatasok << peldany;
    if (hibasNyomtatas == nyomtatasok.size()) return false;
    if (dobas == nyomtatasok.size()) throw std::runtime_error("printer gone");
    return true;
  }
  // A parameter from before, to show that the font routine clears the old ones before adding its
  // own.
  QMap<QString, QString> parameterek{{"regi", "x"}};
  int peldany = 1;
  RiportDuplex duplexMod = RiportDuplex::Nincs;
  QList<int> nyomtatasok;  // the copy count at each print
  int hibasNyomtatas = 0, dobas = 0;
};

// A window with one element of each kind used here and two reports, so a helper that handles just
// the first report or misses a kind is noticed.
struct Ablak : RiportAblak {
  Ablak() {
    for (auto f : {RiportElemFajta::Felirat, RiportElemFajta::AdatSzoveg, RiportElemFajta::Memo,
                   RiportElemFajta::AdatMemo, RiportElemFajta::RichText, RiportElemFajta::AdatRichText,
                   RiportElemFajta::Valtozo, RiportElemFajta::RendszerValtozo, RiportElemFajta::Egyeb})
      elemek.push_back(std::make_unique<Elem>(f));
    // These point at the object's own members, so the window must stay where it was constructed.
    riportList << &r1 << &r2;
  }
  QList<Riport*> riportok() override { return riportList; }
  QList<RiportSzovegElem*> szovegElemek() override {
    QList<RiportSzovegElem*> l;
    for (auto& e : elemek) l << e.get();
    return l;
  }
  QList<RiportVonal*> vonalak() override {
    QList<RiportVonal*> l;
    for (auto& v : vonalLista) l << v.get();
    return l;
  }
  std::vector<std::unique_ptr<Elem>> elemek;
  // Held through unique_ptr so that the addresses given out stay valid when the vector grows; the
  // frame test keeps plain pointers while adding more lines.
  std::vector<std::unique_ptr<Vonal>> vonalLista;
  TesztRiport r1, r2;
  QList<Riport*> riportList;
};

// The session state is put back after each test, because the font-cut test switches a setting in
// it.
class RiportTeszt : public ::testing::Test {
 protected:
  void SetUp() override { regi_ = Munkamenet(); }
  void TearDown() override { Munkamenet() = regi_; }
  testsupport::TempEnv env_;
  testsupport::DialogGuard dialogs_;
  TMainFormState regi_;
};

// Expects the font on every element except the Egyeb kind, which keeps its first value. In both
// reports FontName must be the only parameter left.
void betukEllenoriz(Ablak& a, const QString& betu) {
  for (auto& e : a.elemek) EXPECT_EQ(e->betu, e->fajta() == RiportElemFajta::Egyeb ? QString("eredeti") : betu);
  for (TesztRiport* r : {&a.r1, &a.r2}) {
    EXPECT_EQ(r->parameterek.size(), 1);
    EXPECT_EQ(r->parameterek.value("FontName"), betu);
  }
}

TEST_F(RiportTeszt, ListFontFromTheUsersSettingsOrPalatinoWhenMissing) {
  Ablak a;
  EXPECT_EQ(RiportBetutipus(a, false), "Palatino Linotype");  // the default is never warned about
  betukEllenoriz(a, "Palatino Linotype");

  ASSERT_TRUE(RegistryIr(1, "Nyomtatás", "Lista font name", "Times New Roman"));
  Ablak b;
  EXPECT_EQ(RiportBetutipus(b, false), "Times New Roman");
  betukEllenoriz(b, "Times New Roman");

  ASSERT_TRUE(RegistryIr(1, "Nyomtatás", "Lista font name", "Nincs Ilyen Betű"));
  // Scripted before the call, since the warning is shown while the font is being chosen.
  dialogs_->expectMessage("Figyelmeztetés");
  Ablak c;
  // The substitute's name is returned, and it is also what the elements and both reports receive,
  // so the printout does not mix two fonts.
  EXPECT_EQ(RiportBetutipus(c, false), "Palatino Linotype");
  betukEllenoriz(c, "Palatino Linotype");
  ASSERT_EQ(dialogs_->messages().size(), 1);
  EXPECT_EQ(dialogs_->messages()[0].text,
            QString::fromUtf8("A beállításokban megadott Nincs Ilyen Betű betűtípus nincs telepítve ezen a gépen!\r"
                              "A nyomtatáshoz használt helyettesítő betűtípus: Palatino Linotype"));
}

// The mode selects the frame: 1 shows all lines with a double footer, 2 keeps only the double
// footer, and 0 a single one. The calls run on the same lines one after another, so each step also
// checks the way back from the mode before it.
TEST_F(RiportTeszt, FrameLinesByFrameMode) {
  Ablak a;
  auto vonal = [&](const char* n, RiportVonalHelyzet h, RiportToll t = RiportToll::Folytonos) {
    a.vonalLista.push_back(std::make_unique<Vonal>(n, h, t));
    return a.vonalLista.back().get();
  };
  Vonal* lablec = vonal("ppFooterVonal", RiportVonalHelyzet::Also);
  // The name in capitals must be recognised too, and the line is shown although its pen starts out
  // clear.
  Vonal* dupla = vonal("PPDUPLAVONAL", RiportVonalHelyzet::Also, RiportToll::Atlatszo);
  Vonal* bal = vonal("ppLine1", RiportVonalHelyzet::Bal);
  Vonal* jobb = vonal("ppLine2", RiportVonalHelyzet::Jobb, RiportToll::Atlatszo);
  Vonal* felso = vonal("ppLine3", RiportVonalHelyzet::Felso);
  Vonal* szaggatott = vonal("ppLine4", RiportVonalHelyzet::Felso, RiportToll::Egyeb);

  LablecVonalak(a, 1);
  EXPECT_TRUE(lablec->lathato);
  EXPECT_TRUE(dupla->lathato);
  EXPECT_TRUE(dupla->dupla);
  EXPECT_TRUE(bal->lathato);
  EXPECT_TRUE(jobb->lathato);
  EXPECT_TRUE(felso->lathato);
  EXPECT_EQ(felso->toll_, RiportToll::Folytonos);
  EXPECT_FALSE(szaggatott->lathato);  // neither solid nor clear: left alone

  LablecVonalak(a, 2);  // double footer line only
  EXPECT_TRUE(dupla->dupla);
  EXPECT_FALSE(bal->lathato);
  EXPECT_FALSE(jobb->lathato);
  // The top line is treated differently from the sides: it stays visible and only its pen turns
  // clear, while the side lines are hidden.
  EXPECT_TRUE(felso->lathato);
  EXPECT_EQ(felso->toll_, RiportToll::Atlatszo);

  LablecVonalak(a, 0);
  EXPECT_TRUE(lablec->lathato);
  EXPECT_TRUE(dupla->lathato);
  EXPECT_FALSE(dupla->dupla);
  EXPECT_FALSE(bal->lathato);
  EXPECT_EQ(felso->toll_, RiportToll::Atlatszo);

  LablecVonalak(a, 1);  // a cleared line comes back solid
  EXPECT_EQ(felso->toll_, RiportToll::Folytonos);
  EXPECT_TRUE(bal->lathato);
  EXPECT_EQ(szaggatott->toll_, RiportToll::Egyeb);
}

// The blank is added for Calibri and Times New Roman, with the name compared in either case. It
// comes for the Printer and Screen targets but not for pdffile, and not at all when the setting is
// off.
TEST_F(RiportTeszt, FontCutBlankOnlyOnPaperForTwoFonts) {
  Munkamenet().BetuvagasKorrekcioBe = true;
  EXPECT_EQ(BetuvagasKorrekcio("Calibri", "Printer"), " ");
  EXPECT_EQ(BetuvagasKorrekcio("times new roman", "Screen"), " ");
  EXPECT_EQ(BetuvagasKorrekcio("Calibri", "pdffile"), "");
  EXPECT_EQ(BetuvagasKorrekcio("Arial", "Printer"), "");
  Munkamenet().BetuvagasKorrekcioBe = false;
  EXPECT_EQ(BetuvagasKorrekcio("Calibri", "Printer"), "");
}

TEST_F(RiportTeszt, DuplexCopiesArePrintedOneJobEach) {
  TesztRiport r;
  r.peldany = 3;
  r.duplexMod = RiportDuplex::Vizszintes;
  EXPECT_TRUE(PeldanyonkentiNyomtatas(r));
  EXPECT_EQ(r.nyomtatasok, QList<int>{3});  // the user did not ask for it

  // Separate jobs need both conditions: this user setting and a report set to horizontal duplex.
  // The first print above had only the second.
  ASSERT_TRUE(RegistryIr(1, "Beállítások", "Duplex", "2"));
  r.nyomtatasok.clear();
  EXPECT_TRUE(PeldanyonkentiNyomtatas(r));
  // Three copies become three prints with a count of 1 each, and afterwards the report has its 3
  // back.
  EXPECT_EQ(r.nyomtatasok, (QList<int>{1, 1, 1}));
  EXPECT_EQ(r.peldany, 3);

  r.nyomtatasok.clear();
  // With vertical duplex the setting does not matter: one job carries all three copies.
  r.duplexMod = RiportDuplex::Fuggoleges;
  EXPECT_TRUE(PeldanyonkentiNyomtatas(r));
  EXPECT_EQ(r.nyomtatasok, QList<int>{3});

  TesztRiport egy;
  egy.duplexMod = RiportDuplex::Vizszintes;
  EXPECT_TRUE(PeldanyonkentiNyomtatas(egy));
  EXPECT_EQ(egy.nyomtatasok, QList<int>{1});
}

// The count is set to 1 while copies are printed singly, so it has to be restored on each way out.
// The second of four prints returns false here: two attempts are logged, the remaining two are not
// tried, and 4 comes back.
TEST_F(RiportTeszt, TheCopyCountComesBackWhenPrintingFails) {
  ASSERT_TRUE(RegistryIr(1, "Beállítások", "Duplex", "2"));
  TesztRiport r;
  r.peldany = 4;
  r.duplexMod = RiportDuplex::Vizszintes;
  r.hibasNyomtatas = 2;
  EXPECT_FALSE(PeldanyonkentiNyomtatas(r));
  EXPECT_EQ(r.nyomtatasok.size(), 2);  // no further copies after a failed one
  EXPECT_EQ(r.peldany, 4);

  TesztRiport d;
  d.peldany = 2;
  d.duplexMod = RiportDuplex::Vizszintes;
  d.dobas = 1;
  // The exception must reach the caller and the count must still be 2 again, so the restoring has
  // to happen while the stack unwinds, not just after the loop.
  EXPECT_THROW(PeldanyonkentiNyomtatas(d), std::runtime_error);
  EXPECT_EQ(d.peldany, 2);
}

}  // namespace
