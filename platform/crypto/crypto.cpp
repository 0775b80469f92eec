/*
 * Wraps libcrypto calls for digests, single-block decryption, Base64 and signature checks in
 * functions that take and return QByteArray. The functions share no state and can be called in any
 * order. OpenSSL objects are held by unique_ptr, so an early return frees them too. Failure shows
 * in the result: an empty array from a digest, nullopt from decrypting or decoding, false from
 * verifying.
 */
#include "platform/crypto/crypto.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace crypto {

namespace {

// An empty result can only mean failure, since these digests have a fixed length above zero even
// for empty data.
QByteArray digest(const EVP_MD* md, const QByteArray& data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(data.constData(), size_t(data.size()), out, &len, md, nullptr) != 1) return {};
  return QByteArray(reinterpret_cast<const char*>(out), int(len));
}

struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

}  // namespace

QByteArray sha256(const QByteArray& data) { return digest(EVP_sha256(), data); }
QByteArray sha512(const QByteArray& data) { return digest(EVP_sha512(), data); }
QByteArray sha3_512(const QByteArray& data) { return digest(EVP_sha3_512(), data); }

QByteArray hexText(const QByteArray& bytes) { return bytes.toHex().toUpper(); }

std::optional<QByteArray> aes128EcbDecryptBlock(const QByteArray& key, const QByteArray& block) {
  if (key.size() != 16 || block.size() != 16) return std::nullopt;
  std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return std::nullopt;
  const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
  if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, k, nullptr) != 1) return std::nullopt;
  // Padding is on by default in OpenSSL; the final step would then check and strip padding bytes,
  // and a bare 16-byte block would fail or come out shorter.
  EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
  // Room for the input plus one more block, the most that EVP_DecryptUpdate may write.
  unsigned char out[32];
  int len = 0;
  int fin = 0;
  if (EVP_DecryptUpdate(ctx.get(), out, &len, reinterpret_cast<const unsigned char*>(block.constData()), 16) != 1)
    return std::nullopt;
  if (EVP_DecryptFinal_ex(ctx.get(), out + len, &fin) != 1) return std::nullopt;
  if (len + fin != 16) return std::nullopt;
  return QByteArray(reinterpret_cast<const char*>(out), 16);
}

QByteArray base64Encode(const QByteArray& data) {
  if (data.isEmpty()) return {};
  // Each started group of three bytes takes four characters, and EVP_EncodeBlock adds a NUL, hence
  // the extra byte. Five bytes need 8 + 1; the truncate below drops the NUL.
  QByteArray out(4 * ((data.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()));
  out.truncate(n);
  return out;
}

std::optional<QByteArray> base64Decode(const QByteArray& text) {
  QByteArray in;
  in.reserve(text.size());
  for (char c : text)
    if (c != ' ' && c != '\r' && c != '\n' && c != '\t') in += c;
  if (in.isEmpty()) return QByteArray();
  if (in.size() % 4 != 0) return std::nullopt;
  // Padding only at the very end, at most two characters.
  int pad = 0;
  while (pad < 2 && in.at(in.size() - 1 - pad) == '=') ++pad;
  // An "=" outside the counted padding fails this test: in "A===" pad stops at 2, and the "=" at
  // index 1 is refused.
  for (int i = 0; i < in.size() - pad; ++i) {
    const char c = in.at(i);
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    if (!ok) return std::nullopt;
  }
  QByteArray out(3 * (in.size() / 4) + 1, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(in.constData()), int(in.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock counts padding as zero bytes, so they are taken off here: "QUI=" decodes to 3
  // bytes, less 1, which leaves "AB".
  out.truncate(n - pad);
  return out;
}

bool ed25519Verify(const QByteArray& publicKeyPem, const QByteArray& data, const QByteArray& signature) {
  if (signature.size() != 64) return false;
  // The BIO reads the caller's bytes in place without copying them, so publicKeyPem must stay
  // unchanged until the key is parsed.
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(publicKeyPem.constData(), int(publicKeyPem.size())),
                                                &BIO_free);
  if (!bio) return false;
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr),
                                                          &EVP_PKEY_free);
  if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) return false;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  // No digest is named because Ed25519 does its own hashing; it also works only with the one-shot
  // EVP_DigestVerify, not with piecewise updates.
  if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
  // The call can return 0 or a negative value on failure, so the result is compared with 1 and not
  // used as a truth value.
  return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()), size_t(signature.size()),
                          reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size())) == 1;
}

}  // namespace crypto
