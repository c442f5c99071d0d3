#pragma once

#include "support/ModalDialog.h"
#include "ui/dialogs/PositionsForm.h"
#include "ui/dialogs/QueryForm.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QTest>

// The user's answers to the main window's query and position picker.

// What the query window showed.
struct QueryShown {
    QString caption;
    QString initialText;
    QString label;
};

// Answers the query window with the text, or cancels it; notes what it
// showed when asked to.
inline void AnswerQuery(const QString &answer, bool cancel = false, QueryShown *shown = nullptr)
{
    WhenDialogShown(frmQuery, [answer, cancel, shown] {
        auto *edit = frmQuery->findChild<QLineEdit *>(QStringLiteral("Edit1"));
        if (shown) {
            auto *label = frmQuery->findChild<QLabel *>(QStringLiteral("lblText"));
            *shown = {frmQuery->windowTitle(), edit->text(), label->isHidden() ? QString() : label->text()};
        }
        if (cancel) {
            frmQuery->reject();
            return;
        }
        edit->setText(answer);
        QTest::mouseClick(frmQuery->findChild<QPushButton *>(QStringLiteral("btOK")), Qt::LeftButton);
    });
}

// Chooses the positions of these names in the picker; cancels it when one
// of them is not listed.
inline void AnswerPicker(const QStringList &names)
{
    WhenDialogShown(frmPositions, [names] {
        auto *list = frmPositions->findChild<QTableWidget *>(QStringLiteral("lvPositions"));
        list->clearSelection();
        for (const QString &name : names) {
            const QList<QTableWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
            if (found.isEmpty()) {
                frmPositions->reject();
                return;
            }
            list->selectionModel()->select(list->model()->index(found.first()->row(), 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        QTest::mouseClick(frmPositions->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
}
