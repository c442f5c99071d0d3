#pragma once

#include "model/Mark.h"

#include <QAbstractTableModel>
#include <QList>

class TSpecification;

// The marks of a document as the rows of a list, in document order: each row
// reads its mark's name, description and note.
class TMarkRowsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum TColumn { NameColumn, DescriptionColumn, NoteColumn, ColumnCount };

    explicit TMarkRowsModel(QObject *parent);

    // The rows of the document's marks, all read anew.
    void ShowMarks(const TSpecification &document);
    // No rows: the marks may go once the list is no longer shown.
    void Clear();
    PMark Mark(int row) const { return FMarks.at(row); }
    // The column of these rows was written into their marks: one change for
    // the whole span, however many rows it holds.
    void ColumnWritten(int column, int firstRow, int lastRow);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<PMark> FMarks;
};
