#include "ui/pages/MarkPositionsModel.h"

#include "model/Common.h"
#include "model/GlobalPositionsList.h"
#include "model/Specification2.h"
#include "ui/dialogs/ProfilePictures.h"
#include "ui/pages/DrawGrid.h"

#include <QPoint>

TMarkPositionsModel::TMarkPositionsModel(const TSpecification &document, std::function<TMark *()> selectedMark,
                                         QObject *parent)
    : TGridModel(ColCount, parent), FDocument(document), FSelectedMark(std::move(selectedMark))
{
}

int TMarkPositionsModel::RecordCount() const
{
    const TMark *mark = FSelectedMark();
    return mark ? mark->PositionsCount() : 0;
}

QVariant TMarkPositionsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QString captions[] = {
        QString(),
        QStringLiteral("Поз."),
        QStringLiteral("Кол-во,\r\nт."),
        QStringLiteral("Кол-во,\r\nн."),
        QStringLiteral("Профиль"),
        QStringLiteral("ГОСТ"),
        QStringLiteral("Ширина"),
        QStringLiteral("Длина"),
        QStringLiteral("Вес,\r\nшт."),
        QStringLiteral("Вес,\r\n общ."),
        QStringLiteral("Металл"),
        QStringLiteral("Примечание"),
    };
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColCount)
        return {};
    return captions[section];
}

QVariant TMarkPositionsModel::data(const QModelIndex &index, int role) const
{
    const int col = index.column();
    const int row = index.row() + 1;
    if (col == RowNumberCol)
        return role == Qt::DisplayRole && RecordCount() > 0 ? QString::number(row) : QVariant();
    const TMark *mark = FSelectedMark();
    const TMarkPosition *markPosition = mark ? mark->GetMarkPosition(row) : nullptr;
    if (!markPosition)
        return {};
    if (role == Qt::ForegroundRole)
        return markPosition->IsEnumerated ? GreyTextColor : QColor(Qt::black);
    if (role == Qt::EditRole) {
        if (col == CountTCol)
            return IntToStrBlank(markPosition->Count_T);
        if (col == CountNCol)
            return IntToStrBlank(markPosition->Count_N);
        return QString();
    }
    const TPosition *p = FDocument.FindGlobalPosition(markPosition->Name);
    // A mark position whose position is gone shows only its background.
    if (!p)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    if (role != Qt::DisplayRole)
        return PositionData(*p, col, role);
    switch (col) {
    case NameCol:
        return markPosition->Name;
    case CountTCol:
        return IntToStrBlank(markPosition->Count_T);
    case CountNCol:
        return IntToStrBlank(markPosition->Count_N);
    case SectionCol:
        return GetSectionName(p);
    case GOSTCol:
        return GetSectionGOST(p);
    case WidthCol:
        return FloatToStrBlank(p->Width);
    case LengthCol:
        return FloatToStrBlank(p->Length);
    case WeightCol:
        return GetPositionWeightText(p);
    case CommonWeightCol:
        return FloatToStrBlank(markPosition->CommonWeight);
    case SteelCol:
        return GetSteelName(p);
    default:
        return GetPositionNoteLine(p);
    }
}

QVariant TMarkPositionsModel::PositionData(const TPosition &p, int col, int role) const
{
    switch (role) {
    case Qt::DecorationRole:
        return col == SectionCol ? QVariant(ProfilePicture(GetProfileKind(&p))) : QVariant();
    case GridRole::PictureOffset:
        return col == SectionCol ? QVariant(QPoint(2, 1)) : QVariant();
    case GridRole::TextIndent:
        return col == SectionCol ? 20 : col == NoteCol ? 2 : 0;
    case Qt::TextAlignmentRole:
        return col == SectionCol || col == NoteCol ? QVariant(int(Qt::AlignLeft)) : QVariant();
    default:
        return {};
    }
}

bool TMarkPositionsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int col = index.column();
    const PMark mark = FSelectedMark();
    const PMarkPosition markPosition = mark ? mark->GetMarkPosition(index.row() + 1) : nullptr;
    if (role != Qt::EditRole || !markPosition || (col != CountTCol && col != CountNCol))
        return false;
    (col == CountTCol ? markPosition->Count_T : markPosition->Count_N) = StrToIntSafe(value.toString());
    emit Edited(TDocumentChange::OfMarkPositions(mark));
    return true;
}
