/*
 * Builds the plain parts of a request for TNetAgent: the header text from the request records, the
 * session key, and the MD5 texts used for passwords and boundaries, while Clear overwrites what an
 * exchange leaves behind. PrepareHeader stores the settings and the data block that the
 * compressing and encrypting steps read later, so it runs before them. CreateSessionKey must also
 * run before the encrypting steps, which take their key and IV from FSessionKey.
 */
#include "net/NetAgent.h"

#include "model/Logger.h"
#include "model/Settings.h"
#include "net/CryptoHelpers.h"
#include "platform/AnsiCodePage.h"
#include "platform/Clock.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>

#include <chrono>

namespace {

// A value must not start a line of its own in the header text.
QString SingleLine(QString value)
{
    // Both CR and LF are replaced, so a value such as "a\r\nb" becomes "a  b" and cannot add a
    // name=value line of its own.
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

// A 31-bit draw from a generator reseeded from the high-resolution clock,
// plus the value, taken as a signed 32-bit number.
QString RandomNumberStr(int value)
{
    const auto seed = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    // The clock count is 64-bit; XOR-ing its high half into the low half lets both halves affect
    // the 32-bit seed.
    QRandomGenerator generator(quint32(quint64(seed) ^ (quint64(seed) >> 32)));
    // The draw lies in 0..2^31-1 and the sum wraps in unsigned arithmetic, e.g. a draw of
    // 2147483600 plus 2026 gives 2147485626, which as qint32 is -2147481670.
    const quint32 draw = generator.bounded(quint32(1) << 31);
    return QString::number(qint32(draw + quint32(value)));
}

}  // namespace

TNetAgent::~TNetAgent()
{
    // Runs Clear so the keys and credentials are overwritten even when no exchange called it.
    Clear();
}

void TNetAgent::Clear()
{
    // The header texts hold the login and the password hash, so they are overwritten; the
    // encrypted streams are only emptied.
    WipeBytes(FDataHeader);
    WipeBytes(FCompressedDataHeader);
    FEncryptedDataHeader.clear();
    FData.clear();
    FCompressedData.clear();
    FEncryptedData.clear();
    WipeText(FSessionKey.Key);
    WipeText(FSessionKey.IV);
    FEncryptedSessionKey.clear();
    WipeText(FNetSettings.ProxyUser);
    WipeText(FNetSettings.ProxyPass);
    // Each line is overwritten before the list is emptied, because one line may carry the proxy
    // credentials.
    for (QString &line : FHTTPRequest)
        WipeText(line);  // the proxy authorization line
    FHTTPRequest.clear();
    FHTTPResponseData.clear();
    FHTTPResponse.clear();
}

void TNetAgent::PrepareHeader(const QByteArray &data, const TDataHeader &header, const TNetSettings &settings)
{
    WriteLog(QStringLiteral("Обработка данных заголовка"));
    FNetSettings = settings;
    FData = data;

    // The table order is the line order of the header text. Empty values are skipped, but the
    // numeric fields always give a non-empty number: DataSize 0 gives "0", and proxy_type is -1
    // when no proxy is used.
    const std::pair<const char *, QString> lines[] = {
        {"host_id", header.HostId},
        {"host_name", header.HostName},
        {"host_user", header.HostUser},
        {"host_os", header.HostOS},
        {"file_name", header.FileName},
        {"file_id", header.FileID},
        {"user", header.User},
        {"pass", header.Pass},
        {"data_length", QString::number(header.DataSize)},
        {"data_type", QString::number(header.HTTPDataType)},
        {"ga_user", QString::number(MainWindowInfo)},
        {"proxy_type", QString::number(settings.ProxyUse ? int(settings.ProxyType) : -1)},
    };
    QString text;
    for (const auto &[name, value] : lines) {
        if (!value.isEmpty())
            text += QLatin1String(name) + QLatin1Char('=') + SingleLine(value) + QStringLiteral("\r\n");
    }
    // The old header bytes are overwritten before the new ANSI text replaces them, and the QString
    // copy is overwritten once converted.
    WipeBytes(FDataHeader);
    FDataHeader = platform::toAnsi(text);
    WipeText(text);
    WriteLog(QStringLiteral("Обработка данных заголовка успешно завершена!"));
}

void TNetAgent::CreateSessionKey()
{
    WriteLog(QStringLiteral("Создание сессионного идентификатора"));
    // From the secure generator: a key made from the clock could be guessed.
    // When the generator fails the key stays empty and encryption refuses it.
    FSessionKey.Key = SecureRandomHex(16);
    FSessionKey.IV = SecureRandomHex(8);
}

QString TNetAgent::GetMD5Hash(const QByteArray &text)
{
    // The 16-byte digest becomes 32 upper-case hex characters.
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex().toUpper());
}

QString TNetAgent::GetRandomMD5Hash()
{
    const QDateTime now = platform::clock().localNow();
    const QDate date = now.date();
    const QTime time = now.time();
    // Qt numbers Sunday 7, so the modulo turns it into 0. The eight numbers are joined without
    // separators and hashed.
    const int members[] = {date.year(), date.month(), date.dayOfWeek() % 7, date.day(),
                           time.hour(), time.minute(), time.second(), time.msec()};
    QString numbers;
    for (const int member : members)
        numbers += RandomNumberStr(member);
    return GetMD5Hash(numbers.toLatin1());
}

QString TNetAgent::GetUserPassMD5(const QString &password)
{
    static const QString hexDigits = QStringLiteral("0123456789ABCDEF");
    // Only a 32-character upper-case hex text, the form GetMD5Hash produces, is taken as already
    // hashed and returned unchanged; a lower-case one is hashed again.
    const bool storedForm = password.size() == 32
        && std::all_of(password.begin(), password.end(), [](QChar c) { return hexDigits.contains(c); });
    if (storedForm)
        return password;
    // Any other password is hashed from its ANSI code-page bytes, and those bytes are overwritten
    // afterwards.
    QByteArray bytes = platform::toAnsi(password);
    const QString hash = GetMD5Hash(bytes);
    WipeBytes(bytes);
    return hash;
}
