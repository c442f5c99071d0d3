#pragma once

#include "ui/dialogs/DialogForm.h"

#include <QStringList>

class QLabel;
class QPlainTextEdit;

// The list editor: a list of the user's (notes, mark descriptions) edited as
// plain lines, one entry per line.
class TfrmTextEditor : public TDialogForm {
    Q_OBJECT

public:
    explicit TfrmTextEditor(QWidget *mainWindow);

    // Shows the lines for editing with the hint under them. True when the
    // text was changed and applied; the lines then hold the edited text.
    // Cancel, Esc and the close box leave the lines as they were.
    bool EditList(QStringList &lines, const QString &hint);

    // The text was changed since the editor was shown.
    bool TextChanged() const { return flagTextChanged; }

private:
    void memTextChange();

    QPlainTextEdit *memText;
    QLabel *panHint;
    QAction *actApply;
    QAction *actCancel;
    bool flagTextChanged = false;
};

// The one list editor of the run, made at start.
extern TfrmTextEditor *frmTextEditor;
