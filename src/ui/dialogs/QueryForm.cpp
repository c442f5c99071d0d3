/*
 * A modal one-line query: an optional label over an edit, with Apply and Cancel buttons bound to
 * two actions. Query fills the window for each call, runs it and gives back the edit's text only
 * when accepted, and Apply is enabled only while the edit holds text.
 */
#include "ui/dialogs/QueryForm.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmQuery *frmQuery = nullptr;

namespace {

const QSize DesignedSize(302, 81);

}  // namespace

TfrmQuery::TfrmQuery(QWidget *mainWindow)
    : TDialogForm(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    lblText = new QLabel(this);
    lblText->setObjectName(QStringLiteral("lblText"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));

    actApply = new QAction(QStringLiteral("Применить"), this);
    actApply->setObjectName(QStringLiteral("actApply"));
    actCancel = new QAction(QStringLiteral("Отмена"), this);
    actCancel->setObjectName(QStringLiteral("actCancel"));
    actCancel->setShortcut(Qt::Key_Escape);
    addAction(actApply);
    addAction(actCancel);

    // Enter applies: the apply button is the default one.
    auto *buttons = new QDialogButtonBox(this);
    btOK = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    BindButtonToAction(btOK, actApply);
    btCancel = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    // Without this, Cancel would take Enter whenever it has the focus.
    btCancel->setAutoDefault(false);
    BindButtonToAction(btCancel, actCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(3);
    buttons->layout()->setSpacing(layout->spacing());
    layout->addWidget(lblText);
    layout->addWidget(Edit1);
    layout->addWidget(buttons);
    SetDesignedSize(DesignedSize);

    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString &text) { actApply->setEnabled(!text.isEmpty()); });
    connect(actApply, &QAction::triggered, this, &QDialog::accept);
    // Esc and Cancel empty the edit before rejecting.
    connect(actCancel, &QAction::triggered, this, [this] {
        Edit1->clear();
        reject();
    });
}

QString TfrmQuery::Query(const QString &ACaption, const QString &AInitialText, const QString &ALabelText)
{
    // An empty label text hides the label, so no blank row is left above the edit.
    lblText->setVisible(!ALabelText.isEmpty());
    lblText->setText(ALabelText);
    setWindowTitle(ACaption);
    SetDesignedSize(DesignedSize, ACaption);
    Edit1->setText(AInitialText);
    // setText signals only a changed text, so an empty initial text after the last run's clear
    // would leave Apply as it was; the state is therefore set here.
    actApply->setEnabled(!AInitialText.isEmpty());
    // Selected, so typing replaces the initial text.
    Edit1->selectAll();
    CenterOverMainWindow();
    // Only applying gives a text back, whichever way the window was closed.
    const bool applied = exec() == QDialog::Accepted;
    const QString result = applied ? Edit1->text() : QString();
    // The text is read before this clear, so the next call starts from an empty edit.
    Edit1->clear();
    return result;
}

void TfrmQuery::FormActivate()
{
    Edit1->setFocus();
}
