#include "model/RecordReading.h"

#include "model/Common.h"
#include "model/GlobalPositionsList.h"
#include "model/ParallelTasks.h"
#include "model/XmlValues.h"

#include <algorithm>
#include <limits>

namespace {

// Elements read by one task of a long list: enough to outweigh handing the
// task to another thread, few enough that a thread held up elsewhere holds
// up little.
constexpr size_t ElementsPerTask = 128;

template <class T>
T readInteger(const TXmlAttributes &element, const char *name)
{
    return T(ReadXmlInteger(element, name, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// The file keeps its lists in name order: then checking the order is all
// the sorting there is.
template <class Item>
void sortInNameOrder(std::vector<std::unique_ptr<Item>> &items)
{
    const auto less = [](const auto &a, const auto &b) { return CompareNames(a->Name, b->Name) < 0; };
    if (!std::is_sorted(items.begin(), items.end(), less))
        std::stable_sort(items.begin(), items.end(), less);
}

// Names are matched against one another: a mark position against its
// position, an enumeration against its source mark. Each is read as the
// writer stores it, without blanks or control characters at its ends, so
// that the same records find each other before and after a save.
QString readName(const TXmlAttributes &element, const char *name)
{
    return TrimControls(ReadXmlOwnText(element, name));
}

// Lists hold elements only; their tag names are not checked.
std::vector<pugi::xml_node> elementsOf(const pugi::xml_node &parent)
{
    std::vector<pugi::xml_node> elements;
    for (const pugi::xml_node &child : parent.children())
        if (child.type() == pugi::node_element)
            elements.push_back(child);
    return elements;
}

}  // namespace

std::unique_ptr<TPosition> ReadPositionElement(const pugi::xml_node &node, const TCalculationOptions &options,
                                               TXmlTextPool &pool)
{
    auto p = std::make_unique<TPosition>();
    const TXmlAttributes position(node, &pool);
    p->Name = readName(position, "name");
    p->Length = ReadXmlAmount(position, "length");
    p->Width = ReadXmlAmount(position, "width");
    p->AreaReal = ReadXmlAmount(position, "area_real", 0);
    p->Note = TrimControls(pool.Text(node.child("Note").child_value()));

    const pugi::xml_node profile = node.child("Profile");
    p->Profile.IsCurved = ReadXmlBoolean(profile, "is_curved");

    const TXmlAttributes usual(profile.child("Usual"), &pool);
    TUsual &u = p->Profile.Usual;
    u.Name = ReadXmlText(usual, "name");
    u.GOST = ReadXmlText(usual, "gost", QString());
    u.Kind = readInteger<quint8>(usual, "kind");
    u.Weight = ReadXmlAmount(usual, "weight");
    u.Steel.Name = ReadXmlText(usual, "steel_name");
    u.Steel.Info = ReadXmlText(usual, "steel_info");

    const TXmlAttributes curved(profile.child("Curved"), &pool);
    TCurved &c = p->Profile.Curved;
    c.PublicName = ReadXmlText(curved, "public_name");
    c.PrivateName = ReadXmlText(curved, "private_name");
    c.GOST = ReadXmlText(curved, "gost", QString());
    c.Kind = readInteger<quint8>(curved, "kind");
    c.IsEqualRegiments = ReadXmlBoolean(curved, "is_equal_regiments");
    c.Thickness = ReadXmlAmount(curved, "thickness");
    c.Width1 = ReadXmlAmount(curved, "width1");
    c.Width2 = ReadXmlAmount(curved, "width2");
    c.Height = ReadXmlAmount(curved, "height");
    c.Note = ReadXmlText(curved, "note");
    c.Radius = ReadXmlAmount(curved, "radius");
    c.Weight = ReadXmlAmount(curved, "weight");
    c.Steel.Name = ReadXmlText(curved, "steel_name");
    c.Steel.Info = ReadXmlText(curved, "steel_info");
    c.WeightListMetal = ReadXmlAmount(curved, "weight_list_metal");
    // Older files numbered the bent kinds like the rolled ones.
    if (c.Kind == 1)
        c.Kind = ProfileKind::BentOneFlange;
    else if (c.Kind == 2)
        c.Kind = ProfileKind::BentTwoFlanges;

    if (u.Kind != ProfileKind::Sheet)
        p->Width = 0;
    CalculatePosition(p.get(), options);
    return p;
}

std::unique_ptr<TMark> ReadMarkElement(const pugi::xml_node &node, double weldRatio, TXmlTextPool &pool)
{
    auto mark = std::make_unique<TMark>(weldRatio);
    const TXmlAttributes attributes(node, &pool);
    mark->Name = readName(attributes, "name");
    mark->SetCount(readInteger<quint32>(attributes, "count"));
    mark->SetWeldPresence(ReadXmlBoolean(attributes, "weld_presence"));
    mark->SetEnumerationMarkName(TrimControls(ReadXmlText(attributes, "enumeration_mark_name")));
    mark->SetEnumerationIsInverse(ReadXmlBoolean(attributes, "enumeration_is_inverse"));
    // The program stores 0 to MaxEmptyMarkPositions; a damaged file must not
    // make the tables add billions of rows.
    mark->SetEmptyMarkPositionsCount(std::clamp(readInteger<qint32>(attributes, "empty_mark_positions_count"), 0,
                                                MaxEmptyMarkPositions));
    mark->SetPseudoMarkCountList(ReadXmlText(attributes, "pseudo_mark_count_list"));
    mark->Note = ReadXmlText(attributes, "note", QString());
    mark->Description = ReadXmlText(attributes, "description", QString());
    mark->SetForcedUnrounded(ReadXmlBoolean(attributes, "forced_unrounded", false));

    std::vector<std::unique_ptr<TMarkPosition>> markPositions;
    for (const pugi::xml_node &child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        auto markPosition = std::make_unique<TMarkPosition>();
        const TXmlAttributes attributes(child, &pool);
        markPosition->Name = readName(attributes, "name");
        markPosition->Count_T = readInteger<qint32>(attributes, "count_t");
        markPosition->Count_N = readInteger<qint32>(attributes, "count_n");
        markPosition->IsEnumerated = ReadXmlBoolean(attributes, "is_enumerated");
        markPositions.push_back(std::move(markPosition));
    }
    // Added in name order, so that each addition is an append however the
    // file orders them.
    sortInNameOrder(markPositions);
    for (auto &markPosition : markPositions)
        mark->AddPosition2(std::move(markPosition));
    return mark;
}

void SortMarksInNameOrder(std::vector<std::unique_ptr<TMark>> &marks)
{
    sortInNameOrder(marks);
}

TDocumentRecords ReadDocumentRecords(const pugi::xml_node &positionList, const pugi::xml_node &markList,
                                     double weldRatio, const TCalculationOptions &options)
{
    const std::vector<pugi::xml_node> positionElements = elementsOf(positionList);
    const std::vector<pugi::xml_node> markElements = elementsOf(markList);
    TDocumentRecords records;
    records.Positions.resize(positionElements.size());
    records.Marks.resize(markElements.size());
    for (const pugi::xml_node &element : positionElements)
        records.PositionNames.push_back(element.name());
    for (const pugi::xml_node &element : markElements)
        records.MarkNames.push_back(element.name());

    // The elements numbered in file order, positions first, so that the
    // task of the lowest number has the first error of the file.
    const size_t positionCount = positionElements.size();
    const size_t all = positionCount + markElements.size();
    const bool spread = all >= LongList && TaskThreadCount() > 1;
    const size_t perTask = spread ? ElementsPerTask : std::max<size_t>(all, 1);
    RunTasks(int((all + perTask - 1) / perTask), [&](int task) {
        TXmlTextPool pool;  // one of its own: no two threads share a pool
        const size_t end = std::min(all, (size_t(task) + 1) * perTask);
        for (size_t i = size_t(task) * perTask; i < end; ++i) {
            if (i < positionCount)
                records.Positions[i] = ReadPositionElement(positionElements[i], options, pool);
            else
                records.Marks[i - positionCount] = ReadMarkElement(markElements[i - positionCount], weldRatio, pool);
        }
    });
    return records;
}
