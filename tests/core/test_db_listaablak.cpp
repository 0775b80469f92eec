// The list window frame, on a small member over a table of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "core/common_kerekites.h"
#include "core/mainform_state.h"
#include "core/registry.h"
#include "core/ui/listaablak.h"
#include "platform/widgets/tablalablec.h"
#include "platform/widgets/linkcimke.h"
#include "platform/xls/reader.h"
#include "tests/core/rendszer_fixture.h"
#include "tests/support/ablakmeret.h"
#include "tests/support/scripteddialogs.h"

using testsupport::DialogGuard;

namespace {

// The example member: the rows of LISTAPROBA, filtered by a minimum amount.
class ProbaLista : public TListaAblak {
 public:
  static Beallitasok beallitasok() {
    Beallitasok b;
    b.racsNev = "Proba lista";
    b.fejlec = "Próbák (%1 sor)";
    b.rendezoMezo = "NEV";
    b.kezdoOszlop = "NEV";
    b.osszegMezok = {"OSSZEG"};
    b.xlsFajlnev = "Próbák listája";
    return b;
  }
  ProbaLista() : TListaAblak("ProbaListaForm", beallitasok()) {
    wwDBGrid1->Oszlopok({{"NEV", "Név", 20}, {"OSSZEG", "Összeg", 12}, {"KELT", "Kiállítás kelte", 8}, {"JEL", "Jel", 5, true}});
    MezoFajtaja("KELT", MezoFajta::Datum);
    BezarasGomb();
  }
  bool Lekerdezes(RegisterLekerdezes& l) override {
    l.tabla = "LISTAPROBA";
    if (minimum > 0) {
      l.feltetel = "OSSZEG >= ?";
      l.ertekek = {minimum};
      SzuresLeiras << QString("Összeg legalább %1,").arg(minimum);  // as the filter builders write it
    }
    return true;
  }
  db::Connection& Kapcsolat() override { return DataModule1().RendszerConnection; }
  void AlapMuvelet() override { ++alapMuveletek; }
  void SzuresAlaphelyzet() override { minimum = 0; }
  int minimum = 0;
  int alapMuveletek = 0;
};

class ListaAblak : public RendszerTest {
 protected:
  void SetUp() override {
    RendszerTest::SetUp();
    ASSERT_TRUE(rc().execBatch({
        "CREATE TABLE LISTAPROBA (ID INTEGER PRIMARY KEY, NEV VARCHAR(40), OSSZEG NUMERIC(12,2), KELT DATE, JEL VARCHAR(5))",
        "INSERT INTO LISTAPROBA VALUES (1, 'Ödön Kft.', 1000.5, '2026-03-01', 'x')",
        "INSERT INTO LISTAPROBA VALUES (2, 'Alma Bt.', 250, '2026-01-15', 'y')",
        "INSERT INTO LISTAPROBA VALUES (3, 'Béka Zrt.', 4000, '2025-12-31', 'z')",
        "INSERT INTO LISTAPROBA VALUES (4, 'Cékla 50% Kft.', 10, NULL, 'w')",
    }));
  }
  static QString nev(ProbaLista& f) { return f.wwDBGrid1->AktualisErtek("NEV").toString(); }
  static void key(QWidget* w, Qt::Key k, const QString& text = QString(), Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, k, m, text);
    QApplication::sendEvent(w, &e);
  }
};

