// The list printout family: stored options of every member, the report frame over a list's
// rows (title block, count line, filter block, captions, shading per page, totals, page
// numbers) and the preview hand-over.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRegularExpression>
#include <QTest>

#include "core/common.h"
#include "core/mainform_state.h"
#include "invoicing/preview.h"
#include "reports/partnertoplistanyomt.h"
#include "reports/szamlalistanyomt.h"
#include "reports/szamlateteleslistanyomt.h"
#include "reports/termektoplistanyomt.h"
#include "reports/tigteteleslistanyomt.h"
#include "tests/support/pdftools.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testenv.h"

namespace {

// The product turnover member with the columns its list will give it.
class TermekLista : public TTermektoplistanyomtForm {
 public:
  using TTermektoplistanyomtForm::TTermektoplistanyomtForm;
  // The third value of a column names the field it reads, so it must match the field names of
  // forras(); MENNY reads MENNYISEG. The two numbers are start and width, and the columns must not
  // overlap: the quantity takes 80 to 105 and the unit starts at 106.
  QList<ListaOszlop> Oszlopok() const override {
    return {{"NEV", "Megnevezés", "NEV", 0, 80, Qt::AlignLeft, ListaTizedes::Nincs, ListaOsszeg::Nincs, true},
            {"MENNY", "Mennyiség", "MENNYISEG", 80, 25, Qt::AlignRight, ListaTizedes::Mennyiseg, ListaOsszeg::Mennyiseg},
            {"MEE", "Mee.", "MEE", 106, 12, Qt::AlignLeft, ListaTizedes::Nincs, ListaOsszeg::Mee},
            {"NETTO", "Nettó", "NETTO", 118, 25, Qt::AlignRight, ListaTizedes::Penz, ListaOsszeg::Netto},
            {"AFA", "ÁFA", "AFA", 144, 24, Qt::AlignRight, ListaTizedes::Penz, ListaOsszeg::Afa},
            {"BRUTTO", "Bruttó", "BRUTTO", 169, 25, Qt::AlignRight, ListaTizedes::Penz, ListaOsszeg::Brutto}};
  }
};

// The money totals are fixed numbers, not sums of the rows: three rows add up to a net 6000, yet
// the source says 1234567.891. A report that summed its rows itself would fail the checks on the
// totals. The quantity does follow the rows, at 2 for each.
ListaNyomtatasForras forras(int sorok, bool szurt, const QString& mee) {
  ListaNyomtatasForras f;
  auto d = std::make_shared<report::TableData>(QStringList{"NEV", "MENNYISEG", "MEE", "NETTO", "AFA", "BRUTTO"});
  // Amounts grow with the row number, so row 3 has 3000, 810 and 3810. The name carries its number
  // and an accented letter outside Latin-1.
  for (int i = 1; i <= sorok; ++i)
    d->addRow({QString::fromUtf8("Termék %1 ő").arg(i), 2.0, i % 2 || mee.isEmpty() ? QString("db") : QString("kg"), 1000.0 * i,
               270.0 * i, 1270.0 * i});
  f.adatok = d;
  f.sorokSzama = sorok;
  f.szurt = szurt;
  f.szuroLeiras = {QString::fromUtf8("Kelt: 2024.01.01. dátumtól,"), QString::fromUtf8("Partner: \"Kovács\" ,")};
  f.netto = 1234567.891;
  f.afa = -12.5;
  f.brutto = 1234555.39;
  f.mennyiseg = 2.0 * sorok;
  f.kozosMee = mee;
  return f;
}

class ListaNyomtatas : public ::testing::Test {
 protected:
  void SetUp() override {
    // The session state is global, so the whole of it is saved here and put back in TearDown. The
    // two decimal settings are the ones the totals are checked against: 1234567.891 prints with
    // two decimals, a quantity of 6 with one.
    regi_ = Munkamenet();
    Munkamenet().VegosszegTizedes = 2;
    Munkamenet().MennyisegTizedes = 1;
  }
  void TearDown() override { Munkamenet() = regi_; }
  // Opens the window, presses Rendben and writes what the preview got to a PDF.
  QString nyomtat(TListaNyomtatasForm& w, int elonezet = QDialog::Rejected) {
    const QString pdf = env_.path() + "/lista.pdf";
    // The preview's handler has to be queued before the key press, because the press returns only
    // after the preview has closed.
    elonezet_(elonezet, pdf);
    w.show();
    // Qt fires a window's shortcuts only while that window is active, so F10 needs this even on a
    // platform without a window manager.
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_F10);
    EXPECT_TRUE(vezerlok_) << "and follow them again afterwards";
    return pdf;
  }
  // The preview, once shown, hands its pages over (and into a PDF) and ends with `eredmeny`.
  void elonezet_(int eredmeny, const QString& pdf = QString()) {
    // The handler runs after this function has returned, so the result and the path are captured
    // by value.
    dialogs_->window([this, eredmeny, pdf](QDialog& d) {
      auto* p = dynamic_cast<TPreviewForm*>(&d);
      ASSERT_NE(p, nullptr);
      EXPECT_FALSE(vezerlok_) << "the list's controls stop following the rows";
      EXPECT_EQ(p->ElonezetTipus, 0);
      // The pages are kept in the fixture because the preview is gone by the time a test looks at
      // them.
      doc_ = p->Dokumentum();
      if (!pdf.isEmpty()) {
        EXPECT_TRUE(report::writePdf(doc_, pdf));
      }
      d.done(eredmeny);
    });
  }
  // Windows under test get their source through here, so that their switching of the list's
  // controls ends up in vezerlok_.
  ListaNyomtatasForras kesz(ListaNyomtatasForras f) {
    f.vezerlokEngedelyezese = [this](bool e) { vezerlok_ = e; };
    return f;
  }
  testsupport::TempEnv env_;
  testsupport::DialogGuard dialogs_;
  TMainFormState regi_;
  report::Document doc_;
  // Starting as true means the check after printing would pass without any callback; it is the
  // false expected inside the preview that proves the callback ran.
  bool vezerlok_ = true;
};

