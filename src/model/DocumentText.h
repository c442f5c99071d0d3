#pragma once

#include "model/Mark.h"
#include "model/Records.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <pugixml.hpp>

#include <vector>

class TSpecification;

// The document XML text: the same bytes as the DOM that XML_SaveData builds,
// saved by SaveXmlText. The text of each position and mark is kept and used
// again while the record stays as it was, so that the undo snapshot taken
// after every edit of a large document costs little more than copying.
class TDocumentText {
public:
    QByteArray Write(const TSpecification &document);
    // Drops the kept texts, for a document whose records are all gone: kept
    // any longer they would only hold the old records' texts in memory.
    void Forget();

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
    // The text of a record and what it was written from. Round: the last
    // Write that used it; 0 for a new entry.
    template <class Stored>
    struct TKept {
        Stored Fields;
        QByteArray Text;
        quint64 Round = 0;
    };

    template <class Fill>
    QByteArray ElementText(const char *name, Fill fill);
    // Appends the list element with the text of each record, kept or written
    // anew: recordAt gives the records (from 1), writeElement their elements.
    template <class Record, class Stored, class RecordAt, class WriteElement>
    void CollectList(std::vector<QByteArray> &pieces, QHash<const Record *, TKept<Stored>> &kept, const char *list,
                     const char *element, int count, RecordAt recordAt, WriteElement writeElement);

    QHash<const TPosition *, TKept<TStoredPosition>> FPositions;
    QHash<const TMark *, TKept<TStoredMark>> FMarks;
    pugi::xml_document FScratch;  // where the text of one element is made
    quint64 FRound = 0;
};
