#include "ui/main/MainForm.h"

#include "model/Common.h"
#include "model/Logger.h"
#include "model/ParamsFile.h"
#include "model/Settings.h"
#include "net/NetAgent.h"
#include "platform/Registry.h"
#include "platform/widgets/WindowOptions.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSplitter>
#include <QTableView>
#include <QTreeView>

// The settings file as the main window reads and writes it, with the sizes
// of the window, its panels and its lists, and the two registry values.

namespace {

const QString ParamsFileName = QStringLiteral("/Params.ini");

// The lists of the main window whose column widths are kept, by their names,
// in the order of TSizedColumns.
const char *const SizedListNames[SizedColumnsCount] = {
    "dgPositions", "dgMarkPositions", "dgMarks", "dgMetal", "lvMetizes",
};

constexpr int SmallBucketsEnd = 400;
constexpr int BucketsEnd = 800;

QHeaderView *columnHeader(const QWidget *window, const char *name)
{
    QWidget *list = window->findChild<QWidget *>(QLatin1String(name));
    if (auto *table = qobject_cast<QTableView *>(list))
        return table->horizontalHeader();
    if (auto *tree = qobject_cast<QTreeView *>(list))
        return tree->header();
    return nullptr;
}

int panelExtent(const QWidget *panel, Qt::Orientation orientation)
{
    return orientation == Qt::Vertical ? panel->height() : panel->width();
}

// The panel's height or width; in a splitter, its share, the rest going to
// the other parts in the shares they had.
void setPanelExtent(QWidget *panel, Qt::Orientation orientation, int extent)
{
    auto *splitter = qobject_cast<QSplitter *>(panel->parentWidget());
    if (!splitter || splitter->orientation() != orientation) {
        if (orientation == Qt::Vertical)
            panel->resize(panel->width(), extent);
        else
            panel->resize(extent, panel->height());
        return;
    }
    QList<int> sizes = splitter->sizes();
    const qsizetype index = splitter->indexOf(panel);
    int total = 0;
    for (const int size : std::as_const(sizes))
        total += size;
    if (total <= 0)
        total = panelExtent(splitter, orientation);
    const int others = total - sizes.at(index);
    const int rest = qMax(total - extent, 0);
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        if (i != index)
            sizes[i] = others > 0 ? int(qint64(sizes.at(i)) * rest / others) : rest / int(sizes.size() - 1);
    }
    sizes[index] = extent;
    splitter->setSizes(sizes);
}

void setComboIndex(QComboBox *combo, int index)
{
    // A value outside the list shows no item.
    combo->setCurrentIndex(index < combo->count() ? index : -1);
}

}  // namespace

void TfrmMain::ReadParams()
{
    TWindowSizes sizes;
    sizes.ColumnWidths = CurrentWindowSizes().ColumnWidths;
    if (ReadParamsFile(GetUserDataFile(ParamsFileName), sizes))
        ApplyWindowSizes(sizes);
    else
        ShowWarning(QStringLiteral("Не найден файл с настройками программы!\r\n\r\n"
                                   "Будут принят настройки по умолчанию."));
    CheckRecentWorkDirectories();
    ShowSettings();
}

void TfrmMain::ShowSettings()
{
    cbMetalSampleType->setCurrentIndex(MetalSampleByProfile ? 1 : 0);
    setComboIndex(cbRoundingType, RoundingType);
    // Stored back as shown, also when the text shown does not change.
    edDrawingScale->setText(FloatToStrBlank(Scale));
    Scale = StrToFloatSafe(edDrawingScale->text());
    edDrawingMainStampHeight->setText(FloatToStrBlank(HeightMainStamp));
    HeightMainStamp = StrToFloatSafe(edDrawingMainStampHeight->text());
    setComboIndex(cbLanguage, Language);
    setComboIndex(cbSheetFormat, SheetFormat);
    chbEnableEmptyRows->setChecked(!EnableEmptyRows);
    chbItalicFont->setChecked(EnableItalicFont);
    chbConsiderMetizInMark->setChecked(ConsiderMetizInMark);
    actTopOfAllWindows->setChecked(TopOfAllWindows);
    actIsTransparent->setChecked(Transparensy);
    ApplyTopMost();
    actProxy->setChecked(UseProxy);
    cbProxyType->setCurrentIndex(ProxyType);
    edProxyHost->setText(ProxyHost);
    edProxyPort->setText(IntToStrBlank(ProxyPort));
    chbProxyAuth->setChecked(ProxyUseAuth);
    edProxyUser->setText(ProxyUser);
    edProxyPass->clear();
    edUserLogin->setText(Login);
    edUserPass->setText(Pass);
    actRememberPass->setChecked(RememberPass);
}

