#include "ui/main/PositionsGridTexts.h"

#include "model/Common.h"
#include "model/GlobalPositionsList.h"

#include <array>

namespace {

QString NoteText(const TPosition *p)
{
    const QString note = QString(p->Note).replace(QLatin1Char('|'), QStringLiteral(", "));
    if (!p->Profile.IsCurved)
        return note;
    // The bent section's own note comes first; the comma only joins two texts.
    const QString &sectionNote = p->Profile.Curved.Note;
    if (sectionNote.isEmpty() || note.isEmpty())
        return sectionNote + note;
    return sectionNote + QStringLiteral(", ") + note;
}

QString MassText(const TPosition *p)
{
    QString text = FloatToStrBlank(p->Weight);
    // A sheet cut from a larger one is weighed by its real area.
    if (p->AreaReal > 1e-6 && p->Profile.Usual.Kind == ProfileKind::Sheet)
        text += QLatin1Char('*');
    return text;
}

}  // namespace

QString PositionsGridCaption(int ACol)
{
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
    return ACol >= 0 && ACol < PositionsGridColCount ? captions[ACol] : QString();
}

QString PositionCellText(const TPosition *p, int ACol)
{
    const TProfile &profile = p->Profile;
    switch (ACol) {
    case 1:
        return p->Name;
    case 2:
        return profile.IsCurved ? profile.Curved.PublicName : profile.Usual.Name;
    case 3:
        return profile.IsCurved ? profile.Curved.GOST : profile.Usual.GOST;
    case 4:
        return FloatToStrBlank(p->Width);
    case 5:
        return FloatToStrBlank(p->Length);
    case 6:
        return MassText(p);
    case 7:
        return GetSteelName(p);
    case 8:
        return NoteText(p);
    case 9:
        return IntToStrBlank(p->ReferenceCount);
    default:
        return QString();
    }
}
