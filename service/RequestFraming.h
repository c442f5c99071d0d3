#pragma once

#include <QByteArray>

// Largest request the stand-in reads (head and body).
inline constexpr qsizetype MaxRequestSize = qsizetype(48) * 1024 * 1024;
// Largest head, with the blank line that ends it.
inline constexpr qsizetype MaxHeadSize = 16 * 1024;

// How far the bytes of one request have come, judged by its head alone.
enum class Framing {
    Incomplete,  // more to come
    Complete,    // exactly the head and the body its Content-Length names
    NoLength,    // a head without a usable Content-Length
    TooLarge,    // a head too long, or a length beyond MaxRequestSize
    TooLong,     // more bytes than the head and its Content-Length
};

// The bytes received so far of one request. Wanted is the whole size once
// the head is in, -1 before; HeadSize the head's with its blank line.
struct RequestBytes {
    QByteArray Bytes;
    qsizetype Wanted = -1;
    qsizetype HeadSize = -1;

    Framing Append(const char *data, qsizetype size);
    // How many of the bytes that come next, while the head is not whole,
    // are the head's: up to the end of its blank line, or all of them.
    qsizetype HeadPart(const char *data, qsizetype size) const;
    // The bytes of the body received so far.
    qsizetype BodyBytes() const { return HeadSize < 0 ? 0 : Bytes.size() - HeadSize; }
};