TEST_F(ListaAblak, OpensSortedWithHeadingTotalsAndFilterIndicator) {
  ProbaLista f;
  f.show();
  EXPECT_TRUE(testsupport::ElferAKepernyon(f));  // the title bar within the 600 pixels too
  EXPECT_EQ(f.windowTitle(), "Próbák (4 sor)");
  EXPECT_EQ(f.SorrendFelirat->text(), "Név szerint növekvő");
  EXPECT_EQ(nev(f), "Alma Bt.");
  EXPECT_DOUBLE_EQ(f.Osszeg("OSSZEG"), 5260.5);
  // The total under its column, the row named in the first column.
  EXPECT_EQ(f.LablecSzoveg("OSSZEG"), SzamFormaz(Munkamenet().VegosszegTizedes, 5260.5) + " Ft");
  EXPECT_EQ(f.Lablec->Szoveg(f.wwDBGrid1->horizontalHeader()->logicalIndex(0)), "Összesen:");
  EXPECT_FALSE(f.szurtlistajelzo->isVisible());
  // A column narrower than its title is widened to it.
  QFont vastag = f.wwDBGrid1->horizontalHeader()->font();
  vastag.setBold(true);
  EXPECT_GE(f.wwDBGrid1->columnWidth(f.wwDBGrid1->MezoOszlop("KELT")), QFontMetrics(vastag).horizontalAdvance("Kiállítás kelte"));
  // Amounts show to the right with " Ft"; a text column stays as it is, to the left.
  Qt::Alignment a;
  EXPECT_EQ(f.CellaSzoveg(QVariant(1000.5), "OSSZEG", &a), SzamFormaz(Munkamenet().VegosszegTizedes, 1000.5) + " Ft");
  EXPECT_EQ(a & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_EQ(f.CellaSzoveg(QVariant("12 Ft"), "OSSZEG"), "12 Ft");
  a = Qt::AlignLeft;
  EXPECT_EQ(f.CellaSzoveg(QVariant("Alma"), "NEV", &a), "Alma");
  EXPECT_EQ(a & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  EXPECT_EQ(f.CellaSzoveg(QVariant(QDate(2026, 1, 15)), "KELT"), "2026.01.15.");
  // Sort menu: two items per sortable visible column, none for the calculated one.
  EXPECT_EQ(f.RendezPopup->actions().size(), 6);

  f.minimum = 500;
  f.EmlekezettSor = 0;
  f.Frissites();
  EXPECT_EQ(f.windowTitle(), "Próbák (2 sor)");
  EXPECT_TRUE(f.szurtlistajelzo->isVisible());
  EXPECT_TRUE(f.labelszureskikapcs->isVisible());
  EXPECT_EQ(f.szurtlistajelzo->toolTip(), "Szűrőfeltételek:\rÖsszeg legalább 500.");
  EXPECT_DOUBLE_EQ(f.Osszeg("OSSZEG"), 5000.5);
  // Shift+F4 switches the filter off.
  QApplication::setActiveWindow(&f);
  QTest::keyClick(f.wwDBGrid1, Qt::Key_F4, Qt::ShiftModifier);
  EXPECT_EQ(f.minimum, 0);
  EXPECT_EQ(f.SorokSzama(), 4);
  EXPECT_FALSE(f.szurtlistajelzo->isVisible());
}

// A list window fits with its title bar at its first opening, whatever size an earlier version
// stored (the old default was the whole 600 pixels), and the size it stores does not grow or
// shrink from one opening to the next.
TEST_F(ListaAblak, TheSizeFitsAtEveryOpeningAndStaysAsStored) {
  for (const char* tarolt : {"", "1000x600", "1200x700", "1014x570"}) {
    SCOPED_TRACE(tarolt);
    RegistryIr(1, "AblakMeret", "PROBALISTAFORM", tarolt);
    QString elozo;
    for (int nyitas = 0; nyitas < 3; ++nyitas) {
      ProbaLista f;
      f.show();
      QApplication::processEvents();
      EXPECT_TRUE(testsupport::ElferAKepernyon(f)) << "opening " << nyitas;
      EXPECT_TRUE(f.MegseBtn->geometry().bottom() < f.height()) << "the button bar is inside the window";
      f.reject();
      const QString most = RegistryOlvas(1, "AblakMeret", "PROBALISTAFORM", QString());
      if (nyitas > 0) {
        EXPECT_EQ(most, elozo) << "opening " << nyitas;
      }
      elozo = most;
    }
  }
}

TEST_F(ListaAblak, TitleClickAndMenuSortKeepTheRow) {
  ProbaLista f;
  f.show();
  f.wwDBGrid1->Pozicional("ID", 3);
  f.wwDBGrid1TitleButtonClick("OSSZEG");
  EXPECT_EQ(f.SorrendFelirat->text(), "Összeg szerint növekvő");
  EXPECT_EQ(nev(f), "Béka Zrt.");
  EXPECT_EQ(f.wwDBGrid1->Ertek(0, "NEV").toString(), "Cékla 50% Kft.");
  f.wwDBGrid1TitleButtonClick("OSSZEG");
  EXPECT_EQ(f.Irany, "DESC");
  EXPECT_EQ(f.wwDBGrid1->Ertek(0, "NEV").toString(), "Béka Zrt.");
  // A calculated column does not sort.
  f.wwDBGrid1TitleButtonClick("JEL");
  EXPECT_EQ(f.RendezoMezo, "OSSZEG");
  // The menu item's hint names the field, its caption the direction.
  QAction* nevCsokkeno = nullptr;
  for (QAction* a : f.RendezPopup->actions())
    if (a->toolTip().compare("NEV", Qt::CaseInsensitive) == 0 && a->text().contains("(csökkenő)")) nevCsokkeno = a;
  ASSERT_TRUE(nevCsokkeno);
  nevCsokkeno->trigger();
  EXPECT_EQ(f.SorrendFelirat->text(), "Név szerint csökkenő");
  EXPECT_EQ(f.wwDBGrid1->Ertek(0, "NEV").toString(), "Ödön Kft.");
}

// A column the user moves stays where it was put, also after a sort change and in the next
// window; reading a list does not store a layout of its own.
TEST_F(ListaAblak, MovedColumnIsKeptForTheUser) {
  {
    ProbaLista f;
    f.show();
    QHeaderView* h = f.wwDBGrid1->horizontalHeader();
    h->moveSection(h->visualIndex(f.wwDBGrid1->MezoOszlop("KELT")), 0);
    f.wwDBGrid1TitleButtonClick("OSSZEG");
    EXPECT_EQ(h->logicalIndex(0), f.wwDBGrid1->MezoOszlop("KELT"));
  }
  ProbaLista g;
  g.show();
  QHeaderView* h = g.wwDBGrid1->horizontalHeader();
  EXPECT_EQ(h->logicalIndex(0), g.wwDBGrid1->MezoOszlop("KELT"));
}

TEST_F(ListaAblak, KeysSearchRefreshAndDefaultAction) {
  DialogGuard g;
  ProbaLista f;
  f.show();
  QApplication::setActiveWindow(&f);
  f.wwDBGrid1->setFocus();
  key(f.wwDBGrid1, Qt::Key_End);
  EXPECT_EQ(nev(f), "Ödön Kft.");
  key(f.wwDBGrid1, Qt::Key_Home);
  EXPECT_EQ(nev(f), "Alma Bt.");
  key(f.wwDBGrid1, Qt::Key_Return);
  EXPECT_EQ(f.alapMuveletek, 1);
  // A letter typed in the grid starts the search in the sort column; a space does not.
  key(f.wwDBGrid1, Qt::Key_Space, " ");
  EXPECT_TRUE(f.KeresoMezo->text().isEmpty());
  key(f.wwDBGrid1, Qt::Key_C, "c");
  EXPECT_EQ(f.KeresoMezo->text(), "c");
  EXPECT_EQ(f.KeresesInfoLabel->text(), "(Keresés Név szerint.)");
  EXPECT_EQ(nev(f), "Cékla 50% Kft.");
  // Esc in the search field ends the search, it does not close the window.
  key(f.KeresoMezo, Qt::Key_Escape);
  EXPECT_TRUE(f.isVisible());
  EXPECT_TRUE(f.KeresoMezo->text().isEmpty());
  EXPECT_EQ(nev(f), "Cékla 50% Kft.");
  // Searching on another column sorts by it first.
  f.wwDBGrid1->setCurrentIndex(f.wwDBGrid1->Modell()->index(0, f.wwDBGrid1->MezoOszlop("OSSZEG")));
  key(f.wwDBGrid1, Qt::Key_4, "4");
  EXPECT_EQ(f.RendezoMezo, "OSSZEG");
  EXPECT_EQ(nev(f), "Béka Zrt.");
  key(f.KeresoMezo, Qt::Key_Return);
  // A calculated column cannot be searched.
  f.wwDBGrid1->setCurrentIndex(f.wwDBGrid1->Modell()->index(0, f.wwDBGrid1->MezoOszlop("JEL")));
  key(f.wwDBGrid1, Qt::Key_A, "a");
  EXPECT_TRUE(f.KeresoMezo->isReadOnly());
  EXPECT_EQ(f.KeresesInfoLabel->text(), "(FIGYELEM! A(z) Jel oszlopban a keresés funkció nem használható!)");
  key(f.KeresoMezo, Qt::Key_Return);
  // Refresh keeps the row even when a new row comes before it.
  f.wwDBGrid1->Pozicional("ID", 3);
  ASSERT_TRUE(rc().exec("INSERT INTO LISTAPROBA VALUES (5, 'Aba', 1, NULL, NULL)"));
  f.FrissitActExecute();
  EXPECT_EQ(f.AktualisKulcs(), 3);
  EXPECT_EQ(f.SorokSzama(), 5);
}

TEST_F(ListaAblak, ExportWritesTheVisibleGridWithTypesAndTotals) {
  DialogGuard g;
  ProbaLista f;
  f.show();
  const QString path = QDir(QDir::tempPath()).filePath("listaablak_proba.xls");
  QFile::remove(path);
  // An empty text among the rows is an empty cell, the workbook still opens.
  ASSERT_TRUE(rc().exec("UPDATE LISTAPROBA SET JEL='' WHERE ID=2"));
  f.Frissites();
  g->fileName(path).answer(platform::Answer::No, "megnyitni");
  f.ExcelActExecute();
  g->verifyDone();
  xls::WorkbookReader r;
  ASSERT_TRUE(r.open(path));
  EXPECT_EQ(r.sheetName(0), "Munka1");
  EXPECT_EQ(r.cell("A1").value.toString(), "Név");
  EXPECT_EQ(r.cell("D1").value.toString(), "Jel");
  EXPECT_EQ(r.cell("A2").value.toString(), "Alma Bt.");
  EXPECT_EQ(r.cell("A5").value.toString(), "Ödön Kft.");
  EXPECT_EQ(r.cell("B5").type, xls::CellValue::Type::Number);
  EXPECT_DOUBLE_EQ(r.cell("B5").value.toDouble(), 1000.5);
  EXPECT_EQ(r.cell("C2").value.toDate(), QDate(2026, 1, 15));
  EXPECT_TRUE(r.cell("C4").isEmpty());
  EXPECT_TRUE(r.cell("D2").value.toString().isEmpty());
  EXPECT_EQ(r.cell("D3").value.toString(), "z");
  EXPECT_DOUBLE_EQ(r.cell("B6").value.toDouble(), 5260.5);  // the SUM row
  EXPECT_TRUE(r.cell("B2").numberFormat.contains("[$Ft]"));
  r.close();
  // A file that cannot be written: the warning, and no question.
  g->fileName(QDir(path).filePath("nincs/ilyen.xls"))
      .expectMessage("Figyelmeztetés", "Az Excel fájl mentése nem sikerült!");
  f.ExcelActExecute();
  g->verifyDone();
  QFile::remove(path);
}

}  // namespace
