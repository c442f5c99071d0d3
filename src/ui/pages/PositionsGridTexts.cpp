/*
 * Gives the positions grid its column captions and, for each cell of a position, the text and the
 * way it is drawn. PositionCellData answers the display role from PositionCellText and adds the
 * section's picture, its offset, the text indents and the left alignment for the section and note
 * columns.
 */
#include "ui/pages/PositionsGridTexts.h"

#include "model/Common.h"
#include "model/GlobalPositionsList.h"
#include "ui/dialogs/ProfilePictures.h"
#include "ui/pages/DrawGrid.h"

#include <QPoint>

#include <array>

QString PositionsGridCaption(int ACol)
{
    // One caption per column, indexed by the column constants; column 0, the row numbers, has
    // none.
    static const std::array<QString, PositionsGridColCount> captions = {
        QString(),
        QStringLiteral("Поз."),
        QStringLiteral("Профиль"),
        QStringLiteral("ГОСТ"),
        QStringLiteral("Ширина"),
        QStringLiteral("Длина"),
        QStringLiteral("Масса"),
        QStringLiteral("Сталь"),
        QStringLiteral("Примечание"),
        QStringLiteral("Ссылок"),
    };
    // A column outside 0 to 9 gets an empty caption and is never read from the array.
    return ACol >= 0 && ACol < PositionsGridColCount ? captions[ACol] : QString();
}

QString PositionCellText(const TPosition *p, int ACol)
{
    switch (ACol) {
    case NameCol:
        return p->Name;
    case ProfileCol:
        return GetSectionName(p);
    case GOSTCol:
        return GetSectionGOST(p);
    case WidthCol:
        return FloatToStrBlank(p->Width);
    case LengthCol:
        return FloatToStrBlank(p->Length);
    case MassCol:
        return GetPositionWeightText(p);
    case SteelCol:
        return GetSteelName(p);
    case NoteCol:
        return GetPositionNoteLine(p);
    case ReferencesCol:
        return IntToStrBlank(p->ReferenceCount);
    default:
        return QString();
    }
}

QVariant PositionCellData(const TPosition *p, int ACol, int role)
{
    switch (role) {
    case Qt::DisplayRole:
        return PositionCellText(p, ACol);
    case Qt::DecorationRole:
        // Only the section column carries a picture, chosen by the section's kind and placed at
        // offset (2, 1).
        return ACol == ProfileCol ? QVariant(ProfilePicture(GetProfileKind(p))) : QVariant();
    case GridRole::PictureOffset:
        return ACol == ProfileCol ? QVariant(QPoint(2, 1)) : QVariant();
    case GridRole::TextIndent:
        // The section text starts 20 in, past its picture, and the note text starts 2 in; the
        // others start at 0.
        return ACol == ProfileCol ? 20 : ACol == NoteCol ? 2 : 0;
    case Qt::TextAlignmentRole:
        // Section and note align left; the other columns return nothing and keep the grid's own
        // alignment.
        return ACol == ProfileCol || ACol == NoteCol ? QVariant(int(Qt::AlignLeft)) : QVariant();
    default:
        return {};
    }
}