TEST_F(ListaNyomtatas, EveryMemberStoresItsOptionsUnderItsPrefix) {
  const QString ny = QString::fromUtf8("Nyomtatás");
  struct Eset {
    // A factory rather than a window, since each case builds the form twice: once to store the
    // options and once to read them back.
    std::function<std::unique_ptr<TListaNyomtatasForm>()> uj;
    QStringList ertekek;  // value names, in the order of the window's options
  } esetek[] = {
      {[this] { return std::make_unique<TSzamlalistanyomtForm>(kesz(ListaNyomtatasForras())); },
       {"Számlanyilvántartás_dátum", "Számlanyilvántartás_számla_állapot", "Számlanyilvántartás_rácsozás",
        "Számlanyilvántartás_satírozás"}},
      {[this] { return std::make_unique<TPartnertoplistanyomtForm>(kesz(ListaNyomtatasForras())); },
       {"Partnerforgalom lista_dátum", "Partnerforgalom lista_rácsozás", "Partnerforgalom lista_satírozás"}},
      {[this] { return std::make_unique<TTermektoplistanyomtForm>(kesz(ListaNyomtatasForras())); },
       {"Termékforgalom lista_dátum", "Termékforgalom lista_rácsozás", "Termékforgalom lista_satírozás"}},
      {[this] { return std::make_unique<TSzamlateteleslistanyomtForm>(kesz(ListaNyomtatasForras())); },
       {"Számlatételeslista_dátum", "Számlatételeslista_partner", "Számlatételeslista_megjegyzés",
        "Számlatételeslista_rácsozás", "Számlatételeslista_satírozás"}},
      {[this] { return std::make_unique<TTigteteleslistanyomtForm>(kesz(ListaNyomtatasForras())); },
       {"Tigteteleslista_dátum", "Tigteteleslista_partner", "Tigteteleslista_megjegyzés", "Tigteteleslista_rácsozás",
        "Tigteteleslista_satírozás"}},
  };
  for (const Eset& e : esetek) {
    auto w = e.uj();
    SCOPED_TRACE(w->objectName().toStdString());
    w->show();
    elonezet_(QDialog::Rejected);
    // The boxes come in the order of their creation, and ertekek is paired with them by index.
    // Reordering or adding a box in a form means changing its list here too.
    QList<QCheckBox*> dobozok = w->findChildren<QCheckBox*>();
    ASSERT_EQ(dobozok.size(), e.ertekek.size());
    // A first run: date shown, no row lines, shading on, no extra lines.
    for (QCheckBox* cb : dobozok)
      EXPECT_EQ(cb->isChecked(), cb == w->CBDatum || cb == w->CBSatirozas) << cb->objectName().toStdString();
    // Flipping each box moves it away from its default, so a stored value cannot be mistaken for
    // an untouched one: the date goes from 1 to 0, the row lines from 0 to 1.
    for (QCheckBox* cb : dobozok) cb->setChecked(!cb->isChecked());
    // The options are stored even though the preview ends in a rejection.
    w->RendbenActExecute();
    EXPECT_TRUE(w->isVisible()) << "a preview closed without printing keeps the window open";
    for (int i = 0; i < dobozok.size(); ++i)
      EXPECT_EQ(RegistryOlvas(1, ny, e.ertekek[i], "?"), dobozok[i]->isChecked() ? "1" : "0") << e.ertekek[i].toStdString();
    w->reject();
    // A fresh window has to show the mirror image of the defaults, which it can get only from the
    // stored values.
    auto ujra = e.uj();
    ujra->show();
    for (QCheckBox* cb : ujra->findChildren<QCheckBox*>())
      EXPECT_EQ(cb->isChecked(), !(cb == ujra->CBDatum || cb == ujra->CBSatirozas)) << "read back";
  }
}

