#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QtGlobal>

#include <utility>
#include <vector>

// The text of one element of the document XML: a stretch of an implicitly
// shared text, which is either the element's own or a loaded file's text.
// Copies share the bytes; pieces of one identity hold the same bytes.
class TTextPiece {
public:
    TTextPiece() = default;
    explicit TTextPiece(const QByteArray &text)
        : FText(text), FSize(qint32(text.size()))
    {
    }
    TTextPiece(const QByteArray &whole, qsizetype offset, qsizetype size)
        : FText(whole), FOffset(qint32(offset)), FSize(qint32(size))
    {
    }

    bool IsNull() const { return FText.isNull(); }
    QByteArrayView View() const { return {FText.constData() + FOffset, FSize}; }
    const char *Identity() const { return FText.isNull() ? nullptr : FText.constData() + FOffset; }

private:
    QByteArray FText;
    qint32 FOffset = 0;
    qint32 FSize = 0;
};

// The pieces of one list of the document (its positions or its marks), in
// chunks that snapshots share: a snapshot that differs from the one before
// in a few elements holds new chunks only around those. A chunk ends after
// a piece whose first bytes hash to a boundary, so an element added or taken
// away moves no boundary but those of its own chunk.
class TPieceList {
public:
    int Count() const { return FCount; }
    template <class Visit>
    void ForEach(Visit visit) const
    {
        for (const QList<TTextPiece> &chunk : FChunks)
            for (const TTextPiece &piece : chunk)
                visit(piece);
    }

private:
    friend class TPieceListBuilder;
    QList<QList<TTextPiece>> FChunks;
    int FCount = 0;
};

// Makes a list piece by piece, taking every chunk that comes out the same as
// one of the previous list from there.
class TPieceListBuilder {
public:
    explicit TPieceListBuilder(const TPieceList &previous);
    void Append(const TTextPiece &piece);
    TPieceList Finish();

    // The list with the pieces at these indexes (from 0, ascending) replaced,
    // in the chunks that building the whole of it would give; the chunks
    // before and after the replaced pieces are taken as they are.
    static TPieceList Replaced(const TPieceList &list, const std::vector<std::pair<int, TTextPiece>> &replaced);

private:
    // A chunk of the previous list, none of its pieces changed.
    void AppendChunk(const QList<TTextPiece> &chunk);
    void EndChunk();

    const TPieceList &FPrevious;
    QHash<const char *, qsizetype> FPreviousByFirst;  // identity of a chunk's first piece → chunk
    std::vector<TTextPiece> FChunk;
    TPieceList FResult;
};

// The document XML text as the document file holds it before compression,
// made of pieces: the root's opening and the elements before the lists, and
// the text of each position and mark. Copies share everything.
class TDocumentSnapshot {
public:
    TDocumentSnapshot() = default;
    TDocumentSnapshot(const QByteArray &head, TPieceList positions, TPieceList marks)
        : FHead(head), FPositions(std::move(positions)), FMarks(std::move(marks))
    {
    }

    // The whole text, in one piece.
    QByteArray Text() const;
    // The root's opening and its Info, Parameters and Sheets.
    const QByteArray &Head() const { return FHead; }
    const TPieceList &Positions() const { return FPositions; }
    const TPieceList &Marks() const { return FMarks; }

private:
    QByteArray FHead;
    TPieceList FPositions;
    TPieceList FMarks;
};
