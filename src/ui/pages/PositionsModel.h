#pragma once

#include "ui/pages/GridModel.h"

class TSpecification;

// The positions grid's cells: one row per position of the document, in the
// order of its positions list; width and length are typed in.
class TPositionsModel : public TGridModel {
    Q_OBJECT

public:
    TPositionsModel(const TSpecification &document, QObject *parent);

    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    int RecordCount() const override;

private:
    const TSpecification &FDocument;
};
