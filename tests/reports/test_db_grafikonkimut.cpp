// The chart window over a small company: the series of a refresh, earlier years beside the
// chosen one, the pie refusing a comparison, the yearly axis hiding the year, the filter dialog's
// conditions, and the printout saved as a one-page PDF with the chart's picture.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtCharts/QAbstractBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QValueAxis>
#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QTextDocument>
#include <QStackedWidget>
#include <QtDataVisualization/Q3DBars>
#include <QtDataVisualization/QBar3DSeries>
#include <QtDataVisualization/QBarDataProxy>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QComboBox>
#include "platform/widgets/linkcimke.h"

#include "core/registry.h"
#include "reports/grafikonkimut.h"
#include "reports/grafikonkimutnyomt.h"
#include "reports/grafikonszures.h"
#include "tests/reports/szamla_fixture.h"
#include "tests/support/ablakmeret.h"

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
  EXPECT_EQ(oszlopok->barSets().at(4)->at(4), 350);  // every bar its own set (automatic colours)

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

  // Nothing to show: the amount axis still goes in whole steps, no label twice.
  dialogs_->window([](QDialog& d) {
    auto& sz = dynamic_cast<TGrafikonSzuresForm&>(d);
    sz.TermekMod->setCurrentIndex(1);
    sz.Termeknev->setText("Nincs ilyen");
    sz.RendbenActExecute();
  });
  w.SzuresActExecute();
  EXPECT_EQ(ertekek(w.Sorozatok[3]), QList<double>(12, 0));
  auto* y = qobject_cast<QValueAxis*>(w.DBChart1->chart()->axes(Qt::Vertical).value(0));
  ASSERT_NE(y, nullptr);
  EXPECT_GE((y->max() - y->min()) / (y->tickCount() - 1), 1);
  EXPECT_TRUE(testsupport::ElferAKepernyon(w));
  EXPECT_TRUE(testsupport::SzovegekElfernek(w));
  w.reject();
}

// Alt+T opens the comparison menu of the options button; the year's label has a key of its own.
TEST_F(GrafikonAblak, AltTOpensTheComparisonMenu) {
  TGrafikonKimutForm w;
  w.show();
  QApplication::setActiveWindow(&w);
  w.ListaCombo->setFocus();
  QWidget* nyitott = nullptr;
  QTimer::singleShot(0, [&] {
    nyitott = QApplication::activePopupWidget();
    if (nyitott) nyitott->close();
  });
  QTest::keyClick(&w, Qt::Key_T, Qt::AltModifier);
  QApplication::processEvents();
  EXPECT_NE(qobject_cast<QMenu*>(nyitott), nullptr) << "no menu opened";
  EXPECT_NE(QApplication::focusWidget(), w.EvCombo);
  QApplication::setActiveWindow(&w);
  QTest::keyClick(&w, Qt::Key_R, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), w.EvCombo) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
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

