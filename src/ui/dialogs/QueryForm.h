#pragma once

#include "ui/dialogs/DialogForm.h"

class QLabel;
class QLineEdit;
// The single-line query: asks the user for one value.
class TfrmQuery : public TDialogForm {
    Q_OBJECT

public:
    explicit TfrmQuery(QWidget *mainWindow);

    // The text as typed when the user applied, the empty text otherwise.
    QString Query(const QString &ACaption, const QString &AInitialText, const QString &ALabelText);

protected:
    void FormActivate() override;

private:
    QLabel *lblText;
    QLineEdit *Edit1;
    QPushButton *btOK;
    QPushButton *btCancel;
    QAction *actApply;
    QAction *actCancel;
};

// The one query window of the program, made at start.
extern TfrmQuery *frmQuery;
