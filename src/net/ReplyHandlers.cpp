// The reply lines of the drawing service and what TNetAgent does with each
// reply code: saving and opening drawings and pages, the service's
// messages, the new-version notice and the sheet data; and the browser
// helpers that the help commands use too.

#include "net/NetAgent.h"

#include "model/Common.h"
#include "model/Logger.h"
#include "model/Settings.h"
#include "net/ExchangeTexts.h"
#include "platform/AnsiCodePage.h"
#include "platform/NewFile.h"
#include "platform/OpenExternal.h"

#include <QDir>
#include <QStringConverter>
#include <QUrl>

namespace {

const QString DamagedReply = QStringLiteral("Ответные данные от сервера некорректны или повреждены!") + StopLine;

// How many numbered names are tried when replies come within one millisecond.
constexpr int MaxNameSuffix = 100;

// Strict Base64: a damaged field must not pass as some other bytes.
bool DecodeBase64(const QString &field, QByteArray &bytes)
{
    auto decoded = QByteArray::fromBase64Encoding(field.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || field.size() % 4 != 0)
        return false;
    bytes = std::move(*decoded);
    return true;
}

// Every line end becomes CR LF and the last line gets one too, in the
// encoding the text came in. CR and LF are single bytes in the ANSI code page
// and in UTF-8, so those texts are changed byte by byte.
QByteArray WithCrLfLineEnds(const QByteArray &bytes)
{
    const auto replaceEnds = [](auto text, auto crLf, auto cr, auto lf) {
        text.replace(crLf, lf);
        text.replace(cr, lf);
        if (!text.isEmpty() && !text.endsWith(lf))
            text += lf;
        text.replace(lf, crLf);
        return text;
    };
    const auto encoding = QStringConverter::encodingForData(bytes);
    if (encoding && *encoding != QStringConverter::Utf8) {
        QStringDecoder decoder(*encoding, QStringConverter::Flag::ConvertInitialBom);
        QStringEncoder encoder(*encoding, QStringConverter::Flag::ConvertInitialBom);
        const QString text = decoder.decode(bytes);
        return encoder.encode(replaceEnds(text, QStringLiteral("\r\n"), QStringLiteral("\r"), QStringLiteral("\n")));
    }
    return replaceEnds(bytes, QByteArray("\r\n"), QByteArray("\r"), QByteArray("\n"));
}

// Saves a received file in the drawings folder under the first free name of
// ours; a name another program holds is passed over, and nothing is
// written over. The path, or an empty text after an error box.
QString SaveReceivedFile(const QByteArray &bytes, const QString &extension)
{
    const QString base = DXFFolder + QLatin1Char('/') + TNetAgent::MakeFileNameFromNow();
    const auto nameAt = [&base, &extension](int number) {
        return base + (number > 1 ? QLatin1Char('_') + QString::number(number) : QString()) + extension;
    };
    QString reason;
    const QString path = platform::writeNewFile(nameAt, MaxNameSuffix, bytes, reason);
    if (path.isEmpty()) {
        WriteLog(QStringLiteral("Полученный файл не сохранен в папке %1: %2").arg(QDir::toNativeSeparators(DXFFolder), reason));
        ShowError(QStringLiteral("Не удалось сохранить полученный файл в папке \"") + QDir::toNativeSeparators(DXFFolder)
                  + QStringLiteral("\"!") + StopLine);
    }
    return path;
}

// Only web addresses may be opened on the service's word.
bool IsWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

}  // namespace

void TNetAgent::ProcessHTTPResponse()
{
    WriteLog(QStringLiteral("Проверка полученных данных"));
    if (FHTTPResponse.isEmpty()) {
        ShowError(QStringLiteral("Ответные данные от сервера имеют нулевую длину!") + StopLine);
        return;
    }
    WriteLog(QStringLiteral("Основная обработка полученных данных"));
    for (const QString &line : std::as_const(FHTTPResponse)) {
        QString fields = line;
        fields.replace(QLatin1Char('|'), QStringLiteral("\r\n"));
        const QStringList parts = TrimControls(fields).split(QStringLiteral("\r\n"));
        QByteArray code;
        QByteArray message;
        QByteArray data;
        if (parts.size() != 3 || !DecodeBase64(parts[0], code) || !DecodeBase64(parts[1], message)
            || !DecodeBase64(parts[2], data)) {
            ShowError(DamagedReply);
            return;
        }
        if (!DispatchAnswer(code, message, data))
            return;
    }
}

