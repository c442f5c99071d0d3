#include "ui/dialogs/TextEditorForm.h"

#include "model/Common.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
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

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    actApply = AddButtonAction(this, buttons, QStringLiteral("Применить"), QStringLiteral("actApply"), CtrlEnter,
                               QStringLiteral("Ctrl+Enter"));
    actCancel = AddButtonAction(this, buttons, QStringLiteral("Отмена"), QStringLiteral("actCancel"),
                                {QKeySequence(Qt::Key_Escape)}, QStringLiteral("Escape"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memText);
    layout->addWidget(panHint);
    layout->addLayout(buttons);
    SetDesignedSize(QSize(526, 366));

    connect(memText, &QPlainTextEdit::textChanged, this, &TfrmTextEditor::memTextChange);
    connect(actApply, &QAction::triggered, this, &QDialog::accept);
    connect(actCancel, &QAction::triggered, this, &QDialog::reject);
}

bool TfrmTextEditor::EditList(QStringList &lines, const QString &hint)
{
    memText->setPlainText(lines.join(QLatin1Char('\n')));
    panHint->setText(hint);
    // The filling above is no change.
    flagTextChanged = false;
    actApply->setEnabled(false);
    CenterOverMainWindow();
    // The window that opened the editor is active again afterwards, whichever
    // window the system would choose.
    QPointer<QWidget> opener = QApplication::activeWindow();
    const bool applied = exec() == QDialog::Accepted;
    if (opener)
        opener->activateWindow();
    // Cancelled, the typing is dropped: the caller's list and file stay.
    if (!applied || !flagTextChanged)
        return false;
    lines = SplitTextLines(memText->toPlainText());
    return true;
}

void TfrmTextEditor::memTextChange()
{
    flagTextChanged = true;
    actApply->setEnabled(true);
}
