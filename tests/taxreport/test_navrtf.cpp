// The visible text of rich-text remarks.
#include <gtest/gtest.h>

#include "taxreport/navbelso.h"

namespace {

TEST(NavRtf, VisibleTextWithoutFormattingCodes) {
  const struct {
    const char* rtf;
    QString szoveg;
  } esetek[] = {
      {"Nem formázott szöveg\r\nkét sorban", "Nem formázott szöveg\r\nkét sorban"},
      {R"({\rtf1\ansi\ansicpg1250\deff0{\fonttbl{\f0\fnil Arial;}}{\colortbl ;\red255\green0\blue0;})"
       R"({\*\generator Riched20;}\viewkind4\uc1\pard\cf1\b\f0\fs20 P\'e9nzforgalmi\b0  elsz\'e1mol\'e1s\par)"
       "\r\n" R"(m\'e1sodik \u337?r sor\par})",
       QString::fromUtf8("Pénzforgalmi elszámolás\nmásodik őr sor")},
      {R"({\rtf1{\*\unknown rejtett}a\{b\}\\c\tab d\~e{\pict 0123abc}f})", "a{b}\\c d ef"},
      {R"({\rtf1\uc0 \u8364 \u-10179\u-8704 x})", QString::fromUtf16(u"€\U0001F600x")},
  };
  for (const auto& e : esetek) EXPECT_EQ(navbelso::RTFSzovegbol(QString::fromUtf8(e.rtf)), e.szoveg) << e.rtf;
}

}  // namespace
