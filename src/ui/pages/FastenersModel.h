#pragma once

#include <QAbstractTableModel>

#include <vector>

class TSpecification;

// The fastener list's rows: one per fastener row of the last calculation.
class TFastenersModel : public QAbstractTableModel {
    Q_OBJECT

public:
    TFastenersModel(const TSpecification &document, QObject *parent);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The rows of the document's fastener takeoff, all read anew.
    void Refresh();
    // These rows (from 1) read anew, the takeoff having kept its rows.
    void RefreshRows(const std::vector<int> &rows);

private:
    const TSpecification &FDocument;
};
