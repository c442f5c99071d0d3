#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QKeySequence>
#include <QList>

class QAbstractButton;
class QAction;
class QBoxLayout;
class QCheckBox;
class QPushButton;

// A modal window of the main window.
class TDialogForm : public QDialog {
    Q_OBJECT

public:
    TDialogForm(QWidget *mainWindow, Qt::WindowFlags flags);

protected:
    QWidget *MainWindow() const { return FMainWindow; }
    void CenterOverMainWindow();
    // Fixes the window's size at the designed one, grown where its layout
    // needs more with the fonts in use, or where the caption needs more. Run
    // again when what its controls show grows.
    void SetDesignedSize(const QSize &designed, const QString &caption = QString());
    // The apply action closes the dialog accepted, the cancel action rejected.
    void CloseOnApplyOrCancel(QAction *apply, QAction *cancel);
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

// The form's action with a button in the row that runs it. The button is
// named "bt" and the action's name after "act", shows the hint, and is no
// default button: Enter belongs to the editors and the shortcuts.
QAction *AddButtonAction(QWidget *form, QBoxLayout *buttons, const QString &caption, const QString &name,
                         const QList<QKeySequence> &shortcuts = {}, const QString &hint = {});
// The same in the dialog's row of closing buttons, placed by its role.
QAction *AddButtonAction(QWidget *form, QDialogButtonBox *buttons, QDialogButtonBox::ButtonRole role,
                         const QString &caption, const QString &name, const QList<QKeySequence> &shortcuts = {},
                         const QString &hint = {});

// The role of a dialog's affirmative button ("Принять", "Создать") that is
// no default button: the platforms place it where they place OK, and unlike
// the Accept role it does not make the row turn it into the default button.
inline constexpr QDialogButtonBox::ButtonRole AffirmativeRole = QDialogButtonBox::YesRole;

// Ctrl with either Enter key.
inline const QList<QKeySequence> CtrlEnter{QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)};
