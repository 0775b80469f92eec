// The version reader on program files: this test program's own block and files made here.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "brenvik_version.h"
#include "core/common.h"
#include "core/common_verzio.h"

namespace {

// Fixture that writes given bytes to files in a temporary folder, so that a version block can be
// placed among junk, cut short or left out.
class Verzio : public ::testing::Test {
 protected:
  QString fajl(const QByteArray& tartalom) {
    // The counter gives each call a new name, so files made earlier in a test are not overwritten.
    const QString nev = dir_.filePath(QString("f%1.bin").arg(++n_));
    QFile f(nev);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tartalom);
    return nev;
  }
  static QByteArray szemet(int n) {
    QByteArray b;
    // 37 is odd, so any 256 bytes in a row hold every byte value once, zeros and letters included.
    // The junk is the same on every run.
    for (int i = 0; i < n; ++i) b += char((i * 37 + 11) % 256);
    return b;
  }
  QTemporaryDir dir_;
  int n_ = 0;
};

TEST_F(Verzio, TheProgramReadsItsOwnVersion) {
  TGetVersionInfoFromFile v;
  v.setFileName(QCoreApplication::applicationFilePath());
  EXPECT_EQ(v.GetVersionValue("FileVersion"), BRENVIK_VERSION);
  // Keys are found whatever their case.
  EXPECT_EQ(v.GetVersionValue("fileversion"), BRENVIK_VERSION);
  EXPECT_EQ(BuildSzam(v.GetVersionValue("FileVersion")), BRENVIK_BUILD);
  // The empty copyright is skipped and the keys after it are still read.
  EXPECT_EQ(v.VersionCategories(), (QStringList{"CompanyName", "FileDescription", "FileVersion", "InternalName",
                                                "OriginalFilename", "ProductName", "ProductVersion"}));
  // The two lists run in parallel: a key and its value share an index.
  EXPECT_EQ(v.VersionStrings().size(), v.VersionCategories().size());
}

TEST_F(Verzio, ReadingStopsAtTheFirstMissingKey) {
  const QByteArray blokk = VerzioBlokk({{"CompanyName", "Oskavel"},
                                        {"FileDescription", "Teszt"},
                                        {"FileVersion", "1.2.3.45"},
                                        {"LegalCopyright", "(c)"},
                                        {"ProductName", "Brenvik"}});
  TGetVersionInfoFromFile v;
  v.setFileName(fajl(szemet(5000) + blokk + szemet(300)));
  EXPECT_EQ(v.VersionCategories(), (QStringList{"CompanyName", "FileDescription", "FileVersion"}));
  EXPECT_EQ(v.VersionStrings(), (QStringList{"Oskavel", "Teszt", "1.2.3.45"}));
  EXPECT_EQ(v.GetVersionValue("productname"), "");
}

TEST_F(Verzio, AFileWithoutABlockOrABrokenMarkerGivesEmptyLists) {
  TGetVersionInfoFromFile v;
  const QString ures = fajl(szemet(2000));
  v.setFileName(ures);
  // The name is kept when the file exists but has no block; only a file that cannot be read clears
  // it.
  EXPECT_EQ(v.fileName(), ures);
  EXPECT_TRUE(v.VersionCategories().isEmpty());
  EXPECT_EQ(v.GetVersionValue("FileVersion"), "");

  // A marker that is not followed by a whole block is passed over for the real one after it.
  const QByteArray jo = VerzioBlokk({{"CompanyName", "A"}, {"FileDescription", "B"}, {"FileVersion", "9.9"}});
  // The bytes before the first key, used below as a marker with no block behind it.
  const QByteArray jel = jo.left(jo.indexOf("CompanyName"));
  v.setFileName(fajl(jel + QByteArray("\x01\x02\x03", 3) + szemet(100) + jo));
  EXPECT_EQ(v.GetVersionValue("FileVersion"), "9.9");
  // Only the last six bytes are gone, yet no value is returned, not even those complete before the
  // cut.
  v.setFileName(fajl(szemet(10) + jo.left(jo.size() - 6)));  // cut off before its end
  EXPECT_TRUE(v.VersionStrings().isEmpty());
}

TEST_F(Verzio, AMissingFileEmptiesTheName) {
  TGetVersionInfoFromFile v;
  v.setFileName(QCoreApplication::applicationFilePath());
  // Proves that the lists were filled, so the checks below show that the second call cleared them.
  ASSERT_FALSE(v.VersionStrings().isEmpty());
  v.setFileName(dir_.filePath("nincs.exe"));
  EXPECT_EQ(v.fileName(), "");
  EXPECT_TRUE(v.VersionStrings().isEmpty());
  EXPECT_TRUE(v.VersionCategories().isEmpty());
  v.setFileName(dir_.path());  // a folder is no program file either
  EXPECT_EQ(v.fileName(), "");
}

}  // namespace
