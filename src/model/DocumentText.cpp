/*
 * Builds the document text for TDocumentSnapshot while writing as little XML as it can. Each
 * position and mark has an entry keyed by its address, holding the fields last stored, the text
 * written for them and the text they were read from. An entry serves only while its fields still
 * match the record. Write either rebuilds both lists, taking each text from its entry, from a
 * slice of an adopted file or from a fresh DOM, or, given changed record numbers and unchanged
 * list lengths, replaces only those pieces. Adopt and RememberReading prepare entries for the next
 * Write; Reusable maps a snapshot's pieces back to records.
 */
#include "model/DocumentText.h"

#include "model/Common.h"
#include "model/DocumentElements.h"
#include "model/GlobalPositionsList.h"
#include "model/ParallelTasks.h"
#include "model/RecordReading.h"
#include "model/Specification2.h"
#include "model/WrittenTextCheck.h"
#include "model/XmlValues.h"

#include <algorithm>
#include <utility>

namespace {

// Texts copied from one another share their characters: most compare by
// where those lie.
bool SameString(const QString &a, const QString &b)
{
    // The result is always that of a == b; the first test only skips comparing characters when
    // both share one buffer of the same length.
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

bool SameSteel(const TSteel &a, const TSteel &b)
{
    return SameString(a.Name, b.Name) && SameString(a.Info, b.Info);
}

// Every field of a position that the file stores.
bool SameStoredPosition(const TPosition &a, const TPosition &b)
{
    // The fields compared here must be those WritePositionElement writes: one written but not
    // compared would let an old text serve a record whose stored form changed.
    const TUsual &ua = a.Profile.Usual;
    const TUsual &ub = b.Profile.Usual;
    const TCurved &ca = a.Profile.Curved;
    const TCurved &cb = b.Profile.Curved;
    return SameString(a.Name, b.Name) && SameBits(a.Width, b.Width) && SameBits(a.Length, b.Length)
        && SameBits(a.AreaReal, b.AreaReal) && SameString(a.Note, b.Note) && a.Profile.IsCurved == b.Profile.IsCurved
        && SameString(ua.Name, ub.Name) && SameString(ua.GOST, ub.GOST) && ua.Kind == ub.Kind
        && SameBits(ua.Weight, ub.Weight) && SameSteel(ua.Steel, ub.Steel)
        && SameString(ca.PublicName, cb.PublicName) && SameString(ca.PrivateName, cb.PrivateName)
        && SameString(ca.GOST, cb.GOST) && ca.Kind == cb.Kind && ca.IsEqualRegiments == cb.IsEqualRegiments
        && SameBits(ca.Thickness, cb.Thickness) && SameBits(ca.Width1, cb.Width1) && SameBits(ca.Width2, cb.Width2)
        && SameBits(ca.Height, cb.Height) && SameString(ca.Note, cb.Note) && SameBits(ca.Radius, cb.Radius)
        && SameBits(ca.Weight, cb.Weight) && SameSteel(ca.Steel, cb.Steel)
        && SameBits(ca.WeightListMetal, cb.WeightListMetal);
}

bool SameStoredMarkPosition(const TMarkPosition &a, const TMarkPosition &b)
{
    return SameString(a.Name, b.Name) && a.Count_T == b.Count_T && a.Count_N == b.Count_N
        && a.IsEnumerated == b.IsEnumerated;
}

}  // namespace

bool TDocumentText::TStoredPosition::Matches(const TPosition &p) const
{
    return SameStoredPosition(Position, p);
}

TDocumentText::TStoredMark::TStoredMark() = default;

TDocumentText::TStoredMark::TStoredMark(const TMark &mark)
    : Name(mark.Name)
    , Count(mark.Count())
    , WeldPresence(mark.WeldPresence())
    , EnumerationMarkName(mark.EnumerationMarkName())
    , EnumerationIsInverse(mark.EnumerationIsInverse())
    , EmptyMarkPositionsCount(mark.EmptyMarkPositionsCount())
    , PseudoMarkCountList(mark.PseudoMarkCountList())
    , Note(mark.Note)
    , Description(mark.Description)
    , ForcedUnrounded(mark.ForcedUnrounded())
{
    // The mark positions are held by value, so Matches sees later edits to the mark's own.
    Positions.reserve(size_t(mark.PositionsCount()));
    for (const auto &markPosition : mark.PositionsList())
        Positions.push_back(*markPosition);
}

bool TDocumentText::TStoredMark::Matches(const TMark &mark) const
{
    // Cheap fields and the mark position count are compared first; the mark positions are compared
    // by index only when the counts agree.
    if (!SameString(Name, mark.Name) || Count != mark.Count() || WeldPresence != mark.WeldPresence()
        || !SameString(EnumerationMarkName, mark.EnumerationMarkName())
        || EnumerationIsInverse != mark.EnumerationIsInverse()
        || EmptyMarkPositionsCount != mark.EmptyMarkPositionsCount()
        || !SameString(PseudoMarkCountList, mark.PseudoMarkCountList()) || !SameString(Note, mark.Note)
        || !SameString(Description, mark.Description) || ForcedUnrounded != mark.ForcedUnrounded()
        || Positions.size() != size_t(mark.PositionsCount()))
        return false;
    for (size_t i = 0; i < Positions.size(); ++i) {
        if (!SameStoredMarkPosition(Positions[i], *mark.PositionsList()[i]))
            return false;
    }
    return true;
}

TDocumentText::THead::THead(const TSpecification &document)
    : FileID(document.GetUniqueFileID())
    , WeldRatio(document.CommonWeldRatio())
    , HeavierRatio(document.GetHeavierRatio())
    , DrawingNumber(document.DrawingNumber())
    , DrawingNote(document.DrawingNote())
{
}

bool TDocumentText::THead::operator==(const THead &other) const
{
    return FileID == other.FileID && SameBits(WeldRatio, other.WeldRatio) && SameBits(HeavierRatio, other.HeavierRatio)
        && DrawingNumber == other.DrawingNumber && DrawingNote == other.DrawingNote;
}

// Records are elements two levels below the root.
template <class Fill>
QByteArray TDocumentText::ElementText(const char *name, Fill fill)
{
    // FScratch is a scratch tree: the element is built there, serialized and removed at once.
    pugi::xml_node node = FScratch.append_child(name);
    fill(node);
    QByteArray text;
    AppendXmlText(text, node, 2);
    FScratch.remove_child(node);
    return text;
}

QByteArray TDocumentText::HeadText(const TSpecification &document)
{
    THead head(document);
    // The head text is rebuilt only when one of the fields THead keeps has changed.
    if (FHead && *FHead == head)
        return FHeadText;
    QByteArray text = QByteArrayLiteral("<Specification>\n");
    pugi::xml_node root = FScratch.append_child("Specification");
    WriteDocumentHead(root, document);
    // Each head element is serialized one level deep; the snapshot adds the lists and the closing
    // tag.
    for (const pugi::xml_node &child : root.children())
        AppendXmlText(text, child, 1);
    FScratch.remove_child(root);
    FHead = std::move(head);
    FHeadText = text;
    return text;
}

template <class Record, class Stored, class RecordAt, class WriteElement, class WrittenLength>
TPieceList TDocumentText::CollectList(QHash<const Record *, TKept<Stored>> &kept, const TPieceList &previous,
                                      const char *element, int count, RecordAt recordAt, WriteElement writeElement,
                                      WrittenLength writtenLength)
{
    // The loaded file's texts are checked first, on as many threads as there
    // are idle processors; a text serves only its record still as it was read.
    std::vector<qsizetype> fileLengths;
    // Without an adopted file, fileLengths stays empty and every record passes 0, so no slice of a
    // file is taken.
    if (!FAdopted.isEmpty()) {
        fileLengths.assign(size_t(count), 0);
        // Tasks read the hash only through a const reference and constFind, so no thread inserts
        // into it or detaches it while others read.
        const QHash<const Record *, TKept<Stored>> &read = kept;
        const QByteArrayView file(FAdopted);
        constexpr int perTask = 256;
        // With 256 records per task, 600 records make 3 tasks covering 0–255, 256–511 and 512–599;
        // each task writes only its own fileLengths slots.
        RunTasks((count + perTask - 1) / perTask, [&](int task) {
            for (int i = task * perTask; i < std::min(count, (task + 1) * perTask); ++i) {
                const Record *record = recordAt(i + 1);
                const auto found = read.constFind(record);
                // A nonzero length is taken later as the size of the record's element at its file
                // offset; zero leaves the record to be written.
                if (found != read.cend() && found->FileOffset >= 0)
                    fileLengths[size_t(i)] = writtenLength(file.sliced(found->FileOffset), *record);
            }
        });
    }
    TPieceListBuilder pieces(previous);
    for (int i = 1; i <= count; ++i)
        pieces.Append(RecordText(kept, recordAt(i), element, writeElement, fileLengths.empty() ? 0 : fileLengths[size_t(i - 1)]));
    // Every record seen this round now carries the current Round, one entry each, so more entries
    // than records means some belong to records no longer listed. With 10 records and 12 entries,
    // the 2 not stamped this round are dropped.
    if (kept.size() > count)
        kept.removeIf([this](const auto &entry) { return entry.value().Round != FRound; });
    return pieces.Finish();
}

template <class Record, class Stored, class WriteElement>
const TTextPiece &TDocumentText::RecordText(QHash<const Record *, TKept<Stored>> &kept, const Record *record,
                                            const char *element, WriteElement writeElement, qsizetype fileLength)
{
    // An entry whose fields no longer match is replaced whole, dropping its texts and source.
    auto found = kept.find(record);
    if (found == kept.end())
        found = kept.insert(record, TKept<Stored>(Stored(*record)));
    else if (!found->Fields.Matches(*record))
        *found = TKept<Stored>(Stored(*record));
    TKept<Stored> &text = *found;
    // A file slice needs both an offset and a length that CollectList found for this record;
    // PatchList always passes 0.
    if (text.Text.IsNull() && text.FileOffset >= 0 && fileLength > 0) {
        // The record is still as it was read from there.
        text.Text = TTextPiece(FAdopted, text.FileOffset, fileLength);
        text.Source = text.Text;
        text.SourceChecked = true;
    }
    // The offset serves a single Write: the adopted text is dropped at its end, so a later offset
    // would point into nothing.
    text.FileOffset = -1;
    if (text.Text.IsNull()) {
        const QByteArray written = ElementText(element, [&](pugi::xml_node node) { writeElement(node, *record); });
        // A record read from a text that the writer writes alike shares it.
        if (!text.Source.IsNull() && text.Source.View() == written) {
            text.Text = text.Source;
            text.SourceChecked = true;
        } else {
            text.Text = TTextPiece(written);
        }
    }
    // The stamp marks this record as present for CollectList's cleanup.
    text.Round = FRound;
    // The reference points into the hash; callers copy the piece before the next call, whose
    // insert may rehash.
    return text.Text;
}

template <class Record, class Stored, class RecordAt, class WriteElement>
TPieceList TDocumentText::PatchList(QHash<const Record *, TKept<Stored>> &kept, const TPieceList &previous,
                                    const char *element, const std::vector<int> &changed, RecordAt recordAt,
                                    WriteElement writeElement)
{
    // With no changed records the previous list is returned as it is, its chunks shared.
    if (changed.empty())
        return previous;
    std::vector<std::pair<int, TTextPiece>> replaced;
    replaced.reserve(changed.size());
    for (const int number : changed)
        replaced.emplace_back(number - 1, RecordText(kept, recordAt(number), element, writeElement, 0));
    return TPieceListBuilder::Replaced(previous, replaced);
}

void TDocumentText::Forget()
{
    DestroyInBackground(std::exchange(FPositions, {}));
    DestroyInBackground(std::exchange(FMarks, {}));
    FAdopted = QByteArray();
    FLast = TDocumentSnapshot();
}

TDocumentSnapshot TDocumentText::Write(const TSpecification &document, const TChangedRecords *changed)
{
    // Raised first, so every entry RecordText touches below carries a stamp no earlier Write gave.
    ++FRound;
    // Named records are looked at alone only where the last text has the
    // lists' lengths and no file text is waiting for its check.
    if (changed && FAdopted.isEmpty() && FLast.Positions().Count() == document.GlobalPositionsCount()
        && FLast.Marks().Count() == document.Marks_GetCount()) {
        TPieceList positions = PatchList(
            FPositions, FLast.Positions(), "Position", changed->Positions,
            [&document](int i) { return document.GetGlobalPosition(i); }, WritePositionElement);
        TPieceList marks = PatchList(
            FMarks, FLast.Marks(), "Mark", changed->Marks,
            [&document](int i) { return document.Marks_GetMarkByIndex(i); }, WriteMarkElement);
        FLast = TDocumentSnapshot(HeadText(document), std::move(positions), std::move(marks));
        return FLast;
    }
    // Full path: every record is visited, and the lengths found in the adopted text decide which
    // records take a slice of it.
    TPieceList positions = CollectList(
        FPositions, FLast.Positions(), "Position", document.GlobalPositionsCount(),
        [&document](int i) { return document.GetGlobalPosition(i); }, WritePositionElement, WrittenPositionLength);
    TPieceList marks = CollectList(
        FMarks, FLast.Marks(), "Mark", document.Marks_GetCount(),
        [&document](int i) { return document.Marks_GetMarkByIndex(i); }, WriteMarkElement, WrittenMarkLength);
    // Every record has had its chance at the file's text.
    FAdopted = QByteArray();
    FLast = TDocumentSnapshot(HeadText(document), std::move(positions), std::move(marks));
    return FLast;
}

void TDocumentText::Adopt(const QByteArray &fileText,
                          const std::vector<std::pair<const TPosition *, qsizetype>> &positions,
                          const std::vector<std::pair<const TMark *, qsizetype>> &marks)
{
    // The offsets below point into this text. It stays until the next full Write, and while it is
    // held Write does not take the patching path.
    FAdopted = fileText;
    FPositions.reserve(qsizetype(positions.size()));
    for (const auto &[p, offset] : positions) {
        // An existing entry for the same address is overwritten, so nothing kept from before
        // applies to it.
        TKept<TStoredPosition> &text = FPositions[p];
        text = TKept<TStoredPosition>(TStoredPosition(*p));
        text.FileOffset = offset;
    }
    FMarks.reserve(qsizetype(marks.size()));
    for (const auto &[mark, offset] : marks) {
        TKept<TStoredMark> &text = FMarks[mark];
        text = TKept<TStoredMark>(TStoredMark(*mark));
        text.FileOffset = offset;
    }
}

namespace {

// The record of a piece that holds one element, read as the document reader
// reads it; null when it does not read.
template <class Read>
auto ReadPiece(const TTextPiece &piece, Read read)
{
    using TRecord = decltype(read(pugi::xml_node(), std::declval<TXmlTextPool &>()));
    const QByteArrayView text = piece.View();
    pugi::xml_document dom;
    // A piece that does not parse, or that the reader rejects with EDocumentReadError, gives the
    // default-constructed record, which the callers test as false.
    if (!dom.load_buffer(text.data(), size_t(text.size()), pugi::parse_default, pugi::encoding_auto))
        return TRecord();
    TXmlTextPool pool;
    try {
        return read(dom.document_element(), pool);
    } catch (const EDocumentReadError &) {
        return TRecord();
    }
}

}  // namespace

template <class Record, class Stored, class RecordAt, class ReadsAs>
std::vector<int> TDocumentText::ReusableList(QHash<const Record *, TKept<Stored>> &kept, const TPieceList &pieces,
                                             int count, RecordAt recordAt, ReadsAs readsAs,
                                             const std::vector<int> *mayDiffer)
{
    // A record is taken as unchanged without comparing its fields only when a change list is given
    // and lacks its number; binary_search needs that list sorted, as TChangedRecords::Of makes it.
    const auto unchanged = [mayDiffer](const int number) {
        return mayDiffer && !std::binary_search(mayDiffer->begin(), mayDiffer->end(), number);
    };
    // Each record's text: the one it was read from, or else the one it was
    // written as, which has yet to be read back.
    std::vector<const char *> identity(size_t(count), nullptr);
    std::vector<char> unchecked(size_t(count), false);
    for (int i = 0; i < count; ++i) {
        const Record *record = recordAt(i + 1);
        const auto found = kept.constFind(record);
        // Records without an entry, or whose fields no longer match, keep a null identity and can
        // take no piece.
        if (found == kept.cend() || (!unchanged(i + 1) && !found->Fields.Matches(*record)))
            continue;
        if (!found->Source.IsNull()) {
            identity[size_t(i)] = found->Source.Identity();
        } else if (!found->Text.IsNull() && !found->SourceChecked) {
            identity[size_t(i)] = found->Text.Identity();
            unchecked[size_t(i)] = true;
        }
    }
    // The pieces come in the records' order but where records came or went:
    // each is looked for after the record of the last one, and only when it
    // is not there among them all.
    std::vector<char> used(size_t(count), false);
    QHash<const char *, int> byIdentity;
    int next = 0;
    std::vector<int> reuse;
    reuse.reserve(size_t(pieces.Count()));
    pieces.ForEach([&](const TTextPiece &piece) {
        int index = -1;
        // Fast path: the piece belongs to the record after the last one matched. With records A,
        // B, C and pieces A, C, piece A takes index 0, then C misses B and is found at 2 through
        // the map.
        if (next < count && identity[size_t(next)] == piece.Identity() && !used[size_t(next)]) {
            index = next;
        } else {
            // The map of all non-null identities is built on the first miss.
            if (byIdentity.isEmpty()) {
                byIdentity.reserve(count);
                for (int i = 0; i < count; ++i) {
                    if (identity[size_t(i)])
                        byIdentity.insert(identity[size_t(i)], i);
                }
            }
            const auto found = byIdentity.constFind(piece.Identity());
            if (found != byIdentity.cend() && !used[size_t(found.value())])
                index = found.value();
        }
        // No record holds this text; -1 keeps the result at one entry per piece.
        if (index < 0) {
            reuse.push_back(index);
            return;
        }
        used[size_t(index)] = true;
        next = index + 1;
        // A written text is read back at most once: SourceChecked stops a second try either way,
        // and only a text that reads as the kept fields becomes the source.
        if (unchecked[size_t(index)]) {
            TKept<Stored> &text = kept[recordAt(index + 1)];
            text.SourceChecked = true;
            if (readsAs(text.Text, text.Fields))
                text.Source = text.Text;
            else
                index = -1;
        }
        reuse.push_back(index);
    });
    return reuse;
}

std::optional<TDocumentText::TChangedRecords> TDocumentText::TChangedRecords::Of(const TCalculationReach &reach)
{
    // A whole-document reach gives no list, which Write and Reusable take as every record possibly
    // changed.
    if (reach.Whole)
        return std::nullopt;
    const auto ascending = [](std::vector<int> numbers) {
        std::sort(numbers.begin(), numbers.end());
        // Sorted and without repeats, so {5, 2, 5} becomes {2, 5}, as binary_search and Replaced
        // need.
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        return numbers;
    };
    return TChangedRecords{ascending(reach.Positions), ascending(reach.Marks)};
}

TDocumentText::TReuse TDocumentText::Reusable(const TSpecification &document, const TDocumentSnapshot &snapshot,
                                              const TChangedRecords *changed)
{
    TReuse reuse;
    reuse.Positions = ReusableList(
        FPositions, snapshot.Positions(), document.GlobalPositionsCount(),
        [&document](int i) { return document.GetGlobalPosition(i); },
        [](const TTextPiece &piece, const TStoredPosition &fields) {
            const auto read = ReadPiece(piece, [](const pugi::xml_node &node, TXmlTextPool &pool) {
                // Read with default calculation options; the result is compared with the kept
                // fields, not with the live record.
                return ReadPositionElement(node, TCalculationOptions(), pool);
            });
            return read && fields.Matches(*read);
        },
        changed ? &changed->Positions : nullptr);
    reuse.Marks = ReusableList(
        FMarks, snapshot.Marks(), document.Marks_GetCount(),
        [&document](int i) { return document.Marks_GetMarkByIndex(i); },
        [](const TTextPiece &piece, const TStoredMark &fields) {
            const auto read = ReadPiece(piece, [](const pugi::xml_node &node, TXmlTextPool &pool) {
                return ReadMarkElement(node, 0, pool);
            });
            return read && fields.Matches(*read);
        },
        changed ? &changed->Marks : nullptr);
    return reuse;
}

void TDocumentText::RememberReading(const TPosition &p, const TTextPiece &source)
{
    TKept<TStoredPosition> &text = FPositions[&p];
    // The entry starts anew with no written text. The next Write then writes the record and shares
    // this source if the bytes match, and Reusable can find the record by the source's identity.
    text = TKept<TStoredPosition>(TStoredPosition(p));
    text.Source = source;
}

void TDocumentText::RememberReading(const TMark &mark, const TTextPiece &source)
{
    TKept<TStoredMark> &text = FMarks[&mark];
    text = TKept<TStoredMark>(TStoredMark(mark));
    text.Source = source;
}
