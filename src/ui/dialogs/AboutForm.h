#pragma once

#include "ui/dialogs/DialogForm.h"

class QLabel;
class QPlainTextEdit;

// The about box.
class TfrmAbout : public TScreenCentredForm {
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget *mainWindow);

private:
    QLabel *Label1;
    QLabel *Image1;
    QPlainTextEdit *Memo1;
    QPushButton *BitBtn1;
};

// The one about box of the program, made at start.
extern TfrmAbout *frmAbout;
