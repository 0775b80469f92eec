#pragma once
// Fixture of the mail tests: the SMTP servers of smtpserver.py on loopback (one set for the test
// program), the test CA trusted in place of the system's, and what the servers received.
#include <gtest/gtest.h>

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "tests/support/testenv.h"

namespace testsupport {

class SmtpFixture : public ::testing::Test {
 public:
  // The account that smtpserver.py accepts.
  static QString user() { return QStringLiteral("felhasznalo"); }
  static QString password() { return QStringLiteral("Jelszó-123"); }

  // The servers, for a fixture of its own that needs them too: start them in its
  // SetUpTestSuite, stop them in its TearDownTestSuite and clear the records in its SetUp.
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  static const QString& setupError() { return setupError_; }

 protected:
  void SetUp() override;
  void TearDown() override;

 public:

  // Port of a listener: "plain", "starttls", "implicit", "untrusted", "drop", "silent".
  static int port(const QString& listener);
  // The messages accepted since the test began (smtpserver.py's summary of each) and the AUTH
  // attempts.
  static QList<QJsonObject> messages();
  static QList<QJsonObject> authAttempts();
  static void clearMessages();
  // The decoded text of the first part of the given type ("text/plain", "text/html").
  static QString partText(const QJsonObject& message, const QString& type);
  static QList<QJsonObject> attachmentsOf(const QJsonObject& message);

 protected:
  QString workPath(const QString& name) const { return work_->path() + "/" + name; }

  std::unique_ptr<TempEnv> env_;
  std::unique_ptr<QTemporaryDir> work_;

 private:
  static QString setupError_;
};

}  // namespace testsupport
