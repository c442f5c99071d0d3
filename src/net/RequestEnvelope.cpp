// The steps of TNetAgent that seal a prepared request: compression, AES,
// wrapping the session key with the service's RSA key, and the multipart
// HTTP request text.

#include "net/NetAgent.h"

#include "model/Common.h"
#include "model/Logger.h"
#include "model/Settings.h"
#include "net/CryptoHelpers.h"
#include "net/ExchangeTexts.h"
#include "platform/AnsiCodePage.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <memory>

namespace {

// The header steps, both compression and encryption, share HeaderError, so the box does not tell
// which of them failed.
const QString DataPrepareError = QStringLiteral("Возникли проблемы при подготовке данных для отправки на сервер!") + StopLine;
const QString HeaderError = QStringLiteral("Возникли проблемы при обработке заголовочных данных для отправки на сервер!") + StopLine;
const QString DataEncryptError = QStringLiteral("Возникли проблемы при обработке данных для отправки на сервер!") + StopLine;

using PKeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using PKeyCtxPtr = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;

// For example, "datablock2" gives Content-Disposition: form-data; name="datablock2".
QString DispositionLine(const char *name)
{
    return QStringLiteral("Content-Disposition: form-data; name=\"%1\"").arg(QLatin1String(name));
}

}  // namespace

bool TNetAgent::CompressData()
{
    WriteLog(QStringLiteral("Подготовка данных к отправке №1"));
    // Emptied first so the stream holds only this request's output.
    FCompressedData.clear();
    if (CompressStream(FData, FCompressedData))
        return true;
    ShowError(DataPrepareError);
    return false;
}

bool TNetAgent::CompressDataHeader()
{
    WriteLog(QStringLiteral("Подготовка заголовка отправке №1"));
    // Overwritten rather than only cleared, since it still holds the compressed header with the
    // credentials.
    WipeBytes(FCompressedDataHeader);
    if (CompressStream(FDataHeader, FCompressedDataHeader))
        return true;
    ShowError(HeaderError);
    return false;
}

bool TNetAgent::EncryptStream(const QByteArray &source, QByteArray &dest) const
{
    constexpr qsizetype BlockSize = 16;
    // Rounds up to whole 16-byte blocks: 37 bytes become 48 with 11 zeros appended, 32 stays 32,
    // and an empty source appends nothing.
    const qsizetype padded = (source.size() + BlockSize - 1) / BlockSize * BlockSize;
    dest = source;
    dest.append(padded - source.size(), '\0');
    // The Latin-1 copies of the key and IV are overwritten whether or not the encryption succeeds.
    QByteArray key = FSessionKey.Key.toLatin1();
    QByteArray iv = FSessionKey.IV.toLatin1();
    const bool encrypted = Aes256CbcEncryptInPlace(dest, key, iv);
    WipeBytes(key);
    WipeBytes(iv);
    return encrypted;
}

bool TNetAgent::EncryptData()
{
    WriteLog(QStringLiteral("Подготовка данных к отправке №2"));
    // Reads FCompressedData and FSessionKey, so CompressData and CreateSessionKey must have run
    // first.
    if (EncryptStream(FCompressedData, FEncryptedData))
        return true;
    ShowError(DataEncryptError);
    return false;
}

bool TNetAgent::EncryptDataHeader()
{
    WriteLog(QStringLiteral("Подготовка заголовка к отправке №2"));
    if (EncryptStream(FCompressedDataHeader, FEncryptedDataHeader))
        return true;
    ShowError(HeaderError);
    return false;
}

QString TNetAgent::GetCryptoAPIErrorName()
{
    // OpenSSL's reason for the failure that stopped the step.
    const char *reason = ERR_reason_error_string(ERR_peek_last_error());
    // OpenSSL gives no reason text when the queue is empty or the code is unknown; the fixed text
    // is used then.
    return reason ? QString::fromLatin1(reason) : QStringLiteral("Unknown Windows CryptoAPI error!");
}

