/*
 * Serves the marks grid from the document's marks, one row per mark, looked up at index.row() + 1.
 * A row shows the mark's name, count and two weights, and hidden marks are greyed. Only the count
 * cell is editable. Typed text is read with StrToAbsFloatSafe, cut to its whole part, capped at
 * quint32's maximum, stored with SetCount, and announced through Edited.
 */
#include "ui/pages/MarksModel.h"

#include "model/Common.h"
#include "model/Specification2.h"
#include "ui/pages/DrawGrid.h"

#include <cmath>
#include <limits>

namespace {

// A typed mark count: the whole part of the amount, within what a count holds.
quint32 MarkCountOf(const QString &text)
{
    // Truncation drops the fraction, so "12.7" is stored as 12.
    const double amount = std::trunc(StrToAbsFloatSafe(text));
    constexpr double largest = std::numeric_limits<quint32>::max();
    // The cap is applied before the cast, because converting a double beyond quint32's range is
    // undefined. For example, 5e9 is stored as 4294967295.
    return amount >= largest ? std::numeric_limits<quint32>::max() : quint32(amount);
}

}  // namespace

TMarksModel::TMarksModel(const TSpecification &document, QObject *parent)
    : TGridModel(ColCount, parent), FDocument(document)
{
}

int TMarksModel::RecordCount() const
{
    return FDocument.Marks_GetCount();
}

QVariant TMarksModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QString captions[] = {QStringLiteral("Марка"), QStringLiteral("Кол-во"), QStringLiteral("Вес, шт."),
                                       QStringLiteral("Вес, общ.")};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColCount)
        return {};
    return captions[section];
}

QVariant TMarksModel::data(const QModelIndex &index, int role) const
{
    // If no mark exists at that index, the cell is empty for every role.
    const PMark mark = FDocument.Marks_GetMarkByIndex(index.row() + 1);
    if (!mark)
        return {};
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (col) {
        case NameCol:
            return mark->Name;
        case CountCol:
            return FloatToStrBlank(mark->Count());
        case WeightCol:
            return FloatToStrBlank(mark->Weight());
        default:
            // Only CommonWeightCol reaches the default case among the four columns.
            return FloatToStrBlank(mark->CommonWeight());
        }
    case Qt::EditRole:
        // As the cell shows it: a count beyond the integers would read as negative.
        return col == CountCol ? FloatToStrBlank(mark->Count()) : QString();
    case Qt::ForegroundRole:
        // Hidden marks keep their row but are drawn grey.
        return mark->IsHidden() ? GreyTextColor : QColor(Qt::black);
    case GridRole::DecimalNumber:
        // Only the count column answers true for this role.
        return col == CountCol;
    default:
        return {};
    }
}

bool TMarksModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const PMark mark = FDocument.Marks_GetMarkByIndex(index.row() + 1);
    // Only an edit of the count cell of an existing mark is accepted; every other column, role or
    // missing mark is refused with false.
    if (role != Qt::EditRole || index.column() != CountCol || !mark)
        return false;
    mark->SetCount(MarkCountOf(value.toString()));
    emit Edited(TDocumentChange::OfMark(mark));
    return true;
}
