/*
 * Serves the positions grid from the document's positions list, reading it afresh on every call.
 * Model row r shows position r + 1, and column 0 shows only numbers. data adds red bold duplicate
 * names and pale backgrounds for a missing mass or grade on top of what PositionCellData gives.
 * setData stores a typed width or length, recalculates the position and reports it through Edited.
 */
#include "ui/pages/PositionsModel.h"

#include "model/Common.h"
#include "model/GlobalPositionsList.h"
#include "model/Specification2.h"
#include "model/XmlValues.h"
#include "ui/pages/OptionsFromSettings.h"
#include "ui/pages/DrawGrid.h"
#include "ui/pages/PositionsGridTexts.h"

#include <QFont>

namespace {

// Text colour of a name whose position is marked as a duplicate; such a name is also bold.
const QColor DuplicateNameColor(0xFF, 0x00, 0x00);
// Behind a mass or steel grade that is missing.
const QColor EmptyCellColor(0xFF, 0xCC, 0xCC);

QFont BoldFont()
{
    QFont font;
    font.setBold(true);
    return font;
}

}  // namespace

TPositionsModel::TPositionsModel(const TSpecification &document, QObject *parent)
    : TGridModel(PositionsGridColCount, parent), FDocument(document)
{
}

int TPositionsModel::RecordCount() const
{
    return FDocument.GlobalPositionsCount();
}

QVariant TPositionsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return PositionsGridCaption(section);
}

QVariant TPositionsModel::data(const QModelIndex &index, int role) const
{
    const int col = index.column();
    // Positions are counted from 1, so model row 0 shows position 1 and the number "1".
    const int row = index.row() + 1;
    if (col == RowNumberCol)
        return role == Qt::DisplayRole && RecordCount() > 0 ? QString::number(row) : QVariant();
    const TPosition *p = FDocument.GetGlobalPosition(row);
    if (!p)
        return {};
    switch (role) {
    // Only width and length give text to edit, namely their current value; the other columns give
    // an empty string.
    case Qt::EditRole:
        if (col == WidthCol)
            return FloatToStrBlank(p->Width);
        if (col == LengthCol)
            return FloatToStrBlank(p->Length);
        return QString();
    case Qt::ForegroundRole:
        return col == NameCol && p->HasDuplicate ? DuplicateNameColor : QColor(Qt::black);
    case Qt::FontRole:
        return col == NameCol && p->HasDuplicate ? QVariant(BoldFont()) : QVariant();
    case Qt::BackgroundRole:
        // The cell is judged by the text it would show, so a mass or grade that shows as blank is
        // tinted.
        if ((col == MassCol || col == SteelCol) && PositionCellText(p, col).isEmpty())
            return EmptyCellColor;
        return {};
    case GridRole::DecimalNumber:
        // Only width and length answer true for DecimalNumber.
        return col == WidthCol || col == LengthCol;
    default:
        return PositionCellData(p, col, role);
    }
}

bool TPositionsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int col = index.column();
    PPosition p = FDocument.GetGlobalPosition(index.row() + 1);
    // Only edits of the width or length of an existing position are taken; false leaves the
    // position as it was.
    if (role != Qt::EditRole || !p || (col != WidthCol && col != LengthCol))
        return false;
    const double typed = AmountAsWritten(StrToAbsFloatSafe(value.toString()));
    (col == WidthCol ? p->Width : p->Length) = typed;
    // The position is recalculated before Edited goes out, so listeners see values that match the
    // new size.
    CalculatePosition(p, CalculationOptionsFromSettings());
    emit Edited(TDocumentChange::OfPosition(p));
    return true;
}
