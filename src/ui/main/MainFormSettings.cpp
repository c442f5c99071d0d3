/*
 * Reads and writes the program's parameters file in the user data folder and moves window, panel
 * and column sizes between it and the widgets. FParamsUnread, set by ReadParams when the file is
 * unreadable, makes WriteParams leave that file untouched and report it. CurrentWindowSizes and
 * ApplyWindowSizes walk the same list headers in one fixed order, so stored widths land on the
 * lists they came from. UpdateUserBucket keeps a number in MainWindowInfo in step with the
 * registry value GA.
 */
#include "ui/main/MainForm.h"

#include "model/Common.h"
#include "model/Logger.h"
#include "model/ParamsFile.h"
#include "model/Settings.h"
#include "platform/Registry.h"
#include "platform/widgets/WindowOptions.h"
#include "ui/pages/FastenersPage.h"
#include "ui/pages/MarksPage.h"
#include "ui/pages/OutputPage.h"
#include "ui/pages/PositionsPage.h"
#include "ui/pages/SettingsPage.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QRandomGenerator>

// The settings file as the main window reads and writes it, with the sizes
// of the window, its panels and its lists, and the two registry values.

namespace {

// Starts with a slash because it is appended directly onto the folder path in WriteParams.
const QString ParamsFileName = QStringLiteral("/Params.ini");

// The headers of the lists whose column widths are kept, in the order of
// TSizedColumns.
std::array<QHeaderView *, SizedColumnsCount> sizedListHeaders(const TPositionsPage &positions,
                                                              const TMarksPage &marks, const TFastenersPage &fasteners)
{
    const std::array<QHeaderView *, 3> markGrids = marks.GridHeaders();
    // Five headers in all: the positions grid, the three marks grids in the order GridHeaders
    // gives them, then the fasteners list.
    return {positions.GridHeader(), markGrids[0], markGrids[1], markGrids[2], fasteners.ListHeader()};
}

// Values below this form the range [1, 400); from here up to BucketsEnd the range is [400, 800).
constexpr int SmallBucketsEnd = 400;
constexpr int BucketsEnd = 800;

}  // namespace

void TfrmMain::ReadParams()
{
    TWindowSizes sizes;
    // The lists' present widths are passed in as the starting column widths before the file is
    // read.
    sizes.ColumnWidths = CurrentWindowSizes().ColumnWidths;
    const QString path = GetUserDataFile(ParamsFileName);
    // Only Done applies the read sizes; after any failure the window keeps its current layout.
    switch (ReadParamsFile(path, sizes)) {
    case TParamsFileResult::Done:
        ApplyWindowSizes(sizes);
        break;
    case TParamsFileResult::Unreadable:
        // Remembered so that WriteParams will not overwrite a file it could not read.
        FParamsUnread = true;
        ShowWarning(QStringLiteral("Не удалось прочитать файл с настройками программы \"")
                    + QDir::toNativeSeparators(path)
                    + QStringLiteral("\"!\r\n\r\nБудут приняты настройки по умолчанию, "
                                     "файл останется без изменений."));
        break;
    // Any other result, such as a missing file, only warns, and the next WriteParams still writes
    // the file.
    default:
        ShowWarning(QStringLiteral("Не найден файл с настройками программы!\r\n\r\n"
                                   "Будут принят настройки по умолчанию."));
        break;
    }
    // Runs whatever the outcome, so the pages always show the settings as they stand.
    CheckRecentWorkDirectories();
    ShowSettings();
}

void TfrmMain::ShowSettings()
{
    FSettingsPage->ShowSettings();
    FOutputPage->ShowSettings();
    actTopOfAllWindows->setChecked(TopOfAllWindows);
    actIsTransparent->setChecked(Transparensy);
    ApplyTopMost();
}

