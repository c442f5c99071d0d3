/*
 * Draws secure random bytes, overwrites secrets before their memory is released, and runs
 * AES-256-CBC in place through OpenSSL's EVP interface. Both cipher directions share one helper,
 * which checks the key, IV and data size before any cipher work. The random helper wipes its raw
 * bytes once they have been turned into hex text.
 */
#include "net/CryptoHelpers.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

QString SecureRandomHex(int byteCount)
{
    // Each byte gives two hex characters, so 16 bytes make a 32-character text.
    QByteArray random(byteCount, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(random.data()), byteCount) != 1)
        return {};
    const QString hex = QString::fromLatin1(random.toHex().toUpper());
    WipeBytes(random);
    return hex;
}

void WipeBytes(QByteArray &bytes)
{
    // data() detaches a shared buffer, so only this copy is overwritten.
    if (!bytes.isEmpty())
        OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
    bytes.clear();
}

void WipeText(QString &text)
{
    // QString counts UTF-16 units, so the byte count is size times sizeof(QChar). As with the
    // bytes, data() detaches a shared buffer first.
    if (!text.isEmpty())
        OPENSSL_cleanse(text.data(), size_t(text.size()) * sizeof(QChar));
    text.clear();
}

namespace {

// AES-256-CBC without padding, in place, in either direction.
bool aes256CbcInPlace(QByteArray &data, const QByteArray &key, const QByteArray &iv, bool encrypt)
{
    constexpr int BlockSize = 16;
    // Padding is turned off, so only whole blocks can be processed: 33 bytes are refused and 32
    // are accepted.
    if (key.size() != 32 || iv.size() != BlockSize || data.size() % BlockSize != 0)
        return false;
    // Empty data is a valid multiple of the block size and needs no cipher context at all.
    if (data.isEmpty())
        return true;
    // Freeing the context wipes the expanded key.
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> cipher(EVP_CIPHER_CTX_new(),
                                                                                  &EVP_CIPHER_CTX_free);
    if (!cipher)
        return false;
    const auto *keyBytes = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *ivBytes = reinterpret_cast<const unsigned char *>(iv.constData());
    if (EVP_CipherInit_ex(cipher.get(), EVP_aes_256_cbc(), nullptr, keyBytes, ivBytes, encrypt ? 1 : 0) != 1
        || EVP_CIPHER_CTX_set_padding(cipher.get(), 0) != 1)
        return false;
    auto *bytes = reinterpret_cast<unsigned char *>(data.data());
    int written = 0;
    int finalWritten = 0;
    // Input and output are the same buffer. Success requires that Update and Final together wrote
    // exactly as many bytes as came in.
    if (EVP_CipherUpdate(cipher.get(), bytes, &written, bytes, int(data.size())) != 1
        || EVP_CipherFinal_ex(cipher.get(), bytes + written, &finalWritten) != 1)
        return false;
    return written + finalWritten == data.size();
}

}  // namespace

bool Aes256CbcEncryptInPlace(QByteArray &data, const QByteArray &key, const QByteArray &iv)
{
    return aes256CbcInPlace(data, key, iv, true);
}

bool Aes256CbcDecryptInPlace(QByteArray &data, const QByteArray &key, const QByteArray &iv)
{
    return aes256CbcInPlace(data, key, iv, false);
}
