#pragma once

#include "ui/dialogs/DialogForm.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;

// The names of several new marks at once: a prefix and a list of numbers
// and ranges («1-3, 7 9-10»).
class TfrmCreateFewMarks : public TDialogForm {
    Q_OBJECT

public:
    explicit TfrmCreateFewMarks(QWidget *mainWindow);

    // The names joined by CR LF when the user chose "Создать", the empty
    // text when cancelled.
    QString GetNamesForNewMarks();

    // More names than this from one range are refused: the list is rebuilt
    // on every keystroke.
    static constexpr qint64 MaxNamesInRange = 1000;

protected:
    void FormActivate() override;

private:
    void edMarksPrefixChange();
    void SetMarksError(const QString &text);

    QLineEdit *edMarksPrefix;
    QLineEdit *edMarksNumeration;
    QLabel *lblError;
    QListWidget *lbMarksList;
    QAction *actCreateMarks;
    QAction *actCancel;
    QStringList FNames;  // in input order, duplicates included
    QStringList FStl1;   // the tokens of the number list
    QStringList FStl2;   // the parts of one range
};

// The one new-marks dialog of the run, made at start.
extern TfrmCreateFewMarks *frmCreateFewMarks;
