/*
 * Builds the connection settings of one request from the program settings: the service address and
 * port chosen by the network mode, and the proxy fields.
 */
#include "net/ServiceRoute.h"

#include "model/Settings.h"

namespace {

// Splits "host:port"; a host without a valid port keeps the given one.
void SetServer(TNetSettings &settings, const QString &host, quint16 port)
{
    settings.Server = host;
    settings.Port = port;
    const qsizetype colon = host.indexOf(QLatin1Char(':'));
    // A colon at position 0 or no colon keeps the whole text as the host. "host:0" or "host:x"
    // stays the server with the given port, while "host:8080" splits.
    if (colon <= 0)
        return;
    bool ok = false;
    const uint named = host.mid(colon + 1).toUInt(&ok);
    if (ok && named >= 1 && named <= 65535) {
        settings.Server = host.left(colon);
        settings.Port = quint16(named);
    }
}

}  // namespace

TNetSettings RequestNetSettings()
{
    TNetSettings settings;
    SetServer(settings, WANMode ? InternetServiceHost : LocalServiceHost,
              WANMode ? InternetServicePort : LocalServicePort);
    // The local network is always reached directly.
    settings.ProxyUse = UseProxy && WANMode;
    settings.ProxyType = ProxyType;
    settings.ProxyServer = ProxyHost;
    // Keeps the low 16 bits, e.g. 65616 becomes 80.
    settings.ProxyPort = quint16(ProxyPort & 0xFFFF);
    settings.ProxyUseAuth = ProxyUseAuth;
    settings.ProxyUser = ProxyUser;
    settings.ProxyPass = ProxyPassword;
    return settings;
}
