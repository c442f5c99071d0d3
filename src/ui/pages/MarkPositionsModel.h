#pragma once

#include "ui/pages/GridModel.h"

#include <functional>

class TMark;
class TSpecification;

// The mark positions grid's cells: one row per mark position of the selected
// mark, in name order, joined with the document's position of its name; the
// two counts are typed in.
class TMarkPositionsModel : public TGridModel {
    Q_OBJECT

public:
    static constexpr int RowNumberCol = 0;
    static constexpr int NameCol = 1;
    static constexpr int CountTCol = 2;
    static constexpr int CountNCol = 3;
    static constexpr int SectionCol = 4;
    static constexpr int GOSTCol = 5;
    static constexpr int WidthCol = 6;
    static constexpr int LengthCol = 7;
    static constexpr int WeightCol = 8;
    static constexpr int CommonWeightCol = 9;
    static constexpr int SteelCol = 10;
    static constexpr int NoteCol = 11;
    static constexpr int ColCount = 12;

    // selectedMark: the mark whose positions are shown, nullptr for none.
    TMarkPositionsModel(const TSpecification &document, std::function<TMark *()> selectedMark, QObject *parent);

    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

protected:
    int RecordCount() const override;

private:
    const TSpecification &FDocument;
    std::function<TMark *()> FSelectedMark;
};
