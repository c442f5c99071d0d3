#include "ui/main/MainForm.h"

#include "model/Common.h"
#include "model/Settings.h"
#include "model/Specification2.h"
#include "platform/Clock.h"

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
    // A document whose name does not end in ".tvk" gives a copy name that the
    // document file does not recognise as a copy: the folder of the next
    // file dialog must not move to the autosave folder all the same.
    const QString currentFolder = QDir::currentPath();
    const QString recentFolder = RecentWorkDirectory;
    const bool saved = FSpecification->SaveToFile(copyPath);
    QDir::setCurrent(currentFolder);
    RecentWorkDirectory = recentFolder;
    if (saved)
        CleanupAutosave();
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
