/*
 * Builds the fasteners page: a raised label with the takeoff's total weight above a read-only list
 * bound to TFastenersModel. When the document changes, DocumentChanged uses the change's
 * calculation reach to choose between resetting the whole list and re-reading only the fastener
 * rows the change names. Either way, the total is redrawn first.
 */
#include "ui/pages/FastenersPage.h"

#include "model/Common.h"
#include "model/Specification2.h"
#include "ui/dialogs/ReadableSizes.h"
#include "ui/pages/DocumentNotifier.h"
#include "ui/pages/FastenersModel.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

TFastenersPage::TFastenersPage(QTabWidget *pages, TSpecification &document, const TDocumentState &state)
    : TMainPage(pages, "tsMetizes", "panMetizes", document, state)
{
    auto *layout = new QVBoxLayout(Panel());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    panMetizesHeader = new QLabel(Panel());
    panMetizesHeader->setObjectName(QStringLiteral("panMetizesHeader"));
    panMetizesHeader->setAlignment(Qt::AlignCenter);
    panMetizesHeader->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panMetizesHeader->setMinimumHeight(21);
    layout->addWidget(panMetizesHeader);

    lvMetizes = new QTreeView(Panel());
    lvMetizes->setObjectName(QStringLiteral("lvMetizes"));
    // The view is the model's parent, so the model is destroyed along with the view.
    FModel = new TFastenersModel(Document(), lvMetizes);
    lvMetizes->setModel(FModel);
    lvMetizes->setRootIsDecorated(false);
    lvMetizes->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The list cannot be edited, and its header cannot be clicked or moved, so the rows and
    // columns keep the model's order.
    lvMetizes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvMetizes->header()->setSectionsClickable(false);
    lvMetizes->header()->setSectionsMovable(false);
    lvMetizes->header()->setStretchLastSection(false);
    // One designed width per model column. The loop indexes this array by column, so the model
    // must not have more than six columns.
    const int widths[] = {150, 150, 50, 100, 100, 200};
    for (int col = 0; col < FModel->columnCount(); ++col)
        lvMetizes->setColumnWidth(col, widths[col]);
    // This runs after the designed widths are set, so only captions wider than their column make
    // it grow.
    WidenColumnsToCaptions(lvMetizes->header());
    layout->addWidget(lvMetizes, 1);
}

QHeaderView *TFastenersPage::ListHeader() const
{
    return lvMetizes->header();
}

void TFastenersPage::DocumentChanged(const TDocumentChange &change)
{
    const TCalculationReach *changed = ChangedRows(change, Document());
    // A change with no reach, or one that reaches the whole takeoff, may have changed the number
    // of rows, so the whole list is reset. Otherwise the row count is kept and only the listed
    // rows are re-read.
    if (!changed || changed->WholeTakeoff) {
        RefreshMetizes();
        return;
    }
    ShowTotal();
    FModel->RefreshRows(changed->MetizRows);
}

void TFastenersPage::RefreshMetizes()
{
    ShowTotal();
    FModel->Refresh();
}

void TFastenersPage::ShowTotal()
{
    panMetizesHeader->setText(QStringLiteral("Всего: ") + FloatToStrTotal(Document().CommonMetizWeight()));
}
