#pragma once

#include "ui/pages/GridModel.h"

class TSpecification;

// The metal takeoff grid's cells: one row per takeoff row of the last
// calculation, grouped by steel grade or by standard as the setting says.
class TMetalModel : public TGridModel {
    Q_OBJECT

public:
    TMetalModel(const TSpecification &document, QObject *parent);

    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    int RecordCount() const override;

private:
    const TSpecification &FDocument;
};
