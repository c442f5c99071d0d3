/*
 * Builds the positions page. It creates the actions for adding and deleting positions and for
 * cutting, copying and pasting a single field, a drawing grid bound to a TPositionsModel over the
 * specification, its context menu and its column widths. The grid's select, key and double-click
 * hooks are routed to the editing handlers, and model edits are reported through SetModified.
 * Switching to the positions tab gives the grid keyboard focus.
 */
#include "ui/main/MainForm.h"

#include "model/GlobalPositionsList.h"
#include "model/Specification2.h"
#include "ui/pages/DrawGrid.h"
#include "ui/pages/PositionsGridTexts.h"
#include "ui/pages/PositionsModel.h"

#include <QAction>
#include <QHeaderView>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>

namespace {

// Width of any header section the loop below does not set.
constexpr int DefaultColWidth = 26;
// One starting width per grid column, indexed by column number; std::array rejects more
// initializers than PositionsGridColCount at compile time.
constexpr std::array<int, PositionsGridColCount> InitialColWidths = {26, 84, 125, 126, 58, 57, 68, 86, 98, 59};

}  // namespace

void TfrmMain::CreatePositionsGrid()
{
    actAddNewPosition =
        makeAction(this, QStringLiteral("Создать позицию..."), QStringLiteral("Создать позицию (Insert)"));
    actAddFewNewPosition = makeAction(this, QStringLiteral("Создать несколько позиций..."),
                                      QStringLiteral("Создать несколько позиций..."));
    actDeletePosition =
        makeAction(this, QStringLiteral("Удалить позицию"), QStringLiteral("Удалить позицию   (Delete)"));
    // Their captions follow the grid's current column.
    actCutPositionField = makeAction(this, QString(), QString(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X));
    actCopyPositionField = makeAction(this, QString(), QString(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    actPastePositionField = makeAction(this, QString(), QString(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    DocumentActions.append({actAddNewPosition, actAddFewNewPosition, actDeletePosition, actCutPositionField,
                            actCopyPositionField, actPastePositionField});

    dgPositions = new TDrawGrid(1, panPositions);
    FPositionsModel = new TPositionsModel(*FSpecification, dgPositions);
    dgPositions->setModel(FPositionsModel);
    // In-place edits made through the model are reported as document changes, with the change the
    // model describes.
    connect(FPositionsModel, &TGridModel::Edited, this, [this](const TDocumentChange &change) { SetModified(change); });
    dgPositions->horizontalHeader()->setDefaultSectionSize(DefaultColWidth);
    for (int col = 0; col < PositionsGridColCount; ++col)
        dgPositions->setColumnWidth(col, InitialColWidths[col]);
    dgPositions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dgPositions->setTabKeyNavigation(true);
    // The context menu is the grid's own action list added just below, with a separator before the
    // field commands.
    dgPositions->setContextMenuPolicy(Qt::ActionsContextMenu);
    dgPositions->addActions({actAddNewPosition, actAddFewNewPosition, actDeletePosition, makeSeparator(dgPositions),
                             actCutPositionField, actCopyPositionField, actPastePositionField});

    // The grid's callbacks go to the handlers that decide editing and open dialogs; the key hook
    // receives Key by reference.
    dgPositions->OnSelectCell = [this](int col, int row, bool &canSelect) {
        dgPositionsSelectCell(col, row, canSelect);
    };
    dgPositions->OnKeyDown = [this](int &key, Qt::KeyboardModifiers shift) { dgPositionsKeyDown(key, shift); };
    dgPositions->OnDblClick = [this] { dgPositionsDblClick(); };

    auto *layout = new QVBoxLayout(panPositions);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dgPositions);

    // Only a switch to the positions tab moves focus, so keys go straight to the grid.
    connect(pcMain, &QTabWidget::currentChanged, this, [this] {
        if (pcMain->currentWidget() == tsPositions)
            tsPositionsEnter();
    });
}

void TfrmMain::tsPositionsEnter()
{
    dgPositions->setFocus();
}

void TfrmMain::RefreshPositionsGrid()
{
    FPositionsModel->Refresh();
}

