// The chart window over a small company: the series of a refresh, earlier years beside the
// chosen one, the pie refusing a comparison, the yearly axis hiding the year, the filter dialog's
// conditions, and the printout saved as a one-page PDF with the chart's picture.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtCharts/QAbstractBarSeries>
#include <QtCharts/QBarSet>

#include "reports/grafikonkimut.h"
#include "reports/grafikonkimutnyomt.h"
#include "reports/grafikonszures.h"
#include "tests/reports/szamla_fixture.h"

namespace {

class GrafikonAblak : public SzamlaTest {
 protected:
  void SetUp() override {
    SzamlaTest::SetUp();
    for (const auto& [szam, kelt, netto, nev] :
         std::initializer_list<std::tuple<const char*, QDate, double, const char*>>{
             {"A2023/00001", QDate(2023, 5, 10), 400, "Csavar"},
             {"A2024/00001", QDate(2024, 1, 15), 1000, "Csavar"},
             {"A2024/00002", QDate(2024, 5, 20), 250, "Anya"},
             {"A2024/00003", QDate(2024, 5, 21), 100, "Csavar"}}) {
      const int id = szamla(szam, kelt);
      tetel(id, nev, "27%", netto, 27);
      osszesit(id);
    }
  }
  static QList<double> ertekek(const QVector<TGrafikonPont>& s) {
    QList<double> l;
    for (const auto& p : s) l << p.ertek;
    return l;
  }
  testsupport::DialogGuard dialogs_;
};

TEST_F(GrafikonAblak, RefreshComparisonStylesAndFilter) {
  TGrafikonKimutForm w;
  w.Szures->SzuresTorlese();
  w.show();
  EXPECT_EQ(w.EvCombo->currentText(), "2024");
  EXPECT_EQ(w.BontasCombo->currentText(), "Havi");
  EXPECT_EQ(w.ListaCombo->currentText(), QString::fromUtf8("Nettó árbevétel"));
  EXPECT_EQ(ertekek(w.Sorozatok[3]), (QList<double>{1000, 0, 0, 0, 350, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(w.Sorozatok[2].isEmpty());
  auto* oszlopok = qobject_cast<QAbstractBarSeries*>(w.DBChart1->chart()->series().value(0));
  ASSERT_NE(oszlopok, nullptr);
  EXPECT_EQ(oszlopok->barSets().at(0)->at(4), 350);

  w.MenuElozo3ev->trigger();
  EXPECT_EQ(w.GrafikonCim, QString::fromUtf8("Havi nettó árbevétel (2021-2024)"));
  EXPECT_EQ(ertekek(w.Sorozatok[2]).at(4), 400);
  EXPECT_EQ(w.Sorozatok[0].size(), 12);
  EXPECT_EQ(oszlopok = qobject_cast<QAbstractBarSeries*>(w.DBChart1->chart()->series().value(0)), oszlopok);
  // Switching the comparison off only shortens the title's range.
  w.MenuNoElozoEv->trigger();
  EXPECT_EQ(w.GrafikonCim, QString::fromUtf8("Havi nettó árbevétel (2024)"));
  EXPECT_TRUE(w.Sorozatok[0].isEmpty());

  // A pie chart refuses earlier years.
  w.StilusKor->trigger();
  dialogs_->expectMessage(QString::fromUtf8("Figyelmeztetés"), QString::fromUtf8("kördiagram esetén nem elérhető"));
  w.MenuElozo1ev->trigger();
  EXPECT_EQ(w.ElozoEvek(), 0);
  w.StilusOszlop->trigger();

  // The yearly axis hides the year and switches a comparison off.
  w.MenuElozo1ev->trigger();
  w.BontasCombo->setCurrentText(QString::fromUtf8("Éves"));
  EXPECT_TRUE(w.EvCombo->isHidden());
  EXPECT_EQ(w.ElozoEvek(), 0);
  EXPECT_EQ(ertekek(w.Sorozatok[3]), (QList<double>{400, 1350}));
  w.BontasCombo->setCurrentText("Havi");
  EXPECT_EQ(w.ElozoEvek(), 0);

  // The filter dialog's product name restricts to the matching lines and shows the marker.
  dialogs_->window([](QDialog& d) {
    auto& sz = dynamic_cast<TGrafikonSzuresForm&>(d);
    sz.TermekMod->setCurrentIndex(1);
    sz.Termeknev->setText("Anya");
    sz.RendbenActExecute();
  });
  w.SzuresActExecute();
  EXPECT_EQ(ertekek(w.Sorozatok[3]).at(4), 250);
  EXPECT_EQ(ertekek(w.Sorozatok[3]).at(0), 0);
  EXPECT_FALSE(w.SzurtLabel->isHidden());
  w.SzuresKiActExecute();
  EXPECT_TRUE(w.SzurtLabel->isHidden());
  EXPECT_EQ(ertekek(w.Sorozatok[3]).at(4), 350);
  w.reject();
}

TEST_F(GrafikonAblak, PrintoutIsOneLandscapePageWithThePicture) {
  TGrafikonKimutForm w;
  w.Szures->SzuresTorlese();
  w.resize(900, 560);
  w.show();
  QTemporaryDir dir;
  const QString pdf = dir.filePath("grafikon.pdf");
  report::Document doc;
  dialogs_->window([&](QDialog& d) {
    auto& ny = dynamic_cast<TGrafikonKimutNyomtForm&>(d);
    EXPECT_TRUE(ny.Fekvo->isChecked());
    EXPECT_EQ(ny.BalMargo->value(), 15);
    EXPECT_TRUE(ny.Kozepre->isChecked());
    EXPECT_FALSE(ny.HatterTorles->isChecked());
    doc = ny.Dokumentum();
    dialogs_->fileName(pdf).answer(platform::Answer::No);
    ny.PDFActExecute();
    ny.reject();
  });
  w.NyomtatasActExecute();
  ASSERT_EQ(doc.pageCount(), 1);
  EXPECT_EQ(doc.setup.paperWidth, 297);
  bool kep = false;
  for (const auto& it : doc.pages[0].items) kep |= it.image && !it.image->isNull();
  EXPECT_TRUE(kep);
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.read(4) == "%PDF");
  w.reject();
}

}  // namespace
