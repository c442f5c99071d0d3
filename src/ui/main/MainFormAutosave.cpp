#include "ui/main/MainForm.h"

#include "model/Common.h"
#include "model/DocumentFile.h"
#include "model/DocumentSnapshot.h"
#include "model/Settings.h"
#include "model/Specification2.h"
#include "platform/Clock.h"
#include "ui/main/AutosaveWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdlib>

namespace {

constexpr unsigned AutoSaveIntervalTicks = 600;
constexpr qint64 MillisecondsPerDay = 86400000;
constexpr qint64 AutosaveKeepDays = 15;

// A copy's path: `stamp` (the folder, the date and the time), the document's
// name. Where that is taken (another program's copy of a document of the same
// name, made in the same second), a number goes after the document's own
// name, so that the copy of a .tvk still ends in ".tvk.autosave":
// "2021-03-23_14-05-09_Новый (2).tvk.autosave".
QString copyName(const QString &stamp, const QString &documentName, int number)
{
    QString name = documentName;
    if (number > 1) {
        const QFileInfo document(documentName);
        name = document.completeBaseName() + QStringLiteral(" (%1)").arg(number);
        if (!document.suffix().isEmpty())
            name += QLatin1Char('.') + document.suffix();
    }
    return stamp + name + QStringLiteral(".autosave");
}

// The names AutoSaveTick gives its copies: date, time, the document's name
// (numbered or not).
bool isAutosaveCopyName(const QString &name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2}_.+\\.autosave$"));
    return pattern.match(name).hasMatch();
}

}  // namespace

void TfrmMain::Timer1Timer()
{
    AutoSaveTick();
    UpdateNetModeUI();
}

void TfrmMain::AutoSaveTick()
{
    if (!FDocumentState.FileOpened()) {
        FAutoSaveCounter = 0;
        return;
    }
    if (++FAutoSaveCounter < AutoSaveIntervalTicks)
        return;
    FAutoSaveCounter = 0;
    WriteAutosaveCopy();
}

void TfrmMain::WriteAutosaveCopy()
{
    const QString stamp = AutosaveFolder + QLatin1Char('/') + GetDateStr() + QLatin1Char('_')
                          + GetTimeStr().replace(QLatin1Char(':'), QLatin1Char('-')) + QLatin1Char('_');
    const QString documentName = QFileInfo(FDocumentState.CurrentFileName()).fileName();
    // The copy is written from the document as it is now, on a thread of its
    // own; it moves neither the current folder nor the one of the next file
    // dialog.
    if (!FAutosave) {
        FAutosave = std::make_unique<TAutosaveWriter>([this](const QString &path, const QString &reason) {
            if (reason.isEmpty())
                CleanupAutosave();
            else
                ReportDocumentNotSaved(path, reason);
        });
    }
    FAutosave->Write([stamp, documentName](int number) { return copyName(stamp, documentName, number); },
                     FSpecification->Snapshot());
}

void TfrmMain::CleanupAutosave()
{
    // Without the folder the relative listing would be the current folder.
    if (AutosaveFolder.isEmpty())
        return;
    const QDateTime now = platform::clock().localNow();
    // Links are left alone: their age and their target lie elsewhere.
    const QFileInfoList entries =
        QDir(AutosaveFolder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    QStringList expired;
    for (const QFileInfo &entry : entries) {
        // The folder may be shared with other files, or be a link to a
        // folder of the user's: only the program's own copies are its to delete.
        if (!isAutosaveCopyName(entry.fileName()))
            continue;
        const QDateTime written = entry.lastModified();
        if (written.isValid() && std::llabs(written.msecsTo(now)) / MillisecondsPerDay > AutosaveKeepDays)
            expired.append(entry.absoluteFilePath());
    }
    for (const QString &path : std::as_const(expired))
        QFile::remove(path);
}
