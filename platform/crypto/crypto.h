#pragma once
// The published algorithms the program needs from OpenSSL's libcrypto: the digests of the
// tax authority's request signing, AES-128 in ECB mode for its exchange token, and Base64.
// Digests are returned as raw bytes; hexText() writes them the way the authority reads them.
#include <QByteArray>
#include <optional>

namespace crypto {

QByteArray sha256(const QByteArray& data);
QByteArray sha512(const QByteArray& data);
QByteArray sha3_512(const QByteArray& data);

// Capital hexadecimal digits of the bytes (two per byte).
QByteArray hexText(const QByteArray& bytes);

// Decrypts exactly one 16-byte block with a 16-byte key, without padding.
// nullopt when the key or the block is not 16 bytes or the cipher fails.
std::optional<QByteArray> aes128EcbDecryptBlock(const QByteArray& key, const QByteArray& block);

// RFC 4648 standard alphabet with padding, no line breaks.
QByteArray base64Encode(const QByteArray& data);
// Blanks and line breaks are ignored; nullopt for any other character outside the alphabet,
// a length that is not a multiple of four or misplaced padding.
std::optional<QByteArray> base64Decode(const QByteArray& text);

// True when signature is a valid Ed25519 signature of data under the public key (PEM,
// "-----BEGIN PUBLIC KEY-----"). A key that cannot be read or is of another kind never verifies.
bool ed25519Verify(const QByteArray& publicKeyPem, const QByteArray& data, const QByteArray& signature);

}  // namespace crypto
