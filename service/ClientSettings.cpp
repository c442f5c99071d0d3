#include "ClientSettings.h"

#include "OwnerOnlyFile.h"
#include "ServiceAccount.h"
#include "ServiceKeys.h"

#include "model/IniFile.h"
#include "net/CryptoHelpers.h"

#include <QRegularExpression>

namespace {

// A host as the program's request names it: with the port unless it is
// HTTP's own, so that an HTTP proxy reaches the service too.
QString HostWithPort(quint16 port)
{
    const QString host = QStringLiteral("127.0.0.1");
    return port == 80 ? host : host + QLatin1Char(':') + QString::number(port);
}

// A value as the program's settings reader gives it back whole: quoted
// where a comma would make a list of it, a semicolon end it, or a quote or
// backslash change it; a leading "@" doubled.
QString ReadableValue(const QString &value)
{
    static const QRegularExpression special(QStringLiteral("[,;\"\\\\]"));
    QString text = value.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + value : value;
    if (!text.contains(special))
        return text;
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace

bool WriteClientSettings(const QString &path, const QList<quint16> &ports, const ServiceAccount &account,
                         const ServiceKeys &keys, QString &error)
{
    const QString section = QStringLiteral("Service");
    const quint16 internetPort = ports.value(1, ports.first());
    TIniFile settings(path);
    if (settings.Unreadable()) {
        error = QStringLiteral("cannot read %1 (%2); it is left as it is").arg(path, settings.ReadError());
        return false;
    }
    settings.WriteString(section, QStringLiteral("InternetServiceHost"), HostWithPort(internetPort));
    settings.WriteInteger(section, QStringLiteral("InternetServicePort"), internetPort);
    settings.WriteString(section, QStringLiteral("LocalServiceHost"), QStringLiteral("127.0.0.1"));
    settings.WriteInteger(section, QStringLiteral("LocalServicePort"), ports.first());
    settings.WriteString(section, QStringLiteral("LocalServiceLogin"), ReadableValue(account.Login));
    settings.WriteString(section, QStringLiteral("LocalServicePassword"), ReadableValue(account.Password));
    settings.WriteString(section, QStringLiteral("ServicePublicKey"), keys.PublicKeyBlobBase64());
    QByteArray text = settings.Text();
    const bool written = ReplaceOwnerOnlyFile(path, text);
    WipeBytes(text);
    if (!written)
        error = QStringLiteral("cannot write ") + path;
    return written;
}
