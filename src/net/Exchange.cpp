// The exchange of TNetAgent: the order of its steps, the connection
// (directly, through an HTTP proxy or through SOCKS5), sending the request
// and reading the reply until the peer closes.

#include "net/NetAgent.h"

#include "model/Common.h"
#include "model/Logger.h"
#include "net/CryptoHelpers.h"
#include "net/ExchangeTexts.h"
#include "platform/AnsiCodePage.h"

#include <array>

namespace {

// Proxy fields go into one-byte length fields of SOCKS5 messages; host
// names cannot be longer anyway.
constexpr qsizetype MaxProxyFieldBytes = 255;

// Each SOCKS5 answer gets this long. WaitRecv polls in 100 ms steps, so this makes 100 polls.
constexpr int Socks5WaitMs = 10000;
// Each quiet spell between reply chunks may last up to a minute before the exchange is dropped as
// timed out.
constexpr int ReplyWaitMs = 60000;
// A reply whose total would pass 2 MiB (2097152 bytes) is refused before the excess is read.
constexpr qsizetype MaxReplyBytes = 2 * 1024 * 1024;

// Results of ConnectViaSocks5.
enum Socks5Result {
    // Socks5Connected is the only success. Socks5ReportedError means ConnectViaSocks5 has already
    // shown its message, so SendHTTPRequest shows none.
    Socks5Connected = 1,
    Socks5Unreachable = 2,
    Socks5Timeout = 3,
    Socks5BadAnswer = 4,
    Socks5NoMethod = 5,
    Socks5NeedsLogin = 6,
    Socks5LoginRefused = 7,
    Socks5ReportedError = 8,
};

// Socks5Connected, Socks5ReportedError and any unknown value give an empty text.
QString Socks5ErrorText(int result)
{
    switch (result) {
    case Socks5Unreachable: return QStringLiteral("SOCKS-прокси недоступен по указанному адресу!");
    case Socks5Timeout: return QStringLiteral("Истекло время ожидания ответа от SOCKS-прокси!");
    case Socks5BadAnswer: return QStringLiteral("Ответ SOCKS-прокси некорректен!");
    case Socks5NoMethod: return QStringLiteral("Предложенные методы аутентификации не поддерживаются SOCKS-сервером!");
    case Socks5NeedsLogin: return QStringLiteral("Для доступа к SOCKS-прокси необходимо указать логин и пароль!");
    case Socks5LoginRefused: return QStringLiteral("Указанные для SOCKS-прокси логин и/или пароль некорректны!");
    default: return {};
    }
}

// Maps the reply field of a SOCKS5 connect answer. Codes 1 to 8 index the table, and any other
// code gives the unknown-error phrase.
QString Socks5ReplyPhrase(int code)
{
    // Two phrases begin with a Latin C, as the service's users know them.
    static const std::array<QString, 9> phrases = {
        QString(),
        QStringLiteral("Ошибка SOCKS-сервера"),
        QStringLiteral("Cоединение запрещено набором правил"),
        QStringLiteral("Cеть недоступна"),
        QStringLiteral("Хост недоступен"),
        QStringLiteral("Отказ в соединении"),
        QStringLiteral("Истечение TTL"),
        QStringLiteral("Команда не поддерживается"),
        QStringLiteral("Тип адреса не поддерживается"),
    };
    return code >= 1 && code < int(phrases.size()) ? phrases[size_t(code)] : QStringLiteral("Неизвестная ошибка");
}

// A field of a SOCKS5 message: one length byte, then the bytes. The length
// was checked before (ProxyFieldsFit).
QByteArray LengthPrefixed(const QByteArray &bytes)
{
    // Only the low byte of the size is kept, which is why each field must be at most 255 bytes.
    return char(quint8(bytes.size())) + bytes;
}

// The received bytes as text lines, each ended by CR LF.
QString JoinLinesCrLf(const QByteArray &bytes)
{
    // Decoded from the ANSI code page unless a BOM says otherwise. Lone CR and CR LF both become
    // LF, a missing final break is added, and then every LF becomes CR LF, so "a\rb" gives
    // "a\r\nb\r\n".
    QString text = platform::fromAnsiUnlessBom(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

}  // namespace

// Runs the steps strictly in order, each using state the earlier ones left in the agent. The first
// step that fails ends the exchange.
void TNetAgent::ProcessData(const QByteArray &data, const TDataHeader &header, const TNetSettings &settings)
{
    // Credentials and keys must not outlive the exchange, however it ends.
    struct EndOfExchange {
        TNetAgent &agent;
        ~EndOfExchange()
        {
            agent.FSocket.Disconnect();
            agent.Clear();
        }
    } endOfExchange{*this};

    // Clear also runs at the start, so nothing from an earlier exchange carries over into this
    // one.
    Clear();
    PrepareHeader(data, header, settings);
    // Checked before the session key is made, so a field that is too long stops the exchange
    // before any cryptographic work.
    if (!ProxyFieldsFit())
        return;
    CreateSessionKey();
    // && stops at the first false, so no later step works on a partly prepared payload.
    if (!(CompressData() && CompressDataHeader() && EncryptData() && EncryptDataHeader() && EncryptSessionKey()))
        return;
    CreateHTTPRequest();
    if (!SendHTTPRequest())
        return;
    if (!ReceiveHTTPResponse())
        return;
    ProcessHTTPResponse();
}

bool TNetAgent::ProxyFieldsFit() const
{
    // Without a proxy no SOCKS5 message is built, so these lengths do not matter.
    if (!FNetSettings.ProxyUse)
        return true;
    const QString fields[] = {FNetSettings.Server, FNetSettings.ProxyServer, FNetSettings.ProxyUser,
                              FNetSettings.ProxyPass};
    for (const QString &field : fields) {
        // Measured after conversion to the ANSI code page, the form in which the fields are sent,
        // not in QString characters.
        if (platform::toAnsi(field).size() > MaxProxyFieldBytes) {
            ShowError(QStringLiteral("Адрес сервера, адрес прокси-сервера, логин и пароль для него "
                                     "не могут быть длиннее 255 байт!")
                      + StopLine);
            return false;
        }
    }
    return true;
}

bool TNetAgent::SendHTTPRequest()
{
    WriteLog(QStringLiteral("Отправка запроса на сервер"));
    if (IsHttpProxyRoute()) {
        WriteLog(QStringLiteral("Подключение к серверу через HTTP-прокси"));
        // Passing false keeps the socket from showing its own message; this route shows a
        // proxy-specific one instead.
        if (!FSocket.Connect(FNetSettings.ProxyServer, FNetSettings.ProxyPort, false)) {
            ShowError(QStringLiteral("HTTP-прокси недоступен по указанному адресу!"));
            return false;
        }
        WriteLog(QStringLiteral("Соединение с HTTP-прокси установлено"));
    } else if (IsSocks5Route()) {
        const int result = ConnectViaSocks5();
        if (result != Socks5Connected) {
            if (result != Socks5ReportedError)
                ShowError(Socks5ErrorText(result));
            return false;
        }
        WriteLog(QStringLiteral("Подключение к серверу через SOCKS-прокси установлено!"));
    } else if (!FNetSettings.ProxyUse) {
        // The direct route lets the socket show its own error, so no message is added here.
        if (!FSocket.Connect(FNetSettings.Server, FNetSettings.Port, true))
            return false;
        WriteLog(QStringLiteral("Подключение к серверу установлено!"));
    } else {
        // Reached when ProxyUse is set but neither route predicate matches.
        return false;  // no route for an unknown proxy kind
    }

    // The lines are joined with CR LF and one more CR LF is added, so the last line is ended too.
    // The text is sent in the ANSI code page.
    const QByteArray request = platform::toAnsi(FHTTPRequest.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    const int sent = FSocket.Send(request.constData(), int(request.size()));
    // Send returns the count sendAll managed; anything short of the whole request is a failure.
    if (sent != request.size()) {
        ShowError(QStringLiteral("Не удалось отправить запрос на сервер!") + StopLine);
        return false;
    }
    WriteLog(QStringLiteral("Отправка запроса на сервер успешно завершена!"));
    return true;
}

int TNetAgent::ConnectViaSocks5()
{
    // Any wait result other than WAIT_RECV_OK gives false. Otherwise it takes what Recv returns,
    // which may be fewer bytes than asked, so callers check the size.
    const auto receive = [this](qsizetype count, QByteArray &bytes) {
        if (FSocket.WaitRecv(Socks5WaitMs, int(count)) != WAIT_RECV_OK)
            return false;
        bytes.resize(count);
        const int got = FSocket.Recv(bytes.data(), int(count));
        bytes.resize(qMax(got, 0));
        return true;
    };
    const auto send = [this](const QByteArray &message) { FSocket.Send(message.constData(), int(message.size())); };

    WriteLog(QStringLiteral("Подключение к серверу через SOCKS-прокси"));
    if (!FSocket.Connect(FNetSettings.ProxyServer, FNetSettings.ProxyPort, false))
        return Socks5Unreachable;
    WriteLog(QStringLiteral("Соединение с SOCKS-прокси установлено"));
    WriteLog(QStringLiteral("Отправка параметров для SOCKS-прокси"));
    // Greeting: version 5 with two methods offered, 0 (no authentication) and 2 (user name and
    // password).
    send(QByteArray("\x05\x02\x00\x02", 4));  // no authentication, or user name and password

    WriteLog(QStringLiteral("Ожидание ответа от SOCKS-прокси"));
    QByteArray answer;
    if (!receive(2, answer))
        return Socks5Timeout;
    WriteLog(QStringLiteral("Ответ от SOCKS-прокси - варианты аутентификации"));
    // The server must answer with version 5. Method 2 leads to the login, method 0 goes straight
    // on, and any other choice gives Socks5NoMethod.
    if (answer.size() != 2 || answer[0] != 0x05)
        return Socks5BadAnswer;
    if (answer[1] == 0x02) {
        WriteLog(QStringLiteral("Аутентификация на SOCKS-прокси"));
        if (!FNetSettings.ProxyUseAuth)
            return Socks5NeedsLogin;
        QByteArray user = platform::toAnsi(FNetSettings.ProxyUser);
        QByteArray pass = platform::toAnsi(FNetSettings.ProxyPass);
        // User name and password sub-negotiation: version 1, then each field behind its length
        // byte.
        QByteArray message = '\x01' + LengthPrefixed(user) + LengthPrefixed(pass);
        send(message);
        // The plain-text credentials are overwritten right after sending, before the answer is
        // awaited.
        for (QByteArray *secret : {&user, &pass, &message})
            WipeBytes(*secret);
        if (!receive(2, answer))
            return Socks5Timeout;
        if (answer.size() != 2 || answer[0] != 0x01)
            return Socks5BadAnswer;
        if (answer[1] != 0x00)
            return Socks5LoginRefused;
    } else if (answer[1] != 0x00) {
        return Socks5NoMethod;
    }
    WriteLog(QStringLiteral("Аутентификация на SOCKS-прокси успешно завершена"));
    WriteLog(QStringLiteral("Передача параметров о требуемом сервере для SOCKS-прокси"));

    // Always the domain-name form, also for a dotted address.
    const quint16 port = FNetSettings.Port;
    // Connect request: version 5, command 1 (connect), reserved 0 and address type 3 (domain
    // name), then the name and the port high byte first, so 8080 goes as 0x1F 0x90.
    send(QByteArray("\x05\x01\x00\x03", 4) + LengthPrefixed(platform::toAnsi(FNetSettings.Server))
         + char(port >> 8) + char(port & 0xFF));
    // Ten bytes: version, reply code, reserved byte, address type, a four-byte address and a
    // two-byte port.
    if (!receive(10, answer))
        return Socks5Timeout;
    WriteLog(QStringLiteral("Отправка параметров для SOCKS-прокси пошла успешно"));
    if (answer.size() != 10 || answer[0] != 0x05)
        return Socks5BadAnswer;
    // Read as unsigned, so a code above 127 reaches Socks5ReplyPhrase as a positive number and
    // gets the unknown-error phrase.
    const int replyCode = quint8(answer[1]);
    if (replyCode == 0)
        return Socks5Connected;
    ShowError(QStringLiteral("SOCKS5-прокси сообщил об ошибке: \"") + Socks5ReplyPhrase(replyCode)
              + QStringLiteral("\"."));
    return Socks5ReportedError;
}

bool TNetAgent::ReceiveHTTPResponse()
{
    WriteLog(QStringLiteral("Ожидание от сервера ответа с данными"));
    bool success = true;
    FHTTPResponseData.clear();
    FHTTPResponse.clear();
    // No length is taken from the headers; the peer's close marks the end of the reply. Each
    // branch that must end the loop disconnects, which makes IsOpen false.
    while (FSocket.IsOpen()) {
        // With one byte asked for, WAIT_RECV_TOO_FEW cannot come back, because any waiting byte is
        // enough.
        const int waited = FSocket.WaitRecv(ReplyWaitMs, 1);
        if (waited == WAIT_RECV_CLOSED) {
            WriteLog(QStringLiteral("Сервер закрыл соединение"));
            FSocket.Disconnect();
        } else if (waited == WAIT_RECV_NOTHING) {
            ShowWarning(QStringLiteral("Соединение с сервером потеряно из-за таймаута.") + StopLine);
            FSocket.Disconnect();
            success = false;
        } else if (waited == WAIT_RECV_OK) {
            const int waiting = FSocket.GetDataLength();
            WriteLog(QStringLiteral("Получение порции данных от сервера: ") + QString::number(waiting)
                     + QStringLiteral(" байт"));
            // Checked against the announced count before reading, so the collected reply never
            // grows past 2 MiB.
            if (FHTTPResponseData.size() + waiting > MaxReplyBytes) {
                FSocket.Disconnect();
                success = false;
                ShowError(QStringLiteral("Размер ответных данных от сервера превышают допустимый размер в 2 МБ!")
                          + StopLine);
            } else {
                const qsizetype start = FHTTPResponseData.size();
                FHTTPResponseData.resize(start + waiting);
                const int got = FSocket.Recv(FHTTPResponseData.data() + start, waiting);
                // Trimmed to what Recv returned, dropping the reserved tail after a short or
                // failed read.
                FHTTPResponseData.resize(start + qMax(got, 0));
            }
        }
    }
    // An HTTP proxy that closes without sending anything is treated as refusing the client, for
    // which the message suggests an authentication problem.
    if (IsHttpProxyRoute() && FHTTPResponseData.isEmpty()) {
        ShowError(QStringLiteral("HTTP-прокси неожиданно закрыл соединение!\r\n\r\n"
                                 "Возможно, возникли проблемы с аутентификацией при доступе к прокси-серверу"));
        success = false;
    }
    FSocket.Disconnect();
    WriteLog(QStringLiteral("Соединение с сервером закрыто"));
    if (!success)
        return false;

    WriteLog(QStringLiteral("Первоначальная обработка ответа сервера"));
    QString text = JoinLinesCrLf(FHTTPResponseData);
    // Known proxy refusals are looked for anywhere in the reply, for either HTTP version, before
    // the server's own reply is taken apart.
    if (IsHttpProxyRoute()) {
        const std::pair<const char *, const char *> proxyStatuses[] = {
            {"407", "HTTP-прокси сообщил: Необходимо указать логин и пароль!"},
            {"403", "HTTP-прокси сообщил: Доступ запрещен!"},
            {"400", "HTTP-прокси сообщил: Некорректный запрос!"},
        };
        for (const auto &[status, message] : proxyStatuses) {
            const QString code = QLatin1String(status);
            if (text.contains(QStringLiteral("HTTP/1.1 ") + code + QLatin1Char(' '))
                || text.contains(QStringLiteral("HTTP/1.0 ") + code + QLatin1Char(' '))) {
                ShowError(QString::fromUtf8(message));
                return false;
            }
        }
    }
    // The head ends at the first blank line; a reply without one is treated as damaged.
    const qsizetype headEnd = text.indexOf(QStringLiteral("\r\n\r\n"));
    if (headEnd < 0) {
        ShowError(QStringLiteral("Ответные данные от сервера некорректны или повреждены!") + StopLine);
        return false;
    }
    // Removes everything up to and including the first CR of the blank line. This leaves LF CR LF
    // in front of the body, before TrimControls runs.
    text.remove(0, headEnd + 1);
    WriteLog(QStringLiteral("Первоначальная обработка ответа сервера успешно завершена"));
    text = TrimControls(text);
    // An empty body leaves FHTTPResponse empty rather than holding one empty line.
    if (!text.isEmpty())
        FHTTPResponse = text.split(QStringLiteral("\r\n"));
    return true;
}
