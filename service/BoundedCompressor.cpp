/*
 * Compresses text handed over in pieces into one zlib stream at best compression while watching
 * its size. Add gathers pieces below 64 KiB in FPending and passes larger runs to Deflate, which
 * grows FStream in 64 KiB steps and sets FOver once the stream passes FLimit or zlib reports a
 * stream error. Once FOver is set, Add and Finish return false at once. Finish deflates what is
 * still gathered with Z_FINISH.
 */
#include "BoundedCompressor.h"

#include <algorithm>
#include <limits>

namespace {

// Pieces smaller than this are gathered first: each call of the compressor
// has its own cost.
constexpr qsizetype GatherSize = 64 * 1024;
constexpr qsizetype OutputStep = 64 * 1024;

}  // namespace

BoundedCompressor::BoundedCompressor(qsizetype limit)
    : FLimit(limit)
{
    FReady = deflateInit(&FZlib, Z_BEST_COMPRESSION) == Z_OK;
    // A failed deflateInit counts as over the limit, so no later call touches an uninitialised
    // stream.
    FOver = !FReady;
}

BoundedCompressor::~BoundedCompressor()
{
    if (FReady)
        deflateEnd(&FZlib);
}

bool BoundedCompressor::Add(QByteArrayView text)
{
    if (FOver)
        return false;
    FTextSize += text.size();
    // E.g. 60000 gathered bytes plus a 6000-byte piece reach 66000, at least GatherSize, so the
    // gathered bytes are deflated first and the piece after them.
    if (FPending.size() + text.size() < GatherSize) {
        FPending.append(text);
        return true;
    }
    if (!FPending.isEmpty()) {
        if (!Deflate(FPending, Z_NO_FLUSH))
            return false;
        FPending.resize(0);
    }
    return Deflate(text, Z_NO_FLUSH);
}

bool BoundedCompressor::Finish()
{
    if (FOver || !Deflate(FPending, Z_FINISH))
        return false;
    FPending = QByteArray();
    return true;
}

bool BoundedCompressor::Deflate(QByteArrayView input, int flush)
{
    FZlib.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.data()));
    for (qsizetype left = input.size(); !FOver;) {
        // avail_in is a uInt, so longer input goes in turns; only the last turn carries the
        // caller's flush.
        const uInt taken = uInt(std::min<qsizetype>(left, std::numeric_limits<uInt>::max()));
        FZlib.avail_in = taken;
        int result = Z_OK;
        do {
            const qsizetype start = FStream.size();
            FStream.resize(start + OutputStep);
            FZlib.next_out = reinterpret_cast<Bytef *>(FStream.data() + start);
            FZlib.avail_out = uInt(OutputStep);
            result = deflate(&FZlib, left == taken ? flush : Z_NO_FLUSH);
            FStream.resize(start + OutputStep - qsizetype(FZlib.avail_out));
            FOver = FStream.size() > FLimit || result == Z_STREAM_ERROR;
        } while (!FOver && FZlib.avail_out == 0);
        left -= taken;
        if (left == 0)
            return !FOver && (flush != Z_FINISH || result == Z_STREAM_END);
    }
    return false;
}
