/*
 * A modal list editor: EditList writes the lines into a plain-text box, one per line, and shows
 * the hint below it. It runs the dialog and, only when it was applied, gives back the box's text
 * split into lines. Apply starts disabled on each call, and any edit of the text turns it on.
 */
#include "ui/dialogs/TextEditorForm.h"

#include "model/Common.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

TfrmTextEditor *frmTextEditor = nullptr;

TfrmTextEditor::TfrmTextEditor(QWidget *mainWindow)
    : TDialogForm(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Редактирование списка"));

    memText = new QPlainTextEdit(this);
    memText->setObjectName(QStringLiteral("memText"));
    memText->setFont(QFont(QStringLiteral("Tahoma"), 10));
    memText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    panHint = new QLabel(this);
    panHint->setObjectName(QStringLiteral("panHint"));
    panHint->setFrameShape(QFrame::Panel);
    panHint->setFrameShadow(QFrame::Sunken);
    panHint->setAlignment(Qt::AlignCenter);

    auto *buttons = new QDialogButtonBox(this);
    // Plain Enter stays in the text as a new line, so applying takes Ctrl+Enter.
    actApply = AddButtonAction(this, buttons, AffirmativeRole, QStringLiteral("Применить"), QStringLiteral("actApply"),
                               CtrlEnter, QStringLiteral("Ctrl+Enter"));
    actCancel = AddButtonAction(this, buttons, QDialogButtonBox::RejectRole, QStringLiteral("Отмена"),
                                QStringLiteral("actCancel"), {QKeySequence(Qt::Key_Escape)}, QStringLiteral("Escape"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memText);
    layout->addWidget(panHint);
    layout->addWidget(buttons);
    SetDesignedSize(QSize(526, 366));

    // Only a changed text can be applied.
    connect(memText, &QPlainTextEdit::textChanged, actApply, [this] { actApply->setEnabled(true); });
    CloseOnApplyOrCancel(actApply, actCancel);
}

std::optional<QStringList> TfrmTextEditor::EditList(const QStringList &lines, const QString &hint)
{
    // setPlainText fires textChanged, which turns Apply on; the step after this one turns it off
    // again.
    memText->setPlainText(lines.join(QLatin1Char('\n')));
    panHint->setText(hint);
    // The filling above is no change.
    actApply->setEnabled(false);
    CenterOverMainWindow();
    // The window that opened the editor is active again afterwards, whichever
    // window the system would choose.
    QPointer<QWidget> opener = QApplication::activeWindow();
    const bool applied = exec() == QDialog::Accepted;
    // The pointer is null when the opener was destroyed while the dialog ran, and then nothing is
    // activated.
    if (opener)
        opener->activateWindow();
    // Cancelled, the typing is dropped: the caller's list and file stay.
    if (!applied)
        return std::nullopt;
    // Only reached when applied: the lines come from the text as the user left it.
    return SplitTextLines(memText->toPlainText());
}
