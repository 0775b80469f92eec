// The import's reading path on damaged workbooks: every mutation of a valid file either opens
// and yields cell values or is refused with a reason, in bounded time, without a crash or a hang.
// The seeds are fixed, so a failure repeats.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "platform/xls/reader.h"
#include "platform/xls/workbook.h"

namespace {

QByteArray Alapfajl() {
  xls::Workbook wb;
  xls::Worksheet& s = wb.sheet();
  for (int r = 0; r < 60; ++r) {
    s.setText(r, 0, QStringLiteral("Termék %1 árvíztűrő").arg(r));
    s.setNumber(r, 1, r * 12.5);
    s.setText(r, 2, QString(r * 40, QLatin1Char('x')));
    s.setDate(r, 3, QDate(2024, 1, 1).addDays(r));
  }
  s.setNumberFormat("B1:B60", "0.00%");
  s.setFormula("E1", "SUM(B1:B60)");
  wb.addSheet(QStringLiteral("Második")).setText("A1", "második lap");
  return wb.toBytes();
}

// Reads what the import reads: the first sheet's cells, as far as the sheet says it goes.
void Beolvasas(const QString& fajl) {
  xls::WorkbookReader r;
  QString hiba;
  if (!r.open(fajl, &hiba)) {
    EXPECT_FALSE(hiba.isEmpty());
    return;
  }
  const int sorok = std::min(r.rowCount(), 200), oszlopok = std::min(r.columnCount(), 20);
  for (int i = 0; i < sorok; ++i)
    for (int j = 0; j < oszlopok; ++j) {
      const xls::CellValue v = r.cell(i, j);
      if (v.type == xls::CellValue::Type::Text) {
        EXPECT_LE(v.value.toString().size(), 32767);
      }
    }
  // Beyond the sheet and malformed references give no value.
  EXPECT_TRUE(r.cell(70000, 3).isEmpty());
  EXPECT_TRUE(r.cell(QStringLiteral("ZZZ1")).isEmpty());
}

TEST(ImportOlvasas, DamagedWorkbooksAreReadOrRefusedWithoutCrashing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray alap = Alapfajl();
  const QString fajl = dir.filePath("serult.xls");
  QElapsedTimer ora;
  ora.start();
  for (quint32 mag = 1; mag <= 300; ++mag) {
    QRandomGenerator g(mag);
    QByteArray b = alap;
    switch (mag % 4) {
      case 0:  // cut short
        b.truncate(g.bounded(b.size()));
        break;
      case 1:  // a few bytes overwritten
        for (int i = 0, n = 1 + g.bounded(8); i < n; ++i) b[g.bounded(b.size())] = char(g.bounded(256));
        break;
      case 2:  // a run of bytes set to 0xFF (lengths and sector numbers at their largest)
        b.replace(g.bounded(b.size() - 64), 64, QByteArray(64, char(0xFF)));
        break;
      default:  // bit flips in the first sectors (headers, directory, record lengths)
        for (int i = 0; i < 16; ++i) {
          const int p = g.bounded(std::min<qsizetype>(b.size(), 4096));
          b[p] = char(b[p] ^ (1 << g.bounded(8)));
        }
        break;
    }
    QFile f(fajl);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
    f.close();
    SCOPED_TRACE(testing::Message() << "seed " << mag);
    Beolvasas(fajl);
  }
  EXPECT_LT(ora.elapsed(), 60000);
}

}  // namespace
