#include "ui/main/MessageBoxSink.h"

#include "model/Common.h"
#include "model/Logger.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

QWidget *MessageBoxOwner(QWidget *mainWindow)
{
    if (QWidget *dialog = QApplication::activeModalWidget())
        return dialog;
    // A window of the program that does not block the others (the sheet
    // lists) owns its boxes too: once a box closes, the window manager gives
    // the focus back to the box's owner.
    if (QWidget *active = QApplication::activeWindow())
        return active;
    return mainWindow;
}

void InstallMessageBoxSink(QWidget *owner)
{
    const QPointer<QWidget> guardedOwner(owner);
    SetMessageSink([guardedOwner](MessageKind kind, const QString &text) {
        QMessageBox::Icon icon = QMessageBox::Information;
        if (kind == MessageKind::Warning)
            icon = QMessageBox::Warning;
        else if (kind == MessageKind::Error)
            icon = QMessageBox::Critical;
        QMessageBox box(icon, ProgramCaption, text, QMessageBox::Ok, MessageBoxOwner(guardedOwner.data()));
        box.exec();
    });
    SetQuestionSink([guardedOwner](const QString &text, QuestionButtons buttons) {
        QMessageBox::StandardButtons shown = QMessageBox::Yes | QMessageBox::No;
        if (buttons == QuestionButtons::YesNoCancel)
            shown |= QMessageBox::Cancel;
        QMessageBox box(QMessageBox::Question, ProgramCaption, text, shown, MessageBoxOwner(guardedOwner.data()));
        switch (box.exec()) {
        case QMessageBox::Yes:
            return QuestionAnswer::Yes;
        case QMessageBox::No:
            return QuestionAnswer::No;
        default:  // closed without a button
            return buttons == QuestionButtons::YesNoCancel ? QuestionAnswer::Cancel : QuestionAnswer::No;
        }
    });
}
