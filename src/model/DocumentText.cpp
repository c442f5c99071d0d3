#include "model/DocumentText.h"

#include "model/DocumentElements.h"
#include "model/GlobalPositionsList.h"
#include "model/ParallelTasks.h"
#include "model/Specification2.h"
#include "model/XmlValues.h"

#include <bit>
#include <utility>

namespace {

// Equal bits give equal text; anything else is written anew.
bool SameBits(double a, double b)
{
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

bool SameSteel(const TSteel &a, const TSteel &b)
{
    return a.Name == b.Name && a.Info == b.Info;
}

// Every field of a position that the file stores.
bool SameStoredPosition(const TPosition &a, const TPosition &b)
{
    const TUsual &ua = a.Profile.Usual;
    const TUsual &ub = b.Profile.Usual;
    const TCurved &ca = a.Profile.Curved;
    const TCurved &cb = b.Profile.Curved;
    return a.Name == b.Name && SameBits(a.Width, b.Width) && SameBits(a.Length, b.Length)
        && SameBits(a.AreaReal, b.AreaReal) && a.Note == b.Note && a.Profile.IsCurved == b.Profile.IsCurved
        && ua.Name == ub.Name && ua.GOST == ub.GOST && ua.Kind == ub.Kind && SameBits(ua.Weight, ub.Weight)
        && SameSteel(ua.Steel, ub.Steel) && ca.PublicName == cb.PublicName && ca.PrivateName == cb.PrivateName
        && ca.GOST == cb.GOST && ca.Kind == cb.Kind && ca.IsEqualRegiments == cb.IsEqualRegiments
        && SameBits(ca.Thickness, cb.Thickness) && SameBits(ca.Width1, cb.Width1) && SameBits(ca.Width2, cb.Width2)
        && SameBits(ca.Height, cb.Height) && ca.Note == cb.Note && SameBits(ca.Radius, cb.Radius)
        && SameBits(ca.Weight, cb.Weight) && SameSteel(ca.Steel, cb.Steel)
        && SameBits(ca.WeightListMetal, cb.WeightListMetal);
}

bool SameStoredMarkPosition(const TMarkPosition &a, const TMarkPosition &b)
{
    return a.Name == b.Name && a.Count_T == b.Count_T && a.Count_N == b.Count_N && a.IsEnumerated == b.IsEnumerated;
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
    Positions.reserve(size_t(mark.PositionsCount()));
    for (const auto &markPosition : mark.PositionsList())
        Positions.push_back(*markPosition);
}

bool TDocumentText::TStoredMark::Matches(const TMark &mark) const
{
    if (Name != mark.Name || Count != mark.Count() || WeldPresence != mark.WeldPresence()
        || EnumerationMarkName != mark.EnumerationMarkName() || EnumerationIsInverse != mark.EnumerationIsInverse()
        || EmptyMarkPositionsCount != mark.EmptyMarkPositionsCount()
        || PseudoMarkCountList != mark.PseudoMarkCountList() || Note != mark.Note
        || Description != mark.Description || ForcedUnrounded != mark.ForcedUnrounded()
        || Positions.size() != size_t(mark.PositionsCount()))
        return false;
    for (size_t i = 0; i < Positions.size(); ++i) {
        if (!SameStoredMarkPosition(Positions[i], *mark.PositionsList()[i]))
            return false;
    }
    return true;
}

// Records are elements two levels below the root.
template <class Fill>
QByteArray TDocumentText::ElementText(const char *name, Fill fill)
{
    pugi::xml_node node = FScratch.append_child(name);
    fill(node);
    QByteArray text;
    AppendXmlText(text, node, 2);
    FScratch.remove_child(node);
    return text;
}

template <class Record, class Stored, class RecordAt, class WriteElement>
void TDocumentText::CollectList(std::vector<QByteArray> &pieces, QHash<const Record *, TKept<Stored>> &kept,
                                const char *list, const char *element, int count, RecordAt recordAt,
                                WriteElement writeElement)
{
    const QByteArray name(list);
    if (count == 0) {
        pieces.push_back("\t<" + name + " />\n");
        kept.clear();
        return;
    }
    pieces.push_back("\t<" + name + ">\n");
    for (int i = 1; i <= count; ++i) {
        const Record *record = recordAt(i);
        TKept<Stored> &text = kept[record];
        if (text.Round == 0 || !text.Fields.Matches(*record)) {
            text.Fields = Stored(*record);
            text.Text = ElementText(element, [&](pugi::xml_node node) { writeElement(node, *record); });
        }
        text.Round = FRound;
        pieces.push_back(text.Text);
    }
    if (kept.size() > count)
        kept.removeIf([this](const auto &entry) { return entry.value().Round != FRound; });
    pieces.push_back("\t</" + name + ">\n");
}

void TDocumentText::Forget()
{
    DestroyInBackground(std::exchange(FPositions, {}));
    DestroyInBackground(std::exchange(FMarks, {}));
}

QByteArray TDocumentText::Write(const TSpecification &document)
{
    ++FRound;
    std::vector<QByteArray> pieces;
    pieces.reserve(size_t(document.GlobalPositionsCount() + document.Marks_GetCount()) + 8);
    QByteArray head = QByteArrayLiteral("<Specification>\n");
    pugi::xml_node root = FScratch.append_child("Specification");
    WriteDocumentHead(root, document);
    for (const pugi::xml_node &child : root.children())
        AppendXmlText(head, child, 1);
    FScratch.remove_child(root);
    pieces.push_back(head);
    CollectList(
        pieces, FPositions, "Positions", "Position", document.GlobalPositionsCount(),
        [&document](int i) { return document.GetGlobalPosition(i); }, WritePositionElement);
    CollectList(
        pieces, FMarks, "Marks", "Mark", document.Marks_GetCount(),
        [&document](int i) { return document.Marks_GetMarkByIndex(i); }, WriteMarkElement);
    pieces.push_back(QByteArrayLiteral("</Specification>\n"));

    // Sized once: the text stays in the undo history as it is.
    qsizetype size = 0;
    for (const QByteArray &piece : pieces)
        size += piece.size();
    QByteArray text;
    text.reserve(size);
    for (const QByteArray &piece : pieces)
        text += piece;
    return text;
}
