#include "RequestHandler.h"

#include "BoundedCompressor.h"
#include "DxfWriter.h"
#include "RequestDecoder.h"
#include "ServiceAccount.h"

#include "platform/AnsiCodePage.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>

namespace {

const QString DamagedText = QStringLiteral("Запрос повреждён или не может быть расшифрован.");
const QString AccountText = QStringLiteral("Неверный логин или пароль учётной записи.");
const QString KindText = QStringLiteral("Неизвестный вид данных запроса.");
const QString TooLargeText = QStringLiteral("Размер запроса превышает допустимый.");
const QString ReplyTooLargeText = QStringLiteral("Ответ слишком велик для передачи.");

// Base64 grows the data by a third; the head and the other fields are small.
constexpr bool FitsReply(qsizetype compressedSize)
{
    return compressedSize / 3 * 4 + 1024 <= MaxReplySize;
}

// The most compressed data a reply can carry.
constexpr qsizetype MaxCompressedSize = (MaxReplySize - 1024) / 4 * 3 + 2;
static_assert(FitsReply(MaxCompressedSize) && !FitsReply(MaxCompressedSize + 1));

// The sheets text back with CR LF line ends and without the empty lines that
// documents without marks or metal leave in their sections.
void AddSheetsReplyText(QByteArrayView sheets, BoundedCompressor &reply)
{
    qsizetype from = 0;
    while (from < sheets.size()) {
        const auto lineEnd =
            std::find_if(sheets.begin() + from, sheets.end(), [](char c) { return c == '\r' || c == '\n'; });
        const QByteArrayView line(sheets.begin() + from, lineEnd);
        if (!line.trimmed().isEmpty() && !(reply.Add(line) && reply.Add("\r\n")))
            return;
        from = lineEnd - sheets.begin() + 1;
    }
}

// The reply with the compressed text, or the error when it cannot be sent.
QByteArray DataReply(int code, BoundedCompressor &compressed, QByteArray &outcome)
{
    if (!compressed.Finish()) {
        outcome += " -> too large";
        return ReplyText(ReplyError, ReplyTooLargeText);
    }
    outcome += " -> " + QByteArray::number(code) + ", " + QByteArray::number(compressed.TextSize()) + " bytes";
    return ReplyText(code, QString(), compressed.Stream());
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

std::optional<QByteArray> HandleRequest(const QByteArray &httpRequest, const ServiceKeys &keys,
                                        const ServiceAccount &account, qsizetype dataLimit, QByteArray &outcome)
{
    DecodedRequest request;
    if (!DecodeRequest(httpRequest, keys, request, dataLimit)) {
        if (request.DataBeyondLimit && dataLimit < MaxDataSize)
            return std::nullopt;
        if (request.HeaderBeyondLimit || request.DataBeyondLimit) {
            outcome = "request too large";
            return TooLargeReply();
        }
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
    BoundedCompressor reply(MaxCompressedSize);
    if (kind == QLatin1String("0")) {
        int badLine = 0;
        const auto addToReply = [&reply](QByteArrayView piece) { return reply.Add(piece); };
        if (InstructionsToDxf(request.Data, addToReply, badLine) == DrawingResult::BadLine) {
            outcome += " -> bad instruction line " + QByteArray::number(badLine);
            return ReplyText(ReplyError,
                             QStringLiteral("Инструкции чертежа содержат ошибку в строке %1.").arg(badLine));
        }
        return DataReply(ReplyDrawing, reply, outcome);
    }
    if (kind == QLatin1String("1")) {
        AddSheetsReplyText(request.Data, reply);
        return DataReply(ReplySheets, reply, outcome);
    }
    if (kind == QLatin1String("2")) {
        reply.Add(request.Data);
        return DataReply(ReplyPage, reply, outcome);
    }
    outcome += " -> unknown kind";
    return ReplyText(ReplyError, KindText);
}
