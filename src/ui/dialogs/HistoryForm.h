#pragma once

#include "ui/dialogs/DialogForm.h"

class QListWidget;

// The version history of the program.
class TfrmHistory : public TScreenCentredForm {
    Q_OBJECT

public:
    explicit TfrmHistory(QWidget *mainWindow);

private:
    QListWidget *lbHistory;
};

// The one version history window of the program, made at start.
extern TfrmHistory *frmHistory;
