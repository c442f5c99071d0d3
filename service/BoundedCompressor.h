#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <zlib.h>

// Compresses a text handed over in pieces into one zlib stream, level 9:
// the very bytes CompressStream gives for the whole text at once. It gives
// up as soon as the stream grows beyond its limit, so a reply that cannot be
// sent costs neither the time to compress all of it nor the memory to hold
// its text.
class BoundedCompressor {
public:
    explicit BoundedCompressor(qsizetype limit);
    ~BoundedCompressor();
    BoundedCompressor(const BoundedCompressor &) = delete;
    BoundedCompressor &operator=(const BoundedCompressor &) = delete;

    // False once the stream is beyond the limit; the rest is then ignored.
    bool Add(QByteArrayView text);
    // Ends the stream; false when it is beyond the limit.
    bool Finish();

    const QByteArray &Stream() const { return FStream; }
    // The size of the text handed over.
    qsizetype TextSize() const { return FTextSize; }

private:
    bool Deflate(QByteArrayView input, int flush);

    z_stream FZlib{};
    bool FReady = false;
    bool FOver = false;
    const qsizetype FLimit;
    qsizetype FTextSize = 0;
    QByteArray FPending;  // small pieces, gathered before they are compressed
    QByteArray FStream;
};
