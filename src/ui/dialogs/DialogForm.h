#pragma once

#include <QDialog>

class QAbstractButton;
class QAction;
class QCheckBox;
class QPushButton;

// A modal window of the main window. While it is the active window it holds
// the topmost place that the main window has with the always-on-top setting.
class TDialogForm : public QDialog {
    Q_OBJECT

public:
    TDialogForm(QWidget *mainWindow, Qt::WindowFlags flags);

protected:
    QWidget *MainWindow() const { return FMainWindow; }
    void CenterOverMainWindow();
    // Runs each time the form becomes the active window.
    virtual void FormActivate() {}
    void changeEvent(QEvent *event) override;

private:
    QWidget *FMainWindow;
};

// A window of the main window that comes up in the middle of its screen.
class TScreenCentredForm : public TDialogForm {
    Q_OBJECT

public:
    using TDialogForm::TDialogForm;

protected:
    void showEvent(QShowEvent *event) override;
};

// The button runs the action and follows its caption and enabled state.
void BindButtonToAction(QAbstractButton *button, QAction *action);
// The same for the check box of a checkable action, which also follows its
// checked state and visibility.
void BindCheckBoxToAction(QCheckBox *box, QAction *action);