bool TNetAgent::EncryptSessionKey()
{
    WriteLog(QStringLiteral("Обработка сессионого идентификатора"));
    // Empties the OpenSSL error queue so GetCryptoAPIErrorName reports a failure of this step, not
    // an earlier one.
    ERR_clear_error();
    // The blob is parsed from this member. When a stage fails, the member keeps the blob rather
    // than a wrapped key, and the method returns false.
    FEncryptedSessionKey = QByteArray::fromBase64(ServicePublicKey.toLatin1());
    // The wrapped plain text is Key, a bar, then IV, e.g. "K|V".
    QByteArray plain = (FSessionKey.Key + QLatin1Char('|') + FSessionKey.IV).toLatin1();

    // The service's key is a Windows public-key blob.
    const QString stage = [&]() -> QString {
        const auto *blob = reinterpret_cast<const unsigned char *>(FEncryptedSessionKey.constData());
        // PKeyPtr frees the key on every return path of the lambda; a blob that is not an RSA key
        // fails here.
        const PKeyPtr key(b2i_PublicKey(&blob, long(FEncryptedSessionKey.size())), &EVP_PKEY_free);
        // Each failure returns a stage label, and an empty text means every stage passed.
        if (!key || !EVP_PKEY_is_a(key.get(), "RSA"))
            return QStringLiteral("Error of CryptImportKey: ");
        const PKeyCtxPtr context(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr), &EVP_PKEY_CTX_free);
        // PKCS#1 v1.5 padding.
        if (!context || EVP_PKEY_encrypt_init(context.get()) != 1
            || EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1)
            return QStringLiteral("Error in AcquireContext: ");
        const auto *input = reinterpret_cast<const unsigned char *>(plain.constData());
        size_t size = 0;
        // With a null output the call only reports the largest possible size. The second call
        // writes the bytes and sets size to the real length, which is why the buffer is resized
        // afterwards.
        if (EVP_PKEY_encrypt(context.get(), nullptr, &size, input, size_t(plain.size())) != 1)
            return QStringLiteral("Error of CryptEncrypt1: ");
        QByteArray wrapped(qsizetype(size), '\0');
        if (EVP_PKEY_encrypt(context.get(), reinterpret_cast<unsigned char *>(wrapped.data()), &size, input,
                             size_t(plain.size()))
            != 1)
            return QStringLiteral("Error of CryptEncrypt2: ");
        wrapped.resize(qsizetype(size));
        // Sent least significant byte first, as the service expects.
        std::reverse(wrapped.begin(), wrapped.end());
        FEncryptedSessionKey = wrapped;
        return {};
    }();
    // The plain key text is overwritten on both paths, before any error box is shown.
    WipeBytes(plain);
    if (!stage.isEmpty()) {
        ShowError(QStringLiteral("Возникла ошибка при обработке сессионого идентификатора. ") + stage
                  + GetCryptoAPIErrorName());
        return false;
    }
    WriteLog(QStringLiteral("Обработка сессионого идентификатора завершилась успешно!"));
    return true;
}

void TNetAgent::CreateHTTPRequest()
{
    WriteLog(QStringLiteral("Создание запроса к серверу"));
    // When the secure generator fails, the boundary comes from the time-based MD5 instead.
    QString boundary = SecureRandomHex(16);
    if (boundary.isEmpty())
        boundary = GetRandomMD5Hash();  // a boundary need not be secret, only unique
    const QString separator = QStringLiteral("--") + boundary;
    const QStringList body = {
        separator,
        DispositionLine("datablock1"),
        QString(),
        QString::fromLatin1(FEncryptedSessionKey.toBase64()),
        separator,
        DispositionLine("datablock2"),
        QString(),
        QString::fromLatin1(FEncryptedDataHeader.toBase64()),
        separator,
        DispositionLine("datablock3"),
        QString(),
        QString::fromLatin1(FEncryptedData.toBase64()),
        separator + QStringLiteral("--"),
        QString(),
    };
    // Every body line counts its characters plus 2 for CR LF, the closing empty line too, e.g.
    // "--abc" counts 7. This equals the byte count because every body line is ASCII.
    qsizetype contentLength = 0;
    for (const QString &line : body)
        contentLength += line.size() + 2;

    QStringList head = {
        QStringLiteral("POST http://") + InternetServiceHost + QStringLiteral("/dxf_getfile.php HTTP/1.0"),
        QStringLiteral("Host: ") + InternetServiceHost,
        QStringLiteral("User-Agent: Tervalin client module"),
        QStringLiteral("Content-Type: multipart/form-data; boundary=") + boundary,
        QStringLiteral("Cache-Control: no-cash"),
        QStringLiteral("Pragma: no-cache"),
        QStringLiteral("Content-Length: ") + QString::number(contentLength),
        QStringLiteral("Connection: close"),
    };
    // The same test as IsHttpProxyRoute plus the authorization flag; a SOCKS5 route or a direct
    // one never gets this line.
    if (FNetSettings.ProxyUse && FNetSettings.ProxyType == TProxyType::Http && FNetSettings.ProxyUseAuth) {
        WriteLog(QStringLiteral("Применение настроек авторизации пользователя для HTTP-прокси"));
        QByteArray user = platform::toAnsi(FNetSettings.ProxyUser);
        QByteArray pass = platform::toAnsi(FNetSettings.ProxyPass);
        // Basic form: ANSI user, a colon and the password, in Base64, e.g. "a:b" gives "YTpi".
        QByteArray credentials = user + ':' + pass;
        QByteArray encoded = credentials.toBase64();
        head.append(QStringLiteral("Proxy-Authorization: Basic ") + QString::fromLatin1(encoded));
        // Every intermediate copy of the credentials is overwritten once the header line is built.
        for (QByteArray *secret : {&user, &pass, &credentials, &encoded})
            WipeBytes(*secret);
    }
    // The empty line ends the head, and the body follows it.
    head.append(QString());

    // The previous request may hold the proxy authorization line, so its lines are overwritten
    // before replacement.
    for (QString &line : FHTTPRequest)
        WipeText(line);
    FHTTPRequest = head + body;
    WriteLog(QStringLiteral("Создание запроса к серверу успешно завершено!"));
}
