/*
 * Keeps each mark's enumeration in line with its source mark: the source named by the mark, and
 * the positions flagged IsEnumerated. CorrectEnumerationInMark prunes flags and the source name
 * against the source mark. GenerateEnumerationTextInMark then sums the weight and count and builds
 * the text, and can clear more flags. ProcessEnumerationIn runs the two in order and corrects
 * again when generating leaves nothing enumerated.
 */
#include "model/Specification2.h"

#include "model/Common.h"

#include <QStringList>

#include <algorithm>

QString TSpecification::Marks_GetList() const
{
    QString list;
    for (const auto &mark : FMarks)
        list += mark->Name + QStringLiteral("\r\n");
    return TrimControls(list);
}

void TSpecification::Marks_CorrectEnumerationInMark(PMark mark)
{
    if (!mark)
        return;
    const QString sourceName = mark->EnumerationMarkName();
    // A source that no longer exists clears only the name; the positions' flags stay as they are.
    if (!sourceName.isEmpty() && !Marks_Exist(sourceName)) {
        mark->SetEnumerationMarkName(QString());
        return;
    }
    if (mark->PositionsCount() == 0)
        return;
    // Without a source, no position can stay enumerated.
    if (sourceName.isEmpty()) {
        for (const auto &markPosition : mark->PositionsList())
            markPosition->IsEnumerated = false;
        return;
    }
    const TMark *source = Marks_GetMarkByName(sourceName);
    bool anyEnumerated = false;
    for (const auto &markPosition : mark->PositionsList()) {
        if (!markPosition->IsEnumerated)
            continue;
        // A source position with T=2, N=1 matches a mark position with T=1, N=2 as well as one
        // with T=2, N=1.
        const TMarkPosition *original = source->GetMarkPositionbyName(markPosition->Name);
        // A mirrored mark has the two count columns swapped.
        markPosition->IsEnumerated = original
            && ((original->Count_T == markPosition->Count_T && original->Count_N == markPosition->Count_N)
                || (original->Count_T == markPosition->Count_N && original->Count_N == markPosition->Count_T));
        anyEnumerated = anyEnumerated || markPosition->IsEnumerated;
    }
    // When no position keeps its flag, the mark lets go of its source.
    if (!anyEnumerated)
        mark->SetEnumerationMarkName(QString());
}

void TSpecification::Marks_GenerateEnumerationTextInMark(PMark mark)
{
    if (!mark)
        return;
    // Nothing of an earlier enumeration stays, as none does in a mark read
    // from the file.
    mark->SetEnumerationAllSelected(false);
    mark->SetEnumerationText(QString());
    mark->SetEnumerationPositionsWeight(0);
    mark->SetEnumerationPositoinsCount(0);
    const QString sourceName = mark->EnumerationMarkName();
    // With no source or no positions, the mark keeps the cleared values set just above.
    if (sourceName.isEmpty() || mark->PositionsCount() == 0)
        return;

    QStringList names;
    double weight = 0;
    for (const auto &markPosition : mark->PositionsList()) {
        if (!markPosition->IsEnumerated)
            continue;
        const TPosition *p = FPositions.Find(markPosition->Name);
        if (!p)
            continue;
        // With ConsiderMetizInMark off, a piece item loses its flag here, so it counts neither in
        // the text nor in the weight.
        if (IsPieceItem(p) && !FCalculationOptions.ConsiderMetizInMark) {
            markPosition->IsEnumerated = false;
            continue;
        }
        names << markPosition->Name;
        weight += markPosition->CommonWeight;
    }
    const int count = int(names.size());
    mark->SetEnumerationPositionsWeight(weight);
    mark->SetEnumerationPositoinsCount(count);
    if (count == 0)
        return;

    const TMark *source = Marks_GetMarkByName(sourceName);
    // All are selected only when every position of the mark is counted and the source has that
    // same number; for example 3 of 3 against a source of 3 is, 2 of 3 is not.
    const bool allSelected = source && source->PositionsCount() == count && mark->PositionsCount() == count;
    mark->SetEnumerationAllSelected(allSelected);
    if (allSelected && mark->EnumerationIsInverse())
        mark->SetEnumerationText(QStringLiteral("Обратна ") + sourceName);
    else if (allSelected)
        mark->SetEnumerationText(QStringLiteral("Все позиции по ") + sourceName);
    else
        mark->SetEnumerationText(QStringLiteral("Поз. ") + names.join(QStringLiteral(", ")) + QStringLiteral(" по ") + sourceName);
}

void TSpecification::ProcessEnumerationIn(PMark mark)
{
    Marks_CorrectEnumerationInMark(mark);
    const auto enumerated = [mark] {
        return std::any_of(mark->PositionsList().begin(), mark->PositionsList().end(),
                           [](const auto &markPosition) { return markPosition->IsEnumerated; });
    };
    // This is taken after the correction, so the second correction below runs only when the flags
    // were cleared during generation.
    const bool hadEnumerated = enumerated();
    Marks_GenerateEnumerationTextInMark(mark);
    // The text takes away the piece items that the mark's weight leaves
    // out; a mark left with none enumerated lets go of its source in this
    // calculation, as reading its saved file would.
    if (hadEnumerated && !enumerated())
        Marks_CorrectEnumerationInMark(mark);
}

void TSpecification::Marks_ProcessEnumeration()
{
    for (const auto &mark : FMarks)
        ProcessEnumerationIn(mark.get());
}
