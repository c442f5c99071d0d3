#include "model/Specification2.h"

#include "model/Common.h"
#include "model/DocumentElements.h"
#include "model/DocumentText.h"
#include "model/GlobalPositionsList.h"
#include "model/Logger.h"
#include "model/Settings.h"
#include "model/XmlValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace {

const QString SaveFailedText = QStringLiteral("Возникла ошибка при сохранении файла! Файл не сохранен.");
const QString LoadFailedText = QStringLiteral("Возникла ошибка при загрузке файла! Файл поврежден!");

// ---- Reading ----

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

// Lists hold elements only; their tag names are not checked.
template <class Function>
void forEachElement(const pugi::xml_node &parent, Function function)
{
    for (const pugi::xml_node &child : parent.children())
        if (child.type() == pugi::node_element)
            function(child);
}

std::unique_ptr<TPosition> readPosition(const pugi::xml_node &node, TXmlTextPool &pool)
{
    auto p = std::make_unique<TPosition>();
    const TXmlAttributes position(node, &pool);
    p->Name = ReadXmlText(position, "name");
    p->Length = ReadXmlFloat(position, "length");
    p->Width = ReadXmlFloat(position, "width");
    p->AreaReal = ReadXmlFloat(position, "area_real", 0);
    p->Note = TrimControls(pool.Text(node.child("Note").child_value()));

    const pugi::xml_node profile = node.child("Profile");
    p->Profile.IsCurved = ReadXmlBoolean(profile, "is_curved");

    const TXmlAttributes usual(profile.child("Usual"), &pool);
    TUsual &u = p->Profile.Usual;
    u.Name = ReadXmlText(usual, "name");
    u.GOST = ReadXmlText(usual, "gost", QString());
    u.Kind = readInteger<quint8>(usual, "kind");
    u.Weight = ReadXmlFloat(usual, "weight");
    u.Steel.Name = ReadXmlText(usual, "steel_name");
    u.Steel.Info = ReadXmlText(usual, "steel_info");

    const TXmlAttributes curved(profile.child("Curved"), &pool);
    TCurved &c = p->Profile.Curved;
    c.PublicName = ReadXmlText(curved, "public_name");
    c.PrivateName = ReadXmlText(curved, "private_name");
    c.GOST = ReadXmlText(curved, "gost", QString());
    c.Kind = readInteger<quint8>(curved, "kind");
    c.IsEqualRegiments = ReadXmlBoolean(curved, "is_equal_regiments");
    c.Thickness = ReadXmlFloat(curved, "thickness");
    c.Width1 = ReadXmlFloat(curved, "width1");
    c.Width2 = ReadXmlFloat(curved, "width2");
    c.Height = ReadXmlFloat(curved, "height");
    c.Note = ReadXmlText(curved, "note");
    c.Radius = ReadXmlFloat(curved, "radius");
    c.Weight = ReadXmlFloat(curved, "weight");
    c.Steel.Name = ReadXmlText(curved, "steel_name");
    c.Steel.Info = ReadXmlText(curved, "steel_info");
    c.WeightListMetal = ReadXmlFloat(curved, "weight_list_metal");
    // Older files numbered the bent kinds like the rolled ones.
    if (c.Kind == 1)
        c.Kind = ProfileKind::BentOneFlange;
    else if (c.Kind == 2)
        c.Kind = ProfileKind::BentTwoFlanges;

    if (u.Kind != ProfileKind::Sheet)
        p->Width = 0;
    CalculatePosition(p.get());
    return p;
}

std::unique_ptr<TMark> readMark(const pugi::xml_node &node, double weldRatio, TXmlTextPool &pool)
{
    auto mark = std::make_unique<TMark>(weldRatio);
    const TXmlAttributes attributes(node, &pool);
    mark->Name = ReadXmlText(attributes, "name");
    mark->SetCount(readInteger<quint32>(attributes, "count"));
    mark->SetWeldPresence(ReadXmlBoolean(attributes, "weld_presence"));
    mark->SetEnumerationMarkName(ReadXmlText(attributes, "enumeration_mark_name"));
    mark->SetEnumerationIsInverse(ReadXmlBoolean(attributes, "enumeration_is_inverse"));
    mark->SetEmptyMarkPositionsCount(readInteger<qint32>(attributes, "empty_mark_positions_count"));
    mark->SetPseudoMarkCountList(ReadXmlText(attributes, "pseudo_mark_count_list"));
    mark->Note = ReadXmlText(attributes, "note", QString());
    mark->Description = ReadXmlText(attributes, "description", QString());
    mark->SetForcedUnrounded(ReadXmlBoolean(attributes, "forced_unrounded", false));

    std::vector<std::unique_ptr<TMarkPosition>> markPositions;
    forEachElement(node, [&markPositions, &pool](const pugi::xml_node &child) {
        auto markPosition = std::make_unique<TMarkPosition>();
        const TXmlAttributes attributes(child, &pool);
        markPosition->Name = ReadXmlText(attributes, "name");
        markPosition->Count_T = readInteger<qint32>(attributes, "count_t");
        markPosition->Count_N = readInteger<qint32>(attributes, "count_n");
        markPosition->IsEnumerated = ReadXmlBoolean(attributes, "is_enumerated");
        markPositions.push_back(std::move(markPosition));
    });
    // Added in name order, so that each addition is an append however the
    // file orders them.
    sortInNameOrder(markPositions);
    for (auto &markPosition : markPositions)
        mark->AddPosition2(markPosition.release());
    mark->Calculate();
    return mark;
}

