/*
 * Builds positions for the model tests. MakeUsual and MakeBent create a reset position filled with
 * a straight or a bent profile. AddCalculated calculates one and hands it to a document, and
 * MarkPositionNames lists a mark's positions by name.
 */
#pragma once

#include "model/GlobalPositionsList.h"
#include "model/Mark.h"
#include "model/Specification2.h"

#include <QString>
#include <QStringList>

#include <memory>

// Small builders of positions for the document model tests.
namespace fixtures {

inline std::unique_ptr<TPosition> MakeUsual(const QString &name, quint8 kind, double unitWeight, double length,
                                            double width = 0, const QString &section = QStringLiteral("L50x5"))
{
    auto p = std::make_unique<TPosition>();
    // ResetPosition runs before any field is set, so the values assigned below are the ones the
    // position keeps.
    ResetPosition(p.get());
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

inline std::unique_ptr<TPosition> MakeBent(const QString &name, quint8 kind, double weightPerMetre, double length,
                                           const QString &publicName = QStringLiteral("гн.L100x4"),
                                           const QString &privateName = QStringLiteral("-4"))
{
    auto p = std::make_unique<TPosition>();
    ResetPosition(p.get());
    p->Name = name;
    // Marks the profile as bent, so the Curved fields are the ones filled; Width is left as the
    // reset gave it.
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

// Calculates a position and adds it to the document; gives the position added.
inline PPosition AddCalculated(TSpecification &document, std::unique_ptr<TPosition> p,
                               const TCalculationOptions &options = {})
{
    // The raw pointer is taken before ownership moves into the document; it stays valid only as
    // long as the document keeps the position.
    PPosition added = p.get();
    // The position is calculated before it is added, with default options unless the caller gives
    // some.
    CalculatePosition(added, options);
    document.AddGlobalPosition(std::move(p));
    return added;
}

inline QStringList MarkPositionNames(const TMark &mark)
{
    QStringList names;
    for (const auto &markPosition : mark.PositionsList())
        names << markPosition->Name;
    return names;
}

}  // namespace fixtures
