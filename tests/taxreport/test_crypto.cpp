// The crypto layer against values computed independently (Python's hashlib and cryptography).
#include <gtest/gtest.h>

#include "platform/crypto/crypto.h"

namespace {

// The digests are compared as text, so these values also fix that hexText writes upper-case
// letters.
TEST(Crypto, DigestsOfKnownInput) {
  EXPECT_EQ(crypto::hexText(crypto::sha256("abc")),
            "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
  EXPECT_EQ(crypto::hexText(crypto::sha512("abc")),
            "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A2192992A274FC1A836BA3C23A3FEEBBD454D442364"
            "3CE80E2A9AC94FA54CA49F");
  EXPECT_EQ(crypto::hexText(crypto::sha3_512("abc")),
            "B751850B1A57168A5693CD924B6B096E08F621827444F70D884F5D0240D2712E10E116E9192AF3C91A7EC57647E3934057340B4CF4"
            "08D5A56592F8274EEC53F0");
}

TEST(Crypto, AesBlockDecryptAndItsLimits) {
  // The key is these 16 characters themselves, not the 8 bytes they would spell as hex digits.
  const QByteArray kulcs = "FA8D0C6B4E2A9F31";
  const QByteArray titkos = QByteArray::fromHex("D7F2D59758AF66CB1A031FCC9DAE6971");
  // The placeholder "?" turns a refusal into an ordinary mismatch instead of an access to an empty
  // optional.
  EXPECT_EQ(crypto::aes128EcbDecryptBlock(kulcs, titkos).value_or("?"), "0123456789abcdef");
  EXPECT_FALSE(crypto::aes128EcbDecryptBlock("short", titkos));
  EXPECT_FALSE(crypto::aes128EcbDecryptBlock(kulcs, titkos.left(15)));
}

TEST(Crypto, Base64RoundTripAndRefusals) {
  // Lengths 0 to 4 cover each padding case: "a" ends in two equals signs, "ab" in one, "abc" in
  // none. The last sample holds a zero byte, so its length is given explicitly.
  for (const QByteArray& b : {QByteArray(), QByteArray("a"), QByteArray("ab"), QByteArray("abc"), QByteArray("abcd"),
                              QByteArray("\x00\xff\x10", 3)}) {
    const QByteArray e = crypto::base64Encode(b);
    EXPECT_EQ(e, b.toBase64()) << b.toHex().constData();
    EXPECT_EQ(crypto::base64Decode(e).value_or("?"), b) << e.constData();
  }
  EXPECT_EQ(crypto::base64Decode("YW\r\nJj").value_or("?"), "abc");  // line breaks are ignored
  EXPECT_FALSE(crypto::base64Decode("YWJ"));                         // not a multiple of four
  EXPECT_FALSE(crypto::base64Decode("YW=j"));                        // padding inside
  EXPECT_FALSE(crypto::base64Decode("YW*j"));
  // A single character carries 6 bits, less than one byte, so three padding signs cannot be right.
  EXPECT_FALSE(crypto::base64Decode("Y==="));
}

}  // namespace
