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

// The names AutoSaveTick gives its copies: date, time, the document's name.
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

    const QString copyPath = AutosaveFolder + QLatin1Char('/') + GetDateStr() + QLatin1Char('_')
                             + GetTimeStr().replace(QLatin1Char(':'), QLatin1Char('-')) + QLatin1Char('_')
                             + QFileInfo(FDocumentState.CurrentFileName()).fileName() + QStringLiteral(".autosave");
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
    FAutosave->Write(copyPath, FSpecification->Snapshot());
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
