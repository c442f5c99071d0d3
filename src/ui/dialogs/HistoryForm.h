#pragma once

#include "ui/dialogs/DialogForm.h"

class QListWidget;

// The version history of the program.
class TfrmHistory : public TDialogForm {
    Q_OBJECT

public:
    explicit TfrmHistory(QWidget *mainWindow);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QListWidget *lbHistory;
};