void TfrmMain::WriteParams()
{
    // The folder must already exist; nothing is created here.
    if (!QFileInfo(UserDataFolder).isDir()) {
        ShowError(QStringLiteral("Невозможно сохранить настройки программы в \"")
                  + QDir::toNativeSeparators(UserDataFolder)
                  + QStringLiteral("\"!\r\n\r\nКаталог не существует."));
        return;
    }
    const QString path = UserDataFolder + ParamsFileName;
    // After an unreadable read the write is skipped and handled as Unreadable, keeping the
    // existing file intact.
    const TParamsFileResult result = FParamsUnread ? TParamsFileResult::Unreadable
                                                   : WriteParamsFile(path, CurrentWindowSizes());
    if (result == TParamsFileResult::Unreadable)
        ShowError(QStringLiteral("Невозможно сохранить настройки программы в \"") + QDir::toNativeSeparators(path)
                  + QStringLiteral("\"!\r\n\r\nФайл не удалось прочитать, он оставлен без изменений."));
    else if (result != TParamsFileResult::Done)
        ShowError(QStringLiteral("При сохранении настроек программы в файл произошла ошибка!\r\n\r\n"
                                 "Настройки не сохранены."));
}

TWindowSizes TfrmMain::CurrentWindowSizes() const
{
    TWindowSizes sizes;
    const QSize outer = WindowOuterSize(this);
    sizes.MainWindowHeight = outer.height();
    sizes.MainWindowWidth = outer.width();
    sizes.PanelResultsHeight = FMarksPage->ResultsHeight();
    sizes.PanelRequiredWidth = FMarksPage->RequiredWidth();
    const std::array<QHeaderView *, SizedColumnsCount> headers = sizedListHeaders(*FPositionsPage, *FMarksPage, *FFastenersPage);
    // Each list's widths are appended in column order, one per header section.
    for (int list = 0; list < SizedColumnsCount; ++list) {
        for (int column = 0; column < headers[list]->count(); ++column)
            sizes.ColumnWidths[list].append(headers[list]->sectionSize(column));
    }
    return sizes;
}

void TfrmMain::ApplyWindowSizes(const TWindowSizes &sizes)
{
    SetWindowOuterSize(this, QSize(sizes.MainWindowWidth, sizes.MainWindowHeight));
    FMarksPage->SetResultsHeight(sizes.PanelResultsHeight);
    FMarksPage->SetRequiredWidth(sizes.PanelRequiredWidth);
    const std::array<QHeaderView *, SizedColumnsCount> headers = sizedListHeaders(*FPositionsPage, *FMarksPage, *FFastenersPage);
    for (int list = 0; list < SizedColumnsCount; ++list) {
        const QList<int> &widths = sizes.ColumnWidths[list];
        // Only as many columns as both the stored list and the header have are resized: 3 stored
        // widths on a 5-column header set columns 0 to 2 and leave 3 and 4 as they are.
        for (int column = 0; column < widths.size() && column < headers[list]->count(); ++column)
            headers[list]->resizeSection(column, widths.at(column));
    }
}

void TfrmMain::UpdateUserBucket()
{
    QRandomGenerator *random = QRandomGenerator::global();
    // Draws a new number within the range the current value is in: below 400 gives 1 to 399,
    // otherwise 400 to 799, because bounded excludes its upper end.
    MainWindowInfo = MainWindowInfo < SmallBucketsEnd ? random->bounded(1, SmallBucketsEnd)
                                                      : random->bounded(SmallBucketsEnd, BucketsEnd);
    bool stored = false;
    const int kept = platform::readRegistryString(QStringLiteral("GA")).toInt(&stored);
    // A stored value of 400 or more wins over a fresh small draw. With GA holding 650 and a draw
    // of 123, MainWindowInfo becomes 650 and the registry is not rewritten.
    if (stored && kept >= SmallBucketsEnd && MainWindowInfo < SmallBucketsEnd) {
        MainWindowInfo = kept;
        return;
    }
    // Otherwise the new number is written, and a failed write is only logged.
    if (!platform::writeRegistryInteger(QStringLiteral("GA"), MainWindowInfo))
        WriteLog(QStringLiteral("Не удалось сохранить номер группы пользователя GA"));
}
