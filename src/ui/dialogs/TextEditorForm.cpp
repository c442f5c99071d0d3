#include "ui/dialogs/TextEditorForm.h"

#include "model/Common.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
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

    actApply = new QAction(QStringLiteral("Применить"), this);
    actApply->setObjectName(QStringLiteral("actApply"));
    actApply->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    actApply->setToolTip(QStringLiteral("Ctrl+Enter"));
    actCancel = new QAction(QStringLiteral("Отмена"), this);
    actCancel->setObjectName(QStringLiteral("actCancel"));
    actCancel->setShortcut(Qt::Key_Escape);
    actCancel->setToolTip(QStringLiteral("Escape"));
    addActions({actApply, actCancel});

    btApply = new QPushButton(this);
    btApply->setObjectName(QStringLiteral("btApply"));
    btApply->setToolTip(actApply->toolTip());
    BindButtonToAction(btApply, actApply);
    btCancel = new QPushButton(this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setToolTip(actCancel->toolTip());
    BindButtonToAction(btCancel, actCancel);
    // Enter starts a new line in the memo.
    for (QPushButton *button : {btApply, btCancel})
        button->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btApply);
    buttons->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memText);
    layout->addWidget(panHint);
    layout->addLayout(buttons);
    setFixedSize(526, 366);

    connect(memText, &QPlainTextEdit::textChanged, this, &TfrmTextEditor::memTextChange);
    // Either way the callers take the lines when the text was changed.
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
    exec();
    if (opener)
        opener->activateWindow();
    if (flagTextChanged)
        lines = SplitTextLines(memText->toPlainText());
    return flagTextChanged;
}

void TfrmTextEditor::memTextChange()
{
    flagTextChanged = true;
    actApply->setEnabled(true);
}
