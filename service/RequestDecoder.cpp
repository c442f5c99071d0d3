/*
 * Decodes one whole HTTP request of the program. The head must be a POST whose path ends in the
 * service path and must carry a multipart boundary; the body then splits into three Base64 parts.
 * The first unwraps through ServiceKeys to a session key and IV, which decrypt and inflate the
 * second part (the name=value header) and the third (the data), each under its own limit. Key
 * material is wiped after use, and a failure leaves no partial data.
 */
#include "RequestDecoder.h"

#include "ServiceKeys.h"

#include "model/Common.h"
#include "net/CryptoHelpers.h"
#include "platform/AnsiCodePage.h"

#include <QByteArrayView>
#include <QList>
#include <QRegularExpression>

namespace {

// Limit on the inflated header block; a header beyond it sets HeaderBeyondLimit.
constexpr qsizetype MaxHeaderSize = 64 * 1024;
const QByteArray ServicePath = "/dxf_getfile.php";

// The value of a head field, by case-insensitive name; empty when absent.
QByteArray HeadField(const QList<QByteArray> &headLines, const QByteArray &name)
{
    for (const QByteArray &line : headLines) {
        const qsizetype colon = line.indexOf(':');
        // A line starting with a colon names nothing and is skipped; the first match wins, so a
        // repeated field keeps its first value.
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

// The lines of a text, trimmed, read in place.
class LineCursor {
public:
    explicit LineCursor(QByteArrayView text)
        : FText(text)
    {
    }
    bool Next(QByteArrayView &line)
    {
        // FAt one past the end marks the text as used up, so a text ending in a newline yields one
        // last empty line: "a" and a newline give "a", then "".
        if (FAt > FText.size())
            return false;
        const qsizetype end = FText.indexOf('\n', FAt);
        line = FText.sliced(FAt, (end < 0 ? FText.size() : end) - FAt).trimmed();
        FAt = end < 0 ? FText.size() + 1 : end + 1;
        return true;
    }

private:
    QByteArrayView FText;
    qsizetype FAt = 0;
};

// The three Base64 parts of the multipart body, by part name, decoded. The
// body is read where it lies: a request of many megabytes is not copied.
bool SplitParts(QByteArrayView body, const QByteArray &boundary, QHash<QByteArray, QByteArray> &parts)
{
    const QByteArray separator = "--" + boundary;
    static const QRegularExpression disposition(
        QStringLiteral("^Content-Disposition: form-data; name=\"(datablock[123])\"$"));
    LineCursor lines(body);
    QByteArrayView line;
    QByteArrayView nameLine;
    QByteArrayView blankLine;
    QByteArrayView dataLine;
    while (lines.Next(line)) {
        if (line != separator)
            continue;
        // A separator without three more lines ends the scan; the closing separator, with its
        // trailing dashes, never equals separator and is passed over.
        if (!lines.Next(nameLine) || !lines.Next(blankLine) || !lines.Next(dataLine))
            break;
        const auto match = disposition.match(QString::fromLatin1(nameLine));
        // Each part must be its name line, an empty line, then all its data on one line.
        if (!match.hasMatch() || !blankLine.isEmpty())
            return false;
        const QByteArray name = match.captured(1).toLatin1();
        // A name seen twice refuses the whole body.
        if (parts.contains(name))
            return false;
        const QByteArray base64 = QByteArray::fromRawData(dataLine.data(), dataLine.size());
        auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return false;
        parts.insert(name, std::move(*decoded));
    }
    return parts.size() == 3;
}

// "KEY|IV": 32 and 16 upper-case hexadecimal digits.
bool SplitSessionKey(const QByteArray &plain, QByteArray &key, QByteArray &iv)
{
    static const QRegularExpression form(QStringLiteral("^[0-9A-F]{32}\\|[0-9A-F]{16}$"));
    if (!form.match(QString::fromLatin1(plain)).hasMatch())
        return false;
    key = plain.left(32);
    iv = plain.mid(33);
    return true;
}

// AES, then zlib; the zero bytes that pad the last AES block follow the
// zlib stream and are ignored by the inflater. False also when the plain
// text would be longer than the limit; it then holds more than the limit.
bool OpenBlock(QByteArray sealed, const QByteArray &key, const QByteArray &iv, qsizetype limit, QByteArray &plain)
{
    return !sealed.isEmpty() && Aes256CbcDecryptInPlace(sealed, key, iv) && DecompressStream(sealed, plain, limit);
}

QHash<QString, QString> HeaderLines(const QByteArray &text)
{
    QHash<QString, QString> header;
    // Lines split on CR LF after ANSI decoding; a line without '=' after its first character is
    // dropped, a value keeps any further '=', and a later repeat replaces an earlier name.
    for (const QString &line : platform::fromAnsi(text).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            header.insert(line.left(equals), line.mid(equals + 1));
    }
    return header;
}

}  // namespace

bool DecodeRequest(const QByteArray &httpRequest, const ServiceKeys &keys, DecodedRequest &request,
                   qsizetype dataLimit)
{
    const qsizetype headEnd = httpRequest.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    const QList<QByteArray> headLines = httpRequest.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = headLines.first().trimmed().split(' ');
    // Only the end of the path is checked.
    if (requestLine.size() != 3 || requestLine[0] != "POST" || !requestLine[1].endsWith(ServicePath))
        return false;
    static const QRegularExpression boundaryForm(
        QStringLiteral("^multipart/form-data; boundary=([0-9A-Za-z'()+_,./:=?-]{1,70})$"));
    const auto boundary = boundaryForm.match(QString::fromLatin1(HeadField(headLines, "Content-Type")));
    if (!boundary.hasMatch())
        return false;

    QHash<QByteArray, QByteArray> parts;
    if (!SplitParts(QByteArrayView(httpRequest).sliced(headEnd + 4), boundary.captured(1).toLatin1(), parts))
        return false;
    QByteArray sessionKey;
    QByteArray key;
    QByteArray iv;
    // datablock1 is only read; datablock2 and datablock3 are taken out of parts and handed to
    // OpenBlock, which decrypts them in place.
    const bool unwrapped = keys.Unwrap(parts.value("datablock1"), sessionKey) && SplitSessionKey(sessionKey, key, iv);
    WipeBytes(sessionKey);
    QByteArray headerText;
    // Each block opens only when every step before it succeeded.
    const bool headerOpened = unwrapped && OpenBlock(parts.take("datablock2"), key, iv, MaxHeaderSize, headerText);
    const bool opened = headerOpened && OpenBlock(parts.take("datablock3"), key, iv, dataLimit, request.Data);
    WipeBytes(key);
    WipeBytes(iv);
    // OpenBlock leaves more than the limit in its output only when the limit was the cause, so the
    // size tells that failure apart from others.
    request.HeaderBeyondLimit = unwrapped && !headerOpened && headerText.size() > MaxHeaderSize;
    request.DataBeyondLimit = headerOpened && !opened && request.Data.size() > dataLimit;
    if (!opened) {
        // A refused request hands back no partial data.
        request.Data.clear();
        return false;
    }
    request.Header = HeaderLines(headerText);
    // Header holds its own decoded strings, so the raw text can be wiped now.
    WipeBytes(headerText);
    return true;
}
