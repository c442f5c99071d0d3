#pragma once

#include "model/GlobalPositionsList.h"
#include "model/Specification2.h"
#include "support/ModelFixtures.h"

#include <pugixml.hpp>

#include <initializer_list>
#include <memory>

// A calculated-by-hand document for the document model tests.
namespace fixtures {

// An empty document calculated with the options, which its marks then
// recalculate themselves with.
inline std::unique_ptr<TSpecification> NewDocument(const TCalculationOptions &options = {})
{
    auto document = std::make_unique<TSpecification>(std::make_unique<pugi::xml_document>());
    document->Clear();
    document->Calculate(options);
    return document;
}

inline PMark NewMark(TSpecification &document, const QString &name, quint32 count,
                     std::initializer_list<TMarkPosition> positions)
{
    document.Marks_Add(name);
    PMark mark = document.Marks_GetMarkByName(name);
    for (const TMarkPosition &markPosition : positions)
        mark->AddPosition2(std::make_unique<TMarkPosition>(markPosition));
    mark->SetCount(count);
    return mark;
}

inline std::unique_ptr<TPosition> WithSteel(std::unique_ptr<TPosition> p, const QString &steel)
{
    p->Profile.Usual.Steel.Name = steel;
    return p;
}

// A document worked out by hand: angles, a sheet, a bent channel, a tube,
// fasteners, a hidden mark, a mark without positions, a mark without weld,
// a missing position and marks that repeat another.
inline void FillFixture(TSpecification &document)
{
    document.AddGlobalPosition(MakeUsual("1", 1, 3.77, 1000));                       // 3.8 kg
    document.AddGlobalPosition(MakeUsual("2", 1, 4.81, 2000, 0, "L63x5"));           // 9.6 kg
    document.AddGlobalPosition(MakeUsual("3", 6, 78.5, 1000, 200, "-10"));           // 15.7 kg
    document.AddGlobalPosition(MakeBent("4", 12, 8.5, 1000, "гн.[160x60x4", "-4"));  // 8.5 kg
    document.AddGlobalPosition(MakeUsual("5", 13, 0.12, 0, 0, "Болт М16"));
    document.AddGlobalPosition(WithSteel(MakeUsual("6", 13, 0.12, 0, 0, "Болт М16"), "C235"));
    document.AddGlobalPosition(MakeUsual("7", 1, 12.3, 1000, 0, "L100x8"));          // 12.3 kg
    document.AddGlobalPosition(MakeUsual("8", 4, 3.99, 1000, 0, "Тр.57х3"));         // 4.0 kg
    document.AddGlobalPosition(WithSteel(MakeUsual("10", 1, 3.77, 1000), "C345"));   // 3.8 kg
    document.AddGlobalPosition(MakeUsual("11", 13, 0.03, 0, 0, "Гайка М16"));
    document.AddGlobalPosition(MakeUsual("13", 13, 0.01, 0, 0, "Washer 16"));
    document.AddGlobalPosition(MakeUsual("14", 13, 0.5, 0, 0, "anchor M20"));
    document.AddGlobalPosition(MakeUsual("15", 4, 3.99, 1000, 0, "Тр.57х3"));        // repeats 8

    NewMark(document, "М1", 2, {{"1", 2, 0}, {"3", 1, 1}, {"5", 4, 0}});
    PMark m2 = NewMark(document, "М2", 1, {{"1", 0, 2}, {"3", 1, 1}, {"4", 1, 0}, {"6", 10, 0}, {"10", 1, 0}});
    m2->SetEnumerationMarkName("М1");
    for (const char *name : {"1", "3"})
        m2->GetMarkPositionbyName(name)->IsEnumerated = true;
    NewMark(document, "М3", 3, {{"2", 1, 0}, {"7", 1, 0}})->SetIsHidden(true);
    PMark b1 = NewMark(document, "Б1", 1, {{"7", 1, 0}, {"8", 2, 0}, {"2", 1, 0}, {"9", 1, 0}, {"11", 3, 0}, {"13", 1, 0}, {"14", 1, 0}});
    b1->SetWeldPresence(false);
    NewMark(document, "А1", 5, {});
    PMark m4 = NewMark(document, "М4", 1, {{"1", 0, 2}, {"3", 1, 1}, {"5", 0, 4}});
    m4->SetEnumerationMarkName("М1");
    for (int i = 1; i <= m4->PositionsCount(); ++i)
        m4->GetMarkPosition(i)->IsEnumerated = true;
}

// The fixture with its missing position added, so that every mark can be drawn.
inline std::unique_ptr<TSpecification> DrawableDocument(const TCalculationOptions &options = {})
{
    auto document = NewDocument(options);
    FillFixture(*document);
    auto p = MakeUsual("9", 6, 78.5, 500, 100, "-10");
    p->Note = QStringLiteral("верх|низ");
    document->AddGlobalPosition(std::move(p));
    document->Calculate(options);
    return document;
}

}  // namespace fixtures
