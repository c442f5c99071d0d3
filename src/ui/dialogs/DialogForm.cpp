/*
 * Provides the common base of the program's dialogs. It keeps the main window to centre over,
 * fixes the window size from a designed size and what the layout needs, and calls FormActivate
 * each time the form becomes active. TScreenCentredForm instead moves to the middle of its screen
 * on every show. The free functions tie buttons and check boxes to actions, so the action holds
 * the caption and the enabled, checked and visible state. AddButtonAction makes the action and its
 * button together.
 */
#include "ui/dialogs/DialogForm.h"

#include "platform/widgets/WindowPlacement.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPushButton>
#include <QScreen>

TDialogForm::TDialogForm(QWidget *mainWindow, Qt::WindowFlags flags)
    : QDialog(mainWindow, flags), FMainWindow(mainWindow)
{
}

void TDialogForm::CloseOnApplyOrCancel(QAction *apply, QAction *cancel)
{
    connect(apply, &QAction::triggered, this, &QDialog::accept);
    connect(cancel, &QAction::triggered, this, &QDialog::reject);
}

void TDialogForm::CenterOverMainWindow()
{
    // A window not yet made has no frame: its size would be off by the frame.
    winId();
    CenterFormOver(FMainWindow, this);
}

void TDialogForm::SetDesignedSize(const QSize &designed, const QString &caption)
{
    // Polishing first applies the style and its fonts before anything is measured.
    ensurePolished();
    // What the controls need now, also when they changed since the layouts
    // last measured them: the inner layouts first, as showing would.
    const QList<QWidget *> widgets = findChildren<QWidget *>();
    for (auto widget = widgets.crbegin(); widget != widgets.crend(); ++widget)
        if (QLayout *inner = (*widget)->layout())
            inner->activate();
    if (layout()) {
        // Invalidating drops the hints cached earlier, so activate measures the controls as they
        // are now.
        layout()->invalidate();
        layout()->activate();
    }
    // The designed size is a lower bound: a designed 440×300 with a minimum hint of 460×280
    // becomes 460×300.
    QSize size = designed.expandedTo(minimumSizeHint());
    if (!caption.isEmpty()) {
        // The window system draws the caption, commonly in a bold font of the
        // program's size and centred between the bar's icon and buttons:
        // room for four squares of the bar's height on either side.
        QFont titleFont = font();
        titleFont.setBold(true);
        const QFontMetrics title(titleFont);
        // Example: a caption 200 pixels wide in a font 16 high needs 200 + 2·4·20 = 360 pixels.
        size.setWidth(qMax(size.width(), title.horizontalAdvance(caption) + 2 * 4 * (title.height() + 4)));
    }
    // A fixed size also means the user cannot resize the window.
    setFixedSize(size);
}

void TDialogForm::changeEvent(QEvent *event)
{
    // Only becoming the active window counts; losing activation does not call FormActivate.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
    QDialog::changeEvent(event);
}

void TScreenCentredForm::showEvent(QShowEvent *event)
{
    // The window may have no screen yet, so the primary screen stands in for it.
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (s) {
        const QRect area = s->geometry();
        // The frame's size is used so the whole window, frame included, is centred. With a screen
        // 1920 wide and a frame 440 wide, x is 960 − 220 = 740.
        const QRect f = frameGeometry();
        move(area.left() + area.width() / 2 - f.width() / 2, area.top() + area.height() / 2 - f.height() / 2);
    }
    TDialogForm::showEvent(event);
}

void BindButtonToAction(QAbstractButton *button, QAction *action)
{
    // Copies the action's caption and enabled state. It runs once now and again on every change of
    // the action.
    const auto follow = [button, action] {
        button->setText(action->text());
        button->setEnabled(action->isEnabled());
    };
    follow();
    // With the button as context, the connection ends when the button is destroyed.
    QObject::connect(action, &QAction::changed, button, follow);
    // A click goes through the action, so its triggered handlers run, and a disabled action does
    // nothing.
    QObject::connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
}

void BindCheckBoxToAction(QCheckBox *box, QAction *action)
{
    BindButtonToAction(box, action);
    const auto follow = [box, action] {
        box->setChecked(action->isChecked());
        box->setVisible(action->isVisible());
    };
    follow();
    QObject::connect(action, &QAction::changed, box, follow);
    // A click toggles the box and triggers the action. The toggle of the checkable action then
    // sets the box to the same state, and so does a toggle made in code.
    QObject::connect(action, &QAction::toggled, box, &QCheckBox::setChecked);
}

namespace {

QAction *bindNewAction(QWidget *form, QPushButton *button, const QString &caption, const QString &name,
                       const QList<QKeySequence> &shortcuts, const QString &hint)
{
    auto *action = new QAction(caption, form);
    action->setObjectName(name);
    action->setShortcuts(shortcuts);
    action->setToolTip(hint);
    // The action needs a widget to belong to for its shortcuts to work within the form.
    form->addAction(action);
    // The first three characters of the name are replaced: "actCheckAll" gives "btCheckAll".
    button->setObjectName(QStringLiteral("bt") + name.mid(3));
    button->setToolTip(hint);
    button->setAutoDefault(false);
    BindButtonToAction(button, action);
    return action;
}

}  // namespace

QAction *AddButtonAction(QWidget *form, QBoxLayout *buttons, const QString &caption, const QString &name,
                         const QList<QKeySequence> &shortcuts, const QString &hint)
{
    auto *button = new QPushButton(form);
    buttons->addWidget(button);
    return bindNewAction(form, button, caption, name, shortcuts, hint);
}

QAction *AddButtonAction(QWidget *form, QDialogButtonBox *buttons, QDialogButtonBox::ButtonRole role,
                         const QString &caption, const QString &name, const QList<QKeySequence> &shortcuts,
                         const QString &hint)
{
    // The row makes the button from the caption and places it by its role. The binding then keeps
    // its caption in step with the action.
    return bindNewAction(form, buttons->addButton(caption, role), caption, name, shortcuts, hint);
}
