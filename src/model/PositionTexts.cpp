/*
 * Turns a position's stored fields into the texts that tables show and the editor edits, taking
 * each from the curved or the usual sub-record as IsCurved says. A note is stored as one line with
 * "|" between its lines. GetPositionNote and SetPositionNote turn that into CRLF line breaks and
 * back, and GetPositionNoteLine joins the lines with commas for a table cell.
 */
#include "model/GlobalPositionsList.h"

#include "model/Common.h"

QString GetPositionNote(const TPosition *p)
{
    return QString(p->Note).replace(QLatin1Char('|'), QStringLiteral("\r\n"));
}

void SetPositionNote(PPosition p, const QString &text)
{
    // A "|" typed in the text is stored as it is, so it reads back as a line break.
    p->Note = TrimControls(text).replace(QStringLiteral("\r\n"), QStringLiteral("|"));
}

void ResetPosition(PPosition p)
{
    // Only the name survives the reset; the bent sub-record then gets IsEqualRegiments set and a
    // sheet weight of 7.85 as its editing defaults.
    const QString name = p->Name;
    *p = TPosition();
    p->Name = name;
    p->Profile.Curved.IsEqualRegiments = true;
    p->Profile.Curved.WeightListMetal = 7.85;
}

QString GetProfileDisplayName(const TPosition *p)
{
    const TProfile &profile = p->Profile;
    if (profile.IsCurved)
        return profile.Curved.PublicName;
    const QString &name = profile.Usual.Name;
    if (profile.Usual.Kind != ProfileKind::Sheet)
        return name;
    const QString width = FloatToStrDot(p->Width);
    // Only the blank after "Риф." takes the width: the catalogue's checker
    // plates name their pattern after another blank ("Риф. 4 ромб").
    static const QString checkerPlate = QStringLiteral("Риф. ");
    const qsizetype checker = name.indexOf(checkerPlate);
    // With the name "Риф. 4" and width text W, the blank at index 4 becomes W followed by "x",
    // giving "Риф.Wx4".
    if (checker >= 0)
        return QString(name).replace(checker + checkerPlate.size() - 1, 1, width + QLatin1Char('x'));
    if (name.contains(QStringLiteral("ПВ")))
        return name + QLatin1Char('x') + width;
    return width + QLatin1Char('x') + name;
}

quint8 GetProfileKind(const TPosition *p)
{
    return p->Profile.IsCurved ? p->Profile.Curved.Kind : p->Profile.Usual.Kind;
}

QString GetSteelName(const TPosition *p)
{
    return p->Profile.IsCurved ? p->Profile.Curved.Steel.Name : p->Profile.Usual.Steel.Name;
}

QString GetSectionName(const TPosition *p)
{
    return p->Profile.IsCurved ? p->Profile.Curved.PublicName : p->Profile.Usual.Name;
}

QString GetSectionGOST(const TPosition *p)
{
    return p->Profile.IsCurved ? p->Profile.Curved.GOST : p->Profile.Usual.GOST;
}

QString GetPositionWeightText(const TPosition *p)
{
    // This reads Usual.Kind whatever IsCurved says, and any real area above 1e-6 adds the
    // asterisk.
    const bool cutSheet = static_cast<long double>(p->AreaReal) > 1e-6L && p->Profile.Usual.Kind == ProfileKind::Sheet;
    return FloatToStrBlank(p->Weight) + (cutSheet ? QStringLiteral("*") : QString());
}

QString GetPositionNoteLine(const TPosition *p)
{
    const QString note = QString(p->Note).replace(QLatin1Char('|'), QStringLiteral(", "));
    if (!p->Profile.IsCurved)
        return note;
    // The comma only joins two texts: no note starts with one.
    const QString &sectionNote = p->Profile.Curved.Note;
    // With section note "A" and note "B" this gives "A, B". With either one empty, only the other
    // is returned.
    if (sectionNote.isEmpty() || note.isEmpty())
        return sectionNote + note;
    return sectionNote + QStringLiteral(", ") + note;
}

bool IsPieceItem(const TPosition *p)
{
    return p && !p->Profile.IsCurved && p->Profile.Usual.Kind == ProfileKind::PieceItem;
}
