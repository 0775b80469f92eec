// The helpers' shared frame: arguments, answer file names, proxy settings.
#include <gtest/gtest.h>

#include "helpers/helperframe.h"
#include "platform/process/helperprotocol.h"
#include "platform/settings/settingsstore.h"
#include "tests/support/testenv.h"

using helpers::HelperFrame;

TEST(HelperFrame, ArgumentsByNameWithoutCaseLastOneWins) {
  const helpers::Arguments a = HelperFrame::parseArguments(
      {"file:C:\\data\\a b.xml", "URL:https://a.example/x", "charset:UTF-8", "url:https://b.example/y", "valami",
       "EXTRA:1"});
  EXPECT_EQ(a.value("FILE"), "C:\\data\\a b.xml");  // a value may hold ":"
  EXPECT_EQ(a.value("URL"), "https://b.example/y");
  EXPECT_EQ(a.value("CHARSET"), "UTF-8");
  EXPECT_EQ(a.value(""), "valami");  // no ":" gives an empty name, which no program knows
  EXPECT_EQ(HelperFrame::Cimresz("valami", ':'), "");
  // Without a separator the whole text is the value and the name is empty. TMainForm's function of
  // the same name differs: there "-SQLUSER" without a colon gives an empty value.
  EXPECT_EQ(HelperFrame::Ertekresz("valami", ':'), "valami");
  EXPECT_EQ(HelperFrame::Ertekresz("file:", ':'), "");
}

TEST(HelperFrame, AnswerFileNamedAfterTheInputInItsFolder) {
  // The first match of ext in the file name is replaced by ending, with case respected and the
  // folder left alone: "rel/a.xml.xml" gives "a-ok.xml.xml", and ".xml" in the folder
  // "/data.xml.d" is not touched. An empty answer means that no answer file can be named.
  struct Case {
    const char* input;
    const char* ext;
    const char* ending;
    const char* answer;
  } cases[] = {
      {"/data.xml.d/a.xml", ".xml", "-ok.xml", "/data.xml.d/a-ok.xml"},
      {"rel/a.xml.xml", ".xml", "-ok.xml", "rel/a-ok.xml.xml"},
      {"a.xml", ".xml", "-ok.xml", "a-ok.xml"},
      {"/x/szamla.pdf", ".pdf", "-ok.dat", "/x/szamla-ok.dat"},
      // No extension in the name: the answer would overwrite the input, so there is none.
      {"/x.xml/a.XML", ".xml", "-ok.xml", ""},
      {"/x/a.txt", ".xml", "-ok.xml", ""},
      {"/x/szamla", ".pdf", "-ok.dat", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::helperAnswerPath(c.input, c.ext, c.ending), QString(c.answer)) << c.input;
}

TEST(HelperFrame, ProxySettingsFromTheUserStore) {
  struct Case {
    // Null means that the value is not written at all, unlike the row of blanks, which is stored.
    const char* server;
    const char* port;
    bool basic;
    // Without a host the other fields stay at their defaults, even though port, name and password
    // are stored.
    helpers::ProxyParams expected;
  } cases[] = {
      {nullptr, "8080", true, {}},
      {"   ", "8080", true, {}},  // blanks only: no proxy
      {"proxy.local", "8080", true, {"proxy.local", 8080, "felh", "titok", true}},
      {"proxy.local", "8080", false, {"proxy.local", 8080, "felh", "titok", false}},
      // A port that does not read ends the reading: the host stays, nothing after it is set.
      {"proxy.local", "nyolc", true, {"proxy.local", 0, "", "", false}},
  };
  const QString key = QStringLiteral("Software\\TAXLINK\\Proxy");
  using platform::SettingsStore;
  using platform::Store;
  for (const Case& c : cases) {
    // A new environment for each row, so that no value of the row before can be read.
    testsupport::TempEnv env;
    if (c.server) SettingsStore::write(Store::User, key, "Proxy Server", c.server);
    SettingsStore::write(Store::User, key, "Proxy Port", c.port);
    SettingsStore::write(Store::User, key, "Proxy Username", "felh");
    SettingsStore::write(Store::User, key, "Proxy Password", "titok");
    SettingsStore::write(Store::User, key, "Basic Auth", c.basic ? "1" : "0");
    // The machine store is not the place of the proxy.
    SettingsStore::write(Store::Machine, key, "Proxy Server", "gep.local");
    const helpers::ProxyParams p = HelperFrame::ProxySettings();
    SCOPED_TRACE(c.server ? c.server : "(none)");
    EXPECT_EQ(p.host, c.expected.host);
    EXPECT_EQ(p.port, c.expected.port);
    EXPECT_EQ(p.username, c.expected.username);
    EXPECT_EQ(p.password, c.expected.password);
    EXPECT_EQ(p.basicAuthentication, c.expected.basicAuthentication);
  }
}

TEST(HelperFrame, GetRegFuggoReadsEitherStoreWithDefault) {
  testsupport::TempEnv env;
  // Both stores get the same key and name with different values, so the result tells which one was
  // read: false is the machine, true the user.
  platform::SettingsStore::write(platform::Store::Machine, "Software\\TAXLINK\\Beallitas", "Ertek", "gep");
  platform::SettingsStore::write(platform::Store::User, "Software\\TAXLINK\\Beallitas", "Ertek", "felhasznalo");
  // A backslash at the end of the key is accepted.
  EXPECT_EQ(HelperFrame::GetRegFuggo(false, "Beallitas\\", "alap", "Ertek"), "gep");
  EXPECT_EQ(HelperFrame::GetRegFuggo(true, "Beallitas", "alap", "Ertek"), "felhasznalo");
  // An absent value and, below, an absent key both give the default.
  EXPECT_EQ(HelperFrame::GetRegFuggo(true, "Beallitas", "alap", "Nincs"), "alap");
  EXPECT_EQ(HelperFrame::GetRegFuggo(true, "Nincs", "alap", "Ertek"), "alap");
}
