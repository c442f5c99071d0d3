#pragma once

#include <QByteArray>

// Largest request the stand-in reads (head and body).
inline constexpr qsizetype MaxRequestSize = qsizetype(48) * 1024 * 1024;

// How far the bytes of one request have come, judged by its head alone.
enum class Framing {
    Incomplete,  // more to come
    Complete,    // exactly the head and the body its Content-Length names
    NoLength,    // a head without a usable Content-Length
    TooLarge,    // a head too long, or a length beyond MaxRequestSize
    TooLong,     // more bytes than the head and its Content-Length
};

// The bytes received so far of one request. Wanted is the whole size once
// the head is in, -1 before.
struct RequestBytes {
    QByteArray Bytes;
    qsizetype Wanted = -1;

    Framing Append(const char *data, qsizetype size);
};
