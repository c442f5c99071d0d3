#pragma once

#include "ui/dialogs/DialogForm.h"

#include <QStringList>

#include <optional>

class QLabel;
class QPlainTextEdit;

// The list editor: a list of the user's (notes, mark descriptions) edited as
// plain lines, one entry per line.
class TfrmTextEditor : public TDialogForm {
    Q_OBJECT

public:
    explicit TfrmTextEditor(QWidget *mainWindow);

    // Shows the lines for editing with the hint under them. The edited lines
    // when the text was changed and applied; nothing after Cancel, Esc or
    // the close box.
    std::optional<QStringList> EditList(const QStringList &lines, const QString &hint);

private:
    QPlainTextEdit *memText;
    QLabel *panHint;
    QAction *actApply;
    QAction *actCancel;
};

// The one list editor of the run, made at start.
extern TfrmTextEditor *frmTextEditor;
