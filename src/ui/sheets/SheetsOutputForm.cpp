/*
 * Lets the user choose a folder and tick the .tvk documents in it before a sheet-list request.
 * FillSheetFileList rebuilds the list from disk whenever it is called: on FormActivate, and after
 * a new folder is picked. It keeps the ticks the user gave to documents of the same folder. The
 * get-data action stays enabled only while some document is ticked. Confirming checks the folder
 * once more and accepts the dialog; the chosen folder lives in RecentWorkDirectoryForSheets.
 */
#include "ui/sheets/SheetsOutputForm.h"

#include "model/Logger.h"
#include "model/Settings.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

// The default for BrowseForFolder. The Qt folder dialog gives an empty string when cancelled,
// which the caller takes as "keep the folder".
QString RunFolderBrowser(QWidget *owner, const QString &caption, const QString &startFolder)
{
    return QFileDialog::getExistingDirectory(owner, caption, startFolder);
}

TfrmSheetsOutput::TfrmSheetsOutput(QWidget *mainWindow)
    : TDialogForm(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Выбор спецификаций для получения ведомостей"));

    // The actions are added to the dialog itself, so Escape reaches actCancel wherever the focus
    // is inside it.
    actSelectSourceDirForSheets = new QAction(QStringLiteral(". . ."), this);
    actGetDataForSheets = new QAction(QStringLiteral("Получить ведомости..."), this);
    actCancel = new QAction(QStringLiteral("Отмена"), this);
    actCancel->setShortcut(Qt::Key_Escape);
    addActions({actSelectSourceDirForSheets, actGetDataForSheets, actCancel});

    auto *folderBox = new QGroupBox(QStringLiteral(" Укажите каталог с файлами спецификаций "), this);
    edDirWithTVKFiles = new QLineEdit(folderBox);
    edDirWithTVKFiles->setReadOnly(true);
    auto *btSelectFolder = new QPushButton(folderBox);
    BindButtonToAction(btSelectFolder, actSelectSourceDirForSheets);
    auto *folderRow = new QHBoxLayout(folderBox);
    folderRow->addWidget(edDirWithTVKFiles);
    folderRow->addWidget(btSelectFolder);

    lvTVKFiles = new QTreeWidget(this);
    lvTVKFiles->setColumnCount(1);
    lvTVKFiles->setHeaderLabels({QStringLiteral("Файлы спецификаций")});
    lvTVKFiles->setColumnWidth(0, 400);
    lvTVKFiles->setRootIsDecorated(false);
    lvTVKFiles->header()->setStretchLastSection(false);

    Label1 = new QLabel(this);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *buttons = new QDialogButtonBox(this);
    auto *btGetData = buttons->addButton(QString(), AffirmativeRole);
    BindButtonToAction(btGetData, actGetDataForSheets);
    auto *btCancel = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    BindButtonToAction(btCancel, actCancel);
    // With auto-default off, a focused button does not become the dialog's default, so Enter does
    // not press it.
    for (QPushButton *button : {btSelectFolder, btGetData, btCancel})
        button->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(folderBox);
    layout->addWidget(lvTVKFiles);
    layout->addWidget(buttons);
    layout->addWidget(Label1);
    resize(460, 420);

    connect(actSelectSourceDirForSheets, &QAction::triggered, this, &TfrmSheetsOutput::actSelectSourceDirForSheetsExecute);
    connect(actGetDataForSheets, &QAction::triggered, this, &TfrmSheetsOutput::actGetDataForSheetsExecute);
    connect(actCancel, &QAction::triggered, this, &QDialog::reject);
    // itemChanged fires when a tick is toggled, so the get-data action follows the ticks.
    connect(lvTVKFiles, &QTreeWidget::itemChanged, this, &TfrmSheetsOutput::UpdateGetDataForSheets);
    // The list is still empty here, so the action starts disabled.
    UpdateGetDataForSheets();
}

