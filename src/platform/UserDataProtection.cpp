#include "platform/UserDataProtection.h"

#include "platform/FileLock.h"
#include "platform/SystemPaths.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace platform {
namespace {

const QString ProtectedMarker = QStringLiteral("protected:");
constexpr int KeySize = 32;
constexpr int NonceSize = 12;
constexpr int TagSize = 16;
// Readable and writable by the user alone from the start.
const WholeFileForm KeyFileForm{S_IRUSR | S_IWUSR, ".tervalin-"};
// How long a use waits for another that is making the key.
constexpr int KeyMakingWaitMilliseconds = 10000;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Overwrites key material before its memory is given back.
struct WipedBytes {
    QByteArray bytes;
    ~WipedBytes()
    {
        if (!bytes.isEmpty())
            OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
    }
};

QString keyFilePath()
{
    const QString base = xdgConfigHome();
    return base.isEmpty() ? QString() : base + QStringLiteral("/Tervalin/user.key");
}

bool readKey(const QString &path, QByteArray &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    key = file.read(KeySize + 1);
    return key.size() == KeySize;
}

// What the key file's name holds. A key takes the name only once whole, so a
// file of another size never was one.
enum class KeyFileState {
    Missing,
    NoKey,
    MayBeKey,  // read to know: a file of a key's size, a link, one that cannot be looked at
};

KeyFileState keyFileState(const QString &path)
{
    struct stat named {};
    if (::lstat(QFile::encodeName(path).constData(), &named) != 0)
        return errno == ENOENT ? KeyFileState::Missing : KeyFileState::MayBeKey;
    return S_ISREG(named.st_mode) && named.st_size != KeySize ? KeyFileState::NoKey : KeyFileState::MayBeKey;
}

// The user's key, made when there is none yet. A key file that may hold a
// key but cannot be read is never replaced: what it protects would be lost.
bool userKey(bool create, QByteArray &key)
{
    const QString path = keyFilePath();
    if (path.isEmpty())
        return false;
    if (!create || keyFileState(path) == KeyFileState::MayBeKey)
        return readKey(path, key);
    QDir().mkpath(QFileInfo(path).path());
    // One use at a time makes the key, so that a file found holding no key
    // is still that file when it is removed.
    FileLock making(path + QStringLiteral(".lock"));
    if (!making.tryLock(KeyMakingWaitMilliseconds))
        return false;
    removeWriteLeftovers(path, KeyFileForm.leftoverMark);
    switch (keyFileState(path)) {
    case KeyFileState::MayBeKey:
        return readKey(path, key);  // made by another use meanwhile
    case KeyFileState::NoKey:
        if (::unlink(QFile::encodeName(path).constData()) != 0)
            return false;
        break;
    case KeyFileState::Missing:
        break;
    }
    key.resize(KeySize);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), KeySize) != 1)
        return false;
    // A program that takes no lock may have made one meanwhile.
    return writeWholeFile(path, key, KeyFileForm) || readKey(path, key);
}

const unsigned char *bytesOf(const QByteArray &bytes)
{
    return reinterpret_cast<const unsigned char *>(bytes.constData());
}

}  // namespace

QString protectForUser(const QString &secret)
{
    WipedBytes key;
    if (!userKey(true, key.bytes))
        return QString();
    QByteArray nonce(NonceSize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(nonce.data()), NonceSize) != 1)
        return QString();
    WipedBytes plain{secret.toUtf8()};
    QByteArray cipherText(plain.bytes.size(), '\0');
    QByteArray tag(TagSize, '\0');

    const CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int written = 0;
    int finalWritten = 0;
    if (!context
        || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, bytesOf(key.bytes), bytesOf(nonce)) != 1
        || EVP_EncryptUpdate(context.get(), reinterpret_cast<unsigned char *>(cipherText.data()), &written,
                             bytesOf(plain.bytes), int(plain.bytes.size()))
               != 1
        || EVP_EncryptFinal_ex(context.get(), reinterpret_cast<unsigned char *>(cipherText.data()) + written,
                               &finalWritten)
               != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, TagSize, tag.data()) != 1)
        return QString();
    return ProtectedMarker + QString::fromLatin1((nonce + cipherText + tag).toBase64());
}

bool isProtectedForUser(const QString &stored)
{
    return stored.startsWith(ProtectedMarker);
}

bool unprotectForUser(const QString &stored, QString &secret)
{
    if (!isProtectedForUser(stored))
        return false;
    const QByteArray packed = QByteArray::fromBase64(stored.mid(ProtectedMarker.size()).toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    WipedBytes key;
    if (packed.size() < NonceSize + TagSize || !userKey(false, key.bytes))
        return false;
    const QByteArray nonce = packed.left(NonceSize);
    const QByteArray cipherText = packed.mid(NonceSize, packed.size() - NonceSize - TagSize);
    QByteArray tag = packed.right(TagSize);
    WipedBytes plain{QByteArray(cipherText.size(), '\0')};

    const CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int written = 0;
    int finalWritten = 0;
    if (!context
        || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, bytesOf(key.bytes), bytesOf(nonce)) != 1
        || EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char *>(plain.bytes.data()), &written,
                             bytesOf(cipherText), int(cipherText.size()))
               != 1
        || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, TagSize, tag.data()) != 1
        || EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char *>(plain.bytes.data()) + written,
                               &finalWritten)
               != 1)
        return false;
    secret = QString::fromUtf8(plain.bytes.constData(), written + finalWritten);
    return true;
}

}  // namespace platform
