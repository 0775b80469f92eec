// The footer row of a grid: a label wider than its column reads whole where the cells beside it
// are empty, and is cut at its end, never at its start, where they are not.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/widgets/tablalablec.h"

namespace {

struct TablaLablec : ::testing::Test {
  QWidget ablak;
  QStandardItemModel modell{2, 4};
  QTableView* tabla = new QTableView(&ablak);
  TTablaLablec* lablec = new TTablaLablec(tabla, &ablak);

  void SetUp() override {
    auto* l = new QVBoxLayout(&ablak);
    l->addWidget(tabla);
    l->addWidget(lablec);
    tabla->setModel(&modell);
    // A narrow code column first, as the turnover lists have it.
    for (int o = 0; o < 4; ++o) tabla->setColumnWidth(o, o == 0 ? 30 : 150);
    ablak.resize(600, 300);
    ablak.show();
  }
};

TEST_F(TablaLablec, ANarrowColumnsLabelGoesOnOverTheEmptyCellsBesideIt) {
  lablec->Szoveg(0, QStringLiteral("Összesen:"));
  lablec->Szoveg(2, QStringLiteral("1 234 Ft"), Qt::AlignRight);
  EXPECT_EQ(lablec->SzovegHelye(0), lablec->Cella(0).united(lablec->Cella(1)));
  EXPECT_EQ(lablec->LathatoSzoveg(0), QStringLiteral("Összesen:"));
  EXPECT_EQ(lablec->SzovegHelye(2), lablec->Cella(2)) << "a total keeps its own column";

  // Moved beside a total, the label has only its own cell and is cut at its end.
  tabla->horizontalHeader()->moveSection(1, 3);
  EXPECT_EQ(lablec->SzovegHelye(0), lablec->Cella(0));
  const QString lathato = lablec->LathatoSzoveg(0);
  EXPECT_TRUE(lathato.startsWith(QStringLiteral("Ö")) && lathato.endsWith(QChar(0x2026))) << lathato.toStdString();

  // A hidden neighbour is passed over.
  tabla->horizontalHeader()->moveSection(3, 1);
  tabla->setColumnHidden(1, true);
  lablec->Szoveg(2, QString());
  EXPECT_EQ(lablec->SzovegHelye(0), lablec->Cella(0).united(lablec->Cella(2)));
}

}  // namespace
