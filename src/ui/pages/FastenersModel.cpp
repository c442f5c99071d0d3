/*
 * Shows the document's fastener takeoff as a read-only table of six columns, reading every cell
 * from the document each time a view asks, so the model holds only a reference to the document.
 * Model row r is the document's fastener r + 1. The count and both weight columns are centred in
 * the header and in the cells alike. Refresh resets the whole table, while RefreshRows takes
 * 1-based row numbers and signals each of those rows across all columns.
 */
#include "ui/pages/FastenersModel.h"

#include "model/Common.h"
#include "model/Specification2.h"

#include <array>

namespace {

// ColCount comes last, so it equals the number of columns (6) and sizes the caption array.
enum TFastenerColumn { NameCol, GOSTCol, CountCol, WeightCol, CommonWeightCol, NoteCol, ColCount };

bool IsCentred(int col)
{
    return col == CountCol || col == WeightCol || col == CommonWeightCol;
}

}  // namespace

TFastenersModel::TFastenersModel(const TSpecification &document, QObject *parent)
    : QAbstractTableModel(parent), FDocument(document)
{
}

int TFastenersModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FDocument.Metiz_GetCount();
}

int TFastenersModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColCount;
}

Qt::ItemFlags TFastenersModel::flags(const QModelIndex &index) const
{
    Q_UNUSED(index);
    // Without ItemIsEditable, views can select rows but never open an editor.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

QVariant TFastenersModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const std::array<QString, ColCount> captions = {
        QStringLiteral("Наименование"), QStringLiteral("ГОСТ"),       QStringLiteral("Кол-во"),
        QStringLiteral("Вес, шт."),     QStringLiteral("Вес, всего"), QStringLiteral("Примечание")};
    // Vertical headers and sections outside the six columns get no data in any role.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColCount)
        return {};
    if (role == Qt::DisplayRole)
        return captions[size_t(section)];
    if (role == Qt::TextAlignmentRole && IsCentred(section))
        return int(Qt::AlignCenter);
    return {};
}

QVariant TFastenersModel::data(const QModelIndex &index, int role) const
{
    // The document counts fasteners from 1, so model row 0 reads fastener 1. A null fastener
    // leaves every role empty.
    const TMetiz *metiz = FDocument.Metiz_GetMetizByIndex(index.row() + 1);
    if (!metiz)
        return {};
    if (role == Qt::TextAlignmentRole)
        return IsCentred(index.column()) ? QVariant(int(Qt::AlignCenter)) : QVariant();
    // The edit role gives the same text as the display role.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case NameCol:
        return metiz->Name;
    case GOSTCol:
        return metiz->GOST;
    case CountCol:
        return QString::number(metiz->Count);
    case WeightCol:
        return FloatToStrBlank(metiz->Weight);
    case CommonWeightCol:
        return FloatToStrBlank(metiz->CommonWeight);
    default:
        // The note's '|' separators are shown as ", ", so "a|b" is shown as "a, b". The replace
        // works on a copy, so the document's note is left unchanged.
        return QString(metiz->Note).replace(QLatin1Char('|'), QStringLiteral(", "));
    }
}

void TFastenersModel::Refresh()
{
    // The model keeps no rows of its own, so an empty reset pair is enough to make views drop
    // everything and read the row count and cells again.
    beginResetModel();
    endResetModel();
}

void TFastenersModel::RefreshRows(const std::vector<int> &rows)
{
    // Row numbers count from 1, so row 1 is model row 0 and becomes index(0, 0)..index(0, 5).
    for (const int row : rows)
        emit dataChanged(index(row - 1, 0), index(row - 1, ColCount - 1));
}
