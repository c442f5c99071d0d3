/*
 * Builds the data for one mark's block in the specification table and for its row in the table of
 * marks required to make. GetInfoForSpecificationTable copies the mark's counts, names and
 * weights, translating the enumeration text for English output. It turns each non-enumerated
 * position into ten text captions with PositionRow, and it returns null when a listed position
 * cannot be found. GetInfoForRequiredToMakeTable gives the four captions of the mark's totals row.
 */
#include "model/Mark.h"

#include "model/Common.h"
#include "model/GlobalPositionsList.h"
#include "output/DrawingData.h"
#include "output/OutputOptions.h"

namespace {

// Caption order: name, both counts (blank when zero), the fixed mark for curved or bent profiles,
// profile, length, unit weight, total weight, steel, note.
TMarkPositionDataForDrawing PositionRow(const TMarkPosition &markPosition, const TPosition &p)
{
    TMarkPositionDataForDrawing row;
    row.ProfilePicture = GetProfileKind(&p);
    auto &captions = row.Captions;
    captions[0] = markPosition.Name;
    captions[1] = IntToStrBlank(markPosition.Count_T);
    captions[2] = IntToStrBlank(markPosition.Count_N);
    const quint8 usualKind = p.Profile.Usual.Kind;
    if (p.Profile.IsCurved || usualKind == ProfileKind::BentOneFlange || usualKind == ProfileKind::BentTwoFlanges)
        captions[3] = QStringLiteral("Гн.");
    captions[4] = GetProfileDisplayName(&p);
    const QString length = FloatToStrDot(p.Length);
    // A length formatted as "0" is shown blank.
    captions[5] = length == QLatin1String("0") ? QString() : length;
    captions[6] = FloatToStrDot(p.Weight);
    captions[7] = FloatToStrDot(markPosition.CommonWeight);
    captions[8] = GetSteelName(&p);
    // A '|' in the note becomes a space, and for a curved profile the curve's own note is
    // appended.
    captions[9] = QString(p.Note).replace(QLatin1Char('|'), QLatin1Char(' '));
    if (p.Profile.IsCurved)
        captions[9] = TrimControls(captions[9] + QLatin1Char(' ') + p.Profile.Curved.Note);
    return row;
}

}  // namespace

std::unique_ptr<TMarkDataForSpecificationTable> TMark::GetInfoForSpecificationTable(const TOutputOptions &options) const
{
    const bool considerMetiz = options.Calculation.ConsiderMetizInMark;
    auto data = std::make_unique<TMarkDataForSpecificationTable>();
    // Example: 10 positions, 2 of them enumerated and 1 a metiz that is not considered, give 7.
    data->CountPositions =
        PositionsCount() - FEnumerationPositoinsCount - (considerMetiz ? 0 : GetPositionAsMetizCount());
    data->CountEmptyRow = options.EnableEmptyRows ? FEmptyMarkPositionsCount : 0;
    // The weld row exists only when weld is present and weighs more than 1e-6.
    data->CountWeldRow = FWeldPresence && FWeldWeight > 1e-6 ? 1 : 0;
    data->CountEnumPositionsRows = 0;
    data->EnumText = FEnumerationText;
    // English output replaces two fixed fragments of the enumeration text.
    if (options.Language == TLanguage::English) {
        data->EnumText.replace(QStringLiteral("Поз. "), QStringLiteral("Pos. "));
        data->EnumText.replace(QStringLiteral(" по "), QStringLiteral(" by "));
    }
    data->EnumWeight = FloatToStrDot(FEnumerationPositionsWeight);
    data->MarkName = Name;
    data->MarkWeight = FloatToStrDot(FWeight);
    if (FWeldPresence)
        data->MarkWeldWeight = FloatToStrDot(FWeldWeight);

    // With no position rows left, the data comes back without rows, weld row, weld weight or
    // enumeration weight, but it keeps the mark's name and weight.
    if (data->CountPositions <= 0) {
        data->CountPositions = 0;
        data->CountWeldRow = 0;
        data->MarkWeldWeight.clear();
        data->EnumWeight.clear();
        return data;
    }

    for (const auto &markPosition : FPositionsList) {
        // Enumerated positions, and piece items left out of the marks, have no row of their own.
        if (markPosition->IsEnumerated)
            continue;
        const TPosition *p = FindPosition(markPosition->Name);
        if (!considerMetiz && IsPieceItem(p))
            continue;
        // Returning null makes DrawSpecification warn and stop drawing.
        if (!p)
            return nullptr;
        data->Positions.push_back(PositionRow(*markPosition, *p));
    }
    // The rows drawn are the rows made, also should the counts disagree.
    data->CountPositions = int(data->Positions.size());
    return data;
}

std::unique_ptr<TMarkDataForRequiredToMakeTable> TMark::GetInfoForRequiredToMakeTable() const
{
    auto row = std::make_unique<TMarkDataForRequiredToMakeTable>();
    // A zero count shows as a blank caption.
    row->Captions = {Name, FCount == 0 ? QString() : QString::number(FCount), FloatToStrDot(FWeight),
                     FloatToStrDot(FCommonWeight)};
    return row;
}
