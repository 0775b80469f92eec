// The certificate list printout: its columns, count, totals and options on the register's rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QTest>

#include "core/common_kerekites.h"
#include "core/mainform_state.h"
#include "core/registry.h"
#include "invoicing/preview.h"
#include "reports/tiglistanyomt.h"
#include "tests/support/pdftools.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testenv.h"

namespace {

TEST(TigLista, PrintsTheRegistersRowsCountAndTotalsUnderItsOwnOptions) {
  testsupport::TempEnv env;
  testsupport::DialogGuard dialogs;
  // The global session state is restored by hand on the last line. That line is reached even after
  // a failed check: the EXPECTs go on, and the one ASSERT leaves just the lambda it stands in.
  const TMainFormState regi = Munkamenet();
  Munkamenet().VegosszegTizedes = 0;
  ListaNyomtatasForras f;
  auto d = std::make_shared<report::TableData>(QStringList{"ID", "UGYFELNEV", "KELT", "NETTO", "AFA", "BRUTTO", "SZAMLAKESZULT"});
  d->addRow({17, QString::fromUtf8("Első Megrendelő Kft."), QDate(2024, 5, 6), 1000.0, 270.0, 1270.0, "A2024/00003"});
  // The null invoice number stands for a certificate without an invoice; its row must still be
  // counted and printed.
  d->addRow({18, QString::fromUtf8("Második Bt."), QDate(2024, 5, 7), 2000.0, 540.0, 2540.0, QString()});
  f.adatok = d;
  f.sorokSzama = 2;
  // The totals come from the source and here equal the sums of the two rows: 1000 + 2000 net and
  // 270 + 540 tax make 3810 gross, printed as 3 810 with zero decimals.
  f.netto = 3000;
  f.afa = 810;
  f.brutto = 3810;
  TTiglistanyomtForm w(f);
  const QString pdf = env.path() + "/tig.pdf";
  // Queued before F10, which does not return until the preview is closed; that is also why
  // capturing locals by reference works.
  dialogs->window([&](QDialog& dlg) {
    auto* p = dynamic_cast<TPreviewForm*>(&dlg);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(report::writePdf(p->Dokumentum(), pdf));
    dlg.reject();
  });
  w.show();
  QApplication::setActiveWindow(&w);
  QTest::keyClick(&w, Qt::Key_F10);
  EXPECT_TRUE(w.isVisible()) << "a cancelled preview leaves the window open";
  const QString t = testsupport::pdfText(pdf);
  for (const QString& v : {QString::fromUtf8("Teljesítési igazolások listája"), QString("( 2 db )"), QString("Sorsz."),
                           QString("Partner neve"), QString::fromUtf8("Teljesítés"), QString::fromUtf8("Nettó (Ft)"),
                           QString::fromUtf8("Számla készült"), QString::fromUtf8("Első Megrendelő Kft."), QString("2024.05.06"),
                           QString("A2024/00003"), QString::fromUtf8("Összesen:"), QString("3 810")})
    EXPECT_TRUE(t.contains(v)) << v.toStdString() << "\n" << t.toStdString();
  EXPECT_FALSE(t.contains(QString::fromUtf8("Szűrőfeltételek:")));
  // The shading box was not touched, so this is its default being written, and a rejected preview
  // does not hold that back.
  EXPECT_EQ(RegistryOlvas(1, QString::fromUtf8("Nyomtatás"), QString::fromUtf8("TIG_lista_satírozás"), ""), "1");
  Munkamenet() = regi;
}

}  // namespace
