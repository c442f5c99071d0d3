/*
 * Supplies the cells of the mark positions grid for whichever mark the page has selected. Each
 * query asks the FSelectedMark callback for the current mark, takes the mark position of the row,
 * and finds the document position with the same name. Columns that the positions grid also has are
 * passed to PositionCellData under that grid's column number. The row number, name, counts and
 * total weight come from the mark position itself. Only the two count columns take edits, and each
 * accepted edit raises Edited for the changed mark.
 */
#include "ui/pages/MarkPositionsModel.h"

#include "model/Common.h"
#include "model/GlobalPositionsList.h"
#include "model/Specification2.h"
#include "ui/pages/DrawGrid.h"
#include "ui/pages/PositionsGridTexts.h"

namespace {

// The column of the positions grid that shows the same of the position; -1
// for the mark position's own columns.
int PositionsGridColumn(int col)
{
    switch (col) {
    case TMarkPositionsModel::SectionCol:
        return ProfileCol;
    case TMarkPositionsModel::GOSTCol:
        return GOSTCol;
    case TMarkPositionsModel::WidthCol:
        return WidthCol;
    case TMarkPositionsModel::LengthCol:
        return LengthCol;
    case TMarkPositionsModel::WeightCol:
        return MassCol;
    case TMarkPositionsModel::SteelCol:
        return SteelCol;
    case TMarkPositionsModel::NoteCol:
        return NoteCol;
    // The row number, name, both count columns and the total weight column fall here, and data()
    // fills them from the mark position.
    default:
        return -1;
    }
}

}  // namespace

// The callback is run on every query, so the model always follows the page's current mark without
// being told. The document is held by reference and must outlive the model.
TMarkPositionsModel::TMarkPositionsModel(const TSpecification &document, std::function<TMark *()> selectedMark,
                                         QObject *parent)
    : TGridModel(ColCount, parent), FDocument(document), FSelectedMark(std::move(selectedMark))
{
}

int TMarkPositionsModel::RecordCount() const
{
    const TMark *mark = FSelectedMark();
    // With no selected mark the grid has no rows.
    return mark ? mark->PositionsCount() : 0;
}

QVariant TMarkPositionsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The captions are indexed by the column constants, so their order must match them; the row
    // number column has an empty caption.
    static const QString captions[] = {
        QString(),
        QStringLiteral("Поз."),
        QStringLiteral("Кол-во,\r\nт."),
        QStringLiteral("Кол-во,\r\nн."),
        QStringLiteral("Профиль"),
        QStringLiteral("ГОСТ"),
        QStringLiteral("Ширина"),
        QStringLiteral("Длина"),
        QStringLiteral("Вес,\r\nшт."),
        QStringLiteral("Вес,\r\n общ."),
        QStringLiteral("Металл"),
        QStringLiteral("Примечание"),
    };
    // The bounds check keeps section inside the twelve captions.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColCount)
        return {};
    return captions[section];
}

QVariant TMarkPositionsModel::data(const QModelIndex &index, int role) const
{
    const int col = index.column();
    // The row is moved up by one before it reaches GetMarkPosition and the row number text, so
    // model row 0 reads and shows as 1.
    const int row = index.row() + 1;
    if (col == RowNumberCol)
        return role == Qt::DisplayRole && RecordCount() > 0 ? QString::number(row) : QVariant();
    const TMark *mark = FSelectedMark();
    const TMarkPosition *markPosition = mark ? mark->GetMarkPosition(row) : nullptr;
    // With no selected mark, or no mark position for the row, every role of the cell is empty.
    if (!markPosition)
        return {};
    // The colour is chosen before the document lookup, so an enumerated mark position shows grey
    // even when its position is gone.
    if (role == Qt::ForegroundRole)
        return markPosition->IsEnumerated ? GreyTextColor : QColor(Qt::black);
    // Edit text is served before the document lookup, so the counts stay editable even for a mark
    // position whose position is gone.
    if (role == Qt::EditRole) {
        if (col == CountTCol)
            return IntToStrBlank(markPosition->Count_T);
        if (col == CountNCol)
            return IntToStrBlank(markPosition->Count_N);
        return QString();
    }
    const TPosition *p = FDocument.FindGlobalPosition(markPosition->Name);
    // A mark position whose position is gone shows only its background.
    if (!p)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    // For example, WeightCol (8) becomes MassCol, so that cell shows the same text and roles as
    // the position's mass cell in the positions grid.
    if (const int positionsCol = PositionsGridColumn(col); positionsCol >= 0)
        return PositionCellData(p, positionsCol, role);
    if (role != Qt::DisplayRole)
        return {};
    switch (col) {
    case NameCol:
        return markPosition->Name;
    case CountTCol:
        return IntToStrBlank(markPosition->Count_T);
    case CountNCol:
        return IntToStrBlank(markPosition->Count_N);
    // Only CommonWeightCol reaches here among the valid columns: the row number column returned
    // earlier and the mapped columns were handed on.
    default:
        return FloatToStrBlank(markPosition->CommonWeight);
    }
}

bool TMarkPositionsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int col = index.column();
    const PMark mark = FSelectedMark();
    const PMarkPosition markPosition = mark ? mark->GetMarkPosition(index.row() + 1) : nullptr;
    // Only the two count columns are written, through one assignment whose target the conditional
    // picks. Edited is raised even when the typed value equals the stored one.
    if (role != Qt::EditRole || !markPosition || (col != CountTCol && col != CountNCol))
        return false;
    (col == CountTCol ? markPosition->Count_T : markPosition->Count_N) = StrToIntSafe(value.toString());
    emit Edited(TDocumentChange::OfMarkPositions(mark));
    return true;
}
