#pragma once

#include "ui/dialogs/DialogForm.h"

#include <functional>

class QLabel;
class QLineEdit;
class QTreeWidget;

// Shows the folder browser with a caption and a starting folder and gives
// the chosen folder, empty when it was cancelled. Tests put in one that
// shows nothing.
using TFolderBrowser = std::function<QString(QWidget *owner, const QString &caption, const QString &startFolder)>;
QString RunFolderBrowser(QWidget *owner, const QString &caption, const QString &startFolder);

// The source dialog of the sheet-list request: a folder and the document
// files in it whose sheet data are sent. It is accepted when the user
// confirmed the request; the checked documents stay for the request to read.
class TfrmSheetsOutput : public TDialogForm {
    Q_OBJECT

public:
    explicit TfrmSheetsOutput(QWidget *mainWindow);

    void FillSheetFileList();
    bool IsAnySheetFileChecked() const;
    // The names of the checked documents, in the list's order.
    QStringList CheckedFiles() const;

    TFolderBrowser BrowseForFolder = RunFolderBrowser;

    QLineEdit *edDirWithTVKFiles;
    QTreeWidget *lvTVKFiles;
    QLabel *Label1;
    QAction *actSelectSourceDirForSheets;
    QAction *actGetDataForSheets;
    QAction *actCancel;

protected:
    void showEvent(QShowEvent *event) override;
    void FormActivate() override;

private:
    void actSelectSourceDirForSheetsExecute();
    void actGetDataForSheetsExecute();
    void UpdateGetDataForSheets();

    // The folder that the list shows, empty before the first listing of a showing.
    QString FListedFolder;
};