bool TNetAgent::DispatchAnswer(const QByteArray &code, const QByteArray &message, const QByteArray &data)
{
    const QString text = platform::fromAnsi(message);
    // The first letter of "Cообщение" is a Latin C.
    const QString prefixed = QStringLiteral("Cообщение от сервера: \r\n\r\n") + text;
    WriteLog(QStringLiteral("Детальный разбор полученных данных"));
    const int replyCode = StrToIntSafe(platform::fromAnsi(code));
    if (replyCode == 100)
        return true;
    if (replyCode >= 101 && replyCode <= 110) {
        ShowError(prefixed);
        return true;
    }
    switch (replyCode) {
    case 200: return ProcessDXFStream(data);
    case 201: ProcessSheetsData(data); return true;
    case 202: return ProcessHTMLStream(data);
    case 300: ProcessNewVersionInfo(text, data); return true;
    case 301: ShowInfo(prefixed); return true;
    case 302: ShowWarning(prefixed); return true;
    default:
        ShowError(QStringLiteral("Идентификационный код ответных данных не опознан!") + StopLine);
        return true;
    }
}

bool TNetAgent::ProcessDXFStream(const QByteArray &data)
{
    WriteLog(QStringLiteral("Получение DXF-потока"));
    QByteArray drawing;
    if (!DecompressStream(data, drawing)) {
        ShowError(QStringLiteral("Произошла обшибка при распаковке данных чертежа спецификации!") + StopLine);
        return true;
    }
    const QString path = SaveReceivedFile(WithCrLfLineEnds(drawing), QStringLiteral(".dxf"));
    if (path.isEmpty())
        return false;
    const QString shownPath = QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"');
    WriteLog(QStringLiteral("DXF-поток сохранен в файле ") + shownPath);
    if (!platform::openFileWithAssociatedProgram(path))
        ShowInfo(QStringLiteral("Готовая спецификация сохранена в файл ") + shownPath + QStringLiteral(" в формате DXF."));
    CallWindows([](TExchangeWindows &windows) { windows.MinimizeMainWindow(); });
    WriteLog(QStringLiteral("Получение DXF-потока успешно завершено"));
    return true;
}

void TNetAgent::ProcessSheetsData(const QByteArray &data)
{
    WriteLog(QStringLiteral("Получение данных ведомостей"));
    WriteLog(QStringLiteral("Данные для ведомостей получены!"));
    CallWindows([&data](TExchangeWindows &windows) { windows.ShowSheets(data); });
}

bool TNetAgent::ProcessHTMLStream(const QByteArray &data)
{
    WriteLog(QStringLiteral("Получение HTML-потока из Сети"));
    QByteArray page;
    if (!DecompressStream(data, page)) {
        ShowError(QStringLiteral("Произошла ошибка при распаковке данных чертежа спецификации в HTML-формате!")
                  + StopLine);
        return true;
    }
    WriteLog(QStringLiteral("Получение HTML-потока успешно завершено"));
    const QString path = SaveReceivedFile(page, QStringLiteral(".html"));
    if (path.isEmpty())
        return false;
    OpenUrlInBrowser(path);
    return true;
}

void TNetAgent::ProcessNewVersionInfo(const QString &message, const QByteArray &data)
{
    WriteLog(QStringLiteral("Обработка информации о новой версии программы"));
    if (WANMode) {
        bool wanted = false;
        CallWindows([&](TExchangeWindows &windows) {
            wanted = windows.AskNewVersion(message);
            if (wanted)
                windows.MinimizeMainWindow();
        });
        if (wanted) {
            const QString address = TrimControls(platform::fromAnsi(data));
            if (IsWebAddress(address))
                OpenUrlInBrowser(address);
            else
                ShowWarning(QStringLiteral("Адрес для загрузки новой версии программы некорректен!"));
        }
    } else {
        const QString text = QStringLiteral("Вы используете программу, версия которой является устаревшей.\r\n"
                                            "Скачайте и установите актуальную версию программы.\r\n\r\n"
                                            "Получить обновленную версию можно по адресу: ")
            + UpdateSharePath;
        CallWindows([&text](TExchangeWindows &windows) { windows.ShowOutdatedVersion(text); });
    }
    WriteLog(QStringLiteral("Обработка информации о новой версии программы успешна завершена"));
}

void TNetAgent::CallWindows(const std::function<void(TExchangeWindows &windows)> &call) const
{
    if (FWindows)
        CallOnMainThread([this, &call] { call(*FWindows); });
}

QString TNetAgent::MakeFileNameFromNow()
{
    QString name = GetDateTimeStr();
    name.replace(QLatin1Char(':'), QLatin1Char('-'));
    name.replace(QLatin1Char('.'), QLatin1Char('-'));
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return name;
}

QString TNetAgent::GetDefaultBrowser()
{
    return platform::desktopOpenCommand();
}

void TNetAgent::OpenUrlInBrowser(const QString &address)
{
    // The address is one argument of its own: it needs no quotation marks.
    platform::externalOpener().start(GetDefaultBrowser(), {address});
}
