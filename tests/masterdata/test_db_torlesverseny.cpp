// A partner or product deleted in the register while another workstation (a second process)
// saves an invoice to it, the two a few milliseconds apart in either order: every round ends
// with the invoice saved and the row hidden, or the row deleted and the invoice refused; never
// an invoice whose partner or product is gone. BRENVIK_RACE_ROUNDS sets the number of rounds.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>
#include <iostream>
#include <string>

#include "core/rendszeradatbazis.h"
#include "invoicing/szamlakiallit.h"
#include "masterdata/partnernyilv.h"
#include "masterdata/termeknyilv.h"
#include "masterdata/termekszures.h"
#include "tests/invoicing/ket_munkahely.h"
#include "tests/support/scripteddialogs.h"

namespace {

constexpr const char* kCegEnv = "BRENVIK_RACE_CEG";
constexpr const char* kRendszerEnv = "BRENVIK_RACE_RENDSZER";

// Answers Yes to every question and keeps the last message: both sides' messages depend on
// which of them came first.
class Engedekeny : public testsupport::ScriptedDialogs {
 public:
  void message(platform::MessageKind, const QString&, const QString& text) override { utolso = text; }
  platform::Answer question(const QString&, const QString&, bool, bool) override { return platform::Answer::Yes; }
  QString utolso;
};

struct EngedekenyGuard {
  EngedekenyGuard() {
    auto d = std::make_unique<Engedekeny>();
    p = d.get();
    elozo = platform::DialogService::install(std::move(d));
  }
  ~EngedekenyGuard() { platform::DialogService::install(std::move(elozo)); }
  Engedekeny* p;
  std::unique_ptr<platform::DialogService> elozo;
};

// The other workstation: for each "<partner> <product>" line it opens an invoice of one line to
// them and answers "@@KESZ"; the next line gives the wait in ms before the save; it answers
// "@@MENTVE" or "@@ELUTASITVA".
TEST(TorlesVersenyGyerek, SavesAnInvoicePerRound) {
  const QString ceg = qEnvironmentVariable(kCegEnv);
  if (ceg.isEmpty()) GTEST_SKIP() << "started only by the race test";
  MasodikMunkahelyKapcsolodas(ceg, qEnvironmentVariable(kRendszerEnv));
  db::Connection& k = DataModule1().MainConnection;
  EngedekenyGuard d;
  std::string sor;
  while (std::getline(std::cin, sor)) {
    const QStringList r = QString::fromStdString(sor).split(' ');
    if (r.size() < 2) break;
    TSzamlaKiallitForm f;
    f.show();
    f.UgyfelAdatokBeallitasa(r[0].toInt(), false);
    k.exec("insert into tempszamlatetel (SZAMLAFEJID,TERMEKID,TERMEKNEV,MEE,MENNYISEG,EGYSEGARNETTO,EGYSEGARBRUTTO,NETTO,AFA,"
           "BRUTTO,ORIGEGYSEGARNETTO,ORIGEGYSEGARBRUTTO,AFAKOD,KEDVEZMENY) values (0,?,'Munka','db',1,1000,1270,1000,270,1270,"
           "1000,1270,1,0)",
           {r[1].toInt()});
    f.TetelekFrissitese();
    std::cout << "@@KESZ" << std::endl;
    if (!std::getline(std::cin, sor)) break;
    QThread::msleep(QString::fromStdString(sor).toULong());
    QElapsedTimer ido;
    ido.start();
    const bool mentve = f.AdatmentesElokeszitese(false) && f.VeglegesMentes(false) > 0;
    std::cout << (mentve ? "@@MENTVE " + std::to_string(ido.elapsed()) : "@@ELUTASITVA " + d.p->utolso.toStdString()) << std::endl;
    d.p->utolso.clear();
    f.KerdesNelkuliBezaras = true;
    f.reject();
  }
}

class TorlesVerseny : public KetMunkahelyTest {};

TEST_F(TorlesVerseny, ADeleteAndAnInvoiceSaveNeverLeaveAnInvoiceWithoutItsPartnerOrProduct) {
  const QString rendszer = RendszerCeggel();
  Munkamenet().FelhasznaloID = 1;

  QProcess gyerek;
  MasodikMunkahelyInditas(gyerek, "TorlesVersenyGyerek.*", {{kCegEnv, mc().databaseName()}, {kRendszerEnv, rendszer}});
  if (HasFatalFailure()) return;
  // The child's answers stand on lines of their own after "@@" (the test framework prints too).
  const auto valasz = [&gyerek]() -> QByteArray {
    for (;;) {
      while (!gyerek.canReadLine())
        if (!gyerek.waitForReadyRead(30000)) return QByteArray();
      const QByteArray sor = gyerek.readLine().trimmed();
      if (sor.startsWith("@@")) return sor.mid(2);
    }
  };

  EngedekenyGuard d;
  TPartnernyilvForm partnerek(false);
  partnerek.show();
  TTermekSzuresForm szuro;
  szuro.SzuresTorlese();
  TTermeknyilvForm termekek(&szuro);
  termekek.show();

  const int korok = qEnvironmentVariableIntValue("BRENVIK_RACE_ROUNDS") > 0 ? qEnvironmentVariableIntValue("BRENVIK_RACE_ROUNDS") : 240;
  QElapsedTimer ora;
  ora.start();
  int kor = 0, mentett = 0, elutasitott = 0;
  double mentesIdo = 20;  // ms, as the saves go
  for (; kor < korok && ora.elapsed() < 120000; ++kor) {
    SCOPED_TRACE(kor);
    // Even rounds delete the partner, odd ones the product.
    const bool partnert = kor % 2 == 0;
    const int ugyfel = Ugyfel(QStringLiteral("Vevő %1 Kft.").arg(kor), "13579131-2-42");
    ASSERT_TRUE(mc().exec("update UGYFEL set SZLAIRSZ='2000', SZLAVAROS='Szentendre', SZLACIM='Híd utca 2.' where ID=?", {ugyfel}));
    const int termek = Termek(QStringLiteral("Munka %1").arg(kor), 1000, 1270);
    TListaAblak& lista = partnert ? static_cast<TListaAblak&>(partnerek) : termekek;
    lista.Frissites();
    ASSERT_TRUE(lista.wwDBGrid1->Pozicional("ID", partnert ? ugyfel : termek));
    gyerek.write(QStringLiteral("%1 %2\n").arg(ugyfel).arg(termek).toLatin1());
    ASSERT_EQ(valasz(), "KESZ") << gyerek.readAllStandardError().toStdString();
    // The two sides start up to 60 ms apart, either first. The save checks its partner and
    // products near its end: most rounds start the delete while the save runs, spread over
    // how long a save has taken so far.
    auto* r = QRandomGenerator::global();
    const bool torlesElobb = r->bounded(4) == 0;
    const int gyerekVar = torlesElobb ? r->bounded(30) : 0;
    const int szuloVar = torlesElobb ? 0 : qMin(60, int(r->bounded(qMax(2, int(mentesIdo * 1.2)))));
    gyerek.write(QByteArray::number(gyerekVar) + '\n');
    gyerek.waitForBytesWritten();
    QThread::msleep(szuloVar);
    if (partnert) partnerek.TorlesActExecute();
    else termekek.TorlesActExecute();
    const QByteArray v = valasz();
    ASSERT_TRUE(v.startsWith("MENTVE") || v.startsWith("ELUTASITVA")) << v.toStdString() << gyerek.readAllStandardError().toStdString();

    const int id = partnert ? ugyfel : termek;
    const QString tabla = partnert ? QStringLiteral("UGYFEL") : QStringLiteral("TERMEK");
    const int szamlak = partnert ? Szam(mc(), QStringLiteral("select count(*) from SZAMLA where UGYFELID=%1").arg(id))
                                 : Szam(mc(), QStringLiteral("select count(*) from SZAMLATETEL where TERMEKID=%1").arg(id));
    const QVariant torolt = mc().scalar(QStringLiteral("select coalesce(TOROLT,'-') from %1 where ID=%2").arg(tabla).arg(id));
    if (v.startsWith("MENTVE")) {
      mentesIdo = 0.8 * mentesIdo + 0.2 * v.mid(7).toDouble();
      ++mentett;
      EXPECT_EQ(szamlak, 1);
      EXPECT_EQ(torolt.toString(), "T") << "saved, but the row was not hidden";
    } else {
      ++elutasitott;
      EXPECT_EQ(szamlak, 0);
      EXPECT_TRUE(v.contains("kitörölte")) << v.toStdString();
      EXPECT_FALSE(torolt.isValid()) << "refused, but the row was not deleted";
    }
    if (HasFailure()) break;
  }
  gyerek.closeWriteChannel();
  gyerek.waitForFinished(10000);
  std::printf("%d rounds: %d invoices saved (row hidden), %d refused (row deleted); a save takes about %.0f ms\n", kor, mentett,
              elutasitott, mentesIdo);
  EXPECT_GE(kor, 50);
  // Both orders must have happened for the rounds to mean anything.
  EXPECT_GT(mentett, 0);
  EXPECT_GT(elutasitott, 0);
}

}  // namespace
