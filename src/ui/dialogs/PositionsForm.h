#pragma once

#include "ui/dialogs/DialogForm.h"

class QTableWidget;
class TSpecification;

// The position picker: chooses positions of the document's positions list
// for a mark, or the one position that replaces a mark position.
class TfrmPositions : public TDialogForm {
    Q_OBJECT

public:
    // The document is the main window's, which outlives the dialog.
    TfrmPositions(QWidget *mainWindow, const TSpecification *specification);

    // The chosen names in list order joined by CR LF, the empty text when
    // the user cancelled.
    QString GetPositions(const QString &AMarkName, const QString &APosName, bool AMultiSelect);

private:
    void FillPositions();
    int SelectedCount() const;
    void UpdateApply();
    void ApplyOnDoubleClick();

    const TSpecification *FSpecification;
    QTableWidget *lvPositions;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    QAction *actApply;
    QAction *actCancel;
    QAction *actSelectAll;
};

// The one position picker of the program, made at start.
extern TfrmPositions *frmPositions;