namespace {

// The quick filter sets one field of the filter dialog and follows it back after the dialog's
// OK; the series menu toggles a series' values.
TEST_F(GrafikonAblak, QuickFilterAndTheSeriesMenu) {
  const int csavar = beszur("TERMEK", {{"MEGNEVEZES", "Csavar"}, {"MEE", "db"}, {"NETTOAR", 1}, {"BRUTTOAR", 1}, {"AFAKOD", afa("27%")}});
  const int anya = beszur("TERMEK", {{"MEGNEVEZES", "Anya"}, {"MEE", "db"}, {"NETTOAR", 1}, {"BRUTTOAR", 1}, {"AFAKOD", afa("27%")}});
  c().exec("UPDATE SZAMLATETEL SET TERMEKID = ? WHERE TERMEKNEV = 'Csavar'", {csavar});
  c().exec("UPDATE SZAMLATETEL SET TERMEKID = ? WHERE TERMEKNEV = 'Anya'", {anya});
  const int g1 = beszur("CSOPORTOK", {{"MEGNEVEZES", "Kötőelem"}, {"TIPUS", "T"}});
  const int g2 = beszur("CSOPORTOK", {{"MEGNEVEZES", "Egyéb"}, {"TIPUS", "T"}});
  TGrafikonKimutForm w;
  w.Szures->SzuresTorlese();
  w.show();
  ASSERT_EQ(w.AktualisVillamTipus(), TGrafikonKimutForm::VillamTipus::TermekNeve);
  EXPECT_EQ(w.VillamszuresLink->text(), QString::fromUtf8("Szolgáltatás/cikk neve:"));
  ASSERT_EQ(w.DBVillamszures->count(), 3);
  EXPECT_EQ(w.DBVillamszures->itemText(0), "<Nincs megadva>");

  // Choosing an entry filters the chart through the dialog's product field.
  w.DBVillamszures->setCurrentIndex(w.DBVillamszures->findData(anya));
  EXPECT_EQ(w.Szures->TermekMod->currentIndex(), 3);
  EXPECT_EQ(w.Szures->TermekID, anya);
  EXPECT_EQ(ertekek(w.Sorozatok[3]).at(4), 250);
  EXPECT_EQ(ertekek(w.Sorozatok[3]).at(0), 0);

  // Nothing chosen: F5 empties a product name typed into the dialog.
  w.DBVillamszures->setCurrentIndex(0);
  w.Szures->TermekMod->setCurrentIndex(1);
  w.Szures->Termeknev->setText("Csavar");
  w.FrissitActExecute();
  EXPECT_TRUE(w.Szures->Termeknev->text().isEmpty());
  EXPECT_EQ(ertekek(w.Sorozatok[3]).at(4), 350);

  // A product picked in the dialog comes back into the combo after its OK.
  dialogs_->window([&](QDialog& d) {
    auto& sz = dynamic_cast<TGrafikonSzuresForm&>(d);
    sz.TermekMod->setCurrentIndex(3);
    sz.Termeknev->setText("Csavar");
    sz.TermekID = csavar;
    sz.RendbenActExecute();
  });
  w.SzuresActExecute();
  EXPECT_EQ(w.DBVillamszures->currentData().toInt(), csavar);
  EXPECT_EQ(ertekek(w.Sorozatok[3]).at(0), 1000);

  // Product groups: two ticked in the dialog leave the combo empty while both filter.
  w.VillamTipusok[size_t(TGrafikonKimutForm::VillamTipus::TermekCsoport)]->trigger();
  EXPECT_TRUE(w.Szures->Termeknev->text().isEmpty());  // the previous type's field was emptied
  EXPECT_EQ(w.DBVillamszures->count(), 3);
  w.DBVillamszures->setCurrentIndex(w.DBVillamszures->findData(g1));
  int jelolt = 0;
  for (const auto& r : w.Szures->TermekcsopLista) jelolt += r.Bejelolt ? 1 : 0;
  EXPECT_EQ(jelolt, 1);
  for (auto& r : w.Szures->TermekcsopLista) r.Bejelolt = r.Ertek == QString::number(g1) || r.Ertek == QString::number(g2);
  w.VillamszuresSzuresbol();
  EXPECT_EQ(w.DBVillamszures->currentIndex(), 0);

  // The series menu hides the values of the bars.
  w.SorozatMenu(3, QPoint(10, 10));
  ASSERT_FALSE(w.SorozatPopup->actions().isEmpty());
  EXPECT_EQ(w.SorozatPopup->actions().first()->text(), QString::fromUtf8("Eredmény elrejtése"));
  w.SorozatPopup->actions().first()->trigger();
  w.SorozatPopup->hide();
  EXPECT_FALSE(w.SorozatCimkek[3]);
  EXPECT_TRUE(w.ErtekCimkek.isEmpty());
  w.reject();
}

// Everything of a chart that can be read on the screen: the texts of the scene's items.
QStringList szovegek(const TGrafikonKimutForm& w) {
  QStringList l;
  for (QGraphicsItem* i : w.DBChart1->scene()->items()) {
    if (!i->isVisible()) continue;
    if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(i)) l << t->text();
    if (auto* t = dynamic_cast<QGraphicsTextItem*>(i)) l << t->document()->toRawText();
  }
  return l;
}
QStringList cimkek(const TGrafikonKimutForm& w) {
  QStringList l;
  for (const QGraphicsSimpleTextItem* e : w.ErtekCimkek) l << e->text();
  return l;
}

