#pragma once

#include "ui/pages/GridModel.h"

class TSpecification;

// The marks grid's cells: one row per mark of the document, in name order;
// the count is typed in.
class TMarksModel : public TGridModel {
    Q_OBJECT

public:
    static constexpr int NameCol = 0;
    static constexpr int CountCol = 1;
    static constexpr int WeightCol = 2;
    static constexpr int CommonWeightCol = 3;
    static constexpr int ColCount = 4;

    TMarksModel(const TSpecification &document, QObject *parent);

    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    int RecordCount() const override;

private:
    const TSpecification &FDocument;
};
