#pragma once

#include "net/ExchangeWindows.h"
#include "net/MySockets.h"
#include "net/RequestRecords.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The key and initialisation vector of one request: their ASCII bytes are
// the AES-256 key (32 hexadecimal characters) and the IV (16).
struct TSessionKey {
    QString Key;
    QString IV;
};

// The client of the drawing service. It turns a data block and its header
// into the request text: header text, zlib, AES-256-CBC under a fresh
// session key, the key wrapped with the service's RSA key, and the
// multipart HTTP request; then it runs the exchange (directly, through an
// HTTP proxy or through SOCKS5) and acts on the reply lines.
class TNetAgent {
public:
    TNetAgent() = default;
    ~TNetAgent();
    TNetAgent(const TNetAgent &) = delete;
    TNetAgent &operator=(const TNetAgent &) = delete;

    // One whole exchange; every failure is reported inside. Nothing of it is
    // kept afterwards apart from the saved files. It may run on a thread of
    // its own: the windows and the message boxes are then asked on the main
    // thread, which must keep its events running until the exchange ends.
    void ProcessData(const QByteArray &data, const TDataHeader &header, const TNetSettings &settings);

    // The windows that replies are handed to (nullptr: none). Not owned.
    void SetWindows(TExchangeWindows *windows) { FWindows = windows; }

    // The name of a received file, from the local date and time.
    static QString MakeFileNameFromNow();

    // Opens a web address or a file path with the default browser.
    static void OpenUrlInBrowser(const QString &address);
    static QString GetDefaultBrowser();

    // Wipes the keys, the header text and the credentials of the last request
    // and empties every stream and list.
    void Clear();

    // Request steps, in the order an exchange runs them; each Boolean step
    // shows its own error box when it fails.
    void PrepareHeader(const QByteArray &data, const TDataHeader &header, const TNetSettings &settings);
    void CreateSessionKey();
    bool CompressData();
    bool CompressDataHeader();
    bool EncryptData();
    bool EncryptDataHeader();
    bool EncryptSessionKey();
    void CreateHTTPRequest();

    // AES step shared by the two encrypting steps: zero-padded to whole blocks.
    bool EncryptStream(const QByteArray &source, QByteArray &dest) const;

    static QString GetMD5Hash(const QByteArray &text);
    static QString GetRandomMD5Hash();
    static QString GetUserPassMD5(const QString &password);

    // What the steps produced, for the exchange and for tests.
    const QByteArray &DataHeader() const { return FDataHeader; }
    const QByteArray &CompressedDataHeader() const { return FCompressedDataHeader; }
    const QByteArray &EncryptedDataHeader() const { return FEncryptedDataHeader; }
    const QByteArray &Data() const { return FData; }
    const QByteArray &CompressedData() const { return FCompressedData; }
    const QByteArray &EncryptedData() const { return FEncryptedData; }
    const TSessionKey &SessionKey() const { return FSessionKey; }
    const QByteArray &EncryptedSessionKey() const { return FEncryptedSessionKey; }
    const QStringList &HTTPRequest() const { return FHTTPRequest; }

private:
    static QString GetCryptoAPIErrorName();

    // Exchange steps (the transport, then the replies).
    bool ProxyFieldsFit() const;
    bool SendHTTPRequest();
    int ConnectViaSocks5();
    bool ReceiveHTTPResponse();
    void ProcessHTTPResponse();
    // False when the exchange must end (a received file could not be saved).
    bool DispatchAnswer(const QByteArray &code, const QByteArray &message, const QByteArray &data);
    bool ProcessDXFStream(const QByteArray &data);
    void ProcessSheetsData(const QByteArray &data);
    bool ProcessHTMLStream(const QByteArray &data);
    void ProcessNewVersionInfo(const QString &message, const QByteArray &data);
    // Asks the windows on the main thread; without windows nothing is asked.
    void CallWindows(const std::function<void(TExchangeWindows &windows)> &call) const;
    bool IsHttpProxyRoute() const { return FNetSettings.ProxyUse && FNetSettings.ProxyType == TProxyType::Http; }
    bool IsSocks5Route() const { return FNetSettings.ProxyUse && FNetSettings.ProxyType == TProxyType::Socks5; }

    TExchangeWindows *FWindows = nullptr;

    TMyTCPSocket FSocket;
    QByteArray FDataHeader;
    QByteArray FCompressedDataHeader;
    QByteArray FEncryptedDataHeader;
    QByteArray FData;
    QByteArray FCompressedData;
    QByteArray FEncryptedData;
    TSessionKey FSessionKey;
    QByteArray FEncryptedSessionKey;  // first the service's key blob, then the wrapped session key
    TNetSettings FNetSettings;
    QStringList FHTTPRequest;         // head lines, the empty line, body lines
    QByteArray FHTTPResponseData;     // raw bytes of the reply
    QStringList FHTTPResponse;        // reply lines after the HTTP head
};
