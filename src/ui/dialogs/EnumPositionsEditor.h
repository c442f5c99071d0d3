#pragma once

#include "model/Mark.h"
#include "ui/dialogs/DialogForm.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTreeWidget;
class TSpecification;

// Which positions a mark takes over from another mark of the document, its
// source, and so lists by name only.
class TfrmEnumPositionsEditor : public TDialogForm {
    Q_OBJECT

public:
    TfrmEnumPositionsEditor(QWidget *mainWindow, TSpecification *specification);

    // Edits the mark's enumeration; true when applied (the mark has then
    // been changed), false when cancelled (the mark is untouched).
    bool EditEnumeration(PMark AMark);

private:
    void InitEnumerationForm();
    void FillEnumPositionLists();
    void UpdateEnumText();
    void StoreEnumeration();
    void cbMarkNamesSelect();
    void lvMarkPositionItemChecked();
    void actCheckAllExecute(bool check);
    void actClearExecute();
    // The update rules of the actions and of the mirrored box.
    void UpdateActions();
    QString SourceName() const;

    TSpecification *FSpecification;
    QLineEdit *edEnumText;
    QCheckBox *chbInverseMark;
    QLineEdit *edMarkName;
    QTreeWidget *lvMarkPosition;
    QComboBox *cbMarkNames;
    QTreeWidget *lvEnumMarkPosition;
    QAction *actApply;
    QAction *actCancel;
    QAction *actCheckAll;
    QAction *actResetAll;
    QAction *actClear;

    PMark FMark = nullptr;
    bool FEnumerationIsInverse = false;
    bool FEnumerationAllSelected = false;
    bool FIsReset = false;
};

// The one enumeration dialog of the run, made at start.
extern TfrmEnumPositionsEditor *frmEnumPositionsEditor;
