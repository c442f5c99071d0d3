/*
 * Gives the positions grid its header captions and cell texts by column number; column 0 holds the
 * row numbers, so its caption is empty.
 */
#include "ui/main/PositionsGridTexts.h"

#include "model/Common.h"
#include "model/GlobalPositionsList.h"

#include <array>

QString PositionsGridCaption(int ACol)
{
    // Built on the first call only; its size is the grid's column count, and any caption left out
    // of the list would become an empty string at the end.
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
    // Any number outside 0 to 9 gets an empty caption rather than reading past the array.
    return ACol >= 0 && ACol < PositionsGridColCount ? captions[ACol] : QString();
}

QString PositionCellText(const TPosition *p, int ACol)
{
    // p must not be null for columns 1 to 9; column 0 and every other number give an empty text
    // without reading p.
    switch (ACol) {
    case 1:
        return p->Name;
    case 2:
        return GetSectionName(p);
    case 3:
        return GetSectionGOST(p);
    case 4:
        return FloatToStrBlank(p->Width);
    case 5:
        return FloatToStrBlank(p->Length);
    case 6:
        return GetPositionWeightText(p);
    case 7:
        return GetSteelName(p);
    case 8:
        return GetPositionNoteLine(p);
    case 9:
        return IntToStrBlank(p->ReferenceCount);
    default:
        return QString();
    }
}
