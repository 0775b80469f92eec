#pragma once
// A system database of the test engine on RendszerConnection and companies created through
// the company dialog, each with a real company database; for the backup and exit tests.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include "core/adatbazis.h"
#include "core/cegekmod.h"
#include "core/common.h"
#include "core/dmunit.h"
#include "core/mainform_state.h"
#include "core/rendszeradatbazis.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/tablachecksum.h"
#include "tests/support/testenv.h"

class CegekTest : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    sys_ = testsupport::uniqueDbName("rendszer");
    qputenv("BRENVIK_RENDSZER_ADATBAZIS", sys_.toUtf8());
    adopt(sys_);
    const auto p = testsupport::serverParams();
    Munkamenet() = TMainFormState();
    TMainFormState& m = Munkamenet();
    m.SQLFelhasznalo = p.login;
    m.SQLJelszo = p.password;
    m.SQLAdatforras = p.dataSource;
    m.SzerverNev = db::DataSource::parse(p.dataSource).server;
    m.Szamitogepnev = GepNev().toUpper();
    m.ProgramUtvonal = qEnvironmentVariable("BRENVIK_PROGRAM_DIR");
    m.ProgramVerzio = "3.0.0.1000";
    m.FelhasznaloID = 1;
    m.FelhasznaloTeljesNev = "Rendszergazda";
    RegistryIr(0, "", "Program útvonala", m.ProgramUtvonal);
    DataModule1().MotorFrissites();
    testsupport::DialogGuard dialogs;
    ASSERT_TRUE(AdatbazisMegnyitasVagyLetrehozas(DataModule1().RendszerConnection, sys_, nullptr));
    ASSERT_TRUE(RendszerTablakEllenorzese(nullptr));
    mappa_ = env_->path() + "/mentesek";
    QDir().mkpath(mappa_);
  }
  void TearDown() override {
    for (const QString& d : made_) adopt(d);
    DataModule1().MainConnection.close();
    DataModule1().RendszerConnection.close();
    DataModule1().SzerverConnection.close();
    qunsetenv("BRENVIK_RENDSZER_ADATBAZIS");
    DbTest::TearDown();
  }
  static db::Connection& rc() { return DataModule1().RendszerConnection; }
  QString uniq(const QString& n) { return n + QString::number(QCoreApplication::applicationPid()); }
  // Creates a company through the dialog; returns its id.
  int create(const QString& name) {
    testsupport::DialogGuard dialogs;
    TCegekModForm f;
    f.show();
    f.DBCegekCegnev->setText(name);
    f.MentesActExecute();
    if (f.MentettID > 0) made_ << adatbazis(f.MentettID);
    return f.MentettID;
  }
  // Two companies, "Alfa" and "Beta".
  void ketCeg() {
    alfa_ = create(uniq("Alfa "));
    beta_ = create(uniq("Beta "));
    ASSERT_GT(alfa_, 0);
    ASSERT_GT(beta_, 0);
  }
  QString adatbazis(int id) { return rc().scalar(QString("select ADATBAZIS from CEGEK where ID=%1").arg(id)).toString(); }
  // The company one works in, on MainConnection.
  void openMain(int id) {
    auto p = testsupport::serverParams();
    p.database = adatbazis(id);
    ASSERT_TRUE(DataModule1().MainConnection.open(p));
  }
  std::unique_ptr<db::Connection> open(int id) { return connect(adatbazis(id), "Ceg"); }
  // Every table of a company database that its creation fills or the tests change.
  QByteArray checksum(int id) {
    auto c = open(id);
    return testsupport::tablaChecksum(*c, {"AFAKULCS", "BEALLITASOK", "FIZMOD", "MEGJEGYSABLON", "EMAILSABLON", "UGYFEL"});
  }
  // Another program holding the company's database open, as another workstation's program
  // does, until it is stopped (or destroyed).
  std::unique_ptr<QProcess> masikProgram(int id) {
    auto p = std::make_unique<QProcess>();
    const auto sp = testsupport::serverParams();
    p->start(QCoreApplication::applicationDirPath() + "/brenvik_cegtarto",
             {testsupport::testEngine().name(), sp.dataSource, sp.login, adatbazis(id)});
    EXPECT_TRUE(p->waitForReadyRead(20000)) << p->readAllStandardError().toStdString();
    EXPECT_EQ(p->readLine().trimmed(), "nyitva");
    return p;
  }
  static void leallit(QProcess& p) {
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(20000));
  }
  void reconnectSystem() {
    const auto p = testsupport::serverParams();
    ASSERT_TRUE(AdatbazisKapcsolodas(rc(), p.password, p.login, sys_, p.dataSource, true));
  }
  QString sys_, mappa_;
  QStringList made_;
  int alfa_ = 0, beta_ = 0;
};
