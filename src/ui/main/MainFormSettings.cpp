#include "ui/main/MainForm.h"

#include "model/Common.h"
#include "model/Logger.h"
#include "model/ParamsFile.h"
#include "model/Settings.h"
#include "net/NetAgent.h"
#include "platform/Registry.h"
#include "platform/widgets/WindowOptions.h"
#include "ui/pages/DrawGrid.h"
#include "ui/pages/SplitterPanelExtent.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTreeView>

// The settings file as the main window reads and writes it, with the sizes
// of the window, its panels and its lists, and the two registry values.

namespace {

const QString ParamsFileName = QStringLiteral("/Params.ini");

// The headers of the lists whose column widths are kept, in the order of
// TSizedColumns.
std::array<QHeaderView *, SizedColumnsCount> sizedListHeaders(const TfrmMain &window)
{
    return {window.dgPositions->horizontalHeader(), window.dgMarkPositions->horizontalHeader(),
            window.dgMarks->horizontalHeader(), window.dgMetal->horizontalHeader(), window.lvMetizes->header()};
}

constexpr int SmallBucketsEnd = 400;
constexpr int BucketsEnd = 800;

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
    sizes.PanelResultsHeight = FResultsHeight->Extent();
    sizes.PanelRequiredWidth = panRequired->width();
    const std::array<QHeaderView *, SizedColumnsCount> headers = sizedListHeaders(*this);
    for (int list = 0; list < SizedColumnsCount; ++list) {
        for (int column = 0; column < headers[list]->count(); ++column)
            sizes.ColumnWidths[list].append(headers[list]->sectionSize(column));
    }
    return sizes;
}

void TfrmMain::ApplyWindowSizes(const TWindowSizes &sizes)
{
    SetWindowOuterSize(this, QSize(sizes.MainWindowWidth, sizes.MainWindowHeight));
    FResultsHeight->SetExtent(sizes.PanelResultsHeight);
    panRequired->setFixedWidth(sizes.PanelRequiredWidth);
    const std::array<QHeaderView *, SizedColumnsCount> headers = sizedListHeaders(*this);
    for (int list = 0; list < SizedColumnsCount; ++list) {
        const QList<int> &widths = sizes.ColumnWidths[list];
        for (int column = 0; column < widths.size() && column < headers[list]->count(); ++column)
            headers[list]->resizeSection(column, widths.at(column));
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
