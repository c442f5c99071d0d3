#include "model/DocumentSnapshot.h"

#include <algorithm>
#include <cstring>

namespace {

// A chunk holds 64 pieces on average and never more than 512: small enough
// that a changed element costs little, large enough that the list of chunks
// each snapshot holds stays short.
constexpr quint64 BoundaryMask = 63;
constexpr size_t MostPieces = 512;
// The bytes of an element after its tag hold its name, which tells it from
// its neighbours; a cheap mix of them is enough to place boundaries.
constexpr qsizetype FirstHashed = 8;
constexpr qsizetype HashedWords = 5;

bool EndsChunk(const TTextPiece &piece)
{
    const QByteArrayView view = piece.View();
    quint64 hash = quint64(view.size());
    for (qsizetype i = 0; i < HashedWords && FirstHashed + (i + 1) * 8 <= view.size(); ++i) {
        quint64 word = 0;
        std::memcpy(&word, view.data() + FirstHashed + i * 8, sizeof word);
        hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
    }
    return ((hash >> 32) & BoundaryMask) == 0;
}

}  // namespace

TPieceListBuilder::TPieceListBuilder(const TPieceList &previous)
    : FPrevious(previous)
{
    FPreviousByFirst.reserve(previous.FChunks.size());
    for (qsizetype i = 0; i < previous.FChunks.size(); ++i)
        FPreviousByFirst.insert(previous.FChunks[i].first().Identity(), i);
}

void TPieceListBuilder::Append(const TTextPiece &piece)
{
    FChunk.push_back(piece);
    if (EndsChunk(piece) || FChunk.size() == MostPieces)
        EndChunk();
}

void TPieceListBuilder::EndChunk()
{
    if (FChunk.empty())
        return;
    FResult.FCount += int(FChunk.size());
    const auto found = FPreviousByFirst.constFind(FChunk.front().Identity());
    if (found != FPreviousByFirst.cend()) {
        const QList<TTextPiece> &old = FPrevious.FChunks[found.value()];
        if (size_t(old.size()) == FChunk.size()
            && std::equal(FChunk.begin(), FChunk.end(), old.begin(),
                          [](const TTextPiece &a, const TTextPiece &b) { return a.Identity() == b.Identity(); })) {
            FResult.FChunks.append(old);
            FChunk.clear();
            return;
        }
    }
    FResult.FChunks.append(QList<TTextPiece>(FChunk.begin(), FChunk.end()));
    FChunk.clear();
}

TPieceList TPieceListBuilder::Finish()
{
    EndChunk();
    return std::move(FResult);
}

void TPieceListBuilder::AppendChunk(const QList<TTextPiece> &chunk)
{
    // Where a chunk has just ended, the same pieces end the same chunk.
    if (FChunk.empty()) {
        FResult.FCount += int(chunk.size());
        FResult.FChunks.append(chunk);
        return;
    }
    for (const TTextPiece &piece : chunk)
        Append(piece);
}

TPieceList TPieceListBuilder::Replaced(const TPieceList &list, const std::vector<std::pair<int, TTextPiece>> &replaced)
{
    TPieceListBuilder builder(list);
    auto next = replaced.begin();
    int first = 0;
    for (const QList<TTextPiece> &chunk : list.FChunks) {
        const int end = first + int(chunk.size());
        if (next == replaced.end() || next->first >= end) {
            builder.AppendChunk(chunk);
        } else {
            for (int i = first; i < end; ++i) {
                if (next != replaced.end() && next->first == i)
                    builder.Append((next++)->second);
                else
                    builder.Append(chunk[i - first]);
            }
        }
        first = end;
    }
    return builder.Finish();
}

namespace {

// An empty list is one element "\t<Name />"; any other opens and closes.
qsizetype ListSize(QByteArrayView tag, const TPieceList &pieces)
{
    if (pieces.Count() == 0)
        return tag.size() + 6;
    qsizetype size = 2 * tag.size() + 9;
    pieces.ForEach([&size](const TTextPiece &piece) { size += piece.View().size(); });
    return size;
}

void AppendList(QByteArray &text, QByteArrayView tag, const TPieceList &pieces)
{
    if (pieces.Count() == 0) {
        text.append("\t<").append(tag).append(" />\n");
        return;
    }
    text.append("\t<").append(tag).append(">\n");
    pieces.ForEach([&text](const TTextPiece &piece) { text.append(piece.View()); });
    text.append("\t</").append(tag).append(">\n");
}

}  // namespace

QByteArray TDocumentSnapshot::Text() const
{
    static constexpr QByteArrayView positions("Positions");
    static constexpr QByteArrayView marks("Marks");
    static constexpr QByteArrayView end("</Specification>\n");
    // Sized once: the text goes into the deflater or a file as it is.
    QByteArray text;
    text.reserve(FHead.size() + ListSize(positions, FPositions) + ListSize(marks, FMarks) + end.size());
    text.append(FHead);
    AppendList(text, positions, FPositions);
    AppendList(text, marks, FMarks);
    text.append(end);
    return text;
}
