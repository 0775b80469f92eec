#pragma once
// An empty database of the test engine opened on MainConnection, as a company connection.
#include <gtest/gtest.h>

#include "core/dmunit.h"
#include "tests/support/testenv.h"

class CegesKapcsolatTest : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    name_ = createDatabase();
    DataModule1().MotorFrissites();
    const auto p = testsupport::serverParams();
    ASSERT_TRUE(AdatbazisKapcsolodas(DataModule1().MainConnection, p.password, p.login, name_, p.dataSource, true));
  }
  void TearDown() override {
    DataModule1().MainConnection.close();
    DataModule1().SzerverConnection.close();
    DbTest::TearDown();
  }
  static db::Connection& c() { return DataModule1().MainConnection; }
  QString name_;
};
