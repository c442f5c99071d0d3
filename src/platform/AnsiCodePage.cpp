#include "platform/AnsiCodePage.h"

#include <QHash>
#include <QStringDecoder>

#include <array>

namespace platform {
namespace {

// The 256 characters of the code page, decoded once; encoding inverts them,
// so that a character outside the page cannot slip through as a control byte.
struct CodePage {
    std::array<char16_t, 256> characters{};
    QHash<char16_t, char> bytes;

    CodePage()
    {
        QStringDecoder decoder("windows-1251");
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString decoded = decoder.isValid() ? decoder.decode(QByteArray(&byte, 1)) : QString();
            char16_t c = decoded.size() == 1 ? decoded.at(0).unicode() : u'\uFFFD';
            if (!decoder.isValid() && b < 128)
                c = char16_t(b);
            characters[size_t(b)] = c;
            if (c != u'\uFFFD' && !bytes.contains(c))
                bytes.insert(c, byte);
        }
    }
};

const CodePage &codePage()
{
    static const CodePage page;
    return page;
}

// The text in the code page; every character it lacks becomes "?" and
// clears allFit.
QByteArray encode(const QString &text, bool &allFit)
{
    const CodePage &page = codePage();
    allFit = true;
    QByteArray result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A character outside the basic plane is one character, one "?".
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        const auto found = page.bytes.constFind(c.unicode());
        if (found == page.bytes.cend())
            allFit = false;
        result += found != page.bytes.cend() ? *found : '?';
    }
    return result;
}

}  // namespace

QByteArray toAnsi(const QString &text)
{
    bool allFit = true;
    return encode(text, allFit);
}

std::optional<QByteArray> toAnsiExactly(const QString &text)
{
    bool allFit = true;
    QByteArray bytes = encode(text, allFit);
    if (!allFit)
        return std::nullopt;
    return bytes;
}

QString fromAnsi(const QByteArray &bytes)
{
    const CodePage &page = codePage();
    QString result;
    result.reserve(bytes.size());
    for (const char b : bytes)
        result += QChar(page.characters[static_cast<unsigned char>(b)]);
    return result;
}

QString fromAnsiUnlessBom(const QByteArray &bytes)
{
    if (const auto encoding = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*encoding);
        QString text = decoder.decode(bytes);
        // The decoder drops the first mark; an editor may have written more.
        qsizetype marks = 0;
        while (marks < text.size() && text.at(marks) == QChar::ByteOrderMark)
            ++marks;
        return text.remove(0, marks);
    }
    return fromAnsi(bytes);
}

}  // namespace platform
