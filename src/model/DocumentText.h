#pragma once

#include "model/CalculationReach.h"
#include "model/DocumentSnapshot.h"
#include "model/Mark.h"
#include "model/Records.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <pugixml.hpp>

#include <optional>
#include <utility>
#include <vector>

class TSpecification;

// The document XML text: the same bytes as the DOM that XML_SaveData builds,
// saved by SaveXmlText. The text of each position and mark is kept and used
// again while the record stays as it was, so that the undo snapshot taken
// after every edit of a large document costs little more than looking at
// each record, and snapshots share the texts of the records they have in
// common. The texts of a loaded file serve where they are exactly the
// writer's.
//
// Each kept text also knows the text it was read from, when reading that
// text gives the record exactly: so an undo keeps every record whose text
// the snapshot shares and reads only the others.
class TDocumentText {
public:
    // The records (by their numbers, from 1, ascending) that may have
    // changed since the last Write; the lists are otherwise record for
    // record what that Write found.
    struct TChangedRecords {
        std::vector<int> Positions;
        std::vector<int> Marks;

        // The records that what the reach says may have changed; none when
        // any may have.
        static std::optional<TChangedRecords> Of(const TCalculationReach &reach);
    };
    // Every record is looked at, unless changed names the only ones to look at.
    TDocumentSnapshot Write(const TSpecification &document, const TChangedRecords *changed = nullptr);
    // Drops the kept texts, for a document whose records are all gone: kept
    // any longer they would only hold the old records' texts in memory.
    void Forget();

    // A document was just read from this text: each record with the offset
    // of its element's first line, or -1 where that is not known. The next
    // Write takes an element from the text where it is exactly what the
    // writer writes for the record, still as it was read.
    void Adopt(const QByteArray &fileText, const std::vector<std::pair<const TPosition *, qsizetype>> &positions,
               const std::vector<std::pair<const TMark *, qsizetype>> &marks);

    // Of the records of the document, those that reading the snapshot would
    // give again: for each piece of its lists, the index (from 0) of such a
    // record in the document's list, or -1 where the piece must be read.
    struct TReuse {
        std::vector<int> Positions;
        std::vector<int> Marks;
    };
    // Every record is compared with the fields its texts were made from,
    // unless changed names the only ones that may differ from them.
    TReuse Reusable(const TSpecification &document, const TDocumentSnapshot &snapshot,
                    const TChangedRecords *changed = nullptr);
    // A record that was just read from the piece.
    void RememberReading(const TPosition &p, const TTextPiece &source);
    void RememberReading(const TMark &mark, const TTextPiece &source);
    // The document was given the snapshot's records: the next Write starts
    // from its text.
    void Restored(const TDocumentSnapshot &snapshot) { FLast = snapshot; }

private:
    // What the file stores of a mark.
    struct TStoredMark {
        QString Name;
        quint32 Count = 0;
        bool WeldPresence = false;
        QString EnumerationMarkName;
        bool EnumerationIsInverse = false;
        qint32 EmptyMarkPositionsCount = 0;
        QString PseudoMarkCountList;
        QString Note;
        QString Description;
        bool ForcedUnrounded = false;
        std::vector<TMarkPosition> Positions;  // CommonWeight not kept

        TStoredMark();
        explicit TStoredMark(const TMark &mark);
        bool Matches(const TMark &mark) const;
    };
    // What the file stores of a position.
    struct TStoredPosition {
        TPosition Position;

        TStoredPosition() = default;
        explicit TStoredPosition(const TPosition &p) : Position(p) {}
        bool Matches(const TPosition &p) const;
    };
    // The texts of a record as it was when its entry was made (Fields).
    template <class Stored>
    struct TKept {
        TKept() = default;
        explicit TKept(Stored fields) : Fields(std::move(fields)) {}

        Stored Fields;
        TTextPiece Text;            // the writer's text of Fields; null until written
        TTextPiece Source;          // a text that reads as exactly Fields; null when none is known
        bool SourceChecked = false; // Text has been read back (it is Source if it read as Fields)
        qsizetype FileOffset = -1;  // where the adopted file text may hold Text
        quint64 Round = 0;          // the last Write that used the entry
    };

    // What the file stores before the lists.
    struct THead {
        QString FileID;
        double WeldRatio = 0;
        double HeavierRatio = 0;
        QString DrawingNumber;
        QString DrawingNote;

        explicit THead(const TSpecification &document);
        bool operator==(const THead &other) const;
    };

    template <class Fill>
    QByteArray ElementText(const char *name, Fill fill);
    QByteArray HeadText(const TSpecification &document);
    // The list's pieces, kept or written anew: recordAt gives the records
    // (from 1), writeElement their elements, writtenLength checks a text of
    // the adopted file.
    template <class Record, class Stored, class RecordAt, class WriteElement, class WrittenLength>
    TPieceList CollectList(QHash<const Record *, TKept<Stored>> &kept, const TPieceList &previous, const char *element,
                           int count, RecordAt recordAt, WriteElement writeElement, WrittenLength writtenLength);
    // The kept text of one record, written anew when the record has changed;
    // fileLength: where the record's text in the adopted file is exactly
    // the writer's, its length (0 when it is not).
    template <class Record, class Stored, class WriteElement>
    const TTextPiece &RecordText(QHash<const Record *, TKept<Stored>> &kept, const Record *record, const char *element,
                                 WriteElement writeElement, qsizetype fileLength);
    // The previous list with the texts of the changed records only made again.
    template <class Record, class Stored, class RecordAt, class WriteElement>
    TPieceList PatchList(QHash<const Record *, TKept<Stored>> &kept, const TPieceList &previous, const char *element,
                         const std::vector<int> &changed, RecordAt recordAt, WriteElement writeElement);
    // mayDiffer: the records (by their numbers, ascending) that may differ
    // from their kept fields; null for every record.
    template <class Record, class Stored, class RecordAt, class ReadsAs>
    std::vector<int> ReusableList(QHash<const Record *, TKept<Stored>> &kept, const TPieceList &pieces, int count,
                                  RecordAt recordAt, ReadsAs readsAs, const std::vector<int> *mayDiffer);

    QHash<const TPosition *, TKept<TStoredPosition>> FPositions;
    QHash<const TMark *, TKept<TStoredMark>> FMarks;
    std::optional<THead> FHead;  // what the last head text was written from
    QByteArray FHeadText;
    QByteArray FAdopted;  // the text of a loaded file until the next Write
    TDocumentSnapshot FLast;  // the last text written, whose chunks the next one takes where they agree
    pugi::xml_document FScratch;  // where the text of one element is made
    quint64 FRound = 0;
};
