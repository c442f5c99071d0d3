/*
 * Tracks only the grid's row count. Refresh and RefreshRows tell views what to read again, and the
 * subclass's RecordCount decides the length.
 */
#include "ui/pages/GridModel.h"

TGridModel::TGridModel(int colCount, QObject *parent)
    : QAbstractTableModel(parent), FColCount(colCount)
{
}

int TGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FRows;
}

int TGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FColCount;
}

Qt::ItemFlags TGridModel::flags(const QModelIndex &index) const
{
    Q_UNUSED(index);
    return Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

void TGridModel::Refresh()
{
    // Zero records still give one row, so the empty row under the header remains: 0 records give 1
    // row, 3 records give 3 rows.
    SetRows(qMax(1, RecordCount()));
    emit dataChanged(index(0, 0), index(FRows - 1, FColCount - 1));
    emit headerDataChanged(Qt::Horizontal, 0, FColCount - 1);
}

void TGridModel::RefreshRows(const std::vector<int> &rows)
{
    // When the length has changed, signalling single rows would leave views with the wrong count,
    // so everything is refreshed instead.
    if (qMax(1, RecordCount()) != FRows) {
        Refresh();
        return;
    }
    for (const int row : rows)
        emit dataChanged(index(row - 1, 0), index(row - 1, FColCount - 1));
}

void TGridModel::SetRows(int rows)
{
    // Rows are added or removed only at the end. FRows changes between the begin and end calls, so
    // views see the old count before the change and the new one after it.
    if (rows > FRows) {
        beginInsertRows(QModelIndex(), FRows, rows - 1);
        FRows = rows;
        endInsertRows();
    } else if (rows < FRows) {
        beginRemoveRows(QModelIndex(), rows, FRows - 1);
        FRows = rows;
        endRemoveRows();
    }
}
