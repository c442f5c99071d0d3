#include "RequestFraming.h"

#include <QList>

#include <algorithm>

namespace {

// The length the head names; -1 when absent or no number.
qsizetype ContentLength(const QByteArray &head)
{
    for (const QByteArray &line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || line.left(colon).trimmed().compare("Content-Length", Qt::CaseInsensitive) != 0)
            continue;
        bool ok = false;
        const qlonglong length = line.mid(colon + 1).trimmed().toLongLong(&ok);
        return ok && length >= 0 ? qsizetype(length) : -1;
    }
    return -1;
}

}  // namespace

Framing RequestBytes::Append(const char *data, qsizetype size)
{
    // Once the length is known, the buffer grows by doubling up to it
    // through reserve, which remaps a block of megabytes where append's own
    // growth would copy it: reading a big request then costs about its own
    // bytes, and the memory a client claims follows the bytes it sent.
    if (Wanted >= 0 && Bytes.size() + size > Bytes.capacity())
        Bytes.reserve(std::max(std::min(Wanted, 2 * Bytes.capacity()), Bytes.size() + size));
    Bytes.append(data, size);
    if (Wanted < 0) {
        const qsizetype headEnd = Bytes.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return Bytes.size() >= MaxHeadSize ? Framing::TooLarge : Framing::Incomplete;
        // However the bytes came: the end of a long head may arrive with it.
        if (headEnd + 4 > MaxHeadSize)
            return Framing::TooLarge;
        const qsizetype length = ContentLength(Bytes.left(headEnd));
        if (length < 0)
            return Framing::NoLength;
        if (length > MaxRequestSize - headEnd - 4)
            return Framing::TooLarge;
        HeadSize = headEnd + 4;
        Wanted = HeadSize + length;
    }
    if (Bytes.size() > Wanted)
        return Framing::TooLong;
    return Bytes.size() == Wanted ? Framing::Complete : Framing::Incomplete;
}

qsizetype RequestBytes::HeadPart(const char *data, qsizetype size) const
{
    // The blank line may have begun in the bytes already here.
    const qsizetype carried = std::min<qsizetype>(Bytes.size(), 3);
    const qsizetype headEnd = Bytes.right(carried).append(data, size).indexOf("\r\n\r\n");
    return headEnd < 0 ? size : headEnd + 4 - carried;
}