// ---- Files ----

// The file's folder becomes the working folder of the next file dialog.
void rememberFolder(const QString &fileName)
{
    RecentWorkDirectory = QFileInfo(fileName).absolutePath();
    QDir::setCurrent(RecentWorkDirectory);
}

// The inflated XML text of a document file; false with the reason.
bool readDocumentText(const QString &fileName, QByteArray &text, QString &reason)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
        return false;
    }
    const QByteArray compressed = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        reason = file.errorString();
        return false;
    }
    if (!DecompressStream(compressed, text)) {
        reason = QStringLiteral("поток zlib поврежден или больше допустимого");
        return false;
    }
    return true;
}

}  // namespace

void TSpecification::XML_SaveData()
{
    // A new DOM rather than emptying the root: freeing pugixml nodes one by
    // one recurses as deep as a loaded file nests.
    FXMLDoc->reset();
    pugi::xml_node root = FXMLDoc->append_child("Specification");
    WriteDocumentHead(root, *this);

    pugi::xml_node positions = root.append_child("Positions");
    for (int i = 1; i <= GlobalPositionsCount(); ++i)
        WritePositionElement(positions.append_child("Position"), *GetGlobalPosition(i));

    pugi::xml_node marks = root.append_child("Marks");
    for (const auto &mark : FMarks)
        WriteMarkElement(marks.append_child("Mark"), *mark);
}

void TSpecification::XML_LoadData()
{
    const pugi::xml_node root = FXMLDoc->document_element();
    FFileID = ReadXmlText(root.child("Info").child("FileID"), "value");

    const pugi::xml_node parameters = root.child("Parameters");
    FCommonWeldRatio = ReadXmlFloat(parameters.child("Weld"), "ratio");
    SetHeavierRatio(ReadXmlFloat(parameters.child("Heavier"), "ratio"));

    const pugi::xml_node drawing = root.child("Sheets").child("Drawing");
    FDrawingNumber = ReadXmlText(drawing, "number", QString());
    FDrawingNote = ReadXmlText(drawing, "note", QString());

    // Position names come again in the marks, standards and steel grades in
    // many positions: equal texts share one string.
    TXmlTextPool pool;
    // Positions and marks go in in name order, so that each addition is an
    // append however the file orders them.
    std::vector<std::unique_ptr<TPosition>> positions;
    forEachElement(root.child("Positions"),
                   [&positions, &pool](const pugi::xml_node &node) { positions.push_back(readPosition(node, pool)); });
    AddGlobalPositions(std::move(positions));

    std::vector<std::unique_ptr<TMark>> marks;
    forEachElement(root.child("Marks"),
                   [this, &marks, &pool](const pugi::xml_node &node) {
                       marks.push_back(readMark(node, FCommonWeldRatio, pool));
                   });
    sortInNameOrder(marks);
    for (auto &mark : marks)
        Marks_Add2(mark.release());
}

bool TSpecification::SaveToFile(const QString &fileName)
{
    QString reason;
    QByteArray compressed;
    if (!CompressStream(FDocumentText->Write(*this), compressed)) {
        reason = QStringLiteral("ошибка сжатия");
    } else {
        // Written beside the old file and renamed over it only when complete.
        // The explicit flush matters: commit misses a write that fails part-way
        // while the file is closed, and would then rename a cut file.
        QSaveFile file(fileName);
        errno = 0;
        if (!file.open(QIODevice::WriteOnly) || file.write(compressed) != compressed.size() || !file.flush()
            || !file.commit())
            reason = errno != 0 ? qt_error_string(errno) : file.errorString();
    }
    if (!reason.isEmpty()) {
        WriteLog(QStringLiteral("Файл %1 не сохранен: %2").arg(QDir::toNativeSeparators(fileName), reason));
        ShowError(SaveFailedText);
        return false;
    }
    if (!fileName.contains(QLatin1String(".tvk.autosave")))
        rememberFolder(fileName);
    return true;
}

bool TSpecification::LoadFromFile(const QString &fileName)
{
    Clear();
    const QString fileIdBefore = FFileID;
    QString reason;
    try {
        QByteArray text;
        if (readDocumentText(fileName, text, reason)) {
            LoadXmlText(*FXMLDoc, text);
            text.clear();
            XML_LoadData();
        }
    } catch (const EDocumentReadError &error) {
        reason = error.Message();
    } catch (const std::bad_alloc &) {
        reason = QStringLiteral("недостаточно памяти");
    }
    if (!reason.isEmpty()) {
        // Nothing of a half-read file stays, its identifier included.
        Clear();
        FFileID = fileIdBefore;
        WriteLog(QStringLiteral("Файл %1 не загружен: %2").arg(QDir::toNativeSeparators(fileName), reason));
        ShowError(LoadFailedText);
        return false;
    }
    Calculate();
    rememberFolder(fileName);
    return true;
}
