/*
 * Serves the metal takeoff rows of a specification document to a grid view, holding the document
 * by reference and keeping no rows of its own. RecordCount takes the row count from the document,
 * data looks up one row per cell and role, and headerData names the columns. The middle column
 * shows either the standard or the steel grade. That choice is read from MetalSampleByProfile at
 * every call, so the header and the cells switch together when the setting changes.
 */
#include "ui/pages/MetalModel.h"

#include "model/Common.h"
#include "model/Settings.h"
#include "model/Specification2.h"
#include "ui/dialogs/ProfilePictures.h"
#include "ui/pages/DrawGrid.h"

#include <QPoint>

namespace {

constexpr int ProfileCol = 0;
constexpr int GroupCol = 1;  // the steel grade or the standard
constexpr int WeightCol = 2;
// Passed to the TGridModel constructor as the grid's column count.
constexpr int ColCount = 3;

}  // namespace

TMetalModel::TMetalModel(const TSpecification &document, QObject *parent)
    : TGridModel(ColCount, parent), FDocument(document)
{
}

int TMetalModel::RecordCount() const
{
    return FDocument.Metal_GetCount();
}

QVariant TMetalModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ProfileCol:
        return QStringLiteral("Профиль");
    case GroupCol:
        return MetalSampleByProfile ? QStringLiteral("ГОСТ или ТУ") : QStringLiteral("Сталь");
    case WeightCol:
        return QStringLiteral("Вес");
    default:
        return {};
    }
}

QVariant TMetalModel::data(const QModelIndex &index, int role) const
{
    // The document numbers its metal rows from 1, so view row 0 asks for row 1. A row the document
    // cannot find yields an empty value for every role.
    const PMetal metal = FDocument.Metal_GetMetalByIndex(index.row() + 1);
    if (!metal)
        return {};
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
        if (col == ProfileCol)
            return metal->ProfileName;
        if (col == GroupCol)
            return MetalSampleByProfile ? metal->GOST : metal->Steel.Name;
        // Reached for any column other than the profile and group columns, which here is the
        // weight column.
        return FloatToStrBlank(metal->Weight);
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    case Qt::DecorationRole:
        // Only the profile column gets a picture, chosen by the row's Kind. The next three roles
        // are likewise set for that column alone.
        return col == ProfileCol ? QVariant(ProfilePicture(metal->Kind)) : QVariant();
    case GridRole::PictureOffset:
        return col == ProfileCol ? QVariant(QPoint(10, 1)) : QVariant();
    case GridRole::TextIndent:
        return col == ProfileCol ? 28 : 0;
    case Qt::TextAlignmentRole:
        return col == ProfileCol ? QVariant(int(Qt::AlignLeft)) : QVariant();
    default:
        return {};
    }
}
