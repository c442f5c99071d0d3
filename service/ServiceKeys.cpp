/*
 * Holds one RSA private key, read from a PEM file or generated and written there when the file is
 * absent, and uses it to give the public key as a Base64 blob and to unwrap session keys.
 * LoadOrCreate must succeed before the other two methods; without a key they give an empty string
 * or false.
 */
#include "ServiceKeys.h"

#include "OwnerOnlyFile.h"

#include <QFile>
#include <QFileInfo>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <algorithm>

namespace {

constexpr int KeyBits = 2048;

using BioPtr = std::unique_ptr<BIO, decltype(&BIO_free)>;
using PKeyCtxPtr = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;

// The result is a copy: the memory BIO keeps owning its buffer, so the copy must be taken before
// the BIO is freed.
QByteArray BioBytes(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, qsizetype(size));
}

}  // namespace

ServiceKeys::ServiceKeys()
    : FKey(nullptr, &EVP_PKEY_free)
{
}

ServiceKeys::~ServiceKeys() = default;

bool ServiceKeys::LoadOrCreate(const QString &privateKeyPath, QString &error)
{
    if (!QFileInfo::exists(privateKeyPath)) {
        FKey.reset(EVP_RSA_gen(KeyBits));
        const BioPtr pem(BIO_new(BIO_s_mem()), &BIO_free);
        // The PEM is written without a cipher or passphrase, so the owner-only file mode is all
        // that guards it.
        if (!FKey || !pem || PEM_write_bio_PrivateKey(pem.get(), FKey.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
            error = QStringLiteral("cannot generate the RSA key pair");
            return false;
        }
        QByteArray bytes = BioBytes(pem.get());
        const bool written = WriteOwnerOnlyFile(privateKeyPath, bytes);
        // The PEM copy is zeroed whether or not it was written; the new key stays in FKey, so it
        // can be used at once without reading the file back.
        bytes.fill('\0');
        if (!written) {
            error = QStringLiteral("cannot write the private key to ") + privateKeyPath;
            return false;
        }
        return true;
    }
    QFile file(privateKeyPath);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read the private key ") + privateKeyPath;
        return false;
    }
    QByteArray bytes = file.readAll();
    // BIO_new_mem_buf reads bytes in place, so the buffer is zeroed only after
    // PEM_read_bio_PrivateKey has parsed it.
    const BioPtr pem(BIO_new_mem_buf(bytes.constData(), int(bytes.size())), &BIO_free);
    FKey.reset(pem ? PEM_read_bio_PrivateKey(pem.get(), nullptr, nullptr, nullptr) : nullptr);
    bytes.fill('\0');
    // A readable key of another type is refused, and FKey is cleared so later calls see no key at
    // all.
    if (!FKey || !EVP_PKEY_is_a(FKey.get(), "RSA")) {
        FKey.reset();
        error = QStringLiteral("no RSA private key in ") + privateKeyPath;
        return false;
    }
    return true;
}

QString ServiceKeys::PublicKeyBlobBase64() const
{
    const BioPtr blob(BIO_new(BIO_s_mem()), &BIO_free);
    if (!FKey || !blob || i2b_PublicKey_bio(blob.get(), FKey.get()) <= 0)
        return {};
    return QString::fromLatin1(BioBytes(blob.get()).toBase64());
}

bool ServiceKeys::Unwrap(const QByteArray &wrapped, QByteArray &plain) const
{
    // The input must be exactly the modulus length, 256 bytes for a 2048-bit key; any other size
    // fails before decryption.
    if (!FKey || wrapped.size() != EVP_PKEY_get_size(FKey.get()))
        return false;
    QByteArray bigEndian = wrapped;
    // The sender gives the number least significant byte first, while OpenSSL reads it most
    // significant byte first.
    std::reverse(bigEndian.begin(), bigEndian.end());
    const PKeyCtxPtr context(EVP_PKEY_CTX_new_from_pkey(nullptr, FKey.get(), nullptr), &EVP_PKEY_CTX_free);
    if (!context || EVP_PKEY_decrypt_init(context.get()) != 1
        || EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1)
        return false;
    const auto *input = reinterpret_cast<const unsigned char *>(bigEndian.constData());
    size_t size = 0;
    // The first call, with no output buffer, gives only an upper bound; the second writes the text
    // and sets size to its real length, which the resize below trims to.
    if (EVP_PKEY_decrypt(context.get(), nullptr, &size, input, size_t(bigEndian.size())) != 1)
        return false;
    plain.resize(qsizetype(size));
    if (EVP_PKEY_decrypt(context.get(), reinterpret_cast<unsigned char *>(plain.data()), &size, input,
                         size_t(bigEndian.size()))
        != 1) {
        // On failure plain is left empty.
        plain.clear();
        return false;
    }
    plain.resize(qsizetype(size));
    return true;
}
