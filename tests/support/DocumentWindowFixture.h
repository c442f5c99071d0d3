#pragma once

#include "model/Specification2.h"
#include "support/DocumentFixture.h"
#include "support/MainFormFixture.h"
#include "ui/dialogs/PositionsForm.h"
#include "ui/dialogs/QueryForm.h"
#include "ui/pages/DrawGrid.h"

#include <QTabWidget>
#include <QTest>

// The main window with the hand-worked document open (or a new empty one)
// and the dialogs of its commands made.
class DocumentWindowFixture : public MainFormFixture {
public:
    explicit DocumentWindowFixture(bool withDocument = true, const char *paramsText = "")
        : MainFormFixture(true, paramsText)
    {
        frmQuery = new TfrmQuery(&form);
        frmPositions = new TfrmPositions(&form, form.Specification());
        form.NewFile();
        if (withDocument) {
            fixtures::FillFixture(*form.Specification());
            form.Recalculate();
        }
    }
    ~DocumentWindowFixture()
    {
        // They go with the window.
        frmQuery = nullptr;
        frmPositions = nullptr;
    }

    TSpecification &document() const { return *form.Specification(); }
    TMark *mark(const QString &name) const { return document().Marks_GetMarkByName(name); }
    int markRow(const QString &name) const { return document().Marks_GetMarkIndexByName(name) + 1; }

    void selectMark(const QString &name) { ui.dgMarks->SetCurrentCell(0, markRow(name)); }

    // The window active, so that its shortcuts work, with the focus in the grid.
    void focus(TDrawGrid *grid)
    {
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        grid->setFocus();
    }

    // The positions page, that cell of its grid current and the focus there.
    void focusPositionCell(int col, int row)
    {
        ui.pcMain->setCurrentWidget(ui.tsPositions);
        ui.dgPositions->SetCurrentCell(col, row);
        focus(ui.dgPositions);
    }
};
