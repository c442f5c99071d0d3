/*
 * Serves a document's marks as a three-column read-only table. ShowMarks copies the marks' handles
 * into a list in document order, and data reads each row's name, description or note from its mark
 * on every call, so edits to the marks show once ColumnWritten announces them. Clear must run
 * before the marks may be freed, because the rows keep their handles.
 */
#include "ui/dialogs/MarkRowsModel.h"

#include "model/Specification2.h"

#include <array>

TMarkRowsModel::TMarkRowsModel(QObject *parent) : QAbstractTableModel(parent) {}

void TMarkRowsModel::ShowMarks(const TSpecification &document)
{
    beginResetModel();
    FMarks.clear();
    const int count = document.Marks_GetCount();
    FMarks.reserve(count);
    // The document numbers its marks from 1, so row 0 holds mark 1 and the last row holds mark
    // count.
    for (int index = 1; index <= count; ++index)
        FMarks.append(document.Marks_GetMarkByIndex(index));
    endResetModel();
}

void TMarkRowsModel::Clear()
{
    beginResetModel();
    FMarks.clear();
    endResetModel();
}

void TMarkRowsModel::ColumnWritten(int column, int firstRow, int lastRow)
{
    // One signal covers every row from firstRow to lastRow. For example, rows 2 and 7 also refresh
    // rows 3 to 6.
    emit dataChanged(index(firstRow, column), index(lastRow, column), {Qt::DisplayRole});
}

int TMarkRowsModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(FMarks.size());
}

int TMarkRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TMarkRowsModel::data(const QModelIndex &index, int role) const
{
    // Only display text is served; every other role gets an empty value.
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const TMark *mark = FMarks.at(index.row());
    switch (index.column()) {
    case NameColumn:
        return mark->Name;
    case DescriptionColumn:
        return mark->Description;
    case NoteColumn:
        return mark->Note;
    default:
        return {};
    }
}

QVariant TMarkRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const std::array<QString, ColumnCount> captions = {QStringLiteral("Марка"), QStringLiteral("Описание"),
                                                              QStringLiteral("Примечание")};
    // Any section outside the three captions, and any vertical header, gets no text.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return captions[size_t(section)];
}

Qt::ItemFlags TMarkRowsModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}