TEST_F(GrafikonAblak, NegativeMonthsMarksAndRefreshesThatReplace) {
  // A storno larger than May's invoices makes May negative; March goes above a thousand.
  const int s = szamla("A2024/00004", QDate(2024, 5, 30), {{"HIVATKOZASJELZO", "S"}});
  tetel(s, "Csavar", "27%", -900, 27);
  osszesit(s);
  const int m = szamla("A2024/00005", QDate(2024, 3, 3));
  tetel(m, "Csavar", "27%", 15000, 27);
  osszesit(m);
  // Whatever the system's locale, the numbers are the program's Hungarian ones.
  struct Vissza {
    QLocale l;
    ~Vissza() { QLocale::setDefault(l); }
  } vissza{QLocale()};
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  TGrafikonKimutForm w;
  w.Szures->SzuresTorlese();
  w.resize(1000, 560);
  w.show();
  QApplication::processEvents();
  ASSERT_EQ(ertekek(w.Sorozatok[3]).at(4), -550);
  auto* y = qobject_cast<QValueAxis*>(w.DBChart1->chart()->axes(Qt::Vertical).value(0));
  ASSERT_NE(y, nullptr);
  EXPECT_LT(y->min(), -550);  // the negative bar can be seen
  EXPECT_GT(y->max(), 15000);
  // Marks and axis numbers with the thousands grouping; the negative mark hangs below its bar.
  const QString ezer = QStringLiteral("15") + QChar(0xA0) + QStringLiteral("000");
  EXPECT_TRUE(cimkek(w).contains(ezer)) << cimkek(w).join('|').toStdString();
  EXPECT_TRUE(cimkek(w).contains(QStringLiteral("-550"))) << cimkek(w).join('|').toStdString();
  bool tengelyen = false;
  for (const QString& t : szovegek(w)) tengelyen |= t.contains(QChar(0xA0)) && !cimkek(w).contains(t);
  EXPECT_TRUE(tengelyen) << szovegek(w).join('|').toStdString();

  // Five refreshes leave one axis of each kind: nothing more is drawn right after a refresh
  // (what the next paint shows), nor kept once the event loop's deferred deletions ran.
  auto lathatok = [&w] {
    int n = 0;
    for (QGraphicsItem* i : w.DBChart1->scene()->items()) n += i->isVisible() ? 1 : 0;
    return n;
  };
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const int latszik = lathatok();
  const qsizetype elemek = w.DBChart1->scene()->items().size();
  for (int i = 0; i < 5; ++i) {
    w.FrissitActExecute();
    EXPECT_EQ(lathatok(), latszik) << i;
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(w.DBChart1->chart()->axes(Qt::Vertical).size(), 1);
  EXPECT_EQ(w.DBChart1->chart()->axes(Qt::Horizontal).size(), 1);
  EXPECT_EQ(w.DBChart1->scene()->items().size(), elemek);

  // Percentages for every style but the pie: the point's share of its year (1000 + 15000 + 550
  // as magnitudes).
  w.MarkSzazalek->trigger();
  for (QAction* stilus : {w.StilusOszlop, w.StilusVonal, w.StilusTerulet}) {
    stilus->trigger();
    SCOPED_TRACE(stilus->text().toStdString());
    EXPECT_TRUE(cimkek(w).contains(QStringLiteral("90,6 %"))) << cimkek(w).join('|').toStdString();
    EXPECT_TRUE(cimkek(w).contains(QStringLiteral("-3,3 %")));
  }
  w.StilusOszlop->trigger();

  // An earlier year beside it: each series hides its marks by itself.
  w.MenuElozo1ev->trigger();
  EXPECT_EQ(w.ErtekCimkek.size(), 24);
  w.SorozatMenu(2, QPoint(10, 10));
  w.SorozatPopup->actions().first()->trigger();
  w.SorozatPopup->hide();
  EXPECT_EQ(w.ErtekCimkek.size(), 12);
  EXPECT_TRUE(w.SorozatCimkek[3]);
  w.reject();
}

TEST_F(GrafikonAblak, EveryBarItsColourAndTheDefaultsBack) {
  TGrafikonKimutForm w;
  w.Szures->SzuresTorlese();
  w.show();
  // Automatic colours: one set per point of a stacked series, each in its palette colour.
  auto* oszlopok = qobject_cast<QAbstractBarSeries*>(w.DBChart1->chart()->series().value(0));
  ASSERT_NE(oszlopok, nullptr);
  EXPECT_EQ(oszlopok->type(), QAbstractSeries::SeriesTypeStackedBar);
  ASSERT_EQ(oszlopok->count(), 12);
  EXPECT_NE(oszlopok->barSets().at(0)->color(), oszlopok->barSets().at(4)->color());
  EXPECT_EQ(oszlopok->barSets().at(4)->at(4), 350);
  EXPECT_EQ(oszlopok->barSets().at(4)->at(0), 0);
  // One colour chosen from the series menu; a comparison always shows one colour a year.
  w.SorozatMenu(3, QPoint(10, 10));
  QMenu* szin = w.SorozatPopup->actions().at(1)->menu();
  ASSERT_NE(szin, nullptr);
  EXPECT_TRUE(szin->actions().at(0)->isChecked());
  dialogs_->colour(QColor(Qt::darkGreen));
  szin->actions().at(1)->trigger();
  w.SorozatPopup->hide();
  oszlopok = qobject_cast<QAbstractBarSeries*>(w.DBChart1->chart()->series().value(0));
  EXPECT_EQ(oszlopok->type(), QAbstractSeries::SeriesTypeBar);
  EXPECT_EQ(oszlopok->barSets().at(0)->color(), QColor(Qt::darkGreen));
  w.MenuElozo2ev->trigger();
  w.SorozatMenu(3, QPoint(10, 10));
  EXPECT_EQ(w.SorozatPopup->actions().at(1)->menu(), nullptr);  // a plain colour item
  w.SorozatPopup->hide();
  w.SorozatCimkek[1] = false;

  // The defaults: no comparison, 3D, every mark, the palette colours, values, bars, automatic.
  w.Menu3D->setChecked(false);
  w.MarkSzazalek->trigger();
  w.StilusVonal->trigger();
  w.AlapertelmezesVisszaallitasa();
  EXPECT_EQ(w.ElozoEvek(), 0);
  EXPECT_TRUE(w.Menu3D->isChecked());
  EXPECT_EQ(w.SorozatCimkek, (std::array<bool, 4>{true, true, true, true}));
  EXPECT_EQ(w.SorozatSzinek[3], QColor(0xF76757));
  EXPECT_TRUE(w.MarkErtek->isChecked());
  EXPECT_TRUE(w.StilusOszlop->isChecked());
  EXPECT_TRUE(w.SzinenkentPont);

  // Both choices are the user's, kept per source table.
  w.Nezet3DBeallitas(false);
  w.SzinenkentPont = false;
  w.reject();
  EXPECT_EQ(RegistryOlvas(1, "Grafikon", "3D SZAMLA", ""), "0");
  EXPECT_EQ(RegistryOlvas(1, "Grafikon", "ColorEachPoint SZAMLA", ""), "0");
  TGrafikonKimutForm masik;
  masik.show();
  EXPECT_FALSE(masik.Menu3D->isChecked());
  EXPECT_FALSE(masik.SzinenkentPont);
  masik.reject();
}

TEST_F(GrafikonAblak, ThreeDimensionalViewOrAClearLineWithoutOpenGL) {
  TGrafikonKimutForm w;
  w.Szures->SzuresTorlese();
  w.show();
  ASSERT_TRUE(w.Menu3D->isChecked());  // on by default
  if (!TGrafikonKimutForm::OpenGLElerheto()) {
    // No OpenGL here: the flat chart and a line that says why.
    EXPECT_EQ(w.Nezetek->currentWidget(), w.DBChart1);
    EXPECT_FALSE(w.Nezet3DMegjegyzes->isHidden());
    EXPECT_FALSE(w.GrafikonKep(1, true).isNull());
    w.Nezet3DBeallitas(false);
    EXPECT_TRUE(w.Nezet3DMegjegyzes->isHidden());
    GTEST_SKIP() << "no OpenGL context on this platform: the 3D bars were not drawn";
  }
  EXPECT_EQ(w.Nezetek->currentWidget(), w.Grafikon3DTarolo);
  ASSERT_NE(w.Grafikon3D, nullptr);
  ASSERT_EQ(w.Grafikon3D->seriesList().size(), 1);
  EXPECT_EQ(w.Grafikon3D->seriesList().first()->dataProxy()->rowCount(), 1);
  w.MenuElozo1ev->trigger();
  EXPECT_EQ(w.Grafikon3D->seriesList().first()->dataProxy()->rowCount(), 2);
  // Lines and the pie have no 3D bars: they are drawn flat, without the line.
  for (QAction* stilus : {w.StilusVonal, w.StilusKor}) {
    stilus->trigger();
    EXPECT_EQ(w.Nezetek->currentWidget(), w.DBChart1);
    EXPECT_TRUE(w.Nezet3DMegjegyzes->isHidden());
  }
  w.reject();
}

}  // namespace