void TfrmSheetsOutput::showEvent(QShowEvent *event)
{
    // Each showing starts with every document ticked.
    FListedFolder.clear();
    TDialogForm::showEvent(event);
}

void TfrmSheetsOutput::FormActivate()
{
    // Documents may have come or gone while another window had the focus.
    FillSheetFileList();
}

void TfrmSheetsOutput::FillSheetFileList()
{
    Label1->setText(QStringLiteral("Для создания ведомостей потребуется подключение к ")
                    + (WANMode ? InternetServiceHost : LocalServiceHost));
    edDirWithTVKFiles->setText(RecentWorkDirectoryForSheets);

    // A document listed before keeps the tick the user gave it; only new
    // documents come ticked.
    QSet<QString> unticked;
    // Ticks carry over only within one folder. For example, after switching from folder A to
    // folder B, the set stays empty and every file in B comes ticked, even one whose name was
    // unticked in A.
    if (FListedFolder == RecentWorkDirectoryForSheets) {
        for (int i = 0; i < lvTVKFiles->topLevelItemCount(); ++i)
            if (lvTVKFiles->topLevelItem(i)->checkState(0) != Qt::Checked)
                unticked.insert(lvTVKFiles->topLevelItem(i)->text(0));
    }
    FListedFolder = RecentWorkDirectoryForSheets;

    // Stops itemChanged while the list is cleared and refilled, so the action is not updated once
    // per item. The single UpdateGetDataForSheets call at the end does it.
    const QSignalBlocker blocker(lvTVKFiles);
    lvTVKFiles->clear();
    const QDir folder(RecentWorkDirectoryForSheets);
    if (!RecentWorkDirectoryForSheets.isEmpty() && folder.exists()) {
        // Files only: a folder, pipe or device so named is no document.
        const QStringList names =
            folder.entryList({QStringLiteral("*.tvk")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
        for (const QString &name : names) {
            auto *item = new QTreeWidgetItem(lvTVKFiles, {name});
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, unticked.contains(name) ? Qt::Unchecked : Qt::Checked);
        }
    }
    UpdateGetDataForSheets();
}

bool TfrmSheetsOutput::IsAnySheetFileChecked() const
{
    for (int i = 0; i < lvTVKFiles->topLevelItemCount(); ++i)
        if (lvTVKFiles->topLevelItem(i)->checkState(0) == Qt::Checked)
            return true;
    return false;
}

QStringList TfrmSheetsOutput::CheckedFiles() const
{
    QStringList names;
    for (int i = 0; i < lvTVKFiles->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lvTVKFiles->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            names.append(item->text(0));
    }
    return names;
}

void TfrmSheetsOutput::UpdateGetDataForSheets()
{
    actGetDataForSheets->setEnabled(IsAnySheetFileChecked());
}

void TfrmSheetsOutput::actSelectSourceDirForSheetsExecute()
{
    const QString chosen = BrowseForFolder(this, QStringLiteral("Укажите каталог..."), RecentWorkDirectoryForSheets);
    if (chosen.isEmpty())
        return;
    // Normalised here, so the same folder reached by two spellings compares equal to FListedFolder
    // on the next listing.
    RecentWorkDirectoryForSheets = QDir::cleanPath(chosen);
    FillSheetFileList();
}

void TfrmSheetsOutput::actGetDataForSheetsExecute()
{
    // The folder is checked again at confirmation, because it may have been removed or emptied
    // since it was listed.
    if (RecentWorkDirectoryForSheets.isEmpty() || !QFileInfo(RecentWorkDirectoryForSheets).isDir()) {
        ShowWarning(QStringLiteral("Указанный каталог с TVK-файлами не существует!"));
    } else if (lvTVKFiles->topLevelItemCount() > 0) {
        accept();
    } else {
        ShowWarning(QStringLiteral("В указанном каталоге TVK-файлов не обнаружено!"));
    }
}
