/*
 * Wraps zlib's deflate and inflate for whole byte arrays. CompressStream appends one finished zlib
 * stream to dest. DecompressStream rebuilds dest from a stream and refuses any result longer than
 * limit bytes. Each reports success only when zlib reached the end of the stream.
 */
#include "model/Common.h"

#include <zlib.h>

namespace {

// Decompression grows dest by at most sixteen of these blocks, 131072 bytes, for each inflate
// call.
constexpr int BlockSize = 8192;

}  // namespace

bool CompressStream(const QByteArray &source, QByteArray &dest)
{
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(source.constData()));
    stream.avail_in = uInt(source.size());
    // Compressed bytes go after what dest already holds. The unused part of the bound is trimmed
    // back to total_out once deflate returns.
    const qsizetype start = dest.size();
    // deflateBound gives room for the whole stream, so one call finishes it.
    const uLong bound = deflateBound(&stream, uLong(source.size()));
    dest.resize(start + qsizetype(bound));
    stream.next_out = reinterpret_cast<Bytef *>(dest.data() + start);
    stream.avail_out = uInt(bound);
    const int result = deflate(&stream, Z_FINISH);
    dest.resize(start + qsizetype(stream.total_out));
    deflateEnd(&stream);
    return result == Z_STREAM_END;
}

bool DecompressStream(const QByteArray &source, QByteArray &dest, qsizetype limit)
{
    dest.clear();
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(source.constData()));
    stream.avail_in = uInt(source.size());
    int result = Z_OK;
    while (result == Z_OK) {
        // One byte past the limit is allowed so that an over-long result can be detected. With
        // limit 100 and 100 bytes out, room is 1, and one more byte makes the final size check
        // fail.
        const qsizetype room = qMin<qsizetype>(BlockSize * 16, limit + 1 - dest.size());
        if (room <= 0)
            break;  // past the limit: counts as damaged data
        const qsizetype start = dest.size();
        dest.resize(start + room);
        stream.next_out = reinterpret_cast<Bytef *>(dest.data() + start);
        stream.avail_out = uInt(room);
        result = inflate(&stream, Z_NO_FLUSH);
        dest.resize(start + room - qsizetype(stream.avail_out));
        // Z_BUF_ERROR with no input left means the stream ended early, so another round could make
        // no progress.
        if (result == Z_BUF_ERROR && stream.avail_in == 0)
            break;  // truncated
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END && dest.size() <= limit;
}