void TfrmMain::WriteParams()
{
    if (!QFileInfo(UserDataFolder).isDir()) {
        ShowError(QStringLiteral("Невозможно сохранить настройки программы в \"")
                  + QDir::toNativeSeparators(UserDataFolder)
                  + QStringLiteral("\"!\r\n\r\nКаталог не существует."));
        return;
    }
    if (!WriteParamsFile(UserDataFolder + ParamsFileName, CurrentWindowSizes()))
        ShowError(QStringLiteral("При сохранении настроек программы в файл произошла ошибка!\r\n\r\n"
                                 "Настройки не сохранены."));
}

TWindowSizes TfrmMain::CurrentWindowSizes() const
{
    TWindowSizes sizes;
    const QSize outer = WindowOuterSize(this);
    sizes.MainWindowHeight = outer.height();
    sizes.MainWindowWidth = outer.width();
    if (auto *results = findChild<QWidget *>(QStringLiteral("panResultsBase")))
        sizes.PanelResultsHeight = results->height();
    if (auto *required = findChild<QWidget *>(QStringLiteral("panRequired")))
        sizes.PanelRequiredWidth = required->width();
    for (int list = 0; list < SizedColumnsCount; ++list) {
        if (QHeaderView *header = columnHeader(this, SizedListNames[list])) {
            for (int column = 0; column < header->count(); ++column)
                sizes.ColumnWidths[list].append(header->sectionSize(column));
        }
    }
    return sizes;
}

void TfrmMain::ApplyWindowSizes(const TWindowSizes &sizes)
{
    SetWindowOuterSize(this, QSize(sizes.MainWindowWidth, sizes.MainWindowHeight));
    if (auto *results = findChild<QWidget *>(QStringLiteral("panResultsBase")))
        setPanelExtent(results, Qt::Vertical, sizes.PanelResultsHeight);
    if (auto *required = findChild<QWidget *>(QStringLiteral("panRequired")))
        setPanelExtent(required, Qt::Horizontal, sizes.PanelRequiredWidth);
    for (int list = 0; list < SizedColumnsCount; ++list) {
        if (QHeaderView *header = columnHeader(this, SizedListNames[list])) {
            const QList<int> &widths = sizes.ColumnWidths[list];
            for (int column = 0; column < widths.size() && column < header->count(); ++column)
                header->resizeSection(column, widths.at(column));
        }
    }
}

QString TfrmMain::GetHostId()
{
    const QString stored = platform::readRegistryString(QStringLiteral("HostID"));
    if (!stored.isEmpty())
        return stored;
    const QString hostId = TNetAgent::GetRandomMD5Hash();
    if (!platform::writeRegistryString(QStringLiteral("HostID"), hostId))
        WriteLog(QStringLiteral("Не удалось сохранить идентификатор компьютера HostID"));
    return hostId;
}

void TfrmMain::UpdateUserBucket()
{
    QRandomGenerator *random = QRandomGenerator::global();
    MainWindowInfo = MainWindowInfo < SmallBucketsEnd ? random->bounded(1, SmallBucketsEnd)
                                                      : random->bounded(SmallBucketsEnd, BucketsEnd);
    bool stored = false;
    const int kept = platform::readRegistryString(QStringLiteral("GA")).toInt(&stored);
    if (stored && kept >= SmallBucketsEnd && MainWindowInfo < SmallBucketsEnd) {
        MainWindowInfo = kept;
        return;
    }
    if (!platform::writeRegistryInteger(QStringLiteral("GA"), MainWindowInfo))
        WriteLog(QStringLiteral("Не удалось сохранить номер группы пользователя GA"));
}