TEST_F(ListaNyomtatas, UnfilteredListPrintsItsCountTotalsAndPageNumbers) {
  TermekLista w(kesz(forras(3, false, "db")));
  const QString text = testsupport::pdfText(nyomtat(w));
  EXPECT_TRUE(text.contains(QString::fromUtf8("Tételforgalom kimutatás")));
  EXPECT_TRUE(text.contains(QString::fromUtf8("( 3 tétel )")));
  EXPECT_FALSE(text.contains("Teljes lista"));
  EXPECT_FALSE(text.contains(QString::fromUtf8("Szűrőfeltételek:")));
  EXPECT_TRUE(text.contains(QString::fromUtf8("Nettó (Ft)")));
  EXPECT_TRUE(text.contains(QString::fromUtf8("ÁFA (Ft)")));
  EXPECT_TRUE(text.contains(QString::fromUtf8("Bruttó (Ft)")));
  EXPECT_TRUE(text.contains("1/1 oldal"));
  EXPECT_TRUE(text.contains(QString::fromUtf8("Összesen:")));
  // Totals with the total decimals and grouping, the quantity with its own decimals and unit.
  // Hungarian whatever the locale; pdftotext gives the no-break space back as a space.
  const QString g = QStringLiteral(" "), p = QStringLiteral(",");
  EXPECT_TRUE(text.contains("1" + g + "234" + g + "567" + p + "89")) << text.toStdString();
  EXPECT_TRUE(text.contains("-12" + p + "50"));
  // Three rows of 2 make 6, printed as 6,0 with the single quantity decimal. The unit stands in
  // its own column, hence the loose white space.
  EXPECT_TRUE(text.contains(QRegularExpression("6" + QRegularExpression::escape(p) + "0\\s+db")));
  EXPECT_TRUE(text.contains(QRegularExpression("\\d\\d\\d\\d\\.\\d\\d\\.\\d\\d\\. \\d\\d:\\d\\d"))) << "printing date";
  EXPECT_TRUE(w.isVisible());
}

TEST_F(ListaNyomtatas, FilteredListWithMixedUnitsAndNoDate) {
  // Stored before the window is built, so the form finds the option already switched off.
  ASSERT_TRUE(RegistryIr(1, QString::fromUtf8("Nyomtatás"), QString::fromUtf8("Termékforgalom lista_dátum"), "0"));
  TermekLista w(kesz(forras(4, true, "")));
  const QString text = testsupport::pdfText(nyomtat(w, QDialog::Accepted));
  EXPECT_TRUE(text.contains(QString::fromUtf8("Szűrőfeltételek:")));
  EXPECT_TRUE(text.contains(QString::fromUtf8("Kelt: 2024.01.01. dátumtól,")));
  EXPECT_TRUE(text.contains(QString::fromUtf8("Partner: \"Kovács\" ,")));
  EXPECT_TRUE(text.contains(QString::fromUtf8("( 4 tétel )")));
  // The time part is searched for, because the filter text itself contains a date and would match
  // a date pattern.
  EXPECT_FALSE(text.contains(QRegularExpression("\\d\\d:\\d\\d"))) << "no printing date";
  // The rows above also print quantities and units, so just the part from the totals line on is
  // examined.
  const QString summary = text.mid(text.indexOf(QString::fromUtf8("Összesen:")));
  // Four rows of 2 would give 8,0 here. With an empty kozosMee neither that sum nor a unit may be
  // printed.
  EXPECT_FALSE(summary.contains(QRegularExpression("\\b8[.,]0\\b"))) << "no quantity total over different units";
  EXPECT_FALSE(summary.contains(" db"));
  EXPECT_FALSE(w.isVisible()) << "printing from the preview closes the window";
}

TEST_F(ListaNyomtatas, EverySecondRowOfEveryPageIsShaded) {
  TermekLista w(kesz(forras(150, false, "db")));
  nyomtat(w);
  // With several pages the restart of the shading is really tested; on a single page the check
  // below could not tell it from a count running through the whole list.
  ASSERT_GT(doc_.pageCount(), 2);
  for (const report::Page& p : doc_.pages) {
    int sor = 0;
    // Holds whether a rectangle was drawn since the last row's text. A row's shading comes before
    // its text in the item list, so the flag belongs to the next name found and is cleared after
    // it. Row 1 of a page must find it false, row 2 true. Row lines are off by default, so they
    // add no rectangles.
    bool arnyek = false;
    for (const report::DrawItem& it : p.items) {
      if (it.kind == report::ElementKind::Rect) arnyek = true;
      if (it.kind == report::ElementKind::Text && !it.lines.isEmpty() && it.lines[0].startsWith(QString::fromUtf8("Termék "))) {
        ++sor;
        EXPECT_EQ(arnyek, sor % 2 == 0) << it.lines[0].toStdString();
        arnyek = false;
      }
    }
    // Without this a page where no row text was recognised would pass unnoticed.
    EXPECT_GT(sor, 10);
  }
}

// The opener takes over the window through the unique_ptr, so with no rows it must also dispose of
// it unshown.
TEST_F(ListaNyomtatas, EmptyListOpensNothing) {
  // No window is shown: the dialog service would fail the test on an unexpected one.
  ListaNyomtatasMegnyitas(std::make_unique<TermekLista>(kesz(forras(0, false, "db"))));
}

}  // namespace
