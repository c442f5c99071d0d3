#pragma once

#include "model/DocumentChange.h"

#include <QAbstractTableModel>

#include <vector>

// The rows of a grid over one list of the open document: grid row r (from 1)
// is model row r - 1, and a list without records still has one empty row
// under the header. Cells are read from the document whenever they are
// shown; the model keeps only how many rows the grid was last given.
class TGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    TGridModel(int colCount, QObject *parent);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // Any cell may be edited; the grid decides which one is.
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The rows follow the list's length, added or removed at its end, and
    // every cell and caption is shown anew.
    void Refresh();
    // The cells of these rows (from 1) shown anew, the list's length being
    // the same; any other length refreshes everything.
    void RefreshRows(const std::vector<int> &rows);

signals:
    // A cell's typed text has changed the document; the edit is to be ended.
    void Edited(const TDocumentChange &change);

protected:
    virtual int RecordCount() const = 0;

private:
    void SetRows(int rows);

    int FColCount;
    int FRows = 1;
};
