#include "model/Specification2.h"

#include "model/Common.h"
#include "model/DocumentElements.h"
#include "model/DocumentFile.h"
#include "model/DocumentSnapshot.h"
#include "model/DocumentText.h"
#include "model/Logger.h"
#include "model/RecordReading.h"
#include "model/Settings.h"
#include "model/XmlValues.h"
#include "platform/NewFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <new>
#include <vector>

namespace {

const QString SaveFailedText = QStringLiteral("Возникла ошибка при сохранении файла! Файл не сохранен.");
const QString LoadFailedText = QStringLiteral("Возникла ошибка при загрузке файла! Файл поврежден!");
const QString CompressionFailedReason = QStringLiteral("ошибка сжатия");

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
    FXMLText.clear();
    pugi::xml_node root = FXMLDoc->append_child("Specification");
    WriteDocumentHead(root, *this);

    pugi::xml_node positions = root.append_child("Positions");
    for (int i = 1; i <= FPositions.Count(); ++i)
        WritePositionElement(positions.append_child("Position"), *FPositions.Get(i));

    pugi::xml_node marks = root.append_child("Marks");
    for (const auto &mark : FMarks)
        WriteMarkElement(marks.append_child("Mark"), *mark);
}

void TSpecification::XML_LoadData()
{
    ReadRecords();
    // Each mark calculated on its own, as reading has always left the marks;
    // a file load calculates the whole document instead.
    for (const auto &mark : FMarks)
        mark->Calculate();
}

void TSpecification::ReadHead(const pugi::xml_node &root)
{
    FFileID = ReadXmlText(root.child("Info").child("FileID"), "value");

    const pugi::xml_node parameters = root.child("Parameters");
    FCommonWeldRatio = ReadXmlRatio(parameters.child("Weld"), "ratio");
    FHeavierRatio = ReadXmlRatio(parameters.child("Heavier"), "ratio");

    const pugi::xml_node drawing = root.child("Sheets").child("Drawing");
    FDrawingNumber = ReadXmlText(drawing, "number", QString());
    FDrawingNote = ReadXmlText(drawing, "note", QString());
}

void TSpecification::ReadRecords(const QByteArray *fileText)
{
    const pugi::xml_node root = FXMLDoc->document_element();
    ReadHead(root);
    TDocumentRecords records =
        ReadDocumentRecords(root.child("Positions"), root.child("Marks"), FCommonWeldRatio, FCalculationOptions);
    if (fileText) {
        // An element's first line: two TABs and "<" before its name, which
        // lies in the text the DOM was parsed in.
        const char *begin = FXMLText.constData();
        const char *end = begin + FXMLText.size();
        const auto lineOf = [begin, end](const char *name) {
            const std::less<const char *> before;
            return before(name, begin + 3) || !before(name, end) ? qsizetype(-1) : qsizetype(name - begin - 3);
        };
        std::vector<std::pair<const TPosition *, qsizetype>> positions;
        positions.reserve(records.Positions.size());
        for (size_t i = 0; i < records.Positions.size(); ++i)
            positions.emplace_back(records.Positions[i].get(), lineOf(records.PositionNames[i]));
        std::vector<std::pair<const TMark *, qsizetype>> marks;
        marks.reserve(records.Marks.size());
        for (size_t i = 0; i < records.Marks.size(); ++i)
            marks.emplace_back(records.Marks[i].get(), lineOf(records.MarkNames[i]));
        FDocumentText->Adopt(*fileText, positions, marks);
    }
    FPositions.Add(std::move(records.Positions));
    SortMarksInNameOrder(records.Marks);
    for (auto &mark : records.Marks)
        Marks_Add2(std::move(mark));
}

TDocumentSnapshot TSpecification::Snapshot()
{
    // Who asks does not say what changed since the last snapshot.
    FUnwritten.SetWhole();
    return WriteSnapshot();
}

TDocumentSnapshot TSpecification::WriteSnapshot()
{
    const std::optional<TDocumentText::TChangedRecords> changed = TDocumentText::TChangedRecords::Of(FUnwritten);
    TDocumentSnapshot snapshot = FDocumentText->Write(*this, changed ? &*changed : nullptr);
    FUnwritten = TCalculationReach::Nothing();
    return snapshot;
}

QString WriteDocumentFile(const QString &fileName, const TDocumentSnapshot &snapshot)
{
    QByteArray compressed;
    if (!CompressStream(snapshot.Text(), compressed))
        return CompressionFailedReason;
    // Written beside the old file and renamed over it only when complete.
    // The explicit flush matters: commit misses a write that fails part-way
    // while the file is closed, and would then rename a cut file.
    QSaveFile file(fileName);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly) || file.write(compressed) != compressed.size() || !file.flush()
        || !file.commit())
        return errno != 0 ? qt_error_string(errno) : file.errorString();
    return QString();
}

QString WriteNewDocumentFile(const std::function<QString(int)> &nameAt, int names, const TDocumentSnapshot &snapshot,
                             QString &taken)
{
    QByteArray compressed;
    if (!CompressStream(snapshot.Text(), compressed))
        return CompressionFailedReason;
    QString reason;
    taken = platform::writeNewFile(nameAt, names, compressed, reason);
    return reason;
}

void ReportDocumentNotSaved(const QString &fileName, const QString &reason)
{
    WriteLog(QStringLiteral("Файл %1 не сохранен: %2").arg(QDir::toNativeSeparators(fileName), reason));
    ShowError(SaveFailedText);
}

bool TSpecification::SaveToFile(const QString &fileName)
{
    const QString reason = WriteDocumentFile(fileName, Snapshot());
    if (!reason.isEmpty()) {
        ReportDocumentNotSaved(fileName, reason);
        return false;
    }
    if (!fileName.contains(QLatin1String(".tvk.autosave")))
        rememberFolder(fileName);
    return true;
}

bool TSpecification::LoadFromFile(const QString &fileName, const TCalculationOptions &options)
{
    FCalculationOptions = options;
    Clear();
    const QString fileIdBefore = FFileID;
    QString reason;
    try {
        if (readDocumentText(fileName, FXMLText, reason)) {
            // The DOM is parsed in the text itself: a copy as it was keeps
            // the elements' texts for the first snapshot.
            const QByteArray fileText(FXMLText.constData(), FXMLText.size());
            LoadXmlTextInPlace(*FXMLDoc, FXMLText);
            ReadRecords(&fileText);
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
    Calculate(options);
    rememberFolder(fileName);
    return true;
}
