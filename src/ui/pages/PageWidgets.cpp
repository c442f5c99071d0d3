/*
 * Helpers for laying out page panels. Forms use a three-column grid of caption, control and
 * optional unit, plus wide rows spanning all three columns. Further helpers make a raised caption
 * panel, a filled combo box, a panel's vertical layout, and set a combo's index.
 */
#include "ui/pages/PageWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QLabel *makeCaptionPanel(const QString &caption, QWidget *parent)
{
    auto *panel = new QLabel(caption, parent);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setMinimumHeight(21);
    return panel;
}

QComboBox *comboWith(QWidget *parent, const QStringList &items)
{
    auto *combo = new QComboBox(parent);
    combo->addItems(items);
    return combo;
}

TGridRow addRow(QGridLayout *grid, const QString &caption, QWidget *control, const QString &unit)
{
    const int row = grid->rowCount();
    TGridRow labels{new QLabel(caption, grid->parentWidget()), nullptr};
    // The caption becomes the control's buddy, so its mnemonic moves focus to the control.
    labels.Caption->setBuddy(control);
    grid->addWidget(labels.Caption, row, 0);
    // The controls take the room that the captions leave.
    grid->setColumnStretch(1, 1);
    // A control given a maximum width counts as narrow; it keeps that width instead of stretching.
    const bool narrow = control->maximumWidth() < QWIDGETSIZE_MAX;
    if (!unit.isEmpty())
        labels.Unit = new QLabel(unit, grid->parentWidget());
    // A narrow control with a unit goes into one box spanning columns 1 and 2, so the unit sits
    // right after it and the stretch takes the rest.
    if (narrow && labels.Unit) {
        auto *controlAndUnit = new QHBoxLayout;
        controlAndUnit->addWidget(control);
        controlAndUnit->addWidget(labels.Unit);
        controlAndUnit->addStretch();
        grid->addLayout(controlAndUnit, row, 1, 1, 2);
        return labels;
    }
    // A narrow control without a unit is aligned left. A wide control fills column 1, and any unit
    // goes into column 2.
    grid->addWidget(control, row, 1, narrow ? Qt::AlignLeft : Qt::Alignment());
    if (labels.Unit)
        grid->addWidget(labels.Unit, row, 2);
    return labels;
}

void addWideRow(QGridLayout *grid, QWidget *control)
{
    // The control spans all three columns of a new row.
    grid->addWidget(control, grid->rowCount(), 0, 1, 3);
}

QVBoxLayout *panelLayout(QWidget *panel)
{
    // An existing vertical layout is returned as is, so repeated calls add to the same layout.
    if (auto *layout = qobject_cast<QVBoxLayout *>(panel->layout()))
        return layout;
    return new QVBoxLayout(panel);
}

void setComboIndex(QComboBox *combo, int index)
{
    // An index at or past the item count clears the selection. For example, with 3 items, index 3
    // becomes -1.
    combo->setCurrentIndex(index < combo->count() ? index : -1);
}
