#include "RequestHandler.h"

#include "DxfWriter.h"
#include "RequestDecoder.h"
#include "ServiceAccount.h"

#include "model/Common.h"
#include "platform/AnsiCodePage.h"

#include <QRegularExpression>
#include <QString>

namespace {

const QString DamagedText = QStringLiteral("Запрос повреждён или не может быть расшифрован.");
const QString AccountText = QStringLiteral("Неверный логин или пароль учётной записи.");
const QString KindText = QStringLiteral("Неизвестный вид данных запроса.");
const QString TooLargeText = QStringLiteral("Размер запроса превышает допустимый.");
const QString ReplyTooLargeText = QStringLiteral("Ответ слишком велик для передачи.");

QByteArray Compressed(const QByteArray &bytes)
{
    QByteArray compressed;
    CompressStream(bytes, compressed);
    return compressed;
}

// The sheets text back with CR LF line ends and without the empty lines that
// documents without marks or metal leave in their sections.
QByteArray SheetsReplyText(const QByteArray &sheets)
{
    QByteArray text = sheets;
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    QByteArray reply;
    for (const QByteArray &line : text.split('\n')) {
        if (!line.trimmed().isEmpty())
            reply += line + "\r\n";
    }
    return reply;
}

QByteArray DataReply(int code, const QByteArray &plain, QByteArray &outcome)
{
    const QByteArray data = Compressed(plain);
    // Base64 grows the data by a third; the head and the other fields are small.
    if (data.size() / 3 * 4 + 1024 > MaxReplySize) {
        outcome += " -> too large";
        return ReplyText(ReplyError, ReplyTooLargeText);
    }
    outcome += " -> " + QByteArray::number(code) + ", " + QByteArray::number(plain.size()) + " bytes";
    return ReplyText(code, QString(), data);
}

}  // namespace

QByteArray ReplyText(int code, const QString &message, const QByteArray &data)
{
    // The program refuses a line whose data field is empty, so a reply
    // without data carries "-".
    const QByteArray line = QByteArray::number(code).toBase64() + '|' + platform::toAnsi(message).toBase64() + '|'
                            + (data.isEmpty() ? QByteArray("-") : data).toBase64() + "\r\n";
    return "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n" + line;
}

QByteArray TooLargeReply()
{
    return ReplyText(ReplyError, TooLargeText);
}

QByteArray DamagedReply()
{
    return ReplyText(ReplyError, DamagedText);
}

QByteArray HandleRequest(const QByteArray &httpRequest, const ServiceKeys &keys, const ServiceAccount &account,
                         QByteArray &outcome)
{
    DecodedRequest request;
    if (!DecodeRequest(httpRequest, keys, request)) {
        outcome = "damaged request";
        return DamagedReply();
    }
    if (!account.Accepts(request.Header.value(QStringLiteral("user")), request.Header.value(QStringLiteral("pass")))) {
        outcome = "account refused";
        return ReplyText(ReplyError, AccountText);
    }
    const QString kind = request.Header.value(QStringLiteral("data_type"));
    // The peer's text goes to the log only when it is a small number.
    static const QRegularExpression smallNumber(QStringLiteral("^[0-9]{1,3}$"));
    outcome = "kind " + (smallNumber.match(kind).hasMatch() ? kind.toLatin1() : QByteArray("?"));
    if (kind == QLatin1String("0")) {
        QByteArray dxf;
        int badLine = 0;
        if (!InstructionsToDxf(request.Data, dxf, badLine)) {
            outcome += " -> bad instruction line " + QByteArray::number(badLine);
            return ReplyText(ReplyError,
                             QStringLiteral("Инструкции чертежа содержат ошибку в строке %1.").arg(badLine));
        }
        return DataReply(ReplyDrawing, dxf, outcome);
    }
    if (kind == QLatin1String("1"))
        return DataReply(ReplySheets, SheetsReplyText(request.Data), outcome);
    if (kind == QLatin1String("2"))
        return DataReply(ReplyPage, request.Data, outcome);
    outcome += " -> unknown kind";
    return ReplyText(ReplyError, KindText);
}
