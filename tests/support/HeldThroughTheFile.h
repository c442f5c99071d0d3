#pragma once

#include "support/DocumentFiles.h"
#include "support/MainFormFixture.h"
#include "ui/pages/DrawGrid.h"

#include <QAbstractItemModel>
#include <QStringList>

// What the window shows in its positions and marks grids and every value its
// document holds and derives, exactly: a save and reopen, or the undo of a
// later step, must give all of it back.
inline QStringList ShownAndHeld(MainFormFixture &f)
{
    QStringList lines = fixtures::EveryValue(*f.form.Specification());
    for (const TDrawGrid *grid : {f.ui.dgPositions, f.ui.dgMarks}) {
        const QAbstractItemModel *model = grid->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int col = 0; col < model->columnCount(); ++col)
                cells << model->index(row, col).data().toString();
            lines << cells.join(QLatin1Char('|'));
        }
    }
    return lines;
}

// The same once the window has saved its document to the path and opened it again.
inline QStringList ShownAndHeldAfterReopening(MainFormFixture &f, const QString &path)
{
    if (!f.form.SaveDocument(path))
        return {QStringLiteral("not saved")};
    f.form.CloseDocument();
    if (!f.form.OpenDocument(path))
        return {QStringLiteral("not opened")};
    return ShownAndHeld(f);
}
