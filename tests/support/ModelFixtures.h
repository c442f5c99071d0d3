#pragma once

#include "model/GlobalPositionsList.h"
#include "model/Mark.h"
#include "model/Settings.h"

#include <QString>
#include <QStringList>

// Small builders of positions for the document model tests.
namespace fixtures {

// Default settings and two empty positions lists, the document list current.
inline void ResetModel()
{
    ResetSettings();
    SelectPositionsList(false);
    ClearGlobalPositions();
    SelectPositionsList(true);
    ClearGlobalPositions();
    SetHeavierRatio(1.0);
}

inline PPosition MakeUsual(const QString &name, quint8 kind, double unitWeight, double length, double width = 0,
                           const QString &section = QStringLiteral("L50x5"))
{
    auto *p = new TPosition;
    ResetPosition(p);
    p->Name = name;
    p->Profile.Usual.Name = section;
    p->Profile.Usual.GOST = QStringLiteral("ГОСТ 8509-93");
    p->Profile.Usual.Steel = {QStringLiteral("C245"), QStringLiteral("ГОСТ 27772-88")};
    p->Profile.Usual.Kind = kind;
    p->Profile.Usual.Weight = unitWeight;
    p->Length = length;
    p->Width = width;
    return p;
}

inline PPosition MakeBent(const QString &name, quint8 kind, double weightPerMetre, double length,
                          const QString &publicName = QStringLiteral("гн.L100x4"),
                          const QString &privateName = QStringLiteral("-4"))
{
    auto *p = new TPosition;
    ResetPosition(p);
    p->Name = name;
    p->Profile.IsCurved = true;
    p->Profile.Curved.PublicName = publicName;
    p->Profile.Curved.PrivateName = privateName;
    p->Profile.Curved.GOST = QStringLiteral("ГОСТ 19903-74");
    p->Profile.Curved.Steel = {QStringLiteral("C255"), QString()};
    p->Profile.Curved.Kind = kind;
    p->Profile.Curved.Weight = weightPerMetre;
    p->Length = length;
    return p;
}

// Makes, calculates and adds a position to the current list.
inline PPosition AddCalculated(PPosition p)
{
    CalculatePosition(p);
    AddGlobalPosition(p);
    return p;
}

inline QStringList MarkPositionNames(const TMark &mark)
{
    QStringList names;
    for (const auto &markPosition : mark.PositionsList())
        names << markPosition->Name;
    return names;
}

}  // namespace fixtures
