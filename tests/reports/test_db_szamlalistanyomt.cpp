// The invoice list printout of the invoice register: its rows in the register's order, the
// state remark line, the filter block and the totals, read back from the PDF.
#include <gtest/gtest.h>

#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/registry.h"
#include "invoicing/preview.h"
#include "invoicing/szamlanyilv.h"
#include "reports/szamlalistanyomt.h"
#include "tests/invoicing/szamla_fixture.h"
#include "tests/support/pdftools.h"
#include "tests/support/scripteddialogs.h"

namespace {

// Stores three invoices, loads them into the invoice register, prints the register through the
// list dialog and checks the text read back from the PDF. The register is the dialog's source, so
// its filter and sort are set before the dialog is built. A scripted handler copies the document
// out of the preview and closes it.
class SzamlaLista : public SzamlaTest {};

TEST_F(SzamlaLista, PrintsTheRegistersRowsRemarksFilterAndTotals) {
  SzamlaSor s;
  s.szam = "A2024/00001";
  s.ugyfelnev = "Késő Kft.";
  // Due on 20 March and settled on 25 March: this gives the 5 days of the late-payment remark
  // checked below.
  s.esedekes = QDate(2024, 3, 20);
  s.kiegyenlites = QDate(2024, 3, 25);
  s.kiegyenlitve = s.fizetendo;
  Szamla(s);
  s = SzamlaSor{};
  s.szam = "A2024/00002";
  s.ugyfelnev = "Pontos Bt.";
  s.brutto = s.fizetendo = 5000;
  s.kiegyenlites = QDate(2024, 3, 10);
  s.kiegyenlitve = 5000;
  Szamla(s);
  // s is not reset here, so the cancelling invoice keeps the second one's customer and settlement
  // date.
  s.szam = "A2024/00003";
  s.jelzo = "S";
  s.hivatkozas = "A2024/00002";
  s.brutto = s.fizetendo = -5000;
  s.kiegyenlitve = -5000;
  Szamla(s);
  ASSERT_TRUE(mc().exec("update szamla set peldanyszam=1"));
  ASSERT_TRUE(RegistryIr(1, "Nyomtatás", "Számlanyilvántartás_számla_állapot", "1"));

  testsupport::DialogGuard g;
  TSzamlanyilvForm nyilv(nullptr);
  // Both customer names contain a "t", so all three invoices stay in the list while there is still
  // a condition to print in the filter block.
  nyilv.Szuro.UgyfelnevMod = 2;
  nyilv.Szuro.Ugyfelnev = "t";
  nyilv.show();
  nyilv.Rendezes("BRUTTO", "DESC");
  ASSERT_EQ(nyilv.SorokSzama(), 3);
  report::Document doc;
  g->window([&](QDialog& p) {
    doc = dynamic_cast<TPreviewForm&>(p).Dokumentum();
    p.reject();
  });
  TSzamlalistanyomtForm w(SzamlanyilvForras(nyilv), &nyilv);
  w.show();
  w.RendbenActExecute();
  ASSERT_FALSE(doc.pages.empty());
  QTemporaryDir dir;
  const QString pdf = dir.filePath("lista.pdf");
  ASSERT_TRUE(report::writePdf(doc, pdf));
  const QString t = testsupport::pdfText(pdf);
  const int p2 = t.indexOf("A2024/00002"), p1 = t.indexOf("A2024/00001"), p3 = t.indexOf("A2024/00003");
  ASSERT_TRUE(p1 > 0 && p2 > 0 && p3 > 0) << t.toStdString();
  EXPECT_LT(p2, p1);  // gross descending: 5000, 1270, -5000
  EXPECT_LT(p1, p3);
  EXPECT_TRUE(t.contains("Késedelmesen kiegyenlített (5 nap)")) << t.toStdString();
  EXPECT_TRUE(t.contains("Érvénytelenített számla: A2024/00002"));
  EXPECT_TRUE(t.contains("Szűrőfeltételek:"));
  EXPECT_TRUE(t.contains("( 3 számla )"));
  // The totals are the register's: the cancelled pair nets out.
  EXPECT_DOUBLE_EQ(nyilv.Osszeg("BRUTTO"), 1270);
  // The second and third invoices override only the gross-side amounts, so the first two totals
  // add up the same fixture defaults three times: 3 x 1.000 and 3 x 270. The gross is 1270 + 5000
  // - 5000.
  EXPECT_TRUE(t.contains(QRegularExpression("Összesen:\\s+3.000\\s+810\\s+1.270\\s+0"))) << t.toStdString();
  nyilv.close();
}

}  // namespace
